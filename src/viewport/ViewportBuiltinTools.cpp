// The canvas's own tools.
#include "viewport/ViewportBuiltinTools.h"

#include "viewport/ucViewport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Rounds to the nearest integer, with halves going to the even neighbour in the default rounding
// mode: 2.5 gives 2, 3.5 gives 4.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}

// A view coordinate snapped down to a whole image pixel and kept inside picDisp.
float Snap(float v, int16_t M, int32_t size) {
    const int32_t s = int32_t(std::floor(v / M)) * M;
    // With M = 4 and size = 30 the upper bound is 29 / 4 * 4 = 28, the near edge of the last pixel
    // in view. The inner max keeps the clamp range valid when size is 0.
    return float(std::clamp(s, 0, std::max(0, (size - 1) / M * M)));
}

// A view coordinate snapped down to a whole image pixel, anywhere (a dragged region may leave the view).
float SnapFree(float v, int16_t M) {
    // floor keeps negative coordinates on the pixel grid: with M = 4, -3 gives -4, where
    // truncation would give 0.
    return float(int32_t(std::floor(v / M)) * M);
}

// The colour shown at an image pixel (-1 outside the image).
int32_t ShownColor(ucViewport &v, int32_t ix, int32_t iy) {
    if (!v.DIB.DIBhDIB())
        return -1;
    const gdi::COLORREF c = gdi::GetPixel(v.DIB.DIBhDC(), ix, iy);
    return c == gdi::CLR_INVALID ? -1 : int32_t(c);
}

// Moves a floating region's rectangle so that its top-left goes to view x, y, within the limits.
void MoveRegionTo(ucViewport &v, float nx, float ny) {
    ViewportState &s = v.state();
    const int16_t M = v.Magnify();
    // Has to precede the conversion below, which adds the visible start to get from view to image
    // coordinates.
    v.RefreshVisibleStart();
    // The limits are in image pixels, so the position is converted, clamped and converted back.
    // With M = 4, a visible start of 10 and DragMaxX = 12, nx = 20 becomes column 15, is held at
    // 12 and returns as (12 - 10) * 4 = 8.
    const float colX = std::clamp(float(Rounded(nx) / M + s.VisibleStartX), s.DragMinX, s.DragMaxX);
    const float colY = std::clamp(float(Rounded(ny) / M + s.VisibleStartY), s.DragMinY, s.DragMaxY);
    nx = (colX - float(s.VisibleStartX)) * M;
    ny = (colY - float(s.VisibleStartY)) * M;
    // Taken before the corners are overwritten, so the move keeps the region's size.
    const float w = s.DragX2 - s.DragX1, h = s.DragY2 - s.DragY1;
    s.FloatPosX = nx;
    s.FloatPosY = ny;
    s.DragX1 = nx;
    s.DragY1 = ny;
    s.DragX2 = nx + w;
    s.DragY2 = ny + h;
}
} // namespace

void installBuiltinViewportTools(ucViewport &v) {
    v.setTool(18, std::make_shared<ViewportGlassTool>());
    // Operations 11 and 12 share one object; it has no fields of its own, keeps the drag in the
    // viewport and tells the two apart by CanvasOp.
    const auto sel = std::make_shared<ViewportSelectionTool>();
    v.setTool(11, sel);
    v.setTool(12, sel);
    v.setTool(15, std::make_shared<ViewportLassoTool>());
}

// ---- the magnifying glass ----------------------------------------------------------------------------
void ViewportGlassTool::MouseDown(ucViewport &v, int16_t Button, int16_t, float X, float Y) {
    // A press on the glass starts a drag with whichever button; elsewhere, button 2 centres the
    // glass on the pointer and other buttons leave the glass operation.
    ViewportState &s = v.state();
    v.DispMeasureClear();
    const bool inside = s.DragX1 <= X && X <= s.DragX2 && s.DragY1 <= Y && Y <= s.DragY2;
    if (inside && v.IsPointInDragOval(X, Y)) {
        const int16_t M = v.Magnify();
        // Distance from the near edge of the pressed image pixel to the glass. With M = 4,
        // FloatPosX = 40 and X = 50 it is 40 - 48 = -8, which MouseMove adds to the pointer.
        s.GrabOffsetX = s.FloatPosX - float(M * (Rounded(X) / M));
        s.GrabOffsetY = s.FloatPosY - float(M * (Rounded(Y) / M));
        s.GlassDragging = true;
    } else if (Button == 2) {
        s.DragX1 = X - float(s.GlassWidth) / 2.0f;
        s.DragY1 = Y - float(s.GlassHeight) / 2.0f;
        // The far corner is inclusive: a glass 100 wide starting at 50 ends at 149.
        s.DragX2 = s.DragX1 + float(s.GlassWidth - 1);
        s.DragY2 = s.DragY1 + float(s.GlassHeight - 1);
        v.ResetDragPoints(s.DragX1, s.DragY1);
        v.DrawMagnifyGlass();
    } else {
        v.setCanvasOp(20);
        v.ToggleMagnifyGlass(false);
        v.NotifyCancelGlassOp();
    }
}

