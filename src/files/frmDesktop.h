#pragma once
// The desktop capture window. When it loads it copies the whole primary screen and covers the
// screen with that still picture, topmost and borderless. gDialogMode chooses its use before it is
// shown modally: 2, region capture (a toolbar; drag a rectangle or take the whole screen; save it as
// JPEG or BMP, copy it to the clipboard, or hand it back as "tmpCapRegion.bmp" in the temporary
// folder); 1, colour picker (a click hands back the colour under the pointer in gPickedColor).
//
// Hand-over: gCancelFlag 0 only with a result. The window sets gCancelFlag -1 and gDialogMode 0
// when it loads, before the capture, so a failed capture, an Esc or a lost focus hands back
// nothing and the opener never acts on values an earlier opening left.
#include "codecs/clsJPG.h"
#include "controls/clsQvDialog.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmDesktop : public ui::Form {
public:
    frmDesktop();

    // ---- controls ---------------------------------------------------------------------------------
    ui::PictureBox picFullSize, picRegion, picToolbar;
    ui::Image imgCaption;
    ui::Frame fraButtons;
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    ui::ComboBox cboFileFormat;
    ui::CommandButton cmdSave, cmdClipboard, cmdHelp, cmdLoadToCanvas, cmdExit;

    // ---- handlers ---------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_KeyDown(int16_t &KeyCode, int16_t Shift) override;
    void Form_Unload(int16_t &Cancel) override;
    void picToolbar_Resize();
    void cmdUpDown_Click(int16_t Index);
    void cmdSave_Click();
    void cmdClipboard_Click();
    void cmdHelp_Click();
    void cmdLoadToCanvas_Click();
    void cmdExit_Click();

    // ---- state (read by the tests) ----------------------------------------------------------------
    int32_t mScreenWidth = 0, mScreenHeight = 0;
    float mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
    int32_t mToolbarBottom = 0;
    QString mSaveFolder;
    bool mDragging = false;
    bool mRegionDrawn = false;
    int32_t mDashPhase = 0;
    bool mLoadFailed = false;
    int16_t mMode = 0; // 2 region capture, 1 colour picker

    // The region of the last capture (x, y, width, height in window pixels).
    bool CaptureSelectedRegion();

    static constexpr int32_t kToolbarHeight = 45;
    static QString HelpText();

private:
    void RestoreDesktopView();
    // The band below the toolbar, moved down by its height when shifted; a new shift first clears
    // the window's picture.
    void ShowBand(bool inShifted, bool inClearPicture);
    void DrawSelectionRectangle();
    void DrawDashedRectangle(int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom);
    void NormaliseRegion();
    void ForgetRegion();
    // Asks whether to take the whole screen when no rectangle is drawn; false for No.
    bool ConfirmWholeScreen();
    void SetRegionPointer(float Y);
    void Finish(int16_t inCancelFlag, int16_t inDialogMode);
    bool shifted() const;
    std::unique_ptr<clsQvDialog> mDialog;
    std::unique_ptr<clsJPG> mJPG;
};
