/*
 * Writes small generated bitmaps through each saver and checks the files by reading them back with
 * Qt, libtiff or as raw bytes. Snapshots taken before a save and compared afterwards show that the
 * source bitmap comes out unchanged, even where its memory is read or flipped in place. JPEG
 * output is compared byte for byte with what the library encodes from its own copy at the expected
 * quality. Further tests cover refused formats and depths, failed saves over old files, and file
 * conversion.
 */
#include "core/basGDIProc_testkit.h"
#include "platform/gdiplus/Image.h"
#include "platform/sys/FileIO.h"

#include <QFile>
#include <tiffio.h>

using gdiptest::At;
using gdiptest::Rgba;
using gdiptest::Started;

namespace {

// Top row red, the rest blue with alpha 128 on the left half and 255 on the right.
void MakeAlphaPicture(clsDIB &d) {
    gdiptest::Make(d, 6, 4, [](int x, int y) {
        if (y == 0)
            return Rgba(255, 0, 0, 255);
        return Rgba(0, 0, 255, x < 3 ? 128 : 255);
    });
}

// Returns 0 when the file cannot be opened. The value is read into 16 bits, which suits the
// samples-per-pixel and bits-per-sample tags asked for here; a tag of another width needs another
// variable.
uint16_t TiffTag(const QString &file, uint32_t tag) {
    TIFF *t = TIFFOpen(file.toLocal8Bit().constData(), "r");
    if (!t)
        return 0;
    uint16_t v = 0;
    TIFFGetFieldDefaulted(t, tag, &v);
    TIFFClose(t);
    return v;
}

// An unreadable file gives an empty vector, so two missing files would compare equal. Assert that
// the saves succeeded before comparing.
std::vector<uint8_t> Bytes(const QString &f) {
    auto b = sys::ReadFileBytes(f);
    return b ? *b : std::vector<uint8_t>{};
}

// An 8-, 4- or 1-bit bitmap whose memory row r holds entry (r + x) % entries; palette entry k is
// (k * 40, 255 - k * 40, k).
void MakePaletted(clsDIB &d, int bpp) {
    // Seven pixels do not fill a 4-byte row at any of the three depths, so the rows have padding
    // that a saver must skip.
    const int w = 7, h = 5, entries = 1 << bpp;
    std::vector<uint8_t> pal(size_t(entries) * 4, 0);
    // Entries are stored blue, green, red, zero. At 8 bits the products wrap at 256: entry 7 has
    // red 280 - 256 = 24.
    for (int k = 0; k < entries; ++k)
        pal[4 * k] = uint8_t(k), pal[4 * k + 1] = uint8_t(255 - k * 40), pal[4 * k + 2] = uint8_t(k * 40);
    // Rows are rounded up to 4 bytes: 7 pixels take 8 bytes at 8 bits, and 4 bytes at 4 or 1 bit.
    const int stride = ((w * bpp + 31) / 32) * 4;
    std::vector<uint8_t> px(size_t(stride) * h, 0);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const int v = (r + x) % entries;
            const int bit = x * bpp;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1
            // by 0, both in byte 0; at 1 bit, x = 2 shifts by 5. The OR relies on the buffer
            // starting as zeros.
            px[size_t(r * stride + bit / 8)] |= uint8_t(v << (8 - bpp - bit % 8));
        }
    ASSERT_TRUE(d.CreateDIBFromArray(w, h, bpp, px, pal));
}

} // namespace

