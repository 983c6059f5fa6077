/*
 * Routes the viewport's mouse and key events to the drawing tools. Each event first passes the
 * common steps (measurements, cross-hair, cursor, settings), then goes by CanvasOp to the hand,
 * brush, eraser or spray code here, or to the branch registered for that op. A stroke runs press,
 * moves, release: the press records the anchor and the visible start that later moves rely on, and
 * the release closes the stroke and asks for an undo step if the image changed. While Busy is set,
 * mouse events are ignored.
 */
#include "viewport/tools/ToolEngine.h"

#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "viewport/raster/ToolGeometry.h"
#include "viewport/tools/ToolArc.h"
#include "viewport/tools/ToolBezier.h"
#include "viewport/tools/ToolCustomBrush.h"
#include "viewport/tools/ToolFillTool.h"
#include "viewport/tools/ToolFilterBrushTool.h"
#include "viewport/tools/ToolLine.h"
#include "viewport/tools/ToolOval.h"
#include "viewport/tools/ToolPolygon.h"
#include "viewport/tools/ToolRectangle.h"
#include "viewport/tools/ToolStampTool.h"
#include "viewport/ucViewport.h"

#include <QCursor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

void installToolEngine(ucViewport &v) {
    // The engine must be owned by a shared_ptr before the first addBranch, which calls
    // shared_from_this.
    auto engine = std::make_shared<ToolEngine>(v);
    // The engine runs the common steps for every CanvasOp (a value without a branch gets only them).
    for (int32_t op = 0; op <= 20; ++op)
        v.setTool(op, engine);
    v.setTool(ucViewport::kAnyOtherCanvasOp, engine);
    // The tools with branches of their own register them here.
    engine->addBranch(5, std::make_shared<ToolArc>());
    // One instance serves both ops, so whatever state the branch keeps is shared between them.
    auto rectangle = std::make_shared<ToolRectangle>();
    engine->addBranch(7, rectangle);
    engine->addBranch(8, rectangle);
    auto oval = std::make_shared<ToolOval>();
    engine->addBranch(9, oval);
    engine->addBranch(10, oval);
    engine->addBranch(3, std::make_shared<ToolPolygon>());
    engine->addBranch(4, std::make_shared<ToolLine>());
    engine->addBranch(6, std::make_shared<ToolBezier>(*engine));
    const auto region = std::make_shared<ToolRegionBranch>();
    engine->addBranch(11, region);
    engine->addBranch(12, region);
    engine->addBranch(15, std::make_shared<ToolLassoBranch>());
    engine->addBranch(18, std::make_shared<ToolGlassBranch>());
    engine->addBranch(2, std::make_shared<FillBranch>());
    engine->addBranch(13, std::make_shared<StampBranch>());
    engine->addBranch(16, std::make_shared<ReplaceColorBranch>());
    engine->addBranch(17, std::make_shared<ColorPickerBranch>());
    engine->addBranch(19, std::make_shared<FilterBrushBranch>(*engine));
}

ToolEngine::ToolEngine(ucViewport &v)
    : v_(v), st_(v.state()), ScratchDIB(v.ScratchDIB), ScratchDIB2(v.ScratchDIB2),
      px_(v.DIB, v.DIBsnap, v.ScratchDIB2) {
    // px_ asks for redraws through these hooks. They capture this, so they must not be called
    // after the engine is gone.
    px_.RefreshViewFromDIB = [this] { v_.RefreshViewFromDIB(); };
    px_.RenderViewport = [this] { v_.RenderViewport(); };
}

void ToolEngine::addBranch(int32_t canvasOp, std::shared_ptr<ToolBranch> branch) {
    // A second registration for the same op replaces the first branch.
    branches_[canvasOp] = std::move(branch);
    v_.setTool(canvasOp, shared_from_this());
}

// Returns null for an op without a branch, such as 0, 1, 14 and 20, which the engine handles
// itself; callers have to test for it.
ToolBranch *ToolEngine::branch(int32_t canvasOp) const {
    const auto it = branches_.find(canvasOp);
    return it == branches_.end() ? nullptr : it->second.get();
}

