// The main window's toolbar commands that act on the document: the colour picked from the desktop,
// the extra operations on a floating region, quick scrolling, the panoramic and full-screen views
// and the switch between view and paint mode.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/FrameCapture.h"
#include "app/FullScreenViewBitmap.h"
#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/MainWindowControls.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "document/frmQuillora_SurfaceHelpers.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QPointer>
#include <QWidget>

namespace {

// Returns nothing, so a void method can write "return Refuse(...)" and so explain and leave in one
// statement.
void Refuse(const char *text) {
    ui::MsgBox(QString::fromLatin1(text), ui::vbOKOnly, kTitle);
}

// A name the program gives an image that was never saved: the prefix followed by more characters.
bool IsUntitled(const QString &inSpec, const QString &inPrefix) {
    // The size test is strict: with the prefix "UNTITLED" the name "untitled3" matches, whatever
    // its letter case, while the bare word "Untitled" does not.
    return inSpec.size() > inPrefix.size() && inSpec.startsWith(inPrefix, Qt::CaseInsensitive);
}

} // namespace

// ownModal_ counts the dialogs opened through here that are still up. Being a count, it stays
// above zero when a nested dialog closes before the outer one.
bool frmQuillora::ShowOwnModal(const QString &inName) {
    ++ownModal_;
    const bool shown = WindowRegistry::ShowModal(inName);
    --ownModal_;
    return shown;
}

// ---- colour from the desktop ---------------------------------------------------------------------------

void frmQuillora::Do_cmdColorPickDesktop() {
    UnloadToolWindows();
    IMenuHost *frame = MainWindowHost().MenuHost();
    // The state is read before the frame is hidden, because the same value is handed to
    // ShowFrameAfterCapture to bring the window back.
    const int16_t state = frame ? frame->FrameWindowState() : int16_t(ui::vbNormal);
    // The callback holds a plain this, so it also watches the top-level window through a QPointer,
    // which turns null when that widget is destroyed. The pointer is tested before the dialog and
    // again after it, since the window may go while the dialog is up.
    const QPointer<QWidget> alive = window();
    capture::HideFrameForCapture(frame, state, 0, [this, alive, frame, state] {
        // Mode 1 goes in for the first colour. The dialog answers through the same global: a 2
        // found there afterwards sends the colour to the second swatch.
        gDialogMode = 1;
        gCancelFlag = -1; // without a desktop window nothing is picked
        if (alive)
            ShowOwnModal(QStringLiteral("frmDesktop"));
        // This comes before the checks, so the main window returns whether a colour was picked,
        // the pick was cancelled or the document has gone.
        capture::ShowFrameAfterCapture(frame, state);
        if (!alive || gCancelFlag != 0 || gPickedColor < 0 || gPickedColor > 0xFFFFFF)
            return;
        const bool second = gDialogMode == 2;
        MainWindowControls *mc = MainWindowHost().Controls();
        // The swatch changes together with the canvas. ApplyToolSettingsToViewport later copies
        // the swatches into the canvas and would otherwise bring the former colour back.
        if (mc && mc->picColorToUse)
            (*mc->picColorToUse)(second ? 1 : 0).setBackColor(gPickedColor);
        if (second) {
            if (Viewport.DIB.DIBhDIB())
                Viewport.setSecondColor(gPickedColor);
        } else {
            Viewport.setColorToUse(gPickedColor);
        }
    });
}

// ---- extra operations on the floating region -----------------------------------------------------------

