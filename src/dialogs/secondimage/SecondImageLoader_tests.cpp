// The second-image loader of the tile, layer and comparison windows, on files made by ImageMagick,
// icotool and gifsicle and on files written here: every route over the codecs, the alpha and
// transparent-colour rules, the size limits applied before decoding, the three windows' messages
// and the clipboard paste.
#include "dialogs/secondimage/SecondImage_testkit.h"

#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGDIProc.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"

#include <QDataStream>
#include <QFileInfo>

namespace {

using sectest::HaveTool;
using sectest::LoaderHost;
using W = SecondImageLoader::Window;
using dlgtest::Rgb;

class Loader : public sectest::SecondImageTest {
protected:
    // Loads a file in a window's loader; the image (or nothing) comes back in `out`.
    bool Load(W w, const QString &file, clsDIB *out = nullptr) {
        LoaderHost h(w);
        const bool ok = h.loader.LoadFile(file);
        if (ok) {
            EXPECT_EQ(h.loader.LoadDIB.DIBWidth(), h.loader.W);
            EXPECT_EQ(h.loader.LoadDIB.DIBHeight(), h.loader.H);
            EXPECT_FALSE(h.loader.LoadDIB.DIBhasAlpha());
            EXPECT_EQ(h.picNoAutoRedraw.Picture(), nullptr) << "the boxes are emptied after a load";
            if (out)
                out->TakeImageFrom(h.loader.LoadDIB);
        } else {
            EXPECT_EQ(h.loader.LoadDIB.DIBhDIB(), 0u);
        }
        return ok;
    }
};

TEST_F(Loader, SizeLimitSidesAndPixels) {
    struct Case {
        int64_t w, h;
        bool ok;
    } cases[] = {{1, 1, true},      {32760, 763, true},  {32761, 1, false},
                 {1, 32761, false}, {5001, 5000, false}, {5000, 5000, true},
                 {0, 10, false},    {10, -1, false},     {65535, 65535, false}};
    for (const Case &c : cases)
        EXPECT_EQ(SecondImageLoader::PassesSizeLimit(c.w, c.h), c.ok) << c.w << " x " << c.h;
}

TEST_F(Loader, PNGWithAlphaOverWhiteOnBothRoutes) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    // Left half alpha 0.05 (13, under the cut-off), right half alpha 0.5 over pure red.
    const QString png =
        Magick("a.png", {"-size", "100x100", "xc:rgba(255,0,0,0.05)", "(", "-size", "50x100",
                         "xc:rgba(255,0,0,0.5)", ")", "-geometry", "+50+0", "-composite", "PNG32:-"});
    ASSERT_FALSE(png.isEmpty());
    for (bool gdip : {true, false}) {
        SCOPED_TRACE(gdip);
        gGdiPlusAvailable = gdip;
        clsDIB d;
        ASSERT_TRUE(Load(W::Layer, png, &d));
        EXPECT_EQ(d.DIBWidth(), 100);
        EXPECT_EQ(Px(d, 10, 10), 0xFFFFFFu) << "alpha of 25 or less is pure white";
        // Half opaque: blended by the alpha compositing of the imaging core.
        const uint32_t half = Px(d, 75, 50);
        EXPECT_EQ(half & 0xFF, 0xFFu);
        EXPECT_NEAR(int((half >> 8) & 0xFF), 127, 8);
        EXPECT_NEAR(int(half >> 16), 127, 8);
    }
}

TEST_F(Loader, PNGTransparentColourKeepsItsColourUnlessThePaletteHoldsPartialAlpha) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    // A 24-bit PNG whose tRNS names pure red.
    const QString rgb =
        Magick("t.png", {"-size", "20x20", "xc:red", "-fill", "blue", "-draw", "rectangle 0,0 9,19",
                         "-transparent", "red", "-define", "png:color-type=2", "PNG24:-"});
    ASSERT_FALSE(rgb.isEmpty());
    ASSERT_TRUE(ScanPNGChunks(rgb));
    ASSERT_EQ(gPNGTransparentColor, int32_t(Rgb(255, 0, 0))) << "the fixture has its tRNS colour";
    for (bool gdip : {true, false}) {
        SCOPED_TRACE(gdip);
        gGdiPlusAvailable = gdip;
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            clsDIB d;
            ASSERT_TRUE(Load(w, rgb, &d));
            EXPECT_EQ(Px(d, 15, 5), Rgb(255, 0, 0)) << "the transparent red stays red";
            EXPECT_EQ(Px(d, 2, 5), Rgb(0, 0, 255));
        }
    }
    // A palette PNG with partial alpha in its table: over white.
    const QString pal = Magick("p.png", {"-size", "20x20", "xc:rgba(0,0,255,0.04)", "-fill",
                                         "rgba(0,255,0,1)", "-draw", "rectangle 0,0 9,19", "PNG8:-"});
    ASSERT_FALSE(pal.isEmpty());
    ASSERT_TRUE(ScanPNGChunks(pal));
    gGdiPlusAvailable = true;
    clsDIB d;
    ASSERT_TRUE(Load(W::Comparison, pal, &d));
    EXPECT_EQ(Px(d, 15, 5), 0xFFFFFFu);
    EXPECT_EQ(Px(d, 3, 5), Rgb(0, 255, 0));
}

