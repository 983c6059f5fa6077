// The TGA reader and writers: hand-made files for the variants, placements and refusals, the bytes
// the writers write, and ImageMagick as the outside reader of our files and writer of files for ours.
#include "codecs/clsTGA.h"
#include "codecs/reference_testkit.h"

#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct RGBA {
    uint8_t r, g, b, a;
    bool operator==(const RGBA &) const = default;
};

void FillImage(clsDIB &dib, int32_t w, int32_t h, const std::function<RGBA(int32_t, int32_t)> &fn) {
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF, false));
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(dib.DIBhDIB(), v));
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *row = v.bits + size_t(v.topDown ? y : h - 1 - y) * size_t(v.stride);
        for (int32_t x = 0; x < w; ++x) {
            const RGBA c = fn(x, y);
            row[x * 4 + 0] = c.b, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.r, row[x * 4 + 3] = 0;
        }
    }
}

// The decoded bitmap's pixels with their fourth bytes, image rows top first.
std::vector<RGBA> Decoded(const clsTGA &t) {
    const clsDIB *d = t.Image();
    if (!d)
        return {};
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(d->DIBhDIB(), v))
        return {};
    std::vector<RGBA> out;
    for (int32_t y = 0; y < v.height; ++y) {
        const uint8_t *row = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
        for (int32_t x = 0; x < v.width; ++x)
            out.push_back({row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]});
    }
    return out;
}

std::vector<RGBA> Pixels(int32_t w, int32_t h, const std::function<RGBA(int32_t, int32_t)> &fn) {
    std::vector<RGBA> out;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out.push_back(fn(x, y));
    return out;
}

// Only colour, or colour and alpha, of a pixel list.
std::vector<RGBA> WithAlpha(std::vector<RGBA> v, int alpha) {
    for (auto &p : v)
        p.a = uint8_t(alpha);
    return v;
}

Bytes ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return Bytes(b.begin(), b.end());
}

void WriteAll(const QString &path, const Bytes &b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
}

Bytes Header(int imageType, int colorMapType, int mapLength, int entrySize, int w, int h, int depth,
             int descriptor = 0, int idLength = 0) {
    Bytes b(18, 0);
    b[0] = uint8_t(idLength), b[1] = uint8_t(colorMapType), b[2] = uint8_t(imageType);
    b[5] = uint8_t(mapLength), b[6] = uint8_t(mapLength >> 8), b[7] = uint8_t(entrySize);
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = uint8_t(depth), b[17] = uint8_t(descriptor);
    return b;
}

