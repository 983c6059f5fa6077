// The selection tools, the magnifying glass, the hand tool and the arrow keys through the canvas's
// handlers.
#include "viewport/tools/ToolEngine.h"
#include "viewport/ucViewport_testkit.h"

#include <QCursor>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::Host;
using vptest::PatternColor;
// Colour that the tests expect in the image where a lifted region used to be once it has been
// moved away.
constexpr int32_t kWhite = 0xFFFFFF;

// Adds three more notifications to the events list, each written as its name followed by its
// arguments, so one comparison checks what was raised, with which values and in which order.
struct ToolHost : Host {
    explicit ToolHost(int w = 400, int h = 300) : Host(w, h) {
        vp.NotifyRightClickOnPastedText.connect(
            [this] { events << QStringLiteral("NotifyRightClickOnPastedText"); });
        vp.NotifyClickData.connect([this](int32_t b, int32_t x, int32_t y, int32_t c) {
            events << QStringLiteral("NotifyClickData %1 %2 %3 %4").arg(b).arg(x).arg(y).arg(c);
        });
        // The third argument is dropped, so the logged text holds the point only.
        vp.DispPointOfClick.connect([this](int32_t x, int32_t y, int32_t) {
            events << QStringLiteral("DispPointOfClick %1 %2").arg(x).arg(y);
        });
    }
    // Hands out the live state for writing too: the test of the point limit fills the lasso path
    // through it instead of sending thousands of motions.
    ViewportState &st() { return vp.state(); }
    // Lifts a rectangle (or an oval) of the pattern image with a rubber band.
    void lift(int32_t op, float x1, float y1, float x2, float y2) {
        // The op comes first because it decides which tool receives the drag. Both corners belong
        // to the region: 10 to 29 lifts 20 columns, and DragX2 - DragX1 is then 19, one less than
        // the width.
        vp.setCanvasOp(op);
        drag(x1, y1, x2, y2);
    }
    // A lasso region from the closed path (10, 10) (40, 10) (40, 35) (10, 35).
    void lassoBox() {
        // Three motions add three points to the pressed one. The release at the last of them adds
        // no corner of its own but closes the path with a copy of the first point, so five points
        // are stored.
        vp.setCanvasOp(15);
        vp.picDisp_MouseDown(1, 0, 10, 10);
        // Only the first pair names its type; the loop deduces the element type from it and the
        // other braces convert to it.
        for (auto [x, y] : {std::pair{40, 10}, {40, 35}, {10, 35}})
            vp.picDisp_MouseMove(1, 0, float(x), float(y));
        vp.picDisp_MouseUp(1, 0, 10, 35);
    }
    // The stored path as "x,y" texts, so that whole paths can be compared and a failure prints
    // them.
    QStringList lasso() const {
        QStringList pts;
        // The path is counted from 1: element 0 is skipped, and LassoPointCount is both the number
        // of points and the index of the last one.
        for (int32_t i = 1; i <= vp.state().LassoPointCount; ++i)
            pts << QStringLiteral("%1,%2")
                       .arg(vp.state().LassoPoints[size_t(i)].x)
                       .arg(vp.state().LassoPoints[size_t(i)].y);
        return pts;
    }
};

// ---- rectangle and oval ----------------------------------------------------------------------------

