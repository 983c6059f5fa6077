#pragma once
// The two in-place views through which pixel loops address a bitmap's memory: the pixel-array view
// (4-byte pixels of a 32-bit section, indexed by column and memory row) and the byte view (the bytes
// of any section, indexed by byte within the row and memory row). Neither owns or copies anything;
// both are invalid once the bitmap is cleared or re-created.
#include <cstdint>
#include <cstring>

class clsDIB;

// A 32-bit pixel: blue, green, red, alpha in memory order.
struct BGRA {
    uint8_t b, g, r, a;
};
static_assert(sizeof(BGRA) == 4);

class PixelArrayView {
public:
    PixelArrayView() = default;
    PixelArrayView(uint8_t *bits, int32_t width, int32_t height) : bits_(bits), w_(width), h_(height) {}
    bool attached() const { return bits_ != nullptr; }
    int32_t width() const { return w_; }
    int32_t height() const { return h_; }
    BGRA &operator()(int32_t x, int32_t y) { return reinterpret_cast<BGRA *>(bits_)[size_t(y) * w_ + x]; }
    const BGRA &operator()(int32_t x, int32_t y) const {
        return reinterpret_cast<const BGRA *>(bits_)[size_t(y) * w_ + x];
    }
    // The pixel as a 32-bit value (blue in the low byte).
    uint32_t value(int32_t x, int32_t y) const {
        uint32_t v;
        std::memcpy(&v, bits_ + (size_t(y) * w_ + x) * 4, 4);
        return v;
    }
    BGRA *row(int32_t y) { return reinterpret_cast<BGRA *>(bits_) + size_t(y) * w_; }
    void detach() { bits_ = nullptr, w_ = h_ = 0; }

private:
    uint8_t *bits_ = nullptr;
    int32_t w_ = 0, h_ = 0;
};

class ByteArrayView {
public:
    ByteArrayView() = default;
    ByteArrayView(uint8_t *bits, int32_t stride, int32_t height) : bits_(bits), stride_(stride), h_(height) {}
    bool attached() const { return bits_ != nullptr; }
    int32_t ubound1() const { return stride_ - 1; }
    int32_t ubound2() const { return h_ - 1; }
    bool inside(int32_t x, int32_t y) const { return bits_ && x >= 0 && x < stride_ && y >= 0 && y < h_; }
    uint8_t &operator()(int32_t x, int32_t y) { return bits_[size_t(y) * stride_ + x]; }
    const uint8_t &operator()(int32_t x, int32_t y) const { return bits_[size_t(y) * stride_ + x]; }
    uint8_t *row(int32_t y) { return bits_ + size_t(y) * stride_; }
    void detach() { bits_ = nullptr, stride_ = h_ = 0; }

private:
    uint8_t *bits_ = nullptr;
    int32_t stride_ = 0, h_ = 0;
};

// Attach a pixel-array view: valid only for 32-bit sections (also those reported as 24 bits).
void MapDIBToPixelArray(PixelArrayView &view, const clsDIB &dib);
// Attach a byte view over any section: first index 0 .. BytesPerScanline - 1, second the memory row.
void MapDIBBitsToByteArray(ByteArrayView &view, const clsDIB &dib);
