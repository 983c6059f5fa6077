#pragma once
// The canvas's own tools: the magnifying glass (18), the rectangular
// and oval selections (11, 12) and the lasso (15). The tool engine may register others over them.
#include "viewport/ViewportTool.h"

class ucViewport;

void installBuiltinViewportTools(ucViewport &v);

class ViewportGlassTool : public ViewportTool {
public:
    void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
};

class ViewportSelectionTool : public ViewportTool {
public:
    void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    // Drops a floating region (commit): events as a press outside it raises them.
    static void DropRegion(ucViewport &v);
};

class ViewportLassoTool : public ViewportTool {
public:
    void MouseDown(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseMove(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
    void MouseUp(ucViewport &v, int16_t Button, int16_t Shift, float X, float Y) override;
};
