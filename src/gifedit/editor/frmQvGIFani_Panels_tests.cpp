// The Minimize, frame-difference and Resize panels and the frame export worked as a user does:
// options and their order, size reports, Undo and Close, the resize geometry of both modes with
// its limits and the cut table, export names, sizes and transparency; gifsicle, giftext and
// ImageMagick read every file written and compare the frames.
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basINI.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QRegularExpression>

namespace giftest {
namespace {

// Fixture for the panel tests. Inputs come from Copy or from ImageMagick through Make, the editor
// is driven through its click handlers inside the body given to Open, and results are judged from
// the widgets, the message box log and outside tools reading the saved files. An ASSERT that fails
// in such a body leaves just the body, so the checks after Open still run.
class PanelsTest : public GIFEditTest {
protected:
    // A GIF made by ImageMagick in the data folder from its arguments.
    QString Make(const QString &name, QStringList args) {
        // The target goes last because convert takes its output file as the final argument. A
        // failed conversion is recorded with EXPECT, since a gtest ASSERT cannot be used in a
        // function that returns a value; the path is returned even then, and the caller goes on
        // with it.
        const QString to = gDataFolder + name;
        args << to;
        bool ok = false;
        Tool(QStringLiteral("convert"), args, &ok);
        EXPECT_TRUE(ok) << name.toStdString();
        return to;
    }
    // The text of gifsicle's report, which the tests search for fragments such as "logical screen
    // 24x18". A failed run marks the test as failed but still returns whatever was printed.
    static QString Info(const QString &gif) {
        bool ok = false;
        const QString out = QString::fromUtf8(Tool(QStringLiteral("gifsicle"), {"--info", gif}, &ok));
        EXPECT_TRUE(ok) << gif.toStdString();
        return out;
    }
    // gifsicle and giftext read the file without complaint.
    static void Readable(const QString &gif) {
        // Success of the command is not enough: the report is also searched for the word
        // "warning", so a file that gifsicle reads with a remark fails here. giftext is a second
        // reader and is skipped where it is not installed.
        bool ok = false;
        const QByteArray info = Tool(QStringLiteral("gifsicle"), {"--info", gif}, &ok);
        EXPECT_TRUE(ok) << gif.toStdString();
        EXPECT_FALSE(info.contains("warning")) << info.toStdString();
        if (Have("giftext")) {
            Tool(QStringLiteral("giftext"), {gif}, &ok);
            EXPECT_TRUE(ok) << gif.toStdString();
        }
    }
    // Queues replies for the scripted message boxes. The queue has to be filled before the click
    // that opens the box, in the order the boxes appear, such as vbYes for a question and then
    // vbOK for the closing report.
    static void Answer(std::initializer_list<int16_t> a) { ui::MsgBoxService::PushAnswers(a); }
};

// ---- Minimize ----------------------------------------------------------------------------------

TEST_F(PanelsTest, MinimizeOptionsFollowTheAnimationAndRefuseWithoutAnyTicked) {
    // The three flags say which checkboxes the panel must enable for that file: an option is
    // offered when the animation has something for it to work on. So im.gif, with local palettes,
    // enables the merge into a global palette, and one.gif enables none of the three.
    struct Case {
        const char *file;
        bool local, interlace, transparency;
    };
    for (const Case &c : {Case{"one.gif", false, false, false}, Case{"interlaced.gif", false, true, true},
                          Case{"im.gif", true, false, false}}) {
        const QString path = Copy(c.file);
        Open(path, [&](frmQvGIFani &e) {
            e.cmdGIFaniMain_Click(7);
            ASSERT_TRUE(e.fraOperation(1).Visible()) << c.file;
            EXPECT_EQ(e.ckbLocalToGlobalPalette->Enabled(), c.local) << c.file;
            EXPECT_EQ(e.ckbRemoveInterlace->Enabled(), c.interlace) << c.file;
            EXPECT_EQ(e.ckbRemoveSlackTransparentAreas->Enabled(), c.transparency) << c.file;
            EXPECT_EQ(e.ckbRemoveUnusedPalette->Value(), 1);
            EXPECT_EQ(e.ckbRectifyDuplicateEntries->Value(), 1);
            EXPECT_EQ(e.ckbRemoveComments->Value(), 0);
            EXPECT_TRUE(e.cmdMinimize(0).Enabled());
            EXPECT_FALSE(e.cmdMinimize(3).Enabled());
            // These two options are ticked when the panel opens, so both must be cleared to reach
            // the refusal. The refusal comes in place of the question whether to proceed, and
            // Proceed stays enabled so that the user can tick something and try again.
            e.ckbRemoveUnusedPalette->setValue(0);
            e.ckbRectifyDuplicateEntries->setValue(0);
            ui::MsgBoxService::ClearLog();
            e.cmdMinimize_Click(0);
            EXPECT_EQ(Prompts(), QStringList{QStringLiteral("No minimizing option selected yet.\r\n\r\n")});
            EXPECT_TRUE(e.cmdMinimize(0).Enabled());
        });
    }
}

TEST_F(PanelsTest, MinimizeRunsReportsUndoesAndCommitsOnClose) {
    const QString path = Copy("interlaced.gif");
    // The composed frames as plain RGB, taken before the editor touches the file. Palette order,
    // interlacing and comments do not show in this data, but a changed pixel does, which makes it
    // the measure of a lossless run.
    const QByteArray before = CoalescedRGB(path);
    ASSERT_FALSE(before.isEmpty());
    Open(path, [&](frmQvGIFani &e) {
        // The run must have something to remove: without an interlaced first frame and a comment
        // in the input, the checks after the run would pass even if it did nothing.
        ASSERT_TRUE(e.cGIF.FrameInterlaced(1));
        ASSERT_TRUE(e.cGIF.hasComment());
        e.cmdGIFaniMain_Click(7);
        e.ckbRemoveInterlace->setValue(1);
        e.ckbRemoveComments->setValue(1);
        Answer({ui::vbYes});
        ui::MsgBoxService::ClearLog();
        e.cmdMinimize_Click(0);
        EXPECT_EQ(Prompts(),
                  QStringList{QStringLiteral("Proceed to minimize file size per options selected?")});
        // The label must show both sizes, with or without thousands separators. The numbers
        // themselves are left open, because they depend on how the file is encoded.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Orig file size:  [0-9,]+       New:  [0-9,]+ bytes$"))
                        .match(e.lblMinimizedFileSize->Caption())
                        .hasMatch())
            << e.lblMinimizedFileSize->Caption().toStdString();
        // Frames are numbered from 1 to FramesCount() inclusive in cGIF, unlike the rows of
        // cboFrame, which start at 0.
        for (int16_t n = 1; n <= e.cGIF.FramesCount(); ++n)
            EXPECT_FALSE(e.cGIF.FrameInterlaced(n));
        EXPECT_FALSE(e.cGIF.hasComment());
        // Proceed and Undo exchange their states: after a run Proceed is off and Undo on, and Undo
        // turns them back. A second run therefore has to start from the panel's opening state and
        // cannot build on the first result.
        EXPECT_FALSE(e.cmdMinimize(0).Enabled());
        EXPECT_TRUE(e.cmdMinimize(3).Enabled());
        EXPECT_TRUE(e.mPanelChanged);
        // Every transparent entry now stands at index 0, and the frames show what they showed.
        for (int16_t n = 1; n <= e.cGIF.FramesCount(); ++n)
            if (e.cGIF.FrameUseTransparentColor(n)) {
                EXPECT_EQ(e.cGIF.FrameTransparentColorIndex(n), 0) << n;
            }
        const QString out = gDataFolder + "minimized.gif";
        // Saved under another name so that the result can be decoded by outside tools and compared
        // with the pixels recorded from the input.
        ASSERT_TRUE(e.SaveWhole(out));
        Readable(out);
        EXPECT_EQ(CoalescedRGB(out), before);
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "GIFaniMin.tmp"));

