// Alpha planes, compositing over a colour or a chessboard, and the alpha classification.
#include "core/clsDIB.h"
#include "core/clsDIB_testutil.h"

#include <gtest/gtest.h>

#include <string>

using namespace dibtest;

namespace {

// Composites a one-pixel image of colour c and alpha a over a plain background through the display
// member and reads the colour drawn.
BGRA ShowOne(BGRA c, int32_t bgd, int32_t &cutOff, bool hasAlpha = true) {
    clsDIB img, out;
    Make32(img, 1, 1, [&](int, int) { return c; });
    img.setDIBhasAlpha(hasAlpha);
    out.CreateBlankDIB(1, 1, 32, 0x123456);
    img.Display_DIB_With_Alpha(img, out.DIBhDC(), bgd, false, false, 8, 0xC0C0C0, 0xFFFFFF, cutOff);
    return At(out, 0, 0);
}

TEST(DibAlphaBlend, PercentBlendAndCutOff) {
    int32_t cut = 25;
    // 200 over 255 with A = 128: p = 50, Int((200 x 50 + 50 x 255) / 100) = 227.
    EXPECT_EQ(ShowOne(Px(200, 200, 200, 128), 0xFFFFFF, cut), Px(227, 227, 227, 0));
    // Alpha 25 is not above the cut-off: the background only; 26 blends with p = 10.
    EXPECT_EQ(ShowOne(Px(100, 0, 0, 25), 0x0000FF, cut), Px(255, 0, 0, 0));
    EXPECT_EQ(ShowOne(Px(0, 0, 0, 26), 0xFFFFFF, cut), Px(229, 229, 229, 0)); // Int(90 x 255 / 100)
    EXPECT_EQ(cut, 25);
    // A cut-off above 100 is lowered to 100 and handed back; alpha 101 then blends.
    cut = 150;
    EXPECT_EQ(ShowOne(Px(0, 0, 0, 101), 0xFFFFFF, cut), Px(155, 155, 155, 0)); // p = 39: Int(61 x 255 / 100)
    EXPECT_EQ(cut, 100);
    EXPECT_EQ(ShowOne(Px(0, 0, 0, 100), 0xFFFFFF, cut), Px(255, 255, 255, 0));
    cut = -4;
    EXPECT_EQ(ShowOne(Px(0, 0, 0, 255), 0xFFFFFF, cut), Px(0, 0, 0, 0));
    EXPECT_EQ(cut, 0);
    // Out-of-range backgrounds count as black.
    cut = 25;
    EXPECT_EQ(ShowOne(Px(200, 100, 50, 0), -1, cut), Px(0, 0, 0, 0));
    EXPECT_EQ(ShowOne(Px(200, 100, 50, 0), 0x1000000, cut), Px(0, 0, 0, 0));
    // Without the called object's alpha flag the colours are taken as they are.
    EXPECT_EQ(ShowOne(Px(200, 100, 50, 0), 0xFFFFFF, cut, false), Px(200, 100, 50, 0));
}

TEST(DibAlphaDisplay, ChessboardAndRowOrder) {
    clsDIB img, out;
    // Left column transparent, right column opaque red; 12 x 12.
    Make32(img, 12, 12, [](int x, int) { return x < 6 ? Px(0, 0, 0, 0) : Px(255, 0, 0, 255); });
    img.setDIBhasAlpha(true);
    ASSERT_TRUE(out.CreateBlankDIB(12, 12));
    int32_t size = 3;
    img.Display_DIB_With_Alpha(img, out.DIBhDC(), 0xFFFFFF, false, true, size, 0x808080, 0xFFFFFF);
    EXPECT_EQ(size, 5); // raised to 5
    // The chessboard shows where the image is transparent: square (0, 0) grey, (1, 0) white.
    EXPECT_EQ(Rgb(At(out, 0, 0)), 0x808080);
    EXPECT_EQ(Rgb(At(out, 5, 0)), 0xFFFFFF);
    EXPECT_EQ(Rgb(At(out, 0, 5)), 0xFFFFFF);
    EXPECT_EQ(Rgb(At(out, 11, 0)), 0x0000FF);

    // Without the alpha flag the colours are copied even over a chessboard.
    img.setDIBhasAlpha(false);
    img.Display_DIB_With_Alpha(img, out.DIBhDC(), 0xFFFFFF, false, true);
    EXPECT_EQ(Rgb(At(out, 0, 0)), 0);

    // inBottomUp draws the result upside down.
    clsDIB rows;
    Make32(rows, 2, 3, [](int, int y) { return Px(uint8_t(y * 100), 0, 0, 255); });
    rows.setDIBhasAlpha(true);
    clsDIB dst;
    ASSERT_TRUE(dst.CreateBlankDIB(2, 3));
    rows.Display_DIB_With_Alpha(rows, dst.DIBhDC(), 0xFFFFFF, true);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(At(dst, 1, y).r, (2 - y) * 100);
    EXPECT_EQ(gdi::GetStretchBltMode(dst.DIBhDC()), gdi::BLACKONWHITE); // restored
    rows.Display_DIB_With_Alpha(rows, dst.DIBhDC());
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(At(dst, 1, y).r, y * 100);
}

// A top-down image keeps its picture upright, drawn into its own context (as the loaders lay an
// image over white in place) or into a bottom-up one, its alpha read from its bytes or from a
// plane that follows its memory rows; a bottom-up image alike.
TEST(DibAlphaDisplay, EitherRowOrderStaysUpright) {
    // Picture row k: red 40 k, opaque but for row 1 (alpha 0) and row 3 (alpha 128).
    const auto picture = [](int k) { return Px(uint8_t(40 * k), 0, 0, k == 1 ? 0 : (k == 3 ? 128 : 255)); };
    const int32_t over[5] = {0, 0xFFFFFF, 80, 0x7F7FBB, 160}; // Int((120 x 50 + 255 x 50) / 100) = 187
    for (const bool topDown : {true, false}) {
        const auto memRow = [&](int k) { return topDown ? k : 4 - k; };
        for (const int road : {0, 1, 2}) {
            SCOPED_TRACE(std::string(topDown ? "top-down" : "bottom-up") + " road " + std::to_string(road));
            clsDIB img, other;
            const auto stored = [&](int, int y) { return picture(memRow(y)); };
            Make32(img, 2, 5, stored, topDown);
            ASSERT_EQ(img.InfoHeader().biHeight < 0, topDown);
            ASSERT_TRUE(other.CreateBlankDIB(2, 5));
            img.setDIBhasAlpha(true);
            clsDIB &dst = road == 1 ? other : img;
            if (road == 2) {
                Array2D<uint8_t> plane(0, 1, 0, 4);
                for (int y = 0; y < 5; ++y)
                    plane(0, y) = plane(1, y) = picture(memRow(y)).a;
                img.Display_DIB_With_Alpha_2(img, img.DIBhDC(), plane, 0xFFFFFF);
            } else {
                img.Display_DIB_With_Alpha(img, dst.DIBhDC(), 0xFFFFFF);
            }
            const bool dstTopDown = dst.InfoHeader().biHeight < 0;
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(Rgb(At(dst, 1, dstTopDown ? k : 4 - k)), over[k]) << "picture row " << k;
        }
    }
}

TEST(DibAlphaDisplay, SeparatePlane) {
    clsDIB img, out;
    Make32(img, 3, 2, [](int, int) { return Px(0, 0, 0, 255); });
    img.setDIBhasAlpha(true);
    ASSERT_TRUE(out.CreateBlankDIB(3, 2, 32, 0x00FF00));
    Array2D<uint8_t> wrong(0, 2, 0, 0); // width x (height - 1)
    img.Display_DIB_With_Alpha_2(img, out.DIBhDC(), wrong);
    EXPECT_EQ(Rgb(At(out, 0, 0)), 0x00FF00); // nothing drawn
    Array2D<uint8_t> plane(0, 2, 0, 1);
    plane(1, 0) = 128; // the rest 0: background
    img.Display_DIB_With_Alpha_2(img, out.DIBhDC(), plane, 0xFFFFFF);
    EXPECT_EQ(Rgb(At(out, 1, 0)), 0x7F7F7F); // Int(50 x 255 / 100) = 127
    EXPECT_EQ(Rgb(At(out, 0, 0)), 0xFFFFFF);
    EXPECT_EQ(Rgb(At(out, 2, 1)), 0xFFFFFF);
}

TEST(DibChessboard, SquaresFromColumnAndRowZero) {
    clsDIB d;
    Make32(d, 10, 10, [](int x, int y) { return Px(1, 2, 3, uint8_t(x + y)); });
    int32_t size = 4;
    d.DrawChessBoard(d, size, 0x0000FF, 0x00FF00);
    EXPECT_EQ(d.DIBBackColor(), 0x00FF00);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool chess = ((x / 4) + (y / 4)) % 2 == 0;
            ASSERT_EQ(Rgb(At(d, x, y)), chess ? 0x0000FF : 0x00FF00) << x << "," << y;
        }
    size = 3;
    d.DrawChessBoard(d, size);
    EXPECT_EQ(size, 4);
    // The fill through the context leaves alpha 0; the squares do not touch it.
    EXPECT_EQ(At(d, 0, 0).a, 0);
}

