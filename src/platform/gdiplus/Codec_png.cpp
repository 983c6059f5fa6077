// PNG through libpng: palette images stay indexed (8 bits, the palette carrying tRNS alpha), all
// others become 24-bit, or 32-bit with straight alpha when they have alpha or a transparent colour.
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Graphics.h"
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

// What a file may cost follows its picture: rows of at most 65535 pixels, and no chunk the decoder
// never reads is kept. libpng allocates the announced length of a text, profile, palette-suggestion
// or EXIF chunk (and clears it) before it reads a byte of it, so a few bytes that claim a gigabyte
// would cost one; these chunks, and every chunk libpng does not know, are skipped as they are read
// instead. What libpng still allocates for an ancillary chunk is bounded by the chunk limit.
constexpr png_alloc_size_t kMaxChunkAllocation = png_alloc_size_t(1) << 20;

void LimitChunks(png_structp png) {
    png_set_user_limits(png, 65535, 65535);
    png_set_chunk_malloc_max(png, kMaxChunkAllocation);
    // Five bytes a name: its four letters and a 0.
    static constexpr char kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, reinterpret_cast<png_const_bytep>(kSkipped),
                                int(sizeof kSkipped / 5));
}

// A read of the bytes: body(png, info) runs with errors jumping back here (false). Everything
// with a destructor lives outside body, so that the error jump skips none.
template <typename Body> bool WithReader(io::ByteReader &src, Body body) {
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
    LimitChunks(png);
    const bool ok = body(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

struct Header {
    png_uint_32 width = 0, height = 0;
    bool indexed = false; // one palette index a byte
    bool alpha = false;   // an alpha channel or a transparent colour (the others: no alpha byte)
    int passes = 1;
};

// The header, and the transforms of both decoders: palette pictures to one index a byte, the
// others to blue, green, red (and alpha) of 8 bits; the palette (alpha from tRNS) into palette.
Header ReadHeader(png_structp png, png_infop info, std::vector<ARGB> &palette) {
    png_read_info(png, info);
    Header hd;
    hd.width = png_get_image_width(png, info), hd.height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    hd.indexed = type == PNG_COLOR_TYPE_PALETTE;
    if (hd.indexed) {
        if (depth < 8)
            png_set_packing(png);
        palette.assign(256, MakeARGB(255, 0, 0, 0));
        png_colorp pal = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &pal, &n);
        png_bytep a = nullptr;
        int na = 0;
        if (trns)
            png_get_tRNS(png, info, &a, &na, nullptr);
        for (int i = 0; i < n && i < 256; ++i)
            palette[size_t(i)] = MakeARGB(i < na && a ? a[i] : 255, pal[i].red, pal[i].green, pal[i].blue);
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
        hd.alpha = (type & PNG_COLOR_MASK_ALPHA) || trns;
    }
    return hd;
}

// Into an image of its own: indexed (8 bits), 24-bit, or 32-bit straight alpha; refused after the
// header when admits(width, height) says no.
template <typename Admits>
bool DecodeInto(io::ByteReader &src, PixelStore &out, std::vector<png_bytep> &rows, std::vector<ARGB> &palette,
                Admits admits) {
    return WithReader(src, [&](png_structp png, png_infop info) {
        const Header hd = ReadHeader(png, info, palette);
        if (!admits(hd.width, hd.height))
            png_error(png, "size");
        const PixelFormat fmt =
            hd.indexed ? PixelFormat8bppIndexed : (hd.alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (!out.allocate(int32_t(hd.width), int32_t(hd.height), fmt))
            png_error(png, "size");
        if (hd.indexed)
            out.palette = palette;
        if (png_get_rowbytes(png, info) > size_t(out.stride()))
            png_error(png, "layout");
        rows.resize(hd.height);
        for (png_uint_32 y = 0; y < hd.height; ++y)
            rows[y] = out.row(int32_t(y));
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        return true;
    });
}

// Straight into the caller's rows (see DecodePNGInto). Palette pictures come as indices into the
// last quarter of each row and are spread over it through the palette, as the image would be read.
struct DirectState {
    std::vector<png_bytep> rows;
    std::vector<ARGB> palette;
    Image::Placement where;
    bool declined = false;
    bool overLimit = false;
};

bool DecodeDirect(io::ByteReader &src, const Image::Place &place, const PixelLimit &limit, DirectState &st) {
    return WithReader(src, [&](png_structp png, png_infop info) {
        const Header hd = ReadHeader(png, info, st.palette);
        if (!limit.Allows(hd.width, hd.height)) {
            st.overLimit = hd.width >= 1 && hd.height >= 1;
            png_error(png, "size");
        }
        bool alpha = hd.alpha;
        if (hd.indexed)
            for (ARGB c : st.palette)
                alpha = alpha || (c >> 24) != 255;
        else if (!alpha)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const png_uint_32 h = hd.height;
        const size_t width = hd.width;
        if (png_get_rowbytes(png, info) != (hd.indexed ? width : 4 * width))
            png_error(png, "layout");
        if (!place(int32_t(width), int32_t(h), alpha, st.where) || !st.where.top) {
            st.declined = true;
            return false;
        }
        const auto row = [&](png_uint_32 y) { return st.where.top + std::ptrdiff_t(y) * st.where.step; };
        // The finished row: indices spread through the palette, then drawn over what is under.
        const auto finish = [&](png_uint_32 y) {
            uint8_t *r = row(y);
            if (hd.indexed) {
                const uint8_t *idx = r + 3 * width;
                for (size_t x = 0; x < width; ++x) {
                    const ARGB c = st.palette[idx[x]];
                    std::memcpy(r + 4 * x, &c, 4);
                }
            }
            if (alpha)
                DrawStraightOver(r, int32_t(width), st.where.under);
        };
        const size_t offset = hd.indexed ? 3 * width : 0;
        if (passes > 1) {
            st.rows.resize(h);
            for (png_uint_32 y = 0; y < h; ++y)
                st.rows[y] = row(y) + offset;
            png_read_image(png, st.rows.data());
            for (png_uint_32 y = 0; y < h; ++y)
                finish(y);
            if (st.where.rowsDone)
                st.where.rowsDone(int32_t(h));
        } else {
            for (png_uint_32 y = 0; y < h; ++y) {
                png_read_row(png, row(y) + offset, nullptr);
                finish(y);
                if (st.where.rowsDone)
                    st.where.rowsDone(int32_t(y + 1));
            }
        }
        png_read_end(png, nullptr);
        return true;
    });
}

bool IsPNG(std::span<const uint8_t> bytes) {
    static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), sig, 8) == 0;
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
        std::vector<ARGB> palette;
        PixelStore px;
        if (!DecodeInto(src, px, rows, palette, [this](int64_t w, int64_t h) { return Admits(w, h); }))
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
    if (!IsPNG(*bytes))
        return nullptr;
    return std::make_unique<PNGDecoder>(bytes);
}

Status DecodePNGInto(std::span<const uint8_t> bytes, const Image::Place &place, const PixelLimit &inLimit) {
    if (!IsPNG(bytes))
        return Status::Declined;
    io::ByteReader src(bytes);
    DirectState st;
    if (DecodeDirect(src, place, inLimit, st))
        return Status::Ok;
    return st.declined ? Status::Declined : st.overLimit ? Status::ValueOverflow : Status::UnknownImageFormat;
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
