#pragma once
// The resize window: resizes image files while keeping their aspect ratio, one file picked from a
// folder's list and saved under a name the user chooses (mode 0), or every ticked file of a folder
// into a destination folder under the file's name with a size suffix (mode 1). The result always has
// the new width and height: the image touches the box on one side, centred, the rest a margin (white,
// or fully transparent for 32-bit images). Each result is written in its source's own format.
//
// An output never replaces a protected file nor (in a batch) one of the run's own sources; an
// existing output is replaced whole, only once the new file is complete. Closing the window during a
// batch run aborts it after the current file.
#include "codecs/clsJPG.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "files/conversion/ConversionSource.h"
#include "gif/clsGIF.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>

// The fit of a W x H image into a NW x NH box, enlarging as well as reducing: the fitted size from
// the single-precision ratio, and the offsets of the centred image rounded half to even.
struct ResizeFit {
    int32_t w = 0, h = 0, left = 0, top = 0;
};
ResizeFit FitKeepingAspect(int32_t W, int32_t H, int32_t NW, int32_t NH);

class frmQvBatchResize : public ui::Form, public ConversionSource {
public:
    frmQvBatchResize();
    ~frmQvBatchResize() override;

    // ---- members --------------------------------------------------------------------------------
    clsDIB DIBwork, DIBtemp, DIBnew;
    clsGIF cGIF;
    clsPal cPal;
    clsPalDither cPalDither;
    bool AbortRequested = false;
    QString DestinationFolder;
    uintptr_t GdipToken = 0;
    bool GdipStartedHere = false;
    bool IsFirstActivate = true;
    int32_t PreviewWidth = 0, PreviewHeight = 0;

    // ---- controls -------------------------------------------------------------------------------
    ui::Frame fraSize;
    std::unique_ptr<ui::TextBox> txbWidth, txbHeight;
    ui::ControlArray<ui::Label> lblNewSize{QStringLiteral("lblNewSize")};
    ui::ControlArray<ui::Label> Header{QStringLiteral("Header")};
    std::unique_ptr<ui::ComboBox> cboPercent;
    std::unique_ptr<ui::CommandButton> cmdSetPercent;
    ui::ComboBox cboAlphaCutoff;
    ui::Label lblAlphaCutOff;
    ui::CheckBox ckbUseGDIplus;
    ui::DriveListBox drvList;
    ui::DirListBox FolList;
    ui::FileListBox filList;
    ui::ComboBox cboPattern;
    ui::ControlArray<ui::ListBox> lisEntries{QStringLiteral("lisEntries")};
    ui::CheckBox ckbTickUntick;
    ui::Label lblToggleTickAll, lblFileCount;
    ui::PictureBox picSampleBase;
    std::unique_ptr<ui::PictureBox> picSample;
    ui::Label lblSize, lblSaveToDir;
    ui::TextBox txbSaveToFolder;
    ui::CommandButton cmdSaveToFolder;
    ui::Label lblReminder;
    ui::ControlArray<ui::Label> lblNote{QStringLiteral("lblNote")};
    ui::Label lblRemarkGDIplus, lblProgressReport;
    ui::CommandButton cmdProceed, cmdAbort, cmdExit;
    ui::PictureBox picNoAutoRedraw;

    // ---- handlers -------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void drvList_Change();
    void FolList_Change();
    void cboPattern_Click();
    void lisEntries_Click(int16_t Index);
    void ckbTickUntick_Click();
    void TickAllEntries(bool inTick);
    void cmdSaveToFolder_Click();
    void txbSaveToFolder_Change();
    void txbWidth_KeyPress(int16_t &KeyAscii);
    void txbHeight_KeyPress(int16_t &KeyAscii);
    void txbWidth_LostFocus();
    void txbHeight_LostFocus();
    void cmdSetPercent_Click();
    void cmdProceed_Click();
    void cmdAbort_Click();
    void cmdExit_Click();

    // ---- operations -----------------------------------------------------------------------------
    bool ResizeKeepingAspect();
    void SaveSingleResized();
    void RunBatchResize();
    void EnableControls(bool inEnabled);
    // Writes DIBnew to inFile in the format of the source's extension; False when it failed.
    bool WriteResized(const QString &inFile, const QString &inSourceExt);

    clsDIB &ScratchDIB() override { return DIBtemp; }
    int16_t Mode() const { return mode_; }

private:
    void LostFocusClamp(ui::TextBox &inBox);
    void PreviewMessage(const QString &inText);
    // The batch run stops at its next entry: Abort, a close of the window (or of the main window)
    // waiting for the run to return, or the window unloaded meanwhile.
    bool RunStopAsked() const { return AbortRequested || CloseWaiting() || !IsLoaded(); }
    int16_t mode_ = 0;
    bool running_ = false;
    bool closeAfterRun_ = false;
};
