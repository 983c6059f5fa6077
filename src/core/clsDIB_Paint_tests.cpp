// Copies between bitmaps, picture boxes and forms, stretching, and the two own bilinear scalers.
#include "core/clsDIB.h"
#include "core/clsDIB_testutil.h"
#include "platform/sys/Numbers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace dibtest;

namespace {

// Red (16x + y) and green (16y + x) together differ between all pixels of the bitmaps filled with
// it here, at most 20 x 6, so a copy that is shifted, mirrored or has x and y swapped fails a
// comparison. Pixel (1, 2) gets red 18, green 33, blue 3, alpha 3. The casts let larger values
// wrap: (16, 0) gives red 0.
BGRA Pattern(int x, int y) {
    return Px(uint8_t(x * 16 + y), uint8_t(y * 16 + x), uint8_t(x ^ y), uint8_t(x + y));
}

// ---- CloneDIB ----------------------------------------------------------------------------------

TEST(DibClone, CopiesDepthTableAndBytes) {
    clsDIB src;
    ASSERT_TRUE(src.CreateBlankDIB(5, 3, 8, 0x00FF00));
    std::vector<uint8_t> table;
    src.GetPaletteFromDIB8BPP(table);
    // The fourth byte of an entry gets a value too, so the comparisons below also notice a
    // reserved byte that was dropped: entry 0 becomes 0, 7, 14, 21.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint8_t(i * 7);
    src.SetPaletteToDIB8BPP(table);
    // Running to DIBSize fills the row padding as well: 5 pixels at 8 bits take 8 bytes a row, 24
    // for the 3 rows.
    for (int i = 0; i < src.DIBSize(); ++i)
        src.DIBBitsPtr()[i] = uint8_t(i * 3);
    clsDIB dst;
    src.CloneDIB(src, dst);
    EXPECT_EQ(dst.DIBbpp(), 8);
    EXPECT_EQ(Bytes(dst), Bytes(src));
    std::vector<uint8_t> got;
    dst.GetPaletteFromDIB8BPP(got);
    EXPECT_EQ(got, table);
    std::vector<uint8_t> bytes(1024);
    dst.GetDIBPalette(bytes);
    EXPECT_EQ(bytes, table);
    // The back colour does not come from the source, which was made with 0x00FF00; without an
    // argument for it the copy gets white.
    EXPECT_EQ(dst.DIBBackColor(), 0xFFFFFF);

    // Memory order is kept: with the other row order the copy shows upside down.
    clsDIB c32;
    Make32(c32, 4, 3, Pattern);
    c32.setDIBhasAlpha(true);
    clsDIB td;
    c32.CloneDIB(c32, td, 0x123456, true);
    EXPECT_TRUE(td.BottomUp());
    EXPECT_EQ(td.DIBBackColor(), 0x123456);
    EXPECT_EQ(Bytes(td), Bytes(c32));
    // The rows are equal in memory but counted from opposite ends, so image row 0 of the copy is
    // row 3 - 1 - 0 = 2 of the source.
    EXPECT_EQ(gdi::GetPixel(td.DIBhDC(), 1, 0), gdi::GetPixel(c32.DIBhDC(), 1, 2));
    EXPECT_FALSE(td.DIBhasAlpha()); // a new blank bitmap's flags
}

TEST(DibClone, ThirtyTwoBitSectionReportedAs24) {
    std::vector<uint8_t> px(4 * 3 * 2);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = (i % 4 == 3) ? 0 : uint8_t(i + 1);
    clsDIB src;
    ASSERT_TRUE(src.CreateDIBFromArray(3, 2, 32, px, {0}));
    ASSERT_EQ(src.DIBbpp(), 24);
    clsDIB dst;
    src.CloneDIB(src, dst);
    EXPECT_EQ(dst.InfoHeader().biBitCount, 32); // the section's real depth
    EXPECT_EQ(dst.DIBbpp(), 24);                // reported as the source is
    EXPECT_EQ(dst.BytesPerScanline(), 12);
    EXPECT_FALSE(dst.DIBhasAlpha());
    EXPECT_EQ(Bytes(dst), px);
    clsDIB again;
    // Cloning the clone checks that the pair of real depth 32 and reported depth 24 survives a
    // second copy. Code that took 24 for the layout would read the four-byte pixels as three-byte
    // ones.
    dst.CloneDIB(dst, again);
    EXPECT_EQ(Bytes(again), px);
}

TEST(DibClone, SixteenBitFileSection) {
    QTemporaryDir dir;
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.bpp = 16;
    // A row is three little-endian 16-bit pixels and two bytes of padding, 8 bytes in all. Read as
    // 5-5-5, the first row holds 0x001F, 0x03E0 and 0x7C00: full blue, green and red.
    f.rows = {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0, 0, 0xFF, 0x7F, 0x00, 0x00, 0x10, 0x42, 0, 0};
    ASSERT_TRUE(WriteAll(dir.filePath("16.bmp"), f.bytes()));
    clsDIB src;
    ASSERT_TRUE(src.CreateDIBFromFile(dir.filePath("16.bmp"), gdi::kLayerLimit, false));
    ASSERT_EQ(src.DIBbpp(), 16);
    clsDIB dst;
    // The target already owns a bitmap of another size, so the clone has to replace it rather than
    // fill an empty object.
    ASSERT_TRUE(dst.CreateBlankDIB(1, 1));
    src.CloneDIB(src, dst);
    ASSERT_NE(dst.DIBhDIB(), 0u);
    EXPECT_EQ(dst.DIBbpp(), 16);
    EXPECT_EQ(Bytes(dst), f.rows);
    // Equal bytes do not settle the colours at 16 bits, because the section's colour masks decide
    // what the bits mean. Reading both sides through the device context compares what is shown.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), x, y), gdi::GetPixel(src.DIBhDC(), x, y)) << x << "," << y;
}

// ---- plain copies ------------------------------------------------------------------------------

TEST(DibPaint, DibToDibRectangles) {
    clsDIB src, dst;
    Make32(src, 20, 6, Pattern);
    ASSERT_TRUE(dst.CreateBlankDIB(30, 10, 32, 0x000000));
    // Without a size the whole source is copied, 20 x 6 here, so column 20 of the wider target
    // keeps its black.
    src.PaintFromDIBtoDIB(src, dst);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(gdi::GetPixel(dst.DIBhDC(), x, y), gdi::GetPixel(src.DIBhDC(), x, y));
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 20, 0), 0u);

    ASSERT_TRUE(dst.CreateBlankDIB(30, 10, 32, 0x000000));
    src.PaintFromDIBtoDIB(src, dst, 5, 1, 10, -1, 2, 0); // a strip 10 wide, as high as the source
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 5, 1), gdi::GetPixel(src.DIBhDC(), 2, 0));
    // The strip covers target columns 5 to 14 and rows 1 to 6. Its last pixel (14, 6) comes from
    // source (2 + 9, 0 + 5) = (11, 5); the two pixels checked next lie just outside it, on the
    // right and below.
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 14, 6), gdi::GetPixel(src.DIBhDC(), 11, 5));
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 15, 1), 0u);
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 5, 7), 0u);

    // With a raster operation: SRCINVERT twice gives the destination back.
    ASSERT_TRUE(dst.CreateBlankDIB(30, 10, 32, 0x123456));
    // The operation combines by exclusive or, and (d ^ s) ^ s = d. The check in between needs a
    // source pixel that is not black, since black would change nothing; the pattern has red 51 at
    // (3, 3).
    const uint32_t before = gdi::GetPixel(dst.DIBhDC(), 3, 3);
    src.PaintFromDIBtoDIB(src, dst, 0, 0, -1, -1, 0, 0, gdi::SRCINVERT);
    EXPECT_NE(gdi::GetPixel(dst.DIBhDC(), 3, 3), before);
    src.PaintFromDIBtoDIB(src, dst, 0, 0, -1, -1, 0, 0, gdi::SRCINVERT);
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 3, 3), before);

    clsDIB empty;
    src.PaintFromDIBtoDIB(empty, dst); // nothing, no crash
    src.PaintFromDIBtoDIB(src, empty);
}

