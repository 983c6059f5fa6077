#pragma once
// "View/Edit/Create Alpha Channel": the icon editor's current icon shown cell by cell, with its
// alpha effects over the screen colour (hatched where the icon is transparent) or as its alpha
// values in grey; painting a chosen value into the cells, a cut-off of small values, Undo All, the
// creation of an alpha channel (all opaque, or feathered from the mask by a weighted blur) for an
// icon without one, and the two ways back: Save (gDialogString "2" for an icon that had alpha, "3"
// for created values, gAlphaPlane holding the values) and Convert to 24 BPP ("1", the alpha effects
// baked into the editor's colour plane and mask). gIconDialogMode 1 runs Convert at once.
//
// The window works on copies of the editor's PicIcon, picMask and picImage (found through the
// loaded editor, or set by the opener in EditorPicIcon, EditorPicMask and EditorPicImage) and on
// gAlphaPlane. A result code is set only once the editor's planes have been written: a failed
// write-back leaves the code empty, so the editor never takes half-written values. Convert draws
// the effects rendering afresh first, so edits made in the alpha-value view count.
#include "platform/sys/Array2D.h"
#include "platform/ui/CoalescedWork.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmQvIconAlpha : public ui::Form {
public:
    frmQvIconAlpha();
    ~frmQvIconAlpha() override;

    static constexpr int32_t kScreenColor = 0xC0C0C0;
    static constexpr int32_t kGridColor = 0x606060;

    // ---- the display and its read-out ---------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optEditMode{QStringLiteral("optEditMode")};
    std::unique_ptr<ui::PictureBox> picDispContainer, picDisp, PicGrid;
    std::unique_ptr<ui::VScrollBar> vsrDisp;
    std::unique_ptr<ui::HScrollBar> hsrDisp;
    std::unique_ptr<ui::WheelScroll> wheel; // over the display and its bars
    std::unique_ptr<ui::PictureBox> picOptEnlargeContainer, picAlphaHoldViewContainer2;
    ui::ControlArray<ui::CommandButton> cmdMoveTo{QStringLiteral("cmdMoveTo")};
    std::unique_ptr<ui::CommandButton> cmdAlphaHoldView2;
    ui::ControlArray<ui::Label> lblDispXY{QStringLiteral("lblDispXY")};

    // ---- previews, legend, remarks -------------------------------------------------------------
    std::unique_ptr<ui::Label> lblMaskAlpha, lblImageAlpha;
    std::unique_ptr<ui::PictureBox> picMaskAlpha, picIconAlpha;
    ui::ControlArray<ui::Label> lblPreview{QStringLiteral("lblPreview")};
    ui::ControlArray<ui::Shape> shpPreview{QStringLiteral("shpPreview")};
    ui::ControlArray<ui::Label> lblLegend{QStringLiteral("lblLegend")};
    ui::ControlArray<ui::PictureBox> picLegend{QStringLiteral("picLegend")};
    std::unique_ptr<ui::Label> lblRemarks;

    // ---- hidden planes and scratch pictures ----------------------------------------------------
    std::unique_ptr<ui::PictureBox> PicIconOrig, picMaskOrig, picImageOrig, picImageAlpha, picTemp, picTemp2;
    ui::ControlArray<ui::PictureBox> picTileSource{QStringLiteral("picTileSource")};

    // ---- the edit panel, the scale, the cut-off and the creation frame -------------------------
    std::unique_ptr<ui::Frame> fraAlphaValuePanel, fraCreateAlpha;
    std::unique_ptr<ui::ComboBox> cboAlphaValue, cboCutOff, cboWeight;
    std::unique_ptr<ui::HScrollBar> hsrAlphaValue;
    std::unique_ptr<ui::PictureBox> picAlphaValue, PicGradient, picCutOffContainer, picApplyCutOffContainer;
    ui::ControlArray<ui::Image> imgIncDecAlpha{QStringLiteral("imgIncDecAlpha")};
    std::unique_ptr<ui::CommandButton> cmdDefaultScaler, cmdUndoAll, cmdApplyCutOff;
    ui::ControlArray<ui::PictureBox> picColorLastClicked{QStringLiteral("picColorLastClicked")};
    ui::ControlArray<ui::Label> lblAlpha{QStringLiteral("lblAlpha")};
    std::unique_ptr<ui::Label> lblWeight;
    std::unique_ptr<ui::CheckBox> ckbAutoDefaultAlphaValues;

    // ---- the command buttons: convert, create, save, abort -------------------------------------
    ui::ControlArray<ui::CommandButton> cmdAlpha{QStringLiteral("cmdAlpha")};

    // The editor's planes (the loaded editor's when the opener sets none).
    ui::PictureBox *EditorPicIcon = nullptr, *EditorPicMask = nullptr, *EditorPicImage = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    int32_t IconW = 0, IconH = 0;
    int16_t CellSize = 12;
    Array2D<uint8_t> EntryAlpha{0, 0, 0, 0};
    bool HadAlpha = false, HasAlpha = false, Painting = false, Changed = false, SettingControls = false;
    float CurCellX = 0, CurCellY = 0, LastCellX = -1, LastCellY = -1;

    // ---- life cycle ----------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;

    // ---- display -------------------------------------------------------------------------------
    void RedrawDisplay();
    // The redraw of a painting drag, once for the motions handled together (each motion sets its
    // cells at once); the release runs it when it still waits.
    ui::CoalescedWork StrokeRedrawWork{[this] { RedrawDisplay(); }};
    void DrawAlphaPlane(ui::PictureBox &inPic);
    void DrawEffectsView();
    void OverlayGridAndTiles();
    void DrawGridPicture();
    void SetScrollRanges();
    void ShowAlphaPanels(bool inVisible);
    void SetEditPointer();
    void optEditMode_Click(int16_t Index);
    void vsrDisp_Change();
    void hsrDisp_Change();
    void cmdMoveTo_Click(int16_t Index);
    void picDisp_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picDispContainer_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdAlphaHoldView2_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void cmdAlphaHoldView2_MouseUp(int16_t Button, int16_t Shift, float X, float Y);

    // ---- editing -------------------------------------------------------------------------------
    static int32_t BlendOverColor(int32_t inFore, int32_t inBack, int32_t inAlpha);
    void ResetScaler();
    void BlurPicture(ui::PictureBox &inSource, ui::PictureBox &inTarget, int32_t inWeight,
                     int32_t inEdgeColor);
    void CopyPicture(ui::PictureBox &inSource, ui::PictureBox &inTarget);
    void cboAlphaValue_Click();
    void hsrAlphaValue_Change();
    void imgIncDecAlpha_Click(int16_t Index);
    void cmdDefaultScaler_Click();
    void PicGradient_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void PicGradient_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void PickColorAt(float X, float Y);
    void cmdUndoAll_Click();
    void cmdApplyCutOff_Click();
    void cboCutOff_Click();
    void cboWeight_Click();
    void CreateAlphaValues();

    // ---- the commands and the write-back -------------------------------------------------------
    void cmdAlpha_Click(int16_t Index);
    void ConvertTo24BPP();
    void SaveAlphaValues();
    // Writes the 24-bit icon into the editor's colour plane and mask; false when they cannot take it.
    bool ApplyAlphaToMask();

private:
    int32_t ValueOfList() const;
    bool AlphaFitsIcon() const;
    bool EditorPlanesFit() const;
    bool WriteBackPlanes(ui::PictureBox &inImage, ui::PictureBox &inMask);
    void FindEditorPlanes();
    void ClearReadout();
    void KeepDisplay();
    void MakeButtonPictures();
    bool mFirstActivate = true;
    bool mHoldSaved = false;
};
