// The gradient window's renderers: the colour ramp, the linear and symmetric sweep of pen lines,
// the concentric rectangles and ellipses as framed regions, the spherical discs, and their
// geometry. Single precision and halves to even wherever a value is rounded.
#include "dialogs/drawing/SurfacePixels.h"
#include "dialogs/drawing/frmQvGradient.h"

#include "controls/ucProgress.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/painting/Raster.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t Nearest(double v) {
    return num::CLng(v);
}
void Split(int32_t c, int32_t &r, int32_t &g, int32_t &b) {
    r = c & 0xFF;
    g = (c & 0xFF00) / 256;
    b = (c & 0xFF0000) / 65536;
}
int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
// The angle turned into 0 <= r < 360 after the quarter turn.
float TurnOf(int32_t inAngle) {
    const double a = double(inAngle) + 90.0;
    return float(a - 360.0 * std::floor(a / 360.0));
}
// Fills the whole W x H picture of a context with one colour.
void FillAll(gdi::HDC dc, int32_t w, int32_t h, int32_t color) {
    const gdi::HBRUSH br = gdi::CreateSolidBrush(gdi::COLORREF(color));
    gdi::RECT r{0, 0, w, h};
    gdi::FillRect(dc, r, br);
    gdi::DeleteObject(br);
}

// A one-pixel solid pen line from a to b, its last pixel left out, as the raster layer steps it:
// along the major axis one pixel a step, the minor coordinate rounded from the exact slope; only
// the steps inside the picture are taken. Written straight into the pixels.
void PenLine(const SurfacePixels &px, int64_t ax, int64_t ay, int64_t bx, int64_t by, uint32_t pen) {
    const int64_t dx = bx - ax, dy = by - ay;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0)
        return;
    const int64_t majSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t dmin = xMajor ? dy : dx;
    const int64_t minSign = dmin < 0 ? -1 : 1, adm = std::llabs(dmin);
    const int64_t maj0 = xMajor ? ax : ay, min0 = xMajor ? ay : ax;
    const int64_t lo = 0, hi = xMajor ? px.width() : px.height();
    const int64_t mlim = xMajor ? px.height() : px.width();
    int64_t i0 = 0, i1 = steps;
    if (majSign > 0) {
        i0 = std::max<int64_t>(i0, lo - maj0);
        i1 = std::min<int64_t>(i1, hi - maj0);
    } else {
        i0 = std::max<int64_t>(i0, maj0 - hi + 1);
        i1 = std::min<int64_t>(i1, maj0 - lo + 1);
    }
    for (int64_t s = i0; s < i1; ++s) {
        const int64_t mj = maj0 + majSign * s;
        const int64_t mn = min0 + minSign * ((2 * s * adm + steps) / (2 * steps));
        if (mn < 0 || mn >= mlim)
            continue;
        if (xMajor)
            px.row(int32_t(mn))[mj] = pen;
        else
            px.row(int32_t(mj))[mn] = pen;
    }
}

// The frame of a convex shape given row by row (its run of pixels [L, R] on row y; none when L > R):
// the pixels of the shape with the pixel fw columns to the left or right, or fh rows above or
// below, outside it. Drawn straight into the pixels, within the picture.
template <class Span>
void FrameConvex(const SurfacePixels &px, int32_t y0, int32_t y1, int32_t fw, int32_t fh, uint32_t pen,
                 Span span) {
    const int32_t w = px.width(), h = px.height();
    y0 = std::max(y0, 0);
    y1 = std::min(y1, h - 1);
    if (y0 > y1)
        return;
    struct Run {
        int32_t L, R;
    };
    std::vector<Run> runs(size_t(y1 - y0 + 1 + 2 * fh));
    for (int32_t y = y0 - fh; y <= y1 + fh; ++y) {
        Run r{1, 0};
        span(y, r.L, r.R);
        runs[size_t(y - y0 + fh)] = r;
    }
    auto fill = [&](uint32_t *row, int32_t a, int32_t b) {
        a = std::max(a, 0);
        b = std::min(b, w - 1);
        if (a <= b)
            std::fill(row + a, row + b + 1, pen);
    };
    for (int32_t y = y0; y <= y1; ++y) {
        const Run &r = runs[size_t(y - y0 + fh)];
        if (r.L > r.R)
            continue;
        const Run &up = runs[size_t(y - y0)], &down = runs[size_t(y - y0 + 2 * fh)];
        uint32_t *row = px.row(y);
        // Within fw of the run's ends always; between, where the rows fh above and below do not
        // both cover the pixel.
        const int32_t a = r.L + fw, b = r.R - fw;
        if (a > b) {
            fill(row, r.L, r.R);
            continue;
        }
        fill(row, r.L, a - 1);
        fill(row, b + 1, r.R);
        const int32_t c = std::max({a, up.L, down.L}), d = std::min({b, up.R, down.R});
        if (up.L > up.R || down.L > down.R || c > d) {
            fill(row, a, b);
            continue;
        }
        fill(row, a, c - 1);
        fill(row, d + 1, b);
    }
}

