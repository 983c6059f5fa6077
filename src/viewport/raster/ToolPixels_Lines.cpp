// The line primitives: the thin supersampled antialiased line, the wide antialiased line built from
// parallel two-pixel lines, its round caps, the nib line, the dot of a short line and the pen line
// drawn through the image's device context.
#include "viewport/raster/ToolPixels.h"

#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// One pixel of the thin line: its image position, held as whole-valued doubles, and its coverage
// from 0 to 255.
struct LineRecord {
    double x, y;
    int32_t alpha;
};

} // namespace

// Samples the line four times per pixel along its longer axis, turns each group of four into
// coverage for a few neighbouring pixels across it, and blends those into the image. It maps its
// own view, so a sloping line needs no lock and triggers no repaint.
void ToolPixels::BitsLineAAThinnest(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2, int32_t inColor,
                                    double inThickness, double inAlphaFactor) {
    if (!hasImage())
        return;
    // A single point goes through the lock bracket, so views the caller held are released
    // afterwards.
    if (inX1 == inX2 && inY1 == inY2) {
        LockDIBBitsRect(ColorToUse, inX1, inY1, inX1, inY1);
        PaintSquareBlock(inX1, inY1, 1, false);
        UnlockDIBBits();
        return;
    }
    // Level and upright lines have no steps to smooth; the one-pixel nib line draws them without
    // using the thickness or the alpha factor.
    if (inX1 == inX2 || inY1 == inY2) {
        PaintNibLine(inX1, inY1, inX2, inY2, inColor, 1, false);
        return;
    }
    // The differences are taken in 64 bits so that far apart coordinates cannot overflow.
    const bool xMajor = std::abs(int64_t(inX2) - inX1) >= std::abs(int64_t(inY2) - inY1);
    double sMaj = xMajor ? inX1 : inY1, sMin = xMajor ? inY1 : inX1;
    double eMaj = xMajor ? inX2 : inY2, eMin = xMajor ? inY2 : inX2;
    if (eMaj < sMaj)
        std::swap(sMaj, eMaj), std::swap(sMin, eMin);
    // Lies between 0 and 1, with the direction kept in falling. The divisor is not zero, because
    // lines level or upright have already returned.
    const double slope = std::fabs(eMin - sMin) / std::fabs(eMaj - sMaj);
    const bool falling = sMin > eMin;
    struct Sample {
        double u, m;
    };
    std::vector<Sample> samples;
    samples.reserve(size_t(4 * (eMaj - sMaj) + 8));
    // Runs one past the end so that the last pixel also gets four samples: major 2 to 5 yields 17
    // samples, of which four full groups are used and the last sample is dropped.
    for (double u = sMaj; u <= eMaj + 1; u += 0.25)
        samples.push_back({u, falling ? sMin - (u - sMaj) * slope : sMin + (u - sMaj) * slope});
    const double T = inThickness;
    // The highest row offset that can be touched: thickness 1 gives 1, and both 1.5 and 2 give 2.
    const int32_t nmax = int32_t(std::floor(T - 0.001)) + 1;
    std::vector<LineRecord> records;
    records.reserve(samples.size() / 4 * size_t(nmax + 2) + 4);
    const double halfT = std::floor(T / 2);
    for (size_t k = 0; k + 3 < samples.size(); k += 4) {
        double top = samples[k].m;
        for (size_t j = 1; j < 4; ++j)
            top = std::max(top, samples[k + j].m);
        // The group's base row, taken from its largest minor value; offsets n count from here.
        const double b = std::floor(top);
        for (int32_t n = nmax; n >= -1; --n) {
            double sum = 0;
            for (size_t j = 0; j < 4; ++j) {
                const double m = samples[k + j].m, fl = std::floor(m), frac = m - fl;
                double F;
                // Example with thickness 1 and minor values 3.0, 3.1, 3.2 and 3.3, so b = 3.
                // Offset 1 gets 0 + 0.1 + 0.2 + 0.3 = 0.6, an alpha of 38; offset 0 gets 1 + 0.9 +
                // 0.8 + 0.7 = 3.4, an alpha of 217; offset -1 gets 0. Together that is the full
                // 255.
                if (n == nmax && n != 0)
                    F = fl < b ? 0 : std::min(m - b, T);
                else if (n == 0)
                    F = fl < b ? (T >= 1 ? 1 : T) : std::min(1 - frac, T);
                else if (n == -1)
                    F = fl < b ? std::min(1 - frac, T) : 0;
                else
                    F = 1;
                sum += F;
            }
            const double major = std::floor(samples[k].u), minor = b + n - halfT;
            const int32_t alpha = num::CLng(sum * 255 / 4);
            records.push_back(xMajor ? LineRecord{major, minor, alpha} : LineRecord{minor, major, alpha});
        }
    }
    // Blend every record over the image as it was before this line. The records of one group share
    // their major coordinate and differ in the minor one, and groups differ in the major one, so no
    // pixel has two records: the pixel as it is now is the pixel as it was before the line.
    PixelArrayView v;
    MapDIBToPixelArray(v, dib_);
    if (!v.attached())
        return;
    const int32_t w = v.width(), h = v.height();
    const uint8_t cr = inColor & 0xFF, cg = (inColor >> 8) & 0xFF, cb = (inColor >> 16) & 0xFF;
    for (const LineRecord &r : records) {
        const int32_t x = num::CLng(r.x), y = num::CLng(r.y);
        if (x < 0 || y < 0 || x >= w || y >= h)
            continue;
        // The factor can strengthen or weaken the line; the product is capped at 255 before it is
        // cut to a whole number, and the clamp below catches negative results.
        const int32_t a = int32_t(std::min(double(r.alpha) * inAlphaFactor, 255.0));
        BGRA &p = v(x, h - 1 - y);
        if (p.r == cr && p.g == cg && p.b == cb)
            continue;
        const BGRA o = p;
        const uint8_t wgt = uint8_t(std::clamp(a, 0, 255));
        p.b = num::ClampByte(num::RoundHalfEven(BlendIntensity(wgt, cb, o.b)));
        p.g = num::ClampByte(num::RoundHalfEven(BlendIntensity(wgt, cg, o.g)));
        p.r = num::ClampByte(num::RoundHalfEven(BlendIntensity(wgt, cr, o.r)));
    }
    scratch2_.ClearUp();
}

