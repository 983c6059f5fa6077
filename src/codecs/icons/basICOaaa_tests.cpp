// The icon editor's helpers: the entry reader into two pictures and gAlphaPlane, the summaries that
// pick the entry to load, the entry sizes, colour counts, the alpha preview and the hex reader.
#include "codecs/icons/basICOaaa.h"

#include "codecs/icons/clsICO_testkit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace icotest;

namespace {

constexpr int32_t kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255);
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;

class EntryReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gAlphaPlane.redim(0, 0, 0, 0);
    }
    QString Write(const QString &name, const Bytes &b) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(p, b));
        return p;
    }
    bool Read(const QString &p, MemoryIconPicture &img, MemoryIconPicture &msk, int32_t index = 0,
              int32_t fill = 0, int32_t cutOff = 0, bool usePicture = false, bool standard = false) {
        return DrawIconEntryToPictures(p, img, msk, header, entries, index, usePicture, standard, 1, fill, 0,
                                       cutOff, 0);
    }
    QTemporaryDir dir;
    ICONDIR header;
    std::vector<ICONDIRENTRY> entries;
};

TEST_F(EntryReaderTest, PaletteAndTrueColourEntries) {
    BmpEntry e4;
    e4.w = 7, e4.h = 8, e4.bpp = 4, e4.palette = {kBlack, kRed, kGreen, kBlue};
    e4.pixel = [](int32_t x, int32_t) { return uint32_t(x % 4); };
    e4.transparent = [](int32_t x, int32_t y) { return x == 0 && y == 0; };
    DirEntry d4 = Entry(e4);
    // The low nibble of each row's last byte (beyond the odd width) must be ignored.
    {
        const size_t rows = 40 + 64;
        for (int32_t r = 0; r < 8; ++r)
            d4.data[rows + size_t(r) * 4 + 3] |= 0x0F;
    }
    BmpEntry e24;
    e24.w = 16, e24.h = 16, e24.bpp = 24;
    e24.pixel = [](int32_t x, int32_t y) { return uint32_t(Rgb(x * 9, y * 9, 5)); };
    const QString p = Write("e.ico", IconFile(1, {d4, Entry(e24)}));

    MemoryIconPicture img(7, 8), msk(7, 8);
    ASSERT_TRUE(Read(p, img, msk, 0));
    EXPECT_EQ(header.idCount, 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(img.Pixel(1, 3), kRed);
    EXPECT_EQ(img.Pixel(6, 3), kGreen);
    EXPECT_EQ(msk.Pixel(0, 0), kWhite);
    EXPECT_EQ(msk.Pixel(1, 0), kBlack);
    EXPECT_EQ(gAlphaPlane.count(1), 1); // a paletted entry leaves the plane as it was

    MemoryIconPicture img24(16, 16), msk24(16, 16);
    ASSERT_TRUE(Read(p, img24, msk24, 1));
    EXPECT_EQ(img24.Pixel(3, 4), Rgb(27, 36, 5));
    ASSERT_EQ(gAlphaPlane.count(1), 16);
    EXPECT_EQ(gAlphaPlane(3, 4), 0);

    // An index equal to the count fails and leaves the pictures alone.
    MemoryIconPicture untouched(7, 8, kBlue), untouchedMask(7, 8, kBlue);
    EXPECT_FALSE(Read(p, untouched, untouchedMask, 2));
    EXPECT_EQ(untouched.Pixel(1, 1), kBlue);
    EXPECT_EQ(untouchedMask.Pixel(1, 1), kBlue);

    ClearIconWorkArrays();
    EXPECT_FALSE(gAlphaPlane.dimensioned());
}

TEST_F(EntryReaderTest, ThirtyTwoBitAlphaPass) {
    BmpEntry e;
    e.w = e.h = 8, e.bpp = 32;
    e.pixel = [](int32_t x, int32_t y) { return uint32_t(Rgb(10 + x, 20 + y, 30)); };
    e.alpha = [](int32_t x, int32_t y) {
        return uint8_t(x == 2 && y == 2 ? 10 : x == 5 && y == 5 ? 0 : 200);
    };
    e.transparent = [](int32_t x, int32_t y) { return x == 5 && y == 5; };
    const QString p = Write("a.ico", IconFile(1, {Entry(e)}));
    MemoryIconPicture img(8, 8), msk(8, 8);
    ASSERT_TRUE(Read(p, img, msk, 0, 0, 25));
    EXPECT_EQ(gAlphaPlane(2, 2), 0);
    EXPECT_EQ(msk.Pixel(2, 2), kWhite);
    EXPECT_EQ(img.Pixel(2, 2), kBlack);
    EXPECT_EQ(gAlphaPlane(5, 5), 0);
    EXPECT_EQ(img.Pixel(5, 5), kBlack);
    EXPECT_EQ(gAlphaPlane(1, 1), 200);
    EXPECT_EQ(img.Pixel(1, 1), Rgb(11, 21, 30));
    EXPECT_GT(img.CommitCount(), 0);
    // Committed: a clear brings the drawing back.
    img.Fill(kBlue);
    img.Cls();
    EXPECT_EQ(img.Pixel(1, 1), Rgb(11, 21, 30));

    // Filling: alpha 255 where the mask is transparent and the alpha 0; no cut-off.
    ASSERT_TRUE(Read(p, img, msk, 0, 1, 0));
    EXPECT_EQ(gAlphaPlane(2, 2), 10);
    EXPECT_EQ(gAlphaPlane(5, 5), 255);
}

TEST_F(EntryReaderTest, MonochromeInvertingCursorBecomesOpaqueBlack) {
    BmpEntry e;
    e.w = e.h = 32, e.bpp = 1, e.palette = {kBlack, kWhite};
    e.pixel = [](int32_t x, int32_t) { return uint32_t(x < 8); };
    e.transparent = [](int32_t, int32_t) { return true; };
    const QString p = Write("m.cur", IconFile(2, {Entry(e, 4)}));
    MemoryIconPicture img(32, 32), msk(32, 32);
    ASSERT_TRUE(DrawCursorEntryToPictures(p, img, msk, header, entries, 0, 1, 0, 0));
    EXPECT_EQ(img.Pixel(2, 2), kBlack);
    EXPECT_EQ(msk.Pixel(2, 2), kBlack);
    EXPECT_EQ(msk.Pixel(20, 2), kWhite);

    BmpEntry small;
    small.w = small.h = 16, small.bpp = 1;
    MemoryIconPicture a(16, 16), b(16, 16);
    EXPECT_FALSE(DrawCursorEntryToPictures(Write("s.cur", IconFile(2, {Entry(small)})), a, b, header, entries,
                                           0, 1, 0, 0));
    EXPECT_FALSE(DrawCursorEntryToPictures(Write("i.ico", IconFile(1, {Entry(e)})), img, msk, header, entries,
                                           0, 1, 0, 0));
}

TEST_F(EntryReaderTest, SizesFromTheDirectory) {
    BmpEntry big;
    big.w = big.h = 256, big.bpp = 8, big.palette = {kRed, kGreen};
    big.pixel = [](int32_t x, int32_t) { return uint32_t(x >= 128); };
    DirEntry d = Entry(big);
    MemoryIconPicture img(256, 256), msk(256, 256);
    ASSERT_TRUE(Read(Write("b.ico", IconFile(1, {d})), img, msk));
    EXPECT_EQ(img.Pixel(200, 255), kGreen);
    d.w = 20; // one of the two 0
    EXPECT_FALSE(Read(Write("c.ico", IconFile(1, {d})), img, msk));
    // Standard sizes only.
    BmpEntry odd;
    odd.w = odd.h = 20, odd.bpp = 24;
    MemoryIconPicture o(20, 20), om(20, 20);
    const QString op = Write("o.ico", IconFile(1, {Entry(odd)}));
    EXPECT_TRUE(Read(op, o, om));
    EXPECT_FALSE(Read(op, o, om, 0, 0, 0, false, true));
    // Truncated data fails.
    Bytes cut = IconFile(1, {Entry(odd)});
    cut.resize(cut.size() - 200);
    EXPECT_FALSE(Read(Write("cut.ico", cut), o, om));
}

// ---- summaries ---------------------------------------------------------------------------------

class SummaryTest : public EntryReaderTest {
protected:
    QString Icon(const std::vector<DirEntry> &e) {
        return GetIconFileSummary(Write("s.ico", IconFile(1, e)), header, entries, false, false);
    }
    QString IconStd(const std::vector<DirEntry> &e, bool stop = false) {
        return GetIconFileSummary(Write("s.ico", IconFile(1, e)), header, entries, true, stop);
    }
};

DirEntry Bmp(int32_t size, int32_t bpp, int32_t h = -1) {
    BmpEntry e;
    e.w = size, e.h = h < 0 ? size : h, e.bpp = bpp;
    return Entry(e);
}

DirEntry Png(int32_t size) {
    return DirEntry{
        uint8_t(size & 0xFF),
        uint8_t(size & 0xFF),
        0,
        1,
        32,
        PngData(
            size, size, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return uint8_t(255); })};
}

