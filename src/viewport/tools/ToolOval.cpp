/*
 * Turns a drag into an oval, previewed over the display and painted into the image at the release.
 * Press stores the snapped start in the viewport state, Move stores the end and draws the preview,
 * and Release reads both from there, not from its own coordinates. Types 1 and 4 are rotated ovals
 * laid along the drag, the others fit the dragged rectangle. ComputeOvalGeometry has to run before
 * the oval's centre, radius or aspect is read from the state. Release returns true when the tool
 * has painted the oval itself, and false when it drew nothing or handed a gradient oval to the
 * host.
 */
#include "viewport/tools/ToolOval.h"

#include "core/basGDIProc.h"
#include "platform/sys/Numbers.h"
#include "viewport/raster/ToolOvals.h"
#include "viewport/tools/ToolRectangle.h"
#include "viewport/ucViewport.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A type outside 0 to 4 is treated as 0, so 7 and -1 both give the ordinary oval and the code
// below need only tell five types apart.
int16_t OvalKind(const ucViewport &v) {
    const int16_t t = v.OvalType();
    return t < 0 || t > 4 ? int16_t(0) : t;
}

// The pointer's view value on the top-left corner of its zoom cell (through the cell's centre).
void SnapToCellCorner(float x, float y, int32_t m, float &outX, float &outY) {
    SnapViewPoint(x, y, 1, m, outX, outY);
    outX = SnapViewValue(outX, m);
    outY = SnapViewValue(outY, m);
}

// Maps percent to the 0 to 255 scale: 100 gives 255 and 20 gives 51.
int32_t Alpha(int16_t opacity) {
    return num::CLng(opacity * 255.0 / 100.0);
}

} // namespace

// ---- previews --------------------------------------------------------------------------------------

void ShowOvalPreview(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // This call also fills in the centre, radius and aspect used below. A result of zero means
    // there is no oval to show, and nothing is drawn or reported.
    if (v.ComputeOvalGeometry(float(x1), float(y1), float(x2), float(y2)) == 0.0f)
        return;
    const ViewportState &s = v.state();
    if (v.UseAlternativeRegionMarquee()) {
        v.DrawPatternOvalOutline(x1, y1, x2, y2);
    } else {
        v.picDisp.setDrawMode(ui::vbInvert);
        v.picDisp.setDrawStyle(ui::vbDot);
        // A flat rectangle has aspect 0: drawn as the flattest ellipse, not as a circle.
        v.picDisp.Circle(s.OvalCenterX, s.OvalCenterY, s.OvalRadius, -1, std::nullopt, std::nullopt,
                         std::max(double(s.OvalAspect), 1e-6));
        // The picture box is shared with other drawing, so the pen goes back to plain solid
        // copying after the inverted dots.
        v.picDisp.setDrawMode(ui::vbCopyPen);
        v.picDisp.setDrawStyle(ui::vbSolid);
    }
    const int32_t m = std::max<int32_t>(v.Magnify(), 1);
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    // The measure is in image pixels: view values are divided by the zoom, and the centre is moved
    // by the first visible pixel. Both ends count in the size, and the division drops the
    // remainder, so 40 to 80 gives 41 at zoom 1 and 41 / 2 = 20 at zoom 2.
    v.DispMeasureOval(int32_t(s.OvalCenterX / float(m)) + sx, int32_t(s.OvalCenterY / float(m)) + sy,
                      std::trunc(s.OvalRadius / float(m)), (std::abs(x2 - x1) + 1) / m,
                      (std::abs(y2 - y1) + 1) / m);
}

