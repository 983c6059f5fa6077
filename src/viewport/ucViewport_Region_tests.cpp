// The floating selection through the region tools' handlers: lifting, moving, dropping, pastes
// supplied by the host, the blends, the shifts with the view, flips and turns; and the members of
// the public surface that act on it.
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

using vptest::At;
using vptest::Host;
using vptest::PatternColor;

namespace {
constexpr int32_t kWhite = 0xFFFFFF;

// A 100 x 80 pattern image in a 400 x 300 canvas at zoom 1, with a 20 x 10 rectangle lifted from
// image pixel (10, 10).
struct Lifted : Host {
    explicit Lifted(int32_t op = 11) {
        load(100, 80);
        vp.setCanvasOp(op);
        drag(10, 10, 29, 19);
    }
};
} // namespace

TEST(ucViewportRegion, LiftingARectangleFloatsItWithoutChangingTheImage) {
    Lifted h;
    EXPECT_TRUE(h.events.contains(QStringLiteral("NotifyRegionStatus")));
    EXPECT_TRUE(h.vp.RegionMoveReady());
    EXPECT_FALSE(h.vp.RegionPastedOrMoved());
    EXPECT_EQ(h.vp.DIBregion.DIBWidth(), 20);
    EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 10);
    EXPECT_EQ(At(h.vp.DIBregion, 0, 0), PatternColor(10, 10));
    EXPECT_EQ(At(h.vp.DIBregion, 19, 9), PatternColor(29, 19));
    EXPECT_EQ(At(h.vp.DIB, 10, 10), PatternColor(10, 10));
    // The snapshot has the hole, white.
    EXPECT_EQ(At(h.vp.DIBsnap, 10, 10), kWhite);
    EXPECT_EQ(At(h.vp.DIBsnap, 30, 10), PatternColor(30, 10));
    int32_t x1, y1, x2, y2;
    h.vp.GetDIBRegionData(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}), (std::vector<int32_t>{10, 10, 29, 19}));
    // Dropped without a move: no undo step, the image as it was.
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 5, 70);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("NotifyRegionStatus"), QStringLiteral("DispMeasureClear")}));
    EXPECT_EQ(At(h.vp.DIB, 10, 10), PatternColor(10, 10));
    EXPECT_FALSE(h.vp.RegionMoveReady());
}

TEST(ucViewportRegion, MovingLeavesAWhiteHoleAndDroppingCommitsWithOneUndoStep) {
    Lifted h;
    h.clearEvents();
    h.drag(15, 15, 55, 45);
    EXPECT_TRUE(h.events.contains(QStringLiteral("NotifyRegionMoved")));
    EXPECT_TRUE(h.vp.RegionPastedOrMoved());
    EXPECT_EQ(At(h.vp.DIB, 50, 40), PatternColor(10, 10));
    EXPECT_EQ(At(h.vp.DIB, 69, 49), PatternColor(29, 19));
    EXPECT_EQ(At(h.vp.DIB, 10, 10), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 29, 19), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 30, 10), PatternColor(30, 10));
    // The view shows it too.
    EXPECT_EQ(h.shown(60, 45), PatternColor(20, 15));
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 5, 70);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("NotifyToPrepareUndo"), QStringLiteral("NotifyRegionStatus"),
                           QStringLiteral("DispMeasureClear")}));
    EXPECT_EQ(At(h.vp.DIB, 50, 40), PatternColor(10, 10));
    EXPECT_EQ(h.shown(50, 40), PatternColor(10, 10));
}

TEST(ucViewportRegion, AnOvalLeavesAWhiteEllipseAndCarriesOnlyItsShape) {
    Lifted h(12);
    ASSERT_TRUE(h.vp.RegionMoveReady());
    EXPECT_EQ(At(h.vp.DIBmask, 0, 0), kWhite);
    EXPECT_EQ(At(h.vp.DIBmask, 10, 5), 0);
    EXPECT_EQ(At(h.vp.DIBregion, 0, 0), 0); // black outside the shape
    h.drag(20, 15, 60, 45);
    // Moved by (40, 30): the middle came along, the corner of the rectangle did not.
    EXPECT_EQ(At(h.vp.DIB, 60, 45), PatternColor(20, 15));
    EXPECT_EQ(At(h.vp.DIB, 50, 40), PatternColor(50, 40));
    EXPECT_EQ(At(h.vp.DIB, 20, 15), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 10, 10), PatternColor(10, 10));
}

