// The document's Edit menu on a real window: undo and redo through the snapshot files, the menu's
// and the edit toolbar's states, pictures exchanged with the desktop's clipboard, the pastes and
// their undo steps, cleansing, the desktop capture's question, and the Save As items writing files
// that the outside libraries read.
#include "app/basQvMainProState.h"
#include "app/MenuHostStandIn.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/colour/frmQvDesignateColor.h"
#include "dialogs/drawing/frmQvGradient.h"
#include "document/document_testkit.h"
#include "document/files/frmQuillora_History.h"
#include "document/frmQuillora_testkit.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace doctest;

namespace {

// Colours here carry red in the low byte, the reverse of Qt's pixel order: qRgb(0, 0, 255) in a
// QImage reads back from a DIB as kBlue, 0xFF0000. Green and white have the same value in both
// orders.
constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// The fixture adds a main window, scripted dialogs and an empty clipboard to DocumentTest. Tests
// queue answers and file paths before the click that asks for them, because the click runs the
// whole command before it returns.
class EditTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        frame = std::make_unique<ui::Form>(QStringLiteral("frmQvMainPro"));
        frame->Load(); // the main window counts among the loaded windows
        // The mode and fit-in settings outlive a test, and some tests change them, so they are put
        // back here: 0 is paint mode, and 0 is the actual-size view.
        gScreenModeFlag = 0;
        host.fitIn = 0;
        ui::DialogService::Reset();
        // Reset comes first, so that answers or log entries left by an earlier test cannot reach
        // this one.
        ui::DialogService::setScripted(true);
        ClearClipboard();
    }
    // The grabber goes first, because tests install lambdas that refer to their own local images,
    // which are gone by now. The main window is released last, so it still exists while the base
    // teardown runs.
    void TearDown() override {
        frmQuillora::setDesktopGrabber(nullptr);
        ui::DialogService::Reset();
        DocumentTest::TearDown();
        frame.reset();
    }
    std::unique_ptr<ui::Form> frame;
    static void ClearClipboard() {
        // Empties the clipboard only if it could be opened, and closes it only then. If opening
        // fails, the contents stay and nothing is reported.
        if (sys::OpenClipboard(0)) {
            sys::EmptyClipboard();
            sys::CloseClipboard();
        }
    }
    // Puts a picture on the desktop's clipboard as another program does: PNG bytes only.
    static void OfferPNG(const QImage &img) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        // The clipboard takes ownership of the mime data, so it is not deleted here. Only
        // image/png is set, so a reader has to decode the bytes.
        auto *md = new QMimeData;
        md->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(md);
    }
    // Paints one pixel and records the change as a canvas tool does.
    static void Change(frmQuillora *doc, int32_t colour) {
        // The pixel must be written before prepareRedo, because the snapshot holds the state after
        // the change. After red and then blue, one undo from the blue snapshot loads the red one.
        Put(doc->Viewport.DIB, 1, 1, colour);
        doc->prepareRedo();
        doc->MarkDirty(true);
    }
};

TEST_F(EditTest, UndoAndRedoWalkTheSnapshotsAndKeepTheZoom) {
    frmQuillora *doc = Blank();
    ASSERT_TRUE(doc);
    // Index 1 is the base snapshot taken at the load. Undo cannot go below it.
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 1);
    EXPECT_FALSE(host.editButtons[1]) << "nothing to undo after the load";
    Change(doc, kRed);
    // The snapshots are now 1 white, 2 red and 3 blue, with the index at 3.
    Change(doc, kBlue);
    EXPECT_TRUE(host.editButtons[0] && host.editButtons[1] && !host.editButtons[2]);
    // The zoom is set after the snapshots were taken, so the undo below has to keep the view's
    // current zoom while it replaces the picture.
    doc->Viewport.setMagnify(3);

    doc->mnuEditUndo_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kRed);
    EXPECT_EQ(doc->Viewport.Magnify(), 3);
    EXPECT_TRUE(host.editButtons[2]) << "redo offered";
    doc->mnuEditUndo_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kWhite);
    doc->mnuEditUndo_Click(); // at the base: nothing changes
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 1);

    // Redo goes from index 1 to 2, the red snapshot. Blue, at 3, is still ahead and could be
    // redone at this point.
    doc->mnuEditRedo_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kRed);
    // A new change drops the redo state above it.
    Change(doc, kGreen);
    // The change made at index 2 takes index 3, where blue was. The top of the redo range equals
    // the index, so nothing is left to redo.
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 3);
    EXPECT_EQ(doc->UndoStore.RedoTop(), 3);
    EXPECT_FALSE(QFile::exists(doc->UndoFileName(4)));
    // With the index already at the top, Redo leaves the picture green instead of failing or
    // bringing blue back.
    doc->mnuEditRedo_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kGreen);
    EXPECT_FALSE(host.editButtons[2]);
}

TEST_F(EditTest, UndoAllAndPurgeAskFirst) {
    frmQuillora *doc = Blank();
    Change(doc, kRed);
    Change(doc, kBlue);
    // The answer is queued before the click, since the question is asked and answered inside it.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuEditUndoAll_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kBlue) << "No changes nothing";
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              "There will not be Redo after Undo All.  Sure to Undo All?");

    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuEditUndoAll_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kWhite);
    // Yes goes from index 3 straight to 1 and lowers the redo top as well. Snapshot file 2 is
    // deleted, so red and blue cannot be redone.
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 1);
    EXPECT_EQ(doc->UndoStore.RedoTop(), 1);
    EXPECT_FALSE(QFile::exists(doc->UndoFileName(2)));

    // Green becomes snapshot 2 above the white base, so the purge has a step to drop.
    Change(doc, kGreen);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuEditPurgeUndo_Click();
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt, "Sure to purge Undo?");
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 1) << "the current image is the new base";
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    // Undo All after the purge still shows green: the white base from before the purge can no
    // longer be reached.
    doc->mnuEditUndoAll_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kGreen);
}

