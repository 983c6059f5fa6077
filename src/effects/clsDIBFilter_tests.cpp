// The filter class: compositing, relief and tone filters, smoothing and sharpening, on small images
// whose results can be worked out by hand; events, edge rows and columns, settings written back.
#include "effects/clsDIBFilter.h"
#include "effects/clsDIBFilter_testkit.h"

#include <gtest/gtest.h>

using namespace fxtest;

namespace {

// ---- common rules --------------------------------------------------------------------------------

TEST(FilterRules, EmptyAndSmallImagesAreLeftWithoutEvents) {
    clsDIBFilter f;
    // The recorder hooks callbacks holding its own address into f, so it has to stay in place,
    // uncopied, for as long as f raises events.
    Events ev(f);
    clsDIB empty;
    // All three settings start outside their ranges, so a member that clamps them shows it. On an
    // empty image even the clamping is skipped, while on a merely small one it still happens.
    int32_t passes = 9;
    float weight = 0.5f, factor = 0.7f;
    f.Soften(empty, -1, passes);
    f.BrightenDarken(empty, 0.1f);
    f.Contrast(empty, 0.5f);
    f.Emboss(empty, 1, 128, 128, 128);
    EXPECT_TRUE(ev.none());
    EXPECT_EQ(passes, 9) << "an empty image leaves the setting alone";

    // Each 7 x 7 member on a 6-pixel side: unchanged, no events, settings still clamped.
    for (auto [w, h] : {std::pair{6, 100}, std::pair{100, 6}, std::pair{6, 6}}) {
        Img img(w, h, Grey(100));
        // One pixel that differs from the rest makes any smoothing, relief or sharpening visible;
        // on a uniform image a filter that ran by mistake could leave the pixels as they were.
        img.set(2, 2, kWhite);
        const auto before = img.pixels();
        Img other(w, h, Grey(50));
        f.BlendIn(img.dib, other.dib, 50, -1);
        f.Texturize(other.dib, img.dib);
        f.Emboss(img.dib, 1, 128, 128, 128);
        f.Engrave(img.dib, 1, 128, 128, 128);
        f.Fade(img.dib, 50);
        f.Fade2(img.dib, 50);
        f.Contrast(img.dib, 0.5f);
        f.Soften(img.dib, -1, passes);
        f.SoftenStrong(img.dib, -1, passes);
        f.SoftenMilder(img.dib, -1, factor);
        f.Sharpen(img.dib, -1, weight, passes);
        EXPECT_EQ(img.pixels(), before) << w << " x " << h;
        EXPECT_TRUE(ev.none()) << w << " x " << h;
        // Soften has already lowered 9 to its limit of 6 by the time SoftenStrong and Sharpen get
        // the same variable. Sharpen would accept up to 10, so the order of the calls decides this
        // value.
        EXPECT_EQ(passes, 6);
        EXPECT_FLOAT_EQ(factor, 0.5f);
        EXPECT_FLOAT_EQ(weight, 0.1f);
        // Soften wrote 6 back through the reference, so the next size needs an out-of-range value
        // again for the clamp to show.
        passes = 9;
    }
}

TEST(FilterRules, ExcludedColourIsInEffectOnlyWithinTheColourRange) {
    clsDIBFilter f;
    const int32_t green = Rgb(0, 255, 0);
    struct Case {
        int32_t exclude;
        bool spared;
    };
    // The third colour has the same low three bytes as green but lies above 0xFFFFFF. It must
    // switch the exclusion off and not be masked down to green.
    for (const Case c :
         {Case{-1, false}, Case{green, true}, Case{green | 0x1000000, false}, Case{0x1000000, false}}) {
        Img img(8, 8, green);
        f.BrightenDarken(img.dib, -0.5f, c.exclude);
        // The step is -0.5 x 255 = -127.5, which rounds to the even -128: green goes from 255 to
        // 127, and red and blue stay at 0 through the lower clamp.
        EXPECT_EQ(img.at(3, 3), c.spared ? green : Rgb(0, 127, 0)) << std::hex << c.exclude;
    }
}

// ---- compositing -----------------------------------------------------------------------------------

TEST(Tile, RepeatsTheTileFromTheTopLeftAndClipsAtTheFarEdges) {
    clsDIBFilter f;
    Events ev(f);
    Img tile(2, 2);
    // Pixel-view row 1 is the tile's top line (bottom-up).
    tile.set(0, 1, Rgb(1, 0, 0)), tile.set(1, 1, Rgb(2, 0, 0)), tile.set(0, 0, Rgb(3, 0, 0)),
        tile.set(1, 0, Rgb(4, 0, 0));
    // Neither side is a multiple of the 2 x 2 tile, so the last column and the bottom line each
    // take only half a tile.
    Img dest(5, 3, kWhite);
    f.Tile(tile.dib, dest.dib);
    // Device row r (from the top) is pixel-view row 2 - r.
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dest.at(x, 2 - r), Rgb((r % 2 == 0 ? 1 : 3) + x % 2, 0, 0)) << x << "," << r;
    EXPECT_TRUE(ev.none());

