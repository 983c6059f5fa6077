// The GIF/PNG save options window.
#include "files/frmQvFileSaveGIForPNG.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basQvMainPro.h"
#include "dialogs/IDialogImageHost.h"
#include "files/conversion/ConversionSource.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QFileInfo>

#include <cmath>

namespace {
// The colour has red in the low byte: 14869232 is 0xE2E2F0, so F0 is red and the two E2 bytes are
// green and blue.
constexpr int32_t kChessCell = 14869232; // red 240, green 226, blue 226
} // namespace

// Builds both sets of format controls whatever the mode, because the mode is only known at load.
// Form_Load then shows one of the two frames. The controls inside a frame are made on the heap
// here, since their parent frame exists only once fraFileType.Add has run.
frmQvFileSaveGIForPNG::frmQvFileSaveGIForPNG()
    : ui::Form(QStringLiteral("frmQvFileSaveGIForPNG")), ucViewport1(*this, QStringLiteral("ucViewport1")),
      picPreviewContainer(*this, QStringLiteral("picPreviewContainer")),
      picPreview(picPreviewContainer, QStringLiteral("picPreview")),
      ckbShowChessboard(*this, QStringLiteral("ckbShowChessboard")),
      lblShowChessboard(*this, QStringLiteral("lblShowChessboard")) {
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setCaption(QStringLiteral("GIF file save options"));
    // Placed in twips; the load turns the window's scale to pixels.
    setWidth(10230);
    setHeight(9000);
    ucViewport1.Move(180, 60, 9885, 5550);
    picPreviewContainer.Move(270, 5730, 2355, 2355);
    // The box and the preview inside it count in pixels, because RefreshPreview fits and centres
    // the image with pixel sizes.
    picPreviewContainer.setScaleMode(ui::vbPixels);
    picPreviewContainer.setBackColor(0x808080);
    picPreview.setBorderStyle(0);
    picPreview.setScaleMode(ui::vbPixels);
    // With AutoRedraw the drawing is kept in the box's own bitmap, so it survives a repaint and
    // can be read back.
    picPreview.setAutoRedraw(true);
    picPreview.setBackColor(0xFFFFFF);
    ckbShowChessboard.Move(270, 8130, 2400, 255);
    ckbShowChessboard.setCaption(QStringLiteral("Show chessboard bkgd"));
    lblShowChessboard.Move(2700, 8160, 1900, 225);
    lblShowChessboard.setCaption(QStringLiteral("(If set transparency)"));

    // The GIF frame.
    ui::Frame &gif = fraFileType.Add(0, *this);
    // Index 0 is the GIF frame and index 1 the PNG frame; Form_Load relies on these numbers.
    gif.Move(2850, 5730, 7215, 1995);
    gif.setCaption(QStringLiteral("GIF"));
    cboPalMax = std::make_unique<ui::ComboBox>(gif, QStringLiteral("cboPalMax"), 2);
    cboPalMax->Move(150, 300, 900, 315);
    ui::Label &palLabel = lblRemarks.Add(2, gif);
    palLabel.Move(1140, 340, 2400, 225);
    palLabel.setCaption(QStringLiteral("Max colors to be allowed"));
    ckbGIFsetTransparency = std::make_unique<ui::CheckBox>(gif, QStringLiteral("ckbGIFsetTransparency"));
    ckbGIFsetTransparency->Move(150, 720, 2100, 255);
    ckbGIFsetTransparency->setCaption(QStringLiteral("Set Transparency"));
    picGIFtranspColor = std::make_unique<ui::PictureBox>(gif, QStringLiteral("picGIFtranspColor"));
    picGIFtranspColor->Move(2300, 735, 285, 225);
    ui::Label &transpNote = lblRemarks.Add(4, gif);
    transpNote.Move(2700, 750, 3000, 225);
    transpNote.setCaption(QStringLiteral("(Right click on image to change)"));
    ckbGIFinterlaced = std::make_unique<ui::CheckBox>(gif, QStringLiteral("ckbGIFinterlaced"));
    ckbGIFinterlaced->Move(5700, 720, 1400, 255);
    ckbGIFinterlaced->setCaption(QStringLiteral("Set Interlaced"));
    ckbGIFpreserveColor = std::make_unique<ui::CheckBox>(gif, QStringLiteral("ckbGIFpreserveColor"));
    ckbGIFpreserveColor->Move(150, 1080, 3700, 255);
    ckbGIFpreserveColor->setCaption(QStringLiteral("Preserve selected color in optimization"));
    picGIFpreserveColor = std::make_unique<ui::PictureBox>(gif, QStringLiteral("picGIFpreserveColor"));
    picGIFpreserveColor->Move(3900, 1095, 285, 225);
    ui::Label &preserveNote = lblRemarks.Add(3, gif);
    preserveNote.Move(4300, 1110, 2850, 225);
    preserveNote.setCaption(QStringLiteral("(Left click on image to select)"));
    ui::Label &warning = lblWarning.Add(1, gif);
    warning.Move(150, 1440, 6900, 450);
    warning.setWordWrap(true);
    warning.setCaption(QStringLiteral(
        "NB:  If original  > 8-bit, program will automatically optimize colors on saveing to 8-bit"));

    // The PNG frame, in the same place.
    ui::Frame &png = fraFileType.Add(1, *this);
    png.Move(2850, 5730, 7215, 1995);
    png.setCaption(QStringLiteral("PNG"));
    cboPNGSaveAsBPP = std::make_unique<ui::ComboBox>(png, QStringLiteral("cboPNGSaveAsBPP"), 2);
    cboPNGSaveAsBPP->Move(150, 300, 3000, 315);
    ckbPNGSetTransparency = std::make_unique<ui::CheckBox>(png, QStringLiteral("ckbPNGSetTransparency"));
    ckbPNGSetTransparency->Move(150, 720, 2100, 255);
    ckbPNGSetTransparency->setCaption(QStringLiteral("Set Transparency"));
    ui::Label &single = lblRemarks.Add(0, png);
    single.Move(2400, 750, 2500, 225);
    single.setCaption(QStringLiteral("Single transparency color"));
    picPNGTranspColor = std::make_unique<ui::PictureBox>(png, QStringLiteral("picPNGTranspColor"));
    picPNGTranspColor->Move(4950, 735, 285, 225);
    ui::Label &pngNote = lblRemarks.Add(1, png);
    pngNote.Move(2400, 1050, 4000, 225);
    pngNote.setCaption(QStringLiteral("(Right click on above image to change)"));
    ckbPNGinterlaced = std::make_unique<ui::CheckBox>(png, QStringLiteral("ckbPNGinterlaced"));
    ckbPNGinterlaced->Move(150, 1440, 1800, 255);
    ckbPNGinterlaced->setCaption(QStringLiteral("Set Interlaced"));

    // The index is what cmdFileSave_Click tells the buttons apart by: 1 aborts, 0 proceeds.
    ui::CommandButton &abort = cmdFileSave.Add(1, *this);
    abort.Move(6600, 8010, 1425, 465);
    abort.setCaption(QStringLiteral("Abort"));
    ui::CommandButton &proceed = cmdFileSave.Add(0, *this);
    proceed.Move(8100, 8010, 1425, 465);
    proceed.setCaption(QStringLiteral("Proceed"));

    // The viewport reports button, image position and colour in one signal. The handlers are
    // joined to the controls only after all of them exist, so nothing set above can run one.
    ucViewport1.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { ucViewport1_NotifyClickData(b, x, y, c); });
    cmdFileSave.connect(&ui::Control::Click, [this](int16_t i) { cmdFileSave_Click(i); });
    ckbGIFsetTransparency->Click.connect([this] { ckbSetTransparency_Click(); });
    ckbPNGSetTransparency->Click.connect([this] { ckbSetTransparency_Click(); });
    ckbShowChessboard.Click.connect([this] { ckbShowChessboard_Click(); });
}

