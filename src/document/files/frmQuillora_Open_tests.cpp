// The open dispatcher: every route with a fixture file, the size limits, the messages, the record.
#include "core/ProgramText.h"
#include "document/UndoWriterGate_testkit.h"
#include "document/document_testkit.h"
#include "document/frmQuillora_testkit.h"

#include "codecs/basImageSize.h"
#include "codecs/clsPCX.h"
#include "codecs/clsTGA.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/reference_testkit.h"
#include "core/basFreeImage.h"
#include "core/basQvMainPro.h"
#include "document/files/basLoadImage.h"
#include "gif/GIFTestSupport.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/gif_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"

#include <QDir>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

using doctest::DocumentTest;

namespace {

// Headers that announce w x h over a few bytes of data: run-length coded files this small can
// expand to the whole picture, so the size must be refused before anything is decoded.
QByteArray TgaHeaderOnly(uint16_t w, uint16_t h) {
    QByteArray b(18, '\0');
    b[2] = 10; // run-length coded true colour
    b[12] = char(w & 0xFF);
    b[13] = char(w >> 8);
    b[14] = char(h & 0xFF);
    b[15] = char(h >> 8);
    b[16] = 24;
    return b + QByteArray(200, '\x01');
}
QByteArray PcxHeaderOnly(uint16_t w, uint16_t h) {
    QByteArray b(128, '\0');
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    b[8] = char((w - 1) & 0xFF);
    b[9] = char((w - 1) >> 8);
    b[10] = char((h - 1) & 0xFF);
    b[11] = char((h - 1) >> 8);
    b[65] = 3;
    b[66] = char(w & 0xFF);
    b[67] = char(w >> 8);
    return b + QByteArray(200, '\x01');
}
QByteArray BmpHeaderOnly(int32_t w, int32_t h) {
    QByteArray b("BM");
    doctest::PutLE(b, 54 + 100, 4);
    doctest::PutLE(b, 0, 4);
    doctest::PutLE(b, 54 + 1024, 4);
    doctest::PutLE(b, 40, 4);
    doctest::PutLE(b, uint32_t(w), 4);
    doctest::PutLE(b, uint32_t(h), 4);
    doctest::PutLE(b, 1, 2);
    doctest::PutLE(b, 8, 2);
    doctest::PutLE(b, 1, 4); // run-length coded, 8 bits
    for (int i = 0; i < 5; ++i)
        doctest::PutLE(b, 0, 4);
    return b + QByteArray(1024 + 100, '\0');
}
} // namespace

TEST_F(DocumentTest, EveryRouteOpensItsFixtureWithTheRecordFilled) {
    const QImage pic = doctest::Picture(40, 30);
    clsDIB src;
    src.CreateBlankDIB(40, 30, 32, 0xFFFFFF);
    src.PaintFromDIBtoDIB(src, src); // a blank section to draw the TGA and PCX from
    struct Case {
        QString file;
        QString ext;
        int32_t bpp;
        int32_t w, h;
    };
    clsTGA tga;
    clsPCX pcx;
    const QString tgaPath = gDataFolder + QStringLiteral("a.tga"),
                  pcxPath = gDataFolder + QStringLiteral("a.pcx");
    ASSERT_TRUE(tga.SaveTGA(tgaPath, src.DIBhDC(), 40, 30));
    ASSERT_TRUE(pcx.SavePCX24(pcxPath, src.DIBhDC(), 40, 30));
    const std::vector<Case> cases = {
        {saveImage(QStringLiteral("a.bmp"), pic, "BMP"), QStringLiteral("BMP"), 4, 40, 30},
        {saveImage(QStringLiteral("a.png"), pic, "PNG"), QStringLiteral("PNG"), 4, 40, 30},
        {saveImage(QStringLiteral("a.jpg"), pic, "JPG"), QStringLiteral("JPG"), 24, 40, 30},
        {convertTo(QStringLiteral("a.gif"), pic), QStringLiteral("GIF"), 8, 40, 30},
        {convertTo(QStringLiteral("a.tif"), pic), QStringLiteral("TIF"), 4, 40, 30},
        {tgaPath, QStringLiteral("TGA"), 1, 40, 30}, // a blank white image: its actual depth
        {pcxPath, QStringLiteral("PCX"), 1, 40, 30},
        {makeFile(QStringLiteral("a.ico"), doctest::IconBytes()), QStringLiteral("ICO"), 32, 16, 16},
        {makeFile(QStringLiteral("a.ani"), doctest::AniBytes()), QStringLiteral("ANI"), 32, 16, 16},
        {QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/metafiles/shapes.wmf"),
         QStringLiteral("WMF"), -1, -1, -1},
    };
    frmQuillora *doc = Blank();
    ASSERT_NE(doc, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui::MsgBoxService::ClearLog();
        // A changed picture is given up only after the question; Yes loads the file, whose record
        // is unchanged.
        doc->MarkDirty(true);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ASSERT_TRUE(doc->LoadOpenFile(c.file, 1, true))
            << ui::MsgBoxService::Prompts().join("|").toStdString();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{QStringLiteral("Current picture not saved yet.  Proceed still?")});
        EXPECT_EQ(doc->Info.FileExt, c.ext);
        EXPECT_EQ(doc->Info.FileSpec, c.file);
        EXPECT_FALSE(doc->Info.Changed);
        EXPECT_EQ(gDocSlots[0].Dirty, 0);
        if (c.bpp >= 0) {
            EXPECT_EQ(doc->Details.LoadedBPP, c.bpp);
            EXPECT_EQ(doc->Info.FileBPP, c.bpp);
            EXPECT_EQ(doc->Info.FileColorCount, c.bpp == 8 ? 256 : (c.bpp == 4 ? 16 : (c.bpp == 1 ? 2 : -1)));
        }
        if (c.w > 0) {
            EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), c.w);
            EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), c.h);
        } else {
            EXPECT_GT(doc->Viewport.DIB.DIBWidth(), 1);
        }
        EXPECT_EQ(doc->Info.LoadedWidth, doc->Viewport.DIB.DIBWidth());
        EXPECT_EQ(doc->Viewport.DIB.DIBbpp(), 32);
        EXPECT_EQ(doc->UndoPosition(), 1);
        EXPECT_TRUE(QFile::exists(doc->UndoFileName(1)));
        EXPECT_EQ(host.panels[0], ShortenPathForDisplay(c.file, 80));
        EXPECT_EQ(doc->Caption(), ShortenPathForDisplay(c.file, 80));
        EXPECT_EQ(host.history[0][0], c.file);
    }
}

TEST_F(DocumentTest, PixelsLandRightSideUp) {
    frmQuillora *doc = Blank();
    for (const char *fmt : {"BMP", "PNG", "JPG"}) {
        SCOPED_TRACE(fmt);
        const QString p = saveImage(QStringLiteral("pix.") + QString::fromLatin1(fmt).toLower(),
                                    doctest::Picture(50, 40), fmt);
        ASSERT_TRUE(doc->LoadOpenFile(p, 1, false));
        const uint32_t tl = PixelAt(doc->Viewport.DIB, 2, 2), bottom = PixelAt(doc->Viewport.DIB, 25, 38),
                       top = PixelAt(doc->Viewport.DIB, 25, 10);
        EXPECT_GT((tl >> 8) & 0xFF, 200u);
        EXPECT_GT(bottom & 0xFF, 200u);
        EXPECT_GT((top >> 16) & 0xFF, 200u);
    }
    EXPECT_TRUE(host.history[0][0].isEmpty()) << "no history entry asked for";
}

// A JPEG file decodes straight into the canvas image with the graphics library and through the
// toolkit's reader without it: both give the pixels another libjpeg reader gives, every one.
TEST_F(DocumentTest, JpegOpensWithTheSamePixelsByEitherDecoder) {
    frmQuillora *doc = Blank();
    const QString p = saveImage(QStringLiteral("same.jpg"), doctest::Picture(37, 23), "JPG");
    const QImage ref = QImage(p).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ref.size(), QSize(37, 23));
    for (const bool gdip : {true, false}) {
        SCOPED_TRACE(gdip);
        gGdiPlusAvailable = gdip;
        ASSERT_TRUE(doc->LoadOpenFile(p, 1, false));
        ASSERT_EQ(doc->Viewport.DIB.DIBWidth(), 37);
        ASSERT_EQ(doc->Viewport.DIB.DIBHeight(), 23);
        EXPECT_EQ(doc->Viewport.DIB.DIBbpp(), 32);
        EXPECT_FALSE(doc->Viewport.DIB.DIBhasAlpha());
        EXPECT_EQ(doc->Viewport.DIB.DIBBackColor(), 0xFFFFFF);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(PixelAt(doc->Viewport.DIB, x, y), ref.pixel(x, y) & 0xFFFFFFu) << x << "," << y;
    }
    gGdiPlusAvailable = true;
}

