// The icon editor's canvas: the zoom, the magnified icon with its grid, the scroll bars and enlarge
// options, the status bar and the small display operations the rest of the window calls.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

#include <QElapsedTimer>

namespace {

// The loops and blits below use this value as a pixel count, so a box passed here must have its
// scale mode set to pixels.
int32_t clientW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int32_t clientH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// A one-colour rectangle straight into a context.
void fillRect(gdi::HDC dc, int x, int y, int w, int h, gdi::HBRUSH br) {
    // FillRect leaves out the right and bottom edges, so x + w and y + h give exactly w by h
    // pixels; the grid relies on this for lines one pixel thick.
    gdi::RECT r{};
    gdi::SetRect(r, x, y, x + w, y + h);
    gdi::FillRect(dc, r, br);
}

} // namespace

// ---- zoom and layout ---------------------------------------------------------------------------------

void frmQvIconEdit::ComputeZoomFactor() {
    // Sets gIconCellSize, the number of canvas pixels per icon pixel that the layout, the drawing
    // and the grid all share. The cases are tried in order: no icon in the editing area gives 10,
    // an unusable size 1, the enlarged view 8, and otherwise the table decides.
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea) {
        gIconCellSize = 10;
        return;
    }
    if (IsIconSizeInvalid(r.IconWidth, r.IconHeight)) {
        gIconCellSize = 1;
        return;
    }
    // The enlarged zoom counts only while a canvas scroll bar is visible. FitCanvasToIcon and
    // BuildGridPicture repeat this rule, so the three must change together.
    if ((vsrDisp.Visible() || hsrDisp.Visible()) && optEnlarge.Exists(1) && optEnlarge(1).Enabled() &&
        optEnlarge(1).Value()) {
        gIconCellSize = 8;
        return;
    }
    // The limits 520 and 616 also choose the view's side in LayoutCanvasArea. Both dimensions must
    // reach a limit: 700 x 600 is the middle column.
    const double rw = picDispContainer(0).Width(), rh = picDispContainer(0).Height();
    const int room = (rw < 520 || rh < 520) ? 0 : (rw >= 616 && rh >= 616 ? 2 : 1);
    const int s = std::max<int>(r.IconWidth, r.IconHeight);
    // Rows go from the largest icons to the smallest, columns from the smallest room to the
    // largest. The factors keep icons of up to 128 pixels inside the view: 48 pixels give 48 * 8 =
    // 384 of 390, 48 * 10 = 480 of 486 and 48 * 12 = 576 of 582.
    static const int16_t table[6][3] = {{3, 3, 4}, {4, 5, 6},   {5, 6, 8},
                                        {6, 7, 8}, {8, 10, 12}, {12, 15, 16}};
    int row;
    if (s >= 97)
        row = 0;
    else if (s >= 73)
        row = 1;
    else if (s >= 65)
        row = 2;
    else if (s >= 49)
        row = 3;
    else if (s >= 33)
        row = 4;
    else
        row = 5;
    gIconCellSize = table[row][room];
}

// Places the view in its room, hangs the scroll bars on its right and bottom edges, then sizes the
// canvas. The zoom must be computed before the canvas is sized, and the canvas sized before the
// scroll ranges are taken from it. Any zoom the caller had set is overwritten.
void frmQvIconEdit::LayoutCanvasArea() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int32_t w = r.InEditingArea ? r.IconWidth : 32, h = r.InEditingArea ? r.IconHeight : 32;
    ui::PictureBox &room = picDispContainer(0), &view = picDispContainer(1);
    const double rw = room.Width(), rh = room.Height();
    const double side = (rw >= 616 && rh >= 616) ? 582 : ((rw >= 520 && rh >= 520) ? 486 : 390);
    view.setWidth(side);
    view.setHeight(side);
    // A bar takes room only while it is visible. In a room 700 wide the view of 582 starts at (700
    // - 582) / 2 - 1 = 58, and with a visible bar 16 wide at 50.
    const double v = vsrDisp.Visible() ? vsrDisp.Width() : 0;
    const double t = hsrDisp.Visible() ? hsrDisp.Height() : 0;
    view.Move((rw - view.Width() - v) / 2 - 1, (rh - view.Height() - t) / 2 - 1);
    vsrDisp.Move(view.Left() + view.Width() + 1, view.Top(), vsrDisp.Width(), view.Height());
    hsrDisp.Move(view.Left(), view.Top() + view.Height() + 1, view.Width(), hsrDisp.Height());
    ComputeZoomFactor();
    SizePictureBoxClient(picDisp, w * gIconCellSize + 2, h * gIconCellSize + 2);
    SetCanvasScrollRanges();
}