        // Undo: the panel's opening again, options reset; a second run works.
        e.cmdMinimize_Click(3);
        EXPECT_TRUE(e.cGIF.FrameInterlaced(1));
        EXPECT_TRUE(e.cGIF.hasComment());
        EXPECT_TRUE(e.cmdMinimize(0).Enabled());
        EXPECT_FALSE(e.cmdMinimize(3).Enabled());
        EXPECT_EQ(e.ckbRemoveInterlace->Value(), 0);
        EXPECT_FALSE(e.mPanelChanged);
        e.ckbRemoveComments->setValue(1);
        // The queued answer was used up by the first run, so the second run needs its own.
        Answer({ui::vbYes});
        e.cmdMinimize_Click(0);
        EXPECT_FALSE(e.cGIF.hasComment());
        EXPECT_TRUE(e.cGIF.FrameInterlaced(1)); // not ticked this time
        // Close keeps the run as a committed change and removes the backup.
        e.cmdMinimize_Click(4);
        EXPECT_TRUE(e.mChangesCommitted);
        EXPECT_FALSE(e.mPanelChanged);
        EXPECT_TRUE(e.fraOperation(0).Visible());
        EXPECT_FALSE(QFileInfo::exists(e.mRestoreFile));
        // The flag has served its check; clearing it leaves the window without a pending change
        // when the body ends.
        e.mChangesCommitted = false;
    });
}

TEST_F(PanelsTest, MinimizeSaysHowManyLocalPalettesItCouldNotMerge) {
    // Two frames of 200 colours each on local palettes: together they need more than 256.
    const QString path = Make("many.gif", {"-delay", "10", "-size", "200x4", "gradient:red-blue", "-size",
                                           "200x4", "gradient:lime-yellow"});
    Open(path, [&](frmQvGIFani &e) {
        e.cmdGIFaniMain_Click(7);
        // Both frames have to be on local palettes for the merge to be offered at all; with a
        // single global palette this checkbox would be disabled and the test would prove nothing.
        ASSERT_TRUE(e.ckbLocalToGlobalPalette->Enabled());
        e.ckbLocalToGlobalPalette->setValue(1);
        Answer({ui::vbYes});
        ui::MsgBoxService::ClearLog();
        e.cmdMinimize_Click(0);
        // The first prompt is the question to proceed, the second the outcome of the merge. With
        // 200 + 200 colours against 256 entries not all can be merged, and either wording is
        // accepted: none converted, or some converted.
        ASSERT_EQ(Prompts().size(), 2);
        EXPECT_TRUE(
            Prompts()[1].startsWith(QStringLiteral("Failed to convert any local palette to global")) ||
            Prompts()[1].startsWith(QStringLiteral("Converted ")))
            << Prompts()[1].toStdString();
        // The report and Undo still follow the stopped run.
        EXPECT_TRUE(e.cmdMinimize(3).Enabled());
        EXPECT_FALSE(e.lblMinimizedFileSize->Caption().isEmpty());
        e.cmdMinimize_Click(4);
        e.mChangesCommitted = false;
    });
}

// ---- backups ----------------------------------------------------------------------------------

