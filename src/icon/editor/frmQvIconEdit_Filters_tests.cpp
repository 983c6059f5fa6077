// The brightness panel's single-precision steps on opaque pixels and the sharpen / soften filters
// read from their snapshot, with the refusals and the commit of both panels.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"

using namespace icontest;

namespace {

uint32_t grey(int v) {
    return uint32_t(v) * 0x010101u;
}

class FiltersTest : public IconEditTest {
protected:
    // A 32 x 32 icon, opaque black everywhere but for the given pixels; (30, 30) is transparent.
    void Plain(std::initializer_list<std::tuple<int, int, uint32_t>> pixels) {
        ASSERT_TRUE(Load("b24.ico"));
        ed->picImage.Line(0, 0, 31, 31, 0, ui::Canvas::LineKind::BoxFill);
        ed->picMask.Line(0, 0, 31, 31, 0, ui::Canvas::LineKind::BoxFill);
        for (const auto &[x, y, c] : pixels)
            gdi::SetPixelV(ed->picImage.hDC(), x, y, c);
        gdi::SetPixelV(ed->picMask.hDC(), 30, 30, 0xFFFFFF);
        ed->ComposeIcon();
    }
    uint32_t B(int x, int y) { return Px(ed->picBrightness, x, y); }
    uint32_t S(int x, int y) { return Px(ed->picSharpenSoften, x, y); }
};

TEST_F(FiltersTest, BrightnessStepsRoundTheProductInSinglePrecisionAndSkipTransparentPixels) {
    REQUIRE_FIXTURES();
    Plain({{1, 1, grey(100)},
           {2, 1, grey(10)},
           {3, 1, grey(231)},
           {4, 1, grey(232)},
           {5, 1, grey(255)},
           {6, 1, grey(60)}});
    struct Step {
        const char *what;
        std::function<void(frmQvIconEdit &)> run;
        std::vector<std::pair<int, uint32_t>> expected; // column of row 1, colour
    } steps[] = {
        {"minus", [](frmQvIconEdit &e) { e.cmdBrightness_Click(2); }, {{1, grey(90)}, {2, grey(9)}}},
        {"plus", [](frmQvIconEdit &e) { e.cmdBrightness_Click(1); }, {{3, grey(254)}, {4, grey(255)}}},
        {"-90 %", [](frmQvIconEdit &e) { e.cboBrightnessOverall.setListIndex(0); }, {{5, grey(25)}}},
        {"5 %", [](frmQvIconEdit &e) { e.cboBrightnessOverall.setListIndex(19); }, {{6, grey(62)}}},
        {"green 20 %", [](frmQvIconEdit &e) { e.cboBrightness(1).setListIndex(22); }, {{1, 0x647864}}},
    };
    for (const Step &s : steps) {
        ed->mnuEffectsSub_Click(6);
        ASSERT_EQ(ed->ShownPanel(), 12);
        EXPECT_EQ(int(ed->picBrightness.ScaleWidth()), 32);
        s.run(*ed);
        for (const auto &[x, c] : s.expected)
            EXPECT_EQ(B(x, 1), c) << s.what << " at " << x;
        EXPECT_EQ(B(30, 30), 0xC0C0C0u) << s.what << ": the transparent pixel";
        EXPECT_EQ(gDialogString, QStringLiteral("X")) << s.what;
        EXPECT_EQ(ed->cboBrightnessOverall.ListIndex(), 18);
        EXPECT_EQ(ed->cboBrightness(1).ListIndex(), 18);
        ed->cmdCancel_Click(12);
    }
    // Steps accumulate: plus then minus turns 100 into 110, then 99.
    ed->mnuEffectsSub_Click(6);
    ed->cmdBrightness_Click(1);
    EXPECT_EQ(B(1, 1), grey(110));
    ed->cmdBrightness_Click(2);
    EXPECT_EQ(B(1, 1), grey(99));
    // Restore: the icon as it was, and Proceed then refuses.
    ed->cmdBrightness_Click(0);
    EXPECT_EQ(B(1, 1), grey(100));
    ui::MsgBoxService::ClearLog();
    ed->cmdProceed_Click(12);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No change actually made"));
    // Proceed after a change: one snapshot, transparent pixels black in the image.
    const size_t undo = ed->UndoList.size();
    ed->cmdBrightness_Click(2);
    ed->cmdProceed_Click(12);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Px(ed->picImage, 1, 1), grey(90));
    EXPECT_EQ(Px(ed->picImage, 30, 30), 0u);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_TRUE(ed->Containers[0].Changed);
}

TEST_F(FiltersTest, SharpenAndSoftenReadTheSnapshotAndKeepTheirBorders) {
    REQUIRE_FIXTURES();
    Plain(
        {{10, 10, grey(255)}, {20, 20, grey(200)}, {25, 5, grey(10)}, {24, 4, grey(100)}, {0, 5, grey(255)}});
    struct Case {
        int16_t mode;
        std::vector<std::tuple<int, int, uint32_t>> expected;
    } cases[] = {
        // Sharpen strong: 200 beside an up-left 0 gives 280, limited; 10 below-right of 100 gives -26.
        {0, {{20, 20, grey(255)}, {25, 5, grey(0)}, {11, 11, grey(0)}, {0, 5, grey(255)}}},
        {1, {{20, 20, grey(240)}, {25, 5, grey(0)}, {21, 21, grey(0)}}},
        // Soften: a lone white pixel in black gives 133 and 31 round it; the border keeps its values.
        {3,
         {{10, 10, grey(133)}, {9, 10, grey(31)}, {10, 11, grey(31)}, {11, 11, grey(0)}, {0, 5, grey(255)}}},
        {4, {{10, 10, grey(51)}, {11, 10, grey(51)}, {10, 9, grey(51)}, {9, 9, grey(0)}, {0, 5, grey(255)}}},
    };
    for (const Case &c : cases) {
        ed->mnuEffectsSub_Click(7);
        ASSERT_EQ(ed->ShownPanel(), 13);
        EXPECT_EQ(ed->cboSharpenSoften.ListIndex(), 2);
        ed->cboSharpenSoften.setListIndex(c.mode);
        for (const auto &[x, y, v] : c.expected)
            EXPECT_EQ(S(x, y), v) << "mode " << c.mode << " at " << x << "," << y;
        EXPECT_EQ(S(30, 30), 0xC0C0C0u) << "the transparent pixel stays";
        EXPECT_EQ(S(5, 15), 0u) << "an even area stays";
        ed->cmdCancel_Click(13);
    }
    // Filters accumulate, Original starts again, and Proceed with Original refuses.
    ed->mnuEffectsSub_Click(7);
    ed->cboSharpenSoften.setListIndex(4);
    ed->cboSharpenSoften.setListIndex(3);
    EXPECT_EQ(S(10, 10), grey(int(std::nearbyint((10 * 51 + 3 * (51 * 5)) / 25.0))));
    ed->cboSharpenSoften.setListIndex(2);
    EXPECT_EQ(S(10, 10), grey(255));
    ui::MsgBoxService::ClearLog();
    ed->cmdProceed_Click(13);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No change actually made"));
    ed->cboSharpenSoften.setListIndex(4);
    ed->cmdProceed_Click(13);
    EXPECT_EQ(Px(ed->picImage, 10, 10), grey(51));
    EXPECT_EQ(Px(ed->picImage, 30, 30), 0u);
    EXPECT_EQ(Px(ed->picMask, 30, 30), 0xFFFFFFu);
}

} // namespace
