// The slide show over a stand-in file browser: start and timing, size modes, pace, pause and
// previous, the two pop-up menus and the menu pause, flips and turns, skipping and the failure
// messages, the music commands and the index handed back.
#include "core/basQvMainPro.h"
#include "files/files_testkit.h"
#include "files/slideshow/ISlideShowSource.h"
#include "files/slideshow/SlideTransitions.h"
#include "files/slideshow/frmQvFileBrowserSlide.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/media/MediaService.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/Menu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <map>

namespace {

// The browser as the show sees it.
class StandInBrowser : public ui::Form, public ISlideShowSource {
public:
    StandInBrowser() : ui::Form(QStringLiteral("frmQvFileBrowser")) {}
    QString SlideFolder() const override { return folder; }
    QStringList SlideFiles() const override { return files; }
    int32_t SlideSizeIndex() const override { return size; }
    int32_t SlideStyleIndex() const override { return style; }
    int32_t SlidePaceIndex() const override { return pace; }
    int32_t SlidePaceCount() const override { return 8; }
    void setSlidePaceIndex(int32_t i) override { pace = i; }
    QString folder;
    QStringList files;
    int32_t size = 0, style = 0, pace = 0;
};

class SlideShowTest : public filestest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        media::MediaService::Reset();
        media::MediaService::setScripted(true);
        gNoSlideShowMusic = 0;
        // The transitions' clock moves a millisecond each time it is read: frames are paced on it
        // without the tests waiting.
        slides::FramePacer::setClock([this] { return ++clockMs; });
        browser.folder = src;
        browser.Show();
    }
    void TearDown() override {
        ui::Forms::setPopupDriver(nullptr);
        slides::FramePacer::setClock(nullptr);
        media::MediaService::Reset();
        FilesTest::TearDown();
    }
    // A picture file of w x h in one colour (a left half in another colour shows flips).
    QString Picture(const QString &name, int w, int h, QRgb left = qRgb(255, 0, 0),
                    QRgb right = qRgb(0, 0, 255)) {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, x < w / 2 ? left : right);
        EXPECT_TRUE(img.save(src + name));
        browser.files << name;
        return src + name;
    }
    void Show(const QString &start, const std::function<void(frmQvFileBrowserSlide &)> &act) {
        gDialogString = start;
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<frmQvFileBrowserSlide &>(f)); });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvFileBrowserSlide")));
        ui::Forms::clearModalDriver();
    }
    static uint32_t DispAt(frmQvFileBrowserSlide &s, int x, int y) { return uint32_t(s.picDisp.Point(x, y)); }
    StandInBrowser browser;
    int64_t clockMs = 0;
};

TEST_F(SlideShowTest, StartsAtTheGivenFileAndTheTimerStepsOn) {
    Picture("a.png", 40, 30);
    Picture("b.png", 60, 20);
    Picture("c.png", 10, 10);
    browser.pace = 2;
    Show("1", [&](frmQvFileBrowserSlide &s) {
        EXPECT_EQ(s.cboFile.ListIndex(), 1);
        EXPECT_EQ(s.mCurrent, 0) << "one less than the start until the first tick";
        EXPECT_TRUE(s.Timer1.Enabled());
        EXPECT_EQ(s.Timer1.Interval(), 3000);
        // Size mode 0: the picture at its own size, centred, 5 pixels below the middle.
        EXPECT_EQ(s.mDispWidth, 60);
        EXPECT_EQ(s.mDispHeight, 20);
        EXPECT_EQ(s.mDispLeft, int(std::nearbyint((s.ScaleWidth() - 60) / 2)));
        EXPECT_EQ(s.mDispTop, int(std::nearbyint((s.ScaleHeight() - 20) / 2 + 5)));
        // The seven buttons side by side in their box (which counts in pixels) at the top right.
        EXPECT_EQ(s.cmdSlideControl(0).widget()->geometry(), QRect(2, 2, 25, 23));
        EXPECT_EQ(s.cmdSlideControl(6).widget()->geometry(), QRect(2 + 6 * 26, 2, 25, 23));
        EXPECT_EQ(s.picSlideShowButtons.widget()->geometry().right(), int(s.ScaleWidth()) - 5);
        s.Timer1_Timer();
        EXPECT_EQ(s.mCurrent, 1);
        EXPECT_EQ(s.lblInfo.Caption(), QStringLiteral("b.png     Size: 60 x 20      [ 2 / 3 ]"));
        EXPECT_EQ(s.lblDispSizeInfo.Caption(), QStringLiteral("60 x 20"));
        s.Timer1_Timer();
        s.Timer1_Timer();
        EXPECT_EQ(s.mCurrent, 0) << "after the last comes the first";
        EXPECT_EQ(s.mDispWidth, 40);
    });
    EXPECT_EQ(gDialogString, QStringLiteral("0"));
}