// Without the graphics library a PNG goes through the program's own reader: pixels right side up,
// and a palette image whose transparent entry is black shows white where it is transparent.
TEST_F(DocumentTest, PngOpensThroughTheOwnReaderWithoutTheGraphicsLibrary) {
    gGdiPlusAvailable = false;
    const int16_t zlib = gZlibAvailable;
    gZlibAvailable = -1;
    frmQuillora *doc = Blank();
    const QString rgb = saveImage(QStringLiteral("own.png"), doctest::Picture(40, 30), "PNG");
    QImage pal(6, 4, QImage::Format_Indexed8);
    pal.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
    pal.fill(1);
    for (int x = 0; x < 3; ++x)
        pal.setPixel(x, 0, 0); // three transparent pixels on the top row
    const QString keyed = saveImage(QStringLiteral("keyed.png"), pal, "PNG");
    ASSERT_TRUE(doc->LoadOpenFile(rgb, 1)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 40);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 1, 1), 0x00FF00u);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 20, 10), 0xFF0000u);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 20, 25), 0x0000FFu);
    EXPECT_EQ(doc->Details.PNGColorType, 2);
    ASSERT_TRUE(doc->LoadOpenFile(keyed, 1)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    EXPECT_EQ(doc->Details.PNGColorType, 3);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 1, 0), 0xFFFFFFu) << "the transparent pixels";
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 4, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 1, 3), 0xFF0000u);
    gGdiPlusAvailable = true;
    gZlibAvailable = zlib;
}

TEST_F(DocumentTest, RefusalsGiveTheirMessagesAndLeaveTheImage) {
    frmQuillora *doc = Blank();
    const QString noExt = makeFile(QStringLiteral("noextension"));
    const QString psd = makeFile(QStringLiteral("a.psd"));
    const QString xyz = makeFile(QStringLiteral("a.xyz"));
    const QString badGif =
        makeFile(QStringLiteral("bad.gif"), QByteArray("GIF89a\x02\x00\x02\x00garbage", 17));
    const QString badIco = makeFile(QStringLiteral("bad.ico"), QByteArray(40, '\x07'));
    const QString badAni = makeFile(QStringLiteral("bad.ani"), "RIFF....ACONxxxx");
    const QString badPng = makeFile(QStringLiteral("bad.png"), "not a png at all");
    const QString missing = gDataFolder + QStringLiteral("missing.png");
    gFreeImageAvailable = false;
    InitOpenFileFilters(false);
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {missing, missing + kCrLf + QStringLiteral("File not found")},
        {noExt, noExt + kCrLf + QStringLiteral("File does not have file extension/file format unknown.")},
        {xyz, xyz + kCrLf + QStringLiteral("File format not allowed for")},
        {psd,
         psd + kCrLf + kCrLf +
             QStringLiteral("To open file with ext JP2, J2K, PSD, PICT, PCT, JNG, PBM, PGM, PPM, HDR or EXR, "
                            "please download free supplement Ploverkit first.")},
        {badGif, QStringLiteral("Failed to retrieve incoming image")},
        {badIco, badIco + kCrLf + kCrLf + QStringLiteral("Invalid icon/cursor file") + kCrLf + kCrLf},
        {badAni, badAni + kCrLf + kCrLf + QStringLiteral("Invalid animated cursor file") + kCrLf + kCrLf},
        {badPng, badPng + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(c.path, 1, true));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{c.message});
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8) << "the image stays";
        EXPECT_EQ(doc->Info.FileSpec, QStringLiteral("Untitled_0"));
        // Silent calls say nothing.
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(c.path, 2, true));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    }
    EXPECT_TRUE(host.history[0][0].isEmpty());
    // A path of four characters or fewer: False without a word.
    ui::MsgBoxService::ClearLog();
    const QString before = QDir::currentPath();
    QDir::setCurrent(gDataFolder);
    makeFile(QStringLiteral("a.pn"));
    EXPECT_FALSE(doc->LoadOpenFile(QStringLiteral("a.pn"), 1));
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    QDir::setCurrent(before);
}

TEST_F(DocumentTest, SizeLimitsHoldOnEveryRouteBeforeDecoding) {
    frmQuillora *doc = Blank();
    const QString tooLarge = QStringLiteral("Incoming image exceeds max size allowed.");
    const struct {
        QString path;
        bool ok;
    } cases[] = {
        {makeFile(QStringLiteral("27mp.png"), doctest::PngHeaderOnly(3000, 9000)), false},
        {makeFile(QStringLiteral("wide.png"), doctest::PngHeaderOnly(32761, 1)), false},
        {makeFile(QStringLiteral("big.gif"), doctest::GifHeaderOnly(30000, 1000)), false},
        {makeFile(QStringLiteral("big.tga"), TgaHeaderOnly(6000, 6000)), false},
        {makeFile(QStringLiteral("big.pcx"), PcxHeaderOnly(6000, 6000)), false},
        {makeFile(QStringLiteral("big.bmp"), BmpHeaderOnly(6000, 6000)), false},
        {makeFile(QStringLiteral("tall.bmp"), BmpHeaderOnly(1, -32761)), false},
        {makeFile(QStringLiteral("wide.gif"), doctest::GifHeaderOnly(32000, 1)), true}, // last: it loads
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui::MsgBoxService::ClearLog();
        const bool ok = doc->LoadOpenFile(c.path, 1, false);
        if (!c.ok) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{tooLarge});
            EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8);
        }
    }
    // The optional library's formats too, by the header it reads.
    const bool freeImage = gFreeImageAvailable;
    TestFreeImagePresence();
    if (gFreeImageAvailable) {
        InitOpenFileFilters(true);
        frmQuillora *withLibrary = Blank();
        ui::MsgBoxService::ClearLog();
        const QString pgm =
            makeFile(QStringLiteral("big.pgm"), QByteArray("P5\n6000 5000\n255\n") + QByteArray(64, '\x7f'));
        EXPECT_FALSE(withLibrary->LoadOpenFile(pgm, 1, false));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{tooLarge});
    }
    gFreeImageAvailable = freeImage;
    // 5,000 x 5,000 is accepted.
    QImage img(5000, 5000, QImage::Format_Mono);
    img.fill(1);
    const QString ok = gDataFolder + QStringLiteral("25mp.png");
    img.save(ok, "PNG");
    EXPECT_TRUE(doc->LoadOpenFile(ok, 1, false));
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 5000);
}

TEST_F(DocumentTest, GifRouteRecordsTheFirstFrameAndLargeFilesGoToThePictureLoader) {
    frmQuillora *doc = Blank();
    // A first frame of 10 x 10 at 50, 50 on a 200 x 200 screen is the image, drawn from its corner.
    const QString offset = gDataFolder + QStringLiteral("offset.gif");
    QProcess::execute(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("10x10"), QStringLiteral("xc:red"),
                       QStringLiteral("-repage"), QStringLiteral("200x200+50+50"), offset});
    ASSERT_TRUE(doc->LoadOpenFile(offset, 1)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 10);
    EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), 10);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 9, 9), 0xFF0000u);
    const QString gif = convertTo(QStringLiteral("g.gif"), doctest::Picture(20, 10));
    ASSERT_TRUE(doc->LoadOpenFile(gif, 1));
    EXPECT_EQ(doc->Details.GIFAnimated, QStringLiteral("No"));
    EXPECT_EQ(doc->Details.GIFInterlaced, QStringLiteral("No"));
    EXPECT_GT(doc->Details.GIFPaletteEntries, 0);
    // A GIF over 2,000,000 bytes: the GIF details stay reset, the depth is still 8.
    QFile f(gif);
    f.open(QIODevice::Append);
    f.write(QByteArray(2000001, '\0'));
    f.close();
    ASSERT_TRUE(doc->LoadOpenFile(gif, 1));
    EXPECT_EQ(doc->Details.GIFAnimated, QString());
    EXPECT_EQ(doc->Details.GIFPaletteEntries, -1);
    EXPECT_EQ(doc->Details.LoadedBPP, 8);
}

