/*
 * Checks the reductions of clsPalDither in two ways: against plain reference versions that apply
 * the rules pixel by pixel, and against small images whose results are worked out by hand. A
 * typical test writes known pixels with Fill, runs one reduction, then compares both results: the
 * bitmap read back by Pixels and the packed buffer from DataPalettized, decoded by IndexAt. Row 0
 * is the first memory row in all these helpers, so a vector index y * W + x means the same pixel
 * throughout. Each test builds its own bitmaps, palettes and reduction object; only the constant
 * kernels and method wrappers are shared.
 */
#include "core/clsPalDither.h"

#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The channels are int rather than uint8_t so that the references can form differences and sums
// below 0 or above 255 without wrapping. Field order is blue, green, red, alpha, and the brace
// initialisers throughout the tests rely on it.
struct Px {
    int b, g, r, a;
    bool operator==(const Px &) const = default;
};
// GoogleTest finds this operator by argument lookup and prints mismatching pixels with it; without
// it a failed comparison would show raw bytes.
std::ostream &operator<<(std::ostream &os, const Px &c) {
    return os << "(b" << c.b << " g" << c.g << " r" << c.r << " a" << c.a << ")";
}

// A 32-bit bitmap whose memory rows hold the given pixels (row 0 first).
void Fill(clsDIB &dib, int w, int h, const std::vector<Px> &px) {
    // A fatal assertion needs a function returning void, and on failure it leaves only Fill, not
    // the test that called it. The vector px must hold at least w * h pixels, since it is indexed
    // without a check.
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF));
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px &c = px[size_t(y * w + x)];
            v(x, y) = {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), uint8_t(c.a)};
        }
    v.detach();
}
std::vector<Px> Pixels(clsDIB &dib) {
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    std::vector<Px> out;
    // Same order as Fill, row by row from memory row 0, so the result can be compared directly
    // with the vector that was filled in or with a reference result.
    for (int y = 0; y < dib.DIBHeight(); ++y)
        for (int x = 0; x < dib.DIBWidth(); ++x)
            out.push_back({v(x, y).b, v(x, y).g, v(x, y).r, v(x, y).a});
    v.detach();
    return out;
}
std::vector<Px> Greys(const std::vector<int> &g, int a = 0) {
    std::vector<Px> v;
    for (int x : g)
        v.push_back({x, x, x, a});
    return v;
}
std::vector<Px> RandomPixels(int n, unsigned seed, bool smooth = false) {
    // The standard fixes the output sequence of mt19937, and braced initialisers are evaluated
    // left to right, so a seed gives the same image on every run and platform. Reordering the
    // draws changes every image built here.
    std::mt19937 rng(seed);
    std::vector<Px> v(static_cast<size_t>(n));
    int i = 0;
    for (auto &c : v) {
        if (smooth) { // gradients with a little noise, so that errors of all sizes and signs occur
            const int k = i++;
            // Blue climbs by 3 a pixel and wraps at 256, and green climbs by 1 every 7 pixels. Red
            // falls from 200 over 150 pixels and starts again; with its noise it stays within
            // 51..202, so it needs no mask.
            c = {(k * 3 + int(rng() % 9)) & 255, (k / 7 + int(rng() % 5)) & 255,
                 (200 - k % 150 + int(rng() % 3)), 9};
        } else {
            c = {int(rng() & 255), int(rng() & 255), int(rng() & 255), int(rng() & 255)};
        }
    }
    return v;
}
// White (1) or black (0) per pixel, and 255 / 0 per channel otherwise: the output of a reduction to
// black and white as a string "BWW..." per pixel.
std::string BW(clsDIB &dib) {
    std::string s;
    // A question mark stands for any pixel that is neither pure black nor pure white, so a
    // reduction that leaves a grey or coloured pixel fails the string comparison instead of
    // passing as one of the two.
    for (const Px &p : Pixels(dib))
        s += p.b == 255 && p.g == 255 && p.r == 255 ? 'W' : (p.b + p.g + p.r == 0 ? 'B' : '?');
    return s;
}

// Turns the two events into one string, such as "P0 P50 P100 E ", so that a test checks their
// values, number and order at once. Both callbacks capture this: a recorder must not be copied or
// moved, and must outlive the last reduction run on d. Attaching one replaces the callbacks set
// before.
struct Recorder {
    std::string log;
    explicit Recorder(clsPalDither &d) {
        d.onProgress = [this](int32_t v) { log += "P" + std::to_string(v) + " "; };
        d.onProgressEnd = [this] { log += "E "; };
    }
};

