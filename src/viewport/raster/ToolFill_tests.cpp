/*
 * Checks the fills, the colour replacement and the two small calculations on little images whose
 * result can be worked out by hand. Each image test makes its picture, runs one tool on it and
 * then reads single pixels back, both where paint is due and where it is not. Colours handed to
 * the tools are 0x00BBGGRR, so 0xFF0000 is blue, whereas Set and Is take red, green, blue.
 */
#include "viewport/raster/ToolFill.h"

#include "platform/gdi/gdi.h"
#include "viewport/raster/ToolPixels_testkit.h"

#include <gtest/gtest.h>

namespace {

using namespace toolfill;

class Fill : public tooltest::Bench {
protected:
    // Leaves alpha out of the comparison; the replacement test reads that byte separately.
    bool Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        const BGRA p = At(x, y);
        return p.r == r && p.g == g && p.b == b;
    }
    // A white image with a black frame around the box (10, 10) - (29, 29).
    void Framed(int32_t inner = 0xFFFFFF) {
        Make(40, 40);
        for (int i = 9; i <= 30; ++i)
            Set(i, 9, 0, 0, 0), Set(i, 30, 0, 0, 0), Set(9, i, 0, 0, 0), Set(30, i, 0, 0, 0);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x)
                Set(x, y, inner & 0xFF, (inner >> 8) & 0xFF, (inner >> 16) & 0xFF);
    }
    // Stays without an image, so it stands for a missing custom pattern.
    clsDIB none;
};

TEST_F(Fill, SolidStaysInsideItsBoundary) {
    Framed();
    ASSERT_TRUE(FillArea(dib, 15, 15, 0xFFFFFF, 0, 0xFF0000, none));
    EXPECT_TRUE(Is(10, 10, 0, 0, 255));
    EXPECT_TRUE(Is(29, 29, 0, 0, 255));
    EXPECT_TRUE(Is(9, 9, 0, 0, 0));
    EXPECT_TRUE(Is(2, 2, 255, 255, 255)); // white outside the frame keeps its colour
    // A seed of another colour fills nothing.
    ASSERT_TRUE(FillArea(dib, 2, 2, 0x00FF00, 0, 0x0000FF, none));
    EXPECT_TRUE(Is(2, 2, 255, 255, 255));
}

TEST_F(Fill, HatchLinesOverTheClickedColour) {
    Framed(0x0000FF); // red inside
    // Pattern 3 is hatch style 0. Its background is the clicked red, so the gaps between the blue
    // lines cannot be told from the old ground.
    ASSERT_TRUE(FillArea(dib, 15, 15, 0x0000FF, 3, 0xFF0000, none));
    // Horizontal hatch: some rows wholly blue, the others still red.
    int blueRows = 0, redRows = 0;
    for (int y = 10; y < 30; ++y) {
        bool allBlue = true, allRed = true;
        for (int x = 10; x < 30; ++x)
            allBlue &= Is(x, y, 0, 0, 255), allRed &= Is(x, y, 255, 0, 0);
        blueRows += allBlue, redRows += allRed;
    }
    EXPECT_GT(blueRows, 0);
    EXPECT_GT(redRows, blueRows);
    // A row of mixed colours would count in neither total, so the sum of 20 proves that the lines
    // are horizontal and unbroken.
    EXPECT_EQ(blueRows + redRows, 20);
    EXPECT_TRUE(Is(2, 2, 255, 255, 255));
}

TEST_F(Fill, BuiltinPatternsRecolouredAndTiledFromTheCorner) {
    Make(48, 48);
    ASSERT_TRUE(FillArea(dib, 5, 5, 0xFFFFFF, 1, 0xFF0000, none));
    // Dots at the pattern positions and a tile later; white ground elsewhere.
    EXPECT_TRUE(Is(3, 2, 0, 0, 255));
    // One tile on from the dot at (3, 2): 3 + 24 and 2 + 24.
    EXPECT_TRUE(Is(27, 26, 0, 0, 255));
    EXPECT_TRUE(Is(21, 15, 0, 0, 255));
    EXPECT_TRUE(Is(4, 2, 255, 255, 255));
    EXPECT_TRUE(Is(0, 0, 255, 255, 255));
    Make(48, 48);
    ASSERT_TRUE(FillArea(dib, 5, 5, 0xFFFFFF, 2, 0x00FF00, none));
    // Corners of several squares: (2, 1) closes the one at (1, 0), (21, 22) the one at (20, 21),
    // and (25, 24) starts the next tile.
    for (auto [x, y] : {std::pair{1, 0}, {2, 1}, {8, 7}, {9, 8}, {21, 22}, {25, 24}})
        EXPECT_TRUE(Is(x, y, 0, 255, 0)) << x << "," << y;
    EXPECT_TRUE(Is(3, 0, 255, 255, 255));
}

TEST_F(Fill, CustomPatternOrNothing) {
    Make(20, 20);
    EXPECT_FALSE(FillArea(dib, 5, 5, 0xFFFFFF, 9, 0xFF0000, none));
    EXPECT_TRUE(Changed().empty());
    clsDIB custom;
    ASSERT_TRUE(custom.CreateBlankDIB(2, 2, 32, 0xFFFFFF, false));
    // Any colour but white marks foreground; the value itself never reaches the image. The 2 x 2
    // tile then paints the pixels whose x and y are both even.
    gdi::SetPixelV(custom.DIBhDC(), 0, 0, 0x123456);
    ASSERT_TRUE(FillArea(dib, 5, 5, 0xFFFFFF, 9, 0xFF0000, custom));
    EXPECT_TRUE(Is(0, 0, 0, 0, 255));
    EXPECT_TRUE(Is(2, 4, 0, 0, 255));
    EXPECT_TRUE(Is(1, 0, 255, 255, 255));
}

TEST_F(Fill, ReplaceColourEverywhereKeepingAlpha) {
    Make(10, 10);
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    // Two matching pixels far apart show that no connection is needed, and 254 is one step short
    // of a match.
    Set(1, 1, 255, 0, 0), Set(8, 8, 255, 0, 0), Set(5, 5, 254, 0, 0);
    // The view counts rows from the bottom, so y = 8 of 10 is row 1.
    v(8, 10 - 1 - 8).a = 77;
    bool busy = false;
    ASSERT_TRUE(ReplaceColorInDIB(dib, 0x0000FF, 0x00FF00, busy));
    EXPECT_FALSE(busy);
    EXPECT_TRUE(Is(1, 1, 0, 255, 0));
    EXPECT_TRUE(Is(8, 8, 0, 255, 0));
    EXPECT_EQ(At(8, 8).a, 77);
    EXPECT_TRUE(Is(5, 5, 254, 0, 0));
    busy = true;
    EXPECT_FALSE(ReplaceColorInDIB(dib, 0x00FF00, 0x0000FF, busy));
    EXPECT_TRUE(Is(1, 1, 0, 255, 0));
    busy = false;
    clsDIB empty;
    EXPECT_FALSE(ReplaceColorInDIB(empty, 0, 1, busy));
}

TEST(FillSeed, TruncatesWithoutRounding) {
    // 5.9 / 3 is 1.97, cut to 1, plus 10.
    EXPECT_EQ(FillSeedValue(5.9f, 3, 10), 11);
    EXPECT_EQ(FillSeedValue(2.9f, 3, 0), 0);
    EXPECT_EQ(PickerButton(false, true), 2);
    EXPECT_EQ(PickerButton(false, false), 1);
    EXPECT_EQ(PickerButton(true, true), 0);
}

} // namespace
