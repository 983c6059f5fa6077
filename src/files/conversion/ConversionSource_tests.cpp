// The conversion windows' loader on real files: each route and what it leaves (display and raw
// images, judged depth, PNG facts, the alpha plane with its top row first), the variants'
// differences, the size limits taken from headers, and hostile files.
#include "files/conversion/ConversionSource.h"

#include "codecs/icons/basICOaaa.h"
#include "codecs/reference_testkit.h"
#include "controls/ucViewportA.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "files/files_testkit.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/painting/Pictures.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

namespace {

using filestest::FilesTest;
using V = ConversionSource::Variant;

struct StandIn : ConversionSource {
    explicit StandIn(V v) : ConversionSource(v) {}
    clsDIB work;
    clsDIB &ScratchDIB() override { return work; }
};

// Pixel (x, y) counted from the top row, as 0xAARRGGBB.
uint32_t TopPx(const clsDIB &d, int x, int y) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    const BGRA p = v(x, d.BottomUp() ? y : d.DIBHeight() - 1 - y); // BottomUp() True: top-down rows
    return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

// A PNG written by libpng: colour type 2 (RGB, 0xRRGGBB pixels) or 3 (palette indices), with tRNS.
QString WritePng(const QString &path, int w, int h, int colorType,
                 const std::function<uint32_t(int, int)> &px, int trnsRGB = -1,
                 std::vector<uint32_t> palette = {}, int transparentIndex = -1) {
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    std::vector<png_byte> alphas;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        for (uint32_t c : palette)
            pal.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
        png_set_PLTE(png, info, pal.data(), int(pal.size()));
        if (transparentIndex >= 0) {
            alphas.assign(size_t(transparentIndex + 1), 255);
            alphas[size_t(transparentIndex)] = 0;
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        }
    } else if (trnsRGB >= 0) {
        png_color_16 c{};
        c.red = png_uint_16((trnsRGB >> 16) & 0xFF);
        c.green = png_uint_16((trnsRGB >> 8) & 0xFF);
        c.blue = png_uint_16(trnsRGB & 0xFF);
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    const int bpp = colorType == PNG_COLOR_TYPE_PALETTE ? 1 : 3;
    std::vector<png_byte> row(size_t(w) * bpp);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = px(x, y);
            if (bpp == 1)
                row[size_t(x)] = png_byte(v);
            else
                row[size_t(3 * x)] = png_byte(v >> 16), row[size_t(3 * x + 1)] = png_byte(v >> 8),
                               row[size_t(3 * x + 2)] = png_byte(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path;
}

// A 32-bit BMP (BI_RGB, rows bottom-up) of 0xAARRGGBB pixels counted from the top.
QString WriteBmp32(const QString &path, int w, int h, const std::function<uint32_t(int, int)> &px) {
    io::ByteWriter b;
    const uint32_t size = uint32_t(w) * h * 4;
    b.u8('B');
    b.u8('M');
    b.u32le(54 + size);
    b.u32le(0);
    b.u32le(54);
    b.u32le(40);
    b.i32le(w);
    b.i32le(h);
    b.u16le(1);
    b.u16le(32);
    b.u32le(0);
    b.u32le(size);
    b.fill(0, 16);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = px(x, y);
            b.u8(uint8_t(v)), b.u8(uint8_t(v >> 8)), b.u8(uint8_t(v >> 16)), b.u8(uint8_t(v >> 24));
        }
    return icotest::WriteBytes(path, b.buffer()) ? path : QString();
}

// A header of a format with sides the test chooses, and no pixels after it.
QString HostileHeader(const QString &path, const QString &kind, uint32_t w, uint32_t h) {
    io::ByteWriter b;
    if (kind == "bmp") {
        b.u8('B'), b.u8('M'), b.u32le(54), b.u32le(0), b.u32le(54), b.u32le(40), b.i32le(int32_t(w)),
            b.i32le(int32_t(h)), b.u16le(1), b.u16le(24), b.fill(0, 24);
    } else if (kind == "tga") {
        b.u8(0), b.u8(0), b.u8(2), b.fill(0, 9), b.u16le(uint16_t(w)), b.u16le(uint16_t(h)), b.u8(24),
            b.u8(0x20);
    } else if (kind == "png") {
        const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        for (uint8_t s : sig)
            b.u8(s);
        b.u32be(13), b.u8('I'), b.u8('H'), b.u8('D'), b.u8('R'), b.u32be(w), b.u32be(h), b.u8(8), b.u8(2),
            b.fill(0, 3), b.u32be(0);
    }
    return icotest::WriteBytes(path, b.buffer()) ? path : QString();
}

class LoaderTest : public FilesTest {};

TEST_F(LoaderTest, BmpAlphaGoesToThePlaneTopRowFirstAndTheDisplayIsMergedOverWhite) {
    // Top row transparent red, the rest opaque blue.
    const QString p =
        WriteBmp32(src + "a.bmp", 4, 3, [](int, int y) { return y == 0 ? 0x00FF0000u : 0xFF0000FFu; });
    for (V v : {V::BatchConvert, V::BatchResize}) {
        StandIn s(v);
        bool keep = true;
        ASSERT_TRUE(s.LoadImageFileToDIB(p, keep));
        EXPECT_FALSE(s.Busy);
        EXPECT_EQ(s.SourceBPP, 32);
        ASSERT_EQ(gAlphaPlane.count(1), 4);
        ASSERT_EQ(gAlphaPlane.count(2), 3);
        EXPECT_EQ(gAlphaPlane(1, 0), 0) << "row 0 is the top row";
        EXPECT_EQ(gAlphaPlane(1, 2), 255);
        EXPECT_EQ(TopPx(s.DIBdisp, 1, 0) & 0xFFFFFF, 0xFFFFFFu) << "merged over white";
        EXPECT_EQ(TopPx(s.DIBraw, 1, 0) & 0xFFFFFF, 0xFF0000u) << "own colours";
        EXPECT_EQ(TopPx(s.DIBdisp, 1, 2) & 0xFFFFFF, 0x0000FFu);
    }
}

// BMPs with alpha stored from either end (32 bits under every header, 16 bits with alpha masks):
// the display image is upright over white as ImageMagick composes the PNG of their samples, and
// the alpha plane, top row first, holds the PNG's alpha.
TEST_F(LoaderTest, AlphaBmpsOfEitherRowOrderGiveAnUprightDisplayAndPlane) {
    if (!reftest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    StandIn s(V::BatchConvert);
    for (const auto &c : reftest::BmpOverWhiteCases()) {
        if (c.file.contains(QLatin1String("zero-alpha")))
            continue;
        SCOPED_TRACE(c.file.toStdString());
        bool keep = true;
        ASSERT_TRUE(s.LoadImageFileToDIB(c.file, keep));
        EXPECT_EQ(s.SourceBPP, 32);
        EXPECT_EQ(reftest::OverWhiteMismatch([&](int x, int y) { return TopPx(s.DIBdisp, x, y) & 0xFFFFFF; },
                                             c.w, c.h, c.reference),
                  "");
        const auto rgba = reftest::Magick(c.reference, {}, "rgba");
        ASSERT_EQ(rgba.size(), size_t(c.w * c.h * 4));
        ASSERT_EQ(gAlphaPlane.count(1), c.w);
        ASSERT_EQ(gAlphaPlane.count(2), c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                wrong += gAlphaPlane(x, y) != rgba[size_t(y * c.w + x) * 4 + 3];
        EXPECT_EQ(wrong, 0) << "alpha values of the plane that differ";
    }
}

TEST_F(LoaderTest, RgbaPngWithAndWithoutTheGraphicsLibrary) {
    const QString p =
        WriteFile("a.png", icotest::PngData(
                               5, 4, [](int32_t, int32_t y) { return y < 2 ? 0x0000FF : 0x00FF00; },
                               [](int32_t, int32_t y) { return uint8_t(y == 0 ? 0 : 255); }));
    for (bool gdip : {true, false}) {
        gGdiPlusAvailable = gdip;
        StandIn s(V::BatchConvert);
        bool keep = true;
        ASSERT_TRUE(s.LoadImageFileToDIB(p, keep)) << gdip;
        EXPECT_EQ(s.SourceBPP, 32);
        EXPECT_FALSE(s.PNGBelow32BPP);
        ASSERT_EQ(gAlphaPlane.count(1), 5) << gdip;
        EXPECT_EQ(gAlphaPlane(2, 0), 0) << gdip;
        EXPECT_EQ(gAlphaPlane(2, 3), 255) << gdip;
        EXPECT_EQ(TopPx(s.DIBdisp, 2, 0) & 0xFFFFFF, 0xFFFFFFu) << gdip;
        EXPECT_EQ(TopPx(s.DIBraw, 2, 1) & 0xFFFFFF, 0xFF0000u) << gdip;
        // A preview keeps no alpha: through the library it still judges 32, through the decoder it
        // judges the merged colours.
        bool preview = false;
        ASSERT_TRUE(s.LoadImageFileToDIB(p, preview));
        EXPECT_EQ(gAlphaPlane.size(), 1u);
        if (gdip)
            EXPECT_EQ(s.SourceBPP, 32);
        else
            EXPECT_LE(s.SourceBPP, 24);
        EXPECT_EQ(TopPx(s.DIBraw, 2, 0), TopPx(s.DIBdisp, 2, 0));
    }
}

TEST_F(LoaderTest, PngTransparentColourRedrawnAndRecordedByTheResizeWindow) {
    auto grid = [](int x, int) { return x == 0 ? 0x00FF00u : 0x336699u; };
    struct Case {
        const char *name;
        int colorType;
        int trns;
        bool redrawn;         // the transparent pixels keep the colour
        int32_t resizeColour; // PNGTranspColor of the resize window
    };
    const Case cases[] = {
        {"green.png", PNG_COLOR_TYPE_RGB, 0x00FF00, true, 0x00FF00},
        {"black.png", PNG_COLOR_TYPE_RGB, 0x000000, true, 0x000000},
        {"white.png", PNG_COLOR_TYPE_RGB, 0xFFFFFF, false, 0xFFFFFF},
        {"pal.png", PNG_COLOR_TYPE_PALETTE, -1, true, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        QString p;
        if (c.colorType == PNG_COLOR_TYPE_PALETTE)
            p = WritePng(
                src + c.name, 4, 2, c.colorType, [](int x, int) { return x == 0 ? 1u : 0u; }, -1,
                {0x336699, 0x00FF00}, 1);
        else
            p = WritePng(
                src + c.name, 4, 2, c.colorType,
                [&](int x, int y) { return x == 0 ? uint32_t(c.trns) : grid(x, y); }, c.trns);
        StandIn s(V::BatchResize);
        bool keep = true;
        ASSERT_TRUE(s.LoadImageFileToDIB(p, keep)) << c.name;
        EXPECT_TRUE(s.PNGBelow32BPP) << c.name;
        EXPECT_TRUE(s.PNGHasTranspColor) << c.name;
        EXPECT_EQ(s.PNGTranspColor, c.resizeColour) << c.name;
        const int want = c.colorType == PNG_COLOR_TYPE_PALETTE ? 0x00FF00 : c.trns;
        if (c.redrawn && c.colorType != PNG_COLOR_TYPE_PALETTE) {
            EXPECT_EQ(TopPx(s.DIBdisp, 0, 0) & 0xFFFFFF, uint32_t(want)) << c.name;
        }
        StandIn b(V::BatchConvert);
        ASSERT_TRUE(b.LoadImageFileToDIB(p, keep));
        EXPECT_FALSE(b.PNGHasTranspColor) << "only the resize window records it";
    }
}

TEST_F(LoaderTest, GifAndJpegReportFixedDepthsTgaKeepsAlphaAndTheResizeWindowHasNoPcx) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QString gif = Make("g.gif", {"-size", "8x8", "xc:white", "-fill", "black", "-draw", "point 1,1"});
    const QString jpg = Make("j.jpg", {"-size", "8x8", "xc:black"});
    const QString tga = Make(
        "t.tga", {"-size", "8x6", "xc:red", "-alpha", "set", "-channel", "A", "-fx", "j==0?0:1", "+channel"});
    const QString pcx = Make("p.pcx", {"-size", "6x5", "xc:red", "-alpha", "off", "-type", "TrueColor"});
    ASSERT_FALSE(gif.isEmpty() || jpg.isEmpty() || tga.isEmpty() || pcx.isEmpty());
    StandIn s(V::BatchConvert);
    bool keep = true;
    ASSERT_TRUE(s.LoadImageFileToDIB(gif, keep));
    EXPECT_EQ(s.SourceBPP, 8);
    ASSERT_TRUE(s.LoadImageFileToDIB(jpg, keep));
    EXPECT_EQ(s.SourceBPP, 24) << "whatever their content";
    ASSERT_TRUE(s.LoadImageFileToDIB(tga, keep));
    EXPECT_EQ(s.SourceBPP, 32);
    ASSERT_EQ(gAlphaPlane.count(2), 6);
    // The plane's rows are the display's rows: transparent exactly where the display shows white.
    int transparentRows = 0;
    for (int y = 0; y < 6; ++y) {
        const bool white = (TopPx(s.DIBdisp, 0, y) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_EQ(gAlphaPlane(0, y), white ? 0 : 255) << y;
        transparentRows += white ? 1 : 0;
    }
    EXPECT_EQ(transparentRows, 1);
    ASSERT_TRUE(s.LoadImageFileToDIB(pcx, keep));
    EXPECT_EQ(s.DIBdisp.DIBWidth(), 6);
    StandIn r(V::BatchResize);
    EXPECT_FALSE(r.LoadImageFileToDIB(pcx, keep)) << "handed to the picture loader, which cannot read it";
    EXPECT_FALSE(r.Busy);
}

TEST_F(LoaderTest, PicturesAreDecodedIntoTheDisplayImageAsThePictureLoaderPaintsThem) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    // Odd widths (rows of their own length), a grey JPEG and a GIF with a transparent colour.
    const QString jpg = Make("n.jpg", {"-size", "37x23", "plasma:", "-quality", "90"});
    const QString grey = Make("g.jpg", {"-size", "9x5", "gradient:", "-colorspace", "Gray"});
    const QString gif = Make(
        "t.gif", {"-size", "7x4", "xc:red", "-fill", "blue", "-draw", "point 1,0", "-transparent", "blue"});
    ASSERT_FALSE(jpg.isEmpty() || grey.isEmpty() || gif.isEmpty());
    for (const QString &p : {jpg, grey, gif}) {
        clsDIB painted;
        const gdi::PicturePtr pic = ui::Pictures::LoadPicture(p, kPictureLimit);
        ASSERT_TRUE(pic && painted.CreateDIBFromPic(pic.get(), true)) << qPrintable(p);
        for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert}) {
            StandIn s(v);
            ui::MsgBoxService::ClearLog();
            bool keep = true;
            ASSERT_TRUE(s.LoadImageFileToDIB(p, keep)) << qPrintable(p);
            ASSERT_EQ(s.DIBdisp.DIBWidth() * 10000 + s.DIBdisp.DIBHeight(),
                      painted.DIBWidth() * 10000 + painted.DIBHeight());
            EXPECT_EQ(s.DIBdisp.BottomUp(), painted.BottomUp());
            EXPECT_FALSE(s.DIBdisp.DIBhasAlpha());
            EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(s.DIBdisp.DIBBitsPtr()), s.DIBdisp.DIBSize()),
                      QByteArray(reinterpret_cast<const char *>(painted.DIBBitsPtr()), painted.DIBSize()))
                << qPrintable(p) << " variant " << int(v);
            // Only the batch converter goes without the raw copy, which it reads for 32-bit sources alone.
            if (v == V::BatchConvert) {
                EXPECT_EQ(s.DIBraw.DIBhDIB(), 0u);
            } else if (v == V::BatchResize) {
                EXPECT_EQ(TopPx(s.DIBraw, 1, 0), TopPx(s.DIBdisp, 1, 0));
            }
        }
    }
    // A file whose content the reader does not know still fails as before.
    const QString junk = WriteFile("junk.jpg", icotest::Bytes(64, 0x5A));
    StandIn s(V::BatchConvert);
    bool keep = true;
    EXPECT_FALSE(s.LoadImageFileToDIB(junk, keep));
}

