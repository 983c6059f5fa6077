// The GIF editor window: opening and its acceptance rules, the lists and texts, composition and
// playback against ImageMagick's coalesced frames, the film strip, the palette tools, the recent
// lists, closing, saving (read back by gifsicle and giftext), the main buttons, the hand-overs to
// the companion windows and the Modify settings panel.
#include "gifedit/gifedit_testkit.h"

#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "gif/GIFTestSupport.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/UiTextFit.h"
#include "platform/ui/dialogs/HtmlHelp.h"

#include <QFile>
#include <QFileInfo>

using giftest::CoalescedRGB;
using giftest::Fixture;
using giftest::GIFEditTest;
using giftest::PixelsOf;
using giftest::Tool;
using giftest::WithoutFirstClearCodes;

namespace {

// The pixels of a 24-bit top-down bitmap as RGB bytes, rows one after another.
QByteArray RGBOf(const clsDIB &d) {
    // The bitmap stores a pixel as blue, green, red, so the three bytes are taken in reverse to
    // match ImageMagick's RGB output. Rows are fetched one at a time through PixelRow, so padding
    // at the end of a row never enters the result.
    QByteArray out;
    for (int y = 0; y < d.DIBHeight(); ++y) {
        const uint8_t *row = clsGIF::PixelRow(d, y);
        for (int x = 0; x < d.DIBWidth(); ++x)
            out.append(char(row[3 * x + 2])).append(char(row[3 * x + 1])).append(char(row[3 * x]));
    }
    return out;
}

// The value has red in its lowest byte, so in the tests below 0x0000FF is red and 0xFF0000 is
// blue. The mask drops the top byte, which lets the result be compared with plain colour
// constants.
int32_t PixelOf(ui::PictureBox &p, int x, int y) {
    return int32_t(gdi::GetPixel(p.hDC(), x, y)) & 0xFFFFFF;
}

// gDataFolder must end in a slash, as the name is simply appended.
QString Ini() {
    return gDataFolder + QStringLiteral("Quillora.ini");
}

} // namespace

// ---- opening ------------------------------------------------------------------------------------

TEST_F(GIFEditTest, OpensAFileAtFirstActivationWithItsListsTextsAndRecentEntry) {
    // The fixture has 4 frames on a 40 x 30 background with 3 loops, and those figures return in
    // the captions below. The checks after the block read the ini file once the window has gone,
    // so they see what was really stored.
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        EXPECT_EQ(e.mFrameCount, 4);
        EXPECT_EQ(e.cboFrame.ListCount(), 4);
        EXPECT_EQ(e.cboFrame.List(3), QStringLiteral("4"));
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
        EXPECT_EQ(e.cboFrameData.ListCount(), 4);
        EXPECT_EQ(e.lblFileSpec.Caption(), path);
        // The size is taken from the file on disk and grouped by the window's own function, so the
        // expected captions do not depend on the exact length of the fixture.
        const QString size = frmQvGIFani::GroupedNumber(QString::number(QFileInfo(path).size()));
        EXPECT_EQ(e.lblFileSize.Caption(), QStringLiteral("File size:   ") + size + QStringLiteral(" bytes"));
        EXPECT_EQ(
            e.lblInfoOrigFile.Caption(),
            QStringLiteral("Per orig:  ") + size +
                QStringLiteral(" bytes.  4 frames   (Bgd size:  40x30   Loops: 3   Global: Y   Bgd Color "
                               "Index:  0)"));
        EXPECT_EQ(e.lblCurrentFrameCount.Caption(), QStringLiteral("Current total:  4"));
        EXPECT_EQ(e.lblBgdInfo.Caption(), QStringLiteral("Current Bgd: 40 x 30   Global: Y"));
        EXPECT_FALSE(e.mnuHelpSub(1).Enabled());
        EXPECT_TRUE(e.fraOperation(0).Visible());
        EXPECT_EQ(e.Caption(), QStringLiteral("Animated GIF Main Screen"));
        // Frame 1 in the display: red left half, lime right half, at its own size.
        EXPECT_EQ(e.picDisp.clientWidthPx(), 40);
        EXPECT_EQ(PixelOf(e.picDisp, 5, 5), 0x0000FF);
        EXPECT_EQ(PixelOf(e.picDisp, 30, 5), 0x00FF00);
        EXPECT_EQ(gFileHistoryGIFani[0], path);
        EXPECT_TRUE(e.mnuFileHistoryGIFani(1).Visible());
        // No answer is queued for the exit question; the scripted message box then replies in a
        // way that lets the window close.
        e.mnuAnimatedGIFExit_Click();
    });
    // The opened file enters the editor's own recent list in the ini file but not the main "File
    // History" section.
    EXPECT_EQ(ReadIniString("File History GIFani", "1.", "", Ini()), path);
    EXPECT_EQ(ReadIniString("File History", "1.", "", Ini()), QString());
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_TRUE(Prompts().contains(QStringLiteral("Exit the Animated GIF Main Screen?")));
}

