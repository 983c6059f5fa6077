// Picture objects and the headless drawing surface.
#include "platform/gdi/gdi_internal.h"

namespace gdi {

Picture::~Picture() {
    // Bitmaps are the only pictures so far; icons and metafiles bring their own release.
    if (owns_ && handle_ && type_ == PicType::Bitmap)
        DeleteObject(handle_);
}

MemorySurface::MemorySurface(int width, int height, COLORREF back)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), back_(back) {
    dc_ = CreateCompatibleDC(0);
    if (!dc_ || width_ <= 0 || height_ <= 0)
        return;
    BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = width_;
    bmi.bmiHeader.biHeight = height_;
    bmi.bmiHeader.biBitCount = 32;
    bmp_ = CreateDIBSection(dc_, bmi, DIB_RGB_COLORS, nullptr);
    if (!bmp_)
        return;
    prev_ = SelectObject(dc_, bmp_);
    clear();
}

MemorySurface::~MemorySurface() {
    picture_.reset();
    if (dc_ && bmp_)
        SelectObject(dc_, prev_);
    if (bmp_)
        DeleteObject(bmp_);
    if (dc_)
        DeleteDC(dc_);
}

void MemorySurface::clear() {
    if (!bmp_)
        return;
    HBRUSH br = CreateSolidBrush(back_);
    RECT r;
    SetRect(r, 0, 0, width_, height_);
    FillRect(dc_, r, br);
    DeleteObject(br);
}

// A new picture replaces what the surface shows: the surface is cleared to its back colour and a
// bitmap picture is drawn at (0, 0) at its own size. Without a picture the surface is only cleared.
void MemorySurface::setPicture(PicturePtr pic) {
    picture_ = std::move(pic);
    clear();
    if (!bmp_ || !picture_ || picture_->Type() != PicType::Bitmap)
        return;
    detail::BitmapObj *src = detail::FindBitmap(picture_->Handle());
    detail::DCObj *dc = detail::FindDC(dc_);
    detail::Bitmap *dst = detail::DCBitmap(dc);
    if (!src || !dst)
        return;
    // drawn straight from the bitmap, which may be selected into another context
    detail::Blit(*dst, detail::StateOf(dc), 0, 0, src->bm.width, src->bm.height, &src->bm, 0xFFFFFF, 0, 0,
                 SRCCOPY);
}

} // namespace gdi
