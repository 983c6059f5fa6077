// The resize window over a stand-in document: its lists, hint and defaults, the three methods with
// their checks and messages, the digit filter, and what OK, Cancel and the close box hand back.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/geometry/frmQvResize.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"

#include "platform/ui/UiTestInput.h"
#include <QApplication>
#include <QKeyEvent>

namespace {

using dlgtest::Focus;

// Drives the resize window through its controls and checks what it leaves behind. Each test puts a
// canvas size into gImageWidth and gImageHeight, hands Run a lambda that works the window, and
// then reads the size, mode, GDI+ and cancel globals together with the logged messages. The size
// has to be set before Run, because the window takes its starting size when it loads. The lambdas
// capture by reference, so values noted while the window is open can be checked after it has
// closed.
class Resize : public dlgtest::DialogTest {
protected:
    // Gives each test the same start: mode 0, no GDI+ choice, GDI+ reported as present and a 640 x
    // 480 canvas. A test that needs another state changes it before its own Run.
    void SetUp() override {
        DialogTest::SetUp();
        gLastResizeMode = 0;
        gResizeUseGdiPlus = false;
        // Saved before the next line overwrites it; the flag is a program-wide global, and
        // TearDown puts this value back for the tests that follow.
        gdiPlus = gGdiPlusAvailable;
        gGdiPlusAvailable = true;
        Size(640, 480);
    }
    void TearDown() override {
        // Undoes the override even when a test has changed the flag itself, as the test without
        // GDI+ does.
        gGdiPlusAvailable = gdiPlus;
        DialogTest::TearDown();
    }
    // The opener's part: the canvas size in gImageWidth and gImageHeight.
    void Size(int w, int h) {
        gImageWidth = w;
        gImageHeight = h;
    }
    void Run(const std::function<void(frmQvResize &)> &act) {
        DialogTest::Run<frmQvResize>("frmQvResize", act);
    }
    // Picks a percentage in list i as a user does.
    static void Pick(frmQvResize &w, int16_t i, int percent) {
        // The percentage must be an entry of the list: 10 to 200 in steps of 1, or 225 to 600 in
        // steps of 25. Setting the text selects the entry and lets the window react, so no click
        // handler is called here.
        w.cboPercent(i).setText(QString::number(percent));
    }
    static QStringList Prompts() { return ui::MsgBoxService::Prompts(); }
    bool gdiPlus = true;
};

TEST_F(Resize, LoadFillsListsLabelsAndDefaults) {
    // A mode other than the 0 from SetUp, so that a selected index of 4 can only come from the
    // global.
    gLastResizeMode = 4;
    Run([&](frmQvResize &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Resize"));
        EXPECT_EQ(w.fraResize(0).Caption(),
                  QStringLiteral("Set width x height:  Max area = 25,000,000 pixels"));
        for (int16_t i = 0; i < 2; ++i) {
            ui::ComboBox &c = w.cboPercent(i);
            // 191 entries from 10 to 200, then 16 from 225 to 600 in steps of 25, make 207. ASSERT
            // leaves just this lambda when it fails; the checks after Run are still carried out.
            ASSERT_EQ(c.ListCount(), 207);
            EXPECT_EQ(c.List(0), QStringLiteral("10"));
            EXPECT_EQ(c.List(190), QStringLiteral("200"));
            EXPECT_EQ(c.List(191), QStringLiteral("225"));
            EXPECT_EQ(c.List(206), QStringLiteral("600"));
            // In the first part of the list the index is the percentage less 10, so index 90 is
            // 100 % and the remark shows the size unchanged.
            EXPECT_EQ(c.ListIndex(), 90);
            EXPECT_EQ(c.Text(), QStringLiteral("100"));
            EXPECT_EQ(w.lblRemarks(i).Caption(), QStringLiteral("(640 x 480)"));
        }
        // The doubled ampersand is how a caption shows a single one; one alone would mark an
        // access key.
        EXPECT_EQ(w.optMethod(0).Caption(), QStringLiteral("Set %  (in terms of width && height)"));
        EXPECT_EQ(w.optMethod(1).Caption(), QStringLiteral("Set %  (in terms of area)"));
        EXPECT_EQ(w.optMethod(2).Caption(), QStringLiteral("Set width and height values"));
        EXPECT_TRUE(w.optMethod(0).Value());
        EXPECT_TRUE(w.cboPercent(0).Enabled());
        EXPECT_FALSE(w.cboPercent(1).Enabled());
        EXPECT_FALSE(w.txbWidth->Enabled());
        EXPECT_FALSE(w.txbHeight->Enabled());
        EXPECT_FALSE(w.ckbAutoAspectRatio->Enabled());
        // The background follows the enabled state: button face for a box that takes no input,
        // window background for one that does.
        EXPECT_EQ(w.txbWidth->BackColor(), ui::vbButtonFace);
        EXPECT_EQ(w.cboPercent(0).BackColor(), ui::vbWindowBackground);
        EXPECT_EQ(w.txbWidth->Text(), QStringLiteral("640"));
        EXPECT_EQ(w.txbHeight->Text(), QStringLiteral("480"));
        EXPECT_EQ(w.lblSize(0).Caption(), QStringLiteral("Width:"));
        EXPECT_EQ(w.lblSize(1).Caption(), QStringLiteral("Height"));
        EXPECT_EQ(w.lblOrigWidth->Caption(), QStringLiteral("(Orig:  640)"));
        EXPECT_EQ(w.lblOrigHeight->Caption(), QStringLiteral("(Orig:  480)"));
        EXPECT_EQ(w.ckbAutoAspectRatio->Caption(), QStringLiteral("Auto default entry to keep aspect raio"));
        EXPECT_EQ(w.ckbAutoAspectRatio->Value(), 1);
        // The width is the root of 25,000,000 x 640 / 480, 5773.5, and the height the root of
        // 25,000,000 x 480 / 640, 4330.1. Each side is rounded on its own, so their product is
        // 25,001,420 and the hint is only approximate.
        EXPECT_EQ(w.lblLargestPossible->Caption(), QStringLiteral("(Approx largest try:   5774  by  4330)"));
        ASSERT_EQ(w.cboResizeMode.ListCount(), 7);
        EXPECT_EQ(w.cboResizeMode.List(0),
                  QStringLiteral("1.  Resize canvas and picture - with antialiasing"));
        EXPECT_EQ(w.cboResizeMode.List(3),
                  QStringLiteral("4.  Resize picture only (canvas size remains) - no antialiasing"));
        EXPECT_EQ(w.cboResizeMode.List(6), QStringLiteral("7.  Resize canvas - adjust all edges"));
        EXPECT_EQ(w.cboResizeMode.ListIndex(), 4) << "the mode chosen last";
        EXPECT_EQ(w.optUseGDI(0).Caption(), QStringLiteral("Use GDIplus if available"));
        EXPECT_EQ(w.optUseGDI(1).Caption(), QStringLiteral("Don't use GDIplus"));
        // Chosen although gResizeUseGdiPlus is false from SetUp: the default follows whether GDI+
        // is available, not the last choice.
        EXPECT_TRUE(w.optUseGDI(0).Value());
        EXPECT_TRUE(w.optUseGDI(0).Enabled());
        EXPECT_EQ(w.lblReminder.Caption(),
                  QStringLiteral("Reminder:  If current image is grayscale and you want to keep it grayscale "
                                 "after resizing, run Grayscale function of Effects main menu."));
        EXPECT_EQ(w.cmdOK.Caption(), QStringLiteral("OK"));
        EXPECT_EQ(w.cmdCancel.Caption(), QStringLiteral("Cancel"));
        EXPECT_EQ(gCancelFlag, 0) << "set at load";
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(Prompts().isEmpty());
}

TEST_F(Resize, TheLargestSizeHintKeepsTheProportionsWithinTheLimits) {
    // The last two columns are the expected size. For 100 x 10000 the area alone would allow 500 x
    // 50000, so the height is held at 32760 and the width becomes 327.6, rounded to 328. For 3000
    // x 2000 the area decides: 6123.7 x 4082.5 becomes 6124 x 4082.
    const struct {
        int w, h, lw, lh;
    } cases[] = {{640, 480, 5774, 4330}, {100, 10000, 328, 32760}, {10000, 10, 32760, 33},
                 {1, 1, 5000, 5000},     {5000, 5000, 5000, 5000}, {3000, 2000, 6124, 4082}};
    // LargestSize is static and depends on its arguments, so no window is opened for these cases.
    for (const auto &c : cases)
        EXPECT_EQ(frmQvResize::LargestSize(c.w, c.h), std::make_pair(c.lw, c.lh)) << c.w << " x " << c.h;
}

TEST_F(Resize, MethodsSwitchTheirControls) {
    Run([&](frmQvResize &w) {
        // Setting the option's value is enough to switch the controls; optMethod_Click is not
        // called directly. Method 2 turns both percentage lists off and the two boxes on.
        w.optMethod(2).setValue(true);
        EXPECT_FALSE(w.cboPercent(0).Enabled());
        EXPECT_FALSE(w.cboPercent(1).Enabled());
        EXPECT_TRUE(w.txbWidth->Enabled());
        EXPECT_TRUE(w.ckbAutoAspectRatio->Enabled());
        EXPECT_EQ(w.txbHeight->BackColor(), ui::vbWindowBackground);
        EXPECT_EQ(w.cboPercent(1).BackColor(), ui::vbButtonFace);
        w.optMethod(1).setValue(true);
        EXPECT_FALSE(w.cboPercent(0).Enabled());
        EXPECT_TRUE(w.cboPercent(1).Enabled());
        EXPECT_FALSE(w.txbWidth->Enabled());
        w.cmdCancel_Click();
    });
}

TEST_F(Resize, APercentageShowsItsSizeAndOkHandsItBack) {
    // An odd width, so that half of it is a tie and shows the rounding rule.
    Size(241, 100);
    gResizeUseGdiPlus = false;
    Run([&](frmQvResize &w) {
        Pick(w, 0, 50);
        EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("(120 x 50)")) << "120.5 rounds to even";
        w.optMethod(1).setValue(true);
        // For half the area each side is multiplied by the root of 0.5, about 0.7071: 241 gives
        // 170.4 and 100 gives 70.7, rounded to 170 and 71.
        Pick(w, 1, 50);
        EXPECT_EQ(w.lblRemarks(1).Caption(), QStringLiteral("(170 x 71)")) << "half the area";
        w.cboResizeMode.setListIndex(6);
        // Both lists now stand at 50 %, but OK takes the size of the chosen method: 170 x 71, not
        // the 120 x 50 of the first list.
        w.cmdOK_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 170);
    EXPECT_EQ(gImageHeight, 71);
    EXPECT_EQ(gLastResizeMode, 6);
    EXPECT_TRUE(gResizeUseGdiPlus);
    EXPECT_TRUE(Prompts().isEmpty());
}

// Typed into the list, "50" picks 50 (not 500, the next entry that begins with 5), and Enter
// applies it.
TEST_F(Resize, APercentageTypedIsTheOneTakenAndEnterAppliesIt) {
    // The interval belongs to the whole application, so it is kept here and put back after Run.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000); // the two keys come as one number
    // Starts as true so that the test also fails if the lambda ends early, before Enter is
    // pressed.
    bool loadedAfterEnter = true;
    Run([&](frmQvResize &w) {
        ASSERT_TRUE(Focus(w, w.cboPercent(0)));
        uitest::key(Qt::Key_5, QStringLiteral("5"));
        uitest::key(Qt::Key_0, QStringLiteral("0"));
        EXPECT_EQ(w.cboPercent(0).Text(), QStringLiteral("50"));
        EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("(320 x 240)"));
        uitest::key(Qt::Key_Return, QStringLiteral("\r"));
        // Read straight after Enter. If the window is still open it is closed by Cancel, and the
        // failure is reported after Run.
        loadedAfterEnter = w.IsLoaded();
        if (loadedAfterEnter)
            w.cmdCancel_Click();
    });
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_FALSE(loadedAfterEnter) << "Enter pressed OK";
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 320);
    EXPECT_EQ(gImageHeight, 240);
    EXPECT_TRUE(Prompts().isEmpty());
}

TEST_F(Resize, RefusedPercentagesSayWhyAndPutTheListBack) {
    // One row for each refusal. 5000 x 5000 at 101 % is 5050 x 5050, or 25,502,500 pixels. 4 at 10
    // % is 0.4, which rounds to 0. 21843 at 150 % is 32764.5, over 32760 but still within a 16-bit
    // number. 30000 at 110 % is 33000, which no longer fits in one, so SizeFromPercent gives
    // nothing and another message appears.
    const struct {
        int w, h, percent;
        const char *prompt;
    } cases[] = {
        {5000, 5000, 101, "Width x height exceeds the threshhold set (25,000,000 pixels)"},
        {4, 4, 10, "Width or height below the minimum set (1 pixels)"},
        {21843, 10, 150, "Width or height over the maximum set (32760 pixels)"},
        {30000, 10, 110,
         "As it will result in width or height exceeding the maxiuum allowed,\r\ncannot proceed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prompt);
        // Without this the messages of earlier rows would stay in the log and the count of one
        // below would fail.
        ui::MsgBoxService::ClearLog();
        Size(c.w, c.h);
        Run([&](frmQvResize &w) {
            // An accepted pick away from the default. Index 40 after the refusal then shows a
            // return to the last accepted entry, where index 90 would be a return to 100 %.
            Pick(w, 0, 50);
            ASSERT_EQ(w.cboPercent(0).ListIndex(), 40);
            const QString accepted = w.lblRemarks(0).Caption();
            Pick(w, 0, c.percent);
            EXPECT_EQ(w.cboPercent(0).ListIndex(), 40) << "back to the last accepted entry";
            EXPECT_EQ(w.lblRemarks(0).Caption(), accepted);
            w.cmdCancel_Click();
        });
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QString::fromLatin1(c.prompt));
        EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
        // The low three bits of the value hold the button set; the mask leaves out the bits for
        // the icon.
        EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons & 7, ui::vbOKOnly);
    }
    // 150 % of 21840 is exactly the largest side.
    Size(21840, 10);
    Run([&](frmQvResize &w) {
        // 21840 x 1.5 is 32760 and 10 x 1.5 is 15: a side equal to the limit is accepted, and only
        // a larger one is refused.
        Pick(w, 0, 150);
        w.cmdOK_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 32760);
    EXPECT_EQ(gImageHeight, 15);
}

TEST_F(Resize, LeavingTheBoxesFollowsTheAspectAndTheLimits) {
    Run([&](frmQvResize &w) {
        w.optMethod(2).setValue(true);
        auto leaveWidth = [&](const char *text) {
            // The text is set and the handler called by hand, so these steps do not depend on
            // where the focus is.
            w.txbWidth->setText(QString::fromLatin1(text));
            w.txbWidth_LostFocus();
        };
        auto boxes = [&] { return w.txbWidth->Text() + QLatin1Char('x') + w.txbHeight->Text(); };
        // The aspect box ticked: the height follows.
        leaveWidth("320");
        EXPECT_EQ(boxes(), QStringLiteral("320x240"));
        leaveWidth("641");
        EXPECT_EQ(boxes(), QStringLiteral("641x481")) << "480.75 rounds up";
        w.txbHeight->setText(QStringLiteral("120"));
        // With the box ticked the link works both ways: a height of 120 gives a width of 120 x 640
        // / 480 = 160.
        w.txbHeight_LostFocus();
        EXPECT_EQ(boxes(), QStringLiteral("160x120"));
        leaveWidth("640");
        EXPECT_EQ(boxes(), QStringLiteral("640x480"));
        leaveWidth("");
        EXPECT_EQ(boxes(), QStringLiteral("640x480")) << "an empty width puts back the current size";
        leaveWidth("1");
        EXPECT_EQ(boxes(), QStringLiteral("1x1")) << "0.75 rounds to 1";
        EXPECT_TRUE(Prompts().isEmpty());
        // The height would follow to 4500, making 27,000,000 pixels. The window reports it and
        // puts both boxes back to the size at load, not to the 1 x 1 accepted just before.
        leaveWidth("6000");
        EXPECT_EQ(boxes(), QStringLiteral("640x480"));
        ASSERT_EQ(Prompts().size(), 1);
        EXPECT_EQ(Prompts()[0],
                  QStringLiteral("Value entered in width will result in W x H exceeding the threshhold."));
        // The aspect box clear: each side on its own.
        w.ckbAutoAspectRatio->setValue(0);
        // Without the aspect link an empty width becomes the smallest side, 1, and the height is
        // left alone; with the link it brought back the current size.
        leaveWidth("");
        EXPECT_EQ(boxes(), QStringLiteral("1x480"));
        w.txbHeight->setText(QStringLiteral("10"));
        // A width over the limit is lowered to 32760 without a message; the count of two further
        // down includes none for this step.
        leaveWidth("40000");
        EXPECT_EQ(boxes(), QStringLiteral("32760x10"));
        // With the width still at 32760 this makes 196,560,000 pixels, so both boxes go back to
        // 640 x 480 even though the aspect box is clear.
        w.txbHeight->setText(QStringLiteral("6000"));
        w.txbHeight_LostFocus();
        EXPECT_EQ(boxes(), QStringLiteral("640x480"));
        ASSERT_EQ(Prompts().size(), 2);
        EXPECT_EQ(Prompts()[1],
                  QStringLiteral("Value entered in height will result in W x H exceeding the threshhold."));
        // Ticking the box again puts the current size back.
        w.txbWidth->setText(QStringLiteral("12"));
        w.ckbAutoAspectRatio->setValue(1);
        EXPECT_EQ(boxes(), QStringLiteral("640x480"));
        w.cmdCancel_Click();
    });
}

TEST_F(Resize, TheBoxesTakeOnlyDigitsAndBackspace) {
    Run([&](frmQvResize &w) {
        w.optMethod(2).setValue(true);
        w.txbWidth->setText(QString());
        ASSERT_TRUE(Focus(w, *w.txbWidth));
        // Only 1, 2 and 3 may reach the box. The key code is taken from the upper-case letter, as
        // Qt numbers its letter keys, while the text sent keeps the character as typed.
        for (const char *k : {"1", "a", "2", "-", ".", " ", "3"})
            uitest::key(QChar::fromLatin1(k[0]).toUpper().unicode(), QString::fromLatin1(k));
        EXPECT_EQ(w.txbWidth->Text(), QStringLiteral("123"));
        // Leaving the box for the other one: the height follows the typed width.
        ASSERT_TRUE(Focus(w, *w.txbHeight));
        EXPECT_EQ(w.txbHeight->Text(), QStringLiteral("92")) << "123 x 480 / 640 = 92.25";
        for (ui::TextBox *b : {w.txbWidth.get(), w.txbHeight.get()}) {
            // KeyPress takes the code by reference: 0 on return means the key is dropped, an
            // unchanged code means it is let through. 8 is Backspace, which must pass for the text
            // to be edited.
            int16_t key = 'x';
            b->KeyPress(key);
            EXPECT_EQ(key, 0);
            key = 8;
            b->KeyPress(key);
            EXPECT_EQ(key, 8);
            key = '7';
            b->KeyPress(key);
            EXPECT_EQ(key, '7');
        }
        w.cmdCancel_Click();
    });
}

// The digits-only boxes still let the keyboard work the window: Tab from the width to the height
// (which it selects), Enter for OK, Escape for Cancel.
TEST_F(Resize, TabEnterAndEscapePassTheDigitBoxes) {
    bool loadedAfterEnter = true;
    Run([&](frmQvResize &w) {
        w.optMethod(2).setValue(true);
        // With the aspect box ticked, leaving the width at 320 would write 240 into the height;
        // here each box keeps what is typed.
        w.ckbAutoAspectRatio->setValue(0);
        w.txbWidth->setText(QString());
        ASSERT_TRUE(Focus(w, *w.txbWidth));
        for (const char *k : {"3", "2", "0"})
            uitest::key(Qt::Key_0 + (k[0] - '0'), QString::fromLatin1(k));
        uitest::key(Qt::Key_Tab, QStringLiteral("\t"));
        EXPECT_EQ(QApplication::focusWidget(), w.txbHeight->widget());
        EXPECT_EQ(w.txbWidth->Text(), QStringLiteral("320"));
        for (const char *k : {"2", "0", "0"})
            uitest::key(Qt::Key_0 + (k[0] - '0'), QString::fromLatin1(k));
        EXPECT_EQ(w.txbHeight->Text(), QStringLiteral("200")) << "the height, selected by Tab, replaced";
        uitest::key(Qt::Key_Return, QStringLiteral("\r"));
        loadedAfterEnter = w.IsLoaded();
        if (loadedAfterEnter)
            w.cmdCancel_Click();
    });
    EXPECT_FALSE(loadedAfterEnter) << "Enter pressed OK";
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 320);
    EXPECT_EQ(gImageHeight, 200);
    EXPECT_TRUE(Prompts().isEmpty());

