// The icon's alpha seen and handed over: the Alpha menu's hand-over to the alpha window and its three
// results, the hold-to-view button that shows the alpha blend on the canvas while it is held, and
// panel 6 with the icon over a chosen screen colour or with its alpha plot.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

// The loops in these functions use this as a pixel count, so the box has to be in pixel scale
// mode; in another mode it would count other units.
int boxW(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int boxH(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// The icon blended through an alpha array over a background colour, into a box of the mask's size;
// nothing when the array is not as wide as the mask.
void blendAlphaOnColor(const Array2D<uint8_t> &a, ui::PictureBox &mask, ui::PictureBox &image,
                       ui::PictureBox &target, int32_t back) {
    const int w = boxW(mask), h = boxH(mask);
    // ubound(1) is the last column index, so a mask 32 wide needs an upper bound of 31. The height
    // is not compared here; rows the array lacks are skipped by the inside test in the loop. On a
    // mismatch the target keeps its old size and picture.
    if (!a.dimensioned() || w - 1 != a.ubound(1))
        return;
    SizePictureBoxClient(target, w, h);
    target.setPicture(nullptr);
    // The whole box gets the background first, so every pixel the loop skips already shows the
    // right colour.
    target.Line(0, 0, w - 1, h - 1, back, ui::Canvas::LineKind::BoxFill);
    const gdi::HDC md = mask.hDC(), id = image.hDC(), td = target.hDC();
    // Colours hold red in the low byte, then green, then blue, in background and pixels alike.
    const int br = back & 0xFF, bg = (back >> 8) & 0xFF, bb = (back >> 16) & 0xFF;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // A black mask pixel marks a part of the icon that is drawn; any other keeps the
            // background. A failed GetPixel returns all bits set, so it counts as not black and is
            // skipped too.
            if ((gdi::GetPixel(md, x, y) & 0xFFFFFF) != 0 || !a.inside(x, y))
                continue;
            // Alpha becomes a whole percentage, rounded down: 255 gives 100, 204 gives 80, and 1
            // or 2 give 0, which leaves plain background.
            const int p = a(x, y) * 100 / 255;
            const uint32_t c = gdi::GetPixel(id, x, y);
            // Each channel is a weighted mean in integers. At p = 80 over a background of 192, a
            // channel of 255 gives (20 * 192 + 80 * 255) / 100 = 242, and a channel of 0 gives 38.
            const int r = ((100 - p) * br + p * int(c & 0xFF)) / 100;
            const int g = ((100 - p) * bg + p * int((c >> 8) & 0xFF)) / 100;
            const int b = ((100 - p) * bb + p * int((c >> 16) & 0xFF)) / 100;
            gdi::SetPixelV(td, x, y, uint32_t(r | g << 8 | b << 16));
        }
    // The finished drawing becomes the box's picture, once, after all pixels are set.
    target.setPicture(target.Image());
}

} // namespace

// Makes the file-local blend reachable as a member of the form. It gives no sign of success, so a
// caller that must know has to compare the array's width with the mask's itself.
void frmQvIconEdit::BlendAlphaOnColor(const Array2D<uint8_t> &alpha, ui::PictureBox &mask,
                                      ui::PictureBox &image, ui::PictureBox &target, int32_t back) {
    blendAlphaOnColor(alpha, mask, image, target, back);
}

