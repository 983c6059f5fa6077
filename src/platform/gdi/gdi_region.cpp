// Regions: sets of pixels kept as horizontal bands of disjoint spans, their combinations, the
// rasterisers that build them from rectangles, ellipses, rounded rectangles and polygons, the
// region objects of the handle table, painting regions and the clip region of a context.
#include "platform/gdi/gdi_draw_internal.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace detail {

namespace {

// A 16-bit coordinate space for the shapes built without a context.
const RECT kShapeLimit{-32768, -32768, 32768, 32768};

// Callers add or subtract in 64 bits and pass the result here, so a coordinate pushed past either
// end of the 32-bit range sticks there and does not wrap round to the other side.
int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Each list holds ascending x edges, taken in turn as the start and end of a span; null stands for
// no spans. The sweep visits the edges of both lists from left to right, flips inA or inB at each,
// and writes an edge only where the combined state changes. With a = {0, 10} and b = {5, 15}, op 1
// gives {5, 10} and op 3 gives {0, 5, 10, 15}. The op numbers are those the callers pass as RGN_
// modes, so the two must stay in step.
void CombineSpans(const std::vector<int32_t> *a, const std::vector<int32_t> *b, int op,
                  std::vector<int32_t> &out) {
    out.clear();
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t> &A = a ? *a : kNone, &B = b ? *b : kNone;
    size_t i = 0, j = 0;
    bool inA = false, inB = false, cur = false;
    int32_t start = 0;
    while (i < A.size() || j < B.size()) {
        int32_t x;
        if (j >= B.size() || (i < A.size() && A[i] <= B[j]))
            x = A[i];
        else
            x = B[j];
        // All edges at x are consumed in both lists before the state is judged. For the union of
        // {0, 5} and {5, 9}, inA goes off and inB on in the same step, the result never drops, and
        // one span {0, 9} comes out instead of two touching ones.
        while (i < A.size() && A[i] == x)
            inA = !inA, ++i;
        while (j < B.size() && B[j] == x)
            inB = !inB, ++j;
        bool in = false;
        switch (op) {
        case 1:
            in = inA && inB;
            break;
        case 2:
            in = inA || inB;
            break;
        case 3:
            in = inA != inB;
            break;
        case 4:
            in = inA && !inB;
            break;
        default:
            in = inA;
            break;
        }
        if (in != cur) {
            if (in)
                start = x;
            else if (x > start)
                out.push_back(start), out.push_back(x);
            cur = in;
        }
    }
}

// Bands must arrive from top to bottom. Empty ones are dropped and one that continues the last
// band with identical spans extends it, so a set of pixels has a single representation. Region's
// operator== depends on that, and box() on no band having an empty span list. The spans are
// copied, which lets callers reuse their buffer.
void AppendBand(std::vector<Band> &out, int32_t y0, int32_t y1, std::vector<int32_t> &xs) {
    if (xs.empty() || y1 <= y0)
        return;
    if (!out.empty() && out.back().y1 == y0 && out.back().xs == xs) {
        out.back().y1 = y1;
        return;
    }
    out.push_back(Band{y0, y1, xs});
}

} // namespace

RECT Region::box() const {
    if (bands.empty())
        return RECT{};
    // The bands are sorted by y, so the first and last give the vertical extent, but the leftmost
    // and rightmost spans may sit in any band and need the scan.
    RECT r{INT32_MAX, bands.front().y0, INT32_MIN, bands.back().y1};
    for (const Band &b : bands) {
        r.left = std::min(r.left, b.xs.front());
        r.right = std::max(r.right, b.xs.back());
    }
    return r;
}

bool Region::contains(int32_t x, int32_t y) const {
    // Finds the first band that ends below y. Since bands are sorted and disjoint it is the only
    // candidate, and the y0 test then rejects a y in the gap above it.
    auto it =
        std::upper_bound(bands.begin(), bands.end(), y, [](int32_t v, const Band &b) { return v < b.y1; });
    if (it == bands.end() || y < it->y0)
        return false;
    // Spans are half-open: {0, 10} contains 0 and 9 but not 10.
    for (size_t k = 0; k + 1 < it->xs.size(); k += 2)
        if (x >= it->xs[k] && x < it->xs[k + 1])
            return true;
    return false;
}

