/*
 * Turns clicks into a polygon, or one click into a regular figure, and either paints it or hands
 * it to the host as a mask. Press takes a copy of the image into ScratchDIB before the first edge
 * is drawn and collects vertices in PolygonPoints; Move only shows the rubber band and its
 * measurements; Release decides whether the figure is complete. Finishing brings the image back
 * from ScratchDIB, draws the whole figure at once and then frees the copy, so that order must be
 * kept. PolygonActive links the three handlers, and PolygonPointCount, not the vector's size, says
 * how many vertices count.
 */
#include "viewport/tools/ToolPolygon.h"

#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "viewport/raster/ToolShapes.h"
#include "viewport/tools/ToolLine.h"
#include "viewport/ucViewport.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// Limits the vertices added by clicks. The closing release does not check it and can add one more.
constexpr int32_t kMaxClickedVertices = 1000;

// Angles in whole degrees that a modifier key pulls to the horizontal. Those in neither this set
// nor the vertical one, such as 30, are left for the diagonal.
bool PolygonHorizontal(int32_t a) {
    return (a >= 0 && a <= 21) || (a >= 158 && a <= 201) || (a >= 339 && a <= 360);
}
// Reaches 21 degrees to either side of 90 and of 270, so 69 is vertical and 68 is not.
bool PolygonVertical(int32_t a) {
    return (a >= 69 && a <= 111) || (a >= 249 && a <= 291);
}

// The image comes back from the copy taken at the first click (at the copy's size).
void RestoreFromScratch(ucViewport &v) {
    clsDIB &s = v.ScratchDIB;
    if (!s.DIBhDIB())
        return;
    // Read first, because CreateBlankDIB replaces the image it is read from.
    const bool topDown = v.DIB.BottomUp();
    v.DIB.CreateBlankDIB(s.DIBWidth(), s.DIBHeight(), 32, 0xFFFFFF, topDown);
    v.DIB.PaintFromDIBtoDIB(s, v.DIB);
}

void CopyToScratch(ucViewport &v) {
    clsDIB &s = v.ScratchDIB;
    // Made anew at the image's present size, so nothing of an earlier copy survives.
    s.CreateBlankDIB(v.DIB.DIBWidth(), v.DIB.DIBHeight(), 32, 0xFFFFFF, false);
    s.PaintFromDIBtoDIB(v.DIB, s);
}

// The test is a square, not a circle, and its limit is excluded. With size 3 a point 4 away in
// both directions is near, while one 5 away in x alone is not.
bool NearLast(int32_t x, int32_t y, ToolPoint last, int32_t size) {
    return std::abs(x - last.x) < size + 2 && std::abs(y - last.y) < size + 2;
}

void AppendVertex(ToolPixels &px, ToolPoint p) {
    // Cutting the vector to the count first drops leftovers, so the new vertex lands at the index
    // PolygonPointCount.
    px.PolygonPoints.resize(size_t(px.PolygonPointCount));
    px.PolygonPoints.push_back(p);
    ++px.PolygonPointCount;
}

// picDisp's window stops showing changes while the masks are drawn.
struct FrozenView {
    // The window may be absent; w is then null and both steps do nothing.
    explicit FrozenView(ucViewport &v) : w(v.picDisp.widget()) {
        if (w)
            w->setUpdatesEnabled(false);
    }
    void thaw() {
        if (w)
            w->setUpdatesEnabled(true);
        // Forgetting the window makes a second call harmless, as the destructor calls this again
        // after an explicit thaw.
        w = nullptr;
    }
    // Covers the early return of a failed drawing, so the window never stays frozen.
    ~FrozenView() { thaw(); }
    QWidget *w;
};

} // namespace

// ---- regular polygons and stars ---------------------------------------------------------------------

