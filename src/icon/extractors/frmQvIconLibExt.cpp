// The library extractor: set-up, opening and enumeration, the release, the group grid with its
// panels and pages, the size filter, the thumbnail list and the save of the listed single images.
#include "icon/extractors/frmQvIconLibExt.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProUI.h"
#include "controls/frmDirDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/extractors/IIconExtractTarget.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// Pairs of a description and its patterns, counted from 1 in the dialog: 1 shows both kinds, 2 the
// .dll files, 3 the .exe files. OpenLibraryGroups relies on this order for its filter index.
const QString kLibraryFilter = QStringLiteral("(*.dll, *.exe)|*.dll;*.exe|(*.dll)|*.dll|(*.exe)|*.exe|");

// Rounds to the nearest integer, with halves going to the even neighbour in the default rounding
// mode: 2.5 gives 2 and 55.5 gives 56. The grid positions depend on this, so a plain cast would
// shift some cells by a pixel.
int32_t Near(double v) {
    return int32_t(std::nearbyint(v));
}

} // namespace

// Builds the controls first and connects their handlers last, so that giving captions and
// positions here runs no handler. Everything that depends on measured sizes, such as the grid and
// the scroll range, is left to Form_Load.
frmQvIconLibExt::frmQvIconLibExt() : Form(QStringLiteral("frmQvIconLibExt")) {
    setCaption(QStringLiteral("Library Icon Extractor"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 780);
    setHeight(ty * 690);

    // Creates one button and stores it in the member passed by reference. A null tip leaves the
    // tool tip unset. Coordinates are in the unit of the parent, so buttons on a frame are passed
    // values multiplied by the twips factors.
    auto button = [](std::unique_ptr<ui::CommandButton> &b, ui::Container &parent, const char *name,
                     const char *caption, const char *tip, double x, double y, double w, double h) {
        b = std::make_unique<ui::CommandButton>(parent, QString::fromLatin1(name));
        b->Move(x, y, w, h);
        b->setCaption(QString::fromLatin1(caption));
        if (tip)
            b->setToolTipText(QString::fromLatin1(tip));
    };
    auto box = [](std::unique_ptr<ui::PictureBox> &p, ui::Container &parent, const char *name, double x,
                  double y, double w, double h) {
        p = std::make_unique<ui::PictureBox>(parent, QString::fromLatin1(name));
        p->Move(x, y, w, h);
        p->setScaleMode(ui::vbPixels);
    };
    auto label = [](std::unique_ptr<ui::Label> &l, ui::Container &parent, const char *name, double x,
                    double y, double w, double h) {
        l = std::make_unique<ui::Label>(parent, QString::fromLatin1(name));
        l->Move(x, y, w, h);
    };

    box(picToolbar, *this, "picToolbar", 0, 0, 780, 38);
    picToolbar->setBorderStyle(0);
    button(cmdOpenGroupIcons, *picToolbar, "cmdOpenGroupIcons", "Open - Groups", nullptr, 6, 5, 120, 28);
    button(cmdOpenIndividualIcons, *picToolbar, "cmdOpenIndividualIcons", "Open - Individuals", nullptr, 130,
           5, 130, 28);
    // Index 0 is icons and index 1 cursors. optIconOrCursor_Click derives the kind from the value
    // of index 0 alone.
    optIconOrCursor.Add(0, *picToolbar).Move(276, 10, 70, 20);
    optIconOrCursor(0).setCaption(QStringLiteral("Icons"));
    optIconOrCursor.Add(1, *picToolbar).Move(350, 10, 80, 20);
    optIconOrCursor(1).setCaption(QStringLiteral("Cursors"));
    button(cmdClose, *picToolbar, "cmdClose", "Close", nullptr, 690, 5, 80, 28);
    setCancelButton(cmdClose.get());

    label(lblFileSpec, *this, "lblFileSpec", 8, 42, 760, 18);
    label(lblLoading, *this, "lblLoading", 8, 42, 760, 18);
    lblLoading->setCaption(QStringLiteral("Search and loading in process, please don't disturb ......."));
    label(lblTotal, *this, "lblTotal", 8, 62, 760, 18);

    // The frames measure in twips.
    fraLogo = std::make_unique<ui::Frame>(*this, QStringLiteral("fraLogo"));
    fraLogo->Move(8, 84, 300, 596);
    lblLogo = std::make_unique<ui::Label>(*fraLogo, QStringLiteral("lblLogo"));
    lblLogo->Move(20 * tx, 40 * ty, 260 * tx, 60 * ty);
    lblLogo->setCaption(QStringLiteral("Library Icon Extractor"));
    // Takes the same rectangle as fraLogo. ShowFrame decides which of the two is seen, so a change
    // of position has to be made to both.
    fraByIcon = std::make_unique<ui::Frame>(*this, QStringLiteral("fraByIcon"));
    fraByIcon->Move(8, 84, 300, 596);
    picGroupBase = std::make_unique<ui::PictureBox>(*fraByIcon, QStringLiteral("picGroupBase"));
    // A window onto the grid: picGroup lies inside it, is made much taller in Form_Load, and is
    // moved upwards by the scroll bar while this box clips it.
    picGroupBase->Move(8 * tx, 18 * ty, 214 * tx, 334 * ty);
    picGroupBase->setScaleMode(ui::vbPixels);
    box(picGroup, *picGroupBase, "picGroup", 0, 0, 210, 330);
    picGroup->setBorderStyle(0);
    // Keeps the drawn grid in memory, which DrawGroupThumbnails needs when it takes Image() as the
    // picture of the box.
    picGroup->setAutoRedraw(true);
    picGroup->setBackColor(0xFFFFFF);
    picGroup->setForeColor(0);
    VsrIconsList = std::make_unique<ui::VScrollBar>(*fraByIcon, QStringLiteral("VsrIconsList"));
    VsrIconsList->Move(222 * tx, 18 * ty, 18 * tx, 334 * ty);
    cboPanelNum = std::make_unique<ui::ComboBox>(*fraByIcon, QStringLiteral("cboPanelNum"), 2);
    cboPanelNum->Move(8 * tx, 360 * ty, 60 * tx, 22 * ty);
    cboPanelNum->setToolTipText(QStringLiteral("Select panel number"));
    button(cmdNextPanel, *fraByIcon, "cmdNextPanel", ">", "Next panel", 70 * tx, 360 * ty, 24 * tx, 22 * ty);
    for (int16_t k = 0; k < 4; ++k) {
        ui::CommandButton &b = cmdPageRef.Add(k, *fraByIcon);
        b.Move((104 + 28 * k) * tx, 360 * ty, 26 * tx, 22 * ty);
        b.setCaption(QString::number(k + 1));
    }
    button(cmdNextPage, *fraByIcon, "cmdNextPage", "Next", "Next page", 220 * tx, 360 * ty, 60 * tx, 22 * ty);
    picAllGroupItemsContainer =
        std::make_unique<ui::PictureBox>(*fraByIcon, QStringLiteral("picAllGroupItemsContainer"));
    picAllGroupItemsContainer->Move(8 * tx, 392 * ty, 280 * tx, 36 * ty);
    picAllGroupItemsContainer->setScaleMode(ui::vbPixels);
    picAllGroupItemsContainer->setBorderStyle(0);
    button(cmdThumbnailsPerGroup, *picAllGroupItemsContainer, "cmdThumbnailsPerGroup", "Thumbnails",
           "Thumbnails of the items of this group", 0, 4, 130, 28);
    button(cmdListItemsPerSize, *picAllGroupItemsContainer, "cmdListItemsPerSize", "List by size", nullptr,
           136, 4, 130, 28);

    lisIcons = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisIcons"));
    // The lists end short of the button column at 600 and show the size column whole.
    lisIcons->Move(318, 84, 278, 260);
    // Lies exactly over lisIcons. One of the two is visible at a time, and VisibleList tells the
    // other methods which one the user sees.
    lisIconsFiltered = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisIconsFiltered"));
    lisIconsFiltered->Move(318, 84, 278, 260);
    label(lblIconGroupRef, *this, "lblIconGroupRef", 318, 348, 300, 18);
    label(lblFilteredCount, *this, "lblFilteredCount", 318, 366, 300, 18);
    label(lblBPPRemarks, *this, "lblBPPRemarks", 318, 384, 300, 18);
    lblBPPRemarks->setCaption(QStringLiteral("* Remarks: Listed BPP as per original file only"));
    cboFilter = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboFilter"), 2);
    cboFilter->Move(628, 84, 140, 22);
    box(picLIBSingleIconListCmdContainer, *this, "picLIBSingleIconListCmdContainer", 628, 110, 140, 66);
    picLIBSingleIconListCmdContainer->setBorderStyle(0);
    button(cmdSaveDLLIndividualListed, *picLIBSingleIconListCmdContainer, "cmdSaveDLLIndividualListed",
           "Save listed", "Save all listed items to files", 0, 2, 140, 28);
    button(cmdThumbnailList, *picLIBSingleIconListCmdContainer, "cmdThumbnailList", "Thumbnails",
           "Thumbnail listing of listed items", 0, 34, 140, 28);

    box(picBase, *this, "picBase", 318, 408, 264, 264);
    picBase->setBackColor(0xC0C0C0);
    box(picDisp, *picBase, "picDisp", 0, 0, 32, 32);
    picDisp->setBorderStyle(0);
    picDisp->setAutoRedraw(true);

    // The indexes are those by which the other methods address these arrays. They need not start
    // at 0: picCmdContainer and lblRemarks have just an element 1.
    picContainer.Add(0, *this).Move(600, 190, 168, 100);
    picContainer.Add(1, *this).Move(600, 296, 168, 36);
    picCmdContainer.Add(1, *this).Move(592, 408, 176, 110);
    for (ui::PictureBox *p : {&picContainer(0), &picContainer(1), &picCmdContainer(1)}) {
        p->setScaleMode(ui::vbPixels);
        p->setBorderStyle(0);
    }
    button(cmdSaveGroup, picContainer(0), "cmdSaveGroup", "Save group", "Save all to a multi-icon file", 0, 2,
           168, 28);
    button(cmdSaveSeparate, picContainer(0), "cmdSaveSeparate", "Save separately",
           "Save all to single-icon files (Numerical suffixes will be added to selected filename)", 0, 34,
           168, 28);
    button(cmdSaveOne, picContainer(0), "cmdSaveOne", "Save one", "Save selected single icon", 0, 66, 168,
           28);
    button(cmdUp, picContainer(1), "cmdUp", "<", "Previous", 0, 4, 80, 28);
    button(cmdDown, picContainer(1), "cmdDown", ">", "Next", 88, 4, 80, 28);
    lblRemarks.Add(1, picCmdContainer(1)).Move(0, 6, 60, 18);
    lblRemarks(1).setCaption(QStringLiteral("Ref No."));
    lblRemarks(1).setToolTipText(QStringLiteral("Container ref in Icons Panel"));
    cboSelect = std::make_unique<ui::ComboBox>(picCmdContainer(1), QStringLiteral("cboSelect"), 2);
    cboSelect->Move(64, 4, 60, 22);
    cboSelect->setToolTipText(QStringLiteral("Load to container Ref"));
    cmdSelect.Add(0, picCmdContainer(1)).Move(0, 40, 176, 28);
    cmdSelect(0).setCaption(QStringLiteral("Select"));
    cmdSelect(0).setToolTipText(QStringLiteral("Load selected to edit (48x48, 32x32, 24x24 or 16x16)"));
    cmdSelect.Add(1, picCmdContainer(1)).Move(0, 74, 176, 28);
    cmdSelect(1).setCaption(QStringLiteral("Select and exit"));
    cmdSelect(1).setToolTipText(
        QStringLiteral("Load selected to edit (48x48, 32x32, 24x24 or 16x16), and exit"));

    // Hidden work surfaces that are drawn on but not shown to the user, so their common position
    // in the corner does not matter.
    box(picImageTemp, *this, "picImageTemp", 0, 0, 32, 32);
    box(picMaskTemp, *this, "picMaskTemp", 0, 0, 32, 32);
    box(picAuto, *this, "picAuto", 0, 0, 32, 32);
    for (ui::PictureBox *p : {picImageTemp.get(), picMaskTemp.get(), picAuto.get()}) {
        p->setVisible(false);
        p->setBorderStyle(0);
        p->setAutoRedraw(true);
    }
    picAuto->setAutoSize(true);

    cmdOpenGroupIcons->Click.connect([this] { cmdOpenGroupIcons_Click(); });
    cmdOpenIndividualIcons->Click.connect([this] { cmdOpenIndividualIcons_Click(); });
    cmdClose->Click.connect([this] { cmdClose_Click(); });
    optIconOrCursor.connect(&ui::Control::Click, [this](int16_t Index) { optIconOrCursor_Click(Index); });
    picGroup->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picGroup_MouseUp(b, s, x, y); });
    cboPanelNum->Click.connect([this] { cboPanelNum_Click(); });
    cmdNextPanel->Click.connect([this] { cmdNextPanel_Click(); });
    cmdNextPage->Click.connect([this] { cmdNextPage_Click(); });
    cmdPageRef.connect(&ui::Control::Click, [this](int16_t Index) { cmdPageRef_Click(Index); });
    VsrIconsList->Change.connect([this] { VsrIconsList_Change(); });
    // Holds plain pointers to the bar and the two boxes, so it is built after them. The callback
    // measures the visible height at the time of the call.
    wheel = std::make_unique<ui::WheelScroll>(
        nullptr, VsrIconsList.get(), [this](Qt::Orientation) { return picGroupBase->ScaleHeight(); },
        std::initializer_list<ui::Control *>{picGroup.get(), picGroupBase.get()});
    // Scroll reports while the thumb is dragged, Change when the value is set; connecting both
    // makes the grid follow the drag.
    VsrIconsList->Scroll.connect([this] { VsrIconsList_Scroll(); });
    cboFilter->Click.connect([this] { cboFilter_Click(); });
    cmdThumbnailList->Click.connect([this] { cmdThumbnailList_Click(); });
    cmdThumbnailsPerGroup->Click.connect([this] { cmdThumbnailsPerGroup_Click(); });
    cmdListItemsPerSize->Click.connect([this] { cmdListItemsPerSize_Click(); });
    cmdSaveDLLIndividualListed->Click.connect([this] { cmdSaveDLLIndividualListed_Click(); });
    lisIcons->Click.connect([this] { lisIcons_Click(); });
    lisIconsFiltered->Click.connect([this] { lisIconsFiltered_Click(); });
    cmdUp->Click.connect([this] { cmdUp_Click(); });
    cmdDown->Click.connect([this] { cmdDown_Click(); });
    cmdSelect.connect(&ui::Control::Click, [this](int16_t Index) { cmdSelect_Click(Index); });
    cmdSaveGroup->Click.connect([this] { cmdSaveGroup_Click(); });
    cmdSaveSeparate->Click.connect([this] { cmdSaveSeparate_Click(); });
    cmdSaveOne->Click.connect([this] { cmdSaveOne_Click(); });
}

