/*
 * Shows a picture through a private widget that keeps no copy of the settings. The setters store a
 * value and call fit(), which resizes the widget when needed and asks for a repaint; paintEvent()
 * then reads the picture, the stretch flag and the border width back from the Image. The picture
 * is converted once, in setPicture(), and painting uses the cached QImage.
 */
#include "platform/ui/controls/Image.h"

#include "platform/ui/painting/Pictures.h"

#include <QPainter>

namespace ui {

namespace {
class ImageWidget : public QWidget {
public:
    ImageWidget(Image *img, QWidget *parent) : QWidget(parent), img_(img) {}
    void detach() { img_ = nullptr; }

protected:
    void paintEvent(QPaintEvent *) override {
        if (!img_)
            return;
        QPainter p(this);
        const int b = img_->borderPixels();
        // The picture stays inside the border: with a border of 2, a widget of 100 by 50 leaves 96
        // by 46 at (2, 2).
        const QRect inner = rect().adjusted(b, b, -b, -b);
        const QImage &pic = img_->shownImage();
        if (!pic.isNull()) {
            if (img_->Stretch())
                p.drawImage(inner, pic);
            else
                p.drawImage(inner.topLeft(), pic);
        }
        const QRect r = rect();
        if (b == 1) {
            p.setPen(Qt::black);
            // A one-pixel outline covers one pixel more than the rectangle's width and height, so
            // without the shrinking its right and bottom edges would fall outside the widget.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else if (b == 2) {
            // Raised: light above and left, dark below and right.
            p.setPen(QColor(212, 208, 200));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(QColor(64, 64, 64));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(Qt::white);
            p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
            p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
            p.setPen(QColor(128, 128, 128));
            p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
            p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
        }
    }

private:
    Image *img_;
};
} // namespace

Image::Image(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

Image::Image(const Image &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    // The fields are copied directly, not through the setters, so fit() does not run here and
    // resize the clone.
    stretch_ = proto.stretch_;
    borderStyle_ = proto.borderStyle_;
    appearance_ = proto.appearance_;
    copyCommon(proto);
    picture_ = proto.picture_;
    shown_ = proto.shown_;
}

void Image::build(Container &parent) {
    auto *w = new ImageWidget(this, parent.clientWidget());
    w->resize(32, 32);
    attach(w);
}

void Image::fit() {
    // A picture of 16 by 16 with the raised border of 2 makes the widget 20 by 20. A stretched or
    // empty picture leaves the size alone and is only repainted.
    if (!stretch_ && !shown_.isNull() && widget()) {
        const int b = borderPixels();
        widget()->resize(shown_.width() + 2 * b, shown_.height() + 2 * b);
    }
    if (widget())
        widget()->update();
}

void Image::setPicture(gdi::PicturePtr p) {
    picture_ = std::move(p);
    shown_ = Pictures::ToQImage(picture_.get());
    fit();
}
void Image::setStretch(bool on) {
    stretch_ = on;
    fit();
}
void Image::setBorderStyle(int16_t s) {
    borderStyle_ = s == 0 ? int16_t(0) : int16_t(1);
    fit();
}
void Image::setAppearance(int16_t a) {
    // borderPixels() compares with exactly 1, so other nonzero values are folded into 1 to get the
    // raised border too.
    appearance_ = a == 0 ? int16_t(0) : int16_t(1);
    fit();
}

} // namespace ui
