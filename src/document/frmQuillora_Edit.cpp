// The document's Edit menu: its items and their enabling when it opens, the undo store's commands
// (Undo, Redo, Undo All, Purge Undo and the snapshot push), the edit toolbar's state, cleansing the
// canvas, clearing the tool choice, the desktop capture and the two crops.
#include "core/ProgramText.h"
#include "document/frmQuillora.h"
#include "document/frmQuillora_MenuItems.h"

#include "app/FrameCapture.h"
#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "document/imagecommands/frmQuillora_Crop.h"
#include "platform/sys/DesktopCapture.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QFile>
#include <QKeySequence>
#include <QPointer>

namespace {

using docmenu::ctrl;
using docmenu::items;

// Any value but 0 is the view mode, in which SetEditMenuStates turns the editing items off and
// RestoreUndoSnapshot does not bring the tool back.
bool paintMode() {
    return gScreenModeFlag == 0;
}

} // namespace

// Handed on to sys, whose GrabDesktop is called in CaptureDesktopRegion. The document keeps
// nothing of it.
void frmQuillora::setDesktopGrabber(DesktopGrabber g) {
    sys::setDesktopGrabber(std::move(g));
}

// ---- the menu ------------------------------------------------------------------------------------

void frmQuillora::buildEditMenus() {
    mnuEdit.setCaption(QStringLiteral("&Edit"));
    mnuEdit.placeAfter(mnuDigitalPhoto);
    // In a caption a single & marks the access key and a doubled one prints an ampersand: "Cut &&
    // Cop&y" reads "Cut & Copy" with y as its key.
    const std::pair<ui::Menu *, const char *> captions[] = {
        {&mnuEditUndoAll, "Undo &All"},
        {&mnuEditUndo, "U&ndo"},
        {&mnuEditRedo, "&Redo"},
        {&mnuEditCut, "C&ut / Erase Region"},
        {&mnuEditCutAndCopy, "Cut && Cop&y"},
        {&mnuEditCopy, "&Copy   (Region Or Whole)"},
        {&mnuEditPaste, "&Paste Opaque"},
        {&mnuEditPasteTransparent, "Paste &Transparent"},
        {&mnuEditPasteTranslucent, "Past&e Translucent"},
        {&mnuEditPasteTranslucentTransparent, "&Transparent Per Designated Color  (Rest Translucent)  ...."},
        {&mnuEditPasteTranslucentNotTransparent, "Translucent &All Areas"},
        {&mnuEditPasteNewWindow, "Paste To New &Window"},
        {&mnuEditCrop, "Cr&op Per Region"},
        {&mnuEditCropPerImageInsideRegion,
         "Crop Per &Image Inside Region  (After Text /  Paste Transparent)"},
        {&mnuEditPurgeUndo, "Pur&ge Undo"},
        {&mnuEditCleanseCanvas, "Cleanse Can&vas"},
        {&mnuEditClearClipboard, "C&lear Clipboard"},
        {&mnuEditClearToolBoxSelection, "Cancel ToolBo&x Selection If Any"},
        {&mnuEditCaptureRegionFromDesktop, "Capture Region From &Desktop"}};
    for (const auto &[m, c] : captions)
        m->setCaption(QString::fromUtf8(c));
    for (ui::Menu *m : {&mnuEditSep1, &mnuEditSep2, &mnuEditSep3, &mnuEditSep4, &mnuEditSep5, &mnuEditSep6})
        m->setCaption(QStringLiteral("-"));
    mnuEditUndoAll.setShortcut(ctrl(Qt::Key_L));
    mnuEditUndo.setShortcut(ctrl(Qt::Key_U));
    mnuEditRedo.setShortcut(ctrl(Qt::Key_R));
    mnuEditCut.setShortcut(ctrl(Qt::Key_X));
    mnuEditCutAndCopy.setShortcut(ctrl(Qt::Key_Y));
    mnuEditCopy.setShortcut(ctrl(Qt::Key_C));
    mnuEditPaste.setShortcut(ctrl(Qt::Key_V));
    mnuEditClearToolBoxSelection.setShortcut(ctrl(Qt::Key_Z));
    // Adds the two items in order, and their positions are the indices that the click handler
    // tests. They must exist before the shortcut of item 0 can be set.
    items(mnuEditPasteTransparentSub, mnuEditPasteTransparent,
          {"Per &Color To Be Designated ....", "Per &Top Pixel"});
    mnuEditPasteTransparentSub(0).setShortcut(ctrl(Qt::Key_K));
    mnuEditPasteTranslucentTransparentSub.Add(0, mnuEditPasteTranslucentTransparent)
        .setCaption(QStringLiteral("Opaque"));
    mnuEditPasteTranslucentTransparentSub.Add(1, mnuEditPasteTranslucentTransparent)
        .setCaption(QStringLiteral("95% Transluscent"));
    // The percentage must stay in step with mnuEditPasteTranslucentTransparentSub_Click, which
    // works it out again from the index: item 2 reads 90% and item 19 reads 5%. A longer list
    // would also need a wider range check there.
    for (int16_t i = 2; i <= 19; ++i)
        mnuEditPasteTranslucentTransparentSub.Add(i, mnuEditPasteTranslucentTransparent)
            .setCaption(QString::number(100 - 5 * i) + QLatin1Char('%'));
    mnuEditPasteTranslucentNotTransparentSub.Add(0, mnuEditPasteTranslucentNotTransparent)
        .setCaption(QStringLiteral("95% Translucent"));
    // One step lower than the list above, as this one starts at 95%: item 1 reads 90% and item 18
    // reads 5%. The matching handler uses the same 95 - 5 * i.
    for (int16_t i = 1; i <= 18; ++i)
        mnuEditPasteTranslucentNotTransparentSub.Add(i, mnuEditPasteTranslucentNotTransparent)
            .setCaption(QString::number(95 - 5 * i) + QLatin1Char('%'));
    items(mnuEditCleanseCanvasSub, mnuEditCleanseCanvas, {"Cleanse &Whole", "Cleanse Areas &Outside Region"});

    // The File menu's save submenus.
    items(mnuFileSaveJPGSub, mnuFileSub(10),
          {"&55% Quality ....", "&65% Quality ....", "&75% Quality ....", "&85% Quality ....",
           "&95% Quality ...."});
    // The separator takes index 1, so the two real choices reach the handler as 0 and 2. The PNG
    // and TIFF lists are laid out the same way.
    items(mnuFileSaveGIFSub, mnuFileSub(11),
          {"&Select Option From Panel  ....", "-", "&Non-Transparent && Not Interlaced  ...."});
    items(mnuFileSavePNGSub, mnuFileSub(12),
          {"&Select Option From Panel  .....", "-", "&Non-Transparent && Not Interlaced  ...."});
    items(mnuFileSaveTIFFSub, mnuFileSub(13),
          {"&Auto Save To 24, 8, 4 Or 1 BPP  ....", "-", "&Save To 1 BPP  ...."});
    mnuFileSaveAsOthersSub(3).setEnabled(false);
    mnuFileSaveAsOthersSub(4).setEnabled(false);

    mnuEdit.Click.connect([this] { mnuEdit_Click(); });
    mnuEditUndoAll.Click.connect([this] { mnuEditUndoAll_Click(); });
    mnuEditUndo.Click.connect([this] { mnuEditUndo_Click(); });
    mnuEditRedo.Click.connect([this] { mnuEditRedo_Click(); });
    mnuEditCut.Click.connect([this] { mnuEditCut_Click(); });
    mnuEditCutAndCopy.Click.connect([this] { mnuEditCutAndCopy_Click(); });
    mnuEditCopy.Click.connect([this] { mnuEditCopy_Click(); });
    mnuEditPaste.Click.connect([this] { mnuEditPaste_Click(); });
    mnuEditPasteNewWindow.Click.connect([this] { mnuEditPasteNewWindow_Click(); });
    mnuEditCrop.Click.connect([this] { mnuEditCrop_Click(); });
    mnuEditCropPerImageInsideRegion.Click.connect([this] { mnuEditCropPerImageInsideRegion_Click(); });
    mnuEditPurgeUndo.Click.connect([this] { mnuEditPurgeUndo_Click(); });
    mnuEditCleanseCanvas.Click.connect([this] { mnuEditCleanseCanvas_Click(); });
    mnuEditClearClipboard.Click.connect([this] { mnuEditClearClipboard_Click(); });
    mnuEditClearToolBoxSelection.Click.connect([this] { mnuEditClearToolBoxSelection_Click(); });
    mnuEditCaptureRegionFromDesktop.Click.connect([this] { mnuEditCaptureRegionFromDesktop_Click(); });
    // Connects one handler to a whole menu array; it receives the index of the item clicked.
    auto indexed = [](ui::ControlArray<ui::Menu> &arr, std::function<void(int16_t)> f) {
        arr.connect(&ui::Menu::Click, std::move(f));
    };
    indexed(mnuEditPasteTransparentSub, [this](int16_t i) { mnuEditPasteTransparentSub_Click(i); });
    indexed(mnuEditPasteTranslucentTransparentSub,
            [this](int16_t i) { mnuEditPasteTranslucentTransparentSub_Click(i); });
    indexed(mnuEditPasteTranslucentNotTransparentSub,
            [this](int16_t i) { mnuEditPasteTranslucentNotTransparentSub_Click(i); });
    indexed(mnuEditCleanseCanvasSub, [this](int16_t i) { mnuEditCleanseCanvasSub_Click(i); });
    indexed(mnuFileSaveJPGSub, [this](int16_t i) { mnuFileSaveJPGSub_Click(i); });
    indexed(mnuFileSaveGIFSub, [this](int16_t i) { mnuFileSaveGIFSub_Click(i); });
    indexed(mnuFileSavePNGSub, [this](int16_t i) { mnuFileSavePNGSub_Click(i); });
    indexed(mnuFileSaveTIFFSub, [this](int16_t i) { mnuFileSaveTIFFSub_Click(i); });
    indexed(mnuFileSaveAsOthersSub, [this](int16_t i) { mnuFileSaveAsOthersSub_Click(i); });
}

