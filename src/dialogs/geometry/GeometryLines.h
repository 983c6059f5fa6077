#pragma once
// Points along a line, shared by the geometry windows: the place of each strip of the slant and
// perspective transforms, and the arrows of the shift window's direction pictures.
#include "platform/gdi/gdi.h"

#include <array>
#include <cstdint>

// The point at the given distance from (x1, y1) on the way to (x2, y2): the segment's length L is
// rounded (halves to even); for L <= 0 the start point; otherwise t = distance / L and each
// coordinate the start plus t times the difference, in single precision, rounded. A distance over
// L lies beyond (x2, y2) on the same line.
gdi::POINT GetPointAlongLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t distance);

// An arrow from `from` to `to` as one polygon: a shaft of the given width and a head of the given
// length and width whose tip is `to` (the head's base lies inHeadLength back along the line).
std::array<gdi::POINT, 7> ArrowPolygon(gdi::POINT from, gdi::POINT to, int32_t inShaftWidth,
                                       int32_t inHeadLength, int32_t inHeadWidth);
// Draws that arrow filled with one colour into a device context.
void DrawArrow(gdi::HDC inDC, gdi::POINT from, gdi::POINT to, int32_t inShaftWidth, int32_t inHeadLength,
               int32_t inHeadWidth, int32_t inColor);
