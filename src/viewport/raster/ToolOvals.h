#pragma once
// The ovals drawn without the antialiasing library: the ordinary oval from concentric rings, the
// rotated oval sampled along its parametric curve (filled as a polygon, or traced with brush dabs) or
// drawn antialiased, and its opacity blended against the snapshot of the image over the oval's whole
// bounding box.
#include "viewport/raster/ToolPixels.h"

#include <cstdint>
#include <vector>

struct OvalBox {
    int32_t left = 0, top = 0, right = -1, bottom = -1; // inclusive, image pixels
};

// The points of the oval of the given width (across) and length (along), turned by `angle` degrees,
// centred on (cx, cy): 480 samples, those outside the W x H image and repeats of the last point
// left out.
std::vector<ToolPoint> RotatedOvalPoints(int32_t cx, int32_t cy, int32_t width, int32_t length, double angle,
                                         int32_t W, int32_t H);

// The box that holds everything the oval can paint: its extent turned by the angle, widened by the
// brush, clipped to the image.
OvalBox RotatedOvalBox(int32_t cx, int32_t cy, int32_t width, int32_t length, double angle, int32_t brushSize,
                       int32_t W, int32_t H);

// Draws the sampled oval into the image: filled as one polygon, otherwise a square dab of brushSize
// at every point. Nothing with fewer than 4 or more than 16000 points.
void PaintRotatedOvalPlain(ToolPixels &tp, clsDIB &dib, int32_t cx, int32_t cy, int32_t width, int32_t length,
                           double angle, int32_t colour, int32_t brushSize, bool filled);

// Every pixel of the box whose colour differs from the snapshot becomes round(snapshot x (1 - t) +
// image x t), t = opacity / 100; the image outside the box is left as it is.
void BlendOvalOpacity(clsDIB &dib, const clsDIB &snap, const OvalBox &box, int32_t opacity);

// The ordinary oval (x1, y1) - (x2, y2), already widened by the brush, centred on (cx, cy): filled as
// the elliptic region (rim softened by antialiased rings with `enhancement`), or an outline of rings
// (hard, or antialiased with `enhancement`; without it a one-pixel frame for brush size 1).
void PaintOvalRings(ToolPixels &tp, clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx,
                    int32_t cy, int32_t brushSize, int32_t colour, bool filled, bool enhancement);

// The rotated oval of the line (x1, y1) - (x2, y2): centred on its midpoint, `length` along it and
// `span` across, turned by `angle` degrees (the direction of the span), outlined with brushSize or
// filled (then widened by half the brush on every side). Antialiased with `antialiased`, else sampled.
void PaintRotatedOval(ToolPixels &tp, clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      double angle, int32_t length, int32_t span, int32_t brushSize, int32_t colour,
                      bool filled, bool antialiased);
// The antialiased way: rings of the radii right - k - cx + 1 and bottom - k - cy + 1 (k = 1 .. brushSize)
// for an outline; a filled ellipse width x length with its rim softened by rings k = 0 .. 3.
void PaintRotatedOvalAA(ToolPixels &tp, clsDIB &dib, int32_t cx, int32_t cy, int32_t left, int32_t top,
                        int32_t right, int32_t bottom, int32_t width, int32_t length, double angle,
                        int32_t colour, int32_t brushSize, bool filled);
// Every pixel whose centre lies inside the ellipse (semi-axes width / 2 across and length / 2 along,
// turned by angle degrees, centred on (cx, cy)) takes the colour.
void FillRotatedEllipse(clsDIB &dib, int32_t cx, int32_t cy, int32_t width, int32_t length, int32_t angle,
                        int32_t colour);
// The direction of a rotated oval's span for the band corners c1, c2 across the start of its line:
// degrees 0 <= a < 180, to one decimal.
double RotatedOvalAngle(ToolPoint c1, ToolPoint c2);