TEST_F(EditTest, MenuStatesFollowModeImageUndoAndClipboard) {
    frmQuillora *doc = Blank();
    Change(doc, kRed);
    // The first three fields set the situation, the others are the expected menu states. Row two
    // differs from row one only in sdi, which turns off just the paste into a new window. Row
    // three has no picture, which turns off the pastes but not cleansing. Row four leaves paint
    // mode, which turns off pastes and cleansing although a picture is there.
    const struct {
        bool paint, picture, sdi;
        bool cut, copy, paste, newWindow, cleanse, undoAll, redo;
    } rows[] = {
        {true, true, false, false, true, true, true, true, true, false},
        {true, true, true, false, true, true, false, true, true, false},
        {true, false, false, false, true, false, false, true, true, false},
        {false, true, false, false, true, false, false, false, true, false},
    };
    for (const auto &r : rows) {
        gScreenModeFlag = r.paint ? 0 : -1;
        gSDIOnly = r.sdi ? -1 : 0;
        // Emptied for each row, so that a picture offered for an earlier row does not enable the
        // pastes of a later one.
        ClearClipboard();
        if (r.picture)
            OfferPNG(Picture(4, 4));
        // Opening the menu is what works out the states, so the mode, the SDI flag and the
        // clipboard must be set before this call.
        doc->mnuEdit_Click();
        const QString at =
            QStringLiteral("paint %1 picture %2 sdi %3").arg(r.paint).arg(r.picture).arg(r.sdi);
        EXPECT_EQ(doc->mnuEditCut.Enabled(), r.cut) << at.toStdString();
        EXPECT_EQ(doc->mnuEditCopy.Enabled(), r.copy) << at.toStdString();
        EXPECT_EQ(doc->mnuEditPaste.Enabled(), r.paste) << at.toStdString();
        EXPECT_EQ(doc->mnuEditPasteTranslucent.Enabled(), r.paste) << at.toStdString();
        EXPECT_EQ(doc->mnuEditPasteNewWindow.Enabled(), r.newWindow) << at.toStdString();
        EXPECT_EQ(doc->mnuEditCleanseCanvas.Enabled(), r.cleanse) << at.toStdString();
        // No region is lifted in this test, so Cut and Crop stay off in all four rows, while Copy
        // stays on because it can take the whole image.
        EXPECT_EQ(doc->mnuEditCrop.Enabled(), false) << at.toStdString();
        EXPECT_EQ(doc->mnuEditUndoAll.Enabled(), r.undoAll) << at.toStdString();
        EXPECT_EQ(doc->mnuEditRedo.Enabled(), r.redo) << at.toStdString();
        // Clearing the clipboard depends on the picture alone. In the last row it is on outside
        // paint mode, where the pastes are off.
        EXPECT_EQ(doc->mnuEditClearClipboard.Enabled(), r.picture) << at.toStdString();
    }
    // EditTest's own SetUp does not set this flag, so the test puts it back itself.
    gSDIOnly = 0;
    // The captions and shortcuts of the menu as the user sees them.
    EXPECT_EQ(doc->mnuEditUndo.Caption(), "U&ndo");
    EXPECT_EQ(doc->mnuEditUndo.Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(doc->mnuEditClearToolBoxSelection.Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The two submenus are numbered one apart: 5% is item 19 where a colour stays transparent and
    // item 18 where none does. An index cannot be carried from one to the other.
    EXPECT_EQ(doc->mnuEditPasteTranslucentTransparentSub(19).Caption(), "5%");
    EXPECT_EQ(doc->mnuEditPasteTranslucentNotTransparentSub(18).Caption(), "5%");
}

TEST_F(EditTest, PicturesTravelThroughTheDesktopClipboard) {
    // Another program's PNG becomes the image of a new window.
    const QImage pic = Picture(12, 10);
    OfferPNG(pic);
    // Open(1) makes the document from the clipboard's picture, so the offer has to come first.
    frmQuillora *doc = Open(1);
    ASSERT_TRUE(doc && doc->Viewport.DIB.DIBhDIB());
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 12);
    EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), 10);
    // PixelAt gives the colour in Qt's order without alpha, so the mask removes Qt's alpha byte
    // before the comparison. Checking two opposite corners, (0, 0) and (11, 9), also catches a
    // flipped or shifted picture.
    EXPECT_EQ(uint32_t(PixelAt(doc->Viewport.DIB, 0, 0)), pic.pixel(0, 0) & 0xFFFFFFu);
    EXPECT_EQ(uint32_t(PixelAt(doc->Viewport.DIB, 11, 9)), pic.pixel(11, 9) & 0xFFFFFFu);
    EXPECT_EQ(doc->Info.FileSpec, QStringLiteral("Untitled_") + doc->Tag());
    // The pasted picture counts as unsaved, yet it is the undo base and not a step: Changed is
    // true while the index is 1.
    EXPECT_TRUE(doc->Info.Changed);
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 1);

    // Copy puts the whole image on the desktop's clipboard, where other programs read it.
    Put(doc->Viewport.DIB, 3, 4, kGreen);
    doc->mnuEditCopy_Click();
    const QImage back = QGuiApplication::clipboard()->image();
    ASSERT_EQ(back.size(), QSize(12, 10));
    EXPECT_EQ(back.pixel(3, 4) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(back.pixel(11, 9) & 0xFFFFFFu, pic.pixel(11, 9) & 0xFFFFFFu);

    doc->mnuEditClearClipboard_Click();
    EXPECT_FALSE(ClipboardHasPicture());
    // The log is emptied so that the comparison below finds only the prompts of this paste.
    ui::MsgBoxService::ClearLog();
    doc->mnuEditPaste_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Failed to fetch image from clipboard."});
}