TEST_F(GIFEditTest, OpensAnAnimationWhoseStreamsBeginWithARootCode) {
    // ImageMagick's ten frames, every stream begun straight with a root code (its first clear code
    // left out): the same ten frames as the file ImageMagick wrote.
    QFile in(Fixture("ten.gif"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray b = in.readAll();
    // An empty result means that the streams could not be rewritten. The check stops the test
    // there, before it could go on with an unusable file.
    const auto rootFirst = WithoutFirstClearCodes(std::vector<uint8_t>(b.begin(), b.end()));
    ASSERT_FALSE(rootFirst.empty());
    const QString path =
        makeFile(QStringLiteral("root-first.gif"),
                 QByteArray(reinterpret_cast<const char *>(rootFirst.data()), qsizetype(rootFirst.size())));
    clsGIF original;
    ASSERT_EQ(original.LoadFromGIFFile(Fixture("ten.gif")), 0);
    // Proves that the block below ran. If the window refused the file, the block would be skipped
    // and its checks would pass by not being made.
    bool shown = false;
    Open(path, [&](frmQvGIFani &e) {
        shown = true;
        ASSERT_EQ(e.mFrameCount, 10);
        for (int16_t f = 1; f <= 10; ++f)
            EXPECT_EQ(PixelsOf(e.cGIF.FrameDIBXOR(f)), PixelsOf(original.FrameDIBXOR(f))) << "frame " << f;
        e.mnuAnimatedGIFExit_Click();
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Prompts().join(QString()).contains(QStringLiteral("No frame found.")));
}

// The modal driver is called when the window is shown, so driven staying false means it closed
// during loading. The path is deleted after gDialogString is set, and that string has to survive
// untouched; opening still reports true.
TEST_F(GIFEditTest, AFileGoneBeforeLoadClosesTheWindowSilently) {
    const QString path = Copy("one.gif");
    bool driven = false;
    ui::Forms::setModalDriver([&](ui::Form &f) { driven = f.IsLoaded(); });
    gDialogString = path;
    QFile::remove(path);
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    EXPECT_FALSE(driven);
    EXPECT_TRUE(Prompts().isEmpty());
    EXPECT_EQ(gDialogString, path);
}

// 2000 x 1500 is exactly 3,000,000 pixels and is accepted; one more row makes 3,002,000 and is
// refused. The frame itself is tiny in both files, so only the logical screen can decide the
// outcome.
TEST_F(GIFEditTest, TheBackgroundSizeRuleAcceptsThreeMillionPixelsAndNoMore) {
    bool ok = false;
    const QString big = gDataFolder + "big.gif", over = gDataFolder + "over.gif";
    // One small frame on logical screens of those sizes: the rule is on the background.
    Tool("gifsicle", {"--no-warnings", "--logical-screen", "2000x1500", Fixture("one.gif"), "-o", big}, &ok);
    ASSERT_TRUE(ok);
    Tool("gifsicle", {"--no-warnings", "--logical-screen", "2000x1501", Fixture("one.gif"), "-o", over}, &ok);
    ASSERT_TRUE(ok);
    Open(big, [&](frmQvGIFani &e) {
        EXPECT_EQ(e.mFrameCount, 1);
        ui::DialogService::PushPath(over);
        // The path queued just before stands in for the user's choice in the file dialog, and the
        // request recorded by the service shows how the dialog was set up.
        e.mnuAnimatedGIFOpen_Click();
        EXPECT_EQ(ui::DialogService::LastFileRequest().patterns, QStringList{QStringLiteral("*.gif")});
        EXPECT_TRUE(ui::DialogService::LastFileRequest().fileMustExist);
        EXPECT_FALSE(ui::DialogService::LastFileRequest().multiSelect);
        // Refused: the message, and the file before is read again.
        EXPECT_TRUE(Prompts().contains(
            over + "\r\n\r\nFor animated GIF, incoming size unacceptable at 2000 x 1501."));
        EXPECT_EQ(e.mFileSpec, big);
        EXPECT_EQ(e.mFrameCount, 1);
        // The height tells the two files apart: 1500 is the earlier file, read again, and not the
        // refused one with 1501.
        EXPECT_EQ(e.cGIF.BgdHeight(), 1500);
    });
}

TEST_F(GIFEditTest, AFileThatFailsToLoadReportsUnderItsPathAndTheOldFileComesBack) {
    const QString good = Copy("ten.gif");
    // A header, a 10 x 10 logical screen without a palette and the trailer, but no frame. The
    // length 14 is given because the literal contains zero bytes, at which a plain C string would
    // end.
    const QString bad = makeFile("bad.gif", QByteArray("GIF89a\x0a\x00\x0a\x00\x00\x00\x00;", 14));
    Open(good, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(5);
        // The log is emptied first, so the count of one below covers the failed opening alone.
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(bad);
        e.mnuAnimatedGIFOpen_Click();
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        EXPECT_TRUE(ui::MsgBoxService::Log()[0].prompt.startsWith(bad + "\r\n"));
        EXPECT_EQ(e.mFileSpec, good);
        EXPECT_EQ(e.mFrameCount, 10);
        // The old file is read again from the start, so the selection is back at the first frame
        // and not at row 5, chosen before the attempt.
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
    });
}

// Positions are in twips, 15 to a pixel here: a screen 1024 wide is 15360, and three quarters of
// it is 11520. A saved left of 20000 lies beyond that and becomes 0. On a screen 4000 wide the
// limit is 45000, so 37500 is kept although it exceeds 16 bits.
TEST_F(GIFEditTest, WindowPositionRules) {
    // left, top, width, height texts; screen pixels; expected left, top (nullopt: centred).
    struct Case {
        const char *l, *t, *w, *h;
        int sw, sh;
        std::optional<std::pair<int, int>> want;
    } cases[] = {
        {"20000", "300", "12000", "9030", 1024, 768, std::pair{0, 300}}, // beyond 3/4 of 15360 twips
        {"300", "-40", "12000", "9030", 1024, 768, std::pair{300, 0}},   // negative
        {"300", "300", "20000", "9030", 1024, 768, std::pair{300, 300}}, // the saved width does not count
        {"37500", "3000", "12000", "9030", 4000, 2000, std::pair{37500, 3000}}, // past 16 bits, still kept
        {"300", "300", "12000", "9030", 600, 400, std::pair{0, 0}},             // a screen under 640 x 480
        {"", "300", "12000", "9030", 1024, 768, std::nullopt},
        {"12x", "300", "12000", "9030", 1024, 768, std::nullopt}, // no number: absent
    };
    for (const Case &c : cases) {
        // Both start at -1, a value that none of the rows expects, so a result that was never
        // written would show up.
        int32_t l = -1, t = -1;
        const bool got = frmQvGIFani::PositionFromSaved(c.l, c.t, c.w, c.h, c.sw, c.sh, 15, 15, l, t);
        ASSERT_EQ(got, c.want.has_value()) << c.l;
        if (got) {
            EXPECT_EQ(l, c.want->first) << c.l;
            EXPECT_EQ(t, c.want->second) << c.l;
        }
    }
    // At unload: more than half a screen off either side saves 0.
    EXPECT_EQ(frmQvGIFani::SavedEdge(-8000, 15360), 0);
    // Half of 15360 is 7680, so -7000 is kept while -8000 and 7681 become 0.
    EXPECT_EQ(frmQvGIFani::SavedEdge(-7000, 15360), -7000);
    EXPECT_EQ(frmQvGIFani::SavedEdge(7681, 15360), 0);
    // Half of 90000 is 45000, so 40000 is kept whole; a 16-bit value could not hold it.
    EXPECT_EQ(frmQvGIFani::SavedEdge(40000, 90000), 40000);
}

// The first window writes its place at unload, and the second must come up there. That one is then
// moved and minimized before it closes, so the 1500 still in the ini file shows that a minimized
// window does not overwrite the saved place.
TEST_F(GIFEditTest, ThePositionIsSavedAtUnloadAndAMinimizedWindowLeavesItAlone) {
    const QString path = Copy("one.gif");
    Open(path, [&](frmQvGIFani &e) { e.Move(1500, 1200); });
    EXPECT_EQ(ReadIniString("GIFani Screen Pos", "Left", "", Ini()), QStringLiteral("1500"));
    EXPECT_EQ(ReadIniString("GIFani Screen Pos", "Top", "", Ini()), QStringLiteral("1200"));
    EXPECT_EQ(ReadIniString("GIFani Screen Pos", "WinState", "", Ini()), QStringLiteral("0"));
    // Without a folder of its own, Extract All's folder is the pictures folder (the home here).
    EXPECT_EQ(ReadIniString("Last Folder", "GIFaniExtractFolder", "", Ini()),
              QDir::cleanPath(qEnvironmentVariable("HOME")));
    Open(path, [&](frmQvGIFani &e) {
        EXPECT_DOUBLE_EQ(e.Left(), 1500);
        e.Move(3000, 3000);
        e.setWindowState(ui::vbMinimized);
    });
    EXPECT_EQ(ReadIniString("GIFani Screen Pos", "Left", "", Ini()), QStringLiteral("1500"));
}

// ---- closing ------------------------------------------------------------------------------------

TEST_F(GIFEditTest, ClosingQuestions) {
    // There are two questions, a plain one and one for unsaved changes, and a No to either keeps
    // the window. The two ways out differ in gDialogString: the menu's Exit empties it even when
    // the answer is No, while closing through the control menu leaves it alone.
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        EXPECT_FALSE(e.UnloadWith(ui::vbFormControlMenu));
        EXPECT_EQ(Prompts().last(), QStringLiteral("Exit the Animated GIF Main Screen?"));
        // Sets the state directly instead of making a real change, so that the next close takes
        // the path for unsaved changes.
        e.mChangesCommitted = true;
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        e.mnuAnimatedGIFExit_Click();
        EXPECT_TRUE(e.IsLoaded());
        EXPECT_TRUE(gDialogString.isEmpty());
        EXPECT_EQ(Prompts(),
                  QStringList{QStringLiteral("You have not saved changes yet.  Proceed still?\r\n")});
        gDialogString = QStringLiteral("kept");
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        EXPECT_TRUE(e.UnloadWith(ui::vbFormControlMenu));
        // One prompt in all: the question about unsaved changes replaces the exit question and is
        // not asked on top of it.
        EXPECT_EQ(Prompts().size(), 1);
    });
    EXPECT_EQ(gDialogString, QStringLiteral("kept"));
}

// ---- composition and playback --------------------------------------------------------------------

TEST_F(GIFEditTest, PlaybackOverOriginalSettingEqualsImageMagicksCoalescedFrames) {
    // ImageMagick's coalesced output holds the complete picture after each frame, so comparing it
    // with the playback canvas checks disposal, offsets, transparency and interlacing together.
    for (const char *name : {"disposals.gif", "interlaced.gif", "im.gif"}) {
        const QString path = Copy(name);
        const QByteArray want = CoalescedRGB(path);
        ASSERT_FALSE(want.isEmpty()) << name;
        Open(path, [&](frmQvGIFani &e) {
            const int frameBytes = e.cGIF.BgdWidth() * e.cGIF.BgdHeight() * 3;
            // Three bytes a pixel, frame after frame. The size has to match first, or the slices
            // cut out by mid below would not line up with the frames.
            ASSERT_EQ(want.size(), frameBytes * e.mFrameCount) << name;
            e.cmdGIFaniMain_Click(16);
            EXPECT_TRUE(e.Timer1.Enabled());
            EXPECT_TRUE(e.cmdGIFaniMain(17).Visible());
            // Two rounds: the running background is reset at every return to frame 1.
            for (int round = 0; round < 2; ++round)
                for (int n = 1; n <= e.mFrameCount; ++n) {
                    // The ticks are called directly, so the frames advance without waiting for
                    // their delays. After a tick mCurrentFrame names the frame just shown.
                    e.Timer1_Timer();
                    ASSERT_EQ(e.mCurrentFrame, n);
                    EXPECT_EQ(RGBOf(e.DIBplay), want.mid((n - 1) * frameBytes, frameBytes))
                        << name << " frame " << n << " round " << round;
                }
            e.cmdGIFaniMain_Click(17);
            EXPECT_FALSE(e.Timer1.Enabled());
            EXPECT_TRUE(e.cmdGIFaniMain(16).Visible());
        });
    }
}