void Region::offset(int32_t dx, int32_t dy) {
    for (Band &b : bands) {
        b.y0 = Clamp32(int64_t(b.y0) + dy);
        b.y1 = Clamp32(int64_t(b.y1) + dy);
        for (int32_t &x : b.xs)
            x = Clamp32(int64_t(x) + dx);
    }
    // clamping at the ends of the 32-bit range may have collapsed something
    std::vector<Band> keep;
    // A span {2147483640, 2147483645} moved right by 10 has both ends clamped to 2147483647 and is
    // left out here; AppendBand drops bands whose rows collapsed the same way. Without the
    // rebuild, empty spans would remain and empty() could report pixels that do not exist.
    for (Band &b : bands) {
        std::vector<int32_t> xs;
        for (size_t k = 0; k + 1 < b.xs.size(); k += 2)
            if (b.xs[k] < b.xs[k + 1])
                xs.push_back(b.xs[k]), xs.push_back(b.xs[k + 1]);
        AppendBand(keep, b.y0, b.y1, xs);
    }
    bands.swap(keep);
}

// Reversed corners are put in order, so a caller for whom a reversed rectangle means "nothing"
// must test for that first, as IntersectRect does. Zero width or height gives the empty region.
Region Region::FromRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    Region g;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (l < r && t < b)
        g.bands.push_back(Band{t, b, {l, r}});
    return g;
}

// Comparing band by band is enough because the builders merge touching spans and equal
// neighbouring bands; a region assembled by hand without that merging could compare unequal to one
// with the same pixels.
bool Region::operator==(const Region &o) const {
    if (bands.size() != o.bands.size())
        return false;
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i].y0 != o.bands[i].y0 || bands[i].y1 != o.bands[i].y1 || bands[i].xs != o.bands[i].xs)
            return false;
    return true;
}

// Cuts the plane at every band edge of either region. Between two neighbouring cuts neither region
// changes its spans, so one CombineSpans call settles the whole strip. Uniting rows 0-10 and 5-15
// of equal spans gives cuts 0, 5, 10, 15 and three strips, which AppendBand joins into the single
// band 0-15.
Region CombineRegions(const Region &a, const Region &b, int op) {
    if (op == 5)
        return a;
    if (op == 1 && (a.empty() || b.empty()))
        return Region{};
    std::vector<int32_t> ys;
    ys.reserve((a.bands.size() + b.bands.size()) * 2);
    for (const Band &x : a.bands)
        ys.push_back(x.y0), ys.push_back(x.y1);
    for (const Band &x : b.bands)
        ys.push_back(x.y0), ys.push_back(x.y1);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    size_t ia = 0, ib = 0;
    std::vector<int32_t> xs;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const int32_t y0 = ys[k], y1 = ys[k + 1];
        // Both indices only move forward, since the strips descend; the bands are walked once in
        // total and not searched for each strip.
        while (ia < a.bands.size() && a.bands[ia].y1 <= y0)
            ++ia;
        while (ib < b.bands.size() && b.bands[ib].y1 <= y0)
            ++ib;
        // A band that starts at or above the strip and has not ended by its top covers all of it,
        // because its own end is one of the cuts. Null marks a region with no pixels in this
        // strip.
        const std::vector<int32_t> *sa =
            ia < a.bands.size() && a.bands[ia].y0 <= y0 ? &a.bands[ia].xs : nullptr;
        const std::vector<int32_t> *sb =
            ib < b.bands.size() && b.bands[ib].y0 <= y0 ? &b.bands[ib].xs : nullptr;
        if (!sa && !sb)
            continue;
        CombineSpans(sa, sb, op, xs);
        AppendBand(out.bands, y0, y1, xs);
    }
    return out;
}

