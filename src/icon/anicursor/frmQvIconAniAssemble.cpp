/*
 * Builds an animated cursor file from a list of CUR files that the user picks. Names travel by
 * drag or by the Add button from a folder's file list to an entry list of full paths, and
 * JiffiesPerFrame holds a rate for each position of that list. DrawCursorThumbnail reads and
 * paints one file for either side and leaves its size, depth and hotspot in the Frame fields,
 * which callers turn into labels at once. Busy shuts the handlers out while a list is being
 * changed or events are pumped. Creating the file validates every entry first, then reads them all
 * and writes.
 */
#include "icon/anicursor/frmQvIconAniAssemble.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/AniWriter.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QBitmap>
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

void Msg(const QString &inText, int32_t inButtons = ui::vbOKOnly, const QString &inTitle = kTitle) {
    ui::MsgBox(inText, inButtons, inTitle);
}

// The file list's drag pointer: a 32 x 32 two-colour page with a plus, hotspot at (15, 15).
QCursor DragPointer() {
    // For a QCursor a set mask bit with a set image bit is black, a set mask bit with a clear
    // image bit is white, and both clear is transparent. The mask is therefore the page's solid
    // shape and the image only its black lines.
    QBitmap image(32, 32), mask(32, 32);
    image.fill(Qt::color0);
    mask.fill(Qt::color0);
    QPainter pm(&mask);
    pm.fillRect(6, 4, 20, 24, Qt::color1);
    pm.end();
    QPainter pi(&image);
    pi.setPen(Qt::color1);
    // An outline drawn with a one-pixel pen comes out one pixel larger than its given size, so 19
    // x 23 here runs exactly along the edge of the 20 x 24 block filled in the mask.
    pi.drawRect(6, 4, 19, 23);
    pi.drawLine(11, 15, 20, 15);
    pi.drawLine(15, 10, 15, 20);
    pi.end();
    return QCursor(image, mask, 15, 15);
}

} // namespace

