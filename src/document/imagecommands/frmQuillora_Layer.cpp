// The Layer menu and the one-step submenus of the Effects menu: grayscale, masks, night vision,
// gradients, pixelation, noise and grain.
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "dialogs/colour/IDesignateColorWindow.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

// Runs the one-step effects and the Layer items on the canvas image. A handler first refuses an
// index it does not serve or a canvas without an image, and PlainBegin then puts a floating region
// into the image so that the effect covers both. Handlers that yield to pending events ask
// Closing() before they touch the picture. The pixels are changed by cFilter or by a dialog that
// takes its input from globals, and Finish ends each run that went through. Pixelate alone works
// on the region while it floats.
void ImageCommands::PlainBegin() {
    if (t.RegionMoveReady)
        Call(h.CommitFloatingRegion);
    // Cleared here too, since an empty commit hook would leave the flag up and later steps would
    // still see a region.
    t.RegionMoveReady = false;
    Call(h.ViewportPicPaint);
}

bool ImageCommands::GrayscaleItemsEnabled() {
    return HasImage() && t.DIB->BPPperActualDIB(*t.DIB, false) != 1;
}

void ImageCommands::mnuLayerSub_Click(int16_t Index) {
    if (!HasImage() || Index == 1 || Index < 0 || Index > 2)
        return;
    Call(h.AbortUnfinishedShape);
    Call(h.UnloadToolWindows);
    PlainBegin();
    // Index 1 is the separator, so the second command has index 2 but is "1" for the dialog.
    gDialogString = Index == 0 ? QStringLiteral("0") : QStringLiteral("1");
    gImageWidth = t.DIB->DIBWidth();
    gImageHeight = t.DIB->DIBHeight();
    // The layer dialog takes its copy of the image from the active document's canvas.
    if (!RunDialog(QStringLiteral("frmQvLayerOp")))
        return;
    Finish(false);
}

void ImageCommands::mnuEffectsGrayScaleSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 1)
        return;
    PlainBegin();
    // Lets the repaint appear before the filter starts. The yield can also let a close through, so
    // the check must follow it directly.
    ui::DoEvents();
    if (Closing())
        return;
    cFilter.Grayscale(*t.DIB, Index);
    Finish(false);
}

void ImageCommands::mnuEffectsBWSub_Click(int16_t Index) {
    // Index 0 is the title of the dithering submenu and does nothing here.
    if (!HasImage() || Index != 1)
        return;
    PlainBegin();
    const int32_t w = t.DIB->DIBWidth(), hgt = t.DIB->DIBHeight();
    gDialogMode = 3;
    gDialogFlag = -1;
    gImageWidth = w;
    gImageHeight = hgt;
    // The window examines the image itself.
    ShowDesignateColor(*t.DIB);
    ui::DoEvents();
    if (Closing())
        return;
    if (gCancelFlag != 0)
        return;
    if (!DIBtemp.CreateBlankDIB(w, hgt, 32, 0xFFFFFF))
        return;
    // The mask is built in the scratch picture because the image is still its source; only then is
    // the image made anew and the mask painted in.
    DIBtemp.CreateMask_FromImage(*t.DIB, DIBtemp, gDesignatedColor);
    if (!t.DIB->CreateBlankDIB(w, hgt, 32, 0xFFFFFF))
        return;
    t.DIB->PaintFromDIBtoDIB(DIBtemp, *t.DIB, 0, 0);
    Finish(false);
}

void ImageCommands::mnuEffectsBWasColorReductionSub_Click(int16_t Index) {
    if (!HasImage())
        return;
    PlainBegin();
    mnuColorReductionBWSub_Click(Index);
}

void ImageCommands::mnuEffectsNightVisionSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 5)
        return;
    PlainBegin();
    if (Index == 2 || Index == 3)
        cFilter.BrightenDarken(*t.DIB, 0.1f, -1, false);
    // Even items get the stronger noise. Index 3 is brightened by 0.1, then gets noise 10 and a
    // last argument of 0; index 4 is not brightened and gets 20 and 30.
    cFilter.AddNoise(*t.DIB, Index % 2 == 0 ? 20 : 10, true);
    cFilter.NightVision(*t.DIB, Index >= 4 ? 30 : 0);
    Finish(false);
}

void ImageCommands::mnuEffectsSubGradientSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 2)
        return;
    PlainBegin();
    ui::DoEvents();
    if (Closing())
        return;
    // "Image only" needs something besides the background, and a picture of one colour has
    // nothing.
    if (Index == 1 && t.DIB->CountColorsDIB(*t.DIB) == 1) {
        ui::MsgBox(QStringLiteral("No painted area yet."), 0);
        return;
    }
    if (h.SwatchColors) {
        const auto [c1, c2] = h.SwatchColors();
        gGradientColor1 = c1;
        gGradientColor2 = c2;
    }
    // The same window serves drawn shapes with modes 1 to 3; 0 stands for the whole image, with
    // the item's index in gDialogString.
    gDialogMode = 0;
    gDialogString = QString::number(Index);
    gImageWidth = t.DIB->DIBWidth();
    gImageHeight = t.DIB->DIBHeight();
    Call(h.UnloadToolWindows);
    if (!RunDialog(QStringLiteral("frmQvGradient")))
        return;
    Finish(false);
}

void ImageCommands::mnuEffectsPixelateSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 3)
        return;
    ui::DoEvents();
    if (Closing())
        return;
    // The four strengths are steps of 3, 4, 5 and 6.
    const int16_t step = int16_t(Index + 3);
    // The region is not committed here, so the effect stays within it, and within its mask when it
    // has a shape.
    if (t.RegionMoveReady && t.DIBregion && t.DIBregion->DIBhDIB() != 0) {
        if (t.RegionMasked && t.DIBmask && t.DIBmask->DIBhDIB() != 0)
            cFilter.Pixelate2(*t.DIBregion, *t.DIBmask, step);
        else
            cFilter.Pixelate(*t.DIBregion, step);
        Call(h.UpdateRegionDragging);
    } else {
        cFilter.Pixelate(*t.DIB, step);
    }
    Finish(false);
}

void ImageCommands::mnuEffectsAddNoiseSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 2)
        return;
    PlainBegin();
    ui::DoEvents();
    if (Closing())
        return;
    cFilter.AddNoise(*t.DIB, (Index + 1) * 10, true);
    Finish(false);
}

void ImageCommands::mnuEffectsGrainizeSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 1)
        return;
    PlainBegin();
    ui::DoEvents();
    if (Closing())
        return;
    // Light passes 1.2 and Heavy 1.6.
    cFilter.Grainize(*t.DIB, 1.2f + 0.4f * float(Index));
    Finish(false);
}
