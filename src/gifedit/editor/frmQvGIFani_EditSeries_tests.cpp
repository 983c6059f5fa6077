// The "Edit frame series" panel worked as a user does: the adding, deleting, copying, moving and
// shifting actions with their selection afterwards, the frame limit, the size guard of loaded
// images, the settings dialog through a stand-in, one Undo back to the panel's opening, and what
// gifsicle reads from the saved result.
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/gdi_testkit.h"

#include <QFileInfo>

namespace giftest {
namespace {

class EditSeriesTest : public GIFEditTest {
protected:
    // Opens ten.gif, numbers its frames through their delays (frame i: delay i) and opens the panel.
    void OpenSeries(const std::function<void(frmQvGIFani &)> &act) {
        const QString path = Copy("ten.gif");
        Open(path, [&](frmQvGIFani &e) {
            for (int16_t i = 1; i <= e.cGIF.FramesCount(); ++i)
                e.cGIF.setFrameDelay(i, i);
            e.cmdGIFaniMain_Click(11);
            ASSERT_TRUE(e.fraOperation(3).Visible());
            act(e);
        });
    }
    // The frames' delays in order: which frame stands where.
    static std::vector<int> Order(frmQvGIFani &e) {
        std::vector<int> d;
        for (int16_t i = 1; i <= e.cGIF.FramesCount(); ++i)
            d.push_back(e.cGIF.FrameDelay(i));
        return d;
    }
};

TEST_F(EditSeriesTest, AddingAndDeletingFramesSelectsTheNewOrNeighbouringFrame) {
    OpenSeries([&](frmQvGIFani &e) {
        // "+ Dup After" on the last frame appends a copy and selects it.
        e.cboFrame.setListIndex(9);
        e.cmdEditImageSeries_Click(3);
        EXPECT_EQ(Order(e), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
        EXPECT_EQ(e.cboFrame.ListCount(), 11);
        EXPECT_EQ(e.cboFrame.ListIndex(), 10);
        EXPECT_EQ(e.mFrameCount, 11);
        EXPECT_TRUE(e.cmdEditImageSeries(10).Enabled());
        EXPECT_FALSE(e.cmdShift(1).Enabled());
        EXPECT_TRUE(e.mPanelChanged);
        EXPECT_EQ(e.cboEditSeries(3).ListCount(), 11);
        EXPECT_EQ(e.cboEditSeries(3).ListIndex(), 0);
        // "+ Dup Before" on frame 3: the copy takes number 3.
        e.cboFrame.setListIndex(2);
        e.cmdEditImageSeries_Click(2);
        EXPECT_EQ(Order(e), (std::vector<int>{1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
        EXPECT_EQ(e.cboFrame.ListIndex(), 2);
        // Blank frames: before keeps the number, after selects the next; both of the screen's size.
        e.cmdEditImageSeries_Click(0);
        EXPECT_EQ(e.cboFrame.ListIndex(), 2);
        EXPECT_EQ(e.cGIF.FrameWidth(3), e.cGIF.BgdWidth());
        e.cmdEditImageSeries_Click(1);
        EXPECT_EQ(e.cboFrame.ListIndex(), 3);
        EXPECT_EQ(e.cGIF.FramesCount(), 14);
        // Deleting the last selects the new last; the film strip scrolls to it.
        e.cboFrame.setListIndex(13);
        e.cmdEditImageSeries_Click(8);
        EXPECT_EQ(e.cGIF.FramesCount(), 13);
        EXPECT_EQ(e.cboFrame.ListIndex(), 12);
        EXPECT_EQ(e.vsbFilm.Value(), e.vsbFilm.Max());
        // Deleting in the middle selects the frame that moved into its place.
        e.cboFrame.setListIndex(0);
        e.cmdEditImageSeries_Click(8);
        EXPECT_EQ(e.cGIF.FrameDelay(1), 2);
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
        EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(u'|').toStdString();
    });
}

TEST_F(EditSeriesTest, TheFrameLimitAndTheOnlyFrameRefuse) {
    OpenSeries([&](frmQvGIFani &e) {
        // Up to 119 frames every adding action works; at 120 each refuses and opens no dialog.
        while (e.cGIF.FramesCount() < 119)
            e.cmdEditImageSeries_Click(3);
        e.cmdEditImageSeries_Click(0);
        EXPECT_EQ(e.cGIF.FramesCount(), 120);
        ui::MsgBoxService::ClearLog();
        for (int16_t i : {0, 1, 2, 3, 6, 7}) {
            e.cmdEditImageSeries_Click(i);
            EXPECT_EQ(e.cGIF.FramesCount(), 120) << i;
        }
        EXPECT_EQ(
            Prompts(),
            QStringList(6, QStringLiteral("Will exceed max number of frames allowed; 120 being the limit.")));
        EXPECT_TRUE(ui::DialogService::FileLog().empty());
    });
    const QString one = Copy("one.gif");
    Open(one, [&](frmQvGIFani &e) {
        e.cmdGIFaniMain_Click(11);
        ui::MsgBoxService::ClearLog();
        e.cmdEditImageSeries_Click(8);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Not allowed to delete the only frame in file.")});
        EXPECT_EQ(e.cGIF.FramesCount(), 1);
        EXPECT_FALSE(e.cmdEditImageSeries(10).Enabled());
    });
}

TEST_F(EditSeriesTest, CopyMoveSwapAndShiftAskAndRefuseAsTheyShould) {
    OpenSeries([&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(1); // frame 2
        // The same frame: nothing is asked.
        ui::MsgBoxService::ClearLog();
        for (int16_t row = 0; row < 4; ++row) {
            e.cboEditSeries(row).setListIndex(1);
            e.cmdEditImageSeriesCopy_Click(row);
        }
        EXPECT_EQ(Prompts(), QStringList(4, QStringLiteral("Cannot move/copy to the same frame")));
        EXPECT_EQ(Order(e), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        struct Case {
            int16_t row, chosen;
            int16_t answer;
            const char *question;
            std::vector<int> order;
        } cases[] = {
            {0, 5, ui::vbNo, "Proceed to copy from 2 to 5?", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
            {0, 5, ui::vbYes, "Proceed to copy from 2 to 5?", {1, 2, 3, 4, 2, 6, 7, 8, 9, 10}},
            {1, 7, ui::vbYes, "Proceed to copy from 7 to 2?", {1, 7, 3, 4, 2, 6, 7, 8, 9, 10}},
            {2,
             10,
             ui::vbYes,
             "Proceed to move current frame from position 2 to position 10?",
             {1, 3, 4, 2, 6, 7, 8, 9, 10, 7}},
            {3, 1, ui::vbYes, "Proceed to swap current frame with 1?", {3, 1, 4, 2, 6, 7, 8, 9, 10, 7}},
        };
        for (const Case &c : cases) {
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(c.answer);
            e.cboEditSeries(c.row).setListIndex(c.chosen - 1);
            e.cmdEditImageSeriesCopy_Click(c.row);
            EXPECT_EQ(Prompts(), QStringList{QString::fromLatin1(c.question)});
            EXPECT_EQ(Order(e), c.order) << c.question;
            // The current number stays.
            EXPECT_EQ(e.cboFrame.ListIndex(), 1);
        }
        // Shifting: the moved frame stays selected; beyond the ends a message and no change.
        e.cmdShift_Click(0);
        EXPECT_EQ(Order(e), (std::vector<int>{1, 3, 4, 2, 6, 7, 8, 9, 10, 7}));
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
        EXPECT_FALSE(e.cmdShift(0).Enabled());
        ui::MsgBoxService::ClearLog();
        e.cmdShift_Click(0);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Your are at the first frame.")});
        e.cboFrame.setListIndex(8);
        e.cmdShift_Click(1);
        EXPECT_EQ(Order(e), (std::vector<int>{1, 3, 4, 2, 6, 7, 8, 9, 7, 10}));
        EXPECT_EQ(e.cboFrame.ListIndex(), 9);
        ui::MsgBoxService::ClearLog();
        e.cmdShift_Click(1);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Your are at the last frame.")});
        EXPECT_EQ(Order(e), (std::vector<int>{1, 3, 4, 2, 6, 7, 8, 9, 7, 10}));
    });
}

TEST_F(EditSeriesTest, UndoReturnsToThePanelsOpeningAndCloseKeepsTheChange) {
    OpenSeries([&](frmQvGIFani &e) {
        e.cmdEditImageSeries_Click(3);
        e.cmdEditImageSeries_Click(8);
        e.cmdEditImageSeries_Click(1);
        ASSERT_EQ(e.cGIF.FramesCount(), 11);
        e.cmdEditImageSeries_Click(10);
        EXPECT_EQ(Order(e), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(e.cboFrame.ListCount(), 10);
        EXPECT_EQ(e.cboEditSeries(0).ListCount(), 10);
        EXPECT_FALSE(e.cmdEditImageSeries(10).Enabled());
        EXPECT_FALSE(e.mPanelChanged);
        // The backup stays: a second round of edits undoes to the same state.
        e.cmdEditImageSeries_Click(0);
        e.cmdEditImageSeries_Click(10);
        EXPECT_EQ(e.cGIF.FramesCount(), 10);
        // Close after Undo leaves the change flags alone and puts the background choice back.
        e.cmdEditImageSeries_Click(13);
        EXPECT_FALSE(e.HasUnsavedChanges());
        EXPECT_TRUE(e.fraOperation(0).Visible());
        EXPECT_EQ(e.cboBgdPattern.ListIndex(), 0);
        EXPECT_FALSE(QFileInfo::exists(e.mRestoreFile));
        // A change then Close: kept.
        e.cmdGIFaniMain_Click(11);
        e.cmdEditImageSeries_Click(3);
        e.cmdEditImageSeries_Click(13);
        EXPECT_TRUE(e.mChangesCommitted);
        EXPECT_FALSE(e.mPanelChanged);
        // Undo without its backup says so.
        e.cmdGIFaniMain_Click(11);
        e.cmdEditImageSeries_Click(3);
        QFile::remove(e.mRestoreFile);
        ui::MsgBoxService::ClearLog();
        e.cmdEditImageSeries_Click(10);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Temporary file for restore missing.")});
        EXPECT_FALSE(e.cmdEditImageSeries(10).Enabled());
        EXPECT_EQ(e.cGIF.FramesCount(), 12);
    });
}

TEST_F(EditSeriesTest, LoadedImagesAreMeasuredFirst) {
    const QString d = dir.path() + QStringLiteral("/");
    auto make = [&](const char *size, const char *name) {
        Tool(QStringLiteral("convert"), {"-size", size, "xc:orange", d + name});
        return d + name;
    };
    const QString big = make("2000x1500", "big.gif"), over = make("2001x1500", "over.gif"),
                  wide = make("641x10", "wide.gif"), vga = make("640x480", "vga.gif");
    QFile broken(d + "broken.gif");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("GIF89a\x10");
    broken.close();
    OpenSeries([&](frmQvGIFani &e) {
        struct Case {
            QString path;
            int16_t answer; // 0: no question expected
            bool result;
            QString prompt;
        } cases[] = {
            {vga, 0, true, {}},
            {wide, ui::vbNo, false,
             "Incoming image at 641 x 10\r\nappears to be too large.  Proceed still?\r\n"},
            {wide, ui::vbYes, true,
             "Incoming image at 641 x 10\r\nappears to be too large.  Proceed still?\r\n"},
            {big, ui::vbYes, true,
             "Incoming image at 2000 x 1500\r\nappears to be too large.  Proceed still?\r\n"},
            {over, 0, false, "Incoming image exceeds max size allowed."},
            {d + "broken.gif", 0, false, {}},
            {d + "missing.gif", 0, false, {}},
        };
        for (const Case &c : cases) {
            ui::MsgBoxService::ClearLog();
            if (c.answer)
                ui::MsgBoxService::PushAnswer(c.answer);
            EXPECT_EQ(e.LoadIncomingImage(c.path), c.result) << c.path.toStdString();
            EXPECT_EQ(Prompts(), c.prompt.isEmpty() ? QStringList() : QStringList{c.prompt})
                << c.path.toStdString();
        }
        // "+ Ld After" inserts the file's image after the current frame and selects it; Replace puts
        // another in its place and keeps the selection.
        e.cboFrame.setListIndex(3);
        ui::DialogService::PushPath(Fixture("one.gif"));
        e.cmdEditImageSeries_Click(7);
        EXPECT_EQ(e.cGIF.FramesCount(), 11);
        EXPECT_EQ(e.cboFrame.ListIndex(), 4);
        EXPECT_EQ(e.cGIF.FrameWidth(5), 30);
        EXPECT_TRUE(ui::DialogService::LastFileRequest().fileMustExist);
        ui::DialogService::PushPath(vga);
        e.cmdEditImageSeries_Click(9);
        EXPECT_EQ(e.cGIF.FramesCount(), 11);
        EXPECT_EQ(e.cboFrame.ListIndex(), 4);
        // A cancelled dialog ends silently.
        ui::DialogService::PushCancel();
        ui::MsgBoxService::ClearLog();
        e.cmdEditImageSeries_Click(6);
        EXPECT_EQ(e.cGIF.FramesCount(), 11);
        EXPECT_TRUE(Prompts().isEmpty());
        // The saved result is read by gifsicle, frame for frame.
        const QString out = gDataFolder + "series.gif";
        ASSERT_TRUE(e.SaveWhole(out));
        bool ok = false;
        const QString info = QString::fromLatin1(Tool("gifsicle", {"--info", out}, &ok));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(info.contains("11 images")) << info.toStdString();
    });
}

TEST_F(EditSeriesTest, EditSettingAppliesThroughTheSettingsDialog) {
    int shownFor = 0;
    Companion(QStringLiteral("frmQvGIFaniEditSetting"), [&] {
        shownFor = gDialogString.toInt();
        frmQvGIFani::Loaded()->cGIF.setFrameDelay(int16_t(shownFor), 77);
        gCancelFlag = 0;
    });
    OpenSeries([&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(6);
        e.cmdEditImageSeries_Click(4);
        EXPECT_EQ(shownFor, 7);
        EXPECT_EQ(e.cGIF.FrameDelay(7), 77);
        EXPECT_EQ(e.cboFrame.ListIndex(), 6);
        EXPECT_TRUE(e.cmdEditImageSeries(10).Enabled());
        EXPECT_TRUE(e.cboFrameData.List(6).contains("77")) << e.cboFrameData.List(6).toStdString();
    });
}

// The found files that state a huge picture in a few bytes are measured by their own headers
// within 64 MB and inserted as no frame: the GIF and the BMP are too large, the PNG called .jpg (1 x
// 1 by its header) is no frame the animation reads. Before, measuring that PNG cost a gigabyte.
TEST_F(EditSeriesTest, FilesStatingHugePicturesAreRefusedWithinBoundedMemory) {
    OpenSeries([&](frmQvGIFani &e) {
        const int frames = e.cGIF.FramesCount();
        gditest::ExpectFoundFilesWithinResident(
            gditest::FoundHugeClaims(), size_t(64) << 20, [&](const QString &f) {
                ui::MsgBoxService::ClearLog();
                ui::DialogService::PushPath(f);
                e.cmdEditImageSeries_Click(7);
                const QString said = f.endsWith(QLatin1String(".jpg"))
                                         ? QStringLiteral("Failed to insert an image frame.")
                                         : QStringLiteral("Incoming image exceeds max size allowed.");
                return Prompts() == QStringList{said} && e.cGIF.FramesCount() == frames;
            });
    });
}

} // namespace
} // namespace giftest