// The pixels whose centres lie in [lo, hi) of a row: the run [L, R].
void CentresWithin(double lo, double hi, int32_t &L, int32_t &R) {
    L = int32_t(std::ceil(lo - 0.5));
    R = int32_t(std::ceil(hi - 0.5)) - 1;
}

} // namespace

void frmQvGradient::PenLineForTest(gdi::HDC inDC, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                                   int32_t inColor) {
    SurfacePixels px(inDC);
    if (px.valid())
        PenLine(px, ax, ay, bx, by, SurfacePixels::ToPixel(inColor));
}

void frmQvGradient::BuildColorRamp(int32_t inColor1, int32_t inColor2, int32_t n,
                                   std::vector<int32_t> &ramp) {
    int32_t r1, g1, b1, r2, g2, b2;
    Split(inColor1, r1, g1, b1);
    Split(inColor2, r2, g2, b2);
    if (n <= 0)
        return;
    ramp.assign(size_t(n), 0);
    const float dr = float(double(r2 - r1) / n), dg = float(double(g2 - g1) / n),
                db = float(double(b2 - b1) / n);
    for (int32_t k = 1; k <= n; ++k) {
        auto part = [k](int32_t c1, float d) {
            return std::clamp(Nearest(double(c1) + double(k) * double(d)), 0, 255);
        };
        ramp[size_t(k - 1)] = Rgb(part(r1, dr), part(g1, dg), part(b1, db));
    }
}

void frmQvGradient::RotatePointAboutCenter(const PointF &c, PointF &p, float a) {
    const float t = float(double(a) * 0.017453292);
    const float dx = p.x - c.x, dy = p.y - c.y;
    const double s = std::sin(double(t)), co = std::cos(double(t));
    p.x = float(double(dy) * s + double(dx) * co + double(c.x));
    p.y = float(double(c.y) - (double(dx) * s - double(dy) * co));
}

void frmQvGradient::StepTowardPoint(const PointL &s, const PointL &t, int32_t d, PointL &result) {
    if (d > 2000)
        d = 2000;
    const double ddx = double(t.x) - s.x, ddy = double(t.y) - s.y;
    const int32_t D = Nearest(std::sqrt(ddx * ddx + ddy * ddy));
    if (D <= 0) {
        result = s;
        return;
    }
    const float f = float(d) / float(D);
    result.x = Nearest(f * float(t.x - s.x) + float(s.x));
    result.y = Nearest(f * float(t.y - s.y) + float(s.y));
}

void frmQvGradient::PointDistanceF(const PointF &a, const PointF &b, int32_t &result) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    result = Nearest(std::sqrt(dx * dx + dy * dy));
}

void frmQvGradient::StepTowardPointF(const PointF &s, const PointF &t, int32_t d, PointL &result) {
    if (d > 2000)
        d = 2000;
    int32_t D = 0;
    PointDistanceF(s, t, D);
    if (D <= 0) {
        result = {Nearest(s.x), Nearest(s.y)};
        return;
    }
    const float f = float(d) / float(D);
    result.x = Nearest(f * (t.x - s.x) + s.x);
    result.y = Nearest(f * (t.y - s.y) + s.y);
}

