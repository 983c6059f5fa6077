#include "viewport/tools/ToolCustomBrush.h"

#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::Host;

constexpr int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF;

struct CustomHost : Host {
    CustomHost() : Host(300, 220) {
        load(260, 200, [](int32_t, int32_t) { return kWhite; });
        vp.setCanvasOp(0);
        vp.setBrushStyle(8);
    }
    // A w x h brush painting `color` where `opaque` says, transparent elsewhere.
    void loadBrush(
        int32_t w, int32_t h, int32_t color = kRed,
        const std::function<bool(int32_t, int32_t)> &opaque = [](int32_t, int32_t) { return true; }) {
        vptest::Fill(vp.DIBCustomBrush, w, h, [&](int32_t x, int32_t y) { return opaque(x, y) ? color : 0; });
        vptest::Fill(vp.DIBCustomBrushMask, w, h,
                     [&](int32_t x, int32_t y) { return opaque(x, y) ? 0 : kWhite; });
    }
    bool painted(int x, int y) { return At(vp.DIB, x, y) != kWhite; }
};

TEST(CustomBrushTool, ThePressPrintsCentredOnThePointer) {
    for (int w : {16, 15}) {
        CustomHost h;
        h.loadBrush(w, w);
        h.clearEvents();
        h.vp.picDisp_MouseDown(1, 0, 100, 100);
        // 100 - 8 = 92; 100 - 7.5 = 92.5, cut to 92.
        EXPECT_TRUE(h.painted(92, 92)) << w;
        EXPECT_TRUE(h.painted(92 + w - 1, 92 + w - 1)) << w;
        EXPECT_FALSE(h.painted(91, 92)) << w;
        EXPECT_FALSE(h.painted(92 + w, 92)) << w;
        EXPECT_EQ(h.shown(92, 92), kRed);
        h.vp.picDisp_MouseUp(1, 0, 100, 100);
        EXPECT_EQ(h.events,
                  (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo")}));
    }
}

// After a press at (100, 100) each move goes (dx, dy) further from the press; `printed` tells
// whether the last move laid a print with its top-left at the new position.
TEST(CustomBrushTool, MovesPrintOnlyOnceThePointerIsFarEnough) {
    struct Case {
        int w;
        int16_t shape, manner;
        std::vector<std::pair<int, int>> moves;
        bool printed;
    };
    const Case cases[] = {
        {16, 0, 0, {{15, 0}}, false},
        {16, 0, 0, {{16, 0}}, true},
        {16, 0, 0, {{10, 0}, {16, 0}}, true}, // measured from the last print, not the last move
        {16, 0, 1, {{7, 0}}, false},
        {16, 0, 1, {{8, 0}}, true},
        {15, 0, 1, {{7, 0}}, false}, // 7.5 > 7
        {15, 0, 1, {{8, 0}}, true},
        {16, 1, 0, {{12, 12}}, false}, // distance 17, yet the squares overlap
        {16, 0, 0, {{12, 12}}, true},
        {16, 1, 0, {{16, 1}}, true},
    };
    for (const Case &c : cases) {
        CustomHost h;
        h.loadBrush(c.w, c.w);
        h.vp.setCustomBrushShape(c.shape);
        h.vp.setCustomBrushApplyManner(c.manner);
        h.vp.picDisp_MouseDown(1, 0, 100, 100);
        for (auto [dx, dy] : c.moves)
            h.vp.picDisp_MouseMove(1, 0, float(100 + dx), float(100 + dy));
        const auto [dx, dy] = c.moves.back();
        const int x = 92 + dx + c.w - 1, y = 92 + dy + c.w - 1; // the new print's far corner
        EXPECT_EQ(h.painted(x, y), c.printed)
            << c.w << " shape " << c.shape << " manner " << c.manner << " move " << dx << "," << dy;
        h.vp.picDisp_MouseUp(1, 0, 100, 100);
    }
}

TEST(CustomBrushTool, AFarMoveLaysOnePrintAndShiftKeepsTheColumn) {
    CustomHost h;
    h.loadBrush(16, 16);
    h.vp.picDisp_MouseDown(1, 0, 40, 40);
    h.vp.picDisp_MouseMove(1, 0, 111, 111); // 100 pixels along the diagonal
    h.vp.picDisp_MouseUp(1, 0, 111, 111);
    EXPECT_TRUE(h.painted(103, 103));
    EXPECT_TRUE(h.painted(118, 118));
    EXPECT_FALSE(h.painted(75, 75)); // nothing along the way
    CustomHost s;
    s.loadBrush(16, 16);
    s.vp.picDisp_MouseDown(1, 0, 40, 40);
    s.vp.picDisp_MouseMove(1, 1, 90, 120); // Shift: the column stays
    EXPECT_TRUE(s.painted(32, 112));
    EXPECT_FALSE(s.painted(82, 112));
}

TEST(CustomBrushTool, TranslucentPrintsBlendBuildUpAndTheirBitmapsGoAtTheRelease) {
    CustomHost h;
    // White inside the opaque part stays unpainted by a translucent print.
    h.loadBrush(16, 16, kRed, [](int32_t x, int32_t y) { return !(x == 0 && y == 0); });
    gdi::SetPixelV(h.vp.DIBCustomBrush.DIBhDC(), 5, 5, kWhite);
    h.vp.setBrushTranslucencyPercent(50);
    h.vp.setCustomBrushApplyManner(1);
    h.vp.picDisp_MouseDown(1, 0, 100, 100); // print at (92, 92)
    EXPECT_EQ(At(h.vp.DIB, 93, 93), 0x8080FF);
    EXPECT_EQ(At(h.vp.DIB, 92, 92), kWhite); // the mask's transparent corner
    EXPECT_EQ(At(h.vp.DIB, 97, 97), kWhite); // the brush's own white
    h.vp.picDisp_MouseMove(1, 0, 108, 100);  // overlap: a second print at (100, 92)
    EXPECT_EQ(At(h.vp.DIB, 101, 93), 0x4040FF);
    EXPECT_EQ(At(h.vp.DIB, 112, 93), 0x8080FF);
    EXPECT_TRUE(h.vp.DIBregion.DIBhDIB());
    h.vp.picDisp_MouseUp(1, 0, 108, 100);
    EXPECT_FALSE(h.vp.DIBregion.DIBhDIB());
    EXPECT_FALSE(h.vp.ScratchDIB2.DIBhDIB());
}

TEST(CustomBrushTool, WithoutABrushTheStrokePaintsNothingButStillEndsWithUndo) {
    CustomHost h;
    h.clearEvents();
    h.drag(50, 50, 150, 120);
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 260; x += 5)
            ASSERT_FALSE(h.painted(x, y)) << x << "," << y;
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo")}));
}

} // namespace
