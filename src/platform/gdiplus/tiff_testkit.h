#pragma once
// TIFF fixtures written by libtiff for the tests of the layer and of the windows above it: 16 bits a
// sample RGB or grey-and-alpha pages, bilevel pages and JPEG strips, each page in one strip, pages
// of one value all over in strips, tiles or planes, and the ways such a page fails to decode - a strip whose
// compressed bytes are broken, a compression code no decoder knows, tags that make the strip far larger than
// its bytes; the hand-made file whose tags claim strips of 171 GB, and the peak of the memory a step takes.
#include "platform/gdi/gdi_testkit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tifftest {

// The 8-bit value of each channel of pixel (x, y): red, green, blue.
inline uint8_t Channel(int32_t x, int32_t y, int32_t c) {
    return uint8_t(c == 0 ? x * 9 + y : c == 1 ? y * 11 + 3 : (x * 5) ^ (y * 7));
}

namespace detail {
// A new file of one w x h page of the compression, in one strip (or one tile, w and h multiples of
// 16), of `spp` samples of `bps` bits (an alpha after the others when `alpha`); JPEG at its best
// quality. Null on failure.
inline TIFF *NewPage(const QString &path, int32_t w, int32_t h, uint16_t bps, uint16_t spp,
                     uint16_t photometric, uint16_t compression, bool alpha, bool tiled, const char *mode = "w") {
    TIFFSetWarningHandler(nullptr);
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), mode);
    if (!t)
        return nullptr;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (tiled) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(w));
        TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(h));
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    }
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, 100);
    if (alpha) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    return t;
}

// Writes such a page, each row filled by row(y, bytes). False on failure.
template <class Row>
bool WritePage(const QString &path, int32_t w, int32_t h, uint16_t bps, uint16_t spp, uint16_t photometric,
               uint16_t compression, bool alpha, Row row, bool tiled = false) {
    TIFF *t = NewPage(path, w, h, bps, spp, photometric, compression, alpha, tiled);
    if (!t)
        return false;
    const size_t line = size_t(tiled ? TIFFTileRowSize(t) : TIFFScanlineSize(t));
    std::vector<uint8_t> bytes(line * (tiled ? size_t(h) : 1));
    bool ok = line > 0;
    for (int32_t y = 0; y < h && ok; ++y) {
        row(y, bytes.data() + (tiled ? line * size_t(y) : 0));
        ok = tiled || TIFFWriteScanline(t, bytes.data(), uint32_t(y), 0) == 1;
    }
    if (ok && tiled)
        ok = TIFFWriteTile(t, bytes.data(), 0, 0, 0, 0) == tmsize_t(bytes.size());
    TIFFClose(t);
    return ok;
}
} // namespace detail

// Writes a w x h RGB TIFF of 16 bits a sample (each sample v * 257 of Channel's v) in one strip with
// the compression (COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_DEFLATE, ...). False on failure.
inline bool Write16BitRGB(const QString &path, int32_t w, int32_t h, uint16_t compression) {
    return detail::WritePage(path, w, h, 16, 3, PHOTOMETRIC_RGB, compression, false,
                             [&](int32_t y, uint8_t *b) {
                                 auto *row = reinterpret_cast<uint16_t *>(b);
                                 for (int32_t x = 0; x < w; ++x)
                                     for (int32_t c = 0; c < 3; ++c)
                                         row[size_t(x) * 3 + size_t(c)] = uint16_t(Channel(x, y, c) * 257);
                             });
}

// The same page in grey (Channel 0) and an opaque alpha, the layout of the found file whose tags
// make its strip a gigabyte; in one tile when `tiled`.
inline bool Write16BitGreyAlpha(const QString &path, int32_t w, int32_t h, uint16_t compression,
                                bool tiled = false) {
    return detail::WritePage(
        path, w, h, 16, 2, PHOTOMETRIC_MINISBLACK, compression, true,
        [&](int32_t y, uint8_t *b) {
            auto *row = reinterpret_cast<uint16_t *>(b);
            for (int32_t x = 0; x < w; ++x)
                row[2 * size_t(x)] = uint16_t(Channel(x, y, 0) * 257), row[2 * size_t(x) + 1] = 0xFFFF;
        },
        tiled);
}