void frmQvIconEdit::UpdateCanvasScrollBars() {
    LayoutCanvasArea();
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool large = picDispContainer(0).Width() >= 616 && picDispContainer(0).Height() >= 616;
    if (r.InEditingArea) {
        // The limits fit the enlarged zoom of 8: 48 * 8 = 384 still fits the smallest view of 390,
        // and 72 * 8 = 576 the largest of 582. A 64 x 64 icon therefore gets bars in a small room
        // and none in a large one.
        bool v = r.IconHeight > 48, h = r.IconWidth > 48;
        if (large) {
            if (r.IconHeight <= 72)
                v = false;
            if (r.IconWidth <= 72)
                h = false;
        }
        vsrDisp.setVisible(v);
        hsrDisp.setVisible(h);
    } else {
        vsrDisp.setVisible(false);
        hsrDisp.setVisible(false);
        vsrIcon.setVisible(false);
        hsrIcon.setVisible(false);
    }
    if (LargeLayout) {
        vsrIcon.setVisible(false);
        hsrIcon.setVisible(false);
    } else {
        // One side above 96 brings up both preview bars, so a 128 x 32 icon has a horizontal and a
        // vertical one.
        const bool show = r.IconHeight > 96 || r.IconWidth > 96;
        vsrIcon.setVisible(show && r.InEditingArea);
        hsrIcon.setVisible(show && r.InEditingArea);
    }
    if (vsrIcon.Visible()) {
        SetPreviewScrollRanges();
    } else {
        // The bars return to 0 without vsrIcon_Change and hsrIcon_Change acting on it. The flag's
        // former value is put back rather than false, so a caller that already ignores events goes
        // on doing so.
        const bool ie = IgnoreEvents;
        IgnoreEvents = true;
        vsrIcon.setValue(0);
        hsrIcon.setValue(0);
        IgnoreEvents = ie;
    }
    const bool bars = vsrDisp.Visible() || hsrDisp.Visible();
    picOptEnlargeContainer.setVisible(bars);
    if (bars) {
        const bool on = r.IconWidth > 48 || r.IconHeight > 48;
        optEnlarge(0).setEnabled(on);
        optEnlarge(1).setEnabled(on);
        // Whenever bars are shown, each update selects the normal view again; the enlarged view
        // has to be chosen anew.
        optEnlarge(0).setValue(true);
    }
    ui::DoEvents();
}

// The range is the part of the canvas that does not fit the view. Borders aside, a 256-pixel icon
// at zoom 4 has a canvas of 1026, which in a view of 582 leaves 444 to scroll; a canvas that fits
// gets 0. Call this after every change of the canvas or view size.
void frmQvIconEdit::SetCanvasScrollRanges() {
    ui::PictureBox &view = picDispContainer(1);
    const int32_t vmax = num::CLng(picDisp.Height() - view.Height());
    if (vmax > 0) {
        vsrDisp.setMax(vmax);
        vsrDisp.setSmallChange(16);
        vsrDisp.setLargeChange(48);
    } else {
        vsrDisp.setMax(0);
    }
    const int32_t hmax = num::CLng(picDisp.Width() - view.Width());
    if (hmax > 0) {
        hsrDisp.setMax(hmax);
        hsrDisp.setSmallChange(16);
        hsrDisp.setLargeChange(48);
    } else {
        hsrDisp.setMax(0);
    }
    // The two jump buttons work as a pair and are enabled as soon as one direction can scroll.
    const bool any = vsrDisp.Max() > 0 || hsrDisp.Max() > 0;
    cmdMoveTo(0).setEnabled(any);
    cmdMoveTo(1).setEnabled(cmdMoveTo(0).Enabled());
}

