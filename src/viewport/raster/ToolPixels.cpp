/*
 * Turns brush, spray, nib and ring marks into direct writes to the image memory, and keeps the
 * "before" picture that translucent marks blend against. A lock call takes the image view, the
 * snapshot and the paint colour; the painters then work through these until the unlock call drops
 * them and repaints. Dabs and blocks choose pixels one by one and blend over the snapshot, while
 * rings walk an ellipse in small angle steps and spread each sample over four pixels, blending
 * over whatever is there now. Painters that use the shared view return at once without a lock;
 * those given a target bitmap map it themselves.
 */
#include "viewport/raster/ToolPixels.h"

#include "platform/sys/Numbers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// ---- the random generator ---------------------------------------------------------------------

std::mt19937 &ToolRandom::engine() {
    // Built on first use and shared by every caller, so all random marks draw from one sequence.
    static std::mt19937 e;
    return e;
}

std::optional<uint32_t> &ToolRandom::fixed() {
    static std::optional<uint32_t> f;
    return f;
}

// Only stores the seed; the running sequence changes at the next Reseed. An empty value brings the
// clock back.
void ToolRandom::FixSeed(std::optional<uint32_t> seed) {
    fixed() = seed;
}

void ToolRandom::Reseed() {
    // With a fixed seed each call restarts the same sequence, so two equal bursts in a row give
    // the same pattern. The clock count is cut to its low 32 bits.
    engine().seed(fixed() ? *fixed() : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

double ToolRandom::Next() {
    // Asking for 32 random bits costs one draw of this 32-bit engine per number, which keeps the
    // sequence easy to follow under a fixed seed.
    return std::generate_canonical<double, 32>(engine());
}

// ---- the snapshot -----------------------------------------------------------------------------

void SnapshotView::attachWhole(const PixelArrayView &snap, const PixelArrayView &live) {
    // Clears a rectangle left from an earlier operation before the new views are set.
    detach();
    whole_ = snap;
    live_ = live;
}

void SnapshotView::attachRect(const PixelArrayView &live, int32_t x0, int32_t r0, int32_t x1, int32_t r1) {
    detach();
    // Set before the empty test below: an empty rectangle still counts as attached, and each read
    // then falls through to the live image.
    live_ = live;
    x0 = std::max(x0, 0), r0 = std::max(r0, 0);
    x1 = std::min(x1, live.width() - 1), r1 = std::min(r1, live.height() - 1);
    if (x1 < x0 || r1 < r0)
        return;
    // Both bounds are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    x0_ = x0, r0_ = r0, w_ = x1 - x0 + 1, h_ = r1 - r0 + 1;
    rect_.resize(size_t(w_) * h_);
    for (int32_t r = 0; r < h_; ++r) {
        // Copies one row at a time, because a row of the rectangle is narrower than a row of the
        // image; in rect_ the rows lie back to back.
        const BGRA *src = &live_(x0_, r0_ + r);
        std::copy(src, src + w_, rect_.begin() + ptrdiff_t(r) * w_);
    }
}

void SnapshotView::detach() {
    whole_.detach();
    live_.detach();
    rect_.clear();
    x0_ = r0_ = w_ = h_ = 0;
}

const BGRA &SnapshotView::operator()(int32_t x, int32_t r) const {
    // The order decides the source: a whole snapshot wins, then the copied rectangle, then the
    // live image. Neither view is bounds-checked here, so callers pass coordinates inside the
    // image.
    if (whole_.attached())
        return whole_(x, r);
    if (x >= x0_ && x < x0_ + w_ && r >= r0_ && r < r0_ + h_)
        return rect_[size_t(r - r0_) * w_ + (x - x0_)];
    return live_(x, r); // untouched by the operation: the image is its own "before"
}

// ---- the views --------------------------------------------------------------------------------

ToolPixels::ToolPixels(clsDIB &dib, clsDIB &dibSnap, clsDIB &scratchDIB2)
    : dib_(dib), dibSnap_(dibSnap), scratch2_(scratchDIB2) {}

// Red sits in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
void ToolPixels::setPaint(int32_t color) {
    PaintRed = color & 0xFF;
    PaintGreen = (color >> 8) & 0xFF;
    PaintBlue = (color >> 16) & 0xFF;
}

void ToolPixels::LockDIBBits(int32_t Color) {
    if (!hasImage())
        return;
    // The old snapshot view may point into the bitmap that is created anew on the next line, so it
    // is dropped first.
    releaseViews();
    dibSnap_.CreateBlankDIB(dib_.DIBWidth(), dib_.DIBHeight(), 32, 0xFFFFFF, false);
    // One copy serves for all rows because four-byte pixels leave no padding between them; the
    // image must therefore be 32-bit.
    std::memcpy(dibSnap_.DIBBitsPtr(), dib_.DIBBitsPtr(), size_t(dib_.DIBWidth()) * dib_.DIBHeight() * 4);
    MapDIBToPixelArray(ImagePixels, dib_);
    PixelArrayView s;
    MapDIBToPixelArray(s, dibSnap_);
    SnapPixels.attachWhole(s, ImagePixels);
    setPaint(Color);
}

void ToolPixels::LockDIBBitsRect(int32_t Color, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!hasImage())
        return;
    releaseViews();
    dibSnap_.ClearUp();
    // Has to come before the rectangle is attached, since H() reads the height from this view.
    // With a height of 100, image rows 10 to 20 become memory rows 79 to 89.
    MapDIBToPixelArray(ImagePixels, dib_);
    // Image rows y0..y1 are memory rows H - 1 - y1 .. H - 1 - y0.
    SnapPixels.attachRect(ImagePixels, x0, H() - 1 - y1, x1, H() - 1 - y0);
    setPaint(Color);
}

void ToolPixels::releaseViews() {
    ImagePixels.detach();
    SnapPixels.detach();
}

// The views go first, as one of them may look into the snapshot bitmap freed next. The repaint
// runs last and is skipped when no callback is set.
void ToolPixels::UnlockDIBBits() {
    releaseViews();
    dibSnap_.ClearUp();
    if (RefreshViewFromDIB)
        RefreshViewFromDIB();
}

// ---- pixel writes -----------------------------------------------------------------------------

void ToolPixels::solid(int32_t x, int32_t y) {
    // There is no bounds check here; every caller clips first.
    BGRA &p = px(x, y);
    p.b = uint8_t(PaintBlue), p.g = uint8_t(PaintGreen), p.r = uint8_t(PaintRed);
}

// Starts from the snapshot and not from the current pixel, so marking a pixel twice with the same
// f gives the same colour: black at 0.4 over 255 is 153 both times. Where the snapshot falls back
// to the live image, repeated marks do add up. Callers clip first.
void ToolPixels::snapBlend(int32_t x, int32_t y, float f) {
    const float g = 1.0f - f;
    const BGRA &s = snap(x, y);
    BGRA &p = px(x, y);
    p.b = num::ClampByte(num::RoundHalfEven(double(f) * PaintBlue + double(g) * s.b));
    p.g = num::ClampByte(num::RoundHalfEven(double(f) * PaintGreen + double(g) * s.g));
    p.r = num::ClampByte(num::RoundHalfEven(double(f) * PaintRed + double(g) * s.r));
}

// The clipping gate for the dabs and blocks; f is read only when blend is set.
void ToolPixels::markPixel(int32_t x, int32_t y, bool blend, float f) {
    if (!inside(x, y))
        return;
    if (blend)
        snapBlend(x, y, f);
    else
        solid(x, y);
}

// Weight 0 gives Back and 255 gives Fore: weight 51 with Fore 200 and Back 100 is 40 - 20 + 100 =
// 120. The result is not rounded; that is left to the caller.
double ToolPixels::BlendIntensity(uint8_t Weight, int32_t Fore, int32_t Back) {
    return double(Weight) * Fore / 255 - double(Weight) * Back / 255 + Back;
}

// ---- brush dabs -------------------------------------------------------------------------------

namespace {

// Offsets from lo to hi of one axis of a footprint, each with the offset it is painted at: with the
// odd split, 0 is painted at 0 and at +1 and the positive offsets one further.
struct AxisOffset {
    int32_t offset, painted;
};
// With the split, an even count of offsets covers an odd count of pixels: -2 to 1 is painted at
// -2, -1, 0, 1 and 2. No position comes twice, so no pixel is marked twice.
std::vector<AxisOffset> AxisOffsets(int32_t lo, int32_t hi, bool split) {
    std::vector<AxisOffset> v;
    for (int32_t o = lo; o <= hi; ++o) {
        v.push_back({o, split && o > 0 ? o + 1 : o});
        if (split && o == 0)
            v.push_back({0, 1});
    }
    return v;
}

// Half the thickness of the bar styles, centre included: a bar is 2t - 1 pixels thick, so size 8
// gives t = 3 and five rows.
int32_t BarThickness(int32_t c) {
    if (c <= 3)
        return 1;
    if (c <= 6)
        return 2;
    if (c <= 10)
        return 3;
    if (c <= 16)
        return 4;
    return 5;
}

} // namespace

// Styles 0 and 2 are round, 1 is square, 3 scatters random pixels, 4 is a level bar, 5 an upright
// bar, and 6 and 7 slant in opposite directions. Small sizes have footprints of their own; the
// rest share the general one. Other styles draw nothing.
void ToolPixels::PaintBrushDab(int32_t X, int32_t Y, int32_t Size, int32_t Style, int32_t Percent) {
    if (!ImagePixels.attached() || Style < 0 || Style > 7)
        return;
    Percent = std::clamp(Percent, 0, 100);
    const float f = float(Percent) / 100.0f;
    const int32_t c = Size;
    const bool blend = Percent < 100;
    // Small marks are full blocks for all three styles. Size 2 covers X - 1 to X and Y to Y + 1.
    // Without antialiasing a translucent mark this small is laid solid.
    if (Style <= 2 && c >= 1 && c <= 3) {
        const int32_t J = c / 2;
        for (int32_t y = Y - (c - J - 1); y <= Y + J; ++y)
            for (int32_t x = X - J; x <= X - J + c - 1; ++x)
                markPixel(x, y, blend && AllowAntialiasing, f);
        return;
    }
    if ((Style == 0 || Style == 2) && (c == 4 || c == 5)) {
        const int32_t x0 = X - 2, y0 = Y - 2, x1 = X - 2 + c - 1, y1 = Y - 2 + c - 1;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const bool corner = (x == x0 || x == x1) && (y == y0 || y == y1);
                // Three ways to treat the corners: without antialiasing they are left out, and a
                // translucent dab blends them like the rest. An opaque dab softens them to 40
                // percent, while its other pixels are solid because markPixel then ignores the
                // strength.
                if (!AllowAntialiasing) {
                    if (!corner)
                        markPixel(x, y, false, f);
                } else if (blend) {
                    markPixel(x, y, true, f);
                } else {
                    markPixel(x, y, corner, 0.4f);
                }
            }
        return;
    }
    // The general footprint.
    const int32_t t = BarThickness(c);
    int32_t o;
    switch (Style) {
    case 0:
    case 2:
        o = c + 1;
        break;
    case 1:
        o = c;
        break;
    case 3:
        o = c + 2;
        break;
    case 4:
    case 5:
        o = c + t;
        break;
    default:
        o = c <= 3 ? c + 3 : (c <= 6 ? c + 2 : c + 1);
        break;
    }
    // At least 1, so that the offset ranges below are not empty for the smallest sizes.
    const int32_t L = std::max(o / 2, 1);
    const bool odd = (o % 2) != 0;
    if (Style <= 3) {
        int32_t lim = L, X0 = X;
        if (Style == 0 || Style == 2)
            X0 = X - 1;
        if (Style == 3)
            lim = num::CLng(double(o + 2) / 2);
        const auto cols = AxisOffsets(-lim, lim - 1, odd), rows = AxisOffsets(-lim, lim - 1, odd);
        if (Style == 3)
            ToolRandom::Reseed();
        for (const AxisOffset &dy : rows)
            for (const AxisOffset &dx : cols) {
                const int32_t d2 = dx.offset * dx.offset + dy.offset * dy.offset;
                if (Style != 1) {
                    // Keeps what lies strictly inside the circle of radius lim, by comparing
                    // squares in whole numbers.
                    if (d2 > lim * lim - 1)
                        continue;
                    const double d = std::sqrt(double(d2));
                    // Sizes 6 to 8 need a tighter circle or they look square. At size 6, L is 3
                    // and the limit 2.4, so offset (2, 2) at distance 2.83 drops out while (2, 1)
                    // stays; the result is six pixels wide. Sizes 7 and 8 lose (3, 2) in the same
                    // way.
                    if (Style != 3 && c == 6 && !(d < 0.8 * L))
                        continue;
                    if (Style != 3 && (c == 7 || c == 8) && !(d < 0.85 * L))
                        continue;
                }
                const int32_t x = X0 + dx.painted, y = Y - dy.painted;
                // Tested before the random draws, so pixels off the image use up no numbers; a dab
                // cut by the edge therefore gets another pattern under the same seed.
                if (!inside(x, y))
                    continue;
                if (Style == 3) {
                    const double r1 = ToolRandom::Next(), r2 = ToolRandom::Next();
                    // Both numbers must exceed 0.7, which keeps about 0.3 x 0.3 = 9 percent of the
                    // pixels.
                    if (!(r1 > 0.7 && r2 > 0.7))
                        continue;
                }
                markPixel(x, y, blend, f);
            }
        return;
    }
    // At size 8, t is 3, o is 11 and L is 5: the offsets -11 to 9 with the split paint 22 columns
    // on five rows.
    if (Style == 4) {
        for (int32_t y = Y - t + 1; y <= Y + t - 1; ++y)
            for (const AxisOffset &dx : AxisOffsets(-2 * L - 1, 2 * L - 1, odd))
                markPixel(X + dx.painted, y, blend, f);
        return;
    }
    const auto rows = AxisOffsets(-2 * L - 1, 2 * L - 1, odd);
    if (Style == 5) {
        for (const AxisOffset &dy : rows)
            for (int32_t x = X - t + 1; x <= X + t - 1; ++x)
                markPixel(x, Y - dy.painted, blend, f);
        return;
    }
    // Slants: row k counted from the lowest row upward, each row 2t + 1 pixels, shifted one pixel a row.
    const int32_t x0 = num::CLng(X + double(L) / 2), x1 = num::CLng(X - double(L) / 2);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t y = Y - rows[k].painted;
        const int32_t kk = int32_t(k);
        // Going up, style 6 moves one pixel to the left per row and style 7 one to the right.
        const int32_t from = Style == 6 ? x0 + L - kk : x1 - L - 2 * t + kk;
        for (int32_t x = from; x <= from + 2 * t; ++x)
            markPixel(x, y, blend, f);
    }
}

