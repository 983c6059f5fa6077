/*
 * Turns wheel movement over a set of controls into new values for two scroll bars. Every attached
 * control's MouseWheel event ends in Turn, which picks a bar, collects partial notches in one
 * remainder shared by both bars, and moves the bar by a step from NotchStep.
 */
#include "platform/ui/controls/WheelScroll.h"

#include "platform/ui/Constants.h"
#include "platform/ui/controls/ScrollBar.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {
constexpr int32_t kNotch = 120;
constexpr double kLinesPerView = 20;

bool canMove(const ScrollBar *bar) {
    return bar && bar->Visible() && bar->Enabled() && bar->Min() != bar->Max();
}
} // namespace

WheelScroll::WheelScroll(ScrollBar *across, ScrollBar *down, ViewExtent view,
                         std::initializer_list<Control *> over)
    : across_(across), down_(down), view_(std::move(view)) {
    for (ScrollBar *bar : {across, down})
        if (bar)
            Attach(*bar);
    for (Control *c : over)
        if (c)
            Attach(*c);
}

void WheelScroll::Attach(Control &over) {
    ScrollBar *bar = dynamic_cast<ScrollBar *>(&over);
    if (bar != across_ && bar != down_)
        bar = nullptr;
    // The handler holds a plain pointer to this object, which therefore has to outlive the wheel
    // events of the attached controls.
    over.MouseWheel.connect([this, bar](int32_t dy, int32_t dx, int16_t shift) { Turn(dy, dx, shift, bar); });
}

int32_t WheelScroll::NotchStep(double extent, int32_t grain) {
    const int32_t lines = std::max(1, QApplication::wheelScrollLines());
    grain = std::max(1, grain);
    const double view = std::max(1.0, extent);
    // With 3 wheel lines, a 400-unit view and grain 25 the step is 60 / 25 = 2.4 grains, rounded
    // to 2, so a notch moves 50 units.
    const double step = std::min(lines * view / kLinesPerView, view) / grain;
    return grain * std::max<int32_t>(1, int32_t(std::lround(step)));
}

bool WheelScroll::Turn(int32_t deltaY, int32_t deltaX, int16_t shift, ScrollBar *bar) {
    if (Allowed && !Allowed())
        return false;
    if (!bar)
        bar = (shift & vbShiftMask) != 0 || (deltaY == 0 && deltaX != 0) ? across_ : down_;
    // Whole notches only; away from the user scrolls up or left.
    rest_ += deltaY != 0 ? deltaY : deltaX;
    const int32_t notches = rest_ / kNotch;
    // The remainder keeps its sign: three turns of 50 make one notch and leave 30. Whole notches
    // are used up even when the bar cannot move, so they don't pile up for later.
    rest_ -= notches * kNotch;
    if (notches == 0 || !canMove(bar))
        return false;
    const Qt::Orientation o = bar == across_ ? Qt::Horizontal : Qt::Vertical;
    const int64_t step = NotchStep(view_ ? view_(o) : double(bar->LargeChange()), Grain);
    // Min may be larger than Max, and clamp needs its bounds in order.
    const int32_t lo = std::min(bar->Min(), bar->Max()), hi = std::max(bar->Min(), bar->Max());
    const int32_t before = bar->Value();
    bar->setValue(int32_t(std::clamp<int64_t>(before - notches * step, lo, hi)));
    return bar->Value() != before;
}

} // namespace ui
