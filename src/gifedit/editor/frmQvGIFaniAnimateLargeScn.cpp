// The large-screen player: its controls, loading a file of the folder, the display that grows with
// the window, the playback tick with its pace, and stepping through the folder's GIF files.
#include "gifedit/editor/frmQvGIFaniAnimateLargeScn.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The smallest window size, in twips, and also the size the controls are laid out for. The
// constructor opens at it, and Form_Resize holds the window to it and measures growth from it, so
// a change here must go with the positions in the constructor.
constexpr double kMinWidthTwips = 10995;
constexpr double kMinHeightTwips = 8400;
// Upper limit on width x height of a GIF's logical screen, checked before the buffers are made:
// 1920 x 1080 = 2,073,600 passes, 2000 x 1600 = 3,200,000 is refused.
constexpr int64_t kMaxScreenPixels = 3000000;

// A byte count with thousands separators ("#,###,###").
QString GroupedNumber(int64_t inValue) {
    QString digits = QString::number(inValue);
    // Working from the right keeps the remaining insert positions valid: 1234567 gets commas at 4
    // and then at 1, giving 1,234,567. Stopping above 0 keeps a comma from the front of 123.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

// Members are built in the order the header declares them, so picContainer and picDispBase must
// stay declared before the buttons and the picture box that take them as parent.
frmQvGIFaniAnimateLargeScn::frmQvGIFaniAnimateLargeScn()
    : Form(QStringLiteral("frmQvGIFaniAnimateLargeScn")),
      cboBgdPattern(*this, QStringLiteral("cboBgdPattern"), 2),
      lblSettings(*this, QStringLiteral("lblSettings")), picContainer(*this, QStringLiteral("picContainer")),
      cmdPrev(picContainer, QStringLiteral("cmdPrev")), cmdNext(picContainer, QStringLiteral("cmdNext")),
      cmdSep(picContainer, QStringLiteral("cmdSep")), lblFrameCtn(*this, QStringLiteral("lblFrameCtn")),
      lblFileSpec(*this, QStringLiteral("lblFileSpec")), lblFileSize(*this, QStringLiteral("lblFileSize")),
      picDispBase(*this, QStringLiteral("picDispBase")), picDisp(picDispBase, QStringLiteral("picDisp")),
      picFrame(*this, QStringLiteral("picFrame")), picPattern(*this, QStringLiteral("picPattern")),
      filList(*this, QStringLiteral("filList")), Timer1(*this, QStringLiteral("Timer1")) {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Places a control by its design position in twips.
    auto at = [&](ui::Control &c, double l, double t, double w, double h) {
        // Each edge is rounded to whole pixels on its own. At 15 twips per pixel a width of 2985
        // becomes 199.
        c.Move(std::round(l / tx), std::round(t / ty), std::round(w / tx), std::round(h / ty));
    };
    setCaption(QStringLiteral("Animate"));
    setScaleMode(ui::vbPixels);
    setBackColor(kGIFaniGrey);
    // The window's own size is given in twips, while the controls on it are placed in pixels.
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);

    at(cboBgdPattern, 90, 180, 2985, 315);
    lblSettings.setCaption(QStringLiteral("Pace"));
    at(lblSettings, 3780, 240, 405, 195);
    const char *paceTips[2] = {"Faster  (subject to max)", "Slower  (subject to min)"};
    const char *paceGlyphs[2] = {"+", "-"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdPace.Add(i, *this);
        at(b, 4230 + 330 * i, 195, 315, 315);
        b.setCaption(QString::fromLatin1(paceGlyphs[i]));
        b.setToolTipText(QString::fromLatin1(paceTips[i]));
    }

    picContainer.setBorderStyle(0);
    picContainer.setScaleMode(ui::vbPixels);
    picContainer.setBackColor(kGIFaniGrey);
    at(picContainer, 7740, 90, 3015, 495);
    at(cmdPrev, 0, 0, 315, 435);
    cmdPrev.setCaption(QString(QChar(0x25C4)));
    cmdPrev.setToolTipText(QStringLiteral("Previous in folder"));
    at(cmdNext, 330, 0, 315, 435);
    cmdNext.setCaption(QString(QChar(0x25BA)));
    cmdNext.setToolTipText(QStringLiteral("Next in folder"));
    at(cmdSep, 660, 0, 75, 435);
    const char *actions[3] = {"Stop", "Animate", "Exit"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdAction.Add(i, picContainer);
        // Stop and Animate share one place at 750, so exactly one of the two may be visible at a
        // time; Form_Load and cmdAction_Click swap them.
        at(b, i == 2 ? 1860 : 750, 0, 1095, 435);
        b.setCaption(QString::fromLatin1(actions[i]));
    }
    setCancelButton(&cmdAction(2));

    at(lblFrameCtn, 120, 750, 2025, 225);
    at(lblFileSpec, 2340, 750, 6885, 225);
    at(lblFileSize, 9330, 750, 1425, 225);
    lblFileSize.setAlignment(1);

    picDispBase.setScaleMode(ui::vbPixels);
    picDispBase.setBackColor(kGIFaniGrey);
    at(picDispBase, 60, 1080, 10725, 6810);
    picDisp.setBorderStyle(0);
    picDisp.setScaleMode(ui::vbPixels);
    picDisp.setAutoRedraw(true);
    picDisp.setBackColor(kGIFaniGrey);
    // A placeholder size until FitDisplay, which needs a loaded file, works out the real one.
    picDisp.Move(0, 0, 1, 1);
    picFrame.setBorderStyle(0);
    picFrame.setScaleMode(ui::vbPixels);
    picFrame.setAutoRedraw(true);
    picFrame.setBackColor(kGIFaniGrey);
    picFrame.setVisible(false);
    picPattern.setBorderStyle(0);
    picPattern.setScaleMode(ui::vbPixels);
    picPattern.setAutoRedraw(true);
    picPattern.Move(0, 0, 16, 16);
    picPattern.setVisible(false);
    DrawGIFaniPatternTile(picPattern.hDC());
    filList.setVisible(false);

    Timer1.setEnabled(false);
    Timer1.setInterval(100);

    cmdAction.connect(&ui::Control::Click, [this](int16_t i) { cmdAction_Click(i); });
    cmdPace.connect(&ui::Control::Click, [this](int16_t i) { cmdPace_Click(i); });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    cmdNext.Click.connect([this] { cmdNext_Click(); });
    cmdPrev.Click.connect([this] { cmdPrev_Click(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
}

frmQvGIFaniAnimateLargeScn::~frmQvGIFaniAnimateLargeScn() = default;

GIFaniBackdrop frmQvGIFaniAnimateLargeScn::Backdrop() {
    GIFaniBackdrop b;
    // A list index below 0, as with no selection, counts as choice 0.
    b.choice = int16_t(std::clamp<int32_t>(cboBgdPattern.ListIndex(), 0, 2));
    // The result points at this window's own bitmaps, so it must be used while they exist and not
    // kept.
    b.grey = &DIBBackground;
    b.pattern = &DIBPattern;
    return b;
}

// ---- life cycle --------------------------------------------------------------------------------------

void frmQvGIFaniAnimateLargeScn::Form_Load() {
    // While Busy is set, resizing, stepping and background changes return at once. The early exits
    // below leave it set, so the window stays inert until Form_Activate closes it.
    Busy = true;
    lblFrameCtn.setCaption(QString());
    lblFileSpec.setCaption(QString());
    lblFileSize.setCaption(QString());
    cmdAction(0).setVisible(false);
    cmdAction(1).setVisible(true);
    cboBgdPattern.Clear();
    for (const char *s : {"Orignal Setting", "Show Transparent Color", "Add Pattern To Transparent Area"})
        cboBgdPattern.AddItem(QString::fromLatin1(s));
    cboBgdPattern.setListIndex(2);
    // The display area at the design size, taken before any resize; Form_Resize adds the window's
    // growth to it. At 15 twips per pixel it is 715 x 454.
    BaseDispWidth = int16_t(picDispBase.Width());
    BaseDispHeight = int16_t(picDispBase.Height());

    CurrentFile = gFileToOpen;
    const QFileInfo fi(CurrentFile);
    if (CurrentFile.isEmpty() || !fi.isFile()) {
        // Loading does not unload the window itself; it leaves this mark and Form_Activate does
        // the closing.
        CloseOnActivate = true;
        return;
    }
    FolderPath = fi.absolutePath();
    // The path of a root folder already ends in a slash, other paths do not; StepInFolder appends
    // bare file names to the result.
    if (!FolderPath.endsWith(QLatin1Char('/')))
        FolderPath += QLatin1Char('/');
    filList.setPattern(QStringLiteral("*.GIF"));
    filList.setPath(FolderPath);
    filList.Refresh();
    FileCount = filList.ListCount();
    if (FileCount < 1) {
        CloseOnActivate = true;
        return;
    }
    cmdNext.setEnabled(FileCount > 1);
    cmdPrev.setEnabled(FileCount > 1);
    // Entry 0 stands in when the opened file is not in the list, for instance because its
    // extension does not match the pattern.
    int32_t entry = 0;
    const QString name = fi.fileName();
    for (int32_t i = 0; i < FileCount; ++i)
        if (filList.List(i).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            entry = i;
            break;
        }
    // Must come before the load, which reads the list index for the "[ n / count ]" part of the
    // label.
    filList.setListIndex(entry);

    if (!LoadGIFForPlayer(CurrentFile, true)) {
        CloseOnActivate = true;
        return;
    }
    Busy = false;
    // A single frame is drawn once and the timer stays off. Drawing also turns PlayFrame from 0
    // into 1.
    if (FrameTotal >= 2)
        cmdAction_Click(1);
    else
        DrawCurrentFrame();
}

void frmQvGIFaniAnimateLargeScn::Form_Activate() {
    if (CloseOnActivate)
        Unload();
}

void frmQvGIFaniAnimateLargeScn::Form_QueryUnload(int16_t &Cancel, int16_t) {
    if (mLoading) {
        // The load still works on this window's objects: close when it is over.
        mCloseAfterLoad = true;
        Cancel = 1;
    }
}

void frmQvGIFaniAnimateLargeScn::Form_Unload(int16_t &) {
    // The timer stops before the bitmaps go, so no tick composes into released ones.
    Timer1.setEnabled(false);
    cGIFPlay.ClearUp();
    DIBFrame.ClearUp();
    DIBBackground.ClearUp();
    DIBPattern.ClearUp();
    DIBCanvas.ClearUp();
}

void frmQvGIFaniAnimateLargeScn::CloseIfAsked() {
    // mLoading must be down first, otherwise Form_QueryUnload would refuse this Unload as well.
    if (mCloseAfterLoad && !mLoading) {
        mCloseAfterLoad = false;
        Timer1.setEnabled(false);
        Unload();
    }
}

// ---- loading -----------------------------------------------------------------------------------------

bool frmQvGIFaniAnimateLargeScn::LoadGIFForPlayer(const QString &inFile, bool inShowMessages) {
    // StepInFolder raises mLoading before it calls here, so the flag then stays up through its
    // whole loop, message boxes included. Only the call that raised the flag lowers it.
    const bool outer = !mLoading;
    mLoading = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t remembered = filList.ListIndex();
    // With no frames, the tick, Stop, Animate and the background choice all return early, so none
    // of them uses cGIFPlay while its contents are being replaced.
    FrameTotal = 0;
    const int16_t code = cGIFPlay.LoadFromGIFFile(inFile);
    if (code == 0 && cGIFPlay.FramesCount() >= 1) {
        const int32_t W = cGIFPlay.BgdWidth(), H = cGIFPlay.BgdHeight();
        // The product is taken in 64 bits, so large dimensions cannot overflow and slip under the
        // limit.
        if (W >= 1 && H >= 1 && int64_t(W) * H <= kMaxScreenPixels) {
            picDisp.setPicture(nullptr);
            picDisp.Cls();
            FrameTotal = cGIFPlay.FramesCount();
            // Set only once the file is accepted, so after a failed step it still names the file
            // to go back to.
            CurrentFile = inFile;
            CurrentFileLength = int32_t(std::min<qint64>(QFileInfo(inFile).size(), INT32_MAX));
            ScreenWidth = W;
            ScreenHeight = H;
            lblFrameCtn.setCaption(QStringLiteral("Frame count: ") + QString::number(FrameTotal));
            lblFileSpec.setCaption(QFileInfo(inFile).fileName() + QStringLiteral("         ") +
                                   QString::number(W) + QStringLiteral(" x ") + QString::number(H) +
                                   QStringLiteral("         [ ") + QString::number(filList.ListIndex() + 1) +
                                   QStringLiteral(" / ") + QString::number(FileCount) + QStringLiteral(" ]"));
            lblFileSize.setCaption(GroupedNumber(CurrentFileLength) + QStringLiteral(" bytes"));
            clsDIB scratch;
            // The order matters: FitDisplay may draw at once, which needs DIBFrame to exist and
            // picFrame to have the new size. The scratch bitmap is dropped at the end of this
            // block.
            PrepareGIFaniBuffers(W, H, DIBFrame, DIBBackground, DIBPattern, DIBCanvas, scratch);
            SizePictureBoxClient(picFrame, W, H);
            FitDisplay();
            // A new file starts at its own speed, and frame 0 makes the first tick show frame 1.
            Pace = 0;
            PlayFrame = 0;
            // Events run here while mLoading is still up, so a close request arriving now is put
            // off, not carried out in the middle of the load.
            ui::DoEvents();
            ui::Screen::setMousePointer(ui::vbDefault);
            if (outer)
                mLoading = false;
            return true;
        }
        // This refusal is reported even when inShowMessages is false, unlike the two failures
        // below.
        cGIFPlay.ClearUp();
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(inFile + QStringLiteral("\r\n\r\nFor animated GIF, incoming size unacceptable at ") +
                       QString::number(W) + QStringLiteral(" x ") + QString::number(H) + QStringLiteral("."),
                   ui::vbExclamation, kTitle);
    } else if (code == 0) {
        if (inShowMessages) {
            ui::Screen::setMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("Not an animated GIF."), ui::vbExclamation, kTitle);
        }
    } else if (inShowMessages) {
        ui::Screen::setMousePointer(ui::vbDefault);
        cGIFPlay.FlagErrMessage(code, inFile + QStringLiteral("\r\n"), QString());
    }
    // Back to the last file that played; its labels and bitmaps are still on show.
    filList.setListIndex(remembered);
    // The failed attempt replaced the contents of cGIFPlay and set FrameTotal to 0, so the earlier
    // file is read again. Its bitmaps need no rebuilding, as they are remade only for an accepted
    // file.
    if (!CurrentFile.isEmpty() && cGIFPlay.LoadFromGIFFile(CurrentFile) == 0) {
        FrameTotal = cGIFPlay.FramesCount();
        CurrentFileLength = int32_t(std::min<qint64>(QFileInfo(CurrentFile).size(), INT32_MAX));
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    if (outer)
        mLoading = false;
    return false;
}

// ---- display -----------------------------------------------------------------------------------------

void frmQvGIFaniAnimateLargeScn::FitDisplay() {
    if (ScreenWidth < 1 || ScreenHeight < 1)
        return;
    const int32_t oldW = picDisp.clientWidthPx(), oldH = picDisp.clientHeightPx();
    const int32_t BW = int32_t(picDispBase.Width()), BH = int32_t(picDispBase.Height());
    int32_t w = ScreenWidth, h = ScreenHeight;
    // A GIF is shown at its own size if it leaves 4 pixels spare each way: in a 715 pixel wide
    // area 711 fits, 712 does not. Otherwise the size from FitSizeInBox is used, less 8 pixels and
    // never below 1.
    if (!(BW >= ScreenWidth + 4 && BH >= ScreenHeight + 4)) {
        int32_t fw = ScreenWidth, fh = ScreenHeight;
        FitSizeInBox(ScreenWidth, ScreenHeight, BW, BH, fw, fh);
        w = std::max(1, fw - 8);
        h = std::max(1, fh - 8);
    }
    SizePictureBoxClient(picDisp, w, h);
    // Centres the display, then shifts it 3 pixels left and up: a width of 400 in 715 gives 157 -
    // 3 = 154.
    picDisp.Move((BW - w) / 2 - 3, (BH - h) / 2 - 3);
    if (w != oldW && h != oldH)
        DrawCurrentFrame();
}

void frmQvGIFaniAnimateLargeScn::DrawCurrentFrame() {
    // Drawing a still frame stops playback, so a caller that wants it to go on must start the
    // clock and the timer again, as Form_Resize does.
    Timer1.setEnabled(false);
    // Frames count from 1; 0 means that none has been shown since the load or restart.
    if (PlayFrame < 1 || PlayFrame > FrameTotal)
        PlayFrame = 1;
    if (FrameTotal < 1 || !DIBFrame.DIBhDIB())
        return;
    picFrame.setPicture(nullptr);
    picFrame.Cls();
    // The still picture is made without DIBCanvas, which the playback tick passes to
    // ComposeAnimationFrame.
    DrawFrameOverBackground(cGIFPlay, PlayFrame, Backdrop(), DIBFrame);
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBFrame.DIBWidth(), DIBFrame.DIBHeight(), DIBFrame.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
    StretchFrameToDisplay();
}

void frmQvGIFaniAnimateLargeScn::StretchFrameToDisplay() {
    if (picFrame.clientWidthPx() < 1 || !DIBFrame.DIBhDIB())
        return;
    // The source is picFrame, not DIBFrame, so callers must copy the composed frame there first.
    StretchHalftone(picDisp.hDC(), 0, 0, picDisp.clientWidthPx(), picDisp.clientHeightPx(), picFrame.hDC(),
                    picFrame.clientWidthPx(), picFrame.clientHeightPx());
    picDisp.Refresh();
}

int32_t frmQvGIFaniAnimateLargeScn::TickInterval(int16_t inFrame) {
    // The file stores the delay as an unsigned 16-bit number.
    const int32_t delay = int32_t(uint16_t(cGIFPlay.FrameDelay(inFrame)));
    // A delay of 10 gives 100 ms at pace 0 and 260 ms at pace 8; at pace -8 it gives -60, raised
    // to 50. A delay of 0 also gives 50, and 65535 is cut to 800.
    const int32_t ms = 20 * int32_t(Pace) + 10 * delay;
    return std::clamp(ms, 50, 800);
}

void frmQvGIFaniAnimateLargeScn::StartClock() {
    // The first tick comes after the interval last set (the frame last shown's).
    mPlayClock.start();
    // Due times are milliseconds on mPlayClock, which has just been set to zero.
    mTickDue = mFrameInterval;
    Timer1.setInterval(mFrameInterval);
}

void frmQvGIFaniAnimateLargeScn::Timer1_Timer() {
    if (!DIBFrame.DIBhDIB() || FrameTotal < 1)
        return;
    // Stepping before drawing is why a restart sets PlayFrame to 0. After the last frame the count
    // returns to 1.
    ++PlayFrame;
    if (PlayFrame < 1 || PlayFrame > FrameTotal)
        PlayFrame = 1;
    // The interval set at a tick is how long its frame stays on screen; the timer waits for the
    // moment that is due, however late this tick runs.
    mFrameInterval = TickInterval(PlayFrame);
    if (!mPlayClock.isValid()) {
        mPlayClock.start();
        mTickDue = 0;
    }
    const qint64 now = mPlayClock.elapsed();
    // With a tick due at 1000 and an interval of 100, running at 1030 makes the next due at 1100,
    // a wait of 70 ms. Running at 1250 is over one interval late, so the next is due at 1350 and
    // the missed time is dropped.
    if (now - mTickDue > mFrameInterval)
        mTickDue = now; // more than a whole frame behind (a message box, a busy machine): start afresh
    mTickDue += mFrameInterval;
    // A tick late by exactly one interval leaves a wait of 0, which is raised to 1.
    Timer1.setInterval(int32_t(std::max<qint64>(1, mTickDue - now)));
    // The time was read before this drawing, so a slow frame counts as lateness at the next tick
    // and does not lengthen the schedule.
    ComposeAnimationFrame(cGIFPlay, PlayFrame, Backdrop(), DIBFrame, DIBCanvas);
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBFrame.DIBWidth(), DIBFrame.DIBHeight(), DIBFrame.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
    StretchFrameToDisplay();
}

// ---- commands ----------------------------------------------------------------------------------------

void frmQvGIFaniAnimateLargeScn::cmdAction_Click(int16_t Index) {
    switch (Index) {
    case 0:
        if (FrameTotal == 0)
            return;
        cmdAction(0).setVisible(false);
        cmdAction(1).setVisible(true);
        Timer1.setEnabled(false);
        // Stop goes back to the first frame; it does not pause at the current one.
        PlayFrame = 1;
        DrawCurrentFrame();
        break;
    case 1:
        if (FrameTotal == 0)
            return;
        cmdAction(0).setVisible(true);
        cmdAction(1).setVisible(false);
        // The picture on show stays until the first tick, which then brings frame 1.
        PlayFrame = 0;
        StartClock();
        Timer1.setEnabled(true);
        break;
    case 2:
        Timer1.setEnabled(false);
        Unload();
        break;
    default:
        break;
    }
}

void frmQvGIFaniAnimateLargeScn::cmdPace_Click(int16_t Index) {
    // Index 1 is the "-" button: each press adds 20 ms per frame, up to 160. A new pace takes
    // effect at the next tick, when TickInterval reads it.
    if (Index == 1)
        Pace = int16_t(std::min<int>(Pace + 1, 8));
    else if (Index == 0)
        Pace = int16_t(std::max<int>(Pace - 1, -8));
}

void frmQvGIFaniAnimateLargeScn::cboBgdPattern_Click() {
    if (Busy || FrameTotal < 1 || !DIBFrame.DIBhDIB())
        return;
    if (PlayFrame < 1 || PlayFrame > FrameTotal)
        PlayFrame = 1;
    // Redraws the current frame at once, so the choice also shows while stopped. DrawCurrentFrame
    // would not do here, since it stops the timer.
    ComposeAnimationFrame(cGIFPlay, PlayFrame, Backdrop(), DIBFrame, DIBCanvas);
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBFrame.DIBWidth(), DIBFrame.DIBHeight(), DIBFrame.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
    StretchFrameToDisplay();
}

void frmQvGIFaniAnimateLargeScn::StepInFolder(bool inNext) {
    if (Busy || FileCount < 1)
        return;
    // Message boxes and DoEvents below let other events in: Busy turns away a second step or a
    // resize, and mLoading puts off a close.
    Busy = true;
    mLoading = true;
    // Must be read before the Stop below, which turns the timer off.
    const bool wasPlaying = Timer1.Enabled();
    cmdAction_Click(0);
    const int32_t start = filList.ListIndex();
    int32_t entry = start;
    bool failed = false;
    for (;;) {
        // Wraps round both ends: with 5 files, next from entry 4 is 0 and previous from 0 is 4.
        entry =
            inNext ? (entry + 1 >= FileCount ? 0 : entry + 1) : (entry - 1 < 0 ? FileCount - 1 : entry - 1);
        // Back at the starting entry after at least one failure means that all the other files
        // were tried. The starting file was reloaded after each failure, so only the list index
        // needs resetting.
        if (entry == start && failed) {
            ui::MsgBox(QStringLiteral("Current file is the only good one of same file ext in folder."),
                       ui::vbInformation, kTitle);
            filList.setListIndex(start);
            break;
        }
        // Set before the load, because the label shows this position.
        filList.setListIndex(entry);
        const QString path = FolderPath + filList.List(entry).trimmed();
        if (LoadGIFForPlayer(path, false))
            break;
        // With two files the other one has just failed, so there is nowhere to step and both
        // buttons are turned off.
        if (FileCount < 3) {
            cmdNext.setEnabled(false);
            cmdPrev.setEnabled(false);
            break;
        }
        failed = true;
        if (ui::MsgBox(
                QStringLiteral("[Seq ") + QString::number(entry + 1) + QStringLiteral("]\r\n") + path +
                    QStringLiteral("\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?"),
                ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo) {
            filList.setListIndex(start);
            break;
        }
    }
    // Both flags come down before the postponed close and before playback resumes; after a close
    // nothing more may touch the window.
    Busy = false;
    mLoading = false;
    if (mCloseAfterLoad) {
        CloseIfAsked();
        return;
    }
    // Playback resumes with the new file, or with the earlier one if no other could be loaded.
    if (wasPlaying)
        cmdAction_Click(1);
}

// ---- layout ------------------------------------------------------------------------------------------

void frmQvGIFaniAnimateLargeScn::Form_Resize() {
    if (Busy || WindowState() == ui::vbMinimized)
        return;
    // Read first, because FitDisplay can reach DrawCurrentFrame, which stops the timer.
    const bool wasPlaying = Timer1.Enabled();
    if (Width() < kMinWidthTwips)
        setWidth(kMinWidthTwips);
    if (Height() < kMinHeightTwips)
        setHeight(kMinHeightTwips);
    ui::DoEvents();
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    const int32_t widthPx = int32_t(Width() / tx);
    // Keeps the button group 15 pixels from the right edge; the size label is kept in place
    // likewise.
    picContainer.setLeft(widthPx - picContainer.Width() - 15);
    lblFileSize.setLeft(widthPx - lblFileSize.Width() - 18);
    // Growth beyond the design size, in pixels. At 15 twips per pixel a width of 12495 gives
    // (12495 - 10995) / 15 = 100, so a 715 pixel display area becomes 815.
    const int32_t dx = int32_t((Width() - kMinWidthTwips) / tx),
                  dy = int32_t((Height() - kMinHeightTwips) / ty);
    picDispBase.Move(picDispBase.Left(), picDispBase.Top(), BaseDispWidth + dx, BaseDispHeight + dy);
    FitDisplay();
    ui::DoEvents();
    if (wasPlaying) {
        // A resize restarts the animation from frame 1 with a fresh clock, so the time spent
        // resizing does not count as lateness.
        PlayFrame = 0;
        StartClock();
        Timer1.setEnabled(true);
    } else {
        PlayFrame = 1;
        DrawCurrentFrame();
    }
}
