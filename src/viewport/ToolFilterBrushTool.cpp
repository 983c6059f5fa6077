/*
 * Turns the canvas's press, move and release events into a filter brush stroke. Positions go in as
 * view cells plus the visible start, and the stroke's current and last points are copied back to
 * the engine after a press or a move.
 */
#include "viewport/ToolFilterBrushTool.h"

#include "viewport/ucViewport.h"

void FilterBrushBranch::takeSettings(ToolEngine &e) {
    const ucViewport &v = e.View();
    stroke_.BrushSize = v.BrushSize();
    stroke_.FilterPixelsType = v.FilterPixelsType();
    stroke_.FilterPixelsWeight = v.FilterPixelsWeight();
}

void FilterBrushBranch::Press(ToolEngine &e, int16_t, int16_t, float X, float Y) {
    takeSettings(e);
    // Fetched before the coordinates are built from it; Move reuses these offsets without
    // refreshing them.
    e.View().GetVisibleStartInfo(e.VisibleStartX, e.VisibleStartY);
    stroke_.Press(e.viewCell(X) + e.VisibleStartX, e.viewCell(Y) + e.VisibleStartY);
    e.CurPointX = stroke_.CurPointX, e.CurPointY = stroke_.CurPointY;
    e.LastPointX = float(stroke_.LastPointX), e.LastPointY = float(stroke_.LastPointY);
}

void FilterBrushBranch::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    if (!stroke_.FilterBrushing)
        return;
    // Read again on each move, so settings changed mid-drag apply to the rest.
    takeSettings(e);
    stroke_.Move(e.viewCell(X) + e.VisibleStartX, e.viewCell(Y) + e.VisibleStartY, (Shift & 1) != 0,
                 (Shift & 2) != 0);
    e.CurPointX = stroke_.CurPointX, e.CurPointY = stroke_.CurPointY;
    e.LastPointX = float(stroke_.LastPointX), e.LastPointY = float(stroke_.LastPointY);
}

bool FilterBrushBranch::Release(ToolEngine &, bool, bool, int16_t, float, float) {
    stroke_.Release();
    return true;
}
