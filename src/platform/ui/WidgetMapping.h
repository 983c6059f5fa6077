#pragma once
// Points between two widgets of one window whichever of them contains the other.
#include <QPointF>

class QWidget;

namespace ui {

// A point of widget from in the coordinates of widget to: from a part inside up to its outer frame,
// from the frame down to the part (an event that travelled up from the part reaches the frame in the
// frame's coordinates), or through the screen when neither contains the other. QWidget::mapTo alone
// walks only up and runs off the top of the window when to is not an ancestor.
QPointF MapBetween(const QWidget *from, const QWidget *to, QPointF pos);

} // namespace ui
