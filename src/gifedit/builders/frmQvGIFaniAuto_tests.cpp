// The automatic builder's window and its test player, opened headless as the menus open them: the
// size rule and its messages, a many-frame base, swapping, Create's refusals and the revolve count,
// the unsaved-series questions, the refusals while busy, the film strip, saving (gifsicle reads
// the file), the failed commit step, the layout; the player's lines, delay adjustments,
// backgrounds, resize and Exit.
#include "gifedit/builders/frmQvGIFaniAuto.h"

#include "app/WindowRegistry.h"
#include "gifedit/builders/GIFaniAuto_testkit.h"
#include "gifedit/builders/frmQvGIFaniTestAuto.h"
#include "gifedit/gifedit_testkit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace {

using giftest::Tool;
using ui::DialogService;
using ui::MsgBoxService;

class AutoWindowTest : public giftest::GIFEditTest {
protected:
    QString q1, q2, q3, odd;
    void SetUp() override {
        GIFEditTest::SetUp();
        if (IsSkipped())
            return;
        q1 = autotest::MakeQuadrants(dir.path(), QStringLiteral("q1.gif"), 40, 30);
        q2 = autotest::MakeQuadrants(dir.path(), QStringLiteral("q2.gif"), 40, 30, true);
        q3 = autotest::MakeQuadrants(dir.path(), QStringLiteral("q3.gif"), 40, 31);
        odd = dir.path() + QStringLiteral("/notagif.gif");
        QFile f(odd);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture at all");
    }
    // Opens the builder as the menus do; `act` works it while it is shown, `player` the test player.
    void Builder(const std::function<void(frmQvGIFaniAuto &)> &act,
                 const std::function<void(frmQvGIFaniTestAuto &)> &player = {}) {
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *b = dynamic_cast<frmQvGIFaniAuto *>(&f))
                act(*b);
            else if (auto *p = dynamic_cast<frmQvGIFaniTestAuto *>(&f); p && player)
                player(*p);
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniAuto")));
    }
    static void Load(frmQvGIFaniAuto &w, int16_t index, const QString &path) {
        DialogService::PushPath(path);
        w.cmdLoadFile_Click(index);
    }
    static void Effect(frmQvGIFaniAuto &w, int index) { w.cboOperation.setListIndex(index); }
    static void Frames(frmQvGIFaniAuto &w, int n) { w.cboHowMany.setListIndex(n - 4); }
    static QString Last() {
        const QStringList p = MsgBoxService::Prompts();
        return p.isEmpty() ? QString() : p.last();
    }
};

} // namespace

// The close box pressed while Create yields (its progress) waits for it: the series ends before its
// next frame and counts as not made, so the close asks nothing about unsaved frames, and the window
// closes once Create has returned.
TEST_F(AutoWindowTest, ACloseWhileCreateYieldsEndsTheSeriesBeforeItsNextFrame) {
    bool loadedAfter = false, loadedAtLast = true;
    Builder([&](frmQvGIFaniAuto &w) {
        Load(w, 0, q1);
        Frames(w, 20);
        QPointer<QWidget> window = w.window();
        QTimer::singleShot(0, window, [window] { window->close(); });
        MsgBoxService::ClearLog();
        w.cmdCreate_Click();
        EXPECT_EQ(w.IsBusy, 0);
        EXPECT_EQ(w.FramesNotSaved, 0);
        EXPECT_TRUE(w.cmdCreate.Enabled());
        EXPECT_FALSE(w.cmdFramesCommand(1).Enabled()) << "a series to save";
        loadedAfter = w.IsLoaded();
        for (int i = 0; i < 5 && w.IsLoaded(); ++i)
            QCoreApplication::processEvents();
        loadedAtLast = w.IsLoaded();
        EXPECT_TRUE(MsgBoxService::Prompts().isEmpty()) << qPrintable(MsgBoxService::Prompts().join('|'));
    });
    EXPECT_TRUE(loadedAfter) << "the close ran inside Create";
    EXPECT_FALSE(loadedAtLast);
}

