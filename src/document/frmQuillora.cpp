// The document window's life cycle: load, activation, creation by mode, close question, unload,
// resize, progress forwarding, the document record's small operations and the undo snapshots.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"
#include "document/files/basLoadImage.h"

#include "document/imagecommands/frmQvStampOrBrush.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/MainWindowControls.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "app/basQvRegPro.h"
#include "codecs/icons/basICOaux.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {}

// Each item is handed a reference to its menu as the parent. Members are built in the order the
// class declares them, whatever the order of this list, so a menu has to be declared before its
// items.
frmQuillora::frmQuillora()
    : Viewport(*this, QStringLiteral("Viewport")), picAuto(*this, QStringLiteral("picAuto")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picTemp(*this, QStringLiteral("picTemp")),
      picTempMask(*this, QStringLiteral("picTempMask")), mnuFile(*this, QStringLiteral("mnuFile")),
      mnuFileSep1(mnuFile, QStringLiteral("mnuFileSep1")),
      mnuFileCloseCurrent(mnuFile, QStringLiteral("mnuFileCloseCurrent")),
      mnuFileCloseAll(mnuFile, QStringLiteral("mnuFileCloseAll")),
      mnuFileSep2(mnuFile, QStringLiteral("mnuFileSep2")),
      mnuFileExit(mnuFile, QStringLiteral("mnuFileExit")),
      mnuIconEditor(*this, QStringLiteral("mnuIconEditor")),
      mnuAnimatedGIF(*this, QStringLiteral("mnuAnimatedGIF")),
      mnuAnimatedGIFOpen(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFOpen")),
      mnuAnimatedGIFsep1(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep1")),
      mnuAnimatedGIFNew(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFNew")),
      mnuAnimatedGIFAuto(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFAuto")),
      mnuAnimatedGIFsep2(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep2")),
      mnuAnimatedGIFImport(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFImport")),
      mnuAnimatedGIFsep3(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep3")),
      mnuDigitalPhoto(*this, QStringLiteral("mnuDigitalPhoto")),
      mnuInquiry(*this, QStringLiteral("mnuInquiry")),
      mnuInquiryOriginal(mnuInquiry, QStringLiteral("mnuInquiryOriginal")),
      mnuInquiryColorCount(mnuInquiry, QStringLiteral("mnuInquiryColorCount")),
      mnuInquiryPalette(mnuInquiry, QStringLiteral("mnuInquiryPalette")),
      mnuInquirySep1(mnuInquiry, QStringLiteral("mnuInquirySep1")),
      mnuInquiryEXIF(mnuInquiry, QStringLiteral("mnuInquiryEXIF")),
      mnuInquiryAnimatedGIF(mnuInquiry, QStringLiteral("mnuInquiryAnimatedGIF")),
      mnuInquirySep2(mnuInquiry, QStringLiteral("mnuInquirySep2")),
      mnuInquiryStartPosCurrentScreen(mnuInquiry, QStringLiteral("mnuInquiryStartPosCurrentScreen")),
      mnuInquirySep3(mnuInquiry, QStringLiteral("mnuInquirySep3")),
      mnuInquiryFullFileSpec(mnuInquiry, QStringLiteral("mnuInquiryFullFileSpec")),
      mnuHelpTop(*this, QStringLiteral("mnuHelpTop")), mnuRotate(*this, QStringLiteral("mnuRotate")),
      mnuEffects(*this, QStringLiteral("mnuEffects")), mnuLayer(*this, QStringLiteral("mnuLayer")),
      mnuResize(*this, QStringLiteral("mnuResize")), mnuBPP(*this, QStringLiteral("mnuBPP")),
      mnuOptions(*this, QStringLiteral("mnuOptions")), mnuWindows(*this, QStringLiteral("mnuWindows")),
      mnuText(*this, QStringLiteral("mnuText")) {
    // These hidden boxes are drawing surfaces measured in pixels. picAuto, for one, receives the
    // clipboard picture on the first activation.
    for (ui::PictureBox *p : {&picAuto, &picNoAutoRedraw, &picTemp, &picTempMask}) {
        p->setVisible(false);
        p->setAutoRedraw(true);
        p->setScaleMode(ui::vbPixels);
        p->setBorderStyle(0);
    }
    picAuto.setAutoSize(true); // sizes itself to the picture it is given
    setCaption(QStringLiteral("Untitled"));
    buildMenus();
    buildEditMenus();
    buildImageMenus();
    buildOptionsAndWindowsMenus();
}

frmQuillora::~frmQuillora() = default;

// ---- load ---------------------------------------------------------------------------------------

void frmQuillora::Form_Load() {
    // While DocBusy is set, Form_Resize only notes that a resize came in; the canvas gets its
    // layout later, at the end of the first activation.
    DocBusy = true;
    ClearStatusPanels();
    // One of GDI+ and FreeImage is enough for the widest pattern; zlib counts only when neither is
    // there. The chosen pattern goes to the viewport and is used again by LoadImageFromFileToDIB.
    if (gGdiPlusAvailable || gFreeImageAvailable)
        AllowedExtensions = gPatternAllFormats;
    else if (gZlibAvailable)
        AllowedExtensions = gPatternZlibFormats;
    else
        AllowedExtensions = gPatternBasicFormats;
    Viewport.setFileExtAllowed(AllowedExtensions);
    DateOrderPattern = GetDateOrderPattern();
    Viewport.setMagnify(1);
    Viewport.setCanvasOp(20);
    Viewport.setHandScrollEnabled(true);
    Viewport.setFitInView(MainWindowHost().FitInValue());
    // These limits cap the canvas in layoutCanvas, where a value of 0 or less means no cap.
    CanvasMaxW = Viewport.CanvasMaxWidth();
    CanvasMaxH = Viewport.CanvasMaxHeight();
    // The smallest window is 280 by 210 pixels, kept in twips: at 15 twips a pixel that is 4200 by
    // 3150. Form_Resize enforces it.
    MinWindowWidth = int32_t(280 * ui::Screen::TwipsPerPixelX());
    MinWindowHeight = int32_t(210 * ui::Screen::TwipsPerPixelY());
    mnuHelpSub(2).setVisible(gFreeImageAvailable);
    mnuHelpSub(3).setVisible(gFreeImageAvailable);
    connectCanvasEvents();
    // No picture is made during the load. This flag makes the next complete Form_Activate do it,
    // from gOpenMode and gFileToOpen.
    firstActivation_ = true;
    DocBusy = false;
}

// ---- activation ---------------------------------------------------------------------------------

void frmQuillora::Form_Activate() {
    // An activation that arrives while ownModal_ is above zero is ignored. The test is repeated
    // after DoEvents, since the events handled there can raise the count or close the window.
    if (ownModal_ > 0)
        return;
    ui::DoEvents();
    if (!IsLoaded() || ownModal_ > 0)
        return;
    UnloadPanoramicAndColorChart();
    LoadFileHistoryMenu(); // (reading the list yields)
    if (!IsLoaded())
        return;
    LoadIconEditorHistoryMenu();
    LoadGIFaniHistoryMenu();
    IMainWindowHost &host = MainWindowHost();
    host.FlatAllToolsImages();
    SyncOptionsMenuChecks();
    testSetZoomButtons();
    UpdateGlassButton();
    // The scroll position is read before the viewport is resized and its options are applied
    // again, and put back after that, so switching windows does not move the picture.
    Viewport.GetScrollValues(savedScrollX_, savedScrollY_);
    // The two arrays run in parallel, so one index gives a window and its slot. A slot is in use
    // when Free is 0; Form_Unload sets it to -1 while the window object may still be in the array.
    for (size_t i = 0; i < gDocWindows.size() && i < gDocSlots.size(); ++i) {
        if (gDocSlots[i].Free != 0 || !gDocWindows[i])
            continue;
        auto *doc = dynamic_cast<frmQuillora *>(gDocWindows[i].get());
        if (!doc)
            continue;
        // Operation 20 is the one Form_Load starts with. Activating one document puts the other
        // open ones back to it as well.
        doc->Viewport.setCanvasOp(20);
        if (doc->Viewport.DIB.DIBhDIB()) {
            doc->Viewport.ViewportResize();
            // The tag tells this window from the others, so the flag goes on here and off in the
            // other open documents that hold an image. A window without an image is skipped.
            doc->Viewport.setFormIsActive(doc->Tag() == Tag());
        }
    }
    // The two settings travel in opposite directions: the main window shows this document's zoom,
    // but the document takes over the main window's fit-in-view value.
    UnderSettingControls([&] {
        host.ShowZoom(Viewport.Magnify());
        if (host.FitInValue() != Viewport.FitInView())
            Viewport.setFitInView(host.FitInValue());
    });
    ApplySessionOptionsToViewport();
    ApplyToolSettingsToViewport();
    UpdateAllowableMenusForScreenMode();
    updateEditButtons();
    AllowOrDisallowQuickScroll();
    if (Viewport.DIB.DIBhDIB()) {
        Viewport.SetScrollValues(savedScrollX_, savedScrollY_);
        host.setStatusPanel(0, Caption());
        UpdateSizeStatus();
        if (IsFormLoaded(QStringLiteral("frmQvFileBrowser")) && WindowState() != ui::vbMinimized)
            WindowRegistry::FileBrowserDoAlign();
    }
    // What stands above runs on each activation that gets this far, what follows just once. The
    // flag is cleared before the picture is made, so an activation raised by events in between
    // does not start a second creation.
    if (!firstActivation_ || !IsLoaded())
        return;

    // ---- first activation: the creation by mode --------------------------------------------------
    firstActivation_ = false;
    // The undo file names derive from the tag and must be set before a picture is made, because
    // making one already resets the history and calls prepareRedo.
    UndoStore.SetFileNames(Tag());
    // The request is copied from the globals first, since making the picture can run events during
    // which they may change.
    const int32_t mode = gOpenMode;
    const QString file = gFileToOpen;
    struct HandOver {
        int32_t mode;
        int16_t type;
        const char *caption;
    };
    // For these modes another part of the program leaves a picture in a file. Mode 8, for example,
    // loads it as type 1 and captions the window Untitled_GIFFrame. A mode found neither here nor
    // in the branches below makes no picture and does not count as a failure.
    static const HandOver handOvers[] = {{6, 2, "Untitled_DesktopRegion"}, {8, 1, "Untitled_GIFFrame"},
                                         {9, 1, "Untitled_FromIcon"},      {10, 1, "Untitled_FromANI"},
                                         {11, 1, "Untitled_FromAVI"},      {12, 1, "Untitled_ImageDiff"},
                                         {13, 2, "Untitled_SelTIFF"}};
    bool failed = false;
    if (mode == 1) {
        // The clipboard's picture becomes the image, a blank image when the clipboard holds none;
        // a paste that its own questions or limits end leaves the window without an image.
        if (PasteClipboardPicture(picAuto) && picAuto.Picture()) {
            PasteFromClipboard(1);
        } else {
            // CreateBlankImage takes its size from these globals, so the fallback of 320 by 200 is
            // written there.
            gImageWidth = 320;
            gImageHeight = 200;
            CreateBlankImage();
        }
    } else if (mode == 4) {
        // Mode 4 uses the size already held in gImageWidth and gImageHeight.
        CreateBlankImage();
    } else if (mode == 3 || mode == 5 || mode == 7) {
        // The file belongs to the user here, so unlike the hand-over files below it is not
        // deleted, and the picture is not marked changed.
        failed = !LoadOpenFile(file, 1, true);
    } else {
        for (const HandOver &h : handOvers) {
            if (h.mode != mode)
                continue;
            if (LoadOpenFile(file, h.type, false)) {
                // Once the hand-over file is deleted the picture exists only in this window.
                // Marking it changed makes closing ask first. The caption is set after the load
                // and then copied into the record.
                MarkDirty(true);
                setCaption(QString::fromUtf8(h.caption));
                Info.FileSpec = Caption();
                host.setStatusPanel(0, Caption());
                DeleteHandOverFile(file);
            } else {
                // The file is removed after a failed load too, so it does not stay behind in the
                // temporary folder.
                DeleteHandOverFile(file);
                failed = true;
            }
        }
    }
    // The window closed while its picture was made: nothing more of it is set up.
    if (!IsLoaded()) {
        // Each way out from here on sets the mode back to 0 and restores the pointer, so the next
        // window does not inherit this request or an hourglass.
        gOpenMode = 0;
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    // The slot is given up before Unload because Form_Unload runs events before it marks the slot
    // itself. Loops over the slots thus skip this window in the meantime.
    if (failed) {
        const int16_t slot = Slot();
        if (slot >= 0 && size_t(slot) < gDocSlots.size())
            gDocSlots[size_t(slot)].Free = -1;
        gOpenMode = 0;
        ui::Screen::setMousePointer(ui::vbDefault);
        Unload();
        return;
    }
    gOpenMode = 0;
    if (Viewport.DIB.DIBhDIB()) {
        Viewport.setAllowDragDropFile(true);
        int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
        if (Viewport.ViewportScreenMode() == 0 && Viewport.FitInView() == 1)
            Viewport.GetCurrentSaveDIBSize(w, h);
        host.setStatusPanel(4, QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    }
    // The loop above passed over this window while it had no image yet, so the flag is set here
    // for the new picture.
    Viewport.setFormIsActive(true);
    layoutCanvas();
    // The image was laid out in the new window's first size while it loaded; the quick-scroll
    // buttons follow the scroll bars of its size now.
    AllowOrDisallowQuickScroll();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// The file's folder must be the temporary folder itself, not one below it. With a temporary folder
// /tmp/q, the file /tmp/q/a.bmp is passed on for deletion and /tmp/q/sub/a.bmp is kept.
void frmQuillora::DeleteHandOverFile(const QString &inFile) {
    if (inFile.isEmpty())
        return;
    // Only a file inside the program's private temporary folder is ever deleted.
    const QFileInfo fi(inFile);
    // canonicalFilePath resolves links, so two spellings of one folder compare equal. It returns
    // an empty string for a path that does not exist; two such results would match, hence the
    // tests for empty before the comparison.
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    const QString temp = QFileInfo(ProgramTempFolder()).canonicalFilePath();
    // The comparison looks at the folder alone, so a link or a directory lying in the right folder
    // is refused separately.
    if (dir.isEmpty() || temp.isEmpty() || dir != temp || fi.isSymLink() || fi.isDir())
        return;
    DeleteFileIfAllowed(inFile);
}

// ---- blank image and the record's operations ----------------------------------------------------

void frmQuillora::CreateBlankImage() {
    // The caller sets gImageWidth and gImageHeight beforehand. The old image goes first, then the
    // new one is made, recorded and laid out.
    ui::Screen::setMousePointer(ui::vbHourglass);
    ClearDocumentImage();
    if (!IsLoaded()) { // closed while the old image went
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    ResetZoomToActualSize();
    Viewport.DIB.CreateBlankDIB(gImageWidth, gImageHeight, 32, 0xFFFFFF, false);
    newPictureShown();
    // Loaded and current size start out equal. No file stands behind the picture, so the file
    // fields are emptied and the name comes from the tag: tag 3 gives Untitled_3.
    Info.LoadedWidth = Info.CurrentWidth = gImageWidth;
    Info.LoadedHeight = Info.CurrentHeight = gImageHeight;
    Info.FileSpec = QStringLiteral("Untitled_") + Tag();
    Info.FileExt.clear();
    Info.FileColorCount = Info.FileBPP = Info.ImageColorCount = Info.ImageBPP = 0;
    Info.MultiImage = false;
    Info.Changed = true;
    MainWindowHost().setStatusPanel(0, Caption());
    UpdateSizeStatus();
    // The old picture's history is dropped before prepareRedo, so that undo cannot lead back into
    // a picture that is gone.
    ResetUndoHistory();
    prepareRedo();
    MainWindowHost().ShowZoom(1);
    Viewport.setFitInView(MainWindowHost().FitInValue());
    // Whether scroll bars show depends on zoom and fit, so the viewport is resized after both are
    // set, and the position goes to the origin only if a bar is visible.
    Viewport.ViewportResize();
    if (Viewport.HasScrollBarVisible())
        Viewport.SetScrollValues(0, 0, true, false);
    UpdateGlassButton();
    testSetZoomButtons();
    AllowOrDisallowQuickScroll();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// The closing DoEvents lets the user close the window in here, so a caller has to check IsLoaded
// before it goes on with the document.
void frmQuillora::ClearDocumentImage() {
    ClearStatusPanels();
    Viewport.ViewportCleanse();
    Viewport.DIB.ClearUp();
    DIBtemp.ClearUp();
    MainWindowHost().FlatAllToolsImages();
    picNoAutoRedraw.setPicture(nullptr);
    UnderSettingControls([] { MainWindowHost().ShowZoom(1); });
    Viewport.ViewportResize();
    ui::DoEvents();
}

void frmQuillora::CommitFloatingRegion() {
    // The commands put down what floats before they go on; a stroke or drag still held is work of
    // the same kind: it ends first as its release would end it (a region being moved lands where
    // the pointer is, then is put down).
    Viewport.FinishGestureInFlight();
    IMainWindowHost &host = MainWindowHost();
    if (Viewport.RegionMoveReady()) {
        // A region that was selected but neither pasted nor moved leaves the picture as it was, so
        // it adds no undo step and does not mark the document changed. The tool goes back to
        // operation 20 either way.
        if (Viewport.RegionPastedOrMoved()) {
            MarkDirty(true);
            prepareRedo();
        }
        host.FlatAllToolsImages();
        Viewport.setCanvasOp(20);
        updateEditButtons();
    } else {
        host.FlatAllToolsImages();
    }
    UpdateGlassButton();
}

// At most one shape is dropped per call, tested in the order arc, Bezier, polygon. The result
// tells the caller whether there was one, and the viewport is refreshed only then.
bool frmQuillora::AbortUnfinishedShape() {
    bool aborted = false;
    if (Viewport.ArcInProgress()) {
        Viewport.ArcAbort();
        aborted = true;
    } else if (Viewport.BezierInProgress()) {
        Viewport.BezierAbort();
        aborted = true;
    } else if (Viewport.PolygonInProgress()) {
        Viewport.PolygonAbort();
        aborted = true;
    }
    if (aborted)
        Viewport.ViewportResize();
    return aborted;
}

// Without an image the answer is no, even if the changed flag is still set.
bool frmQuillora::IsImageChanged() const {
    return Viewport.DIB.DIBhDIB() && Info.Changed;
}

// The result covers only what still floats or is unclosed. A stroke finished in here shows up in
// Info.Changed instead, so a caller has to look at both.
bool frmQuillora::SettleUnsavedWork() {
    if (!Viewport.DIB.DIBhDIB())
        return false;
    // A stroke still being drawn is the picture's change as much as a finished one: its release
    // puts it into the image and the undo, and marks the document changed.
    Viewport.FinishGestureInFlight();
    // A pasted or moved region still floating changes the picture once it is put down, and so does
    // a shape in progress once it is closed.
    return Viewport.ChangePending();
}

bool frmQuillora::MayLeavePicture() {
    // This runs first and into a variable, because finishing a stroke can set the changed flag
    // that IsImageChanged reads next.
    const bool pending = SettleUnsavedWork();
    if ((pending || IsImageChanged()) && !AskSaveCurr())
        return false;
    // The command that asked may go on to replace the picture through a road that asks too (a
    // load): the answer holds for it, for this picture, until the command has returned.
    leaveGranted_.give(*this, pictureSerial_);
    return true;
}

// The permission is bound to the picture's serial number. If a different picture has come in
// since, it no longer holds and the question is put again.
bool frmQuillora::MayReplacePicture() {
    if (leaveGranted_.holds(pictureSerial_))
        return true;
    return MayLeavePicture();
}

// Yes means going on without the changes; nothing is saved here. MayLeavePicture calls this only
// when there is something to lose.
bool frmQuillora::AskSaveCurr() {
    return ui::MsgBox(QStringLiteral("Current picture not saved yet.  Proceed still?"),
                      ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbNo;
}

// The state is kept twice, in the document's record and in its slot, where -1 stands for true.
// With a slot number outside the array only the record is updated.
void frmQuillora::MarkDirty(bool inDirty) {
    Info.Changed = inDirty;
    const int16_t slot = Slot();
    if (slot >= 0 && size_t(slot) < gDocSlots.size())
        gDocSlots[size_t(slot)].Dirty = inDirty ? -1 : 0;
}

// Panel 3 shows the image's own size and panel 4 the displayed one: 400 x 300 at magnification 2
// gives 800 x 600 in panel 4.
void frmQuillora::UpdateSizeStatus() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    Info.CurrentWidth = Viewport.DIB.DIBWidth();
    Info.CurrentHeight = Viewport.DIB.DIBHeight();
    IMainWindowHost &host = MainWindowHost();
    host.setStatusPanel(3, QString::number(Info.CurrentWidth) + QStringLiteral(" x ") +
                               QString::number(Info.CurrentHeight));
    int32_t w = Info.CurrentWidth * Viewport.Magnify(), h = Info.CurrentHeight * Viewport.Magnify();
    // In fit-in-view the magnification does not give the displayed size, so the viewport supplies
    // both numbers and the products above are overwritten.
    if (Viewport.ViewportScreenMode() == 0 && Viewport.FitInView() == 1)
        Viewport.GetCurrentSaveDIBSize(w, h);
    host.setStatusPanel(4, QString::number(w) + QStringLiteral(" x ") + QString::number(h));
}

// ---- close question and unload ---------------------------------------------------------------------

void frmQuillora::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    (void)UnloadMode;
    // A Cancel of -1 keeps the window open. When gClosingAll is set, this window neither asks nor
    // settles a stroke in progress.
    if (gClosingAll == 0 && !MayLeavePicture())
        Cancel = -1;
}

void frmQuillora::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    UnloadPanoramicAndColorChart();
    // The window object outlives the unload, so its destructor cannot be relied on to free the
    // image memory now; the buffers and codecs are emptied by hand.
    Viewport.DIB.ClearUp();
    DIBtemp.ClearUp();
    DIBtempMask.ClearUp();
    scratch_.ClearUp();
    cICO.ClearUp();
    cGIF_.ClearUp();
    cPNG_.ClearUp();
    cTGA_.ClearUp();
    cPCX_.ClearUp();
    cANI_.ClearUp();
    cTIFF_.ClearUp();
    ui::DoEvents();
    DeleteUndoFiles();
    IMainWindowHost &host = MainWindowHost();
    host.FlatAllToolsImages();
    UpdateGlassButton();
    // The slot is marked free before the open documents are counted, so that the window being
    // closed does not keep the main window from its reset.
    const int16_t slot = Slot();
    if (slot >= 0 && size_t(slot) < gDocSlots.size())
        gDocSlots[size_t(slot)].Free = -1;
    if (CountOpenDocuments() <= 0) {
        ClearStatusPanels();
        host.ResetAfterLastDocument();
    }
    // The registry keeps the window object until the slot is reused (it is being unloaded now).
}

void frmQuillora::ClearStatusPanels() {
    MainWindowHost().ClearStatusPanels();
}

// ---- resize, mouse, progress -----------------------------------------------------------------------

void frmQuillora::Form_Resize() {
    if (DocBusy) {
        resizeSkipped_ = true; // laid out once the work ends
        return;
    }
    resizeSkipped_ = false;
    if (WindowState() == ui::vbMinimized) {
        // Minimizing acts like a click on the last tool button: with 12 buttons that is index 11.
        Do_imgToolsClick(int16_t(MainWindowHost().ToolButtonCount() - 1));
        return;
    }
    // Only a normal window is held to the minimum. The limit applies to the outer size while
    // setWidth and setHeight take the inner one, so the frame is taken off first.
    if (WindowState() == ui::vbNormal) {
        // The window's width and height with its frame.
        if (OuterWidth() <= MinWindowWidth)
            setWidth(ClientWidthWithin(MinWindowWidth));
        if (OuterHeight() <= MinWindowHeight)
            setHeight(ClientHeightWithin(MinWindowHeight));
    }
    // The layout comes first because the quick-scroll buttons and the size panel below depend on
    // its result.
    layoutCanvas();
    // The quick-scroll buttons follow the scroll bars the new size shows or hides; they are the
    // active document's, so a window resized behind it (arranging, tiling) leaves them alone.
    if (IsLoaded() && Viewport.FormIsActive())
        AllowOrDisallowQuickScroll();
    RepaintPanoramic();
    if (Viewport.DIB.DIBhDIB()) {
        int32_t w = Viewport.DIB.DIBWidth() * Viewport.Magnify(),
                h = Viewport.DIB.DIBHeight() * Viewport.Magnify();
        if (Viewport.ViewportScreenMode() == 0 && Viewport.FitInView() == 1)
            Viewport.GetCurrentSaveDIBSize(w, h);
        MainWindowHost().setStatusPanel(4, QString::number(w) + QStringLiteral(" x ") + QString::number(h));
        // Maximizing shifts the picture inside the window, so a floating region or the nodes of a
        // Bezier curve in progress get their positions worked out again.
        if (WindowState() == ui::vbMaximized) {
            if (Viewport.RegionMoveReady() || Viewport.CanvasOp() == 18)
                Viewport.AdjRegionDispPos_After_FormMax();
            else if (Viewport.CanvasOp() == 6)
                Viewport.updateBezierNodePositions();
        }
    }
}

// A margin of 2 on each side takes 4 off the inner size: 804 gives 800, or 600 if CanvasMaxW is
// 600. An inner size below 4 gives 0 rather than a negative one, and 1e9 stands in for a missing
// cap.
void frmQuillora::layoutCanvas() {
    const double w = std::min<double>(std::max(0.0, ScaleWidth() - 4), CanvasMaxW > 0 ? CanvasMaxW : 1e9);
    const double h = std::min<double>(std::max(0.0, ScaleHeight() - 4), CanvasMaxH > 0 ? CanvasMaxH : 1e9);
    Viewport.Move(2, 2, w, h);
    if (Viewport.DIB.DIBhDIB())
        Viewport.ViewportResize();
}

void frmQuillora::Form_MouseMove(int16_t, int16_t, float, float) {
    if (!Viewport.DIB.DIBhDIB() || Viewport.CanvasOp() != 20)
        return;
    // The lines are cleared in the other open documents too, not just in this one. An empty array
    // entry is harmless, as dynamic_cast turns null into null.
    for (size_t i = 0; i < gDocWindows.size() && i < gDocSlots.size(); ++i)
        if (gDocSlots[i].Free == 0)
            if (auto *doc = dynamic_cast<frmQuillora *>(gDocWindows[i].get()))
                doc->Viewport.ClearXYlines();
    // Both the controls object and the grid container may be absent, so each is tested before use.
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && mc->picGridContainer)
        mc->picGridContainer->setVisible(false);
    MainWindowHost().setStatusPanel(2, QString());
    if (Viewport.TranslucencyPending())
        Viewport.UpdateRegionDragging_Process_Translucent();
}

// The three progress sources below share the main window's one bar. Each passes its value through
// unchanged, and its end handler puts the bar back to 0.
void frmQuillora::cPAL_Progress(int32_t p) {
    MainWindowHost().setProgressValue(p);
}
void frmQuillora::cPAL_ProgressEnd() {
    MainWindowHost().setProgressValue(0);
}
void frmQuillora::cPalDither_Progress(int32_t p) {
    MainWindowHost().setProgressValue(p);
}
void frmQuillora::cPalDither_ProgressEnd() {
    MainWindowHost().setProgressValue(0);
}
void frmQuillora::cFilter_Progress(int32_t p) {
    MainWindowHost().setProgressValue(p);
}
void frmQuillora::cFilter_ProgressEnd() {
    MainWindowHost().setProgressValue(0);
}

// ---- registration ----------------------------------------------------------------------------------

void RegisterDocumentWindows() {
    // The registry makes windows through these factories without knowing their classes, so this
    // has to run before the first document or stamp window is asked for. Each call builds a new
    // object and hands over its ownership.
    WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvStampOrBrush"),
                                   [] { return std::make_unique<frmQvStampOrBrush>(); });
}

bool frmQuillora::LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB) {
    // The leading colons select the global function; without them the name would be looked up in
    // this class first. AllowedExtensions is filled in Form_Load, so the window must have been
    // loaded before this is used.
    return ::LoadImageFromFileToDIB(inFileSpec, inDIB, AllowedExtensions);
}
