// Icons, cursors and metafiles as images: every entry depth with its mask, PNG-compressed entries,
// the choice among entries, icons written by ImageMagick, Inkscape's metafiles against Inkscape's
// own rendering, sizes and transparency, drawing the result, and hostile files.
#include "platform/gdi/gdi_metafile.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Stream.h"
#include "platform/gdiplus/gdiplus_testkit.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/OutsideTools_testkit.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <functional>

using namespace gdiplus;
using gptest::At;

namespace {

using IconCodec = gptest::Session;
using MetafileCodec = gptest::Session;

std::unique_ptr<Image> Load(const std::vector<uint8_t> &bytes) {
    auto s = Stream::FromBytes(bytes);
    return s ? Image::FromStream(*s, kLayerLimit) : nullptr;
}

// ---- icon fixtures -----------------------------------------------------------------------------

using ColourAt = std::function<uint32_t(int, int)>; // straight 0xAARRGGBB
using ClearAt = std::function<bool(int, int)>;

uint32_t Palette(int k) {
    return 0xFF000000u | uint32_t(k * 0x3B1F7) % 0xFFFFFF;
}
int IndexAt(int x, int y, int bits) {
    return (x + 3 * y) % (1 << bits);
}
bool MaskAt(int x, int y) {
    return (x * 3 + y) % 5 == 0;
}

// A bitmap entry: header, colour table (for 8 bits or less), colour rows and AND mask rows, both
// bottom-up. At 8 bits or less the pixel at (x, y) is entry IndexAt of a table of Palette(), or
// with `solid` entry 0 everywhere, which is then that colour; above, colour(x, y) (its alpha
// byte written at 32 bits only).
std::vector<uint8_t> BitmapEntry(int w, int h, int bits, const ColourAt &colour, const ClearAt &clear,
                                 uint32_t solid = 0) {
    io::ByteWriter e;
    const int entries = bits <= 8 ? 1 << bits : 0;
    e.u32le(40), e.i32le(w), e.i32le(2 * h), e.u16le(1), e.u16le(uint16_t(bits)), e.u32le(0);
    e.u32le(0), e.u32le(0), e.u32le(0), e.u32le(0), e.u32le(0);
    for (int k = 0; k < entries; ++k)
        e.u32le((solid && k == 0 ? solid : Palette(k)) & 0xFFFFFF);
    const size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const int bit = x * bits;
                if (!solid)
                    row[size_t(bit / 8)] |= uint8_t(IndexAt(x, y, bits) << (8 - bits - bit % 8));
                break;
            }
            case 16: {
                const uint32_t v = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
                row[size_t(2 * x)] = uint8_t(v), row[size_t(2 * x + 1)] = uint8_t(v >> 8);
                break;
            }
            default:
                for (int k = 0; k < bits / 8; ++k)
                    row[size_t(x * bits / 8 + k)] = uint8_t(c >> (8 * k));
            }
        }
        e.bytes(row);
    }
    const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (clear(x, y))
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        e.bytes(row);
    }
    return e.buffer();
}

std::vector<uint8_t> PngEntry(const QImage &img) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::vector<uint8_t>(b.begin(), b.end());
}

struct DirEntry {
    int w, h, bits;
    std::vector<uint8_t> data;
};

