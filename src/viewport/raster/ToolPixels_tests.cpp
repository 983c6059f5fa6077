/*
 * Runs the pixel routines of ToolPixels on a small bitmap and compares the result with footprints
 * and colour values worked out by hand. A typical test takes a lock with LockDIBBits, which sets
 * the paint colour and copies the image to the snapshot, then calls a routine and reads the image
 * back through At or Changed, often while the lock is still held. Brush dabs blend against the
 * snapshot and spray blends against the live image, so the number of locks in a test matters.
 * Wherever Make replaces the bitmap before a dab, a new lock follows it. Random routines run under
 * a fixed seed, which the fixture clears after each test.
 */
#include "viewport/raster/ToolPixels_testkit.h"

#include <cmath>

namespace {

using tooltest::Bench;
using tooltest::Pixel;

// ---- the pixel views --------------------------------------------------------------------------

TEST_F(Bench, ViewsAddressTheBottomUpImageAndTakeTheColour) {
    // Unequal sides make a mix-up of width and height, or of the two row orders, visible.
    Make(100, 50);
    Set(0, 0, 1, 2, 3);
    Set(99, 49, 4, 5, 6);
    // The colour holds red in its low byte, so 0x0080FF means red 255, green 128, blue 0.
    tp.LockDIBBits(0x0080FF);
    // Set counts y from the top and the views count rows from the bottom: y 0 of 50 is row 49.
    EXPECT_EQ(tp.ImagePixels(0, 49).r, 1);
    EXPECT_EQ(tp.ImagePixels(99, 0).r, 4);
    EXPECT_EQ(tp.PaintRed, 255);
    EXPECT_EQ(tp.PaintGreen, 128);
    EXPECT_EQ(tp.PaintBlue, 0);
    ASSERT_EQ(snap.DIBWidth(), 100);
    ASSERT_EQ(snap.DIBHeight(), 50);
    for (int r = 0; r < 50; ++r)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(tp.SnapPixels(x, r).r, tp.ImagePixels(x, r).r);
    tp.ImagePixels(5, 5).a = 77;
    tp.PaintBrushDab(5, 44, 1, 1, 100); // image row 44 is memory row 5
    const BGRA w = tp.ImagePixels(5, 5);
    EXPECT_EQ(w.b, 0x00);
    EXPECT_EQ(w.g, 0x80);
    EXPECT_EQ(w.r, 0xFF);
    EXPECT_EQ(w.a, 77); // alpha untouched
    EXPECT_EQ(tp.SnapPixels(5, 5).r, 255);
    tp.UnlockDIBBits();
    // Unlocking frees the snapshot bitmap as well as the views, so the next stroke has to lock
    // again to get one.
    EXPECT_EQ(snap.DIBhDIB(), 0u);
    EXPECT_FALSE(tp.Locked());
    EXPECT_EQ(At(5, 44).g, 0x80);
    EXPECT_EQ(refreshes, 1);
    tp.UnlockDIBBits(); // a second release only repaints
    EXPECT_EQ(refreshes, 2);
}

// A lock on an empty image must leave the snapshot and the paint colour as they were. The 3 x 3
// snapshot and the colour 0x123456, whose red byte is 0x56, would both show a lock that went
// halfway.
TEST_F(Bench, LockWithoutImageTakesNothing) {
    dib.ClearUp();
    snap.CreateBlankDIB(3, 3, 32, 0, false);
    tp.LockDIBBits(0x123456);
    EXPECT_FALSE(tp.Locked());
    EXPECT_EQ(snap.DIBWidth(), 3);
    EXPECT_EQ(tp.PaintRed, 0);
    tp.PaintBrushDab(1, 1, 3, 0, 100); // no view: nothing
    tp.DrawWideAALine(0, 0, 2, 2, 0, 3, false, false);
    EXPECT_FALSE(tp.DrawPenLine(0, 0, 2, 2, 0, 1, 0, false));
}

// ---- brush footprints -------------------------------------------------------------------------

TEST_F(Bench, BrushFootprints) {
    // An empty expected set marks a round dab that is checked by its bounding box alone. Even
    // sizes have no middle pixel: the square of 4 at (20, 20) takes its extra column on the left
    // and its extra row below, x 18 to 21 and y 19 to 22, while the round dab of 4 takes its extra
    // row above, y 18 to 21.
    const struct {
        int size, style;
        bool aa;
        std::set<Pixel> expect;
    } cases[] = {
        {3, 1, true, Rect(19, 19, 21, 21)},
        {2, 1, true, Rect(19, 20, 20, 21)},
        {1, 0, true, Rect(20, 20, 20, 20)},
        {4, 0, true, Rect(18, 18, 21, 21)},
        {5, 2, true, Rect(18, 18, 22, 22)},
        {4, 1, true, Rect(18, 19, 21, 22)},
        {4, 4, true, Rect(13, 19, 25, 21)},
        {4, 5, true, Rect(19, 15, 21, 27)},
        {7, 0, true, {}},
        {8, 0, true, {}},
    };
    for (const auto &c : cases) {
        Make(40, 40);
        tp.AllowAntialiasing = c.aa;
        tp.LockDIBBits(0);
        tp.PaintBrushDab(20, 20, c.size, c.style, 100);
        tp.UnlockDIBBits();
        const auto got = Changed();
        if (!c.expect.empty()) {
            EXPECT_EQ(got, c.expect) << "size " << c.size << " style " << c.style;
            continue;
        }
        // Size 7 reaches 4 pixels left of the centre and 2 right of it, but 3 both up and down;
        // size 8 reaches 4 left and up, 3 right and down.
        const std::array<int, 4> expect =
            c.size == 7 ? std::array<int, 4>{16, 17, 22, 23} : std::array<int, 4>{16, 16, 23, 23};
        EXPECT_EQ(Box(got), expect) << c.size;
    }
}

// The 6 x 6 square loses one pixel at each corner, which leaves 32.
TEST_F(Bench, RoundDabOfSixHasNoCorners) {
    tp.LockDIBBits(0);
    tp.PaintBrushDab(20, 20, 6, 0, 100);
    auto expect = Rect(17, 17, 22, 22);
    for (Pixel p : {Pixel{17, 17}, Pixel{22, 17}, Pixel{17, 22}, Pixel{22, 22}})
        expect.erase(p);
    EXPECT_EQ(Changed(), expect);
}

TEST_F(Bench, SmallRoundDabCornersFollowAntialiasing) {
    tp.LockDIBBits(0);
    tp.PaintBrushDab(20, 20, 4, 0, 100);
    EXPECT_EQ(At(18, 18).r, 153); // 0.4 paint, 0.6 snapshot
    EXPECT_EQ(At(21, 21).g, 153);
    EXPECT_EQ(At(19, 19).r, 0);
    Make(40, 40);
    tp.AllowAntialiasing = false;
    tp.LockDIBBits(0);
    // The 50 per cent is ignored here: a blended pixel would read 128, and the inner one reads 0.
    tp.PaintBrushDab(20, 20, 4, 0, 50); // without antialiasing: solid, corners left alone
    EXPECT_EQ(At(18, 18).r, 255);
    EXPECT_EQ(At(19, 19).r, 0);
    tp.PaintBrushDab(30, 30, 2, 0, 50); // sizes 1 to 3 are solid without antialiasing
    EXPECT_EQ(At(30, 30).g, 0);
}

TEST_F(Bench, SlantsShiftOnePixelPerRow) {
    for (int style : {6, 7}) {
        Make(40, 40);
        tp.LockDIBBits(0);
        tp.PaintBrushDab(20, 20, 4, style, 100); // t 2, o 6, L 3: rows y 15..27, 5 pixels each
        int prevLeft = -1;
        // Rows are walked from the bottom up, so style 6 leans to the left as it rises and style 7
        // to the right.
        for (int y = 27; y >= 15; --y) {
            int left = -1, count = 0;
            for (int x = 0; x < 40; ++x)
                if (At(x, y).r == 0)
                    left = left < 0 ? x : left, ++count;
            EXPECT_EQ(count, 5) << style << " row " << y;
            if (prevLeft >= 0) {
                EXPECT_EQ(left - prevLeft, style == 6 ? -1 : 1) << style << " row " << y;
            }
            prevLeft = left;
        }
        // The total of 65 pixels also proves that nothing was painted above or below the 13 rows.
        EXPECT_EQ(Changed().size(), 13u * 5);
    }
}

TEST_F(Bench, TranslucentDabsBlendAgainstTheSnapshot) {
    tp.LockDIBBits(0x0000FF); // pure red over white at 50 %
    tp.PaintBrushDab(10, 10, 3, 2, 50);
    EXPECT_EQ(At(10, 10).r, 255);
    EXPECT_EQ(At(10, 10).g, 128); // 127.5 to even
    EXPECT_EQ(At(10, 10).b, 128);
    tp.PaintBrushDab(11, 10, 3, 2, 50); // overlapping dab of the same stroke
    // Green stays 128 because the second dab starts from the white snapshot again. Blending over
    // the live pixel would darken every place where the dabs of one stroke overlap.
    EXPECT_EQ(At(10, 10).g, 128);
    tp.UnlockDIBBits();
    tp.LockDIBBits(0x0000FF); // a second stroke blends again
    tp.PaintBrushDab(10, 10, 3, 2, 50);
    // The new lock has copied the 128 into the snapshot, so half of it remains.
    EXPECT_EQ(At(10, 10).g, 64);
    tp.UnlockDIBBits();
    Make(40, 40, 0);
    tp.LockDIBBits(0xFFFFFF);
    tp.PaintBrushDab(10, 10, 9, 3, 30); // the general footprint: 0.3 in single precision
    tp.PaintBrushDab(20, 20, 3, 2, 30);
    // 0.3 x 255 is 76.5, which rounding half to even would turn into 76. The single-precision 0.3
    // is slightly above 0.3, which tips the result to 77.
    EXPECT_EQ(At(20, 20).g, 77);
}

TEST_F(Bench, DabsAreClippedToTheImage) {
    tp.LockDIBBits(0);
    tp.PaintBrushDab(42, 20, 9, 1, 100); // centred 3 pixels past the right edge: x 38 to 46
    const auto got = Changed();
    ASSERT_FALSE(got.empty());
    for (auto [x, y] : got)
        EXPECT_GE(x, 38);
    // Of the nine columns only 38 and 39 lie inside the 40-pixel image.
    EXPECT_TRUE(got.count({39, 20}));
    tp.PaintBrushDab(-100, -100, 20, 4, 100); // wholly outside: nothing, no crash
    tp.PaintBrushDab(20, 20, 5, 9, 100);      // no such style
    EXPECT_EQ(Changed(), got);
}

// The position is the top-left corner of the block, not its centre. With the soft rim a block of 4
// grows to 5 x 5: a solid 3 x 3 core at 11 to 13 and a rim at 10 and 14.
TEST_F(Bench, SquareBlocks) {
    tp.LockDIBBits(0);
    tp.PaintSquareBlock(10, 10, 4, false);
    EXPECT_EQ(Changed(), Rect(10, 10, 13, 13));
    Make(40, 40);
    tp.LockDIBBits(0);
    tp.PaintSquareBlock(10, 10, 4, true);
    EXPECT_EQ(At(11, 11).r, 0);
    EXPECT_EQ(At(13, 13).r, 0);
    EXPECT_EQ(At(10, 10).r, 178); // rim corner: 0.3 paint, 0.7 snapshot
    EXPECT_EQ(At(14, 12).r, 153); // rim side: 0.4
    EXPECT_EQ(At(12, 10).r, 153);
    EXPECT_EQ(Changed(), Rect(10, 10, 14, 14));
    Set(20, 20, 0, 0, 0);
    tp.PaintSquareBlock(20, 21, 3, true); // a rim pixel already of the paint colour stays
    EXPECT_EQ(At(20, 20).r, 0);
    Make(40, 40);
    tp.LockDIBBits(0);
    // A block of one pixel gets no rim even when the soft one is asked for.
    tp.PaintSquareBlock(10, 10, 1, true);
    EXPECT_EQ(Changed(), Rect(10, 10, 10, 10));
}

// The first argument is the weight, out of 255, of the second value over the third: 0 keeps the
// third, 255 gives the second, and 128 of 255 over 0 gives 128.
TEST(ToolPixelsBlend, BlendIntensity) {
    EXPECT_DOUBLE_EQ(ToolPixels::BlendIntensity(255, 0, 200), 0);
    EXPECT_DOUBLE_EQ(ToolPixels::BlendIntensity(0, 0, 200), 200);
    EXPECT_NEAR(ToolPixels::BlendIntensity(128, 255, 0), 128, 1e-9);
}

// ---- spray ------------------------------------------------------------------------------------

TEST_F(Bench, SprayStaysInItsDiscAndFollowsTheDensity) {
    size_t total[3] = {0, 0, 0};
    for (uint32_t seed = 1; seed <= 20; ++seed)
        for (int16_t density = 0; density < 3; ++density) {
            Make(40, 40);
            // Seeds 1 to 20 give the same bursts on each run, so the averages below cannot fail by
            // chance.
            ToolRandom::FixSeed(seed);
            tp.LockDIBBits(0);
            tp.SprayDab(20, 20, 3, density, 100); // radius 5: the 69 pixels dx, dy -5..4, d2 <= 24
            tp.UnlockDIBBits();
            for (auto [x, y] : Changed()) {
                // dy counts upward, so its range of -5 to 4 means image rows 16 to 25: the disc
                // reaches one pixel further down than up.
                const int dx = x - 20, dy = 20 - y;
                ASSERT_LE(dx * dx + dy * dy, 24);
                ASSERT_TRUE(dx >= -5 && dx <= 4 && dy >= -5 && dy <= 4);
            }
            total[density] += Changed().size();
        }
    // Expected per burst: 69 x 0.04, 0.16, 0.36 = 2.8, 11, 25.
    EXPECT_NEAR(total[0] / 20.0, 2.8, 2);
    // 69 x 0.16 is 11.04 and 69 x 0.36 is 24.84; the tolerances allow for the spread of an average
    // over 20 bursts.
    EXPECT_NEAR(total[1] / 20.0, 11, 3.5);
    EXPECT_NEAR(total[2] / 20.0, 25, 5);
}

TEST_F(Bench, FixedSeedRepeatsAndTranslucentSprayBuildsUp) {
    ToolRandom::FixSeed(7);
    tp.LockDIBBits(0);
    tp.SprayDab(20, 20, 10, 2, 50);
    const auto first = Changed();
    ASSERT_FALSE(first.empty());
    const auto [x, y] = *first.begin();
    EXPECT_EQ(At(x, y).r, 128);
    tp.SprayDab(20, 20, 10, 2, 50); // same seed: the same pixels, blended over the current image
    EXPECT_EQ(Changed(), first);
    // 255 becomes 128 and then 64 within one lock, unlike overlapping brush dabs, which stay at
    // 128.
    EXPECT_EQ(At(x, y).r, 64);
    EXPECT_EQ(refreshes, 2); // every burst repaints
}

TEST_F(Bench, ScatterIsSparseAndSeeded) {
    ToolRandom::FixSeed(3);
    tp.LockDIBBits(0);
    tp.PaintBrushDab(20, 20, 10, 3, 100);
    const auto a = Changed();
    EXPECT_GT(a.size(), 0u);
    EXPECT_LT(a.size(), 60u); // about 9 % of a disc of radius 7
    Make(40, 40);
    tp.LockDIBBits(0);
    tp.PaintBrushDab(20, 20, 10, 3, 100);
    // The seed was set only once, so a scatter dab starts its random sequence afresh under a fixed
    // seed instead of carrying on from the last one.
    EXPECT_EQ(Changed(), a);
}

// ---- round nibs and rings ---------------------------------------------------------------------

TEST_F(Bench, RoundNibs) {
    tp.LockDIBBits(0);
    tp.PaintRoundNib(20, 20, 6, true, false);
    // Offsets -4..3 with o^2 + m^2 <= 15: columns x - 3..x + 3, image rows y - 3..y + 3.
    EXPECT_EQ(Box(Changed()), (std::array<int, 4>{17, 17, 23, 23}));
    EXPECT_EQ(At(20, 20).r, 0);
    EXPECT_EQ(At(17, 18).r, 178); // offset (-3, 2), outside the radius 3.2: 30 per cent
    Make(40, 40);
    tp.LockDIBBits(0);
    tp.PaintRoundNib(20, 20, 6, false, false); // without the soft edge only the inner disc
    // The same pixel was 178 with the soft edge: it belongs to the outer ring alone.
    EXPECT_EQ(At(17, 18).r, 255);
    // Nibs of 3 to 5 fill their whole square, 9, 16 and 25 pixels, with no corners cut.
    for (int size : {3, 4, 5}) {
        Make(40, 40);
        tp.LockDIBBits(0);
        tp.PaintRoundNib(20, 20, size, true, false);
        EXPECT_EQ(Changed().size(), size_t(size * size)) << size;
    }
    for (bool region : {false, true}) {
        Make(60, 60);
        tp.ColorToUse = 0;
        tp.LockDIBBits(0);
        tp.PaintRoundNib(30, 30, 15, true, region);
        EXPECT_EQ(At(30, 30).r, 0) << region;
        // Only bounds are checked, since both variants must pass: nearly black 4 pixels from the
        // centre, untouched white 20 pixels away.
        EXPECT_LE(At(30, 26).r, 8) << region; // well inside the disc of radius 7
        EXPECT_EQ(At(30, 10).r, 255) << region;
        EXPECT_EQ(At(10, 30).r, 255) << region;
    }
}

TEST_F(Bench, EllipseRings) {
    tp.LockDIBBits(0);
    tp.PaintAAEllipseRing(20, 20, 0, 0, false, false); // radius 0: the splat at the centre
    const auto splat = Changed();
    EXPECT_TRUE(splat.count({20, 20}));
    for (Pixel p : splat)
        EXPECT_TRUE(Rect(19, 19, 21, 21).count(p));
    tp.PaintAAEllipseRing(20, 20, -3, -3, true, false); // a negative radius has no samples
    EXPECT_EQ(Changed(), splat);
    Make(60, 60);
    // This routine takes its target bitmap as an argument, so no lock follows the Make.
    tp.PaintRotatedAAEllipseRing(dib, 30, 30, 20, 20, 0, false, -1, false);
    const auto ring = Changed();
    ASSERT_FALSE(ring.empty());
    for (auto [x, y] : ring) {
        // The half pixel measures from the middle of each pixel.
        const double d = std::hypot(x + 0.5 - 30, y + 0.5 - 30);
        EXPECT_NEAR(d, 20, 2.5) << x << "," << y;
    }
    EXPECT_EQ(At(30, 30).r, 255);
    // Antialiased over pixels already of the colour: unchanged; a weight of 0 changes nothing.
    Make(60, 60, 0);
    tp.PaintRotatedAAEllipseRing(dib, 30, 30, 20, 20, 0, true, 30, false);
    EXPECT_TRUE(Changed().size() == 3600u);
    Make(60, 60);
    tp.PaintRotatedAAEllipseRing(dib, 30, 30, 25, 10, 0, true, 90, false); // turned upright
    int tall = 0, wide = 0;
    for (auto [x, y] : Changed())
        tall = std::max(tall, std::abs(y - 30)), wide = std::max(wide, std::abs(x - 30));
    // The half-axes 25 and 10 have changed places: the ring now reaches past 22 vertically and
    // stays under 13 horizontally.
    EXPECT_GT(tall, 22);
    EXPECT_LT(wide, 13);
}

} // namespace
