/*
 * Fills small bitmaps from a pixel function and decodes image files with libjpeg, libpng, libtiff
 * and giflib, so that the two can be compared pixel by pixel. Make writes through Put, and Get
 * reads by the same row rule; the readers push their pixels into Decoded top row first in the same
 * 0x00BBGGRR form, so Get(d, x, y) and out.at(x, y) compare directly. The readers append to px
 * without clearing it, so each file needs a fresh Decoded.
 */
#pragma once
// Helpers of the document folder's tests: 32-bit images of a chosen number of colours, pixels, and
// the outside libraries reading what the save writers wrote.
#include "app/QtTestEnvironment.h"
#include "core/DIBViews.h"
#include "core/clsDIB.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace doctest {

// 0x00BBGGRR of a pixel of a 32-bit image (y = 0 the top row).
inline int32_t Get(const clsDIB &d, int x, int y) {
    // With BottomUp() false the rows count from the other end: in an image 10 high, y = 0 lies in
    // row 9 of the memory. Put needs the same mapping, or images would read back upside down.
    const int row =
        d.BottomUp() ? y : d.DIBHeight() - 1 - y; // BottomUp(): rows top-down, as the flag was named
    const uint8_t *p = d.DIBBitsPtr() + int64_t(row) * d.BytesPerScanline() + x * 4;
    // The bytes lie blue, green, red: hex 10 20 30 comes back as 0x00102030, red lowest. The
    // fourth byte is ignored.
    return p[2] | (p[1] << 8) | (p[0] << 16);
}
inline void Put(clsDIB &d, int x, int y, int32_t c) {
    const int row =
        d.BottomUp() ? y : d.DIBHeight() - 1 - y; // BottomUp(): rows top-down, as the flag was named
    uint8_t *p = d.DIBBitsPtr() + int64_t(row) * d.BytesPerScanline() + x * 4;
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
    p[3] = 0;
}
inline void Make(clsDIB &d, int w, int h, const std::function<int32_t(int, int)> &f) {
    d.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(d, x, y, f(x, y));
}
// The n-th of a set of clearly different colours.
inline int32_t Colour(int n) {
    // n = 0 gives 0x072800, n = 1 gives 0x078325. As 37 is odd, the low byte runs through all 256
    // values before it repeats, and the high byte changes every 256 steps, so the colours stay
    // distinct for n from 0 to 32767.
    return ((n * 37) & 0xFF) | (((n * 91 + 40) & 0xFF) << 8) | ((((n >> 8) * 50 + 7) & 0xFF) << 16);
}
// A w x h image using exactly n colours (n <= w * h), in bands.
inline void MakeColours(clsDIB &d, int w, int h, int n) {
    // n must be at least 1, as it divides. A 4 x 2 image with n = 3 gets the colour numbers 0 1 2
    // 0, then 1 2 0 1.
    Make(d, w, h, [&](int x, int y) { return Colour((y * w + x) % n); });
}
inline std::set<int32_t> ColoursOf(const clsDIB &d) {
    std::set<int32_t> s;
    for (int y = 0; y < d.DIBHeight(); ++y)
        for (int x = 0; x < d.DIBWidth(); ++x)
            s.insert(Get(d, x, y));
    return s;
}

inline QByteArray ReadFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- outside readers, each to RGB rows top-down (0x00BBGGRR values) ----------------------------
struct Decoded {
    int w = 0, h = 0, depth = 0; // depth: bits a pixel as the file stores it
    int colorType = -1, interlace = 0;
    bool trns = false;
    std::vector<int32_t> px;
    int32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

inline bool ReadJPEG(const QString &path, Decoded &out) {
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!f)
        return false;
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    // Has to stand between reading the header and starting: grey files then also come out as three
    // bytes a pixel, which the row buffer's size relies on.
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    out.w = int(c.output_width);
    out.h = int(c.output_height);
    out.depth = 24;
    std::vector<uint8_t> row(size_t(out.w) * 3);
    while (c.output_scanline < c.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&c, &r, 1);
        for (int x = 0; x < out.w; ++x)
            out.px.push_back(row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16));
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    return true;
}

