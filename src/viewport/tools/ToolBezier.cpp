/*
 * Lays a chord by dragging, turns it into a pending cubic curve and redraws that curve as its
 * handles move. Press, Move and Release share BezierPoints and two flags in ViewportState:
 * BezierDragging while the chord is drawn, BezierInProgress while the curve can still be reshaped.
 * Release saves the image in ScratchDIB before drawing, and DrawBezierCurve starts from that copy
 * each time. Handle events pass through picDisp_DragOver to MoveBezierNode, which stores the
 * point, redraws and repaints.
 */
#include "viewport/tools/ToolBezier.h"

#include "core/basGDIProc.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/painting/Pictures.h"
#include "viewport/raster/ToolShapes.h"
#include "viewport/tools/ToolLine.h"
#include "viewport/ucViewport.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

int32_t Mag(const ucViewport &v) {
    return std::max<int32_t>(v.Magnify(), 1);
}

// The image pixel of a picDisp point, as the curve's points take it.
ViewportPoint CurvePoint(ucViewport &v, float x, float y) {
    // Must come before the visible start is read below. At magnification 4 with a start of 10, x =
    // 83 gives 20.75, cut to 20, and so pixel 30.
    v.RefreshVisibleStart();
    const ViewportState &s = v.state();
    const float M = float(Mag(v));
    return {num::CLng(std::trunc(x / M) + float(s.VisibleStartX)),
            num::CLng(std::trunc(y / M) + float(s.VisibleStartY))};
}

// The picture of a node handle: white, 5 x 5 (the handle's black frame makes it 7 x 7), so that the
// handle shows over dark and light images alike.
gdi::PicturePtr NodeMarker() {
    QImage white(5, 5, QImage::Format_RGB32);
    white.fill(Qt::white);
    return ui::Pictures::FromQImage(white);
}

} // namespace

ToolBezier::ToolBezier(ToolEngine &e) : e_(e) {
    ucViewport &v = e.View();
    for (size_t i = 0; i < v.imgNode.size(); ++i) {
        const auto index = int16_t(i);
        v.imgNode[i]->Move(0, 0, 7, 7); // a framed 7 x 7 marker, its centre 3 pixels in
        if (gdi::PicturePtr marker = NodeMarker())
            v.imgNode[i]->setPicture(marker);
        // index is copied into each handler because i changes with the loop. The handlers and the
        // renderer hold this, so the tool must outlive their use.
        v.imgNode[i]->MouseMove.connect(
            [this, index](int16_t b, int16_t s, float x, float y) { imgNode_MouseMove(index, b, s, x, y); });
        v.imgNode[i]->MouseUp.connect(
            [this, index](int16_t b, int16_t s, float x, float y) { imgNode_MouseUp(index, b, s, x, y); });
    }
    v.setBezierCurveRenderer([this] { DrawBezierCurve(); });
}

void ToolBezier::Press(ToolEngine &e, int16_t Button, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    if (!s.BezierInProgress) {
        s.BezierDragging = true;
        e.CurPointX = s.SegmentEndX = num::CLng(X);
        e.CurPointY = s.SegmentEndY = num::CLng(Y);
        float cx = 0, cy = 0;
        SnapViewPoint(X, Y, 1, Mag(v), cx, cy);
        s.LineX1 = s.LineX2 = cx;
        s.LineY1 = s.LineY2 = cy;
        s.BezierPoints[0] = CurvePoint(v, float(e.CurPointX), float(e.CurPointY));
        return;
    }
    if (Button != 2)
        return; // while a curve is pending only its handles reshape it
    // The image already holds the curve as last drawn, so fixing it only drops the handles, the
    // backup and the pending flag, and then reports the change.
    v.SetBezierNodesVisible(false);
    v.ScratchDIB.ClearUp();
    s.BezierInProgress = false;
    v.NotifyBezierStatus();
    v.NotifyToPrepareUndo();
}

void ToolBezier::Move(ToolEngine &e, int16_t, int16_t, float &X, float &Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    if (!s.BezierDragging)
        return;
    v.ClearDispOverlay();
    s.SegmentEndX = num::CLng(X), s.SegmentEndY = num::CLng(Y);
    s.LineX2 = X, s.LineY2 = Y;
    ShowLinePreview(e, false);
}

