// The single-file converter: its menus and their enabling, the layout and minimum size, Count
// Colors, and every save's depth, alpha and messages, each output read back by an outside reader
// (the file's own header, libtiff, libpng, ImageMagick, gifsicle).
#include "files/conversion/frmQvFileConvert.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "files/files_testkit.h"
#include "files/frmQvFileSaveGIForPNG.h"
#include "platform/sys/ByteReader.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>

namespace {

using filestest::FilesTest;

QByteArray Bytes(const QString &p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
int BmpBits(const QString &p) {
    const QByteArray b = Bytes(p);
    return b.size() > 30 ? uint8_t(b[28]) | uint8_t(b[29]) << 8 : -1;
}
QString Tool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The number of pixels in which two pictures differ (ImageMagick's compare).
QString Differing(const QString &a, const QString &b) {
    // (Both turned to their stored orientation first: ImageMagick keeps a TGA's origin as a property.)
    const QString ta = a + ".cmp.png", tb = b + ".cmp.png";
    Tool(QStringLiteral("convert"), {a + "[0]", "-auto-orient", "PNG32:" + ta});
    Tool(QStringLiteral("convert"), {b + "[0]", "-auto-orient", "PNG32:" + tb});
    return testtools::CountOfAE(Tool(QStringLiteral("compare"), {"-metric", "AE", ta, tb, "null:"}).toUtf8());
}

const QString kOk = QStringLiteral("Successfully saved the file");

class FileConvertTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        gDialog = &dialog;
        if (!filestest::HaveMagick())
            GTEST_SKIP() << "ImageMagick missing";
    }
    void TearDown() override {
        gDialog = nullptr;
        FilesTest::TearDown();
    }
    // Opens the converter and lets act work it; options drives the GIF/PNG options window when a
    // save shows it.
    void Open(const std::function<void(frmQvFileConvert &)> &act,
              const std::function<void(frmQvFileSaveGIForPNG &)> &options = nullptr) {
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (f.Name() == "frmQvFileSaveGIForPNG") {
                if (options)
                    options(static_cast<frmQvFileSaveGIForPNG &>(f));
            } else {
                act(static_cast<frmQvFileConvert &>(f));
            }
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvFileConvert")));
        ui::Forms::clearModalDriver();
    }
    // Loads a file and saves it through one menu command into out + name; the message shown.
    QString Save(frmQvFileConvert &, const QString &name, const std::function<void()> &cmd) {
        ui::DialogService::PushPath(out + name);
        ui::MsgBoxService::ClearLog();
        cmd();
        const QStringList p = ui::MsgBoxService::Prompts();
        return p.isEmpty() ? QString() : p.back();
    }
    // A fixture written by convert with a format prefix ("PNG32:").
    QString MakeAs(const QString &name, const QString &prefix, QStringList args) const {
        args << prefix + src + name;
        return filestest::Magick(QStringLiteral("convert"), args) ? src + name : QString();
    }
    clsQvDialog dialog;
};

TEST_F(FileConvertTest, MenusEnableWithAnImageTheLayoutKeepsItsMinimumAndMarginsAndColoursCountAsShown) {
    const QString a = MakeAs("a.png", "PNG32:",
                             {"-size", "30x20", "xc:rgba(255,0,0,0)", "-fill", "rgba(0,0,255,1)", "-draw",
                              "rectangle 0,0 9,9", "-fill", "rgba(0,255,0,0.5)", "-draw", "point 20,15"});
    Open([&](frmQvFileConvert &w) {
        EXPECT_EQ(w.Caption(), QString("File Format Converter"));
        EXPECT_EQ(w.mnuFileSaveBMP.Caption(),
                  QString("Save As &BMP File  (Auto 32, 24, 8, 4 Or 1 BPP)  ...."));
        EXPECT_EQ(w.mnuFileSaveJPGSub(2).Caption(), QString("&85% Quality"));
        for (int16_t i = 0; i < 4; ++i)
            EXPECT_EQ(w.lblStatusPanel(i).Caption(), QString()) << i;
        EXPECT_EQ(w.lblStatusPanel(3).ToolTipText(),
                  QString("Color depth per actual image (BPP if save to ICO/BMP)"));
        w.mnuFile_Click();
        w.mnuInquiry_Click();
        EXPECT_TRUE(w.mnuFileOpen.Enabled());
        EXPECT_TRUE(w.mnuFileExit.Enabled());
        for (ui::Menu *m : {&w.mnuFileSaveBMP, &w.mnuFileSavePNG, &w.mnuFileSaveTIF, &w.mnuFileSaveTGA,
                            &w.mnuFileSavePCX, &w.mnuFileSaveJPG, &w.mnuFileSaveGIF, &w.mnuInquiryColorCount})
            EXPECT_FALSE(m->Enabled()) << qPrintable(m->Name());
        ui::MsgBoxService::ClearLog();
        w.mnuFileSaveBMP_Click(); // nothing without an image
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

        // Open through the dialog with the converter's filters.
        ui::DialogService::PushPath(src + "a.png");
        w.mnuFileOpen_Click();
        const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
        ASSERT_EQ(r.descriptions.size(), 11);
        EXPECT_EQ(r.descriptions[0], QString("(bmp/gif/jpg/jpeg/jpe/wmf/emf/png/tif/tiff/tga/pcx)"));
        EXPECT_TRUE(r.patterns[0].endsWith("*.ico;*.cur;*.ani"));
        EXPECT_EQ(r.descriptions[10], QString("(ico, cur, ani)"));
        EXPECT_EQ(w.lblStatusPanel(2).Caption(), QString("30 x 20"));
        EXPECT_EQ(w.lblStatusPanel(3).Caption(), QString("32 BPP"));
        w.mnuFile_Click();
        w.mnuInquiry_Click();
        EXPECT_TRUE(w.mnuFileSaveGIF.Enabled());
        EXPECT_TRUE(w.mnuInquiryColorCount.Enabled());

        // Merged over white: white, blue and the half green; the raw colours would be other ones.
        ui::MsgBoxService::ClearLog();
        w.mnuInquiryColorCount_Click();
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QString("Color Count: 3    \r\n"));
        EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QString("Quillora"));

        // A missing file leaves the image and the texts.
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(src + "none.png");
        w.mnuFileOpen_Click();
        EXPECT_EQ(w.lblStatusPanel(2).Caption(), QString("30 x 20"));
        EXPECT_EQ(w.Viewport.DIB.DIBWidth(), 30);

        // The minimum size, the viewer's margins, the corner panel while maximised.
        w.setWidth(4000);
        w.setHeight(3000);
        w.Form_Resize();
        EXPECT_EQ(w.Width(), frmQvFileConvert::kMinWidthTwips);
        EXPECT_EQ(w.Height(), frmQvFileConvert::kMinHeightTwips);
        EXPECT_EQ(w.Viewport.Left(), 5);
        EXPECT_EQ(w.Viewport.Width(), w.ScaleWidth() - 10);
        EXPECT_EQ(w.Viewport.Top() + w.Viewport.Height() + 5, w.Progress.Top());
        EXPECT_EQ(w.Progress.Top() + w.Progress.Height(), w.picStatusBar.Top());
        const double bw = w.picStatusBar.ScaleWidth();
        EXPECT_TRUE(w.picStatusPanel(4).Visible());
        EXPECT_EQ(w.picStatusPanel(4).Left(), bw - w.picStatusPanel(4).Width());
        const double left3 = w.picStatusPanel(3).Left();
        EXPECT_EQ(left3, bw - 73 - (w.picStatusPanel(4).Width() + 4) - 2);
        EXPECT_EQ(w.picStatusPanel(2).Left(), left3 - 81 - 2);
        EXPECT_EQ(w.picStatusPanel(1).Left(), w.picStatusPanel(2).Left() - 41 - 2);
        w.setWindowState(ui::vbMaximized);
        w.picStatusBar_Resize();
        EXPECT_FALSE(w.picStatusPanel(4).Visible());
        EXPECT_EQ(w.picStatusPanel(3).Left(), w.picStatusBar.ScaleWidth() - 73 - 2);
        w.setWindowState(ui::vbNormal);
        w.picStatusBar_Resize();
        EXPECT_TRUE(w.picStatusPanel(4).Visible());
        EXPECT_EQ(gAlphaPlane.ubound(1), 29);
    });
    // A new opening starts empty.
    Open([&](frmQvFileConvert &w) {
        EXPECT_EQ(w.Viewport.DIB.DIBhDIB(), 0u);
        EXPECT_EQ(w.DIBraw.DIBhDIB(), 0u);
        EXPECT_EQ(w.lblStatusPanel(2).Caption(), QString());
        EXPECT_EQ(gAlphaPlane.ubound(1), 0);
    });
}

