// The import window's video side over clips that ffmpeg makes: every frame as ffmpeg decodes it,
// the delay rule at both bounds, the frame-count and frame-size limits, files without video or cut
// short, a frame that does not take its image, the display with its scroll ranges, background
// choice, clicks and stepping, the preview's pace, the saved file as gifsicle reads it, Select.
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi_testkit.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>

namespace giftest {
namespace {

// The clips, made by one ffmpeg run (each run costs most of a second): "few.avi" 10 frames of
// 48 x 32 at 10 a second, a blue square moving over red (at x = 4 k in frame k); "odd.avi" the same at 37 x
// 23, 5 frames; plain 16 x 16 clips "d50.avi" (50 frames at 10 a second), "d120.avi" (120 at 30), "d1.avi"
// (one frame of 2 s), "d8.avi" (8 at 8 a second), "d121.avi" (121 at 30); "wide.avi" one frame of 2001 x 8;
// "big.avi" 2 frames of 400 x 300 at 2 a second; "mjpeg.avi" 30 frames of 176 x 144 and "cut.avi" its first
// half; "audio.avi" sound only; "bars.avi" 5 frames of ffmpeg's test pattern at 37 x 23 (frame 5 has
// red 255, green 1 beside red 255, green 0); "tiny.avi" 4 frames of it in MJPEG at 15 x 11 (165
// pixels: at most 165 colours a frame). "few.bgra" is every frame of few.avi as ffmpeg decodes it to
// BGRA, and "odd.bgra" of odd.avi; "few.rgb", "bars.rgb" and "tiny.rgb" ffmpeg's decoding to RGB.
// "y300.avi", "y426.avi", "y600.avi" and "y1000.avi": 3 frames of the moving square in yuv420p, 300 x 24,
// 426 x 240, 600 x 40 and 1000 x 24 (widths where the converter writes past the end of a row), each
// with its ".bgra" as ffmpeg decodes it.
const QString &Clips() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made && dir.isValid() && Have("ffmpeg")) {
        made = true;
        const QString d = dir.path() + QStringLiteral("/");
        auto moving = [](const char *size, const char *rate) {
            return QStringLiteral(
                       "color=c=red:s=%1:r=%2,format=bgr24[a];color=c=blue:s=8x8:r=%2,format=bgr24[b];"
                       "[a][b]overlay=x=4*n:y=4:format=rgb,format=bgr24")
                .arg(QString::fromLatin1(size), QString::fromLatin1(rate));
        };
        auto plain = [](const char *size, const char *rate) {
            return QStringLiteral("color=c=teal:s=%1:r=%2,format=bgr24")
                .arg(QString::fromLatin1(size), QString::fromLatin1(rate));
        };
        struct Out {
            QString graph;
            const char *frames, *name, *codec, *pixelFormat = nullptr;
        } outs[] = {
            {moving("48x32", "10"), "10", "few.avi", "rawvideo"},
            {moving("38x24", "10"), "5", "odd.avi", "rawvideo"},
            {plain("16x16", "10"), "50", "d50.avi", "rawvideo"},
            {plain("16x16", "30"), "120", "d120.avi", "rawvideo"},
            {plain("16x16", "0.5"), "1", "d1.avi", "rawvideo"},
            {plain("16x16", "8"), "8", "d8.avi", "rawvideo"},
            {plain("16x16", "30"), "121", "d121.avi", "rawvideo"},
            {plain("2001x8", "1"), "1", "wide.avi", "rawvideo"},
            {plain("400x300", "2"), "2", "big.avi", "mjpeg"},
            {QStringLiteral("testsrc2=size=176x144:rate=5"), "30", "mjpeg.avi", "mjpeg"},
            {QStringLiteral("testsrc=size=37x23:rate=10,format=bgr24"), "5", "bars.avi", "rawvideo"},
            {QStringLiteral("testsrc=size=15x11:rate=10,format=yuvj420p"), "4", "tiny.avi", "mjpeg"},
            {moving("300x24", "10"), "3", "y300.avi", "rawvideo", "yuv420p"},
            {moving("426x240", "10"), "3", "y426.avi", "rawvideo", "yuv420p"},
            {moving("600x40", "10"), "3", "y600.avi", "rawvideo", "yuv420p"},
            {moving("1000x24", "10"), "3", "y1000.avi", "rawvideo", "yuv420p"},
        };
        QStringList args = {"-v", "error", "-y"};
        for (const Out &o : outs)
            args << "-t"
                 << "10"
                 << "-f"
                 << "lavfi"
                 << "-i" << o.graph;
        args << "-f"
             << "lavfi"
             << "-i"
             << "sine=frequency=440:duration=1";
        int i = 0;
        for (const Out &o : outs) {
            args << "-map" << QString::number(i++) << "-frames:v" << o.frames << "-c:v" << o.codec;
            if (o.pixelFormat)
                args << "-pix_fmt" << o.pixelFormat;
            if (QString::fromLatin1(o.name) == QStringLiteral("odd.avi"))
                args << "-vf"
                     << "crop=37:23:0:0";
            args << d + QString::fromLatin1(o.name);
        }
        args << "-map" << QString::number(i) << "-c:a"
             << "pcm_s16le" << d + "audio.avi";
        Tool(QStringLiteral("ffmpeg"), args);
        const char *const toBGRA[] = {"few", "odd", "y300", "y426", "y600", "y1000"};
        QStringList bgra = {"-v", "error", "-y"};
        for (const char *name : toBGRA)
            bgra << "-i" << d + QString::fromLatin1(name) + ".avi";
        for (int k = 0; k < int(std::size(toBGRA)); ++k)
            bgra << "-map" << QStringLiteral("%1:v").arg(k) << "-f"
                 << "rawvideo"
                 << "-pix_fmt"
                 << "bgra" << d + QString::fromLatin1(toBGRA[k]) + ".bgra";
        Tool(QStringLiteral("ffmpeg"), bgra);
        QStringList decode = {"-v", "error", "-y"};
        for (const char *name : {"few", "bars", "tiny"})
            decode << "-i" << d + QString::fromLatin1(name) + ".avi";
        int input = 0;
        for (const char *name : {"few", "bars", "tiny"})
            decode << "-map" << QStringLiteral("%1:v").arg(input++) << "-f"
                   << "rawvideo"
                   << "-pix_fmt"
                   << "rgb24" << d + QString::fromLatin1(name) + ".rgb";
        Tool(QStringLiteral("ffmpeg"), decode);
        QFile full(d + "mjpeg.avi"), cut(d + "cut.avi");
        if (full.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly))
            cut.write(full.read(full.size() / 2));
    }
    static const QString path = dir.path() + QStringLiteral("/");
    return path;
}

