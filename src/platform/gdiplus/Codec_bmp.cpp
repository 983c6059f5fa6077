// BMP through the raster layer's loader, bitmap handles into images, and the BMP encoder: indexed
// images at their depth with their palette, images with alpha at 32 bits, others at 24, bottom-up.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/sys/ByteReader.h"

#include <bit>
#include <cstring>

namespace gdiplus {

namespace {

// A mask's field widened to 8 bits by repeating its bits.
uint8_t Field(uint32_t v, uint32_t mask) {
    // Without this test the shift below would be by 32, the full width of the value, which is
    // undefined.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t f = (v & mask) >> shift;
    // A field wider than 8 bits keeps its top 8: a 10-bit 1023 becomes 255.
    if (bits >= 8)
        return uint8_t(f >> (bits - 8));
    // The field is appended until at least 8 bits are there, then the excess low bits are dropped.
    // The 5-bit 22 (10110) becomes 1011010110 after two rounds, and shifted right by 2 gives 181.
    // Full scale thus reaches 255 and zero stays 0.
    uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        out = (out << bits) | f;
        have += bits;
    }
    return uint8_t(out >> (have - 8));
}

// Holds the file's bytes and runs the loader over them at each Decode, with index 0 as the one
// picture.
class BMPDecoder : public Decoder {
public:
    explicit BMPDecoder(Bytes b) : bytes_(std::move(b)) {}
    GUID RawFormat() const override { return ImageFormatBMP; }
    bool Decode(uint32_t index, PixelStore &out) override {
        if (index != 0)
            return false;
        // The raster layer's loader tests the header's size against the limit before it makes the
        // whole bitmap.
        bool over = false;
        const gdi::HBITMAP bmp = gdi::LoadBitmapFromMemory(*bytes_, Limit(), &over);
        // Noted before the null test, so that a refusal for size is recorded even though no bitmap
        // came back.
        NoteOverLimit(over);
        if (!bmp)
            return false;
        // The pixels are copied into the store, so the bitmap can be deleted right after, whether
        // or not the copy succeeded.
        const bool ok = BitmapToPixels(bmp, out);
        gdi::DeleteObject(bmp);
        return ok;
    }

private:
    Bytes bytes_;
};

} // namespace

// Shared with Image::FromHBITMAP.
bool BitmapToPixels(gdi::HBITMAP bmp, PixelStore &out) {
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(bmp, v) || !v.bits || v.width <= 0 || v.height <= 0)
        return false;
    PixelFormat f;
    switch (v.bpp) {
    case 1:
        f = PixelFormat1bppIndexed;
        break;
    case 4:
        f = PixelFormat4bppIndexed;
        break;
    case 8:
        f = PixelFormat8bppIndexed;
        break;
    case 16:
    case 24:
        // 16-bit pixels are widened to 24 bits, as the loop below unpacks their fields into bytes.
        f = PixelFormat24bppRGB;
        break;
    case 32:
        f = PixelFormat32bppRGB;
        break;
    default:
        return false;
    }
    // Filled apart from out and moved there at the end, so a failure leaves the caller's store as
    // it was.
    PixelStore px;
    if (!px.allocate(v.width, v.height, f))
        return false;
    if (v.bpp <= 8) {
        const size_t n = size_t(1) << v.bpp;
        for (size_t k = 0; k < n; ++k) {
            if (k < v.colors.size()) {
                const gdi::RGBQUAD &c = v.colors[k];
                px.palette[k] = MakeARGB(255, c.rgbRed, c.rgbGreen, c.rgbBlue);
            } else if (v.bpp == 1 && v.colors.empty()) { // monochrome: 0 black, 1 white
                px.palette[k] = k ? 0xFFFFFFFF : 0xFF000000;
            }
        }
    }
    uint32_t masks[3] = {v.masks[0], v.masks[1], v.masks[2]};
    // A 16-bit bitmap that states no masks is read as 5-5-5: 0x7C00 is pure red, 0x7FFF white.
    if (v.bpp == 16 && !masks[0] && !masks[1] && !masks[2])
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    // With the usual masks the bytes already lie as blue, green, red and the rows can be copied
    // whole; other masks need each pixel taken apart.
    const bool fields32 = v.bpp == 32 && (masks[0] || masks[1] || masks[2]) &&
                          !(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF);
    // The two strides may differ, so the shorter one bounds what is read and written in a row.
    const size_t copyBytes = size_t(std::min(px.stride(), v.stride));
    for (int32_t y = 0; y < v.height; ++y) {
        // The store's row 0 is the top one. In a bottom-up bitmap of height 3 it comes from source
        // row 2.
        const uint8_t *src = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
        uint8_t *dst = px.row(y);
        if (v.bpp == 16) {
            for (int32_t x = 0; x < v.width; ++x) {
                const uint32_t p = uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8;
                // The masks run red, green, blue but the bytes are stored blue first, hence the
                // reversed indices.
                dst[3 * x] = Field(p, masks[2]), dst[3 * x + 1] = Field(p, masks[1]),
                        dst[3 * x + 2] = Field(p, masks[0]);
            }
        } else if (fields32) {
            for (int32_t x = 0; x < v.width; ++x) {
                uint32_t p;
                std::memcpy(&p, src + 4 * x, 4);
                dst[4 * x] = Field(p, masks[2]), dst[4 * x + 1] = Field(p, masks[1]),
                        dst[4 * x + 2] = Field(p, masks[0]);
                dst[4 * x + 3] = 255;
            }
        } else {
            std::memcpy(dst, src, copyBytes);
        }
    }
    out = std::move(px);
    return true;
}