TEST(ToolRegion, ABandMustBeWiderAndHigherThanOnePixel) {
    ToolHost h;
    h.load(100, 80);
    h.vp.setCanvasOp(11);
    h.clearEvents();
    // The corners are 1 apart in x, which is refused although the height of 30 would do; the next
    // drag, 2 apart, is accepted and lifts the 3 columns 10, 11 and 12.
    h.drag(10, 10, 11, 40);
    EXPECT_FALSE(h.vp.RegionMoveReady());
    EXPECT_FALSE(h.events.contains(QStringLiteral("NotifyRegionStatus")));
    h.drag(10, 10, 12, 40);
    EXPECT_TRUE(h.vp.RegionMoveReady());
    EXPECT_EQ(h.events.count(QStringLiteral("NotifyRegionStatus")), 1);
    EXPECT_EQ(h.vp.DIBregion.DIBWidth(), 3);
    // At zoom 3 a band pressed at view (10, 10) starts on the cell corner (9, 9).
    ToolHost z;
    z.load(100, 80);
    z.vp.setMagnify(3);
    z.vp.ViewportResize();
    z.vp.setCanvasOp(12);
    // The cell is 10 / 3 = 3 in whole numbers, and 3 * 3 = 9. The band starts empty, with its
    // second corner on the first.
    z.vp.picDisp_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(z.st().DragX1, 9);
    EXPECT_EQ(z.st().DragY2, 9);
    // With Shift the band of the oval region is a circle on the smaller side.
    z.vp.picDisp_MouseMove(1, 1, 70, 40);
    // The pointer snaps to (69, 39), which is 60 by 30 from (9, 9). The smaller side wins, so both
    // far edges land on 9 + 30 = 39.
    EXPECT_EQ(z.st().DragX2, 39);
    EXPECT_EQ(z.st().DragY2, 39);
}

TEST(ToolRegion, ADropRaisesTheUndoStepOnlyAfterAMove) {
    ToolHost h;
    h.load(100, 80);
    h.lift(11, 10, 10, 29, 19);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 60, 60);
    // No NotifyToPrepareUndo here: the region was lifted but never moved, so dropping it leaves
    // nothing to record.
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispPointOfClick 60 60"), QStringLiteral("NotifyRegionStatus"),
                           QStringLiteral("DispMeasureClear")}));
    h.vp.picDisp_MouseUp(1, 0, 60, 60);
    EXPECT_FALSE(h.vp.RegionMoveReady());
    EXPECT_EQ(h.st().DragX2, 0); // the press makes no new band
    h.lift(11, 10, 10, 29, 19);
    h.vp.picDisp_MouseDown(1, 0, 15, 15);
    h.vp.picDisp_MouseMove(1, 0, 15, 15); // one move step, in place
    h.vp.picDisp_MouseUp(1, 0, 15, 15);
    // A move step counts even when it covers no distance, so the next drop has to raise the undo
    // step.
    EXPECT_TRUE(h.vp.RegionPastedOrMoved());
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 60, 60);
    // The undo notification comes before the region's status change; the list comparison holds
    // that order fixed.
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispPointOfClick 60 60"), QStringLiteral("NotifyToPrepareUndo"),
                           QStringLiteral("NotifyRegionStatus"), QStringLiteral("DispMeasureClear")}));
}

TEST(ToolRegion, ARightPressOutsidePlacesTheRegionAtThePointerWithinTheLimits) {
    ToolHost h;
    h.load(100, 80);
    h.lift(11, 10, 10, 29, 19);
    h.clearEvents();
    // The top left corner of the region goes to the pointer, with the fraction gone: 60.4 becomes
    // 60. The far edge follows at 60 + 19 = 79.
    h.vp.picDisp_MouseDown(2, 0, 60.4f, 50);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispPointOfClick 60 50"), QStringLiteral("NotifyRegionMoved")}));
    EXPECT_EQ(h.st().DragX1, 60);
    EXPECT_EQ(h.st().DragY1, 50);
    EXPECT_EQ(h.st().DragX2, 79);
    EXPECT_EQ(At(h.vp.DIB, 60, 50), PatternColor(10, 10));
    EXPECT_EQ(At(h.vp.DIB, 10, 10), kWhite);
    // The press has already raised NotifyRegionMoved, yet this flag is still off while the button
    // is down.
    EXPECT_FALSE(h.vp.RegionPastedOrMoved());
    // Moving with the button still held drags it on.
    h.vp.picDisp_MouseMove(2, 0, 62, 52);
    EXPECT_EQ(h.st().DragX1, 62);
    h.vp.picDisp_MouseUp(2, 0, 62, 52);
    // Near the far corner: 8 columns and rows stay on the image.
    h.vp.picDisp_MouseDown(2, 0, 99, 79);
    // The limits are 100 - 8 = 92 and 80 - 8 = 72. Image pixel (99, 79) is then 7 in from the
    // region's corner, which was lifted at (10, 10), hence the pattern of (17, 17).
    EXPECT_EQ(h.st().DragX1, 92);
    EXPECT_EQ(h.st().DragY1, 72);
    EXPECT_EQ(At(h.vp.DIB, 99, 79), PatternColor(17, 17));
}