void frmQvGradient::DrawLinearGradient(bool inSymmetric, gdi::HDC inDC, int32_t inWidth, int32_t inHeight,
                                       int32_t inAngle, int32_t inColor1, int32_t inColor2) {
    const int32_t W = inWidth, H = inHeight;
    if (W <= 0 || H <= 0)
        return;
    const PointF c{float(W / 2), float(H / 2)};
    const float M = float(std::max(W, H));
    const float L = float((std::sqrt(double(M) * M + double(M) * M) + 2.0) / 2.0);
    PointF p0{c.x - L, c.y}, p1{c.x + L, c.y};
    const float r = TurnOf(inAngle);
    RotatePointAboutCenter(c, p0, r);
    RotatePointAboutCenter(c, p1, r);
    const bool steep = std::fabs(p0.y - p1.y) >= std::fabs(p0.x - p1.x);
    const int32_t A = inAngle;
    int32_t sx = 0, sy = 0;
    auto shiftX = [&](float to, bool larger) {
        const float from = larger ? std::max(p0.x, p1.x) : std::min(p0.x, p1.x);
        p0.x += to - from;
        p1.x += to - from;
    };
    auto shiftY = [&](float to, bool larger) {
        const float from = larger ? std::max(p0.y, p1.y) : std::min(p0.y, p1.y);
        p0.y += to - from;
        p1.y += to - from;
    };
    const int band = A >= 0 && A <= 90 ? 0 : A >= 91 && A <= 180 ? 1 : A >= 181 && A <= 270 ? 2 : 3;
    if (steep) {
        if (band == 0 || band == 3)
            shiftX(0.0f, true), sx = 1;
        else
            shiftX(float(W), false), sx = -1;
    } else {
        if (band == 0 || band == 1)
            shiftY(float(H), false), sy = -1;
        else
            shiftY(0.0f, true), sy = 1;
    }
    auto beyond = [&](const PointF &p) {
        return sx > 0 ? p.x > W : sx < 0 ? p.x < 0 : sy > 0 ? p.y > H : p.y < 0;
    };
    std::vector<PointF> pts{p0, p1};
    pts.reserve(size_t(4 * (W + H) + 16));
    for (size_t k = 2;; ++k) {
        const PointF &b = pts[k - 2];
        pts.push_back(PointF{b.x + float(sx), b.y + float(sy)});
        if (beyond(pts[k]) && beyond(pts[k - 1]))
            break;
    }
    const int32_t n = int32_t(pts.size());
    std::vector<int32_t> ramp;
    BuildColorRamp(inColor1, inColor2, inSymmetric ? n / 4 + 1 : n / 2 + 1, ramp);
    // The bitmaps of this program's contexts are sections without clipping or transforms: their
    // lines are stepped straight into the pixels, the same pixels the pen would set.
    const SurfacePixels px(inDC);
    for (int32_t s = 0; 2 * s + 1 <= n - 1; ++s) {
        if (inSymmetric && s > n / 4)
            break;
        auto line = [&](int32_t i, int32_t j, gdi::HPEN pen) {
            const int32_t ax = Nearest(pts[size_t(i)].x), ay = Nearest(pts[size_t(i)].y);
            const int32_t bx = Nearest(pts[size_t(j)].x), by = Nearest(pts[size_t(j)].y);
            if (!pen) {
                PenLine(px, ax, ay, bx, by, SurfacePixels::ToPixel(ramp[size_t(s)]));
                return;
            }
            gdi::MoveToEx(inDC, ax, ay, nullptr);
            gdi::LineTo(inDC, bx, by);
        };
        gdi::HPEN pen = 0;
        gdi::HGDIOBJ old = 0;
        if (!px.valid()) {
            pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(ramp[size_t(s)]));
            old = gdi::SelectObject(inDC, pen);
        }
        line(2 * s, 2 * s + 1, pen);
        if (inSymmetric)
            line(n - 2 - 2 * s, n - 1 - 2 * s, pen);
        if (pen) {
            gdi::SelectObject(inDC, old);
            gdi::DeleteObject(pen);
        }
    }
}

