// TIFF through libtiff, over the bytes in memory. Pages are the directories. Palette and bilevel
// pages stay indexed, 8-bit RGB pages are read row by row (straight or premultiplied alpha as the
// file says), everything else goes through libtiff's RGBA reader. Every page shows its rows as
// stored, first row at the top, whatever its Orientation tag says. A page is read only when the
// bytes of each of its strips or tiles can decode to what the tags make of it (TiffBlockYield), so
// that what a page costs follows its data, not its tags. Written pages use LZW.
#include "platform/gdiplus/Codecs.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace gdiplus {

namespace {

// A file in memory for libtiff's client procedures.
struct MemFile {
    const std::vector<uint8_t> *in = nullptr; // reading
    std::vector<uint8_t> out;                 // writing
    uint64_t pos = 0;
    uint64_t size() const { return in ? in->size() : out.size(); }
};

tmsize_t MemRead(thandle_t h, void *buf, tmsize_t n) {
    auto *f = static_cast<MemFile *>(h);
    const uint64_t size = f->size();
    if (n <= 0 || f->pos >= size)
        return 0;
    const uint64_t take = std::min<uint64_t>(uint64_t(n), size - f->pos);
    const uint8_t *src = f->in ? f->in->data() : f->out.data();
    std::memcpy(buf, src + f->pos, size_t(take));
    f->pos += take;
    return tmsize_t(take);
}

tmsize_t MemWrite(thandle_t h, void *buf, tmsize_t n) {
    auto *f = static_cast<MemFile *>(h);
    if (f->in || n < 0)
        return -1;
    const uint64_t end = f->pos + uint64_t(n);
    if (end > (uint64_t(1) << 32))
        return -1;
    if (end > f->out.size())
        f->out.resize(size_t(end));
    std::memcpy(f->out.data() + f->pos, buf, size_t(n));
    f->pos = end;
    return n;
}

toff_t MemSeek(thandle_t h, toff_t off, int whence) {
    auto *f = static_cast<MemFile *>(h);
    int64_t base = whence == SEEK_CUR ? int64_t(f->pos) : (whence == SEEK_END ? int64_t(f->size()) : 0);
    const int64_t p = base + int64_t(off);
    if (p < 0)
        return toff_t(-1);
    f->pos = uint64_t(p);
    return f->pos;
}
int MemClose(thandle_t) {
    return 0;
}
toff_t MemSize(thandle_t h) {
    return static_cast<MemFile *>(h)->size();
}
int MemMap(thandle_t, void **, toff_t *) {
    return 0;
}
void MemUnmap(thandle_t, void *, toff_t) {}
int Quiet(TIFF *, void *, const char *, const char *, va_list) {
    return 1;
}

// The most memory one allocation may take: the largest page the layer makes (PixelStore::sizeAllowed,
// 2^28 pixels) at 4 bytes a pixel. A strip or tile larger than that belongs to no page the layer
// can hold, whatever its tags claim.
constexpr tmsize_t kMaxAllocation = tmsize_t(1) << 30;
// The most samples of a pixel the layer shows: four of colour (CMYK) and an alpha. A page of more
// samples is refused before anything is read; libtiff would give a strip of them one buffer.
constexpr uint16_t kMaxSamplesPerPixel = 5;
// The readers take samples of 1, 2, 4, 8 and 16 bits.
constexpr uint64_t kMaxBytesPerSample = 2;
// A tile may overhang a small page; up to this much it costs what it likes.
constexpr uint64_t kSmallBlock = uint64_t(1) << 20;

// JPEG markers: the starts of frame, Huffman-coded (baseline, extended, progressive, lossless) and
// arithmetic-coded, and those that end the header.
constexpr uint8_t kSOI = 0xD8, kEOI = 0xD9, kSOS = 0xDA;
bool IsHuffmanFrame(uint8_t m) {
    return m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC3 || m == 0xC5 || m == 0xC6 || m == 0xC7;
}
bool IsArithmeticFrame(uint8_t m) {
    return m == 0xC9 || m == 0xCA || m == 0xCB || m == 0xCD || m == 0xCE || m == 0xCF;
}

// A strip's JPEG stream codes its frame arithmetically: its first start of frame says so (the
// page's JPEGTables say nothing of it: libjpeg takes no frame header there). Conditioning an
// arithmetic coder (a DAC segment) says nothing, as a decoder of a Huffman-coded frame passes over
// it. Read up to its first start of frame or scan.
bool JpegStreamIsArithmetic(std::span<const uint8_t> s) {
    size_t i = 0;
    while (i + 1 < s.size()) {
        if (s[i] != 0xFF) {
            ++i;
            continue;
        }
        const uint8_t m = s[i + 1];
        i += 2;
        if (m == 0xFF) { // fill byte before a marker
            --i;
            continue;
        }
        if (m == kEOI || m == kSOS)
            return false;
        if (IsArithmeticFrame(m))
            return true;
        if (IsHuffmanFrame(m))
            return false;
        if (m == kSOI || m == 0x01 || (m >= 0xD0 && m <= 0xD7) || m == 0x00)
            continue; // markers without a segment
        if (i + 2 > s.size())
            return false;
        i += (size_t(s[i]) << 8 | s[i + 1]);
    }
    return false;
}

// What the data of a strip or tile can decode to, at most: `perByte` decoded bytes, rows or pixels
// a byte of data, and `plus` more.
struct TiffYield {
    enum class Unit { Bytes, Rows, Pixels } unit;
    uint64_t perByte, plus;
};

// The yield of each compression libtiff decodes here: each coding spends at least so much data
// on what it decodes. None for a coding that can stand for any amount in a few bytes: for its
// pages the page bound alone holds (BlocksAllowed).
std::optional<TiffYield> TiffBlockYield(uint16_t compression) {
    using U = TiffYield::Unit;
    switch (compression) {
    case COMPRESSION_NONE:
        return TiffYield{U::Bytes, 1, 0};
    case COMPRESSION_LZW: // a code of at least 9 bits stands for a string of at most 4096 bytes
        return TiffYield{U::Bytes, (4096 * 8 + 8) / 9, 0};
    case COMPRESSION_PACKBITS: // a run of 2 bytes stands for at most 128 (a lone header byte, none)
        return TiffYield{U::Bytes, 64, 128};
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: // a match of 258 bytes costs at least 2 bits: 1032:1
        return TiffYield{U::Bytes, 1032, 0};
    case COMPRESSION_PIXARLOG: // Deflate of 16-bit values, each given as at most 4 bytes
        return TiffYield{U::Bytes, 2 * 1032, 0};
    case COMPRESSION_ZSTD: // a block of at least 4 bytes (an RLE block) regenerates at most 128 KB
        return TiffYield{U::Bytes, 128 * 1024 / 4, 0};
    case COMPRESSION_LZMA:
        // LZMA2's range coder: a binary decision costs at least log2(2048 / 2017) bits (the
        // likeliest an 11-bit probability adapted by 1/32 gets), and a match of 273 bytes (the
        // longest) takes 14 decisions: at most 886 bytes a bit, 7,090 a byte.
        return TiffYield{U::Bytes, 7100, 0};
    case COMPRESSION_THUNDERSCAN: // a run code of one byte repeats at most 63 4-bit pixels
        return TiffYield{U::Bytes, 32, 0};
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: // a row costs at least a bit (a vertical code, or a run)
        return TiffYield{U::Rows, 8, 0};
    case COMPRESSION_NEXT: // a row starts with a code byte
        return TiffYield{U::Rows, 1, 0};
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
        // Huffman coding: the first component covers every pixel (libtiff takes no other sampling),
        // and each of its 8 x 8 blocks costs at least a bit of DC code. Arithmetic coding can code
        // a block in next to nothing: a strip beyond this bound is let through only when its own
        // frame header codes arithmetically (BytesCanFill).
        return TiffYield{U::Pixels, 64 * 8, 0};
    case COMPRESSION_SGILOG: // a run of 2 bytes fills at most 129 bytes of one of 2 or 4 byte planes
        return TiffYield{U::Pixels, 33, 0};
    case COMPRESSION_SGILOG24: // 3 bytes a pixel, uncoded
        return TiffYield{U::Pixels, 1, 0};
    default:
        // JBIG (arithmetic coding), WebP and LERC (a constant block in a few bytes) have no bound,
        // nor has a compression libtiff does not know.
        return std::nullopt;
    }
}

TIFF *Open(MemFile &f, const char *mode) {
    TIFFOpenOptions *opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
    // libtiff refuses any single allocation beyond it (a buffer for a strip the tags make huge).
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxAllocation);
    TIFF *t = TIFFClientOpenExt("memory", mode, &f, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap,
                                MemUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return t;
}

struct TiffCloser {
    void operator()(TIFF *t) const { TIFFClose(t); }
};

class TIFFDecoder : public Decoder {
public:
    TIFFDecoder(Bytes b, std::unique_ptr<MemFile> f, std::unique_ptr<TIFF, TiffCloser> t, uint32_t pages)
        : bytes_(std::move(b)), file_(std::move(f)), tif_(std::move(t)), pages_(pages) {}
    GUID RawFormat() const override { return ImageFormatTIFF; }
    uint32_t FrameCount() const override { return pages_; }