// The same calculation for the preview: PicIcon slides inside picIconBase, with smaller steps
// because it is not magnified.
void frmQvIconEdit::SetPreviewScrollRanges() {
    const int32_t vmax = num::CLng(PicIcon.Height() - picIconBase.Height());
    if (vmax > 0) {
        vsrIcon.setMax(vmax);
        vsrIcon.setSmallChange(8);
        vsrIcon.setLargeChange(32);
    } else {
        vsrIcon.setMax(0);
    }
    const int32_t hmax = num::CLng(PicIcon.Width() - picIconBase.Width());
    if (hmax > 0) {
        hsrIcon.setMax(hmax);
        hsrIcon.setSmallChange(8);
        hsrIcon.setLargeChange(32);
    } else {
        hsrIcon.setMax(0);
    }
}

// Scrolling moves the canvas inside the fixed view. At the end of the range it goes 6 units
// further than the value says, so that the lower edge comes clear of the view: with a maximum of
// 444 the top becomes -450.
void frmQvIconEdit::vsrDisp_Change() {
    const int32_t v = vsrDisp.Value();
    if (v < vsrDisp.Max())
        picDisp.setTop(-v);
    else
        picDisp.setTop(-(picDisp.Height() - picDispContainer(1).Height() + 6));
}

void frmQvIconEdit::hsrDisp_Change() {
    const int32_t v = hsrDisp.Value();
    if (v < hsrDisp.Max())
        picDisp.setLeft(-v);
    else
        picDisp.setLeft(-(picDisp.Width() - picDispContainer(1).Width() + 2));
}

// The flag keeps this handler from being entered again while it moves the boxes. The mask takes
// the same offset as the icon, so the two stay aligned.
void frmQvIconEdit::vsrIcon_Change() {
    if (IgnoreEvents)
        return;
    IgnoreEvents = true;
    const int32_t v = vsrIcon.Value();
    PicIcon.setTop(v < vsrIcon.Max() ? -v : -(PicIcon.Height() - picIconBase.Height() + 6));
    picMask.setTop(PicIcon.Top());
    IgnoreEvents = false;
}

void frmQvIconEdit::hsrIcon_Change() {
    if (IgnoreEvents)
        return;
    IgnoreEvents = true;
    const int32_t v = hsrIcon.Value();
    PicIcon.setLeft(v < hsrIcon.Max() ? -v : -(PicIcon.Width() - picIconBase.Width() + 6));
    picMask.setLeft(PicIcon.Left());
    IgnoreEvents = false;
}

void frmQvIconEdit::optEnlarge_Click(int16_t Index) {
    if (!Containers[size_t(CurrentContainer)].InEditingArea)
        return;
    // The region is ended first, while gIconCellSize still holds the zoom it was shown at.
    EndRegion();
    if (Index == 1)
        gIconCellSize = 8;
    else
        ComputeZoomFactor();
    // LayoutCanvasArea runs SetCanvasScrollRanges next, which sets both buttons again by whether
    // there is anything to scroll.
    cmdMoveTo(0).setEnabled(Index == 1);
    cmdMoveTo(1).setEnabled(Index == 1);
    LayoutCanvasArea();
    if (Index == 1) {
        // The layout recomputes the zoom from the room; the enlarged view keeps 8.
        gIconCellSize = 8;
        const IconContainer &r = Containers[size_t(CurrentContainer)];
        SizePictureBoxClient(picDisp, r.IconWidth * 8 + 2, r.IconHeight * 8 + 2);
        SetCanvasScrollRanges();
    }
    // The grid picture has to be rebuilt for the new zoom before MagnifyIcon, which lays a hatch
    // tile over the canvas at the tile's own size.
    BuildGridPicture();
    picDisp.setPicture(nullptr);
    CentreCanvas();
    MagnifyIcon();
    RegionExists = false;
    RegionPlaced = false;
}

