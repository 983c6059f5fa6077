// The Text menu: a line of text written by the single-line text window in its icon-editor mode,
// placed as a floating region at the icon's top-left corner, painted through its mask, rewritten in
// place by a click of another button inside it, and committed or cancelled by the question before
// the next text.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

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
    // Only what the text window hands over this time may be placed: the buffers are emptied while it
    // is open. A re-edit keeps the floating text's pictures to put them back when nothing comes.
    const gdi::PicturePtr oldImage = picImageRegion.Picture(), oldMask = picMaskRegion.Picture();
    picImageRegion.setPicture(nullptr);
    picMaskRegion.setPicture(nullptr);
    auto keepOld = [&] {
        if (inNew)
            return;
        picImageRegion.setPicture(oldImage);
        picMaskRegion.setPicture(oldMask);
    };
    gDialogMode = 2;
    ui::Screen::setMousePointer(ui::vbHourglass);
    gCancelFlag = 0;
    const bool shown = WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro"));
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    SetFocus();
    if (!shown || gCancelFlag != 0) {
        keepOld();
        return;
    }
    if (!picImageRegion.Picture() || !picMaskRegion.Picture()) {
        keepOld();
        ui::MsgBox(QStringLiteral("Text writing has been unsuccessful."), ui::vbOKOnly, kTitle);
        return;
    }
    picDisp.Cls();
    float x = 0, y = 0;
    if (inNew) {
        SaveUndoSnapshot();
        imgTool_Click(kToolRegion);
    } else {
        // The icon as it was under the old text; the new one starts at the old one's corner unless
        // that lies outside the icon.
        CopyPictureBoxImage(picImageSnap, picImage);
        CopyPictureBoxImage(picMaskSnap, picMask);
        ComposeIcon();
        RegionExists = false;
        RegionPlaced = false;
        MagnifyIcon();
        if (IconRectX1 >= 0 && IconRectY1 >= 0) {
            x = float(num::CLng(IconRectX1));
            y = float(num::CLng(IconRectY1));
        }
    }
    SetRegionRectFromPicture(picImageRegion, x, y);
    ComputeRegionDragLimits();
    SetRegionStartPoint(RegionLeft, RegionTop);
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
    PlaceRegionOnImage();
    Timer1.setEnabled(true);
}

bool frmQvIconEdit::TextReEditAt(int16_t Button, float X, float Y) {
    if (Button == 1 || !(RegionExists && RegionIsPasted && RegionIsText))
        return false;
    if (X < RegionLeft || X > RegionRight || Y < RegionTop || Y > RegionBottom)
        return false;
    InsertTextAsRegion(false);
    return true;
}

ui::PictureBox &frmQvIconEdit::TextPictureBox() {
    return picImageRegion;
}

ui::PictureBox &frmQvIconEdit::TextMaskBox() {
    return picMaskRegion;
}
