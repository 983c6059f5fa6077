/*
 * Draws one line in a widget just large enough to hold it. The end points stay in the container's
 * units: place() converts them to pixels for the widget's geometry, and paint() converts them
 * again and shifts them into the widget. Every setter ends in place(), which also asks for the
 * repaint.
 */
#include "platform/ui/controls/Line.h"

#include "platform/ui/Colors.h"

#include <QPainter>

namespace ui {

namespace {
class LineWidget : public QWidget {
public:
    LineWidget(Line *l, QWidget *parent) : QWidget(parent), l_(l) {
        // The widget covers the line's whole bounding box, so mouse events must pass through to
        // what lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override { l_->paint(this); }

private:
    Line *l_;
};
} // namespace

Line::Line(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

Line::Line(const Line &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    copyCommon(proto);
    x1_ = proto.x1_;
    y1_ = proto.y1_;
    x2_ = proto.x2_;
    y2_ = proto.y2_;
    borderColor_ = proto.borderColor_;
    borderStyle_ = proto.borderStyle_;
    borderWidth_ = proto.borderWidth_;
    place();
}

void Line::build(Container &parent) {
    attach(new LineWidget(this, parent.clientWidget()));
    place();
}

void Line::place() {
    QWidget *w = widget();
    if (!w)
        return;
    const Container &c = ContainerOf();
    const QPoint a(c.toPixelX(x1_), c.toPixelY(y1_)), b(c.toPixelX(x2_), c.toPixelY(y2_));
    // Room for the pen's thickness on every side; a width of 3 adds 4 pixels. The end points may
    // come in any order, hence normalized() below.
    const int m = borderWidth_ + 1;
    w->setGeometry(QRect(a, b).normalized().adjusted(-m, -m, m, m));
    w->update();
}

void Line::paint(QWidget *w) {
    if (borderStyle_ == 0)
        return;
    QPainter p(w);
    QPen pen(Colors::ToQColor(borderColor_));
    pen.setWidth(borderWidth_);
    static const Qt::PenStyle styles[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    // Dashes apply only at width 1; thicker lines are solid. Styles out of range are clamped: 9
    // becomes 6, which is solid, and -1 becomes 0, which draws nothing.
    pen.setStyle(borderWidth_ > 1 ? Qt::SolidLine : styles[std::clamp<int>(borderStyle_, 0, 6)]);
    p.setPen(pen);
    const Container &c = ContainerOf();
    // Painting starts at the widget's own corner: with width 1, a leftmost end at pixel 50 puts
    // the widget at 48, so that end is drawn at 2.
    const QPoint origin = w->pos();
    p.drawLine(QPoint(c.toPixelX(x1_), c.toPixelY(y1_)) - origin,
               QPoint(c.toPixelX(x2_), c.toPixelY(y2_)) - origin);
}

void Line::setX1(double v) {
    x1_ = v;
    place();
}
void Line::setY1(double v) {
    y1_ = v;
    place();
}
void Line::setX2(double v) {
    x2_ = v;
    place();
}
void Line::setY2(double v) {
    y2_ = v;
    place();
}
void Line::setBorderColor(int32_t c) {
    borderColor_ = c;
    place();
}
void Line::setBorderStyle(int16_t s) {
    borderStyle_ = s;
    place();
}
void Line::setBorderWidth(int16_t w) {
    // Zero and negative widths become 1.
    borderWidth_ = std::max<int16_t>(1, w);
    place();
}

} // namespace ui