void frmQuillora::mnuEdit_Click() {
    // The clipboard is asked anew at each opening, since another program may have changed it after
    // the last updateEditButtons.
    SetEditMenuStates(ClipboardHasPicture());
}

// The clipboard's state comes in as a parameter, so updateEditButtons asks for it once and uses
// the answer for both the toolbar and the menu.
void frmQuillora::SetEditMenuStates(bool picture) {
    const bool has = Viewport.DIB.DIBhDIB() != 0;
    const bool undo = UndoStore.CanUndo(has), redo = UndoStore.CanRedo(has);
    mnuEditCopy.setEnabled(has);
    mnuEditClearClipboard.setEnabled(picture);
    mnuEditUndo.setEnabled(undo);
    mnuEditRedo.setEnabled(redo);
    // The paint mode branch below sets each of these nine items again. An item added to this list
    // needs a line there too, or it would stay disabled after a return from view mode.
    if (!paintMode()) {
        for (ui::Menu *m : {&mnuEditCut, &mnuEditCutAndCopy, &mnuEditPaste, &mnuEditPasteTransparent,
                            &mnuEditPasteTranslucent, &mnuEditPasteNewWindow, &mnuEditCrop,
                            &mnuEditCropPerImageInsideRegion, &mnuEditCleanseCanvas})
            m->setEnabled(false);
        // In view mode Undo All and Purge Undo follow Undo alone.
        mnuEditUndoAll.setEnabled(undo);
        mnuEditPurgeUndo.setEnabled(undo);
        return;
    }
    const bool region = has && Viewport.RegionMoveReady();
    mnuEditUndoAll.setEnabled(undo || redo);
    mnuEditPurgeUndo.setEnabled(undo || redo);
    mnuEditCut.setEnabled(region);
    mnuEditCutAndCopy.setEnabled(region);
    for (ui::Menu *m : {&mnuEditPaste, &mnuEditPasteTransparent, &mnuEditPasteTranslucent})
        m->setEnabled(picture);
    // Also closed in single-document mode, where mnuEditPasteNewWindow_Click would return at once.
    mnuEditPasteNewWindow.setEnabled(picture && gSDIOnly == 0);
    mnuEditCrop.setEnabled(region);
    // Two separate cases: a transparent paste that can still be moved, or a pasted text, for which
    // the region is not asked about.
    mnuEditCropPerImageInsideRegion.setEnabled(
        (region && Viewport.RegionTransparent() && Viewport.PasteOn()) || Viewport.PasteOnText());
    mnuEditCleanseCanvas.setEnabled(has);
}

