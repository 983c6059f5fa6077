// The GIF/PNG save options window over the active document's copy of its image: the modes and
// their answers, clicks on the image, the preview's pixels, Proceed through the save dialog, the
// PNG files it writes (read back by libpng and pngcheck), Abort and the close box.
#include "dialogs/dialogs_testkit.h"
#include "files/files_testkit.h"
#include "files/frmQvFileSaveGIForPNG.h"

#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

using dlgtest::Rgb;
// Colours have red in the low byte, so 0x0000FF is red. kChess repeats the tinted cell colour of
// the window, because the tests compare exact pixels.
constexpr int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kChess = 14869232;

// Runs the real window with scripted dialogs. A test lays out an image with Hand, queues the
// answers that the file dialog and message boxes will give, and calls Open with the steps to take
// in the window. The shared variables are checked after Open has returned, as a caller would find
// them.
class SaveOptions : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        RegisterFileWindows();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        // Any value other than 0 lets the PNG modes open. It is set for each test because one of
        // them sets it to 0.
        gZlibAvailable = -1;
        gDialog = &dialog;
        dir = gDataFolder + QStringLiteral("out/");
        QDir().mkpath(dir);
        // The paletted writer's scratch file lies in the private temporary folder.
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
        // These two are not cleared by Form_Load, so they start with values that no test expects
        // and a check cannot pass on a leftover.
        gPickedColor = 0x123456;
        gDialogString2 = QStringLiteral("x");
    }
    void TearDown() override {
        ui::DialogService::Reset();
        // The dialog object is a member of the fixture, so the shared pointer must not outlive it.
        gDialog = nullptr;
        DialogTest::TearDown();
    }
    // The document's road: its 32-bit copy in DIBtemp and the hand-over variables.
    void Hand(int w, int h, const std::function<uint32_t(int, int)> &fn) {
        // No converter window is opened in these tests, so Form_Activate falls back to the active
        // host and copies this bitmap. A failed ASSERT here leaves Hand only, not the calling
        // test.
        clsDIB &d = host.DIBtemp;
        ASSERT_TRUE(d.CreateBlankDIB(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                gdi::SetPixelV(d.DIBhDC(), x, y, fn(x, y));
        gImageWidth = w;
        gImageHeight = h;
    }
    void Open(int16_t mode, bool animated, const std::function<void(frmQvFileSaveGIForPNG &)> &act) {
        gDialogMode = mode;
        // Form_Load reads any value other than 0 as an animated source and then resets it, so a
        // flag seen after the run was set by the window.
        gDialogFlag = animated ? -1 : 0;
        // Form_Load takes this as the name to suggest and clears the variable, so a path found
        // there later is the window's answer.
        gFileToOpen = dir + (mode == 0 ? QStringLiteral("doc.gif") : QStringLiteral("doc.png"));
        Run<frmQvFileSaveGIForPNG>("frmQvFileSaveGIForPNG", act);
    }
    // White fills only the top left 3 x 3 pixels, which makes it the starting swatch colour.
    // Elsewhere (15, 2) gives 3 + 0, divisible by 3, and is red, while (10, 0) gives 2 and is
    // Rgb(40, 0, 100). The blue of 100 keeps the gradient from ever equalling red or white.
    static uint32_t Scene(int x, int y) {
        if (x < 3 && y < 3)
            return kWhite;
        if ((x / 5 + y / 4) % 3 == 0)
            return kRed;
        return Rgb(x * 4, y * 5, 100);
    }
    // Cells are 8 pixels wide and tinted where column and row are both even or both odd: (0, 0)
    // and (8, 8) are tinted, (8, 0) is white.
    static int32_t Chess(int x, int y) { return ((x / 8) % 2) == ((y / 8) % 2) ? kChess : kWhite; }
    QString dir;
    clsQvDialog dialog;
};

TEST_F(SaveOptions, GIFModeCollectsTheOptionsAndThePathAndDeletesNothing) {
    Hand(40, 30, Scene);
    // An old file under the chosen name shows that the window only hands back the path and leaves
    // the file alone.
    QFile old(dir + "doc.gif");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old file");
    old.close();
    ui::DialogService::PushPath(dir + "doc.gif");
    Open(0, false, [&](frmQvFileSaveGIForPNG &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("GIF file save options"));
        EXPECT_TRUE(w.fraFileType(0).Visible());
        EXPECT_FALSE(w.fraFileType(1).Visible());
        EXPECT_EQ(gFileToOpen, QString()) << "cleared at load";
        // 256 down to 16, both included.
        EXPECT_EQ(w.cboPalMax->ListCount(), 241);
        EXPECT_EQ(w.cboPalMax->Text(), QStringLiteral("256"));
        EXPECT_TRUE(w.ucViewport1.ToReportLeftClickDataInScrollMode());
        EXPECT_EQ(w.picGIFtranspColor->BackColor(), kWhite);
        // The starting colour is written with " ," between the numbers, a clicked one with ", ",
        // so the text also shows which road set the swatch.
        EXPECT_EQ(w.picGIFtranspColor->ToolTipText(), QStringLiteral("RGB(255 ,255 ,255)"));
        EXPECT_EQ(w.picGIFpreserveColor->ToolTipText(), QStringLiteral("RGB(255 ,255 ,255)"));
        // A left click picks the colour to preserve at once; a right click the transparent colour.
        w.ucViewport1_NotifyClickData(1, 10, 0, int32_t(Rgb(40, 0, 100)));
        EXPECT_EQ(gPickedColor, int32_t(Rgb(40, 0, 100)));
        EXPECT_EQ(w.picGIFpreserveColor->ToolTipText(), QStringLiteral("RGB(40, 0, 100)"));
        // Goes through the viewport's own mouse handlers, which also proves that its signal is
        // connected. At magnification 1 the mouse position is the image position, and Scene is red
        // at (15, 2).
        w.ucViewport1.picDisp_MouseDown(2, 0, 15, 2);
        w.ucViewport1.picDisp_MouseUp(2, 0, 15, 2);
        EXPECT_EQ(w.picGIFtranspColor->BackColor(), kRed);
        EXPECT_EQ(gPickedPixelX, 15);
        EXPECT_EQ(gPickedPixelY, 2);
        w.ckbGIFinterlaced->setValue(1);
        // The list counts down from 256, so 64 colours are at index 192.
        w.cboPalMax->setListIndex(256 - 64);
        w.cmdFileSave_Click(0);
    });
    EXPECT_EQ(gDialogString, QStringLiteral("2"));
    EXPECT_EQ(gDialogString2, QStringLiteral("64"));
    // The left click had stored a colour, but Proceed replaces it with -1 because the preserve box
    // was not ticked.
    EXPECT_EQ(gPickedColor, -1) << "preserve unticked";
    EXPECT_EQ(gFileToOpen, dir + "doc.gif");
    // Only a PNG write sets the flag; a GIF answer is known by its path.
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_TRUE(QFile::exists(dir + "doc.gif")) << "the old file stays until the caller's writer replaces it";
    const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
    EXPECT_EQ(r.title, QStringLiteral("Save As"));
}