void frmQuillora::Do_cmdRegionOperation(int16_t Index) {
    // Index 0 opens the gradient dialog; 1 and 2 share the region dialog in modes 0 and 1. The
    // refusals come before a tool window is closed or a global is set, so a refused command
    // changes nothing.
    if (!Viewport.DIB.DIBhDIB() || Index < 0 || Index > 2)
        return;
    if (!Viewport.RegionMoveReady())
        return Refuse("Currently there is no region on image yet.");
    clsDIB &region = Viewport.DIBregion;
    if (region.DIBWidth() <= 7 || region.DIBHeight() <= 7)
        return Refuse("Current region too small to apply extra option.");
    if (Index == 2 && !RegionExtraApplied)
        return Refuse("Not filled gradient colors or created region border yet.");
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Viewport.GetDIBRegionData(x1, y1, x2, y2);
    // The corners are inclusive. In an image 100 pixels wide x2 may be at most 99, and x1 = 10
    // with x2 = 29 must go with a region bitmap 20 pixels wide, which the next test confirms.
    if (x2 > Viewport.DIB.DIBWidth() - 1 || y2 > Viewport.DIB.DIBHeight() - 1 || x1 < 0 || y1 < 0)
        return Refuse("Region extended beyond Viewport area, extra operation unallowed.");
    if (y2 - y1 + 1 != region.DIBHeight() || x2 - x1 + 1 != region.DIBWidth())
        return Refuse("Width or height of region incompatible.");
    UnloadToolWindows();
    MainWindowControls *mc = MainWindowHost().Controls();
    gCancelFlag = -1; // without the dialog nothing changes
    if (Index == 0) {
        gDialogMode = 4;
        gDialogString = QStringLiteral("0");
        gDialogString2.clear();
        gGradientColor1 =
            mc && mc->picColorToUse ? (*mc->picColorToUse)(0).BackColor() : Viewport.ColorToUse();
        gGradientColor2 =
            mc && mc->picColorToUse ? (*mc->picColorToUse)(1).BackColor() : Viewport.SecondColor();
        // The size goes out to the dialog and serves again afterwards, when the picture it leaves
        // in picTemp must have the same measurements.
        gImageWidth = region.DIBWidth();
        gImageHeight = region.DIBHeight();
        ShowOwnModal(QStringLiteral("frmQvGradient"));
    } else {
        gDialogMode = Index == 1 ? 0 : 1;
        // The string goes in as "1" for a region with either kind of transparency. It is read
        // again after the dialog, where "1" means that the mask is replaced too.
        gDialogString = Viewport.RegionTransparent() || Viewport.TranslucentTransparent()
                            ? QStringLiteral("1")
                            : QStringLiteral("0");
        ShowOwnModal(QStringLiteral("frmQvRegionOp"));
    }
    if (gCancelFlag == -1)
        return;
    if (Index == 1 || Index == 2) {
        MarkDirty(true); // before the undo step's writing yields
        if (Index == 1) {
            gdi::BitBlt(region.DIBhDC(), 0, 0, region.DIBWidth(), region.DIBHeight(), DIBtemp.DIBhDC(), 0, 0,
                        gdi::SRCCOPY);
            if (gDialogString == QStringLiteral("1")) {
                clsDIB &mask = Viewport.DIBmask;
                const int32_t mw = mask.DIBWidth(), mh = mask.DIBHeight();
                // The mask is made anew at its own size in white before the dialog's mask is
                // copied in, so pixels that the copy does not reach are white.
                mask.CreateBlankDIB(mw, mh, 32, 0xFFFFFF);
                gdi::BitBlt(mask.DIBhDC(), 0, 0, mw, mh, DIBtempMask.DIBhDC(), 0, 0, gdi::SRCCOPY);
            }
            Viewport.UpdateRegionDragging();
            if (Viewport.RegionTranslucent())
                Viewport.UpdateRegionDragging_Process_Translucent();
            Viewport.setRegionPastedOrMoved(true);
            RegionExtraApplied = true;
        } else {
            // Index 2 replaces the whole image, not just the region. Clearing RegionExtraApplied
            // below makes this command refuse again until a gradient or a border has been applied.
            MainWindowHost().FlatAllToolsImages();
            UpdateGlassButton();
            gdi::BitBlt(Viewport.DIB.DIBhDC(), 0, 0, Viewport.DIB.DIBWidth(), Viewport.DIB.DIBHeight(),
                        DIBtemp.DIBhDC(), 0, 0, gdi::SRCCOPY);
            prepareRedo();
            RegionExtraApplied = false;
        }
        DIBtemp.ClearUp();
        DIBtempMask.ClearUp();
        Viewport.ViewportPicPaint();
        return;
    }
    // A picture of another size is dropped and the region stays as it was, because the copy below
    // assumes a one-to-one fit.
    if (picTemp.clientWidthPx() != gImageWidth || picTemp.clientHeightPx() != gImageHeight)
        return;
    gdi::BitBlt(region.DIBhDC(), 0, 0, region.DIBWidth(), region.DIBHeight(), picTemp.hDC(), 0, 0,
                gdi::SRCCOPY);
    // The gradient covers the full rectangle, so the transparency settings are cleared before the
    // region is redrawn and cannot affect that redraw.
    Viewport.setRegionTransparent(false);
    Viewport.setRegionTranslucent(false);
    Viewport.setTranslucentTransparent(false);
    Viewport.UpdateRegionDragging();
    RegionExtraApplied = true;
    Viewport.setRegionPastedOrMoved(true);
    MarkDirty(true);
}

// ---- quick scroll and the panoramic view ------------------------------------------------------------------

void frmQuillora::Do_imgUpperLeftClick(int16_t) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    Viewport.SetScrollValues(0, 0);
    if (Viewport.RegionTranslucent())
        Viewport.UpdateRegionDragging_Process_Translucent();
}

