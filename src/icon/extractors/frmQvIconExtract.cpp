/*
 * Runs the window that browses folders, finds the icons inside a chosen file, shows them as
 * numbered thumbnails, and saves them or hands one to the icon editor. A click on a file loads its
 * bytes and a table of found icons; drawing, the full-size view and saving then work from those
 * two, so they must be replaced together. Decoding goes through one shared pair of hidden picture
 * boxes, so a decoded icon has to be drawn before the next is decoded. An empty panel combo stands
 * for "no listing", and the click handlers test it first. The Busy flag keeps handlers from
 * running inside each other while events are pumped.
 */
#include "icon/extractors/frmQvIconExtract.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/basDirDialog.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/extractors/IIconExtractTarget.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole pixel; under the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4. Drawing and hit testing both go through it, which
// keeps their rounding alike.
int32_t Near(double v) {
    return int32_t(std::nearbyint(v));
}

// The locale is fixed to English, so 1048576 reads "1,048,576" whatever the user's own settings
// are.
QString Grouped(int64_t v) {
    return QLocale(QLocale::English).toString(qlonglong(v));
}

} // namespace

frmQvIconExtract::frmQvIconExtract() : Form(QStringLiteral("frmQvIconExtract")) {
    setCaption(QStringLiteral("Extract Individual Icons"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setKeyPreview(true);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Width() includes the border, so the difference between outer and client width is added to
    // make the client area 11910 twips wide. ScaleWidth() must already count pixels here, hence
    // the scale mode and border style are set before.
    setWidth(11910 + (Width() - ScaleWidth() * tx));
    setHeight(8355 + (Height() - ScaleHeight() * ty));
    // The layout numbers are in twips at 15 to the pixel, so px(945) is 63 pixels. The form and
    // most of its direct children use this; controls inside the frame multiply pixels by tx and ty
    // instead.
    auto px = [](double twips) { return twips / 15.0; };
    // Creates the button in the caller's pointer, then places and labels it. A null tip leaves the
    // tooltip unset.
    auto button = [](std::unique_ptr<ui::CommandButton> &b, ui::Container &parent, const char *name,
                     const char *caption, const char *tip, double x, double y, double w, double h) {
        b = std::make_unique<ui::CommandButton>(parent, QString::fromLatin1(name));
        b->Move(x, y, w, h);
        b->setCaption(QString::fromLatin1(caption));
        if (tip)
            b->setToolTipText(QString::fromLatin1(tip));
    };
    button(cmdClose, *this, "cmdClose", "Close", "Exit", px(90), px(150), px(945), px(420));
    setCancelButton(cmdClose.get());
    cboPattern = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboPattern"), 2);
    cboPattern->Move(px(60), px(750), px(1275));
    drvList = std::make_unique<ui::DriveListBox>(*this, QStringLiteral("drvList"));
    drvList->Move(px(1380), px(750), px(1305));
    picFilesCountContainer =
        std::make_unique<ui::PictureBox>(*this, QStringLiteral("picFilesCountContainer"));
    picFilesCountContainer->Move(px(2760), px(750), px(2325), px(315));
    picFilesCountContainer->setScaleMode(ui::vbPixels);
    lblFilesCount = std::make_unique<ui::Label>(*picFilesCountContainer, QStringLiteral("lblFilesCount"));
    lblFilesCount->Move(2, 2, px(2325) - 8, px(315) - 6);
    FolList = std::make_unique<ui::DirListBox>(*this, QStringLiteral("FolList"));
    FolList->Move(px(60), px(1140), px(2625), px(6390));
    FilList = std::make_unique<ui::FileListBox>(*this, QStringLiteral("FilList"));
    FilList->Move(px(2760), px(1140), px(2325), px(4185));
    picFullSizeBase = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picFullSizeBase"));
    picFullSizeBase->Move(px(2790), px(5430), px(2310), px(2130));
    picFullSizeBase->setScaleMode(ui::vbPixels);
    picFullSizeBase->setBackColor(0xC0C0C0);
    picFullSizeBase->setAutoRedraw(true);
    picFullSize = std::make_unique<ui::PictureBox>(*picFullSizeBase, QStringLiteral("picFullSize"));
    picFullSize->setScaleMode(ui::vbPixels);
    picFullSize->setBorderStyle(0);
    picFullSize->setBackColor(0xC0C0C0);
    picFullSize->setAutoRedraw(true);
    picFullSize->Move(0, 0, 32, 32);
    cboSizeIndexAllowed = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboSizeIndexAllowed"), 2);
    cboSizeIndexAllowed->Move(px(60), px(7770), px(5055));
    lblLoading = std::make_unique<ui::Label>(*this, QStringLiteral("lblLoading"));
    lblLoading->Move(px(5220), px(180), px(4155), px(315));
    lblLoading->setCaption(QStringLiteral("Loading, please wait ...."));

    // The thumbnail panel; the frames measure in twips.
    for (int16_t i : {0, 1})
        fraImagesPanel.Add(i, *this).Move(px(5190), px(570), px(6615), px(6975));
    // Frame 0 carries the listing's controls. Frame 1 lies at the same place with nothing added to
    // it here, and is shown instead while there is no listing; ClearIconListing and FilList_Click
    // swap the two.
    ui::Frame &f = fraImagesPanel(0);
    picIconsListBase = std::make_unique<ui::PictureBox>(f, QStringLiteral("picIconsListBase"));
    picIconsListBase->Move(8 * tx, 16 * ty, 384 * tx, 282 * ty);
    // From here the children of this box are placed in pixels, unlike the box itself, whose parent
    // frame measures in twips.
    picIconsListBase->setScaleMode(ui::vbPixels);
    // The list box is a child of the base box and grows taller than it in Form_Load. Scrolling
    // moves the child up behind the base's edges, so no icon is redrawn.
    picIconsList = std::make_unique<ui::PictureBox>(*picIconsListBase, QStringLiteral("picIconsList"));
    picIconsList->setScaleMode(ui::vbPixels);
    picIconsList->setBorderStyle(0);
    picIconsList->Move(0, 0, 380, 280);
    picIconsList->setBackColor(0xFFFFFF);
    picIconsList->setForeColor(0);
    picIconsList->setAutoRedraw(true);
    VsrIconsList = std::make_unique<ui::VScrollBar>(f, QStringLiteral("VsrIconsList"));
    cboPanelNum = std::make_unique<ui::ComboBox>(f, QStringLiteral("cboPanelNum"), 2);
    cboPanelNum->Move(8 * tx, 306 * ty, 56 * tx);
    cboPanelNum->setToolTipText(QStringLiteral("Select panel number"));
    button(cmdNextPanel, f, "cmdNextPanel", ">", "Next panel", 66 * tx, 306 * ty, 22 * tx, 22 * ty);
    const char *tips[] = {"Page 1", "Page 2", "Page 3", "Pag 4"};
    for (int16_t k = 0; k < 4; ++k) {
        ui::CommandButton &b = cmdPageRef.Add(k, f);
        b.Move((100 + 30 * k) * tx, 306 * ty, 28 * tx, 22 * ty);
        b.setCaption(QString::number(k + 1));
        b.setToolTipText(QString::fromLatin1(tips[k]));
    }
    button(cmdNextPage, f, "cmdNextPage", "Next", "Next page", 224 * tx, 306 * ty, 60 * tx, 22 * ty);
    lblRemarks.Add(0, f).Move(8 * tx, 336 * ty, 200 * tx, 18 * ty);
    lblRemarks(0).setCaption(QStringLiteral("Remarks: Bracket shows BPP"));
    lblIconCount = std::make_unique<ui::Label>(f, QStringLiteral("lblIconCount"));
    lblIconCount->Move(300 * tx, 336 * ty, 120 * tx, 18 * ty);
    button(cmdSave, f, "cmdSave", "Save", "Save selected icon", 8 * tx, 362 * ty, 100 * tx, 28 * ty);
    button(cmdSaveAll, f, "cmdSaveAll", "Save all", "Save all to individual files", 116 * tx, 362 * ty,
           100 * tx, 28 * ty);
    lblRemarks.Add(1, f).Move(8 * tx, 404 * ty, 60 * tx, 18 * ty);
    lblRemarks(1).setCaption(QStringLiteral("Ref No."));
    lblRemarks(1).setToolTipText(QStringLiteral("Container ref in Icons Panel"));
    cboSelect = std::make_unique<ui::ComboBox>(f, QStringLiteral("cboSelect"), 2);
    cboSelect->Move(70 * tx, 402 * ty, 56 * tx);
    cboSelect->setToolTipText(QStringLiteral("Load to container Ref"));
    cmdSelect.Add(0, f).Move(136 * tx, 398 * ty, 120 * tx, 28 * ty);
    cmdSelect(0).setCaption(QStringLiteral("Select"));
    cmdSelect(0).setToolTipText(QStringLiteral("Load selected to edit (48x48, 32x32, 24x24 or 16x16)"));
    cmdSelect.Add(1, f).Move(264 * tx, 398 * ty, 150 * tx, 28 * ty);
    cmdSelect(1).setCaption(QStringLiteral("Select and exit"));
    cmdSelect(1).setToolTipText(
        QStringLiteral("Load selected to edit (48x48, 32x32, 24x24 or 16x16), and exit"));

    // These three boxes are never shown. The first two receive a decoded icon's colours and mask,
    // and the third is where a thumbnail is put together before it is copied to the list.
    for (auto *p : {&picImageTemp, &picMaskTemp, &picAuto}) {
        *p = std::make_unique<ui::PictureBox>(*this, p == &picImageTemp  ? QStringLiteral("picImageTemp")
                                                     : p == &picMaskTemp ? QStringLiteral("picMaskTemp")
                                                                         : QStringLiteral("picAuto"));
        (*p)->setScaleMode(ui::vbPixels);
        (*p)->setBorderStyle(0);
        (*p)->setAutoRedraw(true);
        (*p)->setVisible(false);
    }
    picMaskTemp->setBackColor(0);
    // The wrappers let the decoder draw straight into the two hidden boxes, so the boxes must
    // exist first. ShowDecodedIcon later reads the same boxes through their device contexts.
    mImage = std::make_unique<PictureBoxIconPicture>(*picImageTemp);
    mMask = std::make_unique<PictureBoxIconPicture>(*picMaskTemp);

    cmdClose->Click.connect([this] { cmdClose_Click(); });
    cboPattern->Click.connect([this] { cboPattern_Click(); });
    drvList->Change.connect([this] { drvList_Change(); });
    FolList->Change.connect([this] { FolList_Change(); });
    FolList->MouseMove.connect([this](int16_t, int16_t, float, float) { FolList_MouseMove(); });
    FilList->MouseMove.connect([this](int16_t, int16_t, float, float) { FilList_MouseMove(); });
    FilList->Click.connect([this] { FilList_Click(); });
    cboSizeIndexAllowed->Click.connect([this] { cboSizeIndexAllowed_Click(); });
    VsrIconsList->Change.connect([this] { VsrIconsList_Change(); });
    // There is no horizontal bar, hence the null. The wheel works over the list and its base, and
    // the callback gives the visible height as the length of a page.
    wheel = std::make_unique<ui::WheelScroll>(
        nullptr, VsrIconsList.get(), [this](Qt::Orientation) { return picIconsListBase->ScaleHeight(); },
        std::initializer_list<ui::Control *>{picIconsList.get(), picIconsListBase.get()});
    // Dragging the thumb raises Scroll, so sharing the handler makes the list follow the drag
    // instead of jumping at its end.
    VsrIconsList->Scroll.connect([this] { VsrIconsList_Change(); });
    picIconsList->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picIconsList_MouseUp(b, s, x, y); });
    cboPanelNum->Click.connect([this] { cboPanelNum_Click(); });
    cmdNextPanel->Click.connect([this] { cmdNextPanel_Click(); });
    cmdNextPage->Click.connect([this] { cmdNextPage_Click(); });
    cmdPageRef.connect(&ui::Control::Click, [this](int16_t i) { cmdPageRef_Click(i); });
    cmdSave->Click.connect([this] { cmdSave_Click(); });
    cmdSaveAll->Click.connect([this] { cmdSaveAll_Click(); });
    cmdSelect.connect(&ui::Control::Click, [this](int16_t i) { cmdSelect_Click(i); });
}