// Takes the bytes from low to high as red, green and blue. 0x640028 gives 0x28, 0x00 and 0x64, so
// form B reads "RGB(40, 0, 100)".
QString frmQvFileSaveGIForPNG::ColorText(int32_t inColor, bool inFormB) {
    const QString sep = inFormB ? QStringLiteral(", ") : QStringLiteral(" ,");
    return QStringLiteral("RGB(") + QString::number(inColor & 0xFF) + sep +
           QString::number((inColor >> 8) & 0xFF) + sep + QString::number((inColor >> 16) & 0xFF) +
           QStringLiteral(")");
}

// The back colour of a swatch is also where the choice is stored: RefreshPreview,
// cmdFileSave_Click and WritePNG read it back from there. The mask keeps the colour within its 24
// bits.
void frmQvFileSaveGIForPNG::SetSwatch(ui::PictureBox &inBox, int32_t inColor, bool inFormB) {
    inBox.setBackColor(inColor & 0xFFFFFF);
    inBox.setToolTipText(ColorText(inColor, inFormB));
}

// Takes over what the caller left in the shared variables and then empties them, so that a window
// closed without a save leaves no path, no answer and a flag of 0.
void frmQvFileSaveGIForPNG::Form_Load() {
    Busy = true;
    FirstActivation = true;
    mode_ = gDialogMode;
    SuggestedFileSpec = gFileToOpen;
    gFileToOpen.clear();
    // On the way in gDialogFlag says whether the image is from an animated GIF; on the way out it
    // reports a PNG write. It has to be read here, before it is set to 0 below.
    AnimatedGIF = gDialogFlag != 0;
    setScaleMode(ui::vbPixels);
    fraFileType(0).setVisible(GIFMode());
    fraFileType(1).setVisible(!GIFMode());
    gDialogFlag = 0;
    gDialogString.clear();
    Busy = false;
}

