// The Resize menu: reset size in seven modes, adjust edges, shift image, and the file-based resize
// window.
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QStringList>

#include <cmath>

// Gives the left or top position that centres inner in outer: 15 and 10 give 2.5, so 2, while 17
// and 10 give 3.5, so 4. The result is negative when inner is the larger, and the picture is then
// cut at both sides.
int32_t ImageCommands::CentreOffset(int32_t outer, int32_t inner) {
    // Halves go to the even whole number.
    return int32_t(std::nearbyint(double(outer - inner) / 2.0));
}

void ImageCommands::mnuResizeSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 6 || Index == 1 || Index == 3 || Index == 5)
        return;
    // The unfinished shape and the floating region are settled before the image is measured or
    // rebuilt. This happens even when the Fit In refusal below ends the command.
    Call(h.AbortUnfinishedShape);
    if (t.RegionMoveReady)
        Call(h.CommitFloatingRegion);
    t.RegionMoveReady = false;
    if (Index != 6 && t.FitInView) {
        ui::MsgBox(QStringLiteral("Cannot carry out resize or shift when Fit In box is checked."),
                   ui::vbInformation);
        return;
    }
    Call(h.ResetZoomToActualSize);
    Call(h.UnloadPanoramic);
    // The dialogs start from the current size in these globals. The resize dialog hands the wanted
    // size back in the same two, so the old values do not survive it.
    gImageWidth = t.DIB->DIBWidth();
    gImageHeight = t.DIB->DIBHeight();
    if (Index == 0)
        ResetImageSize();
    else if (Index == 2)
        AdjustImageEdges();
    else if (Index == 4)
        ShiftImage();
}

// Modes 0 and 1 scale picture and canvas together, 2 and 3 scale the picture on a canvas of
// unchanged size, and 4 to 6 change the canvas around an unscaled picture. The area limit is
// inclusive: 5000 x 5000 passes, 5001 x 5000 does not. False means a refused argument or a bitmap
// that could not be made.
bool ImageCommands::ResizeTo(int16_t mode, int32_t W, int32_t H) {
    if (!HasImage() || W < 1 || H < 1 || W > 32760 || H > 32760 || int64_t(W) * H > 25000000 || mode < 0 ||
        mode > 6)
        return false;
    const int32_t w0 = t.DIB->DIBWidth(), h0 = t.DIB->DIBHeight();
    bool ok = true;
    if (mode >= 4) {
        // Mode 4 keeps the picture at the top left, 5 puts it at the bottom right and 6 centres
        // it. Offsets go negative when the canvas shrinks: mode 5 from 10 to 6 gives -4, which
        // cuts four columns from the left.
        const int32_t dx = mode == 4 ? 0 : mode == 5 ? W - w0 : CentreOffset(W, w0);
        const int32_t dy = mode == 4 ? 0 : mode == 5 ? H - h0 : CentreOffset(H, h0);
        ok = DIBtemp.CreateBlankDIB(W, H, 24, 0xFFFFFF);
        if (ok) {
            DIBtemp.PaintFromDIBtoDIB(*t.DIB, DIBtemp, dx, dy);
            Call(h.ViewportCleanse);
            ok = t.DIB->CreateBlankDIB(W, H, 32, 0xFFFFFF);
            if (ok)
                t.DIB->PaintFromDIBtoDIB(DIBtemp, *t.DIB, 0, 0);
        }
    } else {
        // Among the scaling modes the even ones, 0 and 2, interpolate.
        const bool smooth = mode == 0 || mode == 2;
        const bool keepCanvas = mode >= 2;
        if (gGdiPlusAvailable && gResizeUseGdiPlus) {
            // This copy has the old size, since the resampling call is what receives W and H. The
            // other branch makes DIBtemp at the new size and scales straight into it.
            ok = DIBtemp.CreateBlankDIB(w0, h0, 24, 0xFFFFFF);
            if (ok) {
                DIBtemp.PaintFromDIBtoDIB(*t.DIB, DIBtemp, 0, 0);
                ok = GdipResampleDIB(DIBtemp, W, H, smooth, 0xFFFFFF);
            }
        } else {
            ok = DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF);
            if (ok) {
                if (smooth)
                    DIBtemp.BiLinearResizeDIB32(*t.DIB, DIBtemp);
                else
                    DIBtemp.StretchPaintFromDIBtoDIB(*t.DIB, DIBtemp, false);
                Call(h.ViewportCleanse);
            }
        }
        if (ok) {
            if (!keepCanvas) {
                ok = t.DIB->CreateBlankDIB(W, H, 32, 0xFFFFFF);
                if (ok)
                    t.DIB->PaintFromDIBtoDIB(DIBtemp, *t.DIB, 0, 0);
            } else {
                // The canvas is whitened first because a smaller picture no longer covers the old
                // one. A width of 10 on a canvas of 20 lands at column 5, leaving five white
                // columns on each side.
                t.DIB->ColorBackGroundDIB(*t.DIB, 0xFFFFFF);
                t.DIB->PaintFromDIBtoDIB(DIBtemp, *t.DIB, CentreOffset(w0, W), CentreOffset(h0, H));
            }
        }
    }
    DIBtemp.ClearUp();
    return ok;
}

