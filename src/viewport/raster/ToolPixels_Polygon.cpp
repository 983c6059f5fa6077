// The polygon of the polygon tools and of the line tool's arrow heads: a closed outline of a given
// thickness or a filled area, through the graphics library when the canvas may use it, else with a
// raster region fill and an outline built edge by edge from the line primitives.
#include "viewport/raster/ToolPixels.h"

#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cmath>

// Shoelace sums over the closed outline, the last vertex pairing with the first. Cx and Cy are
// written only on success, so a caller must test the result before using them.
bool ToolPixels::ComputePolygonCentroid(int32_t &Cx, int32_t &Cy) const {
    const int32_t n = std::min<int32_t>(PolygonPointCount, int32_t(PolygonPoints.size()));
    if (n < 1)
        return false;
    float A = 0;
    int32_t Sx = 0, Sy = 0;
    for (int32_t k = 0; k < n; ++k) {
        const ToolPoint p = PolygonPoints[size_t(k)], q = PolygonPoints[size_t((k + 1) % n)];
        A += float((double(p.y) + q.y) * (double(q.x) - p.x) / 2);
        const float c = float(double(p.x) * q.y - double(q.x) * p.y);
        Sx = num::CLng(double(Sx) + double(c) * (double(p.x) + q.x));
        Sy = num::CLng(double(Sy) + double(c) * (double(p.y) + q.y));
    }
    // Vertices on one line cancel out: (0,0), (5,5), (10,10) add 12.5 + 37.5 - 50.
    if (A == 0)
        return false; // no area: the centroid is undefined
    // Dropping the area's sign leaves the winding in Sx and Sy. The rectangle (10,10)-(30,20)
    // gives 24000 / 6 / 200 = 20 and 18000 / 6 / 200 = 15; listed the other way round it gives -20
    // and -15, which are flipped together below.
    const double a = std::fabs(double(A));
    int32_t cx = num::CLng(double(Sx) / 6 / a), cy = num::CLng(double(Sy) / 6 / a);
    if (cx < 0)
        cx = -cx, cy = -cy;
    Cx = cx, Cy = cy;
    return true;
}