TEST_F(Loader, TGAAndPCXAgainstImageMagick) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    // A 32-bit TGA with alpha: 10 (under the cut-off) on the left, 128 on the right.
    const QString tga = Magick("a.tga", {"-size", "40x10", "xc:rgba(0,0,255,0.04)", "(", "-size", "20x10",
                                         "xc:rgba(0,0,255,0.5)", ")", "-geometry", "+20+0", "-composite",
                                         "-depth", "8", "TGA:-"});
    ASSERT_FALSE(tga.isEmpty());
    clsDIB d;
    ASSERT_TRUE(Load(W::Tile, tga, &d));
    EXPECT_EQ(Px(d, 5, 5), 0xFFFFFFu);
    const uint32_t half = Px(d, 30, 5);
    EXPECT_NEAR(int(half & 0xFF), 127, 8);
    EXPECT_EQ(half >> 16, 0xFFu);

    const QString pcx =
        Magick("a.pcx", {"-size", "30x20", "gradient:red-blue", "-type", "TrueColor", "PCX:-"});
    const QString ppm = Magick("a.ppm", {pcx, "-depth", "8", "PPM:-"});
    ASSERT_FALSE(pcx.isEmpty());
    ASSERT_TRUE(Load(W::Layer, pcx, &d));
    QFile f(ppm);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    const QByteArray pixels = all.right(30 * 20 * 3);
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 30; x += 4) {
            const int i = (y * 30 + x) * 3;
            EXPECT_EQ(Px(d, x, y), Rgb(uint8_t(pixels[i]), uint8_t(pixels[i + 1]), uint8_t(pixels[i + 2])));
        }
}

TEST_F(Loader, BMPAlphaIsCompositedUpToThreeMillionPixelsExceptInTheTileWindowAtTheThreshold) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    auto make = [&](int w, int h) {
        return Magick(QStringLiteral("b%1.bmp").arg(w),
                      {"-size", QStringLiteral("%1x%2").arg(w).arg(h), "xc:rgba(255,0,0,0.5)", "-define",
                       "bmp:format=bmp4", "-alpha", "on", "BMP:-"});
    };
    const QString at = make(2000, 1500), below = make(1999, 1500);
    ASSERT_FALSE(at.isEmpty());
    ASSERT_FALSE(below.isEmpty());
    auto blended = [](uint32_t c) { return (c & 0xFF) == 0xFF && ((c >> 8) & 0xFF) > 100; };
    struct Case {
        W w;
        const QString *file;
        bool composited;
    } cases[] = {{W::Layer, &at, true},
                 {W::Comparison, &at, true},
                 {W::Tile, &at, false},
                 {W::Tile, &below, true},
                 {W::Layer, &below, true}};
    for (const Case &c : cases) {
        clsDIB d;
        ASSERT_TRUE(Load(c.w, *c.file, &d));
        EXPECT_EQ(blended(Px(d, 100, 100)), c.composited) << int(c.w) << " " << c.file->toStdString();
        if (!c.composited) {
            EXPECT_EQ(Px(d, 100, 100), Rgb(255, 0, 0));
        }
    }
}