void frmQuillora::Do_imgLowerRightClick(int16_t) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    int32_t w = 0, h = 0;
    // w and h receive the largest scroll positions, so setting both brings the lower right corner
    // into view.
    Viewport.GetScrollMaxInfo(w, h);
    Viewport.SetScrollValues(w, h);
    if (Viewport.RegionTranslucent())
        Viewport.UpdateRegionDragging_Process_Translucent();
}

void frmQuillora::Do_imgPanoramicClick(int16_t Index) {
    if (!Viewport.DIB.DIBhDIB() || Index != 0)
        return;
    CommitFloatingRegion();
    testSetZoomButtons();
    UpdateGlassButton();
    MainWindowHost().setStatusPanel(2, QString());
    if (IsFormLoaded(QStringLiteral("frmQvColorChart")))
        UnloadFormByName(QStringLiteral("frmQvColorChart"));
    // The click is a toggle: an open panoramic window is closed, otherwise one is opened.
    if (IsFormLoaded(QStringLiteral("frmQvPanoramic")))
        UnloadFormByName(QStringLiteral("frmQvPanoramic"));
    else
        WindowRegistry::ShowModeless(QStringLiteral("frmQvPanoramic"));
}

// ---- full-screen view
// ---------------------------------------------------------------------------------------

void frmQuillora::do_imgFullScreenViewClick() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    const QString spec = Info.FileSpec.trimmed();
    if (ui::Form *browser = ui::Forms::Find(QStringLiteral("frmQvFileBrowser"))) {
        if (browser->WindowState() == ui::vbMinimized)
            browser->setWindowState(ui::vbNormal);
        WindowRegistry::FileBrowserDoAlign();
        QString text =
            QStringLiteral("File browser is on currently.  If for full screen view of files in the "
                           "listing, ") +
            QStringLiteral("click the similar button beneath the listing instead.") + kCrLf + kCrLf +
            QStringLiteral("The button you've clicked is for full screen view of image in main "
                           "screen.  ");
        const QString ext = Info.FileExt.trimmed();
        if (!spec.isEmpty() && !IsUntitled(spec, QStringLiteral("UNTITLED")) && !ext.isEmpty())
            text += QStringLiteral("Thus if you step through other files when in full screen view, ") +
                    QStringLiteral("they will be those in its folder path with ext ") + ext.toUpper() +
                    QStringLiteral(", if any.") + kCrLf;
        else
            text += kCrLf;
        text += kCrLf + QStringLiteral("Proceed still?.") + kCrLf + kCrLf;
        if (ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    UnloadPanoramicAndColorChart();
    // The viewer gets a copy of the canvas rather than the file on disk, so unsaved changes appear
    // in it.
    clsDIB &view = FullScreenViewBitmap();
    const int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
    if (view.CreateBlankDIB(w, h, 32, 0xFFFFFF))
        gdi::BitBlt(view.DIBhDC(), 0, 0, w, h, Viewport.DIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
    ui::DoEvents();
    // Mode 1 goes with an existing file, whose path stays in gFileToOpen. For an unsaved or
    // missing file the mode is 0 and the path is emptied.
    gFileToOpen = spec;
    if (!IsUntitled(spec, QStringLiteral("UNTITLE")) && FileExists(spec)) {
        gDialogMode = 1;
    } else {
        gDialogMode = 0;
        gFileToOpen.clear();
    }
    // Preset to "not accepted": a file is loaded afterwards only if the viewer sets the flag to 0
    // and leaves the path of an existing file in gDialogString.
    gCancelFlag = -1;
    gDialogString.clear();
    ui::Screen::setMousePointer(ui::vbDefault);
    ShowOwnModal(QStringLiteral("frmQvFullScreenView"));
    ui::DoEvents();
    if (gCancelFlag != 0 || !FileExists(gDialogString))
        return;
    // Loading the viewer's file replaces the image: a changed image is not given up without asking.
    if (!MayLeavePicture())
        return;
    gFileToOpen = gDialogString;
    LoadOpenFile(gFileToOpen, 1, true);
}

// ---- view or paint mode
// ---------------------------------------------------------------------------------------

void frmQuillora::Do_UpdateModeChange() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // A flag of -1 asks for screen mode 0, other values for mode 1. When the canvas is already in
    // that mode nothing below runs, so the current tool is kept.
    const int32_t wanted = gScreenModeFlag == -1 ? 0 : 1;
    if (Viewport.ViewportScreenMode() == wanted)
        return;
    Viewport.setViewportScreenMode(wanted);
    Viewport.setFitInView(MainWindowHost().FitInValue());
    Viewport.setCanvasOp(20);
    int32_t w = 0, h = 0;
    Viewport.GetCurrentSaveDIBSize(w, h);
    MainWindowHost().setStatusPanel(4, surface::SizeText(w, h));
    MainWindowHost().setStatusPanel(2, QString());
}
