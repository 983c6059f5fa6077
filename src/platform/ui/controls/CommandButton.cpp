/*
 * Wraps a Qt push button whose click, like setValue(true), raises Click. The default and cancel
 * roles are held by the parent form, so the setters and the destructor keep the form in step with
 * this button. Changes of style or picture end in showPicture, which rebuilds the icon.
 */
#include "platform/ui/controls/CommandButton.h"

#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/Pictures.h"

#include <QPixmap>
#include <QPushButton>

namespace ui {

CommandButton::CommandButton(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

CommandButton::CommandButton(const CommandButton &proto, CloneTag)
    : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    copyCommon(proto);
    setCaption(proto.caption_);
    // Assigned directly, so the icon is built once, when style and pictures are all in place. The
    // default and cancel flags are not copied.
    style_ = proto.style_;
    picture_ = proto.picture_;
    downPicture_ = proto.downPicture_;
    disabledPicture_ = proto.disabledPicture_;
    showPicture();
}

void CommandButton::build(Container &parent) {
    auto *b = new QPushButton(parent.clientWidget());
    // Stops Qt from making this a dialog's automatic default button; the form's defaultButton
    // holds that role.
    b->setAutoDefault(false);
    b->resize(81, 25);
    QObject::connect(b, &QPushButton::clicked, b, [this] { Click(); });
    attach(b);
}

// Withdraws the button from the form, which would otherwise still name a destroyed object. A role
// held by another button is left alone.
CommandButton::~CommandButton() {
    if (Form *f = Parent()) {
        if (f->defaultButton() == this)
            f->setDefaultButton(nullptr);
        if (f->cancelButton() == this)
            f->setCancelButton(nullptr);
    }
}

QPushButton *CommandButton::button() const {
    return static_cast<QPushButton *>(widget());
}

void CommandButton::setCaption(const QString &c) {
    caption_ = c;
    button()->setText(c);
}

void CommandButton::setValue(bool on) {
    if (on)
        Click();
}

void CommandButton::setDefault(bool on) {
    default_ = on;
    if (Form *f = Parent()) {
        // Turning it off clears the role only while this button holds it: after A and then B were
        // made default, A.setDefault(false) leaves B in place.
        if (on)
            f->setDefaultButton(this);
        else if (f->defaultButton() == this)
            f->setDefaultButton(nullptr);
    }
}

void CommandButton::setCancel(bool on) {
    cancel_ = on;
    if (Form *f = Parent()) {
        if (on)
            f->setCancelButton(this);
        else if (f->cancelButton() == this)
            f->setCancelButton(nullptr);
    }
}

void CommandButton::setStyle(int16_t s) {
    // Any nonzero style becomes 1.
    style_ = s == 0 ? int16_t(0) : int16_t(1);
    showPicture();
}

void CommandButton::setPicture(gdi::PicturePtr p) {
    picture_ = std::move(p);
    showPicture();
}

void CommandButton::showPicture() {
    if (style_ == 1 && picture_) {
        const QImage img = Pictures::ToQImage(picture_.get());
        QIcon icon(QPixmap::fromImage(img));
        // The disabled picture given before this picture shows while the button is disabled; without
        // one the style greys the normal picture.
        if (disabledPicture_)
            icon.addPixmap(QPixmap::fromImage(Pictures::ToQImage(disabledPicture_.get())), QIcon::Disabled);
        button()->setIcon(icon);
        // Without this, the style's default icon size would shrink a larger picture.
        button()->setIconSize(img.size());
    } else {
        // The picture itself stays in picture_, so returning to style 1 shows it again.
        button()->setIcon(QIcon());
    }
}

} // namespace ui