    // A tile larger than the destination in both directions must be cut to 3 x 2 without writing
    // past it.
    Img big(4, 4, Grey(9)), small(3, 2, kWhite);
    f.Tile(big.dib, small.dib);
    EXPECT_EQ(small.pixels(), std::vector<int32_t>(6, Grey(9)));

    // An empty tile is no error: the destination keeps what the previous call put there.
    clsDIB empty;
    f.Tile(empty, small.dib);
    EXPECT_EQ(small.pixels(), std::vector<int32_t>(6, Grey(9)));
    EXPECT_TRUE(ev.none());
}

TEST(BlendIn, WeightsTranslucencyAndTransparentColour) {
    struct Case {
        int16_t translucency;
        int32_t transp;
        int32_t dest, src, expect;
    };
    // Each result is dest x (1 - t) + src x t, with t as the translucency over 100 and halves
    // rounded to even. A source pixel of the transparent colour leaves the destination as it is. A
    // colour above 0xFFFFFF is cut to its low three bytes here, whereas the same value given to
    // BrightenDarken as the excluded colour has no effect.
    const Case cases[] = {
        {0, -1, Grey(10), Grey(200), Grey(10)},       {100, -1, Grey(10), Grey(200), Grey(200)},
        {50, -1, Grey(1), Grey(2), Grey(2)},          // 1.5 goes to 2
        {50, -1, Grey(2), Grey(3), Grey(2)},          // 2.5 goes to 2
        {100, 0x1000000, Grey(10), kBlack, Grey(10)}, // low three bytes: black is transparent
        {100, -1, Grey(10), kBlack, kBlack},          {100, Grey(200), Grey(10), Grey(200), Grey(10)},
    };
    for (const Case &c : cases) {
        clsDIBFilter f;
        Events ev(f);
        Img dest(8, 8, c.dest), src(8, 8, c.src);
        f.BlendIn(dest.dib, src.dib, c.translucency, c.transp);
        EXPECT_EQ(dest.at(4, 4), c.expect) << c.translucency << " " << std::hex << c.transp;
        EXPECT_TRUE(dest.alphaKept());
        EXPECT_EQ(ev.progress, RowProgress(8));
        EXPECT_EQ(ev.ends, 1);
    }
}

TEST(BlendIn, SourceIsAlignedAtTheFirstPixelAndATallerSourceReportsBeyond100) {
    clsDIBFilter f;
    Events ev(f);
    // The source is only 3 pixels wide, so the minimum side of 7 is not asked of it. It is also 3
    // rows taller than the destination: those rows have no pixels to write, yet they are still
    // counted in the progress.
    Img dest(8, 8, Grey(10)), src(3, 11, Grey(200));
    f.BlendIn(dest.dib, src.dib, 100, -1);
    // Column 2 is the last the source covers and row 7 the last of the destination; column 3 is
    // the first one beyond the source.
    EXPECT_EQ(dest.at(2, 7), Grey(200));
    EXPECT_EQ(dest.at(3, 0), Grey(10));
    ASSERT_EQ(ev.progress.size(), 11u);
    EXPECT_EQ(ev.progress[7], 100);
    // The divisor comes from the destination's 8 rows while the count runs over the source's 11,
    // so a holder of a progress bar has to expect values above 100.
    EXPECT_EQ(ev.progress[10], 143); // 100 x 10 / 7
    EXPECT_EQ(f.LastPercent(), 0) << "BlendIn does not store its percentages";
}