TEST_F(EditTest, EnlargingPasteCanBeUndoneAndRedone) {
    frmQuillora *doc = Blank(); // 8 x 8
    Change(doc, kRed);
    OfferPNG(Picture(12, 10));
    // The index is 2 here: the base and the red change.
    const int16_t before = doc->UndoStore.UndoIndex();

    // Cancel must leave no trace, neither a new snapshot nor a floating region, because the same
    // paste is tried again right after it.
    ui::MsgBoxService::PushAnswer(ui::vbCancel);
    doc->mnuEditPaste_Click();
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              "Incoming image at 12 x 10 is larger than the current\r\nwidth and/or height.  Enlarge the "
              "current picture area?\r\n");
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before);
    EXPECT_FALSE(doc->Viewport.PasteOn());

    ui::MsgBoxService::PushAnswer(ui::vbYes);
    // The clipboard still holds the picture after the cancelled try, so it is not offered again.
    doc->mnuEditPaste_Click();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 12);
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1) << "the enlarged image is an undo step";
    EXPECT_TRUE(doc->Info.Changed);
    doc->mnuEditUndo_Click();
    // The size goes back together with the pixels, from 12 x 10 to 8 x 8, so an undo step may
    // change the canvas's dimensions and not just its content.
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8);
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kRed);
    doc->mnuEditRedo_Click();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 12);
    EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), 10);
}

TEST_F(EditTest, FloatingPasteIsUndoneOrCutBackToTheStateBeforeIt) {
    // The size is set before Open(4) makes the picture. At 40 x 30 the 6 x 5 paste fits, so it
    // floats and no question about enlarging comes up.
    gImageWidth = 40;
    gImageHeight = 30;
    frmQuillora *doc = Open(4);
    QImage small(6, 5, QImage::Format_RGB32);
    small.fill(Qt::white);
    small.setPixel(2, 2, qRgb(255, 0, 0));
    // The same paste is dropped in two ways: by Undo in the first pass and by Cut in the second.
    // Both must end in the same state.
    for (int16_t row = 0; row < 2; ++row) {
        // Offered again in both passes, so that the second does not depend on what the first left
        // on the clipboard.
        OfferPNG(small);
        const int16_t before = doc->UndoStore.UndoIndex();
        doc->mnuEditPasteTransparentSub_Click(1); // per top pixel: white is transparent
        ASSERT_TRUE(doc->Viewport.PasteOn());
        EXPECT_TRUE(doc->Viewport.RegionMoveReady());
        EXPECT_TRUE(doc->Viewport.RegionTransparent());
        EXPECT_EQ(doc->Viewport.CanvasOp(), 11);
        EXPECT_EQ(Get(doc->Viewport.DIBmask, 0, 0), kWhite) << "the top-left colour is masked out";
        // In the mask, white marks what is left out and 0 marks what is pasted. The red pixel is
        // the only one that differs from the top-left colour, so it is kept.
        EXPECT_EQ(Get(doc->Viewport.DIBmask, 2, 2), 0);
        // A floating paste takes a snapshot of its own although it is not yet part of the picture.
        // Dropping it must take the index back by one.
        EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
        if (row == 0)
            doc->mnuEditUndo_Click();
        else
            doc->mnuEditCut_Click();
        EXPECT_FALSE(doc->Viewport.PasteOn());
        EXPECT_EQ(doc->UndoStore.UndoIndex(), before);
        // This differs from undoing an ordinary change, which does offer Redo.
        EXPECT_FALSE(doc->UndoStore.CanRedo(true)) << "the paste's snapshot is not brought back";
        // The canvas is still white where the floating picture had its red pixel, so nothing was
        // merged into it.
        EXPECT_EQ(Get(doc->Viewport.DIB, 2, 2), kWhite);
    }
    // Translucent items: the weight and whether a colour stays transparent.
    OfferPNG(small);
    doc->mnuEditPasteTranslucentNotTransparentSub_Click(18);
    // Item 18 must give the 5 that its caption shows, both in the document and in the viewport
    // that draws the region.
    EXPECT_EQ(doc->PasteTranslucentPercent, 5);
    EXPECT_FALSE(doc->PasteTranslucentTransparent);
    EXPECT_TRUE(doc->Viewport.RegionTranslucent());
    EXPECT_EQ(doc->Viewport.TranslucentPercent(), 5);
}