TEST_F(AutoWindowTest, LoadsBasesWithinTheSizeRule) {
    const QString wide = autotest::MakeQuadrants(dir.path(), QStringLiteral("wide.gif"), 801, 100);
    const QString flat = autotest::MakeQuadrants(dir.path(), QStringLiteral("flat.gif"), 32, 10);
    const QString small = autotest::MakeQuadrants(dir.path(), QStringLiteral("small.gif"), 31, 31);
    Builder([&](frmQvGIFaniAuto &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Animated GIF - Auto Generate Frame Series"));
        EXPECT_EQ(w.cboOperation.ListCount(), 12);
        EXPECT_EQ(w.cboHowMany.Text(), QStringLiteral("14"));
        EXPECT_EQ(w.cboDelay.Text(), QStringLiteral("15"));
        EXPECT_EQ(w.cboDelay.ListCount(), 180);
        EXPECT_FALSE(w.cboRotateBaseSize.Visible());
        EXPECT_FALSE(w.ckbUseTransparentColor.Enabled());
        EXPECT_FALSE(w.cmdUndo.Enabled());
        EXPECT_TRUE(w.cmdCreate.Enabled());

        Load(w, 0, wide);
        EXPECT_EQ(Last(),
                  QStringLiteral("Background size at 801 x 100\r\nin excess of max allowed: 800 x 600.\r\n"));
        EXPECT_TRUE(w.BaseFileSpec1.isEmpty());
        EXPECT_FALSE(w.cDIBBase1.DIBhDIB());
        Load(w, 0, small);
        EXPECT_EQ(Last(), QStringLiteral("Background size at 31 x 31\r\nbelow min allowed: 32 x 32.\r\n"));
        Load(w, 0, odd);
        EXPECT_EQ(Last(), QStringLiteral("Not a valid GIF or failed to load."));
        Load(w, 0, flat);
        EXPECT_EQ(w.BaseFileSpec1, flat);
        EXPECT_EQ(w.lblPicSize.Caption(), QStringLiteral("32 x 10"));
        EXPECT_EQ(w.lblFileName(0).Caption(), flat);
        // A ten-frame animation: its first frame only, at its logical screen size.
        const QString ten = giftest::Fixture("ten.gif");
        Load(w, 0, ten);
        EXPECT_EQ(w.lblPicSize.Caption(), QStringLiteral("64 x 48"));
        ASSERT_EQ(w.ucViewport1.DIB.DIBWidth(), 64);
        EXPECT_EQ(gdi::GetPixel(w.ucViewport1.DIB.DIBhDC(), 10, 10) & 0xFFFFFF, gdi::RGB(0, 255, 100));
        Frames(w, 5);
        w.cmdCreate_Click();
        EXPECT_EQ(w.cGIF.FramesCount(), 5);
    });
}

TEST_F(AutoWindowTest, CreateRefusesBeforeAnythingChanges) {
    const QString big = autotest::MakeQuadrants(dir.path(), QStringLiteral("big.gif"), 600, 450);
    Builder([&](frmQvGIFaniAuto &w) {
        w.cmdCreate_Click();
        EXPECT_EQ(Last(), QStringLiteral("No picture loaded for base frame yet"));
        Load(w, 0, q1);
        Effect(w, 8);
        EXPECT_TRUE(w.ucViewport2.Visible());
        EXPECT_TRUE(w.cmdLoadFile(2).Visible());
        w.cmdCreate_Click();
        EXPECT_EQ(Last(),
                  QStringLiteral("Operation opted require 2 bases. No picture loaded for 2nd base yet"));
        Load(w, 1, q3);
        w.cmdCreate_Click();
        EXPECT_EQ(Last(), QStringLiteral("Size of the 2 frame bases not the same"));
        EXPECT_EQ(w.cGIF.FramesCount(), 0);
        // Effect 1 hides base 2 and its label; effect 9 again finds base 2 still held.
        Load(w, 1, q2);
        Effect(w, 0);
        EXPECT_FALSE(w.ucViewport2.Visible());
        EXPECT_TRUE(w.lblFileName(1).Caption().isEmpty());
        Effect(w, 10);
        Frames(w, 4);
        w.cmdCreate_Click();
        ASSERT_EQ(w.cGIF.FramesCount(), 4);
        EXPECT_EQ(w.FramesNotSaved, -1);
        EXPECT_FALSE(w.cmdCreate.Enabled());
        EXPECT_TRUE(w.cmdUndo.Enabled());
        w.cmdUndo_Click();
        EXPECT_EQ(w.cGIF.FramesCount(), 0);
        EXPECT_TRUE(w.cmdCreate.Enabled());
        // Revolving with an even count: the next entry, the message, that many frames.
        Effect(w, 6);
        Frames(w, 14);
        MsgBoxService::ClearLog();
        w.cmdCreate_Click();
        EXPECT_EQ(
            Last(),
            QStringLiteral("For Revolving operation, we need a middle frame, hence changed to 15 frames."));
        EXPECT_EQ(w.cboHowMany.Text(), QStringLiteral("15"));
        EXPECT_EQ(w.cGIF.FramesCount(), 15);
        w.cmdUndo_Click();
        // Rotating with the enlarged canvas of a 600 x 450 base: 752 is refused.
        Load(w, 0, big);
        Effect(w, 7);
        EXPECT_TRUE(w.cboRotateBaseSize.Visible());
        EXPECT_EQ(w.cboRotateBaseSize.ListIndex(), 1);
        w.cmdCreate_Click();
        EXPECT_EQ(Last(),
                  QStringLiteral(
                      "Resulting background size at 752 x 752\r\nin excess of max allowed: 800 x 600.\r\n"));
        EXPECT_EQ(w.cGIF.FramesCount(), 0);
        MsgBoxService::ClearLog();
    });
}

