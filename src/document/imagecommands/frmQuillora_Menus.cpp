// The document's image menus: Rotate, Effects with its submenus, Layer, Resize and BPP. Each item
// runs its image command on this window's canvas; the command reports back through hooks joined
// here to the canvas, the undo store, the changed flag and the main window's progress bar.
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/basQvMainProUI.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/forms/Forms.h"

#include <QMenuBar>

namespace {

// Builds the document's image menus and passes their clicks to ImageCommands. buildImageMenus has
// to run before the click handlers, since it fills the hooks and creates the command object they
// use. An item's index is its place in the caption list, and the handlers pass it on unchanged, so
// the order of the captions must agree with the indexes the commands test. The item handlers go
// through runCommand, which ends a held stroke and refreshes the shared target before the command
// starts. The handlers of the menu titles set which items are enabled, leaving separators alone.
void enableItems(ui::ControlArray<ui::Menu> &arr, bool on) {
    for (int16_t i = 0; i <= arr.UBound(); ++i)
        if (!arr(i).IsSeparator())
            arr(i).setEnabled(on);
}

} // namespace

// Each caption takes the next index, and a "-" separator uses one up as well. Putting a caption in
// the middle therefore shifts the later indexes, which the commands, the submenus and the tests
// refer to by number.
void frmQuillora::addMenuItems(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent,
                               std::initializer_list<const char *> caps) {
    int16_t i = 0;
    for (const char *c : caps)
        arr.Add(i++, parent).setCaption(QString::fromUtf8(c));
}

// Moves a title to the place directly before another one on the same menu bar. When it is called
// for several titles with the same second argument, they end up in the order of the calls. If the
// second title is on no menu bar, nothing moves.
void frmQuillora::placeTitleBefore(ui::Menu &title, ui::Menu &before) {
    QAction *a = title.action(), *b = before.action();
    if (!a || !b)
        return;
    // An action does not name its menu bar, so the bar is found among the objects the action was
    // added to.
    for (QObject *o : b->associatedObjects())
        if (auto *bar = qobject_cast<QMenuBar *>(o)) {
            bar->removeAction(a);
            bar->insertAction(b, a);
            return;
        }
}

// Valid only after buildImageMenus, which creates the object; before that there is nothing to
// refer to.
ImageCommands &frmQuillora::Commands() {
    return *cmds_;
}

// Brings the command's view of the canvas up to date. The picture pointers stay the same, but the
// region flags are copies and go stale as soon as the canvas changes. The command object holds a
// reference to this same target, so filling it here is enough.
void frmQuillora::refreshCommandTarget() {
    ImageTarget &t = cmdTarget_;
    t.DIB = &Viewport.DIB;
    t.DIBregion = &Viewport.DIBregion;
    t.DIBmask = &Viewport.DIBmask;
    t.RegionMoveReady = Viewport.RegionMoveReady();
    const int32_t op = Viewport.CanvasOp();
    // A region counts as masked only while it floats. Canvas operations 12 and 15 always work
    // through the mask, but 11 does so only when one of the two transparent settings is on; a
    // plain region under 11 is treated as a full rectangle.
    t.RegionMasked = t.RegionMoveReady &&
                     ((op == 11 && (Viewport.TranslucentTransparent() || Viewport.RegionTransparent())) ||
                      op == 15 || op == 12);
    t.RegionTranslucent = Viewport.RegionTranslucent();
    t.FitInView = Viewport.FitInView() == 1;
    // The commands raise the document's own flag, so whatever in the document looks at DocBusy
    // sees a running command too.
    t.Busy = &DocBusy;
}

// The way into the command object for the item clicks and for most of the title handlers, so
// opening one of those menus also ends a held stroke.
template <class F> void frmQuillora::runCommand(F f) {
    // The command reads the picture the user sees: a stroke still held is in it first, as its
    // release would put it there (its own undo step).
    Viewport.FinishGestureInFlight();
    // Must follow the end of the gesture, which can change the region state copied here.
    refreshCommandTarget();
    f(*cmds_);
}

