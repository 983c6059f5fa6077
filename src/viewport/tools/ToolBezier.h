#pragma once
// The Bezier tool (CanvasOp 6): one cubic curve at a time. The drag lays a chord from the start to
// the end point; the release draws it thin into the image over a backup (ScratchDIB), puts the two
// control points on it and shows the four node handles imgNode(0..3). Dragging a handle, or changing
// the colour, width, opacity or cap while the curve is pending, draws the curve again over the
// backup. A right press on the canvas fixes the curve (NotifyBezierStatus, NotifyToPrepareUndo).
#include "viewport/tools/ToolEngine.h"

#include <cstdint>

class ToolBezier : public ToolBranch {
public:
    // Connects the node handles' mouse events and the canvas's redraw of a pending curve.
    explicit ToolBezier(ToolEngine &e);

    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;

    // The handles: a move with the left button held drags handle Index; while it is dragged over
    // picDisp the curve follows (DragOver), and the drop places the point (DragDrop). Positions are
    // picDisp pixels.
    void imgNode_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgNode_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_DragOver(int16_t Index, float X, float Y);
    void picDisp_DragDrop(int16_t Index, float X, float Y);
    // Moves point Index of the curve to the image pixel under picDisp point (x, y) and redraws.
    void MoveBezierNode(int16_t Index, float x, float y);
    // Draws the curve into the image over a fresh copy of the backup (no repaint).
    void DrawBezierCurve();
    // The handle being dragged, -1 for none.
    int16_t DraggedNode() const { return dragNode_; }

private:
    ToolEngine &e_;
    int16_t dragNode_ = -1;
};
