// The entry picker: set-up, lists, preview, picking, and the save and remove operations.
#include "icon/iconfiles/frmMultiIconEX.h"
#include "core/ProgramText.h"

#include "controls/basDirDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/iconfiles/MultiIconLines.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>

#include <algorithm>

namespace {

// Pads to at least two digits: 7 gives "07", 12 gives "12" and 123 stays "123". It serves both the
// item index in the pick string and the row number that starts each split file name.
QString TwoDigits(int32_t n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

} // namespace

// Builds the controls and wires their handlers, but reads no file. The file spec and pick options
// come in with Form_Load, and decoding waits for the first Form_Activate.
frmMultiIconEX::frmMultiIconEX() : Form(QStringLiteral("frmMultiIconEX")) {
    setCaption(QStringLiteral("Multi-Icon File"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX();
    setWidth(tx * 560);
    setHeight(kClosedHeight);
    // The label array has a gap: index 2 is not created, so loops over the indexes must not assume
    // 0 to 3. Label 3 later shows the item total.
    for (int16_t i : {0, 1, 3})
        lblFileToEdit.Add(i, *this);
    lblFileToEdit(0).Move(10, 8, 540, 18);
    lblFileToEdit(0).setCaption(QStringLiteral("File spec"));
    lblFileToEdit(1).Move(10, 30, 300, 18);
    lblFileToEdit(1).setCaption(QStringLiteral("Select one of the listed icons:"));
    lblFileToEdit(3).Move(320, 30, 120, 18);
    lisIcons = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisIcons"));
    lisIcons->Move(10, 50, 330, 250);
    picDispContainer = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picDispContainer"));
    picDispContainer->Move(350, 50, 200, 200);
    picDispContainer->setScaleMode(ui::vbPixels);
    picDispContainer->setBackColor(0xC0C0C0);
    // The preview box is a child of picDispContainer, so its positions count from the container's
    // corner and not from the form's. The centring in lisIcons_Click depends on this.
    picIconInFile = std::make_unique<ui::PictureBox>(*picDispContainer, QStringLiteral("picIconInFile"));
    picIconInFile->setBorderStyle(0);
    // Creates one button into the given member, 28 high. A null tip leaves the button without a
    // tool tip, as for cmdClose.
    auto button = [this](std::unique_ptr<ui::CommandButton> &b, const char *name, const char *caption,
                         const char *tip, int x, int y, int w) {
        b = std::make_unique<ui::CommandButton>(*this, QString::fromLatin1(name));
        b->Move(x, y, w, 28);
        b->setCaption(QString::fromLatin1(caption));
        if (tip)
            b->setToolTipText(QString::fromLatin1(tip));
    };
    button(cmdSelect, "cmdSelect", "Select", "Select the highlighted item", 350, 262, 96);
    button(cmdClose, "cmdClose", "Close", nullptr, 454, 262, 96);
    setCancelButton(cmdClose.get());
    button(cmdUp, "cmdUp", "<", "Previous", 10, 306, 30);
    button(cmdDown, "cmdDown", ">", "Next", 44, 306, 30);
    button(cmdSaveSingleICO, "cmdSaveSingleICO", "ICO",
           "Save selected to a single-icon/cursor file basing on actual image shwon", 90, 306, 44);
    button(cmdSavePNG, "cmdSavePNG", "PNG", "Save to PNG file at original size and color type", 138, 306, 44);
    button(cmdSplitSave, "cmdSplitSave", "Split",
           "Split save all to individual files, per original data in file.", 186, 306, 44);
    button(cmdRemove, "cmdRemove", "Del", "Remove highlighted item (permanently)", 234, 306, 44);
    ckbRetainICOheader = std::make_unique<ui::CheckBox>(*this, QStringLiteral("ckbRetainICOheader"));
    ckbRetainICOheader->Move(10, 340, 420, 22);
    ckbRetainICOheader->setCaption(QStringLiteral("On saving an individual PNG item, retain ICO header"));
    imgShowOtherSizes = std::make_unique<ui::Image>(*this, QStringLiteral("imgShowOtherSizes"));
    imgShowOtherSizes->Move(520, 340, 24, 20);
    imgShowOtherSizes->setToolTipText(QStringLiteral("Icons of other sizes/formats in file"));
    // Both images take the same spot. ToggleOtherSizesPanel keeps exactly one of them visible, so
    // together they act as one switch.
    imgHideOtherSizes = std::make_unique<ui::Image>(*this, QStringLiteral("imgHideOtherSizes"));
    imgHideOtherSizes->Move(520, 340, 24, 20);
    fraOtherIcons = std::make_unique<ui::Frame>(*this, QStringLiteral("fraOtherIcons"));
    fraOtherIcons->Move(10, 372, 540, 70);
    fraOtherIcons->setCaption(QStringLiteral("Remarks:  Icons of other sizes/formats in file"));
    fraOtherIcons->setVisible(false); // below the closed window's room
    const double ty = ui::Screen::TwipsPerPixelY();
    lisOtherIcons = std::make_unique<ui::ListBox>(*fraOtherIcons, QStringLiteral("lisOtherIcons"));
    // Positions inside the frame are given in twips, while the form's own children use pixels.
    // Hence the pixel figures are multiplied by tx and ty here; a control added to the frame needs
    // the same conversion.
    lisOtherIcons->Move(8 * tx, 18 * ty, 400 * tx, 46 * ty);
    lblExclusionCount = std::make_unique<ui::Label>(*fraOtherIcons, QStringLiteral("lblExclusionCount"));
    lblExclusionCount->Move(414 * tx, 20 * ty, 120 * tx, 18 * ty);

    lisIcons->Click.connect([this] { lisIcons_Click(); });
    lisOtherIcons->Click.connect([this] { lisOtherIcons_Click(); });
    cmdSelect->Click.connect([this] { cmdSelect_Click(); });
    cmdClose->Click.connect([this] { cmdClose_Click(); });
    cmdUp->Click.connect([this] { cmdUp_Click(); });
    cmdDown->Click.connect([this] { cmdDown_Click(); });
    cmdSaveSingleICO->Click.connect([this] { cmdSaveSingleICO_Click(); });
    cmdSavePNG->Click.connect([this] { cmdSavePNG_Click(); });
    cmdSplitSave->Click.connect([this] { cmdSplitSave_Click(); });
    cmdRemove->Click.connect([this] { cmdRemove_Click(); });
    imgShowOtherSizes->Click.connect([this] { imgShowOtherSizes_Click(); });
    imgHideOtherSizes->Click.connect([this] { imgHideOtherSizes_Click(); });
}

// Copies the request out of the globals, so the caller must set gFileToOpen, gMultiIconPickMode
// and gMultiIconPickOption before the window loads. Changing them later has no effect on this
// window.
void frmMultiIconEX::Form_Load() {
    mBusy = true;
    mFirstActivate = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    lblFileToEdit(3).setCaption(QString());
    mFileSpec = gFileToOpen;
    // Upper case matters because IsIconFile compares with "ICO" exactly: a file ending in ".ico"
    // or ".Ico" must count as an icon file.
    mFileExt = ParseFilePath(gFileToOpen, 7).toUpper();
    mPickMode = gMultiIconPickMode;
    mAcceptPNG = gMultiIconPickOption;
    // Stays disabled until FillPickerItemLists has found a PNG item that may be used.
    cmdSavePNG->setEnabled(false);
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    mBusy = false;
}

// Decodes mFileSpec into mICO, and needs the spec and extension that Form_Load stored. An
// extension other than ICO is opened as type 2, the cursor case.
bool frmMultiIconEX::OpenFile() {
    // Without GDI+ no PNG item can be decoded: such items are left undecoded (and listed as refused)
    // rather than failing the whole file.
    return mICO.OpenICO(mFileSpec, IsIconFile() ? 1 : 2, mAcceptPNG && gGdiPlusAvailable, true, false, false,
                        0xFFFFFF);
}

// Does the real opening, once: later activations, such as coming back from a message box, return
// at the first test and keep the lists and selection.
void frmMultiIconEX::Form_Activate() {
    if (!mFirstActivate)
        return;
    mFirstActivate = false;
    // Emptied before anything can fail, so that a file that does not open leaves no old pick for
    // the caller to read.
    gDialogString.clear();
    setCaption(QStringLiteral("Multi-Icon File"));
    picIconInFile->setPicture(nullptr);
    picIconInFile->setScaleMode(ui::vbPixels);
    picIconInFile->setAutoRedraw(true);
    picIconInFile->Move(0, 0, 32, 32);
    mBusy = true;
    lisIcons->Clear();
    lisOtherIcons->Clear();
    lisIcons->setTabStops({40, 85, 150, 200});
    lisOtherIcons->setTabStops({40, 85});
    if (!OpenFile()) {
        mBusy = false;
        Unload();
        return;
    }
    // The flag must be down before the next call, because FillPickerItemLists returns at once
    // while mBusy is set and the lists would stay empty.
    mBusy = false;
    FillPickerItemLists();
    ReadIconFileDirectoryForPicker(mFileSpec);
    if (lisIcons->ListIndex() < 0) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
    } else {
        // The row was selected while mBusy was set, which kept the click handler from drawing. The
        // first preview is therefore asked for here.
        lisIcons_Click();
    }
}

// Frees the byte model and the decoded items but leaves gDialogString alone, so the caller can
// still read the pick after the window has gone.
void frmMultiIconEX::Form_Unload(int16_t &) {
    mModel.Discard();
    mICO.ClearUp();
}

// Describes an item's colours from the arrays. A count below 1 means there is no palette size to
// show, so the depth decides: 32 bits gives "With Alpha", anything else "True-Color". A count of
// 256 gives "256-Color".
QString frmMultiIconEX::ColorText(int32_t inItem) const {
    const int32_t c = mItemColors[size_t(inItem)];
    if (c < 1)
        return mItemBPP[size_t(inItem)] == 32 ? QStringLiteral("With Alpha") : QStringLiteral("True-Color");
    return QString::number(c) + QStringLiteral("-Color");
}

// Sorts every item of mICO into the pick list or the list of excluded ones, then sets the buttons
// and the starting row to match. It draws no preview; a caller that wants one calls lisIcons_Click
// afterwards. With no items it returns after updating the total.
void frmMultiIconEX::FillPickerItemLists() {
    if (mBusy)
        return;
    const int32_t n = mICO.IconCount();
    lblFileToEdit(3).setCaption(QStringLiteral("Total: ") + QString::number(n));
    if (n < 1)
        return;
    // The arrays are indexed by the item's place in the file, not by list row. Refused PNG items
    // keep depth 0 and colour count 0.
    mItemIsPNG.assign(size_t(n), false);
    mItemBPP.assign(size_t(n), 0);
    mItemColors.assign(size_t(n), 0);
    mBusy = true; // the rows added raise no preview
    lisIcons->Clear();
    lisOtherIcons->Clear();
    lblExclusionCount->setCaption(QString());
    mFileHasPNG = mSaveICOAllowed = false;
    int32_t preferredRow = -1;
    const QString tab = QStringLiteral("\t");
    for (int32_t i = 0; i < n; ++i) {
        const int16_t k = int16_t(i);
        // The one-based "Ref" number is the link from a row back to its item, read again by
        // multiicon::RefNumber. If item 0 is excluded, row 0 reads "Ref 2" and stands for item 1,
        // so changing this text breaks picking, saving and removing.
        const QString ref = QStringLiteral("Ref ") + QString::number(i + 1) + QStringLiteral("  ");
        mItemIsPNG[size_t(i)] = mICO.IsIconPNG(k);
        if (mItemIsPNG[size_t(i)]) {
            mFileHasPNG = true;
            // A refused PNG has not been decoded, so the loop moves on before asking for its size
            // or depth.
            if (!mAcceptPNG || !gGdiPlusAvailable) {
                lisOtherIcons->AddItem(
                    ref + tab + QStringLiteral("(PNG)") + tab +
                    QStringLiteral("GDIplus.dll not found / PNG unallowed in this session"));
                continue;
            }
        }
        mSaveICOAllowed = true;
        const int32_t w = mICO.IconWidth(k), h = mICO.IconHeight(k);
        mItemBPP[size_t(i)] = mICO.IconBPP(k);
        mItemColors[size_t(i)] = mICO.IconColorDepth(k);
        const QString colors = ColorText(i);
        const QString size = multiicon::Pad3(w) + QStringLiteral(" x ") + multiicon::Pad3(h);
        const QString bpp = QString::number(mItemBPP[size_t(i)]) + QStringLiteral(" BPP");
        // Mode 3 takes bitmap items whose width and height are each 32 or 48. The sides are tested
        // separately, so 32 x 48 is listed and 64 x 64 is excluded. PNG items pass at whatever
        // size.
        if (mPickMode == 3 && !mItemIsPNG[size_t(i)] && ((w != 32 && w != 48) || (h != 32 && h != 48))) {
            lisOtherIcons->AddItem(ref + tab + QStringLiteral("  ") + tab + bpp + tab + colors + tab + size);
            continue;
        }
        lisIcons->AddItem(ref + tab + bpp + tab +
                          (mItemIsPNG[size_t(i)] ? QStringLiteral("(...PNG...)") : colors) + tab + size);
        // Chooses the row to start on: the first item 32 wide, replaced by later ones of 8 bits.
        // For 32-wide rows of 4, 8 and 32 bits the choice goes to row 0, then row 1, and stays
        // there. With several 8-bit items the last one wins.
        if (w == 32 && (mItemBPP[size_t(i)] == 8 || preferredRow < 0))
            preferredRow = lisIcons->ListCount() - 1;
    }
    cmdSaveSingleICO->setEnabled(mSaveICOAllowed);
    cmdSavePNG->setEnabled(mFileHasPNG && mAcceptPNG && gGdiPlusAvailable);
    lblExclusionCount->setCaption(QStringLiteral("Exclusion count:  ") +
                                  QString::number(lisOtherIcons->ListCount()));
    if (lisOtherIcons->ListCount() > 1) {
        lisOtherIcons->setListIndex(0);
        lisOtherIcons->setSelected(0, false);
        ToggleOtherSizesPanel(true);
    } else {
        ToggleOtherSizesPanel(false);
    }
    const int32_t rows = lisIcons->ListCount();
    cmdRemove->setEnabled(rows > 1);
    cmdSplitSave->setEnabled(rows > 1);
    if (rows > 0) {
        // With a single row the kind of every possible save is known, so the button for the other
        // kind is switched off.
        if (rows == 1) {
            if (mItemIsPNG[size_t(multiicon::RefNumber(lisIcons->List(0)) - 1)])
                cmdSaveSingleICO->setEnabled(false);
            else
                cmdSavePNG->setEnabled(false);
        }
        // Still under mBusy, so this selection raises no preview. Without a 32-wide item the first
        // row is taken.
        lisIcons->setListIndex(preferredRow >= 0 ? preferredRow : 0);
    }
    cmdUp->setEnabled(rows > 1);
    cmdDown->setEnabled(rows > 1);
    mBusy = false;
}

bool frmMultiIconEX::ReadIconFileDirectoryForPicker(const QString &inFileSpec) {
    // The question is an ordinary box here, under the default caption.
    return mModel.ReadIconFileDirectory(inFileSpec, [](const QString &prompt) {
        // The model gets true for Yes alone; every other answer counts as a refusal.
        return ui::MsgBox(prompt, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
    });
}

void frmMultiIconEX::ToggleOtherSizesPanel(bool inShow) {
    // The panel below the closed height shows only while the window is open.
    fraOtherIcons->setVisible(inShow);
    // Heights are in twips: opening adds 7065 - 5900 = 1165 to make room for the frame.
    setHeight(inShow ? kOpenHeight : kClosedHeight);
    imgShowOtherSizes->setVisible(!inShow);
    imgHideOtherSizes->setVisible(inShow);
}

// Goes from the selected row through its "Ref" number to the item index: a row starting "Ref 3"
// gives 2. The range test keeps a bad number from indexing past the arrays, so callers need to
// check just for a negative result.
int32_t frmMultiIconEX::SelectedItem() const {
    const int32_t row = lisIcons->ListIndex();
    if (row < 0)
        return -1;
    const int32_t item = multiicon::RefNumber(lisIcons->List(row)) - 1;
    return item >= 0 && item < int32_t(mItemBPP.size()) ? item : -1;
}

// Draws the selected item on a white 32-bit bitmap, copies that into the preview box and centres
// it.
void frmMultiIconEX::lisIcons_Click() {
    if (mBusy)
        return;
    const int32_t item = SelectedItem();
    if (item < 0)
        return;
    // Held until the end because DoEvents below lets waiting clicks run; a second click would
    // otherwise redraw mDIB and the box halfway through this one.
    mBusy = true;
    const int16_t k = int16_t(item);
    // The canvas is kept between 8 and 256 pixels a side, whatever size the file claims.
    const int32_t w = std::clamp(mICO.IconWidth(k), 8, 256), h = std::clamp(mICO.IconHeight(k), 8, 256);
    ui::Screen::setMousePointer(ui::vbHourglass);
    picIconInFile->setVisible(true);
    picIconInFile->Cls();
    picIconInFile->Move(0, 0, w, h);
    ui::DoEvents();
    if (mDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        mICO.DrawIcon_To_DIB(mDIB, k, 0, 0, mICO.IconBPP(k) == 32);
        gdi::BitBlt(picIconInFile->hDC(), 0, 0, w, h, mDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
        picIconInFile->setPicture(picIconInFile->Image());
        picIconInFile->Refresh();
    }
    // In a container 200 wide, a 32-pixel item lands at (200 - 32) / 2 = 84. A 256-pixel item
    // would give -28, so it is held at 0 and shows from its top left corner.
    picIconInFile->Move(std::max(0.0, (picDispContainer->ScaleWidth() - w) / 2),
                        std::max(0.0, (picDispContainer->ScaleHeight() - h) / 2));
    ui::Screen::setMousePointer(ui::vbDefault);
    mBusy = false;
}

// These rows are for reading and cannot be picked, so whatever was just selected is unselected
// again.
void frmMultiIconEX::lisOtherIcons_Click() {
    if (mBusy)
        return;
    for (int32_t i = 0; i < lisOtherIcons->ListCount(); ++i)
        if (lisOtherIcons->Selected(i))
            lisOtherIcons->setSelected(i, false);
}

// Moves back one row and wraps: from row 0, or from no selection, it goes to the last row. The
// preview follows from the list's Click event, as nothing is drawn here.
void frmMultiIconEX::cmdUp_Click() {
    const int32_t n = lisIcons->ListCount();
    if (mBusy || n == 0)
        return;
    const int32_t r = lisIcons->ListIndex();
    lisIcons->setListIndex(r <= 0 ? n - 1 : r - 1);
}

void frmMultiIconEX::cmdDown_Click() {
    const int32_t n = lisIcons->ListCount();
    if (mBusy || n == 0)
        return;
    const int32_t r = lisIcons->ListIndex();
    // Wraps the other way: with 3 rows, row 2 leads to row 0, and no selection also starts at row
    // 0.
    lisIcons->setListIndex(r < 0 || r >= n - 1 ? 0 : r + 1);
}

void frmMultiIconEX::imgShowOtherSizes_Click() {
    ToggleOtherSizesPanel(true);
}

void frmMultiIconEX::imgHideOtherSizes_Click() {
    ToggleOtherSizesPanel(false);
}

// Checks the depth, puts the pick into gDialogString and closes. When the depth is refused the
// window stays open with the string unchanged.
void frmMultiIconEX::cmdSelect_Click() {
    const int32_t item = SelectedItem();
    if (item < 0)
        return;
    int32_t b = mItemBPP[size_t(item)];
    // Together the two tests let through depths 0, 1, 4, 8, 24 and 32; a depth of 2 stops here and
    // 16 at the next test.
    if (b < 8 && b != 0 && b != 1 && b != 4) {
        ui::MsgBox(QStringLiteral("Selected item is below 8 BPP, but not 1, 4 (or 0 if old Win 95 icons)"));
        return;
    }
    if (b > 8 && b != 24 && b != 32) {
        ui::MsgBox(QStringLiteral("Selected item is of True Color but not 24 BPP or 32 BPP.\r\n"),
                   ui::vbOKOnly, kTitle);
        return;
    }
    const int32_t colors = mItemColors[size_t(item)];
    // Where the stored depth is not a palette depth, a known colour count replaces it: depth 0
    // with 16 colours is handed back as 4. Counts other than 2, 16 and 256 leave the depth as it
    // is.
    if (colors > 0 && b != 1 && b != 4 && b != 8)
        b = colors == 2 ? 1 : colors == 16 ? 4 : colors == 256 ? 8 : b;
    const int16_t k = int16_t(item);
    // The third item, a 32 x 32 bitmap with 256 colours at 8 bits, gives "0/02/32/32/256/8/0". The
    // index is zero-based, one less than the "Ref" shown. The string must be complete before
    // Unload, since Form_Unload clears mICO.
    gDialogString = QStringLiteral("0/") + TwoDigits(item) + QLatin1Char('/') +
                    QString::number(mICO.IconWidth(k)) + QLatin1Char('/') +
                    QString::number(mICO.IconHeight(k)) + QLatin1Char('/') + QString::number(colors) +
                    QLatin1Char('/') + QString::number(b) + QLatin1Char('/') +
                    (mItemIsPNG[size_t(item)] ? QStringLiteral("1") : QStringLiteral("0"));
    Unload();
}

void frmMultiIconEX::cmdClose_Click() {
    // An empty string is how the caller learns that nothing was picked.
    gDialogString.clear();
    Unload();
}

// Writes one bitmap item to its own file through the byte model. PNG items are turned away to
// cmdSavePNG_Click.
void frmMultiIconEX::cmdSaveSingleICO_Click() {
    if (mBusy)
        return;
    lisIcons->SetFocus();
    const int32_t item = SelectedItem();
    if (item < 0 || mICO.IconCount() <= 0)
        return;
    if (mItemIsPNG[size_t(item)]) {
        ui::MsgBox(QStringLiteral("Selected item is of PNG.   click \"Save PNG\" button instead.\r\n"),
                   ui::vbOKOnly, kTitle);
        return;
    }
    const int16_t k = int16_t(item);
    const bool ico = IsIconFile();
    // Proposes a name from the source name, size and depth, such as app_32x32_8bpp.ico for a
    // source named app.
    QString name = ParseFilePath(mFileSpec, 5) + QLatin1Char('_') + QString::number(mICO.IconWidth(k)) +
                   QLatin1Char('x') + QString::number(mICO.IconHeight(k)) + QLatin1Char('_') +
                   QString::number(mItemBPP[size_t(item)]) + QStringLiteral("bpp") +
                   (ico ? QStringLiteral(".ico") : QStringLiteral(".cur"));
    const QString path = mDialog.ShowSave(
        0, name,
        ico ? QStringLiteral("Icon files (*.ico)|*.ico|") : QStringLiteral("Cursor files (*.cur)|*.cur|"),
        ico ? QStringLiteral("ico") : QStringLiteral("cur"), true, QString(), 1);
    if (path.isEmpty())
        return;
    // Compared without regard to case, so that the multi-item source is not replaced by a file
    // holding one of its items.
    if (path.compare(mFileSpec, Qt::CaseInsensitive) == 0) {
        ui::MsgBox(QStringLiteral("Cannot extract to the original source file spec."), ui::vbOKOnly, kTitle);
        return;
    }
    // The index comes from the lists built on mICO but is used on mModel, so both must number the
    // file's items alike. That is why the model is read again after each change to the file.
    if (mModel.SaveItemToSingleFile(item, path, !ico))
        ui::MsgBox(QStringLiteral("Saved to ") + path, ui::vbOKOnly, kTitle);
    else
        ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to save to file.\r\n"), path), ui::vbOKOnly,
                   kTitle);
}

void frmMultiIconEX::cmdSavePNG_Click() {
    if (mBusy)
        return;
    lisIcons->SetFocus();
    const int32_t item = SelectedItem();
    if (item < 0 || mICO.IconCount() <= 0)
        return;
    const QString r = QString::number(item + 1);
    if (!mItemIsPNG[size_t(item)]) {
        ui::MsgBox(
            QStringLiteral("Selected item is of ICO, not of PNG.  Click \"Save ICO\" button instead.\r\n"),
            ui::vbOKOnly, kTitle);
        return;
    }
    // Ticked, the PNG data is saved behind an icon header as .ico; unticked, it is saved as .png.
    // The same flag picks the extension, the filter and the way of writing.
    const bool keep = ckbRetainICOheader->Value() == ui::vbChecked;
    if (keep &&
        ui::MsgBox(QStringLiteral("As you have chosen to retain ICO header for PNG item, the saved ICO file "
                                  "will be of a hybrid one, i.e. with an ICO header containing PNG "
                                  "data.\r\n\r\nProceed?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    const QString ext = keep ? QStringLiteral("ico") : QStringLiteral("png");
    QString proposed = QStringLiteral("ExtractPNGasICO_") + r + QLatin1Char('.') + ext;
    const QString path = mDialog.ShowSave(0, proposed,
                                          keep ? QStringLiteral("ICO files (ico)|*.ico|")
                                               : QStringLiteral("PNG files (png)|*.png|"),
                                          ext, true, QString(), 1);
    if (path.isEmpty())
        return;
    if (path.compare(mFileSpec, Qt::CaseInsensitive) == 0) {
        ui::MsgBox(QStringLiteral("Cannot extract to the original source file spec."), ui::vbOKOnly, kTitle);
        return;
    }
    mBusy = true;
    // The test against the source must come before this deletion, because the save below is given
    // mFileSpec as the file to take the item's bytes from.
    DeleteFileIfAllowed(path);
    const bool ok = mICO.SaveIcon_Per_OrigBytes(path, mFileSpec, int16_t(item), keep);
    ui::MsgBox(ok ? QStringLiteral("Saved to ") + path
                  : sys::SaveFailedMessage(QStringLiteral("Failed to save to file.\r\n"), path),
               ui::vbOKOnly, kTitle);
    mBusy = false;
}

// Saves every row of the pick list to a chosen folder; excluded items are not written. Failures do
// not stop the run.
void frmMultiIconEX::cmdSplitSave_Click() {
    if (lisIcons->ListIndex() < 0)
        return;
    lisIcons->SetFocus();
    if (mModel.mHeader.idCount <= 0)
        return;
    QString folder = BrowseForFolder(0, QString(), UserStartFolder(QDir::currentPath()));
    // A cancelled dialog gives an empty path and ends here; so does a path of one or two
    // characters, such as "/".
    if (folder.size() < 3)
        return;
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const int32_t k = lisIcons->ListCount();
    const QString base = ParseFilePath(mFileSpec, 5);
    if (ui::MsgBox(QStringLiteral("Individual files will be saved as ") + base +
                       QStringLiteral("_(Size)_(Color), ...\r\nTotally ") + QString::number(k) +
                       QStringLiteral(" items on list.\r\n\r\nProceed?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    int32_t count = 0;
    for (int32_t j = 0; j < k; ++j) {
        const int32_t item = multiicon::RefNumber(lisIcons->List(j)) - 1;
        if (item < 0 || item >= int32_t(mItemBPP.size()))
            continue;
        const int16_t i = int16_t(item);
        const bool png = mItemIsPNG[size_t(item)];
        // Cursor items become one-item cursor files, as the multi-item window writes them.
        const bool cursor = !png && !IsIconFile();
        // The row number in front keeps names apart when items share size and depth: two such
        // items become 00_app_32x32_8bpp.ico and 01_app_32x32_8bpp.ico.
        const QString path = folder + QLatin1Char('/') + TwoDigits(j) + QLatin1Char('_') + base +
                             QLatin1Char('_') + QString::number(mICO.IconWidth(i)) + QLatin1Char('x') +
                             QString::number(mICO.IconHeight(i)) + QLatin1Char('_') +
                             QString::number(mItemBPP[size_t(item)]) + QStringLiteral("bpp") +
                             (png      ? QStringLiteral(".png")
                              : cursor ? QStringLiteral(".cur")
                                       : QStringLiteral(".ico"));
        DeleteFileIfAllowed(path);
        const bool ok = cursor ? mModel.SaveItemToSingleFile(item, path, true)
                               : mICO.SaveIcon_Per_OrigBytes(path, mFileSpec, i, false);
        // Counts the files that were written, so the closing message can show fewer than the total
        // announced before.
        if (ok)
            ++count;
    }
    ui::MsgBox(QString::number(count) + QStringLiteral(" file(s) saved."), ui::vbOKOnly, kTitle);
}

// Removes the selected item from the file itself: change the byte model, write it back, then
// decode the file anew and rebuild the lists, so that every "Ref" number fits the new order.
void frmMultiIconEX::cmdRemove_Click() {
    if (lisIcons->ListIndex() < 0 || lisIcons->ListCount() == 0)
        return;
    lisIcons->SetFocus();
    if (mModel.mHeader.idCount < 1)
        return;
    // The model's count includes the excluded items, so this is about the last item in the file,
    // not the last row on the list.
    if (mModel.mHeader.idCount == 1) {
        ui::MsgBox(QStringLiteral("Not allowed to delete the last item in file"), ui::vbOKOnly, kTitle);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Permanently remove the selected item from file.\r\n") + mFileSpec +
                       QStringLiteral("\r\n\r\nSure to remove this item?\r\n\r\n"),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Two numbers are needed: k is the item's place in the file, for the model, and r is the list
    // row, for restoring the selection after the rebuild.
    const int32_t k = SelectedItem(), r = lisIcons->ListIndex();
    if (k < 0 || k >= mModel.Count()) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    mModel.RemoveItem(k);
    const bool written = mModel.WriteMultiItemFile(mFileSpec);
    mModel.Discard();
    if (!written) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to update the file for this icon."), ui::vbOKOnly,
                   QStringLiteral("Quillora Icon Editor"));
        // The old file is as it was: the model reads it again, so that it agrees with the lists.
        ReadIconFileDirectoryForPicker(mFileSpec);
        return;
    }
    // Covers the time when mICO is empty or half loaded, so a click cannot draw from it. It is
    // lowered again before the lists are rebuilt, as FillPickerItemLists does nothing while it is
    // set.
    mBusy = true;
    mICO.ClearUp();
    OpenFile();
    mBusy = false;
    FillPickerItemLists();
    ReadIconFileDirectoryForPicker(mFileSpec);
    const int32_t rows = lisIcons->ListCount();
    if (rows > 0) {
        mBusy = true;
        // Keeps the selection where it was, which is now the next item. Removing row 1 of 4
        // selects row 1 again; removing the last, row 3, leaves 3 rows and selects row 2. The flag
        // holds back the preview until the call below.
        lisIcons->setListIndex(rows == 1 ? 0 : r < rows ? r : r - 1);
        mBusy = false;
    }
    ui::DoEvents();
    // The list can be empty although the file still has items, when all those left are excluded
    // ones. The old preview is then wiped and hidden.
    if (rows == 0) {
        cmdRemove->setEnabled(false);
        picIconInFile->Cls();
        picIconInFile->setVisible(false);
    } else {
        cmdRemove->setEnabled(rows > 1);
        lisIcons_Click();
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}
