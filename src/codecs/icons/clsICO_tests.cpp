// The icon class: hand-made files for every depth, the entry rules, the repairs and refusals of the
// reader, the checks, drawing, seeking and copying of entries, the bytes the writers write, and
// icoutils and ImageMagick as outside readers of our files and writers of files for ours.
#include "codecs/icons/clsICO.h"

#include "codecs/icons/MemoryIconPicture.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO_testkit.h"
#include "platform/sys/OutsideTools_testkit.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace icotest;

namespace {

// Colours are held as 0x00BBGGRR, red in the lowest byte, so kRed is 0x0000FF and kBlue 0xFF0000.
// The byte order matters where tests compare raw palette bytes, which a file stores blue first.
constexpr int32_t kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255);
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;

// Each test gets its own temporary directory and its own clsICO. Many tests open several files
// with the one object, so they also depend on OpenICO replacing whatever the previous call left
// behind.
class IcoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to write
        // into a directory that could not be created.
        ASSERT_TRUE(dir.isValid());
        gGdiPlusAvailable = true;
    }
    // The decoder flag is a global shared by the whole test program. PngEntries switches it off,
    // and a fatal assertion leaves a test early, so the reset belongs here and not at the end of
    // that test.
    void TearDown() override { gGdiPlusAvailable = true; }
    QString Write(const QString &name, const Bytes &b) {
        const QString p = dir.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only
        // in functions returning void. A failed write is reported and the test goes on with the
        // path.
        EXPECT_TRUE(WriteBytes(p, b));
        return p;
    }
    QTemporaryDir dir;
    clsICO ico;
};

// ---- the reader ------------------------------------------------------------------------------

struct DepthCase {
    // Four of the five widths used below leave padding in the colour rows. At 1 bit, 33 pixels
    // need 5 bytes and take 8; at 4 bits, 5 pixels need 3 and take 4; at 8 bits, 13 become 16; at
    // 24 bits, 21 become 24. A reader that forgot to pad rows to 4 bytes would shear the picture.
    int32_t bpp, w, h;
};

TEST_F(IcoTest, DecodesEveryDepthWithItsMask) {
    const std::vector<int32_t> pal16 = {kBlack, kRed, kGreen, kBlue, Rgb(9, 8, 7), Rgb(200, 100, 50)};
    for (const DepthCase c : {DepthCase{1, 33, 9}, DepthCase{4, 5, 8}, DepthCase{8, 13, 11},
                              DepthCase{24, 7, 10}, DepthCase{32, 16, 16}}) {
        SCOPED_TRACE(c.bpp);
        BmpEntry e;
        e.w = c.w, e.h = c.h, e.bpp = c.bpp;
        // The expected colour of a pixel, worked out without the reader. For 4 and 8 bits it goes
        // through the palette: pixel (1, 2) has index (1 + 4) % 6 = 5, which is Rgb(200, 100, 50).
        auto color = [&](int32_t x, int32_t y) -> int32_t {
            if (c.bpp == 1)
                return (x + y) % 2 ? kWhite : kBlack;
            if (c.bpp <= 8)
                return pal16[size_t((x + 2 * y) % int(pal16.size()))];
            return Rgb(x * 10, y * 20, (x * y) % 256);
        };
        if (c.bpp == 1)
            e.palette = {kBlack, kWhite};
        else if (c.bpp <= 8)
            e.palette = pal16;
        // What the file stores: a palette index up to 8 bits, the colour itself above that. It
        // must use the same index formula as color, or the comparison below would fail on a
        // correct reader.
        e.pixel = [&](int32_t x, int32_t y) -> uint32_t {
            if (c.bpp == 1)
                return (x + y) % 2;
            if (c.bpp <= 8)
                return uint32_t((x + 2 * y) % int(pal16.size()));
            return uint32_t(color(x, y));
        };
        // A few opaque-black-only transparent pixels so that no repair changes the image.
        e.transparent = [&](int32_t x, int32_t y) { return x == 0 && y == 0 && color(0, 0) == kBlack; };
        const QString p = Write("d.ico", IconFile(1, {Entry(e)}));
        ASSERT_TRUE(ico.OpenICO(p, 1, false));
        ASSERT_EQ(ico.IconCount(), 1);
        EXPECT_EQ(ico.IconWidth(0), c.w);
        EXPECT_EQ(ico.IconHeight(0), c.h);
        EXPECT_EQ(ico.IconBPP(0), c.bpp);
        // The depth is given as a number of colours, 2, 16 or 256, and as -1 for entries without a
        // palette. GetColorBitCount_Image and CalculateDataBytes use the same scale in the writer
        // tests.
        EXPECT_EQ(ico.IconColorDepth(0), c.bpp == 1 ? 2 : c.bpp == 4 ? 16 : c.bpp == 8 ? 256 : -1);
        clsDIB *x = ico.DIBXOR(0), *m = ico.DIBAND(0);
        ASSERT_TRUE(x && m);
        // The decoded image has 32 bits a pixel whatever the entry's stored depth, so the loop
        // below can read the pixels in one way for all five cases.
        EXPECT_EQ(x->DIBbpp(), 32);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t xx = 0; xx < c.w; ++xx) {
                ASSERT_EQ(Px(*x, xx, y), color(xx, y)) << xx << "," << y;
                ASSERT_EQ(Px(*m, xx, y), e.transparent(xx, y) ? kWhite : kBlack);
            }
        const Array2D<uint8_t> &a = ico.Entry(0)->AlphaPlane;
        // A 32-bit entry has an alpha plane as wide as the image. The other depths have a plane
        // whose first extent is 1, which marks an entry without alpha, so code must look at the
        // extent before it indexes the plane by pixel.
        EXPECT_EQ(a.count(1), c.bpp == 32 ? c.w : 1);
    }
}

TEST_F(IcoTest, DirectoryColourCountPicksTheDecoder) {
    // A 4-bit entry whose directory says 0 colours is 4-bit; an 8-bit entry whose directory says 16
    // colours is read nibble by nibble.
    BmpEntry e4;
    e4.w = 8, e4.h = 8, e4.bpp = 4, e4.palette = {kBlack, kRed, kGreen};
    e4.pixel = [](int32_t x, int32_t) { return uint32_t(x % 3); };
    BmpEntry e8;
    e8.w = 8, e8.h = 8, e8.bpp = 8;
    e8.palette.assign(256, kBlack);
    // The three colours tell the two readings apart. Taken as an 8-bit index, 0x12 gives blue;
    // split into nibbles it gives index 1, red, and then index 2, green.
    e8.palette[0x12] = kBlue, e8.palette[1] = kRed, e8.palette[2] = kGreen;
    e8.pixel = [](int32_t, int32_t) { return uint32_t(0x12); };
    BmpEntry e24;
    e24.w = 8, e24.h = 8, e24.bpp = 24;
    ASSERT_TRUE(
        ico.OpenICO(Write("c.ico", IconFile(1, {Entry(e4, 1, 0), Entry(e8, 1, 16), Entry(e24)})), 1, false));
    EXPECT_EQ(ico.IconColorDepth(0), 16);
    // Pixel 1 has index 1 % 3 = 1, red. The declared count of 0 therefore did not stop the palette
    // from being used.
    EXPECT_EQ(Px(*ico.DIBXOR(0), 1, 0), kRed);
    EXPECT_EQ(ico.IconColorDepth(1), 16);
    // bytes 12 12 ...: nibbles 1 and 2 alternate
    EXPECT_EQ(Px(*ico.DIBXOR(1), 0, 0), kRed);
    EXPECT_EQ(Px(*ico.DIBXOR(1), 1, 0), kGreen);
    EXPECT_EQ(ico.IconColorDepth(2), -1);
    EXPECT_EQ(ico.IDEColorDepth(2), -1);
}