Region IntersectRect(const Region &a, const RECT &r) {
    // Tested before FromRect, which would turn a reversed rectangle into a real one and so make an
    // empty intersection non-empty.
    if (r.left >= r.right || r.top >= r.bottom)
        return Region{};
    return CombineRegions(a, Region::FromRect(r.left, r.top, r.right, r.bottom), 1);
}

// ---- span builder ----------------------------------------------------------------------------

SpanBuilder::SpanBuilder(const RECT &limit) : limit_(limit) {
    // A reversed limit becomes an empty one, so the row count below cannot be negative.
    if (limit_.right < limit_.left)
        limit_.right = limit_.left;
    if (limit_.bottom < limit_.top)
        limit_.bottom = limit_.top;
    // One list per row of the limit is allocated up front, which is why the rasterisers first
    // narrow the limit to the figure's bounds. The difference is taken in 64 bits as it may exceed
    // 32.
    rows_.resize(size_t(int64_t(limit_.bottom) - limit_.top));
}

// Spans may come in any order and may overlap, since finish() sorts and merges them. The 64-bit
// ends are clipped to the limit before they are narrowed, so callers may pass values beyond the
// 32-bit range.
void SpanBuilder::add(int32_t y, int64_t x0, int64_t x1) {
    if (y < limit_.top || y >= limit_.bottom)
        return;
    x0 = std::max<int64_t>(x0, limit_.left);
    x1 = std::min<int64_t>(x1, limit_.right);
    if (x0 >= x1)
        return;
    auto &row = rows_[size_t(int64_t(y) - limit_.top)];
    row.push_back(int32_t(x0));
    row.push_back(int32_t(x1));
}

Region SpanBuilder::finish() {
    Region out;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<int32_t> xs;
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto &row = rows_[i];
        if (row.empty())
            continue;
        pairs.clear();
        for (size_t k = 0; k + 1 < row.size(); k += 2)
            pairs.emplace_back(row[k], row[k + 1]);
        std::sort(pairs.begin(), pairs.end());
        xs.clear();
        for (auto &p : pairs) {
            // Using <= also joins spans that merely touch: {0, 5} and {5, 9} become {0, 9}, the
            // merged form that region comparison relies on.
            if (!xs.empty() && p.first <= xs.back())
                xs.back() = std::max(xs.back(), p.second);
            else
                xs.push_back(p.first), xs.push_back(p.second);
        }
        const int32_t y = int32_t(limit_.top + int64_t(i));
        AppendBand(out.bands, y, y + 1, xs);
        // Swapping with a temporary frees the row's memory at once, keeping the peak low while the
        // bands grow. It also empties the builder, so a second finish() returns an empty region.
        std::vector<int32_t>().swap(row);
    }
    return out;
}

// ---- polygons --------------------------------------------------------------------------------