// A JPEG cut short is refused by every variant, as File > Open refuses it (the toolkit's reader
// alone would make up its missing rows); the single-file converter says so.
TEST_F(LoaderTest, ACutJpegIsRefusedByEveryVariant) {
    ASSERT_TRUE(filestest::HaveMagick());
    const QString whole = Make("w.jpg", {"-size", "64x48", "plasma:", "-quality", "90"});
    ASSERT_FALSE(whole.isEmpty());
    const icotest::Bytes bytes = icotest::ReadBytes(whole);
    for (const char *name : {"cut.jpg", "cut.jpeg", "cut.jpe"}) {
        const QString cut =
            WriteFile(name, icotest::Bytes(bytes.begin(), bytes.begin() + long(bytes.size() * 6 / 10)));
        SCOPED_TRACE(name);
        for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert}) {
            StandIn s(v);
            ui::MsgBoxService::ClearLog();
            bool keep = true;
            EXPECT_FALSE(s.LoadImageFileToDIB(cut, keep)) << int(v);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), v == V::FileConvert
                                                        ? QStringList{cut + "\r\nFailed to load this file."}
                                                        : QStringList());
            ASSERT_TRUE(s.LoadImageFileToDIB(whole, keep));
            EXPECT_EQ(s.DIBdisp.DIBWidth(), 64);
            EXPECT_EQ(s.SourceBPP, 24);
        }
    }
}

