#pragma once
// The pixels of the bitmap selected into a device context (a picture box's surface or a clsDIB),
// addressed by picture row whatever the order in which the rows are stored. Owns nothing.
#include "platform/gdi/gdi.h"

#include <cstdint>

class SurfacePixels {
public:
    explicit SurfacePixels(gdi::HDC inDC) {
        gdi::DIBSECTION ds;
        const gdi::HGDIOBJ bmp = gdi::GetCurrentObject(inDC, gdi::OBJ_BITMAP);
        if (!bmp || !gdi::GetObject(gdi::HBITMAP(bmp), ds) || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
            return;
        bits_ = static_cast<uint8_t *>(ds.dsBm.bmBits);
        w_ = ds.dsBm.bmWidth;
        h_ = ds.dsBm.bmHeight < 0 ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight;
        stride_ = ds.dsBm.bmWidthBytes;
        topDown_ = ds.dsBmih.biHeight < 0;
    }
    bool valid() const { return bits_ != nullptr; }
    int32_t width() const { return w_; }
    int32_t height() const { return h_; }
    // Picture row y (0 at the top), pixels as 0x00RRGGBB with the fourth byte on top.
    uint32_t *row(int32_t y) const {
        return reinterpret_cast<uint32_t *>(bits_ + size_t(topDown_ ? y : h_ - 1 - y) * size_t(stride_));
    }
    // A colour value 0x00BBGGRR as a stored pixel (fourth byte 0) and back.
    static uint32_t ToPixel(int32_t c) {
        return uint32_t(c & 0xFF) << 16 | uint32_t(c & 0xFF00) | uint32_t((c >> 16) & 0xFF);
    }
    static int32_t ToColor(uint32_t px) {
        return int32_t((px & 0xFF) << 16 | (px & 0xFF00) | ((px >> 16) & 0xFF));
    }

private:
    uint8_t *bits_ = nullptr;
    int32_t w_ = 0, h_ = 0, stride_ = 0;
    bool topDown_ = true;
};
