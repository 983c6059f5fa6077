/*
 * Routes mouse and key events on the canvas to the painting tool chosen by CanvasOp: brush, eraser
 * and spray are handled here, other values by a registered ToolBranch. A press fixes the visible
 * offset and the first point, moves carry the stroke on, and the release finishes the pixels and
 * raises NotifyToPrepareUndo. Dab styles write straight into DIB in image cells, while the pen
 * works in view cells and at zoom 1 draws on picDisp until the release copies the stroke into DIB.
 * CurPoint and LastPoint therefore change their meaning with the style.
 */
#include "viewport/ToolEngine.h"

#include "platform/sys/Numbers.h"
#include "viewport/ToolCustomBrush.h"
#include "viewport/ToolFillTool.h"
#include "viewport/ToolFilterBrushTool.h"
#include "viewport/ToolStampTool.h"
#include "viewport/ucViewport.h"

#include <algorithm>

void installToolEngine(ucViewport &v) {
    // The engine must be owned by a shared_ptr before addBranch runs, because addBranch calls
    // shared_from_this.
    auto engine = std::make_shared<ToolEngine>(v);
    for (int32_t op : {0, 1, 14})
        v.setTool(op, engine);
    // The tools with branches of their own register them here.
    engine->addBranch(2, std::make_shared<FillBranch>());
    engine->addBranch(13, std::make_shared<StampBranch>());
    engine->addBranch(16, std::make_shared<ReplaceColorBranch>());
    engine->addBranch(17, std::make_shared<ColorPickerBranch>());
    engine->addBranch(19, std::make_shared<FilterBrushBranch>(*engine));
}

// The class declares scratch2_ before px_, so it is already constructed when px_ receives it. The
// lambdas hold this engine's address and are valid only while it lives.
ToolEngine::ToolEngine(ucViewport &v) : v_(v), px_(v.DIB, v.DIBsnap, scratch2_) {
    px_.RefreshViewFromDIB = [this] { v_.RefreshViewFromDIB(); };
    px_.RenderViewport = [this] { v_.RenderViewport(); };
}

void ToolEngine::addBranch(int32_t canvasOp, std::shared_ptr<ToolBranch> branch) {
    branches_[canvasOp] = std::move(branch);
    v_.setTool(canvasOp, shared_from_this());
}

ToolBranch *ToolEngine::branch(int32_t canvasOp) const {
    const auto it = branches_.find(canvasOp);
    return it == branches_.end() ? nullptr : it->second.get();
}

void ToolEngine::KeyDown(ucViewport &v, int16_t &KeyCode, int16_t Shift) {
    if (ToolBranch *b = branch(v.CanvasOp()))
        b->KeyDown(*this, KeyCode, Shift);
}

void ToolEngine::syncSettings() {
    px_.ColorToUse = v_.ColorToUse();
    px_.AllowAntialiasing = v_.AllowAntialiasing();
    px_.GDIplusAvailable = v_.GDIplusAvailable();
    px_.PolygonOpacity = v_.PolygonOpacity();
}

int32_t ToolEngine::viewCell(float v) const {
    // For example, 13.6 at Magnify 4 rounds to 14 and gives cell 3. The lower limit of 1 rules out
    // dividing by zero or by a negative zoom.
    return num::CLng(v) / std::max<int32_t>(v_.Magnify(), 1);
}

// The paint brush's custom brush (style 9 moves like 8).
bool ToolEngine::customBrush() const {
    return v_.CanvasOp() == 0 && (v_.BrushStyle() == 8 || v_.BrushStyle() == 9);
}

// These styles are drawn by penDot once the pointer moves. Style 2 counts only when opaque, since
// penDot overwrites pixels and does not mix them.
bool ToolEngine::penStyle() const {
    const int16_t s = v_.BrushStyle();
    return s == 0 || s == 1 || (s == 2 && v_.BrushTranslucencyPercent() >= 100);
}

// ---- the common steps ---------------------------------------------------------------------------