TEST_F(SummaryTest, IconSummaries) {
    EXPECT_EQ(Icon({Bmp(20, 24)}), "1/1/0/20/20/-1/24/-1/24/0");
    EXPECT_EQ(IconStd({Bmp(20, 24)}), "1/0/0/0/0/0/0/0/0/0");
    EXPECT_EQ(Icon({Bmp(16, 4), Bmp(32, 4), Bmp(32, 8)}), "2/3/2/32/32/256/8/256/8/0");
    EXPECT_EQ(Icon({Bmp(32, 8), Bmp(32, 4)}), "2/2/0/32/32/256/8/256/8/0");
    EXPECT_EQ(Icon({Bmp(48, 8), Bmp(24, 8)}), "2/2/0/48/48/256/8/256/8/0");
    EXPECT_EQ(Icon({Bmp(48, 8), Bmp(32, 1), Bmp(24, 8)}), "2/3/1/32/32/2/1/2/1/0");
    EXPECT_EQ(IconStd({Bmp(24, 4), Bmp(24, 8)}), "2/2/1/24/24/256/8/256/8/0");
    EXPECT_EQ(Icon({Bmp(20, 24), Bmp(40, 24)}), "2/2/0/20/20/-1/24/-1/24/0");
    EXPECT_EQ(IconStd({Bmp(20, 24), Bmp(40, 24)}), "2/0/0/0/0/0/0/0/0/0");
    EXPECT_EQ(IconStd({Bmp(20, 24), Png(16), Bmp(40, 24)}), "2/0/0/0/0/0/0/0/0/1");
    EXPECT_EQ(Icon({Png(16), Png(32)}), "0/0/1/0/0/32/0/0/0/1");
    EXPECT_EQ(Icon({Png(256)}), "0/0/0/256/256/32/0/0/0/1");
    // A later deep 32 x 32 ends the scan when asked.
    EXPECT_EQ(IconStd({Bmp(32, 4), Bmp(32, 8), Bmp(32, 32)}, true), "2/2/1/32/32/256/8/256/8/0");
    EXPECT_EQ(IconStd({Bmp(32, 4), Bmp(32, 8), Bmp(32, 32)}, false), "2/3/2/32/32/-1/32/-1/32/0");
    // A cursor file is summarised like an icon.
    EXPECT_EQ(GetIconFileSummary(Write("c.cur", IconFile(2, {Bmp(32, 1)})), header, entries, false, false),
              "1/1/0/32/32/2/1/2/1/0");
    // Unusable files.
    DirEntry noSize = Bmp(32, 8);
    noSize.bytesInRes = 0;
    EXPECT_EQ(Icon({noSize}), "0/0/0/0/0/0/0/0/0/0");
    Bytes junk = IconFile(1, {Bmp(32, 8)});
    junk[2] = 7;
    EXPECT_EQ(GetIconFileSummary(Write("j.ico", junk), header, entries, false, false), "0/0/0/0/0/0/0/0/0/0");
    EXPECT_EQ(GetIconFileSummary(dir.filePath("none.ico"), header, entries, false, false),
              "0/0/0/0/0/0/0/0/0/0");
}

