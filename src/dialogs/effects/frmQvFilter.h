#pragma once
// The filter options window: one window with six panels chosen by gDialogMode (0 brightness and
// darkness, 1 soften, 2 sharpen, 3 contrast, 4 gamma correction, 5 fade). It shows a reduced copy of
// the image before ("(Original)") and after ("(Result)") the chosen setting, lets the user exclude
// one colour picked on the source (the miniature or the full-size view) and restore the defaults.
// Proceed filters the active document's whole image in place (panels 1 to 5), or hands the factor
// and the excluded colour back in gDialogString and gDesignatedColor (panel 0), which the opener
// applies to the floating region or the whole image. gCancelFlag is 0 after a change and -1 after
// Cancel, the close box, a setting that changes nothing, or a full-size run that could not start.
#include "controls/ucProgress.h"
#include "controls/ucViewportA.h"
#include "dialogs/SampleDialog.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Shape.h"

#include <QElapsedTimer>

#include <memory>

class frmQvFilter : public SampleDialog {
public:
    frmQvFilter();
    ~frmQvFilter() override;

    // ---- the window frame --------------------------------------------------------------------
    ui::ControlArray<ui::Frame> fraPanel{QStringLiteral("fraPanel")};
    ui::PictureBox picTemp;
    ui::PictureBox picMiniatureContainer, picMiniature;
    ucViewportA ucViewportA1;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::CheckBox ckbExcludeColor;
    ui::PictureBox picExcludeColor;
    ui::Label lblExcludeColor;
    ui::CheckBox ckbShowFullSize;
    ui::CommandButton cmdUndo;
    ucProgress Progress;

    // ---- panel 0: brightness / darkness ------------------------------------------------------
    std::unique_ptr<ui::ComboBox> cboBrightenDarken;
    std::unique_ptr<ui::HScrollBar> hsrBrightenDarken;
    ui::ControlArray<ui::Label> lblBrightenDarken{QStringLiteral("lblBrightenDarken")};
    // ---- panel 1: soften ---------------------------------------------------------------------
    std::unique_ptr<ui::ComboBox> cboSoften;
    ui::ControlArray<ui::CommandButton> cmdSoften{QStringLiteral("cmdSoften")};
    std::unique_ptr<ui::Label> lblSoften;
    // ---- panel 2: sharpen --------------------------------------------------------------------
    std::unique_ptr<ui::ComboBox> cboSharpen;
    ui::ControlArray<ui::CommandButton> cmdSharpen{QStringLiteral("cmdSharpen")};
    ui::ControlArray<ui::Label> lblSharpen{QStringLiteral("lblSharpen")};
    // ---- panel 3: contrast -------------------------------------------------------------------
    std::unique_ptr<ui::ComboBox> cboContrast;
    std::unique_ptr<ui::HScrollBar> hsrContrast;
    // ---- panel 4: gamma ----------------------------------------------------------------------
    std::unique_ptr<ui::Frame> fraGamma;
    ui::ControlArray<ui::ComboBox> cboGamma{QStringLiteral("cboGamma")};
    ui::ControlArray<ui::CommandButton> cmdGamma{QStringLiteral("cmdGamma")};
    ui::ControlArray<ui::Label> lblGamma{QStringLiteral("lblGamma")};
    std::unique_ptr<ui::PictureBox> picGamma;
    // ---- panel 5: fade -----------------------------------------------------------------------
    std::unique_ptr<ui::ComboBox> cboFade;
    ui::ControlArray<ui::CommandButton> cmdAdjFade{QStringLiteral("cmdAdjFade")};
    ui::ControlArray<ui::Label> lblFade{QStringLiteral("lblFade")};
    std::unique_ptr<ui::CheckBox> ckbApplyGradientFade;
    std::unique_ptr<ui::ComboBox> cboGradientFadeDirection, cboGradientFadeType;
    ui::ControlArray<ui::Shape> shpFade{QStringLiteral("shpFade")};

