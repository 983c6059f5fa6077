// The new image size window: its presets and defaults, the custom boxes with their checks on
// leaving them and on OK, the digit filter, and what OK, Cancel and the close box hand back.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/geometry/frmQvSizeOfNew.h"

#include "app/basQvMainProState.h"

#include "platform/ui/UiTestInput.h"
#include <QApplication>
#include <QKeyEvent>

namespace {

using dlgtest::Focus;

// Drives the window through its handlers and controls and then compares the global size, the
// cancel flag and the messages shown. Open sets the three globals that Form_Load reads and runs
// the window with a callback that plays the user. The callback has to end by closing the window
// through OK, Cancel, a select button or the close box, and the results in the globals are checked
// after that. Most cases write the boxes with Type and call the handlers by hand; one sends real
// key presses to cover the digit filter.
class SizeOfNew : public dlgtest::DialogTest {
protected:
    // The main window's part: 640 x 480 proposed, mode 0.
    void Open(const std::function<void(frmQvSizeOfNew &)> &act, int w = 640, int h = 480) {
        // Set before Run, since the window copies the size into its boxes and looks at the mode
        // while it loads.
        gImageWidth = w;
        gImageHeight = h;
        gDialogMode = 0;
        Run<frmQvSizeOfNew>("frmQvSizeOfNew", act);
    }
    // Sets the texts directly instead of key by key, so values that the digit filter or the checks
    // would change can be put in place, such as an empty box.
    static void Type(frmQvSizeOfNew &f, const char *width, const char *height) {
        f.txbImageWidth->setText(QString::fromLatin1(width));
        f.txbImageHeight->setText(QString::fromLatin1(height));
    }
    // Joins both boxes into one text such as 640x480, so one comparison also catches a change in
    // the box that was not meant to move.
    static QString Boxes(frmQvSizeOfNew &f) {
        return f.txbImageWidth->Text() + QLatin1Char('x') + f.txbImageHeight->Text();
    }
};

TEST_F(SizeOfNew, OkWithoutAChangeGivesTheProposedSize) {
    Open([&](frmQvSizeOfNew &f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("New"));
        EXPECT_TRUE(f.fraNew(0).Visible());
        const char *captions[6] = {"320 x 240",  "640 x 480", "800 x 600",
                                   "1024 x 768", "680 x 860", "Custom"};
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_EQ(f.optImageSize(i).Caption(), QString::fromLatin1(captions[i]));
        for (int16_t i = 0; i < 5; ++i) {
            EXPECT_EQ(f.cmdSelectAndExit(i).Caption(), QStringLiteral("<"));
            EXPECT_EQ(f.cmdSelectAndExit(i).ToolTipText(), QStringLiteral("Select and exit"));
        }
        EXPECT_TRUE(f.optImageSize(5).Value());
        EXPECT_EQ(f.lblImageSize(0).Caption(), QStringLiteral("Width"));
        EXPECT_EQ(f.lblImageSize(1).Caption(), QStringLiteral("Height"));
        EXPECT_EQ(f.txbImageWidth->MaxLength(), 4);
        EXPECT_EQ(f.txbImageHeight->MaxLength(), 4);
        EXPECT_EQ(Boxes(f), QStringLiteral("640x480"));
        EXPECT_EQ(f.cmdOK.Caption(), QStringLiteral("&OK"));
        EXPECT_EQ(f.cmdCancel.Caption(), QStringLiteral("&Cancel"));
        f.cmdOK_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 640);
    EXPECT_EQ(gImageHeight, 480);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
}

TEST_F(SizeOfNew, PresetsIgnoreTheBoxesAndSelectAndExitClosesAtOnce) {
    const std::pair<int, int> sizes[5] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {680, 860}};
    for (int16_t i = 0; i < 5; ++i) {
        Open([&](frmQvSizeOfNew &f) {
            // Values the checks would turn into 1 and 5000; the preset must come out unchanged and
            // without a message, which shows that the boxes were not used.
            Type(f, "0", "9999");
            f.optImageSize(i).setValue(true);
            f.cmdOK_Click();
        });
        EXPECT_EQ(gCancelFlag, 0);
        EXPECT_EQ(std::make_pair(int(gImageWidth), int(gImageHeight)), sizes[i]) << i;
    }
    Open([&](frmQvSizeOfNew &f) {
        Type(f, "12", "34");
        // Raises the button's own event instead of calling the handler, so the wiring that passes
        // the index is covered too. Index 2 is 800 x 600.
        f.cmdSelectAndExit(2).Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 800);
    EXPECT_EQ(gImageHeight, 600);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
}

TEST_F(SizeOfNew, LeavingABoxHoldsItsSideAndTheArea) {
    Open([&](frmQvSizeOfNew &f) {
        // The area is 9999 * 480 = 4,799,520, below the limit, so the width is cut to 5000 without
        // a message.
        Type(f, "9999", "480");
        f.txbImageWidth_LostFocus();
        EXPECT_EQ(Boxes(f), QStringLiteral("5000x480"));
        Type(f, "", "480");
        f.txbImageWidth_LostFocus();
        EXPECT_EQ(Boxes(f), QStringLiteral("1x480"));
        Type(f, "300", "0");
        f.txbImageHeight_LostFocus();
        EXPECT_EQ(Boxes(f), QStringLiteral("300x1"));
        // 300 * 7000 = 2,100,000 is within the area as well, so again just the one side is cut.
        Type(f, "300", "7000");
        f.txbImageHeight_LostFocus();
        EXPECT_EQ(Boxes(f), QStringLiteral("300x5000"));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        // 5000 * 6000 = 30,000,000 is over the area, so the size is refused as a whole and both
        // boxes return to the stored 640 x 480, not to 5000 x 5000.
        Type(f, "5000", "6000");
        f.txbImageHeight_LostFocus();
        EXPECT_EQ(Boxes(f), QStringLiteral("640x480"));
        Type(f, "6000", "5000");
        f.txbImageWidth_LostFocus();
        EXPECT_EQ(Boxes(f), QStringLiteral("640x480"));
        f.cmdCancel_Click();
    });
    // The order follows the two refusals above: the height was left first, then the width. The
    // message names the box that was left.
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              (QStringList{
                  QStringLiteral("Value entered in height will result in W x H exceeding the threshhold."),
                  QStringLiteral("Value entered in width will result in W x H exceeding the threshhold.")}));
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gImageWidth, 640) << "Cancel keeps what the opener set";
}