// Alpha is kept for PNG and TIFF, while JPEG and GIF go through the library's copy without it.
TEST_F(Started, SaveDIBAsKeepsAlphaWhereTheTableSays) {
    clsDIB d;
    MakeAlphaPicture(d);
    const auto before = gdiptest::Snapshot(d);
    ASSERT_TRUE(GdipSaveDIBAs(d, path("a.png"), 3));
    // The alpha save turns the section's memory upright and then back, so a missing second flip
    // would show here.
    EXPECT_EQ(gdiptest::Snapshot(d), before);
    QImage q(path("a.png"));
    ASSERT_TRUE(q.hasAlphaChannel());
    q = q.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(q.pixel(0, 0), qRgba(255, 0, 0, 255)); // upright: the top row on top
    // Half-transparent blue must come back as full blue with alpha 128, which shows that the
    // pixels were treated as straight and not premultiplied.
    EXPECT_EQ(q.pixel(1, 2), qRgba(0, 0, 255, 128));
    ASSERT_TRUE(GdipSaveDIBAs(d, path("a.tif"), 4));
    EXPECT_EQ(TiffTag(path("a.tif"), TIFFTAG_SAMPLESPERPIXEL), 4); // colour depth 32
    EXPECT_EQ(gdiptest::Snapshot(d), before);
    ASSERT_TRUE(GdipSaveDIBAs(d, path("a.jpg"), 2));
    {
        auto copy = gdiplus::Image::FromHBITMAP(d.DIBhDIB(), 0); // the copy, quality 90
        int32_t q90 = 90;
        gdiplus::EncoderParameters p;
        p.Count = 1,
        p.Parameter[0] = {gdiplus::EncoderQuality, 1, gdiplus::EncoderParameterValueType::Long, &q90};
        std::vector<uint8_t> want;
        ASSERT_EQ(copy->SaveToBytes(want, gdiplus::EncoderJPEG, &p), gdiplus::Status::Ok);
        EXPECT_EQ(Bytes(path("a.jpg")), want);
    }
    ASSERT_TRUE(GdipSaveDIBAs(d, path("a.gif"), 1));
    EXPECT_FALSE(QImage(path("a.gif")).isNull());
    ASSERT_TRUE(GdipSaveDIBAs(d, path("a.bmp"), 0));
    EXPECT_EQ(QImage(path("a.bmp")).pixelColor(0, 0), QColor(255, 0, 0));
    // Format 7 has no MIME name, so no encoder matches; the save must fail without leaving a file
    // behind.
    EXPECT_FALSE(GdipSaveDIBAs(d, path("x.xxx"), 7));
    EXPECT_FALSE(QFile::exists(path("x.xxx")));
    EXPECT_EQ(gdiptest::Snapshot(d), before);
    // All alpha bytes 255: the copy, and the PNG has no alpha channel.
    clsDIB opaque;
    gdiptest::Make(opaque, 4, 4, [](int, int) { return Rgba(1, 2, 3, 255); });
    ASSERT_TRUE(GdipSaveDIBAs(opaque, path("o.png"), 3));
    EXPECT_FALSE(QImage(path("o.png")).hasAlphaChannel());
    ASSERT_TRUE(GdipSaveDIBAs(opaque, path("o.tif"), 4));
    EXPECT_EQ(TiffTag(path("o.tif"), TIFFTAG_SAMPLESPERPIXEL), 3);
    // A bitmap that was never created has no handle and is refused at once.
    clsDIB none;
    EXPECT_FALSE(GdipSaveDIBAs(none, path("n.png"), 3));
}

// The encoder reads the section's rows in place: in either row order the file is the one the
// library writes from its own copy of the bitmap, upright, and the section is left as it was.
TEST_F(Started, JpegSaveReadsTheSectionInPlaceInEitherRowOrder) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        clsDIB d;
        d.CreateBlankDIB(24, 10, 32, 0xFFFFFF, topDown);
        // The fourth bytes are 0 and 7 on purpose: this save has to ignore them, and treating them
        // as alpha would change the colours.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x)
                gdiptest::Set(d, x, y, y < 5 ? Rgba(250, uint8_t(x * 10), 0, 0) : Rgba(0, 0, 240, 7));
        const auto before = gdiptest::Snapshot(d);
        ASSERT_TRUE(GdipSaveDIBAsJPEG(d, path("io.jpg"), 2, 85));
        EXPECT_EQ(gdiptest::Snapshot(d), before);
        auto copy = gdiplus::Image::FromHBITMAP(d.DIBhDIB(), 0);
        int32_t q85 = 85;
        gdiplus::EncoderParameters p;
        p.Count = 1,
        p.Parameter[0] = {gdiplus::EncoderQuality, 1, gdiplus::EncoderParameterValueType::Long, &q85};
        std::vector<uint8_t> want;
        ASSERT_EQ(copy->SaveToBytes(want, gdiplus::EncoderJPEG, &p), gdiplus::Status::Ok);
        EXPECT_EQ(Bytes(path("io.jpg")), want);
        const QImage q(path("io.jpg"));
        ASSERT_EQ(q.size(), QSize(24, 10));
        // JPEG is lossy, so the colours are tested against a threshold, at rows well away from the
        // edge at y = 5.
        EXPECT_GT(qRed(q.pixel(2, 1)), 200); // the red half on top
        EXPECT_GT(qBlue(q.pixel(2, 8)), 200);
    }
}