Bytes Cat(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pads a file to the reader's 100-byte minimum.
Bytes Padded(Bytes b) {
    if (b.size() < 100)
        b.resize(100, 0);
    return b;
}

QString Magick() {
    return QStandardPaths::findExecutable("convert");
}

bool RunMagick(const QStringList &args, QByteArray *out = nullptr) {
    QProcess p;
    p.start(Magick(), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// ImageMagick's decoding of a file, top row first. ImageMagick keeps a TGA file's rows in stored
// order and records the origin as the image's orientation; -auto-orient applies it.
// Files of one size decoded in one run, one pixel list a file.
std::vector<std::vector<RGBA>> MagickPixels(const QStringList &files, int w, int h) {
    QByteArray raw;
    const qsizetype frame = qsizetype(w) * h * 4;
    if (!RunMagick(QStringList(files) << "-auto-orient"
                                      << "-depth"
                                      << "8"
                                      << "rgba:-",
                   &raw) ||
        raw.size() != frame * files.size())
        return std::vector<std::vector<RGBA>>(size_t(files.size()));
    std::vector<std::vector<RGBA>> out(size_t(files.size()));
    for (qsizetype i = 0; i < raw.size(); i += 4)
        out[size_t(i / frame)].push_back(
            {uint8_t(raw[i]), uint8_t(raw[i + 1]), uint8_t(raw[i + 2]), uint8_t(raw[i + 3])});
    return out;
}

RGBA Photo(int32_t x, int32_t y) {
    return {uint8_t(x * 7 + y * 3), uint8_t(200 - x * 2 + y * 5), uint8_t((x * y) & 0xFF), 0};
}
// Flat areas (for runs) and a few colours (so an 8-bit palette holds them exactly).
RGBA Blocks(int32_t x, int32_t y) {
    static const RGBA table[5] = {
        {250, 10, 10, 0}, {10, 250, 10, 0}, {10, 10, 250, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}};
    return table[(x / 6 + y / 4) % 5];
}

class TgaFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gTempFolder = dir.filePath("tmp/");
        ASSERT_TRUE(QDir().mkpath(gTempFolder));
    }
    void TearDown() override { gTempFolder.clear(); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

// ---- reading ------------------------------------------------------------------------------------

TEST_F(TgaFiles, RefusedFiles) {
    // A complete 24-bit 4 x 3 image of 18 + 36 bytes, padded to sizes around the minimum.
    const Bytes good = Cat(Header(2, 0, 0, 0, 4, 3, 24), Bytes(36, 0x40));
    struct Case {
        const char *what;
        Bytes file;
    };
    std::vector<Case> cases = {{"99 bytes", [&] {
                                    Bytes b = good;
                                    b.resize(99, 0);
                                    return b;
                                }()}};
    cases.push_back(
        {"true colour with a colour map", Padded(Cat(Header(2, 1, 0, 0, 4, 3, 24), Bytes(36, 1)))});
    cases.push_back({"type 1 with no map entries", Padded(Cat(Header(1, 1, 0, 24, 4, 3, 8), Bytes(12, 0)))});
    cases.push_back({"type 1 without a map", Padded(Cat(Header(1, 0, 4, 24, 4, 3, 8), Bytes(24, 0)))});
    cases.push_back({"type 1 entry size 12", Padded(Cat(Header(1, 1, 4, 12, 4, 3, 8), Bytes(24, 0)))});
    cases.push_back({"image type 4", Padded(Cat(Header(4, 0, 0, 0, 4, 3, 24), Bytes(36, 0)))});
    cases.push_back({"pixel depth 12", Padded(Cat(Header(2, 0, 0, 0, 4, 3, 12), Bytes(36, 0)))});
    cases.push_back({"width 0", Padded(Cat(Header(2, 0, 0, 0, 0, 3, 24), Bytes(36, 0)))});
    cases.push_back({"height -1", Padded(Cat(Header(2, 0, 0, 0, 4, 0xFFFF, 24), Bytes(36, 0)))});
    cases.push_back(
        {"colour map past 256 entries", Padded(Cat(Header(1, 1, 300, 8, 4, 3, 8), Bytes(400, 0)))});
    cases.push_back(
        {"huge and packed", Padded(Cat(Header(10, 0, 0, 0, 32000, 32000, 32), Bytes(200, 0xFF)))});
    cases.push_back(
        {"packed rows too few", Padded(Cat(Header(10, 0, 0, 0, 10000, 10000, 32), Bytes(5000, 0xFF)))});
    {
        // Uncompressed 24 bits, 20 x 5, missing its last bytes: refused by the size rule.
        Bytes b = Cat(Header(2, 0, 0, 0, 20, 5, 24), Bytes(20 * 5 * 3 - 30, 9));
        cases.push_back({"20 x 5 short", b});
        // 20 x 12 passes the size rule (at least 10 rows) and fails when a row runs out.
        b = Cat(Header(2, 0, 0, 0, 20, 12, 24), Bytes(20 * 12 * 3 - 30, 9));
        cases.push_back({"20 x 12 short", b});
    }
    {
        // A run packet of 4 pixels that starts at the second-last pixel of a row.
        Bytes data;
        for (int y = 0; y < 3; ++y)
            data = Cat(data, {0x02, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0x83, 4, 4, 4});
        cases.push_back({"packet past its row", Padded(Cat(Header(10, 0, 0, 0, 5, 3, 24), data))});
    }
    for (const auto &c : cases) {
        clsTGA t;
        EXPECT_FALSE(t.LoadTGAFromMemory(c.file, true, gdi::kLayerLimit)) << c.what;
        EXPECT_FALSE(t.isTGA()) << c.what;
        EXPECT_EQ(t.Image(), nullptr) << c.what;
    }
    clsTGA t;
    EXPECT_TRUE(t.LoadTGAFromMemory(Padded(good), false, gdi::kLayerLimit));
    EXPECT_FALSE(
        t.LoadTGA(path("none.tga"), false, gdi::kLayerLimit)); // a missing file leaves the object alone
    EXPECT_TRUE(t.isTGA());
}

// The caller's limit holds for the size a header of a kind the reader reads states, before anything
// of the picture is allocated: a run-length grey TGA of 16,000 x 16,000 in 4 MB is refused for a
// limit of 3,000,000 pixels within a few megabytes, told as over the limit with the size it states;
// one of 200 x 100 loads at a limit of its size and is refused one side or one pixel less, from
// memory and from a file. A header of a kind the reader does not read is no matter of the limit.
TEST_F(TgaFiles, TheCallersLimitHoldsForTheStatedSize) {
    const Bytes big = oversize::RleGreyTGA(16000, 16000);
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(16) << 20, [&] {
        clsTGA t;
        return !t.LoadTGAFromMemory(big, true, gdi::PixelLimit{32760, 3000000}) && t.OverLimit() &&
               t.TGAWidth() == 16000 && t.TGAHeight() == 16000;
    }));
    const Bytes small = oversize::RleGreyTGA(200, 100, 0x5A);
    ASSERT_TRUE(oversize::Write(path("small.tga"), small));
    clsTGA t;
    EXPECT_TRUE(t.LoadTGAFromMemory(small, false, gdi::PixelLimit{200, 20000}));
    EXPECT_FALSE(t.OverLimit());
    EXPECT_TRUE(t.LoadTGA(path("small.tga"), false, gdi::PixelLimit{200, 20000}));
    for (const gdi::PixelLimit limit : {gdi::PixelLimit{199, 20000}, gdi::PixelLimit{200, 19999}}) {
        EXPECT_FALSE(t.LoadTGAFromMemory(small, false, limit));
        EXPECT_TRUE(t.OverLimit());
        EXPECT_FALSE(t.isTGA());
        EXPECT_FALSE(t.LoadTGA(path("small.tga"), false, limit));
        EXPECT_TRUE(t.OverLimit());
    }
    Bytes other = big;
    other[2] = 4; // image type 4
    EXPECT_FALSE(t.LoadTGAFromMemory(other, false, gdi::PixelLimit{32760, 3000000}));
    EXPECT_FALSE(t.OverLimit());
}

TEST_F(TgaFiles, SixteenBitColoursAndMaps) {
    // 16-bit pixels: 0x7FFF and 0xFFFF white (the top bit is not used), 0x8000 black, 0x0010 blue 128.
    const Bytes px = {0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0x80, 0x10, 0x00};
    clsTGA t;
    ASSERT_TRUE(t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 4, 1, 16), px)), false, gdi::kLayerLimit));
    EXPECT_EQ(Decoded(t),
              (std::vector<RGBA>{{255, 255, 255, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {0, 0, 128, 0}}));
    EXPECT_EQ(clsTGA::Expand5(1), 9);
    EXPECT_EQ(clsTGA::Expand5(16), 128);
    EXPECT_EQ(clsTGA::Expand5(31), 255);

    // An 8-bit colour-mapped image with a 24-bit map of 16 entries: indices 16 and above are
    // black with fourth byte 0. Map entries as 15-bit colours work alike.
    Bytes map;
    for (int i = 0; i < 16; ++i)
        map = Cat(map, {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3)});
    ASSERT_TRUE(t.LoadTGAFromMemory(Padded(Cat(Cat(Header(1, 1, 16, 24, 4, 1, 8), map), {0, 15, 16, 200})),
                                    true, gdi::kLayerLimit));
    EXPECT_EQ(t.TGAColorType(), 1);
    EXPECT_EQ(t.TGAImageType(), 1);
    EXPECT_FALSE(t.TGAcompressed());
    EXPECT_EQ(Decoded(t), (std::vector<RGBA>{{0, 0, 0, 0}, {45, 30, 15, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    ASSERT_TRUE(
        t.LoadTGAFromMemory(Padded(Cat(Cat(Header(1, 1, 2, 15, 2, 1, 8), {0x1F, 0x00, 0x00, 0x7C}), {1, 0})),
                            true, gdi::kLayerLimit));
    EXPECT_EQ(Decoded(t), (std::vector<RGBA>{{255, 0, 0, 0}, {0, 0, 255, 0}}));

    // Type 9 with an empty map loads with a black palette.
    ASSERT_TRUE(
        t.LoadTGAFromMemory(Padded(Cat(Header(9, 1, 0, 24, 3, 1, 8), {0x82, 7})), true, gdi::kLayerLimit));
    EXPECT_TRUE(t.TGAcompressed());
    EXPECT_EQ(Decoded(t), (std::vector<RGBA>(3, RGBA{0, 0, 0, 0})));
}

TEST_F(TgaFiles, PlacementByTheImageDescriptor) {
    // 3 x 2 grey pixels 1..6 in file order.
    const Bytes data = {1, 2, 3, 4, 5, 6};
    auto grey = [](std::initializer_list<int> v) {
        std::vector<RGBA> out;
        for (int g : v)
            out.push_back({uint8_t(g), uint8_t(g), uint8_t(g), 0});
        return out;
    };
    struct Case {
        int descriptor;
        std::vector<RGBA> topFirst;
    };
    for (const auto &c : {Case{0x00, grey({4, 5, 6, 1, 2, 3})}, Case{0x20, grey({1, 2, 3, 4, 5, 6})},
                          Case{0x10, grey({6, 5, 4, 3, 2, 1})}, Case{0x30, grey({3, 2, 1, 6, 5, 4})}}) {
        clsTGA t;
        ASSERT_TRUE(t.LoadTGAFromMemory(Padded(Cat(Header(3, 0, 0, 0, 3, 2, 8, c.descriptor), data)), false,
                                        gdi::kLayerLimit));
        EXPECT_EQ(Decoded(t), c.topFirst) << c.descriptor;
        EXPECT_EQ(t.Image()->DIBbpp(), 32);
    }
    // The same through packets (type 11), with the first stored pixel top right (0x30).
    clsTGA t;
    ASSERT_TRUE(t.LoadTGAFromMemory(
        Padded(Cat(Header(11, 0, 0, 0, 3, 2, 8, 0x30), {0x80, 1, 0x81, 2, 0x02, 4, 5, 6})), false,
        gdi::kLayerLimit));
    EXPECT_EQ(Decoded(t), grey({2, 2, 1, 6, 5, 4}));
}

TEST_F(TgaFiles, AlphaPlane) {
    // 32 bits: the fourth bytes as stored, kept as a plane counted from the bottom row.
    const Bytes data = {1, 2, 3, 0,  4, 5, 6, 10, //
                        7, 8, 9, 20, 1, 1, 1, 255};
    clsTGA t;
    ASSERT_TRUE(
        t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 2, 2, 32, 8), data)), true, gdi::kLayerLimit));
    EXPECT_TRUE(t.HasAlphaTGA());
    EXPECT_TRUE(t.ArrAlphaExistTGA());
    Array2D<uint8_t> a;
    t.getAlphaByteTGA(a);
    ASSERT_EQ(a.count(1), 2);
    ASSERT_EQ(a.count(2), 2);
    EXPECT_EQ(a(0, 0), 0);
    EXPECT_EQ(a(1, 0), 10);
    EXPECT_EQ(a(0, 1), 20);
    EXPECT_EQ(a(1, 1), 255);
    EXPECT_EQ(Decoded(t)[0], (RGBA{9, 8, 7, 20}));
    // Drawn whole at 0, 0 of the caller's bitmap, the alpha not applied.
    clsDIB dst;
    ASSERT_TRUE(dst.CreateBlankDIB(3, 3, 32, 0xFFFFFF, false));
    t.DrawTGA(dst.DIBhDC());
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 0, 0), gdi::RGB(9, 8, 7));
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 1, 1), gdi::RGB(6, 5, 4));
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 2, 2), gdi::RGB(255, 255, 255));

    // All alpha bytes 0, kept: a plane of zeros.
    ASSERT_TRUE(
        t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 2, 2, 32), Bytes(16, 0))), true, gdi::kLayerLimit));
    EXPECT_TRUE(t.ArrAlphaExistTGA());
    t.getAlphaByteTGA(a);
    EXPECT_EQ(a.raw(), Bytes(4, 0));
    // Not asked to keep it.
    ASSERT_TRUE(t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 2, 2, 32), Bytes(16, 0))), false,
                                    gdi::kLayerLimit));
    EXPECT_TRUE(t.HasAlphaTGA());
    EXPECT_FALSE(t.ArrAlphaExistTGA());
    Array2D<uint8_t> untouched(0, 0, 0, 0);
    untouched(0, 0) = 42;
    t.getAlphaByteTGA(untouched);
    EXPECT_EQ(untouched(0, 0), 42);
    t.ClearUp();
    EXPECT_FALSE(t.isTGA());
    EXPECT_EQ(t.TGAWidth(), 2); // properties stay
}

