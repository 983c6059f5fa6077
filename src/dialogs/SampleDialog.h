#pragma once
// What the effect windows with a reduced preview share: the 242 x 242 preview frame with the
// sample of the host's image stretched into it, the two-box progress strip along the bottom, the
// Proceed and Cancel buttons, and the busy guard of a run that lets events through: while a
// preview or a Proceed runs, other choices do nothing, and a Cancel or the close box waits for the
// run's end, which then hands nothing back.
#include "core/clsDIB.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>

class IDialogImageHost;

class SampleDialog : public ui::Form {
public:
    // A fixed dialog of the given client size in pixels.
    SampleDialog(const QString &inName, const QString &inCaption, int32_t inWidth, int32_t inHeight);

    ui::PictureBox picSampleContainer, picSample;
    ui::CommandButton cmdProceed, cmdCancel;
    ui::PictureBox picProgressContainer, picProgress;

    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void cmdCancel_Click();

    bool Busy() const { return busy_; }
    // A step button: the next (inUp) or previous entry of a list, nothing at its end.
    static void StepListIndex(ui::ComboBox &ioList, bool inUp);
    // The small plus (or minus) sign of a step button's picture.
    static gdi::PicturePtr StepPicture(bool inPlus);
    clsDIB &SampleImage() { return sample_; }

protected:
    // The host of the active document, and its canvas image (nullptr without one).
    static clsDIB *HostDIB();
    // Centres the window, makes the preview frame inFrameSide pixels square, fits picSample in it
    // for gImageWidth x gImageHeight and fills the sample from the host's image (halftone stretch).
    void PrepareSample(int32_t inFrameLeft, int32_t inFrameTop, int32_t inFrameSide = 242);
    // Stretches the host's whole image again into the sample, which keeps its size (halftone, the
    // default mode); false when there is no image or no sample.
    bool RestretchSample();
    // Paints an image (nothing when empty) onto picSample at (0, 0) and refreshes it.
    void ShowPreview(clsDIB &inImage);
    // The progress strip: reset at the start and end of a run, and the row after which it stands
    // (drawn, and events let through, only when the percentage changes).
    void ProgressStart();
    void ProgressRow(int32_t inRow, int32_t inHeight);
    void ProgressEnd();
    // True once a Cancel, or a close of the window (its close box, or the main window's, which
    // wait for the run beneath the yield), came during the run, or the window went meanwhile: the
    // run hands nothing back.
    bool CancelRequested() const { return cancelPending_ || CloseWaiting() || !IsLoaded(); }
    // A run of the window: false when one already runs. EndRun closes the window as Cancel when a
    // Cancel or a close came meanwhile, and returns true then.
    bool BeginRun();
    bool EndRun();
    // Ends the window with gCancelFlag 0 (done) or -1.
    void Finish(bool inDone);
    void ReleaseSample() { sample_.ClearUp(); }
    // The sample made anew as the full-size work copy: gImageWidth x gImageHeight at 32 bits, white
    // where the image does not reach, holding the image. False (the sample empty) when it cannot
    // be made.
    bool MakeWorkCopy(clsDIB &inImage);

    bool busy_ = false;
    bool cancelPending_ = false;
    int32_t shownPercent_ = -1;
    clsDIB sample_;
};
