// The resize window: the fit and its offsets, the margins of 32-bit images, the alpha cutoff, the
// percentage and the size boxes, the writers by the source's format, the single run's save dialog,
// the batch run's names, counts and texts, Abort, and a PNG whose transparent colour is black.
#include "files/conversion/frmQvBatchResize.h"

#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/DIBViews.h"
#include "core/basQvMainPro.h"
#include "files/files_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/ui/Constants.h"

#include <QFile>
#include <QImage>
#include <QTimer>

namespace {

using filestest::FilesTest;

TEST(ResizeFit, FittedSizesAndOffsetsRoundedHalfToEven) {
    struct Case {
        int W, H, NW, NH, w, h, left, top;
    };
    const Case cases[] = {
        {1000, 500, 640, 480, 640, 320, 0, 80},      {300, 200, 640, 480, 640, 427, 0, 26},
        {1920, 1080, 1680, 1680, 1680, 945, 0, 368}, {641, 480, 640, 480, 640, 479, 0, 0},
        {1000, 750, 640, 480, 640, 480, 0, 0},       {500, 1000, 640, 480, 240, 480, 200, 0},
    };
    for (const Case &c : cases) {
        const ResizeFit f = FitKeepingAspect(c.W, c.H, c.NW, c.NH);
        EXPECT_EQ(f.w, c.w) << c.W << "x" << c.H;
        EXPECT_EQ(f.h, c.h) << c.W << "x" << c.H;
        EXPECT_EQ(f.left, c.left) << c.W << "x" << c.H;
        EXPECT_EQ(f.top, c.top) << c.W << "x" << c.H;
    }
}

class BatchResizeTest : public FilesTest {
protected:
    QString SavePng(const QString &name, int w, int h, const std::function<uint32_t(int, int)> &rgb,
                    const std::function<int(int, int)> &alpha = nullptr) {
        QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, (uint32_t(alpha ? alpha(x, y) : 255) << 24) | rgb(x, y));
        const QString p = src + name;
        return img.save(p) ? p : QString();
    }
    // Opens the window in a mode on the source folder with a pattern (PNG by default) and lets `act`
    // work it.
    void Open(int16_t mode, const std::function<void(frmQvBatchResize &)> &act,
              const QString &pattern = "*.PNG;*.APNG") {
        Run<frmQvBatchResize>("frmQvBatchResize", mode, [&](frmQvBatchResize &f) {
            f.FolList.setPath(src);
            for (int i = 0; i < f.cboPattern.ListCount(); ++i)
                if (f.cboPattern.List(i) == pattern)
                    f.cboPattern.setListIndex(i);
            act(f);
        });
    }
    // A batch run at a size over the files listed (all ticked); the closing message.
    QString Batch(int w, int h, const std::function<void(frmQvBatchResize &)> &before = {},
                  const QString &pattern = "*.PNG;*.APNG") {
        QString report;
        Open(
            1,
            [&](frmQvBatchResize &f) {
                f.txbWidth->setText(QString::number(w));
                f.txbHeight->setText(QString::number(h));
                f.DestinationFolder = out;
                if (before)
                    before(f);
                ui::MsgBoxService::ClearLog();
                ui::MsgBoxService::PushAnswer(ui::vbYes);
                f.cmdProceed_Click();
                const QStringList p = ui::MsgBoxService::Prompts();
                report = p.isEmpty() ? QString() : p.back();
                question = p.isEmpty() ? QString() : p.front();
            },
            pattern);
        return report;
    }
    QString question;
};