// The browser selects the entry handed back: the one on the screen when the show closed.
TEST_F(SlideShowTest, ClosingHandsBackTheFileOnTheScreen) {
    Picture("a.png", 8, 8);
    Picture("b.png", 9, 9);
    Picture("c.png", 10, 10);
    int16_t esc = 27, p = 80;
    Show("1", [&](frmQvFileBrowserSlide &s) {
        EXPECT_EQ(s.mDispWidth, 9);
        s.Form_KeyUp(esc, 0); // before the first tick
        EXPECT_FALSE(s.IsLoaded());
    });
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        s.Timer1_Timer();
        s.Timer1_Timer();
        ASSERT_EQ(s.mDispWidth, 10);
        s.Form_KeyUp(p, 0); // Previous while running: shown at the next tick
        s.Form_KeyUp(esc, 0);
    });
    EXPECT_EQ(gDialogString, QStringLiteral("2"));
    QFile::remove(src + "b.png");
    ASSERT_TRUE(QFile(src + "b.png").open(QIODevice::WriteOnly)); // empty: no picture
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        s.Timer1_Timer(); // b fails and is passed over
        ASSERT_EQ(s.mDispWidth, 10);
        s.Form_KeyUp(esc, 0);
    });
    EXPECT_EQ(gDialogString, QStringLiteral("2"));
}

TEST_F(SlideShowTest, PaceKeysAndButtonsStopAtTheirEndsAndMoveTheBrowsersCombo) {
    Picture("a.png", 8, 8);
    Show("0", [&](frmQvFileBrowserSlide &s) {
        EXPECT_EQ(s.mMaxPace, 7);
        int16_t plus = 107, minus = 109;
        s.Form_KeyUp(plus, 0);
        EXPECT_EQ(s.mPace, 0);
        s.cmdSlideControl_Click(3); // faster at 0: a beep
        EXPECT_EQ(s.mPace, 0);
        s.Form_KeyUp(minus, 0);
        EXPECT_EQ(s.mPace, 1);
        EXPECT_EQ(browser.pace, 1);
        EXPECT_EQ(s.Timer1.Interval(), 2000);
        for (int i = 0; i < 10; ++i)
            s.cmdSlideControl_Click(2);
        EXPECT_EQ(s.mPace, 7);
        EXPECT_EQ(browser.pace, 7);
        s.Form_KeyUp(minus, 0);
        EXPECT_EQ(s.mPace, 7);
        s.Form_KeyUp(plus, 0);
        EXPECT_EQ(s.mPace, 6);
        EXPECT_EQ(s.Timer1.Interval(), 7000);
    });
}

