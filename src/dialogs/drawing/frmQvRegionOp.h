#pragma once
// The region operation window: decorates the floating region of the active document with a
// border of one, two or three pixels along the inside of its rectangle (gDialogMode 0), or with a
// soft shade beside it in one of four directions (gDialogMode 1). A sample shows the result;
// Proceed leaves it in the document's DIBtemp (and, for the border of a region with a transparent
// colour, its mask in DIBtempMask). gCancelFlag is 0 after Proceed and -1 after Cancel, the close
// box or a refused set-up. The shade lists remember their positions while the program runs.
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QRect>

#include <cstdint>
#include <memory>

class frmQvRegionOp : public ui::Form {
public:
    frmQvRegionOp();
    ~frmQvRegionOp() override;

    ui::ControlArray<ui::Frame> fraRegionOp{QStringLiteral("fraRegionOp")};
    std::unique_ptr<ui::ComboBox> cboBorderType;
    ui::ControlArray<ui::ComboBox> cboBorderColor{QStringLiteral("cboBorderColor")};
    ui::ControlArray<ui::PictureBox> picBorderColor{QStringLiteral("picBorderColor")};
    ui::ControlArray<ui::Label> lblBorderColor{QStringLiteral("lblBorderColor")};
    ui::ControlArray<ui::Label> lblRegionOp{QStringLiteral("lblRegionOp")};
    std::unique_ptr<ui::ComboBox> cboLocation, cboWeight, cboHSthiickness, cboVSthiickness;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    ui::ControlArray<ui::CommandButton> cmdIncDec{QStringLiteral("cmdIncDec")};
    ui::ControlArray<ui::Shape> shpShadeDepth{QStringLiteral("shpShadeDepth")};
    ui::PictureBox picSampleContainer, picSample, picCopy, picCopyMask, picTemp;
    ui::Label lblRegionSize;
    ui::CommandButton cmdProceed, cmdCancel;

    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdProceed_Click();
    void cmdCancel_Click();
    void cboLocation_Click();
    void cboWeight_Click();
    void cboHSthiickness_Click();
    void cboVSthiickness_Click();
    void cmdIncDec_Click(int16_t Index);
    void cboBorderType_Click();
    void cboBorderColor_Click(int16_t Index);

    void RefreshSample();
    void PreviewBorder();
    void BuildRegionBorder();
    void PreviewShade();
    void DrawRegionShade();

    bool Busy() const { return busy_; }
    int32_t RedrawCount() const { return redraws_; }
    // The region with its border and its mask (border mode), and the whole image with the shade
    // (shade mode), as the last sample left them.
    clsDIB &WorkingBitmap() { return work_; }
    clsDIB &WorkingMask() { return workMask_; }
    clsDIB &ResultBitmap() { return result_; }

private:
    bool setUp();
    void fail(const QString &inMessage);
    void shadeListClicked(ui::ComboBox &inList, int32_t &ioSetting);
    int32_t mode_ = 0;
    bool transparent_ = false;
    bool busy_ = false;
    bool activated_ = false;
    int32_t W_ = 0, H_ = 0, X0_ = 0, Y0_ = 0, imageW_ = 0, imageH_ = 0;
    int32_t redraws_ = 0;
    clsDIB result_, region_, mask_, work_, workMask_;
    // The sample of the unchanged image, and the image area the last shade changed.
    clsDIB sampleBase_;
    // The smoothing's source and result, kept between samples.
    clsDIB smoothFrom_, smoothTo_;
    QRect lastShade_;
};
