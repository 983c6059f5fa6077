#pragma once
// The geometry of the polygon tool's specimen (a regular polygon or a star in a small box, drawn
// with a two-pixel outline or filled) and the stepping of its angle by half the vertex angle.
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <vector>

class PolygonSpecimen {
public:
    struct Geometry {
        int32_t cx = 0, cy = 0; // centre
        int32_t R = 0;          // outer radius
        int32_t r = 0;          // inner radius of a star (R for a regular polygon)
        bool star = false;
        std::vector<gdi::POINT> outer; // vertices on R (and r for a star)
        std::vector<gdi::POINT> inner; // the same ring with every radius reduced by 2
    };

    // The vertices for a box of w x h units, n vertices, the concave factor and the angle in degrees.
    static Geometry Compute(int32_t w, int32_t h, int32_t n, float concave, int32_t angleDegrees);
    // The next angle for the up (0) or down (1) button: multiples of half the vertex angle, 0..360.
    static int32_t StepAngle(int32_t n, int32_t angle, int16_t index);
    // The colour the specimen is drawn in: the first colour, but light grey is shown darker.
    static int32_t DrawColor(int32_t firstColor);
    // Whether the operation type (0..7) shows a specimen, and whether it is drawn filled.
    static bool HasSpecimen(int32_t operationType) { return operationType >= 4 && operationType <= 7; }
    static bool Filled(int32_t operationType) { return operationType == 5 || operationType == 7; }
    // Draws into a device context: the outer polygon minus the inner one, or the outer one filled.
    static void Draw(gdi::HDC dc, const Geometry &g, bool filled, int32_t color);
};
