// The blends of translucent selections.
#include "viewport/CanvasFilter.h"

#include <cmath>

namespace {
// Pixel (x, y) of a 32-bit bitmap counted from its top-left, whatever its row order.
uint8_t *PixelAt(clsDIB &d, int32_t x, int32_t y) {
    const int32_t row = d.BottomUp() ? y : d.DIBHeight() - 1 - y;
    return d.DIBBitsPtr() + size_t(row) * size_t(d.BytesPerScanline()) + size_t(x) * 4;
}

uint8_t Mix(uint8_t under, uint8_t over, float p) {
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
    const int32_t w = std::min(inDest.DIBWidth(), inSrc.DIBWidth());
    const int32_t h = std::min(inDest.DIBHeight(), inSrc.DIBHeight());
    const int ds = inDest.DIBbpp() / 8, ss = inSrc.DIBbpp() / 8;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *d = PixelAt(inDest, 0, y);
        const uint8_t *s = PixelAt(inSrc, 0, y);
        for (int32_t x = 0; x < w; ++x, d += ds, s += ss) {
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
            if (s[0] == 0 && s[1] == 0 && s[2] == 0 && m[0] == 255 && m[1] == 255 && m[2] == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                d[c] = Mix(d[c], s[c], p);
        }
    }
}
