// The lasso: its path on the view, the floating region made from it, the point test, and cutting
// and copying a lasso region.
#include "viewport/ucViewport.h"

#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {
// The polygon of points [1, count] of a path, in their own coordinates.
std::vector<gdi::POINT> Polygon(const std::vector<ViewportPoint> &pts, int32_t count, int32_t div = 1) {
    std::vector<gdi::POINT> out;
    // Points count from 1: element 0 is a placeholder, the one ClearLassoSelection leaves behind.
    // The size test covers a count larger than the vector. The division truncates, so with div 3 a
    // view x of 14 becomes 4, and neighbouring points may become equal.
    for (int32_t i = 1; i <= count && size_t(i) < pts.size(); ++i)
        out.push_back(gdi::POINT{pts[size_t(i)].x / div, pts[size_t(i)].y / div});
    return out;
}

// Shifts a copy of the points, so the caller's path stays where it is. Fewer than three points, or
// a region that cannot be made, draws nothing.
void FillPolygon(gdi::HDC dc, const std::vector<gdi::POINT> &poly, int fillMode, gdi::COLORREF c, int dx = 0,
                 int dy = 0) {
    if (poly.size() < 3)
        return;
    std::vector<gdi::POINT> p = poly;
    for (gdi::POINT &q : p) {
        q.x += dx;
        q.y += dy;
    }
    const gdi::HRGN rgn = gdi::CreatePolygonRgn(p.data(), int(p.size()), fillMode);
    if (!rgn)
        return;
    const gdi::HBRUSH br = gdi::CreateSolidBrush(c);
    gdi::FillRgn(dc, rgn, br);
    gdi::DeleteObject(br);
    gdi::DeleteObject(rgn);
}

bool IsBlack(clsDIB &d, int32_t x, int32_t y) {
    return gdi::GetPixel(d.DIBhDC(), x, y) == 0;
}
} // namespace

void ucViewport::DrawLassoPath() {
    if (st_.LassoPointCount <= 0)
        return;
    auto polyline = [this] {
        // Joins point i to point i + 1: three points give the segments 1-2 and 2-3, and a single
        // point draws nothing.
        for (int32_t i = 1; i < st_.LassoPointCount && size_t(i + 1) < st_.LassoPoints.size(); ++i) {
            const ViewportPoint a = st_.LassoPoints[size_t(i)], b = st_.LassoPoints[size_t(i + 1)];
            picDisp.Line(a.x, a.y, b.x, b.y);
        }
    };
    if (lassoMarkPen_ != 0) {
        const int32_t fore = picDisp.ForeColor();
        // In phase 1 a solid white line goes down first, so the dotted invert pass turns its dots
        // black; in phase 0 the dots invert whatever the picture shows. The phase flips between 1
        // and 0 after each pass, which makes the line seem to move.
        if (st_.AntsPhase == 1) {
            picDisp.setForeColor(0xFFFFFF);
            picDisp.setDrawStyle(ui::vbSolid);
            polyline();
        }
        picDisp.setDrawMode(ui::vbInvert);
        picDisp.setForeColor(0xFFFFFF);
        picDisp.setDrawStyle(ui::vbDot);
        polyline();
        picDisp.widget()->update();
        picDisp.setForeColor(fore);
        st_.AntsPhase = int16_t(std::abs(st_.AntsPhase - 1));
    } else {
        picDisp.setDrawMode(ui::vbInvert);
        picDisp.setDrawStyle(ui::vbDot);
        polyline();
    }
    // Copy-pen must be back before the next call: the white pass of phase 1 sets a colour and a
    // style but takes the draw mode as it finds it.
    picDisp.setDrawMode(ui::vbCopyPen);
    picDisp.setDrawStyle(ui::vbSolid);
}

