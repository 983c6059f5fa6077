#pragma once
// The drop-shadow window: every part of the active document's image that is not of the chosen
// background colour casts a two-tone shadow toward one of four sides. The shadow is computed on
// the full-size image and shown scaled in the sample; a right click on the sample picks the
// background colour. The four lists' choices live on in gShadowLast* while the program runs.
// gCancelFlag is 0 after Proceed and -1 after Cancel or the close box.
#include "controls/ucProgress.h"
#include "dialogs/SampleDialog.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"

#include <memory>

class frmQvAddShadow : public SampleDialog {
public:
    frmQvAddShadow();

    ui::Frame fraRegionOp;
    // The lists, the labels and the step buttons lie in fraRegionOp.
    std::unique_ptr<ui::ComboBox> cboLocation, cboWeight, cboDepth, cboDistance;
    ui::ControlArray<ui::Label> lblAddShadow{QStringLiteral("lblAddShadow")};
    ui::ControlArray<ui::Label> lblLists{QStringLiteral("lblLists")};
    ui::ControlArray<ui::CommandButton> cmdIncDec{QStringLiteral("cmdIncDec")};
    std::unique_ptr<ui::CommandButton> cmdRefresh;
    ui::PictureBox picTranspColor;
    ui::ControlArray<ui::Label> lblBackground{QStringLiteral("lblBackground")};
    ucProgress ucProgress1;
    clsDIBFilter Filtertemp;

    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboLocation_Click();
    void cboWeight_Click();
    void cboDepth_Click();
    void cboDistance_Click();
    void cmdIncDec_Click(int16_t Index);
    void cmdRefresh_Click() { PreviewShadow(); }
    void picSample_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void picTranspColor_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void cmdProceed_Click();

    void PreviewShadow();
    bool PreviewCurrent() const { return previewCurrent_; }
    int32_t BackgroundColor() const { return bgdColor_; }
    clsDIB &Result() { return result_; }
    // The swatch's tool tip for a colour: "16777215 / hFFFFFF   RGB(255, 255, 255)".
    static QString ColorTipText(int32_t inColor);

private:
    void ListChanged();

    clsDIB result_, mask_;
    int32_t bgdColor_ = 0xFFFFFF;
    bool previewCurrent_ = false;
    bool activated_ = false;
    int32_t shownPercent_ = -1;
};
