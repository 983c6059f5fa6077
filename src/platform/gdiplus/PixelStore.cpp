#include "platform/gdiplus/PixelStore.h"

#include <cstring>
#include <new>

namespace gdiplus {

PixelStore &PixelStore::operator=(PixelStore &&o) noexcept {
    if (this == &o)
        return *this;
    const bool owned = !o.own_.empty();
    width_ = o.width_, height_ = o.height_, stride_ = o.stride_, format_ = o.format_;
    own_ = std::move(o.own_);
    scan0_ = owned ? own_.data() : o.scan0_;
    palette = std::move(o.palette);
    o.width_ = o.height_ = o.stride_ = 0;
    o.scan0_ = nullptr;
    o.own_.clear();
    return *this;
}

bool PixelStore::sizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
           width * height <= (int64_t(1) << 28);
}

bool PixelStore::allocate(int32_t width, int32_t height, PixelFormat format) {
    if (!sizeAllowed(width, height) || BitsOf(format) == 0)
        return false;
    const int64_t stride = ((int64_t(width) * BitsOf(format) + 31) / 32) * 4;
    try {
        own_.assign(size_t(stride) * size_t(height), 0);
    } catch (const std::bad_alloc &) {
        own_.clear();
        return false;
    }
    width_ = width, height_ = height, stride_ = int32_t(stride), format_ = format;
    scan0_ = own_.data();
    palette.clear();
    if (IsIndexed(format))
        palette.assign(size_t(1) << BitsOf(format), MakeARGB(255, 0, 0, 0));
    return true;
}

void PixelStore::attach(int32_t width, int32_t height, int32_t stride, PixelFormat format, uint8_t *scan0) {
    own_.clear();
    width_ = width, height_ = height, stride_ = stride, format_ = format, scan0_ = scan0;
}

uint32_t PixelStore::index(int32_t x, int32_t y) const {
    const uint8_t *r = row(y);
    switch (BitsOf(format_)) {
    case 1:
        return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
    case 8:
        return r[x];
    default:
        return 0;
    }
}

void PixelStore::setIndex(int32_t x, int32_t y, uint32_t v) {
    uint8_t *r = row(y);
    switch (BitsOf(format_)) {
    case 1: {
        const uint8_t m = uint8_t(0x80 >> (x & 7));
        r[x >> 3] = uint8_t((r[x >> 3] & ~m) | ((v & 1) ? m : 0));
        break;
    }
    case 4:
        if (x & 1)
            r[x >> 1] = uint8_t((r[x >> 1] & 0xF0) | (v & 0x0F));
        else
            r[x >> 1] = uint8_t((r[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    case 8:
        r[x] = uint8_t(v);
        break;
    default:
        break;
    }
}

void PixelStore::readStraight(int32_t y, uint8_t *out) const {
    const uint8_t *r = row(y);
    if (IsIndexed(format_)) {
        for (int32_t x = 0; x < width_; ++x) {
            const uint32_t i = index(x, y);
            const ARGB c = i < palette.size() ? palette[i] : MakeARGB(255, 0, 0, 0);
            out[4 * x] = uint8_t(c), out[4 * x + 1] = uint8_t(c >> 8), out[4 * x + 2] = uint8_t(c >> 16);
            out[4 * x + 3] = uint8_t(c >> 24);
        }
        return;
    }
    switch (format_) {
    case PixelFormat24bppRGB:
        for (int32_t x = 0; x < width_; ++x) {
            out[4 * x] = r[3 * x], out[4 * x + 1] = r[3 * x + 1], out[4 * x + 2] = r[3 * x + 2],
                    out[4 * x + 3] = 255;
        }
        break;
    case PixelFormat32bppRGB:
        std::memcpy(out, r, size_t(width_) * 4);
        for (int32_t x = 0; x < width_; ++x)
            out[4 * x + 3] = 255;
        break;
    case PixelFormat32bppARGB:
        std::memcpy(out, r, size_t(width_) * 4);
        break;
    case PixelFormat32bppPARGB:
        for (int32_t x = 0; x < width_; ++x) {
            const uint8_t a = r[4 * x + 3];
            for (int k = 0; k < 3; ++k)
                out[4 * x + k] = Unpremul(r[4 * x + k], a);
            out[4 * x + 3] = a;
        }
        break;
    default:
        std::memset(out, 0, size_t(width_) * 4);
        break;
    }
}

void PixelStore::readPremultiplied(int32_t y, uint8_t *out) const {
    if (format_ == PixelFormat32bppPARGB) {
        std::memcpy(out, row(y), size_t(width_) * 4);
        return;
    }
    readStraight(y, out);
    if (format_ == PixelFormat24bppRGB || format_ == PixelFormat32bppRGB)
        return;
    for (int32_t x = 0; x < width_; ++x) {
        const uint8_t a = out[4 * x + 3];
        if (a == 255)
            continue;
        for (int k = 0; k < 3; ++k)
            out[4 * x + k] = Premul(out[4 * x + k], a);
    }
}

bool PixelStore::hasTransparency() const {
    if (IsIndexed(format_)) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) {
                const uint32_t i = index(x, y);
                if (i < palette.size() && (palette[i] >> 24) != 255)
                    return true;
            }
        return false;
    }
    if (!HasAlpha(format_))
        return false;
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t *r = row(y);
        for (int32_t x = 0; x < width_; ++x)
            if (r[4 * x + 3] != 255)
                return true;
    }
    return false;
}

} // namespace gdiplus
