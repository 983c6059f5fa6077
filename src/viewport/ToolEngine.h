#pragma once
// The canvas's painting tools: the common steps that run before every tool on a press, move and
// release over picDisp (the busy guard, the cross-hair, the right-button rule, the point of click)
// and the branches of the paint brush (CanvasOp 0), the eraser (1) and the spray (14). The tools
// write through the raster routines of ToolPixels and raise NotifyToPrepareUndo after each stroke.
#include "viewport/ToolPixels.h"
#include "viewport/ViewportTool.h"

#include <map>
#include <memory>

class ucViewport;

// Registers the painting tools with the canvas (called when the canvas is made).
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
    virtual bool Release(ToolEngine &, bool /*left*/, bool /*right*/, int16_t /*Shift*/, float /*X*/,
                         float /*Y*/) {
        return false;
    }
    virtual void KeyDown(ToolEngine &, int16_t & /*KeyCode*/, int16_t /*Shift*/) {}
};

class ToolEngine : public ViewportTool, public std::enable_shared_from_this<ToolEngine> {
public:
    explicit ToolEngine(ucViewport &v);
    void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;

    void KeyDown(ucViewport &v, int16_t &KeyCode, int16_t Shift) override;

    // The raster routines over the canvas's image (settings copied from the canvas at each event).
    ToolPixels &Pixels() { return px_; }
    ucViewport &View() { return v_; }
    // The scratch bitmap of the tools (the thin antialiased line, the stamp's textured copy, the
    // custom brush's translucent prints).
    clsDIB &ScratchDIB2() { return scratch2_; }

    // Registers a tool's branch for a CanvasOp value (and the engine with the canvas for it).
    void addBranch(int32_t canvasOp, std::shared_ptr<ToolBranch> branch);
    ToolBranch *branch(int32_t canvasOp) const;

    // A view value rounded (halves to even) and divided by Magnify: the image cell under it.
    int32_t viewCell(float v) const;

    // ---- the shared state of the tool engine (names as the tools use them) ---------------------
    bool Busy = false;
    int32_t VisibleStartX = 0, VisibleStartY = 0, ClickImageX = 0, ClickImageY = 0;
    int32_t CurPointX = 0, CurPointY = 0, AnchorX = 0, AnchorY = 0;
    float LastPointX = 0, LastPointY = 0;
    bool FirstMovePending = false, StrokeInProgress = false, EraseInProgress = false, StrokeMoved = false;
    bool PointOfClickShown = false;

private:
    void syncSettings();
    bool penStyle() const;
    bool customBrush() const;
    void penDot(int32_t cx, int32_t cy);
    void penSurfaceToImage();
    void brushDown(int16_t Button, float X, float Y);
    void brushMove(int16_t Shift, float X, float Y, int32_t penColor);
    void brushUp(bool right);
    void sprayDown(float X, float Y);
    void sprayMove(float X, float Y);

    ucViewport &v_;
    clsDIB scratch2_;
    ToolPixels px_;
    int32_t penColor_ = 0;
    std::map<int32_t, std::shared_ptr<ToolBranch>> branches_;
};
