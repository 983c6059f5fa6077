// The print setup window: its lists, the 3,000,000-pixel rule and its messages, the Letter sheet to
// scale with the preview and its overflow warning, and the answers at Proceed.
#include "files/frmQvPrint.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

#include <cmath>

namespace {

// Held as a 64-bit value, and compared with an int64_t product, so that width x height of a large
// image cannot overflow 32 bits. Exactly 3,000,000 is still accepted: 2000 x 1500 passes and 2000
// x 1501 does not.
constexpr int64_t kMaxPixels = 3000000;

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2, while 11.5 gives
// 12. Preview positions and print sizes both rely on this, so another rounding would shift them by
// a pixel.
int32_t Round(double v) {
    return int32_t(std::nearbyint(v));
}

} // namespace

// Only builds and places the controls. The lists, the shared print settings and the texts that
// depend on the image are filled in Form_Load, because they need the image size the opener has put
// in gImageWidth and gImageHeight.
frmQvPrint::frmQvPrint()
    : Form(QStringLiteral("frmQvPrint")), lblOrigSize(*this, QStringLiteral("lblOrigSize")),
      picPreviewContainer(*this, QStringLiteral("picPreviewContainer")),
      fraPrint(*this, QStringLiteral("fraPrint")) {
    setCaption(QStringLiteral("Print"));
    setBorderStyle(ui::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // The form is sized in twips, but the layout needs 605 x 424 pixels inside it. The bracket
    // adds what the border and caption take, and it needs the pixel scale mode set above, because
    // ScaleWidth is multiplied by tx.
    setWidth(tx * 605 + (Width() - ScaleWidth() * tx));
    setHeight(ty * 424 + (Height() - ScaleHeight() * ty));
    // Children of the two frames are placed in twips through this helper. Children of the form and
    // of the picture boxes set to pixel scale take plain pixel numbers.
    auto twips = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };

    ui::Label &r0 = lblRemarks.Add(0, *this);
    r0.Move(26, 14, 41, 15);
    r0.setCaption(QStringLiteral("Setup"));
    lblOrigSize.Move(72, 14, 189, 15);
    lblOrigSize.setCaption(QStringLiteral("?"));
    ui::Label &r1 = lblRemarks.Add(1, *this);
    r1.Move(274, 14, 305, 15);
    r1.setCaption(QStringLiteral("Preview   (on paper of either Letter size 8.5\" x 11\"  or  A4 size)"));
    optOrientation.Add(0, *this).Move(326, 40, 95, 19);
    optOrientation(0).setCaption(QStringLiteral("Portrait"));
    optOrientation.Add(1, *this).Move(426, 40, 95, 19);
    optOrientation(1).setCaption(QStringLiteral("Landscape"));
    optOrientation(0).setValue(true);

    picPreviewContainer.setScaleMode(ui::vbPixels);
    picPreviewContainer.Move(280, 68, 300, 300);
    picPreviewContainer.setBackColor(0x808080);
    picPaper = std::make_unique<ui::PictureBox>(picPreviewContainer, QStringLiteral("picPaper"));
    picPaper->setScaleMode(ui::vbPixels);
    picPaper->setBorderStyle(0);
    picPaper->setBackColor(int32_t(ui::vbWindowBackground));
    // A child of the paper, so its position is measured from the paper's corner and whatever runs
    // past the paper's edge is cut off.
    picPreview = std::make_unique<ui::PictureBox>(*picPaper, QStringLiteral("picPreview"));
    picPreview->setScaleMode(ui::vbPixels);
    picPreview->setBorderStyle(0);
    picPreview->setAutoRedraw(true);
    static const char *const kOverflow[] = {"Warning:  Image overflows paper",
                                            "(Try to adjust % / margin / orientation / set to Fit To Paper)"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::Label &l = lblOverflow.Add(i, *this);
        l.Move(280, 376 + 16 * i, 301, 15);
        l.setCaption(QString::fromLatin1(kOverflow[i]));
        l.setForeColor(0x0000FF);
        l.setVisible(false);
    }

    fraPrint.Move(22, 42, 237, 351);
    picPrintSizeContainer =
        std::make_unique<ui::PictureBox>(fraPrint, QStringLiteral("picPrintSizeContainer"));
    twips(*picPrintSizeContainer, 12, 20, 211, 121);
    picPrintSizeContainer->setScaleMode(ui::vbPixels);
    picPrintSizeContainer->setBorderStyle(0);
    OptOrigORFitToPaper.Add(0, *picPrintSizeContainer).Move(20, 16, 180, 19);
    OptOrigORFitToPaper(0).setCaption(QStringLiteral("Fit to paper"));
    OptOrigORFitToPaper.Add(1, *picPrintSizeContainer).Move(20, 60, 108, 19);
    OptOrigORFitToPaper(1).setCaption(QStringLiteral("Size at  (area %):"));
    cboPrintSize = std::make_unique<ui::ComboBox>(*picPrintSizeContainer, QStringLiteral("cboPrintSize"), 2);
    cboPrintSize->Move(126, 56, 61, 21);
    static const int kWxH[][4] = {{36, 90, 32, 15}, {70, 86, 86, 15}, {158, 90, 40, 15}};
    static const char *const kWxHText[] = {"W x H", "", "Pixels"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::Label &l = lblWxH.Add(i, *picPrintSizeContainer);
        l.Move(kWxH[i][0], kWxH[i][1], kWxH[i][2], kWxH[i][3]);
        l.setCaption(QString::fromLatin1(kWxHText[i]));
    }
    fraMargin = std::make_unique<ui::Frame>(fraPrint, QStringLiteral("fraMargin"));
    twips(*fraMargin, 12, 146, 211, 123);
    OptPrintMargin.Add(0, *fraMargin);
    twips(OptPrintMargin(0), 34, 20, 160, 19);
    OptPrintMargin(0).setCaption(QStringLiteral("Set margin (inch):"));
    OptPrintMargin(0).setValue(true);
    lblMargin = std::make_unique<ui::Label>(*fraMargin, QStringLiteral("lblMargin"));
    twips(*lblMargin, 68, 38, 130, 15);
    lblMargin->setCaption(QStringLiteral("Left                 Top"));
    cboLeftMargin = std::make_unique<ui::ComboBox>(*fraMargin, QStringLiteral("cboLeftMargin"), 2);
    twips(*cboLeftMargin, 58, 54, 57, 21);
    cboTopMargin = std::make_unique<ui::ComboBox>(*fraMargin, QStringLiteral("cboTopMargin"), 2);
    twips(*cboTopMargin, 130, 54, 57, 21);
    OptPrintMargin.Add(1, *fraMargin);
    twips(OptPrintMargin(1), 34, 94, 160, 19);
    OptPrintMargin(1).setCaption(QStringLiteral("Center"));
    cmdCancel = std::make_unique<ui::CommandButton>(fraPrint, QStringLiteral("cmdCancel"));
    twips(*cmdCancel, 30, 308, 85, 31);
    cmdCancel->setCaption(QStringLiteral("Cancel"));
    setCancelButton(cmdCancel.get());
    cmdProceed = std::make_unique<ui::CommandButton>(fraPrint, QStringLiteral("cmdProceed"));
    twips(*cmdProceed, 122, 308, 85, 31);
    cmdProceed->setCaption(QStringLiteral("Proceed"));

    // Connected last, so the option values set above run no handler while later controls are still
    // missing.
    optOrientation.connect(&ui::Control::Click, [this](int16_t i) { optOrientation_Click(i); });
    OptOrigORFitToPaper.connect(&ui::Control::Click, [this](int16_t i) { OptOrigORFitToPaper_Click(i); });
    OptPrintMargin.connect(&ui::Control::Click, [this](int16_t i) { OptPrintMargin_Click(i); });
    cboPrintSize->Click.connect([this] { cboPrintSize_Click(); });
    cboLeftMargin->Click.connect([this] { cboLeftMargin_Click(); });
    cboTopMargin->Click.connect([this] { cboTopMargin_Click(); });
    cmdProceed->Click.connect([this] { cmdProceed_Click(); });
    cmdCancel->Click.connect([this] { cmdCancel_Click(); });
}