TEST_F(IcoTest, SkipsAZeroSizedDirectoryEntryUnlessItIs256) {
    BmpEntry small;
    small.w = 32, small.h = 32, small.bpp = 24;
    DirEntry skipped = Entry(small);
    // Size bytes of 0 stand for 256 in an icon directory, but the image behind this entry is 32 x
    // 32. The real 256 x 256 entry beside it shows that zero bytes alone do not get an entry
    // skipped.
    skipped.w = skipped.h = 0;
    BmpEntry big;
    big.w = 256, big.h = 256, big.bpp = 8, big.palette = {kRed};
    ASSERT_TRUE(ico.OpenICO(Write("s.ico", IconFile(1, {skipped, Entry(big)})), 1, false));
    // A skipped entry keeps its place in the count and in the numbering, so the good image is
    // still entry 1. Callers cannot take IconCount as the number of usable images.
    EXPECT_EQ(ico.IconCount(), 2);
    EXPECT_EQ(ico.IconWidth(0), clsICO::kNoValue);
    EXPECT_TRUE(ico.PropertyError());
    // For the skipped entry the width is an error, yet the bit depth is a valid answer of 0 and
    // leaves PropertyError false. The flag speaks for the latest property read, so it has to be
    // looked at right after that read.
    EXPECT_EQ(ico.IconBPP(0), 0);
    EXPECT_FALSE(ico.PropertyError());
    EXPECT_EQ(ico.IconWidth(1), 256);
    EXPECT_EQ(ico.IconWidth(2), clsICO::kNoValue);
    EXPECT_TRUE(ico.PropertyError());
    clsDIB out;
    EXPECT_FALSE(ico.DrawIcon_To_DIB(out, 0));
}

TEST_F(IcoTest, AlphaRulesOfThirtyTwoBitEntries) {
    // Many colours; (0,0) alpha 0, black, opaque; (1,0) alpha 0, red, transparent.
    BmpEntry e;
    e.w = 8, e.h = 8, e.bpp = 32;
    e.pixel = [](int32_t x, int32_t y) -> uint32_t {
        if (y == 0 && x == 0)
            return kBlack;
        if (y == 0 && x == 1)
            return kRed;
        return uint32_t(Rgb(10 + x, 20 + y, 30));
    };
    // Both special pixels have alpha 0 and differ in colour and mask bit. The other pixels have
    // 200, so the plane is not blank and is kept as real alpha.
    e.alpha = [](int32_t x, int32_t y) { return uint8_t(y == 0 && x < 2 ? 0 : 200); };
    e.transparent = [](int32_t x, int32_t y) { return y == 0 && x == 1; };
    const QString p = Write("a.ico", IconFile(1, {Entry(e)}));
    // The fourth argument of OpenICO decides what alpha the transparent pixels end up with: 0
    // stays 0 without it and becomes 255 with it. Alpha above 0, such as the 200 at (3, 5), is the
    // same both ways.
    for (bool fill : {false, true}) {
        ASSERT_TRUE(ico.OpenICO(p, 1, false, fill));
        const clsDIB &x = *ico.DIBXOR(0), &m = *ico.DIBAND(0);
        EXPECT_TRUE(x.DIBhasAlpha());
        // The file's mask calls (0, 0) opaque, but black with alpha 0 is taken as transparent and
        // the mask bit is set. The pixel at (1, 0) goes the other way: its mask bit already says
        // transparent, so its red is turned black.
        EXPECT_EQ(Px(m, 0, 0), kWhite);
        EXPECT_EQ(Px(x, 1, 0), kBlack);
        const auto &a = ico.Entry(0)->AlphaPlane;
        EXPECT_EQ(a(0, 0), fill ? 255 : 0);
        EXPECT_EQ(a(1, 0), fill ? 255 : 0);
        EXPECT_EQ(a(3, 5), 200);
        EXPECT_EQ(AlphaByte(x, 3, 5), 200);
        // Array2D takes inclusive bounds, so 0 to 7 makes 8 columns. The caller must bring a plane
        // of the entry's exact size: GetAlphaBytes refuses the 4 x 4 one rather than resizing it,
        // and also refuses an entry number past the end.
        Array2D<uint8_t> out(0, 7, 0, 7), wrong(0, 3, 0, 3);
        EXPECT_TRUE(ico.GetAlphaBytes(0, out));
        EXPECT_EQ(out(3, 5), 200);
        EXPECT_FALSE(ico.GetAlphaBytes(0, wrong));
        EXPECT_FALSE(ico.GetAlphaBytes(1, out));
    }
}

TEST_F(IcoTest, RepairsImageAgainstMask) {
    // A monochrome cursor with an all-white mask: white pixels (which would invert the screen)
    // become opaque black, black ones stay transparent.
    BmpEntry mono;
    mono.w = 32, mono.h = 32, mono.bpp = 1, mono.palette = {kBlack, kWhite};
    mono.pixel = [](int32_t x, int32_t) { return uint32_t(x < 4); };
    mono.transparent = [](int32_t, int32_t) { return true; };
    // The 3 given to Entry lands in the directory word that holds the hot spot's x in a cursor.
    // The file opens although the call asks for type 1, and FileType reports the 2 found in the
    // file.
    ASSERT_TRUE(ico.OpenICO(Write("m.cur", IconFile(2, {Entry(mono, 3)})), 1, false));
    EXPECT_EQ(ico.FileType(), 2);
    EXPECT_EQ(ico.HotSpotX(0), 3);
    // Pixel (1, 1) lies in the white columns x < 4, so both its image and its mask turn black.
    // Pixel (10, 1) was black already and keeps its white mask bit.
    EXPECT_EQ(Px(*ico.DIBXOR(0), 1, 1), kBlack);
    EXPECT_EQ(Px(*ico.DIBAND(0), 1, 1), kBlack);
    EXPECT_EQ(Px(*ico.DIBAND(0), 10, 1), kWhite);

    // Three or more colours: transparent pixels get a black image.
    BmpEntry multi;
    multi.w = 8, multi.h = 8, multi.bpp = 24;
    multi.pixel = [](int32_t x, int32_t) { return uint32_t(x < 3 ? kRed : x < 6 ? kGreen : kBlue); };
    multi.transparent = [](int32_t x, int32_t) { return x == 1 || x == 7; };
    ASSERT_TRUE(ico.OpenICO(Write("r.ico", IconFile(1, {Entry(multi)})), 1, false));
    // In an icon the same directory word counts colour planes, so it must not come out as a hot
    // spot.
    EXPECT_EQ(ico.HotSpotX(0), 0);
    // Columns 1 and 7 were red and blue under a transparent mask and are now black. Column 4 is
    // opaque and keeps its green, so the repair touches transparent pixels and leaves the rest.
    EXPECT_EQ(Px(*ico.DIBXOR(0), 1, 4), kBlack);
    EXPECT_EQ(Px(*ico.DIBXOR(0), 7, 4), kBlack);
    EXPECT_EQ(Px(*ico.DIBXOR(0), 4, 4), kGreen);
}

