// The icon editor's File menu entry "Create New Multi-Icon File From Icons In Panel": the occupied
// containers' planes, thumbnails and depths go to the new multi-icon file window, and after it the
// file written heads the recent files and its containers count as saved.
#include "icon/editor/frmQvIconEdit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/iconfiles/frmQvIconMultiNew.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"

namespace {

// The target is sized before the blit so that all inW by inH pixels have somewhere to land.
// Setting the picture from the image then keeps the copied pixels as the box's picture.
void CopyPicture(ui::PictureBox &inFrom, ui::PictureBox &inTo, int32_t inW, int32_t inH) {
    SizePictureBoxClient(inTo, inW, inH);
    gdi::BitBlt(inTo.hDC(), 0, 0, inW, inH, inFrom.hDC(), 0, 0, gdi::SRCCOPY);
    inTo.setPicture(inTo.Image());
}

} // namespace

void frmQvIconEdit::ShowNewMultiIconWindow() {
    auto form = WindowRegistry::NewForm(QStringLiteral("frmQvIconMultiNew"));
    if (!form) {
        WindowRegistry::ReportNotAvailable(QStringLiteral("frmQvIconMultiNew"));
        return;
    }
    auto &w = static_cast<frmQvIconMultiNew &>(*form);
    w.lisEntries->Clear();
    // One slot per container as index, width, height and depth. An index of -1 marks an empty
    // container.
    std::array<std::array<int32_t, 4>, 6> info{};
    clsICO counter;
    for (int16_t i = 0; i < kContainers && i < 6; ++i) {
        const IconContainer &c = Containers[size_t(i)];
        if (!c.Occupied) {
            info[size_t(i)] = {-1, 0, 0, 0};
            continue;
        }
        const int32_t cw = c.IconWidth, ch = c.IconHeight;
        CopyPicture(picPanelImage(i), w.picPanelImage(i), cw, ch);
        CopyPicture(picPanelMask(i), w.picPanelMask(i), cw, ch);
        CopyPicture(picPanelShow(i), w.picPanelShow(i), int32_t(picPanelShow(i).ScaleWidth()),
                    int32_t(picPanelShow(i).ScaleHeight()));
        const Array2D<uint8_t> &alpha = StoredAlpha[size_t(i)];
        int32_t depth;
        // The stored alpha counts only if its first bound fits the width, 31 for a 32 pixel icon.
        // Otherwise the depth comes from the colours.
        if (c.HasAlpha && alpha.dimensioned() && alpha.ubound(1) == cw - 1) {
            depth = 32;
        } else {
            // Counts on the window's copy, so CopyPicture must have run. A count of 16 gives depth
            // 4, and a count other than 2, 16 or 256 gives 24.
            const int32_t colors = counter.GetColorBitCount_Image(w.picPanelImage(i));
            depth = colors == 2 ? 1 : colors == 16 ? 4 : colors == 256 ? 8 : 24;
        }
        info[size_t(i)] = {i, cw, ch, depth};
    }
    if (w.CopyIconInfo(info))
        form->Show(ui::vbModal);
    if (form->IsLoaded())
        form->Unload();
    if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen)) {
        AddToIconFileHistory(gFileToOpen);
        // "0/1" marks containers 0 and 1 as saved. Empty parts are skipped because toInt would
        // turn them into 0 and clear container 0.
        for (const QString &k : gDialogString.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const int32_t i = k.toInt();
            if (i >= 0 && i < kContainers)
                Containers[size_t(i)].Changed = false;
        }
    }
}
