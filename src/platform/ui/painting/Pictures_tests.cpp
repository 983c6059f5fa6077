// The platform's picture loader: the reader chosen by the file's bytes whatever its name, and the
// files that state a huge picture in a few bytes refused in bounded memory.
#include "platform/ui/painting/Pictures.h"

#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::Pictures;

// The program's limit of a picture.
constexpr gdi::PixelLimit kLoaderLimit{32760, 25000000};

TEST(PictureLoader, FilesStatingHugePicturesAreRefusedWithinAFewMegabytes) {
    // The toolkit's reader, which had them before, spent a gigabyte on the PNG's text chunk and
    // made up the GIF's and the BMP's missing pixels at their stated size.
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims(), size_t(16) << 20, [](const QString &f) {
            return !Pictures::LoadPicture(f, kLoaderLimit) && Pictures::ReadImage(f, kLoaderLimit).isNull() &&
                   Pictures::StatedSize(f).isValid();
        });
    const QString found = QStringLiteral(QUILLORA_TESTDATA_DIR "/found/");
    EXPECT_EQ(Pictures::StatedSize(found + "png-text-claims-1G-named-jpg.jpg"), QSize(1, 1)); // its IHDR
    EXPECT_EQ(Pictures::StatedSize(found + "gif-5000x5000-frame-44-bytes.gif"), QSize(5000, 5000));
    EXPECT_EQ(Pictures::StatedSize(found + "bmp-argb4444-4000x4000-138-bytes.bmp"), QSize(4000, 4000));
}

// The found TIFF whose tags make its one Deflate strip a gigabyte, under its own name and others:
// the loader reads its stated size from its first directory and refuses the picture, within a few
// megabytes, as the TIFF decoder finds that the strip's bytes cannot fill it.
TEST(PictureLoader, FoundTiffClaimingAGigabyteStripIsRefusedUnderAnyNameWithinAFewMegabytes) {
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundTiffUnderNames(), size_t(16) << 20, [](const QString &f) {
            return !Pictures::LoadPicture(f, kLoaderLimit) && Pictures::ReadImage(f, kLoaderLimit).isNull() &&
                   Pictures::StatedSize(f) == QSize(16384, 16384);
        });
}

