#pragma once
// "Superimpose image or add background": the GIF editor's dialog that paints an incoming image onto
// chosen frames (mode 1, gDialogMode 1) or puts a larger background behind the whole animation
// (mode 2). The editor saves its animation to the working file, names it in gFileToOpen, puts its
// current frame index (from 0) into gDialogString2 and shows this window modally. The window works
// on its own copy (cGIFWork): the current frame (mode 1) or the new background (mode 2) is shown on
// the canvas ucViewport1, where the incoming picture floats as a region that the user drags and
// fixes; fixing it runs the operation of the mode on the copy. Close writes the copy back to the
// working file and answers gDialogString "1"; abandoning the work empties gDialogString and
// gFileToOpen.
//
// The frames are shown with the film strip beside the canvas and played over white. A close asked
// for while an operation runs is refused until it ends (the operations yield to the event loop and
// still use the window's objects). Wherever the operations look for frames that stay on screen,
// disposal 0 (unspecified) counts with 1 (do not dispose), as every composition here draws them
// alike.
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "gifedit/GIFaniFilmStrip.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/ucViewport.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class frmQvGIFaniSupImpOrAddBkgd : public ui::Form {
public:
    frmQvGIFaniSupImpOrAddBkgd();
    ~frmQvGIFaniSupImpOrAddBkgd() override;

    // The limits of an incoming image and of a background.
    static constexpr int64_t kMaxIncomingPixels = 3000000;
    static constexpr int32_t kMaxBackgroundWidth = 800, kMaxBackgroundHeight = 600;

    // ---- controls ------------------------------------------------------------------------------
    ucViewport ucViewport1;
    ui::ComboBox cboFrame;
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    ui::Label lblCurrentFrameCount;
    ui::ComboBox cboBgdPattern;
    ui::PictureBox picFilmBase, picFilm;
    ui::VScrollBar vsbFilm;
    ui::PictureBox picFilmEdge, picTemp, picPattern;
    ui::PictureBox picTickContainer;
    ui::CheckBox ckbTickAll;
    ui::ListBox lisSelection;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::Frame fraOperation;
    ui::PictureBox picMain;
    ui::ControlArray<ui::CommandButton> cmdOperation{QStringLiteral("cmdOperation")};
    ui::ControlArray<ui::Frame> fraGetImage{QStringLiteral("fraGetImage")};
    ui::ControlArray<ui::CommandButton> cmdGetImage{QStringLiteral("cmdGetImage")};
    ui::ControlArray<ui::CommandButton> cmdFixRegion{QStringLiteral("cmdFixRegion")};
    // Inside fraGetImage(0) and fraGetImage(1).
    std::unique_ptr<ui::CheckBox> ckbTopPixelAsTransparent;
    std::unique_ptr<ui::ComboBox> cboDisposalMethod;
    std::unique_ptr<ui::Label> lblRemark;
    ui::PictureBox picProgressContainer, picProgress;
    ui::Label lblXYpos, lblBgdSize;
    ui::PictureBox picAuto;
    ui::Timer Timer1;

    // ---- state ---------------------------------------------------------------------------------
    clsGIF cGIFWork, cGIFScratch;
    clsPal cPal;
    clsPalDither cPalDither;
    clsDIB DIBBackground, DIBPattern, DIBFrame, DIBCanvas;
    clsDIB dibIncoming, dibIncomingMask, dibScratchA, dibScratchB, dibScratchC;
    GIFaniFilmStrip Film;
    QString workFile, backgroundFile;
    int16_t Mode = 1;
    int16_t startFrameIndex = 0;
    bool startFramePending = false;
    int16_t FrameTotal = 0, originalFrameCount = 0, PlayFrame = 0;
    int32_t baseViewportLeft = 0, baseViewportTop = 0;
    int32_t baseViewportWidth = 0, baseViewportHeight = 0, baseFilmHeight = 0, baseTickHeight = 0;
    int32_t viewportWidth = 0, viewportHeight = 0;
    int32_t screenWidth = 0, screenHeight = 0, origScreenWidth = 0, origScreenHeight = 0;
    int32_t fixedLeft = 0, fixedTop = 0;
    bool useKeyColor = false;
    int32_t keyColor = 0;
    bool workDone = false, Busy = false, loadFailed = false, firstActivation = false;

    // ---- events --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cboFrame_Click();
    void cmdUpDown_Click(int16_t Index);
    void cboBgdPattern_Click();
    void cboDisposalMethod_Click();
    void cmdFixRegion_Click(int16_t Index);
    void ckbTickAll_Click();
    void lisSelection_Click();
    void cmdGetImage_Click(int16_t Index);
    void cmdOperation_Click(int16_t Index);
    void Timer1_Timer();
    void ucViewport1_NotifyRegionStatus();
    void ucViewport1_DispMeasureRectangle(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2);

    // ---- operations ----------------------------------------------------------------------------
    void ClearAnimation();
    void SetUpFrameViews();
    void FillFrameList();
    void DrawCurrentFrame();
    void StopAnimation();
    void FixRegion(int16_t Index);
    bool GetIncomingImageFromClipboard();
    bool GetIncomingImageFromFile(const QString &inPath);
    bool GetBackgroundFromFile(const QString &inPath);
    // A run over the frames stops at its next frame when the window went, or when a close of it
    // waits for the code beneath the yield; the frames are then put back as they were.
    bool WorkStopped() const { return !IsLoaded() || CloseWaiting(); }
    bool KeepWorkCopy(std::vector<uint8_t> &outBytes);
    bool PutBackWorkCopy(std::vector<uint8_t> &ioBytes);
    void SuperimposeOnFrames();
    void AddBackgroundToFrames();
    int32_t TickCount() const;
    // The frame keeps what it shows for the next one: disposal 0 or 1.
    bool StaysOnScreen(int16_t inFrame);

    // Per channel inWeight / 255 of the first colour and the rest of the second, rounded.
    static int32_t BlendColors(int32_t inColor1, int32_t inColor2, int32_t inWeight);

private:
    bool Floating() const { return ucViewport1.RegionMoveReady(); }
    bool CanvasHasImage() const { return ucViewport1.DIB.DIBhDIB() != 0; }
    void PlaceIncomingRegion();
    // Requantises a picture to an optimal palette of its own and writes it as the one-image GIF file.
    bool RequantiseToFrameFile(clsDIB &inPicture, bool inTransparent = false, int32_t inTranspColor = -1);
    void DeleteTempFiles();
    bool LoadBackgroundInto(clsDIB &outBackground, int32_t &outW, int32_t &outH);
    void DrawFrameAtPlace(clsDIB &ioTarget, int16_t inFrame);
    void Progress(int32_t inFrame);
    void CloseWindow();
    QString tmpBmp() const;
    QString tmpGif() const;
};