TEST(BlendInMasked, SkipsBlackSourceUnderWhiteMaskOnly) {
    clsDIBFilter f;
    Events ev(f);
    Img dest(8, 8, Grey(100)), src(8, 8, kBlack), mask(8, 8, kWhite);
    // The mask matters only where the source is black, and there only pure white protects the
    // destination. Grey 128 is enough to let the black through: 100 x 0.5 + 0 x 0.5 = 50.
    mask.set(1, 1, Grey(128));
    src.set(2, 2, Grey(200));
    f.BlendIn_Masked(dest.dib, src.dib, mask.dib, 50);
    EXPECT_EQ(dest.at(0, 0), Grey(100)); // black under white: left
    EXPECT_EQ(dest.at(1, 1), Grey(50));  // black under grey: darkened by the weight
    EXPECT_EQ(dest.at(2, 2), Grey(150)); // non-black: blended whatever the mask
    EXPECT_EQ(ev.progress, RowProgress(8));
    EXPECT_EQ(ev.ends, 1);

    ev.clear();
    // One extra row in the mask is a size mismatch, and the call then ends without even the
    // closing ProgressEnd.
    Img wrongMask(8, 9, kWhite);
    f.BlendIn_Masked(dest.dib, src.dib, wrongMask.dib, 50);
    EXPECT_TRUE(ev.none());
}

TEST(Texturize, ModulatesByTheTexturesBlue) {
    struct Case {
        int32_t texture; // -1: an empty texture
        int channel, expect;
    };
    // A texture blue of 128 is neutral. Above it the expected values fit 2 x channel + (blue -
    // 128): 2 x 50 + 64 = 164, and 2 x 100 + 64 = 264 is held at 255. An empty texture acts like
    // blue 255: 2 x 50 + 127 = 227. In the last case red and green are 9 and would darken the
    // image if they were read, but blue 128 leaves 60 alone.
    for (const Case c :
         {Case{Grey(128), 77, 77}, Case{Grey(64), 200, 0}, Case{Grey(192), 50, 164},
          Case{Grey(192), 100, 255}, Case{-1, 50, 227}, Case{-1, 0, 127}, Case{Rgb(9, 9, 128), 60, 60}}) {
        clsDIBFilter f;
        Events ev(f);
        Img img(8, 8, Grey(c.channel));
        clsDIB empty;
        Img tex(3, 3, c.texture < 0 ? 0 : c.texture);
        f.Texturize(c.texture < 0 ? empty : tex.dib, img.dib);
        EXPECT_EQ(img.at(5, 5), Grey(c.expect)) << std::hex << c.texture << std::dec << " " << c.channel;
        EXPECT_TRUE(img.alphaKept());
        EXPECT_EQ(ev.progress, RowProgress(8));
        // Texturize stores its percentages in the filter, which BlendIn does not.
        EXPECT_EQ(f.LastPercent(), 100);
    }
}

TEST(Texturize, TheTextureIsAnchoredAtTheTopLeftCorner) {
    clsDIBFilter f;
    Img img(8, 8, Grey(50)), tex(2, 3);
    // Device rows of the texture from the top: 128, 192, 64 (pixel-view rows 2, 1, 0); the
    // second column is 128 throughout.
    tex.set(0, 2, Grey(128)), tex.set(0, 1, Grey(192)), tex.set(0, 0, Grey(64));
    // A neutral second column separates the horizontal repeat from the vertical one: image column
    // 4 falls on texture column 0 and changes, while column 5 falls on column 1 and keeps 50.
    tex.set(1, 2, Grey(128)), tex.set(1, 1, Grey(128)), tex.set(1, 0, Grey(128));
    f.Texturize(tex.dib, img.dib);
    // The texture's 3 rows do not divide the image's 8, so the anchor shows. Device row 7 takes
    // texture row 7 % 3 = 1 and becomes 164; anchored at the bottom it would take the texture's
    // last line and become 0.
    const int byDeviceRow[3] = {50, 164, 0};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(img.at(0, 7 - d), Grey(byDeviceRow[d % 3])) << "device row " << d;
        EXPECT_EQ(img.at(4, 7 - d), Grey(byDeviceRow[d % 3]));
        EXPECT_EQ(img.at(5, 7 - d), Grey(50));
    }
}

// ---- relief ----------------------------------------------------------------------------------------

