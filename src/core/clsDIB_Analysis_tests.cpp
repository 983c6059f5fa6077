// Measuring an image: the depth its colours need, the number of colours, the painted area and the
// best fit into a box.
#include "core/clsDIB.h"
#include "core/clsDIB_testutil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dibtest;

namespace {

// A 32-bit image of n pixels in one row with the given colours (0x00BBGGRR) repeated.
void Row(clsDIB &d, const std::vector<int32_t> &colors, int repeat = 1) {
    // Each colour comes up once per round of the list, so {A, B} with repeat 2 gives the pixels A,
    // B, A, B.
    const int n = int(colors.size()) * repeat;
    Make32(d, n, 1, [&](int x, int) {
        const int32_t c = colors[size_t(x) % colors.size()];
        // The low byte of c is red and the third byte is blue, so 0x0000FF becomes Px(255, 0, 0).
        return Px(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 255);
    });
}

// The step 257 is 0x0101, so the low two bytes rise together. Up to the 2000 entries used here the
// blue byte stays between 0x10 and 0x17, which no VGA colour has; a much longer list would need
// that checked again.
std::vector<int32_t> Distinct(int n) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(0x100000 + i * 257); // distinct, none of them a VGA colour
    return v;
}

TEST(DibDepthNeeded, Table) {
    const std::vector<int32_t> vga = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // One colour outside the VGA set plus all sixteen inside it makes seventeen, just past what 4
    // bits can index.
    std::vector<int32_t> seventeen = Distinct(1);
    seventeen.insert(seventeen.end(), vga.begin(), vga.end());
    struct Case {
        const char *what;
        std::vector<int32_t> colors;
        // When true, 4 bits are accepted only if the colours are VGA ones: (1, 2, 3) alone needs 8
        // bits with the test and 4 without it. One bit is kept for black and white, so plain red
        // needs 4.
        bool hard16;
        int32_t want;
    } cases[] = {
        {"black", {0}, true, 1},
        {"black and white", {0, 0xFFFFFF}, true, 1},
        {"red", {0x0000FF}, true, 4},
        {"(1, 2, 3)", {0x030201}, true, 8},
        {"(1, 2, 3) without the VGA test", {0x030201}, false, 4},
        {"black, white, red", {0, 0xFFFFFF, 0x0000FF}, true, 4},
        {"sixteen VGA colours", vga, true, 4},
        {"seventeen colours", seventeen, false, 8},
        {"256 colours", Distinct(256), true, 8},
        {"257 colours", Distinct(257), true, 24},
        {"2000 colours", Distinct(2000), true, 24},
    };
    for (const Case &c : cases) {
        clsDIB d;
        // Every colour is laid down twice, so a count of pixels instead of colours would fail: 257
        // colours make 514 pixels.
        Row(d, c.colors, 2);
        EXPECT_EQ(d.BPPperActualDIB(d, c.hard16), c.want) << c.what;
        EXPECT_EQ(d.CountColorsDIB(d), int32_t(c.colors.size())) << c.what;
    }
    clsDIB one;
    Row(one, {0x0000FF});
    one.setDIBhasAlpha(true);
    EXPECT_EQ(one.BPPperActualDIB(one), 32); // alpha in use, whatever the colours
    clsDIB empty;
    EXPECT_EQ(empty.BPPperActualDIB(empty), 0);
    EXPECT_EQ(empty.CountColorsDIB(empty), 0);
    EXPECT_FALSE(empty.IsMultiColorDIB(empty));
}

TEST(DibColours, CountAtEveryDepth) {
    clsDIB mono;
    ASSERT_TRUE(mono.CreateBlankDIB(9, 3, 1, 0xFFFFFF));
    EXPECT_EQ(mono.CountColorsDIB(mono), 1); // all index 0
    // The highest bit of a byte is the leftmost pixel at this depth.
    mono.DIBBitsPtr()[0] = 0x80;             // one pixel of index 1
    EXPECT_EQ(mono.CountColorsDIB(mono), 2);
    EXPECT_EQ(mono.BPPperActualDIB(mono), 1);
    EXPECT_TRUE(mono.IsMultiColorDIB(mono));

    // A 24-bit file section is counted (on a 32-bit copy).
    QTemporaryDir dir;
    BmpFile f;
    f.width = 3;
    f.height = 2;
    // Three pixels take 9 bytes, so each row ends in three zero bytes of padding. The pixels hold
    // four colours; counting the padding as a pixel would add black as a fifth.
    f.rows = {1, 2, 3, 1, 2, 3, 9, 9, 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    ASSERT_TRUE(WriteAll(dir.filePath("c.bmp"), f.bytes()));
    clsDIB tc;
    ASSERT_TRUE(tc.CreateDIBFromFile(dir.filePath("c.bmp"), gdi::kLayerLimit));
    ASSERT_EQ(tc.DIBbpp(), 24);
    EXPECT_EQ(tc.CountColorsDIB(tc), 4);
    EXPECT_EQ(tc.BPPperActualDIB(tc, false), 4);
    EXPECT_TRUE(tc.IsMultiColorDIB(tc));
    int32_t x1 = -9, y1 = -9, x2 = -9, y2 = -9;
    tc.DIBNetPaintedArea(tc, x1, y1, x2, y2, 0x010203); // red 3, green 2, blue 1
    // The first pair holds the largest x and y and the second pair the smallest. Pixels of the
    // unpainted colour fill column 0 in both rows, so the smallest x is 1.
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({2, 1, 1, 0}));

    // Alpha bytes are no part of a colour.
    clsDIB a;
    // The alpha byte takes all 16 values from 0 to 15 while blue, green and red stay fixed.
    Make32(a, 4, 4, [](int x, int y) { return Px(5, 6, 7, uint8_t(x * 4 + y)); });
    EXPECT_EQ(a.CountColorsDIB(a), 1);
    EXPECT_FALSE(a.IsMultiColorDIB(a));
}