TEST_F(SaveOptions, TheGIFAnswersOfEachPairOfBoxesAndTheAnimatedReminderEachTime) {
    const struct {
        int t, i;
        // Transparency adds 1 and interlacing 2, and the four cases cover each sum from 0 to 3.
        const char *want;
    } cases[] = {{0, 0, "0"}, {1, 0, "1"}, {0, 1, "2"}, {1, 1, "3"}};
    for (const auto &c : cases) {
        Hand(20, 20, Scene);
        ui::MsgBoxService::ClearLog();
        // The answers are used in this order: the first Proceed is cancelled and the second gets a
        // path.
        ui::DialogService::PushCancel();
        ui::DialogService::PushPath(dir + "a.gif");
        Open(0, true, [&](frmQvFileSaveGIForPNG &w) {
            w.ckbGIFsetTransparency->setValue(c.t);
            w.ckbGIFinterlaced->setValue(c.i);
            w.ckbGIFpreserveColor->setValue(1);
            // Scene is not red at (5, 0): the handler takes the colour it is given and does not
            // read the image.
            w.ucViewport1_NotifyClickData(1, 5, 0, kRed);
            w.cmdFileSave_Click(0); // cancelled: the window stays
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_EQ(QFileInfo(ui::DialogService::LastFileRequest().fileName).fileName(),
                      QStringLiteral("doc.gif"));
            w.cmdFileSave_Click(0);
        });
        // The cancel emptied the suggested name, so the second dialog no longer offers doc.gif.
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QString()) << "the next dialog starts empty";
        EXPECT_EQ(gDialogString, QString::fromLatin1(c.want));
        EXPECT_EQ(gPickedColor, kRed);
        EXPECT_EQ(ui::MsgBoxService::Prompts().count(), 2) << "the reminder at each Proceed";
        EXPECT_TRUE(
            ui::MsgBoxService::Prompts().value(0).startsWith("Reminder:  Current image is from an animated"));
    }
}