// Whether pixel (x, y) of the bilevel pages below is black.
inline bool Black(int32_t x, int32_t y) {
    return ((x / 3) ^ (y / 2)) % 3 == 0;
}

// Writes a w x h bilevel page (black where Black says, 0 white) in one strip with the compression
// (COMPRESSION_CCITTRLE, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4, ...). False on failure.
inline bool WriteBilevel(const QString &path, int32_t w, int32_t h, uint16_t compression) {
    return detail::WritePage(path, w, h, 1, 1, PHOTOMETRIC_MINISWHITE, compression, false,
                             [&](int32_t y, uint8_t *b) {
                                 std::fill(b, b + (w + 7) / 8, uint8_t(0));
                                 for (int32_t x = 0; x < w; ++x)
                                     if (Black(x, y))
                                         b[x / 8] |= uint8_t(0x80 >> (x % 8));
                             });
}

// Writes a w x h 8-bit grey page (Channel 0) in one strip with the compression (COMPRESSION_JPEG).
inline bool WriteGrey(const QString &path, int32_t w, int32_t h, uint16_t compression) {
    return detail::WritePage(path, w, h, 8, 1, PHOTOMETRIC_MINISBLACK, compression, false,
                             [&](int32_t y, uint8_t *b) {
                                 for (int32_t x = 0; x < w; ++x)
                                     b[x] = Channel(x, y, 0);
                             });
}

// A page of one byte value all over, as compressible as its compression gets: w x h of `spp`
// samples of `bps` bits, each plane apart when `separate`, in strips of `rows` rows (0: one strip;
// the last one shorter where h is no multiple) or in tiles of `tile` x `tile`; `fields` sets what
// else the page takes (a level, options, a subsampling).
struct FlatPage {
    uint32_t w, h;
    uint16_t bps, spp, photometric, compression;
    uint32_t rows = 0, tile = 0;
    bool separate = false;
    uint8_t fill = 0;
    void (*fields)(TIFF *) = nullptr;
};

// Writes such a page (as a BigTIFF with the mode "w8"). False on failure.
inline bool WriteFlatPage(const QString &path, const FlatPage &p, const char *mode = "w") {
    TIFF *t = detail::NewPage(path, int32_t(p.w), int32_t(p.h), p.bps, p.spp, p.photometric, p.compression,
                              false, false, mode);
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, p.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (p.fields)
        p.fields(t);
    bool ok = true;
    if (p.tile) {
        TIFFUnsetField(t, TIFFTAG_ROWSPERSTRIP);
        TIFFSetField(t, TIFFTAG_TILEWIDTH, p.tile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, p.tile);
        const std::vector<uint8_t> b(size_t(TIFFTileSize(t)), p.fill);
        for (uint32_t k = 0; ok && k < TIFFNumberOfTiles(t); ++k)
            ok = TIFFWriteEncodedTile(t, k, const_cast<uint8_t *>(b.data()), tmsize_t(b.size())) >= 0;
    } else {
        const uint32_t rows = p.rows ? p.rows : p.h, perPlane = (p.h + rows - 1) / rows;
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
        for (uint32_t k = 0; ok && k < TIFFNumberOfStrips(t); ++k) {
            const std::vector<uint8_t> b(size_t(TIFFVStripSize(t, std::min(rows, p.h - k % perPlane * rows))),
                                         p.fill);
            ok = TIFFWriteEncodedStrip(t, k, const_cast<uint8_t *>(b.data()), tmsize_t(b.size())) >= 0;
        }
    }
    TIFFClose(t);
    return ok;
}