TEST_F(EditTest, ADesignatedColourPasteShowsThePastedPictureAndMasksTheColourChosen) {
    gImageWidth = 40;
    gImageHeight = 30;
    frmQuillora *doc = Open(4);
    QImage small(6, 5, QImage::Format_RGB32);
    small.fill(Qt::white);
    small.setPixel(2, 2, qRgb(255, 0, 0));
    small.setPixel(4, 1, qRgb(0, 0, 255));
    WindowRegistry::setFormFactory(QStringLiteral("frmQvDesignateColor"),
                                   [] { return std::make_unique<frmQvDesignateColor>(); });
    // The driver copies the pixels out while the window is open, because the checks run after the
    // paste command has returned.
    std::vector<int32_t> seen;
    // The driver captures this by reference, so changing it later switches the same driver from
    // Select to Abort.
    bool ok = true;
    // The driver runs in place of the user whenever a modal window is shown. It reads the picture,
    // reports a click on pixel (2, 2) with its colour, then presses button 0 to accept or 1 to
    // abort.
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &w = static_cast<frmQvDesignateColor &>(f);
        seen.clear();
        for (int y = 0; y < w.ucViewport1.DIB.DIBHeight(); ++y)
            for (int x = 0; x < w.ucViewport1.DIB.DIBWidth(); ++x)
                seen.push_back(Get(w.ucViewport1.DIB, x, y));
        w.ucViewport1_NotifyClickData(2, 2, 2, Get(w.ucViewport1.DIB, 2, 2));
        w.cmdSelect_Click(ok ? 0 : 1);
    });
    OfferPNG(small);
    doc->mnuEditPasteTransparentSub_Click(0);
    // This must stop the test when it fails, since the next lines index into the list. It is
    // stored row by row, so pixel (x, y) is at y * 6 + x: red at 2 * 6 + 2 = 14 and blue at 1 * 6
    // + 4 = 10.
    ASSERT_EQ(seen.size(), 30u) << "the window showed the 6 x 5 picture";
    EXPECT_EQ(seen[0], kWhite);
    EXPECT_EQ(seen[2 * 6 + 2], kRed);
    EXPECT_EQ(seen[1 * 6 + 4], kBlue);
    ASSERT_TRUE(doc->Viewport.PasteOn());
    EXPECT_TRUE(doc->Viewport.RegionTransparent());
    EXPECT_EQ(Get(doc->Viewport.DIBmask, 2, 2), kWhite) << "the designated red is masked out";
    // White is kept this time even though it is the top-left colour, because the colour clicked in
    // the window decides and not the top pixel.
    EXPECT_EQ(Get(doc->Viewport.DIBmask, 0, 0), 0);
    EXPECT_EQ(Get(doc->Viewport.DIBmask, 4, 1), 0);
    // The first paste has to be gone before the abort is tried, or the PasteOn check after it
    // would prove nothing.
    doc->mnuEditUndo_Click();
    ASSERT_FALSE(doc->Viewport.PasteOn());
    // Abort abandons the paste.
    ok = false;
    const int16_t before = doc->UndoStore.UndoIndex();
    OfferPNG(small);
    doc->mnuEditPasteTransparentSub_Click(0);
    EXPECT_FALSE(doc->Viewport.PasteOn());
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before);
    // The driver refers to local variables of this test, so it must not stay installed after them.
    ui::Forms::clearModalDriver();
}

TEST_F(EditTest, CleanseWholeKeepsSizeAndZoomAndIsOneStep) {
    frmQuillora *doc = Blank();
    Change(doc, kRed);
    doc->Viewport.setMagnify(2);
    // The index is 2 here, so cleansing makes snapshot 3, and one Undo goes back to the red pixel
    // at 2.
    const int16_t before = doc->UndoStore.UndoIndex();
    doc->mnuEditCleanseCanvasSub_Click(0);
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kWhite);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8);
    EXPECT_EQ(doc->Viewport.Magnify(), 2);
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
    doc->mnuEditUndo_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 1, 1), kRed);
}

// A window manager that answers late: the frame's state as read is the one asked for two changes
// before the last.
class LateFrame : public apptest::MenuHostStandIn {
public:
    // The requests in the order they came. Both the late answer and the test's final check read
    // this list.
    QList<int16_t> asked;
    int16_t FrameWindowState() override {
        // Until three requests have come, the current state is given. After requests A, B, C the
        // answer is A, and after a fourth it is B.
        return asked.size() >= 3 ? asked[asked.size() - 3] : frameState;
    }
    void setFrameWindowState(int16_t s) override {
        asked << s;
        frameState = s;
    }
};

TEST_F(EditTest, CaptureGivesTheFrameBackInTheStateItHadWhenTheWindowManagerAnswersLate) {
    frmQuillora *doc = Blank();
    // This local hides the fixture's main window of the same name. It must be taken out of the
    // host before it goes out of scope, hence the nullptr after the click.
    LateFrame frame;
    frame.frameState = ui::vbMaximized;
    host.menuHost = &frame;
    QImage shot(20, 10, QImage::Format_RGB32);
    shot.fill(qRgb(0, 0, 255));
    frmQuillora::setDesktopGrabber([&] { return shot; });
    // The blank document is unchanged, so no question comes up and no answer is queued.
    doc->mnuEditCaptureRegionFromDesktop_Click();
    host.menuHost = nullptr;
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 20);
    ASSERT_FALSE(frame.asked.isEmpty());
    // The capture has to remember the state from before its first request. Reading it back in
    // between can give an outdated value here, and the frame would then be left in the wrong
    // state.
    EXPECT_EQ(frame.asked.last(), ui::vbMaximized) << "given back maximised, not minimised";
    EXPECT_TRUE(frame.frameVisible);
}

