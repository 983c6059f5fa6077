// The floating selection: lifting, compositing into DIB, the translucent blend, keeping it on its
// image pixels when the view moves, its flips and quarter turns, and the drag geometry the region
// tools share.
//
// DIB always holds what the user sees with the region merged in; DIBsnap holds the image without
// it. Every move puts DIBsnap back and composites the region at its new place, so dropping the
// region is only forgetting it.
#include "viewport/ucViewport.h"

#include "platform/ui/DoEvents.h"

#include <algorithm>
#include <cmath>

namespace {
// The default rounding mode sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}

// A new white 32-bit bitmap of w x h.
bool MakeWhite(clsDIB &d, int32_t w, int32_t h) {
    // A zero or negative size is refused before the bitmap is touched, so d keeps what it held.
    // Callers that copy into d test the result first.
    return w > 0 && h > 0 && d.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
}
} // namespace

// ---- drag geometry ------------------------------------------------------------------------------------
void ucViewport::ResetDragPoints(float x, float y) {
    // The float position and the last composited position start out equal, so the first move
    // restores the rectangle the region starts from.
    st_.FloatPosX = st_.LastPointX = x;
    st_.FloatPosY = st_.LastPointY = y;
    st_.GrabOffsetX = st_.GrabOffsetY = 0;
}

// Works in image pixels and lets the region hang over the edges while a strip stays on the image:
// 8 pixels from size 9 up, 4 for sizes 5 to 8, and no overhang below that. A region 20 wide on an
// image 100 wide gets -12 to 92: at -12 its last 8 columns show, at 92 its first 8 cover columns
// 92 to 99.
void ucViewport::GetRegionDragLimits(clsDIB &inRegion, clsDIB &inImage) {
    auto lim = [](int32_t size) -> float {
        if (size >= 9)
            return float(8 - size);
        if (size >= 5)
            return float(4 - size);
        return 0.0f;
    };
    const int32_t rw = inRegion.DIBWidth(), rh = inRegion.DIBHeight();
    st_.DragMinX = lim(rw);
    st_.DragMaxX = std::abs(st_.DragMinX) + float(inImage.DIBWidth() - rw);
    st_.DragMinY = lim(rh);
    st_.DragMaxY = std::abs(st_.DragMinY) + float(inImage.DIBHeight() - rh);
}

// Returns the width. A zero width would divide by zero in the aspect, so the oval fields then keep
// their earlier values. The radius is half the longer side: (0, 0) to (40, 20) gives aspect 0.5,
// radius 20 and centre (20, 10).
float ucViewport::ComputeOvalGeometry(float x1, float y1, float x2, float y2) {
    const float dx = std::abs(x2 - x1);
    if (dx != 0.0f) {
        st_.OvalAspect = std::abs((y2 - y1) / (x2 - x1));
        st_.OvalRadius = std::max(dx, std::abs(y2 - y1)) / 2.0f;
        st_.OvalCenterX = (x1 + x2) / 2.0f;
        st_.OvalCenterY = (y1 + y2) / 2.0f;
    }
    return dx;
}

// Expects ordered corners, as NormalizeDragRect leaves them; with a reversed rectangle the first
// test turns every point away. The ellipse test itself is left to GDI, in coordinates relative to
// the rectangle's top-left corner.
bool ucViewport::IsPointInDragOval(float x, float y) const {
    if (x < st_.DragX1 || x > st_.DragX2 || y < st_.DragY1 || y > st_.DragY2)
        return false;
    if (st_.DragX2 - st_.DragX1 <= 1 || st_.DragY2 - st_.DragY1 <= 1)
        return false;
    const int32_t w = Rounded(st_.DragX2 - st_.DragX1), h = Rounded(st_.DragY2 - st_.DragY1);
    const int32_t px = Rounded(x - st_.DragX1), py = Rounded(y - st_.DragY1);
    const gdi::HRGN rgn = gdi::CreateEllipticRgn(0, 0, w, h);
    const bool in = rgn && gdi::PtInRegion(rgn, px, py);
    // The region handle belongs to this call, so it is released on the way out whether or not the
    // point was inside.
    if (rgn)
        gdi::DeleteObject(rgn);
    return in;
}