// Writes the bytes of a whole JPEG stream of a w x h grey picture (of three components: a YCbCr
// one, at libjpeg's 4:2:0) as the one strip of a JPEG page, with the page's JPEGTables when
// `tables` holds any.
inline bool WriteJpegStrip(const QString &path, int32_t w, int32_t h, const std::vector<uint8_t> &jpeg,
                           const std::vector<uint8_t> &tables = {}, uint16_t components = 1) {
    TIFF *t = detail::NewPage(path, w, h, 8, components,
                              components == 3 ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_MINISBLACK, COMPRESSION_JPEG,
                              false, false);
    if (!t)
        return false;
    if (!tables.empty())
        TIFFSetField(t, TIFFTAG_JPEGTABLES, uint32_t(tables.size()), tables.data());
    const bool ok = TIFFWriteRawStrip(t, 0, const_cast<uint8_t *>(jpeg.data()), tmsize_t(jpeg.size())) ==
                    tmsize_t(jpeg.size());
    TIFFClose(t);
    return ok;
}

namespace detail {
// The offset of the first page's entry of a tag in a little-endian file, or -1.
inline qsizetype EntryOf(const QByteArray &b, uint16_t tag) {
    auto u16 = [&](qsizetype i) { return uint16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)); };
    auto u32 = [&](qsizetype i) { return uint32_t(u16(i) | (uint32_t(u16(i + 2)) << 16)); };
    if (b.size() < 8 || b[0] != 'I')
        return -1;
    const qsizetype ifd = qsizetype(u32(4));
    if (ifd + 2 > b.size())
        return -1;
    const int n = u16(ifd);
    for (int k = 0; k < n && ifd + 2 + 12 * (k + 1) <= b.size(); ++k)
        if (u16(ifd + 2 + 12 * k) == tag)
            return ifd + 2 + 12 * k;
    return -1;
}
inline uint32_t ValueOf(const QByteArray &b, qsizetype entry) {
    const qsizetype v = entry + 8;
    return uint32_t(uint8_t(b[v]) | (uint8_t(b[v + 1]) << 8) | (uint8_t(b[v + 2]) << 16) |
                    (uint32_t(uint8_t(b[v + 3])) << 24));
}
inline bool Rewrite(const QString &path, const QByteArray &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}
inline QByteArray Read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace detail

// Overwrites the compressed bytes of the first strip from its fourth byte on with a run of 0xFF
// (codes no LZW table holds yet, no valid Deflate block): the strip no longer decodes.
inline bool BreakFirstStrip(const QString &path) {
    QByteArray b = detail::Read(path);
    const qsizetype off = detail::EntryOf(b, TIFFTAG_STRIPOFFSETS);
    const qsizetype cnt = detail::EntryOf(b, TIFFTAG_STRIPBYTECOUNTS);
    if (off < 0 || cnt < 0)
        return false;
    const qsizetype start = qsizetype(detail::ValueOf(b, off)), size = qsizetype(detail::ValueOf(b, cnt));
    if (size < 8 || start + size > b.size())
        return false;
    for (qsizetype i = start + 3; i < start + size; ++i)
        b[i] = char(0xFF);
    return detail::Rewrite(path, b);
}

// Makes the first page claim w x h pixels in its one strip or tile (its width and length, and its
// rows a strip or its tile's width and length, SHORT or LONG as libtiff wrote them); the bytes of
// the strip or tile stay as they were.
inline bool ClaimPageSize(const QString &path, uint32_t w, uint32_t h) {
    QByteArray b = detail::Read(path);
    const bool tiled = detail::EntryOf(b, TIFFTAG_TILEWIDTH) >= 0;
    const std::pair<uint16_t, uint32_t> fields[] = {
        {uint16_t(TIFFTAG_IMAGEWIDTH), w},
        {uint16_t(TIFFTAG_IMAGELENGTH), h},
        {uint16_t(tiled ? TIFFTAG_TILEWIDTH : TIFFTAG_ROWSPERSTRIP), tiled ? w : h},
        {uint16_t(tiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP), h}};
    for (const auto &[tag, v] : fields) {
        const qsizetype e = detail::EntryOf(b, tag);
        if (e < 0)
            return false;
        const bool isShort = uint8_t(b[e + 2]) == TIFF_SHORT;
        if (isShort && v > 0xFFFF)
            return false;
        for (int k = 0; k < (isShort ? 2 : 4); ++k)
            b[e + 8 + k] = char((v >> (8 * k)) & 0xFF);
    }
    return detail::Rewrite(path, b);
}