TEST(ucViewportRegion, TheDragStopsAtTheLimitsThatKeepEightPixelsOnTheCanvas) {
    Lifted h;
    // Grabbed near its bottom-right corner and dragged to the view's corner: moves outside picDisp
    // are ignored, so the pointer stops at (0, 0) and the limits hold the region.
    h.drag(29, 19, 0, 0);
    int32_t x1, y1, x2, y2;
    h.vp.GetDIBRegionData(x1, y1, x2, y2);
    EXPECT_EQ(x1, 8 - 20);
    EXPECT_EQ(y1, 8 - 10);
}

// The host's protocol for a paste: the region's bitmaps, the tool, the flags, then the float.
TEST(ucViewportRegion, APasteFloatsAtTheTopLeftOfTheVisiblePartAndCountsAsAChange) {
    Host h;
    h.load(1000, 900);
    h.vp.SetScrollValues(300, 200);
    vptest::Fill(h.vp.DIBregion, 12, 12, [](int32_t, int32_t) { return 0x0000FF; });
    h.vp.setCanvasOp(11);
    h.vp.setPasteOn(true);
    h.vp.PrepareRegionDragging(0, 0, 11, 11);
    h.vp.UpdateRegionDragging();
    h.vp.ViewportPicPaint();
    EXPECT_TRUE(h.vp.RegionPastedOrMoved());
    EXPECT_EQ(At(h.vp.DIB, 300, 200), 0x0000FF);
    EXPECT_EQ(At(h.vp.DIB, 311, 211), 0x0000FF);
    EXPECT_EQ(At(h.vp.DIB, 312, 200), PatternColor(312, 200));
    EXPECT_EQ(h.shown(5, 5), 0x0000FF);
    // Taking the paste back restores the image and ends the tool.
    h.vp.setPasteOn(false);
    EXPECT_EQ(At(h.vp.DIB, 300, 200), PatternColor(300, 200));
    EXPECT_EQ(h.vp.CanvasOp(), 20);
    EXPECT_FALSE(h.vp.RegionMoveReady());
    // With nothing floating, it only stores the value.
    h.vp.setPasteOn(true);
    EXPECT_TRUE(h.vp.PasteOn());
    h.vp.setPasteOn(false);
    EXPECT_FALSE(h.vp.PasteOn());
}

TEST(ucViewportRegion, ATransparentPasteShowsOnlyItsShape) {
    Host h;
    h.load(100, 80);
    // A 10 x 10 region whose right half is outside its shape.
    vptest::Fill(h.vp.DIBmask, 10, 10, [](int32_t x, int32_t) { return x < 5 ? 0 : kWhite; });
    vptest::Fill(h.vp.DIBregion, 10, 10, [](int32_t x, int32_t) { return x < 5 ? 0x00FF00 : 0; });
    h.vp.setCanvasOp(11);
    h.vp.setPasteOn(true);
    h.vp.setRegionTransparent(true);
    h.vp.PrepareRegionDragging(0, 0, 9, 9);
    EXPECT_EQ(At(h.vp.DIB, 2, 2), 0x00FF00);
    EXPECT_EQ(At(h.vp.DIB, 7, 2), PatternColor(7, 2));
}