namespace {

// The spherical type's discs: centre, whole radii and colours, in drawing order.
struct Discs {
    int32_t cx = 0, cy = 0;
    std::vector<int32_t> radius, color;
};

Discs SphericalDiscs(float W, float H, int32_t inColor1, int32_t inColor2, float x, float y, int32_t steps) {
    Discs d;
    if (x == -1.0f && y == -1.0f)
        x = W / 2, y = H / 2;
    const float hx = x < W / 2 ? W - x : x, hy = y < H / 2 ? H - y : y;
    float R = float(std::sqrt(double(hx) * hx + double(hy) * hy));
    if (steps <= 0)
        steps = Nearest(W / 2);
    if (steps <= 0)
        return d;
    const float dr = R / float(steps);
    int32_t r1, g1, b1, r2, g2, b2;
    Split(inColor1, r1, g1, b1);
    Split(inColor2, r2, g2, b2);
    d.cx = Nearest(x);
    d.cy = Nearest(y);
    d.radius.reserve(size_t(steps));
    d.color.reserve(size_t(steps));
    for (int32_t k = 0; k < steps; ++k) {
        const int64_t K = k;
        d.color.push_back(Rgb(int32_t(r1 + K * (r2 - r1) / steps), int32_t(g1 + K * (g2 - g1) / steps),
                              int32_t(b1 + K * (b2 - b1) / steps)));
        d.radius.push_back(Nearest(std::fabs(R)));
        R = R - dr;
    }
    return d;
}

} // namespace

void frmQvGradient::DrawSphericalGradientByDiscs(ui::PictureBox &inBox, int32_t inColor1, int32_t inColor2,
                                                 float inX, float inY, int32_t inSteps) {
    const float W = float(inBox.ScaleWidth()), H = float(inBox.ScaleHeight());
    if (inX == -1.0f && inY == -1.0f)
        inX = W / 2, inY = H / 2;
    const float hx = inX < W / 2 ? W - inX : inX, hy = inY < H / 2 ? H - inY : inY;
    float R = float(std::sqrt(double(hx) * hx + double(hy) * hy));
    if (inSteps <= 0)
        inSteps = Nearest(W / 2);
    const float dr = inSteps > 0 ? R / float(inSteps) : 0.0f;
    int32_t r1, g1, b1, r2, g2, b2;
    Split(inColor1, r1, g1, b1);
    Split(inColor2, r2, g2, b2);
    const int32_t oldFill = inBox.FillColor();
    const int16_t oldStyle = inBox.FillStyle();
    inBox.setFillStyle(ui::vbFSSolid);
    for (int32_t k = 0; k < inSteps; ++k) {
        const int64_t K = k;
        const int32_t c = Rgb(int32_t(r1 + K * (r2 - r1) / inSteps), int32_t(g1 + K * (g2 - g1) / inSteps),
                              int32_t(b1 + K * (b2 - b1) / inSteps));
        inBox.setFillColor(c);
        inBox.Circle(double(inX), double(inY), double(R), c);
        R = R - dr;
    }
    inBox.setFillColor(oldFill);
    inBox.setFillStyle(oldStyle);
}