// An icon (type 1) or cursor (type 2) file of the entries, in their order.
std::vector<uint8_t> IconFile(const std::vector<DirEntry> &entries, uint16_t type = 1) {
    io::ByteWriter f;
    f.u16le(0), f.u16le(type), f.u16le(uint16_t(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (const DirEntry &e : entries) {
        f.u8(uint8_t(e.w & 0xFF)), f.u8(uint8_t(e.h & 0xFF)), f.u8(0), f.u8(0);
        f.u16le(type == 2 ? 3 : 1), f.u16le(type == 2 ? 5 : uint16_t(e.bits)); // a cursor's hotspot
        f.u32le(uint32_t(e.data.size())), f.u32le(offset);
        offset += uint32_t(e.data.size());
    }
    for (const DirEntry &e : entries)
        f.bytes(e.data);
    return f.buffer();
}

// An entry of one opaque colour.
DirEntry Solid(int w, int h, int bits, uint32_t colour) {
    return {w, h, bits,
            BitmapEntry(
                w, h, bits, [colour](int, int) { return colour; }, [](int, int) { return false; }, colour)};
}

uint32_t QtAt(const QImage &q, int x, int y) {
    return uint32_t(q.pixel(x, y));
}

} // namespace

TEST_F(IconCodec, EveryEntryKindWithItsMask) {
    const auto pattern = [](int x, int y) { return gptest::Pattern(x, y, false); };
    const auto patternAlpha = [](int x, int y) {
        return gptest::Pattern(x, y, true) | (x == 0 && y == 0 ? 0xFF000000u : 0); // some alpha
    };
    const auto noAlpha = [](int x, int y) { return gptest::Pattern(x, y) & 0xFFFFFF; };
    struct Case {
        const char *name;
        int w, h, bits;
        ColourAt colour;
        uint16_t type;
        bool alphaFromMask; // else the entry's own alpha
    } cases[] = {
        {"1-bit, odd width", 13, 11, 1, pattern, 1, true},
        {"4-bit", 20, 20, 4, pattern, 1, true},
        {"8-bit cursor", 32, 32, 8, pattern, 2, true},
        {"16-bit", 9, 9, 16, pattern, 1, true},
        {"24-bit", 17, 15, 24, pattern, 1, true},
        {"32-bit with alpha", 24, 24, 32, patternAlpha, 1, false},
        {"32-bit, alpha all zero", 16, 16, 32, noAlpha, 1, true},
        {"256 x 256", 256, 256, 8, pattern, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file =
            IconFile({{c.w, c.h, c.bits, BitmapEntry(c.w, c.h, c.bits, c.colour, MaskAt)}}, c.type);
        auto img = Load(file);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->GetRawFormat(), ImageFormatIcon);
        EXPECT_EQ(img->GetPixelFormat(), PixelFormat32bppARGB);
        ASSERT_EQ(int(img->GetWidth()), c.w);
        ASSERT_EQ(int(img->GetHeight()), c.h);
        // Qt's icon reader as the second opinion (it knows no cursors, and leaves a 32-bit entry
        // without alpha clear where the mask is not)
        const QImage qt =
            c.type == 1 && !(c.bits == 32 && c.alphaFromMask)
                ? QImage::fromData(
                      QByteArray(reinterpret_cast<const char *>(file.data()), qsizetype(file.size())), "ICO")
                      .convertToFormat(QImage::Format_ARGB32)
                : QImage();
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t want = c.bits <= 8 ? Palette(IndexAt(x, y, c.bits)) : c.colour(x, y);
                if (c.bits == 16) // five bits a channel, widened
                    for (int k = 0; k < 24; k += 8) {
                        const uint32_t f = (want >> (k + 3)) & 31;
                        want = (want & ~(0xFFu << k)) | ((f << 3 | f >> 2) << k);
                    }
                if (c.alphaFromMask)
                    want = (want & 0xFFFFFF) | (MaskAt(x, y) ? 0 : 0xFF000000u);
                const uint32_t got = At(img->pixels(), x, y);
                wrong += got != want;
                if (!qt.isNull() && (want >> 24) == 255)
                    wrong += QtAt(qt, x, y) != got;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(IconCodec, PngEntriesDecodeAndTheLargestDeepestEntryIsShown) {
    QImage png(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            png.setPixel(x, y, gptest::Pattern(x, y, true));
    struct Case {
        const char *name;
        std::vector<DirEntry> entries;
        int w, h;
        uint32_t colour; // expected at (1, 1); 0 for the PNG pattern
    } cases[] = {
        {"a PNG entry alone", {{40, 30, 32, PngEntry(png)}}, 40, 30, 0},
        {"PNG beats smaller bitmaps",
         {{16, 16, 32, Solid(16, 16, 32, 0xFF102030).data}, {40, 30, 32, PngEntry(png)}},
         40,
         30,
         0},
        {"largest, then deepest, then first",
         {Solid(16, 16, 32, 0xFF111111), Solid(32, 32, 4, 0xFF800000), Solid(32, 32, 32, 0xFF00FF00),
          Solid(32, 32, 8, 0xFF0000FF), Solid(32, 32, 32, 0xFF123456)},
         32,
         32,
         0xFF00FF00},
        {"a wider entry wins over a deeper smaller one",
         {Solid(48, 16, 4, 0xFF000080), Solid(24, 24, 32, 0xFF00FF00)},
         48,
         16,
         0xFF000080},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Load(IconFile(c.entries));
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(int(img->GetWidth()), c.w);
        ASSERT_EQ(int(img->GetHeight()), c.h);
        EXPECT_EQ(img->GetPixelFormat(), PixelFormat32bppARGB);
        if (c.colour) {
            EXPECT_EQ(At(img->pixels(), 1, 1), c.colour);
            continue;
        }
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                wrong += At(img->pixels(), x, y) != gptest::Pattern(x, y, true);
        EXPECT_EQ(wrong, 0);
    }
    // the preferred entry damaged (its colour rows cut off): the next one is shown
    std::vector<DirEntry> two{Solid(32, 32, 32, 0xFF00FF00), Solid(16, 16, 32, 0xFF0000FF)};
    two[0].data.resize(40 + 32 * 32 * 2);
    auto img = Load(IconFile(two));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetWidth(), 16u);
    EXPECT_EQ(At(img->pixels(), 3, 3), 0xFF0000FFu);
}

namespace {

// Entry k of an icon's bytes as an icon file of that entry alone.
std::vector<uint8_t> EntryAlone(const std::vector<uint8_t> &inIcon, uint16_t k) {
    io::ByteReader r(inIcon);
    r.seek(6 + 16 * size_t(k));
    const uint8_t w = r.u8(), h = r.u8();
    r.seek(6 + 16 * size_t(k) + 8);
    const uint32_t size = r.u32le(), offset = r.u32le();
    const auto data = r.at(offset, size);
    if (r.failed() || data.size() != size)
        return {};
    return IconFile({{w, h, 32, {data.begin(), data.end()}}});
}

// The largest difference of a channel between our reading of an icon file and ImageMagick's reading
// of inReference (the same file, or the picture it holds; a clear pixel's colour not counted); -1
// when the sizes differ or ImageMagick reads nothing.
int WorstAgainstImageMagick(const QString &inFile, const QString &inReference) {
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> rgba = gptest::ConvertToRGBA(inReference, w, h);
    auto img = Image::FromFile(inFile, kLayerLimit);
    if (!img || rgba.size() != size_t(w) * size_t(h) * 4 || int(img->GetWidth()) != w ||
        int(img->GetHeight()) != h)
        return -1;
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t *q = &rgba[size_t(4 * (y * w + x))];
            const uint32_t want = uint32_t(q[3]) << 24 | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
            const uint32_t got = At(img->pixels(), x, y);
            worst = std::max(worst, q[3] ? gptest::ChannelDiff(got, want) : int(got >> 24));
        }
    return worst;
}

} // namespace

// ImageMagick's icons: each entry read as the release stores it (a bitmap with its mask or a PNG,
// its own choice), and a PNG entry of ImageMagick's PNG writer (asked for by name) wrapped in an icon
// directory here; each against ImageMagick's reading of it (of the PNG itself for the wrapped one).
// The gradient is rolled off its centre, so that it reads differently upside down or mirrored.
TEST_F(IconCodec, IconsWrittenByImageMagick) {
    if (!gptest::HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QString file = path("im.ico");
    QProcess p;
    p.start("convert",
            {"-size", "256x256", "radial-gradient:red-none", "-roll", "+70+40", "-define",
             "icon:auto-resize=16,48,256", file});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << testtools::ToolRelease("convert");
    auto bytes = sys::ReadFileBytes(file);
    ASSERT_TRUE(bytes);
    auto whole = Load(*bytes);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetWidth(), 256u);
    EXPECT_EQ(whole->GetHeight(), 256u);
    io::ByteReader r(*bytes);
    r.skip(4);
    const uint16_t count = r.u16le();
    ASSERT_EQ(count, 3);
    for (uint16_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        const QString one = path(QString("entry%1.ico").arg(k));
        const std::vector<uint8_t> alone = EntryAlone(*bytes, k);
        ASSERT_FALSE(alone.empty());
        ASSERT_TRUE(sys::WriteFileAtomic(one, alone));
        const int worst = WorstAgainstImageMagick(one, one);
        EXPECT_GE(worst, 0) << testtools::ToolRelease("convert");
        EXPECT_LE(worst, 1) << testtools::ToolRelease("convert");
    }

    const QString png = path("im256.png");
    p.start("convert", {"-size", "256x256", "radial-gradient:red-none", "-roll", "+70+40", "PNG32:" + png});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << testtools::ToolRelease("convert");
    auto pngBytes = sys::ReadFileBytes(png);
    ASSERT_TRUE(pngBytes);
    ASSERT_EQ((*pngBytes)[0], 137);
    const QString wrapped = path("impng.ico");
    ASSERT_TRUE(sys::WriteFileAtomic(wrapped, IconFile({{256, 256, 32, *pngBytes}})));
    const int worst = WorstAgainstImageMagick(wrapped, png);
    EXPECT_GE(worst, 0) << testtools::ToolRelease("convert");
    EXPECT_LE(worst, 1) << testtools::ToolRelease("convert");
}

TEST_F(IconCodec, HostileIconsAreRefused) {
    const std::vector<uint8_t> good = IconFile({Solid(16, 16, 8, 0xFF00FF00), Solid(32, 32, 32, 0xFF0000FF)});
    ASSERT_NE(Load(good), nullptr);
    const size_t e0 = 6 + 32, e1 = e0 + Solid(16, 16, 8, 0).data.size(); // the entries' headers
    struct Patch {
        size_t at;
        uint32_t value;
        int bytes;
    };
    auto patched = [&](std::initializer_list<Patch> ps) {
        std::vector<uint8_t> b = good;
        for (const Patch &p : ps)
            for (int k = 0; k < p.bytes; ++k)
                b[p.at + size_t(k)] = uint8_t(p.value >> (8 * k));
        return b;
    };
    io::ByteWriter hugePng;
    for (uint8_t v : {137, 80, 78, 71, 13, 10, 26, 10})
        hugePng.u8(v);
    hugePng.u32be(13), hugePng.u32be(0x49484452), hugePng.u32be(100000), hugePng.u32be(100000);
    hugePng.u8(8), hugePng.u8(6), hugePng.u8(0), hugePng.u8(0), hugePng.u8(0), hugePng.u32be(0);
    std::vector<uint8_t> cutPng = PngEntry(QImage(16, 16, QImage::Format_RGB32));
    cutPng.resize(cutPng.size() - 30);
    const struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"directory cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"count beyond the directory", patched({{4, 0xFFFF, 2}})},
        {"offsets past the end", patched({{6 + 12, 0x7FFFFFF0, 4}, {6 + 16 + 12, uint32_t(good.size()), 4}})},
        {"offsets into the directory", patched({{6 + 12, 2, 4}, {6 + 16 + 12, 0, 4}})},
        {"widths too large", patched({{e0 + 4, 4096, 4}, {e1 + 4, 300, 4}})},
        {"heights negative and zero", patched({{e0 + 8, uint32_t(-32), 4}, {e1 + 8, 0, 4}})},
        {"colour table too long, depth unknown", patched({{e0 + 32, 257, 4}, {e1 + 14, 3, 2}})},
        {"compressed bitmaps", patched({{e0 + 16, 1, 4}, {e1 + 16, 2, 4}})},
        {"sizes of zero", patched({{6 + 8, 0, 4}, {6 + 16 + 8, 0, 4}})},
        {"a huge PNG entry", IconFile({{0, 0, 32, hugePng.buffer()}})},
        {"a PNG entry cut short", IconFile({{16, 16, 32, cutPng}})},
        {"not an icon", patched({{2, 3, 2}})},
        {"no entries", patched({{4, 0, 2}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), nullptr);
    }
    // every truncation of a valid file either fails or gives a whole entry
    for (size_t n = 0; n < good.size(); ++n) {
        auto img = Load(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)));
        if (img) {
            EXPECT_TRUE(img->GetWidth() == 16 || img->GetWidth() == 32) << n;
        }
    }
}

