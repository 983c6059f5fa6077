// The gradient window: its controls, the reduced copies, the swatches and the preview, and Proceed.
#include "dialogs/drawing/frmQvGradient.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "controls/ucProgress.h"
#include "controls/ucViewportA.h"
#include "core/basGlobals.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/SampleDialog.h"
#include "dialogs/drawing/SurfacePixels.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Lets the user choose two colours, a gradient type and an angle or centre, shows the result on a
// reduced copy, and draws it at full size on Proceed. Form_Load reads gDialogMode, builds the
// reduced source and holds Busy so that the handlers stay quiet; the first Form_Activate sets the
// centre and draws. Later choices end in RenderGradientPreview, which composes from DIBsample
// afresh. In mode 0 Proceed writes into the active document's image; in the other modes it leaves
// the result in the document's picTemp. gCancelFlag tells the opener the outcome, -1 for cancelled
// and 0 for done.
constexpr int32_t kClientW = 537, kClientH = 479; // 8055 x 7185 twips
constexpr int32_t kWideTwips = 12000;
constexpr int32_t kAreaW = 242, kAreaH = 238; // 3630 x 3570 twips
// kRightX lies past the client width of 537, so the source column and the background controls stay
// out of sight until Form_Load widens the window in mode 0.
constexpr int32_t kMiddleX = 296, kRightX = 542, kAreaY = 88;
constexpr int32_t kRowY = 52, kRowH = 66;

int32_t Nearest(double v) {
    return num::CLng(v);
}
// The whole trimmed text must be a number: " 30" gives 30, while "30x", an empty text and a value
// too large for 32 bits give 0. Callers therefore need no check of their own before using the
// result as an angle or a percentage.
int32_t LeadingNumber(const QString &s) {
    bool ok = false;
    const int32_t v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}
// Gives a box the set-up that drawing by pixel relies on: no border to eat into the client area,
// pixel units, and a lasting surface behind hDC(). It returns the same box so that a call can be
// chained.
ui::PictureBox &PixelBox(ui::PictureBox &b, int32_t back = 0xFFFFFF) {
    b.setBorderStyle(0);
    b.setScaleMode(ui::vbPixels);
    b.setAutoRedraw(true);
    b.setBackColor(back);
    return b;
}
// Without an active document this is null, and cmdProceed_Click tests for that before it touches
// the image.
clsDIB *HostDIBOf(IDialogImageHost *h) {
    return h ? &h->HostImage().Viewport.DIB : nullptr;
}

// The alpha bytes of an image, kept while a gradient is drawn over the whole of it: the drawing
// writes colours with a fourth byte of 0, which would leave an opaque picture see-through. Each
// pixel gets its own alpha back, so an opaque picture stays opaque and one with alpha keeps it.
class KeptAlpha {
public:
    // Copies the alpha bytes at once, so the object must be made before the drawing starts. It
    // keeps the pointer, not the image, so the image must outlive it. With no readable 32-bit
    // surface the list stays empty.
    explicit KeptAlpha(clsDIB *inImage) : image_(inImage) {
        const SurfacePixels px(image_ ? image_->DIBhDC() : gdi::HDC{});
        if (!px.valid())
            return;
        alpha_.reserve(size_t(px.width()) * size_t(px.height()));
        for (int32_t y = 0; y < px.height(); ++y) {
            const uint32_t *row = px.row(y);
            for (int32_t x = 0; x < px.width(); ++x)
                alpha_.push_back(uint8_t(row[x] >> 24));
        }
    }
    // Must be called by hand after the drawing, as nothing happens on destruction. A pixel
    // 0xC8102030 that the gradient turned into 0x00FF0000 becomes 0xC8FF0000. If nothing was kept
    // or the image has changed size since, the counts differ and the image is left alone.
    void restore() const {
        const SurfacePixels px(image_ ? image_->DIBhDC() : gdi::HDC{});
        if (!px.valid() || alpha_.size() != size_t(px.width()) * size_t(px.height()))
            return;
        // One pointer runs through the whole list, which works because the constructor stored the
        // bytes in this same order: picture rows from the top, each from left to right.
        const uint8_t *a = alpha_.data();
        for (int32_t y = 0; y < px.height(); ++y) {
            uint32_t *row = px.row(y);
            for (int32_t x = 0; x < px.width(); ++x)
                row[x] = (row[x] & 0xFFFFFFu) | uint32_t(*a++) << 24;
        }
    }

private:
    clsDIB *image_;
    std::vector<uint8_t> alpha_;
};

} // namespace

