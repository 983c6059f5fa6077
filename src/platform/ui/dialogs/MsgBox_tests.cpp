// The message-box and input-box service: scripted answers, the default button when none is
// queued, and the record of every text shown.
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/UiTextFit.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace ui;

namespace {

struct DefaultCase {
    int32_t buttons;
    int16_t result;
};

class MsgBoxDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(MsgBoxDefaults, UnscriptedCallsTakeTheDefaultButton) {
    uitest::MsgBoxGuard guard;
    EXPECT_EQ(MsgBox("?", GetParam().buttons), GetParam().result);
    EXPECT_EQ(MsgBoxService::DefaultResult(GetParam().buttons), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, MsgBoxDefaults,
                         ::testing::Values(DefaultCase{vbOKOnly, vbOK}, DefaultCase{vbOKCancel, vbOK},
                                           DefaultCase{vbOKCancel | vbDefaultButton2, vbCancel},
                                           DefaultCase{vbAbortRetryIgnore, vbAbort},
                                           DefaultCase{vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
                                           DefaultCase{vbYesNoCancel | vbDefaultButton3, vbCancel},
                                           DefaultCase{vbYesNo | vbQuestion, vbYes},
                                           DefaultCase{vbYesNo | vbDefaultButton2, vbNo},
                                           DefaultCase{vbYesNo | vbDefaultButton3, vbYes},
                                           DefaultCase{vbRetryCancel | vbExclamation, vbRetry}));

TEST(MsgBoxService, ScriptedAnswersInOrderAndTheLog) {
    uitest::MsgBoxGuard guard;
    MsgBoxService::PushAnswers({vbNo, vbCancel});
    EXPECT_EQ(MsgBox("Changes to one or more files have not been saved yet.\r\nProceed to close all windows?",
                     vbYesNo | vbQuestion),
              vbNo);
    EXPECT_EQ(MsgBox("Second", vbYesNoCancel, "Title"), vbCancel);
    EXPECT_EQ(MsgBox("Third", vbOKOnly | vbInformation), vbOK) << "the queue is empty again";
    const auto &log = MsgBoxService::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(
        log[0].prompt,
        QString("Changes to one or more files have not been saved yet.\r\nProceed to close all windows?"));
    EXPECT_EQ(log[0].title, App::Title()) << "no title: the program's";
    EXPECT_EQ(log[0].title, QString("Quillora"));
    EXPECT_EQ(log[0].buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(log[0].result, vbNo);
    EXPECT_EQ(log[1].title, QString("Title"));
    EXPECT_EQ(MsgBoxService::Prompts().last(), QString("Third"));
    EXPECT_EQ(MsgBoxService::PendingAnswers(), 0u);
}

TEST(MsgBoxService, InputBoxesReturnTheTextOrEmptyForCancel) {
    uitest::MsgBoxGuard guard;
    MsgBoxService::PushInput(QString("12"));
    MsgBoxService::PushInput(std::nullopt);
    EXPECT_EQ(InputBox("Width?", "", "8"), QString("12"));
    EXPECT_EQ(InputBox("Width?", "", "8"), QString());
    EXPECT_EQ(InputBox("Width?", "", "8"), QString("8")) << "nothing queued: OK with the default text";
    const auto &log = MsgBoxService::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[1].input);
    EXPECT_EQ(log[1].result, vbCancel);
    EXPECT_EQ(log[0].defaultText, QString("8"));
}

TEST(MsgBoxService, AResponderSeesEachCall) {
    uitest::MsgBoxGuard guard;
    QStringList seen;
    MsgBoxService::setResponder([&](const MsgBoxRecord &r) {
        seen << r.prompt;
        return r.prompt.contains("retry") ? vbRetry : vbOK;
    });
    EXPECT_EQ(MsgBox("please retry", vbRetryCancel), vbRetry);
    EXPECT_EQ(MsgBox("fine"), vbOK);
    EXPECT_EQ(seen, (QStringList{"please retry", "fine"}));
}

// What a box shown for real looked like on the screen: the window it is transient for (what a
// window manager stacks it over), whether it stays on top itself, and the answer Return gave.
struct Shown {
    QWindow *transientFor = nullptr;
    bool onTop = false;
    bool seen = false;
};

// Shows the box of `ask` for real (not scripted) and answers it as soon as it is up with Return,
// as a user does: the key goes to the box's focus (the default button, the text box). A box that
// never becomes the active modal window fails the test and is closed after a while.
template <class Ask> Shown ShowForReal(Ask ask) {
    Shown s;
    MsgBoxService::setScripted(false);
    QElapsedTimer clock;
    clock.start();
    bool late = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!s.seen && clock.elapsed() > 10000) {
            if (!late)
                ADD_FAILURE() << "no box became the active modal window";
            late = true;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        if (!box || !box->isVisible() || s.seen)
            return;
        s.seen = true;
        s.transientFor = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        s.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        if (box->isVisible()) // the key did nothing: close as by the close box
            box->close();
    });
    poll.start();
    ask();
    poll.stop();
    MsgBoxService::setScripted(true);
    return s;
}

// A question asked while a window that stays on top, or one that fills the screen, is shown belongs
// to that window and stays on top: the window manager shows it in front, never beneath.
TEST(MsgBoxService, AQuestionIsShownAboveTheWindowThatAsksAndAboveWindowsOnTop) {
    uitest::MsgBoxGuard guard;
    QWidget plain, above, second;
    plain.setWindowTitle("plain");
    above.setWindowTitle("on top");
    above.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    second.setWindowTitle("second");
    for (QWidget *w : {&plain, &above, &second})
        w->resize(200, 100);

    struct Row {
        const char *what;
        std::vector<QWidget *> shown;
        QWidget *active;
        bool fullScreen; // `second` fills the screen
        QWidget *owner;
        bool onTop;
    };
    const Row rows[] = {
        {"an ordinary window asks", {&plain}, &plain, false, &plain, false},
        {"the window on top asks", {&plain, &above}, &above, false, &above, true},
        {"an ordinary window asks beside one on top", {&plain, &above}, &plain, false, &plain, true},
        {"a full-screen window is shown", {&plain, &second}, &plain, true, &second, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        for (QWidget *w : {&plain, &above, &second})
            w->hide();
        for (QWidget *w : r.shown) {
            if (w == &second && r.fullScreen)
                w->showFullScreen();
            else
                w->show();
        }
        const auto activate = [&] {
            r.active->activateWindow();
            QApplication::setActiveWindow(r.active);
            DoEvents();
        };
        activate();
        const Shown msg = ShowForReal([] { EXPECT_EQ(MsgBox("Continue?", vbYesNo | vbQuestion), vbYes); });
        ASSERT_TRUE(msg.seen);
        EXPECT_EQ(msg.transientFor, r.owner->windowHandle());
        EXPECT_EQ(msg.onTop, r.onTop);
        ASSERT_FALSE(MsgBoxService::Log().empty());
        EXPECT_EQ(MsgBoxService::Log().back().owner.data(), r.owner);
        EXPECT_EQ(MsgBoxService::Log().back().onTop, r.onTop);

        activate(); // the closed box gave the activation to some window
        const Shown second = ShowForReal(
            [] { EXPECT_EQ(MsgBox("Replace it?", vbYesNo | vbQuestion | vbDefaultButton2), vbNo); });
        EXPECT_EQ(second.transientFor, r.owner->windowHandle());
        activate();
        const Shown input = ShowForReal([] { EXPECT_EQ(InputBox("Width?", "", "12"), QString("12")); });
        ASSERT_TRUE(input.seen);
        EXPECT_EQ(input.transientFor, r.owner->windowHandle());
        EXPECT_EQ(input.onTop, r.onTop);
    }
    // The owner goes while its box is open: the box stays and answers (it is no widget of the
    // owner's, only transient for its window).
    for (QWidget *w : {&plain, &above, &second})
        w->hide();
    auto doomed = std::make_unique<QWidget>();
    doomed->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    doomed->show();
    QApplication::setActiveWindow(doomed.get());
    DoEvents();
    QTimer::singleShot(0, [&] { doomed.reset(); });
    const Shown orphan = ShowForReal([] { EXPECT_EQ(MsgBox("Continue?", vbYesNo | vbQuestion), vbYes); });
    EXPECT_TRUE(orphan.seen);
    EXPECT_FALSE(doomed);
}

// The keyboard goes back to the control that had it once a box closes, also when the box belonged
// to another window (here one that fills the screen); a window the asker hid meanwhile stays hidden.
TEST(MsgBoxService, TheKeyboardGoesBackWhereItWasOnceABoxCloses) {
    uitest::MsgBoxGuard guard;
    QWidget list, full;
    list.setWindowTitle("list");
    full.setWindowTitle("full screen");
    list.resize(200, 100);
    new QLineEdit(&list); // the first control, which a window that gets no focus back would give it to
    auto *typed = new QLineEdit(&list);
    typed->move(0, 40);
    full.showFullScreen();
    list.show();
    const auto giveKeys = [&] {
        list.activateWindow();
        QApplication::setActiveWindow(&list);
        typed->setFocus();
        DoEvents();
        ASSERT_EQ(QApplication::focusWidget(), typed);
    };
    const std::pair<const char *, std::function<void()>> asks[] = {
        {"a message", [] { EXPECT_EQ(MsgBox("Failed to load this file."), vbOK); }},
        {"an input box", [] { EXPECT_EQ(InputBox("Width?", "", "12"), QString("12")); }},
    };
    for (const auto &[what, ask] : asks) {
        SCOPED_TRACE(what);
        giveKeys();
        const Shown shown = ShowForReal(ask);
        ASSERT_TRUE(shown.seen);
        EXPECT_EQ(shown.transientFor, full.windowHandle());
        DoEvents();
        EXPECT_EQ(QApplication::activeWindow(), &list);
        EXPECT_EQ(QApplication::focusWidget(), typed);
    }
    giveKeys();
    ShowForReal([&] {
        QTimer::singleShot(0, [&] { list.hide(); });
        EXPECT_EQ(MsgBox("Continue?", vbYesNo | vbQuestion), vbYes);
    });
    DoEvents();
    EXPECT_FALSE(list.isVisible());
    EXPECT_NE(QApplication::activeWindow(), &list);
}

TEST(MsgBoxService, NeverWaitsOnAHeadlessPlatform) {
    MsgBoxService::Reset(); // not scripted explicitly: the platform decides
    ASSERT_TRUE(Forms::Headless());
    EXPECT_TRUE(MsgBoxService::Scripted());
    EXPECT_EQ(MsgBox("Program is already running."), vbOK);
    EXPECT_EQ(DoEvents(), Forms::Count());
    MsgBoxService::Reset();
}

// The boxes hold their texts whole: a line, a line past the width at which the box wraps, a long
// path, several lines; a text taller than the screen is cut (the measure that the window tests
// apply to every box they ask for).
TEST(MsgBoxService, ABoxHoldsItsTextWholeUnlessTallerThanTheScreen) {
    const QString line = QStringLiteral("Proceed to extract all frames to CUR files in the specified folder");
    QString path = QStringLiteral("/home/user/Pictures");
    for (int i = 0; i < 12; ++i)
        path += QStringLiteral("/holiday pictures %1").arg(2000 + i);
    path += QStringLiteral("/beach.ico");
    // A path, and a name, with no space, each far wider than the widest box.
    QString unbroken = QStringLiteral("/home/user/Pictures");
    for (int i = 0; i < 10; ++i)
        unbroken += QStringLiteral("/holiday_pictures_of_the_year_%1").arg(2000 + i);
    unbroken += QStringLiteral("/beach.ico");
    const QString name = QString(150, QLatin1Char('w')) + QStringLiteral(".png");
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QStringLiteral("line %1").arg(i);
    struct Case {
        QString prompt;
        int32_t buttons;
        bool input;
        bool cut;
    } cases[] = {
        {line + QStringLiteral("\r\n"), vbYesNo | vbQuestion, false, false},
        {line + QStringLiteral(" ") + line + QStringLiteral(" ") + line, vbExclamation, false, false},
        {QStringLiteral("Failed to load:\r\n") + path, vbCritical, false, false},
        {QStringLiteral("One\r\nTwo\r\n\r\nThree"), vbInformation, false, false},
        {unbroken + QStringLiteral("\r\n\r\nFailed to open file"), vbInformation, false, false},
        {QStringLiteral("Saved successfully to ") + name, vbInformation, false, false},
        {QStringLiteral("Name of the new file:"), 0, true, false},
        {many.join(QStringLiteral("\r\n")), vbInformation, false, true}};
    for (const Case &c : cases) {
        MsgBoxRecord r;
        r.prompt = c.prompt;
        r.buttons = c.buttons;
        r.input = c.input;
        EXPECT_EQ(uitest::CutMessage(r).has_value(), c.cut) << c.prompt.left(60).toStdString();
    }
}

} // namespace
