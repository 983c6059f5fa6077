// The large-screen player: opening and closing, playback equal to ImageMagick's coalesced frames,
// the three backgrounds, the pace and its bounds, stepping through a folder with broken files, the
// display's layout growth, and a close asked for while a step is loading.
#include "gifedit/editor/frmQvGIFaniAnimateLargeScn.h"
#include "gifedit/gifedit_testkit.h"

#include "core/basGlobals.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>

using giftest::CoalescedRGB;
using giftest::Fixture;
using giftest::GIFEditTest;
using giftest::Tool;

namespace {

QByteArray RGBOf24(const clsDIB &d) {
    QByteArray out;
    for (int y = 0; y < d.DIBHeight(); ++y) {
        const uint8_t *row = clsGIF::PixelRow(d, y);
        for (int x = 0; x < d.DIBWidth(); ++x)
            out.append(char(row[3 * x + 2])).append(char(row[3 * x + 1])).append(char(row[3 * x]));
    }
    return out;
}

int32_t PixelAt(const clsDIB &d, int x, int y) {
    const uint8_t *p = clsGIF::PixelRow(d, y) + 3 * x;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

class LargePlayerTest : public GIFEditTest {
protected:
    // A folder of its own for the player's files.
    QString Folder(const QString &name) {
        const QString f = dir.path() + QStringLiteral("/") + name + QStringLiteral("/");
        QDir().mkpath(f);
        return f;
    }
    static void Put(const QString &from, const QString &to) {
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    static void Broken(const QString &to) {
        QFile f(to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GIF89a\x05\x00", 8); // cut short in its header
    }
    // Opens the player on a file as the editor does; act runs while it is shown (when it stays open).
    // Returns whether act ran.
    bool Play(const QString &path, const std::function<void(frmQvGIFaniAnimateLargeScn &)> &act) {
        bool ran = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto *p = dynamic_cast<frmQvGIFaniAnimateLargeScn *>(&f);
            if (p && p->IsLoaded()) {
                ran = true;
                act(*p);
            }
        });
        gFileToOpen = path;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniAnimateLargeScn"));
        ui::Forms::clearModalDriver();
        return ran;
    }
};

TEST_F(LargePlayerTest, PlaysTheFileLikeImageMagicksCoalescedFrames) {
    const QString f = Folder("play");
    Put(Fixture("disposals.gif"), f + "disposals.gif");
    Put(Fixture("im.gif"), f + "im.gif");
    for (const char *name : {"disposals.gif", "im.gif"}) {
        const QString path = f + QString::fromLatin1(name);
        const QByteArray want = CoalescedRGB(path);
        ASSERT_FALSE(want.isEmpty());
        EXPECT_TRUE(Play(path, [&](frmQvGIFaniAnimateLargeScn &p) {
            // It starts playing: Stop shown, the timer on, the first tick to show frame 1.
            EXPECT_TRUE(p.Timer1.Enabled());
            EXPECT_TRUE(p.cmdAction(0).Visible());
            EXPECT_FALSE(p.cmdAction(1).Visible());
            EXPECT_EQ(p.PlayFrame, 0);
            EXPECT_EQ(p.cboBgdPattern.ListIndex(), 2);
            EXPECT_EQ(p.lblFrameCtn.Caption(),
                      QStringLiteral("Frame count: ") + QString::number(p.FrameTotal));
            const int place = QString::fromLatin1(name) == QLatin1String("disposals.gif") ? 1 : 2;
            EXPECT_EQ(p.lblFileSpec.Caption(), QString::fromLatin1(name) + "         " +
                                                   QString::number(p.ScreenWidth) + " x " +
                                                   QString::number(p.ScreenHeight) + "         [ " +
                                                   QString::number(place) + " / 2 ]");
            EXPECT_TRUE(p.lblFileSize.Caption().endsWith(" bytes"));
            // Small animations show at actual size.
            EXPECT_EQ(p.picDisp.clientWidthPx(), p.ScreenWidth);
            EXPECT_EQ(p.picDisp.clientHeightPx(), p.ScreenHeight);
            p.cboBgdPattern.setListIndex(0); // shows frame 1 again over the grey
            EXPECT_EQ(p.PlayFrame, 1);
            p.PlayFrame = 0;
            const int frameBytes = p.ScreenWidth * p.ScreenHeight * 3;
            ASSERT_EQ(want.size(), frameBytes * p.FrameTotal);
            for (int round = 0; round < 2; ++round)
                for (int n = 1; n <= p.FrameTotal; ++n) {
                    p.Timer1_Timer();
                    ASSERT_EQ(p.PlayFrame, n);
                    EXPECT_EQ(RGBOf24(p.DIBFrame), want.mid((n - 1) * frameBytes, frameBytes))
                        << name << " frame " << n << " round " << round;
                    EXPECT_EQ(gdi::GetPixel(p.picFrame.hDC(), 1, 1) & 0xFFFFFF,
                              uint32_t(PixelAt(p.DIBFrame, 1, 1)));
                }
            // Stop shows frame 1 by itself; Animate again starts from frame 1.
            p.cmdAction_Click(0);
            EXPECT_FALSE(p.Timer1.Enabled());
            EXPECT_TRUE(p.cmdAction(1).Visible());
            EXPECT_EQ(p.PlayFrame, 1);
            EXPECT_EQ(RGBOf24(p.DIBFrame), want.left(frameBytes));
            p.cmdAction_Click(1);
            EXPECT_EQ(p.PlayFrame, 0);
            EXPECT_TRUE(p.Timer1.Enabled());
            p.cmdAction_Click(2);
            EXPECT_FALSE(p.IsLoaded());
        }));
    }
}

TEST_F(LargePlayerTest, BackgroundsUnderTransparentPixels) {
    // transp.gif: yellow transparent everywhere; frame 3 is a wholly yellow 10 x 10 at (20, 10).
    const QString f = Folder("bgd");
    Put(Fixture("transp.gif"), f + "transp.gif");
    EXPECT_TRUE(Play(f + "transp.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        p.cmdAction_Click(0);
        const struct {
            int choice;
            int32_t inside, outside; // at (21, 11) inside frame 3, at (0, 0) outside it
        } cases[] = {{0, 0xC0C0C0, 0xC0C0C0}, {1, 0x00FFFF, 0x00FFFF}, {2, 0xFFFFFF, 0xC0C0C0}};
        for (const auto &c : cases) {
            p.cboBgdPattern.setListIndex(c.choice);
            p.PlayFrame = 3;
            p.DrawCurrentFrame();
            EXPECT_EQ(PixelAt(p.DIBFrame, 21, 11), c.inside) << c.choice;
            EXPECT_EQ(PixelAt(p.DIBFrame, 0, 0), c.outside) << c.choice;
        }
        // Playback over the pattern: frame 1 (no yellow) covers the pattern, frame 3's yellow shows it.
        p.cboBgdPattern.setListIndex(2);
        p.cmdAction_Click(1);
        for (int n = 1; n <= 3; ++n)
            p.Timer1_Timer();
        EXPECT_EQ(PixelAt(p.DIBFrame, 24, 10), PixelAt(p.DIBPattern, 24, 10));
        EXPECT_NE(PixelAt(p.DIBFrame, 24, 10), 0x00FFFF);
    }));
}

TEST_F(LargePlayerTest, PaceAndFrameIntervalsStayWithinBounds) {
    const QString f = Folder("pace");
    Put(Fixture("one.gif"), f + "one.gif");
    ASSERT_TRUE(QFileInfo::exists(f + "one.gif"));
    bool ok = false;
    Tool("gifsicle",
         {"--no-warnings", "-d0", f + "one.gif", "-d500", f + "one.gif", "-d10", f + "one.gif", "-d3277",
          f + "one.gif", "-d40000", f + "one.gif", "-o", f + "delays.gif"},
         &ok);
    ASSERT_TRUE(ok);
    QFile::remove(f + "one.gif");
    EXPECT_TRUE(Play(f + "delays.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        // delay (hundredths) -> interval at pace 0, 8 and -8
        const int32_t want[5][3] = {
            {50, 160, 50}, {800, 800, 800}, {100, 260, 50}, {800, 800, 800}, {800, 800, 800}};
        const struct {
            int slower, faster; // clicks
            int16_t pace;
        } paces[3] = {{0, 0, 0}, {10, 0, 8}, {0, 20, -8}};
        for (int paceCase = 0; paceCase < 3; ++paceCase) {
            p.Pace = 0;
            for (int i = 0; i < paces[paceCase].slower; ++i)
                p.cmdPace_Click(1);
            for (int i = 0; i < paces[paceCase].faster; ++i)
                p.cmdPace_Click(0);
            EXPECT_EQ(p.Pace, paces[paceCase].pace);
            p.PlayFrame = 0;
            for (int n = 1; n <= 5; ++n) {
                p.Timer1_Timer();
                EXPECT_EQ(p.mFrameInterval, want[n - 1][paceCase]) << "frame " << n << " case " << paceCase;
            }
        }
        // The editor's own interval has no upper bound: long delays keep their full length in 32 bits.
        EXPECT_EQ(GIFaniPlaybackInterval(p.cGIFPlay.FrameDelay(4)), 32770);
        EXPECT_EQ(GIFaniPlaybackInterval(p.cGIFPlay.FrameDelay(5)), 400000);
        // The pace stops at its bounds.
        for (int i = 0; i < 20; ++i)
            p.cmdPace_Click(1);
        EXPECT_EQ(p.Pace, 8);
        for (int i = 0; i < 20; ++i)
            p.cmdPace_Click(0);
        EXPECT_EQ(p.Pace, -8);
    }));
}