// px_ works on its own copies of these settings. They are refreshed at each press and move before
// any tool code runs, so a colour changed in mid-stroke reaches the next mark.
void ToolEngine::syncSettings() {
    px_.ColorToUse = v_.ColorToUse();
    px_.AllowAntialiasing = v_.AllowAntialiasing();
    px_.GDIplusAvailable = v_.GDIplusAvailable();
    px_.PolygonOpacity = v_.PolygonOpacity();
}

// The paint brush's custom brush (style 9 moves like 8).
bool ToolEngine::customBrush() const {
    return v_.CanvasOp() == 0 && (v_.BrushStyle() == 8 || v_.BrushStyle() == 9);
}

// Tells which brush styles are drawn as a stroke of solid dots (penDot). Style 2 belongs to them
// only at full opacity; below 100 percent it goes through PaintBrushDab, which takes the
// translucency.
bool ToolEngine::penStyle() const {
    const int16_t s = v_.BrushStyle();
    return s == 0 || s == 1 || (s == 2 && v_.BrushTranslucencyPercent() >= 100);
}

// ---- view values and image pixels -----------------------------------------------------------------

int32_t ToolEngine::viewCell(float v) const {
    // Whole cells of the zoomed view: at zoom 4 the view value 11 lies in cell 2. A zoom below 1
    // counts as 1, which also avoids a division by zero.
    return num::CLng(v) / std::max<int32_t>(v_.Magnify(), 1);
}

float ToolEngine::SnapView(float v) const {
    return SnapViewValue(v, std::max<int32_t>(v_.Magnify(), 1));
}

void ToolEngine::ViewToImage(float X, float Y, int32_t &outX, int32_t &outY) {
    v_.ViewToImagePoint(num::CLng(X), num::CLng(Y), outX, outY);
}

int32_t ToolEngine::ScreenColorAt(float X, float Y) const {
    const gdi::COLORREF c = gdi::GetPixel(v_.picDisp.hDC(), num::CLng(X), num::CLng(Y));
    // A point GetPixel cannot read gives -1, which cannot be confused with black, 0.
    return c == gdi::CLR_INVALID ? -1 : int32_t(c);
}

// ---- drag routines ----------------------------------------------------------------------------------

float ToolEngine::ClampFloatX(float F) const {
    return ClampDragValue(F, DragMinX, DragMaxX, VisibleStartX, v_.Magnify());
}

float ToolEngine::ClampFloatY(float F) const {
    return ClampDragValue(F, DragMinY, DragMaxY, VisibleStartY, v_.Magnify());
}

void ToolEngine::squareDrag(bool smaller) {
    DragSquare d{DragX1, DragY1, DragX2, DragY2, LineX1, LineY1, LineX2, LineY2};
    ConstrainToSquare(d, smaller, v_.picDisp.clientWidthPx(), v_.picDisp.clientHeightPx(),
                      std::max<int32_t>(v_.Magnify(), 1));
    // Only the second corner is written back; the corner where the drag began stays fixed.
    DragX2 = d.DragX2, DragY2 = d.DragY2, LineX2 = d.LineX2, LineY2 = d.LineY2;
}

void ToolEngine::ConstrainDragToSquare() {
    squareDrag(false);
}

void ToolEngine::ConstrainShapeDragToSquare() {
    const int32_t op = v_.CanvasOp();
    // Ops 7, 8, 11 and 12 always pass true. The ovals, 9 and 10, do so only when their type is not
    // 1 and they may not cross the edge of the view.
    const bool smaller = op == 7 || op == 8 || op == 11 || op == 12 ||
                         ((op == 9 || op == 10) && v_.OvalType() != 1 && !v_.OvalOverEdgeAllowed());
    squareDrag(smaller);
}