// Does the set-up that needs a shown window: the viewport, the image, the starting colours and the
// lists. It runs once per load; a later activation returns at once and so keeps the user's
// choices.
void frmQvFileSaveGIForPNG::Form_Activate() {
    if (!FirstActivation)
        return;
    FirstActivation = false;
    ucViewport1.setTransparentColor(0xFFFFFF);
    ucViewport1.setMagnify(1);
    ucViewport1.setCanvasOp(20);
    ucViewport1.setViewportScreenMode(1);
    ucViewport1.setUseAlternativeRegionMarquee(false);
    ucViewport1.setSuspendCanvasResizeByEdgeDragging(true);
    ucViewport1.setMagnifyGlassFactor(1);
    ucViewport1.setHandScrollEnabled(false);
    ucViewport1.setToReportRightClickDataInScrollMode(true);
    // A left click has a meaning in GIF mode only, where it picks the colour to preserve.
    if (GIFMode())
        ucViewport1.setToReportLeftClickDataInScrollMode(true);

    // The source: the converter's display when it is the caller, else the active document's copy.
    clsDIB *source = nullptr;
    bool fromConverter = false;
    // The cast gives null when the converter window is not found or is of another type, and the
    // active document is tried next.
    if (auto *conv = dynamic_cast<ConversionSource *>(ui::Forms::Find(QStringLiteral("frmQvFileConvert")))) {
        source = &conv->DIBdisp;
        fromConverter = true;
    } else if (IDialogImageHost *host = ActiveImageHost()) {
        source = &host->HostImage().DIBtemp;
    }
    clsDIB &canvas = ucViewport1.DIB;
    // The canvas starts white and at the size the caller gave. Without a source it stays white;
    // with a width or height of 0 no canvas is made here, and RefreshPreview returns early if
    // there is none.
    if (gImageWidth > 0 && gImageHeight > 0 &&
        canvas.CreateBlankDIB(gImageWidth, gImageHeight, 24, 0xFFFFFF) && source && source->DIBhDIB())
        canvas.PaintFromDIBtoDIB(*source, canvas);
    if (fromConverter)
        ui::DoEvents();
    ucViewport1.ViewportResize();
    ui::DoEvents();
    int32_t first = 0xFFFFFF;
    if (canvas.DIBhDIB()) {
        // The top left pixel gives the starting colour of the swatches. CLR_INVALID has all bits
        // set and is tested before the mask, and white stays the fallback.
        const gdi::COLORREF c = gdi::GetPixel(canvas.DIBhDC(), 0, 0);
        if (c != gdi::CLR_INVALID)
            first = int32_t(c & 0xFFFFFF);
    }
    // The picked position starts at the pixel the swatch colour came from, so an 8-bit PNG saved
    // without a right click still marks a matching pixel.
    gPickedPixelX = 0;
    gPickedPixelY = 0;
    // Filling the lists and resetting the boxes can raise their click events. Busy keeps these
    // from redrawing, and the single RefreshPreview at the end does it once.
    Busy = true;
    if (!GIFMode()) {
        setCaption(QStringLiteral("PNG file save options"));
        // Closing here leaves the path empty and the flag at 0, as Form_Load set them, so the
        // caller sees no save. Unload from code passes Form_QueryUnload without a question.
        if (gZlibAvailable == 0) {
            ui::MsgBox(QStringLiteral("zLIB.dll missing in program folder or incorrect version."),
                       ui::vbOKOnly | ui::vbExclamation, kTitle);
            Busy = false;
            Unload();
            return;
        }
        cboPNGSaveAsBPP->Clear();
        cboPNGSaveAsBPP->AddItem(mode_ == 3 ? QStringLiteral("Save As Paletted 8-BPP")
                                            : QStringLiteral("Save As True-Color 24-BPP"));
        cboPNGSaveAsBPP->setListIndex(0);
        // The list has one entry and only shows the depth; WritePNG takes it from mode_.
        cboPNGSaveAsBPP->setEnabled(false);
        SetSwatch(*picPNGTranspColor, first, false);
        ckbPNGSetTransparency->setValue(0);
    } else {
        setCaption(QStringLiteral("GIF file save options"));
        SetSwatch(*picGIFtranspColor, first, false);
        SetSwatch(*picGIFpreserveColor, first, false);
        cboPalMax->Clear();
        // Counts down from 256 to 16, which gives 241 entries. The entry for n colours has the
        // index 256 - n, so 64 is at 192.
        for (int n = 256; n >= 16; --n)
            cboPalMax->AddItem(QString::number(n));
        cboPalMax->setListIndex(0);
    }
    Busy = false;
    RefreshPreview();
}

