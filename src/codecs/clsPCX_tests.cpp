// The PCX reader and writers: hand-made files for the layouts and the refusals, the writers' bytes,
// and ImageMagick as the outside reader of our files and the writer of files for ours.
#include "codecs/clsPCX.h"

#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/sys/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct RGB {
    uint8_t r, g, b;
    bool operator==(const RGB &) const = default;
};

void FillImage(clsDIB &dib, int32_t w, int32_t h, const std::function<RGB(int32_t, int32_t)> &fn) {
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF, false));
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(dib.DIBhDIB(), v));
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *row = v.bits + size_t(v.topDown ? y : h - 1 - y) * size_t(v.stride);
        for (int32_t x = 0; x < w; ++x) {
            const RGB c = fn(x, y);
            row[x * 4 + 0] = c.b, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.r, row[x * 4 + 3] = 0;
        }
    }
}

// The picture a reader decoded, drawn into a white 32-bit bitmap as the callers do: RGB rows, top first.
std::vector<RGB> Drawn(clsPCX &pcx) {
    clsDIB dst;
    if (!dst.CreateBlankDIB(pcx.PCXWidth(), pcx.PCXHeight(), 32, 0xFFFFFF, false))
        return {};
    pcx.DrawPCX(dst.DIBhDC());
    std::vector<RGB> out;
    for (int32_t y = 0; y < pcx.PCXHeight(); ++y)
        for (int32_t x = 0; x < pcx.PCXWidth(); ++x) {
            const gdi::COLORREF c = gdi::GetPixel(dst.DIBhDC(), x, y);
            out.push_back({gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)});
        }
    return out;
}

std::vector<RGB> Pixels(int32_t w, int32_t h, const std::function<RGB(int32_t, int32_t)> &fn) {
    std::vector<RGB> out;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out.push_back(fn(x, y));
    return out;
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

// A PCX header as the format lays it out.
Bytes Header(int bitsPP, int planes, int w, int h, int bytesPerLine, int encoding = 0, int version = 5) {
    Bytes b(128, 0);
    b[0] = 10, b[1] = uint8_t(version), b[2] = uint8_t(encoding), b[3] = uint8_t(bitsPP);
    auto put16 = [&b](size_t at, int v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); };
    put16(8, w - 1);
    put16(10, h - 1);
    b[65] = uint8_t(planes);
    put16(66, bytesPerLine);
    return b;
}

Bytes Cat(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- ImageMagick as the oracle ---------------------------------------------------------------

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

// ImageMagick's decoding of files of one size in one run, as RGB pixels, one list a file.
std::vector<std::vector<RGB>> MagickPixels(const QStringList &files, int w, int h) {
    QByteArray raw;
    const qsizetype frame = qsizetype(w) * h * 3;
    if (!RunMagick(QStringList(files) << "-depth"
                                      << "8"
                                      << "rgb:-",
                   &raw) ||
        raw.size() != frame * files.size())
        return std::vector<std::vector<RGB>>(size_t(files.size()));
    std::vector<std::vector<RGB>> out(size_t(files.size()));
    for (qsizetype i = 0; i < raw.size(); i += 3) {
        const size_t n = size_t(i / frame);
        out[n].push_back({uint8_t(raw[i]), uint8_t(raw[i + 1]), uint8_t(raw[i + 2])});
    }
    return out;
}

// Whether two pictures are the same, or one the other's negative. The format's readers and ours take
// a set bit of a 1-bit PCX file as white; ImageMagick 6 reads and writes it as black, whatever the
// header's colour map says, and which a release takes is its own choice: 1-bit files are compared
// either way.
bool SameOrNegative(const std::vector<RGB> &a, const std::vector<RGB> &b) {
    if (a == b)
        return true;
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != 255 - b[i].r || a[i].g != 255 - b[i].g || a[i].b != 255 - b[i].b)
            return false;
    return true;
}

void WritePpm(const QString &path, int w, int h, const std::function<RGB(int32_t, int32_t)> &fn) {
    Bytes b;
    const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    b.insert(b.end(), head.begin(), head.end());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGB c = fn(x, y);
            b.insert(b.end(), {c.r, c.g, c.b});
        }
    WriteAll(path, b);
}

