// The save-as-icon-or-cursor window: the fit and its margins, the size list and scroll ranges, the
// transparent colour and its pick copy, the depth label against the depth written (read back by
// icotool), the cursor's hotspot in the entry, presses and clicks during the hotspot's flash, and
// the hand-over of Proceed, Cancel and refusals.
#include "icon/iconfiles/frmQvFileSaveICOorCUR.h"

#include "app/AppTestSupport.h"
#include "app/IconSaveHandOver.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Runs the save window as a caller would, through the shared bitmap, the gDialog globals and the
// window registry, then checks its controls from inside and its results from outside. A test calls
// Picture first, as the window works on the bitmap found there, and then Open, which sets the
// globals and runs the test's steps while the window is up. Whatever the window hands back is read
// after Open has returned. File dialogs and message boxes are scripted, so an answer has to be
// queued before the step that asks for it. Written files are read back by MultiIconFile and, where
// it is installed, by icotool.
class SaveIconWindow : public apptest::AppTest {
protected:
    // The message box service is reset before it is scripted, because a test may read Prompts()[0]
    // and so needs a list that starts empty. gDialog is pointed at the fixture's own dialog and
    // the old pointer kept for TearDown. Without icotool the tests still run and leave out just
    // its checks.
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
        ui::DialogService::setScripted(true);
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        dialogBefore = gDialog;
        gDialog = &dialog;
        haveIcotool = !QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty();
    }
    // gDialog must be put back here, since the dialog it points to dies with the fixture. The
    // modal driver is cleared because the one Open installs refers to that call's arguments, which
    // are gone once Open has returned.
    void TearDown() override {
        gDialog = dialogBefore;
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        ui::MsgBoxService::Reset();
        AppTest::TearDown();
    }
    // The document's part: fills the registered bitmap (colours 0x00BBGGRR per pixel, y = 0 the top).
    void Picture(int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)> &color) {
        // A failed ASSERT in this helper leaves the helper alone; the calling test carries on.
        clsDIB *d = IconSaveDIBtemp();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->CreateBlankDIB(w, h, 32, 0xFFFFFF));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                gdi::SetPixelV(d->DIBhDC(), x, y, gdi::COLORREF(color(x, y)));
    }
    void Open(bool cursor, const std::function<void(frmQvFileSaveICOorCUR &)> &act, int16_t mode = 0,
              int16_t multi = 0) {
        // The globals work in both directions: gDialogFlag brings in whether the picture comes
        // from a multi-image file (-1) and takes out whether a file was saved, and gFileToOpen
        // brings in the suggested name and takes out the written path.
        gDialogString = cursor ? QStringLiteral("1") : QStringLiteral("0");
        gDialogMode = mode;
        gDialogFlag = multi;
        gFileToOpen = cursor ? QStringLiteral("photo.cur") : QStringLiteral("photo.ico");
        // The driver takes the place of the user: it gets the shown form, activates it and runs
        // act. The cast is unchecked and relies on the name passed to ShowModal below.
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto &w = static_cast<frmQvFileSaveICOorCUR &>(f);
            w.Form_Activate();
            act(w);
        });
        // True is expected for a cancelled window too, so it says nothing about a save; that is
        // read from gDialogFlag.
        EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvFileSaveICOorCUR")));
    }
    static int32_t Px(ui::PictureBox &p, int x, int y) {
        // Dropping the top byte lets the result be compared with 0x00BBGGRR literals, in which
        // 0x0000FF is red.
        return int32_t(gdi::GetPixel(p.hDC(), x, y) & 0xFFFFFF);
    }
    QByteArray IcoList(const QString &f) {
        QProcess p;
        // The arguments go as a list, without a shell, so a path with spaces needs no quoting. If
        // icotool cannot start, the output is empty and the caller's check fails.
        p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), f});
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    }
    QImage Extract(const QString &f) {
        const QString out = gDataFolder + QStringLiteral("x");
        // The folder is emptied first so that the first PNG found belongs to this file and not to
        // an earlier extraction. If nothing was extracted the result is a null image, which
        // callers test before reading pixels.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QProcess p;
        p.start(QStringLiteral("icotool"), {QStringLiteral("-x"), QStringLiteral("-o"), out, f});
        p.waitForFinished(30000);
        const QStringList pngs = QDir(out).entryList({QStringLiteral("*.png")});
        return pngs.isEmpty() ? QImage() : QImage(out + QLatin1Char('/') + pngs[0]);
    }
    clsQvDialog dialog;
    clsQvDialog *dialogBefore = nullptr;
    bool haveIcotool = false;
};

