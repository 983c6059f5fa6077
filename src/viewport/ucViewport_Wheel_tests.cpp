// The mouse wheel and Page Up / Page Down scroll the canvas through its scroll bars: a notch moves
// the vertical bar (Shift: the horizontal one) by the desktop's wheel lines of SmallChange, at most
// LargeChange, and a page key by LargeChange; the view follows as the bar's own Change makes it.
#include "viewport/ucViewport_testkit.h"

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// A wheel turned by delta (120 a notch) over the widget at pos.
void Wheel(QWidget *w, QPoint pos, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), delta, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST(ucViewportScroll, TheWheelAndThePageKeysScrollThroughTheBars) {
    vptest::Host h(300, 200);
    h.load(900, 700);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    ASSERT_TRUE(h.vp.VsbDisp.Visible());
    ASSERT_TRUE(h.vp.HsbDisp.Visible());
    const int32_t lines = std::max(1, QApplication::wheelScrollLines());
    const int32_t small = h.vp.VsbDisp.SmallChange(), large = h.vp.VsbDisp.LargeChange();
    ASSERT_EQ(small, 2);
    const int32_t notch = std::min(lines * small, large);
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
             Wheel(disp, {50, 50}, {0, -240});
         },
         0, 2 * notch},
        {"one notch up",
         [&] {
             Wheel(disp, {50, 50}, {0, 120});
         },
         0, -notch},
        {"half a notch",
         [&] {
             Wheel(disp, {50, 50}, {0, -60});
         },
         0, 0},
        {"the other half",
         [&] {
             Wheel(disp, {50, 50}, {0, -60});
         },
         0, notch},
        {"with Shift: sideways",
         [&] {
             Wheel(disp, {50, 50}, {0, -120}, Qt::ShiftModifier);
         },
         notch, 0},
        {"a sideways wheel",
         [&] {
             Wheel(disp, {50, 50}, {-120, 0});
         },
         notch, 0},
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
    EXPECT_EQ(h.shown(0, 0), vptest::PatternColor(x / 2, y / 2));

    // Up at the top it stops there.
    for (int i = 0; i < 20; ++i)
        Wheel(disp, {50, 50}, {0, 120});
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(y, 0);
    // A real key press on picDisp, and the wheel over the workspace around the image.
    h.vp.picDisp.SetFocus();
    uitest::key(Qt::Key_PageDown);
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(y, large);
    Wheel(h.vp.clientWidget(), {1, 1}, {0, -120});
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(y, large + notch);
}
