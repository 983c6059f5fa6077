/*
 * Test files are put together in memory by chaining PngFile calls, or in one go by Simple. A test
 * hands the bytes to the decoder and, through LibpngReadBytes or LibpngRead, to libpng, then sets
 * PixelAt on the decoded bitmap against RefImage::at. Both give a Px with 8-bit channels and count
 * y from the top line, so the same (x, y) names the same pixel on either side. The helpers keep no
 * state between calls and tell failure by their result (false, -1 or an empty vector), which the
 * caller has to check.
 */
#pragma once
// What the PNG tests share: a builder of small PNG files with real checksums, libpng as the
// reference decoder, a pixel reader for bitmaps of any depth, and the door to the object's insides.
#include "codecs/clsPNG.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

// The three accessors return references to the object's own vectors: a test can change the
// decoder's state through them, and must not use them after the object is gone.
struct clsPNGTestPeer {
    static std::vector<uint8_t> &EntryAlpha(clsPNG &p) { return p.m_EntryAlpha; }
    static std::vector<uint8_t> &PaletteBytes(clsPNG &p) { return p.m_PaletteBytes; }
    static std::vector<uint8_t> &SampleBuffer(clsPNG &p) { return p.m_SampleBuffer; }
    static int32_t ZlibCompress(const std::vector<uint8_t> &src, std::vector<uint8_t> &dst, int32_t level) {
        return clsPNG::ZlibCompress(src, dst, level);
    }
    static bool AddFilterBytes(clsPNG &p, const std::vector<uint8_t> &rows, std::vector<uint8_t> &out,
                               const std::vector<uint8_t> &filters, int32_t h) {
        return p.AddFilterBytes(rows, out, filters, h);
    }
    static void ApplyRowFilters(clsPNG &p, std::vector<uint8_t> &f, int32_t h, int32_t ct, int32_t bd) {
        p.ApplyRowFilters(f, h, ct, bd);
    }
    static void InterlaceAdam7(clsPNG &p, std::vector<uint8_t> &f, int32_t w, int32_t h, int32_t ct,
                               int32_t bd) {
        p.InterlaceAdam7(f, w, h, ct, bd);
    }
    static int32_t WriteIDATChunks(clsPNG &p, std::vector<uint8_t> &data, io::ByteWriter &out) {
        return p.WriteIDATChunks(data, out);
    }
    static void BuildCHRMData(std::vector<uint8_t> &a) { clsPNG::BuildCHRMData(a); }
};

