// The multi-page TIFF window: the probe and its limits before any read, the page facts, Save Page
// (refusing the open file however it is spelled), Select, and Split-Save All with its numbered
// names, each written page read back by libtiff and compared with ImageMagick's reading of the
// source page.
#include "files/conversion/frmQvSplitSaveTIFF.h"

#include "app/basQvMainProState.h"
#include "files/conversion/SplitSaveTIFF_check.h"
#include "files/files_testkit.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <map>

namespace {

using filestest::FilesTest;

QString Tool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The number of pixels in which a written page and a source page differ by more than 1 % (the
// fixtures are made at 16 bits a sample; ImageMagick's compare).
QString Differing(const QString &a, const QString &b) {
    return testtools::CountOfAE(
        Tool(QStringLiteral("compare"), {"-metric", "AE", "-fuzz", "1%", a, b, "null:"}).toUtf8());
}

// A little-endian TIFF header with one page that claims w x h 8-bit grey pixels and holds none.
QByteArray ClaimingTiff(uint32_t w, uint32_t h) {
    QByteArray b("II*\0\x08\0\0\0", 8);
    auto u16 = [&](uint32_t v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint16_t tags[][3] = {{256, 4, 0},   {257, 4, 1}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                {273, 4, 200}, {277, 3, 1}, {278, 4, 1}, {279, 4, 2}};
    u16(9);
    for (const auto &t : tags) {
        u16(t[0]);
        u16(t[1]);
        u32(1);
        const uint32_t v = t[0] == 256 ? w : t[0] == 257 ? h : t[0] == 278 ? h : t[0] == 279 ? w * h : t[2];
        if (t[1] == 3) {
            u16(v);
            u16(0);
        } else {
            u32(v);
        }
    }
    u32(0);
    b.append(QByteArray(64, '\0'));
    return b;
}

class SplitSaveTIFFTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        if (!filestest::HaveMagick() || QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty())
            GTEST_SKIP() << "ImageMagick or libtiff's tools missing";
        // The fixtures are made once for the suite and copied into each test's source folder.
        static QTemporaryDir made;
        static bool ok = MakeFixtures(made.path() + "/");
        ASSERT_TRUE(ok);
        for (const char *name : {"d0.tif", "d1.tif", "d2.tif", "three.tif", "p0.png", "p1.png", "p2.png"})
            ASSERT_TRUE(QFile::copy(made.path() + "/" + name, src + name)) << name;
        three = src + "three.tif";
    }
    // Three pages of three depths, joined by libtiff's tiffcp: a photo-like plasma, four grey
    // levels, black and white; each page also as a PNG by ImageMagick.
    static bool MakeFixtures(const QString &dir) {
        const QString three = dir + "three.tif";
        bool ok =
            filestest::Magick("convert",
                              {"-seed", "3", "-size", "64x40", "plasma:fractal", dir + "d0.tif"}) &&
            filestest::Magick("convert",
                              {"-size", "30x50", "xc:gray20", "-fill", "gray60", "-draw",
                               "rectangle 0,0 14,9", "-fill", "white", "-draw", "point 29,49", "-fill",
                               "black", "-draw", "point 0,49", "-type", "Palette", dir + "d1.tif"}) &&
            filestest::Magick("convert", {"-size", "20x16", "xc:white", "-fill", "black", "-draw",
                                          "rectangle 0,0 9,3", "-type", "Bilevel", dir + "d2.tif"}) &&
            filestest::Magick("tiffcp", {"-c", "lzw", dir + "d0.tif", dir + "d1.tif", dir + "d2.tif", three});
        for (int p = 0; ok && p < 3; ++p)
            ok = filestest::Magick("convert",
                                   {three + QString("[%1]").arg(p), dir + QString("p%1.png").arg(p)})
                     .has_value();
        return ok;
    }
    // Opens the window as its opener does and lets act work it.
    void Window(const std::function<void(frmQvSplitSaveTIFF &)> &act) {
        Run<frmQvSplitSaveTIFF>("frmQvSplitSaveTIFF", 0, act);
    }
    static void Open(frmQvSplitSaveTIFF &w, const QString &path) {
        ui::DialogService::PushPath(path);
        w.cmdOpen_Click();
    }
    QString three;
};

TEST_F(SplitSaveTIFFTest, OpenShowsTheFirstPageAndTheListReadsEachPageWithItsFacts) {
    Window([&](frmQvSplitSaveTIFF &w) {
        EXPECT_EQ(w.Caption(), QString("Select Or Split-Save Multi-Page TIFF"));
        EXPECT_FALSE(w.cboPage->Enabled());
        EXPECT_FALSE(w.cmdSelect.Enabled());
        EXPECT_FALSE(w.picPreview->Visible()) << "no grey box in the empty preview";
        ui::MsgBoxService::ClearLog();
        Open(w, three);
        EXPECT_TRUE(w.picPreview->Visible());
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList());
        EXPECT_EQ(ui::DialogService::LastFileRequest().descriptions.value(0), QString("(tif/tiff)"));
        EXPECT_EQ(w.txbTIFFfile.Text(), three);
        EXPECT_EQ(w.lblPageCtn.Caption(), QString("Total: 3 pages"));
        ASSERT_EQ(w.cboPage->ListCount(), 3);
        EXPECT_EQ(w.cboPage->List(2), QString("3"));
        EXPECT_TRUE(w.cboPage->Enabled() && w.cmdPage(0).Enabled() && w.cmdPage(1).Enabled() &&
                    w.cmdSelect.Enabled() && w.cmdSplitSave.Enabled());
        EXPECT_EQ(w.lblPageInfo(0).Caption(), QString("Page: 1"));
        EXPECT_EQ(w.lblPageInfo(1).Caption(), QString("Size: 64 x 40      BPP: 24"));
        EXPECT_EQ(w.lblPageInfo(2).Caption(), w.cTIFF.CompressionString(0));
        // The preview: fitted, never enlarged, centred in its container.
        EXPECT_EQ(w.picPreview->ScaleWidth(), 64);
        EXPECT_EQ(w.picPreview->Left(), std::nearbyint((w.picPreviewContainer.ScaleWidth() - 64) / 2.0));
        struct Row {
            int index;
            const char *size;
        };
        for (const Row &r : {Row{1, "Size: 30 x 50      BPP: 4"}, Row{2, "Size: 20 x 16      BPP: 1"}}) {
            w.cboPage->setListIndex(r.index);
            EXPECT_EQ(w.lblPageInfo(0).Caption(), QString("Page: %1").arg(r.index + 1));
            EXPECT_EQ(w.lblPageInfo(1).Caption(), QString(r.size));
            EXPECT_EQ(w.DIBpage.DIBWidth(), w.cTIFF.Width(r.index));
        }
    });
}