frmQvIconLibExt::~frmQvIconLibExt() = default;

// ---- set-up and life cycle -------------------------------------------------------------------------

void frmQvIconLibExt::Form_Load() {
    // Set during the whole set-up. Without it the setValue(true) on the option below would run
    // optIconOrCursor_Click, which resets the lists and releases the library in a half-prepared
    // window.
    mBusy = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    KeepBelowMainWindowsBars(*this);
    picDisp->Move((picBase->ScaleWidth() - picDisp->Width()) / 2,
                  (picBase->ScaleHeight() - picDisp->Height()) / 2);
    picDisp->setVisible(false);
    lisIcons->setTabStops({45});
    lisIconsFiltered->setTabStops({45});
    lisIcons->Clear();
    lblFileSpec->setCaption(QString());
    lblFileSpec->setToolTipText(QString());
    lblTotal->setCaption(QString());
    lblLoading->setVisible(false);
    lblFileSpec->setVisible(true);
    picGroup->Move(0, 0);
    // The Open dialog starts in the user's home folder (there is no system library to offer).
    mDefaultLibrary = QDir::homePath() + QLatin1Char('/');

    // The grid: 3 columns, 24 rows of which picGroupBase shows 6.
    mCellGapX = float((picGroup->ScaleWidth() - 144) / 3);
    mCellGapY = float((picGroupBase->ScaleHeight() - 288) / 6);
    // The full height uses the gaps before they are reduced: with a gap of 7, 55 * 24 = 1320. One
    // pixel is then taken from both gaps, which leaves room inside the box for the right and
    // bottom edges of the selection frame.
    picGroup->setHeight((mCellGapY + 48) * 24);
    mCellGapX -= 1;
    mCellGapY -= 1;
    // Has to follow the new height and the reduced gap, since the range and the step are computed
    // from them.
    SetGroupScrollRange();
    EnablePageControls(false);

    for (ui::CommandButton *b : {cmdSaveGroup.get(), cmdSaveSeparate.get(), cmdSaveOne.get(), &cmdSelect(0),
                                 &cmdSelect(1), cmdUp.get(), cmdDown.get()})
        b->setEnabled(false);
    cboFilter->Clear();
    cboFilter->setVisible(false);
    picLIBSingleIconListCmdContainer->setVisible(false);
    lblFilteredCount->setCaption(QString());
    lblIconGroupRef->setCaption(QString());
    lblBPPRemarks->setVisible(false);
    lisIconsFiltered->setVisible(false);

    mLastLibraryExt = QStringLiteral("DLL");
    optIconOrCursor(0).setValue(true);
    gResIconsOption = true;
    // Neither pass is set while no library is open; the save of listed images tests
    // gResIndividualPass and so does nothing yet.
    gResGroupPass = gResIndividualPass = false;
    cmdOpenGroupIcons->setEnabled(true);
    cmdThumbnailsPerGroup->setEnabled(false);
    cmdListItemsPerSize->setEnabled(false);

    // mGdipStarted records that this window holds a token, so Form_Unload stops just what was
    // started here. If the start fails, the global flag is turned off and both open buttons then
    // ask before going on without PNG images.
    if (gGdiPlusAvailable) {
        if (GdiplusStart(mGdipToken))
            mGdipStarted = true;
        else
            gGdiPlusAvailable = false;
    }
    cboSelect->Clear();
    for (int k = 1; k <= 6; ++k)
        cboSelect->AddItem(QString::number(k));
    cboSelect->setListIndex(0);
    mBusy = false;
}

