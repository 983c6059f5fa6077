// Whole-image utilities: turning, colour replacement, masks, fills, tiles and the clipboard.
#include "core/clsDIB.h"
#include "core/clsDIB_testutil.h"
#include "platform/sys/Clipboard.h"

#include <gtest/gtest.h>

using namespace dibtest;

namespace {

BGRA Unique(int x, int y) {
    return Px(uint8_t(x * 20 + 1), uint8_t(y * 30 + 2), uint8_t(x + y), uint8_t(x * 7 + y));
}

TEST(DibRotate, TurnsAndMirrors) {
    clsDIB d;
    Make32(d, 3, 2, Unique);
    const auto before = Bytes(d);
    // Turn left: a 2 x 3 image whose top-left pixel is the old top-right pixel.
    d.RotateDIB(d, 2);
    ASSERT_EQ(d.DIBWidth(), 2);
    ASSERT_EQ(d.DIBHeight(), 3);
    EXPECT_EQ(At(d, 0, 2), Unique(2, 1)); // top-left of a bottom-up bitmap: column 0, memory row 2
    EXPECT_EQ(At(d, 1, 0), Unique(0, 0));
    d.RotateDIB(d, 3);
    EXPECT_EQ(Bytes(d), before); // all four bytes travel
    // Turn right: the new top-left pixel is the old bottom-left pixel.
    d.RotateDIB(d, 3);
    EXPECT_EQ(At(d, 0, 2), Unique(0, 0));
    d.RotateDIB(d, 2);
    EXPECT_EQ(Bytes(d), before);

    // Mirror and flip in place, twice each.
    clsDIB e;
    Make32(e, 5, 4, Unique);
    e.RotateDIB(e, 0);
    EXPECT_EQ(At(e, 0, 1), Unique(4, 1));
    EXPECT_EQ(At(e, 4, 3), Unique(0, 3));
    e.RotateDIB(e, 0);
    clsDIB ref;
    Make32(ref, 5, 4, Unique);
    EXPECT_EQ(Bytes(e), Bytes(ref));
    e.RotateDIB(e, 1);
    EXPECT_EQ(At(e, 2, 0), Unique(2, 3));
    e.RotateDIB(e, 1);
    EXPECT_EQ(Bytes(e), Bytes(ref));
    EXPECT_EQ(gdi::GetStretchBltMode(e.DIBhDC()), gdi::BLACKONWHITE);
    for (int bad : {4, -1, 100}) {
        e.RotateDIB(e, bad);
        EXPECT_EQ(Bytes(e), Bytes(ref));
    }
    // A palette image mirrors in place and keeps its depth.
    clsDIB p;
    ASSERT_TRUE(p.CreateBlankDIB(8, 1, 8));
    p.DIBBitsPtr()[0] = 1;
    p.RotateDIB(p, 0);
    EXPECT_EQ(p.DIBbpp(), 8);
    EXPECT_EQ(p.DIBBitsPtr()[7], 1);
    EXPECT_EQ(p.DIBBitsPtr()[0], 0);
    // A turned image is a new blank 32-bit bitmap, bottom-up.
    clsDIB t;
    Make32(t, 3, 2, Unique, true);
    t.setDIBhasAlpha(true);
    t.RotateDIB(t, 3);
    EXPECT_FALSE(t.BottomUp());
    EXPECT_FALSE(t.DIBhasAlpha());
    EXPECT_EQ(t.InfoHeader().biHeight, 3);
}

TEST(DibReplaceColour, OneOrAll) {
    for (int32_t old : {-1, 0x1000000}) {
        clsDIB d;
        Make32(d, 3, 3, Unique);
        d.ReplaceColorDIB(d, 0x0000FF, old);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(At(d, x, y), Px(255, 0, 0, Unique(x, y).a));
    }
    clsDIB d;
    Make32(d, 3, 1,
           [](int x, int) { return x == 1 ? Px(255, 255, 254, 9) : Px(255, 255, 255, uint8_t(x + 1)); });
    d.ReplaceColorDIB(d, 0x102030, 0xFFFFFF);
    EXPECT_EQ(At(d, 0, 0), Px(0x30, 0x20, 0x10, 1));
    EXPECT_EQ(At(d, 1, 0), Px(255, 255, 254, 9));
    EXPECT_EQ(At(d, 2, 0), Px(0x30, 0x20, 0x10, 3));
}

TEST(DibChessboardBackground, OnlyWhereTheExcludedColourIs) {
    clsDIB d;
    Make32(d, 16, 16, [](int x, int y) { return (x + y) % 3 ? Px(255, 255, 255) : Px(0, 255, 255, 77); });
    d.AddChessboardBackground(d, 0xFFFFFF, 8, 0x808080);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool white = (x + y) % 3 != 0;
            const bool chess = ((x / 8) + (y / 8)) % 2 == 0;
            const int32_t want = white ? (chess ? 0x808080 : 0xFFFFFF) : 0xFFFF00; // cyan unchanged
            ASSERT_EQ(Rgb(At(d, x, y)), want) << x << "," << y;
        }
}