TEST(ucViewportRegion, TranslucentRegionsBlendOnceTheDragEnds) {
    struct Case {
        int16_t percent;
        int32_t expected;
    };
    // Region pure red (0x0000FF) over a grey 0x404040 image.
    for (const Case c : {Case{0, 0x404040}, Case{100, 0x0000FF}, Case{50, 0x2020A0}}) {
        Host h;
        h.load(60, 40, [](int32_t, int32_t) { return 0x404040; });
        vptest::Fill(h.vp.DIBregion, 10, 10, [](int32_t, int32_t) { return 0x0000FF; });
        h.vp.setCanvasOp(11);
        h.vp.setPasteOn(true);
        h.vp.setRegionTranslucent(true);
        h.vp.setTranslucentPercent(c.percent);
        h.vp.PrepareRegionDragging(0, 0, 9, 9);
        h.vp.UpdateRegionDragging_Process_Translucent();
        EXPECT_EQ(At(h.vp.DIB, 4, 4), c.expected) << c.percent;
        // Dragged: shown opaque while it moves, blended at the release.
        h.vp.picDisp_MouseDown(1, 0, 2, 2);
        h.vp.picDisp_MouseMove(1, 0, 22, 12);
        EXPECT_EQ(At(h.vp.DIB, 24, 14), 0x0000FF);
        h.vp.picDisp_MouseUp(1, 0, 22, 12);
        EXPECT_EQ(At(h.vp.DIB, 24, 14), c.expected) << c.percent;
        EXPECT_EQ(At(h.vp.DIB, 4, 4), 0x404040);
        clsDIB out;
        h.vp.GetTranslucentRegion(out);
        ASSERT_EQ(out.DIBWidth(), 10);
        EXPECT_EQ(At(out, 3, 3), c.expected);
    }
}

TEST(ucViewportRegion, ScrollingKeepsTheRegionOnItsImagePixels) {
    Host h;
    h.load(1000, 900);
    h.vp.setCanvasOp(11);
    h.drag(10, 10, 49, 29);
    h.drag(20, 20, 120, 70); // moved by (100, 50)
    ASSERT_EQ(At(h.vp.DIB, 110, 60), PatternColor(10, 10));
    h.vp.SetScrollValues(40, 30);
    EXPECT_FLOAT_EQ(h.vp.state().DragX1, 110 - 40);
    EXPECT_FLOAT_EQ(h.vp.state().DragY1, 60 - 30);
    EXPECT_EQ(At(h.vp.DIB, 110, 60), PatternColor(10, 10));
    EXPECT_EQ(At(h.vp.DIB, 10, 10), kWhite);
    EXPECT_EQ(h.shown(75, 35), PatternColor(15, 15));
    // After the host window changed size the region still lies on the same pixels.
    h.vp.Move(0, 0, ui::Twips::FromPixelsX(300), ui::Twips::FromPixelsY(250));
    h.vp.AdjRegionDispPos_After_FormMax();
    int32_t sx = 0, sy = 0;
    h.vp.GetVisibleStartInfo(sx, sy);
    EXPECT_EQ(h.vp.state().DragX1, float(110 - sx));
    EXPECT_EQ(At(h.vp.DIB, 110, 60), PatternColor(10, 10));
}

TEST(ucViewportRegion, FlipsAndTurnsActOnTheRegionOrTheWholeImage) {
    {
        Host h;
        h.load(100, 80);
        h.vp.doRotateOperation(3);
        EXPECT_EQ(h.vp.DIB.DIBWidth(), 80);
        EXPECT_EQ(h.vp.DIB.DIBHeight(), 100);
        EXPECT_EQ(h.vp.picDispScaleWidth(), 80);
        h.vp.doRotateOperation(7); // nothing
        EXPECT_EQ(h.vp.DIB.DIBWidth(), 80);
    }
    Lifted h;
    h.vp.doRotateOperation(2);
    EXPECT_EQ(h.vp.DIBregion.DIBWidth(), 10);
    EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 20);
    EXPECT_FLOAT_EQ(h.vp.state().DragX2 - h.vp.state().DragX1, 9);
    EXPECT_FLOAT_EQ(h.vp.state().DragY2 - h.vp.state().DragY1, 19);
    // Turned anticlockwise: the region's top-right corner is now its top-left.
    EXPECT_EQ(At(h.vp.DIB, 10, 10), PatternColor(29, 10));
    EXPECT_EQ(At(h.vp.DIB, 25, 15), kWhite); // the old place, uncovered
    for (int i = 0; i < 3; ++i)
        h.vp.doRotateOperation(2);
    EXPECT_EQ(At(h.vp.DIBregion, 0, 0), PatternColor(10, 10));
    EXPECT_EQ(At(h.vp.DIB, 29, 19), PatternColor(29, 19));
    h.vp.doRotateOperation(0);
    EXPECT_EQ(At(h.vp.DIB, 10, 10), PatternColor(29, 10));
}

