/*
 * Prints the custom brush image into the picture at the press and again on moves once the pointer
 * is far enough from the last print. CurPointX/Y hold the top-left corner of the print now
 * considered, LastPointX/Y that of the last one laid. A translucent stroke needs working bitmaps,
 * which the press prepares, later prints reuse and the release frees.
 */
#include "viewport/tools/ToolCustomBrush.h"

#include "platform/sys/Numbers.h"
#include "viewport/raster/ToolShapes.h"
#include "viewport/ucViewport.h"

namespace {

void Lay(ToolEngine &e) {
    ucViewport &v = e.View();
    LayCustomBrushStamp(v.DIB, v.DIBCustomBrush, v.DIBCustomBrushMask, v.DIBregion, e.ScratchDIB2,
                        e.CurPointX, e.CurPointY, v.BrushTranslucencyPercent(), v.CanvasFilter());
    v.RefreshViewFromDIB();
    e.LastPointX = float(e.CurPointX), e.LastPointY = float(e.CurPointY);
}

} // namespace

void CustomBrushPress(ToolEngine &e) {
    ucViewport &v = e.View();
    e.FirstMovePending = false;
    if (!v.CustomBrushPresent()) {
        // With the flag cleared the engine passes no further moves of this stroke on.
        e.StrokeInProgress = false;
        return;
    }
    const int32_t w = v.DIBCustomBrush.DIBWidth(), h = v.DIBCustomBrush.DIBHeight();
    const ToolPoint at = CustomBrushStampPosition(e.ClickImageX, e.ClickImageY, w, h);
    e.CurPointX = at.x, e.CurPointY = at.y;
    // At 100 percent the print is a plain masked copy and needs no working bitmaps.
    if (v.BrushTranslucencyPercent() <= 99) {
        // The brush over white, blended in at every print of the stroke.
        if (!e.ScratchDIB2.CreateBlankDIB(w, h, 32, 0xFFFFFF, false) ||
            !v.DIBregion.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
            return;
        PrintMaskedBitmap(v.DIBregion, v.DIBCustomBrush, v.DIBCustomBrushMask, 0, 0);
    }
    Lay(e);
}

void CustomBrushMove(ToolEngine &e, int16_t Shift, float X, float Y) {
    ucViewport &v = e.View();
    if (!v.CustomBrushPresent())
        return;
    const int32_t w = v.DIBCustomBrush.DIBWidth(), h = v.DIBCustomBrush.DIBHeight();
    const ToolPoint at =
        CustomBrushStampPosition(e.viewCell(X) + e.VisibleStartX, e.viewCell(Y) + e.VisibleStartY, w, h);
    // Shift keeps the column and Ctrl the row of the current position, so the prints line up
    // vertically or horizontally.
    if (!(Shift & 1))
        e.CurPointX = at.x;
    if (!(Shift & 2))
        e.CurPointY = at.y;
    const ToolPoint last{num::CLng(e.LastPointX), num::CLng(e.LastPointY)}, next{e.CurPointX, e.CurPointY};
    // Too close to the last print: the distance keeps growing from it until a print is due.
    if (!CustomBrushStampDue(last, next, w, v.CustomBrushShape(), v.CustomBrushApplyManner()))
        return;
    Lay(e);
}

void CustomBrushRelease(ToolEngine &e) {
    e.ScratchDIB2.ClearUp();
    e.View().DIBregion.ClearUp();
}