TEST(DibAlphaPlane, FillWithAlphaValues) {
    clsDIB d;
    Make32(d, 3, 2, [](int, int) { return Px(9, 8, 7, 0); });
    Array2D<uint8_t> a(0, 2, 0, 1);
    a(0, 0) = 11, a(2, 0) = 12, a(1, 1) = 13;
    d.Fill_DIB_With_AlphaValues(d, a);
    EXPECT_EQ(At(d, 0, 1), Px(9, 8, 7, 11)); // plane row 0 into memory row height - 1
    EXPECT_EQ(At(d, 2, 1).a, 12);
    EXPECT_EQ(At(d, 1, 0).a, 13);
    d.Fill_DIB_With_AlphaValues(d, a, false);
    EXPECT_EQ(At(d, 0, 0).a, 11);
    Array2D<uint8_t> shifted(1, 3, 0, 1); // three columns, but not from 0
    shifted(1, 0) = 99;
    d.Fill_DIB_With_AlphaValues(d, shifted);
    EXPECT_NE(At(d, 0, 1).a, 99);
    Array2D<uint8_t> small(0, 1, 0, 1);
    small(0, 0) = 99;
    d.Fill_DIB_With_AlphaValues(d, small);
    EXPECT_NE(At(d, 0, 1).a, 99);
    d.Fill_DIB_With_AlphaValues(d, Array2D<uint8_t>());
}

