// The builder's test player: the delay lists, the delay adjustment written into the builder's series,
// the two backgrounds, playback through the composition module and the layout with its minimum.
#include "gifedit/builders/frmQvGIFaniTestAuto.h"

#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "core/basGDIProc.h"
#include "gif/clsGIF.h"
#include "gifedit/builders/frmQvGIFaniAuto.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/forms/Forms.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// This size is both the smallest the form may take in its normal state and the zero point for
// growth: Form_Resize adds to the display box only what exceeds these two values, so they must
// stay in step with the box size laid out in the constructor.
constexpr double kMinWidthTwips = 10995;
constexpr double kMinHeightTwips = 8400;

} // namespace

frmQvGIFaniTestAuto::frmQvGIFaniTestAuto()
    : Form(QStringLiteral("frmQvGIFaniTestAuto")), lblDelayList(*this, QStringLiteral("lblDelayList")),
      cboDelay(*this, QStringLiteral("cboDelay"), 2), fraAdjDelay(*this, QStringLiteral("fraAdjDelay")),
      lblFrame(fraAdjDelay, QStringLiteral("lblFrame")),
      lblAdjustDelay(fraAdjDelay, QStringLiteral("lblAdjustDelay")),
      cboFrame(fraAdjDelay, QStringLiteral("cboFrame"), 2),
      cboAdjustDelay(fraAdjDelay, QStringLiteral("cboAdjustDelay"), 2),
      cmdAdjustDelay(fraAdjDelay, QStringLiteral("cmdAdjustDelay")),
      cboBgdPattern(*this, QStringLiteral("cboBgdPattern"), 2),
      lblBgdRemark(*this, QStringLiteral("lblBgdRemark")), picDispBase(*this, QStringLiteral("picDispBase")),
      picDisp(picDispBase, QStringLiteral("picDisp")), picFrame(picDispBase, QStringLiteral("picFrame")),
      Timer1(*this, QStringLiteral("Timer1")) {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Controls inside fraAdjDelay are placed in twips, while the form's direct children take
    // pixels after setScaleMode, so pixel figures are converted here first.
    auto inFrame = [&](ui::Control &c, int x, int y, int w, int h) {
        c.Move(x * tx, y * ty, w * tx, h * ty);
    };
    setCaption(QStringLiteral("Auto Generate Frame Series -- Test animation"));
    setScaleMode(ui::vbPixels);
    setBackColor(kGIFaniGrey);
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);

    lblDelayList.setCaption(QStringLiteral("Frame && Delay set:"));
    lblDelayList.Move(8, 12, 112, 16);
    cboDelay.Move(122, 8, 96, 22);
    fraAdjDelay.Move(230, 0, 380, 40);
    lblFrame.setCaption(QStringLiteral("Adjust delay to frame(s):"));
    inFrame(lblFrame, 6, 14, 150, 16);
    inFrame(cboFrame, 158, 10, 52, 22);
    lblAdjustDelay.setCaption(QStringLiteral("New delay"));
    inFrame(lblAdjustDelay, 216, 14, 66, 16);
    inFrame(cboAdjustDelay, 284, 10, 48, 22);
    inFrame(cmdAdjustDelay, 336, 9, 30, 24);
    // Set the new delay: a tick.
    DrawnPictures::ShowOn(cmdAdjustDelay, DrawnPictures::Image(20, 18, [](QPainter &p) {
                              p.setPen(
                                  QPen(DrawnPictures::kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                              p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(8, 14), QPointF(17, 3)}));
                          }));
    cboBgdPattern.Move(300, 48, 176, 22);
    lblBgdRemark.setCaption(QStringLiteral("(Transparency if any per main screen)"));
    lblBgdRemark.Move(482, 52, 240, 14);
    const char *actions[3] = {"Stop", "Animate", "Exit"};
    // The index given here is the one cmdAction_Click switches on, so the order of the captions
    // fixes what each button does. The left edges come out at 8, 92 and 176, leaving 4 pixels
    // between buttons.
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdAction.Add(i, *this);
        b.Move(8 + 84 * i, 48, 80, 26);
        b.setCaption(QString::fromLatin1(actions[i]));
    }
    setCancelButton(&cmdAction(2));
    picDispBase.Move(4, 80, 722, 450);
    picDispBase.setScaleMode(ui::vbPixels);
    picDispBase.setBackColor(0x808080);
    picDisp.setBorderStyle(0);
    picDisp.setScaleMode(ui::vbPixels);
    picDisp.setAutoRedraw(true);
    picDisp.setBackColor(kGIFaniGrey);
    // The 1 by 1 start size lets the first FitDisplayPicture see a change in size for a larger
    // canvas and so draw a frame.
    picDisp.Move(0, 0, 1, 1);
    picFrame.setBorderStyle(0);
    picFrame.setScaleMode(ui::vbPixels);
    picFrame.setAutoRedraw(true);
    picFrame.setBackColor(kGIFaniGrey);
    // picFrame is never shown: it holds a still frame at full canvas size, from which
    // StretchFrameToDisplay scales into picDisp.
    picFrame.setVisible(false);
    Timer1.setEnabled(false);
    Timer1.setInterval(100);

    cmdAction.connect(&ui::Control::Click, [this](int16_t i) { cmdAction_Click(i); });
    cmdAdjustDelay.Click.connect([this] { cmdAdjustDelay_Click(); });
    cboDelay.Click.connect([this] { cboDelay_Click(); });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
}