TEST_F(IcoTest, PngEntries) {
    const Bytes partial = PngData(
        16, 16, [](int32_t, int32_t) { return kRed; },
        [](int32_t x, int32_t) { return uint8_t(x < 8 ? 128 : 255); });
    const Bytes opaque = PngData(
        24, 20, [](int32_t, int32_t) { return kBlue; }, [](int32_t, int32_t) { return uint8_t(255); });
    // The fields are width, height, colour count, planes, bits and data. Two more may follow, the
    // byte count and the offset, which other tests set to values that do not fit the data.
    DirEntry a{16, 16, 0, 1, 32, partial}, b{24, 20, 0, 1, 32, opaque};
    const QString p = Write("p.ico", IconFile(1, {a, b}));

    // With the third argument false a PNG entry is recognised but not decoded. It counts as PNG,
    // while its width and depth read as 0, although the directory says 16 x 16 at 32 bits.
    ASSERT_TRUE(ico.OpenICO(p, 1, false));
    EXPECT_TRUE(ico.HasPNG());
    EXPECT_TRUE(ico.IsIconPNG(0));
    EXPECT_FALSE(ico.ProcessedPNG(0));
    EXPECT_EQ(ico.IconWidth(0), 0);
    EXPECT_EQ(ico.IconBPP(0), 0);

    ASSERT_TRUE(ico.OpenICO(p, 1, true));
    EXPECT_TRUE(ico.ProcessedPNG(0));
    EXPECT_EQ(ico.IconBPP(0), 32);
    EXPECT_EQ(ico.IconWidth(1), 24);
    EXPECT_EQ(ico.IconHeight(1), 20);
    // The two entries differ in one point, whether any alpha lies below 255. The first gets a full
    // plane of 16 columns; the fully opaque one gets the one-column plane and an image without
    // alpha, just like a bitmap entry of 24 bits or fewer.
    EXPECT_EQ(ico.Entry(0)->AlphaPlane.count(1), 16);
    EXPECT_EQ(ico.Entry(0)->AlphaPlane(2, 3), 128);
    EXPECT_TRUE(ico.DIBXOR(0)->DIBhasAlpha());
    EXPECT_EQ(ico.Entry(1)->AlphaPlane.count(1), 1);
    EXPECT_FALSE(ico.DIBXOR(1)->DIBhasAlpha());
    EXPECT_EQ(Px(*ico.DIBXOR(1), 5, 5), kBlue);
    // half red over white, fully red on the right
    EXPECT_EQ(Px(*ico.DIBXOR(0), 12, 3), kRed);
    // The image is laid over white: with alpha 128, green and blue become 255 * 127 / 255 = 127,
    // while red stays 255. The original colour of a partly clear pixel cannot be read back from
    // DIBXOR, so exact checks use opaque pixels.
    EXPECT_EQ(Px(*ico.DIBXOR(0), 2, 3), Rgb(255, 127, 127));
    EXPECT_EQ(ico.DIBAND(0)->DIBbpp(), 1);
    // Alpha 128 leaves the mask black, that is opaque. The mask of a PNG entry does not show
    // partial transparency; the alpha plane has to be asked for that.
    EXPECT_EQ(Px(*ico.DIBAND(0), 3, 3), kBlack);

    // Without a decoder for the session the file cannot be read with its PNG entries.
    gGdiPlusAvailable = false;
    EXPECT_FALSE(ico.OpenICO(p, 1, true));
    // The failed open also drops the entries of the file that was open before, so no old image can
    // be mistaken for the new file's.
    EXPECT_EQ(ico.IconCount(), 0);
    EXPECT_TRUE(ico.OpenICO(p, 1, false));
}

TEST_F(IcoTest, RefusesBadFiles) {
    BmpEntry good;
    good.w = 16, good.h = 16, good.bpp = 8, good.palette = {kRed};
    const DirEntry ok = Entry(good);
    const Bytes big = PngData(
        300, 300, [](int32_t, int32_t) { return kRed; }, [](int32_t, int32_t) { return uint8_t(255); });
    // Builds a one-entry file from the good entry with a single change, so that each refusal can
    // be traced to that change. The entry is copied first, which keeps ok intact for the next
    // case.
    auto with = [&](const std::function<void(DirEntry &)> &change) {
        DirEntry d = ok;
        change(d);
        return IconFile(1, {d});
    };
    BmpEntry twoBit;
    twoBit.w = 16, twoBit.h = 16, twoBit.bpp = 2;
    struct Case {
        const char *name;
        Bytes file;
    };
    Bytes badType = IconFile(1, {ok});
    // Byte 2 is the low byte of the file type and byte 4, changed below, the low byte of the entry
    // count; both words are stored low byte first.
    badType[2] = 3;
    Bytes noEntries = IconFile(1, {ok});
    noEntries[4] = 0;
    const Bytes whole = IconFile(1, {ok});
    // The header takes 6 bytes and a directory entry 16, so the first 16 bytes hold the header and
    // just 10 bytes of the entry it announces.
    const Bytes truncatedDir(whole.begin(), whole.begin() + 16);
    Bytes cutRows = IconFile(1, {ok});
    // The mask of a 16 x 16 entry is 16 rows of 4 bytes, 64 in all. Cutting 100 bytes removes the
    // whole mask and the last 36 bytes of colour.
    cutRows.resize(cutRows.size() - 100);
    Bytes cutMask = IconFile(1, {ok});
    // A mask row here is 2 bytes of bits and 2 of padding. Cutting 3 bytes takes the padding and
    // one byte of real mask bits, so the loss is more than filler.
    cutMask.resize(cutMask.size() - 3);
    // The edits to d.data hit the bitmap header at the start of the entry. Byte 0 starts the
    // header size, which 200 makes neither a bitmap header nor a PNG signature; bytes 4 and 5 are
    // the low half of the width; byte 11 is the top byte of the height, and 0xFF there makes it
    // negative.
    std::vector<Case> cases = {
        {"type 3", badType},
        {"no entries", noEntries},
        {"directory past the end", truncatedDir},
        {"offset past the end", with([](DirEntry &d) { d.offset = 100000; })},
        {"negative offset", with([](DirEntry &d) { d.offset = -5; })},
        {"no size", with([](DirEntry &d) { d.bytesInRes = 0; })},
        {"neither form", with([](DirEntry &d) { d.data[0] = 200; })},
        {"colour rows cut", cutRows},
        {"mask rows cut", cutMask},
        {"2-bit entry", IconFile(1, {Entry(twoBit)})},
        {"zero width", with([](DirEntry &d) { d.data[4] = d.data[5] = 0; })},
        {"negative height", with([](DirEntry &d) { d.data[11] = 0xFF; })},
        {"png of 300 pixels", IconFile(1, {DirEntry{0, 0, 0, 1, 32, big}})},
        {"png past the end", IconFile(1, {DirEntry{16, 16, 0, 1, 32,
                                                   PngData(
                                                       16, 16, [](int32_t, int32_t) { return 0; },
                                                       [](int32_t, int32_t) { return uint8_t(9); }),
                                                   100000}})},
    };
    // A PNG entry whose text chunk before IEND claims 1.4 GB that the entry does not hold.
    Bytes claims = PngData(
        16, 16, [](int32_t, int32_t) { return kRed; }, [](int32_t, int32_t) { return uint8_t(255); });
    // The closing IEND chunk is 12 bytes: a length, a type and a checksum of 4 bytes each, with no
    // data.
    claims.resize(claims.size() - 12);
    // Written in the order of a PNG chunk: four length bytes, highest first, then the type tEXt,
    // then two bytes of text. The entry ends there, far short of the claimed length.
    for (const char b : {'\x54', '\x72', '\x75', '\x25', 't', 'E', 'X', 't', 'a', 'b'})
        claims.push_back(uint8_t(b));
    cases.push_back({"png chunk past the end", IconFile(1, {DirEntry{16, 16, 0, 1, 32, claims}})});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // PNG decoding is switched on, because the PNG cases have to get as far as the checks on
        // the image itself.
        EXPECT_FALSE(ico.OpenICO(Write("bad.ico", c.file), 1, true));
        EXPECT_EQ(ico.IconCount(), 0);
    }
    EXPECT_FALSE(ico.OpenICO(dir.filePath("missing.ico"), 1, true));
    // The file is good and the requested type 3 is what gets refused. The next line opens the same
    // bytes with type 1, which shows that the cases above fail through their changes and not
    // through the entry they share.
    EXPECT_FALSE(ico.OpenICO(Write("ok.ico", IconFile(1, {ok})), 3, true));
    EXPECT_TRUE(ico.OpenICO(Write("ok.ico", IconFile(1, {ok})), 1, true));
}