RGB Photo(int32_t x, int32_t y) {
    return {uint8_t(x * 7 + y * 3), uint8_t(200 - x * 2 + y * 5), uint8_t((x * y) & 0xFF)};
}
// A picture of few colours (so a palette holds it exactly).
RGB FewColours(int32_t x, int32_t y, int n) {
    static const RGB table[16] = {{0, 0, 0},     {255, 255, 255}, {200, 30, 40},   {20, 180, 60},
                                  {30, 40, 220}, {250, 240, 10},  {128, 0, 128},   {0, 128, 128},
                                  {90, 90, 90},  {160, 100, 40},  {255, 128, 0},   {0, 255, 200},
                                  {60, 10, 120}, {240, 180, 200}, {100, 160, 250}, {10, 60, 10}};
    return table[((x / 3) + (y / 2) * 5) % n];
}

class PcxFiles : public ::testing::Test {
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

TEST_F(PcxFiles, RefusedHeaders) {
    const Bytes mono = Cat(Header(1, 1, 16, 2, 2), Bytes(4, 0x55));
    struct Case {
        const char *what;
        Bytes file;
    };
    std::vector<Case> cases = {{"127 bytes", Bytes(mono.begin(), mono.begin() + 127)}};
    auto with = [&mono](size_t at, uint8_t v) {
        Bytes b = mono;
        b[at] = v;
        return b;
    };
    cases.push_back({"version 1", with(1, 1)});
    cases.push_back({"version 4", with(1, 4)});
    cases.push_back({"encoding 2", with(2, 2)});
    cases.push_back({"manufacturer 9", with(0, 9)});
    cases.push_back({"8 bits in 4 planes", Cat(Header(8, 4, 4, 2, 4), Bytes(64, 1))});
    cases.push_back({"2 bits in 1 plane", Cat(Header(2, 1, 4, 2, 2), Bytes(64, 1))});
    Bytes wide = mono; // Xmin 0, Xmax 32767: a width of 32768 counts as negative
    wide[8] = 0xFF, wide[9] = 0x7F;
    cases.push_back({"width 32768", wide});
    cases.push_back({"huge and empty", Cat(Header(8, 3, 30000, 30000, 30000, 1), Bytes(900, 0xC1))});
    cases.push_back({"mono lines past the data", Cat(Header(1, 1, 64, 50, 8), Bytes(100, 0))});
    cases.push_back({"4 bits in 4 planes, complete", Cat(Header(4, 4, 4, 2, 2), Bytes(16, 0x11))});
    cases.push_back({"8 bits under 769 bytes", Cat(Header(8, 1, 4, 2, 4), Bytes(8, 3))});
    for (const auto &c : cases) {
        clsPCX p;
        EXPECT_FALSE(p.LoadPCXFromMemory(c.file, gdi::kLayerLimit)) << c.what;
        EXPECT_FALSE(p.IsPCX()) << c.what;
        EXPECT_EQ(p.Image(), nullptr) << c.what;
    }

    // An unaccepted header leaves the values of the last accepted one.
    clsPCX p;
    ASSERT_TRUE(p.LoadPCXFromMemory(mono, gdi::kLayerLimit));
    EXPECT_EQ(p.PCXWidth(), 16);
    EXPECT_FALSE(p.LoadPCXFromMemory(with(1, 4), gdi::kLayerLimit));
    EXPECT_EQ(p.PCXWidth(), 16);
    EXPECT_EQ(p.PCXBitsPP(), 1);
    // A missing file.
    EXPECT_FALSE(p.LoadPCX(path("none.pcx"), gdi::kLayerLimit));
}

// The caller's limit holds for the size a header of a layout the reader reads states, before
// anything of the picture is decoded or allocated: a run-length PCX of 16,000 x 16,000 in 8 MB is
// refused for a limit of 3,000,000 pixels within a few megabytes, told as over the limit with the
// size it states; one of 201 x 100 loads at a limit of its size and is refused one side or one pixel
// less, from memory and from a file. A layout the reader does not read is no matter of the limit.
TEST_F(PcxFiles, TheCallersLimitHoldsForTheStatedSize) {
    const Bytes big = oversize::RlePCX(16000, 16000);
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(16) << 20, [&] {
        clsPCX p;
        return !p.LoadPCXFromMemory(big, gdi::PixelLimit{32760, 3000000}) && p.OverLimit() &&
               p.PCXWidth() == 16000 && p.PCXHeight() == 16000;
    }));
    const Bytes small = oversize::RlePCX(201, 100, 0xA5);
    ASSERT_TRUE(oversize::Write(path("small.pcx"), small));
    clsPCX p;
    EXPECT_TRUE(p.LoadPCXFromMemory(small, gdi::PixelLimit{201, 20100}));
    EXPECT_FALSE(p.OverLimit());
    EXPECT_TRUE(p.LoadPCX(path("small.pcx"), gdi::PixelLimit{201, 20100}));
    for (const gdi::PixelLimit limit : {gdi::PixelLimit{200, 20100}, gdi::PixelLimit{201, 20099}}) {
        EXPECT_FALSE(p.LoadPCXFromMemory(small, limit));
        EXPECT_TRUE(p.OverLimit());
        EXPECT_FALSE(p.IsPCX());
        EXPECT_FALSE(p.LoadPCX(path("small.pcx"), limit));
        EXPECT_TRUE(p.OverLimit());
    }
    Bytes other = big;
    other[65] = 2; // 8 bits in 2 planes
    EXPECT_FALSE(p.LoadPCXFromMemory(other, gdi::PixelLimit{32760, 3000000}));
    EXPECT_FALSE(p.OverLimit());
}