void ViewportGlassTool::MouseMove(ucViewport &v, int16_t, int16_t, float X, float Y) {
    ViewportState &s = v.state();
    // An image smaller than the glass in either direction leaves the glass where it is; the cursor
    // is still updated.
    if (s.GlassDragging && v.DIB.DIBhDIB() && v.DIB.DIBWidth() >= s.GlassWidth &&
        v.DIB.DIBHeight() >= s.GlassHeight) {
        s.FloatPosX = s.GrabOffsetX + X;
        s.FloatPosY = s.GrabOffsetY + Y;
        v.RefreshVisibleStart();
        const float colX = std::clamp(s.FloatPosX + float(s.VisibleStartX), s.DragMinX, s.DragMaxX);
        const float rowY = std::clamp(s.FloatPosY + float(s.VisibleStartY), s.DragMinY, s.DragMaxY);
        s.FloatPosX = colX - float(s.VisibleStartX);
        s.FloatPosY = rowY - float(s.VisibleStartY);
        s.DragX1 = s.FloatPosX;
        s.DragY1 = s.FloatPosY;
        s.DragX2 = s.DragX1 + float(s.GlassWidth - 1);
        s.DragY2 = s.DragY1 + float(s.GlassHeight - 1);
        v.DrawMagnifyGlass();
    }
    v.UpdateCanvasCursor(X, Y);
}

void ViewportGlassTool::MouseUp(ucViewport &v, int16_t, int16_t, float, float) {
    v.state().GlassDragging = false;
}

// ---- rectangular and oval selections --------------------------------------------------------------------
void ViewportSelectionTool::DropRegion(ucViewport &v) {
    ViewportState &s = v.state();
    // Read before the flags are cleared at the end. A region that was just selected, neither
    // pasted nor moved, prepares no undo.
    const bool changed = v.pasteOn_ || v.pasteOnText_ || v.regionPastedOrMoved_;
    v.StopMarchingAnts();
    v.RenderViewport();
    s.DragX1 = s.DragX2 = s.DragY1 = s.DragY2 = 0;
    if (changed)
        v.NotifyToPrepareUndo();
    // Raised with the rectangle already zeroed but before the flags below are reset, so the order
    // matters to a handler that reads them.
    v.NotifyRegionStatus();
    v.DispMeasureClear();
    s.RegionDragging = false;
    v.regionMoveReady_ = v.translucentTransparent_ = v.regionTransparent_ = v.regionTranslucent_ = false;
    v.pasteOn_ = v.pasteOnText_ = v.regionPastedOrMoved_ = false;
}

void ViewportSelectionTool::MouseDown(ucViewport &v, int16_t Button, int16_t, float X, float Y) {
    ViewportState &s = v.state();
    if (!v.DIB.DIBhDIB())
        return;
    const int16_t M = v.Magnify();
    // While a region is up, a press either grabs it or drops it. The press that drops it starts no
    // new selection; that takes another press.
    if (v.RegionMoveReady()) {
        // The far sides take in the whole last image pixel: with M = 4 and DragX2 = 40, X up to 43
        // is inside.
        const bool inRect = s.DragX1 <= X && X <= s.DragX2 + M - 1 && s.DragY1 <= Y && Y <= s.DragY2 + M - 1;
        // For the rectangle (11) the bounds are enough; the oval also needs its own test, because
        // the corners of its box lie outside it.
        const bool inside = inRect && (v.CanvasOp() == 11 || v.IsPointInDragOval(X, Y));
        if (inside) {
            if (Button == 2 && v.pasteOnText_) {
                v.NotifyRightClickOnPastedText();
                return;
            }
            s.RegionDragging = true;
            // Measured from the snapped pointer so the region moves in whole image pixels. With M
            // = 4, DragX1 = 40 and a press at 50, the offset is 40 - 48 = -8; a move to 55 snaps
            // to 52 and asks for 44.
            s.GrabOffsetX = s.DragX1 - Snap(X, M, v.picDispScaleWidth());
            s.GrabOffsetY = s.DragY1 - Snap(Y, M, v.picDispScaleHeight());
            s.LastMouseX = X;
            s.LastMouseY = Y;
            v.UpdateCanvasCursor(X, Y);
            return;
        }
        DropRegion(v);
        v.UpdateCanvasCursor(X, Y);
        return;
    }
    if (Button != 1)
        return;
    int32_t ix = 0, iy = 0;
    v.ViewToImagePoint(Rounded(X), Rounded(Y), ix, iy);
    v.DispPointOfClick(ix, iy, ShownColor(v, ix, iy));
    s.StrokeInProgress = true;
    // Both corners start on the same pixel, so a click without a drag leaves an empty rectangle,
    // which MouseUp discards.
    s.DragX1 = s.DragX2 = Snap(X, M, v.picDispScaleWidth());
    s.DragY1 = s.DragY2 = Snap(Y, M, v.picDispScaleHeight());
}

