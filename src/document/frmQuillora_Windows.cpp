// The document's Windows menu: the main window's mode switch, full-screen view and arranging of the
// document windows, and the fitting of this window to its image at zoom 1.
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"

#include <cmath>

// Serves the Windows menu in two steps: opening it decides which entries are enabled, and choosing
// one either passes the command to the main window or resizes this window. Entry 8 is enabled by
// the same size computation and limits that the resize applies again when it runs. Sizes are
// worked out in twips from the image's pixel size.
void frmQuillora::mnuWindows_Click() {
    AbortUnfinishedShape();
    mnuWindowsSub(1).setEnabled(MainWindowHost().FullScreenButtonVisible());
    int32_t w = 0, h = 0;
    ComputeWindowSizeForImage(w, h);
    mnuWindowsSub(8).setEnabled(Viewport.DIB.DIBhDIB() != 0 && w >= MinWindowWidth && h >= MinWindowHeight &&
                                w <= gMaxChildWidth && h <= gMaxChildHeight);
}

void frmQuillora::mnuWindowsSub_Click(int16_t Index) {
    IMenuHost *mh = MainWindowHost().MenuHost();
    switch (Index) {
    case 0:
        if (mh)
            mh->cmdMode_Click(mh->ModeButtonVisible(0) ? 0 : 1);
        break;
    case 1:
        MainWindowHost().imgFullScreenView_Click(0);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // Entries 3 to 6 become arrangements 0 to 3, so entry 5 calls Arrange(2).
        MainWindowHost().Arrange(int16_t(Index - 3));
        break;
    case 8:
        SizeWindowToImage();
        break;
    default:
        break;
    }
    if (IsLoaded())
        SetFocus();
}

// Adds up the client size, then turns it into an outer size. At 15 twips per pixel, a 400 pixel
// wide image with a margin of 10 gives 420 * 15 = 6300, plus what the viewport takes beyond its
// scaled area, plus 60 for four spare pixels.
void frmQuillora::ComputeWindowSizeForImage(int32_t &outWidth, int32_t &outHeight) {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    const int32_t W = Viewport.DIB.DIBWidth(), H = Viewport.DIB.DIBHeight(), m = Viewport.ViewportMargin();
    const auto round = [](double v) { return int32_t(std::nearbyint(v)); };
    // The client that shows the canvas whole; the window's frame (its sizing border and caption
    // bar) goes round it.
    int32_t clientWidth = round(tx * (W + 2 * m)) +
                          (Viewport.ViewportWidth() - round(tx * Viewport.ViewportScaleWidth())) +
                          round(4 * tx);
    int32_t clientHeight = round(ty * (H + 2 * m)) +
                           (Viewport.ViewportHeight() - round(ty * Viewport.ViewportScaleHeight())) +
                           round(4 * ty);
    if (Viewport.ShowRulers()) {
        clientWidth += round(tx * Viewport.RulerWH());
        clientHeight += round(ty * Viewport.RulerWH());
    }
    outWidth = round(OuterWidthFor(clientWidth));
    outHeight = round(OuterHeightFor(clientHeight));
}

void frmQuillora::SizeWindowToImage() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    int32_t w = 0, h = 0;
    ComputeWindowSizeForImage(w, h);
    // The same limits as in the menu, tested before anything is committed or closed, so a refusal
    // changes nothing.
    if (w < MinWindowWidth || h < MinWindowHeight || w > gMaxChildWidth || h > gMaxChildHeight)
        return;
    CommitFloatingRegion();
    UnloadToolWindows();
    MainWindowHost().FlatAllToolsImages();
    ZoomBackToActualSize();
    if (IMenuHost *mh = MainWindowHost().MenuHost(); mh && mh->FrameWindowState() != ui::vbMaximized)
        mh->setFrameWindowState(ui::vbMaximized);
    // The computed size is for a normal window, so the state changes before the move.
    if (WindowState() != ui::vbNormal)
        setWindowState(ui::vbNormal);
    MoveOuter(0, 0, w, h);
}
