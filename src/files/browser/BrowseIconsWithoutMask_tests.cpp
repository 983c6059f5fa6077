// The browser's loader on icons whose 32-bit entries have no AND mask: the first entry, for the
// tile, the full view and the slide show, lays ImageMagick's reading over white by its alpha.
#include "files/browser/BrowseLoader.h"

#include "codecs/icons/clsICO_testkit.h"
#include "core/basGDIProc.h"
#include "files/files_testkit.h"

namespace {

class BrowseWithoutMask : public filestest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(GdiplusStart(token_));
    }
    void TearDown() override {
        GdiplusStop(token_);
        FilesTest::TearDown();
    }
    uintptr_t token_ = 0;
    BrowseLoader loader;
};

} // namespace

TEST_F(BrowseWithoutMask, TheFirstEntryShowsAsImageMagickReadsIt) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // The first entry: one followed by another entry, and one that ends the file.
    const std::vector<QString> files = icotest::IconsWithMasklessFirstEntry(src.chopped(1));
    ASSERT_FALSE(files.empty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto im = icotest::ImageMagickRGBAOfWhole(file, 0, 16, 16);
        ASSERT_TRUE(im);
        for (const int road : {0, 1, 2}) {
            SCOPED_TRACE(road == 0 ? "tile" : road == 1 ? "full view" : "slide show");
            clsDIB d;
            int32_t fullW = 0, fullH = 0;
            ASSERT_TRUE(road == 2 ? loader.LoadPicFileToDIBcover(file, d, 0, 0, fullW, fullH)
                                  : loader.LoadPicFileToDIBbrowse(file, d, road == 0));
            ASSERT_EQ(d.DIBWidth(), 16);
            ASSERT_EQ(d.DIBHeight(), 16);
            int wrong = 0;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x)
                    wrong += icotest::Px(d, x, y) !=
                             icotest::OverColour(&(*im)[size_t(4 * (16 * y + x))], 0xFFFFFF);
            EXPECT_EQ(wrong, 0);
        }
    }
}
