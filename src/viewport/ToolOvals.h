#pragma once
// The rotated oval without the antialiasing library: the outline sampled along its parametric curve
// (filled as a polygon, or traced with brush dabs), and its opacity blended against the snapshot of
// the image over the oval's whole bounding box.
#include "viewport/ToolPixels.h"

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
