/*
 * Checks the PNG chunk scanner, first on small files assembled in memory and then on a folder of
 * sample images. A scan returns only whether the structure was accepted; what it found is left in
 * the gPNG globals, so the expectations have to follow their own scan before the next one
 * overwrites them. Colours are compared with red in the lowest byte, and -1 stands for no colour.
 * For the sample images libpng reads the same header facts on its own, and both answers must
 * agree.
 */
#include "core/basGDIProc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <iterator>
#include <string>

namespace {

// ---- a tiny PNG builder: chunks are written as they are, CRCs left zero (the scanner does not check them)
constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The builders append to b and return the object, so calls chain and their order is the order of
// the chunks in the file. Nothing is checked, which lets tests write malformed files.
struct PngBytes {
    std::vector<uint8_t> b = std::vector<uint8_t>(std::begin(kPngSignature), std::end(kPngSignature));
    // Writes length, four type letters, data and a four-byte CRC field, 12 bytes more than the
    // data. Without withCrc the file stops right after the data. type must have at least four
    // characters.
    PngBytes &chunk(const char *type, std::vector<uint8_t> data, bool withCrc = true) {
        const uint32_t n = uint32_t(data.size());
        // Highest byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
        for (int i = 3; i >= 0; --i)
            b.push_back(uint8_t(n >> (8 * i)));
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        if (withCrc)
            b.insert(b.end(), 4, 0);
        return *this;
    }
    PngBytes &ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t type) {
        std::vector<uint8_t> d;
        for (uint32_t v : {w, h})
            for (int i = 3; i >= 0; --i)
                d.push_back(uint8_t(v >> (8 * i)));
        // The three zeros are the compression, filter and interlace methods, which bring the data
        // to the 13 bytes an IHDR must have.
        d.insert(d.end(), {depth, type, 0, 0, 0});
        return chunk("IHDR", d);
    }
    // Pads with a long private chunk so that the file passes the minimum size.
    PngBytes &pad() { return chunk("teXt", std::vector<uint8_t>(30, 'a')); }
};

// True if the scan accepted the bytes; the values it read are in the gPNG globals.
bool Scan(const PngBytes &p) {
    return ScanPNGChunksInMemory(p.b);
}

// Two bytes for each value, high byte first: 1000 becomes 3, 232. tRNS and bKGD store grey and RGB
// samples this way at every bit depth.
std::vector<uint8_t> BE16s(std::initializer_list<int> v) {
    std::vector<uint8_t> d;
    for (int x : v)
        d.insert(d.end(), {uint8_t(x >> 8), uint8_t(x)});
    return d;
}

// The expected figure is not depth times channels: 16-bit grey is reported as 24, and 16-bit grey
// with alpha as 32.
TEST(ScanPNGChunks, DepthsAndBitsPerPixel) {
    const struct {
        uint8_t depth, type;
        int32_t bpp;
    } cases[] = {{16, 0, 24}, {8, 0, 8}, {1, 0, 1}, {4, 3, 4}, {8, 2, 24}, {8, 6, 32}, {16, 4, 32}};
    for (const auto &c : cases) {
        // Width and height differ, so an exchange of the two would show.
        ASSERT_TRUE(Scan(PngBytes().ihdr(7, 5, c.depth, c.type).pad().chunk("IDAT", {1}).chunk("IEND", {})));
        // The casts make the message print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(gPNGBitsPerPixel, c.bpp) << int(c.depth) << "/" << int(c.type);
        EXPECT_EQ(gPNGWidth, 7);
        EXPECT_EQ(gPNGHeight, 5);
        EXPECT_EQ(gPNGColorType, c.type);
    }
}

TEST(ScanPNGChunks, RefusesBrokenStructure) {
    // A well-formed start that the later cases copy and damage in one place. It has 8 + 25 + 42 =
    // 75 bytes, above the minimum of 67, so size is not what gets those copies refused.
    const PngBytes base = PngBytes().ihdr(1, 1, 8, 2).pad();
    EXPECT_FALSE(Scan(PngBytes().ihdr(1, 1, 8, 1).pad()));                        // colour type 1
    EXPECT_FALSE(Scan(PngBytes().ihdr(1, 1, 8, 7).pad()));                        // colour type 7
    EXPECT_FALSE(Scan(PngBytes().ihdr(1, 1, 3, 2).pad()));                        // no such depth for RGB
    EXPECT_FALSE(Scan(PngBytes().ihdr(1, 1, 16, 3).pad()));                       // nor for a palette
    EXPECT_FALSE(Scan(PngBytes().chunk("IH1R", std::vector<uint8_t>(13)).pad())); // a digit in the type
    EXPECT_FALSE(Scan(PngBytes().chunk("IHDR", std::vector<uint8_t>(12)).pad())); // IHDR not 13 bytes
    PngBytes cut = base;
    cut.chunk("IDAT", std::vector<uint8_t>(20));
    // The IDAT chunk takes 8 + 20 + 4 = 32 bytes. Dropping 10 removes the CRC and 6 data bytes, so
    // the stated length runs past the end of the file.
    cut.b.resize(cut.b.size() - 10); // cut inside the first IDAT
    EXPECT_FALSE(Scan(cut));
    PngBytes sig = base;
    // Turns the P of the signature into a Q; the rest stays valid.
    sig.b[1] = 'Q';
    EXPECT_FALSE(Scan(sig));
}

