// The blends of translucent selections and brush prints, and the stamp's relief.
#include "viewport/CanvasFilter.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Pixel (x, y) of a 32-bit bitmap counted from its top-left, whatever its row order.
uint8_t *PixelAt(clsDIB &d, int32_t x, int32_t y) {
    const int32_t row = d.BottomUp() ? y : d.DIBHeight() - 1 - y;
    return d.DIBBitsPtr() + size_t(row) * size_t(d.BytesPerScanline()) + size_t(x) * 4;
}

uint8_t Mix(uint8_t under, uint8_t over, float p) {
    // The weights are not limited here; only the rounded result is brought back into a byte. With
    // p = 1.5, under 0 and over 200 give 300, which ends as 255.
    const float v = std::nearbyint((1.0f - p) * float(under) + p * float(over));
    return uint8_t(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
}

bool Usable(clsDIB &d) {
    return d.DIBhDIB() != 0 && d.DIBbpp() >= 24 && d.DIBBitsPtr() != nullptr;
}
} // namespace

void CanvasFilterService::BlendIn(clsDIB &inDest, clsDIB &inSrc, int16_t inPercent, int32_t inExclColor) {
    if (!Usable(inDest) || !Usable(inSrc) || inDest.DIBWidth() < 7 || inDest.DIBHeight() < 7)
        return;
    if (inDest.DIBbpp() != 32 && inDest.DIBbpp() != 24)
        return;
    const float p = float(inPercent) / 100.0f;
    // The sizes may differ here, unlike in BlendIn_Masked, so both loops stop at the smaller one
    // to keep the pointers inside both images.
    const int32_t w = std::min(inDest.DIBWidth(), inSrc.DIBWidth());
    const int32_t h = std::min(inDest.DIBHeight(), inSrc.DIBHeight());
    const int ds = inDest.DIBbpp() / 8, ss = inSrc.DIBbpp() / 8;
    for (int32_t y = 0; y < h; ++y) {
        // PixelAt steps 4 bytes per column, which does not fit a 24-bit row. Asking it for column
        // 0 and then stepping by ds and ss serves both depths.
        uint8_t *d = PixelAt(inDest, 0, y);
        const uint8_t *s = PixelAt(inSrc, 0, y);
        for (int32_t x = 0; x < w; ++x, d += ds, s += ss) {
            // The bytes lie as blue, green, red, while the colour value has red lowest: bytes 0,
            // 0, 255 make 0x0000FF. A negative inExclColor switches the test off.
            if (inExclColor >= 0 && (int32_t(s[2]) | int32_t(s[1]) << 8 | int32_t(s[0]) << 16) == inExclColor)
                continue;
            for (int c = 0; c < 3; ++c)
                d[c] = Mix(d[c], s[c], p);
        }
    }
}

void CanvasFilterService::BlendIn_Masked(clsDIB &inDest, clsDIB &inSrc, clsDIB &inMask, int16_t inPercent) {
    if (!Usable(inDest) || !Usable(inSrc) || !Usable(inMask))
        return;
    if (inDest.DIBWidth() < 7 || inDest.DIBHeight() < 7)
        return;
    const int32_t w = inDest.DIBWidth(), h = inDest.DIBHeight();
    if (inSrc.DIBWidth() != w || inSrc.DIBHeight() != h || inMask.DIBWidth() != w || inMask.DIBHeight() != h)
        return;
    const float p = float(inPercent) / 100.0f;
    const int ds = inDest.DIBbpp() / 8, ss = inSrc.DIBbpp() / 8, ms = inMask.DIBbpp() / 8;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *d = PixelAt(inDest, 0, y);
        const uint8_t *s = PixelAt(inSrc, 0, y);
        const uint8_t *m = PixelAt(inMask, 0, y);
        for (int32_t x = 0; x < w; ++x, d += ds, s += ss, m += ms) {
            // Both conditions count: a black source pixel whose mask is not white belongs to the
            // picture and is still mixed in, so black can be drawn.
            if (s[0] == 0 && s[1] == 0 && s[2] == 0 && m[0] == 255 && m[1] == 255 && m[2] == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                d[c] = Mix(d[c], s[c], p);
        }
    }
}