namespace pngtest {

inline std::string SuiteDir() {
    return std::string(QUILLORA_TESTDATA_DIR) + "/pngsuite/png/";
}

// ---- building files ----------------------------------------------------------------------------

inline void PutBE32(std::vector<uint8_t> &b, uint32_t v) {
    // Shifts of 24, 16, 8 and 0 put the highest byte first: 13 becomes 0, 0, 0, 13.
    for (int i = 3; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Chunks land in the file in the order of the calls, and nothing checks that order, the counts or
// the values. Tests rely on this to build files with two IHDR, no IDAT or a zero width.
struct PngFile {
    std::vector<uint8_t> bytes;
    PngFile() {
        static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
        bytes.assign(sig, sig + 8);
    }

    // Adds 12 bytes plus the data: length, type, data, checksum. Exactly four characters of type
    // are copied. With goodCrc false the stored checksum differs from the right one in its lowest
    // bit, while the rest of the chunk stays valid.
    PngFile &chunk(const char *type, const std::vector<uint8_t> &data, bool goodCrc = true) {
        PutBE32(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        // The checksum runs over the type and the data, not over the length field.
        uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(type), 4);
        // An empty vector may hand out a null pointer, and zlib's crc32 answers null with its
        // initial value, which would throw away the checksum of the type.
        if (!data.empty())
            crc = crc32(crc, data.data(), uInt(data.size()));
        PutBE32(bytes, goodCrc ? uint32_t(crc) : uint32_t(crc) ^ 1u);
        return *this;
    }
    PngFile &ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
        std::vector<uint8_t> d;
        PutBE32(d, w);
        PutBE32(d, h);
        // The two zeros are the compression and filter methods. With the two sizes of four bytes
        // each this makes the 13 bytes an IHDR must have.
        d.insert(d.end(), {depth, type, 0, 0, interlace});
        return chunk("IHDR", d);
    }
    // One IDAT with the zlib stream of the given (already filtered) data.
    PngFile &idat(const std::vector<uint8_t> &filtered) { return chunk("IDAT", Deflate(filtered)); }
    PngFile &iend() { return chunk("IEND", {}); }

    static std::vector<uint8_t> Deflate(const std::vector<uint8_t> &raw) {
        // n goes into compress2 as the room available and comes back as the bytes written.
        // compressBound gives the worst case, so data that does not shrink still fits; the resize
        // then drops the unused tail.
        uLongf n = compressBound(uLong(raw.size()));
        std::vector<uint8_t> out(n);
        compress2(out.data(), &n, raw.data(), uLong(raw.size()), 9);
        out.resize(n);
        return out;
    }
};

// Rows of packed samples, each given filter type 0.
inline std::vector<uint8_t> Unfiltered(const std::vector<std::vector<uint8_t>> &rows) {
    // Rows {1, 2, 3} and {4, 5, 6} give 0, 1, 2, 3, 0, 4, 5, 6. Row lengths are taken as they
    // come, so the caller must match them to the header's width and depth.
    std::vector<uint8_t> out;
    for (const auto &r : rows) {
        out.push_back(0);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// A complete file of one image (no interlacing, filter 0 rows) with optional chunks before IDAT.
inline PngFile Simple(uint32_t w, uint32_t h, uint8_t depth, uint8_t type,
                      const std::vector<std::vector<uint8_t>> &rows,
                      const std::vector<std::pair<const char *, std::vector<uint8_t>>> &extra = {}) {
    // The extra chunks keep the order of the list, so a PLTE has to be listed before the tRNS or
    // bKGD that refers to it.
    PngFile f;
    f.ihdr(w, h, depth, type);
    for (const auto &e : extra)
        f.chunk(e.first, e.second);
    f.idat(Unfiltered(rows));
    f.iend();
    return f;
}

inline std::vector<uint8_t> BE16s(std::initializer_list<int> v) {
    std::vector<uint8_t> d;
    // Only the low 16 bits of each value are kept, high byte first: 0x1280 gives 0x12, 0x80.
    for (int x : v)
        d.insert(d.end(), {uint8_t(x >> 8), uint8_t(x)});
    return d;
}

// ---- reading bitmaps -----------------------------------------------------------------------------

struct Px {
    // Plain ints leave room for the -1 that PixelAt returns when there is no bitmap, a value no
    // real pixel can equal.
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Px &o) const = default;
};

// The pixel at image position (x, y) (y = 0 the top line) of a bitmap of any depth.
inline Px PixelAt(const clsDIB &dib, int x, int y) {
    gdi::BitmapView v;
    if (!dib.DIBhDIB() || !gdi::GetBitmapView(dib.DIBhDIB(), v))
        return {-1, -1, -1, -1};
    const int row = v.topDown ? y : v.height - 1 - y;
    const uint8_t *p = v.bits + size_t(row) * size_t(v.stride);
    // Bytes lie in the order blue, green, red, and the fourth is alpha at 32 bits. At 24 bits
    // there is none, so the pixel counts as opaque.
    if (v.bpp >= 24) {
        const uint8_t *q = p + size_t(x) * size_t(v.bpp / 8);
        return {q[2], q[1], q[0], v.bpp == 32 ? q[3] : 255};
    }
    const int per = 8 / v.bpp;
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is in byte 1 with a shift of 8
    // - 4 * 2 = 0, the low half; at 8 bits the shift is 0 and the mask 255.
    const int idx = (p[x / per] >> (8 - v.bpp * (x % per + 1))) & ((1 << v.bpp) - 1);
    const auto &c = v.colors[size_t(idx)];
    return {c.rgbRed, c.rgbGreen, c.rgbBlue, 255};
}

// The raw index byte (8 bits or less) at image position (x, y).
inline int IndexAt(const clsDIB &dib, int x, int y) {
    gdi::BitmapView v;
    // Above 8 bits a pixel holds a colour and not an index, so the answer is -1, as for a missing
    // bitmap.
    if (!dib.DIBhDIB() || !gdi::GetBitmapView(dib.DIBhDIB(), v) || v.bpp > 8)
        return -1;
    const int row = v.topDown ? y : v.height - 1 - y;
    const uint8_t *p = v.bits + size_t(row) * size_t(v.stride);
    const int per = 8 / v.bpp;
    return (p[x / per] >> (8 - v.bpp * (x % per + 1))) & ((1 << v.bpp) - 1);
}

// ---- libpng as the reference -----------------------------------------------------------------------

struct RefImage {
    int w = 0, h = 0, colorType = 0, bitDepth = 0, interlace = 0;
    std::vector<uint8_t> rgba;    // 8 bits a sample, tRNS expanded to alpha, 16 bits cut to their high byte
    std::vector<uint8_t> indices; // palette images: one index a pixel
    std::vector<png_color> palette;
    std::vector<uint8_t> trns; // palette tRNS as stored
    bool hasTrns = false, hasBkgd = false;
    // Copied before any transform is applied, so grey and RGB values are still at the file's own
    // bit depth and need scaling before they are compared with 8-bit pixels. For palette images
    // the index field counts.
    png_color_16 bkgd{};
    Px at(int x, int y) const {
        const uint8_t *p = rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

namespace detail {
// libpng does not allow its error handler to return. The jump lands at the setjmp in ReadPass,
// which frees the structs, closes the file and reports false.
inline void PngError(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}
inline void PngWarning(png_structp, png_const_charp) {}

// One read yields either RGBA pixels or palette indices, since expanding the palette replaces the
// indices; a palette image therefore needs two calls.
inline bool ReadPass(const std::string &path, RefImage &out, bool indicesOnly) {
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::PngError, detail::PngWarning);
    png_infop info = png_create_info_struct(png);
    // Both vectors are declared ahead of setjmp, so the jump back from an error does not skip
    // their destructors.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_read_info(png, info);
    // These are read before the transforms are set, so colorType and bitDepth describe the file
    // and not the expanded pixels.
    out.w = int(png_get_image_width(png, info));
    out.h = int(png_get_image_height(png, info));
    out.colorType = png_get_color_type(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.interlace = png_get_interlace_type(png, info);
    if (!indicesOnly) {
        png_bytep ta = nullptr;
        int nt = 0;
        png_color_16p tc = nullptr;
        // A palette image gives one alpha per entry in ta. For grey and RGB the chunk names a
        // single key colour, which is not kept here: its pixels show up with alpha 0 in rgba.
        if (png_get_tRNS(png, info, &ta, &nt, &tc)) {
            out.hasTrns = true;
            if (out.colorType == PNG_COLOR_TYPE_PALETTE && ta)
                out.trns.assign(ta, ta + nt);
        }
        png_color_16p bk = nullptr;
        if (png_get_bKGD(png, info, &bk))
            out.hasBkgd = true, out.bkgd = *bk;
        png_colorp pal = nullptr;
        int np = 0;
        if (png_get_PLTE(png, info, &pal, &np))
            out.palette.assign(pal, pal + np);
        // Together these four turn every colour type into four bytes a pixel. Expanding widens
        // small samples and turns tRNS into alpha; the last call adds 255 only where no alpha
        // exists. A 1-bit grey sample of 1 ends as 255, 255, 255, 255.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        // Indices of 1, 2 or 4 bits are spread to one a byte without scaling, so index 3 stays 3.
        png_set_packing(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row size is valid only after the update call, which takes in the transforms: an 8-bit
    // RGB row grows from 3 to 4 bytes a pixel.
    const size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * size_t(out.h));
    rows.resize(size_t(out.h));
    for (int y = 0; y < out.h; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * rowBytes;
    png_read_image(png, rows.data());
    // Reads on to the end of the file's chunks, so a libpng error after the image data also fails
    // the pass.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    if (indicesOnly) {
        out.indices.resize(size_t(out.w) * size_t(out.h));
        for (int y = 0; y < out.h; ++y)
            std::copy(pixels.begin() + std::ptrdiff_t(size_t(y) * rowBytes),
                      pixels.begin() + std::ptrdiff_t(size_t(y) * rowBytes + size_t(out.w)),
                      out.indices.begin() + std::ptrdiff_t(size_t(y) * size_t(out.w)));
    } else {
        // RefImage::at steps four bytes a pixel, so any other row size is refused. The file and
        // the structs are already released here.
        if (rowBytes != size_t(out.w) * 4)
            return false;
        out.rgba = std::move(pixels);
    }
    return true;
}
} // namespace detail

inline bool LibpngRead(const std::string &path, RefImage &out) {
    out = RefImage{};
    if (!detail::ReadPass(path, out, false))
        return false;
    if (out.colorType == PNG_COLOR_TYPE_PALETTE) {
        // The second pass fills a separate image and only its indices are taken over; the colours,
        // palette and transparency of the first pass stay as they are.
        RefImage idx;
        if (!detail::ReadPass(path, idx, true))
            return false;
        out.indices = std::move(idx.indices);
    }
    return true;
}

inline bool LibpngReadBytes(const std::vector<uint8_t> &bytes, RefImage &out) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ref.png");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    // Closing writes out what QFile still buffers, so that fopen in ReadPass sees the whole file.
    // The directory goes when this function returns; out holds its own copies.
    f.close();
    return LibpngRead(path.toStdString(), out);
}

// The chunks of a PNG file in order: type and data.
struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};
inline std::vector<Chunk> ChunksOf(const std::vector<uint8_t> &file) {
    std::vector<Chunk> out;
    size_t p = 8;
    // Twelve bytes are the least a chunk can take: length, type and checksum. A 13-byte IHDR at
    // offset 8 puts the next chunk at 33. Neither signature nor checksums are verified, and a
    // chunk cut off by the end of the file ends the list without an error.
    while (p + 12 <= file.size()) {
        const uint32_t n = (uint32_t(file[p]) << 24) | (uint32_t(file[p + 1]) << 16) |
                           (uint32_t(file[p + 2]) << 8) | file[p + 3];
        if (p + 12 + n > file.size())
            break;
        Chunk c;
        c.type.assign(reinterpret_cast<const char *>(file.data() + p + 4), 4);
        c.data.assign(file.begin() + std::ptrdiff_t(p + 8), file.begin() + std::ptrdiff_t(p + 8 + n));
        out.push_back(std::move(c));
        p += 12 + n;
    }
    return out;
}

inline std::vector<uint8_t> ReadAll(const QString &path) {
    QFile f(path);
    // A file that cannot be opened and an empty file give the same empty result.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

inline bool WriteAll(const QString &path, const std::vector<uint8_t> &bytes) {
    QFile f(path);
    // Truncating keeps the tail of a longer earlier file from staying behind the new bytes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) ==
           qint64(bytes.size());
}

} // namespace pngtest