frmQvPrint::~frmQvPrint() = default;

// ---- life cycle -------------------------------------------------------------------------------------

void frmQvPrint::Form_Load() {
    // Filling the lists and setting the options raises Click. With the flag up the handlers return
    // at once, so none of them acts on half-filled lists.
    mSuppressEvents = true;
    gCancelFlag = 0;
    for (ui::ComboBox *c : {cboLeftMargin.get(), cboTopMargin.get()}) {
        c->Clear();
        // Gives 81 entries, 0.00 to 4.00. The step adds up in float, and two decimals in the text
        // hide the drift. Entry 20 is 20 x 0.05 = 1.00 inch.
        for (float v = 0.0f; v <= 4.0f; v += 0.05f)
            c->AddItem(QString::number(double(v), 'f', 2));
        c->setListIndex(20);
    }
    cboPrintSize->Clear();
    // Entries 0 to 26 run from 20 to 150 in steps of 5, then six more go up to 300 in steps of 25.
    // Entry 16 is 20 + 16 x 5 = 100 %, so a change to the first range moves the default.
    for (int p = 20; p <= 150; p += 5)
        cboPrintSize->AddItem(QString::number(p));
    for (int p = 175; p <= 300; p += 25)
        cboPrintSize->AddItem(QString::number(p));
    cboPrintSize->setListIndex(16);
    lblOrigSize.setCaption(QStringLiteral("Image size: ") + QString::number(gImageWidth) +
                           QStringLiteral(" x ") + QString::number(gImageHeight) + QStringLiteral(" pixels"));
    int32_t w = 0, h = 0;
    SizeAtList(w, h);
    lblWxH(1).setCaption(QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    // The shared answers are set from the controls here, so they are valid even when the user goes
    // straight to Proceed.
    gPrintSizePercent = int16_t(cboPrintSize->Text().toInt());
    gPrintCentered = 0;
    gPrintLeftMargin = cboLeftMargin->Text().toFloat();
    gPrintTopMargin = cboTopMargin->Text().toFloat();
    OptOrigORFitToPaper(0).setValue(true);
    gPrintSizeMode = 1;
    fraMargin->setVisible(SizeAtSelected());
    // Lays out the paper only. The image copy is made in Form_Activate, which draws the first
    // preview.
    LayoutPaper();
    mSuppressEvents = false;
}

void frmQvPrint::Form_Activate() {
    if (IDialogImageHost *host = ActiveImageHost()) {
        clsDIB &doc = host->HostImage().Viewport.DIB;
        // The preview works on its own 32-bit copy on white, so the document's bitmap is only
        // read. Without a host or a bitmap the copy is not made, and UpdatePrintPreview then just
        // hides the warning.
        if (doc.DIBhDIB() != 0 && mPrintDIB.CreateBlankDIB(gImageWidth, gImageHeight, 32, 0xFFFFFF))
            doc.PaintFromDIBtoDIB(doc, mPrintDIB);
    }
    UpdatePrintPreview();
}

void frmQvPrint::Form_Unload(int16_t &) {
    mPrintDIB.ClearUp();
}

// ---- the paper and the preview ---------------------------------------------------------------------------

void frmQvPrint::LayoutPaper() {
    // The long side takes the container less 4 pixels and the other follows from 8.5 : 11. In the
    // 300-pixel container, portrait is 296 high and trunc(296 x 8.5 / 11) = 228 wide; landscape
    // swaps the two.
    const double cw = picPreviewContainer.Width(), ch = picPreviewContainer.Height();
    double pw = 0, ph = 0;
    if (!optOrientation(1).Value()) { // portrait
        ph = ch - 4;
        pw = std::trunc(ph * 8.5 / 11);
    } else {
        pw = cw - 4;
        ph = std::trunc(pw * 8.5 / 11);
    }
    picPaper->Move(std::trunc((cw - pw) / 2) - 1, std::trunc((ch - ph) / 2) - 1, pw, ph);
    // Picture is set at the end of a preview, so this redraws only once one has been shown.
    if (picPreview->Picture())
        UpdatePrintPreview();
}

// Applies the percentage to each side, not to the area: 3000 x 2000 at 70 gives 2100 x 1400. It
// reads gImageWidth and gImageHeight, which Proceed overwrites, so it must be called before that.
void frmQvPrint::SizeAtList(int32_t &outW, int32_t &outH) const {
    const int q = cboPrintSize->Text().toInt();
    outW = Round(double(gImageWidth) * q / 100.0);
    outH = Round(double(gImageHeight) * q / 100.0);
}

void frmQvPrint::UpdatePrintPreview() {
    // Hidden first, so the labels tell only about the settings drawn now. Proceed reads their
    // visibility to decide whether to ask.
    lblOverflow(0).setVisible(false);
    lblOverflow(1).setVisible(false);
    if (mPrintDIB.DIBhDIB() == 0)
        return;
    setMousePointer(ui::vbHourglass);
    picPreview->Cls();
    picPreview->setPicture(nullptr);
    picPreview->Move(0, 0, picPaper->Width(), picPaper->Height());
    // Preview pixels per screen pixel: 11 inches at 1440 twips each are fitted to the container's
    // inner width. With 15 twips per pixel and an inner width of 296, this is 296 / 1056, about
    // 0.28, so a one-inch margin of 96 pixels shows as 27.
    const float s = float(picPreviewContainer.ScaleWidth()) / float(15840.0 / ui::Screen::TwipsPerPixelX());
    int32_t w = 0, h = 0;
    SizeAtList(w, h);
    const double innerW = picPaper->ScaleWidth(), innerH = picPaper->ScaleHeight();
    int32_t pw = 0, ph = 0, left = 0, top = 0;
    bool overflow = false;
    // Reads pw and ph by reference, so call it only after they are set. A picture as large as the
    // paper or larger starts at 1 instead of a negative position.
    auto centre = [&] {
        left = innerW > pw ? Round((innerW - pw) / 2) : 1;
        top = innerH > ph ? Round((innerH - ph) / 2) : 1;
    };
    if (gPrintSizeMode != 0) {
        // Leaves a tenth of the paper free: 228 x 296 gives a box of 205 x 266, and a 300 x 200
        // image becomes 205 wide.
        FitSizeInBox(w, h, Round(innerW * 0.9), Round(innerH * 0.9), pw, ph, true);
        centre();
    } else {
        // The area percentage as the print applies it: at every percentage but 100.
        int32_t wi = w, hi = h;
        if (gPrintSizePercent != 100) {
            // The square root turns an area percentage into a factor for each side, on top of the
            // size SizeAtList gave. For 400 x 200 at 150 %, w x h is 600 x 300, the factor is
            // about 1.2247, and the cast cuts the result to 734 x 367.
            const float r = std::sqrt(float(gPrintSizePercent) / 100.0f);
            wi = int32_t(r * float(w));
            hi = int32_t(r * float(h));
        }
        pw = Round(s * float(wi));
        ph = Round(s * float(hi));
        if (gPrintCentered != 0) {
            centre();
            overflow = innerW < pw || innerH < ph;
        } else {
            // Inches become screen pixels first and are rounded there, then scaled like the
            // picture, so margin and picture share one scale.
            left = Round(s * float(Round(gPrintLeftMargin * 1440.0 / ui::Screen::TwipsPerPixelX())));
            top = Round(s * float(Round(gPrintTopMargin * 1440.0 / ui::Screen::TwipsPerPixelY())));
            // With margins the far edge counts, so a picture smaller than the paper can still
            // overflow. Ending exactly on the edge does not count.
            overflow = innerW < left + pw || innerH < top + ph;
        }
        if (overflow) {
            lblOverflow(0).setVisible(true);
            lblOverflow(1).setVisible(true);
        }
    }
    // A very narrow image can scale down to 0 pixels; the box and the stretch get at least one.
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);
    picPreview->Cls();
    picPreview->setPicture(nullptr);
    // Adds the box's own border so that its inside is exactly pw x ph. It is drawn at the corner
    // and moved to its place once finished.
    picPreview->Move(0, 0, picPreview->Width() - picPreview->ScaleWidth() + pw,
                     picPreview->Height() - picPreview->ScaleHeight() + ph);
    mPrintDIB.StretchPaintFromDIBToPic(mPrintDIB, picPreview.get(), true, 0, 0, pw, ph);
    // Keeps the drawing as the box's picture, which is also what LayoutPaper tests before it
    // redraws.
    picPreview->setPicture(picPreview->Image());
    picPreview->Refresh();
    picPreview->Move(left, top);
    PreviewLeft = left, PreviewTop = top, PreviewWidth = pw, PreviewHeight = ph;
    setMousePointer(ui::vbDefault);
}