// Paints solid pixels whatever the opacity. With Edge, Size measures to the far border: Size 4 at
// Left 10 is solid in columns 11 to 13, with a soft border in columns 10 and 14.
void ToolPixels::PaintSquareBlock(int32_t Left, int32_t Top, int32_t Size, bool Edge) {
    if (!ImagePixels.attached())
        return;
    if (Size == 1) {
        PaintBrushDab(Left, Top, 1, 0, 100);
        return;
    }
    if (!Edge) {
        for (int32_t y = Top; y <= Top + Size - 1; ++y)
            for (int32_t x = Left; x <= Left + Size - 1; ++x)
                markPixel(x, y, false, 1);
        return;
    }
    for (int32_t y = Top + 1; y <= Top + Size - 1; ++y)
        for (int32_t x = Left + 1; x <= Left + Size - 1; ++x)
            markPixel(x, y, false, 1);
    const int32_t R = Left + Size, B = Top + Size;
    for (int32_t y = Top; y <= B; ++y)
        for (int32_t x = Left; x <= R; ++x) {
            if (!(x == Left || x == R || y == Top || y == B) || !inside(x, y))
                continue;
            // A pixel already in the paint colour stays, because blending it from the snapshot
            // would wash out solid marks laid earlier in the stroke.
            if (isPaint(px(x, y)))
                continue;
            const bool corner = (x == Left || x == R) && (y == Top || y == B);
            snapBlend(x, y, corner ? 0.3f : 0.4f);
        }
}

