// The single-line text window: its settings, its two samples and the final render.
#include "dialogs/text/frmQvTextPro.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "platform/gdi/FontFaces.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns one line of text into a picture and a matching mask and hands both to the window that
// asked for them. Form_Load checks the stored settings and fills the controls from them; the
// handlers write choices back and redraw the sample through Preview. Proceed runs Render, which
// measures, draws, rotates, trims, adds the margin and builds the mask. White marks background
// through this chain, so white text or borders are swapped for other colours. mBusy keeps handlers
// from answering changes the code makes itself, and picTemp and picTemp2 are shared scratch boxes
// whose contents do not last.
constexpr int32_t kWhite = 0xFFFFFF;
// Colours are 0x00BBGGRR, which makes 0xFF0000 blue. kGrey and kHighlight are the dark and light
// edges of the raised and sunken styles, and kBlue replaces white while Render draws.
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kHighlight = 0xFFEEFF;
constexpr int32_t kBlue = 0xFF0000;

// A system colour reference (high bit set) resolved, any other value unchanged.
int32_t ResolveColor(int32_t c) {
    // The low 31 bits are the system colour's index: 0x8000000F asks GetSysColor for 15.
    if (uint32_t(c) & 0x80000000u)
        return int32_t(gdi::GetSysColor(int(uint32_t(c) & 0x7FFFFFFFu)));
    return c;
}

// The number of a list's text rounded (halves to even).
int32_t ListNumber(const ui::ComboBox &inList) {
    return int32_t(std::nearbyint(inList.Text().trimmed().toDouble()));
}

} // namespace

