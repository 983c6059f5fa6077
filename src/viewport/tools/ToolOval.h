#pragma once
// The oval tools of the canvas (CanvasOp 9 unfilled, 10 filled), in the kinds of OvalType: 0 the oval
// inscribed in the dragged rectangle, 1 the rotated oval whose length is the dragged line, 2 the
// gradient oval that the host fills through the mask handed over, 3 the shade (a radial fade to
// transparent) and 4 the rotated shade. Kinds 2 to 4 need the antialiasing library; kinds 0 and 1 are
// drawn without it from rings or sampled curves.
#include "viewport/tools/ToolEngine.h"

#include <cstdint>

class ucViewport;

class ToolOval : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    // Taken back as a release of the right button ends it: nothing drawn.
    bool TakeBackBand(ToolEngine &e) override {
        Release(e, false, true, 0, 0, 0);
        return true;
    }

    // The width the last release measured (0: no horizontal extent, nothing drawn).
    double OvalDragWidth = 0;

private:
    bool releaseOrdinary(ToolEngine &e, int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t cx, int32_t cy);
    bool releaseRotated(ToolEngine &e, int16_t type);
};

// The rubber-band ellipse of the dragged rectangle (view pixels) and DispMeasureOval with its centre.
void ShowOvalPreview(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The band and the ellipse of a rotated oval dragged from (x1, y1) to (x2, y2), span view pixels wide,
// and DispMeasureOvalRotated. False (nothing drawn) when picDisp shows no picture.
bool ShowRotatedOvalPreview(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t span);
// A turned ellipse on picDisp with its current pen: 240 segments.
void DrawRotatedEllipseOnView(ucViewport &v, int32_t cx, int32_t cy, int32_t width, int32_t length,
                              double angle);