void frmQvIconEdit::cmdMoveTo_Click(int16_t Index) {
    for (ui::ScrollBar *b :
         {static_cast<ui::ScrollBar *>(&vsrDisp), static_cast<ui::ScrollBar *>(&hsrDisp)}) {
        // Index 0 goes to the top-left end and 1 to the bottom-right. Only the bars are set here;
        // vsrDisp_Change and hsrDisp_Change move the canvas.
        if (Index == 1 && b->Value() != b->Max())
            b->setValue(b->Max());
        else if (Index == 0 && b->Value() != b->Min())
            b->setValue(b->Min());
    }
    picContainerMiddle.SetFocus();
}

// ---- the canvas ------------------------------------------------------------------------------------

void frmQvIconEdit::ShowEmptyCanvas() {
    picDisp.setPicture(nullptr);
    // A container outside the editing area gets zoom 10, which makes the hidden canvas 320 x 320.
    ComputeZoomFactor();
    SizePictureBoxClient(picDisp, 32 * gIconCellSize, 32 * gIconCellSize);
    picDisp.setVisible(false);
    UpdateCanvasScrollBars();
    CentreCanvas();
}

void frmQvIconEdit::FitCanvasToIcon() {
    const int32_t w = clientW(PicIcon), h = clientH(PicIcon);
    ComputeZoomFactor();
    if (optEnlarge(1).Value() && optEnlarge(1).Enabled() && (vsrDisp.Visible() || hsrDisp.Visible()))
        gIconCellSize = 8;
    SizePictureBoxClient(picDisp, w * gIconCellSize, h * gIconCellSize);
    CentreCanvas();
}

// Redraws the canvas from the composite in PicIcon, so after a change to the image or mask plane
// ComposeIcon must run first. Hatch grids are the exception: they read picImage and picMask
// directly.
void frmQvIconEdit::MagnifyIcon() {
    picDisp.setVisible(Containers[size_t(CurrentContainer)].InEditingArea);
    int32_t w = clientW(PicIcon), h = clientH(PicIcon);
    if (IsIconSizeInvalid(w, h))
        w = h = 32;
    const int32_t Z = gIconCellSize;
    // The canvas is drawn over whole below, so emptying its picture first is only needed for a
    // canvas of another size (which the fitting empties).
    if (clientW(picDisp) != w * Z || clientH(picDisp) != h * Z) {
        picDisp.setPicture(nullptr);
        FitCanvasToIcon();
    }
    // The zoom is read again because FitCanvasToIcon may just have changed it.
    const int32_t z = gIconCellSize;
    // A plain integer stretch: every icon pixel becomes a z x z block. A hatch grid lays its own
    // picture over the whole canvas, so it needs none.
    const bool hatchCovers = GridStyle < 0 && clientW(picTile(0)) == w * z && clientH(picTile(0)) == h * z;
    // A hatch tile left from another size does not count as covering, so the stretch fills
    // whatever the tile would not reach.
    if (!hatchCovers &&
        !gdi::StretchBlt(picDisp.hDC(), 0, 0, w * z, h * z, PicIcon.hDC(), 0, 0, w, h, gdi::SRCCOPY)) {
        ShowErrorMessage(QStringLiteral("MagnifyIcon"), 0, QStringLiteral("The canvas could not be drawn."));
        return;
    }
    // Without a grid the drawing is stored here; with one, DrawGridLines stores it after the last
    // line.
    if (GridStyle == kGridNone)
        picDisp.setPicture(picDisp.Image());
    DrawGridOverlay();
    if (RegionExists)
        DrawRegionFrame();
    UpdateToolbarState();
}

