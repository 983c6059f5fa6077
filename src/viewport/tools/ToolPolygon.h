#pragma once
// The polygon tool (CanvasOp 3). By hand: clicks place the vertices of a free polygon, or three
// points of a parallelogram whose fourth corner follows; each edge is drawn into the image as it is
// placed over a copy of the image taken at the first click, and the finished figure is rendered in
// one pass over that copy. A right release, or the release after a double click, closes a polygon.
// Automatically: one click places a regular polygon or star. The gradient types hand the figure to
// the host (DIBregion, DIBmask, DIBsnap and NotifyToGetGradientPolygon) instead of painting it.
#include "viewport/tools/ToolEngine.h"

#include <cstdint>
#include <functional>

class ToolPolygon : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    // The vertices are picture pixels already; the rubber band's start follows its vertex.
    void Scrolled(ToolEngine &e, int32_t dx, int32_t dy, bool redrawn) override;
};

// The regular polygon or star of the polygon settings centred on image pixel (Cx, Cy), drawn into
// the image (with the pen width BrushSize); its drawn vertices are left in PolygonPoints. False for
// a shape that cannot be made (no points).
bool DrawRegularPolygon(ToolEngine &e, int32_t Cx, int32_t Cy, bool Filled);

// The dotted, inverted closed outline of PolygonPoints over picDisp (three vertices or more).
void DrawPolygonOutlinePreview(ToolEngine &e);

// The hand-over of a gradient figure: the figure is drawn black on white by `draw` (given the pen
// width and the filled flag) over a blank image the size of ScratchDIB, the region under its
// vertices' box (plus margin) of ScratchDIB goes to DIBregion and of the drawing to DIBmask (with the
// 2-pixel outline in DIBsnap when outlineMask), the image comes back from ScratchDIB and the host is
// asked for the gradient. False, with the image restored and no event, when the drawing fails.
bool GradientPolygonHandOver(ToolEngine &e, bool filled, int32_t margin, bool outlineMask,
                             const std::function<bool(int32_t, bool)> &draw);
