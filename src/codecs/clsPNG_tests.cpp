// The PNG reader: the conformance suite against libpng, the chunk walk and its errors, the colour
// chunks, inflation, unfiltering, Adam7 and the pixel conversion.
#include "codecs/PNGRowReader.h"
#include "codecs/basCodecMessage.h"
#include "codecs/clsPNG.h"
#include "codecs/clsPNG_testkit.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

using namespace pngtest;
using Peer = clsPNGTestPeer;

namespace {

int Scale(int v, int depth) {
    const double s = std::nearbyint(double(v) / (std::ldexp(1.0, depth) - 1.0) * 255.0);
    return s > 255 ? 255 : int(s);
}

int BlendCh(int f, int b, int a) {
    if (a == 255)
        return f;
    if (a == 0)
        return b;
    const int p = a > 25 ? a * 100 / 255 : 0;
    return ((100 - p) * b + p * f) / 100;
}

Px Blend(const Px &f, const Px &b) {
    return {BlendCh(f.r, b.r, f.a), BlendCh(f.g, b.g, f.a), BlendCh(f.b, b.b, f.a), 255};
}

// The background the reader composites over with the default options: the file's bKGD colour,
// else BKGDColorToUse (0, black).
Px Background(const RefImage &ref) {
    if (!ref.hasBkgd)
        return {0, 0, 0, 255};
    switch (ref.colorType) {
    case 3: {
        const auto &c = ref.palette.at(ref.bkgd.index);
        return {c.red, c.green, c.blue, 255};
    }
    case 0:
    case 4: {
        const int g = Scale(ref.bkgd.gray, ref.bitDepth);
        return {g, g, g, 255};
    }
    default:
        return {Scale(ref.bkgd.red, ref.bitDepth), Scale(ref.bkgd.green, ref.bitDepth),
                Scale(ref.bkgd.blue, ref.bitDepth), 255};
    }
}

// What the decoded bitmap must show at (x, y), from libpng's pixels and the conversion's rules.
Px Expected(const RefImage &ref, int x, int y, bool suspended) {
    const Px f = ref.at(x, y);
    const Px rgb{f.r, f.g, f.b, 255};
    switch (ref.colorType) {
    case 0:
    case 2:
        if (!ref.hasTrns || suspended || f.a != 0)
            return rgb;
        return Background(ref);
    case 4:
    case 6:
        return suspended ? rgb : Blend(f, Background(ref));
    default: {
        if (!ref.hasTrns)
            return rgb;
        const size_t idx = ref.indices[size_t(y) * size_t(ref.w) + size_t(x)];
        // The palette's alphas as the reader keeps them: a first 0 after index 0 clears every
        // other partial alpha.
        std::vector<uint8_t> ea = ref.trns;
        const size_t zero = size_t(std::find(ea.begin(), ea.end(), uint8_t(0)) - ea.begin());
        const bool keyed = zero < ea.size() && zero < ref.palette.size();
        if (zero < ea.size() && zero > 0) {
            std::fill(ea.begin(), ea.end(), uint8_t(255));
            ea[zero] = 0;
        }
        const int a = idx < ea.size() ? ea[idx] : 255;
        if (!keyed)
            return {f.r, f.g, f.b, a};
        if (suspended) {
            const auto &c = ref.palette[zero];
            return a == 0 ? Px{c.red, c.green, c.blue, 255} : rgb;
        }
        return a == 0 ? Px{255, 255, 255, 255} : rgb;
    }
    }
}

struct Captured {
    QString text, title;
    codecs::MsgIcon icon = codecs::MsgIcon::None;
    int count = 0;
};

class MessageCapture {
public:
    MessageCapture() {
        prev_ = codecs::SetMessageHook([this](const QString &t, const QString &ti, codecs::MsgIcon i) {
            got.text = t, got.title = ti, got.icon = i, ++got.count;
        });
    }
    ~MessageCapture() { codecs::SetMessageHook(prev_); }
    Captured got;

private:
    codecs::MessageHook prev_;
};

int32_t OpenBytes(clsPNG &png, const std::vector<uint8_t> &bytes, bool tag = false) {
    return png.OpenPNGBytes(bytes, gdi::kLayerLimit, tag);
}

// A 2 x 1 8-bit RGB image.
PngFile Rgb2x1() {
    return Simple(2, 1, 8, 2, {{10, 20, 30, 40, 50, 60}});
}

} // namespace

// ---- the conformance suite ---------------------------------------------------------------------

