/*
 * Checks the dabs by exact pixel values and counts on small images, then the stroke that strings
 * them together. Most pictures are plain grey or hold one white pixel, so each expected number
 * follows from a single step or a five-pixel average. One test instead compares the two ways of
 * taking the copy over every type and weight it loops through.
 */
#include "viewport/raster/ToolFilterBrush.h"

#include "viewport/raster/ToolPixels_testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FilterBrush : public tooltest::Bench {
protected:
    // Equal bytes in all three channels, so reading red alone is enough in the tests below.
    void Grey(int w, int h, uint8_t v) { Make(w, h, v | v << 8 | v << 16); }
    std::vector<BGRA> All() {
        std::vector<BGRA> out;
        for (int y = 0; y < dib.DIBHeight(); ++y)
            for (int x = 0; x < dib.DIBWidth(); ++x)
                out.push_back(At(x, y));
        return out;
    }
    int Count(uint8_t v) {
        int n = 0;
        for (const BGRA &p : All())
            n += p.r == v && p.g == v && p.b == v;
        return n;
    }
};

TEST_F(FilterBrush, BrightenAndDarkenSteps) {
    EXPECT_EQ(FilterPixelsChange(0), 77);
    EXPECT_EQ(FilterPixelsChange(1), 51);
    EXPECT_EQ(FilterPixelsChange(2), 26);
    EXPECT_EQ(FilterPixelsChange(3), 13);
    Grey(40, 40, 100);
    FilterPixelsBrush(tp, 20, 20, 5, 1, 1);
    // Size 5 is radius 2, a disc of 13 pixels, each raised from 100 to 100 + 51.
    EXPECT_EQ(Count(151), 13);
    EXPECT_EQ(Count(100), 40 * 40 - 13);
    Grey(40, 40, 0);
    FilterPixelsBrush(tp, 20, 20, 5, 2, 0);
    EXPECT_EQ(Count(0), 40 * 40); // clamped
}

TEST_F(FilterBrush, SmoothAveragesAndSparesTheBorder) {
    Grey(20, 20, 0);
    // The white pixel and its four neighbours each average one 255 with four zeros: 255 / 5 = 51.
    Set(10, 10, 255, 255, 255);
    FilterPixelsBrush(tp, 10, 10, 5, 0, 1);
    for (auto [x, y] : {std::pair{10, 10}, {9, 10}, {11, 10}, {10, 9}, {10, 11}})
        EXPECT_EQ(At(x, y).r, 51) << x << "," << y;
    // Top-left corner: nothing in column 0 and row 0 changes; smoothing spares the last ones too.
    Grey(20, 20, 100);
    FilterPixelsBrush(tp, 0, 0, 5, 1, 1);
    EXPECT_EQ(At(0, 0).r, 100);
    // Inside the disc, but in row 0, which no dab changes.
    EXPECT_EQ(At(2, 0).r, 100);
    EXPECT_EQ(At(1, 1).r, 151);
    Grey(20, 20, 100);
    FilterPixelsBrush(tp, 19, 19, 5, 1, 1);
    EXPECT_EQ(At(19, 19).r, 151); // the last row and column do brighten
    Grey(20, 20, 0);
    Set(19, 18, 255, 255, 255);
    FilterPixelsBrush(tp, 19, 18, 5, 0, 1);
    // Column 19 is the border and keeps its white, while (18, 18) may change and takes a fifth of
    // it.
    EXPECT_EQ(At(19, 18).r, 255);
    EXPECT_EQ(At(18, 18).r, 51);
}

TEST_F(FilterBrush, BoxSnapshotMatchesWholeSnapshot) {
    // An overlapping stroke of every kind, once with the box copies and once with whole copies.
    for (int type = 0; type <= 2; ++type)
        for (int weight = 0; weight <= 3; ++weight) {
            std::vector<BGRA> results[2];
            for (int whole = 0; whole < 2; ++whole) {
                // The picture is built again for each run, because the dabs change it in place.
                Make(30, 30);
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 30; ++x)
                        Set(x, y, uint8_t(x * 8), uint8_t(y * 8), uint8_t((x * y) & 0xFF));
                // The dabs run from (3, 5) to (25, 16) with radius 3. The first box with its ring
                // starts at column -1, so clipping at the left edge is compared too.
                for (int i = 0; i < 12; ++i)
                    FilterPixelsBrush(tp, 3 + i * 2, 5 + i, 7, type, weight, whole == 1);
                results[whole] = All();
            }
            ASSERT_EQ(results[0].size(), results[1].size());
            for (size_t i = 0; i < results[0].size(); ++i)
                ASSERT_TRUE(results[0][i].r == results[1][i].r && results[0][i].g == results[1][i].g &&
                            results[0][i].b == results[1][i].b)
                    << type << "/" << weight << " at " << i;
        }
}

TEST_F(FilterBrush, StrokeDabsAndAxisLocks) {
    Grey(60, 60, 100);
    FilterPixelsStroke s(tp);
    s.BrushSize = 1; // dab size 3, radius 1
    s.FilterPixelsType = 1;
    s.FilterPixelsWeight = 3;
    s.Press(20, 20);
    // Five steps to the right lay dabs at columns 21 to 25; the one at 20 belongs to the press.
    EXPECT_EQ(s.Move(25, 20, false, false), 5);
    // Radius 1 reaches one pixel sideways, so this pixel is brightened twice: 100 + 13 + 13.
    EXPECT_EQ(At(25, 20).r, 126); // under the dabs at 24 and 25
    EXPECT_EQ(s.Move(25, 20, false, false), 0);
    // Shift keeps the column, Ctrl the row.
    s.Move(40, 30, true, false);
    EXPECT_EQ(s.CurPointX, 25);
    EXPECT_EQ(s.CurPointY, 30);
    // The row kept is 30, where the previous move ended, not the 20 of the press.
    s.Move(40, 50, false, true);
    EXPECT_EQ(s.CurPointY, 30);
    EXPECT_EQ(s.CurPointX, 40);
    s.Release();
    // After the release a move lays nothing, however far it goes.
    EXPECT_EQ(s.Move(45, 45, false, false), 0);
}

} // namespace