void ToolEngine::MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) {
    (void)Shift;
    if (Busy || !v.DIB.DIBhDIB())
        return;
    if (v.XYlinesExist()) {
        v.ClearXYlines();
        v.MonitorXYdataCtrlOff();
    }
    const int32_t op = v.CanvasOp();
    // Only button 2 can be stopped here. It passes for values 3, 6 and 18 or when a region is
    // ready to move; otherwise it just clears the overlay and starts no stroke.
    if (!(op == 18 || Button != 2 || v.RegionMoveReady() || op == 3 || op == 6)) {
        v.ClearDispOverlay();
        return;
    }
    // None of the painting tools reports a point of click.
    v.DispMeasureClear();
    PointOfClickShown = false;
    v.picDisp.setDrawWidth(1);
    syncSettings();
    switch (op) {
    case 0:
    case 1:
        brushDown(Button, X, Y);
        break;
    case 14:
        sprayDown(X, Y);
        break;
    default:
        if (ToolBranch *b = branch(op))
            b->Press(*this, Button, Shift, X, Y);
        break;
    }
}

void ToolEngine::MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) {
    if (Busy)
        return;
    // Moves outside the client area are dropped. LastPoint stays, so a brush stroke that comes
    // back in is joined to the last inside point.
    if (X < 0 || Y < 0 || X > float(v.picDisp.clientWidthPx() - 1) ||
        Y > float(v.picDisp.clientHeightPx() - 1))
        return;
    if (v.TranslucencyPending())
        v.UpdateRegionDragging_Process_Translucent();
    if (v.XYlinesExist())
        v.ClearXYlines();
    float cx = X, cy = Y;
    v.UpdateCanvasCursor(cx, cy);
    syncSettings();
    switch (v.CanvasOp()) {
    case 0:
        if (StrokeInProgress)
            brushMove(Shift, X, Y, v.ColorToUse());
        break;
    case 1:
        if (EraseInProgress)
            brushMove(Shift, X, Y, penColor_);
        break;
    case 14:
        if (StrokeInProgress)
            sprayMove(X, Y);
        break;
    default:
        if (ToolBranch *b = branch(v.CanvasOp()))
            b->Move(*this, Button, Shift, X, Y);
        break;
    }
}

void ToolEngine::MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) {
    if (Busy)
        return;
    const bool right = Button == 2;
    const int32_t op = v.CanvasOp();
    if (op > 20)
        return;
    switch (op) {
    case 0:
        StrokeInProgress = false;
        brushUp(right);
        break;
    case 1:
        EraseInProgress = false;
        brushUp(right);
        break;
    case 14:
        StrokeInProgress = false;
        px_.UnlockDIBBits();
        break;
    default:
        if (ToolBranch *b = branch(op); !b || !b->Release(*this, Button == 1, right, Shift, X, Y))
            return;
        break;
    }
    v.NotifyToPrepareUndo();
}

// ---- paint brush and eraser ---------------------------------------------------------------------

