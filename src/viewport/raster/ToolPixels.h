#pragma once
// The raster routines of the canvas tools: the pixel views over the image and its snapshot, the
// brush dabs and footprints, the spray, the round nibs and antialiased rings, the antialiased lines
// and their caps, the pen line, and the polygon outline and fill. They write straight into the
// memory of the image bitmap (blue, green and red bytes; the alpha byte is never written by the
// pixel loops) and blend translucent marks against the snapshot taken when the views were taken, so
// that one stroke never blends over itself.
//
// Image coordinates count rows from the top; the bitmaps are 32-bit and bottom-up, so image row y is
// memory row height - 1 - y. Every access is clipped to the image.
#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "viewport/raster/ToolGeometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

// The one random generator of the spray and the scatter brush: uniform numbers in [0, 1), seeded
// anew from the clock at every burst, or from a fixed seed that tests set.
class ToolRandom {
public:
    static void FixSeed(std::optional<uint32_t> seed);
    static void Reseed();
    static double Next();

private:
    static std::mt19937 &engine();
    static std::optional<uint32_t> &fixed();
};

// The "before" picture of a drawing operation, addressed like the image (column, memory row). It is
// either the whole snapshot bitmap or a copy of a rectangle of the image made for one operation that
// writes only inside it; outside that rectangle the image itself is still the "before" picture.
class SnapshotView {
public:
    bool attached() const { return live_.attached(); }
    void attachWhole(const PixelArrayView &snap, const PixelArrayView &live);
    void attachRect(const PixelArrayView &live, int32_t x0, int32_t r0, int32_t x1, int32_t r1);
    void detach();
    const BGRA &operator()(int32_t x, int32_t r) const;

private:
    PixelArrayView whole_;
    PixelArrayView live_;
    std::vector<BGRA> rect_;
    int32_t x0_ = 0, r0_ = 0, w_ = 0, h_ = 0;
};

class ToolPixels {
public:
    // The image, its snapshot bitmap and the scratch bitmap of the thin antialiased line.
    ToolPixels(clsDIB &dib, clsDIB &dibSnap, clsDIB &scratchDIB2);

    // ---- settings the routines read (the canvas keeps them in step with its properties) ---------
    int32_t ColorToUse = 0xFFFFFF;
    bool AllowAntialiasing = true;
    bool GDIplusAvailable = false;
    int16_t PolygonOpacity = 100;
    // The canvas's repaints: RefreshViewFromDIB after pixel work, RenderViewport after a shape,
    // and the hourglass pointer of the polygon's outline road (true on, false off).
    std::function<void()> RefreshViewFromDIB;
    std::function<void()> RenderViewport;
    std::function<void(bool)> BusyPointer;

    // ---- pixel views ------------------------------------------------------------------------
    PixelArrayView ImagePixels;
    SnapshotView SnapPixels;
    int32_t PaintRed = 0, PaintGreen = 0, PaintBlue = 0;
    // Takes the views over the image and a whole snapshot of it in DIBsnap, and the paint colour.
    void LockDIBBits(int32_t Color);
    // Releases the views, frees the snapshot and repaints the view.
    void UnlockDIBBits();
    // The same bracket for one operation that writes only inside the image rectangle (x0, y0) -
    // (x1, y1) (inclusive, clipped): only that rectangle is copied as its "before" picture.
    void LockDIBBitsRect(int32_t Color, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    bool Locked() const { return ImagePixels.attached(); }

    // ---- brushes and marks --------------------------------------------------------------------
    void PaintBrushDab(int32_t X, int32_t Y, int32_t Size, int32_t Style, int32_t Percent);
    void PaintSquareBlock(int32_t Left, int32_t Top, int32_t Size, bool Edge);
    static double BlendIntensity(uint8_t Weight, int32_t Fore, int32_t Back);
    void SprayDab(int32_t X, int32_t Y, int32_t Size, int16_t Density, int16_t Percent);
    void PaintRoundNib(int32_t x, int32_t y, int32_t size, bool softEdge, bool regionFill);
    void PaintAAEllipseRing(int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool antialiased, bool odd);
    // The antialiased ellipse outline on any 32-bit bitmap (angle in degrees, -1 for none).
    void PaintRotatedAAEllipseRing(clsDIB &target, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                   int32_t colour, bool antialias, int32_t angle, bool oddAdjust);
    // The part of that outline (unturned) from angle start to end (radians, y downwards, the end
    // included when reached), about four samples a pixel; blended, or laid in the colour without blend.
    void DrawArcAntialiased(clsDIB &target, float start, float end, int32_t cx, int32_t cy, int32_t rx,
                            int32_t ry, int32_t colour, bool blend);

    // ---- lines -----------------------------------------------------------------------------------
    void BitsLineAAThinnest(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2, int32_t inColor,
                            double inThickness = 1, double inAlphaFactor = 1);
    void DrawWideAALine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width,
                        bool nibDot, bool roundCaps);
    void PaintAALine2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color = 0);
    void BlendBitsPixel(int32_t x, int32_t r, int32_t c);
    void PaintRoundLineCaps(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t w,
                            bool antialiased);
    void PaintNibLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width,
                      bool round);
    void PaintAADot(clsDIB &dib, int32_t x, int32_t y, int32_t size, int32_t color, bool soft);
    bool DrawPenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width,
                     int32_t style, bool fromLower);

    // ---- polygons ------------------------------------------------------------------------------
    std::vector<ToolPoint> PolygonPoints;
    int32_t PolygonPointCount = 0;
    bool DrawPolygonPath(int32_t Thickness, bool Filled);
    // False (outputs untouched) for a polygon of zero area.
    bool ComputePolygonCentroid(int32_t &Cx, int32_t &Cy) const;

private:
    bool hasImage() const { return dib_.DIBhDIB() != 0; }
    int32_t W() const { return ImagePixels.width(); }
    int32_t H() const { return ImagePixels.height(); }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < W() && y < H(); }
    BGRA &px(int32_t x, int32_t y) { return ImagePixels(x, H() - 1 - y); }
    const BGRA &snap(int32_t x, int32_t y) const { return SnapPixels(x, H() - 1 - y); }
    bool isPaint(const BGRA &p) const { return p.r == PaintRed && p.g == PaintGreen && p.b == PaintBlue; }
    void solid(int32_t x, int32_t y);
    void snapBlend(int32_t x, int32_t y, float f);
    void markPixel(int32_t x, int32_t y, bool blend, float f);
    void setPaint(int32_t color);
    void releaseViews();
    // The marks of sizes 1 (a pixel) and 2 (a 2 x 2 dab moved up-left by shift2); true when handled
    // (sizes 2 and below).
    bool smallMark(int32_t x, int32_t y, int32_t size, int32_t shift2);
    void ringSample(PixelArrayView &v, int32_t H, double A, double B, uint8_t cr, uint8_t cg, uint8_t cb,
                    bool antialias);
    void fillEllipticRegion(int32_t left, int32_t top, int32_t right, int32_t bottom);

    clsDIB &dib_;
    clsDIB &dibSnap_;
    clsDIB &scratch2_;
};