TEST_F(LargePlayerTest, StepsRoundTheFolderAndOverBrokenFiles) {
    const QString f = Folder("three");
    Put(Fixture("disposals.gif"), f + "a.gif");
    Put(Fixture("ten.gif"), f + "b.GIF");
    Put(Fixture("one.gif"), f + "c.gif");
    Put(Fixture("one.gif"), f + "notes.txt");
    EXPECT_TRUE(Play(f + "c.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        EXPECT_EQ(p.FileCount, 3);
        EXPECT_FALSE(p.Timer1.Enabled()); // a single frame opens stopped
        p.cmdNext_Click();                // last -> first
        EXPECT_EQ(p.CurrentFile, f + "a.gif");
        EXPECT_TRUE(p.lblFileSpec.Caption().endsWith("[ 1 / 3 ]"));
        EXPECT_FALSE(p.Timer1.Enabled()); // stopped stays stopped
        p.cmdAction_Click(1);
        p.cmdPace_Click(1);
        p.cmdPrev_Click(); // first -> last, playing on, pace back to 0
        EXPECT_EQ(p.CurrentFile, f + "c.gif");
        EXPECT_TRUE(p.Timer1.Enabled());
        EXPECT_EQ(p.Pace, 0);
        p.cmdPrev_Click();
        EXPECT_EQ(p.CurrentFile, f + "b.GIF");
        EXPECT_EQ(p.FrameTotal, 10);
    }));
    EXPECT_TRUE(Prompts().isEmpty());

    // Two files, the other broken: the step buttons go quietly; the good file plays on.
    const QString two = Folder("two");
    Put(Fixture("disposals.gif"), two + "good.gif");
    Broken(two + "bad.gif");
    EXPECT_TRUE(Play(two + "good.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        EXPECT_TRUE(p.cmdNext.Enabled());
        p.cmdNext_Click();
        EXPECT_FALSE(p.cmdNext.Enabled());
        EXPECT_FALSE(p.cmdPrev.Enabled());
        EXPECT_EQ(p.CurrentFile, two + "good.gif");
        EXPECT_EQ(p.FrameTotal, 4);
        EXPECT_TRUE(p.Timer1.Enabled());
        EXPECT_TRUE(p.lblFileSpec.Caption().startsWith("good.gif"));
        p.Timer1_Timer();
        EXPECT_EQ(p.PlayFrame, 1);
    }));
    EXPECT_TRUE(Prompts().isEmpty());

    // Five files, all but the current one broken (one of them too large): four Yes, then the end.
    const QString five = Folder("five");
    Put(Fixture("disposals.gif"), five + "c.gif");
    Broken(five + "a.gif");
    Broken(five + "b.gif");
    Broken(five + "e.gif");
    bool ok = false;
    Tool("gifsicle",
         {"--no-warnings", "--logical-screen", "2000x1600", Fixture("one.gif"), "-o", five + "d.gif"}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Play(five + "c.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes, ui::vbYes, ui::vbYes});
        p.cmdNext_Click();
        const QStringList want = {
            "[Seq 4]\r\n" + five + "d.gif" +
                "\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?",
            "[Seq 5]\r\n" + five + "e.gif" +
                "\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?",
            "[Seq 1]\r\n" + five + "a.gif" +
                "\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?",
            "[Seq 2]\r\n" + five + "b.gif" +
                "\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?",
            "Current file is the only good one of same file ext in folder."};
        QStringList got = Prompts();
        ASSERT_EQ(got.size(), 6) << got.join("|").toStdString();
        EXPECT_EQ(got[0], five + "d.gif\r\n\r\nFor animated GIF, incoming size unacceptable at 2000 x 1600.");
        got.removeFirst();
        EXPECT_EQ(got, want);
        EXPECT_EQ(p.filList.ListIndex(), 2);
        EXPECT_EQ(p.CurrentFile, five + "c.gif");
        EXPECT_EQ(p.FrameTotal, 4);
        EXPECT_TRUE(p.Timer1.Enabled());
        // No stops at the first question and goes back to the start entry.
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        p.cmdPrev_Click();
        EXPECT_EQ(Prompts().size(), 1);
        EXPECT_TRUE(Prompts().value(0).startsWith("[Seq 2]\r\n"));
        EXPECT_EQ(p.filList.ListIndex(), 2);
        EXPECT_EQ(p.CurrentFile, five + "c.gif");
    }));
}