TEST(ToolRegion, CtrlRightPressScrollsToTheMiddleAndCentresTheRegion) {
    ToolHost h;
    // Larger than the 400 x 300 host in both directions, so both scroll bars have a range to be
    // centred in.
    h.load(1000, 900);
    h.lift(11, 10, 10, 49, 29);
    h.vp.SetScrollValues(0, 0);
    h.vp.picDisp_MouseDown(2, 2, 300, 250);
    // In the default rounding mode nearbyint takes halves to the even number: a Max of 601 gives
    // 300.5 and so 300, where std::round would give 301. The expected values have to round as the
    // canvas does.
    EXPECT_EQ(h.vp.HsbDisp.Value(), int32_t(std::nearbyint(h.vp.HsbDisp.Max() / 2.0)));
    EXPECT_EQ(h.vp.VsbDisp.Value(), int32_t(std::nearbyint(h.vp.VsbDisp.Max() / 2.0)));
    // 39 and 19 are the distances between the region's edges, not its size of 40 x 20.
    const int32_t cx = int32_t(std::nearbyint((h.vp.picDisp.clientWidthPx() - 39) / 2.0));
    const int32_t cy = int32_t(std::nearbyint((h.vp.picDisp.clientHeightPx() - 19) / 2.0));
    EXPECT_EQ(h.st().DragX1, cx);
    EXPECT_EQ(h.st().DragY1, cy);
    EXPECT_EQ(h.st().DragX2 - h.st().DragX1, 39);
    int32_t x1, y1, x2, y2;
    h.vp.GetDIBRegionData(x1, y1, x2, y2); // view pixels
    // The start of the visible part has to be current before it is added: the region's corner is
    // in view pixels, and only the sum addresses the scrolled image.
    h.vp.RefreshVisibleStart();
    EXPECT_EQ(At(h.vp.DIB, x1 + h.st().VisibleStartX, y1 + h.st().VisibleStartY), PatternColor(10, 10));
}

TEST(ToolRegion, ARightPressInsidePlacedTextOnlyAsksTheHost) {
    ToolHost h;
    h.load(100, 80);
    vptest::Fill(h.vp.DIBregion, 20, 12, [](int32_t, int32_t) { return 0x00FF00; });
    h.vp.setCanvasOp(11);
    h.vp.setPasteOnText(true);
    // The edges are inclusive and match the 20 x 12 picture filled above: 10 to 29 and 10 to 21.
    h.vp.PrepareRegionDragging(10, 10, 29, 21);
    h.clearEvents();
    h.vp.picDisp_MouseDown(2, 0, 15, 15);
    EXPECT_EQ(h.events, (QStringList{QStringLiteral("DispPointOfClick 15 15"),
                                     QStringLiteral("NotifyRightClickOnPastedText")}));
    // Neither a drag nor a placing follows; the region stays at 10 and the host decides what the
    // click means.
    EXPECT_FALSE(h.st().RegionDragging);
    EXPECT_EQ(h.st().DragX1, 10);
}

TEST(ToolRegion, TheOvalRegionCountsOnlyItsEllipseAsInside) {
    ToolHost h;
    h.load(100, 80);
    h.lift(12, 10, 10, 50, 50);
    ASSERT_TRUE(h.vp.RegionMoveReady());
    h.clearEvents();
    // The ellipse has its centre at (30, 30) and a radius of 20. This point is 18 away in both
    // directions, about 25.5 in all, so the press drops the region instead of grabbing it.
    h.vp.picDisp_MouseDown(1, 0, 12, 12); // in the corner of the rectangle, outside the ellipse
    EXPECT_TRUE(h.events.contains(QStringLiteral("NotifyRegionStatus")));
    EXPECT_FALSE(h.vp.RegionMoveReady());
}