TEST(ScanPNGChunks, CleanEndsAndTheMinimumSize) {
    // Ends cleanly after a chunk that is neither IDAT nor IEND.
    EXPECT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 2).pad()));
    // IEND without its CRC.
    EXPECT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 2).pad().chunk("IEND", {}, false)));
    // 8 for the signature, 25 for IHDR and 12 + 22 for the text chunk make exactly the smallest
    // accepted size.
    PngBytes p = PngBytes().ihdr(1, 1, 8, 2).chunk("teXt", std::vector<uint8_t>(22, 'a'));
    ASSERT_EQ(p.b.size(), 67u);
    EXPECT_TRUE(Scan(p));
    p.b.pop_back();
    // A marker value: if it is still there after the refused scan, the globals were not touched.
    gPNGWidth = 1234;
    EXPECT_FALSE(Scan(p)); // 66 bytes: refused before anything changes
    EXPECT_EQ(gPNGWidth, 1234);
}

TEST(ScanPNGChunks, TransparentColours) {
    // Palette entry 2 fully transparent, entry 0 half: entry 2's colour, and partial alpha.
    ASSERT_TRUE(Scan(PngBytes()
                         .ihdr(1, 1, 8, 3)
                         .chunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90})
                         .chunk("tRNS", {128, 255, 0})
                         .pad()));
    // Entry 2 is the third triple, 70, 80, 90. The 128 of entry 0 is what sets the partial alpha
    // flag.
    EXPECT_EQ(gPNGTransparentColor, 70 | 80 << 8 | 90 << 16);
    EXPECT_TRUE(gPNGPaletteAlpha);

    // Both entries are partly transparent and none is at 0, so there is no key colour, and the
    // flag is expected to stay false as well.
    ASSERT_TRUE(
        Scan(PngBytes().ihdr(1, 1, 8, 3).chunk("PLTE", {1, 2, 3, 4, 5, 6}).chunk("tRNS", {100, 200}).pad()));
    EXPECT_EQ(gPNGTransparentColor, -1);
    EXPECT_FALSE(gPNGPaletteAlpha);

    // Four black entries, entry 1 transparent, the rest opaque: one key colour, black, without
    // partial alpha, however alike the entries are.
    ASSERT_TRUE(Scan(PngBytes()
                         .ihdr(1, 1, 2, 3)
                         .chunk("PLTE", std::vector<uint8_t>(12, 0))
                         .chunk("tRNS", {255, 0})
                         .pad()));
    // 0 is black, a real key colour, and must not be confused with -1.
    EXPECT_EQ(gPNGTransparentColor, 0);
    EXPECT_FALSE(gPNGPaletteAlpha);

    // What colour quantisers write: a key entry and many partly transparent ones.
    {
        // Entry i has the colour (i, 255 - i, i / 2). Only entry 0 has alpha 0, entries 1 to 199
        // have alpha i, and the rest are opaque. The key is therefore entry 0, (0, 255, 0).
        std::vector<uint8_t> plte, trns;
        for (int i = 0; i < 256; ++i) {
            plte.insert(plte.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
            trns.push_back(uint8_t(i == 0 ? 0 : (i < 200 ? i : 255)));
        }
        ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 3).chunk("PLTE", plte).chunk("tRNS", trns).pad()));
        EXPECT_EQ(gPNGTransparentColor, 0xFF << 8);
        EXPECT_TRUE(gPNGPaletteAlpha);
    }
    // Two fully transparent entries and no partial alpha: the first entry's colour is the key.
    ASSERT_TRUE(Scan(PngBytes()
                         .ihdr(1, 1, 8, 3)
                         .chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9})
                         .chunk("tRNS", {255, 0, 0})
                         .pad()));
    EXPECT_EQ(gPNGTransparentColor, 4 | 5 << 8 | 6 << 16);
    EXPECT_FALSE(gPNGPaletteAlpha);
    // A partial alpha past the palette's end counts for nothing.
    EXPECT_FALSE(TRNSHasPartialAlpha(std::vector<uint8_t>{0, 255, 128}, {1, 2, 3, 4, 5, 6}));
    // 254 and, on the next line, 1 are the outermost values that count as partial; 0 and 255 do
    // not.
    EXPECT_TRUE(TRNSHasPartialAlpha(std::vector<uint8_t>{0, 254}, {1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(TRNSHasPartialAlpha(std::vector<uint8_t>{1}, {1, 2, 3}));
    EXPECT_FALSE(TRNSHasPartialAlpha(std::vector<uint8_t>{0, 255, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A zero alpha past the palette's end: none.
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 3).chunk("PLTE", {1, 2, 3}).chunk("tRNS", {255, 0}).pad()));
    EXPECT_EQ(gPNGTransparentColor, -1);

    // RGB samples scaled from the bit depth.
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 2).chunk("tRNS", BE16s({255, 0, 0})).pad()));
    EXPECT_EQ(gPNGTransparentColor, 255);
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 16, 2).chunk("tRNS", BE16s({65535, 0, 0})).pad()));
    EXPECT_EQ(gPNGTransparentColor, 255);
    // Grey samples are read unsigned and scaled like RGB ones.
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 16, 0).chunk("tRNS", BE16s({40000})).pad()));
    // 40000 / 65535 * 255 is 155.6, rounded to 156. Read as a signed 16-bit number the sample
    // would be negative. The factor 0x010101 puts the grey into all three channels.
    EXPECT_EQ(gPNGTransparentColor, 156 * 0x010101);
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 4, 0).chunk("tRNS", BE16s({15})).pad()));
    EXPECT_EQ(gPNGTransparentColor, 0xFFFFFF);
    // Wrong lengths and empty chunks give none.
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 2).chunk("tRNS", BE16s({1, 2})).pad()));
    EXPECT_EQ(gPNGTransparentColor, -1);
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 0).chunk("tRNS", {}).pad()));
    EXPECT_EQ(gPNGTransparentColor, -1);
}

