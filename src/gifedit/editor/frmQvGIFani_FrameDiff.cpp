// The frame-difference panel: one rebuild of the frames from their differences per opening, the
// size report, Undo back to the panel's opening, preview and Close.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

void frmQvGIFani::buildFrameDiffControls() {
    ui::PictureBox &p = *picFrameDiff;
    const char *captions[5] = {"Proceed", "Animate", "Stop", "Undo", "Close"};
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &b = cmdFrameDiff.Add(i, p);
        const int16_t slot = i == 2 ? 1 : (i > 2 ? int16_t(i - 1) : i);
        b.Move(470, 2 + 28 * slot, 84, 26);
        b.setCaption(QString::fromLatin1(captions[i]));
    }
    cmdFrameDiff(2).setVisible(false);
    lblFrameDiffRemarks = std::make_unique<ui::Label>(p, QStringLiteral("lblFrameDiffRemarks"));
    lblFrameDiffRemarks->Move(4, 4, 460, 36);
    lblFrameDiffRemarks->setCaption(
        QStringLiteral("Note:  As not all types of animated GIF are suitable for this "
                       "operation. please test animation afterwards."));
    lblFrameDiffRemarks->setWordWrap(true);
    lblFrameDiff = std::make_unique<ui::Label>(p, QStringLiteral("lblFrameDiff"));
    lblFrameDiff->Move(4, 96, 460, 18);
    lblFrameDiff->setCaption(QStringLiteral("?"));
}

void frmQvGIFani::OpenFrameDiffPanel() {
    StopAnimation();
    if (mFrameCount == 0)
        return;
    // The backup comes first: without it the panel's Undo would reload a stale file.
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (!SaveWhole(mRestoreFile)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to save backup for undo; operation cancelled."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    ShowOperationPanel(5);
    cmdFrameDiff(0).setEnabled(true);
    cmdFrameDiff(1).setVisible(true);
    cmdFrameDiff(2).setVisible(false);
    cmdFrameDiff(3).setEnabled(false);
    lblFrameDiff->setCaption(QString());
    ui::DoEvents();
}

void frmQvGIFani::cmdFrameDiff_Click(int16_t Index) {
    if (Index == 1 || Index == 2) {
        PanelPlay(cmdFrameDiff, 1, 2, Index == 1);
        return;
    }
    if (cmdFrameDiff(2).Visible())
        cmdFrameDiff_Click(2);
    lblFrameDiff->setCaption(QString());
    switch (Index) {
    case 0: {
        mBusy = true;
        ui::Screen::setMousePointer(ui::vbHourglass);
        const bool changed = RebuildFramesPerFrameDifferences(cGIF);
        mBusy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        if (!changed) {
            ui::MsgBox(QStringLiteral("No any frame suitable to change."), ui::vbOKOnly, kTitle);
            return;
        }
        ui::DoEvents();
        const QString measure = gTempFolder + QStringLiteral("GIFaniFrameDiff.tmp");
        if (SaveWhole(measure))
            lblFrameDiff->setCaption(QStringLiteral("Orig file size:  ") + GroupedNumber(mFileSizeText) +
                                     QStringLiteral("       New:  ") +
                                     GroupedNumber(QString::number(QFileInfo(measure).size())) +
                                     QStringLiteral(" bytes"));
        if (FileExists(measure))
            DeleteFileIfAllowed(measure);
        cmdFrameDiff(0).setEnabled(false);
        cmdFrameDiff(3).setEnabled(true);
        PrepareDisplayBuffers();
        FillFrameDataList();
        mPanelChanged = true;
        if (cboFrame.ListIndex() == 0)
            cboFrame_Click();
        else
            cboFrame.setListIndex(0);
        DrawFilmStrip(1);
        break;
    }
    case 3:
        mRememberedFrame = ListFrame();
        mRememberedFilmTop = int16_t(vsbFilm.Value());
        if (FileExists(mRestoreFile)) {
            ReloadAnimation(mRestoreFile, true);
            RestoreFrameSelection();
            cmdFrameDiff(0).setEnabled(true);
            cmdFrameDiff(3).setEnabled(false);
            mPanelChanged = false;
            cmdPaletteBrightenDarken(2).setEnabled(false);
        } else {
            ui::MsgBox(QStringLiteral("Temporary file for restore missing."), ui::vbExclamation, kTitle);
        }
        break;
    case 4:
        if (cmdFrameDiff(3).Enabled()) {
            ShowCurrentFileSize();
            SnapshotPalettes();
            CommitChanges();
        }
        ShowOperationPanel(0);
        break;
    default:
        break;
    }
}
