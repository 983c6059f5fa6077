// The mouse wheel and Page Up / Page Down scroll the canvas through its scroll bars: a notch moves
// the vertical bar (Shift: the horizontal one) by the desktop's wheel lines of a twentieth of the
// view, and a page key by LargeChange; the view follows as the bar's own Change makes it.
#include "viewport/ucViewport_testkit.h"

#include <QApplication>
#include <QScrollBar>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

TEST(ucViewportScroll, TheWheelAndThePageKeysScrollThroughTheBars) {
    const uitest::WheelLines three(3);
    vptest::Host h(300, 200);
    h.load(900, 700);
    h.vp.ViewportResize();
    ASSERT_TRUE(h.vp.VsbDisp.Visible());
    ASSERT_TRUE(h.vp.HsbDisp.Visible());
    const int32_t large = h.vp.VsbDisp.LargeChange();
    // Three lines of a twentieth of the view each, down and across.
    const int32_t viewW = h.vp.picDisp.clientWidthPx(), viewH = h.vp.picDisp.clientHeightPx();
    ASSERT_GT(viewH, 100);
    const int32_t notch = int32_t(std::lround(3.0 * viewH / 20)),
                  across = int32_t(std::lround(3.0 * viewW / 20));
    QWidget *disp = h.vp.picDisp.clientWidget();
    int32_t x = 0, y = 0;

    struct Step {
        const char *what;
        std::function<void()> act;
        int32_t dx, dy; // the expected change of the scroll position
    };
    const Step steps[] = {
        {"two notches down",
         [&] {
             uitest::wheel(disp, {50, 50}, {0, -240});
         },
         0, 2 * notch},
        {"one notch up",
         [&] {
             uitest::wheel(disp, {50, 50}, {0, 120});
         },
         0, -notch},
        {"half a notch",
         [&] {
             uitest::wheel(disp, {50, 50}, {0, -60});
         },
         0, 0},
        {"the other half",
         [&] {
             uitest::wheel(disp, {50, 50}, {0, -60});
         },
         0, notch},
        {"with Shift: sideways",
         [&] {
             uitest::wheel(disp, {50, 50}, {0, -120}, Qt::ShiftModifier);
         },
         across, 0},
        {"a sideways wheel",
         [&] {
             uitest::wheel(disp, {50, 50}, {-120, 0});
         },
         across, 0},
        {"over the horizontal bar: that bar",
         [&] {
             uitest::wheel(h.vp.HsbDisp.widget(), {5, 5}, {0, 120});
         },
         -across, 0},
        {"over the vertical bar",
         [&] {
             uitest::wheel(h.vp.VsbDisp.widget(), {5, 5}, {0, -120});
         },
         0, notch},
        {"Page Down",
         [&] {
             int16_t k = ui::vbKeyPageDown;
             h.vp.picDisp_KeyDown(k, 0);
         },
         0, large},
        {"Page Up",
         [&] {
             int16_t k = ui::vbKeyPageUp;
             h.vp.picDisp_KeyDown(k, 0);
         },
         0, -large},
    };
    for (const Step &s : steps) {
        h.clearEvents();
        s.act();
        int32_t nx = 0, ny = 0;
        h.vp.GetScrollValues(nx, ny);
        EXPECT_EQ(nx - x, s.dx) << s.what;
        EXPECT_EQ(ny - y, s.dy) << s.what;
        EXPECT_EQ(h.vp.VsbDisp.Value(), ny) << s.what;
        EXPECT_EQ(h.vp.HsbDisp.Value(), nx) << s.what;
        EXPECT_EQ(h.events.contains(QStringLiteral("NotifyScroll")), s.dx != 0 || s.dy != 0) << s.what;
        x = nx;
        y = ny;
    }
    // The view shows the image from the new place.
    EXPECT_EQ(h.shown(0, 0), vptest::PatternColor(x, y));

    // Up at the top it stops there.
    for (int i = 0; i < 20; ++i)
        uitest::wheel(disp, {50, 50}, {0, 120});
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(y, 0);
    // A real key press on picDisp, and the wheel over the workspace around the image.
    h.vp.picDisp.SetFocus();
    uitest::key(Qt::Key_PageDown);
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(y, large);
    uitest::wheel(h.vp.clientWidget(), {1, 1}, {0, -120});
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(y, large + notch);
}