void frmQvGradient::DrawSphericalGradient(ui::PictureBox &inBox, int32_t inColor1, int32_t inColor2,
                                          float inX, float inY, int32_t inSteps) {
    const float W = float(inBox.ScaleWidth()), H = float(inBox.ScaleHeight());
    const Discs d = SphericalDiscs(W, H, inColor1, inColor2, inX, inY, inSteps);
    SurfacePixels px(inBox.hDC());
    if (!px.valid() || d.radius.empty())
        return;
    const int32_t w = px.width(), h = px.height();
    // Per row, the columns the discs drawn so far (from the last one back) cover: every disc's row
    // is a run about the centre column, so they always form one run that only grows.
    std::vector<int32_t> lo(size_t(h), INT32_MAX), hi(size_t(h), INT32_MIN);
    for (size_t k = d.radius.size(); k-- > 0;) {
        const int32_t r = d.radius[k];
        if (k + 1 < d.radius.size() && r == d.radius[k + 1])
            continue; // the same disc again, wholly covered by the later one
        const uint32_t pen = SurfacePixels::ToPixel(d.color[k]);
        // A circle's rows: outline |dx| in [lo, hi], inside |dx| < lo; the fill and the outline
        // lie within two pixels beyond the radius.
        const std::vector<ui::Raster::Span> rows = ui::Raster::EllipseRows(r, r);
        const int32_t y0 = std::max(0, d.cy - r), y1 = std::min(h - 1, d.cy + r);
        for (int32_t y = y0; y <= y1; ++y) {
            const ui::Raster::Span &sp = rows[size_t(std::abs(y - d.cy))];
            const int32_t half = std::min(std::max(sp.hi, sp.lo == INT32_MAX ? INT32_MAX : sp.lo - 1), r + 2);
            const int32_t a = std::max(0, d.cx - half), b = std::min(w - 1, d.cx + half);
            if (a > b)
                continue;
            int32_t &L = lo[size_t(y)], &Rr = hi[size_t(y)];
            uint32_t *row = px.row(y);
            if (L > Rr) {
                std::fill(row + a, row + b + 1, pen);
                L = a, Rr = b;
                continue;
            }
            if (a < L) {
                std::fill(row + a, row + L, pen);
                L = a;
            }
            if (b > Rr) {
                std::fill(row + Rr + 1, row + b + 1, pen);
                Rr = b;
            }
        }
    }
    inBox.Refresh();
}

void frmQvGradient::DrawConcentricRectangles(ui::PictureBox &inBox, int32_t inAngle, int32_t inColor1,
                                             int32_t inColor2) {
    const int32_t W = Nearest(inBox.ScaleWidth()), H = Nearest(inBox.ScaleHeight());
    const gdi::HDC dc = inBox.hDC();
    const double hx = W / 2 + 1, hy = H / 2 + 1;
    const int32_t N = Nearest(std::sqrt(hx * hx + hy * hy) + 2);
    const PointF c{float(W / 2), float(H / 2)};
    const float hw = float(W) / 2, hh = float(H) / 2;
    PointF q[4] = {{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}};
    const float r = TurnOf(inAngle);
    for (PointF &p : q)
        RotatePointAboutCenter(c, p, r);
    FillAll(dc, W, H, inColor1);
    const SurfacePixels px(dc);
    if (!px.valid())
        return;
    int32_t r1, g1, b1, r2, g2, b2;
    Split(inColor1, r1, g1, b1);
    Split(inColor2, r2, g2, b2);
    for (int32_t i = 0; i < N; ++i) {
        const int64_t I = i;
        const int32_t color = Rgb(int32_t(r1 + (r2 - r1) * I / N), int32_t(g1 + (g2 - g1) * I / N),
                                  int32_t(b1 + (b2 - b1) * I / N));
        PointL pts[4];
        for (int j = 0; j < 4; ++j)
            StepTowardPointF(q[j], c, i, pts[j]);
        // The ring: the frame, one pixel wide and high, of the quadrilateral (alternate filling:
        // the pixels whose centres lie inside it).
        int32_t top = pts[0].y, bottom = pts[0].y;
        for (const PointL &p : pts)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        FrameConvex(px, top, bottom, 1, 1, SurfacePixels::ToPixel(color),
                    [&](int32_t y, int32_t &L, int32_t &R) {
                        const double yc = y + 0.5;
                        double lo = INFINITY, hi = -INFINITY;
                        for (int j = 0; j < 4; ++j) {
                            const PointL &a = pts[j], &b = pts[(j + 1) % 4];
                            if ((a.y <= yc) == (b.y <= yc))
                                continue; // the edge does not cross the row's centre line
                            const double x = a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y);
                            lo = std::min(lo, x), hi = std::max(hi, x);
                        }
                        if (lo < hi)
                            CentresWithin(lo, hi, L, R);
                    });
        if (inAngle != 90 && N - 1 > 0)
            Filtertemp_Progress(Nearest(double(i) / double(N - 1) * 100.0));
    }
    // The box keeps what is drawn on it (its drawing is its persistent picture already).
    inBox.Refresh();
    Filtertemp_Progress(0);
}