TEST_F(PanelsTest, ResizeAndFrameDifferencePanelsStayClosedWithoutTheirBackup) {
    // A folder is created under the backup's own name, so the backup file cannot be written there.
    // This makes the write fail without relying on file permissions, which would not stop a run as
    // root.
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        ASSERT_TRUE(QDir().mkpath(e.mRestoreFile));
        // 6 opens Resize and 13 the frame differences. With no backup there would be nothing for
        // Undo to restore, so the panel must not open and the main panel, fraOperation(0), stays
        // visible.
        for (int16_t i : {6, 13}) {
            ui::MsgBoxService::ClearLog();
            e.cmdGIFaniMain_Click(i);
            EXPECT_EQ(Prompts(),
                      QStringList{QStringLiteral("Failed to save backup for undo; operation cancelled.")})
                << i;
            EXPECT_TRUE(e.fraOperation(0).Visible()) << i;
        }
        // Removes the obstacle again, so that the name is free before the window ends.
        QDir().rmdir(e.mRestoreFile);
    });
}

// ---- frame differences -------------------------------------------------------------------------

TEST_F(PanelsTest, FrameDifferencesRebuildReportUndoAndClose) {
    // Three full frames that differ in a small square only: the rebuild crops the later ones.
    const QString path = Make("diff.gif", {"-delay",
                                           "10",
                                           "-dispose",
                                           "none",
                                           "-size",
                                           "60x40",
                                           "xc:red",
                                           "(",
                                           "-size",
                                           "60x40",
                                           "xc:red",
                                           "-fill",
                                           "blue",
                                           "-draw",
                                           "rectangle 10,10 19,19",
                                           ")",
                                           "(",
                                           "-size",
                                           "60x40",
                                           "xc:red",
                                           "-fill",
                                           "blue",
                                           "-draw",
                                           "rectangle 10,10 19,19",
                                           "-fill",
                                           "lime",
                                           "-draw",
                                           "rectangle 40,20 49,29",
                                           ")",
                                           "-layers",
                                           "coalesce"});
    // Reference pixels of the full frames. The rebuild may crop frames or make areas transparent,
    // but composed on the screen the frames must give these same bytes.
    const QByteArray before = CoalescedRGB(path);
    Open(path, [&](frmQvGIFani &e) {
        // Coalesced input gives every frame the full 60 x 40. Checked first, because the later
        // test for a smaller frame means something only if frame 3 began at full size.
        ASSERT_EQ(e.cGIF.FrameWidth(3), 60);
        e.cmdGIFaniMain_Click(13);
        ASSERT_TRUE(e.fraOperation(5).Visible());
        EXPECT_TRUE(e.lblFrameDiff->Caption().isEmpty());
        EXPECT_FALSE(e.cmdFrameDiff(3).Enabled());
        e.cmdFrameDiff_Click(0);
        // Frame 3 keeps only what differs from frame 2: cropped to it, or the rest made transparent.
        EXPECT_TRUE(int(e.cGIF.FrameWidth(3)) * e.cGIF.FrameHeight(3) < 60 * 40 ||
                    e.cGIF.FrameUseTransparentColor(3));
        EXPECT_TRUE(e.lblFrameDiff->Caption().startsWith(QStringLiteral("Orig file size:  ")));
        EXPECT_FALSE(e.cmdFrameDiff(0).Enabled());
        EXPECT_TRUE(e.cmdFrameDiff(3).Enabled());
        // The frame list is back at its first row after the rebuild, whatever the run visited.
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "GIFaniFrameDiff.tmp"));
        const QString out = gDataFolder + "rebuilt.gif";
        ASSERT_TRUE(e.SaveWhole(out));
        Readable(out);
        EXPECT_EQ(CoalescedRGB(out), before);
        // Undo, then Close: nothing is committed.
        e.cmdFrameDiff_Click(3);
        // The full width of 60 shows that the frame was reloaded from the backup and not merely
        // that the buttons changed.
        EXPECT_EQ(e.cGIF.FrameWidth(3), 60);
        EXPECT_TRUE(e.cmdFrameDiff(0).Enabled());
        EXPECT_FALSE(e.cmdFrameDiff(3).Enabled());
        e.cmdFrameDiff_Click(4);
        // Undo took the run back, so Close has nothing to keep. The next lines repeat the sequence
        // without Undo, and there Close must set the flag.
        EXPECT_FALSE(e.mChangesCommitted);
        // Proceed, Close: committed.
        e.cmdGIFaniMain_Click(13);
        e.cmdFrameDiff_Click(0);
        e.cmdFrameDiff_Click(4);
        EXPECT_TRUE(e.mChangesCommitted);
        e.mChangesCommitted = false;
    });
    // One frame: nothing to rebuild, and Animate only stops the timer.
    const QString one = Copy("one.gif");
    Open(one, [&](frmQvGIFani &e) {
        // With one frame there is no earlier frame to compare with. The click ends in a message,
        // the buttons keep their opening states, and Undo stays off because nothing was changed.
        e.cmdGIFaniMain_Click(13);
        ui::MsgBoxService::ClearLog();
        e.cmdFrameDiff_Click(0);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("No any frame suitable to change.")});
        EXPECT_TRUE(e.cmdFrameDiff(0).Enabled());
        EXPECT_FALSE(e.cmdFrameDiff(3).Enabled());
        e.cmdFrameDiff_Click(1);
        EXPECT_FALSE(e.Timer1.Enabled());
        EXPECT_TRUE(e.cmdFrameDiff(1).Visible());
    });
}

// ---- Resize ------------------------------------------------------------------------------------