// A line no longer than its width becomes a dot, which needs the caller's lock and leaves it in
// place. A longer line takes its own lock and releases it at the end, so a caller that held views
// must lock again before painting on.
void ToolPixels::DrawWideAALine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width,
                                bool nibDot, bool roundCaps) {
    if (!hasImage())
        return;
    const int32_t d = PointDistance({x1, y1}, {x2, y2});
    if (d <= width || (x1 == x2 && y1 == y2)) {
        if (!Locked())
            return; // the dot needs the caller's bracket
        if (!nibDot) {
            PaintAADot(dib_, x1, y1, width, color, true);
        } else if (width == 1) {
            PaintBrushDab(x1, y1, 1, 1, 100);
        } else if (width >= 2 && width <= 4) {
            // Moves the nib up and left by an amount that grows with the width: 1 for width 2, 2
            // for width 3 and 3 for width 4.
            const int32_t s = width == 2 ? 3 : width + 2, h = s / 2;
            PaintRoundNib(x1 - h, y1 - h, width, true, false);
        } else if (width > 4) {
            const int32_t h = (width + 2) / 2;
            PaintSquareBlock(x1 - h, y1 - h, width, true);
        }
        return;
    }
    // The line's marks blend over the pixels as they are now and never read the snapshot: the bracket
    // takes the views and the colour without copying any "before" picture.
    LockDIBBitsRect(color, 0, 0, -1, -1);
    if (width <= 1) {
        BitsLineAAThinnest(x1, y1, x2, y2, color, 1, 1);
    } else if (width == 2) {
        PaintAALine2(x1, y1, x2, y2, color);
    } else {
        // One less than the width, because each parallel line is itself about two pixels wide.
        const int32_t w = width - 1;
        ToolPoint A, B, C, D;
        SegmentBandCorners(x1, y1, x2, y2, w, A, B, C, D);
        // Joins the points i units along A-B and C-D, which gives the i-th parallel line of the
        // band.
        auto line = [&](int32_t i) {
            const ToolPoint p = PointAlongSegment(A, B, i), q = PointAlongSegment(C, D, i);
            PaintAALine2(p.x, p.y, q.x, q.y, color);
        };
        if (w <= 6) {
            for (int32_t i = 0; i <= w - 1; ++i)
                line(i);
        } else {
            // Wide lines fill the inside first and draw the edges after it. Width 12 has w = 11:
            // the inside runs over i = 4 to 8, the edges over 1 to 4 and 8 to 11.
            for (int32_t i = 4; i <= w - 3; ++i) {
                const ToolPoint p = PointAlongSegment(A, B, i), q = PointAlongSegment(C, D, i);
                // Style -1 takes the plain one-pixel pen road, which leaves the views locked for
                // the antialiased line that follows.
                DrawPenLine(p.x, p.y, q.x, q.y, color, 2, -1, true);
                PaintAALine2(p.x, p.y, q.x, q.y, color);
            }
            for (int32_t i = 1; i <= 4; ++i)
                line(i);
            for (int32_t i = w - 3; i <= w; ++i)
                line(i);
        }
        // The caps get width - 2 and PaintRoundLineCaps ignores anything below 5, so the first
        // width with round ends is 7.
        if (roundCaps && w > 4)
            PaintRoundLineCaps(x1, y1, x2, y2, color, width - 2, true);
    }
    UnlockDIBBits();
}

