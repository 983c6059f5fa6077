// The library extractor's item lists, the item on show, Previous and Next, Select, and the saves of
// a group, its items and one item.
#include "icon/extractors/frmQvIconLibExt.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/extractors/IIconExtractTarget.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>

#include <algorithm>

namespace {

// Stands alone when the bytes to save could not be built, and goes through sys::SaveFailedMessage
// with the path when the write itself failed.
const QString kSaveFailed = QStringLiteral("Failed to save to file.\r\n");

// Pads to at least three digits without cutting longer numbers: 16 gives "016", 256 stays "256"
// and 1024 stays "1024". The size filter sorts such text, so the padding keeps 016 ahead of 128.
QString Digits3(int32_t v) {
    return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
}

void Beep() {
    QApplication::beep();
}

} // namespace

// ---- pictures ---------------------------------------------------------------------------------------

std::shared_ptr<clsDIB> frmQvIconLibExt::PNGPicture(std::span<const uint8_t> inPNG) {
    // A null result here means the library is absent, not that the image is bad;
    // BuildIconFileFromResource tells the two apart by testing the same flag.
    if (!gGdiPlusAvailable)
        return nullptr;
    return PNGItemPicture(inPNG);
}

std::shared_ptr<clsDIB> frmQvIconLibExt::ItemPicture(const ItemImage &inItem) {
    // A one-image file starts with a 6-byte header and one 16-byte directory entry, so the PNG
    // data begins at byte 22. The file must hold at least that many bytes, as subspan does not
    // check its offset.
    if (inItem.isPNG)
        return PNGPicture(std::span<const uint8_t>(inItem.file).subspan(22));
    return IconResourceToPicture(inItem.file, 0xFFFFFF);
}