void ToolEngine::brushDown(int16_t, float X, float Y) {
    const bool erase = v_.CanvasOp() == 1;
    StrokeMoved = false;
    // Read once per stroke; the moves reuse these offsets. Anchor is in view cells and ClickImage
    // in image cells: X = 50 at Magnify 4 with a visible start of 100 gives 12 and 112.
    v_.GetVisibleStartInfo(VisibleStartX, VisibleStartY);
    AnchorX = viewCell(X), AnchorY = viewCell(Y);
    ClickImageX = AnchorX + VisibleStartX, ClickImageY = AnchorY + VisibleStartY;
    if (!erase && v_.BrushStyle() == 8) { // the custom brush
        StrokeInProgress = true;
        CustomBrushPress(*this);
        return;
    }
    const int32_t size = v_.BrushSize();
    if (erase) {
        EraseInProgress = true;
        penColor_ = v_.ErasePaintColorRef() == 0 ? 0xFFFFFF : v_.SecondColor();
        px_.LockDIBBits(penColor_);
        px_.PaintBrushDab(ClickImageX, ClickImageY, size, 0, 100);
    } else {
        StrokeInProgress = true;
        penColor_ = v_.ColorToUse();
        px_.LockDIBBits(penColor_);
        if (!penStyle()) {
            CurPointX = ClickImageX, CurPointY = ClickImageY;
            px_.PaintBrushDab(CurPointX, CurPointY, size, v_.BrushStyle(), v_.BrushTranslucencyPercent());
            LastPointX = float(CurPointX), LastPointY = float(CurPointY);
            v_.RefreshViewFromDIB();
            return;
        }
        if (v_.BrushStyle() == 0 && v_.AllowAntialiasing())
            px_.PaintRoundNib(ClickImageX, ClickImageY, size, true, false);
        else
            px_.PaintBrushDab(ClickImageX, ClickImageY, size, v_.BrushStyle() == 1 ? 1 : 0, 100);
    }
    v_.RefreshViewFromDIB();
    // The dab just laid is provisional, for the eraser too: it stays if the button is released in
    // the same cell, but the first move to another cell takes it out and starts again with penDot.
    FirstMovePending = true;
    // The pen goes on in view cells, unlike the dab styles above, because penDot adds the view's
    // offsets itself.
    CurPointX = AnchorX, CurPointY = AnchorY;
    LastPointX = float(CurPointX), LastPointY = float(CurPointY);
}

// A round dot of the pen, BrushSize pixels across, at a view cell: on picDisp at zoom 1 (the image
// receives the stroke at the release), else straight into the image's visible part (the 1:1 copy of
// the visible area and its copy back into the image are the same pixels).
void ToolEngine::penDot(int32_t cx, int32_t cy) {
    const ViewportState &st = v_.state();
    const bool onView = v_.Magnify() == 1;
    const gdi::HDC dc = onView ? v_.picDisp.hDC() : v_.DIB.DIBhDC();
    const int32_t x = onView ? cx + st.StretchDestX : cx + st.StretchSrcX;
    const int32_t y = onView ? cy + st.StretchDestY : cy + st.StretchSrcY;
    const int32_t w = std::max<int32_t>(v_.BrushSize(), 1);
    const gdi::COLORREF c = gdi::COLORREF(penColor_ & 0xFFFFFF);
    if (w == 1) {
        gdi::SetPixelV(dc, x, y, c);
        return;
    }
    const gdi::HBRUSH br = gdi::CreateSolidBrush(c);
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, br);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_PEN));
    // With no outline the ellipse ends one pixel short of the box's usual extent, hence the extra
    // 1. For w = 7 at x = 10 the box runs from 7 to 15 and the dot covers 7 to 13, centred on 10.
    const int32_t l = x - w / 2, t = y - w / 2;
    gdi::Ellipse(dc, l, t, l + w + 1, t + w + 1);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(br);
}

void ToolEngine::penSurfaceToImage() {
    // This copies without scaling, so it fits only zoom 1, and it takes whatever stands on picDisp
    // in that area, not just the stroke.
    const ViewportState &st = v_.state();
    gdi::BitBlt(v_.DIB.DIBhDC(), st.StretchSrcX, st.StretchSrcY, st.StretchSrcW, st.StretchSrcH,
                v_.picDisp.hDC(), st.StretchDestX, st.StretchDestY, gdi::SRCCOPY);
}

