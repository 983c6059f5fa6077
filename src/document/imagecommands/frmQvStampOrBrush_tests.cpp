// The custom brush, pattern and stamp loader window: placing and cutting the source, the
// transparent colour, the masks, Proceed into the main window's holders, its refusals, Abort and
// the remembered folder.
#include "core/basINI.h"
#include "document/imagecommands/frmQuillora_Menus_testkit.h"
#include "document/imagecommands/frmQvStampOrBrush.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/forms/Forms.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

using doctest::HolderHost;

namespace {

// Each test works on real files in a folder of its own data directory and on the window's own
// handlers, called directly as a user's clicks would. Results are read in two places: inside the
// callback from the window's boxes, and after Run from the main window's holders in mw and from
// gDialogString.
class LoaderTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetMainWindowHost(&mw);
        folder = gDataFolder + QStringLiteral("pics");
        QDir().mkpath(folder);
        // All three modes get the same stored folder, so the window opens on the test's pictures
        // whichever mode Run is given, and Choose finds them without touching the drive or folder
        // lists.
        WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("CustomBrush"), folder, ini());
        WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("CustomPattern"), folder, ini());
        WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("Stamp"), folder, ini());
        // A list index counted from 0, so the fourth entry. The brush and icon tests choose .bmp,
        // .gif and .ico files without changing cboPattern, so they rely on this entry listing all
        // three.
        gStampBrushLastPattern = 3;
    }
    void TearDown() override {
        // The driver holds a reference to the callback passed to Run, which is gone once Run has
        // returned. Clearing it here keeps a later modal window from calling into it.
        ui::Forms::clearModalDriver();
        DocumentTest::TearDown();
        // mw is a member of the fixture and dies with it, so the global pointer to it must not
        // outlive the test.
        SetMainWindowHost(nullptr);
    }
    // A picture of w x h in one colour, with an optional other-coloured left column.
    void Picture(const QString &name, int w, int h, QRgb color, QRgb left = 0, const char *format = "BMP") {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        // 0 stands for no column. Black can still be asked for, because qRgb sets the alpha byte
        // and qRgb(0, 0, 0) is 0xFF000000, not 0.
        if (left)
            for (int y = 0; y < h; ++y)
                img.setPixel(0, y, left);
        img.save(folder + QLatin1Char('/') + name, format);
    }
    // Shows the window in a mode; the driver acts on it while it is open.
    void Run(int16_t mode, const std::function<void(frmQvStampOrBrush &)> &act) {
        // The mode is set before the window is made and shown, since the window takes its kind of
        // work from this global.
        gDialogMode = mode;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto &w = static_cast<frmQvStampOrBrush &>(f);
            // The driver runs the activation by hand, so the callback meets the window with that
            // step done.
            w.Form_Activate();
            act(w);
            // The callback may have closed the window itself through Proceed or Abort. If it is
            // still open, for example after a refusal or a failed assertion that left the callback
            // early, Abort ends the modal Show.
            if (w.IsLoaded())
                w.cmdAbort_Click();
        });
        frmQvStampOrBrush w;
        w.Show(ui::vbModal);
    }
    // Finds the file by its exact, case-sensitive name among those the window lists, then calls
    // the click handler itself. Choosing the same file twice therefore loads it twice. The file
    // must be on disk before the window opens; a name that isn't listed fails the test, but the
    // callback goes on.
    static void Choose(frmQvStampOrBrush &w, const QString &file) {
        for (int32_t i = 0; i < w.FilList.ListCount(); ++i)
            if (w.FilList.List(i) == file) {
                w.FilList.setListIndex(i);
                w.FilList_Click();
                return;
            }
        ADD_FAILURE() << "no file " << file.toStdString();
    }
    // Gives the newest message box text, or an empty string when none was shown. The log keeps
    // older messages, so where the same text may come twice it must be emptied first.
    static QString LastMessage() {
        return ui::MsgBoxService::Log().empty() ? QString() : ui::MsgBoxService::Log().back().prompt;
    }
    HolderHost mw;
    QString folder;
};

} // namespace

