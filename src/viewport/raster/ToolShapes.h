#pragma once
// The geometry of the shape, stamp and custom-brush tools that needs no drawing: the vertices of
// regular polygons and stars, the circle of an arc through three points, the fourth corner of a
// parallelogram, the control points of a new Bezier chord, and where stamps and brush prints land.
#include "core/clsDIB.h"
#include "viewport/raster/ToolGeometry.h"

#include <cstdint>
#include <vector>

// ---- regular polygons and stars ------------------------------------------------------------------
struct RegularPolygonShape {
    int32_t k = 0;                // vertices per set: n for a polygon, 2n for a star
    int32_t evenRadius = 0;       // nominal radius of the even vertices (the inner one of a star)
    int32_t oddRadius = 0;        // and of the odd vertices
    std::vector<ToolPoint> outer; // the outline (filled figures, and the outside of a ring)
    std::vector<ToolPoint> drawn; // the set that is drawn: the GDI+ pen's path, or a GDI ring's inside
};
// False (shape untouched) for n below 1. GDI+ sets are two pixels inside the nominal radii, and
// an unfilled one further by half the pen; the GDI inner set is the width BrushSize + 2 (at least 2)
// inside the outer one.
bool RegularPolygonVertices(int32_t Cx, int32_t Cy, int16_t PolygonNumPoints, int16_t PolygonRadius,
                            float PolygonConcaveFactor, int16_t PolygonAngle, int32_t BrushSize, bool GDIplus,
                            bool Filled, RegularPolygonShape &out);

// ---- arcs through three points ---------------------------------------------------------------------
struct ArcGeometry {
    bool Valid = false;
    ToolPoint StartPoint{0, 0}, MiddlePoint{0, 0}, EndPoint{0, 0};
    int32_t CenterX = 0, CenterY = 0;
    float Radius = 0;
    float StartAngle = 0, EndAngle = 0; // radians, counterclockwise on the screen
};
// The circle through P0, P1, P2 with start and end ordered so that the counterclockwise arc from the
// start to the end passes P1. Not Valid for collinear or coincident points or a radius below 1.
// P0 and P2 are the two ends (the first and second press), P1 the third press.
ArcGeometry ComputeArcGeometry(ToolPoint P0, ToolPoint P1, ToolPoint P2);

// ---- parallelograms and Bezier chords ----------------------------------------------------------------
// The corner that completes the parallelogram P0, P1, P2.
ToolPoint ParallelogramFourthCorner(ToolPoint P0, ToolPoint P1, ToolPoint P2);
// Points 1 and 2 of a new curve: a third and two thirds along the chord from point 0 to point 3.
void InitBezierControlPoints(ToolPoint (&BezierPoints)[4]);

// ---- stamps and custom brushes ------------------------------------------------------------------------
// Top-left corner of a w x h stamp released at image pixel (px, py): at the pixel, or centred on it
// (px - w / 2 as a real number, cut toward zero).
ToolPoint StampPosition(int32_t px, int32_t py, int32_t w, int32_t h, bool StampTopleft);
// Top-left corner of a w x h custom-brush print for a pointer over image pixel (x, y).
ToolPoint CustomBrushStampPosition(int32_t x, int32_t y, int32_t w, int32_t h);
// The half-open squares of side Side at P and Q share a point.
bool SquaresOverlap(ToolPoint P, ToolPoint Q, int32_t Side);
// Whether a move to `next` lays a new print after the last one at `last`: manner 0 (Normal) when the
// rounded distance is at least w (and, for the shape 1 "Rectangle", the squares do not overlap),
// any other manner (Overlap) when it is at least w / 2.
bool CustomBrushStampDue(ToolPoint last, ToolPoint next, int32_t w, int16_t CustomBrushShape,
                         int16_t CustomBrushApplyManner);
// Prints a picture through its mask at (X, Y) of the image: the mask by AND, then the picture by OR
// (white mask pixels keep the image, black ones take the picture). Clipped to the image.
bool PrintMaskedBitmap(clsDIB &dib, const clsDIB &picture, const clsDIB &mask, int32_t X, int32_t Y);

class CanvasFilterService;
// Lays one custom-brush print at (X, Y): above 99 percent through the mask (PrintMaskedBitmap);
// otherwise the brush composed over white (`composed`, DIBregion) is blended at the percentage into
// a copy of the image under it (`scratch`, ScratchDIB2), leaving pure white alone, and the copy is
// put back, so translucent prints build up where they overlap.
void LayCustomBrushStamp(clsDIB &dib, const clsDIB &brush, const clsDIB &mask, clsDIB &composed,
                         clsDIB &scratch, int32_t X, int32_t Y, int16_t percent, CanvasFilterService &filter);