TEST(DibAlphaStatus, Classes) {
    struct Case {
        const char *what;
        BGRA base;
        BGRA other; // at (3, 2), never at (0, 0)
        int16_t want;
    } cases[] = {
        {"white", Px(255, 255, 255), Px(255, 255, 255), 2},
        {"black", Px(0, 0, 0), Px(0, 0, 0), 1},
        {"black with blue", Px(0, 0, 0), Px(0, 0, 255), 4},
        {"black with yellow", Px(0, 0, 0), Px(255, 255, 0), 4},
        {"black with red", Px(0, 0, 0), Px(255, 0, 0), 0},
        {"white with red", Px(255, 255, 255), Px(255, 0, 0), 4}, // blue 0
        {"white with grey", Px(255, 255, 255), Px(200, 200, 200), 0},
        {"uniform grey", Px(90, 90, 90), Px(90, 90, 90), 3},
        {"grey with black", Px(90, 90, 90), Px(0, 0, 0), 0},
    };
    for (const Case &c : cases) {
        clsDIB d;
        Make32(d, 5, 4, [&](int x, int y) { return (x == 3 && y == 2) ? c.other : c.base; });
        EXPECT_EQ(d.GetDIBAlphaStatus(d), c.want) << c.what;
    }
    clsDIB empty;
    EXPECT_EQ(empty.GetDIBAlphaStatus(empty), -1);
    // The scan stops at the first mismatch: a contrasting pixel after it does not help.
    clsDIB d;
    Make32(d, 4, 1, [](int x, int) { return x == 1 ? Px(9, 9, 9) : (x == 2 ? Px(0, 0, 255) : Px(0, 0, 0)); });
    EXPECT_EQ(d.GetDIBAlphaStatus(d), 0);
    // Palette bitmaps are classified too.
    clsDIB mask;
    ASSERT_TRUE(mask.CreateBlankDIB(8, 8, 1));
    EXPECT_EQ(mask.GetDIBAlphaStatus(mask), 1);
}