// Size 10 gives n = 20 and a radius of 10. Two numbers per pixel must both exceed T, so density 0
// hits about 4 percent, 1 about 16 and any other value about 36.
void ToolPixels::SprayDab(int32_t X, int32_t Y, int32_t Size, int16_t Density, int16_t Percent) {
    if (!ImagePixels.attached())
        return;
    const int32_t n = num::CLng(1.5 * Size + 5);
    const int32_t R = num::CLng(double(n) / 2);
    const double T = Density == 0 ? 0.8 : (Density == 1 ? 0.6 : 0.4);
    ToolRandom::Reseed();
    const float f = float(Percent) / 100.0f, g = 1.0f - f;
    for (int32_t dy = -R; dy <= R - 1; ++dy)
        for (int32_t dx = -R; dx <= R - 1; ++dx) {
            if (dx * dx + dy * dy > R * R - 1)
                continue;
            const int32_t x = X + dx, y = Y - dy;
            if (!inside(x, y))
                continue;
            const double r1 = ToolRandom::Next(), r2 = ToolRandom::Next();
            if (!(r1 > T && r2 > T))
                continue;
            if (Percent == 100) {
                solid(x, y);
            } else {
                // Blends over the current pixel and not the snapshot, so bursts on one spot build
                // up.
                BGRA &p = px(x, y);
                p.b = num::ClampByte(num::RoundHalfEven(double(f) * PaintBlue + double(g) * p.b));
                p.g = num::ClampByte(num::RoundHalfEven(double(f) * PaintGreen + double(g) * p.g));
                p.r = num::ClampByte(num::RoundHalfEven(double(f) * PaintRed + double(g) * p.r));
            }
        }
    // Repaints after each burst while the views stay held.
    if (RefreshViewFromDIB)
        RefreshViewFromDIB();
}