// Builds and places the controls, and connects their events last, so the values set here reach no
// handler. Sizes that depend on the image and the values kept in globals wait for Form_Load.
frmQvGradient::frmQvGradient()
    : Form(QStringLiteral("frmQvGradient")), fraGradient(*this, QStringLiteral("fraGradient")),
      picTranspColor(*this, QStringLiteral("picTranspColor")),
      ckbShowFullSize(*this, QStringLiteral("ckbShowFullSize")), picCopy(*this, QStringLiteral("picCopy")),
      picMask(*this, QStringLiteral("picMask")), picTemp(*this, QStringLiteral("picTemp")),
      cmdCancel(*this, QStringLiteral("cmdCancel")), cmdProceed(*this, QStringLiteral("cmdProceed")) {
    setCaption(QStringLiteral("Gradient"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * kClientW);
    setHeight(ui::Screen::TwipsPerPixelY() * kClientH);

    // The type frame: the colour row, then one row per type.
    fraGradient.setCaption(QStringLiteral("Gradient Background"));
    fraGradient.Move(8, 6, 280, 398);
    ui::Label &colors = lblGradient.Add(0, fraGradient);
    place(colors, 10, 22, 50, 18);
    colors.setCaption(QStringLiteral("Colors:"));
    const char *tips[] = {"Click for first color", "Click for second color", "Swap 1st & 2nd colors"};
    for (int16_t k = 0; k < 3; ++k) {
        ui::CommandButton &b = cmdGradientColor.Add(k, fraGradient);
        place(b, 64 + 46 * k, 18, k == 2 ? 34 : 42, 24);
        b.setToolTipText(QString::fromLatin1(tips[k]));
        if (k == 2)
            b.setCaption(QStringLiteral("<>"));
        else {
            b.setStyle(1);
            // Colours are 0x00BBGGRR, so 0x800000 is a dark blue. The buttons' BackColor is where
            // the two colours are held; GradientColor1 and GradientColor2 are read from it. These
            // defaults remain when Form_Load finds no usable colour in the globals.
            b.setBackColor(k == 0 ? 0x800000 : 0xFFFFFF);
        }
    }
    const char *types[] = {"Linear", "Symmetric", "Concentric 1", "Concentric 2", "Spherical"};
    // The order must match the type numbers 0 to 3, as the row index picks the pair of step
    // buttons. Type 4 has a centre in place of an angle, hence no entry here and no list in
    // cboGradientAngle.
    ui::ControlArray<ui::CommandButton> *steps[] = {&cmdAdjLinearAngle, &cmdAdjSymmetricAngle,
                                                    &cmdAdjConcentricAngle1, &cmdAdjConcentricAngle2};
    for (int16_t i = 0; i < 5; ++i) {
        // Rows are 66 pixels apart from 52 on, so type 4 starts at 52 + 66 * 4 = 316 and its
        // 60-pixel box ends at 376, inside the frame's height of 398.
        const int y = kRowY + kRowH * i;
        ui::Label &back = lblGradientContainer.Add(i, fraGradient);
        place(back, 10, y, 60, 60);
        back.setBackColor(0xE0E0E0);
        ui::PictureBox &sw = PixelBox(PicGradient.Add(i, fraGradient));
        place(sw, 16, y + 6, 48, 48);
        ui::OptionButton &opt = OptGradType.Add(i, fraGradient);
        place(opt, 80, y, 120, 20);
        opt.setCaption(QString::fromLatin1(types[i]));
        // Index 0 of lblGradient is already the "Colors:" label, so type i has its label at i + 1.
        ui::Label &lbl = lblGradient.Add(int16_t(i + 1), fraGradient);
        if (i < 4) {
            place(lbl, 80, y + 30, 60, 18);
            lbl.setCaption(QStringLiteral("At degree"));
            ui::ComboBox &cbo = cboGradientAngle.Add(i, fraGradient, int16_t(2));
            place(cbo, 142, y + 26, 62, 21);
            for (int16_t k = 0; k < 2; ++k) {
                ui::CommandButton &b = steps[i]->Add(k, fraGradient);
                place(b, 208 + 24 * k, y + 26, 22, 21);
                b.setStyle(1);
                b.setPicture(SampleDialog::StepPicture(k == 0));
            }
        } else {
            place(lbl, 80, y + 24, 190, 34);
            lbl.setWordWrap(true);
            lbl.setCaption(QStringLiteral("( ------>> Click to change center point)"));
        }
    }

    // The target and opacity frames share one place above the preview.
    for (int16_t k = 0; k < 2; ++k) {
        ui::Frame &f = fraExtraOption.Add(k, *this);
        f.Move(kMiddleX, 6, kAreaW, 56);
    }
    cboGradient = std::make_unique<ui::ComboBox>(fraExtraOption(0), QStringLiteral("cboGradient"), 2);
    place(*cboGradient, 4, 22, 234, 21);
    lblOpacity = std::make_unique<ui::Label>(fraExtraOption(1), QStringLiteral("lblOpacity"));
    place(*lblOpacity, 8, 25, 70, 18);
    lblOpacity->setCaption(QStringLiteral("Opacity %"));
    cboOpacity = std::make_unique<ui::ComboBox>(fraExtraOption(1), QStringLiteral("cboOpacity"), 2);
    place(*cboOpacity, 84, 22, 70, 21);
    for (ui::Control *c :
         {static_cast<ui::Control *>(lblOpacity.get()), static_cast<ui::Control *>(cboOpacity.get())})
        c->setToolTipText(QStringLiteral("Opacity (for all non-antialiased brushes)"));

    // The preview, the reduced source and the full-size viewer over it.
    const char *remarks[] = {"(Gradient)", "(Prior to gradient)"};
    for (int16_t k = 0; k < 3; ++k) {
        ui::PictureBox &area = PixelBox(picSampleContainer.Add(k, *this), 0xC0C0C0);
        area.Move(k == 0 ? kMiddleX : kRightX, kAreaY, kAreaW, kAreaH);
        if (k < 2) {
            PixelBox(picSample.Add(k, area));
            ui::Label &r = lblRemarks.Add(k, *this);
            r.Move(k == 0 ? kMiddleX : kRightX, kAreaY - 18, kAreaW, 16);
            r.setCaption(QString::fromLatin1(remarks[k]));
        }
    }
    ucViewportA1 = std::make_unique<ucViewportA>(picSampleContainer(2), QStringLiteral("ucViewportA1"));
    ui::Label &center = lblChangeCenterPoint.Add(1, *this);
    center.Move(kMiddleX, kAreaY + kAreaH + 4, kAreaW, 16);
    center.setCaption(QStringLiteral("(Click  to change center point)"));

    // The background colour, right of the design width.
    ui::Label &bg = lblTranspColor.Add(0, *this);
    bg.Move(kRightX, 10, 72, 18);
    bg.setCaption(QStringLiteral("Background"));
    PixelBox(picTranspColor).Move(kRightX + 76, 6, 30, 22);
    picTranspColor.setBorderStyle(1);
    ui::Label &hint = lblTranspColor.Add(1, *this);
    hint.Move(kRightX, 32, kAreaW, 34);
    hint.setWordWrap(true);
    hint.setCaption(QStringLiteral("(To change, tick Show Canvas and right click on source image)"));
    ckbShowFullSize.Move(kRightX, kAreaY + kAreaH + 4, 140, 20);
    ckbShowFullSize.setCaption(QStringLiteral("Show canvas"));
    ckbShowFullSize.setValue(ui::vbChecked);

    // Hidden work surfaces: picCopy holds the gradient at preview size, picMask the shape's mask
    // at preview size, and picTemp the full-size picture, first as the source for modes 1 to 4 and
    // later as the target of Proceed.
    for (ui::PictureBox *b : {&picCopy, &picMask, &picTemp}) {
        PixelBox(*b);
        b->setVisible(false);
    }
    ucProgress1 = std::make_unique<ucProgress>(*this, QStringLiteral("ucProgress1"));
    ucProgress1->Move(0, kClientH - 16, kClientW, 16);
    cmdCancel.Move(kMiddleX + 50, 412, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);
    cmdProceed.Move(kMiddleX + 146, 412, 90, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));

    // ---- events --------------------------------------------------------------------------------
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cboGradient->Click.connect([this] { cboGradient_Click(); });
    cboOpacity->Click.connect([this] { cboOpacity_Click(); });
    OptGradType.connect(&ui::Control::Click, [this](int16_t i) { OptGradType_Click(i); });
    PicGradient.connect(&ui::Control::Click, [this](int16_t i) { PicGradient_Click(i); });
    cboGradientAngle.connect(&ui::Control::Click, [this](int16_t i) { cboGradientAngle_Click(i); });
    cmdAdjLinearAngle.connect(&ui::Control::Click, [this](int16_t i) { cmdAdjLinearAngle_Click(i); });
    cmdAdjSymmetricAngle.connect(&ui::Control::Click, [this](int16_t i) { cmdAdjSymmetricAngle_Click(i); });
    cmdAdjConcentricAngle1.connect(&ui::Control::Click,
                                   [this](int16_t i) { cmdAdjConcentricAngle1_Click(i); });
    cmdAdjConcentricAngle2.connect(&ui::Control::Click,
                                   [this](int16_t i) { cmdAdjConcentricAngle2_Click(i); });
    cmdGradientColor.connect(&ui::Control::Click, [this](int16_t i) { cmdGradientColor_Click(i); });
    ckbShowFullSize.Click.connect([this] { ckbShowFullSize_Click(); });
    picSample.connect(&ui::Control::MouseMove, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picSample_MouseMove(i, b, s, x, y);
    });
    picSample.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picSample_MouseUp(i, b, s, x, y);
    });
    picTranspColor.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picTranspColor_MouseMove(b, s, x, y); });
    ucViewportA1->NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { ucViewportA1_NotifyClickData(b, x, y, c); });
    Filtertemp.onProgress = [this](int32_t p) { Filtertemp_Progress(p); };
    Filtertemp.onProgressEnd = [this] { Filtertemp_ProgressEnd(); };
}