TEST_F(PcxFiles, MonochromeIgnoresTheHeaderColours) {
    Bytes h = Header(1, 1, 10, 2, 2);
    for (size_t i = 16; i < 64; ++i)
        h[i] = uint8_t(i * 5); // colours that must not be used
    const Bytes file = Cat(h, {0xA5, 0x80, 0x00, 0x40});
    WriteAll(path("m.pcx"), file);
    clsPCX p;
    ASSERT_TRUE(p.LoadPCX(path("m.pcx"), gdi::kLayerLimit));
    EXPECT_TRUE(p.IsPCX());
    EXPECT_EQ(p.BPP(), 1);
    EXPECT_FALSE(p.PCXcompressed());
    EXPECT_EQ(p.Image()->DIBbpp(), 1);
    const auto px = Drawn(p);
    const RGB W{255, 255, 255}, K{0, 0, 0};
    const std::vector<RGB> expect = {W, K, W, K, K, W, K, W, W, K, //
                                     K, K, K, K, K, K, K, K, K, W};
    EXPECT_EQ(px, expect);
}

TEST_F(PcxFiles, PalettesOf256ColourFiles) {
    // With the 0x0C marker the tail is the palette; without it, grey levels.
    const Bytes rows = {0, 1, 2, 0xFF};
    Bytes tail(769, 0);
    tail[0] = 0x0C;
    tail[1 + 3 * 1 + 0] = 200, tail[1 + 3 * 1 + 1] = 100, tail[1 + 3 * 1 + 2] = 50;
    clsPCX p;
    ASSERT_TRUE(p.LoadPCXFromMemory(Cat(Cat(Header(8, 1, 2, 2, 2), rows), tail), gdi::kLayerLimit));
    EXPECT_EQ(Drawn(p), (std::vector<RGB>{{0, 0, 0}, {200, 100, 50}, {0, 0, 0}, {0, 0, 0}}));
    tail[0] = 0x0B;
    ASSERT_TRUE(p.LoadPCXFromMemory(Cat(Cat(Header(8, 1, 2, 2, 2), rows), tail), gdi::kLayerLimit));
    EXPECT_EQ(Drawn(p), (std::vector<RGB>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {255, 255, 255}}));
}