// Each choice is read at three points: a transparent pixel inside the frame, a pixel outside it
// and an opaque one. The table shows that choice 1 fills everything with the transparent colour,
// whereas 2 and 3 change the area of the frame and leave the outside grey.
TEST_F(GIFEditTest, BackgroundChoicesOfTheSelectedFrame) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(1); // 20 x 10 at (5, 5), its top-left 10 x 5 transparent
        // (9, 6) is a transparent pixel on a white square of the pattern, (30, 25) outside the frame on a
        // grey one.
        const int32_t tc = e.cGIF.FrameTransparentColor(2) & 0xFFFFFF;
        // The pattern has squares of 8 in tiles of 16. (9, 6) lies in the right half and upper
        // half of its tile, which is white; (30, 25) falls on (14, 9) of its tile, right and
        // lower, which is grey.
        struct Case {
            int choice;
            int32_t atTransparent, outside;
        } cases[] = {
            {0, kGIFaniGrey, kGIFaniGrey}, {1, tc, tc}, {2, 0xFFFFFF, kGIFaniGrey}, {3, tc, kGIFaniGrey}};
        for (const Case &c : cases) {
            e.cboBgdPattern.setListIndex(c.choice);
            EXPECT_EQ(PixelOf(e.picFrame, 9, 6), c.atTransparent) << c.choice;
            EXPECT_EQ(PixelOf(e.picFrame, 30, 25), c.outside) << c.choice;
            EXPECT_EQ(PixelOf(e.picFrame, 20, 10), 0xFF0000) << c.choice; // the frame's blue
        }
        // The pattern: grey at (0, 0) of each 16-pixel tile, white at (8, 0).
        e.cboBgdPattern.setListIndex(2);
        EXPECT_EQ(PixelOf(e.picFrame, 0, 0), kGIFaniGrey);
        EXPECT_EQ(PixelOf(e.picFrame, 8, 0), 0xFFFFFF);
        // Playing from the main panel, a new choice restarts at frame 1.
        e.cmdGIFaniMain_Click(16);
        e.Timer1_Timer();
        e.Timer1_Timer();
        e.cboBgdPattern.setListIndex(0);
        EXPECT_TRUE(e.Timer1.Enabled());
        // The count is back at 0 because playback has been started again and its first tick has
        // not come yet; that tick will show frame 1.
        EXPECT_EQ(e.mCurrentFrame, 0);
    });
}

// Delays are hundredths of a second, so the interval is ten times the value, but not below 80 ms:
// 7 would give 70 and becomes 80, 8 gives exactly 80 and 9 gives 90.
TEST(GIFaniCompose, PlaybackIntervals) {
    for (auto [delay, ms] : {std::pair{0, 80}, {7, 80}, {8, 80}, {9, 90}, {50, 500}, {3000, 30000}})
        EXPECT_EQ(GIFaniPlaybackInterval(delay), ms) << delay;
}

// The timer aims at the moment when a tick was due, not when it ran, so delays do not add up over
// a long animation. The frames last 100 ms here: a tick that runs 30 ms late asks for 70. The
// tolerance of 5 covers the time that the tick itself takes.
TEST_F(GIFEditTest, TheTickIntervalCountsFromWhenTheTickWasDue) {
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.cmdGIFaniMain_Click(16);
        e.mPlayClock.start();
        e.mTickDue = 0;
        e.Timer1_Timer(); // on time: the next is due 100 ms on
        EXPECT_NEAR(e.Timer1.Interval(), 100, 5);
        e.mTickDue = e.mPlayClock.elapsed() - 30; // the next tick runs 30 ms late
        e.Timer1_Timer();
        EXPECT_NEAR(e.Timer1.Interval(), 70, 5);
        e.cmdGIFaniMain_Click(17);
    });
}

// ---- film strip ------------------------------------------------------------------------------------

TEST(GIFaniCompose, FilmStripClickRows) {
    // With cells 100 high, y = 100 still belongs to the first row and 101 to the second. Scrolling
    // adds to the row: 250 falls in row 3, and with 2 frames scrolled away that is frame 5.
    for (auto [y, scroll, frame] : {std::tuple{99.f, 0, 1},
                                    {100.f, 0, 1},
                                    {101.f, 0, 2},
                                    {0.f, 0, 1},
                                    {0.f, 3, 3},
                                    {250.f, 2, 5},
                                    {399.6f, 0, 3}})
        EXPECT_EQ(FilmStripFrameAt(y, 100, scroll), frame) << y << " " << scroll;
    // Four cells share the height: 466 / 4 is 116.5, kept as 116 for the cell.
    const FilmStripGeometry g = FilmStripGeometry::For(186, 466);
    EXPECT_EQ(g.cellWidth, 168);
    EXPECT_EQ(g.cellHeight, 116);
    EXPECT_EQ(g.thumbMaxWidth, 146);
    EXPECT_EQ(g.thumbMaxHeight, 102); // 116.5 - 14 = 102.5, halves to even
}

// The strip shows four cells, so with ten frames it can scroll by 10 - 4 = 6. Selecting frame 3
// moves nothing because it is in view already, while frame 8 scrolls to the end, where frames 7 to
// 10 are shown.
TEST_F(GIFEditTest, FilmStripScrollsToTheSelectionAndClicksSelectTheirRow) {
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        EXPECT_EQ(e.vsbFilm.Max(), 6);
        e.cboFrame.setListIndex(2);
        EXPECT_EQ(e.vsbFilm.Value(), 0);
        e.cboFrame.setListIndex(7);
        EXPECT_EQ(e.vsbFilm.Value(), 6);
        EXPECT_EQ(e.mFilmFirstFrame, 7);
        {
            // A wheel notch moves the strip of four frames by one (three twentieths of the view, at
            // least a frame), over the strip or over its bar.
            const uitest::WheelLines three(3);
            uitest::wheel(e.picFilm.widget(), {5, 5}, {0, 120});
            EXPECT_EQ(e.vsbFilm.Value(), 5);
            EXPECT_EQ(e.mFilmFirstFrame, 6);
            uitest::wheel(e.vsbFilm.widget(), {5, 5}, {0, -120});
            EXPECT_EQ(e.vsbFilm.Value(), 6);
            EXPECT_EQ(e.mFilmFirstFrame, 7);
        }
        const int32_t cellH = e.mFilm.cellHeight;
        // The click is 5 pixels into the third cell. With frame 7 at the top that is frame 9,
        // which is row 8 of the list.
        e.picFilm_MouseUp(1, 0, 60, float(cellH * 2 + 5)); // third cell: frame 9
        EXPECT_EQ(e.cboFrame.ListIndex(), 8);
        // Its cell has the blue box; the first cell's box is erased.
        const int32_t E = e.mFilm.edgeWidth, top3 = e.mFilm.CellTop(3), top1 = e.mFilm.CellTop(1);
        EXPECT_EQ(PixelOf(e.picFilm, E + 40, top3 + 2), 0xFF0000);
        EXPECT_EQ(PixelOf(e.picFilm, E + 40, top1 + 2), e.mFilmBackColor & 0xFFFFFF);
        // Frame numbers stand in the number column, the sprocket holes on both edges.
        EXPECT_EQ(PixelOf(e.picFilm, 19 + 3, 5), 0xFFFFFF);
        EXPECT_EQ(PixelOf(e.picFilm, 19 + 3, 1), 0x000000);
        EXPECT_EQ(PixelOf(e.picFilm, e.picFilm.clientWidthPx() - 4, 5), 0xFFFFFF);
        // The selection is on row 8, so the first step reaches the last frame and the second wraps
        // to the first. Stepping back from there wraps to row 9.
        e.cmdUpDown_Click(1);
        e.cmdUpDown_Click(1);
        EXPECT_EQ(e.cboFrame.ListIndex(), 0); // from the last frame to the first
        e.cmdUpDown_Click(0);
        EXPECT_EQ(e.cboFrame.ListIndex(), 9);
    });
}

// With fewer frames than cells there is nothing to scroll, and a click on an empty cell must leave
// the selection where it was.
TEST_F(GIFEditTest, AShortAnimationLeavesItsLastCellsEmpty) {
    const QString path = Copy("im.gif");
    Open(path, [&](frmQvGIFani &e) {
        EXPECT_EQ(e.vsbFilm.Max(), 0);
        const int32_t cellH = e.mFilm.cellHeight;
        e.cboFrame.setListIndex(1);
        // Cell 4 starts three cell heights down, so 10 pixels more is well inside it. Row 1 is
        // selected beforehand to make a wrong jump to another row visible.
        e.picFilm_MouseUp(1, 0, 60, float(cellH * 3 + 10)); // cell 4: nothing
        EXPECT_EQ(e.cboFrame.ListIndex(), 1);
        const int32_t mid = e.mFilm.CellTop(4) + cellH / 2;
        EXPECT_EQ(PixelOf(e.picFilm, e.picFilm.clientWidthPx() / 2, mid), e.mFilmBackColor & 0xFFFFFF);
        // The thumbnail of a small background stands at its own size, centred in its cell.
        EXPECT_EQ(e.mThumbWidth, 30);
        EXPECT_EQ(e.mThumbHeight, 20);
        e.cmdUpDown_Click(0);
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
    });
    const QString one = Copy("one.gif");
    // With a single frame, stepping forward wraps to the same frame.
    Open(one, [&](frmQvGIFani &e) {
        e.cmdUpDown_Click(1);
        EXPECT_EQ(e.cboFrame.ListIndex(), 0);
    });
}