TEST_F(SplitSaveTIFFTest, OpenRefusesBadFilesAndOtherNamesAndTestsThePageSizeBeforeAnyRead) {
    const QString notTiff = src + "x.tif";
    QFile f(notTiff);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a tiff at all");
    f.close();
    const QString jpeg = src + "jpeg.tif", huge = src + "huge.tif", wide = src + "wide.tif";
    ASSERT_TRUE(filestest::Magick("convert", {"-size", "16x16", "xc:red", "-compress", "JPEG", jpeg}));
    for (const auto &[path, w, h] : {std::tuple{huge, 6000u, 6000u}, std::tuple{wide, 40000u, 2u}}) {
        QFile t(path);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(ClaimingTiff(w, h));
    }
    // A TIFF under a name that is none of the window's formats is a file it does not read.
    const QString x = src + "g.x", bak = src + "photo.JPG.bak";
    ASSERT_TRUE(QFile::copy(three, x) && QFile::copy(three, bak));
    struct Row {
        QString path, prompt;
    };
    const Row rows[] = {
        {notTiff, notTiff + "\r\nFailed to load this file."},
        {x, x + "\r\nFailed to load this file."},
        {bak, bak + "\r\nFailed to load this file."},
        {jpeg, "Cannot load a TIFF with JPEG/ZIP compression. Please use free supplement Ploverkit."},
        // Claimed sizes over the limits are refused from the probe alone; a read would have
        // failed with "Failed to load this file." after trying to decode the page.
        {huge, "Image size exceeded max limit allowed."},
        {wide, "Image size exceeded max limit allowed."},
    };
    Window([&](frmQvSplitSaveTIFF &w) {
        Open(w, three);
        w.txbSaveToFolder.setText(out);
        for (const Row &r : rows) {
            ui::MsgBoxService::ClearLog();
            Open(w, r.path);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{r.prompt}) << qPrintable(r.path);
            EXPECT_EQ(w.TIFFPageCount, 0);
            EXPECT_EQ(w.txbTIFFfile.Text(), QString());
            EXPECT_EQ(w.lblPageCtn.Caption(), QString());
            EXPECT_FALSE(w.picPreview->Visible());
            EXPECT_FALSE(w.cboPage->Enabled() || w.cmdSelect.Enabled() || w.cmdSplitSave.Enabled());
            EXPECT_TRUE(w.cmdExit.Enabled());
            EXPECT_FALSE(w.Busy);
            EXPECT_EQ(w.txbSaveToFolder.Text(), out); // kept
        }
    });
}

