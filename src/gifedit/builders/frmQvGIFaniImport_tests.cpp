// The import window's cursor side: animated cursors built around icotool's cursor files, their
// steps, facts, delays and refusals, the chunk walk of the display times, the frames as gifsicle and
// ImageMagick read the saved file, the window's commands, film strip, palette grid, preview and
// hand-over; and a frame that does not take its image, which ends the import.
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

namespace giftest {
namespace {

using icotest::Anih;
using icotest::Bytes;
using icotest::Chunk;
using icotest::Concat;
using icotest::FrameList;
using icotest::Riff;
using icotest::U32s;

// Cursor files made once by ImageMagick and icotool: "k.cur" frames of 32 x 32 in three colours
// each (a different layout per k, so a frame shown upside down or out of order is caught), "big.cur"
// of 48 x 48, "small.cur" of 16 x 16, "deep.cur" at 32 bits.
const QString &Cursors() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made && dir.isValid() && Have("convert") && Have("icotool")) {
        made = true;
        auto run = [&](const char *tool, const QStringList &a) {
            Tool(QString::fromLatin1(tool), a, nullptr, dir.path());
        };
        // One ImageMagick run writes every picture (each tool run costs a good part of a second).
        const char *colours[4] = {"red", "navy", "yellow", "teal"};
        QStringList pictures;
        auto picture = [&](const QStringList &a, const QString &name) {
            pictures << "(" << a << "-write" << name << "+delete"
                     << ")";
        };
        for (int k = 0; k < 4; ++k)
            picture({"-size", "32x32", QStringLiteral("xc:%1").arg(colours[k]), "-fill", "white", "-draw",
                     QStringLiteral("rectangle %1,0 %2,7").arg(4 * k).arg(4 * k + 11), "-fill", "black",
                     "-draw", QStringLiteral("rectangle 0,%1 9,%2").arg(20 + k).arg(31)},
                    QStringLiteral("%1.png").arg(k));
        picture({"-size", "48x48", "xc:orange", "-fill", "blue", "-draw", "rectangle 0,0 23,11"}, "big.png");
        picture({"-size", "16x16", "xc:orange", "-fill", "blue", "-draw", "rectangle 0,0 7,3"}, "small.png");
        run("convert", pictures << "null:");
        for (int k = 0; k < 4; ++k)
            run("icotool", {"-c", "--cursor", "-b", "8", "-o", QStringLiteral("%1.cur").arg(k),
                            QStringLiteral("%1.png").arg(k)});
        run("icotool", {"-c", "--cursor", "-b", "8", "-o", "big.cur", "big.png"});
        run("icotool", {"-c", "--cursor", "-b", "8", "-o", "small.cur", "small.png"});
        run("icotool", {"-c", "--cursor", "-b", "32", "-o", "deep.cur", "0.png"});
    }
    static const QString path = dir.path() + QStringLiteral("/");
    return path;
}

Bytes CursorBytes(const QString &name) {
    return icotest::ReadBytes(Cursors() + name);
}

// The frames "0.cur" .. "n-1.cur" (cycling through the four).
std::vector<Bytes> Frames(int n) {
    std::vector<Bytes> f;
    for (int k = 0; k < n; ++k)
        f.push_back(CursorBytes(QStringLiteral("%1.cur").arg(k % 4)));
    return f;
}

