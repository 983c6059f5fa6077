// The Effects menu of the document: one-step filters, brighten and darken with colour exclusion,
// softening and sharpening, and the effect dialogs opened by name.
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "dialogs/colour/IDesignateColorWindow.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

const QString ImageCommands::kTooSmall =
    QStringLiteral("Width and/or height of current image is too small for the operation.");
const QString ImageCommands::kTooSmallRegion =
    QStringLiteral("Width and/or height is too small for the operation.");

ImageCommands::ImageCommands(ImageTarget &target, ImageCommandHooks &hooks) : t(target), h(hooks) {
    // The three workers report to the main window's progress bar, which goes back to 0 at the end.
    auto progress = [this](int32_t p) {
        if (h.Progress)
            h.Progress(p);
    };
    auto end = [this] {
        if (h.Progress)
            h.Progress(0);
    };
    cFilter.onProgress = cPAL.onProgress = cPalDither.onProgress = progress;
    cFilter.onProgressEnd = cPAL.onProgressEnd = cPalDither.onProgressEnd = end;
}

void ImageCommands::PrepareWhole() {
    if (t.RegionMoveReady)
        Call(h.CommitFloatingRegion);
    t.RegionMoveReady = false;
    Call(h.ViewportPicPaint);
    gImageWidth = t.DIB->DIBWidth();
    gImageHeight = t.DIB->DIBHeight();
}

bool ImageCommands::SizeCheck(const QString &msg) const {
    if (gImageWidth < 8 || gImageHeight < 8) {
        ui::MsgBox(msg, 0);
        return false;
    }
    return true;
}

bool ImageCommands::RunDialog(const QString &name) const {
    gCancelFlag = -1;
    WindowRegistry::ShowModal(name);
    return gCancelFlag == 0;
}

void ImageCommands::Finish(bool navigator) {
    // The picture counts as changed before its undo step is written: the writing yields, and a
    // question asked meanwhile (a hand-over, a browser's load) must see the change.
    Call(h.MarkDirty);
    Call(h.RepaintViewport);
    if (navigator)
        Call(h.RepaintPanoramic);
    Call(h.prepareRedo);
}

int32_t ImageCommands::TopLeftColor(clsDIB &d) const {
    const gdi::COLORREF c = gdi::GetPixel(d.DIBhDC(), 0, 0);
    return c == gdi::CLR_INVALID ? -1 : int32_t(c & 0xFFFFFF);
}

bool ImageCommands::EffectsItemEnabled(int16_t Index, bool paintMode) const {
    switch (Index) {
    case 2:
    case 5:
    case 7:
    case 10:
    case 17:
    case 21:
    case 24:
    case 28:
    case 32:
        return false; // separators
    default:
        break;
    }
    if (Index < 0 || Index > 35 || !HasImage())
        return false;
    return paintMode || Index == 0 || Index == 1 || Index == 3 || Index == 4;
}

void ImageCommands::mnuEffectsSub_Click(int16_t Index) {
    if (!HasImage())
        return;
    Call(h.AbortUnfinishedShape);
    switch (Index) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 13:
    case 14:
    case 15:
    case 23:
    case 25:
    case 26:
    case 27:
        break;
    default:
        PrepareWhole();
    }
    if (Index == 0 || Index == 1 || Index == 3 || Index == 4)
        Call(h.UnloadPanoramicAndColorChart);
    else
        Call(h.UnloadToolWindows);
    gImageWidth = t.DIB->DIBWidth();
    gImageHeight = t.DIB->DIBHeight();

    // The dialogs that do the work themselves; the size check where the menu asks for it.
    struct DialogItem {
        int16_t index;
        const char *name;
        int16_t mode; // gDialogMode, -1 for none
        bool sizeCheck, sizeStatus;
    };
    static const DialogItem dialogs[] = {
        {6, "frmQvFilter", 3, true, false},        {8, "frmQvFilter", 4, true, false},
        {9, "frmQvFilter", 5, true, false},        {16, "frmQvCast", -1, false, false},
        {18, "frmQvAdjEle", -1, false, false},     {19, "frmQvSwapEle", -1, false, false},
        {20, "frmQvColorTheme", -1, false, false}, {22, "frmQvTile", -1, false, false},
        {29, "frmQvTraceEdges", -1, false, false}, {30, "frmQvGrid", -1, false, false},
        {31, "frmQvAddShadow", -1, false, false},  {33, "frmQvPerspective", -1, false, true},
        {34, "frmQvSlant", -1, false, true},       {35, "frmQvBevel", -1, false, false},
    };
    for (const DialogItem &d : dialogs) {
        if (d.index != Index)
            continue;
        if (d.sizeCheck && !SizeCheck(kTooSmall))
            return;
        if (d.mode >= 0)
            gDialogMode = d.mode;
        if (!RunDialog(QString::fromLatin1(d.name)))
            return;
        if (d.sizeStatus)
            Call(h.UpdateSizeStatus);
        Finish();
        return;
    }
    switch (Index) {
    case 12: // Invert
        if (h.Hourglass)
            h.Hourglass(true);
        cFilter.Negative(*t.DIB);
        break;
    case 13: // Sepia: the whole image, so a floating region is committed first as for Invert
        if (t.RegionMoveReady) {
            Call(h.CommitFloatingRegion);
            t.RegionMoveReady = false;
        }
        if (h.Hourglass)
            h.Hourglass(true);
        cFilter.Colorize(*t.DIB, 0.5f, 1.0f, 0.25f);
        break;
    default:
        return; // submenu titles and separators
    }
    Finish();
    if (h.Hourglass)
        h.Hourglass(false);
}

