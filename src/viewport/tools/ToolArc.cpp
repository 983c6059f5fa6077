/*
 * Turns presses on the canvas into a circular arc, previews it on the view and draws it into the
 * image on release. Press stores the two ends and then the third point in ViewportState, whose
 * ArcPointCount and ArcPreviewShown decide what the next press, move or release does. recompute
 * derives CurrentArc from the points in view pixels; the preview and the antialiased renderers use
 * that circle, while DrawArcWithPen works it out again in image pixels.
 */
#include "viewport/tools/ToolArc.h"

#include "core/basGDIProc.h"
#include "platform/sys/Numbers.h"
#include "viewport/ucViewport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegree = 0.017453292f;

ToolPoint Pt(const ViewportPoint &p) {
    return ToolPoint{p.x, p.y};
}

void Marker(ucViewport &v, int32_t x, int32_t y) {
    v.picDisp.Circle(x, y, 2, v.ColorToUse());
}

// The dotted chord between the two ends placed (LineX1, LineY1 to LineX2, LineY2).
void Chord(ucViewport &v) {
    const ViewportState &s = v.state();
    // picDisp keeps its mode and style between calls, so both are put back or the next marker
    // would come out inverted and dotted.
    v.picDisp.setDrawMode(ui::vbInvert);
    v.picDisp.setDrawStyle(ui::vbDot);
    v.picDisp.Line(s.LineX1, s.LineY1, s.LineX2, s.LineY2);
    v.picDisp.setDrawMode(ui::vbCopyPen);
    v.picDisp.setDrawStyle(ui::vbSolid);
}

} // namespace

// ---- geometry of the renderers ---------------------------------------------------------------------

void ArcSweepDegrees(double g0, double g1, double g2, float &start, float &sweep) {
    if (g0 < g2) {
        if (g0 <= g1 && g1 <= g2)
            start = float(g0), sweep = float(g2 - g0);
        else
            start = float(g2), sweep = float(360 - g2 + g0);
    } else {
        if (g2 <= g1 && g1 <= g0)
            start = float(g2), sweep = float(g0 - g2);
        else
            start = float(g0), sweep = float(360 - g0 + g2);
    }
}

void ArcRingAngles(ToolPoint p0, ToolPoint p1, ToolPoint p2, ToolPoint c, float &start, float &end) {
    const double d0 = VectorAngleDegrees(p0.x, p0.y, c.x, c.y, false);
    const double d2 = VectorAngleDegrees(p2.x, p2.y, c.x, c.y, false);
    const double s0 = 180 - d0, s2 = 180 - d2;
    start = float(std::min(s0, s2)) * kDegree;
    end = float(std::min(s0, s2) + std::fabs(d0 - d2)) * kDegree;
    // Which of the two arcs between the ends: the one that holds the third point. (Asking which side
    // of the chord the third point lies on fails for a half circle, whose centre is on the chord.)
    const double t1 = 180 - VectorAngleDegrees(p1.x, p1.y, c.x, c.y, false);
    // fmod keeps the sign of its dividend, so a negative remainder needs one full turn added
    // before the comparison.
    double rel = std::fmod(t1 * kDegree - double(start), 6.28318530718);
    if (rel < 0)
        rel += 6.28318530718;
    // With ends at 0 and 180 degrees and the third point at 270, 270 exceeds the span of 180, so
    // the arc becomes 180 to 360; the added turn keeps start < end.
    if (rel > double(end - start)) {
        const float s = start;
        start = end;
        end = float(double(s) + 6.28318530718);
    }
}

void PaintArcRings(ToolPixels &tp, clsDIB &dib, float start, float end, int32_t cx, int32_t cy, int32_t r,
                   int32_t width, int32_t colour, bool capped, int32_t chordAngle) {
    const int32_t n = width;
    if (n <= 2) {
        for (int32_t k = 1; k <= n; ++k)
            tp.DrawArcAntialiased(dib, start, end, cx, cy, r + k, r + k, colour, true);
    } else {
        // Wider pens straddle r: width 3 covers r - 1 to r + 1, width 4 covers r - 2 to r + 1.
        for (int32_t k = -(n / 2); k <= n - 1 - n / 2; ++k)
            tp.DrawArcAntialiased(dib, start, end, cx, cy, r + k, r + k, colour, true);
    }
    if (!capped || n <= 4)
        return;
    int32_t c = n;
    // Unless the chord is horizontal or vertical the caps shrink: width 8 gives 6, width 5 gives
    // 3. The one-degree inset above 13 comes after the rings are painted, so it shifts the caps
    // alone.
    if (chordAngle % 90 != 0) {
        c = n % 2 == 0 ? n - 2 : (n == 5 ? 3 : n - 1);
        if (n > 13)
            start += kDegree, end -= kDegree;
    }
    const ToolPoint a{num::CLng(r * std::cos(start) + cx), num::CLng(r * std::sin(start) + cy)};
    const ToolPoint b{num::CLng(r * std::cos(end) + cx), num::CLng(r * std::sin(end) + cy)};
    const bool odd = c % 2 != 0;
    const int32_t m = c / 2 + (odd ? 1 : 0);
    for (const ToolPoint &p : {a, b})
        for (int32_t i = 1; i <= c; ++i)
            tp.PaintRotatedAAEllipseRing(dib, p.x, p.y, m - i, m - i, colour, true, -1, odd);
}