    bool Decode(uint32_t index, PixelStore &out) override {
        if (index >= pages_ || !TIFFSetDirectory(tif_.get(), tdir_t(index)))
            return false;
        TIFF *t = tif_.get();
        uint32_t w = 0, h = 0;
        uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
        uint16_t extraCount = 0;
        uint16_t *extra = nullptr;
        TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
        if (!Admits(w, h) || spp < 1 || spp > kMaxSamplesPerPixel ||
            !(bps == 1 || bps == 2 || bps == 4 || bps == 8 || bps == 16) || !BlocksAllowed(t, w, h) ||
            !BytesCanFill(t, w, h))
            return false;
        const bool rows = !TIFFIsTiled(t) && planar == PLANARCONFIG_CONTIG && spp >= 1;
        PixelStore px;
        if (rows && spp == 1 && (bps == 1 || bps == 4 || bps == 8) &&
            (photometric == PHOTOMETRIC_PALETTE || (bps == 1 && (photometric == PHOTOMETRIC_MINISBLACK ||
                                                                 photometric == PHOTOMETRIC_MINISWHITE)))) {
            const PixelFormat f = bps == 1 ? PixelFormat1bppIndexed
                                           : (bps == 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed);
            uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
            if (photometric == PHOTOMETRIC_PALETTE && !TIFFGetField(t, TIFFTAG_COLORMAP, &r, &g, &b))
                return false;
            if (!ReadRows(px, int32_t(w), int32_t(h), f, (size_t(w) * bps + 7) / 8))
                return false;
            if (photometric == PHOTOMETRIC_PALETTE) {
                for (size_t k = 0; k < px.palette.size(); ++k)
                    px.palette[k] = MakeARGB(255, uint8_t(r[k] >> 8), uint8_t(g[k] >> 8), uint8_t(b[k] >> 8));
            } else {
                const bool white0 = photometric == PHOTOMETRIC_MINISWHITE;
                px.palette[0] = white0 ? 0xFFFFFFFF : 0xFF000000;
                px.palette[1] = white0 ? 0xFF000000 : 0xFFFFFFFF;
            }
        } else if (rows && bps == 8 && photometric == PHOTOMETRIC_RGB && (spp == 3 || spp == 4)) {
            const bool alpha = spp == 4;
            const bool assoc = alpha && extraCount > 0 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;
            const PixelFormat f =
                alpha ? (assoc ? PixelFormat32bppPARGB : PixelFormat32bppARGB) : PixelFormat24bppRGB;
            if (!ReadRows(px, int32_t(w), int32_t(h), f, size_t(w) * spp))
                return false;
            for (int32_t y = 0; y < px.height(); ++y) { // red, green, blue to blue, green, red
                uint8_t *r = px.row(y);
                for (uint32_t x = 0; x < w; ++x)
                    std::swap(r[x * spp], r[x * spp + 2]);
            }
        } else if (!ReadRGBA(px, w, h, extraCount > 0)) {
            return false;
        }
        out = std::move(px);
        return true;
    }

private:
    // The strips or tiles of the current page (as libtiff reckons them from the tags, before
    // anything is allocated) hold no more than the page's pixels at the most samples the layer
    // shows (a tile overhanging a small page may reach kSmallBlock), and fit one allocation of
    // kMaxAllocation; a size that overflows is 0. The only bound of a page whose coding has no
    // yield (BytesCanFill).
    static bool BlocksAllowed(TIFF *t, uint32_t w, uint32_t h) {
        const uint64_t block = TIFFIsTiled(t) ? TIFFTileSize64(t) : TIFFStripSize64(t);
        const uint64_t line = TIFFIsTiled(t) ? TIFFTileRowSize64(t) : TIFFScanlineSize64(t);
        const uint64_t page = uint64_t(w) * h * kMaxSamplesPerPixel * kMaxBytesPerSample;
        const uint64_t limit = std::min<uint64_t>(std::max(page, kSmallBlock), uint64_t(kMaxAllocation));
        return block > 0 && line > 0 && block <= limit && line <= limit;
    }