// A progressive JPEG of scans up to the bound converts, one past it is refused as a broken file by
// every variant, with the graphics library and without it (the toolkit's reader would read every
// scan); the found file of 5,000 scans over 4000 x 4000 is refused within its picture's memory.
TEST_F(LoaderTest, JpegsOfMoreScansThanTheBoundAreRefusedByEveryVariant) {
    const QString at = WriteFile("at.jpg", jpegtest::ProgressiveJPEG(48, 40, gdiplus::kMaxJpegScans));
    const QString past = WriteFile("past.jpg", jpegtest::ProgressiveJPEG(48, 40, gdiplus::kMaxJpegScans + 1));
    const auto refused = [](V v, const QString &path) {
        StandIn s(v);
        ui::MsgBoxService::ClearLog();
        bool keep = true;
        return !s.LoadImageFileToDIB(path, keep) &&
               ui::MsgBoxService::Prompts() == (v == V::FileConvert
                                                    ? QStringList{path + "\r\nFailed to load this file."}
                                                    : QStringList());
    };
    for (const bool gdip : {true, false})
        for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert}) {
            SCOPED_TRACE(std::to_string(gdip) + " " + std::to_string(int(v)));
            gGdiPlusAvailable = gdip;
            StandIn s(v);
            bool keep = true;
            ASSERT_TRUE(s.LoadImageFileToDIB(at, keep));
            EXPECT_EQ(s.DIBdisp.DIBWidth(), 48);
            EXPECT_TRUE(refused(v, past));
        }
    gGdiPlusAvailable = true;
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20, [&] {
        return refused(V::BatchConvert, jpegtest::FoundManyScans()) &&
               refused(V::BatchResize, jpegtest::FoundManyScans());
    }));
}