void ToolEngine::DrawXYLines(float X, float Y) {
    ui::PictureBox &d = v_.picDisp;
    // The lines invert what is under them, so older ones have to go first; drawing twice over the
    // same place would cancel out.
    v_.ClearDispOverlay();
    d.setDrawMode(ui::vbInvert);
    d.setDrawStyle(ui::vbDot);
    d.Line(X, 0, X, d.clientHeightPx() - 1);
    d.Line(0, Y, d.clientWidthPx() - 1, Y);
    // Draw mode and style belong to picDisp and would affect whatever is drawn on it next, so both
    // are put back.
    d.setDrawMode(ui::vbCopyPen);
    d.setDrawStyle(ui::vbSolid);
}

void ToolEngine::InflateRectForBrush(int32_t &X1, int32_t &Y1, int32_t &X2, int32_t &Y2, int32_t Size) const {
    if (v_.BrushSize() < 2)
        return;
    // Grows the rectangle by half the line width on each side: with Size 5 the span 10 to 20
    // becomes 8 to 22. The check above looks at the view's brush size, not at Size.
    const int32_t half = Size / 2;
    X1 -= half, Y1 -= half, X2 += half, Y2 += half;
}

// ---- the common steps -------------------------------------------------------------------------------

namespace {
bool ReportsPointOfClick(int32_t op) {
    switch (op) {
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 20:
        return true;
    default:
        return false;
    }
}
} // namespace

void ToolEngine::MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) {
    if (Busy || !v.DIB.DIBhDIB())
        return;
    if (XYLinesShown) {
        v.ClearDispOverlay();
        XYLinesShown = false;
        v.MonitorXYdataCtrlOff();
    }
    const int32_t op = v.CanvasOp();
    // A right press goes on only for ops 3, 6 and 18 or when a region is ready to move; with op 4,
    // say, it just clears the overlay. This is how a right press reaches a pending Bezier curve
    // and fixes it.
    if (!(op == 18 || Button != 2 || v.RegionMoveReady() || op == 3 || op == 6)) {
        v.ClearDispOverlay();
        return;
    }
    if (ReportsPointOfClick(op)) {
        ViewToImage(X, Y, ClickImageX, ClickImageY);
        // The colour is read before the tool paints, so it is that of the pixel as the user
        // clicked it.
        v.DispPointOfClick(ClickImageX, ClickImageY, ScreenColorAt(X, Y));
        PointOfClickShown = true;
    } else {
        v.DispMeasureClear();
        PointOfClickShown = false;
    }
    // Resets what an earlier drag may have left behind before the tool sees the press.
    v.picDisp.setDrawWidth(1);
    OvalRadius = 0;
    syncSettings();
    switch (op) {
    case 0:
    case 1:
        brushDown(Button, X, Y);
        break;
    case 14:
        sprayDown(X, Y);
        break;
    case 20:
        handDown(X, Y);
        break;
    default:
        if (op <= 20)
            if (ToolBranch *b = branch(op))
                b->Press(*this, Button, Shift, X, Y);
        break;
    }
}

