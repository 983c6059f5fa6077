// The engine's common steps and shared drag routines, seen through the canvas's handlers.
#include "viewport/tools/ToolEngine.h"
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vptest::Host;
using vptest::PatternColor;

// A branch that records what the engine hands it.
struct Recorder : ToolBranch {
    QStringList calls;
    // Coordinates of the latest Move as the engine handed them on, so after its common steps; a
    // test compares them with what it sent to see whether the engine clamped the move.
    float lastX = 0, lastY = 0;
    // startStroke makes Press set StrokeInProgress, as a real tool does when its drag begins; the
    // clamping of a dragged oval below is tested with it set.
    bool startStroke = false, throwOnRelease = false;
    void Press(ToolEngine &e, int16_t b, int16_t, float x, float y) override {
        calls << QStringLiteral("Press %1 %2 %3").arg(b).arg(x).arg(y);
        if (startStroke)
            e.StrokeInProgress = true;
    }
    void Move(ToolEngine &, int16_t, int16_t, float &x, float &y) override {
        calls << QStringLiteral("Move");
        lastX = x, lastY = y;
    }
    bool Release(ToolEngine &, bool left, bool right, int16_t, float, float) override {
        calls << QStringLiteral("Release %1 %2").arg(left).arg(right);
        if (throwOnRelease)
            throw std::runtime_error("broken");
        return false;
    }
};

// Adds the engine's own events to the events list that Host provides, as text with their
// arguments, so a test can compare a whole run of events, order included, in one expectation.
struct EngineHost : Host {
    explicit EngineHost(int w = 300, int h = 200) : Host(w, h) {
        vp.DispPointOfClick.connect([this](int32_t x, int32_t y, int32_t c) {
            events << QStringLiteral("DispPointOfClick %1 %2 %3").arg(x).arg(y).arg(c);
        });
        vp.MonitorXYdata.connect([this](int32_t x, int32_t y, int32_t c) {
            events << QStringLiteral("MonitorXYdata %1 %2 %3").arg(x).arg(y).arg(c);
        });
        vp.MonitorXYdataCtrlOff.connect([this] { events << QStringLiteral("MonitorXYdataCtrlOff"); });
        vp.NotifyClickData.connect([this](int32_t b, int32_t x, int32_t y, int32_t c) {
            events << QStringLiteral("NotifyClickData %1 %2 %3 %4").arg(b).arg(x).arg(y).arg(c);
        });
    }
    // The cast relies on the engine being the tool for CanvasOp 0; the first test below checks
    // that the other values give the same object.
    ToolEngine &engine() { return *static_cast<ToolEngine *>(vp.tool(0)); }
    // Puts a recorder in as the branch for op and then selects op. Engine and test share
    // ownership, so the calls can still be read after a later record() has selected another tool.
    std::shared_ptr<Recorder> record(int32_t op) {
        auto r = std::make_shared<Recorder>();
        engine().addBranch(op, r);
        vp.setCanvasOp(op);
        return r;
    }
};

TEST(ToolEngineCommon, EveryCanvasOpAndAnyOtherValueRunsTheEngine) {
    EngineHost h;
    ViewportTool *e = &h.engine();
    for (int32_t op : {0, 2, 3, 4, 7, 10, 13, 16, 17, 19, 20, 21, 99})
        EXPECT_EQ(h.vp.tool(op), e) << op;
}

TEST(ToolEngineCommon, RegionDragLimitsKeepEightOrFourColumnsOnTheCanvas) {
    EngineHost h;
    clsDIB canvas, floating;
    canvas.CreateBlankDIB(100, 100, 32, 0xFFFFFF, false);
    const struct {
        // Up to 8 columns wide a region keeps 4 columns on the 100 wide canvas, a wider one 8.
        // Width 8 gives 4 - 8 = -4 and 100 - 4 = 96; width 9 gives 8 - 9 = -1 and 100 - 8 = 92.
        // The 3 rows of height are fewer than 4 and stay on the canvas whole: 0 to 97.
        int32_t w;
        float min, max;
    } cases[] = {{4, 0, 96}, {5, -1, 96}, {8, -4, 96}, {9, -1, 92}, {50, -42, 92}};
    for (const auto &c : cases) {
        floating.CreateBlankDIB(c.w, 3, 32, 0, false);
        h.vp.GetRegionDragLimits(floating, canvas);
        EXPECT_EQ(h.vp.state().DragMinX, c.min) << c.w;
        EXPECT_EQ(h.vp.state().DragMaxX, c.max) << c.w;
        EXPECT_EQ(h.vp.state().DragMinY, 0) << c.w;
        EXPECT_EQ(h.vp.state().DragMaxY, 97) << c.w;
    }
}