// Integer division truncating toward zero, written independently of the C++ operator.
int Trunc(int a, int b) {
    // Truncation matters for negative errors: -786 / 16 is -49.125 and gives -49, where a rounding
    // down would give -50.
    return int(std::trunc(double(a) / double(b)));
}

// The error-diffusion reductions to black and white as the text gives them, over a whole error
// plane: kernel taps (dx, dy, weight), divisor, and whether the bounds are the strict ones.
struct TapRef {
    int dx, dy, w;
};
// Returns the pixels a diffusion must leave. It keeps one error cell for every pixel of the image,
// where DiffuseToBW keeps only the few rows its kernel reaches and rotates them, so a mistake in
// that rotation shows up as a difference. Alpha is carried through from the input.
std::vector<Px> ReferenceBW(const std::vector<Px> &in, int W, int H, int weight,
                            const std::vector<TapRef> &taps, int divisor, bool strict) {
    std::vector<Px> px = in;
    long long sum = 0;
    for (const Px &p : px)
        sum += (p.b + p.g + p.r) / 3;
    // The mean of the truncated greys, itself truncated: greys 0, 10, 10 give 20 / 3 = 6. It is
    // taken before any pixel changes, so one threshold serves the whole image.
    const int T = int(sum / (W * H));
    std::vector<int> E(size_t(W * H), 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Px &p = px[size_t(y * W + x)];
            // The cell already holds its full error here, because the taps point only to the right
            // or to lower rows. The sum is scaled once, after accumulating: with weight 15 a sum
            // of 37 adds 370 / 15 = 24. Scaling each term separately would truncate differently.
            int v = (p.b + p.g + p.r) / 3 + Trunc(E[size_t(y * W + x)] * 10, weight);
            v = std::max(0, std::min(255, v));
            const int out = v < T ? 0 : 255;
            p.b = p.g = p.r = out;
            const int e = v - out;
            for (const TapRef &t : taps) {
                const int nx = x + t.dx, ny = y + t.dy;
                if (nx < 0)
                    continue;
                // The right-hand bound is tested only for taps that move right. A tap straight
                // down therefore still reaches the last column under the strict bounds, while a
                // tap with dx 1 stops at column W - 2.
                if (t.dx > 0 && (strict ? !(nx < W - 1) : !(nx <= W - 1)))
                    continue;
                if (t.dy > 0 && (strict ? !(ny < H - 1) : !(ny <= H - 1)))
                    continue;
                E[size_t(ny * W + nx)] += Trunc(e * t.w, divisor);
            }
        }
    return px;
}
// The weights add up to the divisor 42, so the whole error is passed on except for truncation and
// terms cut off at the edges. These tables repeat the ones in clsPalDither.cpp; a weight changed
// there must be changed here too.
const std::vector<TapRef> kStucki = {{1, 0, 8}, {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                                     {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
// The weights add up to 12 of 16. The last tap has weight 0 and adds nothing, but it brings the
// count to four, the number for which DiffuseToBW has its own row loop.
const std::vector<TapRef> kFloyd = {{1, 0, 6}, {-1, 1, 2}, {0, 1, 4}, {1, 1, 0}};
const std::vector<TapRef> kBurke = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4},
                                    {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};

// The palette reduction as the text gives it, with the platform's own lookup for every pixel.
std::vector<Px> ReferencePalette(const std::vector<Px> &in, int W, int H, clsPal &pal, bool diffuse,
                                 std::vector<int> &indices) {
    // Works in the copy itself, so a pixel is looked up only after its neighbours have changed it.
    // Each addition is clamped at once, which makes the visiting order count: 250 + 10 - 10 ends
    // at 245, not 250.
    std::vector<Px> px = in;
    indices.assign(size_t(W * H), 0);
    auto clamp = [](int v) { return std::max(0, std::min(255, v)); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Px &p = px[size_t(y * W + x)];
            // Asks the platform for each pixel anew, where DitherToPaletteN uses the palette's own
            // finder and skips the lookup when a colour repeats. A wrong index can therefore come
            // from the finder as well as from the loop. Blue goes in the low byte, as in that
            // loop.
            const int idx =
                int(gdi::GetNearestPaletteIndex(pal.PALhPal(), uint32_t(p.b | p.g << 8 | p.r << 16)));
            indices[size_t(y * W + x)] = idx;
            // Alpha 0 stands for the reserved byte of the palette entry. With diffusion the whole
            // entry replaces the pixel, alpha included; without it the branch below keeps the
            // pixel's own alpha.
            const Px e{pal.rgbB(uint8_t(idx)), pal.rgbG(uint8_t(idx)), pal.rgbR(uint8_t(idx)), 0};
            if (!diffuse) {
                p = {e.b, e.g, e.r, p.a};
                continue;
            }
            const int eb = p.b - e.b, eg = p.g - e.g, er = p.r - e.r;
            p = e;
            if (std::abs(eb) + std::abs(eg) + std::abs(er) < 4)
                continue;
            auto add = [&](int nx, int ny, int w) {
                Px &q = px[size_t(ny * W + nx)];
                q.b = clamp(q.b + Trunc(eb * w, 16));
                q.g = clamp(q.g + Trunc(eg * w, 16));
                q.r = clamp(q.r + Trunc(er * w, 16));
            };
            if (x < W - 1)
                add(x + 1, y, 7);
            if (y < H - 1)
                add(x, y + 1, 5);
            if (y < H - 1 && x < W - 1)
                add(x + 1, y + 1, 1);
            if (y < H - 1 && x >= 1)
                add(x - 1, y + 1, 3);
        }
    return px;
}

// Reads one index back from the packed rows; the first subscript is the byte in the row, the
// second the row. The leftmost pixel sits in the high-order bits: at 4 bits the byte 0x9A holds 9
// for x = 0 and 10 for x = 1, and at 1 bit x = 10 is bit 5 of byte 1.
int IndexAt(const Array2D<uint8_t> &buf, int bpp, int x, int y) {
    if (bpp == 8)
        return buf(x, y);
    if (bpp == 4)
        return x % 2 == 0 ? buf(x / 2, y) >> 4 : buf(x / 2, y) & 15;
    return (buf(x / 8, y) >> (7 - x % 8)) & 1;
}

using BWMethod = std::function<bool(clsPalDither &, clsDIB &)>;
// The wrappers give all four black-and-white methods one signature so that tests can loop over
// them. Weight 15 passes on two thirds of the accumulated error (10 / 15).
const BWMethod kStuckiM = [](clsPalDither &d, clsDIB &b) { return d.DitherToBW_Stucki(b, 15); };
const BWMethod kFloydM = [](clsPalDither &d, clsDIB &b) { return d.DitherToBW_FloydSteinberg(b, 15); };
const BWMethod kBurkeM = [](clsPalDither &d, clsDIB &b) { return d.DitherToBW_Burke(b, 15); };
const BWMethod kOrderedM = [](clsPalDither &d, clsDIB &b) { return d.DitherToBW_Ordered(b); };

} // namespace

// ---- black and white ---------------------------------------------------------------------------

TEST(clsPalDitherBW, KernelsMatchTheWrittenRulesOnRandomImages) {
    struct Case {
        const char *name;
        BWMethod m;
        const std::vector<TapRef> *taps;
        int divisor;
        bool strict;
    };
    const Case cases[] = {{"Stucki", kStuckiM, &kStucki, 42, true},
                          {"Floyd-Steinberg variant", kFloydM, &kFloyd, 16, false},
                          {"Burkes", kBurkeM, &kBurke, 32, false}};
    // Weight 10 leaves the error unscaled, 15 shrinks it, and 7 and 1 enlarge it, which drives
    // values into the clamp. The 37 x 23 image has inner columns where every tap lands inside, 2
    // to 33 for Stucki. At width 5 Stucki has none, so there each term goes through the bounds
    // checks.
    for (const Case &c : cases)
        for (int weight : {15, 10, 7, 1})
            for (auto [W, H] :
                 {std::pair{37, 23}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}, std::pair{5, 4}}) {
                const auto in = RandomPixels(W * H, unsigned(W * 31 + H + weight), W > 30);
                clsDIB dib;
                Fill(dib, W, H, in);
                clsPalDither d;
                bool ok;
                // The divisor tells the kernels apart here, because this loop varies the weight
                // while the wrappers above fix it at 15.
                if (c.divisor == 42)
                    ok = d.DitherToBW_Stucki(dib, weight);
                else if (c.divisor == 16)
                    ok = d.DitherToBW_FloydSteinberg(dib, weight);
                else
                    ok = d.DitherToBW_Burke(dib, weight);
                ASSERT_TRUE(ok);
                const auto want = ReferenceBW(in, W, H, weight, *c.taps, c.divisor, c.strict);
                ASSERT_EQ(Pixels(dib), want) << c.name << " " << W << "x" << H << " weight " << weight;
                // The index buffer holds the result: bit set for white.
                const auto buf = d.DataPalettized();
                // Rows are padded to four bytes: width 37 needs (37 + 31) / 32 * 4 = 8 bytes,
                // width 1 needs 4.
                ASSERT_EQ(buf.count(1), (W + 31) / 32 * 4);
                ASSERT_EQ(buf.count(2), H);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        ASSERT_EQ(IndexAt(buf, 1, x, y), want[size_t(y * W + x)].b == 255 ? 1 : 0);
            }
}

