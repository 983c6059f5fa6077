/*
 * Drives the Bezier tool through mouse events on a white 200 x 150 image and checks pixels, handle
 * positions and recorded events. A drag lays a chord that stays pending with four handles; the
 * tests then bend it, change its settings, fix it with a right press, or lose it by a change of
 * type or tool. Each test builds its own host, so no pending curve or event carries over to the
 * next. An undo notification marks the moment a curve is final, which is why several tests check
 * that none came.
 */
#include "viewport/tools/ToolBezier.h"

#include "viewport/tools/ToolDrawing_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::DrawHost;

// The cast relies on the engine having registered a ToolBezier for canvas op 6. The graphics
// library starts switched off, so pixel counts come from the plain drawing path unless a test
// turns it on.
struct BezierHost : DrawHost {
    BezierHost() : DrawHost(6) {
        gdiplus(false);
        bezier = static_cast<ToolBezier *>(engine->branch(6));
    }
    void chord(float x1, float y1, float x2, float y2) { drag(x1, y1, x2, y2); }
    // Drags handle i to picDisp point (x, y) as the user does: a move with the button held starts
    // the handle's drag, the next moves carry it, the release drops it (positions on the handle).
    void dragNode(int16_t i, float x, float y) {
        // The reference matters: Left and Top are read again for each call. For handle 1 at (37,
        // 47) and target (40, 10) the second move passes (3, -37); once the handle sits at (37, 7)
        // the release passes (3, 3), the same point.
        const ui::Image &n = *vp.imgNode[size_t(i)];
        bezier->imgNode_MouseMove(i, 1, 0, 3, 3);
        bezier->imgNode_MouseMove(i, 1, 0, x - float(n.Left()), y - float(n.Top()));
        bezier->imgNode_MouseUp(i, 1, 0, x - float(n.Left()), y - float(n.Top()));
    }
    std::pair<int, int> node(int i) const {
        return {int(vp.imgNode[size_t(i)]->Left()), int(vp.imgNode[size_t(i)]->Top())};
    }
    ToolBezier *bezier = nullptr;
};

TEST(ToolBezier, ShortChordMakesNothing) {
    BezierHost h;
    h.clearEvents();
    h.chord(20, 50, 38, 50);
    EXPECT_EQ(h.paintedAll(), 0);
    EXPECT_FALSE(h.vp.BezierInProgress());
    EXPECT_FALSE(h.vp.imgNode[0]->Visible());
    // The one event comes from the engine's common press step; the release reports no change, so
    // no undo step is prepared.
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
}

TEST(ToolBezier, ChordIsLaidThinWithFourHandlesAndARightPressFixesIt) {
    BezierHost h;
    h.vp.setBrushSize(5);
    h.vp.setBezierType(1); // a filled curve lays its chord one pixel wide
    h.clearEvents();
    h.chord(20, 50, 80, 50);
    EXPECT_TRUE(h.vp.BezierInProgress());
    for (int x = 20; x <= 80; ++x)
        EXPECT_EQ(At(h.vp.DIB, x, 50), 0) << x;
    // 80 - 20 + 1 = 61 pixels with both ends, so the brush size of 5 did not widen the chord.
    EXPECT_EQ(h.paintedAll(), 61);
    const auto &b = h.vp.state().BezierPoints;
    // The inner points divide the chord in thirds: 60 / 3 = 20 pixels apart.
    const int xs[] = {20, 40, 60, 80};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.vp.imgNode[size_t(i)]->widget()->size(), QSize(7, 7));
        EXPECT_EQ(b[size_t(i)].x, xs[i]);
        EXPECT_EQ(b[size_t(i)].y, 50);
        EXPECT_TRUE(h.vp.imgNode[size_t(i)]->Visible());
        // A 7-pixel handle is centred on its point, so it starts 3 pixels before it: 50 - 3 = 47.
        EXPECT_EQ(h.node(i), (std::pair<int, int>{xs[i] - 3, 47}));
    }
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
    h.vp.picDisp_MouseDown(1, 0, 100, 100); // a left click while pending: nothing
    h.vp.picDisp_MouseUp(1, 0, 100, 100);
    EXPECT_TRUE(h.vp.BezierInProgress());
    h.clearEvents();
    h.vp.picDisp_MouseDown(2, 0, 100, 100);
    h.vp.picDisp_MouseUp(2, 0, 100, 100);
    // The order is fixed: the press clears the measurement, the tool then reports its status, and
    // the engine asks for the undo step last, after the release.
    EXPECT_EQ(h.events, (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyBezierStatus"),
                                     QStringLiteral("NotifyToPrepareUndo")}));
    EXPECT_FALSE(h.vp.BezierInProgress());
    EXPECT_FALSE(h.vp.imgNode[1]->Visible());
    EXPECT_EQ(h.vp.ScratchDIB.DIBhDIB(), 0u);
    EXPECT_EQ(h.paintedAll(), 61); // the chord stays as it was
}