// ---- palette tools ----------------------------------------------------------------------------------

TEST(GIFaniPalette, ChannelSteps) {
    // The float 0.9f is slightly below 0.9, so 200 times it is 179.999995, which is cut to 179; a
    // product first rounded to float would be 180. The table thus fixes the precision of the
    // calculation as well as the cutting off.
    const float darken = 0.9f, brighten = 1.1f;
    for (auto [in, out] : {std::pair{255, 229}, {200, 179}, {100, 89}, {10, 8}, {0, 0}})
        EXPECT_EQ(frmQvGIFani::ScaleChannel(int16_t(in), darken), out) << in;
    // Cutting off leaves small values as they are, 9 x 1.1 being 9.9 and so 9. At the top the
    // result is held at 255: 232 gives 255.2, and 255 would give 280.
    for (auto [in, out] : {std::pair{9, 9}, {10, 11}, {100, 110}, {232, 255}, {255, 255}, {1, 1}})
        EXPECT_EQ(frmQvGIFani::ScaleChannel(int16_t(in), brighten), out) << in;
    // The second step starts from the cut value: 200 gives 179, and 179 gives 161.1, so 161. One
    // combined factor of 0.81 would give 162.
    EXPECT_EQ(frmQvGIFani::ScaleChannel(frmQvGIFani::ScaleChannel(200, darken), darken), 161);
}

// Undo has to bring back more than the last step: five darkenings of one local palette and one
// brightening of the global palette go back in a single click.
TEST_F(GIFEditTest, DarkenAndBrightenThenUndoRestoresEveryPalette) {
    const QString path = Copy("im.gif");
    Open(path, [&](frmQvGIFani &e) {
        std::vector<int32_t> before;
        // Gathers the global palette and all local ones into one list, so a single comparison
        // shows whether any colour differs.
        auto colours = [&] {
            std::vector<int32_t> v;
            for (int16_t i = 0; i < e.cGIF.GlobalPaletteEntries(); ++i)
                v.push_back(e.cGIF.GlobalPaletteColor(i));
            for (int16_t f = 1; f <= e.mFrameCount; ++f)
                for (int16_t i = 0; i < e.cGIF.LocalPaletteEntries(f); ++i)
                    v.push_back(e.cGIF.LocalPaletteColor(f, i));
            return v;
        };
        before = colours();
        // Frame 2 has a local palette: no question, only its palette changes.
        e.cboFrame.setListIndex(1);
        // One global colour is kept aside to tell a change of the global palette from a change of
        // a local one.
        const int32_t g0 = e.cGIF.GlobalPaletteColor(0);
        for (int i = 0; i < 5; ++i)
            e.cmdPaletteBrightenDarken_Click(1);
        EXPECT_TRUE(Prompts().isEmpty());
        EXPECT_EQ(e.cGIF.GlobalPaletteColor(0), g0);
        EXPECT_NE(colours(), before);
        EXPECT_TRUE(e.mPaletteChanged);
        EXPECT_TRUE(e.cmdPaletteBrightenDarken(2).Enabled());
        // Frame 1 is on the global palette: the question names it.
        e.cboFrame.setListIndex(0);
        // A No must leave the colour as it was. The Yes that follows makes the change on the
        // global palette, which the Undo below has to reverse too.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        e.cmdPaletteBrightenDarken_Click(0);
        EXPECT_EQ(
            Prompts().last(),
            QStringLiteral("Current frame uses global palette.  Proceed to brighten global palette?\r\n"));
        EXPECT_EQ(e.cGIF.GlobalPaletteColor(0), g0);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        e.cmdPaletteBrightenDarken_Click(0);
        EXPECT_NE(e.cGIF.GlobalPaletteColor(0), g0);
        e.cmdPaletteBrightenDarken_Click(2);
        EXPECT_EQ(colours(), before);
        EXPECT_FALSE(e.mPaletteChanged);
        EXPECT_FALSE(e.cmdPaletteBrightenDarken(2).Enabled());
    });
}

TEST_F(GIFEditTest, TheFileSizeReportLeavesNoTemporaryFile) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.ShowCurrentFileSize();
        EXPECT_TRUE(e.lblFileSize.Caption().startsWith(QStringLiteral("File size:  ")));
        EXPECT_TRUE(e.lblFileSize.Caption().endsWith(QStringLiteral(" bytes")));
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "GIFaniMin.tmp"));
    });
}

// ---- recent files --------------------------------------------------------------------------------

TEST_F(GIFEditTest, RecentListRules) {
    // After opening a, adding b and then a again must leave a, b and nothing more: a known path
    // moves to the top instead of being entered twice.
    const QString a = Copy("one.gif"), b = Copy("im.gif");
    Open(a, [&](frmQvGIFani &e) {
        e.AddToGIFaniHistory(b);
        e.AddToGIFaniHistory(a);
        EXPECT_EQ(gFileHistoryGIFani[0], a);
        EXPECT_EQ(gFileHistoryGIFani[1], b);
        EXPECT_TRUE(gFileHistoryGIFani[2].isEmpty()); // A, B, A: the lower entry moved up, never twice
        EXPECT_EQ(e.mnuFileHistoryGIFani(1).Caption(), QStringLiteral("&1 ") + ShortenPathForDisplay(a, 80));
        e.AddToGIFaniHistory(a);
        EXPECT_TRUE(gFileHistoryGIFani[3].isEmpty());
        // Files of the private temporary folder stay out.
        e.AddToGIFaniHistory(gTempFolder + "tmpResizedIntermediary.tmp");
        EXPECT_EQ(gFileHistoryGIFani[0], a);
        // An empty first key takes the path, and its entry further down leaves the list.
        WriteIniString("File History GIFani", "1.", "", Ini());
        // Only the ini file was changed just before, not the array in memory. The result shows
        // that the list is worked out from the file: b takes the empty first place, and a, whose
        // key was emptied, does not come back.
        e.AddToGIFaniHistory(b);
        EXPECT_EQ(gFileHistoryGIFani[0], b);
        EXPECT_TRUE(gFileHistoryGIFani[1].isEmpty());
        // A recent file that is gone: the message, and the entry stays.
        QFile::remove(b);
        e.mnuFileHistoryGIFani_Click(1);
        EXPECT_EQ(Prompts().last(), b + QStringLiteral("\r\nFile not found."));
        EXPECT_EQ(gFileHistoryGIFani[0], b);
        // The third entry is empty, so the click opens nothing and the file stays.
        e.mnuFileHistoryGIFani_Click(3);
        EXPECT_EQ(e.mFileSpec, a);
    });
}

// The main list is full with eight entries beforehand. Opening b from the menu twice enters it
// once: it stands first, the old first entry is second, and the old eighth has dropped out. The
// file given to the window at the start, a, does not appear.
TEST_F(GIFEditTest, OpeningEntersTheMainFileHistory) {
    const QString a = Copy("one.gif"), b = Copy("im.gif");
    for (int i = 1; i <= 8; ++i)
        WriteIniString("File History", QString::number(i) + ".", QStringLiteral("/x/%1.png").arg(i), Ini());
    Open(a, [&](frmQvGIFani &e) {
        ui::DialogService::PushPath(b);
        e.mnuAnimatedGIFOpen_Click();
        ui::DialogService::PushPath(b);
        e.mnuAnimatedGIFOpen_Click();
    });
    EXPECT_EQ(ReadIniString("File History", "1.", "", Ini()), b);
    EXPECT_EQ(ReadIniString("File History", "2.", "", Ini()), QStringLiteral("/x/1.png"));
    EXPECT_EQ(ReadIniString("File History", "8.", "", Ini()), QStringLiteral("/x/7.png"));
}

// ---- saving ----------------------------------------------------------------------------------------

