/*
 * A ScrollBar fixed to the vertical orientation; the cloning constructor passes the prototype on
 * and names no orientation.
 */
#pragma once
// The vertical scroll bar.
#include "platform/ui/controls/ScrollBar.h"

namespace ui {

class VScrollBar : public ScrollBar {
public:
    VScrollBar(Container &parent, const QString &name) : ScrollBar(parent, name, Qt::Vertical) {}
    VScrollBar(const VScrollBar &proto, CloneTag tag) : ScrollBar(proto, tag) {}
};

} // namespace ui
