// The circle border: the ring's pixels and fringe, the outside made transparent and the inside
// kept, both styles, the colour chart and dialog, the alpha preview and Proceed, the refusals; and
// a pure black border, whose fully covered ring pixels count as ring pixels (they used not to, and
// the outside walks cut through the ring).
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"

#include <stdexcept>

using namespace icontest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kGreyBack = 0xC0C0C0, kRed = 0x0000FF;

class CircleBorderTest : public IconEditTest {
protected:
    // The program's main window has the graphics library started while the editor runs.
    void SetUp() override {
        IconEditTest::SetUp();
        gGdiPlusAvailable = true;
        ASSERT_TRUE(GdiplusStart(token_));
    }
    void TearDown() override {
        GdiplusStop(token_);
        gGdiPlusAvailable = true;
        IconEditTest::TearDown();
    }
    uintptr_t token_ = 0;
    void Open() {
        ed->mnuEffectsSub_Click(0);
        ASSERT_EQ(ed->ShownPanel(), 8);
    }
    // The result planes: colour, with bit 24 for a white mask.
    std::vector<uint32_t> Result() {
        std::vector<uint32_t> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                v.push_back(Px(ed->picImageRegion, x, y) |
                            (Px(ed->picMaskRegion, x, y) == kWhite ? 1u << 24 : 0u));
        return v;
    }
    std::vector<uint32_t> Planes() {
        std::vector<uint32_t> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                v.push_back(Px(ed->picImage, x, y) | (Px(ed->picMask, x, y) == kWhite ? 1u << 24 : 0u));
        return v;
    }
    static bool Grey(uint32_t c) { return (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16); }
};

TEST_F(CircleBorderTest, SimpleSingleRingClearsTheOutsideAndKeepsTheInside) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    const std::vector<uint32_t> before = Planes();
    Open();
    EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0x808080);
    EXPECT_EQ(ed->picCircleBorderColor.ToolTipText(), QStringLiteral("RGB(128, 128, 128)"));
    EXPECT_TRUE(ed->optCircleBorder(0).Value());
    ed->optCircleBorder(1).setValue(true);
    const std::vector<uint32_t> r = Result();
    auto at = [&](int x, int y) { return r[size_t(y * 32 + x)]; };
    // The corners outside the ring are transparent, image black.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {2, 2}})
        EXPECT_EQ(at(x, y), 1u << 24) << x << "," << y;
    // The ring touches all four sides; its pixels are opaque in the border colour or in tints
    // between it and the key colour (89 + 0.65 x 128 = 172).
    for (auto [x, y] : {std::pair{16, 0}, {0, 16}, {31, 15}, {15, 31}}) {
        const uint32_t c = at(x, y);
        EXPECT_EQ(c >> 24, 0u) << x << "," << y;
        EXPECT_TRUE(Grey(c) && (c & 0xFF) >= 128 && (c & 0xFF) <= 172) << std::hex << c;
    }
    // Inside: kept, transparent pixels included.
    EXPECT_EQ(at(8, 8), kRed);
    EXPECT_EQ(at(26, 22), before[size_t(22 * 32 + 26)]);
    EXPECT_EQ(at(26, 22) >> 24, 1u);
    // The preview at 1:1 over the grey background.
    EXPECT_EQ(Px(ed->picCircleBorder, 8, 8), kRed);
    EXPECT_EQ(Px(ed->picCircleBorder, 0, 0), kGreyBack);
    EXPECT_EQ(Planes(), before) << "nothing reaches the icon before Proceed";
    ed->cmdCancel_Click(8);
    EXPECT_EQ(Planes(), before);
}