void ToolEngine::MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) {
    if (Busy)
        return;
    v.MoveRulerMarkers(X, Y);
    const int32_t op = v.CanvasOp();
    const float maxX = float(v.picDisp.clientWidthPx() - 1), maxY = float(v.picDisp.clientHeightPx() - 1);
    // While an oval of a type other than 1 is dragged, the pointer may leave the view; for
    // everything else such moves are dropped below.
    const bool ovalDragged = (op == 9 || op == 10) && v.OvalType() != 1 && StrokeInProgress;
    if (!ovalDragged) {
        if (X < 0 || X > maxX || Y < 0 || Y > maxY) {
            if (op == 20)
                v.RemoveDispCursor();
            return;
        }
    } else if (!v.OvalOverEdgeAllowed()) {
        // Keeps half the line width inside the view: zoom 2 and brush size 5 give h = 5, so X
        // stays between 5 and maxX - 5. The inner max keeps the bounds in order when the view is
        // narrower than the line, since std::clamp needs low <= high.
        const float h = float(v.Magnify()) * float(v.BrushSize()) / 2.0f;
        X = std::clamp(X, h, std::max(h, maxX - h));
        Y = std::clamp(Y, h, std::max(h, maxY - h));
    }
    if (v.TranslucencyPending())
        v.UpdateRegionDragging_Process_Translucent();
    if (XYLinesShown) {
        v.ClearDispOverlay();
        XYLinesShown = false;
    }
    v.UpdateCanvasCursor(X, Y);
    PointerOverPicture = true;
    if (op != 20 || v.FitInView() != 0 || HandDragging) {
        if ((op == 2 || op == 16) && v.ToShowPixelRGB()) {
            // An unreadable pixel (-1) is shown as black. Red is the lowest byte: 0x8040FF reads
            // as RGB(255, 64, 128).
            const int32_t c = std::max(ScreenColorAt(X, Y), 0);
            v.picDisp.setToolTipText(
                QStringLiteral("RGB(%1, %2, %3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
        }
    } else if (v.TurnOnXYlines() && Button != 2 && !FirstMovePending) {
        if (Shift & 2) {
            XYLinesShown = true;
            int32_t ix = 0, iy = 0;
            ViewToImage(X, Y, ix, iy);
            // The old overlay goes before the colour is read and the new lines come after it, so
            // the reported colour is never that of an inverted line.
            v.ClearDispOverlay();
            v.MonitorXYdata(ix, iy, ScreenColorAt(X, Y));
            DrawXYLines(X, Y);
        } else {
            v.MonitorXYdataCtrlOff();
        }
    }
    syncSettings();
    switch (op) {
    case 0:
        if (StrokeInProgress)
            brushMove(Shift, X, Y, v.ColorToUse());
        break;
    // The eraser keeps the colour chosen at its press, whereas the paint brush above takes the
    // current ColorToUse at each move.
    case 1:
        if (EraseInProgress)
            brushMove(Shift, X, Y, penColor_);
        break;
    case 14:
        if (StrokeInProgress)
            sprayMove(X, Y);
        break;
    case 20:
        handMove(X, Y);
        break;
    default:
        if (op <= 20)
            if (ToolBranch *b = branch(op))
                b->Move(*this, Button, Shift, X, Y);
        break;
    }
}

void ToolEngine::MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) {
    if (Busy)
        return;
    // Brings the view up to date with the moves' last marks before the release works on it.
    viewRefresh_.flush();
    bool left = Button == 1, right = Button == 2;
    // A pending double click makes this release count as a right one, whichever button it came
    // from.
    if (DblClickPending)
        left = false, right = true;
    DblClickPending = false;
    const int32_t op = v.CanvasOp();
    if (op > 20)
        return;
    // A failure inside the release ends it quietly: nothing is reported and nothing rolled back.
    try {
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
        case 20:
            handUp(left, right, X, Y);
            // Scrolling leaves the image alone, so the hand tool returns before the undo
            // notification.
            return;
        default:
            // A branch returns false when its release changed nothing that needs undoing, as after
            // a Bezier chord that is still pending.
            if (ToolBranch *b = branch(op); !b || !b->Release(*this, left, right, Shift, X, Y))
                return;
            break;
        }
        // Sent last, once the image is in its final state. It stands inside the try, so an
        // exception thrown by a receiver is swallowed too.
        v.NotifyToPrepareUndo();
    } catch (...) {
    }
}

bool ToolEngine::TakeBackDrag(ucViewport &v) {
    if (Busy || !v.DIB.DIBhDIB())
        return false;
    // The tools that take a right press (the glass, the polygon, the Bezier curve, a floating
    // region) and the freehand tools, whose stroke is in the image already, take nothing back.
    const int32_t op = v.CanvasOp();
    if (op == 18 || v.RegionMoveReady() || op == 3 || op == 6)
        return false;
    // Ops 0, 1, 14 and 20 have no branch, so the freehand tools and the hand leave here.
    ToolBranch *b = branch(op);
    if (!b)
        return false;
    viewRefresh_.flush();
    v.ClearDispOverlay();
    try {
        return b->TakeBackBand(*this);
    } catch (...) {
        return true; // as a failing release: quietly, and the drag is over
    }
}

