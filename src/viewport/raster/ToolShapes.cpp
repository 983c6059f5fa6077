/*
 * Computes where polygons, arcs, parallelograms, curves, stamps and brush prints lie in whole
 * image pixels, and copies the prints onto the image. The geometry functions keep no state and
 * work from their arguments alone. For a custom brush, CustomBrushStampDue decides whether the
 * pointer has moved far enough, CustomBrushStampPosition gives the corner, and LayCustomBrushStamp
 * prints there, handing nearly opaque prints to PrintMaskedBitmap.
 */
#include "viewport/raster/ToolShapes.h"

#include "core/basGDIProc.h"
#include "platform/gdi/gdi.h"
#include "viewport/CanvasFilter.h"

#include <cmath>
#include <utility>

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

bool RegularPolygonVertices(int32_t Cx, int32_t Cy, int16_t PolygonNumPoints, int16_t PolygonRadius,
                            float PolygonConcaveFactor, int16_t PolygonAngle, int32_t BrushSize, bool GDIplus,
                            bool Filled, RegularPolygonShape &out) {
    const int32_t n = PolygonNumPoints, R = PolygonRadius;
    if (n < 1)
        return false;
    float m = PolygonConcaveFactor;
    // Below nine points a factor under 1 is deepened by n / 10: five points at 0.6 give 0.3, an
    // inner radius of 15 for R 50. Factors above 1 are not scaled and put the even vertices
    // outside R.
    if (m < 1 && n < 9)
        m = m * float(n) / 10.0f;
    const bool star = m != 1.0f;
    const int32_t k = star ? 2 * n : n;
    const int32_t ri = star ? Round(double(m) * R) : R;
    RegularPolygonShape s;
    s.k = k, s.evenRadius = ri, s.oddRadius = R;
    // Radii of the two sets (even, odd).
    int32_t outerE = ri, outerO = R, secondE = 0, secondO = 0;
    if (GDIplus) {
        outerE = ri - 2, outerO = R - 2;
        if (Filled)
            secondE = outerE, secondO = outerO;
        else
            secondE = Round(outerE - BrushSize / 2.0), secondO = Round(outerO - BrushSize / 2.0);
    } else {
        const int32_t w = BrushSize < 2 ? 2 : BrushSize + 2;
        secondE = ri - w, secondO = R - w;
    }
    const float step = float(6.28318530718 / k);
    // Both calls of set share this angle. The first leaves it one full turn further on, so the
    // second starts in the same direction and vertex j of both sets lies on one ray. With y
    // growing downward, a quarter turn puts the first vertex straight below the centre.
    float a = float(3.14159265359) / 2.0f;
    const float rot = float(PolygonAngle) * 0.017453292f;
    auto set = [&](int32_t re, int32_t ro, std::vector<ToolPoint> &pts) {
        pts.resize(size_t(k));
        for (int32_t j = 0; j < k; ++j) {
            const double r = (j % 2 == 0) ? re : ro;
            const double t = double(float(rot + a));
            pts[size_t(j)] = ToolPoint{Round(r * std::cos(t) + Cx), Round(r * std::sin(t) + Cy)};
            a += step;
        }
    };
    set(outerE, outerO, s.outer);
    set(secondE, secondO, s.drawn);
    // The result is handed over only here, so a refused call leaves the caller's shape as it was.
    out = std::move(s);
    return true;
}

// The centre is where the perpendicular bisectors of P0-P1 and P1-P2 meet. It is rounded to whole
// pixels, and the radius is measured from that rounded centre.
ArcGeometry ComputeArcGeometry(ToolPoint P0, ToolPoint P1, ToolPoint P2) {
    ArcGeometry g;
    ToolPoint a0, a1, b0, b1, c{0, 0};
    PerpendicularSegment(P0, P1, 0, 0, true, a0, a1);
    PerpendicularSegment(P1, P2, 0, 0, true, b0, b1);
    if (IntersectLines(a0, a1, b0, b1, c) == -1)
        return g;
    float s = VectorAngle(c, P0), mid = VectorAngle(c, P1), e = VectorAngle(c, P2);
    ToolPoint start = P0, end = P2;
    const bool between = IsValueBetween(mid, s, e, false);
    // If P1's angle lies between the two ends, the start must be the smaller angle; if not, the
    // arc runs through zero and the start must be the larger. Ends at pi and 0 with P1 at pi / 2
    // are swapped; with P1 at 3 pi / 2 they stay.
    if ((between && e < s) || (!between && e > s)) {
        std::swap(start, end);
        std::swap(s, e);
    }
    g.StartPoint = start, g.MiddlePoint = P1, g.EndPoint = end;
    g.CenterX = c.x, g.CenterY = c.y;
    g.Radius = float(PointDistance(c, start));
    g.StartAngle = s, g.EndAngle = e;
    const int32_t r = Round(g.Radius);
    OvalGeometry og;
    // The other fields are filled even when this fails, so callers must test Valid first.
    g.Valid = ComputeOvalGeometry(og, c.x - r, c.y - r, c.x + r, c.y + r) != 0;
    return g;
}