void frmQuillora::updateEditButtons() {
    IMainWindowHost &host = MainWindowHost();
    // Without an open document or an image, the undo, copy, cut and rotate buttons all go off
    // through this one value.
    const bool able = AnyDocumentOpen() && Viewport.DIB.DIBhDIB() != 0;
    const bool undo = UndoStore.CanUndo(able), redo = UndoStore.CanRedo(able);
    host.setEditButtonEnabled(0, undo || redo);
    host.setEditButtonEnabled(1, undo);
    host.setEditButtonEnabled(2, redo);
    host.setEditButtonEnabled(3, able && Viewport.RegionMoveReady());
    host.setEditButtonEnabled(4, able);
    const bool picture = ClipboardHasPicture();
    // Does not depend on an image: in an empty document PasteFromClipboard makes the picture the
    // image itself.
    const bool paste = paintMode() && picture;
    host.setEditButtonEnabled(5, paste);
    host.setEditButtonEnabled(6, paste);
    for (int16_t i = 7; i <= 10; ++i)
        host.setEditButtonEnabled(i, able);
    host.setRotateButtonsEnabled(able);
    // The menu's items (and so their shortcut keys) follow every change, not only its last opening.
    SetEditMenuStates(picture);
}

void frmQuillora::RepaintPanoramic() {
    // The panoramic navigator (a window of the file browser's folder) redraws itself from the
    // active document when it repaints.
    if (ui::Form *f = ui::Forms::Find(QStringLiteral("frmQvPanoramic")))
        f->Refresh();
}