TEST_F(PanelsTest, ResizeGeometryOfThePreviewAndItsLimits) {
    // One row of the geometry table. With area set the percentage applies to the area, otherwise
    // to each side; bgdOnly enlarges the screen and leaves the frame's size alone. A null refusal
    // means the question to proceed is expected.
    struct Case {
        int w, h, percent;
        bool area, bgdOnly;
        const char *size;  // lblNewSize
        const char *line1; // the first frame's preview line, "" for none
        const char *refusal;
    };
    // Sizes are cut to whole pixels, and the expected values fit a factor held a little below its
    // decimal value: 100 at 90 % gives 89, while 50 % is exact and gives 50. By area, 200 %
    // multiplies each side by the square root of 2, so 100 becomes 141. The limits are tested at
    // their edges: 800 x 600 passes and 803 is refused, and 7 x 5 falls under the minimum of 8.
    const Case cases[] = {
        {100, 100, 90, false, false, "Bgd size  89 x 89", "1     89 x 89    [0, 0]", nullptr},
        {100, 100, 70, false, false, "Bgd size  69 x 69", "1     69 x 69    [0, 0]", nullptr},
        {100, 100, 50, false, false, "Bgd size  50 x 50", "1     50 x 50    [0, 0]", nullptr},
        {100, 100, 200, true, false, "Bgd size  141 x 141", "1     141 x 141    [0, 0]", nullptr},
        {400, 300, 200, false, false, "Bgd size  800 x 600", "1     800 x 600    [0, 0]", nullptr},
        {400, 300, 201, false, false, "Bgd size  803 x 602", "1     803 x 602    [0, 0]",
         "Will result in background width greater then 800not allowed."},
        {70, 50, 10, false, false, "Bgd size  7 x 5", "1     7 x 5    [0, 0]",
         "Will result in background width or height smaller than 8 pixels, not allowed."},
        {100, 80, 150, false, true, "Bgd size  150 x 120", "1     100 x 80    [25, 20]", nullptr},
    };
    for (const Case &c : cases) {
        const QString path = Make(QStringLiteral("r%1x%2.gif").arg(c.w).arg(c.h),
                                  {"-size", QStringLiteral("%1x%2").arg(c.w).arg(c.h), "xc:red"});
        Open(path, [&](frmQvGIFani &e) {
            e.cmdGIFaniMain_Click(6);
            ASSERT_TRUE(e.fraOperation(4).Visible());
            // Before a percentage is chosen the label shows the present size and there is no
            // preview. Proceed is off and Cut is on; choosing a percentage reverses both, so a
            // resize and a cut cannot be pending together.
            EXPECT_EQ(e.lblNewSize->Caption(), QStringLiteral("Bgd size  %1 x %2").arg(c.w).arg(c.h));
            EXPECT_EQ(e.cboResizeData->ListCount(), 0);
            EXPECT_FALSE(e.cmdResize(0).Enabled());
            EXPECT_TRUE(e.cmdCutBkgd->Enabled());
            EXPECT_FALSE(e.ckbResizeBgdOnly->Enabled());
            e.cboResizePercent(1).setListIndex(c.area ? 1 : 0);
            // The list starts at 10 %, so the row is the percentage less 10: 90 % is row 80.
            e.cboResizePercent(0).setListIndex(c.percent - 10);
            EXPECT_TRUE(e.cmdResize(0).Enabled());
            EXPECT_FALSE(e.cmdCutBkgd->Enabled());
            // Resizing the background alone is offered for enlargement, where the frame still fits
            // inside the new screen.
            EXPECT_EQ(e.ckbResizeBgdOnly->Enabled(), c.percent > 100);
            // The offsets run from 0 to the spare room and start in the middle. For 100 x 80 on
            // 150 x 120 the room is 50 and 40, which gives 51 and 41 entries with 25 and 20
            // selected, the same offset the preview line shows.
            if (c.bgdOnly) {
                e.ckbResizeBgdOnly->setValue(1);
                EXPECT_EQ(e.cboResizeOffset(0).ListCount(), 51);
                EXPECT_EQ(e.cboResizeOffset(1).ListCount(), 41);
                EXPECT_EQ(e.cboResizeOffset(0).ListIndex(), 25);
                EXPECT_EQ(e.cboResizeOffset(1).ListIndex(), 20);
                EXPECT_TRUE(e.cboResizeOffset(0).Enabled());
            }
            EXPECT_EQ(e.lblNewSize->Caption(), QString::fromLatin1(c.size)) << c.percent;
            ASSERT_EQ(e.cboResizeData->ListCount(), 1);
            EXPECT_EQ(e.cboResizeData->List(0), QString::fromLatin1(c.line1)) << c.percent;
            ui::MsgBoxService::ClearLog();
            // The answer is No, so the cases that reach the question also leave the animation
            // alone. That is why the final check of the width holds for refused and accepted sizes
            // alike.
            Answer({ui::vbNo});
            e.cmdResize_Click(0);
            const QString question = c.bgdOnly ? QStringLiteral("Resize background/screen only?")
                                               : QStringLiteral("Proceed to resize frame series?");
            EXPECT_EQ(Prompts(), QStringList{c.refusal ? QString::fromLatin1(c.refusal) : question})
                << c.percent;
            EXPECT_EQ(e.cGIF.BgdWidth(), c.w);
        });
    }
}

TEST_F(PanelsTest, ResizeClipsAFrameWiderThanTheBackgroundToEndOnTheLastColumn) {
    const QString path = Make("clip.gif", {"-size", "100x40", "xc:red"});
    Open(path, [&](frmQvGIFani &e) {
        // A frame one pixel wider than the screen.
        ASSERT_TRUE(e.cGIF.FrameDIBXOR(1).CreateBlankDIB(101, 40, 8, 0xFFFFFF, true));
        e.cmdGIFaniMain_Click(6);
        e.cboResizePercent(0).setListIndex(80); // 90 %
        EXPECT_EQ(e.lblNewSize->Caption(), QStringLiteral("Bgd size  89 x 35"));
        EXPECT_EQ(e.cboResizeData->List(0), QStringLiteral("1     90 x 35    [0, 0]"));
    });
}

