// The document's view: zoom by the buttons and the list, fit-in, the magnifying glass, and the main
// window's zoom, glass, quick-scroll, edit and rotate buttons brought into line with the canvas.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "document/frmQuillora_SurfaceHelpers.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/MainWindowControls.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <exception>

namespace {

// Changes the magnification of the canvas and keeps the main window's controls in step with it.
// The zoom buttons and the list follow one path: refuse a result that is too large, commit the
// floating region, set the factor, lay out the viewport, scale the scroll position and finish in
// afterZoom. Fit-in first goes back to factor 1, and the glass works at factor 1 only. DocBusy is
// the shared guard that makes the list, fit-in and glass handlers return while controls are being
// set from code. Canvas operation 18 means the glass is on, and 20 is set to leave it.
constexpr int64_t kMaxDisplayedSide = 32760;

void ShowTooLarge() {
    ui::MsgBox(QStringLiteral("Will result in width or height exceeding the max ") + QStringLiteral("32760") +
                   QStringLiteral(" pixels."),
               ui::vbOKOnly, kTitle);
}

// The main window is in paint mode while its left tool panel shows.
bool PaintMode(MainWindowControls *mc) {
    // Without the panel control, the global screen mode decides, with 0 counting as paint mode.
    return mc && mc->picContainerLeft ? mc->picContainerLeft->Visible() : gScreenModeFlag == 0;
}

bool FitInChecked(MainWindowControls *mc) {
    return mc && mc->ckbFitIn ? mc->ckbFitIn->Value() == 1 : MainWindowHost().FitInValue() == 1;
}

} // namespace

namespace surface {

QString SizeText(int64_t w, int64_t h) {
    return QString::number(w) + QStringLiteral(" x ") + QString::number(h);
}

void ClosePanoramic() {
    if (IsFormLoaded(QStringLiteral("frmQvPanoramic")))
        UnloadFormByName(QStringLiteral("frmQvPanoramic"));
}

void RepaintPanoramic() {
    if (ui::Form *f = ui::Forms::Find(QStringLiteral("frmQvPanoramic")))
        f->Refresh();
}

} // namespace surface

using surface::ClosePanoramic;
using surface::RepaintPanoramic;
using surface::SizeText;

// ---- zoom ------------------------------------------------------------------------------------------