TEST_F(SplitSaveTIFFTest, SplitSaveWritesNumberedUprightPagesAtTheirDepthsAndReplacesOldOnes) {
    EXPECT_EQ(frmQvSplitSaveTIFF::PageNumberText(1), QString("001"));
    EXPECT_EQ(frmQvSplitSaveTIFF::PageNumberText(99), QString("099"));
    EXPECT_EQ(frmQvSplitSaveTIFF::PageNumberText(100), QString("100"));
    EXPECT_EQ(frmQvSplitSaveTIFF::PageNumberText(1000), QString("1000"));
    {
        QFile old(out + "three_002.tiff");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Window([&](frmQvSplitSaveTIFF &w) {
        ui::MsgBoxService::ClearLog();
        w.cmdSplitSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"No source TIFF file path supplied yet."});
        Open(w, three);
        ui::MsgBoxService::ClearLog();
        w.cmdSplitSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No folder name supplied yet."});
        w.txbSaveToFolder.setText(out.chopped(1)); // a "/" is added
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdSplitSave_Click();
        EXPECT_FALSE(QFile::exists(out + "three_001.tiff"));
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdSplitSave_Click();
        const auto log = ui::MsgBoxService::Log();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].prompt,
                  QString("Proceed to split-save the multi-page TIFF file?\r\n\r\n(Saved file names "
                          "will be the original plus running numerical suffices)"));
        EXPECT_EQ(log[0].buttons, ui::vbYesNo | ui::vbQuestion);
        EXPECT_EQ(log[1].prompt, QString("Total of 3 single-page TIFF files saved."));
        EXPECT_FALSE(w.Busy);
        EXPECT_TRUE(w.cmdExit.Enabled());
    });
    const int bits[] = {8, 4, 1}; // bits per sample: 24-bit RGB, 4-bit palette, bilevel
    for (int p = 0; p < 3; ++p) {
        const QString page = out + QString("three_%1.tiff").arg(p + 1, 3, 10, QChar('0'));
        const filestest::TiffInfo t = filestest::ReadTiff(page);
        ASSERT_TRUE(t.ok) << qPrintable(page);
        EXPECT_EQ(t.bits, bits[p]) << p;
        const QString info = Tool("tiffinfo", {page});
        EXPECT_EQ(info.count("TIFF Directory"), 1) << qPrintable(info);
        EXPECT_FALSE(info.contains("Orientation") && !info.contains("row 0 top")) << qPrintable(info);
        EXPECT_EQ(Differing(page, src + QString("p%1.png").arg(p)), QString("0")) << p;
    }
    EXPECT_FALSE(QFile::exists(out + "three_004.tiff"));
}