// Brings the zoom back to 1 by way of whichever zoom control is in use. With the magnify list
// showing, its first entry is selected; otherwise the zoom command runs, but only when the image
// is not fitted to the window and the scale is above 1. In other cases the canvas is left alone.
void frmQuillora::ZoomBackToActualSize() {
    IMainWindowHost &mw = MainWindowHost();
    if (mw.PaintMagnifyVisible())
        mw.SelectFirstZoomEntry();
    else if (mw.FitInValue() == 0 && mw.ZoomScaleText().trimmed().toDouble() > 1)
        Do_cmdZoomClick(5);
    else
        return;
    // The zoom list's or the actual-size command zooms the canvas; where it did not, the canvas and
    // the zoom controls follow here.
    if (Viewport.Magnify() != 1 && Viewport.DIB.DIBhDIB()) {
        Viewport.setMagnify(1);
        Viewport.ViewportResize();
        UpdateZoomControls();
        UpdateSizeStatus();
    }
}

// Runs once for a window, in a fixed order: hooks, target, command object, menu items, then the
// click connections. Most hooks hold this window's pointer, so the command object must not be used
// after the window is gone.
void frmQuillora::buildImageMenus() {
    ImageCommandHooks &h = cmdHooks_;
    h.AbortUnfinishedShape = [this] { AbortUnfinishedShape(); };
    h.CommitFloatingRegion = [this] { CommitFloatingRegion(); };
    h.UnloadToolWindows = [] { UnloadToolWindows(); };
    h.UnloadPanoramicAndColorChart = [] { UnloadPanoramicAndColorChart(); };
    // Also empties a panel of the status bar, so text left by an earlier action does not stay
    // beside the new picture.
    h.ViewportPicPaint = [this] {
        Viewport.ViewportPicPaint();
        MainWindowHost().setStatusPanel(2, QString());
    };
    // Unlike the hook above, this one keeps the status text and brings the zoom controls up to
    // date.
    h.RepaintViewport = [this] {
        Viewport.ViewportPicPaint();
        UpdateZoomControls();
    };
    h.ViewportResize = [this] { Viewport.ViewportResize(); };
    h.UpdateRegionDragging = [this] { Viewport.UpdateRegionDragging(); };
    // The test is made here, so a command can call the hook without asking whether the region is
    // translucent.
    h.UpdateRegionDragging_Process_Translucent = [this] {
        if (Viewport.RegionTranslucent())
            Viewport.UpdateRegionDragging_Process_Translucent();
    };
    // Refreshes the navigator only when it is already open; the loaded check comes first so that a
    // repaint does not look for a window that is not there.
    h.RepaintPanoramic = [] {
        if (IsFormLoaded(QStringLiteral("frmQvPanoramic")))
            if (ui::Form *f = ui::Forms::Find(QStringLiteral("frmQvPanoramic")))
                f->Refresh();
    };
    h.UpdateSizeStatus = [this] { UpdateSizeStatus(); };
    h.ScrollToOrigin = [this] { Viewport.SetScrollValues(0, 0); };
    h.FlatAllToolsImages = [] { MainWindowHost().FlatAllToolsImages(); };
    h.prepareRedo = [this] { prepareRedo(); };
    h.MarkDirty = [this] { MarkDirty(true); };
    h.Progress = [](int32_t p) { MainWindowHost().setProgressValue(p); };
    // True once the window is unloaded or while a close waits for running code to return. Commands
    // ask this after each yield and then leave the image alone.
    h.Closing = [this] { return !IsLoaded() || CloseWaiting(); };
    h.Hourglass = [](bool on) { ui::Screen::setMousePointer(on ? ui::vbHourglass : ui::vbDefault); };
    h.ViewportCleanse = [this] { Viewport.ViewportCleanse(); };
    h.ResetZoomToActualSize = [this] { ZoomBackToActualSize(); };
    h.UnloadPanoramic = [] { UnloadFormByName(QStringLiteral("frmQvPanoramic")); };
    h.CheckLowMemory = [] { CheckLowMemory(); };
    h.SetCanvasOpHandScroll = [this] { Viewport.setCanvasOp(20); };
    h.UpdateZoomControls = [this] { UpdateZoomControls(); };
    // The canvas reports vertical first, while the hook promises horizontal first, so the two
    // change places in the pair. Returning them in the order received would swap the scroll bars
    // for the command.
    h.GetScrollBarVisibility = [this] {
        bool v = false, hz = false;
        Viewport.GetScrollBarVisibilityInfo(v, hz);
        return std::pair<bool, bool>(hz, v);
    };
    h.GetScrollMax = [this] {
        int32_t mx = 0, my = 0;
        Viewport.GetScrollMaxInfo(mx, my);
        return std::pair<int32_t, int32_t>(mx, my);
    };
    h.SetScrollValues = [this](int32_t x, int32_t y) { Viewport.SetScrollValues(x, y); };
    // Read at the moment of the call, so a gradient gets the colours selected then and not those
    // from when the menus were built.
    h.SwatchColors = [] {
        IMainWindowHost &mw = MainWindowHost();
        return std::pair<int32_t, int32_t>(mw.SwatchColor(0), mw.SwatchColor(1));
    };
    // Fills the picture pointers before the command object is created, so it does not start out
    // with null ones.
    refreshCommandTarget();
    cmds_ = std::make_unique<ImageCommands>(cmdTarget_, cmdHooks_);

    mnuRotate.setCaption(QStringLiteral("&Rotate"));
    addMenuItems(mnuRotateSub, mnuRotate,
                 {"Flip &Horizontal   (Region Or Whole)", "Flip &Vertical   (Region Or Whole)",
                  "Turn &Left 90 Degree   (Region Or Whole)", "Turn &Right 90 Degree   (Region Or Whole)",
                  "-", "Rotate At Any &Angle   (Whole)  ...."});
    // A shortcut works without the menu having been opened, so the enabled state may be older than
    // the image. The command therefore checks for an image itself.
    mnuRotateSub(0).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuRotateSub(1).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    buildTextMenu();

    mnuEffects.setCaption(QStringLiteral("Effe&cts"));
    // There are 36 entries, 0 to 35 with separators. The submenus below hang on 0, 1, 3, 4, 11,
    // 14, 15, 23, 25, 26 and 27, and EffectsItemEnabled judges the items by the same numbers.
    addMenuItems(mnuEffectsSub, mnuEffects,
                 {"&Brighten   (Region Or Whole)",
                  "&Darken   (Region Or Whole)",
                  "-",
                  "&Soften  (Smooth/Blur)",
                  "Shar&pen",
                  "-",
                  "&Contrast .... ",
                  "-",
                  "Ga&mma Correction (Adj Brightness / Darkness) ....",
                  "&Fade ....",
                  "-",
                  "Grayscale",
                  "Invert  (Negative)",
                  "Sepia",
                  "B && W / Create Mask",
                  "Night Vision",
                  "Cast / Emboss / Engrave ....",
                  "-",
                  "Adjust Elements of Pixels ....",
                  "Swap Elements Of Pixels ....",
                  "Set Color Theme ....",
                  "-",
                  "Tile ....",
                  "Gradient",
                  "-",
                  "Pixelate / Mosaic  (Region Or Whole)",
                  "Add Noise",
                  "Grainize / Tarnish",
                  "-",
                  "Trace Edges ....",
                  "Add Grid Lines ....",
                  "Add Shadow ....",
                  "-",
                  "Render Perspective ....",
                  "Slant Image ....",
                  "Bevel Image ...."});
    // The printed digits are not the indexes: "1" to "3" are items 0 to 2, the separator is 3, and
    // "4", the options panel, is item 4.
    addMenuItems(mnuEffectsBrightenSub, mnuEffectsSub(0),
                 {"&1:  All Colors", "&2:  Exclude Color per Top Pixel",
                  "&3:  Exclude Color To Be Designated ....", "-", "&4:  Options Panel ...."});
    addMenuItems(mnuEffectsDarkenSub, mnuEffectsSub(1),
                 {"&1:  All Colors", "&2:  Exclude Color per Top Pixel",
                  "&3:  Exclude Color To Be Designated ....", "-", "&4  Options Panel ...."});
    mnuEffectsBrightenSub(0).setShortcut(QKeySequence(Qt::Key_F3));
    mnuEffectsDarkenSub(0).setShortcut(QKeySequence(Qt::Key_F4));
    // The separator is item 4 here, so the options panel is 5; in the shorter Sharpen menu it is
    // 3.
    addMenuItems(mnuEffectsSoftenSub, mnuEffectsSub(3),
                 {"&Normal", "&Milder", "&Strong", "&Very Strong", "-", "&Options Panel ...."});
    addMenuItems(mnuEffectsSharpenSub, mnuEffectsSub(4), {"&Normal", "&Milder", "-", "&Options Panel ...."});
    addMenuItems(mnuEffectsGrayScaleSub, mnuEffectsSub(11), {"ITU 601-1", "ITU 709"});
    addMenuItems(mnuEffectsBWSub, mnuEffectsSub(14), {"As B && W Image", "As Mask ...."});
    // A third level: these hang on the first item of the B && W submenu, which is only a title.
    // Their order has to match the reduction menu under BPP, as both lead to the same command with
    // the same index.
    addMenuItems(mnuEffectsBWasColorReductionSub, mnuEffectsBWSub(0),
                 {"Stucki", "Floyd Steinberg", "Burke", "Ordered"});
    // The command works by position: even items get more noise, and each pair shares its
    // brightness. Reordering the captions would put the wrong effect behind a name.
    addMenuItems(mnuEffectsNightVisionSub, mnuEffectsSub(15),
                 {"Option 1a  --  Dark, With Noise", "Option 1b  --  Dark, Lighter Noise",
                  "Option 2a  --  Brighter, With Noise", "Option 2b  --  Brighter, Lighter Noise",
                  "Option 3a  --  Dusk, With Noise", "Option 3b  --  Dusk, Lighter Noise"});
    addMenuItems(mnuEffectsSubGradientSub, mnuEffectsSub(23),
                 {"Gradient Whole ....", "Gradient Image Only ....",
                  "Gradient Background / Selected Color Only ...."});
    // The position sets the block step, from 3 for Mild up to 6 for Very Strong.
    addMenuItems(mnuEffectsPixelateSub, mnuEffectsSub(25), {"Mild", "Medium", "Strong", "Very Strong"});
    addMenuItems(mnuEffectsAddNoiseSub, mnuEffectsSub(26), {"Light", "Medium", "Strong"});
    addMenuItems(mnuEffectsGrainizeSub, mnuEffectsSub(27), {"Light", "Heavy"});

    mnuLayer.setCaption(QStringLiteral("&Layer"));
    addMenuItems(mnuLayerSub, mnuLayer,
                 {"&Blend In  (Layer Add) ....", "-", "&Texturize  (Layer Texture) ...."});

    mnuResize.setCaption(QStringLiteral("Resi&ze"));
    // The separators put the three commands at 0, 2 and 4 and the streamline submenu at 6.
    addMenuItems(mnuResizeSub, mnuResize,
                 {"&Reset Size ....", "-", "&Adjust Edges ....", "-", "&Shift Image ....", "-",
                  "Streamline Image Size  (&Upto 32-BPP)"});
    addMenuItems(mnuResizeSubStreamlineSub, mnuResizeSub(6),
                 {"&Single File Resize  (Upto 32-BPP)  ....", "&Batch Resize  (Upto 32-BPP)   ...."});

    mnuBPP.setCaption(QStringLiteral("&BPP"));
    addMenuItems(mnuBPPSub, mnuBPP, {"&Change BPP / Color Reduction", "-", "To &Websafe"});
    // Same order as ReductionEnabled, whose three values are copied onto these items by position.
    addMenuItems(mnuColorReductionSub, mnuBPPSub(0),
                 {"To &256-Color  (8-BPP)", "To &16-Color  (4-BPP)", "To 2-Color &B&&W  (1-BPP)"});
    addMenuItems(mnuColorReductionBWSub, mnuColorReductionSub(2),
                 {"&Stucki", "&Floyd Steinberg", "&Burke", "&Ordered"});

    // The titles stand between DigiPhoto and Inquiry, in the main window's order.
    for (ui::Menu *m : {&mnuRotate, &mnuText, &mnuEffects, &mnuLayer, &mnuResize, &mnuBPP})
        placeTitleBefore(*m, mnuInquiry);

    // The array raises one Click that carries the item's index, so a single connection serves the
    // whole submenu and also covers separators, whose indexes the commands have to ignore.
    auto on = [](ui::ControlArray<ui::Menu> &arr, void (frmQuillora::*f)(int16_t), frmQuillora *self) {
        arr.connect(&ui::Menu::Click, [self, f](int16_t i) { (self->*f)(i); });
    };
    // A title's Click runs as the menu is used and refreshes which items are enabled; it changes
    // no picture by itself.
    mnuRotate.Click.connect([this] { mnuRotate_Click(); });
    mnuEffects.Click.connect([this] { mnuEffects_Click(); });
    mnuLayer.Click.connect([this] { mnuLayer_Click(); });
    mnuResize.Click.connect([this] { mnuResize_Click(); });
    mnuBPP.Click.connect([this] { mnuBPP_Click(); });
    on(mnuRotateSub, &frmQuillora::mnuRotateSub_Click, this);
    on(mnuEffectsSub, &frmQuillora::mnuEffectsSub_Click, this);
    on(mnuEffectsBrightenSub, &frmQuillora::mnuEffectsBrightenSub_Click, this);
    on(mnuEffectsDarkenSub, &frmQuillora::mnuEffectsDarkenSub_Click, this);
    on(mnuEffectsSoftenSub, &frmQuillora::mnuEffectsSoftenSub_Click, this);
    on(mnuEffectsSharpenSub, &frmQuillora::mnuEffectsSharpenSub_Click, this);
    on(mnuEffectsGrayScaleSub, &frmQuillora::mnuEffectsGrayScaleSub_Click, this);
    on(mnuEffectsBWSub, &frmQuillora::mnuEffectsBWSub_Click, this);
    on(mnuEffectsBWasColorReductionSub, &frmQuillora::mnuEffectsBWasColorReductionSub_Click, this);
    on(mnuEffectsNightVisionSub, &frmQuillora::mnuEffectsNightVisionSub_Click, this);
    on(mnuEffectsSubGradientSub, &frmQuillora::mnuEffectsSubGradientSub_Click, this);
    on(mnuEffectsPixelateSub, &frmQuillora::mnuEffectsPixelateSub_Click, this);
    on(mnuEffectsAddNoiseSub, &frmQuillora::mnuEffectsAddNoiseSub_Click, this);
    on(mnuEffectsGrainizeSub, &frmQuillora::mnuEffectsGrainizeSub_Click, this);
    on(mnuLayerSub, &frmQuillora::mnuLayerSub_Click, this);
    on(mnuResizeSub, &frmQuillora::mnuResizeSub_Click, this);
    on(mnuResizeSubStreamlineSub, &frmQuillora::mnuResizeSubStreamlineSub_Click, this);
    on(mnuBPPSub, &frmQuillora::mnuBPPSub_Click, this);
    on(mnuColorReductionSub, &frmQuillora::mnuColorReductionSub_Click, this);
    on(mnuColorReductionBWSub, &frmQuillora::mnuColorReductionBWSub_Click, this);
}

