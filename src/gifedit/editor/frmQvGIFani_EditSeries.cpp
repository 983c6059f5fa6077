// The "Edit frame series" panel: blank, duplicated and loaded frames before or after the current
// one, delete, replace, the copy / move / swap rows, the shift buttons, the two frame dialogs and one
// Undo back to the state in which the panel was opened (the backup its opener wrote).
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Falls back to a function-local static when no shared dialog is set, so the returned reference
// stays valid after the call either way.
clsQvDialog &SeriesDialog() {
    static clsQvDialog own;
    return gDialog ? *gDialog : own;
}

QString LimitMessage() {
    return QStringLiteral("Will exceed max number of frames allowed; ") +
           QString::number(frmQvGIFani::kSeriesFrameLimit) + QStringLiteral(" being the limit.");
}

} // namespace

// Dispatches the whole button array by index. Buttons 0 to 3 add a blank or duplicated frame, 6
// and 7 insert a file, and in both groups the odd index means after the current frame and the even
// one before it. Every successful edit of the series ends in RefreshAfterSeriesEdit, which brings
// the combos, film strip and Undo button back in step.
void frmQvGIFani::cmdEditImageSeries_Click(int16_t Index) {
    if (Index == 11 || Index == 12) {
        PanelPlay(cmdEditImageSeries, 11, 12, Index == 11);
        return;
    }
    // A visible button 12 means the animation is playing, so it is stopped before frames change
    // under it. The nested call takes the 11/12 branch above and returns there, so it goes only
    // one level deep.
    if (cmdEditImageSeries(12).Visible())
        cmdEditImageSeries_Click(12);
    // With no frames in the list only Undo (10) and closing the panel (13) still make sense; the
    // other actions need a current frame.
    if (Index != 13 && Index != 10 && cboFrame.ListCount() == 0)
        return;
    const int16_t current = ListFrame();
    // The limit is tested before any file dialog opens, so the user isn't asked to pick a file
    // that could not be added. Delete and replace are exempt because they never raise the count.
    const bool adds = Index <= 3 || Index == 6 || Index == 7;
    if (adds && cboFrame.ListCount() >= kSeriesFrameLimit) {
        ui::MsgBox(LimitMessage(), ui::vbOKOnly, kTitle);
        return;
    }
    auto chooseFile = [this]() -> QString {
        const QString path =
            SeriesDialog().ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("(*.gif)|*.gif|"), false, true,
                                    false, false, 1, QString(), QString(), QString(), QString(), 0);
        // An empty result covers both a cancelled dialog and a rejected image. Callers simply
        // return on it, since LoadIncomingImage has already shown whatever message was due.
        if (path.isEmpty() || !LoadIncomingImage(path))
            return QString();
        return path;
    };
    // After an added frame the series is refreshed with the new frame selected.
    auto added = [this](int16_t inSelect) {
        mFrameCount = int16_t(mFrameCount + 1);
        mCurrentFrame = inSelect;
        RefreshAfterSeriesEdit();
    };
    switch (Index) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const bool after = Index == 1 || Index == 3;
        // Positions are 1-based. With frame 3 current, "after" inserts at 4, while "before"
        // inserts at 3 and pushes the old frame 3 to 4.
        const int16_t p = int16_t(after ? current + 1 : current);
        if (!cGIF.FrameInsertBlank(p, 0, 0)) {
            ui::MsgBox(QStringLiteral("Failed to insert a blank frame."), ui::vbOKOnly, kTitle);
            return;
        }
        // Duplicating fills the blank just inserted, so the source position must allow for the
        // shift. With frame 3 current, "after" copies 3 to 4, but "before" copies 4 to 3 because
        // the original has moved up by one. If the copy fails, the blank frame is already in the
        // series, so the refresh still has to run.
        if (Index >= 2 && !cGIF.FrameCopy(int16_t(after ? p - 1 : p + 1), p))
            ui::MsgBox(QStringLiteral("Failed to duplicate the image."), ui::vbOKOnly, kTitle);
        added(p);
        break;
    }
    case 4:
        OpenFrameSettingsDialog();
        break;
    case 5:
        OpenFrameImageEditor();
        break;
    case 6:
    case 7: {
        const QString path = chooseFile();
        if (path.isEmpty())
            return;
        const int16_t p = int16_t(Index == 7 ? current + 1 : current);
        if (!cGIF.FrameInsertImage(path, p)) {
            ui::MsgBox(QStringLiteral("Failed to insert an image frame."), ui::vbOKOnly, kTitle);
            return;
        }
        added(p);
        break;
    }
    case 8:
        if (cGIF.FramesCount() == 1) {
            ui::MsgBox(QStringLiteral("Not allowed to delete the only frame in file."), ui::vbOKOnly, kTitle);
            return;
        }
        cGIF.FrameDelete(current);
        mFrameCount = int16_t(mFrameCount - 1);
        mCurrentFrame = current; // clamped to the new count by the refresh
        RefreshAfterSeriesEdit();
        break;
    case 9: {
        const QString path = chooseFile();
        if (path.isEmpty())
            return;
        // The selection and scroll position are saved before the refresh, which resets the film
        // strip; RestoreFrameSelection follows it.
        mRememberedFrame = current;
        mRememberedFilmTop = int16_t(vsbFilm.Value());
        if (!cGIF.FrameReplaceImage(path, current)) {
            ui::MsgBox(QStringLiteral("Failed to replace an image frame."), ui::vbOKOnly, kTitle);
            return;
        }
        RefreshAfterSeriesEdit();
        RestoreFrameSelection();
        break;
    }
    case 10: {
        // Undo depends on the backup file still being on disk. If it is gone, the button is
        // switched off, as further clicks could not succeed either.
        if (!FileExists(mRestoreFile)) {
            cmdEditImageSeries(10).setEnabled(false);
            ui::MsgBox(QStringLiteral("Temporary file for restore missing."), ui::vbExclamation, kTitle);
            return;
        }
        mRememberedFrame = current;
        mRememberedFilmTop = int16_t(vsbFilm.Value());
        if (!ReloadAnimation(mRestoreFile, false)) {
            ui::MsgBox(QStringLiteral("Failed to restore the animation from its backup."), ui::vbExclamation,
                       kTitle);
            return;
        }
        cmdShift(0).setEnabled(cboFrame.ListIndex() > 0);
        cmdShift(1).setEnabled(cboFrame.ListIndex() < cboFrame.ListCount() - 1);
        for (int16_t k = 0; k < 4; ++k) {
            ui::ComboBox &c = cboEditSeries(k);
            c.Clear();
            for (int32_t i = 1; i <= cboFrame.ListCount(); ++i)
                c.AddItem(QString::number(i));
            c.setListIndex(0);
        }
        // The series matches the backup again, so there is nothing left to undo. The next edit
        // enables the button through RefreshAfterSeriesEdit.
        cmdEditImageSeries(10).setEnabled(false);
        RestoreFrameSelection();
        PrepareDisplayBuffers();
        if (cboFrame.ListCount() > 0)
            cboFrame.setListIndex(0);
        DrawFilmStrip(1);
        mPanelChanged = false;
        cmdPaletteBrightenDarken(2).setEnabled(false);
        break;
    }
    case 13:
        if (FileExists(mRestoreFile))
            DeleteFileIfAllowed(mRestoreFile);
        // The Undo button's state doubles as a flag for edits still to be kept: a refresh after an
        // edit enables it and a successful undo disables it. Only when it is enabled does closing
        // take new palette snapshots and mark the changes as committed.
        if (cmdEditImageSeries(10).Enabled()) {
            ShowCurrentFileSize();
            SnapshotPalettes();
            mChangesCommitted = true;
            mPanelChanged = false;
            mPaletteChanged = false;
            cmdPaletteBrightenDarken(2).setEnabled(false);
        }
        ShowOperationPanel(0);
        cboBgdPattern.setListIndex(mSavedBgdPattern);
        break;
    default:
        break;
    }
}