// Switches the boxes of the current format around a redraw. In GIF mode the interlace box is only
// ever switched on here, while in PNG mode both boxes follow the argument.
void frmQvFileSaveGIForPNG::EnableTransparencyBoxes(bool inEnabled) {
    if (GIFMode()) {
        ckbGIFsetTransparency->setEnabled(inEnabled);
        if (inEnabled)
            ckbGIFinterlaced->setEnabled(true);
    } else {
        ckbPNGSetTransparency->setEnabled(inEnabled);
        ckbPNGinterlaced->setEnabled(inEnabled);
    }
}

// Redraws the fitted preview from the canvas, the swatch and the boxes. Busy is held for the whole
// run because the DoEvents inside lets other events in, and a click or close must not start a
// second redraw. It does nothing without a canvas.
void frmQvFileSaveGIForPNG::RefreshPreview() {
    clsDIB &canvas = ucViewport1.DIB;
    if (!canvas.DIBhDIB() || Busy)
        return;
    Busy = true;
    setMousePointer(ui::vbHourglass);
    EnableTransparencyBoxes(false);
    const int32_t boxW = num::CLng(picPreviewContainer.ScaleWidth()),
                  boxH = num::CLng(picPreviewContainer.ScaleHeight());
    int32_t x = 0, y = 0, w = 0, h = 0;
    // The fit keeps the proportion: a 1000 x 500 image takes the full width of the box and half as
    // much in height, while a 40 x 30 one keeps its size.
    canvas.GetBestFitPointAndSize(boxW, boxH, x, y, w, h, false);
    picPreview.setPicture(nullptr);
    picPreview.setBackColor(0xFFFFFF);
    // The size is set before the move, as the centring reads it back. With a box 157 wide and a
    // preview of 40 the left edge is 58.5, which nearbyint rounds to the even 58.
    SizePictureBoxClient(picPreview, w, h);
    picPreview.Move(std::nearbyint((boxW - picPreview.ScaleWidth()) / 2.0),
                    std::nearbyint((boxH - picPreview.ScaleHeight()) / 2.0));
    clsDIB image, mask;
    const bool made = w > 0 && h > 0 && image.CreateBlankDIB(w, h) && mask.CreateBlankDIB(w, h);
    ui::DoEvents();
    // The window may have gone during the DoEvents: Form_QueryUnload holds back only the close box
    // while Busy is set. Nothing is drawn then, or when a bitmap could not be made.
    if (made && IsLoaded()) {
        const bool transparent =
            GIFMode() ? ckbGIFsetTransparency->Value() == 1 : ckbPNGSetTransparency->Value() == 1;
        const int32_t color = GIFMode() ? picGIFtranspColor->BackColor() : picPNGTranspColor->BackColor();
        if (transparent && ckbShowChessboard.Value() == 1) {
            DrawCheckerPattern(picPreview, 8, kChessCell, 0xFFFFFF);
            // The image is scaled first and the colour looked for afterwards, so the mask has the
            // size of the preview and is made from its scaled pixels.
            image.StretchPaintFromDIBtoDIB(canvas, image, true);
            image.Create_ImageMask_Pair(image, mask, color);
            // The mask is ANDed and the image XORed onto the chessboard. Where the mask is white
            // and the image black, the cell stays: 0xE2E2F0 AND 0xFFFFFF, XOR 0. Where the mask is
            // black, the cell becomes 0 and the XOR puts in the image's pixel, such as 0x0000FF.
            // The order of the two calls matters.
            image.PaintFromDIBToPic(mask, &picPreview, 0, 0, w, h, 0, 0, gdi::SRCAND);
            image.PaintFromDIBToPic(image, &picPreview, 0, 0, w, h, 0, 0, gdi::SRCINVERT);
        } else {
            canvas.StretchPaintFromDIBToPic(canvas, &picPreview, true, 0, 0, w, h);
        }
        picPreview.Refresh();
    }
    image.ClearUp();
    mask.ClearUp();
    EnableTransparencyBoxes(true);
    setMousePointer(ui::vbDefault);
    Busy = false;
}

