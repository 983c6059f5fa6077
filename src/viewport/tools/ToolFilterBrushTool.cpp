#include "viewport/tools/ToolFilterBrushTool.h"

#include "platform/sys/Numbers.h"
#include "viewport/ucViewport.h"

// The stroke's state is the canvas's shared state (FilterBrushing, CurPointX/Y, LastPointX/Y), which
// a change of CanvasOp resets; the stroke object works on a copy of it during each event.

void FilterBrushBranch::takeSettings(ToolEngine &e) {
    const ucViewport &v = e.View();
    stroke_.BrushSize = v.BrushSize();
    stroke_.FilterPixelsType = v.FilterPixelsType();
    stroke_.FilterPixelsWeight = v.FilterPixelsWeight();
    stroke_.FilterBrushing = e.FilterBrushing;
    stroke_.CurPointX = e.CurPointX, stroke_.CurPointY = e.CurPointY;
    stroke_.LastPointX = num::CLng(e.LastPointX), stroke_.LastPointY = num::CLng(e.LastPointY);
}

void FilterBrushBranch::giveState(ToolEngine &e) {
    e.FilterBrushing = stroke_.FilterBrushing;
    e.CurPointX = stroke_.CurPointX, e.CurPointY = stroke_.CurPointY;
    e.LastPointX = float(stroke_.LastPointX), e.LastPointY = float(stroke_.LastPointY);
}

void FilterBrushBranch::Press(ToolEngine &e, int16_t, int16_t, float X, float Y) {
    takeSettings(e);
    int32_t ix = 0, iy = 0;
    e.ViewToImage(X, Y, ix, iy);
    stroke_.Press(ix, iy);
    giveState(e);
}

void FilterBrushBranch::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    if (!e.FilterBrushing)
        return;
    takeSettings(e);
    // The pointer's pixel with the first visible column and row of the press.
    stroke_.Move(e.viewCell(X) + e.VisibleStartX, e.viewCell(Y) + e.VisibleStartY, (Shift & 1) != 0,
                 (Shift & 2) != 0);
    giveState(e);
}

bool FilterBrushBranch::Release(ToolEngine &e, bool, bool, int16_t, float, float) {
    e.FilterBrushing = false;
    return true;
}