// Leaves the frames alone while work is going on. ShowThumbnailList, for one, keeps mBusy set over
// its modal window, so an activation in that time does not put the logo over the grid.
void frmQvIconLibExt::Form_Activate() {
    if (mBusy)
        return;
    ShowFrame(*fraLogo);
    PlaceBesideIconEditor(*this);
}

// The library, the item data and the row tables are partly globals that outlive this window, so
// they are emptied here explicitly. Otherwise the next opening would start with records of a
// library that has been freed.
void frmQvIconLibExt::Form_Unload(int16_t &) {
    if (mGdipStarted) {
        GdiplusStop(mGdipToken);
        mGdipStarted = false;
    }
    ReleaseLibrary();
    ResetItemLists();
    mRowBPP.clear();
    mRowRecord.clear();
    ItemWidths.clear();
    ItemHeights.clear();
    ItemBPPs.clear();
    ItemColors.clear();
    ItemIsPNG.clear();
    mSavedItemBytes.clear();
    gIndividualRows.clear();
    gLibGroupRecords.clear();
}

// Hides both frames before showing the one passed, so that two frames in the same place are not
// visible together. The argument must be one of these two.
void frmQvIconLibExt::ShowFrame(ui::Frame &inFrame) {
    fraLogo->setVisible(false);
    fraByIcon->setVisible(false);
    inFrame.setVisible(true);
}

// Changing between icons and cursors drops the library on show, since its records were collected
// for the other kind. Opening by groups is offered for icons alone, so its button follows the
// option.
void frmQvIconLibExt::optIconOrCursor_Click(int16_t) {
    if (mBusy)
        return;
    gResIconsOption = optIconOrCursor(0).Value();
    cmdOpenGroupIcons->setEnabled(gResIconsOption);
    ResetItemLists();
    ReleaseLibrary();
}

void frmQvIconLibExt::cmdClose_Click() {
    // The string also carries the mode to the thumbnail window, so it is cleared and no old mode
    // is left behind on closing.
    gDialogString.clear();
    Unload();
}

// ---- opening ------------------------------------------------------------------------------------

