#pragma once
// The arc tool of the canvas (CanvasOp 5): three presses place the arc's two ends and a point it runs
// through; while the third is held down the arc through the three points is previewed with its
// measure (DispMeasureArc, view pixels), and its release draws the arc into the image: with the
// platform pen when antialiasing is off, with the antialiased arc of the graphics library (ArcType
// 1 round caps, ArcOpacity as alpha), or from the canvas's own antialiased arc rings.
#include "viewport/raster/ToolShapes.h"
#include "viewport/tools/ToolEngine.h"

#include <cstdint>

class ucViewport;

class ToolArc : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    void Scrolled(ToolEngine &e, int32_t dx, int32_t dy, bool redrawn) override;
    // Taken back as a release of the right button ends it: nothing drawn.
    bool TakeBackBand(ToolEngine &e) override {
        Release(e, false, true, 0, 0, 0);
        return true;
    }

    // The circle through the three points as last computed (view pixels).
    ArcGeometry CurrentArc;

private:
    void recompute(ucViewport &v, float X, float Y);
};

// The preview of an arc on picDisp with the markers of the three points, and DispMeasureArc.
void DrawArcPreview(ucViewport &v, const ArcGeometry &A);
// The arc of the placed points with the platform pen of the given width, straight into the image.
void DrawArcWithPen(ucViewport &v, int32_t colour, int32_t width);

// The angles of the arc's own rings (radians, y-downwards frame, start < end) for the ends p0, p2, the
// third point p1 and the centre c, all in one frame.
void ArcRingAngles(ToolPoint p0, ToolPoint p1, ToolPoint p2, ToolPoint c, float &start, float &end);
// The arc of radius r about (cx, cy) from start to end as antialiased rings of `width` pixels, with
// round caps (capped, and width above 4) whose size follows the chord's direction `chordAngle`.
void PaintArcRings(ToolPixels &tp, clsDIB &dib, float start, float end, int32_t cx, int32_t cy, int32_t r,
                   int32_t width, int32_t colour, bool capped, int32_t chordAngle);
// The start and clockwise sweep, degrees, of the arc of the graphics library for the clockwise
// angles g0, g2 of the ends and g1 of the third point.
void ArcSweepDegrees(double g0, double g1, double g2, float &start, float &sweep);
