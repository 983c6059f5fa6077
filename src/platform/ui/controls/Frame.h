#pragma once
// The frame: a captioned border that groups controls (option buttons in one frame form one
// group). Controls inside are placed in twips from the frame's top-left corner.
#include "platform/ui/forms/Container.h"
#include "platform/ui/forms/Control.h"

class QGroupBox;

namespace ui {

class Frame : public Control, public Container {
public:
    Frame(Container &parent, const QString &name);
    Frame(const Frame &proto, CloneTag);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    int16_t BorderStyle() const { return borderStyle_; } // 0 none, 1 fixed single
    void setBorderStyle(int16_t s);

    QWidget *clientWidget() const override { return widget(); }
    double unitsPerPixelX() const override;
    double unitsPerPixelY() const override;
    Form *form() const override { return Parent(); }

protected:
    bool clickOnMouseUp() const override { return true; }
    bool consumesMouse() const override { return true; }

private:
    void build();
    QGroupBox *box() const;
    QString caption_;
    int16_t borderStyle_ = 1;
};

} // namespace ui
