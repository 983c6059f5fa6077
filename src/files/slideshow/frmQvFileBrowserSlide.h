#pragma once
// The slide show: a borderless, maximised, topmost black window that shows the file browser's
// listed pictures one after another at the browser's pace, in one of four size modes, with one of
// eight transitions between pictures (in the two modes with one box for the whole show), flips and
// turns per file, and background music ("QvSlide.vrm" in the data folder, looped).
//
// In: gDialogString, the list position to start at. Out: gDialogString, the position reached.
#include "core/clsDIB.h"
#include "files/browser/BrowseLoader.h"
#include "files/slideshow/SlideTransitions.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class frmQvFileBrowserSlide : public ui::Form {
public:
    frmQvFileBrowserSlide();

    // ---- controls ---------------------------------------------------------------------------------
    ui::PictureBox picSlideShowButtons;
    ui::ControlArray<ui::CommandButton> cmdSlideControl{QStringLiteral("cmdSlideControl")};
    ui::ControlArray<ui::Image> imgPause{QStringLiteral("imgPause")};
    ui::PictureBox picDisp;
    ui::ComboBox cboFile;
    ui::Timer Timer1;
    ui::Label lblDispSizeInfo, lblInfo;
    ui::Menu mnuPopup, mnuPopup2;
    ui::ControlArray<ui::Menu> mnuPopupSub{QStringLiteral("mnuPopupSub")};
    ui::ControlArray<ui::Menu> mnuPopup2Sub{QStringLiteral("mnuPopup2Sub")};

    // ---- handlers ---------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_KeyUp(int16_t &KeyCode, int16_t Shift) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void picDisp_MouseUp(int16_t Button);
    void lblInfo_MouseUp(int16_t Button);
    void cmdSlideControl_Click(int16_t Index);
    void Timer1_Timer();
    void mnuPopupSub_Click(int16_t Index);
    void mnuPopup2Sub_Click(int16_t Index);

    // ---- window variables (read by the tests) -----------------------------------------------------
    clsDIB mDIBSource, mDIBPrevious, mDIBNext, mDIBWork;
    int32_t mMaxPace = 0;
    int16_t mSizeMode = 0;
    int32_t mStyle = 0;
    int32_t mPace = 0;
    QString mSlideFolder, mSlideName, mSlidePath, mShownName;
    int32_t mCurrent = 0;
    std::vector<std::array<int32_t, 3>> mFileTable; // skip mark, previous and latest orientation
    int16_t mShowSizeMode = 0;
    int32_t mAreaWidth = 0, mAreaHeight = 0;
    int32_t mStartFitWidth = 0, mStartFitHeight = 0;
    int32_t mStartFillWidth = 0, mStartFillHeight = 0;
    int32_t mDispWidth = 0, mDispHeight = 0;
    int32_t mBandsHeight = 0;
    int32_t mDispLeft = 0, mDispTop = 0;
    int32_t mBottomBand = 0, mTopBand = 0;
    int16_t mFirstSlide = 0;
    int16_t mMusicOn = 0;
    int16_t mMenuPause = 0;
    int16_t mMenuChoice = 0;
    int16_t mShowingSlide = 0;
    int16_t mNoFiles = 0;
    int16_t mAwaitingActivation = 0;

    // The picture's own size (after its flips and turns) of the slide shown last.
    int32_t mSourceWidth = 0, mSourceHeight = 0;
    // Frames shown by the transitions since the window loaded (for the tests).
    int32_t mTransitionFrames = 0;

    static constexpr const char *kMusicFile = "QvSlide.vrm";

private:
    void StartSlideShow(bool inFirstStart);
    void ShowSlide(int32_t inIndex);
    bool LoadSlideOriented(const QString &inPath, clsDIB &inDIB);
    void HandleSlideMouseUp(int16_t inButton);
    void ClearSlideDisplay(bool inClearPicture);
    void StartMusic();
    void MusicFailed(const QString &inReason);
    void ExitShow();
    void FailAndExit();
    void SetNames();
    // Loads the selected entry into mDIBSource: 1 loaded, 0 not readable, -1 the window closed.
    int LoadEntry();
    // After a failed or marked entry: false, after the message, when it was the only one or every
    // entry has now failed (the show closes).
    bool PassOverFailure(int32_t &ioFailures);
    // Loads the selected entry, passing on to the next ones and marking those that fail; false when
    // the show closed.
    bool LoadFirstReadable();
    // The next entry after the selected one, wrapping round.
    void SelectNextEntry();
    void SetDisplaySize(int32_t inW, int32_t inH);
    void PlaceDisplay();
    void PaintSourceOnDisplay();
    bool ShowWorkFrame();
    void SetInfoText();
    void SetPauseButton(int inPicture);
    void ChangePace(int32_t inDelta);
    void Previous();
    void TogglePause();
    void CheckPopupItem(int16_t inIndex);
    // The show is over: the window went, or a close of it waits for the code beneath a yield
    // (a transition or a load then ends at its next step, and the window closes after it).
    bool Closed() const { return !IsLoaded() || CloseWaiting(); }
    int32_t Selected() const { return cboFile.ListIndex(); }
    int32_t ScreenWidthPx() const;
    int32_t ScreenHeightPx() const;
    // Loads into inDIB at most the size the show needs (mCoverWidth x mCoverHeight on the screen, 0 x
    // 0 for the picture's own size); mFullWidth x mFullHeight is then the file's own size.
    bool LoadSlidePicture(const QString &inPath, clsDIB &inDIB, bool inTurned);
    BrowseLoader mLoader;
    slides::FramePacer mPacer;
    bool mClosing = false;
    bool mMusicFailureTold = false;
    int32_t mCoverWidth = 0, mCoverHeight = 0;
    int32_t mFullWidth = 0, mFullHeight = 0;
};