TEST(clsPalDitherBW, BoundariesOfTheKernels) {
    // Greys 0, 10, 10 in a row or a column (threshold 20 \ 3 = 6): the middle pixel turns white with
    // an error of -245, which darkens the last pixel to black wherever it reaches it; under Stucki it
    // never does (its x + 1 term stops short of the last column, its next-row terms short of the
    // last row). Greys 100, 100, 130 (threshold 110) show the truncation: under the Floyd-Steinberg
    // variant the last pixel gets -131 x 6 \ 16 = -49, and 130 + -490 \ 15 = 98 is black.
    struct Case {
        std::vector<int> greys;
        BWMethod m;
        const char *row, *column;
    };
    // Burke differs between row and column for 100, 100, 130. The middle pixel gets 25 * 10 / 15 =
    // 16, turns white at 116 and leaves -139. In the row the last pixel collects 12 from the first
    // and -34 from the second, so 130 - 14 = 116 stays white. In the column no tap reaches two
    // rows down, so it gets -34 alone, and 130 - 22 = 108 is black.
    const Case cases[] = {{{0, 10, 10}, kStuckiM, "BWW", "BWW"},    {{0, 10, 10}, kFloydM, "BWB", "BWB"},
                          {{0, 10, 10}, kBurkeM, "BWB", "BWB"},     {{100, 100, 130}, kStuckiM, "BWW", "BWW"},
                          {{100, 100, 130}, kFloydM, "BWB", "BWB"}, {{100, 100, 130}, kBurkeM, "BWW", "BWB"}};
    for (const Case &c : cases) {
        clsDIB row, column;
        Fill(row, 3, 1, Greys(c.greys));
        Fill(column, 1, 3, Greys(c.greys));
        clsPalDither d;
        ASSERT_TRUE(c.m(d, row));
        ASSERT_TRUE(c.m(d, column));
        EXPECT_EQ(BW(row), c.row) << c.greys[0] << " " << c.greys[2];
        EXPECT_EQ(BW(column), c.column) << c.greys[0] << " " << c.greys[2];
    }
}