bool ToolBezier::Release(ToolEngine &e, bool, bool, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    if (!s.BezierDragging)
        return false;
    s.BezierDragging = false;
    v.RenderViewport();
    // The end comes from the last move, or from the press if there was none, and not from X and Y;
    // a plain click therefore has no length and makes no curve.
    s.BezierPoints[3] = CurvePoint(v, float(s.SegmentEndX), float(s.SegmentEndY));
    ToolPoint pts[4];
    for (size_t i = 0; i < 4; ++i)
        pts[i] = {s.BezierPoints[i].x, s.BezierPoints[i].y};
    pts[1] = pts[2] = pts[0];
    // Measured in image pixels, so at magnification 4 the chord must span about 80 view pixels.
    // BezierInProgress stays false here and the next press starts afresh.
    if (PointDistance(pts[0], pts[3]) < 20)
        return false; // too short a chord: no curve
    InitBezierControlPoints(pts);
    for (size_t i = 1; i <= 2; ++i)
        s.BezierPoints[i] = {pts[i].x, pts[i].y};
    clsDIB &backup = v.ScratchDIB;
    // The copy has to be taken before the chord is painted, or every later redraw would bring the
    // chord back.
    backup.CreateBlankDIB(v.DIB.DIBWidth(), v.DIB.DIBHeight(), 32, 0xFFFFFF, false);
    backup.PaintFromDIBtoDIB(v.DIB, backup);
    // The chord is laid thin; the curve's own style replaces it at the first redraw.
    ToolPixels &px = e.Pixels();
    const int32_t color = v.ColorToUse();
    const int32_t width = v.BezierType() == 1 ? 1 : v.BrushSize();
    if (!v.AllowAntialiasing())
        px.PaintNibLine(pts[0].x, pts[0].y, pts[3].x, pts[3].y, color, 1, true);
    else if (width == 1)
        px.BitsLineAAThinnest(pts[0].x, pts[0].y, pts[3].x, pts[3].y, color, 1, 1);
    else
        px.DrawWideAALine(pts[0].x, pts[0].y, pts[3].x, pts[3].y, color, width, true, false);
    v.SetBezierNodesVisible(true);
    v.updateBezierNodePositions();
    v.RenderViewport();
    s.BezierInProgress = true;
    float cx = X, cy = Y;
    v.UpdateCanvasCursor(cx, cy);
    return false; // the undo step comes when the curve is fixed
}

