/*
 * Draws lines, shapes, paths and images straight into the pixels of a GDI bitmap or an Image. The
 * two factories choose a Target for the pixel layout, and begin wraps the memory in a QImage and
 * opens a QPainter on it. Outlines and fills become a QPainterPath and go through that painter,
 * whose transform and hints applyState renews. Images take another way: drawImageMapped has the
 * resampler deliver premultiplied rows, and blendRow mixes them into the same memory by hand. The
 * pixel memory is not owned and must outlive the Graphics.
 */
#include "platform/gdiplus/Graphics.h"

#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Resampler.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace gdiplus {

namespace {

// The status pointer of the factories is optional, so null is passed over here.
void Set(Status *s, Status v) {
    if (s)
        *s = v;
}

// Product of two values from 0 to 255, scaled back to that range and rounded to nearest: 1 and 128
// give (128 + 127) / 255 = 1, where plain division would give 0. A factor of 255 leaves the other
// one unchanged.
inline uint8_t Mul255(int a, int b) {
    return uint8_t((a * b + 127) / 255);
}

// Premultiplied colours c and alpha a over the premultiplied pixel d.
inline void OverPremultiplied(uint8_t *d, const int *c, int a) {
    const int inv = 255 - a;
    // The limit guards against a colour above its alpha: colour 120 with alpha 100 over 255 gives
    // 120 + 155 = 275, which would wrap to 19 in a byte.
    for (int k = 0; k < 3; ++k)
        d[k] = uint8_t(std::min(255, c[k] + Mul255(d[k], inv)));
    d[3] = uint8_t(std::min(255, a + Mul255(d[3], inv)));
}

// Needs at least one point, since pts[0] is read at once; DrawPolygon and FillPolygon test the
// count first.
QPainterPath Polygon(const Point *pts, int32_t count) {
    QPainterPath p;
    p.moveTo(pts[0].X, pts[0].Y);
    for (int32_t i = 1; i < count; ++i)
        p.lineTo(pts[i].X, pts[i].Y);
    p.closeSubpath();
    return p;
}

// The outline of a cap at point p of a line whose outward direction (unit vector) is d.
QPainterPath CapShape(LineCap cap, QPointF p, QPointF d, double w) {
    // n is d turned by a quarter, so p + n * h and p - n * h are the two corners of the flat line
    // end.
    const QPointF n(-d.y(), d.x());
    QPainterPath s;
    const double h = w / 2;
    switch (cap) {
    case LineCap::Square:
        s.addPolygon(QPolygonF({p + n * h, p + n * h + d * h, p - n * h + d * h, p - n * h}));
        break;
    case LineCap::Round:
        s.addEllipse(p, h, h);
        break;
    case LineCap::Triangle:
        s.addPolygon(QPolygonF({p + n * h, p + d * h, p - n * h}));
        break;
    // The anchors measure from the full width w instead of half of it, which makes them two widths
    // across.
    case LineCap::SquareAnchor:
        s.addPolygon(QPolygonF({p + n * w + d * w, p - n * w + d * w, p - n * w - d * w, p + n * w - d * w}));
        break;
    case LineCap::RoundAnchor:
        s.addEllipse(p, w, w);
        break;
    case LineCap::DiamondAnchor:
        s.addPolygon(QPolygonF({p + d * w, p + n * w, p - d * w, p - n * w}));
        break;
    case LineCap::ArrowAnchor: // tip at the end point, base two widths back, two widths across
        s.addPolygon(QPolygonF({p, p - d * (2 * w) + n * w, p - d * (2 * w) - n * w}));
        break;
    // Flat and NoAnchor add nothing: the path stays empty, and uniting it leaves the stroke as it
    // is.
    default:
        break;
    }
    // addPolygon does not join its last point to the first; this closes the outline.
    s.closeSubpath();
    return s;
}

// A zero vector has no direction, so (1, 0) is returned and the division by zero avoided.
QPointF UnitVector(QPointF v) {
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF(1, 0);
}

// HighQuality counts as bicubic with the prefilter, and HighQualityBilinear reaches the default
// case with the prefilter on. Default, LowQuality and Bilinear are plain bilinear.
Filter FilterOf(InterpolationMode m, bool &prefilter) {
    prefilter = m == InterpolationMode::HighQualityBicubic || m == InterpolationMode::HighQualityBilinear ||
                m == InterpolationMode::HighQuality;
    switch (m) {
    case InterpolationMode::NearestNeighbor:
        return Filter::Nearest;
    case InterpolationMode::Bicubic:
    case InterpolationMode::HighQualityBicubic:
    case InterpolationMode::HighQuality:
        return Filter::Bicubic;
    default:
        return Filter::Bilinear;
    }
}

} // namespace

