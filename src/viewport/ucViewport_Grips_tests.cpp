// The canvas-resize grips and the rulers.
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

using vptest::At;
using vptest::Host;
using vptest::PatternColor;

namespace {
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kMark = 0x808080;

int VisibleGrips(Host &h) {
    int n = 0;
    for (auto &g : h.vp.picGrip)
        n += g->Visible();
    return n;
}

// Drags grip i as a pointer moving in control pixels from the grip's middle to (x, y), in steps of
// at most 3 pixels; the grip's handlers get positions relative to the grip where it is at each step.
void DragGrip(Host &h, int i, double x, double y, bool release = true) {
    ui::PictureBox &g = *h.vp.picGrip[size_t(i)];
    double px = g.Left() + 1, py = g.Top() + 1;
    h.vp.picGrip_MouseDown(int16_t(i), 1, 0, 1, 1);
    const int steps = int(std::max(std::abs(x - px), std::abs(y - py)) / 3) + 1;
    const double sx = (x - px) / steps, sy = (y - py) / steps;
    for (int s = 0; s < steps; ++s) {
        px += sx;
        py += sy;
        h.vp.picGrip_MouseMove(int16_t(i), 1, 0, float(px - g.Left()), float(py - g.Top()));
    }
    if (release)
        h.vp.picGrip_MouseUp(int16_t(i), 1, 0, float(px - g.Left()), float(py - g.Top()));
}

bool Grey(ui::PictureBox &p, int x, int y) {
    return p.Point(x, y) == kMark;
}
} // namespace

TEST(ucViewportGrips, GripsShowAroundAWhollyVisibleImageAtZoomOne) {
    struct Case {
        int w, h, grips;
    };
    for (const Case c :
         {Case{100, 80, 8}, Case{16, 16, 8}, Case{15, 16, 0}, Case{397, 297, 0}, Case{397, 200, 8}}) {
        Host h(400, 300);
        h.load(c.w, c.h);
        EXPECT_EQ(VisibleGrips(h), c.grips) << c.w << " x " << c.h;
    }
    Host h(400, 300);
    h.load(100, 80);
    // Around the image, touching it.
    EXPECT_DOUBLE_EQ(h.vp.picGrip[0]->Top(), 110 - 3);
    EXPECT_DOUBLE_EQ(h.vp.picGrip[6]->Left(), 250);
    EXPECT_DOUBLE_EQ(h.vp.picGrip[6]->Top(), 190);
    EXPECT_DOUBLE_EQ(h.vp.shpDrag.Width() - 2, 100);
    h.vp.setGripsForViewportResizeByDragging(1);
    EXPECT_EQ(VisibleGrips(h), 4);
    EXPECT_TRUE(h.vp.picGrip[3]->Visible());
    EXPECT_FALSE(h.vp.picGrip[4]->Visible());
    h.vp.setGripsForViewportResizeByDragging(2);
    EXPECT_EQ(VisibleGrips(h), 0);
    h.vp.setGripsForViewportResizeByDragging(7);
    EXPECT_EQ(h.vp.GripsForViewportResizeByDragging(), 0);
    EXPECT_EQ(VisibleGrips(h), 8);
    // Zoom, a tool or a bar take them away.
    h.vp.setCanvasOp(0);
    EXPECT_EQ(VisibleGrips(h), 0);
}

TEST(ucViewportGrips, DraggingTheTopGripUpAddsWhiteRowsAtTheTop) {
    Host h(400, 300);
    h.load(100, 80);
    h.clearEvents();
    const double top = h.vp.picGrip[0]->Top();
    DragGrip(h, 0, h.vp.picGrip[0]->Left() + 1, top + 1 - 10, false);
    EXPECT_EQ(h.events.first(), QStringLiteral("NotifyDragResizeProforma 100 80"));
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyDragResizeProforma 100 90"));
    EXPECT_TRUE(h.vp.shpDrag.Visible());
    EXPECT_TRUE(h.vp.picVisualHorizontal.Visible());
    h.vp.picGrip_MouseUp(0, 1, 0, 1, 1);
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyDragResize"));
    ASSERT_EQ(h.vp.DIB.DIBWidth(), 100);
    ASSERT_EQ(h.vp.DIB.DIBHeight(), 90);
    EXPECT_EQ(At(h.vp.DIB, 5, 9), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 5, 10), PatternColor(5, 0));
    EXPECT_EQ(At(h.vp.DIB, 99, 89), PatternColor(99, 79));
    EXPECT_FALSE(h.vp.shpDrag.Visible());
    EXPECT_EQ(h.vp.picDispScaleHeight(), 90);
}

