#pragma once
// The tile window: fills the whole canvas of the active document with copies of a source image
// laid side by side from its top-left corner. The source comes from an image file or the
// clipboard and shows in a preview viewer first. gCancelFlag is 0 after Proceed and -1 after
// Cancel or the close box.
#include "controls/ucViewportA.h"
#include "core/clsDIB.h"
#include "dialogs/secondimage/SecondImageLoader.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <memory>

class frmQvTile : public ui::Form {
public:
    frmQvTile();

    ucViewportA ucViewportA1;
    ui::CommandButton cmdOpen, cmdProceed, cmdCancel;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    std::unique_ptr<ui::CommandButton> cmdPaste; // inside picContainer(0)
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::PictureBox picNoAutoRedraw, picAuto;

    void Form_Load() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdOpen_Click();
    void cmdPaste_Click();
    void cmdProceed_Click();
    void cmdCancel_Click();

    // Loads an image file as the tile source; true when it is in the viewer.
    bool LoadOpenFile(const QString &inFileSpec);

    // Copies inSource over the whole of ioDest, tile by tile from the top-left corner.
    static void TileInto(clsDIB &inSource, clsDIB &ioDest);

    SecondImageLoader &Loader() { return loader_; }

private:
    void ShowSourceSize();

    SecondImageLoader loader_;
    clsDIB DIBsource_;
};