frmQvIconExtract::~frmQvIconExtract() = default;

// ---- the window and its file browser ------------------------------------------------------------------

void frmQvIconExtract::Form_Load() {
    // Filling the combos and setting their index can raise Click. Busy makes
    // cboSizeIndexAllowed_Click return, so SizeOption is read from the combo once, further down.
    Busy = true;
    FirstActivation = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    KeepBelowMainWindowsBars(*this);
    cboSizeIndexAllowed->Clear();
    // The position of each entry is its meaning: the index becomes SizeOption, which goes to the
    // scan and also picks the "nothing found" message in FilList_Click. Keep the order of both
    // lists the same.
    cboSizeIndexAllowed->AddItem(QStringLiteral("16x16, 24x24, 32x32 and 48x48 only"));
    cboSizeIndexAllowed->AddItem(QStringLiteral("16x16, 24x24, 32x32, 48x48, 64x64, 96x96 and 128x128"));
    cboSizeIndexAllowed->AddItem(QStringLiteral("Any size from 8x8 to 128x128"));
    cboSizeIndexAllowed->setListIndex(1);
    SizePictureBoxClient(*picImageTemp, 32, 32);
    SizePictureBoxClient(*picMaskTemp, 32, 32);
    picAuto->setAutoSize(true);
    // Five columns of 48 pixels take 240, and the rest is shared out as gaps. A client width of
    // 380 gives (380 - 240) / 5 = 28.
    CellGapX = float((picIconsList->ScaleWidth() - 240) / 5);
    // Four rows of 48 pixels take 192, and the gap is chosen so that four rows fill the visible
    // base box. A height of 280 gives 88 / 4 = 22, a row of 70 pixels.
    CellGapY = float((picIconsListBase->ScaleHeight() - 192) / 4);
    // Sixteen rows make four views of four rows, one for each page button. With a gap of 22 the
    // list is 70 * 16 = 1120 pixels high. This uses the gap before it is reduced below.
    picIconsList->setHeight((CellGapY + 48) * 16);
    picIconsList->Move(0, 0);
    // Cells are drawn one pixel closer than the space allows, so the frame round the last column
    // and row stays inside the box. In the 380 pixel example the step between columns is 48 + 27 =
    // 75.
    CellGapX -= 1;
    CellGapY -= 1;
    VsrIconsList->Move(picIconsListBase->Left() + picIconsListBase->Width(), picIconsListBase->Top(),
                       17 * ui::Screen::TwipsPerPixelX(), picIconsListBase->Height());
    // Needs the list's final height and the reduced CellGapY, so it comes after both.
    SetIconsListScrollRange();
    ClearIconListing();
    lblFilesCount->setCaption(QStringLiteral("Files in dir:  ") + QString::number(FilList->ListCount()));
    cboPattern->Clear();
    for (const char *p : {"*.exe", "*.res", "*.icl", "*.*"})
        cboPattern->AddItem(QString::fromLatin1(p));
    Busy = false; // the pattern's click applies "*.exe"
    cboPattern->setListIndex(0);
    Busy = true;
    cboSelect->Clear();
    for (int k = 1; k <= 6; ++k)
        cboSelect->AddItem(QString::number(k));
    cboSelect->setListIndex(0);
    // Busy kept the click handler from storing the choice made above, so it is taken over here.
    SizeOption = int16_t(cboSizeIndexAllowed->ListIndex());
    gDialogString.clear();
    Busy = false;
}