TEST(Emboss, FlatAreasGiveTheBaseAndEdgesDepartFromIt) {
    // The edge is read at column 5, the first of the right half, whose neighbour in column 4 still
    // belongs to the left half.
    struct Case {
        int16_t base;
        int32_t left, right;
        int flat, embossEdge, engraveEdge;
    };
    // Emboss adds own minus neighbour to the base and Engrave adds neighbour minus own: 128 + 100
    // = 228 against 128 - 100 = 28. Too high a sum is held at 255 (128 + 255), but a negative one
    // is folded to its absolute value and not cut to 0: 128 - 255 = -127 gives 127.
    const Case cases[] = {
        {128, Grey(77), Grey(77), 128, 128, 128}, {0, Grey(77), Grey(77), 0, 0, 0},
        {-50, Grey(77), Grey(77), 50, 50, 50}, // the absolute value
        {128, Grey(50), Grey(150), 128, 228, 28}, {128, kBlack, kWhite, 128, 255, 127},
    };
    for (const Case &c : cases) {
        for (bool engrave : {false, true}) {
            clsDIBFilter f;
            Events ev(f);
            Img img(10, 8);
            img.fill([&](int x, int) { return x < 5 ? c.left : c.right; });
            if (engrave)
                f.Engrave(img.dib, 1, c.base, c.base, c.base);
            else
                f.Emboss(img.dib, 1, c.base, c.base, c.base);
            EXPECT_EQ(img.at(2, 3), Grey(c.flat));
            EXPECT_EQ(img.at(7, 3), Grey(c.flat));
            EXPECT_EQ(img.at(5, 3), Grey(engrave ? c.engraveEdge : c.embossEdge)) << c.base;
            EXPECT_EQ(img.at(0, 3), Grey(c.flat)) << "column 0 is its own neighbour";
            EXPECT_TRUE(img.alphaKept());
            EXPECT_EQ(ev.progress, RowProgress(8));
            EXPECT_EQ(ev.ends, 1);
        }
    }
}

TEST(Emboss, WeightsTheChannelsIntoGreyAndComparesTheLastRowWithRowZero) {
    clsDIBFilter f;
    Img img(8, 8, Grey(100));
    img.set(3, 0, Rgb(200, 100, 100)); // row 0 differs: only the last row, which reads row 0, sees it
    f.Emboss(img.dib, 1, 128, 128, 128);
    // The neighbour lies one column to the left and one row on, and after the last row comes row
    // 0. Red is 100 - 200 + 128 = 28, so the grey is 0.2 x 28 + 0.8 x 128 = 108. This needs row 0
    // as it was before the call: read after it had turned into grey 148, it would give 100 - 148 +
    // 128 = 80.
    EXPECT_EQ(img.at(4, 7), Grey(108)); // red 28 of the difference counts 0.2: 0.2 x 228 + 0.8 x 128
    EXPECT_EQ(img.at(4, 0), Grey(128));
    // Here the changed pixel is the minuend: red is 200 - 100 + 128 = 228, and 0.2 x 228 + 0.8 x
    // 128 = 148.
    EXPECT_EQ(img.at(3, 0), Grey(148)); // its own red 200 against row 1
}

// ---- brightness and gamma --------------------------------------------------------------------------

TEST(BrightenDarken, AddsTheRoundedShareOf255) {
    struct Case {
        float factor;
        int in, out;
    };
    // The share is rounded once and then added as a whole number: 0.05 x 255 = 12.75 becomes 13,
    // so 100 goes to 113 or 87. The other two cases run into the limits, 250 + 13 at 255 and 5 -
    // 13 at 0.
    for (const Case c :
         {Case{0.05f, 100, 113}, Case{-0.05f, 100, 87}, Case{0.05f, 250, 255}, Case{-0.05f, 5, 0}}) {
        clsDIBFilter f;
        Img img(3, 3, Grey(c.in));
        f.BrightenDarken(img.dib, c.factor);
        EXPECT_EQ(img.at(1, 1), Grey(c.out)) << c.factor << " " << c.in;
        EXPECT_TRUE(img.alphaKept());
    }
}

TEST(BrightenDarken, NoProgressHoldsOnlyUpTo1001PixelsASide) {
    clsDIBFilter f;
    Events ev(f);
    // This is the largest square for which the request to omit progress is honoured. ProgressEnd
    // is raised all the same, so a holder can rely on it to finish.
    Img square(1001, 1001, Grey(1));
    f.BrightenDarken(square.dib, 0.1f, -1, true);
    EXPECT_TRUE(ev.progress.empty());
    EXPECT_EQ(ev.ends, 1);
    ev.clear();
    // One side beyond 1001 is enough to bring the progress back, however few pixels the image has.
    Img wide(1002, 10, Grey(1));
    f.BrightenDarken(wide.dib, 0.1f, -1, true);
    EXPECT_EQ(ev.progress, RowProgress(10));
    ev.clear();
    // A single row has no percentage, because the divisor, height minus one, would be 0. The
    // pixels are still processed: 1 + 26 = 27.
    Img oneRow(20, 1, Grey(1));
    f.BrightenDarken(oneRow.dib, 0.1f);
    EXPECT_TRUE(ev.progress.empty());
    EXPECT_EQ(ev.ends, 1);
    EXPECT_EQ(oneRow.at(5, 0), Grey(27));
}

