#pragma once
// The plane and segment geometry of the canvas tools: integer points, segments, bands, angles, the
// snapping of pointer positions to the zoom grid, the geometry of a dragged oval, and the limits and
// square constraint of a dragged rectangle. Pure functions of their arguments (the oval geometry
// excepted, which keeps its result in the record it is given).
//
// Points are pixels, y growing downwards; counterclockwise means as seen on the screen. Rounding is
// to nearest with halves to even.
#include "core/basGDIProc.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

using ToolPoint = gdi::POINT;

// ---- points and segments -----------------------------------------------------------------------
// PointDistance (p, q), the rounded distance, is the graphics adapter's (core/basGDIProc.h).
// The point d pixels from p toward q (beyond q when d exceeds the length); d is capped at 2000.
inline ToolPoint PointAlongSegment(ToolPoint p, ToolPoint q, int32_t d) {
    return PointAlongLine(p, q, d);
}
ToolPoint SegmentMidpoint(ToolPoint p, ToolPoint q);
// The corners of a band of the given width that starts with an edge across (x1, y1) and runs along
// the segment: c1, c2 across the start (c2 clockwise of the direction), c3, c4 across the end.
void SegmentBandCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, ToolPoint &c1,
                        ToolPoint &c2, ToolPoint &c3, ToolPoint &c4);

// ---- lines and angles --------------------------------------------------------------------------
// -1 for parallel lines (or a segment of length 0), else bit 1 when the intersection lies on A and
// bit 2 when it lies on B; P (left alone for -1) receives the intersection.
int32_t IntersectLines(ToolPoint a0, ToolPoint a1, ToolPoint b0, ToolPoint b1, ToolPoint &P);
bool IsValueBetween(double v, double b1, double b2, bool inclusive);
// Mode 0 through the midpoint (length 0: as long as S), mode 1 through the start point.
void PerpendicularSegment(ToolPoint s0, ToolPoint s1, int32_t length, int16_t mode, bool oneSided,
                          ToolPoint &out0, ToolPoint &out1);
float VectorAngle(ToolPoint p0, ToolPoint p1);                                          // radians, 0 .. 2 pi
double VectorAngleDegrees(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool mirror); // 0 .. 360
bool ArePointsCollinear(ToolPoint p1, ToolPoint p2, ToolPoint p3);
int32_t AngleAtVertex(int32_t x1, int32_t y1, int32_t xv, int32_t yv, int32_t x2, int32_t y2);
double AngleFromCrossAndDot(double cross, double dot);
int64_t CrossProduct(int32_t x1, int32_t y1, int32_t x0, int32_t y0, int32_t x2, int32_t y2);
int64_t DotProduct(int32_t x1, int32_t y1, int32_t x0, int32_t y0, int32_t x2, int32_t y2);

// ---- the view grid -----------------------------------------------------------------------------
// A view value as an image pixel: rounded, divided by the zoom (remainder dropped), plus the first
// visible pixel.
int32_t ViewToImageValue(float v, int32_t magnify, int32_t visibleStart);
// A view value on the top-left corner of its zoom cell.
float SnapViewValue(float v, int32_t magnify);
// Mode 1 the centre of the zoom cell, mode 2 the nearest cell corner; other modes leave the outputs.
void SnapViewPoint(float x, float y, int16_t mode, int32_t magnify, float &outX, float &outY);

// ---- dragged ovals and rectangles --------------------------------------------------------------
struct OvalGeometry {
    float OvalCentreX = 0, OvalCentreY = 0, OvalRadius = 0, OvalAspect = 0;
};
// |x2 - x1|; sets the geometry when it is not 0.
double ComputeOvalGeometry(OvalGeometry &g, double x1, double y1, double x2, double y2);

struct DragLimits {
    float DragMinX = 0, DragMinY = 0, DragMaxX = 0, DragMaxY = 0;
};
// The limits, in image pixels, for the left and top of a floating bitmap w x h in a canvas W x H.
DragLimits RegionDragLimits(int32_t w, int32_t h, int32_t W, int32_t H);
// The clamping of a dragged floating object's left (top) F, in view pixels.
float ClampDragValue(float F, float dragMin, float dragMax, int32_t visibleStart, int32_t magnify);

struct DragSquare {
    float DragX1 = 0, DragY1 = 0, DragX2 = 0, DragY2 = 0;
    float LineX1 = 0, LineY1 = 0, LineX2 = 0, LineY2 = 0;
};
// Makes the drag rectangle and the rubber-band line square: side the smaller difference when
// useSmaller, else the larger; the rectangle is clipped to the view and snapped to the zoom grid.
void ConstrainToSquare(DragSquare &d, bool useSmaller, int32_t scaleWidth, int32_t scaleHeight,
                       int32_t magnify);