frmQvGIFaniTestAuto::~frmQvGIFaniTestAuto() = default;

// Returns the builder's own series, not a copy, so delays set through it change what the builder
// holds. It is null when no builder form was found, and callers have to test for that.
clsGIF *frmQvGIFaniTestAuto::Series() const {
    return builder_ ? &builder_->cGIF : nullptr;
}

// The frame number is padded to three places so that the lines align: frame 7 with delay 10 gives
// "  7 -- 10".
QString frmQvGIFaniTestAuto::DelayLine(int32_t i, int32_t inDelay) {
    return QString::number(i).rightJustified(3, QLatin1Char(' ')) + QStringLiteral(" -- ") +
           QString::number(inDelay);
}

// Only list index 1 selects the transparent colour; index 0, or no selection, falls back to the
// original setting. The result points at this form's DIBgreyBgd, so it must not outlive the form.
GIFaniBackdrop frmQvGIFaniTestAuto::Backdrop() {
    GIFaniBackdrop b;
    b.choice = cboBgdPattern.ListIndex() == 1 ? int16_t(kBgdTransparentColor) : int16_t(kBgdOriginal);
    b.grey = &DIBgreyBgd;
    return b;
}

// ---- life cycle --------------------------------------------------------------------------------------

void frmQvGIFaniTestAuto::Form_Load() {
    // Held while the lists are filled, because selecting an entry raises Click and the handlers
    // would try to draw before Form_Activate has created the canvases.
    mBusy = true;
    cboBgdPattern.Clear();
    cboBgdPattern.AddItem(QStringLiteral("Orignal Setting"));
    cboBgdPattern.AddItem(QStringLiteral("Show Transparent Color"));
    cboBgdPattern.setListIndex(0);
    // Form_Resize measures from this box size, so it has to be taken before any resize changes the
    // box.
    mBaseWidth = int16_t(std::nearbyint(picDispBase.Width()));
    mBaseHeight = int16_t(std::nearbyint(picDispBase.Height()));
    // The cast gives null if the builder is not loaded or has another type. The frame count then
    // becomes 0 and the form takes the same way out as for an empty series.
    builder_ = dynamic_cast<frmQvGIFaniAuto *>(ui::Forms::Find(QStringLiteral("frmQvGIFaniAuto")));
    clsGIF *g = Series();
    mFrameCount = g ? g->FramesCount() : int16_t(0);
    if (mFrameCount <= 0) {
        mNothingToPlay = true;
        return;
    }
    FillDelayList();
    cboDelay.setListIndex(0);
    cboFrame.Clear();
    cboFrame.AddItem(QStringLiteral("All"));
    for (int32_t i = 1; i <= mFrameCount; ++i)
        cboFrame.AddItem(QString::number(i));
    cboFrame.setListIndex(0);
    cboAdjustDelay.Clear();
    for (int32_t i = 1; i <= 180; ++i)
        cboAdjustDelay.AddItem(QString::number(i));
    // builder_ cannot be null here, since a positive frame count needs a series. Index 0 stands
    // for delay 1, so the clamp to 0..179 matches the 180 entries and turns "no selection" (-1)
    // into the first one.
    cboAdjustDelay.setListIndex(std::clamp<int32_t>(builder_->cboDelay.ListIndex(), 0, 179));
    mBusy = false;
}

