// The drawing state of a context beside the object table's own: mapping modes with window and
// viewport origins and extents, the world transform, the metafile player's base transform, the
// polygon fill mode, arc direction and text alignment, SaveDC and RestoreDC, and the device
// capabilities.
#include "platform/gdi/gdi_draw_internal.h"

#include "platform/sys/Numbers.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace gdi {
namespace detail {

namespace {
// The drawing state lives beside the context; entries of deleted contexts are swept out now and
// then (handles are never reused, so a stale entry is never found again).
struct DrawTable {
    // Each state sits behind its own unique_ptr, so a DrawDC pointer handed out by Draw stays
    // valid when the map rehashes; it dies only when a sweep finds its context gone.
    std::unordered_map<HDC, std::unique_ptr<DrawDC>> map;
    size_t sweepAt = 64;
};
DrawTable &Table() {
    static DrawTable *t = new DrawTable; // never destroyed: contexts may go away at exit
    return *t;
}

// Physical units per inch of the fixed mapping modes, with y upwards.
bool FixedUnits(int mode, int32_t &perInch) {
    // perInch is written only when the result is true; for the other modes the caller's variable
    // is left as it was.
    switch (mode) {
    case MM_LOMETRIC:
        perInch = 254;
        return true;
    case MM_HIMETRIC:
        perInch = 2540;
        return true;
    case MM_LOENGLISH:
        perInch = 100;
        return true;
    case MM_HIENGLISH:
        perInch = 1000;
        return true;
    case MM_TWIPS:
        perInch = 1440;
        return true;
    default:
        return false;
    }
}

// Isotropic mode: the viewport extent shrinks on the axis whose scale is larger, keeping signs.
void FixIsotropic(DrawDC &d) {
    // A zero extent has no usable scale and would divide by zero below, so nothing is adjusted
    // then. Callers must have set mapMode already, because any other mode returns here too.
    if (d.mapMode != MM_ISOTROPIC || !d.winExtX || !d.winExtY || !d.vpExtX || !d.vpExtY)
        return;
    // Only the viewport is changed, never the window. With a window of 100 x 100 and a viewport of
    // 200 x -50 the scales are 2 and 0.5, so the viewport becomes 50 x -50.
    const double sx = std::fabs(double(d.vpExtX) / d.winExtX), sy = std::fabs(double(d.vpExtY) / d.winExtY);
    if (sx > sy) {
        const double v = sy * std::fabs(double(d.winExtX));
        // At least 1 is kept, since rounding a tiny extent to 0 would make the transform singular.
        d.vpExtX = (d.vpExtX < 0 ? -1 : 1) * std::max<int32_t>(1, num::CLng(v));
    } else if (sy > sx) {
        const double v = sx * std::fabs(double(d.winExtY));
        d.vpExtY = (d.vpExtY < 0 ? -1 : 1) * std::max<int32_t>(1, num::CLng(v));
    }
}

Affine ToAffine(const XFORM &x) {
    return Affine{x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
}
XFORM ToXform(const Affine &a) {
    return XFORM{float(a.m11), float(a.m12), float(a.m21), float(a.m22), float(a.dx), float(a.dy)};
}
} // namespace

// Finds the state of a live context, creating it with default values on first use, so even a
// getter may add an entry. Null means the handle is not a live context, and the public functions
// turn that into their failure value.
DrawDC *Draw(HDC hdc) {
    if (!FindDC(hdc))
        return nullptr;
    DrawTable &t = Table();
    auto it = t.map.find(hdc);
    if (it != t.map.end())
        return it->second.get();
    // Sweeping happens only before an insertion, and the threshold then becomes twice the number
    // of survivors. With 100 live entries the next sweep waits until 200, which keeps the average
    // cost per new context small.
    if (t.map.size() >= t.sweepAt) {
        for (auto i = t.map.begin(); i != t.map.end();)
            i = FindDC(i->first) ? std::next(i) : t.map.erase(i);
        t.sweepAt = std::max<size_t>(64, t.map.size() * 2);
    }
    return t.map.emplace(hdc, std::make_unique<DrawDC>()).first->second.get();
}

// Composes two transforms so that a acts first and b second; the order matters. A shift by 10
// followed by a scale of 2 gives dx = 20, while the scale followed by the shift gives dx = 10.
Affine Then(const Affine &a, const Affine &b) {
    // p' = b(a(p))
    Affine r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
    r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
    return r;
}

// Fails on a singular or non-finite matrix and leaves out untouched then. The two arguments must
// be different objects, because a is still read after parts of out are written.
bool Invert(const Affine &a, Affine &out) {
    const double det = a.det();
    if (det == 0 || !std::isfinite(det))
        return false;
    out.m11 = a.m22 / det;
    out.m12 = -a.m12 / det;
    out.m21 = -a.m21 / det;
    out.m22 = a.m11 / det;
    // The inverse shift uses the inverted matrix entries, so those have to be computed first. For
    // a scale of 2 with a shift of 10, m11 is 0.5 and dx is -5.
    out.dx = -(a.dx * out.m11 + a.dy * out.m21);
    out.dy = -(a.dx * out.m12 + a.dy * out.m22);
    return true;
}

// Builds the logical to device mapping afresh from the current state: world transform first, then
// window to viewport, then the base transform. Nothing is cached, so setters need not invalidate
// anything.
Affine Transform(const DrawDC &d) {
    Affine page;
    if (d.mapMode != MM_TEXT && d.winExtX && d.winExtY) {
        page.m11 = double(d.vpExtX) / d.winExtX;
        page.m22 = double(d.vpExtY) / d.winExtY;
    }
    // This shift makes the window origin land on the viewport origin. With a scale of 96/254, a
    // window origin of 254 and a viewport origin of 10, dx is 10 - 96 = -86, and logical 254 maps
    // to 96 - 86 = 10.
    page.dx = d.vpOrg.x - d.winOrg.x * page.m11;
    page.dy = d.vpOrg.y - d.winOrg.y * page.m22;
    // In the compatible mode the world transform is left out altogether.
    Affine m = d.graphicsMode == GM_ADVANCED ? Then(d.world, page) : page;
    return Then(m, d.base);
}

int32_t ToDev(double v) {
    if (!std::isfinite(v))
        return 0;
    // The bound is 2^30, so the value fits 32 bits before it is converted. NaN and infinity were
    // already turned into 0 above.
    v = std::clamp(v, -1073741824.0, 1073741824.0);
    return num::CLng(v);
}

// Intersects the bitmap's area with the bounding box of the clip region, in device pixels. The box
// may be larger than the clip itself, so this is only an outer limit for drawing.
RECT TargetLimit(DCObj *dc, const DrawDC &d) {
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return RECT{};
    RECT r{0, 0, bm->width, bm->height};
    if (d.hasClip) {
        const RECT c = d.clip.box();
        r.left = std::max(r.left, c.left);
        r.top = std::max(r.top, c.top);
        r.right = std::min(r.right, c.right);
        r.bottom = std::min(r.bottom, c.bottom);
        if (d.clip.empty())
            r = RECT{};
    }
    // A clip wholly outside the bitmap gives crossed edges, which are collapsed to zero size. For
    // a bitmap 100 wide and a clip from 150 to 200, left is 150 and right goes from 100 to 150.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

} // namespace detail

using namespace detail;

int GetDeviceCaps(HDC hdc, int index) {
    DCObj *dc = FindDC(hdc);
    if (!dc)
        return 0;
    int w = 0, h = 0, bpp = 32;
    if (dc->screen) {
        w = 1920, h = 1080;
        // The screen can be asked only when a QGuiApplication exists; with no application, or a
        // plain QCoreApplication, the fixed size above stays.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            if (QScreen *s = QGuiApplication::primaryScreen()) {
                w = s->size().width();
                h = s->size().height();
            }
    } else if (Bitmap *bm = DCBitmap(dc)) {
        w = bm->width, h = bm->height, bpp = bm->bpp;
    }
    switch (index) {
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case HORZSIZE:
        // Millimetres follow from the same fixed 96 dots per inch that is reported below and used
        // by the mapping modes: 1920 pixels give 508 mm.
        return num::CLng(w * 25.4 / 96.0);
    case VERTSIZE:
        return num::CLng(h * 25.4 / 96.0);
    case BITSPIXEL:
        return bpp;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// Returns the previous mode, or 0 for a bad handle or mode. Origins are kept. Switching to
// MM_ANISOTROPIC matches no branch below, so it takes over the extents of the mode before it.
int SetMapMode(HDC hdc, int mode) {
    DrawDC *d = Draw(hdc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int prev = d->mapMode;
    // This must be stored before FixIsotropic runs, as that function does nothing unless the mode
    // is already MM_ISOTROPIC.
    d->mapMode = mode;
    int32_t perInch;
    if (mode == MM_TEXT) {
        d->winExtX = d->winExtY = d->vpExtX = d->vpExtY = 1;
    } else if (FixedUnits(mode, perInch)) {
        d->winExtX = d->winExtY = perInch;
        // One inch of logical units spans 96 pixels, and the negative y extent makes y grow
        // upwards. In MM_LOMETRIC the point (254, 254) therefore maps to (96, -96) with both
        // origins at zero.
        d->vpExtX = 96;
        d->vpExtY = -96;
    } else if (mode == MM_ISOTROPIC && prev != MM_ANISOTROPIC && prev != MM_ISOTROPIC) {
        // from a fixed mode the extents stay; from MM_TEXT those of MM_LOMETRIC
        if (prev == MM_TEXT) {
            d->winExtX = d->winExtY = 254;
            d->vpExtX = 96;
            d->vpExtY = -96;
        }
        FixIsotropic(*d);
    } else if (mode == MM_ISOTROPIC) {
        FixIsotropic(*d);
    }
    return prev;
}

int GetMapMode(HDC hdc) {
    DrawDC *d = Draw(hdc);
    return d ? d->mapMode : 0;
}

bool SetWindowOrgEx(HDC hdc, int x, int y, POINT *previous) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return false;
    if (previous)
        *previous = d->winOrg;
    d->winOrg = POINT{x, y};
    return true;
}

bool SetViewportOrgEx(HDC hdc, int x, int y, POINT *previous) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return false;
    if (previous)
        *previous = d->vpOrg;
    d->vpOrg = POINT{x, y};
    return true;
}

bool SetWindowExtEx(HDC hdc, int x, int y, SIZE *previous) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return false;
    // The old extents are reported before the checks, so the caller gets them even when the call
    // changes nothing or fails.
    if (previous)
        *previous = SIZE{d->winExtX, d->winExtY};
    // Outside the two scalable modes the extents are fixed by the mode, and the request is ignored
    // but still counts as success.
    if (d->mapMode != MM_ISOTROPIC && d->mapMode != MM_ANISOTROPIC)
        return true;
    if (x == 0 || y == 0)
        return false;
    d->winExtX = x;
    d->winExtY = y;
    // In isotropic mode this can shrink the viewport for good, so the order of calls matters.
    // Starting from MM_LOMETRIC extents, window 200 x 100 and then viewport 400 x 200 keeps 400 x
    // 200; the other order ends with 200 x 100.
    FixIsotropic(*d);
    return true;
}

bool SetViewportExtEx(HDC hdc, int x, int y, SIZE *previous) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return false;
    if (previous)
        *previous = SIZE{d->vpExtX, d->vpExtY};
    if (d->mapMode != MM_ISOTROPIC && d->mapMode != MM_ANISOTROPIC)
        return true;
    if (x == 0 || y == 0)
        return false;
    d->vpExtX = x;
    d->vpExtY = y;
    FixIsotropic(*d);
    return true;
}

