/*
 * Fixes ScrollBar's orientation to horizontal; cloning passes no orientation and leaves it to the
 * base class constructor.
 */
#pragma once
// The horizontal scroll bar.
#include "platform/ui/controls/ScrollBar.h"

namespace ui {

class HScrollBar : public ScrollBar {
public:
    HScrollBar(Container &parent, const QString &name) : ScrollBar(parent, name, Qt::Horizontal) {}
    HScrollBar(const HScrollBar &proto, CloneTag tag) : ScrollBar(proto, tag) {}
};

} // namespace ui