// ---- Rotate ------------------------------------------------------------------------------------------

void frmQuillora::mnuRotate_Click() {
    // Asked again each time, because an image can come or go between two openings. Without one the
    // command object offers none of the items.
    runCommand([&](ImageCommands &c) {
        for (int16_t i = 0; i <= mnuRotateSub.UBound(); ++i)
            if (!mnuRotateSub(i).IsSeparator())
                mnuRotateSub(i).setEnabled(c.RotateItemEnabled(i));
    });
}

void frmQuillora::mnuRotateSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuRotateSub_Click(Index); });
}

// ---- Effects -----------------------------------------------------------------------------------------

void frmQuillora::mnuEffects_Click() {
    // A shape still being drawn is dropped before the menu state is worked out, ahead of the end
    // of the gesture in runCommand.
    AbortUnfinishedShape();
    // Paint mode offers every item, while view mode leaves only Brighten, Darken, Soften and
    // Sharpen.
    const bool paint = MainWindowHost().PaintMode();
    runCommand([&](ImageCommands &c) {
        for (int16_t i = 0; i <= mnuEffectsSub.UBound(); ++i)
            if (!mnuEffectsSub(i).IsSeparator())
                mnuEffectsSub(i).setEnabled(c.EffectsItemEnabled(i, paint));
    });
}