TEST_F(LargePlayerTest, OpensOnlyOnSomethingToPlay) {
    const QString f = Folder("open");
    Broken(f + "bad.gif");
    Put(Fixture("one.gif"), f + "other.img");
    // Missing file, broken file (its load error), a folder without GIFs: closed on activation.
    EXPECT_FALSE(Play(f + "missing.gif", [](frmQvGIFaniAnimateLargeScn &) {}));
    EXPECT_TRUE(Prompts().isEmpty());
    EXPECT_FALSE(Play(f + "bad.gif", [](frmQvGIFaniAnimateLargeScn &) {}));
    ASSERT_EQ(Prompts().size(), 1);
    EXPECT_TRUE(Prompts()[0].startsWith(f + "bad.gif\r\n"));
    const QString empty = Folder("nogif");
    Put(Fixture("one.gif"), empty + "one.img");
    EXPECT_FALSE(Play(empty + "one.img", [](frmQvGIFaniAnimateLargeScn &) {}));
    EXPECT_FALSE(ui::Forms::Find(QStringLiteral("frmQvGIFaniAnimateLargeScn")));
    // A file whose name the list lacks still plays, with entry 0 current.
    QFile::remove(f + "bad.gif");
    Put(Fixture("disposals.gif"), f + "z.gif");
    EXPECT_TRUE(Play(f + "other.img", [&](frmQvGIFaniAnimateLargeScn &p) {
        EXPECT_EQ(p.filList.ListIndex(), 0);
        EXPECT_EQ(p.FrameTotal, 1);
        EXPECT_TRUE(p.lblFileSpec.Caption().endsWith("[ 1 / 1 ]"));
        EXPECT_FALSE(p.cmdNext.Enabled());
    }));
}

