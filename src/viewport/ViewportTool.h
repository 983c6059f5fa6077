#pragma once
// The seam between the canvas and its tools: a tool handles the mouse and keys of the canvas's
// view picDisp for one value of CanvasOp. The canvas hands every press, move and release over
// picDisp to the tool registered for the current CanvasOp (ucViewport::setTool); the canvas's own
// tools (hand scrolling, the magnifying glass, the rectangle, oval and lasso selections) are
// registered this way at creation, and the tool engine registers the painting tools the same way,
// replacing any of them.
//
// Positions are in picDisp pixels, Button and Shift as the toolkit gives them (1 left, 2 right,
// 4 middle; 1 Shift, 2 Ctrl, 4 Alt).
#include <cstdint>

class ucViewport;

class ViewportTool {
public:
    virtual ~ViewportTool() = default;
    virtual void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) = 0;
    virtual void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) = 0;
    virtual void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) = 0;
    // The right button goes down while the left one drags. A tool whose drag shows only a rubber
    // band on picDisp until its release takes the band back (nothing reaches the image, no event is
    // raised) and returns true; the canvas then lets neither release reach it. Returns false when
    // the drag is not one to take back: the canvas ends it as its release would.
    virtual bool TakeBackDrag(ucViewport &) { return false; }
    virtual void KeyDown(ucViewport &, int16_t &, int16_t) {}
    virtual void KeyUp(ucViewport &, int16_t &, int16_t) {}
    // The view has scrolled by dx, dy view pixels (the picture moved left and up by as much) under
    // a figure that waits for its next press (a polygon, an arc): the tool keeps the points it holds
    // in view pixels on the picture's points they were placed on, and shows its marks again when
    // the view was drawn again (`redrawn`). A gesture in flight never sees this: the canvas
    // finishes it before the view moves.
    virtual void ViewScrolled(ucViewport &, int32_t /*dx*/, int32_t /*dy*/, bool /*redrawn*/) {}
};