// Walks round the ellipse in 240 steps of 1.5 degrees and joins the points with straight lines.
// The angle is in degrees and turns counterclockwise on the screen, since y grows downwards: with
// width 40 and angle 90, the first point lies 20 above the centre.
void DrawRotatedEllipseOnView(ucViewport &v, int32_t cx, int32_t cy, int32_t width, int32_t length,
                              double angle) {
    if (!v.picDispHasPicture())
        return;
    const float th = float(angle) * 0.017453292f, c = std::cos(th), s = std::sin(th);
    const float step = 6.283185f / 240.0f;
    auto at = [&](float t) {
        const float X = float(width) / 2 * std::cos(t), Y = float(length) / 2 * std::sin(t);
        return std::pair<double, double>{cx + X * c + Y * s, cy - X * s + Y * c};
    };
    const auto first = at(0);
    auto last = first;
    for (int32_t i = 1; i <= 240; ++i) {
        const auto p = at(float(i) * step);
        v.picDisp.Line(last.first, last.second, p.first, p.second);
        last = p;
    }
    // After the last step, float rounding can leave the point slightly off the first one; this
    // line closes the outline.
    v.picDisp.Line(last.first, last.second, first.first, first.second);
}

// Shows the band round the drag and the ellipse inside it, all in view pixels, so the caller has
// to scale the span by the zoom. Returns false when there is no picture to draw on, and the caller
// then gives up the end point.
bool ShowRotatedOvalPreview(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t span) {
    if (!v.picDispHasPicture())
        return false;
    ViewportState &s = v.state();
    ui::PictureBox &pic = v.picDisp;
    v.ClearDispOverlay();
    ToolPoint c1, c2, c3, c4;
    SegmentBandCorners(x1, y1, x2, y2, span, c1, c2, c3, c4);
    if (v.UseAlternativeRegionMarquee()) {
        if (s.AntsPhase > 3)
            s.AntsPhase = 0;
        // The corners come in pairs, c1 and c2 at one end, c3 and c4 at the other. Listing c4
        // before c3 goes round the band; in numeric order the sides would cross.
        const ToolPoint band[4] = {c1, c2, c4, c3};
        if (const gdi::HRGN rgn = gdi::CreatePolygonRgn(band, 4, gdi::ALTERNATE)) {
            v.ClearDispOverlay();
            v.FrameWithAnts(rgn); // steps the phase
            // The region belongs to this function and is released once framed. If it couldn't be
            // created, the frame is left out and the ellipse is still drawn.
            gdi::DeleteObject(rgn);
        }
    } else {
        pic.setDrawMode(ui::vbInvert);
        pic.setDrawStyle(ui::vbDot);
        pic.Line(c1.x, c1.y, c2.x, c2.y);
        pic.Line(c1.x, c1.y, c3.x, c3.y);
        pic.Line(c3.x, c3.y, c4.x, c4.y);
        pic.Line(c2.x, c2.y, c4.x, c4.y);
        pic.setDrawMode(ui::vbCopyPen);
        pic.setDrawStyle(ui::vbSolid);
    }
    const int32_t distance = PointDistance(c1, c3);
    const double angle = RotatedOvalAngle(c1, c2);
    const ToolPoint centre = SegmentMidpoint({x1, y1}, {x2, y2});
    // In one phase a solid white ellipse is laid under the inverted dots.
    if (s.AntsPhase == 1) {
        pic.setForeColor(0xFFFFFF);
        pic.setDrawStyle(ui::vbSolid);
        DrawRotatedEllipseOnView(v, centre.x, centre.y, span, distance, angle);
    }
    pic.setDrawMode(ui::vbInvert);
    pic.setForeColor(0xFFFFFF);
    pic.setDrawStyle(ui::vbDot);
    DrawRotatedEllipseOnView(v, centre.x, centre.y, span, distance, angle);
    pic.setForeColor(0);
    // Swaps 0 and 1, so with the dotted band the white ellipse comes and goes from one preview to
    // the next. The marching frame can leave other values here: 2 becomes 1 and 3 becomes 2.
    s.AntsPhase = int16_t(std::abs(s.AntsPhase - 1));
    pic.setDrawMode(ui::vbCopyPen);
    pic.setDrawStyle(ui::vbSolid);
    const int32_t m = std::max<int32_t>(v.Magnify(), 1);
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    v.DispMeasureOvalRotated(centre.x / m + sx, centre.y / m + sy, distance / m, angle);
    return true;
}

