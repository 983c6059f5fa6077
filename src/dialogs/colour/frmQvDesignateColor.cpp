// The designated-colour window.
#include "dialogs/colour/frmQvDesignateColor.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

#include <cmath>

// Lets the user pick one colour of a picture and hands the answer back through globals.
// ShowDesignateColor copies the picture into the canvas and shows the form; the first activation
// takes the top-left pixel as the starting colour, and right clicks replace it. The back colour of
// picTranspColor is the only store of the choice: DrawPreview reads it and cmdSelect_Click copies
// it to gDesignatedColor. mBusy keeps events from starting a preview during loading or inside
// another preview.
frmQvDesignateColor::frmQvDesignateColor()
    : ui::Form(QStringLiteral("frmQvDesignateColor")), ucViewport1(*this, QStringLiteral("ucViewport1")),
      picPreviewContainer(*this, QStringLiteral("picPreviewContainer")),
      picPreview(picPreviewContainer, QStringLiteral("picPreview")),
      fraContainer(*this, QStringLiteral("fraContainer")),
      picTranspColor(fraContainer, QStringLiteral("picTranspColor")),
      ckbShowTransp(*this, QStringLiteral("ckbShowTransp")) {
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setCaption(QStringLiteral("Designate color transparent"));
    // Placed in twips; the load turns the window's scale to pixels.
    setWidth(10230);
    setHeight(8625);
    ucViewport1.Move(180, 60, 9885, 5550);
    picPreviewContainer.Move(270, 5730, 2355, 2355);
    picPreviewContainer.setScaleMode(ui::vbPixels);
    picPreviewContainer.setBackColor(0x808080);
    picPreview.setBorderStyle(0);
    picPreview.setScaleMode(ui::vbPixels);
    picPreview.setAutoRedraw(true);
    picPreview.setBackColor(0xFFFFFF);
    // The container already counts in pixels, so these twips are divided down: at 15 twips a
    // pixel, 390 becomes 26.
    picPreview.Move(390 / ui::Screen::TwipsPerPixelX(), 360 / ui::Screen::TwipsPerPixelY(),
                    1515 / ui::Screen::TwipsPerPixelX(), 1545 / ui::Screen::TwipsPerPixelY());
    fraContainer.Move(3060, 6420, 6705, 795);
    ui::Label &caption = lblRemarks.Add(0, fraContainer);
    // Wider than the design (to the frame edge and the colour box) for this platform's fonts.
    caption.Move(150, 330, 2580, 225);
    caption.setAlignment(1);
    picTranspColor.Move(2760, 330, 285, 225);
    picTranspColor.setBackColor(0xFFFFFF);
    ui::Label &hint = lblRemarks.Add(3, fraContainer);
    hint.Move(3090, 330, 3600, 225);
    hint.setCaption(QStringLiteral("(Right click on above image to  change)"));
    ckbShowTransp.Move(450, 8160, 2400, 255);
    ckbShowTransp.setCaption(QStringLiteral("Show transparency"));
    ckbShowTransp.setValue(1);
    ui::CommandButton &ok = cmdSelect.Add(0, *this);
    ok.Move(6600, 7920, 1425, 465);
    ok.setCaption(QStringLiteral("OK"));
    ui::CommandButton &abort = cmdSelect.Add(1, *this);
    abort.Move(5160, 7920, 1425, 465);
    abort.setCaption(QStringLiteral("Abort"));
    // Esc therefore goes through cmdSelect_Click and, unlike the close box, also writes
    // gDesignatedColor.
    setCancelButton(&abort);

    ucViewport1.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { ucViewport1_NotifyClickData(b, x, y, c); });
    // Connected after the setValue above, since changing the value raises Click and would call
    // DrawPreview during construction.
    ckbShowTransp.Click.connect([this] { ckbShowTransp_Click(); });
    cmdSelect.connect(&ui::Control::Click, [this](int16_t i) { cmdSelect_Click(i); });
}