TEST_F(GIFEditTest, SavedFilesAreReadByGifsicleAndGiftextWithTheFramesShown) {
    // Other programs read the saved file, so a mistake shared by the project's own reader and
    // writer cannot hide itself. The final comparison of coalesced frames checks that palette
    // repairs before saving change nothing visible.
    for (const char *name : {"disposals.gif", "im.gif", "interlaced.gif", "transp.gif"}) {
        const QString path = Copy(name);
        const QString out = gDataFolder + QStringLiteral("saved_") + QString::fromLatin1(name);
        Open(path, [&](frmQvGIFani &e) {
            ui::DialogService::PushPath(out);
            // Set beforehand so that the later check for no unsaved changes shows that saving
            // cleared the flag.
            e.mChangesCommitted = true;
            e.mnuAnimatedGIFSave_Click();
            EXPECT_EQ(ui::DialogService::LastFileRequest().fileName,
                      ParseFilePath(path, 5) + QStringLiteral("_X.gif"));
            const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
            EXPECT_EQ(r.kind, ui::FileDialogRequest::Kind::Save);
            EXPECT_EQ(r.patterns, QStringList{QStringLiteral("*.gif")});
            EXPECT_EQ(r.defaultExt, QStringLiteral("gif"));
            EXPECT_TRUE(r.overwritePrompt);
            EXPECT_EQ(e.mFileSpec, out);
            EXPECT_FALSE(e.HasUnsavedChanges());
            EXPECT_EQ(gFileHistoryGIFani[0], out);
        });
        bool ok = false;
        const QString info = QString::fromLocal8Bit(Tool("gifsicle", {"--info", out}, &ok));
        ASSERT_TRUE(ok) << name;
        EXPECT_FALSE(info.contains("warning")) << info.toStdString();
        const QString orig = QString::fromLocal8Bit(Tool("gifsicle", {"--info", path}));
        // In transp.gif yellow is the transparent entry of every frame but only frame 3 has yellow
        // pixels: the repair removes the entry from the frames that show none (nothing they show
        // changes, as the coalesced frames below confirm), and frame 3 keeps its transparency.
        const bool unusedTransparency = QString::fromLatin1(name) == QLatin1String("transp.gif");
        // Compares how often each word occurs in gifsicle's report on the saved and on the
        // original file, which shows a lost delay, disposal, transparency or loop setting without
        // depending on the layout of the report.
        for (const char *key : {"delay", "disposal", "transparent", "loop count", "loop forever"}) {
            if (!(unusedTransparency && QLatin1String(key) == QLatin1String("transparent"))) {
                EXPECT_EQ(info.count(key), orig.count(key)) << name << " " << key << "\n"
                                                            << info.toStdString();
            }
        }
        if (unusedTransparency) {
            EXPECT_TRUE(info.contains(QStringLiteral("image #2 10x10 at 20,10 transparent 0")))
                << info.toStdString();
        }
        // The model keeps one comment for the animation (ImageMagick repeats it before every frame).
        EXPECT_EQ(info.count("comment made by"), 1) << info.toStdString();
        // The repair moved every transparent entry to index 0, after the removals that renumber.
        EXPECT_EQ(info.count(QStringLiteral("transparent ")), info.count(QStringLiteral("transparent 0")))
            << info.toStdString();
        Tool("giftext", {out}, &ok);
        EXPECT_TRUE(ok) << name;
        EXPECT_EQ(CoalescedRGB(out), CoalescedRGB(path)) << name;
    }
}

// The target folder does not exist, so the write fails. The window must then keep its old file
// name and still count as changed, which the question at closing confirms.
TEST_F(GIFEditTest, AFailedSaveKeepsTheFlagsAndSays) {
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        const QString out = gDataFolder + "no/such/folder/x.gif";
        e.mChangesCommitted = true;
        ui::DialogService::PushPath(out);
        e.mnuAnimatedGIFSave_Click();
        EXPECT_EQ(Prompts().last(), "Failed to save to " + out + ": No such file or directory")
            << "the path named once";
        EXPECT_TRUE(e.mChangesCommitted);
        EXPECT_EQ(e.mFileSpec, path);
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        EXPECT_FALSE(e.UnloadWith(ui::vbFormControlMenu));
        EXPECT_EQ(Prompts().last(), QStringLiteral("You have not saved changes yet.  Proceed still?\r\n"));
        // Cleared so that the window has no unsaved changes left when it closes after this block.
        e.mChangesCommitted = false;
    });
}

// ---- main buttons ----------------------------------------------------------------------------------

TEST_F(GIFEditTest, ButtonsWithOneFrameAndWithNone) {
    const QString one = Copy("one.gif");
    Companion("frmQvGIFaniAnimateLargeScn", [] { gDialogString2 = QStringLiteral("large player"); });
    Open(one, [&](frmQvGIFani &e) {
        for (int16_t i : {14, 16}) {
            e.cmdGIFaniMain_Click(i);
            EXPECT_EQ(Prompts().last(), QStringLiteral("There is only a single frame in this file.")) << i;
        }
        EXPECT_FALSE(e.Timer1.Enabled());
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        e.cmdGIFaniMain_Click(15);
        // Still empty after a No, so the large player was not opened; the Yes below is what opens
        // it.
        EXPECT_TRUE(gDialogString2.isEmpty());
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        e.cmdGIFaniMain_Click(15);
        EXPECT_EQ(gDialogString2, QStringLiteral("large player"));
        EXPECT_EQ(gFileToOpen, one);
        // Without frames only Exit acts.
        e.ClearAnimation();
        // Clearing the animation and setting the count to 0 gives a window without frames. Buttons
        // 0 to 18 must then stay silent, and only 19 still asks its question and closes.
        e.mFrameCount = 0;
        ui::MsgBoxService::ClearLog();
        for (int16_t i = 0; i < 19; ++i)
            e.cmdGIFaniMain_Click(i);
        EXPECT_TRUE(Prompts().isEmpty());
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        e.cmdGIFaniMain_Click(19);
        EXPECT_FALSE(e.IsLoaded());
    });
}

// The message must follow what happened to the clipboard. The first copy is read back; for the
// second the clipboard is simulated as held by another window, and the failure has to be reported.
TEST_F(GIFEditTest, CopyToClipboardSaysSoOnlyWhenTheBitmapIsThere) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(1);
        e.cboBgdPattern.setListIndex(3);
        e.cmdGIFaniMain_Click(12);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Copied to clipboard sucessfully."));
        // The clipboard is closed again before the next copy, which has to open it itself.
        ASSERT_TRUE(sys::OpenClipboard(0));
        sys::ClipImage img;
        EXPECT_TRUE(sys::GetClipboardImage(img));
        sys::CloseClipboard();
        // 20 x 10 is the size of frame 2, while the background is 40 x 30, so the copy holds the
        // frame alone.
        EXPECT_EQ(img.width, 20); // the frame's own rectangle
        EXPECT_EQ(img.height, 10);
        e.cboBgdPattern.setListIndex(0);
        sys::SimulateClipboardHeldByOtherWindow(77);
        e.cmdGIFaniMain_Click(12);
        // The simulated holder is released straight away, so it does not reach into later tests.
        sys::SimulateClipboardHeldByOtherWindow(0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Failed to copy the frame to the clipboard."));
    });
}

TEST_F(GIFEditTest, TheBrowserViewWritesItsPageAndNeedsAHandler) {
    const QString path = Copy("ten.gif");
    QString opened;
    // Finder and opener are shared by all editor windows, not held by this one, so the old
    // functions are kept here and put back below. The replacements also keep the test from
    // starting a real browser.
    auto savedFinder = frmQvGIFani::BrowserFinder();
    auto savedOpener = frmQvGIFani::BrowserOpener();
    frmQvGIFani::BrowserOpener() = [&](const QString &, const QString &page) {
        opened = page;
        return true;
    };
    Open(path, [&](frmQvGIFani &e) {
        // An empty name means that no browser is associated. The window must then report it and
        // not call the opener, which would have filled opened.
        frmQvGIFani::BrowserFinder() = [](const QString &) { return QString(); };
        e.cmdGIFaniMain_Click(14);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Cannot not find associated browser"));
        EXPECT_TRUE(opened.isEmpty());
        frmQvGIFani::BrowserFinder() = [](const QString &) { return QStringLiteral("firefox.desktop"); };
        e.cmdGIFaniMain_Click(14);
        EXPECT_EQ(opened, e.mBrowserPageFile);
        QFile page(e.mBrowserPageFile);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<IMG SRC=\"") + e.mBrowserImageFile +
                                  QStringLiteral("\"  border=0>\r\n")));
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("<HTML><BODY>\r\n<table width='100%', height='100%'>\r\n")));
        // The page shows a copy of the animation, not the opened file, so the copy is compared
        // frame by frame with the original.
        EXPECT_EQ(giftest::CoalescedRGB(e.mBrowserImageFile), giftest::CoalescedRGB(path));
    });
    frmQvGIFani::BrowserFinder() = savedFinder;
    frmQvGIFani::BrowserOpener() = savedOpener;
    // Checked after the window has closed: until then the browser may still need the page and its
    // image, so they may go only at the end.
    EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpAnimateInBrs.htm"));
    EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpIEBrsShow.gif"));
}