TEST(clsPNGSuite, EveryGoodFileDecodesToLibpngsPixels) {
    const QStringList files =
        QDir(QString::fromStdString(SuiteDir())).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 150);
    int checked = 0;
    for (const QString &name : files) {
        if (name.startsWith('x'))
            continue;
        const std::string path = SuiteDir() + name.toStdString();
        SCOPED_TRACE(name.toStdString());
        RefImage ref;
        ASSERT_TRUE(LibpngRead(path, ref));
        for (const bool suspended : {false, true}) {
            clsPNG png;
            png.ClearUp();
            png.setZLib_To_Use_On_Load(1);
            png.setSuspendTransparency(suspended);
            ASSERT_EQ(png.OpenPNG(QString::fromStdString(path), gdi::kLayerLimit, false), 0);
            ASSERT_EQ(png.Width(), ref.w);
            ASSERT_EQ(png.Height(), ref.h);
            const clsDIB &img = png.Image();
            ASSERT_NE(img.DIBhDIB(), 0u);
            int bad = 0;
            for (int y = 0; y < ref.h && bad < 3; ++y)
                for (int x = 0; x < ref.w && bad < 3; ++x) {
                    const Px want = Expected(ref, x, y, suspended);
                    const Px got = PixelAt(img, x, y);
                    if (got.r != want.r || got.g != want.g || got.b != want.b ||
                        (ref.colorType == 3 && got.a != want.a)) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " suspended " << suspended << ": got "
                                      << got.r << "," << got.g << "," << got.b << "," << got.a << " want "
                                      << want.r << "," << want.g << "," << want.b << "," << want.a;
                        ++bad;
                    }
                }
            // The alpha plane holds the file's alphas, the bottom line at y = 0.
            if (ref.colorType == 4 || ref.colorType == 6) {
                bool partial = false, seen0 = false, seen255 = false;
                for (size_t i = 3; i < ref.rgba.size(); i += 4) {
                    const uint8_t a = ref.rgba[i];
                    partial |= a != 0 && a != 255;
                    seen0 |= a == 0;
                    seen255 |= a == 255;
                }
                const bool hasAlpha = partial || (seen0 && seen255);
                EXPECT_EQ(png.HasAlpha(), hasAlpha);
                Array2D<uint8_t> plane;
                ASSERT_EQ(png.getAlphaBytePNG(plane), hasAlpha);
                if (hasAlpha) {
                    ASSERT_EQ(plane.count(1), ref.w);
                    ASSERT_EQ(plane.count(2), ref.h);
                    int wrong = 0;
                    for (int y = 0; y < ref.h; ++y)
                        for (int x = 0; x < ref.w; ++x)
                            wrong += plane(x, ref.h - 1 - y) != ref.at(x, y).a;
                    EXPECT_EQ(wrong, 0);
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(clsPNGSuite, CorruptFilesAreRefusedWithTheirCodes) {
    const struct {
        const char *file;
        int32_t code;
    } cases[] = {
        {"xs1n0g01.png", 4}, {"xs2n0g01.png", 4}, {"xs4n0g01.png", 4}, {"xs7n0g01.png", 4},
        {"xcrn0g04.png", 4}, {"xlfn0g04.png", 4}, {"xhdn0g08.png", 7}, {"xcsn0g01.png", 7},
        {"xc1n0g08.png", 8}, {"xc9n2c08.png", 8}, {"xd0n2c08.png", 8}, {"xd3n2c08.png", 8},
        {"xd9n2c08.png", 8}, {"xdtn0g01.png", 3}, // 61 bytes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        clsPNG png;
        EXPECT_EQ(png.OpenPNG(QString::fromStdString(SuiteDir() + c.file), gdi::kLayerLimit, false), c.code);
        EXPECT_EQ(png.ErrorNum(), c.code);
        EXPECT_EQ(png.Image().DIBhDIB(), 0u);
    }
    // Every x file of the suite is refused, whatever its code.
    for (const QString &name : QDir(QString::fromStdString(SuiteDir())).entryList({"x*.png"}, QDir::Files)) {
        clsPNG png;
        EXPECT_NE(png.OpenPNG(QString::fromStdString(SuiteDir()) + name, gdi::kLayerLimit), 0)
            << name.toStdString();
    }
}

TEST(clsPNGSuite, BitmapBPPFollowsTheHeader) {
    const struct {
        const char *file;
        int32_t bpp;
    } cases[] = {{"basn0g01.png", 1}, {"basn0g02.png", 4},  {"basn0g04.png", 4},  {"basn0g08.png", 8},
                 {"basn0g16.png", 8}, {"basn2c08.png", 24}, {"basn2c16.png", 24}, {"basn3p01.png", 1},
                 {"basn3p02.png", 4}, {"basn3p04.png", 4},  {"basn3p08.png", 8},  {"basn4a08.png", 32},
                 {"basn6a16.png", 32}};
    for (const auto &c : cases) {
        clsPNG png;
        ASSERT_EQ(png.OpenPNG(QString::fromStdString(SuiteDir() + c.file), gdi::kLayerLimit), 0);
        EXPECT_EQ(png.BitmapBPP(), c.bpp) << c.file;
    }
}

// ---- the decoded output, kept from one version to the next -----------------------------------------
//
// Every file of the suite (the corrupt ones too) and the standard benchmark inputs, opened under each
// set of options below, against a table of fingerprints of what the reader made of them: the open's
// code, the header values, the bitmap's layout, memory and colour table, and the alpha plane. A change
// to the decoder that alters a single byte of its output shows here. QUILLORA_WRITE_PNG_GOLDEN=1
// writes the table afresh from the present decoder (only for a deliberate change of output).

namespace {

const char *const kGoldenFile = QUILLORA_SOURCE_DIR "/src/codecs/testdata/png-decode-golden.txt";
const char *const kBenchInputs[] = {"rgba-24mp.png", "photo-24mp.png", "palette-interlaced.png",
                                    "photo-12mp.png", "photo-2mp.png"};

QString BenchInputFolder() {
    const QString env = qEnvironmentVariable("QUILLORA_BENCH_INPUTS");
    return env.isEmpty() ? QStringLiteral(QUILLORA_SOURCE_DIR "/../bench-inputs") : env;
}

struct Options {
    const char *name;
    void (*apply)(clsPNG &, const clsDIB &picture);
};

const Options kOptions[] = {
    {"plain", [](clsPNG &, const clsDIB &) {}},
    {"suspend", [](clsPNG &p, const clsDIB &) { p.setSuspendTransparency(true); }},
    {"colour",
     [](clsPNG &p, const clsDIB &) {
         p.setUseOwnerBkgdColor(true);
         p.setBKGDColorToUse(0x3366CC);
     }},
    {"suspend-colour",
     [](clsPNG &p, const clsDIB &) {
         p.setSuspendTransparency(true);
         p.setUseOwnerBkgdColor(true);
         p.setBKGDColorToUse(0x3366CC);
     }},
    {"pattern", [](clsPNG &p, const clsDIB &) { p.setUseOwnerBkgdPattern(true); }},
    {"image",
     [](clsPNG &p, const clsDIB &pic) {
         p.setUseOwnerBkgdImage(true);
         p.StoreOwnerBkgdImage(pic.DIBhDC(), pic.DIBWidth(), pic.DIBHeight());
     }},
};

// A picture for the owner-image option, smaller than most files in one direction or both.
void MakeOwnerPicture(clsDIB &pic) {
    ASSERT_TRUE(pic.CreateBlankDIB(24, 40, 32, 0xFFFFFF));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 24; ++x)
            gdi::SetPixel(pic.DIBhDC(), x, y,
                          gdi::COLORREF(uint32_t(x * 10) | uint32_t(y * 6) << 8 | 0x800000));
}

std::string Fingerprint(clsPNG &png, int32_t code) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    const auto add = [&h](const void *p, size_t n) {
        h.addData(QByteArrayView(static_cast<const char *>(p), qsizetype(n)));
    };
    const int32_t head[] = {code, png.Width(), png.Height(), png.BitmapBPP(), png.HasAlpha()};
    add(head, sizeof head);
    const clsDIB &img = png.Image();
    gdi::BitmapView v;
    if (img.DIBhDIB() && gdi::GetBitmapView(img.DIBhDIB(), v)) {
        const int32_t layout[] = {v.width,      v.height,         v.bpp, v.stride, v.topDown,
                                  img.DIBbpp(), img.DIBhasAlpha()};
        add(layout, sizeof layout);
        add(v.bits, size_t(v.stride) * size_t(v.height));
        add(v.colors.data(), v.colors.size_bytes());
    }
    Array2D<uint8_t> plane;
    if (png.getAlphaBytePNG(plane)) {
        const int32_t dims[] = {plane.count(1), plane.count(2)};
        add(dims, sizeof dims);
        add(plane.data(), plane.size());
    }
    return h.result().toHex().left(16).toStdString();
}

std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> out;
    QFile f(QString::fromUtf8(kGoldenFile));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
        if (parts.size() == 3)
            out[(parts[0] + ' ' + parts[1]).toStdString()] = parts[2].toStdString();
    }
    return out;
}

// What the reader makes of the files today, keyed "file options"; the bench inputs only when present.
std::map<std::string, std::string> DecodeAll() {
    clsDIB picture;
    MakeOwnerPicture(picture);
    std::map<std::string, std::string> out;
    const auto run = [&](const QString &path, const QString &name) {
        for (const Options &o : kOptions) {
            clsPNG png;
            o.apply(png, picture);
            const int32_t code = png.OpenPNG(path, gdi::kLayerLimit, false);
            out[name.toStdString() + ' ' + o.name] = Fingerprint(png, code);
        }
    };
    const QString suite = QString::fromStdString(SuiteDir());
    for (const QString &name : QDir(suite).entryList({"*.png"}, QDir::Files, QDir::Name))
        run(suite + name, name);
    for (const char *name : kBenchInputs)
        if (QFile::exists(BenchInputFolder() + '/' + name))
            run(BenchInputFolder() + '/' + name, QString::fromLatin1(name));
    return out;
}

} // namespace

