// Antialiased shapes drawn straight into a bitmap: lines with caps, polylines, gradient lines,
// rectangles, ellipses (turned, and filled with a radial gradient), polygons, Bezier curves, arcs,
// and the ring that leaves the bitmap's alpha bytes alone.
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/sys/Numbers.h"

#include <cmath>

namespace {

using gdiplus::Graphics;
using gdiplus::LineCap;

// Returns null when no Graphics can be made for the bitmap's device context. The drawing functions
// test for that and return, leaving the bitmap as it was. The Graphics lives for one call only, so
// no smoothing mode or transform carries over to the next shape.
std::unique_ptr<Graphics> Open(clsDIB &dib) {
    auto g = Graphics::FromHDC(dib.DIBhDC());
    if (g)
        g->SetSmoothingMode(gdiplus::SmoothingMode::AntiAlias);
    return g;
}

// Raises the width to at least 1: 0 and -3 both give 1.0. The gradient line does not go through
// here.
float Width(int32_t w) {
    return float(w < 1 ? 1 : w);
}

// The opacity passes through ColorToARGB, so the alpha of a pen made here lies between 5 and 255.
gdiplus::Pen MakePen(int32_t width, int32_t color, int32_t opacity) {
    return gdiplus::Pen(ColorToARGB(color, opacity), Width(width), gdiplus::Unit::Pixel);
}

// Any value other than 1 and 20 gives round ends, 0 included, so this mapping has no flat cap.
LineCap CapOf(int32_t cap) {
    if (cap == 1)
        return LineCap::Square;
    if (cap == 20)
        return LineCap::ArrowAnchor;
    return LineCap::Round;
}

// The colour with alpha 0, the outline colour of the radial gradients.
gdiplus::ARGB Transparent(int32_t color) {
    // The mask is needed because ColorToARGB cannot return an alpha below 5. Red, green and blue
    // stay those of the colour, so the gradient fades in opacity and not towards black.
    return ColorToARGB(color, 255) & 0x00FFFFFF;
}

// The box of a turned ellipse and the transform it is drawn through (centred on the midpoint of
// the segment, turned by 360 - angle degrees about the bitmap's centre and moved there).
struct TurnedBox {
    // Top left corner of the untransformed box, measured from the bitmap's centre and not from its
    // corner, so it is often negative.
    int32_t x = 0, y = 0;
    // Degrees for RotateWorldTransform, already a whole number.
    float turn = 0;
};

// Finds where the box must lie so that the transform set by Turn carries its centre onto the
// segment's midpoint, by applying the opposite turn to the midpoint. Example: bitmap 100 x 100,
// midpoint (70, 50), angle 90, ew 10, eh 6. Then m is 270, r is 90 degrees, (dx, dy) is (20, 0),
// (nx, ny) is (0, 20) and the box starts at (-5, 17). Turning (0, 20) by 270 and adding (50, 50)
// gives (70, 50) again. Real is the precision of the sums.
template <typename Real>
TurnedBox Turned(const clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double angle, int32_t eh,
                 int32_t ew) {
    const Real cx = Real(dib.DIBWidth()) / 2, cy = Real(dib.DIBHeight()) / 2;
    const gdi::POINT p{x1, y1}, q{x2, y2};
    const gdi::POINT mid = PointAlongLine(p, q, num::CLng(double(PointDistance(p, q)) / 2));
    // The angle becomes a whole number before r is derived from it, so that the turn undone here
    // is exactly the one Turn applies. Taking r from the unrounded angle would shift the ellipse
    // off its midpoint.
    const int32_t m = num::CLng(360.0 - angle);
    const Real r = Real(360 - m) * Real(0.017453292);
    const Real dx = Real(mid.x) - cx, dy = Real(mid.y) - cy;
    const Real nx = std::cos(r) * dx - std::sin(r) * dy;
    const Real ny = std::sin(r) * dx + std::cos(r) * dy;
    TurnedBox b;
    b.x = num::CLng(nx - Real(ew) / 2);
    b.y = num::CLng(ny - Real(eh) / 2);
    b.turn = float(m);
    return b;
}

// The rotation is put before the translation: points are turned about the origin first and then
// moved to the bitmap's centre. In the other order the move itself would be turned about the
// bitmap's corner. The division is in float, so an odd width of 101 gives 50.5, the same centre
// that Turned uses.
void Turn(Graphics &g, const clsDIB &dib, float m) {
    g.RotateWorldTransform(m, gdiplus::MatrixOrder::Prepend);
    g.TranslateWorldTransform(float(dib.DIBWidth()) / 2, float(dib.DIBHeight()) / 2,
                              gdiplus::MatrixOrder::Append);
}

} // namespace