std::unique_ptr<Decoder> OpenBMP(const Bytes &bytes) {
    // Just the signature is tested here; a damaged file with the right two letters fails later, in
    // Decode.
    if (bytes->size() < 2 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M')
        return nullptr;
    return std::make_unique<BMPDecoder>(bytes);
}

bool EncodeBMP(const PixelStore &px, std::vector<uint8_t> &out) {
    if (!px.valid())
        return false;
    const PixelFormat f = px.format();
    const int32_t bits = IsIndexed(f) ? BitsOf(f) : (HasAlpha(f) ? 32 : 24);
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, so 16 bytes.
    // The product is taken in 64 bits so that a wide image cannot overflow it.
    const int64_t stride = ((int64_t(px.width()) * bits + 31) / 32) * 4;
    const uint32_t entries = bits <= 8 ? (1u << bits) : 0;
    const int64_t offset = 14 + 40 + int64_t(entries) * 4;
    // The total is checked before anything is reserved or written, which also keeps the 32-bit
    // size fields below exact.
    const int64_t total = offset + stride * px.height();
    if (total > INT32_MAX)
        return false;
    io::ByteWriter w;
    w.reserve(size_t(total));
    w.u8('B'), w.u8('M');
    w.u32le(uint32_t(total));
    w.u32le(0);
    w.u32le(uint32_t(offset));
    w.u32le(40);
    w.i32le(px.width());
    // A positive height declares the rows bottom-up, so the row loop below must run from the last
    // row to the first.
    w.i32le(px.height());
    w.u16le(1);
    w.u16le(uint16_t(bits));
    w.u32le(0);
    w.u32le(uint32_t(stride * px.height()));
    w.i32le(3780), w.i32le(3780);
    w.u32le(entries), w.u32le(0);
    for (uint32_t k = 0; k < entries; ++k) {
        // Entries the palette lacks are written as black, because the pixel offset above counts
        // the full table.
        const ARGB c = k < px.palette.size() ? px.palette[k] : 0;
        w.u8(uint8_t(c)), w.u8(uint8_t(c >> 8)), w.u8(uint8_t(c >> 16)), w.u8(0);
    }
    std::vector<uint8_t> row(size_t(px.width()) * 4 + 4);
    for (int32_t y = px.height() - 1; y >= 0; --y) {
        // These rows go out as stored, padding included, so each row of the store must have at
        // least stride readable bytes.
        if (bits <= 8 || f == PixelFormat24bppRGB) {
            w.bytes(px.row(y), size_t(stride));
            continue;
        }
        // The row comes back at four bytes a pixel whatever the output depth, which is why the
        // buffer is sized for four.
        px.readStraight(y, row.data());
        // Packs the row in place by dropping every fourth byte. Going left to right, pixel 1 moves
        // from byte 4 to byte 3, so source and target overlap and memmove is needed, yet no write
        // reaches a pixel still to be read.
        if (bits == 24)
            for (int32_t x = 0; x < px.width(); ++x)
                std::memmove(&row[size_t(3 * x)], &row[size_t(4 * x)], 3);
        w.bytes(row.data(), size_t(px.width()) * size_t(bits / 8));
        // Pads to the stride: one byte for 5 pixels at 24 bits, none at 32 bits.
        w.fill(0, size_t(stride) - size_t(px.width()) * size_t(bits / 8));
    }
    out = std::move(w.buffer());
    return true;
}

} // namespace gdiplus