TEST(DibMasks, FromImageAndPairs) {
    clsDIB img, mask;
    Make32(img, 4, 2, [](int x, int y) { return (x == y) ? Px(255, 0, 255, 5) : Px(9, 9, 9, 6); });
    ASSERT_TRUE(mask.CreateBlankDIB(2, 2));
    img.CreateMask_FromImage(img, mask, 0xFF00FF);
    ASSERT_EQ(mask.DIBWidth(), 4); // made anew at the image's size
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Rgb(At(mask, x, y)), x == y ? 0xFFFFFF : 0) << x << "," << y;

    // The pair with -1 takes the colour of the top-left pixel (column 0 of the last memory row).
    clsDIB pic, m;
    Make32(pic, 3, 3, [](int x, int y) {
        return (x == 0 && y == 2) || (x == 2 && y == 0) ? Px(255, 0, 255, 7) : Px(1, 2, 3, 8);
    });
    pic.Create_ImageMask_Pair(pic, m);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool key = (x == 0 && y == 2) || (x == 2 && y == 0);
            EXPECT_EQ(Rgb(At(m, x, y)), key ? 0xFFFFFF : 0);
            EXPECT_EQ(At(pic, x, y), key ? Px(0, 0, 0, 7) : Px(1, 2, 3, 8));
        }
    clsDIB row, rm;
    Make32(row, 3, 1, [](int x, int) { return x == 1 ? Px(4, 4, 4) : Px(1, 1, 1); });
    row.Create_ImageMask_Pair(row, rm);
    EXPECT_EQ(Rgb(At(rm, 0, 0)), 0xFFFFFF);
    EXPECT_EQ(Rgb(At(rm, 1, 0)), 0);
    EXPECT_EQ(Rgb(At(row, 2, 0)), 0);
}

TEST(DibMasks, ViaContext) {
    clsDIB d;
    Make32(d, 4, 1, [](int x, int) {
        return x == 0 ? Px(255, 255, 255) : (x == 1 ? Px(255, 255, 254) : Px(0, 0, 0));
    });
    d.CreateMask_viaDC(d);
    EXPECT_EQ(Rgb(At(d, 0, 0)), 0xFFFFFF);
    EXPECT_EQ(Rgb(At(d, 1, 0)), 0);
    EXPECT_EQ(Rgb(At(d, 3, 0)), 0);
    clsDIB p;
    ASSERT_TRUE(p.CreateBlankDIB(3, 3, 8, 0xFFFFFF));
    p.DIBBitsPtr()[0] = 1; // a white pixel of a black palette image
    p.CreateMask_viaDC(p);
    EXPECT_EQ(gdi::GetPixel(p.DIBhDC(), 0, 2), 0xFFFFFFu);
    EXPECT_EQ(gdi::GetPixel(p.DIBhDC(), 1, 2), 0u);
}

