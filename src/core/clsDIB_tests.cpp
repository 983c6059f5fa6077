// The bitmap object: creation, properties, the stored alpha plane, clearing, the two views and the
// colour-table members.
#include "core/clsDIB.h"
#include "core/clsDIB_testutil.h"

#include <gtest/gtest.h>

using namespace dibtest;

namespace {

TEST(DibCreateBlank, SizesStridesAndDefaults) {
    struct Case {
        int w, h, bpp, stride;
    } cases[] = {{100, 50, 32, 400}, {3, 2, 24, 12}, {33, 10, 1, 8}, {5, 1, 4, 4}, {7, 3, 8, 8}};
    for (const Case &c : cases) {
        clsDIB d;
        ASSERT_TRUE(d.CreateBlankDIB(c.w, c.h, c.bpp)) << c.w << "x" << c.h << "@" << c.bpp;
        EXPECT_EQ(d.BytesPerScanline(), c.stride);
        EXPECT_EQ(d.DIBSize(), c.stride * c.h);
        EXPECT_EQ(d.DIBWidth(), c.w);
        EXPECT_EQ(d.DIBHeight(), c.h);
        EXPECT_EQ(d.DIBbpp(), c.bpp);
        EXPECT_NE(d.DIBhDC(), 0u);
        EXPECT_NE(d.DIBhDIB(), 0u);
        EXPECT_NE(d.DIBBitsPtr(), nullptr);
        EXPECT_FALSE(d.BottomUp());
        EXPECT_FALSE(d.DIBhasAlpha());
        EXPECT_EQ(d.DIBBackColor(), 0xFFFFFF);
        EXPECT_EQ(d.InfoHeader().biHeight, c.h);
        EXPECT_EQ(d.InfoHeader().biSizeImage, uint32_t(c.stride * c.h));
    }
}

TEST(DibCreateBlank, TrueColourIsFilledWithTheBackgroundAndAlphaZero) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(100, 50));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(At(d, x, y), Px(255, 255, 255, 0));
    clsDIB c;
    ASSERT_TRUE(c.CreateBlankDIB(3, 2, 24, 0x123456));
    const uint8_t *row = c.DIBBitsPtr();
    EXPECT_EQ(row[0], 0x12); // blue
    EXPECT_EQ(row[1], 0x34);
    EXPECT_EQ(row[2], 0x56); // red
    EXPECT_EQ(gdi::GetPixel(c.DIBhDC(), 2, 1), 0x123456u);
}

TEST(DibCreateBlank, PaletteBitmapsAreBlackWithTheBackgroundAsEntryOne) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(10, 10, 8, 0xFF0000));
    for (uint8_t b : Bytes(d))
        ASSERT_EQ(b, 0);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 4, 4), 0u);
    std::vector<uint8_t> table;
    ASSERT_EQ(d.GetPaletteFromDIB8BPP(table), 256);
    for (size_t i = 0; i < table.size(); ++i) {
        const uint8_t want = (i == 4) ? 255 : 0; // entry 1: blue 255, green 0, red 0
        ASSERT_EQ(table[i], want) << i;
    }
    std::vector<uint8_t> pal(1024, 7);
    d.GetDIBPalette(pal);
    EXPECT_EQ(pal, table);

    clsDIB mask;
    ASSERT_TRUE(mask.CreateBlankDIB(9, 2, 1, 0x00FF00));
    std::vector<uint8_t> two;
    ASSERT_EQ(mask.GetPaletteFromDIB8BPP(two), 2);
    EXPECT_EQ(two, (std::vector<uint8_t>{0, 0, 0, 0, 0, 255, 0, 0}));
}

TEST(DibCreateBlank, TopDownSection) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(4, 3, 32, 0xFFFFFF, true));
    EXPECT_TRUE(d.BottomUp());
    EXPECT_EQ(d.InfoHeader().biHeight, -3);
    gdi::SetPixel(d.DIBhDC(), 1, 0, 0x0000FF); // top image row
    EXPECT_EQ(At(d, 1, 0), Px(255, 0, 0, 0));  // is memory row 0

    clsDIB b;
    ASSERT_TRUE(b.CreateBlankDIB(4, 3));
    gdi::SetPixel(b.DIBhDC(), 1, 0, 0x0000FF);
    EXPECT_EQ(At(b, 1, 2), Px(255, 0, 0, 0)); // bottom-up: the top row is memory row 2
}