TEST_F(LoaderTest, IconsGiveTheirFirstImageWithTheMaskInTheAlphaAndAnimatedCursorsTheirFirstFrame) {
    using namespace icotest;
    BmpEntry e32;
    e32.w = e32.h = 16;
    e32.pixel = [](int32_t, int32_t) { return uint32_t(Rgb(255, 0, 0)); };
    e32.alpha = [](int32_t, int32_t) { return uint8_t(200); };
    e32.transparent = [](int32_t x, int32_t y) { return x < 4 && y < 4; }; // the top-left corner
    BmpEntry e8;
    e8.w = e8.h = 32;
    e8.bpp = 8;
    e8.palette = {Rgb(0, 0, 255)};
    const QString ico = WriteFile("two.ico", IconFile(1, {Entry(e32), Entry(e8)}));
    StandIn s(V::BatchConvert);
    bool keep = true;
    ASSERT_TRUE(s.LoadImageFileToDIB(ico, keep));
    EXPECT_EQ(s.DIBdisp.DIBWidth(), 16) << "the first image, without asking";
    EXPECT_EQ(s.SourceBPP, 32);
    ASSERT_EQ(gAlphaPlane.count(1), 16);
    EXPECT_EQ(gAlphaPlane(1, 1), 0) << "transparent in the mask";
    EXPECT_EQ(gAlphaPlane(10, 10), 200);
    EXPECT_EQ(gAlphaPlane(1, 12), 200) << "the mask's corner is the top one";

    const Bytes cur = IconFile(2, {Entry(e8)});
    const QString ani = WriteFile("a.ani", Riff({Anih(2, 2, 10), FrameList({cur, cur})}));
    ASSERT_TRUE(s.LoadImageFileToDIB(ani, keep));
    EXPECT_EQ(s.DIBdisp.DIBWidth(), 32);
    EXPECT_EQ(s.SourceBPP, 8);
    EXPECT_FALSE(QFile::exists(ProgramTempFolder() + "ANI_Tmp_00"));
    EXPECT_FALSE(s.LoadImageFileToDIB(WriteFile("bad.ani", Bytes{'R', 'I', 'F', 'F'}), keep));
}

