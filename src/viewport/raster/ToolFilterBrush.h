#pragma once
// The filter-pixels brush: round dabs that smooth, brighten or darken the pixels under them instead
// of laying down colour. Each dab reads from a "before" copy of only its own box, so a long stroke
// costs the dabs' areas, never a copy of the whole image per dab.
#include "viewport/raster/ToolPixels.h"

#include <cstdint>

// The brighten or darken step of a weight: 0.3, 0.2, 0.1 and 0.05 times 255 (77, 51, 26, 13).
int32_t FilterPixelsChange(int32_t weight);

// One dab centred on image pixel (x, y) (y from the top) of a disc of radius size / 2: type 0
// smooths (weight 0 two full passes, 1 one pass, 2 and others mixed with the old value), 1 (and any
// other) brightens, 2 darkens. The first column and row never change; smoothing leaves every border
// pixel alone. `wholeSnapshot` takes the whole image as the "before" picture instead of the dab's
// box (the same result, at the cost of a whole copy).
void FilterPixelsBrush(ToolPixels &tp, int32_t x, int32_t y, int32_t size, int32_t type, int32_t weight,
                       bool wholeSnapshot = false);

// The press, move and release of the brush over image pixels, with the axis locks of the move
// (Shift keeps the column, Ctrl the row).
class FilterPixelsStroke {
public:
    explicit FilterPixelsStroke(ToolPixels &tp) : tp_(tp) {}
    int32_t BrushSize = 5, FilterPixelsType = 0, FilterPixelsWeight = 0;
    bool FilterBrushing = false;
    int32_t CurPointX = 0, CurPointY = 0, LastPointX = 0, LastPointY = 0;
    void Press(int32_t ix, int32_t iy);
    // The number of dabs laid.
    int32_t Move(int32_t ix, int32_t iy, bool shift, bool ctrl);
    void Release() { FilterBrushing = false; }

private:
    ToolPixels &tp_;
};