TEST_F(PcxFiles, SixteenColourLayouts) {
    Bytes h = Header(4, 1, 3, 2, 2);
    for (int i = 0; i < 16; ++i)
        h[size_t(16 + i * 3)] = uint8_t(i * 16), h[size_t(17 + i * 3)] = uint8_t(i),
                          h[size_t(18 + i * 3)] = 7;
    auto col = [](int i) { return RGB{uint8_t(i * 16), uint8_t(i), 7}; };
    // Packed: two indices a byte, lines of 2 bytes.
    clsPCX p;
    ASSERT_TRUE(p.LoadPCXFromMemory(Cat(h, {0x12, 0x30, 0xF5, 0xA0}), gdi::kLayerLimit));
    EXPECT_EQ(p.Image()->DIBbpp(), 4);
    EXPECT_EQ(Drawn(p), (std::vector<RGB>{col(1), col(2), col(3), col(15), col(5), col(10)}));

    // One bit in each of four planes, 2 bytes per plane line: pixel x takes bit k from plane k.
    Bytes hp = h;
    hp[3] = 1, hp[65] = 4, hp[66] = 2;
    // pixel indices of row 0: 1, 2, 4, 8, 15, 0, 0, 0, 9 (width 9); row 1: all 6
    const Bytes row0 = {0x88, 0x80, 0x48, 0x00, 0x28, 0x00, 0x18, 0x80};
    const Bytes row1 = {0x00, 0x00, 0xFF, 0x80, 0xFF, 0x80, 0x00, 0x00};
    hp[8] = 8; // width 9
    ASSERT_TRUE(p.LoadPCXFromMemory(Cat(Cat(hp, row0), row1), gdi::kLayerLimit));
    const auto px = Drawn(p);
    ASSERT_EQ(px.size(), 18u);
    const int idx0[9] = {1, 2, 4, 8, 15, 0, 0, 0, 9};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(px[size_t(x)], col(idx0[x])) << x;
        EXPECT_EQ(px[size_t(9 + x)], col(6)) << x;
    }
}

TEST_F(PcxFiles, TrueColourRunLengthFile) {
    // 3 x 2, lines of 4 bytes per plane, run-length encoded.
    const Bytes data = {0xC3, 10,   5,           // red row 0: 10 10 10 5
                        0xC4, 20,                // green row 0
                        1,    2,    3,    4,     // blue row 0
                        0xC4, 0xC8, 0xC4, 0,     // red row 1: 0xC8 x4, green 0 x4
                        0xC1, 0xFF, 9,    9, 9}; // blue row 1
    clsPCX p;
    ASSERT_TRUE(p.LoadPCXFromMemory(Cat(Header(8, 3, 3, 2, 4, 1), data), gdi::kLayerLimit));
    EXPECT_TRUE(p.PCXcompressed());
    EXPECT_TRUE(p.IsCompressed());
    EXPECT_EQ(p.BPP(), 24);
    EXPECT_EQ(p.Image()->DIBbpp(), 24); // 32-bit pixels without alpha count as 24 bits
    EXPECT_EQ(Drawn(p), (std::vector<RGB>{
                            {10, 20, 1}, {10, 20, 2}, {10, 20, 3}, {200, 0, 255}, {200, 0, 9}, {200, 0, 9}}));
}

TEST(PcxCoding, RunLengthEncoderAndDecoder) {
    Bytes line(120, 0x10);
    ASSERT_TRUE(clsPCX::EncodeRLE(line, 120));
    EXPECT_EQ(line, (Bytes{0xFF, 0x10, 0xF9, 0x10}));
    Bytes two(8, 7); // two lines of four: runs stop at the line's end
    ASSERT_TRUE(clsPCX::EncodeRLE(two, 4));
    EXPECT_EQ(two, (Bytes{0xC4, 7, 0xC4, 7}));
    Bytes lone = {0xC5, 1, 2, 3};
    ASSERT_TRUE(clsPCX::EncodeRLE(lone, 4));
    EXPECT_EQ(lone, (Bytes{0xC1, 0xC5, 1, 2, 3}));
    Bytes odd(6, 1);
    EXPECT_FALSE(clsPCX::EncodeRLE(odd, 3));
    Bytes grows = {0xC0, 0xC1};
    EXPECT_FALSE(clsPCX::EncodeRLE(grows, 2)); // 4 bytes reach 2n - 1
    EXPECT_EQ(grows, (Bytes{0xC0, 0xC1}));

    Bytes out;
    ASSERT_TRUE(clsPCX::DecodeRLE(Bytes{0xC3, 9, 4, 0xC0, 5, 0xC2}, out, 1000));
    EXPECT_EQ(out, (Bytes{9, 9, 9, 4})); // a zero count, and a count with nothing after it
    ASSERT_TRUE(clsPCX::DecodeRLE(Bytes{0xFF, 1, 0xFF, 2}, out, 70));
    EXPECT_EQ(out.size(), 70u);
    EXPECT_EQ(clsPCX::PlaneBit(0x80, 1), 1);
    EXPECT_EQ(clsPCX::PlaneBit(0x80, 2), 0);
    EXPECT_EQ(clsPCX::PlaneBit(0x01, 8), 1);
    EXPECT_EQ(clsPCX::CombinePlaneBytes(0xF0, 0xCC, 0xAA, 0x00),
              (std::array<uint8_t, 4>{0x73, 0x51, 0x62, 0x40}));
    EXPECT_EQ(clsPCX::PlanarizeRGB(Bytes{1, 2, 3, 4, 5, 6}, 2, 1), (Bytes{3, 6, 2, 5, 1, 4}));
}