// ---- the tool ---------------------------------------------------------------------------------------

void ToolOval::Press(ToolEngine &e, int16_t, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    const int16_t type = OvalKind(v);
    // Types 2 to 4 need the graphics library. Leaving before StrokeInProgress is set makes Move
    // and Release ignore the rest of the drag.
    if (type >= 2 && !v.GDIplusAvailable())
        return;
    // Keeps the press half a pen away from the edges of the view. With zoom 2 and brush 6 the
    // margin is 6, so in a view 400 wide X stays between 6 and 393. Only the start is held back
    // like this, and rotated ovals are exempt.
    if (type != 1 && type != 4 && !v.OvalOverEdgeAllowed()) {
        const float r = float(v.Magnify()) * float(v.BrushSize()) / 2;
        const float maxX = float(v.picDisp.clientWidthPx() - 1) - r,
                    maxY = float(v.picDisp.clientHeightPx() - 1) - r;
        if (X < r)
            X = r;
        else if (X > maxX)
            X = maxX;
        if (Y < r)
            Y = r;
        else if (Y > maxY)
            Y = maxY;
    }
    e.StrokeInProgress = true;
    ViewportState &s = v.state();
    float snapX = 0, snapY = 0;
    SnapToCellCorner(X, Y, v.Magnify(), snapX, snapY);
    // Both ends start on the same point, so a click without a move has no extent and Release drops
    // it.
    s.LineX1 = s.LineX2 = snapX;
    s.LineY1 = s.LineY2 = snapY;
}

void ToolOval::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    if (!e.StrokeInProgress)
        return;
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    // Comes before the test for an unmoved pointer, so that a return to the pressed cell takes the
    // old preview away.
    if (!v.UseAlternativeRegionMarquee())
        v.ClearDispOverlay();
    SnapToCellCorner(X, Y, v.Magnify(), s.LineX2, s.LineY2);
    if (s.LineX2 == s.LineX1 && s.LineY2 == s.LineY1)
        return;
    const int16_t type = OvalKind(v);
    if (type == 1 || type == 4) {
        // The span is set in image pixels; multiplied by the zoom it fits the view coordinates of
        // the preview.
        const int32_t span = type == 1 ? v.OvalSpanWidth() : v.OvalShadeSpanWidth();
        if (!ShowRotatedOvalPreview(v, num::CLng(s.LineX1), num::CLng(s.LineY1), num::CLng(s.LineX2),
                                    num::CLng(s.LineY2), span * v.Magnify())) {
            v.ClearDispOverlay();
            // With no preview possible, the end goes back to the start, and Release then sees a
            // drag without length.
            s.LineX2 = s.LineX1, s.LineY2 = s.LineY1;
        }
        return;
    }
    // Any of the three modifier keys makes the drag square. This has to happen before the ends are
    // read for the preview. Release doesn't look at the keys, so it paints what the last move
    // left. Rotated ovals have already returned and ignore the keys.
    if (Shift & 7)
        e.ConstrainShapeDragToSquare();
    const int32_t x1 = num::CLng(s.LineX1), y1 = num::CLng(s.LineY1), x2 = num::CLng(s.LineX2),
                  y2 = num::CLng(s.LineY2);
    ShowRectanglePreview(v, x1, y1, x2, y2);
    ShowOvalPreview(v, x1, y1, x2, y2);
}