// ---- preview and pen --------------------------------------------------------------------------------

void DrawArcPreview(ucViewport &v, const ArcGeometry &A) {
    if (!A.Valid)
        return;
    ui::PictureBox &pic = v.picDisp;
    v.ClearDispOverlay();
    if (v.UseAlternativeRegionMarquee()) {
        const int32_t fore = pic.ForeColor();
        pic.setForeColor(0xFFFFFF);
        pic.setDrawStyle(ui::vbDashDotDot);
        pic.Circle(A.CenterX, A.CenterY, A.Radius, 0xC0C0C0, double(A.StartAngle), double(A.EndAngle));
        pic.setDrawStyle(ui::vbSolid);
        pic.setForeColor(fore);
    } else {
        pic.setDrawMode(ui::vbInvert);
        pic.setDrawStyle(ui::vbDot);
        pic.Circle(A.CenterX, A.CenterY, A.Radius, 0xC0C0C0, double(A.StartAngle), double(A.EndAngle));
        pic.setDrawMode(ui::vbCopyPen);
        pic.setDrawStyle(ui::vbSolid);
    }
    const auto &P = v.state().ArcPoints;
    for (const ViewportPoint &p : P)
        Marker(v, p.x, p.y);
    v.DispMeasureArc(P[0].x, P[0].y, P[2].x, P[2].y, A.CenterX, A.CenterY, num::CLng(A.Radius));
}

void DrawArcWithPen(ucViewport &v, int32_t colour, int32_t width) {
    if (!v.DIB.DIBhDIB())
        return;
    const int32_t m = std::max<int32_t>(v.Magnify(), 1);
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    const auto &P = v.state().ArcPoints;
    auto img = [&](const ViewportPoint &p) { return ToolPoint{p.x / m + sx, p.y / m + sy}; };
    const ArcGeometry g = ComputeArcGeometry(img(P[0]), img(P[1]), img(P[2]));
    // Tested on the image points because points apart in the view can meet there: at magnification
    // 4, x 40 and 43 both give 10 + sx.
    if (!g.Valid)
        return;
    const int32_t r = num::CLng(g.Radius);
    OvalGeometry box;
    if (ComputeOvalGeometry(box, g.CenterX - r, g.CenterY - r, g.CenterX + r, g.CenterY + r) == 0)
        return;
    // The platform's arc, counterclockwise from the start to the end, laid straight into the image
    // with a pen of the width (the image clips it; no scratch picture of the arc's whole box).
    const gdi::HDC dc = v.DIB.DIBhDC();
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, std::max(width, 1), gdi::COLORREF(colour) & 0xFFFFFF);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    auto onCircle = [&](float a) {
        return ToolPoint{num::CLng(g.CenterX + r * std::cos(a)), num::CLng(g.CenterY - r * std::sin(a))};
    };
    const ToolPoint s = onCircle(g.StartAngle), e = onCircle(g.EndAngle);
    // The platform leaves out the box's right and bottom edges, hence the + 1. s and e only give
    // directions from the centre, so their rounding does not bend the arc.
    gdi::Arc(dc, g.CenterX - r, g.CenterY - r, g.CenterX + r + 1, g.CenterY + r + 1, s.x, s.y, e.x, e.y);
    // The pen must leave the device context before it can be deleted.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);
}

// ---- the tool ---------------------------------------------------------------------------------------

void ToolArc::recompute(ucViewport &v, float X, float Y) {
    auto &P = v.state().ArcPoints;
    P[1] = ViewportPoint{num::CLng(X), num::CLng(Y)};
    CurrentArc = ComputeArcGeometry(Pt(P[0]), Pt(P[1]), Pt(P[2]));
}

