// Gradient fills of rectangles and triangles, block transfers with a mask choosing between two
// raster operations, and transfers onto a parallelogram.
#include "platform/gdi/gdi_draw_internal.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace detail {
namespace {

// A colour of 16-bit channels.
struct Col16 {
    // Signed 64-bit channels let a difference go negative and be multiplied by a pixel offset
    // without overflow: 65535 times a 32-bit distance stays under 2^48.
    int64_t r = 0, g = 0, b = 0, a = 0;
};

Col16 ColOf(const TRIVERTEX &v) {
    return Col16{v.Red, v.Green, v.Blue, v.Alpha};
}

// The native value of a 16-bit colour (high bytes; alpha only where the format keeps it).
uint32_t NativeOf(const Bitmap &bm, const Col16 &c) {
    // The clamp comes before the shift, so a value outside 16 bits saturates instead of spilling
    // into the neighbouring channel; 0x80FF gives 0x80.
    auto hi = [](int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 65535) >> 8); };
    return ArgbToNative(bm, (hi(c.a) << 24) | (hi(c.r) << 16) | (hi(c.g) << 8) | hi(c.b));
}

// The area drawn: a region cut to the bitmap and to the clip region.
Region Clip(const DrawDC &d, Region r) {
    // Only the clip is applied here; the callers pass a region they have already built against the
    // target limit.
    return d.hasClip ? CombineRegions(r, d.clip, RGN_AND) : r;
}

// Writes every pixel of a region with the value `value(x, y)`.
template <class F> void PaintRegion(Bitmap &bm, const Region &rgn, F value) {
    // One buffer serves every run and is resized to each, so a run reaches the bitmap in a single
    // WriteRow.
    std::vector<uint32_t> row;
    for (const Band &b : rgn.bands)
        for (int32_t y = b.y0; y < b.y1; ++y)
            for (size_t k = 0; k + 1 < b.xs.size(); k += 2) {
                // The xs of a band hold pairs of left and right edges with the right one excluded:
                // {2, 5, 8, 10} writes columns 2 to 4 and 8 to 9.
                const int32_t x0 = b.xs[k], n = b.xs[k + 1] - x0;
                row.resize(size_t(n));
                for (int32_t i = 0; i < n; ++i)
                    row[size_t(i)] = value(x0 + i, y);
                WriteRow(bm, y, x0, n, row.data());
            }
}