void ViewportSelectionTool::MouseMove(ucViewport &v, int16_t Button, int16_t, float X, float Y) {
    ViewportState &s = v.state();
    const int16_t M = v.Magnify();
    if (s.RegionDragging) {
        const float nx = SnapFree(X, M) + s.GrabOffsetX, ny = SnapFree(Y, M) + s.GrabOffsetY;
        const float ox = s.DragX1, oy = s.DragY1;
        MoveRegionTo(v, nx, ny);
        // The corner stays put while the pointer is within the same pixel or the region is at its
        // limit. Then nothing is redrawn or reported, and the region is not marked as moved, which
        // would make DropRegion prepare an undo.
        if (s.DragX1 != ox || s.DragY1 != oy) {
            v.UpdateRegionDragging();
            v.NotifyRegionMoved();
            v.regionPastedOrMoved_ = true;
        }
    } else if (s.StrokeInProgress && Button != 0) {
        s.DragX2 = Snap(X, M, v.picDispScaleWidth());
        s.DragY2 = Snap(Y, M, v.picDispScaleHeight());
        v.ClearDispOverlay();
        v.DrawShapePreview(true);
    }
    v.UpdateCanvasCursor(X, Y);
}

void ViewportSelectionTool::MouseUp(ucViewport &v, int16_t, int16_t, float X, float Y) {
    ViewportState &s = v.state();
    if (s.RegionDragging) {
        s.RegionDragging = false;
        if (v.regionTranslucent_)
            v.UpdateRegionDragging_Process_Translucent();
        v.UpdateCanvasCursor(X, Y);
        return;
    }
    if (!s.StrokeInProgress)
        return;
    s.StrokeInProgress = false;
    // Puts the corners in order before the size test; a drag up or to the left would otherwise
    // give negative sides and be thrown away.
    v.NormalizeDragRect();
    v.ClearDispOverlay();
    // Both sides must exceed 1 view unit; a click gives 0 and falls to the else branch, which
    // clears the rectangle.
    if (s.DragX2 - s.DragX1 > 1 && s.DragY2 - s.DragY1 > 1 && !v.regionMoveReady_) {
        v.regionMoveReady_ = true;
        v.regionTransparent_ = v.regionTranslucent_ = v.translucentTransparent_ = false;
        v.pasteOn_ = v.pasteOnText_ = v.regionPastedOrMoved_ = false;
        v.PrepareRegionDragging(0, 0, -1, -1);
        v.NotifyRegionStatus();
        v.ViewportPicPaint();
    } else {
        s.DragX1 = s.DragX2 = s.DragY1 = s.DragY2 = 0;
    }
    v.UpdateCanvasCursor(X, Y);
}

// ---- the lasso -------------------------------------------------------------------------------------------
void ViewportLassoTool::MouseDown(ucViewport &v, int16_t, int16_t, float X, float Y) {
    ViewportState &s = v.state();
    if (!v.DIB.DIBhDIB())
        return;
    const int16_t M = v.Magnify();
    // A press inside the closed outline grabs the region. One outside drops it and returns, so a
    // new outline needs a further press.
    if (v.regionMoveReady_ && s.LassoClosed) {
        if (v.IsPointInLasso(X, Y)) {
            s.RegionDragging = true;
            s.GrabOffsetX = s.DragX1 - Snap(X, M, v.picDispScaleWidth());
            s.GrabOffsetY = s.DragY1 - Snap(Y, M, v.picDispScaleHeight());
            return;
        }
        if (v.regionPastedOrMoved_)
            v.NotifyToPrepareUndo();
        v.RenderViewport();
        v.ClearLassoSelection();
        v.NotifyRegionStatus();
        v.UpdateCanvasCursor(X, Y);
        return;
    }
    if (s.LassoClosed)
        v.RenderViewport();
    v.ClearLassoSelection();
    // Slot 0 stays unused: points run from 1 to LassoPointCount, so the latest is
    // LassoPoints[LassoPointCount] and the vector holds one element more than the count.
    s.LassoPoints.assign(2, ViewportPoint{});
    s.LassoPoints[1] = ViewportPoint{int32_t(Snap(X, M, v.picDispScaleWidth())),
                                     int32_t(Snap(Y, M, v.picDispScaleHeight()))};
    s.LassoPointCount = 1;
    s.LassoDrawing = true;
}