TEST_F(LargePlayerTest, DisplayFitsAndGrowsWithTheWindow) {
    const QString f = Folder("layout");
    bool ok = false;
    for (const char *size : {"711x450", "800x450"}) {
        Tool("gifsicle",
             {"--no-warnings", "--logical-screen", size, Fixture("disposals.gif"), "-o",
              f + QString::fromLatin1(size) + ".gif"},
             &ok);
        ASSERT_TRUE(ok);
    }
    EXPECT_TRUE(Play(f + "711x450.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        EXPECT_EQ(p.BaseDispWidth, 715);
        EXPECT_EQ(p.BaseDispHeight, 454);
        EXPECT_EQ(p.picDisp.clientWidthPx(), 711);
        EXPECT_EQ(p.picDisp.clientHeightPx(), 450);
        p.cmdNext_Click();
        EXPECT_EQ(p.ScreenWidth, 800);
        // Fitted into 715 x 454 keeping the proportions (715 x 402), less 8.
        EXPECT_EQ(p.picDisp.clientWidthPx(), 707);
        EXPECT_EQ(p.picDisp.clientHeightPx(), 394);
        EXPECT_EQ(p.picDisp.Left(), (715 - 707) / 2 - 3);
        // Larger by 100 x 60 pixels: the display area grows by as much; playing restarts at frame 1.
        p.Timer1_Timer();
        p.Timer1_Timer();
        const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
        p.Move(p.Left(), p.Top(), 10995 + 100 * tx, 8400 + 60 * ty);
        p.Form_Resize();
        EXPECT_EQ(int(p.picDispBase.Width()), 815);
        EXPECT_EQ(int(p.picDispBase.Height()), 514);
        EXPECT_EQ(p.picDisp.clientWidthPx(), 800);
        EXPECT_EQ(p.picDisp.clientHeightPx(), 450);
        EXPECT_EQ(p.PlayFrame, 0);
        EXPECT_TRUE(p.Timer1.Enabled());
        EXPECT_EQ(int(p.picContainer.Left()), int(p.Width() / tx) - int(p.picContainer.Width()) - 15);
        // Stopped, a resize shows frame 1; a smaller window is held at the minimum.
        p.cmdAction_Click(0);
        p.Move(p.Left(), p.Top(), 5000, 4000);
        p.Form_Resize();
        EXPECT_GE(p.Width(), 10995 - tx);
        EXPECT_GE(p.Height(), 8400 - ty);
        EXPECT_EQ(int(p.picDispBase.Width()), 715);
        EXPECT_EQ(p.PlayFrame, 1);
        EXPECT_FALSE(p.Timer1.Enabled());
    }));
}

