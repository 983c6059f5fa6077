#pragma once
// The layer operation window: combines the active document's image with a second image, the
// source, on a full-size working copy in its own canvas. Blend In lays the source over the image
// translucently, tiled over the whole image or once where the user drags it; Texturize modulates
// the image with a grey relief made from the source, over the whole image or in a rectangle the
// user drags. Load Source applies the operation, Undo takes it back, Proceed writes the working
// copy to the document (gCancelFlag 0); Cancel closes without change (gCancelFlag -1).
#include "controls/ucProgress.h"
#include "controls/ucViewportA.h"
#include "dialogs/secondimage/SecondImageLoader.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/ucViewport.h"

#include <memory>

class frmQvLayerOp : public ui::Form {
public:
    frmQvLayerOp();

    // The document's image as it was when the window opened.
    clsDIB DIBorig;

    ui::Frame fraBlendIn, fraTexturize;
    // In fraBlendIn.
    std::unique_ptr<ui::CheckBox> ckbUseTranspColor, ckbTile;
    std::unique_ptr<ui::ComboBox> cboTranslucency;
    std::unique_ptr<ui::PictureBox> picTranspColor;
    // In fraTexturize.
    std::unique_ptr<ui::CheckBox> ckbTextureAtLocaitionOnly;
    std::unique_ptr<ui::ComboBox> cboStyle, cboWeight;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::Label> lblCaption{QStringLiteral("lblCaption")};
    ui::ComboBox cboPattern;
    ui::DriveListBox DrvList;
    ui::DirListBox FolList;
    ui::FileListBox FilList;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    std::unique_ptr<ui::CommandButton> cmdPaste; // in picContainer(0)
    ucViewportA ucViewportA1;
    ucViewport ucViewport1;
    ucProgress ucProgress1;
    ui::CommandButton cmdLoadSource, cmdUndo, cmdProceed, cmdCancel;
    ui::PictureBox picNoAutoRedraw, picAuto;
    clsDIBFilter Filtertemp;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Click() override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float x, float y) override;
    void DrvList_Change();
    void FolList_Change();
    void cboPattern_Click();
    void FilList_PathChange();
    void FilList_PatternChange();
    void FilList_Click();
    void cmdPaste_Click();
    void ucViewportA1_NotifyClickData(int32_t Button, int32_t x, int32_t y, int32_t Color);
    void cmdLoadSource_Click();
    void ucViewport1_NotifyRegionMoved();
    void ucViewport1_NotifyRegionStatus();
    void cmdUndo_Click();
    void cmdProceed_Click();
    void cmdCancel_Click();

    void LoadSourceImageFile();
    void SetOperationApplied(bool inApplied);
    bool Busy() const { return busy_; }
    QString AllFormatsPattern() const { return allPattern_; }

private:
    bool ApplyLayerOperation();
    bool BlendWhole();
    bool BlendAtLocation();
    bool Texturize();
    void ClearSourceView();
    void ShowSourceSize();
    bool Blend() const;

    SecondImageLoader loader_;
    clsDIB DIBbase, DIBwork, DIBlayer;
    QString allPattern_;
    bool busy_ = false, firstActivation_ = false, noProgress_ = false;
    // The settings snapshot of the last Load Source.
    bool wholeImage_ = true, useTranspColor_ = false, textureAtLocation_ = false;
    int16_t percent_ = 30, style_ = 0;
    int32_t transpColor_ = -1;
    float weight_ = 0.7f;
    int32_t shownPercent_ = -1;
};
