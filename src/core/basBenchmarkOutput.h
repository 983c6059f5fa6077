#pragma once
// For the benchmarks: a bitmap's picture written as a binary PPM file (top row first, bitmaps of
// any depth through a 32-bit copy), so that the bench/ scripts can compare it with what the
// reference tool makes of the same input. And the check that two bitmaps show the same colours.
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"

#include <cstdio>
#include <vector>

inline bool WriteBenchmarkPPM(clsDIB &inDIB, const char *inPath) {
    clsDIB copy;
    clsDIB *dib = &inDIB;
    if (inDIB.DIBbpp() != 32) {
        if (!copy.CreateBlankDIB(inDIB.DIBWidth(), inDIB.DIBHeight(), 32, 0))
            return false;
        copy.PaintFromDIBtoDIB(inDIB, copy);
        dib = &copy;
    }
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(dib->DIBhDIB(), v) || !v.bits)
        return false;
    std::FILE *f = std::fopen(inPath, "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", v.width, v.height);
    std::vector<uint8_t> row(size_t(v.width) * 3);
    for (int32_t y = 0; y < v.height; ++y) {
        const uint8_t *src = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
        for (int32_t x = 0; x < v.width; ++x) {
            uint8_t *d = &row[3 * size_t(x)];
            d[0] = src[4 * x + 2], d[1] = src[4 * x + 1], d[2] = src[4 * x];
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// The number of pixels at which two 32-bit bitmaps of one size show different colours (alpha left
// out), whichever way up their rows are stored; -1 when they are not both 32-bit bitmaps of one size.
inline int64_t DifferingPixels(const clsDIB &inA, const clsDIB &inB) {
    const int32_t w = inA.DIBWidth(), h = inA.DIBHeight();
    if (inB.DIBWidth() != w || inB.DIBHeight() != h || inA.DIBbpp() != 32 || inB.DIBbpp() != 32)
        return -1;
    int64_t n = 0;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *a =
            inA.DIBBitsPtr() + int64_t(inA.BottomUp() ? h - 1 - y : y) * inA.BytesPerScanline();
        const uint8_t *b =
            inB.DIBBitsPtr() + int64_t(inB.BottomUp() ? h - 1 - y : y) * inB.BytesPerScanline();
        for (int32_t x = 0; x < w; ++x)
            n += a[4 * x] != b[4 * x] || a[4 * x + 1] != b[4 * x + 1] || a[4 * x + 2] != b[4 * x + 2];
    }
    return n;
}