void ToolEngine::brushMove(int16_t Shift, float X, float Y, int32_t penColor) {
    penColor_ = penColor;
    const int32_t cellX = viewCell(X), cellY = viewCell(Y);
    // Movement inside the pressed cell is ignored, so a slightly shaky click stays a single dab.
    // Once the cell has been left, returning to it counts as drawing.
    if (!StrokeMoved) {
        if (cellX == AnchorX && cellY == AnchorY)
            return;
        StrokeMoved = true;
    }
    if (customBrush()) {
        CustomBrushMove(*this, Shift, X, Y);
        return;
    }
    const bool pen = v_.CanvasOp() == 1 || penStyle();
    if (FirstMovePending) {
        FirstMovePending = false;
        if (pen) {
            // The press dab goes: the stroke is drawn again from the press cell with the pen.
            PixelArrayView img, snap;
            // DIBsnap has to hold the image from before the press and match DIB in size, since one
            // length serves both. The view is refreshed before penDot so that the old dab is gone
            // from picDisp too.
            MapDIBToPixelArray(img, v_.DIB);
            MapDIBToPixelArray(snap, v_.DIBsnap);
            if (img.attached() && snap.attached())
                std::copy(&snap(0, 0), &snap(0, 0) + size_t(img.width()) * img.height(), &img(0, 0));
            v_.RefreshViewFromDIB();
            v_.picDisp.setAutoRedraw(true);
            penDot(CurPointX, CurPointY);
        }
    }
    const int32_t vsx = pen ? 0 : VisibleStartX, vsy = pen ? 0 : VisibleStartY;
    // Value 1 in Shift holds the column and value 2 the row at its previous position, which gives
    // straight vertical or horizontal strokes.
    if (!(Shift & 1))
        CurPointX = cellX + vsx;
    if (!(Shift & 2))
        CurPointY = cellY + vsy;
    const ToolPoint last{num::CLng(LastPointX), num::CLng(LastPointY)}, cur{CurPointX, CurPointY};
    const int32_t n = PointDistance(last, cur);
    auto mark = [&](ToolPoint p) {
        if (pen)
            penDot(p.x, p.y);
        else
            px_.PaintBrushDab(p.x, p.y, v_.BrushSize(), v_.BrushStyle(), v_.BrushTranslucencyPercent());
    };
    // The previous event has already marked last, so the loop starts at 1; a distance of 0 marks
    // nothing.
    if (n == 1)
        mark(cur);
    else
        for (int32_t i = 1; i <= n; ++i)
            mark(PointAlongSegment(last, cur, i));
    // At zoom 1 the pen's dots are not in DIB yet, so redrawing from DIB would wipe them; picDisp
    // is refreshed from its own surface instead.
    if (pen && v_.Magnify() == 1) {
        v_.picDisp.setAutoRedraw(false);
        v_.picDisp.Refresh();
        v_.picDisp.setAutoRedraw(true);
    } else {
        v_.RefreshViewFromDIB();
    }
    LastPointX = float(CurPointX), LastPointY = float(CurPointY);
}

void ToolEngine::brushUp(bool right) {
    if (customBrush())
        CustomBrushRelease(*this);
    const bool pen = v_.CanvasOp() == 1 || penStyle();
    if (pen) {
        // A click without movement already has its dab in DIB, and at other zooms penDot wrote
        // there directly, so neither needs the copy. A right release at zoom 1 skips it too, which
        // leaves the moved stroke out of DIB.
        if (!right && StrokeMoved && v_.Magnify() == 1) {
            penSurfaceToImage();
            v_.RenderViewport();
        }
        v_.picDisp.setAutoRedraw(false);
        v_.picDisp.setDrawWidth(1);
        v_.picDisp.setForeColor(0);
    }
    px_.UnlockDIBBits();
}

// ---- spray --------------------------------------------------------------------------------------

void ToolEngine::sprayDown(float X, float Y) {
    StrokeInProgress = true;
    // The lock is held through all the moves and is released in MouseUp.
    px_.LockDIBBits(v_.ColorToUse());
    v_.GetVisibleStartInfo(VisibleStartX, VisibleStartY);
    CurPointX = viewCell(X) + VisibleStartX, CurPointY = viewCell(Y) + VisibleStartY;
    px_.SprayDab(CurPointX, CurPointY, v_.BrushSize(), v_.SprayDensity(), v_.SprayTranslucencyPercent());
    v_.RefreshViewFromDIB();
}

void ToolEngine::sprayMove(float X, float Y) {
    // Each move event lays one dab with no points filled in between, so quick movement leaves
    // separate spots. The offsets are those read at the press.
    CurPointX = viewCell(X) + VisibleStartX, CurPointY = viewCell(Y) + VisibleStartY;
    px_.SprayDab(CurPointX, CurPointY, v_.BrushSize(), v_.SprayDensity(), v_.SprayTranslucencyPercent());
    v_.RefreshViewFromDIB();
}
