#pragma once
// The document's print setup: orientation, size (fitted to the paper, or an area percentage of the
// image with a cap of 3,000,000 printed pixels) and placement (margins in inches, or centred), with a
// preview of the image on a Letter sheet to scale. It only computes, previews and hands back; the
// document prints from the answers.
//
// The preview applies the area percentage as the print does (at every percentage but 100), so the
// preview and its overflow warning show what prints.
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>

class frmQvPrint : public ui::Form {
public:
    frmQvPrint();
    ~frmQvPrint() override;

    bool mSuppressEvents = false;
    clsDIB mPrintDIB;

    // ---- controls -------------------------------------------------------------------------------
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::Label lblOrigSize;
    ui::ControlArray<ui::OptionButton> optOrientation{QStringLiteral("optOrientation")};
    ui::PictureBox picPreviewContainer;
    std::unique_ptr<ui::PictureBox> picPaper, picPreview;
    ui::ControlArray<ui::Label> lblOverflow{QStringLiteral("lblOverflow")};
    ui::Frame fraPrint;
    std::unique_ptr<ui::PictureBox> picPrintSizeContainer;
    ui::ControlArray<ui::OptionButton> OptOrigORFitToPaper{QStringLiteral("OptOrigORFitToPaper")};
    std::unique_ptr<ui::ComboBox> cboPrintSize;
    ui::ControlArray<ui::Label> lblWxH{QStringLiteral("lblWxH")};
    std::unique_ptr<ui::Frame> fraMargin;
    ui::ControlArray<ui::OptionButton> OptPrintMargin{QStringLiteral("OptPrintMargin")};
    std::unique_ptr<ui::Label> lblMargin;
    std::unique_ptr<ui::ComboBox> cboLeftMargin, cboTopMargin;
    std::unique_ptr<ui::CommandButton> cmdCancel, cmdProceed;

    // ---- handlers -------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void optOrientation_Click(int16_t Index);
    void OptOrigORFitToPaper_Click(int16_t Index);
    void cboPrintSize_Click();
    void OptPrintMargin_Click(int16_t Index);
    void cboLeftMargin_Click();
    void cboTopMargin_Click();
    void cmdProceed_Click();
    void cmdCancel_Click();

    // ---- operations -----------------------------------------------------------------------------
    void LayoutPaper();
    void UpdatePrintPreview();
    // The print size w x h at the size list's percentage.
    void SizeAtList(int32_t &outW, int32_t &outH) const;
    bool SizeAtSelected() const { return OptOrigORFitToPaper(1).Value(); }
    // Where the preview put the picture on the paper and how large (pixels of the paper).
    int32_t PreviewLeft = 0, PreviewTop = 0, PreviewWidth = 0, PreviewHeight = 0;

private:
    // The size label and the cap: lowers the list one entry at a time to the first size within the
    // cap. 1 when it lowered, 0 when not, -1 when even the first entry is too big (the window is
    // then back at fit to paper, with its message).
    int SizeRule(bool inLabelOnly);
};
