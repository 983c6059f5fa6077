// The editor window's frames: opening an animation, the frame lists and status texts, the display
// and playback, the film strip, and the palette brighten/darken tools with the file-size report.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

QString FileLengthText(const QString &inPath) {
    return QString::number(QFileInfo(inPath).size());
}

} // namespace

QString frmQvGIFani::GroupedNumber(const QString &inDigits) {
    bool ok = false;
    const qlonglong v = inDigits.toLongLong(&ok);
    if (!ok)
        return inDigits;
    QString digits = QString::number(v < 0 ? -v : v);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

// ---- opening ----------------------------------------------------------------------------------------

bool frmQvGIFani::OpenAnimationFile(const QString &inFileSpec, int16_t inShowMessages) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int16_t code = cGIF.LoadFromGIFFile(inFileSpec);
    if (code == 0) {
        const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
        if (W < 1 || H < 1 || int64_t(W) * H > 3000000) {
            cGIF.ClearUp();
            ui::Screen::setMousePointer(ui::vbDefault);
            if (inShowMessages != 0)
                ui::MsgBox(
                    inFileSpec + QStringLiteral("\r\n\r\nFor animated GIF, incoming size unacceptable at ") +
                        QString::number(W) + QStringLiteral(" x ") + QString::number(H) + QStringLiteral("."),
                    ui::vbExclamation, kTitle);
        } else {
            picDisp.setPicture(nullptr);
            picDisp.Cls();
            mFileSpec = mDisplayName = inFileSpec;
            mFrameCount = cGIF.FramesCount();
            mFileSizeText = FileLengthText(inFileSpec);
            AddToMainFileHistory(mFileSpec);
            SnapshotPalettes();
            FillFrameCombo();
            PrepareDisplayBuffers();
            ClearFilmStripCells();
            DrawFilmStrip(1);
            cboFrame_Click();
            ui::Screen::setMousePointer(ui::vbDefault);
            return true;
        }
    } else {
        ui::Screen::setMousePointer(ui::vbDefault);
        if (inShowMessages != 0)
            cGIF.FlagErrMessage(code, inFileSpec + QStringLiteral("\r\n"), QString());
    }
    // The file before stays open: it is read again from its file.
    if (!mFileSpec.isEmpty() && cGIF.LoadFromGIFFile(mFileSpec) == 0) {
        mFrameCount = cGIF.FramesCount();
        mFileSizeText = FileLengthText(mFileSpec);
        ShowFileInfo();
        FillFrameCombo();
        PrepareDisplayBuffers();
        DrawFilmStrip(1);
        cboFrame_Click();
    } else {
        mFrameCount = 0;
        cboFrame.Clear();
        cboFrameData.Clear();
        if (inShowMessages == 0)
            Unload();
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    return false;
}

void frmQvGIFani::ClearAnimation() {
    StopAnimation();
    cboFrame.Clear();
    cboFrameData.Clear();
    cGIF.ClearUp();
    for (ui::Label *l : {&lblFileSpec, &lblFileSize, &lblInfoOrigFile, &lblCurrentFrameCount, &lblBgdInfo})
        l->setCaption(QString());
    picDisp.setPicture(nullptr);
    picDisp.Cls();
    LayoutFilmStrip();
}

void frmQvGIFani::DiscardAnimation() {
    StopAnimation();
    cGIF.ClearUp();
}

void frmQvGIFani::FillFrameCombo() {
    if (mFrameCount <= 0)
        return;
    mBusy = true;
    cboFrame.Clear();
    for (int16_t i = 1; i <= cGIF.FramesCount(); ++i)
        cboFrame.AddItem(QString::number(i));
    cboFrame.setListIndex(0);
    FillFrameDataList();
    mBusy = false;
}

void frmQvGIFani::cboFrame_Click() {
    if (mBusy)
        return;
    ui::DoEvents();
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    mBusy = true;
    DrawCurrentFrame();
    if (cboFrame.ListIndex() < cboFrameData.ListCount())
        cboFrameData.setListIndex(cboFrame.ListIndex());
    mBusy = false;
    MarkFilmStripSelection(mFilmFirstFrame);
    if (!fraOperation(2).Visible()) {
        if (fraOperation(3).Visible()) {
            cmdShift(0).setEnabled(cboFrame.ListIndex() > 0);
            cmdShift(1).setEnabled(cboFrame.ListIndex() < cboFrame.ListCount() - 1);
        } else if (fraOperation(4).Visible() && cboResizeData->ListCount() == cboFrame.ListCount()) {
            mBusy = true;
            cboResizeData->setListIndex(cboFrame.ListIndex());
            mBusy = false;
        }
    }
    mCurrentFrame = ListFrame();
    if (mKeepFilmStrip || cGIF.FramesCount() < 5)
        return;
    const int32_t i = cboFrame.ListIndex(), v = vsbFilm.Value();
    if (v <= i && i <= v + 3)
        return;
    vsbFilm.setValue(std::min(i, vsbFilm.Max()));
}

void frmQvGIFani::cboFrameData_Click() {
    if (mBusy || cboFrameData.ListCount() == 0)
        return;
    cboFrame.setListIndex(cboFrameData.ListIndex());
}

void frmQvGIFani::cmdUpDown_Click(int16_t Index) {
    if (mFrameCount < 2 || mBusy)
        return;
    StopAnimation();
    const int32_t n = cboFrame.ListCount(), i = cboFrame.ListIndex();
    if (Index == 1)
        cboFrame.setListIndex(i >= n - 1 ? 0 : i + 1);
    else
        cboFrame.setListIndex(i <= 0 ? n - 1 : i - 1);
}

void frmQvGIFani::picDispBase_Click() {
    StopAnimation();
}

void frmQvGIFani::picDisp_Click() {
    StopAnimation();
}

QString frmQvGIFani::InfoOrigFileText(const QString &inBytesWord) const {
    QString t = QStringLiteral("Per orig:  ") + GroupedNumber(mFileSizeText) + inBytesWord +
                QString::number(mFrameCount) + QStringLiteral(" frames") + QStringLiteral("   ") +
                QStringLiteral("(Bgd size:  ") + QString::number(cGIF.BgdWidth()) + QStringLiteral("x") +
                QString::number(cGIF.BgdHeight()) + QStringLiteral("   Loops: ") +
                QString::number(cGIF.NetscapeLoops()) + QStringLiteral("   ") + mGlobalPaletteText;
    if (cGIF.GlobalPaletteExists() && cGIF.GlobalPaletteEntries() > 0)
        t += QStringLiteral("   Bgd Color Index:  ") + QString::number(cGIF.BgdColorIndex()) +
             QStringLiteral(")");
    else
        t += QStringLiteral("   Bgd Color Index:  N/A)");
    return t;
}

void frmQvGIFani::ShowFileInfo() {
    mGlobalPaletteText =
        QStringLiteral("Global: ") + (cGIF.GlobalPaletteExists() ? QStringLiteral("Y") : QStringLiteral("N"));
    lblFileSpec.setCaption(mDisplayName);
    lblFileSize.setCaption(QStringLiteral("File size:   ") + GroupedNumber(mFileSizeText) +
                           QStringLiteral("  bytes"));
    lblInfoOrigFile.setCaption(InfoOrigFileText(QStringLiteral(" bytes.  ")));
    lblCurrentFrameCount.setCaption(QStringLiteral("Current total:  ") + QString::number(mFrameCount));
    lblBgdInfo.setCaption(QStringLiteral("Current Bgd: ") + QString::number(cGIF.BgdWidth()) +
                          QStringLiteral(" x ") + QString::number(cGIF.BgdHeight()) + QStringLiteral("   ") +
                          mGlobalPaletteText);
}

void frmQvGIFani::ShowFrameCountInfo() {
    mFrameCount = cGIF.FramesCount();
    mGlobalPaletteText = QStringLiteral("Global exists:  ") +
                         (cGIF.GlobalPaletteExists() ? QStringLiteral("Y") : QStringLiteral("N"));
    lblCurrentFrameCount.setCaption(QStringLiteral("Current total:  ") + QString::number(mFrameCount));
    lblBgdInfo.setCaption(QStringLiteral("Current Bgd: ") + QString::number(cGIF.BgdWidth()) +
                          QStringLiteral(" x ") + QString::number(cGIF.BgdHeight()) + QStringLiteral("   ") +
                          mGlobalPaletteText);
}

void frmQvGIFani::RestoreFrameSelection() {
    if (cboFrame.ListCount() == 0 || cGIF.FramesCount() <= 0 || mRememberedFrame < 1 ||
        mRememberedFrame > cGIF.FramesCount() || mRememberedFilmTop < 0 || mRememberedFilmTop > vsbFilm.Max())
        return;
    cboFrame.setListIndex(mRememberedFrame - 1);
    vsbFilm.setValue(mRememberedFilmTop);
    const int16_t first =
        int16_t(std::clamp<int32_t>(vsbFilm.Value() + 1, 1, std::max<int16_t>(mFrameCount, 1)));
    DrawFilmStrip(first);
    mKeepFilmStrip = true;
    cboFrame_Click();
    mKeepFilmStrip = false;
    // The Resize panel's preview follows through its percentage list (index 0).
    if (fraOperation(4).Visible())
        cboResizePercent(0).Click();
}

void frmQvGIFani::cmdListDataSummary_Click() {
    if (mFrameCount <= 0)
        return;
    StopAnimation();
    gFileToOpen = mFileSpec;
    gFrameNumberText = QString::number(ListFrame());
    gDialogString = lblInfoOrigFile.Caption() + QStringLiteral("     Curr frames: ") +
                    QString::number(mFrameCount) + QStringLiteral("   Bgd size: ") +
                    QString::number(cGIF.BgdWidth()) + QStringLiteral("x") +
                    QString::number(cGIF.BgdHeight()) +
                    (cGIF.GlobalPaletteExists() && cGIF.GlobalPaletteEntries() > 0
                         ? QStringLiteral("  Bgd color index: ") + QString::number(cGIF.BgdColorIndex())
                         : QStringLiteral("  Bgd color index: N/A"));
    gDialogString2 = lblFileSpec.Caption();
    gDialogMode = 2;
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniDataSummary"));
}

bool frmQvGIFani::InTempFolder(const QString &inPath) {
    return !gTempFolder.isEmpty() && inPath.startsWith(gTempFolder);
}

void frmQvGIFani::AddToMainFileHistory(const QString &inPath) {
    // Files of the private temporary folder (the reloads of resizing, hand-overs) stay out of the list.
    if (InTempFolder(inPath))
        return;
    PutPathFirstInIniList(QStringLiteral("File History"), inPath, 8,
                          gDataFolder + QStringLiteral("Quillora.ini"));
}

// ---- display and playback ---------------------------------------------------------------------------

GIFaniBackdrop frmQvGIFani::Backdrop() {
    GIFaniBackdrop b;
    b.choice = int16_t(std::max<int32_t>(0, cboBgdPattern.ListIndex()));
    b.grey = &DIBgreyBgd;
    b.pattern = &DIBpatternBgd;
    return b;
}

void frmQvGIFani::PrepareDisplayBuffers() {
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    PrepareGIFaniBuffers(W, H, DIBview, DIBgreyBgd, DIBpatternBgd, DIBplay, DIBplayBgd);
    SizePictureBoxClient(picFrame, W, H);
    FitDisplayPicture();
    ResetFilmStripScroll();
    FitThumbnailSize();
}

void frmQvGIFani::FitDisplayPicture() {
    if (cGIF.FramesCount() < 1)
        return;
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    const int32_t BW = int32_t(picDispBase.Width()), BH = int32_t(picDispBase.Height());
    int32_t w = W, h = H;
    if (!(BW >= W + 4 && BH >= H + 4)) {
        int32_t fw = W, fh = H;
        FitSizeInBox(W, H, BW, BH, fw, fh);
        w = std::max(1, fw - 8);
        h = std::max(1, fh - 8);
    }
    SizePictureBoxClient(picDisp, w, h);
    picDisp.Move((BW - w) / 2 - 3, (BH - h) / 2 - 3);
    DrawCurrentFrame();
}

void frmQvGIFani::DrawCurrentFrame() {
    if (Timer1.Enabled())
        Timer1.setEnabled(false);
    const int16_t n = ListFrame();
    mCurrentFrame = n;
    if (n < 1 || n > cGIF.FramesCount() || !DIBview.DIBhDIB())
        return;
    const GIFaniBackdrop b = Backdrop();
    DrawFrameOverBackground(cGIF, n, b, DIBview);
    picFrame.setPicture(nullptr);
    picFrame.Cls();
    if (b.choice == kBgdActualFrameSize)
        gdi::BitBlt(picFrame.hDC(), cGIF.FrameLeft(n), cGIF.FrameTop(n), cGIF.FrameWidth(n),
                    cGIF.FrameHeight(n), DIBview.DIBhDC(), 0, 0, gdi::SRCCOPY);
    else
        gdi::BitBlt(picFrame.hDC(), 0, 0, DIBview.DIBWidth(), DIBview.DIBHeight(), DIBview.DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
    StretchFrameToDisplay();
}

void frmQvGIFani::StretchFrameToDisplay() {
    if (picFrame.clientWidthPx() < 1 || !DIBview.DIBhDIB())
        return;
    StretchHalftone(picDisp.hDC(), 0, 0, picDisp.clientWidthPx(), picDisp.clientHeightPx(), picFrame.hDC(),
                    picFrame.clientWidthPx(), picFrame.clientHeightPx());
    picDisp.Refresh();
}

void frmQvGIFani::StartPlayback() {
    mCurrentFrame = 0;
    mPlayMode = 2;
    mPlayClock.start();
    mTickDue = 50;
    Timer1.setInterval(50);
    Timer1.setEnabled(true);
}

void frmQvGIFani::Timer1_Timer() {
    if (!DIBview.DIBhDIB() || mFrameCount < 1)
        return;
    ++mCurrentFrame;
    if (mCurrentFrame < 1 || mCurrentFrame > mFrameCount)
        mCurrentFrame = 1;
    // The next tick is due one delay after this one was due, however late this one runs.
    const int32_t interval = GIFaniPlaybackInterval(cGIF.FrameDelay(mCurrentFrame));
    if (!mPlayClock.isValid()) {
        mPlayClock.start();
        mTickDue = 0;
    }
    const qint64 now = mPlayClock.elapsed();
    if (now - mTickDue > interval)
        mTickDue = now; // more than a whole frame behind (a modal box, a busy machine): start afresh
    mTickDue += interval;
    Timer1.setInterval(int32_t(std::max<qint64>(1, mTickDue - now)));
    ComposeAnimationFrame(cGIF, mCurrentFrame, Backdrop(), DIBplay, DIBplayBgd);
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBplay.DIBWidth(), DIBplay.DIBHeight(), DIBplay.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
    StretchFrameToDisplay();
}

void frmQvGIFani::cboBgdPattern_Click() {
    const bool wasPlaying = Timer1.Enabled() && cmdGIFaniMain(17).Visible();
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    DrawFilmStrip(int16_t(std::min<int32_t>(vsbFilm.Value() + 1, mFrameCount)));
    cboFrame_Click();
    if (wasPlaying)
        cmdGIFaniMain_Click(16);
}

// ---- film strip ----------------------------------------------------------------------------------

int32_t frmQvGIFani::FilmClientWidth() const {
    return picFilm.clientWidthPx();
}

int32_t frmQvGIFani::FilmClientHeight() const {
    return picFilm.clientHeightPx();
}

void frmQvGIFani::LayoutFilmStrip() {
    picFilm.setPicture(nullptr);
    picFilm.Cls();
    const int32_t FW = FilmClientWidth(), FH = FilmClientHeight();
    const int32_t E = int32_t(picFilmEdge.Width()), TW = kFilmEdgeWidth, TH = kFilmEdgeHeight;
    mFilm = FilmStripGeometry::For(FW, FH, E);
    const gdi::HDC dc = picFilm.hDC();
    for (int32_t y = 0; y <= FH + TH; y += TH - 1) {
        gdi::BitBlt(dc, 19, y, TW, TH, picFilmEdge.hDC(), 0, 0, gdi::SRCCOPY);
        gdi::BitBlt(dc, FW - TW, y, TW, TH, picFilmEdge.hDC(), 0, 0, gdi::SRCCOPY);
    }
    for (int32_t i = 1; i <= 3; ++i)
        picFilm.Line(E + 19, (FH / 4) * i, FW - 8, (FH / 4) * i, 0x000000);
    picFilm.Refresh();
    vsbFilm.setTop(picFilm.Top());
    vsbFilm.setHeight(picFilm.Height());
}

void frmQvGIFani::FitThumbnailSize() {
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    int32_t w = 0, h = 0;
    FitFilmThumbnail(mFilm, cGIF.BgdWidth(), cGIF.BgdHeight(), w, h);
    mThumbWidth = w;
    mThumbHeight = h;
}

void frmQvGIFani::ClearFilmStripCells() {
    const int32_t E = mFilm.edgeWidth;
    FillRectColor(picFilm.hDC(), mFilmBackColor, 0, 0, 18, FilmClientHeight());
    for (int32_t i = 1; i <= mFilmCells; ++i) {
        const int32_t top = mFilm.CellTop(i);
        FillRectColor(picFilm.hDC(), mFilmBackColor, E + 19, top, mFilm.cellWidth - 2 * E - 1,
                      mFilm.cellHeight - 1);
    }
    picFilm.Refresh();
}

void frmQvGIFani::DrawFilmStrip(int16_t inFirst) {
    if (mBusy)
        return;
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    mFilmFirstFrame = inFirst;
    const int32_t E = mFilm.edgeWidth, cellH = mFilm.cellHeight;
    int32_t x = 0, d = 0;
    FilmThumbnailPlace(mFilm, mThumbWidth, mThumbHeight, x, d);
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    SizePictureBoxClient(picTemp, W, H);
    picTemp.setBackColor(picFilm.BackColor());
    const gdi::HDC dc = picFilm.hDC();
    FillRectColor(dc, mFilmBackColor, 0, 0, 18, FilmClientHeight());
    const GIFaniBackdrop b = Backdrop();
    int32_t i = 1;
    for (; i <= mFilmCells; ++i) {
        const int32_t f = inFirst + i - 1;
        if (f > mFrameCount || f < 1)
            break;
        const int32_t top = mFilm.CellTop(i);
        FillRectColor(dc, mFilmBackColor, E + 19, top, mFilm.cellWidth - 2 * E - 1, cellH - 1);
        if (DIBplay.DIBhDIB()) {
            DrawFrameOverBackground(cGIF, int16_t(f), b, DIBplay);
            if (b.choice == kBgdActualFrameSize) {
                picTemp.Cls();
                gdi::BitBlt(picTemp.hDC(), cGIF.FrameLeft(int16_t(f)), cGIF.FrameTop(int16_t(f)),
                            cGIF.FrameWidth(int16_t(f)), cGIF.FrameHeight(int16_t(f)), DIBplay.DIBhDC(), 0, 0,
                            gdi::SRCCOPY);
            } else {
                gdi::BitBlt(picTemp.hDC(), 0, 0, W, H, DIBplay.DIBhDC(), 0, 0, gdi::SRCCOPY);
            }
        }
        picFilm.setForeColor(0x000000);
        picFilm.setCurrentX(2);
        picFilm.setCurrentY(cellH / 3 + cellH * (i - 1));
        picFilm.Print(f < 10 ? QStringLiteral(" ") + QString::number(f) : QString::number(f));
        StretchHalftone(dc, x, d + (i - 1) * (cellH + 1), mThumbWidth, mThumbHeight, picTemp.hDC(), W, H);
        if (f == ListFrame()) {
            picFilm.setDrawWidth(2);
            picFilm.Line(E + 21, top + 2, mFilm.cellWidth - E + 15, top + cellH - 4, 0xFF0000,
                         ui::Canvas::LineKind::Box);
            picFilm.setDrawWidth(1);
        }
    }
    for (; i <= mFilmCells; ++i) {
        const int32_t top = mFilm.CellTop(i);
        FillRectColor(dc, mFilmBackColor, E + 19, top, mFilm.cellWidth - 2 * E - 1, cellH - 1);
    }
    picFilm.Refresh();
    picTemp.setBackColor(0xFFFFFF);
}

void frmQvGIFani::MarkFilmStripSelection(int16_t inFirst) {
    if (mBusy)
        return;
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    const int32_t E = mFilm.edgeWidth, cellH = mFilm.cellHeight;
    picFilm.setDrawWidth(2);
    for (int32_t i = 1; i <= mFilmCells && inFirst + i - 1 <= mFrameCount; ++i) {
        const int32_t top = mFilm.CellTop(i);
        picFilm.Line(E + 21, top + 2, mFilm.cellWidth - E + 15, top + cellH - 4,
                     inFirst + i - 1 == ListFrame() ? 0xFF0000 : mFilmBackColor, ui::Canvas::LineKind::Box);
    }
    picFilm.setDrawWidth(1);
    picFilm.Refresh();
}

void frmQvGIFani::ResetFilmStripScroll() {
    mSettingFilmScroll = true;
    vsbFilm.setMin(0);
    vsbFilm.setMax(mFrameCount < 4 ? 0 : mFrameCount - 4);
    vsbFilm.setSmallChange(1);
    vsbFilm.setLargeChange(4);
    mSettingFilmScroll = false;
    vsbFilm.setValue(0);
}

void frmQvGIFani::vsbFilm_Change() {
    if (!mSettingFilmScroll && cboFrame.ListCount() > 0)
        DrawFilmStrip(int16_t(vsbFilm.Value() + 1));
}

void frmQvGIFani::vsbFilm_Scroll() {
    vsbFilm_Change();
}

void frmQvGIFani::picFilm_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    if (mBusy)
        return;
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    const int32_t f = FilmStripFrameAt(Y, mFilm.cellHeight, vsbFilm.Value());
    if (f > mFrameCount)
        return;
    cboFrame.setListIndex(f - 1);
    MarkFilmStripSelection(mFilmFirstFrame);
}

// ---- palette tools and file size ------------------------------------------------------------------

uint8_t frmQvGIFani::ScaleChannel(int16_t inValue, float inFactor) {
    const double v = std::trunc(double(inValue) * double(inFactor));
    return uint8_t(std::clamp(v, 0.0, 255.0));
}

void frmQvGIFani::cmdPaletteBrightenDarken_Click(int16_t Index) {
    HighlightToolButton(-1);
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    if (Index == 2) {
        RestorePaletteSnapshot();
        mPaletteChanged = false;
        cmdPaletteBrightenDarken(2).setEnabled(false);
        return;
    }
    if (Index != 0 && Index != 1)
        return;
    const int16_t n = ListFrame();
    const float f = Index == 0 ? 1.1f : 0.9f;
    const bool global = !cGIF.LocalPaletteUsed(n) && cGIF.GlobalPaletteExists();
    if (global) {
        const QString q =
            Index == 0
                ? QStringLiteral(
                      "Current frame uses global palette.  Proceed to brighten global palette?\r\n")
                : QStringLiteral("Current frame uses global palette.  Proceed to darken global palette?\r\n");
        if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
            return;
        for (int16_t i = 0; i < std::min<int16_t>(cGIF.GlobalPaletteEntries(), 256); ++i) {
            int16_t r = 0, g = 0, b = 0;
            cGIF.GlobalPaletteR_G_B_Get(i, r, g, b);
            cGIF.GlobalPaletteR_G_B_Change(i, ScaleChannel(r, f), ScaleChannel(g, f), ScaleChannel(b, f));
        }
        for (int16_t k = 1; k <= mFrameCount; ++k)
            if (!cGIF.LocalPaletteUsed(k))
                cGIF.UpdateLocalPalettePerGlobal(k);
    } else {
        for (int16_t i = 0; i < std::min<int16_t>(cGIF.LocalPaletteEntries(n), 256); ++i) {
            int16_t r = 0, g = 0, b = 0;
            cGIF.LocalPaletteR_G_B_Get(n, i, r, g, b);
            cGIF.LocalPaletteR_G_B_Change(n, i, ScaleChannel(r, f), ScaleChannel(g, f), ScaleChannel(b, f));
        }
        cGIF.UpdateLocalPalettePerLocal(n);
    }
    cboBgdPattern_Click();
    cboFrame_Click();
    cmdPaletteBrightenDarken(2).setEnabled(true);
    mPaletteChanged = true;
}

void frmQvGIFani::SnapshotPalettes() {
    if (cGIF.GlobalPaletteExists()) {
        mGlobalPaletteSnapshot.assign(1024, 0);
        for (int16_t i = 0; i < std::min<int16_t>(cGIF.GlobalPaletteEntries(), 256); ++i) {
            int16_t r = 0, g = 0, b = 0;
            cGIF.GlobalPaletteR_G_B_Get(i, r, g, b);
            mGlobalPaletteSnapshot[size_t(4 * i)] = r;
            mGlobalPaletteSnapshot[size_t(4 * i + 1)] = g;
            mGlobalPaletteSnapshot[size_t(4 * i + 2)] = b;
        }
    } else {
        mGlobalPaletteSnapshot.assign(1, 0);
    }
    const int16_t frames = std::max<int16_t>(0, std::min(mFrameCount, cGIF.FramesCount()));
    mLocalPaletteSnapshot.assign(size_t(1024) * size_t(frames), 0);
    for (int16_t f = 1; f <= frames; ++f)
        for (int16_t i = 0; i < std::min<int16_t>(cGIF.LocalPaletteEntries(f), 256); ++i) {
            int16_t r = 0, g = 0, b = 0;
            cGIF.LocalPaletteR_G_B_Get(f, i, r, g, b);
            const size_t at = size_t(f - 1) * 1024 + size_t(4 * i);
            mLocalPaletteSnapshot[at] = r;
            mLocalPaletteSnapshot[at + 1] = g;
            mLocalPaletteSnapshot[at + 2] = b;
        }
}

void frmQvGIFani::RestorePaletteSnapshot() {
    StopAnimation();
    if (mFrameCount == 0 || !mPaletteChanged)
        return;
    auto restoreLocal = [&](int16_t f) {
        if (size_t(f) * 1024 > mLocalPaletteSnapshot.size())
            return; // a frame added since the snapshot keeps its colours
        for (int16_t i = 0; i < std::min<int16_t>(cGIF.LocalPaletteEntries(f), 256); ++i) {
            const size_t at = size_t(f - 1) * 1024 + size_t(4 * i);
            cGIF.LocalPaletteR_G_B_Change(f, i, uint8_t(mLocalPaletteSnapshot[at]),
                                          uint8_t(mLocalPaletteSnapshot[at + 1]),
                                          uint8_t(mLocalPaletteSnapshot[at + 2]));
        }
        cGIF.UpdateLocalPalettePerLocal(f);
    };
    if (cGIF.GlobalPaletteExists()) {
        if (mGlobalPaletteSnapshot.size() >= 1024)
            for (int16_t i = 0; i < std::min<int16_t>(cGIF.GlobalPaletteEntries(), 256); ++i)
                cGIF.GlobalPaletteR_G_B_Change(i, uint8_t(mGlobalPaletteSnapshot[size_t(4 * i)]),
                                               uint8_t(mGlobalPaletteSnapshot[size_t(4 * i + 1)]),
                                               uint8_t(mGlobalPaletteSnapshot[size_t(4 * i + 2)]));
        for (int16_t f = 1; f <= mFrameCount; ++f) {
            if (cGIF.LocalPaletteUsed(f))
                restoreLocal(f);
            else
                cGIF.UpdateLocalPalettePerGlobal(f);
        }
    } else {
        for (int16_t f = 1; f <= mFrameCount; ++f)
            if (cGIF.LocalPaletteUsed(f))
                restoreLocal(f);
    }
    cboBgdPattern_Click();
    cboFrame_Click();
    mPaletteChanged = false;
    cmdPaletteBrightenDarken(2).setEnabled(false);
}

void frmQvGIFani::ShowCurrentFileSize() {
    const QString path = gTempFolder + QStringLiteral("GIFaniMin.tmp");
    if (!cGIF.Save(path, 0, cGIF.hasComment() ? cGIF.CommentText() : QString()))
        return;
    mFileSizeText = FileLengthText(path);
    lblFileSize.setCaption(QStringLiteral("File size:  ") + GroupedNumber(mFileSizeText) +
                           QStringLiteral(" bytes"));
    if (FileExists(path))
        DeleteFileIfAllowed(path);
}
