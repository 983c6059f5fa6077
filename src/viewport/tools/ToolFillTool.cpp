#include "viewport/tools/ToolFillTool.h"

#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "viewport/raster/ToolFill.h"
#include "viewport/ucViewport.h"

// The clicked colour is -1 for a release outside picDisp (after the pointer was dragged out with the
// button down): such releases are ignored.

bool FillBranch::Release(ToolEngine &e, bool, bool, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    const int32_t target = e.ScreenColorAt(X, Y);
    if (target < 0 || !v.DIB.DIBhDIB())
        return false;
    v.GetVisibleStartInfo(e.VisibleStartX, e.VisibleStartY);
    const int32_t ix = toolfill::FillSeedValue(X, v.Magnify(), e.VisibleStartX);
    const int32_t iy = toolfill::FillSeedValue(Y, v.Magnify(), e.VisibleStartY);
    // Without a custom pattern the custom fill does nothing at all: no repaint, no undo step.
    if (!toolfill::FillArea(v.DIB, ix, iy, target, v.FillPattern(), v.ColorToUse(), v.DIBCustomPattern))
        return false;
    v.RenderViewport();
    return true;
}

bool ReplaceColorBranch::Release(ToolEngine &e, bool, bool, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    const int32_t target = e.ScreenColorAt(X, Y);
    if (target < 0 || !v.DIB.DIBhDIB())
        return false;
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (toolfill::ReplaceColorInDIB(v.DIB, target, v.ColorToUse(), e.Busy))
        v.RenderViewport();
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

bool ColorPickerBranch::Release(ToolEngine &e, bool, bool right, int16_t Shift, float X, float Y) {
    ucViewport &v = e.View();
    const int32_t button = toolfill::PickerButton(right, (Shift & 1) != 0);
    if (button == 0)
        return false;
    const int32_t color = e.ScreenColorAt(X, Y);
    if (color < 0)
        return false;
    int32_t ix = 0, iy = 0;
    e.ViewToImage(X, Y, ix, iy);
    v.NotifyClickData(button, ix, iy, color);
    return false;
}
