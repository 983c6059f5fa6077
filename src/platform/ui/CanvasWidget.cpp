#include "platform/ui/CanvasWidget.h"

#include "platform/ui/Canvas.h"

#include <QPainter>
#include <QResizeEvent>

namespace ui {

CanvasWidget::CanvasWidget(Canvas *canvas, QWidget *parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent *) {
    if (!canvas_)
        return;
    QPainter p(this);
    p.drawImage(0, 0, canvas_->displayImage());
}

void CanvasWidget::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    syncSize();
}

void CanvasWidget::syncSize() {
    if (!canvas_ || (canvas_->clientWidthPx() == width() && canvas_->clientHeightPx() == height()))
        return;
    canvas_->resizeSurface(width(), height());
    if (onResized)
        onResized();
    if (canvas_)
        canvas_->afterResize();
}

void CanvasWidget::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (onShown)
        onShown();
    if (canvas_)
        canvas_->afterResize();
}

} // namespace ui