TEST(ToolEngineCommon, SquaresTakeTheSmallerSideForBoxesAndTheLargerOtherwise) {
    EngineHost h(300, 200);
    h.load(280, 180);
    ToolEngine &e = h.engine();
    // Sets rectangle and line to the same corners, because the constraining routines change both
    // and the checks read both.
    auto drag = [&](float x1, float y1, float x2, float y2) {
        e.DragX1 = x1, e.DragY1 = y1, e.DragX2 = x2, e.DragY2 = y2;
        e.LineX1 = x1, e.LineY1 = y1, e.LineX2 = x2, e.LineY2 = y2;
    };
    h.vp.setCanvasOp(7);
    // The sides are 30 and 15: the smaller one puts the far corner at 10 + 15 = 25, the larger
    // one, in the second half, at 10 + 30 = 40. The drag is set again in between because the
    // routine overwrites its input.
    drag(10, 10, 40, 25);
    e.ConstrainShapeDragToSquare();
    EXPECT_EQ(e.DragX2, 25);
    EXPECT_EQ(e.DragY2, 25);
    EXPECT_EQ(e.LineX2, 25);
    drag(10, 10, 40, 25);
    e.ConstrainDragToSquare();
    EXPECT_EQ(e.DragX2, 40);
    EXPECT_EQ(e.DragY2, 40);
    EXPECT_EQ(e.LineY2, 40);
    // Upwards and to the left keeps the directions.
    drag(50, 50, 20, 40);
    // The sides are -30 and -10, so the square has side 10 and its far corner goes to 50 - 10 = 40
    // on both axes.
    e.ConstrainShapeDragToSquare();
    EXPECT_EQ(e.DragX2, 40);
    EXPECT_EQ(e.DragY2, 40);
    // An oval allowed over the edge squares on the larger side.
    h.vp.setCanvasOp(9);
    h.vp.setOvalOverEdgeAllowed(true);
    drag(10, 10, 40, 25);
    e.ConstrainShapeDragToSquare();
    EXPECT_EQ(e.DragY2, 40);
    // Past picDisp's right edge the overshoot comes off the other side too.
    const float right = float(h.vp.picDisp.clientWidthPx() - 1);
    // The sides are 10 and 50, so the square would end at right + 30 and at 60. The 30 too many
    // are taken off both axes, which leaves X at right and Y at 60 - 30 = 30, still a square.
    drag(right - 20, 10, right - 10, 60);
    e.ConstrainDragToSquare();
    EXPECT_EQ(e.DragX2, right);
    EXPECT_EQ(e.DragY2, 30);
    // At zoom 3 the far corner lands on a pixel's cell; the line is neither clipped nor snapped.
    h.vp.setMagnify(3);
    // The larger side, 31, puts both corners at 40. Cell 40 / 3 = 13 starts at 39, which the
    // rectangle takes, while the line keeps 40.
    drag(9, 9, 40, 20);
    e.ConstrainDragToSquare();
    EXPECT_EQ(e.DragX2, 39);
    EXPECT_EQ(e.DragY2, 39);
    EXPECT_EQ(e.LineX2, 40);
    EXPECT_EQ(e.LineY2, 40);
}

TEST(ToolEngineCommon, InflateRectForBrushWidensByHalfTheSizeFromBrushSizeTwo) {
    EngineHost h;
    ToolEngine &e = h.engine();
    int32_t x1 = 10, y1 = 20, x2 = 30, y2 = 40;
    // Half of 5 is cut to 2, so each edge moves out by 2. What switches the widening on is the
    // canvas's BrushSize, not the Size argument: the second call still passes 5 but leaves the
    // rectangle alone.
    h.vp.setBrushSize(5);
    e.InflateRectForBrush(x1, y1, x2, y2, 5);
    EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}), (std::array<int32_t, 4>{8, 18, 32, 42}));
    h.vp.setBrushSize(1);
    e.InflateRectForBrush(x1, y1, x2, y2, 5);
    EXPECT_EQ(x1, 8);
    EXPECT_EQ(x2, 32);
}