// Defined here because ucProgress and ucViewportA are complete types at this point, which the
// unique_ptr members need to delete them.
frmQvGradient::~frmQvGradient() = default;

void frmQvGradient::place(ui::Control &c, int x, int y, int w, int h) {
    // Inside a frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // With 15 twips to a pixel, x = 10 becomes 150. Controls placed directly on the form call Move
    // with pixels instead, since the form's scale is in pixels.
    c.Move(x * tx, y * ty, w * tx, h * ty);
}

// Looks at options 0 to 3 and takes 4 for granted otherwise, so the result is 4 also when no
// option is set. Form_Load sets one before anything is drawn.
int16_t frmQvGradient::SelectedType() const {
    for (int16_t i = 0; i < 4; ++i)
        if (OptGradType(i).Value())
            return i;
    return 4;
}

// ---- load and activation -----------------------------------------------------------------------------

void frmQvGradient::Form_Load() {
    // Both flags start anew with each load: CloseOnActivate asks Form_Activate to close the window
    // at once, and activated_ lets its set-up run a single time.
    CloseOnActivate = false;
    activated_ = false;
    const int32_t W = gImageWidth, H = gImageHeight;
    // Before XP an area above three million pixels was refused; this system is later.
    if (gWinVersion <= 3 && int64_t(W) * H > 3000000) {
        ui::MsgBox(QStringLiteral("On a Windows system prior to XP, incoming image size exceeded ") +
                       QString::number(3000000) + QStringLiteral(" pixels."),
                   ui::vbInformation, QStringLiteral("Quillora"));
        // The window is not unloaded from within its own load. It reports a cancel and leaves the
        // closing to Form_Activate.
        gCancelFlag = -1;
        CloseOnActivate = true;
        return;
    }
    // Filling lists and setting options below would otherwise run the Click handlers, which draw
    // from surfaces that do not exist yet. Busy makes them return until the end of this method.
    Busy = true;
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    BackgroundColor = 0xFFFFFF;
    showBackgroundColor();

    cboGradient->Clear();
    for (const char *t :
         {"Gradient Whole", "Gradient Image Only", "Gradient Background / Selected Color Only"})
        cboGradient->AddItem(QString::fromLatin1(t));
    // gDialogString brings the target chosen last time, as cboGradient_Click stored it. The clamp
    // keeps the index within the three entries: "7" selects 2, and an empty text selects 0.
    cboGradient->setListIndex(std::clamp(LeadingNumber(gDialogString), 0, 2));
    fraExtraOption(0).setVisible(gDialogMode == 0);
    fraExtraOption(1).setVisible(gDialogMode >= 1 && gDialogMode <= 4);
    if (gDialogMode == 0) {
        // At 15 twips to a pixel this is 800 pixels, wide enough to show the column that starts at
        // 542. The progress strip is then stretched to match the new width.
        setWidth(kWideTwips);
        cmdCancel.setLeft(440.0 / ui::Screen::TwipsPerPixelX());
        cmdProceed.setLeft(cmdCancel.Left() + cmdCancel.Width() + 2.0 / ui::Screen::TwipsPerPixelX());
        ucProgress1->setWidth(ScaleWidth());
    } else {
        // Outside mode 0 the gradient always fills its whole target, so the choice is fixed to
        // entry 0 and the full-size viewer is switched off.
        cboGradient->setListIndex(0);
        cboGradient->setEnabled(false);
        ckbShowFullSize.setValue(ui::vbUnchecked);
        ckbShowFullSize.setEnabled(false);
        cboOpacity->Clear();
        // The list runs downwards from 100 to 10, so an entry's index is 100 minus its percentage,
        // and there are 91 entries.
        for (int p = 100; p >= 10; --p)
            cboOpacity->AddItem(QString::number(p));
        cboOpacity->setListIndex(0);
        if (gDialogString2.isEmpty()) {
            cboOpacity->setEnabled(false);
            lblOpacity->setEnabled(false);
        } else {
            bool ok = false;
            // gDialogString2 carries a list index, not a percentage: "30" selects 70 %. finish in
            // cmdProceed_Click writes it in the same form. An index outside 0 to 90 or a text that
            // is no number leaves the selection at 100 %.
            const int32_t v = gDialogString2.trimmed().toInt(&ok);
            if (ok && v >= 0 && v < cboOpacity->ListCount())
                cboOpacity->setListIndex(v);
        }
    }
    lblChangeCenterPoint(1).setVisible(false);
    for (int16_t i = 0; i < 4; ++i) {
        ui::ComboBox &cbo = cboGradientAngle(i);
        cbo.Clear();
        for (int a = 0; a <= 360; ++a)
            cbo.AddItem(QString::number(a));
        // The entries are 0 to 360 in order, so index and angle are the same number and this means
        // 90 degrees.
        cbo.setListIndex(90);
    }
    // Called directly because the list's handler, which normally does it, returns while Busy is
    // set.
    enableStepButtons();

    FitPictureInFrame(picSampleContainer(0), picSample(0), W, H, false);
    FitPictureInFrame(picSampleContainer(1), picSample(1), W, H, false);
    // Kept as whole pixels for the surfaces made below. A very long, thin image can round to 0 on
    // one side, which is why the bitmaps are created with at least 1.
    previewW_ = Nearest(picSample(0).ScaleWidth());
    previewH_ = Nearest(picSample(0).ScaleHeight());
    // The viewer's container takes exactly the place of the reduced source, so
    // ckbShowFullSize_Click can swap the two by visibility alone.
    picSampleContainer(2).Move(picSampleContainer(1).Left(), picSampleContainer(1).Top(),
                               picSampleContainer(1).Width(), picSampleContainer(1).Height());
    ucViewportA1->Move(0, 0, picSampleContainer(2).ScaleWidth(), picSampleContainer(2).ScaleHeight());

    if (gGradientLastType >= 0 && gGradientLastType <= 4)
        OptGradType(gGradientLastType).setValue(true);
    else {
        OptGradType(0).setValue(true);
        gGradientLastType = 0;
    }
    // A remembered colour counts only within the 24-bit range. Anything else, such as a negative
    // value, leaves the button's default in place.
    if (gGradientColor1 >= 0 && gGradientColor1 <= 0xFFFFFF)
        cmdGradientColor(0).setBackColor(gGradientColor1);
    if (gGradientColor2 >= 0 && gGradientColor2 <= 0xFFFFFF)
        cmdGradientColor(1).setBackColor(gGradientColor2);
    GradientColor1 = cmdGradientColor(0).BackColor();
    GradientColor2 = cmdGradientColor(1).BackColor();

    IDialogImageHost *host = ActiveImageHost();
    clsDIB &view = ucViewportA1->DIB;
    view.CreateBlankDIB(W, H);
    if (host) {
        ucViewport &canvas = host->HostImage().Viewport;
        if (gDialogMode == 0) {
            view.PaintFromDIBtoDIB(canvas.DIB, view);
        } else if (gDialogMode >= 1 && gDialogMode <= 3) {
            // Copies of the region and its mask are kept in this window, because Proceed
            // overwrites picTemp with the gradient and still needs the untouched pixels to put
            // back outside the shape.
            DIBshapeImage.CreateBlankDIB(W, H);
            DIBshapeImage.PaintFromDIBtoDIB(canvas.DIBregion, DIBshapeImage);
            DIBshapeMask.CreateBlankDIB(W, H);
            DIBshapeMask.PaintFromDIBtoDIB(canvas.DIBmask, DIBshapeMask);
            SizePictureBoxClient(picTemp, W, H);
            gdi::BitBlt(picTemp.hDC(), 0, 0, W, H, canvas.DIBregion.DIBhDC(), 0, 0, gdi::SRCCOPY);
        } else if (gDialogMode == 4) {
            SizePictureBoxClient(picTemp, W, H);
            // Mode 4 has no picture to start from, so its source is a plain area in the first
            // colour. The brush belongs to this code and is deleted after the fill.
            const gdi::HBRUSH br = gdi::CreateSolidBrush(gdi::COLORREF(GradientColor1));
            gdi::RECT r{0, 0, W, H};
            gdi::FillRect(picTemp.hDC(), r, br);
            gdi::DeleteObject(br);
        }
        // These modes have just filled picTemp, and the viewer's image takes its pixels from
        // there. The reduced source below is then made from the same image.
        if (gDialogMode >= 1 && gDialogMode <= 4)
            gdi::BitBlt(view.DIBhDC(), 0, 0, W, H, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
        ucViewportA1->ViewportResize();
        ucViewportA1->setToReportRightClickDataInScrollMode(true);
        ucViewportA1->setToShowPixelRGB(true);
        picSampleContainer(2).setVisible(false);
        picSampleContainer(1).setVisible(true);

        // The reduced source: the image exactly in mode 0, smoothed from picTemp's copy otherwise.
        DIBsample.CreateBlankDIB(std::max(1, previewW_), std::max(1, previewH_));
        // In mode 0 the preview compares pixels with the background colour for equality. Smoothing
        // would mix neighbouring colours into values that match nothing, so it is used only for
        // the other modes, which make no such comparison.
        DIBsample.StretchPaintFromDIBtoDIB(gDialogMode == 0 ? canvas.DIB : view, DIBsample, gDialogMode != 0);
        if (gDialogMode >= 1 && gDialogMode <= 3) {
            SizePictureBoxClient(picMask, std::max(1, previewW_), std::max(1, previewH_));
            const int16_t op = int16_t(canvas.PolygonOperationType());
            // With a brush size of 1 and one of the listed canvas operations, the preview takes
            // its mask from DIBsnap; in every other case it uses DIBmask. Proceed always works
            // from the copy of DIBmask.
            const bool outline =
                canvas.BrushSize() == 1 && (canvas.CanvasOp() == 7 || canvas.CanvasOp() == 9 ||
                                            (canvas.CanvasOp() == 3 && (op == 2 || op == 6)));
            clsDIB &mask = outline ? canvas.DIBsnap : canvas.DIBmask;
            mask.StretchPaintFromDIBToPic(mask, &picMask);
        }
    }
    // Both boxes start with the same picture. Box 1 keeps it as the "before" view, while box 0 is
    // redrawn by each preview.
    for (int16_t k = 0; k < 2; ++k) {
        picSample(k).Cls();
        DIBsample.PaintFromDIBToPic(DIBsample, &picSample(k), 0, 0);
        picSample(k).Refresh();
    }
    SizePictureBoxClient(picCopy, std::max(1, previewW_), std::max(1, previewH_));
    if (ckbShowFullSize.Enabled())
        ckbShowFullSize_Click();
    Busy = false;
}

void frmQvGradient::Form_Activate() {
    if (CloseOnActivate) {
        Unload();
        return;
    }
    // Once: coming back from the colour dialog leaves the centre and the preview as they are.
    if (activated_)
        return;
    activated_ = true;
    ui::DoEvents();
    lblChangeCenterPoint(1).setVisible(SelectedType() == 4);
    CenterX = float(picSample(0).ScaleWidth()) / 2;
    CenterY = float(picSample(0).ScaleHeight()) / 2;
    // The sphere is drawn in as many steps as there are pixels to the farthest corner. In a 240 x
    // 180 preview with the centre at (120, 90) that is the square root of 120² + 90², so 150.
    SphereSteps = Nearest(FarthestCornerDistance(picSample(0), CenterX, CenterY));
    // Calling the handler directly sets the frame's caption, shows or hides the background
    // controls, and draws the swatches and the first preview, all of which Busy held back during
    // the load.
    cboGradient_Click();
    if (ckbShowFullSize.Enabled())
        ucViewportA1->ViewportResize();
}

void frmQvGradient::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    // The close box is Cancel: the opener then leaves the document as it was. While Proceed
    // works the window stays.
    if (Busy) {
        // Proceed calls DoEvents while Busy is set, so a click on the close box can arrive in the
        // middle of its work, when the bitmaps it is using must not be released.
        Cancel = 1;
        return;
    }
    gCancelFlag = -1;
}