TEST(DibPaint, StretchDibToDibRestoresTheMode) {
    clsDIB src, dst;
    Make32(src, 4, 4, [](int x, int) { return x % 2 ? Px(255, 255, 255) : Px(0, 0, 0); });
    ASSERT_TRUE(dst.CreateBlankDIB(2, 2));
    // A mode the stretch itself does not use is set first, so finding it again afterwards shows
    // that it was put back and not merely left at a default.
    gdi::SetStretchBltMode(dst.DIBhDC(), gdi::WHITEONBLACK);
    src.StretchPaintFromDIBtoDIB(src, dst); // halftone: area average of black and white
    // A target pixel covers two source columns, one black and one white. Their average is 127.5,
    // so both ways of rounding are accepted.
    const BGRA p = At(dst, 0, 0);
    EXPECT_GE(p.r, 127);
    EXPECT_LE(p.r, 128);
    EXPECT_EQ(gdi::GetStretchBltMode(dst.DIBhDC()), gdi::WHITEONBLACK);
    src.StretchPaintFromDIBtoDIB(src, dst, false); // nearest sample
    const uint8_t r = At(dst, 0, 0).r;
    EXPECT_TRUE(r == 0 || r == 255);
    // A source rectangle onto a destination rectangle.
    ASSERT_TRUE(dst.CreateBlankDIB(8, 8, 32, 0x0000FF));
    // The numbers are target x, y, width and height, then the same for the source: the single
    // white pixel (1, 0) is spread over columns 4 to 5 and image rows 4 to 5. With 8 rows stored
    // bottom first these are memory rows 3 and 2.
    src.StretchPaintFromDIBtoDIB(src, dst, false, 4, 4, 2, 2, 1, 0, 1, 1);
    EXPECT_EQ(Rgb(At(dst, 4, 3)), 0xFFFFFF); // image row 4 is memory row 3
    EXPECT_EQ(Rgb(At(dst, 5, 2)), 0xFFFFFF);
    EXPECT_EQ(Rgb(At(dst, 3, 3)), 0x0000FF);
}

