/*
 * Turns a press, drag and release over the picture into a line in the image. Press stores the
 * start as a zoom-cell corner in view pixels, Move updates the far end and asks for a redraw of
 * the band, and Release converts both ends to image pixels and picks a renderer by line type.
 * CurPointX/Y and SegmentEndX/Y carry the ends from event to event, while LineX1 to LineY2 hold
 * what the rubber band shows. StrokeInProgress ties a Move or Release to an earlier Press. The
 * renderers paint into the view's DIB, and Release repaints the view after them.
 */
#include "viewport/tools/ToolLine.h"

#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "viewport/ucViewport.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t Mag(ucViewport &v) {
    // At least 1, because callers divide by it.
    return std::max<int32_t>(v.Magnify(), 1);
}

// A view value on the top-left corner of its zoom cell, in whole view pixels.
int32_t CellCorner(ucViewport &v, float x) {
    // Rounds first, then drops the remainder: at zoom 3, 7.6 becomes 8, cell 2, corner 6.
    return Mag(v) * (num::CLng(x) / Mag(v));
}

// Accepts about 22 degrees either side of 0 and 180, with 360 counted as 0. Angles that neither
// this nor LineVertical accepts are left for the 45-degree case.
bool LineHorizontal(int32_t a) {
    return (a >= 0 && a < 22) || (a > 338 && a <= 360) || (a > 157 && a < 202);
}
bool LineVertical(int32_t a) {
    return (a > 68 && a < 112) || (a > 248 && a < 292);
}

} // namespace

// ---- the rubber band ------------------------------------------------------------------------------

void ShowLinePreview(ToolEngine &e, bool measure) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    const int32_t x1 = num::CLng(s.LineX1), x2 = num::CLng(s.LineX2);
    const int32_t y1 = num::CLng(s.LineY1), y2 = num::CLng(s.LineY2);
    // Both ends are cell corners, so adding half a cell puts the band through the cell centres.
    const int32_t M = Mag(v), h = M / 2;
    ui::PictureBox &d = v.picDisp;
    if (v.UseAlternativeRegionMarquee()) {
        const int32_t fore = d.ForeColor();
        d.Cls();
        d.setForeColor(0xC0C0C0);
        d.Line(x1 + h, y1 + h, x2 + h, y2 + h);
        d.setForeColor(fore);
    } else {
        d.setDrawMode(ui::vbInvert);
        d.setDrawStyle(ui::vbDot);
        d.Line(x1 + h, y1 + h, x2 + h, y2 + h);
        // Mode and style go back to copy and solid, or later drawing on picDisp would come out
        // inverted and dotted.
        d.setDrawMode(ui::vbCopyPen);
        d.setDrawStyle(ui::vbSolid);
    }
    if (!measure)
        return;
    // One decimal, as the measurement shows it; the two directions of a line read the same.
    double a = std::nearbyint(VectorAngleDegrees(x1, y1, x2, y2, false) * 10) / 10;
    // Folding after the rounding keeps 180.0 from showing: 179.96 rounds to 180.0 and reads 0, and
    // 225.0 reads 45.0.
    a = std::fmod(a, 180.0);
    v.GetVisibleStartInfo(e.VisibleStartX, e.VisibleStartY);
    // Corner to image pixel: at zoom 3 with first visible column 10, view x 6 is column 6 / 3 + 10
    // = 12.
    v.DispMeasureLine(x1 / M + e.VisibleStartX, y1 / M + e.VisibleStartY, x2 / M + e.VisibleStartX,
                      y2 / M + e.VisibleStartY, a);
}

void SnapRubberBand(ToolEngine &e, bool (*horizontal)(int32_t), bool (*vertical)(int32_t)) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    // Rounded to whole degrees because the band tests compare integers; 21.6 becomes 22 and is no
    // longer horizontal for the line tool.
    const int32_t a = num::CLng(VectorAngleDegrees(num::CLng(s.LineX1), num::CLng(s.LineY1),
                                                   num::CLng(s.LineX2), num::CLng(s.LineY2), false));
    if (horizontal(a))
        s.LineY2 = s.LineY1;
    else if (vertical(a))
        s.LineX2 = s.LineX1;
    e.ConstrainDragToSquare();
}

// ---- the line tool ----------------------------------------------------------------------------------