TEST(ToolEngineCommon, PointOfClickRoundsHalvesToEvenAndDropsTheRemainder) {
    EngineHost h(300, 200);
    h.load(400, 300);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.SetScrollValues(200, 100);
    auto rec = h.record(4);
    h.clearEvents();
    // 10.5 rounds to 10, cell 5 at zoom 2, plus first visible column 100 gives 105; 7 / 2 = 3 plus
    // first visible row 50 gives 53. The branch still receives the unrounded 10.5.
    h.vp.picDisp_MouseDown(1, 0, 10.5f, 7);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispPointOfClick 105 53 %1").arg(PatternColor(105, 53))});
    EXPECT_TRUE(h.vp.state().PointOfClickShown);
    EXPECT_EQ(rec->calls, QStringList{QStringLiteral("Press 1 10.5 7")});
    // Tools without a point of click clear the measurement instead; the fill has no press branch.
    h.record(2);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 10, 7);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
    EXPECT_FALSE(h.vp.state().PointOfClickShown);
}

TEST(ToolEngineCommon, RightPressGoesOnOnlyForTheGlassThePolygonAndTheBezier) {
    EngineHost h;
    h.load(200, 150);
    for (int32_t op : {3, 6, 4, 13}) {
        auto rec = h.record(op);
        // Cleared after the tool is selected, so that the count below covers the press alone.
        h.clearEvents();
        h.vp.picDisp_MouseDown(2, 0, 20, 20);
        const bool goesOn = op == 3 || op == 6;
        EXPECT_EQ(rec->calls.size(), goesOn ? 1 : 0) << op;
        EXPECT_EQ(h.events.size(), goesOn ? 1 : 0) << op;
    }
}

TEST(ToolEngineCommon, PixelTooltipForTheFillAndTheReplaceColourTools) {
    EngineHost h;
    // Colours are 0x00BBGGRR: 0x123456 has red 0x56 = 86, green 0x34 = 52 and blue 0x12 = 18. The
    // moves at x = 20 and x = 150 fall on either side of the colour change at 100.
    h.load(200, 150, [](int32_t x, int32_t) { return x < 100 ? 0x0000FF : 0x123456; });
    h.vp.setToShowPixelRGB(true);
    h.vp.setCanvasOp(2);
    h.vp.picDisp_MouseMove(0, 0, 20, 20);
    EXPECT_EQ(h.vp.picDisp.ToolTipText(), QStringLiteral("RGB(255, 0, 0)"));
    h.vp.setCanvasOp(16);
    h.vp.picDisp_MouseMove(0, 0, 150, 20);
    EXPECT_EQ(h.vp.picDisp.ToolTipText(), QStringLiteral("RGB(86, 52, 18)"));
    h.vp.setCanvasOp(17);
    h.vp.picDisp_MouseMove(0, 0, 20, 20);
    // The text left by the previous tool must go as well, not just stay unchanged.
    EXPECT_TRUE(h.vp.picDisp.ToolTipText().isEmpty());
}

TEST(ToolEngineCommon, DoubleClickWithThePolygonMakesTheNextReleaseARightRelease) {
    EngineHost h;
    h.load(200, 150);
    auto rec = h.record(3);
    h.vp.picDisp_DblClick();
    // Both releases come with button 1. The first uses up the pending double click and is reported
    // as right, so the second is an ordinary left release again.
    h.vp.picDisp_MouseUp(1, 0, 20, 20);
    h.vp.picDisp_MouseUp(1, 0, 20, 20);
    EXPECT_EQ(rec->calls, (QStringList{QStringLiteral("Release 0 1"), QStringLiteral("Release 1 0")}));
    // With another tool a double click changes nothing.
    auto line = h.record(4);
    h.vp.picDisp_DblClick();
    h.vp.picDisp_MouseUp(1, 0, 20, 20);
    EXPECT_EQ(line->calls, QStringList{QStringLiteral("Release 1 0")});
    // A CanvasOp above 20 only clears the pending double click.
    h.vp.setCanvasOp(3);
    h.vp.picDisp_DblClick();
    h.vp.setCanvasOp(21);
    // Set by hand after the switch, so the check doesn't depend on what changing CanvasOp does to
    // the flag.
    h.vp.state().DblClickPending = true;
    h.clearEvents();
    h.vp.picDisp_MouseUp(1, 0, 20, 20);
    EXPECT_FALSE(h.vp.state().DblClickPending);
    EXPECT_TRUE(h.events.isEmpty());
}