// ---- round nibs and rings ---------------------------------------------------------------------

void ToolPixels::fillEllipticRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The region's right and bottom bounds are exclusive. The fill goes through the device context
    // in ColorToUse, whereas the rings around it use the paint colour of the lock.
    const gdi::HRGN rgn = gdi::CreateEllipticRgn(left, top, right, bottom);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(ColorToUse & 0xFFFFFF));
    gdi::FillRgn(dib_.DIBhDC(), rgn, brush);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(rgn);
}

// A size of 0 or less also returns true, with nothing drawn, so callers go on only with sizes from
// 3 up.
bool ToolPixels::smallMark(int32_t x, int32_t y, int32_t size, int32_t shift2) {
    if (size == 1)
        PaintBrushDab(x, y, 1, 1, 100);
    else if (size == 2)
        PaintBrushDab(x - shift2, y - shift2, 2, 0, 100);
    return size <= 2;
}

void ToolPixels::PaintRoundNib(int32_t x, int32_t y, int32_t size, bool softEdge, bool regionFill) {
    if (!hasImage() || !ImagePixels.attached() || smallMark(x, y, size, 0))
        return;
    if (size <= 5) {
        int32_t x0, y0;
        // The block does not sit alike for all sizes: size 3 starts at x - 1, size 4 at x itself,
        // and size 5 at x - 2 but only one row above y.
        if (size == 3)
            x0 = x - 1, y0 = y - 1;
        else if (size == 4)
            x0 = x, y0 = y;
        else
            x0 = x - 2, y0 = y - 1;
        const int32_t x1 = x0 + size - 1, y1 = y0 + size - 1;
        for (int32_t yy = y0; yy <= y1; ++yy)
            for (int32_t xx = x0; xx <= x1; ++xx) {
                if (!inside(xx, yy))
                    continue;
                const bool corner = (xx == x0 || xx == x1) && (yy == y0 || yy == y1);
                if (!corner)
                    solid(xx, yy);
                else if (!isPaint(px(xx, yy)))
                    snapBlend(xx, yy, 0.4f);
            }
        return;
    }
    if (size == 6) {
        // Quick way out when the nib misses the image; pixels of a partly visible nib are still
        // clipped one by one.
        if (x + 4 < 0 || y + 5 < 0 || x - 4 >= W() || y - 3 >= H())
            return;
        for (int32_t m = -4; m <= 3; ++m)
            for (int32_t o = -4; o <= 3; ++o) {
                if (o * o + m * m > 15)
                    continue;
                const int32_t xx = x + o, yy = y - m;
                if (!inside(xx, yy))
                    continue;
                // Offset (3, 1) at distance 3.16 is solid. Offset (3, 2) at 3.61 belongs to the
                // soft rim and is left out when softEdge is off.
                if (std::sqrt(double(o * o + m * m)) < 3.2)
                    solid(xx, yy);
                else if (softEdge && !isPaint(px(xx, yy)))
                    snapBlend(xx, yy, 0.3f);
            }
        return;
    }
    int32_t l = size / 2;
    const bool odd = (size % 2) != 0;
    if (regionFill) {
        // The region fills the inside, and four rings then cover its hard edge. Size 9 fills x - 3
        // up to x + 3, then l becomes 5 and the rings have radii 5 to 2.
        fillEllipticRegion(x - (l - 1), y - (l - 1), x + (l - 1), y + (l - 1));
        if (odd)
            l += 1;
        for (int32_t i = 0; i <= 3; ++i)
            PaintAAEllipseRing(x, y, l - i, l - i, softEdge, odd);
        return;
    }
    const int32_t r = l + (odd ? 1 : 0);
    PaintSquareBlock(x, y, 1, false);
    // Hard rings fill the inside before the outer three are drawn with the chosen edge. The radius
    // can fall below zero here (size 8 runs from 2 to -1); PaintAAEllipseRing draws nothing for
    // those.
    for (int32_t i = 3; i <= size - 2; ++i)
        PaintAAEllipseRing(x, y + 1, r - i + 1, r - i + 1, false, odd);
    for (int32_t i = 1; i <= 3; ++i)
        PaintAAEllipseRing(x, y + 1, r - i + 1, r - i + 1, softEdge, odd);
    for (int32_t i = size - 2; i <= size; ++i)
        PaintAAEllipseRing(x, y + 1, r - i + 1, r - i + 1, softEdge, odd);
}