QColor SourcePixel(int k, int x, int y) {
    static QImage img[4];
    if (img[k].isNull())
        img[k] = QImage(Cursors() + QStringLiteral("%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
    return img[k].pixelColor(x, y);
}

class ImportTest : public GIFEditTest {
protected:
    void SetUp() override {
        GIFEditTest::SetUp();
        if (IsSkipped())
            return;
        if (!Have("icotool"))
            GTEST_SKIP() << "icotool makes the cursor frames";
        Cursors();
    }
    QString Write(const QString &name, const Bytes &b) {
        const QString p = gDataFolder + name;
        EXPECT_TRUE(icotest::WriteBytes(p, b));
        return p;
    }
    // An animated cursor of n steps over the frames, one rate per step.
    QString Ani(const QString &name, int n, const std::vector<uint32_t> &rates, uint32_t defaultRate = 10) {
        std::vector<Bytes> chunks = {Anih(uint32_t(n), uint32_t(n), defaultRate)};
        if (!rates.empty())
            chunks.push_back(Chunk("rate", U32s(rates)));
        chunks.push_back(FrameList(Frames(n)));
        return Write(name, Riff(chunks));
    }
    // Shows the window in mode 1 (cursor) or 2 (video); `act` works it while it is shown.
    void Show(int16_t mode, const std::function<void(frmQvGIFaniImport &)> &act) {
        gDialogMode = mode;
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
    // Open with the file chosen in the dialog and the given answers to the questions.
    static void Open(frmQvGIFaniImport &w, const QString &path, std::initializer_list<int16_t> answers = {}) {
        ui::DialogService::PushPath(path);
        ui::MsgBoxService::PushAnswers(answers);
        w.cmdImport_Click(0);
    }
};

TEST_F(ImportTest, ACursorBecomesFramesWithItsJiffiesFactsAndOneGlobalPalette) {
    const QString path = Ani(QStringLiteral("walk.ani"), 4, {6, 0, 300, 45});
    Show(1, [&](frmQvGIFaniImport &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Import animated cursor (ANI)"));
        EXPECT_FALSE(w.cmdImport(1).Enabled());
        Open(w, path);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Proceed to import? "));
        ASSERT_EQ(w.ImportFrameCount, 4);
        EXPECT_EQ(w.lblFileSpec.Caption(), path);
        EXPECT_EQ(w.lblANIdata.Caption(),
                  QStringLiteral("Frame count:  4       Actual frame size:  32 x 32       BPP:  8"));
        EXPECT_EQ(w.FrameJiffies, (std::vector<int16_t>{6, 1, 90, 45}));
        EXPECT_EQ(w.lblANI(0).Caption(), QStringLiteral("Total frames:  4"));
        EXPECT_EQ(w.lblANI(1).Caption(), QStringLiteral("Global palette:  Yes"));
        EXPECT_EQ(w.lblANI(3).Caption(), QStringLiteral("Delay intervals:  Per original jiffies"));
        EXPECT_EQ(w.lblFrameANI(1).Caption(), QStringLiteral("Jiffies:  6"));
        EXPECT_TRUE(w.AllOnGlobalPalette);
        EXPECT_TRUE(w.cmdImport(1).Enabled() && w.cmdImport(2).Enabled() && w.cmdImport(3).Enabled());
        EXPECT_EQ(w.cboFrameANI.ListCount(), 4);
        EXPECT_EQ(w.picFilm.ScaleHeight(), 200);
        clsGIF &g = w.cGIF;
        EXPECT_EQ(g.BgdWidth(), 32);
        EXPECT_TRUE(g.GlobalPaletteExists());
        for (int16_t f = 1; f <= 4; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(g.FrameDelay(f), 60 * w.FrameJiffies[size_t(f - 1)]);
            EXPECT_EQ(g.FrameDisposalMethod(f), 3);
            EXPECT_TRUE(g.FrameUseTransparentColor(f));
            EXPECT_FALSE(g.LocalPaletteUsed(f));
            // Drawn opaque, every pixel is the source's colour, the right way up.
            clsDIB d;
            ASSERT_TRUE(d.CreateBlankDIB(32, 32, 32, 0x808080));
            g.FrameDraw(d.DIBhDC(), f, 0, 0, true, false);
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QColor s = SourcePixel(f - 1, x, y);
                    wrong += icotest::Px(d, x, y) != (s.red() | s.green() << 8 | s.blue() << 16);
                }
            EXPECT_EQ(wrong, 0);
            // The thumbnail in the film strip.
            const QColor t = SourcePixel(f - 1, 30, 2);
            EXPECT_EQ(w.picFilm.Point(13 + 30, 8 + 50 * (f - 1) + 2),
                      t.red() | t.green() << 8 | t.blue() << 16);
        }
        // The grid: as many coloured cells as entries, the rest black.
        const int16_t entries = g.GlobalPaletteEntries();
        EXPECT_EQ(w.picPalette(0).Point(1 + 5, 1 + 5), g.GlobalPaletteColor(0));
        EXPECT_EQ(w.picPalette(0).Point(15 * 12 + 5, 15 * 12 + 5), 0);
        EXPECT_EQ(w.picPalette(0).Point((entries - 1) % 16 * 12 + 5, (entries - 1) / 16 * 12 + 5),
                  g.GlobalPaletteColor(int16_t(entries - 1)));

        // The preview shows a frame of n jiffies for 60 n ms.
        w.cmdImport_Click(1);
        EXPECT_EQ(w.cmdImport(1).Caption(), QStringLiteral("Stop"));
        w.Timer1_Timer();
        EXPECT_EQ(w.PreviewFrame, 1);
        EXPECT_EQ(w.Timer1.Interval(), 360);
        // Frame 1 with its transparent pixels (palette entry 0) left out.
        int wrongPreview = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QColor s = SourcePixel(0, x, y);
                const int32_t c = s.red() | s.green() << 8 | s.blue() << 16;
                wrongPreview += w.picANITest.Point(x, y) != (c == g.GlobalPaletteColor(0) ? 0xFFFFFF : c);
            }
        EXPECT_EQ(wrongPreview, 0);

        // Save during the preview stops it, chooses frame 1, and writes delays equal to the jiffies.
        w.cboFrameANI.setListIndex(2);
        w.cmdImport_Click(1);
        const QString out = gDataFolder + QStringLiteral("walk.gif");
        ui::DialogService::PushPath(out);
        w.cmdImport_Click(2);
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("walk.gif"));
        EXPECT_EQ(w.cmdImport(1).Caption(), QStringLiteral("Animate"));
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_EQ(w.cboFrameANI.ListIndex(), 0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("File saved to ") + out);
        bool ok = false;
        const QString info = QString::fromLatin1(Tool("gifsicle", {"--info", out}, &ok));
        ASSERT_TRUE(ok) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("4 images"))) << info.toStdString();
        for (const char *d : {"delay 0.06s", "delay 0.01s", "delay 0.90s", "delay 0.45s"})
            EXPECT_TRUE(info.contains(QString::fromLatin1(d))) << d;
        EXPECT_EQ(info.count(QStringLiteral("disposal previous")), 4);
        EXPECT_EQ(info.count(QStringLiteral("transparent 0")), 4);
        if (Have("giftext")) {
            Tool("giftext", {out}, &ok);
            EXPECT_TRUE(ok);
        }
        // After the save a new preview runs with the plain jiffy counts (at least 10 ms).
        w.cmdImport_Click(1);
        w.Timer1_Timer();
        EXPECT_EQ(w.Timer1.Interval(), 10);
        w.Timer1_Timer();
        EXPECT_EQ(w.Timer1.Interval(), 10);
        w.Timer1_Timer();
        EXPECT_EQ(w.Timer1.Interval(), 90);
        w.cmdImport_Click(1);
        EXPECT_FALSE(w.Timer1.Enabled());
    });
    // ImageMagick: every coalesced frame is its source where the source is not the transparent entry.
    const QByteArray rgb = Tool(QStringLiteral("convert"), {gDataFolder + QStringLiteral("walk.gif"),
                                                            "-coalesce", "-depth", "8", "rgba:-"});
    ASSERT_EQ(rgb.size(), 4 * 32 * 32 * 4);
    int wrong = 0;
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const char *p = rgb.constData() + ((k * 32 + y) * 32 + x) * 4;
                if (uint8_t(p[3]) == 0)
                    continue;
                const QColor s = SourcePixel(k, x, y);
                wrong += uint8_t(p[0]) != s.red() || uint8_t(p[1]) != s.green() || uint8_t(p[2]) != s.blue();
            }
    EXPECT_EQ(wrong, 0);
}

