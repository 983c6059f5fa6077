// The selection tools: the rectangular and oval regions (CanvasOp 11, 12) and the lasso (15). A
// rubber band or a free path is lifted into the floating selection, which the mouse then moves,
// places by a right click, resizes by its edges (rectangle and oval) and drops back into the image.
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "viewport/tools/ToolEngine.h"

#include <algorithm>
#include <cmath>

namespace {
// picDisp shows the north-south or the east-west sizing arrow (over an edge zone of the region).
bool SizingArrowShown(ucViewport &v) {
    // The pointer shape itself serves as the state: Press and MoveEdge allow resizing only while
    // one of these arrows is shown.
    const int16_t p = v.picDisp.MousePointer();
    return p == ui::vbSizeNS || p == ui::vbSizeWE;
}

bool InDragRect(const ToolEngine &e, float X, float Y) {
    // Bounds are inclusive, and the corners must be in order: with DragX1 greater than DragX2 no
    // point is inside.
    return e.DragX1 <= X && X <= e.DragX2 && e.DragY1 <= Y && Y <= e.DragY2;
}

// The floating region's outline follows a dragged FloatPosX, FloatPosY.
void FollowFloatPos(ToolEngine &e) {
    const float M = float(e.View().Magnify());
    e.DragX1 = e.FloatPosX, e.DragY1 = e.FloatPosY;
    // The far corner is the start of the last pixel's cell, hence the - 1: a region 10 wide at
    // Magnify 4 with its left at 100 ends at 100 + 4 x 9 = 136.
    e.DragX2 = e.DragX1 + M * float(e.View().DIBregion.DIBWidth() - 1);
    e.DragY2 = e.DragY1 + M * float(e.View().DIBregion.DIBHeight() - 1);
}

void GrabAt(ToolEngine &e, float X, float Y) {
    // The offset is taken from the snapped pointer, and Move adds it to the snapped pointer again,
    // so the region travels in whole cells. At Magnify 4 with FloatPosX 40, a press at 50 snaps to
    // 48 and gives -8; a move to 59 snaps to 56 and puts the region at 48.
    e.GrabOffsetX = e.FloatPosX - e.SnapView(X);
    e.GrabOffsetY = e.FloatPosY - e.SnapView(Y);
}
} // namespace

// ---- right-click placement ------------------------------------------------------------------------------