// Returns false before anything is drawn; both roads work on a copy of the vertices, so
// PolygonPoints stays as the tool left it.
bool ToolPixels::DrawPolygonPath(int32_t Thickness, bool Filled) {
    const int32_t n = std::min<int32_t>(PolygonPointCount, int32_t(PolygonPoints.size()));
    if (n < 3 || !hasImage())
        return false;
    int32_t t = Thickness;
    std::vector<ToolPoint> pts(PolygonPoints.begin(), PolygonPoints.begin() + n);
    int32_t cx = 0, cy = 0;
    if (GDIplusAvailable && gGdiPlusAvailable) {
        if (Filled) {
            if (!ComputePolygonCentroid(cx, cy))
                return false;
            // A negative distance moves a vertex away from the centroid. Halves round to even:
            // thickness 1 gives 0, thickness 3 gives -2, taking (10,10) to (9,9) in a square
            // centred on (20,20).
            const int32_t d = num::CLng(-(double(t) / 2));
            for (ToolPoint &p : pts)
                p = PointAlongSegment(p, {cx, cy}, d);
        }
        // Only this road applies the opacity; 50 gives 127.5, rounded to 128.
        const int32_t alpha = num::CLng(double(PolygonOpacity) * 255 / 100);
        GdipDrawPolygonAA(dib_, pts, n, t, ColorToUse, alpha, Filled, 0);
        if (RenderViewport)
            RenderViewport();
        return true;
    }
    // Here the centroid serves only as a test for zero area. It must precede BusyPointer(true), or
    // this return would leave the busy pointer on.
    if (!ComputePolygonCentroid(cx, cy))
        return false; // all vertices on one line
    if (BusyPointer)
        BusyPointer(true);
    const gdi::HDC dc = dib_.DIBhDC();
    if (Filled) {
        // Winding mode also fills the centre of a self-crossing star, which the graphics library
        // road leaves empty.
        const gdi::HRGN rgn = gdi::CreatePolygonRgn(pts.data(), n, gdi::WINDING);
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(ColorToUse & 0xFFFFFF));
        gdi::FillRgn(dc, rgn, brush);
        gdi::DeleteObject(brush);
        gdi::DeleteObject(rgn);
        // Raised after the fill, so a filled shape always gets the wide outline and, with
        // antialiasing, the smoothing pass.
        t = std::max(t, 6);
    }
    for (int32_t k = 0; k < n; ++k) {
        const ToolPoint p = pts[size_t(k)], q = pts[size_t((k + 1) % n)];
        // From thickness 5 the core band is drawn 2 narrower, 9 as 7, because the smoothing rows
        // below supply the borders at full width.
        if (AllowAntialiasing && t == 1)
            BitsLineAAThinnest(p.x, p.y, q.x, q.y, ColorToUse, 1, 1);
        else if (AllowAntialiasing)
            DrawWideAALine(p.x, p.y, q.x, q.y, ColorToUse, t > 4 ? t - 2 : t, true, false);
        else
            DrawPenLine(p.x, p.y, q.x, q.y, ColorToUse, t, 0, false);
    }
    if (t > 4 && AllowAntialiasing) {
        // Rows smoothed at each border: thickness 9 takes rows 1-4 and 6-9, while at 6 the two
        // sets of three cover the whole band.
        const int32_t N = t < 7 ? 3 : (t <= 12 ? 4 : 5);
        int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (const ToolPoint &p : pts)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        // Brackets the PaintAALine2 and PaintRoundNib calls below; the margin of t + 2 leaves room
        // for rows that run outside the vertices.
        LockDIBBitsRect(ColorToUse, x0 - t - 2, y0 - t - 2, x1 + t + 2, y1 + t + 2);
        struct Band {
            ToolPoint c1, c2, c3, c4;
        };
        auto band = [&](int32_t a, int32_t b) {
            Band r;
            const ToolPoint p = pts[size_t(a)], q = pts[size_t(b)];
            SegmentBandCorners(p.x, p.y, q.x, q.y, t, r.c1, r.c2, r.c3, r.c4);
            return r;
        };
        // The line parallel to a band's edge at distance r from its first border toward the second.
        auto row = [](const Band &b, int32_t r, ToolPoint &s, ToolPoint &e) {
            s = PointAlongSegment(b.c1, b.c2, r);
            e = PointAlongSegment(b.c3, b.c4, r);
        };
        for (int32_t m = 0; m < n; ++m) {
            // Adding n keeps the index from going negative: with m = 0 and n = 4, prev is 3.
            const int32_t next = (m + 1) % n, next2 = (m + 2) % n, prev = (m + n - 1) % n;
            const Band bp = band(prev, m), bm = band(m, next), bn = band(next, next2);
            auto smooth = [&](int32_t r) {
                ToolPoint ps, pe, ms, me, ns, ne, atNext, atM;
                row(bp, r, ps, pe);
                row(bm, r, ms, me);
                row(bn, r, ns, ne);
                // Cutting this row with the same row of both neighbouring edges makes the borders
                // meet at the corners. If either cut returns -1, the row keeps its own band's
                // ends.
                const int32_t c1 = IntersectLines(ms, me, ns, ne, atNext);
                const int32_t c2 = IntersectLines(ms, me, ps, pe, atM);
                if (c1 == -1 || c2 == -1)
                    PaintAALine2(ms.x, ms.y, me.x, me.y, ColorToUse);
                else
                    PaintAALine2(atM.x, atM.y, atNext.x, atNext.y, ColorToUse);
            };
            for (int32_t r = 1; r <= N; ++r)
                smooth(r);
            for (int32_t r = t - N + 1; r <= t; ++r)
                smooth(r);
        }
        // Thick outlines also get a round dot at each vertex, 6 narrower than the band: 9 gives 3.
        if (t > 8)
            for (const ToolPoint &p : pts)
                PaintRoundNib(p.x, p.y, t - 6, true, false);
        UnlockDIBBits();
    }
    if (RenderViewport)
        RenderViewport();
    if (BusyPointer)
        BusyPointer(false);
    return true;
}