// Each save's depth by the image's colours: black and white, twelve of the sixteen standard
// colours, the same with one other colour, and thousands of colours.
TEST_F(FileConvertTest, EachSavesDepthFollowsTheColours) {
    QStringList twelve = {"#000000", "#800000", "#FF0000", "#008000", "#00FF00", "#000080",
                          "#0000FF", "#808000", "#FFFF00", "#808080", "#C0C0C0", "#FFFFFF"};
    auto strip = [&](const QString &name, QStringList colours) {
        QStringList args = {"-size", "2x4"};
        for (const QString &c : colours)
            args << "xc:" + c;
        args << "+append"
             << "-type"
             << "TrueColor"
             << "PNG24:" + src + name;
        return filestest::Magick("convert", args) ? src + name : QString();
    };
    struct Case {
        QString file;
        int bmp, tiff, tga, pcx;
        int pngColorType; // 3 paletted, 2 RGB
    };
    const QString bw = MakeAs(
        "bw.png", "PNG24:",
        {"-size", "16x8", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 7,3", "-type", "TrueColor"});
    const QString std12 = strip("std12.png", twelve);
    const QString other13 = strip("other13.png", twelve + QStringList{"#123456"});
    const QString many = MakeAs("many.png", "PNG24:", {"hald:4"});
    const Case cases[] = {
        {bw, 1, 1, 8, 1, 3}, {std12, 4, 4, 8, 8, 3}, {other13, 8, 4, 8, 8, 3}, {many, 24, 24, 24, 24, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.file));
        ASSERT_FALSE(c.file.isEmpty());
        Open(
            [&](frmQvFileConvert &w) {
                ASSERT_TRUE(w.LoadImageFile(c.file));
                EXPECT_EQ(Save(w, "o.bmp", [&] { w.mnuFileSaveBMP_Click(); }), kOk);
                EXPECT_EQ(ui::DialogService::LastFileRequest().fileName,
                          QFileInfo(c.file).baseName() + ".bmp");
                EXPECT_EQ(ui::DialogService::LastFileRequest().descriptions, QStringList{"(*.bmp)"});
                EXPECT_TRUE(ui::DialogService::LastFileRequest().overwritePrompt);
                EXPECT_EQ(BmpBits(out + "o.bmp"), c.bmp);
                EXPECT_EQ(Save(w, "o.tiff", [&] { w.mnuFileSaveTIF_Click(); }), kOk + ".");
                const filestest::TiffInfo t = filestest::ReadTiff(out + "o.tiff");
                ASSERT_TRUE(t.ok);
                EXPECT_FALSE(QFileInfo::exists((gTempFolder.isEmpty() ? ProgramTempFolder() : gTempFolder) +
                                               "xxConv256.bmp"))
                    << "the hand-over file goes when done";
                EXPECT_EQ(int(t.bits) * int(t.samples), c.tiff);
                EXPECT_EQ(Save(w, "o.tga", [&] { w.mnuFileSaveTGA_Click(); }), kOk);
                const QByteArray tga = Bytes(out + "o.tga");
                ASSERT_GT(tga.size(), 18);
                EXPECT_EQ(int(uint8_t(tga[16])), c.tga);
                EXPECT_EQ(Save(w, "o.pcx", [&] { w.mnuFileSavePCX_Click(); }), kOk);
                const QByteArray pcx = Bytes(out + "o.pcx");
                ASSERT_GT(pcx.size(), 128);
                EXPECT_EQ(int(uint8_t(pcx[3])) * int(uint8_t(pcx[65])), c.pcx);
                ui::DialogService::PushPath(out + "o.png");
                ui::MsgBoxService::ClearLog();
                w.mnuFileSavePNG_Click();
                EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), kOk + ".");
                const filestest::PngInfo p = filestest::ReadPng(out + "o.png");
                ASSERT_TRUE(p.ok);
                EXPECT_EQ(p.colorType, c.pngColorType);
                // The outputs show the source's pixels where no palette had to be built, and where
                // the palette is black and white. (ImageMagick reads our 1-bit PCX with the header's
                // empty 16-entry palette, so that one is left out.)
                if (c.bmp == 1 || c.bmp == 24)
                    for (const char *n : {"o.bmp", "o.tiff", "o.tga", "o.pcx", "o.png"})
                        if (c.bmp == 24 || QByteArray(n) != "o.pcx") {
                            EXPECT_EQ(Differing(out + n, c.file), QString("0")) << n;
                        }
            },
            [&](frmQvFileSaveGIForPNG &o) {
                EXPECT_EQ(gDialogMode, c.pngColorType == 3 ? 3 : 2);
                o.cmdFileSave_Click(0);
            });
    }
}

