#pragma once
// The window in which the user designates one colour of a picture by right-clicking it in the
// window's own canvas, with a fitted preview of what the choice means: the colour shown as
// transparent over a checkerboard, or (mode 3) the picture as a two-colour mask. The colour comes
// back in gDesignatedColor; gCancelFlag is 0 for OK and -1 for Abort or the close box.
#include "dialogs/colour/IDesignateColorWindow.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/ucViewport.h"

class frmQvDesignateColor : public ui::Form, public IDesignateColorWindow {
public:
    frmQvDesignateColor();

    ucViewport ucViewport1;
    ui::PictureBox picPreviewContainer, picPreview;
    ui::Frame fraContainer;
    ui::PictureBox picTranspColor;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::CheckBox ckbShowTransp;
    ui::ControlArray<ui::CommandButton> cmdSelect{QStringLiteral("cmdSelect")};

    ucViewport &DesignateCanvas() override { return ucViewport1; }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void ucViewport1_NotifyClickData(int32_t Button, int32_t X, int32_t Y, int32_t Color);
    void ckbShowTransp_Click();
    void cmdSelect_Click(int16_t Index);
    void DrawPreview();

    bool mFirstActivation = true;
    bool mBusy = false;

private:
    void SetDesignated(int32_t inColor, const QString &inSeparator);
};