TEST(DibPaint, PictureObjectIntoTheCalledObject) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(6, 6, 32, 0x00FF00));
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 2;
    bmi.bmiHeader.biHeight = 2;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const auto pic = gdi::Picture::FromBitmap(gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits));
    // The pixels are written after the picture was made. The picture draws from the same section
    // memory, so the fill below sees them; 16 bytes are 2 x 2 pixels of 4.
    std::fill(bits, bits + 16, 0x40);
    EXPECT_TRUE(d.FillDIBFromPic(pic.get()));
    EXPECT_EQ(d.DIBWidth(), 6); // no resizing
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 1, 1), 0x404040u);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 2, 1), 0x00FF00u);
    EXPECT_FALSE(d.FillDIBFromPic(nullptr));
    clsDIB empty;
    EXPECT_FALSE(empty.FillDIBFromPic(pic.get()));
    EXPECT_EQ(d.BPPperActualPic(pic.get()), 32);
    EXPECT_EQ(d.BPPperActualPic(nullptr), -1);
    // The type says bitmap but the handle is a brush. Both methods have to look at the handle
    // itself and refuse it, instead of relying on the type.
    const gdi::Picture notBitmap(gdi::PicType::Bitmap, gdi::CreateSolidBrush(0));
    EXPECT_EQ(d.BPPperActualPic(&notBitmap), -1);
    EXPECT_FALSE(d.FillDIBFromPic(&notBitmap));
}

