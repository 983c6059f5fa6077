/*
 * Samples a turned ellipse into image points, paints them as a polygon region or as dabs, and
 * mixes the painted image with an earlier copy of the same size. Painting and mixing share nothing
 * but the image: a box computed from the same oval parameters and brush size limits the mix. The
 * snapshot must date from before the painting, since pixels equal to it are skipped.
 */
#include "viewport/ToolOvals.h"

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
        // Image rows grow downwards, so a positive angle turns the oval counterclockwise: at 90
        // degrees and width 20, the sample t = 0 lands on (cx, cy - 10).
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
    // An unturned 40 by 20 oval with brush size 3 gets margins of 24 and 14.
    const int32_t mx = int32_t(std::ceil(ex)) + brushSize + 1, my = int32_t(std::ceil(ey)) + brushSize + 1;
    // An oval wholly off the image gives right < left or bottom < top, which the blend loops take
    // as empty.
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
    // The dabs carry no colour; it is handed over with the lock around them.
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
    // At opacity 25, a snapshot value of 200 and a painted 100 give 150 + 25 = 175.
    auto mix = [&](uint8_t s, uint8_t n) {
        return uint8_t(std::clamp(std::nearbyint(s * u + n * t), 0.0f, 255.0f));
    };
    for (int32_t y = std::max(0, box.top); y <= std::min(H - 1, box.bottom); ++y) {
        // The box counts rows from the top, the pixel array from the bottom: with H = 100, y = 0
        // is row 99.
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