// Works in one of two ways: an axis-aligned transform gives a device rectangle shaded with integer
// steps, any other gives a polygon whose pixels are mapped back to logical space for their shade.
// An empty rectangle draws nothing.
void FillRectMesh(Bitmap &bm, const DrawDC &d, const Affine &m, const RECT &lim, const TRIVERTEX &p,
                  const TRIVERTEX &q, bool vertical) {
    const Col16 cp = ColOf(p), cq = ColOf(q);
    if (m.axisAligned()) {
        const PtF a = m.map(p.x, p.y), b = m.map(q.x, q.y);
        const int32_t ax = ToDev(a.x), ay = ToDev(a.y), bx = ToDev(b.x), by = ToDev(b.y);
        const int32_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by),
                      y1 = std::max(ay, by);
        // Leaving here on an empty rectangle also keeps span, the divisor below, above zero.
        if (x0 >= x1 || y0 >= y1)
            return;
        // the colour of the corner at the start (left or top) edge runs to that of the other
        const bool pFirst = vertical ? ay <= by : ax <= bx;
        // A mirroring transform can swap the corners, so the order is judged in device space: if p
        // lands at x = 100 and q at x = 20, the run starts with q's colour.
        const Col16 c0 = pFirst ? cp : cq, c1 = pFirst ? cq : cp;
        const int64_t span = vertical ? int64_t(y1) - y0 : int64_t(x1) - x0;
        const int32_t origin = vertical ? y0 : x0;
        auto at = [&](int32_t x, int32_t y) {
            // The offset counts from the unclipped edge, so cutting the region to the limit or the
            // clip does not shift the colours.
            const int64_t t = (vertical ? y : x) - int64_t(origin);
            // t runs from 0 to span - 1, so the far colour is approached but not reached: red 0 to
            // 65280 over 4 pixels gives 0, 16320, 32640, 48960, stored from high bytes 0, 63, 127,
            // 191.
            const Col16 c{c0.r + (c1.r - c0.r) * t / span, c0.g + (c1.g - c0.g) * t / span,
                          c0.b + (c1.b - c0.b) * t / span, c0.a + (c1.a - c0.a) * t / span};
            return NativeOf(bm, c);
        };
        Region r = IntersectRect(Region::FromRect(x0, y0, x1, y1), lim);
        PaintRegion(bm, Clip(d, std::move(r)), at);
        return;
    }
    // a turned rectangle: the mapped parallelogram, each pixel centre valued at its logical place
    Affine inv;
    if (!Invert(m, inv))
        return;
    const double lx0 = std::min(p.x, q.x), lx1 = std::max(p.x, q.x), ly0 = std::min(p.y, q.y),
                 ly1 = std::max(p.y, q.y);
    // Both extents are divisors or polygon sides below, so a rectangle flat in either direction
    // ends here.
    if (!(lx1 > lx0) || !(ly1 > ly0))
        return;
    // The corners go round the perimeter; listing them crosswise would fill a bow tie instead of
    // the parallelogram.
    const Poly quad{m.map(lx0, ly0), m.map(lx1, ly0), m.map(lx1, ly1), m.map(lx0, ly1)};
    // Here the order is judged in logical space, since the shade is measured there; the turn or
    // mirroring is already undone by inv.
    const bool pFirst = vertical ? p.y <= q.y : p.x <= q.x;
    const Col16 c0 = pFirst ? cp : cq, c1 = pFirst ? cq : cp;
    auto at = [&](int32_t x, int32_t y) {
        const PtF l = inv.map(x + 0.5, y + 0.5);
        // Rounding in the inverse can put an edge pixel's centre slightly outside the rectangle;
        // the clamp keeps its shade between the two colours.
        const double t =
            std::clamp(vertical ? (l.y - ly0) / (ly1 - ly0) : (l.x - lx0) / (lx1 - lx0), 0.0, 1.0);
        const Col16 c{
            c0.r + int64_t(std::floor((c1.r - c0.r) * t)), c0.g + int64_t(std::floor((c1.g - c0.g) * t)),
            c0.b + int64_t(std::floor((c1.b - c0.b) * t)), c0.a + int64_t(std::floor((c1.a - c0.a) * t))};
        return NativeOf(bm, c);
    };
    PaintRegion(bm, Clip(d, FillPolygons({quad}, kAlternate, lim)), at);
}

// Shades by barycentric weights: each pixel centre is written as a weighted sum of the three
// corners, and the same weights mix their colours.
void FillTriangleMesh(Bitmap &bm, const DrawDC &d, const Affine &m, const RECT &lim, const TRIVERTEX &v1,
                      const TRIVERTEX &v2, const TRIVERTEX &v3) {
    const PtF a = m.map(v1.x, v1.y), b = m.map(v2.x, v2.y), c = m.map(v3.x, v3.y);
    // This is twice the signed area. It is zero for corners on one line, which draw nothing; for
    // either winding its sign cancels in the divisions below.
    const double den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (den == 0 || !std::isfinite(den))
        return;
    const Col16 c1 = ColOf(v1), c2 = ColOf(v2), c3 = ColOf(v3);
    auto at = [&](int32_t x, int32_t y) {
        const double px = x + 0.5, py = y + 0.5;
        // l1 is 1 at a and 0 along the edge from b to c. With a (0,0), b (10,0), c (0,10), pixel
        // (2,3) has centre (2.5, 3.5), den 100 and weights 0.4, 0.25 and 0.35.
        const double l1 = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / den;
        const double l2 = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / den;
        const double l3 = 1 - l1 - l2;
        auto mix = [&](int64_t p, int64_t q, int64_t r) {
            return int64_t(
                std::floor(std::clamp(l1 * double(p) + l2 * double(q) + l3 * double(r), 0.0, 65535.0)));
        };
        return NativeOf(bm, Col16{mix(c1.r, c2.r, c3.r), mix(c1.g, c2.g, c3.g), mix(c1.b, c2.b, c3.b),
                                  mix(c1.a, c2.a, c3.a)});
    };
    PaintRegion(bm, Clip(d, FillPolygons({Poly{a, b, c}}, kAlternate, lim)), at);
}

// The mask bit under (x, y); 0 outside the mask.
inline bool MaskBit(const Bitmap *mk, int64_t x, int64_t y) {
    // Coordinates are 64-bit so that sums of an origin and an offset can be tested before they are
    // narrowed for ReadPixel.
    if (!mk || x < 0 || y < 0 || x >= mk->width || y >= mk->height)
        return false;
    return (ReadPixel(*mk, int32_t(x), int32_t(y)) & 1) != 0;
}

