/*
 * Draws a geometric figure on a plain child widget that lets the mouse through. The property
 * setters only store their value and ask for a repaint; Qt then calls the widget's paintEvent,
 * which hands over to Shape::paint, where the stored fields are turned into up to three layers:
 * background, fill and border.
 */
#include "platform/ui/controls/Shape.h"

#include "platform/ui/Colors.h"

#include <QPainter>

namespace ui {

namespace {
class ShapeWidget : public QWidget {
public:
    ShapeWidget(Shape *s, QWidget *parent) : QWidget(parent), s_(s) {
        // Qt passes mouse events on to whatever lies beneath, as if this widget were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void detach() { s_ = nullptr; }

protected:
    void paintEvent(QPaintEvent *) override {
        if (s_)
            s_->paint(this);
    }

private:
    Shape *s_;
};

Qt::PenStyle penStyle(int16_t s) {
    switch (s) {
    case vbTransparent:
        return Qt::NoPen;
    case vbBSDash:
        return Qt::DashLine;
    case vbBSDot:
        return Qt::DotLine;
    case vbBSDashDot:
        return Qt::DashDotLine;
    case vbBSDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}
Qt::BrushStyle brushStyle(int16_t s) {
    switch (s) {
    case vbFSSolid:
        return Qt::SolidPattern;
    case vbHorizontalLine:
        return Qt::HorPattern;
    case vbVerticalLine:
        return Qt::VerPattern;
    case vbUpwardDiagonal:
        return Qt::BDiagPattern;
    case vbDownwardDiagonal:
        return Qt::FDiagPattern;
    case vbCross:
        return Qt::CrossPattern;
    case vbDiagonalCross:
        return Qt::DiagCrossPattern;
    // Unknown styles draw no fill, while an unknown border style above gives a solid line.
    default:
        return Qt::NoBrush;
    }
}
} // namespace

Shape::Shape(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

Shape::Shape(const Shape &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    // The fields are copied directly, without the setters, as the clone's first paint reads them
    // anyway.
    shape_ = proto.shape_;
    backStyle_ = proto.backStyle_;
    borderColor_ = proto.borderColor_;
    borderStyle_ = proto.borderStyle_;
    borderWidth_ = proto.borderWidth_;
    fillColor_ = proto.fillColor_;
    fillStyle_ = proto.fillStyle_;
    copyCommon(proto);
}

void Shape::build(Container &parent) {
    setDefaultColors(vbWindowBackground, vbWindowText);
    auto *w = new ShapeWidget(this, parent.clientWidget());
    w->resize(65, 65);
    attach(w);
}

// update only schedules a paint, so several properties set in a row normally cost one redraw.
void Shape::changed() {
    if (widget())
        widget()->update();
}

void Shape::paint(QWidget *w) {
    QPainter p(w);
    QRect r = w->rect();
    // Squares and circles take the smaller side, centred.
    if (shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare) {
        const int side = std::min(r.width(), r.height());
        // For 100 x 60 the side is 60 and the figure starts 20 pixels from the left.
        r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    const int bw = std::max<int>(1, borderWidth_);
    // Qt centres a pen on the outline, so half its width would fall outside the widget and be cut
    // off. A border of 4 moves the outline in by 2 on each side.
    const QRectF rr = QRectF(r).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
    // All layers use this one outline, so background, fill and border coincide for each kind of
    // shape.
    auto draw = [&](QPainter &pp) {
        if (shape_ == vbShapeOval || shape_ == vbShapeCircle)
            pp.drawEllipse(rr);
        else if (shape_ == vbShapeRoundedRectangle || shape_ == vbShapeRoundedSquare)
            pp.drawRoundedRect(rr, std::min(rr.width(), rr.height()) / 6.0,
                               std::min(rr.width(), rr.height()) / 6.0);
        else
            pp.drawRect(rr);
    };
    // Painted first: a hatched fill has gaps, and the back colour shows through them. With
    // BackStyle 0 the container shows instead.
    if (backStyle_ == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(Colors::ToQColor(BackColor()));
        draw(p);
    }
    if (fillStyle_ != vbFSTransparent) {
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(Colors::ToQColor(fillColor_), brushStyle(fillStyle_)));
        draw(p);
    }
    if (borderStyle_ != vbTransparent) {
        QPen pen(Colors::ToQColor(borderColor_));
        pen.setWidth(bw);
        // Dashes and dots apply to a border one pixel wide; a wider one is drawn solid.
        pen.setStyle(bw > 1 ? Qt::SolidLine : penStyle(borderStyle_));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
}

void Shape::setShape(int16_t s) {
    shape_ = s;
    changed();
}
void Shape::setBackStyle(int16_t s) {
    backStyle_ = s;
    changed();
}
void Shape::setBorderColor(int32_t c) {
    borderColor_ = c;
    changed();
}
void Shape::setBorderStyle(int16_t s) {
    borderStyle_ = s;
    changed();
}
void Shape::setBorderWidth(int16_t w) {
    borderWidth_ = std::max<int16_t>(1, w);
    changed();
}
void Shape::setFillColor(int32_t c) {
    fillColor_ = c;
    changed();
}
void Shape::setFillStyle(int16_t s) {
    fillStyle_ = s;
    changed();
}
void Shape::setBackColor(int32_t c) {
    Control::setBackColor(c);
    // Automatic filling would paint the whole rectangle, including the corners outside an oval,
    // whatever BackStyle says; the back colour is left to paint.
    if (widget())
        widget()->setAutoFillBackground(false);
    changed();
}

} // namespace ui