// Split-Save All lets events in between two pages: the close box pressed meanwhile waits for it, and
// the split ends after the page under way (it stays, whole), with no count for a window that goes;
// the window unloads once the command has returned.
TEST_F(SplitSaveTIFFTest, ACloseWhileSplittingEndsAfterThePageUnderWay) {
    bool loadedAfter = false, loadedAtLast = true;
    Window([&](frmQvSplitSaveTIFF &w) {
        Open(w, three);
        w.txbSaveToFolder.setText(out);
        QPointer<QWidget> window = w.window();
        QTimer::singleShot(0, window, [window] { window->close(); });
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdSplitSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1) << "only the question";
        EXPECT_FALSE(w.Busy);
        loadedAfter = w.IsLoaded();
        for (int i = 0; i < 5 && w.IsLoaded(); ++i)
            QCoreApplication::processEvents();
        loadedAtLast = w.IsLoaded();
    });
    EXPECT_TRUE(loadedAfter) << "the close ran inside the split";
    EXPECT_FALSE(loadedAtLast);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"three_001.tiff"});
    EXPECT_EQ(Differing(out + "three_001.tiff", src + "p0.png"), QString("0"));
}

// A split alters no pixel: every page written equals libtiff's own split of the file, and a
// paletted page kept at its depth keeps its palette and indices (a palette built again by colour
// reduction moved the colours of an 8-bit page by a level).
TEST_F(SplitSaveTIFFTest, SplitSaveAltersNoPixelAndKeepsEachPagesOwnPalette) {
    struct Made {
        const char *name;
        QStringList args;
    };
    const Made pages[] = {
        {"pal200.tif", {"-seed", "5", "-size", "48x32", "plasma:fractal", "-depth", "8", "-colors", "200",
                        "-type", "Palette"}},
        {"pal12.tif", {"-seed", "6", "-size", "20x18", "plasma:fractal", "-depth", "8", "-colors", "12",
                       "-type", "Palette"}},
        // An 8-bit palette of which three entries are in use: written at 4 bits.
        {"fewpal.tif", {"-size", "20x18", "xc:red", "-fill", "blue", "-draw", "rectangle 0,0 9,8", "-fill", "lime",
                        "-draw", "point 19,17", "+dither", "-remap", "netscape:", "-type", "Palette"}},
        {"grey.tif", {"-seed", "7", "-size", "33x21", "plasma:fractal", "-colorspace", "gray", "-depth", "8",
                      "-type", "Grayscale"}},
        {"few.tif", {"-size", "17x9", "xc:#102030", "-fill", "#A0B0C1", "-draw", "rectangle 0,0 5,4", "-depth",
                     "8", "-type", "TrueColor"}},
        {"rgb.tif", {"-seed", "8", "-size", "40x30", "plasma:fractal", "-depth", "8", "-type", "TrueColor"}},
        {"bw.tif", {"-size", "19x7", "xc:black", "-fill", "white", "-draw", "rectangle 0,0 8,3", "-type",
                    "Bilevel"}},
    };
    QStringList join{"-c", "lzw"};
    for (const Made &m : pages) {
        QStringList args = m.args;
        ASSERT_TRUE(filestest::Magick("convert", args << src + m.name)) << m.name;
        join << src + m.name;
    }
    const QString file = src + "mixed.tif";
    ASSERT_TRUE(filestest::Magick("tiffcp", join << file));
    const QStringList theirs = splitcheck::TiffSplit(file, src + "theirs");
    ASSERT_EQ(theirs.size(), 7);
    ASSERT_EQ(splitcheck::ReadPage(theirs[0]).bits, 8); // the 8-bit palette the reduction moved
    Window([&](frmQvSplitSaveTIFF &w) {
        Open(w, file);
        w.txbSaveToFolder.setText(out);
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdSplitSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(1), QString("Total of 7 single-page TIFF files saved."));
    });
    for (int p = 0; p < 7; ++p) {
        const QString ours = out + QString("mixed_%1.tiff").arg(p + 1, 3, 10, QChar('0'));
        EXPECT_EQ(splitcheck::Differences(ours, theirs[p]).toStdString(), "") << pages[p].name;
    }
    // The depths: each page at the smallest that holds its colours.
    const int bits[] = {8, 4, 4, 8, 4, 8, 1};
    const int samples[] = {1, 1, 1, 1, 1, 3, 1};
    for (int p = 0; p < 7; ++p) {
        const splitcheck::Page t = splitcheck::ReadPage(out + QString("mixed_%1.tiff").arg(p + 1, 3, 10, QChar('0')));
        EXPECT_EQ(t.bits, bits[p]) << pages[p].name;
        EXPECT_EQ(t.samples, samples[p]) << pages[p].name;
    }
}