bool DrawRegularPolygon(ToolEngine &e, int32_t Cx, int32_t Cy, bool Filled) {
    ucViewport &v = e.View();
    ToolPixels &px = e.Pixels();
    // Both flags must be set; otherwise the figure is filled as a region, without opacity or
    // smooth edges.
    const bool gdip = px.GDIplusAvailable && gGdiPlusAvailable;
    const int32_t size = v.BrushSize();
    RegularPolygonShape shape;
    if (!v.DIB.DIBhDIB() ||
        !RegularPolygonVertices(Cx, Cy, v.PolygonNumPoints(), v.PolygonRadius(), v.PolygonConcaveFactor(),
                                v.PolygonAngle(), size, gdip, Filled, shape))
        return false;
    if (gdip) {
        // Opacity is in percent: 100 gives 255, and 50 gives 127.5 before rounding.
        const int32_t alpha = num::CLng(double(px.PolygonOpacity) * 255 / 100);
        GdipDrawPolygonAA(v.DIB, shape.drawn, shape.k, size, px.ColorToUse, alpha, Filled, 0);
        px.PolygonPoints = shape.drawn;
    } else {
        const gdi::HDC dc = v.DIB.DIBhDC();
        const gdi::HBRUSH br = gdi::CreateSolidBrush(gdi::COLORREF(px.ColorToUse & 0xFFFFFF));
        const gdi::HRGN outer = gdi::CreatePolygonRgn(shape.outer.data(), shape.k, gdi::WINDING);
        // An unfilled figure is a ring: the outer region less the region of the drawn vertices.
        // The outer region serves as both source and result, so the inner one can be deleted
        // straight afterwards.
        if (!Filled) {
            const gdi::HRGN inner = gdi::CreatePolygonRgn(shape.drawn.data(), shape.k, gdi::WINDING);
            gdi::CombineRgn(outer, outer, inner, gdi::RGN_DIFF);
            gdi::DeleteObject(inner);
        }
        gdi::FillRgn(dc, outer, br);
        gdi::DeleteObject(outer);
        gdi::DeleteObject(br);
        // The vertices kept are those the outline preview and the hand-over's box work from: the
        // outer edge of a filled figure, the inner edge of a ring.
        px.PolygonPoints = Filled ? shape.outer : shape.drawn;
    }
    px.PolygonPointCount = shape.k;
    v.RenderViewport();
    return true;
}

// ---- the outline and the gradient hand-over ------------------------------------------------------------

void DrawPolygonOutlinePreview(ToolEngine &e) {
    ucViewport &v = e.View();
    ToolPixels &px = e.Pixels();
    // The smaller of the two numbers keeps the loop inside the vector if count and size differ.
    const int32_t n = std::min<int32_t>(px.PolygonPointCount, int32_t(px.PolygonPoints.size()));
    if (n < 3)
        return;
    // Fetched anew, since the view may have scrolled since the last mouse event.
    v.GetVisibleStartInfo(e.VisibleStartX, e.VisibleStartY);
    const int32_t M = std::max<int32_t>(v.Magnify(), 1);
    auto view = [&](ToolPoint p) {
        // With the view starting at column 10 and magnification 3, image column 50 is drawn at (50
        // - 10) * 3 = 120.
        return ToolPoint{(p.x - e.VisibleStartX) * M, (p.y - e.VisibleStartY) * M};
    };
    ui::PictureBox &d = v.picDisp;
    d.setDrawMode(ui::vbInvert);
    d.setDrawStyle(ui::vbDot);
    for (int32_t i = 0; i < n; ++i) {
        // The remainder joins the last vertex to the first, which closes the outline.
        const ToolPoint a = view(px.PolygonPoints[size_t(i)]),
                        b = view(px.PolygonPoints[size_t((i + 1) % n)]);
        d.Line(a.x, a.y, b.x, b.y);
    }
    // Later drawing on picDisp expects the plain solid pen, so mode and style are put back.
    d.setDrawMode(ui::vbCopyPen);
    d.setDrawStyle(ui::vbSolid);
}