TEST_F(CircleBorderTest, DefaultStyleHasTwoRingsWithALightGreyBand) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    const std::vector<uint32_t> r = Result();
    auto at = [&](int x, int y) { return r[size_t(y * 32 + x)]; };
    // Along row 16: the outer ring at 0, the band (212 or its fringe with 226) at 1 or 2, the inner
    // ring at 3, then the icon.
    EXPECT_LE(at(0, 16) & 0xFF, 172u);
    EXPECT_TRUE((at(1, 16) & 0xFF) >= 200 || (at(2, 16) & 0xFF) >= 200);
    EXPECT_LE(at(3, 16) & 0xFF, 172u);
    EXPECT_EQ(at(3, 16) >> 24, 0u);
    EXPECT_EQ(at(8, 16), 0xFF0000u) << "blue quarter inside";
}

// The fault: with a pure black border, ring pixels told by their colour lose every pixel that the
// ring covers fully (black on the black background). Ring pixels are known by where the ellipses
// drew, so the ring, the cleared outside and the kept inside are the same as with the default
// grey; only the ring's colours differ.
TEST_F(CircleBorderTest, APureBlackBorderGivesTheSameRingAsAnyOtherColour) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    const std::vector<uint32_t> icon = Planes();
    for (bool simple : {true, false}) {
        Open();
        ed->optCircleBorder(simple ? 1 : 0).setValue(true);
        ed->PreviewCircleBorder();
        const std::vector<uint32_t> grey = Result();
        ui::DialogService::PushColor(0);
        ed->picCircleBorderColor_Click();
        EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0);
        EXPECT_EQ(ed->picCircleBorderColor.ToolTipText(), QStringLiteral("RGB(0, 0, 0)"));
        const std::vector<uint32_t> black = Result();
        // Row by row the black ring starts and ends no further in than the grey one (the walks stop
        // at it), its pixels are black blended with the key colour (89, 89, 89) at most, and the
        // middle of the icon is kept.
        int ring = 0;
        for (int y = 0; y < 32; ++y) {
            auto first = [&](const std::vector<uint32_t> &v, int from, int step) {
                for (int x = from; x >= 0 && x < 32; x += step)
                    if ((v[size_t(y * 32 + x)] >> 24) == 0)
                        return x;
                return -1;
            };
            const int gl = first(grey, 0, 1), gr = first(grey, 31, -1), bl = first(black, 0, 1),
                      br = first(black, 31, -1);
            ASSERT_TRUE(gl >= 0 && bl >= 0) << y;
            EXPECT_LE(bl, gl) << simple << " row " << y;
            EXPECT_GE(br, gr) << simple << " row " << y;
            for (int x : {bl, br}) {
                ASSERT_TRUE(Grey(black[size_t(y * 32 + x)]) && (black[size_t(y * 32 + x)] & 0xFF) <= 89)
                    << std::hex << black[size_t(y * 32 + x)];
                ++ring;
            }
        }
        EXPECT_EQ(ring, 64);
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                ASSERT_EQ(black[size_t(y * 32 + x)], icon[size_t(y * 32 + x)]) << x << "," << y;
        EXPECT_EQ(black[16 * 32 + 8] & 0xFFFFFF, 0xFF0000u) << "the inside is kept";
        ed->cmdProceed_Click(8);
        EXPECT_EQ(ed->ShownPanel(), 0);
        EXPECT_EQ(Planes(), black);
        ASSERT_TRUE(Load("b24.ico"));
    }
}