    // The bytes of each strip or tile of the current page can decode to what the tags make of it
    // (TiffBlockYield: its decoded bytes, its rows or its pixels), counting only the bytes that lie
    // in the file; old-style JPEG, which may take its data from anywhere in the file, against the
    // whole file. A page without a decoder for its compression is refused here too. Either would
    // fail at its first such strip, but only after libtiff had set aside (and cleared) the strip's
    // buffer and the reader its band of w x rows-per-strip pixels; with every strip able to fill
    // itself, those buffers and the page's store follow the bytes of the file.
    bool BytesCanFill(TIFF *t, uint32_t w, uint32_t h) const {
        uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
        if (!TIFFIsCODECConfigured(compression))
            return false;
        const std::span<const uint8_t> file(*bytes_);
        const bool tiled = TIFFIsTiled(t);
        uint32_t bw = w, bh = h;
        if (tiled) {
            TIFFGetField(t, TIFFTAG_TILEWIDTH, &bw);
            TIFFGetField(t, TIFFTAG_TILELENGTH, &bh);
        } else {
            TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &bh);
            bh = std::clamp<uint32_t>(bh, 1, h);
        }
        // Separate planes of subsampled YCbCr: the strip of a chroma plane codes fewer pixels.
        uint16_t planar = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_MINISBLACK, hs = 1, vs = 1;
        TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
        if (planar == PLANARCONFIG_SEPARATE && photometric == PHOTOMETRIC_YCBCR)
            TIFFGetFieldDefaulted(t, TIFFTAG_YCBCRSUBSAMPLING, &hs, &vs);
        const uint64_t sampled = std::max<uint64_t>(1, uint64_t(hs) * vs);
        const uint32_t blocks = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
        const uint32_t perPlane = tiled ? blocks : (h + bh - 1) / bh;
        if (blocks == 0 || perPlane == 0)
            return false;
        for (uint32_t k = 0; k < blocks; ++k) {
            const uint64_t at = TIFFGetStrileOffset(t, k), count = TIFFGetStrileByteCount(t, k);
            const std::span<const uint8_t> data =
                compression == COMPRESSION_OJPEG
                    ? file
                    : file.subspan(size_t(std::min<uint64_t>(at, file.size())))
                          .first(size_t(std::min<uint64_t>(count, at < file.size() ? file.size() - at : 0)));
            const std::optional<TiffYield> yield = TiffBlockYield(compression);
            if (!yield)
                continue;
            const uint32_t rows = tiled ? bh : std::min(bh, h - (k % perPlane) * bh);
            uint64_t stated = 0;
            switch (yield->unit) {
            case TiffYield::Unit::Bytes:
                stated = tiled ? TIFFTileSize64(t) : TIFFVStripSize64(t, rows);
                break;
            case TiffYield::Unit::Rows:
                stated = rows;
                break;
            case TiffYield::Unit::Pixels:
                stated = uint64_t(bw) * rows / sampled;
                break;
            }
            // A JPEG strip beyond Huffman coding's bound may code arithmetically (no bound). Its
            // markers are read only then, in data of less than a 512th of its pixels, so that
            // reading them costs no more than the page however many strips share the same bytes.
            if (stated > uint64_t(data.size()) * yield->perByte + yield->plus &&
                !(compression == COMPRESSION_JPEG && JpegStreamIsArithmetic(data)))
                return false;
        }
        return true;
    }

