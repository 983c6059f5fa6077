#pragma once
// The size of a new icon: one size for both sides, or a width and a height of their own, each
// from 8 to 128 pixels, chosen from drop-down lists. OK leaves "width/height" in gDialogString;
// Cancel and any other closing leave it empty.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/forms/Form.h"

#include <cstdint>
#include <memory>

class frmQvIconSizeOfNew : public ui::Form {
public:
    frmQvIconSizeOfNew();

    std::unique_ptr<ui::Frame> fraSelect;
    ui::ControlArray<ui::OptionButton> optSize{QStringLiteral("optSize")};
    ui::ControlArray<ui::ComboBox> cboCustomSize{QStringLiteral("cboCustomSize")};
    ui::ControlArray<ui::Label> lblSize{QStringLiteral("lblSize")};
    ui::ControlArray<ui::CommandButton> cmdOK{QStringLiteral("cmdOK")};
    std::unique_ptr<ui::CommandButton> cmdCancel;

    void Form_Load() override;
    void Form_Activate() override;
    void cboCustomSize_Click(int16_t Index);
    void cmdOK_Click(int16_t Index);
    void cmdCancel_Click();
};