void frmQvIconEdit::DrawGridOverlay() {
    if (GridStyle == kGridNone)
        return;
    if (GridStyle < 0) {
        const int32_t w = clientW(PicIcon), h = clientH(PicIcon);
        const int dw = clientW(picTile(0)), dh = clientH(picTile(0));
        // The hatch, the mask over it by AND, the colours by XOR: transparent pixels show the hatch.
        // The combination is made on the canvas itself, which it covers whole.
        const gdi::HDC dc = picDisp.hDC();
        gdi::BitBlt(dc, 0, 0, dw, dh, picTile(0).hDC(), 0, 0, gdi::SRCCOPY);
        gdi::StretchBlt(dc, 0, 0, dw, dh, picMask.hDC(), 0, 0, w, h, gdi::SRCAND);
        // The order of the three steps matters. Where the mask is white and the colour 0, the
        // hatch passes both unchanged; where the mask is 0, the AND blackens the hatch and the XOR
        // then yields exactly the icon's colour.
        gdi::StretchBlt(dc, 0, 0, dw, dh, picImage.hDC(), 0, 0, w, h, gdi::SRCINVERT);
    }
    DrawGridLines();
}

void frmQvIconEdit::DrawGridLines() {
    const int dw = clientW(picDisp), dh = clientH(picDisp);
    const int Z = gIconCellSize;
    const gdi::HDC dc = picDisp.hDC();
    // The zoom is the step of the loops below, which would never end at 0.
    if (Z > 0) {
        if (GridStyle == kGridDotted) {
            // Counting starts at Z, so the left and top edges stay free. A 32-pixel icon at zoom
            // 12 has its marks at 12, 24 and so on to 372, each on the first pixel of a block.
            for (int x = Z; x < dw; x += Z)
                for (int y = Z; y < dh; y += Z)
                    gdi::SetPixelV(dc, x, y, uint32_t(kGridDotted));
        } else {
            // A style that is not negative is itself the line colour; the hatch styles are
            // negative and share kGridLight.
            const uint32_t color = GridStyle < 0 ? uint32_t(kGridLight) : uint32_t(GridStyle);
            const gdi::HBRUSH br = gdi::CreateSolidBrush(color);
            if (br) {
                for (int x = Z; x < dw; x += Z)
                    fillRect(dc, x, 0, 1, dh, br);
                for (int y = Z; y < dh; y += Z)
                    fillRect(dc, 0, y, dw, 1, br);
                gdi::DeleteObject(br);
            }
        }
    }
    picDisp.setPicture(picDisp.Image());
}

// Sizes the canvas for every grid style, but builds a tile only for the hatch styles. It runs
// pending events on the way.
void frmQvIconEdit::BuildGridPicture() {
    if (!Containers[size_t(CurrentContainer)].InEditingArea)
        return;
    const int32_t w = clientW(PicIcon), h = clientH(PicIcon);
    ComputeZoomFactor();
    if (optEnlarge(1).Value() && optEnlarge(1).Enabled() && (vsrDisp.Visible() || hsrDisp.Visible()))
        gIconCellSize = 8;
    const int32_t Z = gIconCellSize;
    SizePictureBoxClient(picDisp, w * Z, h * Z);
    CentreCanvas();
    ui::DoEvents();
    if (GridStyle == kGridNone || GridStyle >= 0)
        return;
    SizePictureBoxClient(picTile(0), w * Z, h * Z);
    ui::PictureBox &src =
        picTileSource(GridStyle == kGridHatchGray ? 0 : (GridStyle == kGridHatchBlue ? 1 : 2));
    // The source repeated from the top-left corner.
    const int sw = clientW(src), sh = clientH(src);
    // The source's size is the step, so it must be above zero. Copies that reach past the right or
    // bottom edge are clipped by the tile.
    for (int x = 0; x < w * Z; x += sw)
        for (int y = 0; y < h * Z; y += sh)
            gdi::BitBlt(picTile(0).hDC(), x, y, sw, sh, src.hDC(), 0, 0, gdi::SRCCOPY);
    picTile(0).setPicture(picTile(0).Image());
}