// ---- the undo store --------------------------------------------------------------------------------

void frmQuillora::readyUndoStore() {
    // The file names are made from Tag() at the first use and then kept, so the steps already
    // written can still be found. An empty prefix therefore also tells DeleteUndoFiles that the
    // store was never made ready.
    if (UndoStore.UndoFilePrefix().isEmpty())
        UndoStore.SetFileNames(Tag());
    // The store calls this during its work, and queued input may then run handlers of this same
    // document. Callers must leave the document consistent before they push a snapshot, above all
    // its changed mark.
    if (!UndoStore.yield)
        UndoStore.yield = [] { ui::DoEvents(); };
}

void frmQuillora::ResetUndoHistory() {
    readyUndoStore();
    UndoStore.ResetUndoHistory();
    updateEditButtons();
}

void frmQuillora::prepareRedo() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    readyUndoStore();
    // Called after a change, so the newest snapshot is the image as it shows. The state to go back
    // to is the one before it, which is why mnuEditUndo_Click needs an index above 1.
    UndoStore.prepareRedo(Viewport.DIB);
    updateEditButtons();
}

void frmQuillora::prepareFirstRedo() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    readyUndoStore();
    // The snapshot may still be in the making when this returns. The commands that walk the steps
    // call settle() first for that reason.
    UndoStore.prepareRedoInBackground(Viewport.DIB);
    updateEditButtons();
}

void frmQuillora::DeleteUndoFiles() {
    if (UndoStore.UndoFilePrefix().isEmpty())
        return;
    UndoStore.DeleteUndoFiles();
}

void frmQuillora::RestoreUndoSnapshot(const QString &inFile) {
    if (!QFile::exists(inFile))
        return;
    AbortUnfinishedShape();
    // Tool, magnification and scroll position are read before the image is replaced, so the user
    // gets the restored picture in the same view.
    const int32_t tool = Viewport.CanvasOp();
    const int16_t magnify = Viewport.Magnify();
    int32_t sx = 0, sy = 0;
    Viewport.GetScrollValues(sx, sy);
    picNoAutoRedraw.setPicture(nullptr);
    // The static function of the store class, which loads the file into the canvas's bitmap. If it
    // fails, the view and the tool are left as they are.
    if (!clsUndoStore::RestoreUndoSnapshot(inFile, Viewport.DIB))
        return;
    UpdateZoomControls();
    if (!paintMode())
        MainWindowHost().FlatAllToolsImages();
    // The view is rebuilt with op 20, so that no tool acts on the exchanged image. In paint mode
    // the tool read at the start is set again near the end; in view mode the buttons have been
    // released and it stays at 20.
    Viewport.setCanvasOp(20);
    Viewport.SetScrollValues(sx, sy, false, false);
    Viewport.setMagnify(magnify);
    // Comes after the scroll values and the magnification, so that the new layout is worked out
    // with both in place.
    Viewport.ViewportResize();
    RepaintPanoramic();
    updateEditButtons();
    // A tool whose button stays pressed stays the canvas's tool.
    if (paintMode() && tool != 20)
        Viewport.setCanvasOp(tool);
    UpdateSizeStatus();
}