void ImageCommands::ResetImageSize() {
    Call(h.UnloadToolWindows);
    if (!RunDialog(QStringLiteral("frmQvResize")))
        return;
    // Copied before DoEvents, since handlers run there could change the globals.
    const int32_t W = gImageWidth, H = gImageHeight;
    const int16_t mode = gLastResizeMode;
    // The dialog keeps the size within bounds; a value that is not is refused here all the same.
    if (W < 1 || H < 1 || W > 32760 || H > 32760 || int64_t(W) * H > 25000000 || mode < 0 || mode > 6)
        return;
    // Pending events may include closing the document, so Closing() is asked before the image is
    // touched.
    ui::DoEvents();
    if (Closing())
        return;
    if (h.Hourglass)
        h.Hourglass(true);
    const bool ok = ResizeTo(mode, W, H);
    if (h.Hourglass)
        h.Hourglass(false);
    if (!ok)
        return; // out of memory: no undo step
    Call(h.MarkDirty); // before the undo step's writing yields
    Call(h.ViewportResize);
    Call(h.prepareRedo);
    if (h.SetScrollValues)
        h.SetScrollValues(0, 0);
    Call(h.UpdateZoomControls);
    Call(h.UpdateSizeStatus);
}

// The dialog answers with "s/c" in gDialogString: s picks a row of the edge table, c is the number
// of pixels, negative to cut. The string is cleared beforehand so that an answer left by another
// window is not taken for this one.
void ImageCommands::AdjustImageEdges() {
    const int32_t w0 = t.DIB->DIBWidth(), h0 = t.DIB->DIBHeight();
    Call(h.UnloadToolWindows);
    gDialogMode = 1;
    gDialogString.clear();
    if (!RunDialog(QStringLiteral("frmQvAdjustEdge")) || gDialogString.isEmpty())
        return;
    const QStringList parts = gDialogString.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    bool okS = false, okC = false;
    const int32_t s = parts[0].trimmed().toInt(&okS), c = parts[1].trimmed().toInt(&okC);
    if (!okS || !okC || c == 0 || s < 0 || s > 10)
        return;
    // One row per choice. Row 7 with c = -10 turns 100 x 80 into 90 x 70 and moves the picture ten
    // to the left, so the cut falls on the left and bottom edges.
    struct Edge {
        int8_t cw, ch;  // multiples of c added to the width and height
        bool left, top; // the picture moves right or down by c
    };
    static const Edge edges[11] = {{1, 0, true, false},  {1, 0, false, false}, {0, 1, false, true},
                                   {0, 1, false, false}, {1, 1, true, true},   {1, 1, false, true},
                                   {1, 1, false, false}, {1, 1, true, false},  {0, 2, false, true},
                                   {2, 0, true, false},  {2, 2, true, true}};
    const Edge &e = edges[s];
    // Worked out in 64 bits because c can be any int: twice 2000000000 would overflow 32 bits
    // before the limits could refuse it.
    const int64_t W = int64_t(w0) + int64_t(e.cw) * c, H = int64_t(h0) + int64_t(e.ch) * c;
    // The dialog refuses these; a value from elsewhere must not leave an empty or huge canvas.
    if (W < 1 || H < 1 || W > 32760 || H > 32760 || W * H > 25000000)
        return;
    Call(h.SetCanvasOpHandScroll);
    if (!DIBtemp.CreateBlankDIB(w0, h0, 32, 0xFFFFFF))
        return;
    // The picture is saved first because making the new canvas replaces the contents of t.DIB. The
    // saved copy also serves to restore it if that fails.
    DIBtemp.PaintFromDIBtoDIB(*t.DIB, DIBtemp, 0, 0);
    if (!t.DIB->CreateBlankDIB(int32_t(W), int32_t(H), 32, 0xFFFFFF)) {
        t.DIB->CloneDIB(DIBtemp, *t.DIB); // the image as it was
        DIBtemp.ClearUp();
        return;
    }
    t.DIB->PaintFromDIBtoDIB(DIBtemp, *t.DIB, e.left ? c : 0, e.top ? c : 0);
    DIBtemp.ClearUp();
    Call(h.MarkDirty);
    Call(h.ViewportResize);
    Call(h.prepareRedo);
    if (h.GetScrollBarVisibility && h.SetScrollValues) {
        const auto [hBar, vBar] = h.GetScrollBarVisibility();
        if (hBar || vBar) {
            const auto [mx0, my0] = h.GetScrollMax ? h.GetScrollMax() : std::pair<int32_t, int32_t>(0, 0);
            const int32_t mx = vBar ? mx0 : 0, my = hBar ? my0 : 0;
            switch (s) {
            case 0:
            case 2:
                h.SetScrollValues(0, 0);
                break;
            case 1:
                h.SetScrollValues(mx, 0);
                break;
            case 3:
                h.SetScrollValues(0, my);
                break;
            default:
                h.SetScrollValues(mx, my);
                break;
            }
        }
    }
    Call(h.UpdateZoomControls);
    Call(h.UpdateSizeStatus);
}

