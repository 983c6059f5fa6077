// The document's Options menu: it edits the program-wide options that the main window keeps in its
// settings file, shows their check marks, passes those that concern the canvas to it, and refuses
// the three changes that the present state does not allow.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QKeySequence>

namespace {

// The option variables hold -1 for on and 0 for off, so a check mark passes through here before it
// is stored. SyncOptionsMenuChecks goes the other way by testing for nonzero.
int16_t flag(bool on) {
    return on ? int16_t(-1) : int16_t(0);
}

// Checks exactly the item of that index (none when out of range); separators stay as they are.
void markOnly(ui::ControlArray<ui::Menu> &arr, int32_t index) {
    // The index counts separators too: in the rulers menu, 2 is the item just after the separator.
    // A value that matches no item, such as -1, leaves the whole group unchecked.
    for (int16_t i = 0; i <= arr.UBound(); ++i)
        if (!arr(i).IsSeparator())
            arr(i).setChecked(i == index);
}

// The four options of the current run only, by item of the "Other Options" submenu.
int16_t *sessionVariable(int16_t index) {
    // Cases 0 to 3 follow the caption order of mnuOptionsSessionOnlySub. The click handler returns
    // on null, but SyncOptionsMenuChecks dereferences the result untested, so its loop must stay
    // within the indices that have a case here.
    switch (index) {
    case 0:
        return &gAltRegionMarquee;
    case 1:
        return &gSuspendCanvasDrag;
    case 2:
        return &gSuspendRegionDrag;
    case 3:
        return &gSharpRoundRectCorners;
    default:
        return nullptr;
    }
}

// The toggle items of the Options menu and their variables.
int16_t *toggleVariable(int16_t index) {
    // The cases are positions in the caption list of buildOptionsAndWindowsMenus, separators
    // counted: the "Fit-In" caption is the eleventh, hence 10. Adding or removing a caption there
    // shifts these numbers, and with them the switch in mnuOptionsSub_Click and the index list in
    // SyncOptionsMenuChecks.
    switch (index) {
    case 1:
        return &gSDIOnly;
    case 4:
        return &gRemindColorSetting;
    case 8:
        return &gAutoLoadIconEditor;
    case 10:
        return &gFitInEvenIfSmaller;
    case 12:
        return &gAddBackEXIF;
    case 14:
        return &gShowPixelRGB;
    case 18:
        return &gNoSlideShowMusic;
    case 22:
        return &gSecondColorAsBkgd;
    default:
        return nullptr;
    }
}

} // namespace