bool GradientPolygonHandOver(ToolEngine &e, bool filled, int32_t margin, bool outlineMask,
                             const std::function<bool(int32_t, bool)> &draw) {
    ucViewport &v = e.View();
    ToolPixels &px = e.Pixels();
    clsDIB &scratch = v.ScratchDIB;
    if (!scratch.DIBhDIB())
        return false; // no copy of the image to come back to: the image is left alone
    // From here the image is blanked and redrawn several times; the window must not show those
    // stages.
    FrozenView frozen(v);
    const int32_t W = scratch.DIBWidth(), H = scratch.DIBHeight();
    const bool topDown = v.DIB.BottomUp();
    v.DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF, topDown);
    const int32_t savedColor = px.ColorToUse;
    const int16_t savedOpacity = px.PolygonOpacity;
    // Black at full opacity gives a mask independent of the user's colour and opacity. Both
    // settings are put back before the result is looked at, so a failure restores them too.
    px.ColorToUse = 0;
    px.PolygonOpacity = 100;
    clsDIB outline;
    bool useOutline = false;
    if (outlineMask) {
        // A failed outline only means that DIBsnap is not filled; the hand-over itself goes on.
        if (draw(2, false)) {
            outline.CreateBlankDIB(W, H, 32, 0xFFFFFF, false);
            outline.PaintFromDIBtoDIB(v.DIB, outline);
            useOutline = true;
        }
        // Wipes the outline, so the mask below holds the real figure alone.
        v.DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF, topDown);
    }
    const bool ok = draw(v.BrushSize(), filled);
    px.ColorToUse = savedColor;
    px.PolygonOpacity = savedOpacity;
    if (!ok) {
        // The image has to come back before ScratchDIB is freed, here as well as at the normal
        // end.
        RestoreFromScratch(v);
        v.ViewportResize();
        scratch.ClearUp();
        return false;
    }
    // Starting from the opposite extremes lets the first vertex set all four bounds.
    int32_t minX = std::numeric_limits<int32_t>::max(), minY = minX;
    int32_t maxX = std::numeric_limits<int32_t>::min(), maxY = maxX;
    const int32_t n = std::min<int32_t>(px.PolygonPointCount, int32_t(px.PolygonPoints.size()));
    for (int32_t i = 0; i < n; ++i) {
        const ToolPoint p = px.PolygonPoints[size_t(i)];
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    // The box grows by the margin and is held inside the image. For vertices from column 10 to
    // 190, margin 25 and a width of 200, -15 becomes 0 and 215 becomes 199.
    const int32_t X1 = std::max(minX - margin, 0), Y1 = std::max(minY - margin, 0);
    const int32_t X2 = std::min(maxX + margin, v.DIB.DIBWidth() - 1),
                  Y2 = std::min(maxY + margin, v.DIB.DIBHeight() - 1);
    const int32_t w = X2 - X1 + 1, h = Y2 - Y1 + 1;
    // A box wholly outside the image has no width or height left, and no bitmaps are cut then.
    if (w > 0 && h > 0) {
        v.DIBregion.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
        v.DIBmask.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
        // The region comes from the untouched copy and the mask from the image, which still holds
        // the black figure; the image may be restored only after both.
        v.DIBregion.PaintFromDIBtoDIB(scratch, v.DIBregion, 0, 0, w, h, X1, Y1);
        v.DIBmask.PaintFromDIBtoDIB(v.DIB, v.DIBmask, 0, 0, w, h, X1, Y1);
        if (useOutline) {
            v.DIBsnap.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
            v.DIBsnap.PaintFromDIBtoDIB(outline, v.DIBsnap, 0, 0, w, h, X1, Y1);
        }
    }
    outline.ClearUp();
    RestoreFromScratch(v);
    v.ViewportResize();
    scratch.ClearUp();
    // Updates go on again before the dotted outline is drawn, so that it reaches the screen.
    frozen.thaw();
    DrawPolygonOutlinePreview(e);
    // Sent last, when the bitmaps are cut and the image is back, since the host may use them at
    // once.
    v.NotifyToGetGradientPolygon(X1, Y1, X2, Y2);
    return true;
}

// ---- the tool --------------------------------------------------------------------------------------------

