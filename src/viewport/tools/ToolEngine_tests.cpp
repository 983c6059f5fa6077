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
    const Tool tools[] = {
        {"pencil", 0, 1, false}, {"brush", 0, 3, false}, {"eraser", 1, 3, false}, {"line", 4, 1, true}};
    struct Stroke {
        const char *name;
        std::vector<QPoint> points;
        std::vector<QPoint> turn;     // the corner and the middles of its legs
        std::vector<QPoint> shortcut; // the way straight from the press to the release
        std::vector<QPoint> beside;   // beside the corner, off both
    };
    const Stroke strokes[] = {
        {"V",
         {{20, 20}, {50, 50}, {80, 20}},
         {{50, 50}, {35, 35}, {65, 35}},
         {{35, 20}, {50, 20}, {65, 20}},
         {{50, 44}, {50, 56}, {44, 50}}},
        {"L",
         {{20, 60}, {20, 130}, {110, 130}},
         {{20, 130}, {20, 95}, {65, 130}},
         {{38, 74}, {65, 95}, {92, 116}},
         {{26, 124}, {20, 136}, {14, 130}}},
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

namespace {

std::vector<uint8_t> Bytes(const clsDIB &d) {
    const uint8_t *p = d.DIBBitsPtr();
    return p ? std::vector<uint8_t>(p, p + size_t(d.BytesPerScanline()) * size_t(d.DIBHeight()))
             : std::vector<uint8_t>();
}

// A gesture still held when the host asks to finish it (before a close, an exit or another file):
// its release runs at the last reported place, so what it draws is in the image and the host is told
// as at a real release; the button still held afterwards moves nothing, its release does nothing
// more, and the tool takes the next press as a new gesture.
TEST(ToolEngine, AGestureInFlightIsFinishedAsItsReleaseWouldFinishIt) {
    struct Case {
        const char *name;
        int32_t op;
        std::function<void(Host &)> before; // lifts a region, picks a style ...
        QPointF press;
        std::vector<QPointF> moves;
        QString told; // the event the finishing release raises
        std::function<void(Host &)> check;
        bool onGrip = false;
    };
    auto black = [](int x, int y) {
        return [x, y](Host &h) { EXPECT_EQ(At(h.vp.DIB, x, y), 0) << "at " << x << "," << y; };
    };
    const QString undo = QStringLiteral("NotifyToPrepareUndo");
    const Case cases[] = {
        {"brush at zoom 1, on the view until the release",
         0,
         nullptr,
         {10, 30},
         {{30, 30}, {60, 30}},
         undo,
         black(45, 30)},
        {"brush at zoom 2, in the image at each move",
         0,
         [](Host &h) {
             h.vp.setMagnify(2);
             h.vp.ViewportResize();
         },
         {20, 60},
         {{60, 60}, {120, 60}},
         undo,
         black(50, 30)},
        {"line", 4, nullptr, {10, 70}, {{40, 70}, {90, 70}}, undo, black(80, 70)},
        {"filled rectangle", 8, nullptr, {100, 20}, {{120, 40}, {140, 60}}, undo, black(130, 50)},
        {"fill, at the release's place", 2, nullptr, {150, 100}, {{160, 110}}, undo, black(190, 140)},
        {"rectangle selection",
         11,
         nullptr,
         {20, 20},
         {{40, 40}, {60, 50}},
         QStringLiteral("NotifyRegionStatus"),
         [](Host &h) { EXPECT_TRUE(h.vp.RegionMoveReady()); }},
        {"region move",
         11,
         [](Host &h) {
             h.vp.setColorToUse(0);
             h.drag(20, 20, 60, 50);
             h.vp.FinishGestureInFlight(); // no gesture left after a release: nothing happens
         },
         {30, 30},
         {{50, 60}, {70, 80}},
         QStringLiteral("NotifyRegionMoved"),
         [](Host &h) {
             EXPECT_TRUE(h.vp.RegionPastedOrMoved());
             EXPECT_TRUE(h.vp.ChangePending()) << "a moved region floats: a change not recorded yet";
         }},
        {"canvas grip",
         20,
         nullptr,
         {1, 1},
         {{1, -4}, {1, -9}},
         QStringLiteral("NotifyDragResize"),
         [](Host &h) { EXPECT_GT(h.vp.DIB.DIBHeight(), 150) << "rows added at the top"; },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaintHost h;
        h.vp.setCanvasOp(c.op);
        h.vp.setBrushSize(3);
        if (c.before)
            c.before(h);
        h.clearEvents();
        auto press = [&](int16_t b, QPointF p) {
            c.onGrip ? h.vp.picGrip_MouseDown(0, b, 0, float(p.x()), float(p.y()))
                     : h.vp.picDisp_MouseDown(b, 0, float(p.x()), float(p.y()));
        };
        auto move = [&](int16_t b, QPointF p) {
            c.onGrip ? h.vp.picGrip_MouseMove(0, b, 0, float(p.x()), float(p.y()))
                     : h.vp.picDisp_MouseMove(b, 0, float(p.x()), float(p.y()));
        };
        auto release = [&](QPointF p) {
            c.onGrip ? h.vp.picGrip_MouseUp(0, 1, 0, float(p.x()), float(p.y()))
                     : h.vp.picDisp_MouseUp(1, 0, float(p.x()), float(p.y()));
        };
        press(1, c.press);
        for (const QPointF &p : c.moves)
            move(1, p);
        EXPECT_TRUE(h.vp.GestureInFlight());
        EXPECT_TRUE(h.vp.FinishGestureInFlight());
        EXPECT_FALSE(h.vp.GestureInFlight());
        EXPECT_TRUE(h.events.contains(c.told)) << h.events.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(h.events.count(undo), c.told == undo ? 1 : 0);
        c.check(h);

        // The button is still held: its motions and its release change nothing more.
        const QStringList told = h.events;
        const std::vector<uint8_t> image = Bytes(h.vp.DIB);
        move(1, {150, 120});
        move(1, {170, 130});
        release({170, 130});
        EXPECT_EQ(h.events, told);
        EXPECT_TRUE(Bytes(h.vp.DIB) == image) << "the image changed after the gesture was finished";
        EXPECT_FALSE(h.vp.FinishGestureInFlight()) << "nothing left to finish";
        c.check(h);
    }

    // The next press is a gesture of its own, finished by its real release.
    PaintHost h;
    h.vp.setBrushSize(1);
    h.vp.picDisp_MouseDown(1, 0, 10, 100);
    h.vp.picDisp_MouseMove(1, 0, 40, 100);
    h.vp.FinishGestureInFlight();
    h.vp.picDisp_MouseMove(1, 0, 60, 120);
    h.clearEvents();
    h.drag(10, 140, 90, 140);
    EXPECT_EQ(h.events.count(QStringLiteral("NotifyToPrepareUndo")), 1);
    EXPECT_EQ(At(h.vp.DIB, 50, 140), 0);
    EXPECT_EQ(At(h.vp.DIB, 50, 110), 0xFFFFFF) << "the held motion after the finish drew nothing";
}

// What a host counts as a change not yet recorded: a region that floats after a move or a paste (a
// lifted one changes nothing yet), a polygon once an edge is drawn into the image, a pending Bezier
// curve, and a release still running (its pumps may let a close in before its change is told).
TEST(ToolEngine, ChangesPendingOnTheCanvas) {
    PaintHost h;
    EXPECT_FALSE(h.vp.ChangePending());
    h.vp.setCanvasOp(11);
    h.drag(20, 20, 60, 50);
    EXPECT_FALSE(h.vp.ChangePending()) << "lifted, not moved";
    h.drag(30, 30, 70, 60);
    EXPECT_TRUE(h.vp.ChangePending());

    h.vp.setCanvasOp(3);
    h.vp.setPolygonOperationType(4);
    h.drag(10, 10, 10, 10);
    EXPECT_FALSE(h.vp.ChangePending()) << "one vertex, nothing drawn";
    h.drag(60, 10, 60, 10);
    EXPECT_TRUE(h.vp.ChangePending()) << "an edge in the image over its backup";
    h.vp.setCanvasOp(6);
    EXPECT_FALSE(h.vp.ChangePending()) << "the tool change aborted the polygon";
    h.drag(20, 80, 120, 80);
    EXPECT_TRUE(h.vp.BezierInProgress());
    EXPECT_TRUE(h.vp.ChangePending());

    h.vp.setCanvasOp(0);
    bool pendingInside = false;
    h.vp.NotifyToPrepareUndo.connect([&] { pendingInside = h.vp.ChangePending(); });
    h.drag(10, 120, 50, 120);
    EXPECT_TRUE(pendingInside) << "while the release runs";
    EXPECT_FALSE(h.vp.ChangePending());
}

} // namespace

namespace {

// The view pixels that change when the view is drawn from the image again.
int ViewPixelsNotFromTheImage(PaintHost &h) {
    std::vector<int32_t> view;
    const int w = h.vp.picDisp.clientWidthPx(), ht = h.vp.picDisp.clientHeightPx();
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x)
            view.push_back(h.shown(x, y));
    h.vp.RenderViewport();
    int differ = 0;
    for (int y = 0, k = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x)
            differ += view[size_t(k++)] != h.shown(x, y);
    return differ;
}

// A second button pressed while the left one drags, then both released in either order. Left first:
// a right press takes back a shape that is still a rubber band (nothing in the image, no undo step);
// any other second press, and a right one during a freehand stroke, which is in the image already,
// ends the gesture as its release would end it (what it drew is in the image, with one undo step).
// Then the left button still held drags nothing, and neither release nor a motion without a button
// changes anything more. Second button first: its press's gesture ends at the left press, the left
// drag runs whole to its own release, and the second button's release does not cut it short. Either
// way the last undo step holds the image (the untouched picture when there is none), and the view
// shows that image.
TEST(ToolEngine, ASecondButtonDuringAHeldGestureLeavesTheCanvasInAKnownState) {
    constexpr int32_t kGround = 0x123456;
    struct Tool {
        const char *name;
        int32_t op, zoom;
        int32_t ink;
        bool cellsOnly; // a spray: no one pixel is sure to be inked, only the area
        bool straight;  // the line: from the press to the last place, past no corner
        bool band;      // only a rubber band until the release
    };
    const Tool tools[] = {
        {"brush at zoom 1", 0, 1, 0x000000, false, false, false},
        {"brush at zoom 2", 0, 2, 0x000000, false, false, false},
        {"eraser", 1, 1, 0xFFFFFF, false, false, false},
        {"spray", 14, 1, 0x000000, true, false, false},
        {"line", 4, 1, 0x000000, false, true, true},
        {"line at zoom 2", 4, 2, 0x000000, false, true, true},
        {"filled rectangle", 8, 1, 0x000000, false, false, true},
    };
    // View points: the press, the motion before the second press, and what the held button does then.
    const QPoint press(20, 40), turn(50, 40), last(50, 70), beyond(120, 70), far(120, 120);
    for (const Tool &t : tools)
        for (const int16_t second : {int16_t(2), int16_t(4)})
            for (const int order : {0, 1, 2}) { // left first, released left last / first; second first
                SCOPED_TRACE(testing::Message() << t.name << ", button " << second << ", order " << order);
                PaintHost h;
                h.load(200, 150, [](int32_t, int32_t) { return kGround; });
                const std::vector<uint8_t> ground = Bytes(h.vp.DIB);
                h.vp.setMagnify(t.zoom);
                h.vp.ViewportResize();
                h.vp.setCanvasOp(t.op);
                h.vp.setBrushSize(3);
                std::vector<std::vector<uint8_t>> undoSteps;
                h.vp.NotifyToPrepareUndo.connect([&] { undoSteps.push_back(Bytes(h.vp.DIB)); });
                auto inImage = [&](QPoint v) { return v / t.zoom; };
                auto inked = [&](QPoint a, QPoint b) { // the view segment from a to b reached the image
                    const QPoint m = inImage((a + b) / 2);
                    if (!t.cellsOnly)
                        return At(h.vp.DIB, m.x(), m.y()) == t.ink;
                    const QPoint p = inImage(a), q = inImage(b);
                    int n = 0;
                    for (int y = std::min(p.y(), q.y()) - 2; y <= std::max(p.y(), q.y()) + 2; ++y)
                        for (int x = std::min(p.x(), q.x()) - 2; x <= std::max(p.x(), q.x()) + 2; ++x)
                            n += At(h.vp.DIB, x, y) == t.ink;
                    return n > 0;
                };
                auto drawn = [&] {
                    return t.straight ? inked(press, last) : inked(press, turn) && inked(turn, last);
                };
                auto down = [&](int16_t b, QPoint p) {
                    h.vp.picDisp_MouseDown(b, 0, float(p.x()), float(p.y()));
                };
                auto move = [&](int16_t b, QPoint p) {
                    h.vp.picDisp_MouseMove(b, 0, float(p.x()), float(p.y()));
                };
                auto up = [&](int16_t b, QPoint p) {
                    h.vp.picDisp_MouseUp(b, 0, float(p.x()), float(p.y()));
                };
                const int16_t both = int16_t(1 | second);
                if (order < 2) {
                    down(1, press);
                    move(1, turn);
                    move(1, last);
                    down(second, last);
                    const bool takenBack = t.band && second == 2;
                    EXPECT_FALSE(h.vp.GestureInFlight()) << "the second press left the drag going";
                    if (takenBack) {
                        EXPECT_TRUE(undoSteps.empty()) << "the shape taken back left an undo step";
                        EXPECT_TRUE(Bytes(h.vp.DIB) == ground) << "the shape taken back reached the image";
                    } else {
                        ASSERT_EQ(undoSteps.size(), 1u) << "the second press did not end the drag";
                        EXPECT_TRUE(drawn()) << "what was drawn is not in the image";
                    }
                    const size_t steps = undoSteps.size();
                    const std::vector<uint8_t> ended = Bytes(h.vp.DIB);
                    move(both, beyond);
                    if (order == 0) {
                        up(second, beyond);
                        move(1, far);
                        up(1, far);
                    } else {
                        up(1, beyond);
                        move(second, far);
                        up(second, far);
                    }
                    EXPECT_TRUE(Bytes(h.vp.DIB) == ended) << "the held buttons went on after the drag ended";
                    EXPECT_EQ(undoSteps.size(), steps);
                } else {
                    down(second, beyond);
                    move(second, press);
                    down(1, press);
                    move(both, turn);
                    up(second, turn);
                    const size_t before = undoSteps.size();
                    move(1, last);
                    up(1, last);
                    EXPECT_TRUE(drawn()) << "the left drag did not run whole";
                    EXPECT_EQ(undoSteps.size(), before + 1) << "the left drag's release";
                }
                const std::vector<uint8_t> image = Bytes(h.vp.DIB);
                move(0, QPoint(150, 20));
                move(0, QPoint(30, 130));
                EXPECT_TRUE(Bytes(h.vp.DIB) == image) << "a motion without a button changed the image";
                EXPECT_FALSE(h.vp.GestureInFlight());
                EXPECT_TRUE((undoSteps.empty() ? ground : undoSteps.back()) == image)
                    << "the last undo step is not the image";
                EXPECT_EQ(ViewPixelsNotFromTheImage(h), 0) << "the view shows what the image does not hold";
            }
}

// The selection tools' rubber band and lasso path: a right press while the left button drags takes
// them back, and no region is made of them, whatever the buttons do then; a middle press ends the
// drag as its release would, which makes the region.
TEST(ToolEngine, ARightPressDuringASelectionDragMakesNoRegion) {
    for (const int32_t op : {11, 12, 15})
        for (const int16_t second : {int16_t(2), int16_t(4)}) {
            SCOPED_TRACE(testing::Message() << "CanvasOp " << op << ", button " << second);
            PaintHost h;
            h.vp.setCanvasOp(op);
            int undoSteps = 0;
            h.vp.NotifyToPrepareUndo.connect([&] { ++undoSteps; });
            const std::vector<uint8_t> image = Bytes(h.vp.DIB);
            h.vp.picDisp_MouseDown(1, 0, 20, 20);
            for (const QPoint p : {QPoint(80, 20), QPoint(80, 90), QPoint(50, 100)})
                h.vp.picDisp_MouseMove(1, 0, float(p.x()), float(p.y()));
            h.vp.picDisp_MouseDown(second, 0, 50, 100);
            h.vp.picDisp_MouseMove(int16_t(1 | second), 0, 120, 120);
            h.vp.picDisp_MouseUp(1, 0, 120, 120);
            h.vp.picDisp_MouseMove(second, 0, 140, 60);
            h.vp.picDisp_MouseUp(second, 0, 140, 60);
            h.vp.picDisp_MouseMove(0, 0, 60, 60);
            EXPECT_EQ(h.vp.RegionMoveReady(), second != 2);
            EXPECT_FALSE(h.vp.GestureInFlight());
            EXPECT_EQ(undoSteps, 0);
            EXPECT_TRUE(Bytes(h.vp.DIB) == image);
            if (second == 2) {
                EXPECT_EQ(ViewPixelsNotFromTheImage(h), 0) << "the band is left on the view";
            }
        }
}

} // namespace