// Creates every control in code and connects the events last, so nothing set up here reaches a
// handler. The lists get their contents later, in Form_Load and Form_Activate.
frmQvIconAniAssemble::frmQvIconAniAssemble() : Form(QStringLiteral("frmQvIconAniAssemble")) {
    setCaption(QStringLiteral("Assemble CUR Files Into ANI File  (Upto 32 BPP)"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form's own size is in twips although its inside is measured in pixels: at 15 twips a
    // pixel, 760 pixels become 11400.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 760);
    setHeight(ty * 520);
    DrvList = std::make_unique<ui::DriveListBox>(*this, QStringLiteral("DrvList"));
    DrvList->Move(10, 10, 200);
    FolList = std::make_unique<ui::DirListBox>(*this, QStringLiteral("FolList"));
    FolList->Move(10, 40, 200, 300);
    cboPattern = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboPattern"), 2);
    cboPattern->Move(10, 350, 200);
    // Never shown: it only reads the folder by pattern, and FolList_Change copies its names into
    // lisFiles, the list that the user highlights and drags from.
    FilList = std::make_unique<ui::FileListBox>(*this, QStringLiteral("FilList"));
    FilList->setVisible(false);
    lisFiles = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisFiles"), ui::vbMultiSelectExtended);
    lisFiles->Move(220, 10, 170, 330);
    lisFiles->setDragIcon(DragPointer());
    lisEntries =
        std::make_unique<ui::ListBox>(*this, QStringLiteral("lisEntries"), ui::vbMultiSelectExtended);
    lisEntries->Move(470, 10, 280, 330);
    // Side 0 previews the file pressed in the folder's list, side 1 the current entry of the frame
    // list; ClearThumbnail and the label updates use the same index. The grey back colour equals
    // the one that DrawCursorThumbnail blends 32-bit cursors onto.
    for (int16_t i : {0, 1}) {
        const double x = i == 0 ? 220 : 470;
        ui::PictureBox &p = picThumbnail.Add(i, *this);
        p.Move(x, 350, 52, 52);
        p.setScaleMode(ui::vbPixels);
        p.setBackColor(0xC0C0C0);
        p.setAutoRedraw(true);
        lblFrameSize.Add(i, *this).Move(x + 60, 352, 180, 18);
        lblHotspot.Add(i, *this).Move(x + 60, 374, 180, 18);
    }
    lblFileCount = std::make_unique<ui::Label>(*this, QStringLiteral("lblFileCount"));
    lblFileCount->Move(470, 410, 200, 18);
    const char *captions[] = {"Add", "Remove", "Create", "Close"};
    const char *tips[] = {"Add highlighted items in Source File box to Selected File box.",
                          "Remove highlighted items in Selected File box",
                          "Proceed to create ANI (animated cursor) file", nullptr};
    // The position in these arrays is the Index that cmdButton_Click switches on, so captions,
    // tips and cases have to keep the same order.
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdButton.Add(i, *this);
        b.Move(396, 40 + 36 * i, 68, 28);
        b.setCaption(QString::fromLatin1(captions[i]));
        if (tips[i])
            b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    setCancelButton(&cmdButton(3));
    ckbDisallowDuplicateFiles =
        std::make_unique<ui::CheckBox>(*this, QStringLiteral("ckbDisallowDuplicateFiles"));
    ckbDisallowDuplicateFiles->Move(220, 410, 200, 20);
    ckbDisallowDuplicateFiles->setCaption(QStringLiteral("Disallow duplicate files"));
    const char *nav[] = {"Previous", "Next"}, *shift[] = {"Shift position up", "Shift position down"};
    for (int16_t i = 0; i < 2; ++i) {
        cmdNavigate.Add(i, *this).Move(396, 200 + 30 * i, 32, 26);
        cmdNavigate(i).setCaption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        cmdNavigate(i).setToolTipText(QString::fromLatin1(nav[i]));
        cmdShift.Add(i, *this).Move(432, 200 + 30 * i, 32, 26);
        cmdShift(i).setCaption(i == 0 ? QStringLiteral("^") : QStringLiteral("v"));
        cmdShift(i).setToolTipText(QString::fromLatin1(shift[i]));
    }
    fraSet = std::make_unique<ui::Frame>(*this, QStringLiteral("fraSet"));
    fraSet->Move(10, 436, 740, 76);
    const char *settings[] = {"Jiffies", "Hotspot [x, y] ", "Name", "Artist", "Per respective CUR files"};
    const double sx[] = {8, 200, 8, 380, 300}, sy[] = {18, 18, 46, 46, 18};
    for (int16_t i = 0; i < 5; ++i) {
        // Inside the frame positions are given in twips, hence the tx and ty factors, while
        // controls placed straight on the form take pixels.
        lblSetting.Add(i, *fraSet).Move(sx[i] * tx, sy[i] * ty, (i == 4 ? 124 : 100) * tx, 18 * ty);
        lblSetting(i).setCaption(QString::fromLatin1(settings[i]));
    }
    cboDelay = std::make_unique<ui::ComboBox>(*fraSet, QStringLiteral("cboDelay"), 2);
    cboDelay->Move(60 * tx, 16 * ty, 50 * tx);
    ckbSetSingly = std::make_unique<ui::CheckBox>(*fraSet, QStringLiteral("ckbSetSingly"));
    ckbSetSingly->Move(440 * tx, 16 * ty, 150 * tx, 20 * ty);
    ckbSetSingly->setCaption(QStringLiteral("Current frame only"));
    cmdSet = std::make_unique<ui::CommandButton>(*fraSet, QStringLiteral("cmdSet"));
    cmdSet->Move(600 * tx, 14 * ty, 60 * tx, 24 * ty);
    cmdSet->setCaption(QStringLiteral("Set"));
    cmdSet->setToolTipText(QStringLiteral("Set jiffies"));
    txbINAM = std::make_unique<ui::TextBox>(*fraSet, QStringLiteral("txbINAM"));
    txbINAM->Move(60 * tx, 44 * ty, 300 * tx, 22 * ty);
    txbINAM->setMaxLength(50);
    txbIART = std::make_unique<ui::TextBox>(*fraSet, QStringLiteral("txbIART"));
    txbIART->Move(430 * tx, 44 * ty, 300 * tx, 22 * ty);
    txbIART->setMaxLength(50);
    // Two hidden work surfaces: DrawCursorThumbnail paints a cursor's colour part into one and its
    // mask into the other, then combines them in the visible thumbnail.
    for (auto *p : {&PicCurImage, &picCurMask}) {
        *p = std::make_unique<ui::PictureBox>(*this, p == &PicCurImage ? QStringLiteral("PicCurImage")
                                                                       : QStringLiteral("picCurMask"));
        (*p)->setScaleMode(ui::vbPixels);
        (*p)->setBorderStyle(0);
        (*p)->setAutoRedraw(true);
        (*p)->setVisible(false);
    }

    DrvList->Change.connect([this] { drvList_Change(); });
    FolList->Change.connect([this] { FolList_Change(); });
    lisFiles->MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { lisFiles_MouseDown(b, s, x, y); });
    cmdButton.connect(&ui::Control::Click, [this](int16_t i) { cmdButton_Click(i); });
    lisEntries->DragDrop.connect([this](ui::Control &source, float, float) { lisEntries_DragDrop(source); });
    lisEntries->Click.connect([this] { lisEntries_Click(); });
    lisEntries->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { lisEntries_MouseMove(b, s, x, y); });
    cmdShift.connect(&ui::Control::Click, [this](int16_t i) { cmdShift_Click(i); });
    cmdNavigate.connect(&ui::Control::Click, [this](int16_t i) { cmdNavigate_Click(i); });
    cmdSet->Click.connect([this] { cmdSet_Click(); });
}

