// The batch converter's window: its lists, browsing, preview, the list buttons, the drag into the
// list, the destination and the settings.
#include "files/conversion/frmQvBatchConvert.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/basDirDialog.h"
#include "core/basGDIProc.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The position in this table is the target number used elsewhere: TargetIndex returns it,
// kAllSupported and SourcePatterns have their rows in this order, and Form_Load picks the options
// frame by it. A change of order here has to be made in all of them.
const char *const kTargets[] = {"BMP", "PNG", "TIFF", "TGA", "PCX", "JPG", "GIF"};

// The first part of the all-supported pattern by target, with and without the graphics library.
const char *const kAllSupported[7][2] = {
    {"*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tif;*.tiff;*.tga;*.pcx",
     "*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tga;*.pcx"},
    {"*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.tif;*.tiff;*.tga;*.pcx", "*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.tga;*.pcx"},
    {"*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tga;*.pcx",
     "*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tga;*.pcx"},
    {"*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tif;*.tiff;*.pcx",
     "*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.pcx"},
    {"*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tif;*.tiff;*.tga",
     "*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.apng;*.tga"},
    {"*.bmp;*.gif;*.png;*.apng;*.tif;*.tiff;*.tga;*.pcx", "*.bmp;*.gif;*.PNG;*.APNG;*.tga;*.pcx"},
    {"*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.apng;*.tif;*.tiff;*.tga;*.pcx",
     "*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.apng;*.tga;*.pcx"},
};

} // namespace