// ---- metafiles ---------------------------------------------------------------------------------

namespace {

const QString kMetafiles = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/metafiles/");

// A bare WMF whose window is (0, 0) - (w, h): a red rectangle over its left half, nothing else.
std::vector<uint8_t> HalfRedWmf(int w, int h) {
    io::ByteWriter x;
    for (int v : {1, 9, 0x300})
        x.u16le(uint16_t(v));
    x.u32le(0); // size in words, patched below
    x.u16le(2); // objects
    x.u32le(0);
    x.u16le(0);
    auto rec = [&](uint16_t fn, std::initializer_list<int> words) {
        x.u32le(uint32_t(3 + words.size()));
        x.u16le(fn);
        for (int v : words)
            x.u16le(uint16_t(v));
    };
    rec(0x0103, {gdi::MM_ANISOTROPIC});
    rec(0x020B, {0, 0});          // window origin
    rec(0x020C, {h, w});          // window extent
    rec(0x02FC, {0, 0xFF, 0, 0}); // object 0: a solid red brush
    rec(0x02FA, {5, 0, 0, 0, 0}); // object 1: the null pen
    rec(0x012D, {0});             // both selected
    rec(0x012D, {1});
    rec(0x041B, {h + h / 10, w / 2, -(h / 10), -(w / 10)}); // the left half and beyond
    rec(0x0000, {});
    x.patch32le(6, uint32_t(x.size() / 2));
    return x.buffer();
}

std::vector<uint8_t> Placeable(int16_t right, int16_t bottom, uint16_t inch,
                               const std::vector<uint8_t> &wmf) {
    io::ByteWriter p;
    p.u32le(gdi::kPlaceableKey);
    p.u16le(0);
    for (int16_t v : {int16_t(0), int16_t(0), right, bottom})
        p.i16le(v);
    p.u16le(inch);
    p.u32le(0);
    uint16_t sum = 0;
    io::ByteReader r(p.buffer());
    for (int i = 0; i < 10; ++i)
        sum ^= r.u16le();
    p.u16le(sum);
    p.bytes(wmf);
    return p.buffer();
}

// An EMF of 192 x 96 pixels at 96 pixels per inch: a red rectangle over its left half, nothing
// else.
std::vector<uint8_t> HalfRedEmf() {
    io::ByteWriter e;
    e.u32le(1), e.u32le(88);
    for (int v : {0, 0, 191, 95, 0, 0, 5080, 2540}) // bounds, frame
        e.i32le(v);
    e.u32le(0x464D4520), e.u32le(0x10000), e.u32le(0), e.u32le(6); // bytes patched below
    e.u16le(2), e.u16le(0), e.u32le(0), e.u32le(0), e.u32le(0);
    e.i32le(960), e.i32le(480), e.i32le(254), e.i32le(127);                          // the reference device
    e.u32le(39), e.u32le(24), e.u32le(1), e.u32le(0), e.u32le(0x0000FF), e.u32le(0); // brush 1: red
    e.u32le(37), e.u32le(12), e.u32le(1);                                            // selected
    e.u32le(37), e.u32le(12), e.u32le(0x80000008);                                   // the null pen
    e.u32le(43), e.u32le(24);
    for (int v : {-10, -10, 97, 107}) // rectangle beyond the left half's edges
        e.i32le(v);
    e.u32le(14), e.u32le(20), e.u32le(0), e.u32le(16), e.u32le(20); // end of file
    e.patch32le(48, uint32_t(e.size()));
    return e.buffer();
}

// An EMF of one stretched copy of a 960 x 480 picture (left half green, right half white) whose
// reference device has exactly 96 pixels per inch, with the given frame.
std::vector<uint8_t> GreenEmf(const QString &file, gdi::RECT frame, gdi::RECT dst) {
    gdi::MemorySurface s(960, 480, 0xFFFFFF);
    const gdi::HBRUSH b = gdi::CreateSolidBrush(gdi::RGB(0, 160, 0));
    gdi::FillRect(s.hDC(), gdi::RECT{0, 0, 480, 480}, b);
    gdi::DeleteObject(b);
    EXPECT_TRUE(gdi::WriteEnhMetaFileFromDC(file, s.hDC(), frame, dst, s.hDC(), gdi::RECT{0, 0, 960, 480}));
    auto bytes = sys::ReadFileBytes(file);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

} // namespace

TEST_F(MetafileCodec, InkscapePicturesAtTheirOwnSize) {
    // sizes: the EMF frames at their reference devices' 1200 pixels per inch, the placeable WMF
    // boxes at one pixel a unit (1200 units per inch)
    const struct Case {
        const char *file, *png;
        GUID raw;
        int w, h;
    } cases[] = {
        {"shapes.emf", "shapes.png", ImageFormatEMF, 2504, 1275},
        {"mixed.emf", "mixed.png", ImageFormatEMF, 2031, 1511},
        {"shapes.wmf", "shapes.png", ImageFormatWMF, 2499, 1249},
        {"mixed.wmf", "mixed.png", ImageFormatWMF, 1999, 1499},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto img = Image::FromFile(kMetafiles + c.file, kLayerLimit);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->GetRawFormat(), c.raw);
        ASSERT_EQ(int(img->GetWidth()), c.w);
        ASSERT_EQ(int(img->GetHeight()), c.h);
        // Inkscape's rendering (on its white page), 12.5 times smaller: wherever it is uniform over
        // 5 x 5 pixels (away from its smoothed edges), ours has its colour
        const QImage ref = QImage(kMetafiles + c.png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(ref.isNull());
        int compared = 0, coloured = 0, wrong = 0;
        for (int y = 2; y < ref.height() - 2; y += 3)
            for (int x = 2; x < ref.width() - 2; x += 3) {
                const uint32_t want = QtAt(ref, x, y);
                bool uniform = true;
                for (int dy = -2; dy <= 2 && uniform; ++dy)
                    for (int dx = -2; dx <= 2 && uniform; ++dx)
                        uniform = QtAt(ref, x + dx, y + dy) == want;
                if (!uniform || (want >> 24) != 255)
                    continue;
                const uint32_t got = At(img->pixels(), int(x * 12.5 + 6), int(y * 12.5 + 6));
                ++compared;
                wrong += gptest::ChannelDiff(got, want) > 8;
                coloured += want != 0xFFFFFFFF;
            }
        EXPECT_GT(compared, 300);
        EXPECT_GT(coloured, 100);
        EXPECT_LE(wrong, compared / 100) << compared;
    }
}

TEST_F(MetafileCodec, SizesFromHeadersAndTheCaps) {
    // exact pictures: EMF files at 96 pixels per inch (2 x 1 inches), a placeable WMF whose box
    // (200 x 100 units) is smaller than its window (1440 x 720), and the same WMF bare
    const std::vector<uint8_t> emf =
        GreenEmf(path("g.emf"), gdi::RECT{0, 0, 5080, 2540}, gdi::RECT{0, 0, 192, 96});
    const struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        GUID raw;
        int w, h;
        uint32_t left, right; // straight 0xAARRGGBB at a quarter and three quarters across
    } cases[] = {
        {"EMF", HalfRedEmf(), ImageFormatEMF, 192, 96, 0xFFFF0000, 0},
        {"EMF of our own writer", emf, ImageFormatEMF, 192, 96, 0xFF00A000, 0xFFFFFFFF},
        {"placeable WMF", Placeable(200, 100, 1440, HalfRedWmf(1440, 720)), ImageFormatWMF, 200, 100,
         0xFFFF0000, 0},
        {"bare WMF", HalfRedWmf(300, 100), ImageFormatWMF, 300, 100, 0xFFFF0000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Load(c.bytes);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->GetRawFormat(), c.raw);
        ASSERT_EQ(int(img->GetWidth()), c.w);
        ASSERT_EQ(int(img->GetHeight()), c.h);
        EXPECT_EQ(At(img->pixels(), c.w / 4, c.h / 2), c.left);
        EXPECT_EQ(At(img->pixels(), 3 * c.w / 4, c.h / 2), c.right);
        EXPECT_EQ(At(img->pixels(), c.w / 2 - 2, c.h - 1), c.left); // the whole window is fitted
        EXPECT_EQ(At(img->pixels(), c.w / 2 + 2, 0), c.right);
        // drawn over blue, the clear half shows the blue
        auto canvas = Image::Create(c.w, c.h, PixelFormat32bppARGB);
        ASSERT_NE(canvas, nullptr);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                std::memcpy(canvas->pixels().row(y) + 4 * x, "\xFF\x00\x00\xFF", 4);
        auto g = Graphics::FromImage(*canvas);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->DrawImage(*img, 0, 0, c.w, c.h, 0, 0, c.w, c.h, Unit::Pixel), Status::Ok);
        g.reset();
        EXPECT_EQ(At(canvas->pixels(), c.w / 4, c.h / 2), c.left);
        EXPECT_EQ(At(canvas->pixels(), 3 * c.w / 4, c.h / 2), c.right ? c.right : 0xFF0000FFu);
    }
    // a frame far beyond the caps: the picture comes smaller, its sides in the same ratio
    auto big = Load(GreenEmf(path("big.emf"), gdi::RECT{0, 0, 256 * 254000, 254000},
                             gdi::RECT{0, 0, 256 * 9600, 9600})); // 100 inches high
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetWidth(), 16384u);
    EXPECT_EQ(big->GetHeight(), 64u);
    EXPECT_EQ(At(big->pixels(), 4000, 32), 0xFF00A000u);
    // a few hundred bytes whose placeable box claims 23000 x 1250 units (19 inches at 1200 units
    // per inch, 28.75 million pixels): rendered within 2^22 pixels, never at the claimed size nor
    // at 16384 pixels wide (two planes of 58 MB for one small file)
    const std::vector<uint8_t> wide = Placeable(23000, 1250, 1200, HalfRedWmf(2300, 125));
    ASSERT_LT(wide.size(), 200u);
    auto far = Load(wide);
    ASSERT_NE(far, nullptr);
    const int fw = int(far->GetWidth()), fh = int(far->GetHeight());
    EXPECT_LE(int64_t(fw) * fh, int64_t(1) << 22) << fw << " x " << fh;
    EXPECT_GT(int64_t(fw) * fh, (int64_t(1) << 22) - 2 * fw) << "the budget is used";
    EXPECT_NEAR(double(fw) / fh, 23000.0 / 1250, 0.05);
    EXPECT_EQ(At(far->pixels(), fw / 4, fh / 2), 0xFFFF0000u);
    EXPECT_EQ(At(far->pixels(), 3 * fw / 4, fh / 2), 0u);
}

