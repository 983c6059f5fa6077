#include "platform/ui/CanvasWidget.h"

#include "platform/ui/Canvas.h"

#include <QPainter>
#include <QResizeEvent>

namespace ui {

CanvasWidget::CanvasWidget(Canvas *canvas, QWidget *parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies the parts of the surface that the update covers, one rectangle at a time: with a clip of
// one rectangle the raster engine blits the rows straight from the surface's memory (its format is
// the backing store's), where a clip of many rectangles would send every pixel through the
// general span path.
void CanvasWidget::paintEvent(QPaintEvent *e) {
    if (!canvas_)
        return;
    const QImage &img = canvas_->displayImage();
    QPainter p(this);
    for (const QRect &r : e->region()) {
        const QRect part = r & img.rect();
        if (part.isEmpty())
            continue;
        p.setClipRect(part);
        p.drawImage(part.topLeft(), img, part);
    }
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