TEST_F(SaveIconWindow, FitsWithoutEnlargingAndLeavesTransparentMargins) {
    // Expected fits in a 32 x 32 icon. 20 x 10 keeps its size, so left is (32 - 20) / 2 = 6 and
    // top (32 - 10) / 2 = 11. 100 x 50 shrinks to 32 x 16 with top 8. 1000 x 10 would be 0.32
    // pixels high, which becomes 0: nothing is drawn and the whole icon is margin.
    struct Case {
        int32_t w, h;
        int32_t left, top, fw, fh;
    } cases[] = {
        {20, 10, 6, 11, 20, 10}, {100, 50, 0, 8, 32, 16}, {50, 100, 8, 0, 16, 32}, {1000, 10, 0, 16, 32, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Picture(c.w, c.h, [](int32_t, int32_t) { return 0x3060C0; });
        Open(false, [&](frmQvFileSaveICOorCUR &w) {
            EXPECT_EQ(w.mFitLeft, c.left);
            EXPECT_EQ(w.mFitTop, c.top);
            EXPECT_EQ(w.mFitWidth, c.fw);
            EXPECT_EQ(w.mFitHeight, c.fh);
            // Margins: black in the colour plane, white in the mask, always.
            EXPECT_EQ(Px(*w.picMask, 0, 0), c.left > 0 || c.top > 0 || c.fh == 0 ? 0xFFFFFF : 0);
            EXPECT_EQ(Px(*w.picImage, 0, 0), c.left > 0 || c.top > 0 || c.fh == 0 ? 0 : 0x3060C0);
            if (c.fh > 0) {
                EXPECT_EQ(Px(*w.picMask, c.left + 1, c.top + 1), 0);
                EXPECT_EQ(Px(*w.picImage, c.left + 1, c.top + 1), 0x3060C0);
                EXPECT_EQ(w.lblIcon(2).Caption(), QStringLiteral("8 BPP   256-color"));
            } else {
                // With no picture drawn the colour plane is black throughout, and one bit per
                // pixel is enough.
                EXPECT_EQ(w.lblIcon(2).Caption(), QStringLiteral("1 BPP   2-color"));
            }
            w.cmdCancel_Click();
        });
        EXPECT_EQ(gDialogFlag, 0);
        // gDialogFlag was 0 on the way in as well; the name photo.ico turned into an empty string
        // is what shows that Cancel did its work.
        EXPECT_TRUE(gFileToOpen.isEmpty());
    }
}

TEST_F(SaveIconWindow, SizeListAndScrollRanges) {
    // The pattern leaves more colours in the shrunken icon than a 256-colour palette holds, hence
    // the True Color label below.
    Picture(300, 300, [](int32_t x, int32_t y) { return (x * 7 + y * 13) & 0xFFFFFF; });
    Open(false, [&](frmQvFileSaveICOorCUR &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Save as Icon"));
        EXPECT_TRUE(w.fraIcon->Visible());
        EXPECT_FALSE(w.fraCursor->Visible());
        ASSERT_EQ(w.cboIconSize->ListCount(), 9);
        EXPECT_EQ(w.cboIconSize->List(4), QStringLiteral("12 x 12"));
        EXPECT_EQ(w.cboIconSize->List(8), QStringLiteral("128 x 128"));
        // 32 pixels at 6 screen pixels a cell make 192, which fits the 194 wide base, so no scroll
        // bars are needed.
        EXPECT_EQ(w.picMagnified->ScaleWidth(), 192);
        EXPECT_EQ(w.picBase->ScaleWidth(), 194);
        EXPECT_FALSE(w.vsrDisp->Visible());
        EXPECT_EQ(w.lblIcon(2).Caption(), QStringLiteral("True Color"));
        // The range is the part of the magnified image that does not fit. At 3 screen pixels a
        // cell, 72 gives 216 - 194 = 22, 96 gives 288 - 194 = 94 and 128 gives 384 - 194 = 190.
        for (auto [index, side, range] : {std::tuple{6, 72, 22}, {7, 96, 94}, {8, 128, 190}}) {
            w.cboIconSize->setListIndex(index);
            EXPECT_EQ(w.mIconWidth, side);
            EXPECT_TRUE(w.vsrDisp->Visible());
            EXPECT_EQ(w.vsrDisp->Max(), range);
            EXPECT_EQ(w.hsrDisp->Max(), range);
        }
        w.vsrDisp->setValue(50);
        EXPECT_EQ(w.picMagnified->Top(), -50);
        {
            // A wheel notch moves three lines (the desktop's setting here) of a twentieth of the
            // view, down, and across with Shift.
            const uitest::WheelLines three(3);
            const int32_t notch = int32_t(std::lround(0.15 * w.picBase->ScaleHeight()));
            // Qt reports one wheel notch as 120, and a negative value turns the wheel towards the
            // user, which scrolls down.
            uitest::wheel(w.picMagnified->widget(), {2, 2}, {0, -120});
            EXPECT_EQ(w.vsrDisp->Value(), 50 + notch);
            EXPECT_EQ(w.picMagnified->Top(), -(50 + notch));
            uitest::wheel(w.picMagnified->widget(), {2, 2}, {0, -120}, Qt::ShiftModifier);
            EXPECT_EQ(w.hsrDisp->Value(), notch);
            w.hsrDisp->setValue(0);
        }
        w.cboIconSize->setListIndex(1);
        EXPECT_EQ(w.mCellSize, 12);
        EXPECT_FALSE(w.vsrDisp->Visible());
        // Going back to a size that fits has to undo the earlier scroll offset too; with the bars
        // hidden, the user could not bring a shifted image back.
        EXPECT_EQ(w.picMagnified->Top(), 0);
        w.cmdCancel_Click();
    });
    Open(
        false,
        [&](frmQvFileSaveICOorCUR &w) {
            // gDialogMode 1 offers a shorter list of four sizes in place of nine.
            EXPECT_EQ(w.cboIconSize->ListCount(), 4);
            w.cmdCancel_Click();
        },
        1);
}

TEST_F(SaveIconWindow, TransparentColourIsExactAndPickedFromTheMagnifiedView) {
    // White outside, a red square with one pixel one unit off white.
    Picture(32, 32, [](int32_t x, int32_t y) {
        if (x == 20 && y == 20)
            return 0xFEFFFF;
        return x >= 8 && x < 24 && y >= 8 && y < 24 ? 0x0000FF : 0xFFFFFF;
    });
    const QString path = gDataFolder + QStringLiteral("t.ico");
    Open(false, [&](frmQvFileSaveICOorCUR &w) {
        EXPECT_EQ(Px(*w.picMask, 0, 0), 0) << "opaque while the box is unchecked";
        // A left click with the box unchecked changes only the swatch.
        w.picMagnified_MouseUp(1, 0, float(10 * 6 + 2), float(10 * 6 + 2));
        // The click at 62, 62 falls in cell 62 / 6 = 10 on both axes, a pixel of the red square.
        EXPECT_EQ(w.picTranspColor->BackColor(), 0x0000FF);
        EXPECT_EQ(Px(*w.picMask, 10, 10), 0);
        w.picMagnified_MouseUp(1, 0, 2, 2);
        EXPECT_EQ(w.picTranspColor->BackColor(), 0xFFFFFF);
        // Setting the value acts like a click on the box, so the mask is rebuilt with the white
        // picked just before.
        w.ckbUseTransparent->setValue(ui::vbChecked);
        EXPECT_EQ(Px(*w.picMask, 0, 0), 0xFFFFFF);
        // A transparent pixel needs black in the colour plane as well as white in the mask: icons
        // are drawn by AND with the mask and XOR with the colour, and XOR with anything but black
        // would alter the background.
        EXPECT_EQ(Px(*w.picImage, 0, 0), 0);
        EXPECT_EQ(Px(*w.picMask, 20, 20), 0) << "one unit off stays opaque";
        EXPECT_EQ(Px(*w.picMask, 10, 10), 0);
        EXPECT_EQ(Px(*w.picActual, 0, 0), w.mBackColor);
        // 61 / 6 gives column 10 and 43 / 6 gives row 7, both rounded down.
        w.picMagnified_MouseMove(0, 0, 61, 43);
        EXPECT_EQ(w.lblDispXY->Caption(), QStringLiteral("X = 10    Y = 7"));
        EXPECT_EQ(w.lblIcon(2).Caption(), QStringLiteral("8 BPP   256-color"));
        ui::DialogService::PushPath(path);
        w.cmdProceed_Click();
        // A successful save unloads the window, yet the object still exists inside the driver and
        // can be asked.
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("photo.ico"));
    EXPECT_EQ(ui::DialogService::LastFileRequest().title, QStringLiteral("File path"));
    EXPECT_EQ(gDialogFlag, -1);
    EXPECT_EQ(gFileToOpen, path);
    EXPECT_EQ(IconSaveDIBtemp()->DIBhDIB(), 0u) << "emptied after the save";
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(path, [](const QString &) { return false; }));
    ASSERT_EQ(m.Count(), 1);
    // Byte 14 of the item is the low byte of the bit count in its BITMAPINFOHEADER, so this is the
    // depth of the stored image itself.
    EXPECT_EQ(m.mItemBytes[0][14], 8) << "the depth the label named";
    if (haveIcotool) {
        EXPECT_TRUE(icotest::ListsOptions(IcoList(path), "--width=32 --height=32 --bit-depth=8"));
        const QImage x = Extract(path);
        ASSERT_FALSE(x.isNull());
        EXPECT_EQ(qAlpha(x.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(x.pixel(10, 10)), 255);
        EXPECT_EQ(qRed(x.pixel(10, 10)), 255);
        EXPECT_EQ(qAlpha(x.pixel(20, 20)), 255);
    }
}

TEST_F(SaveIconWindow, CursorHotspotFromTheRightClickIsWritten) {
    Picture(32, 32, [](int32_t x, int32_t) { return x < 16 ? 0 : 0xFFFFFF; });
    const QString path = gDataFolder + QStringLiteral("c.cur");
    Open(true, [&](frmQvFileSaveICOorCUR &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Save as Cursor"));
        EXPECT_FALSE(w.fraIcon->Visible());
        EXPECT_EQ(w.cboCursorHotSpot(0).ListCount(), 32);
        EXPECT_EQ(w.lblCursor(1).Caption(), QStringLiteral("Color depth:   1 BPP   2-color"));
        // Button 2 is the right one. 33 / 6 gives x = 5 and 43 / 6 gives y = 7.
        w.picMagnified_MouseUp(2, 0, float(5 * 6 + 3), float(7 * 6 + 1));
        EXPECT_EQ(w.cboCursorHotSpot(0).Text(), QStringLiteral("5"));
        EXPECT_EQ(w.cboCursorHotSpot(1).Text(), QStringLiteral("7"));
        EXPECT_TRUE(w.cmdProceed->Enabled());
        EXPECT_EQ(Px(*w.picImage, 5, 7), 0) << "the flash changes nothing that is saved";
        ui::DialogService::PushPath(path);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gFileToOpen, path);
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(path, [](const QString &) { return false; }));
    ASSERT_EQ(m.Count(), 1);
    // Type 2 marks a cursor file; an icon file has 1.
    EXPECT_EQ(m.mHeader.idType, 2);
    // In a cursor's directory entry the planes and bit count fields hold the hotspot's x and y, so
    // the depth has to be read from the bitmap header below.
    EXPECT_EQ(m.mEntries[0].wPlanes, 5);
    EXPECT_EQ(m.mEntries[0].wBitCount, 7);
    EXPECT_EQ(m.mItemBytes[0][14], 1);
    if (haveIcotool) {
        EXPECT_TRUE(icotest::ListsOptions(IcoList(path), "--hotspot-x=5 --hotspot-y=7"));
    }
}

// The hotspot's flash lets events run between its steps; meanwhile Proceed stays enabled, and what
// the user does is taken: a left click picks the transparent colour (the flashed pixel white like
// the rest), a right click the hotspot, and Proceed, pressed as a user does (a click on the button,
// which a disabled one ignores), ends the flash and is carried out once it is over, never inside
// its steps. The cursor holds the hotspot picked last and no colour of the flash.
TEST_F(SaveIconWindow, PressesAndClicksDuringTheHotspotFlashAreCarriedOut) {
    // Red on the left, white on the right; white becomes transparent.
    Picture(32, 32, [](int32_t x, int32_t) { return x < 16 ? 0x0000FF : 0xFFFFFF; });
    const QString path = gDataFolder + QStringLiteral("during.cur");
    const auto press = [](ui::CommandButton &b) { qobject_cast<QAbstractButton *>(b.widget())->click(); };
    // The middle of a cell at 6 screen pixels each: pixel 25 gives 153, and 153 / 6 leads back to
    // 25.
    const auto cell = [](int32_t i) { return float(i * 6 + 3); };
    // Counts runs of the timer's steps; if they never ran, their expectations would pass
    // unnoticed.
    int ran = 0;
    Open(true, [&](frmQvFileSaveICOorCUR &w) {
        w.ckbUseTransparent->setValue(ui::vbChecked);
        // The timer has to be queued before the right click further down, because that call does
        // not return until the flash is over. It fires when the flash first lets events run.
        QTimer::singleShot(0, [&] {
            ++ran;
            EXPECT_TRUE(w.mHotspotBlink.Running());
            EXPECT_TRUE(w.cmdProceed->Enabled());
            w.picMagnified_MouseUp(1, 0, cell(25), cell(25));
            EXPECT_EQ(w.picTranspColor->BackColor(), 0xFFFFFF);
            w.picMagnified_MouseUp(2, 0, cell(9), cell(3));
            EXPECT_EQ(w.cboCursorHotSpot(0).Text(), QStringLiteral("9"));
            EXPECT_EQ(w.cboCursorHotSpot(1).Text(), QStringLiteral("3"));
            ui::DialogService::PushPath(path);
            press(*w.cmdProceed);
            EXPECT_FALSE(QFile::exists(path)) << "saved inside the flash's steps";
        });
        // The flash of the white pixel (20, 5) picked as the hotspot.
        w.picMagnified_MouseUp(2, 0, cell(20), cell(5));
        // By the time the right click returns, the flash has ended and the waiting Proceed has
        // saved and closed the window.
        EXPECT_FALSE(w.IsLoaded());
    });
    ASSERT_EQ(ran, 1);
    ASSERT_TRUE(QFile::exists(path)) << "Proceed pressed during the flash was dropped";
    EXPECT_EQ(gDialogFlag, -1);
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(path, [](const QString &) { return false; }));
    ASSERT_EQ(m.Count(), 1);
    // The entry holds 9, 3 from the pick made during the flash and not 20, 5, which started it.
    EXPECT_EQ(m.mEntries[0].wPlanes, 9);
    EXPECT_EQ(m.mEntries[0].wBitCount, 3);
    if (haveIcotool) {
        EXPECT_TRUE(icotest::ListsOptions(IcoList(path), "--hotspot-x=9 --hotspot-y=3"));
        const QImage x = Extract(path);
        ASSERT_FALSE(x.isNull());
        // The first point is the flashed pixel and the second the one clicked during the flash; a
        // flash colour caught in either the pick or the saved image would leave them opaque.
        for (const QPoint p : {QPoint(20, 5), QPoint(25, 25), QPoint(31, 0)})
            EXPECT_EQ(qAlpha(x.pixel(p)), 0) << p.x() << "," << p.y();
        for (const QPoint p : {QPoint(9, 3), QPoint(0, 31)})
            EXPECT_EQ(x.pixel(p), qRgba(255, 0, 0, 255)) << p.x() << "," << p.y();
    }
}

// Cancel during the flash closes the window and ends the flash; a Proceed pressed before it in the
// flash is not carried out, and nothing was ever disabled.
TEST_F(SaveIconWindow, CancelDuringTheHotspotFlashEndsItAndSavesNothing) {
    Picture(32, 32, [](int32_t x, int32_t) { return x < 16 ? 0x0000FF : 0xFFFFFF; });
    const QString path = gDataFolder + QStringLiteral("cancelled.cur");
    int ran = 0;
    Open(true, [&](frmQvFileSaveICOorCUR &w) {
        QTimer::singleShot(0, [&] {
            ++ran;
            EXPECT_TRUE(w.cmdProceed->Enabled());
            // A usable path is queued on purpose: if the pending Proceed were carried out after
            // all, the file would appear and the check at the end would fail.
            ui::DialogService::PushPath(path);
            qobject_cast<QAbstractButton *>(w.cmdProceed->widget())->click();
            qobject_cast<QAbstractButton *>(w.cmdCancel->widget())->click();
            // Cancel unloads the window at once, within the flash, whereas Proceed waits for its
            // end.
            EXPECT_FALSE(w.IsLoaded());
        });
        w.cmdShowHotspot_Click();
        EXPECT_FALSE(w.mHotspotBlink.Running());
        EXPECT_TRUE(w.cmdProceed->Enabled());
        EXPECT_EQ(Px(*w.picImage, 0, 0), 0x0000FF) << "the flashed pixel is the picture's again";
        EXPECT_EQ(Px(*w.picMask, 0, 0), 0);
    });
    ASSERT_EQ(ran, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_TRUE(gFileToOpen.isEmpty());
}

TEST_F(SaveIconWindow, ReminderRefusalsAndAFailedWrite) {
    Picture(16, 16, [](int32_t, int32_t) { return 0x112233; });
    const QString locked = gDataFolder + QStringLiteral("locked.ico");
    // The temporary QFile closes at the end of the statement and leaves an empty file, which the
    // next line makes read-only.
    ASSERT_TRUE(QFile(locked).open(QIODevice::WriteOnly));
    QFile::setPermissions(locked, QFile::ReadOwner);
    Open(
        false,
        [&](frmQvFileSaveICOorCUR &w) {
            // Cancelling the file dialog abandons this attempt only; the window stays open for the
            // next one.
            ui::DialogService::PushCancel();
            w.cmdProceed_Click();
            EXPECT_TRUE(w.IsLoaded());
            // The -1 passed as the last argument of Open brings up this reminder, and it is the
            // first message shown.
            EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(
                QStringLiteral("Reminder:  Current image is from a multi-icon file.")));
            ui::DialogService::PushPath(locked);
            w.cmdProceed_Click();
            // A refused path also keeps the window open, so another one can be chosen.
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_EQ(ui::MsgBoxService::Prompts().last(), locked + QStringLiteral("\r\nFile is read only."));
            ui::DialogService::PushPath(gDataFolder + QStringLiteral("no/such/folder/x.ico"));
            w.cmdProceed_Click();
            // A write that was tried and failed closes the window, unlike the two attempts before
            // it.
            EXPECT_FALSE(w.IsLoaded());
        },
        0, -1);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Failed to save icon file."));
    // The flag went in as -1 here, so 0 shows that the window itself reported the failure.
    EXPECT_EQ(gDialogFlag, 0);
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_EQ(QFile(locked).size(), 0) << "the protected file is untouched";
}

} // namespace