// Builds the window in code: the single controls are made in the initialiser list, the control
// arrays and the controls inside the frames in the body, and the events are connected last, once
// the controls they use exist.
frmQvBatchConvert::frmQvBatchConvert()
    : Form(QStringLiteral("frmQvBatchConvert")), ConversionSource(Variant::BatchConvert),
      drvList(*this, QStringLiteral("drvList")), FolList(*this, QStringLiteral("FolList")),
      FilList(*this, QStringLiteral("FilList")), cboPattern(*this, QStringLiteral("cboPattern"), 2),
      lisFiles(*this, QStringLiteral("lisFiles"), ui::vbMultiSelectExtended),
      lisEntries(*this, QStringLiteral("lisEntries"), ui::vbMultiSelectExtended),
      picThumbnail(*this, QStringLiteral("picThumbnail")),
      lblThumbnailSize(*this, QStringLiteral("lblThumbnailSize")),
      lblFileCount(*this, QStringLiteral("lblFileCount")),
      picContainer(*this, QStringLiteral("picContainer")), cmdHelp(*this, QStringLiteral("cmdHelp")),
      cmdFolderSpec(*this, QStringLiteral("cmdFolderSpec")),
      txbSaveToFolder(*this, QStringLiteral("txbSaveToFolder")),
      lblSaveTo(*this, QStringLiteral("lblSaveTo")), lblReminder(*this, QStringLiteral("lblReminder")),
      lblRemarkGDIplus(*this, QStringLiteral("lblRemarkGDIplus")),
      lblProgressReport(*this, QStringLiteral("lblProgressReport")),
      cmdAbort(*this, QStringLiteral("cmdAbort")), Progress(*this, QStringLiteral("Progress")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picTemp(*this, QStringLiteral("picTemp")) {
    setCaption(QStringLiteral("Batch convert"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form's own size is set in twips, while the controls on it are placed in pixels because
    // of the scale mode above. At 15 twips a pixel the width of 780 pixels is 11700.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 780);
    setHeight(ty * 610);

    drvList.Move(10, 10, 220, 24);
    FolList.Move(10, 40, 220, 200);
    cboPattern.Move(10, 248, 220, 24);
    FilList.Move(10, 280, 220, 40);
    // This list stays hidden. It does the filtering by pattern, and FolList_Change copies its
    // names into lisFiles, the list the user sees.
    FilList.setVisible(false);
    lisFiles.Move(240, 10, 220, 300);
    lisFiles.setToolTipText(QString());
    picThumbnail.Move(10, 330, 220, 160);
    picThumbnail.setScaleMode(ui::vbPixels);
    picThumbnail.setAutoRedraw(true);
    picThumbnail.setBackColor(0xFFFFFF);
    lblThumbnailSize.Move(10, 494, 220, 18);
    lblThumbnailSize.setCaption(QStringLiteral("?"));
    lisEntries.Move(470, 10, 300, 300);
    lblFileCount.Move(470, 314, 300, 18);
    lblFileCount.setCaption(QStringLiteral("File count:"));

    picContainer.Move(240, 330, 530, 36);
    const char *const captions[4] = {"Add", "Remove", "Proceed", "Exit"};
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdButton.Add(i, *this);
        // The last two buttons stand 20 pixels further right to leave room for a separator: the
        // left edges come out at 240, 350, 480 and 590.
        b.Move(240 + i * 110 + (i >= 2 ? 20 : 0), 336, 100, 30);
        b.setCaption(QString::fromLatin1(captions[i]));
    }
    // Esc therefore acts as Exit, and cmdButton_Click ignores it while Busy is set.
    setCancelButton(&cmdButton(3));
    cmdButton(0).setToolTipText(QStringLiteral("Add highlighted on left hand side"));
    cmdButton(1).setToolTipText(QStringLiteral("Remove highlighted item(s)"));
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &s = cmdSep.Add(i, *this);
        s.Move(i == 0 ? 455 : 690, 336, 4, 30);
        s.setEnabled(false);
    }
    picContainer.setVisible(false);
    cmdHelp.Move(700, 336, 70, 30);
    cmdHelp.setCaption(QStringLiteral("Help"));

    lblSaveTo.Move(240, 376, 200, 18);
    txbSaveToFolder.Move(240, 396, 450, 24);
    cmdFolderSpec.Move(700, 394, 70, 28);
    cmdFolderSpec.setCaption(QStringLiteral("..."));
    lblReminder.Move(240, 424, 530, 18);
    lblReminder.setCaption(QStringLiteral("NB:  You must have full rightsr to folder."));
    lblRemarkGDIplus.Move(240, 496, 530, 36);
    lblRemarkGDIplus.setWordWrap(true);
    lblRemarkGDIplus.setCaption(QStringLiteral(
        "Remarks: TIFF is excluded in above file extension listing, because GDIplus.dll is missing in your "
        "system.  For GDIplus.dll, refer Help"));
    lblProgressReport.Move(240, 448, 300, 18);
    cmdAbort.Move(560, 444, 100, 28);
    cmdAbort.setCaption(QStringLiteral("Abort"));
    cmdAbort.setVisible(false);
    Progress.Move(240, 476, 530, 16);

    for (int16_t i = 0; i < 4; ++i) {
        ui::Frame &f = fraFileType.Add(i, *this);
        f.Move(10, 536, 760, 64);
        f.setVisible(false);
    }
    // Controls inside a frame are placed in twips, unlike those on the form, so the pixel values
    // are converted here: 8 pixels at 15 twips a pixel become 120.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    ckbNotSaveAs32BPP = std::make_unique<ui::CheckBox>(fraFileType(0), QStringLiteral("ckbNotSaveAs32BPP"));
    place(*ckbNotSaveAs32BPP, 8, 14, 740, 44);
    ckbNotSaveAs32BPP->setCaption(QStringLiteral("Since alpha channel in a BMP is usually not being honored "
                                                 "in display   If source is of 32-BPP, merge "
                                                 "alpha values into image and save BMP as 24 BPP or below"));
    lblSaveAsPNG = std::make_unique<ui::Label>(fraFileType(1), QStringLiteral("lblSaveAsPNG"));
    place(*lblSaveAsPNG, 8, 16, 740, 20);
    lblSaveAsPNG->setCaption(
        QStringLiteral("If source is 32-BPP, saved PNG will be 32-BPP.  If source has 256 or "
                       "less colors,  8-BPP.  Otherwise, 24 BPP"));
    ckbNoTransparency = std::make_unique<ui::CheckBox>(fraFileType(1), QStringLiteral("ckbNoTransparency"));
    place(*ckbNoTransparency, 8, 36, 200, 22);
    ckbNoTransparency->setCaption(QStringLiteral("Transparency set"));
    ckbNoTransparency->setEnabled(false);
    cboQualityOfJPG = std::make_unique<ui::ComboBox>(fraFileType(2), QStringLiteral("cboQualityOfJPG"), 2);
    place(*cboQualityOfJPG, 8, 12, 160, 24);
    ckbGIFInterlaced = std::make_unique<ui::CheckBox>(fraFileType(3), QStringLiteral("ckbGIFInterlaced"));
    place(*ckbGIFInterlaced, 8, 14, 120, 22);
    ckbGIFInterlaced->setCaption(QStringLiteral("Interlaced"));
    ckbGIFInterlaced->setEnabled(false);
    ckbGIFTransparent = std::make_unique<ui::CheckBox>(fraFileType(3), QStringLiteral("ckbGIFTransparent"));
    place(*ckbGIFTransparent, 140, 14, 200, 22);
    ckbGIFTransparent->setCaption(QStringLiteral("Set transparent color"));
    ckbGIFTransparent->setEnabled(false);
    picNoAutoRedraw.setVisible(false);
    picNoAutoRedraw.setScaleMode(ui::vbPixels);
    picTemp.setVisible(false);
    picTemp.setScaleMode(ui::vbPixels);

    drvList.Change.connect([this] { drvList_Change(); });
    FolList.Change.connect([this] { FolList_Change(); });
    cboPattern.Click.connect([this] { cboPattern_Click(); });
    lisFiles.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { lisFiles_MouseDown(b, s, x, y); });
    lisFiles.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { lisFiles_MouseMove(b, s, x, y); });
    lisFiles.KeyUp.connect([this](int16_t &k, int16_t s) { lisFiles_KeyUp(k, s); });
    lisEntries.DragDrop.connect(
        [this](ui::Control &src, float x, float y) { lisEntries_DragDrop(src, x, y); });
    // One handler serves the whole array; the index it gets is the position in captions, so 0 is
    // Add and 3 is Exit.
    cmdButton.connect(&ui::Control::Click, [this](int16_t i) { cmdButton_Click(i); });
    cmdAbort.Click.connect([this] { cmdAbort_Click(); });
    cmdHelp.Click.connect([this] { cmdHelp_Click(); });
    cmdFolderSpec.Click.connect([this] { cmdFolderSpec_Click(); });
    // A folder typed into the box is the destination as much as one chosen by the button.
    txbSaveToFolder.Change.connect(
        [this] { DestinationFolder = TypedDestinationFolder(txbSaveToFolder.Text()); });
    // Both colour reducers report through the form, so that ShowProgress can turn their
    // percentages into a share of the whole run.
    cPal.onProgress = [this](int32_t p) { cPAL_Progress(p); };
    cPal.onProgressEnd = [this] { cPAL_ProgressEnd(); };
    cPalDither.onProgress = [this](int32_t p) { cPalDither_Progress(p); };
    cPalDither.onProgressEnd = [this] { cPalDither_ProgressEnd(); };
}