bool OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT *previous) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return false;
    if (previous)
        *previous = d->winOrg;
    // The sum is formed in 64 bits because adding two 32-bit values directly could overflow, which
    // is undefined for signed integers.
    d->winOrg.x = int32_t(int64_t(d->winOrg.x) + dx);
    d->winOrg.y = int32_t(int64_t(d->winOrg.y) + dy);
    return true;
}

bool OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT *previous) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return false;
    if (previous)
        *previous = d->vpOrg;
    d->vpOrg.x = int32_t(int64_t(d->vpOrg.x) + dx);
    d->vpOrg.y = int32_t(int64_t(d->vpOrg.y) + dy);
    return true;
}

namespace {
// Shared by the window and viewport versions. ex and ey refer to fields inside d, so FixIsotropic
// at the end already sees the new values.
bool ScaleExt(DrawDC &d, int32_t &ex, int32_t &ey, int xNum, int xDenom, int yNum, int yDenom,
              SIZE *previous) {
    if (previous)
        *previous = SIZE{ex, ey};
    if (d.mapMode != MM_ISOTROPIC && d.mapMode != MM_ANISOTROPIC)
        return true;
    if (xDenom == 0 || yDenom == 0)
        return false;
    // Multiplying before dividing keeps precision: 5 scaled by 3/2 gives 15/2 = 7, not 5. The
    // division drops the fraction, so 1 scaled by 1/2 becomes 0 and is refused below.
    const int64_t nx = int64_t(ex) * xNum / xDenom, ny = int64_t(ey) * yNum / yDenom;
    if (nx == 0 || ny == 0 || nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX)
        return false;
    // Both axes are checked before either is stored, so a failure never leaves one axis scaled and
    // the other not.
    ex = int32_t(nx);
    ey = int32_t(ny);
    FixIsotropic(d);
    return true;
}
} // namespace

