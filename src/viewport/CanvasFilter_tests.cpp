#include "viewport/CanvasFilter.h"

#include "core/DIBViews.h"
#include "platform/gdi/gdi.h"
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::Fill;

int32_t Grey(int v) {
    return v | v << 8 | v << 16;
}

// Column 4 of a 12 x 12 image against its left neighbour: every row is the same, so the row the
// relief compares with does not matter away from the wrap of the last row.
struct ReliefCase {
    int left, right;
    int16_t base;
    float level;
    bool engrave;
    int edge, flat;
};

TEST(CanvasFilterRelief, EdgesFlatAreasAndTheAbsoluteValue) {
    const ReliefCase cases[] = {
        {50, 150, 128, 1.0f, false, 228, 128}, {50, 150, 128, 1.0f, true, 28, 128},
        {0, 255, 128, 1.0f, false, 255, 128},  {0, 255, 128, 1.0f, true, 127, 128},
        {80, 80, -50, 1.0f, false, 50, 50},    {50, 150, 128, 0.5f, false, 178, 128},
        {80, 80, 0, 1.0f, true, 0, 0},
    };
    CanvasFilterService f;
    for (const ReliefCase &c : cases) {
        clsDIB d;
        Fill(d, 12, 12, [&](int32_t x, int32_t) { return Grey(x < 4 ? c.left : c.right); });
        if (c.engrave)
            f.Engrave(d, c.level, c.base, c.base, c.base);
        else
            f.Emboss(d, c.level, c.base, c.base, c.base);
        EXPECT_EQ(At(d, 4, 5), Grey(c.edge)) << c.left << "/" << c.right << " engrave " << c.engrave;
        EXPECT_EQ(At(d, 8, 5), Grey(c.flat)) << c.left << "/" << c.right << " engrave " << c.engrave;
    }
}

TEST(CanvasFilterRelief, TheLastRowComparesWithTheFirst) {
    // Bottom-up rows: the memory row after the top one is the bottom row, so a black bottom row shows
    // as light relief along the top.
    CanvasFilterService f;
    clsDIB d;
    Fill(d, 8, 8, [](int32_t, int32_t y) { return y == 7 ? 0 : 0xFFFFFF; });
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    ASSERT_EQ(v(0, 0).r, 0); // the bottom row comes first in memory
    f.Emboss(d, 1.0f, 128, 128, 128);
    EXPECT_EQ(At(d, 3, 0), Grey(255));
    EXPECT_EQ(At(d, 3, 4), Grey(128));
    EXPECT_EQ(At(d, 3, 7), Grey(127));
}

TEST(CanvasFilterRelief, ColoursBecomeOneGreyAndSmallImagesAreLeft) {
    CanvasFilterService f;
    clsDIB d;
    // Red 100 left of red 200 (green and blue flat): red relief 228, green and blue 128.
    Fill(d, 10, 10, [](int32_t x, int32_t) { return x < 5 ? 100 : 200; });
    f.Emboss(d, 1.0f, 128, 128, 128);
    EXPECT_EQ(At(d, 5, 4), Grey(148)); // 0.2 x 228 + 0.7 x 128 + 0.1 x 128 = 148
    for (auto [w, h] : {std::pair{6, 10}, std::pair{10, 6}}) {
        Fill(d, w, h, [](int32_t x, int32_t) { return x < 3 ? 0 : 0xFFFFFF; });
        f.Emboss(d, 1.0f, 128, 128, 128);
        f.Texturize(d, d);
        EXPECT_EQ(At(d, 3, 2), 0xFFFFFF) << w << " x " << h;
        EXPECT_EQ(At(d, 0, 2), 0) << w << " x " << h;
    }
}

TEST(CanvasFilterTexture, TheTextureBrightensAndDarkensByItsBlueByte) {
    CanvasFilterService f;
    struct Case {
        int texture; // -1: no texture image
        int32_t before, after;
    };
    const Case cases[] = {
        {128, 0x405060, 0x405060},
        {64, 0x405060, 0},
        {192, 0x10FF40, 0x60FFC0}, // 2c + 64, clamped
        {-1, 0x102030, 0x9FBFDF},  // no texture acts as white: 2c + 127
    };
    for (const Case &c : cases) {
        clsDIB tex, img;
        if (c.texture >= 0)
            Fill(tex, 3, 3, [&](int32_t, int32_t) { return Grey(c.texture); });
        Fill(img, 8, 8, [&](int32_t, int32_t) { return c.before; });
        f.Texturize(tex, img);
        EXPECT_EQ(At(img, 5, 6), c.after) << c.texture;
    }
    // A texture smaller than the image repeats from the top-left corner.
    clsDIB tex, img;
    Fill(tex, 2, 2, [](int32_t x, int32_t y) { return Grey(x == 0 && y == 0 ? 64 : 128); });
    Fill(img, 9, 9, [](int32_t, int32_t) { return 0x808080; });
    f.Texturize(tex, img);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(At(img, x, y), x % 2 == 0 && y % 2 == 0 ? 0 : 0x808080) << x << "," << y;
}

} // namespace