// ---- the size rule ---------------------------------------------------------------------------------------

int frmQvPrint::SizeRule(bool inLabelOnly) {
    const bool was = mSuppressEvents;
    // setListIndex raises Click, and cboPrintSize_Click would call back into this method on every
    // step.
    mSuppressEvents = true;
    int lowered = 0;
    // Each pass refreshes the label and steps the list down one entry, so it ends at entry 0 at
    // the latest. For 3000 x 2000, 75 % is 2250 x 1500 = 3,375,000 and still too big; 70 % is
    // 2,940,000 and stops the loop.
    for (;;) {
        int32_t w = 0, h = 0;
        SizeAtList(w, h);
        lblWxH(1).setCaption(QString::number(w) + QStringLiteral(" x ") + QString::number(h));
        if (inLabelOnly || int64_t(w) * h <= kMaxPixels)
            break;
        if (cboPrintSize->ListIndex() > 0) {
            cboPrintSize->setListIndex(int16_t(cboPrintSize->ListIndex() - 1));
            lowered = 1;
            continue;
        }
        // Reached when even 20 % is over the cap, as with 10000 x 8000, which gives 2000 x 1600 =
        // 3,200,000.
        ui::MsgBox(QStringLiteral("Too big to print an actual size of width x height over 3 mega pixels.\r\n"
                                  "Select Fit To Paper only."),
                   ui::vbOKOnly, kTitle);
        // The option's handler is still suppressed here, so the mode and the margin frame are set
        // by hand to match it.
        OptOrigORFitToPaper(0).setValue(true);
        gPrintSizeMode = 1;
        fraMargin->setVisible(false);
        mSuppressEvents = false;
        return -1;
    }
    mSuppressEvents = was;
    return lowered;
}

