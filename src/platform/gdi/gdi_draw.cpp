// Pens, hatched brushes, the painter that writes regions through binary raster operations, thin
// and wide strokes, and the line and shape calls: lines, polylines, Bezier curves, polygons,
// rectangles, rounded rectangles, ellipses, arcs, pies and chords.
#include "platform/gdi/gdi_draw_internal.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace detail {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Cosmetic dash patterns in pixels, on and off alternately.
const std::vector<double> &CosmeticDashes(int style) {
    // The tables are function statics handed out by reference, and PenOf copies the chosen one
    // into the pen's own list. An empty table is how a solid line is expressed: with no elements
    // the period in ThinStroke is 0 and its isOn answers true for every phase.
    static const std::vector<double> kNone, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
        kDashDotDot{9, 3, 3, 3, 3, 3}, kAlt{1, 1};
    switch (style) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    case PS_ALTERNATE:
        return kAlt;
    default:
        return kNone;
    }
}

// Geometric dash patterns in pen widths.
std::vector<double> GeometricDashes(int style, double w) {
    // Turns multiples of the pen width into device lengths, starting with an "on" element.
    // PS_DASHDOT with w = 4 gives 12 on, 4 off, 4 on, 4 off. A style without a pattern returns an
    // empty list, which WideStroke draws solid.
    std::vector<double> d;
    switch (style) {
    case PS_DASH:
        d = {3, 1};
        break;
    case PS_DOT:
        d = {1, 1};
        break;
    case PS_DASHDOT:
        d = {3, 1, 1, 1};
        break;
    case PS_DASHDOTDOT:
        d = {3, 1, 1, 1, 1, 1};
        break;
    default:
        return {};
    }
    for (double &v : d)
        v *= w;
    return d;
}

// Tells whether cell (x, y) of an 8 x 8 hatch tile carries a line. Both coordinates must already
// be reduced to 0 .. 7, since the diagonals are compared against a single tile. WriteRegion does
// that with a modulo, MakeHatch by looping over the tile. An unknown hatch number has no lines.
bool HatchOn(int hatch, int32_t x, int32_t y) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 0 || y == 0;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

