#include "platform/ui/painting/CanvasWidget.h"

#include "platform/ui/painting/Canvas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <cstring>

namespace ui {

CanvasWidget::CanvasWidget(Canvas *canvas, QWidget *parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// Copies the rows of a bottom-up picture's part straight into the image the painter paints on (the
// window's backing store), within the update's region and the engine's clip: the same bytes the
// raster engine's blit of a top-down image would write. False where that image cannot be written
// this way (another kind of device, a transform beyond a whole-pixel move, a scaled or other
// format).
bool CopyRowsIntoDevice(QPainter &p, const QRegion &region, const Canvas::Shown &s) {
    QPaintEngine *engine = p.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage &dev = *static_cast<const QImage *>(device);
    if ((dev.format() != QImage::Format_RGB32 && dev.format() != QImage::Format_ARGB32_Premultiplied) ||
        dev.devicePixelRatio() != 1.0 || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const QPoint offset(int(t.dx()), int(t.dy()));
    QRegion area = (region & QRect(QPoint(0, 0), s.part.size())).translated(offset);
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        area &= system;
    area &= dev.rect();
    // The engine writes through the same memory; asking for bits() could detach the image.
    uchar *out = const_cast<uchar *>(dev.constBits());
    const size_t outStride = size_t(dev.bytesPerLine()), inStride = size_t(s.image->bytesPerLine());
    const uchar *in = s.image->constBits();
    const int lastRow = s.image->height() - 1;
    for (const QRect &r : area) {
        const int sx = s.part.x() + r.x() - offset.x();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int row = lastRow - (s.part.y() + y - offset.y());
            std::memcpy(out + size_t(y) * outStride + size_t(r.x()) * 4,
                        in + size_t(row) * inStride + size_t(sx) * 4, size_t(r.width()) * 4);
        }
    }
    return true;
}

} // namespace

// Copies the parts of the surface that the update covers, one rectangle at a time: with a clip of
// one rectangle the raster engine blits the rows straight from the surface's memory (its format is
// the backing store's), where a clip of many rectangles would send every pixel through the
// general span path. A section part not copied into the surface yet is painted straight from the
// section; its rows are copied by hand when they run bottom-up (Qt's images run top-down) and the
// device allows it.
void CanvasWidget::paintEvent(QPaintEvent *e) {
    if (!canvas_)
        return;
    const Canvas::Shown s = canvas_->shown();
    const QRect surface(QPoint(0, 0), s.part.size());
    QPainter p(this);
    if (s.bottomUp && CopyRowsIntoDevice(p, e->region(), s))
        return;
    // Elsewhere the part is copied into the surface first and painted from there.
    const QImage &img = s.bottomUp ? canvas_->displayImage() : *s.image;
    const QPoint from = s.bottomUp ? QPoint(0, 0) : s.part.topLeft();
    for (const QRect &r : e->region()) {
        const QRect part = r & surface;
        if (part.isEmpty())
            continue;
        p.setClipRect(part);
        p.drawImage(part.topLeft(), img, part.translated(from));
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
