#pragma once
// The grid lines window: draws horizontal and vertical lines over the whole image of the active
// document, dividing it into a chosen number of sections across and down, with a line size, a
// colour and one of three grid types (without a starting line, with one, or over the painted area
// only). The preview is the image at full size with the grid in a viewer with scroll bars; the
// two scroll bars beside it choose the counts, and the preview follows a thumb when it is released.
// gCancelFlag is 0 after Proceed and -1 after Cancel, the close box or the refusal of an image
// smaller than 32 pixels either way.
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>

class ucViewportA;

class frmQvGrid : public ui::Form {
public:
    frmQvGrid();
    ~frmQvGrid() override;

    std::unique_ptr<ucViewportA> ucViewportA1;
    ui::HScrollBar hsrInterval;
    ui::VScrollBar vsrInterval;
    ui::Label lblIntervals;
    ui::Frame fraContainer;
    std::unique_ptr<ui::ComboBox> cboLineSize, cboGridType;
    std::unique_ptr<ui::PictureBox> picColorToUse;
    std::unique_ptr<ui::Image> imgPopColorChart;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::Label> lblGrid{QStringLiteral("lblGrid")};
    ui::Image imgRemarks;
    ui::CommandButton cmdProceed, cmdCancel;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdProceed_Click();
    void cmdCancel_Click();
    void hsrInterval_Change();
    void hsrInterval_Scroll();
    void vsrInterval_Change();
    void vsrInterval_Scroll();
    void cboLineSize_Click();
    void cboGridType_Click();
    void imgPopColorChart_Click();

    void PreviewGrid();
    void DrawGridLines(clsDIB &inDIB, int32_t inAcross, int32_t inDown, int32_t inColor);

    bool Refused() const { return refused_; }
    bool Busy() const { return busy_; }

private:
    void showCounts(bool inThreeBlanks);
    void intervalChanged(bool inThreeBlanks);
    // The canvas image copied into the viewer again (a full-size copy, the grid drawn on it).
    void paintImageIntoViewer();
    bool refused_ = false;
    bool busy_ = false;
};