TEST(clsPalDitherBW, PlainImagesAndAlpha) {
    // The ordered dither is left out of the black image because its thresholds are fixed: level 1
    // turns white only where the matrix holds 1. The diffusions stay white throughout, since the
    // clamp keeps every value at 0 or more and the threshold is 0.
    for (const BWMethod *m : {&kStuckiM, &kFloydM, &kBurkeM}) {
        clsDIB black;
        Fill(black, 5, 4, Greys(std::vector<int>(20, 0), 77));
        clsPalDither d;
        ASSERT_TRUE((*m)(d, black));
        EXPECT_EQ(BW(black), std::string(20, 'W')) << "threshold 0: nothing is below it";
        for (const Px &p : Pixels(black))
            ASSERT_EQ(p.a, 77) << "alpha bytes are kept";
    }
    // White stays white in both schemes: the mean is 255 and no pixel is below it, and in the
    // ordered dither the level is 255 / 16 + 1 = 16, which is not below the largest threshold, 16.
    for (const BWMethod *m : {&kStuckiM, &kFloydM, &kBurkeM, &kOrderedM}) {
        clsDIB white;
        Fill(white, 5, 4, Greys(std::vector<int>(20, 255), 3));
        clsPalDither d;
        ASSERT_TRUE((*m)(d, white));
        EXPECT_EQ(BW(white), std::string(20, 'W'));
        for (const Px &p : Pixels(white))
            ASSERT_EQ(p.a, 3);
    }
}