TEST(BrightenDarken2, SparesExcludedPixelsUnderWhiteMaskPixelsOnly) {
    clsDIBFilter f;
    const int32_t red = Rgb(200, 0, 0);
    Img img(4, 1, red), mask(4, 1, kWhite);
    // The four pixels cover the combinations: excluded under white (spared), excluded under black
    // (brightened), another colour under white (brightened). Both conditions must hold for a pixel
    // to be spared.
    mask.set(1, 0, kBlack);
    img.set(2, 0, Grey(10));
    f.BrightenDarken2(img.dib, mask.dib, 0.1f, red);
    EXPECT_EQ(img.at(0, 0), red);
    EXPECT_EQ(img.at(1, 0), Rgb(226, 26, 26));
    EXPECT_EQ(img.at(2, 0), Grey(36));
    Img all(4, 1, red);
    // Without an excluded colour the mask has no say, and all pixels get the step of 26.
    f.BrightenDarken2(all.dib, mask.dib, 0.1f, -1);
    EXPECT_EQ(all.pixels(), std::vector<int32_t>(4, Rgb(226, 26, 26)));
}

TEST(Gamma, OneRaisesOddValuesAndAdjustmentsScaleTheChannels) {
    clsDIBFilter f;
    Events ev(f);
    Img img(256, 2);
    img.fill([](int x, int) { return Grey(x); });
    // Gamma adds 0.5 and then rounds halves to even, so even at gamma 1 the table is not the
    // identity: 1 becomes 1.5 and goes to 2, while 2 becomes 2.5 and stays 2. 255 is held at the
    // top.
    f.Gamma(img.dib, 1.0f);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(img.at(v, 0), Grey(v == 255 ? 255 : v + v % 2)) << v;
    EXPECT_EQ(ev.progress, RowProgress(2));
    EXPECT_EQ(ev.ends, 1);

    Img adj(1, 1, Grey(100));
    ev.clear();
    // The adjustments are shares added to 1 for red, green and blue in turn. They multiply the
    // value that already includes the 0.5, before the rounding: green is 100.5 x 1.5 = 150.75, so
    // 151, where a value rounded first would give 150.
    f.Gamma(adj.dib, 1.0f, -1, -0.1f, 0.5f, 2.0f);
    EXPECT_EQ(adj.at(0, 0), Rgb(90, 151, 255)); // 100.5 x 0.9, x 1.5, x 3 limited
    EXPECT_TRUE(ev.progress.empty()) << "one row: only ProgressEnd";
    EXPECT_EQ(ev.ends, 1);

    Img g2(1, 1, Grey(64));
    f.Gamma(g2.dib, 2.0f, Grey(64));
    EXPECT_EQ(g2.at(0, 0), Grey(64)) << "excluded";
    f.Gamma(g2.dib, 2.0f);
    EXPECT_EQ(g2.at(0, 0), Grey(128)); // sqrt(64 / 255) x 255 + 0.5 = 128.24
}

// ---- fades and contrast ----------------------------------------------------------------------------

TEST(Fade, UniformFadesTowardWhite) {
    struct Case {
        int16_t percent;
        int in, out;
    };
    // The sign of the percentage is dropped, so -40 and 40 agree: 100 x 0.6 + 102 = 162. At 50 the
    // lift of 127.5 is rounded to 128 before it is added, which puts 255 at 255.5 and makes the
    // upper limit necessary.
    for (const Case c : {Case{100, 0, 255}, Case{50, 0, 128}, Case{50, 255, 255}, Case{50, 1, 128},
                         Case{-40, 100, 162}, Case{40, 100, 162}, Case{250, 3, 255}, Case{0, 3, 3}}) {
        clsDIBFilter f;
        Events ev(f);
        Img img(8, 8, Grey(c.in));
        f.Fade(img.dib, c.percent);
        EXPECT_EQ(img.at(4, 4), Grey(c.out)) << c.percent << " " << c.in;
        EXPECT_EQ(ev.progress, RowProgress(8));
        EXPECT_TRUE(img.alphaKept());
    }
}