// Stores a click on the image as a choice, in the variables shared with the caller and in a
// swatch. The colour is taken as reported; a negative one is dropped first, since -1 masked to 24
// bits would pass for white.
void frmQvFileSaveGIForPNG::ucViewport1_NotifyClickData(int32_t Button, int32_t X, int32_t Y, int32_t Color) {
    if (Busy || Color < 0)
        return;
    if (Button == 1) {
        if (!GIFMode())
            return;
        gPickedColor = Color & 0xFFFFFF;
        SetSwatch(*picGIFpreserveColor, Color, true);
    } else if (Button == 2) {
        // WritePNG needs the position as well as the colour: at 8 bits it reads the pixel again
        // after the colours have been reduced.
        gPickedPixelX = X;
        gPickedPixelY = Y;
        SetSwatch(GIFMode() ? *picGIFtranspColor : *picPNGTranspColor, Color, true);
        // With the box unticked the transparent colour does not show in the preview, so a redraw
        // would change nothing.
        if ((GIFMode() ? ckbGIFsetTransparency->Value() : ckbPNGSetTransparency->Value()) == 1)
            RefreshPreview();
    }
}

void frmQvFileSaveGIForPNG::ckbSetTransparency_Click() {
    if (!Busy)
        RefreshPreview();
}

// Needs no test of its own, as RefreshPreview returns when Busy is set.
void frmQvFileSaveGIForPNG::ckbShowChessboard_Click() {
    RefreshPreview();
}

void frmQvFileSaveGIForPNG::cmdFileSave_Click(int16_t Index) {
    // A click that arrives while the preview is redrawn (it yields) is ignored, so that closing
    // never leaves the redraw on released objects.
    if (Busy)
        return;
    if (Index == 1) {
        if (ui::MsgBox(QStringLiteral("Abort without save?"), ui::vbYesNo | ui::vbQuestion, kTitle) !=
            ui::vbYes)
            return;
        // The path and the answer text are still empty from Form_Load or from a cancelled dialog,
        // so the caller gets no file. Unload from code does not ask a second time.
        gDialogFlag = 0;
        Unload();
        return;
    }
    QString filter, ext;
    if (GIFMode()) {
        if (AnimatedGIF)
            ui::MsgBox(
                QStringLiteral("Reminder:  Current image is from an animated GIF file.  If you are\r\n"
                               "to avoid overwriting it with a single image, save to a new file spec.\r\n"),
                ui::vbOKOnly);
        filter = QStringLiteral("(*.gif)|*.gif");
        ext = QStringLiteral("gif");
    } else {
        filter = QStringLiteral("(*.png)|*.png");
        ext = QStringLiteral("png");
    }
    const QString chosen = gDialog->ShowSave(int32_t(hWnd()), SuggestedFileSpec, filter, ext, true, QString(),
                                             1, QString(), QStringLiteral("Save As"));
    // Stored before the test for a cancel: a chosen file that is then refused is suggested again,
    // while a cancel empties the name for the next dialog.
    SuggestedFileSpec = chosen;
    if (chosen.isEmpty())
        return;
    ui::DoEvents();
    // The yield above can let the window be closed, and its controls must not be read after that.
    if (!IsLoaded())
        return;
    // A read-only target is refused with the window left open, so the user can proceed again under
    // another name.
    if (QFileInfo::exists(chosen) && IsFileProtected(chosen)) {
        ui::MsgBox(chosen + QStringLiteral("\r\nFile is read only."), ui::vbOKOnly, kTitle);
        return;
    }
    gDialogString.clear();
    gFileToOpen.clear();
    if (!GIFMode()) {
        WritePNG(chosen);
        return;
    }
    const bool t = ckbGIFsetTransparency->Value() == 1, i = ckbGIFinterlaced->Value() == 1;
    // Transparency counts 1 and interlacing 2, so the text is "0" for neither, "2" for interlacing
    // alone and "3" for both.
    gDialogString = QString::number((t ? 1 : 0) + (i ? 2 : 0));
    // Replaces what a left click stored: the swatch counts only when the box is ticked, and -1
    // stands for no colour to preserve.
    gPickedColor = ckbGIFpreserveColor->Value() == 1 ? picGIFpreserveColor->BackColor() : -1;
    gDialogString2 = cboPalMax->Text().trimmed();
    // The old file stays until the caller's writer replaces it whole.
    gFileToOpen = chosen;
    // gDialogFlag stays 0 in GIF mode, so a Proceed differs from an Abort by the path in
    // gFileToOpen.
    Unload();
}