TEST_F(LoaderTest, LimitsFromTheHeaderHoldOnEveryRouteOfEveryVariant) {
    StandIn s(V::BatchConvert);
    bool keep = true;
    // Headers beyond the limits fail at once, whatever follows them (nothing does).
    EXPECT_FALSE(s.LoadImageFileToDIB(HostileHeader(src + "big.bmp", "bmp", 5000, 5001), keep));
    EXPECT_FALSE(s.LoadImageFileToDIB(HostileHeader(src + "big.png", "png", 32761, 1), keep));
    EXPECT_FALSE(s.LoadImageFileToDIB(HostileHeader(src + "big.tga", "tga", 60000, 60000), keep));
    EXPECT_FALSE(s.LoadImageFileToDIB(HostileHeader(src + "huge.png", "png", 0x7FFFFFFF, 0x7FFFFFFF), keep));
    // The side limit itself.
    const QString wide =
        WritePng(src + "wide.png", 32760, 1, PNG_COLOR_TYPE_RGB, [](int, int) { return 0u; });
    EXPECT_TRUE(s.LoadImageFileToDIB(wide, keep));
    const QString wider =
        WritePng(src + "wider.png", 32761, 1, PNG_COLOR_TYPE_RGB, [](int, int) { return 0u; });
    EXPECT_FALSE(s.LoadImageFileToDIB(wider, keep));
    EXPECT_FALSE(s.Busy);

    // The single-file converter holds the sides too, on every route, and says why it refuses:
    // legal pictures 32,761 pixels wide (a TGA, a GIF, a JPEG, a bitmap) are refused by every
    // variant, with its message for the route; one of 32,760 opens.
    io::ByteWriter t;
    t.u8(0), t.u8(0), t.u8(2), t.fill(0, 9), t.u16le(32761), t.u16le(1), t.u8(24), t.u8(0x20);
    t.fill(0x40, 32761 * 3);
    const QString tga = WriteFile("wide.tga", t.buffer());
    const QString gif = WriteFile("wide.gif", oversize::GIFScreen(32761, 1));
    const QString jpeg = WriteFile("wide.jpg", jpegtest::FlatGreyJPEG(32761, 8, false));
    WriteBmp32(src + "w.bmp", 32761, 1, [](int, int) { return 0xFF102030u; });
    StandIn f(V::FileConvert);
    const struct {
        QString file, message;
    } refused[] = {{tga, "Image size exceed the max allowed"},
                   {gif, "Image size exceed the max allowed"},
                   {jpeg, "Image size exceed the max allowed"},
                   {src + "w.bmp", "Incoming image exceeds max size allowed."}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.file.toStdString());
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(f.LoadImageFile(c.file));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{c.message});
        EXPECT_FALSE(s.LoadImageFileToDIB(c.file, keep));
        StandIn r(V::BatchResize);
        EXPECT_FALSE(r.LoadImageFileToDIB(c.file, keep));
    }
    ui::MsgBoxService::ClearLog();
    EXPECT_TRUE(f.LoadImageFile(WriteFile("edge.gif", oversize::GIFScreen(32760, 1))));
    EXPECT_EQ(f.FileInfo.Width, 32760);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(f.LoadImageFile(HostileHeader(src + "big2.tga", "tga", 6000, 6000)));
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Image size exceed the max allowed"});
}