TEST_F(EditTest, CaptureAsksBeforeReplacingAChangedImage) {
    frmQuillora *doc = Blank();
    Change(doc, kRed);
    QImage shot(20, 10, QImage::Format_RGB32);
    shot.fill(qRgb(0, 0, 255));
    frmQuillora::setDesktopGrabber([&] { return shot; });

    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuEditCaptureRegionFromDesktop_Click();
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt, "Current picture not saved yet.  Proceed still?");
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8) << "No keeps the image";

    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuEditCaptureRegionFromDesktop_Click();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 20);
    // The shot is filled with Qt's blue, which the canvas holds as 0xFF0000.
    EXPECT_EQ(Get(doc->Viewport.DIB, 5, 5), kBlue);
    EXPECT_EQ(doc->Caption(), "Untitled_CapRegion");
    EXPECT_EQ(doc->Info.FileSpec, "Untitled_CapRegion");
    EXPECT_TRUE(doc->Info.Changed);
    // The capture passes through a file in the program's temporary folder, which must be removed
    // once it has been loaded.
    EXPECT_FALSE(QFile::exists(ProgramTempFolder() + "tmpCapRegion.bmp"));

    // Where the screen gives no picture, nothing changes.
    frmQuillora::setDesktopGrabber([] { return QImage(); });
    // The captured picture is itself unsaved, so the question comes again and needs a Yes before
    // the grabber is asked at all.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuEditCaptureRegionFromDesktop_Click();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 20);

    // A capture window that hands back a file that does not load (and lies outside the temporary
    // folder): the document keeps its name, and the file stays.
    doc->setCaption("kept");
    doc->Info.FileSpec = "kept";
    // Marked clean so that the next capture asks nothing, and so that a wrongly set Changed would
    // show.
    doc->MarkDirty(false);
    const QString odd = makeFile("handed.bmp", "not a bitmap at all");
    // This stands in for a finished capture: making the window already sets the globals through
    // which it hands over its file.
    WindowRegistry::setFormFactory("frmDesktop", [&] {
        gDialogString = odd;
        gDialogMode = 1;
        gCancelFlag = 0;
        return std::make_unique<ui::Form>(QStringLiteral("frmDesktop"));
    });
    doc->mnuEditCaptureRegionFromDesktop_Click();
    EXPECT_EQ(doc->Caption(), "kept");
    EXPECT_EQ(doc->Info.FileSpec, "kept");
    EXPECT_FALSE(doc->Info.Changed);
    // Only the capture's own temporary file may be deleted. A file handed over from elsewhere
    // stays, even when loading it failed.
    EXPECT_TRUE(QFile::exists(odd));
    // The factory's lambda refers to the local path, so it is removed before that goes away.
    WindowRegistry::setFormFactory("frmDesktop", nullptr);
}

// The commands that leave a changed picture (browsing, the desktop capture, Open In Existing
// Window) ask first and change nothing before the answer: No leaves the main window in its mode and
// state, a floating paste floating and opens nothing; Yes goes on. A floating paste on an unchanged
// picture counts as a change where the command puts it down (not the Digital Photo browse).
TEST_F(EditTest, CommandsThatLeaveAChangedPictureChangeNothingBeforeYes) {
    const QString kAsk = QStringLiteral("Current picture not saved yet.  Proceed still?");
    int browsers = 0;
    WindowRegistry::setFormFactory("frmQvFileBrowser", [&] {
        ++browsers;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvFileBrowser"));
    });
    QImage shot(20, 10, QImage::Format_RGB32);
    shot.fill(qRgb(0, 0, 255));
    frmQuillora::setDesktopGrabber([&] { return shot; });
    // The flags say what a Yes should lead to. inViewMode is the starting mode, chosen so that a
    // browse command has a mode to switch to. putsDown is true unless a row says otherwise, which
    // only the Digital Photo browse does.
    const struct {
        const char *name;
        std::function<void(frmQuillora *)> run;
        bool inViewMode, switchesMode, opensBrowser, captures, putsDown = true;
    } commands[] = {
        {"File > Browse at view mode", [](frmQuillora *d) { d->mnuFileBrowseSub_Click(0); }, false, true,
         true, false},
        {"File > Browse at paint mode", [](frmQuillora *d) { d->mnuFileBrowseSub_Click(1); }, true, true,
         true, false},
        {"DigiPhoto > Browse", [](frmQuillora *d) { d->mnuDigiPhotoBrowseSub_Click(0); }, false, true, true,
         false, false},
        {"Capture", [](frmQuillora *d) { d->mnuEditCaptureRegionFromDesktop_Click(); }, false, false, false,
         true},
        {"Open In Existing Window", [](frmQuillora *d) { d->mnuFileSub_Click(2); }, false, false, false,
         false},
    };
    for (const auto &c : commands) {
        for (bool floating : {false, true}) {
            // The Digital Photo browse does not put a floating paste down, so the floating case
            // does not apply to it.
            if (floating && !c.putsDown)
                continue;
            SCOPED_TRACE(std::string(c.name) + (floating ? ", floating paste" : ", changed"));
            // A new frame for each case, so its lists of clicks and states start empty. It hides
            // the fixture's member of the same name.
            struct : apptest::MenuHostStandIn {
                QList<int16_t> states; // every state asked of the main window
                // Records the request and also stores it as the current state, so that reading the
                // state back still works.
                void setFrameWindowState(int16_t st) override { states << (frameState = st); }
            } frame;
            frame.mode1Visible = c.inViewMode; // the other mode's button shows
            host.menuHost = &frame;
            frmQuillora *doc = Blank();
            if (floating) {
                QImage small(4, 4, QImage::Format_RGB32);
                small.fill(qRgb(255, 0, 0));
                OfferPNG(small);
                doc->mnuEditPaste_Click();
                ASSERT_TRUE(doc->Viewport.RegionMoveReady());
                // The mark is cleared so that the floating region alone has to bring up the
                // question.
                doc->MarkDirty(false);
            } else {
                Change(doc, kRed);
            }
            // These two are taken after the setup, so the checks measure only what the command
            // itself did. browsers keeps counting across the cases, which is why it is compared
            // and not reset.
            const int16_t undo = doc->UndoStore.UndoIndex();
            const int shown = browsers;
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            c.run(doc);
            // Exactly one question may come up: none would mean a silent loss, and two would use
            // an answer that was not queued.
            ASSERT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
            EXPECT_TRUE(frame.modeClicks.isEmpty()) << "the main window's mode changed before Yes";
            EXPECT_TRUE(frame.states.isEmpty()) << "the main window's state changed before Yes";
            EXPECT_EQ(browsers, shown);
            EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 8);
            EXPECT_EQ(doc->Viewport.RegionMoveReady(), floating) << "the floating paste was put down";
            EXPECT_EQ(doc->UndoStore.UndoIndex(), undo);

            ui::MsgBoxService::PushAnswer(ui::vbYes);
            // The same command runs again on the same document, which also shows that the No left
            // it in a state from which it can still go on.
            c.run(doc);
            EXPECT_EQ(!frame.modeClicks.isEmpty(), c.switchesMode);
            EXPECT_EQ(browsers > shown, c.opensBrowser);
            EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), c.captures ? 20 : 8);
            EXPECT_FALSE(doc->Viewport.RegionMoveReady());
            // The frame ends with this pass of the loop, so the host must let go of it first.
            host.menuHost = nullptr;
            WindowRegistry::ReleaseModelessForms();
            // Marked clean so that unloading does not ask about the picture.
            doc->MarkDirty(false);
            doc->Unload();
        }
    }
    WindowRegistry::setFormFactory("frmQvFileBrowser", nullptr);
}