// Treats (A, B) as the upper left corner of a one-pixel square and gives each of the four pixels
// under it its share. A = 10.25 puts 0.25 on column 10 and 0.75 on column 11; B = 20 halves each
// between rows 20 and 21. This is why unturned rings subtract 0.5 from their position.
void ToolPixels::ringSample(PixelArrayView &v, int32_t h, double A, double B, uint8_t cr, uint8_t cg,
                            uint8_t cb, bool antialias) {
    const int32_t x0 = num::CLng(A), y0 = num::CLng(B), y1 = num::CLng(B + 1);
    const double wx = 255 * (x0 + 0.5 - A);
    const double wy0 = y0 + 0.5 - B, wy1 = (B + 1) - y1 + 0.5;
    const struct {
        int32_t x, y;
        double w;
    } s[4] = {{x0, y0, wx * wy0},
              {x0 + 1, y0, (255 - wx) * wy0},
              {x0, y1, wx * wy1},
              {x0 + 1, y1, (255 - wx) * wy1}};
    for (const auto &q : s) {
        if (q.x < 0 || q.y < 0 || q.x >= v.width() || q.y >= h)
            continue;
        BGRA &p = v(q.x, h - 1 - q.y);
        // Without antialiasing the weights are ignored and all four pixels take the full colour,
        // so a hard ring is about two pixels thick.
        if (!antialias) {
            p.r = cr, p.g = cg, p.b = cb;
            continue;
        }
        if (p.r == cr && p.g == cg && p.b == cb)
            continue;
        const double o = double(num::ClampByte(num::RoundHalfEven(q.w))) / 255;
        // Blends over the current pixel, so neighbouring samples that share a pixel add up towards
        // the full colour.
        p.b = num::ClampByte(num::RoundHalfEven(p.b - o * (double(p.b) - cb)));
        p.g = num::ClampByte(num::RoundHalfEven(p.g - o * (double(p.g) - cg)));
        p.r = num::ClampByte(num::RoundHalfEven(p.r - o * (double(p.r) - cr)));
    }
}

