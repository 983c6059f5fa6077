#pragma once
// The window that raises or lowers the red, green and blue of every pixel of the active document's
// image, each by its own percentage of 255, optionally sparing the pixels of one designated colour.
// It shows the image at preview size unchanged ("(Original)") and as it would become ("(Result)"),
// and at full size in a viewer to pick the colour to spare by a right click. gCancelFlag is 0 after
// Proceed and -1 after Cancel, the close box, or a Proceed that could not run.
#include "controls/ucViewportA.h"
#include "dialogs/SampleDialog.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"

class frmQvAdjEle : public SampleDialog {
public:
    frmQvAdjEle();

    ui::Frame fraPanel;
    ui::Label lblAdj;
    ui::ControlArray<ui::Label> lblElement{QStringLiteral("lblElement")};
    ui::ControlArray<ui::ComboBox> cboElement{QStringLiteral("cboElement")};
    ui::ControlArray<ui::CommandButton> cmdAdjElement{QStringLiteral("cmdAdjElement")};
    ui::CheckBox ckbExcludeWhiteBgd;
    ui::PictureBox picExcludeBgdColor;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::CommandButton cmdRestore;
    ui::PictureBox picMiniatureContainer, picMiniature;
    ucViewportA ucViewportA1;
    ui::CheckBox ckbShowFullSize;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboElement_Click(int16_t Index);
    void cmdAdjElement_Click(int16_t Index);
    void ckbExcludeWhiteBgd_Click();
    void ckbShowFullSize_Click();
    void picMiniature_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void ucViewportA1_NotifyRightClickData(int32_t inButton, int32_t inX, int32_t inY, int32_t inColor);
    void cmdRestore_Click();
    void cmdProceed_Click();

    // Redraws the result preview from the current amounts.
    void UpdateAdjustPreview();
    // Adds fR, fG, fB (fractions of 255: the amounts / 100) to the red, green and blue of every
    // pixel of a 32-bit image in place, clamped to 0 .. 255, sparing the designated colour when
    // "Exclude designated color" is ticked; alpha stays. Nothing for an image without a bitmap.
    void AdjustChannels(clsDIB &ioImage, float fR, float fG, float fB);

    // The amount of list k (its text read as a number: -100 .. 100).
    int32_t Amount(int16_t k) const;
    // The offset a fraction gives: f x 255, rounded to the nearest (halves to even).
    static int32_t ChannelOffset(float f);

private:
    bool filling_ = false;        // the window sets its own lists: their handlers do nothing
    bool previewing_ = false;     // a preview is being drawn (its progress lets events through)
    bool previewAgain_ = false;   // a change came while it was drawn: draw it once more
    bool proceedPending_ = false; // Proceed was pressed while it was drawn
};