TEST_F(Loader, IconsAndCursorsWithoutChoiceAndTheComparisonsChooser) {
    if (!HaveTool("icotool") || !dlgtest::HaveConvert())
        GTEST_SKIP();
    const QString p16 = Magick("i16.png", {"-size", "16x16", "xc:red", "PNG32:-"});
    const QString p32 = Magick("i32.png", {"-size", "32x32", "xc:lime", "PNG32:-"});
    const QString p48 = Magick("i48.png", {"-size", "48x48", "xc:blue", "PNG32:-"});
    const QString ico = Path("multi.ico"), cur = Path("multi.cur");
    ASSERT_TRUE(sectest::Tool("icotool", {"-c", "-o", ico, p16, p32, p48}));
    ASSERT_TRUE(sectest::Tool("icotool", {"-c", "--cursor", "-o", cur, p48, p16}));
    for (W w : {W::Tile, W::Layer}) {
        clsDIB d;
        ASSERT_TRUE(Load(w, ico, &d));
        EXPECT_EQ(d.DIBWidth(), 32) << "the preferred 32 x 32 image, without asking";
        EXPECT_EQ(Px(d, 5, 5), Rgb(0, 255, 0));
        ASSERT_TRUE(Load(w, cur, &d));
        EXPECT_EQ(d.DIBWidth(), 48) << "a cursor's first image";
    }
    int asked = 0;
    const IconEntryChooser previous = SetIconEntryChooser([&](const QString &) {
        ++asked; // closed without a choice
    });
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Comparison, ico));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Invalid icon/cursor file.")});
    SetIconEntryChooser(previous);

    // Not an icon at all: each window's message.
    const QString bad = WriteBytes("bad.ico", QByteArray(100, 'x'));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Tile, bad));
    EXPECT_FALSE(Load(W::Layer, bad));
    EXPECT_EQ(Shown(), (QStringList{bad + "\r\n\r\nInvalid icon file\r\n\r\n", "Invalid icon/cursor file."}));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons & 0x70, ui::vbExclamation);
}

TEST_F(Loader, AnimatedCursorArrivesAsItsFirstFrameAt32) {
    using namespace icotest;
    auto frame = [](int32_t c) {
        BmpEntry e;
        e.w = e.h = 48, e.bpp = 24;
        e.pixel = [c](int32_t, int32_t) { return uint32_t(c); };
        DirEntry de = Entry(e, 3);
        de.bits = 4;
        return IconFile(2, {de});
    };
    const Bytes ani = Riff({Anih(2, 2, 10), FrameList({frame(icotest::Rgb(200, 10, 10)), frame(0x00FF00)})});
    const QString p =
        WriteBytes("c.ani", QByteArray(reinterpret_cast<const char *>(ani.data()), int(ani.size())));
    clsDIB d;
    ASSERT_TRUE(Load(W::Layer, p, &d));
    EXPECT_EQ(d.DIBWidth(), 32);
    EXPECT_EQ(d.DIBHeight(), 32);
    EXPECT_EQ(Px(d, 16, 16), Rgb(200, 10, 10));
    // A broken one ends silently.
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Tile, WriteBytes("b.ani", QByteArray(400, 'R'))));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(Loader, MetafilesRenderAtTheirNaturalSizeAndABrokenOneGivesEachWindowsMessage) {
    const QString folder = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/metafiles/");
    for (const char *name : {"shapes.emf", "shapes.wmf"}) {
        clsDIB d;
        ASSERT_TRUE(Load(W::Comparison, folder + QString::fromLatin1(name), &d)) << name;
        EXPECT_NEAR(d.DIBWidth(), 200, 2) << name;
        EXPECT_NEAR(d.DIBHeight(), 100, 2) << name;
    }
    const QString broken = WriteBytes("broken.emf", QByteArray(80, '\x01'));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Tile, broken));
    EXPECT_FALSE(Load(W::Layer, broken));
    EXPECT_EQ(Shown(), QStringList(2, QStringLiteral("Failed to retrieve incoming image")));
}