// The order matters: the top-level items are made before the submenus that hang on items 3, 6, 16,
// 20 and 24, and the check marks are set last, when all the arrays they touch are filled.
void frmQuillora::buildOptionsAndWindowsMenus() {
    mnuOptions.setCaption(QStringLiteral("&Options"));
    addMenuItems(mnuOptionsSub, mnuOptions,
                 {"-",
                  "Set To &SDI Only  (Default Is MDI- Multi-Document-Interface)",
                  "-",
                  "&Watch RAM Memory Level",
                  "Re&mind Windows Color Setting If Not At 32-Bit",
                  "-",
                  "&Number Of Thumbnails In Each Panel Of File Browser",
                  "-",
                  "Auto &Load To Icon Editor If Program Started With ICO/CUR File",
                  "-",
                  "&Fit-In Even If Picutre Is Smaller When Fit In Set In View Mode",
                  "-",
                  "&Add Back EXIF (If Any) On Save JPG File",
                  "-",
                  "Show &Pixel RGB When Fill / Replace Color Tool Selected",
                  "&Turn On [X, Y] Axis Lines And Show Pos && Pixel RGB (With Ctrl)",
                  "Canvas Resi&ze By Edge Dragging",
                  "-",
                  "No Background M&usic During Slide Show",
                  "-",
                  "&Rulers (For Current Session Only)",
                  "-",
                  "&2nd Color As Bkgd Color If 32-BPP  (For Current Session Only)",
                  "-",
                  "&Other Options (For Current Session Only)"});
    // Although disabled, this item still shows the state of its variable, because
    // SyncOptionsMenuChecks includes index 8.
    mnuOptionsSub(8).setEnabled(false);
    // Item 15 has no variable in toggleVariable, so the check mark set here is its fixed state.
    mnuOptionsSub(15).setChecked(true);
    mnuOptionsSub(15).setEnabled(false);
    addMenuItems(mnuSubMonitorRAM, mnuOptionsSub(3),
                 {"&Do Not Monitor", "Monitor If Free RAM Below &10 MB", "Monitor If Free RAM Below &20 MB",
                  "Monitor If Free RAM Below &30 MB", "Monitor If Free RAM Below &40 MB"});
    addMenuItems(mnuSubThumbnailsInPanel, mnuOptionsSub(6), {"&32 Images", "&40 Images", "4&8 Images"});
    addMenuItems(mnuOptionsGripsForCanvasResizeSub, mnuOptionsSub(16),
                 {"Show &All Grips -- At Mid Points && Corners", "Show Grips At &Mid Points Only",
                  "&Don't Show Any Grip"});
    addMenuItems(mnuOptionsRulersSub, mnuOptionsSub(20),
                 {"&Don't Show Rulers", "-", "Show Rulers In Unit Of &Pixels",
                  "Show Rulers In Unit Of &Inches", "Show Rulers In Unit Of &CM"});
    // F11 hides the rulers and F12 shows them in pixels; the shortcuts take the same path as a
    // click, including the refusal while the document is busy.
    mnuOptionsRulersSub(0).setShortcut(QKeySequence(Qt::Key_F11));
    mnuOptionsRulersSub(2).setShortcut(QKeySequence(Qt::Key_F12));
    addMenuItems(mnuOptionsSessionOnlySub, mnuOptionsSub(24),
                 {"&Use Alternative Region Marquee  (If Entire Image Is Dark Greyish)",
                  "Suspend &Canvas Resize by  Edge Dragging  (If Canvas Is Tiny)",
                  "Suspend &Region Resize by Edge Dragging  (If Region Is Tiny)",
                  "&Sharp Corners Inside Round Corner Unfilled Rectangle When Brush Size 10 Or Over"});

    mnuWindows.setCaption(QStringLiteral("&Windows"));
    addMenuItems(mnuWindowsSub, mnuWindows,
                 {"&Toggle View / Paint Screen Mode", "&Full Screen View", "-", "&Cascade",
                  "Tile &Horizontal", "Tile &Vertical", "&Arrange Icons", "-",
                  "&Size Viewport && Window To Fit Image Size"});
    mnuWindowsSub(0).setShortcut(QKeySequence(Qt::Key_F2));
    mnuWindowsSub(1).setShortcut(QKeySequence(Qt::Key_F8));

    // Options and Windows stand just before Help, as in the main window.
    for (ui::Menu *m : {&mnuOptions, &mnuWindows})
        placeTitleBefore(*m, mnuHelpTop);

    // The connected handler keeps its own copies of this and of the member pointer, since it runs
    // long after this local lambda has gone. The menu array supplies the index of the clicked
    // item.
    auto on = [this](ui::ControlArray<ui::Menu> &arr, void (frmQuillora::*f)(int16_t)) {
        arr.connect(&ui::Menu::Click, [this, f](int16_t i) { (this->*f)(i); });
    };
    on(mnuOptionsSub, &frmQuillora::mnuOptionsSub_Click);
    on(mnuSubMonitorRAM, &frmQuillora::mnuSubMonitorRAM_Click);
    on(mnuSubThumbnailsInPanel, &frmQuillora::mnuSubThumbnailsInPanel_Click);
    on(mnuOptionsGripsForCanvasResizeSub, &frmQuillora::mnuOptionsGripsForCanvasResizeSub_Click);
    on(mnuOptionsRulersSub, &frmQuillora::mnuOptionsRulersSub_Click);
    on(mnuOptionsSessionOnlySub, &frmQuillora::mnuOptionsSessionOnlySub_Click);
    mnuWindows.Click.connect([this] { mnuWindows_Click(); });
    on(mnuWindowsSub, &frmQuillora::mnuWindowsSub_Click);
    // Must follow the filling of the arrays: it indexes their items directly to show the current
    // option values.
    SyncOptionsMenuChecks();
}

