#pragma once
// Drawing into a bitmap: a graphics object over a device context of the raster layer (its selected
// 24- or 32-bit section) or over an image of the layer. Shapes are drawn by QPainter over a QImage
// that wraps the bitmap's own memory (bottom-up sections through a flipping transform, so every
// pixel lands where the layer has it); images are drawn by the layer's own resampler.
//
// On a 32-bit section the pixels count as premultiplied: drawing composites over the colour bytes
// already there and leaves the resulting alpha in the fourth byte (255 where something opaque was
// drawn), the colours premultiplied by it.
//
// Coordinates are logical pixels, y downwards, through the world transform. With the pixel offset
// modes None, HighSpeed and Default a whole coordinate is a pixel's centre (a one-pixel line at y = 3
// covers row 3); with Half and HighQuality it is a pixel's corner. Images are always placed by
// their corners: a source rectangle drawn onto a whole-numbered destination rectangle fills exactly
// its pixels.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <memory>

namespace gdiplus {

class Image;

// Straight blue, green, red, alpha pixels as DrawImage leaves them when it draws them at their own
// size onto a 32-bit section holding the premultiplied pixel `under` (blue in the low byte): the
// results replace the pixels in place.
void DrawStraightOver(uint8_t *pixels, int32_t count, uint32_t under);

class Graphics {
public:
    // InvalidParameter for a context without a 24- or 32-bit section selected.
    static std::unique_ptr<Graphics> FromHDC(gdi::HDC hdc, Status *status = nullptr);
    // Over an image of 24 or 32 bits per pixel.
    static std::unique_ptr<Graphics> FromImage(Image &image, Status *status = nullptr);
    ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    Status SetSmoothingMode(SmoothingMode m);
    SmoothingMode GetSmoothingMode() const { return smoothing_; }
    Status SetInterpolationMode(InterpolationMode m);
    InterpolationMode GetInterpolationMode() const { return interpolation_; }
    Status SetPixelOffsetMode(PixelOffsetMode m);
    PixelOffsetMode GetPixelOffsetMode() const { return offset_; }

    Status RotateWorldTransform(float angle, MatrixOrder order = MatrixOrder::Prepend);
    Status TranslateWorldTransform(float dx, float dy, MatrixOrder order = MatrixOrder::Prepend);
    Status ScaleWorldTransform(float sx, float sy, MatrixOrder order = MatrixOrder::Prepend);
    Status ResetWorldTransform();
    QTransform GetWorldTransform() const { return world_; }

    Status DrawLine(const Pen &pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    Status DrawRectangle(const Pen &pen, int32_t x, int32_t y, int32_t w, int32_t h);
    Status FillRectangle(const Brush &brush, int32_t x, int32_t y, int32_t w, int32_t h);
    Status DrawEllipse(const Pen &pen, int32_t x, int32_t y, int32_t w, int32_t h);
    Status FillEllipse(const Brush &brush, int32_t x, int32_t y, int32_t w, int32_t h);
    Status DrawPolygon(const Pen &pen, const Point *pts, int32_t count);
    Status FillPolygon(const Brush &brush, const Point *pts, int32_t count,
                       FillMode mode = FillMode::Alternate);
    Status DrawBezier(const Pen &pen, Point p1, Point p2, Point p3, Point p4);
    // The arc of the ellipse in the rectangle from the start angle through the sweep (degrees,
    // clockwise on screen from the positive x axis).
    Status DrawArc(const Pen &pen, int32_t x, int32_t y, int32_t w, int32_t h, float startAngle,
                   float sweepAngle);
    Status DrawPath(const Pen &pen, const GraphicsPath &path);
    Status FillPath(const Brush &brush, const GraphicsPath &path);

    // The source rectangle of the image onto the destination rectangle (the unit must be Pixel).
    Status DrawImage(const Image &image, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                     int32_t sy, int32_t sw, int32_t sh, Unit srcUnit);
    // The whole image onto the rectangle.
    Status DrawImage(const Image &image, float x, float y, float w, float h);
    // The whole image onto the parallelogram of three points: upper-left, upper-right, lower-left.
    Status DrawImage(const Image &image, const Point *pts, int32_t count);

private:
    enum class Target { Premultiplied, Straight, Opaque32, Opaque24 };
    Graphics() = default;
    bool begin(uint8_t *bits, int32_t width, int32_t height, int32_t stride, bool bottomUp, Target kind);
    QTransform deviceTransform(bool forImages) const;
    void applyState();
    Status drawOpen(const Pen &pen, const QPainterPath &path);
    Status drawClosed(const Pen &pen, const QPainterPath &path);
    Status fill(const Brush &brush, const QPainterPath &path);
    Status drawImageMapped(const Image &image, double sx, double sy, double sw, double sh,
                           const QTransform &srcToLogical);
    void blendRow(int32_t y, int32_t x0, int32_t count, const uint8_t *src, const uint8_t *coverage,
                  int32_t covScale);

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    uint8_t *bits_ = nullptr;
    int32_t width_ = 0, height_ = 0, stride_ = 0;
    bool bottomUp_ = false;
    Target kind_ = Target::Premultiplied;
    QTransform world_;
    SmoothingMode smoothing_ = SmoothingMode::None;
    InterpolationMode interpolation_ = InterpolationMode::Bilinear;
    PixelOffsetMode offset_ = PixelOffsetMode::None;
};

} // namespace gdiplus