TEST_F(SaveOptions, ThePreviewIsCentredAtOneToOneAndShowsTheChessboardOnlyWithBothBoxes) {
    Hand(40, 30, Scene);
    // Kept for the Abort at the end of the test; the one tried while Busy is set must not use it
    // up.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    Open(2, false, [&](frmQvFileSaveGIForPNG &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("PNG file save options"));
        EXPECT_FALSE(w.fraFileType(0).Visible());
        EXPECT_EQ(w.cboPNGSaveAsBPP->Text(), QStringLiteral("Save As True-Color 24-BPP"));
        EXPECT_FALSE(w.cboPNGSaveAsBPP->Enabled());
        EXPECT_EQ(w.picPreview.ScaleWidth(), 40);
        EXPECT_EQ(w.picPreview.ScaleHeight(), 30);
        const double boxW = w.picPreviewContainer.ScaleWidth(), boxH = w.picPreviewContainer.ScaleHeight();
        EXPECT_EQ(w.picPreview.Left(), std::nearbyint((boxW - 40) / 2));
        EXPECT_EQ(w.picPreview.Top(), std::nearbyint((boxH - 30) / 2));
        // Compares each pixel with the source, which works because a 40 x 30 image is not scaled.
        // A failed ASSERT leaves the lambda only.
        auto plain = [&] {
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(w.picPreview.Point(x, y), int32_t(Scene(x, y))) << x << "," << y;
        };
        plain();
        // Setting the value raises the click, which redraws the preview at once, so the pixels can
        // be read on the next line.
        w.ckbShowChessboard.setValue(1); // without transparency: plain
        plain();
        w.ckbShowChessboard.setValue(0);
        w.ckbPNGSetTransparency->setValue(1); // without the chessboard: plain
        plain();
        w.ckbShowChessboard.setValue(1);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // The starting swatch is white, found only in the 3 x 3 corner. That lies within
                // the first cell, so only the tinted colour shows here.
                const int32_t want = int32_t(Scene(x, y)) == kWhite ? Chess(x, y) : int32_t(Scene(x, y));
                ASSERT_EQ(w.picPreview.Point(x, y), want) << x << "," << y;
            }
        // A right click on red moves the chessboard there.
        w.ucViewport1_NotifyClickData(2, 15, 2, kRed);
        EXPECT_EQ(w.picPNGTranspColor->ToolTipText(), QStringLiteral("RGB(255, 0, 0)"));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Red lies in cells of both kinds, for example (3, 0) in a tinted one and (15, 2)
                // in a white one, so this pass also checks the pattern itself.
                const int32_t want = int32_t(Scene(x, y)) == kRed ? Chess(x, y) : int32_t(Scene(x, y));
                ASSERT_EQ(w.picPreview.Point(x, y), want) << x << "," << y;
            }
        // Clicks while busy are ignored, Proceed and Abort too.
        w.Busy = true;
        w.ucViewport1_NotifyClickData(2, 0, 0, kWhite);
        w.cmdFileSave_Click(1);
        EXPECT_EQ(w.picPNGTranspColor->BackColor(), kRed);
        EXPECT_TRUE(w.IsLoaded());
        w.Busy = false;
        w.cmdFileSave_Click(1);
    });
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_EQ(gFileToOpen, QString());
}