TEST_F(Loader, TileGIFTakesTheLogicalScreenAndItsTransparentColour) {
    if (!HaveTool("gifsicle") || !dlgtest::HaveConvert())
        GTEST_SKIP();
    // A 50 x 50 frame, its left half transparent (lime), at (20, 10) on a 200 x 100 screen.
    const QString small = Magick("f.gif", {"-size", "50x50", "xc:red", "-fill", "lime", "-draw",
                                           "rectangle 0,0 24,49", "-transparent", "lime", "GIF:-"});
    ASSERT_FALSE(small.isEmpty());
    const QString gif = Path("screen.gif");
    ASSERT_TRUE(
        sectest::Tool("gifsicle", {"--logical-screen", "200x100", "--position", "20,10", small, "-o", gif}));
    clsDIB d;
    ASSERT_TRUE(Load(W::Tile, gif, &d));
    ASSERT_EQ(d.DIBWidth(), 200);
    ASSERT_EQ(d.DIBHeight(), 100);
    EXPECT_EQ(Px(d, 30, 20), Rgb(255, 0, 0)) << "the frame lands at the top-left corner";
    const uint32_t transparent = Px(d, 5, 5);
    EXPECT_NE(transparent, Rgb(255, 0, 0));
    EXPECT_EQ(Px(d, 150, 80), transparent) << "outside the frame: the transparent colour";
    EXPECT_EQ(Px(d, 60, 60), transparent);
    // The other windows read it through the picture loader (its first frame at its own size).
    ASSERT_TRUE(Load(W::Layer, gif, &d));
    EXPECT_EQ(d.DIBWidth(), 200);
}

TEST_F(Loader, TileGIFOfAHugeLogicalScreenIsRefusedBeforeDecoding) {
    // A valid one-pixel image on a 65535 x 65535 logical screen.
    QByteArray b("GIF89a");
    QDataStream s(&b, QIODevice::Append);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(65535) << quint16(65535) << quint8(0x80) << quint8(0) << quint8(0);
    s << quint8(0) << quint8(0) << quint8(0) << quint8(255) << quint8(255) << quint8(255);
    s << quint8(0x2C) << quint16(0) << quint16(0) << quint16(1) << quint16(1) << quint8(0);
    s << quint8(2) << quint8(2) << quint8(0x44) << quint8(0x01) << quint8(0) << quint8(0x3B);
    const QString gif = WriteBytes("huge.gif", b);
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Tile, gif));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Incoming image exceeds max size allowed.")});
}

TEST_F(Loader, ExtensionsAndPathsEachWindowRefuses) {
    const QString jp = WriteBytes("x.jp", "x"), none = WriteBytes("noext", "x");
    const QString tif = WriteBytes("x.tif", "x");
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Tile, jp));
    EXPECT_FALSE(Load(W::Tile, none));
    const QString unknown = QStringLiteral("\r\nFile does not have file extension/file format unknown.");
    EXPECT_EQ(Shown(), (QStringList{jp + unknown, none + unknown}));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Comparison, "a.b"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("No file extension")});
    // Without the graphics library the tile window does not allow TIFF at all, and the other
    // windows explain the missing library.
    gGdiPlusAvailable = false;
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(Load(W::Tile, tif));
    EXPECT_EQ(Shown(), QStringList{tif + QStringLiteral("\r\nFile format not allowed for")});
    std::vector<QString> reported;
    SetGdiplusMessageHook([&](const QString &t, const QString &, int32_t) { reported.push_back(t); });
    EXPECT_FALSE(Load(W::Comparison, tif));
    SetGdiplusMessageHook({});
    EXPECT_EQ(reported.size(), 1u) << "the explanation of the missing library";
}

// A name without an extension is refused by the layer and comparison windows however long its
// path, even when the file is a picture they could read.
TEST_F(Loader, APictureNamedWithoutAnExtensionIsRefused) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    const QString tif = Magick("noextension", {"-size", "20x20", "xc:rgb(10,200,30)", "TIFF:-"});
    ASSERT_FALSE(tif.isEmpty());
    for (W w : {W::Layer, W::Comparison}) {
        SCOPED_TRACE(int(w));
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(Load(w, tif));
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("No file extension")});
    }
}

