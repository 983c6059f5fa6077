#pragma once
// The image comparison window: two pictures side by side at one zoom, the position and colour
// under the pointer, their colour counts, and the image of their differences, which can be
// counted, copied, saved as BMP or handed to the paint program as a new document. It answers
// through gDialogMode (1) and gDialogString (the temporary file) only after a hand-over.
#include "controls/ucViewportA.h"
#include "dialogs/secondimage/SecondImageLoader.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <memory>

class frmQvImgDiff : public ui::Form {
public:
    frmQvImgDiff();

    ui::ControlArray<ui::CommandButton> cmdLoad{QStringLiteral("cmdLoad")};
    ui::ControlArray<ui::Label> lblSizeBPP{QStringLiteral("lblSizeBPP")};
    ucViewportA ViewportA0, ViewportA1, ViewportA2;
    ui::ControlArray<ui::Label> lblXYdisp{QStringLiteral("lblXYdisp")};
    ui::ControlArray<ui::PictureBox> picColor{QStringLiteral("picColor")};
    ui::ControlArray<ui::Label> lblOfPic{QStringLiteral("lblOfPic")};
    ui::ControlArray<ui::CommandButton> cmdImageDiff{QStringLiteral("cmdImageDiff")};
    ui::ControlArray<ui::TextBox> txbFileName{QStringLiteral("txbFileName")};
    ui::ControlArray<ui::OptionButton> optPicBase{QStringLiteral("optPicBase")};
    ui::CheckBox ckbXYlines;
    ui::Frame fraPaintMagnify;
    std::unique_ptr<ui::ComboBox> cboMagnify;                               // in fraPaintMagnify
    ui::ControlArray<ui::CommandButton> cmdZoom{QStringLiteral("cmdZoom")}; // in fraPaintMagnify
    ui::ControlArray<ui::CommandButton> cmdColorCount{QStringLiteral("cmdColorCount")};
    ui::ControlArray<ui::CommandButton> cmdImgDiff{QStringLiteral("cmdImgDiff")};
    ui::PictureBox picNoAutoRedraw, picAuto;

    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float x, float y) override;
    void cmdLoad_Click(int16_t Index);
    void cmdZoom_Click(int16_t Index);
    void cboMagnify_Click();
    void Viewport_MonitorXYdata(int16_t inViewer, int32_t inX, int32_t inY, int32_t inColor);
    void Viewport_NotifyViewportMouseMove() { ClearReadouts(); }
    void ckbXYlines_Click();
    void optPicBase_Click(int16_t Index);
    void cmdColorCount_Click(int16_t Index);
    void cmdImgDiff_Click(int16_t Index);
    void cmdImageDiff_Click(int16_t Index);

    // The results of the last comparison that found differences.
    int32_t DiffPixelCount = 0, ColorCount1 = 0, ColorCount2 = 0, ColorCountDiff = 0;
    QString Pic1FileSpec, Pic2FileSpec;

    // Builds the difference image of two pictures of one size: white where they agree, the other
    // picture's colour where their blue, green or red differ. The number of differing pixels.
    static int32_t DiffInto(const clsDIB &inBase, const clsDIB &inOther, clsDIB &ioDiff);
    // Writes an image as BMP through a file beside the target that replaces it only when whole.
    static bool SaveBMPReplacing(clsDIB &inDIB, const QString &inFileSpec);

private:
    ucViewportA &Viewer(int16_t i) { return i == 0 ? ViewportA0 : i == 1 ? ViewportA1 : ViewportA2; }
    ucViewportA *ReferenceViewer();
    void ClearReadouts();
    void ComputeImageDiff();
    void SaveDiffImage();
    void SetMagnifyIndex(int32_t inIndex);
    void ApplyLines(ucViewportA &v);

    bool SettingControls = false;
    SecondImageLoader loader_;
};
