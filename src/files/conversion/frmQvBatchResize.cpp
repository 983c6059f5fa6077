// The resize window: its lists and ticks, the preview, the size boxes and the percentage, the
// destination, and the buttons.
#include "files/conversion/frmQvBatchResize.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/basDirDialog.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>

#include <algorithm>
#include <cmath>

// Builds the window in pixel layout, then connects every handler at the end. The handlers are
// therefore live before Form_Load runs, which is why Form_Load raises Busy before it fills the
// lists. Values that depend on the mode or on what the system offers are left to Form_Load and
// Form_Activate.
frmQvBatchResize::frmQvBatchResize()
    : Form(QStringLiteral("frmQvBatchResize")), ConversionSource(Variant::BatchResize),
      fraSize(*this, QStringLiteral("fraSize")), cboAlphaCutoff(*this, QStringLiteral("cboAlphaCutoff"), 2),
      lblAlphaCutOff(*this, QStringLiteral("lblAlphaCutOff")),
      ckbUseGDIplus(*this, QStringLiteral("ckbUseGDIplus")), drvList(*this, QStringLiteral("drvList")),
      FolList(*this, QStringLiteral("FolList")), filList(*this, QStringLiteral("filList")),
      cboPattern(*this, QStringLiteral("cboPattern"), 2),
      ckbTickUntick(*this, QStringLiteral("ckbTickUntick")),
      lblToggleTickAll(*this, QStringLiteral("lblToggleTickAll")),
      lblFileCount(*this, QStringLiteral("lblFileCount")),
      picSampleBase(*this, QStringLiteral("picSampleBase")), lblSize(*this, QStringLiteral("lblSize")),
      lblSaveToDir(*this, QStringLiteral("lblSaveToDir")),
      txbSaveToFolder(*this, QStringLiteral("txbSaveToFolder")),
      cmdSaveToFolder(*this, QStringLiteral("cmdSaveToFolder")),
      lblReminder(*this, QStringLiteral("lblReminder")),
      lblRemarkGDIplus(*this, QStringLiteral("lblRemarkGDIplus")),
      lblProgressReport(*this, QStringLiteral("lblProgressReport")),
      cmdProceed(*this, QStringLiteral("cmdProceed")), cmdAbort(*this, QStringLiteral("cmdAbort")),
      cmdExit(*this, QStringLiteral("cmdExit")), picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")) {
    setCaption(QStringLiteral("Batch Resize (Upto 32-BPP)"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 760);
    setHeight(ty * 540);
    // The form's own children are moved in pixels, as its scale mode says, but controls inside
    // fraSize are placed in twips. This helper converts for them: at 15 twips per pixel, x = 10
    // becomes 150.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };

    drvList.Move(10, 10, 230, 24);
    FolList.Move(10, 40, 230, 200);
    cboPattern.Move(10, 248, 230, 24);
    filList.Move(10, 280, 230, 30);
    // Never shown: it only matches file names against the pattern, and FolList_Change copies its
    // entries into the list the user sees.
    filList.setVisible(false);
    // Both lists lie on the same spot. Form_Load shows just one, and the index of a list equals
    // the value of mode_ it serves: 0 for a single file, 1 for a batch.
    for (int16_t i = 0; i < 2; ++i) {
        ui::ListBox &l = lisEntries.Add(i, *this);
        l.Move(250, 10, 230, 300);
    }
    // Ticks are needed only by the batch list, whose entries can be chosen one by one.
    lisEntries(1).setStyle(ui::vbListBoxCheckbox);
    ckbTickUntick.Move(250, 314, 20, 20);
    lblToggleTickAll.Move(272, 316, 200, 18);
    lblToggleTickAll.setCaption(QStringLiteral("Toggle tick/untick all"));
    lblFileCount.Move(10, 316, 230, 18);

    picSampleBase.Move(490, 10, 260, 220);
    picSampleBase.setScaleMode(ui::vbPixels);
    // Nested in picSampleBase so that the preview can shrink to the shape of the image and be
    // centred while the surrounding frame keeps its size.
    picSample = std::make_unique<ui::PictureBox>(picSampleBase, QStringLiteral("picSample"));
    picSample->setScaleMode(ui::vbPixels);
    // Keeps what is drawn in the box's own image, which lisEntries_Click later reads through
    // Image().
    picSample->setAutoRedraw(true);
    picSample->Move(0, 0, 258, 218);
    lblSize.Move(490, 234, 260, 18);

    fraSize.Move(10, 340, 470, 120);
    fraSize.setCaption(QStringLiteral("New Size (width/height min 16 and max 1680)"));
    ui::Label &h1 = Header.Add(1, fraSize);
    place(h1, 10, 26, 50, 18);
    h1.setCaption(QStringLiteral("Enter:"));
    ui::Label &w0 = lblNewSize.Add(0, fraSize);
    place(w0, 64, 26, 44, 18);
    w0.setCaption(QStringLiteral("Width"));
    txbWidth = std::make_unique<ui::TextBox>(fraSize, QStringLiteral("txbWidth"));
    place(*txbWidth, 110, 22, 60, 24);
    ui::Label &h0l = lblNewSize.Add(1, fraSize);
    place(h0l, 184, 26, 46, 18);
    h0l.setCaption(QStringLiteral("Height"));
    txbHeight = std::make_unique<ui::TextBox>(fraSize, QStringLiteral("txbHeight"));
    place(*txbHeight, 232, 22, 60, 24);
    ui::Label &h0 = Header.Add(0, fraSize);
    place(h0, 10, 60, 300, 18);
    h0.setCaption(QStringLiteral("(Optional:   As % of size of displayed image)"));
    cboPercent = std::make_unique<ui::ComboBox>(fraSize, QStringLiteral("cboPercent"), 2);
    place(*cboPercent, 10, 84, 80, 24);
    cmdSetPercent = std::make_unique<ui::CommandButton>(fraSize, QStringLiteral("cmdSetPercent"));
    place(*cmdSetPercent, 100, 82, 60, 28);
    cmdSetPercent->setCaption(QStringLiteral("Set"));

    lblAlphaCutOff.Move(490, 262, 150, 18);
    lblAlphaCutOff.setCaption(QStringLiteral("Alapha cutoff if any"));
    cboAlphaCutoff.Move(650, 258, 100, 24);
    ckbUseGDIplus.Move(490, 290, 260, 22);
    ckbUseGDIplus.setCaption(QStringLiteral("Resize using GDIplus (quicker)"));
    ckbUseGDIplus.setValue(1);

    lblSaveToDir.Move(10, 466, 120, 18);
    lblSaveToDir.setCaption(QStringLiteral("Save to folder:"));
    txbSaveToFolder.Move(130, 462, 360, 24);
    cmdSaveToFolder.Move(496, 460, 40, 28);
    cmdSaveToFolder.setCaption(QStringLiteral("..."));
    lblReminder.Move(10, 490, 600, 18);
    lblReminder.setCaption(QStringLiteral(
        "NB:  You must have full rightsr to folder, && Run As Administrator if Vista or alike"));
    ui::Label &note = lblNote.Add(0, *this);
    note.Move(490, 318, 260, 70);
    note.setWordWrap(true);
    note.setCaption(
        QStringLiteral("Notes:  (a) Original image aspect ratio is preserved irrespective of new size "
                       "set.  (b) 32-BPP images remain of 32-BPP after resizing."));
    lblRemarkGDIplus.Move(490, 390, 260, 60);
    lblRemarkGDIplus.setWordWrap(true);
    lblRemarkGDIplus.setCaption(QStringLiteral(
        "Remarks: TIFF is excluded in above file extension listing, because GDIplus.dll is missing in your "
        "system.  For GDIplus.dll, refer Help"));
    lblProgressReport.Move(10, 514, 300, 18);
    lblProgressReport.setCaption(QStringLiteral("Prossessing  "));
    cmdProceed.Move(580, 460, 80, 30);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    cmdAbort.Move(580, 496, 80, 30);
    cmdAbort.setCaption(QStringLiteral("Abort"));
    cmdExit.Move(670, 460, 80, 30);
    cmdExit.setCaption(QStringLiteral("Exit"));
    // Escape acts as Exit, so it passes through cmdExit_Click and is ignored while Busy is set.
    setCancelButton(&cmdExit);
    picNoAutoRedraw.setVisible(false);

    drvList.Change.connect([this] { drvList_Change(); });
    FolList.Change.connect([this] { FolList_Change(); });
    cboPattern.Click.connect([this] { cboPattern_Click(); });
    lisEntries.connect(&ui::Control::Click, [this](int16_t i) { lisEntries_Click(i); });
    ckbTickUntick.Click.connect([this] { ckbTickUntick_Click(); });
    cmdSaveToFolder.Click.connect([this] { cmdSaveToFolder_Click(); });
    txbSaveToFolder.Change.connect([this] { txbSaveToFolder_Change(); });
    // The key code comes by reference, so the digit filter can alter the keystroke before the box
    // takes it.
    txbWidth->KeyPress.connect([this](int16_t &k) { txbWidth_KeyPress(k); });
    txbHeight->KeyPress.connect([this](int16_t &k) { txbHeight_KeyPress(k); });
    txbWidth->LostFocus.connect([this] { txbWidth_LostFocus(); });
    txbHeight->LostFocus.connect([this] { txbHeight_LostFocus(); });
    cmdSetPercent->Click.connect([this] { cmdSetPercent_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdAbort.Click.connect([this] { cmdAbort_Click(); });
    cmdExit.Click.connect([this] { cmdExit_Click(); });
}

frmQvBatchResize::~frmQvBatchResize() = default;

// ---- load, activation, closing --------------------------------------------------------------------

void frmQvBatchResize::Form_Load() {
    // Held until the end of loading. Setting the folder, the pattern or a list index may raise
    // events, and with Busy set FolList_Change returns at once instead of reading a half-filled
    // window.
    Busy = true;
    IsFirstActivate = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    lblRemarkGDIplus.setVisible(!gGdiPlusAvailable);
    // The preview limits are taken now, while picSample still has its full size. Each preview
    // resizes the box to its image, so measuring later would make the limits shrink from one image
    // to the next.
    PreviewWidth = int32_t(std::nearbyint(picSample->ScaleWidth()));
    PreviewHeight = int32_t(std::nearbyint(picSample->ScaleHeight()));
    // Any nonzero dialog mode becomes 1, because mode_ is also used as an index into lisEntries.
    mode_ = gDialogMode == 0 ? 0 : 1;
    if (mode_ == 1) {
        setCaption(QStringLiteral("Batch Resize (Upto 32-BPP)"));
    } else {
        setCaption(QStringLiteral("Single File Resize (Upto 32-BPP)"));
        // The folder and tick controls serve the batch run only, so single file mode hides them.
        for (ui::Control *c :
             std::initializer_list<ui::Control *>{&ckbTickUntick, &lblToggleTickAll, &lblReminder,
                                                  &lblSaveToDir, &txbSaveToFolder, &cmdSaveToFolder})
            c->setVisible(false);
    }
    lisEntries(0).setVisible(mode_ == 0);
    lisEntries(1).setVisible(mode_ == 1);
    cboPattern.Clear();
    cboPattern.AddItem(QStringLiteral("*.JPG;*.JPEG;*.JPE"));
    cboPattern.AddItem(QStringLiteral("*.BMP"));
    cboPattern.AddItem(QStringLiteral("*.PNG;*.APNG"));
    // TIFF is offered only when GDI+ is present. Without it lblRemarkGDIplus, made visible above,
    // tells the user why the entry is absent. The entries after it then move up by one, so code
    // should go by the pattern text and not by a fixed index.
    if (gGdiPlusAvailable)
        cboPattern.AddItem(QStringLiteral("*.TIF;*.TIFF"));
    cboPattern.AddItem(QStringLiteral("*.TGA"));
    cboPattern.AddItem(QStringLiteral("*.GIF"));
    cboPattern.setListIndex(0);
    cboPercent->Clear();
    // Steps of 1 from 10 to 200 give 191 entries, then steps of 25 from 225 to 600 follow.
    for (int p = 10; p <= 200; ++p)
        cboPercent->AddItem(QString::number(p));
    for (int p = 225; p <= 600; p += 25)
        cboPercent->AddItem(QString::number(p));
    // The list starts at 10, so index 90 is 10 + 90 = 100 percent.
    cboPercent->setListIndex(90);
    cboAlphaCutoff.Clear();
    for (int c = 1; c <= 60; ++c)
        cboAlphaCutoff.AddItem(QString::number(c));
    // The entries start at 1, so index 24 selects 25.
    cboAlphaCutoff.setListIndex(24);
    FolList.setPath(GetUserPicturesFolder());
    filList.setPattern(cboPattern.Text());
    txbWidth->setText(QStringLiteral("640"));
    txbHeight->setText(QStringLiteral("480"));
    // The result records whether this window holds a GDI+ start of its own, and Form_Unload stops
    // GDI+ only in that case.
    GdipStartedHere = GdiplusStartForHolder(GdipToken);
    Busy = false;
}

// Does its work on the first activation only; later ones, such as a return from another window,
// must not reset the destination or reload the list.
void frmQvBatchResize::Form_Activate() {
    if (!IsFirstActivate)
        return;
    IsFirstActivate = false;
    // Without zlib the window closes itself before any list is filled or image loaded.
    if (!gZlibAvailable) {
        ui::MsgBox(
            QStringLiteral("Program-supplied zLib.dll is missing in program folder, or incorrect version."),
            ui::vbExclamation);
        Unload();
        return;
    }
    try {
        if (!gGdiPlusAvailable) {
            // The constructor ticks this box by default, so it has to be cleared as well as
            // disabled when GDI+ is absent.
            ckbUseGDIplus.setValue(0);
            ckbUseGDIplus.setEnabled(false);
        }
        // The resized files go where the user finds them again after the session: the pictures
        // folder (else the home folder), never the program's private temporary folder.
        QString t = GetUserPicturesFolder();
        if (!t.endsWith(u'/'))
            t += u'/';
        txbSaveToFolder.setText(t);
        DestinationFolder = t;
        lblProgressReport.setVisible(false);
        cmdAbort.setVisible(false);
        lblSize.setCaption(QString());
        // First real filling of the list: the folder change made in Form_Load was turned away by
        // Busy, so it is called here by hand. It also previews the first file.
        FolList_Change();
        lblFileCount.setCaption(QStringLiteral("Files:  ") + QString::number(filList.ListCount()));
    } catch (const std::exception &) {
    }
}

// Only the close box during a run is held back. Cancel = 1 keeps the window alive, since the run
// still uses its controls and images; other ways of unloading pass through.
void frmQvBatchResize::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // The close box during a batch run is Abort: the window closes once the current file is done.
    if (running_ && UnloadMode == ui::vbFormControlMenu) {
        AbortRequested = true;
        closeAfterRun_ = true;
        Cancel = 1;
    }
}

// Releases what the window holds when it closes, without waiting for the object to be destroyed.
void frmQvBatchResize::Form_Unload(int16_t &) {
    if (GdipStartedHere) {
        GdiplusStop(GdipToken);
        // Cleared so that a second unload cannot stop GDI+ twice for one start.
        GdipStartedHere = false;
    }
    for (clsDIB *d : {&DIBdisp, &DIBraw, &DIBwork, &DIBtemp, &DIBnew})
        d->ClearUp();
    cPal.ClearUp();
    cPalDither.ClearUp();
    cPNG.ClearUp();
    cGIF.ClearUp();
}

// ---- folder, pattern, lists ------------------------------------------------------------------------

void frmQvBatchResize::drvList_Change() {
    if (!FolList.setPath(drvList.Drive())) {
        // The folder list still holds its old path after a failure, so the drive box is set back
        // to match it before the message appears.
        drvList.setDrive(FolList.Path());
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

// Rebuilds the visible list from the folder and pattern, then previews the first entry. A change
// of folder, a change of pattern and the first activation all come through here.
void frmQvBatchResize::FolList_Change() {
    if (Busy)
        return;
    try {
        filList.setPath(FolList.Path());
        filList.setPattern(cboPattern.Text());
        filList.Refresh();
        ui::DoEvents();
        ui::Screen::setMousePointer(ui::vbHourglass);
        lisEntries(0).Clear();
        lisEntries(1).Clear();
        // With no match there is nothing to select, so the preview and the size label are blanked.
        if (filList.ListCount() == 0) {
            picSample->setPicture(nullptr);
            picSample->Cls();
            lblSize.setCaption(QString());
        } else {
            // Stops clicks raised while entries are added, and the Click of the tick box set
            // below, from starting previews or another round of ticking.
            Busy = true;
            ui::ListBox &l = lisEntries(mode_);
            for (int32_t i = 0; i < filList.ListCount(); ++i)
                l.AddItem(filList.List(i));
            if (mode_ == 1) {
                ckbTickUntick.setValue(1);
                Busy = false;
                // A new batch list starts with every file ticked. TickAllEntries leaves Busy false
                // when it returns, so the flag is raised again afterwards.
                TickAllEntries(true);
                Busy = true;
            }
            // Must be released before the preview call below, because lisEntries_Click returns at
            // once while Busy is set.
            Busy = false;
            l.setListIndex(0);
            lisEntries_Click(mode_);
        }
        lblFileCount.setCaption(QStringLiteral("Files:  ") + QString::number(filList.ListCount()));
        ui::Screen::setMousePointer(ui::vbDefault);
    } catch (const std::exception &e) {
        // An exception can arrive with Busy raised and the hourglass showing. Both are reset
        // before the message, otherwise the lists and the Exit button would stay dead.
        Busy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        ShowErrorMessage(QStringLiteral("FolList_Change"), 0, QString::fromLocal8Bit(e.what()));
    }
}

void frmQvBatchResize::cboPattern_Click() {
    FolList_Change();
}

// Shows a short text in place of the image. The box is first brought back to the full size of its
// frame, since the last preview may have left it too small for the text.
void frmQvBatchResize::PreviewMessage(const QString &inText) {
    SizePictureBoxClient(*picSample, int32_t(picSampleBase.ScaleWidth()),
                         int32_t(picSampleBase.ScaleHeight()));
    picSample->Move(0, 0);
    picSample->setPicture(nullptr);
    picSample->Cls();
    picSample->setForeColor(0x0000FF);
    // Half the space left over goes before the text: in a box 260 wide, a text 60 wide starts at
    // 100.
    picSample->setCurrentX((picSample->ScaleWidth() - picSample->TextWidth(inText)) / 2);
    picSample->setCurrentY(picSample->ScaleHeight() / 2);
    picSample->Print(inText);
}

// Loads the highlighted file into DIBdisp and draws it scaled to the preview. DIBdisp keeps the
// image after this returns: cmdSetPercent_Click takes its size, and cmdProceed_Click refuses to
// start without it.
void frmQvBatchResize::lisEntries_Click(int16_t Index) {
    // Both lists share this handler, so the index is checked to ignore the hidden one.
    if (Busy || Index != mode_)
        return;
    ui::ListBox &l = lisEntries(mode_);
    if (l.ListCount() == 0 || l.ListIndex() < 0)
        return;
    QString folder = FolList.Path();
    // A root folder already ends in a slash, and others get one, so the join never doubles it.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString file = folder + l.List(l.ListIndex());
    picSample->setPicture(nullptr);
    picSample->Cls();
    // The list is a snapshot of the folder, and a file may have been removed since it was filled.
    if (!FileExists(file)) {
        PreviewMessage(QStringLiteral("File missing"));
        return;
    }
    bool keep = false;
    if (!LoadImageFileToDIB(file, keep)) {
        PreviewMessage(QStringLiteral("Invalid file"));
        return;
    }
    try {
        // Blocks a second click, and Exit, while the image is being measured and drawn.
        Busy = true;
        picSample->setPicture(nullptr);
        picSample->Cls();
        lblSize.setCaption(QString());
        const int32_t W = DIBdisp.DIBWidth(), H = DIBdisp.DIBHeight();
        int32_t x = 0, y = 0, fw = W, fh = H;
        // The width and height returned in fw and fh size the box. The offsets x and y are not
        // used, because the box itself is moved to the centre.
        DIBdisp.GetBestFitPointAndSize(PreviewWidth, PreviewHeight, x, y, fw, fh, false);
        SizePictureBoxClient(*picSample, fw, fh);
        // Centres the box in its frame, less one pixel: a box 200 wide in a frame 260 wide goes to
        // (260 - 200) / 2 - 1 = 29.
        picSample->Move((picSampleBase.ScaleWidth() - picSample->Width()) / 2 - 1,
                        (picSampleBase.ScaleHeight() - picSample->Height()) / 2 - 1);
        // On these older Windows versions the image is first painted over white in DIBtemp, and
        // GDI+ shrinks that copy when either side must get smaller. Working on the copy leaves
        // DIBdisp at its true size, which the percentage and the size check rely on.
        if (gWinVersion < 5 && gGdiPlusAvailable) {
            DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF);
            DIBtemp.PaintFromDIBtoDIB(DIBdisp, DIBtemp);
            if (fw < W || fh < H)
                GdipResampleDIB(DIBtemp, fw, fh, true, 0xFFFFFF, false, false);
            DIBtemp.StretchPaintFromDIBToPic(DIBtemp, picSample.get(), true, 0, 0, fw, fh);
        } else {
            DIBdisp.StretchPaintFromDIBToPic(DIBdisp, picSample.get(), true, 0, 0, fw, fh);
        }
        // Makes the drawing the box's picture, which is why clearing the preview takes
        // setPicture(nullptr) as well as Cls.
        picSample->setPicture(picSample->Image());
        // Shows the real size of the image, not that of the scaled preview.
        lblSize.setCaption(QString::number(W) + QStringLiteral(" x ") + QString::number(H));
        Busy = false;
    } catch (const std::exception &) {
        Busy = false;
        picSample->setPicture(nullptr);
        picSample->Cls();
        lblSize.setCaption(QString());
        ui::MsgBox(QStringLiteral("Error occurred in loading this file"), ui::vbOKOnly);
    }
}

// Busy filters out the change FolList_Change makes to the box itself, so only a user's click
// reaches the list.
void frmQvBatchResize::ckbTickUntick_Click() {
    if (!Busy && lisEntries(1).ListCount() > 0)
        TickAllEntries(ckbTickUntick.Value() == 1);
}

// Ticks or unticks the whole batch list while keeping the user's place in it. Busy is always false
// on return, whatever it was before, so a caller that still needs it must set it again.
void frmQvBatchResize::TickAllEntries(bool inTick) {
    ui::ListBox &l = lisEntries(1);
    if (l.ListCount() == 0)
        return;
    // Changing ticks may raise Click for each entry; with Busy set, lisEntries_Click does not load
    // an image every time.
    Busy = true;
    l.setRedraw(false);
    // Both are saved because setting entries one by one can scroll the list and move the
    // highlight.
    const int32_t top = l.TopIndex(), cur = l.ListIndex();
    for (int32_t i = 0; i < l.ListCount(); ++i)
        l.setSelected(i, inTick);
    l.setTopIndex(top);
    // An index of -1 means nothing was highlighted, so there is nothing to restore.
    if (cur >= 0)
        l.setListIndex(cur);
    l.setRedraw(true);
    Busy = false;
}

// ---- destination and size boxes ---------------------------------------------------------------------

void frmQvBatchResize::cmdSaveToFolder_Click() {
    const QString chosen = ChooseDestinationFolder(hWnd());
    // An empty answer means no folder was chosen, and the present destination stays.
    if (chosen.isEmpty())
        return;
    DestinationFolder = chosen;
    txbSaveToFolder.setText(chosen);
}

void frmQvBatchResize::txbSaveToFolder_Change() {
    txbSaveToFolder.setToolTipText(txbSaveToFolder.Text());
    // A folder typed into the box is the destination as much as one chosen by the button.
    DestinationFolder = TypedDestinationFolder(txbSaveToFolder.Text());
}

void frmQvBatchResize::txbWidth_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

void frmQvBatchResize::txbHeight_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

// Brings a box into 16 to 1680 once the user leaves it, not while typing, when a first digit such
// as the 6 of 640 would be raised to 16 too early. Empty or unreadable text converts to 0 and so
// becomes 16; values within the range are left as typed.
void frmQvBatchResize::LostFocusClamp(ui::TextBox &inBox) {
    const double v = inBox.Text().trimmed().toDouble();
    if (v < 16)
        inBox.setText(QStringLiteral("16"));
    else if (v > 1680)
        inBox.setText(QStringLiteral("1680"));
}

void frmQvBatchResize::txbWidth_LostFocus() {
    LostFocusClamp(*txbWidth);
}

void frmQvBatchResize::txbHeight_LostFocus() {
    LostFocusClamp(*txbHeight);
}

// Fills both size boxes with a percentage of the image now shown. It needs a list, a highlighted
// entry and a loaded image, and names the first of these that is absent.
void frmQvBatchResize::cmdSetPercent_Click() {
    ui::ListBox &l = lisEntries(mode_);
    if (l.ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet"), ui::vbOKOnly);
        return;
    }
    if (l.ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("No highlighted selection on list yet"), ui::vbOKOnly);
        return;
    }
    if (DIBdisp.DIBhDIB() == 0) {
        ui::MsgBox(QStringLiteral("No currently selected image yet"), ui::vbOKOnly);
        return;
    }
    const double p = cboPercent->Text().toDouble();
    auto side = [&](int32_t s) {
        // Each side is rounded, then held within 32 to 1200. At 50 percent, 1024 x 768 gives 512 x
        // 384; at 10 percent, a side of 200 gives 20 and is raised to 32; at 600 percent, 640
        // gives 3840 and is cut to 1200.
        const double v = std::nearbyint(p * s / 100.0);
        return int32_t(std::clamp(v, 32.0, 1200.0));
    };
    txbWidth->setText(QString::number(side(DIBdisp.DIBWidth())));
    txbHeight->setText(QString::number(side(DIBdisp.DIBHeight())));
}

// ---- buttons ---------------------------------------------------------------------------------------------

void frmQvBatchResize::cmdProceed_Click() {
    // Applies to the batch too: a run needs an image loaded by the preview before it can begin.
    if (DIBdisp.DIBhDIB() == 0) {
        ui::MsgBox(QStringLiteral("No file/image yet."), ui::vbInformation);
        return;
    }
    if (mode_ == 1) {
        RunBatchResize();
        return;
    }
    // Checked for a single file only, as the images in a batch may each have a different size. One
    // differing side is enough to go on.
    if (txbWidth->Text().toInt() == DIBdisp.DIBWidth() && txbHeight->Text().toInt() == DIBdisp.DIBHeight()) {
        ui::MsgBox(QStringLiteral("No size change set; both width and height remain the same."),
                   ui::vbOKOnly);
        return;
    }
    SaveSingleResized();
}

// Only raises the flag; nothing is interrupted here, so the running job has to look at
// AbortRequested itself.
void frmQvBatchResize::cmdAbort_Click() {
    AbortRequested = true;
    ui::DoEvents();
}

void frmQvBatchResize::cmdExit_Click() {
    // Closing while an image is loading or a list is being ticked would release the images still
    // in use, so the click is ignored.
    if (!Busy)
        Unload();
}

// Switches the inputs off or on together. The Abort button is deliberately not in the list, so
// this call never disables it.
void frmQvBatchResize::EnableControls(bool inEnabled) {
    for (ui::Control *c : std::initializer_list<ui::Control *>{&cboPattern, &drvList, &FolList, &cmdProceed,
                                                               &cmdExit, txbWidth.get(), txbHeight.get()})
        c->setEnabled(inEnabled);
    // Without GDI+ the box was disabled for good in Form_Activate, and enabling it here would
    // offer a method that cannot run.
    if (gGdiPlusAvailable)
        ckbUseGDIplus.setEnabled(inEnabled);
    if (mode_ == 1)
        cmdSaveToFolder.setEnabled(inEnabled);
    // Lets the window repaint, so the new state is visible before the caller goes on with longer
    // work.
    ui::DoEvents();
}
