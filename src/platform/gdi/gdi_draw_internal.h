#pragma once
// Internals of the drawing half of the raster layer: regions as bands of spans, the per-context
// drawing state (mapping modes, world transform, clipping, path, saved states), the rasterisers
// that turn shapes into regions and the painter that writes a region with a pen colour or a brush
// through a binary raster operation.
//
// Conventions. Device coordinates are pixels, row 0 at the top. A region is a set of pixels kept
// as horizontal bands [y0, y1) each holding sorted, disjoint spans [x0, x1). Polygons are filled
// by sampling pixel centres (x + 0.5, y + 0.5), so a polygon with integer corners covers its left
// and top edges and leaves out its right and bottom ones. Thin lines step from pixel to pixel and
// leave out their last pixel.
#include "platform/gdi/gdi_internal.h"

#include <vector>

namespace gdi::detail {

// ---- regions ---------------------------------------------------------------------------------
struct Band {
    int32_t y0 = 0, y1 = 0;
    std::vector<int32_t> xs; // pairs x0, x1 (half open), sorted and disjoint, never empty
};

struct Region {
    std::vector<Band> bands; // sorted by y, disjoint, adjacent equal bands merged

    bool empty() const { return bands.empty(); }
    RECT box() const; // the bounding box, all zero when empty
    bool contains(int32_t x, int32_t y) const;
    void offset(int32_t dx, int32_t dy);
    bool isRect() const { return bands.size() == 1 && bands[0].xs.size() == 2; }
    static Region FromRect(int32_t l, int32_t t, int32_t r, int32_t b);
    bool operator==(const Region &o) const;
};

// op: 1 AND, 2 OR, 3 XOR, 4 DIFF, 5 COPY (a)
Region CombineRegions(const Region &a, const Region &b, int op);
Region IntersectRect(const Region &a, const RECT &r);

// Collects spans row by row inside a limit rectangle and turns them into a region (overlapping
// spans of a row are merged). Rows outside the limit are dropped.
class SpanBuilder {
public:
    explicit SpanBuilder(const RECT &limit);
    void add(int32_t y, int64_t x0, int64_t x1); // [x0, x1)
    void pixel(int32_t x, int32_t y) { add(y, x, int64_t(x) + 1); }
    Region finish();
    const RECT &limit() const { return limit_; }

private:
    RECT limit_;
    std::vector<std::vector<int32_t>> rows_;
};

// ---- geometry --------------------------------------------------------------------------------
struct PtF {
    double x = 0, y = 0;
};
using Poly = std::vector<PtF>;

struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PtF map(double x, double y) const { return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy}; }
    bool axisAligned() const { return m12 == 0 && m21 == 0; }
    double det() const { return m11 * m22 - m12 * m21; }
};
// a then b
Affine Then(const Affine &a, const Affine &b);
bool Invert(const Affine &a, Affine &out);

constexpr int kAlternate = 1, kWinding = 2;

// Fills polygons (device coordinates; each closed implicitly) by the fill mode inside `limit`.
Region FillPolygons(const std::vector<Poly> &polys, int fillMode, const RECT &limit);
// The pixels of an axis-aligned ellipse inscribed in [l, r) x [t, b): its widest row reaches
// columns l and r - 1, its tallest column rows t and b - 1.
Region EllipseRegion(int64_t l, int64_t t, int64_t r, int64_t b, const RECT &limit);
// The span [x0, x1) of row ry (0-based) of that ellipse in a box of w x h pixels: every pixel
// whose centre lies within the ellipse's widest extent over the row's height. False outside it.
bool EllipseRow(int64_t w, int64_t h, int64_t ry, int64_t &x0, int64_t &x1);
// A rectangle with corners rounded by an ellipse of cw x ch.
Region RoundRectRegion(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch, const RECT &limit);

// Points of an elliptic arc (centre, radii) from angle a0 sweeping `sweep` radians (positive
// counterclockwise on the screen, y downwards), flattened finely enough for pixel work.
Poly ArcPoints(double cx, double cy, double rx, double ry, double a0, double sweep);
// Flattens a cubic Bezier (p0 given, three more points) into points after p0.
void FlattenBezier(const PtF &p0, const PtF &p1, const PtF &p2, const PtF &p3, Poly &out);

// ---- pens ------------------------------------------------------------------------------------
// What a stroke needs to know of the pen, already in device units.
struct PenSpec {
    bool null = false;
    bool thin = true; // one pixel, stepped
    double width = 1; // device pixels for wide pens
    int style = 0;    // PS_SOLID .. PS_ALTERNATE, PS_USERSTYLE
    int endCap = 0;   // PS_ENDCAP_ROUND / SQUARE / FLAT (0x000, 0x100, 0x200)
    int join = 0;     // PS_JOIN_ROUND / BEVEL / MITER (0x0000, 0x1000, 0x2000)
    bool insideFrame = false;
    double miterLimit = 10;
    std::vector<double> dashes; // on/off lengths (pixels for thin pens); empty: solid
    COLORREF color = 0;
    const BrushObj *brush = nullptr; // a geometric pen's brush (pattern or hatch), else solid colour
};