void frmQvGradient::Form_Unload(int16_t &) {
    DIBsample.ClearUp();
    DIBshapeImage.ClearUp();
    DIBshapeMask.ClearUp();
    compose_.ClearUp();
    ucViewportA1->DIB.ClearUp();
}

void frmQvGradient::cmdCancel_Click() {
    // Set before the unload, because Form_QueryUnload sets the flag only for the close box and not
    // for an unload from code.
    gCancelFlag = -1;
    Unload();
}

// ---- the controls ------------------------------------------------------------------------------------

void frmQvGradient::cboGradient_Click() {
    if (Busy)
        return;
    picSample(0).SetFocus();
    const int32_t t = cboGradient->ListIndex();
    // Stored at each choice, so the next Form_Load starts from this target.
    gDialogString = QString::number(t);
    if (gDialogMode >= 1 && gDialogMode <= 3)
        fraGradient.setCaption(QStringLiteral("Gradient Shape"));
    else if (gDialogMode == 4)
        fraGradient.setCaption(QStringLiteral("Gradient Region"));
    else
        fraGradient.setCaption(t == 1   ? QStringLiteral("Gradient Image Only")
                               : t == 2 ? QStringLiteral("Gradient Background Only")
                                        : QStringLiteral("Gradient Whole"));
    // Only targets 1 and 2 compare with a background colour. Hiding picTranspColor also turns off
    // the right click on the source, since picSample_MouseUp tests its visibility.
    const bool bg = t != 0;
    lblTranspColor(0).setVisible(bg);
    lblTranspColor(1).setVisible(bg);
    picTranspColor.setVisible(bg);
    DrawTypeSwatches();
    RenderGradientPreview();
}