TEST_F(IcoTest, RefusesDirectoriesThatMultiplyOneImage) {
    // 300 directory entries that all point at one 256 x 256 image.
    BmpEntry e;
    e.w = 256, e.h = 256, e.bpp = 32;
    const DirEntry one = Entry(e);
    // Byte count and offset are set by hand so that entries without data of their own point at the
    // shared image. It starts right after the directory, at 6 + 16 * 300 = 4806. Decoded one by
    // one, the entries would need 300 * 262144 bytes, about 79 MB of pixels, from a file of
    // roughly 275 KB.
    std::vector<DirEntry> many(300, DirEntry{0, 0, 0, 1, 32, {}, int32_t(one.data.size()), 6 + 16 * 300});
    many[0].data = one.data;
    EXPECT_FALSE(ico.OpenICO(Write("many.ico", IconFile(1, many)), 1, false));
    many.resize(2);
    // The shorter directory moves the image to 6 + 32 = 38, so both offsets must follow. This file
    // opens, which shows that sharing an image is allowed and that the refusal above is about the
    // amount.
    many[0].offset = many[1].offset = 6 + 16 * 2;
    EXPECT_TRUE(ico.OpenICO(Write("two.ico", IconFile(1, many)), 1, false));
    EXPECT_EQ(ico.IconWidth(1), 256);
}

// ---- checks ----------------------------------------------------------------------------------

DirEntry Bmp(int32_t w, int32_t bpp) {
    BmpEntry e;
    e.w = e.h = w, e.bpp = bpp, e.palette = {kRed};
    return Entry(e);
}

TEST_F(IcoTest, Checks) {
    const Bytes png = PngData(
        16, 16, [](int32_t, int32_t) { return kRed; }, [](int32_t, int32_t) { return uint8_t(255); });
    // The value -7 is one the checks do not return, so it shows whether a call wrote its results
    // at all.
    int32_t first = -7, total = -7;
    const QString one = Write("one.ico", IconFile(1, {Bmp(32, 8)}));
    EXPECT_EQ(ico.ValidIcons(one), 1);
    ico.ValidRealIcons(one, first, total);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(total, 1);

    const QString mixed = Write("mixed.ico", IconFile(1, {Bmp(32, 8), DirEntry{16, 16, 0, 1, 32, png}}));
    // ValidIcons answers 999 for this file, which mixes a bitmap and a PNG entry, so its result
    // cannot be used as a count without a test for that value. ValidRealIcons counts the bitmap
    // alone and ValidItemsPNG the PNG alone.
    EXPECT_EQ(ico.ValidIcons(mixed), 999);
    ico.ValidRealIcons(mixed, first, total);
    EXPECT_EQ(total, 1);
    ico.ValidItemsPNG(mixed, total);
    EXPECT_EQ(total, 1);

    ico.ValidRealIcons(
        Write("five.ico", IconFile(1, {Bmp(16, 8), Bmp(32, 4), Bmp(32, 8), Bmp(32, 32), Bmp(48, 32)})), first,
        total);
    // The chosen entry is the deepest one of 32 x 32: entry 3 with 32 bits beats entries 1 and 2
    // with 4 and 8 bits. The 48 x 48 entry of the same depth is passed over because of its size.
    EXPECT_EQ(first, 3);
    EXPECT_EQ(total, 5);
    ico.ValidRealIcons(Write("two.ico", IconFile(1, {Bmp(64, 8), Bmp(16, 4)})), first, total);
    // Without a 32 x 32 entry the choice falls on the 16 x 16 one, although the 64 x 64 entry
    // comes first and is deeper.
    EXPECT_EQ(first, 1);
    ico.ValidRealIcons(Write("sizes.ico", IconFile(1, {Bmp(32, 4), Bmp(32, 1), Bmp(48, 8)})), first, total);
    EXPECT_EQ(first, 0); // no deeper 32 x 32 than the first one

    DirEntry noSize = Bmp(32, 8);
    noSize.bytesInRes = 0;
    EXPECT_EQ(ico.ValidIcons(Write("nosize.ico", IconFile(1, {noSize}))), 0);
    // Both results are reset, because the earlier calls have filled them. On a file that fails the
    // check, first stays at -7, so callers must give it a starting value of their own.
    first = total = -7;
    ico.ValidRealIcons(Write("nosize.ico", IconFile(1, {noSize})), first, total);
    EXPECT_EQ(first, -7);

    BmpEntry cur;
    cur.w = 32, cur.h = 32, cur.bpp = 1;
    EXPECT_EQ(ico.ValidCursor(Write("c.cur", IconFile(2, {Entry(cur), Entry(cur)}))), 2);
    BmpEntry huge;
    huge.w = huge.h = 256, huge.bpp = 1;
    // The count is 0 for a 256 x 256 cursor, while two of 32 x 32 are counted. An icon file and a
    // missing file give 0 as well, so 0 does not tell why a file was turned down.
    EXPECT_EQ(ico.ValidCursor(Write("h.cur", IconFile(2, {Entry(huge)}))), 0);
    EXPECT_EQ(ico.ValidCursor(one), 0);
    EXPECT_EQ(ico.ValidIcons(dir.filePath("missing.ico")), 0);
}

// ---- drawing, seeking, copying ---------------------------------------------------------------

TEST_F(IcoTest, DrawIconToDIB) {
    BmpEntry e;
    e.w = 8, e.h = 8, e.bpp = 32;
    e.pixel = [](int32_t x, int32_t) { return uint32_t(x < 4 ? kRed : kBlue); };
    // The two values lie on either side of the drawing threshold: 25 is treated as fully clear, 26
    // is blended.
    e.alpha = [](int32_t x, int32_t) { return uint8_t(x == 0 ? 25 : x == 1 ? 26 : 255); };
    const Bytes png = PngData(
        10, 12, [](int32_t, int32_t) { return kGreen; }, [](int32_t, int32_t) { return uint8_t(255); });
    ASSERT_TRUE(
        ico.OpenICO(Write("d.ico", IconFile(1, {Entry(e), DirEntry{10, 12, 0, 1, 32, png}})), 1, true));
    clsDIB out;
    ASSERT_TRUE(out.CreateBlankDIB(12, 12, 32, kWhite, false));
    // The icon's corner goes to (2, 1), so its pixel (1, 0) lands on (3, 1) and its pixel (7, 0)
    // on (9, 1).
    ASSERT_TRUE(ico.DrawIcon_To_DIB(out, 0, 2, 1, true));
    EXPECT_EQ(Px(out, 0, 0), kWhite);
    EXPECT_EQ(Px(out, 2, 1), kWhite); // alpha 25: fully transparent
    EXPECT_NE(Px(out, 3, 1), kWhite); // alpha 26 counts
    EXPECT_EQ(Px(out, 9, 1), kBlue);
    // A PNG entry ignores the position and takes the entry's size.
    ASSERT_TRUE(ico.DrawIcon_To_DIB(out, 1, 5, 5));
    // The target was 12 x 12 and is now 10 x 12, so its earlier contents are gone. A caller that
    // composes several entries on one DIB loses the picture when it draws a PNG entry.
    EXPECT_EQ(out.DIBWidth(), 10);
    EXPECT_EQ(out.DIBHeight(), 12);
    EXPECT_EQ(Px(out, 0, 0), kGreen);
    EXPECT_FALSE(ico.DrawIcon_To_DIB(out, 2));
    EXPECT_FALSE(ico.DrawIcon_To_DIB(out, -1));

    MemoryIconPicture pic(12, 12, kWhite);
    EXPECT_TRUE(ico.DrawImage(pic.hDC(), 0, 1, 1));
    EXPECT_EQ(pic.Pixel(1 + 5, 1), kBlue);
    EXPECT_TRUE(ico.DrawMask(pic.hDC(), 0, 1, 1));
    // Icon pixel (2, 2) was painted red by DrawImage just before. Black here shows that the mask
    // was drawn over it, black meaning opaque.
    EXPECT_EQ(pic.Pixel(3, 3), kBlack);
    EXPECT_FALSE(ico.DrawMask(pic.hDC(), 5));
}

