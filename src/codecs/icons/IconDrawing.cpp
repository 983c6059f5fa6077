/*
 * Composes the icon on an off-screen canvas and copies it to the target in one final step, so a
 * failure before that leaves the target as it was. The canvas starts as the brush or as the
 * target's present pixels, and the entry's two bitmaps are scaled to the same size. They are then
 * combined with it by alpha, by mask or by plain copy.
 */
#include "codecs/icons/IconDrawing.h"

#include "core/DIBViews.h"

#include <algorithm>

bool DrawIconEntryAsPlatform(clsICO &ico, int16_t inIndex, gdi::HDC inHDC, int32_t cx, int32_t cy,
                             gdi::HBRUSH inBrush, bool wantMask, bool wantImage) {
    const int16_t best = inIndex;
    const IconEntryData *entry = ico.Entry(best);
    if (!entry)
        return false;
    const IconEntryData &e = *entry;
    clsDIB *xorDIB = ico.DIBXOR(best), *andDIB = ico.DIBAND(best);
    if (!xorDIB || !andDIB)
        return false;

    clsDIB canvas, img, msk;
    if (!canvas.CreateBlankDIB(cx, cy, 32, 0, false))
        return false;
    if (inBrush) {
        gdi::RECT r;
        gdi::SetRect(r, 0, 0, cx, cy);
        gdi::FillRect(canvas.DIBhDC(), r, inBrush);
    } else {
        gdi::BitBlt(canvas.DIBhDC(), 0, 0, cx, cy, inHDC, 0, 0, gdi::SRCCOPY);
    }
    if (!img.CreateBlankDIB(cx, cy, 32, 0, false) || !msk.CreateBlankDIB(cx, cy, 32, 0, false))
        return false;
    img.StretchPaintFromDIBtoDIB(*xorDIB, img, false, 0, 0, cx, cy);
    msk.StretchPaintFromDIBtoDIB(*andDIB, msk, false, 0, 0, cx, cy);

    if (wantMask && wantImage) {
        // A PNG item is blended without a look at its pixels. A 32-bit image is searched after
        // scaling, and if each alpha is 0 it goes through its mask instead; blending it would draw
        // nothing.
        bool anyAlpha = false;
        if (e.IsIconPNG) {
            anyAlpha = true;
        } else if (e.IconBPP == 32) {
            PixelArrayView v;
            MapDIBToPixelArray(v, img);
            for (int32_t y = 0; y < cy && !anyAlpha; ++y)
                for (int32_t x = 0; x < cx; ++x)
                    if (v(x, y).a) {
                        anyAlpha = true;
                        break;
                    }
            v.detach();
        }
        if (anyAlpha) {
            PixelArrayView s, d;
            MapDIBToPixelArray(s, img);
            MapDIBToPixelArray(d, canvas);
            for (int32_t y = 0; y < cy; ++y)
                for (int32_t x = 0; x < cx; ++x) {
                    const BGRA p = s(x, y);
                    BGRA &q = d(x, y);
                    const int a = p.a;
                    if (e.IsIconPNG) { // colours already multiplied by alpha
                        // With p = 100, a = 128 and q = 200 this gives 100 + 99 = 199. The cap
                        // stops a colour larger than its alpha from wrapping round in the byte.
                        q.b = uint8_t(std::min(255, p.b + q.b * (255 - a) / 255));
                        q.g = uint8_t(std::min(255, p.g + q.g * (255 - a) / 255));
                        q.r = uint8_t(std::min(255, p.r + q.r * (255 - a) / 255));
                    } else {
                        // Here the colour is still to be weighted by alpha: the same numbers give
                        // (12800 + 25400) / 255 = 149.
                        q.b = uint8_t((p.b * a + q.b * (255 - a)) / 255);
                        q.g = uint8_t((p.g * a + q.g * (255 - a)) / 255);
                        q.r = uint8_t((p.r * a + q.r * (255 - a)) / 255);
                    }
                }
            s.detach();
            d.detach();
        } else {
            // The order matters: AND keeps the background where the mask is white and blackens it
            // where the mask is black, and XOR then sets the image into the black part. A coloured
            // pixel under white mask inverts background bits.
            gdi::BitBlt(canvas.DIBhDC(), 0, 0, cx, cy, msk.DIBhDC(), 0, 0, gdi::SRCAND);
            gdi::BitBlt(canvas.DIBhDC(), 0, 0, cx, cy, img.DIBhDC(), 0, 0, gdi::SRCINVERT);
        }
    } else if (wantMask) {
        gdi::BitBlt(canvas.DIBhDC(), 0, 0, cx, cy, msk.DIBhDC(), 0, 0, gdi::SRCCOPY);
    } else {
        gdi::BitBlt(canvas.DIBhDC(), 0, 0, cx, cy, img.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
    return gdi::BitBlt(inHDC, 0, 0, cx, cy, canvas.DIBhDC(), 0, 0, gdi::SRCCOPY);
}
