#pragma once
// The window that moves one or more edges of an image out (a positive amount) or in (a negative
// one): in mode 1 for the paint document's canvas (-100 to 100 pixels), in mode 2 for the GIF
// editor's logical screen (-1 to -20). It checks the size that results against the program's
// limits (sides 8 to 32760 pixels, at most 25,000,000 pixels) and hands the choice back in
// gDialogString as "side/amount" with gCancelFlag 0; Cancel and the close box leave gDialogString
// empty and gCancelFlag -1. The side, and in mode 1 the amount, are remembered while the program
// runs.
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"

#include <cstdint>
#include <utility>

class frmQvAdjustEdge : public ui::Form {
public:
    frmQvAdjustEdge();

    ui::Label lblAt, lblAdjustBy;
    ui::ComboBox cboEdgeDirection, cboEdgeAdjustment;
    ui::Label lblRemarks;
    ui::CommandButton cmdOK, cmdCancel;

    void Form_Load() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void cboEdgeDirection_Click();
    void cboEdgeAdjustment_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The width and height that a side index and an amount give for a W x H image (64-bit, so
    // that no sum overflows before it is checked).
    static std::pair<int64_t, int64_t> ResultSize(int32_t inSide, int64_t inAmount, int64_t inWidth,
                                                  int64_t inHeight);

private:
    int16_t mode_ = 0;
};
