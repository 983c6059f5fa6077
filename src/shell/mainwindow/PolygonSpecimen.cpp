/*
 * Computes the corner points of a regular polygon or star centred in a given area and paints them
 * as a filled shape or an outline. `Compute` makes an outer ring and one 2 units further in;
 * `Draw` needs the inner ring only for the outline, which is the difference of the two regions.
 */
#include "shell/mainwindow/PolygonSpecimen.h"

#include "platform/sys/Numbers.h"

#include <cmath>

PolygonSpecimen::Geometry PolygonSpecimen::Compute(int32_t w, int32_t h, int32_t n, float f, int32_t angle) {
    Geometry g;
    g.cx = num::CLng(w / 2.0 - 1);
    g.cy = num::CLng(h / 2.0 - 1);
    g.R = num::CLng(g.cx * 0.8);
    if (n < 3)
        n = 3;
    // Shapes with few corners get deeper notches: n = 5 and f = 0.5 give 0.25, so with R = 40 the
    // star has r = 10 and 10 points, the even ones on the small radius.
    if (f < 1 && n < 9)
        f = f * float(n) / 10.0f;
    g.r = g.R;
    if (f != 1.0f) {
        g.star = true;
        g.r = num::CLng(f * float(g.R));
        n = 2 * n;
    }
    const double step = 6.28318 / n;
    double a = 3.14159 / 2;
    const double t = angle * 3.14159 / 180;
    const auto radius = [&](int32_t i) { return g.star && i % 2 == 0 ? g.r : g.R; };
    for (int32_t i = 0; i < n; ++i) {
        g.outer.push_back(
            {num::CLng(radius(i) * std::cos(t + a) + g.cx), num::CLng(radius(i) * std::sin(t + a) + g.cy)});
        a += step;
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t rr = radius(i) - 2;
        g.inner.push_back({num::CLng(rr * std::cos(t + a) + g.cx), num::CLng(rr * std::sin(t + a) + g.cy)});
        a += step;
    }
    return g;
}

// Moves to a neighbouring multiple of half a corner's angle, kept within 0 to 360. For n = 5 the
// half is 36: from 50, index 0 gives 72 and other indexes 36; from 72 they give 108 and 36.
int32_t PolygonSpecimen::StepAngle(int32_t n, int32_t a, int16_t index) {
    if (n <= 0)
        return a;
    const int32_t half = (360 / n) / 2;
    if (half <= 0)
        return a;
    const int32_t base = (a / half) * half;
    int32_t out = base;
    if (index == 0)
        out = base + half;
    else if (a % half == 0)
        out = base - half;
    return out < 0 ? 0 : (out > 360 ? 360 : out);
}

int32_t PolygonSpecimen::DrawColor(int32_t firstColor) {
    constexpr int32_t kGrey192 = 192 | (192 << 8) | (192 << 16);
    constexpr int32_t kGrey160 = 160 | (160 << 8) | (160 << 16);
    return firstColor == kGrey192 ? kGrey160 : firstColor;
}

void PolygonSpecimen::Draw(gdi::HDC dc, const Geometry &g, bool filled, int32_t color) {
    if (g.outer.size() < 3)
        return;
    gdi::HRGN outer = gdi::CreatePolygonRgn(g.outer.data(), int(g.outer.size()), gdi::WINDING);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(color));
    if (!filled) {
        gdi::HRGN inner = gdi::CreatePolygonRgn(g.inner.data(), int(g.inner.size()), gdi::WINDING);
        gdi::CombineRgn(outer, outer, inner, gdi::RGN_DIFF);
        gdi::DeleteObject(inner);
    }
    gdi::FillRgn(dc, outer, brush);
    gdi::DeleteObject(outer);
    gdi::DeleteObject(brush);
}