TEST(DibPaint, PictureBoxCopies) {
    gdi::MemorySurface box(20, 10, 0x0000FF);
    clsDIB d;
    Make32(d, 4, 3, Pattern);
    // Onto the box with a raster operation.
    d.PaintFromDIBToPic(d, &box, 2, 1);
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 2, 1), gdi::GetPixel(d.DIBhDC(), 0, 0));
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 5, 3), gdi::GetPixel(d.DIBhDC(), 3, 2));
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 6, 1), 0x0000FFu);
    // Painting the same pixels at the same place a second time, now with exclusive or, cancels
    // them: s ^ s = 0, black.
    d.PaintFromDIBToPic(d, &box, 2, 1, -1, -1, 0, 0, gdi::SRCINVERT);
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 2, 1), 0u);

    // From the box: nothing without a picture; the picture's size replaces missing sizes.
    clsDIB into;
    ASSERT_TRUE(into.CreateBlankDIB(8, 8, 32, 0));
    into.PaintFromPicToDIB(&box, into);
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 0, 0), 0u);
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 3;
    bmi.bmiHeader.biHeight = 2;
    bmi.bmiHeader.biBitCount = 24;
    uint8_t *bits = nullptr;
    box.setPicture(gdi::Picture::FromBitmap(gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits)));
    gdi::SetPixel(box.hDC(), 7, 6, 0x00FF00);
    // With both sizes missing, the picture supplies 3 x 2, taken from the box at (5, 5). The
    // pixels come from the box's surface and not from the picture: (0, 0) receives the box's own
    // 0x0000FF, and (2, 1) the pixel set at (5 + 2, 5 + 1).
    into.PaintFromPicToDIB(&box, into, 0, 0, -1, -1, 5, 5);
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 2, 1), 0x00FF00u); // box (7, 6)
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 0, 0), 0x0000FFu);
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 3, 0), 0u); // only the picture's 3 x 2
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 0, 2), 0u);
    // This operation ignores the source and inverts the target, so 0x00FF00 turns into 0xFF00FF.
    into.PaintFromPicToDIB(&box, into, 0, 0, -1, -1, 0, 0, gdi::DSTINVERT);
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 2, 1), 0xFF00FFu);
}

TEST(DibPaint, StretchOntoPictureBoxesAndForms) {
    clsDIB d;
    Make32(d, 4, 4, [](int, int) { return Px(0, 0, 255); });
    gdi::MemorySurface box(30, 20);
    d.StretchPaintFromDIBToPic(d, &box, false, 0, 0, 0, 50); // both sizes replaced by the box's
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 29, 19), 0xFF0000u);
    EXPECT_EQ(gdi::GetPixel(box.hDC(), 0, 0), 0xFF0000u);
    gdi::MemorySurface form(8, 8);
    // The target is the 2 x 2 square at (2, 2), which leaves (4, 4) white. The source size 0 x 9
    // has a zero width, yet the copy still takes place.
    d.StretchPaintFromDIBToForm(d, &form, true, 2, 2, 2, 2, 0, 0, 0, 9);
    EXPECT_EQ(gdi::GetPixel(form.hDC(), 2, 2), 0xFF0000u);
    EXPECT_EQ(gdi::GetPixel(form.hDC(), 4, 4), 0xFFFFFFu);
    EXPECT_EQ(gdi::GetStretchBltMode(form.hDC()), gdi::BLACKONWHITE);

    // From a box into a bitmap: nothing without a picture, else the box's inner size.
    gdi::MemorySurface src(10, 10, 0x00FF00);
    clsDIB into;
    ASSERT_TRUE(into.CreateBlankDIB(5, 5, 32, 0));
    d.StretchPaintFromPicToDIB(&src, into);
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 0, 0), 0u);
    src.setPicture(gdi::Picture::FromBitmap(gdi::CreateCompatibleBitmap(gdi::GetDC(0), 1, 1)));
    gdi::SetPixel(src.hDC(), 0, 0, 0x00FF00);
    d.StretchPaintFromPicToDIB(&src, into, false);
    EXPECT_EQ(gdi::GetPixel(into.DIBhDC(), 4, 4), 0x00FF00u);
}

