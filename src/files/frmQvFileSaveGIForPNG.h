#pragma once
// The options window of a GIF or PNG save of one image: the image at 1:1, on which a right click
// picks the transparent colour (and in GIF mode a left click the colour to keep in the reduced
// palette), a fitted preview with the transparent colour shown as a chessboard, and the options of
// the format. Mode 0 (GIF) only collects the options and the file name for its caller; modes 2
// (24 bits) and 3 (8 bits) write the PNG themselves. The image comes from the single-file
// converter when it is loaded, else from the active document's scratch copy.
//
// The chosen file is never deleted: the writers replace it whole, only once the new file is
// complete, so an abandoned or failed save keeps the old one.
#include "codecs/clsPNG.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/ucViewport.h"

#include <cstdint>

class frmQvFileSaveGIForPNG : public ui::Form {
public:
    frmQvFileSaveGIForPNG();

    // ---- controls -------------------------------------------------------------------------------
    ucViewport ucViewport1;
    ui::PictureBox picPreviewContainer, picPreview;
    ui::CheckBox ckbShowChessboard;
    ui::Label lblShowChessboard;
    ui::ControlArray<ui::CommandButton> cmdFileSave{QStringLiteral("cmdFileSave")};
    ui::ControlArray<ui::Frame> fraFileType{QStringLiteral("fraFileType")};
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::Label> lblWarning{QStringLiteral("lblWarning")};
    std::unique_ptr<ui::ComboBox> cboPalMax;
    std::unique_ptr<ui::CheckBox> ckbGIFsetTransparency, ckbGIFinterlaced, ckbGIFpreserveColor;
    std::unique_ptr<ui::PictureBox> picGIFtranspColor, picGIFpreserveColor;
    std::unique_ptr<ui::ComboBox> cboPNGSaveAsBPP;
    std::unique_ptr<ui::CheckBox> ckbPNGSetTransparency, ckbPNGinterlaced;
    std::unique_ptr<ui::PictureBox> picPNGTranspColor;

    // ---- handlers -------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void ucViewport1_NotifyClickData(int32_t Button, int32_t X, int32_t Y, int32_t Color);
    void cmdFileSave_Click(int16_t Index);
    void ckbSetTransparency_Click();
    void ckbShowChessboard_Click();
    void RefreshPreview();

    // ---- state ----------------------------------------------------------------------------------
    QString SuggestedFileSpec;
    bool AnimatedGIF = false;
    bool FirstActivation = true;
    bool Busy = false;
    clsPNG cPNG;
    clsPal cPal;
    clsPalDither cPalDither;
    clsDIB DIBsave;

    // The texts of a swatch's colour: form A (" ," between the bytes) or form B (", ").
    static QString ColorText(int32_t inColor, bool inFormB);

private:
    bool GIFMode() const { return mode_ == 0; }
    void SetSwatch(ui::PictureBox &inBox, int32_t inColor, bool inFormB);
    void EnableTransparencyBoxes(bool inEnabled);
    void WritePNG(const QString &inPath);
    int16_t mode_ = 0;
    bool closingByCode_ = false;
};