// Grey images: 8 bits a grey level, 16 bits a grey level and then an alpha, from either origin,
// raw and run-length coded, decoded to the samples of the PNG written beside them; only the
// 16-bit ones (and 32-bit images) carry an alpha channel for the callers to lay over white.
TEST_F(TgaFiles, GreyImagesReadAsGreyAndAlpha) {
    ASSERT_TRUE(reftest::HaveMagick());
    const int W = 13, H = 7;
    for (const char *bits : {"16", "8"}) {
        const auto ref =
            reftest::Magick(reftest::Fixture(QStringLiteral("grey%1.png").arg(bits)), {}, "rgba");
        ASSERT_EQ(ref.size(), size_t(W * H * 4));
        std::vector<RGBA> want;
        for (size_t i = 0; i < ref.size(); i += 4)
            want.push_back({ref[i], ref[i + 1], ref[i + 2], uint8_t(bits[0] == '8' ? 0 : ref[i + 3])});
        for (const char *kind : {"raw", "rle"})
            for (const char *origin : {"bottom", "top"}) {
                const QString f =
                    reftest::Fixture(QStringLiteral("grey%1-%2-%3.tga").arg(bits, kind, origin));
                SCOPED_TRACE(f.toStdString());
                clsTGA t;
                ASSERT_TRUE(t.LoadTGA(f, true, gdi::kLayerLimit));
                EXPECT_EQ(t.TGAImageType(), QString(kind) == "rle" ? 11 : 3);
                EXPECT_EQ(Decoded(t), want);
                EXPECT_EQ(t.AlphaChannelTGA(), bits[0] == '1');
                EXPECT_TRUE(t.ArrAlphaExistTGA());
            }
    }
    // The plane of a grey image with alpha: element (x, y) from the bottom row.
    clsTGA t;
    ASSERT_TRUE(t.LoadTGAFromMemory(Padded(Cat(Header(3, 0, 0, 0, 2, 1, 16, 8), {10, 0, 20, 200})), true,
                                    gdi::kLayerLimit));
    Array2D<uint8_t> a;
    t.getAlphaByteTGA(a);
    EXPECT_EQ(a(0, 0), 0);
    EXPECT_EQ(a(1, 0), 200);
    // Colour images of 16 and 24 bits carry none; 32-bit ones do.
    ASSERT_TRUE(t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 2, 1, 16), {10, 0, 20, 200})), true,
                                    gdi::kLayerLimit));
    EXPECT_FALSE(t.AlphaChannelTGA());
    ASSERT_TRUE(
        t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 2, 1, 24), Bytes(6, 9))), true, gdi::kLayerLimit));
    EXPECT_FALSE(t.AlphaChannelTGA());
    ASSERT_TRUE(
        t.LoadTGAFromMemory(Padded(Cat(Header(2, 0, 0, 0, 2, 1, 32), Bytes(8, 9))), true, gdi::kLayerLimit));
    EXPECT_TRUE(t.AlphaChannelTGA());
}

