#pragma once
// TIFF fixtures written by libtiff for the tests of the layer and of the windows above it: 16 bits a
// sample RGB pages in one strip, and the two ways such a page fails to decode - a strip whose
// compressed bytes are broken, and a compression code no decoder knows; the hand-made file whose
// tags claim strips of 171 GB, and the peak of the memory a step takes.
#include "platform/gdi/gdi_testkit.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tifftest {

// The 8-bit value of each channel of pixel (x, y): red, green, blue.
inline uint8_t Channel(int32_t x, int32_t y, int32_t c) {
    return uint8_t(c == 0 ? x * 9 + y : c == 1 ? y * 11 + 3 : (x * 5) ^ (y * 7));
}

// Writes a w x h RGB TIFF of 16 bits a sample (each sample v * 257 of Channel's v) in one strip with
// the compression (COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_DEFLATE, ...). False on failure.
inline bool Write16BitRGB(const QString &path, int32_t w, int32_t h, uint16_t compression) {
    TIFFSetWarningHandler(nullptr);
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    std::vector<uint16_t> row(size_t(w) * 3);
    bool ok = true;
    for (int32_t y = 0; y < h && ok; ++y) {
        for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = uint16_t(Channel(x, y, c) * 257);
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    }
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

using gditest::PeakMemoryGrowth;

} // namespace tifftest