// Sets up captions, tooltips and the layout of panel 6. Both modes of the panel share one frame,
// and DrawScreenColorPreview later shows the controls of one mode and hides those of the other.
void frmQvIconEdit::buildAlphaViews() {
    mnuAlpha.setCaption(QStringLiteral("A&lpha"));
    // The item numbers matter: mnuAlphaSub_Click takes them as its Index and hands them to the
    // alpha window as gIconDialogMode, 0 for edit and 1 for convert.
    mnuAlphaSub.Add(0, mnuAlpha).setCaption(QStringLiteral("&View/Edit/Create Alpha Channel ...."));
    mnuAlphaSub.Add(1, mnuAlpha)
        .setCaption(QStringLiteral("&Convert 32 to 24 BPP (&& Retain Alpha Effects) ...."));
    cmdAlphaHoldView.setToolTipText(QStringLiteral("Show alpha effects if 32-BPP icon (hold down mouse)"));
    cmdScreenColor.setToolTipText(
        QStringLiteral("Screen Color  RGB(192, 192, 192)  (Click to preview diff)"));

    ui::Frame &f = panelFrame(6);
    // Positions are written as pixels times 15, that is in twips at 96 dots per inch.
    lblPreviewDiffScreenColors.Move(45 * 15, 20 * 15, 134 * 15, 134 * 15);
    for (ui::PictureBox *b : {&picPreviewDiffScreenColors, &picAlphaRepresentation}) {
        // Pixel scale is what boxW, boxH and the GetPixel and SetPixelV loops rely on.
        b->setScaleMode(ui::vbPixels);
        b->setAutoRedraw(true);
        b->setBorderStyle(0);
        b->setBackColor(kGrey);
    }
    picPreviewDiffScreenColors.Move(80 * 15, 60 * 15, 32 * 15, 32 * 15);
    cmdPreviewDiffScreenColors.Move(100 * 15, 160 * 15, 40 * 15, 20 * 15);
    cmdPreviewDiffScreenColors.setToolTipText(QStringLiteral("Click to select screen color"));
    // The button's back colour is also the store of the chosen screen colour;
    // DrawScreenColorPreview reads it from there in mode 0.
    cmdPreviewDiffScreenColors.setBackColor(kGrey);
    lblTestScreenColor.Add(0, f).setCaption(QStringLiteral("Screen color:"));
    lblTestScreenColor(0).Move(10 * 15, 162 * 15, 85 * 15, 16 * 15);
    lblTestScreenColor.Add(1, f).setCaption(QStringLiteral("(Click to change)"));
    lblTestScreenColor(1).Move(145 * 15, 162 * 15, 86 * 15, 16 * 15);
    // This frame begins at the same height as the colour button, 160 pixels down, so the two sets
    // of controls must not be visible together.
    lblAlphaRepresentation.Add(0, f).Move(45 * 15, 160 * 15, 134 * 15, 134 * 15);
    lblAlphaRepresentation.Add(1, f).setCaption(QStringLiteral("Alpha plot"));
    lblAlphaRepresentation(1).Move(80 * 15, 296 * 15, 80 * 15, 16 * 15);
    picAlphaRepresentation.Move(80 * 15, 200 * 15, 32 * 15, 32 * 15);
    // The plot controls start hidden, and mode 1 of the preview turns them on.
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             &lblAlphaRepresentation(0), &lblAlphaRepresentation(1), &picAlphaRepresentation})
        c->setVisible(false);
    cmdEditAlphaChannel.setCaption(QStringLiteral("Edit alpha"));
    cmdEditAlphaChannel.setToolTipText(QStringLiteral("Edit alpha channel"));
    if (cmdCancel.Exists(0))
        cmdCancel(0).setToolTipText(QStringLiteral("Close/cancel"));
}

void frmQvIconEdit::connectAlphaHandlers() {
    mnuAlpha.Click.connect([this] { mnuAlpha_Click(); });
    mnuAlphaSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuAlphaSub_Click(i); });
    cmdAlphaHoldView.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { cmdAlphaHoldView_MouseDown(b, s, x, y); });
    cmdAlphaHoldView.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { cmdAlphaHoldView_MouseUp(b, s, x, y); });
    // A move without a button, or the focus gone, while a hold is in progress: its release was lost.
    cmdAlphaHoldView.MouseMove.connect([this](int16_t b, int16_t, float, float) {
        if (b == 0)
            EndAlphaHold();
    });
    cmdAlphaHoldView.LostFocus.connect([this] { EndAlphaHold(); });
    cmdScreenColor.Click.connect([this] { cmdScreenColor_Click(); });
    cmdPreviewDiffScreenColors.Click.connect([this] { cmdPreviewDiffScreenColors_Click(); });
    // The button on panel 6 takes the same path as the first menu item, with its questions and
    // checks.
    cmdEditAlphaChannel.Click.connect([this] { mnuAlphaSub_Click(0); });
}

// ---- the Alpha menu ----------------------------------------------------------------------------------

void frmQvIconEdit::mnuAlpha_Click() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    mnuAlphaSub(0).setEnabled(r.InEditingArea);
    // A ColorCount of -1 stands for true colour. Conversion needs both that and an alpha channel.
    mnuAlphaSub(1).setEnabled(r.InEditingArea && r.ColorCount == -1 && r.HasAlpha);
}