TEST_F(BatchResizeTest, ThirtyTwoBitMarginsAreTransparentAndPlacedByRowsFromTheBottom) {
    // 20 x 10 opaque red with a top row of alpha 24 and a second row of alpha 25 to 32 x 19:
    // fitted 32 x 16 with top 1.5 -> 2: two transparent rows below the image, one above.
    const QString p = SavePng(
        "a.png", 20, 10, [](int, int) { return 0xFF0000u; },
        [](int, int y) { return y < 3   ? 24
                                : y < 6 ? 25
                                        : 255; });
    // Through the graphics library, through the bitmap class's resampler, and with no library at all
    // (the PNG decoder and the program's own PNG writer).
    for (int gdip : {1, 0, -1}) {
        gGdiPlusAvailable = gdip >= 0;
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        EXPECT_EQ(Batch(32, 19, [&](frmQvBatchResize &f) { f.ckbUseGDIplus.setValue(gdip > 0 ? 1 : 0); }),
                  QString("Streamline image size completed.\r\n\r\n1 files files processed.\r\n"));
        EXPECT_EQ(question,
                  QString("Streamline image size for 1 files.\r\n\r\nSaved files will be the original file "
                          "names with suffix _32x19\r\nIf original size and new size are the same, item "
                          "will be skipped.\r\n\r\nProceed to streamline image size to 32 x 19 ?"));
        const filestest::PngInfo r = filestest::ReadPng(out + "a_32x19.png");
        ASSERT_TRUE(r.ok) << gdip;
        ASSERT_EQ(r.w * 100 + r.h, 32u * 100 + 19);
        EXPECT_EQ(r.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        auto alpha = [&](int x, int y) { return int(r.rgba[(size_t(y) * 32 + x) * 4 + 3]); };
        EXPECT_EQ(alpha(16, 0), 0) << "one margin row above";
        EXPECT_EQ(alpha(16, 17), 0) << "two below";
        EXPECT_EQ(alpha(16, 18), 0);
        EXPECT_EQ(alpha(16, 15), 255) << gdip;
        EXPECT_EQ(alpha(16, 2), 0) << "24 is under the cutoff 25";
        EXPECT_EQ(alpha(16, 6), 25) << "25 stays";
        EXPECT_EQ(r.rgba[(size_t(10) * 32 + 16) * 4], 255) << "red";
    }
}

TEST_F(BatchResizeTest, WritersByTheSourcesFormatAndDepthsReadBackOutside) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    SavePng("c.png", 40, 20, [](int x, int y) { return uint32_t(x * 6 << 16 | y * 12 << 8 | 0x40); });
    SavePng(
        "t.png", 40, 20, [](int, int) { return 0x00FF00u; }, [](int x, int) { return x < 20 ? 0 : 255; });
    for (const char *ext : {"jpg", "bmp", "tga", "gif", "tiff"})
        Make(QString("c.") + ext, {src + "c.png"});
    Make("t.bmp", {src + "t.png", "-define", "bmp:format=bmp3", "-define", "bmp3:alpha=true"});
    Make("t.tga", {src + "t.png"});
    Make("t.tiff", {src + "t.png"});
    for (const char *pattern :
         {"*.JPG;*.JPEG;*.JPE", "*.BMP", "*.PNG;*.APNG", "*.TIF;*.TIFF", "*.TGA", "*.GIF"})
        EXPECT_TRUE(Batch(64, 64, {}, pattern).endsWith(" files files processed.\r\n")) << pattern;
    struct Expect {
        const char *file, *format;
        bool alpha;
    };
    const Expect cases[] = {
        {"c_64x64.jpg", "JPEG", false}, {"c_64x64.bmp", "BMP", false}, {"t_64x64.bmp", "BMP", true},
        {"c_64x64.tga", "TGA", false},  {"c_64x64.gif", "GIF", false}, {"c_64x64.tiff", "TIFF", false},
        {"c_64x64.png", "PNG", false},  {"t_64x64.png", "PNG", true},  {"t_64x64.tga", "TGA", true},
        {"t_64x64.tiff", "TIFF", true},
    };
    for (const Expect &e : cases) {
        const QString path = out + e.file;
        // (A release names a bitmap by its header's version, BMP3 for the 40-byte one the writer
        // writes, or just BMP: the header is read from the file.)
        EXPECT_EQ(filestest::Identify(path, "%w %h"), QString("64 64")) << e.file;
        EXPECT_TRUE(filestest::Identify(path, "%m").startsWith(QLatin1String(e.format))) << e.file;
        if (QString::fromLatin1(e.format) == QLatin1String("BMP")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(18);
            ASSERT_EQ(head.size(), 18);
            EXPECT_EQ(uint8_t(head[14]) | uint8_t(head[15]) << 8, 40) << e.file;
        }
        EXPECT_EQ(filestest::Opaque(path), !e.alpha) << e.file;
        if (e.alpha)
            EXPECT_EQ(filestest::Identify(path, "%[fx:int(255*p{2,2}.a)] %[fx:int(255*p{60,32}.a)]"),
                      QString("0 255"))
                << e.file;
        else
            EXPECT_EQ(filestest::Identify(path, "%[fx:int(255*p{32,2}.r+.5)]"), QString("255"))
                << "white margin " << e.file;
    }
    EXPECT_TRUE(filestest::ReadJpeg(out + "c_64x64.jpg").ok);
    const filestest::TiffInfo t = filestest::ReadTiff(out + "t_64x64.tiff");
    EXPECT_TRUE(t.ok && t.bits * t.samples == 32);
    const filestest::TiffInfo c = filestest::ReadTiff(out + "c_64x64.tiff");
    EXPECT_TRUE(c.ok && c.bits * c.samples == 24);
    EXPECT_TRUE(filestest::ReadPng(out + "c_64x64.png").colorType == PNG_COLOR_TYPE_RGB);
}