TEST(Fade, GradedDirectionsRunFromOneEdgeToTheOther) {
    struct Case {
        // Row 7 is the top line of the bottom-up image, so 1 starts at the top, 2 at the bottom, 3
        // at the left and 4 at the right.
        int32_t dir;
        int x0, y0; // where the fade is full
        int x1, y1; // where it is nothing
    };
    for (const Case c :
         {Case{1, 3, 7, 3, 0}, Case{2, 3, 0, 3, 7}, Case{3, 0, 3, 7, 3}, Case{4, 7, 3, 0, 3}}) {
        for (bool second : {false, true}) {
            clsDIBFilter f;
            Img img(8, 8, Grey(100));
            // The pixel lies inside the graded area in all four directions, so only the exclusion
            // can keep it at 9.
            img.set(5, 5, Grey(9)); // the excluded colour stays wherever it is
            second ? f.Fade2(img.dib, 100, Grey(9), c.dir) : f.Fade(img.dib, 100, Grey(9), c.dir);
            EXPECT_EQ(img.at(c.x0, c.y0), kWhite) << c.dir;
            // Fade leaves the far edge; Fade2 dims it by the whole fade (to black at 100).
            EXPECT_EQ(img.at(c.x1, c.y1), second ? kBlack : Grey(100)) << c.dir;
            EXPECT_EQ(img.at(5, 5), Grey(9));
        }
    }
    clsDIBFilter f;
    // Fade lets both the kept share and the lift follow the row. Fade2 keeps the same half of each
    // pixel everywhere and grades only the lift, which is why its result is darker at the same
    // row.
    Img mid(8, 8, Grey(100)), mid2(8, 8, Grey(100));
    f.Fade(mid.dib, 50, -1, 1);
    f.Fade2(mid2.dib, 50, -1, 1);
    // Row 3 of 7: Fade f = 0.5 x 3 / 7, lift 55; Fade2 0.5 x 100 + 128 x 3 / 7 (55).
    EXPECT_EQ(mid.at(0, 3), Grey(134)); // keep 0.786 x 100 + 55
    EXPECT_EQ(mid2.at(0, 3), Grey(105));
}

TEST(Contrast, StretchesAboutTheMiddleWithinItsLimits) {
    struct Case {
        float contrast;
        int in, out;
    };
    // The result is 128 + (in - 128) x (1 + contrast), with contrast held within -0.9 .. 0.9. So
    // 5.0 works as 0.9: 128 - 28 x 1.9 = 74.8, giving 75. And -2.0 works as -0.9: 0 goes to 128 -
    // 12.8 = 115.2, giving 115. Without the lower limit the factor would turn negative and invert
    // the image.
    for (const Case c :
         {Case{0, 37, 37}, Case{0.9f, 0, 0}, Case{0.9f, 255, 255}, Case{0.9f, 128, 128}, Case{0.5f, 100, 86},
          Case{-2.0f, 0, 115}, Case{-2.0f, 255, 141}, Case{5.0f, 100, 75}}) {
        clsDIBFilter f;
        Events ev(f);
        // Seven pixels a side is the smallest image this filter works on; the rules test above has
        // 6 left untouched.
        Img img(7, 7, Grey(c.in));
        f.Contrast(img.dib, c.contrast);
        EXPECT_EQ(img.at(3, 3), Grey(c.out)) << c.contrast << " " << c.in;
        EXPECT_EQ(ev.progress, RowProgress(7));
        EXPECT_EQ(ev.ends, 1);
    }
}

// ---- smoothing and sharpening ----------------------------------------------------------------------

// A lone white pixel at (4, 4) of a black 9 x 9 image.
struct LonePixel : Img {
    LonePixel() : Img(9, 9, kBlack) { set(4, 4, kWhite); }
};

