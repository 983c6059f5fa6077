#pragma once
// The rectangle tools of the canvas (CanvasOp 7 unfilled, 8 filled): the press starts a rubber band,
// the moves show it with its measure, the release draws the rectangle into the image in the style of
// RectangleType (0 plain corners, 1 and 2 rounded corners of diameter 12 and 30, 3 a gradient that
// the host paints through the mask handed over in DIBregion, DIBmask and DIBsnap).
//
// The raster routines below are shared with the oval tools (the gradient hand-over, the rubber-band
// box). Coordinates of the routines are image pixels, inclusive, y from the top.
#include "viewport/tools/ToolEngine.h"

#include <cstdint>
#include <functional>

class ucViewport;

// ---- raster routines ----------------------------------------------------------------------------
// The four sides with a square nib of the given width, centred on the rectangle's edges.
void PaintRectangleOutline(ToolPixels &tp, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                           int32_t width);
// Every pixel of the rectangle inside the image takes the colour; alpha bytes stay.
void PaintSolidRectangle(clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// Pixels of the rectangle that differ from the snapshot become round(snapshot x (1 - t) + image x t),
// t = opacity / 100; the snapshot is freed afterwards.
void BlendRectangleOpacity(clsDIB &dib, clsDIB &snap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t opacity);
// The inner corner diameter of an unfilled rounded rectangle with corner diameter d and border b.
int32_t RoundedInnerDiameter(int32_t d, int32_t b);
// The rounded rectangle (x1, y1) - (x2, y2) (right and bottom edges excluded, as regions are) with
// corner diameter d: filled, or a border of width b whose inside has square corners when b >= 10
// and sharpInside.
void PaintRoundedRectangle(clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d,
                           bool filled, int32_t b, bool sharpInside, int32_t colour);

// DIBsnap becomes a copy of the image (the "before" picture of an opacity blend).
void TakeImageSnapshot(ucViewport &v);

// The gradient kinds hand their shape to the host: the image is kept aside and replaced by white,
// drawMask(width) draws the shape in black into it (width 2 first for the bolder preview mask when
// `bold`, then the real width; a filled shape ignores it), and the area (x1, y1) - (x2, y2) grown by
// `grow` and clipped to the image is copied: the image into DIBregion, the mask into DIBmask and,
// when bold, the bold mask into DIBsnap. The image is put back unchanged. The area is returned in
// x1..y2; false (nothing handed over) without an image.
bool PrepareGradientHandOver(ucViewport &v, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2, int32_t grow,
                             bool bold, const std::function<void(int32_t width)> &drawMask);

// The inverted dotted box (or the dashed marquee) of a rubber band, view pixels, corners in any order.
void DrawRubberBandBox(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// ---- the tool ---------------------------------------------------------------------------------------
class ToolRectangle : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    // Taken back as a release of the right button ends it: nothing drawn.
    bool TakeBackBand(ToolEngine &e) override {
        Release(e, false, true, 0, 0, 0);
        return true;
    }
};

// The rubber band of the rectangle and oval tools (view pixels) and its DispMeasureRectangle.
void ShowRectanglePreview(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