QString Clip(const char *name) {
    return Clips() + QString::fromLatin1(name);
}

class ImportAVITest : public GIFEditTest {
protected:
    void SetUp() override {
        GIFEditTest::SetUp();
        if (IsSkipped())
            return;
        if (!Have("ffmpeg"))
            GTEST_SKIP() << "ffmpeg makes the clips";
        Clips();
    }
    void Show(const std::function<void(frmQvGIFaniImport &)> &act) {
        gDialogMode = 2;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *w = dynamic_cast<frmQvGIFaniImport *>(&f)) {
                w->Form_Activate();
                act(*w);
                if (w->IsLoaded())
                    w->cmdImport_Click(4);
            }
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniImport")));
    }
    static void Open(frmQvGIFaniImport &w, const QString &path) {
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(path);
        w.cmdImport_Click(0);
    }
    // Frame f drawn opaque over grey, compared with ffmpeg's decoding: the number of pixels that differ.
    static int Differences(clsGIF &g, int16_t f, const QByteArray &bgra, int w, int h) {
        clsDIB d;
        if (!d.CreateBlankDIB(w, h, 32, 0x808080))
            return -1;
        g.FrameDraw(d.DIBhDC(), f, 0, 0, true, false);
        int wrong = 0;
        const char *frame = bgra.constData() + size_t(4) * w * h * (f - 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t *p = reinterpret_cast<const uint8_t *>(frame + 4 * (y * w + x));
                wrong += icotest::Px(d, x, y) != (p[2] | p[1] << 8 | p[0] << 16);
            }
        return wrong;
    }
};

