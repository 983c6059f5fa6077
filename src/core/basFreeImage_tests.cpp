#include "core/basFreeImage.h"
#include "core/basGDIProc_testkit.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/jpeg_testkit.h"

#include <QFile>
#include <png.h>
#include <zlib.h>

using gdiptest::At;
using gdiptest::Rgba;

// Named, not anonymous: the tests derive from the fixture, and the unity build would warn of a base
// of internal linkage.
namespace freeimage_tests {

class FreeImage : public gdiptest::Started {
protected:
    void SetUp() override {
        Started::SetUp();
        SetFreeImageForcedAbsent(false);
        gWinVersion = 20;
        TestFreeImagePresence();
        if (!gFreeImageAvailable)
            GTEST_SKIP() << "libfreeimage.so.3 is not installed";
    }
    void TearDown() override {
        SetFreeImageForcedAbsent(false);
        Started::TearDown();
    }
    bool Load(const QString &file, clsDIB &d, bool alpha = true, int32_t bg = 0xFFFFFF) {
        w_ = h_ = bpp_ = -1;
        return FreeImageLoadToDIB(file, d, alpha, w_, h_, bpp_, kPictureLimit, bg);
    }
    int32_t w_ = -1, h_ = -1, bpp_ = -1;
};

void WriteFile(const QString &file, const QByteArray &b) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// A binary PPM (P6) or PGM (P5) of 16-bit samples, all of the given values.
void WriteNetpbm16(const QString &file, bool colour, int w, int h, std::vector<uint16_t> sample) {
    QByteArray b = QByteArray(colour ? "P6\n" : "P5\n") + QByteArray::number(w) + " " +
                   QByteArray::number(h) + "\n65535\n";
    for (int i = 0; i < w * h; ++i)
        for (uint16_t s : sample)
            b.append(char(s >> 8)).append(char(s & 0xFF));
    WriteFile(file, b);
}

// A PNG of 8 or 16 bits per sample, RGBA, every pixel the same.
void WriteRgbaPng(const QString &file, int depth, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    FILE *fp = fopen(file.toLocal8Bit().constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, fp);
    png_set_IHDR(png, info, 4, 3, depth, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row;
    for (int x = 0; x < 4; ++x)
        for (uint16_t s : {r, g, b, a}) {
            if (depth == 16)
                row.push_back(uint8_t(s >> 8));
            row.push_back(uint8_t(s));
        }
    for (int y = 0; y < 3; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(fp);
}

// An 8-bit palette PNG: entries red, green, blue (entry 2's alpha as given), pixel x = entry x % 3.
void WritePalettePng(const QString &file, uint8_t alpha2) {
    auto img = gdiplus::Image::Create(6, 2, gdiplus::PixelFormat8bppIndexed);
    auto &px = img->pixels();
    px.palette[0] = 0xFFFF0000, px.palette[1] = 0xFF00FF00, px.palette[2] = uint32_t(alpha2) << 24 | 0x0000FF;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            px.setIndex(x, y, uint32_t(x % 3));
    ASSERT_EQ(img->Save(file, gdiplus::EncoderPNG, nullptr), gdiplus::Status::Ok);
}

} // namespace freeimage_tests

using namespace freeimage_tests;

TEST(FreeImagePresence, FoundOrForcedAbsent) {
    gWinVersion = 20;
    SetFreeImageForcedAbsent(true);
    TestFreeImagePresence();
    EXPECT_FALSE(gFreeImageAvailable);
    EXPECT_TRUE(gFreeImageVersion.isEmpty());
    clsDIB d;
    int32_t w = 7, h = 7, b = 7;
    EXPECT_FALSE(FreeImageLoadToDIB("/nonexistent/x.ppm", d, true, w, h, b, kPictureLimit));
    EXPECT_FALSE(FreeImageCanRead(0));
    EXPECT_FALSE(FreeImagePreload());
    SetFreeImageForcedAbsent(false);
    TestFreeImagePresence();
    if (!gFreeImageAvailable)
        GTEST_SKIP() << "libfreeimage.so.3 is not installed";
    EXPECT_TRUE(gFreeImagePath.endsWith("libfreeimage.so.3") || gFreeImagePath.contains("libfreeimage"));
    EXPECT_TRUE(gFreeImageVersion.startsWith("3."));
    ASSERT_TRUE(FreeImagePreload());
    EXPECT_NE(gFreeImageModule, nullptr);
    FreeImageFreeModule();
    EXPECT_EQ(gFreeImageModule, nullptr);
    gWinVersion = 4; // an old system: not used
    TestFreeImagePresence();
    EXPECT_FALSE(gFreeImageAvailable);
    gWinVersion = 20;
    TestFreeImagePresence();
}

TEST_F(FreeImage, DepthsAreNormalised) {
    clsDIB d;
    WriteNetpbm16(path("c48.ppm"), true, 5, 4, {65535, 32768, 0});
    ASSERT_TRUE(Load(path("c48.ppm"), d));
    EXPECT_EQ(bpp_, 48);
    EXPECT_EQ(w_, 5);
    EXPECT_EQ(h_, 4);
    EXPECT_EQ(d.InfoHeader().biBitCount, 32);
    const BGRA p = At(d, 2, 2);
    EXPECT_EQ(p.r, 255);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
    WriteNetpbm16(path("g16.pgm"), false, 5, 4, {40000});
    ASSERT_TRUE(Load(path("g16.pgm"), d));
    EXPECT_EQ(bpp_, 16);
    EXPECT_NEAR(At(d, 1, 1).g, 155, 1); // through the 8-bit conversion
    WriteRgbaPng(path("c64.png"), 16, 65535, 0, 0, 65535);
    ASSERT_TRUE(Load(path("c64.png"), d));
    EXPECT_EQ(bpp_, 64);
    EXPECT_EQ(At(d, 0, 0).r, 255);
    EXPECT_EQ(d.DIBWidth(), 4);
}

TEST_F(FreeImage, AlphaOverTheBackground) {
    clsDIB d;
    WriteRgbaPng(path("half.png"), 8, 200, 100, 0, 128);
    ASSERT_TRUE(Load(path("half.png"), d, true));
    EXPECT_EQ(bpp_, 32);
    BGRA p = At(d, 1, 1); // 50 percent over white
    EXPECT_EQ(p.r, (50 * 200 + 50 * 255) / 100);
    EXPECT_EQ(p.g, (50 * 100 + 50 * 255) / 100);
    EXPECT_EQ(p.b, (50 * 0 + 50 * 255) / 100);
    ASSERT_TRUE(Load(path("half.png"), d, false)); // the pixels as they are, alpha included
    EXPECT_TRUE(gdiptest::Same(At(d, 1, 1), Rgba(200, 100, 0, 128)));
    ASSERT_TRUE(Load(path("half.png"), d, true, 0x000000)); // another background: composited over it
    p = At(d, 1, 1);
    EXPECT_NEAR(p.r, 100, 2);
    EXPECT_NEAR(p.b, 0, 1);
    // Alpha bytes all 0: the picture keeps its colours instead of turning white.
    WriteRgbaPng(path("clear.png"), 8, 10, 20, 30, 0);
    ASSERT_TRUE(Load(path("clear.png"), d, true));
    p = At(d, 2, 2);
    EXPECT_EQ(p.r, 10);
    EXPECT_EQ(p.g, 20);
    EXPECT_EQ(p.b, 30);
}

TEST_F(FreeImage, PaletteTransparency) {
    clsDIB d;
    WritePalettePng(path("key.png"), 0);
    ASSERT_TRUE(Load(path("key.png"), d));
    EXPECT_EQ(bpp_, 8);
    EXPECT_TRUE(gdiptest::Same(At(d, 2, 0), Rgba(0, 0, 255, At(d, 2, 0).a))); // the entry's own colour
    EXPECT_EQ(At(d, 0, 0).r, 255);
    // Transparency without a fully transparent entry: loaded (over white), not refused.
    WritePalettePng(path("soft.png"), 128);
    ASSERT_TRUE(Load(path("soft.png"), d));
    EXPECT_EQ(At(d, 1, 1).g, 255);
    // No transparency: over white, as loaded.
    WritePalettePng(path("plain.png"), 255);
    ASSERT_TRUE(Load(path("plain.png"), d));
    EXPECT_EQ(At(d, 2, 1).b, 255);
    EXPECT_EQ(At(d, 2, 1).r, 0);
}

TEST_F(FreeImage, RefusalsLeaveTheOutputs) {
    clsDIB d;
    WriteNetpbm16(path("a.pp"), true, 2, 2, {1, 2, 3});
    int32_t w = 7, h = 8, b = 9;
    EXPECT_FALSE(
        FreeImageLoadToDIB(path("a.pp"), d, true, w, h, b, kPictureLimit)); // ".pp": too short an extension
    EXPECT_FALSE(FreeImageLoadToDIB(path("x.jp"), d, true, w, h, b, kPictureLimit));
    EXPECT_FALSE(FreeImageLoadToDIB(path("missing.jp2"), d, true, w, h, b, kPictureLimit));
    WriteFile(path("broken.ppm"), "this is not a picture at all");
    EXPECT_FALSE(FreeImageLoadToDIB(path("broken.ppm"), d, true, w, h, b, kPictureLimit));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(b, 9);
}

TEST_F(FreeImage, HighDynamicRangeIsToneMapped) {
    if (!gdiptest::HaveConvert())
        GTEST_SKIP() << "ImageMagick is not installed";
    if (gdiptest::Run("convert", {"-size", "8x6", "gradient:red-blue", path("g.hdr")}) != 0 ||
        !QFile::exists(path("g.hdr")))
        GTEST_SKIP() << "ImageMagick cannot write HDR here";
    clsDIB d;
    ASSERT_TRUE(Load(path("g.hdr"), d));
    EXPECT_EQ(bpp_, 96);
    EXPECT_EQ(d.DIBWidth(), 8);
    EXPECT_GT(At(d, 4, 0).r, At(d, 4, 0).b); // red on top
    EXPECT_GT(At(d, 4, 5).b, At(d, 4, 5).r);
}

// The size comes from the header alone: a file announcing far more pixels than it holds still
// tells its size, and files the library cannot read tell none.
TEST_F(FreeImage, PictureSizeFromTheHeader) {
    WriteFile(path("big.pgm"), QByteArray("P5\n6000 5000\n255\n") + QByteArray(64, '\x7f'));
    int64_t w = 0, h = 0;
    ASSERT_TRUE(FreeImagePictureSize(path("big.pgm"), w, h));
    EXPECT_EQ(w, 6000);
    EXPECT_EQ(h, 5000);
    WriteFile(path("broken.ppm"), "this is not a picture at all");
    EXPECT_FALSE(FreeImagePictureSize(path("broken.ppm"), w, h));
    EXPECT_FALSE(FreeImagePictureSize(path("missing.jp2"), w, h));
}

// The caller's limit holds for the size the header announces, before the pixels are read: the
// file announcing 30,000,000 pixels in 80 bytes is refused within a few megabytes, told as over the
// limit; a picture of 4 x 3 loads at a limit of its size and is refused one side or one pixel
// less; a file the library cannot read is not over the limit.
TEST_F(FreeImage, TheCallersLimitHoldsForTheAnnouncedSize) {
    WriteFile(path("big.pgm"), QByteArray("P5\n6000 5000\n255\n") + QByteArray(64, '\x7f'));
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(16) << 20, [&] {
        clsDIB d;
        int32_t w = 0, h = 0, b = 0;
        bool over = false;
        return !FreeImageLoadToDIB(path("big.pgm"), d, true, w, h, b, kPictureLimit, 0xFFFFFF, &over) && over;
    }));
    WriteFile(path("small.pgm"), QByteArray("P5\n4 3\n255\n") + QByteArray(12, '\x7f'));
    clsDIB d;
    int32_t w = 0, h = 0, b = 0;
    bool over = true;
    EXPECT_TRUE(
        FreeImageLoadToDIB(path("small.pgm"), d, true, w, h, b, gdi::PixelLimit{4, 12}, 0xFFFFFF, &over));
    EXPECT_FALSE(over);
    EXPECT_EQ(d.DIBWidth(), 4);
    for (const gdi::PixelLimit limit : {gdi::PixelLimit{3, 12}, gdi::PixelLimit{4, 11}}) {
        over = false;
        EXPECT_FALSE(FreeImageLoadToDIB(path("small.pgm"), d, true, w, h, b, limit, 0xFFFFFF, &over));
        EXPECT_TRUE(over);
    }
    WriteFile(path("broken.ppm"), "this is not a picture at all");
    over = true;
    EXPECT_FALSE(FreeImageLoadToDIB(path("broken.ppm"), d, true, w, h, b, kPictureLimit, 0xFFFFFF, &over));
    EXPECT_FALSE(over);
}