// Quality is held between 50 and 95, so 30 must give the same bytes as 50, and 100 the same as 95.
TEST_F(Started, JpegQualityLimits) {
    clsDIB d;
    gdiptest::Make(d, 32, 16, [](int x, int y) { return Rgba(uint8_t(x * 8), uint8_t(y * 16), 77, 255); });
    ASSERT_TRUE(GdipSaveDIBAsJPEG(d, path("q30.jpg"), 2, 30));
    ASSERT_TRUE(GdipSaveDIBAsJPEG(d, path("q50.jpg"), 2, 50));
    ASSERT_TRUE(GdipSaveDIBAsJPEG(d, path("q100.jpg"), 2, 100));
    ASSERT_TRUE(GdipSaveDIBAsJPEG(d, path("q95.jpg"), 2, 95));
    EXPECT_EQ(Bytes(path("q30.jpg")), Bytes(path("q50.jpg")));
    EXPECT_EQ(Bytes(path("q100.jpg")), Bytes(path("q95.jpg")));
    // Guards the two equalities above, which would also hold if the quality never reached the
    // encoder.
    EXPECT_NE(Bytes(path("q50.jpg")), Bytes(path("q95.jpg")));
    EXPECT_FALSE(GdipSaveDIBAsJPEG(d, path("no.png"), 3, 80));
    EXPECT_FALSE(QFile::exists(path("no.png")));
    ASSERT_TRUE(GdipSaveDIBAsPNGorTIFF(d, path("c.tif"), 4));
    // Three samples per pixel: this saver asks for colour depth 24.
    EXPECT_EQ(TiffTag(path("c.tif"), TIFFTAG_SAMPLESPERPIXEL), 3);
    ASSERT_TRUE(GdipSaveDIBAsPNGorTIFF(d, path("c.png"), 3));
    EXPECT_FALSE(GdipSaveDIBAsPNGorTIFF(d, path("c.bmp"), 0));
}

// Each of the three savers accepts one bit depth and its own list of formats. The flip is applied
// to the library's copy, so memory row 0 becomes the top row of the file and the section stays as
// it was.
TEST_F(Started, PalettedSaversWriteMemoryRowsInOrder) {
    struct Case {
        int bpp;
        bool (*saver)(clsDIB &, const QString &, int32_t);
        std::vector<int> formats;
    } cases[] = {{8, GdipSaveDIBAsFormat, {0, 1, 3, 4}},
                 {4, GdipSaveDIBAsPNG, {3, 4}},
                 {1, GdipSaveDIBAsTIFF, {3, 4}}};
    // Indexed by format number, so the unused JPEG entry has to keep its place.
    const char *ext[] = {".bmp", ".gif", ".jpg", ".png", ".tif"};
    for (const Case &c : cases) {
        clsDIB d;
        MakePaletted(d, c.bpp);
        const auto before = gdiptest::Snapshot(d);
        const int entries = 1 << c.bpp;
        for (int f : c.formats) {
            const QString file = path(QString("p%1%2").arg(c.bpp).arg(ext[f]));
            ASSERT_TRUE(c.saver(d, file, f)) << c.bpp << " " << f;
            EXPECT_EQ(gdiptest::Snapshot(d), before);
            if (f == 4) {
                EXPECT_EQ(TiffTag(file, TIFFTAG_BITSPERSAMPLE), c.bpp);
            }
            if (f == 3) {
                // The 8-byte signature, 4-byte length, 4-byte chunk type, and width and height of
                // 4 bytes each come first, which puts the depth at offset 8 + 4 + 4 + 4 + 4 = 24.
                EXPECT_EQ(Bytes(file)[24], c.bpp); // the IHDR bit depth
            }
            QImage q = f == 4 ? QImage() : QImage(file);
            if (f == 4) { // Qt may lack TIFF: read it with libtiff
                TIFF *t = TIFFOpen(file.toLocal8Bit().constData(), "r");
                ASSERT_NE(t, nullptr);
                std::vector<uint32_t> v(7 * 5);
                // The plain libtiff call returns the bottom row first; asking for the top-left
                // origin makes v[0] the upper left pixel, as the loop below expects.
                TIFFReadRGBAImageOriented(t, 7, 5, v.data(), ORIENTATION_TOPLEFT, 0);
                TIFFClose(t);
                q = QImage(7, 5, QImage::Format_ARGB32);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 7; ++x) {
                        const uint32_t p = v[size_t(y * 7 + x)];
                        q.setPixel(x, y, qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p))));
                    }
            }
            ASSERT_FALSE(q.isNull()) << file.toStdString();
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) {
                    const int k = (y + x) % entries; // memory row y is image row y
                    // The casts wrap just as the palette did: at 8 bits k reaches 10, whose red is
                    // 400 - 256 = 144.
                    EXPECT_EQ(QColor(q.pixel(x, y)), QColor(uint8_t(k * 40), uint8_t(255 - k * 40), k))
                        << file.toStdString() << " " << x << "," << y;
                }
        }
        // JPEG is in none of the three format lists.
        EXPECT_FALSE(c.saver(d, path("j.jpg"), 2));
    }
    // A bitmap of the wrong depth is refused even when the format is allowed.
    clsDIB d24;
    d24.CreateBlankDIB(4, 4, 24, 0);
    EXPECT_FALSE(GdipSaveDIBAsFormat(d24, path("n.png"), 3));
    clsDIB d8;
    MakePaletted(d8, 8);
    EXPECT_FALSE(GdipSaveDIBAsPNG(d8, path("n.png"), 3));
    EXPECT_FALSE(GdipSaveDIBAsTIFF(d8, path("n.tif"), 4));
}