void ToolPixels::PaintAAEllipseRing(int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool antialiased,
                                    bool odd) {
    if (!hasImage() || !ImagePixels.attached())
        return;
    const int32_t R = num::CLng(double(std::max(rx, ry)));
    // A negative radius gives a negative step: the ring has no samples (the angle would never reach
    // the full turn).
    const float step = R == 0 ? 0.53407073f : 0.53407073f / float(R);
    if (!(step > 0))
        return;
    for (float th = step; th < 6.283185f; th += step) {
        float X = float(rx) * std::cos(th) + float(cx) - 0.5f;
        float Y = float(ry) * std::sin(th) + float(cy) - 0.5f;
        // Pulls the samples right of and below the centre back by one pixel, which makes the ring
        // one pixel less wide and high for odd sizes.
        if (odd) {
            if (X > float(cx))
                X -= 1;
            if (Y > float(cy))
                Y -= 1;
        }
        ringSample(ImagePixels, H(), X, Y, uint8_t(PaintRed), uint8_t(PaintGreen), uint8_t(PaintBlue),
                   antialiased);
    }
}

void ToolPixels::PaintRotatedAAEllipseRing(clsDIB &target, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                           int32_t colour, bool antialias, int32_t angle, bool oddAdjust) {
    if (!target.DIBhDIB() || target.DIBbpp() < 24)
        return;
    PixelArrayView v;
    MapDIBToPixelArray(v, target);
    if (!v.attached())
        return;
    float s = 0, c = 1;
    // An angle of -1 is the mark for "not turned", so a turn of -1 degree cannot be asked for; 359
    // gives the same ellipse.
    if (angle != -1) {
        const float th = float(angle) * 0.017453292f;
        s = std::sin(th), c = std::cos(th);
    }
    int32_t m = num::CLng(double(std::max(rx, ry)));
    if (angle != -1)
        m *= 2;
    // Takes the absolute value, so unlike PaintAAEllipseRing a negative radius is drawn: it walks
    // the same ring from the opposite side. A turned ring is sampled twice as densely.
    const float step = m == 0 ? 0.53407073f : 0.53407073f / float(std::abs(m));
    const uint8_t cr = colour & 0xFF, cg = (colour >> 8) & 0xFF, cb = (colour >> 16) & 0xFF;
    for (float t = 0; t < 6.283185f;) {
        const float next = t + step;
        // For a huge radius the step is too small to change a float angle, and the loop would not
        // end without this test.
        if (!(next > t))
            break;
        t = next;
        float A, B;
        if (angle == -1) {
            A = float(rx) * std::cos(t) + float(cx) - 0.5f;
            B = float(ry) * std::sin(t) + float(cy) - 0.5f;
            if (oddAdjust) {
                if (A > float(cx))
                    A -= 1;
                if (B > float(cy))
                    B -= 1;
            }
        } else {
            const float X = float(rx) * std::cos(t), Y = float(ry) * std::sin(t);
            // Rows count downwards, so a positive angle turns counter-clockwise on the screen: at
            // 90 degrees the point (rx, 0) lands at (cx, cy - rx). The half-pixel shift and
            // oddAdjust apply only to the unturned ring.
            A = float(cx) + X * c + Y * s;
            B = float(cy) - X * s + Y * c;
        }
        ringSample(v, target.DIBHeight(), A, B, cr, cg, cb, antialias);
    }
}