void frmQvGIFaniTestAuto::FillDelayList() {
    clsGIF *g = Series();
    cboDelay.Clear();
    // The delay is read as unsigned, so large values held in 16 bits do not appear negative:
    // -25536 is listed as 40000.
    for (int16_t i = 1; g && i <= mFrameCount; ++i)
        cboDelay.AddItem(DelayLine(i, uint16_t(g->FrameDelay(i))));
}

void frmQvGIFaniTestAuto::Form_Activate() {
    // Form_Load only records that there is nothing to play; the form closes itself here, once it
    // is activated.
    if (mNothingToPlay) {
        Unload();
        return;
    }
    clsGIF *g = Series();
    if (!g)
        return;
    const int32_t W = g->BgdWidth(), H = g->BgdHeight();
    // The canvases and picFrame must exist before FitDisplayPicture, which may call ShowFrame, and
    // that returns at once without a DIBshow bitmap.
    DIBshow.CreateBlankDIB(W, H, 32, kGIFaniGrey);
    DIBgreyBgd.CreateBlankDIB(W, H, 32, kGIFaniGrey);
    DIBgreyBgd.ColorBackGroundDIB(DIBgreyBgd, kGIFaniGrey);
    DIBplayBgd.CreateBlankDIB(W, H, 32, kGIFaniGrey);
    SizePictureBoxClient(picFrame, W, H);
    FitDisplayPicture();
    mCurrentFrame = 0;
    // Comes last because ShowFrame, reached through FitDisplayPicture, switches the timer off.
    StartTimer();
}

void frmQvGIFaniTestAuto::StartTimer() {
    // An invalid clock makes the next tick start a new schedule, so time spent stopped is not
    // counted as lateness.
    mPlayClock.invalidate();
    Timer1.setInterval(100);
    Timer1.setEnabled(true);
}

void frmQvGIFaniTestAuto::Form_Unload(int16_t &) {
    // The timer stops before the canvases are released, so that no tick draws into them.
    Timer1.setEnabled(false);
    DIBshow.ClearUp();
    DIBgreyBgd.ClearUp();
    DIBplayBgd.ClearUp();
}

void frmQvGIFaniTestAuto::Form_Resize() {
    if (mBusy || WindowState() == ui::vbMinimized || mNothingToPlay)
        return;
    // Resizing ends playback and goes back to frame 1; it does not restart the timer itself.
    Timer1.setEnabled(false);
    mCurrentFrame = 1;
    ShowFrame(1);
    if (WindowState() == ui::vbNormal && (Width() < kMinWidthTwips || Height() < kMinHeightTwips))
        Move(Left(), Top(), std::max(Width(), kMinWidthTwips), std::max(Height(), kMinHeightTwips));
    ui::DoEvents();
    // With 15 twips to the pixel, a form 12495 twips wide gives (12495 - 10995) / 15 = 100, so a
    // box of 722 pixels becomes 822.
    const int32_t dx = int32_t(std::floor((Width() - kMinWidthTwips) / ui::Screen::TwipsPerPixelX()));
    const int32_t dy = int32_t(std::floor((Height() - kMinHeightTwips) / ui::Screen::TwipsPerPixelY()));
    picDispBase.setWidth(std::max(1, mBaseWidth + dx));
    picDispBase.setHeight(std::max(1, mBaseHeight + dy));
    FitDisplayPicture();
}