// Takes a section bitmap of 24 or 32 bits selected into the device context, because drawing needs
// direct access to its bits. The session is tested here and in FromImage; the drawing calls do not
// ask again.
std::unique_ptr<Graphics> Graphics::FromHDC(gdi::HDC hdc, Status *status) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    gdi::BitmapView v;
    const gdi::HBITMAP bmp = gdi::GetSelectedBitmap(hdc);
    if (!bmp || !gdi::GetBitmapView(bmp, v) || !v.bits || !v.isSection || (v.bpp != 32 && v.bpp != 24))
        return Set(status, Status::InvalidParameter), nullptr;
    std::unique_ptr<Graphics> g(new Graphics());
    // 32 bit sections are taken as premultiplied. A bitmap that is not top-down sets bottomUp_,
    // which turns the rows when drawing.
    if (!g->begin(v.bits, v.width, v.height, v.stride, !v.topDown,
                  v.bpp == 32 ? Target::Premultiplied : Target::Opaque24))
        return Set(status, Status::OutOfMemory), nullptr;
    Set(status, Status::Ok);
    return g;
}

std::unique_ptr<Graphics> Graphics::FromImage(Image &image, Status *status) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    PixelStore &px = image.pixels();
    Target kind;
    switch (px.format()) {
    case PixelFormat32bppPARGB:
        kind = Target::Premultiplied;
        break;
    case PixelFormat32bppARGB:
        kind = Target::Straight;
        break;
    case PixelFormat32bppRGB:
        kind = Target::Opaque32;
        break;
    case PixelFormat24bppRGB:
        kind = Target::Opaque24;
        break;
    // Indexed formats have no Target, so they cannot be drawn on.
    default:
        return Set(status, Status::InvalidParameter), nullptr;
    }
    std::unique_ptr<Graphics> g(new Graphics());
    if (!g->begin(px.scan0(), px.width(), px.height(), px.stride(), false, kind))
        return Set(status, Status::OutOfMemory), nullptr;
    Set(status, Status::Ok);
    return g;
}

// Wraps the caller's memory without a copy, so that drawing lands there directly. After a false
// return the factories drop the object and report OutOfMemory.
bool Graphics::begin(uint8_t *bits, int32_t width, int32_t height, int32_t stride, bool bottomUp,
                     Target kind) {
    QImage::Format f = QImage::Format_ARGB32_Premultiplied;
    if (kind == Target::Straight)
        f = QImage::Format_ARGB32;
    if (kind == Target::Opaque32)
        f = QImage::Format_RGB32;
    if (kind == Target::Opaque24)
        f = QImage::Format_BGR888;
    image_ = QImage(bits, width, height, stride, f);
    if (image_.isNull())
        return false;
    bits_ = bits, width_ = width, height_ = height, stride_ = stride, bottomUp_ = bottomUp, kind_ = kind;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&image_))
        return false;
    applyState();
    return true;
}

// The painter must end while image_, its paint device, still exists; in the destructor body the
// members are all still alive.
Graphics::~Graphics() {
    if (painter_ && painter_->isActive())
        painter_->end();
}

// The world transform acts first, then the half-pixel shift, then the flip for bottom-up memory.
// With height 100, no world transform and the default offset, (0, 0) goes to (0.5, 0.5) and,
// bottom-up, on to (0.5, 99.5): the last row in memory, which is the top one shown. Images get
// neither shift nor flip, since blendRow turns the rows itself.
QTransform Graphics::deviceTransform(bool forImages) const {
    QTransform t = world_;
    if (forImages)
        return t;
    if (offset_ != PixelOffsetMode::Half && offset_ != PixelOffsetMode::HighQuality)
        t = t * QTransform::fromTranslate(0.5, 0.5);
    if (bottomUp_)
        t = t * QTransform(1, 0, 0, -1, 0, height_);
    return t;
}