TEST(Soften, LoneWhitePixelAndUniformImages) {
    clsDIBFilter f;
    LonePixel soft, strong, milder;
    int32_t one = 1;
    float half = 0.5f;
    f.Soften(soft.dib, -1, one);
    f.SoftenStrong(strong.dib, -1, one);
    f.SoftenMilder(milder.dib, -1, half);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Steps along rows and columns describe the kernels: Soften averages a plus of 5
            // pixels (255 / 5 = 51), SoftenStrong a plus with arms of two, 9 pixels (255 / 9 gives
            // 28). SoftenMilder at 0.5 mixes half the pixel with half the average of 5: 127.5 +
            // 25.5 = 153 in the centre, 25.5 and so 26 beside it.
            const int d = std::abs(x - 4) + std::abs(y - 4);
            const bool plus = x == 4 || y == 4;
            // The symmetric result needs neighbours as they were before the pass. If (3, 4) and
            // (4, 3) were read back as 51, the centre would come to (255 + 51 + 51) / 5 = 71.
            EXPECT_EQ(soft.at(x, y), Grey(d <= 1 ? 51 : 0)) << x << "," << y;
            EXPECT_EQ(strong.at(x, y), Grey(plus && d <= 2 ? 28 : 0)) << x << "," << y;
            EXPECT_EQ(milder.at(x, y), Grey(d == 0 ? 153 : (d == 1 ? 26 : 0))) << x << "," << y;
        }
    for (auto run : {0, 1, 2, 3}) {
        // Three different channel values reveal any mixing of channels, which a grey image would
        // hide. Averages of equal pixels change nothing, but Sharpen lifts flat areas and so needs
        // the colour excluded to take part.
        Img img(9, 8, Rgb(10, 120, 230));
        int32_t p = 3;
        float w = 0.3f;
        if (run == 0)
            f.Soften(img.dib, -1, p);
        else if (run == 1)
            f.SoftenStrong(img.dib, -1, p);
        else if (run == 2)
            f.SoftenMilder(img.dib, -1, w);
        else
            f.Sharpen(img.dib, Rgb(10, 120, 230), w, p); // the excluded colour: unchanged
        EXPECT_EQ(img.pixels(), std::vector<int32_t>(72, Rgb(10, 120, 230))) << run;
        EXPECT_TRUE(img.alphaKept());
    }
}

TEST(Soften, TheOuterFrameNeverChangesButIsAveragedIn) {
    clsDIBFilter f;
    Img img(8, 8, kBlack), strong(8, 8, kBlack);
    img.fill([](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 7 ? kWhite : kBlack; });
    // SoftenStrong reaches two pixels out, so its untouched frame is two pixels wide, against one
    // for Soften.
    strong.fill([](int x, int y) { return x <= 1 || y <= 1 || x >= 6 || y >= 6 ? kWhite : kBlack; });
    const auto frame = img.pixels();
    int32_t one = 1;
    f.Soften(img.dib, -1, one);
    f.SoftenStrong(strong.dib, -1, one);
    EXPECT_EQ(img.at(0, 3), kWhite);
    EXPECT_EQ(img.at(1, 3), Grey(51));
    // The corner of the inner area touches the frame on two sides: 2 x 255 / 5 = 102.
    EXPECT_EQ(img.at(1, 1), Grey(102));
    EXPECT_EQ(img.at(3, 3), kBlack);
    EXPECT_EQ(strong.at(1, 3), kWhite);
    EXPECT_EQ(strong.at(2, 3), Grey(85)); // 3 of the 9 white
    // The quotient is cut, not rounded: 510 / 9 = 56.67 gives 56.
    EXPECT_EQ(strong.at(3, 3), Grey(56)); // 2 of 9
}

TEST(Soften, PassesAreClampedWrittenBackAndShareTheProgress) {
    struct Case {
        int32_t asked, used;
        std::vector<int32_t> lastOfPass;
    };
    // Each pass gets a whole share of 100 / passes, rounded: 33 for three passes, which therefore
    // end at 99, and 17 for six, which would end at 102.
    for (const Case &c : {Case{0, 1, {100}}, Case{3, 3, {33, 66, 99}}, Case{9, 6, {17, 34, 51, 68, 85}}}) {
        clsDIBFilter f;
        Events ev(f);
        Img img(10, 12, kBlack);
        int32_t p = c.asked;
        f.Soften(img.dib, -1, p);
        EXPECT_EQ(p, c.used);
        EXPECT_EQ(ev.ends, 1);
        // Rows 1 .. 10 in each pass: 10 percentages a pass, the ones above 100 not raised.
        std::vector<int32_t> last;
        // Index 9 is the last row of the first pass. For six passes the sixth such entry would be
        // index 59, which does not exist because that percentage is held back.
        for (size_t i = 9; i < ev.progress.size(); i += 10)
            last.push_back(ev.progress[i]);
        EXPECT_EQ(last, c.lastOfPass) << c.asked;
        for (int32_t v : ev.progress)
            EXPECT_LE(v, 100);
        if (c.used == 6) {
            EXPECT_EQ(ev.progress.size(), 59u) << "the sixth pass's last row reports 102, not raised";
            EXPECT_GT(f.LastPercent(), 100) << "stored, though not raised";
        }
    }
}

