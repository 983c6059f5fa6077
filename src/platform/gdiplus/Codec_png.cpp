// PNG through libpng: palette images stay indexed (8 bits, the palette carrying tRNS alpha), all
// others become 24-bit, or 32-bit with straight alpha when they have alpha or a transparent colour.
#include "platform/gdiplus/Codecs.h"
#include "platform/sys/ByteReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace gdiplus {

namespace {

void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t n) {
    auto *r = static_cast<io::ByteReader *>(png_get_io_ptr(png));
    if (!r->copy(out, n))
        png_error(png, "truncated");
}

void PngWrite(png_structp png, png_bytep in, size_t n) {
    auto *w = static_cast<io::ByteWriter *>(png_get_io_ptr(png));
    w->bytes(in, n);
}
void PngFlush(png_structp) {}

// Everything with a destructor lives in the caller, so that the error jump skips none.
bool DecodeInto(io::ByteReader &src, PixelStore &out, std::vector<png_bytep> &rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, PngRead);
    png_set_user_limits(png, 65535, 65535);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    PixelFormat fmt;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        if (depth < 8)
            png_set_packing(png);
        fmt = PixelFormat8bppIndexed;
    } else {
        if (depth == 16)
            png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
            if (depth < 8)
                png_set_expand_gray_1_2_4_to_8(png);
            png_set_gray_to_rgb(png);
        }
        if (trns)
            png_set_tRNS_to_alpha(png);
        png_set_bgr(png);
        fmt = ((type & PNG_COLOR_MASK_ALPHA) || trns) ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!out.allocate(int32_t(w), int32_t(h), fmt))
        png_error(png, "size");
    if (png_get_rowbytes(png, info) > size_t(out.stride()))
        png_error(png, "layout");
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp pal = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &pal, &n);
        png_bytep alpha = nullptr;
        int na = 0;
        if (trns)
            png_get_tRNS(png, info, &alpha, &na, nullptr);
        for (int i = 0; i < n && i < 256; ++i)
            out.palette[size_t(i)] =
                MakeARGB(i < na && alpha ? alpha[i] : 255, pal[i].red, pal[i].green, pal[i].blue);
    }
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = out.row(int32_t(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

class PNGDecoder : public Decoder {
public:
    explicit PNGDecoder(Bytes b) : bytes_(std::move(b)) {}
    GUID RawFormat() const override { return ImageFormatPNG; }
    bool Decode(uint32_t index, PixelStore &out) override {
        if (index != 0)
            return false;
        io::ByteReader src(*bytes_);
        std::vector<png_bytep> rows;
        PixelStore px;
        if (!DecodeInto(src, px, rows))
            return false;
        out = std::move(px);
        return true;
    }

private:
    Bytes bytes_;
};

bool EncodeInto(const PixelStore &px, io::ByteWriter &w, std::vector<uint8_t> &row,
                std::vector<png_color> &pal, std::vector<png_byte> &alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &w, PngWrite, PngFlush);
    const PixelFormat f = px.format();
    const int32_t width = px.width(), height = px.height();
    const bool indexed = IsIndexed(f);
    const bool withAlpha = HasAlpha(f);
    if (indexed) {
        const int bits = BitsOf(f);
        png_set_IHDR(png, info, uint32_t(width), uint32_t(height), bits, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        const size_t n = std::min(px.palette.size(), size_t(1) << bits);
        pal.resize(std::max<size_t>(n, 1));
        alpha.assign(pal.size(), 255);
        size_t lastTransparent = 0;
        for (size_t i = 0; i < n; ++i) {
            const ARGB c = px.palette[i];
            pal[i] = png_color{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            alpha[i] = uint8_t(c >> 24);
            if (alpha[i] != 255)
                lastTransparent = i + 1;
        }
        png_set_PLTE(png, info, pal.data(), int(pal.size()));
        if (lastTransparent)
            png_set_tRNS(png, info, alpha.data(), int(lastTransparent), nullptr);
    } else {
        png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8,
                     withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_write_info(png, info);
    if (!indexed)
        png_set_bgr(png);
    row.resize(size_t(width) * 4 + 4);
    for (int32_t y = 0; y < height; ++y) {
        if (indexed || f == PixelFormat24bppRGB) {
            png_write_row(png, const_cast<png_bytep>(px.row(y)));
            continue;
        }
        px.readStraight(y, row.data());
        if (!withAlpha) // pack blue, green, red
            for (int32_t x = 0; x < width; ++x)
                std::memmove(&row[size_t(3 * x)], &row[size_t(4 * x)], 3);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::unique_ptr<Decoder> OpenPNG(const Bytes &bytes) {
    static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes->size() < 8 || std::memcmp(bytes->data(), sig, 8) != 0)
        return nullptr;
    return std::make_unique<PNGDecoder>(bytes);
}

bool EncodePNG(const PixelStore &px, std::vector<uint8_t> &out) {
    if (!px.valid())
        return false;
    io::ByteWriter w;
    std::vector<uint8_t> row;
    std::vector<png_color> pal;
    std::vector<png_byte> alpha;
    if (!EncodeInto(px, w, row, pal, alpha))
        return false;
    out = std::move(w.buffer());
    return true;
}

} // namespace gdiplus