TEST_F(CircleBorderTest, ColourChartTooltipsAndPicks) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    ed->picCircleBorderColorChart_MouseMove(0, 0, 5, 30);
    EXPECT_EQ(ed->picCircleBorderColorChart.ToolTipText(), QStringLiteral("RGB(80, 80, 80)"));
    ed->picCircleBorderColorChart_MouseMove(0, 0, 135, 5);
    EXPECT_EQ(ed->picCircleBorderColorChart.ToolTipText(), QStringLiteral("RGB(51, 51, 221)"));
    ed->picCircleBorderColorChart_MouseUp(1, 0, 5, 5);
    EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0x040404);
    EXPECT_EQ(ed->picCircleBorderColor.ToolTipText(), QStringLiteral("RGB(4, 4, 4)"));
    EXPECT_TRUE(Grey(Px(ed->picImageRegion, 16, 0)) && Px(ed->picImageRegion, 16, 0) < 0x5C5C5Cu)
        << "the preview follows: RGB(4, 4, 4) and its fringe with the key colour (91, 91, 91)";
    for (auto [x, y] : {std::pair{0.0f, 5.0f}, {5.0f, 0.0f}, {139.0f, 5.0f}, {5.0f, 40.0f}}) {
        ed->picCircleBorderColorChart_MouseUp(1, 0, x, y);
        EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0x040404) << x << "," << y;
    }
    ui::DialogService::PushCancel();
    ed->picCircleBorderColor_Click();
    EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0x040404);
    // Opening again resets the colour and the style.
    ed->optCircleBorder(1).setValue(true);
    ed->cmdCancel_Click(8);
    Open();
    EXPECT_EQ(ed->picCircleBorderColor.BackColor(), 0x808080);
    EXPECT_TRUE(ed->optCircleBorder(0).Value());
}

TEST_F(CircleBorderTest, WithAlphaThePreviewBlendsAndProceedSetsTheAlphaPlane) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    const uint32_t inside = Px(ed->picAlpha, 20, 20);
    Open();
    // Yellow at alpha 204 over the grey: p = 80, (20 x 192 + 80 x 255) / 100 = 242, (20 x 192) / 100 = 38.
    EXPECT_EQ(Px(ed->picCircleBorder, 20, 20), 0x26F2F2u);
    EXPECT_EQ(Px(ed->picCircleBorder, 0, 0), kGreyBack);
    const size_t undo = ed->UndoList.size();
    ed->cmdProceed_Click(8);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_EQ(Px(ed->picAlpha, 0, 0), 0u) << "outside black";
    EXPECT_EQ(Px(ed->picAlpha, 16, 0), kWhite) << "ring white";
    EXPECT_EQ(Px(ed->picAlpha, 20, 20), inside) << "inside unchanged";
    EXPECT_EQ(Px(ed->picMask, 0, 0), kWhite);
    EXPECT_EQ(Px(ed->picImage, 0, 0), 0u);
    EXPECT_EQ(ed->WorkingAlpha[0](20, 20), uint8_t(inside & 0xFF)) << "the working array is rebuilt";
}

TEST_F(CircleBorderTest, RefusalsLeaveTheIconAlone) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    const std::vector<uint32_t> before = Planes();
    // An alpha array that does not fit the icon.
    ed->WorkingAlpha[0].redim(0, 15, 0, 15);
    ed->mnuEffectsSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Alpha bytes for this icon discrepant.  Operation aborted.")});
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Planes(), before);
    // A preview that failed on its way: Proceed refuses.
    ASSERT_TRUE(Load("b24.ico"));
    const std::vector<uint32_t> icon = Planes();
    ed->CircleBorderFaultForTest = [] { throw std::runtime_error("drawing failed"); };
    Open();
    ed->CircleBorderFaultForTest = nullptr;
    ui::MsgBoxService::ClearLog();
    const size_t undo = ed->UndoList.size();
    ed->cmdProceed_Click(8);
    EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
    EXPECT_EQ(ed->ShownPanel(), 8);
    EXPECT_EQ(Planes(), icon);
    EXPECT_EQ(ed->UndoList.size(), undo);
    EXPECT_FALSE(ed->Containers[0].Changed);
    // A later preview that completes can be applied.
    ed->optCircleBorder(1).setValue(true);
    ed->cmdProceed_Click(8);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Px(ed->picMask, 0, 0), kWhite);
    // Without the graphics library the item reports it (through the library's message) and opens
    // nothing.
    gGdiPlusAvailable = false;
    ed->mnuEffectsSub_Click(0);
    EXPECT_EQ(ed->ShownPanel(), 0);
}

} // namespace
