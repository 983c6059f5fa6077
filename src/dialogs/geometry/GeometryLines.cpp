// Points along a line and the arrows drawn along one.
#include "dialogs/geometry/GeometryLines.h"

#include "platform/sys/Numbers.h"

#include <cmath>

// Finds points on a line by integer steps and builds filled arrows from them. DrawArrow takes its
// corners from ArrowPolygon, which uses GetPointAlongLine to find where head and shaft meet.
gdi::POINT GetPointAlongLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t distance) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double L = std::nearbyint(std::sqrt(dx * dx + dy * dy));
    if (L <= 0)
        return {x1, y1};
    // The rounded length is the divisor: from (0, 0) to (3, 4), L is 5, so distance 10 gives t = 2
    // and the point (6, 8).
    const float t = distance == 0 ? 0.0f : float(double(distance) / L);
    return {num::CLng(double(float(x1) + t * float(dx))), num::CLng(double(float(y1) + t * float(dy)))};
}

// From (0, 0) to (100, 0) with shaft 10, head 30 long and 24 wide, the base is (70, 0) and the
// corners run (0, 5), (70, 5), (70, 12), (100, 0), (70, -12), (70, -5), (0, -5).
std::array<gdi::POINT, 7> ArrowPolygon(gdi::POINT from, gdi::POINT to, int32_t inShaftWidth,
                                       int32_t inHeadLength, int32_t inHeadWidth) {
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A head longer than the line makes the distance below 0, which puts the base at the start
    // point.
    const int32_t L = num::CLng(len);
    // The base of the head, back from the tip along the line (the tip itself for a short line).
    const gdi::POINT base = GetPointAlongLine(from.x, from.y, to.x, to.y, std::max(0, L - inHeadLength));
    // The unit normal of the line.
    const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
    auto off = [&](gdi::POINT p, double half) {
        return gdi::POINT{num::CLng(p.x + nx * half), num::CLng(p.y + ny * half)};
    };
    const double s = inShaftWidth / 2.0, h = inHeadWidth / 2.0;
    return {{off(from, s), off(base, s), off(base, h), to, off(base, -h), off(base, -s), off(from, -s)}};
}

void DrawArrow(gdi::HDC inDC, gdi::POINT from, gdi::POINT to, int32_t inShaftWidth, int32_t inHeadLength,
               int32_t inHeadWidth, int32_t inColor) {
    const auto pts = ArrowPolygon(from, to, inShaftWidth, inHeadLength, inHeadWidth);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(inColor));
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(inColor));
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(inDC, brush), oldPen = gdi::SelectObject(inDC, pen);
    gdi::Polygon(inDC, pts.data(), int(pts.size()));
    // The old brush and pen go back first, because GDI objects must not be deleted while selected
    // into a device context.
    gdi::SelectObject(inDC, oldBrush);
    gdi::SelectObject(inDC, oldPen);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(pen);
}