// Puts another compression code into the first page's compression tag (the strip stays as it was).
inline bool SetCompressionCode(const QString &path, uint16_t code) {
    QByteArray b = detail::Read(path);
    const qsizetype e = detail::EntryOf(b, TIFFTAG_COMPRESSION);
    if (e < 0)
        return false;
    b[e + 8] = char(code & 0xFF);
    b[e + 9] = char(code >> 8);
    return detail::Rewrite(path, b);
}

// A 200-byte file (testdata/make-huge-strip.py) whose one page claims 65535 x 900 pixels of 65535
// samples each, in strips of 171 GB.
inline QString HugeStripFixture() {
    return QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/gdiplus/testdata/huge-strip.tif");
}

// TIFFs of a few bytes to a few hundred kilobytes that state a first page beyond every road's limit
// (32760 pixels a side, 25,000,000 pixels), for the tables of the roads that read a picture:
// - the found files: an arithmetic-coded JPEG and WebP whose tiles share their bytes (codings with
//   no bound on what their bytes decode to), 256 Deflate tiles sharing one stream, one ZSTD strip of
//   16384 x 16384, a CCITT G4 page of 65535 x 4096, one Deflate strip whose tags make it a gigabyte;
// - pages written here by libtiff: a BigTIFF of 16384 x 16384 in Deflate tiles, a legal LZW page of
//   5001 x 5000 in strips (one row of pixels over the limit), a PackBits page of 32761 x 8 (one
//   pixel wider than a side may be), and an LZW page of 16384 x 16384 in tiles.
// Absolute paths; the written files lie in a folder kept for the run. With `underOtherNames`, each
// also as copies named .jpg, .png, .bmp and .gif.
inline QStringList HostileTiffs(bool underOtherNames = false) {
    static QTemporaryDir dir;
    const QString found = QStringLiteral(QUILLORA_TESTDATA_DIR "/found/");
    QStringList paths;
    for (const char *f : {"tiff-arithjpeg-16384-shared-tiles-402-bytes.tif", "tiff-deflate-16384-shared-tiles-3234-bytes.tif",
                          "tiff-zstd-16384-one-strip-8396-bytes.tif", "tiff-webp-rgba-16384-shared-tiles-30888-bytes.tif",
                          "tiff-g4-65535x4096-650-bytes.tif", "tiff-strip-claims-1G-1185-bytes.tif"})
        paths << found + QLatin1String(f);
    const auto grey = [](uint32_t w, uint32_t h, uint16_t compression, uint32_t rows, uint32_t tile) {
        return FlatPage{w, h, 8, 1, PHOTOMETRIC_MINISBLACK, compression, rows, tile};
    };
    struct Written {
        const char *name;
        FlatPage page;
        bool big;
    };
    const Written written[] = {
        {"hostile-bigtiff-deflate-tiles-16384.tif", grey(16384, 16384, COMPRESSION_ADOBE_DEFLATE, 0, 1024), true},
        {"hostile-lzw-strips-5001x5000.tif", grey(5001, 5000, COMPRESSION_LZW, 64, 0), false},
        {"hostile-packbits-32761x8.tif", grey(32761, 8, COMPRESSION_PACKBITS, 0, 0), false},
        {"hostile-lzw-tiles-16384.tif", grey(16384, 16384, COMPRESSION_LZW, 0, 512), false},
    };
    for (const Written &w : written) {
        const QString path = dir.filePath(QLatin1String(w.name));
        if (!QFile::exists(path)) {
            const QString part = path + QStringLiteral(".part");
            if (WriteFlatPage(part, w.page, w.big ? "w8" : "w"))
                QFile::rename(part, path);
        }
        paths << path;
    }
    if (!underOtherNames)
        return paths;
    QStringList all;
    for (const QString &p : paths) {
        all << p;
        const QString stem = QFileInfo(p).completeBaseName();
        for (const char *ext : {".jpg", ".png", ".bmp", ".gif"}) {
            const QString copy = dir.filePath(stem + QLatin1String(ext));
            if (!QFile::exists(copy))
                QFile::copy(p, copy);
            all << copy;
        }
    }
    return all;
}

using gditest::PeakMemoryGrowth;

} // namespace tifftest