// A 51 x 41 view-pixel rectangle from (10, 10); the pointer goes over an edge first, as a user's does.
struct EdgeHost : ToolHost {
    EdgeHost() {
        load(100, 80);
        lift(11, 10, 10, 60, 50);
    }
    // The motion without a button must come first: it lets the canvas set the sizing arrow, and
    // the edge drag starts from that arrow.
    void press(float x, float y) {
        vp.picDisp_MouseMove(0, 0, x, y);
        vp.picDisp_MouseDown(1, 0, x, y);
    }
};

TEST(ToolRegion, AnEdgeDragKeepsTheRegionAboveFourteenPixelsAndReLiftsAtTheRelease) {
    {
        EdgeHost h;
        h.press(35, 10);
        EXPECT_EQ(h.st().RegionEdge, 1);
        // 50 - 40 leaves 10 between the edges. The refused step changes nothing, so the release
        // finds the full 41 rows.
        h.vp.picDisp_MouseMove(1, 0, 35, 40); // height 10: refused
        EXPECT_EQ(h.st().DragY1, 10);
        h.vp.picDisp_MouseUp(1, 0, 35, 40);
        EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 41);
    }
    EdgeHost h;
    h.press(35, 10);
    // Single steps let the edge follow until the limit stops it. At 35 the edges are 15 apart; 36
    // would make it 14, which is refused, and the later steps up to 45 are refused as well.
    for (float y = 11; y <= 45; ++y)
        h.vp.picDisp_MouseMove(1, 0, 35, y);
    EXPECT_EQ(h.st().DragY1, 35);
    EXPECT_EQ(h.st().DragY2 - h.st().DragY1, 15);
    h.vp.picDisp_MouseUp(1, 0, 35, 45);
    EXPECT_FALSE(h.st().RegionEdgeDragging);
    EXPECT_EQ(h.st().RegionEdge, 0);
    EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 16);
    // The release lifts the region anew at its reduced size, so its first pixel is now the one
    // from row 35 and not the old corner's.
    EXPECT_EQ(At(h.vp.DIBregion, 0, 0), PatternColor(10, 35));
    // The right edge goes out as far as picDisp's last column.
    const float last = float(h.vp.picDisp.clientWidthPx() - 1);
    h.press(58, 45);
    EXPECT_EQ(h.st().RegionEdge, 2);
    h.vp.picDisp_MouseMove(1, 0, 90, 45); // a jump leaves the arrow behind: refused
    EXPECT_EQ(h.st().DragX2, 60);
    // Steps of 5 keep the pointer close enough to the edge to be followed, unlike the jump of 32
    // above.
    for (float x = 63; x <= 98; x += 5)
        h.vp.picDisp_MouseMove(1, 0, x, 45);
    EXPECT_EQ(h.st().DragX2, last); // 2 pixels past the pointer, held at the last column
}

TEST(ToolRegion, ASizingArrowOutsideThePressBandsDragsNoEdge) {
    EdgeHost h;
    // The edge is at 10 and the press at 4, so it is 6 pixels off: inside the zone of 7 that shows
    // the arrow, outside the band of 4 that picks an edge. Edge dragging therefore starts with
    // edge 0, and the motions have nothing to move.
    h.press(35, 4); // the top edge's pointer zone reaches 7 pixels up, its press band 4
    EXPECT_TRUE(h.st().RegionEdgeDragging);
    EXPECT_EQ(h.st().RegionEdge, 0);
    h.vp.picDisp_MouseMove(1, 0, 35, 6);
    h.vp.picDisp_MouseMove(1, 0, 35, 20);
    EXPECT_EQ(h.st().DragY1, 10);
    h.vp.picDisp_MouseUp(1, 0, 35, 20);
    EXPECT_EQ(h.vp.DIBregion.DIBWidth(), 51);
    EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 41);
    EXPECT_TRUE(h.vp.RegionMoveReady());
}

// ---- lasso -----------------------------------------------------------------------------------------