void frmQvDesignateColor::Form_Load() {
    mFirstActivation = true;
    // Unticking the box below raises Click; the flag stops that from drawing before a colour has
    // been chosen.
    mBusy = true;
    gCancelFlag = -1;
    gDialogString.clear();
    setScaleMode(ui::vbPixels);
    // The mask is made by comparing painted pixels with the colour, so the checkerboard must not
    // show through; the box is unticked and locked.
    if (gDialogMode == 3) {
        ckbShowTransp.setValue(0);
        ckbShowTransp.setEnabled(false);
    }
    mBusy = false;
}

void frmQvDesignateColor::Form_Activate() {
    // Activation can come again while the window is open. Repeating the set-up would put the
    // top-left colour back over the user's choice.
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    const QString caption = gDialogFlag != 0 ? QStringLiteral("Designate color transparent")
                                             : QStringLiteral("Designate color exclude");
    setCaption(caption);
    lblRemarks(0).setCaption(caption);
    ucViewport1.setTransparentColor(0xFFFFFF);
    ucViewport1.setMagnify(1);
    ucViewport1.setCanvasOp(20);
    ucViewport1.setViewportScreenMode(1);
    ucViewport1.setUseAlternativeRegionMarquee(false);
    ucViewport1.setSuspendCanvasResizeByEdgeDragging(true);
    ucViewport1.setMagnifyGlassFactor(1);
    ucViewport1.setHandScrollEnabled(false);
    ucViewport1.setToReportRightClickDataInScrollMode(true);
    ucViewport1.ViewportResize();
    if (ucViewport1.DIB.DIBhDIB()) {
        const gdi::COLORREF c = gdi::GetPixel(ucViewport1.DIB.DIBhDC(), 0, 0);
        // CLR_INVALID has to be ruled out before the masking, which would turn its 0xFFFFFFFF into
        // plain white.
        if (c != gdi::CLR_INVALID)
            SetDesignated(int32_t(c & 0xFFFFFF), QStringLiteral(" ,"));
    }
    DrawPreview();
}

void frmQvDesignateColor::SetDesignated(int32_t inColor, const QString &inSeparator) {
    picTranspColor.setBackColor(inColor);
    // Red is the low byte and blue the third, so 0x0000FF reads RGB(255, 0, 0).
    picTranspColor.setToolTipText(QStringLiteral("RGB(") + QString::number(inColor & 0xFF) + inSeparator +
                                  QString::number((inColor >> 8) & 0xFF) + inSeparator +
                                  QString::number((inColor >> 16) & 0xFF) + QStringLiteral(")"));
}

void frmQvDesignateColor::ucViewport1_NotifyClickData(int32_t Button, int32_t, int32_t, int32_t Color) {
    // Only the right button (2) designates, and a negative value is no packed colour.
    if (mBusy || Button != 2 || Color < 0)
        return;
    SetDesignated(Color & 0xFFFFFF, QStringLiteral(", "));
    DrawPreview();
}

void frmQvDesignateColor::ckbShowTransp_Click() {
    DrawPreview();
}

