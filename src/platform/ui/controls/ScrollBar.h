#pragma once
// The scroll bar (the base of HScrollBar and VScrollBar): Min, Max (Min may be above Max: the bar
// then runs the other way), Value, SmallChange, LargeChange, all 32-bit. Change is raised when the
// value changes by the arrows, the track, the keyboard, the end of a thumb drag, or code; Scroll
// while the thumb is dragged.
#include "platform/ui/forms/Control.h"

class QScrollBar;

namespace ui {

class ScrollBar : public Control {
public:
    ScrollBar(Container &parent, const QString &name, Qt::Orientation o);
    ScrollBar(const ScrollBar &proto, CloneTag);

    int32_t Min() const { return min_; }
    void setMin(int32_t v);
    int32_t Max() const { return max_; }
    void setMax(int32_t v);
    int32_t Value() const;
    // Kept within Min and Max.
    void setValue(int32_t v);
    int32_t SmallChange() const { return small_; }
    void setSmallChange(int32_t v);
    int32_t LargeChange() const { return large_; }
    void setLargeChange(int32_t v);

    Event<> Change;
    Event<> Scroll;

private:
    void build(Container &parent, Qt::Orientation o);
    void applyRange();
    QScrollBar *bar() const;
    int32_t min_ = 0, max_ = 32767, small_ = 1, large_ = 1;
    bool inCode_ = false;
    int32_t pressValue_ = 0;
};

} // namespace ui