TEST(clsPalDitherBW, OrderedDither) {
    clsPalDither d;
    clsDIB dark; // level 1 everywhere: white only where the matrix holds 1
    Fill(dark, 9, 6, Greys(std::vector<int>(54, 15), 200));
    ASSERT_TRUE(d.DitherToBW_Ordered(dark));
    const auto px = Pixels(dark);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool white = x % 4 == 0 && y % 4 == 0;
            ASSERT_EQ(px[size_t(y * 9 + x)], (Px{white ? 255 : 0, white ? 255 : 0, white ? 255 : 0, 200}))
                << x << "," << y;
            ASSERT_EQ(IndexAt(d.DataPalettized(), 1, x, y), white ? 1 : 0);
        }
    // Grey 128 is level 9: white where the matrix holds 9 or less, nine cells of sixteen, and the
    // grey is (b + g + r) \ 3: (130, 128, 127) is 128 too.
    clsDIB mid;
    Fill(mid, 4, 4, std::vector<Px>(16, {130, 128, 127, 0}));
    ASSERT_TRUE(d.DitherToBW_Ordered(mid));
    // Level 9 traced through the matrix rows: 1, 13, 4, 16 gives WBWB; 9, 5, 12, 8 gives WWBW, as
    // an equal threshold counts as white; 3, 15, 2, 14 gives WBWB; 11, 7, 10, 6 gives BWBW.
    EXPECT_EQ(BW(mid), "WBWB"
                       "WWBW"
                       "WBWB"
                       "BWBW");
}

TEST(clsPalDitherBW, StuckiPacksRowsOfFourBytes) {
    // Every grey is 0 or 255 and the threshold is 6 * 255 / 10 = 153, so no pixel leaves an error
    // and the picture comes out unchanged. Only the packing is tested: ten pixels fill one byte
    // and two bits of the next, then two padding bytes.
    std::vector<int> g = {255, 0, 255, 255, 0, 0, 255, 0, 255, 255};
    std::vector<Px> px = Greys(g);
    for (int i = 0; i < 10; ++i)
        px.push_back(px[size_t(i)]);
    clsDIB dib;
    Fill(dib, 10, 2, px);
    clsPalDither d;
    ASSERT_TRUE(d.DitherToBW_Stucki(dib, 15));
    const auto buf = d.DataPalettized();
    ASSERT_EQ(buf.count(1), 4);
    ASSERT_EQ(buf.count(2), 2);
    EXPECT_EQ(BW(dib).substr(0, 10), "WBWWBBWBWW");
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(buf(0, y), 0b10110010);
        EXPECT_EQ(buf(1, y), 0b11000000);
        EXPECT_EQ(buf(2, y), 0);
        EXPECT_EQ(buf(3, y), 0);
    }
}

TEST(clsPalDitherBW, RefusesWhatItCannotReduce) {
    clsPalDither d;
    Recorder rec(d);
    clsDIB empty, dib24, ok;
    ASSERT_TRUE(dib24.CreateBlankDIB(4, 4, 24));
    Fill(ok, 4, 4, Greys(std::vector<int>(16, 9)));
    for (const BWMethod *m : {&kStuckiM, &kFloydM, &kBurkeM, &kOrderedM}) {
        EXPECT_FALSE((*m)(d, empty));
        EXPECT_FALSE((*m)(d, dib24)) << "the pixel view needs 32-bit memory";
    }
    EXPECT_FALSE(d.DitherToBW_Stucki(ok, 0)) << "a weight of 0 would divide by zero";
    EXPECT_FALSE(d.DitherToBW_Burke(ok, -3));
    EXPECT_EQ(rec.log, "");
    // The buffer was never dimensioned, so each refusal came before the allocation as well as
    // before the first event.
    EXPECT_FALSE(d.DataPalettized().dimensioned());
}