// A close asked by the window manager while Minimize or Resize runs (their progress bar lets
// events through) ends the run at its next step: the animation is as at the panel's opening, no
// result is reported, and the editor's own close question comes once the command has returned.
TEST_F(PanelsTest, ACloseDuringMinimizeOrResizeEndsItAtThePanelsOpening) {
    // The panel number selects the button that opens the panel, and run sets the options and
    // presses Proceed, so one body serves both commands.
    struct Case {
        const char *file;
        int16_t panel;
        std::function<void(frmQvGIFani &)> run;
    };
    const Case cases[] = {
        {"interlaced.gif", 7,
         [](frmQvGIFani &e) {
             e.ckbRemoveInterlace->setValue(1);
             e.ckbRemoveComments->setValue(1);
             e.cmdMinimize_Click(0);
         }},
        {"disposals.gif", 6,
         [](frmQvGIFani &e) {
             e.cboResizePercent(0).setListIndex(50); // 60 %
             e.cmdResize_Click(0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Copy(c.file);
        const QByteArray before = CoalescedRGB(path);
        // Both start at the value that fails the test, so a body that ends early on a failed
        // ASSERT cannot pass the checks made after Open.
        bool loadedAtReturn = false, loadedLater = true;
        Open(path, [&](frmQvGIFani &e) {
            e.cmdGIFaniMain_Click(c.panel);
            // State at the panel's opening, read before the run. The checks below compare against
            // these values and not against constants, because the two input files differ.
            const int32_t w = e.cGIF.BgdWidth();
            const bool interlaced = e.cGIF.FrameInterlaced(1), comment = e.cGIF.hasComment();
            Answer({ui::vbYes});
            ui::MsgBoxService::ClearLog();
            // Posted before the run starts: a zero timer fires when events are next processed,
            // which here is inside the command, when it lets events through. Calling close()
            // directly would test a close before the command and not one during it.
            QTimer::singleShot(0, [&e] { e.window()->close(); });
            c.run(e);
            // Must be read as soon as the command returns and before events are processed again,
            // since the postponed close removes the window later on.
            loadedAtReturn = e.IsLoaded();
            // The one prompt is the question to proceed. A second one would be a completion report
            // for a run that was stopped, or the exit question asked too early.
            EXPECT_EQ(Prompts().size(), 1) << Prompts().join('|').toStdString();
            EXPECT_EQ(e.cGIF.BgdWidth(), w);
            EXPECT_EQ(e.cGIF.FrameInterlaced(1), interlaced);
            EXPECT_EQ(e.cGIF.hasComment(), comment);
            EXPECT_FALSE(e.mPanelChanged);
            if (c.panel == 7) {
                EXPECT_TRUE(e.lblMinimizedFileSize->Caption().isEmpty()) << "no size report";
            }
            // The animation in memory is saved while the editor is still loaded. The pixels are
            // compared after the window has gone.
            ASSERT_TRUE(e.SaveWhole(gDataFolder + "stopped.gif"));
            Answer({ui::vbYes});
            // The postponed close needs the event loop. Several passes are made because one event
            // may post another, and the queued Yes answers the exit question on the way.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            loadedLater = e.IsLoaded();
        });
        EXPECT_TRUE(loadedAtReturn) << "the close waits for the command beneath the yield";
        EXPECT_FALSE(loadedLater);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Exit the Animated GIF Main Screen?"));
        EXPECT_EQ(CoalescedRGB(gDataFolder + "stopped.gif"), before) << "the frames as they were";
        EXPECT_EQ(CoalescedRGB(path), before) << "the file untouched";
    }
}

TEST_F(PanelsTest, ResizeProceedsToTheGeometryGifsicleReadsAndUndoRestores) {
    const QString path = Copy("disposals.gif");
    // The file's description before the editor opens it. The last line of the test compares it
    // again, since neither Resize nor Undo may write to the user's file.
    const QString src = Info(path);
    Open(path, [&](frmQvGIFani &e) {
        e.cmdGIFaniMain_Click(6);
        e.cboResizePercent(0).setListIndex(50); // 60 %
        // The preview is copied before Proceed and later compared line by line with what gifsicle
        // reads, so it is tested as a promise about the result.
        QStringList preview;
        for (int32_t i = 0; i < e.cboResizeData->ListCount(); ++i)
            preview << e.cboResizeData->List(i);
        Answer({ui::vbYes});
        ui::MsgBoxService::ClearLog();
        e.cmdResize_Click(0);
        EXPECT_EQ(Prompts(), (QStringList{QStringLiteral("Proceed to resize frame series?"),
                                          QStringLiteral("Resize operation completed.")}));
        // 60 % of the 40 x 30 screen: 24 x 18.
        EXPECT_EQ(e.cGIF.BgdWidth(), 24);
        EXPECT_EQ(e.cGIF.BgdHeight(), 18);
        // The run goes through an intermediary file, but the animation must keep the name of the
        // file the user opened and not take that of the scratch file.
        EXPECT_EQ(e.mFileSpec, path);
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpResizedIntermediary.tmp"));
        // After a resize the percentage is locked until Undo, so a second percentage cannot be
        // applied to frames already stretched. Cut is open again, because it works on the new
        // size.
        EXPECT_FALSE(e.cboResizePercent(0).Enabled());
        EXPECT_TRUE(e.cmdResize(3).Enabled());
        EXPECT_TRUE(e.cmdCutBkgd->Enabled());
        EXPECT_TRUE(e.lblBgdInfo.Caption().startsWith(QStringLiteral("Current Bgd: 24 x 18   ")));
        const QString out = gDataFolder + "resized.gif";
        ASSERT_TRUE(e.SaveWhole(out));
        Readable(out);
        // gifsicle sees every frame where the preview put it.
        const QString info = Info(out);
        EXPECT_TRUE(info.contains(QStringLiteral("logical screen 24x18"))) << info.toStdString();
        for (const QString &line : preview) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^(\\d+)     (\\d+) x (\\d+)    \\[(\\d+), (\\d+)\\]$"))
                    .match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            const QString at = QStringLiteral("+ image #%1 %2x%3")
                                   .arg(m.captured(1).toInt() - 1)
                                   .arg(m.captured(2), m.captured(3));
            EXPECT_TRUE(info.contains(at)) << at.toStdString() << "\n" << info.toStdString();
            // gifsicle prints the position just for a frame that is not at the top left corner, so
            // the " at x,y" part is looked for when either offset is above zero.
            if (m.captured(4) != "0" || m.captured(5) != "0") {
                EXPECT_TRUE(info.contains(at + QStringLiteral(" at %1,%2").arg(m.captured(4), m.captured(5))))
                    << at.toStdString();
            }
        }
        // The stretch copies whole pixels: the first frame, opaque red and lime, keeps exactly those.
        EXPECT_TRUE(Tool(QStringLiteral("convert"), {out + "[0]", "-unique-colors", "-depth", "8", "txt:-"})
                        .contains("#FF0000"));
        // Undo asks, then restores the opening's sizes.
        Answer({ui::vbYes});
        ui::MsgBoxService::ClearLog();
        e.cmdResize_Click(3);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Restore to original size?")});
        EXPECT_EQ(e.cGIF.BgdWidth(), 40);
        EXPECT_TRUE(e.cboResizePercent(0).Enabled());
        EXPECT_FALSE(e.cmdResize(3).Enabled());
        EXPECT_FALSE(e.mPanelChanged);
        e.cmdResize_Click(4);
        EXPECT_FALSE(e.mChangesCommitted);
    });
    EXPECT_EQ(Info(path), src);
}

TEST_F(PanelsTest, CutTakesTheEdgesOffTheBackgroundAndEveryFrame) {
    const QString path = Make("cut.gif", {"-size", "100x80", "gradient:red-blue", "-colors", "64"});
    bool ok = false;
    // ImageMagick makes the same cut independently: 6 pixels off each edge turn 100 x 80 into 88 x
    // 68 starting at 6,6. +repage drops the offset that the crop would otherwise leave on the
    // image.
    const QByteArray expected =
        Tool(QStringLiteral("convert"), {path, "-crop", "88x68+6+6", "+repage", "-depth", "8", "rgb:-"}, &ok);
    ASSERT_TRUE(ok);
    QString answer = QStringLiteral("10/-6");
    int asked = 0;
    Companion("frmQvAdjustEdge", [&] {
        EXPECT_EQ(gDialogMode, 2);
        // The width given to the dialog is checked on the first call only; later calls come after
        // the background was made 40 wide or with another file.
        if (++asked == 1) {
            EXPECT_EQ(gImageWidth, 100);
        }
        gDialogString = answer;
        // Marks the dialog as confirmed; the editor takes the reply from gDialogString.
        gCancelFlag = 0;
    });
    Open(path, [&](frmQvGIFani &e) {
        e.cmdGIFaniMain_Click(6);
        ui::MsgBoxService::ClearLog();
        e.cmdCutBkgd_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Cut background operation completed.")});
        EXPECT_EQ(e.cGIF.BgdWidth(), 88);
        EXPECT_EQ(e.cGIF.BgdHeight(), 68);
        EXPECT_EQ(e.cGIF.FrameWidth(1), 88);
        // The frame was cut along with the background and still begins at its left edge. Left at
        // its old position or size, it would no longer match the reference crop.
        EXPECT_EQ(e.cGIF.FrameLeft(1), 0);
        EXPECT_FALSE(e.cmdCutBkgd->Enabled());
        EXPECT_TRUE(e.cmdResize(3).Enabled());
        const QString out = gDataFolder + "cut-out.gif";
        ASSERT_TRUE(e.SaveWhole(out));
        Readable(out);
        EXPECT_EQ(Tool(QStringLiteral("convert"), {out, "-depth", "8", "rgb:-"}), expected);
        // Undo brings back the whole; a cut that leaves a side below 8 changes nothing.
        Answer({ui::vbYes});
        e.cmdResize_Click(3);
        EXPECT_EQ(e.cGIF.BgdWidth(), 100);
        EXPECT_TRUE(e.cmdCutBkgd->Enabled());
        answer = QStringLiteral("9/-20");
        // Narrows the background in memory so that the reply fails on the width alone: 40 less 20
        // on each side is 0, while the height of 80 still leaves 40.
        e.cGIF.BgdChangeSize(40, 80);
        ui::MsgBoxService::ClearLog();
        e.cmdCutBkgd_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral(
                                 "New background width or height cannot be less than 8 pixels.")});
    });
    // A frame that the cut would leave without a pixel stops it before anything changes.
    const QString narrow = Make(
        "narrow.gif", {"-size", "40x30", "xc:white", "(", "-size", "8x30", "xc:red", "-repage", "+0+0", ")"});
    // Ten pixels off each side leave the 40 x 30 background at 20 x 10, which is allowed, but
    // remove all 8 columns of frame 2. It is therefore the check on the frames that stops the cut.
    answer = QStringLiteral("0/-10");
    Open(narrow, [&](frmQvGIFani &e) {
        ASSERT_EQ(e.cGIF.FramesCount(), 2);
        ASSERT_EQ(e.cGIF.FrameWidth(2), 8);
        e.cmdGIFaniMain_Click(6);
        ui::MsgBoxService::ClearLog();
        e.cmdCutBkgd_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral(
                                 "Frame 2 would be reduce to less than 1 pixel, cannot proceed.")});
        // Frame 1 could have been cut, yet it keeps its width: the frames are checked before any
        // of them is changed.
        EXPECT_EQ(e.cGIF.BgdWidth(), 40);
        EXPECT_EQ(e.cGIF.FrameWidth(1), 40);
    });
}