TEST_F(LoaderTest, ExtensionsAndTheSingleFileConvertersMessagesAndRecord) {
    StandIn s(V::BatchConvert);
    bool keep = true;
    for (const char *n : {"noext", "a.xy", "b.c"})
        EXPECT_FALSE(s.LoadImageFileToDIB(makeFile(n), keep)) << n;
    EXPECT_FALSE(s.Busy);
    const QString apng = WriteFile("a.apng", icotest::PngData(
                                                 2, 2, [](int32_t, int32_t) { return 0; },
                                                 [](int32_t, int32_t) { return uint8_t(255); }));
    EXPECT_TRUE(s.LoadImageFileToDIB(apng, keep));

    StandIn f(V::FileConvert);
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(f.LoadImageFile(apng));
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{apng + "\r\nFile format not allowed for"});
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(f.LoadImageFile(makeFile("x.ab")));
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{gDataFolder + "x.ab\r\nFile does not have file extension/file format unknown."});
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(f.LoadImageFile(src + "missing.png"));
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{src + "missing.png\r\nFile not found"});
    EXPECT_EQ(ui::MsgBoxService::Log().back().title, QString("Quillora"));

    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QString jpeg = Make("p.jpeg", {"-size", "10x7", "xc:gray"});
    ASSERT_TRUE(f.LoadImageFile(jpeg));
    EXPECT_EQ(f.FileInfo.FileExt, QString(".JPE"));
    EXPECT_EQ(f.FileInfo.BPP, 24);
    EXPECT_EQ(f.FileInfo.Colors, -1);
    EXPECT_EQ(f.FileInfo.Width, 10);
    const QString pcx = Make("p.pcx", {"-size", "16x16", "xc:black", "-fill", "white", "-draw", "point 0,0",
                                       "-alpha", "off", "-type", "Bilevel"});
    ASSERT_TRUE(f.LoadImageFile(pcx));
    EXPECT_EQ(f.SourceBPP, 1);
    EXPECT_EQ(f.FileInfo.Colors, 2);
}

