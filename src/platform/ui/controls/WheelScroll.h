#pragma once
// The mouse wheel over a scrolled view, which moves the view's scroll bars (their Change then moves
// the view). A notch scrolls the desktop's wheel lines (QApplication::wheelScrollLines), each about
// a twentieth of the view, and never more than the whole view. Shift, or a wheel turned sideways,
// scrolls across; away from the user scrolls up or left. A fine-grained wheel adds up to whole
// notches. Over one of the bars themselves the wheel moves that bar.
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace ui {

class Control;
class ScrollBar;

class WheelScroll {
public:
    // The view's visible extent across (Qt::Horizontal) or down, in the units of that bar.
    using ViewExtent = std::function<double(Qt::Orientation)>;

    // Either bar may be missing; the wheel over each bar moves it. `view` is asked at each notch, so
    // that it follows the view's size. The wheel over each control of `over` scrolls the view.
    WheelScroll(ScrollBar *across, ScrollBar *down, ViewExtent view,
                std::initializer_list<Control *> over = {});
    WheelScroll(const WheelScroll &) = delete;
    WheelScroll &operator=(const WheelScroll &) = delete;

    // The wheel over `over` (the view, its picture, a container around it) scrolls the view; the
    // control then keeps the wheel from its own container.
    void Attach(Control &over);
    // A turn (120 a notch, away from the user and to the left positive) and Shift; `bar`, when
    // given, is the bar the turn moves. True when a bar moved.
    bool Turn(int32_t deltaY, int32_t deltaX, int16_t shift, ScrollBar *bar = nullptr);
    // The units a notch moves a view `extent` units long: a whole number of `grain`, at least one.
    static int32_t NotchStep(double extent, int32_t grain = 1);

    // Asked before each turn: false lets the turn pass (a view without a picture); none: always.
    std::function<bool()> Allowed;
    // A view whose bar settles on whole cells only (a strip of frames) moves by whole cells.
    int32_t Grain = 1;

private:
    ScrollBar *across_, *down_;
    ViewExtent view_;
    int32_t rest_ = 0; // the part of a notch turned so far
};

} // namespace ui