// A set mask bit selects fore, a clear bit or a place outside the mask selects back. Nothing to
// draw counts as success; false means a needed source is absent or a copy failed.
bool MaskedBlit(Bitmap &dst, const DrawState &ds, int32_t x, int32_t y, int32_t w, int32_t h,
                const Bitmap *src, COLORREF srcBk, int32_t sx, int32_t sy, const Bitmap &mk, int32_t mx,
                int32_t my, uint32_t fore, uint32_t back) {
    if (w <= 0 || h <= 0)
        return true;
    const bool useS = RopUsesSource(fore) || RopUsesSource(back);
    if (useS && !src)
        return false;
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(x) + w, dst.width),
            y1 = std::min<int64_t>(int64_t(y) + h, dst.height);
    if (useS) {
        // Destination columns without a source pixel are dropped for both operations. With x = 10,
        // sx = -3 and a source 20 wide, columns 13 to 32 remain.
        x0 = std::max<int64_t>(x0, int64_t(x) - sx);
        x1 = std::min<int64_t>(x1, int64_t(x) - sx + src->width);
        y0 = std::max<int64_t>(y0, int64_t(y) - sy);
        y1 = std::min<int64_t>(y1, int64_t(y) - sy + src->height);
    }
    if (x0 >= x1 || y0 >= y1)
        return true;
    const Pattern pat(dst, ds);
    // An operation that needs a pattern is skipped when there is none; the other one still runs on
    // its own pixels.
    const bool doFore = !(RopUsesPattern(fore) && pat.none), doBack = !(RopUsesPattern(back) && pat.none);
    const int32_t n = int32_t(x1 - x0);
    // The source start moves along with the clipped destination corner, which keeps the pixels
    // aligned.
    int64_t scol = int64_t(sx) + (x0 - x), srow0 = int64_t(sy) + (y0 - y);
    Bitmap tmp;
    const Bitmap *s = src;
    // Rows written earlier would otherwise be read back as source. Only the needed rectangle is
    // copied, so its origin becomes (0, 0).
    if (useS && src == &dst) {
        if (!CopyRect(*src, int32_t(scol), int32_t(srow0), n, int32_t(y1 - y0), tmp))
            return false;
        s = &tmp;
        scol = 0, srow0 = 0;
    }
    // the mask may be the destination too: read it before anything is written
    Bitmap mtmp;
    const Bitmap *m = &mk;
    // The whole mask is copied, so mx and my stay valid without adjustment.
    if (&mk == &dst) {
        if (!CopyRect(mk, 0, 0, mk.width, mk.height, mtmp))
            return false;
        m = &mtmp;
    }
    std::vector<uint32_t> raw(static_cast<size_t>(n)), conv(static_cast<size_t>(n));
    std::vector<uint8_t> fg(static_cast<size_t>(n)), bg(static_cast<size_t>(n)),
        lines(static_cast<size_t>(n));
    // When neither operation reads a source, src may be null, so dst stands in to construct a
    // converter that is then not used.
    RowConverter converter(useS ? *s : dst, dst, ColorsOf(ds, srcBk));
    for (int64_t r = y0; r < y1; ++r) {
        for (int32_t i = 0; i < n; ++i) {
            // The mask column follows the distance from x, not from x0: with x = -5, x0 = 0 and mx
            // = 2 the first bit read is column 7.
            const bool bit = MaskBit(m, int64_t(mx) + (x0 - x) + i, int64_t(my) + (r - y));
            fg[size_t(i)] = bit;
            bg[size_t(i)] = !bit;
        }
        if (pat.linesOnly) {
            // hatch lines only under the transparent background mode
            pat.lineMask(int32_t(r), int32_t(x0), n, lines.data());
            // Only an operation that uses the pattern is limited to the lines; one without it
            // still covers all its pixels.
            for (int32_t i = 0; i < n; ++i) {
                if (RopUsesPattern(fore))
                    fg[size_t(i)] &= lines[size_t(i)];
                if (RopUsesPattern(back))
                    bg[size_t(i)] &= lines[size_t(i)];
            }
        }
        const uint32_t *srow = nullptr;
        if (useS) {
            ReadRow(*s, int32_t(srow0 + (r - y0)), int32_t(scol), n, raw.data());
            converter.convert(raw.data(), n, conv.data());
            srow = conv.data();
        }
        // the two passes write disjoint columns, each from the destination as it was
        if (doFore)
            CombineRow(dst, pat, int32_t(r), int32_t(x0), n, srow, fore, fg.data());
        if (doBack)
            CombineRow(dst, pat, int32_t(r), int32_t(x0), n, srow, back, bg.data());
    }
    return true;
}

} // namespace
} // namespace detail