TEST_F(GIFEditTest, HelpOpensContextTopicOrSaysTheFileIsMissing) {
    const QString path = Copy("one.gif");
    uintptr_t topic = 0;
    // The handler keeps the data value only when the command asks for a context topic; any other
    // command gives 0 and would fail the check below.
    ui::setHtmlHelpHandler([&](uint32_t, const QString &, uint32_t cmd, uintptr_t data) {
        topic = cmd == ui::HH_HELP_CONTEXT ? data : 0;
        return 1;
    });
    Open(path, [&](frmQvGIFani &e) {
        e.mnuHelpSub_Click(0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Quillora.chm missing in current folder."));
        makeFile("Quillora.chm");
        e.mnuHelpSub_Click(0);
        EXPECT_EQ(topic, 1001u);
    });
    // The handler refers to the local variable topic, so it must be removed before the test
    // returns.
    ui::setHtmlHelpHandler(nullptr);
}

// Opening the menu is what sets its entries enabled or disabled, so mnuInquiry_Click is called
// again after the frames are gone and before the entries are checked.
TEST_F(GIFEditTest, InquiryMenu) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.mnuInquiry_Click();
        EXPECT_TRUE(e.mnuInquirySub(0).Enabled());
        e.mnuInquirySub_Click(0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Color count of current frame:  2   "));
        e.mnuInquirySub_Click(5);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Version:   89a\r\n"));
        e.mnuInquirySub_Click(6);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Pixel Aspect Ratio: ") +
                                        QString::number(double(e.cGIF.PixelAspectRatio())) +
                                        QStringLiteral("\r\n"));
        e.ClearAnimation();
        e.mFrameCount = 0;
        e.mnuInquiry_Click();
        for (int16_t i : {0, 2, 3, 5, 6})
            EXPECT_FALSE(e.mnuInquirySub(i).Enabled()) << i;
    });
}

// ---- hand-overs ------------------------------------------------------------------------------------

TEST_F(GIFEditTest, ThePaletteEditorsResultIsReloadedWithTheFrameSelectionBack) {
    const QString path = Copy("ten.gif");
    QString seenFrame, seenTop;
    Companion("frmQvGIFaniEditPalette", [&] {
        seenFrame = gDialogString;
        seenTop = gDialogString2;
        gDialogString.clear();
        gDialogString2.clear();
        clsGIF g;
        ASSERT_EQ(g.LoadFromGIFFile(gFileToOpen), 0);
        g.setFrameDelay(1, 77);
        QFile::remove(gFileToOpen);
        ASSERT_TRUE(g.Save(gFileToOpen));
        gDialogString = QStringLiteral("1");
    });
    Open(path, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(7);
        // Leaves an uncommitted palette change behind, so that the checks below can show it became
        // part of the committed changes, with its own flag and Undo cleared.
        e.cmdPaletteBrightenDarken_Click(1);
        e.cmdGIFaniMain_Click(10);
        // The palette window gets the frame counted from 1, so row 7 is handed over as "8"; the
        // strip position 6 is passed as it stands.
        EXPECT_EQ(seenFrame, QStringLiteral("8"));
        EXPECT_EQ(seenTop, QStringLiteral("6"));
        EXPECT_EQ(e.cGIF.FrameDelay(1), 77);
        EXPECT_EQ(e.cboFrame.ListIndex(), 7);
        EXPECT_EQ(e.vsbFilm.Value(), 6);
        EXPECT_TRUE(e.mChangesCommitted);
        EXPECT_FALSE(e.mPaletteChanged);
        EXPECT_FALSE(e.cmdPaletteBrightenDarken(2).Enabled());
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpEditPalette.tmp"));
        e.mChangesCommitted = false;
    });
}

TEST_F(GIFEditTest, ACompanionThatChangesNothingLeavesTheAnimationAlone) {
    const QString path = Copy("ten.gif");
    for (const char *name : {"frmQvGIFaniEditPalette", "frmQvGIFaniChangeBPP", "frmQvGIFaniSupImpOrAddBkgd"})
        Companion(QString::fromLatin1(name), [] {
            QFile::remove(gFileToOpen);
            gDialogString.clear();
            gFileToOpen.clear();
        });
    Open(path, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(3);
        for (int16_t i : {10, 8, 3, 4}) {
            e.cmdGIFaniMain_Click(i);
            EXPECT_EQ(e.cboFrame.ListIndex(), 3) << i;
            EXPECT_FALSE(e.HasUnsavedChanges()) << i;
        }
        // Covers all four hand-overs at once: none may leave a file in the temporary folder.
        EXPECT_TRUE(QDir(gTempFolder).entryList(QDir::Files).isEmpty());
    });
}

TEST_F(GIFEditTest, TheColourDepthDialogAndTheSuperimposeDialogHandBackTheirResults) {
    const QString path = Copy("ten.gif");
    auto rewrite = [](int16_t delay) {
        return [delay] {
            clsGIF g;
            ASSERT_EQ(g.LoadFromGIFFile(gFileToOpen), 0);
            g.setFrameDelay(2, delay);
            ASSERT_TRUE(g.Save(gFileToOpen));
            gDialogString = QStringLiteral("1");
        };
    };
    Companion("frmQvGIFaniChangeBPP", rewrite(33));
    QString handedIndex;
    Companion("frmQvGIFaniSupImpOrAddBkgd", [&, rewrite] {
        handedIndex = gDialogString2;
        rewrite(44)();
    });
    Open(path, [&](frmQvGIFani &e) {
        e.cboFrame.setListIndex(1);
        e.cmdGIFaniMain_Click(8);
        EXPECT_EQ(e.cGIF.FrameDelay(2), 33);
        EXPECT_EQ(e.cboFrame.ListIndex(), 1);
        EXPECT_TRUE(e.mChangesCommitted);
        e.cmdGIFaniMain_Click(4);
        EXPECT_EQ(gDialogMode, 2);
        // The superimpose window gets the list row, counted from 0: "1" stands for frame 2, unlike
        // the palette window, which is handed the frame number.
        EXPECT_EQ(handedIndex, QStringLiteral("1"));
        EXPECT_EQ(e.cGIF.FrameDelay(2), 44);
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpChangeBPP.tmp"));
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpBlendIn.tmp"));
        e.mChangesCommitted = false;
    });
}

TEST_F(GIFEditTest, PanelsThatCannotSaveTheirUndoBackupStayClosed) {
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        // A folder in the backup's place: it cannot be written.
        ASSERT_TRUE(QDir().mkpath(e.mRestoreFile));
        // These three buttons open panels that depend on the backup. After the refusal the main
        // panel must still be showing, and the background choice must not have moved yet.
        for (int16_t i : {7, 11, 9}) {
            ui::MsgBoxService::ClearLog();
            e.cmdGIFaniMain_Click(i);
            EXPECT_EQ(Prompts(),
                      QStringList{QStringLiteral("Failed to save backup for undo; operation cancelled.")})
                << i;
            EXPECT_TRUE(e.fraOperation(0).Visible()) << i;
            EXPECT_EQ(e.cboBgdPattern.ListIndex(), 0) << i;
        }
        // With the folder out of the way the same button works, which shows that the backup alone
        // had blocked it. This panel also sets the background choice to row 1.
        QDir().rmdir(e.mRestoreFile);
        e.cmdGIFaniMain_Click(11);
        EXPECT_TRUE(e.fraOperation(3).Visible());
        EXPECT_EQ(e.cboBgdPattern.ListIndex(), 1);
        EXPECT_EQ(e.cboEditSeries(2).ListCount(), 10);
        EXPECT_FALSE(e.cmdEditImageSeries(10).Enabled());
        EXPECT_TRUE(QFileInfo::exists(e.mRestoreFile));
        // Playing from this panel, StopAnimation stops it through its own Stop.
        e.cmdEditImageSeries_Click(11);
        EXPECT_TRUE(e.Timer1.Enabled());
        e.StopAnimation();
        EXPECT_FALSE(e.Timer1.Enabled());
        EXPECT_TRUE(e.cmdEditImageSeries(11).Visible());
    });
    // The backup lasts as long as the window and is gone once it has closed.
    EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpRestore.tmp"));
}

// The earlier animation is not kept when a reload fails. The count must drop to 0, so that
// commands such as Play find nothing to work on and the timer stays off.
TEST_F(GIFEditTest, AReloadOfAFileThatNoLongerLoadsLeavesNoFrames) {
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        EXPECT_FALSE(e.ReloadAnimation(gDataFolder + "missing.gif", false));
        EXPECT_EQ(e.mFrameCount, 0);
        e.cmdGIFaniMain_Click(16);
        EXPECT_FALSE(e.Timer1.Enabled());
    });
}

// ---- Modify settings ------------------------------------------------------------------------------