TEST_F(IcoTest, SeekIcon) {
    // With no file open both searches answer 0, which is also a valid entry number. The result
    // means something only after a successful OpenICO.
    EXPECT_EQ(ico.SeekIcon(16, 16, 8), 0);
    EXPECT_EQ(ico.SeekIcon_Size(16, 16), 0);
    ASSERT_TRUE(ico.OpenICO(Write("s.ico", IconFile(1, {Bmp(16, 4), Bmp(32, 4), Bmp(32, 8), Bmp(32, 24),
                                                        Bmp(48, 4), Bmp(48, 8)})),
                            1, false));
    EXPECT_EQ(ico.SeekIcon(32, 32, 8), 2);
    // The two searches report a miss differently. SeekIcon wants size and depth to match and gives
    // -1; SeekIcon_Size falls back to entry 0, so its caller has to compare the size of the entry
    // it got.
    EXPECT_EQ(ico.SeekIcon(24, 24, 8), -1);
    // Among entries of the same size the deepest wins: entry 3 with 24 bits for 32 x 32, entry 5
    // with 8 bits for 48 x 48.
    EXPECT_EQ(ico.SeekIcon_Size(32, 32), 3);
    EXPECT_EQ(ico.SeekIcon_Size(48, 48), 5);
    EXPECT_EQ(ico.SeekIcon_Size(20, 20), 0);
}

TEST_F(IcoTest, SaveIconPerOrigBytes) {
    const Bytes png = PngData(
        16, 16, [](int32_t, int32_t) { return kRed; }, [](int32_t, int32_t) { return uint8_t(255); });
    DirEntry bmp = Bmp(32, 8);
    const QString src = Write("src.ico", IconFile(1, {bmp, DirEntry{16, 16, 0, 1, 32, png}}));
    // The source is only read: a read-only source serves.
    QFile::setPermissions(src, QFileDevice::ReadOwner);

    const QString out = dir.filePath("out.ico");
    // No OpenICO comes first: the method reads the source file itself and copies the entry's bytes
    // without decoding them.
    ASSERT_TRUE(ico.SaveIcon_Per_OrigBytes(out, src, 0, false));
    const Bytes a = ReadBytes(out);
    // 22 is the 6-byte header plus one 16-byte directory entry, the place where the image of a
    // one-entry file begins. Other tests in this file count from the same number.
    ASSERT_EQ(a.size(), 22 + bmp.data.size());
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 6), (Bytes{0, 0, 1, 0, 1, 0}));
    // The offset field sits 12 bytes into the directory entry, at 6 + 12 = 18. It must be
    // rewritten to 22, since in the two-entry source the image started later.
    EXPECT_EQ(a[18], 22);
    EXPECT_EQ(Bytes(a.begin() + 22, a.end()), bmp.data);
    EXPECT_TRUE(ico.OpenICO(out, 1, false));

    const QString outPng = dir.filePath("out.png");
    // The last argument matters for a PNG entry: false writes the bare PNG, true wraps the same
    // bytes in an icon file with the 22 bytes in front.
    ASSERT_TRUE(ico.SaveIcon_Per_OrigBytes(outPng, src, 1, false));
    EXPECT_EQ(ReadBytes(outPng), png);
    ASSERT_TRUE(ico.SaveIcon_Per_OrigBytes(outPng, src, 1, true));
    EXPECT_EQ(ReadBytes(outPng).size(), 22 + png.size());

    // An entry number past the end is refused, and so is a cursor as the source, even though its
    // entry 0 exists.
    EXPECT_FALSE(ico.SaveIcon_Per_OrigBytes(out, src, 2, false));
    BmpEntry c;
    c.w = c.h = 32, c.bpp = 1;
    EXPECT_FALSE(ico.SaveIcon_Per_OrigBytes(out, Write("c.cur", IconFile(2, {Entry(c)})), 0, false));
}

// ---- the writers -----------------------------------------------------------------------------

struct Saved {
    bool ok;
    // The flag as the writer left it. It comes back false when 32 bits were asked for but could
    // not be written.
    bool as32;
    Bytes bytes;
};

Saved SaveIconOf(clsICO &ico, const QString &path, MemoryIconPicture &img, MemoryIconPicture &msk,
                 bool as32) {
    // SaveIcon takes the flag by reference and may change it, so it needs a variable of its own.
    bool flag = as32;
    const bool ok = ico.SaveIcon(img, msk, path, flag);
    return {ok, flag, ReadBytes(path)};
}

int32_t BitCountOf(const Bytes &b) {
    // The bit count lies 14 bytes into the bitmap header, at 22 + 14 = 36, and its low byte is
    // enough for depths up to 32. A file too short to hold it, such as an empty one, gives -1.
    return b.size() > 36 ? b[22 + 14] : -1;
}