TEST(clsPNGSuite, OutputMatchesTheKeptFingerprints) {
    const auto got = DecodeAll();
    if (qEnvironmentVariableIsSet("QUILLORA_WRITE_PNG_GOLDEN")) {
        QFile f(QString::fromUtf8(kGoldenFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        for (const auto &[key, hash] : got)
            f.write(QByteArray::fromStdString(key + ' ' + hash + '\n'));
        GTEST_SKIP() << "fingerprints written";
    }
    const auto want = ReadGolden();
    ASSERT_GT(want.size(), 1000u);
    int compared = 0;
    for (const auto &[key, hash] : want) {
        const auto it = got.find(key);
        if (it == got.end()) {
            const std::string file = key.substr(0, key.find(' '));
            const bool bench = std::any_of(std::begin(kBenchInputs), std::end(kBenchInputs),
                                           [&](const char *b) { return file == b; });
            EXPECT_TRUE(bench) << key << " was not decoded"; // only the bench inputs may be absent
            continue;
        }
        EXPECT_EQ(it->second, hash) << key;
        ++compared;
    }
    EXPECT_EQ(size_t(compared), got.size());
}

// The large inputs of the benchmarks against libpng, pixel for pixel (skipped where they were not made).
TEST(clsPNGSuite, BenchInputsDecodeToLibpngsPixels) {
    int checked = 0;
    for (const char *name : kBenchInputs) {
        const QString path = BenchInputFolder() + '/' + name;
        if (!QFile::exists(path))
            continue;
        SCOPED_TRACE(name);
        RefImage ref;
        ASSERT_TRUE(LibpngRead(path.toStdString(), ref));
        clsPNG png;
        ASSERT_EQ(png.OpenPNG(path, gdi::kLayerLimit, false), 0);
        gdi::BitmapView v;
        ASSERT_TRUE(gdi::GetBitmapView(png.Image().DIBhDIB(), v));
        ASSERT_EQ(v.width, ref.w);
        ASSERT_EQ(v.height, ref.h);
        ASSERT_GE(v.bpp, 24);
        const size_t step = size_t(v.bpp / 8);
        int bad = 0;
        for (int y = 0; y < ref.h && bad < 3; ++y) {
            const uint8_t *row = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
            for (int x = 0; x < ref.w && bad < 3; ++x) {
                const Px want = Expected(ref, x, y, false);
                const uint8_t *q = row + size_t(x) * step;
                if (q[2] != want.r || q[1] != want.g || q[0] != want.b) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    ++bad;
                }
            }
        }
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no bench inputs in " << BenchInputFolder().toStdString();
}

// ---- the chunk walk --------------------------------------------------------------------------------

TEST(clsPNGOpen, FileLevelErrors) {
    clsPNG png;
    EXPECT_EQ(png.OpenPNG("/nonexistent/dir/none.png", gdi::kLayerLimit), clsPNG::ErrFileNotFound);
    EXPECT_EQ(png.ErrorNum(), 2);

    // 66 bytes fail before the signature is looked at; a 67-byte valid file opens.
    // The smallest file: signature, header, 10 bytes of image data and the end, 67 bytes.
    PngFile g;
    g.ihdr(1, 1, 8, 0).idat(Unfiltered({{7}})).iend();
    ASSERT_EQ(g.bytes.size(), 67u);
    EXPECT_EQ(OpenBytes(png, g.bytes), 0);
    std::vector<uint8_t> short66(g.bytes.begin(), g.bytes.end() - 1);
    EXPECT_EQ(OpenBytes(png, short66), clsPNG::ErrFileTooShort);

    std::vector<uint8_t> sig = g.bytes;
    sig[0] = 136;
    EXPECT_EQ(OpenBytes(png, sig), clsPNG::ErrSignature);
}

TEST(clsPNGOpen, WalkErrors) {
    clsPNG png;
    const PngFile good =
        Simple(3, 2, 8, 0, {{1, 2, 3}, {4, 5, 6}}, {{"teXt", std::vector<uint8_t>(40, 'a')}});
    ASSERT_EQ(OpenBytes(png, good.bytes), 0);

    { // a digit in a chunk type, even with a right checksum
        PngFile f;
        f.ihdr(3, 2, 8, 0)
            .chunk("te4t", std::vector<uint8_t>(40, 'a'))
            .idat(Unfiltered({{1, 2, 3}, {4, 5, 6}}))
            .iend();
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrChunkName);
    }
    { // a checksum that does not match, in a chunk the reader does not know
        PngFile f;
        f.ihdr(3, 2, 8, 0)
            .chunk("teXt", std::vector<uint8_t>(40, 'a'), false)
            .idat(Unfiltered({{1, 2, 3}, {4, 5, 6}}));
        f.iend();
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrCRC);
    }
    { // no IEND, the last chunk carrying data and ending at the end of the file
        PngFile f;
        f.ihdr(3, 2, 8, 0)
            .chunk("teXt", std::vector<uint8_t>(40, 'a'))
            .idat(Unfiltered({{1, 2, 3}, {4, 5, 6}}));
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrPastEnd);
        for (int extra = 1; extra <= 4; ++extra) {
            std::vector<uint8_t> b = f.bytes;
            b.insert(b.end(), size_t(extra), 0);
            EXPECT_EQ(OpenBytes(png, b), clsPNG::ErrMissingChunks) << extra;
        }
    }
    { // cut off inside a chunk's data
        std::vector<uint8_t> b(good.bytes.begin(), good.bytes.begin() + 80);
        EXPECT_EQ(OpenBytes(png, b), clsPNG::ErrPastEnd);
    }
    { // a length of 2^31 or more
        PngFile f;
        f.ihdr(3, 2, 8, 0).chunk("teXt", std::vector<uint8_t>(40, 'a'));
        f.bytes.insert(f.bytes.end(), {0x80, 0, 0, 0, 'I', 'D', 'A', 'T', 1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrPastEnd);
    }
    { // two IHDR
        PngFile f;
        f.ihdr(3, 2, 8, 0).ihdr(3, 2, 8, 0).chunk("teXt", std::vector<uint8_t>(20, 'a'));
        f.idat(Unfiltered({{1, 2, 3}, {4, 5, 6}})).iend();
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrRepeatedIHDR);
    }
    { // no IDAT
        PngFile f;
        f.ihdr(3, 2, 8, 0).chunk("teXt", std::vector<uint8_t>(60, 'a')).iend();
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrMissingChunks);
    }
    { // bad headers: a length other than 13, a width or height below 1
        PngFile f;
        f.chunk("IHDR", std::vector<uint8_t>(12, 1)).chunk("teXt", std::vector<uint8_t>(40, 'a'));
        f.idat({0, 0}).iend();
        EXPECT_EQ(OpenBytes(png, f.bytes), clsPNG::ErrHeader);
        for (const uint32_t w : {0u, 0x80000000u}) {
            PngFile z;
            z.ihdr(w, 2, 8, 0).chunk("teXt", std::vector<uint8_t>(40, 'a')).idat({0, 0}).iend();
            EXPECT_EQ(OpenBytes(png, z.bytes), clsPNG::ErrHeader);
        }
    }
    EXPECT_EQ(png.ErrorNum(), clsPNG::ErrHeader);
}

TEST(clsPNGOpen, ChunkOrderAndSkipping) {
    clsPNG png;
    // An APNG file: its animation chunks are checked and skipped; the default image is decoded.
    PngFile apng;
    apng.ihdr(2, 1, 8, 2);
    apng.chunk("acTL", {0, 0, 0, 2, 0, 0, 0, 0});
    apng.chunk("fcTL", std::vector<uint8_t>(26, 0));
    apng.idat(Unfiltered({{10, 20, 30, 40, 50, 60}}));
    apng.chunk("fcTL", std::vector<uint8_t>(26, 1));
    apng.chunk("fdAT", {0, 0, 0, 2, 1, 2, 3});
    apng.iend();
    ASSERT_EQ(OpenBytes(png, apng.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{40, 50, 60, 255}));
    std::vector<uint8_t> badCrc = apng.bytes;
    badCrc[8 + 25 + 8 + 2] ^= 1; // inside the acTL data
    EXPECT_EQ(OpenBytes(png, badCrc), clsPNG::ErrCRC);

    // Anything after IEND is never read.
    std::vector<uint8_t> tail = Rgb2x1().bytes;
    tail.insert(tail.end(), {1, 2, 3, 'x', 'y', 0, 0, 0, 0});
    EXPECT_EQ(OpenBytes(png, tail), 0);

    // IDAT data split over chunks, with an empty IDAT between them and a text chunk in the middle.
    const std::vector<uint8_t> z = PngFile::Deflate(Unfiltered({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}));
    PngFile split;
    split.ihdr(2, 2, 8, 2);
    split.chunk("IDAT", std::vector<uint8_t>(z.begin(), z.begin() + 5));
    split.chunk("IDAT", {});
    split.chunk("tEXt", {'a', 0, 'b'});
    split.chunk("IDAT", std::vector<uint8_t>(z.begin() + 5, z.end()));
    split.chunk("teXt", std::vector<uint8_t>(20, 'q'));
    split.iend();
    ASSERT_EQ(OpenBytes(png, split.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 1, 1), (Px{10, 11, 12, 255}));

    // Two PLTE chunks: the second one wins.
    const PngFile two =
        Simple(1, 1, 8, 3, {{1}}, {{"PLTE", {1, 1, 1, 2, 2, 2}}, {"PLTE", {9, 9, 9, 7, 8, 9, 5}}});
    ASSERT_EQ(OpenBytes(png, two.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{7, 8, 9, 255}));
    EXPECT_EQ(Peer::PaletteBytes(png).size(), 6u); // the trailing byte dropped

    // The header only: checked, not decoded, BitmapBPP untouched.
    clsPNG tag;
    tag.setBitmapBPP(77);
    ASSERT_EQ(OpenBytes(tag, Rgb2x1().bytes, true), 0);
    EXPECT_EQ(tag.BitmapBPP(), 77);
    EXPECT_EQ(tag.Width(), 2);
    EXPECT_EQ(tag.Image().DIBhDIB(), 0u);
    std::vector<uint8_t> broken = Rgb2x1().bytes;
    broken[broken.size() - 20] ^= 0xFF; // inside the IDAT data
    EXPECT_EQ(OpenBytes(tag, broken, true), clsPNG::ErrCRC);

    // Every read empties the comment.
    png.setCommentText("old");
    ASSERT_EQ(OpenBytes(png, Rgb2x1().bytes), 0);
    EXPECT_EQ(png.CommentText(), "");
}