TEST(clsPalDither, EventSequences) {
    struct Case {
        const char *name;
        std::function<bool(clsPalDither &, clsDIB &, clsPal &)> run;
        int h;
        const char *log;
    };
    // The method is captured by value, because the returned function outlives the parameter m. The
    // palette argument is ignored, so that black-and-white and palette reductions fit one table.
    auto bw = [](const BWMethod &m) { return [m](clsPalDither &d, clsDIB &b, clsPal &) { return m(d, b); }; };
    auto p01 = [](clsPalDither &d, clsDIB &b, clsPal &p) { return d.DitherToPalette01(b, p); };
    auto p16 = [](clsPalDither &d, clsDIB &b, clsPal &p) { return d.DitherToPalette16(b, p); };
    auto p256 = [](clsPalDither &d, clsDIB &b, clsPal &p) { return d.DitherToPalette256(b, p, false); };
    // One row gives no percentage except in Palette01, which divides by H instead of H - 1 and so
    // ends below 100. Floyd and Burke raise the end event after the threshold pass too, Stucki
    // only once. Nine rows show halves rounded to even: 1 / 8 is 12.5 and gives 12, 3 / 8 is 37.5
    // and gives 38.
    const Case cases[] = {
        {"Stucki", bw(kStuckiM), 1, "E "},
        {"Stucki", bw(kStuckiM), 3, "P0 P50 P100 P0 P50 P100 E "},
        {"Floyd", bw(kFloydM), 1, "E E "},
        {"Floyd", bw(kFloydM), 3, "P0 P50 P100 E P0 P50 P100 E "},
        {"Burke", bw(kBurkeM), 1, "E E "},
        {"Burke", bw(kBurkeM), 3, "P0 P50 P100 E P0 P50 P100 E "},
        {"Ordered", bw(kOrderedM), 1, "E "},
        {"Ordered", bw(kOrderedM), 3, "P0 P50 P100 E "},
        {"Palette01", p01, 1, "P0 E "},
        {"Palette01", p01, 2, "P0 P50 E "},
        {"Palette01", p01, 3, "P0 P33 P67 E "},
        {"Palette16", p16, 1, "E "},
        {"Palette16", p16, 3, "P0 P50 P100 E "},
        {"Palette256", p256, 1, "E "},
        {"Palette256", p256, 9, "P0 P12 P25 P38 P50 P62 P75 P88 P100 E "},
    };
    for (const Case &c : cases) {
        clsDIB dib;
        Fill(dib, 3, c.h, RandomPixels(3 * c.h, 4));
        clsPal pal;
        pal.CreatePalette2();
        clsPalDither d;
        Recorder rec(d);
        ASSERT_TRUE(c.run(d, dib, pal));
        EXPECT_EQ(rec.log, c.log) << c.name << " with " << c.h << " rows";
    }
}

// ---- palettes ----------------------------------------------------------------------------------

TEST(clsPalDither, Palette01PacksBlackAndWhite) {
    // Width 13: the second byte of a row holds pixels 8..12 in bits 7..3.
    std::vector<Px> px;
    const char *pattern = "BWBBWWWBWBWWB";
    // Black pixels carry alpha 255 and white ones alpha 0, so a test for black that included the
    // alpha byte would fail here.
    for (int i = 0; i < 13; ++i)
        px.push_back(pattern[i] == 'B' ? Px{0, 0, 0, 255} : Px{255, 255, 255, 0});
    px[1] = {0, 0, 1, 0}; // red 1 is not black
    px[5] = {0, 200, 0, 0};
    clsDIB dib;
    Fill(dib, 13, 1, px);
    const auto before = Pixels(dib);

    clsPal bw, wb, rb;
    bw.CreatePalette2();
    // Swaps the two colours so that entry 0 is white and entry 1 black. The method looks only at
    // whether entry 0 is black, which is why the red and blue palette below gives the same bits as
    // this one.
    wb.CreatePalette2();
    wb.setrgbR(0, 255), wb.setrgbG(0, 255), wb.setrgbB(0, 255);
    wb.setrgbR(1, 0), wb.setrgbG(1, 0), wb.setrgbB(1, 0);
    rb.CreatePalette2();
    rb.setrgbR(0, 255), rb.setrgbG(0, 0), rb.setrgbB(0, 0);
    rb.setrgbR(1, 0), rb.setrgbG(1, 0), rb.setrgbB(1, 255);
    clsPalDither d;
    // Bits: 1 for non-black under black-first palettes, else reversed; padding bits stay 0.
    ASSERT_TRUE(d.DitherToPalette01(dib, bw));
    auto buf = d.DataPalettized();
    ASSERT_EQ(buf.count(1), 4);
    EXPECT_EQ(buf(0, 0), 0b01001110);
    EXPECT_EQ(buf(1, 0), 0b10110000);
    EXPECT_EQ(buf(2, 0), 0);
    ASSERT_TRUE(d.DitherToPalette01(dib, wb));
    buf = d.DataPalettized();
    EXPECT_EQ(buf(0, 0), 0b10110001);
    EXPECT_EQ(buf(1, 0), 0b01001000);
    ASSERT_TRUE(d.DitherToPalette01(dib, rb)); // no black entry: black pixels give 1
    EXPECT_EQ(d.DataPalettized()(0, 0), 0b10110001);
    EXPECT_EQ(Pixels(dib), before) << "no pixel changes";
}