// ---- status bar ------------------------------------------------------------------------------------

void frmQvIconEdit::UpdateStatusBar() {
    // Far more than captions: this deselects the tools, lays out the canvas again and discards the
    // undo history. It suits an icon that has just been put on show; called after an edit, it
    // would lose the steps that could be undone.
    SaveCancelled = false;
    DeselectAllTools();
    if (picProgressContainer.Visible()) {
        picProgress.setWidth(5);
        picProgressContainer.setVisible(false);
    }
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    // The asterisk marks an icon whose header states another colour count or depth than the
    // container holds; cursors never get it.
    const bool same = r.HeaderColorCount == r.ColorCount && r.BPP == r.HeaderBPP;
    lblStatusPanel(1).setCaption(r.IsCursor || same ? QString() : QStringLiteral("*"));
    lblStatusPanel(2).setCaption(r.MultiItem ? QStringLiteral("MIF") : QString());
    ShowToolsFrame(true);
    lblStatusPanel(3).setCaption(QString::number(r.IconWidth) + QStringLiteral(" x ") +
                                 QString::number(r.IconHeight));
    if (!picANIContainer(0).Visible())
        lblStatusPanel(0).setCaption(r.FileSpec.trimmed());
    imgAlphaOnStatusPanel.setVisible(r.HasAlpha);
    lblStatusPanel(4).setCaption(r.HasAlpha ? QStringLiteral("Alpha") : QString());
    // The layout settles the zoom and the bars, and the grid picture is built from them. The
    // history starts last, so that its first state is the icon with its planes in place.
    CentreEditingPlanes();
    UpdateCanvasScrollBars();
    BuildGridPicture();
    if (r.HasAlpha)
        RebuildAlphaPlane();
    ClearUndoHistory();
    SaveUndoSnapshot();
    UpdateToolbarState();
}

void frmQvIconEdit::ClearStatusPanels() {
    for (int16_t i = 0; i <= 4; ++i)
        lblStatusPanel(i).setCaption(QString());
    imgAlphaOnStatusPanel.setVisible(false);
}

void frmQvIconEdit::ShowPixelInfoLabels(bool inVisible) {
    for (ui::Label *l : {&lblDispXY(0), &lblDispXY(1), &lblMix, &lblForExtendedFrame, &lblDispXY(2)})
        l->setCaption(QString());
    lblDispXY(0).setVisible(inVisible);
    lblMix.setVisible(inVisible);
    lblDispXY(2).setVisible(inVisible);
    // With this option off, the label's visibility is left as it was, in both directions.
    if (mnuOptionsSub(4).Checked())
        lblDispXY(1).setVisible(inVisible);
    lblForExtendedFrame.setVisible(!inVisible);
}

// Waits while events keep running, so commands can start during the wait and a long one extends
// it. A value of 0 or less returns without running any.
void frmQvIconEdit::WaitMs(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        ui::DoEvents();
}

// Takes at least 400 ms and ends with the indicator on without looking at HasAlpha, so it is meant
// for an icon that has alpha.
void frmQvIconEdit::FlashAlphaIndicator() {
    auto show = [this](bool on) {
        imgAlphaOnStatusPanel.setVisible(on);
        lblStatusPanel(4).setCaption(on ? QStringLiteral("Alpha") : QString());
    };
    for (int round = 0; round < 2; ++round) {
        show(true);
        WaitMs(100);
        show(false);
        WaitMs(100);
        show(true);
    }
}