TEST_F(SlideShowTest, PreviousWhilePausedWrapsAndWhileRunningNeedsThreeFiles) {
    Picture("a.png", 8, 8);
    Picture("b.png", 9, 9);
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        ASSERT_EQ(s.mCurrent, 0);
        int16_t p = 80, space = 32;
        s.Form_KeyUp(p, 0);
        EXPECT_EQ(s.mCurrent, 0) << "two files, running: nothing";
        s.Form_KeyUp(space, 0);
        EXPECT_FALSE(s.Timer1.Enabled());
        s.Form_KeyUp(p, 0);
        EXPECT_EQ(s.mCurrent, 1) << "paused: back from the first to the last";
        EXPECT_EQ(s.mDispWidth, 9);
        EXPECT_FALSE(s.Timer1.Enabled());
        s.cmdSlideControl_Click(1);
        EXPECT_TRUE(s.Timer1.Enabled());
    });
    Picture("c.png", 10, 10);
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        s.Timer1_Timer(); // b shown
        int16_t p = 80;
        s.Form_KeyUp(p, 0);
        s.Timer1_Timer();
        EXPECT_EQ(s.mCurrent, 0) << "the next tick shows the one before";
    });
}

TEST_F(SlideShowTest, SpaceAfterAClickOnAButtonPausesOnce) {
    Picture("a.png", 8, 8);
    Picture("b.png", 9, 9);
    Show("0", [&](frmQvFileBrowserSlide &s) {
        uitest::showActive(s);
        s.Timer1_Timer();
        QWidget *pause = s.cmdSlideControl(1).widget();
        pause->setFocus(Qt::MouseFocusReason); // what a real press does (a sent one does not)
        uitest::click(pause, pause->rect().center());
        ASSERT_FALSE(s.Timer1.Enabled()) << "the pause button pauses";
        EXPECT_NE(QApplication::focusWidget(), pause) << "the window has the keys again";
        uitest::key(Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(s.Timer1.Enabled()) << "Space resumes, once";
    });
}

TEST_F(SlideShowTest, RightClickMenusAndTheMenuPause) {
    Picture("a.png", 8, 8);
    Picture("b.png", 8, 8);
    QStringList opened;
    int16_t choose = -1;
    ui::Forms::setPopupDriver([&](ui::Menu &m) {
        opened << m.Name();
        auto *s =
            static_cast<frmQvFileBrowserSlide *>(ui::Forms::Find(QStringLiteral("frmQvFileBrowserSlide")));
        if (choose >= 0 && s)
            (m.Name() == QStringLiteral("mnuPopup") ? s->mnuPopupSub(choose) : s->mnuPopup2Sub(choose))
                .Click();
    });
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        s.picDisp_MouseUp(ui::vbRightButton);
        s.cmdSlideControl_Click(5); // resumes from the halt
        s.cmdSlideControl_Click(5);
        s.picDisp_MouseUp(ui::vbRightButton); // still the flip menu
        s.picDisp_MouseUp(ui::vbLeftButton);  // resumes
        s.cmdSlideControl_Click(4);
        EXPECT_EQ(opened, QStringList({"mnuPopup", "mnuPopup2", "mnuPopup2", "mnuPopup"}));
        // Dismissed without a choice: halted; a key is consumed, Space resumes.
        EXPECT_TRUE(s.mMenuPause);
        EXPECT_FALSE(s.Timer1.Enabled());
        int16_t key = 'A', space = 32;
        s.Form_KeyUp(key, 0);
        EXPECT_FALSE(s.mMenuPause);
        EXPECT_FALSE(s.Timer1.Enabled());
        s.Form_KeyUp(space, 0);
        EXPECT_TRUE(s.Timer1.Enabled());
        // A size and style choice restarts the show in that mode and moves the check mark.
        choose = 17;
        s.picDisp_MouseUp(ui::vbRightButton);
        EXPECT_EQ(s.mSizeMode, 3);
        EXPECT_EQ(s.mStyle, 3);
        EXPECT_TRUE(s.mnuPopupSub(17).Checked());
        EXPECT_FALSE(s.mnuPopupSub(0).Checked());
        EXPECT_TRUE(s.Timer1.Enabled());
        EXPECT_FALSE(s.mMenuPause);
    });
    EXPECT_EQ(browser.size, 0) << "the browser's combos stay";
}

