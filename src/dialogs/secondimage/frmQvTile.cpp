// The tile window.
#include "dialogs/secondimage/frmQvTile.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "dialogs/ButtonPictures.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

// Lets the user choose a picture from a file or the clipboard, previews it and repeats it across
// the active document's canvas. Both sources end in the viewer's DIB, after which the size label
// is set and Proceed is enabled; Proceed then tiles from a 32-bit copy of that DIB. Each way out
// puts its result in gCancelFlag before the window goes, and unloading frees the bitmaps. The form
// is measured in twips but its children in pixels, so setScaleMode must run before they are
// placed.
frmQvTile::frmQvTile()
    : Form(QStringLiteral("frmQvTile")), ucViewportA1(*this, QStringLiteral("ucViewportA1")),
      cmdOpen(*this, QStringLiteral("cmdOpen")), cmdProceed(*this, QStringLiteral("cmdProceed")),
      cmdCancel(*this, QStringLiteral("cmdCancel")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picAuto(*this, QStringLiteral("picAuto")),
      loader_(SecondImageLoader::Window::Tile, picNoAutoRedraw, picAuto) {
    setCaption(QStringLiteral("Tile"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * 560);
    setHeight(ui::Screen::TwipsPerPixelY() * 380);
    ucViewportA1.Move(12, 12, 320, 280);
    cmdOpen.Move(350, 12, 110, 28);
    cmdOpen.setCaption(QStringLiteral("Open File"));
    ui::PictureBox &box = picContainer.Add(0, *this);
    box.setBorderStyle(0);
    box.setScaleMode(ui::vbPixels);
    box.Move(470, 12, 30, 30);
    // Created here and not in the initialiser list because its parent box comes into being with
    // picContainer.Add.
    cmdPaste = std::make_unique<ui::CommandButton>(box, QStringLiteral("cmdPaste"));
    cmdPaste->Move(0, 0, 28, 28); // the box's scale is pixels
    cmdPaste->setStyle(1);
    cmdPaste->setPicture(ButtonPictures::Make(ButtonPictures::Kind::Paste));
    cmdPaste->setToolTipText(QStringLiteral("Paste from Clipboard"));
    ui::Label &size = lblRemarks.Add(0, *this);
    size.Move(350, 56, 190, 20);
    ui::Label &remark = lblRemarks.Add(1, *this);
    remark.Move(350, 84, 196, 150);
    remark.setWordWrap(true);
    remark.setCaption(QStringLiteral(
        "Remarks:   (i)  Tile source image is supposedly to be smaller than current canvas size.   (ii)  If "
        "for a textured tiling or blend in tiilng, run Layer main menu instead."));
    cmdCancel.Move(350, 320, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdProceed.Move(450, 320, 90, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    // loader_ is given these two boxes on construction, so the class must declare them before it.
    for (ui::PictureBox *hidden : {&picNoAutoRedraw, &picAuto}) {
        hidden->setVisible(false);
        hidden->setScaleMode(ui::vbPixels);
    }
    picAuto.setAutoRedraw(true);
    setCancelButton(&cmdCancel);
    cmdOpen.Click.connect([this] { cmdOpen_Click(); });
    cmdPaste->Click.connect([this] { cmdPaste_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

void frmQvTile::Form_Load() {
    lblRemarks(0).setCaption(QString());
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    cmdProceed.setEnabled(false);
    DIBsource_.ClearUp();
    // The clipboard is sampled once, as the window loads; a picture copied later does not enable
    // the button.
    cmdPaste->setEnabled(ClipboardHasPicture());
    loader_.AllowedExt = SecondImageLoader::PatternOfLibraries();
}

void frmQvTile::ShowSourceSize() {
    lblRemarks(0).setCaption(QString::number(ucViewportA1.DIB.DIBWidth()) + QStringLiteral(" x ") +
                             QString::number(ucViewportA1.DIB.DIBHeight()));
}

bool frmQvTile::LoadOpenFile(const QString &inFileSpec) {
    // The loader decodes into its own LoadDIB before the viewer is touched, so an unreadable file
    // leaves the earlier source in place.
    if (!loader_.LoadFile(inFileSpec))
        return false;
    const int32_t w = loader_.W, h = loader_.H;
    if (!ucViewportA1.DIB.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        loader_.LoadDIB.ClearUp();
        return false;
    }
    ucViewportA1.DIB.PaintFromDIBtoDIB(loader_.LoadDIB, ucViewportA1.DIB);
    ucViewportA1.ViewportResize();
    // The viewer holds its own copy by now, so the decoded one can go.
    loader_.LoadDIB.ClearUp();
    return true;
}

void frmQvTile::cmdOpen_Click() {
    if (!gDialog)
        return;
    const QString path = gDialog->ShowOpenEx(0, QString(), gLayerOpenFilter, false, true, false, true, 1);
    if (path.isEmpty())
        return;
    if (!LoadOpenFile(path))
        return;
    ShowSourceSize();
    cmdProceed.setEnabled(true);
}

void frmQvTile::cmdPaste_Click() {
    // PasteInto writes straight into the viewer's DIB, so the viewport is refitted here; for files
    // LoadOpenFile does that.
    if (!loader_.PasteInto(ucViewportA1.DIB))
        return;
    ucViewportA1.ViewportResize();
    ShowSourceSize();
    ui::Screen::setMousePointer(ui::vbDefault);
    cmdProceed.setEnabled(true);
}

// Steps by the tile size from (0, 0), so a 64 x 48 source on a 200 x 100 canvas starts tiles at x
// 0, 64, 128, 192 and y 0, 48, 96: twelve copies, with the last column and row clipped to 8 and 4
// pixels by the canvas edge.
void frmQvTile::TileInto(clsDIB &inSource, clsDIB &ioDest) {
    const int32_t w = inSource.DIBWidth(), h = inSource.DIBHeight();
    const int32_t dw = ioDest.DIBWidth(), dh = ioDest.DIBHeight();
    // A step of zero would keep the loops from ending, hence the size test.
    if (w < 1 || h < 1 || !ioDest.DIBhDIB())
        return;
    for (int32_t x = 0; x <= dw - 1; x += w)
        for (int32_t y = 0; y <= dh - 1; y += h)
            gdi::BitBlt(ioDest.DIBhDC(), x, y, w, h, inSource.DIBhDC(), 0, 0, gdi::SRCCOPY);
}

void frmQvTile::cmdProceed_Click() {
    if (!ucViewportA1.DIB.DIBhDIB()) {
        ui::MsgBox(QStringLiteral("No tile source image yet."), ui::vbOKOnly, QStringLiteral("Quillora"));
        return;
    }
    IDialogImageHost *host = ActiveImageHost();
    clsDIB *canvas = host ? &host->HostImage().Viewport.DIB : nullptr;
    // Disabled before DoEvents runs below, so a queued second click cannot start the work again.
    cmdProceed.setEnabled(false);
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t w = ucViewportA1.DIB.DIBWidth(), h = ucViewportA1.DIB.DIBHeight();
    // The tiles cover every pixel of the canvas, so they go straight into it: one block copy per
    // tile and no canvas-sized work bitmap. Nothing is written unless the source copy was made.
    const bool made = canvas && canvas->DIBhDIB() && DIBsource_.CreateBlankDIB(w, h, 32, 0xFFFFFF);
    if (made) {
        DIBsource_.PaintFromDIBtoDIB(ucViewportA1.DIB, DIBsource_);
        TileInto(DIBsource_, *canvas);
    }
    DIBsource_.ClearUp();
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
    // Without an open canvas, or when the copy could not be made, the opener is told the same as
    // after Cancel.
    gCancelFlag = made ? 0 : -1;
    Unload();
}

void frmQvTile::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

// Unloads started by the buttons arrive with another mode and keep the flag their handler set.
void frmQvTile::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // The close box is Cancel.
    if (UnloadMode == ui::vbFormControlMenu)
        gCancelFlag = -1;
}

void frmQvTile::Form_Unload(int16_t &) {
    DIBsource_.ClearUp();
    loader_.LoadDIB.ClearUp();
    ucViewportA1.DIB.ClearUp();
}