TEST(Soften, ExcludedColourIsKeptInEveryPass) {
    clsDIBFilter f;
    Img img(9, 9, Grey(100));
    img.set(4, 4, Grey(200));
    // Together with the pixel at (6, 6) this separates two cases: a pixel that has the excluded
    // colour from the start and one that reaches it between passes. The test for the colour is
    // made on the current values, not on the original image.
    img.set(2, 2, Grey(120)); // becomes (100 x 4 + 120) / 5 = 104 in the first pass
    img.set(6, 6, Grey(104));
    int32_t p = 2;
    f.Soften(img.dib, Grey(104), p);
    EXPECT_EQ(img.at(6, 6), Grey(104));
    EXPECT_EQ(img.at(2, 2), Grey(104)) << "turned into the excluded colour by pass 1, then left";
    // Pass 1 spreads the 200 evenly: the centre is (200 + 4 x 100) / 5 = 120 and so is each of its
    // four neighbours, so pass 2 averages five times 120.
    EXPECT_EQ(img.at(4, 4), Grey(120));
}

TEST(SoftenMilder, FactorIsClampedWrittenBackAndProgressStartsAbove0) {
    for (auto [asked, used] : {std::pair{0.7f, 0.5f}, std::pair{0.05f, 0.1f}, std::pair{0.3f, 0.3f}}) {
        clsDIBFilter f;
        Events ev(f);
        Img img(7, 7, kBlack);
        float factor = asked;
        f.SoftenMilder(img.dib, -1, factor);
        EXPECT_FLOAT_EQ(factor, used);
        // Only the 5 inner rows of 7 are counted, from 1, so the first event is 1 / 5 and the last
        // is exactly 100.
        EXPECT_EQ(ev.progress, (std::vector<int32_t>{20, 40, 60, 80, 100}));
        EXPECT_EQ(ev.ends, 1);
    }
}

TEST(Sharpen, LiftsFlatAreasAndSteepensChangesAlongARow) {
    struct Case {
        float weight;
        int left, right;
        int flatLeft, edge, flatRight;
    };
    // A flat area is multiplied by 1 + weight / 2: 200 x 1.05 = 210. At weight 0.1 the edge values
    // fit that lift plus half the change from the left neighbour: 210 + 50 = 260 is held at 255,
    // and 105 - 50 = 55. Weight 0.5 is limited to 0.1 and so gives the same numbers.
    for (const Case c : {Case{0.1f, 200, 200, 210, 210, 210}, Case{0.01f, 200, 200, 201, 201, 201},
                         Case{0.1f, 100, 200, 105, 255, 210}, Case{0.5f, 100, 200, 105, 255, 210},
                         Case{0.1f, 200, 100, 210, 55, 105}}) {
        clsDIBFilter f;
        Img img(10, 8);
        img.fill([&](int x, int) { return Grey(x < 5 ? c.left : c.right); });
        float w = c.weight;
        int32_t one = 1;
        f.Sharpen(img.dib, -1, w, one);
        EXPECT_EQ(img.at(3, 3), Grey(c.flatLeft));
        EXPECT_EQ(img.at(5, 3), Grey(c.edge)) << c.weight << " " << c.left << "|" << c.right;
        EXPECT_EQ(img.at(7, 3), Grey(c.flatRight));
        EXPECT_EQ(img.at(0, 3), Grey(c.left)) << "the frame stays";
        EXPECT_EQ(img.at(9, 3), Grey(c.right));
        EXPECT_EQ(img.at(7, 0), Grey(c.right));
    }
    clsDIBFilter f;
    // Far enough from the frame that its influence (one column a pass) does not reach.
    Img img(30, 8, Grey(10));
    float w = 0.5f;
    int32_t passes = 11;
    f.Sharpen(img.dib, -1, w, passes);
    EXPECT_FLOAT_EQ(w, 0.1f);
    EXPECT_EQ(passes, 10);
    // Rounding in every pass moves the value by one each time: 10.5 goes to 11, 11.55 to 12, and
    // so on up to 19.95 to 20. Carried as a fraction, ten passes would reach only about 16. The
    // weight as a float is slightly above 0.1, which lets the first 10.5 round up and not to the
    // even 10.
    EXPECT_EQ(img.at(20, 4), Grey(20)) << "ten passes of c x 1.05, rounded each time";
}

} // namespace
