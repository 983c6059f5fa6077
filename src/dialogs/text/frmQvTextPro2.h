#pragma once
// The multi-line text window "WYSIWYG multi-line text entry": up to six displayed lines (hard
// breaks and the box's own word wrap alike) in one face, size, style and colour, with a line
// spacing, a margin and an opacity. The box shows the text in the face and size of the render, so
// the lines it shows are the lines Proceed renders into the text picture and mask it hands to the
// active document (with the 7-pixel frame). gCancelFlag is 0 after Proceed and -1 after Cancel or
// the close box.
#include "dialogs/text/TextWindowSupport.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/painting/PictureBox.h"

#include <vector>

class frmQvTextPro2 : public textwin::TextWindow {
public:
    frmQvTextPro2();

    ui::TextBox txbWrite;
    ui::ComboBox cboFontName, cboFontSize;
    ui::ControlArray<ui::Image> imgFontStyle{QStringLiteral("imgFontStyle")};
    ui::ComboBox cboLineSpacing;
    ui::Label lblLineSpacing;
    ui::ComboBox cboMargin;
    ui::Label lblMargin;
    ui::ComboBox cboTranslucentPercent;
    ui::Label lblTranslucent;
    ui::CheckBox ckbSuspendClearType;
    ui::PictureBox picTextColor;
    ui::CommandButton cmdTextColor, cmdSelectedColor, cmdBackColor, cmdProceed, cmdCancel;
    ui::Label lblRemarks;
    ui::PictureBox picText, picTextMask;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void txbWrite_Change();
    void txbWrite_KeyPress(int16_t &KeyAscii);
    void cboFontName_Click();
    void cboFontSize_Click();
    void imgFontStyle_Click(int16_t Index);
    void cboLineSpacing_Click();
    void cboMargin_Click();
    void ckbSuspendClearType_Click();
    void cboTranslucentPercent_Click();
    void cmdTextColor_Click();
    void cmdSelectedColor_Click();
    void cmdBackColor_Click();
    void picTextColor_Click();
    void cmdCancel_Click();
    void cmdProceed_Click();

    void ApplyEntryStyle();
    bool FormLineSlots();
    bool RenderTextLines();
    void FillLogFont();

    bool mBusy = false;
    int32_t mTextColor = 0, mBackColor = 0xFFFFFF;
    std::vector<QString> mLineSlots;
    gdi::LOGFONT mLogFont;
    static constexpr int32_t kMaxLines = 6;

private:
    bool StyleOn(int16_t Index) { return imgFontStyle(Index).Appearance() == 1; }
    void FocusBox();
    void SetTextColorChoice(int32_t inColor);
    bool contextMenuOff_ = false;
};