    // The second half starts from the 320 x 200 that OK has just handed back, which is why the
    // last check expects a width of 320. The 5 typed before Escape must not reach the globals.
    bool loadedAfterEscape = true;
    Run([&](frmQvResize &w) {
        w.optMethod(2).setValue(true);
        ASSERT_TRUE(Focus(w, *w.txbWidth));
        uitest::key(Qt::Key_5, QStringLiteral("5"));
        uitest::key(Qt::Key_Escape, QString(QChar(27)));
        loadedAfterEscape = w.IsLoaded();
        if (loadedAfterEscape)
            w.cmdCancel_Click();
    });
    EXPECT_FALSE(loadedAfterEscape) << "Escape pressed Cancel";
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gImageWidth, 320);
}

TEST_F(Resize, OkWithTheCurrentSizeIsCancel) {
    // At load both lists stand at 100 % and the boxes hold 640 x 480, so OK finds the current size
    // by each of the three methods.
    for (int16_t method = 0; method < 3; ++method) {
        gImageWidth = 640;
        gImageHeight = 480;
        Run([&](frmQvResize &w) {
            w.optMethod(method).setValue(true);
            w.cmdOK_Click();
        });
        EXPECT_EQ(gCancelFlag, -1) << method;
    }
    EXPECT_EQ(gLastResizeMode, 0);
}