void ToolRegionBranch::PlaceByRightClick(ToolEngine &e, int16_t Shift, float X, float Y, int32_t &dx,
                                         int32_t &dy) {
    ucViewport &v = e.View();
    // M divides below, so it must not be 0.
    const int32_t M = std::max<int32_t>(v.Magnify(), 1);
    v.RefreshVisibleStart();
    if (Shift & 7) {
        if ((Shift & 2) && v.HasScrollBarVisible()) {
            // A hidden scroll bar counts as position 0. The scrolling comes before the centring,
            // which only looks at the view.
            const int32_t h = v.HsbDisp.Visible() ? num::CLng(v.HsbDisp.Max() / 2.0) : 0;
            const int32_t vv = v.VsbDisp.Visible() ? num::CLng(v.VsbDisp.Max() / 2.0) : 0;
            v.SetScrollValues(h, vv, true, true);
        }
        const int32_t cx = num::CLng((float(v.picDisp.clientWidthPx()) - (e.DragX2 - e.DragX1)) / 2.0f);
        // cy is divided by M here and is a count of cells, whereas cx is still in view pixels and
        // is cut to a whole cell on the next line. At Magnify 4 a view 300 wide and an outline 36
        // wide give cx = 132, which is cell 33 and a left of 132.
        const int32_t cy = num::CLng((float(v.picDisp.clientHeightPx()) - (e.DragY2 - e.DragY1)) / 2.0f) / M;
        const float left = float(M * (cx / M)), top = float(M * cy);
        dx = num::CLng(left - e.DragX1), dy = num::CLng(top - e.DragY1);
        // Outline and FloatPos move by the same distance, so they stay in step.
        e.DragX1 += float(dx), e.DragX2 += float(dx), e.FloatPosX += float(dx);
        e.DragY1 += float(dy), e.DragY2 += float(dy), e.FloatPosY += float(dy);
        return;
    }
    // In spite of their names, ClickImageX and ClickImageY hold view coordinates here: the snapped
    // click, held within the drag limits.
    e.ClickImageX = num::CLng(e.ClampFloatX(e.SnapView(X)));
    e.ClickImageY = num::CLng(e.ClampFloatY(e.SnapView(Y)));
    // Size and distance have to be taken before DragX1 and DragY1 are overwritten; the far corner
    // is then rebuilt from the size.
    const int32_t w = num::CLng(e.DragX2 - e.DragX1), h = num::CLng(e.DragY2 - e.DragY1);
    dx = num::CLng(float(e.ClickImageX) - e.DragX1), dy = num::CLng(float(e.ClickImageY) - e.DragY1);
    e.DragX1 = float(e.ClickImageX), e.DragY1 = float(e.ClickImageY);
    e.DragX2 = e.DragX1 + float(w), e.DragY2 = e.DragY1 + float(h);
    v.ResetDragPoints(e.DragX1, e.DragY1);
    // Copies the snapshot over the whole image, replacing what DIB held, before the caller has the
    // region painted at its new place. Skipped when either bitmap does not exist.
    if (v.DIBsnap.DIBhDIB() && v.DIB.DIBhDIB())
        gdi::BitBlt(v.DIB.DIBhDC(), 0, 0, v.DIB.DIBWidth(), v.DIB.DIBHeight(), v.DIBsnap.DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
}

// ---- rectangle and oval --------------------------------------------------------------------------------

void ToolRegionBranch::Drop(ToolEngine &e) {
    ucViewport &v = e.View();
    // Read first, because the flags are cleared at the end; only a pasted or moved region calls
    // for an undo step.
    const bool changed = v.pasteOn_ || v.pasteOnText_ || v.regionPastedOrMoved_;
    v.StopMarchingAnts();
    v.RenderViewport();
    // The release of this same press still follows. With an empty rectangle it fails the size test
    // in Release, so no new region is made from the old outline.
    e.DragX1 = e.DragY1 = e.DragX2 = e.DragY2 = 0;
    if (changed)
        v.NotifyToPrepareUndo();
    v.NotifyRegionStatus();
    v.DispMeasureClear();
    e.RegionDragging = false;
    v.regionMoveReady_ = v.translucentTransparent_ = v.regionTransparent_ = v.regionTranslucent_ = false;
    v.pasteOn_ = v.pasteOnText_ = v.regionPastedOrMoved_ = false;
}

// Tries the cases in a fixed order: an edge, a right click on pasted text, a grab inside, a right
// click outside, and a drop on another press outside. Without a floating region the press starts a
// rubber band.
void ToolRegionBranch::Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    s.RegionEdge = 0;
    if (SizingArrowShown(v) && v.RegionMoveReady()) {
        // MoveEdge works from the distance to this reference point, so the edge does not jump to
        // the pointer when the drag begins.
        s.EdgeRefX = X, s.EdgeRefY = Y;
        // Each zone runs from 4 before the edge to 7 after it: with DragY1 = 100, from 96 to 107.
        // The first match wins, so a corner at the top counts as the top edge. When no zone
        // matches, RegionEdge stays 0 and MoveEdge changes nothing.
        if (e.DragY1 - 4 <= Y && Y <= e.DragY1 + 7)
            s.RegionEdge = 1;
        else if (e.DragX2 - 4 <= X && X <= e.DragX2 + 7)
            s.RegionEdge = 2;
        else if (e.DragY2 - 4 <= Y && Y <= e.DragY2 + 7)
            s.RegionEdge = 3;
        else if (e.DragX1 - 4 <= X && X <= e.DragX1 + 7)
            s.RegionEdge = 4;
        s.RegionEdgeDragging = true;
        ui::DoEvents();
        return;
    }
    e.RegionDragging = true;
    if (v.RegionMoveReady()) {
        const bool inRect = InDragRect(e, X, Y);
        if (inRect && Button == 2 && v.pasteOnText_) {
            // The drag flag set above is taken back, so that moves after this click do not carry
            // the region along.
            e.RegionDragging = false;
            v.NotifyRightClickOnPastedText();
            return;
        }
        // The rectangle is enough for CanvasOp 11; for the oval, the corners of its box count as
        // outside.
        if (inRect && (v.CanvasOp() == 11 || v.IsPointInDragOval(X, Y))) {
            GrabAt(e, X, Y);
            return;
        }
        if (Button == 2) {
            int32_t dx = 0, dy = 0;
            PlaceByRightClick(e, Shift, X, Y, dx, dy);
            v.UpdateRegionDragging();
            v.NotifyRegionMoved();
            return;
        }
        Drop(e);
        return;
    }
    v.pasteOn_ = v.pasteOnText_ = v.regionPastedOrMoved_ = false;
    // Both corners start on the same cell, so a click without a move leaves an empty rectangle,
    // which Release rejects.
    e.DragX1 = e.DragX2 = e.SnapView(X);
    e.DragY1 = e.DragY2 = e.SnapView(Y);
    v.DrawShapePreview(false);
}

