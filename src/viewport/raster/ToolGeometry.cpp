#include "viewport/raster/ToolGeometry.h"

#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265359;

int32_t Sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

ToolPoint SegmentMidpoint(ToolPoint p, ToolPoint q) {
    return PointAlongSegment(p, q, PointDistance(p, q) / 2);
}

void SegmentBandCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, ToolPoint &c1,
                        ToolPoint &c2, ToolPoint &c3, ToolPoint &c4) {
    const ToolPoint a = PointAlongSegment({x1, y1}, {x2, y2}, width);
    const double dx = double(a.x) - x1, dy = double(a.y) - y1;
    c1 = {num::CLng(x1 + dy / 2), num::CLng(y1 - dx / 2)};
    c2 = {num::CLng(c1.x - dy), num::CLng(c1.y + dx)};
    c3 = {c1.x + (x2 - x1), c1.y + (y2 - y1)};
    c4 = {c2.x + (x2 - x1), c2.y + (y2 - y1)};
}

bool IsValueBetween(double v, double b1, double b2, bool inclusive) {
    if (b1 == b2)
        return false;
    const double lo = std::min(b1, b2), hi = std::max(b1, b2);
    return inclusive ? (lo <= v && v <= hi) : (lo < v && v < hi);
}

int32_t IntersectLines(ToolPoint a0, ToolPoint a1, ToolPoint b0, ToolPoint b1, ToolPoint &P) {
    const int64_t dAx = int64_t(a1.x) - a0.x, dAy = int64_t(a1.y) - a0.y;
    const int64_t dBx = int64_t(b1.x) - b0.x, dBy = int64_t(b1.y) - b0.y;
    const int64_t wx = int64_t(a0.x) - b0.x, wy = int64_t(a0.y) - b0.y;
    const float det = float(dBy * dAx - dBx * dAy);
    if (det == 0)
        return -1;
    const float t = float(dBx * wy - dBy * wx) / det;
    const float u = float(dAx * wy - dAy * wx) / det;
    int32_t code = 0;
    if (IsValueBetween(t, 0, 1, true))
        code += 1;
    if (IsValueBetween(u, 0, 1, true))
        code += 2;
    P = {num::CLng(a0.x + double(t) * dAx), num::CLng(a0.y + double(t) * dAy)};
    return code;
}

void PerpendicularSegment(ToolPoint s0, ToolPoint s1, int32_t length, int16_t mode, bool oneSided,
                          ToolPoint &out0, ToolPoint &out1) {
    double mx, my, dx, dy;
    if (mode == 0) {
        mx = num::CLng((double(s0.x) + s1.x) / 2);
        my = num::CLng((double(s0.y) + s1.y) / 2);
        const int32_t L = PointDistance(s0, s1);
        ToolPoint r = s0;
        if (length != 0 && length != L)
            r = PointAlongSegment(s0, s1, num::CLng((double(L) - length) / 2));
        dx = float(mx - r.x);
        dy = float(my - r.y);
    } else {
        mx = s0.x;
        my = s0.y;
        const ToolPoint q = PointAlongSegment(s0, s1, length);
        dx = float((double(q.x) - s0.x) / 2);
        dy = float((double(q.y) - s0.y) / 2);
    }
    if (oneSided) {
        out0 = {int32_t(mx), int32_t(my)};
        out1 = {num::CLng(mx - dy), num::CLng(my + dx)};
    } else {
        out0 = {num::CLng(mx + dy), num::CLng(my - dx)};
        out1 = {num::CLng(out0.x - 2 * dy), num::CLng(out0.y + 2 * dx)};
    }
}

float VectorAngle(ToolPoint p0, ToolPoint p1) {
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    if (dx == 0)
        return dy >= 0 ? float(4.7123889803850005) : float(1.570796326795);
    if (dy == 0)
        return dx < 0 ? float(kPi) : 0.0f;
    const double e = std::atan(std::fabs(dy / dx));
    if (dx > 0 && dy > 0)
        return float(6.28318530718 - e);
    if (dx < 0 && dy > 0)
        return float(kPi + e);
    if (dx < 0 && dy < 0)
        return float(kPi - e);
    return float(e);
}

double VectorAngleDegrees(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool mirror) {
    double a = double(VectorAngle({x1, y1}, {x2, y2})) * 180 / kPi;
    if (mirror)
        a = 360 - a;
    return a == 360 ? 0 : a;
}

bool ArePointsCollinear(ToolPoint p1, ToolPoint p2, ToolPoint p3) {
    ToolPoint a0, a1, b0, b1, p;
    PerpendicularSegment(p1, p2, 0, 0, true, a0, a1);
    PerpendicularSegment(p2, p3, 0, 0, true, b0, b1);
    return IntersectLines(a0, a1, b0, b1, p) == -1;
}

int64_t CrossProduct(int32_t x1, int32_t y1, int32_t x0, int32_t y0, int32_t x2, int32_t y2) {
    return (int64_t(x1) - x0) * (int64_t(y2) - y0) - (int64_t(y1) - y0) * (int64_t(x2) - x0);
}

int64_t DotProduct(int32_t x1, int32_t y1, int32_t x0, int32_t y0, int32_t x2, int32_t y2) {
    return (int64_t(x1) - x0) * (int64_t(x2) - x0) + (int64_t(y1) - y0) * (int64_t(y2) - y0);
}