TEST_F(GIFEditTest, ModifySettingsShowsTheFrameAndSetsOneItem) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        // 250 lies above the highest delay in the list, so the panel shows 180 and the Set below
        // writes 180. Undo later has to bring back 250, a value that the list could not give.
        e.cGIF.setFrameDelay(2, 250);
        e.cboFrame.setListIndex(1);
        e.cmdGIFaniMain_Click(9);
        ASSERT_TRUE(e.fraOperation(2).Visible());
        EXPECT_FALSE(e.cmdModifySettings(1).Enabled());
        EXPECT_EQ(e.cboDelay->Text(), QStringLiteral("180"));
        EXPECT_EQ(e.cboDisposal->Text(), QStringLiteral("To background"));
        EXPECT_EQ(e.cboPosLeft->Text(), QStringLiteral("5"));
        EXPECT_EQ(e.cboPosLeft->ListCount(), 21); // "0" .. width - 20
        EXPECT_TRUE(e.cboPosLeft->Enabled());
        EXPECT_EQ(e.cboPosTop->ListCount(), 1); // 30 pixels high: only "0"
        EXPECT_FALSE(e.cboPosTop->Enabled());
        EXPECT_EQ(e.lblSettings(4).Caption(), QStringLiteral("Transparent:   Y"));
        EXPECT_TRUE(e.picFrameTransparentColor->Visible());
        EXPECT_EQ(e.txbLoops->Text(), QStringLiteral("3"));
        EXPECT_EQ(e.txbModifyComment->Text(), QStringLiteral("made by gifsicle"));
        // Delay only, current frame: 180 is written.
        e.cboScopeModifySettingsSpecificItem->setListIndex(1);
        // No answer is queued here; the scripted message box then replies in a way that lets the
        // change proceed.
        e.cmdModifySettings_Click(0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Proceed to change setting of current frame?"));
        EXPECT_EQ(e.cGIF.FrameDelay(2), 180);
        // Frame 1 keeps its 10, which shows that the change was limited to the current frame.
        EXPECT_EQ(e.cGIF.FrameDelay(1), 10);
        EXPECT_TRUE(e.cmdModifySettings(1).Enabled());
        EXPECT_TRUE(e.mPanelChanged);
        EXPECT_TRUE(e.cboFrameData.List(1).contains(QStringLiteral("Delay: 180    ")));
        // Loops only writes the animation's loop count whatever the scope.
        e.txbLoops->setText(QStringLiteral("7"));
        e.cboScopeModifySettingsSpecificItem->setListIndex(7);
        e.cboScopeModifySettings->setListIndex(0);
        e.cmdModifySettings_Click(0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Proceed to change settings of all frames?"));
        EXPECT_EQ(e.cGIF.NetscapeLoops(), 7);
        // Set twice, then Undo: back at the opening state, the panel still open.
        e.cmdModifySettings_Click(1);
        EXPECT_EQ(e.cGIF.FrameDelay(2), 250);
        EXPECT_EQ(e.cGIF.NetscapeLoops(), 3);
        EXPECT_FALSE(e.mPanelChanged);
        EXPECT_FALSE(e.cmdModifySettings(1).Enabled());
        EXPECT_TRUE(e.fraOperation(2).Visible());
        EXPECT_EQ(e.cboFrame.ListIndex(), 1);
        e.cmdModifySettings_Click(5);
        EXPECT_TRUE(e.fraOperation(0).Visible());
        // The Undo also switched its button off, and closing without that sign commits nothing.
        EXPECT_FALSE(e.HasUnsavedChanges()); // nothing kept
        EXPECT_EQ(e.txbLoops->Text(), QStringLiteral("0"));
    });
}

// Goes through the refusals first and then both directions of the palette change on one file, so
// each step starts from the state that the one before left behind.
TEST_F(GIFEditTest, ModifySettingsRefusalsAndThePaletteScope) {
    const QString path = Copy("im.gif");
    Open(path, [&](frmQvGIFani &e) {
        e.cmdGIFaniMain_Click(9);
        // The current frame is on the global palette: its sorted flag cannot change alone.
        e.cboScopeModifySettingsSpecificItem->setListIndex(6);
        e.cboPaletteSorted->setListIndex(1);
        e.cmdModifySettings_Click(0);
        EXPECT_TRUE(Prompts().last().startsWith(
            QStringLiteral("You have selected to change setting of a single frame only;\r\n")));
        // Undo still disabled shows that the refusal came before anything was written.
        EXPECT_FALSE(e.cmdModifySettings(1).Enabled());
        // A position beyond the background is refused before anything changes.
        e.cboScopeModifySettingsSpecificItem->setListIndex(3);
        // The list itself offers only positions inside the background, so a row has to be added to
        // reach the refusal.
        e.cboPosLeft->AddItem(QStringLiteral("999"));
        e.cboPosLeft->setListIndex(e.cboPosLeft->ListCount() - 1);
        e.cmdModifySettings_Click(0);
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("Frame 1    [Left, Top] position reaches background width and/or height."));
        // All frames to local palettes: the global palette goes.
        e.cboScopeModifySettings->setListIndex(0);
        e.cboScopeModifySettingsSpecificItem->setListIndex(4);
        e.cboPaletteScope->setListIndex(1);
        e.cmdModifySettings_Click(0);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Sure to change all frames to use local palette only?"));
        // All frames now have local palettes, so the global one has no user left and goes together
        // with its entry count.
        EXPECT_FALSE(e.cGIF.GlobalPaletteExists());
        EXPECT_EQ(e.cGIF.GlobalPaletteEntries(), 0);
        for (int32_t i = 0; i < e.cboFrameData.ListCount(); ++i)
            EXPECT_TRUE(e.cboFrameData.List(i).contains(QStringLiteral("Local-"))) << i;
        // No answer changes nothing.
        e.cboPaletteScope->setListIndex(0);
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        e.cmdModifySettings_Click(0);
        EXPECT_FALSE(e.cGIF.GlobalPaletteExists());
        // Back to the global palette for all frames.
        e.cmdModifySettings_Click(0);
        EXPECT_TRUE(e.cGIF.GlobalPaletteExists());
        for (int16_t f = 1; f <= e.mFrameCount; ++f)
            EXPECT_FALSE(e.cGIF.LocalPaletteUsed(f)) << f;
        // Close with a Set in effect commits it.
        e.cmdModifySettings_Click(5);
        EXPECT_TRUE(e.mChangesCommitted);
        e.mChangesCommitted = false;
    });
}

// A refused key comes back as 0, which drops the character, and a digit comes back unchanged.
// Emptying the box goes through its change handler, which puts "0" in, so the box never stays
// blank.
TEST_F(GIFEditTest, TheLoopBoxTakesDigitsOnly) {
    const QString path = Copy("one.gif");
    Open(path, [&](frmQvGIFani &e) {
        int16_t k = 'a';
        e.txbLoops_KeyPress(k);
        EXPECT_EQ(k, 0);
        k = '5';
        e.txbLoops_KeyPress(k);
        EXPECT_EQ(k, '5');
        e.txbLoops->setText(QString());
        EXPECT_EQ(e.txbLoops->Text(), QStringLiteral("0"));
        e.picFrameTransparentColor_Click();
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("Transparency setting can be modified at Edit Palette screen."));
    });
}

// Compares a whole line character by character, spacing included. Colour, index and entry count
// are read from the animation, so only the layout and wording are fixed here.
TEST_F(GIFEditTest, TheDataListLine) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &e) {
        const int32_t tc = e.cGIF.FrameTransparentColor(2);
        const int16_t entries = e.cGIF.GlobalPaletteEntries();
        int16_t size = 0;
        PaletteSizeForColorCount(entries, size);
        const QString palette = QStringLiteral("Global-") + QString::number(entries) +
                                (entries < size ? QStringLiteral(" (as %1)").arg(size) : QString());
        EXPECT_EQ(e.FrameDataLine(2),
                  QStringLiteral("2    20x10  [5, 5]    Delay: 20    Transp: Y  At %1 / RGB(%2,%3,%4)    To "
                                 "background    ")
                          .arg(e.cGIF.FrameTransparentColorIndex(2))
                          .arg(tc & 0xFF)
                          .arg((tc >> 8) & 0xFF)
                          .arg((tc >> 16) & 0xFF) +
                      palette + QStringLiteral("    I'laced: N"));
        EXPECT_TRUE(e.mAnyTransparency);
        EXPECT_TRUE(e.FrameDataLine(3).contains(QStringLiteral("(No transp color)    To previous    ")));
        // Frame 3 is switched to a local palette of 5 entries directly in the model, to get a
        // count that is not a power of two.
        e.cGIF.setLocalPaletteUsed(3, true);
        e.cGIF.setLocalPaletteEntries(3, 5);
        EXPECT_TRUE(e.FrameDataLine(3).contains(QStringLiteral("Local-5 (as 8)    ")));
    });
    // The size is the next power of two, at least 2: 1 gives 2, 5 gives 8, 16 stays 16, and 17
    // already needs 32.
    for (auto [count, size] :
         {std::pair{1, 2}, {2, 2}, {3, 4}, {5, 8}, {9, 16}, {16, 16}, {17, 32}, {129, 256}}) {
        int16_t s = 0;
        EXPECT_EQ(PaletteSizeForColorCount(count, s), size) << count;
    }
}

