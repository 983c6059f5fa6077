// Mosaic, grain, noise and drop shadow. The random members are checked against a replay of the
// shared generator from the same seed.
#include "effects/clsDIBFilter.h"
#include "effects/clsDIBFilter_testkit.h"
#include "platform/sys/Rnd.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fxtest;

namespace {

// A picture where every pixel is told apart by its position.
int32_t Pos(int x, int y) {
    // Coordinates up to 25 keep x * 10 and y * 10 within a byte, so positions stay distinct; the
    // largest used here is row 19.
    return Rgb(x * 10, y * 10, 5);
}

TEST(Pixelate, BlocksTakeThePixelOneOnFromTheirCorner) {
    clsDIBFilter f;
    Events ev(f);
    Img img(7, 7);
    img.fill(Pos);
    // Blocks start at 0, 3 and 6 and also fill the row and column where the next block starts,
    // which that block then overwrites. The block at 6 has no pixel at 7 to sample and is skipped,
    // so row and column 6 keep what the block at 3 wrote. That leaves just the samples at 1 and 4.
    f.Pixelate(img.dib, 3);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(img.at(x, y), Pos(x < 3 ? 1 : 4, y < 3 ? 1 : 4)) << x << "," << y;
    // Progress comes once per block row, at y = 0, 3 and 6 of a last row 6.
    EXPECT_EQ(ev.progress, (std::vector<int32_t>{0, 50, 100}));
    EXPECT_EQ(ev.ends, 1);
    EXPECT_EQ(f.LastPercent(), 100);
    EXPECT_TRUE(img.alphaKept());

    ev.clear();
    Img narrow(6, 20);
    narrow.fill(Pos);
    const auto before = narrow.pixels();
    f.Pixelate(narrow.dib, 3);
    // An all-black mask puts every pixel inside the shape, so only the width of 6 can stop the
    // call.
    Img mask(6, 20, kBlack);
    f.Pixelate2(narrow.dib, mask.dib, 3);
    EXPECT_EQ(narrow.pixels(), before);
    EXPECT_TRUE(ev.none());
}

TEST(Pixelate2, FillsOnlyInsideTheMask) {
    clsDIBFilter f;
    Img img(9, 9), mask(9, 9, kBlack);
    img.fill(Pos);
    mask.set(0, 0, kWhite); // the corner of block (0, 0) lies outside: the block is left
    mask.set(5, 4, kWhite); // block (3, 3) stops at its first pixel outside
    // Block (3, 3) fills row 3 and then (3, 4) and (4, 4) before it meets the white pixel at (5,
    // 4). That ends the whole block, not just the row, so row 5 keeps its colours from column 4
    // on.
    f.Pixelate2(img.dib, mask.dib, 3);
    EXPECT_EQ(img.at(1, 1), Pos(1, 1));
    EXPECT_EQ(img.at(2, 2), Pos(2, 2));
    EXPECT_EQ(img.at(3, 3), Pos(4, 4));
    EXPECT_EQ(img.at(5, 3), Pos(4, 4));
    EXPECT_EQ(img.at(4, 4), Pos(4, 4));
    EXPECT_EQ(img.at(5, 4), Pos(5, 4)) << "the first pixel outside and the rest of the block keep theirs";
    EXPECT_EQ(img.at(4, 5), Pos(4, 5));
    EXPECT_EQ(img.at(7, 7), Pos(7, 7)) << "block (6, 6) samples (7, 7) itself";
    EXPECT_EQ(img.at(6, 7), Pos(7, 7));

    // A mask smaller than the image: what it does not cover lies outside the shape.
    Img big(9, 9), small(7, 7, kBlack);
    big.fill(Pos);
    // The mask ends at column and row 6. Block (3, 3) fits within it and is filled, while blocks
    // starting at 6 would sample at 7, beyond the mask, and are left out.
    f.Pixelate2(big.dib, small.dib, 3);
    EXPECT_EQ(big.at(4, 4), Pos(4, 4));
    EXPECT_EQ(big.at(3, 5), Pos(4, 4));
    EXPECT_EQ(big.at(8, 8), Pos(8, 8));
    EXPECT_EQ(big.at(7, 2), Pos(7, 2));
}

TEST(Grainize, DividesThePackedColourOfSomePixels) {
    Img img(20, 10);
    img.fill([](int x, int) { return x % 2 ? kWhite : Rgb(10, 20, 30); });
    // The expected pixels are drawn first, one number per pixel in row order, as Grainize draws
    // them.
    sys::Randomize(4242);
    std::vector<int32_t> expected;
    int divided = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // With weight 1.6 the divisor is 1 or 2, and 2 needs a draw of at least 0.625.
            const int d = int(std::floor(sys::Rnd() * 1.6f)) + 1;
            divided += d == 2;
            // The three channels are halved as one number with red lowest and blue highest. White
            // is 16777215; its half, 8388607.5, rounds to the even 8388608, which is blue 128 with
            // red and green 0. For 10, 20, 30 no remainder crosses a channel, so each is simply
            // halved.
            expected.push_back(d == 1 ? img.at(x, y) : (x % 2 ? Rgb(0, 0, 128) : Rgb(5, 10, 15)));
        }
    // Guards against a seed that would leave nearly all pixels undivided and make the comparison
    // say little.
    ASSERT_GT(divided, 20);
    clsDIBFilter f;
    Events ev(f);
    // The replay has used up numbers, so the generator must be set back to the same seed before
    // the filter draws.
    sys::Randomize(4242);
    f.Grainize(img.dib, 1.6f);
    EXPECT_EQ(img.pixels(), expected);
    EXPECT_EQ(ev.progress, RowProgress(10));
    EXPECT_EQ(ev.ends, 1);
    EXPECT_TRUE(img.alphaKept());