void ToolEngine::KeyDown(ucViewport &v, int16_t &KeyCode, int16_t Shift) {
    if (ToolBranch *b = branch(v.CanvasOp()))
        b->KeyDown(*this, KeyCode, Shift);
}

void ToolEngine::ViewScrolled(ucViewport &v, int32_t dx, int32_t dy, bool redrawn) {
    if (ToolBranch *b = branch(v.CanvasOp()))
        b->Scrolled(*this, dx, dy, redrawn);
}

void ToolEngine::KeyUp(ucViewport &v, int16_t &KeyCode, int16_t Shift) {
    const int32_t op = v.CanvasOp();
    if (op == 20) {
        arrowKeyNudge(KeyCode, Shift);
        return;
    }
    if (ToolBranch *b = branch(op))
        b->KeyUp(*this, KeyCode, Shift);
}

// ---- the hand tool ------------------------------------------------------------------------------------

void ToolEngine::handDown(float X, float Y) {
    HandDragging = false;
    // Holds back the cross-hair in MouseMove while the button is down, even if scrolling is not
    // possible; handUp clears it.
    FirstMovePending = true;
    if (!v_.HandScrollEnabled())
        return;
    if (!v_.HasScrollBarVisible() || v_.FitInView() != 0)
        return;
    // DoEvents may deliver the release while this press is still running. The flag is cleared just
    // before and set by handUp, so a release seen in between prevents a drag that nothing would
    // end.
    HandReleaseSeen = false;
    ui::DoEvents();
    v_.SetDispCursor(QStringLiteral("HANDON"));
    AnchorX = num::CLng(X), AnchorY = num::CLng(Y);
    if (HandReleaseSeen) {
        HandDragging = false;
        v_.SetDispCursor(QStringLiteral("HANDOFF"));
    } else {
        HandDragging = true;
    }
}

void ToolEngine::handMove(float X, float Y) {
    if (PointOfClickShown) {
        v_.DispMeasureClear();
        PointOfClickShown = false;
    }
    if (!v_.HandScrollEnabled() || !HandDragging || !v_.HasScrollBarVisible())
        return;
    // The image follows the pointer, so the scroll value runs against it: anchor 100, pointer 90
    // and scroll 30 give 40.
    st_.ScrollX = num::CLng(float(AnchorX) - X + float(st_.ScrollX));
    st_.ScrollY = num::CLng(float(AnchorY) - Y + float(st_.ScrollY));
    if (st_.ScrollX == st_.AppliedScrollX && st_.ScrollY == st_.AppliedScrollY)
        return;
    // The inner max keeps the upper bound at 0 or more, so the clamp's range is valid even for a
    // negative maximum.
    st_.ScrollX = std::clamp(st_.ScrollX, 0, std::max(st_.ScrollMaxX, 0));
    st_.ScrollY = std::clamp(st_.ScrollY, 0, std::max(st_.ScrollMaxY, 0));
    // The anchor follows the pointer, so the next move adds only its own step. This holds at the
    // edge too: after pulling 10 pixels past scroll 0, moving back by 5 scrolls to 5 at once.
    AnchorX = num::CLng(X), AnchorY = num::CLng(Y);
    v_.ClampScrollValues();
    v_.NotifyScroll();
    v_.ViewportPicPaint();
    st_.AppliedScrollX = st_.ScrollX, st_.AppliedScrollY = st_.ScrollY;
}

void ToolEngine::handUp(bool left, bool right, float X, float Y) {
    HandDragging = false;
    FirstMovePending = false;
    HandReleaseSeen = true;
    // Reporting comes first and ends the release, whether or not the hand moved in between; the
    // cursor is then left as it is.
    if ((left && v_.ToReportLeftClickDataInScrollMode()) ||
        (right && v_.ToReportRightClickDataInScrollMode())) {
        int32_t ix = 0, iy = 0;
        ViewToImage(X, Y, ix, iy);
        v_.NotifyClickData(left ? 1 : 2, ix, iy, ScreenColorAt(X, Y));
        return;
    }
    if (!v_.HandScrollEnabled() || v_.FitInView() != 0)
        return;
    const bool scrolls = (v_.DIB.DIBWidth() > st_.ScrollMaxX || v_.DIB.DIBHeight() > st_.ScrollMaxY) &&
                         (st_.ScrollMaxX != 0 || st_.ScrollMaxY != 0);
    if (scrolls)
        v_.SetDispCursor(QStringLiteral("HANDOFF"));
    else
        v_.RemoveDispCursor();
}