TEST_F(LargePlayerTest, ACloseDuringAStepWaitsForTheLoadToEnd) {
    const QString f = Folder("close");
    Put(Fixture("disposals.gif"), f + "a.gif");
    Broken(f + "b.gif");
    Broken(f + "c.gif");
    frmQvGIFaniAnimateLargeScn *player = nullptr;
    bool refused = false;
    EXPECT_TRUE(Play(f + "a.gif", [&](frmQvGIFaniAnimateLargeScn &p) {
        player = &p;
        // At the question after the first broken file the user closes the window, then answers Yes.
        ui::MsgBoxService::setResponder([&](const ui::MsgBoxRecord &r) -> int16_t {
            if (r.prompt.startsWith("[Seq 2]")) {
                refused = !p.UnloadWith(ui::vbFormControlMenu);
                EXPECT_TRUE(p.IsLoaded());
                EXPECT_TRUE(p.DIBFrame.DIBhDIB());
            }
            return ui::vbYes;
        });
        p.cmdNext_Click();
        ui::MsgBoxService::setResponder(nullptr);
        EXPECT_FALSE(p.IsLoaded()); // closed once the step was over
    }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Prompts().contains("[Seq 3]\r\n" + f +
                                   "c.gif\r\nFailed to load this file.\r\n\r\nContinue to try next "
                                   "file, if any?"));
}

} // namespace