// Writes the file at the depth of the mode and closes the window whether or not that worked. The
// result goes back in the shared variables: gDialogFlag is -1 once a write was tried, and
// gFileToOpen holds the path only if it succeeded.
void frmQvFileSaveGIForPNG::WritePNG(const QString &inPath) {
    setMousePointer(ui::vbHourglass);
    Busy = true;
    cmdFileSave(0).setEnabled(false);
    cmdFileSave(1).setEnabled(false);
    const int32_t bpp = mode_ == 3 ? 8 : 24;
    // The writer replaces an existing file only once the new one is complete.
    gFileToOpen = inPath;
    const bool transparent = ckbPNGSetTransparency->Value() == 1;
    cPNG.setInterlacing(ckbPNGinterlaced->Value() == 1 ? 1 : 0);
    cPNG.setHasBKGDChunk(false);
    cPNG.setHasTranspColor(transparent);
    cPNG.setHasAlphaForSave(false);
    clsDIB &canvas = ucViewport1.DIB;
    // Starts as a failure, so a bitmap that could not be made below is reported like a failed
    // write; 0 means success.
    int32_t rc = -1;
    if (bpp == 24) {
        if (transparent)
            cPNG.setTranspColor(picPNGTranspColor->BackColor());
        if (DIBsave.CreateBlankDIB(gImageWidth, gImageHeight, 24, 0xFFFFFF)) {
            DIBsave.PaintFromDIBtoDIB(canvas, DIBsave);
            rc = cPNG.SavePNG(gFileToOpen, DIBsave.DIBhDC(), gImageWidth, gImageHeight, 24);
        }
        DIBsave.ClearUp();
    } else {
        if (transparent) {
            // Reducing to 256 colours can shift the picked colour, so the swatch may no longer
            // match an entry. The canvas is therefore dithered first and the colour then read at
            // the picked pixel. This changes the canvas itself, which is not shown for long as the
            // window closes afterwards.
            cPal.CreateOptimal(canvas, 256, 8, -1);
            cPalDither.DitherToPalette256(canvas, cPal, true);
            const gdi::COLORREF c = gdi::GetPixel(canvas.DIBhDC(), gPickedPixelX, gPickedPixelY);
            cPNG.setTranspColor(c == gdi::CLR_INVALID ? 0 : int32_t(c & 0xFFFFFF));
            cPal.ClearUp();
        }
        rc = cPNG.SavePNG_Paletted(gFileToOpen, canvas, gImageWidth, gImageHeight, 8);
    }
    setMousePointer(ui::vbDefault);
    // A failed write hands back the file it was meant for, so the caller can name it.
    if (rc != 0) {
        gFileToOpen.clear();
        gDialogString = inPath;
    }
    gDialogFlag = -1;
    Busy = false;
    Unload();
}

// Asks only when the user closes the window by its close box. An Unload from the code passes
// straight through, since Abort has already asked and a finished save needs no question. A Cancel
// other than 0 keeps the window open.
void frmQvFileSaveGIForPNG::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    // A close while the PNG is written or the preview redrawn waits for it.
    if (Busy) {
        Cancel = 1;
        return;
    }
    if (ui::MsgBox(QStringLiteral("Abort without save?"), ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        Cancel = 1;
}

// Frees the bitmaps and the palette, and sets FirstActivation again so that the next load of the
// same object runs the whole set-up.
void frmQvFileSaveGIForPNG::Form_Unload(int16_t &) {
    DIBsave.ClearUp();
    cPal.ClearUp();
    ucViewport1.DIB.ClearUp();
    FirstActivation = true;
}