TEST_F(ImportAVITest, FramesAsFfmpegDecodesThemOnOneGlobalPalette) {
    const struct {
        const char *name;
        int w, h, n;
    } clips[] = {{"few", 48, 32, 10},   {"odd", 37, 23, 5},   {"y300", 300, 24, 3},
                 {"y426", 426, 240, 3}, {"y600", 600, 40, 3}, {"y1000", 1000, 24, 3}};
    for (const auto &c : clips) {
        const char *name = c.name;
        SCOPED_TRACE(name);
        QFile raw(Clip(name) + QStringLiteral(".bgra"));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bgra = raw.readAll();
        const int w = c.w, h = c.h, n = c.n;
        const QString path = Clip(name) + QStringLiteral(".avi");
        Show([&](frmQvGIFaniImport &win) {
            EXPECT_EQ(win.Caption(), QStringLiteral("Import Windows AVI"));
            Open(win, path);
            EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Proceed to import? ")});
            ASSERT_EQ(win.ImportFrameCount, n);
            clsGIF &g = win.cGIF;
            EXPECT_EQ(g.BgdWidth(), w);
            EXPECT_EQ(g.BgdHeight(), h);
            EXPECT_TRUE(win.AllOnGlobalPalette);
            EXPECT_EQ(win.AVIDelay, 10);
            for (int16_t f = 1; f <= n; ++f) {
                EXPECT_EQ(Differences(g, f, bgra, w, h), 0) << "frame " << f;
                EXPECT_EQ(g.FrameDisposalMethod(f), 3);
                EXPECT_EQ(g.FrameDelay(f), 10);
                EXPECT_FALSE(g.FrameUseTransparentColor(f));
                EXPECT_EQ(g.FrameTransparentColorIndex(f), 0);
            }
            EXPECT_EQ(win.lblAVI(0).Caption(), QStringLiteral("Total frames:  %1").arg(n));
            EXPECT_EQ(win.lblAVI(1).Caption(), QStringLiteral("Global palette:  Yes"));
            EXPECT_EQ(win.lblAVI(3).Caption(), QStringLiteral("Delay intervals:  10"));
            EXPECT_EQ(win.cboFrameAVI.ListCount(), n);
            EXPECT_TRUE(win.cmdImport(3).Enabled());
            EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("ImpAVItmp.gif")));
            EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpGIFPal.tmp")));
        });
    }
}

