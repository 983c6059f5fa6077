#pragma once
// For the benchmarks: the standard 12-megapixel photo (4000 x 3000) in a 32-bit bitmap, read from
// photo-12mp.ppm of the benchmark inputs (the folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a photo-like picture of that size is made.
// The source is told on the error output.
#include "core/DIBViews.h"
#include "core/clsDIB.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

constexpr int kBenchPhotoWidth = 4000, kBenchPhotoHeight = 3000;

// A binary PPM of exactly the photo's size with 8-bit samples into the bitmap, top line first.
inline bool ReadBenchmarkPPM(const QString &inPath, clsDIB &ioDIB) {
    constexpr int kW = kBenchPhotoWidth, kH = kBenchPhotoHeight;
    QFile f(inPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    int w = 0, h = 0, maxv = 0, used = 0;
    if (std::sscanf(all.constData(), "P6 %d %d %d%n", &w, &h, &maxv, &used) != 3 || w != kW || h != kH ||
        maxv != 255)
        return false;
    const qsizetype start = used + 1;
    if (all.size() < start + qsizetype(kW) * kH * 3)
        return false;
    PixelArrayView v;
    MapDIBToPixelArray(v, ioDIB);
    const uint8_t *p = reinterpret_cast<const uint8_t *>(all.constData()) + start;
    for (int line = 0; line < kH; ++line) {
        BGRA *row = v.row(kH - 1 - line);
        for (int x = 0; x < kW; ++x, p += 3)
            row[x] = BGRA{p[2], p[1], p[0], 255};
    }
    return true;
}

// Smooth colour waves with a little noise, like a photo to a filter.
inline void SynthesiseBenchmarkPhoto(clsDIB &ioDIB) {
    constexpr int kW = kBenchPhotoWidth, kH = kBenchPhotoHeight;
    PixelArrayView v;
    MapDIBToPixelArray(v, ioDIB);
    uint32_t seed = 7;
    for (int y = 0; y < kH; ++y) {
        BGRA *row = v.row(y);
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const double s = std::sin(x * 0.0031) * std::cos(y * 0.0047);
            row[x].r = uint8_t(std::clamp(int(128 + 100 * s) + noise, 0, 255));
            row[x].g = uint8_t(std::clamp(x * 255 / kW + noise, 0, 255));
            row[x].b = uint8_t(std::clamp(y * 255 / kH - noise, 0, 255));
            row[x].a = 255;
        }
    }
}

// Makes outPhoto the photo; false when the bitmap cannot be made.
inline bool LoadBenchmarkPhoto(clsDIB &outPhoto) {
    if (!outPhoto.CreateBlankDIB(kBenchPhotoWidth, kBenchPhotoHeight, 32))
        return false;
    const QString folder = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs"));
    if (ReadBenchmarkPPM(folder + QStringLiteral("/photo-12mp.ppm"), outPhoto)) {
        std::fprintf(stderr, "source: %s/photo-12mp.ppm\n", qPrintable(folder));
    } else {
        SynthesiseBenchmarkPhoto(outPhoto);
        std::fprintf(stderr, "source: synthesised (no %s/photo-12mp.ppm)\n", qPrintable(folder));
    }
    return true;
}