void frmQvIconExtract::Form_Activate() {
    // Activation happens each time the window regains focus; the start folder may be set only the
    // first time, or the user would lose the folder they had browsed to.
    if (!FirstActivation)
        return;
    FirstActivation = false;
    drvList->setDrive(FolList->Path());
    FolList->setPath(UserStartFolder(QDir::currentPath()));
    // Covers the case where the file list did not follow the folder list, for example because the
    // path set was the one already shown.
    if (FilList->Path() != FolList->Path())
        FolList_Change();
    FolList->SetFocus();
    PlaceBesideIconEditor(*this);
}

void frmQvIconExtract::Form_Unload(int16_t &) {
    FileBytes.clear();
    // clear() keeps the capacity, and the buffer can hold a whole scanned file, so the request to
    // shrink is what lets the memory go.
    FileBytes.shrink_to_fit();
    FoundIcons.clear();
}

void frmQvIconExtract::cmdClose_Click() {
    gDialogString.clear();
    Unload();
}

void frmQvIconExtract::drvList_Change() {
    // Linux has one root: the folder list goes to it; a failure returns to the folder's drive.
    if (!FolList->setPath(drvList->Drive())) {
        drvList->setDrive(FolList->Path());
        ui::MsgBox(QStringLiteral("Drive not ready"), ui::vbExclamation, kTitle);
    }
}

void frmQvIconExtract::FolList_Change() {
    // The listing belongs to a file of the old folder, so it goes before the file list moves on.
    ClearIconListing();
    FilList->setPattern(cboPattern->Text());
    FilList->setPath(FolList->Path());
    ui::DoEvents();
    FilList->Refresh();
    lblFilesCount->setCaption(QStringLiteral("Files in dir:  ") + QString::number(FilList->ListCount()));
}

void frmQvIconExtract::cboPattern_Click() {
    // Choosing the same pattern again must not throw away the current listing. LastPattern is
    // stored at the end, once the new pattern has been applied.
    if (cboPattern->Text() == LastPattern)
        return;
    ClearIconListing();
    FilList->setPattern(cboPattern->Text());
    FilList->setPath(FolList->Path());
    lblFilesCount->setCaption(QStringLiteral("Files in dir:  ") + QString::number(FilList->ListCount()));
    LastPattern = cboPattern->Text();
}

void frmQvIconExtract::FolList_MouseMove() {
    FolList->setToolTipText(QString());
    FolList->setToolTipText(FolList->Path());
}

void frmQvIconExtract::FilList_MouseMove() {
    FilList->setToolTipText(FilList->ListCount() > 0 ? FilList->FileName() : QString());
}

void frmQvIconExtract::cboSizeIndexAllowed_Click() {
    if (Busy)
        return;
    // The choice is stored even if the user then declines the refresh: the present listing stays
    // and the next scan uses the new sizes.
    SizeOption = int16_t(cboSizeIndexAllowed->ListIndex());
    const int32_t i = FilList->ListIndex();
    if (i >= 0 && i < FilList->ListCount() && FoundIconCount > 0 && fraImagesPanel(0).Visible() &&
        ui::MsgBox(QStringLiteral("Refresh current listing of icons?"), ui::vbQuestion | ui::vbYesNo,
                   kTitle) == ui::vbYes)
        FilList_Click();
}

