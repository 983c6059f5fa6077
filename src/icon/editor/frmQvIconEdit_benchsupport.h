#pragma once
// For the icon editor's benchmarks: the check of the enlarged canvas after the timing.
#include "icon/editor/frmQvIconEdit.h"
#include "platform/gdi/gdi.h"

#include <string>

// Whether the canvas (picDisp, cells of inCell pixels) shows the picture of inColour over the cells
// [inX0, inX1) x [inY0, inY1) moved by (inDx, inDy): the centre of the cell of every pixel that
// inClear does not call transparent has that pixel's colour (a COLORREF). A grid line or a frame
// never crosses a cell's centre. Empty when it does, else the first cell that differs.
template <class Colour, class Clear>
std::string CanvasCellsShow(frmQvIconEdit &ed, int inCell, int inX0, int inY0, int inX1, int inY1, int inDx,
                            int inDy, Colour inColour, Clear inClear) {
    for (int y = inY0; y < inY1; ++y)
        for (int x = inX0; x < inX1; ++x) {
            const gdi::COLORREF got = gdi::GetPixel(ed.picDisp.hDC(), (x + inDx) * inCell + inCell / 2,
                                                    (y + inDy) * inCell + inCell / 2);
            if (!inClear(x, y) && got != inColour(x, y))
                return "the cell of pixel " + std::to_string(x) + ", " + std::to_string(y) + " shows " +
                       std::to_string(got) + ", not " + std::to_string(inColour(x, y));
        }
    return {};
}
