#pragma once
// The window that turns a whole image by any whole number of degrees from -360 to 360: an arrow
// for the chosen angle, a preview turned from the reduced sample, three canvas types, antialiasing
// and centring. Proceed turns the host's canvas image at full size and writes the result into it.
// The host is the GIF frame image editor when it opened the window (its tag in gDialogString),
// else the active document. gCancelFlag is 0 after a rotation, -1 after Cancel, the close box, a
// confirmed "no angle" or a rotation that could not be made (the image is then left as it was).
#include "controls/ucProgress.h"
#include "dialogs/SampleDialog.h"
#include "effects/clsDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Label.h"

#include <array>

class frmQvRotatePro : public SampleDialog {
public:
    frmQvRotatePro();

    // The tag the GIF frame image editor leaves in gDialogString when it opens the window.
    static const QString kEditorTag;

    ui::ComboBox cboRotateAngle;
    ui::Label lblAnglePreset;
    ui::ControlArray<ui::CommandButton> cmd45{QStringLiteral("cmd45")};
    ui::PictureBox picArrow;
    ui::ComboBox cboCanvasType;
    ui::CheckBox ckbAntialias, ckbCenterImage;
    ui::Label lblSize;
    ucProgress ucProgress1;

    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboRotateAngle_Click();
    void cboCanvasType_Click();
    void ckbAntialias_Click();
    void ckbCenterImage_Click();
    void cmd45_Click(int16_t Index);
    void cmdProceed_Click();

    // The arrow head for an angle in degrees (0 points right, positive turns counter-clockwise on
    // screen), filled and outlined, as the box's persistent picture.
    static void DrawRotationArrow(ui::PictureBox &inBox, float inAngle, int32_t inFillColor,
                                  int32_t inOutlineColor);
    // Turns each point about the centre by the angle in degrees.
    static void RotatePoints(gdi::POINT inCenter, gdi::POINT *ioPoints, int inCount, float inAngle);
    // The four points of the arrow in a box of the given client size, before turning.
    static std::array<gdi::POINT, 4> ArrowPoints(int32_t inBoxWidth, int32_t inBoxHeight);

    // The colour of the corners the rotation uncovers: gDesignatedColor when gDialogFlag is -1 and
    // it is a colour, else white.
    static int32_t FillColor();
    int32_t Angle() const;
    bool ForEditor() const { return editor_; }
    clsDIB &PreviewSource() { return sample_; }

private:
    clsDIB *TargetDIB() const;
    void EnableControls(bool inOn);
    void SizePreviewAtLoad();
    void ShowSize(int32_t inW, int32_t inH);

    clsDIB work_;
    clsDIBFilter Filtertemp;
    bool editor_ = false;
};
