/*
 * Builds the main window's menu tree and carries out its commands through the host interface. The
 * constructor makes the fixed items, the build steps fill the control arrays and set captions,
 * shortcuts and states, and the handlers are connected last. An item's position in its caption
 * list is the index its click handler receives, so lists and switches must be changed together.
 * Most commands talk to modal windows through globals: a handler presets them, shows the window,
 * then reads them to decide whether to open a document. Option clicks write their choice to
 * globals, from which the marks can also be rebuilt.
 */
#include "shell/mainwindow/MainMenus.h"

#include "app/FrameCapture.h"
#include "app/IMenuHost.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QKeySequence>

#include <initializer_list>

namespace {

QKeySequence ctrl(Qt::Key k) {
    return QKeySequence(Qt::CTRL | k);
}

// Numbers the items from 0 in list order, separators included. "&Print ...." is the 23rd File
// caption and so gets index 22. Inserting a caption shifts the items after it, and with them the
// shortcuts, enabled states, submenu parents and handler cases that name them by number.
void items(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent, std::initializer_list<const char *> caps) {
    int16_t i = 0;
    for (const char *c : caps)
        arr.Add(i++, parent).setCaption(QString::fromUtf8(c));
}

// Gives the parent a single child at index 0. The item is returned so that the caller can disable
// it in the same statement.
ui::Menu &dummy(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent) {
    ui::Menu &m = arr.Add(0, parent);
    m.setCaption(QStringLiteral("Dummy"));
    return m;
}

// Makes nine items: index 0 is the separator, 1 to 8 are numbered entries. They start hidden, so
// an empty history leaves neither a stray line nor bare numbers in the menu.
void history(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent) {
    for (int16_t i = 0; i <= 8; ++i) {
        ui::Menu &m = arr.Add(i, parent);
        m.setCaption(i == 0 ? QStringLiteral("-") : QString::number(i));
        m.setVisible(false);
    }
}

// A choice: the clicked item alone carries the mark.
void markOnly(ui::ControlArray<ui::Menu> &arr, int16_t index) {
    // Clearing comes first, so the old mark goes even when the index does not exist. A stored
    // setting out of range then leaves the whole group unmarked instead of reaching for a missing
    // item.
    arr.forEach([](ui::Menu &m) { m.setChecked(false); });
    if (arr.Exists(index))
        arr(index).setChecked(true);
}

// The option globals are 16-bit numbers with -1 for on. Readers here mostly test for non-zero, but
// some globals are compared with -1 exactly, so a plain 1 is no substitute.
int16_t flag(bool on) {
    return on ? int16_t(-1) : int16_t(0);
}

// An empty path counts as no file and never reaches FileExists. Handlers use this on paths handed
// back by windows, which are empty when nothing was chosen.
bool fileExists(const QString &p) {
    return !p.isEmpty() && FileExists(p);
}

} // namespace

// Labels and patterns alternate between the bars. The first pair offers both kinds together, the
// next two each kind alone.
const QString MainMenus::kIconFilter = QStringLiteral("(ico,cur)|*.ico;*.cur|(ico)|*.ico|(cur)|*.cur|");
const QString MainMenus::kGIFFilter = QStringLiteral("(gif)|*.gif|");