// The incoming colour has red in its lowest byte and the result has blue there, so the two swap
// places. The opacity is held to 5..255, and the top byte of inColor is ignored. Example: 0x332211
// with opacity 0 gives 0x05112233.
uint32_t ColorToARGB(int32_t inColor, int32_t inOpacity) {
    const uint32_t a = uint32_t(inOpacity < 5 ? 5 : (inOpacity > 255 ? 255 : inOpacity));
    const uint32_t r = uint32_t(inColor) & 0xFF, g = (uint32_t(inColor) >> 8) & 0xFF,
                   b = (uint32_t(inColor) >> 16) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

// The coordinates become doubles before they are subtracted, so points far apart cannot overflow
// int32_t.
int32_t PointDistance(gdi::POINT inP1, gdi::POINT inP2) {
    const double dx = double(inP2.x) - inP1.x, dy = double(inP2.y) - inP1.y;
    return num::CLng(std::sqrt(dx * dx + dy * dy));
}

// Goes inDistance from the start towards the end. The fraction t is not held to 0..1, so a
// negative distance gives a point before the start and one longer than the segment a point past
// its end. Example: from (0, 0) to (10, 0), distance 5 gives t 0.5 and the point (5, 0).
gdi::POINT PointAlongLine(gdi::POINT inStart, gdi::POINT inEnd, int32_t inDistance) {
    if (inDistance > 2000)
        inDistance = 2000;
    const int32_t len = PointDistance(inStart, inEnd);
    // Coinciding points have no direction, and the division below would be by zero.
    if (len <= 0)
        return inStart;
    const float t = num::Sng(double(inDistance) / len);
    return gdi::POINT{num::CLng(double(t) * (double(inEnd.x) - inStart.x) + inStart.x),
                      num::CLng(double(t) * (double(inEnd.y) - inStart.y) + inStart.y)};
}

void GdipDrawLineAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                    int32_t inColor, int32_t inOpacity, int32_t inStartCap, int32_t inEndCap) {
    auto g = Open(inDIB);
    if (!g)
        return;
    gdiplus::Pen pen = MakePen(inPenWidth, inColor, inOpacity);
    pen.SetStartCap(CapOf(inStartCap));
    pen.SetEndCap(CapOf(inEndCap));
    g->DrawLine(pen, x1, y1, x2, y2);
}

// Each segment is a stroke of its own, so there are no line joins; the round caps close the wedge
// that would otherwise gape at every bend.
void GdipDrawPolylineAA(clsDIB &inDIB, const std::vector<gdi::POINT> &inPoints, int32_t inPenWidth,
                        int32_t inColor, int32_t inOpacity) {
    auto g = Open(inDIB);
    if (!g)
        return;
    gdiplus::Pen pen = MakePen(inPenWidth, inColor, inOpacity);
    pen.SetStartCap(LineCap::Round);
    pen.SetEndCap(LineCap::Round);
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty vector.
    // Fewer than two points draw nothing.
    for (size_t i = 0; i + 1 < inPoints.size(); ++i)
        g->DrawLine(pen, inPoints[i].x, inPoints[i].y, inPoints[i + 1].x, inPoints[i + 1].y);
}

void GdipDrawGradientLineAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inColor1,
                            int32_t inColor2, int32_t inPenWidth, int32_t inOpacity) {
    auto g = Open(inDIB);
    if (!g)
        return;
    const gdi::POINT p{x1, y1}, q{x2, y2};
    const int32_t len = PointDistance(p, q);
    // The stroke is drawn one pixel short at both ends while the brush spans the full segment: (0,
    // 0) to (10, 0) is stroked from (1, 0) to (9, 0). Beyond the brush's span WrapMode::Tile
    // starts over with the opposite colour.
    const gdi::POINT s = PointAlongLine(p, q, 1), e = PointAlongLine(p, q, len - 1);
    const gdiplus::LinearGradientBrush brush({x1, y1}, {x2, y2}, ColorToARGB(inColor1, inOpacity),
                                             ColorToARGB(inColor2, inOpacity), gdiplus::WrapMode::Tile);
    const gdiplus::Pen pen(brush, float(inPenWidth), gdiplus::Unit::Pixel); // the width as given
    g->DrawLine(pen, s.x, s.y, e.x, e.y);
}

// Sizes are plain differences, so the first corner has to be the upper left one for them to be
// positive. inPenWidth plays no part in a filled rectangle.
void GdipDrawRectangleAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                         int32_t inColor, int32_t inOpacity, bool inFill) {
    auto g = Open(inDIB);
    if (!g)
        return;
    if (inFill)
        g->FillRectangle(gdiplus::SolidBrush(ColorToARGB(inColor, inOpacity)), x1, y1, x2 - x1, y2 - y1);
    else
        g->DrawRectangle(MakePen(inPenWidth, inColor, inOpacity), x1, y1, x2 - x1, y2 - y1);
}

void GdipDrawEllipseAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                       int32_t inColor, int32_t inOpacity, bool inFill) {
    auto g = Open(inDIB);
    if (!g)
        return;
    if (inFill)
        g->FillEllipse(gdiplus::SolidBrush(ColorToARGB(inColor, inOpacity)), x1, y1, x2 - x1, y2 - y1);
    else
        g->DrawEllipse(MakePen(inPenWidth, inColor, inOpacity), x1, y1, x2 - x1, y2 - y1);
}

// The box is one pixel larger each way than in GdipDrawEllipseAA: x from 10 to 20 gives a width of
// 11 here and 10 there.
void GdipFillEllipseGradient(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inColor,
                             int32_t inOpacity) {
    auto g = Open(inDIB);
    if (!g)
        return;
    gdiplus::GraphicsPath path(gdiplus::FillMode::Alternate);
    path.AddEllipse(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    gdiplus::PathGradientBrush brush(path);
    brush.SetCenterColor(ColorToARGB(inColor, inOpacity));
    const gdiplus::ARGB surround = Transparent(inColor);
    // SetSurroundColors takes the count by pointer, hence the variable. A single colour serves the
    // whole outline.
    int32_t count = 1;
    brush.SetSurroundColors(&surround, &count);
    g->FillPath(brush, path);
}

// The two points only fix the centre; the size comes from the height and width arguments, which
// are passed height first.
void GdipDrawRotatedEllipseAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double inAngle,
                              int32_t inEllipseHeight, int32_t inEllipseWidth, int32_t inPenWidth,
                              int32_t inColor, int32_t inOpacity, bool inFill) {
    auto g = Open(inDIB);
    if (!g)
        return;
    const TurnedBox b = Turned<float>(inDIB, x1, y1, x2, y2, inAngle, inEllipseHeight, inEllipseWidth);
    // Has to come before the drawing, since b is in the turned coordinates.
    Turn(*g, inDIB, b.turn);
    if (inFill)
        g->FillEllipse(gdiplus::SolidBrush(ColorToARGB(inColor, inOpacity)), b.x, b.y, inEllipseWidth,
                       inEllipseHeight);
    else
        g->DrawEllipse(MakePen(inPenWidth, inColor, inOpacity), b.x, b.y, inEllipseWidth, inEllipseHeight);
    g->ResetWorldTransform();
}

// The unnamed argument stands where GdipDrawRotatedEllipseAA takes its pen width and is ignored.
void GdipFillRotatedEllipseGradient(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    double inAngle, int32_t inEllipseHeight, int32_t inEllipseWidth, int32_t,
                                    int32_t inColor, int32_t inOpacity) {
    auto g = Open(inDIB);
    if (!g)
        return;
    const TurnedBox b = Turned<double>(inDIB, x1, y1, x2, y2, inAngle, inEllipseHeight, inEllipseWidth);
    gdiplus::GraphicsPath path(gdiplus::FillMode::Alternate);
    path.AddEllipse(b.x, b.y, inEllipseWidth, inEllipseHeight);
    gdiplus::PathGradientBrush brush(path);
    brush.SetCenterColor(ColorToARGB(inColor, inOpacity));
    const gdiplus::ARGB surround = Transparent(inColor);
    int32_t count = 1;
    brush.SetSurroundColors(&surround, &count);
    // Path and brush are both built in the box's own coordinates, so the transform turns the
    // gradient together with the ellipse.
    Turn(*g, inDIB, b.turn);
    g->FillPath(brush, path);
    g->ResetWorldTransform();
}

void GdipDrawPolygonAA(clsDIB &inDIB, const std::vector<gdi::POINT> &inPoints, int32_t inCount,
                       int32_t inPenWidth, int32_t inColor, int32_t inOpacity, bool inFill,
                       int32_t inWinding) {
    auto g = Open(inDIB);
    if (!g)
        return;
    // The smaller of the two counts, so that a large inCount cannot read past the vector. A zero
    // or negative one leaves pts empty, and nothing is drawn.
    const int32_t n = std::min<int32_t>(inCount, int32_t(inPoints.size()));
    std::vector<gdiplus::Point> pts;
    for (int32_t i = 0; i < n; ++i)
        pts.push_back({inPoints[size_t(i)].x, inPoints[size_t(i)].y});
    if (pts.empty())
        return;
    // The winding choice matters only for a fill that crosses itself: in a five-pointed star drawn
    // in one stroke, Alternate leaves the middle open and Winding fills it.
    if (inFill)
        g->FillPolygon(gdiplus::SolidBrush(ColorToARGB(inColor, inOpacity)), pts.data(), n,
                       inWinding != 0 ? gdiplus::FillMode::Winding : gdiplus::FillMode::Alternate);
    else
        g->DrawPolygon(MakePen(inPenWidth, inColor, inOpacity), pts.data(), n);
}