// A notch moves the same part of the view at every zoom and follows the desktop's wheel lines, at
// most a whole view.
TEST(ucViewportScroll, ANotchScrollsTheDesktopsLinesOfATwentiethOfTheView) {
    struct Case {
        int lines;
        int16_t magnify;
        double views; // the part of the view a notch moves
    };
    const Case cases[] = {{3, 1, 0.15}, {3, 2, 0.15}, {3, 8, 0.15}, {1, 1, 0.05}, {40, 1, 1.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines at zoom " << c.magnify);
        const uitest::WheelLines lines(c.lines);
        vptest::Host h(400, 300);
        h.load(1200, 1000);
        h.vp.setMagnify(c.magnify);
        h.vp.ViewportResize();
        ASSERT_TRUE(h.vp.VsbDisp.Visible());
        const double view = h.vp.picDisp.clientHeightPx();
        uitest::wheel(h.vp.picDisp.clientWidget(), {50, 50}, {0, -120});
        int32_t x = 0, y = 0;
        h.vp.GetScrollValues(x, y);
        EXPECT_NEAR(y, c.views * view, c.magnify);
    }
}

// ---- a scroll while a gesture is held, or while a figure waits for its next press -------------------
//
// Every road that moves the view (the wheel, with Shift too, the bar's track and thumb, Page Down,
// a host's scroll) ends a gesture in flight first, at the view it was drawn on, as its release
// would (one undo step): what was drawn before the scroll is in the picture where it was drawn, the
// pressed corner of a line, rectangle or selection stays on the picture point pressed, and the held
// button draws nothing more. A polygon, an arc or a Bezier curve waiting for its next press keeps its
// points on the picture across the scroll.
namespace scrollheld {
namespace {

constexpr int32_t kWhite = 0xFFFFFF, kInk = 0x000000;

bool Dark(int32_t c) {
    return c >= 0 && (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
}

// Whether a white picture is drawn on within two pixels of (x, y) (antialiased figures).
bool DarkNear(const clsDIB &d, int32_t x, int32_t y) {
    for (int32_t j = -2; j <= 2; ++j)
        for (int32_t i = -2; i <= 2; ++i) {
            const int32_t c = vptest::At(d, x + i, y + j);
            if (c >= 0 && (c & 0xFF) < 0xC0 && ((c >> 8) & 0xFF) < 0xC0 && ((c >> 16) & 0xFF) < 0xC0)
                return true;
        }
    return false;
}

QScrollBar &BarOf(ui::ScrollBar &b) {
    return *static_cast<QScrollBar *>(b.widget());
}

struct ScrollRoad {
    const char *what;
    std::function<void(vptest::Host &)> scroll;
};

const ScrollRoad kScrollRoads[] = {
    {"two notches of the wheel",
     [](vptest::Host &h) {
         uitest::wheel(h.vp.picDisp.clientWidget(), {150, 100}, {0, -240});
     }},
    {"a notch with Shift",
     [](vptest::Host &h) {
         uitest::wheel(h.vp.picDisp.clientWidget(), {150, 100}, {0, -120}, Qt::ShiftModifier);
     }},
    {"a click on the vertical bar's track",
     [](vptest::Host &h) { BarOf(h.vp.VsbDisp).triggerAction(QAbstractSlider::SliderPageStepAdd); }},
    {"the horizontal bar's arrow, twice",
     [](vptest::Host &h) {
         for (int i = 0; i < 2; ++i)
             BarOf(h.vp.HsbDisp).triggerAction(QAbstractSlider::SliderSingleStepAdd);
     }},
    {"a drag of the vertical thumb",
     [](vptest::Host &h) {
         QScrollBar &b = BarOf(h.vp.VsbDisp);
         b.setSliderDown(true);
         b.setValue(b.value() + 30);
         b.setValue(b.value() + 40);
         b.setSliderDown(false);
     }},
    {"Page Down",
     [](vptest::Host &h) {
         int16_t k = ui::vbKeyPageDown;
         h.vp.picDisp_KeyDown(k, 0);
     }},
    {"the host's scroll",
     [](vptest::Host &h) {
         int32_t x = 0, y = 0;
         h.vp.GetScrollValues(x, y);
         h.vp.SetScrollValues(x + 50, y + 70);
     }},
};

// A held gesture: pressed at `press`, dragged to `before` (view pixels at the first view), the view
// scrolled with the button still down, dragged on to `after` and released there. `check` gets the
// picture's points of the press and of `before`, and of `after` in the scrolled view.
struct HeldGesture {
    const char *what;
    int32_t canvasOp;
    int16_t magnify;
    bool pattern; // the test pattern, else a white picture
    QPoint press, before, after;
    int undoSteps;
    std::function<void(vptest::Host &, QPoint pressAt, QPoint beforeAt, QPoint afterAt)> check;
};

void Drag(vptest::Host &h, QPoint from, QPoint to, int steps = 6) {
    for (int i = 1; i <= steps; ++i)
        h.vp.picDisp_MouseMove(1, 0, float(from.x() + (to.x() - from.x()) * i / steps),
                               float(from.y() + (to.y() - from.y()) * i / steps));
}

QPoint VisibleStart(vptest::Host &h) {
    int32_t x = 0, y = 0;
    h.vp.GetVisibleStartInfo(x, y);
    return {x, y};
}

void LoadLarge(vptest::Host &h, bool pattern, int16_t magnify) {
    if (pattern)
        h.load(900, 700);
    else
        h.load(900, 700, [](int32_t, int32_t) { return kWhite; });
    h.vp.setMagnify(magnify);
    h.vp.ViewportResize();
    h.vp.setColorToUse(kInk);
    h.vp.setLineType(0);
    h.vp.setBrushSize(1);
}

} // namespace

TEST(ucViewportScrollHeld, EveryScrollEndsAHeldGestureWhereItWasDrawn) {
    const uitest::WheelLines three(3);
    const HeldGesture gestures[] = {
        {"the paint brush",
         0,
         1,
         false,
         {40, 40},
         {100, 40},
         {160, 90},
         1,
         [](vptest::Host &h, QPoint p, QPoint b, QPoint a) {
             for (int32_t x = p.x(); x <= b.x(); x += 10)
                 EXPECT_EQ(vptest::At(h.vp.DIB, x, p.y()), kInk) << "the stroke before the scroll at " << x;
             EXPECT_EQ(vptest::At(h.vp.DIB, a.x(), a.y()), kWhite) << "the held button drew on";
             EXPECT_EQ(vptest::At(h.vp.DIB, (b.x() + a.x()) / 2, a.y()), kWhite);
         }},
        {"the paint brush at 200 %",
         0,
         2,
         false,
         {40, 40},
         {100, 40},
         {160, 90},
         1,
         [](vptest::Host &h, QPoint p, QPoint b, QPoint a) {
             for (int32_t x = p.x(); x <= b.x(); x += 5)
                 EXPECT_EQ(vptest::At(h.vp.DIB, x, p.y()), kInk) << "the stroke before the scroll at " << x;
             EXPECT_EQ(vptest::At(h.vp.DIB, a.x(), a.y()), kWhite) << "the held button drew on";
         }},
        {"the line",
         4,
         1,
         false,
         {40, 60},
         {120, 60},
         {200, 120},
         1,
         [](vptest::Host &h, QPoint p, QPoint b, QPoint a) {
             for (int32_t x = p.x(); x <= b.x(); x += 20)
                 EXPECT_TRUE(Dark(vptest::At(h.vp.DIB, x, p.y()))) << "the line from the press, at " << x;
             EXPECT_EQ(vptest::At(h.vp.DIB, b.x() + 2, b.y()), kWhite) << "the line runs on";
             EXPECT_EQ(vptest::At(h.vp.DIB, a.x(), a.y()), kWhite);
         }},
        {"the rectangle",
         7,
         1,
         false,
         {30, 30},
         {110, 90},
         {200, 150},
         1,
         [](vptest::Host &h, QPoint p, QPoint b, QPoint a) {
             EXPECT_TRUE(Dark(vptest::At(h.vp.DIB, p.x(), (p.y() + b.y()) / 2))) << "its left side";
             EXPECT_TRUE(Dark(vptest::At(h.vp.DIB, (p.x() + b.x()) / 2, p.y()))) << "its top side";
             EXPECT_TRUE(Dark(vptest::At(h.vp.DIB, b.x(), (p.y() + b.y()) / 2))) << "its right side";
             EXPECT_EQ(vptest::At(h.vp.DIB, p.x() - 2, (p.y() + b.y()) / 2), kWhite);
             EXPECT_EQ(vptest::At(h.vp.DIB, a.x(), a.y()), kWhite);
         }},
        {"the rectangular selection",
         11,
         1,
         true,
         {30, 30},
         {110, 90},
         {200, 150},
         0,
         [](vptest::Host &h, QPoint p, QPoint b, QPoint) {
             ASSERT_TRUE(h.vp.RegionMoveReady());
             EXPECT_EQ(vptest::At(h.vp.DIBregion, 0, 0), vptest::PatternColor(p.x(), p.y()))
                 << "the selection's pressed corner";
             EXPECT_EQ(vptest::At(h.vp.DIBregion, b.x() - p.x() - 1, b.y() - p.y() - 1),
                       vptest::PatternColor(b.x() - 1, b.y() - 1))
                 << "its far corner";
         }},
        {"the selection at 200 %",
         11,
         2,
         true,
         {30, 30},
         {110, 90},
         {200, 150},
         0,
         [](vptest::Host &h, QPoint p, QPoint, QPoint) {
             ASSERT_TRUE(h.vp.RegionMoveReady());
             EXPECT_EQ(vptest::At(h.vp.DIBregion, 0, 0), vptest::PatternColor(p.x(), p.y()));
         }},
    };
    for (const HeldGesture &g : gestures)
        for (const ScrollRoad &r : kScrollRoads) {
            SCOPED_TRACE(testing::Message() << g.what << ", " << r.what);
            vptest::Host h(300, 200);
            LoadLarge(h, g.pattern, g.magnify);
            h.vp.setCanvasOp(g.canvasOp);
            const QPoint start = VisibleStart(h);
            h.clearEvents();
            h.vp.picDisp_MouseDown(1, 0, float(g.press.x()), float(g.press.y()));
            Drag(h, g.press, g.before);
            r.scroll(h);
            const QPoint moved = VisibleStart(h);
            ASSERT_NE(moved, start) << "the road did not scroll";
            EXPECT_FALSE(h.vp.GestureInFlight());
            Drag(h, g.before, g.after);
            h.vp.picDisp_MouseUp(1, 0, float(g.after.x()), float(g.after.y()));
            const int M = g.magnify;
            g.check(h, start + g.press / M, start + g.before / M, moved + g.after / M);
            EXPECT_EQ(h.events.count(QStringLiteral("NotifyToPrepareUndo")), g.undoSteps);
            // The view shows the picture from the new place.
            EXPECT_EQ(h.shown(0, 0), vptest::At(h.vp.DIB, moved.x(), moved.y()));
        }
}

// A polygon (its third vertex held through the scroll), an arc with two ends placed and a Bezier
// curve waiting to be fixed are finished after the scroll on the picture points they were placed on.
TEST(ucViewportScrollHeld, AFigureWaitingForItsNextPressKeepsItsPointsOnThePicture) {
    const uitest::WheelLines three(3);
    struct Figure {
        const char *what;
        int32_t canvasOp;
        std::function<void(vptest::Host &)> begin;
        // Finishes the figure after the scroll (`start` the visible start now) and checks it.
        std::function<void(vptest::Host &, QPoint start)> end;
    };
    auto click = [](vptest::Host &h, int16_t button, QPoint at) {
        h.vp.picDisp_MouseDown(button, 0, float(at.x()), float(at.y()));
        h.vp.picDisp_MouseUp(button, 0, float(at.x()), float(at.y()));
    };
    const Figure figures[] = {
        {"a polygon with its third vertex held", 3,
         [&](vptest::Host &h) {
             h.vp.setPolygonOperationType(4);
             click(h, 1, {40, 40});
             click(h, 1, {120, 40});
             h.vp.picDisp_MouseDown(1, 0, 120, 100);
             Drag(h, {120, 100}, {121, 100}, 1);
         },
         [&](vptest::Host &h, QPoint start) {
             EXPECT_TRUE(h.vp.PolygonInProgress());
             h.vp.picDisp_MouseUp(1, 0, 121, 100); // the release of the held vertex, after the scroll
             // The last vertex is placed in the new view and a right click closes the polygon.
             const QPoint last = QPoint(60, 150) - start;
             click(h, 1, last);
             click(h, 2, last);
             EXPECT_TRUE(DarkNear(h.vp.DIB, 80, 40)) << "its first edge";
             EXPECT_TRUE(DarkNear(h.vp.DIB, 120, 70)) << "its second edge";
             EXPECT_TRUE(DarkNear(h.vp.DIB, 90, 125)) << "the edge to the vertex placed after the scroll";
             EXPECT_TRUE(DarkNear(h.vp.DIB, 50, 95)) << "the closing edge";
             EXPECT_EQ(vptest::At(h.vp.DIB, 80, 80), kWhite) << "inside";
         }},
        {"an arc with both ends placed", 5,
         [&](vptest::Host &h) {
             click(h, 1, {40, 40});
             click(h, 1, {160, 40});
         },
         [&](vptest::Host &h, QPoint start) {
             ASSERT_TRUE(h.vp.ArcInProgress());
             const QPoint through = QPoint(100, 110) - start;
             h.vp.picDisp_MouseDown(1, 0, float(through.x()), float(through.y()));
             h.vp.picDisp_MouseUp(1, 0, float(through.x()), float(through.y()));
             EXPECT_TRUE(DarkNear(h.vp.DIB, 40, 40)) << "its first end";
             EXPECT_TRUE(DarkNear(h.vp.DIB, 160, 40)) << "its second end";
             EXPECT_TRUE(DarkNear(h.vp.DIB, 100, 110)) << "the point it runs through";
         }},
        {"a Bezier curve", 6,
         [&](vptest::Host &h) {
             h.vp.picDisp_MouseDown(1, 0, 40, 40);
             Drag(h, {40, 40}, {160, 40});
             h.vp.picDisp_MouseUp(1, 0, 160, 40);
         },
         [&](vptest::Host &h, QPoint) {
             ASSERT_TRUE(h.vp.BezierInProgress());
             click(h, 2, {150, 100}); // a right click fixes the curve
             EXPECT_FALSE(h.vp.BezierInProgress());
             for (int32_t x = 50; x <= 150; x += 25)
                 EXPECT_TRUE(DarkNear(h.vp.DIB, x, 40)) << "the curve (a straight chord) at " << x;
         }},
    };
    for (const Figure &f : figures)
        for (const ScrollRoad &r : kScrollRoads) {
            SCOPED_TRACE(testing::Message() << f.what << ", " << r.what);
            vptest::Host h(300, 200);
            LoadLarge(h, false, 1);
            h.vp.setCanvasOp(f.canvasOp);
            f.begin(h);
            const QPoint before = VisibleStart(h);
            h.clearEvents();
            r.scroll(h);
            ASSERT_NE(VisibleStart(h), before) << "the road did not scroll";
            f.end(h, VisibleStart(h));
            EXPECT_EQ(h.events.count(QStringLiteral("NotifyToPrepareUndo")), 1);
        }
}

// Fitting the picture into the view ends the tools' state: a stroke held through it is finished
// where it was drawn, and a polygon or Bezier curve drawn into the picture over its backup, whose
// points the fitted view cannot take on, is taken back as a change of tool takes it back: the
// picture is as it was before the figure, with no change pending that no host hears of.
TEST(ucViewportScrollHeld, FittingTheViewFinishesAStrokeAndTakesBackAFigureWaitingForItsNextPress) {
    struct Case {
        const char *what;
        int32_t canvasOp;
        std::function<void(vptest::Host &)> begin;
        bool kept; // what was drawn stays (else the picture is white again)
    };
    const Case cases[] = {
        {"a held stroke", 0,
         [](vptest::Host &h) {
             h.vp.picDisp_MouseDown(1, 0, 40, 40);
             Drag(h, {40, 40}, {100, 40});
         },
         true},
        {"a polygon with two edges", 3,
         [](vptest::Host &h) {
             h.vp.setPolygonOperationType(4);
             h.drag(40, 40, 40, 40);
             h.drag(100, 40, 100, 40);
             h.drag(100, 100, 100, 100);
         },
         false},
        {"a Bezier curve", 6, [](vptest::Host &h) { h.drag(40, 40, 100, 40); }, false},
    };
    const std::pair<const char *, std::function<void(vptest::Host &)>> fits[] = {
        {"FitInView", [](vptest::Host &h) { h.vp.setFitInView(1); }},
        {"FitInEvenIfSmaller", [](vptest::Host &h) { h.vp.setFitInEvenIfSmaller(true); }},
    };
    for (const Case &c : cases)
        for (const auto &[name, fit] : fits) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << name);
            vptest::Host h(300, 200);
            LoadLarge(h, false, 1);
            h.vp.setCanvasOp(c.canvasOp);
            c.begin(h);
            h.clearEvents();
            fit(h);
            h.vp.ViewportResize();
            EXPECT_FALSE(h.vp.ChangePending());
            EXPECT_EQ(vptest::At(h.vp.DIB, 70, 40), c.kept ? kInk : kWhite);
            EXPECT_EQ(h.events.count(QStringLiteral("NotifyToPrepareUndo")), c.kept ? 1 : 0);
        }
}

} // namespace scrollheld