// The single-file converter's finish on a stand-in of its window: the viewer gets the image, the
// status panels the path, the size and the depth; a failed load leaves them empty.
TEST_F(LoaderTest, TheSingleFileConvertersFinishFillsTheViewerAndTheStatusPanels) {
    uitest::TestForm form;
    form.setScaleMode(ui::vbPixels);
    ucViewportA viewer(form, "Viewport");
    viewer.Move(0, 0, 60, 40);
    ui::Label p0(form, "lblStatusPanel0"), p1(form, "lblStatusPanel1"), p2(form, "lblStatusPanel2"),
        p3(form, "lblStatusPanel3");
    StandIn f(V::FileConvert);
    f.Viewport = &viewer;
    f.lblStatusPanel = {&p0, &p1, &p2, &p3};
    const QString p =
        WriteBmp32(src + "s.bmp", 90, 30, [](int x, int) { return x < 45 ? 0xFF000000u : 0xFFFFFFFFu; });
    ASSERT_TRUE(f.LoadImageFile(p));
    EXPECT_EQ(viewer.DIB.DIBWidth(), 90);
    EXPECT_EQ(viewer.DIB.DIBHeight(), 30);
    EXPECT_EQ(p0.Caption(), ShortenPathForDisplay(p, 80));
    EXPECT_EQ(p2.Caption(), QString("90 x 30"));
    EXPECT_EQ(p3.Caption(), QString("32 BPP")) << "a 32-bit BMP keeps its own depth";
    EXPECT_EQ(f.FileInfo.FileExt, QString(".BMP"));
    EXPECT_EQ(f.FileInfo.Colors, -1);
    EXPECT_FALSE(f.LoadImageFile(makeFile("src/bad.bmp", "BM")));
    EXPECT_EQ(viewer.DIB.DIBhDIB(), 0u) << "the display was reset before the load";
    EXPECT_EQ(p2.Caption(), QString());
    EXPECT_EQ(f.FileInfo.Width, 0);
}