TEST(ToolBezier, DraggingTheHandlesBendsTheCurveOverTheImageBeforeTheChord) {
    for (bool gdip : {false, true}) {
        BezierHost h;
        h.gdiplus(gdip);
        h.chord(20, 50, 80, 50);
        h.dragNode(1, 40, 10);
        h.dragNode(2, 60, 10);
        EXPECT_EQ(h.vp.state().BezierPoints[1].y, 10);
        EXPECT_EQ(h.node(2), (std::pair<int, int>{57, 7}));
        EXPECT_EQ(At(h.vp.DIB, 50, 50), 0xFFFFFF) << gdip; // the chord is gone
        EXPECT_GT(h.painted(48, 19, 52, 21), 0) << gdip;   // the middle: (50 + 3 x 10 + 3 x 10 + 50) / 8
        // The control points pull the curve upwards only, so nothing may be painted below the old
        // chord at row 50, apart from two rows of margin.
        EXPECT_EQ(h.painted(0, 53, 199, 149), 0) << gdip;
        EXPECT_EQ(h.bezier->DraggedNode(), -1);
    }
}

TEST(ToolBezier, PendingCurveFollowsItsSettings) {
    BezierHost h;
    h.chord(20, 50, 80, 50);
    h.vp.setColorToUse(0x0000FF);
    // The setter redraws the pending curve at once; no mouse event is needed.
    EXPECT_EQ(At(h.vp.DIB, 50, 50), 0x0000FF);
    const int thin = h.paintedAll();
    h.vp.setBrushSize(5);
    // A width of 5 should paint about five times the pixels; the factor 3 leaves room for the
    // shape of the ends.
    EXPECT_GT(h.paintedAll(), 3 * thin);
    h.clearEvents();
    h.vp.setBezierType(1); // throws the curve away
    EXPECT_EQ(h.paintedAll(), 0);
    EXPECT_FALSE(h.vp.BezierInProgress());
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
}

TEST(ToolBezier, FilledCurveWidthAndCapLeaveItAlone) {
    BezierHost h;
    h.vp.setBezierType(1);
    h.chord(20, 50, 80, 50);
    h.dragNode(1, 40, 10);
    const int before = h.paintedAll();
    h.vp.setBrushSize(7);
    h.vp.setBezierRoundCap(true);
    // A fill has no line width or cap, so these settings must neither repaint it differently nor
    // discard it as a change of type does.
    EXPECT_EQ(h.paintedAll(), before);
    EXPECT_TRUE(h.vp.BezierInProgress());
}

TEST(ToolBezier, TranslucentFillBlendsOnlyThroughTheGraphicsLibrary) {
    for (bool gdip : {true, false}) {
        BezierHost h;
        h.gdiplus(gdip);
        h.vp.setBezierType(1);
        h.vp.setBezierOpacity(50);
        h.chord(20, 80, 120, 80);
        h.dragNode(1, 50, 10);
        h.dragNode(2, 90, 10);
        // The curve's middle is at x = (20 + 150 + 270 + 120) / 8 = 70, y = (80 + 30 + 30 + 80) /
        // 8 = 27.5, so (70, 60) lies inside the fill. Black at 50 percent over white gives about
        // 127; without the library the fill is opaque, 0.
        EXPECT_NEAR(At(h.vp.DIB, 70, 60) & 0xFF, gdip ? 127 : 0, 2) << gdip;
    }
}

TEST(ToolBezier, ChangingTheToolRestoresTheImage) {
    BezierHost h;
    h.chord(20, 50, 80, 50);
    h.clearEvents();
    h.vp.setCanvasOp(0);
    EXPECT_EQ(h.paintedAll(), 0);
    EXPECT_FALSE(h.vp.imgNode[0]->Visible());
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
}

TEST(ToolBezier, HandlesStayOnTheirPointsAtAnotherZoom) {
    BezierHost h;
    h.chord(20, 50, 80, 50);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.updateBezierNodePositions();
    // Image point (20, 50) is at (40, 100) at zoom 2, while the handle keeps its own size and so
    // its 3-pixel offset.
    EXPECT_EQ(h.node(0), (std::pair<int, int>{1 + 40 - 3, 1 + 100 - 3}));
    EXPECT_EQ(h.node(3), (std::pair<int, int>{1 + 160 - 3, 1 + 100 - 3}));
}

} // namespace