bool ToolOval::Release(ToolEngine &e, bool, bool right, int16_t, float, float) {
    if (!e.StrokeInProgress)
        return false;
    ucViewport &v = e.View();
    // The drag is over whichever button came up; a right release stops just after this and paints
    // nothing.
    e.StrokeInProgress = false;
    v.RenderViewport();
    if (right)
        return false;
    const ViewportState &s = v.state();
    // Measured in view pixels, and both directions must be this small for the drag to be dropped:
    // 2 across and 0 down still goes on.
    if (std::abs(s.LineX2 - s.LineX1) <= 1 && std::abs(s.LineY2 - s.LineY1) <= 1)
        return false;
    const int32_t m = std::max<int32_t>(v.Magnify(), 1);
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    int32_t x1 = ViewToImageValue(s.LineX1, m, sx), y1 = ViewToImageValue(s.LineY1, m, sy);
    int32_t x2 = ViewToImageValue(s.LineX2, m, sx), y2 = ViewToImageValue(s.LineY2, m, sy);
    // The ordinary oval wants its corners in ascending order, whichever way the drag went. The
    // rotated one reads the ends from the state again, because it needs the direction.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Repeated here so that the centre read below belongs to the final ends of the drag.
    OvalDragWidth = v.ComputeOvalGeometry(s.LineX1, s.LineY1, s.LineX2, s.LineY2);
    if (OvalDragWidth <= 0)
        return false;
    const int32_t cx = num::CLng(s.OvalCenterX) / m + sx, cy = num::CLng(s.OvalCenterY) / m + sy;
    const int16_t type = OvalKind(v);
    if (type == 1 || type == 4)
        return releaseRotated(e, type);
    return releaseOrdinary(e, type, x1, y1, x2, y2, cx, cy);
}

// Expects sorted corners in image pixels. Without the graphics library only type 0 can be painted,
// as rings, and its rectangle is widened for the brush even when it isn't filled. With the
// library, only a filled oval is widened.
bool ToolOval::releaseOrdinary(ToolEngine &e, int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t cx, int32_t cy) {
    ucViewport &v = e.View();
    const bool filled = v.CanvasOp() == 10;
    const int32_t size = v.BrushSize(), colour = v.ColorToUse();
    if (!v.GDIplusAvailable()) {
        if (type != 0)
            return false;
        e.InflateRectForBrush(x1, y1, x2, y2, size);
        v.setMousePointer(ui::vbHourglass);
        PaintOvalRings(e.Pixels(), v.DIB, x1, y1, x2, y2, cx, cy, size, colour, filled, v.OvalEnhancement());
        v.setMousePointer(ui::vbDefault);
        v.RenderViewport();
        return true;
    }
    if (filled)
        e.InflateRectForBrush(x1, y1, x2, y2, size);
    const int32_t alpha = Alpha(v.OvalOpacity());
    if (type == 0) {
        GdipDrawEllipseAA(v.DIB, x1, y1, x2, y2, size, colour, alpha, filled);
        v.RenderViewport();
        return true;
    }
    if (type == 3) {
        GdipFillEllipseGradient(v.DIB, x1, y1, x2, y2, colour, alpha);
        v.RenderViewport();
        return true;
    }
    // The gradient oval: the host fills it through the mask.
    const int32_t r1 = x1, r2 = y1, r3 = x2, r4 = y2;
    // Room round the oval for the pen: with brush 6, an outline gets 11 pixels and a filled oval 3
    // + 5 = 8.
    const int32_t grow = filled ? size / 2 + 5 : size + 5;
    // The callback draws the oval in opaque black, whatever colour and opacity are set. A negative
    // width asks for the real shape, with the brush size and any filling; other widths ask for an
    // outline that wide. It uses the copies of the corners taken above, not the variables passed
    // to this call.
    if (!PrepareGradientHandOver(v, x1, y1, x2, y2, grow, !filled && size == 1, [&](int32_t w) {
            GdipDrawEllipseAA(v.DIB, r1, r2, r3, r4, w < 0 ? size : w, 0, 255, filled && w < 0);
        }))
        return false;
    v.ViewportResize();
    const ViewportState &s = v.state();
    // The preview works in view pixels, so it takes the ends of the drag from the state and not
    // the image corners in x1 to y2.
    ShowOvalPreview(v, num::CLng(s.LineX1), num::CLng(s.LineY1), num::CLng(s.LineX2), num::CLng(s.LineY2));
    v.NotifyToGetGradientOval(x1, y1, x2, y2);
    return false;
}