frmQvIconAniAssemble::~frmQvIconAniAssemble() = default;

void frmQvIconAniAssemble::Form_Load() {
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    cboPattern->Clear();
    cboPattern->AddItem(QStringLiteral("*.cur"));
    cboPattern->setListIndex(0);
    cboPattern->setEnabled(false);
    cboDelay->Clear();
    // The items run from 1 upwards without gaps, so an item's index is its jiffies less one: index
    // 9 below is 10 jiffies, the same value JiffiesPerFrame is filled with. The code that shows a
    // stored rate relies on this.
    for (int k = 1; k <= 90; ++k)
        cboDelay->AddItem(QString::number(k));
    cboDelay->setListIndex(9);
    ckbDisallowDuplicateFiles->setValue(ui::vbChecked);
    JiffiesPerFrame.fill(10);
    mFirstActivation = true;
    Busy = false;
}

// Does the set-up once per load. The flag is cleared before the work because FolList_Change pumps
// events, and a second activation arriving then must not start it again.
void frmQvIconAniAssemble::Form_Activate() {
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    ResetFrameRates();
    lisEntries->Clear();
    cmdButton(1).setEnabled(false);
    cmdButton(2).setEnabled(false);
    const QString start = UserStartFolder(QDir::currentPath());
    // If the folder list already stands on the start folder, setting the path would change
    // nothing, so the handler that fills the file list is called directly.
    if (FolList->Path() != start)
        FolList->setPath(start);
    else
        FolList_Change();
    UpdateMoveButtons();
    txbINAM->setText(kDefaultText);
    txbIART->setText(kDefaultText);
}

void frmQvIconAniAssemble::Form_Unload(int16_t &) {
    JiffiesPerFrame.fill(0);
    CursorDirEntries.clear();
}

