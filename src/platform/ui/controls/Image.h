#pragma once
// The image control: shows a picture on its container, at its own size (the control takes the
// picture's size) or stretched to the control (Stretch). With BorderStyle 1 it has a border:
// raised (Appearance 1, the look of a selected tool picture) or a flat line (Appearance 0).
#include "platform/gdi/gdi.h"
#include "platform/ui/forms/Control.h"

#include <QImage>

namespace ui {

class Image : public Control {
public:
    Image(Container &parent, const QString &name);
    Image(const Image &proto, CloneTag);

    gdi::PicturePtr Picture() const { return picture_; }
    void setPicture(gdi::PicturePtr p);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t s);
    int16_t Appearance() const { return appearance_; }
    void setAppearance(int16_t a);

    bool IsLightweight() const override { return true; }
    // For painting: the picture as a Qt image and the border width.
    const QImage &shownImage() const { return shown_; }
    int borderPixels() const { return borderStyle_ == 0 ? 0 : (appearance_ == 1 ? 2 : 1); }

protected:
    bool clickOnMouseUp() const override { return true; }
    bool consumesMouse() const override { return true; }

private:
    void build(Container &parent);
    void fit();
    gdi::PicturePtr picture_;
    QImage shown_;
    bool stretch_ = false;
    int16_t borderStyle_ = 0;
    int16_t appearance_ = 1;
};

} // namespace ui
