// The document's Text menu: six items open the single-line text window with a write style, one
// the multi-line window and one the Unicode window; the text they hand back in picTemp and
// picTempMask floats on the canvas as a translucent region marked as placed text, and a right
// click on it reopens the window that made it to replace it in place.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

bool holdsPicture(const ui::PictureBox &b) {
    return b.Picture() != nullptr;
}

} // namespace

void frmQuillora::showTextWindow(const QString &inName) {
    // A window that cannot be shown, or one closed without its Proceed, changes nothing. While it
    // is up and until its events are through, the document's return to the front is not a new
    // activation: the floating text and the view stay as they are.
    gCancelFlag = -1;
    ++ownModal_;
    WindowRegistry::ShowModal(inName);
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    --ownModal_;
    SetFocus();
}

void frmQuillora::buildTextMenu() {
    mnuText.setCaption(QStringLiteral("Te&xt"));
    addMenuItems(mnuTextSub, mnuText,
                 {"&Ordinary ....", "&Hollow ....", "E&mbossed  (On Non-White) ....",
                  "E&ngraved  (On Non-White) ....", "&Shadowed ....", "&Bordered ....", "-",
                  "Multi-Line &Entry ....", "-", "&Chinese/Japanese/Korean Input ...."});
    mnuText.Click.connect([this] { mnuText_Click(); });
    mnuTextSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuTextSub_Click(i); });
}

void frmQuillora::mnuText_Click() {
    const bool image = Viewport.DIB.DIBhDIB() != 0;
    const bool fitIn = MainWindowHost().FitInValue() == 1;
    for (int16_t i = 0; i <= mnuTextSub.UBound(); ++i)
        if (!mnuTextSub(i).IsSeparator())
            mnuTextSub(i).setEnabled(image && !fitIn);
    if (gWinVersion < 6)
        mnuTextSub(9).setEnabled(false);
}

int16_t frmQuillora::textOpacity() const {
    if (!mLastTextWindowOther)
        return gTextTranslucency;
    return mLastTextWindowUnicode ? gTextPro3Translucency : gTextPro2Translucency;
}

bool frmQuillora::layFloatingText(int32_t inX, int32_t inY) {
    if (!holdsPicture(picTemp) || !holdsPicture(picTempMask)) {
        DIBtemp.ClearUp();
        ui::MsgBox(QStringLiteral("Text writing has been unsuccessful."), ui::vbOKOnly, kTitle);
        return false;
    }
    const int16_t opacity = textOpacity();
    Viewport.setRegionTransparent(false);
    Viewport.setRegionTranslucent(true);
    Viewport.setTranslucentTransparent(true);
    Viewport.setTranslucentPercent(opacity);
    const int32_t W = num::CLng(picTemp.ScaleWidth()), H = num::CLng(picTemp.ScaleHeight());
    Viewport.DIBregion.CreateDIBFromPic(picTemp.Picture().get(), true);
    Viewport.DIBmask.CreateDIBFromPic(picTempMask.Picture().get(), true);
    if (Viewport.DIBregion.DIBhDIB())
        Viewport.setTransparentColor(int32_t(gdi::GetPixel(Viewport.DIBregion.DIBhDC(), 0, 0)));
    const int32_t M = Viewport.Magnify();
    Viewport.PrepareRegionDragging(inX, inY, inX + M * (W - 1), inY + M * (H - 1));
    if (opacity >= 100)
        Viewport.ViewportPicPaint();
    else
        Viewport.UpdateRegionDragging_Process_Translucent();
    return true;
}

void frmQuillora::mnuTextSub_Click(int16_t Index) {
    AbortUnfinishedShape();
    if (Index == 9 && gWinVersion < 6)
        return;
    if (!Viewport.DIB.DIBhDIB())
        return;
    if (Index < 0 || Index > 9 || Index == 6 || Index == 8)
        return;
    IMainWindowHost &host = MainWindowHost();
    if (host.FitInValue() == 1) {
        if (ui::MsgBox(QStringLiteral("Cannot add text in Fit-In screen.  Change to actual-size screen?\r\n"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
        if (IMenuHost *frame = host.MenuHost()) {
            frame->setFitInChecked(false); // its handler brings the document back to actual size
        } else {
            Viewport.setFitInView(0);
            Viewport.ViewportResize();
        }
    }
    if (Viewport.PasteOnText() &&
        ui::MsgBox(QStringLiteral(
                       "Enter a new text?\r\n\r\n(Will commit current text if you select Yes.  If you are "
                       "to modify\r\ncurrent text, select No, and then right click on text region.)\r\n\r\n"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    UnloadToolWindows();
    CommitFloatingRegion();
    picTemp.setPicture(nullptr);
    gImageWidth = Viewport.DIB.DIBWidth();
    gImageHeight = Viewport.DIB.DIBHeight();
    gTextWriteStyle = Index;
    gTextAllowTranslucency = -1;
    gDialogMode = 0;
    QString window;
    if (Index <= 5) {
        mLastTextWindowOther = false;
        window = QStringLiteral("frmQvTextPro");
    } else if (Index == 7) {
        mLastTextWindowOther = true;
        mLastTextWindowUnicode = false;
        window = QStringLiteral("frmQvTextPro2");
    } else {
        mLastTextWindowOther = true;
        mLastTextWindowUnicode = true;
        window = QStringLiteral("frmQvTextPro3");
    }
    showTextWindow(window);
    if (gCancelFlag != 0)
        return;
    if (!holdsPicture(picTemp) || !holdsPicture(picTempMask)) {
        layFloatingText(0, 0); // says so
        return;
    }
    prepareRedo();
    Viewport.setCanvasOp(11);
    Do_imgToolsClick(14);
    Viewport.setPasteOnText(true);
    if (layFloatingText(0, 0))
        MarkDirty(true);
}

void frmQuillora::Viewport_NotifyRightClickOnPastedText() {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Viewport.GetDIBRegionData(X1, Y1, X2, Y2);
    if (X2 - X1 + 1 < 2 || Y2 - Y1 + 1 < 2)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    gImageWidth = Viewport.DIB.DIBWidth();
    gImageHeight = Viewport.DIB.DIBHeight();
    gDialogMode = 0;
    UnloadToolWindows();
    const QString window = !mLastTextWindowOther    ? QStringLiteral("frmQvTextPro")
                           : mLastTextWindowUnicode ? QStringLiteral("frmQvTextPro3")
                                                    : QStringLiteral("frmQvTextPro2");
    showTextWindow(window);
    if (gCancelFlag != 0)
        return;
    if (!holdsPicture(picTemp) || !holdsPicture(picTempMask)) {
        layFloatingText(0, 0); // says so; the old text keeps floating
        return;
    }
    // The image as it was under the old text, then the new text from the old corner.
    Viewport.DIB.PaintFromDIBtoDIB(Viewport.DIBsnap, Viewport.DIB, 0, 0, -1, -1, 0, 0);
    const int32_t M = Viewport.Magnify();
    int32_t x = M * X1, y = M * Y1;
    if (x < 0 || y < 0)
        x = y = 0;
    layFloatingText(x, y);
}
