#pragma once
// The gradient window: fills the active document's whole image, its painted area or its
// background (mode 0), a drawn rectangle, oval or polygon (modes 1 to 3) or the floating region
// (mode 4) with one of five gradients between two colours: linear, symmetric, concentric
// rectangles, concentric ellipses and spherical. Each type shows a small swatch; a reduced preview
// shows the result composed with the image, the shape's mask or the opacity, and Proceed renders
// it at full size. In mode 0 the window draws into the canvas image itself; in modes 1 to 4 it
// leaves the W x H result in the document's picTemp and the opacity list position, with a leading
// blank, in gDialogString2. gCancelFlag is 0 after Proceed and -1 after Cancel or the close box.
//
// The renderers draw through the raster layer: pen lines for the linear sweep, framed polygon and
// elliptic regions for the concentric rings, filled discs for the spherical type.
#include "core/clsDIB.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class ucProgress;
class ucViewportA;

class frmQvGradient : public ui::Form {
public:
    frmQvGradient();
    ~frmQvGradient() override;

    struct PointL {
        int32_t x = 0, y = 0;
    };
    struct PointF {
        float x = 0, y = 0;
    };

    // ---- controls --------------------------------------------------------------------------------
    ui::Frame fraGradient;
    ui::ControlArray<ui::Frame> fraExtraOption{QStringLiteral("fraExtraOption")};
    ui::ControlArray<ui::Label> lblGradient{QStringLiteral("lblGradient")};
    ui::ControlArray<ui::CommandButton> cmdGradientColor{QStringLiteral("cmdGradientColor")};
    ui::ControlArray<ui::Label> lblGradientContainer{QStringLiteral("lblGradientContainer")};
    ui::ControlArray<ui::PictureBox> PicGradient{QStringLiteral("PicGradient")};
    ui::ControlArray<ui::OptionButton> OptGradType{QStringLiteral("OptGradType")};
    ui::ControlArray<ui::ComboBox> cboGradientAngle{QStringLiteral("cboGradientAngle")};
    ui::ControlArray<ui::CommandButton> cmdAdjLinearAngle{QStringLiteral("cmdAdjLinearAngle")};
    ui::ControlArray<ui::CommandButton> cmdAdjSymmetricAngle{QStringLiteral("cmdAdjSymmetricAngle")};
    ui::ControlArray<ui::CommandButton> cmdAdjConcentricAngle1{QStringLiteral("cmdAdjConcentricAngle1")};
    ui::ControlArray<ui::CommandButton> cmdAdjConcentricAngle2{QStringLiteral("cmdAdjConcentricAngle2")};
    std::unique_ptr<ui::ComboBox> cboGradient, cboOpacity;
    std::unique_ptr<ui::Label> lblOpacity;
    ui::ControlArray<ui::PictureBox> picSampleContainer{QStringLiteral("picSampleContainer")};
    ui::ControlArray<ui::PictureBox> picSample{QStringLiteral("picSample")};
    std::unique_ptr<ucViewportA> ucViewportA1;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::Label> lblChangeCenterPoint{QStringLiteral("lblChangeCenterPoint")};
    ui::ControlArray<ui::Label> lblTranspColor{QStringLiteral("lblTranspColor")};
    ui::PictureBox picTranspColor;
    ui::CheckBox ckbShowFullSize;
    ui::PictureBox picCopy, picMask, picTemp;
    std::unique_ptr<ucProgress> ucProgress1;
    ui::CommandButton cmdCancel, cmdProceed;
    clsDIBFilter Filtertemp;

    // ---- handlers --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdProceed_Click();
    void cmdCancel_Click();
    void cboGradient_Click();
    void OptGradType_Click(int16_t Index);
    void PicGradient_Click(int16_t Index);
    void cboGradientAngle_Click(int16_t Index);
    void cmdAdjLinearAngle_Click(int16_t Index);
    void cmdAdjSymmetricAngle_Click(int16_t Index);
    void cmdAdjConcentricAngle1_Click(int16_t Index);
    void cmdAdjConcentricAngle2_Click(int16_t Index);
    void cmdGradientColor_Click(int16_t Index);
    void cboOpacity_Click();
    void ckbShowFullSize_Click();
    void picSample_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picSample_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picTranspColor_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void ucViewportA1_NotifyClickData(int32_t inButton, int32_t inX, int32_t inY, int32_t inColor);
    void Filtertemp_Progress(int32_t inPercent);
    void Filtertemp_ProgressEnd();

    // ---- the preview -----------------------------------------------------------------------------
    void RenderGradientPreview();
    void DrawTypeSwatches();
    static float FarthestCornerDistance(const ui::PictureBox &inBox, float x, float y);

    // ---- the renderers ---------------------------------------------------------------------------
    static void BuildColorRamp(int32_t inColor1, int32_t inColor2, int32_t n, std::vector<int32_t> &ramp);
    static void DrawLinearGradient(bool inSymmetric, gdi::HDC inDC, int32_t inWidth, int32_t inHeight,
                                   int32_t inAngle, int32_t inColor1, int32_t inColor2);
    // The discs worked out per pixel (each pixel takes the last disc that covers it), with the
    // pixels of drawing them one after the other.
    static void DrawSphericalGradient(ui::PictureBox &inBox, int32_t inColor1, int32_t inColor2, float inX,
                                      float inY, int32_t inSteps);
    // The same, each disc drawn in turn as a filled circle (the reference of the one above).
    static void DrawSphericalGradientByDiscs(ui::PictureBox &inBox, int32_t inColor1, int32_t inColor2,
                                             float inX, float inY, int32_t inSteps);
    void DrawConcentricRectangles(ui::PictureBox &inBox, int32_t inAngle, int32_t inColor1, int32_t inColor2);
    void DrawConcentricEllipses(ui::PictureBox &inBox, int32_t inAngle, int32_t inColor1, int32_t inColor2);
    // One solid one-pixel line stepped into a context's pixels as the sweep draws it (for tests
    // against the raster layer's own pen line).
    static void PenLineForTest(gdi::HDC inDC, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                               int32_t inColor);
    static void RotatePointAboutCenter(const PointF &c, PointF &p, float a);
    static void StepTowardPoint(const PointL &s, const PointL &t, int32_t d, PointL &result);
    static void StepTowardPointF(const PointF &s, const PointF &t, int32_t d, PointL &result);
    static void PointDistanceF(const PointF &a, const PointF &b, int32_t &result);

    // ---- state -----------------------------------------------------------------------------------
    int32_t GradientColor1 = 0, GradientColor2 = 0xFFFFFF;
    int32_t GradientAngle = 90;
    float CenterX = 0, CenterY = 0;
    int32_t SphereSteps = 0;
    int32_t BackgroundColor = 0xFFFFFF;
    bool Busy = false;
    bool CloseOnActivate = false;
    clsDIB DIBsample, DIBshapeImage, DIBshapeMask;
    // The selected type (0 to 4).
    int16_t SelectedType() const;

private:
    void place(ui::Control &c, int x, int y, int w, int h);
    void angleChanged(int16_t Index);
    void stepAngle(int16_t inList, int16_t Index);
    void enableStepButtons();
    void drawSwatch(int16_t i);
    void showBackgroundColor();
    int32_t previewW_ = 0, previewH_ = 0;
    bool activated_ = false;
    clsDIB compose_;
};
