#pragma once
// The document's image commands (Effects, Rotate): they act on the floating region or the whole
// image of the canvas and report back through hooks, so the document window joins them to its
// canvas, undo store, changed flag and the main window's progress bar.
#include "core/clsDIB.h"
#include "effects/clsDIBFilter.h"

#include <QString>

#include <cstdint>
#include <functional>

// What a command works on: the canvas image, and the floating region with its mask while one is up.
struct ImageTarget {
    clsDIB *DIB = nullptr;
    clsDIB *DIBregion = nullptr;
    clsDIB *DIBmask = nullptr;
    bool RegionMoveReady = false;
    bool RegionMasked = false; // the region counts only inside its mask (oval, lasso, transparent)
    bool RegionTranslucent = false;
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
    std::function<void(bool)> Hourglass;   // true: the busy pointer, false: the normal one
};

class ImageCommands {
public:
    ImageCommands(ImageTarget &target, ImageCommandHooks &hooks);

    clsDIBFilter cFilter;

    // Rotate menu: 0 flip horizontal, 1 flip vertical, 2 turn left, 3 turn right, 5 any angle.
    void mnuRotateSub_Click(int16_t Index);
    // Effects menu items by index; submenu titles do nothing here.
    void mnuEffectsSub_Click(int16_t Index);
    void mnuEffectsBrightenSub_Click(int16_t Index) { BrightenOrDarken(Index, true); }
    void mnuEffectsDarkenSub_Click(int16_t Index) { BrightenOrDarken(Index, false); }
    void mnuEffectsSoftenSub_Click(int16_t Index);
    void mnuEffectsSharpenSub_Click(int16_t Index);

    // Whether the Effects item is enabled when the menu opens (paint mode or view mode).
    bool EffectsItemEnabled(int16_t Index, bool paintMode) const;
    bool BusyFlag() const { return m_Busy; }

    static const QString kTooSmall;       // the image-size message
    static const QString kTooSmallRegion; // the options panel's size message

private:
    void BrightenOrDarken(int16_t Index, bool brighten);
    bool HasImage() const { return t.DIB && t.DIB->DIBhDIB() != 0; }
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

    ImageTarget &t;
    ImageCommandHooks &h;
    bool m_Busy = false;
};