// GIF files of many large frames open in File > Open and through the shared loader, white all
// over, each within 300 MB: 160 frames of a white 5,000 x 5,000 picture (2.7 MB, past the
// 2,000,000 bytes of the program's own GIF reader: the graphics library's; every frame read whole
// took File > Open 4 GB), and under 2 MB that picture followed by 119 white frames of 2,000 x 1,500
// (every frame decoded took 520 MB). A legal animation over 2 MB shows its first frame as
// ImageMagick does, white where it is transparent.
TEST_F(DocumentTest, GifsOfManyFramesOpenWithinTheMemoryOfAFewFrames) {
    frmQuillora *doc = Blank();
    const auto bytesOf = [](const std::vector<uint8_t> &b) {
        return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
    };
    const QString over =
        makeFile(QStringLiteral("white-frames.gif"), bytesOf(giftestkit::RepeatedWhiteImage(160)));
    const QString under = makeFile(QStringLiteral("white-and-smaller.gif"),
                                   bytesOf(giftestkit::WhiteFramesUnderTwoMegabytes()));
    ASSERT_GT(QFileInfo(over).size(), 2600000);
    ASSERT_GT(QFileInfo(under).size(), 100000);
    ASSERT_LE(QFileInfo(under).size(), 2000000);
    const auto white = [](clsDIB &dib) {
        if (dib.DIBWidth() != giftestkit::kWhiteSide || dib.DIBHeight() != giftestkit::kWhiteSide)
            return std::fprintf(stderr, "opened at %d x %d\n", dib.DIBWidth(), dib.DIBHeight()), false;
        for (int y = 0; y < dib.DIBHeight(); ++y)
            for (int x = 0; x < dib.DIBWidth(); ++x)
                if (PixelAt(dib, x, y) != 0xFFFFFFu)
                    return std::fprintf(stderr, "pixel %d, %d is %06X\n", x, y, PixelAt(dib, x, y)), false;
        return true;
    };
    // (Measured in this process: a child made by fork has none of the painter's helper threads, and
    // the window an open paints would wait for them.)
    bool peakUnknown = false;
    const auto within = [&](const char *road, auto load) {
        bool loaded = false;
        const int64_t grown = gditest::PeakMemoryGrowth([&] { loaded = load(); });
        EXPECT_TRUE(loaded) << road << ": " << ui::MsgBoxService::Prompts().join('|').toStdString();
        if (grown >= 0) {
            EXPECT_LT(grown, int64_t(300) << 20) << road << " took " << (grown >> 20) << " MB";
        } else {
            peakUnknown = true;
        }
    };
    clsDIB shared;
    for (const QString &path : {over, under}) {
        SCOPED_TRACE(path.toStdString());
        ui::MsgBoxService::ClearLog();
        within("File > Open", [&] { return doc->LoadOpenFile(path, 1, true) && white(doc->Viewport.DIB); });
        within("the shared loader", [&] {
            return LoadImageFromFileToDIB(path, shared, QStringLiteral("*.gif")) && white(shared);
        });
        shared.ClearUp();
    }
    const auto animation = giftestkit::LegalAnimation();
    ASSERT_GT(animation.size(), 2000000u);
    const QString anim = makeFile(QStringLiteral("animation.gif"), bytesOf(animation));
    const auto theirs =
        giftestkit::CoalescedByImageMagick(anim, giftestkit::kAnimationWidth, giftestkit::kAnimationHeight);
    ASSERT_FALSE(theirs.empty()) << "ImageMagick did not read the animation";
    ASSERT_TRUE(doc->LoadOpenFile(anim, 1, true)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    clsDIB &dib = doc->Viewport.DIB;
    ASSERT_EQ(dib.DIBWidth(), giftestkit::kAnimationWidth);
    ASSERT_EQ(dib.DIBHeight(), giftestkit::kAnimationHeight);
    int64_t differ = 0, transparent = 0;
    for (int y = 0; y < dib.DIBHeight(); ++y)
        for (int x = 0; x < dib.DIBWidth(); ++x) {
            const uint8_t *im = theirs[0].data() + (size_t(y) * size_t(dib.DIBWidth()) + size_t(x)) * 4;
            transparent += im[3] == 0 ? 1 : 0;
            const uint32_t want =
                im[3] == 0 ? 0xFFFFFFu : uint32_t(im[0]) << 16 | uint32_t(im[1]) << 8 | im[2];
            differ += PixelAt(dib, x, y) == want ? 0 : 1;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(transparent, 0) << "the first frame shows its transparent colour";
    if (peakUnknown)
        GTEST_SKIP() << "the system does not tell the peak of the resident memory";
}

TEST_F(DocumentTest, GifsWhoseStreamsBeginWithARootCodeOpen) {
    // A 15-frame 30 x 20 animation whose every stream begins with a root code (no clear code
    // first), and a file of two one-pixel frames, each stream one root and the end code.
    const std::vector<giftest::RGB> pal = giftest::Ramp(16);
    std::vector<uint8_t> first(30 * 20);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = uint8_t((i % 30) / 2);
    giftest::GifBuilder anim;
    anim.screen(30, 20, pal).netscape({1, 0, 0});
    for (int f = 0; f < 15; ++f) {
        std::vector<uint8_t> px = first;
        for (auto &v : px)
            v = uint8_t((v + f) % 16);
        anim.gce(1, 8).imageRootFirst(0, 0, 30, 20, px, {}, f == 2, 4);
    }
    const auto animBytes = anim.trailer().data();
    const auto tinyBytes = giftest::GifBuilder()
                               .screen(1, 1, pal)
                               .rawImage(0, 0, 1, 1, {0x2B}, 2) // root 3, end code 5
                               .rawImage(0, 0, 1, 1, {0x29}, 2) // root 1, end code 5
                               .trailer()
                               .data();
    const auto colour = [&](int i) {
        return uint32_t(pal[size_t(i)].r) << 16 | pal[size_t(i)].g << 8 | pal[size_t(i)].b;
    };
    frmQuillora *doc = Blank();
    ASSERT_NE(doc, nullptr);
    const QString animPath =
        makeFile(QStringLiteral("root-first.gif"),
                 QByteArray(reinterpret_cast<const char *>(animBytes.data()), qsizetype(animBytes.size())));
    const QString tinyPath =
        makeFile(QStringLiteral("one-root.gif"),
                 QByteArray(reinterpret_cast<const char *>(tinyBytes.data()), qsizetype(tinyBytes.size())));
    ui::MsgBoxService::ClearLog();
    ASSERT_TRUE(doc->LoadOpenFile(animPath, 1, true)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(doc->Details.GIFAnimated, QStringLiteral("Yes"));
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 30);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 0, 0), colour(0));
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 29, 19), colour(14));
    ASSERT_TRUE(doc->LoadOpenFile(tinyPath, 1, true)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 0, 0), colour(3));
    // The shared loader reads them too.
    clsDIB out;
    ASSERT_TRUE(LoadImageFromFileToDIB(animPath, out, QStringLiteral("*.gif")));
    EXPECT_EQ(PixelAt(out, 29, 19), colour(14));
    ASSERT_TRUE(LoadImageFromFileToDIB(tinyPath, out, QStringLiteral("*.gif")));
    EXPECT_EQ(PixelAt(out, 0, 0), colour(3));
}

// An icon file of three images: interactively the chooser is asked (closing it without a choice
// ends the open without a message), silently the loader takes its own entry; either way the
// document is a multi-image one.
TEST_F(DocumentTest, MultiImageIconAsksForItsEntryOnlyWhenInteractive) {
    const QByteArray one = doctest::IconBytes();
    const QByteArray image = one.mid(22); // the 16 x 16 image after the one-entry directory
    QByteArray ico;
    doctest::PutLE(ico, 0, 2);
    doctest::PutLE(ico, 1, 2);
    doctest::PutLE(ico, 3, 2);
    for (uint32_t k = 0; k < 3; ++k) {
        ico += one.mid(6, 8); // the entry's size, colours, planes and depth
        doctest::PutLE(ico, uint32_t(image.size()), 4);
        doctest::PutLE(ico, 6 + 3 * 16 + k * uint32_t(image.size()), 4);
    }
    ico += image + image + image;
    const QString path = makeFile(QStringLiteral("three.ico"), ico);
    frmQuillora *doc = Blank();
    int asked = 0;
    QString choice;
    const IconEntryChooser old = SetIconEntryChooser([&](const QString &) {
        ++asked;
        gDialogString = choice;
    });
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(doc->LoadOpenFile(path, 1));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8) << "the image stays";
    choice = QStringLiteral("0/2/16/16/0/32/0");
    ASSERT_TRUE(doc->LoadOpenFile(path, 1));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(doc->Info.MultiImage);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 16);
    doc->Info.MultiImage = false;
    ASSERT_TRUE(doc->LoadOpenFile(path, 2));
    EXPECT_EQ(asked, 2) << "a silent open asks nothing";
    EXPECT_TRUE(doc->Info.MultiImage);
    SetIconEntryChooser(old);
}

