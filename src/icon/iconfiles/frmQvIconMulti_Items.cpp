// The multi-item window's operations on items: saving and converting, removing, the results of the
// add and replace modes, reordering, the full listing with adding from files, and the choice of an
// animated cursor's group.
#include "icon/iconfiles/frmQvIconMulti.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/IconItemPNG.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "controls/frmDirDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "icon/iconfiles/MultiIconLines.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// All three channels are equal, so the value is the same grey in RGB and in BGR order.
constexpr int32_t kGrey = 0xC0C0C0;
const QString kNoGdiplus = QStringLiteral("GDIPlus.dll missing in system, cannot proceed to add items.");

// Every box raised through here is system modal and carries the program title. The result is the
// button pressed, which callers compare with ui::vbYes.
int16_t Msg(const QString &inText, int32_t inFlags = 0) {
    return ui::MsgBox(inText, inFlags | ui::vbSystemModal, kTitle);
}

// An icon directory stores a side in one byte, where 0 stands for 256: 48 gives "48" and 0 gives
// "256".
QString Side(int32_t inValue) {
    return QString::number(inValue == 0 ? 256 : inValue);
}

} // namespace

// ---- rows of the full listing and the reposition list ---------------------------------------------

QString frmQvIconMulti::ItemRow(int32_t inIndex) const {
    // There is no range check here. The index must be valid in both the model and mLists, which is
    // why the two fill methods compare the list sizes before they ask for rows.
    const size_t i = size_t(inIndex);
    const IconDirEntry &e = mModel.mEntries[i];
    const QString tab = QStringLiteral("\t");
    // The "Ref n" head is a key as well as a caption: LineItem and multiicon::RefNumber get the
    // item back from the row text, and the first fill compares the first six characters. The
    // number is 1-based, and the spaces after it keep "Ref 1 " apart from "Ref 12". Changing this
    // format breaks those readers.
    QString row = QStringLiteral("Ref ") + QString::number(inIndex + 1) + QStringLiteral("  ") + tab;
    const bool png = mLists.ItemIsPNG[i];
    // A PNG item has no bitmap header to measure, so its depth comes from the directory entry; the
    // other items show the depth found in their data.
    const int32_t bpp = png ? e.wBitCount : mLists.ItemActualBPP[i];
    row += multiicon::BPPText(bpp) + QStringLiteral(" BPP") + tab;
    // A palette count of at least 1 is printed as is, such as "16-Color". Without one, 32 bits per
    // pixel is shown as alpha and any other depth as true colour.
    if (png)
        row += QStringLiteral("(..PNG..)");
    else if (mLists.ItemActualColors[i] >= 1)
        row += QString::number(mLists.ItemActualColors[i]) + QStringLiteral("-Color");
    else
        row += bpp == 32 ? QStringLiteral("With Alpha") : QStringLiteral("True-Color");
    row += tab;
    // Only bitmap items of a cursor file show a hotspot. It takes a column of its own and ends
    // with a tab, so the size then stands one column further right than in other rows.
    if (mIsCursorFile && !png)
        row += QStringLiteral("  [") + QString::number(mLists.HotspotX[i]) + QStringLiteral(", ") +
               QString::number(mLists.HotspotY[i]) + QStringLiteral("]") + tab;
    else
        row += QStringLiteral("  ");
    row += multiicon::Pad3(ItemWidth(inIndex)) + QStringLiteral(" x ") + multiicon::Pad3(ItemHeight(inIndex));
    return row;
}

// ---- saving and converting ------------------------------------------------------------------------

QString frmQvIconMulti::SaveDialog(const QString &inName, const QString &inFilter, const QString &inExt) {
    // Without a dialog object the answer is an empty path, which the callers handle in the same
    // way as a cancelled dialog.
    if (!gDialog)
        return QString();
    QString name = inName;
    return gDialog->ShowSave(int32_t(hWnd()), name, inFilter, inExt, true, QString(), 1);
}