bool ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE *previous) {
    DrawDC *d = Draw(hdc);
    return d && ScaleExt(*d, d->winExtX, d->winExtY, xNum, xDenom, yNum, yDenom, previous);
}

bool ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE *previous) {
    DrawDC *d = Draw(hdc);
    return d && ScaleExt(*d, d->vpExtX, d->vpExtY, xNum, xDenom, yNum, yDenom, previous);
}

bool GetWindowOrgEx(HDC hdc, POINT *p) {
    DrawDC *d = Draw(hdc);
    if (!d || !p)
        return false;
    *p = d->winOrg;
    return true;
}
bool GetWindowExtEx(HDC hdc, SIZE *s) {
    DrawDC *d = Draw(hdc);
    if (!d || !s)
        return false;
    *s = SIZE{d->winExtX, d->winExtY};
    return true;
}
bool GetViewportOrgEx(HDC hdc, POINT *p) {
    DrawDC *d = Draw(hdc);
    if (!d || !p)
        return false;
    *p = d->vpOrg;
    return true;
}
bool GetViewportExtEx(HDC hdc, SIZE *s) {
    DrawDC *d = Draw(hdc);
    if (!d || !s)
        return false;
    *s = SIZE{d->vpExtX, d->vpExtY};
    return true;
}

int SetGraphicsMode(HDC hdc, int mode) {
    DrawDC *d = Draw(hdc);
    if (!d || (mode != GM_COMPATIBLE && mode != GM_ADVANCED))
        return 0;
    const int prev = d->graphicsMode;
    d->graphicsMode = mode;
    // Transform skips the world matrix in this mode, but GetWorldTransform still reads it, and a
    // later return to GM_ADVANCED would otherwise bring the old one back.
    if (mode == GM_COMPATIBLE)
        d->world = Affine{}; // leaving the advanced mode needs the identity
    return prev;
}