TEST_F(SizeOfNew, OkChecksTheBoxesItselfSoNoSideIsZeroOrOverTheLimit) {
    // The last case lies exactly on the area limit, 25,000,000, and has to pass; the others need
    // one or both sides corrected by OK itself.
    const struct {
        const char *w, *h;
        int gw, gh;
    } cases[] = {
        {"0", "480", 1, 480}, {"", "", 1, 1}, {"9999", "200", 5000, 200}, {"5000", "5000", 5000, 5000}};
    for (const auto &c : cases) {
        Open([&](frmQvSizeOfNew &f) {
            Type(f, c.w, c.h);
            f.cmdOK_Click(); // Enter: neither box was left
        });
        EXPECT_EQ(gCancelFlag, 0);
        EXPECT_EQ(gImageWidth, c.gw) << c.w;
        EXPECT_EQ(gImageHeight, c.gh) << c.h;
    }
    // A size over the area is refused with the box's message; the stored size comes back.
    bool open = false;
    Open(
        [&](frmQvSizeOfNew &f) {
            Type(f, "5000", "6000");
            f.cmdOK_Click();
            // Noted while the callback still runs, because the second OK closes the window. That
            // OK succeeds since the refusal put 1024 x 768 back in the boxes.
            open = f.IsLoaded();
            EXPECT_EQ(Boxes(f), QStringLiteral("1024x768"));
            f.cmdOK_Click();
        },
        1024, 768);
    EXPECT_TRUE(open);
    // One message although OK checks both sides: the refusal for the width ends cmdOK_Click before
    // the height is looked at.
    EXPECT_EQ(
        ui::MsgBoxService::Prompts(),
        QStringList{QStringLiteral("Value entered in width will result in W x H exceeding the threshhold.")});
    EXPECT_EQ(gImageWidth, 1024);
    EXPECT_EQ(gImageHeight, 768);
}

TEST_F(SizeOfNew, TheBoxesTakeFourDigitsAndBackspaceOnly) {
    Open([&](frmQvSizeOfNew &f) {
        Type(f, "", "");
        for (ui::TextBox *b : {f.txbImageWidth.get(), f.txbImageHeight.get()}) {
            ASSERT_TRUE(Focus(f, *b));
            // The letter, the minus and the space are dropped by the filter, leaving 4, 0, 9, 6
            // and 5; the 5 would be a fifth character and is stopped by the maximum length.
            for (const char *k : {"4", "x", "0", "-", "9", " ", "6", "5"})
                uitest::key(QChar::fromLatin1(k[0]).toUpper().unicode(), QString::fromLatin1(k));
            EXPECT_EQ(b->Text(), QStringLiteral("4096"));
            uitest::key(Qt::Key_Backspace, QStringLiteral("\b"));
            EXPECT_EQ(b->Text(), QStringLiteral("409"));
        }
        // The width emptied to 0 and OK pressed by its access key: the box is never left.
        ASSERT_TRUE(Focus(f, *f.txbImageWidth));
        // Three steps back remove the 409 left by the loop above; the height box keeps its 409,
        // which is the height expected at the end.
        for (int n = 0; n < 3; ++n)
            uitest::key(Qt::Key_Backspace, QStringLiteral("\b"));
        uitest::key(Qt::Key_0, QStringLiteral("0"));
        EXPECT_EQ(f.txbImageWidth->Text(), QStringLiteral("0"));
        f.cmdOK.Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 1) << "never a side of 0";
    EXPECT_EQ(gImageHeight, 409);
}

TEST_F(SizeOfNew, ASizeBelowOneIsRaisedAndAnotherModeHidesTheFrame) {
    // Set by hand because Open would put the mode back to 0, the one value that shows the frame.
    gDialogMode = 3;
    gImageWidth = 0;
    gImageHeight = -5;
    Run<frmQvSizeOfNew>("frmQvSizeOfNew", [&](frmQvSizeOfNew &f) {
        EXPECT_FALSE(f.fraNew(0).Visible());
        EXPECT_EQ(Boxes(f), QStringLiteral("1x1"));
        f.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    // Loading raised 0 and -5 to 1 in the globals themselves, and Cancel does not undo that.
    EXPECT_EQ(gImageWidth, 1);
    EXPECT_EQ(gImageHeight, 1);
}

TEST_F(SizeOfNew, TheCloseBoxIsCancel) {
    Open([&](frmQvSizeOfNew &f) {
        f.optImageSize(3).setValue(true);
        // Starts from the value that means success, so the -1 expected below must come from the
        // close itself. The preset chosen above must not count either.
        gCancelFlag = 0;
        EXPECT_TRUE(f.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the opener must not make a document";
}

} // namespace