// The arrow keys move the pointer by one screen pixel while the hand tool's cross-hair is shown with
// Ctrl held; the move that follows redraws the cross-hair. The pointer stays over picDisp.
void ToolEngine::arrowKeyNudge(int16_t KeyCode, int16_t Shift) {
    // Key codes 37 to 40 are left, up, right and down.
    if (v_.FitInView() != 0 || HandDragging || !(Shift & 2) || !XYLinesShown || KeyCode < 37 || KeyCode > 40)
        return;
    QPoint p = QCursor::pos();
    const QPoint local = v_.picDisp.widget() ? v_.picDisp.widget()->mapFromGlobal(p) : QPoint();
    switch (KeyCode) {
    case 37:
        if (p.x() > 0)
            p.rx() -= 1;
        break;
    case 38:
        if (p.y() > 0)
            p.ry() -= 1;
        break;
    case 39:
        if (local.x() < v_.picDisp.clientWidthPx() - 1)
            p.rx() += 1;
        break;
    default:
        if (local.y() < v_.picDisp.clientHeightPx() - 1)
            p.ry() += 1;
        break;
    }
    QCursor::setPos(p);
}

// ---- paint brush and eraser ---------------------------------------------------------------------

void ToolEngine::brushDown(int16_t, float X, float Y) {
    const bool erase = v_.CanvasOp() == 1;
    StrokeMoved = false;
    // The visible start is read once, at the press, and serves the whole stroke to turn view cells
    // into image pixels.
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
        // The erasing colour is white or the second colour, kept in penColor_ for all moves of
        // this stroke.
        penColor_ = v_.ErasePaintColorRef() == 0 ? 0xFFFFFF : v_.SecondColor();
        px_.LockDIBBits(penColor_);
        px_.PaintBrushDab(ClickImageX, ClickImageY, size, 0, 100);
    } else {
        StrokeInProgress = true;
        penColor_ = v_.ColorToUse();
        px_.LockDIBBits(penColor_);
        if (!penStyle()) {
            // For these styles CurPoint and LastPoint are image pixels, since PaintBrushDab writes
            // into the image.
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
    FirstMovePending = true;
    // For the pen they are view cells instead, because penDot adds the offset of its target
    // itself. brushMove must keep to the same choice.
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
    // With a null pen GDI leaves out one more pixel at the right and bottom, hence the + 1: width
    // 5 at x = 10 gives the box 8 to 14 and fills columns 8 to 12.
    const int32_t l = x - w / 2, t = y - w / 2;
    gdi::Ellipse(dc, l, t, l + w + 1, t + w + 1);
    // The old objects go back first, as GDI does not delete a brush that is still selected. The
    // pen is a stock object and needs no deletion.
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(br);
}

// Copies the visible area from the screen surface into the image without scaling, so it fits only
// at zoom 1, where brushUp calls it.
void ToolEngine::penSurfaceToImage() {
    const ViewportState &st = v_.state();
    gdi::BitBlt(v_.DIB.DIBhDC(), st.StretchSrcX, st.StretchSrcY, st.StretchSrcW, st.StretchSrcH,
                v_.picDisp.hDC(), st.StretchDestX, st.StretchDestY, gdi::SRCCOPY);
}

void ToolEngine::brushMove(int16_t Shift, float X, float Y, int32_t penColor) {
    penColor_ = penColor;
    const int32_t cellX = viewCell(X), cellY = viewCell(Y);
    // Moves within the press cell do nothing; at zoom 8 that is a square of 8 x 8 view pixels. A
    // plain click therefore keeps the dab laid at the press, and StrokeMoved tells brushUp so.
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
            MapDIBToPixelArray(img, v_.DIB);
            MapDIBToPixelArray(snap, v_.DIBsnap);
            // Puts the whole image back from DIBsnap in one block. The count comes from the image,
            // so the snapshot must have the same size and row layout.
            if (img.attached() && snap.attached())
                std::copy(&snap(0, 0), &snap(0, 0) + size_t(img.width()) * img.height(), &img(0, 0));
            v_.RefreshViewFromDIB();
            v_.picDisp.setAutoRedraw(true);
            // CurPoint is still the press cell here, as the lines below have not moved it yet; the
            // redrawn stroke so begins where the user pressed.
            penDot(CurPointX, CurPointY);
        }
    }
    // Pen positions stay in view cells, the others become image pixels, matching what brushDown
    // stored.
    const int32_t vsx = pen ? 0 : VisibleStartX, vsy = pen ? 0 : VisibleStartY;
    if (!(Shift & 1))
        CurPointX = cellX + vsx;
    if (!(Shift & 2))
        CurPointY = cellY + vsy;
    const ToolPoint last{num::CLng(LastPointX), num::CLng(LastPointY)}, cur{CurPointX, CurPointY};
    // The steps begin at 1 because the last point is already marked: a distance of 4 gives the
    // marks 1 to 4, the fourth at the new point. A distance of 0 marks nothing.
    const int32_t n = PointDistance(last, cur);
    auto mark = [&](ToolPoint p) {
        if (pen)
            penDot(p.x, p.y);
        else
            px_.PaintBrushDab(p.x, p.y, v_.BrushSize(), v_.BrushStyle(), v_.BrushTranslucencyPercent());
    };
    if (n == 1)
        mark(cur);
    else
        for (int32_t i = 1; i <= n; ++i)
            mark(PointAlongSegment(last, cur, i));
    // At zoom 1 the stroke is so far only on picDisp, so that surface is shown as it is; a redraw
    // from the image would lose it. Otherwise the marks are in the image and a view refresh is
    // enough.
    if (pen && v_.Magnify() == 1) {
        v_.picDisp.setAutoRedraw(false);
        v_.picDisp.Refresh();
        v_.picDisp.setAutoRedraw(true);
    } else {
        viewRefresh_.request();
    }
    LastPointX = float(CurPointX), LastPointY = float(CurPointY);
}

