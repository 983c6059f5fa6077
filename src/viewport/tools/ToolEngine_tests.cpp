#include "viewport/tools/ToolEngine.h"
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::Host;

struct PaintHost : Host {
    PaintHost() : Host(300, 200) {
        load(200, 150, [](int32_t, int32_t) { return 0xFFFFFF; });
        vp.setCanvasOp(0);
        vp.setColorToUse(0x000000);
        engine = static_cast<ToolEngine *>(vp.tool(0));
    }
    int dark(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += At(vp.DIB, x, y) != 0xFFFFFF;
        return n;
    }
    ToolEngine *engine = nullptr;
};

TEST(ToolEngine, RegisteredForThePaintingTools) {
    PaintHost h;
    ASSERT_NE(h.engine, nullptr);
    EXPECT_EQ(h.vp.tool(1), h.vp.tool(0));
    EXPECT_EQ(h.vp.tool(14), h.vp.tool(0));
}

TEST(ToolEngine, ClickInOneCellLeavesThePressDab) {
    PaintHost h;
    h.vp.setBrushStyle(1);
    h.vp.setBrushSize(3);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    h.vp.picDisp_MouseMove(1, 0, 20.3f, 20);
    h.vp.picDisp_MouseUp(1, 0, 20, 20);
    EXPECT_EQ(h.dark(0, 0, 199, 149), 9);
    EXPECT_EQ(At(h.vp.DIB, 19, 19), 0);
    EXPECT_EQ(At(h.vp.DIB, 21, 21), 0);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo")}));
    EXPECT_EQ(h.vp.DIBsnap.DIBhDIB(), 0u);
}

TEST(ToolEngine, PenStrokeReachesTheImageAtTheReleaseAtZoomOne) {
    PaintHost h;
    h.vp.setBrushSize(5);
    h.vp.picDisp_MouseDown(1, 0, 10, 30);
    h.vp.picDisp_MouseMove(1, 0, 30, 30);
    h.vp.picDisp_MouseMove(1, 0, 60, 30);
    EXPECT_EQ(h.dark(0, 0, 199, 149), 0); // only on the view so far
    EXPECT_EQ(h.shown(40, 30), 0);
    h.vp.picDisp_MouseUp(1, 0, 60, 30);
    for (int x = 10; x <= 60; ++x)
        EXPECT_EQ(At(h.vp.DIB, x, 30), 0) << x;
    EXPECT_GE(h.dark(30, 27, 30, 33), 4);
    EXPECT_EQ(h.dark(0, 0, 199, 20), 0);
    EXPECT_EQ(h.dark(0, 40, 199, 149), 0);
}

TEST(ToolEngine, PenStrokeReachesTheImageAfterEveryMoveAtZoomTwo) {
    PaintHost h;
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.setBrushSize(3);
    h.vp.picDisp_MouseDown(1, 0, 20, 20); // image (10, 10)
    h.vp.picDisp_MouseMove(1, 0, 60, 20); // image (30, 10)
    for (int x = 10; x <= 30; ++x)
        EXPECT_EQ(At(h.vp.DIB, x, 10), 0) << x;
    h.vp.picDisp_MouseUp(1, 0, 60, 20);
    EXPECT_EQ(At(h.vp.DIB, 20, 10), 0);
}

// A quick stroke that turns: its press, the motions to its corner and its end, and its release wait
// in the queue together, as the window system hands them over, and each motion is followed: the V
// and the L keep their corners (the line, drawn from the press to the release, passes none).
TEST(ToolEngine, AQuickStrokeFollowsEveryQueuedMotion) {
    struct Tool {
        const char *name;
        int32_t op, size;
        bool straight; // the line tool: press to release
    };
    const Tool tools[] = {{"pencil", 0, 1, false}, {"brush", 0, 3, false}, {"eraser", 1, 3, false},
                          {"line", 4, 1, true}};
    struct Stroke {
        const char *name;
        std::vector<QPoint> points;
        std::vector<QPoint> turn;     // the corner and the middles of its legs
        std::vector<QPoint> shortcut; // the way straight from the press to the release
        std::vector<QPoint> beside;   // beside the corner, off both
    };
    const Stroke strokes[] = {
        {"V", {{20, 20}, {50, 50}, {80, 20}}, {{50, 50}, {35, 35}, {65, 35}}, {{35, 20}, {50, 20}, {65, 20}},
         {{50, 44}, {50, 56}, {44, 50}}},
        {"L", {{20, 60}, {20, 130}, {110, 130}}, {{20, 130}, {20, 95}, {65, 130}},
         {{38, 74}, {65, 95}, {92, 116}}, {{26, 124}, {20, 136}, {14, 130}}},
    };
    constexpr int32_t kGround = 0x123456;
    for (const Tool &t : tools)
        for (const Stroke &s : strokes) {
            SCOPED_TRACE(testing::Message() << t.name << " " << s.name);
            PaintHost h;
            h.load(200, 150, [](int32_t, int32_t) { return kGround; });
            h.vp.setCanvasOp(t.op);
            h.vp.setBrushSize(t.size);
            uitest::queuedDrag(h.vp.picDisp.widget(), s.points);
            const int32_t ink = t.op == 1 ? 0xFFFFFF : 0x000000;
            auto expect = [&](const std::vector<QPoint> &pts, bool inked) {
                for (const QPoint &p : pts)
                    EXPECT_EQ(At(h.vp.DIB, p.x(), p.y()), inked ? ink : kGround) << p.x() << "," << p.y();
            };
            expect({s.points.front(), s.points.back()}, true);
            expect(s.turn, !t.straight);
            expect(s.shortcut, t.straight);
            expect(s.beside, false);
        }
}