// A picture whose extension lies loads by the format its first bytes name, in every window, with
// the pixels it has under its own name; when that route refuses it, its refusal is the one message.
TEST_F(Loader, APictureWhoseExtensionLiesLoadsByItsFirstBytes) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    const QStringList art = {"-size", "24x16", "gradient:red-blue", "-fill",
                             "lime",  "-draw", "rectangle 0,0 5,3"};
    auto make = [&](const char *own, const char *lying, const char *format) {
        const QString a =
            Magick(QString::fromLatin1(own), art + QStringList{QString::fromLatin1(format) + ":-"});
        QFile::copy(a, Path(QString::fromLatin1(lying)));
        return std::pair{a, Path(QString::fromLatin1(lying))};
    };
    const std::pair<QString, QString> cases[] = {
        make("p.jpg", "photo.png", "JPEG"), make("a.gif", "anim.bmp", "GIF"),
        make("o.bmp", "old.gif", "BMP3"),   make("s.tif", "scan.jpg", "TIFF"),
        make("i.png", "icon.tga", "PNG"),
    };
    for (const auto &[own, lying] : cases)
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            SCOPED_TRACE(lying.toStdString() + " in window " + std::to_string(int(w)));
            clsDIB want, got;
            ASSERT_TRUE(Load(w, own, &want));
            ui::MsgBoxService::ClearLog();
            ASSERT_TRUE(Load(w, lying, &got)) << Shown().join('|').toStdString();
            EXPECT_TRUE(Shown().isEmpty()) << Shown().join('|').toStdString();
            ASSERT_EQ(got.DIBWidth(), want.DIBWidth());
            ASSERT_EQ(got.DIBHeight(), want.DIBHeight());
            for (int y = 0; y < want.DIBHeight(); ++y)
                for (int x = 0; x < want.DIBWidth(); ++x)
                    ASSERT_EQ(gdi::GetPixel(got.DIBhDC(), x, y), gdi::GetPixel(want.DIBhDC(), x, y))
                        << x << "," << y;
        }
    // A GIF signature over nothing readable, named .tga: the GIF route's refusal, once.
    const QString liar = WriteBytes("liar.tga", QByteArray("GIF89a\x02\x00\x02\x00garbage", 17));
    const QString expected[] = {liar + QStringLiteral("\r\n\r\nFailed to load this file.\r\n"),
                                QStringLiteral("Failed to load this file"),
                                QStringLiteral("Failed to load this file")};
    int i = 0;
    for (W w : {W::Tile, W::Layer, W::Comparison}) {
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(Load(w, liar));
        EXPECT_EQ(Shown(), QStringList{expected[i++]}) << int(w);
    }
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names loads in every window
// by its bytes, silently, with the pixels it has under its own name; bytes that are no picture and
// pictures cut short get one message of the window's for what they are.
TEST_F(Loader, PicturesUnderEachOtherFormatsNameLoadAsUnderTheirOwnInEveryWindow) {
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(dir.path());
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    const auto pixels = [](clsDIB &d) { return misnamed::PixelsOf(d.DIBhDC(), d.DIBWidth(), d.DIBHeight()); };
    for (const misnamed::Case &c : cases)
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            SCOPED_TRACE(c.label + " in window " + std::to_string(int(w)));
            clsDIB want, got;
            ASSERT_TRUE(Load(w, c.right, &want));
            ASSERT_EQ(want.DIBWidth(), misnamed::kSide);
            ui::MsgBoxService::ClearLog();
            ASSERT_TRUE(Load(w, c.path, &got)) << Shown().join('|').toStdString();
            EXPECT_TRUE(Shown().isEmpty());
            EXPECT_EQ(pixels(got), pixels(want));
        }
    for (const misnamed::Refused &r : misnamed::WriteRefused(dir.path()))
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            SCOPED_TRACE(r.label + " in window " + std::to_string(int(w)));
            ui::MsgBoxService::ClearLog();
            EXPECT_FALSE(Load(w, r.path));
            EXPECT_EQ(Shown().size(), 1) << Shown().join('|').toStdString();
        }
}

// A picture whose name has no extension among a window's formats is refused by each window with its
// message for a file of a format it does not take, whatever its bytes: the name decides whether a
// window takes a file, the bytes only which of its readers reads one it takes.
TEST_F(Loader, PicturesUnderNamesWithoutAKnownExtensionAreRefusedByEachWindow) {
    const struct {
        const char *name;
        misnamed::Format format;
        const char *tile;
    } files[] = {{"photo.JPG.bak", misnamed::Format::JPEG, "\r\nFile format not allowed for"},
                 {"g.x", misnamed::Format::GIF, "\r\nFile does not have file extension/file format unknown."},
                 {"photo.png.~1~", misnamed::Format::PNG, "\r\nFile format not allowed for"}};
    for (const auto &f : files) {
        const QString path = Path(QLatin1String(f.name));
        ASSERT_TRUE(
            misnamed::WriteFile(path, misnamed::PictureBytes(f.format, Path(QStringLiteral("s.tif")))));
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            SCOPED_TRACE(std::string(f.name) + " in window " + std::to_string(int(w)));
            ui::MsgBoxService::ClearLog();
            EXPECT_FALSE(Load(w, path));
            EXPECT_EQ(Shown(), QStringList{w == W::Tile ? path + QLatin1String(f.tile)
                                                        : QStringLiteral("Failed to load this file")});
        }
    }
}

