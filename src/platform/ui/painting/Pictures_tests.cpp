// The platform's picture loader: the reader chosen by the file's bytes whatever its name, and the
// files that state a huge picture in a few bytes refused in bounded memory.
#include "platform/ui/painting/Pictures.h"

#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ui::Pictures;

TEST(PictureLoader, FilesStatingHugePicturesAreRefusedWithinAFewMegabytes) {
    // The toolkit's reader, which had them before, spent a gigabyte on the PNG's text chunk and
    // made up the GIF's and the BMP's missing pixels at their stated size.
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims(), size_t(16) << 20, [](const QString &f) {
            return !Pictures::LoadPicture(f) && Pictures::ReadImage(f).isNull() &&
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
            return !Pictures::LoadPicture(f) && Pictures::ReadImage(f).isNull() &&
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
        const gdi::PicturePtr pic = Pictures::LoadPicture(path);
        ASSERT_TRUE(pic);
        EXPECT_EQ(Pictures::SizeOf(pic.get()), QSize(5, 3));
        EXPECT_EQ(Pictures::StatedSize(path), QSize(5, 3));
        const QImage img = Pictures::ReadImage(path);
        ASSERT_EQ(img.size(), QSize(5, 3));
        if (QByteArray(c.format) != "JPEG") {
            EXPECT_EQ(img.pixel(4, 2), src.pixel(4, 2));
        }
    }
    // A bitmap whose pixels are not all there: the raster layer's loader refuses it, and no other
    // reader makes up the rest.
    const QString cut = QStringLiteral(QUILLORA_TESTDATA_DIR "/bmpsuite/b/shortfile.bmp");
    ASSERT_TRUE(QFile::exists(cut));
    EXPECT_FALSE(Pictures::LoadPicture(cut));
    EXPECT_TRUE(Pictures::ReadImage(cut).isNull());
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
        const QImage want = Pictures::ReadImage(c.right);
        ASSERT_EQ(want.size(), QSize(misnamed::kSide, misnamed::kSide));
        if (c.format != misnamed::Format::JPEG) {
            EXPECT_EQ(want.pixel(0, 0) & 0xFFFFFF, misnamed::Colour(0, 0));
            EXPECT_EQ(want.pixel(15, 15) & 0xFFFFFF, misnamed::Colour(15, 15));
        }
        EXPECT_EQ(Pictures::ReadImage(c.path), want);
        EXPECT_EQ(Pictures::ToQImage(Pictures::LoadPicture(c.path).get()),
                  Pictures::ToQImage(Pictures::LoadPicture(c.right).get()));
        EXPECT_EQ(Pictures::StatedSize(c.path), QSize(misnamed::kSide, misnamed::kSide));
    }
    for (const misnamed::Refused &r : misnamed::WriteRefused(dir.path())) {
        SCOPED_TRACE(r.label);
        EXPECT_FALSE(Pictures::LoadPicture(r.path));
        EXPECT_TRUE(Pictures::ReadImage(r.path).isNull());
    }
}

} // namespace
