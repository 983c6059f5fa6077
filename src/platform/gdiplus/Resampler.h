#pragma once
// Image resampling of the layer: nearest neighbour, bilinear and bicubic (Catmull-Rom, a = -0.5)
// filters, with the high-quality variants widening the filter by the reduction factor when an
// image is made smaller, so that every source pixel contributes (what ImageMagick's
// "-filter Catrom -resize" does). Pixels are premultiplied blue, green, red, alpha bytes; at the
// edges the taps outside the source are left out and the others weighed up to a whole.
#include <QTransform>

#include <cstdint>
#include <functional>
#include <vector>

namespace gdiplus {

enum class Filter { Nearest, Bilinear, Bicubic };

struct ResampleRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Axis-aligned scaling of the source rectangle (source pixels) onto the destination rectangle
// (device pixels, both extents positive). Produces device columns [outX0, outX1) of the rows
// [outY0, outY1), one row at a time in increasing order, through sink(y, row); source rows are asked
// for in increasing order, each at most once, and the pointer must stay valid until the next ask.
struct ScaleJob {
    int32_t srcWidth = 0, srcHeight = 0;
    std::function<const uint8_t *(int32_t)> srcRow;
    ResampleRect src, dst;
    int32_t outX0 = 0, outY0 = 0, outX1 = 0, outY1 = 0;
    Filter filter = Filter::Bicubic;
    bool prefilter = true;
};
bool ResampleScaled(const ScaleJob &job, const std::function<void(int32_t, const uint8_t *)> &sink);

// Any affine mapping: for each device pixel of columns [outX0, outX1) and rows [outY0, outY1), its
// centre is mapped by deviceToSource into source pixel coordinates and sampled. The source is the
// whole premultiplied image, rows top-down without padding.
struct AffineJob {
    int32_t srcWidth = 0, srcHeight = 0;
    const uint8_t *srcPixels = nullptr;
    QTransform deviceToSource;
    int32_t outX0 = 0, outY0 = 0, outX1 = 0, outY1 = 0;
    Filter filter = Filter::Bicubic;
    bool prefilter = true;
};
void ResampleAffine(const AffineJob &job, const std::function<void(int32_t, const uint8_t *)> &sink);

// The filter kernels (x in source pixels from the sample).
double CatmullRom(double x);
double Triangle(double x);

} // namespace gdiplus
