#include "viewport/raster/ToolOvals.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>

std::vector<ToolPoint> RotatedOvalPoints(int32_t cx, int32_t cy, int32_t width, int32_t length, double angle,
                                         int32_t W, int32_t H) {
    std::vector<ToolPoint> pts;
    const float th = float(angle) * 0.017453292f;
    const float step = 6.283185f / 480.0f;
    const double c = std::cos(th), s = std::sin(th);
    for (float t = 0; t < 6.283185f; t += step) {
        const float X = float(width / 2.0 * std::cos(t)), Y = float(length / 2.0 * std::sin(t));
        const ToolPoint p{int32_t(std::nearbyint(X * c + cx + Y * s)),
                          int32_t(std::nearbyint(cy - X * s + Y * c))};
        if (p.x < 0 || p.y < 0 || p.x >= W || p.y >= H)
            continue;
        if (!pts.empty() && pts.back().x == p.x && pts.back().y == p.y)
            continue;
        pts.push_back(p);
    }
    return pts;
}

OvalBox RotatedOvalBox(int32_t cx, int32_t cy, int32_t width, int32_t length, double angle, int32_t brushSize,
                       int32_t W, int32_t H) {
    const double th = angle * 0.017453292, a = width / 2.0, b = length / 2.0;
    // Half-extents of the turned ellipse, plus the brush and a pixel of rounding.
    const double ex = std::hypot(a * std::cos(th), b * std::sin(th));
    const double ey = std::hypot(a * std::sin(th), b * std::cos(th));
    const int32_t mx = int32_t(std::ceil(ex)) + brushSize + 1, my = int32_t(std::ceil(ey)) + brushSize + 1;
    OvalBox box{std::max(0, cx - mx), std::max(0, cy - my), std::min(W - 1, cx + mx),
                std::min(H - 1, cy + my)};
    return box;
}

void PaintRotatedOvalPlain(ToolPixels &tp, clsDIB &dib, int32_t cx, int32_t cy, int32_t width, int32_t length,
                           double angle, int32_t colour, int32_t brushSize, bool filled) {
    if (!dib.DIBhDIB())
        return;
    const std::vector<ToolPoint> pts =
        RotatedOvalPoints(cx, cy, width, length, angle, dib.DIBWidth(), dib.DIBHeight());
    if (pts.size() < 4 || pts.size() > 16000)
        return;
    if (filled) {
        const gdi::HRGN rgn = gdi::CreatePolygonRgn(pts.data(), int(pts.size()), gdi::WINDING);
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(colour) & 0xFFFFFF);
        if (rgn && brush)
            gdi::FillRgn(dib.DIBhDC(), rgn, brush);
        gdi::DeleteObject(brush);
        gdi::DeleteObject(rgn);
        return;
    }
    tp.LockDIBBits(colour);
    for (const ToolPoint &p : pts)
        tp.PaintBrushDab(p.x, p.y, brushSize, 0, 100);
    tp.UnlockDIBBits();
}

void BlendOvalOpacity(clsDIB &dib, const clsDIB &snap, const OvalBox &box, int32_t opacity) {
    if (!dib.DIBhDIB() || !snap.DIBhDIB() || snap.DIBWidth() != dib.DIBWidth() ||
        snap.DIBHeight() != dib.DIBHeight())
        return;
    PixelArrayView img, before;
    MapDIBToPixelArray(img, dib);
    MapDIBToPixelArray(before, snap);
    const int32_t H = img.height();
    const float t = float(opacity) / 100.0f, u = 1.0f - t;
    auto mix = [&](uint8_t s, uint8_t n) {
        return uint8_t(std::clamp(std::nearbyint(s * u + n * t), 0.0f, 255.0f));
    };
    for (int32_t y = std::max(0, box.top); y <= std::min(H - 1, box.bottom); ++y) {
        const int32_t r = H - 1 - y;
        for (int32_t x = std::max(0, box.left); x <= std::min(img.width() - 1, box.right); ++x) {
            BGRA &p = img(x, r);
            const BGRA &s = before(x, r);
            if (p.r == s.r && p.g == s.g && p.b == s.b)
                continue;
            p.b = mix(s.b, p.b), p.g = mix(s.g, p.g), p.r = mix(s.r, p.r);
        }
    }
}