    ev.clear();
    Img row(9, 1, kWhite);
    // With weight 1 a draw below 1 always floors to 0, so the divisor is 1 and nothing changes.
    f.Grainize(row.dib, 1.0f);
    EXPECT_EQ(row.pixels(), std::vector<int32_t>(9, kWhite));
    EXPECT_TRUE(ev.progress.empty()) << "one row: only ProgressEnd";
    EXPECT_EQ(ev.ends, 1);
}

// What AddNoise gives, drawn from the generator in its order.
std::vector<int32_t> ReplayNoise(const Img &img, int percent, bool random) {
    // Integer division, as in the filter: 30 percent gives a strength of 38 and a half of 19, so a
    // channel moves by at most 19 either way.
    const int A = percent * 128 / 100, h = A / 2;
    std::vector<int32_t> out;
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const BGRA &p = img.v(x, y);
            // A pixel that is passed over uses one number, a changed one four. Taking a different
            // count here would shift every later pixel.
            if (random && !(sys::Rnd() * 100.0 > percent)) {
                out.push_back(img.at(x, y));
                continue;
            }
            auto ch = [&](int c) {
                const double v = std::nearbyint(double(sys::Rnd()) * A + (c - h));
                return std::clamp(int(v), 0, 255);
            };
            // Declarators in one declaration are evaluated from left to right, which fixes the
            // drawing order as blue, green, red.
            const int b = ch(p.b), g = ch(p.g), r = ch(p.r);
            out.push_back(Rgb(r, g, b));
        }
    return out;
}

TEST(AddNoise, ChangesAShareOfThePixelsByUpToTheStrength) {
    struct Case {
        int percent;
        bool random;
    };
    for (const Case c : {Case{30, true}, Case{10, false}, Case{20, true}, Case{0, true}, Case{100, true}}) {
        Img img(13, 5); // not square: every pixel once
        img.fill([](int x, int y) { return Rgb(x * 19, 128, 255 - y * 50); });
        const auto before = img.pixels();
        sys::Randomize(99);
        // The replay reads the image, so it has to run before AddNoise changes it.
        const auto expected = ReplayNoise(img, c.percent, c.random);
        clsDIBFilter f;
        Events ev(f);
        sys::Randomize(99);
        f.AddNoise(img.dib, c.percent, c.random);
        EXPECT_EQ(img.pixels(), expected) << c.percent << " " << c.random;
        EXPECT_TRUE(ev.none());
        EXPECT_TRUE(img.alphaKept());
        // Both ends leave the image alone for different reasons: at 0 the strength is 0, so chosen
        // pixels move by nothing, and at 100 no draw times 100 exceeds the limit, so no pixel is
        // chosen.
        if (c.percent == 0 || c.percent == 100)
            EXPECT_EQ(img.pixels(), before) << c.percent;
        else
            EXPECT_NE(img.pixels(), before);
    }
}

// ---- drop shadow ---------------------------------------------------------------------------------

// A white 12 x 12 image and a mask whose object is the black square 3..5 x 3..5.
struct Scene {
    // The object gets a colour that is no grey, so a shadow painted over it would be noticed.
    Img img{12, 12, kWhite};
    Img mask{12, 12, kWhite};
    Scene() {
        for (int y = 3; y <= 5; ++y)
            for (int x = 3; x <= 5; ++x)
                mask.set(x, y, kBlack), img.set(x, y, Rgb(1, 2, 3));
    }
};