Region FillPolygons(const std::vector<Poly> &polys, int fillMode, const RECT &limit) {
    // An edge is stored with its upper end first; dir keeps the direction in which the outline
    // ran, 1 downwards and -1 upwards, for the winding count.
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    double minY = INFINITY, maxY = -INFINITY, minX = INFINITY, maxX = -INFINITY;
    for (const Poly &p : polys) {
        const size_t n = p.size();
        if (n < 3)
            continue;
        // The modulo closes the outline from the last point to the first. Each vertex serves as a
        // once, so taking the bounds from a alone covers all finite points.
        for (size_t i = 0; i < n; ++i) {
            const PtF &a = p[i], &b = p[(i + 1) % n];
            if (!std::isfinite(a.x) || !std::isfinite(a.y))
                continue;
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
            // Horizontal edges are left out: they cannot cross a row's centre line, and the
            // interpolation below would divide by zero for them.
            if (a.y == b.y || !std::isfinite(b.y) || !std::isfinite(b.x))
                continue;
            if (a.y < b.y)
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            else
                edges.push_back({b.x, b.y, a.x, a.y, -1});
        }
    }
    if (edges.empty())
        return Region{};
    RECT lim = limit;
    // Both sides clamped: a figure lying wholly beyond the limit must not overflow the 32-bit edges.
    lim.top = int32_t(std::max<int64_t>(lim.top, int64_t(std::floor(std::clamp(minY, -2e9, 2e9)))));
    lim.bottom = int32_t(std::min<int64_t>(lim.bottom, int64_t(std::ceil(std::clamp(maxY, -2e9, 2e9))) + 1));
    lim.left = int32_t(std::max<int64_t>(lim.left, int64_t(std::floor(std::clamp(minX, -2e9, 2e9))) - 1));
    lim.right = int32_t(std::min<int64_t>(lim.right, int64_t(std::ceil(std::clamp(maxX, -2e9, 2e9))) + 1));
    if (lim.top >= lim.bottom || lim.left >= lim.right)
        return Region{};
    // Sorted by upper end, so that next only moves forward as the rows descend and each edge joins
    // the active list once.
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.y0 < b.y0; });
    SpanBuilder sb(lim);
    std::vector<size_t> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    for (int32_t y = lim.top; y < lim.bottom; ++y) {
        // A row is sampled along the line through its pixel centres. An edge counts for y0 <= yc <
        // y1, so where one edge ends and the next begins exactly on that line, only one of them is
        // crossed.
        const double yc = y + 0.5;
        while (next < edges.size() && edges[next].y0 <= yc)
            active.push_back(next++);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](size_t e) { return edges[e].y1 <= yc || edges[e].y0 > yc; }),
                     active.end());
        if (active.empty())
            continue;
        xs.clear();
        for (size_t e : active) {
            const Edge &E = edges[e];
            xs.emplace_back(E.x0 + (yc - E.y0) * (E.x1 - E.x0) / (E.y1 - E.y0), E.dir);
        }
        std::sort(xs.begin(), xs.end());
        auto addSpan = [&](double xa, double xb) {
            // A pixel belongs to the span when its centre lies in [xa, xb). From 1.2 to 3.5 this
            // gives a = 1 and b = 3, so pixels 1 and 2; the centre of pixel 3 is exactly 3.5 and
            // falls to a neighbouring span, so adjoining figures do not share pixels.
            const double a = std::ceil(xa - 0.5), b = std::ceil(xb - 0.5);
            if (b > a)
                sb.add(y, int64_t(std::clamp(a, -4e9, 4e9)), int64_t(std::clamp(b, -4e9, 4e9)));
        };
        // Winding fill runs from the crossing where the sum of directions leaves zero to the one
        // where it returns, so nested outlines of the same direction stay filled. The other mode
        // pairs crossings in order and leaves every second interval open.
        if (fillMode == kWinding) {
            int w = 0;
            double start = 0;
            for (auto &[x, d] : xs) {
                const int before = w;
                w += d;
                if (before == 0 && w != 0)
                    start = x;
                else if (before != 0 && w == 0)
                    addSpan(start, x);
            }
        } else {
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                addSpan(xs[k].first, xs[k + 1].first);
        }
    }
    return sb.finish();
}

// ---- ellipses --------------------------------------------------------------------------------

bool EllipseRow(int64_t w, int64_t h, int64_t ry, int64_t &x0, int64_t &x1) {
    // The result is the half-open range [x0, x1) counted from the left of the w by h box, with ry
    // counted from its top. On false, x0 and x1 are not written.
    if (w <= 0 || h <= 0 || ry < 0 || ry >= h)
        return false;
    const double RA = w / 2.0, RB = h / 2.0;
    // Distance from the centre to the nearer edge of the row, zero for rows at the middle. For w =
    // h = 4 and ry = 0 it is 1, so half is about 1.73, lo = 1 and hi = 2: the top row has its two
    // middle pixels. Row 1 has distance 0 and gets all four.
    const double dy = std::max(0.0, std::fabs(ry + 0.5 - RB) - 0.5);
    const double t = 1.0 - (dy / RB) * (dy / RB);
    const double half = RA * std::sqrt(std::max(0.0, t));
    // pixel x (centre x + 0.5) is in when |x + 0.5 - RA| <= half - 0.5
    const double lo = std::ceil(RA - half - 1e-9), hi = std::floor(RA + half - 1.0 + 1e-9);
    // With w = 1, h = 10, ry = 0, half is 0.3 and no pixel fits, yet the row must not vanish or
    // thin ellipses would lose their tips. An odd width keeps one middle pixel, an even width two.
    if (hi < lo) {
        // a row that the ellipse touches only thinly keeps its middle pixel(s)
        x0 = (w - 1) / 2;
        x1 = w / 2 + 1;
        return true;
    }
    x0 = int64_t(lo);
    x1 = int64_t(hi) + 1;
    return true;
}