// Returns the chosen folder without trailing slashes, or an empty string when there is none.
// SplitSaveItems adds its own slash, so "/a/b//" has to come back as "/a/b"; the size test keeps a
// bare "/" from being emptied.
QString frmQvIconMulti::GetFolderSpec() {
    gDialogString.clear();
    gDirDialogShowExtend = false;
    QString folder = frmDirDialog::Choose(QString());
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// An icon file holds a PNG item as a complete PNG stream, so its bytes are written out unchanged,
// with no decoding or re-encoding.
bool frmQvIconMulti::SavePNGItemToFile(const QString &inTarget, const QString &inSource, int32_t inIndex) {
    if (!FileExists(inSource))
        return false;
    // The item is read afresh from the source, checked by the model's own reader.
    MultiIconFile source;
    if (!source.ReadIconFileDirectory(inSource, [](const QString &) { return true; }))
        return false;
    // Type 1 marks an icon file in the ICO format, so a cursor file is refused here. The index is
    // tested against this fresh read, because the file on disk need not hold as many items as the
    // model in memory.
    if (source.mHeader.idCount <= 0 || source.mHeader.idType != 1 || inIndex < 0 || inIndex >= source.Count())
        return false;
    const std::vector<uint8_t> &item = source.mItemBytes[size_t(inIndex)];
    if (!MultiIconFile::IsPNGItem(item))
        return false;
    return sys::WriteFileAtomic(inTarget, item);
}

// Writes each item of the model to its own file in one chosen folder. An item that fails does not
// stop the loop; it is only left out of the final count.
void frmQvIconMulti::SplitSaveItems() {
    const int32_t n = mModel.mHeader.idCount;
    // The loop runs to the header's count but indexes the model's entries and bytes, so both
    // counts must agree before it starts.
    if (n <= 0 || mModel.Count() != n)
        return;
    const QString folder = GetFolderSpec();
    if (folder.isEmpty())
        return;
    const QString name = ParseFilePath(mFileSpec, 5);
    if (Msg(QStringLiteral("Individual files will be saved as ") + name +
                QStringLiteral("_(Size)_(Color), ...\r\nTotally ") + QString::number(n) +
                QStringLiteral(" items on list.\r\n\r\nProceed?"),
            ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const IconDirEntry &e = mModel.mEntries[size_t(i)];
        const std::vector<uint8_t> &item = mModel.mItemBytes[size_t(i)];
        // The size of the PNG flag list is not compared with the model here, so the index is
        // checked first; an item without a flag is treated as a bitmap.
        const bool png = i < int32_t(mLists.ItemIsPNG.size()) && mLists.ItemIsPNG[size_t(i)];
        // A bitmap item begins with a BITMAPINFOHEADER, whose bit count is at offset 14. The low
        // byte is enough, since depths end at 32. For a PNG item this value is read but not used.
        const QString bpp = item.size() > 14 ? QString::number(item[14]) : QStringLiteral("0");
        QString sizePart = QStringLiteral("_") + Side(e.bWidth) + QStringLiteral("x") + Side(e.bHeight);
        if (!png)
            sizePart += QStringLiteral("_") + bpp + QStringLiteral("bpp");
        // The 0-based sequence number keeps names apart when two items share size and depth. The
        // first item of "app", 32x32 at 8 bits, becomes "00_app_32x32_8bpp.ico".
        const QString seq = i < 10 ? QStringLiteral("0") + QString::number(i) : QString::number(i);
        const QString ext = mIsCursorFile ? QStringLiteral(".cur")
                            : png         ? QStringLiteral(".png")
                                          : QStringLiteral(".ico");
        const QString path = folder + QLatin1Char('/') + seq + QLatin1Char('_') + name + sizePart + ext;
        // The writers replace a file through a rename: an old file is not deleted first.
        const bool ok = png ? SavePNGItemToFile(path, mFileSpec, i) : SaveItemToSingleFile(i, path);
        if (ok)
            ++count;
    }
    Msg(QString::number(count) + QStringLiteral(" file(s) saved."));
}

void frmQvIconMulti::cmdSplitSave_Click() {
    if (mBusy || lisIcons(0).ListIndex() < 0)
        return;
    SplitSaveItems();
}

// Runs the same split as cmdSplitSave_Click; only the list that must have a selection differs.
void frmQvIconMulti::cmdSaveAll_Click() {
    if (mBusy || lisFullList->ListIndex() < 0 || mModel.mHeader.idCount <= 0)
        return;
    SplitSaveItems();
}

// Saves the selected item of either list. inFromFullList decides two things: whether a PNG item
// may leave as a bare .png file, and whether the depth is left out of the suggested name.
void frmQvIconMulti::SaveSelected(ui::ListBox &inList, bool inFromFullList) {
    if (mBusy || inList.ListIndex() < 0 || inList.ListCount() == 0 || mModel.mHeader.idCount <= 0)
        return;
    // The row number is not an item number, because the items are shared out between two lists;
    // LineItem finds the item from the row's text and gives a negative value when there is none.
    const int32_t item = LineItem(inList.List(inList.ListIndex()));
    if (item < 0)
        return;
    const QString w = QString::number(ItemWidth(item)), h = QString::number(ItemHeight(item));
    const bool png = mLists.ItemIsPNG[size_t(item)];
    QString name = ParseFilePath(mFileSpec, 5) + QLatin1Char('_') + w + QLatin1Char('x') + h;
    QString filter, ext;
    // The PNG case is tested first, so a PNG item picked in the full list is offered as .png even
    // when the open file is a cursor file.
    if (inFromFullList && png) {
        filter = QStringLiteral("PNG files (*.png)|*.png|");
        ext = QStringLiteral("png");
    } else if (mIsCursorFile) {
        filter = QStringLiteral("Icon files (*.cur)|*.cur|");
        ext = QStringLiteral("cur");
    } else {
        filter = QStringLiteral("Icon files (*.ico)|*.ico|");
        ext = QStringLiteral("ico");
    }
    // The edit list suggests a name such as "app_48x48_32bpp.ico", the full list one such as
    // "app_256x256.png".
    if (!inFromFullList)
        name += QLatin1Char('_') + QString::number(mLists.ItemBPP[size_t(item)]) + QStringLiteral("bpp");
    name += QLatin1Char('.') + ext;
    const QString path = SaveDialog(name, filter, ext);
    if (path.isEmpty())
        return;
    // Saving over the source would replace the whole multi-item file with a single item. Case is
    // ignored, so a path that differs only in capitals is refused too.
    if (path.compare(mFileSpec, Qt::CaseInsensitive) == 0) {
        Msg(QStringLiteral("Cannot extract to the original source file spec."));
        return;
    }
    const bool ok =
        inFromFullList && png ? SavePNGItemToFile(path, mFileSpec, item) : SaveItemToSingleFile(item, path);
    if (ok)
        Msg(path + QStringLiteral("\r\n\r\nFile saved suceessfully."), ui::vbInformation);
    else
        Msg(sys::SaveFailedMessage(QStringLiteral("Failed to save to file."), path));
}

void frmQvIconMulti::cmdSaveSingle_Click() {
    SaveSelected(lisIcons(0), false);
}

void frmQvIconMulti::cmdSaveItem_Click() {
    SaveSelected(*lisFullList, true);
}

// Converts a 32-bit bitmap item to a PNG file. The item is drawn as separate image and mask
// pictures, the two are merged into mDIB, and the stored alpha is then put in pixel by pixel
// before saving.
void frmQvIconMulti::ConvertSelected(ui::ListBox &inList) {
    if (mBusy || inList.ListIndex() < 0 || mModel.mHeader.idCount < 1)
        return;
    const int32_t item = LineItem(inList.List(inList.ListIndex()));
    if (item < 0)
        return;
    const int32_t w = ItemWidth(item), h = ItemHeight(item);
    const int32_t bpp = mLists.ItemBPP[size_t(item)];
    if (mLists.ItemIsPNG[size_t(item)]) {
        Msg(QStringLiteral("Selected item is a PNG."));
        return;
    }
    // The test uses the depth found in the item's data; ItemBPP serves only for the suggested file
    // name.
    if (mLists.ItemActualBPP[size_t(item)] != 32) {
        Msg(QStringLiteral("Selected item is not of 32-BPP."));
        return;
    }
    if (!gGdiPlusAvailable) {
        Msg(kNoGdiplus);
        return;
    }
    const QString name = ParseFilePath(mFileSpec, 5) + QLatin1Char('_') + QString::number(w) +
                         QLatin1Char('x') + QString::number(h) + QLatin1Char('_') + QString::number(bpp) +
                         QStringLiteral("bpp.png");
    const QString path = SaveDialog(name, QStringLiteral("Icon files (*.png)|*.png|"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    if (path.compare(mFileSpec, Qt::CaseInsensitive) == 0) {
        Msg(QStringLiteral("Cannot extract to the original source file spec."));
        return;
    }
    // The hourglass goes up after the last dialog that can be cancelled. From here on each way out
    // has to put the default pointer back.
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Both boxes must match the item's size exactly, since their pixels are copied and read back
    // one to one.
    SizePictureBoxClient(*picImageX, w, h);
    SizePictureBoxClient(*picMaskX, w, h);
    PictureBoxIconPicture image(*picImageX), mask(*picMaskX);
    ICONDIR hdr;
    std::vector<ICONDIRENTRY> entries;
    if (!DrawIconEntryToPictures(gFileToOpen, image, mask, hdr, entries, item, true, false, 2, 1, 1, 0, 0)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(QStringLiteral("Ref ") + QString::number(item + 1) + QStringLiteral("\r\nUnable to get this one"),
            ui::vbInformation);
        return;
    }
    // gAlphaPlane is a global that the conversion relies on next to the two pictures. Without it
    // the pixels would have no alpha to take, so the conversion stops here.
    if (!gAlphaPlane.dimensioned()) {
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(QStringLiteral("Failed to store alpha bytes."));
        return;
    }
    // The bounds are inclusive: a 48x48 item needs 47 in both directions. A plane of another size
    // would be read out of range, or in the wrong places, by the loop below.
    if (gAlphaPlane.ubound(1) != w - 1 || gAlphaPlane.ubound(2) != h - 1) {
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(QStringLiteral("Alpha bytes discrepant."));
        return;
    }
    // The surface starts white because the mask is combined with AND: white keeps the mask's
    // value, so the result depends only on the two pictures.
    if (!mDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(QStringLiteral("Failed to save item to PNG."));
        return;
    }
    // The usual icon drawing in two steps. AND with the mask turns opaque pixels black and leaves
    // transparent ones white; XOR with the image then puts the image's colours on the black ones.
    // The order cannot be swapped.
    gdi::BitBlt(mDIB.DIBhDC(), 0, 0, w, h, picMaskX->hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(mDIB.DIBhDC(), 0, 0, w, h, picImageX->hDC(), 0, 0, gdi::SRCINVERT);
    uint8_t *bits = mDIB.DIBBitsPtr();
    const int32_t stride = mDIB.BytesPerScanline();
    // The pictures count rows from the top and the bitmap from the bottom: with h = 32, row y = 0
    // goes to stored row 31.
    for (int32_t y = 0; y < h; ++y) {
        // Rows are stored bottom row first.
        uint8_t *row = bits + size_t(h - 1 - y) * size_t(stride);
        for (int32_t x = 0; x < w; ++x) {
            // A black mask pixel means opaque. Only there is the stored alpha used; all other
            // pixels get alpha 0, whatever the plane holds for them.
            const bool opaque = (gdi::GetPixel(picMaskX->hDC(), x, y) & 0xFFFFFF) == 0;
            // A 32-bit pixel is stored as blue, green, red, alpha, so the alpha is the fourth
            // byte, at offset 4 * x + 3.
            row[size_t(4 * x + 3)] = opaque ? gAlphaPlane(x, y) : 0;
        }
    }
    // The flag is set only once the alpha bytes are filled in, and before the save that needs
    // them.
    mDIB.setDIBhasAlpha(true);
    ui::Screen::setMousePointer(ui::vbDefault);
    if (GdipSaveDIBAs(mDIB, path, 3))
        Msg(path + QStringLiteral("\r\n\r\nFile saved suceessfully."), ui::vbInformation);
    else
        Msg(QStringLiteral("Failed to save item to PNG."));
    // mDIB is a member that DecodePNGItem uses as well, so it is released after a failed save too.
    mDIB.ClearUp();
}

void frmQvIconMulti::cmdConvertICOToPNG_Click() {
    ConvertSelected(lisIcons(0));
}

void frmQvIconMulti::cmdConvertItem_Click() {
    ConvertSelected(*lisFullList);
}

// ---- rewriting the file ---------------------------------------------------------------------------

bool frmQvIconMulti::ReloadAfterRewrite(const QString &inReopenMessage, const QString &inReloadMessage) {
    // Brings the model back in line with the file just written. On success it returns with mBusy
    // still set, so that handlers stay quiet while the caller rebuilds its lists; the caller must
    // clear it. On failure it has already cleared mBusy, reset the pointer and shown the message.
    mModel.Discard();
    mBusy = true;
    mFileExt = ParseFilePath(gFileToOpen, 7).toUpper();
    // Only an ICO file is opened again through mICO; with another extension, such as that of a
    // cursor file, reading the model is the whole reload.
    if (mFileExt == QLatin1String("ICO") &&
        !mICO.OpenICO(gFileToOpen, 1, gGdiPlusAvailable, true, false, false, kGrey)) {
        mBusy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(inReopenMessage);
        return false;
    }
    if (!ReadModel()) {
        mBusy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(inReloadMessage);
        return false;
    }
    return true;
}

// Removes the selected item from the model, rewrites the file, reloads it and selects a
// neighbouring row. The user has to confirm, as the change goes straight to the file on disk.
void frmQvIconMulti::cmdRemoveItem_Click() {
    if (mBusy || lisFullList->ListIndex() < 0 || lisFullList->ListCount() == 0)
        return;
    if (lisFullList->ListCount() == 1) {
        Msg(QStringLiteral("Cannot delete last item in file."));
        return;
    }
    if (mModel.mHeader.idCount < 1)
        return;
    if (mModel.mHeader.idCount == 1) {
        Msg(QStringLiteral("Not allowed to delete the last icon in file"));
        return;
    }
    const QString k = mIsCursorFile ? QStringLiteral("cursor") : QStringLiteral("icon");
    if (Msg(QStringLiteral("Permanently remove the selected ") + k + QStringLiteral(" from the multi-") + k +
                QStringLiteral(" file.\r\n") + gFileToOpen +
                QStringLiteral("\r\n\r\nSure to remove this item permanently?\r\n\r\n"),
            ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Item and row position are both taken now, because the list is cleared and filled again
    // further down.
    const int32_t r = LineItem(lisFullList->List(lisFullList->ListIndex()));
    const int32_t position = lisFullList->ListIndex();
    // RemoveItem changes the model in memory before anything is written, which is why a failed
    // write below has to discard it and read the file again.
    if (r < 0 || !mModel.RemoveItem(r)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    if (!mModel.WriteMultiItemFile(gFileToOpen)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(QStringLiteral("Failed to update the file for this item."));
        // The old file is as it was: read it again, so that model and lists agree.
        mModel.Discard();
        ReadModel();
        return;
    }
    if (!ReloadAfterRewrite(QStringLiteral("An error has occurred in re-opening file."),
                            QStringLiteral("An error has Occurred in reloading")))
        return;
    BuildItemLists();
    FillFullList();
    mBusy = false;
    // FillFullList selects a row only on its first fill, so the selection after a removal is made
    // here.
    const int32_t n = lisFullList->ListCount();
    if (n > 0) {
        mBusy = true;
        // The row that moved up into the gap is selected, or the new last row. Of five rows,
        // removing position 1 selects 1 again, while removing position 4 leaves n = 4 and selects
        // 3.
        lisFullList->setListIndex(n == 1 ? 0 : position < n ? position : position - 1);
        mBusy = false;
    }
    ui::DoEvents();
    // The selection was set with mBusy up, so the preview is asked for by calling the click
    // handler directly.
    if (n > 0)
        lisFullList_Click();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// ---- results of the add and replace modes ---------------------------------------------------------

void frmQvIconMulti::cmdSaveAdd_Click(int16_t Index) {
    if (lisOtherIcons->ListCount() == 0 && lisIcons(1).ListIndex() < 0) {
        Msg(QStringLiteral("No icon in file listed"));
        return;
    }
    const int32_t p = cboAddToPosition->ListIndex();
    if (p < 0)
        return;
    // The positions run from 0 to the number of items, so a position equal to the total lies
    // behind the last item and is worded as an append.
    const int32_t n = lisIcons(1).ListCount() + lisOtherIcons->ListCount();
    if (Msg((p == n ? QStringLiteral("Append") : QStringLiteral("Insert")) +
                QStringLiteral(" to position ref ") + QString::number(p + 1) +
                QStringLiteral(".   \r\n\r\nConfirm?\r\n"),
            ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    gDialogString = QString::number(Index + 1) + QLatin1Char('/') + QString::number(p);
    Unload();
}

// Leaves the 0-based index of the item to replace in gDialogString and closes the window: choosing
// "3" gives "2". Text that is no number converts to 0, becomes -1 and is refused.
void frmQvIconMulti::cmdSaveReplace_Click() {
    if (cboReplace->ListIndex() < 0)
        return;
    const QString t = cboReplace->List(cboReplace->ListIndex()).trimmed();
    const int32_t index = t.toInt() - 1;
    if (index < 0)
        return;
    if (Msg(QStringLiteral("Replace Item Ref ") + t + QStringLiteral(".   \r\n\r\nConfirm?\r\n"),
            ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    gDialogString = QString::number(index);
    Unload();
}

// ---- reordering -----------------------------------------------------------------------------------

void frmQvIconMulti::cmdReposition_Click() {
    if (mBusy || (lisIcons(0).ListCount() == 0 && lisOtherIcons->ListCount() == 0))
        return;
    ShowPanel(4);
    ToggleOtherSizesPanel(false);
    // The flag must be up before the fill, which uses it once to take over the selection of the
    // edit list and then clears it.
    mRepositionFirstFill = true;
    FillRepositionList();
}

// Button 0 moves up and button 1 moves down. In a list of five, row 0 can only go down and row 4
// only up; with no selection (-1) both buttons are off.
void frmQvIconMulti::UpdateShiftButtons() {
    const int32_t n = lisReposition->ListCount(), r = lisReposition->ListIndex();
    if (n == 0) {
        cmdShift(0).setEnabled(false);
        cmdShift(1).setEnabled(false);
        return;
    }
    cmdShift(0).setEnabled(r > 0);
    cmdShift(1).setEnabled(r >= 0 && r < n - 1);
}

void frmQvIconMulti::FillRepositionList() {
    // ItemRow indexes the model and mLists together, so nothing is filled unless they are the same
    // length; the list then keeps its old rows.
    if (mModel.mHeader.idCount < 1 || mLists.ItemIsPNG.size() != size_t(mModel.Count()))
        return;
    // The old value is restored rather than false, so a caller that is itself busy stays so.
    const bool busy = mBusy;
    mBusy = true;
    lisReposition->Clear();
    lisReposition->setTabStops({40, 75, 115, 145});
    for (int32_t i = 0; i < mModel.Count(); ++i)
        lisReposition->AddItem(ItemRow(i));
    mBusy = busy;
    const int32_t n = lisReposition->ListCount();
    int32_t select = -1;
    if (mRepositionFirstFill) {
        mRepositionFirstFill = false;
        if (n > 0) {
            select = 0;
            ui::ListBox &l0 = lisIcons(0);
            if (l0.ListIndex() >= 0) {
                // The row for the same item is found by comparing the "Ref n" heads. If none
                // matches, the first row stays selected.
                const QString head = l0.List(l0.ListIndex()).left(6);
                for (int32_t i = 0; i < n; ++i)
                    if (lisReposition->List(i).left(6) == head) {
                        select = i;
                        break;
                    }
            }
        }
    }
    lblTotalCount_ForReposition->setCaption(QStringLiteral("Total:  ") + QString::number(n));
    cmdDownReposition->setEnabled(n > 1);
    cmdUpReposition->setEnabled(n > 1);
    cmdRepositionProceed->setEnabled(n > 1);
    if (n == 0)
        picReposition->setPicture(nullptr);
    picReposition->setVisible(n > 0);
    // The selection comes last, once the buttons and picture are set and mBusy is back at its
    // earlier value.
    if (select >= 0)
        lisReposition->setListIndex(select);
    UpdateShiftButtons();
}

// Moves a row by one place, in the list only. The row text keeps its original Ref number, so the
// order of the rows is itself the record of the new sequence, and the file is untouched until
// cmdRepositionProceed_Click.
void frmQvIconMulti::cmdShift_Click(int16_t Index) {
    const int32_t i = lisReposition->ListIndex();
    if (i < 0) {
        Msg(QStringLiteral("No title selected yet"));
        return;
    }
    mBusy = true;
    const int32_t n = lisReposition->ListCount();
    const QString row = lisReposition->List(i);
    if (Index == 0) {
        if (i == 0) {
            mBusy = false;
            return;
        }
        // The copy goes in first and pushes the old row to i + 1. With A B C and i = 2, the insert
        // gives A C B C, and removing row 3 leaves A C B.
        lisReposition->AddItem(row, i - 1);
        lisReposition->RemoveItem(i + 1);
        lisReposition->setListIndex(i - 1);
    } else {
        if (i >= n - 1) {
            mBusy = false;
            return;
        }
        // Going down, the copy is placed behind the next row while the old one still counts, hence
        // i + 2. With A B C and i = 0, the insert gives A B A C, and removing row 0 leaves B A C
        // with the moved row at 1.
        lisReposition->AddItem(row, i + 2);
        lisReposition->RemoveItem(i);
        lisReposition->setListIndex(i + 1);
    }
    UpdateShiftButtons();
    mBusy = false;
}

// This preview has its own image and mask boxes, while the full list shares picImageX and picMaskX
// with ConvertSelected.
void frmQvIconMulti::lisReposition_Click() {
    PreviewListRow(*lisReposition, *picReposition, *lblReposition, *picRepositionImage, *picRepositionMask,
                   false);
}

void frmQvIconMulti::cmdRepositionAbort_Click() {
    const int32_t n = lisReposition->ListCount();
    if (n == 0)
        return;
    bool moved = false;
    // In the original order row j carries Ref j + 1, so a single mismatch means something was
    // moved. Rows moved and then moved back count as unchanged, and no question is asked.
    for (int32_t j = 0; j < n; ++j)
        moved = moved || multiicon::RefNumber(lisReposition->List(j)) != j + 1;
    if (moved && Msg(QStringLiteral("You have made changes to original sequence.  Exit without saving the "
                                    "changes?"),
                     ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    // In mode 4 leaving the reposition panel closes the window; in other modes it goes back to
    // panel 0.
    if (mMode == 4) {
        Unload();
        return;
    }
    ShowPanel(0);
    if (lisOtherIcons->ListCount() > 0)
        ToggleOtherSizesPanel(true);
}

void frmQvIconMulti::cmdRepositionProceed_Click() {
    const int32_t n = lisReposition->ListCount();
    if (n == 0)
        return;
    std::vector<int32_t> order;
    bool moved = false;
    for (int32_t j = 0; j < n; ++j) {
        // order[j] is the old 0-based index of the item that now stands at place j: rows Ref 3,
        // Ref 1, Ref 2 give {2, 0, 1}.
        const int32_t k = multiicon::RefNumber(lisReposition->List(j)) - 1;
        order.push_back(k);
        moved = moved || k != j;
    }
    if (!moved) {
        Msg(QStringLiteral("There is no change in original sequence."), ui::vbExclamation);
        return;
    }
    if (Msg(gFileToOpen +
                QStringLiteral("\r\n\r\nProceed to save repositioned sequence of items in file?\r\n"),
            ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    // The new order is made in a copy of the model and written whole through a temporary file: a
    // failed write leaves the old file as it was.
    MultiIconFile reordered = mModel;
    // The file is written only if Reorder has accepted the list of indices.
    const bool ok = reordered.Reorder(order) && reordered.WriteMultiItemFile(gFileToOpen);
    if (ok)
        Msg(QStringLiteral("Repositioned items sequence in ") + gFileToOpen + QStringLiteral("\r\n"));
    else
        Msg(QStringLiteral("Failed to reposition items sequence in ") + gFileToOpen + QStringLiteral("\r\n"));
    if (mMode == 4) {
        Unload();
        return;
    }
    ShowPanel(0);
    // The reload runs after a failed write too. mModel was never reordered, so in both cases the
    // model is taken from what is really on disk.
    if (!ReloadAfterRewrite(QStringLiteral("An error has occurred in re-opening file."),
                            QStringLiteral("An error has Occurred in reloading."))) {
        Unload();
        return;
    }
    if (lisOtherIcons->ListCount() > 0)
        ToggleOtherSizesPanel(true);
    // ReloadAfterRewrite leaves mBusy set when it succeeds; it is cleared here.
    mBusy = false;
    BuildItemLists();
    if (lisOtherIcons->ListCount() > 0)
        ToggleOtherSizesPanel(true);
}

// ---- the full listing -----------------------------------------------------------------------------

void frmQvIconMulti::cmdFullList_Click(int16_t) {
    if (mBusy || (lisIcons(0).ListCount() == 0 && lisOtherIcons->ListCount() == 0))
        return;
    ShowPanel(3);
    ToggleOtherSizesPanel(false);
    // The state of the add button is read before FillFullList, which enables that button; the
    // before/after choice is shown only if adding was already possible.
    const bool adding = cmdAddItem->Enabled();
    optAddBeforeAfter(0).setVisible(adding);
    optAddBeforeAfter(1).setVisible(adding);
    mFullListFirstFill = true;
    FillFullList();
}

// Fills the list much as FillRepositionList does, and also sets the buttons by the number of rows.
// It is called when the panel opens and again after each removal or insertion.
void frmQvIconMulti::FillFullList() {
    if (mModel.mHeader.idCount < 1 || mLists.ItemIsPNG.size() != size_t(mModel.Count()))
        return;
    // cmdRemoveItem_Click and AddItemBytes call this with mBusy already set, and rely on it still
    // being set on return.
    const bool busy = mBusy;
    mBusy = true;
    lisFullList->Clear();
    lisFullList->setTabStops({40, 75, 115, 145});
    if (mIsCursorFile)
        lblFullListHeader(1).setCaption(QStringLiteral("Full Listing - Browse / Save / Delete / Add"));
    for (int32_t i = 0; i < mModel.Count(); ++i)
        lisFullList->AddItem(ItemRow(i));
    mBusy = busy;
    const int32_t n = lisFullList->ListCount();
    int32_t select = -1;
    // Only on opening the panel is a row chosen here. After a rewrite the callers decide, as they
    // know where the removed or added item was.
    if (mFullListFirstFill) {
        mFullListFirstFill = false;
        if (n > 0) {
            select = 0;
            ui::ListBox &l0 = lisIcons(0);
            if (l0.ListIndex() >= 0) {
                const QString head = l0.List(l0.ListIndex()).left(6);
                for (int32_t i = 0; i < n; ++i)
                    if (lisFullList->List(i).left(6) == head) {
                        select = i;
                        break;
                    }
            }
        }
    }
    lblTotalCount_ForFullList->setCaption(QStringLiteral("Total:  ") + QString::number(n));
    cmdUpFullList->setEnabled(n > 1);
    cmdDownFullList->setEnabled(n > 1);
    // Removing needs at least two rows, as the last item of a file may not go. Converting is not
    // offered for cursor files.
    cmdRemoveItem->setEnabled(n > 1);
    cmdAddItem->setEnabled(true);
    cmdSaveItem->setEnabled(n >= 1);
    cmdSaveAll->setEnabled(n > 1);
    cmdConvertItem->setEnabled(!mIsCursorFile && n >= 1);
    if (n == 0)
        picFullList->setPicture(nullptr);
    picFullList->setVisible(n > 0);
    if (select >= 0)
        lisFullList->setListIndex(select);
}

void frmQvIconMulti::lisFullList_Click() {
    PreviewListRow(*lisFullList, *picFullList, *lblFullList, *picImageX, *picMaskX, true);
}

// In mode 3 the full list is all the window was opened for, so returning closes it. Otherwise it
// goes back to panel 0, provided there is an item to edit there.
void frmQvIconMulti::cmdFullListReturn_Click() {
    if (mMode == 3) {
        Unload();
        return;
    }
    if (lisIcons(0).ListCount() == 0) {
        // With mNoEditableItems set the window closes without asking, because the question is then
        // not evaluated. If the user answers no, the full list stays open.
        if (mNoEditableItems ||
            Msg(QStringLiteral(
                    "There is no icon item between 8x8 and 128x128 to load for editing.\r\n\r\nExit the "
                    "multi-item listing?"),
                ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
            Unload();
        return;
    }
    ShowPanel(0);
    const int32_t a = lisIcons(0).ListCount(), b = lisOtherIcons->ListCount();
    lblTotal->setCaption(QStringLiteral("Total:  ") + QString::number(a + b) + QStringLiteral("   (") +
                         QString::number(a) + QStringLiteral(" in box above and ") + QString::number(b) +
                         QStringLiteral(" in box below)"));
    lisIcons_Click(0);
    if (b > 0)
        ToggleOtherSizesPanel(true);
}

// Accepts only a non-interlaced 256x256 PNG with 8-bit RGBA samples. The mPNG fields are filled
// before the last tests, so they may also describe a refused image. Data cut off inside the header
// is refused without a message.
bool frmQvIconMulti::ValidatePNGForIcon(const std::vector<uint8_t> &inBytes) {
    static const uint8_t sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (inBytes.size() < 8 || !std::equal(sig, sig + 8, inBytes.begin())) {
        Msg(QStringLiteral("Data does not have PNG signature or file contains multi items."));
        return false;
    }
    // After the 8-byte signature come the first chunk's 4-byte length and 4-byte name, so the name
    // "IHDR" takes bytes 12 to 15.
    if (inBytes.size() < 16)
        return false;
    if (!(inBytes[12] == 'I' && inBytes[13] == 'H' && inBytes[14] == 'D' && inBytes[15] == 'R')) {
        Msg(QStringLiteral("Data does not have PNG IHDR header."));
        return false;
    }
    uint32_t w = 0, h = 0;
    // 29 bytes are the signature (8), the chunk's length and name (8) and the 13 bytes of IHDR
    // data, of which the last, at offset 28, is read below.
    if (inBytes.size() < 29 || !MultiIconFile::PNGItemSize(inBytes, w, h))
        return false;
    // The full 32-bit width and height: a PNG 65,792 pixels wide is no 256-pixel one.
    mPNGWidth = int32_t(std::min<uint32_t>(w, 0x7FFFFFFF));
    // Each side is capped at 0x7FFFFFFF so that the signed member cannot turn negative. The size
    // test below uses the uncapped values.
    mPNGHeight = int32_t(std::min<uint32_t>(h, 0x7FFFFFFF));
    // In the IHDR data the width and height take bytes 16 to 23, followed by bit depth at 24,
    // colour type at 25 and the interlace method at 28.
    mPNGBitDepth = inBytes[24];
    mPNGColorType = inBytes[25];
    mPNGInterlaced = inBytes[28] == 1;
    if (mPNGInterlaced) {
        Msg(QStringLiteral("Interlaced PNG not allowed in ICO file."));
        return false;
    }
    if (w != 256 || h != 256) {
        Msg(QStringLiteral("Incoming PNG width/height not 256x256 pixels.  Item unallowable.\r\n"),
            ui::vbInformation);
        return false;
    }
    // Colour type 6 is RGB with alpha; at 8 bits a channel that makes 32 bits per pixel.
    if (mPNGBitDepth == 8 && mPNGColorType == 6)
        return true;
    Msg(QStringLiteral("Incoming PNG BitDepth <> 8 or ColorType <> 6.  Item unallowable.\r\n"),
        ui::vbInformation);
    return false;
}

// Decodes the stream to prove that it forms an image and to find the depth for its directory
// entry. A result of 0 means it could not be decoded, and the message has then been shown.
int16_t frmQvIconMulti::DecodePNGItem(const std::vector<uint8_t> &inBytes) {
    bool alpha = false;
    if (!LoadPNGItemToDIB(inBytes, mDIB, alpha, gdi::kIconItemLimit, 0xFFFFFF)) {
        ui::MsgBox(QStringLiteral("Failed to process PNG stream to form an image."), ui::vbOKOnly, kTitle);
        return 0;
    }
    const int32_t w = mDIB.DIBWidth(), h = mDIB.DIBHeight(), stride = mDIB.BytesPerScanline();
    const uint8_t *bits = mDIB.DIBBitsPtr();
    // One partly transparent pixel is enough to call for 32 bits, so the scan stops there. Alphas
    // of only 0 and 255 need no more than a mask, so the depth is then judged from the colours.
    // Row order does not matter to this search.
    if (mDIB.DIBbpp() == 32 && bits)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t a = bits[size_t(y) * size_t(stride) + size_t(4 * x + 3)];
                if (a >= 1 && a <= 254)
                    return 32;
            }
    const int16_t b = mDIB.BPPperActualDIB(mDIB, true);
    // Depths other than 4, 8, 24 and 32 are reported as 32; a count of 1, for example, becomes 32.
    return b == 4 || b == 8 || b == 24 || b == 32 ? b : 32;
}

// The last step of every way of adding: places the item next to the selected row, writes the file,
// reloads it and selects the new item.
void frmQvIconMulti::AddItemBytes(std::vector<uint8_t> inBytes, IconDirEntry inEntry) {
    // A negative result from LineItem is raised to 0, so the place is always counted from an
    // existing item.
    const int32_t p = std::max(
        0, LineItem(lisFullList->ListIndex() >= 0 ? lisFullList->List(lisFullList->ListIndex()) : QString()));
    // With Ref 3 selected p is 2, so "before" inserts at 2 and "after" at 3. After the last of
    // five items the place is 5, which appends; std::min keeps it from going past the end.
    const int32_t n = optAddBeforeAfter(0).Value() ? p : std::min(p + 1, mModel.Count());
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The insertion is made in a copy: a failed write leaves model, file and lists as they were.
    MultiIconFile grown = mModel;
    if (!grown.InsertItem(n, inEntry, std::move(inBytes)) || !grown.WriteMultiItemFile(gFileToOpen)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        Msg(QStringLiteral("Failed to save back to original file with inserted new item."));
        return;
    }
    if (!ReloadAfterRewrite(QStringLiteral("An error has occurred in re-opening file."),
                            QStringLiteral("An error has Occurred in loading.")))
        return;
    BuildItemLists();
    FillFullList();
    // mBusy is cleared before the selection is set, unlike in cmdRemoveItem_Click, which keeps it
    // up and calls the click handler itself.
    mBusy = false;
    // The list has one row per item in file order, so the insertion index is also the new item's
    // row.
    if (lisFullList->ListCount() > 0)
        lisFullList->setListIndex(std::min(n, lisFullList->ListCount() - 1));
    ui::Screen::setMousePointer(ui::vbDefault);
}

// An incoming file takes one of three ways: a .png file, an icon file whose item is a PNG, or a
// file with one bitmap item. The first two meet in addPNG, and all three end in AddItemBytes.
void frmQvIconMulti::cmdAddItem_Click() {
    if (mBusy)
        return;
    if (!gGdiPlusAvailable) {
        Msg(kNoGdiplus);
        return;
    }
    if (!gDialog)
        return;
    const QString path = gDialog->ShowOpen(int32_t(hWnd()), QString(),
                                           mIsCursorFile ? QStringLiteral("(*.cur)|*.cur")
                                                         : QStringLiteral("(*.ico)|*.ico|(*.png)|*.png"),
                                           false, true, false, true, 1);
    // The shortest usable path is one letter and an extension, such as "a.ico". A cancelled
    // dialog's empty path ends here as well.
    if (path.size() < 5)
        return;
    auto pngCount = [this] {
        int32_t c = 0;
        for (bool b : mLists.ItemIsPNG)
            c += b ? 1 : 0;
        return c;
    };
    auto readAll = [](const QString &file, std::vector<uint8_t> &out) {
        QFile f(file);
        // Empty files and files above 64 MiB (67,108,864 bytes) are refused before any of the data
        // is read.
        if (!f.open(QIODevice::ReadOnly) || f.size() <= 0 || f.size() > (int64_t(64) << 20))
            return false;
        const QByteArray b = f.readAll();
        out.assign(b.begin(), b.end());
        return !out.empty();
    };
    auto addPNG = [&](std::vector<uint8_t> bytes) {
        // Validation must come first: besides refusing unsuitable data it sets mPNGWidth and
        // mPNGHeight, which the directory entry below is built from.
        if (!ValidatePNGForIcon(bytes))
            return;
        const int16_t bpp = DecodePNGItem(bytes);
        if (bpp == 0)
            return; // an undecodable stream is refused after its message
        IconDirEntry e;
        // A side of 256 does not fit the directory's single byte and is stored as 0. Validation
        // admits only 256x256, so both sides become 0 here.
        e.bWidth = mPNGWidth < 256 ? uint8_t(mPNGWidth) : 0;
        e.bHeight = mPNGHeight < 256 ? uint8_t(mPNGHeight) : 0;
        e.wPlanes = 1;
        e.wBitCount = uint16_t(bpp);
        // The length has to be taken before the vector is moved into AddItemBytes.
        e.dwBytesInRes = uint32_t(bytes.size());
        AddItemBytes(std::move(bytes), e);
    };
    if (path.right(4).toUpper() == QLatin1String(".PNG")) {
        // A file takes at most four PNG items. The flags need counting only if the list has at
        // least four rows.
        if (lisFullList->ListCount() > 3 && pngCount() >= 4) {
            Msg(QStringLiteral("Current file already has ") + QString::number(pngCount()) +
                QStringLiteral(" PNG items."));
            return;
        }
        std::vector<uint8_t> bytes;
        if (!readAll(path, bytes)) {
            Msg(QStringLiteral("Failed to open incoming file."));
            return;
        }
        addPNG(std::move(bytes));
        return;
    }
    const QString kind = mIsCursorFile ? QStringLiteral("cursor") : QStringLiteral("icon");
    ICONDIR hdr;
    std::vector<ICONDIRENTRY> entries;
    const QStringList f = GetIconFileSummary(path, hdr, entries, false, false).split(QLatin1Char('/'));
    // Fields up to number 9 are read below, so a shorter summary is refused before any of them is
    // touched.
    if (f.size() < 10) {
        Msg(QStringLiteral("Invalid Icon file."));
        return;
    }
    if ((f[0] == QLatin1String("0") || f[1] == QLatin1String("0")) && f[9] == QLatin1String("0")) {
        Msg(QStringLiteral("Invalid Icon file."));
        return;
    }
    // A ninth field other than "0" sends the file the PNG way.
    if (f[9] != QLatin1String("0")) {
        if (lisFullList->ListCount() > 3 && pngCount() >= 4) {
            Msg(QStringLiteral("The current file already has ") + QString::number(pngCount()) +
                QStringLiteral(" PNG items."));
            return;
        }
        std::vector<uint8_t> bytes;
        if (!readAll(path, bytes)) {
            Msg(QStringLiteral("Failed to open incoming file."));
            return;
        }
        // The icon header takes 6 bytes and one directory entry 16, so in a file with one item the
        // PNG starts at byte 22. With more items another entry stands there, and the signature
        // test in ValidatePNGForIcon refuses it. std::min keeps the erase within a shorter file.
        bytes.erase(bytes.begin(), bytes.begin() + std::min<size_t>(22, bytes.size()));
        addPNG(std::move(bytes));
        return;
    }
    if (f[0] != QLatin1String("1") || f[1] != QLatin1String("1")) {
        Msg(QStringLiteral("Incoming file is a multi-") + kind + QStringLiteral(" file."));
        return;
    }
    // The summary gives a side of 256 as 0, as the directory does.
    const int32_t w = f[3].toInt() == 0 ? 256 : f[3].toInt(), h = f[4].toInt() == 0 ? 256 : f[4].toInt();
    const int32_t colors = f[7].toInt(), b = f[8].toInt();
    const int32_t expected = CalcIconEntryBytesByColors(colors, b, w, h);
    // An item with the same size and the same measured depth as an existing one is refused. PNG
    // items are skipped, so a 256x256 bitmap can stand beside a 256x256 PNG.
    for (int32_t i = 0; i < lisFullList->ListCount(); ++i) {
        const int32_t k = LineItem(lisFullList->List(i));
        if (k < 0 || mLists.ItemIsPNG[size_t(k)])
            continue;
        if (ItemWidth(k) == w && ItemHeight(k) == h && mLists.ItemActualBPP[size_t(k)] == b) {
            Msg(QString::number(w) + QStringLiteral(" x ") + QString::number(h) + QStringLiteral("    ") +
                    QString::number(b) +
                    QStringLiteral(" BPP\r\n\r\nCurrent file already has an item of identical size and color "
                                   "depth."),
                ui::vbInformation);
            return;
        }
    }
    // The incoming item through the model's checked reader; the byte count its directory codes is
    // tested here against the count its size and depth need.
    MultiIconFile incoming;
    if (!incoming.ReadIconFileDirectory(path, [](const QString &) { return true; }) || incoming.Count() < 1) {
        Msg(QStringLiteral("Failed to open this file"));
        return;
    }
    IconDirEntry e = incoming.mEntries[0];
    // One count is signed and the other unsigned, so both are widened to 64 bits; a negative
    // expected value then cannot match a large stored one.
    if (int64_t(expected) != int64_t(e.dwBytesInRes)) {
        Msg(QStringLiteral(
                "No. of bytes coded in icon directory is incorrect.  Unsuitable file to add.\r\n\r\n") +
            QString::number(expected) + QStringLiteral(" coded as ") + QString::number(e.dwBytesInRes) +
            QStringLiteral(
                "\r\n\r\n(You may correct it by loading it to Icon Editor and  saving it back there.) "));
        return;
    }
    std::vector<uint8_t> item = std::move(incoming.mItemBytes[0]);
    // In an icon's directory entry these two fields hold planes and bit count, and the depth is
    // taken from the bitmap header, at offset 14. In a cursor's entry the same fields hold the
    // hotspot, so they must be left as they are.
    if (!mIsCursorFile && item.size() > 14) {
        e.wPlanes = 1;
        e.wBitCount = item[14];
    }
    AddItemBytes(std::move(item), e);
}

// ---- animated-cursor groups -----------------------------------------------------------------------

void frmQvIconMulti::FillANIGroupList() {
    lisANI->Clear();
    lisANI->setTabStops({50});
    for (int32_t g = 0; g < mANIGroupCount && g < 32767; ++g) {
        int32_t w = 0, h = 0;
        mANI.GetFrameWidthAndHeight(mFileSpec, w, h, g);
        if ((w == 32 && h == 32) || (w == 48 && h == 48))
            lisANI->AddItem(QStringLiteral("Ref ") + QString::number(g + 1) + QStringLiteral("  \t") +
                            QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    }
    ui::DoEvents();
    if (lisANI->ListCount() == 0)
        picFrameImage->setPicture(nullptr);
    else
        lisANI->setListIndex(0);
    cmdANIselect->setEnabled(lisANI->ListCount() > 0);
}

void frmQvIconMulti::lisANI_Click() {
    if (mBusy || lisANI->ListIndex() < 0)
        return;
    // The group comes from the row's Ref number, not from its position, because groups of other
    // sizes have been left out of the list.
    const int32_t g = multiicon::RefNumber(lisANI->List(lisANI->ListIndex())) - 1;
    int32_t w = 0, h = 0;
    mANI.GetFrameWidthAndHeight(mFileSpec, w, h, g);
    if (!((w == 32 && h == 32) || (w == 48 && h == 48)))
        return;
    picFrameImage->setPicture(nullptr);
    SizePictureBoxClient(*picFrameImage, w, h);
    // Centres the picture on the label: with the label at 100 and 64 wide, a picture 48 wide goes
    // to 100 + 8 = 108.
    picFrameImage->Move(lblFrameImage->Left() + (lblFrameImage->Width() - picFrameImage->Width()) / 2,
                        lblFrameImage->Top() + (lblFrameImage->Height() - picFrameImage->Height()) / 2);
    picFrameImage->Cls();
    mANI.FrameDraw(picFrameImage->hDC(), 0, clsCurANI::DI_NORMAL, w, h, -1);
    picFrameImage->setPicture(picFrameImage->Image());
}

// Leaves the chosen group and its size in gDialogString and closes the window. The row "Ref 3",
// tab, "32 x 32" gives "2/32/32", with the group 0-based.
void frmQvIconMulti::cmdANIselect_Click() {
    if (lisANI->ListIndex() < 0)
        return;
    const QString row = lisANI->List(lisANI->ListIndex());
    const int32_t g = multiicon::RefNumber(row) - 1;
    const QStringList size = row.section(QLatin1Char('\t'), 1).split(QStringLiteral(" x "));
    // The size is read back from the row's text, so a row that does not split into exactly two
    // parts is ignored.
    if (g < 0 || size.size() != 2)
        return;
    gDialogString =
        QString::number(g) + QLatin1Char('/') + size[0].trimmed() + QLatin1Char('/') + size[1].trimmed();
    Unload();
}
