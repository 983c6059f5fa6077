// The filter class's colour operations and its HLS colour model.
#include "effects/clsDIBFilter.h"
#include "effects/clsDIBFilter_testkit.h"

#include <gtest/gtest.h>

using namespace fxtest;

namespace {

// Runs the colour operations on small images and compares single pixels or whole images with
// values worked out by hand. A typical case attaches the event recorder to the filter, applies one
// operation, then checks pixels, untouched alpha and the events raised. The two HLS conversions
// are also called directly, on fixed colours and over a grid of colours. Where a test makes a
// second call on the same image, that call starts from the first one's result, and its expected
// values depend on this order.
TEST(ColorOps, GrayscaleByBothWeightings) {
    struct Case {
        int32_t in;
        int y601, y709;
    };
    // The primaries test each weight alone, and their greys add up to the result for white: 76 +
    // 150 + 29 = 255 and 54 + 182 + 18 = 254.
    for (const Case c : {Case{kWhite, 255, 254}, Case{Rgb(255, 0, 0), 76, 54}, Case{Rgb(0, 255, 0), 150, 182},
                         Case{Rgb(0, 0, 255), 29, 18}, Case{kBlack, 0, 0}}) {
        // Type 7 checks that any value other than 0 selects the second weighting, not just 1.
        for (int16_t type : {int16_t(0), int16_t(1), int16_t(7)}) {
            clsDIBFilter f;
            Events ev(f);
            Img img(3, 4, c.in);
            f.Grayscale(img.dib, type);
            EXPECT_EQ(img.at(1, 1), Grey(type == 0 ? c.y601 : c.y709)) << std::hex << c.in << " " << type;
            EXPECT_TRUE(img.alphaKept());
            EXPECT_EQ(ev.progress, RowProgress(4));
            EXPECT_EQ(ev.ends, 1);
        }
    }
}

TEST(ColorOps, NightVisionKeepsGreenAndScalesRedAndBlue) {
    struct Case {
        int32_t percent, in, out;
    };
    // At 30 percent, green 150 is put together again from 45 + 105, while red 100 drops to 30 and
    // blue 200 to 60.
    for (const Case c :
         {Case{0, Rgb(100, 150, 200), Rgb(0, 150, 0)}, Case{30, Rgb(100, 150, 200), Rgb(30, 150, 60)},
          Case{30, kWhite, Rgb(77, 255, 77)}}) {
        clsDIBFilter f;
        Events ev(f);
        Img img(7, 7, c.in);
        f.NightVision(img.dib, c.percent);
        EXPECT_EQ(img.at(3, 3), c.out) << c.percent;
        EXPECT_EQ(ev.progress, RowProgress(7));
        EXPECT_TRUE(img.alphaKept());
    }
    clsDIBFilter f;
    Events ev(f);
    // One side below 7 is enough for the early return, however long the other is.
    Img small(6, 100, kWhite);
    f.NightVision(small.dib, 30);
    EXPECT_EQ(small.at(2, 2), kWhite);
    EXPECT_TRUE(ev.none());
}

TEST(ColorOps, NegativeTwiceRestoresTheImage) {
    clsDIBFilter f;
    Events ev(f);
    Img img(5, 3);
    img.fill([](int x, int y) { return Rgb(x * 50, y * 100, 255 - x); });
    const auto before = img.pixels();
    f.Negative(img.dib);
    // The fill put 50, 200, 254 at (1, 2); each channel becomes 255 minus itself.
    EXPECT_EQ(img.at(1, 2), Rgb(205, 55, 1));
    f.Negative(img.dib);
    EXPECT_EQ(img.pixels(), before);
    EXPECT_TRUE(img.alphaKept());
    EXPECT_EQ(ev.ends, 2);
    // Two calls on three rows each.
    EXPECT_EQ(ev.progress.size(), 6u);
}

TEST(ColorOps, ColorThemeRGBIsTheRoundedMeanPlusTheOffsets) {
    clsDIBFilter f;
    Events ev(f);
    Img img(2, 1);
    img.set(0, 0, Rgb(10, 20, 31)); // mean 20.33
    img.set(1, 0, Rgb(1, 2, 2));    // mean 1.67
    f.ColorTheme_RGB(img.dib, 0, 0, 0);
    EXPECT_EQ(img.at(0, 0), Grey(20));
    EXPECT_EQ(img.at(1, 0), Grey(2));
    // This starts from the greys 20 and 2 left by the call above: 20 becomes 320 held to 255, 15
    // and 30, and the 2 - 5 of the other pixel is held to 0.
    f.ColorTheme_RGB(img.dib, 300, -5, 10);
    EXPECT_EQ(img.at(0, 0), Rgb(255, 15, 30));
    EXPECT_EQ(img.at(1, 0), Rgb(255, 0, 12));
    EXPECT_TRUE(ev.none());
    EXPECT_TRUE(img.alphaKept());
}

TEST(ColorModel, RGBToHLSAndBack) {
    struct Case {
        int r, g, b;
        float h, l, s;
    };
    // Magenta is listed with hue -1 because red wins its tie with blue; greys, black and white are
    // listed with hue and saturation 0.
    const Case cases[] = {
        {255, 0, 0, 0, 0.5f, 1},         {0, 0, 255, 4, 0.5f, 1},   {255, 0, 255, -1, 0.5f, 1},
        {0, 255, 0, 2, 0.5f, 1},         {255, 255, 0, 1, 0.5f, 1}, {0, 255, 255, 3, 0.5f, 1},
        {77, 77, 77, 0, 77 / 255.0f, 0}, {0, 0, 0, 0, 0, 0},        {255, 255, 255, 0, 1, 0},
    };
    clsDIBFilter f;
    for (const Case &c : cases) {
        // No expected result is 9, so an output the conversion failed to write would show up.
        float h = 9, l = 9, s = 9;
        f.RGBToHLS(c.r, c.g, c.b, h, l, s);
        EXPECT_FLOAT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_FLOAT_EQ(l, c.l);
        EXPECT_FLOAT_EQ(s, c.s);
        int32_t r, g, b;
        f.HLSToRGB(h, l, s, r, g, b);
        EXPECT_EQ(Rgb(r, g, b), Rgb(c.r, c.g, c.b));
    }
    int32_t r, g, b;
    // RGBToHLS doesn't return 5, so only a direct call gets here: the last branch gives red m1 +
    // (5 - 4) x d, which is m2.
    f.HLSToRGB(5, 0.5f, 1, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), Rgb(255, 0, 255)) << "hue 5 is magenta as -1 is";
    // Red wins a tie for the largest channel, then green.
    float h, l, s;
    f.RGBToHLS(200, 200, 50, h, l, s);
    EXPECT_FLOAT_EQ(h, 1.0f);
    f.RGBToHLS(200, 100, 200, h, l, s);
    EXPECT_FLOAT_EQ(h, -1.0f);
}