void ToolLine::Press(ToolEngine &e, int16_t, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    e.StrokeInProgress = true;
    e.CurPointX = CellCorner(v, X), e.CurPointY = CellCorner(v, Y);
    // The far end starts on the press point, so a click without a drag reaches Release as a line
    // of no length.
    s.SegmentEndX = e.CurPointX, s.SegmentEndY = e.CurPointY;
    s.LineX1 = s.LineX2 = float(e.CurPointX);
    s.LineY1 = s.LineY2 = float(e.CurPointY);
    // The pressed cell, kept so that Move can tell whether the pointer has left it.
    e.AnchorX = e.viewCell(X), e.AnchorY = e.viewCell(Y);
}

void ToolLine::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    if (!e.StrokeInProgress)
        return;
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    engine_ = &e;
    band_ = e.viewCell(X) != e.AnchorX || e.viewCell(Y) != e.AnchorY; // none back on the pressed cell
    // Requested before the early return, so that coming back to the pressed cell also triggers a
    // redraw, now without a band.
    bandWork_.request();
    if (!band_)
        return;
    s.LineX2 = float(CellCorner(v, X)), s.LineY2 = float(CellCorner(v, Y));
    if (Shift & 7)
        SnapRubberBand(e, LineHorizontal, LineVertical);
    // Read back after the snapping, so the line Release draws ends where the squared band ended
    // and not at the raw pointer.
    s.SegmentEndX = num::CLng(s.LineX2), s.SegmentEndY = num::CLng(s.LineY2);
}

void ToolLine::drawBand() {
    if (!engine_)
        return;
    ucViewport &v = engine_->View();
    // The inverted band needs the old overlay removed first; the alternative one starts with its
    // own Cls in ShowLinePreview.
    if (!v.UseAlternativeRegionMarquee())
        v.ClearDispOverlay();
    if (band_)
        ShowLinePreview(*engine_, true);
}