void frmQvIconEdit::BlinkHotspotPixel(int32_t x, int32_t y) {
    // A call during a running blink is dropped.
    if (CursorHotspotBlink.Running())
        return;
    // Each step shows the pixel in its colour on the canvas, then gives the planes and the composite
    // their own pixel back before events run, so that whatever runs meanwhile (a save, an export, a
    // copy, the icon's container) sees the icon as it is, never the blink. The pixels are read at
    // each step: a command that ran meanwhile may have changed them.
    const auto show = [this, x, y](uint32_t colour) {
        const uint32_t img = gdi::GetPixel(picImage.hDC(), x, y), msk = gdi::GetPixel(picMask.hDC(), x, y);
        gdi::SetPixelV(picImage.hDC(), x, y, colour);
        // A mask of 0 makes the pixel opaque, so the blink also shows on a transparent hotspot.
        gdi::SetPixelV(picMask.hDC(), x, y, 0);
        ComposeIcon();
        MagnifyIcon();
        gdi::SetPixelV(picImage.hDC(), x, y, img);
        gdi::SetPixelV(picMask.hDC(), x, y, msk);
        // Only the composite is restored here, not the canvas: a MagnifyIcon at this point would
        // wipe the blink before it was seen.
        ComposeIcon();
    };
    // Proceed of the "Save as cursor" panel pressed during the blink is carried out once it is over,
    // with the canvas showing the icon again, as a press after it would be.
    const bool pressed =
        CursorHotspotBlink.Run(8, 80, [&show](int32_t step) { show(step % 2 ? 0xFFFFFF : 0x0000FF); });
    ComposeIcon();
    MagnifyIcon();
    // Events ran during the blink, so the panel may have been closed or exchanged since the press.
    if (pressed && ShownPanel() == 2 && fraPanel(2).Visible())
        cmdProceed_Click(2);
}

void frmQvIconEdit::ResetToolState() {
    // A drag still held ends first as its release would end it: nothing it made is dropped, and
    // its release, when it comes, finds no other tool to act for.
    finishStrokeBeforeChange();
    IsPainting = IsErasing = IsRestoring = IsRegionPressed = false;
    // A region is simply forgotten here, whereas optEnlarge_Click closes it through EndRegion.
    RegionExists = RegionPlaced = RegionIsPasted = RegionTransformed = RegionIsText = false;
    IconRectX1 = IconRectY1 = IconRectX2 = IconRectY2 = 0;
    RegionLeft = RegionRight = RegionTop = RegionBottom = 0;
    picDisp.Cls();
    picDisp.setMousePointer(ui::vbDefault);
    UpdateToolbarState();
}

void frmQvIconEdit::ChoosePaletteForIcon() {
    // The Palette menu disables its items while another panel is shown; that says nothing here.
    if (ShownPanel() != 0)
        return;
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.Occupied) {
        mnuPaletteSub_Click(0);
        return;
    }
    int32_t n = ICO.GetColorBitCount_Image(picImage);
    if (r.ColorCount == -1)
        n = -1;
    // Entry 0 serves images of fewer than 256 counted colours, entry 1 the rest: 16 leads to 0,
    // while 256 and the -1 of a true-colour icon lead to 1.
    mnuPaletteSub_Click(n > 0 && n < 256 ? 0 : 1);
}

// Stretches the whole source over the whole destination. The destination's old picture is dropped
// first, so it is gone even when the copy fails.
bool frmQvIconEdit::StretchbltPic(ui::PictureBox &inSource, ui::PictureBox &inDest, bool inHalftone) {
    const int sw = clientW(inSource), sh = clientH(inSource);
    const int dw = clientW(inDest), dh = clientH(inDest);
    inDest.setPicture(nullptr);
    const gdi::HDC dc = inDest.hDC();
    int before = 0;
    if (inHalftone)
        before = gdi::SetStretchBltMode(dc, gdi::HALFTONE);
    const bool ok = gdi::StretchBlt(dc, 0, 0, dw, dh, inSource.hDC(), 0, 0, sw, sh, gdi::SRCCOPY);
    inDest.setPicture(inDest.Image());
    // The former mode is put back so that later drawing into this box is not halftoned. A 0 means
    // the mode could not be set, and there is nothing to restore.
    if (inHalftone && before != 0 && before != gdi::HALFTONE)
        gdi::SetStretchBltMode(dc, before);
    if (!ok) {
        ShowErrorMessage(QStringLiteral("StretchbltPic"), 0,
                         QStringLiteral("The picture could not be copied."));
        return false;
    }
    return true;
}