frmQvTextPro::frmQvTextPro()
    : TextWindow(QStringLiteral("frmQvTextPro")), txbTextEntry(*this, QStringLiteral("txbTextEntry")),
      lblWriteText(*this, QStringLiteral("lblWriteText")),
      cboTextWriteStyle(*this, QStringLiteral("cboTextWriteStyle"), 2),
      ckbSuspendClearType(*this, QStringLiteral("ckbSuspendClearType")),
      picSample(*this, QStringLiteral("picSample")), cmdBackColor(*this, QStringLiteral("cmdBackColor")),
      picTextWriteAngleSampleBgd(*this, QStringLiteral("picTextWriteAngleSampleBgd")),
      picTextWriteAngleSample(*this, QStringLiteral("picTextWriteAngleSample")),
      hsrTextWriteSampleAngle(*this, QStringLiteral("hsrTextWriteSampleAngle")),
      cboTextAngle(*this, QStringLiteral("cboTextAngle"), 2), cmd0(*this, QStringLiteral("cmd0")),
      cboFontName(*this, QStringLiteral("cboFontName"), 2),
      cmdTextColor(*this, QStringLiteral("cmdTextColor")),
      picTextColor(*this, QStringLiteral("picTextColor")),
      cboBorderThickness(*this, QStringLiteral("cboBorderThickness"), 2),
      cmdBorderColor(*this, QStringLiteral("cmdBorderColor")),
      picBorderColor(*this, QStringLiteral("picBorderColor")),
      cboMargin(*this, QStringLiteral("cboMargin"), 2), lblMargin(*this, QStringLiteral("lblMargin")),
      cboTranslucentPercent(*this, QStringLiteral("cboTranslucentPercent"), 2),
      lblTranslucent(*this, QStringLiteral("lblTranslucent")),
      cmdProceed(*this, QStringLiteral("cmdProceed")), cmdCancel(*this, QStringLiteral("cmdCancel")),
      picText(*this, QStringLiteral("picText")), picTextMask(*this, QStringLiteral("picTextMask")),
      picTemp(*this, QStringLiteral("picTemp")), picTemp2(*this, QStringLiteral("picTemp2")) {
    setCaption(QStringLiteral("Text"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form is sized in twips while its children are placed in pixels, hence the factor here
    // and the scale mode set first.
    setWidth(ui::Screen::TwipsPerPixelX() * 600);
    setHeight(ui::Screen::TwipsPerPixelY() * 390);

    lblWriteText.setCaption(QStringLiteral("Text entry"));
    place(lblWriteText, 10, 8, 120, 16);
    place(txbTextEntry, 10, 26, 580, 24);
    place(cboTextWriteStyle, 10, 60, 200, 22);
    ckbSuspendClearType.setCaption(QStringLiteral("Suspend antialiasing if any"));
    ckbSuspendClearType.setToolTipText(QStringLiteral("Applicable to Ordinary write style only"));
    place(ckbSuspendClearType, 220, 60, 240, 22);
    picSample.setScaleMode(ui::vbPixels);
    picSample.setAutoRedraw(true);
    picSample.setBorderStyle(1);
    place(picSample, 470, 60, 120, 96);
    cmdBackColor.setCaption(QStringLiteral("Background"));
    cmdBackColor.setToolTipText(
        QStringLiteral("Color dialog (to change background to make text visible here only)"));
    place(cmdBackColor, 470, 160, 120, 22);

    place(cboFontName, 10, 92, 200, 22);
    static const char *const kStyleHints[] = {"Bold", "Italic", ""};
    for (int16_t i = 0; i < 3; ++i) {
        ui::Image &b = imgFontStyle.Add(i, *this);
        b.setBorderStyle(1);
        // Appearance doubles as the button's state: 0 is up, 1 is down, toggled by
        // imgFontStyle_Click.
        b.setAppearance(0);
        b.setPicture(textwin::StyleButtonPicture(i));
        if (*kStyleHints[i])
            b.setToolTipText(QString::fromLatin1(kStyleHints[i]));
        place(b, 220 + 28 * i, 92, 22, 22);
    }

    optCustom.Add(0, *this).setCaption(QStringLiteral("Normal Font"));
    optCustom.Add(1, *this).setCaption(QStringLiteral("Customize"));
    place(optCustom(0), 10, 124, 110, 20);
    place(optCustom(1), 125, 124, 110, 20);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Positions inside the frames are in twips, so pixel values are multiplied up; at 15 twips per
    // pixel, x = 10 becomes 150.
    auto inFrame = [&](ui::Control &c, int x, int y, int w, int h) {
        c.Move(x * tx, y * ty, w * tx, h * ty);
    };
    // Both frames share one place; which of them is visible decides between point size and custom
    // size in the sample and in Proceed.
    for (int16_t i = 0; i < 2; ++i)
        place(fraFont.Add(i, *this), 10, 146, 232, 64);
    // Controls inside the frames are made here because their parent does not exist before
    // fraFont.Add.
    lblFontSize = std::make_unique<ui::Label>(fraFont(0), QStringLiteral("lblFontSize"));
    lblFontSize->setCaption(QStringLiteral("Font Size"));
    inFrame(*lblFontSize, 10, 22, 70, 18);
    cboFontSize = std::make_unique<ui::ComboBox>(fraFont(0), QStringLiteral("cboFontSize"), 2);
    inFrame(*cboFontSize, 84, 20, 70, 22);
    static const char *const kCustomCaptions[] = {"Width", "Height", "", "", "Pixels"};
    for (int16_t i = 0; i < 5; ++i)
        lblCustom.Add(i, fraFont(1)).setCaption(QString::fromLatin1(kCustomCaptions[i]));
    hsrWidth = std::make_unique<ui::HScrollBar>(fraFont(1), QStringLiteral("hsrWidth"));
    hsrHeight = std::make_unique<ui::HScrollBar>(fraFont(1), QStringLiteral("hsrHeight"));
    // Form_Load tests the stored width and height against these same limits before it applies
    // them.
    hsrWidth->setMin(9);
    hsrWidth->setMax(120);
    hsrHeight->setMin(12);
    hsrHeight->setMax(160);
    inFrame(lblCustom(0), 6, 16, 44, 18);
    inFrame(*hsrWidth, 52, 16, 120, 16);
    inFrame(lblCustom(2), 176, 16, 30, 18);
    inFrame(lblCustom(1), 6, 38, 44, 18);
    inFrame(*hsrHeight, 52, 38, 120, 16);
    inFrame(lblCustom(3), 176, 38, 30, 18);
    inFrame(lblCustom(4), 190, 2, 40, 14);

    cmdTextColor.setCaption(QStringLiteral("Text Color"));
    cmdTextColor.setToolTipText(QStringLiteral("Color dialog for text color"));
    place(cmdTextColor, 252, 124, 90, 22);
    picTextColor.setToolTipText(QStringLiteral("Selected text color"));
    place(picTextColor, 346, 124, 22, 22);
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdSelectedColor.Add(i, *this);
        b.setCaption(QStringLiteral("Selected"));
        b.setToolTipText(QStringLiteral("Current Selected Color on main screen"));
    }
    place(cmdSelectedColor(0), 372, 124, 80, 22);
    lblBorder.Add(0, *this).setCaption(QStringLiteral("Border thickness"));
    lblBorder.Add(1, *this).setCaption(QStringLiteral("Border Color"));
    place(lblBorder(0), 252, 158, 100, 18);
    place(cboBorderThickness, 356, 156, 50, 22);
    place(lblBorder(1), 252, 188, 100, 18);
    cmdBorderColor.setCaption(QStringLiteral("..."));
    cmdBorderColor.setToolTipText(QStringLiteral("Color dialog for border color"));
    place(cmdBorderColor, 356, 186, 36, 22);
    picBorderColor.setToolTipText(QStringLiteral("Selected border color"));
    place(picBorderColor, 396, 186, 22, 22);
    place(cmdSelectedColor(1), 422, 186, 80, 22);

    picTextWriteAngleSampleBgd.setScaleMode(ui::vbPixels);
    picTextWriteAngleSampleBgd.setAutoRedraw(true);
    picTextWriteAngleSampleBgd.setBackColor(kWhite);
    place(picTextWriteAngleSampleBgd, 10, 220, 100, 100);
    textwin::MakeWorkSurface(picTextWriteAngleSample);
    // The angle list matches these 721 positions: an angle a sits at index a + 360.
    hsrTextWriteSampleAngle.setMin(-360);
    hsrTextWriteSampleAngle.setMax(360);
    place(hsrTextWriteSampleAngle, 120, 232, 220, 18);
    cboTextAngle.setToolTipText(QStringLiteral("Text angle  (degrees)"));
    place(cboTextAngle, 346, 230, 70, 22);
    cmd0.setCaption(QStringLiteral("0"));
    place(cmd0, 420, 230, 30, 22);

    lblMargin.setCaption(QStringLiteral("Margin for text region"));
    place(lblMargin, 120, 272, 150, 18);
    place(cboMargin, 276, 270, 50, 22);
    lblTranslucent.setCaption(QStringLiteral("Opacity  %"));
    place(lblTranslucent, 120, 300, 150, 18);
    place(cboTranslucentPercent, 276, 298, 60, 22);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    place(cmdCancel, 400, 345, 90, 28);
    place(cmdProceed, 500, 345, 90, 28);
    for (ui::PictureBox *b : {&picText, &picTextMask, &picTemp, &picTemp2})
        textwin::MakeWorkSurface(*b);

    // Connected last, so that the setup above cannot start a handler while controls are still
    // being made.
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    txbTextEntry.Change.connect([this] { txbTextEntry_Change(); });
    cboTextWriteStyle.Click.connect([this] { cboTextWriteStyle_Click(); });
    cboTranslucentPercent.Click.connect([this] { cboTranslucentPercent_Click(); });
    cboFontName.Click.connect([this] { cboFontName_Click(); });
    cboFontSize->Click.connect([this] { cboFontSize_Click(); });
    imgFontStyle.connect(&ui::Control::Click, [this](int16_t i) { imgFontStyle_Click(i); });
    cboBorderThickness.Click.connect([this] { cboBorderThickness_Click(); });
    cmdBackColor.Click.connect([this] { cmdBackColor_Click(); });
    cmdTextColor.Click.connect([this] { cmdTextColor_Click(); });
    cmdSelectedColor.connect(&ui::Control::Click, [this](int16_t i) { cmdSelectedColor_Click(i); });
    cmdBorderColor.Click.connect([this] { cmdBorderColor_Click(); });
    hsrTextWriteSampleAngle.Change.connect([this] { hsrTextWriteSampleAngle_Change(); });
    hsrTextWriteSampleAngle.Scroll.connect([this] { hsrTextWriteSampleAngle_Scroll(); });
    cboTextAngle.Click.connect([this] { cboTextAngle_Click(); });
    cmd0.Click.connect([this] { cmd0_Click(); });
    optCustom.connect(&ui::Control::Click, [this](int16_t i) { optCustom_Click(i); });
    cboMargin.Click.connect([this] { cboMargin_Click(); });
    ckbSuspendClearType.Click.connect([this] { ckbSuspendClearType_Click(); });
    hsrWidth->Change.connect([this] { hsrWidth_Change(); });
    hsrWidth->Scroll.connect([this] { hsrWidth_Scroll(); });
    hsrHeight->Change.connect([this] { hsrHeight_Change(); });
    hsrHeight->Scroll.connect([this] { hsrHeight_Scroll(); });
    for (ui::PictureBox *b : {&picSample, &picTextColor, &picBorderColor, &picTextWriteAngleSampleBgd})
        b->Click.connect([this] { FocusEntry(); });
}

void frmQvTextPro::place(ui::Control &c, int x, int y, int w, int h) {
    c.Move(x, y, w, h);
}

void frmQvTextPro::FocusEntry() {
    if (txbTextEntry.Visible() && txbTextEntry.Enabled())
        txbTextEntry.SetFocus();
}

void frmQvTextPro::ShowSwatch(ui::PictureBox &ioSwatch, int32_t inColor) {
    ioSwatch.setPicture(nullptr);
    ioSwatch.setBackColor(inColor);
}

// ---- load and activation -----------------------------------------------------------------------------

void frmQvTextPro::Form_Load() {
    // Filling lists and setting values raises the same events as a user's choice. The flag holds
    // until the end of loading, so the guarded handlers neither draw from half-filled controls nor
    // write over the stored settings.
    mBusy = true;
    mFirstActivation = true;
    gCancelFlag = 0;
    const bool icon = gDialogMode == 2;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);

    cboTextWriteStyle.Clear();
    for (const char *s :
         {"Ordinary", "Hollow", "Embossed (On Non-White)", "Engraved (On-Non-White)", "Shadowed", "Bordered"})
        cboTextWriteStyle.AddItem(QString::fromLatin1(s));
    if (gTextWriteStyle < 0 || gTextWriteStyle > 5)
        gTextWriteStyle = 0;
    cboTextWriteStyle.setListIndex(gTextWriteStyle);
    const bool ordinary = gTextWriteStyle == 0;

    ckbSuspendClearType.setEnabled(ordinary);
    // The box applies to Ordinary; the other styles show it ticked and greyed. The setting is
    // stored as -1 for ticked and 0 for clear.
    ckbSuspendClearType.setValue(ordinary && gTextSuspendClearType == 0 ? 0 : 1);
    gTextSuspendClearType = ckbSuspendClearType.Value() == 1 ? -1 : 0;
    UpdateBorderControls();

    if (ordinary) {
        textwin::FillOpacityList(cboTranslucentPercent, gTextTranslucency);
    } else {
        // Opacity is offered for Ordinary alone, so for other styles the list starts at 100 and
        // the stored opacity is reset as well.
        int16_t full = 100;
        textwin::FillOpacityList(cboTranslucentPercent, full);
        gTextTranslucency = 100;
    }
    cboMargin.Clear();
    for (int i = 1; i <= 6; ++i)
        cboMargin.AddItem(QString::number(i));
    // For the icon editor the text starts one pixel in, not two, and the margin is fixed at 1 and
    // the opacity at 100. gTextMargin is not written, so the margin chosen for other openers
    // survives.
    if (icon) {
        mTextOriginX = mTextOriginY = 1;
        cboTranslucentPercent.setListIndex(0);
        cboTranslucentPercent.setEnabled(false);
        cboMargin.setListIndex(0);
        cboMargin.setEnabled(false);
    } else {
        mTextOriginX = mTextOriginY = 2;
        cboTranslucentPercent.setEnabled(gTextAllowTranslucency != 0 && ordinary);
        if (gTextMargin < 0 || gTextMargin > 5)
            gTextMargin = 0;
        cboMargin.setListIndex(gTextMargin);
    }

    if (gTextColor < 0 || gTextColor > 0xFFFFFF)
        gTextColor = 0;
    mTextColor = gTextColor;
    ShowSwatch(picTextColor, mTextColor);
    if (gTextBorderColor < 0 || gTextBorderColor > 0xFFFFFF)
        gTextBorderColor = 0x00BBFF; // RGB(255, 187, 0)
    mBorderColor = gTextBorderColor;
    ShowSwatch(picBorderColor, mBorderColor);

    cboBorderThickness.Clear();
    for (int i = 1; i <= 5; ++i)
        cboBorderThickness.AddItem(QString::number(i));
    if (gTextBorderThickness < 0 || gTextBorderThickness > 4)
        gTextBorderThickness = 0;
    cboBorderThickness.setListIndex(gTextBorderThickness);
    gTextBorderThickness = cboBorderThickness.ListIndex();
    // The stored value is the index and mBorderThickness the pen width: index 2 gives 3 pixels.
    mBorderThickness = ListNumber(cboBorderThickness);

    if (gTextBackColor < 0 || gTextBackColor > 0xFFFFFF)
        gTextBackColor = kWhite;
    mSampleBackColor = gTextBackColor;
    picSample.setPicture(nullptr);
    picSample.setBackColor(mSampleBackColor);

    cboFontName.Clear();
    for (const QString &f : gdi::InstalledFontFaces())
        cboFontName.AddItem(f);
    if (cboFontName.ListCount() > 0) {
        // The face is remembered by its place in the list. A place beyond the installed faces
        // falls back to Arial, or to the first face when Arial is absent.
        if (gTextFontName < 0 || gTextFontName >= cboFontName.ListCount()) {
            gTextFontName = 0;
            for (int32_t i = 0; i < cboFontName.ListCount(); ++i)
                if (cboFontName.List(i) == QLatin1String("Arial")) {
                    gTextFontName = int16_t(i);
                    break;
                }
        }
        cboFontName.setListIndex(gTextFontName);
    }

    cboFontSize->Clear();
    for (int i = 7; i <= (icon ? 36 : 64); ++i)
        cboFontSize->AddItem(QString::number(i));
    // Item i stands for 7 + i points, so the defaults are 8 points for icons and 10 otherwise. An
    // index kept from the longer list, say 40 for 47 points, does not exist in the icon list of 30
    // items and is replaced.
    if (gTextFontSize < 0 || gTextFontSize >= cboFontSize->ListCount())
        gTextFontSize = icon ? 1 : 3;
    cboFontSize->setListIndex(gTextFontSize);
    if (icon)
        gTextFontSize = int16_t(cboFontSize->ListIndex());

    // The stored bold, italic and underline are not taken over when the icon editor is the opener.
    if (!icon) {
        imgFontStyle(0).setAppearance(gTextBold == 1 ? 1 : 0);
        imgFontStyle(1).setAppearance(gTextItalic == 1 ? 1 : 0);
        imgFontStyle(2).setAppearance(gTextUnderline == 1 ? 1 : 0);
    }

    if (gTextAngle < -360 || gTextAngle > 360)
        gTextAngle = 0;
    hsrTextWriteSampleAngle.setValue(gTextAngle);
    cboTextAngle.Clear();
    for (int a = -360; a <= 360; ++a)
        cboTextAngle.AddItem(QString::number(a));
    cboTextAngle.setListIndex(gTextAngle + 360);

    // txbTextEntry_Change has no mBusy test; here it just stores the same text again.
    txbTextEntry.setText(gTextLastText);

    // The window opens with the point-size frame each time, and for icons the custom size cannot
    // be chosen.
    optCustom(0).setValue(true);
    fraFont(0).setVisible(true);
    fraFont(1).setVisible(false);
    optCustom(1).setEnabled(!icon);
    if (optCustom(1).Enabled()) {
        hsrWidth->setValue(gTextWidth >= 9 && gTextWidth <= 120 ? gTextWidth : 30);
        hsrHeight->setValue(gTextHeight >= 12 && gTextHeight <= 160 ? gTextHeight : 40);
        // The labels are set by hand because hsrWidth_Change and hsrHeight_Change return while
        // mBusy is set.
        lblCustom(2).setCaption(QString::number(hsrWidth->Value()));
        lblCustom(3).setCaption(QString::number(hsrHeight->Value()));
    }

    // The angle sample's source: the word Angle in small black letters on white.
    SizePictureBoxClient(picTextWriteAngleSample, 60, 16);
    {
        // hsrTextWriteSampleAngle_Change turns this one drawing afresh for each angle, so losses
        // do not add up from turn to turn.
        const gdi::HDC dc = picTextWriteAngleSample.hDC();
        const gdi::HFONT f =
            gdi::CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 3, 0, QStringLiteral("Arial"));
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, f);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetTextColor(dc, 0);
        gdi::TextOut(dc, 12, 1, QStringLiteral("Angle"));
        // The font must be out of the context before it can be deleted.
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(f);
        textwin::KeepDrawing(picTextWriteAngleSample);
    }

    mFilter = std::make_unique<clsDIBFilter>();
    for (ui::Control *c : std::initializer_list<ui::Control *>{&txbTextEntry,
                                                               &cboTextWriteStyle,
                                                               &ckbSuspendClearType,
                                                               &picSample,
                                                               &cmdBackColor,
                                                               &picTextWriteAngleSampleBgd,
                                                               &hsrTextWriteSampleAngle,
                                                               &cboTextAngle,
                                                               &cmd0,
                                                               &optCustom(0),
                                                               &optCustom(1),
                                                               cboFontSize.get(),
                                                               hsrWidth.get(),
                                                               hsrHeight.get(),
                                                               &cboFontName,
                                                               &cmdTextColor,
                                                               &picTextColor,
                                                               &cmdSelectedColor(0),
                                                               &cmdSelectedColor(1),
                                                               &cboBorderThickness,
                                                               &cmdBorderColor,
                                                               &picBorderColor,
                                                               &cboMargin,
                                                               &cboTranslucentPercent,
                                                               &cmdProceed,
                                                               &cmdCancel})
        c->setTabStop(false);
    mBusy = false;
}