// The caller's limit holds for the header before anything of the image is allocated, told as over
// the limit: headers beyond the program's limit (40000 x 40000 RGBA at 16 bits would claim 12.8 GB),
// and a PNG of 5000 x 5000 beyond a limit of 3,000,000 pixels within a few megabytes; a picture of
// 2 x 1 opens at a limit of its size and is refused one side or one pixel less. A file refused for
// its data is not over the limit.
TEST(clsPNGOpen, HugeHeadersAreRefusedBeforeAllocation) {
    const gdi::PixelLimit program{32760, 25000000};
    for (const auto &[w, h] : {std::pair{40000u, 40000u}, std::pair{32761u, 1u}, std::pair{5001u, 5000u}}) {
        PngFile f;
        f.ihdr(w, h, 16, 6).chunk("teXt", std::vector<uint8_t>(40, 'a')).idat({0, 0, 0}).iend();
        clsPNG png;
        EXPECT_EQ(png.OpenPNGBytes(f.bytes, program), clsPNG::ErrUnexpected) << w << "x" << h;
        EXPECT_TRUE(png.OverLimit());
        EXPECT_EQ(png.Image().DIBhDIB(), 0u);
    }
    const std::vector<uint8_t> flat = oversize::FlatPNG(5000, 5000);
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(16) << 20, [&] {
        clsPNG png;
        return png.OpenPNGBytes(flat, gdi::PixelLimit{32760, 3000000}) == clsPNG::ErrUnexpected &&
               png.OverLimit();
    }));
    const PngFile small = Rgb2x1();
    clsPNG png;
    EXPECT_EQ(png.OpenPNGBytes(small.bytes, gdi::PixelLimit{2, 2}), 0);
    EXPECT_FALSE(png.OverLimit());
    for (const gdi::PixelLimit limit : {gdi::PixelLimit{1, 2}, gdi::PixelLimit{2, 1}}) {
        EXPECT_EQ(png.OpenPNGBytes(small.bytes, limit), clsPNG::ErrUnexpected);
        EXPECT_TRUE(png.OverLimit());
    }
    // Fewer than three bytes of image data.
    PngFile f;
    f.ihdr(1, 1, 8, 0).chunk("teXt", std::vector<uint8_t>(40, 'a')).chunk("IDAT", {0x78, 0x9C}).iend();
    EXPECT_EQ(png.OpenPNGBytes(f.bytes, program), clsPNG::ErrUnexpected);
    EXPECT_FALSE(png.OverLimit());
}

// ---- transparency and background chunks -------------------------------------------------------------