TEST_F(FileConvertTest, OneBitTiffIsUpright) {
    const QString bw = MakeAs(
        "bw.png", "PNG24:",
        {"-size", "16x8", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 7,3", "-type", "TrueColor"});
    Open([&](frmQvFileConvert &w) {
        ASSERT_TRUE(w.LoadImageFile(bw));
        EXPECT_EQ(Save(w, "bw.tiff", [&] { w.mnuFileSaveTIF_Click(); }), kOk + ".");
    });
    const filestest::TiffInfo t = filestest::ReadTiff(out + "bw.tiff");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.bits, 1);
    EXPECT_EQ(t.abgr[0] & 0xFFFFFF, 0u) << "top left black";
    EXPECT_EQ(t.abgr[size_t(7) * 16 + 15] & 0xFFFFFF, 0xFFFFFFu) << "bottom right white";
    EXPECT_TRUE(Tool("tiffinfo", {out + "bw.tiff"}).contains("Bits/Sample: 1") ||
                QStandardPaths::findExecutable("tiffinfo").isEmpty());
}

// A 32-bit source with real alpha: BMP asks (Cancel, Yes, No), TGA, PNG and TIFF keep the alpha;
// a paletted PNG with a transparent colour is never saved at 32 bits and BMP does not ask.
TEST_F(FileConvertTest, AlphaIsKeptWhereTheFormatCarriesItAndTheBmpQuestion) {
    const QString a = MakeAs(
        "a.png",
        "PNG32:", {"-size", "8x6", "xc:rgba(255,0,0,0.5)", "-fill", "rgba(0,0,255,1)", "-draw", "point 1,1"});
    Open([&](frmQvFileConvert &w) {
        ASSERT_TRUE(w.LoadImageFile(a));
        ASSERT_EQ(w.SourceBPP, 32);
        ui::MsgBoxService::PushAnswer(ui::vbCancel);
        Save(w, "c.bmp", [&] { w.mnuFileSaveBMP_Click(); });
        EXPECT_TRUE(
            ui::MsgBoxService::Prompts().value(0).startsWith("Source file is of 32-BPP.  Since alpha"));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).endsWith(
            "\r\n\r\nMerge alpha values into image and save BMP as 24-BPP or below?\r\n"));
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        EXPECT_FALSE(QFile::exists(out + "c.bmp"));
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        EXPECT_EQ(Save(w, "no.bmp", [&] { w.mnuFileSaveBMP_Click(); }), kOk);
        EXPECT_EQ(BmpBits(out + "no.bmp"), 32);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        EXPECT_EQ(Save(w, "yes.bmp", [&] { w.mnuFileSaveBMP_Click(); }), kOk);
        EXPECT_EQ(BmpBits(out + "yes.bmp"), 8) << "two colours merged over white, not all standard";
        EXPECT_EQ(Save(w, "a.tga", [&] { w.mnuFileSaveTGA_Click(); }), kOk);
        EXPECT_EQ(int(uint8_t(Bytes(out + "a.tga")[16])), 32);
        EXPECT_EQ(Save(w, "a.png", [&] { w.mnuFileSavePNG_Click(); }), kOk + ".");
        EXPECT_EQ(Save(w, "a.tiff", [&] { w.mnuFileSaveTIF_Click(); }), kOk + ".");
        EXPECT_EQ(w.SourceBPP, 32);
    });
    // The alpha bytes as the source's, read by ImageMagick.
    const QString want = filestest::Identify(a, "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{1,1}.a)]");
    EXPECT_EQ(want, QString("127 255"));
    for (const char *n : {"no.bmp", "a.tga", "a.png", "a.tiff"})
        EXPECT_EQ(filestest::Identify(out + n, "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{1,1}.a)]"), want) << n;
    EXPECT_EQ(filestest::PixelChannels(out + "yes.bmp", 0, 0), QString("255,128,128,255"));
    EXPECT_EQ(filestest::PngInfo(filestest::ReadPng(out + "a.png")).colorType, 6);

    const QString t = MakeAs(
        "t.png",
        "PNG8:", {"-size", "8x8", "xc:red", "-fill", "blue", "-draw", "point 0,0", "-transparent", "blue"});
    Open(
        [&](frmQvFileConvert &w) {
            ASSERT_TRUE(w.LoadImageFile(t));
            EXPECT_EQ(Save(w, "t.bmp", [&] { w.mnuFileSaveBMP_Click(); }), kOk) << "no question";
            EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
            EXPECT_EQ(Save(w, "t.tga", [&] { w.mnuFileSaveTGA_Click(); }), kOk);
            EXPECT_EQ(Save(w, "t.tiff", [&] { w.mnuFileSaveTIF_Click(); }), kOk + ".");
            ui::DialogService::PushPath(out + "t.png");
            w.mnuFileSavePNG_Click();
        },
        [](frmQvFileSaveGIForPNG &o) { o.cmdFileSave_Click(0); });
    EXPECT_LT(BmpBits(out + "t.bmp"), 32);
    EXPECT_NE(int(uint8_t(Bytes(out + "t.tga")[16])), 32);
    EXPECT_NE(filestest::ReadTiff(out + "t.tiff").samples, 4);
    EXPECT_EQ(filestest::ReadPng(out + "t.png").colorType, 3);

    // A plane that does not fit DIBraw lowers the source to 24 bits for good.
    Open([&](frmQvFileConvert &w) {
        ASSERT_TRUE(w.LoadImageFile(a));
        gAlphaPlane.redim(0, 3, 0, 3);
        EXPECT_EQ(Save(w, "l.tga", [&] { w.mnuFileSaveTGA_Click(); }), kOk);
        EXPECT_EQ(w.SourceBPP, 24);
        EXPECT_EQ(Save(w, "l.bmp", [&] { w.mnuFileSaveBMP_Click(); }), kOk);
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1) << "no question any more";
    });
    EXPECT_NE(int(uint8_t(Bytes(out + "l.tga")[16])), 32);
}