void PaintOvalRings(ToolPixels &tp, clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx,
                    int32_t cy, int32_t brushSize, int32_t colour, bool filled, bool enhancement) {
    if (!dib.DIBhDIB())
        return;
    auto ring = [&](int32_t k, bool aa) {
        tp.PaintRotatedAAEllipseRing(dib, cx, cy, x2 - cx - k + 1, y2 - cy - k + 1, colour, aa, -1, false);
    };
    auto region = [&](bool frame) {
        const gdi::HRGN rgn = gdi::CreateEllipticRgn(x1, y1, x2, y2);
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(colour) & 0xFFFFFF);
        if (rgn && brush) {
            if (frame)
                gdi::FrameRgn(dib.DIBhDC(), rgn, brush, 1, 1);
            else
                gdi::FillRgn(dib.DIBhDC(), rgn, brush);
        }
        gdi::DeleteObject(brush);
        gdi::DeleteObject(rgn);
    };
    if (filled) {
        region(false);
        if (enhancement)
            for (int32_t k = 0; k <= 3; ++k)
                ring(k, true);
        return;
    }
    const int32_t n = enhancement ? brushSize : brushSize - 1;
    if (enhancement && brushSize <= 4) {
        for (int32_t k = 1; k <= n; ++k)
            ring(k, true);
    } else if (enhancement) {
        for (int32_t k = 3; k <= n - 2; ++k)
            ring(k, false);
        for (int32_t k = 1; k <= 3; ++k)
            ring(k, true);
        for (int32_t k = n - 2; k <= n; ++k)
            ring(k, true);
    } else if (brushSize <= 1) {
        region(true);
    } else {
        for (int32_t k = 1; k <= n; ++k)
            ring(k, false);
    }
}

void PaintRotatedOval(ToolPixels &tp, clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      double angle, int32_t length, int32_t span, int32_t brushSize, int32_t colour,
                      bool filled, bool antialiased) {
    if (!dib.DIBhDIB())
        return;
    const ToolPoint c = SegmentMidpoint({x1, y1}, {x2, y2});
    const int32_t h = brushSize / 2;
    if (antialiased) {
        PaintRotatedOvalAA(tp, dib, c.x, c.y, c.x - span / 2 - h, c.y - length / 2 - h,
                           c.x + span - span / 2 + h, c.y + length - length / 2 + h, span + 2 * h,
                           length + 2 * h, angle, colour, brushSize, filled);
        return;
    }
    PaintRotatedOvalPlain(tp, dib, c.x, c.y, filled ? span + 2 * h : span, filled ? length + 2 * h : length,
                          angle, colour, brushSize, filled);
}

void PaintRotatedOvalAA(ToolPixels &tp, clsDIB &dib, int32_t cx, int32_t cy, int32_t, int32_t, int32_t right,
                        int32_t bottom, int32_t width, int32_t length, double angle, int32_t colour,
                        int32_t brushSize, bool filled) {
    const int32_t a = int32_t(std::nearbyint(angle));
    auto ring = [&](int32_t k) {
        tp.PaintRotatedAAEllipseRing(dib, cx, cy, right - k - cx + 1, bottom - k - cy + 1, colour, true, a,
                                     false);
    };
    if (!filled) {
        for (int32_t k = 1; k <= brushSize; ++k)
            ring(k);
        return;
    }
    // The filled ellipse is laid straight into the image in the rings' own frame, so that the two
    // coincide whatever the angle (no turned bitmap, no key colour that white could be taken for).
    FillRotatedEllipse(dib, cx, cy, width, length, a, colour);
    for (int32_t k = 0; k <= 3; ++k)
        ring(k);
}

void FillRotatedEllipse(clsDIB &dib, int32_t cx, int32_t cy, int32_t width, int32_t length, int32_t angle,
                        int32_t colour) {
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    if (!v.attached() || width <= 0 || length <= 0)
        return;
    const double th = angle * 0.017453292, c = std::cos(th), s = std::sin(th);
    const double a = width / 2.0, b = length / 2.0;
    const int32_t W = v.width(), H = v.height();
    const int32_t m = int32_t(std::ceil(std::max(a, b))) + 1;
    const uint8_t cr = colour & 0xFF, cg = (colour >> 8) & 0xFF, cb = (colour >> 16) & 0xFF;
    for (int32_t y = std::max(0, cy - m); y <= std::min(H - 1, cy + m); ++y) {
        BGRA *row = v.row(H - 1 - y);
        for (int32_t x = std::max(0, cx - m); x <= std::min(W - 1, cx + m); ++x) {
            const double dx = x - cx, dy = y - cy;
            const double X = dx * c - dy * s, Y = dx * s + dy * c;
            if ((X / a) * (X / a) + (Y / b) * (Y / b) <= 1.0)
                row[x].r = cr, row[x].g = cg, row[x].b = cb;
        }
    }
}

double RotatedOvalAngle(ToolPoint c1, ToolPoint c2) {
    double a = std::nearbyint(VectorAngleDegrees(c1.x, c1.y, c2.x, c2.y, false) * 10) / 10;
    if (a == 180)
        a = 0;
    else if (a > 180)
        a -= 180;
    return a;
}