void frmQuillora::mnuEditUndo_Click() {
    // A stroke still held is the latest change: it is finished (its own step) before the steps are
    // walked, so Undo takes it back and the redo of the step before it stays.
    Viewport.FinishGestureInFlight();
    UndoStore.settle(); // a snapshot still being written is complete (or its failure told) first
    // Step 1 is the base and has nothing before it. The buttons are still refreshed, since
    // finishing a stroke or settling a snapshot may have changed what is possible.
    if (UndoStore.UndoIndex() <= 1) {
        updateEditButtons();
        return;
    }
    if (DocBusy)
        return;
    // Keeps a second Undo or Redo from walking the steps if queued input runs during this one.
    // There must be no return between here and the reset at the end, or both commands would stay
    // blocked.
    DocBusy = true;
    MainWindowHost().setStatusPanel(2, QString());
    // Read before the restore, which changes the canvas's tool. After it the flags might no longer
    // tell whether a paste was floating.
    const bool pasteFloating = Viewport.PasteOn() || Viewport.PasteOnText();
    QString file;
    if (UndoStore.StepBack(file))
        RestoreUndoSnapshot(file);
    if (pasteFloating) {
        // The paste pushed the state before it: that snapshot leaves the redo range.
        Viewport.setPasteOn(false);
        Viewport.setPasteOnText(false);
        UndoStore.DropPasteSnapshot();
    }
    updateEditButtons();
    RepaintPanoramic();
    DocBusy = false;
}

void frmQuillora::mnuEditRedo_Click() {
    Viewport.FinishGestureInFlight();
    UndoStore.settle();
    // With the top at 4 and the index at 3 one step forward remains; at index 4 there is none. A
    // top below 2 means that there is just the base.
    if (UndoStore.RedoTop() < 2 || UndoStore.UndoIndex() >= UndoStore.RedoTop() || DocBusy)
        return;
    DocBusy = true;
    MainWindowHost().setStatusPanel(2, QString());
    QString file;
    if (UndoStore.StepForward(file))
        RestoreUndoSnapshot(file);
    DocBusy = false;
}

