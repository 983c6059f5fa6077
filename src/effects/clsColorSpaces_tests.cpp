// The colour-space classes: YCbCr in studio range and CMYK, with their round trips.
#include "effects/clsCMYK.h"
#include "effects/clsYCbCr.h"

#include <gtest/gtest.h>

namespace {

TEST(YCbCr, KnownColoursInStudioRange) {
    struct Case {
        int r, g, b;
        float y, u, v;
    };
    // Luma runs from 16 for black to 235 for white. Greys sit at u = v = 128, while red drives v
    // and blue drives u up to 240.
    const Case cases[] = {{0, 0, 0, 16, 128, 128},        {255, 255, 255, 235, 128, 128},
                          {128, 128, 128, 126, 128, 128}, {255, 0, 0, 82, 90, 240},
                          {0, 255, 0, 145, 54, 34},       {0, 0, 255, 41, 240, 110}};
    const clsYCbCr c;
    for (const Case &k : cases) {
        float y = -1, u = -1, v = -1;
        ASSERT_TRUE(c.RGBToYUV(k.r, k.g, k.b, y, u, v));
        EXPECT_EQ(y, k.y) << k.r << "," << k.g << "," << k.b;
        EXPECT_EQ(u, k.u);
        EXPECT_EQ(v, k.v);
    }
}

TEST(YCbCr, RoundTripIsExactForBlackAndWhiteOnly) {
    const clsYCbCr c;
    int32_t r, g, b;
    ASSERT_TRUE(c.YUVToYUV(16, 128, 128, r, g, b));
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(0, 0, 0));
    ASSERT_TRUE(c.YUVToYUV(235, 128, 128, r, g, b));
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(255, 255, 255));
    ASSERT_TRUE(c.YUVToYUV(82, 90, 240, r, g, b));
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(255, 1, 0)) << "pure red comes back near red, not exactly";
    // Through the studio range every colour comes back near itself.
    int worst = 0;
    // Steps of 15 hit both ends, as 255 = 17 * 15, so the 18 values per channel include the
    // corners of the colour cube.
    for (int R = 0; R < 256; R += 15)
        for (int G = 0; G < 256; G += 15)
            for (int B = 0; B < 256; B += 15) {
                float y, u, v;
                c.RGBToYUV(R, G, B, y, u, v);
                c.YUVToYUV(int32_t(y), int32_t(u), int32_t(v), r, g, b);
                worst = std::max({worst, std::abs(R - r), std::abs(G - g), std::abs(B - b)});
            }
    // Fails if the trip ever becomes exact, which the test's name denies; the next line allows 3
    // steps of drift in a channel.
    EXPECT_GT(worst, 0);
    EXPECT_LE(worst, 3);
}

TEST(YCbCr, ValuesOutsideAByteAreRefused) {
    const clsYCbCr c;
    float y = 7, u = 7, v = 7;
    EXPECT_FALSE(c.RGBToYUV(256, 0, 0, y, u, v));
    EXPECT_FALSE(c.RGBToYUV(0, -1, 0, y, u, v));
    // The 7 set beforehand must survive: a refused call may not write y.
    EXPECT_EQ(y, 7);
    int32_t r = 7, g = 7, b = 7;
    EXPECT_FALSE(c.YUVToYUV(16, 128, 300, r, g, b));
    EXPECT_EQ(r, 7);
}

TEST(CMYK, RGBSideWritesRecomputeCMYK) {
    struct Case {
        int32_t rgb;
        int c, m, y, k;
    };
    // In the last row the complements are 155, 105 and 55, so k = 55 and 200 is left: C = 255 *
    // 100 / 200 = 127.5, rounded to the even 128, and M = 63.75 gives 64.
    const Case cases[] = {{0x000000, 255, 255, 255, 255},
                          {0xFFFFFF, 0, 0, 0, 0},
                          {0x0000FF, 0, 255, 255, 0},
                          {0x000080, 0, 255, 255, 127},
                          {100 + 150 * 256 + 200 * 65536, 128, 64, 0, 55}};
    for (const Case &k : cases) {
        clsCMYK c;
        c.setRGB(k.rgb | 0x7F000000); // byte 3 ignored
        EXPECT_EQ(std::tuple(c.C(), c.M(), c.y(), c.k()), std::tuple(k.c, k.m, k.y, k.k))
            << std::hex << k.rgb;
        EXPECT_EQ(c.RGB(), k.rgb);
    }
    clsCMYK c;
    EXPECT_EQ(c.RGB(), 0) << "a new object is all 0";
    c.setr(1), c.setg(2), c.setb(3);
    EXPECT_EQ(c.RGB(), 1 + 2 * 256 + 3 * 65536);
}

TEST(CMYK, CMYKSideWritesRecomputeRGBAndKeepTheLowByte) {
    clsCMYK c;
    c.setRGB(100 + 150 * 256 + 200 * 65536);
    // C is 128 already, so this write changes no ink but still recomputes the RGB side from the
    // rounded inks, which must give the same colour.
    c.setC(128);
    EXPECT_EQ(std::tuple(c.r(), c.g(), c.b()), std::tuple(100, 150, 200));
    c.setC(256);
    EXPECT_EQ(c.C(), 0);
    c.setk(-1);
    EXPECT_EQ(c.k(), 255);
    EXPECT_EQ(c.RGB(), 0);
    // 511 keeps its low byte, 255; with C and k at 0 only red stays lit.
    c.FromCMYK(0, 255 + 256, 255, 0);
    EXPECT_EQ(c.RGB(), 0x0000FF);
}

// Rounding an ink errs by at most half a step, and the way back scales that by (255 - k) / 255. At
// k = 0 the inks are whole numbers from the start, so no error reaches half a step.
TEST(CMYK, RGBToCMYKAndBackIsExact) {
    clsCMYK c, back;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 2) {
                const int32_t rgb = r + 256 * g + 65536 * b;
                c.setRGB(rgb);
                back.FromCMYK(c.C(), c.M(), c.y(), c.k());
                ASSERT_EQ(back.RGB(), rgb) << r << "," << g << "," << b;
            }
}

} // namespace