void frmQvIconExtract::SetIconsListScrollRange() {
    // The 16 matches the single pixel Form_Load takes off the step of each of the 16 rows. With a
    // row step of 69 the rows end at 1104 in a list 1120 high, and a view of 280 gives a range of
    // 1120 - 280 - 16 = 824.
    const int32_t max = Near(picIconsList->ScaleHeight() - picIconsListBase->ScaleHeight() - 16);
    if (max > 0) {
        VsrIconsList->setMax(max);
        // One small step is one row of icons, and a large step is two.
        VsrIconsList->setSmallChange(Near(CellGapY + 48));
        VsrIconsList->setLargeChange(2 * VsrIconsList->SmallChange());
    } else {
        VsrIconsList->setMax(0);
    }
}

void frmQvIconExtract::ClearIconListing() {
    // FoundIcons is not emptied here, so its offsets no longer match any bytes. The emptied panel
    // combo and the size check in WriteFoundIconFile keep those old entries from being written.
    FileBytes.clear();
    FileBytes.shrink_to_fit();
    picIconsList->setPicture(nullptr);
    picIconsList->Cls();
    HighlightShown = false;
    VsrIconsList->setValue(0);
    // Guards the combo while it changes, so that its Click does not try to draw a panel.
    FillingPanelCombo = true;
    cboPanelNum->Clear();
    FillingPanelCombo = false;
    cmdSave->setEnabled(false);
    cmdSaveAll->setEnabled(false);
    cmdSelect(0).setEnabled(false);
    cmdSelect(1).setEnabled(false);
    lblIconCount->setCaption(QString());
    lblLoading->setVisible(false);
    picFullSizeBase->setPicture(nullptr);
    picFullSizeBase->Cls();
    picFullSize->setPicture(nullptr);
    picFullSize->Cls();
    fraImagesPanel(0).setVisible(false);
    fraImagesPanel(1).setVisible(true);
    FoundIconCount = 0;
}

void frmQvIconExtract::VsrIconsList_Change() {
    // A scroll value of 70 puts the list's top at -70, which lifts the second row of 70 pixels to
    // the top of the view.
    picIconsList->setTop(-VsrIconsList->Value());
}

// ---- the scan ----------------------------------------------------------------------------------------

bool frmQvIconExtract::ScanFileForIconImages(const QString &inPath) {
    // The leading :: calls the free function of the same name. It fills both the bytes and the
    // table whose offsets point into them, and the count is then taken from the table.
    const bool found = ::ScanFileForIconImages(inPath, SizeOption, FileBytes, FoundIcons);
    FoundIconCount = int32_t(FoundIcons.size());
    return found;
}

void frmQvIconExtract::FilList_Click() {
    // Drawing the thumbnails pumps events, so a second click on a file can arrive during the scan;
    // Busy turns it away. Each early return below has to reset the flag, or the window would stop
    // reacting.
    if (Busy)
        return;
    Busy = true;
    const int32_t row = FilList->ListIndex();
    if (row < 0 || row >= FilList->ListCount()) {
        Busy = false;
        return;
    }
    QString path = FolList->Path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += FilList->List(row);
    const QFileInfo info(path);
    if (!info.exists()) {
        lblLoading->setVisible(false);
        ui::MsgBox(QStringLiteral("Error, probably the file size is too big relative to memory."),
                   ui::vbOKOnly, kTitle);
        Busy = false;
        return;
    }
    const int64_t length = info.size();
    // A file of exactly the limit is refused too. The test comes before the file is opened or the
    // scan reads it.
    if (length >= kIconScanFileLimit) {
        ui::MsgBox(QStringLiteral("File size too big; ") + Grouped(length) + QStringLiteral(" exceeded ") +
                       Grouped(kIconScanFileLimit) + QStringLiteral(" bytes limit."),
                   ui::vbOKOnly, kTitle);
        Busy = false;
        return;
    }
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        ui::MsgBox(QStringLiteral("Failed trying to open file."), ui::vbOKOnly, kTitle);
        Busy = false;
        return;
    }
    if (probe.size() == 0) {
        probe.close();
        ui::MsgBox(QStringLiteral("File is empty."), ui::vbOKOnly, kTitle);
        Busy = false;
        return;
    }
    probe.close();
    // The old listing is dropped only after the file has passed the checks, so a refused file
    // leaves the previous icons on show.
    ClearIconListing();
    ui::Screen::setMousePointer(ui::vbHourglass);
    lblLoading->setVisible(true);
    cboSizeIndexAllowed->setEnabled(false);
    if (ScanFileForIconImages(path)) {
        LastFoundIndex = FoundIconCount - 1;
        FillingPanelCombo = true;
        cboPanelNum->Clear();
        // Rounds up, so one icon more than a full panel already gives a second panel.
        const int32_t panels = (FoundIconCount + kPerPanel - 1) / kPerPanel;
        for (int32_t p = 1; p <= panels; ++p)
            cboPanelNum->AddItem(QString::number(p));
        // FillingPanelCombo is still set, so this selects panel 1 without drawing it. The drawing
        // below then happens once, with the frame already visible.
        cboPanelNum->setListIndex(0);
        FillingPanelCombo = false;
        fraImagesPanel(0).setVisible(true);
        fraImagesPanel(1).setVisible(false);
        DrawIconThumbnailPage();
        // Set before Save and Save all are enabled, because both build their file names from it.
        gFileToOpen = path;
        lblIconCount->setCaption(QStringLiteral("Total ") + QString::number(FoundIconCount));
        cmdSave->setEnabled(true);
        cmdSaveAll->setEnabled(true);
        cmdSelect(0).setEnabled(true);
        cmdSelect(1).setEnabled(true);
        // Must be reset before the call below, since picIconsList_MouseUp returns at once while
        // Busy is set.
        Busy = false;
        // Acts as a click in the top left cell, so the first icon is framed, shown full size and
        // ready to save.
        picIconsList_MouseUp(ui::vbLeftButton, 0, 5, 5);
        cboSizeIndexAllowed->setEnabled(true);
        ui::Screen::setMousePointer(ui::vbDefault);
    } else {
        ui::Screen::setMousePointer(ui::vbDefault);
        const QString messages[] = {
            QStringLiteral("No 16x16, 24x24, 32x32 or 48x48 icon found in this file"),
            QStringLiteral("No 16x16, 24x24, 32x32, 48x48, 64x64, 96x96 or 128x128 icon found in this file"),
            QStringLiteral("No icon between size 8x8 and 128x128")};
        // The clamp keeps the index inside the three messages, even for a combo index of -1.
        ui::MsgBox(messages[std::clamp<int>(SizeOption, 0, 2)], ui::vbOKOnly, kTitle);
        cboSizeIndexAllowed->setEnabled(true);
        Busy = false;
    }
    lblLoading->setVisible(false);
}