using namespace detail;

bool GradientFill(HDC hdc, const TRIVERTEX *vertices, uint32_t nVertices, const void *meshes,
                  uint32_t nMeshes, uint32_t mode) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    // A null array is accepted when its count is zero; the mode test leaves just the two rectangle
    // modes and the triangle mode.
    if (!dc || !d || mode > GRADIENT_FILL_TRIANGLE || (nVertices && !vertices) || (nMeshes && !meshes))
        return false;
    const auto *rects = static_cast<const GRADIENT_RECT *>(meshes);
    const auto *tris = static_cast<const GRADIENT_TRIANGLE *>(meshes);
    // All indices are checked before anything is painted, so one bad mesh fails the call with the
    // bitmap untouched.
    for (uint32_t i = 0; i < nMeshes; ++i) {
        const bool bad =
            mode == GRADIENT_FILL_TRIANGLE
                ? tris[i].Vertex1 >= nVertices || tris[i].Vertex2 >= nVertices || tris[i].Vertex3 >= nVertices
                : rects[i].UpperLeft >= nVertices || rects[i].LowerRight >= nVertices;
        if (bad)
            return false;
    }
    if (dc->screen)
        return true;
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return false;
    const Affine m = Transform(*d);
    const RECT lim = TargetLimit(dc, *d);
    if (lim.left >= lim.right || lim.top >= lim.bottom)
        return true;
    // Meshes are painted in array order, so a later one covers an earlier one where they overlap.
    for (uint32_t i = 0; i < nMeshes; ++i) {
        if (mode == GRADIENT_FILL_TRIANGLE)
            FillTriangleMesh(*bm, *d, m, lim, vertices[tris[i].Vertex1], vertices[tris[i].Vertex2],
                             vertices[tris[i].Vertex3]);
        else
            FillRectMesh(*bm, *d, m, lim, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                         mode == GRADIENT_FILL_RECT_V);
    }
    return true;
}

bool MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, uint32_t rop4) {
    // The top byte of rop4 moves down into the operation byte of back: 0xAACC0020 gives fore
    // 0x00CC0020 and back 0x00AA0000.
    const uint32_t fore = rop4 & 0x00FFFFFFu, back = (rop4 >> 8) & 0x00FF0000u;
    if (!mask)
        return BitBlt(dest, x, y, w, h, src, xSrc, ySrc, fore);
    BitmapObj *mo = FindBitmap(mask);
    DCObj *d = FindDC(dest);
    if (!mo || mo->bm.bpp != 1 || !d)
        return false;
    DCObj *s = nullptr;
    const Bitmap *sb = nullptr;
    // The source is looked up only if an operation reads it, so src may be null for pattern or
    // destination-only operations.
    if (RopUsesSource(fore) || RopUsesSource(back)) {
        s = FindDC(src);
        if (!s)
            return false;
        sb = DCBitmap(s);
        if (!sb)
            return s->screen;
    }
    if (d->screen)
        return true;
    Bitmap *db = DCBitmap(d);
    if (!db)
        return false;
    const Bitmap &mk = mo->bm;
    // MaskedBlit limits itself to the bitmaps but knows nothing of the clip region, so it runs
    // through Clipped with the area it may touch.
    return Clipped(dest, TransferArea(x, y, w, h), [&] {
        return MaskedBlit(*db, StateOf(d), x, y, w, h, sb, s ? s->bk : 0, xSrc, ySrc, mk, xMask, yMask, fore,
                          back);
    });
}