TEST_F(LoaderTest, ABrushSourceIsCentredAndProceedFillsTheHolders) {
    Picture(QStringLiteral("b.bmp"), 20, 10, qRgb(255, 0, 0));
    Run(1, [&](frmQvStampOrBrush &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Load custom brush"));
        EXPECT_EQ(w.lblBrush(1).Caption(),
                  QStringLiteral("(Max image size 32 x 32.   Min non-transparent part 2 x 2)"));
        EXPECT_EQ(w.cboPattern.ListCount(), 4);
        EXPECT_EQ(w.cboPattern.ListIndex(), 3) << "the file type chosen last";
        EXPECT_EQ(w.FolList.Path(), folder);
        Choose(w, QStringLiteral("b.bmp"));
        ASSERT_TRUE(w.SourceLoaded());
        EXPECT_EQ(w.lblBrush(2).Caption(), QStringLiteral("Source image   w=20  h=10"));
        // Centring in the 32 x 32 box gives (32 - 20) / 2 = 6 and (32 - 10) / 2 = 11. Point gives
        // colours with red in the lowest byte, so red reads 0x0000FF.
        EXPECT_EQ(w.picBrush->Point(6, 11), 0x0000FF) << "placed at (6, 11)";
        EXPECT_EQ(w.picBrush->Point(5, 11), 0xFFFFFF);
        EXPECT_EQ(w.picBrushMask->Point(6, 11), 0);
        EXPECT_EQ(w.picBrushMask->Point(5, 11), 0xFFFFFF) << "the white surround is never brush";
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    ASSERT_TRUE(mw.brush.Picture());
    // The source covers x 6 to 25 and y 11 to 20, so (25, 20) is its last pixel and (26, 20) the
    // first one beyond its right edge. The pair would show a shift or a wrong size in the copy.
    EXPECT_EQ(mw.brush.Point(25, 20), 0x0000FF);
    EXPECT_EQ(mw.brushMask.Point(25, 20), 0);
    EXPECT_EQ(mw.brushMask.Point(26, 20), 0xFFFFFF);
    // The window stored its folder and the command builds the canvas's brush from the holders.
    EXPECT_EQ(ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("CustomBrush"), QString(), ini()),
              folder);
}

TEST_F(LoaderTest, ALargerSourceAsksAndIsCutToItsTopLeftPart) {
    Picture(QStringLiteral("big.bmp"), 33, 40, qRgb(0, 0, 255));
    Picture(QStringLiteral("fit.bmp"), 32, 32, qRgb(0, 0, 255));
    Run(1, [&](frmQvStampOrBrush &w) {
        Choose(w, QStringLiteral("fit.bmp"));
        EXPECT_TRUE(ui::MsgBoxService::Log().empty()) << "32 x 32 asks nothing";
        // The answer is queued before the file is chosen, because the question is asked and
        // answered within the click handler.
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        Choose(w, QStringLiteral("big.bmp"));
        EXPECT_EQ(LastMessage(),
                  QStringLiteral("Width and/or height of Incoming image larger than 32 pixels,\r\n"
                                 "will limit to max.   Proceed still?"));
        EXPECT_EQ(w.lblBrush(2).Caption(), QStringLiteral("Source image   w=32  h=32"));
        // The cut picture from the Yes answer is still loaded here. Answering No must drop it too,
        // and the caption loses its size.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        Choose(w, QStringLiteral("big.bmp"));
        EXPECT_FALSE(w.SourceLoaded());
        EXPECT_EQ(w.lblBrush(2).Caption(), QStringLiteral("Source image"));
    });
}

TEST_F(LoaderTest, RightClickingAColourMakesItTransparentInTheBrushAndThePreview) {
    Picture(QStringLiteral("two.bmp"), 10, 10, qRgb(0, 255, 0), qRgb(255, 0, 0));
    Run(1, [&](frmQvStampOrBrush &w) {
        Choose(w, QStringLiteral("two.bmp"));
        // The source stands at (11, 11); its left column is red.
        w.picBrush_MouseUp(ui::vbRightButton, 0, 15, 15);
        // The 10 x 10 source covers 11 to 20 both ways, with red at x = 11 alone, so (15, 15) is
        // green.
        EXPECT_EQ(w.TransparentColor(), 0x00FF00);
        EXPECT_EQ(w.picBrushTransparentColor->BackColor(), 0x00FF00);
        EXPECT_EQ(w.picBrushToUse->Point(15, 15), 0xFFFFFF);
        EXPECT_EQ(w.picBrushMask->Point(15, 15), 0xFFFFFF);
        EXPECT_EQ(w.picBrushMask->Point(11, 15), 0) << "the red column stays brush";
        // The point lies on the red column: if the left button picked as well, the colour would
        // become 0x0000FF.
        w.picBrush_MouseUp(ui::vbLeftButton, 0, 11, 15); // only the right button picks
        EXPECT_EQ(w.TransparentColor(), 0x00FF00);
        w.picBrush_MouseUp(ui::vbRightButton, 0, 2, 2); // the white surround
        EXPECT_EQ(w.TransparentColor(), 0xFFFFFF);
        // With white transparent again the green differs from it, so the mask is rebuilt black
        // there.
        EXPECT_EQ(w.picBrushMask->Point(15, 15), 0);
    });
}

TEST_F(LoaderTest, ProceedRefusesWhatWouldMakeNoBrushPatternOrStamp) {
    Picture(QStringLiteral("dot.bmp"), 1, 1, qRgb(0, 0, 0));
    Picture(QStringLiteral("white.bmp"), 8, 8, qRgb(255, 255, 255));
    Run(1, [&](frmQvStampOrBrush &w) {
        w.cmdProceed_Click();
        EXPECT_EQ(LastMessage(), QStringLiteral("No custom brush image loaded yet."));
        // One black pixel differs from the white transparent colour, so the source does load, but
        // the mask's content is 1 x 1 and falls short of 2 x 2. The refusal comes from Proceed,
        // not from loading.
        Choose(w, QStringLiteral("dot.bmp"));
        w.cmdProceed_Click();
        EXPECT_EQ(LastMessage(),
                  QStringLiteral("Current image would result in a custom brush size which is\r\n"
                                 "small than the minimum size of 2 x 2 pixels"));
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.Busy()) << "lists and right clicks work again";
        EXPECT_TRUE(w.cmdProceed.Enabled());
    });
    // A refused Proceed followed by Abort leaves no trace: the result string stays empty and the
    // holder has no picture.
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_FALSE(mw.brush.Picture());
    Run(2, [&](frmQvStampOrBrush &w) {
        EXPECT_EQ(w.cboPattern.ListCount(), 1) << "only *.bmp";
        // An all-white picture is not accepted as a pattern, so it is turned away on loading and
        // Proceed finds nothing to use.
        Choose(w, QStringLiteral("white.bmp"));
        EXPECT_FALSE(w.SourceLoaded());
        w.cmdProceed_Click();
        EXPECT_EQ(LastMessage(), QStringLiteral("No valid custom pattern image loaded yet."));
    });
    EXPECT_EQ(gStampBrushLastPattern, 3) << "pattern mode neither uses nor changes it";
    Run(3, [&](frmQvStampOrBrush &w) {
        w.cmdProceed_Click();
        EXPECT_EQ(LastMessage(), QStringLiteral("No stamp image loaded yet."));
    });
}