frmQvBatchConvert::~frmQvBatchConvert() = default;

int frmQvBatchConvert::TargetIndex() const {
    for (int i = 0; i < 7; ++i)
        if (TargetFormat == QLatin1String(kTargets[i]))
            return i;
    // Also the answer while TargetFormat is not set, as after a dialog mode without a target.
    // Callers must test for it before they use it as an index.
    return -1;
}

// ---- load, activation, closing --------------------------------------------------------------------

void frmQvBatchConvert::Form_Load() {
    IsFirstActivate = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // Turns the dialog mode into a position in kTargets. Mode 5 has no target, so the modes after
    // it shift by one: mode 6 gives 5, which is JPG.
    static const int kByMode[8] = {0, 1, 2, 3, 4, -1, 5, 6};
    const int t = gDialogMode >= 0 && gDialogMode < 8 ? kByMode[gDialogMode] : -1;
    if (t < 0) {
        // Loading only records the bad mode; Form_Activate sees the flag and unloads the window.
        // The steps below are skipped, so TargetFormat stays unset and GDI+ is not started.
        BadTargetMode = true;
        return;
    }
    TargetFormat = QString::fromLatin1(kTargets[t]);
    setCaption(QStringLiteral("Batch convert to ") + TargetFormat);
    lblSaveTo.setCaption(QStringLiteral("Save ") + TargetFormat + QStringLiteral(" to:"));
    lblRemarkGDIplus.setVisible(!gGdiPlusAvailable);
    for (int16_t i = 0; i < 4; ++i)
        fraFileType(i).setVisible(false);
    // Four frames serve seven targets: BMP, PNG, JPG and GIF have one each, while TIFF, TGA and
    // PCX give -1 and show none.
    const int frame = t == 0 ? 0 : t == 1 ? 1 : t == 5 ? 2 : t == 6 ? 3 : -1;
    if (frame >= 0)
        fraFileType(int16_t(frame)).setVisible(true);
    lblProgressReport.setCaption(QString());
    // Remembers whether this form did the starting, because Form_Unload stops GDI+ only in that
    // case.
    GdipStartedHere = GdiplusStartForHolder(GdipToken);
    BuildSourcePatterns();
}

