#pragma once
// The window that casts, embosses or engraves the active document's image with a level from 0 to
// 255 for each of red, green and blue, through the filter class, with a preview of a scaled copy
// and the filter's progress in a progress bar. gCancelFlag is 0 after Proceed and -1 after Cancel,
// the close box, or a Proceed that could not run.
#include "controls/ucProgress.h"
#include "dialogs/SampleDialog.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Label.h"

#include <memory>

class frmQvCast : public SampleDialog {
public:
    frmQvCast();

    ui::Frame fraPanel;
    ui::ComboBox cboOperation;
    ui::ControlArray<ui::Label> lblCast{QStringLiteral("lblCast")};
    ui::ControlArray<ui::ComboBox> cboElement{QStringLiteral("cboElement")};
    ui::ControlArray<ui::CommandButton> cmdAdjElement{QStringLiteral("cmdAdjElement")};
    ui::HScrollBar hsbAllElements;
    ui::CommandButton cmdRestore;
    ucProgress ucProgress1;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboOperation_Click();
    void cboElement_Click(int16_t Index);
    void cmdAdjElement_Click(int16_t Index);
    void hsbAllElements_Change();
    void cmdRestore_Click();
    void cmdProceed_Click();
    void Filtertemp_Progress(int32_t inPercent);
    void Filtertemp_ProgressEnd();

    // Fills the three level lists, selects 128 in each and sets the scroll bar to 128.
    void FillLevelLists();
    // Redraws the preview from the current operation and levels.
    void PreviewCastEmboss();

    // The level of list k (its text read as a number).
    int16_t Level(int16_t k) const;
    // The scroll bar's position as the window last set it.
    int16_t AllChannelsValue() const { return allValue_; }
    // The window's filter (nullptr before opening and after closing).
    clsDIBFilter *Filter() { return Filtertemp.get(); }

private:
    // The selected operation on an image, with the three levels.
    void RunOperation(clsDIB &ioImage, int16_t inR, int16_t inG, int16_t inB);
    void SetStepButtons(int16_t k);
    // The mean of the three levels, rounded: the all-channels value, shown by the bar.
    void SettleBar();
    // Paints the bar at once while the full-size work keeps events from running.
    void ShowProgressNow();

    std::unique_ptr<clsDIBFilter> Filtertemp;
    int16_t allValue_ = 128;
    bool fullSize_ = false;
    int32_t shownValue_ = -1;
};