// Hands the current icon to the modal alpha window through globals and applies its answer. Going
// in, gAlphaPlane, gIconDialogMode, gImageWidth and gImageHeight carry the request; coming out,
// gDialogString holds "1" for converted, "2" for new alpha values or "3" for a new 32-bit icon,
// and is empty when nothing is to change.
void frmQvIconEdit::mnuAlphaSub_Click(int16_t Index) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea || Index < 0 || Index > 1)
        return;
    // An icon whose alpha was replaced is asked about like one that has none.
    if (!r.HasAlpha || r.AlphaReplaced) {
        const QString q = r.ColorCount == -1
                              ? QStringLiteral("Current Icon has no Alpha Channel.  Proceed still?")
                              : QStringLiteral("Current Icon is not a True Color icon.  Proceed still?");
        if (ui::MsgBox(q + QStringLiteral("\r\n"), ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
    }
    // Only conversion asks for the animation panel to be ended, and it stops when
    // TerminateAniPanel returns false.
    if (Index == 1 && !TerminateAniPanel())
        return;
    // A plane of one cell, bounds 0 to 0, means that no alpha is handed over. An icon without
    // alpha reaches the window in this state.
    gAlphaPlane.redim(0, 0, 0, 0);
    if (r.HasAlpha) {
        bool fits = false;
        // The working array has to match the icon before it is copied; otherwise the user is
        // warned and the window is not opened.
        HasMatchingAlphaArray(fits);
        if (!fits) {
            ui::MsgBox(QStringLiteral("Original alpha values for current icon missing/removed.\r\n"),
                       ui::vbExclamation, kTitle);
            return;
        }
        if (!CopyWorkingAlphaToGlobal()) {
            gAlphaPlane.redim(0, 0, 0, 0);
            ui::MsgBox(QStringLiteral("Failed to copy alpha values for current icon.\r\n"), ui::vbExclamation,
                       kTitle);
            return;
        }
    }
    DeselectAllTools();
    if (!fraPanel(0).Visible())
        ShowPanel(0);
    // Cleared before the window opens, because an empty string afterwards is read as no answer; a
    // leftover "1" would convert the icon.
    gDialogString.clear();
    gFileToOpen.clear();
    gIconDialogMode = Index;
    ui::Screen::setMousePointer(ui::vbHourglass);
    gImageWidth = boxW(PicIcon);
    gImageHeight = boxH(PicIcon);
    const bool shown = WindowRegistry::ShowModal(QStringLiteral("frmQvIconAlpha"));
    ui::Screen::setMousePointer(ui::vbDefault);
    if (!shown || gDialogString.isEmpty())
        return;
    // The container index and the answer are held in locals, so the branches below do not depend
    // on what the calls in them do to the globals.
    const size_t c = size_t(CurrentContainer);
    const QString result = gDialogString;
    if (result == QLatin1String("1")) {
        // The converted icon has no alpha, so the global plane and both of this container's arrays
        // shrink to one cell.
        gAlphaPlane.redim(0, 0, 0, 0);
        StoredAlpha[c].redim(0, 0, 0, 0);
        WorkingAlpha[c].redim(0, 0, 0, 0);
        // The new depth follows the colours now in picImage. A positive count is a palette size,
        // for example 16 colours with 4 bits; otherwise the icon becomes true colour at 24 bits.
        const int32_t n = ICO.GetColorBitCount_Image(picImage);
        if (n > 0) {
            r.ColorCount = r.HeaderColorCount = n;
            r.BPP = r.HeaderBPP = ColorCountToBPP(n);
        } else {
            r.ColorCount = r.HeaderColorCount = -1;
            r.BPP = r.HeaderBPP = 24;
        }
        r.Changed = true;
        r.HasAlpha = false;
        // The result is a plain icon, so a cursor loses its kind and its hotspot.
        r.IsCursor = false;
        r.HotspotX = r.HotspotY = 0;
        r.Unsaved = false;
        ComposeIcon();
        imgUpdIconsPanel_Click(0);
        SetEditingContainer();
    } else if (result == QLatin1String("2") || result == QLatin1String("3")) {
        // Answer "3" turns the icon into a 32-bit one, whatever its depth was; "2" leaves the
        // format fields alone and replaces just the alpha values.
        if (result == QLatin1String("3")) {
            r.ColorCount = r.HeaderColorCount = -1;
            r.HasAlpha = true;
            r.BPP = r.HeaderBPP = 32;
        }
        r.Changed = true;
        // The arrays are set up first and then filled from gAlphaPlane, which must therefore keep
        // the window's values until the copy is done; it is emptied further down.
        InitAlphaArrays();
        CopyGlobalAlphaToContainer();
        SetEditingContainer();
    } else {
        return;
    }
    if (imgUpdIconsPanel(0).Enabled())
        imgUpdIconsPanel_Click(0);
    gAlphaPlane.redim(0, 0, 0, 0);
    ChoosePaletteForIcon();
}

// ---- the hold-to-view button -----------------------------------------------------------------------------

void frmQvIconEdit::cmdAlphaHoldView_MouseDown(int16_t, int16_t, float, float) {
    // A hold whose release never came is ended first, so the saved colour plane is never lost.
    EndAlphaHold();
    // Must come after EndAlphaHold, which restores from this box. Empty, it tells EndAlphaHold
    // that there is no saved plane.
    picImageTemp.setPicture(nullptr);
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!picDisp.Picture() || !r.InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon in editing area yet."), ui::vbOKOnly, kTitle);
        return;
    }
    if (!r.HasAlpha) {
        ui::MsgBox(QStringLiteral("Current icon is without alpha channel."), ui::vbOKOnly, kTitle);
        return;
    }
    DeselectAllTools();
    const int w = boxW(PicIcon), h = boxH(PicIcon), z = gIconCellSize;
    if (!CopyWorkingAlphaToGlobal()) {
        gAlphaPlane.redim(0, 0, 0, 0);
        ui::MsgBox(QStringLiteral("Failed to copy alpha values for current icon.\r\n"), ui::vbExclamation,
                   kTitle);
        return;
    }
    SizePictureBoxClient(picTemp, w, h);
    {
        // The inner scope destroys this wrapper before picTemp is copied below.
        PictureBoxIconPicture out(picTemp);
        DrawAlphaPreviewOnColor(picMask, picImage, out, kGrey);
    }
    CopyPictureBoxImage(picTemp, PicIcon);
    SizePictureBoxClient(picImageTemp, w, h);
    // The save has to precede the copy of picTemp into picImage, or the real colours would be
    // overwritten. The flag is set between the two, so a restore is possible from the first
    // changed pixel on.
    CopyPictureBoxImage(picImage, picImageTemp);
    AlphaHoldActive = true;
    CopyPictureBoxImage(picTemp, picImage);
    const gdi::HDC id = picImage.hDC(), md = picMask.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((gdi::GetPixel(md, x, y) & 0xFFFFFF) == 0xFFFFFF)
                gdi::SetPixelV(id, x, y, 0);
    picImage.setPicture(picImage.Image());
    // The blended icon covers the whole canvas when the canvas has the icon's size at this zoom; it
    // is then drawn over what is there, as the canvas redraw does, and the grid overlay makes the
    // drawing the canvas's picture.
    if (boxW(picDisp) != w * z || boxH(picDisp) != h * z)
        picDisp.setPicture(nullptr);
    gdi::StretchBlt(picDisp.hDC(), 0, 0, w * z, h * z, picTemp.hDC(), 0, 0, w, h, gdi::SRCCOPY);
    // Without a grid the canvas drawing has to be made the picture here.
    if (GridStyle == kGridNone)
        picDisp.setPicture(picDisp.Image());
    DrawGridOverlay();
}

