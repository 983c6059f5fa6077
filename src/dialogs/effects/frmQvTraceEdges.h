#pragma once
// The window that turns the active document's image into a drawing of its edges by one of three
// methods ("Sketch", "Contour", "Cutoff"), each governed by one factor, with a reduced preview and
// a progress bar of its own. gCancelFlag is 0 after Proceed and -1 after Cancel or the close box.
#include "core/DIBViews.h"
#include "dialogs/SampleDialog.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Label.h"

class frmQvTraceEdges : public SampleDialog {
public:
    frmQvTraceEdges();

    ui::Label lblEdges, lblFactorCaption;
    ui::ComboBox cboEdges;
    ui::HScrollBar hsrFactor;
    ui::Label lblFactor;
    ui::CheckBox ckbBWonly;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboEdges_Click();
    void ckbBWonly_Click();
    void hsrFactor_Change();
    void hsrFactor_Scroll();
    void cmdProceed_Click();

    // The three methods, from a source into a destination of the same size that already holds a
    // copy of the source; inFactor is the scroll bar's raw value (5 to 95).
    void TraceEdgesSketch(clsDIB &inSrc, clsDIB &ioDst, int32_t inFactor, bool inBWonly,
                          int32_t inBackgroundColor);
    void TraceEdgesContour(clsDIB &inSrc, clsDIB &ioDst, int32_t inFactor, int32_t inBackgroundColor);
    void TraceEdgesCutoff(clsDIB &inSrc, clsDIB &ioDst, int32_t inFactor);

    // The label's number for a scroll-bar value (5 to 95 read 0 to 100).
    static int32_t FactorLabelValue(int32_t inValue);
    // The threshold of a factor: factor x 255 / 100, rounded.
    static int32_t Threshold(int32_t inFactor);

private:
    void UpdateTracePreview();
    // Runs the chosen method from inSrc into ioDst.
    void RunChosen(clsDIB &inSrc, clsDIB &ioDst);
    // Calls inRow(source view, destination row, y, width, height) for every row, with the progress
    // strip; nothing when either image has no pixels.
    template <class PerRow> void EachRow(clsDIB &inSrc, clsDIB &ioDst, const PerRow &inRow);
};