TEST(clsPalDither, Palette16PacksNibbles) {
    clsPal vga;
    vga.CreatePalette16();
    clsDIB dib; // red, green, blue: entries 9, 10, 12
    Fill(dib, 3, 2,
         {{0, 0, 255, 7},
          {0, 255, 0, 7},
          {255, 0, 0, 7},
          {255, 255, 255, 7},
          {0, 0, 0, 7},
          {192, 192, 192, 7}});
    clsPalDither d;
    ASSERT_TRUE(d.DitherToPalette16(dib, vga, false));
    const auto buf = d.DataPalettized();
    ASSERT_EQ(buf.count(1), 4);
    EXPECT_EQ(buf(0, 0), 0x9A);
    EXPECT_EQ(buf(1, 0), 0xC0);
    EXPECT_EQ(buf(2, 0), 0);
    // Entries 15, 0 and 7 for white, black and light grey. With an odd width the low nibble of the
    // last used byte belongs to no pixel and stays 0.
    EXPECT_EQ(buf(0, 1), 0xF0);
    EXPECT_EQ(buf(1, 1), 0x70);
    for (const Px &p : Pixels(dib))
        EXPECT_EQ(p.a, 7) << "without diffusion alpha bytes stay";
}

TEST(clsPalDither, DiffusionOnlyFromAnErrorOfFour) {
    // Pixel 1 (b127, g127, r128) is nearer black; one more blue makes it nearer white. Pixel 0
    // misses black by blue 3 and green 1 (sum 4: 3 x 7 \ 16 = 1 reaches pixel 1) or by blue 3 only
    // (sum 3: dropped).
    struct Case {
        Px first;
        int secondIndex;
    };
    // With the carried blue, pixel 1 becomes (128, 127, 128): its squared distance is 48897 to
    // black and 48642 to white, so the index is 1. Unchanged at (127, 127, 128) the two distances
    // swap and the index is 0. The green error of 1 carries nothing, as 1 * 7 / 16 is 0.
    for (const Case &c : {Case{{3, 1, 0, 50}, 1}, Case{{3, 0, 0, 50}, 0}})
        for (bool at256 : {false, true}) {
            clsPal two;
            two.CreatePalette2();
            clsDIB dib;
            Fill(dib, 2, 1, {c.first, {127, 127, 128, 50}});
            clsPalDither d;
            ASSERT_TRUE(at256 ? d.DitherToPalette256(dib, two) : d.DitherToPalette16(dib, two));
            EXPECT_EQ(IndexAt(d.DataPalettized(), at256 ? 8 : 4, 1, 0), c.secondIndex);
            if (!at256) {
                for (const Px &p : Pixels(dib))
                    EXPECT_EQ(p.a, 0) << "with diffusion alpha = the entry's reserved byte";
            }
        }
}

TEST(clsPalDither, PaletteReductionMatchesTheWrittenRules) {
    const int W = 41, H = 29;
    const auto in = RandomPixels(W * H, 12, true);
    clsDIB src;
    Fill(src, W, H, in);
    clsPal optimal, vga, grey;
    optimal.CreateOptimal(src, 256);
    vga.CreatePalette16();
    grey.CreateGrays(16);
    struct Case {
        clsPal *pal;
        int bpp;
    };
    // The 16-entry palette runs at both depths, so the same colours are checked in nibbles and in
    // whole bytes. A row of 41 pixels takes 24 bytes at 4 bits and 44 at 8 bits.
    for (const Case &c : {Case{&optimal, 8}, Case{&vga, 4}, Case{&vga, 8}, Case{&grey, 4}})
        for (bool diffuse : {true, false}) {
            clsDIB dib;
            // A fresh bitmap for every run, because a reduction writes its colours back over the
            // pixels it reads.
            Fill(dib, W, H, in);
            clsPalDither d;
            ASSERT_TRUE(c.bpp == 8 ? d.DitherToPalette256(dib, *c.pal, diffuse)
                                   : d.DitherToPalette16(dib, *c.pal, diffuse));
            std::vector<int> idx;
            const auto want = ReferencePalette(in, W, H, *c.pal, diffuse, idx);
            const auto buf = d.DataPalettized();
            ASSERT_EQ(buf.count(1), (c.bpp * W + 31) / 32 * 4);
            ASSERT_EQ(buf.count(2), H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(IndexAt(buf, c.bpp, x, y), idx[size_t(y * W + x)])
                        << x << "," << y << " diffuse " << diffuse;
            const auto got = Pixels(dib);
            for (size_t i = 0; i < got.size(); ++i) {
                // At 8 bits the result comes back through a copy: compare the colours only.
                ASSERT_EQ((Px{got[i].b, got[i].g, got[i].r, 0}), (Px{want[i].b, want[i].g, want[i].r, 0}))
                    << i;
                if (c.bpp == 4) {
                    ASSERT_EQ(got[i].a, want[i].a) << i;
                }
            }
        }
}

TEST(clsPalDither, Palette256TakesAnyDepth) {
    clsDIB src;
    Fill(src, 6, 5, RandomPixels(30, 6));
    clsDIB dib24;
    ASSERT_TRUE(dib24.CreateBlankDIB(6, 5, 24));
    gdi::BitBlt(dib24.DIBhDC(), 0, 0, 6, 5, src.DIBhDC(), 0, 0, gdi::SRCCOPY);
    clsPal vga;
    vga.CreatePalette16();
    clsPalDither d;
    ASSERT_TRUE(d.DitherToPalette256(dib24, vga, false));
    const auto buf = d.DataPalettized();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const gdi::COLORREF c =
                gdi::GetPixel(dib24.DIBhDC(), x, 4 - y); // memory row y is image row 4 - y
            const int i = buf(x, y);
            EXPECT_EQ(c, gdi::RGB(vga.rgbR(uint8_t(i)), vga.rgbG(uint8_t(i)), vga.rgbB(uint8_t(i))))
                << x << "," << y;
        }
}