void frmQuillora::mnuEditUndoAll_Click() {
    Viewport.FinishGestureInFlight();
    UndoStore.settle();
    // Index 1 is let through, unlike in mnuEditUndo_Click. The menu item is enabled by redo steps
    // alone, so the command can also be chosen when the base is already showing.
    if (UndoStore.UndoIndex() < 1)
        return;
    AbortUnfinishedShape();
    if (ui::MsgBox(QStringLiteral("There will not be Redo after Undo All.  Sure to Undo All?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    MainWindowHost().setStatusPanel(2, QString());
    QString file;
    UndoStore.StepToBase(Viewport.DIB, file);
    // An empty name means that there is no file to load, and the canvas keeps what it has.
    if (!file.isEmpty())
        RestoreUndoSnapshot(file);
    updateEditButtons();
}

void frmQuillora::mnuEditPurgeUndo_Click() {
    UnloadToolWindows();
    if (ui::MsgBox(QStringLiteral("Sure to purge Undo?"), ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    AbortUnfinishedShape();
    ResetUndoHistory();
    // The present image becomes the new base. Without this push the next change would be the first
    // step, and Undo could not return to the picture as it was at the purge.
    prepareRedo();
    updateEditButtons();
}

// ---- cleansing, no tool -----------------------------------------------------------------------------

void frmQuillora::mnuEditCleanseCanvas_Click() {
    const bool has = Viewport.DIB.DIBhDIB() != 0;
    mnuEditCleanseCanvasSub(0).setEnabled(has);
    // Cleansing outside needs a region to spare. mnuEditCleanseCanvasSub_Click makes the same test
    // again before it acts.
    mnuEditCleanseCanvasSub(1).setEnabled(has && Viewport.RegionMoveReady());
}

void frmQuillora::mnuEditCleanseCanvasSub_Click(int16_t Index) {
    if (!Viewport.DIB.DIBhDIB() || (Index == 1 && !Viewport.RegionMoveReady()))
        return;
    const int16_t magnify = Viewport.Magnify();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0;
    if (Index == 1) {
        // The clipboard carries the region across the cleansing, so whatever the user had there is
        // replaced.
        mnuEditCopy_Click(); // the region, in its shape, goes to the clipboard
        // The corners are read now, while the region still exists. After ViewportCleanse they
        // could not be relied on to put the picture back in its place.
        Viewport.GetDIBRegionData(x1, y1, x2, y2);
        Viewport.GetVisibleStartInfo(sx, sy);
    }
    UnloadToolWindows();
    MainWindowHost().FlatAllToolsImages();
    // Taken before the cleansing, because the new white sheet must have the same size as the old
    // image.
    const int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
    Viewport.ViewportCleanse();
    Viewport.DIB.CreateBlankDIB(w, h, 32, 0xFFFFFF);
    if (Index == 1 && PasteClipboardPicture(picAuto)) {
        // The region-sized top-left part of the clipboard's picture goes back to its place.
        clsDIB pic;
        if (pic.CreateDIBFromPic(picAuto.Picture().get(), true))
            pic.PaintFromDIBtoDIB(pic, Viewport.DIB, x1 + sx, y1 + sy, x2 - x1 + 1, y2 - y1 + 1);
        picAuto.setPicture(nullptr);
    }
    Viewport.setMagnify(magnify);
    Viewport.ViewportResize();
    MarkDirty(true);
    prepareRedo();
}

void frmQuillora::mnuEditClearToolBoxSelection_Click() {
    // A pasted or moved region is kept (one undo step) before the tools are released.
    CommitFloatingRegion();
    // The last tool button stands for no tool. A button added after it would change what this
    // command does.
    Do_imgToolsClick(int16_t(MainWindowHost().ToolButtonCount() - 1));
}

// ---- desktop capture ---------------------------------------------------------------------------------

void frmQuillora::mnuEditCaptureRegionFromDesktop_Click() {
    UnloadToolWindows();
    CheckLowMemory();
    // A changed image is not replaced without asking, and the question comes before the main
    // window passes through its states: No changes nothing.
    if (!MayLeavePicture())
        return;
    CommitFloatingRegion();
    IMenuHost *frame = MainWindowHost().MenuHost();
    // The frame's state is read once, before the passes through the states: a window manager
    // answers each change a little later, so a reading between them may give a passing state (the
    // minimised one), and the frame would be given back minimised.
    const int16_t state = frame ? frame->FrameWindowState() : int16_t(ui::vbNormal);
    // The passes through the window states end in a later callback, and the window may be gone by
    // then. QPointer turns null when its widget is destroyed, so the callback tests it before it
    // uses this.
    const QPointer<QWidget> alive = window();
    const auto capture = [this, alive, state] {
        if (alive)
            CaptureDesktopRegion(state);
    };
    if (frame)
        capture::PassFrameThroughStates(*frame, state, 1, capture);
    else
        capture();
}

void frmQuillora::CaptureDesktopRegion(std::optional<int16_t> frameState) {
    IMenuHost *frame = MainWindowHost().MenuHost();
    // The state given by the caller wins, as it was read before the passes. Without one the frame
    // is asked now, and without a frame the state counts as normal.
    const int16_t state =
        frame && !frameState ? frame->FrameWindowState() : frameState.value_or(ui::vbNormal);
    const QPointer<QWidget> alive = window();
    capture::HideFrameForCapture(frame, state, 1, [this, alive, frame, state] {
        gDialogMode = 2;
        // Both values start out as a refusal. The test below wants gCancelFlag 0 and gDialogMode
        // 1, so a capture window closed without setting them counts as cancelled, and so does a
        // screen grab that could not be saved.
        gCancelFlag = -1;
        gDialogString.clear();
        if (WindowRegistry::HasForm(QStringLiteral("frmDesktop"))) {
            WindowRegistry::ShowModal(QStringLiteral("frmDesktop"));
        } else {
            // Without the capture window the whole screen is taken, as that window does when no
            // rectangle was drawn.
            const QImage shot = sys::GrabDesktop();
            // The name is fixed, so each capture overwrites the one before it.
            const QString file = ProgramTempFolder() + QStringLiteral("tmpCapRegion.bmp");
            if (!shot.isNull() && shot.save(file, "BMP")) {
                gDialogString = file;
                gDialogMode = 1;
                gCancelFlag = 0;
            }
        }
        // Stands before the test, so that the main window comes back after a cancelled capture
        // too.
        capture::ShowFrameAfterCapture(frame, state);
        // The window is tested first: the document may have been closed while the capture window
        // was open, and nothing below may then touch it.
        if (!alive || gCancelFlag != 0 || gDialogMode != 1 || !FileExists(gDialogString))
            return;
        gFileToOpen = gDialogString;
        // Renamed and marked changed only when the capture loaded; the capture file is deleted
        // only inside the program's temporary folder.
        LoadHandOverHere(gFileToOpen, QStringLiteral("Untitled_CapRegion"), 2);
    });
}

// ---- crop ----------------------------------------------------------------------------------------

void frmQuillora::mnuEditCrop_Click() {
    if (!Viewport.RegionMoveReady())
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0;
    Viewport.GetDIBRegionData(x1, y1, x2, y2);
    Viewport.GetVisibleStartInfo(sx, sy);
    CropSelection sel;
    // Visible start plus corner gives the place in the image, as in a cut: sx = 50 and x1 = 10
    // give column 60.
    sel.placeX = sx + x1;
    sel.placeY = sy + y1;
    sel.rectangleTool = Viewport.CanvasOp() == 11;
    sel.transparent = Viewport.RegionTransparent();
    sel.translucent = Viewport.RegionTranslucent() || Viewport.TranslucentTransparent();
    // Passed as a function, so that the crop code can fetch the blended pixels without knowing the
    // canvas.
    sel.getTranslucentRegion = [this](clsDIB &d) { Viewport.GetTranslucentRegion(d); };
    // On success the cropped picture is in DIBtemp, where FinishCrop expects it. On failure the
    // document is neither marked changed nor given an undo step.
    if (!CropToSelection(Viewport.DIB, Viewport.DIBregion, Viewport.DIBmask, sel, DIBtemp))
        return;
    FinishCrop();
}

void frmQuillora::mnuEditCropPerImageInsideRegion_Click() {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0;
    Viewport.GetDIBRegionData(x1, y1, x2, y2);
    Viewport.GetVisibleStartInfo(sx, sy);
    const StencilCropResult r =
        StencilCrop(Viewport.DIB, Viewport.DIBsnap, Viewport.DIBregion, Viewport.DIBmask, sx + x1, sy + y1,
                    DIBtemp, [] { ui::DoEvents(); });
    // Only Done goes on to FinishCrop. Three of the other results tell the user why; a missing
    // bitmap ends the command silently.
    switch (r) {
    case StencilCropResult::Done:
        break;
    case StencilCropResult::SnapshotSizeDiscrepant:
        ui::MsgBox(croptext::SnapshotSizeDiscrepant(), ui::vbOKOnly, kTitle);
        return;
    case StencilCropResult::MaskSizeDiscrepant:
        ui::MsgBox(croptext::MaskSizeDiscrepant(), ui::vbOKOnly, kTitle);
        return;
    case StencilCropResult::OutsideImage:
        ui::MsgBox(croptext::OutsideImage(), ui::vbOKOnly, kTitle);
        return;
    case StencilCropResult::MissingBitmap:
        return;
    }
    FinishCrop();
    // Asked after FinishCrop, so the test looks at the cropped image. A result that is not
    // multicoloured may be a blank sheet, and the user is told so.
    if (!Viewport.DIB.IsMultiColorDIB(Viewport.DIB))
        ui::MsgBox(croptext::WhiteSheetReminder(), ui::vbOKOnly, kTitle);
}

// Expects the result in DIBtemp and releases it at the end. Its size must be read, and its pixels
// copied, before ClearUp. The snapshot comes after the changed mark, for the same reason as after
// a canvas change.
void frmQuillora::FinishCrop() {
    MainWindowHost().FlatAllToolsImages();
    Viewport.ViewportCleanse();
    Viewport.DIB.CreateBlankDIB(DIBtemp.DIBWidth(), DIBtemp.DIBHeight(), 32, 0xFFFFFF);
    DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIB);
    DIBtemp.ClearUp();
    Viewport.ViewportResize();
    ResetZoomToActualSize();
    MarkDirty(true);
    prepareRedo();
    UpdateSizeStatus();
}

// ---- small services ---------------------------------------------------------------------------------

void frmQuillora::NotifyMDIFormMove() {
    // Stands in for a mouse move when the main window is moved. The arguments are fixed values,
    // not a real pointer position.
    Form_MouseMove(1, 1, 1.0f, 1.0f);
}

void frmQuillora::MakePicSize(ui::PictureBox &inBox, double forW, double forH) {
    // The casts cut off the fraction, so 99.9 becomes 99. The size is meant for the inside of the
    // box, without its border.
    SizePictureBoxClient(inBox, int32_t(forW), int32_t(forH));
}