void ToolArc::Press(ToolEngine &e, int16_t, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    // Cleared on each press, so that a third point giving no circle leaves Move and Release idle.
    s.ArcPreviewShown = false;
    if (s.ArcPointCount > 2)
        return;
    const ViewportPoint p{num::CLng(X), num::CLng(Y)};
    Marker(v, p.x, p.y);
    if (s.ArcPointCount == 0) {
        s.ArcPoints[0] = p;
        s.ArcPointCount = 1;
    } else if (s.ArcPointCount == 1) {
        s.ArcPoints[2] = p;
        s.LineX1 = float(s.ArcPoints[0].x), s.LineY1 = float(s.ArcPoints[0].y);
        s.LineX2 = float(p.x), s.LineY2 = float(p.y);
        Chord(v);
        s.ArcPointCount = 2;
    } else {
        recompute(v, X, Y);
        // Without a circle the count stays 2 and another press can supply the point: ends (40, 50)
        // and (80, 50) with (60, 50) on their chord draw nothing and wait.
        if (CurrentArc.Valid) {
            s.ArcPreviewShown = true;
            DrawArcPreview(v, CurrentArc);
        }
    }
}

void ToolArc::Move(ToolEngine &e, int16_t, int16_t, float &X, float &Y) {
    ucViewport &v = e.View();
    if (!v.state().ArcPreviewShown)
        return;
    recompute(v, X, Y);
    // Over a point that gives no circle the last preview stays up and the drag goes on.
    if (CurrentArc.Valid)
        DrawArcPreview(v, CurrentArc);
}

// The ends placed stay on their picture points; their marks (and the chord) come back on the view.
void ToolArc::Scrolled(ToolEngine &e, int32_t dx, int32_t dy, bool redrawn) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    if (s.ArcPointCount != 1 && s.ArcPointCount != 2)
        return;
    // Positions shift even when nothing is redrawn, since later presses rely on them. Slots not
    // yet placed shift too, without effect, as Press writes them before use.
    for (ViewportPoint &p : s.ArcPoints)
        p.x -= dx, p.y -= dy;
    s.LineX1 -= float(dx), s.LineX2 -= float(dx);
    s.LineY1 -= float(dy), s.LineY2 -= float(dy);
    if (!redrawn)
        return;
    Marker(v, s.ArcPoints[0].x, s.ArcPoints[0].y);
    if (s.ArcPointCount == 2) {
        Marker(v, s.ArcPoints[2].x, s.ArcPoints[2].y);
        Chord(v);
    }
}

bool ToolArc::Release(ToolEngine &e, bool, bool right, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    if (right) {
        if (s.ArcPointCount > 0)
            v.ArcAbort();
        return false;
    }
    if (!s.ArcPreviewShown)
        return false;
    // Reset before the validity test, so a release on the chord still ends this arc and the next
    // press starts a new one.
    s.ArcPreviewShown = false;
    s.ArcPointCount = 0;
    recompute(v, X, Y);
    if (!CurrentArc.Valid)
        return false;
    const int32_t colour = v.ColorToUse(), size = v.BrushSize();
    if (!v.AllowAntialiasing()) {
        DrawArcWithPen(v, colour, size);
        v.RenderViewport();
        return true;
    }
    const int32_t m = std::max<int32_t>(v.Magnify(), 1);
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    // At magnification 4 a view centre of (80, 80) and radius 40 become (20, 20), plus the visible
    // start, and 10. Angles do not change with scale, so the view points serve for them below.
    const int32_t cx = CurrentArc.CenterX / m + sx, cy = CurrentArc.CenterY / m + sy;
    const int32_t r = num::CLng(CurrentArc.Radius) / m;
    const ToolPoint c{CurrentArc.CenterX, CurrentArc.CenterY};
    const ToolPoint p0 = Pt(s.ArcPoints[0]), p1 = Pt(s.ArcPoints[1]), p2 = Pt(s.ArcPoints[2]);
    if (v.GDIplusAvailable()) {
        float start = 0, sweep = 0;
        ArcSweepDegrees(VectorAngleDegrees(c.x, c.y, p0.x, p0.y, true),
                        VectorAngleDegrees(c.x, c.y, p1.x, p1.y, true),
                        VectorAngleDegrees(c.x, c.y, p2.x, p2.y, true), start, sweep);
        const int32_t alpha = num::CLng(double(int32_t(v.ArcOpacity()) * 255) / 100.0);
        GdipDrawArcAA(v.DIB, std::max(size, 1), colour, alpha, cx - r, cy - r, 2 * r, 2 * r, start, sweep,
                      v.ArcType() == 0 ? 1 : 2);
    } else {
        float start = 0, end = 0;
        ArcRingAngles(p0, p1, p2, c, start, end);
        // A size of 0 paints no ring here, while the other two renderers raise it to 1.
        PaintArcRings(e.Pixels(), v.DIB, start, end, cx, cy, r, size, colour, v.ArcType() == 1,
                      num::CLng(VectorAngleDegrees(p0.x, p0.y, p2.x, p2.y, false)));
    }
    v.RenderViewport();
    return true;
}
