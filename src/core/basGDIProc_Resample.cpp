// Resizing a bitmap in place with the high-quality bicubic filter (or nearest neighbour), and
// drawing a bitmap onto a parallelogram.
#include "core/basGDIProc.h"
#include "core/basGDIProc_View.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

// Wraps the section's own pixels without copying them, so the bitmap must outlive the returned
// image and a change made through one shows in the other. Returns null for a section that is not
// 32-bit with tightly packed rows, and callers must handle that.
std::unique_ptr<gdiplus::Image> GdipViewOfDIB(clsDIB &inDIB, gdiplus::PixelFormat inFormat,
                                              bool inPlainMasksOnly) {
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(inDIB.DIBhDIB(), v) || v.bpp != 32 || !v.bits || v.stride != v.width * 4)
        return nullptr;
    // No masks at all, or red, green and blue in the usual byte order, both count as plain. With
    // other masks the in-place read would swap colours.
    const bool plainMasks = (!v.masks[0] && !v.masks[1] && !v.masks[2]) ||
                            (v.masks[0] == 0xFF0000 && v.masks[1] == 0xFF00 && v.masks[2] == 0xFF);
    if (inPlainMasksOnly && !plainMasks)
        return nullptr;
    auto img = gdiplus::Image::FromScan0(v.width, v.height, v.stride, inFormat, v.bits);
    // A bottom-up section stores the picture's last row first, so the view starts at the final row
    // in memory and steps backwards. With 6 x 4 pixels the stride is 24: row 0 lies at bits + 72
    // and row 1 at bits + 48.
    if (img && !v.topDown)
        img->pixels().attach(v.width, v.height, -v.stride, inFormat,
                             v.bits + size_t(v.height - 1) * size_t(v.stride));
    return img;
}

bool GdipResampleDIB(clsDIB &inDIB, int32_t inNewWidth, int32_t inNewHeight, bool inHighQuality,
                     int32_t inBgdColor, bool inFixTransparency, bool inUseAlpha) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    const bool alpha = inUseAlpha && DIBAlphaInUse(inDIB);
    std::unique_ptr<gdiplus::Image> img;
    if (alpha) {
        img = GdipViewOfDIB(inDIB, gdiplus::PixelFormat32bppARGB, false);
    } else if (inDIB.DIBbpp() == 32 && inDIB.DIBBitsPtr()) {
        // Opaque: the alpha bytes are all 255 (the pixels are their own premultiplied form) or all
        // 0 (ignored, as for a picture of 24 bits copied into 32).
        const bool solid = inDIB.DIBBitsPtr()[3] == 255;
        img =
            GdipViewOfDIB(inDIB, solid ? gdiplus::PixelFormat32bppPARGB : gdiplus::PixelFormat32bppRGB, true);
    }
    // Only the opaque case falls back to a copy. With alpha in use, a failed view ends the call.
    if (!img && !alpha)
        img = gdiplus::Image::FromHBITMAP(inDIB.DIBhDIB(), 0);
    if (!img)
        return false;
    clsDIB scratch;
    // With alpha the target starts as 0, so the background does not mix into the drawing; it goes
    // to UnpremultiplyDIB afterwards.
    bool drawn = scratch.CreateBlankDIB(inNewWidth, inNewHeight, 32, alpha ? 0 : inBgdColor);
    if (drawn) {
        auto g = gdiplus::Graphics::FromHDC(scratch.DIBhDC());
        drawn = g != nullptr;
        if (drawn) {
            using IM = gdiplus::InterpolationMode;
            g->SetInterpolationMode(inHighQuality ? IM::HighQualityBicubic : IM::NearestNeighbor);
            g->SetPixelOffsetMode(gdiplus::PixelOffsetMode::HighQuality);
            drawn = g->DrawImage(*img, 0, 0, inNewWidth, inNewHeight, 0, 0, w, h, gdiplus::Unit::Pixel) ==
                    gdiplus::Status::Ok;
        }
    }
    // The image may still point into inDIB's memory, which TakeImageFrom replaces below, so it is
    // released first. Up to here inDIB is unchanged, so a failure leaves the old picture.
    img.reset();
    if (!drawn)
        return false;
    if (alpha && inFixTransparency)
        UnpremultiplyDIB(scratch, inBgdColor);
    // The result becomes the bitmap (no copy), with the background colour of a new white bitmap.
    inDIB.TakeImageFrom(scratch);
    inDIB.setDIBBackColor(0xFFFFFF);
    return true;
}

void GdipDrawImageParallelogram(clsDIB &inSrc, clsDIB &inDest, int32_t inULx, int32_t inULy, int32_t inURx,
                                int32_t inURy, int32_t inLLx, int32_t inLLy) {
    auto g = gdiplus::Graphics::FromHDC(inDest.DIBhDC());
    if (!g)
        return;
    g->SetSmoothingMode(gdiplus::SmoothingMode::AntiAlias);
    g->SetInterpolationMode(gdiplus::InterpolationMode::HighQualityBicubic);
    auto img = gdiplus::Image::FromHBITMAP(inSrc.DIBhDIB(), 0);
    if (!img)
        return;
    if (inULx < 0)
        inULx = 0;
    if (inULy < 0)
        inULy = 0;
    // Tested after inULx was raised to 0: corners -5 and 3 become 0 and 7, while a right corner of
    // 8 stays.
    if (inURx < inULx + 8)
        inURx = inULx + 7; // the test is for 8, the value set is 7
    if (inLLy < inULy + 8)
        inLLy = inULy + 7;
    // Upper left, upper right, lower left; the library derives the fourth corner from these three.
    const gdiplus::Point pts[3] = {{inULx, inULy}, {inURx, inURy}, {inLLx, inLLy}};
    g->DrawImage(*img, pts, 3);
}
