#pragma once
// The canvas's painting tools: the common steps that run before every tool on a press, move and
// release over picDisp (the busy guard, the cross-hair, the right-button rule, the point of click)
// and the branches of the paint brush (CanvasOp 0), the eraser (1) and the spray (14). The tools
// write through the raster routines of ToolPixels and raise NotifyToPrepareUndo after each stroke.
#include "viewport/ToolPixels.h"
#include "viewport/ViewportTool.h"

#include <memory>

class ucViewport;

// Registers the painting tools with the canvas (called when the canvas is made).
void installToolEngine(ucViewport &v);

class ToolEngine : public ViewportTool {
public:
    explicit ToolEngine(ucViewport &v);
    void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;

    // The raster routines over the canvas's image (settings copied from the canvas at each event).
    ToolPixels &Pixels() { return px_; }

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
    int32_t viewCell(float v) const;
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
};
