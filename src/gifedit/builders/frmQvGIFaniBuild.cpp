// The assembler window: its controls, the settings panel and the per-position slots, the folder and
// file lists, the frame list with its commands, drags and drops, and the last folder.
#include "gifedit/builders/frmQvGIFaniBuild.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCursor>
#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// Turns files picked from a folder, or dropped from outside, into an ordered list of frames with
// settings for each position. Names pass from the hidden FilList to lisFiles, and chosen ones go
// as full paths to lisEntries, where lisEntries_Click loads the current one, previews it and
// copies its slot into the panel. The Entry arrays belong to list positions, not to files, so a
// change of order or content is followed by ResetPositions. SettingControls is raised while code
// changes controls, so that their handlers return at once. Handlers that change the list or its
// settings first call StopTestRun, which puts the selection on the frame the run had reached.
const QString kAllGdi = QStringLiteral("*.gif;*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.apng;*.tif;*.tiff");
const QString kAllBasic = QStringLiteral("*.gif;*.bmp;*.jpg;*.jpeg;*.jpe");

// Reads only the leading digits of the trimmed text: " 12px" gives 12, while "-5" and an empty
// text give 0. At most nine digits are used, so "1234567890" gives 123456789 and the result fits
// an int32_t.
int32_t NumericValue(const QString &inText) {
    const QString t = inText.trimmed();
    int end = 0;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return end == 0 ? 0 : int32_t(std::min(t.left(std::min(end, 9)).toLongLong(), 999999999LL));
}

// Red is in the lowest byte and blue in the third, so 0x0000FF reads as RGB(255, 0, 0).
QString RGBText(int32_t c) {
    return QStringLiteral("RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
           QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
           QStringLiteral(")");
}

void Message(const QString &inText) {
    ui::MsgBox(inText, ui::vbOKOnly, kTitle);
}

} // namespace

// Matches the whole text, so one file written as two different path strings counts as two entries.
// An empty text is reported as not listed.
bool IsInListBox(const ui::ListBox &inList, const QString &inText) {
    return !inText.isEmpty() && inList.FindStringExact(inText) >= 0;
}