TEST(ToolLasso, ShiftShowsAStraightSegmentThatReleasingShiftAdds) {
    ToolHost h;
    h.load(100, 80);
    h.vp.setCanvasOp(15);
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    h.vp.picDisp_MouseMove(1, 0, 40, 10);
    // With Shift the corner at the pointer is only pending, so the stored path keeps its two
    // points.
    h.vp.picDisp_MouseMove(1, 1, 40, 40);
    EXPECT_TRUE(h.st().LassoStraightPending);
    EXPECT_EQ(h.lasso(), (QStringList{"10,10", "40,10"}));
    int16_t key = 16;
    // The second argument gives the modifiers that are still down: 1 keeps the segment pending, 0
    // turns it into a stored point.
    h.vp.picDisp_KeyUp(key, 1); // Shift still held
    EXPECT_EQ(h.st().LassoPointCount, 2);
    h.vp.picDisp_KeyUp(key, 0);
    EXPECT_FALSE(h.st().LassoStraightPending);
    EXPECT_EQ(h.lasso(), (QStringList{"10,10", "40,10", "40,40"}));
    // A segment pending at the release is left out of the closed path.
    h.vp.picDisp_MouseMove(1, 1, 10, 40);
    h.vp.picDisp_MouseUp(1, 0, 10, 40);
    EXPECT_FALSE(h.st().LassoStraightPending);
    EXPECT_TRUE(h.st().LassoClosed);
    // The pending (10, 40) is gone, and the last entry is the first point again, which closes the
    // path.
    EXPECT_EQ(h.lasso(), (QStringList{"10,10", "40,10", "40,40", "10,10"}));
}

TEST(ToolLasso, TheStoredPathFollowsTheRegionAtTheRelease) {
    ToolHost h;
    h.load(100, 80);
    h.lassoBox();
    ASSERT_TRUE(h.vp.RegionMoveReady());
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    h.vp.picDisp_MouseMove(1, 0, 30, 22);
    h.vp.picDisp_MouseMove(1, 0, 40, 25);
    EXPECT_EQ(h.lasso().value(0), QStringLiteral("10,10")); // not while moving
    h.vp.picDisp_MouseUp(1, 0, 40, 25);
    // The pointer went from (20, 20) to (40, 25), so each point moves by (20, 5). The path has to
    // follow because the presses below are tested against it.
    EXPECT_EQ(h.lasso(), (QStringList{"30,15", "60,15", "60,40", "30,40", "30,15"}));
    EXPECT_EQ(At(h.vp.DIB, 40, 25), PatternColor(20, 20));
    // A later press inside the moved region grabs it; one outside drops it with an undo step.
    h.vp.picDisp_MouseDown(1, 0, 55, 35);
    EXPECT_TRUE(h.st().RegionDragging);
    h.vp.picDisp_MouseUp(1, 0, 55, 35);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 5, 70);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo"),
                           QStringLiteral("NotifyRegionStatus")}));
    EXPECT_EQ(h.st().LassoPointCount, 0);
}

TEST(ToolLasso, ARightPressOutsidePlacesTheRegionAndItsPath) {
    ToolHost h;
    h.load(100, 80);
    h.lassoBox();
    ASSERT_EQ(h.st().DragX1, 8); // the region keeps a margin of two pixels round the path
    h.clearEvents();
    h.vp.picDisp_MouseDown(2, 0, 70, 50);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
    EXPECT_EQ(h.st().DragX1, 70);
    // The region's corner goes from (8, 8) to (70, 50), a shift of (62, 42). The path takes the
    // same shift, (10, 10) to (72, 52), and so does the pixel (20, 20), to (82, 62).
    EXPECT_EQ(h.lasso().value(0), QStringLiteral("72,52"));
    EXPECT_EQ(At(h.vp.DIB, 82, 62), PatternColor(20, 20));
    EXPECT_EQ(At(h.vp.DIB, 20, 20), kWhite);
    // Unlike the rectangle, the lasso region is only placed by the right press; holding the button
    // does not drag it on.
    EXPECT_FALSE(h.st().RegionDragging);
    EXPECT_TRUE(h.vp.IsPointInLasso(82, 62));
}