int GetGraphicsMode(HDC hdc) {
    DrawDC *d = Draw(hdc);
    return d ? d->graphicsMode : 0;
}

bool SetWorldTransform(HDC hdc, const XFORM &x) {
    DrawDC *d = Draw(hdc);
    if (!d || d->graphicsMode != GM_ADVANCED)
        return false;
    const Affine a = ToAffine(x);
    // A matrix that cannot be inverted is refused, since DPtoLP needs the inverse. The finiteness
    // tests also catch NaN, which the comparison with 0 lets through.
    if (a.det() == 0 || !std::isfinite(a.det()) || !std::isfinite(a.dx) || !std::isfinite(a.dy))
        return false;
    d->world = a;
    return true;
}

bool ModifyWorldTransform(HDC hdc, const XFORM *x, int mode) {
    DrawDC *d = Draw(hdc);
    if (!d || d->graphicsMode != GM_ADVANCED)
        return false;
    Affine r;
    switch (mode) {
    case MWT_IDENTITY:
        // The matrix argument is not looked at here, so it may be null; the other modes need it.
        d->world = Affine{};
        return true;
    case MWT_LEFTMULTIPLY:
        if (!x)
            return false;
        // Left multiplication applies the new matrix before the current world transform, right
        // multiplication after it.
        r = Then(ToAffine(*x), d->world);
        break;
    case MWT_RIGHTMULTIPLY:
        if (!x)
            return false;
        r = Then(d->world, ToAffine(*x));
        break;
    case MWT_SET:
        if (!x)
            return false;
        r = ToAffine(*x);
        break;
    default:
        return false;
    }
    // The product is tested as well as a plain set, because two valid matrices can still overflow
    // or underflow when multiplied. The world transform is unchanged on failure.
    if (r.det() == 0 || !std::isfinite(r.det()) || !std::isfinite(r.dx) || !std::isfinite(r.dy))
        return false;
    d->world = r;
    return true;
}

