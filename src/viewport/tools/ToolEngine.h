#pragma once
// The canvas's tool engine: the common steps that run on every press, move and release over picDisp
// for every CanvasOp (the busy guard, the cross-hair lines, the right-button rule, the point of click,
// the move's bounds, the RGB tooltip, the double-click release), the drag routines the tools share,
// and the branches of the paint brush (CanvasOp 0), the eraser (1) and the spray (14). The other
// tools hand their own press, move and release to the engine as ToolBranch objects. The tools write
// through the raster routines of ToolPixels and raise NotifyToPrepareUndo after each change.
#include "platform/ui/CoalescedWork.h"
#include "viewport/ViewportTool.h"
#include "viewport/raster/ToolPixels.h"
#include "viewport/ucViewport.h"

#include <map>
#include <memory>

// Registers the tool engine with the canvas for every CanvasOp (called when the canvas is made).
void installToolEngine(ucViewport &v);

class ToolEngine;

// One tool's own branch (the line, the shapes, the fill ...): the engine runs its common steps and
// then hands the press, move and release to the branch registered for the current CanvasOp.
class ToolBranch {
public:
    virtual ~ToolBranch() = default;
    virtual void Press(ToolEngine &, int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) {}
    // X and Y may have been clamped by the common steps.
    virtual void Move(ToolEngine &, int16_t /*Button*/, int16_t /*Shift*/, float & /*X*/, float & /*Y*/) {}
    // Returns true when the release wrote into DIB: the engine then raises NotifyToPrepareUndo.
    // left and right tell the button (a release after a double click with the polygon tool counts
    // as a right-button release).
    virtual bool Release(ToolEngine &, bool /*left*/, bool /*right*/, int16_t /*Shift*/, float /*X*/,
                         float /*Y*/) {
        return false;
    }
    virtual void KeyDown(ToolEngine &, int16_t & /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void KeyUp(ToolEngine &, int16_t & /*KeyCode*/, int16_t /*Shift*/) {}
    // The view scrolled under the branch's figure (ViewportTool::ViewScrolled).
    virtual void Scrolled(ToolEngine &, int32_t /*dx*/, int32_t /*dy*/, bool /*redrawn*/) {}
    // A right press while the left button drags, refused by the right-button rule: a branch whose
    // drag shows only a rubber band until its release takes it back (nothing drawn, no event) and
    // returns true; the others return false and their drag ends as its release would.
    virtual bool TakeBackBand(ToolEngine &) { return false; }
};

class ToolEngine : public ViewportTool, public std::enable_shared_from_this<ToolEngine> {
    ucViewport &v_;
    ViewportState &st_;

public:
    explicit ToolEngine(ucViewport &v);
    void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    bool TakeBackDrag(ucViewport &v) override;

    void KeyDown(ucViewport &v, int16_t &KeyCode, int16_t Shift) override;
    void KeyUp(ucViewport &v, int16_t &KeyCode, int16_t Shift) override;
    void ViewScrolled(ucViewport &v, int32_t dx, int32_t dy, bool redrawn) override;

    // The raster routines over the canvas's image (settings copied from the canvas at each event).
    ToolPixels &Pixels() { return px_; }
    ucViewport &View() { return v_; }
    // The shared state of the canvas's tools (the members below name the same fields).
    ViewportState &State() { return st_; }

    // Registers a tool's branch for a CanvasOp value (and the engine with the canvas for it).
    void addBranch(int32_t canvasOp, std::shared_ptr<ToolBranch> branch);
    ToolBranch *branch(int32_t canvasOp) const;

    // ---- view values and image pixels ------------------------------------------------------------
    // A view value rounded (halves to even) and divided by Magnify: the image cell under it.
    int32_t viewCell(float v) const;
    // A snapped view value: Magnify times the cell (the top-left corner of the pixel's cell).
    float SnapView(float v) const;
    // The image pixel under a view point: rounded, divided by Magnify, plus the first visible column
    // and row (refreshed first).
    void ViewToImage(float X, float Y, int32_t &outX, int32_t &outY);
    // The colour (0x00BBGGRR) of the screen pixel of picDisp under the rounded view point: what the
    // view shows there, overlays and floating region included; -1 outside picDisp.
    int32_t ScreenColorAt(float X, float Y) const;

    // ---- drag routines ---------------------------------------------------------------------------
    // The candidate left (top) of a dragged floating region or glass held by the drag limits: the
    // lower bound is Magnify x DragMinX (DragMinY), the upper (DragMaxX - VisibleStartX) x Magnify.
    float ClampFloatX(float F) const;
    float ClampFloatY(float F) const;
    // The drag rectangle and the rubber-band line made square on the larger side; the rectangle
    // clipped to picDisp and its far corner snapped (the line and polygon tools).
    void ConstrainDragToSquare();
    // The same on the smaller side for the rectangle, oval and region tools (the larger for an oval
    // allowed over the edge, a rotated oval and the other tools).
    void ConstrainShapeDragToSquare();
    // Cross-hair lines through (X, Y) on picDisp, inverted and dotted, after clearing the overlay.
    void DrawXYLines(float X, float Y);
    // Widens a rectangle by half the outline's width on every side when BrushSize is 2 or more.
    void InflateRectForBrush(int32_t &X1, int32_t &Y1, int32_t &X2, int32_t &Y2, int32_t Size) const;
    // ResetDragPoints, NormalizeDragRect and GetRegionDragLimits are the canvas's (ucViewport).