// Leaves the repaint to the caller, and does nothing when the image or the backup has no bitmap.
void ToolBezier::DrawBezierCurve() {
    ucViewport &v = e_.View();
    clsDIB &backup = v.ScratchDIB;
    if (!v.DIB.DIBhDIB() || !backup.DIBhDIB())
        return;
    const auto &b = v.state().BezierPoints;
    const int32_t color = v.ColorToUse();
    const bool filled = v.BezierType() != 0;
    // Restoring the backup first removes the curve's previous shape; without it each drag step
    // would add another curve.
    v.DIB.PaintFromDIBtoDIB(backup, v.DIB);
    if (v.GDIplusAvailable()) {
        const int32_t alpha = num::CLng(double(int32_t(v.BezierOpacity()) * 255) / 100);
        if (filled)
            GdipFillBezierAA(v.DIB, color, alpha, b[0].x, b[0].y, b[1].x, b[1].y, b[2].x, b[2].y, b[3].x,
                             b[3].y);
        else
            GdipDrawBezierAA(v.DIB, v.BrushSize(), color, alpha, b[0].x, b[0].y, b[1].x, b[1].y, b[2].x,
                             b[2].y, b[3].x, b[3].y, v.BezierRoundCap() ? 2 : 1);
        return;
    }
    // Without the graphics library: a pen curve (round ends, or square ends with bevel joins), filled
    // through a path; the fill gets a thin outline again when antialiasing is allowed.
    const gdi::HDC dc = v.DIB.DIBhDC();
    const gdi::POINT pts[4] = {{b[0].x, b[0].y}, {b[1].x, b[1].y}, {b[2].x, b[2].y}, {b[3].x, b[3].y}};
    const gdi::COLORREF c = gdi::COLORREF(color & 0xFFFFFF);
    const int32_t width = filled && v.AllowAntialiasing() ? 1 : v.BrushSize();
    gdi::HPEN pen = 0;
    if (v.BezierRoundCap()) {
        pen = gdi::CreatePen(gdi::PS_SOLID, width, c);
    } else {
        gdi::LOGBRUSH lb;
        lb.lbStyle = gdi::BS_SOLID, lb.lbColor = c;
        // Cap and join styles need a geometric pen, which CreatePen does not offer.
        pen = gdi::ExtCreatePen(gdi::PS_GEOMETRIC | gdi::PS_ENDCAP_SQUARE | gdi::PS_JOIN_BEVEL,
                                uint32_t(width), lb, 0, nullptr);
    }
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    // Between BeginPath and EndPath the curve is recorded and not drawn. StrokeAndFillPath then
    // closes the figure along its chord, outlines and fills it, and uses up the path.
    if (filled)
        gdi::BeginPath(dc);
    gdi::PolyBezier(dc, pts, 4);
    if (filled) {
        gdi::EndPath(dc);
        const gdi::HBRUSH br = gdi::CreateSolidBrush(c);
        const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, br);
        gdi::StrokeAndFillPath(dc);
        gdi::SelectObject(dc, oldBrush);
        gdi::DeleteObject(br);
        if (v.AllowAntialiasing()) {
            const gdi::HPEN thin = gdi::CreatePen(gdi::PS_SOLID, 1, c);
            // Selecting the thin pen releases the first one for deletion; pen then names the thin
            // one, so the cleanup below frees it. With the path used up, this PolyBezier draws
            // directly.
            gdi::SelectObject(dc, thin);
            gdi::DeleteObject(pen);
            pen = thin;
            gdi::PolyBezier(dc, pts, 4);
        }
    }
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

// The handles are placed last, from the new point. There is no test for a pending curve here;
// picDisp_DragOver makes it.
void ToolBezier::MoveBezierNode(int16_t Index, float x, float y) {
    if (Index < 0 || Index > 3)
        return;
    ucViewport &v = e_.View();
    v.state().BezierPoints[size_t(Index)] = CurvePoint(v, x, y);
    DrawBezierCurve();
    v.RenderViewport();
    v.updateBezierNodePositions();
}

void ToolBezier::imgNode_MouseMove(int16_t Index, int16_t Button, int16_t, float X, float Y) {
    if (Button != 1)
        return;
    ucViewport &v = e_.View();
    // The first move with the button held only marks the handle, and the curve follows from the
    // second one.
    if (dragNode_ != Index) {
        dragNode_ = Index; // the handle's drag starts
        return;
    }
    // X and Y are relative to the handle, so its corner is added: a handle at left 57 with X = 5
    // gives picDisp x 62.
    const ui::Image &node = *v.imgNode[size_t(Index)];
    picDisp_DragOver(Index, float(node.Left()) + X, float(node.Top()) + Y);
}

void ToolBezier::imgNode_MouseUp(int16_t Index, int16_t, int16_t, float X, float Y) {
    // A click without a move never set dragNode_, so it leaves the curve as it is.
    if (dragNode_ != Index)
        return;
    const ui::Image &node = *e_.View().imgNode[size_t(Index)];
    picDisp_DragDrop(Index, float(node.Left()) + X, float(node.Top()) + Y);
}

void ToolBezier::picDisp_DragOver(int16_t Index, float X, float Y) {
    if (e_.View().state().BezierInProgress)
        MoveBezierNode(Index, X, Y);
}

void ToolBezier::picDisp_DragDrop(int16_t Index, float X, float Y) {
    // The drop applies the final position like any drag step, then clears dragNode_ even if the
    // curve is no longer pending.
    picDisp_DragOver(Index, X, Y);
    dragNode_ = -1;
}