// ---- decoding and the thumbnail panels -------------------------------------------------------------

bool frmQvIconExtract::DecodeIconDIB(int32_t inIndex, int16_t &outWidth, int16_t &outHeight,
                                     int16_t &outBPP) {
    if (inIndex < 0 || size_t(inIndex) >= FoundIcons.size())
        return false;
    // The result lands in the shared boxes and in Planes, replacing the icon decoded before.
    return ::DecodeIconDIB(FileBytes, FoundIcons[size_t(inIndex)], *mImage, *mMask, Planes, outWidth,
                           outHeight, outBPP);
}

void frmQvIconExtract::ShowDecodedIcon(ui::PictureBox &inTarget, int32_t inWidth, int32_t inHeight,
                                       int32_t inBPP, int32_t inBackColor) {
    // Draws whatever DecodeIconDIB decoded last, so it must follow that call with no other decode
    // between. The size and depth passed in have to be the ones that call returned.
    inTarget.setPicture(nullptr);
    inTarget.setBackColor(inBackColor);
    SizePictureBoxClient(inTarget, inWidth, inHeight);
    inTarget.Cls();
    PictureBoxIconPicture target(inTarget);
    // Icons of 32 bits a pixel are blended with their decoded alpha against the given background,
    // so the AND and XOR steps below are not used for them.
    if (inBPP > 31) {
        DrawIconWithAlpha(*mMask, *mImage, target, inBackColor, Planes.DecodedAlpha);
        return;
    }
    // The AND keeps the background where the mask is white and blackens it where the mask is
    // black. The XOR then puts the colours into the black area. In the other order the mask would
    // cut into the colours.
    gdi::BitBlt(inTarget.hDC(), 0, 0, inWidth, inHeight, picMaskTemp->hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(inTarget.hDC(), 0, 0, inWidth, inHeight, picImageTemp->hDC(), 0, 0, gdi::SRCINVERT);
    target.CommitDrawing();
}

int32_t frmQvIconExtract::PanelFirst() const {
    // Gives the zero-based index of the panel's first icon: 0 for panel 1, kPerPanel for panel 2.
    // An empty combo reads as 0 and gives a negative result, which DrawIconThumbnailPage raises to
    // 0 for its loop.
    return (cboPanelNum->Text().toInt() - 1) * kPerPanel;
}

void frmQvIconExtract::PaintPageButtons(int32_t inCurrent) {
    // The button colour is also where the current page is stored, as CurrentPage reads it back.
    // Passing -1 greys all four, which leaves no current page.
    for (int16_t k = 0; k < 4; ++k)
        cmdPageRef(k).setBackColor(k == inCurrent ? kPageLight : kPageGrey);
}

int32_t frmQvIconExtract::CurrentPage() {
    for (int16_t k = 0; k < 4; ++k)
        if (cmdPageRef(k).BackColor() == kPageLight)
            return k;
    return -1;
}

void frmQvIconExtract::ScrollToPage(int32_t inPage) {
    // The four pages divide the range into three steps. The division drops the remainder: for a
    // range of 824 a step is 274, and the last page starts at 822.
    VsrIconsList->setValue(inPage * (VsrIconsList->Max() / 3));
}

void frmQvIconExtract::DrawIconThumbnailPage() {
    picIconsList->setFontName(QStringLiteral("Arial"));
    picIconsList->setFontSize(7);
    ClearSelectedIconHighlight();
    const int32_t first = PanelFirst();
    // The last panel holds only what is left: with LastFoundIndex 99 and first 80, 99 - 80 + 1 =
    // 20 icons.
    PanelItemCount = std::min(LastFoundIndex - first + 1, kPerPanel);
    picIconsList->setPicture(nullptr);
    picIconsList->Cls();
    VsrIconsList->setValue(0);
    SelectedIconNumber = first + 1;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const double textH = picIconsList->TextHeight(QStringLiteral("X"));
    int32_t column = 1, row = 1;
    // The table size is tested on each turn, because the DoEvents at the end of the loop lets
    // other handlers run between two icons.
    for (int32_t j = std::max(0, first); j < first + PanelItemCount && size_t(j) < FoundIcons.size(); ++j) {
        const int32_t left = Near((48 + CellGapX) * float(column - 1)),
                      top = Near((48 + CellGapY) * float(row - 1));
        // With gaps of 27 and 21, the first cell puts its number at x = 7, y = 1 and its image at
        // x = 13, leaving room for the text height and 4 pixels between number and image.
        const int32_t numX = Near(CellGapX / 4 + float(left)), numY = Near(CellGapY / 4 + float(top) - 4);
        const int32_t imgX = numX + 6, imgY = Near(numY + textH + 4);
        const int32_t fore = picIconsList->ForeColor();
        picIconsList->setForeColor(0x0000FF);
        picIconsList->setCurrentX(numX + 1);
        picIconsList->setCurrentY(numY + 1);
        picIconsList->Print(QString::number(j + 1));
        picIconsList->setForeColor(fore);
        FoundIconEntry &e = FoundIcons[size_t(j)];
        int16_t w = 0, h = 0, bpp = 0;
        // An entry is tested by decoding when its panel is drawn. A failure is remembered in the
        // table, so clicking, saving and selecting refuse that icon later.
        if (e.Valid && !DecodeIconDIB(j, w, h, bpp))
            e.Valid = false;
        if (!e.Valid) {
            // A red box marks an entry that cannot be decoded. It keeps its cell and number, so
            // the numbers still match the table.
            picIconsList->Line(imgX, imgY, imgX + 32, imgY + 32, 0x0000FF, ui::Canvas::LineKind::Box);
        } else {
            ShowDecodedIcon(*picAuto, w, h, bpp, bpp > 31 ? 0xFFFFFF : picAuto->BackColor());
            // Icons up to 48x48 keep their size and are centred: a 32x32 icon moves in by (48 -
            // 32) / 2 = 8 pixels. Larger ones are scaled to 48x48, whatever their proportions.
            if (w <= 48 && h <= 48)
                gdi::BitBlt(picIconsList->hDC(), imgX + Near((48 - w) / 2.0), imgY + Near((48 - h) / 2.0), w,
                            h, picAuto->hDC(), 0, 0, gdi::SRCCOPY);
            else
                gdi::StretchBlt(picIconsList->hDC(), imgX, imgY, 48, 48, picAuto->hDC(), 0, 0, w, h,
                                gdi::SRCCOPY);
            picIconsList->setForeColor(0);
            picIconsList->setCurrentX(imgX);
            picIconsList->setCurrentY(imgY + 50);
            picIconsList->Print(QString::number(w) + QLatin1Char('x') + QString::number(h) +
                                QStringLiteral(" (") + QString::number(e.BPP) + QLatin1Char(')'));
            picIconsList->setForeColor(fore);
        }
        if (++column > 5) {
            column = 1;
            ++row;
        }
        // Lets the thumbnails appear one by one and keeps the window alive during a long panel.
        ui::DoEvents();
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    picIconsList->setPicture(picIconsList->Image());
    picIconsList->Refresh();
    cmdNextPanel->setEnabled(cboPanelNum->ListCount() > 1);
    PaintPageButtons(-1);
    // Rounds up, so a partly filled page still gets its button, and buttons past the last icon are
    // disabled. cmdNextPage_Click relies on this to know where the panel ends.
    const int32_t pages = (PanelItemCount + kPerPage - 1) / kPerPage;
    for (int16_t k = 0; k < 4; ++k)
        cmdPageRef(k).setEnabled(k < pages);
    cmdPageRef(0).setBackColor(kPageLight);
    cmdNextPage->setEnabled(!(cboPanelNum->ListCount() <= 1 && PanelItemCount <= 0));
    HighlightShown = false;
}

void frmQvIconExtract::HitTestIconsList(float X, float Y) {
    // The cell size comes from the whole list, not the visible part, so the coordinates are right
    // at any scroll position.
    const int32_t cw = Near(picIconsList->ScaleWidth() / 5), ch = Near(picIconsList->ScaleHeight() / 16);
    HitColumn = 6;
    for (int32_t c = 1; c <= 5; ++c)
        if (X < float(c * cw)) {
            HitColumn = c;
            break;
        }
    HitRow = 17;
    for (int32_t r = 1; r <= 16; ++r)
        if (Y < float(r * ch)) {
            HitRow = r;
            break;
        }
    // In cells of 76x70, a click at (160, 80) is in column 3 and row 2, so the position is 5 + 3 =
    // 8. On the first panel that is icon 8; later panels add PanelFirst(). A position past the
    // last icon gives 0, meaning nothing is selected.
    const int32_t pos = (HitRow - 1) * 5 + HitColumn;
    SelectedIconNumber = pos <= PanelItemCount ? PanelFirst() + pos : 0;
}

void frmQvIconExtract::HighlightSelectedIcon() {
    if (cboPanelNum->ListCount() == 0) {
        picIconsList->setPicture(nullptr);
        picIconsList->Cls();
        return;
    }
    // The old frame has to go before HighlightLeft and HighlightTop change, since they are the
    // only record of where it was drawn.
    if (HighlightShown)
        ClearSelectedIconHighlight();
    HighlightShown = true;
    HighlightLeft = Near((48 + CellGapX) * float(HitColumn - 1));
    HighlightTop = Near((48 + CellGapY) * float(HitRow - 1));
    // Limited to the last pixel inside the list, so the right and bottom edges of the frame stay
    // visible.
    const int32_t right = std::min(Near(HighlightLeft + 48 + CellGapX), Near(picIconsList->ScaleWidth()) - 1);
    const int32_t bottom =
        std::min(Near(HighlightTop + 48 + CellGapY), Near(picIconsList->ScaleHeight()) - 1);
    picIconsList->Line(HighlightLeft, HighlightTop, right, bottom, 0x0000FF, ui::Canvas::LineKind::Box);
    picIconsList->Refresh();
}

void frmQvIconExtract::ClearSelectedIconHighlight() {
    HighlightShown = false;
    // Erases by drawing the same box in white, the list's background colour. This works because
    // the frame runs in the gaps between the images.
    picIconsList->Line(HighlightLeft, HighlightTop, Near(HighlightLeft + 48 + CellGapX),
                       Near(HighlightTop + 48 + CellGapY), 0xFFFFFF, ui::Canvas::LineKind::Box);
}

void frmQvIconExtract::ShowFoundIconFullSize(int32_t inIndex) {
    picFullSizeBase->setPicture(nullptr);
    picFullSizeBase->Cls();
    picFullSize->setPicture(nullptr);
    picFullSize->Cls();
    int16_t w = 0, h = 0, bpp = 0;
    // The preview has been cleared by now, so an index out of range or an icon that cannot be
    // decoded leaves it blank.
    if (inIndex < 0 || size_t(inIndex) >= FoundIcons.size() || !FoundIcons[size_t(inIndex)].Valid ||
        !DecodeIconDIB(inIndex, w, h, bpp))
        return;
    // Centres the icon and shifts it by one pixel: in an area 150 wide, a 32 pixel icon starts at
    // (150 - 32) / 2 - 1 = 58.
    const int32_t x = Near((picFullSizeBase->ScaleWidth() - w) / 2 - 1);
    const int32_t y = Near((picFullSizeBase->ScaleHeight() - h) / 2 - 1);
    picFullSize->Move(x, y);
    ShowDecodedIcon(*picFullSize, w, h, bpp, picFullSize->BackColor());
    picFullSize->Refresh();
    if (w >= 16 && h >= 16) {
        // A white box whose right and bottom sides are then drawn over in dark grey gives a raised
        // edge. The single point colours the corner where the two dark lines meet. Icons under
        // 16x16 get no edge.
        picFullSizeBase->Line(x - 1, y - 1, x + w + 1, y + h + 1, 0xFFFFFF, ui::Canvas::LineKind::Box);
        picFullSizeBase->Line(x + w + 1, y - 1, x + w + 1, y + h + 1, 0x606060);
        picFullSizeBase->Line(x - 1, y + h + 1, x + w + 1, y + h + 1, 0x606060);
        picFullSizeBase->PSet(x + w + 1, y + h + 1, 0x606060);
        picFullSizeBase->setPicture(picFullSizeBase->Image());
        picFullSizeBase->Refresh();
    }
}

void frmQvIconExtract::picIconsList_MouseUp(int16_t Button, int16_t, float X, float Y) {
    // Also called from code with the point (5, 5) to select a panel's first icon, so callers must
    // have Busy off for it to take effect.
    if (Busy || Button != ui::vbLeftButton)
        return;
    if (cboPanelNum->ListCount() == 0) {
        picIconsList->setPicture(nullptr);
        picIconsList->Cls();
        return;
    }
    if (!(X > 0 && X < picIconsList->ScaleWidth() && Y > 0 && Y < picIconsList->ScaleHeight()))
        return;
    // Sets HitColumn, HitRow and SelectedIconNumber. The number counts from 1, hence the - 1 at
    // each access to the table.
    HitTestIconsList(X, Y);
    if (SelectedIconNumber == 0 || size_t(SelectedIconNumber - 1) >= FoundIcons.size())
        return;
    if (FoundIcons[size_t(SelectedIconNumber - 1)].Valid) {
        HighlightSelectedIcon();
        ShowFoundIconFullSize(SelectedIconNumber - 1);
    } else {
        ui::MsgBox(QStringLiteral("This one appears to be an invalid icon file.\r\n"), ui::vbExclamation,
                   kTitle);
    }
}

void frmQvIconExtract::cboPanelNum_Click() {
    // Returns while the combo is being filled or is empty; otherwise the panel is redrawn and its
    // first icon selected.
    if (FillingPanelCombo || cboPanelNum->Text().toInt() <= 0)
        return;
    DrawIconThumbnailPage();
    picIconsList_MouseUp(ui::vbLeftButton, 0, 5, 5);
}

void frmQvIconExtract::cmdNextPanel_Click() {
    const int32_t n = cboPanelNum->ListCount();
    if (n == 0)
        return;
    const int32_t i = cboPanelNum->ListIndex();
    // Goes round to the first panel after the last. Changing the index brings cboPanelNum_Click
    // into play, which does the drawing.
    cboPanelNum->setListIndex(i >= n - 1 || i < 0 ? 0 : i + 1);
}

void frmQvIconExtract::cmdPageRef_Click(int16_t Index) {
    if (cboPanelNum->ListCount() == 0)
        return;
    Busy = true;
    PaintPageButtons(Index);
    ScrollToPage(Index);
    picIconsList->SetFocus();
    Busy = false;
}

void frmQvIconExtract::GoToNextPanelKeepingBusy() {
    // The panel change ends in picIconsList_MouseUp, which does nothing while Busy is set. Turning
    // the flag off for the call gets the new panel's first icon selected; it is set again because
    // the caller still relies on it.
    Busy = false;
    cmdNextPanel_Click();
    Busy = true;
}

void frmQvIconExtract::cmdNextPage_Click() {
    Busy = true;
    int32_t k = CurrentPage();
    // On the fourth page there is no next button to look at, so the only choices are the next
    // panel or a return to the first page.
    if (k == 3) {
        if (cmdNextPanel->Enabled()) {
            GoToNextPanelKeepingBusy();
        } else {
            PaintPageButtons(0);
            VsrIconsList->setValue(0);
        }
    } else {
        if (k < 0)
            k = 0;
        PaintPageButtons(-1);
        // k is at most 2 here, so k + 1 is a valid button. A disabled button means the panel has
        // no icons on that page, and the step goes to the next panel or, with a single panel, back
        // to page 1.
        if (cmdPageRef(int16_t(k + 1)).Enabled()) {
            PaintPageButtons(k + 1);
            ScrollToPage(k + 1);
        } else if (cmdNextPanel->Enabled()) {
            GoToNextPanelKeepingBusy();
        } else {
            PaintPageButtons(0);
            VsrIconsList->setValue(0);
        }
        picIconsList->SetFocus();
    }
    Busy = false;
}

void frmQvIconExtract::Form_KeyDown(int16_t &KeyCode, int16_t) {
    // The form previews keys, so the arrows scroll the list by one row wherever the focus is. The
    // value is held between 0 and the end of the range.
    if (KeyCode == ui::vbKeyUp)
        VsrIconsList->setValue(std::max(0, VsrIconsList->Value() - VsrIconsList->SmallChange()));
    else if (KeyCode == ui::vbKeyDown)
        VsrIconsList->setValue(
            std::min(VsrIconsList->Max(), VsrIconsList->Value() + VsrIconsList->SmallChange()));
}

// ---- saving and the send to the editor -----------------------------------------------------------------

bool frmQvIconExtract::WriteFoundIconFile(const QString &inPath, int32_t inIndex) {
    if (inIndex < 0 || size_t(inIndex) >= FoundIcons.size())
        return false;
    const FoundIconEntry &e = FoundIcons[size_t(inIndex)];
    // EndOffset is the last byte of the icon, not the one after it, so it has to be below the
    // buffer size. This also stops a write after ClearIconListing has emptied the bytes.
    if (e.StartOffset < 0 || e.EndOffset < e.StartOffset || size_t(e.EndOffset) >= FileBytes.size())
        return false;
    // Both ends count: offsets 100 to 199 are 100 bytes.
    const size_t n = size_t(e.EndOffset - e.StartOffset) + 1;
    io::ByteReader r(FileBytes);
    // Width and height stand at bytes 4 and 8 of the bitmap header. In an icon the stored height
    // covers the colours and the mask together, so a 32x32 icon says 64 and is halved.
    r.seek(size_t(e.StartOffset) + 4);
    const int32_t w = r.i32le();
    const int32_t h = r.i32le() / 2;
    // Byte 14 is the low byte of the bit count, which is enough for depths up to 32.
    r.seek(size_t(e.StartOffset) + 14);
    const uint8_t bits = r.u8();
    if (r.failed())
        return false;
    // Builds the header of an icon file with one image: 6 bytes with type 1 and count 1, followed
    // by a 16-byte directory entry.
    io::ByteWriter f;
    f.u16le(0);
    f.u16le(1);
    f.u16le(1);
    f.u8(uint8_t(w));
    f.u8(uint8_t(h));
    // The colour count is 2 for 1 bit and 16 for 4 bits. Other depths write 0, as 256 does not fit
    // in a byte.
    f.u8(bits == 1 ? 2 : bits == 4 ? 16 : 0);
    f.u8(0);
    f.u16le(1);
    f.u16le(bits);
    f.u32le(uint32_t(n));
    // The image data starts right after the headers, at 6 + 16 = 22.
    f.u32le(22);
    std::vector<uint8_t> file = f.buffer();
    file.insert(file.end(), FileBytes.begin() + e.StartOffset,
                FileBytes.begin() + e.StartOffset + ptrdiff_t(n));
    // Written whole through a temporary name: an old file of that name stays until then.
    return sys::WriteFileAtomic(inPath, file);
}

void frmQvIconExtract::cmdSave_Click() {
    if (cboPanelNum->ListCount() == 0)
        return;
    if (SelectedIconNumber == 0) {
        ui::MsgBox(QStringLiteral("No icon selected yet.\r\n"), ui::vbExclamation, kTitle);
        return;
    }
    if (size_t(SelectedIconNumber - 1) >= FoundIcons.size() ||
        !FoundIcons[size_t(SelectedIconNumber - 1)].Valid) {
        ui::MsgBox(QStringLiteral("This one appears to be an invalid icon file.\r\n"), ui::vbExclamation,
                   kTitle);
        return;
    }
    clsQvDialog dialog;
    // The suggested name ends in the number printed above the thumbnail, and Save all numbers its
    // files the same way.
    const QString name =
        ParseFilePath(gFileToOpen, 5) + QLatin1Char('_') + QString::number(SelectedIconNumber);
    const QString path = dialog.ShowSave(0, QString(name), QStringLiteral("(*.ico)|*.ico|"),
                                         QStringLiteral("ico"), true, QString(), 1);
    // An empty path ends the save without a message.
    if (path.isEmpty())
        return;
    if (WriteFoundIconFile(path, SelectedIconNumber - 1)) {
        ui::MsgBox(QStringLiteral("File saved successfully"), ui::vbOKOnly, kTitle);
        FilList->Refresh();
    } else {
        ui::MsgBox(QStringLiteral("Failed to save this item"), ui::vbOKOnly, kTitle);
    }
}

void frmQvIconExtract::cmdSaveAll_Click() {
    if (cboPanelNum->ListCount() == 0)
        return;
    QString folder = BrowseForFolder(0, QString(), UserStartFolder(QString()));
    // Busy is tested after the folder dialog, since its state may have changed while the dialog
    // was open.
    if (folder.isEmpty() || Busy)
        return;
    Busy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString base = ParseFilePath(gFileToOpen, 5);
    int32_t written = 0;
    // Covers the icons of every panel, not just the one on show. Valid is cleared as a panel is
    // drawn, so entries on panels not yet opened still carry the value from the scan.
    for (int32_t j = 0; j <= LastFoundIndex && size_t(j) < FoundIcons.size(); ++j)
        if (FoundIcons[size_t(j)].Valid &&
            WriteFoundIconFile(
                folder + base + QLatin1Char('_') + QString::number(j + 1) + QStringLiteral(".ico"), j))
            ++written;
    Busy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    if (written > 0) {
        ui::MsgBox(QString::number(written) + QStringLiteral(" file saved successfully"), ui::vbOKOnly,
                   kTitle);
        FilList->Refresh();
    } else {
        ui::MsgBox(QStringLiteral("No file saved."), ui::vbOKOnly, kTitle);
    }
}

void frmQvIconExtract::cmdSelect_Click(int16_t Index) {
    if (cboPanelNum->ListCount() == 0)
        return;
    if (SelectedIconNumber == 0) {
        ui::MsgBox(QStringLiteral("No icon selected yet.\r\n"), ui::vbExclamation, kTitle);
        return;
    }
    const int32_t k = SelectedIconNumber - 1;
    if (size_t(k) >= FoundIcons.size() || !FoundIcons[size_t(k)].Valid) {
        ui::MsgBox(QStringLiteral("This one appears to be an invalid icon file.\r\n"), ui::vbExclamation,
                   kTitle);
        return;
    }
    int16_t w = 0, h = 0, bpp = 0;
    // Decoded again to learn the real size for the check below; the shared boxes may hold another
    // icon by now.
    if (!DecodeIconDIB(k, w, h, bpp)) {
        ui::MsgBox(QStringLiteral("Failed to read this item."), ui::vbOKOnly, kTitle);
        return;
    }
    if (w < 8 || w > 128 || h < 8 || h > 128) {
        ui::MsgBox(QStringLiteral("Not of a size from 8x8 to 128x128.\r\n"), ui::vbExclamation, kTitle);
        return;
    }
    // The combo shows 1 to 6 while containers count from 0, so the list index fits as it is. With
    // nothing chosen the index is -1, which becomes container 0.
    const int16_t container = int16_t(std::max(0, cboSelect->ListIndex()));
    // The name is fixed, so each selection replaces the file of the one before.
    const QString temp = gTempFolder + QStringLiteral("tmpExtractIco.Ico");
    if (!WriteFoundIconFile(temp, k)) {
        ui::MsgBox(QStringLiteral("Failed to save item to a temp file."), ui::vbOKOnly, kTitle);
        return;
    }
    if (IIconExtractTarget *editor = IIconExtractTarget::Current()) {
        // The editor switches to the container first and then loads the file into it.
        editor->picPanelShow_Click(container);
        editor->LoadFromExtract(temp, container);
    } else {
        // With no editor to take the icon, the temporary file is removed and the window stays
        // open, even for "Select and exit".
        QFile::remove(temp);
        ui::MsgBox(QStringLiteral("The icon editor is not open."), ui::vbOKOnly, kTitle);
        return;
    }
    // Reached only after the icon has been handed over. Unloading comes last, because Form_Unload
    // empties the bytes and the table used above.
    if (Index == 1)
        Unload();
}