TEST(DibFill, ColorBackGroundDIB) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(40, 40, 32, 0));
    d.ColorBackGroundDIB(d, 0x0000FF, 10, 20, 5, 5);
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 20 && y < 25;
            const gdi::COLORREF c = gdi::GetPixel(d.DIBhDC(), x, y);
            ASSERT_EQ(c, inside ? 0x0000FFu : 0u) << x << "," << y;
            red += inside;
        }
    EXPECT_EQ(red, 25);
    EXPECT_EQ(d.DIBBackColor(), 0x0000FF);
    d.ColorBackGroundDIB(d, 0x00FF00);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 0, 0), 0x00FF00u);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 39, 39), 0x00FF00u);
    // A system colour (top bit set) goes to the brush as it is.
    d.ColorBackGroundDIB(d, int32_t(0x80000005u));
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 3, 3), gdi::GetSysColor(5));
    EXPECT_EQ(d.DIBBackColor(), int32_t(0x80000005u));
    // The called object records the colour.
    clsDIB other;
    other.ColorBackGroundDIB(d, 0x112233);
    EXPECT_EQ(other.DIBBackColor(), 0x112233);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 3, 3), 0x112233u);
}

TEST(DibTile, RepeatsThePictureBox) {
    gdi::MemorySurface tile(16, 16, 0x0000FF);
    gdi::SetPixel(tile.hDC(), 0, 0, 0x00FF00); // marks each tile's origin
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(40, 20, 32, 0));
    d.TileDIB(d, &tile);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool origin = x % 16 == 0 && y % 16 == 0;
            ASSERT_EQ(gdi::GetPixel(d.DIBhDC(), x, y), origin ? 0x00FF00u : 0x0000FFu) << x << "," << y;
        }
    gdi::MemorySurface big(50, 30, 0xFF0000);
    d.TileDIB(d, &big);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 39, 19), 0xFF0000u);
    gdi::MemorySurface none(0, 0);
    d.TileDIB(d, &none);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 39, 19), 0xFF0000u);
}

class DibClipboard : public ::testing::Test {
protected:
    void TearDown() override {
        sys::SimulateClipboardHeldByOtherWindow(0);
        if (sys::OpenClipboard(7)) {
            sys::EmptyClipboard();
            sys::CloseClipboard();
        }
    }
};

TEST_F(DibClipboard, CopyAndPaste) {
    clsDIB d;
    Make32(
        d, 5, 3, [](int x, int y) { return Px(uint8_t(x * 40), uint8_t(y * 80), 7, 200); }, true);
    const size_t live = gdi::LiveObjectCount();
    d.CopyToClipboard();
    EXPECT_FALSE(sys::IsClipboardOpen());
    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));
    clsDIB p;
    ASSERT_TRUE(p.PasteFromClipboard(p));
    EXPECT_FALSE(sys::IsClipboardOpen());
    EXPECT_EQ(p.DIBbpp(), 32);
    EXPECT_FALSE(p.DIBhasAlpha());
    ASSERT_EQ(p.DIBWidth(), 5);
    ASSERT_EQ(p.DIBHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(gdi::GetPixel(p.DIBhDC(), x, y), gdi::GetPixel(d.DIBhDC(), x, y)) << x << "," << y;
    p.ClearUp();
    EXPECT_LE(gdi::LiveObjectCount(), live + 1); // at most the clipboard's own picture
}

TEST_F(DibClipboard, PasteFailsWhenBusyOrEmpty) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(2, 2, 24, 0x010203));
    ASSERT_TRUE(sys::OpenClipboard(7));
    sys::EmptyClipboard();
    sys::CloseClipboard();
    EXPECT_FALSE(d.PasteFromClipboard(d)); // nothing there
    EXPECT_EQ(d.DIBWidth(), 2);
    EXPECT_FALSE(sys::IsClipboardOpen());

    clsDIB src;
    ASSERT_TRUE(src.CreateBlankDIB(3, 3));
    src.CopyToClipboard();
    sys::SimulateClipboardHeldByOtherWindow(99);
    EXPECT_FALSE(d.PasteFromClipboard(d));
    EXPECT_EQ(d.DIBWidth(), 2);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 0, 0), 0x010203u);
    src.CopyToClipboard(); // cannot open it: nothing happens
    sys::SimulateClipboardHeldByOtherWindow(0);
    EXPECT_TRUE(d.PasteFromClipboard(d));
    EXPECT_EQ(d.DIBWidth(), 3);

    clsDIB empty;
    empty.CopyToClipboard(); // no image: the clipboard keeps what it has
    EXPECT_TRUE(d.PasteFromClipboard(d));
}

} // namespace