TEST(ToolEngine, TranslucentStrokeNeverBlendsOverItself) {
    PaintHost h;
    h.vp.setColorToUse(0x0000FF);
    h.vp.setBrushStyle(2);
    h.vp.setBrushTranslucencyPercent(50);
    h.vp.setBrushSize(9);
    h.drag(20, 40, 120, 40, 1, 25);
    EXPECT_EQ(At(h.vp.DIB, 60, 40), 0x8080FF);
    EXPECT_EQ(At(h.vp.DIB, 61, 41), 0x8080FF);
    h.drag(60, 20, 60, 60, 1, 10); // a second stroke blends again
    EXPECT_EQ(At(h.vp.DIB, 60, 40), 0x4040FF);
}

TEST(ToolEngine, ShiftKeepsTheColumn) {
    PaintHost h;
    h.vp.setBrushSize(1);
    h.vp.picDisp_MouseDown(1, 0, 50, 50);
    h.vp.picDisp_MouseMove(1, 1, 80, 70);
    h.vp.picDisp_MouseUp(1, 1, 80, 70);
    EXPECT_EQ(At(h.vp.DIB, 50, 70), 0);
    EXPECT_EQ(h.dark(51, 0, 199, 149), 0);
}

TEST(ToolEngine, EraserColours) {
    for (int ref : {0, 1}) {
        PaintHost h;
        h.load(200, 150, [](int32_t, int32_t) { return 0x123456; });
        h.vp.setCanvasOp(1);
        h.vp.setErasePaintColorRef(ref);
        h.vp.setSecondColor(0x00FF00);
        h.vp.setBrushSize(4);
        h.drag(30, 30, 70, 30, 1, 4);
        EXPECT_EQ(At(h.vp.DIB, 50, 30), ref == 0 ? 0xFFFFFF : 0x00FF00) << ref;
        EXPECT_EQ(At(h.vp.DIB, 50, 60), 0x123456);
    }
}

TEST(ToolEngine, SprayOneBurstPerEvent) {
    PaintHost h;
    ToolRandom::FixSeed(11);
    h.vp.setCanvasOp(14);
    h.vp.setBrushSize(10);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 100, 75);
    const int one = h.dark(0, 0, 199, 149);
    EXPECT_GT(one, 0);
    EXPECT_EQ(h.dark(0, 0, 89, 149), 0);
    h.vp.picDisp_MouseUp(1, 0, 100, 75);
    EXPECT_EQ(h.dark(0, 0, 199, 149), one); // holding still adds nothing
    EXPECT_EQ(h.events.count(QStringLiteral("NotifyToPrepareUndo")), 1);
    ToolRandom::FixSeed(std::nullopt);
}

TEST(ToolEngine, GuardsAndTheRightButton) {
    PaintHost h;
    h.engine->Busy = true;
    h.clearEvents();
    h.drag(10, 10, 50, 10);
    EXPECT_TRUE(h.events.isEmpty());
    EXPECT_EQ(h.dark(0, 0, 199, 149), 0);
    h.engine->Busy = false;
    // A right press with the brush and no floating region raises nothing and paints nothing; its
    // release still ends the stroke with the undo notification.
    h.vp.picDisp_MouseDown(2, 0, 10, 10);
    EXPECT_TRUE(h.events.isEmpty());
    h.vp.picDisp_MouseUp(2, 0, 10, 10);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("NotifyToPrepareUndo")});
    EXPECT_EQ(h.dark(0, 0, 199, 149), 0);
    h.vp.DIB.ClearUp(); // no image: a press does nothing
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    EXPECT_TRUE(h.events.isEmpty());
}

} // namespace
