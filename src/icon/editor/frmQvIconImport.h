#pragma once
// "Import Into Icon": a picture file of one of thirteen extensions shown at its natural size, an
// optional region framed with the mouse (crop mode), and Import, which scales the picture or the
// region to the icon size and hands the colour image, the mask and the alpha plane to the icon
// editor's two work pictures (EditorPicTemp, EditorPicTemp2) and gAlphaPlane, with the size in
// gDialogString ("W/H") and gCancelFlag False. gDialogMode chooses the mode: 0 crop, 1 whole.
//
// The region is kept inside the picture by every change (squaring and edge drags included), so the
// import never reads outside the bitmaps; a picture refused after reading leaves the previous one
// (bitmaps, alpha plane and display) as it was.
#include "codecs/clsEMF.h"
#include "codecs/clsPCX.h"
#include "codecs/clsTGA.h"
#include "core/clsDIB.h"
#include "platform/sys/Array2D.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmQvIconImport : public ui::Form {
public:
    frmQvIconImport();
    ~frmQvIconImport() override;

    std::unique_ptr<ui::PictureBox> picToolBar, picDispBase, picDisp;
    std::unique_ptr<ui::VScrollBar> vsrDisp;
    std::unique_ptr<ui::HScrollBar> hsrDisp;
    std::unique_ptr<ui::WheelScroll> wheel; // over the display and its bars
    ui::ControlArray<ui::CommandButton> cmdImport{QStringLiteral("cmdImport")};
    ui::ControlArray<ui::OptionButton> optSize{QStringLiteral("optSize")};
    std::unique_ptr<ui::ComboBox> cboIconSize, cboIconWidth, cboIconHeight;
    std::unique_ptr<ui::CheckBox> ckbPreserveAspectRatio, ckbAutoAntialiasing;
    std::unique_ptr<ui::Label> lblImageSize, lblBPP, lblMeasure, lblIconSize, lblFileSpec;
    ui::ControlArray<ui::Label> lblSize{QStringLiteral("lblSize")};
    std::unique_ptr<ui::PictureBox> picTemp, picTemp2, picNoAutoRedraw, picAuto, picImage, picMask;

    // The editor's two work pictures that receive the icon (set by the editor before showing).
    ui::PictureBox *EditorPicTemp = nullptr, *EditorPicTemp2 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdImport_Click(int16_t Index);
    void picDisp_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picDispBase_Click();
    void vsrDisp_Change();
    void hsrDisp_Change();
    void picToolBar_Resize();

    void OpenFile(const QString &inFileSpec); // Open after the dialog
    bool LoadImageForImport(const QString &inFileSpec);
    void DoImport();
    void RepaintDisplay();
    void LayoutWindow();
    void LayoutControls();
    void PlaceDisplayPicture();
    void SetScrollRanges();
    void DrawRegionFrame();
    void SetRegionPointer(float X, float Y);
    void SquareRegion();
    void CentreRegionAt(float X, float Y);
    void NormaliseRegion();
    void ClearRegion();
    static QString HelpText(int32_t inMode);

    clsDIB DIBdisplay, DIB32, DIBwork, DIBresize;
    std::unique_ptr<clsTGA> cTGA;
    std::unique_ptr<clsPCX> cPCX;
    std::unique_ptr<clsEMF> cEMF;
    int32_t MaxImageWidth = 2000, MaxImageHeight = 2000;
    int32_t ImageWidth = 0, ImageHeight = 0, ImageBPP = 0, ActualBPP = 0, IconWidth = 0, IconHeight = 0;
    float RegionX1 = 0, RegionX2 = 0, RegionY1 = 0, RegionY2 = 0;
    bool RegionDrawn = false, MouseIsDown = false, EdgeDragging = false;
    int16_t EdgeGrabbed = 0;
    float EdgeLastPos = 0, MoveLeft = 0, MoveTop = 0, DragOffsetX = 0, DragOffsetY = 0;
    bool GdipStartedHere = false, ScrollBusy = false;
    bool activated_ = false; // laid out once shown (before, a resize has nothing to follow)
    uintptr_t GdipToken = 0;
    int16_t mMode = 0;
    int16_t mPointer = 0; // the pointer SetRegionPointer chose

private:
    void KeepRegionInside();
    void ResetToNoPicture();
    void ReadIconSize(int32_t &outW, int32_t &outH) const;
};