// Each axis is ordered on its own, so a drag in any direction ends with corner 1 at the top left.
void ucViewport::NormalizeDragRect() {
    if (st_.DragX1 > st_.DragX2)
        std::swap(st_.DragX1, st_.DragX2);
    if (st_.DragY1 > st_.DragY2)
        std::swap(st_.DragY1, st_.DragY2);
}

// The outline of the drag rectangle on picDisp and its measures.
void ucViewport::DrawShapePreview(bool inFlag) {
    // Ordered copies are used, so a drag still in progress keeps its start and end corners in st_.
    const int32_t x1 = Rounded(std::min(st_.DragX1, st_.DragX2)),
                  x2 = Rounded(std::max(st_.DragX1, st_.DragX2));
    const int32_t y1 = Rounded(std::min(st_.DragY1, st_.DragY2)),
                  y2 = Rounded(std::max(st_.DragY1, st_.DragY2));
    // The drawn far corner covers the whole last cell.
    const int32_t xf = x2 == (picDisp.clientWidthPx() - 1) * magnify_ ? x2 : x2 + magnify_;
    const int32_t yf = y2 == (picDisp.clientHeightPx() - 1) * magnify_ ? y2 : y2 + magnify_;
    auto dottedBox = [&] {
        // Sides beyond the view are not drawn: the box is kept to one pixel around it.
        const int32_t pw = picDisp.clientWidthPx(), ph = picDisp.clientHeightPx();
        const int32_t l = std::clamp(x1, -1, pw), t = std::clamp(y1, -1, ph);
        const int32_t r = std::clamp(xf, -1, pw), b = std::clamp(yf, -1, ph);
        // Inverting means a pixel drawn twice returns to its old colour. That is why the box below
        // must touch each pixel once, and why a second pass over the same box would take it away.
        picDisp.setDrawMode(ui::vbInvert);
        picDisp.setDrawStyle(ui::vbDot);
        // Four sides, each pixel once (the corners with the top and bottom sides).
        picDisp.Line(l, t, r + 1, t);
        // On a box of zero height the bottom side is the top side, and drawing it again would
        // erase it.
        if (b != t)
            picDisp.Line(l, b, r + 1, b);
        if (b - t > 1) {
            picDisp.Line(l, t + 1, l, b);
            if (r != l)
                picDisp.Line(r, t + 1, r, b);
        }
        // The normal pen is put back so that later drawing on picDisp is neither inverted nor
        // dotted.
        picDisp.setDrawMode(ui::vbCopyPen);
        picDisp.setDrawStyle(ui::vbSolid);
    };
    RefreshVisibleStart();
    if (canvasOp_ == 12) {
        ClearDispOverlay();
        if (inFlag)
            dottedBox();
        if (useAlternativeRegionMarquee_) {
            DrawPatternOvalOutline(x1, y1, x2, y2);
        } else if (x2 != x1) {
            // The grey dotted ellipse of the rectangle (right and bottom edges excluded).
            const gdi::HDC dc = picDisp.hDC();
            const gdi::HPEN pen = gdi::CreatePen(gdi::PS_DOT, 1, gdi::COLORREF(0x808080));
            const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
            // The null brush leaves the inside of the ellipse unpainted, so the image stays
            // visible there.
            const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
            gdi::Ellipse(dc, x1, y1, x2, y2);
            // The old brush and pen go back into the device context before the pen is deleted,
            // because GDI objects must not be deleted while selected.
            gdi::SelectObject(dc, oldBrush);
            gdi::SelectObject(dc, oldPen);
            gdi::DeleteObject(pen);
        }
        // The region oval reports its top-left corner (the oval tools their centre).
        ComputeOvalGeometry(float(x1), float(y1), float(x2), float(y2));
        // Display lengths are divided by the zoom to report image pixels. At zoom 4, x from 0 to
        // 39 gives a width of 40 / 4 = 10.
        DispMeasureOval(ToImageX(float(x1)), ToImageY(float(y1)),
                        std::trunc(st_.OvalRadius / float(magnify_)), (x2 - x1 + 1) / magnify_,
                        (y2 - y1 + 1) / magnify_);
    } else {
        if (useAlternativeRegionMarquee_) {
            ClearDispOverlay();
            DrawDashedRectOutline(x1, y1, xf, yf);
        } else {
            dottedBox();
        }
        DispMeasureRectangle(ToImageX(float(x1)), ToImageY(float(y1)), ToImageX(float(x2)),
                             ToImageY(float(y2)));
    }
    if (picGrip[0]->Visible())
        ShowResizeDragOutline(false);
}