TEST_F(TgaFiles, HostileFilesNeverCrash) {
    clsDIB img;
    FillImage(img, 23, 11, Blocks);
    clsTGA w;
    ASSERT_TRUE(w.SaveTGA(path("a.tga"), img.DIBhDC(), 23, 11));
    w.setToCompress(true);
    ASSERT_TRUE(w.SaveTGA_8BPP(path("b.tga"), img.DIBhDC(), 23, 11));
    for (const char *name : {"a.tga", "b.tga"}) {
        const Bytes good = ReadAll(path(name));
        clsTGA t;
        for (size_t n = 90; n < good.size(); n += 5)
            t.LoadTGAFromMemory(Bytes(good.begin(), good.begin() + long(n)), true, gdi::kLayerLimit);
        for (size_t i = 0; i < 40; ++i) {
            Bytes bad = good;
            bad[i] ^= 0x5C;
            t.LoadTGAFromMemory(bad, true, gdi::kLayerLimit);
        }
    }
}

// ---- writing ------------------------------------------------------------------------------------

TEST(TgaCoding, RunLengthPackets) {
    auto rows = [](const Bytes &row, int n) {
        Bytes b;
        for (int i = 0; i < n; ++i)
            b = Cat(b, row);
        return b;
    };
    // A B B B C -> 00 A, 82 B, 00 C (3-byte pixels, rows repeated past 100 bytes).
    Bytes d = rows({'A', 'A', 'A', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'C', 'C', 'C'}, 30);
    ASSERT_TRUE(clsTGA::EncodeRLE(d, 5, 3));
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 12),
              (Bytes{0x00, 'A', 'A', 'A', 0x82, 'B', 'B', 'B', 0x00, 'C', 'C', 'C'}));
    EXPECT_EQ(d.size(), 12u * 30);
    // A A B -> 81 A, 00 B, with 3-byte pixels.
    d = rows({1, 2, 3, 1, 2, 3, 4, 5, 6}, 12);
    ASSERT_TRUE(clsTGA::EncodeRLE(d, 3, 3));
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 8), (Bytes{0x81, 1, 2, 3, 0x00, 4, 5, 6}));
    // 130 equal pixels -> FF p, 81 p.
    d = Bytes(130, 9);
    ASSERT_TRUE(clsTGA::EncodeRLE(d, 130, 1));
    EXPECT_EQ(d, (Bytes{0xFF, 9, 0x81, 9}));
    // A row of 129 different pixels and a pair: a raw packet of 128, a raw packet of one (the
    // pair closes it) and a run of 2; a second row of one colour keeps the whole a gain.
    d.clear();
    for (int i = 0; i < 130; ++i)
        d.insert(d.end(), {uint8_t(i), 0, 0});
    d.insert(d.end(), {129, 0, 0});
    d = Cat(d, rows({7, 7, 7}, 131));
    ASSERT_TRUE(clsTGA::EncodeRLE(d, 131, 3));
    ASSERT_EQ(d.size(), (1u + 128 * 3) + (1 + 3) + (1 + 3) + 8);
    EXPECT_EQ(d[0], 0x7F);
    EXPECT_EQ(Bytes(d.begin() + 385, d.end()),
              (Bytes{0x00, 128, 0, 0, 0x81, 129, 0, 0, 0xFF, 7, 7, 7, 0x82, 7, 7, 7}));
    // Too short, and a width of 1 (every row a raw packet of one) never gain.
    d = Bytes(100, 5);
    EXPECT_FALSE(clsTGA::EncodeRLE(d, 10, 1));
    d = Bytes(300, 5);
    EXPECT_FALSE(clsTGA::EncodeRLE(d, 1, 3));
}