void frmQvGradient::OptGradType_Click(int16_t Index) {
    if (Busy)
        return;
    lblChangeCenterPoint(1).setVisible(Index == 4);
    RenderGradientPreview();
    gGradientLastType = Index;
}

void frmQvGradient::PicGradient_Click(int16_t Index) {
    if (Busy)
        return;
    if (OptGradType(Index).Value())
        OptGradType_Click(Index); // already selected: the option raises nothing
    else
        OptGradType(Index).setValue(true);
}

// Button 0 steps up the list and button 1 down it. At 360 the first is disabled, at 0 the second,
// and anywhere between both are enabled.
void frmQvGradient::enableStepButtons() {
    ui::ControlArray<ui::CommandButton> *steps[] = {&cmdAdjLinearAngle, &cmdAdjSymmetricAngle,
                                                    &cmdAdjConcentricAngle1, &cmdAdjConcentricAngle2};
    for (int16_t i = 0; i < 4; ++i) {
        const int32_t p = cboGradientAngle(i).ListIndex();
        (*steps[i])(0).setEnabled(p < cboGradientAngle(i).ListCount() - 1);
        (*steps[i])(1).setEnabled(p > 0);
    }
}

// Redraws the swatch of the changed row only. The preview then reads the angle of the selected
// type again, so a change in a row that is not selected shows in its swatch and leaves the
// preview's angle as it was.
void frmQvGradient::cboGradientAngle_Click(int16_t Index) {
    if (Busy)
        return;
    GradientAngle = LeadingNumber(cboGradientAngle(Index).Text());
    drawSwatch(Index);
    PicGradient(Index).Refresh();
    enableStepButtons();
    RenderGradientPreview();
}

void frmQvGradient::stepAngle(int16_t inList, int16_t Index) {
    SampleDialog::StepListIndex(cboGradientAngle(inList), Index == 0);
    // Moves the focus off the step button, which may have become disabled on reaching the end of
    // the list.
    picSample(0).SetFocus();
}
void frmQvGradient::cmdAdjLinearAngle_Click(int16_t Index) {
    stepAngle(0, Index);
}
void frmQvGradient::cmdAdjSymmetricAngle_Click(int16_t Index) {
    stepAngle(1, Index);
}
void frmQvGradient::cmdAdjConcentricAngle1_Click(int16_t Index) {
    stepAngle(2, Index);
}
void frmQvGradient::cmdAdjConcentricAngle2_Click(int16_t Index) {
    stepAngle(3, Index);
}

