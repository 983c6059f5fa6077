#include "core/basGDIProc_testkit.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/gdiplus/Image.h"
#include "platform/sys/FileIO.h"

#include <QDir>

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

using gdiptest::At;
using gdiptest::Rgba;
using gdiptest::Started;

namespace {

// Two pages, 40 x 40 red and 36 x 33 blue (with `secondLarger`, 36 x 33 then 40 x 40).
void WriteTwoPageTiff(const QString &file, bool secondLarger = false) {
    TIFF *t = TIFFOpen(file.toLocal8Bit().constData(), "w");
    const int sizes[2][2] = {{40, 40}, {36, 33}};
    for (int page = 0; page < 2; ++page) {
        const int w = sizes[page ^ int(secondLarger)][0], h = sizes[page ^ int(secondLarger)][1];
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        std::vector<uint8_t> row(size_t(w) * 3);
        for (int x = 0; x < w; ++x)
            row[3 * x] = page ? 0 : 255, row[3 * x + 2] = page ? 255 : 0;
        for (int y = 0; y < h; ++y)
            TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
}

// Four full-screen frames of 40 x 40 in red, green, blue and white.
void WriteFourFrameGif(const QString &file) {
    int err = 0;
    GifFileType *g = EGifOpenFileName(file.toLocal8Bit().constData(), false, &err);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject *map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, 40, 40, 2, 0, map);
    for (int f = 0; f < 4; ++f) {
        GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, 10, NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(g, 0, 0, 40, 40, false, nullptr);
        std::vector<GifPixelType> line(40, GifPixelType(f));
        for (int y = 0; y < 40; ++y)
            EGifPutLine(g, line.data(), 40);
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
}

// A PNG written by Qt from straight ARGB pixels f(x, y).
void WritePng(const QString &file, int w, int h, const std::function<QRgb(int, int)> &f) {
    QImage q(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            q.setPixel(x, y, f(x, y));
    ASSERT_TRUE(q.save(file, "PNG"));
}

} // namespace

TEST_F(Started, PagesOfTiffAndFramesOfGif) {
    WriteTwoPageTiff(path("two.tif"));
    clsDIB d;
    bool alpha = true;
    ASSERT_TRUE(GdipLoadFileToDIB(path("two.tif"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1,
                                  -1, true, 1));
    EXPECT_EQ(d.DIBWidth(), 36);
    EXPECT_EQ(d.DIBHeight(), 33);
    EXPECT_TRUE(gdiptest::Same(At(d, 5, 5), Rgba(0, 0, 255, 255)));
    EXPECT_FALSE(alpha);
    ASSERT_TRUE(GdipLoadFileToDIB(path("two.tif"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1,
                                  -1, true, 5));
    EXPECT_EQ(d.DIBWidth(), 40); // beyond the count: the first page
    EXPECT_EQ(d.DIBbpp(), 32);

    WriteFourFrameGif(path("four.gif"));
    ASSERT_TRUE(GdipLoadFileToDIB(path("four.gif"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0,
                                  -1, -1, true, 3));
    EXPECT_TRUE(gdiptest::Same(At(d, 7, 7), Rgba(255, 255, 255, 255))); // the fourth frame
    ASSERT_TRUE(GdipLoadFileToDIB(path("four.gif"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0,
                                  -1, -1, true, 1));
    EXPECT_TRUE(gdiptest::Same(At(d, 7, 7), Rgba(0, 255, 0, 255)));

    WritePng(path("one.png"), 40, 40, [](int, int) { return qRgba(10, 20, 30, 255); });
    ASSERT_TRUE(GdipLoadFileToDIB(path("one.png"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1,
                                  -1, true, 3));
    EXPECT_TRUE(gdiptest::Same(At(d, 1, 1), Rgba(10, 20, 30, 255)));

    // The page loaders, from the file and from its bytes.
    ASSERT_TRUE(GdipLoadFileFrameToDIB(path("two.tif"), d, 0xFFFFFF, kPictureLimit, 1));
    EXPECT_EQ(d.DIBWidth(), 36);
    const auto bytes = *sys::ReadFileBytes(path("two.tif"));
    ASSERT_TRUE(GdipLoadBytesFrameToDIB(bytes, d, 0xFFFFFF, kPictureLimit, 1));
    EXPECT_EQ(d.DIBHeight(), 33);
    ASSERT_TRUE(
        GdipLoadBytesToDIB(bytes, d, alpha, kPictureLimit, 0xFFFFFF, 0, 100, true, 0, 0, -1, -1, true, 1));
    EXPECT_EQ(d.DIBWidth(), 36);
    EXPECT_FALSE(GdipLoadBytesToDIB(std::vector<uint8_t>(100, 7), d, alpha, kPictureLimit));
    EXPECT_FALSE(GdipLoadFileToDIB(path("missing.png"), d, alpha, kPictureLimit));
}

TEST_F(Started, AlphaInUseByKindOfFile) {
    clsDIB d;
    bool alpha = true;
    QImage jpg(40, 40, QImage::Format_RGB32);
    jpg.fill(QColor(90, 100, 110));
    ASSERT_TRUE(jpg.save(path("p.jpg"), "JPEG"));
    ASSERT_TRUE(GdipLoadFileToDIB(path("p.jpg"), d, alpha, kPictureLimit));
    EXPECT_FALSE(alpha); // JPEG never, although every alpha byte is 255
    EXPECT_EQ(At(d, 3, 3).a, 255);
    WritePng(path("opaque.png"), 40, 40, [](int x, int y) { return qRgba(x, y, 9, 255); });
    ASSERT_TRUE(GdipLoadFileToDIB(path("opaque.png"), d, alpha, kPictureLimit));
    EXPECT_FALSE(alpha);
    WritePng(path("holes.png"), 40, 40, [](int x, int y) { return qRgba(x, y, 9, (x + y) % 2 ? 255 : 0); });
    ASSERT_TRUE(GdipLoadFileToDIB(path("holes.png"), d, alpha, kPictureLimit, 0x00FF00));
    EXPECT_TRUE(alpha);
    EXPECT_TRUE(gdiptest::Same(At(d, 0, 0), Rgba(0, 255, 0, 0))); // the background under a hole
}

TEST_F(Started, ThresholdPass) {
    WritePng(path("t.png"), 40, 40, [](int x, int) {
        return x == 0 ? qRgba(0, 0, 0, 20) : x == 1 ? qRgba(0, 0, 0, 26) : qRgba(0, 0, 0, 255);
    });
    clsDIB d;
    bool alpha = false;
    ASSERT_TRUE(GdipLoadFileToDIB(path("t.png"), d, alpha, kPictureLimit, 0xFFFFFF, 25));
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(gdiptest::Same(At(d, 0, 5), Rgba(255, 255, 255, 20)));
    const BGRA p = At(d, 1, 5); // black at 26 over white: 255 x 229 / 255
    EXPECT_EQ(p.a, 26);
    EXPECT_NEAR(p.r, 229, 1);
    // No pass with threshold 0.
    ASSERT_TRUE(GdipLoadFileToDIB(path("t.png"), d, alpha, kPictureLimit, 0xFFFFFF, 0));
    EXPECT_NEAR(At(d, 0, 5).r, 235, 1);
}

TEST_F(Started, DestinationRectangleRule) {
    WritePng(path("big.png"), 64, 48, [](int, int) { return qRgba(1, 2, 3, 255); });
    clsDIB d;
    bool alpha = false;
    ASSERT_TRUE(
        GdipLoadFileToDIB(path("big.png"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, 32, 40));
    EXPECT_EQ(d.DIBWidth(), 32); // kept: at least 32 x 32 and inside
    ASSERT_TRUE(
        GdipLoadFileToDIB(path("big.png"), d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, 31, 40));
    EXPECT_EQ(d.DIBWidth(), 64); // too small: the image's own size
    // Create flag False but the size differs: made anew anyway.
    clsDIB small;
    small.CreateBlankDIB(5, 5, 32, 0);
    ASSERT_TRUE(GdipLoadFileToDIB(path("big.png"), small, alpha, kPictureLimit, 0xFFFFFF, 25, 100, false));
    EXPECT_EQ(small.DIBWidth(), 64);
}

TEST(DIBAlphaInUse, OnlyAllZeroOrAll255IsUnused) {
    // Widths around the blocks the test reads at once; the deciding pixel at each end and inside.
    for (int w : {1, 63, 64, 65, 200}) {
        const int h = 3;
        const auto make = [&](clsDIB &d, uint8_t a) {
            d.CreateBlankDIB(w, h, 32, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    gdiptest::Set(d, x, y, Rgba(1, 2, 3, a));
        };
        clsDIB d;
        make(d, 0);
        EXPECT_FALSE(DIBAlphaInUse(d)) << w;
        make(d, 255);
        EXPECT_FALSE(DIBAlphaInUse(d)) << w;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{w / 2, 1}}) {
            for (uint8_t base : {uint8_t(0), uint8_t(255)})
                for (uint8_t odd : {uint8_t(1), uint8_t(128), uint8_t(254), uint8_t(255 - base)}) {
                    make(d, base);
                    gdiptest::Set(d, x, y, Rgba(1, 2, 3, odd));
                    EXPECT_TRUE(DIBAlphaInUse(d)) << w << " " << x << "," << y << " " << int(odd);
                }
        }
    }
}

TEST(UnpremultiplyDIB, ThePixelRule) {
    clsDIB d;
    gdiptest::Make(d, 4, 1, [](int x, int) {
        switch (x) {
        case 0:
            return Rgba(0, 0, 100, 128);
        case 1:
            return Rgba(0, 0, 200, 128);
        case 2:
            return Rgba(0, 0, 0, 0);
        default:
            return Rgba(5, 6, 7, 0);
        }
    });
    UnpremultiplyDIB(d, 0x0A0B0C); // red 0C, green 0B, blue 0A... as 0x00BBGGRR: r 0x0C
    EXPECT_EQ(At(d, 0, 0).b, 199);
    EXPECT_EQ(At(d, 1, 0).b, 255);
    EXPECT_TRUE(gdiptest::Same(At(d, 2, 0), Rgba(0x0C, 0x0B, 0x0A, 0)));
    EXPECT_TRUE(gdiptest::Same(At(d, 3, 0), Rgba(5, 6, 7, 0)));
    clsDIB grey;
    grey.CreateBlankDIB(3, 3, 24, 0);
    EXPECT_FALSE(DIBAlphaInUse(grey));
}

TEST(FitSizeInBox, Table) {
    struct Case {
        int w, h, bw, bh;
        bool force;
        int ow, oh;
    } cases[] = {{400, 200, 100, 100, false, 100, 50},
                 {50, 40, 100, 100, false, 50, 40},
                 {50, 40, 100, 100, true, 100, 80},
                 {200, 400, 100, 100, false, 50, 100},
                 {3, 1, 100, 100, true, 100, 33}};
    for (const Case &c : cases) {
        int ow = -1, oh = -1;
        FitSizeInBox(c.w, c.h, c.bw, c.bh, ow, oh, c.force);
        EXPECT_EQ(ow, c.ow) << c.w << "x" << c.h;
        EXPECT_EQ(oh, c.oh) << c.w << "x" << c.h;
    }
    int ow = 7, oh = 8;
    FitSizeInBox(0, 10, 100, 100, ow, oh, true);
    EXPECT_EQ(ow, 7);
    EXPECT_EQ(oh, 8);
}

TEST_F(Started, Thumbnails) {
    WritePng(path("wide.png"), 400, 200, [](int x, int) { return qRgba(x / 2, 100, 50, 255); });
    for (bool direct : {true, false}) {
        clsDIB d;
        int32_t bw = 100, bh = 100, bg = 0xFFFFFF;
        ASSERT_TRUE(GdipLoadThumbnail(path("wide.png"), d, bw, bh, bg, direct, kPictureLimit));
        EXPECT_EQ(d.DIBWidth(), 100);
        EXPECT_EQ(d.DIBHeight(), 50);
        EXPECT_NEAR(At(d, 50, 25).r, 100, 3);
    }
    clsDIB d;
    int32_t bw = 10, bh = 10, bg = -5;
    ASSERT_TRUE(GdipLoadThumbnail(path("wide.png"), d, bw, bh, bg, false, kPictureLimit));
    EXPECT_EQ(bw, 16);
    EXPECT_EQ(bh, 16);
    EXPECT_EQ(bg, 0xFFFFFF);
    EXPECT_EQ(d.DIBWidth(), 16);
    EXPECT_FALSE(GdipLoadThumbnail(path("missing.png"), d, bw, bh, bg, true, kPictureLimit));
}

TEST_F(Started, FrameLoaderGivesStraightColours) {
    WritePng(path("half.png"), 8, 8,
             [](int x, int) { return x < 4 ? qRgba(200, 100, 50, 128) : qRgba(0, 0, 0, 0); });
    clsDIB d;
    ASSERT_TRUE(GdipLoadFileFrameToDIB(path("half.png"), d, 0x00FFFF, kPictureLimit));
    const BGRA p = At(d, 1, 1);
    EXPECT_EQ(p.a, 128);
    EXPECT_NEAR(p.r, 200, 1);
    EXPECT_NEAR(p.g, 100, 1);
    EXPECT_TRUE(gdiptest::Same(At(d, 6, 6), Rgba(255, 255, 0, 0))); // transparent black takes the colour
    EXPECT_FALSE(GdipLoadFileFrameToDIB(path("nothing.png"), d, 0, kPictureLimit));
}

namespace {

// A JPEG written by libjpeg: colour, grey, or CMYK (then with the Adobe marker libjpeg writes).
void WriteJpeg(const QString &file, int w, int h, J_COLOR_SPACE space, int components) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE *f = std::fopen(file.toLocal8Bit().constData(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w), c.image_height = JDIMENSION(h);
    c.input_components = components, c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(w) * size_t(components));
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 7 + c.next_scanline * 3 + (i % 5) * 40);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// What the loader made before decoding went straight into the bitmap: the decoded image drawn
// at its own size onto a new bitmap of the background colour.
bool DrawnLoad(const QString &file, clsDIB &d, int32_t bgd) {
    auto img = gdiplus::Image::FromFile(file, kPictureLimit);
    if (!img || !d.CreateBlankDIB(int32_t(img->GetWidth()), int32_t(img->GetHeight()), 32, bgd))
        return false;
    auto g = gdiplus::Graphics::FromHDC(d.DIBhDC());
    g->SetInterpolationMode(gdiplus::InterpolationMode::HighQualityBicubic);
    g->SetPixelOffsetMode(gdiplus::PixelOffsetMode::HighQuality);
    const int32_t w = int32_t(img->GetWidth()), h = int32_t(img->GetHeight());
    return g->DrawImage(*img, 0, 0, w, h, 0, 0, w, h, gdiplus::Unit::Pixel) == gdiplus::Status::Ok;
}

} // namespace

TEST_F(Started, StraightDecodingGivesTheDrawnPixels) {
    // Every PNG of the conformance suite (each depth, palette, grey, alpha, transparent colour,
    // interlacing; the broken ones refused both ways) and JPEGs of colour, grey and CMYK, through
    // the file and the bytes loaders, over a background that shows through.
    QStringList files;
    const QDir suite(QStringLiteral(QUILLORA_SOURCE_DIR "/../shared/testdata/pngsuite/png"));
    for (const QString &n : suite.entryList({QStringLiteral("*.png")}, QDir::Files))
        files << suite.filePath(n);
    ASSERT_GT(files.size(), 100);
    WriteJpeg(path("rgb.jpg"), 37, 21, JCS_RGB, 3);
    WriteJpeg(path("grey.jpg"), 16, 9, JCS_GRAYSCALE, 1);
    WriteJpeg(path("cmyk.jpg"), 19, 11, JCS_CMYK, 4);
    files << path("rgb.jpg") << path("grey.jpg") << path("cmyk.jpg");
    const int32_t bgd = 0x336699;
    for (const QString &file : files) {
        clsDIB want, got, fromBytes;
        const bool ok = DrawnLoad(file, want, bgd);
        bool alpha = false;
        ASSERT_EQ(GdipLoadFileToDIB(file, got, alpha, kPictureLimit, bgd, 0), ok) << file.toStdString();
        const auto bytes = sys::ReadFileBytes(file);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(GdipLoadBytesToDIB(*bytes, fromBytes, alpha, kPictureLimit, bgd), ok) << file.toStdString();
        if (!ok)
            continue;
        for (clsDIB *d : {&got, &fromBytes}) {
            ASSERT_EQ(d->DIBWidth(), want.DIBWidth());
            ASSERT_EQ(d->DIBHeight(), want.DIBHeight());
            bool same = true;
            for (int y = 0; y < want.DIBHeight() && same; ++y)
                for (int x = 0; x < want.DIBWidth() && same; ++x)
                    same = gdiptest::Same(At(*d, x, y), At(want, x, y));
            EXPECT_TRUE(same) << file.toStdString();
        }
    }
    // A file that breaks off halfway leaves the bitmap as it was.
    auto whole = sys::ReadFileBytes(files.front());
    ASSERT_TRUE(whole);
    whole->resize(whole->size() / 2);
    clsDIB kept;
    kept.CreateBlankDIB(3, 2, 32, 0x010203);
    bool alpha = false;
    EXPECT_FALSE(GdipLoadBytesToDIB(*whole, kept, alpha, kPictureLimit));
    EXPECT_EQ(kept.DIBWidth(), 3);
    EXPECT_TRUE(gdiptest::Same(At(kept, 1, 1), At(kept, 0, 0)));
}

// A watcher of the straight decode is told of opaque pictures only, with the memory the loaded
// bitmap ends up in, and then of rows in order up to the height (interlaced pictures once, at the
// end); pictures with alpha or a transparent colour, and every other way of loading, go unwatched.
TEST_F(Started, ADecodeWatcherSeesTheRowsOfOpaquePicturesOnly) {
    QStringList files;
    const QDir suite(QStringLiteral(QUILLORA_SOURCE_DIR "/../shared/testdata/pngsuite/png"));
    for (const QString &n : suite.entryList({QStringLiteral("*.png")}, QDir::Files))
        files << suite.filePath(n);
    WriteJpeg(path("watched.jpg"), 37, 21, JCS_RGB, 3);
    WriteJpeg(path("watched-cmyk.jpg"), 19, 11, JCS_CMYK, 4);
    files << path("watched.jpg") << path("watched-cmyk.jpg");
    int watched = 0, unwatched = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        int begins = 0, width = 0, height = 0;
        const uint8_t *top = nullptr;
        std::ptrdiff_t step = 0;
        std::vector<int32_t> rows;
        DecodeWatcher watch;
        watch.begin = [&](const uint8_t *t, std::ptrdiff_t s, int32_t w, int32_t h) {
            ++begins, top = t, step = s, width = w, height = h;
        };
        watch.rows = [&](int32_t n) { rows.push_back(n); };
        clsDIB got;
        bool alpha = false;
        if (!GdipLoadFileToDIB(file, got, alpha, kPictureLimit, 0x336699, 0, 100, true, 0, 0, -1, -1, true, 0,
                               &watch)) {
            continue;
        }
        if (begins == 0) {
            ++unwatched;
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ++watched;
        ASSERT_EQ(begins, 1);
        EXPECT_FALSE(alpha);
        ASSERT_EQ(width, got.DIBWidth());
        ASSERT_EQ(height, got.DIBHeight());
        const auto rowOf = [&](int y) {
            return got.DIBBitsPtr() + int64_t(got.BottomUp() ? y : height - 1 - y) * got.BytesPerScanline();
        };
        EXPECT_EQ(top, rowOf(0));
        if (height > 1) {
            EXPECT_EQ(step, rowOf(1) - rowOf(0));
        }
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), height);
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()) &&
                    std::adjacent_find(rows.begin(), rows.end()) == rows.end());
    }
    EXPECT_GT(watched, 20);
    EXPECT_GT(unwatched, 20); // the suite's pictures with alpha and transparent colours
}

// Every load of the module is held to its caller's limit on the size the file states, in every
// format the layer decodes, under any name: a picture of 16 x 16 loads within sides of 16 and 256
// pixels, and one pixel less in either gives a refusal that says it was the limit, with nothing of
// the picture made.
TEST_F(Started, EveryLoadIsHeldToItsCallersLimit) {
    const gdiplus::PixelLimit fits{16, 256}, narrow{15, 1000}, small{100, 255};
    for (misnamed::Format f : misnamed::kFormats) {
        const misnamed::Bytes bytes = misnamed::PictureBytes(f, path("scratch.tif"));
        const QString file = path(QStringLiteral("p.") + QLatin1String(misnamed::Ext(f)));
        const QString misnamedFile = path(QStringLiteral("q.") + (f == misnamed::Format::PNG ? "gif" : "png"));
        ASSERT_TRUE(misnamed::WriteFile(file, bytes) && misnamed::WriteFile(misnamedFile, bytes));
        SCOPED_TRACE(misnamed::Ext(f));
        for (const QString &name : {file, misnamedFile}) {
            for (const gdiplus::PixelLimit limit : {fits, narrow, small}) {
                const bool within = limit.maxSide == fits.maxSide && limit.maxPixels == fits.maxPixels;
                bool over = within, alpha = false;
                clsDIB d;
                EXPECT_EQ(GdipLoadFileToDIB(name, d, alpha, limit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1,
                                            true, 0, nullptr, &over),
                          within);
                EXPECT_EQ(over, !within);
                over = within;
                EXPECT_EQ(GdipLoadBytesToDIB(bytes, d, alpha, limit, 0xFFFFFF, 0, 100, true, 0, 0, -1, -1,
                                             true, 0, &over),
                          within);
                EXPECT_EQ(over, !within);
                over = within;
                EXPECT_EQ(GdipLoadFileFrameToDIB(name, d, 0xFFFFFF, limit, 0, &over), within);
                EXPECT_EQ(over, !within);
                over = within;
                int32_t bw = 64, bh = 64, bg = 0xFFFFFF;
                EXPECT_EQ(
                    GdipLoadThumbnail(name, d, bw, bh, bg, f != misnamed::Format::TIFF, limit, false, &over),
                    within);
                EXPECT_EQ(over, !within);
                GdipPagedFile paged;
                EXPECT_EQ(paged.Open(name, limit), within);
                EXPECT_EQ(paged.OverLimit(), !within);
            }
        }
    }
}

// A later page beyond the limit is refused when it is selected, and the page before stays.
TEST_F(Started, ALaterPageBeyondTheLimitIsRefusedWhenSelected) {
    WriteTwoPageTiff(path("two.tif"), true); // 36 x 33, then 40 x 40
    GdipPagedFile paged;
    EXPECT_FALSE(paged.Open(path("two.tif"), {35, 40 * 40}));
    EXPECT_TRUE(paged.OverLimit());
    ASSERT_TRUE(paged.Open(path("two.tif"), {40, 40 * 40 - 1}));
    EXPECT_FALSE(paged.OverLimit());
    EXPECT_FALSE(paged.SelectPage(1));
    EXPECT_TRUE(paged.OverLimit());
    EXPECT_EQ(paged.PageWidth(), 36);
    ASSERT_TRUE(paged.Open(path("two.tif"), {40, 40 * 40}));
    EXPECT_TRUE(paged.SelectPage(1));
    EXPECT_EQ(paged.PageWidth(), 40);
    bool over = false, alpha = false;
    clsDIB d;
    EXPECT_FALSE(GdipLoadFileToDIB(path("two.tif"), d, alpha, {40, 40 * 40 - 1}, 0xFFFFFF, 25, 100, true, 0,
                                   0, -1, -1, true, 1, nullptr, &over));
    EXPECT_TRUE(over);
    EXPECT_FALSE(GdipLoadFileFrameToDIB(path("two.tif"), d, 0xFFFFFF, {39, 40 * 40}, 1, &over));
    EXPECT_TRUE(over);
    EXPECT_TRUE(GdipLoadFileFrameToDIB(path("two.tif"), d, 0xFFFFFF, {40, 40 * 40}, 1, &over));
    EXPECT_FALSE(over);
    EXPECT_EQ(d.DIBWidth(), 40);
}

// The hostile TIFFs (a first page beyond the program's limit in a few kilobytes: codings with no
// bound, blocks sharing their bytes, high ratios, tiles and strips, a BigTIFF) under any name are
// refused by every load of the module before any decoder allocates, within 150 MB; each but the
// BigTIFF, which no reader of the layer takes, says it was the limit.
TEST_F(Started, HostileTiffsAreRefusedOnTheSizeTheyStateByEveryLoad) {
    gditest::ExpectFoundFilesWithinResident(tifftest::HostileTiffs(true), size_t(150) << 20, [](const QString &f) {
        const bool big = f.contains(QLatin1String("bigtiff"));
        auto bytes = sys::ReadFileBytes(f);
        bool ok = bytes.has_value();
        bool over = big, alpha = false;
        const auto refused = [&](const char *what, bool loaded) {
            if (loaded || over == big)
                std::fprintf(stderr, "%s: loaded %d, over the limit %d\n", what, loaded, over);
            ok = ok && !loaded && over != big;
            over = big; // the wrong answer, which each load must mend
        };
        clsDIB d;
        refused("file", GdipLoadFileToDIB(f, d, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1,
                                          true, 0, nullptr, &over));
        refused("bytes", bytes && GdipLoadBytesToDIB(*bytes, d, alpha, kPictureLimit, 0xFFFFFF, 0, 100, true,
                                                     0, 0, -1, -1, true, 0, &over));
        refused("frame", GdipLoadFileFrameToDIB(f, d, 0xFFFFFF, kPictureLimit, 0, &over));
        for (bool direct : {true, false}) {
            int32_t bw = 100, bh = 100, bg = 0xFFFFFF;
            refused("thumbnail", GdipLoadThumbnail(f, d, bw, bh, bg, direct, kPictureLimit, false, &over));
        }
        GdipPagedFile paged;
        const bool opened = paged.Open(f, kPictureLimit);
        over = paged.OverLimit();
        refused("pages", opened);
        return ok;
    });
}