TEST(ColorModel, EveryColourSurvivesTheRoundTripWithinOneStep) {
    clsDIBFilter f;
    int worst = 0;
    // Different steps keep the channels from moving together. Red and green reach 255, blue stops
    // at 252.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                float h, l, s;
                int32_t r2, g2, b2;
                f.RGBToHLS(r, g, b, h, l, s);
                f.HLSToRGB(h, l, s, r2, g2, b2);
                worst = std::max({worst, std::abs(r - r2), std::abs(g - g2), std::abs(b - b2)});
            }
    EXPECT_LE(worst, 1);
}

TEST(ColorOps, ColorThemeHLSGivesOneHueAndKeepsGreysGrey) {
    clsDIBFilter f;
    Events ev(f);
    Img img(3, 2, Grey(100));
    img.set(0, 0, Rgb(0, 0, 255));   // blue, l 0.5, s 1
    img.set(1, 0, Rgb(100, 50, 50)); // l 0.294, s 0.333
    // Hue 2 is pure green, and 100 keeps lightness and saturation. 100, 50, 50 has m1 = 50 and m2
    // = 100, so only the channel holding the larger value changes.
    f.ColorTheme_HLS(img.dib, 2, 100, 100);
    EXPECT_EQ(img.at(0, 0), Rgb(0, 255, 0));
    EXPECT_EQ(img.at(1, 0), Rgb(50, 100, 50));
    EXPECT_EQ(img.at(2, 1), Grey(100));
    EXPECT_EQ(ev.progress, RowProgress(2));
    EXPECT_EQ(ev.ends, 1);
    // Pixel (0, 0) is now pure green with lightness 0.5; half of that is 0.25, or 63.75, which
    // rounds to 64.
    f.ColorTheme_HLS(img.dib, 0, 50, 0);
    EXPECT_EQ(img.at(0, 0), Grey(64)); // lightness halved, saturation none
    EXPECT_TRUE(img.alphaKept());
}

