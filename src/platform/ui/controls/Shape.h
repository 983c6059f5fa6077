#pragma once
// The shape control: a rectangle, square, oval, circle or rounded rectangle or square drawn on its
// container, with its border (colour, style, width) and fill. It has no events: the mouse passes
// through to the container.
#include "platform/ui/forms/Control.h"

namespace ui {

class Shape : public Control {
public:
    Shape(Container &parent, const QString &name);
    Shape(const Shape &proto, CloneTag);

    int16_t ShapeKind() const { return shape_; } // the Shape property: vbShapeRectangle ..
    void setShape(int16_t s);
    int16_t BackStyle() const { return backStyle_; }
    void setBackStyle(int16_t s);
    int32_t BorderColor() const { return borderColor_; }
    void setBorderColor(int32_t c);
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t s);
    int16_t BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int16_t w);
    int32_t FillColor() const { return fillColor_; }
    void setFillColor(int32_t c);
    int16_t FillStyle() const { return fillStyle_; }
    void setFillStyle(int16_t s);
    void setBackColor(int32_t c) override;

    bool IsLightweight() const override { return true; }
    void paint(QWidget *w);

private:
    void build(Container &parent);
    void changed();
    int16_t shape_ = 0;
    int16_t backStyle_ = 0;
    int32_t borderColor_ = vbWindowText;
    int16_t borderStyle_ = 1;
    int16_t borderWidth_ = 1;
    int32_t fillColor_ = 0;
    int16_t fillStyle_ = 1;
};

} // namespace ui
