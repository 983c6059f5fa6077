#pragma once
// Brushes of the layer: a solid colour, a linear gradient between two points, and a path gradient
// that runs from a centre colour to the colour of the path's outline.
#include "platform/gdiplus/GdiplusTypes.h"

#include <QBrush>
#include <QRectF>

#include <memory>

namespace gdiplus {

class GraphicsPath;

class Brush {
public:
    virtual ~Brush() = default;
    // The brush as Qt paints it, in the drawing's logical coordinates.
    virtual QBrush toQBrush() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(ARGB color) : color_(color) {}
    ARGB GetColor() const { return color_; }
    QBrush toQBrush() const override;

private:
    ARGB color_;
};

// The first colour at p1, the second at p2, repeating beyond them as the wrap mode says.
class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(Point p1, Point p2, ARGB color1, ARGB color2, WrapMode wrap = WrapMode::Tile)
        : p1_(p1), p2_(p2), c1_(color1), c2_(color2), wrap_(wrap) {}
    QBrush toQBrush() const override;

private:
    Point p1_, p2_;
    ARGB c1_, c2_;
    WrapMode wrap_;
};

// Made from a path: the centre colour at the centre of the path's bounds, the surround colour on
// its outline, interpolated along each ray from the centre (exact for ellipses).
class PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const GraphicsPath &path);
    void SetCenterColor(ARGB c) { center_ = c; }
    // Colours of the outline; with one colour it runs all round.
    Status SetSurroundColors(const ARGB *colors, int32_t *count);
    QBrush toQBrush() const override;

private:
    QRectF bounds_;
    ARGB center_ = 0xFFFFFFFF;
    ARGB surround_ = 0xFFFFFFFF;
};

} // namespace gdiplus
