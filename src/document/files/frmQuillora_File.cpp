// The document window's menus: File (new, open, browse, recent files, converters, multi-page TIFF,
// close, exit), Icon Editor and Animated GIF (hand-over to the editors), Help.
#include "core/ProgramText.h"
#include "document/files/frmQuillora_History.h"
#include "document/frmQuillora.h"
#include "document/frmQuillora_MenuItems.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QKeySequence>

namespace {

const QString kIconFilter = QStringLiteral("(ico,cur)|*.ico;*.cur|(ico)|*.ico|(cur)|*.cur|");
const QString kGIFFilter = QStringLiteral("(gif)|*.gif|");
// The File menu's item that opens the Browse submenu.
constexpr int16_t kFileBrowseItem = 4;

using docmenu::ctrl;
using docmenu::items;

void history(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent) {
    for (int16_t i = 0; i <= 8; ++i) {
        ui::Menu &m = arr.Add(i, parent);
        m.setCaption(i == 0 ? QStringLiteral("-") : QString::number(i));
        m.setVisible(false);
    }
}

bool fileThere(const QString &p) {
    return !p.isEmpty() && FileExists(p);
}

void connectIndexed(ui::ControlArray<ui::Menu> &arr, std::function<void(int16_t)> f) {
    arr.connect(&ui::Menu::Click, std::move(f));
}

// The one document window open, as the single-document mode has it (nullptr when none is).
DocumentWindow *OpenDocumentWindow() {
    for (size_t i = 0; i < gDocSlots.size() && i < gDocWindows.size(); ++i)
        if (gDocSlots[i].Free == 0 && gDocWindows[i] && gDocWindows[i]->IsLoaded())
            return gDocWindows[i].get();
    return nullptr;
}

// A new blank picture in a document window of its own, its size asked first (inW x inH proposed).
void NewPictureInWindowOfItsOwn(int32_t inW, int32_t inH) {
    gImageWidth = inW;
    gImageHeight = inH;
    gDialogMode = 0;
    gCancelFlag = 0;
    if (!WindowRegistry::ShowModal(QStringLiteral("frmQvSizeOfNew")) || gCancelFlag == -1)
        return;
    gOpenMode = 4;
    gFileToOpen.clear();
    const int16_t slot = AllocDocumentSlot();
    if (slot >= 0)
        ShowDocumentInSlot(slot, QStringLiteral("Untitled_") + QString::number(slot + 1));
}

// A file in a document window of its own.
void OpenInWindowOfItsOwn(const QString &inPath) {
    gOpenMode = 3;
    gFileToOpen = inPath;
    const int16_t slot = AllocDocumentSlot();
    if (slot >= 0)
        ShowDocumentInSlot(slot, ShortenPathForDisplay(inPath, 80));
}

// The ends of New, Open, Open In Existing Window and a recent file chosen on a picture that went
// (its window closed, or another picture came into it) before the command could run: the command
// is no leave of the picture now on show, so its picture comes in a window of its own; in the
// single-document mode the one document open takes it, after that document's own question.
void NewElsewhere() {
    if (gSDIOnly != 0)
        if (DocumentWindow *d = OpenDocumentWindow()) {
            d->doFileNew();
            return;
        }
    UnloadToolWindows();
    CheckLowMemory();
    NewPictureInWindowOfItsOwn(640, 480);
}

void OpenFileElsewhere(const QString &inPath) {
    if (gSDIOnly != 0)
        if (DocumentWindow *d = OpenDocumentWindow()) {
            d->LoadOpenFile(inPath, 1, true);
            return;
        }
    OpenInWindowOfItsOwn(inPath);
}

void OpenElsewhere() {
    UnloadToolWindows();
    CheckLowMemory();
    const QString path = WindowRegistry::ShowOpenDialog(gOpenFilter);
    if (!path.isEmpty())
        OpenFileElsewhere(path);
}

void OpenRecentFileElsewhere(const QString &inPath) {
    if (!FileExists(inPath)) {
        ui::MsgBox(inPath + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
        return;
    }
    UnloadToolWindows();
    CheckLowMemory();
    OpenFileElsewhere(inPath);
}

// Close All and Exit, which concern every window, not only the one they were chosen on: they need
// no window of their own. An exit the user has allowed is under way while gClosingAll is -1 (its
// main window's unload comes next): it takes every window, so neither command asks again then.
void CloseAllDocuments() {
    if (gClosingAll == -1)
        return;
    UnloadToolWindows();
    if (AnyDocumentUnsaved() &&
        ui::MsgBox(
            QStringLiteral(
                "Changes to one or more files have not been saved yet.\r\nProceed to close all windows?"),
            ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    gClosingAll = -1;
    UnloadAllDocuments();
    gClosingAll = 0;
}

void ExitProgram() {
    if (gClosingAll == -1)
        return;
    UnloadToolWindows();
    if (AnyDocumentUnsaved() &&
        ui::MsgBox(QStringLiteral(
                       "Changes to one or more files have not been saved yet.\r\nProceed to exit program?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    gClosingAll = -1;
    MainWindowHost().mnuFileExit_Click();
}

} // namespace

void frmQuillora::buildMenus() {
    mnuFile.setCaption(QStringLiteral("&File"));
    items(mnuFileSub, mnuFile,
          {"&New ....",
           "&Open ....",
           "Open  -  In &Existing Window ....",
           "-",
           "&Browse To Load Or Slide Show",
           "-",
           "Save As BMP",
           "Save As TGA  ....",
           "Save As PCX  ....",
           "-",
           "Save As JPG ",
           "Save As GIF",
           "Save As PNG",
           "Save As TIFF",
           "-",
           "Save As Others",
           "-",
           "&Multi-Page TIFF",
           "Find Differences Bet&ween Two Images ....",
           "-",
           "File For&mat Converter  (Upto 32-BPP)",
           "-",
           "&Print ...."});
    mnuFileSub(0).setShortcut(ctrl(Qt::Key_N));
    mnuFileSub(1).setShortcut(ctrl(Qt::Key_O));
    mnuFileSub(2).setShortcut(ctrl(Qt::Key_J));
    mnuFileSub(22).setShortcut(ctrl(Qt::Key_P));
    items(mnuFileBrowseSub, mnuFileSub(4),
          {"At &Fit-In View Mode", "At &Paint Mode", "At &Current View Or Paint Mode"});
    mnuFileBrowseSub(0).setShortcut(ctrl(Qt::Key_Q));
    mnuFileBrowseSub(2).setShortcut(ctrl(Qt::Key_B));
    items(mnuFileSaveBMPSub, mnuFileSub(6), {"&Per Actual Color Depth Of Image ....", "&Select Optional"});
    items(mnuFileSaveBMPSubSub, mnuFileSaveBMPSub(1),
          {"&Save Paletted Image As 24-BPP ....", "-", "&Convert To 8-BPP Color Depth  ....", "-",
           "&Per Actual Color Depth Of Image ...."});
    items(mnuFileSaveAsOthersSub, mnuFileSub(15),
          {"Save As ICO   (Region Or Whole) ....", "Save As CUR  (Region Or Whole) ....", "-",
           "Save As EMF ....", "Save As JP2 ...."});
    items(mnuFileMultiPageTIFFSub, mnuFileSub(17),
          {"&Select Or Split-Save Multi-Page TIFF ....", "&Assemble Image Files Into Multi-Page TIFF ...."});
    // Assembling has no command of its own yet: the item stays disabled.
    mnuFileMultiPageTIFFSub(1).setEnabled(false);
    items(mnuFileSubFileConvertSub, mnuFileSub(20),
          {"&Convert Single File  (Upto 32-BPP)  ....", "-", "&Batch Convert  (Upto 32-BPP)"});
    items(mnuFileBatchConvertSub, mnuFileSubFileConvertSub(2),
          {"Convert To &BMP  (Upto 32-BPP)  ....", "Convert To &PNG  (Upto 32-BPP)  ....",
           "Convert To &TIFF  (Auto 32, 24, 8, 4 Or 1 BPP)  ....",
           "Convert To TG&A  (Auto 32, 24 Or 8 BPP)  ....", "Convert To P&CX   (Auto  24, 8 Or 1-BPP)  ....",
           "-", "Convert To &JPG ....", "Convert To &GIF ...."});
    history(mnuFileHistory, mnuFile);
    mnuFileSep1.setCaption(QStringLiteral("-"));
    mnuFileCloseCurrent.setCaption(QStringLiteral("&Close Current Window"));
    mnuFileCloseCurrent.setShortcut(ctrl(Qt::Key_T));
    mnuFileCloseAll.setCaption(QStringLiteral("Close &All Windows"));
    mnuFileCloseAll.setShortcut(ctrl(Qt::Key_W));
    mnuFileSep2.setCaption(QStringLiteral("-"));
    mnuFileExit.setCaption(QStringLiteral("E&xit Program"));
    mnuFileSep1.placeAfter(mnuFileHistory(8));
    mnuFileCloseCurrent.placeAfter(mnuFileSep1);
    mnuFileCloseAll.placeAfter(mnuFileCloseCurrent);
    mnuFileSep2.placeAfter(mnuFileCloseAll);
    mnuFileExit.placeAfter(mnuFileSep2);

    mnuIconEditor.setCaption(QStringLiteral("&Icon Editor"));
    items(mnuIconEditorSub, mnuIconEditor,
          {"Invoke Icon &Editor ....", "-", "Open &ICO/CUR (Icon/Cursor) File  ...."});
    mnuIconEditorSub(0).setShortcut(ctrl(Qt::Key_E));
    mnuIconEditorSub(2).setShortcut(ctrl(Qt::Key_I));
    history(mnuFileHistoryIconEditor, mnuIconEditor);

    mnuAnimatedGIF.setCaption(QStringLiteral("&Animated GIF"));
    mnuAnimatedGIFOpen.setCaption(QStringLiteral("Open Animated &GIF File ...."));
    mnuAnimatedGIFOpen.setShortcut(ctrl(Qt::Key_G));
    for (ui::Menu *m : {&mnuAnimatedGIFsep1, &mnuAnimatedGIFsep2, &mnuAnimatedGIFsep3})
        m->setCaption(QStringLiteral("-"));
    mnuAnimatedGIFNew.setCaption(QStringLiteral("New &Animated GIF File"));
    items(mnuAnimatedGIFNewSub, mnuAnimatedGIFNew,
          {"&Assemble Frames From Files ....", "&Create Blank First Frame ....",
           "&Load First Frame From GIF File ...."});
    mnuAnimatedGIFAuto.setCaption(QStringLiteral("Auto-Generate  &Frame Series ...."));
    mnuAnimatedGIFImport.setCaption(QStringLiteral("&Import ANI / AVI To Animated GIF"));
    items(mnuAnimatedGIFImportSub, mnuAnimatedGIFImport,
          {"Import From Animated &Cursor (ANI) ....", "Import From &Windows AVI ...."});
    history(mnuFileHistoryGIFani, mnuAnimatedGIF);

    mnuDigitalPhoto.setCaption(QStringLiteral("Digi&Photo"));
    items(mnuDigitalPhotoSub, mnuDigitalPhoto,
          {"&Browse ", "-", "&Read EXIF Data ....", "-", "&Erase (Cut) EXIF Data of Current File ....",
           "&Bulk Erase EXIF Data of Files in Folder ....", "-",
           "&Stamp Photos With EXIF Dates (&&/Or Text) ....", "-",
           "Synchronize &File Time To EXIF Time / Select Photos By Date  ....", "-",
           "Streamline &Image Size / Create Thumbnails ...."});
    items(mnuDigiPhotoBrowseSub, mnuDigitalPhotoSub(0),
          {"At &Fit-In View Mode", "At &Paint Mode", "At &Current View Or Paint Mode"});
    mnuDigiPhotoBrowseSub(0).setShortcut(ctrl(Qt::Key_F));

    mnuInquiry.setCaption(QStringLiteral("I&nquiry"));
    mnuInquiryOriginal.setCaption(QStringLiteral("&General Properties"));
    mnuInquiryOriginal.setShortcut(QKeySequence(Qt::Key_F9));
    mnuInquiryColorCount.setCaption(QStringLiteral("&Colors Count"));
    mnuInquiryPalette.setCaption(QStringLiteral("&Palette ...."));
    mnuInquiryEXIF.setCaption(QStringLiteral("Show &EXIF Info  (If JPG With EXIF)  ...."));
    mnuInquiryEXIF.setShortcut(QKeySequence(Qt::Key_F6));
    mnuInquiryAnimatedGIF.setCaption(QStringLiteral("Show In &Animated GIF Editor (If Animated GIF) ...."));
    mnuInquiryAnimatedGIF.setShortcut(QKeySequence(Qt::Key_F7));
    mnuInquiryStartPosCurrentScreen.setCaption(
        QStringLiteral("&Size of Current Viewport && Start Position Of Image"));
    mnuInquiryFullFileSpec.setCaption(QStringLiteral("&Full File Path"));
    for (ui::Menu *m : {&mnuInquirySep1, &mnuInquirySep2, &mnuInquirySep3})
        m->setCaption(QStringLiteral("-"));

    mnuHelpTop.setCaption(QStringLiteral("&Help"));
    items(mnuHelpSub, mnuHelpTop, {"&Help ....", "&About ....", "-", "Ac&knowledgement ...."});
    mnuHelpSub(0).setShortcut(QKeySequence(Qt::Key_F1));

    mnuFile.Click.connect([this] { mnuFile_Click(); });
    connectIndexed(mnuFileSub, [this](int16_t i) { mnuFileSub_Click(i); });
    connectIndexed(mnuFileBrowseSub, [this](int16_t i) { mnuFileBrowseSub_Click(i); });
    connectIndexed(mnuFileSaveBMPSub, [this](int16_t i) { mnuFileSaveBMPSub_Click(i); });
    connectIndexed(mnuFileSaveBMPSubSub, [this](int16_t i) { mnuFileSaveBMPSubSub_Click(i); });
    connectIndexed(mnuFileHistory, [this](int16_t i) { mnuFileHistory_Click(i); });
    connectIndexed(mnuFileMultiPageTIFFSub, [this](int16_t i) { mnuFileMultiPageTIFFSub_Click(i); });
    connectIndexed(mnuFileSubFileConvertSub, [this](int16_t i) { mnuFileSubFileConvertSub_Click(i); });
    connectIndexed(mnuFileBatchConvertSub, [this](int16_t i) { mnuFileBatchConvertSub_Click(i); });
    mnuFileCloseCurrent.Click.connect([this] { mnuFileCloseCurrent_Click(); });
    mnuFileCloseAll.Click.connect([this] { mnuFileCloseAll_Click(); });
    mnuFileExit.Click.connect([this] { mnuFileExit_Click(); });
    connectIndexed(mnuIconEditorSub, [this](int16_t i) { mnuIconEditorSub_Click(i); });
    connectIndexed(mnuFileHistoryIconEditor, [this](int16_t i) { mnuFileHistoryIconEditor_Click(i); });
    mnuAnimatedGIFOpen.Click.connect([this] { mnuAnimatedGIFOpen_Click(); });
    connectIndexed(mnuAnimatedGIFNewSub, [this](int16_t i) { mnuAnimatedGIFNewSub_Click(i); });
    mnuAnimatedGIFAuto.Click.connect([this] { mnuAnimatedGIFAuto_Click(); });
    connectIndexed(mnuAnimatedGIFImportSub, [this](int16_t i) { mnuAnimatedGIFImportSub_Click(i); });
    connectIndexed(mnuFileHistoryGIFani, [this](int16_t i) { mnuFileHistoryGIFani_Click(i); });
    connectIndexed(mnuDigitalPhotoSub, [this](int16_t i) { mnuDigitalPhotoSub_Click(i); });
    connectIndexed(mnuDigiPhotoBrowseSub, [this](int16_t i) { mnuDigiPhotoBrowseSub_Click(i); });
    mnuInquiry.Click.connect([this] { mnuInquiry_Click(); });
    mnuInquiryOriginal.Click.connect([this] { mnuInquiryOriginal_Click(); });
    mnuInquiryColorCount.Click.connect([this] { mnuInquiryColorCount_Click(); });
    mnuInquiryPalette.Click.connect([this] { mnuInquiryPalette_Click(); });
    mnuInquiryEXIF.Click.connect([this] { mnuInquiryEXIF_Click(); });
    mnuInquiryAnimatedGIF.Click.connect([this] { mnuInquiryAnimatedGIF_Click(); });
    mnuInquiryStartPosCurrentScreen.Click.connect([this] { mnuInquiryStartPosCurrentScreen_Click(); });
    mnuInquiryFullFileSpec.Click.connect([this] { mnuInquiryFullFileSpec_Click(); });
    mnuHelpTop.Click.connect([this] { mnuHelpTop_Click(); });
    connectIndexed(mnuHelpSub, [this](int16_t i) { mnuHelpSub_Click(i); });
}

// ---- recent-file menus -------------------------------------------------------------------------------

namespace {
// Reads one list from the settings file into its program-wide array and its menu items.
void LoadHistoryMenu(ui::ControlArray<ui::Menu> &menu, const QString &section, int16_t list) {
    FileHistoryArray entries = MainWindowHost().FileHistory(list);
    HistoryMenuItems items;
    for (int16_t i = 0; i <= 8; ++i) {
        items[size_t(i)].Caption = menu(i).Caption();
        items[size_t(i)].Visible = menu(i).Visible();
        items[size_t(i)].Enabled = menu(i).Enabled();
    }
    LoadHistoryList(SettingsFilePath(), section, entries, items, [] { ui::DoEvents(); });
    MainWindowHost().setFileHistory(list, entries);
    for (int16_t i = 0; i <= 8; ++i) {
        ui::Menu &m = menu(i);
        if (i > 0)
            m.setCaption(items[size_t(i)].Caption);
        m.setVisible(items[size_t(i)].Visible);
        m.setEnabled(items[size_t(i)].Enabled);
    }
}
} // namespace

void frmQuillora::LoadFileHistoryMenu() {
    LoadHistoryMenu(mnuFileHistory, FileHistorySection(), 0);
}
void frmQuillora::LoadIconEditorHistoryMenu() {
    LoadHistoryMenu(mnuFileHistoryIconEditor, IconEditorHistorySection(), 1);
}
void frmQuillora::LoadGIFaniHistoryMenu() {
    LoadHistoryMenu(mnuFileHistoryGIFani, GIFaniHistorySection(), 2);
}

void frmQuillora::AddToFileHistory(const QString &inFileSpec) {
    AddPathToFileHistory(SettingsFilePath(), inFileSpec);
    LoadFileHistoryMenu();
}

void frmQuillora::GetFileDates(const QString &inFileSpec, QString &outCreated, QString &outModified) const {
    ::GetFileDates(inFileSpec, DateOrderPattern, outCreated, outModified);
}

// ---- File menu ---------------------------------------------------------------------------------------

void frmQuillora::mnuFile_Click() {
    const bool has = Viewport.DIB.DIBhDIB() != 0;
    for (int16_t i = 0; i <= 22; ++i) {
        if (i == 3 || i == 5 || i == 9 || i == 14 || i == 16 || i == 19 || i == 21 || i == 18 || i == 20)
            continue;
        if (i == 17)
            mnuFileSub(i).setEnabled(gFreeImageAvailable || gGdiPlusAvailable);
        else
            mnuFileSub(i).setEnabled(has);
    }
}

void frmQuillora::mnuFileSub_Click(int16_t Index) {
    // The Browse submenu opening (by its shortcut too) leaves the picture as it is: its items ask
    // about a stroke still held, a shape in progress or a floating region before they leave it,
    // and put nothing back or down when the answer is No.
    if (Index == kFileBrowseItem)
        return;
    // New, Open and Open In Existing Window chosen while work of this window yields: they run,
    // and ask, once that work has returned, on the picture they were chosen on; when it has gone
    // meanwhile, a new picture or the file picked comes in a window of its own.
    if (Index >= 0 && Index <= 2 &&
        AfterWorkBeneath([this, Index] { mnuFileSub_Click(Index); },
                           [Index] { Index == 0 ? NewElsewhere() : OpenElsewhere(); }))
        return;
    // A command that replaces the picture asks first; the shape in progress and the floating
    // region are left as they are when the answer is No.
    if ((Index == 2 || ((Index == 0 || Index == 1) && gSDIOnly != 0)) && !MayLeavePicture())
        return;
    AbortUnfinishedShape();
    if (Index != 15)
        CommitFloatingRegion();
    switch (Index) {
    case 0:
        doFileNew();
        break;
    case 1:
        doFileOpen();
        break;
    case 2:
        OpenInExistingWindow();
        break;
    case 7:
        SaveAsTGA();
        break;
    case 8:
        SaveAsPCX();
        break;
    case 15:
        mnuFileSaveAsOthersSub(3).setEnabled(false);
        break;
    case 18:
        ShowImageDifferences();
        break;
    case 22:
        PrintImage();
        break;
    default:
        break;
    }
}

void frmQuillora::doFileNew() {
    // The toolbar's New comes here directly: it waits for work beneath as the menu's does, and in
    // the single-document mode, where the new picture takes this one's place, asks first.
    if (AfterWorkBeneath([this] { doFileNew(); }, [] { NewElsewhere(); }))
        return;
    if (gSDIOnly != 0 && !MayReplacePicture())
        return;
    UnloadToolWindows();
    CheckLowMemory();
    if (gSDIOnly != 0) {
        const int16_t a =
            ui::MsgBox(QStringLiteral("You have set SDI in Options menu.  Switch back to MDI?\r\n"
                                      "(Othersie size of new Viewport will be per existing "
                                      "Viewport,\r\nunless you close the existing Viewport first.)\r\n"),
                       ui::vbYesNoCancel | ui::vbQuestion, kTitle);
        if (a == ui::vbCancel)
            return;
        if (a == ui::vbYes) {
            // The Options menu's single-document item switched off, with its mark and status panel.
            SyncOptionsMenuChecks();
            mnuOptionsSub_Click(1);
        }
    }
    if (gSDIOnly != 0) {
        gImageWidth = Viewport.DIB.DIBhDIB() ? Viewport.DIB.DIBWidth() : 640;
        gImageHeight = Viewport.DIB.DIBhDIB() ? Viewport.DIB.DIBHeight() : 480;
        gFileToOpen.clear();
        MarkDirty(false);
        setCaption(QStringLiteral("Untitled_") + Tag());
        MainWindowHost().setStatusPanel(0, Caption());
        CreateBlankImage();
        return;
    }
    NewPictureInWindowOfItsOwn(Viewport.DIB.DIBhDIB() ? Viewport.DIB.DIBWidth() : 640,
                               Viewport.DIB.DIBhDIB() ? Viewport.DIB.DIBHeight() : 480);
}

void frmQuillora::doFileOpen() {
    // As doFileNew: the toolbar's Open waits and, where the file takes this picture's place, asks
    // before its open dialog, as the menu's Open does.
    if (AfterWorkBeneath([this] { doFileOpen(); }, [] { OpenElsewhere(); }))
        return;
    if (gSDIOnly != 0 && !MayReplacePicture())
        return;
    UnloadToolWindows();
    CheckLowMemory();
    const QString path = WindowRegistry::ShowOpenDialog(gOpenFilter);
    if (path.isEmpty())
        return;
    if (gSDIOnly != 0) {
        LoadOpenFile(path, 1, true);
        return;
    }
    OpenInWindowOfItsOwn(path);
}

void frmQuillora::OpenInExistingWindow() {
    UnloadToolWindows();
    CheckLowMemory();
    const QString path = WindowRegistry::ShowOpenDialog(gOpenFilter);
    if (path.isEmpty())
        return;
    MainWindowHost().FlatAllToolsImages();
    LoadOpenFile(path, 1, true);
}

void frmQuillora::mnuFileBrowseSub_Click(int16_t Index) {
    // Browsing leaves the picture: chosen on one that has gone before it could run, it is dropped.
    if (AfterWorkBeneath([this, Index] { mnuFileBrowseSub_Click(Index); }))
        return;
    // The question comes before anything changes: No leaves the region floating and the main
    // window in its mode.
    if (!MayLeavePicture())
        return;
    AbortUnfinishedShape();
    CommitFloatingRegion();
    SwitchModeForBrowse(Index, false);
    gDialogMode = 0;
    ShowFileBrowser();
    ui::DoEvents();
}

void frmQuillora::mnuDigiPhotoBrowseSub_Click(int16_t Index) {
    if (AfterWorkBeneath([this, Index] { mnuDigiPhotoBrowseSub_Click(Index); }))
        return;
    if (!MayLeavePicture())
        return;
    AbortUnfinishedShape();
    SwitchModeForBrowse(Index, true);
    gDialogMode = 1;
    ShowFileBrowser();
    ui::DoEvents();
}

// Index 0 browses in view mode with Fit-In ticked (the Digital Photo entry ticks it only when it
// switched the mode, whatever the zoom frame shows), 1 in paint mode, 2 in the mode as it is.
void frmQuillora::SwitchModeForBrowse(int16_t Index, bool inDigiPhoto) {
    IMenuHost *host = MainWindowHost().MenuHost();
    if (!host)
        return;
    if (Index == 0) {
        const bool switched = host->ModeButtonVisible(0);
        if (switched)
            host->cmdMode_Click(0);
        const bool tick = inDigiPhoto ? switched : host->ViewMagnifyVisible();
        if (tick && !host->FitInChecked()) {
            UnderSettingControls([&] { host->setFitInChecked(true); });
            Do_ckbFitInClick();
        }
    } else if (Index == 1 && host->ModeButtonVisible(1)) {
        host->cmdMode_Click(1);
    }
}

void frmQuillora::ShowFileBrowser() {
    UnloadPanoramicAndColorChart();
    CheckLowMemory();
    if (IsFormLoaded(QStringLiteral("frmQvFileBrowser")))
        WindowRegistry::FileBrowserDoAlign();
    else
        WindowRegistry::ShowModeless(QStringLiteral("frmQvFileBrowser"));
}

void frmQuillora::mnuFileHistory_Click(int16_t Index) {
    // The entry is read as it is chosen: an open that runs before this one reorders the list.
    const auto list = MainWindowHost().FileHistory(0);
    if (Index < 1 || Index > 8)
        return;
    const QString path = list[size_t(Index - 1)];
    if (path.isEmpty() || mnuFileHistory(Index).Caption().isEmpty())
        return;
    openRecentFile(path);
}

void frmQuillora::openRecentFile(const QString &inPath) {
    if (AfterWorkBeneath([this, inPath] { openRecentFile(inPath); },
                           [inPath] { OpenRecentFileElsewhere(inPath); }))
        return;
    if (!FileExists(inPath)) {
        ui::MsgBox(inPath + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
        return;
    }
    UnloadToolWindows();
    CheckLowMemory();
    if (gSDIOnly != 0) {
        // A changed image is not replaced without asking.
        if (!MayLeavePicture())
            return;
        LoadOpenFile(inPath, 1, true);
        return;
    }
    OpenInWindowOfItsOwn(inPath);
}

// An editor's recent file: the path of the list's entry when it is worth opening (a missing
// file is passed over without a message), after the command prologue.
QString frmQuillora::editorHistoryPath(int16_t inList, ui::ControlArray<ui::Menu> &inMenu, int16_t Index) {
    const auto list = MainWindowHost().FileHistory(inList);
    if (Index < 1 || Index > 8 || list[size_t(Index - 1)].isEmpty() || inMenu(Index).Caption().isEmpty())
        return QString();
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    return fileThere(list[size_t(Index - 1)]) ? list[size_t(Index - 1)] : QString();
}

void frmQuillora::mnuFileHistoryIconEditor_Click(int16_t Index) {
    const QString path = editorHistoryPath(1, mnuFileHistoryIconEditor, Index);
    if (!path.isEmpty())
        RunIconEditor(path);
}

void frmQuillora::mnuFileHistoryGIFani_Click(int16_t Index) {
    const QString path = editorHistoryPath(2, mnuFileHistoryGIFani, Index);
    if (!path.isEmpty())
        LoadOpenFileGIFani(path);
}

void frmQuillora::mnuFileSubFileConvertSub_Click(int16_t Index) {
    if (Index != 0)
        return;
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    WindowRegistry::ShowModal(QStringLiteral("frmQvFileConvert"));
}

void frmQuillora::mnuFileBatchConvertSub_Click(int16_t Index) {
    if (Index == 2 && !gGdiPlusAvailable) {
        ReportGdiplusMissing(QString());
        return;
    }
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    gDialogMode = Index;
    WindowRegistry::ShowModal(QStringLiteral("frmQvBatchConvert"));
}

void frmQuillora::mnuFileMultiPageTIFFSub_Click(int16_t Index) {
    CommitFloatingRegion();
    if (Index == 0 && (gGdiPlusAvailable || gFreeImageAvailable))
        OpenMultiPageTIFF();
}

void frmQuillora::mnuFileCloseCurrent_Click() {
    // Chosen while work yields (a load, an undo step being written): the window goes once that
    // work has returned, as a close box pressed then does; a close of a picture that has gone
    // meanwhile (the window closed, or another picture came into it) is dropped.
    if (AfterWorkBeneath([this] { mnuFileCloseCurrent_Click(); }))
        return;
    UnloadPanoramicAndColorChart();
    Unload();
}

void frmQuillora::mnuFileCloseAll_Click() {
    if (AfterWorkBeneath([] { CloseAllDocuments(); }, [] { CloseAllDocuments(); }))
        return;
    CloseAllDocuments();
}

void frmQuillora::mnuFileExit_Click() {
    // Chosen while a command's work yields (the picture not yet changed, or its undo step being
    // written): the question comes once that work has returned, and sees what it did.
    if (AfterWorkBeneath([] { ExitProgram(); }, [] { ExitProgram(); }))
        return;
    ExitProgram();
}

void frmQuillora::mnuHelpTop_Click() {
    if (mnuHelpSub(3).Visible())
        mnuHelpSub(3).setEnabled(gFreeImageAvailable);
}

void frmQuillora::mnuHelpSub_Click(int16_t Index) {
    // The main window's Help menu has the same items in the same places.
    MainWindowHost().mnuHelpSub_Click(Index);
}

// ---- hand-over ----------------------------------------------------------------------------------------

void frmQuillora::OpenHandOverDocument(int32_t inMode, const QString &inFile, const QString &inCaption,
                                       const QString &inSDICaption) {
    if (gSDIOnly == 0) {
        gOpenMode = inMode;
        gFileToOpen = inFile;
        const int16_t slot = AllocDocumentSlot();
        if (slot >= 0)
            ShowDocumentInSlot(slot, inCaption);
        return;
    }
    // Single-document mode: the current image is replaced only after the question, and the
    // document is renamed only when the hand-over file loaded.
    if (!MayLeavePicture())
        return;
    LoadHandOverHere(inFile, inSDICaption, 2);
}

bool frmQuillora::LoadHandOverHere(const QString &inFile, const QString &inCaption, int16_t inType) {
    const bool ok = LoadOpenFile(inFile, inType, false);
    if (ok) {
        setCaption(inCaption);
        Info.FileSpec = inCaption;
        MainWindowHost().setStatusPanel(0, inCaption);
        MarkDirty(true);
    }
    DeleteHandOverFile(inFile);
    return ok;
}

void frmQuillora::mnuIconEditorSub_Click(int16_t Index) {
    AbortUnfinishedShape();
    if (Index != 0 && Index != 2)
        return;
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    if (Index == 0) {
        RunIconEditor(QString());
    } else {
        const QString path = WindowRegistry::ShowOpenDialog(kIconFilter);
        if (path.isEmpty())
            return;
        RunIconEditor(path);
    }
    ui::DoEvents();
}

void frmQuillora::RunIconEditor(const QString &inFile) {
    if (IsFormLoaded(QStringLiteral("frmQvIconEdit")))
        UnloadFormByName(QStringLiteral("frmQvIconEdit"));
    gFileToOpen = inFile;
    gDialogFlag = 0;
    ui::Screen::setMousePointer(ui::vbHourglass);
    UnloadToolWindows();
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconEdit"));
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    LoadIconEditorHistoryMenu();
    if (gFileToOpen.isEmpty() || gDialogFlag == 0 || !FileExists(gFileToOpen))
        return;
    OpenHandOverDocument(9, gFileToOpen, QStringLiteral("Untitled_FromIcon"),
                         QStringLiteral("Untitled_FromIcon"));
}

void frmQuillora::mnuAnimatedGIFOpen_Click() {
    AbortUnfinishedShape();
    UnloadToolWindows();
    CheckLowMemory();
    const QString path = WindowRegistry::ShowOpenDialog(kGIFFilter);
    if (path.isEmpty())
        return;
    CommitFloatingRegion();
    LoadOpenFileGIFani(path);
}

void frmQuillora::mnuAnimatedGIFNewSub_Click(int16_t Index) {
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    if (Index == 2) {
        const QString path = WindowRegistry::ShowOpenDialog(kGIFFilter);
        if (!path.isEmpty())
            LoadOpenFileGIFani(path);
        return;
    }
    gFileToOpen.clear();
    if (Index == 0) {
        gDialogString.clear();
        gDialogMode = 0;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniBuild"));
    } else if (Index == 1) {
        gDialogMode = 0;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniBlankFirst"));
    } else {
        return;
    }
    ui::DoEvents();
    if (!gFileToOpen.isEmpty() && gDialogMode == 1 && FileExists(gFileToOpen))
        LoadOpenFileGIFani(gFileToOpen);
}

void frmQuillora::mnuAnimatedGIFAuto_Click() {
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniAuto"));
}

void frmQuillora::mnuAnimatedGIFImportSub_Click(int16_t Index) {
    if (Index != 0 && Index != 1)
        return;
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    gDialogMode = int16_t(Index + 1);
    gDialogFlag = 0;
    gFileToOpen.clear();
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniImport"));
    ui::DoEvents();
    if (gFileToOpen.isEmpty() || gDialogFlag == 0 || !FileExists(gFileToOpen))
        return;
    if (Index == 0)
        OpenHandOverDocument(10, gFileToOpen, QStringLiteral("Untitled_FromANI"),
                             QStringLiteral("Untitled_FromANI"));
    else
        OpenHandOverDocument(11, gFileToOpen, QStringLiteral("Untitled_FromAVI"),
                             QStringLiteral("Untitled_FromAVI"));
}

void frmQuillora::OpenMultiPageTIFF() {
    UnloadToolWindows();
    CheckLowMemory();
    gDialogMode = 0;
    gFileToOpen.clear();
    WindowRegistry::ShowModal(QStringLiteral("frmQvSplitSaveTIFF"));
    if (gDialogMode != 1 || !fileThere(gFileToOpen))
        return;
    OpenHandOverDocument(13, gFileToOpen, QStringLiteral("Untitled_SelTIFF"),
                         QStringLiteral("Untitled_SelTIFF"));
}

void frmQuillora::ShowImageDifferences() {
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    gDialogMode = 0;
    gDialogString.clear();
    WindowRegistry::ShowModal(QStringLiteral("frmQvImgDiff"));
    if (gDialogMode != 1 || !fileThere(gDialogString))
        return;
    gFileToOpen = gDialogString;
    OpenHandOverDocument(12, gFileToOpen, QStringLiteral("Untitled_ImageDiff"),
                         QStringLiteral("Untitled_ImgDiff"));
}

bool frmQuillora::LoadOpenFileGIFani(const QString &inFileSpec) {
    if (IsFormLoaded(QStringLiteral("frmQvGIFani")))
        UnloadFormByName(QStringLiteral("frmQvGIFani"));
    const int16_t code = cGIF_.PreliminaryTest(inFileSpec);
    if (code != 0) {
        cGIF_.FlagErrMessage(code, inFileSpec, kTitle);
        return false;
    }
    cGIF_.ClearUp();
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (cGIF_.LoadFromGIFFile2(inFileSpec) != 0 || cGIF_.FramesCount() == 0) {
        cGIF_.ClearUp();
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    cGIF_.ClearUp();
    gDialogString = inFileSpec;
    gDialogString2.clear();
    UnloadToolWindows();
    // The animation window, else the GIF editor; with neither the user hears so once and nothing
    // comes back.
    const bool shown =
        WindowRegistry::HasForm(QStringLiteral("frmQvGIFani")) || !WindowRegistry::HasGIFEditor()
            ? WindowRegistry::ShowModal(QStringLiteral("frmQvGIFani"))
            : WindowRegistry::OpenGIFEditor(inFileSpec);
    LoadGIFaniHistoryMenu();
    if (!shown) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    bool ok = true;
    if (gDialogString == QLatin1String("2") && FileExists(gFileToOpen)) {
        if (gSDIOnly != 0) {
            if (!MayLeavePicture()) {
                ui::Screen::setMousePointer(ui::vbDefault);
                return false;
            }
            ok = LoadOpenFile(gFileToOpen, 1, false);
            if (ok) {
                setCaption(QStringLiteral("Untitled_") + Tag() + QStringLiteral("_Frame"));
                Info.FileSpec = Caption();
                MainWindowHost().setStatusPanel(0, Caption());
                DeleteHandOverFile(gFileToOpen);
                MarkDirty(true);
            }
        } else {
            gOpenMode = 8;
            const int16_t slot = AllocDocumentSlot();
            if (slot >= 0)
                ShowDocumentInSlot(slot, QStringLiteral("Untitled_") + QString::number(slot + 1) +
                                             QStringLiteral("_Frame"));
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    return ok;
}
