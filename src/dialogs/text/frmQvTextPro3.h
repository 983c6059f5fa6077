#pragma once
// The Unicode text window "Chinese/Japanese/Korean Input": one line of Unicode text typed or
// pasted into a Unicode text box, in one of two faces ("Arial Unicode MS", "SimSun"), a character
// set, a size, bold, italic, underline, a colour and an opacity, rendered without antialiasing
// into a text picture and mask cropped to the drawn characters and handed to the active document
// (with the 7-pixel frame). gCancelFlag is 0 after Proceed and -1 after Cancel or the close box.
#include "controls/ucUniTextBox.h"
#include "dialogs/text/TextWindowSupport.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/painting/PictureBox.h"

class frmQvTextPro3 : public textwin::TextWindow {
public:
    frmQvTextPro3();

    ucUniTextBox UniTextBox1;
    ui::ComboBox cboFontName, cboFontCharSet, cboFontSize, cboTranslucentPercent;
    ui::Label lblFontName, lblFontCharSet, lblFontSize, lblTranslucent;
    ui::ControlArray<ui::Image> imgFontStyle{QStringLiteral("imgFontStyle")};
    ui::PictureBox picTextColor;
    ui::CommandButton cmdTextColor, cmdSelectedColor, cmdBackColor, cmdProceed, cmdCancel;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::PictureBox picTemp, picText, picTextMask;

    void Form_Load() override;
    void Form_Activate() override;
    void cboFontName_Click();
    void cboFontCharSet_Click();
    void cboFontSize_Click();
    void imgFontStyle_Click(int16_t Index);
    void cboTranslucentPercent_Click();
    void cmdTextColor_Click();
    void cmdSelectedColor_Click();
    void cmdBackColor_Click();
    void picTextColor_Click();
    void cmdCancel_Click();
    void cmdProceed_Click();
    void SeparateColors();

    bool mBusy = false;
    int32_t mTextColor = 0, mBackColor = 0xFFFFFF;

private:
    bool StyleOn(int16_t Index) { return imgFontStyle(Index).Appearance() == 1; }
    void FocusBox();
    void SetTextColorChoice(int32_t inColor);
};
