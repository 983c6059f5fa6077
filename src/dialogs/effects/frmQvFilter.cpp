// The filter options window and its six panels.
#include "dialogs/effects/frmQvFilter.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/DIBViews.h"
#include "core/basGlobals.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "viewport/ucViewport.h"

#include <QGuiApplication>
#include <QWidget>

#include <cmath>

namespace {

// In the 530-pixel form the left preview covers 12 to 254 and the right one 276 to 518, which
// leaves a gap of 22 between them and a margin of 12 on either side.
constexpr int32_t kFrameSide = 242;
constexpr int32_t kFormWidth = 530, kFormHeight = 496;
constexpr int32_t kPreviewTop = 26, kOriginalLeft = 12, kResultLeft = 276;

// The number at the start of a list text.
double Val(const QString &inText) {
    // The whole trimmed text has to be a number: " 5 " gives 5, while an empty text or one with
    // other characters gives 0. For most lists 0 is also the setting that does nothing.
    bool ok = false;
    const double v = inText.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// The plain decimal text of a value in tenths: -0.9, 0, 0.1, 1, 1.5, 5.
QString Tenths(int32_t inTenths) {
    // The 'g' format drops trailing zeros, so 10 gives "1" and 15 gives "1.5". The decimal sign is
    // a point whatever the locale, so Val can read the text back.
    return QString::number(inTenths / 10.0, 'g', 6);
}

QString ListText(const ui::ComboBox &inList) {
    return inList.List(inList.ListIndex());
}

// Working in pixels matters: Form_Activate takes a box's ScaleWidth and ScaleHeight as the size of
// the sample bitmap, and a click position is used directly to read a pixel.
void PixelBox(ui::PictureBox &box, int32_t x, int32_t y, int32_t w, int32_t h, int32_t back) {
    box.setBorderStyle(0);
    box.setScaleMode(ui::vbPixels);
    box.setAutoRedraw(true);
    box.setBackColor(back);
    box.Move(x, y, w, h);
}

// The memory row of a device row of a bitmap.
int32_t MemRow(const clsDIB &d, int32_t y) {
    // A positive biHeight means that rows are stored bottom-up: in a bitmap 100 rows high, device
    // row 0 is memory row 99. With a negative height the two orders agree.
    return d.InfoHeader().biHeight > 0 ? d.DIBHeight() - 1 - y : y;
}

bool IsPureBlack(const BGRA &p) {
    // Alpha is ignored. In the masks a black pixel means inside the region, and any other colour
    // means outside.
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// The soften level's call: SoftenMilder 0.4 .. 0.1 (levels 1 to 4), Soften 1 to 4 passes (5 to 8),
// SoftenStrong 1 or 2 passes (9, 10).
bool SoftenLevel(clsDIBFilter &f, clsDIB &d, int32_t level, int32_t exclude) {
    static const float kMilder[4] = {0.4f, 0.3f, 0.2f, 0.1f};
    // Level 3 uses kMilder[2], 0.2; level 6 makes 6 - 4 = 2 passes; level 10 makes 10 - 8 = 2
    // strong passes. Level 0 and anything above 10 leave the bitmap untouched.
    if (level >= 1 && level <= 4)
        f.SoftenMilder(d, exclude, float{kMilder[level - 1]});
    else if (level >= 5 && level <= 8)
        f.Soften(d, exclude, level - 4);
    else if (level >= 9 && level <= 10)
        f.SoftenStrong(d, exclude, level - 8);
    else
        return false;
    // True tells that the level was in range and a filter was called. It says nothing about how
    // that filter fared.
    return true;
}

// The sharpen level's call: weights 0.02, 0.04, 0.08, 0.1 in one pass, then 0.1 in 2 to 5 passes.
bool SharpenLevel(clsDIBFilter &f, clsDIB &d, int32_t level, int32_t exclude) {
    static const float kWeight[4] = {0.02f, 0.04f, 0.08f, 0.1f};
    // Level 4 is one pass at 0.1, and level 5 goes on from there with 5 - 3 = 2 passes at the same
    // weight, up to 5 passes at level 8. Other levels do nothing and return false.
    if (level >= 1 && level <= 4)
        f.Sharpen(d, exclude, float{kWeight[level - 1]}, 1);
    else if (level >= 5 && level <= 8)
        f.Sharpen(d, exclude, 0.1f, level - 3);
    else
        return false;
    return true;
}

} // namespace

// Creates and places the controls of all six panels, whatever the mode, and connects the handlers
// last, so that setting ranges and captions here runs none of them. The lists stay empty until
// InitFilterPanel fills the one for the current mode, and Form_Activate picks the panel that is
// shown.
frmQvFilter::frmQvFilter()
    : SampleDialog(QStringLiteral("frmQvFilter"), QStringLiteral("Filter"), kFormWidth, kFormHeight),
      picTemp(picSampleContainer, QStringLiteral("picTemp")),
      picMiniatureContainer(*this, QStringLiteral("picMiniatureContainer")),
      picMiniature(picMiniatureContainer, QStringLiteral("picMiniature")),
      ucViewportA1(*this, QStringLiteral("ucViewportA1")),
      ckbExcludeColor(*this, QStringLiteral("ckbExcludeColor")),
      picExcludeColor(*this, QStringLiteral("picExcludeColor")),
      lblExcludeColor(*this, QStringLiteral("lblExcludeColor")),
      ckbShowFullSize(*this, QStringLiteral("ckbShowFullSize")), cmdUndo(*this, QStringLiteral("cmdUndo")),
      Progress(*this, QStringLiteral("Progress")) {
    // The shared two-box strip is not this window's: its progress bar is Progress.
    picProgressContainer.setVisible(false);

    // ---- the frame: the two previews side by side, the exclusion and the buttons below ----------
    PixelBox(picMiniatureContainer, kOriginalLeft, kPreviewTop, kFrameSide, kFrameSide, 0x808080);
    PixelBox(picMiniature, 0, 0, kFrameSide, kFrameSide, 0xFFFFFF);
    picSampleContainer.Move(kResultLeft, kPreviewTop, kFrameSide, kFrameSide);
    PixelBox(picTemp, 0, 0, 8, 8, 0x808080);
    picTemp.setVisible(false);
    // The full-size viewer lies exactly over the miniature. One of the two is visible at a time,
    // and ckbShowFullSize_Click swaps them.
    ucViewportA1.Move(kOriginalLeft, kPreviewTop, kFrameSide, kFrameSide);
    ucViewportA1.setVisible(false);
    for (int16_t i : {2, 3}) {
        ui::Label &l = lblRemarks.Add(i, *this);
        l.Move(i == 2 ? kOriginalLeft : kResultLeft, 6, kFrameSide, 17);
        l.setAlignment(2);
        l.setCaption(i == 2 ? QStringLiteral("(Original)") : QStringLiteral("(Result)"));
    }
    ckbExcludeColor.Move(kOriginalLeft, 280, 72, 21);
    ckbExcludeColor.setCaption(QStringLiteral("Exclude"));
    picExcludeColor.Move(kOriginalLeft + 76, 282, 26, 17);
    picExcludeColor.setBackColor(0xFFFFFF);
    lblExcludeColor.Move(kOriginalLeft + 110, 278, 140, 62);
    lblExcludeColor.setWordWrap(true);
    lblExcludeColor.setCaption(
        QStringLiteral("(To change, tick Show Original Canvas and right click on source image)"));
    ckbShowFullSize.Move(kOriginalLeft, 348, 220, 21);
    ckbShowFullSize.setCaption(QStringLiteral("Show original canvas"));
    cmdUndo.Move(kOriginalLeft, 404, 80, 28);
    cmdUndo.setCaption(QStringLiteral("Restore"));
    cmdCancel.Move(kOriginalLeft + 86, 404, 80, 28);
    cmdProceed.Move(kOriginalLeft + 172, 404, 80, 28);
    // The bar runs from the left edge of the original to the right edge of the result: 276 + 242 -
    // 12 = 506 pixels.
    Progress.Move(kOriginalLeft, 460, kResultLeft + kFrameSide - kOriginalLeft, 14);
    Progress.setForeColor(0xC08000);

    // ---- the six panels, all in one place -------------------------------------------------------
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Positions inside the panels are written in pixels and converted to twips here, while
    // controls directly on the form are moved in pixels. A control added to a panel should go
    // through this helper; at 15 twips a pixel, for example, x = 12 becomes 180.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    // The panel's index is the value of gDialogMode, and all six share one rectangle, so exactly
    // one may be visible.
    for (int16_t i = 0; i <= 5; ++i) {
        ui::Frame &f = fraPanel.Add(i, *this);
        f.Move(kResultLeft, 276, kFrameSide, 176);
        f.setVisible(i == 0);
    }
    auto label = [&](ui::ControlArray<ui::Label> &arr, int16_t i, ui::Container &parent, const char *text,
                     int x, int y, int w, int h) -> ui::Label & {
        ui::Label &l = arr.Add(i, parent);
        place(l, x, y, w, h);
        l.setCaption(QString::fromLatin1(text));
        return l;
    };
    // Index 0 is always "+" and index 1 "-". SetStepButtons and StepList depend on that order.
    auto steps = [&](ui::ControlArray<ui::CommandButton> &arr, ui::Container &parent, int x, int y) {
        for (int16_t i : {0, 1}) {
            ui::CommandButton &b = arr.Add(i, parent);
            place(b, x + 28 * i, y, 26, 24);
            b.setCaption(i == 0 ? QStringLiteral("+") : QStringLiteral("-"));
        }
    };

    // panel 0
    ui::Frame &p0 = fraPanel(0);
    label(lblBrightenDarken, 0, p0, "Factor (%)", 12, 24, 86, 17);
    cboBrightenDarken = std::make_unique<ui::ComboBox>(p0, QStringLiteral("cboBrightenDarken"), 2);
    place(*cboBrightenDarken, 104, 20, 70, 21);
    hsrBrightenDarken = std::make_unique<ui::HScrollBar>(p0, QStringLiteral("hsrBrightenDarken"));
    place(*hsrBrightenDarken, 12, 62, 218, 17);
    // The slider holds the percentage itself. Adding 50 gives the list index: -50 is entry 0, 0 is
    // entry 50 and 50 is entry 100.
    hsrBrightenDarken->setMin(-50);
    hsrBrightenDarken->setMax(50);
    hsrBrightenDarken->setSmallChange(1);
    hsrBrightenDarken->setLargeChange(5);
    label(lblBrightenDarken, 1, p0, "Darken", 12, 84, 90, 17);
    label(lblBrightenDarken, 2, p0, "Brighten", 140, 84, 90, 17).setAlignment(1);

    // panel 1
    ui::Frame &p1 = fraPanel(1);
    lblSoften = std::make_unique<ui::Label>(p1, QStringLiteral("lblSoften"));
    place(*lblSoften, 12, 24, 90, 17);
    lblSoften->setCaption(QStringLiteral("Set to level"));
    cboSoften = std::make_unique<ui::ComboBox>(p1, QStringLiteral("cboSoften"), 2);
    place(*cboSoften, 104, 20, 60, 21);
    steps(cmdSoften, p1, 170, 18);

    // panel 2
    ui::Frame &p2 = fraPanel(2);
    label(lblSharpen, 0, p2, "Set to level", 12, 24, 90, 17);
    cboSharpen = std::make_unique<ui::ComboBox>(p2, QStringLiteral("cboSharpen"), 2);
    place(*cboSharpen, 104, 20, 60, 21);
    steps(cmdSharpen, p2, 170, 18);
    // Left empty here; Form_Activate writes the remark when the window opens for sharpening.
    label(lblSharpen, 1, p2, "", 12, 54, 218, 112).setWordWrap(true);

    // panel 3
    ui::Frame &p3 = fraPanel(3);
    label(lblRemarks, 0, p3, "Set Contrast Factor", 12, 24, 130, 17);
    cboContrast = std::make_unique<ui::ComboBox>(p3, QStringLiteral("cboContrast"), 2);
    place(*cboContrast, 150, 20, 70, 21);
    hsrContrast = std::make_unique<ui::HScrollBar>(p3, QStringLiteral("hsrContrast"));
    place(*hsrContrast, 12, 62, 218, 17);
    // The slider runs over the list positions plus one, not over the factors: 1 stands for -0.9,
    // 10 for 0 and 19 for 0.9.
    hsrContrast->setMin(1);
    hsrContrast->setMax(19);
    hsrContrast->setSmallChange(1);
    hsrContrast->setLargeChange(1);

    // panel 4
    ui::Frame &p4 = fraPanel(4);
    fraGamma = std::make_unique<ui::Frame>(p4, QStringLiteral("fraGamma"));
    place(*fraGamma, 6, 8, 228, 94);
    fraGamma->setCaption(QStringLiteral("Set gamma factor"));
    // Entry 0 is the overall gamma. Entries 1 to 3, added further down, are the adjustments for
    // red, green and blue.
    place(cboGamma.Add(0, *fraGamma, int16_t(2)), 10, 22, 60, 21);
    steps(cmdGamma, *fraGamma, 76, 20);
    picGamma = std::make_unique<ui::PictureBox>(*fraGamma, QStringLiteral("picGamma"));
    place(*picGamma, 140, 20, 76, 24);
    picGamma->setBackColor(0x808080);
    label(lblGamma, 0, *fraGamma, "Orig 1.  Below 1 darken.  Above 1 brighten", 10, 50, 210, 32)
        .setWordWrap(true);
    label(lblGamma, 1, p4, "Optional adjustment", 12, 106, 200, 17);
    static const char *const kChannels[3] = {"Red", "Green", "Blue"};
    for (int16_t i = 1; i <= 3; ++i) {
        // Labels 0 and 1 are already taken, so the channel names use 2 to 4 while their lists use
        // 1 to 3.
        label(lblGamma, int16_t(i + 1), p4, kChannels[i - 1], 12 + 74 * (i - 1), 124, 64, 17);
        place(cboGamma.Add(i, p4, int16_t(2)), 12 + 74 * (i - 1), 142, 64, 21);
    }

    // panel 5
    ui::Frame &p5 = fraPanel(5);
    label(lblFade, 0, p5, "Fade  (%)", 12, 24, 76, 17);
    cboFade = std::make_unique<ui::ComboBox>(p5, QStringLiteral("cboFade"), 2);
    place(*cboFade, 92, 20, 60, 21);
    steps(cmdAdjFade, p5, 158, 18);
    for (int16_t i : {0, 1}) {
        ui::Shape &s = shpFade.Add(i, p5);
        place(s, 216, 18 + 12 * i, 14, 10);
        s.setVisible(true);
    }
    ckbApplyGradientFade = std::make_unique<ui::CheckBox>(p5, QStringLiteral("ckbApplyGradientFade"));
    place(*ckbApplyGradientFade, 12, 58, 200, 21);
    ckbApplyGradientFade->setCaption(QStringLiteral(" Apply gradient fade"));
    cboGradientFadeDirection =
        std::make_unique<ui::ComboBox>(p5, QStringLiteral("cboGradientFadeDirection"), 2);
    place(*cboGradientFadeDirection, 12, 88, 170, 21);
    cboGradientFadeType = std::make_unique<ui::ComboBox>(p5, QStringLiteral("cboGradientFadeType"), 2);
    place(*cboGradientFadeType, 12, 120, 190, 21);

    // ---- handlers -------------------------------------------------------------------------------
    cmdUndo.Click.connect([this] { cmdUndo_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    ckbExcludeColor.Click.connect([this] { ckbExcludeColor_Click(); });
    picMiniature.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMiniature_MouseUp(b, s, x, y); });
    ucViewportA1.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { ucViewportA1_NotifyClickData(b, x, y, c); });
    ckbShowFullSize.Click.connect([this] { ckbShowFullSize_Click(); });
    hsrBrightenDarken->Change.connect([this] { hsrBrightenDarken_Change(); });
    hsrBrightenDarken->Scroll.connect([this] { hsrBrightenDarken_Scroll(); });
    cboBrightenDarken->Click.connect([this] { cboBrightenDarken_Click(); });
    cboSoften->Click.connect([this] { cboSoften_Click(); });
    // For a control array the handler also receives the index of the button pressed, which tells
    // "+" from "-".
    cmdSoften.connect(&ui::Control::Click, [this](int16_t i) { cmdSoften_Click(i); });
    cboSharpen->Click.connect([this] { cboSharpen_Click(); });
    cmdSharpen.connect(&ui::Control::Click, [this](int16_t i) { cmdSharpen_Click(i); });
    hsrContrast->Change.connect([this] { hsrContrast_Change(); });
    hsrContrast->Scroll.connect([this] { hsrContrast_Scroll(); });
    cboContrast->Click.connect([this] { cboContrast_Click(); });
    cboGamma.connect(&ui::Control::Click, [this](int16_t i) { cboGamma_Click(i); });
    cmdGamma.connect(&ui::Control::Click, [this](int16_t i) { cmdGamma_Click(i); });
    cboFade->Click.connect([this] { cboFade_Click(); });
    cmdAdjFade.connect(&ui::Control::Click, [this](int16_t i) { cmdAdjFade_Click(i); });
    ckbApplyGradientFade->Click.connect([this] { ckbApplyGradientFade_Click(); });
    cboGradientFadeDirection->Click.connect([this] { cboGradientFadeDirection_Click(); });
    cboGradientFadeType->Click.connect([this] { cboGradientFadeType_Click(); });
}

frmQvFilter::~frmQvFilter() = default;

QString frmQvFilter::SharpenRemark() {
    return QStringLiteral("Remarks:  How receptive an image is to the sharpening process") +
           QStringLiteral(" depends on the nature and content of the image,") +
           QStringLiteral(" for example on how much high-frequency textural detail it holds.");
}

// ---- activation and unloading ---------------------------------------------------------------------

void frmQvFilter::Form_Activate() {
    // The whole set-up runs once, when the opener's modal Show activates the window.
    if (activated_)
        return;
    activated_ = true;
    // Set for the whole set-up. The values assigned below can raise the same events as a user's
    // click, and the handlers that start a preview return at once while busy_ is set.
    busy_ = true;
    cancelPending_ = false;
    gCancelFlag = 0;
    // These two globals carry the result of panel 0 back to the opener, so values left by an
    // earlier window are cleared first.
    gDialogString.clear();
    gDesignatedColor = -1;

    IDialogImageHost *host = ActiveImageHost();
    // Without an active host canvas stays null. Each later use allows for that, and the window
    // then opens with empty previews.
    ucViewport *canvas = host ? &host->HostImage().Viewport : nullptr;
    mIsRegion = false;
    mIsMaskedRegion = false;
    switch (gDialogMode) {
    case 0:
        // A region is considered in mode 0 alone. The other five modes always work on the whole
        // image.
        mIsRegion = canvas && canvas->RegionMoveReady();
        setCaption(mIsRegion ? QStringLiteral("Brightness/Darkness Options Panel (region image)")
                             : QStringLiteral("Brightness/Darkness Options Panel (whole image)"));
        mIsMaskedRegion = gDialogString2 == QStringLiteral("1");
        // Under a mask the exclusion is switched off altogether. The disabled check box is also
        // the sign by which InitFilterPanel and the two right-click handlers know to leave the
        // excluded colour alone.
        if (mIsMaskedRegion) {
            ckbExcludeColor.setValue(0);
            ckbExcludeColor.setEnabled(false);
            lblExcludeColor.setEnabled(false);
            picExcludeColor.setVisible(false);
        }
        break;
    case 1:
        setCaption(QStringLiteral("Soften"));
        break;
    case 2:
        setCaption(QStringLiteral("Sharpen"));
        lblSharpen(1).setCaption(SharpenRemark());
        break;
    case 3:
        setCaption(QStringLiteral("Contrast"));
        break;
    case 4:
        setCaption(QStringLiteral("Gamma correction (adj Brightness/Darkness)"));
        break;
    case 5:
        setCaption(QStringLiteral("Fade"));
        break;
    default:
        break;
    }
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    for (int16_t i = 0; i <= 5; ++i)
        fraPanel(i).setVisible(i == gDialogMode);

    mDIBsample.ClearUp();
    mDIBsampleMask.ClearUp();
    // Has to exist before Restore at the end of this method, which can already run a preview
    // through it. The callbacks hold this, and Form_Unload drops the filter again.
    Filtertemp = std::make_unique<clsDIBFilter>();
    Filtertemp->onProgress = [this](int32_t p) { Filtertemp_Progress(p); };
    Filtertemp->onProgressEnd = [this] { Filtertemp_ProgressEnd(); };

    picSampleContainer.Move(kResultLeft, kPreviewTop, kFrameSide, kFrameSide);
    picMiniatureContainer.Move(kOriginalLeft, kPreviewTop, kFrameSide, kFrameSide);
    ucViewportA1.Move(picMiniatureContainer.Left(), picMiniatureContainer.Top(),
                      picMiniatureContainer.Width(), picMiniatureContainer.Height());

    clsDIB *work = nullptr;
    if (mIsRegion) {
        work = &canvas->DIBregion;
        // A region brings its own size, while the whole image uses the global image size.
        // ProceedFullSize later compares that size with the bitmap's own to decide how it works.
        mWorkWidth = work->DIBWidth();
        mWorkHeight = work->DIBHeight();
    } else {
        work = canvas ? &canvas->DIB : nullptr;
        mWorkWidth = gImageWidth;
        mWorkHeight = gImageHeight;
    }
    const bool masked = mIsRegion && mIsMaskedRegion;
    // Both boxes are fitted to the same working size, so one sample bitmap serves the original and
    // the result alike.
    FitPictureInFrame(picSampleContainer, picSample, mWorkWidth, mWorkHeight, false);
    FitPictureInFrame(picMiniatureContainer, picMiniature, mWorkWidth, mWorkHeight, false);

    const int32_t sw = int32_t(picSample.ScaleWidth()), sh = int32_t(picSample.ScaleHeight());
    const bool haveWork = work && work->DIBhDIB() != 0;
    // If any part of this fails the sample stays empty. StretchSample and PaintMasked both test
    // for that and do nothing.
    if (haveWork && sw > 0 && sh > 0 && mDIBsample.CreateBlankDIB(sw, sh)) {
        mDIBsample.StretchPaintFromDIBtoDIB(*work, mDIBsample, true);
        // The mask starts white, which counts as outside, and is then brought to the sample's size
        // so that the two can be read pixel by pixel with the same coordinates.
        if (masked && canvas->DIBmask.DIBhDIB() && mDIBsampleMask.CreateBlankDIB(sw, sh, 32, 0xFFFFFF))
            mDIBsampleMask.StretchPaintFromDIBtoDIB(canvas->DIBmask, mDIBsampleMask, false);
    }
    // The miniature: the sample as it is, or only its pixels inside the mask.
    picMiniature.Cls();
    // Painted before any filter has touched the sample, and not painted again afterwards, so the
    // left box keeps showing the original.
    PaintMasked(mDIBsample, picMiniature);

    ckbShowFullSize.setValue(0);
    picMiniatureContainer.setVisible(true);
    ucViewportA1.setVisible(false);

    // The full-size view of the working image (outside a mask: the viewer's background).
    ucViewportA1.DIB.ClearUp();
    if (haveWork && mWorkWidth > 0 && mWorkHeight > 0 &&
        ucViewportA1.DIB.CreateBlankDIB(mWorkWidth, mWorkHeight)) {
        clsDIB &view = ucViewportA1.DIB;
        if (masked) {
            PixelArrayView src, msk, dst;
            MapDIBToPixelArray(src, *work);
            MapDIBToPixelArray(msk, canvas->DIBmask);
            MapDIBToPixelArray(dst, view);
            const int32_t back = ucViewportA1.ViewportBackColor();
            // A control colour has red in its low byte, so the bytes are taken apart to fill blue,
            // green and red in that order: 0xC08000 gives blue C0, green 80 and red 00.
            const BGRA backPx{uint8_t(back >> 16), uint8_t(back >> 8), uint8_t(back), 0};
            if (src.attached() && dst.attached()) {
                // The region and the view can differ in size. Pixels beyond the smaller of the
                // two, or beyond the mask, count as outside and get the background.
                const int32_t w = std::min(view.DIBWidth(), work->DIBWidth());
                const int32_t h = std::min(view.DIBHeight(), work->DIBHeight());
                for (int32_t y = 0; y < view.DIBHeight(); ++y) {
                    // y counts from the top of the picture. Each bitmap gets its own MemRow call,
                    // because they need not be stored in the same row direction.
                    BGRA *out = dst.row(MemRow(view, y));
                    for (int32_t x = 0; x < view.DIBWidth(); ++x) {
                        // The order of these tests matters: the mask pixel is read last, once it
                        // is known that the mask is attached and that x and y lie within it.
                        const bool inside = msk.attached() && x < w && y < h && x < msk.width() &&
                                            y < msk.height() &&
                                            IsPureBlack(msk(x, MemRow(canvas->DIBmask, y)));
                        out[x] = inside ? src(x, MemRow(*work, y)) : backPx;
                    }
                }
            }
        } else {
            view.PaintFromDIBtoDIB(*work, view);
        }
    }
    ucViewportA1.ViewportResize();
    ucViewportA1.setToReportRightClickDataInScrollMode(true);

    // Set-up is over, so handlers work again. Restore then fills the panel's lists with their
    // neutral values and paints the result box for the first time.
    busy_ = false;
    Restore();
}

// Frees the bitmaps and the filter. Filtertemp is null from here on, and the previews use it
// without a check, so none may start after this.
void frmQvFilter::Form_Unload(int16_t &) {
    mDIBsample.ClearUp();
    mDIBsampleMask.ClearUp();
    ucViewportA1.DIB.ClearUp();
    Filtertemp.reset();
}

// ---- the previews -----------------------------------------------------------------------------

clsDIB *frmQvFilter::WorkImage() const {
    // The host is asked on every call and no pointer is kept, so a preview works on the bitmap
    // that is there at that moment. The result is null when there is no host.
    IDialogImageHost *host = ActiveImageHost();
    if (!host)
        return nullptr;
    ucViewport &canvas = host->HostImage().Viewport;
    return mIsRegion ? &canvas.DIBregion : &canvas.DIB;
}

// Refills the sample from the working image before each preview. Without this, filters would pile
// up: going from soften level 3 to 4 would soften a picture that is already softened. False means
// that one of the bitmaps is missing and there is nothing to filter.
bool frmQvFilter::StretchSample() {
    clsDIB *work = WorkImage();
    if (!work || work->DIBhDIB() == 0 || mDIBsample.DIBhDIB() == 0)
        return false;
    mDIBsample.StretchPaintFromDIBtoDIB(*work, mDIBsample, true);
    return true;
}

// Shows a bitmap in a box, either whole or, for a masked region, just the part inside the mask.
// The masked picture is put together in a bitmap of its own, so inImage is not changed and can
// still be filtered or painted again.
void frmQvFilter::PaintMasked(clsDIB &inImage, ui::PictureBox &inBox) {
    if (inImage.DIBhDIB() == 0)
        return;
    if (!(mIsRegion && mIsMaskedRegion)) {
        inImage.PaintFromDIBToPic(inImage, &inBox, 0, 0);
        inBox.Refresh();
        return;
    }
    // Only the pixels under black mask pixels, on the box's background.
    clsDIB shown;
    const int32_t w = inImage.DIBWidth(), h = inImage.DIBHeight();
    // Starts filled with the box's own background, so pixels that are not copied below look like
    // empty box.
    if (!shown.CreateBlankDIB(w, h, 32, inBox.BackColor()))
        return;
    PixelArrayView src, msk, dst;
    MapDIBToPixelArray(src, inImage);
    MapDIBToPixelArray(msk, mDIBsampleMask);
    MapDIBToPixelArray(dst, shown);
    // If the sample mask could not be made, nothing is copied and the box shows plain background.
    if (src.attached() && msk.attached() && dst.attached()) {
        for (int32_t y = 0; y < h && y < mDIBsampleMask.DIBHeight(); ++y) {
            BGRA *out = dst.row(MemRow(shown, y));
            const BGRA *in = src.row(MemRow(inImage, y));
            const BGRA *m = msk.row(MemRow(mDIBsampleMask, y));
            for (int32_t x = 0; x < w && x < mDIBsampleMask.DIBWidth(); ++x)
                if (IsPureBlack(m[x]))
                    out[x] = in[x];
        }
    }
    shown.PaintFromDIBToPic(shown, &inBox, 0, 0);
    inBox.Refresh();
}

void frmQvFilter::PaintResult() {
    picSample.setPicture(nullptr);
    picSample.Cls();
    PaintMasked(mDIBsample, picSample);
}

// The common frame of all previews: take a fresh sample, filter it, show it. When BeginRun
// refuses, the request is dropped and not queued. EndRun is reached whether or not there was a
// sample, so each successful BeginRun has its match.
template <class F> void frmQvFilter::RunPreview(F &&inCall) {
    if (!BeginRun())
        return;
    if (StretchSample()) {
        inCall(mDIBsample);
        PaintResult();
    }
    EndRun();
}

void frmQvFilter::PreviewBrightenDarken() {
    RunPreview([this](clsDIB &d) {
        // The list holds percentages and the filter takes a fraction: "-20" becomes -0.2, within
        // limits of -0.5 and 0.5.
        const float factor = float(Val(ListText(*cboBrightenDarken)) / 100.0);
        Filtertemp->BrightenDarken(d, factor, mExcludeColor < 0 ? -1 : mExcludeColor, true);
    });
}

// Level 0 runs no filter, so the freshly stretched sample is shown as it is and the result equals
// the original.
void frmQvFilter::PreviewSoften() {
    RunPreview([this](clsDIB &d) {
        SoftenLevel(*Filtertemp, d, int32_t(Val(ListText(*cboSoften))), mExcludeColor);
    });
}

void frmQvFilter::PreviewSharpen() {
    RunPreview([this](clsDIB &d) {
        SharpenLevel(*Filtertemp, d, int32_t(Val(ListText(*cboSharpen))), mExcludeColor);
    });
}

void frmQvFilter::PreviewContrast() {
    // Uses the stored factor and not the list text, so the handlers of panel 3 must set
    // mContrastFactor before they call this.
    RunPreview([this](clsDIB &d) { Filtertemp->Contrast(d, mContrastFactor, mExcludeColor); });
}

void frmQvFilter::PreviewGamma() {
    RunPreview([this](clsDIB &d) {
        // The channel lists hold -30 to 30 and are passed as -0.3 to 0.3 for red, green and blue.
        // The overall factor comes from mGammaFactor, which cboGamma_Click sets beforehand.
        Filtertemp->Gamma(d, mGammaFactor, mExcludeColor, float(Val(ListText(cboGamma(1))) / 100.0),
                          float(Val(ListText(cboGamma(2))) / 100.0),
                          float(Val(ListText(cboGamma(3))) / 100.0));
    });
}

// Goes through the same routine as Proceed, so preview and full-size run read the panel's settings
// in the same way.
void frmQvFilter::PreviewFade() {
    RunPreview([this](clsDIB &d) { RunPanelFilter(d); });
}

// Applies the current panel's settings to any bitmap, small or full size. Mode 0 has no case and
// returns false, because Proceed hands its factor back to the opener and does not filter here.
bool frmQvFilter::RunPanelFilter(clsDIB &d) {
    switch (gDialogMode) {
    case 1:
        return SoftenLevel(*Filtertemp, d, int32_t(Val(ListText(*cboSoften))), mExcludeColor);
    case 2:
        return SharpenLevel(*Filtertemp, d, int32_t(Val(ListText(*cboSharpen))), mExcludeColor);
    case 3:
        Filtertemp->Contrast(d, mContrastFactor, mExcludeColor);
        return true;
    case 4:
        Filtertemp->Gamma(d, mGammaFactor, mExcludeColor, float(Val(ListText(cboGamma(1))) / 100.0),
                          float(Val(ListText(cboGamma(2))) / 100.0),
                          float(Val(ListText(cboGamma(3))) / 100.0));
        return true;
    case 5: {
        // The filter's directions count from 1 in list order: "Top to bottom" is 1 and "Right to
        // left" is 4. -1 asks for an even fade with no gradient.
        const int32_t dir =
            ckbApplyGradientFade->Value() == 1 ? cboGradientFadeDirection->ListIndex() + 1 : -1;
        const int32_t exclude = mExcludeColor < 0 ? -1 : mExcludeColor;
        if (cboGradientFadeType->ListIndex() == 1)
            Filtertemp->Fade2(d, mFadePercent, exclude, dir);
        else
            Filtertemp->Fade(d, mFadePercent, exclude, dir);
        return true;
    }
    default:
        return false;
    }
}

// ---- Restore and the panel defaults -------------------------------------------------------------

void frmQvFilter::InitFilterPanel() {
    // Filling a list and choosing an entry can raise its Click event. With busy_ set, those
    // handlers return before they start previews from half-filled lists.
    busy_ = true;
    switch (gDialogMode) {
    case 0:
        cboBrightenDarken->Clear();
        for (int32_t v = -50; v <= 50; ++v)
            cboBrightenDarken->AddItem(QString::number(v));
        // Entry 50 is "0", and the slider is set to the same value by hand, since the handlers
        // that normally keep the two in step are silent now.
        cboBrightenDarken->setListIndex(50);
        hsrBrightenDarken->setValue(0);
        break;
    case 1:
        cboSoften->Clear();
        for (int32_t v = 0; v <= 10; ++v)
            cboSoften->AddItem(QString::number(v));
        cboSoften->setListIndex(0);
        SetStepButtons(*cboSoften, cmdSoften);
        break;
    case 2:
        cboSharpen->Clear();
        for (int32_t v = 0; v <= 8; ++v)
            cboSharpen->AddItem(QString::number(v));
        cboSharpen->setListIndex(0);
        SetStepButtons(*cboSharpen, cmdSharpen);
        break;
    case 3:
        cboContrast->Clear();
        for (int32_t v = -9; v <= 9; ++v)
            cboContrast->AddItem(Tenths(v));
        // Entry 9 is "0", and slider position 10 is that index plus one. The factor is stored
        // directly because cboContrast_Click does not act here.
        cboContrast->setListIndex(9);
        hsrContrast->setValue(10);
        mContrastFactor = 0.0f;
        break;
    case 4:
        cboGamma(0).Clear();
        for (int32_t v = 1; v <= 50; ++v)
            cboGamma(0).AddItem(Tenths(v));
        // The list starts at 0.1, so entry 9 is "1", the gamma that changes nothing.
        cboGamma(0).setListIndex(9);
        for (int16_t i = 1; i <= 3; ++i) {
            ui::ComboBox &adj = cboGamma(i);
            adj.Clear();
            for (int32_t v = -30; v <= 30; ++v)
                adj.AddItem(QString::number(v));
            // Entry 30 is "0". The channel lists stay disabled until the overall gamma differs
            // from 1; cboGamma_Click then enables them.
            adj.setListIndex(30);
            adj.setEnabled(false);
        }
        mGammaFactor = 1.0f;
        SetStepButtons(cboGamma(0), cmdGamma);
        break;
    case 5:
        mFadePercent = 0;
        cboFade->Clear();
        // Twenty entries, 0 to 95 in steps of 5; a complete fade of 100 is not offered.
        for (int32_t v = 0; v <= 95; v += 5)
            cboFade->AddItem(QString::number(v));
        cboFade->setListIndex(0);
        cboGradientFadeDirection->Clear();
        // The order is part of the meaning: RunPanelFilter passes the entry's position plus one as
        // the direction, so a new text must not be put in between.
        for (const char *t : {"Top to bottom", "Bottom to top", "Left to right", "Right to left"})
            cboGradientFadeDirection->AddItem(QString::fromLatin1(t));
        cboGradientFadeDirection->setListIndex(0);
        cboGradientFadeType->Clear();
        // RunPanelFilter tests for entry 1 by position and then calls Fade2 in place of Fade.
        for (const char *t : {"No Shade Complement", "With Shade Complement"})
            cboGradientFadeType->AddItem(QString::fromLatin1(t));
        cboGradientFadeType->setListIndex(0);
        SetStepButtons(*cboFade, cmdAdjFade);
        break;
    default:
        break;
    }
    if (ckbExcludeColor.Enabled())
        ckbExcludeColor.setValue(0);
    mExcludeColor = -1;
    // Has to be cleared before the simulated click, which does nothing while busy_ is set. Because
    // the box was just unticked, that click changes the swatch but ends with mExcludeColor back at
    // -1.
    busy_ = false;
    // As a right click on the miniature's first pixel: the swatch takes its colour.
    picMiniature_MouseUp(ui::vbRightButton, 0, 0, 0);
}

// Puts the panel back to its neutral values and shows the unfiltered sample. Soften and sharpen
// start no preview when the exclusion is reset, so for them the repaint below is what removes the
// old result.
void frmQvFilter::Restore() {
    InitFilterPanel();
    if (!IsLoaded() || busy_)
        return;
    busy_ = true;
    StretchSample();
    PaintResult();
    busy_ = false;
}

void frmQvFilter::cmdUndo_Click() {
    if (busy_)
        return;
    Restore();
}

// ---- the excluded colour and the full-size view ---------------------------------------------------

void frmQvFilter::picMiniature_MouseUp(int16_t Button, int16_t, float x, float y) {
    if (Button != ui::vbRightButton || !ckbExcludeColor.Enabled() || busy_)
        return;
    // The miniature shows the unfiltered sample, so the colour picked is one of the original and
    // not of the result.
    const int32_t c = picMiniature.Point(x, y);
    if (c < 0)
        return; // outside the picture: nothing picked
    picExcludeColor.setBackColor(c & 0xFFFFFF);
    // This value lasts just until the next call, which keeps it if the box is ticked and sets -1
    // if not. A pick with the box unticked thus prepares the swatch for later.
    mExcludeColor = c & 0xFFFFFF;
    ckbExcludeColor_Click();
}

// The same pick as on the miniature, but from the full-size view, where colours are not blended by
// scaling. It needs the right button, 2, and a colour that is not negative.
void frmQvFilter::ucViewportA1_NotifyClickData(int32_t inButton, int32_t, int32_t, int32_t inColor) {
    if (!ckbExcludeColor.Enabled() || inButton != 2 || inColor < 0 || busy_)
        return;
    picExcludeColor.setBackColor(inColor & 0xFFFFFF);
    mExcludeColor = inColor & 0xFFFFFF;
    ckbExcludeColor_Click();
}

void frmQvFilter::ckbExcludeColor_Click() {
    if (busy_)
        return;
    // -1 stands for no exclusion everywhere in this window. The swatch keeps its colour while the
    // box is unticked, so ticking it again brings the same colour back.
    mExcludeColor = ckbExcludeColor.Value() == 1 ? picExcludeColor.BackColor() : -1;
    switch (gDialogMode) {
    case 0:
        PreviewBrightenDarken();
        break;
    case 3:
        PreviewContrast();
        break;
    case 4:
        PreviewGamma();
        break;
    case 5:
        PreviewFade();
        break;
    default:
        break; // soften and sharpen take the new value at their next preview
    }
}

void frmQvFilter::ckbShowFullSize_Click() {
    // Switches visibility and nothing else: neither the sample nor the filter is touched, so this
    // handler has no busy_ check.
    if (ckbShowFullSize.Value() == 1) {
        picMiniatureContainer.setVisible(false);
        ucViewportA1.setVisible(true);
        ucViewportA1.ViewportResize();
    } else {
        picMiniatureContainer.setVisible(true);
        ucViewportA1.setVisible(false);
    }
}

// ---- progress -----------------------------------------------------------------------------------

void frmQvFilter::Filtertemp_Progress(int32_t inPercent) {
    // Previews report here too, but they just set the value. The forced painting below is for the
    // full-size run.
    Progress.setValue(inPercent);
    // During the full-size run nothing else reaches the screen: the bar is painted at once, about
    // once a frame.
    if (fullSizeRun_ && inPercent != lastShownPercent_ &&
        (!shownClock_.isValid() || shownClock_.elapsed() >= 16)) {
        // Remembering the percentage and restarting the clock keeps painting rare: many reports in
        // one 16 ms span, or repeated reports of the same percentage, cost no repaint.
        lastShownPercent_ = inPercent;
        shownClock_.start();
        // repaint() draws at once, whereas update() would wait for the event loop, which does not
        // turn during the run.
        if (QWidget *w = Progress.widget(); w && w->isVisible())
            w->repaint();
    }
}

void frmQvFilter::Filtertemp_ProgressEnd() {
    Progress.setValue(0);
}

// ---- panel 0 ------------------------------------------------------------------------------------

void frmQvFilter::hsrBrightenDarken_Change() {
    if (busy_)
        return;
    // Slider and list set each other. With busy_ held, the list's own Click returns at once, so
    // there is no endless exchange and no second preview.
    busy_ = true;
    cboBrightenDarken->setListIndex(hsrBrightenDarken->Value() + 50);
    busy_ = false;
    // Called after busy_ is cleared, since the preview makes a run of its own.
    PreviewBrightenDarken();
}

// While the thumb is dragged the list text follows it, but the preview waits for Change, so
// dragging stays light.
void frmQvFilter::hsrBrightenDarken_Scroll() {
    if (busy_)
        return;
    busy_ = true;
    cboBrightenDarken->setListIndex(hsrBrightenDarken->Value() + 50);
    busy_ = false;
}

void frmQvFilter::cboBrightenDarken_Click() {
    if (busy_)
        return;
    busy_ = true;
    // The texts are whole numbers, so rounding merely guards the conversion from double: "-20"
    // sets the slider to -20.
    hsrBrightenDarken->setValue(int32_t(std::nearbyint(Val(ListText(*cboBrightenDarken)))));
    busy_ = false;
    PreviewBrightenDarken();
}

// ---- step buttons and panels 1, 2 -------------------------------------------------------------

void frmQvFilter::SetStepButtons(ui::ComboBox &inList, ui::ControlArray<ui::CommandButton> &inButtons) {
    const int32_t i = inList.ListIndex(), n = inList.ListCount();
    inButtons(0).setEnabled(i < n - 1);
    inButtons(1).setEnabled(i > 0);
}

void frmQvFilter::StepList(ui::ComboBox &inList, int16_t Index) {
    // Button 0 steps towards the end of the list and button 1 towards its start. Any other index
    // steps nothing and just moves the focus.
    if (Index == 0 || Index == 1)
        StepListIndex(inList, Index == 0);
    if (IsLoaded())
        cmdProceed.SetFocus();
}

void frmQvFilter::cboSoften_Click() {
    if (busy_)
        return;
    // The buttons are brought up to date from the new position before the preview, so they are
    // right even when the preview has nothing to show.
    SetStepButtons(*cboSoften, cmdSoften);
    PreviewSoften();
}

void frmQvFilter::cmdSoften_Click(int16_t Index) {
    if (busy_)
        return;
    StepList(*cboSoften, Index);
}

void frmQvFilter::cboSharpen_Click() {
    if (busy_)
        return;
    SetStepButtons(*cboSharpen, cmdSharpen);
    PreviewSharpen();
}

void frmQvFilter::cmdSharpen_Click(int16_t Index) {
    if (busy_)
        return;
    StepList(*cboSharpen, Index);
}

// ---- panel 3 ------------------------------------------------------------------------------------

void frmQvFilter::hsrContrast_Change() {
    if (busy_)
        return;
    busy_ = true;
    // Position 13 is entry 12, "0.3". The factor is then read from that text, so list, slider and
    // stored factor agree.
    cboContrast->setListIndex(hsrContrast->Value() - 1);
    mContrastFactor = float(Val(ListText(*cboContrast)));
    busy_ = false;
    PreviewContrast();
}

// Moves the list text along with the thumb. mContrastFactor keeps its old value until Change
// arrives and reads the new one.
void frmQvFilter::hsrContrast_Scroll() {
    if (busy_)
        return;
    busy_ = true;
    cboContrast->setListIndex(hsrContrast->Value() - 1);
    busy_ = false;
}

void frmQvFilter::cboContrast_Click() {
    if (busy_)
        return;
    busy_ = true;
    // The reverse of the slider's handler: entry 12 puts the slider at 13. busy_ keeps
    // hsrContrast_Change from answering.
    hsrContrast->setValue(cboContrast->ListIndex() + 1);
    mContrastFactor = float(Val(ListText(*cboContrast)));
    busy_ = false;
    PreviewContrast();
}

// ---- panel 4 ------------------------------------------------------------------------------------

void frmQvFilter::cboGamma_Click(int16_t) {
    if (busy_)
        return;
    mGammaFactor = float(Val(ListText(cboGamma(0))));
    // Comparing with 1.0 exactly works here, since the text "1" converts to precisely that value.
    // At gamma 1 the channel lists are disabled but keep their entries, and Proceed makes no run
    // even if they are not 0.
    for (int16_t i = 1; i <= 3; ++i)
        cboGamma(i).setEnabled(mGammaFactor != 1.0f);
    SetStepButtons(cboGamma(0), cmdGamma);
    PreviewGamma();
}

void frmQvFilter::cmdGamma_Click(int16_t Index) {
    if (busy_)
        return;
    StepList(cboGamma(0), Index);
}

// ---- panel 5 ------------------------------------------------------------------------------------

void frmQvFilter::cboFade_Click() {
    if (busy_)
        return;
    mFadePercent = int16_t(std::nearbyint(Val(ListText(*cboFade))));
    SetStepButtons(*cboFade, cmdAdjFade);
    PreviewFade();
}

void frmQvFilter::cmdAdjFade_Click(int16_t Index) {
    if (busy_)
        return;
    StepList(*cboFade, Index);
}

void frmQvFilter::ckbApplyGradientFade_Click() {
    cboFade_Click();
}

void frmQvFilter::cboGradientFadeDirection_Click() {
    // While the gradient is off the filter is given -1 and the chosen direction is not used, so
    // there would be nothing new to show.
    if (ckbApplyGradientFade->Value() == 1)
        cboFade_Click();
}

void frmQvFilter::cboGradientFadeType_Click() {
    if (ckbApplyGradientFade->Value() == 1)
        cboFade_Click();
}

// ---- Proceed ------------------------------------------------------------------------------------

bool frmQvFilter::ProceedFullSize() {
    IDialogImageHost *host = ActiveImageHost();
    clsDIB *image = host ? &host->HostImage().Viewport.DIB : nullptr;
    if (!image || image->DIBhDIB() == 0 || mWorkWidth <= 0 || mWorkHeight <= 0)
        return false;
    // Gives up the small sample first: its memory is free again before a possible full-size copy
    // is made, and the same member then holds that copy.
    mDIBsample.ClearUp();
    // From here Filtertemp_Progress paints the bar itself. -1 is no valid percentage, so a first
    // report of 0 still counts as a change.
    fullSizeRun_ = true;
    lastShownPercent_ = -1;
    shownClock_.start();
    bool done = false;
    // The usual case. The working size comes from globals read when the window opened, so it is
    // checked against the bitmap that is there now.
    if (image->DIBWidth() == mWorkWidth && image->DIBHeight() == mWorkHeight) {
        // A run goes from start to end on this thread without yielding, so nothing can leave it
        // half-done: the image itself carries it, which spares copying it out and back.
        RunPanelFilter(*image);
        done = true;
    } else if (mDIBsample.CreateBlankDIB(mWorkWidth, mWorkHeight)) {
        // A working size of its own: a white copy of that size carries the run and is written back
        // at the top-left corner.
        mDIBsample.PaintFromDIBtoDIB(*image, mDIBsample, 0, 0);
        RunPanelFilter(mDIBsample);
        // A Cancel that came while it ran leaves the image as it was.
        done = !CancelRequested();
        if (done)
            image->PaintFromDIBtoDIB(mDIBsample, *image, 0, 0);
    }
    // Without memory for the copy nothing is written back: the image stays as it was.
    fullSizeRun_ = false;
    return done;
}

void frmQvFilter::cmdProceed_Click() {
    // A second click during a run, or a click while the window is otherwise busy, ends here and
    // changes no global.
    if (!BeginRun())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The pointer stays with the window while it runs (where the platform can grab it).
    QWidget *grab = window();
    // Remembered in a variable so that the mouse is released below exactly when it was grabbed,
    // even if the window's visibility changes meanwhile.
    const bool grabbed =
        grab && grab->isVisible() && QGuiApplication::platformName() != QStringLiteral("offscreen");
    if (grabbed)
        grab->grabMouse();
    // Starts out as cancelled. A branch has to set 0 itself once it has a result, so a neutral
    // setting, a failed copy or an unknown mode all end as Cancel without code of their own.
    gCancelFlag = -1;

    switch (gDialogMode) {
    // Panel 0 does not filter the image here. It hands the percentage and the excluded colour back
    // through globals.
    case 0: {
        gDialogString.clear();
        gDesignatedColor = -1;
        const double factor = Val(ListText(*cboBrightenDarken));
        if (factor != 0.0) {
            if (ckbExcludeColor.Value() == 1)
                gDesignatedColor = picExcludeColor.BackColor();
            // The text is the percentage as listed, for example "-20", and not the fraction -0.2
            // that the preview passes to its filter.
            gDialogString = QString::number(factor, 'g', 6);
            gCancelFlag = 0;
        }
        break;
    }
    case 1:
    case 2: {
        // Level 0 means no change, so the full-size run is skipped and the window ends as
        // cancelled.
        const int32_t level = int32_t(Val(ListText(gDialogMode == 1 ? *cboSoften : *cboSharpen)));
        if (level >= 1 && ProceedFullSize())
            gCancelFlag = 0;
        break;
    }
    case 3:
        // The factor comes from the text "0" or from the reset value, and both are exactly zero,
        // so the direct comparison holds.
        if (mContrastFactor != 0.0f && ProceedFullSize())
            gCancelFlag = 0;
        break;
    case 4:
        if (mGammaFactor != 1.0f && ProceedFullSize())
            gCancelFlag = 0;
        break;
    case 5:
        if (mFadePercent >= 1 && ProceedFullSize())
            gCancelFlag = 0;
        break;
    default:
        break;
    }
    if (CancelRequested()) {
        // Cancel came during the run: nothing handed back.
        gCancelFlag = -1;
        // In mode 0 the result lives in these two globals as well as in the flag, so they are
        // taken back too.
        if (gDialogMode == 0) {
            gDialogString.clear();
            gDesignatedColor = -1;
        }
    }
    mDIBsample.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    if (grabbed)
        grab->releaseMouse();
    // Both are cleared before Unload, so that the window closes as an idle one and no earlier
    // Cancel is still waiting.
    busy_ = false;
    cancelPending_ = false;
    // gCancelFlag is global, and closing the window can change it. The result is therefore kept
    // here and written again after Unload, where the opener reads it.
    const int16_t result = gCancelFlag;
    Unload();
    gCancelFlag = result;
}