namespace {
// Memory row r of a 32-bit bitmap (the pixel view's order: bottom row first for bottom-up images).
uint8_t *MemoryRow(clsDIB &d, int32_t r) {
    return d.DIBBitsPtr() + size_t(r) * size_t(d.BytesPerScanline());
}

bool Usable32(clsDIB &d) {
    return Usable(d) && d.DIBbpp() == 32 && d.DIBWidth() >= 7 && d.DIBHeight() >= 7;
}

uint8_t ToByte(double v) {
    const double r = std::nearbyint(v);
    return uint8_t(r < 0.0 ? 0.0 : (r > 255.0 ? 255.0 : r));
}
} // namespace

void CanvasFilterService::Emboss(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB) {
    Relief(inDIB, Level, inR, inG, inB, false);
}

void CanvasFilterService::Engrave(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB) {
    Relief(inDIB, Level, inR, inG, inB, true);
}

void CanvasFilterService::Relief(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB,
                                 bool inReverse) {
    if (!Usable32(inDIB))
        return;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    const size_t stride = size_t(inDIB.BytesPerScanline());
    // The relief is written in place, and the last row compares with row 0, which is already grey
    // by then. Reading from a copy gives that row the original values.
    const std::vector<uint8_t> snap(MemoryRow(inDIB, 0), MemoryRow(inDIB, 0) + stride * size_t(h));
    const double level = Level;
    // The order follows the bytes in memory: blue, green, red.
    const int16_t base[3] = {inB, inG, inR};
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *s = snap.data() + stride * size_t(y);
        const uint8_t *n = snap.data() + stride * size_t(y == h - 1 ? 0 : y + 1);
        uint8_t *d = MemoryRow(inDIB, y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t *p = s + size_t(x) * 4, *q = n + size_t(x == 0 ? 0 : x - 1) * 4;
            double c[3];
            for (int k = 0; k < 3; ++k) {
                const int diff = inReverse ? int(q[k]) - int(p[k]) : int(p[k]) - int(q[k]);
                // A negative relief is folded back rather than cut to 0: pixel 0, neighbour 255,
                // level 1 and base 128 give -127, which counts as 127.
                c[k] = std::min(255.0, std::nearbyint(std::fabs(level * diff + base[k])));
            }
            const uint8_t grey = ToByte(0.2 * c[2] + 0.1 * c[0] + 0.7 * c[1]);
            d[size_t(x) * 4] = d[size_t(x) * 4 + 1] = d[size_t(x) * 4 + 2] = grey;
        }
    }
}

void CanvasFilterService::Texturize(clsDIB &TextureDIB, clsDIB &inDIB) {
    if (!Usable32(inDIB))
        return;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    clsDIB tiled;
    // The sheet takes the row order of inDIB so that the same memory row in both is the same
    // picture row. Its white filling is what remains when there is no texture.
    if (!tiled.CreateBlankDIB(w, h, 32, 0xFFFFFF, inDIB.BottomUp()))
        return;
    // The texture repeated from the top-left corner, whole tiles clipped at the right and bottom.
    if (TextureDIB.DIBhDIB()) {
        const int32_t tw = TextureDIB.DIBWidth(), th = TextureDIB.DIBHeight();
        // The tests on tw and th keep a texture without extent from looping for ever, since x or y
        // would not advance.
        for (int32_t x = 0; tw > 0 && x < w; x += tw)
            for (int32_t y = 0; th > 0 && y < h; y += th)
                gdi::BitBlt(tiled.DIBhDC(), x, y, tw, th, TextureDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *t = MemoryRow(tiled, y);
        uint8_t *d = MemoryRow(inDIB, y);
        for (int32_t x = 0; x < w; ++x) {
            const int tb = t[size_t(x) * 4];
            // The factor takes whole values: 0 for a byte up to 64 (0.5 rounds to even), 1 for 65
            // to 191 and 2 from 192. So 64 turns any channel to 0, while 65 merely takes 63 off
            // it.
            const double k = std::nearbyint(tb / 128.0);
            for (int c = 0; c < 3; ++c)
                d[size_t(x) * 4 + c] = ToByte(d[size_t(x) * 4 + c] * k + tb - 128);
        }
    }
}