TEST(DibCreateBlank, RefusedDepthsAndSizes) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(5, 5, 24, 0x010203));
    const gdi::HBITMAP held = d.DIBhDIB();
    for (int bpp : {16, 0, 2, 64, -1}) {
        EXPECT_FALSE(d.CreateBlankDIB(8, 8, bpp)) << bpp;
        EXPECT_EQ(d.DIBhDIB(), held) << "a refused depth leaves the image";
        EXPECT_EQ(d.DIBWidth(), 5);
    }
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {100000, 100000}}) {
        EXPECT_FALSE(d.CreateBlankDIB(w, h, 32)) << w << "x" << h;
        EXPECT_EQ(d.DIBhDIB(), 0u);
        EXPECT_EQ(d.DIBhDC(), 0u);
        EXPECT_EQ(d.DIBWidth(), 0);
    }
}

TEST(DibLifeCycle, ClearUpEmptiesAndReleasesEverything) {
    const size_t before = gdi::LiveObjectCount();
    {
        clsDIB d;
        EXPECT_EQ(d.DIBhDIB(), 0u);
        EXPECT_EQ(d.WinVersionCode(), 20);
        d.setStoreDIBAlpha(true);
        d.ClearUp(); // on an empty object
        ASSERT_TRUE(d.CreateBlankDIB(8, 8, 8, 0x00FF00, true));
        d.setDIBhasAlpha(true);
        EXPECT_GT(gdi::LiveObjectCount(), before);
        d.ClearUp();
        d.ClearUp();
        EXPECT_EQ(d.DIBhDC(), 0u);
        EXPECT_EQ(d.DIBhDIB(), 0u);
        EXPECT_EQ(d.DIBBitsPtr(), nullptr);
        EXPECT_EQ(d.DIBbpp(), 0);
        EXPECT_EQ(d.DIBWidth(), 0);
        EXPECT_EQ(d.DIBHeight(), 0);
        EXPECT_EQ(d.BytesPerScanline(), 0);
        EXPECT_EQ(d.DIBSize(), 0);
        EXPECT_EQ(d.DIBBackColor(), 0);
        EXPECT_FALSE(d.DIBhasAlpha());
        EXPECT_FALSE(d.BottomUp());
        EXPECT_FALSE(d.ArrAlphaExist());
        EXPECT_TRUE(d.StoreDIBAlpha()); // survives
        EXPECT_EQ(d.WinVersionCode(), 20);
        std::vector<uint8_t> pal(4, 9);
        d.GetDIBPalette(pal);
        EXPECT_EQ(pal, (std::vector<uint8_t>{0, 9, 9, 9})); // a single zero byte is left
        EXPECT_EQ(gdi::LiveObjectCount(), before);
        ASSERT_TRUE(d.CreateBlankDIB(3, 3));
    }
    EXPECT_EQ(gdi::LiveObjectCount(), before); // destruction releases
}

TEST(DibCreateFromArray, CopiesBytesAndTable) {
    // 8 bits, 3 x 2: rows of 4 bytes with one byte of padding that is copied as well.
    const std::vector<uint8_t> rows = {0, 1, 2, 0xEE, 2, 1, 0, 0xEF};
    std::vector<uint8_t> table(1024, 0);
    table[4 + 2] = 255; // entry 1 red
    table[8 + 0] = 255; // entry 2 blue
    clsDIB d;
    ASSERT_TRUE(d.CreateDIBFromArray(3, 2, 8, rows, table));
    EXPECT_EQ(Bytes(d), rows);
    EXPECT_EQ(d.DIBbpp(), 8);
    EXPECT_FALSE(d.BottomUp());
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 1, 1), 0x0000FFu); // bottom-up: image row 1 is memory row 0
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 2, 1), 0xFF0000u);
    std::vector<uint8_t> got(1024);
    d.GetDIBPalette(got);
    EXPECT_EQ(got, table);

    clsDIB t;
    ASSERT_TRUE(t.CreateDIBFromArray(3, 2, 8, rows, table, true));
    EXPECT_TRUE(t.BottomUp());
    EXPECT_EQ(gdi::GetPixel(t.DIBhDC(), 1, 0), 0x0000FFu);
}