TEST_F(SlideShowTest, FlipVerticalTwiceMirrorsLeftRightAndPerOriginalRestores) {
    Picture("a.png", 20, 10);
    ui::Forms::setPopupDriver(nullptr);
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        const uint32_t red = 0x0000FF, blue = 0xFF0000;
        EXPECT_EQ(DispAt(s, 2, 5), red);
        s.mnuPopup2Sub_Click(1);
        s.mnuPopup2Sub_Click(1);
        EXPECT_EQ(DispAt(s, 2, 5), blue);
        EXPECT_EQ(DispAt(s, 17, 5), red);
        s.mnuPopup2Sub_Click(5);
        EXPECT_EQ(DispAt(s, 2, 5), red);
        s.mnuPopup2Sub_Click(3); // a quarter turn clockwise: 10 x 20
        EXPECT_EQ(s.mSourceWidth, 10);
        EXPECT_EQ(s.mSourceHeight, 20);
        EXPECT_EQ(DispAt(s, 5, 2), red) << "the left half is on top after a clockwise turn";
    });
}

TEST_F(SlideShowTest, StartFrameModeStretchesEveryPictureAndRunsTheTransition) {
    Picture("a.png", 40, 30);
    Picture("b.png", 10, 20, qRgb(0, 255, 0), qRgb(0, 255, 0));
    browser.size = 2;
    browser.style = 3; // Wipe
    Show("0", [&](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer(); // the start once more, no transition
        EXPECT_EQ(s.mTransitionFrames, 0);
        const int64_t before = clockMs;
        s.Timer1_Timer();
        EXPECT_EQ(s.mDispWidth, 40);
        EXPECT_EQ(s.mDispHeight, 30);
        EXPECT_EQ(s.mTransitionFrames, 41) << "one pixel a frame for a picture 60 wide or less";
        EXPECT_GE(clockMs - before, 41 * slides::FramePacer::kFrameMs) << "every frame stays up for its time";
        EXPECT_EQ(DispAt(s, 39, 29), 0x00FF00u) << "stretched to the start box";
        EXPECT_EQ(s.lblInfo.Caption(), QStringLiteral("b.png     Size: 10 x 20      [ 2 / 2 ]"));
        // Restarting from the menu keeps the sizes of the first start (the start picture's).
        const int32_t fill = s.mStartFillWidth;
        s.Timer1_Timer(); // a on screen again
        s.cboFile.setListIndex(1);
        s.mnuPopupSub_Click(5);
        EXPECT_EQ(s.mStartFitWidth, 40);
        EXPECT_EQ(s.mStartFillWidth, fill);
        EXPECT_EQ(s.mDispWidth, 40) << "b restarts the show in the box of a";
    });
}

// Keys work while a transition plays: Space pauses the show and the transition plays on to its end;
// Esc closes the show and ends the transition at once. A close asked by the window manager (its
// Alt+F4) ends the transition at once too and closes the show when the tick has returned.
TEST_F(SlideShowTest, SpaceEscAndACloseDuringATransition) {
    Picture("a.png", 40, 30);
    Picture("b.png", 40, 30, qRgb(0, 255, 0), qRgb(0, 255, 0));
    browser.size = 2;
    browser.style = 3; // Wipe
    constexpr int kClose = 0;
    for (const int qtKey : {int(Qt::Key_Space), int(Qt::Key_Escape), kClose}) {
        SCOPED_TRACE(qtKey);
        int32_t frames = -1;
        bool timerOn = true, loaded = true, loadedLater = true;
        Show("0", [&](frmQvFileBrowserSlide &s) {
            uitest::showActive(s);
            s.Timer1_Timer();
            // The key, or the close, comes while the fifth frame is up.
            slides::FramePacer::setClock([&, qtKey, sent = false]() mutable {
                if (!sent && s.mTransitionFrames == 5) {
                    sent = true;
                    QTimer::singleShot(0, [&s, qtKey] {
                        if (qtKey == kClose)
                            s.window()->close();
                        else
                            uitest::key(qtKey, qtKey == Qt::Key_Space ? " " : "");
                    });
                }
                return ++clockMs;
            });
            s.Timer1_Timer();
            frames = s.mTransitionFrames;
            timerOn = s.IsLoaded() && s.Timer1.Enabled();
            loaded = s.IsLoaded();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            loadedLater = s.IsLoaded();
        });
        slides::FramePacer::setClock([this] { return ++clockMs; });
        if (qtKey == Qt::Key_Space) {
            EXPECT_EQ(frames, 41);
            EXPECT_FALSE(timerOn) << "paused";
            EXPECT_TRUE(loadedLater);
        } else {
            EXPECT_EQ(frames, 5) << "no frame after the close";
            EXPECT_FALSE(loadedLater);
            if (qtKey == kClose)
                EXPECT_TRUE(loaded) << "the close waits for the tick beneath the yield";
            else
                EXPECT_FALSE(loaded);
        }
    }
    EXPECT_EQ(gDialogString, QStringLiteral("1")) << "the slide on the screen when the show closed";
}