// The window is measured in twips and its contents in pixels, 15 twips to one: 150 more in width
// is 10 pixels for the display, and 300 more in height is 20 for the display and the film strip.
TEST_F(GIFEditTest, TheLayoutGrowsWithTheWindowAndKeepsItsMinimumSize) {
    const QString path = Copy("ten.gif");
    Open(path, [&](frmQvGIFani &e) {
        const double w0 = e.picDispBase.Width(), h0 = e.picDispBase.Height(), film0 = e.picFilm.Height();
        e.Move(e.Left(), e.Top(), 12000 + 150, 9030 + 300);
        e.Form_Resize();
        EXPECT_DOUBLE_EQ(e.picDispBase.Width(), w0 + 10);
        EXPECT_DOUBLE_EQ(e.picDispBase.Height(), h0 + 20);
        EXPECT_DOUBLE_EQ(e.picFilm.Height(), film0 + 20);
        // The right edges of the step buttons and the display must stay in line, and the frame
        // list must keep its gap of 3 below the display, whatever the size.
        EXPECT_DOUBLE_EQ(e.cmdUpDown(1).Left() + e.cmdUpDown(1).Width(),
                         e.picDispBase.Left() + e.picDispBase.Width());
        EXPECT_DOUBLE_EQ(e.cboFrameData.Top(), e.picDispBase.Top() + e.picDispBase.Height() + 3);
        EXPECT_EQ(e.mFilm.cellHeight, e.picFilm.clientHeightPx() / 4);
        // Both values are under the minimum, so the resize handler has to bring the window back to
        // 12000 x 9030.
        e.Move(e.Left(), e.Top(), 9000, 6000);
        e.Form_Resize();
        EXPECT_DOUBLE_EQ(e.Width(), 12000);
        EXPECT_DOUBLE_EQ(e.Height(), 9030);
    });
}

// With an animation open, the editor, its panels and the windows it opens on the animation show
// their texts whole: the frame data lines, the colour-depth and background lists, the counts.
TEST_F(GIFEditTest, TheEditorAndItsWindowsShowTheirTextsWholeWithAnAnimationOpen) {
    const QString path = Copy("transp.gif");
    QStringList cut, seen;
    // Pending events are processed first, so the layout is settled before texts are measured.
    // Every window is noted in seen, so one that failed to open cannot pass as having no cut
    // texts.
    auto measure = [&](ui::Form &f, const QString &as) {
        QCoreApplication::processEvents();
        seen << as;
        for (const QString &c : uitest::CutTexts(f.window()))
            cut << as + QLatin1Char('.') + c;
    };
    // The driver runs for the editor and again, nested, for each window that the editor opens.
    // Those are measured and unloaded at once, so that the button click that opened them can
    // return.
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto *e = dynamic_cast<frmQvGIFani *>(&f);
        if (!e) {
            measure(f, f.Name());
            f.Unload();
            return;
        }
        ASSERT_GT(e->cboFrameData.ListCount(), 0);
        measure(*e, e->Name());
        // The resize, minimize, settings, series and difference panels.
        for (int16_t panel : {6, 7, 9, 11, 13}) {
            e->cmdGIFaniMain_Click(panel);
            measure(*e, QStringLiteral("%1 panel %2").arg(e->Name()).arg(panel));
            // Returns to the main panel before the next button, so the panels are measured one at
            // a time.
            e->ShowOperationPanel(0);
        }
        // The palette, colour-depth, superimpose, background, frame image and large-screen windows,
        // and the data summary.
        for (int16_t window : {10, 8, 3, 4, 5, 15})
            e->cmdGIFaniMain_Click(window);
        e->cmdListDataSummary_Click();
        e->mChangesCommitted = false;
    });
    gDialogString = path;
    gDialogString2.clear();
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    // Six names for seven openings, because buttons 3 and 4 lead to the same window.
    for (const char *w : {"frmQvGIFaniEditPalette", "frmQvGIFaniChangeBPP", "frmQvGIFaniSupImpOrAddBkgd",
                          "frmQvGIFaniEditImage", "frmQvGIFaniAnimateLargeScn", "frmQvGIFaniDataSummary"})
        EXPECT_TRUE(seen.contains(QLatin1String(w))) << w << " " << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// Escape leaves every operation panel open (its Close returns only to the main panel) and, from the
// main panel, ends the session as Exit does, after its question. The windows the editor opens on
// the animation leave at Escape as their Close or Exit buttons do.
TEST_F(GIFEditTest, EscapeLeavesThePanelsOpenAndTheWindowsAsTheirCloseOrExitDoes) {
    // The two lists are compared at the end: opened takes each window that came up, and
    // leftByEscape those that were gone after the key alone.
    const QString path = Copy("transp.gif");
    QStringList opened, leftByEscape;
    const auto escape = [] {
        uitest::pressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QCoreApplication::processEvents();
    };
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto *e = dynamic_cast<frmQvGIFani *>(&f);
        if (!e) {
            opened << f.Name();
            uitest::activate(f);
            escape();
            // A window that ignored the key is unloaded here, so the run can continue; it is then
            // missing from leftByEscape, and the comparison at the end fails.
            if (f.IsLoaded())
                f.Unload();
            else
                leftByEscape << f.Name();
            return;
        }
        uitest::activate(*e);
        // The resize, minimize, settings, series and difference panels.
        for (int16_t button : {6, 7, 9, 11, 13}) {
            e->cmdGIFaniMain_Click(button);
            // Finds the panel that the button opened instead of assuming its number. A result of 0
            // means that none came up, and the key would then be tested against the main panel.
            int16_t panel = 0;
            for (int16_t i = 1; i <= 5; ++i)
                if (e->fraOperation(i).Visible())
                    panel = i;
            ASSERT_GT(panel, 0) << button;
            escape();
            ASSERT_TRUE(e->IsLoaded()) << button;
            EXPECT_TRUE(e->fraOperation(panel).Visible()) << button;
            EXPECT_FALSE(e->fraOperation(0).Visible()) << button;
            e->ShowOperationPanel(0);
        }
        // The palette, colour-depth, superimpose, background, frame image and large-screen windows.
        for (int16_t button : {10, 8, 3, 4, 5, 15})
            e->cmdGIFaniMain_Click(button);
        // With all three flags cleared, Escape has to bring the plain exit question and not the
        // one about unsaved changes.
        e->mChangesCommitted = e->mPanelChanged = e->mPaletteChanged = false;
        uitest::activate(*e);
        ui::MsgBoxService::ClearLog();
        // First a No, which must keep the window loaded, then a Yes further down, which must close
        // it.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        escape();
        ASSERT_TRUE(e->IsLoaded());
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Exit the Animated GIF Main Screen?")});
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        escape();
        EXPECT_FALSE(e->IsLoaded());
    });
    gDialogString = path;
    gDialogString2.clear();
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    EXPECT_EQ(opened.size(), 6) << opened.join(QLatin1Char(' ')).toStdString();
    // The same names in the same order: each of the six windows left at Escape itself and not
    // through the unload above.
    EXPECT_EQ(leftByEscape, opened);
}

// At the window's smallest size the frame data list is as wide as the layout makes it and still
// shows a long line whole in its closed box (condensed as far as the line needs).
TEST_F(GIFEditTest, TheFrameDataListShowsALongLineWholeAtTheSmallestWindow) {
    // Builds a file whose data lines are long: three-digit positions and delay, transparency, a
    // long disposal name and interlacing.
    const QString path = gDataFolder + QStringLiteral("placed.gif");
    bool made = false;
    Tool(QStringLiteral("gifsicle"),
         {"--no-warnings", "--interlace", "--logical-screen", "640x480", "--position", "520,400", "--delay",
          "100", "--disposal", "background", "--transparent", "0", Fixture("ten.gif"), "-o", path},
         &made);
    ASSERT_TRUE(made);
    Open(path, [&](frmQvGIFani &e) {
        // Asks for less than the minimum, so the window settles at its smallest width, which is
        // checked before the list is measured.
        e.Move(e.Left(), e.Top(), 9000, 6000);
        e.Form_Resize();
        QCoreApplication::processEvents();
        ASSERT_DOUBLE_EQ(e.Width(), 12000);
        // Row 9 is frame 10, whose number takes two digits and makes the line longer still.
        const QString line = e.cboFrameData.List(9);
        // The line at its normal width must exceed the room in the closed box. If it fitted
        // anyway, the check for cut texts below would prove nothing about the condensing.
        ASSERT_GT(e.cboFrameData.widget()->fontMetrics().horizontalAdvance(line),
                  e.cboFrameData.ClosedEntryRoom())
            << line.toStdString();
        const QStringList cut = uitest::CutTexts(e.window()).filter(QStringLiteral("cboFrameData"));
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        e.mnuAnimatedGIFExit_Click();
    });
}