Region EllipseRegion(int64_t l, int64_t t, int64_t r, int64_t b, const RECT &limit) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // The shape is computed from the full box in 64 bits, and only the rows visited are narrowed
    // to the limit, so clipping never alters the curve.
    const int64_t w = r - l, h = b - t;
    if (w <= 0 || h <= 0)
        return Region{};
    RECT lim = limit;
    lim.top = int32_t(std::max<int64_t>(lim.top, t));
    lim.bottom = int32_t(std::min<int64_t>(lim.bottom, b));
    lim.left = int32_t(std::max<int64_t>(lim.left, l));
    lim.right = int32_t(std::min<int64_t>(lim.right, r));
    if (lim.top >= lim.bottom || lim.left >= lim.right)
        return Region{};
    SpanBuilder sb(lim);
    for (int32_t y = lim.top; y < lim.bottom; ++y) {
        int64_t x0, x1;
        if (EllipseRow(w, h, y - t, x0, x1))
            sb.add(y, l + x0, l + x1);
    }
    return sb.finish();
}

Region RoundRectRegion(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch,
                       const RECT &limit) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // cw and ch are the full width and height of the corner ellipse, signs ignored. They are
    // capped to the box after its sides are ordered; beyond it the opposite corners would overlap.
    cw = std::min<int64_t>(std::llabs(cw), r - l);
    ch = std::min<int64_t>(std::llabs(ch), b - t);
    if (r <= l || b <= t)
        return Region{};
    // A corner below two pixels in either direction has no half to cut away, so the shape is a
    // plain rectangle.
    if (cw < 2 || ch < 2)
        return IntersectRect(Region::FromRect(Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b)), limit);
    RECT lim = limit;
    lim.top = int32_t(std::max<int64_t>(lim.top, t));
    lim.bottom = int32_t(std::min<int64_t>(lim.bottom, b));
    lim.left = int32_t(std::max<int64_t>(lim.left, l));
    lim.right = int32_t(std::min<int64_t>(lim.right, r));
    if (lim.top >= lim.bottom || lim.left >= lim.right)
        return Region{};
    SpanBuilder sb(lim);
    // The ellipse is split in halves with the straight rows between them. For a box of rows 0-9
    // and ch = 4, rows 0 and 1 use ellipse rows 0 and 1, rows 8 and 9 use rows 2 and 3, and rows 2
    // to 7 keep ey = -1 and the full width.
    const int64_t topRows = ch / 2, botStart = b - ch / 2;
    for (int32_t y = lim.top; y < lim.bottom; ++y) {
        int64_t ey = -1;
        if (y < t + topRows)
            ey = y - t;
        else if (y >= botStart)
            ey = y - (b - ch);
        int64_t x0 = 0, x1 = cw;
        if (ey >= 0)
            EllipseRow(cw, ch, ey, x0, x1);
        // left corner up to the ellipse's middle, right corner from it
        const int64_t left = l + std::min(x0, cw / 2);
        // With cw = 4, a box from 0 to 10 and an ellipse row of [1, 3), left is 1 and right is 10
        // - 4 + 3 = 9. Straight rows keep x0 = 0 and x1 = cw, which yields l and r exactly.
        const int64_t right = r - cw + std::max(x1, cw - cw / 2);
        sb.add(y, left, right);
    }
    return sb.finish();
}