// JPEG at the four qualities on both routes; an existing target survives a failed save (the writers
// replace it whole, nothing is deleted first).
TEST_F(FileConvertTest, JpegQualitiesAndAFailedSaveKeepsTheOldFile) {
    const QString g = MakeAs("g.png", "PNG24:", {"-size", "40x30", "gradient:red-blue"});
    for (bool gdip : {true, false}) {
        Open([&](frmQvFileConvert &w) {
            ASSERT_TRUE(w.LoadImageFile(g));
            gGdiPlusAvailable = gdip;
            for (int16_t i = 0; i < 4; ++i) {
                const QString name = QString("q%1.jpg").arg(i);
                EXPECT_EQ(Save(w, name, [&] { w.mnuFileSaveJPGSub_Click(i); }), kOk);
                EXPECT_EQ(filestest::Identify(out + name, "%Q"), QString::number(65 + 10 * i)) << gdip;
            }
            gGdiPlusAvailable = true;
        });
    }
    EXPECT_EQ(ui::DialogService::LastFileRequest().descriptions, QStringList{"(*.jpg, *.jpeg, *.jpe)"});

    // An existing, larger target is replaced whole on both routes: the new file is exactly the
    // fresh JPEG, not written over the old bytes in place.
    for (bool gdip : {true, false}) {
        QFile old(out + "old.jpg");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QByteArray(100000, 'x'));
        old.close();
        Open([&](frmQvFileConvert &w) {
            ASSERT_TRUE(w.LoadImageFile(g));
            gGdiPlusAvailable = gdip;
            EXPECT_EQ(Save(w, "fresh.jpg", [&] { w.mnuFileSaveJPGSub_Click(1); }), kOk);
            EXPECT_EQ(Save(w, "old.jpg", [&] { w.mnuFileSaveJPGSub_Click(1); }), kOk);
            gGdiPlusAvailable = true;
        });
        EXPECT_EQ(Bytes(out + "old.jpg"), Bytes(out + "fresh.jpg")) << gdip;
        EXPECT_TRUE(filestest::ReadJpeg(out + "old.jpg").ok);
    }
}

