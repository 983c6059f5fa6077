// The shared preview, progress and busy handling of the effect windows.
#include "dialogs/SampleDialog.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/painting/Pictures.h"
#include "viewport/ucViewport.h"

namespace {

// Builds the common frame of an effect window and carries its preview and its runs. PrepareSample
// stretches the host's image into sample_ and ShowPreview paints that onto picSample; MakeWorkCopy
// reuses the same sample_ at full size. A run is bracketed by BeginRun and EndRun, with the
// progress calls in between. A Cancel during a run only sets cancelPending_, which EndRun turns
// into Finish(false). The outcome leaves the window through gCancelFlag.
constexpr int32_t kFrameSide = 242;

ui::PictureBox &pixelBox(ui::PictureBox &box, int32_t x, int32_t y, int32_t w, int32_t h, int32_t back) {
    box.setBorderStyle(0);
    box.setScaleMode(ui::vbPixels);
    box.setAutoRedraw(true);
    box.setBackColor(back);
    box.Move(x, y, w, h);
    return box;
}

} // namespace

SampleDialog::SampleDialog(const QString &inName, const QString &inCaption, int32_t inWidth, int32_t inHeight)
    : Form(inName), picSampleContainer(*this, QStringLiteral("picSampleContainer")),
      picSample(picSampleContainer, QStringLiteral("picSample")),
      cmdProceed(*this, QStringLiteral("cmdProceed")), cmdCancel(*this, QStringLiteral("cmdCancel")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")) {
    setCaption(inCaption);
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * inWidth);
    setHeight(ui::Screen::TwipsPerPixelY() * inHeight);
    // The frame ends 18 pixels short of inWidth: at 600 it spans 340 to 582. PrepareSample later
    // moves it to the place the window asks for.
    pixelBox(picSampleContainer, inWidth - kFrameSide - 18, 12, kFrameSide, kFrameSide, 0x808080);
    pixelBox(picSample, 0, 0, kFrameSide, kFrameSide, 0xFFFFFF);
    // Cancel and Proceed are both 90 wide with a gap of 6, and Proceed ends at the same 18 pixel
    // margin as the frame.
    cmdCancel.Move(inWidth - 204, inHeight - 76, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdProceed.Move(inWidth - 108, inHeight - 76, 90, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    pixelBox(picProgressContainer, 0, inHeight - 40, inWidth - 6, 14, 0xFFFFFF);
    pixelBox(picProgress, 0, 0, 5, 14, 0xC08000);
    picProgress.setForeColor(0xFFFFFF);
    setCancelButton(&cmdCancel);
    // Cancel is connected here for every window of this kind; cmdProceed gets no handler in this
    // constructor.
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

gdi::PicturePtr SampleDialog::StepPicture(bool inPlus) {
    // A 10 x 10 black sign, two pixels thick, on the button's face colour.
    QImage sign(10, 10, QImage::Format_RGB32);
    sign.fill(QColor(0xF0, 0xF0, 0xF0));
    for (int i = 0; i < 10; ++i)
        for (int t = 4; t <= 5; ++t) {
            // Rows 4 and 5 form the level bar; swapping the coordinates gives the upright one.
            sign.setPixel(i, t, 0);
            if (inPlus)
                sign.setPixel(t, i, 0);
        }
    return ui::Pictures::FromQImage(sign);
}

// The pointer is borrowed from the host's viewport. The DialogImage it is reached through is a
// temporary, but holds references, so the address outlasts it.
clsDIB *SampleDialog::HostDIB() {
    IDialogImageHost *host = ActiveImageHost();
    return host ? &host->HostImage().Viewport.DIB : nullptr;
}

void SampleDialog::PrepareSample(int32_t inFrameLeft, int32_t inFrameTop, int32_t inFrameSide) {
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    picSampleContainer.Move(inFrameLeft, inFrameTop, inFrameSide, inFrameSide);
    // The fit must come before the sample is made, because the sample takes its size from
    // picSample. Without a host image sample_ stays empty and the preview is merely cleared.
    FitPictureInFrame(picSampleContainer, picSample, gImageWidth, gImageHeight, false);
    sample_.ClearUp();
    const int32_t w = int32_t(picSample.ScaleWidth()), h = int32_t(picSample.ScaleHeight());
    clsDIB *doc = HostDIB();
    if (doc && doc->DIBhDIB() && w > 0 && h > 0 && sample_.CreateBlankDIB(w, h))
        sample_.StretchPaintFromDIBtoDIB(*doc, sample_, true);
    ShowPreview(sample_);
}

bool SampleDialog::RestretchSample() {
    clsDIB *doc = HostDIB();
    if (!doc || !doc->DIBhDIB() || !sample_.DIBhDIB())
        return false;
    // The target size is whatever sample_ has now. After MakeWorkCopy that is the full image size,
    // and only PrepareSample brings back the reduced one.
    sample_.StretchPaintFromDIBtoDIB(*doc, sample_);
    return true;
}

bool SampleDialog::MakeWorkCopy(clsDIB &inImage) {
    // The old sample goes first, so inImage must not be sample_ itself: it would be emptied before
    // being read.
    sample_.ClearUp();
    if (!inImage.DIBhDIB())
        return false;
    // An image that covers the whole copy leaves no white to show: the fill is skipped.
    const bool covered = inImage.DIBWidth() >= gImageWidth && inImage.DIBHeight() >= gImageHeight;
    // With a work size of 800 x 600, an 800 x 500 image is not covering and needs the white fill
    // for the remaining 100 rows.
    const bool made = covered ? sample_.CreateUnfilledDIB(gImageWidth, gImageHeight, 32, 0xFFFFFF)
                              : sample_.CreateBlankDIB(gImageWidth, gImageHeight);
    if (!made)
        return false;
    sample_.PaintFromDIBtoDIB(inImage, sample_);
    return true;
}

void SampleDialog::ShowPreview(clsDIB &inImage) {
    picSample.setPicture(nullptr);
    picSample.Cls();
    // Drawn into the box's persistent surface as it is: the image's alpha bytes play no part.
    if (inImage.DIBhDIB())
        inImage.PaintFromDIBToPic(inImage, &picSample, 0, 0);
    picSample.Refresh();
}

void SampleDialog::ProgressStart() {
    // No row from 0 upwards gives -1, so the first row of a run draws the bar even at 0 percent.
    shownPercent_ = -1;
    ResetProgressBar(picProgressContainer, picProgress, true, true);
}

void SampleDialog::ProgressRow(int32_t inRow, int32_t inHeight) {
    if (inHeight <= 1)
        return;
    // The same percentage draws the same bar: a large image's rows redraw it only when it moves.
    const int32_t percent = num::CLng(inRow * 100.0 / (inHeight - 1));
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    UpdateProgressBar(picProgressContainer, picProgress, percent, true);
}

void SampleDialog::ProgressEnd() {
    ResetProgressBar(picProgressContainer, picProgress, false, true);
}

bool SampleDialog::BeginRun() {
    if (busy_)
        return false;
    busy_ = true;
    return true;
}

// On true the window has already been finished as cancelled. The caller must stop there, since a
// later Finish(true) would overwrite the -1 in gCancelFlag with 0.
bool SampleDialog::EndRun() {
    busy_ = false;
    if (!CancelRequested())
        return false;
    Finish(false);
    return true;
}

void SampleDialog::Finish(bool inDone) {
    cancelPending_ = false;
    gCancelFlag = inDone ? 0 : -1;
    Unload();
}

void SampleDialog::cmdCancel_Click() {
    if (busy_) {
        cancelPending_ = true;
        return;
    }
    Finish(false);
}

void SampleDialog::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // Other ways of unloading, such as the Unload in Finish, pass through with gCancelFlag as it
    // was set.
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    // The close box is Cancel; while a run goes on it waits for the run's end.
    if (busy_) {
        cancelPending_ = true;
        Cancel = 1;
        return;
    }
    // The window is already closing here, so setting the flag is enough and Finish is not called.
    gCancelFlag = -1;
}

// With 5 entries, index 4 stays put on a step up and index 0 on a step down. From -1 a step up
// selects the first entry of a list that has one.
void SampleDialog::StepListIndex(ui::ComboBox &ioList, bool inUp) {
    const int32_t i = ioList.ListIndex();
    if (inUp && i < ioList.ListCount() - 1)
        ioList.setListIndex(i + 1);
    else if (!inUp && i > 0)
        ioList.setListIndex(i - 1);
}