TEST(ToolLasso, APathOfOnePointIsDiscarded) {
    ToolHost h;
    h.load(100, 80);
    h.vp.setCanvasOp(15);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    h.vp.picDisp_MouseUp(1, 0, 10, 10);
    EXPECT_EQ(h.st().LassoPointCount, 0);
    EXPECT_FALSE(h.st().LassoClosed);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
    // A path emptied under the drawing (the host clearing the selection) ends without a region.
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    // Empties the path between press and release, so the release has to cope with a count of 0.
    h.vp.ClearLassoSelection();
    h.vp.picDisp_MouseUp(1, 0, 40, 40);
    EXPECT_EQ(h.st().LassoPointCount, 0);
    EXPECT_FALSE(h.vp.RegionMoveReady());
}

TEST(ToolLasso, APathStopsGrowingAt16000Points) {
    ToolHost h;
    h.load(100, 80);
    h.vp.setCanvasOp(15);
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    // With 16000 elements the last index is 15999, which is also the count set next. The first
    // motion stores its point at index 16000 and so becomes back(); a second one, if accepted,
    // would show there as 30 instead of 20.
    h.st().LassoPoints.assign(16000, ViewportPoint{10, 10});
    h.st().LassoPointCount = 15999;
    h.vp.picDisp_MouseMove(1, 0, 20, 10);
    EXPECT_EQ(h.st().LassoPointCount, 16000);
    h.vp.picDisp_MouseMove(1, 0, 30, 10);
    EXPECT_EQ(h.st().LassoPointCount, 16000);
    EXPECT_EQ(h.st().LassoPoints.back().x, 20);
}

// ---- magnifying glass --------------------------------------------------------------------------------

TEST(ToolGlass, ARightPressCentresItAnywhereAndALeftPressOutsideEndsGlassMode) {
    ToolHost h;
    h.load(300, 250);
    h.vp.setCanvasOp(18);
    // Counts the samples, every fifth pixel each way, that differ from the loaded pattern. It
    // reads the image and not the view, because the glass is drawn into the image itself.
    auto changed = [&h] {
        int n = 0;
        for (int32_t y = 0; y < 250; y += 5)
            for (int32_t x = 0; x < 300; x += 5)
                n += At(h.vp.DIB, x, y) != PatternColor(x, y);
        return n;
    };
    ASSERT_GT(changed(), 0); // the glass shows on the image
    const int32_t gw = h.st().GlassWidth;
    h.vp.picDisp_MouseDown(2, 0, 280, 240);
    // The left edge stays fractional when the width is odd, and the glass is centred on the
    // pointer even this close to the image's corner.
    EXPECT_FLOAT_EQ(h.st().DragX1, 280 - gw / 2.0f);
    EXPECT_FLOAT_EQ(h.st().DragX2, 280 - gw / 2.0f + gw - 1);
    EXPECT_FALSE(h.st().GlassDragging);
    h.vp.picDisp_MouseUp(2, 0, 280, 240);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 5, 5);
    // The press also takes the glass out of the image again, so the count below returns to 0.
    EXPECT_EQ(h.vp.CanvasOp(), 20);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyCancelGlassOp")}));
    EXPECT_EQ(changed(), 0);
}

// ---- hand tool -----------------------------------------------------------------------------------------

TEST(ToolHand, WithoutScrollBarsAPressStartsNoDragAndTheReleaseReports) {
    ToolHost h;
    // The image fits into the view, so there is nothing to scroll and the press cannot become a
    // drag.
    h.load(100, 80);
    h.vp.setCanvasOp(20);
    h.vp.setToReportLeftClickDataInScrollMode(true);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 30, 40);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispPointOfClick 30 40")});
    EXPECT_FALSE(h.st().HandDragging);
    h.vp.picDisp_MouseMove(1, 0, 31, 40);
    h.vp.picDisp_MouseUp(1, 0, 31, 40);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispPointOfClick 30 40"), QStringLiteral("DispMeasureClear"),
                           QStringLiteral("NotifyClickData 1 31 40 %1").arg(PatternColor(31, 40))}));
    // The right button reports from the release only.
    h.vp.setToReportRightClickDataInScrollMode(true);
    h.clearEvents();
    h.vp.picDisp_MouseDown(2, 0, 10, 20);
    EXPECT_TRUE(h.events.isEmpty());
    h.vp.picDisp_MouseUp(2, 0, 10, 20);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("NotifyClickData 2 10 20 %1").arg(PatternColor(10, 20))});
}

