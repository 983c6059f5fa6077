#pragma once
// The window behind the document's Reset Size command: a new size as a percentage of the width and
// height, as a percentage of the area, or as a width and a height, held to the program's limits
// (sides 1 to 32760 pixels, at most 25,000,000 pixels), and one of seven resize modes. It changes
// no pixels: on OK it leaves the size in gImageWidth and gImageHeight, the mode in gLastResizeMode
// and the GDI+ choice in gResizeUseGdiPlus with gCancelFlag 0. Cancel, the close box and a size
// equal to the current one end with gCancelFlag -1.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class frmQvResize : public ui::Form {
public:
    frmQvResize();

    ui::ControlArray<ui::Frame> fraResize{QStringLiteral("fraResize")};
    ui::ControlArray<ui::OptionButton> optMethod{QStringLiteral("optMethod")};
    ui::ControlArray<ui::ComboBox> cboPercent{QStringLiteral("cboPercent")};
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::Label> lblSize{QStringLiteral("lblSize")};
    // These lie in fraResize(0), made with it.
    std::unique_ptr<ui::TextBox> txbWidth, txbHeight;
    std::unique_ptr<ui::Label> lblOrigWidth, lblOrigHeight, lblLargestPossible;
    std::unique_ptr<ui::CheckBox> ckbAutoAspectRatio;
    ui::ComboBox cboResizeMode;
    ui::ControlArray<ui::OptionButton> optUseGDI{QStringLiteral("optUseGDI")};
    ui::Label lblReminder;
    ui::CommandButton cmdOK, cmdCancel;

    void Form_Load() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void cmdOK_Click();
    void cmdCancel_Click();
    void optMethod_Click(int16_t Index);
    void ckbAutoAspectRatio_Click();
    void cboPercent_Click(int16_t Index);
    void txbWidth_LostFocus();
    void txbHeight_LostFocus();
    void txbWidth_KeyPress(int16_t &KeyAscii);
    void txbHeight_KeyPress(int16_t &KeyAscii);

    // The size that a percentage gives by method 0 (width and height) or 1 (area) for the size at
    // load; nothing when a side does not fit in a 16-bit signed number.
    std::optional<std::pair<int32_t, int32_t>> SizeFromPercent(int16_t inMethod, double inPercent) const;
    // The largest size of the image's proportions within the limits, shown as the hint.
    static std::pair<int32_t, int32_t> LargestSize(int32_t inWidth, int32_t inHeight);

private:
    int16_t Method() const;
    void SideLostFocus(bool inWidth);
    void ResetBoxes();

    bool settingLists_ = false;
    int32_t w0_ = 0, h0_ = 0;
    int32_t lastAccepted_[2] = {90, 90};
};