TEST_F(BatchResizeTest, APngWhoseTransparentColourIsBlackKeepsBlackAsThatColour) {
    // An RGB PNG with tRNS black: black pixels transparent, white ones opaque.
    const QString p = src + "k.png";
    {
        FILE *fp = std::fopen(QFile::encodeName(p).constData(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, fp);
        png_set_IHDR(png, info, 8, 4, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_color_16 black{};
        png_set_tRNS(png, info, nullptr, 0, &black);
        png_write_info(png, info);
        std::vector<png_byte> row(24);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x)
                std::fill_n(row.begin() + 3 * x, 3, png_byte(x < 4 ? 0 : 255));
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
    }
    Batch(16, 8);
    const filestest::PngInfo r = filestest::ReadPng(out + "k_16x8.png");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.trns);
    EXPECT_EQ(r.trnsR + r.trnsG + r.trnsB, 0) << "black stays the transparent colour";
    EXPECT_EQ(r.rgba[(4 * 16 + 12) * 4 + 3], 255) << "white stays opaque";
    EXPECT_EQ(r.rgba[(4 * 16 + 2) * 4 + 3], 0) << "black stays transparent";
}

TEST_F(BatchResizeTest, SkippedSameSizeUnreadableFilesAbortAndSuffix) {
    SavePng("same.png", 64, 48, [](int, int) { return 0x808080u; });
    SavePng("holiday.PNG", 100, 50, [](int, int) { return 0x808080u; });
    makeFile("src/broken.png", "nope");
    const QString report = Batch(64, 48, [](frmQvBatchResize &f) {
        // The broken file's preview fails and leaves every tick as it was.
        ASSERT_EQ(f.lisEntries(1).List(0), QString("broken.png"));
        f.lisEntries(1).setListIndex(0);
        EXPECT_EQ(f.lisEntries(1).SelCount(), 3);
        f.lisEntries(1).setListIndex(1);
    });
    EXPECT_EQ(report,
              QString("Streamline image size completed.\r\n\r\n1 files processed.\r\n\r\nUnprocessed count: "
                      "2\r\nIncluding 1 originally the same size (no change needed)\r\n\r\n"));
    EXPECT_TRUE(QFile::exists(out + "holiday_64x48.PNG")) << "the extension as written";
    EXPECT_FALSE(QFile::exists(out + "same_64x48.png"));

    // Unticked entries are passed over; Abort after the current file.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    for (int i = 0; i < 6; ++i)
        SavePng(QString("n%1.png").arg(i), 30, 20, [](int, int) { return 0x334455u; });
    const QString aborted = Batch(40, 40, [](frmQvBatchResize &f) {
        auto *t = new QTimer(f.window());
        QObject::connect(t, &QTimer::timeout, [&f, t] {
            if (f.lblProgressReport.Caption() == "Processing  3 ....") {
                t->stop();
                f.cmdAbort_Click();
            }
        });
        t->start(0);
        f.lisEntries(1).setListIndex(1);
        f.lisEntries(1).setSelected(0, false);
    });
    EXPECT_EQ(aborted, QString("Process aborted"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

// The files named .png of a folder, each of GIF, BMP, TIFF, ICO and JPEG among them (and JPEGs
// whose first marker follows a fill byte or a long run of them): each is resized by its bytes into the PNG
// the true PNG gives (the JPEGs' near it); bytes that are no picture and a JPEG cut short are the unprocessed
// count, and nothing is written for them.
TEST_F(BatchResizeTest, PicturesUnderThePngNameAreResizedByTheirBytes) {
    const QString all = gDataFolder + "all";
    ASSERT_TRUE(QDir().mkpath(all));
    std::vector<misnamed::Case> cases = misnamed::WriteCases(all);
    std::vector<misnamed::Refused> refused = misnamed::WriteRefused(all);
    QStringList named;
    for (const misnamed::Case &c : cases)
        if (c.path.endsWith(".png"))
            named << ParseFilePath(c.path, 4);
    ASSERT_EQ(named.size(), 7); // JPEGs whose first marker follows fill bytes among them
    for (const QString &n : named + QStringList{"png.png", "garbage.png", "jpeg-cut.png"})
        ASSERT_TRUE(QFile::copy(all + "/" + n, src + n)) << n.toStdString();
    const QString report = Batch(8, 8);
    EXPECT_EQ(report, QString("Streamline image size completed.\r\n\r\n8 files processed.\r\n\r\n"
                              "Unprocessed count: 2\r\n"));
    const filestest::PngInfo want = filestest::ReadPng(out + "png_8x8.png");
    ASSERT_TRUE(want.ok);
    ASSERT_EQ(want.w, 8u);
    for (const QString &n : named) {
        SCOPED_TRACE(n.toStdString());
        const filestest::PngInfo got = filestest::ReadPng(out + n.section('.', 0, 0) + "_8x8.png");
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        int most = 0;
        double sum = 0;
        for (size_t i = 0; i < want.rgba.size(); ++i) {
            const int d = std::abs(int(got.rgba[i]) - int(want.rgba[i]));
            most = std::max(most, d);
            sum += d;
        }
        if (n.startsWith("jpg"))
            EXPECT_LE(sum / double(want.rgba.size()), 12.0); // its blocks blur the colours' edges
        else
            EXPECT_EQ(most, 0);
    }
    EXPECT_FALSE(QFile::exists(out + "garbage_8x8.png"));
    EXPECT_FALSE(QFile::exists(out + "jpeg-cut_8x8.png"));
}

// An output that cannot be written: the batch's report, then the first such output and the system's
// reason on a line of its own; the single run's message likewise.
TEST_F(BatchResizeTest, AnOutputThatCannotBeWrittenIsNamedWithTheReason) {
    SavePng("a.png", 40, 20, [](int, int) { return 0x808080u; });
    SavePng("b.png", 40, 20, [](int, int) { return 0x404040u; });
    const QString report = Batch(20, 10, [](frmQvBatchResize &f) { f.DestinationFolder = "/sys/"; });
    EXPECT_EQ(report, QString("Streamline image size completed.\r\n\r\n0 files processed.\r\n\r\n"
                              "Unprocessed count: 2\r\n/sys/a_20x10.png: Permission denied"));
}

TEST_F(BatchResizeTest, SizeBoxesPercentageTicksAndMessages) {
    SavePng("a.png", 100, 80, [](int, int) { return 0x808080u; });
    Open(1, [&](frmQvBatchResize &f) {
        EXPECT_EQ(f.Caption(), QString("Batch Resize (Upto 32-BPP)"));
        EXPECT_EQ(f.cboPercent->ListCount(), 207);
        EXPECT_EQ(f.cboPercent->Text(), QString("100"));
        EXPECT_EQ(f.cboAlphaCutoff.Text(), QString("25"));
        EXPECT_TRUE(f.DestinationFolder.endsWith('/'));
        EXPECT_FALSE(f.DestinationFolder.endsWith("//"));
        ASSERT_EQ(f.lisEntries(1).ListCount(), 1);
        EXPECT_TRUE(f.lisEntries(1).Selected(0)) << "ticked";
        EXPECT_EQ(f.ckbTickUntick.Value(), 1);
        EXPECT_EQ(f.lblSize.Caption(), QString("100 x 80"));
        EXPECT_EQ(f.lblFileCount.Caption(), QString("Files:  1"));
        f.ckbTickUntick.setValue(0);
        EXPECT_FALSE(f.lisEntries(1).Selected(0));
        ui::MsgBoxService::ClearLog();
        f.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No file with tick yet."});
        struct Pct {
            int W, H;
            const char *p;
            int w, h;
        };
        const Pct pcts[] = {{1000, 600, "50", 500, 300},
                            {200, 150, "10", 32, 32},
                            {1000, 800, "600", 1200, 1200},
                            {1002, 1006, "25", 250, 252}};
        for (const Pct &c : pcts) {
            ASSERT_TRUE(f.DIBdisp.CreateBlankDIB(c.W, c.H));
            f.cboPercent->setListIndex(f.cboPercent->ListCount() - 1);
            for (int i = 0; i < f.cboPercent->ListCount(); ++i)
                if (f.cboPercent->List(i) == c.p)
                    f.cboPercent->setListIndex(i);
            f.cmdSetPercent_Click();
            EXPECT_EQ(f.txbWidth->Text(), QString::number(c.w)) << c.p;
            EXPECT_EQ(f.txbHeight->Text(), QString::number(c.h)) << c.p;
        }
        for (auto [typed, kept] : {std::pair{"5", "16"}, {"2000", "1680"}, {"", "16"}, {"700", "700"}}) {
            f.txbWidth->setText(typed);
            f.txbWidth_LostFocus();
            EXPECT_EQ(f.txbWidth->Text(), QString(kept));
        }
        int16_t k = 'a';
        f.txbWidth_KeyPress(k);
        EXPECT_EQ(k, 0);
        k = '7';
        f.txbWidth_KeyPress(k);
        EXPECT_EQ(k, '7');
    });
    gGdiPlusAvailable = false;
    Open(0, [&](frmQvBatchResize &f) {
        EXPECT_EQ(f.Caption(), QString("Single File Resize (Upto 32-BPP)"));
        EXPECT_FALSE(f.txbSaveToFolder.Visible());
        EXPECT_FALSE(f.ckbUseGDIplus.Enabled());
        EXPECT_EQ(f.ckbUseGDIplus.Value(), 0);
        EXPECT_TRUE(f.lblRemarkGDIplus.Visible());
        for (int i = 0; i < f.cboPattern.ListCount(); ++i)
            EXPECT_FALSE(f.cboPattern.List(i).contains("TIF"));
        f.cboPattern.setListIndex(1); // *.BMP: nothing listed
        EXPECT_EQ(f.lblFileCount.Caption(), QString("Files:  0"));
        EXPECT_EQ(f.lblSize.Caption(), QString());
    });
}

TEST_F(BatchResizeTest, TheSingleRunProposesTheNameAndWritesTheSourcesFormat) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    clsQvDialog dialog;
    gDialog = &dialog;
    Make("photo.JPG", {"-size", "80x40", "gradient:red-blue"});
    Open(0, [&](frmQvBatchResize &f) {
        f.cboPattern.setListIndex(0);
        ASSERT_EQ(f.lisEntries(0).ListCount(), 1);
        f.txbWidth->setText("80");
        f.txbHeight->setText("40");
        ui::MsgBoxService::ClearLog();
        f.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"No size change set; both width and height remain the same."});
        f.txbWidth->setText("40");
        ui::DialogService::PushPath(out + "chosen.png");
        ui::MsgBoxService::ClearLog();
        f.cmdProceed_Click();
        const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
        EXPECT_TRUE(r.fileName.endsWith("photo_x.jpg")) << qPrintable(r.fileName);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Resized image successfully saved to file."});
        // A target in a folder that is not there: the file and the reason are named.
        ui::DialogService::PushPath(out + "no/such/x.jpg");
        ui::MsgBoxService::ClearLog();
        f.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"Failed to save resized image to file.\r\n" + out +
                              "no/such/x.jpg: No such file or directory"});
    });
    gDialog = nullptr;
    EXPECT_EQ(filestest::Identify(out + "chosen.png", "%m %w %h"), QString("JPEG 40 40"))
        << "JPEG whatever the extension typed";
}

} // namespace