TEST_F(Started, FailedSavesLeaveOldFiles) {
    clsDIB d;
    MakeAlphaPicture(d);
    EXPECT_FALSE(GdipSaveDIBAs(d, path("no/such/folder/a.png"), 3));
    QFile old(path("old.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    // Replacing a file by a rename needs write permission on the folder, not on the file, so this
    // checks that a read-only target is itself respected.
    QFile::setPermissions(path("old.png"), QFileDevice::ReadOwner);
    EXPECT_FALSE(GdipSaveDIBAs(d, path("old.png"), 3));
    EXPECT_EQ(Bytes(path("old.png")), std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    // Over a writable file: replaced whole.
    ASSERT_TRUE(GdipSaveDIBAs(d, path("new.png"), 3));
    // The second save meets the file written by the first.
    ASSERT_TRUE(GdipSaveDIBAs(d, path("new.png"), 3));
    EXPECT_FALSE(QImage(path("new.png")).isNull());
}

TEST_F(Started, ConversionsToGifAndPng) {
    QImage src(12, 6, QImage::Format_RGB32);
    src.fill(QColor(0, 128, 255));
    ASSERT_TRUE(src.save(path("s.bmp"), "BMP"));
    ASSERT_TRUE(GdipConvertFileToGIF(path("s.bmp"), path("s.gif"), kPictureLimit));
    ASSERT_TRUE(GdipConvertFileToPNG(path("s.bmp"), path("s.png"), kPictureLimit));
    // A single flat colour must survive the reduction to a GIF palette exactly.
    EXPECT_EQ(QImage(path("s.gif")).pixelColor(3, 3), QColor(0, 128, 255));
    EXPECT_EQ(QImage(path("s.png")).pixelColor(3, 3), QColor(0, 128, 255));
    // A source that cannot be loaded ends the conversion before an output file is created.
    EXPECT_FALSE(GdipConvertFileToPNG(path("nothing.bmp"), path("n.png"), kPictureLimit));
    EXPECT_FALSE(QFile::exists(path("n.png")));
}

TEST_F(Started, ImageMagickReadsTheSavers) {
    if (!gdiptest::HaveConvert())
        GTEST_SKIP() << "ImageMagick is not installed";
    clsDIB d;
    MakeAlphaPicture(d);
    for (int f : {0, 1, 2, 3, 4}) {
        const QString file =
            path(QString("im%1.%2").arg(f).arg(QStringList{"bmp", "gif", "jpg", "png", "tif"}[f]));
        ASSERT_TRUE(GdipSaveDIBAs(d, file, f));
        // An exit code of 0 means that an independent reader accepts the file; the pixels are not
        // compared here.
        EXPECT_EQ(gdiptest::Run("identify", {file}), 0) << f;
    }
}
