#pragma once
// The line control: a line from (X1, Y1) to (X2, Y2) in the container's scale, drawn on the
// container in BorderColor with BorderWidth and BorderStyle. It has no events.
#include "platform/ui/forms/Control.h"

namespace ui {

class Line : public Control {
public:
    Line(Container &parent, const QString &name);
    Line(const Line &proto, CloneTag);

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    int32_t BorderColor() const { return borderColor_; }
    void setBorderColor(int32_t c);
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t s);
    int16_t BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int16_t w);

    bool IsLightweight() const override { return true; }
    void paint(QWidget *w);

private:
    void build(Container &parent);
    void place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int32_t borderColor_ = vbWindowText;
    int16_t borderStyle_ = 1;
    int16_t borderWidth_ = 1;
};

} // namespace ui
