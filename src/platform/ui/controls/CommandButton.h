#pragma once
// The command button. Click comes from the mouse, the space bar, Enter (the form's default button
// or the focused button), Escape (the cancel button) and from setValue(true) in code. With Style 1
// (graphical) it shows its Picture.
#include "platform/gdi/gdi.h"
#include "platform/ui/forms/Control.h"

class QPushButton;

namespace ui {

class CommandButton : public Control {
public:
    CommandButton(Container &parent, const QString &name);
    CommandButton(const CommandButton &proto, CloneTag);
    ~CommandButton() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    // Setting True presses the button (raises Click); reading gives False.
    bool Value() const { return false; }
    void setValue(bool on);
    bool Default() const { return default_; }
    void setDefault(bool on);
    bool Cancel() const { return cancel_; }
    void setCancel(bool on);
    int16_t Style() const { return style_; }
    void setStyle(int16_t s);
    gdi::PicturePtr Picture() const { return picture_; }
    void setPicture(gdi::PicturePtr p);
    gdi::PicturePtr DownPicture() const { return downPicture_; }
    void setDownPicture(gdi::PicturePtr p) { downPicture_ = std::move(p); }
    gdi::PicturePtr DisabledPicture() const { return disabledPicture_; }
    void setDisabledPicture(gdi::PicturePtr p) { disabledPicture_ = std::move(p); }

private:
    void build(Container &parent);
    void showPicture();
    QPushButton *button() const;
    QString caption_;
    bool default_ = false, cancel_ = false;
    int16_t style_ = 0;
    gdi::PicturePtr picture_, downPicture_, disabledPicture_;
};

} // namespace ui