TEST_F(SlideShowTest, UnreadableAndMissingFilesAreSkippedOrEndTheShow) {
    filestest::FilesTest::WriteFile("bad.png", icotest::Bytes{'n', 'o', 't'});
    browser.files << "bad.png";
    Show("0", [](frmQvFileBrowserSlide &) {});
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Invalid picture file."});

    ui::MsgBoxService::ClearLog();
    filestest::FilesTest::WriteFile("bad2.png", icotest::Bytes{'x'});
    browser.files << "bad2.png";
    Show("0", [](frmQvFileBrowserSlide &) {});
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No valid picture file found."});

    ui::MsgBoxService::ClearLog();
    const QString good = Picture("good.png", 8, 8);
    Show("0", [&](frmQvFileBrowserSlide &s) {
        EXPECT_EQ(s.cboFile.ListIndex(), 2) << "the unreadable ones are passed over";
        EXPECT_EQ(s.mFileTable[0][0], 1);
        QFile::remove(good);
        s.Timer1_Timer();
        EXPECT_FALSE(s.IsLoaded());
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{good + "\r\nFile missing."});
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names, and a JPEG whose first
// marker follows a fill byte under the GIF's and the PNG's, is a slide of the show (a JPEG decoded
// straight, whatever its name), with the pixels of its slide under its own name; a show of files
// that are no picture, are cut short, or whose names are no format the browser takes, has no valid
// picture.
TEST_F(SlideShowTest, PicturesUnderOtherFormatsNamesAreItsSlides) {
    const QString dir = src.chopped(1);
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(dir);
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    for (const misnamed::Case &c : cases) {
        if (!browser.files.contains(ParseFilePath(c.right, 4)))
            browser.files << ParseFilePath(c.right, 4);
        browser.files << ParseFilePath(c.path, 4);
    }
    std::map<QString, std::vector<uint32_t>> slides;
    Show("0", [&](frmQvFileBrowserSlide &s) {
        for (qsizetype i = 0; i < browser.files.size(); ++i) {
            s.Timer1_Timer();
            const QString name = browser.files.value(s.mCurrent);
            // The file ticked to is the one shown: none is passed over as unreadable.
            EXPECT_TRUE(s.lblInfo.Caption().startsWith(name + "  ")) << s.lblInfo.Caption().toStdString();
            EXPECT_EQ(s.mDispWidth, misnamed::kSide) << name.toStdString();
            std::vector<uint32_t> &px = slides[name];
            for (int y = 0; y < misnamed::kSide; ++y)
                for (int x = 0; x < misnamed::kSide; ++x)
                    px.push_back(DispAt(s, s.mDispLeft + x, s.mDispTop + y) & 0xFFFFFF);
        }
    });
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
        << ui::MsgBoxService::Prompts().join('|').toStdString();
    for (const misnamed::Case &c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint32_t> &want = slides[ParseFilePath(c.right, 4)];
        ASSERT_EQ(want.size(), size_t(misnamed::kSide * misnamed::kSide));
        EXPECT_EQ(slides[ParseFilePath(c.path, 4)], want);
    }
    browser.files.clear();
    for (const misnamed::Refused &r : misnamed::WriteRefused(dir))
        browser.files << ParseFilePath(r.path, 4);
    // Pictures whose names are no format the browser takes were slides, by their bytes.
    const QStringList unknown = filestest::WriteUnknownNames(dir);
    ASSERT_EQ(unknown.size(), 3);
    for (const QString &u : unknown)
        browser.files << ParseFilePath(u, 4);
    ui::MsgBoxService::ClearLog();
    Show("0", [](frmQvFileBrowserSlide &) {});
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No valid picture file found."});
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) and the
// hostile TIFFs (codings without a bound, blocks sharing their bytes, a page one row or one column
// over the limits, a BigTIFF), under their own names and others, are no valid pictures of a show,
// which says so within 64 MB: before, their slides cost a gigabyte and over a hundred megabytes.
TEST_F(SlideShowTest, FilesStatingHugePicturesAreRefusedWithinBoundedMemory) {
    const QDir found(QStringLiteral(QUILLORA_TESTDATA_DIR "/found"));
    for (const QString &f :
         gditest::FoundHugeClaims() + gditest::FoundTiffUnderNames() + tifftest::HostileTiffs(true)) {
        const QString name = QFileInfo(f).fileName();
        if (browser.files.contains(name))
            continue; // the found TIFF is in both lists
        ASSERT_TRUE(QFile::copy(found.filePath(f), src + name));
        browser.files << name;
    }
    gditest::ExpectFoundFilesWithinResident(
        {gditest::FoundHugeClaims().first()}, size_t(64) << 20, [&](const QString &) {
            ui::MsgBoxService::ClearLog();
            Show("0", [](frmQvFileBrowserSlide &) {});
            return ui::MsgBoxService::Prompts() == QStringList{"No valid picture file found."};
        });
}

TEST_F(SlideShowTest, MusicCommandsOnlyWithTheFileAndWithoutTheOption) {
    Picture("a.png", 8, 8);
    Show("0", [](frmQvFileBrowserSlide &s) { s.cmdSlideControl_Click(6); });
    EXPECT_TRUE(media::MediaService::Log().empty()) << "no music file: no command, not even at close";

    const QString music = gDataFolder + "QvSlide.vrm";
    QFile f(music);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID3");
    f.close();
    gNoSlideShowMusic = -1;
    Show("0", [](frmQvFileBrowserSlide &s) { s.cmdSlideControl_Click(6); });
    EXPECT_TRUE(media::MediaService::Log().empty());

    gNoSlideShowMusic = 0;
    Show("0", [](frmQvFileBrowserSlide &s) { s.cmdSlideControl_Click(6); });
    using K = media::MediaCommand::Kind;
    const auto &log = media::MediaService::Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, K::CloseAll);
    EXPECT_EQ(log[1].kind, K::Open);
    EXPECT_EQ(log[1].path, music);
    EXPECT_EQ(log[2].kind, K::PlayLooped);
    EXPECT_EQ(log[3].kind, K::CloseAll) << "closed when the show ends";
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

    // Music that cannot play is said once, and the show goes on without it.
    Picture("b.png", 8, 8);
    media::MediaService::ScriptFailure(QStringLiteral("no sound server"));
    Show("0", [](frmQvFileBrowserSlide &s) {
        s.Timer1_Timer();
        s.Timer1_Timer();
        EXPECT_TRUE(s.IsLoaded());
        EXPECT_EQ(s.cboFile.ListIndex(), 1) << "the show went on";
        s.cmdSlideControl_Click(6);
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{"The background music cannot be played: no sound server.\r\n"
                          "The slide show goes on without music."});
}

TEST_F(SlideShowTest, AnEmptyListClosesAtOnce) {
    bool loaded = true;
    Show("0", [&](frmQvFileBrowserSlide &s) { loaded = s.IsLoaded(); });
    EXPECT_FALSE(loaded);
}

} // namespace