namespace {

// A grey JNG file around JPEG data (progressive), its colour stream split over two JDAT chunks.
QByteArray JngAround(const std::vector<uint8_t> &jpeg, uint32_t w, uint32_t h) {
    const auto chunk = [](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray c;
        for (uint32_t v :
             {uint32_t(data.size()),
              uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())))})
            for (int shift = 24; shift >= 0; shift -= 8)
                c.append(char(v >> shift));
        return c.insert(4, body);
    };
    QByteArray header;
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char(v >> shift));
    header.append("\x08\x08\x08\x08\0\0\0\0", 8); // grey, 8 bits, JPEG, progressive, no alpha
    const QByteArray data(reinterpret_cast<const char *>(jpeg.data()), qsizetype(jpeg.size()));
    const qsizetype half = data.size() / 2;
    return QByteArray("\x8bJNG\r\n\x1a\n", 8) + chunk("JHDR", header) + chunk("JDAT", data.left(half)) +
           chunk("JDAT", data.mid(half)) + chunk("IEND", {});
}

} // namespace

// The library reads the JPEG data of a JNG file scan by scan, with no bound: a file past the
// program's bound on scans is refused before the library reads it, its size as well as its
// pixels; one at the bound loads.
TEST_F(FreeImage, JngFilesOfMoreScansThanTheBoundAreRefused) {
    QFile found(jpegtest::FoundManyScans());
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    const QByteArray foundBytes = found.readAll();
    const std::vector<uint8_t> foundJpeg(foundBytes.begin(), foundBytes.end());
    const struct {
        const char *name;
        QByteArray file;
        bool loads;
    } cases[] = {
        {"found.jng", JngAround(foundJpeg, 4000, 4000), false},
        {"past.jng", JngAround(jpegtest::ProgressiveJPEG(48, 32, gdiplus::kMaxJpegScans + 1), 48, 32), false},
        {"at.jng", JngAround(jpegtest::ProgressiveJPEG(48, 32, gdiplus::kMaxJpegScans), 48, 32), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path(c.name), c.file);
        int64_t sw = 0, sh = 0;
        EXPECT_EQ(FreeImagePictureSize(path(c.name), sw, sh), c.loads);
        clsDIB d;
        EXPECT_EQ(Load(path(c.name), d), c.loads);
        if (c.loads) {
            EXPECT_EQ(sw, 48);
            EXPECT_EQ(w_, 48);
            EXPECT_EQ(h_, 32);
        }
    }
}