TEST(DibPaint, HalftoneLimitOfOldSystems) {
    // Alternate black and white columns: halftone averages them to grey, plain sampling does not.
    const auto stretch = [](int n, int version) {
        clsDIB d;
        Make32(d, n, n, [](int x, int) { return x % 2 ? Px(255, 255, 255) : Px(0, 0, 0); });
        d.setWinVersionCode(version);
        // The box is a tenth of the bitmap in both directions, so one of its pixels stands for ten
        // columns, five black and five white. An average is grey, while a single sample is pure
        // black or white.
        gdi::MemorySurface box(n / 10, n / 10);
        d.StretchPaintFromDIBToPic(d, &box);
        const uint8_t r = uint8_t(gdi::GetPixel(box.hDC(), 3, 3));
        return r != 0 && r != 255; // grey: halftone
    };
    // The three calls vary one thing at a time: 4,000,000 pixels lose halftone on version 4,
    // 1,000,000 keep it there, and version 20 keeps it at the larger size.
    EXPECT_FALSE(stretch(2000, 4)); // 4,000,000 pixels on version 4: plain sampling
    EXPECT_TRUE(stretch(1000, 4));
    EXPECT_TRUE(stretch(2000, 20));
    // Forms have no limit.
    clsDIB d;
    Make32(d, 2000, 2000, [](int x, int) { return x % 2 ? Px(255, 255, 255) : Px(0, 0, 0); });
    d.setWinVersionCode(4);
    gdi::MemorySurface form(200, 200);
    d.StretchPaintFromDIBToForm(d, &form);
    const uint8_t r = uint8_t(gdi::GetPixel(form.hDC(), 3, 3));
    EXPECT_TRUE(r != 0 && r != 255);
}

// ---- the own bilinear scalers ------------------------------------------------------------------

// The scalers written out directly from their definition, one pixel at a time.
void ReferenceScale(const clsDIB &inSrc, clsDIB &inDest, bool withAlpha) {
    const int W = inSrc.DIBWidth(), H = inSrc.DIBHeight(), w = inDest.DIBWidth(), h = inDest.DIBHeight();
    // The step divides by the target size, not by the size less one, so sampling starts at the
    // first source pixel and stops short of the last. From 4 to 2 pixels it is 3 / 2 = 1.5, with
    // samples at 0 and 1.5. It is rounded to single precision, as are the positions below; keeping
    // doubles could move a result across a rounding limit.
    const float rx = num::Sng(double(W - 1) / w), ry = num::Sng(double(H - 1) / h);
    for (int i = 0; i < h; ++i) {
        const float sy = num::Sng(double(ry) * i);
        const int y0 = int(num::Int(sy));
        const float fy = sy - float(y0);
        for (int j = 0; j < w; ++j) {
            const float sx = num::Sng(double(rx) * j);
            const int x0 = int(num::Int(sx));
            const float fx = sx - float(x0);
            // At the right or bottom edge the missing neighbour is replaced by the pixel itself,
            // which keeps the reads inside the bitmap. In a source one pixel wide dx and d are 0,
            // and fx is 0 as well, so the right-hand values carry no weight.
            const int dx = x0 + 1 <= W - 1 ? 1 : 0, dy = y0 + 1 <= H - 1 ? 1 : 0, d = dx && dy;
            const BGRA p00 = At(inSrc, x0, y0), p10 = At(inSrc, x0 + dx, y0), p01 = At(inSrc, x0, y0 + dy);
            const BGRA p11 = At(inSrc, x0 + d, y0 + d);
            const auto lerp = [](float f, double a, double b) {
                // Rounding to an integer happens in every blend, halves to even, so the order of
                // blending matters: vertical first, then horizontal. With both fractions 0.5, left
                // column 1 over 2 and right column 0 over 0, this gives 2 and 0, then 1.
                // Horizontal first would give 0 and 1, then 0.
                return num::CLng(double(1.0f - f) * a + double(f) * b);
            };
            const auto one = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t e) {
                return uint8_t(std::clamp(lerp(fx, lerp(fy, a, c), lerp(fy, b, e)), 0, 255));
            };
            // Starting from the target's present pixel keeps its alpha when withAlpha is false.
            BGRA out = At(inDest, j, i);
            out.b = one(p00.b, p10.b, p01.b, p11.b);
            out.g = one(p00.g, p10.g, p01.g, p11.g);
            out.r = one(p00.r, p10.r, p01.r, p11.r);
            if (withAlpha)
                out.a = one(p00.a, p10.a, p01.a, p11.a);
            Set(inDest, j, i, out);
        }
    }
}