// The main window paints only when the event loop runs again, so the new layout and the tool's
// release and re-selection appear on the screen as one change.
bool frmQuillora::Do_cmdZoomClick(int16_t inIndex) {
    // Buttons 0 to 2 serve paint mode and 3 to 5 the other mode. Having nothing to do, or a
    // refused size, still returns true; false comes only from a caught exception.
    if (!Viewport.DIB.DIBhDIB() || inIndex < 0 || inIndex > 5)
        return true;
    MainWindowControls *mc = MainWindowHost().Controls();
    IMainWindowHost &host = MainWindowHost();
    const bool paintButtons = inIndex <= 2;
    try {
        // Read before the zoom disturbs the tool buttons, so that afterZoom can press the same one
        // again. A value of -1 means there is none to restore.
        const int16_t tool = paintButtons ? PressedTool() : int16_t(-1);
        const int64_t W = Viewport.DIB.DIBWidth(), H = Viewport.DIB.DIBHeight();
        const int32_t F = Viewport.Magnify();
        int32_t X = 0, Y = 0;
        Viewport.GetScrollValues(X, Y);
        const int32_t target = (inIndex == 0 || inIndex == 3)   ? F + 1
                               : (inIndex == 1 || inIndex == 4) ? F - 1
                                                                : 1;
        // Held in 64 bits and tested before any state changes. A 5000 pixel wide image passes at
        // factor 6 (30000) but is refused at 7 (35000), leaving the current zoom as it was.
        const int64_t newW = W * target, newH = H * target;
        if (newW > kMaxDisplayedSide || newH > kMaxDisplayedSide) {
            ShowTooLarge();
            return true;
        }
        CommitFloatingRegion();
        Viewport.setMagnify(int16_t(target));
        // Read back from the viewport, so the controls and the scroll arithmetic below follow the
        // factor it really holds.
        const int32_t N = Viewport.Magnify();
        if (mc && mc->txbZoomScale)
            mc->txbZoomScale->setText(QString::number(N));
        else if (!mc)
            host.ShowZoom(int16_t(N)); // a host without the main window's controls shows it its own way
        // Setting the list index runs the list's own handler, which returns at once while DocBusy
        // is set; otherwise the zoom would be applied a second time. Factor 3 sits at index 2.
        DocBusy = true;
        if (mc && mc->cboMagnify)
            mc->cboMagnify->setListIndex(N - 1);
        DocBusy = false;
        if (mc && mc->cmdZoom) {
            const int16_t first = paintButtons ? 0 : 3;
            (*mc->cmdZoom)(first).setEnabled(N < 8);
            (*mc->cmdZoom)(int16_t(first + 1)).setEnabled(N > 1);
            (*mc->cmdZoom)(int16_t(first + 2)).setEnabled(N > 1);
        }
        Viewport.setCanvasOp(20);
        Viewport.ViewportResize();
        // Keeps the same part of the image in view by scaling the old position: X = 120 at factor
        // 2 becomes 3 * 120 / 2 = 180 at factor 3. The product is taken in 64 bits so that it
        // can't overflow before the division.
        Viewport.SetScrollValues(int32_t(int64_t(N) * X / F), int32_t(int64_t(N) * Y / F));
        host.FlatAllToolsImages();
        afterZoom(newW, newH, paintButtons ? tool : int16_t(-1));
        return true;
    } catch (const std::exception &) {
        // The exception may have come while the list was being set; a flag left on would keep the
        // list, fit-in and glass handlers returning early from then on.
        DocBusy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
}

// Common end of both zoom paths, called once the factor and layout are in place because the button
// states are read from the viewport. The sizes are those of the magnified image, and a negative
// inTool leaves the tool buttons alone.
void frmQuillora::afterZoom(int64_t inWidth, int64_t inHeight, int16_t inTool) {
    testSetZoomButtons();
    UpdateGlassButton();
    AllowOrDisallowQuickScroll();
    MainWindowHost().setStatusPanel(4, SizeText(inWidth, inHeight));
    MainWindowHost().setStatusPanel(2, QString());
    RepaintPanoramic();
    if (inTool >= 0)
        ToggleToolButton(inTool);
}

bool frmQuillora::Do_cboMagnifyClick() {
    MainWindowControls *mc = MainWindowHost().Controls();
    if (DocBusy || !Viewport.DIB.DIBhDIB() || !mc || !mc->cboMagnify)
        return true;
    try {
        const int16_t tool = PressedTool();
        const int32_t F = Viewport.Magnify();
        int32_t X = 0, Y = 0;
        Viewport.GetScrollValues(X, Y);
        // Text that isn't a number converts to 0, which the test for V >= 1 below turns away
        // without touching the view.
        const double V = mc->cboMagnify->Text().trimmed().toDouble();
        const int64_t W = Viewport.DIB.DIBWidth(), H = Viewport.DIB.DIBHeight();
        const int64_t newW = num::CLng(double(W) * V), newH = num::CLng(double(H) * V);
        if (!(V >= 1))
            return true; // the list holds the factors 1 to 8 only
        if (newW > kMaxDisplayedSide || newH > kMaxDisplayedSide) {
            ShowTooLarge();
            // Putting the list back calls this again, which applies the factor the list then shows.
            mc->cboMagnify->setListIndex(F - 1 < mc->cboMagnify->ListIndex() ? F - 1 : 0);
            return true;
        }
        ui::Screen::setMousePointer(ui::vbHourglass);
        CommitFloatingRegion();
        const int32_t N = num::CLng(V);
        Viewport.setMagnify(int16_t(N));
        Viewport.ViewportResize();
        Viewport.SetScrollValues(int32_t(int64_t(N) * X / F), int32_t(int64_t(N) * Y / F));
        afterZoom(newW, newH, tool);
        ui::Screen::setMousePointer(ui::vbDefault);
        return true;
    } catch (const std::exception &) {
        DocBusy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
}

void frmQuillora::ResetZoomToActualSize() {
    ClosePanoramic();
    Viewport.setCanvasOp(20);
    Viewport.setMagnify(1);
    UnderSettingControls([] { MainWindowHost().ShowZoom(1); });
    Viewport.SetScrollValues(0, 0, true, false);
    UpdateZoomControls();
    if (!Viewport.DIB.DIBhDIB())
        return;
    // The status panel shows the image's own size, except with fit-in on in screen mode 0, where
    // it shows the size the image would be saved at.
    int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
    if (Viewport.FitInView() == 1 && Viewport.ViewportScreenMode() == 0)
        Viewport.GetCurrentSaveDIBSize(w, h);
    MainWindowHost().setStatusPanel(4, SizeText(w, h));
}

void frmQuillora::Do_ckbFitInClick() {
    if (DocBusy)
        return;
    // The reset comes first so that fit-in is always switched from factor 1 and scroll position 0.
    // It still sees the former fit-in setting, which is why panel 4 is written again further down.
    ResetZoomToActualSize();
    Viewport.setFitInView(int16_t(FitInChecked(MainWindowHost().Controls()) ? 1 : 0));
    Viewport.ViewportResize();
    UpdateZoomControls();
    IMainWindowHost &host = MainWindowHost();
    if (Viewport.DIB.DIBhDIB()) {
        int32_t w = 0, h = 0;
        Viewport.GetCurrentSaveDIBSize(w, h);
        host.setStatusPanel(4, SizeText(w, h));
        host.setStatusPanel(2, QString());
        if (IsFormLoaded(QStringLiteral("frmQvFileBrowser")))
            WindowRegistry::FileBrowserDoAlign();
    } else {
        ClearStatusPanels();
    }
}

// ---- magnifying glass -----------------------------------------------------------------------------

void frmQuillora::Do_cmdGlassClick() {
    if (DocBusy || !Viewport.DIB.DIBhDIB())
        return;
    // A second click on the button switches the glass off, before the checks that apply only to
    // switching it on.
    if (Viewport.CanvasOp() == 18) {
        Viewport.setCanvasOp(20);
        return;
    }
    if (Viewport.Magnify() >= 2) {
        ui::MsgBox(
            QStringLiteral("Magnifying glass is available only when image is not magnified/magnifiable."),
            ui::vbOKOnly, kTitle);
        return;
    }
    int32_t gw = 0, gh = 0;
    Viewport.GetMagnifyGlassSizeInfo(gw, gh);
    // An image exactly as large as the glass is accepted; one that is smaller in either direction
    // gets the message instead.
    if (Viewport.DIB.DIBHeight() >= gh && Viewport.DIB.DIBWidth() >= gw) {
        MainWindowHost().FlatAllToolsImages();
        ToggleGlassMode();
        testSetZoomButtons();
        MainWindowHost().setStatusPanel(2, QString());
    } else {
        ui::MsgBox(QStringLiteral("Width and/or height of current image is smaller than magnifying glass,") +
                       QStringLiteral("\r\n") +
                       QStringLiteral("please use Zoom In to enlarge image instead."),
                   ui::vbOKOnly, kTitle);
    }
}

// Switching on closes the panoramic window first; switching off repaints the viewport after
// leaving the mode.
void frmQuillora::ToggleGlassMode() {
    if (!Viewport.DIB.DIBhDIB() || DocBusy)
        return;
    if (Viewport.CanvasOp() == 18) {
        Viewport.setCanvasOp(20);
        Viewport.ViewportPicPaint();
    } else {
        ClosePanoramic();
        Viewport.setCanvasOp(18);
    }
}

void frmQuillora::Do_cboGlassClick() {
    // The list starts at factor 2, so index 0 gives 2 and index 3 gives 5.
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && mc->cboGlass)
        Viewport.setMagnifyGlassFactor(int16_t(mc->cboGlass->ListIndex() + 2));
}

// ---- the main window's buttons ------------------------------------------------------------------------

void frmQuillora::testSetZoomButtons() {
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || !mc->cmdZoom)
        return;
    ui::ControlArray<ui::CommandButton> &z = *mc->cmdZoom;
    // Without an image both sets of buttons go off, not just the set of the current mode.
    if (!Viewport.DIB.DIBhDIB()) {
        z.forEach([](ui::CommandButton &b) { b.setEnabled(false); });
        return;
    }
    const int32_t m = Viewport.Magnify();
    const bool paint = PaintMode(mc);
    const int16_t first = paint ? 0 : 3;
    // Fit-in rules out zooming only outside paint mode; in paint mode a ticked box has no effect
    // here.
    if (!paint && FitInChecked(mc)) {
        for (int16_t i = 3; i <= 5; ++i)
            z(i).setEnabled(false);
        return;
    }
    // At factor 1 only the first button of the set is enabled, at 8 only the other two, and in
    // between all three.
    z(first).setEnabled(m < 8);
    z(int16_t(first + 1)).setEnabled(m > 1);
    z(int16_t(first + 2)).setEnabled(m > 1);
}