    // Scanlines straight into the rows of a new w x h store of format f (each row needs `bytes`
    // bytes of its stride). The store is made once the first row has been read, so that a page
    // whose data is not there costs no more than a row.
    bool ReadRows(PixelStore &px, int32_t w, int32_t h, PixelFormat f, size_t bytes) {
        const tmsize_t line = TIFFScanlineSize(tif_.get());
        const int64_t stride = ((int64_t(w) * BitsOf(f) + 31) / 32) * 4;
        if (line <= 0 || int64_t(line) > stride || size_t(line) < bytes)
            return false;
        std::vector<uint8_t> first(size_t(stride), 0);
        if (TIFFReadScanline(tif_.get(), first.data(), 0, 0) < 0 || !px.allocate(w, h, f))
            return false;
        std::memcpy(px.row(0), first.data(), first.size());
        for (int32_t y = 1; y < px.height(); ++y)
            if (TIFFReadScanline(tif_.get(), px.row(y), uint32_t(y), 0) < 0)
                return false;
        return true;
    }

    // Any other page through libtiff's RGBA reader, a band of rows at a time (the rows of a strip,
    // or of a row of tiles), into a 24-bit store or, with extra samples, a premultiplied 32-bit one.
    // Stops at the first strip or tile that does not decode (broken data, a compression without a
    // decoder): the page fails rather than showing as a black picture. Asked for the page's own
    // orientation, the reader turns nothing: every page shows as stored, as the rows read above
    // do. The store is made once the first band has been read.
    bool ReadRGBA(PixelStore &px, uint32_t w, uint32_t h, bool alpha) {
        TIFF *t = tif_.get();
        char message[1024] = {};
        if (!TIFFRGBAImageOK(t, message))
            return false;
        TIFFRGBAImage img{};
        if (!TIFFRGBAImageBegin(&img, t, 1, message))
            return false;
        struct End {
            TIFFRGBAImage &img;
            ~End() { TIFFRGBAImageEnd(&img); }
        } end{img};
        uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orientation);
        img.req_orientation = orientation;
        uint32_t band = h;
        if (TIFFIsTiled(t))
            TIFFGetField(t, TIFFTAG_TILELENGTH, &band);
        else
            TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &band);
        band = std::clamp<uint32_t>(band, 1, h);
        std::unique_ptr<uint32_t[]> rgba(new (std::nothrow) uint32_t[size_t(w) * band]);
        if (!rgba)
            return false;
        for (uint32_t y0 = 0; y0 < h; y0 += band) {
            const uint32_t rows = std::min(band, h - y0);
            img.row_offset = int(y0);
            img.col_offset = 0;
            if (!TIFFRGBAImageGet(&img, rgba.get(), w, rows))
                return false;
            if (y0 == 0 &&
                !px.allocate(int32_t(w), int32_t(h), alpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB))
                return false;
            for (uint32_t k = 0; k < rows; ++k) {
                uint8_t *r = px.row(int32_t(y0 + k));
                const uint32_t *src = rgba.get() + size_t(k) * w;
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t v = src[x];
                    uint8_t *p = r + (alpha ? 4 : 3) * x;
                    p[0] = uint8_t(TIFFGetB(v)), p[1] = uint8_t(TIFFGetG(v)), p[2] = uint8_t(TIFFGetR(v));
                    if (alpha)
                        p[3] = uint8_t(TIFFGetA(v));
                }
            }
        }
        return true;
    }

    Bytes bytes_;
    std::unique_ptr<MemFile> file_;
    std::unique_ptr<TIFF, TiffCloser> tif_;
    uint32_t pages_;
};

} // namespace