TEST(ucViewportGrips, TheResizedCanvasKeepsTheImagesAlphaAndExactColours) {
    Host h(400, 300);
    h.load(100, 80);
    // A translucent pixel and a colour the display might change.
    uint8_t *px = h.vp.DIB.DIBBitsPtr() + size_t(h.vp.DIB.DIBHeight() - 1) * h.vp.DIB.BytesPerScanline();
    px[0] = 1, px[1] = 2, px[2] = 3, px[3] = 0x80; // image pixel (0, 0), rows bottom-up
    h.vp.DIB.setDIBhasAlpha(true);
    DragGrip(h, 2, h.vp.picGrip[2]->Left() + 1, h.vp.picGrip[2]->Top() + 1 + 6);
    ASSERT_EQ(h.vp.DIB.DIBHeight(), 86);
    const uint8_t *q = h.vp.DIB.DIBBitsPtr() + size_t(h.vp.DIB.DIBHeight() - 1) * h.vp.DIB.BytesPerScanline();
    EXPECT_EQ(q[0], 1);
    EXPECT_EQ(q[1], 2);
    EXPECT_EQ(q[2], 3);
    EXPECT_EQ(q[3], 0x80);
    EXPECT_TRUE(h.vp.DIB.DIBhasAlpha());
    EXPECT_EQ(At(h.vp.DIB, 50, 85), kWhite);
}

TEST(ucViewportGrips, TheCanvasNeverShrinksBelowSixteenPixels) {
    Host h(400, 300);
    h.load(100, 80);
    DragGrip(h, 3, 390, h.vp.picGrip[3]->Top() + 1);
    EXPECT_EQ(h.vp.DIB.DIBWidth(), 16);
    // The old image's right part is kept (the left edge moved).
    EXPECT_EQ(At(h.vp.DIB, 15, 0), PatternColor(99, 0));
    DragGrip(h, 0, h.vp.picGrip[0]->Left() + 1, 290);
    EXPECT_GE(h.vp.DIB.DIBHeight(), 16);
    EXPECT_LT(h.vp.DIB.DIBHeight(), 20);
}

TEST(ucViewportGrips, APointerThatLeavesTheEdgeBandIsNotFollowed) {
    Host h(400, 300);
    h.load(100, 80);
    ui::PictureBox &g = *h.vp.picGrip[0];
    h.vp.picGrip_MouseDown(0, 1, 0, 1, 1);
    const double before = g.Top();
    h.vp.picGrip_MouseMove(0, 1, 0, 1, -12); // 13 pixels up in one step
    EXPECT_DOUBLE_EQ(g.Top(), before);
    EXPECT_EQ(g.MousePointer(), ui::vbDefault);
    h.clearEvents();
    h.vp.picGrip_MouseUp(0, 1, 0, 1, -12);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("NotifyDragResize")}); // size unchanged
    EXPECT_EQ(h.vp.DIB.DIBHeight(), 80);
    EXPECT_EQ(At(h.vp.DIB, 3, 3), PatternColor(3, 3));
}

// ---- rulers -------------------------------------------------------------------------------------------
TEST(ucViewportRulers, PixelMarksAtZoomOneStandAlongTheImage) {
    Host h(400, 300);
    h.vp.state().ScreenDpiX = h.vp.state().ScreenDpiY = 96;
    h.vp.setShowRulers(true);
    h.load(300, 237);
    ui::PictureBox &r = h.vp.picRulerHor;
    // The mark of column 0 stands one pixel left of the image; a long one (every 50).
    const int c0 = int(h.vp.picDisp.Left()) - 1 - 17;
    for (int y : {0, 3, 11, 14})
        EXPECT_TRUE(Grey(r, c0 + 1, y) || Grey(r, c0, y)) << y;
    auto longAt = [&](int col) { return Grey(r, c0 + col, 3) && Grey(r, c0 + col, 11); };
    auto shortAt = [&](int col) {
        return Grey(r, c0 + col, 1) && !Grey(r, c0 + col, 3) && Grey(r, c0 + col, 13);
    };
    EXPECT_TRUE(longAt(50));
    EXPECT_TRUE(longAt(150));
    EXPECT_TRUE(shortAt(10));
    EXPECT_TRUE(shortAt(120));
    EXPECT_FALSE(Grey(r, c0 + 5, 0));
    // Labels in dark text near their marks: "100" around column 100, nothing between the labels.
    auto text = [&](int from, int to) {
        int n = 0;
        for (int x = c0 + from; x < c0 + to; ++x)
            for (int y = 4; y < 11; ++y)
                n += (r.Point(x, y) & 0xFF) < 0x60;
        return n;
    };
    EXPECT_GT(text(90, 110), 3);
    EXPECT_EQ(text(30, 70), 0);
    // The vertical ruler: the image starts at picDisp's top 40, its marks at ruler row 23.
    ASSERT_DOUBLE_EQ(h.vp.picDisp.Top(), 40);
    ui::PictureBox &v = h.vp.picRulerVer;
    EXPECT_TRUE(Grey(v, 3, 23) && Grey(v, 11, 23));
    EXPECT_TRUE(Grey(v, 3, 73) && Grey(v, 3, 123));
    EXPECT_TRUE(Grey(v, 1, 33) && !Grey(v, 3, 33));
}