namespace {

// The default "Save to folder" is the pictures folder of the start-folder rule, and a run with it
// writes there, never into the program's private temporary folder.
TEST_F(BatchResizeTest, TheDefaultFolderIsThePicturesFolderAndTheRunWritesThere) {
    SavePng("a.png", 40, 20, [](int, int) { return 0x336699u; });
    const QString home = QDir::cleanPath(gDataFolder);
    struct Case {
        const char *make;    // a folder made in the home first, if any
        const char *dirs;    // the line of user-dirs.dirs, if any
        const char *expect;  // the folder expected, below the home
    };
    const Case cases[] = {
        {nullptr, nullptr, ""},                                  // no pictures folder: the home
        {"Pictures", nullptr, "/Pictures"},                      // ~/Pictures when it exists
        {"Fotos", "XDG_PICTURES_DIR=\"$HOME/Fotos\"", "/Fotos"}, // the XDG pictures folder
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expect);
        if (c.make) {
            ASSERT_TRUE(QDir().mkpath(home + "/" + c.make));
        }
        if (c.dirs) {
            QDir().mkpath(home + "/.config");
            QFile f(home + "/.config/user-dirs.dirs");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(c.dirs) + "\n");
        }
        const QString expected = home + c.expect + "/";
        QString report;
        Open(1, [&](frmQvBatchResize &f) {
            EXPECT_EQ(f.txbSaveToFolder.Text(), expected);
            EXPECT_EQ(f.DestinationFolder, expected);
            f.txbWidth->setText("20");
            f.txbHeight->setText("10");
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            f.cmdProceed_Click();
            report = ui::MsgBoxService::Prompts().join('|');
        });
        EXPECT_TRUE(QFile::exists(expected + "a_20x10.png")) << report.toStdString();
        EXPECT_FALSE(QFile::exists(gTempFolder + "a_20x10.png"));
        QFile::remove(expected + "a_20x10.png");
    }
}

} // namespace