// Corrupt and hostile files of the conformance suites: every one is refused or loaded, never a crash.
TEST_F(LoaderTest, ConformanceSuitesCorruptFilesAreRefusedCleanly) {
    const QString root = QStringLiteral(QUILLORA_TESTDATA_DIR "/");
    StandIn s(V::BatchConvert);
    int corrupt = 0, refused = 0;
    for (const QString &dir : {root + "pngsuite/png", root + "bmpsuite/b", root + "bmpsuite/q"}) {
        QDirIterator it(dir, QDir::Files);
        while (it.hasNext()) {
            const QString p = it.next();
            bool keep = true;
            const bool ok = s.LoadImageFileToDIB(p, keep);
            EXPECT_FALSE(s.Busy);
            if (QFileInfo(p).fileName().startsWith('x')) {
                ++corrupt;
                refused += ok ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(refused, corrupt) << "the corrupt PNGs are refused";
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) and the
// hostile TIFFs (codings without a bound, blocks sharing their bytes, a page one row or one column
// over the limits, a BigTIFF), each under its own name and others, are refused by the three
// variants within 150 MB, the single-file converter with its message for a picture over its limit
// (for the BigTIFF, which no reader here takes, that of a file it cannot read): before, the
// toolkit's reader spent a gigabyte on the PNG and made the GIF up at its stated size.
TEST_F(LoaderTest, FilesStatingHugePicturesAreRefusedByEveryVariantWithinBoundedMemory) {
    // The bitmap's pixels are not there; a TIFF, read by its bytes under any name, states its size
    // in its header.
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims() + gditest::FoundTiffUnderNames() + tifftest::HostileTiffs(true),
        size_t(150) << 20, [&](const QString &f) {
            const QString name = QFileInfo(f).fileName();
            const bool tiff =
                name.startsWith(QLatin1String("tiff-")) || name.startsWith(QLatin1String("hostile-"));
            const QString said = name == QLatin1String("bmp-argb4444-4000x4000-138-bytes.bmp")
                                     ? QStringLiteral("Failed to retrieve incoming image")
                                 : tiff && !name.contains(QLatin1String("bigtiff"))
                                     ? QStringLiteral("Incoming image exceeds max size allowed.")
                                     : f + QStringLiteral("\r\nFailed to load this file.");
            bool ok = true;
            for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert}) {
                StandIn s(v);
                ui::MsgBoxService::ClearLog();
                bool keep = true;
                const bool loaded = v == V::FileConvert ? s.LoadImageFile(f) : s.LoadImageFileToDIB(f, keep);
                const QStringList prompts = ui::MsgBoxService::Prompts();
                if (loaded || prompts != (v == V::FileConvert ? QStringList{said} : QStringList())) {
                    std::fprintf(stderr, "variant %d loaded %d: %s\n", int(v), loaded,
                                 qPrintable(prompts.join('|')));
                    ok = false;
                }
            }
            return ok;
        });
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names, and a JPEG whose first
// marker follows a fill byte under the GIF's and the PNG's, loads in every variant by its bytes,
// silently, with the display image and the depth it has under its own name; bytes that are no
// picture and pictures cut short are refused, with the single-file converter's message, and so are
// pictures whose names are no format the windows take (the batches read "photo.JPG.bak" and
// "photo.png.~1~" by their bytes).
TEST_F(LoaderTest, PicturesUnderEachOtherFormatsNameLoadAsUnderTheirOwnInEveryVariant) {
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(src.chopped(1));
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    const auto pixels = [](const clsDIB &d) {
        std::vector<uint32_t> p;
        for (int y = 0; y < d.DIBHeight(); ++y)
            for (int x = 0; x < d.DIBWidth(); ++x)
                p.push_back(TopPx(d, x, y) & 0xFFFFFF);
        return p;
    };
    for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert})
        for (const misnamed::Case &c : cases) {
            SCOPED_TRACE(c.label + " in variant " + std::to_string(int(v)));
            StandIn right(v), named(v);
            bool keep = true;
            ASSERT_TRUE(v == V::FileConvert ? right.LoadImageFile(c.right)
                                            : right.LoadImageFileToDIB(c.right, keep));
            ASSERT_EQ(right.DIBdisp.DIBWidth(), misnamed::kSide);
            ui::MsgBoxService::ClearLog();
            ASSERT_TRUE(v == V::FileConvert ? named.LoadImageFile(c.path)
                                            : named.LoadImageFileToDIB(c.path, keep))
                << ui::MsgBoxService::Prompts().join('|').toStdString();
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
            EXPECT_EQ(pixels(named.DIBdisp), pixels(right.DIBdisp));
            EXPECT_EQ(named.SourceBPP, right.SourceBPP);
        }
    for (const misnamed::Refused &r : misnamed::WriteRefused(src.chopped(1)))
        for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert}) {
            SCOPED_TRACE(r.label + " in variant " + std::to_string(int(v)));
            StandIn s(v);
            ui::MsgBoxService::ClearLog();
            bool keep = true;
            EXPECT_FALSE(v == V::FileConvert ? s.LoadImageFile(r.path) : s.LoadImageFileToDIB(r.path, keep));
            EXPECT_EQ(ui::MsgBoxService::Prompts(),
                      v == V::FileConvert ? QStringList{r.path + "\r\nFailed to load this file."}
                                          : QStringList());
        }
    const QStringList unknown = filestest::WriteUnknownNames(src.chopped(1));
    ASSERT_EQ(unknown.size(), 3);
    for (const QString &u : unknown)
        for (V v : {V::BatchConvert, V::BatchResize, V::FileConvert}) {
            SCOPED_TRACE(u.toStdString() + " in variant " + std::to_string(int(v)));
            StandIn s(v);
            ui::MsgBoxService::ClearLog();
            bool keep = true;
            EXPECT_FALSE(v == V::FileConvert ? s.LoadImageFile(u) : s.LoadImageFileToDIB(u, keep));
            // "g.x" has no extension of three or four letters.
            const QString said = u.endsWith(".x") ? "File does not have file extension/file format unknown."
                                                  : "File format not allowed for";
            EXPECT_EQ(ui::MsgBoxService::Prompts(),
                      v == V::FileConvert ? QStringList{u + "\r\n" + said} : QStringList());
        }
}

} // namespace