TEST(DibPremultiply, CompositesOnlyWhenNeeded) {
    const auto run = [](std::initializer_list<uint8_t> alphas, int32_t bgd, bool clear) {
        std::vector<uint8_t> a(alphas);
        clsDIB d;
        Make32(d, int(a.size()), 1, [&](int x, int) { return Px(200, 100, 50, a[size_t(x)]); });
        d.doPremultiply(d, bgd, clear);
        std::vector<BGRA> out;
        for (int x = 0; x < int(a.size()); ++x)
            out.push_back(At(d, x, 0));
        return out;
    };
    // All 255 or all 0: unchanged, alpha included, even when asked to clear.
    for (auto px : run({255, 255}, 0xFFFFFF, true))
        EXPECT_EQ(px, Px(200, 100, 50, 255));
    for (auto px : run({0, 0}, 0xFFFFFF, true))
        EXPECT_EQ(px, Px(200, 100, 50, 0));
    // 0 and 255 only: transparent pixels take the background, opaque ones keep their colour.
    auto mixed = run({0, 255}, 0x0000FF, false);
    EXPECT_EQ(mixed[0], Px(255, 0, 0, 0));
    EXPECT_EQ(mixed[1], Px(200, 100, 50, 255));
    // A background of -1 composites over black; the alpha bytes can be cleared.
    auto half = run({128}, -1, true);
    EXPECT_EQ(half[0], Px(100, 50, 25, 0));
    auto kept = run({128}, 0xFFFFFF, false);
    EXPECT_EQ(kept[0], Px(227, 177, 152, 128));
}

TEST(DibMergeAlpha, BlendsTheImageByTheAlphaImagesRed) {
    clsDIB target, image, alpha;
    Make32(target, 2, 1, [](int, int) { return Px(1, 1, 1, 77); });
    Make32(image, 2, 1, [](int, int) { return Px(200, 0, 100, 0); });
    Make32(alpha, 2, 1, [](int x, int) { return x ? Px(128, 0, 0) : Px(0, 255, 255); });
    target.MergeDIBalpha(target, image, alpha, 0xFFFFFF);
    EXPECT_EQ(target.DIBhDIB() != 0, true);
    EXPECT_EQ(At(target, 0, 0), Px(255, 255, 255, 77)); // red 0: background, alpha untouched
    EXPECT_EQ(At(target, 1, 0), Px(227, 127, 177, 77));
    clsDIB other;
    Make32(other, 3, 1, [](int, int) { return Px(0, 0, 0); });
    other.MergeDIBalpha(other, image, alpha); // sizes differ: nothing
    EXPECT_EQ(At(other, 0, 0), Px(0, 0, 0, 0));
}

TEST(DibAlphaQuery, PartialAlpha) {
    clsDIB d;
    for (const auto &c : {std::pair<int, bool>{0, false}, {255, false}, {1, true}, {254, true}}) {
        const int a = c.first;
        const bool want = c.second;
        Make32(d, 3, 3, [&](int x, int y) { return Px(0, 0, 0, (x == 2 && y == 2) ? uint8_t(a) : 255); });
        EXPECT_EQ(d.DIB_Alpha_Over_0_Below_255(d), want) << a;
    }
    clsDIB empty;
    EXPECT_FALSE(empty.DIB_Alpha_Over_0_Below_255(empty));
}

} // namespace
