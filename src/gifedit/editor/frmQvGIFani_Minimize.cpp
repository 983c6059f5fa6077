// The Minimize panel: the six options, the run of the ticked minimising steps over the whole
// animation in their fixed order, the size report, one Undo back to the panel's opening and Close.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

// Builds the six boxes from one table, so a new option needs a table row, a larger array size and
// loop limit, and its own handling in ResetMinimizeOptions, RunMinimize and the tick test in
// cmdMinimize_Click.
void frmQvGIFani::buildMinimizeControls() {
    ui::PictureBox &p = *picBuildMinimize;
    struct Option {
        std::unique_ptr<ui::CheckBox> *box;
        const char *name;
        const char *caption;
    };
    // Each row holds the address of the member pointer, not its value, because the boxes do not
    // exist yet; the loop below creates them through that address.
    const Option options[6] = {
        {&ckbLocalToGlobalPalette, "ckbLocalToGlobalPalette",
         "Change from local to global palette  (&& remove unused / duplicate entries if any)"},
        {&ckbRemoveUnusedPalette, "ckbRemoveUnusedPalette", "Remove unused palette entries if any"},
        {&ckbRectifyDuplicateEntries, "ckbRectifyDuplicateEntries",
         "Rectify duplicate palette entries if any"},
        {&ckbRemoveInterlace, "ckbRemoveInterlace", "Remove interlace"},
        {&ckbRemoveSlackTransparentAreas, "ckbRemoveSlackTransparentAreas", "Remove slack transparent areas"},
        {&ckbRemoveComments, "ckbRemoveComments", "Remove comment"}};
    for (int i = 0; i < 6; ++i) {
        *options[i].box = std::make_unique<ui::CheckBox>(p, QString::fromLatin1(options[i].name));
        ui::CheckBox &b = **options[i].box;
        // Rows are 15 apart from a top of 2, so the last box (i = 5) sits at 77.
        b.Move(4, 2 + 15 * i, 460, 16);
        b.setCaption(QString::fromLatin1(options[i].caption));
        b.Click.connect([this] { ckbMinimizeOption_Click(); });
    }
}

// Restores the default ticks, with only the unused and duplicate palette steps on. Opening the
// panel and Undo both end up here, which is also how the run button comes back after a run has
// disabled it.
void frmQvGIFani::ResetMinimizeOptions() {
    ckbLocalToGlobalPalette->setValue(0);
    ckbRemoveUnusedPalette->setValue(1);
    ckbRectifyDuplicateEntries->setValue(1);
    ckbRemoveInterlace->setValue(0);
    ckbRemoveSlackTransparentAreas->setValue(0);
    ckbRemoveComments->setValue(0);
    ckbRemoveUnusedPalette->setEnabled(true);
    ckbRectifyDuplicateEntries->setEnabled(true);
    ckbRemoveComments->setEnabled(true);
    // These three options are offered only when the animation has something for them to act on.
    // Their ticks were cleared above, so a disabled box is never left ticked here.
    ckbLocalToGlobalPalette->setEnabled(mAnyLocalPalette);
    ckbRemoveInterlace->setEnabled(mAnyInterlaced);
    ckbRemoveSlackTransparentAreas->setEnabled(mAnyTransparency);
    cmdMinimize(0).setEnabled(true);
}

// Button 2 is visible only during playback, so changing an option stops the playback and otherwise
// does nothing.
void frmQvGIFani::ckbMinimizeOption_Click() {
    if (cmdMinimize(2).Visible())
        cmdMinimize_Click(2);
}

