// The colour theme window.
#include "dialogs/effects/frmQvColorTheme.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "controls/ucProgress.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kWidth = 552, kHeight = 382;
// The "Use HLS" frame, the strip at its right edge, the preview frame right of it.
constexpr int32_t kFrameW = 264, kSampleLeft = 284;
// The height matches the hue scale of DrawHueStrip, which has 40 rows to each 60 degrees, so 240
// rows make one full circle.
constexpr int32_t kStripW = 27, kStripH = 240;

// A small arrow for the step buttons, pointing up or down.
gdi::PicturePtr Arrow(bool inUp) {
    QImage img(9, 5, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (inUp)
        p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(8, 4), QPoint(4, 0)}));
    else
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 4)}));
    // The painter has to let go of the image before the image is turned into a picture.
    p.end();
    return ui::Pictures::FromQImage(img);
}

// Two is a minimum width: 10 gives "0A" and 200 gives "C8". Callers pass single bytes, so the
// result stays at two digits.
QString Hex2(int32_t v) {
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Builds what lasts for the life of the window: controls, places, captions and handlers. What
// belongs to one opening, such as the list entries and the preview, is set in Form_Activate.
// Members are constructed in the order the header declares them, so fraHLS exists before the
// controls that take it as their parent, and picHue before its marker.
frmQvColorTheme::frmQvColorTheme()
    : SampleDialog(QStringLiteral("frmQvColorTheme"), QStringLiteral("Set Color Theme"), kWidth, kHeight),
      fraHLS(*this, QStringLiteral("fraHLS")), picHue(fraHLS, QStringLiteral("picHue")),
      shpColorTheme(picHue, QStringLiteral("shpColorTheme")),
      lblSelectedHue(fraHLS, QStringLiteral("lblSelectedHue")),
      cboLumination(fraHLS, QStringLiteral("cboLumination"), 2),
      cboSaturation(fraHLS, QStringLiteral("cboSaturation"), 2),
      lblRemarks(*this, QStringLiteral("lblRemarks")),
      lblUseHLSorRGB(*this, QStringLiteral("lblUseHLSorRGB")), cmdUseRGB(*this, QStringLiteral("cmdUseRGB")) {
    // The window shows progress on its own bar, not on the strip of the base.
    picProgressContainer.setVisible(false);
    // Created here because the header only forward-declares ucProgress. The destructor is defined
    // in this file for the same reason: unique_ptr needs the complete type to delete it.
    ucProgress1 = std::make_unique<ucProgress>(*this, QStringLiteral("ucProgress1"));
    ucProgress1->Move(0, kHeight - 16, kWidth, 16);
    ucProgress1->setValue(0);

    fraHLS.setCaption(QStringLiteral("Use HLS"));
    fraHLS.Move(10, 8, kFrameW, 296);
    // Inside the frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Turns pixel places into twips for the children of the frame. At 15 twips a pixel, a width of
    // 27 becomes 405.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };

    picHue.setBorderStyle(0);
    picHue.setScaleMode(ui::vbPixels);
    picHue.setAutoRedraw(true);
    picHue.setBackColor(0xFFFFFF);
    // The strip starts at 264 - 27 - 10 = 227, to the right of the labels, which end at 218.
    place(picHue, kFrameW - kStripW - 10, 28, kStripW, kStripH);
    shpColorTheme.setShape(0);
    shpColorTheme.setBorderColor(0xFFFFFF);
    // In pixels, unlike the strip itself, because picHue has been given the pixel scale above.
    shpColorTheme.Move(0, 0, kStripW - 1, 4);

    // Labels 2, 3, 4 and 7 start empty and are filled at run time: the hue in degrees, the picked
    // colour, its CMYK values and the colour under the pointer. Label 2 also serves as a flag, as
    // ListChanged takes its text as the sign that a hue has been picked.
    const struct {
        int16_t index;
        int x, y, w, h;
        const char *caption;
    } labels[] = {
        {0, 10, 24, 208, 18, "Colorize non-grayscale pixels"},
        {1, 10, 48, 208, 18, "Click to select Hue --->"},
        {2, 10, 104, 208, 16, ""},
        {3, 10, 122, 208, 16, ""},
        {4, 10, 140, 208, 16, ""},
        {5, 10, 166, 208, 16, "Lumination % of standard at 120"},
        {6, 10, 214, 208, 16, "Saturation % of 240"},
        {7, 10, 264, 208, 16, ""},
    };
    for (const auto &l : labels) {
        ui::Label &lab = lblColorTheme.Add(l.index, fraHLS);
        place(lab, l.x, l.y, l.w, l.h);
        lab.setCaption(QString::fromLatin1(l.caption));
    }
    place(lblSelectedHue, 10, 72, 60, 26);
    lblSelectedHue.setBorderStyle(1);
    lblSelectedHue.setBackColor(0xFFFFFF);
    place(cboLumination, 10, 184, 70, 22);
    place(cboSaturation, 10, 232, 70, 22);
    const gdi::PicturePtr up = Arrow(true), down = Arrow(false);
    // Two buttons of 11 pixels stacked beside each list fill its height of 22. Index 0 is the up
    // arrow and 1 the down arrow, which the click handlers and UpdateStepButtons rely on.
    for (auto *pair : {&cmdUpDownL, &cmdUpDownS}) {
        const int y = pair == &cmdUpDownL ? 184 : 232;
        for (int16_t i = 0; i < 2; ++i) {
            ui::CommandButton &b = pair->Add(i, fraHLS);
            place(b, 84, y + i * 11, 20, 11);
            b.setStyle(1);
            b.setPicture(i == 0 ? up : down);
        }
    }

    lblRemarks.Move(12, 310, 380, 16);
    lblRemarks.setCaption(QStringLiteral("Remarks:  Above hue strip based on Lum 50% and Sat 100%"));
    picSampleContainer.Move(kSampleLeft, 12, 258, 242);
    cmdUseRGB.Move(kSampleLeft - 2, 334, 84, 28);
    cmdUseRGB.setCaption(QStringLiteral("Use RGB"));
    cmdUseRGB.setToolTipText(QStringLiteral("As an alternative, but less satisfatory"));
    cmdCancel.Move(kSampleLeft + 86, 334, 84, 28);
    cmdProceed.Move(kSampleLeft + 174, 334, 84, 28);
    lblUseHLSorRGB.Move(kSampleLeft + 164, 312, 94, 16);
    lblUseHLSorRGB.setAlignment(2);

    picHue.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picHue_MouseDown(b, s, x, y); });
    picHue.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picHue_MouseMove(b, s, x, y); });
    cboLumination.Click.connect([this] { cboLumination_Click(); });
    cboSaturation.Click.connect([this] { cboSaturation_Click(); });
    cmdUpDownL.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDownL_Click(i); });
    cmdUpDownS.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDownS_Click(i); });
    cmdUseRGB.Click.connect([this] { cmdUseRGB_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    Filtertemp.onProgress = [this](int32_t p) { Filtertemp_Progress(p); };
    Filtertemp.onProgressEnd = [this] { Filtertemp_ProgressEnd(); };
}

frmQvColorTheme::~frmQvColorTheme() {
    // The handlers hold a pointer to this window, so they are taken off before its members are
    // destroyed.
    Filtertemp.onProgress = nullptr;
    Filtertemp.onProgressEnd = nullptr;
}

void frmQvColorTheme::Form_Activate() {
    // Set up once per opening: the colour dialog closing activates the window again.
    if (activated_)
        return;
    activated_ = true;
    // Filling the lists and selecting an entry can raise their Click. While busy_ is set,
    // ListChanged returns at once, so no preview runs on a half-prepared window.
    busy_ = true;
    cancelPending_ = false;
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    picSampleContainer.setScaleMode(ui::vbPixels);
    picSampleContainer.Move(kSampleLeft, 12, 258, 242);

    cboLumination.Clear();
    // Both lists run downwards, so index 0 is 100 percent and a higher index means a lower value:
    // index 15 is 85. Lumination ends at 50 with 51 entries, saturation at 0 with 101.
    for (int v = 100; v >= 50; --v)
        cboLumination.AddItem(QString::number(v));
    cboLumination.setListIndex(0);
    // Set by hand, because ListChanged does not reach UpdateStepButtons while busy_ is set. The
    // first entry has nothing above it.
    cmdUpDownL(0).setEnabled(false);
    cboSaturation.Clear();
    for (int v = 100; v >= 0; --v)
        cboSaturation.AddItem(QString::number(v));
    cboSaturation.setListIndex(0);
    cmdUpDownS(0).setEnabled(false);

    // Has to come before the size of picSample is read below, since that size becomes the size of
    // both preview images.
    FitPictureInFrame(picSampleContainer, picSample, gImageWidth, gImageHeight, false);
    DrawHueStrip(0.5f, 1.0f);

    // reduced_ keeps the unfiltered stretched image and sample_ is the copy the filter works on.
    // Without a document image both stay empty, and the preview methods then skip the filter.
    sample_.ClearUp();
    reduced_.ClearUp();
    const int32_t w = int32_t(picSample.ScaleWidth()), h = int32_t(picSample.ScaleHeight());
    clsDIB *doc = HostDIB();
    if (doc && doc->DIBhDIB() && w > 0 && h > 0 && reduced_.CreateBlankDIB(w, h)) {
        reduced_.StretchPaintFromDIBtoDIB(*doc, reduced_);
        if (sample_.CreateBlankDIB(w, h))
            sample_.PaintFromDIBtoDIB(reduced_, sample_);
    }
    ShowPreview(sample_);

    // Emptying label 2 also withdraws the hue of an earlier opening: changes in the lists start no
    // preview until a new one is picked.
    for (int16_t i : {2, 3, 4, 7})
        lblColorTheme(i).setCaption(QString());
    lblUseHLSorRGB.setCaption(QString());
    useRGB_ = false;
    // Proceed stays off until a preview has run, so there is a chosen theme to apply.
    cmdProceed.setEnabled(false);
    busy_ = false;
}

// Paints one hue to a row. The filter counts hue in units of 60 degrees starting at -1, so row 0
// is -1, row 40 is 0 and row 80 is 1, that is 60 degrees.
void frmQvColorTheme::DrawHueStrip(float inLightness, float inSaturation) {
    picHue.setPicture(nullptr);
    picHue.Cls();
    const gdi::HDC dc = picHue.hDC();
    const int32_t w = int32_t(picHue.ScaleWidth()), h = int32_t(picHue.ScaleHeight());
    for (float k = -40.0f; k <= 200.0f; k += 1.0f) {
        const int32_t row = int32_t(k) + 40;
        // The loop has 241 steps for a strip of 240 rows; the last, which would repeat the hue of
        // row 0 one full circle on, is dropped here.
        if (row >= h)
            break;
        int32_t r = 0, g = 0, b = 0;
        Filtertemp.HLSToRGB(k / 40.0f, inLightness, inSaturation, r, g, b);
        // Red sits in the low byte and blue in the third, the order in which the other methods
        // take a colour apart again.
        const gdi::COLORREF c = gdi::COLORREF(r | g << 8 | b << 16);
        for (int32_t x = 0; x < w; ++x)
            gdi::SetPixelV(dc, x, row, c);
    }
    picHue.Refresh();
}

// Takes red from the low byte: 0x0AC8 reads "RGB (200, 10, 0)  or C8, 0A, 00".
QString frmQvColorTheme::RGBReadout(int32_t inColor) {
    const int32_t r = inColor & 0xFF, g = (inColor >> 8) & 0xFF, b = (inColor >> 16) & 0xFF;
    return QStringLiteral("RGB (%1, %2, %3)  or %4, %5, %6")
        .arg(r)
        .arg(g)
        .arg(b)
        .arg(Hex2(r), Hex2(g), Hex2(b));
}

// The largest channel sets K and gets no ink of its own. For (200, 10, 90) that gives K 55, C 0, M
// 190 and Y 110; black gives K 255 and zeros, with no division to guard.
void frmQvColorTheme::ColorToCMYK(int32_t R, int32_t G, int32_t B, float &C, float &M, float &Y, float &K) {
    const int32_t mx = std::max({R, G, B});
    K = float(255 - mx);
    C = float(mx - R);
    M = float(mx - G);
    Y = float(mx - B);
}

// Moves the marker and shows the colour under the pointer, but chooses nothing; that takes a
// click.
void frmQvColorTheme::picHue_MouseMove(int16_t, int16_t, float X, float Y) {
    const double w = picHue.ScaleWidth(), h = picHue.ScaleHeight();
    if (X <= 0 || X >= w || Y <= 0 || Y > h)
        return;
    // Keeps the marker inside the strip. With a height of 240 and a marker of 4, Y counts from 2
    // to 236, so the marker's top runs from 1 to 235 and its lower edge ends at 239.
    const double mh = shpColorTheme.Height();
    if (Y < mh / 2 || Y > h - mh)
        return;
    shpColorTheme.Move(0, Y - 1, w - 1, 4);
    const int32_t c = picHue.Point(X, Y);
    if (c >= 0)
        lblColorTheme(7).setCaption(RGBReadout(c));
}

// Once the pointer is over the form itself, the readout for the strip no longer applies. The
// picked colour stays readable in label 3.
void frmQvColorTheme::Form_MouseMove(int16_t, int16_t, float, float) {
    lblColorTheme(7).setCaption(QString());
}

void frmQvColorTheme::picHue_MouseDown(int16_t, int16_t, float X, float Y) {
    if (busy_)
        return;
    const int32_t c = picHue.Point(X, Y);
    if (c < 0)
        return; // not over the strip's image
    const int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    lblSelectedHue.setBackColor(c);
    // Lets the swatch show the new colour before the preview starts. Other handlers can run in
    // here too, which is why busy_ is tested a second time.
    ui::DoEvents();
    if (busy_)
        return; // a run began meanwhile
    lblColorTheme(7).setCaption(RGBReadout(c));
    // Label 7 changes with the next pointer move, so the picked colour gets its own copy.
    lblColorTheme(3).setCaption(lblColorTheme(7).Caption());
    float h = 0, l = 0, s = 0;
    Filtertemp.RGBToHLS(r, g, b, h, l, s);
    // Only the hue is kept. Lightness and saturation come from the two lists, not from the strip's
    // colour.
    hue_ = h;
    // Hues below 0 are brought into the usual circle: -1 becomes -60 and then 300 degrees.
    float d = h * 60.0f;
    if (d < 0)
        d += 360.0f;
    lblColorTheme(2).setCaption(QStringLiteral("Hue: ") + QString::number(int32_t(std::floor(d))));
    float C = 0, M = 0, Yc = 0, K = 0;
    ColorToCMYK(r, g, b, C, M, Yc, K);
    auto n = [](float v) { return QString::number(int32_t(std::nearbyint(v))); };
    lblColorTheme(4).setCaption(QStringLiteral("CMYK: C=") + n(C) + QStringLiteral("  M=") + n(M) +
                                QStringLiteral("  Y=") + n(Yc) + QStringLiteral("  K=") + n(K));
    // The flag has to agree with the preview that follows, because Proceed chooses between HLS and
    // RGB by it.
    useRGB_ = false;
    lblUseHLSorRGB.setCaption(QStringLiteral("(Use HLS)"));
    PreviewThemeHLS();
}

void frmQvColorTheme::ListChanged(ui::ComboBox &inList, ui::ControlArray<ui::CommandButton> &inButtons) {
    if (busy_)
        return;
    // Without a picked hue there is nothing to preview, and an RGB theme already in force stays.
    // With one, a change in either list switches back from RGB to HLS.
    if (!lblColorTheme(2).Caption().isEmpty()) {
        useRGB_ = false;
        lblUseHLSorRGB.setCaption(QStringLiteral("(Use HLS)"));
        PreviewThemeHLS();
    }
    picHue.SetFocus();
    UpdateStepButtons(inList, inButtons);
}

void frmQvColorTheme::UpdateStepButtons(ui::ComboBox &inList,
                                        ui::ControlArray<ui::CommandButton> &inButtons) {
    // Index 0 is 100 percent, so the up arrow has no further to go there; the down arrow stops at
    // the last entry, 50 for lumination and 0 for saturation.
    const int32_t i = inList.ListIndex();
    inButtons(0).setEnabled(i != 0);
    inButtons(1).setEnabled(i != inList.ListCount() - 1);
}

void frmQvColorTheme::cboLumination_Click() {
    ListChanged(cboLumination, cmdUpDownL);
}

void frmQvColorTheme::cboSaturation_Click() {
    ListChanged(cboSaturation, cmdUpDownS);
}

void frmQvColorTheme::cmdUpDownL_Click(int16_t Index) {
    // The down arrow passes true. As the list runs from 100 downwards, a step down it lowers the
    // percentage.
    StepListIndex(cboLumination, Index == 1);
    picHue.SetFocus();
}

void frmQvColorTheme::cmdUpDownS_Click(int16_t Index) {
    StepListIndex(cboSaturation, Index == 1);
    picHue.SetFocus();
}

void frmQvColorTheme::cmdUseRGB_Click() {
    if (busy_)
        return;
    clsQvDialog own;
    // Uses the shared dialog object if there is one, else the local one, which lives until this
    // method returns.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    int32_t color = 0;
    const int32_t chosen = dlg.ShowColor(int32_t(hWnd()), color, true, 0);
    // A negative result means that no colour was chosen; the theme in force and its preview stay
    // as they are.
    if (chosen < 0)
        return;
    themeR_ = chosen & 0xFF;
    themeG_ = (chosen >> 8) & 0xFF;
    themeB_ = (chosen >> 16) & 0xFF;
    useRGB_ = true;
    lblUseHLSorRGB.setCaption(QStringLiteral("(Use RGB)"));
    PreviewThemeRGB();
}

float frmQvColorTheme::ListPercent(const ui::ComboBox &inList) const {
    // Gives the percentage as shown, 85 for "85", not a fraction like the arguments of
    // DrawHueStrip. Text that is not a number would give 0.
    return inList.Text().toFloat();
}

void frmQvColorTheme::ApplyTheme(clsDIB &ioImage) {
    if (useRGB_)
        Filtertemp.ColorTheme_RGB(ioImage, themeR_, themeG_, themeB_);
    else
        Filtertemp.ColorTheme_HLS(ioImage, hue_, ListPercent(cboLumination), ListPercent(cboSaturation));
}

// Previews with the current hue and list values without looking at useRGB_, so callers clear that
// flag first if Proceed is to apply the same theme. When BeginRun refuses, it returns without
// calling EndRun.
void frmQvColorTheme::PreviewThemeHLS() {
    if (!BeginRun())
        return;
    if (reduced_.DIBhDIB()) {
        // Each preview starts again from the unfiltered copy; otherwise one theme would be laid
        // over the last.
        sample_.PaintFromDIBtoDIB(reduced_, sample_);
        Filtertemp.ColorTheme_HLS(sample_, hue_, ListPercent(cboLumination), ListPercent(cboSaturation));
    }
    ShowPreview(sample_);
    cmdProceed.setEnabled(true);
    EndRun();
}

// The RGB counterpart. The caller has stored the three channels and set useRGB_ beforehand, so
// that Proceed repeats what is shown here.
void frmQvColorTheme::PreviewThemeRGB() {
    if (!BeginRun())
        return;
    if (reduced_.DIBhDIB()) {
        sample_.PaintFromDIBtoDIB(reduced_, sample_);
        Filtertemp.ColorTheme_RGB(sample_, themeR_, themeG_, themeB_);
    }
    ShowPreview(sample_);
    cmdProceed.setEnabled(true);
    EndRun();
}

void frmQvColorTheme::cmdProceed_Click() {
    if (busy_)
        return;
    cmdProceed.setEnabled(false);
    BeginRun();
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The small preview image is given up and sample_ serves as the full-size work copy from here
    // on.
    sample_.ClearUp();
    clsDIB *doc = HostDIB();
    // Without a full-size work copy nothing can be applied: the image stays as it was (Cancel).
    bool done = doc && doc->DIBhDIB() && sample_.CreateBlankDIB(gImageWidth, gImageHeight);
    if (done) {
        // The filter works on the copy and the document is written only at the end, so a run
        // broken off halfway leaves no partly coloured image.
        sample_.PaintFromDIBtoDIB(*doc, sample_);
        // Set just around the filter call, as it makes Filtertemp_Progress handle waiting events.
        // That is how a Cancel can arrive during the run and be found by CancelRequested below.
        fullSize_ = true;
        ApplyTheme(sample_);
        fullSize_ = false;
        // A Cancel or the close box during the run leaves the image untouched.
        done = !CancelRequested();
        if (done)
            doc->PaintFromDIBtoDIB(sample_, *doc);
    }
    // Frees the full-size copy whether or not the run succeeded.
    sample_.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    busy_ = false;
    Finish(done);
}

void frmQvColorTheme::Filtertemp_Progress(int32_t inPercent) {
    // Previews come through here as well, but without handling events, so no other handler can cut
    // in on them at this point.
    ucProgress1->setValue(inPercent);
    // During the full-size run the bar moves on the screen and Cancel is heard.
    if (fullSize_)
        ui::DoEvents();
}

void frmQvColorTheme::Filtertemp_ProgressEnd() {
    ucProgress1->setValue(0);
}

// Frees both preview images and clears activated_, so that the next opening goes through the whole
// setup in Form_Activate again, with the document image of that moment.
void frmQvColorTheme::Form_Unload(int16_t &) {
    ReleaseSample();
    reduced_.ClearUp();
    activated_ = false;
}