// ---- region objects --------------------------------------------------------------------------

RegionObj *FindRegion(HRGN h) {
    return FindAs<RegionObj>(h, OBJ_REGION);
}

// An empty region is stored like any other, so a degenerate shape still goes into the table,
// unlike invalid arguments, for which the polygon functions return 0.
HRGN NewRegion(Region r) {
    auto o = std::make_unique<RegionObj>();
    o->type = OBJ_REGION;
    o->rgn = std::move(r);
    return Insert(std::move(o));
}

namespace {
int KindOf(const Region &r) {
    if (r.empty())
        return NULLREGION;
    return r.isRect() ? SIMPLEREGION : COMPLEXREGION;
}

// The points of all polygons lie one after another in pts, so k runs on across them and pts must
// hold as many points as the counts add up to. One negative count discards everything, since the
// positions of later polygons would be unknown.
std::vector<Poly> PolysOf(const POINT *pts, const int *counts, int polygons) {
    std::vector<Poly> out;
    if (!pts || !counts || polygons <= 0)
        return out;
    size_t k = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return {};
        Poly p;
        for (int j = 0; j < counts[i]; ++j, ++k)
            p.push_back(PtF{double(pts[k].x), double(pts[k].y)});
        out.push_back(std::move(p));
    }
    return out;
}
} // namespace

} // namespace detail

using namespace detail;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegion(Region::FromRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT &r) {
    return CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

// Clipped to the 16-bit shape space, which bounds the rows the rasteriser allocates; CreateRectRgn
// stores a single band and needs no such limit.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return NewRegion(EllipseRegion(left, top, right, bottom, kShapeLimit));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    return NewRegion(RoundRectRegion(left, top, right, bottom, width, height, kShapeLimit));
}

HRGN CreatePolygonRgn(const POINT *pts, int count, int fillMode) {
    if (!pts || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return 0;
    return NewRegion(FillPolygons(PolysOf(pts, &count, 1), fillMode, kShapeLimit));
}

HRGN CreatePolyPolygonRgn(const POINT *pts, const int *counts, int polygons, int fillMode) {
    if (!pts || !counts || polygons < 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return 0;
    return NewRegion(FillPolygons(PolysOf(pts, counts, polygons), fillMode, kShapeLimit));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObj *d = FindRegion(dest), *a = FindRegion(src1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY)
        return RGN_ERROR;
    // A copy does not use src2, so an invalid handle there is no error in this mode.
    if (mode == RGN_COPY) {
        d->rgn = a->rgn;
        return KindOf(d->rgn);
    }
    RegionObj *b = FindRegion(src2);
    if (!b)
        return RGN_ERROR;
    // dest may also be one of the sources: the combination is complete in a new region before it
    // is assigned.
    d->rgn = CombineRegions(a->rgn, b->rgn, mode);
    return KindOf(d->rgn);
}

bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObj *r = FindRegion(rgn);
    if (!r)
        return false;
    r->rgn = Region::FromRect(left, top, right, bottom);
    return true;
}

bool EqualRgn(HRGN a, HRGN b) {
    RegionObj *x = FindRegion(a), *y = FindRegion(b);
    // An invalid handle makes the answer false, even when both arguments are the same handle.
    return x && y && x->rgn == y->rgn;
}

bool PtInRegion(HRGN rgn, int x, int y) {
    RegionObj *r = FindRegion(rgn);
    return r && r->rgn.contains(x, y);
}

bool RectInRegion(HRGN rgn, const RECT &rc) {
    RegionObj *r = FindRegion(rgn);
    if (!r)
        return false;
    // Ordered here because IntersectRect takes a reversed rectangle as empty.
    RECT n{std::min(rc.left, rc.right), std::min(rc.top, rc.bottom), std::max(rc.left, rc.right),
           std::max(rc.top, rc.bottom)};
    return !IntersectRect(r->rgn, n).empty();
}

int GetRgnBox(HRGN rgn, RECT *box) {
    RegionObj *r = FindRegion(rgn);
    if (!r || !box)
        return RGN_ERROR;
    *box = r->rgn.box();
    return KindOf(r->rgn);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObj *r = FindRegion(rgn);
    if (!r)
        return RGN_ERROR;
    r->rgn.offset(dx, dy);
    return KindOf(r->rgn);
}

bool FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DCObj *dc = FindDC(hdc);
    RegionObj *r = FindRegion(rgn);
    BrushObj *b = FindAs<BrushObj>(brush, OBJ_BRUSH);
    DrawDC *d = Draw(hdc);
    if (!dc || !r || !b || !d)
        return false;
    PaintBrush(dc, *d, r->rgn, b);
    return true;
}