// ---- export ------------------------------------------------------------------------------------

TEST_F(PanelsTest, ExtractOneFrameByItsNameSizeAndTransparency) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(1); // 20 x 10 at (5, 5), transparent
        // The colour holds red in its lowest byte, then green, then blue, so 0x0000FF becomes
        // rgb(255,0,0). ImageMagick uses it below to fill the transparent areas in both the export
        // and the source.
        const int32_t t = e.cGIF.FrameTransparentColor(2);
        const QString bgd =
            QStringLiteral("rgb(%1,%2,%3)").arg(t & 0xFF).arg((t >> 8) & 0xFF).arg((t >> 16) & 0xFF);
        // uniform puts the frame on the full 40 x 30 screen instead of its own 20 x 10, and
        // transparent keeps its transparent colour. The four rows are all combinations, since each
        // option must work without disturbing the other.
        struct Case {
            bool uniform, transparent;
            const char *size;
            bool transparentOut;
        };
        int k = 0;
        for (const Case &c : {Case{false, false, "logical screen 20x10", false},
                              Case{true, false, "logical screen 40x30", false},
                              Case{false, true, "logical screen 20x10", true},
                              Case{true, true, "logical screen 40x30", true}}) {
            const QString out = gDataFolder + QStringLiteral("one%1.gif").arg(k++);
            e.ckbAtFullFrameSize->setValue(c.uniform ? 1 : 0);
            e.ckbSaveAsTransparent->setValue(c.transparent ? 1 : 0);
            ui::DialogService::PushPath(out);
            ui::MsgBoxService::ClearLog();
            e.cmdGIFaniMain_Click(1);
            EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(u'|').toStdString();
            // The proposed name is the animation's base name and the frame number counted from 1,
            // so row 1 of the list gives _2.
            EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("disposals_2.gif"));
            Readable(out);
            QFile::copy(out, "/tmp/g45/" + QFileInfo(out).fileName());
            const QString info = Info(out);
            EXPECT_TRUE(info.contains(QString::fromLatin1(c.size))) << info.toStdString();
            EXPECT_EQ(info.contains(QStringLiteral("transparent")), c.transparentOut) << info.toStdString();
            // The frame's pixels, its transparent area (and with the uniform size the rest of the
            // screen) in its transparent colour.
            const QStringList flat = {"-background",
                                      bgd,
                                      c.uniform ? "-flatten" : "-alpha",
                                      c.uniform ? "+repage" : "remove",
                                      "-alpha",
                                      "off",
                                      "-depth",
                                      "8",
                                      "rgb:-"};
            EXPECT_EQ(Tool(QStringLiteral("convert"), QStringList{out} + flat),
                      Tool(QStringLiteral("convert"), QStringList{path + "[1]"} + flat));
        }
        // A target that cannot be written: the message, and no success.
        const QString blocked = gDataFolder + "blocked.gif";
        // A folder with the target's name makes the write fail with a system error, which the
        // message has to carry on to the user.
        ASSERT_TRUE(QDir().mkpath(blocked));
        ui::DialogService::PushPath(blocked);
        ui::MsgBoxService::ClearLog();
        e.cmdGIFaniMain_Click(1);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Failed to select this frame.\r\n") + blocked +
                                         QStringLiteral(": Is a directory")});
        // A step of the pipeline that fails (here the scratch file cannot be written) is a failure,
        // not a blank frame reported as written.
        const QString temp = gTempFolder;
        // Points the scratch files at a folder that does not exist. The target itself could be
        // written, so this reaches a failure in an earlier step, and no file may be left at the
        // target. The real folder is put back before the next step, which needs it.
        gTempFolder = gDataFolder + "missing/";
        const QString lost = gDataFolder + "lost.gif";
        ui::DialogService::PushPath(lost);
        ui::MsgBoxService::ClearLog();
        e.cmdGIFaniMain_Click(1);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Failed to select this frame.\r\n") + lost +
                                         QStringLiteral(": the file could not be written")});
        EXPECT_FALSE(QFileInfo::exists(lost));
        gTempFolder = temp;
        // An untitled animation proposes its Untitled name in the pictures folder (the home here).
        e.mDisplayName = QStringLiteral("Untitled");
        // The dialog is cancelled because the name it proposes is all that matters here; nothing
        // is written.
        ui::DialogService::PushCancel();
        e.cmdGIFaniMain_Click(1);
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName,
                  QDir::cleanPath(qEnvironmentVariable("HOME")) + "/Untitled_2.gif");
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "xxGIF256.bmp"));
    });
}