void frmQuillora::mnuOptionsSub_Click(int16_t Index) {
    int16_t *var = toggleVariable(Index);
    if (!var || Index == 8)
        return; // item 8 is never enabled; the others are separators, submenus or fixed
    ui::Menu &m = mnuOptionsSub(Index);
    // Only switching SDI on is refused, and only with two or more documents open; switching it off
    // always goes through. The test stands before the toggle, so a refused click leaves both check
    // mark and variable as they were.
    if (Index == 1 && !m.Checked() && CountOpenDocuments() >= 2) {
        ui::MsgBox(QStringLiteral("Cannot change to SDI when there are more than one documents currently."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // The check mark is flipped first and the variable is then derived from it, so the two agree
    // even if they differed before the click.
    m.setChecked(!m.Checked());
    *var = flag(m.Checked());
    // Items 1, 10 and 14 take effect at once. The others, such as 4 or 12, are merely stored in
    // their variable here.
    switch (Index) {
    case 1:
        if (IMenuHost *mh = MainWindowHost().MenuHost())
            mh->SetStatusPanelMode(m.Checked());
        else
            MainWindowHost().setStatusPanel(1, m.Checked() ? QStringLiteral("SDI") : QStringLiteral("MDI"));
        break;
    case 10:
        // The canvas must know the new setting before it is laid out again, and the zoom controls
        // are refreshed after that layout.
        Viewport.setFitInEvenIfSmaller(m.Checked());
        Viewport.ViewportResize();
        UpdateZoomControls();
        break;
    case 14:
        Viewport.setToShowPixelRGB(m.Checked());
        break;
    default:
        break;
    }
}

void frmQuillora::mnuSubMonitorRAM_Click(int16_t Index) {
    markOnly(mnuSubMonitorRAM, Index);
    // The item index itself is stored, not a size: 0 means no monitoring, and 3 is the caption for
    // 30 MB.
    gWatchRAMLevel = Index;
}

void frmQuillora::mnuSubThumbnailsInPanel_Click(int16_t Index) {
    // Checked before anything is changed, so a refusal keeps the old mark and the old value.
    if (IsFormLoaded(QStringLiteral("frmQvFileBrowser"))) {
        ui::MsgBox(QStringLiteral("Cannot reset this option while File Browser is in use currently."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    markOnly(mnuSubThumbnailsInPanel, Index);
    // Stores the item index 0 to 2, not the number of images; 1 is the "40 Images" item.
    gThumbnailsInPanel = Index;
}

void frmQuillora::mnuOptionsGripsForCanvasResizeSub_Click(int16_t Index) {
    markOnly(mnuOptionsGripsForCanvasResizeSub, Index);
    gGripsMode = Index;
    // The canvas receives the same index that is stored, so the caption order of this submenu is
    // also the numbering of the grip modes.
    Viewport.setGripsForViewportResizeByDragging(Index);
}

void frmQuillora::mnuOptionsRulersSub_Click(int16_t Index) {
    // Index 1 is the separator. DocBusy stops a nested call while the rulers are being changed, so
    // the code below must reach the line that clears it again.
    if (DocBusy || Index == 1 || Index < 0 || Index > 4)
        return;
    DocBusy = true;
    UnloadPanoramicAndColorChart();
    IMainWindowHost &mw = MainWindowHost();
    mw.FlatAllToolsImages();
    const bool paint = mw.PaintMagnifyVisible();
    // The zoom comes back to 1 (in paint mode the list's change is ignored while busy and the zoom
    // is applied below).
    ZoomBackToActualSize();
    markOnly(mnuOptionsRulersSub, Index);
    gShowRulers = flag(Index >= 2);
    // The unit is the index less 2: item 3, inches, stores 1. Hiding the rulers with item 0 skips
    // this and keeps the last unit.
    if (Index >= 2) {
        gRulerUnit = int16_t(Index - 2);
        Viewport.setRulerUnit(gRulerUnit);
    }
    Viewport.setShowRulers(gShowRulers != 0);
    testSetZoomButtons();
    UpdateGlassButton();
    Viewport.SetScrollValues(0, 0);
    // Text that is no whole number converts to 0 and falls back to factor 1, as does a number
    // outside 1 to 8: "3" gives 3, "12" gives 1.
    const int32_t zoom = (paint ? mw.ZoomListText() : mw.ZoomScaleText()).trimmed().toInt();
    Viewport.setMagnify(int16_t(zoom >= 1 && zoom <= 8 ? zoom : 1));
    Viewport.ViewportResize();
    DocBusy = false;
}

void frmQuillora::mnuOptionsSessionOnlySub_Click(int16_t Index) {
    int16_t *var = sessionVariable(Index);
    if (!var)
        return;
    // The marquee style cannot change in either direction while a region is ready to be moved; the
    // other three options are not held back by a region.
    if (Index == 0 && Viewport.RegionMoveReady()) {
        ui::MsgBox(QStringLiteral("Cannot reset this option when there is a region currently."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    ui::Menu &m = mnuOptionsSessionOnlySub(Index);
    m.setChecked(!m.Checked());
    *var = flag(m.Checked());
    switch (Index) {
    case 0:
        Viewport.setUseAlternativeRegionMarquee(m.Checked());
        // Switching the marquee on also selects mark pen 1 when the lasso option is showing.
        // Switching it off leaves the pen alone.
        if (m.Checked() && MainWindowHost().LassoOptionVisible())
            MainWindowHost().SelectLassoMarkPen(1);
        break;
    case 1:
        Viewport.setSuspendCanvasResizeByEdgeDragging(m.Checked());
        break;
    case 2:
        Viewport.setSuspendRegionResizeByEdgeDragging(m.Checked());
        break;
    default:
        // Only index 3 arrives here, since sessionVariable has already turned away anything
        // outside 0 to 3.
        Viewport.setSharpCornersInsideUnfilledRectangle(m.Checked());
        break;
    }
}

// Copies variables to check marks and nothing else: the canvas is not told, so a caller that
// changes a variable has to pass it on separately.
void frmQuillora::SyncOptionsMenuChecks() {
    for (int16_t i : {1, 4, 8, 10, 12, 14, 18, 22})
        mnuOptionsSub(i).setChecked(*toggleVariable(i) != 0);
    markOnly(mnuSubMonitorRAM, gWatchRAMLevel);
    markOnly(mnuSubThumbnailsInPanel, gThumbnailsInPanel);
    markOnly(mnuOptionsGripsForCanvasResizeSub, gGripsMode);
    // The inverse of mnuOptionsRulersSub_Click: hidden rulers mark item 0 whatever the unit, unit
    // 0 marks item 2, unit 1 marks item 3, and any other unit marks item 4.
    markOnly(mnuOptionsRulersSub, gShowRulers == 0 ? 0 : (gRulerUnit == 0 ? 2 : (gRulerUnit == 1 ? 3 : 4)));
    for (int16_t i = 0; i < 4; ++i)
        mnuOptionsSessionOnlySub(i).setChecked(*sessionVariable(i) != 0);
}