void frmQvGradient::DrawConcentricEllipses(ui::PictureBox &inBox, int32_t inAngle, int32_t inColor1,
                                           int32_t inColor2) {
    const int32_t W = Nearest(inBox.ScaleWidth()), H = Nearest(inBox.ScaleHeight());
    const gdi::HDC dc = inBox.hDC();
    const double hx = W / 2 + 1, hy = H / 2 + 1;
    const int32_t N = Nearest(std::sqrt(hx * hx + hy * hy) + 2);
    const PointL p0{0, 0}, p1{W - 1, H - 1}, c{W / 2, H / 2};
    FillAll(dc, W, H, inColor1);
    const SurfacePixels px(dc);
    if (!px.valid())
        return;
    int32_t r1, g1, b1, r2, g2, b2;
    Split(inColor1, r1, g1, b1);
    Split(inColor2, r2, g2, b2);
    for (int32_t i = 0; i < N; ++i) {
        const int64_t I = i;
        const int32_t color = Rgb(int32_t(r1 + (r2 - r1) * I / N), int32_t(g1 + (g2 - g1) * I / N),
                                  int32_t(b1 + (b2 - b1) * I / N));
        PointL a, b;
        StepTowardPoint(p0, c, i, a);
        StepTowardPoint(p1, c, i, b);
        // The ring: the frame, one pixel wide and two high, of the ellipse within the rectangle
        // from a to b (the pixels whose centres lie inside it).
        const double l = std::min(a.x, b.x), rr = std::max(a.x, b.x), t = std::min(a.y, b.y),
                     bt = std::max(a.y, b.y);
        const double ex = (l + rr) / 2, ey = (t + bt) / 2, ea = (rr - l) / 2, eb = (bt - t) / 2;
        if (ea <= 0 || eb <= 0)
            continue;
        FrameConvex(px, int32_t(t), int32_t(bt), 1, 2, SurfacePixels::ToPixel(color),
                    [&](int32_t y, int32_t &L, int32_t &R) {
                        const double v = (y + 0.5 - ey) / eb;
                        if (v <= -1 || v >= 1)
                            return;
                        const double half = ea * std::sqrt(1 - v * v);
                        CentresWithin(ex - half, ex + half, L, R);
                    });
    }
    inBox.Refresh();
    if (inAngle == 90)
        return;
    // The rotation turns the box's picture: the drawing becomes it.
    inBox.setPicture(inBox.Image());
    clsDIB R;
    if (!R.CreateBlankDIB(W, H, 32, 0xFFFFFF, false))
        return;
    Filtertemp.RotatePic_To_DIB(inBox, R, 450 - inAngle, true, false, false, 0xFFFFFF, false, true);
    // The middle W x H of the turned picture over colour 1: its white pixels, and the places it
    // does not reach, show colour 1 (what an image and mask pair of it, white as the mask colour,
    // ANDed and ORed over colour 1 gives, worked out per pixel). Only the colours are kept.
    const int32_t ox = Nearest((R.DIBWidth() - W) / 2.0), oy = Nearest((R.DIBHeight() - H) / 2.0);
    const SurfacePixels rp(R.DIBhDC());
    const uint32_t first = SurfacePixels::ToPixel(inColor1);
    if (px.valid() && rp.valid())
        for (int32_t y = 0; y < std::min(H, px.height()); ++y) {
            uint32_t *row = px.row(y);
            const int32_t sy = y + oy;
            const uint32_t *src = sy >= 0 && sy < rp.height() ? rp.row(sy) : nullptr;
            for (int32_t x = 0; x < std::min(W, px.width()); ++x) {
                const int32_t sx = x + ox;
                const uint32_t v = src && sx >= 0 && sx < rp.width() ? src[sx] & 0x00FFFFFFu : 0x00FFFFFFu;
                row[x] = v == 0x00FFFFFFu ? first : v;
            }
        }
    inBox.Refresh();
    R.ClearUp();
}

float frmQvGradient::FarthestCornerDistance(const ui::PictureBox &inBox, float x, float y) {
    const float B = float(inBox.ScaleWidth()), C = float(inBox.ScaleHeight());
    auto dist = [](float a, float b) { return float(std::sqrt(double(a) * a + double(b) * b)); };
    return std::max({dist(x + 1, y + 1), dist(B - x, y + 1), dist(B - x, C - y), dist(x + 1, C - y)});
}