TEST(ColorOps, ColorizeUsesEachPixelsOwnLightness) {
    clsDIBFilter f;
    Events ev(f);
    Img img(4, 1);
    img.set(0, 0, kBlack), img.set(1, 0, kWhite), img.set(2, 0, Grey(128)), img.set(3, 0, Rgb(100, 150, 200));
    // Black and white stay because m1 and m2 coincide at lightness 0 and 1. The last pixel has
    // lightness 450 / 765 = 0.588, so its channels are 176, 150 and 124. The 0.9 passed for
    // lightness plays no part.
    f.Colorize(img.dib, 0.5f, 0.9f, 0.25f);
    EXPECT_EQ(img.pixels(), (std::vector<int32_t>{kBlack, kWhite, Rgb(160, 128, 96), Rgb(176, 150, 124)}));
    EXPECT_TRUE(ev.progress.empty()) << "one row";
    EXPECT_EQ(ev.ends, 1);
    EXPECT_TRUE(img.alphaKept());
}

TEST(ColorOps, CastSetsFlatAreasToTheLevelsAndEdgesOffAgainstTheUpperRightNeighbour) {
    clsDIBFilter f;
    Events ev(f);
    Img flat(8, 7, Rgb(30, 90, 200));
    f.Cast(flat.dib, 128, 128, 128);
    EXPECT_EQ(flat.pixels(), std::vector<int32_t>(56, Grey(128))) << "border included";
    EXPECT_EQ(ev.progress, RowProgress(7));
    EXPECT_EQ(ev.ends, 1);

    Img edge(8, 8, kBlack);
    // The white pixel enters two differences: its own, +255 against (4, 4), where all levels end
    // at 255, and that of (2, 2), which is -255.
    edge.set(3, 3, kWhite); // its neighbour (4, 4) is black
    f.Cast(edge.dib, 255, 0, 10);
    EXPECT_EQ(edge.at(3, 3), Rgb(255, 255, 255));
    EXPECT_EQ(edge.at(2, 2), Rgb(0, 255, 245)); // |0 - 255 + level|
    EXPECT_EQ(edge.at(7, 3), Rgb(255, 0, 10)) << "the last column takes the levels";
    EXPECT_EQ(edge.at(3, 7), Rgb(255, 0, 10)) << "the last row takes the levels";
    EXPECT_TRUE(edge.alphaKept());

    ev.clear();
    Img narrow(6, 100, kWhite);
    f.Cast(narrow.dib, 1, 2, 3);
    EXPECT_EQ(narrow.at(1, 1), kWhite);
    EXPECT_TRUE(ev.none());
}

TEST(ColorOps, EmptyImagesRaiseNothing) {
    clsDIBFilter f;
    Events ev(f);
    // A default-constructed bitmap has no pixels to map. ColorTheme_RGB raises no events on a real
    // image either, so for it this only shows that the call returns.
    clsDIB empty;
    f.Grayscale(empty);
    f.NightVision(empty, 30);
    f.Negative(empty);
    f.ColorTheme_RGB(empty, 1, 2, 3);
    f.ColorTheme_HLS(empty, 1, 2, 3);
    f.Colorize(empty, 0.5f, 0, 0.25f);
    f.Cast(empty, 1, 2, 3);
    EXPECT_TRUE(ev.none());
}

} // namespace