TEST(ToolEngineCommon, AFailingReleaseEndsQuietly) {
    EngineHost h;
    h.load(200, 150);
    auto rec = h.record(13);
    rec->throwOnRelease = true;
    h.clearEvents();
    // An exception that got out of the handler would fail the test here; the release is also
    // expected to raise no event after the throw.
    h.vp.picDisp_MouseUp(1, 0, 20, 20);
    EXPECT_EQ(rec->calls.size(), 1);
    EXPECT_TRUE(h.events.isEmpty());
}

TEST(ToolEngineCommon, MovesOutsidePicDispAreIgnoredButADraggedOvalIsClamped) {
    EngineHost h(300, 200);
    h.load(280, 180);
    // The last pixel inside picDisp, so -1, maxX + 1 and maxY + 1 below are each the first
    // position outside.
    const float maxX = float(h.vp.picDisp.clientWidthPx() - 1),
                maxY = float(h.vp.picDisp.clientHeightPx() - 1);
    auto rect = h.record(7);
    h.vp.picDisp_MouseMove(1, 0, -1, 20);
    h.vp.picDisp_MouseMove(1, 0, maxX + 1, 20);
    h.vp.picDisp_MouseMove(1, 0, 20, maxY + 1);
    EXPECT_TRUE(rect->calls.isEmpty());
    auto oval = h.record(9);
    oval->startStroke = true;
    h.vp.setMagnify(2);
    h.vp.setBrushSize(3); // h = 3
    h.vp.picDisp_MouseDown(1, 0, 50, 50);
    // Both coordinates lie outside: -40 is brought up to 3 and maxY + 40 down to maxY - 3. The
    // same move passes unchanged once the oval may go over the edge.
    h.vp.picDisp_MouseMove(1, 0, -40, maxY + 40);
    EXPECT_EQ(oval->lastX, 3);
    EXPECT_EQ(oval->lastY, maxY - 3);
    h.vp.setOvalOverEdgeAllowed(true);
    h.vp.picDisp_MouseMove(1, 0, -40, maxY + 40);
    EXPECT_EQ(oval->lastX, -40);
    // A rotated oval is not clamped: its moves outside are ignored.
    h.vp.setOvalType(1);
    // The move inside leaves a known 10 in lastX; had the next one reached the branch, it would
    // have replaced it.
    h.vp.picDisp_MouseMove(1, 0, 10, 10);
    h.vp.picDisp_MouseMove(1, 0, -40, 10);
    EXPECT_EQ(oval->lastX, 10);
}

TEST(ToolEngineCommon, CtrlShowsTheHandToolsCrossHairAndAPressRemovesIt) {
    EngineHost h(300, 200);
    h.load(200, 150);
    h.vp.setTurnOnXYlines(true);
    h.vp.setCanvasOp(20);
    h.clearEvents();
    // Shift value 2 is Ctrl, and 30.4 rounds to column 30. The ASSERTs stop the test before
    // events[0] is read from an empty list.
    h.vp.picDisp_MouseMove(0, 2, 30.4f, 41);
    ASSERT_TRUE(h.vp.XYlinesExist());
    ASSERT_EQ(h.events.size(), 1);
    EXPECT_EQ(h.events[0], QStringLiteral("MonitorXYdata 30 41 %1").arg(PatternColor(30, 41)));
    // The lines are drawn inverted and dotted through the pointer.
    auto marked = [&](bool vertical) {
        // Counts the pixels that differ from the loaded pattern along column 30 or row 41. The 140
        // steps stay inside the 200 x 150 image, and the lines are dotted, so the checks ask for
        // more than 30 marks and not for all.
        int n = 0;
        for (int i = 0; i < 140; ++i) {
            const int x = vertical ? 30 : i, y = vertical ? i : 41;
            n += h.shown(x, y) != PatternColor(x, y);
        }
        return n;
    };
    EXPECT_GT(marked(true), 30);
    EXPECT_GT(marked(false), 30);
    h.clearEvents();
    h.vp.picDisp_MouseMove(0, 0, 31, 41);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("MonitorXYdataCtrlOff")});
    EXPECT_FALSE(h.vp.XYlinesExist());
    // The pointer is now at 31, but column 30 is still the one counted: it must show the image
    // again.
    EXPECT_EQ(marked(true), 0);
    h.vp.picDisp_MouseMove(0, 2, 31, 41);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 31, 41);
    // value(0) yields an empty string when nothing was raised, so a missing event fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(h.events.value(0), QStringLiteral("MonitorXYdataCtrlOff"));
    EXPECT_FALSE(h.vp.XYlinesExist());
}

} // namespace