// TIFF files with JPEG (7) or Deflate (8) compression are refused before decoding: with the hint
// when interactive, without a word when silent; the image stays.
TEST_F(DocumentTest, TiffWithJpegOrDeflateCompressionIsRefusedWithItsHint) {
    frmQuillora *doc = Blank();
    const QString hint = QStringLiteral("This file uses obsolete JPEG/ZIP compression.  You may try to run "
                                        "\"Convert TIFF File To LZW Compression\" submenu in free supplement "
                                        "program Ploverkit.") +
                         kCrLf;
    for (const char *compression : {"JPEG", "Zip"}) {
        SCOPED_TRACE(compression);
        const QString tif = gDataFolder + QString::fromLatin1(compression) + QStringLiteral(".tif");
        QProcess::execute(QStringLiteral("convert"),
                          {QStringLiteral("-size"), QStringLiteral("9x9"), QStringLiteral("xc:red"),
                           QStringLiteral("-compress"), QString::fromLatin1(compression), tif});
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(tif, 1));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{hint});
        EXPECT_FALSE(doc->LoadOpenFile(tif, 2));
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8);
        EXPECT_FALSE(doc->Details.TIFFCompressionName.isEmpty()) << "the probe's facts are kept";
    }
}

// A TIFF page at 16 bits a sample whose strip does not decode is refused, never shown as a black
// picture: a known compression (LZW) with the generic failure, any other code with the hint naming
// it; the image, the record and the history stay. The same pages whole open with every pixel.
TEST_F(DocumentTest, TiffWhoseStripsDoNotDecodeIsRefusedAndTheImageStays) {
    frmQuillora *doc = Blank();
    const int W = 21, H = 13;
    auto hint = [](const QString &code) {
        return QStringLiteral("This file uses an unknown compression code ") + code +
               QStringLiteral(".   Try to run \"Convert TIFF File To LZW Compression\" submenu in free "
                              "supplement program Ploverkit.") +
               kCrLf;
    };
    auto fixture = [&](const char *name, uint16_t compression) {
        const QString p = gDataFolder + QString::fromLatin1(name);
        EXPECT_TRUE(tifftest::Write16BitRGB(p, W, H, compression)) << name;
        return p;
    };
    // The whole pages first: every pixel as written.
    for (uint16_t compression :
         {uint16_t(COMPRESSION_NONE), uint16_t(COMPRESSION_LZW), uint16_t(COMPRESSION_DEFLATE)}) {
        SCOPED_TRACE(compression);
        const QString p = fixture("whole.tif", compression);
        ui::MsgBoxService::ClearLog();
        ASSERT_TRUE(doc->LoadOpenFile(p, 1, false)) << ui::MsgBoxService::Prompts().join('|').toStdString();
        ASSERT_EQ(doc->Viewport.DIB.DIBWidth(), W);
        ASSERT_EQ(doc->Viewport.DIB.DIBHeight(), H);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t want = uint32_t(tifftest::Channel(x, y, 0)) << 16 |
                                      uint32_t(tifftest::Channel(x, y, 1)) << 8 | tifftest::Channel(x, y, 2);
                wrong += PixelAt(doc->Viewport.DIB, x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
    // The picture every refusal must leave in place.
    const QString kept = fixture("kept.tif", COMPRESSION_NONE);
    ASSERT_TRUE(doc->LoadOpenFile(kept, 1, true));
    const uint32_t keptPixel = PixelAt(doc->Viewport.DIB, 5, 7);

    const QString brokenLZW = fixture("broken-lzw.tif", COMPRESSION_LZW);
    ASSERT_TRUE(tifftest::BreakFirstStrip(brokenLZW));
    const QString brokenDeflate = fixture("broken-deflate.tif", COMPRESSION_DEFLATE); // code 32946
    ASSERT_TRUE(tifftest::BreakFirstStrip(brokenDeflate));
    const QString unknown = fixture("unknown.tif", COMPRESSION_NONE);
    ASSERT_TRUE(tifftest::SetCompressionCode(unknown, 33000));
    const struct {
        QString path, message;
    } cases[] = {
        {brokenLZW, brokenLZW + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf},
        {brokenDeflate, hint(QStringLiteral("32946"))},
        {unknown, hint(QStringLiteral("33000"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(c.path, 1, true));
        EXPECT_EQ(ui::MsgBoxService::Prompts().join('|').toStdString(), c.message.toStdString());
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(c.path, 2, true));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), W);
        EXPECT_EQ(PixelAt(doc->Viewport.DIB, 5, 7), keptPixel) << "the picture stays";
        EXPECT_EQ(doc->Info.FileSpec.toStdString(), kept.toStdString());
        EXPECT_EQ(host.history[0][0].toStdString(), kept.toStdString());
    }
}

// A 200-byte TIFF whose one page claims 65535 x 900 pixels of 65535 samples (strips of 171 GB) is
// refused with the size message before memory is set aside for it; the image stays.
TEST_F(DocumentTest, TiffClaimingHugeStripsIsRefusedWithoutTakingTheirMemory) {
    frmQuillora *doc = Blank();
    const QString path = tifftest::HugeStripFixture();
    ASSERT_EQ(QFileInfo(path).size(), 200);
    ui::MsgBoxService::ClearLog();
    bool loaded = true;
    const int64_t grown = tifftest::PeakMemoryGrowth([&] { loaded = doc->LoadOpenFile(path, 1, true); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Incoming image exceeds max size allowed.")});
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8) << "the picture stays";
    if (grown < 0)
        GTEST_SKIP() << "the system does not tell the peak of the resident memory";
    EXPECT_LT(grown, int64_t(32) << 20) << "the refusal took " << grown / 1024 << " kB";
}

// Files of a few dozen bytes whose PNG text chunk claims 1 or 2 GB, or whose TIFF page claims
// 65535 samples a pixel (strips just under 1 GiB) or a 16384 x 16384 page whose strip is not
// there, are refused with the usual message at next to no cost; the image stays.
TEST_F(DocumentTest, FilesClaimingMoreThanTheirPictureAreRefusedWithoutItsMemory) {
    frmQuillora *doc = Blank();
    const QString dir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/gdiplus/testdata/");
    const QString failed = kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf;
    const QString tooLarge = QStringLiteral("Incoming image exceeds max size allowed.");
    const struct {
        QString file;
        bool large;
    } cases[] = {
        {"text-claims-1g-tEXt.png", false}, {"text-claims-1g-zTXt.png", false},
        {"text-claims-1g-iTXt.png", false}, {"text-claims-2g-tEXt.png", false},
        {"wide-samples-5000.tif", false},   {"wide-samples-16384.tif", true},
        {"page-without-data.tif", true},
    };
    bool peakUnknown = false;
    for (const auto &c : cases) {
        const QString path = dir + c.file;
        SCOPED_TRACE(path.toStdString());
        ui::MsgBoxService::ClearLog();
        bool loaded = true;
        const int64_t grown = tifftest::PeakMemoryGrowth([&] { loaded = doc->LoadOpenFile(path, 1, true); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(ui::MsgBoxService::Prompts().join('|').toStdString(),
                  (c.large ? tooLarge : path + failed).toStdString());
        if (grown >= 0)
            EXPECT_LT(grown, int64_t(32) << 20) << "the refusal took " << grown / 1024 << " kB";
        else
            peakUnknown = true;
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8) << "the picture stays";
    }
    if (peakUnknown)
        GTEST_SKIP() << "the system does not tell the peak of the resident memory";
}

TEST_F(DocumentTest, TiffDetailsAreResetByTheNextLoadAndTgaDetailsKept) {
    frmQuillora *doc = Blank();
    const QString tif = convertTo(QStringLiteral("t.tif"), doctest::Picture(20, 10));
    clsDIB src;
    src.CreateBlankDIB(20, 20, 32, 0x0000FF);
    clsTGA tga;
    const QString tgaPath = gDataFolder + QStringLiteral("t.tga");
    ASSERT_TRUE(tga.SaveTGA(tgaPath, src.DIBhDC(), 20, 20));
    ASSERT_TRUE(doc->LoadOpenFile(tgaPath, 1)) << ui::MsgBoxService::Prompts().join("|").toStdString();
    const int32_t pixelSize = doc->Details.TGAPixelSize;
    EXPECT_EQ(pixelSize, 24);
    ASSERT_TRUE(doc->LoadOpenFile(tif, 1));
    EXPECT_FALSE(doc->Details.TIFFCompressionName.isEmpty());
    const QString gif = convertTo(QStringLiteral("t.gif"), doctest::Picture(20, 10));
    ASSERT_TRUE(doc->LoadOpenFile(gif, 1));
    EXPECT_TRUE(doc->Details.TIFFCompressionName.isEmpty());
    EXPECT_FALSE(doc->Details.TIFFMultiPage);
    EXPECT_EQ(doc->Details.TGAPixelSize, pixelSize);
}

TEST_F(DocumentTest, AlphaBmpIsCompositedOverTheSecondColourWhenAsked) {
    const QString p = makeFile(QStringLiteral("alpha.bmp"), doctest::AlphaBmpBytes());
    frmQuillora *doc = Blank();
    for (const bool second : {false, true}) {
        gSecondColorAsBkgd = second ? -1 : 0;
        host.swatch[1] = 0x00FF00; // green as 0x00BBGGRR
        ASSERT_TRUE(doc->LoadOpenFile(p, 1, false));
        EXPECT_EQ(doc->Details.LoadedBPP, 32);
        EXPECT_EQ(PixelAt(doc->Viewport.DIB, 1, 1), second ? 0x00FF00u : 0xFFFFFFu);
    }
}

TEST_F(DocumentTest, DuringALoadsYieldANestedLoadIsRefusedAResizeWaitsAndACloseEndsIt) {
    frmQuillora *doc = Blank();
    const QString p = saveImage(QStringLiteral("n.png"), doctest::Picture(8, 8), "PNG");
    doc->DocBusy = true;
    EXPECT_FALSE(doc->LoadOpenFile(p, 1));
    EXPECT_EQ(doc->Info.FileSpec, QStringLiteral("Untitled_0"));
    doc->DocBusy = false;
    EXPECT_TRUE(doc->LoadOpenFile(p, 1));
    EXPECT_FALSE(doc->DocBusy);
    // A resize during the load's yield is passed over then, and the canvas follows it afterwards.
    doc->setWindowState(ui::vbNormal);
    doc->setWidth(5000);
    doc->setHeight(4000);
    doc->Form_Resize();
    const double before = doc->Viewport.Width();
    QTimer::singleShot(0, [doc] {
        doc->setWidth(8000);
        doc->Form_Resize();
    });
    EXPECT_TRUE(doc->LoadOpenFile(p, 1));
    EXPECT_GT(doc->Viewport.Width(), before + 2000);

    // The window closed while the load yields: the load ends without taking the file, and no
    // undo snapshot or history entry is left behind.
    doc->MarkDirty(false);
    host.history[0] = {};
    QTimer::singleShot(0, [doc] { doc->Unload(); });
    EXPECT_FALSE(doc->LoadOpenFile(p, 1));
    EXPECT_FALSE(doc->IsLoaded());
    EXPECT_FALSE(QFile::exists(doc->UndoFileName(1)));
    EXPECT_TRUE(host.history[0][0].isEmpty());
}

// The first undo snapshot of an open holds the canvas image, whichever way it was written (while
// the picture shows, in the background, or at once where that cannot be had), and leaves no
// half-made file once written; an open that fails keeps the image and its
// snapshot.
TEST_F(DocumentTest, TheFirstSnapshotHoldsTheOpenedImage) {
    frmQuillora *doc = Blank();
    QImage translucent = doctest::Picture(60, 40).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 60; ++x)
        translucent.setPixel(x, 5, qRgba(200, 10, 10, 90));
    const std::vector<QString> files = {
        saveImage(QStringLiteral("big.jpg"), doctest::Picture(1200, 900), "JPG"),
        saveImage(QStringLiteral("small.jpg"), doctest::Picture(33, 21), "JPG"),
        saveImage(QStringLiteral("opaque.png"), doctest::Picture(61, 47), "PNG"),
        saveImage(QStringLiteral("alpha.png"), translucent, "PNG"),
        saveImage(QStringLiteral("plain.bmp"), doctest::Picture(30, 20), "BMP"),
    };
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        ASSERT_TRUE(doc->LoadOpenFile(f, 2, false));
        EXPECT_EQ(doc->UndoPosition(), 1);
        clsDIB back;
        ASSERT_TRUE(clsUndoStore::RestoreUndoSnapshot(doc->UndoFileName(1), back));
        EXPECT_FALSE(QFile::exists(doc->UndoStore.PendingFileName()));
        clsDIB &shown = doc->Viewport.DIB;
        ASSERT_EQ(back.DIBWidth(), shown.DIBWidth());
        ASSERT_EQ(back.DIBHeight(), shown.DIBHeight());
        for (int y = 0; y < shown.DIBHeight(); ++y)
            for (int x = 0; x < shown.DIBWidth(); ++x)
                ASSERT_EQ(PixelAt(back, x, y), PixelAt(shown, x, y)) << x << "," << y;
    }
    const auto bytesOf = [](const QString &f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(doc->UndoFileName(1));
    const QString broken =
        makeFile(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not a picture"));
    EXPECT_FALSE(doc->LoadOpenFile(broken, 2, false));
    EXPECT_EQ(doc->UndoPosition(), 1);
    EXPECT_TRUE(bytesOf(doc->UndoFileName(1)) == before);
    EXPECT_FALSE(QFile::exists(doc->UndoStore.PendingFileName()));
}

// The command right after an open, while the open's snapshot is still being written by the store's
// thread, which is held in the middle of it (as the thread of the least priority is held beside busy
// programs): Brighten returns, and its Undo brings back the opened picture and Redo the brightened
// one, all while the thread is still held; once let go, Undo brings the opened picture back again.
TEST_F(DocumentTest, TheCommandAfterAnOpenWaitsForNoHeldWriter) {
    frmQuillora *doc = Blank();
    const QString jpeg = saveImage(QStringLiteral("held.jpg"), doctest::Picture(2000, 1500), "JPG");
    const auto gate = doctest::WriterGate::Make(2); // before its second piece: the first one written
    doctest::GateReleaser releaser(gate);
    gate->attach(doc->UndoStore);
    ASSERT_TRUE(doc->LoadOpenFile(jpeg, 2, false));
    ASSERT_TRUE(doc->UndoStore.writePending());
    gate->waitHeld();
    const std::vector<uint32_t> opened = PixelsOf(doc->Viewport.DIB);
    doc->mnuEffectsBrightenSub_Click(0);
    EXPECT_EQ(doc->UndoPosition(), 2);
    const std::vector<uint32_t> brightened = PixelsOf(doc->Viewport.DIB);
    EXPECT_FALSE(brightened == opened);
    doc->mnuEditUndo_Click();
    EXPECT_EQ(doc->UndoPosition(), 1);
    EXPECT_TRUE(PixelsOf(doc->Viewport.DIB) == opened);
    doc->mnuEditRedo_Click();
    EXPECT_EQ(doc->UndoPosition(), 2);
    EXPECT_TRUE(PixelsOf(doc->Viewport.DIB) == brightened);
    EXPECT_EQ(gate->threadPieces().size(), 2u) << "the writer was let go before the end of the test";
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

    gate->release();
    const QString folder = QFileInfo(doc->UndoStore.SnapshotFileName(1)).absolutePath();
    const QString threadsFiles = QFileInfo(doc->UndoStore.UndoFilePrefix()).fileName() + "bg*";
    EXPECT_TRUE(
        doctest::ProcessEventsUntil([&] { return QDir(folder).entryList({threadsFiles}).isEmpty(); }));
    doc->mnuEditUndo_Click();
    EXPECT_TRUE(PixelsOf(doc->Viewport.DIB) == opened);
}

// The first snapshot's file goes to the disk after the open has shown the picture. A change made
// at once (while the file is still being written) and undone brings back the exact picture opened;
// a write that fails is told by the undo and loses nothing; closing the window while the write goes
// on is safe and leaves no file.
TEST_F(DocumentTest, TheFirstSnapshotWrittenInTheBackground) {
    frmQuillora *doc = Blank();
    const QString jpeg = saveImage(QStringLiteral("later.jpg"), doctest::Picture(1500, 1100), "JPG");
    const auto paintOver = [&] { // a change as a tool makes it: the pixels, then the snapshot
        clsDIB &d = doc->Viewport.DIB;
        std::memset(d.DIBBitsPtr(), 0x40, size_t(d.BytesPerScanline()) * size_t(d.DIBHeight()));
    };
    {
        std::promise<void> go;
        std::shared_future<void> released = go.get_future().share();
        doc->UndoStore.backgroundWriteHook = [released](int64_t) {
            released.wait();
            return true;
        };
        ASSERT_TRUE(doc->LoadOpenFile(jpeg, 2, false));
        ASSERT_TRUE(doc->UndoStore.writePending());
        const std::vector<uint32_t> opened = PixelsOf(doc->Viewport.DIB);
        paintOver();
        go.set_value();
        doc->prepareRedo();
        EXPECT_EQ(doc->UndoPosition(), 2);
        doc->mnuEditUndo_Click();
        EXPECT_EQ(doc->UndoPosition(), 1);
        EXPECT_TRUE(PixelsOf(doc->Viewport.DIB) == opened);
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    }
    {
        doc->UndoStore.backgroundWriteHook = [](int64_t) { return false; };
        ASSERT_TRUE(doc->LoadOpenFile(jpeg, 2, false));
        paintOver();
        const std::vector<uint32_t> changed = PixelsOf(doc->Viewport.DIB);
        doc->mnuEditUndo_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{UndoSnapshotFailedText()});
        EXPECT_EQ(doc->UndoPosition(), 0);
        EXPECT_TRUE(PixelsOf(doc->Viewport.DIB) == changed);
        EXPECT_EQ(doc->Info.FileSpec, jpeg);
        doc->prepareRedo(); // the next change's snapshot is written as ever
        EXPECT_EQ(doc->UndoPosition(), 1);
        EXPECT_TRUE(QFile::exists(doc->UndoFileName(1)));
        ui::MsgBoxService::ClearLog();
    }
    {
        doc->UndoStore.backgroundWriteHook = [](int64_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        };
        ASSERT_TRUE(doc->LoadOpenFile(jpeg, 2, false));
        ASSERT_TRUE(doc->UndoStore.writePending());
        const QString pending = doc->UndoStore.PendingFileName();
        const QString base = doc->UndoStore.SnapshotFileName(1);
        EXPECT_TRUE(doc->Unload());
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFile::exists(pending));
        EXPECT_FALSE(QFile::exists(base));
    }
}

// A JPEG or PNG file cut short is refused alike, with the failure of the load and the image left
// as it was; a JPEG that lacks no more than its end marker has every row and opens.
TEST_F(DocumentTest, TruncatedJpegAndPngAreRefusedAlike) {
    frmQuillora *doc = Blank();
    QImage noisy(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y * 7) & 0xFF, (x * 5 + y * 29) & 0xFF));
    auto cut = [&](const QString &from, const QString &name, double keep, int less = 0) {
        const QByteArray all = doctest::ReadFile(from);
        return makeFile(name, all.left(qsizetype(all.size() * keep) - less));
    };
    const QString jpg = saveImage(QStringLiteral("whole.jpg"), noisy, "JPG");
    const QString png = saveImage(QStringLiteral("whole.png"), noisy, "PNG");
    ASSERT_TRUE(doctest::ReadFile(jpg).endsWith("\xFF\xD9"));
    const QString cutJpg = cut(jpg, QStringLiteral("cut.jpg"), 0.6);
    const QString cutPng = cut(png, QStringLiteral("cut.png"), 0.6);
    const QString noEnd = cut(jpg, QStringLiteral("noend.jpg"), 1.0, 2);

    ASSERT_TRUE(doc->LoadOpenFile(noEnd, 1, true)) << ui::MsgBoxService::Prompts().join('|').toStdString();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    const uint32_t kept = PixelAt(doc->Viewport.DIB, 40, 40);
    EXPECT_EQ(kept, QImage(jpg).pixel(40, 40) & 0xFFFFFFu) << "the last rows are the file's";
    for (const QString &p : {cutJpg, cutPng}) {
        SCOPED_TRACE(p.toStdString());
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(p, 1, true));
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{p + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf});
        EXPECT_EQ(doc->Info.FileSpec, noEnd);
        EXPECT_EQ(PixelAt(doc->Viewport.DIB, 40, 40), kept) << "the image stays";
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(p, 2, true));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    }
}