TEST(DibScalers, WorkedExamples) {
    // 4 x 4 to 2 x 2: pixel (1, 1) averages source (1..2, 1..2) with rounding after each step;
    // pixel (0, 0) is source (0, 0).
    clsDIB src;
    const uint8_t v[4][4] = {{10, 20, 30, 40}, {50, 61, 72, 80}, {90, 100, 113, 120}, {130, 140, 150, 160}};
    Make32(src, 4, 4, [&](int x, int y) { return Px(v[y][x], 0, 0, v[y][x]); });
    for (bool bilinear : {false, true}) {
        clsDIB dst;
        // Alpha 9 in the target tells the two scalers apart: it must survive the first and be
        // overwritten by the second.
        Make32(dst, 2, 2, [](int, int) { return Px(0, 0, 0, 9); });
        if (bilinear)
            src.BiLinearResizeDIB32(src, dst);
        else
            src.StretchPaintFromDIBtoDIB_Antialias_NativeVB(src, dst);
        // left = round(0.5 x 61 + 0.5 x 100) = round(80.5) = 80, right = round(0.5 x 72 + 0.5 x 113) = 92
        // (92.5 to even), value = round(86) = 86.
        EXPECT_EQ(At(dst, 1, 1).r, 86) << bilinear;
        EXPECT_EQ(At(dst, 0, 0).r, 10);
        EXPECT_EQ(At(dst, 1, 1).a, bilinear ? 86 : 9); // only the second scales alpha
    }
    // 2 x 2 to 4 x 4: pixel (3, 0) at sx = 0.75 is round(0.25 x P00 + 0.75 x P10); both scalers agree.
    clsDIB small, a, b;
    Make32(small, 2, 2, [](int x, int y) { return Px(x ? 200 : 10, uint8_t(y * 50), 7, 255); });
    Make32(a, 4, 4, [](int, int) { return Px(0, 0, 0); });
    Make32(b, 4, 4, [](int, int) { return Px(0, 0, 0); });
    small.StretchPaintFromDIBtoDIB_Antialias_NativeVB(small, a);
    small.BiLinearResizeDIB32(small, b);
    EXPECT_EQ(At(a, 3, 0).r, 152); // round(2.5 + 150) = 152 (152.5 to even)
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Rgb(At(a, x, y)), Rgb(At(b, x, y))) << x << "," << y;
            EXPECT_EQ(At(b, x, y).a, 255);
        }
}