void ViewportLassoTool::MouseMove(ucViewport &v, int16_t, int16_t Shift, float X, float Y) {
    ViewportState &s = v.state();
    const int16_t M = v.Magnify();
    if (s.LassoDrawing) {
        const ViewportPoint p{int32_t(Snap(X, M, v.picDispScaleWidth())),
                              int32_t(Snap(Y, M, v.picDispScaleHeight()))};
        const ViewportPoint last = s.LassoPoints[size_t(s.LassoPointCount)];
        // Still on the last stored pixel: no point is added and nothing is redrawn.
        if (p.x == last.x && p.y == last.y)
            return;
        if (v.LassoMarkPen() == 0 || (Shift & 1))
            v.ClearDispOverlay();
        // The point under the pointer is not stored while Shift is down. The first move to another
        // pixel after its release stores one, which turns the band into a straight side.
        if (Shift & 1) {
            // A straight rubber band from the last point.
            v.DrawLassoPath();
            v.picDisp.setDrawMode(ui::vbInvert);
            v.picDisp.setDrawStyle(ui::vbDot);
            v.picDisp.Line(last.x, last.y, p.x, p.y);
            // Back to plain drawing, or later lines on picDisp would come out inverted and dotted.
            v.picDisp.setDrawMode(ui::vbCopyPen);
            v.picDisp.setDrawStyle(ui::vbSolid);
            return;
        }
        // Stops at 15999 points, leaving room for the closing point that MouseUp adds; further
        // moves only redraw the path.
        if (s.LassoPointCount < 16000 - 1) {
            s.LassoPoints.push_back(p);
            ++s.LassoPointCount;
        }
        v.DrawLassoPath();
        return;
    }
    if (s.RegionDragging) {
        const float nx = SnapFree(X, M) + s.GrabOffsetX, ny = SnapFree(Y, M) + s.GrabOffsetY;
        const float ox = s.DragX1, oy = s.DragY1;
        MoveRegionTo(v, nx, ny);
        // Taken from how far the rectangle really went, after the limits, and not from the
        // pointer, so the outline stays in step with the region.
        const int32_t dx = Rounded(s.DragX1 - ox), dy = Rounded(s.DragY1 - oy);
        if (dx != 0 || dy != 0) {
            v.ShiftLassoPoints(dx, dy);
            v.PaintFloatingRegion();
            v.NotifyRegionMoved();
            v.regionPastedOrMoved_ = true;
        }
    }
    v.UpdateCanvasCursor(X, Y);
}

void ViewportLassoTool::MouseUp(ucViewport &v, int16_t, int16_t, float X, float Y) {
    ViewportState &s = v.state();
    if (s.RegionDragging) {
        s.RegionDragging = false;
        v.StartMarchingAnts();
        v.UpdateCanvasCursor(X, Y);
        return;
    }
    if (!s.LassoDrawing)
        return;
    s.LassoDrawing = false;
    if (s.LassoPointCount >= 2) {
        if (v.LassoMarkPen() == 0)
            v.ClearDispOverlay();
        // Closes the outline by repeating the first point: a, b, c becomes a, b, c, a with a count
        // of 4.
        s.LassoPoints.push_back(s.LassoPoints[1]);
        ++s.LassoPointCount;
        v.DrawLassoPath();
        s.RegionDragging = false;
        // LassoClosed is set only once the region exists, since MouseDown relies on it to offer a
        // grab; on failure the outline is discarded.
        if (v.MakeRegionFromLasso()) {
            s.LassoClosed = true;
            v.NotifyRegionStatus();
            v.StartMarchingAnts();
        } else {
            v.ClearLassoSelection();
        }
    } else {
        v.ClearLassoSelection();
    }
    v.UpdateCanvasCursor(X, Y);
}
