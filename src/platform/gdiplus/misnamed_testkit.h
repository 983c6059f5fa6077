#pragma once
// Pictures under other formats' names, for the tests of every road that reads a picture file: one
// small picture written as PNG (by libpng), JPEG (libjpeg), GIF (giflib), TIFF (libtiff), BMP and
// ICO (by hand: their layouts are plain), each under its own name and under the name of each of the
// other formats (a PNG downloaded as .jpg, a GIF renamed .bmp ...); and the files a road must
// refuse with its message: bytes that are no picture under a picture's name, and pictures cut short.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/jpeg_testkit.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace misnamed {

enum class Format { PNG, JPEG, GIF, BMP, TIFF, ICO };
inline constexpr std::array<Format, 6> kFormats = {Format::PNG, Format::JPEG, Format::GIF,
                                                   Format::BMP, Format::TIFF, Format::ICO};

// The format's own extension, without the dot.
inline const char *Ext(Format f) {
    static const char *const names[] = {"png", "jpg", "gif", "bmp", "tif", "ico"};
    return names[int(f)];
}

// The picture: 16 x 16 (an icon's standard side), four colours in blocks that tell its top from its
// bottom and its left from its right, so a GIF holds it exactly and a flip shows.
inline constexpr int kSide = 16;
inline uint32_t Colour(int x, int y) { // 0xRRGGBB
    if (y < 5)
        return x < 11 ? 0xD02020 : 0x2040D0;
    return x < 6 ? 0x20B040 : 0xF0E040;
}
inline constexpr std::array<uint32_t, 4> kPalette = {0xD02020, 0x2040D0, 0x20B040, 0xF0E040};

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes &b, uint32_t v) {
    Put16(b, v & 0xFFFF), Put16(b, v >> 16);
}

// The picture as RGB bytes, top row first.
inline Bytes RGBRows() {
    Bytes rgb;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = Colour(x, y);
            rgb.push_back(uint8_t(c >> 16)), rgb.push_back(uint8_t(c >> 8)), rgb.push_back(uint8_t(c));
        }
    return rgb;
}

inline Bytes PNGBytes() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kSide;
    image.format = PNG_FORMAT_RGB;
    const Bytes rgb = RGBRows();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

inline Bytes JPEGBytes() {
    const Bytes rgb = RGBRows();
    return jpegtest::CompressedJPEG(kSide, kSide, 3, JCS_RGB, [&rgb](int y, JSAMPLE *row) {
        std::memcpy(row, rgb.data() + size_t(y) * kSide * 3, size_t(kSide) * 3);
    });
}

inline Bytes GIFBytes() {
    Bytes out;
    const auto write = [](GifFileType *g, const GifByteType *data, int n) {
        auto *o = static_cast<Bytes *>(g->UserData);
        o->insert(o->end(), data, data + n);
        return n;
    };
    int error = 0;
    GifFileType *gif = EGifOpen(&out, write, &error);
    if (!gif)
        return {};
    GifColorType colours[4];
    for (size_t i = 0; i < kPalette.size(); ++i)
        colours[i] = {uint8_t(kPalette[i] >> 16), uint8_t(kPalette[i] >> 8), uint8_t(kPalette[i])};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    bool ok = map && EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < kSide; ++y) {
        GifPixelType line[kSide];
        for (int x = 0; x < kSide; ++x)
            for (int i = 0; i < 4; ++i)
                if (kPalette[size_t(i)] == Colour(x, y))
                    line[x] = GifPixelType(i);
        ok = EGifPutLine(gif, line, kSide) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return {};
    return out;
}

// Written by libtiff to `scratch` (a file path) and read back.
inline Bytes TIFFBytes(const QString &scratch) {
    TIFF *t = TIFFOpen(QFile::encodeName(scratch).constData(), "w");
    if (!t)
        return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(kSide));
    Bytes rgb = RGBRows();
    bool ok = true;
    for (int y = 0; ok && y < kSide; ++y)
        ok = TIFFWriteScanline(t, rgb.data() + size_t(y) * kSide * 3, uint32_t(y), 0) == 1;
    TIFFClose(t);
    QFile f(scratch);
    if (!ok || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    f.close();
    f.remove();
    return Bytes(b.begin(), b.end());
}

// The picture's rows as a bitmap stores them: bottom row first, blue, green, red (and 255 when
// `alpha`), each row a multiple of four bytes.
inline Bytes BitmapRows(bool alpha) {
    Bytes b;
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = Colour(x, y);
            b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
            if (alpha)
                b.push_back(255);
        }
        while (b.size() % 4)
            b.push_back(0);
    }
    return b;
}

// The information header of a bitmap of the picture's side, `rows` high, of `bits` bits.
inline void PutInfoHeader(Bytes &b, int rows, int bits, size_t imageBytes) {
    Put32(b, 40), Put32(b, kSide), Put32(b, uint32_t(rows)), Put16(b, 1), Put16(b, uint32_t(bits));
    Put32(b, 0), Put32(b, uint32_t(imageBytes)), Put32(b, 2835), Put32(b, 2835), Put32(b, 0), Put32(b, 0);
}