// Takes a memory row r, counted from the bottom, not an image row. It blends over the current
// pixel, so repeated marks add up.
void ToolPixels::BlendBitsPixel(int32_t x, int32_t r, int32_t c) {
    if (!ImagePixels.attached() || x < 0 || r < 0 || x >= W() || r >= H())
        return;
    BGRA &p = ImagePixels(x, r);
    if (isPaint(p))
        return;
    // Nearly full weights are laid solid, since the division by 256 below would not quite reach
    // the paint colour. At weight 127, black over 255 gives 255 x 128 / 256, cut to 127.
    if (c > 240) {
        p.b = uint8_t(PaintBlue), p.g = uint8_t(PaintGreen), p.r = uint8_t(PaintRed);
        return;
    }
    p.b = uint8_t((p.b * (255 - c) + c * PaintBlue) / 256);
    p.g = uint8_t((p.g * (255 - c) + c * PaintGreen) / 256);
    p.r = uint8_t((p.r * (255 - c) + c * PaintRed) / 256);
}

// Walks the longer axis one pixel at a time, laying a solid centre pixel with a partly covered one
// on either side. The colour argument is not read: the marks use the paint colour of the current
// lock.
void ToolPixels::PaintAALine2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t) {
    if (!ImagePixels.attached())
        return;
    // H() - y is the memory row of image row y - 1, so the centre pixels start one row above the
    // given point. 64 bits keep the subtraction from overflowing.
    const int64_t r1 = int64_t(H()) - y1, r2 = int64_t(H()) - y2;
    const int64_t dx = std::abs(int64_t(x2) - x1), dy = std::abs(r2 - r1);
    // A line without length would divide by zero below.
    if (dx == 0 && dy == 0)
        return;
    const int32_t sx = x2 < x1 ? -1 : 1, sr = r2 < r1 ? -1 : 1;
    // The walk runs in 64 bits and may leave the 32-bit range, so such positions are dropped
    // before the conversion.
    auto blend = [this](int64_t x, int64_t r, int64_t c) {
        if (x >= INT32_MIN && x <= INT32_MAX && r >= INT32_MIN && r <= INT32_MAX)
            BlendBitsPixel(int32_t(x), int32_t(r), int32_t(c));
    };
    int64_t x = x1, r = r1;
    if (dy < dx) {
        // Softens both ends with two faint pixels just beyond them: one at half weight and one
        // that grows with the slope up to 84.
        const int64_t e = dy * 85 / dx;
        blend(x1 - sx, r1 - sr, e);
        blend(x1 - sx, r1, 127);
        blend(x2 + sx, r2 + sr, e);
        blend(x2 + sx, r2, 127);
        // f is the running error and stays from 0 to below dx, so g fits a weight. For dx = 4 and
        // dy = 1 it goes 2, 3, 0: the sides get 128 and 127, then 64 and 191, then the row moves
        // on and they get 255 and 0. The two side weights add up to 255 at each step.
        int64_t f = dx / 2;
        for (int64_t i = 0; i <= dx; ++i) {
            blend(x, r, 255);
            const int64_t g = f * 255 / dx;
            blend(x, r - sr, 255 - g);
            blend(x, r + sr, g);
            x += sx;
            if (dy + f >= dx)
                r += sr, f += dy - dx;
            else
                f += dy;
        }
    } else {
        // The same walk with the axes exchanged. Exact diagonals come here too and get the largest
        // end weight, 85.
        const int64_t e = dx * 85 / dy;
        blend(x1 - sx, r1 - sr, e);
        blend(x1, r1 - sr, 127);
        blend(x2 + sx, r2 + sr, e);
        blend(x2, r2 + sr, 127);
        int64_t f = dy / 2;
        for (int64_t i = 0; i <= dy; ++i) {
            blend(x, r, 255);
            const int64_t g = f * 255 / dy;
            blend(x - sx, r, 255 - g);
            blend(x + sx, r, g);
            if (dx + f >= dy)
                x += sx, f += dx - dy;
            else
                f += dx;
            r += sr;
        }
    }
}