TEST_F(IcoTest, WriterChoosesDepthFromColours) {
    const QString p = dir.filePath("w.ico");
    MemoryIconPicture msk(16, 16, kBlack);
    struct Case {
        const char *name;
        std::function<int32_t(int32_t, int32_t)> fill;
        int32_t bits;
    };
    // What decides is which colours occur as well as how many. Two colours from the standard
    // sixteen give 4 bits, but two of which one is Rgb(1, 2, 3) give 8. The 255-colour picture
    // repeats its first colour in the last pixel; one more colour and the writer leaves the
    // palette for 24 bits.
    const std::vector<Case> cases = {
        {"black and white", [](int32_t x, int32_t) { return x % 2 ? kWhite : kBlack; }, 1},
        {"white only", [](int32_t, int32_t) { return kWhite; }, 1},
        {"sixteen colours",
         [](int32_t x, int32_t y) { return (x + y) % 2 ? Rgb(128, 0, 128) : Rgb(0, 255, 255); }, 4},
        {"one other colour", [](int32_t x, int32_t y) { return x == 3 && y == 3 ? Rgb(1, 2, 3) : kRed; }, 8},
        {"255 colours",
         [](int32_t x, int32_t y) { return y * 16 + x < 255 ? Rgb(y * 16 + x, 7, 0) : Rgb(0, 7, 0); }, 8},
        {"256 colours", [](int32_t x, int32_t y) { return Rgb(y * 16 + x, 7, 0); }, 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryIconPicture img(16, 16);
        Paint(img, c.fill);
        EXPECT_EQ(ico.GetColorBitCount_Image(img), c.bits == 1   ? 2
                                                   : c.bits == 4 ? 16
                                                   : c.bits == 8 ? 256
                                                                 : -1);
        const Saved s = SaveIconOf(ico, p, img, msk, false);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(BitCountOf(s.bytes), c.bits);
        // The size forecast has to agree with the file written: everything after the 22 bytes of
        // header and directory is bitmap header, palette, colour rows and mask rows.
        EXPECT_EQ(int32_t(s.bytes.size()) - 22, clsICO::CalculateDataBytes(c.bits == 1   ? 2
                                                                           : c.bits == 4 ? 16
                                                                           : c.bits == 8 ? 256
                                                                                         : -1,
                                                                           int16_t(c.bits), 16, 16));
        ASSERT_TRUE(ico.OpenICO(p, 1, false));
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(Px(*ico.DIBXOR(0), x, y), c.fill(x, y));
    }
}

TEST_F(IcoTest, WriterBytes) {
    // 8 bits: the palette in the order of first appearance from the top-left, unused entries zero.
    MemoryIconPicture img(8, 8), msk(8, 8, kBlack);
    // Three colours in a known order: (0, 0) first, then the upper half, then the lower half,
    // which gives indexes 0, 1 and 2.
    Paint(img, [](int32_t x, int32_t y) {
        return y == 0 && x == 0 ? Rgb(1, 2, 3) : y < 4 ? Rgb(4, 5, 6) : Rgb(7, 8, 9);
    });
    Saved s = SaveIconOf(ico, dir.filePath("p.ico"), img, msk, false);
    ASSERT_EQ(BitCountOf(s.bytes), 8);
    const size_t pal = 22 + 40;
    // Palette entries are stored blue, green, red and a zero, so Rgb(1, 2, 3) appears as 3, 2, 1,
    // 0.
    EXPECT_EQ(Bytes(s.bytes.begin() + pal, s.bytes.begin() + pal + 12),
              (Bytes{3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0}));
    // The palette is written with its full 256 entries; the last one starts at 255 * 4 = 1020. The
    // rows therefore begin at pal + 1024, however few colours are used.
    EXPECT_EQ(s.bytes[pal + 1020], 0);
    // first row in the file is the bottom row: index 2
    EXPECT_EQ(s.bytes[pal + 1024], 2);
    // Rows of 8 bytes need no padding, and seven rows further on comes the top row, whose first
    // pixel has index 0.
    EXPECT_EQ(s.bytes[pal + 1024 + 7 * 8], 0);

    // 1 bit, 33 pixels wide: 5 data bytes, the last with its seven low bits set, 3 zero bytes.
    MemoryIconPicture wide(33, 8, kBlack), wideMask(33, 8, kBlack);
    s = SaveIconOf(ico, dir.filePath("w.ico"), wide, wideMask, false);
    ASSERT_EQ(BitCountOf(s.bytes), 1);
    EXPECT_EQ(s.bytes[2], 1);
    EXPECT_EQ(s.bytes[6 + 2], 2); // colour count
    // The extra 8 bytes are the palette of a two-colour entry, 2 * 4.
    const size_t rows = 22 + 40 + 8;
    EXPECT_EQ(Bytes(s.bytes.begin() + rows, s.bytes.begin() + rows + 8), (Bytes{0, 0, 0, 0, 0x7F, 0, 0, 0}));

    // 65 x 65: AND rows of 12 bytes, the byte count is the file size minus 22.
    MemoryIconPicture big(65, 65, kRed), bigMask(65, 65, kBlack);
    s = SaveIconOf(ico, dir.filePath("b.ico"), big, bigMask, false);
    // The byte count is at offset 8 of the directory entry, so at 6 + 8 = 14, low byte first.
    // Three of its four bytes are enough for a file this small.
    const int32_t n = s.bytes[14] | (s.bytes[15] << 8) | (s.bytes[16] << 16);
    EXPECT_EQ(n, int32_t(s.bytes.size()) - 22);
    // The last row of the file belongs to the mask. 65 bits fill 8 bytes and the top bit of a
    // ninth; the other seven bits are set, giving 0x7F, and 3 zero bytes pad the row to 12.
    EXPECT_EQ(Bytes(s.bytes.end() - 12, s.bytes.end()), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0}));

    // 256 wide: width byte 0, biWidth 256.
    MemoryIconPicture w256(256, 8, kRed), w256m(256, 8, kBlack);
    s = SaveIconOf(ico, dir.filePath("256.ico"), w256, w256m, false);
    EXPECT_EQ(s.bytes[6], 0);
    EXPECT_EQ(s.bytes[22 + 4] | (s.bytes[22 + 5] << 8), 256);
    // A size of 0 counts as 256 here too. 1064 is the 40-byte header plus 1024 of palette, and
    // each of the 256 rows has 256 bytes of colour and 32 of mask.
    EXPECT_EQ(clsICO::CalculateDataBytes(256, 8, 0, 0), 1064 + 256 * (256 + 32));
    // Here the depth in bits comes first and no colour count is given. 40 + 16 * 16 * 4 + 16 * 4 =
    // 1128; in the next line a palette is added: 40 + 1024 + 32 * 32 + 32 * 4 = 2216.
    EXPECT_EQ(clsICO::CalculateDataBytes2(32, 16, 16), 1128);
    EXPECT_EQ(clsICO::CalculateDataBytes2(8, 32, 32), 2216);

    // The mask picture takes the image's size.
    MemoryIconPicture small(16, 16, kRed), smallMask(8, 4, kBlack);
    // The mask goes in as 8 x 4 and comes out as 16 x 16: SaveIcon resizes the caller's own
    // picture, so a caller must not count on its mask keeping its size.
    s = SaveIconOf(ico, dir.filePath("m.ico"), small, smallMask, false);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(smallMask.Width(), 16);
    EXPECT_EQ(smallMask.Height(), 16);
}

TEST_F(IcoTest, WriterAt32BitsWithAlpha) {
    MemoryIconPicture img(16, 16), msk(16, 16, kBlack);
    Paint(img, [](int32_t x, int32_t y) { return Rgb(x * 16, y * 16, 77); });
    Paint(msk, [](int32_t x, int32_t) { return x == 15 ? kWhite : kBlack; });
    Array2D<uint8_t> alpha(0, 15, 0, 15);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            alpha(x, y) = uint8_t(x * 16 + y);
    // The plane is handed over before the save, which takes its alpha from it; SaveIcon has no
    // parameter for it.
    ASSERT_TRUE(ico.SetAlphaBytes(alpha));
    Saved s = SaveIconOf(ico, dir.filePath("a.ico"), img, msk, true);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.as32);
    EXPECT_EQ(BitCountOf(s.bytes), 32);
    ASSERT_TRUE(ico.OpenICO(dir.filePath("a.ico"), 1, false));
    const auto &a = ico.Entry(0)->AlphaPlane;
    EXPECT_EQ(a(3, 5), 3 * 16 + 5);
    // The plane had 15 * 16 + 2 = 242 here, so the mask has the last word over the alpha that was
    // set.
    EXPECT_EQ(a(15, 2), 0); // transparent in the mask
    EXPECT_EQ(Px(*ico.DIBXOR(0), 3, 5), Rgb(48, 80, 77));

    // A plane of another size gives 24 bits and says so.
    ASSERT_TRUE(ico.SetAlphaBytes(Array2D<uint8_t>(0, 7, 0, 7)));
    // The plane is 8 x 8 and the picture 16 x 16. The save still succeeds in writing a file, so
    // the flag is what tells the caller that the alpha was dropped.
    s = SaveIconOf(ico, dir.filePath("b.ico"), img, msk, true);
    EXPECT_FALSE(s.as32);
    EXPECT_EQ(BitCountOf(s.bytes), 24);
    EXPECT_FALSE(ico.SetAlphaBytes(Array2D<uint8_t>()));
}

