// The magnifying glass (CanvasOp 18): the round glass is dragged over the view, centred on a right
// click, and a left click outside it ends glass mode.
#include "viewport/tools/ToolEngine.h"

// A press inside the glass starts a drag, a right press outside centres the glass there, and
// another button outside leaves glass mode.
void ToolGlassBranch::Press(ToolEngine &e, int16_t Button, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    const ViewportState &s = e.State();
    v.RefreshVisibleStart();
    // The rectangle alone is not enough: its corners lie outside the round glass and count as
    // outside.
    const bool inside =
        e.DragX1 <= X && X <= e.DragX2 && e.DragY1 <= Y && Y <= e.DragY2 && v.IsPointInDragOval(X, Y);
    if (inside) {
        e.GrabOffsetX = e.FloatPosX - e.SnapView(X);
        e.GrabOffsetY = e.FloatPosY - e.SnapView(Y);
        e.GlassDragging = true;
    } else if (Button == 2) {
        e.DragX1 = X - float(s.GlassWidth) / 2.0f;
        e.DragY1 = Y - float(s.GlassHeight) / 2.0f;
        // Far edges are inclusive: width 100 centred on X = 150 runs from 100 to 199.
        e.DragX2 = e.DragX1 + float(s.GlassWidth) - 1;
        e.DragY2 = e.DragY1 + float(s.GlassHeight) - 1;
        v.ResetDragPoints(e.DragX1, e.DragY1);
        v.DrawMagnifyGlass();
    } else {
        v.setCanvasOp(20);
        v.ToggleMagnifyGlass(false);
        v.NotifyCancelGlassOp();
    }
}

void ToolGlassBranch::Move(ToolEngine &e, int16_t, int16_t, float &X, float &Y) {
    ucViewport &v = e.View();
    const ViewportState &s = e.State();
    if (!e.GlassDragging)
        return;
    // An image smaller than the glass in either direction leaves the glass where it is, even
    // during a drag.
    if (v.DIB.DIBWidth() < s.GlassWidth || v.DIB.DIBHeight() < s.GlassHeight)
        return;
    e.FloatPosX = e.ClampFloatX(e.GrabOffsetX + X);
    e.FloatPosY = e.ClampFloatY(e.GrabOffsetY + Y);
    e.DragX1 = e.FloatPosX, e.DragY1 = e.FloatPosY;
    e.DragX2 = e.DragX1 + float(e.ScratchDIB.DIBWidth() - 1);
    e.DragY2 = e.DragY1 + float(e.ScratchDIB.DIBHeight() - 1);
    v.DrawMagnifyGlass();
}

bool ToolGlassBranch::Release(ToolEngine &e, bool, bool, int16_t, float, float) {
    // The glass writes nothing into DIB, so false keeps the engine from raising
    // NotifyToPrepareUndo.
    e.GlassDragging = false;
    return false;
}