bool ToolLine::Release(ToolEngine &e, bool, bool right, int16_t Shift, float, float) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    bandWork_.flush();
    // A release without a press of this tool (the press went to another tool, or was refused) draws
    // nothing: its points are not this line's.
    const bool pressed = e.StrokeInProgress;
    e.StrokeInProgress = false;
    v.ClearDispOverlay();
    if (right || !pressed)
        return false;
    ToolPixels &px = e.Pixels();
    const int32_t M = Mag(v);
    v.GetVisibleStartInfo(e.VisibleStartX, e.VisibleStartY);
    // The start and end are still view pixels here. At zoom 4 with first visible column 25,
    // CurPointX 40 gives 40 / 4 + 25 = 35.
    int32_t X1 = e.CurPointX / M + e.VisibleStartX, Y1 = e.CurPointY / M + e.VisibleStartY;
    int32_t X2 = s.SegmentEndX / M + e.VisibleStartX, Y2 = s.SegmentEndY / M + e.VisibleStartY;
    int32_t t = v.LineType();
    const int32_t size = v.BrushSize(), color = v.ColorToUse();
    auto finish = [&] {
        v.RenderViewport();
        return true;
    };
    if (t == 0 || t == 1 || t == 8 || t == 9) {
        const int32_t d = PointDistance({X1, Y1}, {X2, Y2});
        // A line no longer than the brush is wide is drawn as one mark: with size 10, a drag of 7
        // pixels gives a single dab at the press for types 0 and 1.
        if (d <= size || (e.CurPointX == s.SegmentEndX && e.CurPointY == s.SegmentEndY)) {
            px.LockDIBBits(color);
            if (t >= 8)
                px.DrawWideAALine(X1, Y1, X2, Y2, color, size, t == 9, t == 8);
            else
                px.PaintBrushDab(X1, Y1, size, t, v.LineOpacity());
            px.UnlockDIBBits();
            return finish();
        }
    }
    if ((t == 0 || t == 1) && v.GDIplusAvailable() && !(Shift & 7)) {
        if (size == 1 && v.LineOpacity() == 100) {
            // A thin opaque line is not drawn here: the changed type sends it on to the
            // antialiased cases of the switch.
            t = t == 0 ? 8 : 9;
        } else {
            // Percent to a 0 to 255 alpha: 40 becomes 102.
            const int32_t alpha = num::CLng(double(v.LineOpacity()) * 255 / 100);
            GdipDrawLineAA(v.DIB, X1, Y1, X2, Y2, size, color, alpha, t == 0 ? 2 : 1, t == 0 ? 2 : 1);
            return finish();
        }
    }
    // The pen leaves out a segment's last pixel: a 1-pixel line then still reaches the image edge.
    if (size == 1 && (X1 != X2 || Y1 != Y2)) {
        // In an image 200 wide, an end at column 199 moves to 200 so that 199 is painted. A
        // vertical line keeps its column, since moving one end would slant it.
        if (X2 == v.DIB.DIBWidth() - 1 && X1 != X2)
            X2 = v.DIB.DIBWidth();
        if (Y2 == v.DIB.DIBHeight() - 1 && Y1 != Y2)
            Y2 = v.DIB.DIBHeight();
    }
    // Downwards, except the arrow (its head stands at the release) and the gradient (its first colour
    // stays at the press).
    if (t != 6 && t != 10 && Y1 > Y2)
        std::swap(X1, X2), std::swap(Y1, Y2);
    switch (t) {
    case 0:
        px.DrawPenLine(X1, Y1, X2, Y2, color, size, size == 1 ? 1 : 0, false);
        break;
    case 1:
        px.DrawPenLine(X1, Y1, X2, Y2, color, size, 1, false);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        DrawPatternLine(e, float(X1), float(Y1), float(X2), float(Y2), color, size, t);
        break;
    case 6:
    case 7: {
        px.DrawWideAALine(X1, Y1, X2, Y2, color, size, true, false);
        // Heads are left out unless the line exceeds this in x or y; two heads need more room, so
        // a 12 by 5 line of type 7 stays plain.
        const int32_t reach = t == 6 ? 6 : 14;
        if (std::abs(X2 - X1) > reach || std::abs(Y2 - Y1) > reach)
            DrawArrowHead(e, X1, Y1, X2, Y2, color, size, t == 6 ? 0 : 1);
        break;
    }
    case 8:
    case 9:
        if (size == 1)
            px.BitsLineAAThinnest(X1, Y1, X2, Y2, color, 1, 1);
        else
            px.DrawWideAALine(X1, Y1, X2, Y2, color, size, t == 9, t == 8);
        break;
    case 10:
        // Returns before finish, so the view is not repainted.
        if (!gGdiPlusAvailable)
            return false; // no gradient without the graphics library: nothing drawn, nothing to undo
        GdipDrawGradientLineAA(v.DIB, X1, Y1, X2, Y2, color, v.SecondColor(), size, 255);
        break;
    case 11:
        DrawWavyLine(e, X1, Y1, X2, Y2, color, size);
        break;
    default:
        break;
    }
    return finish();
}

// ---- dashes and dots --------------------------------------------------------------------------------