TEST(clsPalDither, PaletteFailures) {
    clsPal vga, none, web;
    vga.CreatePalette16();
    none.CreateBlankPalette(16); // no handle
    web.CreateWebsafe();
    clsDIB empty, dib, dib24;
    Fill(dib, 4, 4, RandomPixels(16, 2));
    ASSERT_TRUE(dib24.CreateBlankDIB(4, 4, 24));
    clsPalDither d;
    // A successful reduction first fills the index buffer, so that the refusals below have
    // contents to preserve. The recorder is attached only afterwards; its log must stay empty.
    ASSERT_TRUE(d.DitherToPalette16(dib, vga));
    const auto kept = d.DataPalettized();
    Recorder rec(d);
    EXPECT_FALSE(d.DitherToPalette01(empty, vga));
    EXPECT_FALSE(d.DitherToPalette16(empty, vga));
    EXPECT_FALSE(d.DitherToPalette256(empty, vga));
    EXPECT_FALSE(d.DitherToPalette16(dib, none));
    EXPECT_FALSE(d.DitherToPalette256(dib, none));
    EXPECT_FALSE(d.DitherToPalette16(dib, web)) << "216 entries do not fit in a nibble";
    EXPECT_FALSE(d.DitherToPalette16(dib24, vga)) << "works in place: needs 32-bit memory";
    EXPECT_FALSE(d.DitherToPalette01(dib24, vga));
    EXPECT_EQ(rec.log, "");
    EXPECT_EQ(d.DataPalettized(), kept) << "the index buffer stays as it was";
    d.ClearUp();
    EXPECT_FALSE(d.DataPalettized().dimensioned());
}

TEST(clsPalDither, Palette256OnATopDownBitmapWorksInImageRowsFromTheBottom) {
    // The 8-bit reduction runs on a bottom-up copy: on a top-down bitmap it visits the image from
    // its bottom row, as on a bottom-up one, and gives the same indices and the same picture.
    const int W = 23, H = 17;
    clsDIB bottomUp, topDown;
    Fill(bottomUp, W, H, RandomPixels(W * H, 21, true));
    ASSERT_TRUE(topDown.CreateBlankDIB(W, H, 32, 0xFFFFFF, true));
    // The blit copies by image coordinates, so both bitmaps show the same picture while their
    // memory rows run in opposite orders. It must come before the reductions, as must building the
    // palette, since the first reduction overwrites bottomUp.
    gdi::BitBlt(topDown.DIBhDC(), 0, 0, W, H, bottomUp.DIBhDC(), 0, 0, gdi::SRCCOPY);
    clsPal pal;
    pal.CreateOptimal(bottomUp, 64);
    clsPalDither a, b;
    ASSERT_TRUE(a.DitherToPalette256(bottomUp, pal, true));
    ASSERT_TRUE(b.DitherToPalette256(topDown, pal, true));
    // Diffusion depends on the order in which rows are visited, so equal buffers show that both
    // runs started from the same image row. The pictures are then compared with GetPixel, which
    // uses image coordinates whatever the memory order.
    EXPECT_EQ(a.DataPalettized(), b.DataPalettized());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(gdi::GetPixel(topDown.DIBhDC(), x, y), gdi::GetPixel(bottomUp.DIBhDC(), x, y))
                << x << "," << y;
}