void frmQvGIFani::OpenMinimizePanel() {
    StopAnimation();
    if (mFrameCount == 0)
        return;
    // The backup comes first: without it the panel's Undo could not return to this state.
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The hourglass has to be cleared on this failure path as well as at the end. The panel is not
    // shown without a backup.
    if (!SaveWhole(mRestoreFile)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to save backup for undo; operation cancelled."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    ShowOperationPanel(1);
    lblMinimizedFileSize->setCaption(QString());
    // Nothing has been run yet, so there is nothing to undo; cmdMinimize_Click also reads this
    // state on Close.
    cmdMinimize(3).setEnabled(false);
    ResetMinimizeOptions();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Applies the steps to cGIF in place. False means that nothing was ticked, the work was stopped,
// or the global conversion was incomplete; otherwise the result is that of the final remask.
bool frmQvGIFani::RunMinimize() {
    // A tick on a disabled box does not count.
    auto ticked = [](const std::unique_ptr<ui::CheckBox> &b) { return b->Value() == 1 && b->Enabled(); };
    const bool toGlobal = ticked(ckbLocalToGlobalPalette), unused = ticked(ckbRemoveUnusedPalette),
               duplicates = ticked(ckbRectifyDuplicateEntries), interlace = ticked(ckbRemoveInterlace),
               slack = ticked(ckbRemoveSlackTransparentAreas), comments = ticked(ckbRemoveComments);
    if (!toGlobal && !unused && !duplicates && !interlace && !slack && !comments)
        return false;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The file label is hidden while the progress bar is up; finish reverses both, so every exit
    // from here on must go through it.
    lblFileSpec.setVisible(false);
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    auto finish = [this] {
        lblFileSpec.setVisible(true);
        ResetProgressBar(picProgressContainer, picProgress, false, true);
    };
    // Each step of the bar lets events through: a close that came there ends the run, and the
    // animation goes back to the panel's backup.
    auto step = [&](int32_t inPercent) {
        UpdateProgressBar(picProgressContainer, picProgress, inPercent, true);
        if (!WorkStopped())
            return true;
        // The cleanup is complete before false is returned, so a caller of step must return at
        // once and not call finish again.
        finish();
        ui::Screen::setMousePointer(ui::vbDefault);
        AbandonPanelWork();
        return false;
    };
    if (!step(20))
        return false;
    // Runs whichever options are ticked, ahead of the steps that edit palettes.
    RepairPaletteConsistency(cGIF);
    // Covers the global palette and then each frame's local one. Frames are numbered from 1. It is
    // shared because the slack and global steps need it even when its own option is off.
    auto removeUnused = [this] {
        if (cGIF.GlobalPaletteExists())
            RemoveUnusedGlobalPaletteEntries(cGIF);
        for (int16_t n = 1; n <= mFrameCount; ++n)
            if (cGIF.LocalPaletteUsed(n))
                RemoveUnusedLocalPaletteEntries(cGIF, n);
    };
    if (unused) {
        removeUnused();
        if (!step(40))
            return false;
    }
    if (duplicates) {
        if (cGIF.GlobalPaletteExists())
            RectifyDuplicateGlobalPaletteEntries(cGIF);
        for (int16_t n = 1; n <= mFrameCount; ++n)
            if (cGIF.LocalPaletteUsed(n))
                RectifyDuplicateLocalPaletteEntries(cGIF, n);
        if (!step(50))
            return false;
    }
    if (slack) {
        // Repeated here even if the unused step has already run, so ticking the slack option alone
        // also drops unused entries.
        removeUnused();
        RemoveSlackTransparentAreas(cGIF);
        if (!step(75))
            return false;
    }
    if (interlace)
        for (int16_t n = 1; n <= cGIF.FramesCount(); ++n)
            cGIF.setFrameInterlaced(n, false);
    if (comments)
        cGIF.setCommentText(QString());
    if (toGlobal) {
        // Unused entries would count towards the 256 colour limit and could make a merge fail that
        // would otherwise fit.
        if (!unused)
            removeUnused();
        // Counted before the conversion, which changes how many frames have local palettes. With 5
        // local frames and 3 converted, the message reports 3 out of 5; with none converted, the
        // other message appears; with no local frames, 0 < 0 is false and the run goes on.
        int16_t localFrames = 0;
        for (int16_t n = 1; n <= cGIF.FramesCount(); ++n)
            if (cGIF.LocalPaletteUsed(n))
                ++localFrames;
        const int16_t converted = ConvertAllFramesToGlobalPalette(cGIF);
        if (converted < localFrames) {
            ui::Screen::setMousePointer(ui::vbDefault);
            const QString crlf2 = QStringLiteral("\r\n\r\n");
            if (converted > 0)
                ui::MsgBox(QStringLiteral("Converted ") + QString::number(converted) +
                               QStringLiteral(" frames only, out of ") + QString::number(localFrames) +
                               QStringLiteral(" local frames (as colors involved would exceed 256 ") +
                               QStringLiteral("by adding colors of another local frame to it.") + crlf2 +
                               QStringLiteral("(You might wish to run Optimize/Change BPP function)"),
                           ui::vbOKOnly, kTitle);
            else
                ui::MsgBox(
                    QStringLiteral("Failed to convert any local palette to global (as colors of global ") +
                        QStringLiteral(" palette would exceed 256 by adding colors of another local frame "
                                       "to it.)") +
                        crlf2 +
                        QStringLiteral("(You might wish to run Optimize/Change BPP function instead)"),
                    ui::vbOKOnly, kTitle);
            // Unlike a stop, this exit does not return to the backup: the steps already done stay
            // in cGIF. The pointer was reset before the message box.
            finish();
            return false;
        }
    }
    if (!step(90))
        return false;
    // The transparent entries are handled after the steps that remove, merge or convert palette
    // entries.
    if (cGIF.GlobalPaletteExists())
        MoveGlobalTransparentEntry(cGIF, 0);
    for (int16_t n = 1; n <= mFrameCount; ++n)
        if (cGIF.FrameUseTransparentColor(n))
            MoveLocalTransparentEntry(cGIF, n, 0);
    if (!step(100))
        return false;
    const bool result = cGIF.Remask_All_Frames();
    finish();
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    return result;
}

// Index 0 runs the steps, 1 and 2 start and stop playback, 3 undoes and 4 closes the panel.
void frmQvGIFani::cmdMinimize_Click(int16_t Index) {
    if (Index == 1 || Index == 2) {
        PanelPlay(cmdMinimize, 1, 2, Index == 1);
        return;
    }
    // Playback must end before the frames are changed or reloaded. The nested call returns from
    // the branch above, so it goes only one level deep.
    if (cmdMinimize(2).Visible())
        cmdMinimize_Click(2);
    switch (Index) {
    case 0: {
        const bool any = ckbLocalToGlobalPalette->Value() == 1 || ckbRemoveUnusedPalette->Value() == 1 ||
                         ckbRectifyDuplicateEntries->Value() == 1 || ckbRemoveInterlace->Value() == 1 ||
                         ckbRemoveSlackTransparentAreas->Value() == 1 || ckbRemoveComments->Value() == 1;
        if (!any) {
            ui::MsgBox(QStringLiteral("No minimizing option selected yet.\r\n\r\n"), ui::vbOKOnly, kTitle);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Proceed to minimize file size per options selected?"),
                       ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
            return;
        lblMinimizedFileSize->setCaption(QString());
        // The run and Undo both rebuild the display, so the selected frame and film position are
        // kept for RestoreFrameSelection.
        mRememberedFrame = ListFrame();
        mRememberedFilmTop = int16_t(vsbFilm.Value());
        // The result is not used: after a partial global conversion the size is still measured and
        // Undo is still offered. Only WorkStopped ends the handler early.
        RunMinimize();
        ui::DoEvents();
        if (WorkStopped())
            return; // stopped by a close (the animation as at the panel's opening), or gone
        // The new size comes from really saving the animation to a temporary file. That file is
        // removed even if the save failed, as a failed save may leave part of it behind.
        const QString measure = gTempFolder + QStringLiteral("GIFaniMin.tmp");
        if (SaveWhole(measure)) {
            lblMinimizedFileSize->setCaption(QStringLiteral("Orig file size:  ") +
                                             GroupedNumber(mFileSizeText) + QStringLiteral("       New:  ") +
                                             GroupedNumber(QString::number(QFileInfo(measure).size())) +
                                             QStringLiteral(" bytes"));
        }
        if (FileExists(measure))
            DeleteFileIfAllowed(measure);
        FillFrameCombo();
        PrepareDisplayBuffers();
        // A second run needs an Undo or a reopened panel first, since both go through
        // ResetMinimizeOptions.
        cmdMinimize(0).setEnabled(false);
        cmdMinimize(3).setEnabled(true);
        RestoreFrameSelection();
        ShowFrameCountInfo();
        mPanelChanged = true;
        break;
    }
    case 3:
        mRememberedFrame = ListFrame();
        mRememberedFilmTop = int16_t(vsbFilm.Value());
        if (FileExists(mRestoreFile)) {
            // Undo replaces the whole animation with the backup rather than reversing single
            // steps. The backup is not deleted here, so another run can be undone too.
            ReloadAnimation(mRestoreFile, false);
            PrepareDisplayBuffers();
            RestoreFrameSelection();
            ShowFrameCountInfo();
            lblMinimizedFileSize->setCaption(QString());
            cmdMinimize(3).setEnabled(false);
            ResetMinimizeOptions();
            mPanelChanged = false;
            cmdPaletteBrightenDarken(2).setEnabled(false);
        } else {
            cmdMinimize(3).setEnabled(false);
            ui::MsgBox(QStringLiteral("Temporary file for restore missing."), ui::vbExclamation, kTitle);
        }
        break;
    case 4:
        lblMinimizedFileSize->setCaption(QString());
        // The backup lasts only as long as the panel; once closed, this Undo is no longer
        // available.
        if (FileExists(mRestoreFile))
            DeleteFileIfAllowed(mRestoreFile);
        // An enabled Undo button marks a run that has not been undone, and only then are the size,
        // palette snapshot and changes brought up to date. Disabling the button before this test
        // would skip the commit.
        if (cmdMinimize(3).Enabled()) {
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
