// Resizing a bitmap in place with the high-quality bicubic filter (or nearest neighbour), and
// drawing a bitmap onto a parallelogram.
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

bool GdipResampleDIB(clsDIB &inDIB, int32_t inNewWidth, int32_t inNewHeight, bool inHighQuality,
                     int32_t inBgdColor, bool inFixTransparency, bool inUseAlpha) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    const bool alpha = inUseAlpha && DIBAlphaInUse(inDIB);
    gdi::BitmapView v;
    const bool bottomUp = gdi::GetBitmapView(inDIB.DIBhDIB(), v) && !v.topDown;
    std::unique_ptr<gdiplus::Image> img;
    bool flipped = false;
    if (alpha) {
        img = gdiplus::Image::FromScan0(w, h, w * 4, gdiplus::PixelFormat32bppARGB, inDIB.DIBBitsPtr());
        if (!img)
            return false;
        flipped =
            bottomUp && img->RotateFlip(gdiplus::RotateFlipType::RotateNoneFlipY) == gdiplus::Status::Ok;
    } else {
        img = gdiplus::Image::FromHBITMAP(inDIB.DIBhDIB(), 0);
        if (!img)
            return false;
    }
    clsDIB scratch;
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
    // The source's memory is upright again on every path.
    if (flipped)
        img->RotateFlip(gdiplus::RotateFlipType::RotateNoneFlipY);
    img.reset();
    if (!drawn)
        return false;
    if (alpha && inFixTransparency)
        UnpremultiplyDIB(scratch, inBgdColor);
    if (!inDIB.CreateBlankDIB(inNewWidth, inNewHeight, 32, 0xFFFFFF))
        return false;
    scratch.PaintFromDIBtoDIB(scratch, inDIB);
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
    if (inURx < inULx + 8)
        inURx = inULx + 7; // the test is for 8, the value set is 7
    if (inLLy < inULy + 8)
        inLLy = inULy + 7;
    const gdiplus::Point pts[3] = {{inULx, inULy}, {inURx, inURy}, {inLLx, inLLy}};
    g->DrawImage(*img, pts, 3);
}