void frmQvTextPro::Form_Activate() {
    if (gImageWidth <= 0 || gImageHeight <= 0) {
        Unload();
        return;
    }
    // The first drawing waits for activation, as mBusy blocked it during loading. Later
    // activations, after a message box for instance, do not repeat it.
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    txbTextEntry.ZOrder(0);
    // The handlers are called by hand to bring the controls, the stored settings and both samples
    // in line with the loaded values.
    cboTextWriteStyle_Click();
    cboTranslucentPercent_Click();
    RenderTextPreview();
    hsrTextWriteSampleAngle_Change();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvTextPro::Form_Unload(int16_t &) {
    mFilter.reset();
}

void frmQvTextPro::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

void frmQvTextPro::txbTextEntry_Change() {
    gTextLastText = txbTextEntry.Text();
}

void frmQvTextPro::UpdateBorderControls() {
    const int32_t s = cboTextWriteStyle.ListIndex();
    // Hollow (1) and Bordered (5) are stroked with a pen and need a thickness; a separate border
    // colour exists for Bordered alone.
    const bool thick = s == 1 || s == 5, colour = s == 5;
    lblBorder(0).setVisible(thick);
    cboBorderThickness.setVisible(thick);
    for (ui::Control *c : std::initializer_list<ui::Control *>{&lblBorder(1), &picBorderColor,
                                                               &cmdBorderColor, &cmdSelectedColor(1)})
        c->setVisible(colour);
}

// ---- choices -----------------------------------------------------------------------------------------

void frmQvTextPro::RedrawSample() {
    // The visible frame is the switch, so a change of frame must come before this call.
    if (fraFont(0).Visible())
        RenderTextPreview();
    else
        RenderTextPreviewCustomSize();
}

void frmQvTextPro::cboTextWriteStyle_Click() {
    if (mBusy)
        return;
    const int32_t s = cboTextWriteStyle.ListIndex();
    UpdateBorderControls();
    // Underline is not offered for the two outlined styles; the button is hidden but keeps its
    // state.
    imgFontStyle(2).setVisible(s != 1 && s != 5);
    if (s != 0) {
        // mBusy silences cboTranslucentPercent_Click for this change, so the opacity is stored
        // directly.
        mBusy = true;
        cboTranslucentPercent.setListIndex(0);
        mBusy = false;
        gTextTranslucency = 100;
    }
    // The list stays locked when the opener does not allow translucency or is the icon editor.
    if (gTextAllowTranslucency != 0 && gDialogMode != 2)
        cboTranslucentPercent.setEnabled(s == 0);
    ckbSuspendClearType.setEnabled(s == 0);
    if (s != 0) {
        mBusy = true;
        ckbSuspendClearType.setValue(1);
        mBusy = false;
    }
    gTextSuspendClearType = ckbSuspendClearType.Value() == 1 ? -1 : 0;
    RedrawSample();
    gTextWriteStyle = int16_t(s);
    FocusEntry();
}

void frmQvTextPro::cboTranslucentPercent_Click() {
    if (mBusy)
        return;
    FocusEntry();
    gTextTranslucency = int16_t(ListNumber(cboTranslucentPercent));
}

void frmQvTextPro::cboFontName_Click() {
    if (mBusy)
        return;
    const QString name = cboFontName.Text();
    // A face that would be substituted is refused before the sample is redrawn or gTextFontName
    // changes.
    if (!textwin::FaceAvailable(name)) {
        ui::MsgBox(name + QStringLiteral(" not available in system."), ui::vbOKOnly, kTitle);
        return;
    }
    RedrawSample();
    FocusEntry();
    gTextFontName = int16_t(cboFontName.ListIndex());
}

void frmQvTextPro::cboFontSize_Click() {
    if (mBusy)
        return;
    RedrawSample();
    FocusEntry();
    gTextFontSize = int16_t(cboFontSize->ListIndex());
}

void frmQvTextPro::imgFontStyle_Click(int16_t Index) {
    if (mBusy || Index < 0 || Index > 2)
        return;
    ui::Image &b = imgFontStyle(Index);
    b.setAppearance(b.Appearance() == 1 ? 0 : 1);
    const int16_t v = b.Appearance() == 1 ? 1 : 0;
    (Index == 0 ? gTextBold : Index == 1 ? gTextItalic : gTextUnderline) = v;
    RedrawSample();
}

void frmQvTextPro::cboBorderThickness_Click() {
    if (mBusy)
        return;
    FocusEntry();
    gTextBorderThickness = cboBorderThickness.ListIndex();
    // Set before the redraw, since Preview strokes with mBorderThickness.
    mBorderThickness = ListNumber(cboBorderThickness);
    RedrawSample();
}

void frmQvTextPro::cmdBackColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    if (c < 0) {
        FocusEntry();
        return;
    }
    // This colour is for the sample alone; Render does not read it.
    mSampleBackColor = c;
    gTextBackColor = c;
    picSample.setPicture(nullptr);
    picSample.setBackColor(c);
    RedrawSample();
    FocusEntry();
}