// ---- lifting and compositing ---------------------------------------------------------------------------
void ucViewport::PrepareRegionDragging(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2) {
    // There are two ways in. With inX2 and inY2 given, the caller has already filled DIBregion and
    // it is merged at that rectangle, as for a paste. With both left at -1, the rectangle in st_
    // is used and the region is lifted out of DIB itself.
    const bool supplied = inX2 != -1 && inY2 != -1;
    if (supplied) {
        st_.DragX1 = float(inX1);
        st_.DragY1 = float(inY1);
        st_.DragX2 = float(inX2);
        st_.DragY2 = float(inY2);
    }
    if (!hasImage())
        return;
    // ToImageX and ToImageY are called right after this, so the visible start has to be current
    // first.
    RefreshVisibleStart();
    const int32_t left = ToImageX(st_.DragX1), top = ToImageY(st_.DragY1);
    const int32_t right = ToImageX(st_.DragX2), bottom = ToImageY(st_.DragY2);
    st_.RegionImageX = left;
    st_.RegionImageY = top;
    // Both corners belong to the rectangle, hence the + 1: pixels 10 to 29 make a width of 20. The
    // result is capped at the image's own size.
    const int32_t w = std::min(right - left + 1, DIB.DIBWidth());
    const int32_t h = std::min(bottom - top + 1, DIB.DIBHeight());
    if (w <= 0 || h <= 0)
        return;
    if (!supplied) {
        if (MakeWhite(DIBregion, w, h))
            blitDIB(DIB, DIBregion, 0, 0, w, h, left, top, gdi::SRCCOPY);
        if (canvasOp_ == 12) {
            // The mask ends up 0 inside the ellipse and white outside it, and the region is then
            // blackened outside. The AND and XOR pair in UpdateRegionDragging depends on exactly
            // this pairing.
            if (MakeWhite(DIBmask, w, h))
                CutRegionOval(DIBmask, 0, 0, w - 1, h - 1, 0);
            ClearAreasOutsideImageShape(DIBregion, DIBmask, 0);
        }
    } else if (!regionTransparent_ && DIBregion.DIBhDIB()) {
        MakeWhite(ScratchDIB2, DIBregion.DIBWidth(), DIBregion.DIBHeight());
    }
    // The snapshot is taken before a supplied region is merged into DIB. In the other order the
    // paste would be part of the snapshot and could no longer be taken back.
    if (MakeWhite(DIBsnap, DIB.DIBWidth(), DIB.DIBHeight()))
        blitDIB(DIB, DIBsnap, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
    if (supplied) {
        blitDIB(DIBregion, DIB, left, top, std::min(w, DIBregion.DIBWidth()),
                std::min(h, DIBregion.DIBHeight()), 0, 0, gdi::SRCCOPY);
        regionMoveReady_ = true;
    } else if (canvasOp_ == 12) {
        // The hole is cut in the snapshot alone. DIB keeps its pixels, so a region that is lifted
        // and dropped in place changes nothing, while the first move uncovers white.
        CutRegionOval(DIBsnap, left, top, right, bottom, 0xFFFFFF);
    } else {
        if (MakeWhite(ScratchDIB, w, h))
            blitDIB(ScratchDIB, DIBsnap, left, top, w, h, 0, 0, gdi::SRCCOPY);
    }
    if (DIBregion.DIBhDIB())
        GetRegionDragLimits(DIBregion, DIB);
    ResetDragPoints(st_.DragX1, st_.DragY1);
    // An opaque region already shows correctly in DIB. A transparent or translucent one is
    // composited now, which also replaces the plain copy made above for a supplied region.
    if (regionTransparent_ || regionTranslucent_) {
        ui::DoEvents();
        UpdateRegionDragging();
        ui::DoEvents();
    }
    StartMarchingAnts();
}

// DIB differs from DIBsnap only where the region was last composited (at LastPointX, LastPointY),
// so putting that rectangle back removes it: a move costs the region's size, not the image's. When
// the region is then copied opaquely at (nx, ny), the part it covers again needs no restoring.
void ucViewport::RestoreUnderRegion(int32_t w, int32_t h, bool opaqueAt, int32_t nx, int32_t ny) {
    // LastPointX and LastPointY still name the old place here, so callers must update them only
    // after this has run.
    const int32_t cx = ToImageX(st_.LastPointX), cy = ToImageY(st_.LastPointY);
    if (DIBsnap.DIBWidth() != DIB.DIBWidth() || DIBsnap.DIBHeight() != DIB.DIBHeight())
        return;
    // The old rectangle less the new one: the rows above or below it and the columns beside it.
    const int32_t l = std::max(cx, nx), r = std::min(cx + w, nx + w);
    const int32_t t = std::max(cy, ny), b = std::min(cy + h, ny + h);
    // A masked region lets the image show through, so its whole old rectangle is restored even
    // where the two places overlap. The same happens when they do not overlap at all.
    if (!opaqueAt || l >= r || t >= b) {
        blitDIB(DIBsnap, DIB, cx, cy, w, h, cx, cy, gdi::SRCCOPY);
        return;
    }
    if (cy < t)
        blitDIB(DIBsnap, DIB, cx, cy, w, t - cy, cx, cy, gdi::SRCCOPY);
    if (cy + h > b)
        blitDIB(DIBsnap, DIB, cx, b, w, cy + h - b, cx, b, gdi::SRCCOPY);
    if (cx < l)
        blitDIB(DIBsnap, DIB, cx, t, l - cx, b - t, cx, t, gdi::SRCCOPY);
    if (cx + w > r)
        blitDIB(DIBsnap, DIB, r, t, cx + w - r, b - t, r, t, gdi::SRCCOPY);
}

// The region's size and where it goes, in image pixels, at the start of each compositing (source
// pixels beyond the region's bitmaps count as absent).
void ucViewport::RegionPlacement(int32_t &w, int32_t &h, int32_t &dx, int32_t &dy) {
    RefreshVisibleStart();
    st_.RegionImageX = ToImageX(st_.DragX1);
    st_.RegionImageY = ToImageY(st_.DragY1);
    // The size comes from the drag rectangle, the destination from the float position. Capping by
    // the bitmap keeps the copies within the region's own pixels.
    w = std::min(ToImageX(st_.DragX2) - st_.RegionImageX + 1, DIBregion.DIBWidth());
    h = std::min(ToImageY(st_.DragY2) - st_.RegionImageY + 1, DIBregion.DIBHeight());
    dx = ToImageX(st_.FloatPosX);
    dy = ToImageY(st_.FloatPosY);
}

void ucViewport::UpdateRegionDragging() {
    if (!hasImage() || !DIBregion.DIBhDIB())
        return;
    int32_t w = 0, h = 0, dx = 0, dy = 0;
    RegionPlacement(w, h, dx, dy);
    // Decides both how much is restored and how the region is drawn. For a translucent region only
    // translucentTransparent_ counts, whatever the tool.
    const bool masked =
        regionTransparent_ || (regionTranslucent_ ? translucentTransparent_ : canvasOp_ == 12);
    RestoreUnderRegion(w, h, !masked, dx, dy);
    auto maskComposite = [&] {
        // Where the mask is white the AND keeps the image, and the black region pixel leaves it
        // alone in the XOR. Where the mask is 0 the AND clears the pixel and the XOR puts in the
        // region's colour. Swapping the two steps would clear the region's pixels again.
        blitDIB(DIBmask, DIB, dx, dy, w, h, 0, 0, gdi::SRCAND);
        blitDIB(DIBregion, DIB, dx, dy, w, h, 0, 0, gdi::SRCINVERT);
    };
    auto opaque = [&] { blitDIB(DIBregion, DIB, dx, dy, w, h, 0, 0, gdi::SRCCOPY); };
    if (regionTransparent_) {
        maskComposite();
    } else if (!regionTranslucent_) {
        if (canvasOp_ == 12)
            maskComposite();
        else
            opaque();
    } else {
        // While it moves, a translucent region is drawn unblended;
        // UpdateRegionDragging_Process_Translucent does the costlier blend afterwards. The scratch
        // bitmap is only brought to the region's size here.
        if (ScratchDIB2.DIBWidth() != DIBregion.DIBWidth() ||
            ScratchDIB2.DIBHeight() != DIBregion.DIBHeight())
            MakeWhite(ScratchDIB2, DIBregion.DIBWidth(), DIBregion.DIBHeight());
        if (translucentTransparent_)
            maskComposite();
        else
            opaque();
    }
    ViewportPicPaint();
    // Recorded last, since RestoreUnderRegion needed the previous position. The next call will
    // restore this one.
    st_.LastPointX = st_.FloatPosX;
    st_.LastPointY = st_.FloatPosY;
}

// Expects the region to lie where it was last composited: it restores at the last point, blends at
// the float point and records neither.
void ucViewport::UpdateRegionDragging_Process_Translucent() {
    translucencyPending_ = false;
    if (!regionTranslucent_ || !hasImage() || !DIBregion.DIBhDIB())
        return;
    RefreshVisibleStart();
    const int32_t x0 = ToImageX(st_.DragX1), y0 = ToImageY(st_.DragY1);
    const int32_t w = std::min(ToImageX(st_.DragX2) - x0 + 1, DIBregion.DIBWidth());
    const int32_t h = std::min(ToImageY(st_.DragY2) - y0 + 1, DIBregion.DIBHeight());
    const int32_t cx = ToImageX(st_.LastPointX), cy = ToImageY(st_.LastPointY);
    const int32_t sx = ToImageX(st_.FloatPosX), sy = ToImageY(st_.FloatPosY);
    // The unblended region is removed first; otherwise it would be blended with itself instead of
    // with the image beneath it.
    blitDIB(DIBsnap, DIB, cx, cy, w, h, cx, cy, gdi::SRCCOPY);
    if (ScratchDIB2.DIBWidth() != DIBregion.DIBWidth() || ScratchDIB2.DIBHeight() != DIBregion.DIBHeight())
        MakeWhite(ScratchDIB2, DIBregion.DIBWidth(), DIBregion.DIBHeight());
    blitDIB(DIB, ScratchDIB2, 0, 0, ScratchDIB2.DIBWidth(), ScratchDIB2.DIBHeight(), sx, sy, gdi::SRCCOPY);
    // The percentage is the region's share. Red 0x0000FF at 50 over grey 0x404040 gives 0x2020A0,
    // at 0 the grey stays, and at 100 the red covers it.
    if (translucentTransparent_)
        canvasFilter_->BlendIn_Masked(ScratchDIB2, DIBregion, DIBmask, translucentPercent_);
    else
        canvasFilter_->BlendIn(ScratchDIB2, DIBregion, translucentPercent_, -1);
    blitDIB(ScratchDIB2, DIB, sx, sy, w, h, 0, 0, gdi::SRCCOPY);
    ViewportPicPaint();
}

// Builds the blended region as a bitmap of its own and leaves DIB alone. On every early return
// inDest is left as it was, so the caller can tell only by looking at it.
void ucViewport::GetTranslucentRegion(clsDIB &inDest) {
    const int32_t w = DIBregion.DIBWidth(), h = DIBregion.DIBHeight();
    if (!regionTranslucent_ || !DIBsnap.DIBhDIB() || DIBsnap.DIBWidth() != DIB.DIBWidth() ||
        DIBsnap.DIBHeight() != DIB.DIBHeight() || !DIBregion.DIBhDIB())
        return;
    if (translucentTransparent_ &&
        (!DIBmask.DIBhDIB() || DIBmask.DIBWidth() != w || DIBmask.DIBHeight() != h))
        return;
    RefreshVisibleStart();
    if (!MakeWhite(ScratchDIB2, w, h))
        return;
    // The background is read from DIBsnap because DIB already has the region merged in.
    blitDIB(DIBsnap, ScratchDIB2, 0, 0, w, h, ToImageX(st_.FloatPosX), ToImageY(st_.FloatPosY), gdi::SRCCOPY);
    if (translucentTransparent_)
        canvasFilter_->BlendIn_Masked(ScratchDIB2, DIBregion, DIBmask, translucentPercent_);
    else
        canvasFilter_->BlendIn(ScratchDIB2, DIBregion, translucentPercent_, -1);
    if (!MakeWhite(inDest, w, h))
        return;
    if (translucentTransparent_) {
        // The white bitmap becomes black inside the shape and stays white outside. The OR then
        // fills in the blend inside and cannot alter the white.
        blitDIB(DIBmask, inDest, 0, 0, w, h, 0, 0, gdi::SRCAND);
        blitDIB(ScratchDIB2, inDest, 0, 0, w, h, 0, 0, gdi::SRCPAINT);
    } else {
        blitDIB(ScratchDIB2, inDest, 0, 0, w, h, 0, 0, gdi::SRCCOPY);
    }
}

void ucViewport::PaintFloatingRegion() {
    // The region is always drawn through its mask here, so a mask is required as well as the
    // snapshot.
    if (!hasImage() || !DIBregion.DIBhDIB() || !DIBmask.DIBhDIB() || !DIBsnap.DIBhDIB())
        return;
    int32_t w = 0, h = 0, dx = 0, dy = 0;
    RegionPlacement(w, h, dx, dy);
    // The rectangle the region last covered, one column and row more for a lasso's rectangle.
    RestoreUnderRegion(w + 1, h + 1, false, 0, 0);
    blitDIB(DIBmask, DIB, dx, dy, w, h, 0, 0, gdi::SRCAND);
    blitDIB(DIBregion, DIB, dx, dy, w, h, 0, 0, gdi::SRCINVERT);
    ViewportPicPaint();
    st_.LastPointX = st_.FloatPosX;
    st_.LastPointY = st_.FloatPosY;
}

// ---- keeping the region on its image pixels -----------------------------------------------------------
void ucViewport::ShiftLassoPoints(int32_t dx, int32_t dy) {
    // Points are numbered from 1 and element 0 is left alone. The size test guards against a count
    // larger than the vector.
    for (int32_t i = 1; i <= st_.LassoPointCount && size_t(i) < st_.LassoPoints.size(); ++i) {
        st_.LassoPoints[size_t(i)].x += dx;
        st_.LassoPoints[size_t(i)].y += dy;
    }
}

namespace {
void ShiftAll(ViewportState &s, float dx, float dy) {
    // The offsets are how far the view's start moved, in display pixels; the region moves the
    // opposite way on the display, hence the subtraction.
    for (float *v : {&s.DragX1, &s.DragX2, &s.FloatPosX, &s.LastPointX, &s.GrabOffsetX})
        *v -= dx;
    for (float *v : {&s.DragY1, &s.DragY2, &s.FloatPosY, &s.LastPointY, &s.GrabOffsetY})
        *v -= dy;
}
} // namespace

void ucViewport::ShiftRegionWithScroll(int32_t oldStartX, int32_t oldStartY) {
    if (!hasImage() || !RegionMoveReady())
        return;
    // The marching ants are halted while the coordinates change, and resumed at the end only if
    // they were running.
    const bool running = Timer1.Enabled();
    StopMarchingAnts();
    RefreshVisibleStart();
    const int32_t dx = (st_.VisibleStartX - oldStartX) * magnify_;
    const int32_t dy = (st_.VisibleStartY - oldStartY) * magnify_;
    // When the view's start goes from 0 to 40 at zoom 1, a DragX1 of 110 becomes 70, still image
    // pixel 110. The last point shifts along with the rest, so the following composite restores
    // the right rectangle.
    ShiftAll(st_, float(dx), float(dy));
    if (regionMoveReady_) {
        if (canvasOp_ == 11 || canvasOp_ == 12) {
            UpdateRegionDragging();
        } else if (canvasOp_ == 15 && st_.LassoClosed && st_.LassoPointCount > 3) {
            // ShiftLassoPoints adds where ShiftAll subtracts, so the signs are reversed.
            ShiftLassoPoints(-dx, -dy);
            PaintFloatingRegion();
        }
    }
    if (running)
        StartMarchingAnts();
}

// Here the caller supplies both view starts, and equal ones return before anything is redrawn. The
// marching ants are left to run.
void ucViewport::ShiftRegionForViewChange(int32_t oldX, int32_t oldY, int32_t newX, int32_t newY) {
    if (!hasImage() || !RegionMoveReady() || (oldX == newX && oldY == newY))
        return;
    RefreshVisibleStart();
    const int32_t dx = (newX - oldX) * magnify_, dy = (newY - oldY) * magnify_;
    ShiftAll(st_, float(dx), float(dy));
    if (canvasOp_ == 11 || canvasOp_ == 12) {
        UpdateRegionDragging();
    } else if (canvasOp_ == 15 && st_.LassoClosed && st_.LassoPointCount > 3) {
        ShiftLassoPoints(-dx, -dy);
        PaintFloatingRegion();
    }
}

void ucViewport::AdjRegionDispPos_After_FormMax() {
    if (!hasImage() || !RegionMoveReady())
        return;
    const bool running = Timer1.Enabled();
    StopMarchingAnts();
    // The old start is saved before the refresh overwrites it; the lasso points further down need
    // the difference.
    const int32_t oldX = st_.VisibleStartX, oldY = st_.VisibleStartY;
    RefreshVisibleStart();
    const float wv = float(Rounded(st_.DragX2 - st_.DragX1)), hv = float(Rounded(st_.DragY2 - st_.DragY1));
    // The place is worked out afresh from the image pixel noted in RegionImageX rather than
    // shifted, so earlier display positions do not matter. Image pixel 110 with a view start of 40
    // at zoom 2 lands at display 140.
    st_.DragX1 = float(magnify_ * (st_.RegionImageX - st_.VisibleStartX));
    st_.DragY1 = float(magnify_ * (st_.RegionImageY - st_.VisibleStartY));
    st_.DragX2 = st_.DragX1 + wv;
    st_.DragY2 = st_.DragY1 + hv;
    ResetDragPoints(st_.DragX1, st_.DragY1);
    ViewportResize();
    if (regionMoveReady_) {
        if (canvasOp_ == 11 || canvasOp_ == 12) {
            UpdateRegionDragging();
            // The composite just made is unblended, so the blend has to be repeated to look as it
            // did before.
            if (regionTranslucent_)
                UpdateRegionDragging_Process_Translucent();
        } else if (canvasOp_ == 15 && st_.LassoClosed && st_.LassoPointCount > 3) {
            RefreshVisibleStart();
            const int32_t dx = (st_.VisibleStartX - oldX) * magnify_,
                          dy = (st_.VisibleStartY - oldY) * magnify_;
            ShiftLassoPoints(-dx, -dy);
            PaintFloatingRegion();
        }
    }
    if (running)
        StartMarchingAnts();
}

// ---- flips and quarter turns ------------------------------------------------------------------------
void ucViewport::doRotateOperation(int16_t inOperation) {
    // 0 mirrors left to right, 1 mirrors top to bottom, 2 is a quarter turn anticlockwise and 3
    // clockwise. Other values are ignored.
    if (inOperation < 0 || inOperation > 3)
        return;
    // With nothing floating, the operation applies to the whole image, and the view is then laid
    // out for its new size.
    if (!regionMoveReady_) {
        DIB.RotateDIB(DIB, inOperation);
        ViewportResize();
        return;
    }
    ViewportResize();
    DIBregion.RotateDIB(DIBregion, inOperation);
    if (regionTransparent_ || translucentTransparent_ || canvasOp_ == 12)
        DIBmask.RotateDIB(DIBmask, inOperation);
    if (inOperation >= 2) {
        // A quarter turn swaps the sides around a fixed top-left corner: a 20 x 10 region with
        // spans of 19 and 9 gets spans of 9 and 19.
        const int32_t ew = Rounded(st_.DragX2 - st_.DragX1) + 1, eh = Rounded(st_.DragY2 - st_.DragY1) + 1;
        st_.DragX2 = st_.DragX1 + float(eh - 1);
        st_.DragY2 = st_.DragY1 + float(ew - 1);
        GetRegionDragLimits(DIBregion, DIB);
        // The whole snapshot is put back because RestoreUnderRegion would use the new size at the
        // old place and leave behind the part that only the old shape covered.
        blitDIB(DIBsnap, DIB, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
    }
    if (canvasOp_ != 15) {
        UpdateRegionDragging();
        if (regionTranslucent_)
            UpdateRegionDragging_Process_Translucent();
        return;
    }
    if (st_.LassoClosed && st_.LassoPointCount > 3) {
        // After a quarter turn these are the turned sizes, as the drag rectangle was swapped
        // above.
        const int32_t ew = Rounded(st_.DragX2 - st_.DragX1) + 1, eh = Rounded(st_.DragY2 - st_.DragY1) + 1;
        const int32_t X1 = Rounded(st_.DragX1), Y1 = Rounded(st_.DragY1);
        for (int32_t i = 1; i <= st_.LassoPointCount && size_t(i) < st_.LassoPoints.size(); ++i) {
            ViewportPoint &p = st_.LassoPoints[size_t(i)];
            // Offsets are taken from the unmoved top-left corner before either coordinate is
            // written, because the quarter turns feed each one into the other.
            const int32_t dx = p.x - X1, dy = p.y - Y1;
            switch (inOperation) {
            case 0:
                p.x = X1 + (ew - dx);
                break;
            case 1:
                p.y = Y1 + (eh - dy);
                break;
            case 2:
                // For a 20 x 10 region turned this way eh is 20, so a point at offset (5, 3) goes
                // to (3, 15).
                p.x = X1 + dy;
                p.y = Y1 + (eh - dx);
                break;
            default:
                p.x = X1 + (ew - dy);
                p.y = Y1 + dx;
                break;
            }
        }
    }
    PaintFloatingRegion();
}