// Gradient Whole over an opaque picture leaves every pixel opaque in the canvas, and the PNG, TIFF
// and BMP files saved from it, and a 32-bit copy of it, are opaque to the libraries that read them.
TEST_F(EditTest, GradientWholeLeavesAnOpaquePictureOpaqueThroughEverySave) {
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    ui::MDIForm mdi{QStringLiteral("frmQvMainPro")};
    mdi.Show();
    RegisterDialogWindows();
    // Two different colours are needed: with equal ones the gradient would be flat, and the pixel
    // comparison would say little.
    host.swatch[0] = kRed;
    host.swatch[1] = kBlue;
    frmQuillora *doc = Blank();
    const QString photo = saveImage(QStringLiteral("photo.png"), doctest::Picture(64, 48), "PNG");
    ASSERT_TRUE(doc->LoadOpenFile(photo, 1, false));
    // The gradient window works on the active image host, so the document must be that host before
    // the command runs.
    ASSERT_EQ(ActiveImageHost(), static_cast<IDialogImageHost *>(doc));
    clsDIB &canvas = doc->Viewport.DIB;
    auto alphaAt = [&](int x, int y) {
        const int row = canvas.BottomUp() ? y : canvas.DIBHeight() - 1 - y;
        // Four bytes a pixel, with alpha as the last: for x = 10 that is byte 10 * 4 + 3 = 43 of
        // the row.
        return canvas.DIBBitsPtr()[size_t(row) * size_t(canvas.BytesPerScanline()) + size_t(x) * 4 + 3];
    };
    ASSERT_EQ(alphaAt(10, 10), 255) << "an opened picture is opaque";
    ui::Forms::setModalDriver([](ui::Form &f) {
        auto &w = static_cast<frmQvGradient &>(f);
        w.cboGradientAngle(0).setListIndex(0);
        w.cmdProceed_Click();
    });
    doc->mnuEffectsSubGradientSub_Click(0);
    ui::Forms::clearModalDriver();
    clsDIB want;
    ASSERT_TRUE(want.CreateBlankDIB(64, 48));
    EXPECT_NE(gGradientColor1, gGradientColor2);
    // The expected picture is drawn with the window's own routine and the colours it left in the
    // globals, so the test checks how the result reaches the canvas and not the gradient's
    // formula.
    frmQvGradient::DrawLinearGradient(false, want.DIBhDC(), 64, 48, 0, gGradientColor1, gGradientColor2);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // ASSERT stops at the first wrong pixel, which avoids up to 3072 failure reports for
            // 64 x 48.
            ASSERT_EQ(Get(canvas, x, y), Get(want, x, y)) << x << "," << y;
            ASSERT_EQ(alphaAt(x, y), 255) << x << "," << y;
        }
    EXPECT_TRUE(doc->Info.Changed);

    const QString png = gDataFolder + "g.png", tif = gDataFolder + "g.tif", bmp = gDataFolder + "g.bmp",
                  bmp32 = gDataFolder + "g32.bmp";
    for (const auto &[path, click] :
         {std::pair<QString, std::function<void()>>{png, [&] { doc->mnuFileSavePNGSub_Click(2); }},
          {tif, [&] { doc->mnuFileSaveTIFFSub_Click(0); }},
          {bmp, [&] { doc->mnuFileSaveBMPSub_Click(0); }}}) {
        ui::DialogService::PushPath(path);
        // A save asks for the path and then whether to load the file. Loading it would replace the
        // canvas that the next format is saved from.
        ui::MsgBoxService::PushAnswer(ui::vbNo); // not loaded back
        click();
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    clsDIB copy;
    ASSERT_TRUE(copy.CreateBlankDIB(64, 48));
    // The copy is made at the canvas's size first and then marked as having alpha, so its alpha
    // bytes count when the file is written.
    canvas.PaintFromDIBtoDIB(canvas, copy);
    copy.setDIBhasAlpha(true);
    ASSERT_TRUE(copy.Save_DIB_To_File(bmp32, copy));
    Decoded d;
    ASSERT_TRUE(ReadPNG(png, d));
    EXPECT_FALSE(d.trns) << "no transparent palette entry";
    // In PNG, 2 is true colour, 3 is palette and 6 is true colour with alpha. The grey types 0 and
    // 4 would have lost the gradient's colours.
    EXPECT_TRUE(d.colorType == 2 || d.colorType == 3 || d.colorType == 6) << d.colorType;
    for (const QString &f : {png, tif, bmp, bmp32}) {
        SCOPED_TRACE(f.toStdString());
        // The smallest alpha of the file as ImageMagick reads it (a file without alpha is opaque).
        EXPECT_EQ(RunTool(QStringLiteral("convert"),
                          {f, "-alpha", "extract", "-format", "%[fx:minima*255]", "info:"}),
                  QStringLiteral("255"));
    }
}