void ToolPixels::PaintRoundLineCaps(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int32_t w,
                                    bool antialiased) {
    if (w < 5 || !hasImage())
        return;
    // Puts the end with the smaller y first, so the band corners and the angle do not depend on
    // the direction in which the line was drawn.
    if (y2 < y1)
        std::swap(x1, x2), std::swap(y1, y2);
    ToolPoint A, B, C, D;
    SegmentBandCorners(x1, y1, x2, y2, w, A, B, C, D);
    const int32_t a = num::CLng(VectorAngleDegrees(x1, y1, x2, y2, false));
    // Zero for level and upright lines, whose caps need no correction for the slant.
    const int32_t q = a % 90;
    int32_t n = w - 2;
    // A slanted line of even width gets a cap one pixel smaller: w = 10 gives 7 where a level line
    // gets 8.
    if (q != 0 && w % 2 == 0)
        n -= 1;
    int32_t e = w / 2;
    int32_t g = e;
    if (!(q == 0 || w <= 5) && B.y < A.y)
        g = e + 1;
    // The cap centres lie g units along each end of the band, which is about its middle.
    const ToolPoint S = PointAlongSegment(A, B, g), E = PointAlongSegment(C, D, g);
    // The plain caps are dabs through the locked view and take the paint colour; the rings below
    // map the image themselves and take ColorToUse.
    if (!antialiased) {
        PaintBrushDab(S.x, S.y, n, 0, 100);
        PaintBrushDab(E.x, E.y, n, 0, 100);
        return;
    }
    const bool parity = n % 2 != 0;
    if (parity)
        e += 1;
    // Nested rings fill the cap from the rim inwards. A level line with w = 9 has n = 7 and e = 5,
    // so the radii run from 4 down to -2, the negative ones going over the inside again.
    for (int32_t i = 1; i <= n; ++i) {
        PaintRotatedAAEllipseRing(dib_, S.x, S.y, e - i, e - i, ColorToUse, true, -1, parity);
        PaintRotatedAAEllipseRing(dib_, E.x, E.y, e - i, e - i, ColorToUse, true, -1, parity);
    }
}

// Stamps a solid square or round nib at close intervals along the line. It maps its own view, so
// it needs no lock, and it leaves the repaint to the caller.
void ToolPixels::PaintNibLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width,
                              bool round) {
    if (!hasImage() || width <= 0)
        return; // a width of 0 has no step along the line
    PixelArrayView v;
    MapDIBToPixelArray(v, dib_);
    if (!v.attached())
        return;
    const int32_t h = v.height();
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const int64_t steps = std::max(std::abs(dx), std::abs(dy)) + 1;
    const float m = float(width) / 10.0f;
    // An even width reaches one pixel further to the left and up: width 4 covers -2 to 1, width 5
    // covers -2 to 2.
    const int32_t half = width / 2, last = width % 2 == 0 ? half - 1 : half;
    const uint8_t cr = color & 0xFF, cg = (color >> 8) & 0xFF, cb = (color >> 16) & 0xFF;
    float x = float(x1), y = float(y1);
    // The nib moves at most a tenth of its width per stamp. From x = 0 to 9 with width 10 there
    // are 10 steps of 0.9, so the last of 11 stamps lands on 9.
    const float sx = float(double(dx) / double(steps) * m), sy = float(double(dy) / double(steps) * m);
    const double kmax = double(steps) / m;
    for (int64_t k = 0; double(k) <= kmax; ++k) {
        for (int32_t j = -half; j <= last; ++j)
            for (int32_t i = -half; i <= last; ++i) {
                // Keeps offsets up to the radius itself: with half = 2, (2, 0) stays and (2, 1)
                // goes.
                if (round && !(i * i + j * j < half * half + 1))
                    continue;
                const int32_t px_ = num::CLng(double(x) + i), py = num::CLng(double(y) + j);
                if (px_ < 0 || py < 0 || px_ >= v.width() || py >= h)
                    continue;
                BGRA &p = v(px_, h - 1 - py);
                p.r = cr, p.g = cg, p.b = cb;
            }
        x += sx, y += sy;
    }
}