bool PaintRgn(HDC hdc, HRGN rgn) {
    DCObj *dc = FindDC(hdc);
    return dc && FillRgn(hdc, rgn, dc->brush);
}

bool InvertRgn(HDC hdc, HRGN rgn) {
    DCObj *dc = FindDC(hdc);
    RegionObj *r = FindRegion(rgn);
    DrawDC *d = Draw(hdc);
    if (!dc || !r || !d)
        return false;
    // R2_NOT inverts the destination pixels whatever the brush colour, so the stock brush only
    // fills the parameter.
    PaintBrush(dc, *d, r->rgn, FindBrush(GetStockObject(BLACK_BRUSH)), R2_NOT);
    return true;
}

bool FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    DCObj *dc = FindDC(hdc);
    RegionObj *r = FindRegion(rgn);
    BrushObj *b = FindAs<BrushObj>(brush, OBJ_BRUSH);
    DrawDC *d = Draw(hdc);
    if (!dc || !r || !b || !d || w < 0 || h < 0)
        return false;
    // the frame: the region less its copy eroded by w columns and h rows
    Region eroded = r->rgn;
    // Each shifted copy is taken from the original region. A 10 by 10 square at 0 with w = 2 meets
    // its copies at -2..8 and 2..12 and keeps columns 2 to 7; the rows shrink likewise by h. The
    // frame is what was lost, so w = h = 0 paints nothing.
    for (int dx : {-w, w}) {
        Region s = r->rgn;
        s.offset(dx, 0);
        eroded = CombineRegions(eroded, s, RGN_AND);
    }
    for (int dy : {-h, h}) {
        Region s = r->rgn;
        s.offset(0, dy);
        eroded = CombineRegions(eroded, s, RGN_AND);
    }
    PaintBrush(dc, *d, CombineRegions(r->rgn, eroded, RGN_DIFF), b);
    return true;
}

// ---- clipping --------------------------------------------------------------------------------