TEST(DibCreateFromArray, RefusedArrays) {
    const std::vector<uint8_t> rows24(12 * 2, 0x40);
    const std::vector<uint8_t> none;
    const std::vector<uint8_t> anyPal(4, 0);
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(2, 2));
    // Never-dimensioned arrays leave the object as it was, at every depth.
    for (int bpp : {1, 8, 24, 32}) {
        EXPECT_FALSE(d.CreateDIBFromArray(3, 2, bpp, rows24, none));
        EXPECT_FALSE(d.CreateDIBFromArray(3, 2, bpp, none, anyPal));
        EXPECT_EQ(d.DIBWidth(), 2);
    }
    // A size mismatch leaves it empty.
    std::vector<uint8_t> shortRows(rows24.begin(), rows24.end() - 1);
    EXPECT_FALSE(d.CreateDIBFromArray(3, 2, 24, shortRows, anyPal));
    EXPECT_EQ(d.DIBhDIB(), 0u);
    ASSERT_TRUE(d.CreateBlankDIB(2, 2));
    EXPECT_FALSE(d.CreateDIBFromArray(8, 1, 4, std::vector<uint8_t>(4, 0), std::vector<uint8_t>(60, 0)));
    EXPECT_EQ(d.DIBhDIB(), 0u);
    EXPECT_TRUE(d.CreateDIBFromArray(8, 1, 4, std::vector<uint8_t>(4, 0), std::vector<uint8_t>(64, 0)));
    // 24 bits: the table's contents are ignored, but it must be there.
    EXPECT_TRUE(d.CreateDIBFromArray(3, 2, 24, rows24, anyPal));
    EXPECT_EQ(Bytes(d), rows24);
}