TEST_F(SaveOptions, ALargeImageIsFittedInItsProportion) {
    // Squares of 100 pixels shrink to a tenth of the preview's width. The point (3, 3) checked
    // below is inside the first one, where 0 + 0 is even and the colour green.
    Hand(1000, 500, [](int x, int y) { return (x / 100 + y / 100) % 2 ? uint32_t(kRed) : Rgb(0, 200, 0); });
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    Open(2, false, [&](frmQvFileSaveGIForPNG &w) {
        const int32_t boxW = int32_t(std::nearbyint(w.picPreviewContainer.ScaleWidth()));
        EXPECT_EQ(w.picPreview.ScaleWidth(), boxW);
        // The width limits the fit, so the height follows from it: 500 / 1000 of the box's width,
        // rounded.
        EXPECT_EQ(w.picPreview.ScaleHeight(), std::nearbyint(500.0 * boxW / 1000));
        EXPECT_EQ(w.picPreview.Point(3, 3), int32_t(Rgb(0, 200, 0)));
        // The close box asks as Abort does; the queued Yes lets the window go.
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gDialogFlag, 0);
}

TEST_F(SaveOptions, APNGAt24BitsCarriesTheSwatchAsTRNSAndInterlacing) {
    Hand(40, 30, Scene);
    ui::DialogService::PushPath(dir + "t24.png");
    Open(2, false, [&](frmQvFileSaveGIForPNG &w) {
        w.ckbPNGSetTransparency->setValue(1);
        w.ckbPNGinterlaced->setValue(1);
        w.ucViewport1_NotifyClickData(2, 15, 2, kRed);
        w.cmdFileSave_Click(0);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gDialogFlag, -1);
    ASSERT_EQ(gFileToOpen, dir + "t24.png");
    const filestest::PngInfo p = filestest::ReadPng(gFileToOpen);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.colorType, PNG_COLOR_TYPE_RGB);
    // Bits per channel: three channels of 8 make the 24 bits of this mode.
    EXPECT_EQ(p.bitDepth, 8);
    EXPECT_TRUE(p.trns);
    EXPECT_EQ(p.trnsR, 255);
    EXPECT_EQ(p.trnsG, 0);
    EXPECT_EQ(p.trnsB, 0);
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 3) {
            // Four bytes a pixel, 40 pixels a row: (3, 7) is pixel 283 and starts at byte 1132.
            // Only the three colour bytes are compared, because the red pixels are transparent and
            // their alpha differs.
            const uint8_t *q = &p.rgba[size_t(y * 40 + x) * 4];
            ASSERT_EQ(Rgb(q[0], q[1], q[2]), Scene(x, y)) << x << "," << y;
        }
    // An extra check by another reader, made only where the tool is installed.
    if (!QStandardPaths::findExecutable("pngcheck").isEmpty()) {
        QProcess pc;
        pc.start("pngcheck", {"-v", gFileToOpen});
        ASSERT_TRUE(pc.waitForFinished(20000));
        const QString out = QString::fromUtf8(pc.readAllStandardOutput());
        EXPECT_EQ(pc.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("tRNS")) << out.toStdString();
        EXPECT_TRUE(out.contains("adam7") || out.contains("interlaced")) << out.toStdString();
    }
}

