// The mouse wheel and Page Up / Page Down scroll the canvas through its scroll bars: a notch moves
// the vertical bar (Shift: the horizontal one) by the desktop's wheel lines of a twentieth of the
// view, and a page key by LargeChange; the view follows as the bar's own Change makes it.
#include "viewport/ucViewport_testkit.h"

#include <QApplication>

#include <cmath>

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