TEST_F(LoaderTest, AStampWithoutTransparentColourIsTheWholeBox) {
    Picture(QStringLiteral("s.bmp"), 10, 10, qRgb(0, 0, 255));
    Run(3, [&](frmQvStampOrBrush &w) {
        Choose(w, QStringLiteral("s.bmp"));
        EXPECT_EQ(w.lblStamp(2).Caption(), QStringLiteral("Source image size   w=10  h=10"));
        w.ckbUseTranspColor->setValue(ui::vbUnchecked);
        // The handler is called after the value is set, as it rebuilds the mask from the box's
        // present state.
        w.ckbUseTranspColor_Click();
        // The corner lies far outside the source, yet it is black: without a transparent colour
        // the mask ignores the source's rectangle. Compare the brush test, where the surround
        // stays white.
        EXPECT_EQ(w.picStampMask->Point(0, 0), 0);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    EXPECT_EQ(mw.stampMask.Point(0, 0), 0);
    EXPECT_EQ(mw.stampMask.Point(95, 95), 0);
    // The stamp box is 96 wide, so the source starts at (96 - 10) / 2 = 43. Blue reads 0xFF0000 in
    // this byte order.
    EXPECT_EQ(mw.stamp.Point(43, 43), 0xFF0000) << "the blue source in the middle";
}

TEST_F(LoaderTest, AMissingStoredFolderOpensTheDataFolderAndAbortStoresTheFolder) {
    WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("Stamp"),
                   gDataFolder + QStringLiteral("gone"), ini());
    Run(3, [&](frmQvStampOrBrush &w) {
        // The folder "gone" is never made. The paths are compared as QDir values, so a different
        // spelling of the same folder, such as a closing slash, doesn't matter.
        EXPECT_EQ(QDir(w.FolList.Path()), QDir(gDataFolder));
        w.cmdAbort_Click();
    });
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_EQ(QDir(ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("Stamp"), QString(), ini())),
              QDir(gDataFolder));
}

