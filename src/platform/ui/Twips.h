#pragma once
// Twips, the unit of window positions and sizes: 1440 to the inch, so 15 to a pixel at 96 pixels
// per inch. The one place that converts between twips and screen pixels.
namespace ui {

class Twips {
public:
    // Twips per screen pixel across and down: 1440 / the primary screen's logical dots per inch
    // (15 when there is no screen).
    static double PerPixelX();
    static double PerPixelY();
    // Whole pixels of a length or position in twips, rounded to nearest (halves to even).
    static int ToPixelsX(double twips);
    static int ToPixelsY(double twips);
    static double FromPixelsX(double pixels) { return pixels * PerPixelX(); }
    static double FromPixelsY(double pixels) { return pixels * PerPixelY(); }
    // Twips in one unit of a scale mode (vbTwips .. vbHimetric; vbPixels gives the pixel size;
    // vbUser and unknown modes give 1).
    static double PerUnitX(int mode);
    static double PerUnitY(int mode);
};

} // namespace ui