void frmQvBatchConvert::Form_Activate() {
    if (BadTargetMode) {
        Unload();
        return;
    }
    // Activation comes again whenever the window gets the focus back. Only the first one fills the
    // controls; a repeat would clear the user's list of entries.
    if (!IsFirstActivate)
        return;
    IsFirstActivate = false;
    if (!gZlibAvailable) {
        ui::MsgBox(
            QStringLiteral("Program-supplied zLib.dll is missing in program folder, or incorrect version."),
            ui::vbExclamation);
        Unload();
        return;
    }
    cmdAbort.setVisible(false);
    lisEntries.Clear();
    cmdButton(1).setEnabled(false);
    cmdButton(2).setEnabled(false);
    // While the patterns are filled in, Busy makes cboPattern_Click return at once, so selecting
    // the first entry cannot start a reload half way through.
    Busy = true;
    cboPattern.Clear();
    cboPattern.AddItem(QStringLiteral("(All supported)"));
    const QString t = TargetFormat;
    // The target's own format is left out of the sources, and TIFF is also left out when GDI+ is
    // not available, in line with the patterns in kAllSupported.
    if (t != "BMP")
        cboPattern.AddItem(QStringLiteral("*.BMP"));
    if (t != "PNG")
        cboPattern.AddItem(QStringLiteral("*.PNG;*.APNG"));
    if (t != "TIFF" && gGdiPlusAvailable)
        cboPattern.AddItem(QStringLiteral("*.TIF;*.TIFF"));
    if (t != "TGA")
        cboPattern.AddItem(QStringLiteral("*.TGA"));
    if (t != "PCX")
        cboPattern.AddItem(QStringLiteral("*.PCX"));
    if (t != "JPG")
        cboPattern.AddItem(QStringLiteral("*.JPG;*.JPEG;*.JPE"));
    if (t != "GIF")
        cboPattern.AddItem(QStringLiteral("*.GIF"));
    // These formats are not among the targets, so they are offered whatever the target is.
    cboPattern.AddItem(QStringLiteral("*.EMF;*.WMF"));
    cboPattern.AddItem(QStringLiteral("*.ICO;*.CUR"));
    cboPattern.AddItem(QStringLiteral("*.ANI"));
    cboPattern.setListIndex(0);
    // cboPattern_Click compares with this text, so choosing the entry that is already shown does
    // not read the folder again.
    LastPatternText = cboPattern.Text();
    Busy = false;
    if (t == "JPG") {
        for (const char *q : {" 55% Quality", " 65% Quality", " 75% Quality", " 85% Quality", " 95% Quality"})
            cboQualityOfJPG->AddItem(QString::fromLatin1(q));
        // Index 2 is 75%, the quality preselected for JPG.
        cboQualityOfJPG->setListIndex(2);
    }
    // The browsed folder starts where the user keeps pictures.
    FolList.setPath(GetUserPicturesFolder());
    // Called directly, so the file list is filled without relying on setPath to raise the Change
    // event. Busy must be off by now, or the call would return without doing anything.
    FolList_Change();
    FolList.Refresh();
    ApplyFilePattern();
    txbSaveToFolder.setText(QString());
    const QString last = ReadLastFolder();
    if (!last.isEmpty()) {
        const QChar first = last.at(0).toUpper();
        // A remembered path beginning with A or B, the letters of floppy drives, is not restored.
        // ReadLastFolder only tests that the path exists, so DirExists is still needed here to
        // turn down a plain file.
        if (first != u'A' && first != u'B' && DirExists(last)) {
            txbSaveToFolder.setText(last);
            DestinationFolder = txbSaveToFolder.Text();
            // DestinationFolder ends in a slash while the text box shows the path as it was
            // stored: "/home/pics" becomes "/home/pics/". This comes after setText, so it also
            // holds if the Change handler has already set the folder from the text.
            if (!DestinationFolder.endsWith(u'/'))
                DestinationFolder += u'/';
        }
    }
}