TEST_F(IcoTest, CursorWriterAndRefusals) {
    const QString p = dir.filePath("c.cur");
    MemoryIconPicture img(32, 32, kWhite), msk(32, 32, kBlack);
    bool as32 = false;
    ASSERT_TRUE(ico.SaveCursor(img, msk, p, 7, 9, as32));
    const Bytes b = ReadBytes(p);
    EXPECT_EQ(b[2], 2);
    // In a cursor the directory words for planes and bits hold the hot spot, at 6 + 4 = 10 for x
    // and 6 + 6 = 12 for y.
    EXPECT_EQ(b[10], 7);
    EXPECT_EQ(b[12], 9);
    ASSERT_TRUE(ico.OpenICO(p, 2, false));
    EXPECT_EQ(ico.HotSpotY(0), 9);

    // A size other than 32 or 48 square leaves an existing file alone; so do pictures below 8.
    MemoryIconPicture small(16, 16), smallMask(16, 16);
    EXPECT_FALSE(ico.SaveCursor(small, smallMask, p, 0, 0, as32));
    EXPECT_EQ(ReadBytes(p), b);
    MemoryIconPicture tiny(7, 16), tinyMask(7, 16);
    EXPECT_FALSE(ico.SaveIcon(tiny, tinyMask, p, as32));
    EXPECT_EQ(ReadBytes(p), b);

    // A read-only target is refused and kept.
    QFile::setPermissions(p, QFileDevice::ReadOwner);
    EXPECT_FALSE(ico.SaveIcon(img, msk, p, as32));
    EXPECT_EQ(ReadBytes(p), b);
}

// ---- outside readers and writers ---------------------------------------------------------------

// The pixels of a PNG as 0x00BBGGRR with alpha, rows from the top.
std::vector<std::pair<int32_t, int>> PngPixels(const QString &path, int32_t &w, int32_t &h) {
    QImage img(path);
    // Brings every PNG to one format with straight alpha, so that colours are not scaled by it. A
    // file that cannot be loaded gives a size of 0 x 0 and an empty list, so callers check w and h
    // before they index the result.
    img = img.convertToFormat(QImage::Format_ARGB32);
    w = img.width(), h = img.height();
    std::vector<std::pair<int32_t, int>> out;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            out.push_back({Rgb(qRed(c), qGreen(c), qBlue(c)), qAlpha(c)});
        }
    return out;
}

TEST_F(IcoTest, OutsideReadersReadOurIconsAndCursors) {
    if (!HaveTool("icotool") || !HaveTool("convert"))
        GTEST_SKIP() << "icotool or ImageMagick missing";
    struct Case {
        int32_t bits;
        std::function<int32_t(int32_t, int32_t)> fill;
    };
    // SaveIcon is not told a depth below 32, so each fill must lead the writer to the one wanted.
    // The 8-bit fill has 64 colours and the 24-bit one more than 255; the check of BitCountOf
    // below catches a fill that misses its depth.
    const std::vector<Case> cases = {
        {1, [](int32_t x, int32_t y) { return (x * y) % 3 ? kWhite : kBlack; }},
        {4,
         [](int32_t x, int32_t y) {
             return (x + y) % 3 == 0 ? Rgb(128, 128, 0) : (x % 2 ? kBlue : Rgb(192, 192, 192));
         }},
        {8, [](int32_t x, int32_t y) { return Rgb((x % 8) * 30, (y % 8) * 30, 3); }},
        {24, [](int32_t x, int32_t y) { return Rgb(x * 8, y * 8, (x * y) % 256); }},
        {32, [](int32_t x, int32_t y) { return Rgb(x * 8, 255 - y * 8, 99); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bits);
        MemoryIconPicture img(32, 32), msk(32, 32, kBlack);
        Paint(img, c.fill);
        // The right-hand column is transparent (its image pixels black, as the editor keeps them).
        Paint(msk, [](int32_t x, int32_t) { return x == 31 ? kWhite : kBlack; });
        for (int32_t y = 0; y < 32; ++y)
            img.SetPixelColor(31, y, kBlack);
        Array2D<uint8_t> alpha(0, 31, 0, 31);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                alpha(x, y) = uint8_t(100 + y);
        bool as32 = c.bits == 32;
        if (as32) {
            ASSERT_TRUE(ico.SetAlphaBytes(alpha));
        }
        const QString ip = dir.filePath(QStringLiteral("o%1.ico").arg(c.bits));
        const QString cp = dir.filePath(QStringLiteral("o%1.cur").arg(c.bits));
        ASSERT_TRUE(ico.SaveIcon(img, msk, ip, as32));
        // The first save may have changed the flag, so it is set again, and the alpha plane is
        // supplied again, before the cursor is written.
        as32 = c.bits == 32;
        if (as32) {
            ASSERT_TRUE(ico.SetAlphaBytes(alpha));
        }
        ASSERT_TRUE(ico.SaveCursor(img, msk, cp, 5, 11, as32));
        ASSERT_EQ(BitCountOf(ReadBytes(ip)), c.bits);

        const auto list = RunTool("icotool", {"-l", ip});
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->contains(QByteArray("--bit-depth=") + QByteArray::number(c.bits)))
            << list->constData();
        const auto clist = RunTool("icotool", {"-l", cp});
        ASSERT_TRUE(clist);
        EXPECT_TRUE(clist->contains("--hotspot-x=5")) << clist->constData();
        EXPECT_TRUE(clist->contains("--hotspot-y=11"));

        for (const QString &src : {ip, cp}) {
            const QString out = dir.filePath("x");
            // The directory is emptied for each source. The PNG of the icon would otherwise still
            // lie there when the cursor is unpacked, and the count of one would fail.
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            ASSERT_TRUE(RunTool("icotool", {"-x", "-o", out, src}));
            const QStringList pngs = QDir(out).entryList({"*.png"});
            ASSERT_EQ(pngs.size(), 1);
            const QString magick = dir.filePath("m.png");
            // The PNG32 prefix makes ImageMagick write 8 bits a channel with alpha, so its output
            // can be compared in the same way as icotool's.
            ASSERT_TRUE(RunTool("convert", {src, "PNG32:" + magick}));
            for (const QString &png : {QDir(out).filePath(pngs[0]), magick}) {
                int32_t w = 0, h = 0;
                const auto px = PngPixels(png, w, h);
                ASSERT_EQ(w, 32);
                ASSERT_EQ(h, 32);
                for (int32_t y = 0; y < 32; ++y)
                    for (int32_t x = 0; x < 31; ++x) {
                        const auto &p = px[size_t(y * 32 + x)];
                        ASSERT_EQ(p.first, c.fill(x, y)) << png.toStdString() << " " << x << "," << y;
                        // Below 32 bits there is no stored alpha, so the outside readers must show
                        // every unmasked pixel as fully opaque.
                        ASSERT_EQ(p.second, c.bits == 32 ? 100 + y : 255);
                    }
                EXPECT_EQ(px[31].second, 0);
            }
        }
    }
}

