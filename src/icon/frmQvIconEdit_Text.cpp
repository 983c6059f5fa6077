// The Text menu: a line of text written by the single-line text window in its icon-editor mode,
// placed as a floating region at the icon's top-left corner, painted through its mask, rewritten in
// place by a click of another button inside it, and committed or cancelled by the question before
// the next text.
#include "icon/frmQvIconEdit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screen.h"

namespace {

const QString kTitle = QStringLiteral("Quillora");

} // namespace

void frmQvIconEdit::buildTextMenu() {
    mnuText.setCaption(QStringLiteral("&Text"));
    static const char *caps[6] = {
        "&Ordinary ....", "&Hollow ....",  "E&mbossed  (On Non-White) ....", "E&ngraved  (On Non-White) ....",
        "&Shadowed ....", "&Bordered ...."};
    for (int16_t i = 0; i <= 5; ++i)
        mnuTextSub.Add(i, mnuText).setCaption(QString::fromLatin1(caps[i]));
    mnuText.Click.connect([this] { mnuText_Click(); });
    mnuTextSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuTextSub_Click(i); });
}

void frmQvIconEdit::mnuText_Click() {
    const bool e = Containers[size_t(CurrentContainer)].InEditingArea;
    for (int16_t i = 0; i <= 5; ++i)
        mnuTextSub(i).setEnabled(e);
}

void frmQvIconEdit::mnuTextSub_Click(int16_t Index) {
    if (!Containers[size_t(CurrentContainer)].InEditingArea || Index < 0 || Index > 5)
        return;
    if (!fraPanel(0).Visible())
        ShowPanel(0);
    if (RegionExists && RegionIsPasted && RegionIsText) {
        const QString q = QStringLiteral("Current text not fixed yet, commmit it?\r\n\r\n(If you select No, "
                                         "current text will be cancelled.)\r\n");
        const int16_t a = ui::MsgBox(q, ui::vbYesNoCancel, kTitle);
        if (a == ui::vbYes) {
            // The text is already in the planes: one undo step records it, and the region ends
            // without being placed a second time.
            SaveUndoSnapshot();
            RegionExists = false;
            EndRegion();
        } else if (a == ui::vbNo) {
            // Undo as the Edit menu does it: the floating text is recorded as the newest state, which
            // is then undone to the state saved before the text was placed.
            SaveUndoSnapshot();
            UndoToSnapshot(int16_t(UndoList.size() - 1), false);
            MagnifyIcon();
        } else {
            return;
        }
        RegionIsText = false;
    }
    gImageWidth = num::CLng(picImage.ScaleWidth());
    gImageHeight = num::CLng(picImage.ScaleHeight());
    gTextAllowTranslucency = 0;
    gTextWriteStyle = Index;
    InsertTextAsRegion(true);
}

void frmQvIconEdit::InsertTextAsRegion(bool inNew) {
    if (inNew)
        DeselectAllTools();
    gDialogMode = 2;
    ui::Screen::setMousePointer(ui::vbHourglass);
    gCancelFlag = 0;
    const bool shown = WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro"));
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    SetFocus();
    if (!shown || gCancelFlag != 0)
        return;
    if (!picImageRegion.Picture() || !picMaskRegion.Picture()) {
        ui::MsgBox(QStringLiteral("Text writing has been unsuccessful."), ui::vbOKOnly, kTitle);
        return;
    }
    picDisp.Cls();
    int32_t x = 0, y = 0;
    if (inNew) {
        SaveUndoSnapshot();
        imgTool_Click(kToolRegion);
    } else {
        CopyPictureBoxImage(picImageSnap, picImage);
        CopyPictureBoxImage(picMaskSnap, picMask);
        ComposeIcon();
        RegionExists = false;
        RegionPlaced = false;
        MagnifyIcon();
        if (RegionLeft >= 0 && RegionTop >= 0) {
            x = RegionLeft;
            y = RegionTop;
        }
    }
    const int32_t tw = num::CLng(picImageRegion.ScaleWidth()), th = num::CLng(picImageRegion.ScaleHeight());
    RegionLeft = x;
    RegionTop = y;
    RegionRight = x + tw - 1;
    RegionBottom = y + th - 1;
    // The planes as they are under the text.
    MatchPictureBoxSize(picImage, picImageSnap);
    MatchPictureBoxSize(picMask, picMaskSnap);
    CopyPictureBoxImage(picImage, picImageSnap);
    CopyPictureBoxImage(picMask, picMaskSnap);
    Containers[size_t(CurrentContainer)].Changed = true;
    RegionIsText = true;
    RegionIsPasted = true;
    RegionExists = true;
    RegionIsTransparent = true;
    PlaceTextRegion();
    Timer1.setEnabled(true);
}

void frmQvIconEdit::PlaceTextRegion() {
    CopyPictureBoxImage(picImageSnap, picImage);
    CopyPictureBoxImage(picMaskSnap, picMask);
    const int tw = num::CLng(picImageRegion.ScaleWidth()), th = num::CLng(picImageRegion.ScaleHeight());
    // Clipped by the icon's edges: the text's mask ANDed into both planes, then its colours XORed.
    gdi::BitBlt(picImage.hDC(), RegionLeft, RegionTop, tw, th, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(picImage.hDC(), RegionLeft, RegionTop, tw, th, picImageRegion.hDC(), 0, 0, gdi::SRCINVERT);
    gdi::BitBlt(picMask.hDC(), RegionLeft, RegionTop, tw, th, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    ComposeIcon();
    MagnifyIcon();
    RegionPlaced = true;
}

bool frmQvIconEdit::TextReEditAt(int16_t Button, float X, float Y) {
    if (Button == 1 || !(RegionExists && RegionIsPasted && RegionIsText))
        return false;
    const float z = float(gIconCellSize);
    const float l = RegionLeft * z, t = RegionTop * z, r = (RegionRight + 1) * z, b = (RegionBottom + 1) * z;
    if (X < l || X > r || Y < t || Y > b)
        return false;
    InsertTextAsRegion(false);
    return true;
}