// An edge follows the pointer while the region stays more than 14 view pixels high and wide.
void ToolRegionBranch::MoveEdge(ToolEngine &e, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    v.StopMarchingAnts();
    if (!SizingArrowShown(v) || (X == s.EdgeRefX && Y == s.EdgeRefY))
        return;
    const float maxX = float(v.picDisp.clientWidthPx() - 1), maxY = float(v.picDisp.clientHeightPx() - 1);
    bool applied = false;
    switch (s.RegionEdge) {
    case 1: {
        // With DragY1 = 100, EdgeRefY = 102 and Y = 110 the top goes to 108. If DragY2 is 150, 42
        // remain and the reference becomes 110; if it is 120, only 12 remain, the step is refused
        // and the reference stays at 102, so later moves are still measured from the last accepted
        // one.
        const float top = std::max(Y - s.EdgeRefY + e.DragY1, 0.0f);
        if ((applied = e.DragY2 - top > 14))
            e.DragY1 = top, s.EdgeRefY = Y;
        break;
    }
    case 2: {
        const float right = std::min(X - s.EdgeRefX + e.DragX2, maxX);
        if ((applied = right - e.DragX1 > 14))
            e.DragX2 = right, s.EdgeRefX = X;
        break;
    }
    case 3: {
        const float bottom = std::min(Y - s.EdgeRefY + e.DragY2, maxY);
        if ((applied = bottom - e.DragY1 > 14))
            e.DragY2 = bottom, s.EdgeRefY = Y;
        break;
    }
    case 4: {
        const float left = std::max(X - s.EdgeRefX + e.DragX1, 0.0f);
        if ((applied = e.DragX2 - left > 14))
            e.DragX1 = left, s.EdgeRefX = X;
        break;
    }
    default:
        break;
    }
    if (!applied)
        return;
    if (!v.UseAlternativeRegionMarquee())
        v.ClearDispOverlay();
    v.DrawShapePreview(true);
    ui::DoEvents();
}

void ToolRegionBranch::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    ucViewport &v = e.View();
    // Comes first because an edge press returns before RegionDragging is set; the next test would
    // throw the move away.
    if (e.State().RegionEdgeDragging) {
        MoveEdge(e, X, Y);
        return;
    }
    if (!e.RegionDragging)
        return;
    if (v.RegionMoveReady()) {
        // The limits are applied after the grab offset, since they hold the region's corner and
        // not the pointer.
        e.FloatPosX = e.ClampFloatX(e.SnapView(X) + e.GrabOffsetX);
        e.FloatPosY = e.ClampFloatY(e.SnapView(Y) + e.GrabOffsetY);
        FollowFloatPos(e);
        v.NormalizeDragRect();
        v.UpdateRegionDragging();
        v.NotifyRegionMoved();
        // Drop reads this flag to decide whether an undo step is needed.
        v.regionPastedOrMoved_ = true;
        return;
    }
    if (!v.UseAlternativeRegionMarquee())
        v.ClearDispOverlay();
    e.DragX2 = e.SnapView(X);
    e.DragY2 = e.SnapView(Y);
    if (Shift & 7)
        e.ConstrainShapeDragToSquare();
    v.DrawShapePreview(true);
}