void frmQvIconLibExt::cmdOpenGroupIcons_Click() {
    // Without GDI+ the user may still go on, but PNG items would show no picture. No ends here,
    // before the file dialog, and leaves the current library untouched.
    if (!gGdiPlusAvailable &&
        ui::MsgBox(
            QStringLiteral("GDIplus.dll missing in system, will not show image of PNG items if any, ") +
                QStringLiteral("proceed still>"),
            ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    OpenLibraryGroups(); // which sets the passes once a file is chosen: a cancel changes nothing
}

void frmQvIconLibExt::cmdOpenIndividualIcons_Click() {
    if (!gGdiPlusAvailable &&
        ui::MsgBox(
            QStringLiteral("GDIplus.dll missing in system, will not show image of PNG items if any, ") +
                QStringLiteral("proceed still>"),
            ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    OpenLibraryIndividuals();
}

// Opens a file in two passes over the same library: the first counts the single images for the
// total line, the second collects the groups. The global state of the old library is held in kept
// until the new one has proved readable. Up to that point each failure goes through fail, which
// puts the old one back; afterwards the view is rebuilt from the new records.
void frmQvIconLibExt::OpenLibraryGroups() {
    if (mBusy)
        return;
    // The filter of the last kind chosen: "(*.exe)" after an executable.
    const int32_t filterIndex = mLastLibraryExt == QLatin1String("EXE") ? 3 : 1;
    const QString path = mDialog.ShowOpen(0, QString(), kLibraryFilter, false, true, false, false,
                                          filterIndex, mDefaultLibrary);
    if (path.isEmpty())
        return;
    // Lets the closed dialog disappear and the window repaint before the long work starts.
    ui::DoEvents();
    // Remembers the kind for the next dialog: a path ending in tool.exe gives EXE and so filter 3,
    // while other endings give filter 1. The length test makes sure there are more than a dot and
    // three letters to cut from.
    if (path.size() > 4)
        mLastLibraryExt = path.right(3).toUpper();
    // The library on show stays aside, its view untouched, until the new file proves to hold groups
    // that read; any failure puts it back.
    const bool hadLibrary = gResModule != nullptr;
    // hadLibrary is read before this call because TakeLibrary moves the state out of the globals,
    // after which gResModule would no longer tell.
    LibraryState kept = TakeLibrary();
    // Blocks the handlers that check this flag while DoEvents lets input through in the middle of
    // the two passes.
    mBusy = true;
    lblLoading->setVisible(true);
    lblFileSpec->setVisible(false);
    ui::DoEvents();

    // The common way out of a failure. The old library is back and the labels and mBusy are
    // restored before the message appears, so the window is already usable behind it. It moves
    // kept away, so it must be called at most once, which each caller ensures by returning its
    // result at once.
    auto fail = [&](const QString &inMessage, int32_t inButtons, const QString &inTitle) {
        RestoreLibrary(std::move(kept));
        lblLoading->setVisible(false);
        lblFileSpec->setVisible(true);
        mBusy = false;
        QString text = inMessage;
        if (hadLibrary)
            text += QStringLiteral("\r\n\r\nThe library shown before stays on show.");
        ui::MsgBox(text, inButtons, inTitle);
    };
    const QString notLoaded = QStringLiteral(
        "Failed to obtain resources from file.  Please make sure it is a resources library file.");
    // First pass: the single icons, counted.
    gResGroupPass = false;
    // The two flags select what the enumeration collects, so they must be set before the library
    // is loaded and enumerated. If loading fails they are turned back to groups before fail runs.
    gResIndividualPass = true;
    if (!LoadLibraryAsDataFile(path)) {
        gResGroupPass = true;
        gResIndividualPass = false;
        return fail(notLoaded, ui::vbCritical, QStringLiteral("Error!"));
    }
    EnumResourceNamesA(gResModule.get(), sys::ResId::Id(3));
    // Kept as a number, because the records themselves are dropped before the second pass. It is
    // needed again only for the caption with the totals.
    const int32_t singles = RecordCount();
    gResGroupPass = true;
    gResIndividualPass = false;
    if (singles == 0)
        return fail(
            QStringLiteral("Failed to obtain group icon/cursor.  Please make sure it is a library file."),
            ui::vbCritical, QStringLiteral("Error!"));
    ::ReleaseLibrary();
    ui::DoEvents();

    // Second pass: the groups.
    if (!LoadLibraryAsDataFile(path))
        return fail(notLoaded, ui::vbCritical, QStringLiteral("Error!"));
    // Run with the group flag set, so RecordCount now counts groups where the first pass counted
    // single images.
    EnumResourceTypesA(gResModule.get());
    if (RecordCount() == 0)
        return fail(QStringLiteral("Failed to obtain group icons.  Please make sure it is a library file."),
                    ui::vbCritical, QStringLiteral("Error!"));
    // Groups that cannot be read are left out of the view; with none left there is nothing to show.
    const int32_t groupRecords = RecordCount();
    std::vector<int32_t> unreadable;
    // Totals the items over all groups and collects the positions of the groups that could not be
    // read. Zero items with no unreadable group means that the groups are empty; otherwise reading
    // failed, and the two get different messages.
    const int32_t items = ListIconGroups(&unreadable);
    if (items <= 0) {
        if (unreadable.empty())
            return fail(QStringLiteral("No icon found in the icon groups of this file."), ui::vbOKOnly,
                        kTitle);
        return fail(QStringLiteral("None of the ") + QString::number(groupRecords) +
                        QStringLiteral(" icon groups of this file could be read."),
                    ui::vbOKOnly, kTitle);
    }
    // The positions in unreadable refer to the records as they are now, so the names are gathered
    // before DropRecords removes those records and shifts the ones behind them.
    const QString leftOut = RecordNamesText(unreadable, 20);
    DropRecords(unreadable);
    // From here on there is no way back: fail must not be called below this line, as it would
    // restore an empty state.
    kept = LibraryState{}; // the library shown before is freed now
    mGroupIconCount = items;

    ShowFrame(*fraLogo);
    ClearLibraryView();
    ResetItemLists();
    // Both calls above clear mBusy and show the file label again, so the busy state is set up a
    // second time before the grid is drawn.
    mBusy = true;
    lblLoading->setVisible(true);
    lblFileSpec->setVisible(false);
    picGroup->setPicture(nullptr);
    picGroup->Cls();
    // Emptying the combo could run cboPanelNum_Click, which would draw a panel from a combo
    // without entries.
    mSuppressPanelClick = true;
    cboPanelNum->Clear();
    mSuppressPanelClick = false;
    // Uses the records left after the drop, so the count in the caption is that of the groups
    // shown and not of those in the file.
    mGroupCount = BuildGroupView(path);
    lblLoading->setVisible(false);
    lblFileSpec->setVisible(true);
    lblFileSpec->setCaption(path);
    lblFileSpec->setToolTipText(path);
    cmdThumbnailsPerGroup->setEnabled(true);
    mBusy = false;
    lblTotal->setCaption(QStringLiteral("Total: ") + QString::number(mGroupCount) +
                         QStringLiteral(" groups  (") + QString::number(mGroupIconCount) +
                         QStringLiteral(" icons).   ") + QString::number(singles) +
                         QStringLiteral(" individuals."));
    // Reported last, when the grid is complete and mBusy is clear, so the message does not
    // interrupt the drawing.
    if (!unreadable.empty())
        ui::MsgBox(QString::number(unreadable.size()) + QStringLiteral(" of ") +
                       QString::number(groupRecords) +
                       QStringLiteral(" icon groups could not be read and are left out: ") + leftOut +
                       QLatin1Char('.'),
                   ui::vbOKOnly, kTitle);
}

// Lists the single images of a file. Unlike the opening of groups, this gives up the library on
// show as soon as a file is chosen, so a failure leaves an empty view. A cancelled dialog returns
// before that and changes nothing.
void frmQvIconLibExt::OpenLibraryIndividuals() {
    if (mBusy)
        return;
    const QString path =
        mDialog.ShowOpen(0, QString(), kLibraryFilter, false, true, false, false, 1, mDefaultLibrary);
    if (path.isEmpty())
        return;
    ReleaseLibrary();
    ResetItemLists();
    gResGroupPass = false;
    gResIndividualPass = true;
    lblLoading->setVisible(true);
    lblFileSpec->setVisible(false);
    ui::DoEvents();
    // Restores the labels and mBusy on the paths that end without a list. The path with a list
    // does the same by hand, because it must be done before the first row is shown.
    auto finish = [this] {
        lblLoading->setVisible(false);
        lblFileSpec->setVisible(true);
        mBusy = false;
    };
    if (!LoadLibraryAsDataFile(path)) {
        ui::MsgBox(QStringLiteral("Failed to obtain resources from file.  Please make sure it is a resources "
                                  "library file."),
                   ui::vbCritical, QStringLiteral("Error!"));
        return finish();
    }
    // Set here and not earlier because ReleaseLibrary and ResetItemLists above both clear it.
    mBusy = true;
    EnumResourceTypesA(gResModule.get());
    ShowFrame(*fraLogo);
    const int32_t records = RecordCount();
    // Fills lisIcons and returns how many images could not be read. Success is judged by the rows
    // in the list, so a file with some unreadable images still opens.
    const int32_t unreadable = ListIndividualItems();
    const QString notRead = QString::number(unreadable) + QStringLiteral(" of ") + QString::number(records) +
                            QStringLiteral(" single images could not be read and are not listed.");
    if (lisIcons->ListCount() > 0) {
        lblFileSpec->setCaption(path);
        lblFileSpec->setToolTipText(path);
        mIndividualsFile = path;
        lblLoading->setVisible(false);
        lblFileSpec->setVisible(true);
        mBusy = false;
        // Shows the first item at once. mBusy is cleared before, and the message about unreadable
        // images waits until after, so that it appears over a finished view.
        lisIcons_Click();
        if (unreadable > 0)
            ui::MsgBox(notRead, ui::vbOKOnly, kTitle);
        return;
    }
    // Nothing was listed. If some records failed to read, the file did hold images and the message
    // says so; otherwise it held none of the wanted kind.
    if (unreadable > 0)
        ui::MsgBox(QStringLiteral("None of the ") + QString::number(records) +
                       QStringLiteral(" single images of this file could be read."),
                   ui::vbOKOnly, kTitle);
    else
        ui::MsgBox(QStringLiteral("Not a valid Windows library file, or no individual icon found in library"),
                   ui::vbOKOnly, kTitle);
    finish();
}

// Counts the items of all groups under an hourglass, as this reads through the whole library. The
// positions of unreadable groups go to the vector if one is passed.
int32_t frmQvIconLibExt::ListIconGroups(std::vector<int32_t> *outUnreadable) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t total = CountGroupItems(outUnreadable);
    ui::Screen::setMousePointer(ui::vbDefault);
    return total;
}

// Frees the library and clears its view. The global function of the same name needs its :: here,
// or this method would call itself. OpenLibraryGroups calls the global one directly between its
// passes, because the view must stay as it is there.
void frmQvIconLibExt::ReleaseLibrary() {
    ::ReleaseLibrary(); // the records, and the library freed once
    ClearLibraryView();
}

// Clears what belongs to the library: the captions, the grid and the page controls. It leaves the
// item lists to ResetItemLists. As a side effect it clears mBusy, so a caller that is still
// working has to set the flag again.
void frmQvIconLibExt::ClearLibraryView() {
    mBusy = false;
    cmdThumbnailsPerGroup->setEnabled(false);
    cmdListItemsPerSize->setEnabled(false);
    lblLoading->setVisible(false);
    lblFileSpec->setVisible(true);
    lblFileSpec->setCaption(QString());
    lblFileSpec->setToolTipText(QString());
    lblTotal->setCaption(QString());
    picGroup->setPicture(nullptr);
    picGroup->Cls();
    EnablePageControls(false);
}

// Clears what belongs to one group or one listing: the item bytes and pictures, both lists, the
// large view and the buttons that act on a selected item. The full list becomes the visible one
// again. It also clears mBusy and lets events through, which callers in the middle of work must
// allow for.
void frmQvIconLibExt::ResetItemLists() {
    mBusy = false;
    gGroupEntries.clear();
    gResBytes.clear();
    gItemPictures.clear();
    ui::DoEvents();
    picDisp->setVisible(false);
    picDisp->setPicture(nullptr);
    picDisp->Cls();
    lisIcons->Clear();
    lisIconsFiltered->Clear();
    lisIcons->setVisible(true);
    lisIconsFiltered->setVisible(false);
    cboFilter->setVisible(false);
    picLIBSingleIconListCmdContainer->setVisible(false);
    lblFilteredCount->setCaption(QString());
    lblIconGroupRef->setCaption(QString());
    for (ui::CommandButton *b : {cmdSaveGroup.get(), cmdSaveSeparate.get(), cmdSaveOne.get(), &cmdSelect(0),
                                 &cmdSelect(1), cmdUp.get(), cmdDown.get()})
        b->setEnabled(false);
    lblBPPRemarks->setVisible(false);
}

// ---- the group grid -------------------------------------------------------------------------------

void frmQvIconLibExt::SetGroupScrollRange() {
    const int32_t max = Near(picGroup->ScaleHeight() - picGroupBase->ScaleHeight() - 16);
    if (max > 0) {
        VsrIconsList->setMax(max);
        VsrIconsList->setSmallChange(Near(mCellGapY + 48));
        VsrIconsList->setLargeChange(2 * VsrIconsList->SmallChange());
    } else {
        VsrIconsList->setMax(0);
    }
}

// Switches all page controls together. DrawGroupThumbnails narrows this down afterwards to the
// pages and panels that exist.
void frmQvIconLibExt::EnablePageControls(bool inEnabled) {
    cboPanelNum->setEnabled(inEnabled);
    cmdNextPanel->setEnabled(inEnabled);
    cmdNextPage->setEnabled(inEnabled);
    for (int16_t k = 0; k < 4; ++k)
        cmdPageRef(k).setEnabled(inEnabled);
}

// Fills the panel combo, draws the first panel, and selects and lists its first group. Returns the
// number of groups, also when drawing was stopped early; in that case no group is selected.
int32_t frmQvIconLibExt::BuildGroupView(const QString &inPath) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t n = RecordCount();
    ShowFrame(*fraByIcon);
    // The last group counted from 0, from which DrawGroupThumbnails works out how many groups the
    // last panel holds.
    mLastGroupIndex = n - 1;
    VsrIconsList->setValue(0);
    // While this is set, filling the combo and choosing entry 0 do not reach cboPanelNum_Click.
    // Without it the first panel would be drawn there and again below.
    mSuppressPanelClick = true;
    EnablePageControls(true);
    cboPanelNum->Clear();
    // Rounds up, so a single group beyond a full panel opens another one. The lower bound of 1
    // gives the combo an entry even with no groups, which the drawing needs to read its panel
    // number.
    const int32_t panels = std::max(1, (n + kGroupsPerPanel - 1) / kGroupsPerPanel);
    for (int32_t p = 1; p <= panels; ++p)
        cboPanelNum->AddItem(QString::number(p));
    cboPanelNum->setListIndex(0);
    mSuppressPanelClick = false;
    // One entry per group, all naming the same file. The lower bound keeps a negative count from
    // turning into a huge size.
    gLibGroupRecords.assign(size_t(std::max(0, n)), LibGroupRecord{inPath, true});
    if (!DrawGroupThumbnails() && Stopped()) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return n;
    }
    mSelCol = mSelRow = 1;
    DrawSelectionFrame();
    // Drawing the thumbnails has left the pictures of the last group drawn in the shared vectors,
    // so they are emptied before the items of group 1 are loaded.
    ResetItemLists();
    mCurrentGroup = 1;
    ShowGroupItems(1);
    ui::Screen::setMousePointer(ui::vbDefault);
    return n;
}

// The colour of the buttons is the only record of the current page, and HighlightedPage reads it
// back. An index of -1 matches no button and so clears the highlight.
void frmQvIconLibExt::PaintPageButtons(int32_t inHighlight) {
    for (int16_t k = 0; k < 4; ++k)
        cmdPageRef(k).setBackColor(k == inHighlight ? kPageLight : kPageGrey);
}

// Draws the number and one picture for each group of the chosen panel. Events are let through
// after each cell, so the panel appears step by step and the work can be stopped. It returns false
// on that exit and true once the panel and its page controls are complete.
bool frmQvIconLibExt::DrawGroupThumbnails() {
    picGroup->setFontName(QStringLiteral("Arial"));
    picGroup->setFontSize(7);
    // The number of groups before this panel: 0 for panel 1. Group numbers count from 1 over the
    // whole library, so the panel runs from this value plus 1.
    const int32_t B = (cboPanelNum->Text().toInt() - 1) * kGroupsPerPanel;
    mPanelGroupCount = std::min(kGroupsPerPanel, mLastGroupIndex - B + 1);
    picGroup->setPicture(nullptr);
    picGroup->Cls();
    VsrIconsList->setValue(0);
    mSelGroup = B;
    const int32_t keptBack = picAuto->BackColor();
    picAuto->setBackColor(picGroup->BackColor());
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t textH = Near(picGroup->TextHeight(QStringLiteral("X")));
    for (int32_t g = B + 1; g <= B + mPanelGroupCount; ++g) {
        // Column and row count from 1. The fifth group of a panel has i = 4, which gives column 2
        // and row 2; with gaps of 21 and 6 its cell starts at 69, 54.
        const int32_t i = g - B - 1, c = i % 3 + 1, r = i / 3 + 1;
        const float x0 = (mCellGapX + 48) * float(c - 1), y0 = (mCellGapY + 48) * float(r - 1);
        const int32_t cx = Near(x0 + mCellGapX / 4), cy = Near(y0 + mCellGapY / 4);
        picGroup->setCurrentX(cx + 1);
        picGroup->setCurrentY(cy + 1);
        picGroup->Print(QString::number(g) + QStringLiteral("  "));
        const int32_t bx = cx + 6, by = cy + 6 + textH;
        // Looks for the entry with 32, 32 and 8, then for the one with 32, 32 and 32, and falls
        // back on the first item of the group. -1 stands for not found.
        int32_t item = SeekIconIndexInGroup(g, 32, 32, 8);
        if (item == -1)
            item = SeekIconIndexInGroup(g, 32, 32, 32);
        if (item == -1)
            item = 0;
        // Holding the shared pointer keeps this picture alive while it is drawn, whatever happens
        // to the entry in gItemPictures.
        std::shared_ptr<clsDIB> pic;
        // Building the group refills gItemPictures, so the index is checked against its new size
        // before use.
        if (BuildIconFileFromResource(g, item) && size_t(item) < gItemPictures.size())
            pic = gItemPictures[size_t(item)];
        // A group without a usable picture still gets an empty box, so its cell can be seen and
        // its number stays matched to its place.
        if (!pic || pic->DIBhDC() == 0) {
            picGroup->Line(bx, by, bx + 32, by + 32, picGroup->ForeColor(), ui::Canvas::LineKind::Box);
        } else {
            const int32_t w = pic->DIBWidth(), h = pic->DIBHeight();
            // A picture that reaches 32 in either direction is fitted to 32 x 32, with the former
            // stretch mode restored after it. A smaller one keeps its size and is centred: a 16 x
            // 16 image is moved in by 8 pixels.
            if (w >= 32 || h >= 32) {
                const int kept = gdi::SetStretchBltMode(picGroup->hDC(), gdi::HALFTONE);
                gdi::StretchBlt(picGroup->hDC(), bx, by, 32, 32, pic->DIBhDC(), 0, 0, w, h, gdi::SRCCOPY);
                gdi::SetStretchBltMode(picGroup->hDC(), kept);
            } else {
                gdi::BitBlt(picGroup->hDC(), bx + (32 - w) / 2, by + (32 - h) / 2, w, h, pic->DIBhDC(), 0, 0,
                            gdi::SRCCOPY);
            }
        }
        picGroup->Refresh();
        ui::DoEvents();
        // The cursor and the colour of picAuto are restored here as at the normal end. The page
        // buttons are not updated on this exit, so callers return without selecting a group.
        if (Stopped()) { // the rest of the panel is not wanted
            ui::Screen::setMousePointer(ui::vbDefault);
            picAuto->setBackColor(keptBack);
            return false;
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    picAuto->setBackColor(keptBack);
    // Makes the finished drawing the picture of the box, so that later painting starts from the
    // complete panel.
    picGroup->setPicture(picGroup->Image());
    picGroup->Refresh();
    cmdNextPanel->setEnabled(cboPanelNum->ListCount() > 1);
    PaintPageButtons(-1);
    // Enables as many page buttons as the panel needs, rounded up. If a page held 18 groups, 28
    // groups would give (28 + 17) / 18 = 2 pages and leave the last two buttons disabled.
    for (int16_t k = 0; k < 4; ++k)
        cmdPageRef(k).setEnabled(k < (mPanelGroupCount + kGroupsPerPage - 1) / kGroupsPerPage);
    cmdPageRef(0).setBackColor(kPageLight);
    cmdNextPage->setEnabled(true);
    // The new drawing has wiped out the old frame. If the flag stayed set, DrawSelectionFrame
    // would invert the old place to erase it and so draw a stray frame.
    mFrameDrawn = false;
    return true;
}

// Turns a point into a cell and sets mSelGroup to its group, or to 0 for a cell without one. With
// cells of 70 x 55, the point 150, 60 falls in column 3 and row 2, which is item 6 of the panel.
// The column and row are stored even when the cell is empty, so callers test mSelGroup before they
// use them.
void frmQvIconLibExt::HitTestGroupCell(float X, float Y) {
    const int32_t w = Near(picGroup->ScaleWidth() / 3), h = Near(picGroup->ScaleHeight() / 24);
    const int32_t B = (cboPanelNum->Text().toInt() - 1) * kGroupsPerPanel;
    mSelCol = w > 0 ? int32_t(std::floor(X / float(w))) + 1 : 1;
    mSelRow = h > 0 ? int32_t(std::floor(Y / float(h))) + 1 : 1;
    const int32_t k = (mSelRow - 1) * 3 + mSelCol;
    // The rounded cell size can be smaller than the true one, which lets a point at the far edge
    // come out as column 4 or row 25. Both are treated as empty.
    if (mSelCol > 3 || mSelRow > 24 || k > mPanelGroupCount)
        mSelGroup = 0;
    else
        mSelGroup = B + k;
}

// Marks the selected cell by inverting the pixels of a dotted box. Inverting the same pixels twice
// restores them, so the frame can be removed without drawing the panel again. The former frame is
// removed first.
void frmQvIconLibExt::DrawSelectionFrame() {
    if (cboPanelNum->ListCount() == 0) {
        picGroup->setPicture(nullptr);
        picGroup->Cls();
        return;
    }
    if (mFrameDrawn)
        EraseSelectionFrame();
    mFrameDrawn = true;
    // The position is stored because mSelCol and mSelRow have already moved on by the time the
    // frame is erased.
    mFrameLeft = (mCellGapX + 48) * float(mSelCol - 1);
    mFrameTop = (mCellGapY + 48) * float(mSelRow - 1);
    const double right = std::min(double(mFrameLeft + 48 + mCellGapX), picGroup->ScaleWidth() - 1);
    const double bottom = std::min(double(mFrameTop + 48 + mCellGapY), picGroup->ScaleHeight() - 1);
    picGroup->setDrawMode(ui::vbInvert);
    picGroup->setDrawStyle(ui::vbDot);
    picGroup->Line(mFrameLeft, mFrameTop, right, bottom, -1, ui::Canvas::LineKind::Box);
    // The drawing mode belongs to the box, so it is set back for the lines drawn later in
    // DrawGroupThumbnails.
    picGroup->setDrawMode(ui::vbCopyPen);
    picGroup->setDrawStyle(ui::vbSolid);
    picGroup->Refresh();
}

// Draws the same box once more at the stored position, which inverts the pixels back. Coordinates,
// mode and style must match those of DrawSelectionFrame exactly, or parts of the old frame remain.
// The caller does the refresh.
void frmQvIconLibExt::EraseSelectionFrame() {
    mFrameDrawn = false;
    const double right = std::min(double(mFrameLeft + 48 + mCellGapX), picGroup->ScaleWidth() - 1);
    const double bottom = std::min(double(mFrameTop + 48 + mCellGapY), picGroup->ScaleHeight() - 1);
    picGroup->setDrawMode(ui::vbInvert);
    picGroup->setDrawStyle(ui::vbDot);
    picGroup->Line(mFrameLeft, mFrameTop, right, bottom, -1, ui::Canvas::LineKind::Box);
    picGroup->setDrawMode(ui::vbCopyPen);
    picGroup->setDrawStyle(ui::vbSolid);
}

// Selects the group under the mouse and lists its items; the button pressed makes no difference. A
// release outside the box after a drag is ignored, and a click on an empty cell keeps the current
// group.
void frmQvIconLibExt::picGroup_MouseUp(int16_t, int16_t, float X, float Y) {
    if (!(X > 0 && X < picGroup->ScaleWidth() && Y > 0 && Y < picGroup->ScaleHeight()))
        return;
    if (cboPanelNum->ListCount() == 0) {
        picGroup->setPicture(nullptr);
        picGroup->Cls();
        return;
    }
    HitTestGroupCell(X, Y);
    if (mSelGroup != 0) {
        DrawSelectionFrame();
        ResetItemLists();
        mCurrentGroup = mSelGroup;
        ShowGroupItems(mSelGroup);
        lisIcons->SetFocus();
    }
}

// Draws the chosen panel and selects its first group, in the same order as BuildGroupView:
// drawing, frame, reset, items. If drawing was stopped, the selection is left out.
void frmQvIconLibExt::cboPanelNum_Click() {
    if (mSuppressPanelClick)
        return;
    if (!DrawGroupThumbnails() && Stopped())
        return;
    mSelCol = mSelRow = 1;
    DrawSelectionFrame();
    ResetItemLists();
    mCurrentGroup = (cboPanelNum->Text().toInt() - 1) * kGroupsPerPanel + 1;
    ShowGroupItems(mCurrentGroup);
}

// Moves on by one panel and returns to the first after the last, or when none is chosen. Setting
// the index runs cboPanelNum_Click, which does the drawing. mBusy is set so that the scroll back
// to the top does not clear the page highlight.
void frmQvIconLibExt::cmdNextPanel_Click() {
    const int32_t n = cboPanelNum->ListCount();
    if (n == 0)
        return;
    mBusy = true;
    const int32_t i = cboPanelNum->ListIndex();
    cboPanelNum->setListIndex(i >= n - 1 || i < 0 ? 0 : i + 1);
    mBusy = false;
}

// Pages count from 0 and lie at thirds of the range: with a Max of 900 they start at 0, 300, 600
// and 900.
void frmQvIconLibExt::ScrollToPage(int32_t inPage) {
    VsrIconsList->setValue(Near(double(inPage) * (VsrIconsList->Max() / 3)));
}

// Reads the current page from the button colours. The result is -1 when the user has scrolled by
// hand, as VsrIconsList_Change then greys all buttons. The cast serves reading alone.
int32_t frmQvIconLibExt::HighlightedPage() const {
    for (int16_t k = 0; k < 4; ++k)
        if (const_cast<frmQvIconLibExt *>(this)->cmdPageRef(k).BackColor() == kPageLight)
            return k;
    return -1;
}

void frmQvIconLibExt::cmdPageRef_Click(int16_t Index) {
    if (cboPanelNum->ListCount() == 0)
        return;
    // Set before scrolling, because the change of the bar would otherwise grey the button that has
    // just been highlighted.
    mBusy = true;
    PaintPageButtons(Index);
    ScrollToPage(Index);
    picGroup->SetFocus();
    mBusy = false;
}

// Goes to the next page, then to the next panel, and back to the first page when there is no other
// panel. After scrolling by hand no page is highlighted, so it counts as the first and the second
// page follows. A disabled button means that the panel has no groups on that page.
void frmQvIconLibExt::cmdNextPage_Click() {
    mBusy = true;
    int32_t k = HighlightedPage();
    if (k == 3) {
        if (cmdNextPanel->Enabled()) {
            cmdNextPanel_Click();
        } else {
            PaintPageButtons(0);
            ScrollToPage(0);
        }
    } else {
        if (k < 0)
            k = 0;
        PaintPageButtons(-1);
        if (cmdPageRef(int16_t(k + 1)).Enabled()) {
            PaintPageButtons(k + 1);
            ScrollToPage(k + 1);
        } else if (cmdNextPanel->Enabled()) {
            mBusy = false;
            cmdNextPanel_Click();
        } else {
            PaintPageButtons(0);
            ScrollToPage(0);
        }
        picGroup->SetFocus();
    }
    mBusy = false;
}

// Moves the tall grid up inside its base by the value of the bar. When the user scrolls, the
// position no longer matches a page and the highlight is cleared; page moves made by the program
// set mBusy and keep it.
void frmQvIconLibExt::VsrIconsList_Change() {
    if (!mBusy)
        PaintPageButtons(-1);
    picGroup->setTop(-VsrIconsList->Value());
}

void frmQvIconLibExt::VsrIconsList_Scroll() {
    VsrIconsList_Change();
}

void frmQvIconLibExt::cmdListItemsPerSize_Click() {}

// ---- the size filter and the thumbnail list --------------------------------------------------------

void frmQvIconLibExt::cboFilter_Click() {
    if (mBusy || lisIcons->ListCount() == 0)
        return;
    mBusy = true;
    ui::DoEvents();
    const int32_t rows = lisIcons->ListCount();
    // Describes one row of the full list. The size is read from the text of the row, the record
    // number and bit depth from the tables filled with it. If a table is shorter than the list,
    // the number falls back to the row position and the depth to 0.
    auto rowOf = [this](int32_t i) {
        IndividualRow r;
        r.ListPos = i;
        r.RecordNumber = size_t(i) < mRowRecord.size() ? mRowRecord[size_t(i)] : i + 1;
        ReadLineSize(lisIcons->List(i), r.Width, r.Height);
        r.BPP = size_t(i) < mRowBPP.size() ? mRowBPP[size_t(i)] : 0;
        return r;
    };
    if (cboFilter->ListIndex() == 0) {
        gIndividualRows.clear();
        for (int32_t i = 0; i < rows; ++i)
            gIndividualRows.push_back(rowOf(i));
        lblFilteredCount->setCaption(QStringLiteral("List:  ") + QString::number(rows) +
                                     QStringLiteral(" of ") + QString::number(mIndividualCount));
        lisIcons->setVisible(true);
        lisIconsFiltered->setVisible(false);
        // Cleared before the row is selected, so that its click is handled outside the busy state.
        // If row 0 is already current, setting it again would be no change, so the handler is
        // called directly.
        mBusy = false;
        if (lisIcons->ListIndex() == 0)
            lisIcons_Click();
        else
            lisIcons->setListIndex(0);
        return;
    }
    const QString entry = cboFilter->Text().trimmed();
    if (entry.size() > 5) {
        ui::Screen::setMousePointer(ui::vbHourglass);
        mBusy = true;
        lisIconsFiltered->Clear();
        // The width is read from the first three characters and the height from the last three. An
        // entry such as 32 x 32 gives 32 for both, since toInt skips the blanks around the digits.
        // Entries of five characters or fewer cannot hold both and are ignored.
        const int32_t w = entry.left(3).toInt(), h = entry.right(3).toInt();
        gIndividualRows.clear();
        for (int32_t i = 0; i < rows; ++i) {
            const IndividualRow r = rowOf(i);
            if (r.Width == w && r.Height == h) {
                // The text and the row record are added as a pair, in the order of the full list,
                // which keeps both lists aligned.
                lisIconsFiltered->AddItem(lisIcons->List(i));
                gIndividualRows.push_back(r);
            }
        }
        ui::Screen::setMousePointer(ui::vbDefault);
        mBusy = false;
        const int32_t found = lisIconsFiltered->ListCount();
        if (found > 0) {
            lblFilteredCount->setCaption(QStringLiteral("List:  ") + QString::number(found) +
                                         QStringLiteral(" of ") + QString::number(mIndividualCount));
            lisIcons->setVisible(false);
            lisIconsFiltered->setVisible(true);
            // The filtered list is made visible before its first row is selected, so VisibleList
            // already returns it when the click is handled.
            lisIconsFiltered->setListIndex(0);
            lisIconsFiltered->SetFocus();
        } else {
            ui::MsgBox(QStringLiteral("No icons of the size found"), ui::vbOKOnly, kTitle);
            lblFilteredCount->setCaption(QString());
        }
    }
    mBusy = false;
}

// Fills gIndividualRows from the items of the current group, for the thumbnail window. Here the
// record number is just the place of the item in its group, counted from 1, and the bit depth
// comes from ItemBPPs.
void frmQvIconLibExt::TabulateGroupItems() {
    gIndividualRows.clear();
    for (int32_t i = 0; i < lisIcons->ListCount(); ++i) {
        IndividualRow r;
        r.ListPos = i;
        r.RecordNumber = i + 1;
        ReadLineSize(lisIcons->List(i), r.Width, r.Height);
        r.BPP = size_t(i) < ItemBPPs.size() ? ItemBPPs[size_t(i)] : 0;
        gIndividualRows.push_back(r);
    }
}

void frmQvIconLibExt::cmdThumbnailList_Click() {
    // The bytes are copied aside before the modal window runs and put back afterwards, so that
    // window may change the shared vector without harm to this one.
    if (!gIndividualFileBytes.empty())
        mSavedItemBytes = gIndividualFileBytes;
    gDialogString = QStringLiteral("1");
    ShowThumbnailList();
    if (!mSavedItemBytes.empty())
        gIndividualFileBytes = mSavedItemBytes;
}

void frmQvIconLibExt::cmdThumbnailsPerGroup_Click() {
    if (lisIcons->ListCount() == 0)
        return;
    // The rows are tabulated and the mode is set before the window opens. The mode is 2 for the
    // items of a group, against 1 for the listed single images.
    TabulateGroupItems();
    gDialogString = QStringLiteral("2");
    ShowThumbnailList();
}

// Shows the listed items as thumbnails in a modal window and takes over the item picked there. The
// pick is passed in gThumbnailPick, counted from 1, with 0 for none; it is zeroed first so that an
// old pick is not taken for a new one.
void frmQvIconLibExt::ShowThumbnailList() {
    if (mBusy || lisIcons->ListCount() == 0)
        return;
    mBusy = true;
    gThumbnailPick = 0;
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconThumbnail"));
    ui::DoEvents();
    // Cleared before the pick is applied, so that the row is selected as by a normal click.
    mBusy = false;
    if (gThumbnailPick > 0) {
        // The pick is checked against the list that is visible now. A pick of 3 selects row 2; a
        // row that is already current has its handler called directly, as no change would be
        // reported.
        if (ui::ListBox *list = VisibleList(); list && gThumbnailPick <= list->ListCount()) {
            if (list->ListIndex() == gThumbnailPick - 1)
                list == lisIcons.get() ? lisIcons_Click() : lisIconsFiltered_Click();
            else
                list->setListIndex(gThumbnailPick - 1);
        }
    }
}

// ---- saving the listed single images --------------------------------------------------------------

void frmQvIconLibExt::cmdSaveDLLIndividualListed_Click() {
    if (mBusy)
        return;
    ui::ListBox *list = VisibleList();
    if (!list || list->ListCount() == 0 || !gResIndividualPass)
        return;
    gDialogString.clear();
    gDirDialogShowExtend = false;
    QString folder = frmDirDialog::Choose(QString());
    if (folder.isEmpty())
        return;
    // The folder is used as a prefix for the file names, so it must end with a slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (ui::MsgBox(QStringLiteral("Individual files will be saved as (Ref)_(Size)_(BPP), ...") +
                       QStringLiteral("\r\nin folder \"") + folder + QStringLiteral("\"\r\n\r\nProceed?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    mBusy = true;
    std::vector<int32_t> refs;
    // Collects record numbers and not row positions, so a filtered list saves its own images. The
    // loop ends at the shorter of the list and the table, which keeps the access within bounds.
    for (int32_t j = 0; j < list->ListCount() && size_t(j) < gIndividualRows.size(); ++j)
        refs.push_back(gIndividualRows[size_t(j)].RecordNumber);
    // Each file is written whole through a temporary name; only the files written are counted.
    const int32_t written = SaveListedIndividuals(folder, refs, gResIconsOption);
    ui::DoEvents();
    mBusy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("Total of ") + QString::number(written) +
                   QStringLiteral(" items saved under folder\r\n") + folder,
               ui::vbOKOnly, kTitle);
}

// Tells which of the two overlapping lists the user sees. Callers must allow for null, which is
// returned when neither is visible.
ui::ListBox *frmQvIconLibExt::VisibleList() const {
    if (lisIcons->Visible())
        return lisIcons.get();
    if (lisIconsFiltered->Visible())
        return lisIconsFiltered.get();
    return nullptr;
}