void frmQuillora::mnuEffectsSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) {
        // The submenus that open take their enabled items from the state before the command.
        if (Index == 0 || Index == 1) {
            // Item 2, the colour to be designated, is switched off for a region that counts only
            // inside its mask; the command refuses that case as well.
            const bool masked = cmdTarget_.RegionMasked;
            (Index == 0 ? mnuEffectsBrightenSub : mnuEffectsDarkenSub)(2).setEnabled(!masked);
        } else if (Index == 11 || Index == 14) {
            // The answer comes from examining the picture's colours, so it is worked out only when
            // one of these two submenus is about to open.
            const bool offered = c.GrayscaleItemsEnabled();
            enableItems(Index == 11 ? mnuEffectsGrayScaleSub : mnuEffectsBWSub, offered);
        }
        // Runs for titles too; for an index that only opens a submenu the command does nothing.
        c.mnuEffectsSub_Click(Index);
    });
}

void frmQuillora::mnuEffectsBrightenSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsBrightenSub_Click(Index); });
}
void frmQuillora::mnuEffectsDarkenSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsDarkenSub_Click(Index); });
}
void frmQuillora::mnuEffectsSoftenSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsSoftenSub_Click(Index); });
}
void frmQuillora::mnuEffectsSharpenSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsSharpenSub_Click(Index); });
}
void frmQuillora::mnuEffectsGrayScaleSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsGrayScaleSub_Click(Index); });
}
void frmQuillora::mnuEffectsBWSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsBWSub_Click(Index); });
}
// Commits a floating region first and then runs the black and white reduction also offered under
// BPP.
void frmQuillora::mnuEffectsBWasColorReductionSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsBWasColorReductionSub_Click(Index); });
}
void frmQuillora::mnuEffectsNightVisionSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsNightVisionSub_Click(Index); });
}
void frmQuillora::mnuEffectsSubGradientSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsSubGradientSub_Click(Index); });
}
// The region state refreshed by runCommand decides here whether only the floating region or the
// whole image is changed.
void frmQuillora::mnuEffectsPixelateSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsPixelateSub_Click(Index); });
}
void frmQuillora::mnuEffectsAddNoiseSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsAddNoiseSub_Click(Index); });
}
void frmQuillora::mnuEffectsGrainizeSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuEffectsGrainizeSub_Click(Index); });
}