TEST_F(SplitSaveTIFFTest, SavePageRefusesTheOpenFileHoweverSpelledAndSelectHandsThePageOver) {
    const QString link = out + "link.tif";
    ASSERT_TRUE(QFile::link(three, link));
    const QByteArray before = [&] {
        QFile f(three);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Window([&](frmQvSplitSaveTIFF &w) {
        ui::MsgBoxService::ClearLog();
        w.cmdPage_Click(1);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Current image is not loaded."});
        EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons, ui::vbExclamation);
        Open(w, three);
        w.cboPage->setListIndex(1);
        // The same file through a link, through another spelling of its folder, or in other
        // letters: each would have replaced the three pages with one.
        for (const QString &target : {link, src + "../src/three.tif", src + "THREE.TIF"}) {
            ui::MsgBoxService::ClearLog();
            ui::DialogService::PushPath(target);
            w.cmdPage_Click(1);
            EXPECT_EQ(ui::MsgBoxService::Prompts(),
                      QStringList{"Cannot extract to the original source file spec."})
                << qPrintable(target);
        }
        QFile f(three);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);

        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(out + "page2.tiff");
        w.cmdPage_Click(1);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Successfully saved the file."});
        EXPECT_EQ(Differing(out + "page2.tiff", src + "p1.png"), QString("0"));

        // A one-page file: Split-Save All points to Save Page.
        ui::MsgBoxService::ClearLog();
        Open(w, src + "d2.tif");
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList());
        EXPECT_EQ(w.cboPage->ListCount(), 1);
        w.txbSaveToFolder.setText(out);
        ui::MsgBoxService::ClearLog();
        w.cmdSplitSave_Click();
        EXPECT_EQ(
            ui::MsgBoxService::Prompts(),
            QStringList{
                "Current TIFF file does not contain multi-page images.\r\nYou may run Save Page instead."});

        Open(w, three);
        w.cboPage->setListIndex(2);
        gDialogMode = 0;
        w.cmdSelect_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gDialogMode, 1);
    EXPECT_EQ(gFileToOpen, gTempFolder + "tmpSelFrame.tif");
    EXPECT_EQ(Differing(gFileToOpen, src + "p2.png"), QString("0"));
}