TEST_F(Resize, OkOfTypedSidesChecksTheAreaAndTheLargestSide) {
    // A width typed for a wide, low image with the aspect box ticked: 40000 x 12 passes the area
    // check, but no image may have a side over 32760 pixels.
    Size(32760, 10);
    gImageWidth = 32760;
    bool open = false;
    Run([&](frmQvResize &w) {
        w.optMethod(2).setValue(true);
        w.txbWidth->setText(QStringLiteral("40000"));
        w.txbWidth_LostFocus();
        EXPECT_EQ(w.txbHeight->Text(), QStringLiteral("12"));
        // The window must refuse and stay open. That is noted before Cancel closes it, since
        // IsLoaded could not tell afterwards.
        w.cmdOK_Click();
        open = w.IsLoaded();
        w.cmdCancel_Click();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Width or height over the maximum set (32760 pixels)")});
    EXPECT_EQ(gImageWidth, 32760) << "nothing handed back";
    EXPECT_EQ(gCancelFlag, -1);

    ui::MsgBoxService::ClearLog();
    Size(640, 480);
    Run([&](frmQvResize &w) {
        w.optMethod(2).setValue(true);
        w.ckbAutoAspectRatio->setValue(0);
        // Typed and confirmed with Enter: the boxes were never left.
        w.txbWidth->setText(QStringLiteral("6000"));
        w.txbHeight->setText(QStringLiteral("5000"));
        // 6000 x 5000 is 30,000,000 pixels. Because the boxes were not left, OK has to make the
        // check itself.
        w.cmdOK_Click();
        EXPECT_TRUE(w.IsLoaded());
        // Too large for a 32-bit number, so it gets the message about width or height and not the
        // one about the area.
        w.txbWidth->setText(QStringLiteral("99999999999"));
        w.cmdOK_Click();
        EXPECT_TRUE(w.IsLoaded());
        // This OK is accepted, so the list of messages below ends with the two from the refused
        // attempts.
        w.txbWidth->setText(QStringLiteral("0"));
        w.txbHeight->setText(QStringLiteral("300"));
        w.cmdOK_Click();
    });
    EXPECT_EQ(Prompts(),
              (QStringList{QStringLiteral("Width x height exceeds the threshhold set (25,000,000 pixels)"),
                           QStringLiteral(
                               "The width or height will exceed the maxiuum allowed, cannot proceed.\r\n")}));
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 1) << "a side of 0 is raised to 1";
    EXPECT_EQ(gImageHeight, 300);
}

TEST_F(Resize, WithoutGdiPlusItsOptionIsDisabledAndOkStoresNo) {
    // Set before Run, because the window decides at load whether the option is offered.
    // gResizeUseGdiPlus starts as true so that the false at the end must have been stored by OK.
    gGdiPlusAvailable = false;
    gResizeUseGdiPlus = true;
    Run([&](frmQvResize &w) {
        EXPECT_FALSE(w.optUseGDI(0).Enabled());
        EXPECT_TRUE(w.optUseGDI(1).Value());
        // A size other than the current one is needed here; at 100 % OK would count as Cancel.
        Pick(w, 0, 200);
        w.cmdOK_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gImageWidth, 1280);
    EXPECT_EQ(gImageHeight, 960);
    EXPECT_FALSE(gResizeUseGdiPlus);
}

TEST_F(Resize, TheCloseBoxIsCancel) {
    Run([&](frmQvResize &w) {
        // Both the size and the mode are changed first, so that the untouched globals below show
        // that closing hands back neither.
        Pick(w, 0, 50);
        w.cboResizeMode.setListIndex(3);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the opener must not resize";
    EXPECT_EQ(gImageWidth, 640);
    EXPECT_EQ(gLastResizeMode, 0);
}

} // namespace