TEST_F(EditTest, SaveAsItemsWriteFilesTheLibrariesRead) {
    frmQuillora *doc = Blank();
    // Red fills x = 0 to 7 and blue 8 to 15, so a reader that mirrors the picture or swaps red and
    // blue is caught.
    Make(doc->Viewport.DIB, 16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
    doc->MarkDirty(true);
    const struct {
        const char *name, *proposed;
        std::function<void()> click;
        std::function<bool(const QString &, Decoded &)> read;
    } rows[] = {
        {"a.png", "Untitled.png", [&] { doc->mnuFileSavePNGSub_Click(2); }, ReadPNG},
        {"a.jpg", "Untitled.jpg", [&] { doc->mnuFileSaveJPGSub_Click(4); }, ReadJPEG},
        {"a.tif", "Untitled.tif", [&] { doc->mnuFileSaveTIFFSub_Click(0); }, ReadTIFF},
    };
    for (const auto &r : rows) {
        const QString path = gDataFolder + r.name;
        ui::DialogService::PushPath(path);
        ui::MsgBoxService::PushAnswer(ui::vbNo); // not loaded back
        // Pixel (1, 1) is red already, so the picture stays the same. The call is there to make it
        // dirty and add a snapshot, both of which the save must clear.
        Change(doc, kRed);
        r.click();
        // The proposed name comes from the document's title and the format, not from the path the
        // test has queued.
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QString::fromLatin1(r.proposed)) << r.name;
        Decoded d;
        ASSERT_TRUE(r.read(path, d)) << r.name;
        EXPECT_EQ(d.w, 16);
        EXPECT_EQ(d.h, 16);
        // The tolerance of 40 is for JPEG, which is lossy. Both points lie some pixels away from
        // the edge at x = 8, where the colours mix most.
        EXPECT_LE(ChannelDiff(d.at(3, 9), kRed), 40) << r.name;
        EXPECT_LE(ChannelDiff(d.at(12, 9), kBlue), 40) << r.name;
        EXPECT_FALSE(doc->Info.Changed) << r.name;
        EXPECT_EQ(doc->UndoStore.UndoIndex(), 1) << "the saved state is the new base";
        EXPECT_TRUE(ui::MsgBoxService::Log().back().prompt.contains("Load the saved file?"));
        // The saving message is gone and the panel is no longer bold once the save has finished.
        EXPECT_EQ(host.StatusPanel(2), QString());
        EXPECT_FALSE(host.panelBold[2]);
    }
    // BMP at the actual depth and TGA through the File menu's own items.
    ui::DialogService::PushPath(gDataFolder + "a.bmp");
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuFileSaveBMPSub_Click(0);
    EXPECT_TRUE(ReadFile(gDataFolder + "a.bmp").startsWith("BM"));
    ui::DialogService::PushPath(gDataFolder + "a.tga");
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuFileSub_Click(7);
    EXPECT_TRUE(QFile::exists(gDataFolder + "a.tga"));

    // A cancelled dialog changes nothing.
    Change(doc, kBlue);
    ui::DialogService::PushCancel();
    doc->mnuFileSavePNGSub_Click(2);
    EXPECT_TRUE(doc->Info.Changed);
    // The earlier saves left the index at 1 and this change made it 2. A completed save would have
    // set it back to 1 and cleared Changed.
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 2);

    doc->ShowSavingStatus();
    EXPECT_EQ(host.StatusPanel(2), SavingStatusText());
    EXPECT_TRUE(host.panelBold[2]);
    doc->ClearSavingStatus();
    EXPECT_TRUE(host.StatusPanel(2).isEmpty());
    EXPECT_FALSE(host.panelBold[2]);
}

} // namespace

namespace {

// A region lifted with a region tool of the canvas, dragged over the view as a user does.
void Lift(frmQuillora *doc, int32_t tool, float x1, float y1, float x2, float y2) {
    ucViewport &v = doc->Viewport;
    // The tool is chosen before the press, since it decides what shape the drag lifts.
    v.setCanvasOp(tool);
    v.picDisp_MouseDown(1, 0, x1, y1);
    // Four moves at equal steps, the last one on the end point. From 10 to 30 they are at 15, 20,
    // 25 and 30.
    for (int i = 1; i <= 4; ++i)
        v.picDisp_MouseMove(1, 0, x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4);
    v.picDisp_MouseUp(1, 0, x2, y2);
}

TEST_F(EditTest, CutAndCropFollowTheRegionsShape) {
    gImageWidth = 60;
    gImageHeight = 40;
    frmQuillora *doc = Open(4);
    Make(doc->Viewport.DIB, 60, 40, [](int x, int) { return x < 30 ? kRed : kBlue; });
    doc->Viewport.ViewportResize();
    // The painted picture needs its own snapshot. Otherwise Undo after the cut would go back to
    // the picture as it was opened, without the two colours.
    doc->prepareRedo();

    // An oval region: Cut whitens the ellipse and leaves its box's corners.
    Lift(doc, 12, 10, 10, 30, 30);
    ASSERT_TRUE(doc->Viewport.RegionMoveReady());
    const int16_t before = doc->UndoStore.UndoIndex();
    doc->mnuEditCut_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 20, 20), kWhite) << "the ellipse's centre";
    // The box runs from 10 to 30, so the centre is (20, 20) and the radius about 10. For (11, 11)
    // the two squared terms add up to 0.81 + 0.81 = 1.62, over 1 and so outside the ellipse.
    EXPECT_EQ(Get(doc->Viewport.DIB, 11, 11), kRed) << "a corner of its box";
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
    EXPECT_FALSE(doc->Viewport.RegionMoveReady());

    // A rectangular region: Copy puts it on the clipboard, Crop makes it the image; Undo goes back.
    doc->mnuEditUndo_Click();
    EXPECT_EQ(Get(doc->Viewport.DIB, 20, 20), kRed) << "Undo brings the ellipse back";
    // The box runs from x = 25 to 44 and so crosses the colour edge at 30, which lets the crop be
    // checked for red on its left and blue on its right.
    Lift(doc, 11, 25, 5, 44, 14);
    ASSERT_TRUE(doc->Viewport.RegionMoveReady());
    // The lifted region has coordinates of its own: its (0, 0) is the region's top-left corner,
    // not the canvas's.
    EXPECT_EQ(Get(doc->Viewport.DIBregion, 0, 0), kRed);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The corners are read back instead of taken from the drag, and both ends are inclusive, hence
    // the + 1 in the sizes. They must be read before Crop uses the region up.
    doc->Viewport.GetDIBRegionData(x1, y1, x2, y2);
    doc->mnuEditCopy_Click();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(x2 - x1 + 1, y2 - y1 + 1));
    doc->mnuEditCrop_Click();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), x2 - x1 + 1);
    EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), y2 - y1 + 1);
    EXPECT_EQ(Get(doc->Viewport.DIB, 0, 0), x1 < 30 ? kRed : kBlue);
    EXPECT_EQ(Get(doc->Viewport.DIB, doc->Viewport.DIB.DIBWidth() - 1, 0), kBlue);
    EXPECT_TRUE(doc->Info.Changed);
    doc->mnuEditUndo_Click();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 60) << "Undo returns the uncropped image";
}

} // namespace