// What viewers show of the saved file: ImageMagick's coalesced frames against ffmpeg's decoding of the
// clip to RGB, where only ffmpeg's pixels of the colour clearRGB (0xRRGGBB, -1 none) may be clear.
// holes: other pixels that are not fully opaque; misplaced: opaque pixels of that colour; wrong:
// opaque pixels of another colour than ffmpeg's. All three -1 when a file cannot be read.
struct Shown {
    int holes = 0, wrong = 0, misplaced = 0;
};
Shown CompareShown(const QString &gif, const QString &rgbFile, int32_t clearRGB = -1) {
    Shown s;
    QFile raw(rgbFile);
    if (!raw.open(QIODevice::ReadOnly))
        return {-1, -1, -1};
    const QByteArray rgb = raw.readAll();
    const QByteArray rgba = Tool(QStringLiteral("convert"), {gif, "-coalesce", "-depth", "8", "rgba:-"});
    if (rgb.isEmpty() || rgba.size() / 4 != rgb.size() / 3)
        return {-1, -1, -1};
    for (qsizetype p = 0; p < rgb.size() / 3; ++p) {
        const auto *a = reinterpret_cast<const uint8_t *>(rgba.constData() + 4 * p);
        const auto *b = reinterpret_cast<const uint8_t *>(rgb.constData() + 3 * p);
        const bool clear = (b[0] << 16 | b[1] << 8 | b[2]) == clearRGB;
        if (a[3] != 255) {
            s.holes += !clear;
            continue;
        }
        s.misplaced += clear;
        s.wrong += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
    return s;
}

// The frames of a video are saved opaque and exactly as ffmpeg decodes them: a plain clip, one whose
// colours the octree would merge (red 255 with green 0 and with green 1), and MJPEG at an odd size.
// A transparent colour chosen on the palette grid makes that colour, and only it, clear in every
// frame; answering No to the display's question keeps the frames as they are.
TEST_F(ImportAVITest, SavedFramesAreOpaqueAndAsFfmpegDecodesThem) {
    struct Case {
        const char *name;
        int w, h, n;
    } cases[] = {{"few", 48, 32, 10}, {"bars", 37, 23, 5}, {"tiny", 15, 11, 4}};
    Show([&](frmQvGIFaniImport &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            Open(w, Clip(c.name) + QStringLiteral(".avi"));
            ASSERT_EQ(w.ImportFrameCount, c.n);
            ASSERT_EQ(w.cGIF.BgdWidth(), c.w);
            for (int16_t f = 1; f <= c.n; ++f)
                EXPECT_FALSE(w.cGIF.FrameUseTransparentColor(f)) << "frame " << f;
            // The panel says what the frames hold.
            EXPECT_EQ(w.lblAVI(2).Caption(), QStringLiteral("Transparent color used:  No"));
            const QString out = gDataFolder + QString::fromLatin1(c.name) + QStringLiteral(".gif");
            ui::DialogService::PushPath(out);
            w.cmdImport_Click(2);
            ASSERT_EQ(Prompts().last(), QStringLiteral("File saved to ") + out);
            const Shown s = CompareShown(out, Clip(c.name) + QStringLiteral(".rgb"));
            EXPECT_EQ(s.holes, 0);
            EXPECT_EQ(s.wrong, 0);
        }

        // few.avi again: the display shows the whole frame with either background choice.
        Open(w, Clip("few.avi"));
        ASSERT_EQ(w.ImportFrameCount, 10);
        const int32_t left = (int32_t(w.picAVIDisp.ScaleWidth()) - 48) / 2,
                      top = (int32_t(w.picAVIDisp.ScaleHeight()) - 32) / 2;
        w.cboBgdPattern.setListIndex(1);
        EXPECT_EQ(w.picAVIDisp.Point(left + 40, top + 20), 0x0000FF);
        w.cboBgdPattern.setListIndex(0);
        // No to the question changes nothing.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.picAVIDisp_MouseUp(ui::vbRightButton, float(left + 40), float(top + 20));
        EXPECT_FALSE(w.cGIF.FrameUseTransparentColor(1));
        EXPECT_EQ(w.lblAVI(2).Caption(), QStringLiteral("Transparent color used:  No"));
        // The grid's right click on red: red, and nothing else, is clear in every frame.
        const int16_t red = w.cGIF.GlobalPaletteR_G_B_Find(255, 0, 0);
        ASSERT_GE(red, 0);
        w.picPalette_MouseUp(1, ui::vbRightButton, float(red % 16 * 12 + 4), float(red / 16 * 12 + 4));
        for (int16_t f = 1; f <= 10; ++f) {
            EXPECT_TRUE(w.cGIF.FrameUseTransparentColor(f));
            EXPECT_EQ(w.cGIF.FrameTransparentColorIndex(f), red);
        }
        EXPECT_EQ(w.lblAVI(2).Caption(), QStringLiteral("Transparent color used:  Yes"));
        const QString out = gDataFolder + QStringLiteral("clear.gif");
        ui::DialogService::PushPath(out);
        w.cmdImport_Click(2);
        ASSERT_EQ(Prompts().last(), QStringLiteral("File saved to ") + out);
        const Shown s = CompareShown(out, Clip("few.rgb"), 0xFF0000);
        EXPECT_EQ(s.holes, 0);
        EXPECT_EQ(s.misplaced, 0);
        EXPECT_EQ(s.wrong, 0);
    });
}