inline Bytes BMPBytes() {
    const Bytes rows = BitmapRows(false);
    Bytes b = {'B', 'M'};
    Put32(b, uint32_t(14 + 40 + rows.size())), Put32(b, 0), Put32(b, 14 + 40);
    PutInfoHeader(b, kSide, 24, rows.size());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// An icon of one 32-bit entry (every pixel opaque) with its mask of zeros.
inline Bytes ICOBytes() {
    const Bytes rows = BitmapRows(true);
    const Bytes mask(size_t(kSide) * 4, 0); // 16 bits a row, padded to four bytes
    Bytes entry;
    PutInfoHeader(entry, kSide * 2, 32, rows.size() + mask.size());
    entry.insert(entry.end(), rows.begin(), rows.end());
    entry.insert(entry.end(), mask.begin(), mask.end());
    Bytes b;
    Put16(b, 0), Put16(b, 1), Put16(b, 1);
    b.push_back(kSide), b.push_back(kSide), b.push_back(0), b.push_back(0);
    Put16(b, 1), Put16(b, 32), Put32(b, uint32_t(entry.size())), Put32(b, 22);
    b.insert(b.end(), entry.begin(), entry.end());
    return b;
}

// The picture in the format; `scratch` is a path libtiff may write.
inline Bytes PictureBytes(Format f, const QString &scratch) {
    switch (f) {
    case Format::PNG:
        return PNGBytes();
    case Format::JPEG:
        return JPEGBytes();
    case Format::GIF:
        return GIFBytes();
    case Format::BMP:
        return BMPBytes();
    case Format::TIFF:
        return TIFFBytes(scratch);
    case Format::ICO:
        return ICOBytes();
    }
    return {};
}

// The w x h pixels of a device context row by row, top row first (GetPixel's values).
inline std::vector<uint32_t> PixelsOf(gdi::HDC dc, int w, int h) {
    std::vector<uint32_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(gdi::GetPixel(dc, x, y));
    return p;
}

inline bool WriteFile(const QString &path, const Bytes &b) {
    QFile f(path);
    return !b.empty() && f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size())) == qint64(b.size());
}

// One picture under another format's name, and the same bytes under their own name.
struct Case {
    Format format;
    QString path;  // "<dir>/png-as.jpg"
    QString right; // "<dir>/png.png"
    std::string label;
};

// The JPEG with `fills` fill bytes before its first marker (libjpeg reads on past any number).
inline Bytes FilledJPEGBytes(size_t fills = 1) {
    Bytes b = JPEGBytes();
    if (b.size() > 2)
        b.insert(b.begin() + 2, fills, 0xFF);
    return b;
}
// Fill bytes that run past the first bytes a signature test looks at, and past a piece of the read
// that looks on.
inline constexpr size_t kLongFillRun = 5000;

// The number of cases WriteCases writes.
inline constexpr size_t kCaseCount = 34;

// Writes each picture under its own name and under each of the other formats' names into `dir`
// (without a trailing "/"): 30 cases, in the order of the formats and then of the names; then the
// JPEG with a fill byte before its first marker named .gif and .png, and the same with
// kLongFillRun fill bytes (their pixels are the JPEG's). An empty list when a writer failed.
inline std::vector<Case> WriteCases(const QString &dir) {
    std::vector<Case> cases;
    for (Format f : kFormats) {
        const QString own = QString::fromLatin1(Ext(f));
        const Bytes bytes = PictureBytes(f, dir + QStringLiteral("/scratch.tif"));
        const QString right = dir + QLatin1Char('/') + own + QLatin1Char('.') + own;
        if (!WriteFile(right, bytes))
            return {};
        for (Format g : kFormats) {
            if (g == f)
                continue;
            const QString name = own + QStringLiteral("-as.") + QString::fromLatin1(Ext(g));
            if (!WriteFile(dir + QLatin1Char('/') + name, bytes))
                return {};
            cases.push_back({f, dir + QLatin1Char('/') + name, right, name.toStdString()});
        }
    }
    for (const auto &[stem, fills] :
         {std::pair{"jpg-filled-as.", size_t(1)}, std::pair{"jpg-long-filled-as.", kLongFillRun}})
        for (Format g : {Format::GIF, Format::PNG}) {
            const QString name = QLatin1String(stem) + QString::fromLatin1(Ext(g));
            if (!WriteFile(dir + QLatin1Char('/') + name, FilledJPEGBytes(fills)))
                return {};
            cases.push_back({Format::JPEG, dir + QLatin1Char('/') + name, dir + QStringLiteral("/jpg.jpg"),
                             name.toStdString()});
        }
    return cases;
}

// A file a road refuses, under a picture's name.
struct Refused {
    QString path;
    std::string label;
};

// Writes into `dir`: bytes that are no picture named .png and .jpg, and pictures cut short under
// another format's name (a PNG cut inside its pixels named .jpg, a GIF cut inside its image's
// descriptor named .bmp, a JPEG cut inside its scan named .png).
inline std::vector<Refused> WriteRefused(const QString &dir) {
    Bytes garbage(600);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t((i * 7919 + 13) >> 3);
    const Bytes png = PNGBytes(), gif = GIFBytes(), jpeg = JPEGBytes();
    const struct {
        const char *name;
        Bytes bytes;
    } files[] = {
        {"garbage.png", garbage},
        {"garbage.jpg", garbage},
        {"png-cut.jpg", Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2))},
        {"gif-cut.bmp", Bytes(gif.begin(), gif.begin() + 30)}, // inside its image's descriptor
        {"jpeg-cut.png", Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2))},
    };
    std::vector<Refused> out;
    for (const auto &f : files) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(f.name);
        if (!WriteFile(path, f.bytes))
            return {};
        out.push_back({path, f.name});
    }
    return out;
}

} // namespace misnamed