TEST(AddShadow, TwoTonesBesideTheObject) {
    clsDIBFilter f;
    Events ev(f);
    Scene s;
    // Weight 0 mixes white with 224 to 239.5, rounded to 240, in the outer pass. The inner pass
    // gives 0.7 x 207 + 0.3 x 240 = 217 over that, or 0.3 x 255 + 144.9 = 221 on bare white.
    f.AddShadow(s.img.dib, s.mask.dib, 0, 0, 2, 2); // lower right: (+2, -2), inner (+1, -1)
    EXPECT_EQ(s.img.at(6, 2), Grey(217)) << "body: both passes";
    EXPECT_EQ(s.img.at(7, 1), Grey(240)) << "fringe: outer pass alone";
    EXPECT_EQ(s.img.at(4, 2), Grey(221)) << "inner pass alone";
    EXPECT_EQ(s.img.at(6, 4), Grey(221));
    EXPECT_EQ(s.img.at(4, 4), Rgb(1, 2, 3)) << "the object is restored";
    EXPECT_EQ(s.img.at(2, 6), kWhite);
    EXPECT_TRUE(s.img.alphaKept());
    // Each of the three passes reports all 12 rows and its own end, even the last, which changes
    // no pixel.
    std::vector<int32_t> three;
    for (int i = 0; i < 3; ++i)
        for (int32_t p : RowProgress(12))
            three.push_back(p);
    EXPECT_EQ(ev.progress, three);
    EXPECT_EQ(ev.ends, 3);
}

TEST(AddShadow, CornersTonesAndOffsets) {
    struct Case {
        int16_t location, weight, depth, distance;
        int x, y, expect; // a probe pixel and its grey
    };
    const Case cases[] = {
        {1, 0, 2, 2, 1, 1, 240}, // lower left: (-2, -2) reaches columns 1 .. 3, rows 1 .. 3
        {2, 0, 2, 2, 7, 7, 240}, // upper right
        {3, 0, 2, 2, 1, 7, 240}, // upper left
        {0, 1, 1, 1, 6, 2, 191}, // one offset for both passes: mixed twice, 0.7 x 170 + 0.3 x 240
        {0, 2, 2, 2, 7, 1, 208}, // dark fringe: (160 + 255) / 2
        {0, 3, 2, 2, 6, 2, 58},  // very dark: black inner tone, 0.3 x 192
        {0, 0, 0, 0, 4, 4, -1},  // no offset: all restored
        {0, 0, 0, 0, 6, 4, 255},
    };
    for (const Case &c : cases) {
        clsDIBFilter f;
        Events ev(f);
        Scene s;
        f.AddShadow(s.img.dib, s.mask.dib, c.location, c.weight, c.depth, c.distance);
        // A negative expected value means the object's own colour.
        EXPECT_EQ(s.img.at(c.x, c.y), c.expect < 0 ? Rgb(1, 2, 3) : Grey(c.expect))
            << c.location << " " << c.weight << " " << c.depth << " " << c.distance;
        EXPECT_EQ(ev.ends, 3);
    }
}

TEST(AddShadow, DropsWhatFallsBeyondTheEdgeAndNeedsAnObject) {
    clsDIBFilter f;
    Img img(10, 10, kWhite), mask(10, 10, kWhite);
    for (int y = 4; y <= 6; ++y)
        mask.set(9, y, kBlack); // touching the right edge
    // Both passes aim past column 9, at columns 12 and 11, so every target is dropped.
    f.AddShadow(img.dib, mask.dib, 0, 0, 1, 3);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(img.at(0, y), kWhite) << "no wrap to the left edge";
    EXPECT_EQ(img.at(9, 3), kWhite) << "the restored object column's shadow goes right, out";

    Events ev(f);
    Img none(10, 10, Grey(50)), blank(10, 10, kWhite);
    // An all-white mask marks no object: no pixel changes, but the passes still run for their
    // events.
    f.AddShadow(none.dib, blank.dib, 0, 3, 2, 2);
    EXPECT_EQ(none.pixels(), std::vector<int32_t>(100, Grey(50)));
    EXPECT_EQ(ev.ends, 3);

    ev.clear();
    Img low(20, 6, kWhite), lowMask(20, 6, kBlack);
    // With the mask all object the pixels would stay white anyway, so the absence of events is
    // what shows that a height of 6 returns early.
    f.AddShadow(low.dib, lowMask.dib, 0, 0, 1, 1);
    EXPECT_EQ(low.pixels(), std::vector<int32_t>(120, kWhite));
    EXPECT_TRUE(ev.none());
}

} // namespace