TEST_F(IcoTest, ReadsIconsThatIcotoolAndImageMagickWrite) {
    if (!HaveTool("icotool") || !HaveTool("convert"))
        GTEST_SKIP() << "icotool or ImageMagick missing";
    // One file of five images: 1, 4, 8 and 32 bits and a PNG-compressed 256 x 256.
    struct Img {
        int32_t size, bits;
        std::function<int32_t(int32_t, int32_t)> color;
        std::function<uint8_t(int32_t, int32_t)> alpha;
    };
    // The sizes all differ, which keeps the file names made from them apart. The colours fit each
    // depth: two for 1 bit, three for 4 bits, and 10 * 10 = 100 for 8 bits.
    const std::vector<Img> imgs = {
        {16, 1, [](int32_t x, int32_t y) { return (x + y) % 3 ? kWhite : kBlack; },
         [](int32_t, int32_t) { return uint8_t(255); }},
        {24, 4, [](int32_t x, int32_t) { return x % 3 == 0   ? kRed
                                                : x % 3 == 1 ? kGreen
                                                             : kBlue; },
         [](int32_t x, int32_t) { return uint8_t(x % 4 == 0 ? 0 : 255); }},
        {32, 8, [](int32_t x, int32_t y) { return Rgb((x % 10) * 25, (y % 10) * 25, 128); },
         [](int32_t, int32_t y) { return uint8_t(y < 2 ? 0 : 255); }},
        {48, 32, [](int32_t x, int32_t y) { return Rgb(x * 5, y * 5, 200); },
         [](int32_t x, int32_t y) { return uint8_t((x * 5 + y) % 256); }},
    };
    QStringList args = {"-c", "-o", dir.filePath("t.ico")};
    for (const auto &im : imgs) {
        const QString p = dir.filePath(QStringLiteral("s%1.png").arg(im.size));
        ASSERT_TRUE(WriteBytes(p, PngData(im.size, im.size, im.color, im.alpha)));
        // Each picture is preceded by its own bit depth. The order of the arguments is the order
        // of the entries, which the loop below relies on when it pairs entry i with imgs[i].
        args << "-b" << QString::number(im.bits) << p;
    }
    auto bigColor = [](int32_t x, int32_t y) { return Rgb(x, y, 50); };
    const QString raw = dir.filePath("s256.png");
    ASSERT_TRUE(WriteBytes(
        raw, PngData(256, 256, bigColor, [](int32_t x, int32_t) { return uint8_t(x < 128 ? 200 : 255); })));
    // Passes the PNG through as it is, so the fifth entry stays compressed and is read by the PNG
    // branch of the reader.
    args << ("--raw=" + raw);
    ASSERT_TRUE(RunTool("icotool", args));
    ASSERT_TRUE(ico.OpenICO(dir.filePath("t.ico"), 1, true));
    ASSERT_EQ(ico.IconCount(), 5);
    for (int16_t i = 0; i < 4; ++i) {
        const Img &im = imgs[size_t(i)];
        SCOPED_TRACE(im.bits);
        ASSERT_EQ(ico.IconWidth(i), im.size);
        EXPECT_EQ(ico.IconBPP(i), im.bits);
        for (int32_t y = 0; y < im.size; ++y)
            for (int32_t x = 0; x < im.size; ++x) {
                const uint8_t a = im.alpha(x, y);
                if (im.bits == 32) {
                    ASSERT_EQ(ico.Entry(i)->AlphaPlane(x, y), a) << x << "," << y;
                    // icotool marks alpha up to 127 transparent in the mask: those pixels turn black
                    if (a > 127) {
                        ASSERT_EQ(Px(*ico.DIBXOR(i), x, y), im.color(x, y)) << x << "," << y;
                    }
                } else {
                    ASSERT_EQ(Px(*ico.DIBAND(i), x, y), a == 0 ? kWhite : kBlack) << x << "," << y;
                    // Clear pixels are expected black whatever colour the source PNG had there,
                    // because of the reader's repair of transparent pixels.
                    ASSERT_EQ(Px(*ico.DIBXOR(i), x, y), a == 0 ? kBlack : im.color(x, y)) << x << "," << y;
                }
            }
    }
    EXPECT_TRUE(ico.IsIconPNG(4));
    EXPECT_EQ(ico.IconWidth(4), 256);
    EXPECT_EQ(ico.Entry(4)->AlphaPlane(9, 9), 200);
    EXPECT_EQ(ico.Entry(4)->AlphaPlane(200, 9), 255);
    // Column 200 is opaque. At (9, 9), with alpha 200, the image would show the colour mixed with
    // white instead.
    EXPECT_EQ(Px(*ico.DIBXOR(4), 200, 9), bigColor(200, 9));

    // ImageMagick: several sizes, each entry stored as the release likes (bitmap or PNG), against
    // ImageMagick's own reading of it.
    const QString src = dir.filePath("src.png");
    auto color = [](int32_t x, int32_t y) { return Rgb((x * 7) % 256, (y * 5) % 256, 128); };
    ASSERT_TRUE(WriteBytes(src, PngData(256, 256, color, [](int32_t, int32_t) { return uint8_t(255); })));
    ASSERT_TRUE(RunTool("convert", {src, "-define", "icon:auto-resize=256,48,16", dir.filePath("im.ico")}))
        << testtools::ToolRelease("convert");
    ASSERT_TRUE(ico.OpenICO(dir.filePath("im.ico"), 1, true));
    ASSERT_EQ(ico.IconCount(), 3);
    for (int16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString ref = dir.filePath(QStringLiteral("im%1.png").arg(i));
        // The number in brackets picks one image of the file, so ImageMagick's entry i is set
        // against ours and the order of the entries is compared as well.
        ASSERT_TRUE(
            RunTool("convert", {dir.filePath("im.ico") + QStringLiteral("[%1]").arg(i), "PNG32:" + ref}));
        int32_t w = 0, h = 0;
        const auto px = PngPixels(ref, w, h);
        ASSERT_EQ(ico.IconWidth(i), w);
        ASSERT_EQ(ico.IconHeight(i), h);
        // Samples every third column of every fifth row. The picture is opaque, so neither mixing
        // with white nor the repairs alter the colours.
        for (int32_t y = 0; y < h; y += 5)
            for (int32_t x = 0; x < w; x += 3)
                ASSERT_EQ(Px(*ico.DIBXOR(i), x, y), px[size_t(y * w + x)].first)
                    << x << "," << y << " " << testtools::ToolRelease("convert");
    }

    // A PNG entry of ImageMagick's PNG writer (asked for by name, 8 bits a channel with alpha),
    // wrapped in an icon directory here: how a release stores an icon's entries is its own choice.
    // The gradient is rolled off its centre, so that neither it nor its alpha reads the same upside
    // down or mirrored.
    const QString png = dir.filePath("im256.png");
    ASSERT_TRUE(RunTool("convert", {"-size", "256x256", "radial-gradient:#2080c0-none", "-roll", "+70+40",
                                    "PNG32:" + png}))
        << testtools::ToolRelease("convert");
    // The size bytes are left as they are, since 0 stands for 256, and the true size has to come
    // from the PNG itself.
    DirEntry pngEntry;
    pngEntry.bits = 32;
    pngEntry.data = ReadBytes(png);
    ASSERT_FALSE(pngEntry.data.empty());
    ASSERT_TRUE(ico.OpenICO(Write("impng.ico", IconFile(1, {pngEntry})), 1, true));
    ASSERT_EQ(ico.IconCount(), 1);
    EXPECT_TRUE(ico.HasPNG());
    EXPECT_TRUE(ico.IsIconPNG(0));
    ASSERT_EQ(ico.IconWidth(0), 256);
    const auto rgba = ImageMagickRGBA(png, 0, 256, 256);
    ASSERT_TRUE(rgba) << testtools::ToolRelease("convert");
    // the image is the picture laid over white, the alpha plane its alpha
    int transparent = 0, partial = 0, worst = 0;
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const uint8_t *q = &(*rgba)[size_t(4 * (y * 256 + x))];
            ASSERT_EQ(ico.Entry(0)->AlphaPlane(x, y), q[3]) << x << "," << y;
            const int32_t got = Px(*ico.DIBXOR(0), x, y);
            for (int k = 0; k < 3; ++k)
                worst = std::max(
                    worst, std::abs(((got >> (8 * k)) & 255) - (q[k] * q[3] + 255 * (255 - q[3])) / 255));
            transparent += q[3] == 0;
            partial += q[3] > 0 && q[3] < 255;
        }
    EXPECT_LE(worst, 1) << testtools::ToolRelease("convert");
    // the gradient's alpha runs from opaque to clear
    EXPECT_GT(transparent, 0);
    EXPECT_GT(partial, 1000);
}

} // namespace
