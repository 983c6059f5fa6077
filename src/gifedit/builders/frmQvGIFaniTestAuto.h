#pragma once
// "Auto Generate Frame Series -- Test animation": plays the series the automatic builder has just
// made, before it is saved, over grey or over the frames' transparent colours, and sets the delay of
// one frame or of all frames in the builder's own series (so a later save writes them). Shown
// modally by the builder's test-run command; it reads the builder's cGIF and cboDelay and keeps no
// document of its own. Playback restarts from frame 1 at every activation.
#include "core/clsDIB.h"
#include "gifedit/basGIFaniCompose.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>

class clsGIF;
class frmQvGIFaniAuto;

class frmQvGIFaniTestAuto : public ui::Form {
public:
    frmQvGIFaniTestAuto();
    ~frmQvGIFaniTestAuto() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::Label lblDelayList;
    ui::ComboBox cboDelay;
    ui::Frame fraAdjDelay;
    ui::Label lblFrame, lblAdjustDelay;
    ui::ComboBox cboFrame, cboAdjustDelay;
    ui::CommandButton cmdAdjustDelay;
    ui::ComboBox cboBgdPattern;
    ui::Label lblBgdRemark;
    ui::ControlArray<ui::CommandButton> cmdAction{QStringLiteral("cmdAction")};
    ui::PictureBox picDispBase, picDisp, picFrame;
    ui::Timer Timer1;

    // ---- state ---------------------------------------------------------------------------------
    clsDIB DIBshow, DIBgreyBgd, DIBplayBgd;
    int16_t mBaseWidth = 0, mBaseHeight = 0;
    int16_t mFrameCount = 0;
    int16_t mCurrentFrame = 0;
    bool mBusy = false;
    bool mNothingToPlay = false;
    // Playback clock: when the next tick is due, so late ticks do not add up over a long run.
    QElapsedTimer mPlayClock;
    qint64 mTickDue = 0;

    // ---- events --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboBgdPattern_Click();
    void cboDelay_Click();
    void cmdAdjustDelay_Click();
    void cmdAction_Click(int16_t Index);
    void Timer1_Timer();

    // ---- operations ----------------------------------------------------------------------------
    void ShowFrame(int16_t n);
    void FitDisplayPicture();
    void StretchFrameToDisplay();
    void ComposeAnimationFrame(int16_t n);
    // The list line of frame i: its number right-aligned in three places, " -- ", its delay.
    static QString DelayLine(int32_t i, int32_t inDelay);
    void FillDelayList();
    GIFaniBackdrop Backdrop();
    // The builder's series (nullptr when the builder is not loaded).
    clsGIF *Series() const;

private:
    void StartTimer();
    frmQvGIFaniAuto *builder_ = nullptr;
};