TEST(DibColours, MultiColour) {
    clsDIB d;
    Row(d, {0x00FF00}, 5);
    EXPECT_FALSE(d.IsMultiColorDIB(d));
    Row(d, {0x00FF00, 0x00FF01});
    EXPECT_TRUE(d.IsMultiColorDIB(d)); // one row, two colours
    // Only the last pixel of the last row differs, so a scan that stops early would miss it.
    Make32(d, 3, 4, [](int x, int y) { return (x == 2 && y == 3) ? Px(1, 1, 1) : Px(0, 0, 0); });
    EXPECT_TRUE(d.IsMultiColorDIB(d));
}

TEST(DibPaintedArea, ExtremesOfThePaintedPixels) {
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(20, 12));
    d.DIBNetPaintedArea(d, x1, y1, x2, y2);
    // The result starts at the far ends, largest 0 and smallest at the last column and row, but is
    // handed back the other way round from a normal box. A fully painted image gives the same four
    // numbers, as the black case below shows, so they can't tell the two apart.
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({19, 11, 0, 0})); // nothing painted
    // One step off white in blue is enough to count as painted.
    Set(d, 5, 7, Px(255, 255, 254, 255));
    // The variables still hold the previous result; each call works the area out afresh and
    // doesn't widen it.
    d.DIBNetPaintedArea(d, x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({5, 7, 5, 7}));
    d.DIBNetPaintedArea(d, x1, y1, x2, y2, 0xFFFFFF, true);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({5, 12 - 7, 5, 12 - 7}));
    // The extremes now come from different pixels: the largest x and smallest y from this one, the
    // smallest x and largest y from (5, 7).
    Set(d, 17, 2, Px(0, 0, 0));
    d.DIBNetPaintedArea(d, x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({17, 7, 5, 2}));
    // Another unpainted colour: every white pixel counts as painted.
    d.DIBNetPaintedArea(d, x1, y1, x2, y2, 0x000000);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({19, 11, 0, 0}));
    // No bitmap: the outputs are left.
    clsDIB empty;
    x1 = y1 = x2 = y2 = 42;
    empty.DIBNetPaintedArea(empty, x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({42, 42, 42, 42}));
}

TEST(DibBestFit, Table) {
    struct Case {
        int w, h, boxW, boxH;
        // When false, an image smaller than the box keeps its size and is only centred; when true,
        // it is enlarged to fill the box. Larger images shrink either way. The side with the
        // smaller ratio of box to image takes the full box length, and the other is scaled and
        // rounded, halves going to the even number. Offsets drop the fraction: 300 x 200 in 100 x
        // 100 gives height 67 and y = (100 - 67) / 2 = 16.
        bool fitIn;
        int x, y, fw, fh;
    } cases[] = {
        {200, 100, 100, 100, false, 0, 25, 100, 50},
        {100, 200, 100, 100, false, 25, 0, 50, 100},
        {50, 50, 100, 100, false, 25, 25, 50, 50},
        {50, 50, 100, 100, true, 0, 0, 100, 100},
        {50, 50, 101, 101, false, 25, 25, 50, 50},
        {300, 200, 100, 100, false, 0, 16, 100, 67}, // 66.666 rounds to 67
        {5, 2, 3, 100, false, 0, 49, 3, 1},          // 1.2 rounds to 1
        {4, 2, 5, 1, false, 1, 0, 2, 1},             // rx 1.25 >= ry 0.5: height fixed
        {5, 2, 100, 1, false, 49, 0, 2, 1},          // 2.5 rounds to 2
        {7, 2, 100, 1, false, 48, 0, 4, 1},          // 3.5 rounds to 4
    };
    for (const Case &c : cases) {
        clsDIB d;
        ASSERT_TRUE(d.CreateBlankDIB(c.w, c.h, 24));
        // No expected value is -1, so an output left unwritten shows up.
        int32_t x = -1, y = -1, w = -1, h = -1;
        d.GetBestFitPointAndSize(c.boxW, c.boxH, x, y, w, h, c.fitIn);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.x, c.y, c.fw, c.fh}))
            << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    }
    clsDIB empty;
    int32_t x = 7, y = 7, w = 7, h = 7;
    empty.GetBestFitPointAndSize(10, 10, x, y, w, h, true);
    empty.GetBestFitPointAndSize2(10, 10, x, y, w, h, true);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({7, 7, 7, 7}));
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(4, 4));
    // The 7s are still those set before the empty image was tried; this call leaves them as they
    // are with an image held too.
    d.GetBestFitPointAndSize2(2, 2, x, y, w, h, true);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({7, 7, 7, 7}));
}

} // namespace