inline bool ReadPNG(const QString &path, Decoded &out) {
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.w = int(png_get_image_width(png, info));
    out.h = int(png_get_image_height(png, info));
    out.colorType = png_get_color_type(png, info);
    // Taken before the settings below change the layout: a 4-bit palette file gives 4 x 1 = 4, an
    // 8-bit RGBA file 8 x 4 = 32.
    out.depth = png_get_bit_depth(png, info) * png_get_channels(png, info);
    out.interlace = png_get_interlace_type(png, info);
    out.trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // These settings bring palette, grey, 16-bit and alpha files to three 8-bit channels, on which
    // the w * 3 rows below rest; alpha is dropped, not blended. png_read_update_info has to follow
    // them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    std::vector<uint8_t> img(size_t(out.w) * out.h * 3);
    std::vector<png_bytep> rows(size_t(out.h));
    for (int y = 0; y < out.h; ++y)
        rows[size_t(y)] = img.data() + size_t(y) * out.w * 3;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    for (size_t i = 0; i < img.size(); i += 3)
        out.px.push_back(img[i] | (img[i + 1] << 8) | (img[i + 2] << 16));
    return true;
}

inline bool ReadTIFF(const QString &path, Decoded &out) {
    TIFFSetWarningHandler(nullptr);
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    uint16_t bps = 0, spp = 1;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    out.w = int(w);
    out.h = int(h);
    out.depth = bps * spp;
    std::vector<uint32_t> raster(size_t(w) * h);
    // Top-left order is asked for because the library's plain call puts the bottom row first. The
    // last 0 lets it go on after a read error. The pixels are pushed even on failure, so callers
    // check the result first.
    const bool ok = TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(t);
    for (uint32_t p : raster)
        out.px.push_back(int32_t(TIFFGetR(p) | (TIFFGetG(p) << 8) | (TIFFGetB(p) << 16)));
    return ok;
}

struct GifDecoded : Decoded {
    int paletteSize = 0, transparentIndex = -1;
    std::set<int32_t> palette;
    bool interlaced = false;
};
inline bool ReadGIF(const QString &path, GifDecoded &out) {
    int err = 0;
    GifFileType *g = DGifOpenFileName(path.toLocal8Bit().constData(), &err);
    if (!g)
        return false;
    if (DGifSlurp(g) != GIF_OK || g->ImageCount < 1) {
        DGifCloseFile(g, &err);
        return false;
    }
    const SavedImage &im = g->SavedImages[0];
    const ColorMapObject *map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
    out.w = im.ImageDesc.Width;
    out.h = im.ImageDesc.Height;
    out.interlaced = im.ImageDesc.Interlace;
    out.paletteSize = map ? map->ColorCount : 0;
    for (int i = 0; i < im.ExtensionBlockCount; ++i) {
        GraphicsControlBlock gcb;
        if (im.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(im.ExtensionBlocks[i].ByteCount, im.ExtensionBlocks[i].Bytes, &gcb) == GIF_OK)
            out.transparentIndex = gcb.TransparentColor;
    }
    // A set, so equal entries merge: palette.size() can be smaller than paletteSize.
    for (int i = 0; map && i < map->ColorCount; ++i)
        out.palette.insert(map->Colors[i].Red | (map->Colors[i].Green << 8) | (map->Colors[i].Blue << 16));
    for (int i = 0; i < out.w * out.h; ++i) {
        const GifColorType c = map->Colors[im.RasterBits[i]];
        out.px.push_back(c.Red | (c.Green << 8) | (c.Blue << 16));
    }
    DGifCloseFile(g, &err);
    return true;
}

inline bool HaveTool(const char *name) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}
inline QString RunTool(const QString &prog, const QStringList &args) {
    QProcess p;
    p.start(prog, args);
    // Waits at most 60 seconds. The exit code is not passed on, and a program that does not start
    // gives an empty string.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int ChannelDiff(int32_t a, int32_t b) {
    int m = 0;
    // The largest difference of the three channels: 0x102030 against 0x102833 differs by 3, 8 and
    // 0, which gives 8.
    for (int s = 0; s < 24; s += 8)
        m = std::max(m, std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)));
    return m;
}

} // namespace doctest