// C++ constructs members in the order the class declares them, not in the order of this list. Each
// top-level menu must therefore be declared before the items that take it as parent.
MainMenus::MainMenus(ui::Form &owner, IMenuHost &host)
    : host_(host), mnuFile(owner, QStringLiteral("mnuFile")),
      mnuIconEditor(owner, QStringLiteral("mnuIconEditor")),
      mnuAnimatedGIF(owner, QStringLiteral("mnuAnimatedGIF")),
      mnuDigitalPhoto(owner, QStringLiteral("mnuDigitalPhoto")), mnuEdit(owner, QStringLiteral("mnuEdit")),
      mnuRotate(owner, QStringLiteral("mnuRotate")), mnuText(owner, QStringLiteral("mnuText")),
      mnuEffects(owner, QStringLiteral("mnuEffects")), mnuLayer(owner, QStringLiteral("mnuLayer")),
      mnuResize(owner, QStringLiteral("mnuResize")), mnuBPP(owner, QStringLiteral("mnuBPP")),
      mnuInquiry(owner, QStringLiteral("mnuInquiry")), mnuOptions(owner, QStringLiteral("mnuOptions")),
      mnuWindows(owner, QStringLiteral("mnuWindows")), mnuHelpTop(owner, QStringLiteral("mnuHelpTop")),
      mnuFileSep1(mnuFile, QStringLiteral("mnuFileSep1")),
      mnuFileCloseCurrent(mnuFile, QStringLiteral("mnuFileCloseCurrent")),
      mnuFileCloseAll(mnuFile, QStringLiteral("mnuFileCloseAll")),
      mnuFileSep2(mnuFile, QStringLiteral("mnuFileSep2")),
      mnuFileExit(mnuFile, QStringLiteral("mnuFileExit")),
      mnuAnimatedGIFOpen(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFOpen")),
      mnuAnimatedGIFsep1(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep1")),
      mnuAnimatedGIFNew(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFNew")),
      mnuAnimatedGIFsep2(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep2")),
      mnuAnimatedGIFAuto(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFAuto")),
      mnuAnimatedGIFsep3(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep3")),
      mnuAnimatedGIFImport(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFImport")),
      mnuEditUndoAll(mnuEdit, QStringLiteral("mnuEditUndoAll")),
      mnuEditSep1(mnuEdit, QStringLiteral("mnuEditSep1")),
      mnuEditUndo(mnuEdit, QStringLiteral("mnuEditUndo")),
      mnuEditRedo(mnuEdit, QStringLiteral("mnuEditRedo")),
      mnuEditSep2(mnuEdit, QStringLiteral("mnuEditSep2")), mnuEditCut(mnuEdit, QStringLiteral("mnuEditCut")),
      mnuEditCutAndCopy(mnuEdit, QStringLiteral("mnuEditCutAndCopy")),
      mnuEditCopy(mnuEdit, QStringLiteral("mnuEditCopy")),
      mnuEditSep3(mnuEdit, QStringLiteral("mnuEditSep3")),
      mnuEditPaste(mnuEdit, QStringLiteral("mnuEditPaste")),
      mnuEditPasteTransparent(mnuEdit, QStringLiteral("mnuEditPasteTransparent")),
      mnuEditPasteTranslucent(mnuEdit, QStringLiteral("mnuEditPasteTranslucent")),
      mnuEditPasteNewWindow(mnuEdit, QStringLiteral("mnuEditPasteNewWindow")),
      mnuEditSep4(mnuEdit, QStringLiteral("mnuEditSep4")),
      mnuEditCropPerRegion(mnuEdit, QStringLiteral("mnuEditCropPerRegion")),
      mnuEditCropPerImageInsideRegion(mnuEdit, QStringLiteral("mnuEditCropPerImageInsideRegion")),
      mnuEditSep5(mnuEdit, QStringLiteral("mnuEditSep5")),
      mnuEditPurgeUndo(mnuEdit, QStringLiteral("mnuEditPurgeUndo")),
      mnuEditCleanseCanvas(mnuEdit, QStringLiteral("mnuEditCleanseCanvas")),
      mnuEditClearClipboard(mnuEdit, QStringLiteral("mnuEditClearClipboard")),
      mnuEditSep6(mnuEdit, QStringLiteral("mnuEditSep6")),
      mnuEditCancelToolboxSelection(mnuEdit, QStringLiteral("mnuEditCancelToolboxSelection")),
      mnuEditSep7(mnuEdit, QStringLiteral("mnuEditSep7")),
      mnuEditCaptureRegionFromDesktop(mnuEdit, QStringLiteral("mnuEditCaptureRegionFromDesktop")) {
    // A single & marks the access key of a caption, as in "Te&xt"; a literal ampersand is written
    // && in the captions further down.
    for (const auto &[m, c] :
         std::initializer_list<std::pair<ui::Menu *, const char *>>{{&mnuFile, "&File"},
                                                                    {&mnuIconEditor, "&Icon Editor"},
                                                                    {&mnuAnimatedGIF, "&Animated GIF"},
                                                                    {&mnuDigitalPhoto, "Digi&Photo"},
                                                                    {&mnuEdit, "&Edit"},
                                                                    {&mnuRotate, "&Rotate"},
                                                                    {&mnuText, "Te&xt"},
                                                                    {&mnuEffects, "Effe&cts"},
                                                                    {&mnuLayer, "&Layer"},
                                                                    {&mnuResize, "Resi&ze"},
                                                                    {&mnuBPP, "&BPP"},
                                                                    {&mnuInquiry, "I&nquiry"},
                                                                    {&mnuOptions, "&Options"},
                                                                    {&mnuWindows, "&Windows"},
                                                                    {&mnuHelpTop, "&Help"}})
        m->setCaption(QString::fromUtf8(c));
    // These are the top-level menus that the build steps below add no items to.
    for (ui::Menu *m : {&mnuRotate, &mnuText, &mnuEffects, &mnuLayer, &mnuBPP, &mnuInquiry})
        m->setEnabled(false);
    // The handlers are connected after the build steps, so no click handler of this class is
    // attached while captions, enabled states and marks are being set.
    buildFile();
    buildOthers();
    buildOptionsAndHelp();
    connectHandlers();
}

// Works from the outside in: an array must be filled before one of its items can serve as parent
// of a submenu. The fixed items are moved to the end of the menu as the last step.
void MainMenus::buildFile() {
    items(mnuFileSub, mnuFile,
          {"&New ....",
           "&Open ....",
           "Open  -  In &Existing Window ....",
           "-",
           "&Browse To Load Or Slide Show",
           "-",
           "Save As BMP",
           "Save As TGA ....",
           "Save As PCX ....",
           "-",
           "Save As JPG ",
           "Save As GIF",
           "Save As PNG ....",
           "Save As TIFF",
           "-",
           "Save As Others",
           "-",
           "&Multi-Page TIFF",
           "Find Differences Between Two Images ....",
           "-",
           "File For&mat Converter  (Upto 32-BPP)",
           "-",
           "&Print ...."});
    mnuFileSub(0).setShortcut(ctrl(Qt::Key_N));
    mnuFileSub(1).setShortcut(ctrl(Qt::Key_O));
    mnuFileSub(2).setShortcut(ctrl(Qt::Key_J));
    mnuFileSub(22).setShortcut(ctrl(Qt::Key_P));
    // Disables opening into an existing window (2), the save entries between 6 and 15, and Print
    // (22). Indexes 9 and 14 are left out because they are separators.
    for (int16_t i : {2, 6, 7, 8, 10, 11, 12, 13, 15, 22})
        mnuFileSub(i).setEnabled(false);
    // The handler of this submenu tells view mode, paint mode and "as it is" apart by the indexes
    // 0, 1 and 2.
    items(mnuFileBrowseSub, mnuFileSub(4),
          {"At &Fit-In View Mode", "At &Paint Mode", "At &Current View Or Paint Mode"});
    mnuFileBrowseSub(0).setShortcut(ctrl(Qt::Key_Q));
    mnuFileBrowseSub(2).setShortcut(ctrl(Qt::Key_B));
    // Each save format gets a submenu of its own, so the format entries act as parents rather than
    // commands; mnuFileSub_Click has no case for them.
    dummy(mnuFileSaveBMPSub, mnuFileSub(6));
    dummy(mnuFileSaveJPGSub, mnuFileSub(10));
    dummy(mnuFileSaveGIFSub, mnuFileSub(11));
    dummy(mnuFileSavePNGSub, mnuFileSub(12));
    dummy(mnuFileSaveTIFFSub, mnuFileSub(13));
    dummy(mnuFileSaveAsOthersSub, mnuFileSub(15)).setEnabled(false);
    items(mnuFileMultiPageTIFFSub, mnuFileSub(17),
          {"&Select Or Split-Save Multi-Page TIFF ....", "&Assemble Image Files Into Multi-Page TIFF ...."});
    // Matches the click handler, which acts on index 0 alone.
    mnuFileMultiPageTIFFSub(1).setEnabled(false);
    items(mnuFileSubFileConvertSub, mnuFileSub(20),
          {"&Convert Single File  (Upto 32-BPP)  ....", "-", "&Batch Convert  (Upto 32-BPP)"});
    // Third menu level, under "&Batch Convert" (index 2 of the converter submenu). The index is
    // passed on unchanged to the conversion window as its mode, so the order of these captions is
    // part of that agreement. Index 5 is the separator, which makes JPG 6 and GIF 7.
    items(mnuFileBatchConvertSub, mnuFileSubFileConvertSub(2),
          {"Convert To &BMP  (Upto 32-BPP) ....", "Convert To &PNG  (Upto 32-BPP) ....",
           "Convert To &TIFF  (Auto 32, 24, 8, 4 Or 1 BPP) ....",
           "Convert To TG&A  (Auto 32, 24 Or 8 BPP) ....", "Convert To P&CX   (Auto  24, 8 Or 1-BPP)  ....",
           "-", "Convert To &JPG ....", "Convert To &GIF ...."});
    // Has to come before the placeAfter calls, since the first of them uses item 8 of this array
    // as its anchor.
    history(mnuFileHistory, mnuFile);
    mnuFileSep1.setCaption(QStringLiteral("-"));
    mnuFileCloseCurrent.setCaption(QStringLiteral("&Close Current Window"));
    mnuFileCloseCurrent.setShortcut(ctrl(Qt::Key_T));
    mnuFileCloseCurrent.setEnabled(false);
    mnuFileCloseAll.setCaption(QStringLiteral("Close &All Windows"));
    mnuFileCloseAll.setShortcut(ctrl(Qt::Key_W));
    mnuFileCloseAll.setEnabled(false);
    mnuFileSep2.setCaption(QStringLiteral("-"));
    mnuFileExit.setCaption(QStringLiteral("E&xit"));
    // The items made before the arrays go after them.
    mnuFileSep1.placeAfter(mnuFileHistory(8));
    // Each call anchors on the item placed just before it, which yields separator, Close Current,
    // Close All, separator, Exit. Changing the order of the calls would anchor an item on one that
    // has not been moved yet.
    mnuFileCloseCurrent.placeAfter(mnuFileSep1);
    mnuFileCloseAll.placeAfter(mnuFileCloseCurrent);
    mnuFileSep2.placeAfter(mnuFileCloseAll);
    mnuFileExit.placeAfter(mnuFileSep2);
}

// Fills the icon editor, animated GIF, photo, edit, resize and windows menus. As in buildFile, a
// parent array is filled before the submenus that hang from its items.
void MainMenus::buildOthers() {
    items(mnuIconEditorSub, mnuIconEditor,
          {"Invoke Icon &Editor ....", "-", "Open &ICO/CUR (Icon/Cursor) File  ...."});
    mnuIconEditorSub(0).setShortcut(ctrl(Qt::Key_E));
    mnuIconEditorSub(2).setShortcut(ctrl(Qt::Key_I));
    // The recent-file entries of this menu are separate from those of the File menu and the GIF
    // menu; each has its own array.
    history(mnuFileHistoryIconEditor, mnuIconEditor);

    mnuAnimatedGIFOpen.setCaption(QStringLiteral("Open Animated &GIF File ...."));
    mnuAnimatedGIFOpen.setShortcut(ctrl(Qt::Key_G));
    for (ui::Menu *m : {&mnuAnimatedGIFsep1, &mnuAnimatedGIFsep2, &mnuAnimatedGIFsep3})
        m->setCaption(QStringLiteral("-"));
    mnuAnimatedGIFNew.setCaption(QStringLiteral("New &Animated GIF File"));
    // The first two entries run a window that produces the GIF file, while the third asks for an
    // existing one. The handler relies on this order.
    items(mnuAnimatedGIFNewSub, mnuAnimatedGIFNew,
          {"&Assemble Frames From Files ....", "&Create Blank First Frame ....",
           "&Load First Frame From GIF File ...."});
    mnuAnimatedGIFAuto.setCaption(QStringLiteral("Auto-Generate &Frame Series ...."));
    mnuAnimatedGIFImport.setCaption(QStringLiteral("&Import ANI / AVI To Animated GIF"));
    // Index 0 is ANI and 1 is AVI; the handler derives the window mode, the document source number
    // and the title from that.
    items(mnuAnimatedGIFImportSub, mnuAnimatedGIFImport,
          {"Import From Animated &Cursor (ANI) ....", "Import From Animated &Windows AVI ...."});
    history(mnuFileHistoryGIFani, mnuAnimatedGIF);

    items(mnuDigitalPhotoSub, mnuDigitalPhoto,
          {"&Browse", "-", "&Read EXIF Data ....", "-", "&Erase (Cut) EXIF Data of Current File ....",
           "Bul&k Erase EXIF Data of Files in Folder ....", "-",
           "&Stamp Photos With EXIF Dates (&&/Or Text) ....", "-",
           "Synchronize &File Time To EXIF Time / Select Photos By Date  ....", "-",
           "Streamline &Image Size ...."});
    mnuDigitalPhotoSub(4).setEnabled(false);
    // Same captions as the File menu's browse submenu but a handler of its own, because the
    // browser is started with a different gDialogMode.
    items(mnuDigiPhotoBrowseSub, mnuDigitalPhotoSub(0),
          {"At &Fit-In View Mode", "At &Paint Mode", "At &Current View Or Paint Mode"});
    mnuDigiPhotoBrowseSub(0).setShortcut(ctrl(Qt::Key_F));

    const std::initializer_list<std::pair<ui::Menu *, const char *>> edit{
        {&mnuEditUndoAll, "Undo &All"},
        {&mnuEditUndo, "U&ndo"},
        {&mnuEditRedo, "&Redo"},
        {&mnuEditCut, "C&ut / Erase Region"},
        {&mnuEditCutAndCopy, "Cut && Cop&y"},
        {&mnuEditCopy, "&Copy   (Region Or Whole)"},
        {&mnuEditPaste, "&Paste Opaque"},
        {&mnuEditPasteTransparent, "Paste &Transparent"},
        {&mnuEditPasteTranslucent, "Past&e Translucent"},
        {&mnuEditPasteNewWindow, "Paste To New &Window"},
        {&mnuEditCropPerRegion, "Cr&op Per Region"},
        {&mnuEditCropPerImageInsideRegion, "Crop per &Image Inside Region (After Text / Paste Transparent)"},
        {&mnuEditPurgeUndo, "Pur&ge Undo"},
        {&mnuEditCleanseCanvas, "Cleanse Can&vas"},
        {&mnuEditClearClipboard, "C&lear Clipboard"},
        {&mnuEditCancelToolboxSelection, "Cancel ToolBo&x Selection If Any"},
        {&mnuEditCaptureRegionFromDesktop, "Capture Region From &Desktop"}};
    // Everything in the list is disabled here and the exceptions are enabled afterwards, so a new
    // entry starts out disabled unless it is also added to the second loop.
    for (const auto &[m, c] : edit) {
        m->setCaption(QString::fromUtf8(c));
        m->setEnabled(false);
    }
    // These are the Edit commands connectHandlers attaches a click handler to. The first two are
    // adjusted again in mnuEdit_Click each time the menu opens, depending on the clipboard.
    for (ui::Menu *m : {&mnuEditPasteNewWindow, &mnuEditClearClipboard, &mnuEditCaptureRegionFromDesktop})
        m->setEnabled(true);
    for (ui::Menu *m :
         {&mnuEditSep1, &mnuEditSep2, &mnuEditSep3, &mnuEditSep4, &mnuEditSep5, &mnuEditSep6, &mnuEditSep7})
        m->setCaption(QStringLiteral("-"));
    mnuEditUndoAll.setShortcut(ctrl(Qt::Key_L));
    mnuEditUndo.setShortcut(ctrl(Qt::Key_U));
    mnuEditRedo.setShortcut(ctrl(Qt::Key_R));
    mnuEditCut.setShortcut(ctrl(Qt::Key_X));
    mnuEditCutAndCopy.setShortcut(ctrl(Qt::Key_Y));
    mnuEditCopy.setShortcut(ctrl(Qt::Key_C));
    mnuEditPaste.setShortcut(ctrl(Qt::Key_V));
    mnuEditCancelToolboxSelection.setShortcut(ctrl(Qt::Key_Z));
    dummy(mnuEditPasteTransparentSub, mnuEditPasteTransparent).setEnabled(false);
    dummy(mnuEditPasteTranslucentSub, mnuEditPasteTranslucent).setEnabled(false);

    items(mnuResizeSub, mnuResize,
          {"&Reset Size ....", "-", "&Adjust Edges ....", "-", "&Shift Image ....", "-",
           "Streamline Image Size  (&Upto 32-BPP)"});
    // Leaves entry 6, the parent of the streamline submenu below, as the one usable entry.
    for (int16_t i : {0, 2, 4})
        mnuResizeSub(i).setEnabled(false);
    // The index becomes gDialogMode for the resize window: 0 for a single file, 1 for a batch.
    items(mnuResizeSubStreamlineSub, mnuResizeSub(6),
          {"&Single File Resize  (Upto 32-BPP)  ....", "&Batch Resize  (Upto 32-BPP)   ...."});

    items(mnuWindowsSub, mnuWindows,
          {"&Toggle View / Paint Screen Mode", "&Full Screen View", "-", "&Cascade", "Tile &Horizontal",
           "Tile &Vertical", "&Arrange Icons", "-", "&Size Viewport && Window To Fit Image Size"});
    mnuWindowsSub(0).setShortcut(QKeySequence(Qt::Key_F2));
    mnuWindowsSub(1).setShortcut(QKeySequence(Qt::Key_F8));
    // Disables every entry except the mode toggle at index 0; 2 and 7 are separators. The click
    // handler likewise acts on 0 only.
    for (int16_t i : {1, 3, 4, 5, 6, 8})
        mnuWindowsSub(i).setEnabled(false);
}

// Fills the Options and Help menus. The marks are set once all option submenus exist, and the
// acknowledgement entry is shown or hidden once the Help items exist.
void MainMenus::buildOptionsAndHelp() {
    items(mnuOptionsSub, mnuOptions,
          {"-",
           "Set To &SDI Only  (Default Is MDI- Multi-Document-Interface)",
           "-",
           "&Watch RAM Memory Level ",
           "Re&mind Windows Color Setting If Not At 32-Bit",
           "-",
           "&Number Of Thumbnails In Each Panel Of File Browser",
           "-",
           "Auto &Load To Icon Editor If Program Started With ICO/CUR File",
           "-",
           "&Fit-In Even If Picutre Is Smaller When Fit In Set In View Mode",
           "-",
           "&Add Back EXIF (If Any) On Save JPG File",
           "-",
           "Show &Pixel RGB When Fill / Replace Color Tool Selected",
           "&Turn On [X, Y] Axis Lines And Show Pos && Pixel RGB (With Ctrl)",
           "Canvas Resi&ze By Edge Dragging",
           "-",
           "No Background M&usic During Slide Show",
           "-",
           "&Rulers  (For Current Session Only)",
           "-",
           "&2nd Color As Bkgd Color If 32-BPP  (For Current Session Only)",
           "-",
           "&Other Options  (For Current Session Only)"});
    mnuOptionsSub(8).setEnabled(false);
    // Shown as permanently on: the item is marked and disabled, and mnuOptionsSub_Click has no
    // case for 15.
    mnuOptionsSub(15).setChecked(true);
    mnuOptionsSub(15).setEnabled(false);
    // The index itself is stored as the watch level: 0 is off, and 1 to 4 stand for 10 to 40 MB in
    // steps of 10.
    items(mnuSubMonitorRAM, mnuOptionsSub(3),
          {"Do Not Monitor", "Monitor If Free RAM Below &10 MB", "Monitor If Free RAM Below &20 MB",
           "Monitor If Free RAM Below &30 MB", "Monitor If Free RAM Below &40 MB"});
    // The stored setting is the index, not the number of images, so choosing 48 stores 2.
    items(mnuSubThumbnailsInPanel, mnuOptionsSub(6), {"&32 Images", "&40 Images", "4&8 Images"});
    items(mnuOptionsGripsForCanvasResizeSub, mnuOptionsSub(16),
          {"Show &All Grips -- At Mid Points && Corners", "Show Grips At &Mid Points Only",
           "&Don't Show Any Grip"});
    // The separator takes index 1, so the units start at 2. That is the offset of 2 between menu
    // index and gRulerUnit: pixels 0, inches 1, CM 2.
    items(mnuOptionsRulersSub, mnuOptionsSub(20),
          {"&Don't Show Rulers", "-", "Show Rulers In Units Of &Pixels", "Show Rulers In Units Of &Inches",
           "Show Rulers In Units Of &CM"});
    mnuOptionsRulersSub(0).setShortcut(QKeySequence(Qt::Key_F11));
    mnuOptionsRulersSub(2).setShortcut(QKeySequence(Qt::Key_F12));
    // The order must match the vars tables in mnuOptionsSessionOnlySub_Click and
    // MarksFromVariables, which pair these entries with globals by position.
    items(mnuOptionsSessionOnlySub, mnuOptionsSub(24),
          {"&Use Alternative Region Marquee  (If Entire Image Is Dark Greyish)",
           "Suspend &Canvas Resize by Edge Dragging  (If Canvas Is Tiny)",
           "Suspend &Region Resize by Edge Dragging  (If Region Is Tiny)",
           "&Sharp Corners Inside Round Corner Unfilled Rectangle When Brush Size 10 Or Over"});
    // Needs all the option arrays filled above, and the enabled state of item 8 already set,
    // because that item's mark depends on it.
    MarksFromVariables();

    items(mnuHelpSub, mnuHelpTop, {"&Help ....", "&About ....", "-", "Ac&knowledgement ...."});
    mnuHelpSub(0).setShortcut(QKeySequence(Qt::Key_F1));
    SetAcknowledgeVisibility();
}

// The lambdas hold this object's address, so the object must stay where it is for as long as the
// menus can be clicked.
void MainMenus::connectHandlers() {
    mnuFile.Click.connect([this] { mnuFile_Click(); });
    mnuEdit.Click.connect([this] { mnuEdit_Click(); });
    mnuDigitalPhoto.Click.connect([this] { mnuDigitalPhoto_Click(); });
    mnuHelpTop.Click.connect([this] { mnuHelpTop_Click(); });
    // Attaches one handler to a whole array; the handler is told which item was clicked by its
    // index.
    const auto indexed = [](ui::ControlArray<ui::Menu> &arr, auto f) { arr.connect(&ui::Menu::Click, f); };
    indexed(mnuFileSub, [this](int16_t i) { mnuFileSub_Click(i); });
    indexed(mnuFileBrowseSub, [this](int16_t i) { mnuFileBrowseSub_Click(i); });
    indexed(mnuFileMultiPageTIFFSub, [this](int16_t i) { mnuFileMultiPageTIFFSub_Click(i); });
    indexed(mnuFileSubFileConvertSub, [this](int16_t i) { mnuFileSubFileConvertSub_Click(i); });
    indexed(mnuFileBatchConvertSub, [this](int16_t i) { mnuFileBatchConvertSub_Click(i); });
    mnuFileExit.Click.connect([this] { mnuFileExit_Click(); });
    indexed(mnuIconEditorSub, [this](int16_t i) { mnuIconEditorSub_Click(i); });
    mnuAnimatedGIFOpen.Click.connect([this] { mnuAnimatedGIFOpen_Click(); });
    indexed(mnuAnimatedGIFNewSub, [this](int16_t i) { mnuAnimatedGIFNewSub_Click(i); });
    mnuAnimatedGIFAuto.Click.connect([this] { mnuAnimatedGIFAuto_Click(); });
    indexed(mnuAnimatedGIFImportSub, [this](int16_t i) { mnuAnimatedGIFImportSub_Click(i); });
    indexed(mnuDigitalPhotoSub, [this](int16_t i) { mnuDigitalPhotoSub_Click(i); });
    indexed(mnuDigiPhotoBrowseSub, [this](int16_t i) { mnuDigiPhotoBrowseSub_Click(i); });
    mnuEditPasteNewWindow.Click.connect([this] { mnuEditPasteNewWindow_Click(); });
    mnuEditClearClipboard.Click.connect([this] { mnuEditClearClipboard_Click(); });
    mnuEditCaptureRegionFromDesktop.Click.connect([this] { mnuEditCaptureRegionFromDesktop_Click(); });
    indexed(mnuResizeSubStreamlineSub, [this](int16_t i) { mnuResizeSubStreamlineSub_Click(i); });
    indexed(mnuWindowsSub, [this](int16_t i) { mnuWindowsSub_Click(i); });
    indexed(mnuOptionsSub, [this](int16_t i) { mnuOptionsSub_Click(i); });
    indexed(mnuSubMonitorRAM, [this](int16_t i) { mnuSubMonitorRAM_Click(i); });
    indexed(mnuSubThumbnailsInPanel, [this](int16_t i) { mnuSubThumbnailsInPanel_Click(i); });
    indexed(mnuOptionsGripsForCanvasResizeSub,
            [this](int16_t i) { mnuOptionsGripsForCanvasResizeSub_Click(i); });
    indexed(mnuOptionsRulersSub, [this](int16_t i) { mnuOptionsRulersSub_Click(i); });
    indexed(mnuOptionsSessionOnlySub, [this](int16_t i) { mnuOptionsSessionOnlySub_Click(i); });
    indexed(mnuHelpSub, [this](int16_t i) { mnuHelpSub_Click(i); });
}

// ---- menu opening ----------------------------------------------------------------------------------

void MainMenus::mnuFile_Click() {
    // Checked whenever the File menu opens. Either library is enough for the multi-page TIFF
    // submenu, the same condition its click handler tests again.
    mnuFileSub(17).setEnabled(gFreeImageAvailable || gGdiPlusAvailable);
}

void MainMenus::mnuEdit_Click() {
    // Asked once per opening of the menu, so both entries always agree on the state of the
    // clipboard.
    const bool picture = host_.ClipboardHasPicture();
    mnuEditPasteNewWindow.setEnabled(picture);
    mnuEditClearClipboard.setEnabled(picture);
}

void MainMenus::mnuDigitalPhoto_Click() {
    mnuDigitalPhotoSub(4).setEnabled(false);
}

void MainMenus::mnuHelpTop_Click() {
    // The entry is hidden when the library was not available at build time, and a hidden entry is
    // left alone here. For a visible one the enabled state follows the current value of the flag.
    if (mnuHelpSub(kHelpAcknowledgeIndex).Visible())
        mnuHelpSub(kHelpAcknowledgeIndex).setEnabled(gFreeImageAvailable);
}

void MainMenus::SetAcknowledgeVisibility() {
    // Index 2 is the separator above the acknowledgement entry. Hiding both keeps the menu from
    // ending in a line.
    mnuHelpSub(2).setVisible(gFreeImageAvailable);
    mnuHelpSub(kHelpAcknowledgeIndex).setVisible(gFreeImageAvailable);
}

// ---- File ----------------------------------------------------------------------------------------

void MainMenus::mnuFileSub_Click(int16_t Index) {
    // Separators, submenu parents and the save entries fall to the default case and do nothing
    // here.
    switch (Index) {
    case 0: // New
        host_.UnloadToolWindows();
        // The size is preset before the window opens; the document is started only after the
        // window has cleared the cancel flag.
        gImageWidth = 640;
        gImageHeight = 480;
        gDialogMode = 0;
        gCancelFlag = -1; // a size window that never ran chose no size
        host_.ShowModal(QStringLiteral("frmQvSizeOfNew"));
        if (gCancelFlag == -1)
            return;
        // The first argument tells the host where the document comes from. This class passes 1 for
        // the clipboard, 3 for an opened file, 4 for a new image, 6 for a desktop capture, 7 for
        // the photo window, 10 and 11 for ANI and AVI imports, 12 for an image comparison and 13
        // for a page taken from a TIFF.
        host_.StartFirstDocument(4, QString(), QStringLiteral("Untitled:1"));
        return;
    case 1: { // Open
        host_.UnloadToolWindows();
        const QString path = host_.ShowOpenDialog(gOpenFilter);
        // An empty path means no file was chosen, and nothing is started.
        if (path.isEmpty())
            return;
        // The full path is what gets opened; the shortened one, limited by the 80, is passed
        // separately as the title.
        host_.StartFirstDocument(3, path, ShortenPathForDisplay(path, 80));
        return;
    }
    case 18: // image comparison
        host_.UnloadToolWindows();
        host_.CheckLowMemory();
        // Both values are reset so that leftovers from an earlier window cannot be taken for a
        // result. A document is started only if the window sets the mode to 1 and names an
        // existing file.
        gDialogMode = 0;
        gDialogString.clear();
        host_.ShowModal(QStringLiteral("frmQvImgDiff"));
        if (gDialogMode == 1 && fileExists(gDialogString))
            host_.StartFirstDocument(12, gDialogString, QStringLiteral("Untitle1_ImageDiff"));
        return;
    default:
        return;
    }
}

void MainMenus::mnuFileBrowseSub_Click(int16_t Index) {
    // Index 0 browses in view mode with fit-in on, index 1 in paint mode, and index 2 keeps the
    // current mode. A mode button is pressed only when visible, because the visible one is the
    // mode that can be switched to.
    if (Index == 0) {
        if (host_.ModeButtonVisible(0))
            host_.cmdMode_Click(0);
        // Tested after the mode switch, so it sees the controls as they are in the new mode.
        // Fit-in is also turned on when view mode was already active.
        if (host_.ViewMagnifyVisible() && !host_.FitInChecked()) {
            // gSettingControls is raised while the check box is set by code, and its former value
            // is put back rather than 0, so an outer caller that had raised it keeps its setting.
            // The click routine is then called explicitly, once the flag is restored, to apply the
            // change.
            const int16_t before = gSettingControls;
            gSettingControls = -1;
            host_.setFitInChecked(true);
            gSettingControls = before;
            host_.ckbFitIn_Click();
        }
    } else if (Index == 1) {
        if (host_.ModeButtonVisible(1))
            host_.cmdMode_Click(1);
    }
    // The browser is started with 0 from the File menu and 1 from the photo menu. It has to be set
    // before ShowFileBrowser, which does not touch it.
    gDialogMode = 0;
    ShowFileBrowser();
}

// Opens the browser without blocking the main window. Because it can therefore still be open on
// the next call, a loaded browser is realigned rather than shown again. The caller sets
// gDialogMode first.
void MainMenus::ShowFileBrowser() {
    host_.UnloadPanoramicAndColorChart();
    host_.CheckLowMemory();
    if (host_.IsFormLoaded(QStringLiteral("frmQvFileBrowser")))
        host_.FileBrowserDoAlign();
    else
        host_.ShowModeless(QStringLiteral("frmQvFileBrowser"));
}

void MainMenus::mnuFileMultiPageTIFFSub_Click(int16_t Index) {
    // The library condition is repeated from mnuFile_Click, so the command holds to it however the
    // click was raised.
    if (Index != 0 || !(gGdiPlusAvailable || gFreeImageAvailable))
        return;
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    // The reset also guards gFileToOpen, which is not cleared here: a path left from an earlier
    // command is ignored unless the window itself sets the mode to 1.
    gDialogMode = 0;
    host_.ShowModal(QStringLiteral("frmQvSplitSaveTIFF"));
    if (gDialogMode == 1 && fileExists(gFileToOpen))
        host_.StartFirstDocument(13, gFileToOpen, QStringLiteral("Untitle1_SelTIFF"));
}

void MainMenus::mnuFileSubFileConvertSub_Click(int16_t Index) {
    // Index 1 is a separator and 2 is the parent of the batch submenu, so only the single-file
    // entry has work to do.
    if (Index != 0)
        return;
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    host_.ShowModal(QStringLiteral("frmQvFileConvert"));
}

void MainMenus::mnuFileBatchConvertSub_Click(int16_t Index) {
    // Only the TIFF entry needs GDI+. The test comes before the tool windows are unloaded, so a
    // refused command leaves them open.
    if (Index == 2 && !gGdiPlusAvailable) {
        host_.ReportGdiplusMissing(QString());
        return;
    }
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    // The menu index is the conversion kind, for example 0 for BMP, 4 for PCX and 7 for GIF.
    gDialogMode = Index;
    host_.ShowModal(QStringLiteral("frmQvBatchConvert"));
}

void MainMenus::mnuFileExit_Click() {
    host_.UnloadMainWindow();
}

// ---- Icon editor and animated GIF ------------------------------------------------------------------

void MainMenus::mnuIconEditorSub_Click(int16_t Index) {
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    // An empty path starts the editor without a file. For index 2 an empty path means the dialog
    // was cancelled, so it must not be passed on, or the editor would open as if index 0 had been
    // clicked.
    if (Index == 0) {
        host_.MDI_LoadOpenFileIconEditor(QString());
    } else if (Index == 2) {
        const QString path = host_.ShowOpenDialog(kIconFilter);
        if (!path.isEmpty())
            host_.MDI_LoadOpenFileIconEditor(path);
    }
    ui::DoEvents();
}

void MainMenus::mnuAnimatedGIFOpen_Click() {
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    const QString path = host_.ShowOpenDialog(kGIFFilter);
    if (path.isEmpty())
        return;
    // An open GIF editor is unloaded only after a file has been chosen, so cancelling the dialog
    // leaves the current one untouched.
    if (host_.IsFormLoaded(QStringLiteral("frmQvGIFani")))
        host_.UnloadForm(QStringLiteral("frmQvGIFani"));
    host_.OpenGIFEditor(path);
}

void MainMenus::mnuAnimatedGIFNewSub_Click(int16_t Index) {
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    if (Index == 0 || Index == 1) {
        // A window that never ran hands nothing back.
        gFileToOpen.clear();
        gDialogMode = 0;
        // Both windows report alike, with the path in gFileToOpen and 1 in gDialogMode. The
        // assembling window also starts with an empty gDialogString.
        if (Index == 0) {
            gDialogString.clear();
            host_.ShowModal(QStringLiteral("frmQvGIFaniBuild"));
        } else {
            host_.ShowModal(QStringLiteral("frmQvGIFaniBlankFirst"));
        }
        // Lets pending events run, such as repainting where the modal window stood, before the
        // editor opens.
        ui::DoEvents();
        if (!gFileToOpen.isEmpty() && gDialogMode == 1 && fileExists(gFileToOpen))
            host_.OpenGIFEditor(gFileToOpen);
    } else if (Index == 2) {
        // Takes an existing GIF, so no result globals are involved; a cancelled dialog simply
        // opens nothing.
        const QString path = host_.ShowOpenDialog(kGIFFilter);
        if (!path.isEmpty())
            host_.OpenGIFEditor(path);
    }
}

void MainMenus::mnuAnimatedGIFAuto_Click() {
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    host_.ShowModal(QStringLiteral("frmQvGIFaniAuto"));
}

void MainMenus::mnuAnimatedGIFImportSub_Click(int16_t Index) {
    if (Index != 0 && Index != 1)
        return;
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    // gDialogMode carries the request here, 1 for ANI and 2 for AVI, so it cannot double as the
    // result. Success is reported through gDialogFlag, which starts at 0.
    gDialogMode = Index == 0 ? 1 : 2;
    gDialogFlag = 0; // a window that never ran imported nothing
    gFileToOpen.clear();
    host_.ShowModal(QStringLiteral("frmQvGIFaniImport"));
    ui::DoEvents();
    // Needs a path, a non-zero flag and an existing file. An ANI import then starts source 10
    // titled "Untitled1_ANI", an AVI import source 11 titled "Untitled1_AVI".
    if (!gFileToOpen.isEmpty() && gDialogFlag != 0 && fileExists(gFileToOpen))
        host_.StartFirstDocument(Index == 0 ? 10 : 11, gFileToOpen,
                                 Index == 0 ? QStringLiteral("Untitled1_ANI")
                                            : QStringLiteral("Untitled1_AVI"));
}

// ---- DigiPhoto -------------------------------------------------------------------------------------

void MainMenus::mnuDigitalPhotoSub_Click(int16_t Index) {
    switch (Index) {
    case 2:
        host_.UnloadToolWindows();
        host_.CheckLowMemory();
        // The mode goes in as 1 and must come back as 2 for a document to open. A window that
        // leaves it alone therefore opens nothing, even if gDialogString still holds an old path.
        gDialogMode = 1;
        gFileToOpen.clear();
        host_.ShowModal(QStringLiteral("frmQvDigiPhoto"));
        if (gDialogMode == 2 && fileExists(gDialogString))
            host_.StartFirstDocument(7, gDialogString, ShortenPathForDisplay(gDialogString, 80));
        return;
    case 5:
    case 7:
    case 9:
        host_.UnloadToolWindows();
        host_.CheckLowMemory();
        // The same window serves several tasks, told apart by the mode: entry 5 (bulk erase) gives
        // 2, entry 7 (stamp) gives 3 and entry 9 (file time) gives 4. Nothing is read back
        // afterwards.
        gDialogMode = Index == 5 ? 2 : (Index == 7 ? 3 : 4);
        host_.ShowModal(QStringLiteral("frmQvDigiPhoto"));
        return;
    case 11:
        host_.UnloadToolWindows();
        host_.CheckLowMemory();
        // Same window and mode as the batch entry of the Resize menu, whose index is also 1.
        gDialogMode = 1;
        host_.ShowModal(QStringLiteral("frmQvBatchResize"));
        return;
    default:
        return;
    }
}

void MainMenus::mnuDigiPhotoBrowseSub_Click(int16_t Index) {
    if (Index == 0) {
        // Unlike the File menu's version, fit-in is considered only when this click really
        // switches to view mode. If view mode is already active, the check box stays as the user
        // left it.
        if (host_.ModeButtonVisible(0)) {
            host_.cmdMode_Click(0);
            if (!host_.FitInChecked()) {
                // Same sequence as in mnuFileBrowseSub_Click: raise the flag, set the box, restore
                // the flag, then run the click routine.
                const int16_t before = gSettingControls;
                gSettingControls = -1;
                host_.setFitInChecked(true);
                gSettingControls = before;
                host_.ckbFitIn_Click();
            }
        }
    } else if (Index == 1) {
        if (host_.ModeButtonVisible(1))
            host_.cmdMode_Click(1);
    }
    // Marks the browser as started from the photo menu; the File menu uses 0.
    gDialogMode = 1;
    ShowFileBrowser();
}

// ---- Edit, Resize, Windows -------------------------------------------------------------------------

void MainMenus::mnuEditPasteNewWindow_Click() {
    // Fit-in is switched off before the new document starts. There is no path to pass, as the
    // picture comes from the clipboard.
    if (host_.FitInChecked())
        host_.setFitInChecked(false);
    host_.StartFirstDocument(1, QString(), QStringLiteral("Untitled:1"));
}

void MainMenus::mnuEditClearClipboard_Click() {
    host_.ClearClipboard();
}

void MainMenus::mnuEditCaptureRegionFromDesktop_Click() {
    ui::DoEvents();
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    // Read before the frame is hidden, because hiding may change it; the same value is used to
    // bring the frame back.
    const int16_t state = host_.FrameWindowState();
    // The capture itself runs inside the callback, so code that depends on its result belongs
    // there and not after this call. The state is captured by value, which keeps it valid even if
    // the callback runs after this method has returned.
    capture::HideFrameForCapture(&host_, state, 2, [this, state] {
        gDialogMode = 2;
        host_.ShowModal(QStringLiteral("frmDesktop"));
        // The frame is restored before the result is looked at, so it comes back after a cancelled
        // capture too, and the new document opens in a visible frame.
        capture::ShowFrameAfterCapture(&host_, state);
        // The mode went in as 2, so 1 can only have been set since. The cancel flag must be 0 and
        // the file must exist as well.
        if (gCancelFlag == 0 && gDialogMode == 1 && fileExists(gDialogString))
            host_.StartFirstDocument(6, gDialogString, QStringLiteral("Untitle1_CapDesktop"));
    });
}

void MainMenus::mnuResizeSubStreamlineSub_Click(int16_t Index) {
    if (Index != 0 && Index != 1)
        return;
    host_.UnloadToolWindows();
    host_.CheckLowMemory();
    gDialogMode = Index;
    host_.ShowModal(QStringLiteral("frmQvBatchResize"));
}

void MainMenus::mnuWindowsSub_Click(int16_t Index) {
    // A toggle built on the mode buttons: if button 0 is visible that mode can be entered,
    // otherwise mode 1 is next.
    if (Index == 0)
        host_.cmdMode_Click(host_.ModeButtonVisible(0) ? 0 : 1);
}

// ---- Options ---------------------------------------------------------------------------------------

void MainMenus::mnuOptionsSub_Click(int16_t Index) {
    // Picks the global behind a plain on/off option. Separators, the parents of submenus (3, 6,
    // 16, 20, 24) and the entries 8 and 15 end in the default case, so their marks are not
    // toggled.
    int16_t *var = nullptr;
    switch (Index) {
    case 1:
        var = &gSDIOnly;
        break;
    case 4:
        var = &gRemindColorSetting;
        break;
    case 10:
        var = &gFitInEvenIfSmaller;
        break;
    case 12:
        var = &gAddBackEXIF;
        break;
    case 14:
        var = &gShowPixelRGB;
        break;
    case 18:
        var = &gNoSlideShowMusic;
        break;
    case 22:
        var = &gSecondColorAsBkgd;
        break;
    default:
        return;
    }
    // The menu mark is flipped first and the global copied from it, so the two agree after each
    // click whatever the global held before.
    ui::Menu &m = mnuOptionsSub(Index);
    m.setChecked(!m.Checked());
    *var = flag(m.Checked());
    // The SDI option is the one entry that also notifies the host at once; the others only change
    // their global.
    if (Index == 1)
        host_.SetStatusPanelMode(m.Checked());
}

void MainMenus::mnuSubMonitorRAM_Click(int16_t Index) {
    markOnly(mnuSubMonitorRAM, Index);
    gWatchRAMLevel = Index;
}

void MainMenus::mnuSubThumbnailsInPanel_Click(int16_t Index) {
    // Refused before the mark or the global changes, so both keep describing the setting the open
    // browser was started with.
    if (host_.IsFormLoaded(QStringLiteral("frmQvFileBrowser"))) {
        ui::MsgBox(QStringLiteral("Cannot reset this option while File Browser is in use currently."),
                   ui::vbOKOnly, ui::App::Title());
        return;
    }
    markOnly(mnuSubThumbnailsInPanel, Index);
    gThumbnailsInPanel = Index;
}

void MainMenus::mnuOptionsGripsForCanvasResizeSub_Click(int16_t Index) {
    markOnly(mnuOptionsGripsForCanvasResizeSub, Index);
    // Stored as the index: 0 shows all grips, 1 the mid points only, 2 none.
    gGripsMode = Index;
}

void MainMenus::mnuOptionsRulersSub_Click(int16_t Index) {
    markOnly(mnuOptionsRulersSub, Index);
    // The entry "Don't Show" clears the flag but keeps gRulerUnit, so the last unit is remembered.
    // Choosing inches (index 3) sets the flag to -1 and the unit to 1.
    gShowRulers = flag(Index > 0);
    if (Index > 0)
        gRulerUnit = int16_t(Index - 2);
}

void MainMenus::mnuOptionsSessionOnlySub_Click(int16_t Index) {
    // Position in this table equals menu index; MarksFromVariables holds the same table, and both
    // must change together.
    int16_t *vars[4] = {&gAltRegionMarquee, &gSuspendCanvasDrag, &gSuspendRegionDrag,
                        &gSharpRoundRectCorners};
    // Keeps the index inside the four-entry table before it is used to pick a pointer.
    if (Index < 0 || Index > 3)
        return;
    ui::Menu &m = mnuOptionsSessionOnlySub(Index);
    m.setChecked(!m.Checked());
    *vars[Index] = flag(m.Checked());
}

// The reverse of the option handlers: sets the marks from the globals without changing any of
// them. On/off options count any non-zero value as on, so 1 is shown the same as -1.
void MainMenus::MarksFromVariables() {
    mnuOptionsSub(1).setChecked(gSDIOnly != 0);
    mnuOptionsSub(4).setChecked(gRemindColorSetting != 0);
    mnuOptionsSub(10).setChecked(gFitInEvenIfSmaller != 0);
    mnuOptionsSub(12).setChecked(gAddBackEXIF != 0);
    mnuOptionsSub(14).setChecked(gShowPixelRGB != 0);
    mnuOptionsSub(18).setChecked(gNoSlideShowMusic != 0);
    mnuOptionsSub(22).setChecked(gSecondColorAsBkgd != 0);
    // Marked only if the entry is enabled as well, so the disabled entry shows no mark whatever
    // the global says.
    mnuOptionsSub(8).setChecked(mnuOptionsSub(8).Enabled() && gAutoLoadIconEditor == -1);
    // The choice groups store their menu index directly. A value with no matching item leaves its
    // group without a mark.
    markOnly(mnuSubMonitorRAM, gWatchRAMLevel);
    markOnly(mnuSubThumbnailsInPanel, gThumbnailsInPanel);
    markOnly(mnuOptionsGripsForCanvasResizeSub, int16_t(gGripsMode));
    // Undoes the index arithmetic of mnuOptionsRulersSub_Click: rulers off gives 0, unit 0 gives
    // 2, unit 1 gives 3, and any other unit is shown as CM at 4.
    markOnly(mnuOptionsRulersSub,
             gShowRulers == 0 ? int16_t(0)
                              : (gRulerUnit == 0 ? int16_t(2) : (gRulerUnit == 1 ? int16_t(3) : int16_t(4))));
    int16_t *vars[4] = {&gAltRegionMarquee, &gSuspendCanvasDrag, &gSuspendRegionDrag,
                        &gSharpRoundRectCorners};
    for (int16_t i = 0; i < 4; ++i)
        mnuOptionsSessionOnlySub(i).setChecked(*vars[i] != 0);
}

// ---- Help ------------------------------------------------------------------------------------------

void MainMenus::mnuHelpSub_Click(int16_t Index) {
    host_.UnloadToolWindows();
    if (Index == 0) {
        // The name is appended directly, so gProgramFolder must already end with a path separator.
        const QString path = gProgramFolder + QStringLiteral("Quillora.chm");
        if (FileExists(path))
            host_.OpenHelpFile(path);
        else
            ui::MsgBox(QStringLiteral("Quillora.chm missing in current folder."), ui::vbExclamation,
                       ui::App::Title());
    } else if (Index == 1) {
        // An About window that is already loaded is brought forward instead of being shown a
        // second time, and gSplashMode is left as it is.
        if (host_.IsFormLoaded(QStringLiteral("frmQvAboutPro"))) {
            host_.ActivateForm(QStringLiteral("frmQvAboutPro"));
            return;
        }
        // Set before the call, because ShowModal returns only when the window is done.
        gSplashMode = 0;
        host_.ShowModal(QStringLiteral("frmQvAboutPro"));
    } else if (Index == kHelpAcknowledgeIndex) {
        host_.ShowModal(QStringLiteral("frmQvAcknowledge"));
    }
}
