#pragma once
// The mouse side of the filter-pixels brush (CanvasOp 19): the press lays the first dab at its
// pixel, every move lays dabs one pixel apart up to the pointer (Shift keeps the stroke on its
// column, Ctrl on its row), and every release ends the stroke with an undo step.
#include "viewport/raster/ToolFilterBrush.h"
#include "viewport/tools/ToolEngine.h"

class FilterBrushBranch : public ToolBranch {
public:
    explicit FilterBrushBranch(ToolEngine &e) : stroke_(e.Pixels()) {}
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;

private:
    void takeSettings(ToolEngine &e);
    void giveState(ToolEngine &e);
    FilterPixelsStroke stroke_;
};