// Strips trailing slashes but leaves a lone root: "/a/b/" becomes "/a/b", "/" stays. Both ways of
// adding files build their paths from this, so the duplicate check compares texts made alike.
QString frmQvIconAniAssemble::FolderPath() const {
    QString p = FolList->Path();
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// Emptying side 0 has a second effect: the Add button takes a null picture there as the sign that
// no file has been loaded.
void frmQvIconAniAssemble::ClearThumbnail(int16_t inSide) {
    picThumbnail(inSide).setPicture(nullptr);
    picThumbnail(inSide).Cls();
    lblFrameSize(inSide).setCaption(QString());
    lblHotspot(inSide).setCaption(QString());
}

void frmQvIconAniAssemble::drvList_Change() {
    // When the folder list refuses the drive, the drive box is put back to the folder still shown
    // before the message appears, so the two agree.
    if (!FolList->setPath(DrvList->Drive())) {
        DrvList->setDrive(FolList->Path());
        Msg(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

// Refills the visible file list from the hidden one. It runs on a folder change and also after
// files were added, where the refill takes away the highlights. Busy covers the whole refill, as
// DoEvents could otherwise let a click work on a half-filled list.
void frmQvIconAniAssemble::FolList_Change() {
    if (Busy)
        return;
    Busy = true;
    ClearThumbnail(0);
    ui::Screen::setMousePointer(ui::vbHourglass);
    FilList->setPattern(cboPattern->Text());
    FilList->setPath(FolList->Path());
    FilList->Refresh();
    ui::DoEvents();
    lisFiles->Clear();
    for (int32_t i = 0; i < FilList->ListCount(); ++i)
        lisFiles->AddItem(FilList->List(i));
    if (lisFiles->ListCount() > 0) {
        // The first row becomes the current one but is not highlighted, so SelCount stays 0 until
        // the user picks something.
        lisFiles->setListIndex(0);
        lisFiles->setSelected(0, false);
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    Busy = false;
}

// Parses the file into CursorDirHeader and CursorDirEntries, paints the entry into the hidden
// image and mask boxes, then merges these into inTarget. The Frame fields are written only at the
// very end, so after a false return they still describe the last file that was drawn.
bool frmQvIconAniAssemble::DrawCursorThumbnail(const QString &inPath, ui::PictureBox &inTarget) {
    const QStringList f =
        GetCursorFileSummary(inPath, CursorDirHeader, CursorDirEntries).split(QLatin1Char('/'));
    auto fail = [this] {
        PicCurImage->setPicture(nullptr);
        PicCurImage->Cls();
        picCurMask->setPicture(nullptr);
        picCurMask->Cls();
        return false;
    };
    // The summary is one text split at slashes; the fields read below are 2 for the depth, 3 and 4
    // for the size, 5 and 6 for the hotspot. A short list or a leading "0" is a file that could
    // not be read.
    if (f.size() < 8 || f[0] == QLatin1String("0"))
        return fail();
    const int32_t bpp = f[2].toInt(), w = f[3].toInt(), h = f[4].toInt();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return fail();
    // All three boxes get the cursor's size and are wiped, since the raster operations below
    // combine with whatever the target already shows.
    for (ui::PictureBox *p : {&inTarget, PicCurImage.get(), picCurMask.get()}) {
        p->setPicture(nullptr);
        SizePictureBoxClient(*p, w, h);
        p->Cls();
    }
    PictureBoxIconPicture image(*PicCurImage), mask(*picCurMask), target(inTarget);
    if (!DrawCursorEntryToPictures(inPath, image, mask, CursorDirHeader, CursorDirEntries, 0, 1, 0, 0))
        return fail();
    image.CommitDrawing();
    mask.CommitDrawing();
    if (bpp == 32) {
        DrawAlphaPreviewOnColor(mask, image, target, 0xC0C0C0);
    } else {
        // The AND must come before the XOR. Where the mask is white the grey C0C0C0 stays and an
        // image pixel of 0 leaves it so: transparent. Where the mask is black the target becomes 0
        // and the XOR puts in the image's own colour. White in both inverts the grey, giving
        // 3F3F3F.
        gdi::BitBlt(inTarget.hDC(), 0, 0, w, h, picCurMask->hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(inTarget.hDC(), 0, 0, w, h, PicCurImage->hDC(), 0, 0, gdi::SRCINVERT);
    }
    target.CommitDrawing();
    FrameBPP = int16_t(bpp);
    FrameWidth = w;
    FrameHeight = h;
    FrameHotspotX = int16_t(f[5].toInt());
    FrameHotspotY = int16_t(f[6].toInt());
    return true;
}

// Previews the pressed file and then starts the drag that ends in lisEntries_DragDrop. A missing
// or unreadable file returns early with a message, so no drag begins for it.
void frmQvIconAniAssemble::lisFiles_MouseDown(int16_t, int16_t, float, float) {
    if (Busy || lisFiles->ListCount() == 0 || lisFiles->ListIndex() < 0)
        return;
    QString path = FolList->Path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += lisFiles->List(lisFiles->ListIndex()).trimmed();
    if (!FileExists(path)) {
        Msg(path + QStringLiteral("\r\nFile not found\r\n"));
        return;
    }
    ClearThumbnail(0);
    if (!DrawCursorThumbnail(path, picThumbnail(0))) {
        Msg(path + QStringLiteral("\r\nUnable to load this file.\r\n"));
        return;
    }
    lblFrameSize(0).setCaption(QString::number(FrameWidth) + QStringLiteral(" x ") +
                               QString::number(FrameHeight) + QStringLiteral("    BPP:  ") +
                               QString::number(FrameBPP));
    lblHotspot(0).setCaption(QStringLiteral("Hotspot:  [") + QString::number(FrameHotspotX) +
                             QStringLiteral(", ") + QString::number(FrameHotspotY) + QLatin1Char(']'));
    lisFiles->Drag(ui::vbBeginDrag);
}

bool frmQvIconAniAssemble::ListContainsText(const ui::ListBox &inList, const QString &inText) const {
    return !inText.isEmpty() && inList.FindStringExact(inText) >= 0;
}

// Appends the highlighted files to the entry list as full paths and stops when the list is full.
// The highlights are read from lisFiles, so this has to run before that list is refilled, which
// the last line here does.
void frmQvIconAniAssemble::AddHighlightedFiles() {
    if (lisFiles->ListCount() == 0) {
        Msg(QStringLiteral("No file on list yet"));
        return;
    }
    if (lisFiles->SelCount() == 0) {
        Msg(QStringLiteral("No file(s) highlighted on list yet"));
        return;
    }
    if (lisEntries->ListCount() >= kMaxEntries) {
        Msg(QStringLiteral("Maximum is ") + QString::number(kMaxEntries) + QStringLiteral("\r\n"));
        return;
    }
    const QString folder = FolderPath();
    const int32_t oldPos = lisEntries->ListIndex(), oldCount = lisEntries->ListCount();
    for (int32_t i = 0; i < lisFiles->ListCount() && lisEntries->ListCount() < kMaxEntries; ++i) {
        if (!lisFiles->Selected(i))
            continue;
        const QString path = folder + QLatin1Char('/') + lisFiles->List(i).trimmed();
        if (ckbDisallowDuplicateFiles->Value() == ui::vbChecked && ListContainsText(*lisEntries, path))
            continue;
        lisEntries->AddItem(path);
    }
    Busy = true;
    // With nothing added, the old current entry is selected again. Otherwise the first new one is:
    // new entries go to the end, so with 3 entries before, it sits at index 3.
    if (lisEntries->ListCount() == oldCount) {
        if (oldPos >= 0) {
            lisEntries->setListIndex(oldPos);
            lisEntries->setSelected(oldPos, true);
        }
    } else {
        if (oldPos >= 0)
            lisEntries->setSelected(oldPos, false);
        lisEntries->setListIndex(oldCount);
        lisEntries->setSelected(oldCount, true);
    }
    Busy = false;
    cmdButton(1).setEnabled(true);
    cmdButton(2).setEnabled(true);
    lblFileCount->setCaption(QStringLiteral("Frame Count:  ") + QString::number(lisEntries->ListCount()));
    UpdateMoveButtons();
    FolList_Change();
}

// Rates belong to positions, not to files, so after an add or a remove all go back to 10 and rates
// set singly before are gone. The Remove button is switched off here; a later lisEntries_Click
// that can show its entry switches it on again.
void frmQvIconAniAssemble::ResetFrameRates() {
    if (Busy)
        return;
    if (lisEntries->ListCount() == 0)
        ClearThumbnail(1);
    cmdButton(1).setEnabled(false);
    cboDelay->setListIndex(9);
    JiffiesPerFrame.fill(10);
    lisEntries->SetFocus();
}

// Enables the moves that the current position allows. Of 3 entries, the first can only go down,
// the second both ways, the last only up; with no current entry (-1) all four buttons are off. An
// empty list also resets the rates and the preview.
void frmQvIconAniAssemble::UpdateMoveButtons() {
    const int32_t n = lisEntries->ListCount();
    if (n == 0) {
        ResetFrameRates();
        lblFileCount->setCaption(QStringLiteral("Frame Count:  0"));
    }
    if (n < 2) {
        for (int16_t i : {0, 1}) {
            cmdShift(i).setEnabled(false);
            cmdNavigate(i).setEnabled(false);
        }
        return;
    }
    const int32_t p = lisEntries->ListIndex();
    cmdShift(0).setEnabled(p > 0);
    cmdNavigate(0).setEnabled(p > 0);
    cmdShift(1).setEnabled(p >= 0 && p < n - 1);
    cmdNavigate(1).setEnabled(p >= 0 && p < n - 1);
}

// The set-up shared by Add, Remove and drop after the list has changed; cmdSet_Click writes the
// rate now shown in the Jiffies box into the array.
void frmQvIconAniAssemble::RefreshAfterListChange() {
    UpdateMoveButtons();
    cmdSet_Click();
    ui::DoEvents();
}

// Stores the chosen rate for the current entry alone when that box is ticked, else for every
// position, including those past the end of the list.
void frmQvIconAniAssemble::cmdSet_Click() {
    if (Busy || lisEntries->ListCount() == 0)
        return;
    const int16_t v = int16_t(cboDelay->Text().toInt());
    if (ckbSetSingly->Value() == ui::vbChecked) {
        const int32_t p = lisEntries->ListIndex();
        if (p >= 0 && p < kMaxEntries)
            JiffiesPerFrame[size_t(p)] = v;
    } else {
        JiffiesPerFrame.fill(v);
    }
}

void frmQvIconAniAssemble::cmdButton_Click(int16_t Index) {
    if (Busy)
        return;
    switch (Index) {
    case 0:
        if (picThumbnail(0).Picture() == nullptr) {
            Msg(QStringLiteral("No file yet or unable to load the file (size too big or unsuitable)"));
            return;
        }
        AddHighlightedFiles();
        // The reset comes before lisEntries_Click, which reads the rate of the current position
        // into the Jiffies box and enables the Remove button again.
        ResetFrameRates();
        if (lisEntries->ListCount() > 0)
            lisEntries_Click();
        RefreshAfterListChange();
        break;
    case 1: {
        const int32_t n = lisEntries->ListCount();
        if (n == 0)
            return;
        if (lisEntries->SelCount() == 0) {
            Msg(QStringLiteral("No item selected yet."));
            return;
        }
        if (n == 1) {
            lisEntries->Clear();
        } else {
            // The entry just above the first highlighted one is current afterwards. With entries 0
            // to 4 and 2 and 3 highlighted, f is 2 and keep is 1; three entries remain and index 1
            // is selected. If the first entry goes, index 0 is taken.
            int32_t f = 0;
            while (f < n && !lisEntries->Selected(f))
                ++f;
            const int32_t keep = f > 0 ? f - 1 : 0;
            Busy = true;
            // After a removal the next entry slides into position i, so i advances only past
            // entries that stay.
            for (int32_t i = 0; i < lisEntries->ListCount();) {
                if (lisEntries->Selected(i))
                    lisEntries->RemoveItem(i);
                else
                    ++i;
                ui::DoEvents();
                if (!IsLoaded() || CloseWaiting()) { // the list goes with the window
                    Busy = false;
                    return;
                }
            }
            if (lisEntries->ListCount() > 0) {
                const int32_t at = std::min(keep, lisEntries->ListCount() - 1);
                lisEntries->setListIndex(at);
                lisEntries->setSelected(at, true);
            }
            Busy = false;
        }
        ResetFrameRates();
        if (lisEntries->ListCount() > 0) {
            lisEntries_Click();
            lblFileCount->setCaption(QStringLiteral("Frame Count:  ") +
                                     QString::number(lisEntries->ListCount()));
        }
        // ResetFrameRates has switched Remove off, so both buttons are set afresh from what is
        // left.
        cmdButton(1).setEnabled(lisEntries->ListCount() > 0);
        cmdButton(2).setEnabled(lisEntries->ListCount() > 0);
        RefreshAfterListChange();
        break;
    }
    case 2: {
        const int32_t n = lisEntries->ListCount();
        if (n < 2) {
            Msg(QStringLiteral("There must be at least two CUR files?"), ui::vbInformation);
            return;
        }
        if (n > kMaxEntries) {
            Msg(QStringLiteral("Current list contains ") + QString::number(n) +
                QStringLiteral(" entries.\r\nPlease limit to a max of ") + QString::number(kMaxEntries) +
                QStringLiteral("\r\n\r\n"));
            return;
        }
        clsQvDialog dialog;
        const QString path = dialog.ShowSave(0, QString(), QStringLiteral("(*.ani)|*.ani"),
                                             QStringLiteral("ani"), true, QString(), 1);
        // An empty path means that no file was chosen, and the method ends without a message.
        if (path.isEmpty())
            return;
        TargetFileSpec = path;
        ui::DoEvents();
        if (FileExists(TargetFileSpec) && IsFileProtected(TargetFileSpec)) {
            Msg(QStringLiteral("File ") + TargetFileSpec +
                QStringLiteral(" exists and which is read only.\r\n"));
            return;
        }
        // The frames are checked and read before the target is touched; the file is then written
        // whole, so a failure leaves an old file of that name as it was.
        if (!ValidateCursorFrames())
            return;
        if (WriteANIFile())
            Msg(QStringLiteral("ANI successfully created."));
        else
            Msg(QStringLiteral("Failed to create ANI file; one or more CUR files invalid."));
        break;
    }
    case 3:
        Unload();
        break;
    default:
        break;
    }
}

// Accepts only drags from the file list. With duplicates disallowed, this loop adds the files and
// AddHighlightedFiles then finds their paths already there; with duplicates allowed, the loop is
// skipped and AddHighlightedFiles does the adding. Either way a highlighted file is added once per
// drop.
void frmQvIconAniAssemble::lisEntries_DragDrop(ui::Control &Source) {
    if (&Source != lisFiles.get())
        return;
    Busy = true;
    if (ckbDisallowDuplicateFiles->Value() == ui::vbChecked) {
        const QString folder = FolderPath();
        for (int32_t i = 0; i < lisFiles->ListCount() && lisEntries->ListCount() < kMaxEntries; ++i) {
            const QString path = folder + QLatin1Char('/') + lisFiles->List(i).trimmed();
            if (lisFiles->Selected(i) && !ListContainsText(*lisEntries, path))
                lisEntries->AddItem(path);
        }
    }
    Busy = false;
    cmdButton(1).setEnabled(lisEntries->ListCount() > 0);
    cmdButton(2).setEnabled(lisEntries->ListCount() > 0);
    lblFileCount->setCaption(QStringLiteral("Frame Count:  ") + QString::number(lisEntries->ListCount()));
    AddHighlightedFiles();
    ResetFrameRates();
    if (lisEntries->ListCount() > 0) {
        // Busy keeps selection changes from reaching lisEntries_Click row by row; it is called
        // once afterwards to preview the last entry.
        Busy = true;
        for (int32_t i = 0; i < lisEntries->ListCount(); ++i)
            lisEntries->setSelected(i, false);
        const int32_t last = lisEntries->ListCount() - 1;
        lisEntries->setListIndex(last);
        lisEntries->setSelected(last, true);
        Busy = false;
        lisEntries_Click();
    }
    RefreshAfterListChange();
}

// Takes out one entry with the click handler shut out. A list of one is cleared whatever the
// position; in a longer list a position out of range is ignored.
void frmQvIconAniAssemble::RemoveEntryAt(int32_t inPosition) {
    Busy = true;
    if (lisEntries->ListCount() <= 1)
        lisEntries->Clear();
    else if (inPosition >= 0 && inPosition < lisEntries->ListCount())
        lisEntries->RemoveItem(inPosition);
    Busy = false;
}

// Shows the current entry's picture, size, hotspot and rate. Besides clicks, the add, remove, drop
// and navigate code calls it, after clearing Busy, since it returns at once while that is set.
void frmQvIconAniAssemble::lisEntries_Click() {
    if (Busy)
        return;
    if (lisEntries->ListCount() == 0) {
        ResetFrameRates();
        return;
    }
    const int32_t p = lisEntries->ListIndex();
    if (p < 0) {
        Msg(QStringLiteral("No item selected yet"));
        return;
    }
    const QString path = lisEntries->List(p).trimmed();
    QString problem;
    if (!FileExists(path))
        problem = QStringLiteral("File not found");
    else if (!DrawCursorThumbnail(path, picThumbnail(1)))
        problem = QStringLiteral("Unable to load this file.");
    // An entry whose file has gone or cannot be drawn is reported and dropped from the list, and
    // the labels of side 1 are not filled.
    if (!problem.isEmpty()) {
        Msg(path + QStringLiteral("\r\n") + problem + QStringLiteral("\r\n"));
        RemoveEntryAt(p);
        lblFileCount->setCaption(QStringLiteral("Frame Count:  ") + QString::number(lisEntries->ListCount()));
        return;
    }
    lblFrameSize(1).setCaption(QString::number(FrameWidth) + QStringLiteral(" x ") +
                               QString::number(FrameHeight) + QStringLiteral("    BPP:  ") +
                               QString::number(FrameBPP));
    lblHotspot(1).setCaption(QStringLiteral("Hotspot:  [") + QString::number(FrameHotspotX) +
                             QStringLiteral(", ") + QString::number(FrameHotspotY) + QLatin1Char(']'));
    cmdButton(1).setEnabled(true);
    cmdButton(2).setEnabled(true);
    if (p < kMaxEntries) {
        const int32_t i = cboDelay->ListIndex();
        // Turns the stored rate into an index of the Jiffies box: 25 jiffies are index 24. A rate
        // outside the box's items leaves the box as it is.
        const int32_t want = JiffiesPerFrame[size_t(p)] - 1;
        if (want >= 0 && want < cboDelay->ListCount() && want != i)
            cboDelay->setListIndex(want);
    }
    UpdateMoveButtons();
    Busy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Gives the one-based position and the path, so index 2 reads "3---> " and then the path; an index
// outside the list gives an empty tip, as when the pointer is over no entry.
QString frmQvIconAniAssemble::EntryTipAt(int32_t inIndex) const {
    if (inIndex < 0 || inIndex >= lisEntries->ListCount())
        return QString();
    return QString::number(inIndex + 1) + QStringLiteral("---> ") + lisEntries->List(inIndex);
}

void frmQvIconAniAssemble::lisEntries_MouseMove(int16_t, int16_t, float, float) {
    // The position is taken in screen coordinates from QCursor, not from the handler's own x and
    // y.
    const QPoint g = QCursor::pos();
    lisEntries->setToolTipText(EntryTipAt(lisEntries->ItemFromPoint(g.x(), g.y())));
}

void frmQvIconAniAssemble::cmdShift_Click(int16_t Index) {
    if (Busy)
        return;
    const int32_t p = lisEntries->ListIndex(), n = lisEntries->ListCount();
    if (p < 0 || lisEntries->SelCount() == 0) {
        Msg(QStringLiteral("No item selected yet"));
        return;
    }
    if ((Index == 0 && p == 0) || (Index == 1 && p >= n - 1))
        return;
    Busy = true;
    const QString text = lisEntries->List(p);
    // The target index is meant for the list after the removal. Moving entry 1 down: the old entry
    // 2 slides to 1, and inserting at 2 puts the moved one behind it.
    const int32_t to = Index == 0 ? p - 1 : p + 1;
    lisEntries->RemoveItem(p);
    lisEntries->AddItem(text, to);
    // The frame takes its rate along: the two positions trade theirs, and the Jiffies box shows the
    // moved frame's.
    if (p < kMaxEntries && to < kMaxEntries) {
        std::swap(JiffiesPerFrame[size_t(p)], JiffiesPerFrame[size_t(to)]);
        const int32_t shown = JiffiesPerFrame[size_t(to)] - 1;
        if (shown >= 0 && shown < cboDelay->ListCount())
            cboDelay->setListIndex(shown);
    }
    // The list allows several highlights, so all are cleared first and only the moved entry is
    // selected.
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i)
        lisEntries->setSelected(i, false);
    lisEntries->setListIndex(to);
    lisEntries->setSelected(to, true);
    UpdateMoveButtons();
    ui::DoEvents();
    Busy = false;
}

void frmQvIconAniAssemble::cmdNavigate_Click(int16_t Index) {
    if (Busy)
        return;
    // Pending events run before the position and count are read, so both are current when used.
    ui::DoEvents();
    const int32_t p = lisEntries->ListIndex(), n = lisEntries->ListCount();
    Busy = true;
    for (int32_t i = 0; i < n; ++i)
        lisEntries->setSelected(i, false);
    // At either end the position stays and the entry is simply shown again. With no current entry,
    // Next goes from -1 to 0, while Previous stays at -1 and lisEntries_Click then reports that
    // nothing is selected.
    int32_t to = p;
    if (Index == 0 && p > 0)
        to = p - 1;
    else if (Index == 1 && p < n - 1)
        to = p + 1;
    if (to >= 0 && to < n) {
        lisEntries->setListIndex(to);
        lisEntries->setSelected(to, true);
    }
    Busy = false;
    UpdateMoveButtons();
    lisEntries_Click();
}

// ---- checking and writing --------------------------------------------------------------------------------

bool frmQvIconAniAssemble::ValidateCursorFrames() {
    // Reads each file's summary and requires the size of the first one; colour depths may differ.
    // The hourglass is taken back before each message, and entry numbers in messages count from 1.
    // The first problem ends the check.
    ui::Screen::setMousePointer(ui::vbHourglass);
    int32_t firstW = 0, firstH = 0;
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i) {
        const int32_t n = i + 1;
        const QStringList f =
            GetCursorFileSummary(lisEntries->List(i).trimmed(), CursorDirHeader, CursorDirEntries)
                .split(QLatin1Char('/'));
        if (f.size() < 8 || f[0] == QLatin1String("0")) {
            ui::Screen::setMousePointer(ui::vbDefault);
            Msg(QStringLiteral("Item ") + QString::number(n) + QStringLiteral("\r\n\r\nInvalid cursor file"));
            return false;
        }
        const int32_t w = f[3].toInt(), h = f[4].toInt();
        if (i == 0) {
            firstW = w;
            firstH = h;
        } else if (w != firstW || h != firstH) {
            ui::Screen::setMousePointer(ui::vbDefault);
            Msg(QStringLiteral("Item size ") + QString::number(n) + QStringLiteral("  ") +
                QString::number(w) + QStringLiteral(" x ") + QString::number(h) +
                QStringLiteral("\r\n\r\nSize different to first item ") + QString::number(firstW) +
                QStringLiteral(" x ") + QString::number(firstH) + QLatin1Char('.'));
            return false;
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

// Collects the bytes of all files and their rates in list order, so frames[i] and rates[i] belong
// together. One unreadable or empty file ends the loop. Failure is carried in ok instead of an
// early return, so the mouse pointer is restored on both outcomes.
bool frmQvIconAniAssemble::WriteANIFile() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    std::vector<std::vector<uint8_t>> frames;
    std::vector<int32_t> rates;
    bool ok = true;
    for (int32_t i = 0; i < lisEntries->ListCount() && ok; ++i) {
        auto bytes = sys::ReadFileBytes(lisEntries->List(i).trimmed());
        if (!bytes || bytes->empty())
            ok = false;
        else
            frames.push_back(std::move(*bytes));
        rates.push_back(i < kMaxEntries ? JiffiesPerFrame[size_t(i)] : 10);
    }
    // The writer is not called at all once ok is false. The leading :: is needed, because this
    // method has the same name and hides the free function.
    ok = ok &&
         ::WriteANIFile(TargetFileSpec, txbINAM->Text().trimmed(), txbIART->Text().trimmed(), frames, rates);
    ui::Screen::setMousePointer(ui::vbDefault);
    return ok;
}
