#pragma once
// The window that asks for the size of a new blank image: one of five preset sizes or a custom
// width and height of 1 to 5000 pixels each and at most 25,000,000 pixels. OK leaves the size in
// gImageWidth and gImageHeight with gCancelFlag 0; Cancel and the close box set gCancelFlag -1.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"

#include <cstdint>
#include <memory>

class frmQvSizeOfNew : public ui::Form {
public:
    frmQvSizeOfNew();

    ui::ControlArray<ui::Frame> fraNew{QStringLiteral("fraNew")};
    ui::ControlArray<ui::OptionButton> optImageSize{QStringLiteral("optImageSize")};
    ui::ControlArray<ui::CommandButton> cmdSelectAndExit{QStringLiteral("cmdSelectAndExit")};
    ui::ControlArray<ui::Label> lblImageSize{QStringLiteral("lblImageSize")};
    // These lie in fraNew(0), made with it.
    std::unique_ptr<ui::TextBox> txbImageWidth, txbImageHeight;
    ui::CommandButton cmdOK, cmdCancel;

    void Form_Load() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void txbImageWidth_KeyPress(int16_t &KeyAscii);
    void txbImageHeight_KeyPress(int16_t &KeyAscii);
    void txbImageWidth_LostFocus();
    void txbImageHeight_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSelectAndExit_Click(int16_t Index);

private:
    // The check of one box on leaving it; false when the size was refused with a message (the
    // stored size is then back in both boxes).
    bool CheckSide(bool inWidth);
};