// ---- display -----------------------------------------------------------------------------------------

void frmQvGIFaniTestAuto::FitDisplayPicture() {
    clsGIF *g = Series();
    if (!g || g->FramesCount() < 1)
        return;
    const int32_t oldW = picDisp.clientWidthPx(), oldH = picDisp.clientHeightPx();
    const int32_t W = g->BgdWidth(), H = g->BgdHeight();
    const int32_t BW = int32_t(picDispBase.Width()), BH = int32_t(picDispBase.Height());
    int32_t w = W, h = H;
    // The canvas is shown at its own size only if the box has 4 pixels to spare both ways: a box
    // of 722 by 450 takes up to 718 by 446. Anything larger is fitted to the box and then cut by 8
    // pixels each way, but never below 1.
    if (!(BW >= W + 4 && BH >= H + 4)) {
        int32_t fw = W, fh = H;
        FitSizeInBox(W, H, BW, BH, fw, fh);
        w = std::max(1, fw - 8);
        h = std::max(1, fh - 8);
    }
    SizePictureBoxClient(picDisp, w, h);
    picDisp.Move((BW - w) / 2 - 3, (BH - h) / 2 - 3);
    if (w != oldW && h != oldH)
        ShowFrame(mCurrentFrame);
}

// Shows one frame by itself on a fresh backdrop, unlike playback, which goes through
// ComposeAnimationFrame. It stops any playback and leaves mCurrentFrame as it was.
void frmQvGIFaniTestAuto::ShowFrame(int16_t n) {
    if (Timer1.Enabled())
        Timer1.setEnabled(false);
    clsGIF *g = Series();
    if (!g || !DIBshow.DIBhDIB())
        return;
    // Callers may pass 0, either from mCurrentFrame before the first tick or from an empty list
    // selection (-1 + 1); both show frame 1.
    if (n < 1 || n > mFrameCount)
        n = 1;
    picFrame.setPicture(nullptr);
    picFrame.Cls();
    // A frame without a transparent colour gets the grey backdrop even when the transparent colour
    // is chosen.
    if (cboBgdPattern.ListIndex() == 1 && HasPlaybackTransparentColor(*g, n))
        DIBshow.ColorBackGroundDIB(DIBshow, g->FrameTransparentColor(n));
    else
        DIBshow.PaintFromDIBtoDIB(DIBgreyBgd, DIBshow);
    g->FrameDraw(DIBshow.DIBhDC(), n, 0, 0, false, true);
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBshow.DIBWidth(), DIBshow.DIBHeight(), DIBshow.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
    picFrame.setPicture(picFrame.Image());
    StretchFrameToDisplay();
}

void frmQvGIFaniTestAuto::StretchFrameToDisplay() {
    if (picFrame.clientWidthPx() < 1 || !DIBshow.DIBhDIB())
        return;
    StretchHalftone(picDisp.hDC(), 0, 0, picDisp.clientWidthPx(), picDisp.clientHeightPx(), picFrame.hDC(),
                    picFrame.clientWidthPx(), picFrame.clientHeightPx());
    picDisp.Refresh();
}

// The leading :: reaches the free function; without it the name would resolve to this member.
// Series() is dereferenced unchecked, so the caller must have tested it, as Timer1_Timer does.
void frmQvGIFaniTestAuto::ComposeAnimationFrame(int16_t n) {
    ::ComposeAnimationFrame(*Series(), n, Backdrop(), DIBshow, DIBplayBgd);
}