// A save that cannot be written keeps its message and names the file and the system's reason on a
// line of its own: a missing folder, a folder this user may not write, a file standing as a folder.
TEST_F(FileConvertTest, AFailedSaveNamesTheFileAndTheReason) {
    const QString g = MakeAs("g.png", "PNG24:", {"-size", "40x30", "gradient:red-blue"});
    const QString missing = out + "no/such/", plain = src + "g.png/";
    struct Case {
        QString path, message, why;
        std::function<void(frmQvFileConvert &)> save;
    };
    const std::vector<Case> cases = {
        {missing + "a.bmp", "Failed to save this file.", "No such file or directory",
         [](frmQvFileConvert &w) { w.mnuFileSaveBMP_Click(); }},
        {missing + "a.tga", "Failed to save file.", "No such file or directory",
         [](frmQvFileConvert &w) { w.mnuFileSaveTGA_Click(); }},
        {plain + "a.pcx", "Failed to save file.", "Not a directory",
         [](frmQvFileConvert &w) { w.mnuFileSavePCX_Click(); }},
        {"/sys/a.jpg", "Failed to save file.", "Permission denied",
         [](frmQvFileConvert &w) { w.mnuFileSaveJPGSub_Click(1); }},
        {missing + "b.jpg", "Failed to save this file.", "No such file or directory",
         [](frmQvFileConvert &w) {
             gGdiPlusAvailable = false;
             w.mnuFileSaveJPGSub_Click(1);
             gGdiPlusAvailable = true;
         }},
        {missing + "a.tif", "Failed to save file.", "No such file or directory",
         [](frmQvFileConvert &w) { w.mnuFileSaveTIF_Click(); }},
    };
    Open([&](frmQvFileConvert &w) {
        ASSERT_TRUE(w.LoadImageFile(g));
        for (const Case &c : cases) {
            ui::DialogService::PushPath(c.path);
            ui::MsgBoxService::ClearLog();
            c.save(w);
            EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), c.message + "\r\n" + c.path + ": " + c.why);
            EXPECT_FALSE(QFile::exists(c.path));
        }
    });
}