// A progressive JPEG of scans up to the bound opens, in File > Open and in the shared loader, with
// the graphics library and without it; one past the bound is refused as a broken JPEG, the image
// left as it was; the found file of 5,000 scans over 4000 x 4000 is refused within its picture's
// memory.
TEST_F(DocumentTest, JpegsOfMoreScansThanTheBoundAreRefusedAsBrokenFiles) {
    frmQuillora *doc = Blank();
    const auto write = [](const char *name, int scans) {
        const auto b = jpegtest::ProgressiveJPEG(48, 40, scans);
        QFile f(gDataFolder + QString::fromLatin1(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
        return f.fileName();
    };
    const QString at = write("at.jpg", gdiplus::kMaxJpegScans),
                  past = write("past.jpg", gdiplus::kMaxJpegScans + 1);
    const QString kAllowed = QStringLiteral("*.bmp;*.png;*.jpg;*.jpeg;*.gif");
    const auto refused = [&](const QString &p) {
        ui::MsgBoxService::ClearLog();
        clsDIB shared;
        return !doc->LoadOpenFile(p, 1, true) &&
               ui::MsgBoxService::Prompts() ==
                   QStringList{p + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf} &&
               !LoadImageFromFileToDIB(p, shared, kAllowed);
    };
    for (const bool gdip : {true, false}) {
        SCOPED_TRACE(gdip);
        gGdiPlusAvailable = gdip;
        ASSERT_TRUE(doc->LoadOpenFile(at, 1, true)) << ui::MsgBoxService::Prompts().join('|').toStdString();
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 48);
        clsDIB shared;
        EXPECT_TRUE(LoadImageFromFileToDIB(at, shared, kAllowed));
        EXPECT_EQ(shared.DIBWidth(), 48);
        EXPECT_TRUE(refused(past));
        EXPECT_EQ(doc->Info.FileSpec, at) << "the image stays";
    }
    gGdiPlusAvailable = true;
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(
        gditest::RunsWithinMemory(size_t(200) << 20, [&] { return refused(jpegtest::FoundManyScans()); }));
}

// A picture whose extension names another format opens by the format its first bytes name; the
// record keeps the name's extension and the depth of what was decoded. When that decoder cannot
// read the file, its refusal is the one message.
TEST_F(DocumentTest, APictureWhoseExtensionLiesOpensByItsFirstBytes) {
    frmQuillora *doc = Blank();
    const QImage pic = doctest::Picture(40, 30);
    const QString jpg = saveImage(QStringLiteral("real.jpg"), pic, "JPG");
    auto renamed = [&](const QString &from, const char *name) {
        return makeFile(QString::fromLatin1(name), doctest::ReadFile(from));
    };
    const QString gif = convertTo(QStringLiteral("real.gif"), pic);
    const QString tif = convertTo(QStringLiteral("real.tif"), pic);
    const QString bmp = saveImage(QStringLiteral("real.bmp"), pic, "BMP");
    const QString png = saveImage(QStringLiteral("real.png"), pic, "PNG");
    const struct {
        QString path, ext;
        int32_t bpp;
        QString same; // the file under its own extension
    } cases[] = {
        {renamed(jpg, "photo.png"), QStringLiteral("PNG"), 24, jpg},
        {renamed(gif, "anim.bmp"), QStringLiteral("BMP"), 8, gif},
        {renamed(bmp, "old.gif"), QStringLiteral("GIF"), 4, bmp},
        {renamed(tif, "scan.png"), QStringLiteral("PNG"), 4, tif},
        {renamed(png, "shot.tga"), QStringLiteral("TGA"), 4, png},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(doc->LoadOpenFile(c.same, 1, false));
        std::vector<uint32_t> want;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                want.push_back(PixelAt(doc->Viewport.DIB, x, y));
        ui::MsgBoxService::ClearLog();
        ASSERT_TRUE(doc->LoadOpenFile(c.path, 1, true))
            << ui::MsgBoxService::Prompts().join('|').toStdString();
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
            << ui::MsgBoxService::Prompts().join('|').toStdString();
        EXPECT_EQ(doc->Info.FileExt, c.ext);
        EXPECT_EQ(doc->Details.LoadedBPP, c.bpp);
        ASSERT_EQ(doc->Viewport.DIB.DIBWidth(), 40);
        ASSERT_EQ(doc->Viewport.DIB.DIBHeight(), 30);
        std::vector<uint32_t> got;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                got.push_back(PixelAt(doc->Viewport.DIB, x, y));
        EXPECT_EQ(got, want);
        EXPECT_EQ(host.history[0][0], c.path);
    }
    // A GIF signature over nothing readable, named .png: the GIF decoder's refusal, once.
    const QString liar =
        makeFile(QStringLiteral("liar.png"), QByteArray("GIF89a\x02\x00\x02\x00garbage", 17));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(doc->LoadOpenFile(liar, 1, true));
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Failed to retrieve incoming image")});
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(doc->LoadOpenFile(liar, 2, true));
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(doc->Info.FileSpec, cases[4].path);
}

// Palette PNGs whose tRNS holds partial alpha, grey TGAs (8 bits, and 16 bits of grey and alpha,
// raw and run-length coded, from either origin) and a 32-bit TGA open over white as ImageMagick
// composes them, in the document and through the shared loader (the full-screen viewer's), by the
// program's alpha rule. A palette PNG with one fully transparent key colour keeps that colour.
TEST_F(DocumentTest, AlphaOfPalettePngsAndGreyTgasIsLaidOverWhiteByEveryLoader) {
    ASSERT_TRUE(reftest::HaveMagick());
    frmQuillora *doc = Blank();
    clsDIB shared;
    const auto check = [&](clsDIB &dib, const reftest::OverWhiteCase &c) {
        ASSERT_EQ(dib.DIBWidth(), c.w);
        ASSERT_EQ(dib.DIBHeight(), c.h);
        EXPECT_EQ(reftest::OverWhiteMismatch([&](int x, int y) { return PixelAt(dib, x, y); }, c.w, c.h,
                                             c.reference),
                  "");
    };
    // Without the graphics library the program's own PNG reader lays PNGs over white alike.
    const int16_t zlib = gZlibAvailable;
    gZlibAvailable = -1;
    for (bool library : {true, false}) {
        gGdiPlusAvailable = library;
        for (const auto &c : reftest::OverWhiteCases()) {
            // (The own reader leaves the partial alpha of palettes under 8 bits unapplied.)
            if (!library && !c.file.endsWith(QLatin1String("palette8-partial-alpha.png")))
                continue;
            SCOPED_TRACE(c.file.toStdString() + (library ? "" : " (own reader)"));
            ASSERT_TRUE(doc->LoadOpenFile(c.file, 1, false))
                << ui::MsgBoxService::Prompts().join('|').toStdString();
            check(doc->Viewport.DIB, c);
            ASSERT_TRUE(doc->LoadImageFromFileToDIB(c.file, shared));
            check(shared, c);
        }
    }
    gGdiPlusAvailable = true;
    gZlibAvailable = zlib;

    const QString key = reftest::Fixture(QStringLiteral("palette8-key.png"));
    const std::vector<uint32_t> stored = reftest::StoredColours(key);
    ASSERT_EQ(stored.size(), 20u * 12u);
    ASSERT_TRUE(doc->LoadOpenFile(key, 1, false));
    ASSERT_TRUE(doc->LoadImageFromFileToDIB(key, shared));
    for (clsDIB *dib : {&doc->Viewport.DIB, &shared}) {
        std::vector<uint32_t> got;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                got.push_back(PixelAt(*dib, x, y));
        EXPECT_EQ(got, stored);
        EXPECT_EQ(PixelAt(*dib, 3, 0), 0x1E78C8u) << "the key colour itself";
    }
}

// BMPs with alpha (32 bits under every header, 16 bits with alpha masks), stored from either end,
// open upright and over white as ImageMagick composes the PNG of their samples, in the document
// and through the shared loader.
TEST_F(DocumentTest, AlphaBmpsOfEitherRowOrderOpenUprightOverWhite) {
    ASSERT_TRUE(reftest::HaveMagick());
    frmQuillora *doc = Blank();
    clsDIB shared;
    for (const auto &c : reftest::BmpOverWhiteCases()) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(doc->LoadOpenFile(c.file, 1, false))
            << ui::MsgBoxService::Prompts().join('|').toStdString();
        ASSERT_TRUE(doc->LoadImageFromFileToDIB(c.file, shared));
        for (clsDIB *dib : {&doc->Viewport.DIB, &shared}) {
            ASSERT_EQ(dib->DIBWidth(), c.w);
            ASSERT_EQ(dib->DIBHeight(), c.h);
            EXPECT_EQ(reftest::OverWhiteMismatch([&](int x, int y) { return PixelAt(*dib, x, y); }, c.w, c.h,
                                                 c.reference),
                      "")
                << (dib == &shared ? "shared loader" : "document");
        }
        if (!c.file.contains(QLatin1String("zero-alpha"))) {
            EXPECT_EQ(doc->Details.LoadedBPP, 32);
        }
    }
}