TEST_F(SaveOptions, APNGAt8BitsMarksTheReducedColourAtThePickedPixel) {
    // Left half red, right half blue. The pixel at (0, 0), the starting pick, is in the red half,
    // so a click that was not stored would make the wrong half transparent.
    Hand(32, 16, [](int x, int) { return x < 16 ? uint32_t(kRed) : Rgb(0, 0, 200); });
    ui::DialogService::PushPath(dir + "t8.png");
    Open(3, false, [&](frmQvFileSaveGIForPNG &w) {
        EXPECT_EQ(w.cboPNGSaveAsBPP->Text(), QStringLiteral("Save As Paletted 8-BPP"));
        w.ckbPNGSetTransparency->setValue(1);
        w.ucViewport1_NotifyClickData(2, 20, 3, int32_t(Rgb(0, 0, 200)));
        w.cmdFileSave_Click(0);
    });
    ASSERT_EQ(gFileToOpen, dir + "t8.png");
    const filestest::PngInfo p = filestest::ReadPng(gFileToOpen);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_TRUE(p.trns);
    // Transparent exactly where the picked colour was.
    for (int x = 0; x < 32; ++x)
        ASSERT_EQ(p.rgba[size_t(5 * 32 + x) * 4 + 3], x < 16 ? 255 : 0) << x;
}

TEST_F(SaveOptions, AProtectedTargetIsRefusedAndAFailedWriteReportsNoFile) {
    Hand(20, 20, Scene);
    const QString ro = dir + "ro.png";
    QFile f(ro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner);
    // The first Proceed gets the read-only file and is refused with the window still open. The
    // second gets a folder that does not exist: there is no file to protect, so the path reaches
    // the writer, which fails.
    ui::DialogService::PushPath(ro);
    ui::DialogService::PushPath(dir + "no/such/folder/x.png");
    Open(2, false, [&](frmQvFileSaveGIForPNG &w) {
        ui::MsgBoxService::ClearLog();
        w.cmdFileSave_Click(0);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{ro + "\r\nFile is read only."});
        EXPECT_TRUE(w.IsLoaded());
        w.cmdFileSave_Click(0);
    });
    // The flag tells that a write was tried, not that it worked; the empty gFileToOpen marks the
    // failure.
    EXPECT_EQ(gDialogFlag, -1) << "a write was attempted";
    EXPECT_EQ(gFileToOpen, QString());
    EXPECT_EQ(gDialogString, dir + "no/such/folder/x.png") << "the file it could not write, for the message";
    // Made writable again so that the file can be removed later; its content shows that the
    // refusal came before anything was written.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

TEST_F(SaveOptions, AbortAndTheCloseBoxAskAndNoKeepsTheWindow) {
    Hand(20, 20, Scene);
    // The first No answers Abort, the second No and the Yes answer the two tries at the close box.
    ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbNo, ui::vbYes});
    Open(0, false, [&](frmQvFileSaveGIForPNG &w) {
        w.cmdFileSave_Click(1);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.UnloadWith(ui::vbFormControlMenu));
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    // One question per try: the close that succeeds does not ask again.
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList(3, QStringLiteral("Abort without save?")));
    EXPECT_EQ(gDialogString, QString());
    EXPECT_EQ(gFileToOpen, QString());
    EXPECT_EQ(gDialogFlag, 0);
}

TEST_F(SaveOptions, WithoutTheCompressionLibraryThePNGModesCloseAtOnce) {
    Hand(20, 20, Scene);
    gZlibAvailable = 0;
    // Stays false both if the steps are never run and if they run on a window that has already
    // been unloaded.
    bool worked = false;
    ui::MsgBoxService::ClearLog();
    Open(3, false, [&](frmQvFileSaveGIForPNG &w) { worked = w.IsLoaded(); });
    EXPECT_FALSE(worked);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{"zLIB.dll missing in program folder or incorrect version."});
    // The window closed before any choice, so the caller finds the same values as after an Abort.
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_EQ(gFileToOpen, QString());
}

} // namespace