bool frmQvTextPro::AcceptTextColor(int32_t &ioColor) {
    const int32_t s = cboTextWriteStyle.ListIndex();
    const QString tail = QStringLiteral(" style,\r\nplease choose another color (e.g. one near it).");
    // These styles draw their edges in kHighlight and kGrey. Text in one of these colours would
    // melt into its own edge, so it is refused.
    if ((s == 2 || s == 3) && (ioColor == kHighlight || ioColor == kGrey)) {
        ui::MsgBox(QStringLiteral("Cannot use this color for text of Embossed/Engraved") + tail,
                   ui::vbInformation, kTitle);
        return false;
    }
    if (s == 4 && ioColor == kGrey) {
        ui::MsgBox(QStringLiteral("Cannot use this color for text of Shadowed") + tail, ui::vbInformation,
                   kTitle);
        return false;
    }
    // Pure white would be taken for background later, so red drops from 255 to 253, a change the
    // eye hardly notices.
    if (ioColor == kWhite)
        ioColor = 0xFFFFFD;
    return true;
}

void frmQvTextPro::SetTextColorChoice(int32_t inColor) {
    // The check may alter inColor, so what is stored and shown below is the accepted colour.
    if (!AcceptTextColor(inColor))
        return;
    mTextColor = inColor;
    gTextColor = inColor;
    ShowSwatch(picTextColor, inColor);
    RedrawSample();
    FocusEntry();
}

