#pragma once
// The large-screen player, "Animate": plays one GIF file at a time in a display that grows with the
// window, steps to the previous or next GIF of the same folder (round the ends), and lets the user
// set a pace and the background under transparent pixels. It reads files only and hands nothing
// back. The editor opens it modally with the path in gFileToOpen.
//
// A close asked for while a file is being loaded or stepped to is put off until that load ends, so
// the load never works on released objects.
#include "core/clsDIB.h"
#include "gif/clsGIF.h"
#include "gifedit/basGIFaniCompose.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>

class frmQvGIFaniAnimateLargeScn : public ui::Form {
public:
    frmQvGIFaniAnimateLargeScn();
    ~frmQvGIFaniAnimateLargeScn() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::ComboBox cboBgdPattern;
    ui::Label lblSettings;
    ui::ControlArray<ui::CommandButton> cmdPace{QStringLiteral("cmdPace")};
    ui::PictureBox picContainer;
    ui::CommandButton cmdPrev, cmdNext, cmdSep;
    ui::ControlArray<ui::CommandButton> cmdAction{QStringLiteral("cmdAction")};
    ui::Label lblFrameCtn, lblFileSpec, lblFileSize;
    ui::PictureBox picDispBase;
    ui::PictureBox picDisp;
    ui::PictureBox picFrame;   // hidden: the drawn frame at logical-screen size
    ui::PictureBox picPattern; // hidden: the pattern tile
    ui::FileListBox filList;   // hidden: the folder's GIF files
    ui::Timer Timer1;

    // ---- state ---------------------------------------------------------------------------------
    clsGIF cGIFPlay;
    clsDIB DIBFrame, DIBBackground, DIBPattern, DIBCanvas;
    QString FolderPath, CurrentFile;
    int32_t CurrentFileLength = 0;
    int32_t FileCount = 0;
    int16_t FrameTotal = 0;
    int16_t PlayFrame = 0;
    int16_t Pace = 0;
    int32_t ScreenWidth = 0, ScreenHeight = 0;
    int16_t BaseDispWidth = 0, BaseDispHeight = 0;
    bool Busy = false;
    bool CloseOnActivate = false;
    // A load is running (LoadGIFForPlayer, or a step through the folder); a close asked for meanwhile.
    bool mLoading = false;
    bool mCloseAfterLoad = false;
    // Playback clock: the time the frame shown at the last tick stays on screen, and when the next
    // tick is due, so that late ticks do not add up over a long run.
    int32_t mFrameInterval = 100;
    QElapsedTimer mPlayClock;
    qint64 mTickDue = 0;

    // ---- events ----------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Resize() override;
    void cmdAction_Click(int16_t Index);
    void cmdPace_Click(int16_t Index);
    void cboBgdPattern_Click();
    void Timer1_Timer();
    void cmdNext_Click() { StepInFolder(true); }
    void cmdPrev_Click() { StepInFolder(false); }

    // ---- operations ------------------------------------------------------------------------------
    bool LoadGIFForPlayer(const QString &inFile, bool inShowMessages);
    void FitDisplay();
    void DrawCurrentFrame();
    void StretchFrameToDisplay();
    // Milliseconds frame n stays on screen at the current pace: 20 x Pace + 10 x delay, within
    // 50 .. 800 (in 32 bits, so long delays cannot wrap).
    int32_t TickInterval(int16_t inFrame);
    GIFaniBackdrop Backdrop();

private:
    void StepInFolder(bool inNext);
    // Carries out a close that was put off while a load ran.
    void CloseIfAsked();
    void StartClock();
};