TEST_F(AutoWindowTest, SwapExchangesTheBasesAndReportsAFailedReload) {
    Builder([&](frmQvGIFaniAuto &w) {
        Effect(w, 8);
        Load(w, 0, q1);
        w.cmdLoadFile_Click(2);
        EXPECT_EQ(Last(), QStringLiteral("No picture loaded for 2nd base frame yet"));
        const QString c2 = dir.path() + QStringLiteral("/copy2.gif");
        QFile::copy(q2, c2);
        Load(w, 1, c2);
        const uint32_t before = gdi::GetPixel(w.cDIBBase1.DIBhDC(), 1, 1);
        w.cmdLoadFile_Click(2);
        EXPECT_EQ(w.BaseFileSpec1, c2);
        EXPECT_EQ(w.BaseFileSpec2, q1);
        EXPECT_EQ(w.lblFileName(0).Caption(), c2);
        EXPECT_EQ(gdi::GetPixel(w.cDIBBase2.DIBhDC(), 1, 1), before);
        // Base 1's file goes away: base 2's file reloads as base 1 and stays, base 2 is left
        // empty, and the paths are not exchanged.
        QFile::remove(c2);
        w.cmdLoadFile_Click(2);
        EXPECT_EQ(Last(), QStringLiteral("Failed to process ") + c2);
        EXPECT_EQ(w.BaseFileSpec1, c2);
        EXPECT_EQ(w.BaseFileSpec2, q1);
        EXPECT_TRUE(w.cDIBBase1.DIBhDIB());
        EXPECT_FALSE(w.cDIBBase2.DIBhDIB());
    });
}

TEST_F(AutoWindowTest, UnsavedSeriesQuestionsAndBusyRefusals) {
    const QString q = QStringLiteral("You have not saved frames yet.  Proceed still?\r\n");
    bool stayed = false;
    Builder([&](frmQvGIFaniAuto &w) {
        Load(w, 0, q1);
        Frames(w, 4);
        w.cmdCreate_Click();
        ASSERT_EQ(w.FramesNotSaved, -1);
        // Load Base: No keeps the series; Yes discards it before the dialog, even when cancelled.
        MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdLoadFile_Click(0);
        EXPECT_EQ(Last(), q);
        EXPECT_EQ(w.cGIF.FramesCount(), 4);
        MsgBoxService::PushAnswer(ui::vbYes);
        DialogService::PushCancel();
        w.cmdLoadFile_Click(0);
        EXPECT_EQ(w.cGIF.FramesCount(), 0);
        EXPECT_EQ(w.FramesNotSaved, 0);
        EXPECT_TRUE(w.cDIBBase1.DIBhDIB()) << "the bases stay";
        w.cmdCreate_Click();
        // Busy: buttons do nothing, the close is refused without a message.
        w.IsBusy = -1;
        MsgBoxService::ClearLog();
        w.cmdUndo_Click();
        w.cmdFramesCommand_Click(1);
        w.cmdExit_Click();
        int16_t cancel = 0;
        w.Form_QueryUnload(cancel, ui::vbFormControlMenu);
        EXPECT_EQ(cancel, 1);
        EXPECT_TRUE(MsgBoxService::Prompts().isEmpty());
        EXPECT_EQ(w.cGIF.FramesCount(), 4);
        w.IsBusy = 0;
        // The close box with an unsaved series asks; No keeps the window.
        MsgBoxService::PushAnswer(ui::vbNo);
        cancel = 0;
        w.Form_QueryUnload(cancel, ui::vbFormControlMenu);
        EXPECT_EQ(cancel, 1);
        EXPECT_EQ(Last(), q);
        stayed = w.IsLoaded();
        w.cmdInfo_Click();
        EXPECT_EQ(Last().count(QLatin1Char('"')), 10);
        EXPECT_TRUE(Last().startsWith(QStringLiteral("For Info:\r\n\r\nAfter auto-generating")));
    });
    EXPECT_TRUE(stayed);
}

