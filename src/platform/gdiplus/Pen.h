#pragma once
// A pen: a colour or a brush, a width in pixels and the caps at the start and end of open lines.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <QBrush>

namespace gdiplus {

class Pen {
public:
    Pen(ARGB color, float width, Unit unit = Unit::World)
        : brush_(SolidBrush(color).toQBrush()), width_(width), unit_(unit) {}
    Pen(const Brush &brush, float width, Unit unit = Unit::World)
        : brush_(brush.toQBrush()), width_(width), unit_(unit) {}

    Status SetStartCap(LineCap c) { return Valid(c) ? (start_ = c, Status::Ok) : Status::InvalidParameter; }
    Status SetEndCap(LineCap c) { return Valid(c) ? (end_ = c, Status::Ok) : Status::InvalidParameter; }
    LineCap GetStartCap() const { return start_; }
    LineCap GetEndCap() const { return end_; }
    float GetWidth() const { return width_; }
    Unit GetUnit() const { return unit_; }
    const QBrush &brush() const { return brush_; }

private:
    static bool Valid(LineCap c) {
        const int v = int(c);
        return (v >= 0 && v <= 3) || (v >= 0x10 && v <= 0x14);
    }
    QBrush brush_;
    float width_;
    Unit unit_;
    LineCap start_ = LineCap::Flat, end_ = LineCap::Flat;
};

} // namespace gdiplus