// Walks the destination pixels of the parallelogram and maps each back to a source pixel, so
// enlarging leaves no holes. A clear mask bit leaves the destination pixel as it was.
bool PlgBlt(HDC dest, const POINT pts[3], HDC src, int xSrc, int ySrc, int w, int h, HBITMAP mask, int xMask,
            int yMask) {
    DCObj *d = FindDC(dest);
    DCObj *s = FindDC(src);
    DrawDC *dd = Draw(dest);
    if (!d || !s || !dd || !pts || w < 1 || h < 1)
        return false;
    const Bitmap *mk = nullptr;
    if (mask) {
        BitmapObj *mo = FindBitmap(mask);
        if (!mo || mo->bm.bpp != 1)
            return false;
        mk = &mo->bm;
    }
    // source (s, t) to destination: p0 + s u + t v
    const double ux = double(pts[1].x - int64_t(pts[0].x)) / w, uy = double(pts[1].y - int64_t(pts[0].y)) / w;
    const double vx = double(pts[2].x - int64_t(pts[0].x)) / h, vy = double(pts[2].y - int64_t(pts[0].y)) / h;
    const double det = ux * vy - uy * vx;
    // The three points lie on one line, so the mapping has no inverse.
    if (det == 0 || !std::isfinite(det))
        return false;
    const Bitmap *sb = DCBitmap(s);
    if (!sb)
        return s->screen;
    if (d->screen)
        return true;
    Bitmap *db = DCBitmap(d);
    if (!db)
        return false;
    const RECT lim = TargetLimit(d, *dd);
    if (lim.left >= lim.right || lim.top >= lim.bottom)
        return true;
    const PtF p0{double(pts[0].x), double(pts[0].y)}, p1{double(pts[1].x), double(pts[1].y)},
        p2{double(pts[2].x), double(pts[2].y)};
    // The three given points fix the fourth corner; the polygon then visits p0, p1, p3, p2 to
    // follow the outline.
    const PtF p3{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y};
    const Region area = Clip(*dd, FillPolygons({Poly{p0, p1, p3, p2}}, kAlternate, lim));
    if (area.empty())
        return true;
    // the part of the source rectangle inside the source bitmap
    const int64_t cx0 = std::max<int64_t>(xSrc, 0), cy0 = std::max<int64_t>(ySrc, 0);
    const int64_t cx1 = std::min<int64_t>(int64_t(xSrc) + w, sb->width),
                  cy1 = std::min<int64_t>(int64_t(ySrc) + h, sb->height);
    if (cx0 >= cx1 || cy0 >= cy1)
        return true;
    // a source or mask that is the destination is read from a copy made before anything is
    // written (no bigger than the destination then); any other is read where it is
    Bitmap copy, mcopy;
    const Bitmap *rd = sb;
    int64_t rx = 0, ry = 0; // source coordinates of rd's (0, 0)
    if (sb == db) {
        if (!CopyRect(*sb, int32_t(cx0), int32_t(cy0), int32_t(cx1 - cx0), int32_t(cy1 - cy0), copy))
            return false;
        rd = &copy, rx = cx0, ry = cy0;
    }
    if (mk == db) {
        if (!CopyRect(*mk, 0, 0, mk->width, mk->height, mcopy))
            return false;
        mk = &mcopy;
    }
    // The converter is built from rd, so this must come after the choice between the source and
    // its copy.
    RowConverter conv(*rd, *db, ColorsOf(StateOf(d), s->bk));
    // the inverse: s = a dx + b dy, t = c dx + e dy from the offset (dx, dy) to the first corner
    const double a = vy / det, b = -vx / det, c = -uy / det, e = ux / det;
    for (const Band &band : area.bands)
        for (int32_t y = band.y0; y < band.y1; ++y)
            for (size_t k = 0; k + 1 < band.xs.size(); k += 2)
                for (int32_t x = band.xs[k]; x < band.xs[k + 1]; ++x) {
                    const double dx = x + 0.5 - p0.x, dy = y + 0.5 - p0.y;
                    // For the steps u = (2, 0), v = (0, 1) from (0, 0), pixel (5, 3) has offset
                    // (5.5, 3.5) and reads source (2, 3). The clamp catches edge centres that
                    // rounding pushes just outside.
                    const int64_t si = std::clamp<int64_t>(int64_t(std::floor(a * dx + b * dy)), 0, w - 1);
                    const int64_t ti = std::clamp<int64_t>(int64_t(std::floor(c * dx + e * dy)), 0, h - 1);
                    const int64_t col = xSrc + si, row = ySrc + ti;
                    // Source places outside the bitmap are skipped, leaving the destination pixel;
                    // the test also keeps the read within the copy, which holds just this part.
                    if (col < cx0 || col >= cx1 || row < cy0 || row >= cy1)
                        continue;
                    // The mask is addressed by the offset within the source rectangle, so xMask
                    // and yMask are independent of xSrc and ySrc.
                    if (mk && !MaskBit(mk, int64_t(xMask) + si, int64_t(yMask) + ti))
                        continue;
                    WritePixel(*db, x, y, conv.one(ReadPixel(*rd, int32_t(col - rx), int32_t(row - ry))));
                }
    return true;
}

} // namespace gdi