void GdipDrawBezierAA(clsDIB &inDIB, int32_t inPenWidth, int32_t inColor, int32_t inOpacity, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                      int32_t inCap) {
    auto g = Open(inDIB);
    if (!g)
        return;
    gdiplus::Pen pen = MakePen(inPenWidth, inColor, inOpacity);
    // Only 2 changes the caps, on both ends together; other values keep the pen's default, unlike
    // in CapOf.
    if (inCap == 2)
        pen.SetStartCap(LineCap::Round), pen.SetEndCap(LineCap::Round);
    g->DrawBezier(pen, {x1, y1}, {x2, y2}, {x3, y3}, {x4, y4});
}

void GdipFillBezierAA(clsDIB &inDIB, int32_t inColor, int32_t inOpacity, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    auto g = Open(inDIB);
    if (!g)
        return;
    gdiplus::GraphicsPath path;
    path.AddBezier({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4});
    // The path holds an open curve; filling closes it with a straight line from the fourth point
    // to the first.
    g->FillPath(gdiplus::SolidBrush(ColorToARGB(inColor, inOpacity)), path);
}

void GdipDrawArcAA(clsDIB &inDIB, int32_t inPenWidth, int32_t inColor, int32_t inOpacity, int32_t inLeft,
                   int32_t inTop, int32_t inWidth, int32_t inHeight, float inStartAngle, float inSweepAngle,
                   int32_t inCap) {
    auto g = Open(inDIB);
    if (!g)
        return;
    gdiplus::Pen pen = MakePen(inPenWidth, inColor, inOpacity);
    if (inCap == 2)
        pen.SetStartCap(LineCap::Round), pen.SetEndCap(LineCap::Round);
    g->DrawArc(pen, inLeft, inTop, inWidth, inHeight, inStartAngle, inSweepAngle);
}

// Draws the ring on a scratch bitmap filled with a key colour, then copies the pixels that no
// longer have that colour. Soft edge pixels are therefore blends with the key colour and not with
// the picture beneath.
void GdipDrawEllipseOnDIB(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                          int32_t inColor) {
    PixelArrayView dst;
    MapDIBToPixelArray(dst, inDIB);
    if (!dst.attached())
        return;
    const int32_t r = inColor & 0xFF, g = (inColor >> 8) & 0xFF, b = (inColor >> 16) & 0xFF;
    // The key is derived from the ring's colour, channel by channel: 0 gives 89 and 255 gives 254,
    // so the result fits a byte.
    const uint8_t kr = uint8_t(89 + int32_t(std::floor(0.65 * r))),
                  kg = uint8_t(89 + int32_t(std::floor(0.65 * g))),
                  kb = uint8_t(89 + int32_t(std::floor(0.65 * b)));
    clsDIB scratch;
    // Same size as the target, so that both share the coordinates. A failure leaves the target
    // untouched.
    if (!scratch.CreateBlankDIB(inDIB.DIBWidth(), inDIB.DIBHeight(), 32, kr | kg << 8 | kb << 16))
        return;
    // Should this draw nothing, the scratch stays in the key colour and the loop below copies
    // nothing.
    GdipDrawEllipseAA(scratch, x1, y1, x2, y2, inPenWidth, inColor, 255, false);
    PixelArrayView src;
    MapDIBToPixelArray(src, scratch);
    // Pixels are matched by their place in the image, whatever the row order of either bitmap.
    gdi::BitmapView vs, vd;
    gdi::GetBitmapView(scratch.DIBhDIB(), vs);
    gdi::GetBitmapView(inDIB.DIBhDIB(), vd);
    const int32_t h = dst.height();
    for (int32_t y = 0; y < h; ++y) {
        // y counts from the top of the image: with h at 100, image row 0 is memory row 99 of a
        // bottom-up bitmap.
        const BGRA *s = src.row(vs.topDown ? y : h - 1 - y);
        BGRA *d = dst.row(vd.topDown ? y : h - 1 - y);
        // Alpha is neither compared nor written, which is what keeps the target's own alpha bytes.
        for (int32_t x = 0; x < dst.width(); ++x)
            if (s[x].r != kr || s[x].g != kg || s[x].b != kb)
                d[x].b = s[x].b, d[x].g = s[x].g, d[x].r = s[x].r;
    }
}