TEST(ucViewportRulers, ZoomAndScrollMoveTheMarks) {
    Host h(400, 300);
    h.vp.state().ScreenDpiX = h.vp.state().ScreenDpiY = 96;
    h.vp.setShowRulers(true);
    h.load(1000, 800);
    ui::PictureBox &r = h.vp.picRulerHor;
    // Scrolled to column 250: the strip is copied 51 pixels to the left, so column 300's long mark
    // stands at ruler x 49 and column 310's short one at 59.
    h.vp.SetScrollValues(250, 0);
    EXPECT_TRUE(Grey(r, 49, 3) && Grey(r, 49, 11));
    EXPECT_TRUE(Grey(r, 59, 1) && !Grey(r, 59, 3));
    // Zoom 2, home: marks every 20 view pixels, long ones every 100.
    h.vp.SetScrollValues(0, 0);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    EXPECT_TRUE(Grey(r, 100, 3));
    EXPECT_TRUE(Grey(r, 20, 1) && !Grey(r, 20, 3));
    EXPECT_FALSE(Grey(r, 10, 0));
}

TEST(ucViewportRulers, InchesAndCentimetresUseTheScreenResolution) {
    struct Case {
        int32_t unit;
        int16_t mm;
        int minor, mid;
    };
    for (const Case c : {Case{1, 0, 12, 48}, Case{2, 0, 19, 19}, Case{2, -1, 4, 20}}) {
        Host h(400, 300);
        h.vp.state().ScreenDpiX = h.vp.state().ScreenDpiY = 96;
        h.vp.setRulerUnit(c.unit);
        h.vp.setRuler_CM_MarkMM(c.mm);
        h.vp.setShowRulers(true);
        h.load(1000, 800);
        EXPECT_EQ(h.vp.state().RulerMinorX, c.minor) << c.unit << "," << c.mm;
        EXPECT_EQ(h.vp.state().RulerMidX, c.mid);
        ui::PictureBox &r = h.vp.picRulerHor;
        EXPECT_TRUE(Grey(r, c.minor, 1));
        EXPECT_TRUE(Grey(r, c.mid, 3));
    }
}

TEST(ucViewportRulers, TheCornerAndTheMarkers) {
    Host h(400, 300);
    h.vp.setShowRulers(true);
    h.load(100, 80);
    h.clearEvents();
    h.vp.picJunctionRulers_DblClick();
    EXPECT_EQ(h.events, QStringList{QStringLiteral("NotifyJunctionRulersDblClicked")});
    EXPECT_TRUE(h.vp.ShowRulers());
    // The markers stand at the pointer over the image, and leave with it.
    h.vp.picDisp_MouseMove(0, 0, 30, 20);
    EXPECT_TRUE(h.vp.shpMarkerW.Visible());
    EXPECT_DOUBLE_EQ(h.vp.shpMarkerW.Left(), h.vp.picDisp.Left() + 30 - 17);
    EXPECT_DOUBLE_EQ(h.vp.shpMarkerH.Top(), h.vp.picDisp.Top() + 20 - 17);
    h.clearEvents();
    h.vp.UserControl_MouseMove(0, 0, 2, 2);
    EXPECT_FALSE(h.vp.shpMarkerW.Visible());
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
    h.vp.setShowRulers(false);
    EXPECT_FALSE(h.vp.picRulerHor.Visible());
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Left(), 150);
}