TEST_F(TgaFiles, WhatTheWritersWrite) {
    const Bytes footer =
        Cat(Bytes(8, 0),
            Cat(Bytes{'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.'},
                Bytes{0}));
    clsDIB img;
    clsTGA t;
    // 10 x 3 at 24 bits (90 bytes): too small for packets, written as type 2.
    FillImage(img, 10, 3, Photo);
    ASSERT_TRUE(t.SaveTGA(path("a.tga"), img.DIBhDC(), 10, 3));
    Bytes b = ReadAll(path("a.tga"));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 18), Header(2, 0, 0, 0, 10, 3, 24));
    EXPECT_EQ(b.size(), 18u + 90u + 26u);
    EXPECT_EQ(Bytes(b.end() - 26, b.end()), footer);
    EXPECT_FALSE(t.ToCompress());
    // The rows go bottom row first.
    const RGBA bl = Photo(0, 2);
    EXPECT_EQ(Bytes(b.begin() + 18, b.begin() + 21), (Bytes{bl.b, bl.g, bl.r}));

    // 40 x 1 of one colour: type 10, A7 and the pixel.
    FillImage(img, 40, 1, [](int32_t, int32_t) { return RGBA{10, 20, 30, 0}; });
    t.setToCompress(true);
    ASSERT_TRUE(t.SaveTGA(path("b.tga"), img.DIBhDC(), 40, 1));
    b = ReadAll(path("b.tga"));
    EXPECT_EQ(b[2], 10);
    EXPECT_EQ(Bytes(b.begin() + 18, b.end() - 26), (Bytes{0xA7, 30, 20, 10}));
    EXPECT_TRUE(t.ToCompress());

    // 8 bits of an image with 5 colours: a 256-entry map, entries 5 to 255 zero.
    FillImage(img, 30, 20, Blocks);
    ASSERT_TRUE(t.SaveTGA_8BPP(path("c.tga"), img.DIBhDC(), 30, 20));
    b = ReadAll(path("c.tga"));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 18), Header(9, 1, 256, 24, 30, 20, 8));
    EXPECT_EQ(Bytes(b.begin() + 18 + 15, b.begin() + 18 + 768), Bytes(768 - 15, 0));
    EXPECT_EQ(Bytes(b.end() - 26, b.end()), footer);
    EXPECT_FALSE(QFile::exists(gTempFolder + "tmpSaveTGAxx.bmp"));
    clsTGA r;
    ASSERT_TRUE(r.LoadTGA(path("c.tga"), false, gdi::kLayerLimit));
    EXPECT_EQ(WithAlpha(Decoded(r), 0), Pixels(30, 20, Blocks));

    // 32 bits: descriptor 8, alpha from the plane counted from the bottom row.
    FillImage(img, 30, 20, Blocks);
    Array2D<uint8_t> alpha(0, 29, 0, 19);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            alpha(x, y) = uint8_t((x / 6) * 40 + (y / 4) * 7);
    t.setToCompress(true);
    ASSERT_TRUE(t.SaveTGA_32BPP(path("d.tga"), img.DIBhDC(), 30, 20, alpha));
    b = ReadAll(path("d.tga"));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 18), Header(10, 0, 0, 0, 30, 20, 32, 8));
    ASSERT_TRUE(r.LoadTGA(path("d.tga"), true, gdi::kLayerLimit));
    EXPECT_EQ(WithAlpha(Decoded(r), 0), Pixels(30, 20, Blocks));
    Array2D<uint8_t> back;
    r.getAlphaByteTGA(back);
    EXPECT_EQ(back, alpha);

    // An alpha plane one row short: False and the target untouched.
    WriteAll(path("e.tga"), Bytes{7, 7, 7});
    Array2D<uint8_t> shortPlane(0, 29, 0, 18);
    EXPECT_FALSE(t.SaveTGA_32BPP(path("e.tga"), img.DIBhDC(), 30, 20, shortPlane));
    EXPECT_FALSE(t.SaveTGA_32BPP(path("e.tga"), img.DIBhDC(), 30, 20, Array2D<uint8_t>()));
    EXPECT_EQ(ReadAll(path("e.tga")), (Bytes{7, 7, 7}));
}