// The hostile TIFFs (codings without a bound, blocks sharing their bytes, a page one row or one
// column over the limits, a BigTIFF) are refused at Open, within 150 MB, each with the window's
// message: a first page in JPEG or Deflate coding is refused for its coding, a stated page over the
// limits for its size, the BigTIFF as a file the probe cannot read. Among legal pages, a page over
// the limits is refused when chosen (the page before stays) and stops Split-Save All at its number,
// the pages before it written.
TEST_F(SplitSaveTIFFTest, HostileTiffsAndAPageOverTheLimitsAreRefusedOnTheirStatedSizes) {
    const auto compression = [](const QString &f) {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        TIFF *t = TIFFOpen(QFile::encodeName(f).constData(), "r");
        uint16_t c = 0;
        if (t) {
            TIFFGetField(t, TIFFTAG_COMPRESSION, &c);
            TIFFClose(t);
        }
        return c;
    };
    std::map<QString, QString> said;
    for (const QString &f : tifftest::HostileTiffs()) {
        const uint16_t c = compression(f);
        said[f] = f.contains("bigtiff") ? f + "\r\nFailed to load this file."
                  : c == COMPRESSION_JPEG || c == COMPRESSION_ADOBE_DEFLATE
                      ? QStringLiteral("Cannot load a TIFF with JPEG/ZIP compression. "
                                       "Please use free supplement Ploverkit.")
                      : QStringLiteral("Image size exceeded max limit allowed.");
    }
    gditest::ExpectFoundFilesWithinResident(
        tifftest::HostileTiffs(), size_t(150) << 20, [&](const QString &f) {
            bool ok = false;
            Window([&](frmQvSplitSaveTIFF &w) {
                ui::MsgBoxService::ClearLog();
                Open(w, f);
                ok = ui::MsgBoxService::Prompts() == QStringList{said[f]} && w.TIFFPageCount == 0;
                if (!ok)
                    std::fprintf(stderr, "%s\n", qPrintable(ui::MsgBoxService::Prompts().join('|')));
            });
            return ok;
        });

    // The page of 5001 x 5000 between two legal ones.
    const QString mixed = src + "mixed.tif";
    ASSERT_TRUE(
        filestest::Magick("tiffcp", {src + "d0.tif", tifftest::HostileTiffs()[7], src + "d2.tif", mixed}));
    ASSERT_TRUE(tifftest::HostileTiffs()[7].endsWith("5001x5000.tif"));
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(150) << 20, [&] {
        bool ok = true;
        const auto expect = [&](bool that, const char *what) {
            if (!that)
                std::fprintf(stderr, "%s: %s\n", what, qPrintable(ui::MsgBoxService::Prompts().join('|')));
            ok = ok && that;
        };
        Window([&](frmQvSplitSaveTIFF &w) {
            ui::MsgBoxService::ClearLog();
            Open(w, mixed);
            expect(ui::MsgBoxService::Prompts().isEmpty() && w.TIFFPageCount == 3, "open");
            ui::MsgBoxService::ClearLog();
            w.cboPage->setListIndex(1);
            expect(ui::MsgBoxService::Prompts() == QStringList{"Image size exceeded max limit allowed."} &&
                       w.lblPageInfo(0).Caption() == "Page: 1" && w.DIBpage.DIBWidth() == 64,
                   "page 2");
            w.txbSaveToFolder.setText(out);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w.cmdSplitSave_Click();
            const QStringList p = ui::MsgBoxService::Prompts();
            expect(p.size() == 3 && p[1] == "Page 2\r\nImage size exceeded max limit allowed." &&
                       p[2] == "Total of 1 single-page TIFF files saved.",
                   "split");
        });
        return ok;
    }));
    EXPECT_EQ(Differing(out + "mixed_001.tiff", src + "p0.png"), QString("0"));
    EXPECT_FALSE(QFile::exists(out + "mixed_002.tiff"));
    EXPECT_FALSE(QFile::exists(out + "mixed_003.tiff"));
}

