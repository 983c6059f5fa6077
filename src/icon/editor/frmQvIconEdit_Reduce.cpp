// Reduce colours: the icon's colour plane confined to an octree palette of 256 colours, to the 16
// standard colours (both with error diffusion) or to black and white by one of four dithers,
// previewed at 1:1 from the temporary planes and written into the editing planes on Proceed. The
// mask and the alpha plane are never changed.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <exception>

namespace {

bool targetMet(int16_t target, int32_t colourClass) {
    switch (target) {
    case 0:
        return colourClass == 2 || colourClass == 16 || colourClass == 256;
    case 1:
        return colourClass == 2 || colourClass == 16;
    default:
        return colourClass == 2;
    }
}

} // namespace

void frmQvIconEdit::buildReducePanel() {
    ui::Frame &f = panelFrame(17);
    ui::Label &title = lblConfineColors.Add(0, f);
    title.setCaption(QStringLiteral("Confine to"));
    title.Move(10 * 15, 22 * 15, 205 * 15, 16 * 15);
    ui::Label &box = lblConfineColors.Add(1, f);
    box.Move(45 * 15, 110 * 15, 134 * 15, 134 * 15);
    ui::Label &remark = lblConfineColors.Add(2, f);
    remark.setCaption(QStringLiteral("(Please ensure your  Windows Color Setting should be32-bit)"));
    remark.setWordWrap(true);
    remark.Move(10 * 15, 250 * 15, 205 * 15, 30 * 15);
    remark.setVisible(false);
    cboConfineColors.Move(10 * 15, 60 * 15, 120 * 15, 22 * 15);
    picConfineColors.setScaleMode(ui::vbPixels);
    picConfineColors.setAutoRedraw(true);
    picConfineColors.setBorderStyle(0);
    picConfineColors.setBackColor(kGrey);
    picConfineColors.ZOrder(0);
    cboConfineColors.Click.connect([this] { cboConfineColors_Click(); });
}

void frmQvIconEdit::mnuEffectsSub3_Click(int16_t Index) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // Like every Effects item, nothing without an icon in the editing area.
    if (!r.InEditingArea)
        return;
    if (r.HasAlpha && r.ColorCount == -1) {
        ui::MsgBox(QStringLiteral("Current icon is with alpha, run ") + QChar(u'"') +
                       QStringLiteral("Convert 32 To 24 BPP") + QChar(u'"') + QStringLiteral("\r\n") +
                       QStringLiteral("of Alpha main menu to convert it to 24-BPP first.") +
                       QStringLiteral("\r\n"),
                   ui::vbOKOnly, kTitle);
        return;
    }
    const int32_t colourClass = ICO.GetColorBitCount_Image(picImage);
    if (Index < 0 || Index > 2)
        return;
    if (!targetMet(Index, colourClass)) {
        ShowPanel(17);
        PrepareSamplePicture(picConfineColors, lblConfineColors(1));
        lblConfineColors(2).setVisible(Index == 1);
        PreviewReduceColors(Index);
        ui::DoEvents();
        return;
    }
    if (r.ColorCount == -1 && r.BPP == 24) {
        const QString q =
            QStringLiteral("The header entry of current icon is 24-BPP True Color,  but the actual ") +
            QStringLiteral("image is of ") + QString::number(colourClass) +
            QStringLiteral("-color.    Proceed to change header entry?") + QStringLiteral("\r\n");
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
        r.Changed = true;
        lblStatusPanel(0).setCaption(r.FileSpec.trimmed());
        lblStatusPanel(1).setCaption(QString());
        ui::MsgBox(QStringLiteral("Header entry has been changed to ") +
                       QString::number(ColorCountToBPP(colourClass)) + QStringLiteral("-BPP ") +
                       QString::number(colourClass) + QStringLiteral("-Color. ") +
                       QStringLiteral("You may proceed to save it to file."),
                   ui::vbOKOnly);
        return;
    }
    ui::MsgBox(QStringLiteral("Current image is of ") + QString::number(colourClass) +
                   QStringLiteral("-color depth.  "),
               ui::vbOKOnly, kTitle);
}

void frmQvIconEdit::cboConfineColors_Click() {
    if (PanelBusy || ShownPanel() != 17)
        return;
    PreviewReduceColors(2);
}

void frmQvIconEdit::PreviewReduceColors(int16_t target) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    try {
        picConfineColors.setPicture(nullptr);
        switch (target) {
        case 0:
            lblConfineColors(0).setCaption(QStringLiteral("Confine Colors To 256-Color Palette"));
            ReduceTo256Colors();
            break;
        case 1:
            lblConfineColors(0).setCaption(QStringLiteral("Confine Colors To 16-Color Palette"));
            ReduceTo16Colors();
            break;
        case 2:
            lblConfineColors(0).setCaption(QStringLiteral("Confine Colors To Mono"));
            ReduceToMono();
            break;
        default:
            break;
        }
        DrawIconOnSample(picConfineColors);
    } catch (const std::exception &) {
        // The sample shows whatever the temporary planes hold.
    }
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
}