ToolPoint ParallelogramFourthCorner(ToolPoint P0, ToolPoint P1, ToolPoint P2) {
    return ToolPoint{P2.x - (P1.x - P0.x), P0.y + P2.y - P1.y};
}

// Points 0 and 3 must be set beforehand; 1 and 2 are overwritten.
void InitBezierControlPoints(ToolPoint (&BezierPoints)[4]) {
    const double d = PointDistance(BezierPoints[0], BezierPoints[3]);
    BezierPoints[1] = PointAlongSegment(BezierPoints[0], BezierPoints[3], Round(d / 3));
    BezierPoints[2] = PointAlongSegment(BezierPoints[0], BezierPoints[3], Round(d / 3 * 2));
}

ToolPoint StampPosition(int32_t px, int32_t py, int32_t w, int32_t h, bool StampTopleft) {
    if (StampTopleft)
        return ToolPoint{px, py};
    // Cutting toward zero differs from rounding down for negative corners: 1 - 2.5 is -1.5 and
    // gives -1, not -2.
    return ToolPoint{int32_t(std::trunc(px - w / 2.0)), int32_t(std::trunc(py - h / 2.0))};
}

ToolPoint CustomBrushStampPosition(int32_t x, int32_t y, int32_t w, int32_t h) {
    return StampPosition(x, y, w, h, false);
}

bool SquaresOverlap(ToolPoint P, ToolPoint Q, int32_t Side) {
    if (Side <= 0)
        return false;
    return P.x < Q.x + Side && Q.x < P.x + Side && P.y < Q.y + Side && Q.y < P.y + Side;
}

bool CustomBrushStampDue(ToolPoint last, ToolPoint next, int32_t w, int16_t CustomBrushShape,
                         int16_t CustomBrushApplyManner) {
    const int32_t n = PointDistance(last, next);
    if (CustomBrushApplyManner != 0)
        return !(w / 2.0 > n);
    if (n < w)
        return false;
    // A diagonal move of (12, 12) with w 16 is 17 long, yet the squares still share 4 x 4 pixels,
    // so a rectangle waits.
    return !(CustomBrushShape == 1 && SquaresOverlap(last, next, w));
}

bool PrintMaskedBitmap(clsDIB &dib, const clsDIB &picture, const clsDIB &mask, int32_t X, int32_t Y) {
    if (!dib.DIBhDIB() || !picture.DIBhDIB() || !mask.DIBhDIB())
        return false;
    const int32_t w = picture.DIBWidth(), h = picture.DIBHeight();
    // The AND must come first: it blackens the places that the OR then fills. The picture has to
    // be black where the mask is white, or its bits would be added to the image that should be
    // kept.
    gdi::BitBlt(dib.DIBhDC(), X, Y, w, h, mask.DIBhDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(dib.DIBhDC(), X, Y, w, h, picture.DIBhDC(), 0, 0, gdi::SRCPAINT);
    return true;
}

void LayCustomBrushStamp(clsDIB &dib, const clsDIB &brush, const clsDIB &mask, clsDIB &composed,
                         clsDIB &scratch, int32_t X, int32_t Y, int16_t percent,
                         CanvasFilterService &filter) {
    if (percent > 99) {
        PrintMaskedBitmap(dib, brush, mask, X, Y);
        return;
    }
    if (!dib.DIBhDIB() || !composed.DIBhDIB())
        return;
    const int32_t w = composed.DIBWidth(), h = composed.DIBHeight();
    // The scratch bitmap is kept between prints and made anew only when the brush size changes.
    if (scratch.DIBWidth() != w || scratch.DIBHeight() != h)
        scratch.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
    gdi::BitBlt(scratch.DIBhDC(), 0, 0, w, h, dib.DIBhDC(), X, Y, gdi::SRCCOPY);
    // White is skipped here, so white parts of a brush leave no trace in a translucent print,
    // while the masked print above 99 percent does lay them down.
    filter.BlendIn(scratch, composed, percent, 0xFFFFFF);
    gdi::BitBlt(dib.DIBhDC(), X, Y, w, h, scratch.DIBhDC(), 0, 0, gdi::SRCCOPY);
}