// A polyline or a closed figure in device coordinates.
struct Figure {
    Poly pts;
    bool closed = false;
};

// The pixels of thin strokes: `on` the pen's pixels, `off` the gaps of a styled pen (drawn in the
// background colour when the background mode is opaque).
void ThinStroke(const std::vector<Figure> &figs, const PenSpec &pen, const RECT &limit, Region &on,
                Region &off);
// The pixels covered by wide strokes (caps, joins and dashes by the pen).
Region WideStroke(const std::vector<Figure> &figs, const PenSpec &pen, const RECT &limit);

// ---- extended objects ------------------------------------------------------------------------
enum : int { BS_HATCHED_STYLE = 2 };

struct HatchBrushObj : BrushObj {
    int hatch = 0;
};

struct ExtPenObj : PenObj {
    uint32_t fullStyle = 0; // PS_* with type, cap and join bits
    bool geometric = false;
    uint32_t brushStyle = 0;
    int hatch = 0;
    std::unique_ptr<BrushObj> penBrush; // the pen's own hatched or pattern brush (none when solid)
    std::vector<uint32_t> userStyle;
    ~ExtPenObj() override;
};

struct RegionObj : Object {
    Region rgn;
};
RegionObj *FindRegion(HRGN h);
HRGN NewRegion(Region r);

// ---- the drawing state of a context ---------------------------------------------------------
struct PathState {
    bool open = false;        // between BeginPath and EndPath
    bool closed = false;      // a finished path is present
    std::vector<Figure> figs; // device coordinates
    bool figureOpen = false;
    bool widened = false; // WidenPath: the path is the area its stroke covers
    Region widenedArea;
};

struct DrawDC {
    int mapMode = 1;
    int graphicsMode = 1;
    POINT winOrg, vpOrg;
    int32_t winExtX = 1, winExtY = 1, vpExtX = 1, vpExtY = 1;
    Affine world;
    Affine base; // set by the metafile player: reference-device pixels into the target
    bool hasClip = false;
    Region clip; // device coordinates
    int polyFillMode = kAlternate;
    int arcDir = 1;
    uint32_t textAlign = 0;
    int charExtra = 0;
    float miterLimit = 10.0f;
    PathState path;

    // everything SaveDC keeps of the context itself
    struct Saved;
    std::vector<std::shared_ptr<Saved>> saved;
};

struct DrawDC::Saved {
    DrawDC draw; // its own `saved` stays empty
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    COLORREF text = 0, bk = 0xFFFFFF;
    int bkMode = 2, stretchMode = 1, rop2 = 13;
    POINT brushOrg, pos;
};

// The drawing state of a context (created on first use); nullptr for a handle that is no context.
DrawDC *Draw(HDC hdc);
// Logical to device.
Affine Transform(const DrawDC &d);
// The rectangle pixels may be written in: the bitmap's bounds cut by the clip region's box
// (empty for the screen's context or no bitmap).
RECT TargetLimit(DCObj *dc, const DrawDC &d);
int32_t ToDev(double v); // round to nearest (halves to even), clamped to +-2^30

// ---- painting --------------------------------------------------------------------------------
// Writes a region with a solid colour through the context's ROP2 (clipped).
void PaintSolid(DCObj *dc, DrawDC &d, const Region &rgn, COLORREF color);
// Writes a region with a brush (solid, pattern or hatch; hatch gaps in the background colour when
// the background mode is opaque) through the context's ROP2 (clipped). A null brush paints
// nothing. `rop2` 0: the context's.
void PaintBrush(DCObj *dc, DrawDC &d, const Region &rgn, const BrushObj *brush, int rop2 = 0);
// The pen of the context in device units.
PenSpec PenOf(DCObj *dc, const DrawDC &d);
// Strokes figures with the context's pen (clipped, ROP2).
void StrokeFigures(DCObj *dc, DrawDC &d, const std::vector<Figure> &figs);
// Runs an operation of the unclipped layer (block transfers, text) and puts back every pixel of
// `area` (device) that lies outside the clip region.
template <class F> bool WithClip(DCObj *dc, DrawDC &d, const RECT &area, F op);
bool SnapshotOutsideClip(DCObj *dc, DrawDC &d, const RECT &area, Bitmap &snap, RECT &snapRect);
void RestoreOutsideClip(DCObj *dc, DrawDC &d, const Bitmap &snap, const RECT &snapRect);

template <class F> bool WithClip(DCObj *dc, DrawDC &d, const RECT &area, F op) {
    Bitmap snap;
    RECT sr;
    const bool need = SnapshotOutsideClip(dc, d, area, snap, sr);
    bool r = op();
    if (need)
        RestoreOutsideClip(dc, d, snap, sr);
    return r;
}

} // namespace gdi::detail
