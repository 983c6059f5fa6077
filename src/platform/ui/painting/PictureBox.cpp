/*
 * Builds a picture box from two nested widgets, an outer frame that paints the border and an inner
 * client that shows the drawing surface, and keeps their sizes in step. A size change of the frame
 * runs layoutClient(), which insets the client by the border and syncs the surface, and the
 * client's own callback then raises Resize. Changes of border style and appearance pass through
 * the same layout. Aligned boxes also report to their container, which has to place them again.
 * Both widgets hold pointers back to the box, so the destructor cuts links before the widgets go.
 */
#include "platform/ui/painting/PictureBox.h"

#include "platform/ui/WidgetMapping.h"
#include "platform/ui/painting/CanvasWidget.h"
#include "platform/ui/painting/Pictures.h"

#include <QPainter>
#include <QResizeEvent>

namespace ui {

namespace {
// The outer widget of a picture box: its border, and the client inside it.
class BoxFrame : public QWidget {
public:
    BoxFrame(PictureBox *box, QWidget *parent) : QWidget(parent), box_(box) {}
    std::function<void()> onResized;
    // After this the frame paints no border, so a paint event arriving once the box is gone does
    // not reach it.
    void detach() { box_ = nullptr; }

protected:
    void paintEvent(QPaintEvent *) override {
        if (!box_)
            return;
        const int b = box_->borderPixels();
        if (b == 0)
            return;
        QPainter p(this);
        const QRect r = rect();
        if (b == 1) {
            p.setPen(Qt::black);
            // A one-pixel pen draws a rectangle one pixel larger than its size, so it is shrunk by
            // one to keep the right and bottom lines inside the widget.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            return;
        }
        // Sunken 3D border: dark grey and black above and left, white and light grey below and right.
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        // Drawn after the dark lines, so the shared top right and bottom left corners end up
        // white.
        p.setPen(Qt::white);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.setPen(QColor(64, 64, 64));
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
        p.setPen(QColor(212, 208, 200));
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    void resizeEvent(QResizeEvent *e) override {
        QWidget::resizeEvent(e);
        if (onResized)
            onResized();
    }

private:
    PictureBox *box_;
};
} // namespace

PictureBox::PictureBox(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

PictureBox::PictureBox(const PictureBox &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    borderStyle_ = proto.borderStyle_;
    appearance_ = proto.appearance_;
    autoSize_ = proto.autoSize_;
    setAutoRedraw(proto.AutoRedraw());
    setDrawMode(proto.DrawMode());
    setDrawStyle(proto.DrawStyle());
    setDrawWidth(proto.DrawWidth());
    setFillStyle(proto.FillStyle());
    setFillColor(proto.FillColor());
    setFontTransparent(proto.FontTransparent());
    copyCommon(proto);
    if (proto.ScaleMode() == vbUser) {
        // The client is laid out with the copied border first; Scale then takes two opposite
        // corners, so left -20 and width 40 give -20 and 20.
        layoutClient();
        Scale(proto.ScaleLeft(), proto.ScaleTop(), proto.ScaleLeft() + proto.ScaleWidth(),
              proto.ScaleTop() + proto.ScaleHeight());
    } else {
        setScaleMode(proto.ScaleMode());
    }
    if (proto.Picture())
        setPicture(proto.Picture());
    layoutClient();
}

void PictureBox::build(Container &parent) {
    auto *outer = new BoxFrame(this, parent.clientWidget());
    client_ = new CanvasWidget(this, outer);
    client_->setFocusPolicy(Qt::StrongFocus);
    outer->setFocusProxy(client_);
    outer->resize(100, 100);
    outer->onResized = [this] { layoutClient(); };
    client_->onResized = [this] { Resize(); };
    attach(outer);
    addPart(client_);
    setCanvasWidget(client_);
    // Needs both attach() and client_ in place, as layoutClient() returns early without either; a
    // 100-pixel frame with the default 2-pixel border gives a 96-pixel client.
    layoutClient();
    resetBackground();
}

PictureBox::~PictureBox() {
    if (auto *outer = static_cast<BoxFrame *>(widget()))
        outer->detach();
    // The callback captures this box, so it must not fire during or after destruction. client_ is
    // null if a containing box already deleted the widgets.
    if (client_)
        client_->onResized = nullptr;
    if (align_ != 0) {
        // Cleared first, so the container sees the box as unaligned when it lays out again.
        align_ = 0;
        ContainerOf().alignedChanged(this);
    }
}

QWidget *PictureBox::clientWidget() const {
    return client_;
}

int PictureBox::borderPixels() const {
    return borderStyle_ == 0 ? 0 : (appearance_ == 1 ? 2 : 1);
}

void PictureBox::layoutClient() {
    QWidget *outer = widget();
    if (!outer || !client_)
        return;
    const int b = borderPixels();
    // A frame narrower than its two borders gives a client of size 0, not a negative one: width 3
    // with border 2 would be -1.
    client_->setGeometry(b, b, std::max(0, outer->width() - 2 * b), std::max(0, outer->height() - 2 * b));
    // A hidden client gets no resize event yet, so the surface is synced here; if the event
    // already did it, the sizes match and this does nothing.
    client_->syncSize();
}

void PictureBox::setBorderStyle(int16_t s) {
    borderStyle_ = s == 0 ? int16_t(0) : int16_t(1);
    layoutClient();
    // The frame's size is unchanged, so its border must be repainted explicitly.
    if (widget())
        widget()->update();
}
void PictureBox::setAppearance(int16_t a) {
    appearance_ = a == 0 ? int16_t(0) : int16_t(1);
    layoutClient();
    if (widget())
        widget()->update();
}

void PictureBox::fitToPicture() {
    const QSize ps = Pictures::SizeOf(Canvas::picture());
    if (!widget() || ps.isEmpty())
        return;
    const int b = borderPixels();
    // The client, not the frame, must match the picture: 12 x 7 with a flat border makes a 14 x 9
    // frame.
    widget()->resize(ps.width() + 2 * b, ps.height() + 2 * b);
    if (align_ != 0)
        ContainerOf().alignedChanged(this);
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    if (on)
        fitToPicture();
}

void PictureBox::setAlign(int16_t a) {
    // Values out of range are ignored and the old alignment stays.
    if (a < vbAlignNone || a > vbAlignRight)
        return;
    align_ = a;
    ContainerOf().alignedChanged(this);
}

void PictureBox::sizeSet() {
    Control::sizeSet();
    if (align_ != 0)
        ContainerOf().alignedChanged(this);
}

void PictureBox::setBackColor(int32_t c) {
    Control::setBackColor(c);
    // Runs after the base setter because the canvas takes its background from BackColor().
    resetBackground();
}

void PictureBox::setPicture(gdi::PicturePtr pic) {
    Canvas::setPicture(std::move(pic));
    if (autoSize_)
        fitToPicture();
    // Raised last, so handlers see the new picture and any fitted size; it is raised for a null
    // picture too.
    Change();
}

QPointF PictureBox::mouseUnits(const QWidget *part, QPointF pos) const {
    // The position may come from another part, such as the frame, so it is mapped to client pixels
    // before the scale is applied.
    const QPointF p = MapBetween(part, client_, pos);
    return {unitsX(p.x()), unitsY(p.y())};
}

} // namespace ui