// Handles the four rows that pair the current frame with one picked in the row's combo: 0 copies
// current to chosen, 1 copies chosen to current, 2 moves and 3 swaps. None of them changes the
// number of frames, so mFrameCount is left alone.
void frmQvGIFani::cmdEditImageSeriesCopy_Click(int16_t Index) {
    if (cmdEditImageSeries(12).Visible())
        cmdEditImageSeries_Click(12);
    if (cboFrame.ListCount() == 0 || Index < 0 || Index > 3)
        return;
    const int16_t current = ListFrame();
    // The combo index is zero-based and frames count from 1. No selection (-1) becomes 0 and is
    // turned away by the next test.
    const int16_t chosen = int16_t(cboEditSeries(Index).ListIndex() + 1);
    if (chosen < 1)
        return;
    // Only row 1 reverses the direction. With frame 2 current and 5 chosen, row 0 copies 2 to 5
    // and row 1 copies 5 to 2.
    const int16_t from = Index == 1 ? chosen : current;
    const int16_t to = Index == 1 ? current : chosen;
    if (from == to) {
        ui::MsgBox(QStringLiteral("Cannot move/copy to the same frame"), ui::vbOKOnly, kTitle);
        return;
    }
    const QString f = QString::number(from), t = QString::number(to);
    QString question, failure;
    switch (Index) {
    case 0:
    case 1:
        question =
            QStringLiteral("Proceed to copy from ") + f + QStringLiteral(" to ") + t + QStringLiteral("?");
        failure =
            QStringLiteral("Failed to copy from ") + f + QStringLiteral(" to ") + t + QStringLiteral(".");
        break;
    case 2:
        question = QStringLiteral("Proceed to move current frame from position ") + f +
                   QStringLiteral(" to position ") + t + QStringLiteral("?");
        failure =
            QStringLiteral("Failed to move from ") + f + QStringLiteral(" to ") + t + QStringLiteral(".");
        break;
    default:
        question = QStringLiteral("Proceed to swap current frame with ") + t + QStringLiteral("?");
        failure = QStringLiteral("Failed to swap ") + f + QStringLiteral(" with ") + t + QStringLiteral(".");
        break;
    }
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    const bool ok = Index <= 1   ? cGIF.FrameCopy(from, to)
                    : Index == 2 ? cGIF.FrameMoveTo(from, to)
                                 : cGIF.FrameSwap(from, to);
    if (!ok) {
        ui::MsgBox(failure, ui::vbOKOnly, kTitle);
        return;
    }
    // The selection stays at the same position and does not follow a moved frame: after moving 2
    // to 5, position 2 is still selected and shows whatever frame now sits there.
    mCurrentFrame = current;
    RefreshAfterSeriesEdit();
}

