#pragma once
// The document's image commands (Effects, Rotate): they act on the floating region or the whole
// image of the canvas and report back through hooks, so the document window joins them to its
// canvas, undo store, changed flag and the main window's progress bar.
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "effects/clsDIBFilter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

// What a command works on: the canvas image, and the floating region with its mask while one is up.
struct ImageTarget {
    clsDIB *DIB = nullptr;
    clsDIB *DIBregion = nullptr;
    clsDIB *DIBmask = nullptr;
    bool RegionMoveReady = false;
    bool RegionMasked = false; // the region counts only inside its mask (oval, lasso, transparent)
    bool RegionTranslucent = false;
    bool FitInView = false; // the image is shown fitted into the window
    bool *Busy = nullptr;   // the document's busy flag, shared with undo, redo and zoom
};

// The document's side of a command; a hook left empty does nothing.
struct ImageCommandHooks {
    std::function<void()> AbortUnfinishedShape;
    std::function<void()> CommitFloatingRegion; // puts the region into the image, clears RegionMoveReady
    std::function<void()> UnloadToolWindows;
    std::function<void()> UnloadPanoramicAndColorChart;
    std::function<void()> ViewportPicPaint;
    std::function<void()> RepaintViewport;
    std::function<void()> ViewportResize;
    std::function<void()> UpdateRegionDragging;
    std::function<void()> UpdateRegionDragging_Process_Translucent;
    std::function<void()> RepaintPanoramic;
    std::function<void()> UpdateSizeStatus;
    std::function<void()> ScrollToOrigin;
    std::function<void()> FlatAllToolsImages;
    std::function<void()> prepareRedo;
    std::function<void()> MarkDirty;
    std::function<void(int32_t)> Progress; // the main window's progress bar (0 when done)
    // True when the document went, or a close of it (or of the main window) waits for the code
    // beneath a yield: a command that yielded changes nothing more.
    std::function<bool()> Closing;
    std::function<void(bool)> Hourglass;   // true: the busy pointer, false: the normal one
    std::function<void()> ViewportCleanse;
    std::function<void()> ResetZoomToActualSize;
    std::function<void()> UnloadPanoramic;
    std::function<void()> CheckLowMemory;
    std::function<void()> SetCanvasOpHandScroll; // the canvas's tool becomes the hand scroll
    std::function<void()> UpdateZoomControls;
    std::function<std::pair<bool, bool>()> GetScrollBarVisibility; // horizontal, vertical shown
    std::function<std::pair<int32_t, int32_t>()> GetScrollMax;
    std::function<void(int32_t, int32_t)> SetScrollValues;
    std::function<std::pair<int32_t, int32_t>()> SwatchColors; // the main window's two colours
};

class ImageCommands {
public:
    ImageCommands(ImageTarget &target, ImageCommandHooks &hooks);

    clsDIBFilter cFilter;
    clsPal cPAL;
    clsPalDither cPalDither;
    clsDIB DIBtemp; // scratch picture; after As Mask it keeps the mask

    // Rotate menu: 0 flip horizontal, 1 flip vertical, 2 turn left, 3 turn right, 5 any angle.
    void mnuRotateSub_Click(int16_t Index);
    // Effects menu items by index; submenu titles do nothing here.
    void mnuEffectsSub_Click(int16_t Index);
    void mnuEffectsBrightenSub_Click(int16_t Index) { BrightenOrDarken(Index, true); }
    void mnuEffectsDarkenSub_Click(int16_t Index) { BrightenOrDarken(Index, false); }
    void mnuEffectsSoftenSub_Click(int16_t Index);
    void mnuEffectsSharpenSub_Click(int16_t Index);

    // Layer menu and the one-step submenus of the Effects menu.
    void mnuLayerSub_Click(int16_t Index);
    void mnuEffectsGrayScaleSub_Click(int16_t Index);
    void mnuEffectsBWSub_Click(int16_t Index);
    void mnuEffectsBWasColorReductionSub_Click(int16_t Index);
    void mnuEffectsNightVisionSub_Click(int16_t Index);
    void mnuEffectsSubGradientSub_Click(int16_t Index);
    void mnuEffectsPixelateSub_Click(int16_t Index);
    void mnuEffectsAddNoiseSub_Click(int16_t Index);
    void mnuEffectsGrainizeSub_Click(int16_t Index);
    // Grayscale and B && W are offered unless the image holds only black and white.
    bool GrayscaleItemsEnabled();

    // Colour depth menu.
    void mnuBPPSub_Click(int16_t Index);
    void mnuColorReductionSub_Click(int16_t Index);
    void mnuColorReductionBWSub_Click(int16_t Index);
    // The colour-reduction items offered (256, 16, black and white), as the last opening found them.
    bool ReductionEnabled[3] = {false, false, false};

    // Resize menu: 0 Reset Size, 2 Adjust Edges, 4 Shift Image.
    void mnuResizeSub_Click(int16_t Index);
    void mnuResizeSubStreamlineSub_Click(int16_t Index);
    bool ResizeItemEnabled(int16_t Index) const {
        return HasImage() && (Index == 0 || Index == 2 || Index == 4);
    }
    bool RotateItemEnabled(int16_t Index) const {
        return HasImage() && Index >= 0 && Index <= 5 && Index != 4;
    }
    // The resampling or canvas change of Reset Size in a mode (0 to 6) to W x H; false when it could
    // not be done (bad size, no memory).
    bool ResizeTo(int16_t mode, int32_t W, int32_t H);
    // Places the picture for the canvas modes (4 right/bottom, 5 left/top, 6 centred) or the
    // centred picture of modes 2 and 3: the offset of a size `inner` on a size `outer`.
    static int32_t CentreOffset(int32_t outer, int32_t inner);

    // Whether the Effects item is enabled when the menu opens (paint mode or view mode).
    bool EffectsItemEnabled(int16_t Index, bool paintMode) const;
    bool BusyFlag() const { return Busy(); }

    static const QString kTooSmall;       // the image-size message
    static const QString kTooSmallRegion; // the options panel's size message

private:
    void BrightenOrDarken(int16_t Index, bool brighten);
    bool OptionsPanel(int16_t mode); // the filter dialog's soften or sharpen panel
    void PlainBegin();               // commit the region, repaint, clear the status
    void ResetImageSize();
    void AdjustImageEdges();
    void ShiftImage();
    bool Ask(const QString &prompt) const;
    void EndReduction(bool ok, bool navigator);
    bool HasImage() const { return t.DIB && t.DIB->DIBhDIB() != 0; }
    bool Closing() const { return h.Closing && h.Closing(); }
    void Call(const std::function<void()> &f) const {
        if (f)
            f();
    }
    void PrepareWhole(); // commit the region, repaint, sizes into gImageWidth/gImageHeight
    bool SizeCheck(const QString &msg) const;
    // Shows a dialog by name with gCancelFlag preset to -1; true when it applied (gCancelFlag 0).
    bool RunDialog(const QString &name) const;
    void Finish(bool navigator = true);
    int32_t TopLeftColor(clsDIB &d) const;

    // The document's busy flag when it lends one, else a flag of these commands' own.
    bool &Busy() const { return t.Busy ? *t.Busy : m_Busy; }

    ImageTarget &t;
    ImageCommandHooks &h;
    mutable bool m_Busy = false;
};