bool GetWorldTransform(HDC hdc, XFORM *x) {
    DrawDC *d = Draw(hdc);
    if (!d || !x)
        return false;
    *x = ToXform(d->world);
    return true;
}

bool LPtoDP(HDC hdc, POINT *pts, int count) {
    DrawDC *d = Draw(hdc);
    // A null array is accepted when count is 0.
    if (!d || (!pts && count > 0) || count < 0)
        return false;
    const Affine m = Transform(*d);
    for (int i = 0; i < count; ++i) {
        PtF p = m.map(pts[i].x, pts[i].y);
        pts[i] = POINT{ToDev(p.x), ToDev(p.y)};
    }
    return true;
}

bool DPtoLP(HDC hdc, POINT *pts, int count) {
    DrawDC *d = Draw(hdc);
    Affine inv;
    // The null test comes first, so Transform never sees a missing state. A mapping without an
    // inverse fails before any point is changed, even for a count of 0.
    if (!d || (!pts && count > 0) || count < 0 || !Invert(Transform(*d), inv))
        return false;
    for (int i = 0; i < count; ++i) {
        PtF p = inv.map(pts[i].x, pts[i].y);
        pts[i] = POINT{ToDev(p.x), ToDev(p.y)};
    }
    return true;
}

int SetPolyFillMode(HDC hdc, int mode) {
    DrawDC *d = Draw(hdc);
    if (!d || (mode != ALTERNATE && mode != WINDING))
        return 0;
    const int prev = d->polyFillMode;
    d->polyFillMode = mode;
    return prev;
}
int GetPolyFillMode(HDC hdc) {
    DrawDC *d = Draw(hdc);
    return d ? d->polyFillMode : 0;
}
int SetArcDirection(HDC hdc, int dir) {
    DrawDC *d = Draw(hdc);
    if (!d || (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE))
        return 0;
    const int prev = d->arcDir;
    d->arcDir = dir;
    return prev;
}
int GetArcDirection(HDC hdc) {
    DrawDC *d = Draw(hdc);
    return d ? d->arcDir : 0;
}
bool SetMiterLimit(HDC hdc, float limit, float *old) {
    DrawDC *d = Draw(hdc);
    // Written as a negated comparison so that NaN is refused along with values below 1.
    if (!d || !(limit >= 1.0f))
        return false;
    if (old)
        *old = d->miterLimit;
    d->miterLimit = limit;
    return true;
}
uint32_t SetTextAlign(HDC hdc, uint32_t align) {
    DrawDC *d = Draw(hdc);
    // Zero is a valid alignment, so failure is reported as all bits set instead.
    if (!d)
        return 0xFFFFFFFF;
    const uint32_t prev = d->textAlign;
    d->textAlign = align;
    return prev;
}
uint32_t GetTextAlign(HDC hdc) {
    DrawDC *d = Draw(hdc);
    return d ? d->textAlign : 0xFFFFFFFF;
}
int SetTextCharacterExtra(HDC hdc, int extra) {
    DrawDC *d = Draw(hdc);
    if (!d)
        return int(0x80000000);
    const int prev = d->charExtra;
    d->charExtra = extra;
    return prev;
}

bool MoveToEx(HDC hdc, int x, int y, POINT *previous) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return false;
    if (previous)
        *previous = dc->pos;
    // The position belongs to the context object and is kept in logical units, so a later change
    // of mapping moves the device point it stands for.
    dc->pos = POINT{x, y};
    if (d->path.open)
        d->path.figureOpen = false; // the next line starts a new figure
    return true;
}