// Creates the controls, lays them out and connects their events; the lists get their contents in
// Form_Load. picProgress is the only control here whose parent is another control, so
// picProgressContainer must be constructed before it.
frmQvGIFaniBuild::frmQvGIFaniBuild()
    : Form(QStringLiteral("frmQvGIFaniBuild")), DrvList(*this, QStringLiteral("DrvList")),
      FolList(*this, QStringLiteral("FolList")), FilList(*this, QStringLiteral("FilList")),
      cboPattern(*this, QStringLiteral("cboPattern"), 2), lisFiles(*this, QStringLiteral("lisFiles"), 2),
      picThumbnail(*this, QStringLiteral("picThumbnail")),
      lblThumbnailSize(*this, QStringLiteral("lblThumbnailSize")),
      lisEntries(*this, QStringLiteral("lisEntries"), 2), lblFileCount(*this, QStringLiteral("lblFileCount")),
      txbSetting(*this, QStringLiteral("txbSetting")), picSetting(*this, QStringLiteral("picSetting")),
      ckbDisallowDuplicateFiles(*this, QStringLiteral("ckbDisallowDuplicateFiles")),
      ucViewportA1(*this, QStringLiteral("ucViewportA1")),
      cboBgdWidth(*this, QStringLiteral("cboBgdWidth"), 2),
      cboBgdHeight(*this, QStringLiteral("cboBgdHeight"), 2),
      cmdGetLargestImageSize(*this, QStringLiteral("cmdGetLargestImageSize")),
      cboDelay(*this, QStringLiteral("cboDelay"), 2),
      cboTransparent(*this, QStringLiteral("cboTransparent"), 2),
      cboDisposal(*this, QStringLiteral("cboDisposal"), 2),
      cboPaletteScope(*this, QStringLiteral("cboPaletteScope"), 2),
      cboPosLeft(*this, QStringLiteral("cboPosLeft"), 2), cboPosTop(*this, QStringLiteral("cboPosTop"), 2),
      picTranspColor(*this, QStringLiteral("picTranspColor")),
      ckbSetSingly(*this, QStringLiteral("ckbSetSingly")), cmdSet(*this, QStringLiteral("cmdSet")),
      ckbInterlaced(*this, QStringLiteral("ckbInterlaced")), txbComment(*this, QStringLiteral("txbComment")),
      cmdHelp(*this, QStringLiteral("cmdHelp")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), Timer1(*this, QStringLiteral("Timer1")) {
    setCaption(QStringLiteral("Assemble Frames From Files Into Animated GIF"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    // The form's own size is set in twips, hence the factors, while the Move calls below use
    // pixels because of the scale mode set above.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(900 * tx);
    setHeight(600 * ty);
    // Left: the folder and its files with the thumbnail; middle: the frame list; right: the preview
    // and the settings panel.
    DrvList.Move(8, 8, 200, 22);
    FolList.Move(8, 34, 200, 150);
    // FilList lies hidden under the folder list. It only finds the names that match the pattern,
    // and they are then copied to the visible lisFiles.
    FilList.Move(8, 34, 200, 150);
    FilList.setVisible(false);
    cboPattern.Move(8, 188, 200, 22);
    lisFiles.Move(8, 214, 200, 200);
    picThumbnail.Move(8, 420, 120, 100);
    lblThumbnailSize.Move(132, 420, 80, 18);
    ckbDisallowDuplicateFiles.Move(8, 528, 200, 22);
    ckbDisallowDuplicateFiles.setCaption(QStringLiteral("Disallow duplicate files"));
    lblFileCount.Move(220, 8, 200, 18);
    lisEntries.Move(220, 30, 250, 420);
    lisEntries.setOLEDropMode(1);
    txbSetting.Move(220, 456, 660, 22);
    txbSetting.setLocked(true);
    // Places the colour swatch inside the right end of the settings line: the line ends at 880 and
    // the swatch runs from 858 to 878.
    picSetting.Move(220 + 660 - 20 - 2, 458, 20, 18);
    picSetting.setToolTipText(QStringLiteral("Frame transparent color (if transparency set)"));
    const char *shiftTips[2] = {"Shift position up", "Shift position down"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &n = cmdNavigate.Add(i, *this);
        n.Move(220 + 64 * i, 484, 60, 26);
        n.setCaption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        ui::CommandButton &s = cmdShift.Add(i, *this);
        s.Move(360 + 64 * i, 484, 60, 26);
        s.setCaption(i == 0 ? QStringLiteral("Up") : QStringLiteral("Down"));
        s.setToolTipText(QString::fromLatin1(shiftTips[i]));
    }
    ucViewportA1.Move(480, 8, 400, 250);
    auto label = [&](int16_t i, const char *text, int x, int y, int w) {
        ui::Label &l = lblSetting.Add(i, *this);
        l.Move(x, y, w, 18);
        l.setCaption(QString::fromLatin1(text));
    };
    cboBgdWidth.Move(480, 266, 70, 22);
    cboBgdHeight.Move(556, 266, 70, 22);
    cmdGetLargestImageSize.Move(632, 266, 26, 22);
    cmdGetLargestImageSize.setCaption(QStringLiteral("S"));
    cmdGetLargestImageSize.setToolTipText(QStringLiteral("Get size of largest frame"));
    label(0, "Delay: ", 480, 296, 90);
    cboDelay.Move(574, 292, 70, 22);
    label(1, "Disposal:", 480, 322, 90);
    cboDisposal.Move(574, 318, 130, 22);
    label(2, "[Left, Top] : ", 480, 348, 90);
    cboPosLeft.Move(574, 344, 60, 22);
    cboPosTop.Move(640, 344, 60, 22);
    label(3, "Transparent", 480, 374, 90);
    cboTransparent.Move(574, 370, 60, 22);
    picTranspColor.Move(640, 372, 30, 18);
    picTranspColor.setToolTipText(QStringLiteral("Transparent color (applicable only if transparency set)"));
    label(4, "Color  (Right click image)", 676, 374, 220);
    label(5, "Palette scope", 480, 400, 90);
    cboPaletteScope.Move(574, 396, 80, 22);
    label(6, "Palette sorted", 712, 296, 90);
    label(7, "Loop", 712, 322, 90);
    lblSetting(6).setEnabled(false);
    lblSetting(7).setEnabled(false);
    for (int16_t i = 0; i < 2; ++i) {
        ui::TextBox &t = txbLoop.Add(i, *this);
        t.Move(806, i == 0 ? 318 : 292, 40, 20);
        t.setText(i == 0 ? QStringLiteral("0") : QStringLiteral("No"));
        t.setEnabled(false);
    }
    ckbSetSingly.Move(712, 348, 170, 22);
    ckbSetSingly.setCaption(QStringLiteral("Set current frame only"));
    cmdSet.Move(712, 396, 60, 24);
    cmdSet.setCaption(QStringLiteral("Set"));
    cmdSet.setToolTipText(QStringLiteral("Proceed to set settings"));
    ckbInterlaced.Move(480, 424, 100, 22);
    ckbInterlaced.setCaption(QStringLiteral("Interlaced"));
    ckbInterlaced.setEnabled(false);
    txbComment.Move(590, 424, 290, 22);
    const char *captions[7] = {"Add", "Remove", "Summary", "Test run", "Stop", "Build", "Exit"};
    const char *tips[7] = {"Add highlighted items in Source File box to Selected File box.",
                           "Remove highlighted items in Selected File box",
                           "Display summary of current settings",
                           "Test run basing on selected files",
                           "Stop test run",
                           "Create animated GIF file",
                           ""};
    for (int16_t i = 0; i < 7; ++i) {
        ui::CommandButton &b = cmdButton.Add(i, *this);
        // Test run (3) and Stop (4) both get slot 3 and x = 560, so only one of them may be
        // visible at a time. Build and Exit move one slot left to close the gap, to 640 and 720.
        const int slot = i >= 4 ? i - 1 : i; // Stop shares Test run's place
        b.Move(i < 2 ? 220 + 80 * i : 480 + 80 * (slot - 2), i < 2 ? 520 : 520, 76, 28);
        b.setCaption(QString::fromLatin1(captions[i]));
        b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    cmdHelp.Move(820, 520, 60, 28);
    cmdHelp.setCaption(QStringLiteral("Help"));
    picProgressContainer.Move(480, 556, 400, 20);
    picProgress.Move(0, 0, 0, 16);
    picNoAutoRedraw.setVisible(false);
    picNoAutoRedraw.setAutoSize(true);
    Timer1.setEnabled(false);
    Timer1.setInterval(10);
    // The Escape key acts as a click on Exit.
    setCancelButton(&cmdButton(6));

    cmdSet.Click.connect([this] { cmdSet_Click(); });
    ucViewportA1.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { ucViewportA1_NotifyClickData(b, x, y, c); });
    picTranspColor.MouseMove.connect([this](int16_t, int16_t, float, float) { picTranspColor_MouseMove(); });
    cboBgdWidth.Click.connect([this] { cboBgdWidth_Click(); });
    cboBgdHeight.Click.connect([this] { cboBgdHeight_Click(); });
    // A test run shows the settings as they were when it began, so touching one of these controls
    // ends it. The palette scope is left out; Form_Load disables that list.
    for (ui::Control *c :
         std::initializer_list<ui::Control *>{&ckbInterlaced, &ckbSetSingly, &cboDelay, &cboTransparent,
                                              &cboDisposal, &cboPosLeft, &cboPosTop})
        c->Click.connect([this] { StopTestRun(); });
    cmdGetLargestImageSize.Click.connect([this] { cmdGetLargestImageSize_Click(); });
    cmdButton.connect(&ui::Control::Click, [this](int16_t i) { cmdButton_Click(i); });
    cmdShift.connect(&ui::Control::Click, [this](int16_t i) { cmdShift_Click(i); });
    cmdNavigate.connect(&ui::Control::Click, [this](int16_t i) { cmdNavigate_Click(i); });
    cmdHelp.Click.connect([this] { cmdHelp_Click(); });
    DrvList.Change.connect([this] { drvList_Change(); });
    FolList.Change.connect([this] { FolList_Change(); });
    cboPattern.Click.connect([this] { cboPattern_Click(); });
    lisFiles.MouseDown.connect([this](int16_t b, int16_t, float, float) { lisFiles_MouseDown(b); });
    lisEntries.Click.connect([this] { lisEntries_Click(); });
    // The list's row lookup takes screen coordinates, so the cursor position is used instead of
    // the event's own arguments.
    lisEntries.MouseMove.connect([this](int16_t, int16_t, float, float) {
        const QPoint p = QCursor::pos();
        lisEntries_MouseMove(p.x(), p.y());
    });
    lisEntries.DragDrop.connect([this](ui::Control &src, float, float) { lisEntries_DragDrop(src); });
    lisEntries.OLEDragOver.connect([this](const QStringList &files, int32_t &effect, int16_t, int16_t, float,
                                          float, int16_t) { lisEntries_OLEDragOver(files, effect); });
    lisEntries.OLEDragDrop.connect([this](const QStringList &files, int32_t &, int16_t, int16_t, float,
                                          float) { lisEntries_OLEDragDrop(files); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
}

// ---- load, first activation, unload ---------------------------------------------------------------

void frmQvGIFaniBuild::Form_Load() {
    // Stays raised for the whole load, because filling the lists and selecting rows would
    // otherwise run the Click handlers on half-filled controls.
    SettingControls = true;
    FirstActivation = true;
    StopTestRun();
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    cboPattern.Clear();
    cboPattern.AddItem(QStringLiteral("*.gif"));
    // This entry must stay at row 1: PatternFor and cboPattern_Click recognise it by its index,
    // since its text is a caption and not a file pattern.
    cboPattern.AddItem(QStringLiteral("(All supported formats)"));
    cboPattern.AddItem(QStringLiteral("*.bmp"));
    cboPattern.AddItem(QStringLiteral("*.jpg;*.jpeg;*.jpe"));
    if (gGdiPlusAvailable) {
        cboPattern.AddItem(QStringLiteral("*.png;*.apng"));
        cboPattern.AddItem(QStringLiteral("*.tif;*.tiff"));
    }
    cboPattern.setListIndex(0);
    LastPattern = cboPattern.Text();
    cboBgdWidth.Clear();
    for (int i = 8; i <= 800; ++i)
        cboBgdWidth.AddItem(QString::number(i));
    // The lists start at 8, so a size sits at row size - 8: 200 is at row 192.
    // cmdGetLargestImageSize_Click relies on the same offset.
    cboBgdWidth.setListIndex(200 - 8);
    cboBgdHeight.Clear();
    for (int i = 8; i <= 600; ++i)
        cboBgdHeight.AddItem(QString::number(i));
    cboBgdHeight.setListIndex(200 - 8);
    // Set by hand because the size handlers return early while SettingControls is raised.
    BackgroundWidth = BackgroundHeight = 200;
    cboDelay.Clear();
    for (int i = 0; i <= 180; ++i)
        cboDelay.AddItem(QString::number(i));
    cboDelay.setListIndex(10);
    cboPaletteScope.Clear();
    cboPaletteScope.AddItem(QStringLiteral("Global"));
    cboPaletteScope.AddItem(QStringLiteral("Local"));
    cboPaletteScope.setListIndex(1);
    cboPaletteScope.setEnabled(false);
    cboDisposal.Clear();
    // The row number is what the disposal slots store, and ShowFrameSettings keeps its own table
    // of these names, so both must hold the same order.
    for (const char *d : {"Unspecified", "Don't dispose", "To background", "To previous"})
        cboDisposal.AddItem(QString::fromLatin1(d));
    cboDisposal.setListIndex(2);
    cboTransparent.Clear();
    cboTransparent.AddItem(QStringLiteral("Yes"));
    cboTransparent.AddItem(QStringLiteral("No"));
    cboTransparent.setListIndex(1);
    for (ui::ComboBox *c : {&cboPosLeft, &cboPosTop}) {
        c->Clear();
        c->AddItem(QStringLiteral("0"));
        c->setListIndex(0);
        c->setEnabled(false);
    }
    // Gives each slot a defined value before there are any frames. The slots are indexed by list
    // row and exist up to kMaxEntries whatever the number of frames.
    EntryDelay.fill(10);
    EntryTransparent.fill(false);
    EntryTranspColor.fill(0xFFFFFF);
    EntryPaletteScope.fill(1);
    EntryDisposal.fill(2);
    EntryLeft.fill(0);
    EntryTop.fill(0);
    picTranspColor.setBackColor(0xFFFFFF);
    // Remembers whether this window started GDI+, so that Form_Unload stops it only in that case.
    GdipStartedHere = GdiplusStartForHolder(GdipToken);
    ucViewportA1.setToNotifyViewportMouseClick(true);
    SettingControls = false;
}

// Runs once, at the first activation; later ones return at once, so coming back to the window does
// not empty the frame list. It puts the controls into their empty state and opens the last folder
// used, or the user's pictures folder if that one is gone.
void frmQvGIFaniBuild::Form_Activate() {
    if (!FirstActivation)
        return;
    FirstActivation = false;
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    ResetFrameSettings();
    lisEntries.Clear();
    lblFileCount.setCaption(QStringLiteral("Frame Count:  0"));
    txbSetting.setText(QString());
    picSetting.setVisible(false);
    cmdButton(1).setEnabled(false);
    cmdButton(2).setEnabled(false);
    cmdButton(3).setEnabled(false);
    cmdButton(3).setVisible(true);
    cmdButton(4).setVisible(false);
    QString folder = ReadLastFolder();
    if (folder.isEmpty() || !DirExists(folder))
        folder = GetUserPicturesFolder();
    // The flag silences the Change event of setPath, and the direct call below then fills the file
    // list. This way it is filled once, even if the path was already the same and no event came.
    SettingControls = true;
    FolList.setPath(folder);
    SettingControls = false;
    FolList_Change();
    UpdateNavigationButtons();
    ucViewportA1.setToReportRightClickDataInScrollMode(true);
}

// Only a close that does not come from the program's own code resets the mode. A value set before
// the form unloads itself therefore reaches the caller.
void frmQvGIFaniBuild::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    (void)Cancel;
    // The close box hands nothing back, as Exit does.
    if (UnloadMode != ui::vbFormCode)
        gDialogMode = 0;
}

void frmQvGIFaniBuild::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    // Must come before the images are released, because ending a run can reload the current frame
    // through lisEntries_Click.
    StopTestRun();
    Timer1.setEnabled(false);
    cGIFBuild.ClearUp();
    TempGIFWriter.ClearUp();
    for (clsDIB *d : {&LoadedImage, &ConvertedFrame, &TestCanvas, &TestBackground, &CropImage})
        d->ClearUp();
    ConvertPalette.ClearUp();
    PNG.ClearUp();
    WriteLastFolder(CurrentFolder);
    // GDI+ is stopped last, after the images and the PNG object have been cleared.
    if (GdipStartedHere) {
        GdiplusStop(GdipToken);
        GdipStartedHere = false;
    }
}

// ---- settings panel ------------------------------------------------------------------------------

void frmQvGIFaniBuild::cmdSet_Click() {
    if (SettingControls || lisEntries.ListCount() == 0)
        return;
    StopTestRun();
    EntryLeft[0] = 0;
    EntryTop[0] = 0;
    const int16_t delay = int16_t(NumericValue(cboDelay.Text()));
    const int16_t scope = int16_t(std::max(0, cboPaletteScope.ListIndex()));
    const int16_t disposal = int16_t(std::max(0, cboDisposal.ListIndex()));
    const bool transparent = cboTransparent.Text() == QStringLiteral("Yes");
    const int32_t colour = picTranspColor.BackColor() & 0xFFFFFF;
    const int16_t left = int16_t(NumericValue(cboPosLeft.Text()));
    const int16_t top = int16_t(NumericValue(cboPosTop.Text()));
    if (ckbSetSingly.Value() == 1) {
        const int32_t p = lisEntries.ListIndex();
        if (p >= 0 && p < kMaxEntries) {
            EntryDelay[p] = delay;
            EntryPaletteScope[p] = scope;
            EntryDisposal[p] = disposal;
            EntryTransparent[p] = transparent;
            EntryTranspColor[p] = colour;
            EntryLeft[p] = left;
            EntryTop[p] = top;
        }
    } else {
        EntryDelay.fill(delay);
        EntryPaletteScope.fill(scope);
        EntryDisposal.fill(disposal);
        EntryTransparent.fill(transparent);
        EntryTranspColor.fill(colour);
        // Starts at 1 because the first frame keeps position 0, 0 when the settings go to all
        // frames. If it is the current row, the position lists return to 0 after Set.
        for (int p = 1; p < kMaxEntries; ++p) {
            EntryLeft[p] = left;
            EntryTop[p] = top;
        }
    }
    ShowFrameSettings();
    lisEntries_Click();
}

// Takes the transparent colour from a right click on the preview (button 2) and stores it in the
// slots at once, without waiting for Set. It does not switch transparency on; that flag changes
// only through cmdSet_Click. The click is ignored while there is no image or no frame.
void frmQvGIFaniBuild::ucViewportA1_NotifyClickData(int32_t inButton, int32_t inX, int32_t inY,
                                                    int32_t inColor) {
    (void)inX, (void)inY;
    if (SettingControls || ucViewportA1.DIB.DIBhDIB() == 0 || lisEntries.ListCount() == 0 || inButton != 2)
        return;
    const int32_t c = inColor & 0xFFFFFF;
    picTranspColor.setBackColor(c);
    lblSetting(4).setCaption(RGBText(c) + QStringLiteral("  (Right click image)"));
    if (ckbSetSingly.Value() == 1) {
        const int32_t p = lisEntries.ListIndex();
        if (p >= 0 && p < kMaxEntries)
            EntryTranspColor[p] = c;
    } else {
        EntryTranspColor.fill(c);
    }
}

void frmQvGIFaniBuild::picTranspColor_MouseMove() {
    const int32_t c = picTranspColor.BackColor() & 0xFFFFFF;
    picTranspColor.setToolTipText(QStringLiteral("h") + QString::number(c, 16).toUpper() +
                                  QStringLiteral("    ") + RGBText(c));
}

// Only the stored width changes here. FillPositionLists uses it the next time it runs, which is at
// the next change of the frame list.
void frmQvGIFaniBuild::cboBgdWidth_Click() {
    if (SettingControls)
        return;
    StopTestRun();
    BackgroundWidth = NumericValue(cboBgdWidth.Text());
}

void frmQvGIFaniBuild::cboBgdHeight_Click() {
    if (SettingControls)
        return;
    StopTestRun();
    BackgroundHeight = NumericValue(cboBgdHeight.Text());
}

// Takes the greatest width and the greatest height separately, so they may come from different
// files: 300 x 40 and 50 x 400 give 300 x 400. Both are then capped at 800 and 600, the last rows
// of the lists.
void frmQvGIFaniBuild::cmdGetLargestImageSize_Click() {
    if (SettingControls || lisEntries.ListCount() == 0)
        return;
    int32_t mw = 0, mh = 0;
    for (int32_t i = 0; i < lisEntries.ListCount(); ++i) {
        int32_t w = 0, h = 0;
        GetImageFileSize(lisEntries.List(i).trimmed(), w, h);
        mw = std::max(mw, w);
        mh = std::max(mh, h);
    }
    mw = std::min(mw, 800);
    mh = std::min(mh, 600);
    // A size below 8 would give a negative row. The width is tested and set first, so if only the
    // height is too small the new width stays selected.
    if (mw < 8) {
        Message(QStringLiteral("Width obtained is ") + QString::number(mw) +
                QStringLiteral(", hence failed to set appropriate index for it."));
        return;
    }
    cboBgdWidth.setListIndex(mw - 8);
    if (mh < 8) {
        Message(QStringLiteral("Height obtained is ") + QString::number(mh) +
                QStringLiteral(", hence failed to set appropriate index for it."));
        return;
    }
    cboBgdHeight.setListIndex(mh - 8);
}

// ---- frame list commands ---------------------------------------------------------------------------

void frmQvGIFaniBuild::cmdShift_Click(int16_t Index) {
    if (lisEntries.SelCount() == 0) {
        Message(QStringLiteral("No item selected yet"));
        return;
    }
    StopTestRun();
    SettingControls = true;
    const int32_t i = lisEntries.ListIndex();
    const int32_t n = lisEntries.ListCount();
    bool moved = false;
    auto highlightOnly = [&](int32_t k) {
        for (int32_t j = 0; j < lisEntries.ListCount(); ++j)
            lisEntries.setSelected(j, false);
        lisEntries.setListIndex(k);
        lisEntries.setSelected(k, true);
    };
    if (Index == 0 && i > 0) {
        const QString text = lisEntries.List(i);
        // The copy goes in first, which pushes the original down to i + 1. With A, B, C and i = 1
        // the list becomes B, A, B, C, and removing row 2 leaves B, A, C.
        lisEntries.AddItem(text, i - 1);
        lisEntries.RemoveItem(i + 1);
        highlightOnly(i - 1);
        moved = true;
    } else if (Index == 1 && i >= 0 && i < n - 1) {
        const QString text = lisEntries.List(i);
        // Inserting at i + 2 puts the copy behind the next frame, and removing row i then moves it
        // to i + 1. With A, B, C and i = 0 the steps are A, B, A, C and then B, A, C.
        lisEntries.AddItem(text, i + 2);
        lisEntries.RemoveItem(i);
        highlightOnly(i + 1);
        moved = true;
    }
    SettingControls = false;
    if (moved)
        ResetPositions();
}

void frmQvGIFaniBuild::cmdHelp_Click() {
    StopTestRun();
    const QString file = gProgramFolder + QStringLiteral("Quillora.chm");
    if (!FileExists(file)) {
        ui::MsgBox(QStringLiteral("Quillora.chm missing in current folder."), ui::vbExclamation, kTitle);
        return;
    }
    // A result of 0 means the help window could not be opened, so the main window's help command
    // is used instead.
    if (ui::HtmlHelpA(hWnd(), file, ui::HH_HELP_CONTEXT, 1002) == 0)
        MainWindowHost().mnuHelpSub_Click(0);
}

// Ends a running test and returns to normal editing; without one it returns at once, so callers
// need not check. The timer is switched off first, which also lets the nested call from
// lisEntries_Click return immediately.
void frmQvGIFaniBuild::StopTestRun() {
    if (!Timer1.Enabled())
        return;
    Timer1.setEnabled(false);
    cmdButton(3).setVisible(true);
    cmdButton(4).setVisible(false);
    const int32_t n = lisEntries.ListCount();
    if (n < 2)
        return;
    // TestRunFrame counts from 1 and list rows from 0, so frame 3 selects row 2. The clamp keeps
    // the row valid for the present length of the list.
    TestRunFrame = int16_t(std::clamp<int32_t>(TestRunFrame, 1, n));
    SettingControls = true;
    for (int32_t j = 0; j < n; ++j)
        lisEntries.setSelected(j, false);
    lisEntries.setListIndex(TestRunFrame - 1);
    lisEntries.setSelected(TestRunFrame - 1, true);
    SettingControls = false;
    ui::DoEvents();
    // Releases the run's build data before the selected frame is loaded and shown again.
    cGIFBuild.ClearUp();
    lisEntries_Click();
}

// Removes only the path; the slots do not move up, so the frame that takes this row also takes its
// settings. An index outside the list is ignored.
void frmQvGIFaniBuild::RemoveEntryAt(int32_t inIndex) {
    const int32_t n = lisEntries.ListCount();
    if (n == 0 || inIndex < 0 || inIndex >= n)
        return;
    SettingControls = true;
    lisEntries.setSelected(inIndex, true);
    if (n == 1)
        lisEntries.Clear();
    else
        lisEntries.RemoveItem(inIndex);
    SettingControls = false;
}

// To be called after frames were added or reordered. It clears the positions, rebuilds the
// position lists for the present background size and lets cmdSet_Click store the panel again. The
// lists must be rebuilt before that call, because it reads the positions from them.
void frmQvGIFaniBuild::ResetPositions() {
    UpdateNavigationButtons();
    EntryLeft.fill(0);
    EntryTop.fill(0);
    FillPositionLists();
    cmdSet_Click();
    ui::DoEvents();
}

// ---- the list side ----------------------------------------------------------------------------------

QString frmQvGIFaniBuild::PatternFor(int32_t inIndex, const QString &inText) const {
    // Row 1 shows a caption, so the real patterns are put in its place. PNG and TIFF are among
    // them only when GDI+ is available.
    if (inIndex == 1)
        return gGdiPlusAvailable ? kAllGdi : kAllBasic;
    return inText;
}

// The types accepted from a drop outside the program, compared in upper case. zlib alone is enough
// for PNG but not for TIFF, so this can accept more than the pattern list, which depends on GDI+
// only.
QString frmQvGIFaniBuild::DropTypes() {
    if (gGdiPlusAvailable)
        return QStringLiteral("*.GIF/*.BMP/*.JPG/*.JPEG/*.JPE/*.PNG/*.APNG/*.TIF/*.TIFF");
    if (gZlibAvailable)
        return QStringLiteral("*.GIF/*.BMP/*.JPG/*.JPEG/*.JPE/*.PNG/*.APNG");
    return QStringLiteral("*.GIF/*.BMP/*.JPG/*.JPEG/*.JPE");
}

void frmQvGIFaniBuild::drvList_Change() {
    // If the new drive cannot be opened, the folder list still holds the old path, and its first
    // letter puts the drive list back in step.
    if (!FolList.setPath(DrvList.Drive())) {
        DrvList.setDrive(FolList.Path().left(1));
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

// Lists the files of the current folder that match the pattern and clears the thumbnail, which
// belonged to the old folder. CurrentFolder is set here and saved when the window closes. An empty
// folder leaves lisFiles empty with nothing selected.
void frmQvGIFaniBuild::FolList_Change() {
    if (SettingControls)
        return;
    SettingControls = true;
    StopTestRun();
    picThumbnail.setPicture(nullptr);
    picThumbnail.Cls();
    lblThumbnailSize.setCaption(QString());
    ui::Screen::setMousePointer(ui::vbHourglass);
    CurrentFolder = FolList.Path();
    FilList.setPath(CurrentFolder);
    FilList.setPattern(PatternFor(cboPattern.ListIndex(), cboPattern.Text()));
    FilList.Refresh();
    ui::DoEvents();
    lisFiles.Clear();
    for (int32_t i = 0; i < FilList.ListCount(); ++i)
        lisFiles.AddItem(FilList.List(i));
    if (lisFiles.ListCount() > 0)
        lisFiles.setListIndex(0);
    ui::Screen::setMousePointer(ui::vbDefault);
    SettingControls = false;
}

void frmQvGIFaniBuild::cboPattern_Click() {
    // Choosing the same pattern again would only refill the list and lose the highlighted files,
    // so it is ignored.
    if (SettingControls || cboPattern.Text() == LastPattern)
        return;
    const int32_t index = cboPattern.ListIndex();
    FilList.setPath(FolList.Path());
    FilList.setPattern(PatternFor(index, cboPattern.Text()));
    if (index == 1)
        cboPattern.setToolTipText(gGdiPlusAvailable
                                      ? QStringLiteral("gif/bmp/jpg/jpeg/jpe/png/apng/tif/tiff")
                                      : QStringLiteral("(As GIDplus.dll missing, no png/tiff)"));
    else
        cboPattern.setToolTipText(QString());
    SettingControls = true;
    lisFiles.Clear();
    for (int32_t i = 0; i < FilList.ListCount(); ++i)
        lisFiles.AddItem(FilList.List(i));
    if (lisFiles.ListCount() > 0)
        lisFiles.setListIndex(0);
    SettingControls = false;
    LastPattern = cboPattern.Text();
    UpdateNavigationButtons();
}

// Appends the highlighted files as full paths, in list order, until kMaxEntries is reached; the
// rest are dropped without a message. A message appears only if the list was already full at the
// start. Refreshing the file list at the end also clears the highlights, so a second click does
// not add the same files again.
void frmQvGIFaniBuild::AddSelectedFilesToFrameList() {
    if (lisFiles.ListCount() == 0) {
        Message(QStringLiteral("No file on list yet"));
        return;
    }
    if (lisFiles.SelCount() == 0) {
        Message(QStringLiteral("No file(s) highlighted on list yet"));
        return;
    }
    if (lisEntries.ListCount() >= kMaxEntries) {
        Message(QStringLiteral("Maximum is ") + QString::number(kMaxEntries) + kCrLf);
        return;
    }
    QString folder = FolList.Path();
    // Leaves exactly one slash between folder and name: "/home/u/" becomes "/home/u" and gets a
    // separator, while the root "/" is kept and gets none. A uniform spelling matters because
    // duplicates are found by comparing the text.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString sep = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const int32_t old = lisEntries.ListIndex();
    const int32_t before = lisEntries.ListCount();
    int32_t n = before;
    SettingControls = true;
    for (int32_t i = 0; i < lisFiles.ListCount() && n < kMaxEntries; ++i) {
        if (!lisFiles.Selected(i))
            continue;
        const QString path = folder + sep + lisFiles.List(i);
        if (ckbDisallowDuplicateFiles.Value() == 1 && IsInListBox(lisEntries, path))
            continue;
        lisEntries.AddItem(path);
        ++n;
    }
    // If nothing was added the old selection returns. Otherwise the first new row is selected,
    // whose index is the old count: with 3 frames before and 2 added, row 3 is selected and the
    // count shows 5.
    if (n == before) {
        if (old >= 0) {
            lisEntries.setListIndex(old);
            lisEntries.setSelected(old, true);
        }
    } else {
        if (old >= 0)
            lisEntries.setSelected(old, false);
        lisEntries.setListIndex(before);
        lisEntries.setSelected(before, true);
    }
    SettingControls = false;
    const bool any = lisEntries.ListCount() > 0;
    for (int16_t b : {1, 2, 3})
        cmdButton(b).setEnabled(any);
    lblFileCount.setCaption(QStringLiteral("Frame Count:  ") + QString::number(any ? n : 0));
    UpdateNavigationButtons();
    FolList_Change();
}

// Shows a thumbnail of the pressed file and then starts dragging it to the frame list. The drag
// begins only at the very end, so a file that is missing, unreadable or too large gives a message
// and cannot be dragged from here.
void frmQvGIFaniBuild::lisFiles_MouseDown(int16_t Button) {
    (void)Button;
    if (SettingControls)
        return;
    StopTestRun();
    if (lisFiles.ListCount() == 0 || lisFiles.ListIndex() < 0)
        return;
    QString folder = FolList.Path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = (folder + lisFiles.List(lisFiles.ListIndex())).trimmed();
    if (!FileExists(path)) {
        Message(path + kCrLf + QStringLiteral("File not found") + kCrLf);
        return;
    }
    picThumbnail.setPicture(nullptr);
    picThumbnail.Cls();
    lblThumbnailSize.setCaption(QString());
    if (!LoadImageFileForFrame(path)) {
        // The highlighted files stay as the user chose them: the build reports one it cannot load.
        Message(path + kCrLf + QStringLiteral("Unable to load this file, due to size or other reasons.") +
                kCrLf);
        return;
    }
    const int32_t w = LoadedImage.DIBWidth(), h = LoadedImage.DIBHeight();
    if (w > 2000 || h > 2000) {
        Message(path + kCrLf + QStringLiteral("Width or height exceeds maximum of ") + QString::number(2000) +
                kCrLf);
        LoadedImage.ClearUp();
        return;
    }
    // Both limits apply: 2000 x 1500 is exactly 3000000 pixels and passes, while 2000 x 1501 is
    // refused although each side is allowed.
    if (int64_t(w) * h > 3000000) {
        Message(path + kCrLf + QStringLiteral("Size exceeds maximum of ") + QString::number(3000000) + kCrLf);
        LoadedImage.ClearUp();
        return;
    }
    lblThumbnailSize.setCaption(QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    const int32_t bw = int32_t(picThumbnail.ScaleWidth()), bh = int32_t(picThumbnail.ScaleHeight());
    int32_t fw = w, fh = h;
    FitSizeInBox(w, h, bw, bh, fw, fh);
    // Centres the fitted image: a box 120 wide and an image 80 wide give x = 20. An image that
    // fills the box starts at 0.
    const int32_t x = bw > fw ? int32_t(std::lrint((bw - fw) / 2.0)) : 0;
    const int32_t y = bh > fh ? int32_t(std::lrint((bh - fh) / 2.0)) : 0;
    picThumbnail.setPicture(nullptr);
    picThumbnail.setAutoRedraw(true);
    picThumbnail.Cls();
    // HALFTONE averages source pixels when shrinking, which keeps a large picture recognisable at
    // this size.
    gdi::SetStretchBltMode(picThumbnail.hDC(), gdi::HALFTONE);
    gdi::StretchBlt(picThumbnail.hDC(), x, y, fw, fh, LoadedImage.DIBhDC(), 0, 0, w, h, gdi::SRCCOPY);
    // Makes the drawn result the box's own picture, so it stays when the box is repainted.
    picThumbnail.setPicture(picThumbnail.Image());
    lisFiles.Drag(1);
}

// Writes the current row's slot as one line of text, with the frame number counted from 1. The
// colour and its swatch appear only for a transparent frame. It reads the slots, not the panel, so
// edits that have not been set do not show.
void frmQvGIFaniBuild::ShowFrameSettings() {
    if (SettingControls || lisEntries.ListCount() == 0)
        return;
    txbSetting.setText(QString());
    picSetting.setVisible(false);
    const int32_t i = lisEntries.ListIndex();
    if (i < 0 || i >= kMaxEntries)
        return;
    const QString B(6, QLatin1Char(' '));
    static const char *disposals[4] = {"Unspecified", "Don't dispose", "To background", "To previous"};
    QString line = QString::number(i + 1) + B + B + QStringLiteral("[") + QString::number(EntryLeft[i]) +
                   QStringLiteral(", ") + QString::number(EntryTop[i]) + QStringLiteral("]") + B +
                   QStringLiteral("Delay:  ") + QString::number(EntryDelay[i]) + B +
                   QStringLiteral("Palette:  ") +
                   (EntryPaletteScope[i] == 0 ? QStringLiteral("Global") : QStringLiteral("Local")) + B +
                   QString::fromLatin1(disposals[std::clamp<int>(EntryDisposal[i], 0, 3)]) + B;
    if (EntryTransparent[i]) {
        line += QStringLiteral("Transp: Y") + B + RGBText(EntryTranspColor[i]);
        picSetting.setBackColor(EntryTranspColor[i]);
        picSetting.setVisible(true);
    } else {
        line += QStringLiteral("Transp: N");
    }
    txbSetting.setText(line);
}

// Fits the Up, Down and < > buttons to the selected row: the first row cannot go back, the last
// cannot go forward, and with fewer than two frames all four are off. An empty list also returns
// the panel, slots and preview to their starting state.
void frmQvGIFaniBuild::UpdateNavigationButtons() {
    const int32_t n = lisEntries.ListCount();
    if (n == 0) {
        ResetFrameSettings();
        lblFileCount.setCaption(QStringLiteral("Frame Count:  0"));
        txbSetting.setText(QString());
        picSetting.setVisible(false);
    }
    if (n <= 1) {
        for (int16_t i = 0; i < 2; ++i) {
            cmdShift(i).setEnabled(false);
            cmdNavigate(i).setEnabled(false);
        }
        return;
    }
    const int32_t i = lisEntries.ListIndex();
    cmdShift(0).setEnabled(i > 0);
    cmdNavigate(0).setEnabled(i > 0);
    cmdShift(1).setEnabled(i < n - 1);
    cmdNavigate(1).setEnabled(i < n - 1);
}

// Returns the panel and the slots of all positions to the defaults and clears the preview. The
// stored colours and positions are left alone. It also runs after a drop, when frames exist, so
// the caller must then select a row and call lisEntries_Click to bring back the preview and the
// buttons.
void frmQvGIFaniBuild::ResetFrameSettings() {
    if (SettingControls)
        return;
    StopTestRun();
    ucViewportA1.DIB.ClearUp();
    ucViewportA1.ViewportResize();
    for (int16_t b : {1, 2, 3})
        cmdButton(b).setEnabled(false);
    SettingControls = true;
    cboDelay.setListIndex(9);
    EntryDelay.fill(9);
    cboPaletteScope.setListIndex(1);
    EntryPaletteScope.fill(1);
    cboDisposal.setListIndex(2);
    EntryDisposal.fill(2);
    cboTransparent.setListIndex(1);
    EntryTransparent.fill(false);
    for (ui::ComboBox *c : {&cboPosLeft, &cboPosTop}) {
        c->Clear();
        c->AddItem(QStringLiteral("0"));
        c->setListIndex(0);
        c->setEnabled(false);
    }
    SettingControls = false;
    // Focus is set only on a visible window, since this also runs while the list is being reset
    // before the window shows.
    if (Visible())
        lisEntries.SetFocus();
}

// Offers offsets from 0 to the side minus 20, so at least 20 pixels remain between the offset and
// the far edge: a side of 200 gives 0 to 180. A side of 32 or less allows only 0 and the list is
// disabled. The row number equals the offset, which lisEntries_Click relies on.
void frmQvGIFaniBuild::FillPositionLists() {
    SettingControls = true;
    auto fill = [](ui::ComboBox &c, int32_t side) {
        c.Clear();
        if (side <= 32) {
            c.AddItem(QStringLiteral("0"));
            c.setEnabled(false);
        } else {
            for (int32_t v = 0; v <= side - 20; ++v)
                c.AddItem(QString::number(v));
            c.setEnabled(true);
        }
        c.setListIndex(0);
    };
    fill(cboPosLeft, BackgroundWidth);
    fill(cboPosTop, BackgroundHeight);
    SettingControls = false;
}

// Selects the previous (Index 0) or next (Index 1) frame. The test run is stopped first because
// that can itself move the selection, and the step must start from there. At either end the same
// row is selected and loaded again.
void frmQvGIFaniBuild::cmdNavigate_Click(int16_t Index) {
    StopTestRun();
    if (SettingControls)
        return;
    ui::DoEvents();
    SettingControls = true;
    const int32_t n = lisEntries.ListCount();
    int32_t i = lisEntries.ListIndex();
    for (int32_t j = 0; j < n; ++j)
        lisEntries.setSelected(j, false);
    if (Index == 0 && i > 0)
        --i;
    else if (Index == 1 && i < n - 1)
        ++i;
    if (i >= 0 && i < n) {
        lisEntries.setListIndex(i);
        lisEntries.setSelected(i, true);
    }
    SettingControls = false;
    UpdateNavigationButtons();
    lisEntries_Click();
}

// Checks and loads the current frame, then brings the preview, settings line, panel and buttons in
// line with it. Other methods call it after setting the selection themselves, with SettingControls
// lowered, as it does nothing otherwise. A frame that is missing, unreadable or too large is
// reported and removed from the list.
void frmQvGIFaniBuild::lisEntries_Click() {
    if (SettingControls)
        return;
    StopTestRun();
    if (lisEntries.ListCount() == 0) {
        ResetFrameSettings();
        return;
    }
    const int32_t p = lisEntries.ListIndex();
    if (p < 0) {
        Message(QStringLiteral("No item selected yet"));
        return;
    }
    const QString path = lisEntries.List(p).trimmed();
    QString fault;
    if (!FileExists(path)) {
        fault = path + kCrLf + QStringLiteral("File not found") + kCrLf;
    } else if (!LoadImageFileForFrame(path)) {
        fault =
            path + kCrLf + QStringLiteral("Unable to load this file, due to size or other reasons.") + kCrLf;
    } else if (LoadedImage.DIBWidth() > 2000 || LoadedImage.DIBHeight() > 2000) {
        fault = path + kCrLf + QStringLiteral("Width or height exceeds maximum of ") + QString::number(2000) +
                kCrLf;
        LoadedImage.ClearUp();
    } else if (int64_t(LoadedImage.DIBWidth()) * LoadedImage.DIBHeight() > 3000000) {
        fault = path + kCrLf + QStringLiteral("Size exceeds maximum of ") + QString::number(3000000) + kCrLf;
        LoadedImage.ClearUp();
    }
    if (!fault.isEmpty()) {
        Message(fault);
        RemoveEntryAt(p);
        return;
    }
    // The preview gets its own 32-bit copy, started as white, so it does not depend on
    // LoadedImage, which the next load or thumbnail replaces.
    ucViewportA1.DIB.CreateBlankDIB(LoadedImage.DIBWidth(), LoadedImage.DIBHeight(), 32, 0xFFFFFF);
    LoadedImage.PaintFromDIBtoDIB(LoadedImage, ucViewportA1.DIB);
    ucViewportA1.ViewportResize();
    ShowFrameSettings();
    for (int16_t b : {1, 2, 3})
        cmdButton(b).setEnabled(true);
    // Raised so that filling the panel is not taken for the user's input, which would stop a run
    // or change the background.
    SettingControls = true;
    if (p < kMaxEntries) {
        cboDelay.setListIndex(std::clamp<int32_t>(EntryDelay[p], 0, cboDelay.ListCount() - 1));
        cboTransparent.setListIndex(EntryTransparent[p] ? 0 : 1);
        picTranspColor.setBackColor(EntryTranspColor[p]);
        lblSetting(4).setCaption(RGBText(EntryTranspColor[p]) + QStringLiteral("  (Right click image)"));
        cboPaletteScope.setListIndex(EntryPaletteScope[p]);
        cboDisposal.setListIndex(EntryDisposal[p]);
        // The slot value is also the row number, cut to the last row if the list is shorter: 150
        // in a list of 14 rows selects row 13.
        cboPosLeft.setListIndex(std::min<int32_t>(EntryLeft[p], cboPosLeft.ListCount() - 1));
        cboPosTop.setListIndex(std::min<int32_t>(EntryTop[p], cboPosTop.ListCount() - 1));
    }
    UpdateNavigationButtons();
    SettingControls = false;
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Gives the row number from 1 and the whole path, such as "1---> " and the path for row 0. A point
// outside the rows gives an empty text, which removes the tip.
QString frmQvGIFaniBuild::EntryHint(int32_t k) const {
    if (k < 0 || k >= lisEntries.ListCount())
        return QString();
    return QString::number(k + 1) + QStringLiteral("---> ") + lisEntries.List(k);
}

void frmQvGIFaniBuild::lisEntries_MouseMove(int32_t inScreenX, int32_t inScreenY) {
    if (lisEntries.ListCount() == 0)
        return;
    lisEntries.setToolTipText(EntryHint(lisEntries.ItemFromPoint(inScreenX, inScreenY)));
}

// Accepts only a drag that began in lisFiles. After the files are added the settings return to
// their defaults, the last frame is selected and loaded, and the positions are rebuilt, in that
// order, because loading needs a selection and ResetPositions stores the panel that loading has
// filled.
void frmQvGIFaniBuild::lisEntries_DragDrop(ui::Control &Source) {
    if (&Source != &lisFiles)
        return;
    QString folder = FolList.Path();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString sep = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    int32_t n = lisEntries.ListCount();
    SettingControls = true;
    for (int32_t i = 0; i < lisFiles.ListCount() && n != kMaxEntries; ++i) {
        // This loop works only when duplicates are disallowed. With that box off it adds nothing,
        // and AddSelectedFilesToFrameList below does the adding.
        if (!lisFiles.Selected(i) || ckbDisallowDuplicateFiles.Value() != 1)
            continue;
        const QString path = folder + sep + lisFiles.List(i).trimmed();
        if (!IsInListBox(lisEntries, path)) {
            lisEntries.AddItem(path);
            ++n;
        }
    }
    SettingControls = false;
    if (lisEntries.ListCount() > 0) {
        for (int16_t b : {1, 2, 3})
            cmdButton(b).setEnabled(true);
        lblFileCount.setCaption(QStringLiteral("Frame Count:  ") + QString::number(lisEntries.ListCount()));
    }
    AddSelectedFilesToFrameList();
    ResetFrameSettings();
    if (lisEntries.ListCount() > 0) {
        SettingControls = true;
        const int32_t last = lisEntries.ListCount() - 1;
        for (int32_t j = 0; j <= last; ++j)
            lisEntries.setSelected(j, false);
        lisEntries.setListIndex(last);
        lisEntries.setSelected(last, true);
        SettingControls = false;
        lisEntries_Click();
    }
    ResetPositions();
}

// An effect of 0 tells the drag source that the drop is refused; otherwise the offered effect
// stays as it is.
void frmQvGIFaniBuild::lisEntries_OLEDragOver(const QStringList &inFiles, int32_t &Effect) {
    if (inFiles.isEmpty())
        Effect = 0;
}

// Takes files dropped from another program. Files of other types, and duplicates if disallowed,
// are skipped without a message, and the rest are left out once the list is full. It ends like a
// drag from lisFiles: defaults, last frame selected and loaded, positions rebuilt.
void frmQvGIFaniBuild::lisEntries_OLEDragDrop(const QStringList &inFiles) {
    StopTestRun();
    if (inFiles.isEmpty())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const QString accepted = DropTypes();
    // Keeps the list's handlers quiet while rows are added. It must be lowered again before
    // ResetFrameSettings and lisEntries_Click, which return at once while it is raised.
    SettingControls = true;
    for (const QString &path : inFiles) {
        if (lisEntries.ListCount() >= kMaxEntries)
            break;
        const QString ext = ParseFilePath(path, 6).toUpper();
        if (!accepted.contains(ext))
            continue;
        if (ckbDisallowDuplicateFiles.Value() == 1 && IsInListBox(lisEntries, path))
            continue;
        lisEntries.AddItem(path);
    }
    SettingControls = false;
    if (lisEntries.ListCount() > 0) {
        for (int16_t b : {1, 2, 3})
            cmdButton(b).setEnabled(true);
        lblFileCount.setCaption(QStringLiteral("Frame Count:  ") + QString::number(lisEntries.ListCount()));
    }
    ResetFrameSettings();
    if (lisEntries.ListCount() > 0) {
        SettingControls = true;
        const int32_t last = lisEntries.ListCount() - 1;
        for (int32_t j = 0; j <= last; ++j)
            lisEntries.setSelected(j, false);
        lisEntries.setListIndex(last);
        lisEntries.setSelected(last, true);
        SettingControls = false;
        lisEntries_Click();
    }
    ResetPositions();
    ui::Screen::setMousePointer(ui::vbDefault);
    // The drag began outside this window, so the focus is brought back to it.
    if (Visible())
        SetFocus();
}

// Returns an empty text if nothing was saved or the folder no longer exists, and Form_Activate
// then chooses the pictures folder. Section, key and file must stay the same as in
// WriteLastFolder, or the saved folder is not found.
QString frmQvGIFaniBuild::ReadLastFolder() const {
    const QString f = ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("GIFaniBuildLactFolder"),
                                    QString(), gDataFolder + QStringLiteral("Quillora.ini"));
    return !f.isEmpty() && QDir(f).exists() ? f : QString();
}

void frmQvGIFaniBuild::WriteLastFolder(const QString &inFolder) const {
    WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("GIFaniBuildLactFolder"), inFolder,
                   gDataFolder + QStringLiteral("Quillora.ini"));
}