TEST(ucViewportMembers, CanvasOpTwentyAlwaysResetsOtherUnchangedValuesDoNothing) {
    Lifted h;
    h.vp.setCanvasOp(11); // unchanged: the region stays
    EXPECT_TRUE(h.vp.RegionMoveReady());
    EXPECT_TRUE(h.vp.Timer1.Enabled());
    h.vp.setCanvasOp(20);
    EXPECT_FALSE(h.vp.Timer1.Enabled());
    EXPECT_FALSE(h.vp.RegionMoveReady());
    EXPECT_EQ(h.vp.CurrentCursorName(), QString()); // no bars: the arrow
    h.vp.setCanvasOp(20);
    EXPECT_EQ(h.vp.CanvasOp(), 20);
}

TEST(ucViewportMembers, MarginIsKeptWithinOneToThree) {
    Host h;
    for (auto [in, out] : {std::pair{0, 1}, {7, 3}, {2, 2}, {-4, 1}, {3, 3}}) {
        h.vp.setViewportMargin(in);
        EXPECT_EQ(h.vp.ViewportMargin(), out) << in;
    }
}

TEST(ucViewportMembers, RegionDataCorrectsAnOffByOneDivision) {
    Host h;
    vptest::Fill(h.vp.DIBregion, 10, 4, vptest::PatternColor);
    h.vp.setMagnify(3);
    ViewportState &s = h.vp.state();
    s.DragX1 = 0;
    s.DragX2 = 24;
    int32_t x1, y1, x2, y2;
    h.vp.GetDIBRegionData(x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 9);
    s.DragX2 = 27;
    h.vp.GetDIBRegionData(x1, y1, x2, y2);
    EXPECT_EQ(x2, 9);
    s.DragX2 = 33;
    h.vp.GetDIBRegionData(x1, y1, x2, y2);
    EXPECT_EQ(x2, 11); // further off: unchanged
}

TEST(ucViewportMembers, RegionMoveReadyWritesOnlyForTheRectangleAndOvalTools) {
    Host h;
    h.load(100, 80);
    h.vp.setCanvasOp(15);
    vptest::Fill(h.vp.DIBregion, 10, 10, vptest::PatternColor);
    h.vp.setRegionMoveReady(true);
    h.vp.setCanvasOp(11);
    EXPECT_FALSE(h.vp.RegionMoveReady());
    h.vp.setRegionMoveReady(true);
    h.vp.state().DragX2 = 9;
    h.vp.state().DragY2 = 9;
    EXPECT_TRUE(h.vp.RegionMoveReady());
    h.vp.setRegionMoveReady(false);
    EXPECT_FLOAT_EQ(h.vp.state().DragX2, 0);
}

TEST(ucViewportMembers, PixelTooltipOffEmptiesTheTip) {
    Host h;
    h.vp.picDisp.setToolTipText(QStringLiteral("RGB(1, 2, 3)"));
    h.vp.setToShowPixelRGB(false);
    EXPECT_EQ(h.vp.picDisp.ToolTipText(), QString());
}

TEST(ucViewportMembers, SizesAndPositionsOfTheView) {
    Host h(400, 300);
    h.load(100, 80);
    int32_t x = 0, y = 0;
    h.vp.GetPicdispStartPos(x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 110);
    h.vp.GetCurrentSaveDIBSize(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(h.vp.ViewportScaleWidth(), 400);
    EXPECT_EQ(h.vp.ViewportNetScaleWidth(), 398);
    h.vp.setShowRulers(true);
    EXPECT_EQ(h.vp.ViewportNetScaleHeight(), 300 - 2 - 17);
    EXPECT_EQ(h.vp.ViewportWidth(), int32_t(std::nearbyint(ui::Twips::FromPixelsX(400))));
}