TEST_F(ImportAVITest, DelaysLimitsAndFilesThatFail) {
    struct Case {
        const char *name;
        int frames; // 0: refused
        int delay;
        QStringList messages;
    } cases[] = {
        {"d50.avi", 50, 10, {}},
        {"d120.avi", 120, 10, {}}, // 4 s for 120 frames computes 3
        {"d1.avi", 1, 100, {}},    // one frame of 2 s computes 200
        {"d8.avi", 8, 12, {}},     // 125 ms a frame: 12.5 rounds to 12
        {"d121.avi", 0, 0, {QStringLiteral("Frame count in excess of 120")}},
        {"wide.avi", 0, 0, {}}, // wider than a later frame may be: refused from the header
        {"audio.avi", 0, 0, {}},
        {"cut.avi", 0, 0, {}},
        {"missing.avi", 0, 0, {}},
    };
    Show([&](frmQvGIFaniImport &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            Open(w, Clip(c.name));
            QStringList expected = {QStringLiteral("Proceed to import? ")};
            expected << c.messages;
            if (c.frames == 0)
                expected << QStringLiteral("Failed to open ") + Clip(c.name);
            EXPECT_EQ(Prompts(), expected);
            EXPECT_EQ(w.ImportFrameCount, c.frames);
            EXPECT_EQ(w.cmdImport(2).Enabled(), c.frames > 0);
            if (c.frames > 0) {
                EXPECT_EQ(w.AVIDelay, c.delay);
                EXPECT_EQ(w.cGIF.FramesCount(), c.frames);
            } else {
                EXPECT_EQ(w.cboFrameAVI.ListCount(), 0);
                EXPECT_TRUE(w.lblAVI(0).Caption().isEmpty());
            }
            EXPECT_FALSE(w.Busy);
        }
        // One frame: Animate neither starts nor changes its caption. Select hands that frame over as
        // any other; with nothing in the frame view it says so and the window stays open.
        Open(w, Clip("d1.avi"));
        w.cmdImport_Click(1);
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_EQ(w.cmdImport(1).Caption(), QStringLiteral("Animate"));
        w.picAVIDisp.setPicture(nullptr);
        ui::MsgBoxService::ClearLog();
        w.cmdImport_Click(3);
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_EQ(Prompts().last(), QStringLiteral("Failed to save selected frame to temp file"));
        EXPECT_EQ(gDialogFlag, 0);
        EXPECT_TRUE(gFileToOpen.isEmpty());
        w.DrawAVIFrame(1);
        w.cmdImport_Click(3);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gDialogFlag, -1);
    EXPECT_EQ(gOpenMode, 11);
    ASSERT_EQ(gFileToOpen, gTempFolder + QStringLiteral("tmpFromAVI.bmp"));
    const QImage bmp(gFileToOpen);
    ASSERT_EQ(bmp.size(), QSize(16, 16));
    EXPECT_EQ(bmp.pixelColor(8, 8), QColor(0, 128, 128));
}

// An icon file of 32 PNG entries that each state 5000 x 5000, named .avi (3 GB as FFmpeg's guess
// of its container decoded it), is no video: the import's failure, within a small memory.
TEST_F(ImportAVITest, AnIconFileNamedAviIsNotImported) {
    const QString ico = QStringLiteral(QUILLORA_TESTDATA_DIR "/found/ico-32-png-entries-named-avi.avi");
    ASSERT_TRUE(QFile::exists(ico));
    Show([&](frmQvGIFaniImport &w) {
        const int64_t grown = gditest::PeakMemoryGrowth([&] { Open(w, ico); });
        EXPECT_EQ(Prompts(), (QStringList{QStringLiteral("Proceed to import? "),
                                          QStringLiteral("Failed to open ") + ico}));
        EXPECT_EQ(w.ImportFrameCount, 0);
        EXPECT_FALSE(w.cmdImport(2).Enabled());
        EXPECT_LT(grown, int64_t(64) << 20) << "the import took " << grown / 1024 << " kB";
    });
}

// The one-image file through which each frame enters the animation cannot be written (a folder has
// its name): the frames would stay blank while the import reported success. It fails instead.
TEST_F(ImportAVITest, AFrameThatDoesNotTakeItsImageEndsTheImport) {
    ASSERT_TRUE(QDir().mkpath(gTempFolder + QStringLiteral("tmpGIFPal.tmp")));
    Show([&](frmQvGIFaniImport &w) {
        Open(w, Clip("few.avi"));
        EXPECT_EQ(Prompts().last(), QStringLiteral("Failed to open ") + Clip("few.avi"));
        EXPECT_EQ(w.ImportFrameCount, 0);
        EXPECT_FALSE(w.cmdImport(2).Enabled());
    });
}