// Sizes up to 5 are painted through the locked view and larger ones into the bitmap passed in, so
// that bitmap must be the locked image for both to reach the same place.
void ToolPixels::PaintAADot(clsDIB &dib, int32_t x, int32_t y, int32_t size, int32_t color, bool soft) {
    if (!ImagePixels.attached() || smallMark(x, y, size, 1))
        return;
    if (size <= 5) {
        const int32_t x0 = x, x1 = x + size - 1, y0 = y - 1, y1 = y + size - 2;
        for (int32_t yy = y0; yy <= y1; ++yy)
            for (int32_t xx = x0; xx <= x1; ++xx) {
                const bool corner = (xx == x0 || xx == x1) && (yy == y0 || yy == y1);
                markPixel(xx, yy, corner, 0.4f);
            }
        // Size 5 gets a faint fringe of three pixels along the middle of each side, which rounds
        // the block off.
        if (size == 5) {
            for (int32_t yy = y; yy <= y + 2; ++yy) {
                markPixel(x - 1, yy, true, 0.3f);
                markPixel(x + 5, yy, true, 0.3f);
            }
            for (int32_t xx = x + 1; xx <= x + 3; ++xx) {
                markPixel(xx, y - 2, true, 0.3f);
                markPixel(xx, y + 4, true, 0.3f);
            }
        }
        return;
    }
    const bool odd = size % 2 != 0;
    const int32_t r = size / 2 + (odd ? 1 : 0);
    PaintSquareBlock(x, y, 1, false);
    // Hard rings fill the inside, then the outer three follow with the chosen edge. For size 12, r
    // is 6: the hard radii run from 4 to -3 and the outer ones are 6, 5 and 4.
    for (int32_t i = 3; i <= size - 2; ++i)
        PaintRotatedAAEllipseRing(dib, x, y, r - i + 1, r - i + 1, color, false, -1, odd);
    for (int32_t i = 1; i <= 3; ++i)
        PaintRotatedAAEllipseRing(dib, x, y, r - i + 1, r - i + 1, color, soft, -1, odd);
    for (int32_t i = size - 2; i <= size; ++i)
        PaintRotatedAAEllipseRing(dib, x, y, r - i + 1, r - i + 1, color, soft, -1, odd);
}

bool ToolPixels::DrawPenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width,
                             int32_t style, bool fromLower) {
    if (!hasImage())
        return false;
    const gdi::HDC dc = dib_.DIBhDC();
    // Starts from the end with the larger y. The direction matters for a one-pixel pen, because
    // LineTo leaves out the end point itself.
    if (fromLower && y2 > y1)
        std::swap(x1, x2), std::swap(y1, y2);
    const gdi::COLORREF cref = gdi::COLORREF(color & 0xFFFFFF);
    // A point has no length to stroke, so it is painted as a block or dab. The bracket releases
    // views the caller held; the stroked lines below leave them alone.
    if (x1 == x2 && y1 == y2 && (style == 0 || style == 1)) {
        LockDIBBitsRect(color, 0, 0, -1, -1); // solid marks: no "before" picture needed
        const int32_t h = int32_t(std::trunc(double(width - 1) / 2));
        if (style == 1 || width == 2 || width == 4)
            PaintSquareBlock(x1 - h, y1 - h, width, false);
        else
            PaintBrushDab(x1, y1, width - 1, 0, 100);
        UnlockDIBBits();
        return true;
    }
    if (style == 0 || style == 1) {
        gdi::LOGBRUSH lb{};
        lb.lbStyle = gdi::BS_SOLID;
        lb.lbColor = cref;
        // Style 0 keeps the default round ends and joins of a geometric pen; style 1 asks for
        // square ends.
        uint32_t penStyle = gdi::PS_GEOMETRIC;
        if (style == 1)
            penStyle |= gdi::PS_ENDCAP_SQUARE | gdi::PS_JOIN_BEVEL;
        const gdi::HPEN pen = gdi::ExtCreatePen(penStyle, uint32_t(std::max(width, 1)), lb, 0, nullptr);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
        // The line is recorded as a path and then stroked with the pen; a single straight segment
        // encloses no area to fill.
        gdi::BeginPath(dc);
        gdi::MoveToEx(dc, x1, y1, nullptr);
        gdi::LineTo(dc, x2, y2);
        gdi::EndPath(dc);
        gdi::StrokeAndFillPath(dc);
        // The old pen goes back first, because a pen still selected into a device context must not
        // be deleted.
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(pen);
    } else {
        // Other styles draw one pixel wide, whatever width was passed.
        const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, cref);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
        gdi::MoveToEx(dc, x1, y1, nullptr);
        gdi::LineTo(dc, x2, y2);
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(pen);
    }
    return true;
}