// GIF through the options window: the transparent colour of the top-left pixel when none was
// picked, interlace by the program's own writer, the preserved colour kept exactly; a cancel
// writes nothing and shows nothing.
TEST_F(FileConvertTest, GifThroughTheOptionsWindow) {
    const QString g =
        MakeAs("g.png", "PNG24:",
               {"-size", "20x20", "xc:#FF0000", "-fill", "#0A0B0C", "-draw", "rectangle 5,5 9,9", "-fill",
                "#0000FF", "-draw", "rectangle 12,0 19,19", "-fill", "black", "-draw", "point 0,0"});
    const bool gifsicle = !QStandardPaths::findExecutable("gifsicle").isEmpty();
    Open(
        [&](frmQvFileConvert &w) {
            ASSERT_TRUE(w.LoadImageFile(g));
            ui::DialogService::PushCancel();
            ui::MsgBoxService::ClearLog();
            w.mnuFileSaveGIF_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Abort without save?"})
                << "the options window's own";
            EXPECT_FALSE(QFile::exists(gTempFolder + "xxGIF256.bmp"));
            EXPECT_EQ(Save(w, "t.gif", [&] { w.mnuFileSaveGIF_Click(); }), kOk);
            EXPECT_FALSE(QFile::exists(gTempFolder + "xxGIF256.bmp")) << "the scratch file is gone";
        },
        [&](frmQvFileSaveGIForPNG &o) {
            EXPECT_EQ(gFileToOpen, QString());
            EXPECT_EQ(gDialogMode, 0);
            o.ckbGIFsetTransparency->setValue(1);
            o.ckbGIFinterlaced->setValue(1);
            o.ckbGIFpreserveColor->setValue(1);
            o.ucViewport1_NotifyClickData(1, 5, 5, 0x0C0B0A);
            o.cmdFileSave_Click(0);
        });
    ASSERT_TRUE(QFile::exists(out + "t.gif"));
    EXPECT_EQ(filestest::PixelChannels(out + "t.gif", 0, 0), QString("0,0,0,0"))
        << "the top-left pixel's colour is transparent";
    EXPECT_TRUE(filestest::PixelChannels(out + "t.gif", 5, 5).startsWith("10,11,12,"))
        << qPrintable(filestest::PixelChannels(out + "t.gif", 5, 5));
    if (gifsicle) {
        const QString info = Tool("gifsicle", {"--info", out + "t.gif"});
        EXPECT_TRUE(info.contains("interlaced")) << qPrintable(info);
        EXPECT_TRUE(info.contains("transparent")) << qPrintable(info);
    }
    // Interlace only: still the program's own writer (interlaced), no transparency.
    Open(
        [&](frmQvFileConvert &w) {
            ASSERT_TRUE(w.LoadImageFile(g));
            ui::DialogService::PushPath(out + "i.gif");
            EXPECT_EQ(Save(w, "i.gif", [&] { w.mnuFileSaveGIF_Click(); }), kOk)
                << qPrintable(ui::MsgBoxService::Prompts().join("|"));
            EXPECT_EQ(gFileToOpen, out + "i.gif");
        },
        [](frmQvFileSaveGIForPNG &o) {
            o.ckbGIFinterlaced->setValue(1);
            o.cmdFileSave_Click(0);
        });
    if (gifsicle) {
        const QString info = Tool("gifsicle", {"--info", out + "i.gif"});
        EXPECT_TRUE(info.contains("interlaced")) << qPrintable(info);
        EXPECT_FALSE(info.contains("transparent")) << qPrintable(info);
    }
}

TEST_F(FileConvertTest, WithoutTheGraphicsLibraryTiffAnd32BitPngReportBeforeAnyDialog) {
    const QString a = MakeAs("a.png", "PNG32:", {"-size", "8x6", "xc:rgba(255,0,0,0.5)"});
    QStringList reports;
    SetGdiplusMessageHook([&](const QString &t, const QString &, int32_t) { reports << t; });
    Open([&](frmQvFileConvert &w) {
        ASSERT_TRUE(w.LoadImageFile(a));
        gGdiPlusAvailable = false;
        const size_t dialogs = ui::DialogService::FileLog().size();
        w.mnuFileSaveTIF_Click();
        w.mnuFileSavePNG_Click();
        EXPECT_EQ(ui::DialogService::FileLog().size(), dialogs);
        EXPECT_EQ(reports.size(), 2);
        gGdiPlusAvailable = true;
    });
    SetGdiplusMessageHook(nullptr);
}

} // namespace