TEST_F(TgaFiles, ImageMagickReadsOurFiles) {
    if (Magick().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const int W = 47, H = 19;
    clsDIB img;
    Array2D<uint8_t> alpha(0, W - 1, 0, H - 1);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            alpha(x, y) = uint8_t((x * 5 + y * 11) | 1);
    QStringList files;
    std::vector<std::vector<RGBA>> expected;
    for (bool compress : {true, false}) {
        for (int bits : {24, 32, 8}) {
            const auto fn = bits == 8 ? Blocks : Photo;
            FillImage(img, W, H, fn);
            clsTGA t;
            t.setToCompress(compress);
            const QString f = path(QString("our%1%2.tga").arg(bits).arg(compress ? "rle" : "raw"));
            bool ok = bits == 24   ? t.SaveTGA(f, img.DIBhDC(), W, H)
                      : bits == 32 ? t.SaveTGA_32BPP(f, img.DIBhDC(), W, H, alpha)
                                   : t.SaveTGA_8BPP(f, img.DIBhDC(), W, H);
            ASSERT_TRUE(ok);
            auto expect = WithAlpha(Pixels(W, H, fn), 255);
            if (bits == 32)
                for (int32_t y = 0; y < H; ++y)
                    for (int32_t x = 0; x < W; ++x)
                        expect[size_t(y * W + x)].a = alpha(x, H - 1 - y);
            files << f;
            expected.push_back(expect);
        }
    }
    const auto theirs = MagickPixels(files, W, H);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(theirs[i], expected[i]) << QFileInfo(files[int(i)]).fileName().toStdString();
}

TEST_F(TgaFiles, WeReadWhatImageMagickWrites) {
    if (Magick().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const int W = 29, H = 17;
    {
        Bytes ppm;
        const std::string head = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
        ppm.insert(ppm.end(), head.begin(), head.end());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const RGBA c = (x / 7 + y / 5) % 2 ? Blocks(x, y) : Photo(x, y);
                ppm.insert(ppm.end(), {c.r, c.g, c.b});
            }
        WriteAll(path("src.ppm"), ppm);
        // The same picture with an alpha channel, as a PAM file.
        Bytes pam;
        const std::string pamHead = "P7\nWIDTH " + std::to_string(W) + "\nHEIGHT " + std::to_string(H) +
                                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        pam.insert(pam.end(), pamHead.begin(), pamHead.end());
        const size_t start = head.size();
        for (int i = 0; i < W * H; ++i) {
            pam.insert(pam.end(), ppm.begin() + long(start + size_t(i) * 3),
                       ppm.begin() + long(start + size_t(i) * 3 + 3));
            pam.push_back(uint8_t(i * 7 + 3));
        }
        WriteAll(path("src.pam"), pam);
    }
    const QString src = path("src.ppm");
    // One run writes every variant; each clone states all the settings it depends on, since
    // ImageMagick's settings outlive the parentheses.
    struct Case {
        QString file;
        int bpp, type;
    };
    std::vector<Case> cases;
    QStringList args = {src};
    for (const QString &compress : {QString("None"), QString("RLE")}) {
        const bool rle = compress == "RLE";
        for (const QString &orient : {QString("BottomLeft"), QString("TopLeft")}) {
            auto make = [&](const QStringList &ops, const QString &name, int bpp, int type,
                            const QString &input = "+clone") {
                const QString f = path(name + orient + compress + ".tga");
                args << "(" << input << ops << "-orient" << orient << "-compress" << compress << "-write"
                     << "TGA:" + f << "+delete"
                     << ")";
                cases.push_back({f, bpp, rle ? type + 8 : type});
            };
            make({"-type", "TrueColor", "-depth", "8"}, "t24", 24, 2);
            make({"-type", "TrueColorAlpha", "-depth", "8"}, "t32", 32, 2, path("src.pam"));
            make({"-type", "TrueColor", "-depth", "5"}, "t16", 16, 2);
            make({"+dither", "-colors", "255", "-depth", "8"}, "t8", 8, 1);
            make({"-colorspace", "gray", "-type", "Grayscale", "-depth", "8"}, "tg", 8, 3);
        }
    }
    args << "null:";
    ASSERT_TRUE(RunMagick(args)) << args.join(' ').toStdString();
    QStringList files;
    for (const auto &c : cases)
        files << c.file;
    const auto all = MagickPixels(files, W, H);
    for (size_t n = 0; n < cases.size(); ++n) {
        const auto &c = cases[n];
        const std::string name = QFileInfo(c.file).fileName().toStdString();
        clsTGA t;
        ASSERT_TRUE(t.LoadTGA(c.file, true, gdi::kLayerLimit)) << name;
        EXPECT_EQ(t.BPP(), c.bpp) << name;
        EXPECT_EQ(t.TGAImageType(), c.type) << name;
        ASSERT_EQ(t.TGAWidth(), W);
        ASSERT_EQ(t.TGAHeight(), H);
        auto ours = Decoded(t);
        const auto &theirs = all[n];
        if (c.bpp != 32)
            ours = WithAlpha(ours, 255);
        ASSERT_EQ(ours.size(), theirs.size()) << name;
        if (c.bpp == 16) {
            // Five bits widen to eight by the table 8i + i mod 8 here and by the scale i x 255 / 31
            // there: the same 5-bit value behind both.
            auto widened = [](uint8_t v) { return clsTGA::Expand5(uint32_t(std::lround(v * 31 / 255.0))); };
            for (size_t i = 0; i < ours.size(); ++i) {
                ASSERT_EQ(ours[i].r, widened(theirs[i].r)) << name;
                ASSERT_EQ(ours[i].g, widened(theirs[i].g)) << name;
                ASSERT_EQ(ours[i].b, widened(theirs[i].b)) << name;
            }
        } else {
            EXPECT_EQ(ours, theirs) << name;
        }
    }
}