TEST(DibCreateFromArray, AlphaRule) {
    std::vector<uint8_t> px(4 * 3 * 2, 0x11);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 0;
    const std::vector<uint8_t> pal(1, 0);
    clsDIB d;
    ASSERT_TRUE(d.CreateDIBFromArray(3, 2, 32, px, pal, false, true));
    EXPECT_EQ(d.DIBbpp(), 24); // no alpha: reported as 24 bits over a 32-bit section
    EXPECT_EQ(d.BytesPerScanline(), 12);
    EXPECT_EQ(d.InfoHeader().biBitCount, 32);
    EXPECT_FALSE(d.DIBhasAlpha());
    EXPECT_FALSE(d.ArrAlphaExist());
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    EXPECT_TRUE(v.attached()); // the view stays valid

    px[4 * 4 + 3] = 0x80; // pixel 1 of memory row 1
    ASSERT_TRUE(d.CreateDIBFromArray(3, 2, 32, px, pal, false, false));
    EXPECT_EQ(d.DIBbpp(), 32);
    EXPECT_TRUE(d.DIBhasAlpha());
    EXPECT_FALSE(d.ArrAlphaExist()); // not asked to store
    Array2D<uint8_t> plane;
    d.getAlphaByte(plane);
    EXPECT_FALSE(plane.dimensioned());

    ASSERT_TRUE(d.CreateDIBFromArray(3, 2, 32, px, pal, false, true));
    EXPECT_TRUE(d.ArrAlphaExist());
    d.getAlphaByte(plane);
    ASSERT_TRUE(plane.dimensioned());
    EXPECT_EQ(plane.ubound(1), 2);
    EXPECT_EQ(plane.ubound(2), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(plane(x, y), (x == 1 && y == 1) ? 0x80 : 0);
    d.ClearUp();
    EXPECT_FALSE(d.ArrAlphaExist());
}

TEST(DibCreateFromPic, CopiesAPictureBitmap) {
    clsDIB src;
    ASSERT_TRUE(src.CreateBlankDIB(5, 4, 8, 0x00FFFF));
    std::vector<uint8_t> table;
    src.GetPaletteFromDIB8BPP(table);
    table[8] = 0x40, table[9] = 0x50, table[10] = 0x60; // entry 2
    src.SetPaletteToDIB8BPP(table);
    src.DIBBitsPtr()[0] = 1; // bottom-left pixel: the background
    src.DIBBitsPtr()[1] = 2;
    // A bitmap that is not selected anywhere, as pictures hold them.
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 5;
    bmi.bmiHeader.biHeight = 4;
    bmi.bmiHeader.biBitCount = 8;
    bmi.bmiColors.resize(256);
    std::memcpy(bmi.bmiColors.data(), table.data(), 1024);
    uint8_t *bits = nullptr;
    const gdi::HBITMAP hbm = gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits);
    ASSERT_NE(hbm, 0u);
    std::memcpy(bits, src.DIBBitsPtr(), size_t(src.DIBSize()));
    const auto pic = gdi::Picture::FromBitmap(hbm);

    clsDIB d;
    ASSERT_TRUE(d.CreateDIBFromPic(pic.get()));
    EXPECT_EQ(d.DIBbpp(), 32);
    EXPECT_EQ(d.DIBWidth(), 5);
    EXPECT_EQ(d.DIBHeight(), 4);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 0, 3), 0x00FFFFu);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 1, 3), 0x405060u);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 4, 0), 0u);
    std::vector<uint8_t> pal(1024);
    d.GetDIBPalette(pal);
    EXPECT_EQ(pal, table); // the picture's table, although the section is 32 bits

    clsDIB own;
    ASSERT_TRUE(own.CreateDIBFromPic(pic.get(), false));
    EXPECT_EQ(own.DIBbpp(), 8);
    EXPECT_EQ(Bytes(own), Bytes(src));
    std::vector<uint8_t> ownTable;
    own.GetPaletteFromDIB8BPP(ownTable);
    EXPECT_EQ(ownTable, table);

    EXPECT_FALSE(d.CreateDIBFromPic(nullptr));
    const gdi::Picture brush(gdi::PicType::Bitmap, gdi::CreateSolidBrush(0), true);
    EXPECT_FALSE(d.CreateDIBFromPic(&brush));
    EXPECT_EQ(d.DIBWidth(), 5); // untouched
}

TEST(DibCreateFromPic, SixteenBitPictureOnlyAt32Bits) {
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 2;
    bmi.bmiHeader.biHeight = 1;
    bmi.bmiHeader.biBitCount = 16;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP hbm = gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits);
    ASSERT_NE(hbm, 0u);
    bits[0] = 0x1F; // blue 5 bits
    const auto pic = gdi::Picture::FromBitmap(hbm);
    clsDIB d;
    EXPECT_FALSE(d.CreateDIBFromPic(pic.get(), false));
    EXPECT_EQ(d.DIBhDIB(), 0u);
    ASSERT_TRUE(d.CreateDIBFromPic(pic.get(), true));
    EXPECT_EQ(At(d, 0, 0), Px(0, 0, 255, 0));
}

TEST(DibCreateFromPic, PictureSelectedElsewhereIsRefused) {
    gdi::MemorySurface box(4, 4);
    const auto pic = gdi::Picture::FromBitmap(box.bitmap(), false); // the box's own bitmap, in its context
    clsDIB d;
    EXPECT_FALSE(d.CreateDIBFromPic(pic.get()));
    EXPECT_FALSE(d.FillDIBFromPic(pic.get()));
}

TEST(DibStubs, AlwaysFalse) {
    clsDIB d, e;
    ASSERT_TRUE(d.CreateBlankDIB(2, 2));
    std::vector<uint8_t> a(4), p(4);
    EXPECT_FALSE(d.CreateDIBFromFile2(QStringLiteral("/nonexistent.bmp")));
    EXPECT_FALSE(d.MapDIB8BPP_From_DIB(e, a, p));
    EXPECT_FALSE(d.MapDIB8BPP_From_DIB2(e, d, p));
    EXPECT_EQ(d.DIBWidth(), 2);
    EXPECT_EQ(e.DIBhDIB(), 0u);
}