bool ToolRegionBranch::Release(ToolEngine &e, bool, bool, int16_t, float, float) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    e.RegionDragging = false;
    if (s.RegionEdgeDragging) {
        if (!v.UseAlternativeRegionMarquee())
            v.ClearDispOverlay();
        // While it was dragged the edge followed the pointer freely; only now is it snapped, so
        // that the outline handed to PrepareRegionDragging has its moved edge on a cell.
        switch (s.RegionEdge) {
        case 1:
            e.DragY1 = e.SnapView(e.DragY1);
            break;
        case 2:
            e.DragX2 = e.SnapView(e.DragX2);
            break;
        case 3:
            e.DragY2 = e.SnapView(e.DragY2);
            break;
        case 4:
            e.DragX1 = e.SnapView(e.DragX1);
            break;
        default:
            break;
        }
        s.RegionEdgeDragging = false;
        v.DrawShapePreview(true);
        v.PrepareRegionDragging(0, 0, -1, -1);
        s.RegionEdge = 0;
    }
    // A new band may run up or to the left and is not normalized yet, hence the absolute values.
    // The limit is in view pixels: at Magnify 1 a difference of 1 is too small and 2 is enough,
    // while at Magnify 4 a single cell's step passes.
    if (std::abs(e.DragX2 - e.DragX1) > 1 && std::abs(e.DragY2 - e.DragY1) > 1) {
        if (!v.RegionMoveReady()) {
            v.regionMoveReady_ = true;
            v.regionTransparent_ = v.regionTranslucent_ = v.translucentTransparent_ = false;
            v.pasteOn_ = v.pasteOnText_ = v.regionPastedOrMoved_ = false;
            v.NormalizeDragRect();
            v.PrepareRegionDragging(0, 0, -1, -1);
            v.NotifyRegionStatus();
        } else if (v.regionTranslucent_) {
            v.UpdateRegionDragging_Process_Translucent();
        }
    } else {
        v.picDisp.setDrawMode(ui::vbCopyPen);
        v.picDisp.setDrawStyle(ui::vbSolid);
    }
    // The undo step for a moved region is raised when it is dropped, not at the end of each drag.
    return false;
}

// The rubber band of a new region is taken back: no region is made of it.
bool ToolRegionBranch::TakeBackBand(ToolEngine &e) {
    ucViewport &v = e.View();
    // A floating region or an edge being resized is more than a rubber band, so these drags are
    // refused and end as their release would.
    if (v.RegionMoveReady() || e.State().RegionEdgeDragging)
        return false;
    e.RegionDragging = false;
    // Collapses the band, so that a release arriving later finds nothing large enough for a
    // region.
    e.DragX2 = e.DragX1, e.DragY2 = e.DragY1;
    v.picDisp.setDrawMode(ui::vbCopyPen);
    v.picDisp.setDrawStyle(ui::vbSolid);
    return true;
}

// ---- lasso ---------------------------------------------------------------------------------------------

void ToolLassoBranch::Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    e.RegionDragging = false;
    v.RefreshVisibleStart();
    if (v.RegionMoveReady()) {
        if (InDragRect(e, X, Y) && v.IsPointInLasso(X, Y)) {
            // EdgeRefX and EdgeRefY hold the outline's position at the start of the drag here;
            // Release subtracts them to learn how far the path has to be shifted.
            s.EdgeRefX = e.DragX1, s.EdgeRefY = e.DragY1;
            GrabAt(e, X, Y);
            e.RegionDragging = true;
            return;
        }
        if (Button == 2) {
            int32_t dx = 0, dy = 0;
            ToolRegionBranch::PlaceByRightClick(e, Shift, X, Y, dx, dy);
            v.PaintFloatingRegion();
            // PlaceByRightClick moves only the rectangle, so the path's points follow by the same
            // distance before the marching ants start on them.
            v.ShiftLassoPoints(dx, dy);
            e.RegionDragging = false;
            v.StartMarchingAnts();
            return;
        }
        if (v.regionPastedOrMoved_)
            v.NotifyToPrepareUndo();
        v.RenderViewport();
        v.ClearLassoSelection();
        v.NotifyRegionStatus();
        return;
    }
    if (s.LassoClosed)
        v.RenderViewport();
    v.ClearLassoSelection();
    const ViewportPoint p{num::CLng(e.SnapView(X)), num::CLng(e.SnapView(Y))};
    // Slot 0 is only a filler: the points count from 1, so the vector holds LassoPointCount + 1
    // entries and the last point sits at index LassoPointCount.
    s.LassoPoints.assign(2, p);
    s.LassoPointCount = 1;
    e.LineX1 = float(p.x), e.LineY1 = float(p.y);
    s.LassoDrawing = true;
}