void frmQvPrint::OptOrigORFitToPaper_Click(int16_t Index) {
    if (mSuppressEvents)
        return;
    // Turns option 0 (fit) into mode 1 and option 1 (size at) into mode 0. It must come before
    // SizeRule, which sets the mode back to 1 when no entry fits.
    gPrintSizeMode = int16_t(std::abs(Index - 1));
    if (SizeRule(false) < 0)
        return;
    fraMargin->setVisible(Index == 1);
    UpdatePrintPreview();
}

void frmQvPrint::cboPrintSize_Click() {
    if (mSuppressEvents)
        return;
    // While fitting, a pick only refreshes the label; gPrintSizePercent and the preview stay. The
    // cap is applied when the user switches to the size option.
    if (!SizeAtSelected()) {
        SizeRule(true);
        return;
    }
    const int lowered = SizeRule(false);
    if (lowered < 0)
        return;
    if (lowered > 0)
        ui::MsgBox(
            QStringLiteral("Setting to a higher % will result in width x height over 3 mega pixels,\r\n"
                           "hence it has been reset.\r\n"),
            ui::vbOKOnly, kTitle);
    fraMargin->setVisible(true);
    // Read after SizeRule, so a lowered entry is what gets stored: picking 200 for a 3000 x 2000
    // image stores 70.
    gPrintSizePercent = int16_t(cboPrintSize->Text().toInt());
    UpdatePrintPreview();
}