void frmQvGradient::cmdGradientColor_Click(int16_t Index) {
    if (Busy)
        return;
    if (Index == 2) {
        const int32_t a = cmdGradientColor(0).BackColor();
        cmdGradientColor(0).setBackColor(cmdGradientColor(1).BackColor());
        cmdGradientColor(1).setBackColor(a);
        ui::DoEvents();
    } else {
        clsQvDialog own;
        // The program's shared dialog is used when there is one; the local object serves only when
        // gDialog is null.
        clsQvDialog &dlg = gDialog ? *gDialog : own;
        int32_t start = 0;
        const int32_t chosen = dlg.ShowColor(int32_t(hWnd()), start, true, 0);
        // A negative result means that no colour was chosen, and both the buttons and the globals
        // keep their values.
        if (chosen < 0)
            return;
        cmdGradientColor(Index).setBackColor(chosen);
    }
    // Swapping and choosing both end here, so members, globals and buttons agree before anything
    // is redrawn. The globals carry the colours to the next opening of the window.
    GradientColor1 = cmdGradientColor(0).BackColor();
    GradientColor2 = cmdGradientColor(1).BackColor();
    gGradientColor1 = GradientColor1;
    gGradientColor2 = GradientColor2;
    DrawTypeSwatches();
    RenderGradientPreview();
}

void frmQvGradient::cboOpacity_Click() {
    if (Busy)
        return;
    RenderGradientPreview();
}

// Does not test Busy, unlike the other handlers, because Form_Load calls it while Busy is still
// set.
void frmQvGradient::ckbShowFullSize_Click() {
    const bool on = ckbShowFullSize.Value() == ui::vbChecked;
    picSampleContainer(2).setVisible(on);
    picSampleContainer(1).setVisible(!on);
}