TEST_F(Loader, RefusalsGiveEachWindowsMessage) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    const QString notTga = WriteBytes("n.tga", QByteArray(5, 'x'));
    const QString notPcx = WriteBytes("n.pcx", QByteArray(200, 'x'));
    const QString jpg = WriteBytes("n.jpg", QByteArray(200, 'x'));
    // A TGA header of 40000 x 10 pixels: refused by its header.
    QByteArray big(18, 0);
    big[2] = 2, big[12] = char(40000 & 0xFF), big[13] = char(40000 >> 8), big[14] = 10, big[16] = 24;
    const QString bigTga = WriteBytes("big.tga", big);
    // A PNG header of 32761 x 1 pixels, refused by its header before anything is decoded.
    QByteArray ihdr("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x7f\xf9\0\0\0\x01\x08\x02\0\0\0", 29);
    const QString bigPng = WriteBytes("big.png", ihdr + QByteArray(40, 0));
    const QString failed = QStringLiteral("\r\n\r\nFailed to load this file.\r\n");
    struct Case {
        QString file;
        QString tile, layer, comparison;
    } cases[] = {
        {notTga, notTga + failed, "Not a TGA file.", "Not a TGA file."},
        {notPcx, notPcx + failed, "Not a PCX file.", "Not a PCX file."},
        {bigTga, "Incoming image exceeds max size allowed.", "Image size too big.'", "Image size too big."},
        {jpg, jpg + failed, "Failed to load this file", "Failed to load this file"},
        {bigPng, "Image size too big.", "Image size too big.", "Image size too big."},
    };
    for (const Case &c : cases) {
        const QString expected[] = {c.tile, c.layer, c.comparison};
        int i = 0;
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            ui::MsgBoxService::ClearLog();
            EXPECT_FALSE(Load(w, c.file));
            EXPECT_EQ(Shown(), QStringList{expected[i++]}) << c.file.toStdString() << " in window " << int(w);
        }
    }
    // Without either PNG library.
    gGdiPlusAvailable = false;
    gZlibAvailable = 0;
    ui::MsgBoxService::ClearLog();
    LoaderHost h(W::Layer);
    EXPECT_FALSE(h.loader.LoadFile(bigPng));
    EXPECT_EQ(Shown(),
              QStringList{QStringLiteral(
                  "GDIplus.dll not found and program-supplied zLIB.dll missing or incorrect version.")});
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) are refused
// by each window's loader with its message, within 64 MB; so are the hostile TIFFs (a first page
// over the limit in a few kilobytes: codings without a bound, tiles that share their bytes, high
// ratios, tiles and strips, a BigTIFF, the 1,185-byte page whose tags make its strip a gigabyte),
// under their own name and others, within 150 MB. The graphics library refuses a page over the
// limit on the size its tags state, before it decodes, and each window says "Image size too big."
// as it did when it found the size after decoding (which cost each window up to 2 GB); the
// BigTIFF, which the library does not read, is a file that fails to load.
TEST_F(Loader, FilesStatingHugePicturesAreRefusedByEachWindowWithinBoundedMemory) {
    // Each window's message: the TIFFs under any name go by their bytes to the graphics library,
    // and so does the PNG called .jpg, whose failed load each window reports alike; the GIF and the
    // bitmap get each window's own refusal. The BigTIFF's bytes name no format: under a TIFF's or
    // a PNG's name the library's route fails to load it, under another name the route of the name
    // refuses it as a file its reader cannot read (the layer and comparison windows' bitmap route
    // silently, as for any file named .bmp that is no bitmap).
    const QStringList tiffs = tifftest::HostileTiffs(true);
    const auto message = [&](const QString &f, W w) -> QStringList {
        const QString name = QFileInfo(f).fileName();
        const bool big = name.contains(QLatin1String("bigtiff"));
        if ((big && (name.endsWith(QLatin1String(".tif")) || name.endsWith(QLatin1String(".png")))) ||
            name.endsWith(QLatin1String("-named-jpg.jpg")))
            return {QStringLiteral("Failed to load this file.")};
        if (tiffs.contains(f) && !big)
            return {QStringLiteral("Image size too big.")};
        if (w == W::Tile)
            return {f + QStringLiteral("\r\n\r\nFailed to load this file.\r\n")};
        if (big && name.endsWith(QLatin1String(".bmp")))
            return {};
        return {QStringLiteral("Failed to load this file")};
    };
    const auto refusedByEachWindow = [&](const QString &f) {
        bool ok = true;
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            ui::MsgBoxService::ClearLog();
            const bool loaded = Load(w, f);
            const QStringList said = message(f, w);
            if (loaded || Shown() != said) {
                std::fprintf(stderr, "window %d loaded %d: %s\n", int(w), loaded,
                             qPrintable(Shown().join('|')));
                ok = false;
            }
        }
        return ok;
    };
    gditest::ExpectFoundFilesWithinResident(gditest::FoundHugeClaims(), size_t(64) << 20,
                                            refusedByEachWindow);
    gditest::ExpectFoundFilesWithinResident(tiffs, size_t(150) << 20, refusedByEachWindow);
}