// Without a folder of its own (none saved, a saved one gone, or the data folder) Extract All and an
// untitled frame's save start in the user's pictures folder, never in the hidden data folder; a
// folder chosen once is where the next run starts.
TEST_F(PanelsTest, ExtractAllStartsInThePicturesFolderWithoutAFolderOfItsOwn) {
    const QString path = Copy("disposals.gif");
    QTemporaryDir pictures;
    UsePicturesFolder(pictures.path());
    const QString pics = QDir::cleanPath(pictures.path()), chosen = gDataFolder + "chosen";
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The three saved values that do not count as a folder of the user's own: empty, the data
    // folder itself, and a folder that no longer exists.
    for (const QString &saved : {QString(), gDataFolder, gDataFolder + "gone"}) {
        SCOPED_TRACE(saved.toStdString());
        // Written before Open, because the editor has its extract folder from the saved setting as
        // soon as it is loaded. Each round also overwrites the folder that the round before it
        // stored.
        WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("GIFaniExtractFolder"), saved, ini());
        Open(path, [&](frmQvGIFani &e) {
            EXPECT_EQ(e.mExtractFolder, pics);
            Answer({ui::vbYes});
            // Cancelling shows where the dialog would start without saving anything, so the
            // untitled save that follows still sees the pictures folder.
            ui::DialogService::PushCancel();
            e.cmdGIFaniMain_Click(2);
            EXPECT_EQ(ui::DialogService::LastFileRequest().initDir, pics);
            e.mDisplayName = QStringLiteral("Untitled");
            ui::DialogService::PushCancel();
            e.cmdGIFaniMain_Click(1);
            EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, pics + "/Untitled_1.gif");
            // A folder chosen is kept for the next run, in this window and the next.
            Answer({ui::vbYes, ui::vbOK});
            ui::DialogService::PushPath(chosen);
            e.cmdGIFaniMain_Click(2);
            Answer({ui::vbYes});
            ui::DialogService::PushCancel();
            e.cmdGIFaniMain_Click(2);
            EXPECT_EQ(ui::DialogService::LastFileRequest().initDir, chosen);
        });
        // Read back from the settings file after the window has ended, which is what a new window
        // would start from.
        EXPECT_EQ(ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("GIFaniExtractFolder"),
                                QString(), ini()),
                  chosen);
    }
}