void frmQvBatchConvert::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // The close box during a run is Abort: the window closes once the current file is done.
    if (running_ && UnloadMode == ui::vbFormControlMenu) {
        // Three things work together here: AbortRequested asks the run to stop, closeAfterRun_
        // records that the window is to close afterwards, and Cancel keeps the window, with the
        // images it owns, alive until then. An unload for another reason is not held back.
        AbortRequested = true;
        closeAfterRun_ = true;
        Cancel = 1;
    }
}

void frmQvBatchConvert::Form_Unload(int16_t &) {
    // GDI+ is stopped only if this form started it, since another holder may still be using it.
    // Clearing the flag keeps a second unload from stopping it twice.
    if (GdipStartedHere) {
        GdiplusStop(GdipToken);
        GdipStartedHere = false;
    }
    for (clsDIB *d : {&DIBdisp, &DIBraw, &DIBwork})
        d->ClearUp();
    cPal.ClearUp();
    cPalDither.ClearUp();
    cPNG.ClearUp();
    cGIF.ClearUp();
}

// ---- progress relays ---------------------------------------------------------------------------------

// During a run the bar stands for the whole run: the files done so far, and the share of the
// current file that a colour reduction reports. Outside a run it shows the reduction alone.
void frmQvBatchConvert::ShowProgress(int32_t inPercent) {
    // Keeps a report outside the range from pushing the bar past its ends or, in the sum below,
    // into the share of the next file.
    const int32_t p = std::clamp(inPercent, 0, 100);
    if (!running_ || runCount_ <= 0) {
        Progress.setValue(p);
        return;
    }
    const int64_t done = std::clamp(runDone_, 0, runCount_);
    // With 1 of 4 files done and the current one at 50, the bar shows (100 + 50) / 4 = 37. Once
    // all files are done p is dropped, so a late report cannot take the value over 100. The 64-bit
    // type of done keeps the product from overflowing on long lists.
    Progress.setValue(int32_t((done * 100 + (done < runCount_ ? p : 0)) / runCount_));
}

void frmQvBatchConvert::cPAL_Progress(int32_t inPercent) {
    ShowProgress(inPercent);
}
void frmQvBatchConvert::cPAL_ProgressEnd() {
    // Zero ends the share of the current file only: in a run with 1 of 4 files done the bar goes
    // back to 25, and outside a run it empties.
    ShowProgress(0);
}
void frmQvBatchConvert::cPalDither_Progress(int32_t inPercent) {
    ShowProgress(inPercent);
}
void frmQvBatchConvert::cPalDither_ProgressEnd() {
    ShowProgress(0);
}

// ---- patterns and browsing -----------------------------------------------------------------------------

void frmQvBatchConvert::BuildSourcePatterns() {
    // None of these formats is a target, so the same tail fits every row of the table.
    const QString tail = QStringLiteral(";*.wmf;*.emf;*.ico;*.cur;*.ani");
    for (int t = 0; t < 7; ++t)
        for (int g = 0; g < 2; ++g)
            SourcePatterns[size_t(t)][size_t(g)] = QString::fromLatin1(kAllSupported[t][g]) + tail;
}

void frmQvBatchConvert::ApplyFilePattern() {
    // Entry 0 is the text "(All supported)", which is no pattern, so it takes the list built for
    // the target instead. The entries after it are patterns themselves and are used as they stand.
    if (cboPattern.ListIndex() > 0) {
        FilList.setPattern(cboPattern.Text());
        return;
    }
    const int t = TargetIndex();
    // Without a known target there is no row to read, and the pattern in use is left as it is.
    if (t >= 0)
        FilList.setPattern(SourcePatterns[size_t(t)][gGdiPlusAvailable ? 0 : 1]);
}

QString frmQvBatchConvert::BrowsedFolder() const {
    QString f = FolList.Path();
    // Callers add their own slash before the file name, so one at the end is dropped here. The
    // root folder "/" is kept, since cutting it would leave an empty path.
    if (f.endsWith(u'/') && f.size() > 1)
        f.chop(1);
    return f;
}