// Leaves the box at inW x inH in every case, while the copy uses the picture's own width and
// height. A null picture, or one without a device context, leaves a cleared box of that size. The
// old picture is dropped before sizing and clearing so that nothing of it remains under the new
// one.
void frmQvIconLibExt::ShowPictureIn(ui::PictureBox &inPic, const std::shared_ptr<clsDIB> &inDIB, int32_t inW,
                                    int32_t inH) {
    inPic.setPicture(nullptr);
    inPic.setAutoRedraw(true);
    SizePictureBoxClient(inPic, inW, inH);
    inPic.Cls();
    if (inDIB && inDIB->DIBhDC()) {
        gdi::BitBlt(inPic.hDC(), 0, 0, inDIB->DIBWidth(), inDIB->DIBHeight(), inDIB->DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
        inPic.setPicture(inPic.Image());
    }
    inPic.Refresh();
}

// Sizes the tables for the whole directory even when a single item is asked for, so a position in
// them is the item's position in the group. Items passed over, or not reached after a failure,
// keep the starting values: size 0, depth 0, colours -1 and no picture.
bool frmQvIconLibExt::BuildIconFileFromResource(int32_t inGroup, int32_t inIndex) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    bool result = true;
    std::vector<GroupDirEntry> entries;
    if (!ReadGroupDirectory(inGroup, mGroupDirHeader, entries)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    // A group whose pictures would take more than the picture limit (a directory naming one item
    // thousands of times) builds nothing: it cannot be read.
    const bool within = inIndex >= 0 || GroupWithinPictureLimit(inGroup, entries);
    // With no entries the tables below are emptied and the loop does not run; the false value of
    // within then turns the result into a failure. A request for one item skips the limit test.
    if (!within)
        entries.clear();
    gGroupEntries = entries;
    const size_t n = entries.size();
    ItemWidths.assign(n, 0);
    ItemHeights.assign(n, 0);
    ItemBPPs.assign(n, 0);
    ItemColors.assign(n, -1);
    ItemIsPNG.assign(n, false);
    gItemPictures.assign(n, nullptr);
    std::vector<uint8_t> image;
    for (size_t i = 0; i < n; ++i) {
        if (inIndex >= 0 && size_t(inIndex) != i)
            continue;
        // A length of 0 is the failure signal. The loop stops at the first bad item, so the
        // entries already filled stay usable.
        if (ReadGroupItemImage(inGroup, entries[i], image) == 0) {
            result = false;
            break;
        }
        ItemImage item;
        QString message;
        if (!BuildGroupItemFile(entries[i], image, item, message)) {
            // Only a failure that comes with its own text is reported here; ShowGroupItems adds
            // the general message for any failure.
            if (!message.isEmpty())
                ui::MsgBox(message, ui::vbOKOnly, kTitle);
            result = false;
            break;
        }
        ItemWidths[i] = item.width;
        ItemHeights[i] = item.height;
        ItemBPPs[i] = item.bpp;
        ItemColors[i] = item.colors;
        ItemIsPNG[i] = item.isPNG;
        // An item stating more than an icon item's 256 x 256 is not decoded: it has no picture, as
        // a PNG that does not decode, and fails the group there.
        gItemPictures[i] = ItemPicture(item);
        // A PNG that cannot be decoded only because the graphics library is absent does not fail
        // the group: its size and depth are listed and the loop goes on. The same null picture
        // with the library present falls to the test below and ends the loop.
        if (!gItemPictures[i] && item.isPNG && !gGdiPlusAvailable)
            continue; // shown without a picture
        if (!gItemPictures[i]) {
            result = false;
            break;
        }
    }
    gResBytes.clear();
    ui::Screen::setMousePointer(ui::vbDefault);
    return result && within;
}

// The output arguments are written only after the record has been read, and inColorDepth is not
// written for a PNG, so callers start it at -1. Listing passes inShowPic as false, which avoids
// drawing a picture for every record.
bool frmQvIconLibExt::FormIconInIndividual(int32_t inRTpos, int32_t &inWidth, int32_t &inHeight,
                                           int32_t &inColorDepth, int32_t &inBPP, bool &inIsPNG,
                                           bool inShowPic) {
    // Cleared before the read, so a record that fails leaves no picture of the previous one
    // behind.
    gItemPictures.clear();
    ItemImage item;
    if (!FormIndividualFile(inRTpos, item))
        return false;
    // SaveIndividualItem writes these bytes later, so they must belong to the item shown last.
    gIndividualFileBytes = item.file;
    if (!item.isPNG)
        inColorDepth = item.colors;
    inWidth = item.width;
    inHeight = item.height;
    inBPP = item.bpp;
    inIsPNG = item.isPNG;
    if (inShowPic) {
        gItemPictures.assign(1, nullptr);
        gItemPictures[0] = ItemPicture(item);
        // For an icon that is not a PNG, the size of the drawn picture replaces the size stated in
        // the resource; without a picture 256 x 256 is assumed.
        if (!item.isPNG) {
            if (gItemPictures[0]) {
                inWidth = gItemPictures[0]->DIBWidth();
                inHeight = gItemPictures[0]->DIBHeight();
            } else {
                inWidth = inHeight = 256;
            }
            // Bytes 6 and 7 are the width and height of the first directory entry, one byte each.
            // A side of 48 is stored as 48, while 256 wraps to 0, which is how the icon format
            // writes 256.
            if (gIndividualFileBytes.size() > 7) {
                gIndividualFileBytes[6] = uint8_t(inWidth);
                gIndividualFileBytes[7] = uint8_t(inHeight);
            }
        }
    }
    // A stored side of 0 stands for 256, so callers get a real pixel size even when no picture was
    // asked for.
    if (inWidth == 0)
        inWidth = 256;
    if (inHeight == 0)
        inHeight = 256;
    gResBytes.clear();
    return true;
}

// ---- lists ------------------------------------------------------------------------------------------

bool frmQvIconLibExt::ShowGroupItems(int32_t inGroup) {
    // The list is filled before the failure is reported, so the items built before the bad one can
    // already be seen behind the message.
    const bool formed = BuildIconFileFromResource(inGroup, -1);
    ListGroupItems(inGroup);
    if (!formed)
        ui::MsgBox(QStringLiteral("Error encountered in reading data for this group. "), ui::vbOKOnly,
                   kTitle);
    return formed;
}

// Fills lisIcons from the tables left by BuildIconFileFromResource and selects a default row. With
// an empty directory or empty tables it returns at once, leaving the list, the caption and the
// buttons as they were.
void frmQvIconLibExt::ListGroupItems(int32_t inGroup) {
    const int32_t n = int32_t(ItemWidths.size());
    if (mGroupDirHeader.idCount < 1 || n < 1)
        return;
    // While this flag is set the list's click handler returns at once, so filling the list does
    // not try to show items.
    mBusy = true;
    lisIcons->Clear();
    int32_t defaultLine = -1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t w = ItemWidths[size_t(i)] ? ItemWidths[size_t(i)] : 256;
        const int32_t h = ItemHeights[size_t(i)] ? ItemHeights[size_t(i)] : 256;
        // Rows are numbered from 1. The handlers read that number back from the row's text and
        // subtract 1 to reach the tables.
        lisIcons->AddItem(ListLine(i + 1, ItemBPPs[size_t(i)], ItemIsPNG[size_t(i)], w, h, true));
        // Prefers a 32-pixel-wide item with 8 bits per pixel, then the first one 32 wide, then row
        // 0. For 48 at 32 bits, 32 at 4, 32 at 8 and 32 at 32, row 1 is taken first, row 2
        // replaces it, and row 3 changes nothing.
        if (w == 32 && (defaultLine < 0 || ItemBPPs[size_t(i)] == 8))
            defaultLine = i;
    }
    if (defaultLine < 0)
        defaultLine = 0;
    lblIconGroupRef->setCaption(QStringLiteral("Icon group ref ") + QString::number(inGroup) +
                                QStringLiteral("   (") + QString::number(n) + QStringLiteral(" icons)"));
    const int32_t lines = lisIcons->ListCount();
    cmdSaveGroup->setEnabled(true);
    cmdSaveSeparate->setEnabled(lines > 1);
    cmdSaveOne->setEnabled(lines > 0);
    cmdSelect(0).setEnabled(lines > 0);
    cmdSelect(1).setEnabled(lines > 0);
    cmdUp->setEnabled(lines > 1);
    cmdDown->setEnabled(lines > 1);
    lblBPPRemarks->setVisible(false);
    // Must be cleared before the selection is set, or the click handler would return without
    // showing the default item.
    mBusy = false;
    lisIcons->setListIndex(defaultLine);
    mBusy = false;
}