TEST_F(LoaderTest, AnIconWhoseOnlyImageIsPngCompressedFailsToLoad) {
    // An icon directory naming one PNG image.
    QImage png(16, 16, QImage::Format_ARGB32);
    png.fill(qRgb(255, 0, 0));
    QByteArray pngBytes;
    QBuffer b(&pngBytes);
    b.open(QIODevice::WriteOnly);
    png.save(&b, "PNG");
    QByteArray f;
    // The header takes 6 bytes: reserved 0, type 1 for icons, and a count of one image. The
    // directory entry after it takes 16, so the image data begins at 6 + 16 = 22, the offset
    // written last.
    doctest::PutLE(f, 0, 2);
    doctest::PutLE(f, 1, 2);
    doctest::PutLE(f, 1, 2);
    f.append(char(16)).append(char(16)).append(char(0)).append(char(0));
    doctest::PutLE(f, 1, 2);
    doctest::PutLE(f, 32, 2);
    doctest::PutLE(f, uint32_t(pngBytes.size()), 4);
    doctest::PutLE(f, 22, 4);
    makeFile(QStringLiteral("pics/p.ico"), f + pngBytes);
    makeFile(QStringLiteral("pics/r.ico"), doctest::IconBytes());
    Run(1, [&](frmQvStampOrBrush &w) {
        Choose(w, QStringLiteral("p.ico"));
        EXPECT_EQ(LastMessage(), QStringLiteral("Failed to load image."));
        EXPECT_FALSE(w.SourceLoaded());
        // A good icon chosen after the failure shows that the window still loads files. Its place
        // follows from (32 - 16) / 2 = 8.
        Choose(w, QStringLiteral("r.ico"));
        EXPECT_TRUE(w.SourceLoaded());
        EXPECT_EQ(w.picBrush->Point(8, 8), 0x0000FF) << "the red icon at (8, 8)";
    });
}

namespace {

// A GIF and a BMP that state millions of pixels in a few bytes are refused as sources within
// 64 MB: before, the toolkit's reader made the GIF up at its stated size. So are the hostile TIFFs
// (a first page over the limits in a few kilobytes: codings without a bound, tiles that share their
// bytes, high ratios, tiles and strips, a BigTIFF) under the names the window lists, .bmp and .gif,
// within 150 MB.
TEST_F(LoaderTest, FilesStatingHugePicturesAreRefusedWithinBoundedMemory) {
    const QStringList names = {QStringLiteral("gif-5000x5000-frame-44-bytes.gif"),
                               QStringLiteral("bmp-argb4444-4000x4000-138-bytes.bmp")};
    for (const QString &n : names)
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA_DIR "/found/") + n, folder + "/" + n));
    QStringList tiffs;
    // The window lists files by extension, so the TIFFs with other endings could not be chosen and
    // are left out.
    for (const QString &t : tifftest::HostileTiffs(true))
        if (t.endsWith(QLatin1String(".bmp")) || t.endsWith(QLatin1String(".gif"))) {
            tiffs << folder + QLatin1Char('/') + QFileInfo(t).fileName();
            ASSERT_TRUE(QFile::copy(t, tiffs.back()));
        }
    // The fixed count keeps the test from passing with few or no files if the set or its names
    // change.
    ASSERT_EQ(tiffs.size(), 20);
    // A legal page under the name .bmp still loads, with the pixels of the same picture as a bitmap.
    ASSERT_TRUE(misnamed::WriteFile(folder + QStringLiteral("/legal-tif.bmp"),
                                    misnamed::PictureBytes(misnamed::Format::TIFF, folder + "/s.tif")));
    ASSERT_TRUE(misnamed::WriteFile(folder + QStringLiteral("/legal.bmp"), misnamed::BMPBytes()));
    Run(1, [&](frmQvStampOrBrush &w) {
        // Reads the whole 32 x 32 box row by row, surround included, so two files compare equal
        // only if their size, place and pixels all agree.
        const auto brush = [&](const QString &name) {
            std::vector<uint32_t> p;
            Choose(w, name);
            EXPECT_TRUE(w.SourceLoaded()) << name.toStdString();
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    p.push_back(w.picBrush->Point(x, y));
            return p;
        };
        const std::vector<uint32_t> tiff = brush(QStringLiteral("legal-tif.bmp"));
        EXPECT_NE(std::find(tiff.begin(), tiff.end(), 0x2020D0u), tiff.end()) << "its red block";
        EXPECT_EQ(tiff, brush(QStringLiteral("legal.bmp")));
        const auto refused = [&](const QString &f) {
            // Every refusal gives the same text, so without emptying the log a file that loads
            // quietly could pass on the message of the one before it.
            ui::MsgBoxService::ClearLog();
            Choose(w, QFileInfo(f).fileName());
            return LastMessage() == QStringLiteral("Failed to load image.") && !w.SourceLoaded();
        };
        // The GIF states 25 million pixels, about 100 MB at four bytes each, so building it at its
        // stated size would break the 64 MB bound even if it were refused afterwards.
        gditest::ExpectFoundFilesWithinResident(names, size_t(64) << 20, refused);
        // These entries are full paths and those in names are bare file names; the check takes the
        // file name of either.
        gditest::ExpectFoundFilesWithinResident(tiffs, size_t(150) << 20, refused);
    });
}

} // namespace