// The close box pressed while the import of a clip yields (after its first frame) waits for it: the
// import ends before the next frame without a message, nothing is handed over, and the window
// closes once the command has returned.
TEST_F(ImportAVITest, ACloseWhileTheImportYieldsEndsItBeforeTheNextFrame) {
    bool loadedAfter = false, loadedAtLast = true;
    Show([&](frmQvGIFaniImport &w) {
        QPointer<QWidget> window = w.window();
        QTimer::singleShot(0, window, [window] { window->close(); });
        Open(w, Clip("d50.avi"));
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Proceed to import? ")});
        EXPECT_EQ(w.ImportFrameCount, 0);
        EXPECT_EQ(w.cboFrameAVI.ListCount(), 0);
        EXPECT_FALSE(w.cmdImport(2).Enabled());
        EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpGIFPal.tmp")));
        loadedAfter = w.IsLoaded();
        for (int i = 0; i < 5 && w.IsLoaded(); ++i)
            QCoreApplication::processEvents();
        loadedAtLast = w.IsLoaded();
    });
    EXPECT_TRUE(loadedAfter) << "the close ran inside the import";
    EXPECT_FALSE(loadedAtLast);
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_TRUE(gFileToOpen.isEmpty());
}

TEST_F(ImportAVITest, DisplayClicksSteppingPreviewSaveAndSelect) {
    Show([&](frmQvGIFaniImport &w) {
        // A picture larger than the viewport gets scroll ranges.
        Open(w, Clip("big.avi"));
        ASSERT_EQ(w.ImportFrameCount, 2);
        EXPECT_EQ(w.AVIDelay, 50);
        const int32_t baseW = int32_t(w.picAVIDispbase.ScaleWidth()),
                      baseH = int32_t(w.picAVIDispbase.ScaleHeight());
        EXPECT_EQ(w.hsbAVI.Max(), 400 - baseW + 2);
        EXPECT_EQ(w.vsbAVI.Max(), std::max(300, baseH) - baseH + 2);
        w.hsbAVI.setValue(10);
        EXPECT_EQ(w.picAVIDisp.Left(), -10);
        // The preview shows a frame of delay 50 for 50 ms.
        w.cmdImport_Click(1);
        w.Timer1_Timer();
        EXPECT_EQ(w.Timer1.Interval(), 50);
        w.cmdImport_Click(1);

        // A smaller one fills the viewport, and the scroll bars still allow 2 pixels.
        Open(w, Clip("few.avi"));
        ASSERT_EQ(w.ImportFrameCount, 10);
        EXPECT_EQ(w.hsbAVI.Max(), 2);
        EXPECT_EQ(w.vsbAVI.Max(), 2);
        EXPECT_EQ(w.picAVIDisp.ScaleWidth(), baseW);
        // Stepping past the last frame selects the first, and before the first the last.
        w.cmdUpDownAVI_Click(0);
        EXPECT_EQ(w.cboFrameAVI.ListIndex(), 9);
        w.cmdUpDownAVI_Click(1);
        EXPECT_EQ(w.cboFrameAVI.ListIndex(), 0);
        // The frame is centred: red at the picture's corner, the display's grey outside it.
        const int32_t left = (baseW - 48) / 2, top = (baseH - 32) / 2;
        const int16_t red = w.cGIF.GlobalPaletteR_G_B_Find(255, 0, 0),
                      blue = w.cGIF.GlobalPaletteR_G_B_Find(0, 0, 255);
        ASSERT_GE(red, 0);
        ASSERT_GE(blue, 0);
        EXPECT_EQ(w.picAVIDisp.Point(left + 40, top + 20), 0x0000FF);
        EXPECT_EQ(w.picAVIDisp.Point(2, 2), 0xC0C0C0);

        // A left click does nothing; "Show As Transparent" first asks for the other background.
        ui::MsgBoxService::ClearLog();
        w.picAVIDisp_MouseUp(ui::vbLeftButton, left + 40, top + 20);
        EXPECT_TRUE(Prompts().isEmpty());
        w.cboBgdPattern.setListIndex(1);
        w.picAVIDisp_MouseUp(ui::vbRightButton, left + 40, top + 20);
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("To change transparent color, you must set background to \r\n"
                                 "\"Include Transparent Color\" first."));
        w.cboBgdPattern.setListIndex(0);
        // A right click on a red pixel makes red every frame's transparent entry; on the grey
        // outside the picture (no palette entry) nothing changes.
        ui::MsgBoxService::ClearLog();
        w.picAVIDisp_MouseUp(ui::vbRightButton, left + 40, top + 20);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Proceed to change transparent color index?")});
        for (int16_t f = 1; f <= 10; ++f) {
            EXPECT_TRUE(w.cGIF.FrameUseTransparentColor(f));
            EXPECT_EQ(w.cGIF.FrameTransparentColorIndex(f), red);
        }
        EXPECT_EQ(w.picAVITranspColor.BackColor(), 0x0000FF);
        w.picAVIDisp_MouseUp(ui::vbMiddleButton, 2, 2);
        EXPECT_EQ(w.cGIF.FrameTransparentColorIndex(1), red);
        // The palette grid's right click on the blue entry; the background goes back to item 0.
        w.cboBgdPattern.setListIndex(1);
        w.picPalette_MouseUp(1, ui::vbRightButton, float(blue % 16 * 12 + 4), float(blue / 16 * 12 + 4));
        EXPECT_EQ(w.cboBgdPattern.ListIndex(), 0);
        EXPECT_EQ(w.cGIF.FrameTransparentColorIndex(5), blue);
        EXPECT_EQ(w.picAVITranspColor.BackColor(), 0xFF0000);

        // Save: every frame with the import's delay; gifsicle reads them.
        const QString out = gDataFolder + QStringLiteral("few.gif");
        ui::DialogService::PushPath(out);
        w.cmdImport_Click(2);
        EXPECT_EQ(Prompts().last(), QStringLiteral("File saved to ") + out);
        bool ok = false;
        const QString info = QString::fromLatin1(Tool("gifsicle", {"--info", out}, &ok));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(info.contains(QStringLiteral("10 images")));
        EXPECT_EQ(info.count(QStringLiteral("delay 0.10s")), 10);
        EXPECT_EQ(info.count(QStringLiteral("disposal previous")), 10);
        EXPECT_FALSE(info.contains(QStringLiteral("warning"), Qt::CaseInsensitive)) << info.toStdString();
        // ImageMagick: every coalesced frame is ffmpeg's frame where it is not the transparent blue.
        QFile raw(Clip("few.bgra"));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bgra = raw.readAll();
        const QByteArray rgba = Tool(QStringLiteral("convert"), {out, "-coalesce", "-depth", "8", "rgba:-"});
        ASSERT_EQ(rgba.size(), bgra.size());
        int wrong = 0, clear = 0;
        for (qsizetype i = 0; i < rgba.size(); i += 4) {
            if (uint8_t(rgba[i + 3]) == 0) {
                clear += bgra[i] != char(0xFF); // only the blue square is transparent
                continue;
            }
            wrong += rgba[i] != bgra[i + 2] || rgba[i + 1] != bgra[i + 1] || rgba[i + 2] != bgra[i];
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(clear, 0);
        if (Have("giftext")) {
            Tool("giftext", {out}, &ok);
            EXPECT_TRUE(ok);
        }

        // Select hands frame 4 over at the logical screen's size, transparent pixels in their colour.
        w.cboFrameAVI.setListIndex(3);
        EXPECT_EQ(w.cboFrameAVI.Text(), QStringLiteral("4"));
        EXPECT_EQ(w.picAVIDisp.Point(left + 18, top + 6), 0xFF0000); // frame k's square is at 4 k
        w.cmdImport_Click(3);
    });
    EXPECT_EQ(gDialogFlag, -1);
    EXPECT_EQ(gOpenMode, 11);
    ASSERT_EQ(gFileToOpen, gTempFolder + QStringLiteral("tmpFromAVI.bmp"));
    const QImage bmp(gFileToOpen);
    ASSERT_EQ(bmp.size(), QSize(48, 32));
    EXPECT_EQ(bmp.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(bmp.pixelColor(16 + 2, 4 + 2), QColor(Qt::blue));
}

} // namespace
} // namespace giftest