void ToolLassoBranch::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    if (v.RegionMoveReady()) {
        if (!e.RegionDragging)
            return;
        v.StopMarchingAnts();
        e.FloatPosX = e.ClampFloatX(e.SnapView(X) + e.GrabOffsetX);
        e.FloatPosY = e.ClampFloatY(e.SnapView(Y) + e.GrabOffsetY);
        FollowFloatPos(e);
        v.PaintFloatingRegion();
        v.regionPastedOrMoved_ = true;
        v.NotifyRegionMoved();
        return;
    }
    // The size test protects the read of the last point below. From 16000 points on, further moves
    // are ignored, but the path can still be closed by the release.
    if (!s.LassoDrawing || s.LassoPointCount < 1 || s.LassoPointCount >= 16000 ||
        s.LassoPoints.size() < size_t(s.LassoPointCount) + 1)
        return;
    e.LineX2 = e.SnapView(X), e.LineY2 = e.SnapView(Y);
    const ViewportPoint last = s.LassoPoints[size_t(s.LassoPointCount)];
    // A move within the same cell adds no duplicate point.
    if (num::CLng(e.LineX2) == last.x && num::CLng(e.LineY2) == last.y)
        return;
    if (v.LassoMarkPen() == 0 || (Shift & 1))
        v.ClearDispOverlay();
    if (Shift & 1) {
        // A straight segment from the last point, shown until its end point is added.
        e.LineX1 = float(last.x), e.LineY1 = float(last.y);
        ui::PictureBox &d = v.picDisp;
        d.setDrawMode(ui::vbInvert);
        d.setDrawStyle(ui::vbDot);
        d.Line(e.LineX1, e.LineY1, e.LineX2, e.LineY2);
        d.setDrawMode(ui::vbCopyPen);
        d.setDrawStyle(ui::vbSolid);
        // The segment's end is not in the path yet, so the next move with Shift starts again from
        // the same last point. LineX2 and LineY2 keep the end for KeyUp.
        s.LassoStraightPending = true;
    } else {
        // Trims leftovers so that the new point lands at the next index: with 3 points the size
        // becomes 4, the new one goes to index 4 and the count to 4.
        s.LassoPoints.resize(size_t(s.LassoPointCount) + 1);
        s.LassoPoints.push_back(ViewportPoint{num::CLng(e.LineX2), num::CLng(e.LineY2)});
        ++s.LassoPointCount;
        s.LassoStraightPending = false;
    }
    v.DrawLassoPath();
}

bool ToolLassoBranch::Release(ToolEngine &e, bool, bool, int16_t, float, float) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    s.LassoStraightPending = false;
    if (v.RegionMoveReady()) {
        if (!e.RegionDragging)
            return false;
        e.RegionDragging = false;
        if (v.regionPastedOrMoved_) {
            // The points stay put during the drag and are shifted once here by the whole distance:
            // an outline that went from 40 to 64 moves them by 24.
            v.ShiftLassoPoints(num::CLng(e.DragX1 - s.EdgeRefX), num::CLng(e.DragY1 - s.EdgeRefY));
            v.StartMarchingAnts();
        }
        return false;
    }
    if (!s.LassoDrawing)
        return false;
    s.LassoDrawing = false;
    if (v.LassoMarkPen() == 0)
        v.ClearDispOverlay();
    // A path of fewer than two points is discarded; a longer one is closed with its first point.
    const int32_t n = s.LassoPointCount;
    if (n < 2 || s.LassoPoints.size() < size_t(n) + 1) {
        v.ClearLassoSelection();
        return false;
    }
    s.LassoPoints.resize(size_t(n) + 1);
    // Index 1 is the first point, since slot 0 is the filler: 3 points become 4, the last equal to
    // the first.
    s.LassoPoints.push_back(s.LassoPoints[1]);
    ++s.LassoPointCount;
    v.DrawLassoPath();
    e.RegionDragging = false;
    if (v.MakeRegionFromLasso()) {
        s.LassoClosed = true;
        v.NotifyRegionStatus();
        v.StartMarchingAnts();
    } else {
        v.ClearLassoSelection();
    }
    return false;
}

// The path being drawn is taken back: no region is made of it.
bool ToolLassoBranch::TakeBackBand(ToolEngine &e) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    if (v.RegionMoveReady())
        return false;
    s.LassoStraightPending = false;
    if (s.LassoDrawing) {
        s.LassoDrawing = false;
        v.ClearLassoSelection();
    }
    // True even when no path is being drawn: without a floating region this tool has nothing that
    // its release would need to finish.
    return true;
}

// Releasing Shift (with a key) adds the end point of the straight segment shown.
void ToolLassoBranch::KeyUp(ToolEngine &e, int16_t &, int16_t Shift) {
    ucViewport &v = e.View();
    ViewportState &s = e.State();
    // Shift is the state after the key went up, so a set bit 1 means that Shift is still held and
    // the segment stays open.
    if ((Shift & 1) || !s.LassoStraightPending || v.RegionMoveReady())
        return;
    s.LassoStraightPending = false;
    // Replays the move to the segment's end without Shift, so that Move takes its other path and
    // appends the point. The coordinates are already snapped, and snapping them again does not
    // change them.
    e.MouseMove(v, 1, 0, e.LineX2, e.LineY2);
}