void ToolPixels::DrawArcAntialiased(clsDIB &target, float start, float end, int32_t cx, int32_t cy,
                                    int32_t rx, int32_t ry, int32_t colour, bool blend) {
    if (!target.DIBhDIB() || target.DIBbpp() < 24)
        return;
    PixelArrayView v;
    MapDIBToPixelArray(v, target);
    if (!v.attached() || !std::isfinite(start) || !std::isfinite(end))
        return;
    const int32_t big = std::abs(2 * std::max(rx, ry));
    const float step = big == 0 ? 0.53407073f : 0.53407073f / float(big);
    const uint8_t cr = colour & 0xFF, cg = (colour >> 8) & 0xFF, cb = (colour >> 16) & 0xFF;
    // Samples start itself, and draws nothing when start lies past end. Radius 10 steps by about
    // 0.0267, so a quarter turn from 0 takes 59 samples.
    for (float t = start; t <= end;) {
        ringSample(v, target.DIBHeight(), double(float(rx) * std::cos(t) + float(cx)) - 0.5,
                   double(float(ry) * std::sin(t) + float(cy)) - 0.5, cr, cg, cb, blend);
        const float next = t + step;
        if (!(next > t))
            break; // a radius so large that the step no longer moves the angle
        t = next;
    }
}