// Builds the brush object shared by CreateHatchBrush and by hatched geometric pens. PaintBrush
// does not read the cells made here; it asks HatchOn again through the `hatch` field, so the field
// and the cells must describe the same hatch.
std::unique_ptr<HatchBrushObj> MakeHatch(int hatch, COLORREF c) {
    auto b = std::make_unique<HatchBrushObj>();
    b->type = OBJ_BRUSH;
    b->style = BS_HATCHED_STYLE;
    b->color = c;
    b->hatch = hatch;
    // the 8 x 8 cells of the block transfers: 1 where a line is (drawn in the brush's colour, the
    // gaps in the background colour of the context)
    b->patW = b->patH = 8;
    b->patMono = false;
    b->pat.resize(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b->pat[size_t(y * 8 + x)] = HatchOn(hatch, x, y) ? 1u : 0u;
    return b;
}

// Widens a binary raster operation to a ternary one. rop2 - 1 is a four-entry truth table over pen
// and destination; the ternary table has eight entries over pattern, source and destination, so
// each result is copied for both source values. R2_COPYPEN (13) gives t = 12, which sets bits 4 to
// 7 and so 0xF0, the index of PATCOPY. R2_XORPEN (7) gives 0x5A, the index of PATINVERT. Values
// outside 1 .. 16 are clamped.
uint32_t Rop2ToRop3(int rop2) {
    const unsigned t = unsigned(std::clamp(rop2, 1, 16) - 1); // bit (P << 1) | D
    uint32_t code = 0;
    for (int i = 0; i < 8; ++i) {
        const unsigned p = (i >> 2) & 1, dd = i & 1;
        if (t & (1u << ((p << 1) | dd)))
            code |= 1u << i;
    }
    // The index goes into bits 16 to 23, where a ternary code keeps it. The low word stays 0, so
    // the result does not equal a named constant such as PATCOPY and must not be compared with
    // one.
    return code << 16;
}

// Cuts a region to the bitmap of the context and then to the clip region. `bm` is assigned before
// the first return and a null bitmap yields an empty region, so the callers test the region for
// emptiness before they dereference `bm`.
Region Clipped(DCObj *dc, const DrawDC &d, const Region &rgn, Bitmap *&bm) {
    bm = DCBitmap(dc);
    if (!bm || rgn.empty())
        return Region{};
    Region r = IntersectRect(rgn, RECT{0, 0, bm->width, bm->height});
    // Mode 1 is RGN_AND: what stays is in both the region and the clip.
    if (d.hasClip)
        r = CombineRegions(r, d.clip, 1);
    return r;
}

// Paints a region row by row. A band covers rows y0 .. y1 - 1, and its xs list holds pairs of span
// limits [start, end). With `hatch` set, CombineRow also gets a mask marking the pixels on hatch
// lines; without it the mask is null and the span is painted whole.
void WriteRegion(Bitmap &bm, const Region &r, const Pattern &pat, uint32_t rop, const int *hatch,
                 int32_t orgX, int32_t orgY) {
    std::vector<uint8_t> mask;
    for (const Band &b : r.bands)
        for (int32_t y = b.y0; y < b.y1; ++y)
            for (size_t k = 0; k + 1 < b.xs.size(); k += 2) {
                const int32_t x0 = b.xs[k], n = b.xs[k + 1] - b.xs[k];
                const uint8_t *m = nullptr;
                if (hatch) {
                    mask.resize(size_t(n));
                    // The doubled modulo keeps the tile coordinate in 0 .. 7 left of or above the
                    // brush origin, where C++ gives a negative remainder: y = 2 with orgY = 5 is
                    // -3, then 5. The 64-bit subtraction cannot overflow for extreme coordinates.
                    const int32_t hy = int32_t(((int64_t(y) - orgY) % 8 + 8) % 8);
                    for (int32_t i = 0; i < n; ++i) {
                        const int32_t hx = int32_t(((int64_t(x0) + i - orgX) % 8 + 8) % 8);
                        mask[size_t(i)] = HatchOn(*hatch, hx, hy) ? 1 : 0;
                    }
                    m = mask.data();
                }
                CombineRow(bm, pat, y, x0, n, nullptr, rop, m);
            }
}

// Round caps and joins.
Poly Circle(const PtF &c, double r) {
    // Uses about four corners per unit of radius, held between 8 and 128: r = 5 gives 20 corners,
    // sides of roughly 1.6 pixels. The finite test comes before the conversion because turning an
    // infinity or NaN into an int is undefined.
    const double want = std::ceil(r * 4);
    const int n = std::isfinite(want) ? int(std::clamp(want, 8.0, 128.0)) : 8;
    Poly p;
    p.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        p.push_back(PtF{c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

// Signed area by the shoelace formula. The square (0,0), (1,0), (1,1), (0,1) gives +1 and the same
// corners in reverse give -1. WideStroke uses the sign to bring its pieces to one orientation.
double Area(const Poly &p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const PtF &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Breaks a wide line into simple overlapping polygons: a rectangle per segment, plus caps and
// joins. The pieces may overlap freely and come in either orientation; WideStroke orients them and
// merges them in one winding fill. Neighbouring points must differ, and for a closed figure so
// must the last and the first.
void StrokePolyline(const Poly &pts, bool closed, const PenSpec &pen, std::vector<Poly> &pieces) {
    const double hw = pen.width / 2;
    const size_t n = pts.size();
    if (n == 0)
        return;
    // A single point has no direction, so it is drawn as its cap alone: a disc for round caps, an
    // upright square for square ones, and nothing for flat ones.
    if (n == 1) {
        if (pen.endCap == int(PS_ENDCAP_ROUND))
            pieces.push_back(Circle(pts[0], hw));
        else if (pen.endCap == int(PS_ENDCAP_SQUARE))
            pieces.push_back(Poly{{pts[0].x - hw, pts[0].y - hw},
                                  {pts[0].x + hw, pts[0].y - hw},
                                  {pts[0].x + hw, pts[0].y + hw},
                                  {pts[0].x - hw, pts[0].y + hw}});
        return;
    }
    const size_t segs = closed ? n : n - 1;
    // Unit direction of segment i, wrapping from the last point to the first. Two equal points
    // would divide zero by zero and spread NaN through the pieces, which is why WideStroke drops
    // repeated points beforehand.
    auto dirOf = [&](size_t i) {
        const PtF &a = pts[i], &b = pts[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return PtF{(b.x - a.x) / len, (b.y - a.y) / len};
    };
    for (size_t i = 0; i < segs; ++i) {
        PtF a = pts[i], b = pts[(i + 1) % n];
        const PtF d = dirOf(i);
        // The segment's normal, as long as half the pen width. For direction (1, 0) and hw = 3 it
        // is (0, 3), so the rectangle reaches three units to both sides of the line.
        const PtF nn{-d.y * hw, d.x * hw};
        // Square caps are made by lengthening the end segments by half the width along their own
        // direction. A line of one segment takes both branches and grows at both ends.
        if (!closed && pen.endCap == int(PS_ENDCAP_SQUARE)) {
            if (i == 0)
                a = PtF{a.x - d.x * hw, a.y - d.y * hw};
            if (i == segs - 1)
                b = PtF{b.x + d.x * hw, b.y + d.y * hw};
        }
        pieces.push_back(Poly{{a.x + nn.x, a.y + nn.y},
                              {b.x + nn.x, b.y + nn.y},
                              {b.x - nn.x, b.y - nn.y},
                              {a.x - nn.x, a.y - nn.y}});
    }
    if (!closed && pen.endCap == int(PS_ENDCAP_ROUND)) {
        pieces.push_back(Circle(pts[0], hw));
        pieces.push_back(Circle(pts[n - 1], hw));
    }
    // joins at the inner vertices (every vertex of a closed figure)
    for (size_t v = closed ? 0 : 1; v < (closed ? n : n - 1); ++v) {
        // For vertex 0 of a closed figure this wraps to n - 1, the closing segment, so the seam
        // gets a join like the other corners.
        const size_t prev = (v + n - 1) % n;
        const PtF d1 = dirOf(prev), d2 = dirOf(v), c = pts[v];
        const double cross = d1.x * d2.y - d1.y * d2.x;
        // Cosine of the angle by which the line turns: 1 straight on, 0 at a right angle, -1 when
        // it doubles back. sqrt((1 + cosTurn) / 2) below is the cosine of half that angle. With hw
        // = 5 a turn of 20 degrees leaves a gap of about 0.08 and counts as slight, while 60
        // degrees leaves about 0.67.
        const double cosTurn = d1.x * d2.x + d1.y * d2.y;
        // a turn so slight that a round join would add less than a quarter pixel: a bevel (the
        // flattened curves turn by small steps at every vertex)
        const bool slight = cosTurn > 0 && hw * (1 - std::sqrt((1 + cosTurn) / 2)) < 0.25;
        // A slight turn under a round join falls through to the bevel at the end of the loop,
        // since it is not a miter join either.
        if (pen.join == int(PS_JOIN_ROUND) && !slight) {
            pieces.push_back(Circle(c, hw));
            continue;
        }
        // Picks the outer side of the bend, where the two rectangles leave a wedge open. Going
        // right and then towards larger y, the cross product is 1 and s = -1, so n1 = (0, -hw) and
        // n2 = (hw, 0), both pointing away from the turn.
        const double s = cross > 0 ? -1 : 1;
        const PtF n1{-d1.y * hw * s, d1.x * hw * s}, n2{-d2.y * hw * s, d2.x * hw * s};
        const PtF p1{c.x + n1.x, c.y + n1.y}, p2{c.x + n2.x, c.y + n2.y};
        // Cosine between the two outer normals. It nears -1 when the line doubles back, and the
        // test below then skips the miter, whose tip would need a division by zero.
        const double dot = (n1.x * n2.x + n1.y * n2.y) / (hw * hw);
        if (pen.join == int(PS_JOIN_MITER) && 1 + dot > 1e-9) {
            const double ratio = std::sqrt(2.0 / (1 + dot)); // 1 / cos(half the angle)
            // The ratio is miter length over pen width. A right angle has dot = 0 and a ratio of
            // about 1.41, with the tip at c + n1 + n2. A sharper corner above the limit gets the
            // bevel instead, not a shortened miter.
            if (ratio <= pen.miterLimit) {
                const PtF m{c.x + (n1.x + n2.x) / (1 + dot), c.y + (n1.y + n2.y) / (1 + dot)};
                pieces.push_back(Poly{c, p1, m, p2});
                continue;
            }
        }
        pieces.push_back(Poly{c, p1, p2});
    }
}

// Splits a figure into its dashes.
void Dashes(const Poly &pts, bool closed, const std::vector<double> &pat, std::vector<Poly> &out) {
    // Walks along the figure and emits each "on" stretch as an open polyline. What remains of an
    // element is carried over a corner, and the corner stays in the polyline so that it still gets
    // a join. With {6, 2} and a first segment of 10, dashes cover 0 to 6 and 8 to 10, and the
    // second one goes on for 4 units into the next segment. The caller guarantees at least two
    // points.
    double total = 0;
    for (double v : pat)
        total += v;
    // Besides stopping a walk that could not advance, this covers an empty pattern, so pat[0]
    // below exists.
    if (total <= 0)
        return;
    const size_t n = pts.size();
    const size_t segs = closed ? n : n - 1;
    size_t k = 0;
    double left = pat[0];
    bool on = true;
    Poly cur{pts[0]};
    for (size_t i = 0; i < segs; ++i) {
        PtF a = pts[i];
        const PtF b = pts[(i + 1) % n];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        while (len > 0) {
            const double step = std::min(len, left);
            const double f = step / len;
            a = PtF{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
            len -= step;
            left -= step;
            if (on)
                cur.push_back(a);
            // The tolerance absorbs rounding from the repeated subtractions; comparing with
            // exactly 0 could leave a sliver of an element to be stepped through.
            if (left <= 1e-9) {
                if (on && cur.size() >= 2)
                    out.push_back(cur);
                // The state and the pattern index advance separately, so a pattern with an odd
                // number of elements swaps its dashes and gaps on each pass: {5} is 5 on, then 5
                // off.
                on = !on;
                k = (k + 1) % pat.size();
                left = pat[k];
                cur.clear();
                if (on)
                    cur.push_back(a);
            }
        }
    }
    // The last dash is usually still open when the points run out. On a closed figure it is not
    // merged with the dash that began at the first point; both keep their own caps.
    if (on && cur.size() >= 2)
        out.push_back(cur);
}

} // namespace

ExtPenObj::~ExtPenObj() = default;

// ---- thin and wide strokes -------------------------------------------------------------------

namespace {
// Steps the segment a -> b of a one-pixel stroke (the end point left out), calling
// visit(x, y, s) for its s-th pixel where that pixel lies inside the limit. The pixels of one
// segment are distinct: each has its own major coordinate.
template <class Visit>
void StepSegment(int64_t ax, int64_t ay, int64_t bx, int64_t by, const RECT &limit, Visit &&visit) {
    // Computes each pixel from its step number instead of carrying an error term. Stepping can
    // therefore begin in the middle of a segment and still hit the pixels a full walk would, so
    // cutting a line to a limit does not move it.
    const int64_t dx = bx - ax, dy = by - ay;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    // A segment whose ends share a pixel visits nothing, as its only pixel is the end point that
    // is left out.
    if (steps == 0)
        return;
    const int64_t majSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t dmin = xMajor ? dy : dx;
    const int64_t minSign = dmin < 0 ? -1 : 1, adm = std::llabs(dmin);
    const int64_t maj0 = xMajor ? ax : ay, min0 = xMajor ? ay : ax;
    const int64_t lo = xMajor ? limit.left : limit.top, hi = xMajor ? limit.right : limit.bottom;
    // steps whose major coordinate lies in [lo, hi)
    int64_t i0 = 0, i1 = steps;
    // Skips straight to the visible steps, so a very long line costs no more than the limit's
    // extent. Walking down from maj0 = 9 with a limit of [0, 5), i0 = 9 - 5 + 1 = 5, which is
    // pixel 4, and i1 = 10, so the last step is pixel 0.
    if (majSign > 0) {
        i0 = std::max<int64_t>(i0, lo - maj0);
        i1 = std::min<int64_t>(i1, hi - maj0);
    } else {
        i0 = std::max<int64_t>(i0, maj0 - hi + 1);
        i1 = std::min<int64_t>(i1, maj0 - lo + 1);
    }
    for (int64_t s = i0; s < i1; ++s) {
        const int64_t mj = maj0 + majSign * s;
        // Rounds s x adm / steps to the nearest integer, halves moving away from the start. From
        // (0,0) to (5,2) the minor coordinates are 0, 0, 1, 1, 2. Because of the halves, a line
        // drawn backwards can take other pixels: (0,0) to (2,1) passes (1,1), the reverse passes
        // (1,0).
        const int64_t mn = min0 + minSign * ((2 * s * adm + steps) / (2 * steps));
        const int64_t x = xMajor ? mj : mn, y = xMajor ? mn : mj;
        // The step range bounds the major coordinate alone; the minor one can still leave the
        // limit, so each pixel is tested.
        if (y < limit.top || y >= limit.bottom || x < limit.left || x >= limit.right)
            continue;
        visit(int32_t(x), int32_t(y), s);
    }
}
} // namespace

// Sorts the pixels of one-pixel lines into dashes (`on`) and gaps (`off`) without painting them.
// For a solid pen `off` stays empty.
void ThinStroke(const std::vector<Figure> &figs, const PenSpec &pen, const RECT &limit, Region &on,
                Region &off) {
    SpanBuilder sOn(limit), sOff(limit);
    double total = 0;
    for (double v : pen.dashes)
        total += v;
    const int64_t period = int64_t(total);
    std::vector<int32_t> dashEnds; // cumulative ends of the pattern's elements
    {
        int64_t acc = 0;
        for (double v : pen.dashes)
            dashEnds.push_back(int32_t(acc += int64_t(v)));
    }
    // Finds the pattern element that holds a phase; elements with an even index are dashes. The
    // pattern {9, 6, 3, 6} has the ends 9, 15, 18, 24, so phase 40 reduces to 16, falls in element
    // 2 and is on.
    auto isOn = [&](int64_t phase) {
        if (period <= 0)
            return true;
        const int64_t p = phase % period;
        for (size_t k = 0; k < dashEnds.size(); ++k)
            if (p < dashEnds[k])
                return (k % 2) == 0;
        return true;
    };
    for (const Figure &f : figs) {
        const size_t n = f.pts.size();
        if (n < 2)
            continue;
        // The pattern starts afresh with each figure but runs on through its corners.
        int64_t phase = 0;
        const size_t segs = f.closed ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            // Both ends go through the same conversion, so neighbouring segments meet in one
            // pixel. The earlier segment leaves that pixel out and the next one draws it; the last
            // point of an open figure remains undrawn.
            const int64_t ax = ToDev(f.pts[i].x), ay = ToDev(f.pts[i].y);
            const int64_t bx = ToDev(f.pts[(i + 1) % n].x), by = ToDev(f.pts[(i + 1) % n].y);
            StepSegment(ax, ay, bx, by, limit,
                        [&](int32_t x, int32_t y, int64_t s) { (isOn(phase + s) ? sOn : sOff).pixel(x, y); });
            // The phase counts pixels stepped, not true length: a diagonal from (0,0) to (10,10)
            // uses up 10 units. It grows by the full segment even where the limit cut pixels away,
            // so the dashes stay put under clipping.
            phase += std::max(std::llabs(bx - ax), std::llabs(by - ay));
        }
    }
    on = sOn.finish();
    // Mode 4 is RGN_DIFF. Where a gap crosses a dash of the same stroke the dash wins, and the
    // gaps, painted later in the background colour, cannot erase it.
    off = CombineRegions(sOff.finish(), on, 4);
}

// Covers wide lines: cleans the points, splits them into dashes if needed, collects the pieces of
// StrokePolyline and fills them as one region. A pixel under several pieces is thus painted once,
// which matters for mix modes such as R2_XORPEN.
Region WideStroke(const std::vector<Figure> &figs, const PenSpec &pen, const RECT &limit) {
    std::vector<Poly> pieces;
    for (const Figure &f : figs) {
        Poly pts;
        for (const PtF &p : f.pts) {
            // Figure points name pixels; half a unit moves them to the pixel's centre, so the
            // pen's width spreads evenly around it. Repeated points are dropped here, as a segment
            // of zero length has no direction.
            const PtF q{p.x + 0.5, p.y + 0.5};
            if (pts.empty() || std::fabs(q.x - pts.back().x) > 1e-9 || std::fabs(q.y - pts.back().y) > 1e-9)
                pts.push_back(q);
        }
        bool closed = f.closed;
        if (closed && pts.size() > 1 && std::fabs(pts.front().x - pts.back().x) < 1e-9 &&
            std::fabs(pts.front().y - pts.back().y) < 1e-9)
            pts.pop_back();
        // Fewer than three distinct points enclose nothing. Such a figure is stroked as an open
        // line with caps rather than there and back with joins.
        if (closed && pts.size() < 3)
            closed = false;
        if (!pen.dashes.empty() && pts.size() >= 2) {
            // a pattern too fine for the figure's length draws solid
            double len = 0, period = 0;
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                len += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
            for (double v : pen.dashes)
                period += v;
            // Bounds the number of dashes per figure: a length of 100000 with a period of 4 would
            // make 25000 and is drawn solid. Each dash is stroked as an open line, so it gets the
            // pen's end caps at both ends.
            if (period > 0 && len / period < 20000) {
                std::vector<Poly> dashes;
                Dashes(pts, closed, pen.dashes, dashes);
                for (const Poly &d : dashes)
                    StrokePolyline(d, false, pen, pieces);
                continue;
            }
        }
        StrokePolyline(pts, closed, pen, pieces);
    }
    // pieces wholly outside the limit cost time and change nothing
    std::vector<Poly> kept;
    kept.reserve(pieces.size());
    for (Poly &p : pieces) {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const PtF &q : p)
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        if (x1 < limit.left - 1 || x0 > limit.right + 1 || y1 < limit.top - 1 || y0 > limit.bottom + 1)
            continue;
        // In a winding fill, overlapping pieces of opposite orientation cancel to zero and would
        // leave holes. The discs come out positive and the segment rectangles negative, so a round
        // join would cut a hole in its own line without this reversal.
        if (Area(p) < 0)
            std::reverse(p.begin(), p.end());
        kept.push_back(std::move(p));
    }
    return FillPolygons(kept, kWinding, limit);
}

// ---- painting --------------------------------------------------------------------------------

void PaintSolid(DCObj *dc, DrawDC &d, const Region &rgn, COLORREF color) {
    Bitmap *bm;
    const Region r = Clipped(dc, d, rgn, bm);
    if (r.empty())
        return;
    // The pattern is made from a default state and then set to a fixed native colour, so the brush
    // selected in the context has no influence on pens and gaps.
    DrawState ds;
    Pattern pat(*bm, ds);
    pat.none = false;
    pat.solid = true;
    pat.value = BrushColorToNative(*bm, color);
    WriteRegion(*bm, r, pat, Rop2ToRop3(dc->rop2), nullptr, 0, 0);
}

// Paints a region with a brush, be it the context's or a pen's own. A missing or null brush paints
// nothing. rop2 = 0 stands for the context's mix mode; another value replaces it.
void PaintBrush(DCObj *dc, DrawDC &d, const Region &rgn, const BrushObj *brush, int rop2) {
    if (!brush || brush->style == BS_NULL)
        return;
    Bitmap *bm;
    const Region r = Clipped(dc, d, rgn, bm);
    if (r.empty())
        return;
    const uint32_t rop = Rop2ToRop3(rop2 ? rop2 : dc->rop2);
    if (brush->style == BS_HATCHED_STYLE) {
        // The cast relies on BS_HATCHED_STYLE being set solely on HatchBrushObj objects, as
        // MakeHatch does. Giving that style to a plain BrushObj would make it read past the
        // object.
        const auto *h = static_cast<const HatchBrushObj *>(brush);
        if (dc->bkMode == OPAQUE) {
            // the gaps in the background colour under the lines
            DrawState ds;
            Pattern back(*bm, ds);
            back.none = false;
            back.solid = true;
            back.value = BrushColorToNative(*bm, dc->bk);
            WriteRegion(*bm, r, back, rop, nullptr, 0, 0);
        }
        DrawState ds;
        Pattern lines(*bm, ds);
        lines.none = false;
        lines.solid = true;
        lines.value = BrushColorToNative(*bm, h->color);
        const int hatch = h->hatch;
        // The tile is anchored at the brush origin and not at the shape, so the hatches of
        // adjoining shapes line up. Without OPAQUE mode these lines are the sole painting and the
        // gaps keep what was there.
        WriteRegion(*bm, r, lines, rop, &hatch, dc->brushOrg.x, dc->brushOrg.y);
        return;
    }
    DrawState ds = StateOf(dc);
    // Replaces the context's brush in the copied state, so that a pen's pattern brush goes through
    // the same code.
    ds.brush = brush;
    Pattern pat(*bm, ds);
    if (pat.none)
        return;
    WriteRegion(*bm, r, pat, rop, nullptr, 0, 0);
}

// Reduces the selected pen to what the stroking code needs: thin or wide, device width, dashes,
// cap, join and paint. Thin pens go through ThinStroke pixel by pixel, the others through
// WideStroke as polygons. A handle that no longer leads to a pen counts as a null pen.
PenSpec PenOf(DCObj *dc, const DrawDC &d) {
    PenSpec s;
    Object *o = Find(dc->pen);
    const PenObj *p = o && o->type == OBJ_PEN ? static_cast<PenObj *>(o) : nullptr;
    if (!p) {
        s.null = true;
        return s;
    }
    const auto *e = dynamic_cast<const ExtPenObj *>(p);
    const int style = e ? int(e->fullStyle & PS_STYLE_MASK) : p->style;
    s.color = p->color;
    s.miterLimit = d.miterLimit;
    if (style == PS_NULL) {
        s.null = true;
        return s;
    }
    const Affine m = Transform(d);
    // The factor comes from m11 and m12 alone, so under a mapping that stretches the axes
    // differently the width follows one axis in all directions. A pen of width 3 with m11 = 2 and
    // m12 = 0 becomes 6 wide.
    const double scale = std::hypot(m.m11, m.m12);
    // Cosmetic pens ignore the scale. Their user-defined lengths count pixels, and a 0 is raised
    // to 1 so that each element advances the pattern.
    if (e && !e->geometric) {
        s.thin = true;
        s.style = style;
        if (style == int(PS_USERSTYLE))
            for (uint32_t v : e->userStyle)
                s.dashes.push_back(double(std::max<uint32_t>(1, v)));
        else
            s.dashes = CosmeticDashes(style);
        return s;
    }
    const double wd = double(p->width) * scale;
    if (!e) {
        // A plain pen of width 0 stays thin at any scale, because its scaled width is 0 too. One
        // of width 1 becomes wide once the mapping enlarges it, for example to 3 under a scale of
        // 3.
        if (p->width <= 1 && ToDev(wd) <= 1) {
            s.thin = true;
            s.style = style;
            s.dashes = CosmeticDashes(style);
            return s;
        }
        // No dashes are set on this path: a plain pen that is wide draws solid whatever its dash
        // style, with round caps and joins. The lower bound of 1 keeps a width of 2 under a scale
        // of 0.1 visible.
        s.thin = false;
        s.width = std::max(1.0, double(ToDev(wd)));
        s.insideFrame = style == PS_INSIDEFRAME;
        s.endCap = int(PS_ENDCAP_ROUND);
        s.join = int(PS_JOIN_ROUND);
        return s;
    }
    s.endCap = int(e->fullStyle & PS_ENDCAP_MASK);
    s.join = int(e->fullStyle & PS_JOIN_MASK);
    s.insideFrame = style == PS_INSIDEFRAME;
    // The pointer is borrowed from the pen object, so the PenSpec must not outlive the pen. Brush
    // style 0 means a solid pen, which is painted with `color` instead.
    s.brush = e->brushStyle != 0 && e->penBrush ? e->penBrush.get() : nullptr;
    if (wd < 1.5) {
        s.thin = true;
        s.style = style;
        s.dashes = CosmeticDashes(style);
        return s;
    }
    s.thin = false;
    s.width = double(ToDev(wd));
    // User-defined lengths of a geometric pen are logical and scale with the mapping, whereas the
    // standard patterns are multiples of the rounded device width.
    if (style == int(PS_USERSTYLE)) {
        for (uint32_t v : e->userStyle)
            s.dashes.push_back(std::max(1.0, double(v) * scale));
    } else {
        s.dashes = GeometricDashes(style, s.width);
    }
    return s;
}

namespace {
// A stroke worked out but not yet painted. `on` holds the pen's pixels and `off` the gaps of a
// dashed thin pen. `any` is false when there was nothing to work out, because of a null pen or an
// empty target.
struct StrokeResult {
    Region on, off;
    bool any = false;
};

// Kept apart from PaintStroke so that DrawClosedShape can take the pen's pixels out of the fill
// before either is painted.
StrokeResult StrokeOf(DCObj *dc, DrawDC &d, const PenSpec &pen, const std::vector<Figure> &figs) {
    StrokeResult r;
    if (pen.null)
        return r;
    const RECT lim = TargetLimit(dc, d);
    if (lim.left >= lim.right || lim.top >= lim.bottom)
        return r;
    if (pen.thin)
        ThinStroke(figs, pen, lim, r.on, r.off);
    else
        r.on = WideStroke(figs, pen, lim);
    r.any = true;
    return r;
}

void PaintStroke(DCObj *dc, DrawDC &d, const PenSpec &pen, const StrokeResult &r) {
    if (!r.any)
        return;
    if (pen.brush)
        PaintBrush(dc, d, r.on, pen.brush);
    else
        PaintSolid(dc, d, r.on, pen.color);
    // A wide stroke leaves `off` empty, so its gaps show what lies beneath even in OPAQUE mode.
    if (dc->bkMode == OPAQUE && !r.off.empty())
        PaintSolid(dc, d, r.off, dc->bk);
}
} // namespace

namespace {
// One straight segment of a solid one-pixel pen on a bitmap without a clip region, written span
// by span as it is stepped. Its pixels are distinct, so this paints what the region of its pixels
// would paint under any mix mode, without building the region. False when the case is not this
// one.
bool StrokeSegmentDirect(DCObj *dc, const PenSpec &pen, const DrawDC &d, const std::vector<Figure> &figs) {
    // Each condition rules out something the direct path cannot do: gaps, a brush, clipping, or
    // several segments whose shared pixels would be painted twice.
    if (pen.null || !pen.thin || !pen.dashes.empty() || pen.brush || d.hasClip || figs.size() != 1 ||
        figs[0].closed || figs[0].pts.size() != 2)
        return false;
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return false;
    DrawState ds;
    Pattern pat(*bm, ds);
    pat.none = false;
    pat.solid = true;
    pat.value = BrushColorToNative(*bm, pen.color);
    const uint32_t rop = Rop2ToRop3(dc->rop2);
    const Poly &p = figs[0].pts;
    int32_t sy = 0, sx0 = 0, sx1 = 0; // the span [sx0, sx1) of row sy being gathered
    // Writes out the gathered span. The initial sx0 = sx1 = 0 marks an empty span, so the call
    // made at the first pixel does nothing.
    auto flush = [&] {
        if (sx1 > sx0)
            CombineRow(*bm, pat, sy, sx0, sx1 - sx0, nullptr, rop, nullptr);
    };
    StepSegment(ToDev(p[0].x), ToDev(p[0].y), ToDev(p[1].x), ToDev(p[1].y), RECT{0, 0, bm->width, bm->height},
                [&](int32_t x, int32_t y, int64_t) {
                    // Extends the span while pixels stay on one row, to the right or to the left
                    // depending on the line's direction. From (0,0) to (5,2) this makes three
                    // writes, [0,2), [2,4) and [4,5), instead of five.
                    if (y == sy && sx1 > sx0) {
                        if (x == sx1) {
                            ++sx1;
                            return;
                        }
                        if (x == sx0 - 1) {
                            --sx0;
                            return;
                        }
                    }
                    flush();
                    sy = y, sx0 = x, sx1 = x + 1;
                });
    // The last span has no following pixel to trigger its write.
    flush();
    return true;
}
} // namespace

void StrokeFigures(DCObj *dc, DrawDC &d, const std::vector<Figure> &figs) {
    const PenSpec pen = PenOf(dc, d);
    if (StrokeSegmentDirect(dc, pen, d, figs))
        return;
    // The strokes of all figures form one region first, so a polyline that crosses itself under
    // R2_XORPEN does not undo its own crossing point.
    PaintStroke(dc, d, pen, StrokeOf(dc, d, pen, figs));
}

// ---- clipping of the unclipped layer ---------------------------------------------------------

bool SnapshotOutsideClip(DCObj *dc, DrawDC &d, const RECT &area, Bitmap &snap, RECT &sr) {
    // First half of a pair for drawing that ignores the clip region: save the area before, draw,
    // then let RestoreOutsideClip put back what lies outside. A false result means no snapshot
    // exists and nothing may be restored. `sr` receives the saved rectangle and must be passed on
    // unchanged.
    if (!d.hasClip)
        return false;
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return false;
    // The area may come with its edges in either order, as with mirrored extents, so the limits
    // are sorted while they are cut to the bitmap.
    sr.left = std::max(0, std::min(area.left, area.right));
    sr.top = std::max(0, std::min(area.top, area.bottom));
    sr.right = std::min(bm->width, std::max(area.left, area.right));
    sr.bottom = std::min(bm->height, std::max(area.top, area.bottom));
    if (sr.left >= sr.right || sr.top >= sr.bottom)
        return false;
    // An empty difference means the clip region covers the whole area; the copy is then skipped,
    // as nothing could need restoring.
    if (CombineRegions(Region::FromRect(sr.left, sr.top, sr.right, sr.bottom), d.clip, 4).empty())
        return false;
    return CopyRect(*bm, sr.left, sr.top, sr.right - sr.left, sr.bottom - sr.top, snap);
}

void RestoreOutsideClip(DCObj *dc, DrawDC &d, const Bitmap &snap, const RECT &sr) {
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return;
    // The outside is worked out again from the clip region, so that region must not change between
    // the snapshot and this call.
    const Region outside = CombineRegions(Region::FromRect(sr.left, sr.top, sr.right, sr.bottom), d.clip, 4);
    std::vector<uint32_t> buf;
    for (const Band &b : outside.bands)
        for (int32_t y = b.y0; y < b.y1; ++y)
            for (size_t k = 0; k + 1 < b.xs.size(); k += 2) {
                const int32_t n = b.xs[k + 1] - b.xs[k];
                buf.resize(size_t(n));
                // The snapshot's origin is the corner of `sr`, hence the shift. A pixel read at
                // (b.xs[k] - sr.left, y - sr.top) goes back to (b.xs[k], y).
                ReadRow(snap, y - sr.top, b.xs[k] - sr.left, n, buf.data());
                WriteRow(*bm, y, b.xs[k], n, buf.data());
            }
}

// ---- geometry helpers ------------------------------------------------------------------------

Poly ArcPoints(double cx, double cy, double rx, double ry, double a0, double sweep) {
    // Points along an ellipse from angle a0 over `sweep`, both ends included. The sine is
    // subtracted because y grows downwards, so a positive sweep runs counterclockwise on screen.
    // Steps cover about 1.5 units: a full circle of radius 30 takes 126 steps and gives 127
    // points, the last one repeating the first.
    Poly p;
    const double r = std::max(std::fabs(rx), std::fabs(ry));
    // the step count is bounded before it becomes an integer (huge or non-finite radii)
    const double want = std::ceil(std::fabs(sweep) * std::max(r, 1.0) / 1.5);
    const int n = std::isfinite(want) ? int(std::clamp(want, 4.0, 20000.0)) : 4;
    p.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        p.push_back(PtF{cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return p;
}

void FlattenBezier(const PtF &p0, const PtF &p1, const PtF &p2, const PtF &p3, Poly &out) {
    // uniform steps by the control polygon's length, fine enough for pixel work
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                       std::hypot(p3.x - p2.x, p3.y - p2.y);
    // The control polygon is never shorter than the curve, so steps average at most two units
    // until the cap of 4096 is reached; a polygon of length 90 gives 45 points. Coincident points
    // still give one step, which lands on p3.
    const int n = std::isfinite(len) ? int(std::clamp(std::ceil(len / 2), 1.0, 4096.0)) : 1;
    // Begins at 1 because p0 is left to the caller. Chained curves then share their joint without
    // a repeated point.
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        out.push_back(
            PtF{a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
}

} // namespace detail

using namespace detail;

// ---- pens and brushes ------------------------------------------------------------------------

HPEN ExtCreatePen(uint32_t style, uint32_t width, const LOGBRUSH &lb, uint32_t styleCount,
                  const uint32_t *styles) {
    // Checks the arguments fully before it allocates, then builds a pen that owns all it needs.
    // Any style bit outside the four masks is refused.
    const uint32_t line = style & PS_STYLE_MASK, type = style & PS_TYPE_MASK;
    const uint32_t cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
    if (line > PS_ALTERNATE || (type != PS_COSMETIC && type != PS_GEOMETRIC) || cap > PS_ENDCAP_FLAT ||
        join > PS_JOIN_MITER || (style & ~(PS_STYLE_MASK | PS_TYPE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK)))
        return 0;
    const bool geometric = type == PS_GEOMETRIC;
    // Cosmetic pens must have width 1 and a solid brush. PenOf relies on this by reading neither
    // width nor brush for them.
    if (!geometric && (width != 1 || lb.lbStyle != 0 || line == PS_INSIDEFRAME))
        return 0;
    if (geometric && line == PS_ALTERNATE)
        return 0;
    // User-defined patterns need 1 to 16 lengths; with any other style a count that is not 0 is an
    // error rather than ignored.
    if (line == PS_USERSTYLE) {
        if (styleCount == 0 || styleCount > 16 || !styles)
            return 0;
    } else if (styleCount != 0) {
        return 0;
    }
    if (lb.lbStyle > BS_PATTERN)
        return 0;
    auto p = std::make_unique<ExtPenObj>();
    p->type = OBJ_PEN;
    p->style = int(line);
    // The cap of 16777216 keeps the unsigned argument within int, so that it cannot turn negative.
    p->width = int(std::min<uint32_t>(width, 1u << 24));
    p->color = lb.lbColor;
    p->fullStyle = style;
    p->geometric = geometric;
    p->brushStyle = lb.lbStyle;
    if (line == PS_USERSTYLE)
        p->userStyle.assign(styles, styles + styleCount);
    // A pen with a null brush is turned into a null pen. Both fields have to change: PenOf takes
    // the style of extended pens from fullStyle, not from `style`.
    if (lb.lbStyle == BS_NULL) {
        p->style = PS_NULL;
        p->fullStyle = (style & ~PS_STYLE_MASK) | PS_NULL;
    } else if (lb.lbStyle == BS_HATCHED) {
        p->hatch = int(lb.lbHatch);
        p->penBrush = MakeHatch(int(lb.lbHatch), lb.lbColor);
    } else if (lb.lbStyle == BS_PATTERN) {
        // For this brush style lbHatch carries a bitmap handle. A temporary brush does the
        // conversion and the pen keeps a copy of its object; the copy must be taken before
        // DeleteObject, because `src` points at the temporary.
        const HBRUSH b = CreatePatternBrush(lb.lbHatch);
        BrushObj *src = FindBrush(b);
        if (!src)
            return 0;
        p->penBrush = std::make_unique<BrushObj>(*src);
        DeleteObject(b);
    }
    return Insert(std::move(p));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return 0;
    return Insert(MakeHatch(hatch, c));
}

// The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle for
// BS_PATTERN. BS_HOLLOW returns the shared stock brush, while the other valid styles make a new
// object.
HBRUSH CreateBrushIndirect(const LOGBRUSH &lb) {
    switch (lb.lbStyle) {
    case 0:
        return CreateSolidBrush(lb.lbColor);
    case BS_HOLLOW:
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(int(lb.lbHatch), lb.lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(lb.lbHatch);
    default:
        return 0;
    }
}

// ---- lines -----------------------------------------------------------------------------------

namespace {

// What one drawing call needs: the context, its drawing state and the logical-to-device transform.
// The pointers are borrowed and `m` is filled in only when both were found, so ok() has to be
// checked before map() is used.
struct Ctx {
    DCObj *dc = nullptr;
    DrawDC *d = nullptr;
    Affine m;
    bool ok() const { return dc && d; }
    PtF map(double x, double y) const { return m.map(x, y); }
};

Ctx Get(HDC hdc) {
    Ctx c;
    c.dc = FindDC(hdc);
    c.d = Draw(hdc);
    if (c.ok())
        c.m = Transform(*c.d);
    return c;
}

// Adds the points of a line drawing to the open path: a new figure begins at `start` unless the
// current figure goes on from it.
void PathLines(DrawDC &d, const PtF &start, const Poly &pts) {
    PathState &p = d.path;
    // `start` matters only when a new figure begins. An open figure goes on from its own last
    // point and `start` is ignored.
    if (!p.figureOpen || p.figs.empty()) {
        p.figs.push_back(Figure{Poly{start}, false});
        p.figureOpen = true;
    }
    auto &f = p.figs.back().pts;
    f.insert(f.end(), pts.begin(), pts.end());
}

// Adds a finished figure. Clearing figureOpen makes a following LineTo begin a figure of its own
// instead of extending this one.
void PathFigure(DrawDC &d, Poly pts, bool closed) {
    d.path.figs.push_back(Figure{std::move(pts), closed});
    d.path.figureOpen = false;
}

// The common end of the line calls. While a path is being recorded the points are stored and
// nothing is painted; otherwise they are stroked at once. `start` and `pts` are device positions,
// and `pts` does not repeat the start.
bool DrawLines(Ctx &c, const PtF &start, const Poly &pts) {
    if (c.d->path.open) {
        PathLines(*c.d, start, pts);
        return true;
    }
    Poly all{start};
    all.insert(all.end(), pts.begin(), pts.end());
    StrokeFigures(c.dc, *c.d, {Figure{std::move(all), false}});
    return true;
}

// A closed shape: the fill (pixels the brush may paint) less what the pen covers, then the pen.
void DrawClosedShape(Ctx &c, const Region &fill, const std::vector<Figure> &outline, const Region *penRing) {
    // Fill and stroke are made disjoint, so under a mix mode such as R2_XORPEN no pixel is
    // combined twice. A caller that already knows the outline's pixels passes them as `penRing`,
    // and `outline` is then not read.
    const PenSpec pen = PenOf(c.dc, *c.d);
    StrokeResult sr;
    if (penRing) {
        sr.on = *penRing;
        sr.any = true;
    } else {
        sr = StrokeOf(c.dc, *c.d, pen, outline);
    }
    Region inner = fill;
    if (sr.any) {
        inner = CombineRegions(inner, sr.on, RGN_DIFF);
        // The gaps of a dashed pen are kept from the brush too. In OPAQUE mode PaintStroke gives
        // them the background colour; otherwise they keep their old pixels.
        if (!sr.off.empty())
            inner = CombineRegions(inner, sr.off, RGN_DIFF);
    }
    PaintBrush(c.dc, *c.d, inner, FindBrush(c.dc->brush));
    PaintStroke(c.dc, *c.d, pen, sr);
}

} // namespace

bool LineTo(HDC hdc, int x, int y) {
    Ctx c = Get(hdc);
    if (!c.ok())
        return false;
    // The old position has to be mapped before the next line overwrites it. The position is held
    // in logical units and moves even when the line only goes into a path.
    const PtF a = c.map(c.dc->pos.x, c.dc->pos.y), b = c.map(x, y);
    c.dc->pos = POINT{x, y};
    return DrawLines(c, a, Poly{b});
}

bool Polyline(HDC hdc, const POINT *pts, int count) {
    Ctx c = Get(hdc);
    if (!c.ok() || !pts || count < 2)
        return false;
    Poly p;
    for (int i = 1; i < count; ++i)
        p.push_back(c.map(pts[i].x, pts[i].y));
    if (c.d->path.open) {
        // Cleared before and after, so that the polyline neither extends the open figure nor is
        // extended by later lines. The current position is neither read nor moved here.
        c.d->path.figureOpen = false;
        PathLines(*c.d, c.map(pts[0].x, pts[0].y), p);
        c.d->path.figureOpen = false;
        return true;
    }
    return DrawLines(c, c.map(pts[0].x, pts[0].y), p);
}

bool PolylineTo(HDC hdc, const POINT *pts, int count) {
    Ctx c = Get(hdc);
    if (!c.ok() || !pts || count < 1)
        return false;
    Poly p;
    for (int i = 0; i < count; ++i)
        p.push_back(c.map(pts[i].x, pts[i].y));
    // Unlike Polyline, this starts at the current position, so one point is enough, and it leaves
    // the position at the last point.
    const PtF start = c.map(c.dc->pos.x, c.dc->pos.y);
    c.dc->pos = pts[count - 1];
    return DrawLines(c, start, p);
}

bool PolyPolyline(HDC hdc, const POINT *pts, const uint32_t *counts, int polylines) {
    if (!pts || !counts || polylines < 1)
        return false;
    size_t k = 0;
    for (int i = 0; i < polylines; ++i) {
        // The polylines are drawn one at a time, so a count below 2 ends the call with false while
        // the earlier ones stay drawn.
        if (counts[i] < 2 || !Polyline(hdc, pts + k, int(counts[i])))
            return false;
        k += counts[i];
    }
    return true;
}

bool PolyBezier(HDC hdc, const POINT *pts, int count) {
    Ctx c = Get(hdc);
    // One start point plus three per curve: 1, 4, 7 and so on. A count of 1 passes but contains no
    // curve.
    if (!c.ok() || !pts || count < 1 || (count - 1) % 3 != 0)
        return false;
    Poly p;
    PtF prev = c.map(pts[0].x, pts[0].y);
    for (int i = 1; i + 2 < count; i += 3) {
        const PtF p1 = c.map(pts[i].x, pts[i].y), p2 = c.map(pts[i + 1].x, pts[i + 1].y),
                  p3 = c.map(pts[i + 2].x, pts[i + 2].y);
        FlattenBezier(prev, p1, p2, p3, p);
        prev = p3;
    }
    if (c.d->path.open) {
        c.d->path.figureOpen = false;
        PathLines(*c.d, c.map(pts[0].x, pts[0].y), p);
        c.d->path.figureOpen = false;
        return true;
    }
    Poly all{c.map(pts[0].x, pts[0].y)};
    all.insert(all.end(), p.begin(), p.end());
    StrokeFigures(c.dc, *c.d, {Figure{std::move(all), false}});
    return true;
}

bool PolyBezierTo(HDC hdc, const POINT *pts, int count) {
    Ctx c = Get(hdc);
    // The current position serves as the first point, so the count is a plain multiple of three.
    if (!c.ok() || !pts || count < 3 || count % 3 != 0)
        return false;
    Poly p;
    PtF prev = c.map(c.dc->pos.x, c.dc->pos.y);
    const PtF start = prev;
    for (int i = 0; i + 2 < count; i += 3) {
        const PtF p1 = c.map(pts[i].x, pts[i].y), p2 = c.map(pts[i + 1].x, pts[i + 1].y),
                  p3 = c.map(pts[i + 2].x, pts[i + 2].y);
        FlattenBezier(prev, p1, p2, p3, p);
        prev = p3;
    }
    c.dc->pos = pts[count - 1];
    return DrawLines(c, start, p);
}

// ---- polygons --------------------------------------------------------------------------------

bool PolyPolygon(HDC hdc, const POINT *pts, const int *counts, int polygons) {
    Ctx c = Get(hdc);
    if (!c.ok() || !pts || !counts || polygons < 1)
        return false;
    std::vector<Poly> polys;
    std::vector<Figure> figs;
    size_t k = 0;
    for (int i = 0; i < polygons; ++i) {
        // This check runs before anything is painted or recorded, so a bad count leaves bitmap and
        // path untouched. `k` runs on through the shared point array from one polygon to the next.
        if (counts[i] < 2)
            return false;
        Poly p;
        for (int j = 0; j < counts[i]; ++j, ++k)
            p.push_back(c.map(pts[k].x, pts[k].y));
        figs.push_back(Figure{p, true});
        polys.push_back(std::move(p));
    }
    if (c.d->path.open) {
        for (Figure &f : figs)
            PathFigure(*c.d, f.pts, true);
        return true;
    }
    const RECT lim = TargetLimit(c.dc, *c.d);
    // The polygons are filled together, so polyFillMode decides what happens where they overlap;
    // filling them one by one would paint overlaps twice.
    DrawClosedShape(c, FillPolygons(polys, c.d->polyFillMode, lim), figs, nullptr);
    return true;
}

bool Polygon(HDC hdc, const POINT *pts, int count) {
    return PolyPolygon(hdc, pts, &count, 1);
}

// ---- rectangles and ellipses -----------------------------------------------------------------

namespace {

enum class Shape { Rect, Ellipse, RoundRect };

// The device box of a logical box under an axis-aligned transform, normalised.
RECT DeviceBox(const Ctx &c, int l, int t, int r, int b) {
    // Two opposite corners are enough only because the transform does not rotate. A mirroring one
    // swaps them: with m11 = -1 and no offset, 10 .. 30 becomes -10 .. -30 and is sorted to -30 ..
    // -10.
    const PtF a = c.map(l, t), e = c.map(r, b);
    RECT o{ToDev(a.x), ToDev(a.y), ToDev(e.x), ToDev(e.y)};
    if (o.left > o.right)
        std::swap(o.left, o.right);
    if (o.top > o.bottom)
        std::swap(o.top, o.bottom);
    return o;
}

Region ShapeRegion(Shape s, int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch,
                   const RECT &lim) {
    // The pixels of a shape in the half-open box [l, r) x [t, b), cut to `lim`. The 64-bit box
    // lets callers move edges inwards or outwards by a pixel without overflow. cw and ch are the
    // full corner sizes, not radii, and matter only for rounded rectangles.
    switch (s) {
    case Shape::Rect: {
        RECT rr{int32_t(std::clamp<int64_t>(l, INT32_MIN, INT32_MAX)),
                int32_t(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX)),
                int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX)),
                int32_t(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX))};
        // A box shrunk past nothing gives an empty region. DrawShape counts on this: for a
        // one-pixel rectangle the inner shape is empty and the ring is the whole box.
        if (rr.left >= rr.right || rr.top >= rr.bottom)
            return Region{};
        return IntersectRect(Region::FromRect(rr.left, rr.top, rr.right, rr.bottom), lim);
    }
    case Shape::Ellipse:
        return EllipseRegion(l, t, r, b, lim);
    default:
        return RoundRectRegion(l, t, r, b, cw, ch, lim);
    }
}

// The outline of a shape as a figure through pixel positions (for styled and wide pens).
Poly ShapeOutline(Shape s, double l, double t, double r, double b, double cw, double ch) {
    // pixel positions: the box's last column and row are r - 1 and b - 1
    const double R = r - 1, B = b - 1;
    switch (s) {
    case Shape::Rect:
        return Poly{{l, t}, {R, t}, {R, B}, {l, B}};
    case Shape::Ellipse: {
        Poly p = ArcPoints((l + R) / 2, (t + B) / 2, (R - l) / 2, (B - t) / 2, 0, 2 * kPi);
        // A full sweep ends on its first point; closing the figure supplies that edge already.
        p.pop_back();
        return p;
    }
    default: {
        // Corner sizes are limited to the box and halved into radii. The outline runs through
        // pixel centres, so half a pixel comes off: a corner size of 10 gives a radius of 4.5.
        cw = std::min(std::fabs(cw), r - l) / 2;
        ch = std::min(std::fabs(ch), b - t) / 2;
        const double rx = std::max(0.0, cw - 0.5), ry = std::max(0.0, ch - 0.5);
        Poly p;
        auto corner = [&](double cx, double cy, double a0) {
            Poly q = ArcPoints(cx, cy, rx, ry, a0, kPi / 2);
            p.insert(p.end(), q.begin(), q.end());
        };
        // Counterclockwise on screen from the upper right corner. The straight sides arise between
        // the last point of one corner and the first of the next.
        corner(R - rx, t + ry, 0);
        corner(l + rx, t + ry, kPi / 2);
        corner(l + rx, B - ry, kPi);
        corner(R - rx, B - ry, 3 * kPi / 2);
        return p;
    }
    }
}

// A shape under a transform that rotates or shears: its outline as a polygon in logical space.
Poly LogicalOutline(Shape s, double l, double t, double r, double b, double cw, double ch) {
    switch (s) {
    case Shape::Rect:
        return Poly{{l, t}, {r, t}, {r, b}, {l, b}};
    case Shape::Ellipse: {
        Poly p = ArcPoints((l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 2 * kPi);
        p.pop_back();
        return p;
    }
    default: {
        const double rx = std::min(std::fabs(cw), std::fabs(r - l)) / 2,
                     ry = std::min(std::fabs(ch), std::fabs(b - t)) / 2;
        // The logical box may have its edges in either order, so the signs steer the corner
        // centres inwards: with l = 30 and r = 10, sx is -1 and r - sx x rx lies at 10 + rx.
        const double sx = r >= l ? 1 : -1, sy = b >= t ? 1 : -1;
        Poly p;
        auto corner = [&](double cx, double cy, double a0) {
            Poly q = ArcPoints(cx, cy, rx * sx, ry * sy, a0, kPi / 2);
            p.insert(p.end(), q.begin(), q.end());
        };
        corner(r - sx * rx, t + sy * ry, 0);
        corner(l + sx * rx, t + sy * ry, kPi / 2);
        corner(l + sx * rx, b - sy * ry, kPi);
        corner(r - sx * rx, b - sy * ry, 3 * kPi / 2);
        return p;
    }
    }
}

// An ellipse in the box [L, R) x [T, B) with a solid one-pixel pen and a solid, pattern or no brush,
// on a bitmap without a clip region, painted row by row: the outline is the ellipse's span less
// the span of the ellipse one pixel inside it, and the brush fills what lies in both. These are
// the pixels of the regions the general path builds, without building them. False when the case
// is not this one.
bool EllipseDirect(Ctx &c, const PenSpec &pen, int64_t L, int64_t T, int64_t R, int64_t B, const RECT &lim) {
    // Boxes under two pixels go the general way, because the inner ellipse, two smaller in both
    // directions, would have a negative size.
    if (!pen.thin || !pen.dashes.empty() || pen.brush || c.d->hasClip || R - L < 2 || B - T < 2)
        return false;
    Bitmap *bm = DCBitmap(c.dc);
    const BrushObj *brush = FindBrush(c.dc->brush);
    if (!bm || (brush && brush->style == BS_HATCHED_STYLE))
        return false;
    const uint32_t rop = Rop2ToRop3(c.dc->rop2);
    DrawState penState;
    Pattern penPat(*bm, penState);
    penPat.none = false;
    penPat.solid = true;
    penPat.value = BrushColorToNative(*bm, pen.color);
    DrawState brushState = StateOf(c.dc);
    brushState.brush = brush;
    Pattern brushPat(*bm, brushState);
    const bool fill = brush && brush->style != BS_NULL && !brushPat.none;
    const int64_t left = std::max<int64_t>(lim.left, L), right = std::min<int64_t>(lim.right, R);
    auto paint = [&](const Pattern &p, int32_t y, int64_t x0, int64_t x1) {
        // Cutting to the limit comes before the casts, so the values handed to CombineRow fit 32
        // bits.
        x0 = std::max(x0, left), x1 = std::min(x1, right);
        if (x0 < x1)
            CombineRow(*bm, p, y, int32_t(x0), int32_t(x1 - x0), nullptr, rop, nullptr);
    };
    const int64_t y0 = std::max<int64_t>(lim.top, T), y1 = std::min<int64_t>(lim.bottom, B);
    for (int64_t y = y0; y < y1; ++y) {
        int64_t o0, o1, i0 = 0, i1 = 0;
        if (!EllipseRow(R - L, B - T, y - T, o0, o1))
            continue;
        o0 += L, o1 += L;
        // The inner ellipse sits one pixel further in, so its box is two smaller and its row
        // number one lower. Where it has no span, the row belongs wholly to the pen.
        const bool inner = EllipseRow(R - L - 2, B - T - 2, y - T - 1, i0, i1);
        if (!inner) {
            paint(penPat, int32_t(y), o0, o1);
            continue;
        }
        i0 += L + 1, i1 += L + 1;
        if (fill)
            paint(brushPat, int32_t(y), std::max(o0, i0), std::min(o1, i1));
        // The parts of a row do not overlap: with an outer span [3, 17) and an inner one [5, 15),
        // the pen takes [3, 5) and [15, 17) and the brush [5, 15).
        paint(penPat, int32_t(y), o0, std::min(o1, i0));
        paint(penPat, int32_t(y), std::max(o0, i1), o1);
    }
    return true;
}

// Picks the cheapest way that fits. Recorded or rotated shapes become mapped polygons, a null pen
// only fills, plain thin ellipses are painted by rows, thin solid outlines are a difference of two
// regions, and the remaining pens stroke an outline figure.
bool DrawShape(HDC hdc, Shape s, int l, int t, int r, int b, int cw, int ch) {
    Ctx c = Get(hdc);
    if (!c.ok())
        return false;
    if (c.d->path.open || !c.m.axisAligned()) {
        Poly lp = LogicalOutline(s, l, t, r, b, cw, ch);
        Poly dp;
        for (const PtF &p : lp)
            dp.push_back(c.map(p.x, p.y));
        if (c.d->path.open) {
            PathFigure(*c.d, dp, true);
            return true;
        }
        const RECT lim = TargetLimit(c.dc, *c.d);
        DrawClosedShape(c, FillPolygons({dp}, kAlternate, lim), {Figure{dp, true}}, nullptr);
        return true;
    }
    RECT box = DeviceBox(c, l, t, r, b);
    // rounded corners scale with the mapping
    const int64_t dcw = std::llabs(int64_t(ToDev(cw * c.m.m11))),
                  dch = std::llabs(int64_t(ToDev(ch * c.m.m22)));
    const RECT lim = TargetLimit(c.dc, *c.d);
    const PenSpec pen = PenOf(c.dc, *c.d);
    // Without a pen the shape loses its last column and row: Rectangle(0, 0, 10, 10) at unit scale
    // fills pixels 0 to 8.
    if (pen.null) {
        DrawClosedShape(
            c,
            ShapeRegion(s, box.left, box.top, int64_t(box.right) - 1, int64_t(box.bottom) - 1, dcw, dch, lim),
            {}, nullptr);
        return true;
    }
    // An empty box counts as success with nothing drawn; the code below expects at least one pixel
    // each way.
    if (int64_t(box.right) - box.left < 1 || int64_t(box.bottom) - box.top < 1)
        return true;
    int64_t L = box.left, T = box.top, R = box.right, B = box.bottom;
    if (s == Shape::Ellipse && EllipseDirect(c, pen, L, T, R, B, lim))
        return true;
    if (pen.thin && pen.dashes.empty()) {
        // the outline: the shape less the shape one pixel inside it
        const Region outer = ShapeRegion(s, L, T, R, B, dcw, dch, lim);
        // The corner sizes shrink by 2 along with the box, which keeps the ring one pixel thick
        // around the corners.
        const Region inner = ShapeRegion(s, L + 1, T + 1, R - 1, B - 1, std::max<int64_t>(0, dcw - 2),
                                         std::max<int64_t>(0, dch - 2), lim);
        const Region ring = CombineRegions(outer, inner, RGN_DIFF);
        DrawClosedShape(c, outer, {}, &ring);
        return true;
    }
    if (!pen.thin && pen.insideFrame) {
        // the pen's whole width inside the box
        const int64_t w = int64_t(pen.width);
        // The outline runs along the middle of the pen, so the box moves in by half its width, the
        // odd pixel split between the sides: w = 5 gives 2 and 2, w = 4 gives 2 and 1. A box no
        // larger than the pen in either direction is left as it is.
        const int64_t in0 = w / 2, in1 = (w - 1) / 2;
        if (R - L > w && B - T > w)
            L += in0, T += in0, R -= in1, B -= in1;
    }
    const Poly outline =
        ShapeOutline(s, double(L), double(T), double(R), double(B), double(dcw), double(dch));
    const Region fill = ShapeRegion(s, L, T, R, B, dcw, dch, lim);
    DrawClosedShape(c, fill, {Figure{outline, true}}, nullptr);
    return true;
}

} // namespace

bool Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return DrawShape(hdc, Shape::Rect, left, top, right, bottom, 0, 0);
}

bool Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return DrawShape(hdc, Shape::Ellipse, left, top, right, bottom, 0, 0);
}

bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    return DrawShape(hdc, Shape::RoundRect, left, top, right, bottom, width, height);
}

// ---- arcs ------------------------------------------------------------------------------------

namespace {

enum class ArcKind { Arc, ArcTo, Pie, Chord };

// Computes the arc as a list of device points, then treats it by kind: Arc and ArcTo are stroked
// as open lines, Pie and Chord are closed, filled and outlined.
bool DrawArc(HDC hdc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    Ctx c = Get(hdc);
    if (!c.ok())
        return false;
    // the arc in device space: the box's pixel-centre ellipse under an axis-aligned transform, the
    // logical ellipse mapped otherwise
    Poly arc;
    PtF centre;
    bool ccw = c.d->arcDir == AD_COUNTERCLOCKWISE;
    if (c.m.axisAligned()) {
        const RECT box = DeviceBox(c, l, t, r, b);
        const double cx = (double(box.left) + box.right - 1) / 2.0,
                     cy = (double(box.top) + box.bottom - 1) / 2.0;
        const double rx = std::max(0.0, (double(box.right) - box.left - 1) / 2.0),
                     ry = std::max(0.0, (double(box.bottom) - box.top - 1) / 2.0);
        if (c.m.det() < 0)
            ccw = !ccw; // the direction belongs to logical space
        const PtF s = c.map(xs, ys), e = c.map(xe, ye);
        auto angle = [&](const PtF &p) {
            // Dividing by the radii turns the ray from the centre into the ellipse's own
            // parameter, so the given points need not lie on the curve. With radii 20 and 10, an
            // offset of (20, -10) gives 45 degrees. The small lower bound avoids a division by
            // zero for flat boxes.
            return std::atan2(-(p.y - cy) / std::max(ry, 1e-9), (p.x - cx) / std::max(rx, 1e-9));
        };
        const double a0 = angle(s), a1 = angle(e);
        double sweep = ccw ? a1 - a0 : a0 - a1;
        // Brings the sweep into (0, 2 pi]. From 170 to -170 degrees counterclockwise, -340 becomes
        // 20. Equal start and end angles give a full ellipse, not an empty arc.
        while (sweep <= 1e-12)
            sweep += 2 * kPi;
        while (sweep > 2 * kPi + 1e-12)
            sweep -= 2 * kPi;
        arc = ArcPoints(cx, cy, rx, ry, a0, ccw ? sweep : -sweep);
        centre = PtF{cx, cy};
    } else {
        // Here the angles are worked out in logical space and the points mapped afterwards. A
        // mirroring transform reverses the direction by itself, so `ccw` is not flipped as it is
        // above.
        const double cx = (double(l) + r) / 2.0, cy = (double(t) + b) / 2.0,
                     rx = std::fabs(double(r) - l) / 2.0, ry = std::fabs(double(b) - t) / 2.0;
        auto angle = [&](double x, double y) {
            return std::atan2(-(y - cy) / std::max(ry, 1e-9), (x - cx) / std::max(rx, 1e-9));
        };
        const double a0 = angle(xs, ys), a1 = angle(xe, ye);
        double sweep = ccw ? a1 - a0 : a0 - a1;
        while (sweep <= 1e-12)
            sweep += 2 * kPi;
        while (sweep > 2 * kPi + 1e-12)
            sweep -= 2 * kPi;
        for (const PtF &p : ArcPoints(cx, cy, rx, ry, a0, ccw ? sweep : -sweep))
            arc.push_back(c.map(p.x, p.y));
        centre = c.map(cx, cy);
    }
    if (arc.empty())
        return true;
    if (kind == ArcKind::Arc || kind == ArcKind::ArcTo) {
        if (kind == ArcKind::ArcTo) {
            // Read before the position is changed below, as the connecting line must start at the
            // old one.
            const PtF start = c.map(c.dc->pos.x, c.dc->pos.y);
            Affine inv;
            // The position is kept in logical units, so the arc's device end is mapped back. A
            // transform without an inverse leaves the position where it was.
            if (Invert(c.m, inv)) {
                const PtF end = inv.map(arc.back().x, arc.back().y);
                c.dc->pos = POINT{ToDev(end.x), ToDev(end.y)};
            }
            return DrawLines(c, start, arc);
        }
        if (c.d->path.open) {
            c.d->path.figureOpen = false;
            PathLines(*c.d, arc.front(), Poly(arc.begin() + 1, arc.end()));
            c.d->path.figureOpen = false;
            return true;
        }
        StrokeFigures(c.dc, *c.d, {Figure{arc, false}});
        return true;
    }
    Poly fig = arc;
    // A pie is closed through the centre, which gives its two radii. A chord needs no extra point,
    // since closing the figure joins the end to the start.
    if (kind == ArcKind::Pie)
        fig.push_back(centre);
    if (c.d->path.open) {
        PathFigure(*c.d, fig, true);
        return true;
    }
    Poly fillPoly;
    // Only the fill polygon is moved to pixel centres. The outline keeps its pixel positions
    // because WideStroke adds the same half pixel itself.
    for (const PtF &p : fig)
        fillPoly.push_back(PtF{p.x + 0.5, p.y + 0.5});
    const RECT lim = TargetLimit(c.dc, *c.d);
    DrawClosedShape(c, FillPolygons({fillPoly}, kAlternate, lim), {Figure{fig, true}}, nullptr);
    return true;
}

} // namespace

bool Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
bool ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::ArcTo, l, t, r, b, xs, ys, xe, ye);
}
bool Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}
bool Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

bool AngleArc(HDC hdc, int x, int y, uint32_t radius, float startAngle, float sweepAngle) {
    Ctx c = Get(hdc);
    if (!c.ok() || radius > (1u << 30) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return false;
    // Angles are in degrees, counterclockwise for positive sweeps, and the context's arc direction
    // plays no part. Limiting the sweep to eight turns keeps huge angles from spreading the
    // bounded number of points too thinly.
    const double a0 = startAngle * kPi / 180.0,
                 sw = std::clamp(double(sweepAngle), -360.0 * 8, 360.0 * 8) * kPi / 180.0;
    Poly arc;
    for (const PtF &p : ArcPoints(x, y, radius, radius, a0, sw))
        arc.push_back(c.map(p.x, p.y));
    const PtF start = c.map(c.dc->pos.x, c.dc->pos.y);
    // The end comes from the same formula as the points, but in logical units, so unlike ArcTo no
    // inverse transform is needed.
    const PtF endL{x + radius * std::cos(a0 + sw), y - radius * std::sin(a0 + sw)};
    c.dc->pos = POINT{ToDev(endL.x), ToDev(endL.y)};
    return DrawLines(c, start, arc);
}

} // namespace gdi
