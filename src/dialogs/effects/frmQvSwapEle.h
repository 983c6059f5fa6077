#pragma once
// The window that exchanges the red, green and blue elements of every pixel of the active
// document's image in one of five orders, with a reduced preview and a progress bar of its own.
// gCancelFlag is 0 after Proceed and -1 after Cancel or the close box.
#include "dialogs/SampleDialog.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"

#include <memory>

class frmQvSwapEle : public SampleDialog {
public:
    frmQvSwapEle();

    ui::ControlArray<ui::Frame> fraPanel{QStringLiteral("fraPanel")};
    ui::ControlArray<ui::Label> lblSwapElementsOfPixels{QStringLiteral("lblSwapElementsOfPixels")};
    // The list lies in fraPanel(14), made with it.
    std::unique_ptr<ui::ComboBox> cboSwap;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboSwap_Click();
    void cmdProceed_Click();

    // Exchanges the elements of every pixel in the order of a list index (1 to 5; others write
    // nothing). False when the image holds no bitmap or its work copy cannot be made: the image
    // is then unchanged.
    bool SwapChannels(clsDIB &ioImage, int32_t inOrder);

private:
    clsDIB preview_;
};