    // ---- the shared state of the canvas's tools (the canvas's ViewportState, by name) -------------
    bool &Busy = st_.Busy;
    bool &DblClickPending = st_.DblClickPending;
    int32_t &VisibleStartX = st_.VisibleStartX, &VisibleStartY = st_.VisibleStartY;
    int32_t &ClickImageX = st_.ClickImageX, &ClickImageY = st_.ClickImageY;
    int32_t &CurPointX = st_.CurPointX, &CurPointY = st_.CurPointY;
    int32_t &SegmentEndX = st_.SegmentEndX, &SegmentEndY = st_.SegmentEndY;
    int32_t &AnchorX = st_.AnchorX, &AnchorY = st_.AnchorY;
    float &LastPointX = st_.LastPointX, &LastPointY = st_.LastPointY;
    float &FloatPosX = st_.FloatPosX, &FloatPosY = st_.FloatPosY;
    float &GrabOffsetX = st_.GrabOffsetX, &GrabOffsetY = st_.GrabOffsetY;
    float &DragX1 = st_.DragX1, &DragY1 = st_.DragY1, &DragX2 = st_.DragX2, &DragY2 = st_.DragY2;
    float &DragMinX = st_.DragMinX, &DragMinY = st_.DragMinY, &DragMaxX = st_.DragMaxX,
          &DragMaxY = st_.DragMaxY;
    float &LineX1 = st_.LineX1, &LineY1 = st_.LineY1, &LineX2 = st_.LineX2, &LineY2 = st_.LineY2;
    float &OvalRadius = st_.OvalRadius;
    bool &FirstMovePending = st_.FirstMovePending, &StrokeInProgress = st_.StrokeInProgress;
    bool &EraseInProgress = st_.EraseInProgress, &BezierDragging = st_.BezierDragging;
    bool &RegionDragging = st_.RegionDragging, &GlassDragging = st_.GlassDragging;
    bool &FilterBrushing = st_.FilterBrushing, &HandDragging = st_.HandDragging;
    bool &HandReleaseSeen = st_.HandReleaseSeen, &StrokeMoved = st_.StrokeMoved;
    bool &PointOfClickShown = st_.PointOfClickShown, &XYLinesShown = st_.XYLinesShown;
    bool &PointerOverPicture = st_.PointerOverPicture;
    clsDIB &ScratchDIB, &ScratchDIB2; // the canvas's scratch bitmaps

private:
    void syncSettings();
    void squareDrag(bool smaller);
    bool penStyle() const;
    bool customBrush() const;
    void penDot(int32_t cx, int32_t cy);
    void penSurfaceToImage();
    void brushDown(int16_t Button, float X, float Y);
    void brushMove(int16_t Shift, float X, float Y, int32_t penColor);
    void brushUp(bool right);
    void sprayDown(float X, float Y);
    void sprayMove(float X, float Y);
    void handDown(float X, float Y);
    void handMove(float X, float Y);
    void handUp(bool left, bool right, float X, float Y);
    void arrowKeyNudge(int16_t KeyCode, int16_t Shift);

    ToolPixels px_;
    int32_t penColor_ = 0;
    std::map<int32_t, std::shared_ptr<ToolBranch>> branches_;
    // The view drawn again from the image after a brush, eraser or spray motion that painted into
    // the image, once for the motions handled together; the release runs it when it still waits.
    ui::CoalescedWork viewRefresh_{[this] { v_.RefreshViewFromDIB(); }};
};

// The engine's own branches: the rectangular and oval regions (CanvasOp 11, 12), the lasso (15) and
// the magnifying glass (18).
class ToolRegionBranch : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    bool TakeBackBand(ToolEngine &e) override;
    // A right press outside a floating region puts it at the pointer (centred in the view with a
    // modifier key, after scrolling to the middle with Ctrl); dx, dy tell how far it went.
    static void PlaceByRightClick(ToolEngine &e, int16_t Shift, float X, float Y, int32_t &dx, int32_t &dy);

private:
    static void Drop(ToolEngine &e);
    static void MoveEdge(ToolEngine &e, float X, float Y);
};

class ToolLassoBranch : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    bool TakeBackBand(ToolEngine &e) override;
    void KeyUp(ToolEngine &e, int16_t &KeyCode, int16_t Shift) override;
};

class ToolGlassBranch : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
};
