/*
 * Gathers figures in a single QPainterPath, where each add call starts a subpath of its own; the
 * fill mode is kept only as that path's fill rule, so it governs all figures together, whenever it
 * is set.
 */
#pragma once
// A path of figures (ellipses, Bezier curves, polygons, lines) with its fill mode.
#include "platform/gdiplus/GdiplusTypes.h"

#include <QPainterPath>

namespace gdiplus {

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillMode::Alternate) { setFillMode(mode); }
    void setFillMode(FillMode mode) {
        // With odd-even, an ellipse added inside a larger one leaves a hole; with winding, it is
        // filled.
        path_.setFillRule(mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    }
    FillMode GetFillMode() const {
        return path_.fillRule() == Qt::WindingFill ? FillMode::Winding : FillMode::Alternate;
    }
    Status AddEllipse(int32_t x, int32_t y, int32_t w, int32_t h) {
        path_.addEllipse(QRectF(x, y, w, h));
        return Status::Ok;
    }
    Status AddEllipse(float x, float y, float w, float h) {
        path_.addEllipse(QRectF(x, y, w, h));
        return Status::Ok;
    }
    // An open Bezier figure through four points (start, two controls, end).
    Status AddBezier(Point p1, Point p2, Point p3, Point p4) {
        path_.moveTo(p1.X, p1.Y);
        path_.cubicTo(p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
        return Status::Ok;
    }
    Status AddPolygon(const Point *pts, int32_t count) {
        // Checked before the path is touched, so a refused call leaves the earlier figures as they
        // were.
        if (!pts || count < 3)
            return Status::InvalidParameter;
        path_.moveTo(pts[0].X, pts[0].Y);
        for (int32_t i = 1; i < count; ++i)
            path_.lineTo(pts[i].X, pts[i].Y);
        // Adds the edge back to pts[0], so callers need not repeat the first point.
        path_.closeSubpath();
        return Status::Ok;
    }
    Status AddLine(Point a, Point b) {
        // Even a line starting where the previous one ended stays a separate, unjoined figure.
        path_.moveTo(a.X, a.Y);
        path_.lineTo(b.X, b.Y);
        return Status::Ok;
    }
    const QPainterPath &path() const { return path_; }

private:
    QPainterPath path_;
};

} // namespace gdiplus