TEST(ToolHand, TheImageFollowsThePointerWithinTheScrollRange) {
    ToolHost h;
    h.load(1000, 900);
    h.vp.setCanvasOp(20);
    h.vp.SetScrollValues(100, 0);
    // The steps below need room to scroll; without it the expected positions would mean nothing,
    // so the test stops here.
    ASSERT_GE(h.st().ScrollMaxX, 500);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 200, 100);
    ASSERT_TRUE(h.st().HandDragging);
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDON"));
    // The scroll position moves against the pointer: 200 - 185 adds 15 to the 100 at the press,
    // and 200 - 170 makes it 130.
    h.vp.picDisp_MouseMove(1, 0, 185, 100);
    h.vp.picDisp_MouseMove(1, 0, 170, 100);
    EXPECT_EQ(h.st().ScrollX, 130);
    EXPECT_EQ(h.vp.HsbDisp.Value(), 130);
    EXPECT_EQ(h.events.count(QStringLiteral("NotifyScroll")), 2);
    // 100 + 200 - 370 would be -70, which is held at 0.
    h.vp.picDisp_MouseMove(1, 0, 370, 100);
    EXPECT_EQ(h.st().ScrollX, 0);
    h.vp.picDisp_MouseUp(1, 0, 370, 100);
    EXPECT_FALSE(h.st().HandDragging);
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDOFF"));
    // Released with the click report on, the click is reported and the pointer left as it was.
    h.vp.setToReportLeftClickDataInScrollMode(true);
    h.vp.picDisp_MouseDown(1, 0, 200, 100);
    h.vp.picDisp_MouseMove(1, 0, 150, 100);
    h.clearEvents();
    h.vp.picDisp_MouseUp(1, 0, 150, 100);
    // The image has scrolled by 50 with the pointer, so view column 150 at the release shows the
    // same image column, 200, as the press did.
    EXPECT_EQ(h.events,
              QStringList{QStringLiteral("NotifyClickData 1 200 100 %1").arg(PatternColor(200, 100))});
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDON"));
}

TEST(ToolHand, AQuickClickReleasedDuringThePressStartsNoDrag) {
    ToolHost h;
    h.load(1000, 900);
    h.vp.setCanvasOp(20);
    // The timer can fire only when events are processed, so this release arrives from within the
    // press handler, before that handler has decided on a drag.
    QTimer::singleShot(0, [&h] { h.vp.picDisp_MouseUp(1, 0, 50, 50); });
    h.vp.picDisp_MouseDown(1, 0, 50, 50);
    // The release leaves this flag behind, and the press that is still running then starts no
    // drag; otherwise the hand would hold on with no button down.
    EXPECT_TRUE(h.st().HandReleaseSeen);
    EXPECT_FALSE(h.st().HandDragging);
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDOFF"));
}

TEST(ToolHand, ArrowKeysNudgeThePointerOnlyWithCtrlAndTheCrossHair) {
    ToolHost h;
    h.load(200, 150);
    h.vp.setCanvasOp(20);
    h.vp.setTurnOnXYlines(true);
    // QCursor works in screen coordinates, so the view point is converted before it is set and
    // compared.
    const QPoint start = h.vp.picDisp.widget()->mapToGlobal(QPoint(50, 50));
    QCursor::setPos(start);
    if (QCursor::pos() != start)
        GTEST_SKIP() << "this platform does not move the pointer";
    // A motion with Ctrl and no button brings up the cross hair that the arrow keys need.
    h.vp.picDisp_MouseMove(0, 2, 50, 50);
    ASSERT_TRUE(h.vp.XYlinesExist());
    int16_t left = 37, down = 40;
    h.vp.picDisp_KeyUp(left, 0); // without Ctrl
    EXPECT_EQ(QCursor::pos(), start);
    h.vp.picDisp_KeyUp(left, 2);
    EXPECT_EQ(QCursor::pos(), start - QPoint(1, 0));
    h.vp.picDisp_KeyUp(down, 2);
    // The nudges add up: one pixel left from the key before, one down from this one.
    EXPECT_EQ(QCursor::pos(), start + QPoint(-1, 1));
}

} // namespace