TEST_F(MetafileCodec, DamagedMetafilesAreRefused) {
    auto shapes = sys::ReadFileBytes(kMetafiles + "shapes.emf");
    ASSERT_TRUE(shapes);
    const std::vector<uint8_t> wmf = HalfRedWmf(300, 100);
    std::vector<uint8_t> overlong = wmf; // the rectangle record claims more words than there are
    overlong[overlong.size() - 6 - 14] = 0x40;
    std::vector<uint8_t> emptyFrame = *shapes; // frame and bounds both empty
    std::memset(emptyFrame.data() + 8, 0, 32);
    std::memset(emptyFrame.data() + 16, 0xFF, 8); // bounds (0, 0) - (-1, -1)
    const struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"EMF header cut short", std::vector<uint8_t>(shapes->begin(), shapes->begin() + 60)},
        {"EMF records cut short", std::vector<uint8_t>(shapes->begin(), shapes->begin() + 700)},
        {"EMF of no size", emptyFrame},
        {"WMF record running past the end", overlong},
        {"WMF of no size", HalfRedWmf(0, 0)},
        {"placeable header alone", Placeable(100, 100, 96, {})},
        {"placeable box empty, WMF of no size", Placeable(0, 0, 1440, HalfRedWmf(0, 0))},
        {"placeable header over junk", Placeable(100, 100, 96, std::vector<uint8_t>(64, 0x41))},
        {"junk", std::vector<uint8_t>(200, 0x41)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), nullptr);
    }
    // every cut of the WMF: refused or whole, never read beyond
    for (size_t n = 0; n < wmf.size(); ++n) {
        auto img = Load(std::vector<uint8_t>(wmf.begin(), wmf.begin() + std::ptrdiff_t(n)));
        if (img) {
            EXPECT_EQ(img->GetWidth(), 300u) << n;
        }
    }
}

