#pragma once
// The single-line text window "Text": one line of text, one of six write styles (Ordinary,
// Hollow, Embossed, Engraved, Shadowed, Bordered), a face, a point size or a custom character
// size in pixels, bold, italic and underline, the text colour, a border thickness and colour, an
// angle, an opacity and a margin; a style sample and an angle sample follow every choice. Proceed
// renders the text into a picture (black where there is no text) and a mask (black where there
// is text) and hands both to the opener named by gDialogMode: the active document (0, with a
// 7-pixel frame), the GIF frame image editor (1) or the icon editor (2). gCancelFlag is 0 after
// Proceed and -1 after Cancel or the close box.
#include "dialogs/text/TextWindowSupport.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/painting/PictureBox.h"

#include <memory>

class frmQvTextPro : public textwin::TextWindow {
public:
    frmQvTextPro();

    ui::TextBox txbTextEntry;
    ui::Label lblWriteText;
    ui::ComboBox cboTextWriteStyle;
    ui::CheckBox ckbSuspendClearType;
    ui::PictureBox picSample;
    ui::CommandButton cmdBackColor;
    ui::PictureBox picTextWriteAngleSampleBgd, picTextWriteAngleSample;
    ui::HScrollBar hsrTextWriteSampleAngle;
    ui::ComboBox cboTextAngle;
    ui::CommandButton cmd0;
    ui::ControlArray<ui::OptionButton> optCustom{QStringLiteral("optCustom")};
    ui::ControlArray<ui::Frame> fraFont{QStringLiteral("fraFont")};
    // cboFontSize and lblFontSize lie in fraFont(0); hsrWidth, hsrHeight and lblCustom in fraFont(1).
    std::unique_ptr<ui::ComboBox> cboFontSize;
    std::unique_ptr<ui::Label> lblFontSize;
    std::unique_ptr<ui::HScrollBar> hsrWidth, hsrHeight;
    ui::ControlArray<ui::Label> lblCustom{QStringLiteral("lblCustom")};
    ui::ComboBox cboFontName;
    ui::ControlArray<ui::Image> imgFontStyle{QStringLiteral("imgFontStyle")};
    ui::CommandButton cmdTextColor;
    ui::PictureBox picTextColor;
    ui::ControlArray<ui::CommandButton> cmdSelectedColor{QStringLiteral("cmdSelectedColor")};
    ui::ComboBox cboBorderThickness;
    ui::ControlArray<ui::Label> lblBorder{QStringLiteral("lblBorder")};
    ui::CommandButton cmdBorderColor;
    ui::PictureBox picBorderColor;
    ui::ComboBox cboMargin;
    ui::Label lblMargin;
    ui::ComboBox cboTranslucentPercent;
    ui::Label lblTranslucent;
    ui::CommandButton cmdProceed, cmdCancel;
    ui::PictureBox picText, picTextMask, picTemp, picTemp2;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdCancel_Click();
    void cmdProceed_Click();
    void txbTextEntry_Change();
    void cboTextWriteStyle_Click();
    void cboTranslucentPercent_Click();
    void cboFontName_Click();
    void cboFontSize_Click();
    void imgFontStyle_Click(int16_t Index);
    void cboBorderThickness_Click();
    void cmdBackColor_Click();
    void cmdTextColor_Click();
    void cmdSelectedColor_Click(int16_t Index);
    void cmdBorderColor_Click();
    void hsrTextWriteSampleAngle_Change();
    void hsrTextWriteSampleAngle_Scroll() { hsrTextWriteSampleAngle_Change(); }
    void cboTextAngle_Click();
    void cmd0_Click();
    void optCustom_Click(int16_t Index);
    void cboMargin_Click();
    void ckbSuspendClearType_Click();
    void hsrWidth_Change();
    void hsrWidth_Scroll() { hsrWidth_Change(); }
    void hsrHeight_Change();
    void hsrHeight_Scroll() { hsrHeight_Change(); }
    void UpdateBorderControls();

    // The renders: true when picText and picTextMask hold the pair; false (nothing drawn) when the
    // working canvas would exceed 3,000,000 pixels.
    bool RenderText() { return Render(true); }
    bool RenderTextCustomSize() { return Render(false); }
    void RenderTextPreview() { Preview(true); }
    void RenderTextPreviewCustomSize() { Preview(false); }
    // Redraws the style sample with the font kind of the frame shown.
    void RedrawSample();
    void CreateFontPointSize();
    void CreateFontCustomSize();
    void DrawTextOrdinary(int32_t inColor, bool inPointSize);
    void DrawTextHollow(int32_t inColor, bool inPointSize);
    void DrawTextEmbossed(int32_t inColor, bool inPointSize);
    void DrawTextEngraved(int32_t inColor, bool inPointSize);
    void DrawTextShadowed(int32_t inColor, bool inPointSize);
    void DrawTextBordered(int32_t inColor, bool inPointSize);
    // Trims the content box to the bounding box of its pixels that differ from the background
    // (inTrim), or moves them to its top-left corner.
    void FindContentBounds(ui::PictureBox &ioContent, ui::PictureBox &ioScratch, bool inTrim,
                           int32_t inBackColor);

    // The window's state, for the tests.
    bool mBusy = false;
    bool mFirstActivation = false;
    int32_t mTextColor = 0, mBorderColor = 0, mSampleBackColor = 0xFFFFFF, mBorderThickness = 1;
    int32_t mTextOriginX = 2, mTextOriginY = 2;
    gdi::LOGFONT mLogFont;
    // A style button is down (its appearance 3-D).
    bool StyleDown(int16_t Index) { return imgFontStyle(Index).Appearance() == 1; }

private:
    bool Render(bool inPointSize);
    void Preview(bool inPointSize);
    // The trimmed text as the renderers draw it.
    QString DrawnText() const;
    // Draws the text once at (x, y) in a colour with the font of mLogFont.
    void TextAt(gdi::HDC inDC, int32_t x, int32_t y, const QString &inText, int32_t inColor);
    // The text colour check of the colour handlers; false (after its message) for a forbidden one.
    bool AcceptTextColor(int32_t &ioColor);
    void SetTextColorChoice(int32_t inColor);
    void SetBorderColorChoice(int32_t inColor);
    void ShowSwatch(ui::PictureBox &ioSwatch, int32_t inColor);
    void FocusEntry();
    void place(ui::Control &c, int x, int y, int w, int h);

    std::unique_ptr<clsDIBFilter> mFilter;
};