void DrawPatternLine(ToolEngine &e, float x1, float y1, float x2, float y2, int32_t color, int32_t width,
                     int32_t type) {
    ucViewport &v = e.View();
    if (type < 2 || type > 5 || !v.DIB.DIBhDIB())
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    // The extra 2 makes a line of no length exactly 2, which the next test rejects; lineEnd takes
    // it off again.
    const float len = std::sqrt(dx * dx + dy * dy) + 2;
    if (len <= 2)
        return;
    width = std::min<int32_t>(width, 21);
    float L = 1, G = 0;
    if (type == 3) {
        // Dots have L = 1, so width 5 gives a gap of 12 and dots at distances 1, 14, 27. The
        // factor falls for wide pens, or the gaps would grow out of proportion.
        G = width < 8 ? 2.0f * width + 2 : (width <= 14 ? 1.6f * width + 2 : 1.2f * width + 2);
    } else if (width <= 2) {
        L = 10, G = 6;
    } else if (width == 3) {
        L = 10, G = 8;
    } else if (width == 4) {
        L = 12, G = 8;
    } else if (width <= 7) {
        L = 12, G = L + 0.4f * width;
    } else if (width <= 11) {
        L = 14, G = L + 0.6f * width;
    } else if (width <= 15) {
        L = 16, G = L + 0.8f * width;
    } else {
        L = 18, G = L + float(width);
    }
    const ToolPoint P0{num::CLng(x1), num::CLng(y1)}, P1{num::CLng(x2), num::CLng(y2)};
    auto at = [&](float dist) { return PointAlongSegment(P0, P1, num::CLng(dist)); };
    const gdi::HDC dc = v.DIB.DIBhDC();
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, width, gdi::COLORREF(color & 0xFFFFFF));
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    ToolPixels &px = e.Pixels();
    px.LockDIBBits(v.ColorToUse());
    const float period = L + G;
    const int32_t n = int32_t(std::floor(len / period));
    // A partial last period gets a mark if more than 0.7 of a dash fits. For dashes of 10 and gaps
    // of 6, a 98-pixel line has 4 left after 6 periods and gets none; a 103-pixel line has 9 left
    // and gets a seventh, cut at lineEnd.
    const bool lastMark = len - float(n) * period > 0.7f * L;
    const int32_t marks = n + (lastMark ? 1 : 0);
    if (type == 3) {
        for (int32_t k = 0; k < marks; ++k) {
            const ToolPoint p = at(L + float(k) * period);
            px.PaintRoundNib(p.x, p.y, width, true, false);
        }
    } else {
        // Each period: a dash of L from its start, then in the gap one dot ("Dash Dot") or two dots
        // ("Dash Dot Dot") centred in it, two pixels further apart than a dot is wide.
        const float step = float(width) + 2;
        const float lineEnd = len - 2;
        for (int32_t k = 0; k < marks; ++k) {
            const float s0 = float(k) * period;
            const ToolPoint a = k == 0 ? P0 : at(s0);
            const ToolPoint b = at(std::min(s0 + L, lineEnd));
            gdi::MoveToEx(dc, a.x, a.y, nullptr);
            gdi::LineTo(dc, b.x, b.y);
            const float mid = s0 + L + G / 2;
            // Gap dots belong to full periods, so a dash added for the remainder has none after
            // it.
            if (type == 2 || k >= n || mid > lineEnd)
                continue;
            if (type == 4) {
                const ToolPoint p = at(mid);
                px.PaintRoundNib(p.x, p.y, width, true, false);
            } else {
                // With width 1, dash 10 and gap 6, the middle is at 13 and the two dots at 11.5
                // and 14.5 before rounding.
                for (const float off : {-step / 2, step / 2}) {
                    const ToolPoint p = at(mid + off);
                    px.PaintRoundNib(p.x, p.y, width, true, false);
                }
            }
        }
    }
    px.UnlockDIBBits();
    // The old pen goes back first, because GDI does not delete a pen that is still selected into a
    // device context.
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

// ---- arrow heads ------------------------------------------------------------------------------------

namespace {

void ArrowHeadAt(ToolEngine &e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                 int32_t width) {
    const float S = width <= 3 ? 6.0f : (width <= 8 ? 8.0f : float(width));
    // The arctangent of a slope cannot tell left from right, so dir carries the direction; a
    // vertical line takes 90 degrees and its sign from y.
    const double eDeg = x1 == x2 ? 90.0 : std::atan(double(y2 - y1) / double(x2 - x1)) * 57.29578;
    int32_t dir = 0;
    if (x1 != x2)
        dir = x1 < x2 ? 1 : -1;
    else if (y1 != y2)
        dir = y1 < y2 ? 1 : -1;
    const double k = 0.017453292, h = S / 2 * dir;
    // B1 and B2 lie half of S to either side of the line's end. For (0, 0) to (20, 0) at width 1,
    // S is 6, the base runs from (20, -3) to (20, 3) and the tip is at distance 26.
    const ToolPoint B1{num::CLng(x2 - h * std::cos((eDeg + 90) * k)),
                       num::CLng(y2 - h * std::sin((eDeg + 90) * k))};
    const ToolPoint B2{num::CLng(x2 - h * std::cos((90 - eDeg) * k)),
                       num::CLng(y2 + h * std::sin((90 - eDeg) * k))};
    const int32_t d = PointDistance({x1, y1}, {x2, y2});
    const ToolPoint T = PointAlongSegment({x1, y1}, {x2, y2}, d + int32_t(S));
    ToolPixels &px = e.Pixels();
    px.ColorToUse = color;
    px.PolygonPoints = {B1, B2, T};
    px.PolygonPointCount = 3;
    px.DrawPolygonPath(width, true);
}

} // namespace