    // ---- handlers of the window frame --------------------------------------------------------
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdUndo_Click();
    void cmdProceed_Click();
    void ckbExcludeColor_Click();
    void picMiniature_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void ucViewportA1_NotifyClickData(int32_t inButton, int32_t inX, int32_t inY, int32_t inColor);
    void ckbShowFullSize_Click();
    void Filtertemp_Progress(int32_t inPercent);
    void Filtertemp_ProgressEnd();

    // ---- handlers of the panels --------------------------------------------------------------
    void hsrBrightenDarken_Change();
    void hsrBrightenDarken_Scroll();
    void cboBrightenDarken_Click();
    void cboSoften_Click();
    void cmdSoften_Click(int16_t Index);
    void cboSharpen_Click();
    void cmdSharpen_Click(int16_t Index);
    void hsrContrast_Change();
    void hsrContrast_Scroll();
    void cboContrast_Click();
    void cboGamma_Click(int16_t Index);
    void cmdGamma_Click(int16_t Index);
    void cboFade_Click();
    void cmdAdjFade_Click(int16_t Index);
    void ckbApplyGradientFade_Click();
    void cboGradientFadeDirection_Click();
    void cboGradientFadeType_Click();

    // ---- the panels' routines ----------------------------------------------------------------
    void InitFilterPanel();
    void PreviewBrightenDarken();
    void PreviewSoften();
    void PreviewSharpen();
    void PreviewContrast();
    void PreviewGamma();
    void PreviewFade();

    // ---- state (read by tests) ---------------------------------------------------------------
    clsDIB mDIBsample, mDIBsampleMask;
    int32_t WorkWidth() const { return mWorkWidth; }
    int32_t WorkHeight() const { return mWorkHeight; }
    bool IsRegion() const { return mIsRegion; }
    bool IsMaskedRegion() const { return mIsMaskedRegion; }
    int32_t ExcludeColor() const { return mExcludeColor; }
    float ContrastFactor() const { return mContrastFactor; }
    float GammaFactor() const { return mGammaFactor; }
    int16_t FadePercent() const { return mFadePercent; }
    clsDIBFilter *Filter() { return Filtertemp.get(); }

    // The remark of the sharpen panel.
    static QString SharpenRemark();

private:
    // The image the window works on: the floating region's when mIsRegion, else the document's.
    clsDIB *WorkImage() const;
    // The working image stretched whole into mDIBsample (halftone), unfiltered.
    bool StretchSample();
    // Paints mDIBsample into the result preview (only the pixels inside the mask for a masked
    // region).
    void PaintResult();
    // Draws a sample on a preview box: whole, or inside the mask only on the box's background.
    void PaintMasked(clsDIB &inImage, ui::PictureBox &inBox);
    // Restore: the panel's defaults and the unfiltered sample.
    void Restore();
    // The filter call of the active panel (1 to 5) on an image; false when the level makes none.
    bool RunPanelFilter(clsDIB &inDIB);
    // The step buttons of a list: button 0 while the entry is not the last, button 1 while not the
    // first.
    static void SetStepButtons(ui::ComboBox &inList, ui::ControlArray<ui::CommandButton> &inButtons);
    // A step button: button 0 the next entry, button 1 the previous one; then the focus to Proceed.
    void StepList(ui::ComboBox &inList, int16_t Index);
    // The full-size run of panels 1 to 5 on a copy of the document's image; false when nothing was
    // written back.
    bool ProceedFullSize();
    // A preview run: the fresh sample, the call, the result painted.
    template <class F> void RunPreview(F &&inCall);

    std::unique_ptr<clsDIBFilter> Filtertemp;
    int32_t mWorkWidth = 0, mWorkHeight = 0;
    bool mIsRegion = false, mIsMaskedRegion = false;
    int32_t mExcludeColor = -1;
    float mContrastFactor = 0.0f, mGammaFactor = 1.0f;
    int16_t mFadePercent = 0;
    bool activated_ = false;
    bool fullSizeRun_ = false;
    int32_t lastShownPercent_ = -1;
    QElapsedTimer shownClock_;
};
