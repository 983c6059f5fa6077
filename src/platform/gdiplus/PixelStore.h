#pragma once
// The pixels of one image frame as the layer keeps them: rows top-down, padded to four bytes, in one
// of the pixel formats of GdiplusTypes.h (1, 4 and 8 bits indexed with an ARGB palette; 24-bit blue,
// green, red; 32-bit blue, green, red and an alpha byte that is ignored, straight or premultiplied).
// The memory is the store's own or, for a view over a caller's bitmap, the caller's.
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdiplus {

class PixelStore {
public:
    PixelStore() = default;
    PixelStore(const PixelStore &) = delete;
    PixelStore &operator=(const PixelStore &) = delete;
    PixelStore(PixelStore &&o) noexcept { *this = std::move(o); }
    PixelStore &operator=(PixelStore &&o) noexcept;

    // Own memory, zeroed. False when the size is out of range or the memory cannot be had.
    bool allocate(int32_t width, int32_t height, PixelFormat format);
    // A view over outside memory (not owned); stride bytes from one row to the next.
    void attach(int32_t width, int32_t height, int32_t stride, PixelFormat format, uint8_t *scan0);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t stride() const { return stride_; }
    PixelFormat format() const { return format_; }
    bool valid() const { return scan0_ != nullptr && width_ > 0 && height_ > 0; }
    bool ownsMemory() const { return !own_.empty(); }
    uint8_t *row(int32_t y) { return scan0_ + std::ptrdiff_t(y) * stride_; }
    const uint8_t *row(int32_t y) const { return scan0_ + std::ptrdiff_t(y) * stride_; }
    uint8_t *scan0() { return scan0_; }
    std::vector<ARGB> palette;

    // Palette index of an indexed pixel; 0 for other formats.
    uint32_t index(int32_t x, int32_t y) const;
    void setIndex(int32_t x, int32_t y, uint32_t v);
    // Row y as straight blue, green, red, alpha bytes (alpha 255 for formats without alpha).
    void readStraight(int32_t y, uint8_t *out) const;
    // Row y as premultiplied blue, green, red, alpha bytes.
    void readPremultiplied(int32_t y, uint8_t *out) const;
    // True when some pixel is not fully opaque.
    bool hasTransparency() const;

    // Largest image the layer makes: sides up to 65535, at most 2^28 pixels.
    static bool sizeAllowed(int64_t width, int64_t height);

private:
    int32_t width_ = 0, height_ = 0, stride_ = 0;
    PixelFormat format_ = PixelFormatUndefined;
    uint8_t *scan0_ = nullptr;
    std::vector<uint8_t> own_;
};

// Premultiplied from straight and back, with the rounding the compositing uses.
inline uint8_t Premul(uint8_t c, uint8_t a) {
    return uint8_t((c * a + 127) / 255);
}
inline uint8_t Unpremul(uint8_t c, uint8_t a) {
    if (a == 0)
        return 0;
    const int v = (c * 255 + a / 2) / a;
    return uint8_t(v > 255 ? 255 : v);
}

} // namespace gdiplus