void DrawArrowHead(ToolEngine &e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                   int32_t width, int32_t bothEnds) {
    if (!e.View().DIB.DIBhDIB())
        return;
    ArrowHeadAt(e, x1, y1, x2, y2, color, width);
    // Swapping the ends turns the same routine round for the head at the start.
    if (bothEnds != 0)
        ArrowHeadAt(e, x2, y2, x1, y1, color, width);
}

// ---- wavy lines -------------------------------------------------------------------------------------

float WavePointAngle(float s, float w) {
    // Dividing by s needs s above 0; at 0 the angle is straight up or down by the sign of w, or 0
    // when w is 0 too.
    if (s > 0)
        return std::atan(w / s);
    return float((w > 0) - (w < 0)) * 3.14159265359f / 2;
}

void DrawWavyLine(ToolEngine &e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                  int32_t width) {
    ucViewport &v = e.View();
    if (!v.DIB.DIBhDIB() || e.Busy)
        return;
    // Set before DoEvents, which can deliver further input: a second call made meanwhile returns
    // at the Busy test.
    e.Busy = true;
    ui::DoEvents();
    const float A = float(std::max<int16_t>(v.WavyLineAmplitude(), 2));
    const float N = float(std::max<int16_t>(v.WavyLineNumOfCycle(), 1));
    const float a = float(VectorAngleDegrees(x1, y1, x2, y2, false));
    const int32_t Lr = PointDistance({x1, y1}, {x2, y2});
    // The handle is tested again because events handled in DoEvents may have changed the image.
    // Lines of 10 pixels or less draw no wave.
    if (Lr > 10 && v.DIB.DIBhDIB()) {
        const int16_t oldPointer = v.picDisp.MousePointer();
        v.picDisp.setMousePointer(ui::vbHourglass);
        const float theta = (360 - a) * 0.017453292f;
        // Cycles per pixel: 3 cycles over 120 pixels give 0.025, one wave every 40 pixels.
        const float k = N / float(Lr);
        const int32_t r = width <= 1 ? width : width / 2 + 1;
        auto sample = [&](float s, float &X, float &Y) {
            // The wave is computed along a flat axis, then turned onto the line in polar form by
            // adding theta to the point's angle.
            const float w = std::sin(s * k * 6.28318530718f) * A;
            const float rho = std::sqrt(s * s + w * w), phi = WavePointAngle(s, w);
            X = rho * std::cos(phi + theta) + float(x1);
            Y = rho * std::sin(phi + theta) + float(y1);
        };
        if (v.GDIplusAvailable()) {
            std::vector<gdi::POINT> pts;
            for (int32_t s = 0; s <= Lr; ++s) {
                float X = 0, Y = 0;
                sample(float(s), X, Y);
                pts.push_back({num::CLng(X), num::CLng(Y)});
            }
            GdipDrawPolylineAA(v.DIB, pts, width, color, 255);
        } else {
            PixelArrayView img;
            MapDIBToPixelArray(img, v.DIB);
            const int32_t W = img.width(), H = img.height();
            const uint8_t cb = uint8_t((color >> 16) & 0xFF), cg = uint8_t((color >> 8) & 0xFF),
                          cr = uint8_t(color & 0xFF);
            // Steps under a quarter pixel make the stamped discs overlap into a closed stroke; a
            // length of 100 takes 444 steps.
            const int32_t steps = int32_t(std::floor(float(Lr) / 0.225f));
            for (int32_t n = 0; n <= steps && img.attached(); ++n) {
                float X = 0, Y = 0;
                sample(float(n) * 0.225f, X, Y);
                for (int32_t i = -r; i <= r - 1; ++i)
                    for (int32_t j = -r; j <= r - 1; ++j) {
                        // Keeps the stamp round. At width 1, r is 1 and only offset (0, 0) passes,
                        // so the stamp is one pixel.
                        if (i * i + j * j > r * r - 1)
                            continue;
                        const int32_t c = num::CLng(X + float(j)), row = num::CLng(float(H) - (Y + float(i)));
                        // The wave swings beyond the line's ends and sides, so a stamp can leave
                        // the image even when both end points are inside.
                        if (c < 0 || c >= W || row < 0 || row >= H)
                            continue;
                        BGRA &p = img(c, row);
                        // Alpha is left as it was.
                        p.b = cb, p.g = cg, p.r = cr;
                    }
            }
        }
        v.picDisp.setMousePointer(oldPointer);
    }
    e.Busy = false;
}