// Two frames shown by a "seq " chunk as 1, 0, 1 with the rates 6, 12, 18: three frames, each the
// step's picture with the step's delay.
TEST_F(ImportTest, ASequencedCursorImportsItsStepsWithTheirRates) {
    const QString path = Write(QStringLiteral("seq.ani"),
                               Riff({Anih(2, 3, 10), Chunk("rate", U32s({6, 12, 18})),
                                     Chunk("seq ", U32s({1, 0, 1})), FrameList(Frames(2))}));
    Show(1, [&](frmQvGIFaniImport &w) {
        Open(w, path);
        ASSERT_EQ(w.ImportFrameCount, 3) << Prompts().join('|').toStdString();
        EXPECT_EQ(w.FrameJiffies, (std::vector<int16_t>{6, 12, 18}));
        EXPECT_EQ(w.lblANI(2).Caption(), QStringLiteral("Transparent color used:  Yes"));
        const int source[3] = {1, 0, 1};
        for (int16_t f = 1; f <= 3; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(w.cGIF.FrameDelay(f), 60 * w.FrameJiffies[size_t(f - 1)]);
            clsDIB d;
            ASSERT_TRUE(d.CreateBlankDIB(32, 32, 32, 0x808080));
            w.cGIF.FrameDraw(d.DIBhDC(), f, 0, 0, true, false);
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QColor s = SourcePixel(source[f - 1], x, y);
                    wrong += icotest::Px(d, x, y) != (s.red() | s.green() << 8 | s.blue() << 16);
                }
            EXPECT_EQ(wrong, 0);
        }
        // A save into a missing folder names the file and the reason.
        const QString lost = gDataFolder + QStringLiteral("no/such/seq.gif");
        ui::DialogService::PushPath(lost);
        ui::MsgBoxService::ClearLog();
        w.cmdImport_Click(2);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Failed to convert ") + lost +
                                        QStringLiteral(" to animated GIF.\r\nNo such file or directory"));
    });
}