TEST(DibScalers, HalvesRoundToEven) {
    // 2 x 1 to 2 x 1: column 1 samples at 0.5, between 2 and 3 (2.5 -> 2) and between 3 and 4 (3.5 -> 4).
    clsDIB src, dst;
    // Even at equal sizes the scalers do not simply copy, because the step is (2 - 1) / 2 = 0.5.
    // Red and green carry the two cases, one half that rounds down and one that rounds up.
    Make32(src, 2, 1, [](int x, int) { return Px(x ? 3 : 2, x ? 4 : 3, 0); });
    Make32(dst, 2, 1, [](int, int) { return Px(0, 0, 0); });
    src.StretchPaintFromDIBtoDIB_Antialias_NativeVB(src, dst);
    EXPECT_EQ(At(dst, 1, 0).r, 2);
    EXPECT_EQ(At(dst, 1, 0).g, 4);
    src.BiLinearResizeDIB32(src, dst);
    EXPECT_EQ(At(dst, 1, 0).r, 2);
    EXPECT_EQ(At(dst, 1, 0).g, 4);
}

TEST(DibScalers, ThinSourcesAndEmptyBitmaps) {
    // A source one pixel wide gives columns that all equal its column.
    clsDIB col, wide;
    // With a width of 1 the horizontal step is (1 - 1) / 5 = 0, so every target column samples
    // column 0.
    Make32(col, 1, 3, [](int, int y) { return Px(uint8_t(y * 100), 1, 2, 3); });
    Make32(wide, 5, 6, [](int, int) { return Px(0, 0, 0); });
    col.StretchPaintFromDIBtoDIB_Antialias_NativeVB(col, wide);
    for (int y = 0; y < 6; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(At(wide, x, y), At(wide, 0, y));
    col.BiLinearResizeDIB32(col, wide);
    for (int y = 0; y < 6; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(At(wide, x, y), At(wide, 0, y));
    // 1 x 1 to 3 x 3 fills with the pixel, alpha included.
    clsDIB dot, nine;
    Make32(dot, 1, 1, [](int, int) { return Px(10, 20, 30, 40); });
    Make32(nine, 3, 3, [](int, int) { return Px(0, 0, 0); });
    dot.BiLinearResizeDIB32(dot, nine);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(nine, x, y), Px(10, 20, 30, 40));
    // An empty source gives all-zero pixels; an empty destination is left alone.
    clsDIB empty;
    dot.BiLinearResizeDIB32(empty, nine);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(nine, x, y), Px(0, 0, 0, 0));
    dot.BiLinearResizeDIB32(dot, empty);
    dot.StretchPaintFromDIBtoDIB_Antialias_NativeVB(empty, nine);
    dot.StretchPaintFromDIBtoDIB_Antialias_NativeVB(dot, empty);
    EXPECT_EQ(empty.DIBhDIB(), 0u);
}

TEST(DibScalers, MatchTheirDefinitionExactly) {
    // The fixed seed makes the pixels the same in every run, so a failing pair of sizes can be
    // repeated.
    std::mt19937 rng(12345);
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 7},   {9, 1},   {2, 2},
                                         {3, 5}, {17, 13}, {64, 48}, {101, 37}};
    for (auto [sw, sh] : sizes)
        for (auto [dw, dh] : sizes) {
            clsDIB src;
            Make32(src, sw, sh, [&](int, int) {
                // Braces fix the order of evaluation from left to right. As arguments of an
                // ordinary call, the four draws could land in different channels under another
                // compiler.
                return BGRA{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
            });
            for (bool bilinear : {false, true}) {
                clsDIB got, want;
                // Both targets start out alike, with an alpha that varies from pixel to pixel. The
                // scaler that leaves alpha alone is therefore checked for that too, since the
                // comparison takes in all bytes.
                Make32(got, dw, dh, [](int x, int y) { return Px(1, 2, 3, uint8_t(x + y)); });
                Make32(want, dw, dh, [](int x, int y) { return Px(1, 2, 3, uint8_t(x + y)); });
                if (bilinear)
                    src.BiLinearResizeDIB32(src, got);
                else
                    src.StretchPaintFromDIBtoDIB_Antialias_NativeVB(src, got);
                ReferenceScale(src, want, bilinear);
                ASSERT_EQ(Bytes(got), Bytes(want))
                    << sw << "x" << sh << " -> " << dw << "x" << dh << " " << bilinear;
            }
        }
}

} // namespace