void frmQvGradient::picSample_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
    if (Index != 1)
        return;
    // Point gives a negative value where there is no pixel to read, and the old tooltip then
    // stays. Red is in the lowest byte: 0x0080FF reads as RGB(255, 128, 0).
    const int32_t c = picSample(1).Point(X, Y);
    if (c < 0)
        return;
    picSample(1).setToolTipText(
        QStringLiteral("RGB(%1, %2, %3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}

// The preview (0) takes a left click as the new centre, for type 4 only. The source (1) takes a
// right click as the new background colour, only while the background controls are shown.
void frmQvGradient::picSample_MouseUp(int16_t Index, int16_t Button, int16_t, float X, float Y) {
    if (Busy)
        return;
    if (Index == 0) {
        if (Button != ui::vbLeftButton || SelectedType() != 4)
            return;
        // The centre is kept in preview pixels; Proceed scales it to the full image. SphereSteps
        // depends on it and must be worked out again with each move.
        CenterX = X;
        CenterY = Y;
        SphereSteps = Nearest(FarthestCornerDistance(picSample(0), X, Y));
        RenderGradientPreview();
    } else if (Button == ui::vbRightButton && picTranspColor.Visible()) {
        const int32_t c = picSample(1).Point(X, Y);
        if (c < 0)
            return;
        BackgroundColor = c;
        showBackgroundColor();
        RenderGradientPreview();
    }
}

void frmQvGradient::picTranspColor_MouseMove(int16_t, int16_t, float, float) {
    const int32_t c = BackgroundColor;
    // Pure red, the value 255, gives "255 / hFF   RGB(255, 0, 0)".
    picTranspColor.setToolTipText(QStringLiteral("%1 / h%2   RGB(%3, %4, %5)")
                                      .arg(c)
                                      .arg(QString::number(c, 16).toUpper())
                                      .arg(c & 0xFF)
                                      .arg((c >> 8) & 0xFF)
                                      .arg((c >> 16) & 0xFF));
}

void frmQvGradient::ucViewportA1_NotifyClickData(int32_t inButton, int32_t, int32_t, int32_t inColor) {
    if (inButton != ui::vbRightButton || inColor < 0)
        return;
    // Keeps the three colour bytes only, because the comparisons with the background leave the
    // fourth byte out.
    BackgroundColor = inColor & 0xFFFFFF;
    showBackgroundColor();
    RenderGradientPreview();
}

void frmQvGradient::showBackgroundColor() {
    picTranspColor.setBackColor(BackgroundColor);
    picTranspColor.Cls();
    picTranspColor.Refresh();
}

void frmQvGradient::Filtertemp_Progress(int32_t inPercent) {
    ucProgress1->setValue(inPercent);
}

void frmQvGradient::Filtertemp_ProgressEnd() {
    ucProgress1->setValue(0);
}

// ---- swatches and preview ----------------------------------------------------------------------------

void frmQvGradient::drawSwatch(int16_t i) {
    ui::PictureBox &sw = PicGradient(i);
    sw.setPicture(nullptr);
    sw.Cls();
    const int32_t a = i < 4 ? LeadingNumber(cboGradientAngle(i).Text()) : 0;
    switch (i) {
    case 0:
    case 1:
        DrawLinearGradient(i == 1, sw.hDC(), Nearest(sw.ScaleWidth()), Nearest(sw.ScaleHeight()), a,
                           GradientColor1, GradientColor2);
        break;
    case 2:
        DrawConcentricRectangles(sw, a, GradientColor1, GradientColor2);
        break;
    case 3:
        DrawConcentricEllipses(sw, a, GradientColor1, GradientColor2);
        break;
    default:
        // The swatch does not follow the centre the user picked: it passes -1 in place of the
        // centre and the step count.
        DrawSphericalGradient(sw, GradientColor1, GradientColor2, -1, -1, -1);
        break;
    }
    sw.Refresh();
}

void frmQvGradient::DrawTypeSwatches() {
    for (int16_t i = 0; i < 5; ++i)
        drawSwatch(i);
    ui::DoEvents();
}

// Works in two stages: the gradient is drawn alone into picCopy, then merged pixel by pixel into a
// copy of the reduced source. What is merged depends on the mode, the target and the mask.
void frmQvGradient::RenderGradientPreview() {
    setMousePointer(ui::vbHourglass);
    const int16_t type = SelectedType();
    const int32_t w = previewW_, h = previewH_;
    picCopy.setPicture(nullptr);
    picCopy.Cls();
    if (type < 4)
        GradientAngle = LeadingNumber(cboGradientAngle(type).Text());
    switch (type) {
    case 0:
    case 1:
        DrawLinearGradient(type == 1, picCopy.hDC(), Nearest(picCopy.ScaleWidth()),
                           Nearest(picCopy.ScaleHeight()), GradientAngle, GradientColor1, GradientColor2);
        break;
    case 2:
        DrawConcentricRectangles(picCopy, GradientAngle, GradientColor1, GradientColor2);
        break;
    case 3:
        DrawConcentricEllipses(picCopy, GradientAngle, GradientColor1, GradientColor2);
        break;
    default:
        DrawSphericalGradient(picCopy, GradientColor1, GradientColor2, float(Nearest(CenterX)),
                              float(Nearest(CenterY)), SphereSteps);
        break;
    }
    // The composition works on a copy of the reduced source and shows it in the preview.
    if (DIBsample.DIBhDIB() && compose_.CreateBlankDIB(DIBsample.DIBWidth(), DIBsample.DIBHeight())) {
        // Starting from DIBsample each time keeps earlier gradients from piling up, and keeps the
        // source's colours available for the comparison with the background.
        compose_.PaintFromDIBtoDIB(DIBsample, compose_);
        SurfacePixels out(compose_.DIBhDC()), g(picCopy.hDC()), m(picMask.hDC());
        // The rounded preview size and the real surface sizes can differ by a pixel, so the loops
        // keep to the smallest of them. An unreadable surface has size 0 and gives no rows.
        const int32_t cw = std::min({w, out.width(), g.width()}),
                      ch = std::min({h, out.height(), g.height()});
        const int32_t target = cboGradient->ListIndex();
        // Surfaces store red in the third byte while BackgroundColor has it in the lowest: red,
        // 0x0000FF, becomes 0xFF0000 and can be compared with the stored pixels directly.
        const uint32_t bg = SurfacePixels::ToPixel(BackgroundColor);
        const bool shape = gDialogMode >= 1 && gDialogMode <= 3;
        const float p = float(LeadingNumber(cboOpacity->Text())) / 100.0f;
        for (int32_t y = 0; y < ch && out.valid() && g.valid(); ++y) {
            uint32_t *o = out.row(y);
            const uint32_t *s = g.row(y);
            const uint32_t *k = shape && m.valid() && y < m.height() ? m.row(y) : nullptr;
            for (int32_t x = 0; x < cw; ++x) {
                const uint32_t here = o[x] & 0xFFFFFF;
                if (shape) {
                    // A black mask pixel is inside the shape. Every other value, the grey of a
                    // soft edge included, leaves the source pixel as it is, as does a place the
                    // mask does not cover.
                    if (!k || x >= m.width() || (k[x] & 0xFFFFFF) != 0)
                        continue;
                    if (p == 1.0f) {
                        o[x] = (o[x] & 0xFF000000u) | (s[x] & 0xFFFFFF);
                        continue;
                    }
                    uint32_t v = o[x] & 0xFF000000u;
                    for (int sh = 0; sh <= 16; sh += 8) {
                        // At 70 % opacity a source byte of 200 under a gradient byte of 100 gives
                        // 200 * 0.3 + 100 * 0.7 = 130. The three colour bytes are blended one by
                        // one and the fourth is carried over.
                        const float sc = float((o[x] >> sh) & 0xFF), gc = float((s[x] >> sh) & 0xFF);
                        v |= uint32_t(std::clamp(Nearest(sc * (1 - p) + gc * p), 0, 255)) << sh;
                    }
                    o[x] = v;
                } else if (gDialogMode == 0 && target == 1) {
                    if (here != bg)
                        o[x] = (o[x] & 0xFF000000u) | (s[x] & 0xFFFFFF);
                } else if (gDialogMode == 0 && target == 2) {
                    if (here == bg)
                        o[x] = (o[x] & 0xFF000000u) | (s[x] & 0xFFFFFF);
                } else {
                    o[x] = (o[x] & 0xFF000000u) | (s[x] & 0xFFFFFF);
                }
            }
        }
        ui::PictureBox &pv = picSample(0);
        pv.setPicture(nullptr);
        pv.Cls();
        compose_.PaintFromDIBToPic(compose_, &pv, 0, 0);
        pv.Refresh();
    }
    setMousePointer(ui::vbDefault);
}

// ---- Proceed -----------------------------------------------------------------------------------------

void frmQvGradient::cmdProceed_Click() {
    if (Busy)
        return;
    // Asked before Busy is set or anything is drawn, so the answer No simply returns to the
    // window.
    if (cmdGradientColor(0).BackColor() == cmdGradientColor(1).BackColor()) {
        const int16_t a = ui::MsgBox(QStringLiteral("The two selected colors are identical, there wouldn't "
                                                    "gradient effects.\n\nProceed still?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Quillora"));
        if (a == ui::vbNo)
            return;
    }
    setMousePointer(ui::vbHourglass);
    // From here to finish the handlers, the two buttons and the close box are held off, because
    // DoEvents further down can deliver clicks.
    Busy = true;
    cmdProceed.setEnabled(false);
    cmdCancel.setEnabled(false);
    const int32_t W = gImageWidth, H = gImageHeight;
    IDialogImageHost *host = ActiveImageHost();
    clsDIB *image = HostDIBOf(host);
    const int16_t type = SelectedType();
    // The list of targets has a meaning in mode 0 only; elsewhere 0 sends the gradient over the
    // whole area.
    const int32_t target = gDialogMode == 0 ? cboGradient->ListIndex() : 0;
    const bool shape = gDialogMode >= 1 && gDialogMode <= 3;
    clsDIB G;
    bool haveG = false;

    // The common end of each path. It clears Busy, writes the opacity's list index back for modes
    // 1 to 4, reports success and closes the window. Nothing may use the window's images after it,
    // since Form_Unload releases them.
    auto finish = [&] {
        G.ClearUp();
        setMousePointer(ui::vbDefault);
        Busy = false;
        if (gDialogMode >= 1 && gDialogMode <= 4)
            gDialogString2 = QStringLiteral(" ") + QString::number(cboOpacity->ListIndex());
        gCancelFlag = 0;
        Unload();
    };
    auto repaint = [&] {
        if (host)
            host->HostImage().Viewport.ViewportPicPaint();
    };

    // Linear and symmetric gradients are drawn through a device context, so they can go straight
    // into the document's image. The other types need a picture box and go through picTemp first.
    if (type <= 1) {
        GradientAngle = LeadingNumber(cboGradientAngle(type).Text());
        if (target == 0) {
            if (gDialogMode == 0) {
                if (image && image->DIBhDIB()) {
                    // Must come before the drawing, which writes a fourth byte of 0 over every
                    // pixel.
                    const KeptAlpha alpha(image);
                    DrawLinearGradient(type == 1, image->DIBhDC(), W, H, GradientAngle, GradientColor1,
                                       GradientColor2);
                    alpha.restore();
                }
                repaint();
                return finish();
            }
            SizePictureBoxClient(picTemp, W, H);
            DrawLinearGradient(type == 1, picTemp.hDC(), W, H, GradientAngle, GradientColor1, GradientColor2);
        } else {
            // Targets 1 and 2 replace only some of the pixels, so the gradient goes to a bitmap of
            // its own and is merged under "Apply".
            haveG = G.CreateBlankDIB(W, H);
            if (haveG)
                DrawLinearGradient(type == 1, G.DIBhDC(), W, H, GradientAngle, GradientColor1,
                                   GradientColor2);
        }
    } else {
        SizePictureBoxClient(picTemp, W, H);
        if (type == 2) {
            GradientAngle = LeadingNumber(cboGradientAngle(2).Text());
            DrawConcentricRectangles(picTemp, GradientAngle, GradientColor1, GradientColor2);
        } else if (type == 3) {
            GradientAngle = LeadingNumber(cboGradientAngle(3).Text());
            DrawConcentricEllipses(picTemp, GradientAngle, GradientColor1, GradientColor2);
        } else {
            // A preview side of no pixels (a very long, thin target) scales nothing.
            auto scale = [](double full, double shown, float v) {
                // For an image 4000 wide and a preview 240 wide, a centre at 60 becomes 4000 / 240
                // * 60 = 1000. With a preview side of 0 the division gives infinity or no number,
                // and the centre falls back to 0.
                const float s = float(full / shown) * v;
                return std::isfinite(s) ? s : 0.0f;
            };
            const float sx = scale(picTemp.ScaleWidth(), picSample(0).ScaleWidth(), CenterX);
            const float sy = scale(picTemp.ScaleHeight(), picSample(0).ScaleHeight(), CenterY);
            // 32 bits: the farthest corner of a large picture lies beyond 32767 pixels.
            SphereSteps = Nearest(FarthestCornerDistance(picTemp, sx, sy));
            // From here the centre is in full-size pixels, so the preview can no longer be drawn
            // from it. That does no harm because this path ends in finish, which closes the
            // window.
            CenterX = sx;
            CenterY = sy;
            DrawSphericalGradient(picTemp, GradientColor1, GradientColor2, float(Nearest(sx)),
                                  float(Nearest(sy)), SphereSteps);
        }
        if (gDialogMode == 0) {
            haveG = G.CreateBlankDIB(W, H);
            if (haveG)
                gdi::BitBlt(G.DIBhDC(), 0, 0, W, H, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
        }
    }

    // Apply.
    if (gDialogMode == 0) {
        if (haveG && image && image->DIBhDIB()) {
            if (target == 0) {
                const KeptAlpha alpha(image);
                // Replaces the fourth byte along with the colours, hence the kept alpha around it.
                // The merge in the other branch carries each pixel's alpha over itself.
                G.PaintFromDIBtoDIB(G, *image);
                alpha.restore();
            } else {
                SurfacePixels img(image->DIBhDC()), gp(G.DIBhDC());
                const uint32_t bg = SurfacePixels::ToPixel(BackgroundColor);
                const int32_t cw = std::min(img.width(), gp.width()),
                              ch = std::min(img.height(), gp.height());
                for (int32_t y = 0; y < ch && img.valid() && gp.valid(); ++y) {
                    uint32_t *o = img.row(y);
                    const uint32_t *s = gp.row(y);
                    for (int32_t x = 0; x < cw; ++x) {
                        const bool isBg = (o[x] & 0xFFFFFF) == bg;
                        // One test serves both targets: with target 2 the pixels equal to the
                        // background take the gradient, with target 1 all the others do.
                        if (isBg == (target == 2))
                            o[x] = (o[x] & 0xFF000000u) | (s[x] & 0xFFFFFF);
                    }
                }
            }
        }
        repaint();
        return finish();
    }

    // The shape's mask: outside the shape the image comes back, on its edge a blend.
    if (shape) {
        // Needs the region and mask copies from Form_Load. The chosen opacity is not applied here;
        // finish hands it back to the opener in gDialogString2.
        SurfacePixels t(picTemp.hDC()), O(DIBshapeImage.DIBhDC()), K(DIBshapeMask.DIBhDC());
        if (t.valid() && O.valid() && K.valid()) {
            const int32_t cw = std::min({W, t.width(), O.width(), K.width()});
            const int32_t ch = std::min({H, t.height(), O.height(), K.height()});
            for (int32_t y = 0; y < ch; ++y) {
                uint32_t *g = t.row(y);
                const uint32_t *o = O.row(y), *k = K.row(y);
                for (int32_t x = 0; x < cw; ++x) {
                    const uint32_t km = k[x] & 0xFFFFFF;
                    // White is outside the shape and takes the region's pixel back, black is
                    // inside and keeps the gradient.
                    if (km == 0xFFFFFF) {
                        g[x] = o[x] & 0xFFFFFF;
                    } else if (km != 0) {
                        // The mask's third byte is the share of the region's pixel. At 51 of 255,
                        // or 0.2, a gradient byte of 200 over a region byte of 100 gives 200 * 0.8
                        // + 100 * 0.2 = 180.
                        const float a = float((km >> 16) & 0xFF) / 255.0f;
                        uint32_t v = 0;
                        for (int sh = 0; sh <= 16; sh += 8) {
                            const float gc = float((g[x] >> sh) & 0xFF), oc = float((o[x] >> sh) & 0xFF);
                            v |= uint32_t(std::clamp(Nearest(gc * (1 - a) + oc * a), 0, 255)) << sh;
                        }
                        g[x] = v;
                    }
                }
            }
        }
        picTemp.Refresh();
        ui::DoEvents();
    }

    // Hand-over to the document.
    if (host) {
        // In these modes the canvas image itself is not changed. The document's own picTemp is
        // resized and receives the result, and this must happen before finish unloads the window.
        ui::PictureBox &doc = host->HostImage().picTemp;
        SizePictureBoxClient(doc, W, H);
        gdi::BitBlt(doc.hDC(), 0, 0, W, H, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
        doc.Refresh();
    }
    finish();
}