void ToolPolygon::Press(ToolEngine &e, int16_t Button, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    ToolPixels &px = e.Pixels();
    const int16_t type = v.PolygonOperationType();
    if (Button == 2 && type > 3)
        return; // a polygon takes the right button at its release only
    int32_t x = 0, y = 0;
    v.ViewToImagePoint(num::CLng(X), num::CLng(Y), x, y);
    v.ClearDispOverlay();
    // One click does everything here: PolygonActive stays unset, so Move and Release have nothing
    // to do for this figure.
    if (v.StoredPolygonDrawMethod() == 1 && type > 3) {
        const bool filled = type == 5 || type == 7;
        if (type <= 5) {
            if (DrawRegularPolygon(e, x, y, filled))
                v.NotifyToPrepareUndo();
        } else {
            // The hand-over refuses to run without this copy.
            CopyToScratch(v);
            const int32_t size = v.BrushSize();
            GradientPolygonHandOver(e, filled, size / 2 + 10, type == 6 && size == 1,
                                    [&](int32_t width, bool f) {
                                        // The outline mask is drawn with a 2-pixel pen: the figure's pen
                                        // width for that drawing.
                                        if (width == size)
                                            return DrawRegularPolygon(e, x, y, f);
                                        // DrawRegularPolygon takes its pen width from BrushSize
                                        // and has no parameter for it, so the setting is changed
                                        // for one drawing and put back before returning.
                                        v.setBrushSize(width);
                                        const bool ok = DrawRegularPolygon(e, x, y, f);
                                        v.setBrushSize(size);
                                        return ok;
                                    });
        }
        return;
    }
    if (s.PolygonActive) {
        // Also swallows a press that repeats the last position, so no edge of almost no length is
        // added.
        if (NearLast(x, y, {s.SegmentEndX, s.SegmentEndY}, v.BrushSize()))
            return;
        s.SegmentEndX = x, s.SegmentEndY = y;
        if (v.AllowAntialiasing()) {
            // The direct pixel access of the smooth line needs the bits locked around it.
            px.LockDIBBits(px.ColorToUse);
            px.BitsLineAAThinnest(e.CurPointX, e.CurPointY, x, y, px.ColorToUse, 1, 1);
            px.UnlockDIBBits();
        } else {
            px.DrawPenLine(e.CurPointX, e.CurPointY, x, y, px.ColorToUse, 1, 0, false);
        }
        // The next edge starts where this one ended.
        e.CurPointX = x, e.CurPointY = y;
        if (px.PolygonPointCount < kMaxClickedVertices) {
            AppendVertex(px, {x, y});
            v.RenderViewport();
        }
    } else {
        // The release of this same click must not close anything; PolygonAtFirstPoint tells
        // Release so.
        s.PolygonActive = s.PolygonAtFirstPoint = true;
        // Taken before any edge is in the image, which lets the finished figure replace the edges.
        CopyToScratch(v);
        e.CurPointX = s.SegmentEndX = x;
        e.CurPointY = s.SegmentEndY = y;
        // Assigning a whole new list drops the vertices of the previous figure.
        px.PolygonPoints = {ToolPoint{x, y}};
        px.PolygonPointCount = 1;
    }
    s.PolygonPointCount = px.PolygonPointCount;
    // Start and end coincide until the pointer moves, so the band has no length yet.
    s.LineX1 = s.LineX2 = X;
    s.LineY1 = s.LineY2 = Y;
}

void ToolPolygon::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    if (!s.PolygonActive)
        return;
    // In a view 200 wide the band is shown for X above 1 and below 198.
    if (!(X > 1 && X < float(v.picDisp.clientWidthPx() - 2) && Y > 1 &&
          Y < float(v.picDisp.clientHeightPx() - 2))) {
        v.RenderViewport(); // the band goes near the edge
        return;
    }
    v.ClearDispOverlay();
    s.LineX2 = X, s.LineY2 = Y;
    // Any of Shift, Ctrl and Alt squares the band.
    if (Shift & 7)
        SnapRubberBand(e, PolygonHorizontal, PolygonVertical);
    ToolPixels &px = e.Pixels();
    const int32_t n = std::min<int32_t>(px.PolygonPointCount, int32_t(px.PolygonPoints.size()));
    // With one vertex there is no earlier edge to measure an angle against, so the plain line
    // measurement is sent instead.
    if (n < 2) {
        ShowLinePreview(e, true);
        return;
    }
    ShowLinePreview(e, false);
    const int32_t M = std::max<int32_t>(v.Magnify(), 1);
    const ToolPoint L = px.PolygonPoints[size_t(n - 1)], P = px.PolygonPoints[size_t(n - 2)];
    const ToolPoint Q{num::CLng(X) / M + e.VisibleStartX, num::CLng(Y) / M + e.VisibleStartY};
    // Length from the last vertex L to the pointer, and the angle at L between the previous vertex
    // and the pointer. For (50, 100), (90, 100) and a pointer at (130, 100) that is 40 and 180.
    v.DispMeasurePolygonLine(PointDistance(L, Q), double(AngleAtVertex(P.x, P.y, L.x, L.y, Q.x, Q.y)));
}