TEST_F(PcxFiles, HostileFilesNeverCrash) {
    // Every prefix of good files, and bytes flipped all over them, are refused or read within
    // their bytes (the fuzz target takes this further).
    clsDIB img;
    FillImage(img, 19, 7, Photo);
    clsPCX w;
    ASSERT_TRUE(w.SavePCX24(path("a.pcx"), img.DIBhDC(), 19, 7));
    w.setToCompress(true);
    ASSERT_TRUE(w.SavePCX08(path("b.pcx"), img.DIBhDC(), 19, 7));
    for (const char *name : {"a.pcx", "b.pcx"}) {
        const Bytes good = ReadAll(path(name));
        clsPCX p;
        for (size_t n = 0; n < good.size(); n += 7)
            p.LoadPCXFromMemory(Bytes(good.begin(), good.begin() + long(n)), gdi::kLayerLimit);
        for (size_t i = 0; i < 128; ++i) {
            Bytes bad = good;
            bad[i] ^= 0xA7;
            p.LoadPCXFromMemory(bad, gdi::kLayerLimit);
        }
    }
}

// ---- writing ------------------------------------------------------------------------------------

TEST_F(PcxFiles, HeadersTheWritersWrite) {
    clsDIB img;
    FillImage(img, 5, 3, Photo);
    clsPCX p;
    struct Case {
        const char *name;
        int bits;
        int planes, bitsPP, lineLen, palInfo;
    };
    for (const Case &c : {Case{"24.pcx", 24, 3, 8, 6, 0}, Case{"8.pcx", 8, 1, 8, 6, 1},
                          Case{"4.pcx", 4, 1, 4, 4, 1}, Case{"1.pcx", 1, 1, 1, 2, 1}}) {
        p.setToCompress(true);
        const QString f = path(c.name);
        bool ok = false;
        if (c.bits == 24)
            ok = p.SavePCX24(f, img.DIBhDC(), 5, 3);
        if (c.bits == 8)
            ok = p.SavePCX08(f, img.DIBhDC(), 5, 3);
        if (c.bits == 4)
            ok = p.SavePCX04(f, img.DIBhDC(), 5, 3);
        if (c.bits == 1)
            ok = p.SavePCX01(f, img.DIBhDC(), 5, 3);
        ASSERT_TRUE(ok) << c.name;
        const Bytes b = ReadAll(f);
        ASSERT_GE(b.size(), 128u);
        EXPECT_EQ(b[0], 10);
        EXPECT_EQ(b[1], 5);
        EXPECT_EQ(b[2], 0) << "too small to compress";
        EXPECT_FALSE(p.ToCompress());
        EXPECT_EQ(b[3], c.bitsPP);
        EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 16), (Bytes{1, 0, 1, 0, 5, 0, 3, 0, 96, 0, 96, 0}))
            << c.name;
        EXPECT_EQ(b[65], c.planes);
        EXPECT_EQ(b[66], c.lineLen) << c.name;
        EXPECT_EQ(b[68], c.palInfo);
        const size_t body = size_t(c.lineLen) * c.planes * 3;
        EXPECT_EQ(b.size(), 128 + body + (c.bits == 8 ? 769 : 0)) << c.name;
        if (c.bits == 1) {
            EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 22), (Bytes{0, 0, 0, 255, 255, 255}));
        }
        if (c.bits == 8) {
            EXPECT_EQ(b[b.size() - 769], 0x0C);
        }
    }
    // 10 x 5 at 8 bits: 50 data bytes are written uncompressed and ToCompress reads False.
    FillImage(img, 10, 5, Photo);
    p.setToCompress(true);
    ASSERT_TRUE(p.SavePCX08(path("s.pcx"), img.DIBhDC(), 10, 5));
    EXPECT_EQ(ReadAll(path("s.pcx"))[2], 0);
    EXPECT_FALSE(p.ToCompress());
    // No temporary file is left behind.
    EXPECT_FALSE(QFile::exists(gTempFolder + "tmpSavePCXxx.bmp"));
}