void ToolEngine::brushUp(bool right) {
    if (customBrush())
        CustomBrushRelease(*this);
    const bool pen = v_.CanvasOp() == 1 || penStyle();
    if (pen) {
        // Only a moved stroke at zoom 1 still has to be copied. A plain click was painted into the
        // image at the press, and at other zooms penDot wrote there directly. The copy has to come
        // before the redraw, which takes its pixels from the image.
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
    // The lock taken here is held through all moves and given back by the release in MouseUp.
    px_.LockDIBBits(v_.ColorToUse());
    v_.GetVisibleStartInfo(VisibleStartX, VisibleStartY);
    CurPointX = viewCell(X) + VisibleStartX, CurPointY = viewCell(Y) + VisibleStartY;
    px_.SprayDab(CurPointX, CurPointY, v_.BrushSize(), v_.SprayDensity(), v_.SprayTranslucencyPercent());
    v_.RefreshViewFromDIB();
}

void ToolEngine::sprayMove(float X, float Y) {
    CurPointX = viewCell(X) + VisibleStartX, CurPointY = viewCell(Y) + VisibleStartY;
    // One dab per move event, with no steps in between as brushMove has, so a fast pointer leaves
    // gaps. The offset is the one read at the press.
    px_.SprayDab(CurPointX, CurPointY, v_.BrushSize(), v_.SprayDensity(), v_.SprayTranslucencyPercent());
    // The moves only request a refresh, while the press redraws at once; MouseUp flushes what is
    // still waiting.
    viewRefresh_.request();
}