TEST(ScanPNGChunks, BackgroundColours) {
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 16, 0).chunk("bKGD", BE16s({1000})).pad()));
    // 1000 / 65535 * 255 is 3.9, which rounds to 4.
    EXPECT_EQ(gPNGBackgroundColor, 4 * 0x010101);
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 2).chunk("bKGD", BE16s({1, 2, 3})).pad()));
    EXPECT_EQ(gPNGBackgroundColor, 1 | 2 << 8 | 3 << 16);
    // For a palette image bKGD is a single index byte; 1 picks the second triple.
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 3).chunk("PLTE", {1, 2, 3, 4, 5, 6}).chunk("bKGD", {1}).pad()));
    EXPECT_EQ(gPNGBackgroundColor, 4 | 5 << 8 | 6 << 16);
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 3).chunk("PLTE", {1, 2, 3}).chunk("bKGD", {1}).pad()));
    // The index lies past the one-entry palette. Expecting -1 also shows that the colour found by
    // the scan before is cleared.
    EXPECT_EQ(gPNGBackgroundColor, -1);
    // RGBA: the scan stops after IHDR, so its bKGD is not seen.
    ASSERT_TRUE(Scan(PngBytes().ihdr(1, 1, 8, 6).chunk("bKGD", BE16s({1, 2, 3})).pad()));
    EXPECT_EQ(gPNGBackgroundColor, -1);
    EXPECT_EQ(gPNGBitsPerPixel, 32);
}

TEST(ScanPNGChunks, ByteHelpers) {
    EXPECT_EQ(SwapLongBytes(0x11223344u), 0x44332211u);
    EXPECT_EQ(SwapIntegerBytes(0x1122), 0x2211);
    EXPECT_EQ(UnsignedIntegerValue(-1), 65535);
}

// ---- the public PNG suite, with libpng as the oracle -------------------------------------------

struct LibpngFacts {
    // Set only once everything has been read, so a default object means failure.
    bool ok = false;
    uint32_t w = 0, h = 0;
    int depth = 0, type = 0;
    // -1 means none, the same convention as in the scanner's globals, so the two can be compared
    // directly.
    int32_t trans = -1, bkgd = -1;
};

// Brings a sample of the given depth to 0..255 by dividing by its largest value: at 4 bits, 7 / 15
// * 255 gives 119. It is computed apart from the scanner, so that an error there is not repeated
// here.
int32_t Scale(uint32_t s, int depth) {
    return int32_t(std::nearbyint(double(s) / (std::ldexp(1.0, depth) - 1.0) * 255.0));
}

