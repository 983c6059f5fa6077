// The conversion windows' loader on icons whose 32-bit entries have no AND mask: the first entry's
// colours and alpha are ImageMagick's, and its display lays them over white by the alpha; the
// resizer, which reads icons through the graphics layer, keeps them as ImageMagick reads them.
#include "files/conversion/ConversionSource.h"

#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/clsICO_testkit.h"
#include "files/files_testkit.h"

#include <cstdlib>

namespace {

struct Source : ConversionSource {
    explicit Source(Variant v) : ConversionSource(v) {}
    clsDIB work;
    clsDIB &ScratchDIB() override { return work; }
};

} // namespace

using filestest::FilesTest;

TEST_F(FilesTest, ConvertedIconEntriesWithoutMaskKeepImageMagicksPixels) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const std::vector<QString> files = icotest::IconsWithMasklessFirstEntry(src.chopped(1));
    ASSERT_FALSE(files.empty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto im = icotest::ImageMagickRGBAOfWhole(file, 0, 16, 16);
        ASSERT_TRUE(im);
        for (const auto v :
             {ConversionSource::Variant::BatchConvert, ConversionSource::Variant::FileConvert}) {
            SCOPED_TRACE(int(v));
            Source s(v);
            bool keep = true;
            ASSERT_TRUE(s.LoadImageFileToDIB(file, keep));
            ASSERT_EQ(s.SourceBPP, 32);
            ASSERT_EQ(s.DIBdisp.DIBWidth(), 16);
            ASSERT_EQ(gAlphaPlane.count(1), 16);
            int wrongShown = 0, wrongAlpha = 0, wrongColour = 0;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x) {
                    const uint8_t *q = &(*im)[size_t(4 * (16 * y + x))];
                    wrongShown += icotest::Px(s.DIBdisp, x, y) != icotest::OverColour(q, 0xFFFFFF);
                    wrongAlpha += gAlphaPlane(x, y) != q[3];
                    // The raw colours count where the alpha shows them.
                    wrongColour += q[3] != 0 && icotest::Px(s.DIBraw, x, y) != icotest::Rgb(q[0], q[1], q[2]);
                }
            EXPECT_EQ(wrongShown, 0);
            EXPECT_EQ(wrongAlpha, 0);
            EXPECT_EQ(wrongColour, 0);
        }
        // The resizer reads icons through the graphics layer's decoder, its alpha kept.
        Source r(ConversionSource::Variant::BatchResize);
        bool keep = true;
        ASSERT_TRUE(r.LoadImageFileToDIB(file, keep));
        ASSERT_EQ(r.DIBdisp.DIBWidth(), 16);
        ASSERT_EQ(r.DIBdisp.DIBHeight(), 16);
        int wrong = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const uint8_t *q = &(*im)[size_t(4 * (16 * y + x))];
                wrong += icotest::AlphaByte(r.DIBdisp, x, y) != q[3];
                // Its colours pass through premultiplied alpha: equal once multiplied by it.
                const int32_t c = icotest::Px(r.DIBdisp, x, y);
                for (int k = 0; k < 3; ++k)
                    wrong += std::abs(((c >> (8 * k)) & 0xFF) - q[k]) * q[3] > 255;
            }
        EXPECT_EQ(wrong, 0);
    }
}
