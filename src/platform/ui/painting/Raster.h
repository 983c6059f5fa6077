#pragma once
// The pixel work behind the drawing methods of picture boxes and forms: a primitive is first
// rasterised into a coverage (each pixel at most once), then the coverage is combined with the
// 32-bit surface through the drawing mode (the sixteen binary raster operations), so that invert
// and XOR modes touch every pixel of a line, box or circle exactly once.
//
// Thin lines and outlines follow the raster layer's rules: lines leave out their last pixel,
// styled lines step through the dash patterns of cosmetic pens. Wide pens are round-capped
// strokes drawn by QPainter (aliased) into the coverage.
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace ui {

class Raster {
public:
    class Coverage {
    public:
        // A coverage of the pixels of box that lie inside bounds.
        Coverage(const QRect &box, const QRect &bounds);
        void set(int x, int y) {
            if (box_.contains(x, y))
                m_[size_t(y - box_.top()) * size_t(box_.width()) + size_t(x - box_.left())] = 1;
        }
        bool test(int x, int y) const {
            return box_.contains(x, y) &&
                   m_[size_t(y - box_.top()) * size_t(box_.width()) + size_t(x - box_.left())] != 0;
        }
        const QRect &box() const { return box_; }
        // The marks of row y (inside the box), indexed from the box's left edge.
        const uint8_t *row(int y) const { return m_.data() + size_t(y - box_.top()) * size_t(box_.width()); }
        bool empty() const { return box_.isEmpty(); }
        // Adds the pixels that a QPainter path (stroked with the given pen width, or filled when
        // penWidth is 0) covers.
        void addPath(const QPainterPath &path, int penWidth);
        void clear();

    private:
        QRect box_;
        std::vector<uint8_t> m_;
    };

    // The pen pattern of a drawing style (vbDash .. vbDashDotDot); on/off lengths in pixels.
    static const std::vector<int> &Pattern(int drawStyle);
    // Whether the pattern draws at position phase (no pattern: always).
    static bool PatternOn(const std::vector<int> *pattern, int phase);

    // A thin line from a to b; the last pixel is left out unless includeLast. With a pattern, the
    // pattern position `phase` runs on from the previous segment.
    static void Line(Coverage &c, QPoint a, QPoint b, bool includeLast, const std::vector<int> *pattern,
                     int &phase);
    // The outline of an ellipse with radii rx, ry (whole pixels) centred on the origin, row by row:
    // for each row offset dy = 0 .. ry, the outline holds the pixels whose |dx| lies in [lo, hi];
    // the pixels with |dx| < lo are inside.
    struct Span {
        int lo, hi;
    };
    static std::vector<Span> EllipseRows(int rx, int ry);

    // The pixel of a hatch fill style at (x, y) (vbHorizontalLine .. vbDiagonalCross): true where
    // the fill colour goes.
    static bool HatchAt(int fillStyle, int x, int y);

    // Combines the covered pixels of a 32-bit surface (blue in the low byte) with the pen pixel
    // through the drawing mode; the alpha bytes become 0. hatch: only where HatchAt is true.
    static void Apply(QImage &surface, const Coverage &c, uint32_t penPixel, int drawMode,
                      int hatchStyle = 0);
    static uint32_t Rop2(uint32_t pen, uint32_t dst, int drawMode);
    // Sets the alpha bytes of a rectangle of a 32-bit surface to 0 (after QPainter drew there).
    static void ClearAlpha(QImage &surface, const QRect &r);
};

} // namespace ui