// Must run after each change to world_, smoothing_ or offset_, because the painter holds its own
// copy of what is derived from them.
void Graphics::applyState() {
    painter_->setTransform(deviceTransform(false));
    const bool aa = smoothing_ == SmoothingMode::AntiAlias || smoothing_ == SmoothingMode::HighQuality;
    painter_->setRenderHint(QPainter::Antialiasing, aa);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The range check also refuses Invalid, which is -1; the old mode then stays in force.
Status Graphics::SetSmoothingMode(SmoothingMode m) {
    if (int(m) < 0 || int(m) > 4)
        return Status::InvalidParameter;
    smoothing_ = m;
    applyState();
    return Status::Ok;
}

// Needs no applyState: the painter does not draw the images, and drawImageMapped reads
// interpolation_ at each call.
Status Graphics::SetInterpolationMode(InterpolationMode m) {
    if (int(m) < 0 || int(m) > 7)
        return Status::InvalidParameter;
    interpolation_ = m;
    return Status::Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode m) {
    if (int(m) < 0 || int(m) > 4)
        return Status::InvalidParameter;
    offset_ = m;
    applyState();
    return Status::Ok;
}

// In a QTransform product the left factor acts on points first, so Prepend puts the new step
// before the existing transform. With a translation by 10 in place, a scale by 2 takes x = 1 to 2
// + 10 = 12 when prepended and to (1 + 10) * 2 = 22 when appended.
Status Graphics::RotateWorldTransform(float angle, MatrixOrder order) {
    QTransform r;
    r.rotate(angle);
    world_ = order == MatrixOrder::Prepend ? r * world_ : world_ * r;
    applyState();
    return Status::Ok;
}

Status Graphics::TranslateWorldTransform(float dx, float dy, MatrixOrder order) {
    const QTransform t = QTransform::fromTranslate(dx, dy);
    world_ = order == MatrixOrder::Prepend ? t * world_ : world_ * t;
    applyState();
    return Status::Ok;
}

Status Graphics::ScaleWorldTransform(float sx, float sy, MatrixOrder order) {
    const QTransform t = QTransform::fromScale(sx, sy);
    world_ = order == MatrixOrder::Prepend ? t * world_ : world_ * t;
    applyState();
    return Status::Ok;
}

Status Graphics::ResetWorldTransform() {
    world_.reset();
    applyState();
    return Status::Ok;
}

// Strokes a path with two ends. Equal Flat, Square or Round caps are left to QPen. Other pairs are
// built as a stroke outline united with the CapShape figures and filled once, so that a
// half-transparent brush does not darken where cap and line overlap.
Status Graphics::drawOpen(const Pen &pen, const QPainterPath &path) {
    const double w = std::max(0.0f, pen.GetWidth());
    const LineCap a = pen.GetStartCap(), b = pen.GetEndCap();
    const auto plain = [](LineCap c) {
        return c == LineCap::Flat || c == LineCap::Square || c == LineCap::Round;
    };
    if (a == b && plain(a)) {
        const Qt::PenCapStyle cap =
            a == LineCap::Round ? Qt::RoundCap : (a == LineCap::Square ? Qt::SquareCap : Qt::FlatCap);
        QPen p(pen.brush(), w, Qt::SolidLine, cap, Qt::MiterJoin);
        p.setMiterLimit(10);
        painter_->strokePath(path, p);
        return Status::Ok;
    }
    // Caps of their own at each end: the flat stroke and the cap shapes as one outline.
    QPainterPath body = path;
    const QPointF p0 = path.pointAtPercent(0), p1 = path.pointAtPercent(1);
    // Both directions point outwards. On a curve they come from a short chord, between the end
    // point and a point a thousandth of the way in.
    QPointF d0 = UnitVector(p0 - path.pointAtPercent(0.001)),
            d1 = UnitVector(p1 - path.pointAtPercent(0.999));
    if (path.elementCount() == 2 && !path.elementAt(1).isCurveTo()) { // a straight line: exact directions
        d1 = UnitVector(p1 - p0), d0 = -d1;
        const double len = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
        // Anchors end the stroke at their base, so that the line does not show through the tip.
        const double cut0 = a == LineCap::ArrowAnchor ? 2 * w : 0,
                     cut1 = b == LineCap::ArrowAnchor ? 2 * w : 0;
        // With width 3 and an arrow at the end of a line from (0, 0) to (20, 0), cut1 is 6 and the
        // body stops at x = 14, just where the arrow's base lies. A line too short for its cuts
        // keeps its full length.
        if (cut0 + cut1 < len) {
            body = QPainterPath();
            body.moveTo(p0 - d0 * cut0);
            body.lineTo(p1 - d1 * cut1);
        }
    }
    QPainterPathStroker st;
    // A pen of width 0 counts as 1 wide here, as it does for the cap size cw below.
    st.setWidth(w > 0 ? w : 1);
    st.setCapStyle(Qt::FlatCap);
    st.setJoinStyle(Qt::MiterJoin);
    st.setMiterLimit(10);
    QPainterPath outline = st.createStroke(body);
    // A stroke outline can overlap itself at joins and tight bends; the winding rule keeps those
    // parts filled where odd-even could leave holes.
    outline.setFillRule(Qt::WindingFill);
    const double cw = w > 0 ? w : 1;
    if (a != LineCap::Flat)
        outline = outline.united(CapShape(a, p0, d0, cw));
    if (b != LineCap::Flat)
        outline = outline.united(CapShape(b, p1, d1, cw));
    painter_->fillPath(outline, pen.brush());
    return Status::Ok;
}

// Strokes outlines whose corners are mitred all round, so the cap style has nothing to act on when
// the ends meet. A negative pen width counts as 0, which QPen draws one pixel wide whatever the
// transform.
Status Graphics::drawClosed(const Pen &pen, const QPainterPath &path) {
    QPen p(pen.brush(), std::max(0.0f, pen.GetWidth()), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setMiterLimit(10);
    painter_->strokePath(path, p);
    return Status::Ok;
}

Status Graphics::fill(const Brush &brush, const QPainterPath &path) {
    painter_->fillPath(path, brush.toQBrush());
    return Status::Ok;
}

Status Graphics::DrawLine(const Pen &pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QPainterPath p;
    p.moveTo(x1, y1);
    p.lineTo(x2, y2);
    return drawOpen(pen, p);
}

Status Graphics::DrawRectangle(const Pen &pen, int32_t x, int32_t y, int32_t w, int32_t h) {
    QPainterPath p;
    p.addRect(QRectF(x, y, w, h));
    return drawClosed(pen, p);
}

Status Graphics::FillRectangle(const Brush &brush, int32_t x, int32_t y, int32_t w, int32_t h) {
    QPainterPath p;
    p.addRect(QRectF(x, y, w, h));
    return fill(brush, p);
}

Status Graphics::DrawEllipse(const Pen &pen, int32_t x, int32_t y, int32_t w, int32_t h) {
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return drawClosed(pen, p);
}

Status Graphics::FillEllipse(const Brush &brush, int32_t x, int32_t y, int32_t w, int32_t h) {
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return fill(brush, p);
}

// Two points are enough for an outline, a line there and back, while FillPolygon needs three to
// enclose an area.
Status Graphics::DrawPolygon(const Pen &pen, const Point *pts, int32_t count) {
    if (!pts || count < 2)
        return Status::InvalidParameter;
    return drawClosed(pen, Polygon(pts, count));
}

Status Graphics::FillPolygon(const Brush &brush, const Point *pts, int32_t count, FillMode mode) {
    if (!pts || count < 3)
        return Status::InvalidParameter;
    QPainterPath p = Polygon(pts, count);
    // The rule matters where edges cross: in a five-pointed star drawn in one stroke, Alternate
    // leaves the middle pentagon empty and Winding fills it.
    p.setFillRule(mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    return fill(brush, p);
}

Status Graphics::DrawBezier(const Pen &pen, Point p1, Point p2, Point p3, Point p4) {
    QPainterPath p;
    p.moveTo(p1.X, p1.Y);
    p.cubicTo(p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
    return drawOpen(pen, p);
}

Status Graphics::DrawArc(const Pen &pen, int32_t x, int32_t y, int32_t w, int32_t h, float startAngle,
                         float sweepAngle) {
    if (w <= 0 || h <= 0)
        return Status::InvalidParameter;
    QPainterPath p;
    const QRectF r(x, y, w, h);
    // Qt counts angles counter-clockwise and this interface clockwise, hence the minus signs:
    // start 0 and sweep 90 run from the rightmost point down to the lowest. arcMoveTo begins the
    // path on the arc itself, so arcTo adds no line leading to it.
    p.arcMoveTo(r, -startAngle);
    p.arcTo(r, -startAngle, -sweepAngle);
    return drawOpen(pen, p);
}

Status Graphics::DrawPath(const Pen &pen, const GraphicsPath &path) {
    const QPainterPath &p = path.path();
    bool closed = p.elementCount() > 0 && p.elementAt(0) == p.elementAt(p.elementCount() - 1);
    return closed ? drawClosed(pen, p) : drawOpen(pen, p);
}

Status Graphics::FillPath(const Brush &brush, const GraphicsPath &path) {
    // Works on a copy, because closing must not change the caller's path.
    QPainterPath p = path.path();
    p.closeSubpath();
    return fill(brush, p);
}

// Blends one row of premultiplied pixels, four bytes each, from column x0 on. y counts from the
// top of the picture. A null coverage means full coverage along the row, and covScale, from 0 to
// 255, weakens the row as a whole. Pixels outside the target are skipped.
void Graphics::blendRow(int32_t y, int32_t x0, int32_t count, const uint8_t *src, const uint8_t *coverage,
                        int32_t covScale) {
    if (y < 0 || y >= height_)
        return;
    // Bottom-up memory holds the top row last: with height 100, y = 0 is row 99.
    uint8_t *row = bits_ + size_t(bottomUp_ ? height_ - 1 - y : y) * size_t(stride_);
    const int bpp = kind_ == Target::Opaque24 ? 3 : 4;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = x0 + i;
        if (x < 0 || x >= width_)
            continue;
        const uint8_t *s = src + 4 * i;
        // Column and row coverage multiply: a corner pixel with 128 in each direction gets 64.
        int cov = coverage ? Mul255(coverage[i], covScale) : covScale;
        if (cov == 0)
            continue;
        int a = s[3];
        // A premultiplied colour may not exceed its alpha; the limit restores that rule before the
        // blend relies on it.
        int c[3] = {std::min<int>(s[0], a), std::min<int>(s[1], a), std::min<int>(s[2], a)};
        if (cov != 255) {
            a = Mul255(a, cov);
            for (int &v : c)
                v = Mul255(v, cov);
        }
        if (a == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0)
            continue;
        uint8_t *d = row + size_t(x) * bpp;
        const int inv = 255 - a;
        switch (kind_) {
        case Target::Premultiplied:
            OverPremultiplied(d, c, a);
            break;
        case Target::Straight: {
            // The target stores straight colours, so they are premultiplied, blended and divided
            // by the new alpha. Colour 50 with alpha 100 over colour 200 with alpha 128: the old
            // colour becomes 100, then 61 under the new pixel, the sum is 111, the alpha 100 + 78
            // = 178 and the stored colour 159.
            const int da = d[3];
            int pd[3];
            for (int k = 0; k < 3; ++k)
                pd[k] = c[k] + Mul255(Mul255(d[k], da), inv);
            const int ra = std::min(255, a + Mul255(da, inv));
            for (int k = 0; k < 3; ++k)
                d[k] = ra ? uint8_t(std::min(255, (pd[k] * 255 + ra / 2) / ra)) : 0;
            d[3] = uint8_t(ra);
            break;
        }
        case Target::Opaque32:
        case Target::Opaque24:
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(std::min(255, c[k] + Mul255(d[k], inv)));
            // A 24 bit pixel has no fourth byte; writing one would hit the first byte of its
            // neighbour.
            if (bpp == 4)
                d[3] = 255;
            break;
        }
    }
}

// Lays a run of straight-alpha pixels over one fixed background pixel, in place. under holds four
// bytes in the memory order of a pixel and is used as premultiplied. Opaque pixels stay unchanged
// and clear ones become under.
void DrawStraightOver(uint8_t *pixels, int32_t count, uint32_t under) {
    uint8_t u[4];
    std::memcpy(u, &under, 4);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t *p = pixels + 4 * size_t(i);
        const int a = p[3];
        if (a == 255)
            continue; // opaque: itself
        // As the image is read (premultiplied) and blended: a clear black pixel leaves what is under.
        int c[3] = {Premul(p[0], uint8_t(a)), Premul(p[1], uint8_t(a)), Premul(p[2], uint8_t(a))};
        // The background overwrites the pixel, so c and a had to be taken from it before.
        std::memcpy(p, u, 4);
        if (a == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0)
            continue;
        OverPremultiplied(p, c, a);
    }
}

// Draws the source rectangle through srcToLogical and the world transform. An upright mapping with
// positive scales goes to the row-by-row resampler; turning, shearing or mirroring takes the
// general branch. A std::bad_alloc from either becomes OutOfMemory.
Status Graphics::drawImageMapped(const Image &image, double sx, double sy, double sw, double sh,
                                 const QTransform &srcToLogical) {
    const PixelStore &px = image.pixels();
    if (!px.valid())
        return Status::InvalidParameter;
    if (sw <= 0 || sh <= 0)
        return Status::InvalidParameter;
    bool prefilter = false;
    const Filter filter = FilterOf(interpolation_, prefilter);
    const QTransform t = srcToLogical * deviceTransform(true);
    try {
        if (t.m12() == 0 && t.m21() == 0 && t.m11() > 0 && t.m22() > 0) {
            const QPointF a = t.map(QPointF(sx, sy)), b = t.map(QPointF(sx + sw, sy + sh));
            const int32_t x0 = std::max(0, int32_t(std::floor(a.x()))),
                          x1 = std::min(width_, int32_t(std::ceil(b.x())));
            const int32_t y0 = std::max(0, int32_t(std::floor(a.y()))),
                          y1 = std::min(height_, int32_t(std::ceil(b.y())));
            // A picture wholly outside the target is a success with nothing to draw.
            if (x1 <= x0 || y1 <= y0)
                return Status::Ok;
            std::vector<uint8_t> cover(size_t(x1 - x0));
            for (int32_t x = x0; x < x1; ++x) {
                // The share of pixel column x inside the target span. A span from 1.25 to 3.5
                // gives columns 1, 2 and 3 the shares 0.75, 1 and 0.5, stored as 191, 255 and 128.
                const double c = std::min(double(x + 1), b.x()) - std::max(double(x), a.x());
                cover[size_t(x - x0)] = uint8_t(std::clamp(std::lrint(c * 255), 0L, 255L));
            }
            // One scratch row serves the whole job, so a converted row holds only until the next
            // srcRow call. Premultiplied sources need none.
            std::vector<uint8_t> row(px.format() == PixelFormat32bppPARGB ? 0 : size_t(px.width()) * 4);
            ScaleJob job;
            job.srcWidth = px.width(), job.srcHeight = px.height();
            // Premultiplied rows are read where they lie.
            const bool direct = px.format() == PixelFormat32bppPARGB;
            job.srcRow = [&](int32_t y) {
                if (direct)
                    return px.row(y);
                px.readPremultiplied(y, row.data());
                return static_cast<const uint8_t *>(row.data());
            };
            job.src = {sx, sy, sw, sh};
            job.dst = {a.x(), a.y(), b.x() - a.x(), b.y() - a.y()};
            job.outX0 = x0, job.outX1 = x1, job.outY0 = y0, job.outY1 = y1;
            job.filter = filter, job.prefilter = prefilter;
            // Only the first and last columns can be partly covered, so when both are full no
            // column coverage is passed.
            const bool fullX = cover.front() == 255 && cover.back() == 255;
            const bool ok = ResampleScaled(job, [&](int32_t y, const uint8_t *r) {
                // The same share for the row, handed to blendRow as its covScale.
                const double c = std::min(double(y + 1), b.y()) - std::max(double(y), a.y());
                const int32_t cy = int32_t(std::clamp(std::lrint(c * 255), 0L, 255L));
                blendRow(y, x0, x1 - x0, r, fullX ? nullptr : cover.data(), cy);
            });
            return ok ? Status::Ok : Status::OutOfMemory;
        }
        // Any other mapping: the source as one premultiplied block, the parallelogram's coverage
        // from an antialiased polygon fill.
        if (!t.isInvertible())
            return Status::InvalidParameter;
        const QPolygonF poly = t.map(QPolygonF(QRectF(sx, sy, sw, sh)));
        const QRectF box = poly.boundingRect();
        const int32_t x0 = std::max(0, int32_t(std::floor(box.left()))),
                      x1 = std::min(width_, int32_t(std::ceil(box.right())));
        const int32_t y0 = std::max(0, int32_t(std::floor(box.top()))),
                      y1 = std::min(height_, int32_t(std::ceil(box.bottom())));
        if (x1 <= x0 || y1 <= y0)
            return Status::Ok;
        // The mask is only as large as the clipped box; the painter below is shifted so that
        // device pixel (x0, y0) falls on its first pixel.
        QImage mask(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
        if (mask.isNull())
            return Status::OutOfMemory;
        mask.fill(Qt::transparent);
        {
            // The inner block ends the painter before the mask's rows are read.
            QPainter mp(&mask);
            // Without antialiasing a mask pixel is either full or empty, which gives the picture
            // hard edges.
            mp.setRenderHint(QPainter::Antialiasing, smoothing_ == SmoothingMode::AntiAlias ||
                                                         smoothing_ == SmoothingMode::HighQuality);
            mp.translate(-x0, -y0);
            mp.setPen(Qt::NoPen);
            mp.setBrush(Qt::white);
            mp.drawPolygon(poly);
        }
        // The affine job takes the source as one block instead of a row callback, so the entire
        // image is unpacked: 1000 by 500 pixels take 2,000,000 bytes.
        std::vector<uint8_t> whole(size_t(px.width()) * size_t(px.height()) * 4);
        for (int32_t y = 0; y < px.height(); ++y)
            px.readPremultiplied(y, &whole[size_t(y) * size_t(px.width()) * 4]);
        AffineJob job;
        job.srcWidth = px.width(), job.srcHeight = px.height(), job.srcPixels = whole.data();
        // The job maps output pixels back to the source, hence the inverse; t was found invertible
        // above.
        job.deviceToSource = t.inverted();
        job.outX0 = x0, job.outX1 = x1, job.outY0 = y0, job.outY1 = y1;
        job.filter = filter, job.prefilter = prefilter;
        std::vector<uint8_t> cover(size_t(x1 - x0));
        ResampleAffine(job, [&](int32_t y, const uint8_t *r) {
            // The white fill makes the mask's alpha the coverage of each pixel. It already counts
            // both directions, so blendRow gets a full covScale of 255.
            const QRgb *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y - y0));
            for (int32_t x = 0; x < x1 - x0; ++x)
                cover[size_t(x)] = uint8_t(qAlpha(m[x]));
            blendRow(y, x0, x1 - x0, r, cover.data(), 255);
        });
        return Status::Ok;
    } catch (const std::bad_alloc &) {
        return Status::OutOfMemory;
    }
}

Status Graphics::DrawImage(const Image &image, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                           int32_t sy, int32_t sw, int32_t sh, Unit srcUnit) {
    // Zero sizes are refused before the divisions below. A negative sw or sh is refused later by
    // drawImageMapped, whereas a negative dw or dh gives a negative scale, which mirrors the
    // picture.
    if (srcUnit != Unit::Pixel || sw == 0 || sh == 0 || dw == 0 || dh == 0)
        return Status::InvalidParameter;
    // The translation makes sx land on dx: with dx = 10, sx = 2, sw = 4 and dw = 8, kx is 2 and
    // the offset 6, so source column 2 goes to 10 and column 6 to 18.
    const double kx = double(dw) / sw, ky = double(dh) / sh;
    return drawImageMapped(image, sx, sy, sw, sh, QTransform(kx, 0, 0, ky, dx - sx * kx, dy - sy * ky));
}

Status Graphics::DrawImage(const Image &image, float x, float y, float w, float h) {
    const double sw = image.GetWidth(), sh = image.GetHeight();
    if (sw <= 0 || sh <= 0 || w == 0 || h == 0)
        return Status::InvalidParameter;
    return drawImageMapped(image, 0, 0, sw, sh, QTransform(w / sw, 0, 0, h / sh, x, y));
}

// The points say where the top left, top right and bottom left corners of the image go; the fourth
// corner follows as pts[1] + pts[2] - pts[0]. Three points on one line give a matrix without an
// inverse, which drawImageMapped refuses.
Status Graphics::DrawImage(const Image &image, const Point *pts, int32_t count) {
    if (!pts || count != 3)
        return Status::InvalidParameter;
    const double sw = image.GetWidth(), sh = image.GetHeight();
    if (sw <= 0 || sh <= 0)
        return Status::InvalidParameter;
    const QTransform m((pts[1].X - pts[0].X) / sw, (pts[1].Y - pts[0].Y) / sw, (pts[2].X - pts[0].X) / sh,
                       (pts[2].Y - pts[0].Y) / sh, pts[0].X, pts[0].Y);
    return drawImageMapped(image, 0, 0, sw, sh, m);
}

} // namespace gdiplus