namespace {
// No clip and an empty clip are opposites: without hasClip nothing is cut away and the kind is
// SIMPLEREGION, while an empty clip with hasClip set hides everything and is NULLREGION.
int ClipKind(const DrawDC &d) {
    if (!d.hasClip)
        return SIMPLEREGION;
    return KindOf(d.clip);
}

// A logical rectangle as a device region (a polygon under rotating transforms).
Region DeviceRect(const DrawDC &d, int l, int t, int r, int b) {
    const Affine m = Transform(d);
    // Without rotation two opposite corners fix the rectangle, and FromRect reorders them if the
    // mapping flips an axis. Otherwise all four corners are mapped, in order round the outline so
    // that its sides do not cross.
    if (m.axisAligned()) {
        PtF a = m.map(l, t), c = m.map(r, b);
        return Region::FromRect(ToDev(a.x), ToDev(a.y), ToDev(c.x), ToDev(c.y));
    }
    Poly p{m.map(l, t), m.map(r, t), m.map(r, b), m.map(l, b)};
    return FillPolygons({p}, kAlternate, RECT{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
}

// Stands in for the missing clip when one must be combined with something; without a bitmap it is
// empty.
Region WholeSurface(DCObj *dc) {
    Bitmap *bm = DCBitmap(dc);
    return bm ? Region::FromRect(0, 0, bm->width, bm->height) : Region{};
}
} // namespace

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d || mode < RGN_AND || mode > RGN_COPY)
        return RGN_ERROR;
    if (!rgn) {
        // Only a copy accepts a null region, and it removes the clip; the other modes have nothing
        // to combine with.
        if (mode != RGN_COPY)
            return RGN_ERROR;
        d->hasClip = false;
        d->clip = Region{};
        return SIMPLEREGION;
    }
    RegionObj *r = FindRegion(rgn);
    if (!r)
        return RGN_ERROR;
    if (mode == RGN_COPY) {
        // The clip is a copy, so later changes to the region object do not reach the context.
        d->clip = r->rgn;
    } else {
        const Region cur = d->hasClip ? d->clip : WholeSurface(dc);
        d->clip = CombineRegions(cur, r->rgn, mode);
    }
    d->hasClip = true;
    return ClipKind(*d);
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return RGN_ERROR;
    // The rectangle is in logical units and is mapped to device units here, whereas
    // ExtSelectClipRgn combines a region's coordinates as they stand.
    const Region r = DeviceRect(*d, left, top, right, bottom);
    d->clip = d->hasClip ? CombineRegions(d->clip, r, RGN_AND) : CombineRegions(WholeSurface(dc), r, RGN_AND);
    d->hasClip = true;
    return ClipKind(*d);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return RGN_ERROR;
    const Region r = DeviceRect(*d, left, top, right, bottom);
    d->clip = CombineRegions(d->hasClip ? d->clip : WholeSurface(dc), r, RGN_DIFF);
    d->hasClip = true;
    return ClipKind(*d);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return RGN_ERROR;
    if (d->hasClip) {
        // logical offsets scaled by the mapping
        const Affine m = Transform(*d);
        // An offset is a direction, not a position, so only the matrix's four factors apply and
        // its translation is left out: at a scale of 2, dx = 3 moves the clip by 6.
        d->clip.offset(ToDev(dx * m.m11 + dy * m.m21), ToDev(dx * m.m12 + dy * m.m22));
    }
    return ClipKind(*d);
}

int GetClipBox(HDC hdc, RECT *box) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d || !box)
        return RGN_ERROR;
    RECT dev = TargetLimit(dc, *d);
    Affine inv;
    // The box is reported in logical units, which needs the inverse mapping; if there is none, box
    // stays unwritten.
    if (!Invert(Transform(*d), inv))
        return RGN_ERROR;
    PtF a = inv.map(dev.left, dev.top), b = inv.map(dev.right, dev.bottom);
    // A mapping that flips an axis swaps the corners, so they are ordered again.
    box->left = ToDev(std::min(a.x, b.x));
    box->top = ToDev(std::min(a.y, b.y));
    box->right = ToDev(std::max(a.x, b.x));
    box->bottom = ToDev(std::max(a.y, b.y));
    // Tested after box is filled, so a caller that gets NULLREGION still receives coordinates.
    if (dev.left >= dev.right || dev.top >= dev.bottom)
        return NULLREGION;
    return d->hasClip ? ClipKind(*d) : SIMPLEREGION;
}

// Returns -1 for a bad handle, 0 when the context has no clip, leaving rgn as it was, and 1 after
// replacing rgn's contents with a copy of the clip.
int GetClipRgn(HDC hdc, HRGN rgn) {
    DrawDC *d = Draw(hdc);
    RegionObj *r = FindRegion(rgn);
    if (!d || !r)
        return -1;
    if (!d->hasClip)
        return 0;
    r->rgn = d->clip;
    return 1;
}

bool PtVisible(HDC hdc, int x, int y) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return false;
    PtF p = Transform(*d).map(x, y);
    const int32_t px = ToDev(p.x), py = ToDev(p.y);
    const RECT lim = TargetLimit(dc, *d);
    // The clip may extend beyond the target, so the point must pass the target's limits as well as
    // the clip.
    if (px < lim.left || px >= lim.right || py < lim.top || py >= lim.bottom)
        return false;
    return !d->hasClip || d->clip.contains(px, py);
}

} // namespace gdi