// ---- Layer, Resize, BPP ------------------------------------------------------------------------------

void frmQuillora::mnuLayer_Click() {
    // Reads the canvas directly instead of going through runCommand, so opening this menu does not
    // end a held stroke. Both items need nothing more than an image.
    enableItems(mnuLayerSub, Viewport.DIB.DIBhDIB() != 0);
}

void frmQuillora::mnuLayerSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuLayerSub_Click(Index); });
}

void frmQuillora::mnuResize_Click() {
    runCommand([&](ImageCommands &c) {
        // Only the commands are set; 1, 3 and 5 are separators, and 6 is a submenu title whose
        // state stays as it is.
        for (int16_t i : {0, 2, 4})
            mnuResizeSub(i).setEnabled(c.ResizeItemEnabled(i));
    });
}

void frmQuillora::mnuResizeSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuResizeSub_Click(Index); });
}

void frmQuillora::mnuResizeSubStreamlineSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuResizeSubStreamlineSub_Click(Index); });
}

void frmQuillora::mnuBPPSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) {
        // For index 0 the command works out which reductions can be offered and leaves the answer
        // in ReductionEnabled. It must run before the copy below, or the items would show the
        // state of the previous opening.
        c.mnuBPPSub_Click(Index);
        if (Index == 0)
            for (int16_t i = 0; i < 3; ++i)
                mnuColorReductionSub(i).setEnabled(c.ReductionEnabled[i]);
    });
}

void frmQuillora::mnuColorReductionSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuColorReductionSub_Click(Index); });
}

// Reached from the BPP menu. The same four methods under Effects arrive at this command by their
// own handler, which commits the region beforehand.
void frmQuillora::mnuColorReductionBWSub_Click(int16_t Index) {
    runCommand([&](ImageCommands &c) { c.mnuColorReductionBWSub_Click(Index); });
}