TEST_F(SummaryTest, CursorSummaries) {
    auto cur = [&](const std::vector<DirEntry> &e) {
        return GetCursorFileSummary(Write("c.cur", IconFile(2, e)), header, entries);
    };
    BmpEntry e32;
    e32.w = e32.h = 32, e32.bpp = 4;
    DirEntry first = Entry(e32, 7);
    first.bits = 9; // hotspot y
    EXPECT_EQ(cur({first, Bmp(16, 8), Bmp(48, 8)}), "3/16/4/32/32/7/9/2");
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(cur({first}), "1/16/4/32/32/7/9/1");
    first.planes = 32; // hotspot x equal to the width
    EXPECT_EQ(cur({first}), "0/0/0/0/0/0/0/0");
    EXPECT_EQ(cur({Bmp(16, 8)}), "0/0/0/0/0/0/0/0");
    EXPECT_EQ(GetCursorFileSummary(Write("i.ico", IconFile(1, {Bmp(32, 8)})), header, entries),
              "0/0/0/0/0/0/0/0");
    Bytes cut = IconFile(2, {Bmp(32, 8)});
    cut.resize(30);
    EXPECT_EQ(GetCursorFileSummary(Write("cut.cur", cut), header, entries), "0/0/0/0/0/0/0");
}