TEST(clsPNGColorChunks, TransparentColours) {
    clsPNG png;
    // grey 1 bit, sample 1: white
    ASSERT_EQ(OpenBytes(png, Simple(8, 1, 1, 0, {{0x0F}},
                                    {{"tRNS", BE16s({1})}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_TRUE(png.HasTranspColor());
    EXPECT_EQ(png.TranspColor(), 0xFFFFFF);
    // grey 16 bits, 65535: white
    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 16, 0, {{0, 0}},
                                    {{"tRNS", BE16s({65535})}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(png.TranspColor(), 0xFFFFFF);
    // RGB 16 bits, scaled with halves to even
    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 16, 2, {{0, 0, 0, 0, 0, 0}},
                                    {{"tRNS", BE16s({257, 0x1280, 65535})},
                                     {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(png.TranspColor(), 0xFF1201);
    // a wrong length gives no colour
    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 2, {{0, 0, 0}},
                                    {{"tRNS", {0, 1, 0, 2}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_FALSE(png.HasTranspColor());

    const std::vector<uint8_t> plte{10, 11, 12, 20, 21, 22, 30, 31, 32};
    { // 255, 128, 0: alphas become 255, 255, 0 and entry 2 is the transparent one
        png.ClearUp();
        ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 3, {{0}}, {{"PLTE", plte}, {"tRNS", {255, 128, 0}}}).bytes),
                  0);
        EXPECT_EQ(Peer::EntryAlpha(png), (std::vector<uint8_t>{255, 255, 0}));
        int32_t pos = 9;
        png.getTranspColorPosInTRNS(pos);
        EXPECT_EQ(pos, 2);
        EXPECT_EQ(png.TranspColor(), 0x201F1E);
    }
    { // 0, 128: kept as read, entry 0 transparent
        png.ClearUp();
        ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 3, {{1}}, {{"PLTE", plte}, {"tRNS", {0, 128}}}).bytes), 0);
        EXPECT_EQ(Peer::EntryAlpha(png), (std::vector<uint8_t>{0, 128}));
        int32_t pos = 9;
        png.getTranspColorPosInTRNS(pos);
        EXPECT_EQ(pos, 0);
    }
    { // the first 0 past the palette's last entry: no transparent colour
        png.ClearUp();
        ASSERT_EQ(
            OpenBytes(png, Simple(1, 1, 8, 3, {{1}}, {{"PLTE", plte}, {"tRNS", {255, 255, 255, 0}}}).bytes),
            0);
        EXPECT_FALSE(png.HasTranspColor());
        int32_t pos = 9;
        png.getTranspColorPosInTRNS(pos);
        EXPECT_EQ(pos, -1);
    }
    { // alpha images and empty chunks clear the flag
        png.ClearUp();
        png.setHasTranspColor(true);
        ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 6, {{1, 2, 3, 4}},
                                        {{"tRNS", {1, 2}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                     .bytes),
                  0);
        EXPECT_FALSE(png.HasTranspColor());
    }
}

TEST(clsPNGColorChunks, Backgrounds) {
    const std::vector<uint8_t> plte{10, 11, 12, 20, 21, 22};
    clsPNG png;
    png.ClearUp();
    png.setBKGDColorToUse(0x123456);
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 3, {{0}},
                                    {{"PLTE", plte}, {"bKGD", {2}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_TRUE(png.HasBKGDChunk());
    EXPECT_EQ(png.BKGDchunkColorPerFile(), -1);
    EXPECT_EQ(png.BKGDColorToUse(), 0x123456);

    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 3, {{0}},
                                    {{"PLTE", plte}, {"bKGD", {1}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(png.BKGDchunkColorPerFile(), 0x161514);
    EXPECT_EQ(png.BKGDColorToUse(), 0x161514);

    png.ClearUp();
    png.setUseOwnerBkgdColor(true);
    png.setBKGDColorToUse(0xABCDEF);
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 16, 0, {{0, 0}},
                                    {{"bKGD", BE16s({0x8000})}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(png.BKGDchunkColorPerFile(), 0x808080);
    EXPECT_EQ(png.BKGDColorToUse(), 0xABCDEF);
}

// ---- faults mended -----------------------------------------------------------------------------------

TEST(clsPNGFaults, PaletteIndexPastThePaletteFailsTheOpen) {
    clsPNG png;
    // index 2 with two entries
    EXPECT_EQ(OpenBytes(png, Simple(2, 1, 8, 3, {{0, 2}},
                                    {{"PLTE", {1, 2, 3, 4, 5, 6}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              clsPNG::ErrPaletteIndex);
    EXPECT_EQ(png.Image().DIBhDIB(), 0u);
    EXPECT_EQ(png.ErrorNum(), clsPNG::ErrPaletteIndex);
    // no PLTE at all, at every depth
    for (const uint8_t depth : {1, 2, 4, 8}) {
        png.ClearUp(); // a palette of an earlier file would stay
        const std::vector<uint8_t> row(size_t((4 * depth + 7) / 8), 0);
        EXPECT_EQ(
            OpenBytes(png, Simple(4, 1, depth, 3, {row}, {{"teXt", std::vector<uint8_t>(30, 'a')}}).bytes),
            clsPNG::ErrPaletteIndex)
            << int(depth);
    }
    EXPECT_EQ(clsPNG::OpenErrorMessage(11), "Error: 11   Palette missing or palette index out of range.");
}

TEST(clsPNGFaults, SixteenBitKeysCompareTheWholeSample) {
    // Three pixels share their high bytes; only the one equal to the key in full is transparent.
    const auto row = BE16s({0x1280, 0x3400, 0x5600, 0x1281, 0x3400, 0x5600, 0x1280, 0x3401, 0x5600});
    clsPNG png;
    png.ClearUp();
    png.setBKGDColorToUse(0x0000FF); // red shows through
    ASSERT_EQ(OpenBytes(png, Simple(3, 1, 16, 2, {row}, {{"tRNS", BE16s({0x1280, 0x3400, 0x5600})}}).bytes),
              0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{0x12, 0x34, 0x56, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 2, 0), (Px{0x12, 0x34, 0x56, 255}));

    const auto grey = BE16s({0x8000, 0x80FF, 0x7F00});
    png.ClearUp();
    png.setBKGDColorToUse(0x00FF00);
    ASSERT_EQ(OpenBytes(png, Simple(3, 1, 16, 0, {grey},
                                    {{"tRNS", BE16s({0x80FF})}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{0x80, 0x80, 0x80, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 2, 0), (Px{0x7F, 0x7F, 0x7F, 255}));
}

// ---- inflation and unfiltering -----------------------------------------------------------------------

TEST(clsPNGInflate, StreamHeaderIsIgnoredAndSizesAreExact) {
    const std::vector<uint8_t> raw = Unfiltered({{1, 2, 3, 4, 5, 6}});
    for (const auto &hdr : {std::pair<uint8_t, uint8_t>{0x78, 0xDA}, {0x78, 0x01}, {0, 0}}) {
        std::vector<uint8_t> z = PngFile::Deflate(raw);
        z[0] = hdr.first, z[1] = hdr.second;
        PngFile f;
        f.ihdr(2, 1, 8, 2).chunk("teXt", std::vector<uint8_t>(20, 'a')).chunk("IDAT", z).iend();
        clsPNG png;
        ASSERT_EQ(OpenBytes(png, f.bytes), 0);
        EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{4, 5, 6, 255}));
    }
    clsPNG png;
    // one byte more than expected fails; one byte less succeeds with a last byte of zero
    std::vector<uint8_t> more = raw;
    more.push_back(9);
    PngFile f1;
    f1.ihdr(2, 1, 8, 2).chunk("teXt", std::vector<uint8_t>(20, 'a')).idat(more).iend();
    EXPECT_EQ(OpenBytes(png, f1.bytes), clsPNG::ErrInflate);
    std::vector<uint8_t> less(raw.begin(), raw.end() - 1);
    PngFile f2;
    f2.ihdr(2, 1, 8, 2).chunk("teXt", std::vector<uint8_t>(20, 'a')).idat(less).iend();
    ASSERT_EQ(OpenBytes(png, f2.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{4, 5, 0, 255}));
    // a wrong Adler-32 fails
    std::vector<uint8_t> z = PngFile::Deflate(raw);
    z.back() ^= 1;
    PngFile f3;
    f3.ihdr(2, 1, 8, 2).chunk("teXt", std::vector<uint8_t>(20, 'a')).chunk("IDAT", z).iend();
    EXPECT_EQ(OpenBytes(png, f3.bytes), clsPNG::ErrInflate);
    // any inflater other than 1
    png.setZLib_To_Use_On_Load(2);
    EXPECT_EQ(OpenBytes(png, Rgb2x1().bytes), clsPNG::ErrInflate);
    png.setZLib_To_Use_On_Load(1);
    // a compression method other than 0
    PngFile f4 = Rgb2x1();
    f4.bytes[8 + 8 + 10] = 1;
    const uLong crc = crc32(0L, f4.bytes.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        f4.bytes[29 + i] = uint8_t(crc >> (8 * (3 - i)));
    EXPECT_EQ(OpenBytes(png, f4.bytes), clsPNG::ErrInflate);
}

// Images of each kind (straight from the stream into the bitmap, or through a buffer of the whole
// image) with their data split in awkward places, cut short, or ending early.
TEST(clsPNGInflate, StreamsSplitCutAndShort) {
    struct Kind {
        const char *name;
        uint8_t depth, type, interlace;
        int bytesPerPixel;
    };
    const Kind kinds[] = {{"rgb8", 8, 2, 0, 3},   {"rgb16", 16, 2, 0, 6}, {"rgba8", 8, 6, 0, 4},
                          {"ga16", 16, 4, 0, 4},  {"grey8", 8, 0, 0, 1},  {"rgba8 adam7", 8, 6, 1, 4},
                          {"rgba16", 16, 6, 0, 8}};
    const int w = 9, h = 6;
    std::mt19937 rng(3);
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        // the raw data: every row (or pass row) filter type 0 and random samples
        std::vector<uint8_t> raw;
        if (k.interlace == 0) {
            for (int y = 0; y < h; ++y) {
                raw.push_back(0);
                for (int i = 0; i < w * k.bytesPerPixel; ++i)
                    raw.push_back(uint8_t(rng()));
            }
        } else {
            for (int pass = 1; pass <= 7; ++pass) {
                int32_t x0, y0, dx, dy;
                clsPNG::InterlaceStartPosAndIntervals(pass, x0, y0, dx, dy);
                const int cols = (w - x0 + dx - 1) / dx, rows = (h - y0 + dy - 1) / dy;
                for (int r = 0; cols > 0 && r < rows; ++r) {
                    raw.push_back(0);
                    for (int i = 0; i < cols * k.bytesPerPixel; ++i)
                        raw.push_back(uint8_t(rng()));
                }
            }
        }
        const std::vector<uint8_t> z = PngFile::Deflate(raw);
        const auto file = [&](const std::vector<std::vector<uint8_t>> &idats) {
            PngFile f;
            f.ihdr(w, h, k.depth, k.type, k.interlace);
            for (const auto &d : idats)
                f.chunk("IDAT", d);
            return f.iend().bytes;
        };
        const auto whole = file({z});
        RefImage ref;
        ASSERT_TRUE(LibpngReadBytes(whole, ref));
        clsPNG one;
        ASSERT_EQ(OpenBytes(one, whole), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(PixelAt(one.Image(), x, y), Expected(ref, x, y, false)) << x << "," << y;
        const std::string want = Fingerprint(one, 0);

        // the stream's header split over two chunks, an empty chunk, then pieces of 7 bytes
        std::vector<std::vector<uint8_t>> pieces{{z[0]}, {}, {z[1]}};
        for (size_t i = 2; i < z.size(); i += 7)
            pieces.emplace_back(z.begin() + std::ptrdiff_t(i),
                                z.begin() + std::ptrdiff_t(std::min(z.size(), i + 7)));
        clsPNG split;
        EXPECT_EQ(Fingerprint(split, OpenBytes(split, file(pieces))), want);

        // cut before its end: refused, and nothing of an earlier image stays behind
        for (const size_t cut : {size_t(1), size_t(5), z.size() / 2}) {
            clsPNG png;
            ASSERT_EQ(OpenBytes(png, whole), 0);
            EXPECT_EQ(OpenBytes(png, file({std::vector<uint8_t>(z.begin(), z.end() - std::ptrdiff_t(cut))})),
                      clsPNG::ErrInflate);
            EXPECT_EQ(png.Image().DIBhDIB(), 0u);
            Array2D<uint8_t> plane;
            EXPECT_FALSE(png.getAlphaBytePNG(plane));
        }

        // a sound stream of the first half of the data: the rest reads as zero samples, black here
        if (k.interlace == 0) {
            const size_t rowBytes = size_t(w * k.bytesPerPixel + 1);
            const std::vector<uint8_t> half(raw.begin(), raw.begin() + std::ptrdiff_t(rowBytes * h / 2 + 5));
            clsPNG png;
            ASSERT_EQ(OpenBytes(png, file({PngFile::Deflate(half)})), 0);
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(PixelAt(png.Image(), x, 0), PixelAt(one.Image(), x, 0));
                EXPECT_EQ(PixelAt(png.Image(), x, h - 1), (Px{0, 0, 0, 255}));
            }
        }
    }
}

// The alpha plane of an image whose alphas turn out mixed only in a late row: the earlier rows keep
// the one alpha they all had.
TEST(clsPNGPixels, AlphaPlaneOfALateMix) {
    const std::vector<std::vector<int>> cases{
        {0, 0, 0, 255}, {255, 255, 255, 0}, {255, 255, 0, 7}, {0, 0, 0, 0}};
    for (const auto &alphas : cases) {
        std::vector<std::vector<uint8_t>> rows;
        for (const int a : alphas)
            rows.push_back({10, 20, 30, uint8_t(a), 40, 50, 60, uint8_t(a)});
        clsPNG png;
        ASSERT_EQ(OpenBytes(png, Simple(2, 4, 8, 6, rows).bytes), 0);
        const bool mixed = alphas != std::vector<int>{0, 0, 0, 0};
        EXPECT_EQ(png.HasAlpha(), mixed);
        Array2D<uint8_t> plane;
        ASSERT_EQ(png.getAlphaBytePNG(plane), mixed);
        for (int y = 0; mixed && y < 4; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(plane(x, 3 - y), alphas[size_t(y)]) << "row " << y;
    }
}

TEST(clsPNGInflate, GeometryAndExpectedSizes) {
    clsPNG png;
    EXPECT_EQ(png.BytesPerPNGRow(10, 2, 8), 31);
    EXPECT_EQ(png.BytesPerPNGRow(9, 0, 1), 3);
    EXPECT_EQ(png.BytesPerPixel(6, 16), 8);
    EXPECT_EQ(png.BitsPerPixel(6, 16), 64);
    EXPECT_EQ(png.BytesPerPixel(4, 8), 2);
    EXPECT_EQ(png.BytesPerPixel(5, 8), 0);
    EXPECT_EQ(clsPNG::BytesPerScanline(1, 1), 4);
    EXPECT_EQ(clsPNG::BytesPerScanline(3, 24), 12);
    EXPECT_EQ(clsPNG::BytesPerScanline(5, 4), 4);
    EXPECT_EQ(clsPNG::BytesPerScanline(9, 4), 8);

    // An interlaced 1 x 1 8-bit grey image expects 5 bytes: passes 1, 2, 4 and 6 have a row.
    PngFile f;
    f.ihdr(1, 1, 8, 0, 1).chunk("teXt", std::vector<uint8_t>(30, 'a')).idat({0, 200}).iend();
    ASSERT_EQ(OpenBytes(png, f.bytes), 0);
    EXPECT_EQ(png.ExpectedDataSize(), 5);
    EXPECT_EQ(IndexAt(png.Image(), 0, 0), 200);
    EXPECT_EQ(png.ExpectedDataSize(10, 3), 3 + 2 + 0 + 3 + 6 + 12 + 11); // pass 3 has no row
}

TEST(clsPNGInflate, UnfilterRowsTable) {
    clsPNG png;
    PngFile f;
    f.ihdr(3, 3, 8, 0).chunk("teXt", std::vector<uint8_t>(30, 'a'));
    // row 0 Sub, row 1 type 7 (taken as stored), row 2 Up over the stored bytes
    f.idat({1, 10, 5, 5, 7, 1, 2, 3, 2, 1, 1, 1}).iend();
    ASSERT_EQ(OpenBytes(png, f.bytes), 0);
    const std::vector<int> want{10, 15, 20, 1, 2, 3, 2, 3, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(IndexAt(png.Image(), i % 3, i / 3), want[size_t(i)]) << i;

    // Average and Paeth on the first row see zeros above; missing rows stay zero.
    std::vector<uint8_t> out = png.UnfilterRows({3, 10, 4, 4, 4, 10, 4, 4, 1, 2}, 3, 3);
    EXPECT_EQ(out, (std::vector<uint8_t>{10, 9, 8, 20, 24, 28, 0, 0, 0}));

    EXPECT_EQ(clsPNG::PaethPredictor(7, 7, 7), 7);
    EXPECT_EQ(clsPNG::PaethPredictor(0, 6, 2), 6);     // p = 4: pa 4, pb 2, pc 2 -> b
    EXPECT_EQ(clsPNG::PaethPredictor(10, 20, 15), 15); // p = 15: pa 5, pb 5, pc 0 -> c
    EXPECT_EQ(clsPNG::PaethPredictor(9, 4, 0), 9);     // p = 13: pa 4, pb 9, pc 13
    EXPECT_EQ(clsPNG::PaethPredictor(0, 10, 2), 10);   // p = 8: pa 8, pb 2, pc 6
    EXPECT_EQ(clsPNG::PaethPredictor(0, 4, 6), 0);     // p = -2: pa 2, pb 6, pc 8
    EXPECT_EQ(clsPNG::PaethPredictor(5, 5, 9), 5);     // p = 1: pa 4, pb 4, pc 8 -> a
}

// The filter kernels against the filters' definitions, for every pixel size and row lengths around
// the kernels' steps, with bytes near 0 and 255 (wrap-around, ties of the Paeth distances) and at
// random; in place, and moved one byte forward as the row unfilterer compacts the rows.
TEST(clsPNGInflate, FilterKernelsFollowTheDefinitions) {
    std::mt19937 rng(7);
    const auto reference = [](std::vector<uint8_t> row, const std::vector<uint8_t> &prev, int bpp, int type) {
        for (size_t j = 0; j < row.size(); ++j) {
            const int a = j >= size_t(bpp) ? row[j - size_t(bpp)] : 0;
            const int b = prev[j];
            const int c = j >= size_t(bpp) ? prev[j - size_t(bpp)] : 0;
            const int pred = type == 1   ? a
                             : type == 2 ? b
                             : type == 3 ? (a + b) / 2
                             : type == 4 ? clsPNG::PaethPredictor(uint8_t(a), uint8_t(b), uint8_t(c))
                                         : 0;
            row[j] = uint8_t(row[j] + pred);
        }
        return row;
    };
    for (const int bpp : {1, 2, 3, 4, 6, 8})
        for (const size_t pixels : {size_t(1), size_t(2), size_t(5), size_t(6), size_t(17), size_t(100)})
            for (int type = 0; type <= 4; ++type)
                for (int trial = 0; trial < 4; ++trial) {
                    SCOPED_TRACE(testing::Message() << "bpp " << bpp << " pixels " << pixels << " type "
                                                    << type << " trial " << trial);
                    const size_t len = pixels * size_t(bpp);
                    std::vector<uint8_t> row(len), prev(len);
                    for (size_t j = 0; j < len; ++j) {
                        // trial 0: extremes only, 1: small values (many ties), else any byte
                        const uint32_t r = rng();
                        row[j] = trial == 0   ? uint8_t(r & 1 ? 255 : 0)
                                 : trial == 1 ? uint8_t(r % 3)
                                              : uint8_t(r);
                        prev[j] = trial == 0   ? uint8_t(r & 2 ? 255 : 0)
                                  : trial == 1 ? uint8_t((r >> 8) % 3)
                                               : uint8_t(r >> 8);
                    }
                    const auto want = reference(row, prev, bpp, type);
                    std::vector<uint8_t> inPlace = row;
                    PNGRowReader::UnfilterRow(inPlace.data(), inPlace.data(), prev.data(), len, bpp,
                                              uint8_t(type));
                    EXPECT_EQ(inPlace, want);
                    std::vector<uint8_t> moved(len + 1);
                    std::copy(row.begin(), row.end(), moved.begin() + 1);
                    PNGRowReader::UnfilterRow(moved.data(), moved.data() + 1, prev.data(), len, bpp,
                                              uint8_t(type));
                    EXPECT_TRUE(std::equal(want.begin(), want.end(), moved.begin()));
                }
}

// ---- Adam7 -----------------------------------------------------------------------------------------

TEST(clsPNGAdam7, PackersAndPassGeometry) {
    std::vector<uint8_t> s{1, 0, 1, 0, 1, 0, 1, 0};
    EXPECT_EQ(clsPNG::SamplesToByte1(s), 170);
    s = {2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(clsPNG::SamplesToByte1(s), 128);
    EXPECT_EQ(s[0], 1);
    s = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(clsPNG::SamplesToByte1(s), 0);
    s = {3, 2, 1, 0};
    EXPECT_EQ(clsPNG::SamplesToByte2(s), 228);
    EXPECT_EQ(clsPNG::SamplesToByte4(0x1A, 0x2B), 0xAB);
    EXPECT_EQ(clsPNG::ByteToSamples2(0xE4), (std::array<uint8_t, 4>{3, 2, 1, 0}));
    EXPECT_EQ(clsPNG::ByteToSamples4(0xAB), (std::array<uint8_t, 2>{10, 11}));
    EXPECT_EQ(clsPNG::ByteToSamples1(0x81), (std::array<uint8_t, 8>{1, 0, 0, 0, 0, 0, 0, 1}));

    EXPECT_EQ(clsPNG::PassRowBytes(4, 8, "5"), 0);  // pass 2 has no pixels at width 4
    EXPECT_EQ(clsPNG::PassRowBytes(4, 8, "37"), 1); // pass 4: column 2
    EXPECT_EQ(clsPNG::PassRowBytes(10, 1, "12345678"), 2);
    EXPECT_EQ(clsPNG::PassRowBytes(17, 24, "1357"), 3 * 9);
    int32_t x, y, dx, dy;
    clsPNG::InterlaceStartPosAndIntervals(9, x, y, dx, dy);
    EXPECT_EQ(std::vector<int32_t>({x, y, dx, dy}), (std::vector<int32_t>{0, 1, 1, 2}));

    std::vector<uint8_t> row{0xB6, 0xC0};
    clsPNG::UnpackSamples(row, 1, 10);
    EXPECT_EQ(row, (std::vector<uint8_t>{1, 0, 1, 1, 0, 1, 1, 0, 1, 1}));
}

TEST(clsPNGAdam7, ShortDataAndOddFilters) {
    // A 3 x 3 interlaced grey image whose data end after pass 1: the rest stays 0.
    clsPNG png;
    PngFile f;
    f.ihdr(3, 3, 8, 0, 1).chunk("teXt", std::vector<uint8_t>(30, 'a')).idat({5, 77}).iend();
    ASSERT_EQ(OpenBytes(png, f.bytes), 0);
    EXPECT_EQ(IndexAt(png.Image(), 0, 0), 77);
    EXPECT_EQ(IndexAt(png.Image(), 2, 2), 0);
    // 16-bit RGBA interlaced: 8 bytes a pixel placed unchanged, reduced later.
    PngFile g;
    std::vector<uint8_t> d{0, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31, 0xFF, 0xFF};
    g.ihdr(1, 1, 16, 6, 1).chunk("teXt", std::vector<uint8_t>(30, 'a')).idat(d).iend();
    ASSERT_EQ(OpenBytes(png, g.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{0x10, 0x20, 0x30, 255}));
}

// ---- pixel conversion --------------------------------------------------------------------------------

TEST(clsPNGPixels, GreyDepthsAndTables) {
    clsPNG png;
    // 1-bit grey: a 1-bit bitmap with the table black, white
    ASSERT_EQ(
        OpenBytes(png, Simple(9, 1, 1, 0, {{0xA5, 0x80}}, {{"teXt", std::vector<uint8_t>(30, 'a')}}).bytes),
        0);
    ASSERT_EQ(png.Image().DIBbpp(), 1);
    std::vector<uint8_t> table(8, 7);
    png.Image().GetDIBPalette(table);
    EXPECT_EQ(table, (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 8, 0).r, 255);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0).r, 0);

    // the same interlaced: 8 bits, pixels 0 and 1
    PngFile il;
    il.ihdr(1, 1, 1, 0, 1).chunk("teXt", std::vector<uint8_t>(30, 'a')).idat({0, 0x80}).iend();
    ASSERT_EQ(OpenBytes(png, il.bytes), 0);
    EXPECT_EQ(png.Image().DIBbpp(), 8);
    EXPECT_EQ(IndexAt(png.Image(), 0, 0), 1);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0).g, 255);

    // 2-bit grey: 8 bits, pixels 0 to 3, the table 0, 85, 170, 255
    ASSERT_EQ(OpenBytes(png, Simple(4, 1, 2, 0, {{0x1B}}, {{"teXt", std::vector<uint8_t>(30, 'a')}}).bytes),
              0);
    EXPECT_EQ(png.Image().DIBbpp(), 8);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(IndexAt(png.Image(), x, 0), x);
        EXPECT_EQ(PixelAt(png.Image(), x, 0).b, 85 * x);
    }
}

TEST(clsPNGPixels, KeyedImagesShowTheirBackground) {
    clsPNG png;
    // 1-bit grey keyed on 255: white pixels show the background; keyed on 0: black ones do
    for (const int key : {1, 0}) {
        png.ClearUp();
        png.setBKGDColorToUse(0x0000FF);
        ASSERT_EQ(OpenBytes(png, Simple(2, 1, 1, 0, {{0x40}},
                                        {{"tRNS", BE16s({key})}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                     .bytes),
                  0);
        const Px keyed = PixelAt(png.Image(), key == 1 ? 1 : 0, 0);
        const Px kept = PixelAt(png.Image(), key == 1 ? 0 : 1, 0);
        EXPECT_EQ(keyed, (Px{255, 0, 0, 255})) << key;
        EXPECT_EQ(kept.r, key == 1 ? 0 : 255) << key;
    }
    // keyed RGB: the bKGD colour when there is one, else BKGDColorToUse
    const std::vector<std::vector<uint8_t>> rows{{1, 2, 3, 9, 9, 9}};
    png.ClearUp();
    png.setBKGDColorToUse(0x00FF00);
    ASSERT_EQ(
        OpenBytes(png,
                  Simple(2, 1, 8, 2, rows, {{"tRNS", BE16s({1, 2, 3})}, {"bKGD", BE16s({0, 0, 200})}}).bytes),
        0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{0, 0, 200, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{9, 9, 9, 255}));
    png.ClearUp();
    png.setBKGDColorToUse(0x00FF00);
    ASSERT_EQ(OpenBytes(png, Simple(2, 1, 8, 2, rows,
                                    {{"tRNS", BE16s({1, 2, 3})}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(png.Image().DIBbpp(), 24);
}

TEST(clsPNGPixels, PaletteTransparency) {
    const std::vector<uint8_t> plte{10, 11, 12, 20, 21, 22, 30, 31, 32};
    const auto file = Simple(3, 1, 8, 3, {{0, 1, 2}}, {{"PLTE", plte}, {"tRNS", {0, 128}}});
    clsPNG png;
    // keyed, no owner option: transparent white, half-transparent keeps its colour, alpha 255
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{20, 21, 22, 255}));
    EXPECT_EQ(png.Image().DIBbpp(), 32);
    // suspended: the transparent pixels take TranspColor
    png.ClearUp();
    png.setSuspendTransparency(true);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{10, 11, 12, 255}));
    // an owner colour: composited, 24 bits
    png.ClearUp();
    png.setUseOwnerBkgdColor(true);
    png.setBKGDColorToUse(0x0000FF);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(png.Image().DIBbpp(), 24);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 1, 0),
              (Px{(50 * 255 + 50 * 20) / 100, (50 * 21) / 100, (50 * 22) / 100, 255}));
    // no tRNS: 32 bits, every alpha 255
    png.ClearUp();
    ASSERT_EQ(
        OpenBytes(
            png,
            Simple(3, 1, 8, 3, {{0, 1, 2}}, {{"PLTE", plte}, {"teXt", std::vector<uint8_t>(20, 'a')}}).bytes),
        0);
    EXPECT_EQ(PixelAt(png.Image(), 2, 0), (Px{30, 31, 32, 255}));
}

TEST(clsPNGPixels, AlphaThresholdsAndPlane) {
    // RGBA white over black with alphas 25, 26, 128, 254, 0, 255
    const std::vector<int> alphas{25, 26, 128, 254, 0, 255};
    std::vector<uint8_t> row;
    for (int a : alphas)
        row.insert(row.end(), {200, 100, 50, uint8_t(a)});
    clsPNG png;
    ASSERT_EQ(OpenBytes(png, Simple(6, 1, 8, 6, {row}, {{"teXt", std::vector<uint8_t>(20, 'a')}}).bytes), 0);
    const int p[] = {0, 10, 50, 99, 0, 100};
    for (size_t i = 0; i < alphas.size(); ++i) {
        const Px got = PixelAt(png.Image(), int(i), 0);
        EXPECT_EQ(got.r, 200 * p[i] / 100) << alphas[i];
        EXPECT_EQ(got.b, 50 * p[i] / 100) << alphas[i];
    }
    EXPECT_TRUE(png.HasAlpha());
    Array2D<uint8_t> plane;
    ASSERT_TRUE(png.getAlphaBytePNG(plane));
    EXPECT_EQ(plane(2, 0), 128);

    // All 255: no alpha, 24 bits, no plane
    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(2, 1, 8, 6, {{1, 2, 3, 255, 4, 5, 6, 255}},
                                    {{"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_FALSE(png.HasAlpha());
    EXPECT_EQ(png.Image().DIBbpp(), 24);
    Array2D<uint8_t> none(0, 0, 0, 0);
    none(0, 0) = 42;
    EXPECT_FALSE(png.getAlphaBytePNG(none));
    EXPECT_EQ(none(0, 0), 42);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{4, 5, 6, 255}));

    // 16-bit grey+alpha: the plane holds the high bytes, bottom row at y = 0
    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(1, 2, 16, 4, {BE16s({0x1000, 0x8081}), BE16s({0x2000, 0x40FF})},
                                    {{"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    ASSERT_TRUE(png.getAlphaBytePNG(plane));
    EXPECT_EQ(plane(0, 0), 0x40);
    EXPECT_EQ(plane(0, 1), 0x80);
}

TEST(clsPNGPixels, OwnerBackgrounds) {
    std::vector<uint8_t> row;
    for (int i = 0; i < 16; ++i)
        row.insert(row.end(), {0, 0, 0, uint8_t(i % 2 ? 0 : 255)});
    const auto file = Simple(16, 1, 8, 6, {row}, {{"teXt", std::vector<uint8_t>(20, 'a')}});
    clsPNG png;
    // a pattern shows through the transparent pixels: cells of 8 in two colours
    png.ClearUp();
    png.setUseOwnerBkgdPattern(true);
    png.setPatternSize(8);
    png.setPatternColor(0x0000FF);
    png.setPatternColorBase(0x00FF00);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    const Px a = PixelAt(png.Image(), 1, 0), b = PixelAt(png.Image(), 9, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == Px{255, 0, 0, 255} && b == Px{0, 255, 0, 255}) ||
                (b == Px{255, 0, 0, 255} && a == Px{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{0, 0, 0, 255}));
    // a size below 4 is raised to 4 and keeps that value
    png.ClearUp();
    png.setUseOwnerBkgdPattern(true);
    png.setPatternSize(2);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(png.PatternSize(), 4);
    // opaque alphas: the background stays white and does not show
    png.ClearUp();
    png.setUseOwnerBkgdPattern(true);
    ASSERT_EQ(OpenBytes(png, Simple(2, 1, 8, 6, {{1, 2, 3, 255, 4, 5, 6, 255}},
                                    {{"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{1, 2, 3, 255}));
    // the owner image option without a picture: towards black
    png.ClearUp();
    png.setUseOwnerBkgdImage(true);
    EXPECT_FALSE(png.UseOwnerBkgdColor());
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{0, 0, 0, 255}));
    // a stored seed is tiled over the pattern background; an owner picture lies under the image
    clsDIB seed;
    ASSERT_TRUE(seed.CreateBlankDIB(2, 1, 32, 0x0000FF));
    gdi::SetPixel(seed.DIBhDC(), 1, 0, 0xFF0000);
    png.ClearUp();
    png.setUseOwnerBkgdPattern(true);
    png.StorePatternSeed(seed.DIBhDC(), 2, 1);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{0, 0, 255, 255})); // seed column 1
    EXPECT_EQ(PixelAt(png.Image(), 3, 0), (Px{0, 0, 255, 255}));
    png.ClearUp();
    png.setUseOwnerBkgdImage(true);
    clsDIB picture;
    ASSERT_TRUE(picture.CreateBlankDIB(16, 1, 32, 0x00FF00));
    png.StoreOwnerBkgdImage(picture.DIBhDC(), 16, 1);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 5, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 4, 0), (Px{0, 0, 0, 255}));
    // suspended with an owner colour: transparent pixels take it, opaque ones keep theirs
    png.ClearUp();
    png.setSuspendTransparency(true);
    png.setUseOwnerBkgdColor(true);
    png.setBKGDColorToUse(0xFF0000);
    ASSERT_EQ(OpenBytes(png, file.bytes), 0);
    EXPECT_EQ(PixelAt(png.Image(), 1, 0), (Px{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(png.Image(), 0, 0), (Px{0, 0, 0, 255}));
}

TEST(clsPNGPixels, DrawPNG) {
    clsPNG png;
    ASSERT_EQ(OpenBytes(png, Simple(2, 2, 8, 2, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 9, 9, 9}},
                                    {{"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    clsDIB target;
    ASSERT_TRUE(target.CreateBlankDIB(6, 6, 32, 0xFFFFFF));
    png.DrawPNG(target.DIBhDC(), 1, 1, 0, 0, true); // own size
    EXPECT_EQ(PixelAt(target, 1, 1).r, 255);
    EXPECT_EQ(PixelAt(target, 2, 2).b, 9);
    EXPECT_EQ(PixelAt(target, 3, 3).r, 255);         // untouched white
    png.DrawPNG(target.DIBhDC(), 0, 0, 4, 4, false); // stretched, colour on colour
    EXPECT_EQ(PixelAt(target, 3, 0).g, 255);
    EXPECT_EQ(PixelAt(target, 0, 3).b, 255);
    EXPECT_EQ(gdi::GetStretchBltMode(target.DIBhDC()), gdi::BLACKONWHITE); // restored
    clsPNG empty;
    empty.DrawPNG(target.DIBhDC(), 0, 0, 4, 4, false); // nothing to draw
}

// ---- the object -------------------------------------------------------------------------------------

TEST(clsPNGObject, DefaultsClearUpAndOptions) {
    clsPNG png;
    EXPECT_EQ(png.IDATchunkSplitSize(), 204800);
    EXPECT_EQ(png.PatternSize(), 8);
    EXPECT_EQ(png.PatternColor(), 0xC0C0C0);
    EXPECT_EQ(png.PatternColorBase(), 0xFFFFFF);
    EXPECT_EQ(png.ZLib_To_Use_On_Load(), 1);
    EXPECT_EQ(png.ZLib_To_Use_On_Save(), 1);
    EXPECT_EQ(png.BKGDchunkColorPerFile(), -1);
    EXPECT_EQ(png.ErrorNum(), 0);

    png.setUseOwnerBkgdColor(true);
    png.setUseOwnerBkgdPattern(true);
    EXPECT_FALSE(png.UseOwnerBkgdColor());
    png.setUseOwnerBkgdImage(true);
    EXPECT_FALSE(png.UseOwnerBkgdPattern());
    png.setUseOwnerBkgdImage(false);
    EXPECT_FALSE(png.UseOwnerBkgdColor());

    png.setSRGBrenderingIntent(5);
    EXPECT_EQ(png.SRGBrenderingIntent(), 0);
    png.setSRGBrenderingIntent(3);
    EXPECT_EQ(png.SRGBrenderingIntent(), 3);
    EXPECT_FALSE(png.SetAlphaBytes({}));
    EXPECT_TRUE(png.SetFilterBytes({1}));

    png.setUseOwnerBkgdImage(true);
    png.setInterlacing(1);
    png.setTranspColor(0x10);
    png.setHasTranspColor(true);
    png.setsRGB(1);
    png.OpenPNG("/no/such/file.png", gdi::kLayerLimit);
    png.ClearUp();
    EXPECT_TRUE(png.UseOwnerBkgdImage());
    EXPECT_EQ(png.Interlacing(), 1);
    EXPECT_EQ(png.TranspColor(), 0x10);
    EXPECT_FALSE(png.HasTranspColor());
    EXPECT_EQ(png.sRGB(), 0);
    EXPECT_EQ(png.ErrorNum(), 2); // ClearUp keeps the last code

    // A successful open leaves an earlier code in place.
    ASSERT_EQ(OpenBytes(png, Rgb2x1().bytes), 0);
    EXPECT_EQ(png.ErrorNum(), 2);

    int32_t v = 0x11223344;
    clsPNG::SwapBytesLong(v);
    EXPECT_EQ(v, 0x44332211);
    int16_t s = 0x1234;
    clsPNG::SwapBytesWord(s);
    EXPECT_EQ(s, 0x3412);
    EXPECT_FALSE(png.LibVersion().isEmpty());
}

TEST(clsPNGObject, SingleColourPalettes) {
    clsPNG png;
    EXPECT_TRUE(png.IsSingleColorInPLTE());
    ASSERT_EQ(
        OpenBytes(png, Simple(1, 1, 8, 3, {{0}},
                              {{"PLTE", {1, 2, 3, 1, 2, 3, 1, 2}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                           .bytes),
        0);
    EXPECT_TRUE(png.IsSingleColorInPLTE());
    png.ClearUp();
    ASSERT_EQ(OpenBytes(png, Simple(1, 1, 8, 3, {{0}},
                                    {{"PLTE", {1, 2, 3, 1, 2, 4}}, {"teXt", std::vector<uint8_t>(20, 'a')}})
                                 .bytes),
              0);
    EXPECT_FALSE(png.IsSingleColorInPLTE());
}

TEST(clsPNGObject, MessagesGoThroughTheHook) {
    const std::pair<int, const char *> table[] = {
        {2, "File not found."},
        {3, "Invalid PNG file."},
        {4, "Invalid PNG file signature."},
        {5, "Chunk name invalid or dislocated."},
        {6, "Will read pass the file end."},
        {7, "Invalid CRC check sum found."},
        {8, "Invalid image header (IHDR)."},
        {9, "Essential data chunks not present."},
        {10, "Critical chunk erroneoursly repeated."},
        {13, "zLib decompression failed."},
        {99, "Unexpected error occurred on open file."},
        {42, ""},
    };
    for (const auto &[code, text] : table)
        EXPECT_EQ(clsPNG::OpenErrorMessage(code), QString("Error: %1   %2").arg(code).arg(text));
    MessageCapture cap;
    clsPNG png;
    EXPECT_EQ(png.OpenPNG("/no/such.png", gdi::kLayerLimit), 2);
    EXPECT_EQ(cap.got.count, 0); // opening shows nothing
    png.FlagErrMsgOpen(7);
    EXPECT_EQ(cap.got.count, 1);
    EXPECT_EQ(cap.got.text, "Error: 7   Invalid CRC check sum found.");
    EXPECT_EQ(cap.got.title, "Quillora");
    EXPECT_EQ(cap.got.icon, codecs::MsgIcon::None);
}