void ToolPolygon::Scrolled(ToolEngine &e, int32_t dx, int32_t dy, bool) {
    ViewportState &s = e.State();
    if (!s.PolygonActive)
        return;
    // Both ends are view positions, so a scroll by 30 moves a band end from 100 to 70.
    s.LineX1 -= float(dx), s.LineX2 -= float(dx);
    s.LineY1 -= float(dy), s.LineY2 -= float(dy);
}

bool ToolPolygon::Release(ToolEngine &e, bool, bool right, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    ToolPixels &px = e.Pixels();
    if (v.StoredPolygonDrawMethod() == 1 || !s.PolygonActive)
        return false;
    int32_t rx = 0, ry = 0;
    v.ViewToImagePoint(num::CLng(X), num::CLng(Y), rx, ry);
    const ToolPoint R{rx, ry};
    if (s.PolygonAtFirstPoint) {
        // Cleared once, so the next release is judged as a possible end of the figure.
        s.PolygonAtFirstPoint = false;
        return false;
    }
    const int16_t type = v.PolygonOperationType();
    const int32_t size = v.BrushSize();
    const bool parallelogram = type <= 3;
    // Returns whether the figure was drawn, which decides about the undo step. The copy is freed
    // either way, leaving the restored image when drawing fails.
    auto paint = [&](bool filled) {
        RestoreFromScratch(v);
        const bool ok = px.DrawPolygonPath(size, filled);
        v.ScratchDIB.ClearUp();
        s.PolygonPointCount = 0;
        return ok;
    };
    auto handOver = [&](bool filled, int32_t margin, bool outlineMask) {
        GradientPolygonHandOver(e, filled, margin, outlineMask,
                                [&](int32_t width, bool f) { return px.DrawPolygonPath(width, f); });
        s.PolygonPointCount = 0;
        return false; // the host takes the undo step after painting the gradient
    };
    // A parallelogram ends in the painted form of its type (solid or by the host's gradient).
    auto finishParallelogram = [&] {
        if (type <= 1)
            return paint(type == 1);
        return handOver(type == 3, size / 2 + 10, type == 2 && size == 1);
    };
    const int32_t n = std::min<int32_t>(px.PolygonPointCount, int32_t(px.PolygonPoints.size()));
    // A release at the third vertex finishes the figure by itself. If the three points lie on one
    // line there is no parallelogram, and the figure stays open.
    if (parallelogram && n == 3 && !ArePointsCollinear(px.PolygonPoints[0], px.PolygonPoints[1], R)) {
        s.PolygonActive = false;
        // First plus third less second: (10, 10), (60, 10) and (80, 40) give (10 + 80 - 60, 10 +
        // 40 - 10) = (30, 40).
        const ToolPoint corner =
            ParallelogramFourthCorner(px.PolygonPoints[0], px.PolygonPoints[1], px.PolygonPoints[2]);
        AppendVertex(px, R);
        AppendVertex(px, corner);
        return finishParallelogram();
    }
    // An ordinary left release ends here. The release after a double click arrives with right set
    // and goes on to close the figure.
    if (!right)
        return false;
    // Too little for an area: a single vertex, or two with the release on their line, which
    // includes a release on the second vertex.
    if (n < 2 || (n == 2 && ArePointsCollinear(px.PolygonPoints[0], px.PolygonPoints[1], R))) {
        v.PolygonAbort();
        px.PolygonPointCount = 0;
        v.RenderViewport();
        return false;
    }
    s.PolygonActive = false;
    // A release close to the last vertex closes the figure without repeating that vertex.
    if (!NearLast(R.x, R.y, px.PolygonPoints[size_t(n - 1)], size))
        AppendVertex(px, R);
    if (parallelogram)
        return finishParallelogram();
    if (type == 4 || type == 5)
        return paint(type == 5);
    // The margin is 10 for each pen width here, unlike the parallelogram's.
    return handOver(type == 7, 10, type == 6 && size == 1);
}