void frmQvPrint::OptPrintMargin_Click(int16_t Index) {
    if (mSuppressEvents)
        return;
    // The index is itself the setting: 0 for margins, 1 for centred.
    gPrintCentered = Index;
    UpdatePrintPreview();
}

void frmQvPrint::cboLeftMargin_Click() {
    if (mSuppressEvents)
        return;
    gPrintLeftMargin = cboLeftMargin->Text().toFloat();
    UpdatePrintPreview();
}

void frmQvPrint::cboTopMargin_Click() {
    if (mSuppressEvents)
        return;
    gPrintTopMargin = cboTopMargin->Text().toFloat();
    UpdatePrintPreview();
}

void frmQvPrint::optOrientation_Click(int16_t) {
    if (mSuppressEvents)
        return;
    // LayoutPaper reads the option itself and redraws the preview, so the index is not needed. The
    // pixel cap does not depend on the paper and is not run again.
    LayoutPaper();
}

// ---- Proceed and Cancel ----------------------------------------------------------------------------------

void frmQvPrint::cmdProceed_Click() {
    // Taken before the globals change below, since SizeAtList computes from them and would
    // otherwise scale a second time.
    int32_t w = 0, h = 0;
    SizeAtList(w, h);
    if (SizeAtSelected() && int64_t(w) * h > kMaxPixels) {
        ui::MsgBox(QStringLiteral("Too big to print an actual size of width x height over 3 mega pixels.\r\n"
                                  "Please reset print size."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // The label's visibility is the overflow result of the last preview. Any answer but Yes leaves
    // the window open with gImageWidth and gImageHeight unchanged.
    if (lblOverflow(0).Visible() &&
        ui::MsgBox(
            QStringLiteral("Current setting will render image overflow the pager.  \r\nProceed still?\r\n"),
            ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    gPrintOrientation = optOrientation(1).Value() ? 2 : 1;
    if (SizeAtSelected()) {
        // Hands back the size from the list without the square root: 400 x 200 at 300 % returns
        // 1200 x 600, and gPrintSizePercent carries the 300 separately.
        gImageWidth = w;
        gImageHeight = h;
    } else {
        int32_t fw = 0, fh = 0;
        // The box turns with the orientation, and the image keeps its proportions: 3000 x 2000 in
        // portrait becomes 850 x 567.
        if (gPrintOrientation == 1)
            FitSizeInBox(gImageWidth, gImageHeight, 850, 1150, fw, fh, true);
        else
            FitSizeInBox(gImageWidth, gImageHeight, 1150, 850, fw, fh, true);
        gImageWidth = fw;
        gImageHeight = fh;
    }
    Unload();
}

void frmQvPrint::cmdCancel_Click() {
    // The handlers write mode, percentage and margins while the user clicks, and Cancel does not
    // restore them. The caller must therefore check this flag before using any answer; the image
    // size is left as the opener set it.
    gCancelFlag = -1;
    Unload();
}