void frmQvDesignateColor::DrawPreview() {
    clsDIB &canvas = ucViewport1.DIB;
    // DoEvents below can deliver a click in the middle of the drawing; mBusy turns that nested
    // call away.
    if (!canvas.DIBhDIB() || mBusy)
        return;
    mBusy = true;
    setMousePointer(ui::vbHourglass);
    const bool showTransp = ckbShowTransp.Value() == 1;
    const int32_t boxW = num::CLng(picPreviewContainer.ScaleWidth()),
                  boxH = num::CLng(picPreviewContainer.ScaleHeight());
    int32_t x = 0, y = 0, w = 0, h = 0;
    // Keeps the proportions and does not enlarge: 40 x 30 stays as it is, while 1000 x 500 takes
    // the box's width and half of that as height.
    canvas.GetBestFitPointAndSize(boxW, boxH, x, y, w, h, false);
    picPreview.setPicture(nullptr);
    picPreview.setBackColor(0xFFFFFF);
    SizePictureBoxClient(picPreview, w, h);
    // Halves round to the even number: 5 spare pixels give an offset of 2.
    picPreview.Move(std::nearbyint((boxW - w) / 2.0), std::nearbyint((boxH - h) / 2.0));
    clsDIB image, mask;
    // Sizes are tested before anything is created. On failure only the drawing is skipped; the
    // clean-up and the release of mBusy still run.
    const bool made = w > 0 && h > 0 && image.CreateBlankDIB(w, h) && mask.CreateBlankDIB(w, h);
    ui::DoEvents();
    if (made) {
        DrawCheckerPattern(picPreview, 8, 0xC0C0C0, 0xFFFFFF);
        // Colour on colour: every preview pixel is one of the picture's own colours.
        image.StretchPaintFromDIBtoDIB(canvas, image, false);
        const int32_t designated = picTranspColor.BackColor();
        if (showTransp) {
            // Where the colour is, the mask is white and the image black; elsewhere the mask is
            // black. AND first keeps the checkerboard under the colour and blackens the rest, then
            // XOR puts the picture into the black. A grey 0xC0C0C0 square under the colour stays
            // 0xC0C0C0; under a red pixel it becomes 0, then red. The two paints cannot change
            // places.
            image.Create_ImageMask_Pair(image, mask, designated);
            image.PaintFromDIBToPic(mask, &picPreview, 0, 0, -1, -1, 0, 0, gdi::SRCAND);
            image.PaintFromDIBToPic(image, &picPreview, 0, 0, -1, -1, 0, 0, gdi::SRCINVERT);
        } else {
            image.PaintFromDIBToPic(image, &picPreview);
        }
        // Reads back what was just painted and overwrites each pixel after reading it, so no
        // second bitmap is needed. The match is exact, which works because the stretch blends no
        // colours.
        if (gDialogMode == 3) {
            const gdi::HDC dc = picPreview.hDC();
            const gdi::COLORREF want = gdi::COLORREF(designated & 0xFFFFFF);
            for (int32_t py = 0; py < h; ++py)
                for (int32_t px = 0; px < w; ++px) {
                    const gdi::COLORREF c = gdi::GetPixel(dc, px, py) & 0xFFFFFF;
                    gdi::SetPixelV(dc, px, py, c == want ? 0xFFFFFF : 0);
                }
        }
        picPreview.Refresh();
    }
    image.ClearUp();
    mask.ClearUp();
    setMousePointer(ui::vbDefault);
    mBusy = false;
}

void frmQvDesignateColor::cmdSelect_Click(int16_t Index) {
    // The colour is written for Abort as well, so a caller must look at gCancelFlag before using
    // it.
    gCancelFlag = Index == 0 ? 0 : -1;
    gDesignatedColor = picTranspColor.BackColor();
    Unload();
}

void frmQvDesignateColor::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // The close box is Abort.
    if (UnloadMode == ui::vbFormControlMenu)
        gCancelFlag = -1;
}

void frmQvDesignateColor::Form_Unload(int16_t &) {
    mFirstActivation = true;
}

// True means the window was shown, not that OK was pressed; gCancelFlag tells that. False means
// there was no form, no picture or no canvas.
bool ShowDesignateColor(clsDIB &inImage) {
    // Set ahead of the early returns, so a failed opening also reads as Abort.
    gCancelFlag = -1;
    std::unique_ptr<ui::Form> form = WindowRegistry::NewForm(QStringLiteral("frmQvDesignateColor"));
    if (!form)
        return false;
    if (auto *w = dynamic_cast<IDesignateColorWindow *>(form.get())) {
        clsDIB &canvas = w->DesignateCanvas().DIB;
        if (!inImage.DIBhDIB() ||
            !canvas.CreateBlankDIB(inImage.DIBWidth(), inImage.DIBHeight(), 32, 0xFFFFFF))
            return false;
        // Must come before the show, because the first activation reads its starting colour from
        // this canvas.
        canvas.PaintFromDIBtoDIB(inImage, canvas);
    }
    form->Show(ui::vbModal);
    if (form->IsLoaded())
        form->Unload();
    return true;
}