// A file without the GIF signature named .gif is a file that fails to load; one whose bytes are
// another format opens by them.
TEST_F(DocumentTest, AGifNameOverOtherBytesFailsToLoadOrOpensByTheBytes) {
    frmQuillora *doc = Blank();
    const QString text = makeFile(QStringLiteral("notes.gif"),
                                  QByteArray("Hello world, these are the minutes of the meeting.\n"));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(doc->LoadOpenFile(text, 1, true));
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{text + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf});
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(doc->LoadOpenFile(text, 2, true));
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    const QString png = makeFile(QStringLiteral("shot.gif"),
                                 doctest::ReadFile(reftest::Fixture(QStringLiteral("palette8-key.png"))));
    ui::MsgBoxService::ClearLog();
    ASSERT_TRUE(doc->LoadOpenFile(png, 1, true)) << ui::MsgBoxService::Prompts().join('|').toStdString();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 20);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 3, 0), 0x1E78C8u);
}

// Pictures show as their files store them: a photo whose EXIF data says "turn 90 degrees" and
// TIFF pages whose Orientation tag says "turn 180 degrees" (a striped 8-bit page and a 16-bit one)
// open with their stored rows, in the document and through the shared loader.
TEST_F(DocumentTest, ExifAndTiffOrientationShowAsStored) {
    ASSERT_TRUE(reftest::HaveMagick());
    frmQuillora *doc = Blank();
    clsDIB shared;
    const QString photo = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/exif/be-app0.jpg");
    ASSERT_EQ(doctest::RunTool(QStringLiteral("identify"),
                               {QStringLiteral("-format"), QStringLiteral("%[EXIF:Orientation]"), photo}),
              QStringLiteral("6"));
    ASSERT_TRUE(doc->LoadOpenFile(photo, 1, false));
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 16);
    EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), 12);
    ASSERT_TRUE(doc->LoadImageFromFileToDIB(photo, shared));
    EXPECT_EQ(shared.DIBWidth(), 16);
    EXPECT_EQ(shared.DIBHeight(), 12);

    const QString src = saveImage(QStringLiteral("o.png"), doctest::Picture(40, 30), "PNG");
    for (const char *depth : {"8", "16"}) {
        const QString tif = gDataFolder + QStringLiteral("o%1.tif").arg(depth);
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {src, QStringLiteral("-compress"), QStringLiteral("lzw"),
                                     QStringLiteral("-type"), QStringLiteral("TrueColor"),
                                     QStringLiteral("-depth"), QString::fromLatin1(depth),
                                     QStringLiteral("-orient"), QStringLiteral("BottomRight"), tif}),
                  0);
        const std::vector<uint32_t> stored = reftest::StoredColours(tif);
        ASSERT_EQ(stored.size(), 40u * 30u);
        ui::MsgBoxService::ClearLog();
        ASSERT_TRUE(doc->LoadOpenFile(tif, 1, false)) << ui::MsgBoxService::Prompts().join('|').toStdString();
        ASSERT_TRUE(doc->LoadImageFromFileToDIB(tif, shared));
        for (clsDIB *dib : {&doc->Viewport.DIB, &shared}) {
            std::vector<uint32_t> got;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    got.push_back(PixelAt(*dib, x, y));
            EXPECT_EQ(got, stored) << depth;
        }
    }
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) are refused
// by File > Open with its messages and by the shared loader, and measured by their own headers,
// in a process whose resident memory rises by no more than 64 MB. The image stays.
TEST_F(DocumentTest, FilesStatingHugePicturesAreRefusedOnEveryDocumentRoadWithinBoundedMemory) {
    frmQuillora *doc = Blank();
    const QString retrieve = QStringLiteral("Failed to retrieve incoming image");
    const QString failed = kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf;
    const QString allowed =
        QStringLiteral(".BMP/.GIF/.JPG/.JPEG/.JPE/.PNG/.TIF/.TIFF/.TGA/.PCX/.ICO/.CUR/.WMF/.EMF");
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims(), size_t(64) << 20, [&](const QString &f) {
            const QString said = f.endsWith(QLatin1String(".jpg")) ? f + failed : retrieve;
            ui::MsgBoxService::ClearLog();
            const bool opened = doc->LoadOpenFile(f, 1, true);
            const QStringList prompts = ui::MsgBoxService::Prompts();
            clsDIB out;
            const bool shared = LoadImageFromFileToDIB(f, out, allowed);
            int64_t w = 0, h = 0;
            const bool peeked = PeekImageSize(f, ParseFilePath(f, 6), w, h);
            const bool ok = !opened && prompts == QStringList{said} && doc->Viewport.DIB.DIBWidth() == 8 &&
                            !shared && peeked;
            if (!ok)
                std::fprintf(stderr, "opened %d, shared loader %d, header %d; said %s\n", opened, shared,
                             peeked, qPrintable(prompts.join('|')));
            return ok;
        });
}

