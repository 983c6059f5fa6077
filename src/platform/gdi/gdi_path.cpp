// Paths: between BeginPath and EndPath the line and shape calls record figures (device
// coordinates, curves flattened) instead of drawing; the path is then stroked, filled, turned into
// a region or into the clip region, and discarded.
#include "platform/gdi/gdi_draw_internal.h"

namespace gdi {
namespace detail {
namespace {

// Records a path as figures on the drawing context and then consumes it once. Each public call
// looks up the context again from its handle, and fails without changing anything if that lookup
// fails. The path has three states: none, open between the begin and end calls, and finished.
// Stroking, filling, widening and region conversion accept only a finished path, and apart from
// widening they discard it afterwards, so a second use needs a new recording. Widening instead
// swaps the figures' role for a stored area that later calls use.
struct PathCtx {
    DCObj *dc = nullptr;
    DrawDC *d = nullptr;
};

PathCtx Get(HDC hdc) {
    return PathCtx{FindDC(hdc), Draw(hdc)};
}

// The area a finished path encloses (every figure closed), by the context's fill mode.
Region PathArea(DCObj *dc, DrawDC &d, const RECT &limit) {
    (void)dc;
    // A widened path is already a region, so the fill mode no longer matters and only the clip to
    // the limit remains.
    if (d.path.widened)
        return IntersectRect(d.path.widenedArea, limit);
    std::vector<Poly> polys;
    for (const Figure &f : d.path.figs)
        polys.push_back(f.pts);
    return FillPolygons(polys, d.polyFillMode, limit);
}

void Discard(DrawDC &d) {
    d.path = PathState{};
}

bool Finished(const PathCtx &c) {
    return c.dc && c.d && c.d->path.closed && !c.d->path.open;
}

} // namespace
} // namespace detail

using namespace detail;

bool BeginPath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!c.dc || !c.d)
        return false;
    // Drops whatever was recorded before, open or finished, so a repeated begin starts from an
    // empty path.
    Discard(*c.d);
    c.d->path.open = true;
    return true;
}

bool EndPath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!c.dc || !c.d || !c.d->path.open)
        return false;
    c.d->path.open = false;
    c.d->path.closed = true;
    c.d->path.figureOpen = false;
    return true;
}

bool AbortPath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!c.dc || !c.d)
        return false;
    Discard(*c.d);
    return true;
}

bool CloseFigure(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!c.dc || !c.d || !c.d->path.open)
        return false;
    // Only the flag is set; no closing point is added to the figure.
    if (!c.d->path.figs.empty() && c.d->path.figureOpen)
        c.d->path.figs.back().closed = true;
    c.d->path.figureOpen = false;
    return true;
}

bool FlattenPath(HDC hdc) {
    // curves are flattened as they are recorded
    return Finished(Get(hdc));
}

bool WidenPath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!Finished(c))
        return false;
    const PenSpec pen = PenOf(c.dc, *c.d);
    if (pen.null)
        return false;
    Region area;
    if (pen.thin) {
        Region off;
        ThinStroke(c.d->path.figs, pen, TargetLimit(c.dc, *c.d), area, off);
    } else {
        area = WideStroke(c.d->path.figs, pen, TargetLimit(c.dc, *c.d));
    }
    // The figures stay in place, but from here on this flag makes PathArea and StrokePath use the
    // widened area instead.
    c.d->path.widened = true;
    c.d->path.widenedArea = std::move(area);
    return true;
}

bool StrokePath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!Finished(c))
        return false;
    if (c.d->path.widened)
        PaintSolid(c.dc, *c.d, c.d->path.widenedArea, PenOf(c.dc, *c.d).color);
    else
        StrokeFigures(c.dc, *c.d, c.d->path.figs);
    Discard(*c.d);
    return true;
}

bool FillPath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!Finished(c))
        return false;
    PaintBrush(c.dc, *c.d, PathArea(c.dc, *c.d, TargetLimit(c.dc, *c.d)), FindBrush(c.dc->brush));
    Discard(*c.d);
    return true;
}

bool StrokeAndFillPath(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!Finished(c))
        return false;
    const RECT lim = TargetLimit(c.dc, *c.d);
    const PenSpec pen = PenOf(c.dc, *c.d);
    Region on, off;
    if (!pen.null && !c.d->path.widened) {
        // The outline is stroked on a copy with each figure closed, so that the pen also follows
        // the closing edge that the fill implies.
        std::vector<Figure> closed = c.d->path.figs;
        for (Figure &f : closed)
            f.closed = true;
        if (pen.thin)
            ThinStroke(closed, pen, lim, on, off);
        else
            on = WideStroke(closed, pen, lim);
    }
    Region fill = PathArea(c.dc, *c.d, lim);
    // Taking the pen's pixels out of the fill keeps the brush from painting where the stroke goes,
    // so no pixel is painted by both.
    fill = CombineRegions(CombineRegions(fill, on, RGN_DIFF), off, RGN_DIFF);
    PaintBrush(c.dc, *c.d, fill, FindBrush(c.dc->brush));
    if (!on.empty()) {
        if (pen.brush)
            PaintBrush(c.dc, *c.d, on, pen.brush);
        else
            PaintSolid(c.dc, *c.d, on, pen.color);
    }
    if (!off.empty() && c.dc->bkMode == OPAQUE)
        PaintSolid(c.dc, *c.d, off, c.dc->bk);
    Discard(*c.d);
    return true;
}

HRGN PathToRegion(HDC hdc) {
    PathCtx c = Get(hdc);
    if (!Finished(c))
        return 0;
    // This covers the signed 16-bit coordinate range rather than the target's limit, so the region
    // keeps parts that lie off the surface.
    const RECT big{-32768, -32768, 32768, 32768};
    const HRGN r = NewRegion(PathArea(c.dc, *c.d, big));
    Discard(*c.d);
    return r;
}

bool SelectClipPath(HDC hdc, int mode) {
    PathCtx c = Get(hdc);
    if (!Finished(c) || mode < RGN_AND || mode > RGN_COPY)
        return false;
    const RECT big{-32768, -32768, 32768, 32768};
    const HRGN r = NewRegion(PathArea(c.dc, *c.d, big));
    // The path is used up even if the clip call below fails, whereas a bad mode is refused earlier
    // and leaves it intact.
    Discard(*c.d);
    const bool ok = ExtSelectClipRgn(hdc, r, mode) != RGN_ERROR;
    // The region is a temporary owned here; selecting a clip region works on a copy, so it must be
    // deleted.
    DeleteObject(r);
    return ok;
}

} // namespace gdi