TEST_F(SplitSaveTIFFTest, APageWithAlphaIsKeptAt32BitsWithItsAlpha) {
    const QString a = src + "alpha.tif";
    ASSERT_TRUE(filestest::Magick("convert",
                                  {"-size", "24x12", "xc:rgba(0,0,255,0.5)", "-fill", "rgba(255,0,0,1)",
                                   "-draw", "rectangle 0,0 7,5", "(", "-size", "10x10", "xc:green", ")", a}));
    Window([&](frmQvSplitSaveTIFF &w) {
        Open(w, a);
        EXPECT_EQ(w.lblPageInfo(1).Caption(), QString("Size: 24 x 12      BPP: 32"));
        ASSERT_EQ(w.AlphaPlane.size(), 24u * 12u);
        EXPECT_EQ(w.AlphaPlane[0], 255);
        EXPECT_NEAR(w.AlphaPlane[23], 128, 1);
        ui::DialogService::PushPath(out + "a.tiff");
        w.cmdPage_Click(1);
        EXPECT_TRUE(w.AlphaPlaneOut.empty());
    });
    const filestest::TiffInfo t = filestest::ReadTiff(out + "a.tiff");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.samples, 4);
    // Unpremultiplied colours (ImageMagick's reading): the half-transparent blue stays blue.
    EXPECT_EQ(filestest::Identify(out + "a.tiff", "%[fx:int(255*p{23,0}.b+.5)] %[fx:int(255*p{23,0}.r+.5)] "
                                                  "%[fx:int(255*p{0,0}.r+.5)] %[fx:int(255*p{0,0}.a+.5)]"),
              QString("255 0 255 255"));
    EXPECT_NEAR(filestest::Identify(out + "a.tiff", "%[fx:int(255*p{23,0}.a+.5)]").toInt(), 128, 1);
}

} // namespace

// A path typed into the box loads when Return confirms it, or when the focus leaves the box, as a
// path chosen with "..." does; a path that cannot be loaded gets the window's message once for
// leaving the box, and stays in the box to be put right.
TEST_F(SplitSaveTIFFTest, ATypedPathLoadsOnReturnOrLeavingTheBox) {
    const QString bad = src + "missing.tif";
    Window([&](frmQvSplitSaveTIFF &w) {
        uitest::activate(w);
        ASSERT_EQ(QApplication::activeWindow(), w.window());
        auto pressReturn = [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(w.txbTIFFfile.widget(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(w.txbTIFFfile.widget(), &release);
        };
        auto leaveBox = [&] {
            w.txbTIFFfile.SetFocus();
            QApplication::processEvents();
            w.txbSaveToFolder.SetFocus();
            QApplication::processEvents();
        };
        // Return.
        ui::MsgBoxService::ClearLog();
        w.txbTIFFfile.SetFocus();
        w.txbTIFFfile.setText(three);
        pressReturn();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList());
        EXPECT_EQ(w.TIFFFileSpec, three);
        EXPECT_EQ(w.lblPageCtn.Caption(), QString("Total: 3 pages"));
        EXPECT_TRUE(w.cboPage->Enabled() && w.cmdSelect.Enabled() && w.cmdSplitSave.Enabled());
        // A path that fails: the message, the window cleared, the text kept; leaving the box again
        // says nothing more, Return asks again.
        w.txbTIFFfile.SetFocus();
        w.txbTIFFfile.setText(bad);
        leaveBox();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{bad + "\r\nFailed to load this file."});
        EXPECT_EQ(w.TIFFPageCount, 0);
        EXPECT_FALSE(w.cmdSelect.Enabled() || w.cmdSplitSave.Enabled());
        EXPECT_EQ(w.txbTIFFfile.Text(), bad);
        leaveBox();
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        w.txbTIFFfile.SetFocus();
        pressReturn();
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 2);
        // Leaving the box with a good path.
        ui::MsgBoxService::ClearLog();
        w.txbTIFFfile.SetFocus();
        w.txbTIFFfile.setText(src + "d1.tif");
        leaveBox();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList());
        EXPECT_EQ(w.TIFFFileSpec, src + "d1.tif");
        EXPECT_EQ(w.lblPageCtn.Caption(), QString("Total: 1 pages"));
        EXPECT_TRUE(w.cmdSplitSave.Enabled());
        // The same path again loads nothing twice.
        leaveBox();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList());
    });
}
