// Opening an icon whose 32-bit entries have no AND mask in the icon editor: the mask is made from
// the alpha, so the plain view shows the icon's shape as ImageMagick's reading does (the canvas's
// ground where the alpha is 0, the colour elsewhere), the planes hold ImageMagick's colours and
// alpha, the container's preview lays them over grey by the alpha, and the icon saved again has an
// AND mask of the alpha's shape (read from its bytes) and, as ImageMagick reads it, the alpha of the
// file it came from.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "codecs/icons/clsICO_testkit.h"
#include "platform/ui/Colors.h"

using namespace icontest;

TEST_F(IconEditTest, IconEntriesWithoutMaskShowAndSaveTheirAlphasShape) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // The editor loads the entry its summary picks: the last deep one of equal size (it ends the
    // file), or the only deep one (here followed by a 4-bit entry). The found icon's first entry
    // (its transparent pixels azure) comes as the multi-item window hands a chosen item on.
    icotest::BmpEntry low;
    low.w = low.h = 16, low.bpp = 4, low.palette = {0, 0xFF};
    const QString two = makeFile(QStringLiteral("two.ico")), first = makeFile(QStringLiteral("first.ico")),
                  found0 = makeFile(QStringLiteral("found0.ico"));
    ASSERT_TRUE(icotest::WriteBytes(two, icotest::TwoEntriesWithoutMasks()));
    ASSERT_TRUE(icotest::WriteBytes(
        first, icotest::IconFile(1, {icotest::Entry(icotest::DistinctEntry32(0, 0)), icotest::Entry(low)})));
    ASSERT_TRUE(icotest::WriteBytes(
        found0, icotest::SingleEntryOf(icotest::ReadBytes(icotest::FoundIconWithoutMasks()), 0)));
    // The found icon's first entry has 63 pixels of alpha 0, its second none; the written entries a
    // top row of 16.
    const struct {
        QString file;
        int32_t entry, clear;
    } cases[] = {{found0, 0, 63}, {icotest::FoundIconWithoutMasks(), 1, 0}, {two, 1, 16}, {first, 0, 16}};
    int16_t slot = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const auto im = icotest::ImageMagickRGBAOfWhole(c.file, c.entry, 16, 16);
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
        const uint32_t ground = ui::Colors::Resolve(ed->PicIcon.BackColor()) & 0xFFFFFF;
        const int32_t z = gIconCellSize;
        int wrongPlanes = 0, wrongPreview = 0, wrongView = 0, clearPixels = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t *q = &(*im)[size_t(4 * (16 * y + x))];
                const uint32_t colour = uint32_t(icotest::Rgb(q[0], q[1], q[2]));
                // Transparent by the mask where the alpha is 0 (and its alpha filled); every other
                // pixel opaque in the mask, with its colour and its alpha.
                const bool clear = q[3] == 0;
                clearPixels += clear;
                wrongPlanes += Px(ed->picImage, x, y) != (clear ? 0u : colour);
                wrongPlanes += Px(ed->picMask, x, y) != (clear ? 0xFFFFFFu : 0u);
                wrongPlanes += alpha(x, y) != (clear ? 255 : q[3]);
                wrongPreview += Px(ed->picPanelIcon(slot), x, y) !=
                                uint32_t(icotest::OverColour(q, frmQvIconEdit::kGrey, 0));
                // The plain view: the icon and the canvas that magnifies it (a cell's middle).
                const uint32_t plain = clear ? ground : colour;
                wrongView += Px(ed->PicIcon, x, y) != plain;
                wrongView += Px(ed->picDisp, x * z + z / 2, y * z + z / 2) != plain;
            }
        EXPECT_EQ(wrongPlanes, 0);
        EXPECT_EQ(wrongPreview, 0);
        EXPECT_EQ(wrongView, 0);
        EXPECT_EQ(clearPixels, c.clear);

        // Saved again: the AND mask is the alpha's shape, and the alpha is the file's.
        const QString saved = gDataFolder + QStringLiteral("saved%1.ico").arg(slot);
        ui::DialogService::PushPath(saved);
        ed->SaveCurrentIconAs(1);
        ASSERT_TRUE(ed->LastSaveWritten);
        const auto mask = icotest::AndMaskOf(icotest::ReadBytes(saved), 0);
        const auto back = icotest::ImageMagickRGBA(saved, 0, 16, 16);
        ASSERT_TRUE(mask);
        ASSERT_TRUE(back);
        int wrongMask = 0, wrongAlpha = 0;
        for (int i = 0; i < 16 * 16; ++i) {
            const bool clear = (*im)[size_t(4 * i + 3)] == 0;
            wrongMask += (*mask)[size_t(i)] != clear;
            wrongAlpha += (*back)[size_t(4 * i + 3)] != (*im)[size_t(4 * i + 3)];
            wrongAlpha += !clear && icotest::Rgb((*back)[size_t(4 * i)], (*back)[size_t(4 * i + 1)],
                                                 (*back)[size_t(4 * i + 2)]) !=
                                        icotest::Rgb((*im)[size_t(4 * i)], (*im)[size_t(4 * i + 1)],
                                                     (*im)[size_t(4 * i + 2)]);
        }
        EXPECT_EQ(wrongMask, 0);
        EXPECT_EQ(wrongAlpha, 0);
        ++slot;
    }
}