TEST(DibProperties, GetDIBPaletteCopiesAsMuchAsFits) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(4, 4, 8, 0x332211));
    std::vector<uint8_t> one(4, 0xAA);
    d.GetDIBPalette(one);
    EXPECT_EQ(one, (std::vector<uint8_t>{0, 0, 0, 0})); // entry 0 only
    std::vector<uint8_t> big(1030, 0xAA);
    d.GetDIBPalette(big);
    EXPECT_EQ(big[4], 0x33); // entry 1: blue, green, red of 0x332211
    EXPECT_EQ(big[6], 0x11);
    EXPECT_EQ(big[1023], 0);
    EXPECT_EQ(big[1024], 0xAA); // the rest of the array as it was
    EXPECT_EQ(big[1029], 0xAA);
}

TEST(DibViews, IndexThePixelMemoryInPlace) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(5, 3));
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    ASSERT_TRUE(v.attached());
    EXPECT_EQ(v.width(), 5);
    EXPECT_EQ(v.height(), 3);
    v(2, 1) = Px(1, 2, 3, 4);
    EXPECT_EQ(d.DIBBitsPtr()[(1 * 5 + 2) * 4 + 0], 3); // blue
    EXPECT_EQ(d.DIBBitsPtr()[(1 * 5 + 2) * 4 + 2], 1); // red
    EXPECT_EQ(d.DIBBitsPtr()[(1 * 5 + 2) * 4 + 3], 4); // alpha

    clsDIB c;
    ASSERT_TRUE(c.CreateBlankDIB(5, 3, 24));
    MapDIBToPixelArray(v, c);
    EXPECT_FALSE(v.attached()); // rows are padded: no pixel view
    ByteArrayView b;
    MapDIBBitsToByteArray(b, c);
    ASSERT_TRUE(b.attached());
    EXPECT_EQ(b.ubound1(), 15);
    EXPECT_EQ(b.ubound2(), 2);
    b(13, 2) = 0x5A;
    EXPECT_EQ(c.DIBBitsPtr()[2 * 16 + 13], 0x5A);
    c.ClearUp();
    MapDIBBitsToByteArray(b, c);
    EXPECT_FALSE(b.attached());
}

TEST(DibPalette, SetGetAndIndex) {
    clsDIB four;
    ASSERT_TRUE(four.CreateBlankDIB(3, 3, 4));
    std::vector<uint8_t> arr;
    EXPECT_EQ(four.GetPaletteFromDIB8BPP(arr), 16);
    EXPECT_EQ(arr.size(), 64u);

    clsDIB tc;
    ASSERT_TRUE(tc.CreateBlankDIB(3, 3, 24));
    std::vector<uint8_t> untouched = {1, 2, 3};
    EXPECT_EQ(tc.GetPaletteFromDIB8BPP(untouched), 0);
    EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
    tc.SetPaletteToDIB8BPP(std::vector<uint8_t>(8, 0xFF)); // nothing above 8 bits

    clsDIB mono;
    ASSERT_TRUE(mono.CreateBlankDIB(9, 2, 1));
    std::vector<uint8_t> big(1024);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i + 1);
    mono.SetPaletteToDIB8BPP(big);
    EXPECT_EQ(mono.GetPaletteFromDIB8BPP(arr), 2);
    EXPECT_EQ(arr, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<uint8_t> kept(8);
    mono.GetDIBPalette(kept);
    EXPECT_EQ(kept, arr); // PaletteBytes follows the section's table

    clsDIB eight;
    ASSERT_TRUE(eight.CreateBlankDIB(5, 3, 8));
    eight.DIBBitsPtr()[2 * 8 + 4] = 77;
    EXPECT_EQ(eight.PaletteIndex_In_DIB_XY(eight, 4, 2), 77);
    EXPECT_EQ(eight.PaletteIndex_In_DIB_XY(eight, 7, 2), 0); // padding byte
    EXPECT_EQ(eight.PaletteIndex_In_DIB_XY(eight, 8, 2), 0); // outside: nothing read
    EXPECT_EQ(eight.PaletteIndex_In_DIB_XY(tc, 0, 0), 255);  // any bitmap's bytes (white 24-bit)
}

} // namespace