// The close box pressed while a cursor's frames are read (they yield) waits for the import, which
// ends before the next frame without a message; nothing is handed over, and the window closes once
// the command has returned.
TEST_F(ImportTest, ACloseWhileTheFramesAreReadEndsTheImport) {
    const QString path = Ani(QStringLiteral("long.ani"), 8, {});
    bool loadedAfter = false, loadedAtLast = true;
    Show(1, [&](frmQvGIFaniImport &w) {
        QPointer<QWidget> window = w.window();
        QTimer::singleShot(0, window, [window] { window->close(); });
        ui::MsgBoxService::ClearLog();
        Open(w, path);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Proceed to import? ")});
        EXPECT_EQ(w.ImportFrameCount, 0);
        EXPECT_EQ(w.cboFrameANI.ListCount(), 0);
        EXPECT_FALSE(w.cmdImport(2).Enabled());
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

TEST_F(ImportTest, CursorsTheImportRefusesOrEndsEmpty) {
    struct Case {
        const char *name;
        Bytes bytes;
        QString message; // empty: no message after the question
        bool asked;      // the question came before the end
    } cases[] = {
        {"plain.ani", CursorBytes("0.cur"),
         QStringLiteral("Not a valid ANI or frame count greater than 128."), false},
        {"many.ani", Riff({Anih(121, 121, 5), FrameList(Frames(121))}),
         QStringLiteral("Frame count greater than 120"), false},
        {"small.ani",
         Riff({Anih(2, 2, 5), FrameList({CursorBytes("small.cur"), CursorBytes("small.cur")})}),
         {},
         true},
        // A sequence whose third step names a frame the file lacks: no animation to import. (A
        // sequence of more steps than frames that names only frames it has imports every step.)
        {"seq.ani", Riff({Anih(2, 3, 5), Chunk("seq ", U32s({0, 1, 5})), FrameList(Frames(2))}),
         QStringLiteral("Not a valid ANI or frame count greater than 128."), false},
        // A rate chunk of fewer values than steps.
        {"cut.ani", Riff({Anih(2, 2, 5), Chunk("rate", U32s({5})), FrameList(Frames(2))}),
         QStringLiteral("\r\nFailed to read jiffies info of file."), true},
    };
    // A first import that the refusals before the question leave as it was.
    const QString good = Ani(QStringLiteral("good.ani"), 2, {5, 5});
    Show(1, [&](frmQvGIFaniImport &w) {
        for (Case &c : cases) {
            SCOPED_TRACE(c.name);
            Open(w, good);
            ASSERT_EQ(w.ImportFrameCount, 2);
            ui::MsgBoxService::ClearLog();
            const QString path = Write(QString::fromLatin1(c.name), c.bytes);
            Open(w, path);
            const QStringList p = Prompts();
            ASSERT_EQ(p.size(), (c.asked ? 1 : 0) + (c.message.isEmpty() ? 0 : 1)) << p.join(QStringLiteral(" | ")).toStdString();
            if (!c.message.isEmpty()) {
                EXPECT_TRUE(p.last().endsWith(c.message)) << p.last().toStdString();
            }
            EXPECT_EQ(w.ImportFrameCount, c.asked ? 0 : 2);
            EXPECT_EQ(w.cmdImport(1).Enabled(), !c.asked);
            EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
            EXPECT_FALSE(w.Busy);
        }
        // 120 steps, the most there may be: every one a frame with its thumbnail and jiffies.
        std::vector<uint32_t> rates(120);
        for (uint32_t k = 0; k < 120; ++k)
            rates[k] = 1 + k % 90;
        Open(w, Ani(QStringLiteral("full.ani"), 120, rates));
        ASSERT_EQ(w.ImportFrameCount, 120);
        EXPECT_EQ(w.FrameJiffies[119], 30);
        EXPECT_EQ(w.cGIF.FrameDelay(120), 30 * 60);
        const QColor last = SourcePixel(119 % 4, 30, 2);
        EXPECT_EQ(w.picFilm.Point(13 + 30, 8 + 50 * 119 + 2),
                  last.red() | last.green() << 8 | last.blue() << 16);
        // A 32-bit cursor asks the longer question; No keeps the import and empties the file lines.
        Open(w, good);
        const QString deep =
            Write(QStringLiteral("deep.ani"),
                  Riff({Anih(2, 2, 5), FrameList({CursorBytes("deep.cur"), CursorBytes("deep.cur")})}));
        Open(w, deep, {ui::vbNo});
        EXPECT_TRUE(Prompts().last().startsWith(QStringLiteral(
            "Incoming ANI is of 32-BPP with alpha channel and this might affect the quality of the "
            "resultant animated GIF.   Proceed to import still? ")));
        EXPECT_EQ(w.ImportFrameCount, 2);
        EXPECT_TRUE(w.lblFileSpec.Caption().isEmpty());
        EXPECT_TRUE(w.lblANIdata.Caption().isEmpty());
        // 48 x 48 frames import at their own size, previewed shrunk into 32 x 32.
        const QString big =
            Write(QStringLiteral("big.ani"),
                  Riff({Anih(2, 2, 5), FrameList({CursorBytes("big.cur"), CursorBytes("big.cur")})}));
        Open(w, big);
        ASSERT_EQ(w.ImportFrameCount, 2);
        EXPECT_EQ(w.cGIF.BgdWidth(), 48);
        w.cmdImport_Click(1);
        w.Timer1_Timer();
        // The blue top-left quarter of the source; the orange rest is palette entry 0, transparent.
        EXPECT_EQ(w.picANITest.Point(2, 2), 0xFF0000);
        EXPECT_EQ(w.cGIF.GlobalPaletteColor(0), 0x00A5FF);
        EXPECT_EQ(w.picANITest.Point(28, 28), 0xFFFFFF);
    });
}

TEST_F(ImportTest, TheChunkWalkOfDisplayTimes) {
    const Bytes anih = Anih(2, 2, 7);
    struct Case {
        const char *what;
        Bytes file;
        bool ok;
        std::vector<int16_t> jiffies;
    } cases[] = {
        {"whole rates held", Riff({anih, Chunk("rate", U32s({0, 300}))}), true, {1, 90}},
        {"rates 45 and 200", Riff({anih, Chunk("rate", U32s({45, 200}))}), true, {45, 90}},
        {"a rate of 256 + 5", Riff({anih, Chunk("rate", U32s({261, 5}))}), true, {90, 5}},
        {"the anih default", Riff({anih}), true, {7, 7}},
        {"the anih default held", Riff({Anih(2, 2, 300)}), true, {90, 90}},
        {"the anih default with a sequence", Riff({anih, Chunk("seq ", U32s({0, 1}))}), true, {7, 7}},
        {"a sequence before the anih", Riff({Chunk("seq ", U32s({0, 1})), anih}), true, {7, 7}},
        {"rate inside a text first",
         Riff({Chunk("INAM", Bytes{'r', 'a', 't', 'e', 0, 0, 0, 0, 9, 0, 0, 0, 8, 0}), anih,
               Chunk("rate", U32s({3, 4}))}),
         true,
         {3, 4}},
        {"rate only inside a text",
         Riff({Chunk("LIST", Concat({Bytes{'I', 'N', 'F', 'O'},
                                     Chunk("INAM", Bytes{'r', 'a', 't', 'e', 8, 0, 0, 0, 50, 0, 0, 0, 60})})),
               anih}),
         true,
         {7, 7}},
        {"an odd text before, padded",
         Riff({Chunk("INAM", Bytes{'a', 'b', 'c'}), anih, Chunk("rate", U32s({3, 4}))}),
         true,
         {3, 4}},
        {"rate past the end", Riff({anih, Chunk("rate", U32s({3}))}), false, {}},
        {"anih cut short",
         Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h'},
         false,
         {}},
        {"no anih", Riff({Chunk("rate", U32s({3, 4}))}), false, {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 'a', 'n', 'i', 'h'}, false, {}},
        {"empty", Bytes{}, false, {}},
    };
    for (const Case &c : cases) {
        std::vector<int16_t> j(2, -1);
        EXPECT_EQ(ReadANIJiffiesFromBytes(c.file, j), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(j, c.jiffies) << c.what;
        }
    }
    EXPECT_EQ(FindBytePattern(Bytes{1, 2, 3, 2, 3}, QStringLiteral("0203"), 1), 2);
    EXPECT_EQ(FindBytePattern(Bytes{1, 2, 3, 2, 3}, QStringLiteral("0203"), 3), 4);
    EXPECT_EQ(FindBytePattern(Bytes{1, 2}, QStringLiteral("020304"), 1), 0);
    EXPECT_EQ(HexToInteger(QStringLiteral("A")), 10);
    EXPECT_EQ(HexToInteger(QStringLiteral("FFFF")), -1);
}

TEST_F(ImportTest, ListsFilmStripPaletteClickAndTheHandOver) {
    const QString path = Ani(QStringLiteral("four.ani"), 4, {2, 3, 4, 5});
    Show(1, [&](frmQvGIFaniImport &w) {
        // Nothing imported yet.
        for (int16_t b : {1, 2, 3}) {
            ui::MsgBoxService::ClearLog();
            w.cmdImport_Click(b);
            EXPECT_EQ(Prompts(), QStringList{QStringLiteral("No animated gif imported yet.")});
        }
        Open(w, path);
        ASSERT_EQ(w.ImportFrameCount, 4);
        // Next on the last frame chooses the first; previous on the first the last.
        w.cboFrameANI.setListIndex(3);
        w.cmdUpDownANI_Click(1);
        EXPECT_EQ(w.cboFrameANI.ListIndex(), 0);
        w.cmdUpDownANI_Click(0);
        EXPECT_EQ(w.cboFrameANI.ListIndex(), 3);
        EXPECT_EQ(w.lblFrameANI(1).Caption(), QStringLiteral("Jiffies:  5"));
        // The frame view draws the step from the cursor file.
        const QColor s = SourcePixel(3, 30, 2);
        EXPECT_EQ(w.picFrame.Point(30, 2), s.red() | s.green() << 8 | s.blue() << 16);
        // A click anywhere in cell k of the film strip chooses frame k, with any button.
        w.picFilm_MouseUp(ui::vbRightButton, 5, 50 * 2 + 49);
        EXPECT_EQ(w.cboFrameANI.ListIndex(), 2);
        w.picFilm_MouseUp(ui::vbLeftButton, 55, 50);
        EXPECT_EQ(w.cboFrameANI.ListIndex(), 1);

        // The palette grid: a left click only stops the preview; a right click outside the entries
        // says so; one inside makes that entry every frame's transparent index.
        w.cmdImport_Click(1);
        w.picPalette_MouseUp(0, ui::vbLeftButton, 5, 5);
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_EQ(w.cmdImport(1).Caption(), QStringLiteral("Animate"));
        ui::MsgBoxService::ClearLog();
        w.picPalette_MouseUp(0, ui::vbRightButton, 15 * 12 + 3, 15 * 12 + 3);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Outside bound of global palette entries.")});
        w.picPalette_MouseUp(0, ui::vbRightButton, 2 * 12 + 3, 3);
        for (int16_t f = 1; f <= 4; ++f)
            EXPECT_EQ(w.cGIF.FrameTransparentColorIndex(f), 2);
        EXPECT_EQ(w.picANItranspColor.BackColor(), w.cGIF.GlobalPaletteColor(2));

        // Select with No does nothing; Yes hands frame 1 over as a bitmap in the private folder.
        w.cboFrameANI.setListIndex(1);
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdImport_Click(3);
        ASSERT_TRUE(w.IsLoaded());
        w.cmdImport_Click(3);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gDialogFlag, -1);
    EXPECT_EQ(gOpenMode, 10);
    ASSERT_EQ(gFileToOpen, gTempFolder + QStringLiteral("tmpFromANI.bmp"));
    const QImage bmp(gFileToOpen);
    ASSERT_EQ(bmp.size(), QSize(32, 32));
    const QColor s = SourcePixel(1, 30, 2);
    EXPECT_EQ(bmp.pixelColor(30, 2), s);

    // The close box hands nothing over, even after a save.
    Show(1, [&](frmQvGIFaniImport &w) {
        Open(w, path);
        ui::DialogService::PushPath(gDataFolder + QStringLiteral("four.gif"));
        w.cmdImport_Click(2);
        w.UnloadWith(ui::vbFormControlMenu);
    });
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_TRUE(QFile::exists(gDataFolder + QStringLiteral("four.gif")));
}

} // namespace
// A cursor of 100 frames of 255 legal entries (the frame's own 32 x 32 bitmap, then 254 entries
// naming one 256 x 256 PNG) imports in a child whose resident memory may rise by 64 MB and which is
// ended after 60 s (decoding every entry took 261 s), as the same cursor of one-entry frames does:
// its facts, rates, every GIF frame, the film strip and a frame chosen in the list, pixel for pixel.
// One of 121 such frames is refused for its count.
TEST_F(ImportTest, ACursorOfManyLegalEntriesImportsAsItsOrdinaryTwin) {
    const QString many = Write(QStringLiteral("many.ani"), icotest::ManyEntryCursor(100));
    const QString plain = Write(QStringLiteral("plain.ani"), icotest::ManyEntryCursor(100, 1));
    const QString tooMany = Write(QStringLiteral("too-many.ani"), icotest::ManyEntryCursor(121));
    // PNG entries are decoded, as in a session with the graphics library.
    const bool keptGdiPlus = std::exchange(gGdiPlusAvailable, true);
    auto shown = [](const ui::PictureBox &box) {
        return ui::Pictures::ToQImage(box.Image().get()).convertToFormat(QImage::Format_RGB32);
    };
    Show(1, [&](frmQvGIFaniImport &w) {
        auto imported = [&](const QString &path) {
            Open(w, path);
            QStringList facts{w.lblANIdata.Caption(), w.lblANI(0).Caption(), w.lblANI(1).Caption()};
            for (int16_t j : w.FrameJiffies)
                facts << QString::number(j);
            std::vector<int32_t> pixels;
            clsDIB d;
            for (int16_t f = 1; f <= w.cGIF.FramesCount() && d.CreateBlankDIB(32, 32, 32, 0x808080); ++f) {
                w.cGIF.FrameDraw(d.DIBhDC(), f, 0, 0, true, false);
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        pixels.push_back(icotest::Px(d, x, y));
            }
            w.cboFrameANI.setListIndex(50);
            return std::tuple{facts, pixels, QList<QImage>{shown(w.picFilm), shown(w.picFrame)}};
        };
        const auto want = imported(plain);
        ASSERT_EQ(w.ImportFrameCount, 100) << Prompts().join('|').toStdString();
        ASSERT_EQ(std::get<0>(want).value(0),
                  QStringLiteral("Frame count:  100       Actual frame size:  32 x 32       BPP:  24"));
        EXPECT_TRUE(gditest::RunsWithinResident(size_t(64) << 20, [&] {
            alarm(60);
            if (imported(many) != want)
                return false;
            ui::MsgBoxService::ClearLog();
            Open(w, tooMany);
            return Prompts() == QStringList{QStringLiteral("Frame count greater than 120")};
        }));
    });
    gGdiPlusAvailable = keptGdiPlus;
}

} // namespace giftest