double AngleFromCrossAndDot(double cross, double dot) {
    double a = std::fabs(dot) < 0.0001 ? 1.570796326795 : std::fabs(std::atan(cross / dot));
    if (dot < 0)
        a = kPi - a;
    if (cross < 0)
        a = -a;
    return a;
}

int32_t AngleAtVertex(int32_t x1, int32_t y1, int32_t xv, int32_t yv, int32_t x2, int32_t y2) {
    const int64_t dot = DotProduct(x1, y1, xv, yv, x2, y2), cross = CrossProduct(x1, y1, xv, yv, x2, y2);
    // The products are Longs: beyond their range the angle is 0, as on an overflow.
    if (dot > INT32_MAX || dot < INT32_MIN || cross > INT32_MAX || cross < INT32_MIN)
        return 0;
    return num::CLng(AngleFromCrossAndDot(double(cross), double(dot)) / kPi * 180);
}

int32_t ViewToImageValue(float v, int32_t magnify, int32_t visibleStart) {
    return num::CLng(v) / std::max(magnify, 1) + visibleStart;
}

float SnapViewValue(float v, int32_t magnify) {
    const int32_t m = std::max(magnify, 1);
    return float(m * (num::CLng(v) / m));
}

void SnapViewPoint(float x, float y, int16_t mode, int32_t magnify, float &outX, float &outY) {
    const int32_t m = std::max(magnify, 1);
    const int32_t X = num::CLng(x), Y = num::CLng(y);
    if (mode == 1) {
        outX = float(m * (X / m) + m / 2);
        outY = float(m * (Y / m) + m / 2);
    } else if (mode == 2) {
        outX = float(X % m >= m / 2.0 ? m * (X / m + 1) : m * (X / m));
        outY = float(Y % m >= m / 2.0 ? m * (Y / m + 1) : m * (Y / m));
    }
}

double ComputeOvalGeometry(OvalGeometry &g, double x1, double y1, double x2, double y2) {
    const double dx = std::fabs(x2 - x1);
    if (dx != 0) {
        const double dy = std::fabs(y2 - y1);
        g.OvalAspect = float(std::fabs(dy / dx));
        g.OvalRadius = float(dx > dy ? dx / 2 : dy / 2);
        g.OvalCentreX = float(x1 + (x2 - x1) / 2);
        g.OvalCentreY = float(y1 + (y2 - y1) / 2);
    }
    return dx;
}

DragLimits RegionDragLimits(int32_t w, int32_t h, int32_t W, int32_t H) {
    auto minFor = [](int32_t s) -> float { return s >= 9 ? float(8 - s) : (s >= 5 ? float(4 - s) : 0.0f); };
    DragLimits d;
    d.DragMinX = minFor(w);
    d.DragMinY = minFor(h);
    d.DragMaxX = std::fabs(d.DragMinX) + float(W - w);
    d.DragMaxY = std::fabs(d.DragMinY) + float(H - h);
    return d;
}

float ClampDragValue(float F, float dragMin, float dragMax, int32_t visibleStart, int32_t magnify) {
    if (float(magnify) * dragMin > F)
        F = float(magnify) * dragMin;
    const float hi = (dragMax - float(visibleStart)) * float(magnify);
    if (F > hi)
        F = hi;
    return F;
}

void ConstrainToSquare(DragSquare &d, bool useSmaller, int32_t scaleWidth, int32_t scaleHeight,
                       int32_t magnify) {
    auto side = [useSmaller](float a, float b) {
        const double sa = std::fabs(num::RoundHalfEven(a)), sb = std::fabs(num::RoundHalfEven(b));
        return useSmaller ? std::min(sa, sb) : std::max(sa, sb);
    };
    const double s = side(d.DragX2 - d.DragX1, d.DragY2 - d.DragY1);
    d.DragX2 = float(d.DragX1 + s * Sign(d.DragX2 - d.DragX1));
    d.DragY2 = float(d.DragY1 + s * Sign(d.DragY2 - d.DragY1));
    const float maxX = float(scaleWidth - 1), maxY = float(scaleHeight - 1);
    if (d.DragX2 > maxX) {
        d.DragY2 -= float(num::RoundHalfEven(d.DragX2 - maxX));
        d.DragX2 = maxX;
    } else if (d.DragY2 > maxY) {
        d.DragX2 -= float(num::RoundHalfEven(d.DragY2 - maxY));
        d.DragY2 = maxY;
    }
    if (d.DragX2 < 0) {
        d.DragY2 += float(num::RoundHalfEven(-d.DragX2));
        d.DragX2 = 0;
    } else if (d.DragY2 < 0) {
        d.DragX2 += float(num::RoundHalfEven(-d.DragY2));
        d.DragY2 = 0;
    }
    d.DragX2 = SnapViewValue(d.DragX2, magnify);
    d.DragY2 = SnapViewValue(d.DragY2, magnify);
    const double ls = side(d.LineX2 - d.LineX1, d.LineY2 - d.LineY1);
    d.LineX2 = float(d.LineX1 + ls * Sign(d.LineX2 - d.LineX1));
    d.LineY2 = float(d.LineY1 + ls * Sign(d.LineY2 - d.LineY1));
}