void ImageCommands::BrightenOrDarken(int16_t Index, bool brighten) {
    if (Busy() || !HasImage())
        return;
    if (Index < 0 || Index > 4 || Index == 3)
        return;
    Busy() = true;
    struct Clear {
        bool &b;
        ~Clear() { b = false; }
    } clearBusy{Busy()};

    float factor = brighten ? 0.05f : -0.05f;
    Call(h.AbortUnfinishedShape);
    const bool region = t.RegionMoveReady && t.DIBregion && t.DIBregion->DIBhDIB() != 0;
    const bool masked = region && t.RegionMasked;
    clsDIB &target = region ? *t.DIBregion : *t.DIB;
    // Nothing is excluded (-1) unless asked: 0 would keep pure black from ever changing. A masked
    // region excludes black, the colour outside its shape.
    int32_t exclude = -1;
    if (masked) {
        if (Index == 2)
            return;
        exclude = 0;
    } else if (Index == 1) {
        exclude = TopLeftColor(target);
    } else if (Index == 2) {
        gDialogMode = 2;
        gDialogFlag = 0;
        gImageWidth = target.DIBWidth();
        gImageHeight = target.DIBHeight();
        // The window examines what is brightened or darkened: the region or the image.
        ShowDesignateColor(target);
        ui::DoEvents();
        if (Closing())
            return;
        if (gCancelFlag != 0)
            return;
        exclude = gDesignatedColor;
    }
    if (Index == 4) {
        gImageWidth = t.DIB->DIBWidth();
        gImageHeight = t.DIB->DIBHeight();
        if (masked) {
            if (!t.DIBmask || t.DIBregion->DIBhDIB() == 0 || t.DIBmask->DIBhDIB() == 0) {
                ui::MsgBox(QStringLiteral("Region or its mask empty."), 0);
                return;
            }
            if (t.DIBregion->DIBWidth() != t.DIBmask->DIBWidth() ||
                t.DIBregion->DIBHeight() != t.DIBmask->DIBHeight()) {
                ui::MsgBox(QStringLiteral("Size between region and its mask discrepant."), 0);
                return;
            }
            gImageWidth = t.DIBregion->DIBWidth();
            gImageHeight = t.DIBregion->DIBHeight();
        }
        if (!SizeCheck(kTooSmallRegion))
            return;
        gCancelFlag = 0;
        gDialogMode = 0;
        gDialogString.clear();
        gDialogString2 = masked ? QStringLiteral("1") : QString();
        gDesignatedColor = -1;
        Busy() = false; // the panel's own calls into the document are not blocked
        WindowRegistry::ShowModal(QStringLiteral("frmQvFilter"));
        Busy() = true;
        if (gDialogString.isEmpty() || gCancelFlag != 0)
            return;
        bool ok = false;
        const float percent = gDialogString.toFloat(&ok);
        if (!ok)
            return;
        factor = percent / 100.0f;
        // The panel hands back -1 when its Exclude box is unticked, and any colour it picked
        // (black included) otherwise. A masked region keeps black excluded: the pixels outside
        // its shape.
        exclude = masked ? 0 : gDesignatedColor;
    }
    if (h.Hourglass)
        h.Hourglass(true);
    // Changed from here on, before anything of the work yields.
    Call(h.MarkDirty);
    if (masked && t.DIBmask && t.DIBmask->DIBhDIB() != 0)
        cFilter.BrightenDarken2(target, *t.DIBmask, factor, exclude, true);
    else
        cFilter.BrightenDarken(target, factor, exclude, true);
    if (region)
        Call(h.UpdateRegionDragging);
    Call(h.RepaintViewport);
    if (t.RegionTranslucent)
        Call(h.UpdateRegionDragging_Process_Translucent);
    Call(h.RepaintPanoramic);
    Call(h.prepareRedo);
    if (h.Hourglass)
        h.Hourglass(false);
}

bool ImageCommands::OptionsPanel(int16_t mode) {
    gDialogMode = mode;
    return SizeCheck(kTooSmall) && RunDialog(QStringLiteral("frmQvFilter"));
}

void ImageCommands::mnuEffectsSoftenSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 5 || Index == 4)
        return;
    PrepareWhole();
    if (Index == 5) {
        if (!OptionsPanel(1))
            return;
    } else if (Index == 0 || Index == 2) {
        cFilter.Soften(*t.DIB, -1, Index == 0 ? 1 : 2);
    } else if (Index == 1) {
        cFilter.SoftenMilder(*t.DIB, -1, 0.2f);
    } else {
        cFilter.SoftenStrong(*t.DIB, -1, 1);
    }
    Finish();
}

void ImageCommands::mnuEffectsSharpenSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 3 || Index == 2)
        return;
    PrepareWhole();
    if (Index == 3) {
        if (!OptionsPanel(2))
            return;
    } else {
        cFilter.Sharpen(*t.DIB, -1, Index == 0 ? 0.08f : 0.03f, 1);
    }
    Finish();
}