void ImageCommands::ShiftImage() {
    gImageWidth = t.DIB->DIBWidth();
    gImageHeight = t.DIB->DIBHeight();
    // Both sides must be below 2 for a refusal; 1 x 5 can still shift along its longer side.
    if (gImageWidth < 2 && gImageHeight < 2) {
        ui::MsgBox(QStringLiteral("Image at ") + QString::number(gImageWidth) + QStringLiteral("x") +
                       QString::number(gImageHeight) + QStringLiteral(" is too small to run Shift Image."),
                   0);
        return;
    }
    Call(h.UnloadToolWindows);
    // Preset to cancelled, so a window that closes without setting the flag to 0 counts as a
    // cancel.
    gCancelFlag = -1;
    WindowRegistry::ShowModal(QStringLiteral("frmQvShiftImage"));
    if (gCancelFlag == 0)
        Call(h.MarkDirty); // the window has shifted the image: changed before anything yields
    ui::DoEvents(); // (its undo step is written whatever comes)
    if (gCancelFlag != 0)
        return;
    Call(h.ViewportResize);
    Call(h.prepareRedo);
}

// Neither an image nor actual-size view is asked for here, unlike the other Resize commands.
// Index, 0 or 1, reaches the window through gDialogMode.
void ImageCommands::mnuResizeSubStreamlineSub_Click(int16_t Index) {
    if (Index < 0 || Index > 1)
        return;
    Call(h.UnloadToolWindows);
    Call(h.CheckLowMemory);
    Call(h.UnloadToolWindows);
    if (t.RegionMoveReady)
        Call(h.CommitFloatingRegion);
    t.RegionMoveReady = false;
    gDialogMode = Index;
    WindowRegistry::ShowModal(QStringLiteral("frmQvBatchResize"));
}