// Index 1 shifts the current frame one place towards the end, any other index one place towards
// the start. Unlike the move row, the selection travels with the frame.
void frmQvGIFani::cmdShift_Click(int16_t Index) {
    if (cmdEditImageSeries(12).Visible())
        cmdEditImageSeries_Click(12);
    if (cboFrame.ListCount() == 0)
        return;
    mCurrentFrame = ListFrame();
    if (Index == 1) {
        if (cboFrame.ListIndex() >= cboFrame.ListCount() - 1) {
            ui::MsgBox(QStringLiteral("Your are at the last frame."), ui::vbOKOnly, kTitle);
            return;
        }
        cGIF.FrameMoveDown(mCurrentFrame);
        // The frame now sits one place later, so frame 4 of 6 is selected as 5 after the refresh.
        mCurrentFrame = int16_t(std::min<int32_t>(mCurrentFrame + 1, cboFrame.ListCount()));
    } else {
        if (cboFrame.ListIndex() <= 0) {
            ui::MsgBox(QStringLiteral("Your are at the first frame."), ui::vbOKOnly, kTitle);
            return;
        }
        cGIF.FrameMoveUp(mCurrentFrame);
        mCurrentFrame = int16_t(std::max(mCurrentFrame - 1, 1));
    }
    RefreshAfterSeriesEdit();
}