TEST(PictureLoader, EachFileIsReadByTheReaderItsBytesNameAndABrokenBitmapIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage src(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, qRgb(40 * x, 70 * y, 200));
    // A PNG called .gif, a BMP called .jpg, a JPEG called .bmp: each shows as what it is.
    const struct {
        const char *name, *format;
    } cases[] = {{"png.gif", "PNG"}, {"bmp.jpg", "BMP"}, {"jpeg.bmp", "JPEG"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(src.save(path, c.format, 100));
        const gdi::PicturePtr pic = Pictures::LoadPicture(path, kLoaderLimit);
        ASSERT_TRUE(pic);
        EXPECT_EQ(Pictures::SizeOf(pic.get()), QSize(5, 3));
        EXPECT_EQ(Pictures::StatedSize(path), QSize(5, 3));
        const QImage img = Pictures::ReadImage(path, kLoaderLimit);
        ASSERT_EQ(img.size(), QSize(5, 3));
        if (QByteArray(c.format) != "JPEG") {
            EXPECT_EQ(img.pixel(4, 2), src.pixel(4, 2));
        }
    }
    // A bitmap whose pixels are not all there: the raster layer's loader refuses it, and no other
    // reader makes up the rest.
    const QString cut = QStringLiteral(QUILLORA_TESTDATA_DIR "/bmpsuite/b/shortfile.bmp");
    ASSERT_TRUE(QFile::exists(cut));
    EXPECT_FALSE(Pictures::LoadPicture(cut, kLoaderLimit));
    EXPECT_TRUE(Pictures::ReadImage(cut, kLoaderLimit).isNull());
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names: the same picture and
// stated size as under its own name, the picture itself (16 x 16, its colours where the format
// keeps them); bytes that are no picture and pictures cut short give none.
TEST(PictureLoader, PicturesUnderEachOtherFormatsNameReadAsUnderTheirOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(dir.path());
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    for (const misnamed::Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QImage want = Pictures::ReadImage(c.right, kLoaderLimit);
        ASSERT_EQ(want.size(), QSize(misnamed::kSide, misnamed::kSide));
        if (c.format != misnamed::Format::JPEG) {
            EXPECT_EQ(want.pixel(0, 0) & 0xFFFFFF, misnamed::Colour(0, 0));
            EXPECT_EQ(want.pixel(15, 15) & 0xFFFFFF, misnamed::Colour(15, 15));
        }
        EXPECT_EQ(Pictures::ReadImage(c.path, kLoaderLimit), want);
        EXPECT_EQ(Pictures::ToQImage(Pictures::LoadPicture(c.path, kLoaderLimit).get()),
                  Pictures::ToQImage(Pictures::LoadPicture(c.right, kLoaderLimit).get()));
        EXPECT_EQ(Pictures::StatedSize(c.path), QSize(misnamed::kSide, misnamed::kSide));
    }
    for (const misnamed::Refused &r : misnamed::WriteRefused(dir.path())) {
        SCOPED_TRACE(r.label);
        EXPECT_FALSE(Pictures::LoadPicture(r.path, kLoaderLimit));
        EXPECT_TRUE(Pictures::ReadImage(r.path, kLoaderLimit).isNull());
    }
}

// The caller's limit goes into the loader: pictures that state 5000 x 5000 in a few bytes (a GIF
// screen, a cut baseline and a progressive JPEG, RLE4 and RLE8 bitmaps, a PNG, an icon of a PNG
// entry) are refused for a limit of 3,000,000 pixels, the limit told, within a few megabytes; the
// same pictures of 20 x 10 (whose few bytes hold them whole) load within a limit of exactly their
// size, and one side or one pixel less refuses them for it.
TEST(PictureLoader, TheCallersLimitHoldsForTheStatedSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        std::function<oversize::Bytes(int, int)> make;
    } cases[] = {
        {"screen.gif", [](int w, int h) { return oversize::GIFScreen(w, h); }},
        {"cut.jpg", [](int w, int h) { return oversize::StatedJPEG(w, h, false); }},
        {"progressive.jpg", [](int w, int h) { return oversize::StatedJPEG(w, h, true); }},
        {"rle4.bmp", [](int w, int h) { return oversize::RleBMP(w, h, 4); }},
        {"rle8.bmp", [](int w, int h) { return oversize::RleBMP(w, h, 8); }},
        {"flat.png", [](int w, int h) { return oversize::FlatPNG(w, h); }},
        {"icon.gif", [](int w, int h) { return oversize::IconOfPNG(oversize::FlatPNG(w, h)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString big = dir.filePath(QStringLiteral("big-") + QLatin1String(c.name)),
                      small = dir.filePath(QStringLiteral("small-") + QLatin1String(c.name));
        ASSERT_TRUE(oversize::Write(big, c.make(5000, 5000)) && oversize::Write(small, c.make(20, 10)));
        EXPECT_TRUE(gditest::RunsWithinResident(size_t(16) << 20, [&] {
            bool loaded = false, read = false;
            return !Pictures::LoadPicture(big, gdi::PixelLimit{32760, 3000000}, &loaded) &&
                   Pictures::ReadImage(big, gdi::PixelLimit{32760, 3000000}, &read).isNull() && loaded &&
                   read;
        }));
        bool over = true;
        const gdi::PicturePtr pic = Pictures::LoadPicture(small, gdi::PixelLimit{20, 200}, &over);
        EXPECT_FALSE(over);
        EXPECT_EQ(Pictures::SizeOf(pic.get()), QSize(20, 10));
        EXPECT_EQ(Pictures::ReadImage(small, gdi::PixelLimit{20, 200}, &over).size(), QSize(20, 10));
        EXPECT_FALSE(over);
        for (const gdi::PixelLimit limit : {gdi::PixelLimit{19, 200}, gdi::PixelLimit{20, 199}}) {
            bool loaded = false, read = false;
            EXPECT_FALSE(Pictures::LoadPicture(small, limit, &loaded));
            EXPECT_TRUE(Pictures::ReadImage(small, limit, &read).isNull());
            EXPECT_TRUE(loaded && read);
        }
    }
}

} // namespace