TEST_F(PanelsTest, ExtractAllWritesNumberedFilesAsStoredOrAsShown) {
    const QString path = Copy("disposals.gif");
    const QString folder = gDataFolder + "frames";
    ASSERT_TRUE(QDir().mkpath(folder));
    Open(path, [&](frmQvGIFani &e) {
        // "No": as the animation shows them, over white.
        ui::DialogService::PushPath(folder);
        Answer({ui::vbNo});
        ui::MsgBoxService::ClearLog();
        e.cmdGIFaniMain_Click(2);
        ASSERT_EQ(Prompts().size(), 2);
        EXPECT_EQ(Prompts()[0],
                  QStringLiteral("Save current frames to individual files?\r\n\r\nClick \"Yes\" if to save "
                                 "per current frames (and per checkboxes opted) OR click \"No\" if to save "
                                 "frames per animation effects.\r\n\r\n"));
        EXPECT_EQ(Prompts()[1],
                  QStringLiteral("Saved individual files in ") + folder + QStringLiteral("\r\n"));
        EXPECT_EQ(e.mExtractFolder, folder);
        // The pixels of the four files are joined in order and compared in one go with the
        // composed animation. A wrong frame, size or order changes the bytes.
        QByteArray shown;
        for (int i = 1; i <= 4; ++i) {
            const QString f = folder + QStringLiteral("/disposals_0%1.gif").arg(i);
            Readable(f);
            shown += Tool(QStringLiteral("convert"), {f, "-depth", "8", "rgb:-"});
        }
        EXPECT_EQ(shown, CoalescedRGB(path, QStringLiteral("white")));
        // The animation has four frames, so a fifth file would mean the loop ran past the end.
        EXPECT_FALSE(QFileInfo::exists(folder + "/disposals_05.gif"));
        // "Yes": as stored, at their own sizes; a file that cannot be written aborts the run there.
        QFile::remove(folder + "/disposals_03.gif");
        ASSERT_TRUE(QDir().mkpath(folder + "/disposals_03.gif"));
        ui::DialogService::PushPath(folder);
        Answer({ui::vbYes});
        ui::MsgBoxService::ClearLog();
        e.cmdGIFaniMain_Click(2);
        // value(1) gives an empty string if the second prompt is absent, so the test fails with a
        // readable message instead of reading past the end of the list.
        EXPECT_EQ(Prompts().value(1), QStringLiteral("Failed to extract frame 3 to file.\r\nOperation aborted.\r\n") +
                                          folder + QStringLiteral("/disposals_03.gif: Is a directory"));
        // Frame 2 now has its own size of 20 x 10, where the first run wrote the full screen. That
        // proves the second run replaced the file before it stopped at frame 3.
        EXPECT_TRUE(Info(folder + "/disposals_02.gif").contains(QStringLiteral("logical screen 20x10")));
        // The aborted run must still release the busy state and show the file label again, or the
        // editor would stay locked after a failed write.
        EXPECT_FALSE(e.mBusy);
        EXPECT_TRUE(e.lblFileSpec.Visible());
        // Cancel ends at once.
        Answer({ui::vbCancel});
        ui::MsgBoxService::ClearLog();
        e.cmdGIFaniMain_Click(2);
        // A single prompt means that neither an error nor a success message follows the cancelled
        // question.
        EXPECT_EQ(Prompts().size(), 1);
    });
}

TEST_F(PanelsTest, SelectHandsTheFrameToThePaintProgram) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        // Row 2 is frame 3, as the list counts from 0.
        e.cboFrame.setListIndex(2);
        Answer({ui::vbNo});
        ui::MsgBoxService::ClearLog();
        e.cmdGIFaniMain_Click(0);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral(
                                 "Load current frame to program main screen and end Animated GIF session?")});
        // After No the editor stays open and the same button can be pressed again. After Yes it
        // unloads during the click, so the body reads nothing more of it than IsLoaded().
        EXPECT_TRUE(e.IsLoaded());
        Answer({ui::vbYes});
        e.cmdGIFaniMain_Click(0);
        EXPECT_FALSE(e.IsLoaded());
    });
    // The frame is handed over through globals that outlive the editor, which is why they can be
    // checked after Open has returned. The file must remain in the temp folder for whoever opens
    // it next.
    EXPECT_EQ(gDialogString, QStringLiteral("2"));
    EXPECT_EQ(gFileToOpen, gTempFolder + "tmpSelFrame.gif");
    Readable(gFileToOpen);
    // The frame goes over at its own size of 10 x 10, not on the animation's 40 x 30 screen.
    EXPECT_TRUE(Info(gFileToOpen).contains(QStringLiteral("logical screen 10x10")));
}

} // namespace
} // namespace giftest