// Reads only what precedes the image data; no pixels are decoded. Colours are put together with
// red lowest, to match the scanner.
LibpngFacts ReadWithLibpng(const QString &path) {
    LibpngFacts f;
    FILE *fp = fopen(QFile::encodeName(path).constData(), "rb");
    if (!fp)
        return f;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where setjmp then returns nonzero. A new object
    // is returned instead of f, because a local changed after setjmp has no dependable value after
    // the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        return LibpngFacts{};
    }
    png_init_io(png, fp);
    png_read_info(png, info);
    f.w = png_get_image_width(png, info);
    f.h = png_get_image_height(png, info);
    f.depth = png_get_bit_depth(png, info);
    f.type = png_get_color_type(png, info);
    png_colorp pal = nullptr;
    int npal = 0;
    png_get_PLTE(png, info, &pal, &npal);
    png_bytep alpha = nullptr;
    int ntrans = 0;
    png_color_16p tc = nullptr;
    // Types 4 and 6 carry an alpha channel of their own. Their two colours stay -1, which is what
    // the scanner is expected to report for them.
    if (f.type != 4 && f.type != 6 && png_get_tRNS(png, info, &alpha, &ntrans, &tc)) {
        if (f.type == 3) {
            // Only the first entry with alpha 0 counts. If it lies past the palette's end, the
            // search still stops and no colour is set.
            for (int i = 0; i < ntrans; ++i)
                if (alpha[i] == 0) {
                    if (i < npal)
                        f.trans = pal[i].red | pal[i].green << 8 | pal[i].blue << 16;
                    break;
                }
        } else if (f.type == 0) {
            f.trans = Scale(tc->gray, f.depth) * 0x010101;
        } else {
            f.trans =
                Scale(tc->red, f.depth) | Scale(tc->green, f.depth) << 8 | Scale(tc->blue, f.depth) << 16;
        }
    }
    png_color_16p bg = nullptr;
    if (f.type != 4 && f.type != 6 && png_get_bKGD(png, info, &bg)) {
        // For a palette image the background is an index, checked against the palette's size
        // before use.
        if (f.type == 3)
            f.bkgd = bg->index < npal
                         ? pal[bg->index].red | pal[bg->index].green << 8 | pal[bg->index].blue << 16
                         : -1;
        else if (f.type == 0)
            f.bkgd = Scale(bg->gray, f.depth) * 0x010101;
        else
            f.bkgd =
                Scale(bg->red, f.depth) | Scale(bg->green, f.depth) << 8 | Scale(bg->blue, f.depth) << 16;
    }
    f.ok = true;
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(fp);
    return f;
}

TEST(ScanPNGChunks, AgreesWithLibpngOnTheSuite) {
    const QDir dir(QString(QUILLORA_TESTDATA_DIR) + "/pngsuite/png");
    const QStringList files = dir.entryList({"*.png"}, QDir::Files);
    // Without this a missing or empty folder would let the loop below pass with nothing compared.
    ASSERT_GT(files.size(), 100);
    int checked = 0;
    for (const QString &name : files) {
        // The names with x are the damaged files; CorruptSuiteFiles takes a selection of them.
        if (name.startsWith('x'))
            continue;
        const QString path = dir.filePath(name);
        const LibpngFacts ref = ReadWithLibpng(path);
        ASSERT_TRUE(ref.ok) << name.toStdString();
        // Fills the globals for this file; the comparisons below must come before the next round.
        ASSERT_TRUE(ScanPNGChunks(path)) << name.toStdString();
        EXPECT_EQ(gPNGWidth, int32_t(ref.w)) << name.toStdString();
        EXPECT_EQ(gPNGHeight, int32_t(ref.h)) << name.toStdString();
        EXPECT_EQ(gPNGColorType, ref.type) << name.toStdString();
        EXPECT_EQ(gPNGBitDepth, ref.depth) << name.toStdString();
        EXPECT_EQ(gPNGTransparentColor, ref.trans) << name.toStdString();
        EXPECT_EQ(gPNGBackgroundColor, ref.bkgd) << name.toStdString();
        ++checked;
    }
    // Counts the files really compared, so skipped ones cannot make up the number.
    EXPECT_GT(checked, 150);
}

TEST(ScanPNGChunks, CorruptSuiteFiles) {
    // Structural faults are the scanner's to find; checksums and missing image data are the decoder's.
    const char *refused[] = {"xc1n0g08", "xc9n2c08", "xcrn0g04", "xlfn0g04", "xd0n2c08", "xd3n2c08",
                             "xd9n2c08", "xs1n0g01", "xs2n0g01", "xs4n0g01", "xs7n0g01"};
    const QString dir = QString(QUILLORA_TESTDATA_DIR) + "/pngsuite/png/";
    for (const char *n : refused)
        EXPECT_FALSE(ScanPNGChunks(dir + n + ".png")) << n;
    // The return value is ignored on purpose: either answer is accepted, as long as the call comes
    // back.
    for (const char *n : {"xcsn0g01", "xhdn0g08", "xdtn0g01"})
        ScanPNGChunks(dir + n + ".png"); // no crash
    // A file that cannot be opened counts as refused.
    EXPECT_FALSE(ScanPNGChunks(dir + "no-such-file.png"));
}

} // namespace