void frmQvTextPro::SetBorderColorChoice(int32_t inColor) {
    // White becomes a near-white here too, but not the one used for text. White text in a white
    // border therefore still counts as two colours in Proceed's comparison.
    if (inColor == kWhite)
        inColor = 0xFFFFFB;
    mBorderColor = inColor;
    gTextBorderColor = inColor;
    ShowSwatch(picBorderColor, inColor);
    RedrawSample();
    FocusEntry();
}

void frmQvTextPro::cmdTextColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    if (c < 0) {
        FocusEntry();
        return;
    }
    SetTextColorChoice(c);
}

void frmQvTextPro::cmdSelectedColor_Click(int16_t Index) {
    if (mBusy)
        return;
    const int32_t c = MainWindowHost().SwatchColor(0);
    if (Index == 0)
        SetTextColorChoice(c);
    else
        SetBorderColorChoice(c);
}

void frmQvTextPro::cmdBorderColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    if (c < 0) {
        FocusEntry();
        return;
    }
    SetBorderColorChoice(c);
}

void frmQvTextPro::hsrTextWriteSampleAngle_Change() {
    if (mBusy)
        return;
    const int32_t a = hsrTextWriteSampleAngle.Value();
    // Guarded, because cboTextAngle_Click would set the scroll bar again.
    mBusy = true;
    cboTextAngle.setListIndex(a + 360);
    mBusy = false;
    gTextAngle = int16_t(a);
    if (!mFilter)
        return;
    // picTemp receives the turned word and picTemp2 is scratch; the source's corner pixel is
    // passed as the background colour.
    mFilter->RotatePic_To_Pic(picTextWriteAngleSample, picTemp, picTemp2, a, true, false, true,
                              picTextWriteAngleSample.Point(0, 0), false);
    ui::PictureBox &bg = picTextWriteAngleSampleBgd;
    bg.setPicture(nullptr);
    textwin::FillBox(bg, kWhite);
    const int32_t bw = int32_t(bg.ScaleWidth()), bh = int32_t(bg.ScaleHeight());
    const int32_t pw = int32_t(picTemp.ScaleWidth()), ph = int32_t(picTemp.ScaleHeight());
    // Centred: a 60-pixel result in a 100-pixel box starts at 20. A result larger than the box
    // gets a negative start and is cut on both sides.
    gdi::BitBlt(bg.hDC(), int32_t(std::nearbyint((bw - pw) / 2.0)), int32_t(std::nearbyint((bh - ph) / 2.0)),
                pw, ph, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
    picTemp.setPicture(nullptr);
    picTemp2.setPicture(nullptr);
    bg.Refresh();
    FocusEntry();
}

void frmQvTextPro::cboTextAngle_Click() {
    if (mBusy)
        return;
    const int32_t a = cboTextAngle.ListIndex() - 360;
    // Index 450 is 90 degrees. Moving the scroll bar runs its Change handler, which redraws the
    // angle sample.
    hsrTextWriteSampleAngle.setValue(a);
    gTextAngle = int16_t(a);
    FocusEntry();
}

void frmQvTextPro::cmd0_Click() {
    if (mBusy)
        return;
    if (cboTextAngle.Text() != QLatin1String("0")) {
        // The list is set under the guard and the scroll bar outside it, so the angle sample is
        // redrawn once.
        mBusy = true;
        cboTextAngle.setListIndex(360);
        gTextAngle = 0;
        mBusy = false;
        FocusEntry();
    }
    hsrTextWriteSampleAngle.setValue(0);
}

void frmQvTextPro::optCustom_Click(int16_t) {
    if (mBusy)
        return;
    const bool normal = optCustom(0).Value();
    fraFont(0).setVisible(normal);
    fraFont(1).setVisible(!normal);
    RedrawSample();
    FocusEntry();
}

void frmQvTextPro::cboMargin_Click() {
    if (mBusy)
        return;
    gTextMargin = int16_t(cboMargin.ListIndex());
    FocusEntry();
}

void frmQvTextPro::ckbSuspendClearType_Click() {
    if (mBusy)
        return;
    RedrawSample();
    gTextSuspendClearType = ckbSuspendClearType.Value() == 1 ? -1 : 0;
    FocusEntry();
}

void frmQvTextPro::hsrWidth_Change() {
    if (mBusy)
        return;
    // mBusy shuts out further changes until the sample for this width is finished.
    mBusy = true;
    RedrawSample();
    gTextWidth = int16_t(hsrWidth->Value());
    FocusEntry();
    lblCustom(2).setCaption(QString::number(hsrWidth->Value()));
    mBusy = false;
}

void frmQvTextPro::hsrHeight_Change() {
    if (mBusy)
        return;
    mBusy = true;
    RedrawSample();
    gTextHeight = int16_t(hsrHeight->Value());
    FocusEntry();
    lblCustom(3).setCaption(QString::number(hsrHeight->Value()));
    mBusy = false;
}

// ---- Proceed -----------------------------------------------------------------------------------------

void frmQvTextPro::cmdProceed_Click() {
    // DrawnText trims as well, so an entry of blanks would leave nothing to draw.
    if (txbTextEntry.Text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No text entered yet"), ui::vbOKOnly, kTitle);
        FocusEntry();
        return;
    }
    // With one colour for both, the border could not be told from the fill; the other styles do
    // not use mBorderColor.
    if (cboTextWriteStyle.ListIndex() == 5 && mTextColor == mBorderColor) {
        ui::MsgBox(QStringLiteral("Selected border color and text color are identical."), ui::vbOKOnly,
                   kTitle);
        FocusEntry();
        return;
    }
    // Events are ignored and both buttons are off while the text is rendered. The failing paths
    // below must undo all three settings, or the window would stay open without responding.
    mBusy = true;
    cmdProceed.setEnabled(false);
    cmdCancel.setEnabled(false);
    const bool pointSize = fraFont(0).Visible();
    if (!(pointSize ? RenderText() : RenderTextCustomSize())) {
        mBusy = false;
        cmdProceed.setEnabled(true);
        cmdCancel.setEnabled(true);
        ui::MsgBox(pointSize
                       ? QStringLiteral("Failed to write text, probably the text is too long/size too big")
                       : QStringLiteral("Faied to write text, probably the text is too long/size too big."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // HandOverOrSay has shown its own message on failure, so none is added here.
    if (!textwin::HandOverOrSay(picText, picTextMask, gDialogMode)) {
        // Nothing was handed over: the window stays open, as after a failed render.
        mBusy = false;
        cmdProceed.setEnabled(true);
        cmdCancel.setEnabled(true);
        FocusEntry();
        return;
    }
    mBusy = false;
    gCancelFlag = 0;
    Unload();
}

// ---- rendering ---------------------------------------------------------------------------------------

QString frmQvTextPro::DrawnText() const {
    // Measuring and drawing both take the text from here, so the extent fits what is drawn. A
    // Greek letter, for example, comes out as a question mark.
    return textwin::ThroughAnsi(txbTextEntry.Text().trimmed());
}

// Builds mLogFont from the controls and not from the stored settings, which some handlers update
// after the redraw.
void frmQvTextPro::CreateFontPointSize() {
    gdi::LOGFONT lf;
    lf.lfHeight = textwin::PointSizeHeight(ListNumber(*cboFontSize));
    lf.lfWidth = 0;
    lf.lfWeight = StyleDown(0) ? 700 : 0;
    lf.lfItalic = StyleDown(1) ? 1 : 0;
    lf.lfUnderline = StyleDown(2) ? 1 : 0;
    lf.lfCharSet = 1;
    // Quality 4 asks for smoothed edges, 3 for none, and 0 leaves it to the system. Unsmoothed
    // text has just its own colour on white, which suits the comparisons in Render; smoothed edges
    // bring mixed shades.
    if (gWinVersion < 7)
        lf.lfQuality = 0;
    else
        lf.lfQuality = cboTextWriteStyle.ListIndex() == 0 && ckbSuspendClearType.Value() != 1 ? 4 : 3;
    lf.lfFaceName = textwin::FaceNameOfRecord(cboFontName.Text());
    mLogFont = lf;
}

// Takes weight, slant, underline and face from the point-size version and then replaces the size.
// A positive height means the whole character cell, where the negative point-size height means the
// characters without internal leading; the width is the average character width.
void frmQvTextPro::CreateFontCustomSize() {
    CreateFontPointSize();
    mLogFont.lfHeight = hsrHeight->Value();
    mLogFont.lfWidth = hsrWidth->Value();
}

void frmQvTextPro::TextAt(gdi::HDC inDC, int32_t x, int32_t y, const QString &inText, int32_t inColor) {
    gdi::SetTextColor(inDC, gdi::COLORREF(inColor));
    gdi::TextOut(inDC, x, y, inText);
}

namespace {

// The window's font selected into a context for the life of the object.
struct SelectedFont {
    SelectedFont(gdi::HDC inDC, const gdi::LOGFONT &inLf) : dc(inDC), font(gdi::CreateFontIndirect(inLf)) {
        old = gdi::SelectObject(dc, font);
        oldMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    }
    ~SelectedFont() {
        // The context gets its old font back first, because GDI does not delete an object that is
        // still selected.
        gdi::SetBkMode(dc, oldMode);
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(font);
    }
    gdi::HDC dc;
    gdi::HFONT font;
    gdi::HGDIOBJ old = 0;
    int oldMode = 0;
};

// Strokes (and fills) the outlines of a text with a pen of a width and colour (and a brush).
void OutlineText(gdi::HDC dc, int32_t x, int32_t y, const QString &text, int32_t width, int32_t penColor,
                 int32_t brushColor, bool fill) {
    // The pen is centred on the outline, so a wide pen also grows inwards over the fill.
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, width, gdi::COLORREF(penColor));
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    gdi::HBRUSH brush = 0;
    gdi::HGDIOBJ oldBrush = 0;
    if (fill) {
        brush = gdi::CreateSolidBrush(gdi::COLORREF(ResolveColor(brushColor)));
        oldBrush = gdi::SelectObject(dc, brush);
    }
    // Between BeginPath and EndPath TextOut records outlines and paints nothing. The transparent
    // background mode keeps the text's rectangle out of the path.
    gdi::BeginPath(dc);
    gdi::TextOut(dc, x, y, text);
    gdi::EndPath(dc);
    if (fill)
        gdi::StrokeAndFillPath(dc);
    else
        gdi::StrokePath(dc);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
    if (fill) {
        gdi::SelectObject(dc, oldBrush);
        gdi::DeleteObject(brush);
    }
}

} // namespace

// The Draw methods share one pattern: they rebuild mLogFont for the chosen size method, select it
// into picText and draw at the text origin. Render has sized and cleared picText by then and
// measured the same text.
void frmQvTextPro::DrawTextOrdinary(int32_t inColor, bool inPointSize) {
    picText.setPicture(nullptr);
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    SelectedFont f(picText.hDC(), mLogFont);
    TextAt(f.dc, mTextOriginX, mTextOriginY, DrawnText(), inColor);
}

// Strokes without filling, so the inside of the letters stays white and becomes background in the
// mask.
void frmQvTextPro::DrawTextHollow(int32_t inColor, bool inPointSize) {
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    SelectedFont f(picText.hDC(), mLogFont);
    gdi::SetTextColor(f.dc, gdi::COLORREF(inColor));
    OutlineText(f.dc, mTextOriginX, mTextOriginY, DrawnText(), mBorderThickness, inColor, 0, false);
}

void frmQvTextPro::DrawTextEmbossed(int32_t inColor, bool inPointSize) {
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    SelectedFont f(picText.hDC(), mLogFont);
    const QString t = DrawnText();
    const int32_t x = mTextOriginX, y = mTextOriginY;
    // Later passes cover earlier ones. Grey two pixels down and right and the highlight at the
    // origin stay visible as rims once the text colour is laid between them, so light seems to
    // come from the upper left.
    TextAt(f.dc, x + 2, y + 2, t, kGrey);
    TextAt(f.dc, x, y, t, kHighlight);
    TextAt(f.dc, x + 1, y + 1, t, inColor);
}

void frmQvTextPro::DrawTextEngraved(int32_t inColor, bool inPointSize) {
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    SelectedFont f(picText.hDC(), mLogFont);
    const QString t = DrawnText();
    const int32_t x = mTextOriginX, y = mTextOriginY;
    // The same three passes with the edge colours exchanged, which makes the letters look sunk in.
    TextAt(f.dc, x + 2, y + 2, t, kHighlight);
    TextAt(f.dc, x, y, t, kGrey);
    TextAt(f.dc, x + 1, y + 1, t, inColor);
}

void frmQvTextPro::DrawTextShadowed(int32_t inColor, bool inPointSize) {
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    SelectedFont f(picText.hDC(), mLogFont);
    const QString t = DrawnText();
    // The shadow goes first so that the text covers all but its one-pixel edge.
    TextAt(f.dc, mTextOriginX + 1, mTextOriginY + 1, t, kGrey);
    TextAt(f.dc, mTextOriginX, mTextOriginY, t, inColor);
}

// The text colour is the brush here and the border colour the pen; the fill is what Render
// recolours when white text was drawn in blue.
void frmQvTextPro::DrawTextBordered(int32_t inColor, bool inPointSize) {
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    SelectedFont f(picText.hDC(), mLogFont);
    gdi::SetTextColor(f.dc, gdi::COLORREF(inColor));
    OutlineText(f.dc, mTextOriginX, mTextOriginY, DrawnText(), mBorderThickness, mBorderColor, inColor, true);
}

// Finds the box around the pixels that differ from inBackColor and moves it to the top-left
// corner. With inTrim the surface shrinks to that box; without it the size stays and the content
// is shifted. ioScratch loses its contents.
void frmQvTextPro::FindContentBounds(ui::PictureBox &ioContent, ui::PictureBox &ioScratch, bool inTrim,
                                     int32_t inBackColor) {
    const int32_t w = int32_t(ioContent.ScaleWidth()), h = int32_t(ioContent.ScaleHeight());
    const textwin::BoxPixels px = textwin::MapBox(ioContent);
    if (!px.ok() || w <= 0 || h <= 0)
        return;
    const uint32_t back = textwin::ToWord(inBackColor) & 0xFFFFFF;
    // The bounds start crossed over, so the first content pixel sets all four; for columns 3 to 12
    // the width becomes 10.
    int32_t left = w - 1, top = h - 1, right = 0, bottom = 0;
    for (int32_t y = 0; y < std::min(h, px.h); ++y) {
        const uint32_t *r = px.row(y);
        for (int32_t x = 0; x < std::min(w, px.w); ++x)
            if ((r[x] & 0xFFFFFF) != back) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    int32_t bw = std::abs(right - left) + 1, bh = std::abs(bottom - top) + 1;
    // Content one pixel wide or high is left where it is.
    if (bw <= 1 || bh <= 1)
        return;
    // Saved first, because resizing or clearing the content box below removes its drawing.
    SizePictureBoxClient(ioScratch, w, h);
    gdi::BitBlt(ioScratch.hDC(), 0, 0, w, h, ioContent.hDC(), 0, 0, gdi::SRCCOPY);
    if (inTrim) {
        SizePictureBoxClient(ioContent, bw, bh);
    } else {
        ioContent.setPicture(nullptr);
        bw = w;
        bh = h;
    }
    gdi::BitBlt(ioContent.hDC(), 0, 0, bw, bh, ioScratch.hDC(), left, top, gdi::SRCCOPY);
    ioScratch.setPicture(nullptr);
}

// The letter is drawn on a canvas twice the sample's size in each direction, shifted to the corner
// by FindContentBounds, and its upper-left part copied to the sample. Large letters are thus cut
// and not scaled. Embossed, Engraved and Shadowed are shown as plain text.
void frmQvTextPro::Preview(bool inPointSize) {
    const int32_t sw = int32_t(picSample.ScaleWidth()), sh = int32_t(picSample.ScaleHeight());
    if (sw <= 0 || sh <= 0)
        return;
    picTemp.setPicture(nullptr);
    SizePictureBoxClient(picTemp, 2 * sw, 2 * sh);
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    {
        SelectedFont f(picTemp.hDC(), mLogFont);
        const QString t = gDialogMode == 2 ? QStringLiteral("Aa") : QStringLiteral("A");
        const int32_t s = cboTextWriteStyle.ListIndex();
        gdi::SetTextColor(f.dc, gdi::COLORREF(mTextColor));
        if (s == 1)
            OutlineText(f.dc, 1, 1, t, mBorderThickness, mTextColor, 0, false);
        else if (s == 5)
            OutlineText(f.dc, 1, 1, t, mBorderThickness, mBorderColor, mTextColor, true);
        else
            TextAt(f.dc, 1, 1, t, mTextColor);
    }
    FindContentBounds(picTemp, picTemp2, false, kWhite);
    picSample.setPicture(nullptr);
    gdi::BitBlt(picSample.hDC(), 1, 1, sw, sh, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
    const int32_t back = picSample.BackColor();
    // The canvas is white, so white pixels in the sample are background and take the chosen
    // colour. The comparison masks off the alpha byte, which says nothing about the colour.
    if (back != kWhite) {
        const textwin::BoxPixels px = textwin::MapBox(picSample);
        const uint32_t backWord = textwin::ToWord(back);
        if (px.ok())
            for (int32_t y = 0; y < std::min(sh, px.h); ++y) {
                uint32_t *r = px.row(y);
                for (int32_t x = 0; x < std::min(sw, px.w); ++x)
                    if ((r[x] & 0xFFFFFF) == 0xFFFFFF)
                        r[x] = backWord;
            }
    }
    textwin::KeepDrawing(picSample);
    picSample.Refresh();
}

// Works through a chain of boxes: picTemp for the measurement, picText for the styled text,
// picTemp2 for the turned and trimmed result, picTemp again for the margin, and at last picText
// and picTextMask for the pair that is handed over. Each reuse discards what the box held, so the
// order of the steps is fixed.
bool frmQvTextPro::Render(bool inPointSize) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    // White text would vanish on the white canvas, so it is drawn in blue and recoloured at the
    // end. drawColor must be taken before mTextColor is changed below.
    const int32_t drawColor = mTextColor == kWhite ? kBlue : mTextColor;
    if (mBorderColor == kWhite)
        mBorderColor = 0xFFFFFB;
    const int32_t a = hsrTextWriteSampleAngle.Value();
    // A full turn either way gives the same picture as no turn, so the rotation is skipped.
    const bool rotated = a != 0 && a != 360 && a != -360;
    const bool icon = gDialogMode == 2;
    int32_t W0 = 0, H0 = 0;
    // Turned text needs height as well as width, hence the square canvases. The custom size, with
    // heights up to 160, gets 200 rows where point sizes get 100.
    if (icon) {
        W0 = 400;
        H0 = rotated ? 400 : 100;
    } else {
        W0 = 800;
        H0 = rotated ? 800 : (inPointSize ? 100 : 200);
    }
    if (int64_t(W0) * H0 > 3000000) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    // The plain text on the working canvas, for its extent.
    SizePictureBoxClient(picTemp, W0, H0);
    // The measurement uses plain black text at (2, 2) whatever the style and colour; the padding
    // further down makes room for borders, shadows and offsets.
    inPointSize ? CreateFontPointSize() : CreateFontCustomSize();
    {
        SelectedFont f(picTemp.hDC(), mLogFont);
        TextAt(f.dc, 2, 2, DrawnText(), 0);
    }
    int32_t R = -1, B = -1;
    {
        const textwin::BoxPixels px = textwin::MapBox(picTemp);
        if (px.ok())
            for (int32_t y = 0; y < std::min(H0, px.h); ++y) {
                const uint32_t *r = px.row(y);
                for (int32_t x = 0; x < std::min(W0, px.w); ++x)
                    if ((r[x] & 0xFFFFFF) != 0xFFFFFF) {
                        // R is the rightmost column with ink. Rows are read downwards, so the last
                        // row that has ink stays in B.
                        R = std::max(R, x);
                        B = y;
                    }
            }
    }
    if (R < 0)
        R = W0, B = H0;
    // Room for the edge offsets and the pen, more of it for an angle. With R = 120, B = 30 and
    // angle 0, a document text gets 124 x 34. At 360 degrees the wider padding applies although
    // nothing is turned; the trim removes it.
    const int32_t pad = a == 0 ? (icon ? 2 : 4) : (icon ? 6 : 10);
    const int32_t W1 = R + pad, H1 = B + pad;
    picText.setPicture(nullptr);
    SizePictureBoxClient(picText, W1, H1);
    switch (cboTextWriteStyle.ListIndex()) {
    case 0:
        DrawTextOrdinary(drawColor, inPointSize);
        break;
    case 1:
        DrawTextHollow(drawColor, inPointSize);
        break;
    case 2:
        DrawTextEmbossed(drawColor, inPointSize);
        break;
    case 3:
        DrawTextEngraved(drawColor, inPointSize);
        break;
    case 4:
        DrawTextShadowed(drawColor, inPointSize);
        break;
    case 5:
        DrawTextBordered(drawColor, inPointSize);
        break;
    default:
        break;
    }
    textwin::KeepDrawing(picText);
    // Both branches leave the result in picTemp2; picTemp is scratch for the rotation.
    if (rotated && mFilter) {
        mFilter->RotatePic_To_Pic(picText, picTemp2, picTemp, a, true, false, true, kWhite, false);
    } else {
        SizePictureBoxClient(picTemp2, W1, H1);
        gdi::BitBlt(picTemp2.hDC(), 0, 0, W1, H1, picText.hDC(), 0, 0, gdi::SRCCOPY);
    }
    const int32_t m = ListNumber(cboMargin);
    // Cuts off the padding and the empty corners of a turned text, so that the margin counts from
    // the ink itself. It must precede the sizing of picTemp, which it uses as scratch. A text of
    // 90 x 20 with margin 3 then ends as 96 x 26.
    FindContentBounds(picTemp2, picTemp, true, kWhite);
    const int32_t W = int32_t(picTemp2.ScaleWidth()), H = int32_t(picTemp2.ScaleHeight());
    SizePictureBoxClient(picTemp, W + 2 * m, H + 2 * m);
    textwin::FillBox(picTemp, kWhite);
    gdi::BitBlt(picTemp.hDC(), m, m, W, H, picTemp2.hDC(), 0, 0, gdi::SRCCOPY);
    picTemp2.setPicture(nullptr);
    const int32_t FW = W + 2 * m, FH = H + 2 * m;
    SizePictureBoxClient(picText, FW, FH);
    // Mask and picture need the same size, as HandOver measures the picture and copies that area
    // from both.
    SizePictureBoxClient(picTextMask, FW, FH);
    gdi::BitBlt(picText.hDC(), 0, 0, FW, FH, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
    textwin::FillBox(picTextMask, kWhite);
    // The same near-white as in AcceptTextColor keeps the finished text apart from the white
    // background.
    if (mTextColor == kWhite)
        mTextColor = 0xFFFFFD;
    // The colour and mask pass.
    const textwin::BoxPixels tp = textwin::MapBox(picText), mp = textwin::MapBox(picTextMask);
    // Both surfaces are mapped after the last resize of their boxes, since a resize may replace
    // the bitmap behind the pointers.
    if (tp.ok() && mp.ok()) {
        const uint32_t draw = textwin::ToWord(drawColor) & 0xFFFFFF, text = textwin::ToWord(mTextColor);
        const int32_t w = std::min({FW, tp.w, mp.w}), h = std::min({FH, tp.h, mp.h});
        for (int32_t y = 0; y < h; ++y) {
            uint32_t *t = tp.row(y), *k = mp.row(y);
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t c = t[x] & 0xFFFFFF;
                // White becomes black in the picture and stays white in the mask; everything else
                // turns black in the mask. Blue drawn in place of white gets its near-white here,
                // while pixels of a colour other than draw keep it.
                if (c == 0xFFFFFF) {
                    t[x] = 0xFF000000u;
                } else {
                    if (c == draw)
                        t[x] = text;
                    k[x] = 0xFF000000u;
                }
            }
        }
    }
    // The pair is read through the boxes' contexts (the hand-over copies from them).
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}