// Reads every record once for its size and depth, without pictures, and builds the list and the
// size filter from the results. With no records at all it clears the row tables and returns
// without touching the controls.
int32_t frmQvIconLibExt::ListIndividualItems() {
    const int32_t records = RecordCount();
    mIndividualCount = 0;
    mRowBPP.clear();
    mRowRecord.clear();
    if (records == 0)
        return 0;
    mBusy = true;
    ItemBPPs.clear();
    ItemColors.clear();
    ui::Screen::setMousePointer(ui::vbHourglass);
    lisIcons->Clear();
    cboFilter->Clear();
    cboFilter->AddItem(QStringLiteral("All"));
    QStringList sizes;
    int32_t unreadable = 0;
    for (int32_t r = 1; r <= records; ++r) {
        // Starts afresh for each record, because a PNG leaves colors as it was passed in;
        // otherwise it would carry the count of the record before it.
        int32_t w = 0, h = 0, colors = -1, bpp = 0;
        bool png = false;
        // A record whose image cannot be read gets no row: it has no size or depth to list.
        if (!FormIconInIndividual(r, w, h, colors, bpp, png, false)) {
            ++unreadable;
            continue;
        }
        // Row and record numbers part company once a record is skipped: if record 2 of 3 is
        // unreadable, rows 0 and 1 hold records 1 and 3. The list line therefore shows the record
        // number, not the row.
        mRowRecord.push_back(r);
        mRowBPP.push_back(bpp);
        ItemBPPs.push_back(bpp);
        ItemColors.push_back(colors);
        lisIcons->AddItem(ListLine(r, bpp, png, w, h, false));
        const QString size = Digits3(w) + QStringLiteral(" x ") + Digits3(h);
        // Each size is offered once in the filter, however many images share it.
        if (!sizes.contains(size))
            sizes << size;
    }
    mIndividualCount = int32_t(mRowRecord.size());
    sortStrArrayOne(sizes);
    for (const QString &s : sizes)
        cboFilter->AddItem(s);
    // Cleared before the filter's selection is set below, since lisIcons_Click does nothing while
    // it is set.
    mBusy = false;
    const int32_t lines = lisIcons->ListCount();
    cmdSaveGroup->setEnabled(false);
    cmdSaveSeparate->setEnabled(false);
    cmdSaveOne->setEnabled(lines > 0);
    cmdSelect(0).setEnabled(lines > 0);
    cmdSelect(1).setEnabled(lines > 0);
    cmdUp->setEnabled(lines > 1);
    cmdDown->setEnabled(lines > 1);
    lblBPPRemarks->setVisible(false);
    cboFilter->setVisible(true);
    picLIBSingleIconListCmdContainer->setVisible(true);
    if (lines == 0) {
        // Takes "All" away again, so the filter offers no choice when no record could be read.
        cboFilter->Clear();
    } else {
        cboFilter->setListIndex(0); // the filter's "All" lists every row and shows row 0
        lisIcons->SetFocus();
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    return unreadable;
}

// Shows the selected row by one of two routes: individual images go through ShowIndividualItem,
// group items through the tables already built for the group.
void frmQvIconLibExt::lisIcons_Click() {
    if (mBusy)
        return;
    if (lisIcons->ListCount() == 0) {
        picDisp->setVisible(false);
        return;
    }
    // Held while the item is drawn because the routines below let events through; a second click
    // or a press of Previous or Next in that time is ignored instead of starting another display
    // inside this one.
    mBusy = true;
    if (gResIndividualPass) {
        ShowIndividualItem(lisIcons->ListIndex());
    } else {
        int32_t number = 0;
        // The item is found by the number in the row's text, so the row's position does not matter
        // here.
        if (lisIcons->ListIndex() >= 0 && ReadLineNumber(lisIcons->Text(), number)) {
            picDisp->Cls();
            picDisp->setVisible(false);
            ui::Screen::setMousePointer(ui::vbHourglass);
            if (DispImageOfSelectedOnListForGroup(number - 1, *picDisp)) {
                // Centres the picture in its base. One larger than the base gets a negative offset
                // and is cut evenly: 256 in a base of 200 starts at -28.
                picDisp->Move((picBase->ScaleWidth() - picDisp->ScaleWidth()) / 2,
                              (picBase->ScaleHeight() - picDisp->ScaleHeight()) / 2);
                picDisp->setVisible(true);
            }
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    mBusy = false;
}

void frmQvIconLibExt::lisIconsFiltered_Click() {
    if (mBusy)
        return;
    if (lisIconsFiltered->ListCount() > 0 && gResIndividualPass && lisIconsFiltered->ListIndex() >= 0)
        ShowIndividualItem(lisIconsFiltered->ListIndex());
}

bool frmQvIconLibExt::DispImageOfSelectedOnListForGroup(int32_t inIndex, ui::PictureBox &inPic) {
    // Both tables are checked because both are indexed below.
    if (inIndex < 0 || size_t(inIndex) >= ItemWidths.size() || size_t(inIndex) >= ItemIsPNG.size()) {
        Beep();
        return false;
    }
    const int32_t w = ItemWidths[size_t(inIndex)] ? ItemWidths[size_t(inIndex)] : 256;
    const int32_t h = ItemHeights[size_t(inIndex)] ? ItemHeights[size_t(inIndex)] : 256;
    inPic.setPicture(nullptr);
    SizePictureBoxClient(inPic, w, h);
    ui::DoEvents();
    // Set even when the item turns out to have no picture, since Select and the file filter of the
    // save dialog go by this flag. It is set after the events above, so a display run among them
    // cannot leave its own value here.
    CurrentItemIsPNG = ItemIsPNG[size_t(inIndex)];
    const std::shared_ptr<clsDIB> pic =
        size_t(inIndex) < gItemPictures.size() ? gItemPictures[size_t(inIndex)] : nullptr;
    // This is also the path of a PNG listed without the graphics library: the row exists, but
    // there is nothing to draw.
    if (!pic || !pic->DIBhDC()) {
        Beep();
        return false;
    }
    ShowPictureIn(inPic, pic, w, h);
    return true;
}

// Serves both lists. inListIndex is a row of the list on show and an index into gIndividualRows,
// which gives the record number; the image is then read anew from that record.
void frmQvIconLibExt::ShowIndividualItem(int32_t inListIndex) {
    picDisp->setVisible(false);
    ui::ListBox *list = VisibleList();
    if (!list || list->ListIndex() < 0 || inListIndex < 0 || size_t(inListIndex) >= gIndividualRows.size())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t r = gIndividualRows[size_t(inListIndex)].RecordNumber;
    gItemPictures.clear();
    ui::DoEvents();
    picDisp->setPicture(nullptr);
    ui::DoEvents();
    int32_t w = 0, h = 0, colors = -1, bpp = 0;
    bool png = false;
    // Asking for the picture also refreshes gIndividualFileBytes, on which SaveIndividualItem
    // depends.
    const bool formed = FormIconInIndividual(r, w, h, colors, bpp, png, true);
    if (w == 0)
        w = 256;
    if (h == 0)
        h = 256;
    CurrentItemIsPNG = png;
    // This shared pointer keeps the picture alive while events are let through below, even if
    // gItemPictures is cleared or refilled meanwhile.
    const std::shared_ptr<clsDIB> pic = formed && !gItemPictures.empty() ? gItemPictures[0] : nullptr;
    if (pic && pic->DIBhDC()) {
        // Only an item with a picture sizes the box: the size a PNG without one states (up to
        // 65535 a side) is no size to give a box of pixels.
        SizePictureBoxClient(*picDisp, w, h);
        picDisp->Move((picBase->ScaleWidth() - w) / 2, (picBase->ScaleHeight() - h) / 2);
        ui::DoEvents();
        ShowPictureIn(*picDisp, pic, w, h);
        ui::Screen::setMousePointer(ui::vbDefault);
        picDisp->setVisible(true);
    } else {
        picDisp->Cls();
        picDisp->setVisible(false);
        ui::Screen::setMousePointer(ui::vbDefault);
        Beep();
    }
}

void frmQvIconLibExt::cmdUp_Click() {
    if (mBusy)
        return;
    ui::ListBox *list = VisibleList();
    if (!list || list->ListCount() == 0)
        return;
    const int32_t i = list->ListIndex();
    // Wraps round: from row 0 it goes to the last row, and so it does when nothing is selected
    // (-1).
    list->setListIndex(i > 0 ? i - 1 : list->ListCount() - 1);
}

void frmQvIconLibExt::cmdDown_Click() {
    if (mBusy)
        return;
    ui::ListBox *list = VisibleList();
    if (!list || list->ListCount() == 0)
        return;
    const int32_t i = list->ListIndex();
    // Wraps the other way: the last row leads to row 0, and with nothing selected (-1) the first
    // row is taken.
    list->setListIndex(i < list->ListCount() - 1 ? i + 1 : 0);
}

// Hands the item on show to the icon editor. Both buttons do the same work, but Index 1 also
// closes this window, and only after the item was accepted.
void frmQvIconLibExt::cmdSelect_Click(int16_t Index) {
    if (mBusy)
        return;
    if (lisIcons->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No item on list yet."), ui::vbOKOnly, kTitle);
        return;
    }
    QString line;
    if (gResGroupPass) {
        if (lisIcons->ListIndex() < 0)
            return;
        line = lisIcons->Text();
    } else {
        ui::ListBox *list = VisibleList();
        if (!list)
            return;
        if (list->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("No item highlighted yet."), ui::vbOKOnly, kTitle);
            return;
        }
        line = list->Text();
    }
    int32_t w = 0, h = 0;
    // The size comes from the text of the row, so the line must keep the layout that ReadLineSize
    // expects.
    if (!ReadLineSize(line, w, h))
        return;
    // The item's file as Select hands it over: the group item's own one-item file, or the
    // individual formed anew for the line on show.
    std::vector<uint8_t> file;
    if (gResGroupPass) {
        int32_t number = 0;
        if (!ReadLineNumber(line, number))
            return;
        // For a PNG the file stays empty and only the flag and the size are passed on. It also
        // stays empty when the item cannot be built; SendItemToEditor is called in either case and
        // its result decides.
        if (!CurrentItemIsPNG)
            if (auto bytes = BuildGroupItemSaveFile(mCurrentGroup, number - 1))
                file = std::move(*bytes);
    } else if (!CurrentItemIsPNG) {
        ui::ListBox *list = VisibleList();
        const int32_t row = list->ListIndex();
        ItemImage item;
        if (size_t(row) < gIndividualRows.size() &&
            FormIndividualFile(gIndividualRows[size_t(row)].RecordNumber, item))
            file = std::move(item.file);
    }
    // With no container chosen the list index is -1, which is raised to 0, the first entry. A
    // false result leaves the window open.
    if (!SendItemToEditor(file, CurrentItemIsPNG, w, h, gResIconsOption,
                          int16_t(std::max(0, cboSelect->ListIndex()))))
        return;
    if (Index == 1)
        Unload();
}

// ---- saving -----------------------------------------------------------------------------------------

void frmQvIconLibExt::cmdSaveGroup_Click() {
    if (mBusy)
        return;
    if (lisIcons->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No item on list yet."), ui::vbOKOnly, kTitle);
        return;
    }
    SaveGroupAsMultiIcon();
}

void frmQvIconLibExt::cmdSaveSeparate_Click() {
    if (mBusy)
        return;
    if (lisIcons->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No item on list yet."), ui::vbOKOnly, kTitle);
        return;
    }
    // Only a group can be saved item by item; ListIndividualItems disables this button for single
    // images.
    if (gResGroupPass)
        SaveGroupItemsSeparately();
}

void frmQvIconLibExt::cmdSaveOne_Click() {
    if (mBusy)
        return;
    if (lisIcons->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No item on list yet."), ui::vbOKOnly, kTitle);
        return;
    }
    // The empty path makes either routine ask for a file name and report a failed save.
    if (gResGroupPass)
        SaveGroupItem(QString());
    else
        SaveIndividualItem(QString());
}

void frmQvIconLibExt::SaveGroupAsMultiIcon() {
    const QString path = mDialog.ShowSave(
        0, QString(QStringLiteral("Group") + QString::number(mCurrentGroup) + QStringLiteral("_Multi")),
        QStringLiteral("(*.ico)|*.ico|"), QString(), true, QString(), 1);
    // An empty path means that no file was chosen, so nothing is read or written.
    if (path.isEmpty())
        return;
    ui::DoEvents();
    // Every item is read before anything is written; the old file stays until the new one is whole.
    const auto bytes = BuildGroupMultiIconFile(mCurrentGroup);
    gResBytes.clear();
    // The two failures are kept apart: without bytes no write is tried and the plain message is
    // shown; after a failed write the message is made with the path.
    if (!bytes)
        ui::MsgBox(kSaveFailed, ui::vbOKOnly, kTitle);
    else if (!sys::WriteFileAtomic(path, *bytes))
        ui::MsgBox(sys::SaveFailedMessage(kSaveFailed, path), ui::vbOKOnly, kTitle);
}

void frmQvIconLibExt::SaveGroupItemsSeparately() {
    QString chosen = mDialog.ShowSave(0, QString(QStringLiteral("Group") + QString::number(mCurrentGroup)),
                                      QStringLiteral("(ico, png)|*.ico;*.png|"), QString(), false, QString(),
                                      1, QString(), QStringLiteral("Select folder and main file name"));
    if (chosen.isEmpty())
        return;
    const QString base = SeparateSaveBaseName(chosen);
    if (ui::MsgBox(QStringLiteral("Single item files will be saved as ") + base +
                       QStringLiteral("_(Size)_(BPP)_(Seq), ...\r\n\r\nTotally ") +
                       QString::number(lisIcons->ListCount()) +
                       QStringLiteral(" items on list.\r\n\r\nProceed?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    // Remembered so that the same item can be put back on show after the save.
    const int32_t kept = lisIcons->ListIndex();
    // Keeps clicks on the list and the buttons from starting other work while the files are
    // written and events are let through.
    mBusy = true;
    int32_t skipped = 0, failed = 0;
    ::SaveGroupItemsSeparately(mCurrentGroup, base, skipped, failed);
    ui::DoEvents();
    gResBytes.clear();
    mBusy = false;
    if (kept >= 0) {
        // When the row has not changed, the click handler is called directly, because setting the
        // index it already has may raise no click. Otherwise setting the index brings the item
        // back. mBusy must be clear by now for either to work.
        if (lisIcons->ListIndex() == kept)
            lisIcons_Click();
        else
            lisIcons->setListIndex(kept);
    }
    if (skipped > 0)
        ui::MsgBox(QString::number(skipped) + QStringLiteral("  item(s) skipped."), ui::vbOKOnly, kTitle);
    if (failed > 0)
        ui::MsgBox(QString::number(failed) + QStringLiteral("  item(s) could not be read or written."),
                   ui::vbOKOnly, kTitle);
}

// With an empty inPath the user picks the file and a failed save is reported; with a given path a
// failed read or write shows only in the result.
bool frmQvIconLibExt::SaveGroupItem(const QString &inPath) {
    if (lisIcons->ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("No item highlighted yet."), ui::vbOKOnly, kTitle);
        return false;
    }
    int32_t number = 0, w = 0, h = 0;
    if (!ReadLineNumber(lisIcons->Text(), number) || !ReadLineSize(lisIcons->Text(), w, h))
        return false;
    if (w <= 0 || h <= 0) {
        ui::MsgBox(QStringLiteral("Invalid width / height coded in original file, probably\r\n\r\nCannot "
                                  "proceed.\r\n"),
                   ui::vbExclamation, kTitle);
        return false;
    }
    const int32_t k = number - 1;
    // A negative k becomes a huge value as size_t and fails the range test, so the table is not
    // read out of bounds.
    const bool png = size_t(k) < ItemIsPNG.size() && ItemIsPNG[size_t(k)];
    QString path = inPath;
    if (path.isEmpty()) {
        // Item 3 at 32 x 32 and 8 bits is proposed as "Ref3_032x032_8"; a PNG leaves out the
        // depth, as in "Ref3_256x256".
        QString name = QStringLiteral("Ref") + QString::number(number) + QLatin1Char('_') + Digits3(w) +
                       QLatin1Char('x') + Digits3(h);
        if (!png && size_t(k) < ItemBPPs.size())
            name += QLatin1Char('_') + QString::number(ItemBPPs[size_t(k)]);
        // The cursor option comes first: a cursor is offered as .cur even when its image is a PNG.
        const QString filter = !gResIconsOption   ? QStringLiteral("(*.cur)|*.cur|")
                               : CurrentItemIsPNG ? QStringLiteral("(*.png)|*.png|")
                                                  : QStringLiteral("(*.ico)|*.ico|");
        path = mDialog.ShowSave(0, name, filter, QString(), true, QString(), 1);
        if (path.isEmpty())
            return false;
    }
    ui::DoEvents();
    // The item is read first and written whole: nothing half-written is left when its resource cannot be
    // read.
    const auto bytes = BuildGroupItemSaveFile(mCurrentGroup, k);
    gResBytes.clear();
    // The write is tried only when the item was read, so a read failure leaves an existing file at
    // that path untouched.
    const bool ok = bytes && sys::WriteFileAtomic(path, *bytes);
    if (!ok && inPath.isEmpty())
        ui::MsgBox(bytes ? sys::SaveFailedMessage(kSaveFailed, path) : kSaveFailed, ui::vbOKOnly, kTitle);
    return ok;
}

// Saves the highlighted row of whichever list is visible. The path works as in SaveGroupItem, but
// the bytes come from showing the item again rather than from a separate build.
bool frmQvIconLibExt::SaveIndividualItem(const QString &inPath) {
    ui::ListBox *list = VisibleList();
    if (!list)
        return false;
    if (list->ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("No item highlighted yet."), ui::vbOKOnly, kTitle);
        return false;
    }
    int32_t number = 0, w = 0, h = 0;
    if (!ReadLineNumber(list->Text(), number) || !ReadLineSize(list->Text(), w, h))
        return false;
    if (w <= 0 || h <= 0) {
        ui::MsgBox(
            QStringLiteral("Invalid width / height coded in original file.\r\n\r\nCannot proceed.\r\n"),
            ui::vbExclamation, kTitle);
        return false;
    }
    QString path = inPath;
    if (path.isEmpty()) {
        // The record number is padded to four digits, so record 12 at 48 x 48 and 32 bits becomes
        // "Ref0012_048x048_32".
        QString name = QStringLiteral("Ref") + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')) +
                       QLatin1Char('_') + Digits3(w) + QLatin1Char('x') + Digits3(h);
        const int32_t row = list->ListIndex();
        if (!CurrentItemIsPNG && size_t(row) < gIndividualRows.size())
            name += QLatin1Char('_') + QString::number(gIndividualRows[size_t(row)].BPP);
        const QString filter = !gResIconsOption   ? QStringLiteral("(*.cur)|*.cur|")
                               : CurrentItemIsPNG ? QStringLiteral("(*.png)|*.png|")
                                                  : QStringLiteral("(*.ico)|*.ico|");
        path = mDialog.ShowSave(0, name, filter, QString(), true, QString(), 1);
        if (path.isEmpty())
            return false;
    }
    ui::DoEvents();
    // The individual formed anew for the highlighted line.
    gIndividualFileBytes.clear();
    // Running the list's own click handler rebuilds gIndividualFileBytes and sets CurrentItemIsPNG
    // for this row. The buffer was emptied first, so if the item cannot be formed the size test
    // below fails instead of saving the bytes of an earlier item.
    list == lisIcons.get() ? lisIcons_Click() : lisIconsFiltered_Click();
    // The header and the single directory entry take 22 bytes, so a file no longer than that holds
    // no image.
    bool ok = gIndividualFileBytes.size() > 22, written = false;
    if (ok) {
        std::span<const uint8_t> bytes(gIndividualFileBytes);
        if (CurrentItemIsPNG) {
            // A PNG is saved as a plain PNG file, without the icon header in front of it.
            bytes = bytes.subspan(22);
        } else {
            // Byte 2 is the low byte of the header's type field: 1 for an icon, 2 for a cursor.
            // The span made above views this same buffer, so the change is part of what is
            // written.
            gIndividualFileBytes[2] = gResIconsOption ? 1 : 2;
        }
        ok = sys::WriteFileAtomic(path, bytes);
        written = true;
    }
    // written tells whether a write was tried, and so whether the message should be the one made
    // with the path.
    if (!ok && inPath.isEmpty())
        ui::MsgBox(written ? sys::SaveFailedMessage(kSaveFailed, path) : kSaveFailed, ui::vbOKOnly, kTitle);
    return ok;
}
