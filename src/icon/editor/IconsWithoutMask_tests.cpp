// Opening an icon whose 32-bit entries have no AND mask in the icon editor: the planes hold
// ImageMagick's colours and alpha, and the container's preview lays them over grey by the alpha as
// ImageMagick's reading does.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "codecs/icons/clsICO_testkit.h"

using namespace icontest;

TEST_F(IconEditTest, IconEntriesWithoutMaskLoadAsImageMagickReadsThem) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // The editor loads the entry its summary picks: the last deep one of equal size (it ends the
    // file), or the only deep one (here followed by a 4-bit entry).
    icotest::BmpEntry low;
    low.w = low.h = 16, low.bpp = 4, low.palette = {0, 0xFF};
    const QString two = makeFile(QStringLiteral("two.ico")), first = makeFile(QStringLiteral("first.ico"));
    ASSERT_TRUE(icotest::WriteBytes(two, icotest::TwoEntriesWithoutMasks()));
    ASSERT_TRUE(icotest::WriteBytes(
        first, icotest::IconFile(1, {icotest::Entry(icotest::DistinctEntry32(0, 0)), icotest::Entry(low)})));
    const struct {
        QString file;
        int32_t entry;
    } cases[] = {{icotest::FoundIconWithoutMasks(), 1}, {two, 1}, {first, 0}};
    int16_t slot = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const auto im = icotest::ImageMagickRGBA(c.file, c.entry, 16, 16);
        ASSERT_TRUE(im);
        ed->picPanelShow_Click(slot);
        ui::MsgBoxService::ClearLog();
        ASSERT_TRUE(ed->LoadIconFile(c.file, false, false, 1, false));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        const IconContainer &r = ed->Containers[size_t(slot)];
        EXPECT_EQ(r.BPP, 32);
        ASSERT_TRUE(r.HasAlpha);
        const Array2D<uint8_t> &alpha = ed->StoredAlpha[size_t(slot)];
        ASSERT_EQ(alpha.count(1), 16);
        int wrongPlanes = 0, wrongPreview = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t *q = &(*im)[size_t(4 * (16 * y + x))];
                const int32_t colour = icotest::Rgb(q[0], q[1], q[2]);
                // Only a black pixel of alpha 0 is transparent by the mask (and its alpha filled).
                const bool clear = q[3] == 0 && colour == 0;
                wrongPlanes += Px(ed->picImage, x, y) != uint32_t(colour);
                wrongPlanes += Px(ed->picMask, x, y) != (clear ? 0xFFFFFFu : 0u);
                wrongPlanes += alpha(x, y) != (clear ? 255 : q[3]);
                wrongPreview += Px(ed->picPanelIcon(slot), x, y) !=
                                uint32_t(icotest::OverColour(q, frmQvIconEdit::kGrey, 0));
            }
        EXPECT_EQ(wrongPlanes, 0);
        EXPECT_EQ(wrongPreview, 0);
        ++slot;
    }
}