// Decides whether a chosen file may be used as a frame; true means its size is acceptable or the
// user agreed to it. Nothing is kept from the check, and callers pass the path on to the frame
// operation.
bool frmQvGIFani::LoadIncomingImage(const QString &inFileSpec) {
    // The picture loader measures the file; the frame operations read the image themselves. A file
    // that is missing, of a kind the loader does not read or broken ends the action silently; one
    // that cannot be read for another reason is named.
    if (!QFileInfo::exists(inFileSpec))
        return false;
    if (QFile probe(inFileSpec); !probe.open(QIODevice::ReadOnly)) {
        ui::MsgBox(inFileSpec + QStringLiteral("\r\n\r\nFailed to load this file.\r\n"), ui::vbOKOnly, kTitle);
        return false;
    }
    const QSize size = ui::Pictures::StatedSize(inFileSpec);
    // A header the loader cannot measure is a rejected file as well.
    if (!size.isValid())
        return false;
    // Widened to 64 bits so that the area product below cannot overflow for very large stated
    // dimensions.
    const int64_t w = size.width(), h = size.height();
    // QSize counts a zero width or height as valid, so such an image passes the silent return
    // above and is reported here.
    if (w <= 0 || h <= 0) {
        ui::MsgBox(QStringLiteral("Failed to retrieve incoming image"), ui::vbOKOnly, kTitle);
        return false;
    }
    // The limit is on area, not on either side: 2000 x 1500 is exactly 3000000 and passes, 2000 x
    // 1501 is refused. It comes before the question below, so nobody is asked to confirm an image
    // that would be refused anyway.
    if (w * h > 3000000) {
        ui::MsgBox(QStringLiteral("Incoming image exceeds max size allowed."), ui::vbOKOnly, kTitle);
        return false;
    }
    // Either side alone triggers the question: 640 x 480 passes without it, 641 x 100 does not.
    if ((w > 640 || h > 480) &&
        ui::MsgBox(QStringLiteral("Incoming image at ") + QString::number(w) + QStringLiteral(" x ") +
                       QString::number(h) +
                       QStringLiteral("\r\nappears to be too large.  Proceed still?\r\n"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return false;
    return true;
}

// Common last step of the series edits. The caller sets mCurrentFrame to the frame it wants
// selected, and everything that depends on the frame count or order is rebuilt around it.
void frmQvGIFani::RefreshAfterSeriesEdit() {
    ShowFrameCountInfo();
    FillFrameCombo();
    ResetFilmStripScroll();
    DrawFilmStrip(1);
    const int32_t count = cboFrame.ListCount();
    // The order of the two clamps matters for an empty list: the value is first raised to 1 and
    // then lowered to the count, ending at 0. After deleting frame 5 of 5 it ends at 4.
    if (mCurrentFrame < 1)
        mCurrentFrame = 1;
    if (mCurrentFrame > count)
        mCurrentFrame = int16_t(count);
    const int16_t selected = mCurrentFrame;
    if (count > 0) {
        // The index is set with mBusy raised; cboFrame_Click is called explicitly below, once the
        // frame data list has been refilled.
        mBusy = true;
        cboFrame.setListIndex(selected - 1);
        mBusy = false;
    }
    // Amounts to the smaller of selected - 3 and the scroll maximum. Frame 10 scrolls to 7 when
    // the maximum is 20, but to 6 when the maximum is 6. Frames 1 to 4 need no scrolling after the
    // reset.
    if (selected > 4)
        vsbFilm.setValue(selected - 4 < vsbFilm.Max() ? selected - 3 : vsbFilm.Max());
    auto shiftButtons = [this] {
        cmdShift(0).setEnabled(cboFrame.ListIndex() > 0);
        cmdShift(1).setEnabled(cboFrame.ListIndex() < cboFrame.ListCount() - 1);
    };
    shiftButtons();
    FillFrameDataList();
    cboFrame_Click();
    // Callers that want the panel to count as unchanged must clear this flag after the refresh,
    // not before.
    mPanelChanged = true;
    shiftButtons();
    // The row combos list frame numbers, so they are refilled for the new count, and each goes
    // back to frame 1.
    for (int16_t k = 0; k < 4; ++k) {
        ui::ComboBox &c = cboEditSeries(k);
        c.Clear();
        for (int32_t i = 1; i <= count; ++i)
            c.AddItem(QString::number(i));
        if (count > 0)
            c.setListIndex(0);
    }
    cmdEditImageSeries(10).setEnabled(true);
    ShowCurrentFileSize();
}

void frmQvGIFani::OpenFrameSettingsDialog() {
    if (mBusy)
        return;
    UnloadToolWindows();
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    gDialogString = QString::number(ListFrame());
    // Preset to cancelled, so the edit is taken over only if the flag has been cleared to 0 by the
    // time the dialog closes.
    gCancelFlag = 1;
    if (!WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniEditSetting")) || gCancelFlag != 0)
        return;
    FillFrameDataList();
    mCurrentFrame = mRememberedFrame;
    RefreshAfterSeriesEdit();
    RestoreFrameSelection();
}

void frmQvGIFani::OpenFrameImageEditor() {
    if (mBusy)
        return;
    StopAnimation();
    // Stays raised while the modal editor is open, so a second call to either dialog opener
    // returns at once. It is lowered before the result is examined, which covers the cancelled
    // path too.
    mBusy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    UnloadToolWindows();
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    gFrameNumberText = QString::number(ListFrame());
    gDialogString2 = ParseFilePath(mFileSpec, 5);
    gCancelFlag = 1;
    const bool shown = WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniEditImage"));
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    mBusy = false;
    if (!shown || gCancelFlag != 0)
        return;
    FillFrameDataList();
    mCurrentFrame = mRememberedFrame;
    RefreshAfterSeriesEdit();
    RestoreFrameSelection();
    // These resets must follow RefreshAfterSeriesEdit, which sets mPanelChanged again. An accepted
    // image edit thus counts as committed at once, while the refresh leaves Undo enabled.
    SnapshotPalettes();
    mChangesCommitted = true;
    mPanelChanged = false;
    mPaletteChanged = false;
    cmdPaletteBrightenDarken(2).setEnabled(false);
}
