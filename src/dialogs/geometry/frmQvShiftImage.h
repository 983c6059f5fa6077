#pragma once
// The window that moves the whole image of the active document over a white canvas of its own
// size, a chosen number of pixels per click in one of eight directions, re-entering from the
// opposite side when the picture would leave the canvas. Each click redraws the work image from the
// start image and shows it in the preview; Proceed writes it into the canvas, Restore goes back to
// the start, Abort leaves (asking once the image was shifted). gCancelFlag is -1 unless Proceed.
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <memory>

class frmQvShiftImage : public ui::Form {
public:
    frmQvShiftImage();

    ui::PictureBox picPreviewContainer, picPreview;
    ui::Frame fraPanel;
    std::unique_ptr<ui::Image> imgShiftDirBase;
    ui::ControlArray<ui::Image> imgShiftDir{QStringLiteral("imgShiftDir")};
    std::unique_ptr<ui::ComboBox> cboPixels;
    std::unique_ptr<ui::Label> lblPixels;
    ui::CommandButton cmdRestore, cmdProceed, cmdAbort;

    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void imgShiftDirBase_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void imgShiftDirBase_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void fraPanel_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void cmdRestore_Click();
    void cmdProceed_Click();
    void cmdAbort_Click();

    // The zone (1 up-left, 2 up, 3 up-right, 4 right, 5 down-right, 6 down, 7 down-left, 8 left)
    // of a point of a square image whose third is t, 0 for none.
    static int Zone(double x, double y, double t);
    // The offsets after one step of a pixels in a zone's direction over a W x H canvas.
    static void ApplyStep(int inZone, int32_t a, int32_t W, int32_t H, int32_t &ioOx, int32_t &ioOy);
    // The largest step of the list for a W x H image.
    static int32_t MaxStep(int32_t W, int32_t H);
    // The direction picture: the plain one (0) or the one marking a zone's direction.
    static gdi::PicturePtr DirectionPicture(int inZone, int32_t inSide);

    int32_t OffsetX() const { return ox_; }
    int32_t OffsetY() const { return oy_; }
    bool Shifted() const { return shifted_; }
    int ShownPicture() const { return shown_; }
    const clsDIB &WorkImage() const { return work_; }
    // Redraws the work image at the current offsets and shows it in the preview.
    void Redraw();

private:
    void ShowDirection(int inZone);
    void ShowInPreview(clsDIB &inImage);

    clsDIB start_, work_;
    int32_t ox_ = 0, oy_ = 0;
    bool shifted_ = false, busy_ = false;
    int shown_ = -1;
};
