/*
 * Wraps a QGroupBox as a captioned frame and keeps the caption apart from the border style, so the
 * title shows only while there is a border. Both constructors attach the box before build() sizes
 * it.
 */
#include "platform/ui/controls/Frame.h"

#include "platform/ui/Twips.h"

#include <QGroupBox>

namespace ui {

Frame::Frame(Container &parent, const QString &name) : Control(parent, name) {
    attach(new QGroupBox(parent.clientWidget()));
    build();
}

Frame::Frame(const Frame &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    attach(new QGroupBox(proto.ContainerOf().clientWidget()));
    build();
    copyCommon(proto);
    // The caption is set while borderStyle_ still has its default of 1; for a borderless prototype
    // the next call clears the title again.
    setCaption(proto.caption_);
    setBorderStyle(proto.borderStyle_);
}

void Frame::build() {
    widget()->resize(120, 80);
    box()->setFocusPolicy(Qt::NoFocus);
}

QGroupBox *Frame::box() const {
    return static_cast<QGroupBox *>(widget());
}

void Frame::setCaption(const QString &c) {
    caption_ = c;
    // Without a border the caption is only stored, and setBorderStyle() puts it on the box when a
    // border returns.
    if (borderStyle_ != 0)
        box()->setTitle(c);
}

void Frame::setBorderStyle(int16_t s) {
    borderStyle_ = s == 0 ? int16_t(0) : int16_t(1);
    if (borderStyle_ == 0) {
        box()->setTitle(QString());
        box()->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    } else {
        box()->setStyleSheet(QString());
        box()->setTitle(caption_);
    }
}

double Frame::unitsPerPixelX() const {
    return Twips::PerPixelX();
}
double Frame::unitsPerPixelY() const {
    return Twips::PerPixelY();
}

} // namespace ui