// The found TIFF of 1,185 bytes whose tags make its one Deflate strip a gigabyte is refused by
// File > Open under its own name and under others, each with the message of the TIFF road its
// bytes take, and by the shared loader, in a process whose resident memory rises by no more than
// 64 MB.
// Before, named .jpg it cost File > Open a gigabyte and 8 to 13 seconds. The image stays.
TEST_F(DocumentTest, FoundTiffClaimingAGigabyteStripIsRefusedUnderAnyNameWithinBoundedMemory) {
    frmQuillora *doc = Blank();
    const QString obsolete =
        QStringLiteral("This file uses obsolete JPEG/ZIP compression.  You may try to run "
                       "\"Convert TIFF File To LZW Compression\" submenu in free supplement "
                       "program Ploverkit.") +
        kCrLf;
    const QString allowed =
        QStringLiteral(".BMP/.GIF/.JPG/.JPEG/.JPE/.PNG/.TIF/.TIFF/.TGA/.PCX/.ICO/.CUR/.WMF/.EMF");
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundTiffUnderNames(), size_t(64) << 20, [&](const QString &f) {
            // Under every name the bytes take the TIFF road, whose header says Deflate (8): its hint.
            const QString said = obsolete;
            ui::MsgBoxService::ClearLog();
            const bool opened = doc->LoadOpenFile(f, 1, true);
            const QStringList prompts = ui::MsgBoxService::Prompts();
            clsDIB out;
            const bool shared = LoadImageFromFileToDIB(f, out, allowed);
            const bool ok =
                !opened && prompts == QStringList{said} && doc->Viewport.DIB.DIBWidth() == 8 && !shared;
            if (!ok)
                std::fprintf(stderr, "%s: opened %d, shared loader %d; said %s\n", qPrintable(f), opened,
                             shared, qPrintable(prompts.join('|')));
            return ok;
        });
}