std::unique_ptr<Decoder> OpenTIFF(const Bytes &bytes) {
    // Classic TIFF only (42 after the byte order): a BigTIFF (43) is no picture of this layer, as it
    // is none of the file probes'.
    const auto &b = *bytes;
    if (b.size() < 8 || !((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                          (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)))
        return nullptr;
    auto f = std::make_unique<MemFile>();
    f->in = bytes.get();
    std::unique_ptr<TIFF, TiffCloser> t(Open(*f, "rm"));
    if (!t)
        return nullptr;
    const tdir_t pages = TIFFNumberOfDirectories(t.get());
    if (pages == 0)
        return nullptr;
    return std::make_unique<TIFFDecoder>(bytes, std::move(f), std::move(t), uint32_t(pages));
}

bool EncodeTIFF(const PixelStore &px, int32_t depth, std::vector<uint8_t> &out) {
    if (!px.valid())
        return false;
    const PixelFormat f = px.format();
    if (depth == 0)
        depth = IsIndexed(f) ? BitsOf(f) : (HasAlpha(f) ? 32 : 24);
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)
        return false;
    PixelStore idx;
    if (depth <= 8 && !ToIndexed(px, depth, idx))
        return false;
    MemFile file;
    std::unique_ptr<TIFF, TiffCloser> t(Open(file, "w"));
    if (!t)
        return false;
    TIFF *tif = t.get();
    const uint32_t w = uint32_t(px.width()), h = uint32_t(px.height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    std::vector<uint16_t> cmap;
    if (depth <= 8) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(depth));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        const size_t n = size_t(1) << depth;
        const auto entry = [&](size_t k) { return k < idx.palette.size() ? idx.palette[k] & 0xFFFFFF : 0u; };
        if (depth == 1 && entry(0) == 0 && entry(1) == 0xFFFFFF) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        } else if (depth == 1 && entry(0) == 0xFFFFFF && entry(1) == 0) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        } else {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            cmap.assign(3 * n, 0);
            for (size_t k = 0; k < n; ++k) {
                const ARGB c = entry(k);
                cmap[k] = uint16_t(((c >> 16) & 0xFF) * 257);
                cmap[n + k] = uint16_t(((c >> 8) & 0xFF) * 257);
                cmap[2 * n + k] = uint16_t((c & 0xFF) * 257);
            }
            TIFFSetField(tif, TIFFTAG_COLORMAP, cmap.data(), cmap.data() + n, cmap.data() + 2 * n);
        }
    } else {
        const uint16_t spp = depth == 32 ? 4 : 3;
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        if (spp == 4) {
            const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
        }
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> row(size_t(w) * 4 + 4);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t *data;
        if (depth <= 8) {
            data = idx.row(int32_t(y));
        } else {
            px.readStraight(int32_t(y), row.data());
            const int spp = depth == 32 ? 4 : 3;
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
                row[spp * x] = r, row[spp * x + 1] = g, row[spp * x + 2] = b;
                if (spp == 4)
                    row[4 * x + 3] = a;
            }
            data = row.data();
        }
        if (TIFFWriteScanline(tif, data, y, 0) < 0)
            return false;
    }
    if (!TIFFWriteDirectory(tif))
        return false;
    t.reset();
    out = std::move(file.out);
    return !out.empty();
}

} // namespace gdiplus