TEST_F(PcxFiles, OurFilesRoundTripAndAFailedSaveKeepsTheOldFile) {
    clsDIB img;
    FillImage(img, 41, 17, Photo);
    clsPCX w;
    ASSERT_TRUE(w.SavePCX24(path("r.pcx"), img.DIBhDC(), 41, 17));
    EXPECT_TRUE(w.ToCompress());
    clsPCX r;
    ASSERT_TRUE(r.LoadPCX(path("r.pcx"), gdi::kLayerLimit));
    EXPECT_TRUE(r.PCXcompressed());
    EXPECT_EQ(Drawn(r), Pixels(41, 17, Photo));

    // A target that cannot be replaced: the save fails and the old bytes stay.
    WriteAll(path("ro.pcx"), Bytes{1, 2, 3});
    QFile::setPermissions(path("ro.pcx"), QFile::ReadOwner);
    EXPECT_FALSE(w.SavePCX24(path("ro.pcx"), img.DIBhDC(), 41, 17));
    EXPECT_EQ(ReadAll(path("ro.pcx")), (Bytes{1, 2, 3}));
    EXPECT_FALSE(w.SavePCX24(path("no/such/folder/x.pcx"), img.DIBhDC(), 41, 17));
}

TEST_F(PcxFiles, ImageMagickReadsOurFiles) {
    if (Magick().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const int W = 43, H = 21;
    struct Case {
        int bits;
        std::function<RGB(int32_t, int32_t)> fn;
    };
    const std::vector<Case> cases = {{24, Photo},
                                     {8,
                                      [](int32_t x, int32_t y) {
                                          return RGB{uint8_t((x * 6) & 0xF0), uint8_t((y * 12) & 0xE0), 77};
                                      }},
                                     {4, [](int32_t x, int32_t y) { return FewColours(x, y, 16); }},
                                     {1, [](int32_t x, int32_t y) {
                                          return ((x / 2 + y / 3) % 3) ? RGB{255, 255, 255} : RGB{0, 0, 0};
                                      }}};
    QStringList files;
    std::vector<std::vector<RGB>> expected;
    std::vector<bool> oneBit;
    for (const auto &c : cases) {
        for (bool compress : {true, false}) {
            clsDIB img;
            FillImage(img, W, H, c.fn);
            clsPCX p;
            p.setToCompress(compress);
            const QString f = path(QString("our%1%2.pcx").arg(c.bits).arg(compress ? "rle" : "raw"));
            bool ok = false;
            if (c.bits == 24)
                ok = p.SavePCX24(f, img.DIBhDC(), W, H);
            if (c.bits == 8)
                ok = p.SavePCX08(f, img.DIBhDC(), W, H);
            if (c.bits == 4)
                ok = p.SavePCX04(f, img.DIBhDC(), W, H);
            if (c.bits == 1)
                ok = p.SavePCX01(f, img.DIBhDC(), W, H);
            ASSERT_TRUE(ok) << c.bits;
            EXPECT_EQ(ReadAll(f)[2], compress ? 1 : 0);
            files << f;
            // Images of no more colours than the depth holds come through exactly.
            expected.push_back(Pixels(W, H, c.fn));
            oneBit.push_back(c.bits == 1);
        }
    }
    const auto theirs = MagickPixels(files, W, H);
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string name = QFileInfo(files[int(i)]).fileName().toStdString();
        if (oneBit[i]) {
            EXPECT_FALSE(theirs[i].empty()) << name;
            EXPECT_TRUE(SameOrNegative(theirs[i], expected[i])) << name;
        } else {
            EXPECT_EQ(theirs[i], expected[i]) << name;
        }
    }
}