// The hostile TIFFs (a first page over the limits in a few kilobytes: codings without a bound, tiles
// that share their bytes, high ratios, tiles and strips, a BigTIFF), under their own name and as
// .jpg, .png, .bmp and .gif, are refused by File > Open and by the shared loader within 150 MB,
// the image staying. A TIFF takes the TIFF road under any name: a page coded JPEG or Deflate gets
// the hint to convert it, which its header gives before anything is decoded, any other the message
// of a picture too large, on the size its tags state. A BigTIFF's bytes name no format: it is a
// file that fails to load on the road of its name.
TEST_F(DocumentTest, HostileTiffsAreRefusedUnderAnyNameWithinBoundedMemory) {
    frmQuillora *doc = Blank();
    const QString obsolete =
        QStringLiteral("This file uses obsolete JPEG/ZIP compression.  You may try to run "
                       "\"Convert TIFF File To LZW Compression\" submenu in free supplement "
                       "program Ploverkit.") +
        kCrLf;
    const QString failed = kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf;
    const QString allowed = doc->AllowedExtensions;
    const auto message = [&](const QString &f) {
        const QString name = QFileInfo(f).fileName();
        if (name.contains(QLatin1String("bigtiff")))
            return name.endsWith(QLatin1String(".bmp")) ? QStringLiteral("Failed to retrieve incoming image")
                                                        : f + failed;
        for (const char *coding : {"arithjpeg", "deflate", "strip-claims-1G"})
            if (name.contains(QLatin1String(coding)))
                return obsolete;
        return QStringLiteral("Incoming image exceeds max size allowed.");
    };
    gditest::ExpectFoundFilesWithinResident(
        tifftest::HostileTiffs(true), size_t(150) << 20, [&](const QString &f) {
            ui::MsgBoxService::ClearLog();
            const bool opened = doc->LoadOpenFile(f, 1, true);
            const QStringList prompts = ui::MsgBoxService::Prompts();
            clsDIB out;
            const bool shared = LoadImageFromFileToDIB(f, out, allowed);
            const bool ok =
                !opened && prompts == QStringList{message(f)} && doc->Viewport.DIB.DIBWidth() == 8 && !shared;
            if (!ok)
                std::fprintf(stderr, "%s: opened %d, shared loader %d; said %s\n", qPrintable(f), opened,
                             shared, qPrintable(prompts.join('|')));
            return ok;
        });
}

// A picture whose name has no extension the document takes is refused by File > Open with its
// message and by the shared loader, whatever its bytes: the name decides whether the program takes
// a file, the bytes only which of its readers reads one it takes. The image stays.
TEST_F(DocumentTest, PicturesUnderNamesWithoutAKnownExtensionAreRefused) {
    frmQuillora *doc = Blank();
    const QString dir = gDataFolder + QStringLiteral("names");
    ASSERT_TRUE(QDir().mkpath(dir));
    const struct {
        const char *name;
        misnamed::Format format;
        const char *said;
    } files[] = {{"photo.JPG.bak", misnamed::Format::JPEG, "\r\nFile format not allowed for"},
                 {"g.x", misnamed::Format::GIF, "\r\nFile does not have file extension/file format unknown."},
                 {"photo.png.~1~", misnamed::Format::PNG, "\r\nFile format not allowed for"}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir + QLatin1Char('/') + QLatin1String(f.name);
        ASSERT_TRUE(
            misnamed::WriteFile(path, misnamed::PictureBytes(f.format, dir + QStringLiteral("/s.tif"))));
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(path, 1, true));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{path + QLatin1String(f.said)});
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8) << "the image stays";
        clsDIB shared;
        EXPECT_FALSE(LoadImageFromFileToDIB(path, shared, doc->AllowedExtensions));
    }
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names opens by its bytes,
// without a message, with the pixels it opens with under its own name; so does it through the
// shared loader. Bytes that are no picture, and pictures cut short under another format's name,
// get the message of the decoder of what they are, and the image stays.
TEST_F(DocumentTest, PicturesUnderEachOtherFormatsNameOpenAsUnderTheirOwn) {
    frmQuillora *doc = Blank();
    const QString dir = gDataFolder + QStringLiteral("misnamed");
    ASSERT_TRUE(QDir().mkpath(dir));
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(dir);
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    const QString allowed = doc->AllowedExtensions;
    for (const misnamed::Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(doc->LoadOpenFile(c.right, 1, false));
        ASSERT_EQ(doc->Viewport.DIB.DIBWidth(), misnamed::kSide);
        ASSERT_EQ(doc->Viewport.DIB.DIBHeight(), misnamed::kSide);
        const std::vector<uint32_t> want = PixelsOf(doc->Viewport.DIB);
        const int32_t depth = doc->Details.LoadedBPP;
        ui::MsgBoxService::ClearLog();
        ASSERT_TRUE(doc->LoadOpenFile(c.path, 1, false))
            << ui::MsgBoxService::Prompts().join('|').toStdString();
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        EXPECT_EQ(PixelsOf(doc->Viewport.DIB), want);
        EXPECT_EQ(doc->Details.LoadedBPP, depth) << "the depth of what was decoded";
        EXPECT_EQ(doc->Info.FileExt, ParseFilePath(c.path, 7).toUpper()) << "the record keeps the name";
        clsDIB shared;
        ASSERT_TRUE(LoadImageFromFileToDIB(c.path, shared, allowed));
        EXPECT_EQ(PixelsOf(shared), want);
    }
    const QString failed = kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf;
    const QString retrieve = QStringLiteral("Failed to retrieve incoming image");
    ASSERT_TRUE(doc->LoadOpenFile(cases[0].right, 1, false));
    for (const misnamed::Refused &r : misnamed::WriteRefused(dir)) {
        SCOPED_TRACE(r.label);
        const QString said = r.label == "gif-cut.bmp" ? retrieve : r.path + failed;
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(doc->LoadOpenFile(r.path, 1, true));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{said});
        EXPECT_EQ(doc->Info.FileSpec, cases[0].right) << "the image stays";
        clsDIB shared;
        EXPECT_FALSE(LoadImageFromFileToDIB(r.path, shared, allowed));
    }
}