TEST_F(MetafileCodec, EmptyMetafilesAreClearPicturesOfTheirSize) {
    // A header and an end record announcing 2048 x 2048 pixels: a clear picture of that size, whose
    // decoding takes no more memory than the picture.
    io::ByteWriter e;
    e.u32le(1), e.u32le(88);
    for (int v : {0, 0, 2047, 2047, 0, 0, 54187, 54187}) // bounds, frame: 2048 pixels at 96 per inch
        e.i32le(v);
    e.u32le(0x464D4520), e.u32le(0x10000), e.u32le(108), e.u32le(2);
    e.u16le(1), e.u16le(0), e.u32le(0), e.u32le(0), e.u32le(0);
    e.i32le(960), e.i32le(480), e.i32le(254), e.i32le(127);
    e.u32le(14), e.u32le(20), e.u32le(0), e.u32le(16), e.u32le(20);
    io::ByteWriter w;
    for (int v : {1, 9, 0x300})
        w.u16le(uint16_t(v));
    w.u32le(12), w.u16le(0), w.u32le(3), w.u16le(0);
    w.u32le(3), w.u16le(0); // the end record
    const struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"EMF", e.buffer()}, {"placeable WMF", Placeable(2048, 2048, 1440, w.buffer())}};
    const size_t picture = size_t(2048) * 2048 * 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Load(c.bytes);
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->GetWidth(), 2048u);
        ASSERT_EQ(img->GetHeight(), 2048u);
        bool clear = true;
        for (int32_t y = 0; y < 2048 && clear; ++y)
            clear = std::all_of(img->pixels().row(y), img->pixels().row(y) + 4 * 2048,
                                [](uint8_t b) { return b == 0; });
        EXPECT_TRUE(clear);
        img.reset();
        EXPECT_TRUE(gditest::RunsWithinMemory(picture + (size_t(8) << 20), [&] {
            auto again = Load(c.bytes);
            return again && again->GetWidth() == 2048u;
        }));
    }
}

TEST_F(MetafileCodec, HugelyScaledPicturesDecodeInBoundedMemory) {
    // headers that scale the records by tens of thousands over a picture of 40 x 40 pixels, with
    // transfers stretched across the whole scaled device that land beside the picture
    gditest::ExpectFoundMetafilesWithinMemory(size_t(16) << 20, [](const QString &file) {
        auto img = Image::FromFile(file, kLayerLimit);
        if (!img || img->GetWidth() != 40 || img->GetHeight() != 40)
            return false;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                if (At(img->pixels(), x, y) >> 24 != 0)
                    return false; // nothing of the records is on the picture
        return true;
    });
}