// ---- sizes, colours, preview -------------------------------------------------------------------------

TEST(IconSizes, Formulas) {
    EXPECT_EQ(CalcIconEntryBytesByColors(16, 4, 0, 0), 104 + 256 * (128 + 32));
    EXPECT_EQ(CalcIconEntryBytesByColors(2, 1, 65, 1) - 48, 12 + 12);
    EXPECT_EQ(CalcIconEntryBytesByColors(2, 1, 97, 1) - 48, 16 + 16);
    EXPECT_EQ(CalcIconEntryBytesByBPP(32, 16, 16), 1128);
    EXPECT_EQ(CalcIconEntryBytesByBPP(8, 32, 32), 2216);
    EXPECT_EQ(CalcIconEntryBytesByBPP(24, 0, 0), 40);
    for (const auto &[count, bits] :
         std::vector<std::pair<int32_t, int16_t>>{{2, 1}, {16, 4}, {256, 8}, {32768, 24}, {-1, 24}})
        EXPECT_EQ(ColorCountToBPP(count), bits);
}

TEST(IconSizes, CountPictureColors) {
    MemoryIconPicture p(10, 7, kWhite);
    p.SetPixelColor(9, 3, kRed);
    p.SetPixelColor(4, 6, kBlue);
    std::vector<bool> busy;
    SetBusyPointerHook([&](bool b) { busy.push_back(b); });
    EXPECT_EQ(CountPictureColors(p), 3);
    SetBusyPointerHook({});
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST(IconSizes, AlphaPreview) {
    MemoryIconPicture img(16, 32, kRed), msk(16, 32, kBlack), out(16, 32, kGreen);
    msk.SetPixelColor(3, 3, kWhite);
    gAlphaPlane.redim(0, 15, 0, 15);
    gAlphaPlane(0, 0) = 255;
    gAlphaPlane(1, 0) = 0;
    gAlphaPlane(2, 0) = 128;
    gAlphaPlane(3, 3) = 255;
    DrawAlphaPreviewOnColor(msk, img, out, kBlue);
    EXPECT_EQ(out.Pixel(0, 0), kRed);
    EXPECT_EQ(out.Pixel(1, 0), kBlue);
    EXPECT_EQ(out.Pixel(2, 0), Rgb(127, 0, 127)); // p = 50
    EXPECT_EQ(out.Pixel(3, 3), kBlue);            // transparent in the mask
    EXPECT_EQ(out.Pixel(15, 31), kBlue);          // the background fills all rows
    EXPECT_EQ(out.CommitCount(), 1);
    gAlphaPlane.redim(0, 0, 0, 0);
}

TEST(IconSizes, HexTextToInteger) {
    EXPECT_EQ(HexTextToInteger("A"), 10);
    EXPECT_EQ(HexTextToInteger("2"), 2);
    EXPECT_EQ(HexTextToInteger("FF"), 255);
    EXPECT_EQ(HexTextToInteger("ff"), 255);
    EXPECT_EQ(HexTextToInteger("FFFF"), -1);
    EXPECT_EQ(HexTextToInteger("0002"), 2);
    EXPECT_FALSE(HexTextToInteger("G1"));
    EXPECT_EQ(HexTextToInteger(""), 0);
    EXPECT_FALSE(HexTextToInteger("10000"));
}

TEST(IconSizes, EntryColorCount) {
    std::vector<ICONDIRENTRY> e(1);
    for (const auto &[c, bits, want] : std::vector<std::tuple<uint8_t, int32_t, int32_t>>{{0, 24, -1},
                                                                                          {0, 0, 256},
                                                                                          {0, 4, 16},
                                                                                          {0, 1, 2},
                                                                                          {2, 8, 2},
                                                                                          {16, 1, 16},
                                                                                          {1, 8, 2},
                                                                                          {4, 8, 16},
                                                                                          {255, 1, 16}}) {
        e[0].bColorCount = c;
        EXPECT_EQ(GetEntryColorCount(e, 0, bits), want) << int(c) << " " << bits;
    }
    EXPECT_EQ(IsBitSet(0x80, 0), 1);
    EXPECT_EQ(IsBitSet(0x80, 1), 0);
    EXPECT_EQ(IsBitSet(0x01, 7), 1);
}

} // namespace