TEST_F(AutoWindowTest, FilmStripSaveAndAFailedCommit) {
    const QString out = dir.path() + QStringLiteral("/made.gif");
    Builder([&](frmQvGIFaniAuto &w) {
        w.cmdFramesCommand_Click(0);
        EXPECT_EQ(Last(), QStringLiteral("No frames created yet."));
        Load(w, 0, q1);
        // A folder where the commit's one-image GIF goes: the series is not made.
        ASSERT_TRUE(QDir().mkpath(gTempFolder + QStringLiteral("tmpEditImg.gif")));
        Frames(w, 5);
        w.cmdCreate_Click();
        EXPECT_EQ(w.FramesNotSaved, 0);
        EXPECT_TRUE(w.cmdCreate.Enabled());
        EXPECT_FALSE(w.cmdFramesCommand(1).Enabled());
        EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpEditImg.bmp")));
        QDir(gTempFolder + QStringLiteral("tmpEditImg.gif")).removeRecursively();
        w.cmdCreate_Click();
        ASSERT_EQ(w.cGIF.FramesCount(), 5);
        EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpEditImg.bmp")));
        EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpEditImg.gif")));
        // Five frames: the bar reaches 1; a click on the lower edge of cell 2 selects 2, below it 3.
        EXPECT_EQ(w.vsbFilm.Max(), 1);
        EXPECT_EQ(w.CurrentFrame, 1);
        const int32_t ch = w.Film.cellHeight;
        w.picFilm_MouseUp(1, 0, 30, float(2 * ch));
        EXPECT_EQ(w.CurrentFrame, 2);
        w.picFilm_MouseUp(1, 0, 30, float(2 * ch + 1));
        EXPECT_EQ(w.CurrentFrame, 3);
        // The outline of the selection is pure blue in cell 3.
        const int32_t t = w.Film.CellTop(3) + 2, x = w.Film.edgeWidth + 21;
        EXPECT_EQ(gdi::GetPixel(w.picFilm.hDC(), x, t + 10) & 0xFFFFFF, 0xFF0000u);
        w.vsbFilm.setValue(1);
        EXPECT_EQ(w.FilmFirstFrame, 2);
        // Save: a failure keeps the flag; a success clears it and gifsicle reads the file.
        DialogService::PushPath(dir.path() + QStringLiteral("/no/such/folder/x.gif"));
        w.cmdFramesCommand_Click(1);
        EXPECT_EQ(Last(), QStringLiteral("Failed to save to ") + dir.path() +
                              QStringLiteral("/no/such/folder/x.gif: No such file or directory"));
        EXPECT_EQ(w.FramesNotSaved, -1);
        DialogService::PushPath(out);
        w.cmdFramesCommand_Click(1);
        EXPECT_EQ(Last(), QStringLiteral("Saved to ") + out);
        EXPECT_EQ(w.FramesNotSaved, 0);
        EXPECT_EQ(DialogService::LastFileRequest().fileName, QStringLiteral("Untitle1"));
        // The layout: a window made too small springs back.
        w.setWidth(6000);
        w.setHeight(4000);
        w.Form_Resize();
        EXPECT_GE(w.Width(), 12015 - ui::Screen::TwipsPerPixelX());
        EXPECT_GE(w.Height(), 9000 - ui::Screen::TwipsPerPixelY());
    });
    bool ok = false;
    const QString info = QString::fromUtf8(Tool(QStringLiteral("gifsicle"), {"--info", out}, &ok));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(info.contains(QStringLiteral("5 images")));
    EXPECT_EQ(info.count(QStringLiteral("delay 0.15s")), 5);
}