void frmQvGIFaniTestAuto::Timer1_Timer() {
    clsGIF *g = Series();
    if (!g || !DIBshow.DIBhDIB() || mFrameCount < 1)
        return;
    // The counter moves before drawing, which is why playback starts from 0, and it wraps to 1
    // after the last frame.
    ++mCurrentFrame;
    if (mCurrentFrame < 1 || mCurrentFrame > mFrameCount)
        mCurrentFrame = 1;
    // The next tick is due one frame's time after this one was due, however late this one runs.
    const int32_t interval = GIFaniPlaybackInterval(g->FrameDelay(mCurrentFrame));
    if (!mPlayClock.isValid()) {
        mPlayClock.start();
        mTickDue = 0;
    }
    const qint64 now = mPlayClock.elapsed();
    // With a tick due at 300, now 330 and an interval of 100, the next is due at 400 and the timer
    // waits 70. At 450 the lag of 150 exceeds the interval, so the schedule restarts from 450 and
    // waits the full 100.
    if (now - mTickDue > interval)
        mTickDue = now; // more than a whole frame behind: start afresh
    mTickDue += interval;
    Timer1.setInterval(int32_t(std::max<qint64>(1, mTickDue - now)));
    ComposeAnimationFrame(mCurrentFrame);
    // The composed frame goes straight from the canvas into the display (the same pixels as by way
    // of picFrame, one copy of the whole screen less a tick); ShowFrame fills picFrame again.
    StretchHalftone(picDisp.hDC(), 0, 0, picDisp.clientWidthPx(), picDisp.clientHeightPx(), DIBshow.DIBhDC(),
                    DIBshow.DIBWidth(), DIBshow.DIBHeight());
    picDisp.Refresh();
}

// ---- commands ----------------------------------------------------------------------------------------

void frmQvGIFaniTestAuto::cboBgdPattern_Click() {
    if (mBusy)
        return;
    // During playback no redraw is needed, as each tick asks Backdrop() for the current choice.
    if (!Timer1.Enabled())
        ShowFrame(int16_t(cboDelay.ListIndex() + 1));
}

void frmQvGIFaniTestAuto::cboDelay_Click() {
    if (mBusy)
        return;
    Timer1.setEnabled(false);
    ShowFrame(int16_t(cboDelay.ListIndex() + 1));
}

void frmQvGIFaniTestAuto::cmdAdjustDelay_Click() {
    if (mBusy)
        return;
    Timer1.setEnabled(false);
    clsGIF *g = Series();
    if (!g)
        return;
    // Index 0 is "All" and index n is frame n, so the value serves directly as a frame number.
    const int32_t target = cboFrame.ListIndex();
    const int16_t delay = int16_t(cboAdjustDelay.List(cboAdjustDelay.ListIndex()).toInt());
    if (target > 0) {
        if (target <= mFrameCount)
            g->setFrameDelay(int16_t(target), delay);
    } else {
        for (int16_t i = 1; i <= mFrameCount; ++i)
            g->setFrameDelay(i, delay);
    }
    ui::DoEvents();
    // Keeps the refill from raising a redraw through cboDelay_Click.
    mBusy = true;
    FillDelayList();
    mBusy = false;
    // Selecting the line shows its frame (the list's Click).
    cboDelay.setListIndex(-1);
    cboDelay.setListIndex(target > 0 ? target - 1 : 0);
}

void frmQvGIFaniTestAuto::cmdAction_Click(int16_t Index) {
    switch (Index) {
    case 0:
        Timer1.setEnabled(false);
        mCurrentFrame = 1;
        // Silences the list's Click, so the frame is drawn once, by the call below.
        mBusy = true;
        cboDelay.setListIndex(0);
        mBusy = false;
        ShowFrame(1);
        break;
    case 1:
        mCurrentFrame = 0;
        StartTimer();
        break;
    case 2:
        Timer1.setEnabled(false);
        Unload();
        break;
    default:
        break;
    }
}