TEST_F(PcxFiles, WeReadWhatImageMagickWrites) {
    if (Magick().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // Odd widths: ImageMagick writes lines of odd length and says so in the header.
    const int W = 37, H = 13;
    WritePpm(path("src.ppm"), W, H, Photo);
    WritePpm(path("few.ppm"), W, H, [](int32_t x, int32_t y) { return FewColours(x, y, 12); });
    WritePpm(path("bw.ppm"), W, H, [](int32_t x, int32_t y) {
        return (x + y) % 3 ? RGB{255, 255, 255} : RGB{0, 0, 0};
    });
    // One run writes every variant (the 1-bit ones from a 1-bit BMP, so that ImageMagick holds them
    // as two-colour images); every group states the settings it depends on.
    struct Case {
        QString file;
        int bpp;
        bool compressed;
    };
    const std::vector<Case> cases = {{path("m24.pcx"), 24, true}, {path("m24n.pcx"), 24, false},
                                     {path("m8.pcx"), 8, true},   {path("m8n.pcx"), 8, false},
                                     {path("m1.pcx"), 1, true},   {path("m1n.pcx"), 1, false}};
    const QStringList args = {"(",
                              path("src.ppm"),
                              "-compress",
                              "RLE",
                              "-write",
                              "PCX:" + path("m24.pcx"),
                              "-compress",
                              "None",
                              "-write",
                              "PCX:" + path("m24n.pcx"),
                              "+delete",
                              ")",
                              "(",
                              path("few.ppm"),
                              "+dither",
                              "-colors",
                              "255",
                              "-compress",
                              "RLE",
                              "-write",
                              "PCX:" + path("m8.pcx"),
                              "+delete",
                              ")",
                              "(",
                              path("src.ppm"),
                              "+dither",
                              "-colors",
                              "200",
                              "-type",
                              "Palette",
                              "-compress",
                              "None",
                              "-write",
                              "PCX:" + path("m8n.pcx"),
                              "+delete",
                              ")",
                              "(",
                              path("bw.ppm"),
                              "-type",
                              "Bilevel",
                              "-write",
                              "BMP3:" + path("bw.bmp"),
                              "+delete",
                              ")",
                              "(",
                              path("bw.bmp"),
                              "-compress",
                              "RLE",
                              "-write",
                              "PCX:" + path("m1.pcx"),
                              "-compress",
                              "None",
                              "-write",
                              "PCX:" + path("m1n.pcx"),
                              "+delete",
                              ")",
                              "xc:none",
                              "null:"};
    ASSERT_TRUE(RunMagick(args)) << args.join(' ').toStdString();
    QStringList files;
    for (const auto &c : cases)
        files << c.file;
    const auto theirs = MagickPixels(files, W, H);
    for (size_t n = 0; n < cases.size(); ++n) {
        const auto &c = cases[n];
        const std::string name = QFileInfo(c.file).fileName().toStdString();
        clsPCX p;
        ASSERT_TRUE(p.LoadPCX(c.file, gdi::kLayerLimit)) << name;
        EXPECT_EQ(p.BPP(), c.bpp) << name;
        EXPECT_EQ(p.PCXcompressed(), c.compressed) << name;
        ASSERT_EQ(p.PCXWidth(), W);
        ASSERT_EQ(p.PCXHeight(), H);
        if (c.bpp == 1) {
            EXPECT_FALSE(theirs[n].empty()) << name;
            EXPECT_TRUE(SameOrNegative(Drawn(p), theirs[n])) << name;
        } else {
            EXPECT_EQ(Drawn(p), theirs[n]) << name;
        }
    }
}
