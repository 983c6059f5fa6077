/*
 * Builds a fresh QBrush from a brush's stored colours and geometry at each toQBrush call, so a
 * later colour change shows in the next brush made. A linear gradient hands its two points
 * straight to Qt, while a path gradient keeps just the bounding rectangle of its path, taken at
 * construction.
 */
#include "platform/gdiplus/Brush.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

namespace gdiplus {

namespace {
QColor ToQColor(ARGB c) {
    return QColor::fromRgba(c);
}
} // namespace

QBrush SolidBrush::toQBrush() const {
    return QBrush(ToQColor(color_));
}

QBrush LinearGradientBrush::toQBrush() const {
    QLinearGradient g(QPointF(p1_.X, p1_.Y), QPointF(p2_.X, p2_.Y));
    g.setColorAt(0, ToQColor(c1_));
    g.setColorAt(1, ToQColor(c2_));
    switch (wrap_) {
    case WrapMode::Tile:
        g.setSpread(QGradient::RepeatSpread);
        break;
    // Qt has a single mirrored spread, which runs along the gradient's line, so the three flips
    // give the same brush.
    case WrapMode::TileFlipX:
    case WrapMode::TileFlipY:
    case WrapMode::TileFlipXY:
        g.setSpread(QGradient::ReflectSpread);
        break;
    case WrapMode::Clamp:
        g.setSpread(QGradient::PadSpread);
        break;
    }
    return QBrush(g);
}

PathGradientBrush::PathGradientBrush(const GraphicsPath &path) : bounds_(path.path().boundingRect()) {}

Status PathGradientBrush::SetSurroundColors(const ARGB *colors, int32_t *count) {
    if (!colors || !count || *count < 1)
        return Status::InvalidParameter;
    surround_ = colors[0];
    *count = 1;
    return Status::Ok;
}

QBrush PathGradientBrush::toQBrush() const {
    // A unit circle at the origin, which the transform below stretches into the ellipse inscribed
    // in the bounds: for bounds 40 x 20 centred at (30, 10), (1, 0) lands on (50, 10).
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, ToQColor(center_));
    g.setColorAt(1, ToQColor(surround_));
    g.setSpread(QGradient::PadSpread);
    QBrush b(g);
    // A flat or empty path would give a zero scale and a matrix without an inverse, hence the tiny
    // radius.
    const double rx = bounds_.width() / 2 > 0 ? bounds_.width() / 2 : 1e-6;
    const double ry = bounds_.height() / 2 > 0 ? bounds_.height() / 2 : 1e-6;
    b.setTransform(QTransform(rx, 0, 0, ry, bounds_.center().x(), bounds_.center().y()));
    return b;
}

} // namespace gdiplus