// Builds DIBregion (the pixels), DIBmask (the shape, black on white) and DIBsnap (the image with a
// white hole). Once Busy is set, a failing exit has to go through fail(): with Busy left on,
// ViewportResize and ScrollBarChanged would return at once from then on.
bool ucViewport::MakeRegionFromLasso() {
    if (st_.LassoPointCount <= 2 || st_.Busy || !hasImage())
        return false;
    st_.Busy = true;
    const int16_t oldPointer = ui::Screen::MousePointer();
    ui::Screen::setMousePointer(ui::vbHourglass);
    auto fail = [&] {
        ui::Screen::setMousePointer(oldPointer);
        st_.Busy = false;
        return false;
    };
    ClearDispOverlay();
    RefreshVisibleStart();
    const int M = magnify_;
    const int32_t vw = picDisp.clientWidthPx() / M, vh = picDisp.clientHeightPx() / M;
    if (vw <= 0 || vh <= 0)
        return fail();
    // From here the path is in image pixels counted from the first visible column and row, the
    // same origin as cut and shape.
    const std::vector<gdi::POINT> path = Polygon(st_.LassoPoints, st_.LassoPointCount, M);
    const int fillMode = lassoIsAlternate_ ? gdi::ALTERNATE : gdi::WINDING;
    // 3: the visible image, white outside the path.
    clsDIB cut;
    if (!cut.CreateBlankDIB(vw, vh, 32, 0xFFFFFF, false))
        return fail();
    blitDIB(DIB, cut, 0, 0, vw, vh, st_.VisibleStartX, st_.VisibleStartY, gdi::SRCCOPY);
    {
        const gdi::HRGN all = gdi::CreateRectRgn(0, 0, vw, vh);
        const gdi::HRGN poly = gdi::CreatePolygonRgn(path.data(), int(path.size()), fillMode);
        if (all && poly) {
            // The whole rectangle less the polygon is what lies outside the path; filling that
            // white leaves the enclosed pixels alone.
            gdi::CombineRgn(all, all, poly, gdi::RGN_DIFF);
            const gdi::HBRUSH br = gdi::CreateSolidBrush(0xFFFFFF);
            gdi::FillRgn(cut.DIBhDC(), all, br);
            gdi::DeleteObject(br);
        }
        if (all)
            gdi::DeleteObject(all);
        if (poly)
            gdi::DeleteObject(poly);
    }
    // 4: the bounding box of the path.
    int32_t minX = path[0].x, maxX = path[0].x, minY = path[0].y, maxY = path[0].y;
    // Both limits start at the first point, so a value below the minimum can never also exceed the
    // maximum and the else is enough.
    for (const gdi::POINT &p : path) {
        if (p.x < minX)
            minX = p.x;
        else if (p.x > maxX)
            maxX = p.x;
        if (p.y < minY)
            minY = p.y;
        else if (p.y > maxY)
            maxY = p.y;
    }
    // Both end columns count: a path from column 10 to 19 is 10 wide and passes, one from 10 to 18
    // is 9 wide and is refused.
    const int32_t bw = maxX - minX + 1, bh = maxY - minY + 1;
    if (bw < 10 || bh < 10)
        return fail();
    // 5: a margin of two pixels when it fits.
    int32_t w = bw + 4, ox = 2, h = bh + 4, oy = 2;
    // In a view 100 pixels wide, a box of 90 gets w 94 and starts at column 2. A box of 97 would
    // need 101, so w becomes 100 and the box starts at column 0.
    if (w > vw) {
        w = vw;
        ox = 0;
    }
    if (h > vh) {
        h = vh;
        oy = 0;
    }
    // 6, 7, 8
    if (!DIBregion.CreateBlankDIB(w, h, 32, 0xFFFFFF, false) ||
        !DIBmask.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
        return fail();
    blitDIB(cut, DIBregion, ox, oy, w - ox, h - oy, minX, minY, gdi::SRCCOPY);
    clsDIB shape;
    if (!shape.CreateBlankDIB(vw, vh, 32, 0xFFFFFF, false))
        return fail();
    // Black inside, white outside. The thickness scans and the raster operations of doLassoCut and
    // doLassoCopy depend on this polarity.
    FillPolygon(shape.DIBhDC(), path, fillMode, 0);
    blitDIB(shape, DIBmask, ox, oy, w - ox, h - oy, minX, minY, gdi::SRCCOPY);
    ClearAreasOutsideImageShape(DIBregion, DIBmask, 0);
    // 9: the shape must be at least nine pixels thick across and down somewhere.
    bool rowPassed = false;
    // The first black pixel of a row only sets noted and the eighth after it passes, so a row
    // needs nine. They need not be adjacent, as white pixels between them are skipped.
    for (int32_t y = 0; y < h && !rowPassed; ++y) {
        bool noted = false;
        int32_t count = 0;
        for (int32_t x = 0; x < w; ++x) {
            if (!IsBlack(DIBmask, x, y))
                continue;
            if (!noted) {
                noted = true;
            } else if (++count >= 8) {
                rowPassed = true;
                break;
            }
        }
    }
    if (!rowPassed)
        return fail();
    bool colPassed = false, noted = false;
    for (int32_t x = 0; x < w && !colPassed; ++x) {
        int32_t count = 0;
        for (int32_t y = 0; y < h; ++y) {
            if (!IsBlack(DIBmask, x, y))
                continue;
            if (!noted) {
                noted = true;
            } else if (++count >= 8) {
                colPassed = true;
                break;
            }
        }
    }
    if (!colPassed)
        return fail();
    // 10: the hole the region leaves when it moves.
    if (!DIBsnap.CreateBlankDIB(DIB.DIBWidth(), DIB.DIBHeight(), 32, 0xFFFFFF, false))
        return fail();
    blitDIB(DIB, DIBsnap, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
    // The path counts from the visible start while DIBsnap holds the whole image, hence the
    // offset.
    FillPolygon(DIBsnap.DIBhDC(), path, fillMode, 0xFFFFFF, st_.VisibleStartX, st_.VisibleStartY);
    // 11
    st_.DragX1 = float(M * (minX - ox));
    st_.DragY1 = float(M * (minY - oy));
    st_.DragX2 = st_.DragX1 + float(w * M);
    st_.DragY2 = st_.DragY1 + float(h * M);
    // DragX1 is an exact multiple of M, so this division loses nothing, even when the margin makes
    // it negative. With M 2, minX 10, ox 2 and w 24, DragX1 is 16, DragX2 is 64 and the region
    // starts 8 columns after the visible start.
    st_.RegionImageX = int32_t(st_.DragX1) / M + st_.VisibleStartX;
    st_.RegionImageY = int32_t(st_.DragY1) / M + st_.VisibleStartY;
    // 12
    regionMoveReady_ = true;
    regionTransparent_ = true;
    regionPastedOrMoved_ = false;
    GetRegionDragLimits(DIBregion, DIB);
    ResetDragPoints(st_.DragX1, st_.DragY1);
    ScratchDIB2.ClearUp();
    st_.Busy = false;
    ui::Screen::setMousePointer(oldPointer);
    return true;
}

void ucViewport::ClearLassoSelection() {
    // The ants stop before the path they run along is dropped.
    StopMarchingAnts();
    st_.Busy = false;
    st_.LassoClosed = false;
    st_.LassoPointCount = 0;
    st_.LassoPoints.assign(1, ViewportPoint{});
    ResetDispDrawing();
    st_.DragX1 = st_.DragX2 = st_.DragY1 = st_.DragY2 = 0;
    regionMoveReady_ = regionTransparent_ = regionPastedOrMoved_ = false;
    for (clsDIB *d : {&DIBsnap, &DIBregion, &DIBmask, &ScratchDIB, &ScratchDIB2})
        d->ClearUp();
}

bool ucViewport::IsPointInLasso(float x, float y) const {
    if (!st_.LassoClosed || st_.LassoPointCount < 3)
        return false;
    // The path stays in view pixels here, undivided, because x and y are view pixels too.
    const std::vector<gdi::POINT> poly = Polygon(st_.LassoPoints, st_.LassoPointCount);
    const gdi::HRGN rgn = gdi::CreatePolygonRgn(poly.data(), int(poly.size()), gdi::WINDING);
    if (!rgn)
        return false;
    const bool in = gdi::PtInRegion(rgn, int32_t(std::nearbyint(x)), int32_t(std::nearbyint(y)));
    gdi::DeleteObject(rgn);
    return in;
}

void ucViewport::doLassoCut() {
    if (!hasImage() || !DIBregion.DIBhDIB() || !DIBmask.DIBhDIB() || !st_.LassoClosed ||
        st_.LassoPointCount < 3)
        return;
    const int32_t w = DIBmask.DIBWidth(), h = DIBmask.DIBHeight();
    RefreshVisibleStart();
    const int32_t x = int32_t(st_.DragX1) / magnify_ + st_.VisibleStartX;
    const int32_t y = int32_t(st_.DragY1) / magnify_ + st_.VisibleStartY;
    if (!ScratchDIB2.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
        return;
    // The inverted mask is white inside the shape and black outside, ready for the second step
    // below.
    blitDIB(DIBmask, ScratchDIB2, 0, 0, w, h, 0, 0, gdi::NOTSRCCOPY);
    // AND with the mask blackens the inside and keeps the outside; OR with the inverted mask then
    // whitens the inside. A pixel 0x123456 inside goes to 0 and then 0xFFFFFF; outside it stays
    // 0x123456 through both steps.
    blitDIB(DIBmask, DIB, x, y, w, h, 0, 0, gdi::SRCAND);
    blitDIB(ScratchDIB2, DIB, x, y, w, h, 0, 0, gdi::SRCPAINT);
    ScratchDIB2.ClearUp();
}

void ucViewport::doLassoCopy(clsDIB &inDIB) {
    if (!hasImage() || !DIBregion.DIBhDIB() || !DIBmask.DIBhDIB() || !st_.LassoClosed ||
        st_.LassoPointCount < 3 || !inDIB.DIBhDIB())
        return;
    const int32_t w = DIBmask.DIBWidth(), h = DIBmask.DIBHeight();
    // AND clears the shape's place in inDIB to black, so that the OR below puts the region's
    // colours there unmixed. Outside the shape the OR changes nothing where DIBregion is black.
    blitDIB(DIBmask, inDIB, 0, 0, w, h, 0, 0, gdi::SRCAND);
    blitDIB(DIBregion, inDIB, 0, 0, w, h, 0, 0, gdi::SRCPAINT);
}