namespace {

TEST_F(EditTest, PasteLimitsAndTheFitInQuestion) {
    // 32760 is the largest side taken, and one more is refused. Width and height are tried
    // separately, so a check on only one of them would fail.
    const struct {
        int w, h;
        const char *message; // nullptr: taken as the new image
    } rows[] = {
        {32760, 1, nullptr},
        {32761, 1, "Width or height over 32760"},
        {1, 32761, "Width or height over 32760"},
    };
    for (const auto &r : rows) {
        QImage img(r.w, r.h, QImage::Format_RGB32);
        img.fill(qRgb(0, 0, 255));
        OfferPNG(img);
        ui::MsgBoxService::ClearLog();
        frmQuillora *doc = Open(1);
        ASSERT_TRUE(doc);
        if (r.message) {
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{r.message}) << r.w << "x" << r.h;
            // A refused picture still leaves a loaded document, so callers must be ready for one
            // whose bitmap handle is 0.
            EXPECT_EQ(doc->Viewport.DIB.DIBhDIB(), gdi::HBITMAP(0)) << "the refused paste leaves no image";
            EXPECT_TRUE(doc->IsLoaded());
        } else {
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
            EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), r.w);
            // The last pixel of the longest row must have arrived too, not just the width.
            EXPECT_EQ(Get(doc->Viewport.DIB, r.w - 1, 0), kBlue);
        }
    }

    // In the fitted view a paste asks first; No leaves everything as it was.
    frmQuillora *doc = Blank();
    OfferPNG(Picture(4, 4));
    // Set only after the document is open, so it affects the paste alone. SetUp puts it back for
    // the next test.
    host.fitIn = 1;
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuEditPaste_Click();
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              "Cannot paste in Fit-In screen.  Change to actual-size screen?\r\n");
    EXPECT_FALSE(doc->Viewport.PasteOn());
    EXPECT_EQ(doc->UndoStore.UndoIndex(), 1);
}

} // namespace

namespace {

TEST_F(EditTest, CleanseOutsideKeepsTheRegionAndNoToolCommitsAMovedOne) {
    gImageWidth = 60;
    gImageHeight = 40;
    frmQuillora *doc = Open(4);
    Make(doc->Viewport.DIB, 60, 40, [](int x, int) { return x < 30 ? kRed : kBlue; });
    doc->Viewport.ViewportResize();
    doc->prepareRedo();

    Lift(doc, 11, 20, 5, 39, 14);
    ASSERT_TRUE(doc->Viewport.RegionMoveReady());
    const int16_t before = doc->UndoStore.UndoIndex();
    doc->mnuEditCleanseCanvasSub_Click(1);
    // The lifted box is x 20 to 39 and y 5 to 14. Both (22, 8) and (35, 8) lie inside and keep
    // their colours, while (5, 30) and (50, 30) lie outside.
    EXPECT_EQ(Get(doc->Viewport.DIB, 22, 8), kRed) << "the region stays at its place";
    EXPECT_EQ(Get(doc->Viewport.DIB, 35, 8), kBlue);
    EXPECT_EQ(Get(doc->Viewport.DIB, 5, 30), kWhite) << "the rest is white";
    EXPECT_EQ(Get(doc->Viewport.DIB, 50, 30), kWhite);
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
    // 39 - 20 + 1 = 20 columns, counting both ends.
    EXPECT_EQ(QGuiApplication::clipboard()->image().width(), 20) << "the region went to the clipboard";

    // A region moved and then the tool choice cancelled: the move is kept as one undo step.
    Lift(doc, 11, 20, 5, 39, 14);
    ucViewport &v = doc->Viewport;
    // The press lies inside the lifted box, so it drags the region and does not start a new one.
    // From (25, 8) to (35, 28) is 10 right and 20 down.
    v.picDisp_MouseDown(1, 0, 25, 8);
    v.picDisp_MouseMove(1, 0, 30, 20);
    v.picDisp_MouseUp(1, 0, 35, 28);
    ASSERT_TRUE(v.RegionPastedOrMoved());
    // Read after the drag and before the tool is cleared, so the step counted below is the one
    // that clearing makes.
    const int16_t moved = doc->UndoStore.UndoIndex();
    doc->mnuEditClearToolBoxSelection_Click();
    EXPECT_EQ(v.CanvasOp(), 20);
    EXPECT_EQ(doc->UndoStore.UndoIndex(), moved + 1);
    EXPECT_TRUE(doc->Info.Changed);
}

} // namespace
