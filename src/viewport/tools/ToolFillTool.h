#pragma once
// The mouse side of the one-click colour tools: the fill (CanvasOp 2), the colour replacement (16)
// and the colour picker (17). None of them acts on the press or the move; each takes the clicked
// colour from the screen under the release point (the image as displayed).
#include "viewport/tools/ToolEngine.h"

// Floods the area of the clicked colour from the release point with the brush of FillPattern.
class FillBranch : public ToolBranch {
public:
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
};

// Replaces the clicked colour by ColorToUse throughout the image, with the canvas busy meanwhile.
class ReplaceColorBranch : public ToolBranch {
public:
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
};

// Reports the clicked pixel and its colour by NotifyClickData (button 2 with Shift held, else 1);
// a right-button release reports nothing. The image is not changed.
class ColorPickerBranch : public ToolBranch {
public:
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
};