// A progressive JPEG of scans up to the bound loads in each window, one past it gets the window's
// message for a broken JPEG; the found file of 5,000 scans over 4000 x 4000 is refused within its
// picture's memory.
TEST_F(Loader, JpegsOfMoreScansThanTheBoundGetEachWindowsMessage) {
    const auto bytes = [](int scans) {
        const auto b = jpegtest::ProgressiveJPEG(48, 40, scans);
        return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
    };
    const QString at = WriteBytes("at.jpg", bytes(gdiplus::kMaxJpegScans));
    const QString past = WriteBytes("past.jpg", bytes(gdiplus::kMaxJpegScans + 1));
    const auto refusedWithItsMessage = [this](W w, const QString &file) {
        ui::MsgBoxService::ClearLog();
        const QString said = w == W::Tile ? file + QStringLiteral("\r\n\r\nFailed to load this file.\r\n")
                                          : QStringLiteral("Failed to load this file");
        return !Load(w, file) && Shown() == QStringList{said};
    };
    for (W w : {W::Tile, W::Layer, W::Comparison}) {
        SCOPED_TRACE(int(w));
        clsDIB got;
        ASSERT_TRUE(Load(w, at, &got));
        EXPECT_EQ(got.DIBWidth(), 48);
        EXPECT_TRUE(refusedWithItsMessage(w, past)) << Shown().join('|').toStdString();
    }
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20, [&] {
        return refusedWithItsMessage(W::Tile, jpegtest::FoundManyScans()) &&
               refusedWithItsMessage(W::Layer, jpegtest::FoundManyScans());
    }));
}

TEST_F(Loader, PasteTakesTheClipboardDirectlyAboveThreeMillionPixelsAndKeepsTheSourceOnFailure) {
    LoaderHost h(W::Tile);
    clsDIB target;
    ASSERT_TRUE(
        sectest::ClipPicture(40, 30, [](int x, int) { return x < 20 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); }));
    ASSERT_TRUE(h.loader.PasteInto(target));
    EXPECT_EQ(target.DIBWidth(), 40);
    EXPECT_EQ(Px(target, 30, 3), Rgb(0, 0, 255));
    EXPECT_EQ(h.picAuto.Picture(), nullptr);

    ASSERT_TRUE(sectest::ClipPicture(4000, 1000, [](int x, int) { return x < 2000 ? Rgb(0, 255, 0) : 0u; }));
    ASSERT_TRUE(h.loader.PasteInto(target));
    EXPECT_EQ(target.DIBWidth(), 4000);
    EXPECT_EQ(Px(target, 3999, 999), 0u);
    EXPECT_EQ(Px(target, 10, 10), Rgb(0, 255, 0));

    // Too wide, and an empty clipboard: the message, and the source stays.
    ASSERT_TRUE(sectest::ClipPicture(40000, 10, [](int, int) { return 0u; }));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(h.loader.PasteInto(target));
    sectest::EmptyTheClipboard();
    EXPECT_FALSE(h.loader.PasteInto(target));
    EXPECT_EQ(Shown(), QStringList(2, QStringLiteral("Failed to fetch image from clipboard.")));
    EXPECT_EQ(target.DIBWidth(), 4000);
    EXPECT_EQ(Px(target, 10, 10), Rgb(0, 255, 0));
}

} // namespace