void frmQvIconEdit::cmdAlphaHoldView_MouseUp(int16_t, int16_t, float, float) {
    EndAlphaHold();
}

// The single way out of a hold, reached from release, lost focus, a move without a button,
// deactivation and a new press. Calling it with no hold in progress does nothing.
void frmQvIconEdit::EndAlphaHold() {
    if (!AlphaHoldActive)
        return;
    // Cleared first, so a nested call, such as one from LostFocus when the focus moves below,
    // returns at once.
    AlphaHoldActive = false;
    if (!picImageTemp.Picture())
        return;
    CopyPictureBoxImage(picImageTemp, picImage);
    picImageTemp.setPicture(nullptr);
    // Only the colour plane was saved; PicIcon and the canvas are rebuilt from it, in that order.
    ComposeIcon();
    MagnifyIcon();
    DrawGridOverlay();
    picContainerMiddle.SetFocus();
}

void frmQvIconEdit::Form_Deactivate() {
    EndAlphaHold();
}

// ---- panel 6 ---------------------------------------------------------------------------------------------

void frmQvIconEdit::cmdScreenColor_Click() {
    picContainerMiddle.SetFocus();
    if (!Containers[size_t(CurrentContainer)].InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    DeselectAllTools();
    // What the Inquiry menu's preview item does: panel 6 in mode 0.
    ShowPanel(6);
    DrawScreenColorPreview(0);
}

// Fills panel 6. Mode 0 shows the icon over the chosen screen colour; mode 1 shows it over grey,
// adds the alpha plot and enables the edit button.
void frmQvIconEdit::DrawScreenColorPreview(int16_t Mode) {
    const bool one = Mode == 1;
    int32_t c = kGrey;
    if (!one) {
        fraPanel(6).setCaption(QStringLiteral("Preview - different screen colors"));
        c = cmdPreviewDiffScreenColors.BackColor();
    } else {
        fraPanel(6).setCaption(QStringLiteral("Current icon with alpha effects"));
        cmdEditAlphaChannel.setEnabled(true);
    }
    cmdPreviewDiffScreenColors.setVisible(!one);
    lblTestScreenColor(0).setVisible(!one);
    lblTestScreenColor(1).setVisible(!one);
    lblAlphaRepresentation(0).setVisible(one);
    lblAlphaRepresentation(1).setVisible(one);
    picAlphaRepresentation.setVisible(one);
    const int w = boxW(picImage), h = boxH(picImage);
    ui::PictureBox &p = picPreviewDiffScreenColors;
    PrepareSamplePicture(p, lblPreviewDiffScreenColors);
    SizePictureBoxClient(p, w, h);
    // Lays down the background that the AND and XOR at the end combine with when the icon has no
    // alpha.
    p.setBackColor(c);
    ui::DoEvents();
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const Array2D<uint8_t> &wk = WorkingAlpha[size_t(CurrentContainer)];
    if (r.HasAlpha) {
        // When the array does not match the icon's width, the panel shows the plain background and
        // no plot.
        if (!wk.dimensioned() || wk.ubound(1) != w - 1)
            return;
        const Array2D<uint8_t> local = wk;
        blendAlphaOnColor(local, picMask, picImage, p, c);
        if (!one)
            return;
        ui::PictureBox &plot = picAlphaRepresentation;
        PrepareSamplePicture(plot, lblAlphaRepresentation(0));
        SizePictureBoxClient(plot, w, h);
        // The plot reads the global plane, so it is filled from the working array first and stays
        // filled afterwards.
        if (!CopyWorkingAlphaToGlobal())
            return;
        const gdi::HDC dc = plot.hDC();
        for (int32_t x = 0; x <= gAlphaPlane.ubound(1); ++x)
            for (int32_t y = 0; y <= gAlphaPlane.ubound(2); ++y) {
                const uint32_t a = gAlphaPlane(x, y);
                // The same value in all three channels gives a grey: alpha 204 plots as 0xCCCCCC
                // and 255 as white.
                gdi::SetPixelV(dc, x, y, a | a << 8 | a << 16);
            }
        plot.setPicture(plot.Image());
        return;
    }
    // AND keeps the background under white mask pixels and blackens it under black ones; XOR then
    // adds the image. The order matters, and white mask with white image inverts: 0x400000 becomes
    // 0xBFFFFF.
    gdi::BitBlt(p.hDC(), 0, 0, w, h, picMask.hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(p.hDC(), 0, 0, w, h, picImage.hDC(), 0, 0, gdi::SRCINVERT);
    p.setPicture(p.Image());
}

void frmQvIconEdit::cmdPreviewDiffScreenColors_Click() {
    if (!gDialog)
        return;
    int32_t c = 0;
    // A negative result means no colour was chosen, and the old one stays.
    const int32_t chosen = gDialog->ShowColor(int32_t(hWnd()), c, true, 0);
    if (chosen < 0)
        return;
    // Stored before the redraw, which reads the colour back from the button.
    cmdPreviewDiffScreenColors.setBackColor(chosen);
    DrawScreenColorPreview(0);
}