namespace {

// A 32-bit bitmap of at least w x h pixels with the standard channel layout selected into dc and no
// clip region there: its view, else false.
bool plain32(gdi::HDC dc, int w, int h, gdi::BitmapView &v) {
    if (!gdi::GetBitmapView(gdi::GetSelectedBitmap(dc), v) || v.bpp != 32 || v.width < w || v.height < h)
        return false;
    if ((v.masks[0] || v.masks[1] || v.masks[2]) &&
        (v.masks[0] != 0xFF0000 || v.masks[1] != 0xFF00 || v.masks[2] != 0xFF))
        return false;
    const gdi::HRGN rgn = gdi::CreateRectRgn(0, 0, 0, 0);
    const bool clipped = gdi::GetClipRgn(dc, rgn) != 0;
    gdi::DeleteObject(rgn);
    return !clipped;
}

// Black in the image wherever the mask is white (w x h pixels). Two plain 32-bit bitmaps are read and
// written in memory, black being the value the first pixel set through the context took; anything
// else goes pixel by pixel through the contexts.
void blackUnderWhiteMask(gdi::HDC img, gdi::HDC msk, int w, int h) {
    gdi::BitmapView vi, vm;
    if (w > 0 && h > 0 && plain32(img, w, h, vi) && plain32(msk, w, h, vm)) {
        auto row = [](const gdi::BitmapView &v, int y) {
            return reinterpret_cast<uint32_t *>(v.bits +
                                                size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride));
        };
        bool haveBlack = false;
        uint32_t black = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t *m = row(vm, y);
            uint32_t *o = row(vi, y);
            for (int x = 0; x < w; ++x) {
                if ((m[x] & 0xFFFFFF) != 0xFFFFFF)
                    continue;
                if (!haveBlack) {
                    gdi::SetPixelV(img, x, y, 0);
                    black = o[x];
                    haveBlack = true;
                } else {
                    o[x] = black;
                }
            }
        }
        return;
    }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if ((gdi::GetPixel(msk, x, y) & 0xFFFFFF) == 0xFFFFFF)
                gdi::SetPixelV(img, x, y, 0);
}

// The frame the three reductions share: the planes copied into the temporary ones, the colour
// plane reduced in the work bitmap by reduce, painted back, and black put under the white mask.
template <class Reduce> void reduceInto(frmQvIconEdit &ed, Reduce reduce) {
    CopyPictureBoxImage(ed.picMask, ed.picMaskTemp);
    CopyPictureBoxImage(ed.picImage, ed.picImageTemp);
    if (ed.WorkDIB.CreateDIBFromPic(ed.picImageTemp.Picture().get(), true))
        reduce();
    ed.picImageTemp.setPicture(nullptr);
    ed.WorkDIB.PaintFromDIBToPic(ed.WorkDIB, &ed.picImageTemp);
    ed.picImageTemp.setPicture(ed.picImageTemp.Image());
    const int w = num::CLng(ed.picImageTemp.ScaleWidth()), h = num::CLng(ed.picImageTemp.ScaleHeight());
    blackUnderWhiteMask(ed.picImageTemp.hDC(), ed.picMaskTemp.hDC(), w, h);
    ed.picImageTemp.setPicture(ed.picImageTemp.Image());
    ed.WorkDIB.ClearUp();
    ed.Pal.ClearUp();
}

} // namespace

void frmQvIconEdit::ReduceTo256Colors() {
    reduceInto(*this, [this] {
        Pal.CreateOptimal(WorkDIB, 256, 8, -1);
        PalDither.DitherToPalette256(WorkDIB, Pal, true);
    });
}

void frmQvIconEdit::ReduceTo16Colors() {
    reduceInto(*this, [this] {
        Pal.CreatePalette16();
        PalDither.DitherToPalette16(WorkDIB, Pal, true);
    });
}

void frmQvIconEdit::ReduceToMono() {
    reduceInto(*this, [this] {
        switch (cboConfineColors.ListIndex()) {
        case 0:
            PalDither.DitherToBW_Stucki(WorkDIB, 15);
            break;
        case 1:
            PalDither.DitherToBW_FloydSteinberg(WorkDIB, 15);
            break;
        case 2:
            PalDither.DitherToBW_Burke(WorkDIB, 15);
            break;
        case 3:
            PalDither.DitherToBW_Ordered(WorkDIB);
            break;
        default:
            break;
        }
        PalDither.ClearUp();
    });
}

void frmQvIconEdit::CommitReduceColors() {
    CopyPictureBoxImage(picImageTemp, picImage);
    CopyPictureBoxImage(picMaskTemp, picMask);
    IconContainer &r = Containers[size_t(CurrentContainer)];
    r.Changed = true;
    lblStatusPanel(0).setCaption(r.FileSpec.trimmed());
    lblStatusPanel(1).setCaption(QString());
    SaveUndoSnapshot();
    StoreEditingToContainer();
    ComposeIcon();
    MagnifyIcon();
    ShowPanel(0);
    ChoosePaletteForIcon();
}