// Paints types 1 and 4 along the line from press to release, whose distance is the oval's length,
// while the span setting gives its width.
bool ToolOval::releaseRotated(ToolEngine &e, int16_t type) {
    ucViewport &v = e.View();
    const ViewportState &s = v.state();
    const bool filled = v.CanvasOp() == 10, gdip = v.GDIplusAvailable();
    if (type == 4 && !gdip)
        return false;
    const int32_t m = std::max<int32_t>(v.Magnify(), 1), size = v.BrushSize(), colour = v.ColorToUse();
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    // The line keeps the direction of the drag: its start is the press.
    int32_t x1 = ViewToImageValue(s.LineX1, m, sx), y1 = ViewToImageValue(s.LineY1, m, sy);
    int32_t x2 = ViewToImageValue(s.LineX2, m, sx), y2 = ViewToImageValue(s.LineY2, m, sy);
    if (gdip && (filled || type == 4))
        e.InflateRectForBrush(x1, y1, x2, y2, size);
    const int32_t span = type == 1 ? v.OvalSpanWidth() : v.OvalShadeSpanWidth();
    const int32_t length = PointDistance({x1, y1}, {x2, y2});
    // The length is in whole image pixels, taken after any widening for the brush. At zoom 4 an
    // outline dragged 8 view pixels passes the test in Release but is only 2 long, and is dropped
    // here.
    if (length < 3)
        return false;
    ToolPoint c1, c2, c3, c4;
    // The corners serve only to find the angle, by the same two calls as in the preview.
    SegmentBandCorners(x1, y1, x2, y2, span, c1, c2, c3, c4);
    const double angle = RotatedOvalAngle(c1, c2);
    const int32_t alpha = Alpha(v.OvalOpacity());
    if (type == 4) {
        GdipFillRotatedEllipseGradient(v.DIB, x1, y1, x2, y2, angle, length, span + size, size, colour,
                                       alpha);
        v.RenderViewport();
        return true;
    }
    if (gdip) {
        // Filling adds the brush to the width: span 20 with brush 5 gives 25, while an outline
        // keeps 20.
        GdipDrawRotatedEllipseAA(v.DIB, x1, y1, x2, y2, angle, length, filled ? span + size : span, size,
                                 colour, alpha, filled);
        v.RenderViewport();
        return true;
    }
    const int16_t opacity = v.OvalOpacity();
    // The painter below takes no opacity. For a translucent oval the untouched image is saved
    // first, and the painted box is blended with it afterwards, so the snapshot must come before
    // the painting.
    if (opacity < 100)
        TakeImageSnapshot(v);
    PaintRotatedOval(e.Pixels(), v.DIB, x1, y1, x2, y2, angle, length, span, size, colour, filled,
                     v.OvalRotatedEnhancement());
    if (opacity < 100) {
        // Busy stays up for the length of the blend. The box passed to it is widened by the brush
        // both ways, so that the pen's outer edge is blended too.
        e.Busy = true;
        const ToolPoint c = SegmentMidpoint({x1, y1}, {x2, y2});
        BlendOvalOpacity(v.DIB, v.DIBsnap,
                         RotatedOvalBox(c.x, c.y, span + size, length + size, angle, size, v.DIB.DIBWidth(),
                                        v.DIB.DIBHeight()),
                         opacity);
        e.Busy = false;
        // The snapshot is needed for this one blend only and is dropped at once.
        v.DIBsnap.ClearUp();
    }
    v.RenderViewport();
    return true;
}
