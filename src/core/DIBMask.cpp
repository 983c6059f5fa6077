/*
 * Recolours a 32-bit bitmap in place wherever a mask of the same size is not black, reading both
 * in one pass with a pointer into each row.
 */
#include "core/DIBMask.h"

#include "core/clsDIB.h"

void ClearAreasOutsideImageShape(clsDIB &inDIB, clsDIB &inDIBmask, int32_t inColor) {
    if (!inDIBmask.DIBhDIB() || !inDIB.DIBhDIB() || inDIB.DIBWidth() != inDIBmask.DIBWidth() ||
        inDIB.DIBHeight() != inDIBmask.DIBHeight() || inDIB.DIBbpp() != 32 || inDIBmask.DIBbpp() != 32)
        return;
    // Red sits in the low byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    const uint8_t red = uint8_t(inColor % 256), green = uint8_t((inColor / 256) % 256),
                  blue = uint8_t((inColor / 65536) % 256);
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    for (int32_t y = 0; y < h; ++y) {
        // Both bitmaps row by row as stored; the masks of the canvas share the image's row order.
        const int32_t my = inDIB.BottomUp() == inDIBmask.BottomUp() ? y : h - 1 - y;
        uint8_t *d = inDIB.DIBBitsPtr() + size_t(y) * size_t(inDIB.BytesPerScanline());
        const uint8_t *m = inDIBmask.DIBBitsPtr() + size_t(my) * size_t(inDIBmask.BytesPerScanline());
        for (int32_t x = 0; x < w; ++x, d += 4, m += 4) {
            // The mask's fourth byte is not tested, so black with alpha 255 still counts as black.
            if (m[0] | m[1] | m[2]) {
                d[0] = blue;
                d[1] = green;
                d[2] = red;
            }
        }
    }
}