bool GetCurrentPositionEx(HDC hdc, POINT *pos) {
    DCObj *dc = FindDC(hdc);
    if (!dc || !pos)
        return false;
    *pos = dc->pos;
    return true;
}

// ---- saving and restoring --------------------------------------------------------------------

int SaveDC(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return 0;
    auto s = std::make_shared<DrawDC::Saved>();
    s->draw.mapMode = d->mapMode;
    s->draw.graphicsMode = d->graphicsMode;
    s->draw.winOrg = d->winOrg;
    s->draw.vpOrg = d->vpOrg;
    s->draw.winExtX = d->winExtX, s->draw.winExtY = d->winExtY;
    s->draw.vpExtX = d->vpExtX, s->draw.vpExtY = d->vpExtY;
    s->draw.world = d->world;
    s->draw.base = d->base;
    s->draw.hasClip = d->hasClip;
    s->draw.clip = d->clip;
    s->draw.polyFillMode = d->polyFillMode;
    s->draw.arcDir = d->arcDir;
    s->draw.textAlign = d->textAlign;
    s->draw.charExtra = d->charExtra;
    s->draw.miterLimit = d->miterLimit;
    // Only handles are stored, not the objects behind them, so an object may be deleted before the
    // restore.
    s->bitmap = dc->bitmap;
    s->brush = dc->brush;
    s->pen = dc->pen;
    s->font = dc->font;
    s->palette = dc->palette;
    s->text = dc->text;
    s->bk = dc->bk;
    s->bkMode = dc->bkMode;
    s->stretchMode = dc->stretchMode;
    s->rop2 = dc->rop2;
    s->brushOrg = dc->brushOrg;
    s->pos = dc->pos;
    d->saved.push_back(std::move(s));
    return int(d->saved.size());
}

bool RestoreDC(HDC hdc, int saved) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d || saved == 0)
        return false;
    const int64_t n = int64_t(d->saved.size());
    // Positive numbers name a level, negative ones count back from the top. With three saved
    // levels, -1 gives 3 - 1 + 1 = 3 and -3 gives 1; 64-bit arithmetic keeps extreme arguments
    // from overflowing.
    const int64_t idx = saved > 0 ? saved : n + saved + 1;
    if (idx < 1 || idx > n)
        return false;
    // The snapshot is held by its own reference, because the resize below drops it from the stack
    // together with all levels above it. Restoring level 2 of 3 leaves one level.
    std::shared_ptr<DrawDC::Saved> s = d->saved[size_t(idx - 1)];
    d->saved.resize(size_t(idx - 1));
    d->mapMode = s->draw.mapMode;
    d->graphicsMode = s->draw.graphicsMode;
    d->winOrg = s->draw.winOrg;
    d->vpOrg = s->draw.vpOrg;
    d->winExtX = s->draw.winExtX, d->winExtY = s->draw.winExtY;
    d->vpExtX = s->draw.vpExtX, d->vpExtY = s->draw.vpExtY;
    d->world = s->draw.world;
    d->base = s->draw.base;
    d->hasClip = s->draw.hasClip;
    d->clip = s->draw.clip;
    d->polyFillMode = s->draw.polyFillMode;
    d->arcDir = s->draw.arcDir;
    d->textAlign = s->draw.textAlign;
    d->charExtra = s->draw.charExtra;
    d->miterLimit = s->draw.miterLimit;
    // Objects deleted since the save have type 0 and are skipped, leaving the current selection in
    // place. Those already selected are not selected again.
    for (HGDIOBJ h : {s->bitmap, s->brush, s->pen, s->font})
        if (h && GetObjectType(h) != 0 && GetCurrentObject(hdc, GetObjectType(h)) != h)
            SelectObject(hdc, h);
    if (s->palette && GetObjectType(s->palette) == OBJ_PAL)
        SelectPalette(hdc, s->palette, false);
    // These plain fields are written after the selections, so the saved values stand whatever
    // selecting did.
    dc->text = s->text;
    dc->bk = s->bk;
    dc->bkMode = s->bkMode;
    dc->stretchMode = s->stretchMode;
    dc->rop2 = s->rop2;
    dc->brushOrg = s->brushOrg;
    dc->pos = s->pos;
    return true;
}

} // namespace gdi