void frmQvBatchConvert::drvList_Change() {
    if (!FolList.setPath(drvList.Drive())) {
        // The drive could not be opened, so the drive box is set back to the folder still shown
        // and the two controls agree again.
        drvList.setDrive(FolList.Path());
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

void frmQvBatchConvert::FolList_Change() {
    if (Busy)
        return;
    // Guards against re-entry: DoEvents below lets waiting events run, and a second call in the
    // middle would refill lisFiles while this one is still copying into it.
    Busy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    try {
        picThumbnail.setPicture(nullptr);
        picThumbnail.Cls();
        lblThumbnailSize.setCaption(QString());
        // The hidden list gets its folder and pattern first and is then read again; lisFiles takes
        // its names from the result, so this order has to stay.
        FilList.setPath(FolList.Path());
        ApplyFilePattern();
        FilList.Refresh();
        ui::DoEvents();
        lisFiles.Clear();
        for (int32_t i = 0; i < FilList.ListCount(); ++i)
            lisFiles.AddItem(FilList.List(i));
        if (lisFiles.ListCount() > 0)
            lisFiles.setListIndex(0);
    } catch (const std::exception &e) {
        // Busy and the pointer must be reset on this path too. With Busy left on, the browsing,
        // preview and list handlers would go on returning at once.
        Busy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        ShowErrorMessage(QStringLiteral("FolList_Change"), 0, QString::fromLocal8Bit(e.what()));
        return;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    Busy = false;
}

void frmQvBatchConvert::cboPattern_Click() {
    // Leaves early while the box is being filled or when the same pattern is picked again.
    if (Busy || cboPattern.Text() == LastPatternText)
        return;
    ApplyFilePattern();
    FilList.setPath(FolList.Path());
    FolList_Change();
    LastPatternText = cboPattern.Text();
}

// ---- preview and dragging ---------------------------------------------------------------------------

bool frmQvBatchConvert::ShowSourcePreview() {
    // The result is true only when the picture was loaded and painted; lisFiles_MouseDown relies
    // on this to decide whether a drag may begin.
    if (Busy)
        return false;
    // The previous preview was stored as the box's picture at the end of this method, so the
    // picture is taken away before Cls wipes the drawing. A failed load then leaves an empty box
    // and not the image of another file.
    picThumbnail.setPicture(nullptr);
    picThumbnail.Cls();
    lblThumbnailSize.setCaption(QString());
    const int32_t cur = lisFiles.ListIndex();
    if (lisFiles.ListCount() == 0 || cur < 0)
        return false;
    const QString path = BrowsedFolder() + u'/' + lisFiles.List(cur).trimmed();
    if (!FileExists(path)) {
        ui::MsgBox(path + kCrLf + QStringLiteral("File not found") + kCrLf);
        return false;
    }
    bool keep = false;
    if (!LoadImageFileToDIB(path, keep)) {
        // The highlighted files stay as the user chose them (a range may end on a broken file): the
        // run reports the ones it cannot convert.
        ui::MsgBox(path + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf);
        return false;
    }
    const int32_t w = DIBdisp.DIBWidth(), h = DIBdisp.DIBHeight();
    lblThumbnailSize.setCaption(QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    const int32_t bw = int32_t(picThumbnail.ScaleWidth()), bh = int32_t(picThumbnail.ScaleHeight());
    int32_t fw = w, fh = h;
    FitSizeInBox(w, h, bw, bh, fw, fh, false);
    // Centres the fitted image in the box. Halves round to the even number: in a box 220 wide, an
    // image 103 wide gives 58.5 and starts at 58. An image that fills the box starts at 0.
    const int32_t x = bw > fw ? int32_t(std::nearbyint((bw - fw) / 2.0)) : 0;
    const int32_t y = bh > fh ? int32_t(std::nearbyint((bh - fh) / 2.0)) : 0;
    DIBdisp.StretchPaintFromDIBToPic(DIBdisp, &picThumbnail, gWinVersion >= 5, x, y, fw, fh, 0, 0, w, h);
    // Stores what was just drawn as the box's picture, which is why the next preview has to remove
    // it first.
    picThumbnail.setPicture(picThumbnail.Image());
    return true;
}

void frmQvBatchConvert::lisFiles_MouseDown(int16_t, int16_t, float, float) {
    if (Busy || lisFiles.ListCount() == 0)
        return;
    // A file that cannot be shown does not start a drag, but it can still be added with the Add
    // button, which does not load it.
    if (ShowSourcePreview())
        lisFiles.Drag(ui::vbBeginDrag);
}

// The keys that move the current entry show its preview as a press does (without the drag).
void frmQvBatchConvert::lisFiles_KeyUp(int16_t &KeyCode, int16_t) {
    switch (KeyCode) {
    case ui::vbKeyUp:
    case ui::vbKeyDown:
    case ui::vbKeyLeft:
    case ui::vbKeyRight:
    case ui::vbKeyHome:
    case ui::vbKeyEnd:
    case ui::vbKeyPageUp:
    case ui::vbKeyPageDown:
        // The result is not needed here, as the keys start no drag.
        if (!Busy && lisFiles.ListCount() > 0)
            ShowSourcePreview();
        break;
    default:
        break;
    }
}

void frmQvBatchConvert::lisFiles_MouseMove(int16_t, int16_t, float, float) {
    if (FilList.ListCount() == 0)
        return;
    // The pointer is read in screen coordinates for ItemFromPoint, so the position passed to the
    // handler is not used.
    const QPoint p = QCursor::pos();
    const int32_t i = lisFiles.ItemFromPoint(p.x(), p.y());
    // The number shown counts from 1, so the entry at index 4 reads "5---> " and its name. Off the
    // entries the index is negative and the tip is cleared.
    lisFiles.setToolTipText(i >= 0 ? QString::number(i + 1) + QStringLiteral("---> ") + lisFiles.List(i)
                                   : QString());
}

bool frmQvBatchConvert::IsInList(ui::ListBox &inList, const QString &inText) {
    if (inText.isEmpty())
        return false;
    return inList.FindStringExact(inText) >= 0;
}

void frmQvBatchConvert::SetEntryButtons() {
    // Remove and Proceed both need at least one entry, so they are switched together. Every change
    // to the entries by a drop, Add or Remove ends in this call.
    cmdButton(1).setEnabled(lisEntries.ListCount() > 0);
    cmdButton(2).setEnabled(cmdButton(1).Enabled());
}

void frmQvBatchConvert::lisEntries_DragDrop(ui::Control &Source, float, float) {
    // Only a drag from the form's own file list is accepted.
    if (Busy || &Source != &lisFiles)
        return;
    const QString folder = BrowsedFolder();
    for (int32_t i = 0; i < lisFiles.ListCount(); ++i) {
        if (!lisFiles.Selected(i))
            continue;
        const QString path = (folder + u'/' + lisFiles.List(i)).trimmed();
        // A path already in the list is passed over, so dropping the same files twice does not
        // convert them twice.
        if (!IsInList(lisEntries, path))
            lisEntries.AddItem(path);
    }
    SetEntryButtons();
    const int32_t n = lisEntries.ListCount();
    if (n > 0) {
        lblFileCount.setCaption(QStringLiteral("File Count:  ") + QString::number(n));
        // Busy holds the handlers back while the highlight is moved.
        Busy = true;
        for (int32_t i = 0; i < n; ++i)
            lisEntries.setSelected(i, false);
        // The highlight goes to the entry added last, or to the end of the list when NewIndex
        // names none.
        const int32_t last = lisEntries.NewIndex() >= 0 ? lisEntries.NewIndex() : n - 1;
        lisEntries.setSelected(last, true);
        Busy = false;
    }
}

// ---- buttons ----------------------------------------------------------------------------------------------

void frmQvBatchConvert::AddHighlightedFiles() {
    if (lisFiles.ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet"));
        return;
    }
    if (lisFiles.SelCount() == 0) {
        ui::MsgBox(QStringLiteral("No file(s) highlighted on list yet"));
        return;
    }
    Busy = true;
    // The current entry is noted before the list grows, so that its highlight can be restored or
    // taken off below.
    const int32_t before = lisEntries.ListIndex();
    const QString folder = BrowsedFolder();
    int32_t firstAdded = -1;
    for (int32_t i = 0; i < lisFiles.ListCount(); ++i) {
        if (!lisFiles.Selected(i))
            continue;
        const QString path = folder + u'/' + lisFiles.List(i);
        if (IsInList(lisEntries, path))
            continue;
        lisEntries.AddItem(path);
        if (firstAdded < 0)
            firstAdded = lisEntries.NewIndex();
    }
    // When all the chosen files were already listed, the earlier entry keeps the highlight;
    // otherwise it moves to the first file added.
    if (firstAdded < 0) {
        if (before >= 0) {
            lisEntries.setListIndex(before);
            lisEntries.setSelected(before, true);
        }
    } else {
        if (before >= 0)
            lisEntries.setSelected(before, false);
        lisEntries.setListIndex(firstAdded);
        lisEntries.setSelected(firstAdded, true);
    }
    SetEntryButtons();
    lblFileCount.setCaption(QStringLiteral("File Count:  ") + QString::number(lisEntries.ListCount()));
    // Must come before the next call, which returns at once while Busy is set. That call reads the
    // folder again, which also drops the highlights of the files just added.
    Busy = false;
    FolList_Change();
}

void frmQvBatchConvert::cmdButton_Click(int16_t Index) {
    switch (Index) {
    case 0:
        if (Busy)
            return;
        AddHighlightedFiles();
        break;
    case 1: {
        if (Busy || lisEntries.ListCount() == 0)
            return;
        if (lisEntries.SelCount() == 0) {
            ui::MsgBox(QStringLiteral("No item selected yet."));
            return;
        }
        // Something is selected and there is only one entry, so it must be that one and the list
        // can simply be cleared.
        if (lisEntries.ListCount() == 1) {
            lisEntries.Clear();
        } else {
            int32_t firstSel = 0;
            while (firstSel < lisEntries.ListCount() && !lisEntries.Selected(firstSel))
                ++firstSel;
            // The highlight will go to the entry above the first one removed: with entries 2 and 3
            // of five removed it lands on 1. If the first entry goes, it stays at 0.
            int32_t chosen = firstSel > 0 ? firstSel - 1 : 0;
            Busy = true;
            // The index moves on only when nothing was removed, because a removal brings the next
            // entry down to the same index. Removing 2 puts the old 3 at 2, where the next pass
            // tests it.
            for (int32_t i = 0; i < lisEntries.ListCount();) {
                if (lisEntries.Selected(i)) {
                    lisEntries.RemoveItem(i);
                    ui::DoEvents();
                } else {
                    ++i;
                }
            }
            lisEntries.Refresh();
            // All entries may have been selected, which leaves nothing to highlight.
            if (lisEntries.ListCount() > 0) {
                chosen = std::min(chosen, lisEntries.ListCount() - 1);
                lisEntries.setListIndex(chosen);
                lisEntries.setSelected(chosen, true);
            }
            Busy = false;
        }
        lblFileCount.setCaption(QStringLiteral("File Count:  ") + QString::number(lisEntries.ListCount()));
        SetEntryButtons();
        break;
    }
    case 2:
        RunBatchConversion();
        break;
    case 3:
        if (!Busy)
            Unload();
        return;
    default:
        return;
    }
    // Reached after Add, Remove and Proceed. Add, Remove and Exit pressed while Busy return
    // earlier and so leave the working image alone, and an Exit that unloads the form has it
    // released in Form_Unload.
    DIBwork.ClearUp();
}

void frmQvBatchConvert::cmdAbort_Click() {
    if (!AbortRequested) {
        // Only the flag is set here; the work stops where the flag is tested. Further presses
        // change nothing while it is set.
        AbortRequested = true;
        ui::DoEvents();
    }
}

void frmQvBatchConvert::cmdHelp_Click() {
    const QString file = gProgramFolder + QStringLiteral("Quillora.chm");
    if (!FileExists(file)) {
        ui::MsgBox(QStringLiteral("Quillora.chm missing in current folder."), ui::vbExclamation);
        return;
    }
    // A result of 0 means that no help window was opened, and the main window's own help command
    // is used instead.
    if (ui::HtmlHelpA(hWnd(), file, ui::HH_HELP_CONTEXT, 1004) == 0)
        MainWindowHost().mnuHelpSub_Click(0);
}

void frmQvBatchConvert::cmdFolderSpec_Click() {
    if (Busy)
        return;
    const QString chosen = ChooseDestinationFolder(hWnd());
    // An empty result means no folder was chosen, and the destination set before stays in force.
    if (chosen.isEmpty())
        return;
    DestinationFolder = chosen;
    txbSaveToFolder.setText(chosen);
}

// ---- settings
// ----------------------------------------------------------------------------------------------

QString frmQvBatchConvert::ReadLastFolder() {
    const QString v = ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("BatchConvert"), QString(),
                                    gDataFolder + QStringLiteral("Quillora.ini"));
    // A folder that has since been removed or renamed counts as not stored, so the caller has one
    // case to test: an empty string.
    if (v.isEmpty() || !QFileInfo::exists(v))
        return QString();
    return v;
}

void frmQvBatchConvert::WriteLastFolder(const QString &inFolder) {
    // The section, key and file must stay the same as in ReadLastFolder, or the folder stored here
    // would not be found again.
    WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("BatchConvert"), inFolder,
                   gDataFolder + QStringLiteral("Quillora.ini"));
}