// The glass needs an image at factor 1, no pressed tool, and fit-in not in force. As with the zoom
// buttons, fit-in counts only outside paint mode.
void frmQuillora::UpdateGlassButton() {
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || !mc->cmdGlass)
        return;
    mc->cmdGlass->setEnabled(Viewport.DIB.DIBhDIB() && !(!PaintMode(mc) && FitInChecked(mc)) &&
                             PressedTool() < 0 && Viewport.Magnify() == 1);
}

void frmQuillora::UpdateZoomControls() {
    if (!Viewport.DIB.DIBhDIB() || FitInChecked(MainWindowHost().Controls()))
        OnOffQuickScroll(false);
    testSetZoomButtons();
    UpdateGlassButton();
    AllowOrDisallowQuickScroll();
}

// Quick scroll is offered only when there is something to scroll, so call this after the viewport
// has been laid out: it depends on whether a scroll bar is showing.
void frmQuillora::AllowOrDisallowQuickScroll() {
    MainWindowControls *mc = MainWindowHost().Controls();
    const bool image = Viewport.DIB.DIBhDIB();
    if (mc && mc->imgFullScreenView) {
        (*mc->imgFullScreenView)(0).setVisible(image);
        (*mc->imgFullScreenView)(1).setVisible(!image);
    }
    OnOffQuickScroll(image && !FitInChecked(mc) && Viewport.HasScrollBarVisible());
}

void frmQuillora::OnOffQuickScroll(bool OnOff) {
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || !mc->imgUpperLeft)
        return;
    // Each pair holds an active picture at 0 and an inactive one at 1, and exactly one of them is
    // set visible.
    for (ui::ControlArray<ui::Image> *pair : {mc->imgUpperLeft, mc->imgLowerRight, mc->imgPanoramic}) {
        (*pair)(0).setVisible(OnOff);
        (*pair)(1).setVisible(!OnOff);
    }
    // The panoramic window goes with its button, so switching quick scroll off also closes it.
    if (!(*mc->imgPanoramic)(0).Visible())
        ClosePanoramic();
}

void frmQuillora::UpdateAllowableMenusForScreenMode() {
    const bool paint = PaintMode(MainWindowHost().Controls());
    // A menu that isn't found is skipped; the others are still set.
    for (const char *name : {"mnuText", "mnuLayer", "mnuBPP"})
        if (ui::Menu *m = FindMenu(QString::fromLatin1(name)))
            m->setEnabled(paint);
}

void frmQuillora::RepaintViewport() {
    Viewport.ViewportPicPaint();
    UpdateZoomControls();
}
