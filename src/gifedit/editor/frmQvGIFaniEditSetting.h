#pragma once
// "Edit settings of current frame": a small modal dialog on one frame of the editor window's
// animation (its cGIF, edited in place): delay, disposal, position and palette scope, with the
// frame's transparency, interlacing and sorted palette shown but not changed. gDialogString names
// the frame; gCancelFlag is 0 afterwards when the frame was changed.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

class clsGIF;

class frmQvGIFaniEditSetting : public ui::Form {
public:
    frmQvGIFaniEditSetting();

    ui::Label lblFrameNo;
    ui::ComboBox cboDelay, cboDisposal, cboPosLeft, cboPosTop, cboPaletteScope;
    ui::ControlArray<ui::Label> lblSettings{QStringLiteral("lblSettings")};
    ui::PictureBox picFrameTransparentColor;
    ui::ControlArray<ui::CommandButton> cmdModifySettings{QStringLiteral("cmdModifySettings")};

    int16_t mFrameNumber = 0;
    bool mBusy = false;

    void Form_Load() override;
    void Form_Activate() override;
    void FillSettingCombos();
    void ShowFrameSettings();
    void FillPositionLists();
    void cmdModifySettings_Click(int16_t Index);
    void picFrameTransparentColor_Click();
    void ListClick();

private:
    // The editor window's animation; nullptr when the editor is not loaded.
    static clsGIF *Animation();
    void Proceed();
};