TEST_F(AutoWindowTest, TestPlayerAdjustsTheBuildersDelays) {
    int played = 0;
    Builder(
        [&](frmQvGIFaniAuto &w) {
            Load(w, 0, q1);
            Effect(w, 6);
            Frames(w, 11);
            w.cboDelay.setListIndex(9); // delay 10
            w.cmdCreate_Click();
            ASSERT_EQ(w.cGIF.FramesCount(), 11);
            w.cmdFramesCommand_Click(0);
            EXPECT_EQ(w.cGIF.FrameDelay(1), 20);
            EXPECT_EQ(w.cGIF.FrameDelay(5), 3);
            EXPECT_EQ(w.cGIF.FrameDelay(11), 20);
            EXPECT_EQ(w.FramesNotSaved, -1);
        },
        [&](frmQvGIFaniTestAuto &p) {
            EXPECT_EQ(p.Caption(), QStringLiteral("Auto Generate Frame Series -- Test animation"));
            ASSERT_EQ(p.cboDelay.ListCount(), 11);
            EXPECT_EQ(p.cboDelay.List(0), QStringLiteral("  1 -- 10"));
            EXPECT_EQ(p.cboDelay.List(10), QStringLiteral(" 11 -- 10"));
            EXPECT_EQ(p.cboFrame.ListCount(), 12);
            EXPECT_EQ(p.cboFrame.List(0), QStringLiteral("All"));
            EXPECT_EQ(p.cboAdjustDelay.Text(), QStringLiteral("10"));
            EXPECT_EQ(p.cboBgdPattern.List(0), QStringLiteral("Orignal Setting"));
            EXPECT_TRUE(p.Timer1.Enabled()) << "playing from the activation";
            EXPECT_EQ(p.mCurrentFrame, 0);
            for (int i = 0; i < 12; ++i)
                p.Timer1_Timer();
            EXPECT_EQ(p.mCurrentFrame, 1);
            ++played;
            // All to 20, then frame 5 to 3.
            p.cboAdjustDelay.setListIndex(19);
            p.cmdAdjustDelay_Click();
            EXPECT_FALSE(p.Timer1.Enabled());
            EXPECT_EQ(p.cboDelay.List(6), QStringLiteral("  7 -- 20"));
            EXPECT_EQ(p.cboDelay.ListIndex(), 0);
            p.cboFrame.setListIndex(5);
            p.cboAdjustDelay.setListIndex(2);
            p.cmdAdjustDelay_Click();
            EXPECT_EQ(p.cboDelay.ListIndex(), 4);
            EXPECT_EQ(p.cboDelay.List(4), QStringLiteral("  5 -- 3"));
            // The frames 2 .. 10 of the revolve have white sides, transparent: "Show Transparent
            // Color" fills them with white, "Orignal Setting" with grey.
            p.cboDelay.setListIndex(1);
            const int32_t W = p.picFrame.clientWidthPx();
            EXPECT_EQ(gdi::GetPixel(p.picFrame.hDC(), 0, 5) & 0xFFFFFF, 0xC0C0C0u);
            p.cboBgdPattern.setListIndex(1);
            EXPECT_EQ(gdi::GetPixel(p.picFrame.hDC(), 0, 5) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(W, 40);
            // A window made smaller springs back; 150 twips wider widens the display by 10 pixels.
            const double base = p.picDispBase.Width();
            p.setWidth(5000);
            p.Form_Resize();
            EXPECT_GE(p.Width(), 10995 - ui::Screen::TwipsPerPixelX());
            p.setWidth(10995 + 10 * ui::Screen::TwipsPerPixelX());
            p.setHeight(8400);
            p.Form_Resize();
            EXPECT_NEAR(p.picDispBase.Width(), base + 10, 1);
            p.cmdAction_Click(1);
            EXPECT_TRUE(p.Timer1.Enabled());
            p.cmdAction_Click(2);
            EXPECT_FALSE(p.IsLoaded());
        });
    EXPECT_EQ(played, 1);
}
