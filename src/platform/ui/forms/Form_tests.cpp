// Forms: the life cycle and its events, modal forms that return, the list of loaded forms, the
// MDI frame with its children and menu bar, menus and control arrays.
#include "platform/sys/EventPump.h"
#include "platform/ui/App.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/forms/PlacementFollower.h"
#include "platform/ui/painting/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ui;

namespace {

// A form that writes down its events.
class LoggingForm : public Form {
public:
    explicit LoggingForm(const QString &name, std::vector<std::string> *log) : Form(name), log_(log) {}
    int16_t cancelQuery = 0, cancelUnload = 0;
    int16_t lastMode = -1;
    void Form_Load() override { add("Load"); }
    void Form_Activate() override {
        add("Activate");
        if (Form_ActivateHook)
            Form_ActivateHook();
    }
    std::function<void()> Form_ActivateHook;
    void Form_Deactivate() override { add("Deactivate"); }
    void Form_Resize() override { ++resizes; }
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override {
        lastMode = UnloadMode;
        add("QueryUnload" + std::to_string(UnloadMode));
        Cancel = cancelQuery;
    }
    void Form_Unload(int16_t &Cancel) override {
        add("Unload");
        Cancel = cancelUnload;
    }
    int resizes = 0;

private:
    void add(const std::string &e) { log_->push_back(Name().toStdString() + "." + e); }
    std::vector<std::string> *log_;
};

using Log = std::vector<std::string>;

TEST(FormLifeCycle, ShowLoadsActivatesAndUnloadAsks) {
    Log log;
    LoggingForm a("frmA", &log), b("frmB", &log);
    a.Show();
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_TRUE(a.Visible());
    b.Show();
    EXPECT_EQ(log, (Log{"frmA.Load", "frmA.Activate", "frmB.Load", "frmA.Deactivate", "frmB.Activate"}));
    log.clear();
    b.cancelQuery = -1;
    EXPECT_FALSE(b.Unload());
    EXPECT_TRUE(b.IsLoaded());
    EXPECT_EQ(b.lastMode, vbFormCode);
    b.cancelQuery = 0;
    b.cancelUnload = -1;
    EXPECT_FALSE(b.Unload()) << "Form_Unload can cancel too";
    b.cancelUnload = 0;
    log.clear();
    EXPECT_TRUE(b.Unload());
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(log, (Log{"frmB.QueryUnload1", "frmB.Unload", "frmA.Activate"}))
        << "the form that was active before takes over, without a Deactivate of the unloaded one";
    // Shown again, the form loads again.
    log.clear();
    b.Show();
    EXPECT_EQ(log.front(), "frmB.Load");
    a.Unload();
    b.Unload();
}

// A command chosen while work beneath it pumps waits for that work, then runs on what its form
// showed when it was chosen; when the form has gone, was unloaded (and loaded again), or shows
// other content now, the command's IF_GONE runs in its place. Once the program's end has begun
// meanwhile (a close of the main window that waited for the same work), neither runs.
TEST(FormLifeCycle, ACommandWaitingForTheWorkBeneathRunsOnWhatItWasChosenOn) {
    struct Shows : Form {
        Shows() : Form(QStringLiteral("frmShows")) {}
        uint64_t ContentSerial() const override { return content; }
        uint64_t content = 1;
    };
    struct Case {
        const char *name;
        std::function<void(std::unique_ptr<Shows> &)> meanwhile;
        std::string ran;
    };
    const Case cases[] = {
        {"nothing changes", [](std::unique_ptr<Shows> &) {}, "act"},
        {"other content", [](std::unique_ptr<Shows> &f) { ++f->content; }, "gone"},
        {"unloaded and loaded again",
         [](std::unique_ptr<Shows> &f) {
             f->Unload();
             f->Show();
         },
         "gone"},
        {"destroyed", [](std::unique_ptr<Shows> &f) { f.reset(); }, "gone"},
        {"the program's end begun", [](std::unique_ptr<Shows> &) { App::BeginEnd(); }, ""},
        {"the program's end begun, destroyed",
         [](std::unique_ptr<Shows> &f) {
             App::BeginEnd();
             f.reset();
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = std::make_unique<Shows>();
        form->Show();
        std::string ran;
        bool waited = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                waited = form->AfterWorkBeneath([&] { ran += "act"; }, [&] { ran += "gone"; });
            },
            Qt::QueuedConnection);
        DoEvents(); // the work beneath, which yields
        EXPECT_TRUE(waited);
        EXPECT_TRUE(ran.empty()) << "ran inside the pump";
        c.meanwhile(form);
        for (int i = 0; i < 5 && ran.empty(); ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(sys::ActsAfterHandlersWaiting(), 0) << "the command still waits";
        App::ResetEnd();
        if (form)
            form->Unload();
    }
    // Nothing pumps: the command goes on at once.
    Shows idle;
    idle.Show();
    EXPECT_FALSE(idle.AfterWorkBeneath([] {}));
    idle.Unload();
}

TEST(FormLifeCycle, TheCloseBoxUnloadsWithControlMenu) {
    Log log;
    LoggingForm a("frmA", &log);
    a.Show();
    a.cancelQuery = -1;
    a.window()->close();
    EXPECT_TRUE(a.IsLoaded()) << "a cancelled close keeps the form";
    EXPECT_EQ(a.lastMode, vbFormControlMenu);
    a.cancelQuery = 0;
    a.window()->close();
    EXPECT_FALSE(a.IsLoaded());
}

// The close box pressed while a handler of the form pumps events: the handler's code goes on with
// its form, which unloads once the handler has returned to the event loop. Its owner letting it go
// meanwhile destroys it only then.
TEST(FormLifeCycle, ACloseInsideAHandlersPumpWaitsForTheHandler) {
    Log log;
    auto owned = std::make_unique<LoggingForm>("frmA", &log);
    LoggingForm &a = *owned;
    QPointer<QWidget> window = a.window();
    bool stillLoaded = false, waited = false, stillThere = false;
    a.Form_ActivateHook = [&] {
        // The user's close, and the owner's release of the form, arrive while it yields.
        QTimer::singleShot(0, [&] {
            window->close();
            Forms::DisposeLater(std::move(owned));
        });
        for (int i = 0; i < 3; ++i)
            DoEvents();
        stillLoaded = a.IsLoaded();
        waited = a.CloseWaiting();
        stillThere = window != nullptr;
    };
    a.Show();
    EXPECT_TRUE(stillLoaded) << "the close ran inside the pump";
    EXPECT_TRUE(waited);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(log, (Log{"frmA.Load", "frmA.Activate"}));
    // Back in the event loop the close is carried out, then the form goes.
    for (int i = 0; i < 5 && window; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(window, nullptr) << "the form let go was not destroyed";
    EXPECT_EQ(log, (Log{"frmA.Load", "frmA.Activate", "frmA.QueryUnload0", "frmA.Unload"}));
}

// A form let go while its handler waits in a nested loop with no pump beneath: a modal form or a
// message box that the handler shows, whose loop runs the owner's release (a timer, a hand-over).
// The form outlives the handler, which goes on with it, and goes on the main loop's turn.
TEST(FormLifeCycle, AFormLetGoUnderAModalLoopOutlivesItsHandler) {
    struct Loop {
        const char *name;
        std::function<void()> run; // what the handler waits in
    };
    const Loop loops[] = {
        {"modal form",
         [] {
             Log modalLog;
             LoggingForm b("frmModal", &modalLog);
             QTimer::singleShot(20, [&b] { b.Unload(); });
             b.Show(vbModal);
         }},
        {"message box",
         [] {
             QTimer::singleShot(20, [] {
                 if (QWidget *w = QApplication::activeModalWidget())
                     w->close();
             });
             MsgBox(QStringLiteral("waits"), vbOKOnly, QStringLiteral("t"));
         }},
    };
    const bool wasHeadless = Forms::Headless(), wasScripted = MsgBoxService::Scripted();
    Forms::setHeadless(false); // the real loops, not the drivers that stand in for them
    MsgBoxService::setScripted(false);
    for (const Loop &l : loops) {
        SCOPED_TRACE(l.name);
        Log log;
        auto owned = std::make_unique<LoggingForm>("frmA", &log);
        LoggingForm &a = *owned;
        QPointer<QWidget> window = a.window();
        bool thereAfterTheLoop = false, handled = false;
        a.Form_ActivateHook = [&] {
            if (std::exchange(handled, true))
                return; // activated again when the modal form goes
            // Inside the loop: the owner unloads the form and lets it go.
            QTimer::singleShot(0, [&] {
                a.Unload();
                Forms::DisposeLater(std::move(owned));
            });
            l.run();
            thereAfterTheLoop = window != nullptr;
            a.setTag(QStringLiteral("still mine")); // the handler's next use of its form
        };
        a.Show();
        EXPECT_TRUE(thereAfterTheLoop) << "the form was destroyed inside the loop";
        EXPECT_EQ(owned, nullptr) << "the owner did not let the form go";
        for (int i = 0; i < 5 && window; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(window, nullptr) << "the form let go was not destroyed";
    }
    Forms::setHeadless(wasHeadless);
    MsgBoxService::setScripted(wasScripted);
}

TEST(FormLifeCycle, ResizeAfterLoadAndSizesInTwips) {
    Log log;
    LoggingForm a("frmA", &log);
    a.setWidth(6000); // before the load: no Resize
    EXPECT_EQ(a.resizes, 0);
    a.Show();
    const int afterShow = a.resizes;
    a.setWidth(7500);
    a.setHeight(4500);
    EXPECT_GT(a.resizes, afterShow);
    EXPECT_DOUBLE_EQ(a.Width(), 7500);
    EXPECT_DOUBLE_EQ(a.Height(), 4500);
    // The width and height are the client's room; the window manager's frame goes round it.
    EXPECT_DOUBLE_EQ(a.ScaleWidth(), 7500);
    a.setScaleMode(vbPixels);
    EXPECT_DOUBLE_EQ(a.ScaleWidth(), Twips::ToPixelsX(7500));
    a.Unload();
}

// A dialog laid out to fill its room: 280 x 290 pixels with its OK button at 250 + 28. Whatever
// frame a window manager puts round it (none, one it learnt from the last framed window before this
// one has its own, a thick one) and whenever it comes, the client keeps that room and the size read
// back is the size given, so a size computed from a reading gives the same room again.
TEST(FormLifeCycle, AWindowKeepsTheRoomItsControlsWereLaidOutInWhateverFrameComes) {
    for (const QSize frame : {QSize(0, 0), QSize(2, 24), QSize(10, 40)}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame.width() << " x " << frame.height());
        Form::SetKnownFrameRoomForTests(frame);
        Log log;
        LoggingForm a("frmA", &log);
        a.setScaleMode(vbPixels);
        a.setWidth(Twips::FromPixelsX(280));
        a.setHeight(Twips::FromPixelsY(290));
        CommandButton ok(a, "cmdOK");
        ok.Move(82, 250, 90, 28);
        for (const char *when : {"before the show", "shown"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(a.clientWidget()->size(), QSize(280, 290));
            EXPECT_TRUE(a.clientWidget()->rect().contains(ok.widget()->geometry())) << "OK is cut off";
            EXPECT_DOUBLE_EQ(a.Width(), Twips::FromPixelsX(280));
            EXPECT_DOUBLE_EQ(a.Height(), Twips::FromPixelsY(290));
            EXPECT_DOUBLE_EQ(a.ScaleHeight(), 290);
            a.Show();
            QApplication::processEvents();
        }
        a.setHeight(a.Height());
        a.Move(a.Left(), a.Top(), a.Width(), a.Height());
        EXPECT_EQ(a.clientWidget()->size(), QSize(280, 290)) << "a size read back is the room given";
        a.Unload();
        // A window not framed yet tells the frame it will have, for a window that fits its frame
        // into a place.
        LoggingForm b("frmB", &log);
        EXPECT_DOUBLE_EQ(b.OuterHeight() - b.Height(), Twips::FromPixelsY(frame.height()));
        EXPECT_DOUBLE_EQ(b.OuterWidth() - b.Width(), Twips::FromPixelsX(frame.width()));
        EXPECT_DOUBLE_EQ(b.ClientHeightWithin(b.OuterHeight()), b.Height());
    }
    Form::SetKnownFrameRoomForTests(QSize(0, 0));
}

TEST(FormLifeCycle, MinimisingRaisesResize) {
    Log log;
    LoggingForm a("frmA", &log);
    a.Show();
    const int before = a.resizes;
    a.setWindowState(vbMinimized);
    QApplication::processEvents();
    EXPECT_EQ(a.WindowState(), vbMinimized);
    EXPECT_GT(a.resizes, before);
    a.setWindowState(vbNormal);
    QApplication::processEvents();
    EXPECT_EQ(a.WindowState(), vbNormal);
    a.Unload();
}

// A window manager that answers late. Every answer the window system gives the window is held
// back and given after the next request's answer (so it is out of date by then) or, with no
// request after it, a moment later; the answers keep their order. With `mapsAsShown` the first
// request after a show is answered with the state the window was shown in, as a window manager
// does that maps a window in the state of its show before it reads the request that followed.
class LateWindowManager : public QObject {
public:
    LateWindowManager(QWidget *w, bool mapsAsShown)
        : w_(w), h_(w->windowHandle()), mapsAsShown_(mapsAsShown) {
        h_->installEventFilter(this);
        w_->installEventFilter(this);
    }
    ~LateWindowManager() override {
        if (h_)
            h_->removeEventFilter(this);
        if (w_)
            w_->removeEventFilter(this);
    }
    bool busy() const { return !held_.empty() || !giving_.empty(); }
    bool eventFilter(QObject *obj, QEvent *e) override {
        if (obj == w_ && e->type() == QEvent::Show) {
            shownIn_ = w_->windowState() & ~Qt::WindowActive;
            afterShow_ = mapsAsShown_;
        }
        if (obj != h_ || e->type() != QEvent::WindowStateChange || !e->spontaneous())
            return false;
        const Qt::WindowStates s = h_->windowStates();
        if (!giving_.empty() && giving_.front() == s) {
            giving_.erase(giving_.begin());
            return false; // an answer given now
        }
        held_.push_back(afterShow_ ? shownIn_ : s);
        afterShow_ = false;
        if (held_.size() > 1)
            giveOldest();
        QTimer::singleShot(30, this, [this] {
            if (!held_.empty())
                giveOldest();
        });
        return true;
    }

private:
    void giveOldest() {
        const Qt::WindowStates s = held_.front();
        held_.erase(held_.begin());
        giving_.push_back(s);
        h_->setWindowStates(s);
    }
    QPointer<QWidget> w_;
    QPointer<QWindow> h_;
    bool mapsAsShown_, afterShow_ = false;
    Qt::WindowStates shownIn_;
    std::vector<Qt::WindowStates> held_, giving_;
};

// The main window given back after a desktop capture: it passes through minimised, maximised and
// its state twice, is minimised and hidden, then shown and given its state, each request followed by
// one round of events. Under a window manager whose answers come late it ends in the state asked
// for, shown, and the window manager's last word is that state.
TEST(FormLifeCycle, AFrameGetsTheStateAskedForWhenTheWindowManagerAnswersLate) {
    Forms::setHeadless(false);
    Form::SetKnownFrameRoomForTests(QSize(2, 24));
    for (const bool mapsAsShown : {false, true})
        for (const int16_t state : {vbNormal, vbMaximized}) {
            SCOPED_TRACE(testing::Message() << (mapsAsShown ? "mapped as shown, " : "") << "state " << state);
            Log log;
            LoggingForm frame("frmFrame", &log);
            frame.Move(600, 450, 6000, 4500);
            frame.Show();
            QApplication::processEvents();
            if (state == vbMaximized)
                frame.setWindowState(vbMaximized);
            QApplication::processEvents();
            auto wm = std::make_unique<LateWindowManager>(frame.window(), mapsAsShown);
            const auto ask = [&](int16_t s) {
                frame.setWindowState(s);
                QApplication::processEvents();
            };
            for (int pass = 0; pass < 2; ++pass)
                for (const int16_t s : {int16_t(vbMinimized), int16_t(vbMaximized), state})
                    ask(s);
            frame.setWindowState(vbMinimized);
            frame.setVisible(false);
            QApplication::processEvents();
            frame.setVisible(true);
            ask(state);
            // The window manager's last answers.
            QElapsedTimer clock;
            clock.start();
            while (wm->busy() && clock.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            QApplication::processEvents();
            EXPECT_FALSE(wm->busy());
            EXPECT_TRUE(frame.Visible());
            EXPECT_EQ(frame.WindowState(), state);
            const Qt::WindowStates last = frame.window()->windowHandle()->windowStates();
            EXPECT_EQ(bool(last & Qt::WindowMinimized), false) << "the window manager keeps it minimised";
            EXPECT_EQ(bool(last & Qt::WindowMaximized), state == vbMaximized);
            wm.reset();
            frame.Unload();
        }
    Form::SetKnownFrameRoomForTests(QSize(0, 0));
    Forms::setHeadless(true);
}

// A window manager that never answers (as one does that refuses a state to a window): the window
// system's answers never reach the window's watchers.
class SilentWindowManager : public QObject {
public:
    explicit SilentWindowManager(QWindow *h) : h_(h) { h_->installEventFilter(this); }
    ~SilentWindowManager() override {
        if (h_)
            h_->removeEventFilter(this);
    }
    bool eventFilter(QObject *obj, QEvent *e) override {
        return obj == h_ && e->type() == QEvent::WindowStateChange && e->spontaneous();
    }

private:
    QPointer<QWindow> h_;
};

// No request for a state waits: nothing of the program runs inside it, and the state asked is
// read back at once, also while the window manager has not answered (a silent one never does).
// Code that must act on the shown state is told when the answer comes; a request for the state the
// window system shows already sends nothing, and is settled at once.
TEST(FormLifeCycle, AStateAskedIsReadBackAtOnceAndActedOnWhenShown) {
    Forms::setHeadless(false);
    Form::SetKnownFrameRoomForTests(QSize(2, 24));
    {
        Log log;
        LoggingForm frame("frmFrame", &log);
        frame.Show();
        QApplication::processEvents();
        auto wm = std::make_unique<SilentWindowManager>(frame.window()->windowHandle());
        bool ran = false;
        const auto waited = [&](int16_t s) {
            ran = false;
            QTimer::singleShot(0, [&ran] { ran = true; });
            frame.setWindowState(s);
            const bool inside = ran;
            QApplication::processEvents();
            return inside;
        };
        int acted = 0;
        EXPECT_FALSE(waited(vbMaximized)) << "a request waits for the window manager";
        EXPECT_EQ(frame.WindowState(), vbMaximized);
        EXPECT_TRUE(frame.window()->windowHandle()->windowStates() & Qt::WindowMaximized) << "not sent";
        frame.WhenSettled([&] { ++acted; });
        EXPECT_EQ(acted, 0) << "acted on before the window manager showed the state";
        EXPECT_FALSE(waited(vbMinimized));
        EXPECT_EQ(frame.WindowState(), vbMinimized);
        EXPECT_EQ(acted, 0);
        // The window manager answers again: the state shows, and what waited for it runs (from the
        // event loop, not inside the answer).
        wm.reset();
        frame.window()->windowHandle()->setWindowStates(Qt::WindowMinimized);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(acted, 1);
        frame.WhenSettled([&] { ++acted; });
        EXPECT_EQ(acted, 2) << "a settled window acts at once";
        frame.Unload();
    }
    Form::SetKnownFrameRoomForTests(QSize(0, 0));
    Forms::setHeadless(true);
}

// A form takes its owner as a dialog does: transient for the window it is opened from, and on top
// while that window keeps above the others (stays on top or fills the screen), so that it never
// opens beneath it; opened again from an ordinary window it is ordinary again. A form whose own code
// keeps it on top stays so.
TEST(FormLifeCycle, AFormIsOwnedByItsOpenerAndLiftedAboveOneThatKeepsAbove) {
    Log log;
    LoggingForm onTop("frmOnTop", &log), full("frmFull", &log), plain("frmPlain", &log),
        tool("frmTool", &log), pinned("frmPinned", &log);
    onTop.window()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    pinned.window()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const auto openFrom = [&](Form &opener, Form &form) {
        opener.Show();
        QApplication::processEvents();
        ASSERT_EQ(Forms::ActiveForm(), &opener);
        form.Show();
        QApplication::processEvents();
    };
    const auto owner = [](Form &form) { return form.window()->windowHandle()->transientParent(); };
    const auto lifted = [](Form &form) {
        return form.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    openFrom(onTop, tool);
    EXPECT_EQ(owner(tool), onTop.window()->windowHandle());
    EXPECT_TRUE(lifted(tool)) << "opened beneath an opener that stays on top";
    tool.Hide();
    full.Show();
    full.window()->showFullScreen();
    QApplication::processEvents();
    openFrom(full, tool);
    EXPECT_EQ(owner(tool), full.window()->windowHandle());
    EXPECT_TRUE(lifted(tool)) << "opened beneath a full-screen opener";
    tool.Hide();
    full.Unload();
    onTop.Unload();
    openFrom(plain, tool);
    EXPECT_EQ(owner(tool), plain.window()->windowHandle());
    EXPECT_FALSE(lifted(tool)) << "still on top, opened from an ordinary window";
    openFrom(plain, pinned);
    EXPECT_TRUE(lifted(pinned)) << "its own on-top taken away";
    pinned.Unload();
    tool.Unload();
    plain.Unload();
}

TEST(FormLifeCycle, ModalShowReturnsThroughTheDriver) {
    Log log;
    LoggingForm dlg("frmDialog", &log);
    CommandButton cmdOK(dlg, "cmdOK");
    int answer = 0;
    cmdOK.Click.connect([&] {
        answer = 1;
        dlg.Unload();
    });
    bool modalInside = false;
    Forms::setModalDriver([&](Form &f) {
        modalInside = f.IsModal();
        static_cast<CommandButton &>(cmdOK).setValue(true);
    });
    dlg.Show(vbModal);
    Forms::clearModalDriver();
    EXPECT_TRUE(modalInside);
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(dlg.lastMode, vbFormCode);
    EXPECT_FALSE(dlg.IsModal());
}

TEST(FormLifeCycle, ModalShowWithoutADriverClosesAsByTheCloseBox) {
    Log log;
    LoggingForm dlg("frmDialog", &log);
    ASSERT_TRUE(Forms::Headless());
    dlg.Show(vbModal); // must not wait
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(dlg.lastMode, vbFormControlMenu);
    // A form that refuses to close is hidden so that Show still returns.
    dlg.cancelQuery = -1;
    dlg.Show(vbModal);
    EXPECT_TRUE(dlg.IsLoaded());
    EXPECT_FALSE(dlg.Visible());
    dlg.cancelQuery = 0;
    dlg.Unload();
}

// When a modal dialog closes, the window that opened it has the keyboard again, on the control
// that had it, so that the next shortcut reaches it without a click.
TEST(FormLifeCycle, AClosedModalFormGivesTheFocusBackToItsOpener) {
    Log log;
    LoggingForm opener("frmOpener", &log), dlg("frmDialog", &log);
    CommandButton cmdFirst(opener, "cmdFirst"), cmdSecond(opener, "cmdSecond"), cmdOK(dlg, "cmdOK");
    cmdSecond.setTop(600);
    opener.Show();
    cmdSecond.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), cmdSecond.widget());
    bool dialogHadFocus = false;
    Forms::setModalDriver([&](Form &) {
        cmdOK.SetFocus();
        QApplication::processEvents();
        dialogHadFocus = QApplication::focusWidget() == cmdOK.widget();
        dlg.Unload();
    });
    dlg.Show(vbModal);
    Forms::clearModalDriver();
    QApplication::processEvents();
    EXPECT_TRUE(dialogHadFocus);
    EXPECT_EQ(Forms::ActiveForm(), &opener);
    EXPECT_EQ(QApplication::activeWindow(), opener.window());
    EXPECT_EQ(QApplication::focusWidget(), cmdSecond.widget());
    opener.Unload();
}

TEST(FormsRegistry, LoadedFormsByNameWithoutCase) {
    const int before = Forms::Count();
    Log log;
    LoggingForm a("frmQvPanoramic", &log), b("frmQuillora", &log), c("frmQuillora", &log);
    a.Load();
    b.Load();
    c.Load();
    EXPECT_EQ(Forms::Count(), before + 3);
    EXPECT_TRUE(Forms::IsLoaded("FRMQVPANORAMIC"));
    EXPECT_EQ(Forms::Find("frmquillora"), &c) << "the most recently loaded first";
    EXPECT_EQ(Forms::Item(before), &a);
    c.Unload();
    EXPECT_EQ(Forms::Find("frmQuillora"), &b);
    a.Unload();
    b.Unload();
    EXPECT_FALSE(Forms::IsLoaded("frmQuillora"));
    EXPECT_EQ(Forms::Count(), before);
    {
        LoggingForm gone("frmGone", &log);
        gone.Load();
    }
    EXPECT_FALSE(Forms::IsLoaded("frmGone")) << "a destroyed form leaves the list";
}

// ---- MDI ---------------------------------------------------------------------------------------
class Child : public LoggingForm {
public:
    Child(const QString &name, Log *log, bool withMenu) : LoggingForm(name, log) {
        setMDIChild(true);
        if (withMenu) {
            mnuFile = std::make_unique<Menu>(*this, "mnuFile");
            mnuFile->setCaption("&File");
        }
    }
    std::unique_ptr<Menu> mnuFile;
};

class Frame : public MDIForm {
public:
    explicit Frame(Log *log) : MDIForm("frmMain"), log_(log) {
        mnuFile.setCaption("&File");
        mnuHelp.setCaption("&Help");
    }
    Menu mnuFile{*this, "mnuFile"};
    Menu mnuHelp{*this, "mnuHelp"};
    void Form_QueryUnload(int16_t &Cancel, int16_t mode) override {
        log_->push_back("frmMain.QueryUnload" + std::to_string(mode));
        Cancel = cancel;
    }
    void Form_Unload(int16_t &) override { log_->push_back("frmMain.Unload"); }
    int16_t cancel = 0;

private:
    Log *log_;
};

QStringList barTitles(QMenuBar *bar) {
    QStringList t;
    if (bar)
        for (QAction *a : bar->actions())
            if (a->isVisible())
                t << a->text();
    return t;
}
QMenuBar *shownBar(Form &f) {
    for (QObject *o : f.window()->children())
        if (auto *b = qobject_cast<QMenuBar *>(o); b && !b->isHidden())
            return b;
    return nullptr;
}

TEST(MDI, TheActiveChildsMenuBarReplacesTheFramesAndChildrenUnloadWithTheFrame) {
    Log log;
    Frame frame(&log);
    Child doc1("frmQuillora", &log, true), doc2("frmQuillora", &log, true), plain("frmPlain", &log, false);
    doc1.mnuFile->setCaption("&File of doc 1");
    doc2.mnuFile->setCaption("&File of doc 2");
    frame.Show();
    EXPECT_EQ(barTitles(shownBar(frame)), (QStringList{"&File", "&Help"}));
    doc1.Show();
    EXPECT_EQ(frame.ActiveForm(), &doc1);
    EXPECT_EQ(Screen::ActiveForm(), &doc1);
    EXPECT_EQ(barTitles(shownBar(frame)), QStringList{"&File of doc 1"});
    doc2.Show();
    EXPECT_EQ(frame.ActiveForm(), &doc2);
    EXPECT_EQ(barTitles(shownBar(frame)), QStringList{"&File of doc 2"});
    plain.Show(); // no menus: the frame's own bar
    EXPECT_EQ(barTitles(shownBar(frame)), (QStringList{"&File", "&Help"}));
    // Activating a child from the area (the user clicking it).
    frame.area()->setActiveSubWindow(doc1.subWindow());
    EXPECT_EQ(frame.ActiveForm(), &doc1);
    EXPECT_EQ(barTitles(shownBar(frame)), QStringList{"&File of doc 1"});
    // Unloading the active child activates another.
    doc1.Unload();
    EXPECT_NE(frame.ActiveForm(), &doc1);
    EXPECT_NE(frame.ActiveForm(), nullptr);
    EXPECT_EQ(frame.Children().size(), 2u);
    // The frame asks its children with vbFormMDIForm; a child's refusal stops everything.
    log.clear();
    doc2.cancelQuery = -1;
    EXPECT_FALSE(frame.Unload());
    EXPECT_TRUE(frame.IsLoaded());
    EXPECT_TRUE(doc2.IsLoaded());
    EXPECT_EQ(doc2.lastMode, vbFormMDIForm);
    doc2.cancelQuery = 0;
    log.clear();
    EXPECT_TRUE(frame.Unload());
    EXPECT_FALSE(doc2.IsLoaded());
    EXPECT_FALSE(plain.IsLoaded());
    EXPECT_EQ(log, (Log{"frmMain.QueryUnload1", "frmQuillora.QueryUnload4", "frmPlain.QueryUnload4",
                        "frmQuillora.Unload", "frmPlain.Unload", "frmMain.Unload"}));
}

TEST(MDI, AMaximisedActiveChildShowsItsCaptionInTheFramesTitle) {
    Log log;
    Frame frame(&log);
    frame.setCaption("Quillora");
    Child doc1("frmQuillora", &log, true), doc2("frmQuillora", &log, true);
    doc1.setCaption("/photos/a.jpg");
    doc2.setCaption("Untitled_2");
    frame.Show();
    doc1.Show();
    EXPECT_EQ(frame.window()->windowTitle(), "Quillora") << "a child in its own frame keeps the title";
    doc1.setWindowState(vbMaximized);
    EXPECT_EQ(frame.window()->windowTitle(), "Quillora - [/photos/a.jpg]");
    EXPECT_EQ(frame.Caption(), "Quillora") << "the frame's own caption is unchanged";
    doc1.setCaption("Untitled_FromIcon");
    EXPECT_EQ(frame.window()->windowTitle(), "Quillora - [Untitled_FromIcon]");
    doc2.Show(); // the area keeps the next active child maximised
    EXPECT_EQ(frame.window()->windowTitle(), "Quillora - [Untitled_2]");
    doc2.setWindowState(vbNormal);
    EXPECT_EQ(frame.window()->windowTitle(), "Quillora");
    doc2.setWindowState(vbMaximized);
    doc2.Unload();
    doc1.Unload();
    EXPECT_EQ(frame.window()->windowTitle(), "Quillora") << "no child left";
}

// The paint regions a widget receives.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget *w) { w->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// While a child window is resized by the pointer its frame keeps the shape of the size the drag
// began at; what the window covered at a larger size in between is repainted when it shrinks, so
// no copy of its frame stays on the work area or the windows behind.
TEST(MDI, WhatAShrinkingChildUncoversIsRepaintedWhateverItsShape) {
    Log log;
    Frame frame(&log);
    Child doc("frmQuillora", &log, true);
    frame.Move(0, 0, 12000, 9000);
    frame.Show();
    doc.Show();
    QMdiSubWindow *sub = doc.subWindow();
    ASSERT_NE(sub, nullptr);
    sub->setGeometry(10, 10, 400, 300);
    QApplication::processEvents();
    sub->setMask(QRegion(0, 0, 200, 150)); // the shape of the size the drag began at
    QApplication::processEvents();
    PaintLog area(frame.area()->viewport());
    sub->setGeometry(10, 10, 220, 160);
    QApplication::processEvents();
    const QRegion uncovered = QRegion(10, 10, 400, 300) - QRegion(10, 10, 220, 160);
    EXPECT_TRUE((uncovered - area.painted).isEmpty())
        << "unpainted: " << (uncovered - area.painted).boundingRect().x() << ","
        << (uncovered - area.painted).boundingRect().y();
    frame.Unload();
}

// A document window whose first activation fails (its file would not open) unloads itself there.
class FailingChild : public Child {
public:
    FailingChild(const QString &name, Log *log) : Child(name, log, true) {}
    void Form_Activate() override {
        Child::Form_Activate();
        Unload();
    }
};

// A document window is made hidden and opens only when shown: another one maximised stays so while
// it is made, and the new one then opens maximised over it with the work area as its client (its
// activation runs once the area has given it that state). Given back its normal state, it has the
// client it was given. A window that fails in its first activation leaves the area as it was: gone,
// the one it opened over maximised still.
TEST(MDI, ADocumentOpenedOverAMaximisedOneShowsItsClientAndAFailedOneChangesNoOther) {
    Log log;
    Frame frame(&log);
    frame.Move(0, 0, 12000, 9000);
    frame.Show();
    Child doc1("frmQuillora", &log, true);
    doc1.Show();
    doc1.setWindowState(vbMaximized);
    QApplication::processEvents();
    const QSize area = frame.area()->viewport()->size();
    const auto client = [](Form &f) { return f.clientWidget()->size(); };
    const auto filling = [&](Form &f) {
        return f.subWindow()->geometry() == QRect(QPoint(0, 0), area) &&
               client(f) == area.shrunkBy(f.subWindow()->contentsMargins());
    };
    {
        Child doc2("frmQuillora", &log, true);
        doc2.setScaleMode(vbPixels);
        doc2.setWidth(Twips::FromPixelsX(300));
        doc2.setHeight(Twips::FromPixelsY(200));
        QApplication::processEvents();
        EXPECT_EQ(doc1.WindowState(), vbMaximized) << "a document window made takes the other's state";
        EXPECT_FALSE(doc2.subWindow()->isVisible());
        QSize clientAtActivation;
        doc2.Form_ActivateHook = [&] { clientAtActivation = client(doc2); };
        doc2.Show();
        QApplication::processEvents();
        EXPECT_EQ(doc2.WindowState(), vbMaximized);
        EXPECT_TRUE(filling(doc2)) << "the maximised window does not fill the work area";
        EXPECT_EQ(clientAtActivation, client(doc2)) << "activated before the area maximised it";
        doc2.setWindowState(vbNormal);
        QApplication::processEvents();
        EXPECT_EQ(client(doc2), QSize(300, 200));
        EXPECT_DOUBLE_EQ(doc2.ScaleWidth(), 300);
        EXPECT_EQ(doc2.subWindow()->size(), QSize(300, 200).grownBy(doc2.subWindow()->contentsMargins()))
            << "the title bar and border do not go round the client";
        doc2.setWindowState(vbMaximized);
        doc2.Unload();
    }
    ASSERT_EQ(frame.ActiveForm(), &doc1);
    EXPECT_EQ(doc1.WindowState(), vbMaximized) << "a maximised window closed hands its state on";
    FailingChild bad("frmQuillora", &log);
    bad.Show();
    QApplication::processEvents();
    EXPECT_FALSE(bad.IsLoaded());
    EXPECT_TRUE(bad.subWindow()->isHidden()) << "the failed window stays on the screen";
    EXPECT_EQ(frame.ActiveForm(), &doc1);
    EXPECT_EQ(doc1.WindowState(), vbMaximized) << "a failed window takes the other out of its state";
    EXPECT_TRUE(filling(doc1));
    frame.Unload();
}

// A document window that lays out a canvas over its client, two pixels in from each edge.
class CanvasChild : public Child {
public:
    CanvasChild(const QString &name, Log *log, QSize client) : Child(name, log, true) {
        setScaleMode(vbPixels);
        Move(0, 0, Twips::FromPixelsX(client.width()), Twips::FromPixelsY(client.height()));
    }
    PictureBox picCanvas{*this, "picCanvas"};
    void Form_Load() override { layout(); }
    void Form_Resize() override {
        Child::Form_Resize();
        layout();
    }
    void layout() { picCanvas.Move(2, 2, std::max(1.0, ScaleWidth() - 4), std::max(1.0, ScaleHeight() - 4)); }
    bool shows(QSize client) const {
        return clientWidget()->size() == client &&
               picCanvas.widget()->geometry() == QRect(2, 2, client.width() - 4, client.height() - 4) &&
               subWindow()->size() == client.grownBy(subWindow()->contentsMargins());
    }
};

// The main window under a window manager that answers late (each answer out of date by the next
// request's), two document windows inside it. Through the main window's late maximise and restore,
// a document window maximised shows the work area less its title bar and border, given back its
// normal state and cascaded with the other it has the client it was given, its canvas laid out
// over that client each time.
TEST(MDI, ADocumentWindowKeepsItsClientThroughMaximiseRestoreAndCascadeUnderALateWindowManager) {
    Forms::setHeadless(false);
    Form::SetKnownFrameRoomForTests(QSize(2, 24));
    {
        Log log;
        Frame frame(&log);
        frame.Move(600, 450, 9000, 7500);
        frame.Show();
        QApplication::processEvents();
        const QMargins childFrame = frame.ChildFrame(); // before any child: one measured
        LateWindowManager wm(frame.window(), false);
        const auto settle = [&] {
            QElapsedTimer clock;
            clock.start();
            while (wm.busy() && clock.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            QApplication::processEvents();
        };
        CanvasChild doc("frmQuillora", &log, QSize(300, 200)), doc2("frmQuillora", &log, QSize(200, 150));
        doc.Show();
        QApplication::processEvents();
        EXPECT_TRUE(doc.shows(QSize(300, 200))) << "opened";
        EXPECT_EQ(childFrame, doc.subWindow()->contentsMargins());
        EXPECT_FALSE(childFrame.isNull());
        const auto maximisedShows = [&] {
            return doc.shows(frame.area()->viewport()->size().shrunkBy(doc.subWindow()->contentsMargins()));
        };
        for (const int16_t frameState : {int16_t(vbMaximized), int16_t(vbNormal)}) {
            SCOPED_TRACE(testing::Message() << "main window " << frameState);
            frame.setWindowState(frameState);
            QApplication::processEvents();
            doc.setWindowState(vbMaximized);
            QApplication::processEvents();
            EXPECT_TRUE(maximisedShows()) << "maximised, before the main window's answers";
            settle();
            EXPECT_EQ(frame.WindowState(), frameState);
            EXPECT_EQ(doc.WindowState(), vbMaximized);
            EXPECT_TRUE(maximisedShows()) << "maximised";
            doc.setWindowState(vbNormal);
            QApplication::processEvents();
            EXPECT_TRUE(doc.shows(QSize(300, 200))) << "restored";
        }
        doc2.Show();
        doc.SetFocus();
        frame.setWindowState(vbMaximized);
        frame.Arrange(vbCascade);
        settle();
        EXPECT_TRUE(doc.shows(QSize(300, 200))) << "cascaded";
        EXPECT_TRUE(doc2.shows(QSize(200, 150))) << "cascaded";
        const QPoint step = doc.subWindow()->pos() - doc2.subWindow()->pos();
        EXPECT_TRUE(step.x() > 0 && step.x() == step.y())
            << "the active window is not one title bar further on";
        frame.Unload();
    }
    Form::SetKnownFrameRoomForTests(QSize(0, 0));
    Forms::setHeadless(true);
}

TEST(MDI, AlignedPictureBoxesDockAndTheAreaTakesTheRest) {
    Log log;
    Frame frame(&log);
    PictureBox picToolBar(frame, "picToolBar"), picStatusBar(frame, "picStatusBar"),
        picContainerLeft(frame, "picContainerLeft");
    picToolBar.setHeight(555);
    picToolBar.setAlign(vbAlignTop);
    picStatusBar.setHeight(360);
    picStatusBar.setAlign(vbAlignBottom);
    picContainerLeft.setWidth(2100);
    picContainerLeft.setAlign(vbAlignLeft);
    frame.setWidth(12000);
    frame.setHeight(9000);
    frame.Show();
    const QRect client = frame.clientWidget()->rect();
    EXPECT_EQ(picToolBar.widget()->geometry(), QRect(0, 0, client.width(), 37));
    EXPECT_EQ(picStatusBar.widget()->geometry(), QRect(0, client.height() - 24, client.width(), 24));
    EXPECT_EQ(picContainerLeft.widget()->geometry(), QRect(0, 37, 140, client.height() - 37 - 24));
    EXPECT_EQ(frame.area()->geometry(), QRect(140, 37, client.width() - 140, client.height() - 61));
    EXPECT_DOUBLE_EQ(picToolBar.Width(), Twips::FromPixelsX(client.width()))
        << "an aligned box spans the frame";
    picToolBar.setHeight(900);
    EXPECT_EQ(frame.area()->geometry().top(), 60);
    frame.Unload();
}

// A window of a fixed border tells the window manager it cannot be resized (no sizing border, no
// maximising); its code still gives it any size. A sizable window is sized freely, also after it was
// fixed, and an MDI child is the sub-window's to size.
TEST(Form, AFixedBorderHoldsTheWindowToTheSizeItsCodeGives) {
    for (int16_t border : {vbFixedSingle, vbFixedDialog, vbFixedToolWindow}) {
        Form f("frmFixed");
        f.setBorderStyle(border);
        f.Move(300, 300, 3225, 4500);
        const QWidget *w = f.window();
        EXPECT_EQ(w->size(), QSize(215, 300)) << border;
        EXPECT_EQ(w->minimumSize(), w->size()) << border;
        EXPECT_EQ(w->maximumSize(), w->size()) << border;
        f.setWidth(4500);
        EXPECT_EQ(w->size(), QSize(300, 300)) << border;
        EXPECT_EQ(w->maximumSize(), w->size()) << border;
        f.setBorderStyle(vbSizable);
        EXPECT_EQ(w->minimumSize(), QSize(0, 0)) << border;
        EXPECT_EQ(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << border;
        f.setHeight(6000);
        EXPECT_EQ(w->size(), QSize(300, 400)) << border;
        f.Unload();
    }
    Log log;
    Frame frame(&log);
    frame.Move(0, 0, 12000, 9000);
    frame.Show();
    Form doc("frmDoc");
    doc.setBorderStyle(vbFixedSingle);
    doc.Move(0, 0, 3000, 3000);
    doc.setMDIChild(true);
    doc.Show();
    ASSERT_NE(doc.subWindow(), nullptr);
    doc.subWindow()->resize(400, 300);
    QApplication::processEvents();
    EXPECT_GT(doc.window()->width(), 300) << "the sub-window sizes its form";
    doc.Unload();
    frame.Unload();
}

TEST(Form, AlignedBoxShownAfterTheFormGrewSpansTheForm) {
    Form form("frmDock");
    PictureBox picTop(form, "picTop"), picBottom(form, "picBottom");
    for (PictureBox *p : {&picTop, &picBottom}) {
        p->setBorderStyle(0);
        p->setHeight(45 * 15);
        p->setVisible(false);
    }
    picTop.setAlign(vbAlignTop);
    picBottom.setAlign(vbAlignBottom);
    // The form grows while the boxes are hidden, before it is ever shown (a full-screen window
    // does so in its Load).
    form.Move(0, 0, Twips::FromPixelsX(900), Twips::FromPixelsY(700));
    picTop.setVisible(true);
    picBottom.setVisible(true);
    const QRect client = form.clientWidget()->rect();
    ASSERT_EQ(client.width(), 900);
    EXPECT_EQ(picTop.widget()->geometry(), QRect(0, 0, 900, 45));
    EXPECT_EQ(picBottom.widget()->geometry(), QRect(0, client.height() - 45, 900, 45));
    EXPECT_DOUBLE_EQ(picTop.ScaleWidth(), Twips::FromPixelsX(900)) << "the box's own surface follows";
    picTop.setVisible(false);
    picTop.setVisible(true);
    EXPECT_EQ(picTop.widget()->geometry(), QRect(0, 0, 900, 45)) << "shown again in its place";
}

// ---- menus -----------------------------------------------------------------------------------------
class MenuForm : public Form {
public:
    MenuForm() : Form("frmMenus") {
        mnuFile.setCaption("&File");
        mnuFileSub.Add(0, mnuFile).setCaption("&New");
        mnuFileSub.Add(1, mnuFile).setCaption("-");
        mnuFileSub.Add(2, mnuFile).setCaption("E&xit");
        mnuFileSub.connect(&Menu::Click, [this](int16_t Index) { clicked.push_back(Index); });
        mnuFileRecent.setCaption("&Recent");
        mnuFileRecent.placeAfter(mnuFileSub(2)); // members are made before the constructor's body
        mnuRecentSub.Add(0, mnuFileRecent).setCaption("(none)");
    }
    Menu mnuFile{*this, "mnuFile"};
    ControlArray<Menu> mnuFileSub{"mnuFileSub"};
    Menu mnuFileRecent{mnuFile, "mnuFileRecent"};
    ControlArray<Menu> mnuRecentSub{"mnuRecentSub"};
    std::vector<int16_t> clicked;
};

QStringList texts(QMenu *m) {
    QStringList t;
    for (QAction *a : m->actions())
        t << (a->isSeparator() ? QString("-") : a->text());
    return t;
}

// What a menu shows: separators as "|", items by text; hidden ones are left out.
QString shown(QMenu *m) {
    QString out;
    for (QAction *a : m->actions())
        if (a->isVisible())
            out += a->isSeparator() ? QString("|") : a->text();
    return out;
}

// A window that its code does not place opens centred on the work area of the window that opens it
// (below that one's menu bar; the MDI frame's area beside and below its bars), never over the
// opener's menu; one that its code placed stays where it was put.
TEST(FormPlacement, AnUnplacedWindowOpensInsideItsOpenersWorkArea) {
    Log log;
    LoggingForm opener("frmOpener", &log), tool("frmTool", &log), placed("frmPlaced", &log);
    Menu mnuFile(opener, "mnuFile");
    mnuFile.setCaption("&File");
    opener.Move(1500, 1200, 9000, 7500);
    opener.Show();
    QApplication::processEvents();
    const QRect area = opener.WorkAreaOnScreen();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_GT(area.top(), opener.window()->frameGeometry().top()) << "below the menu bar";
    tool.setWidth(3000);
    tool.setHeight(2400);
    tool.Show();
    const QRect frame = tool.window()->frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " not in " << area.x() << "," << area.y();
    // Centred, within the frame's border that the platform adds once the window shows.
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 4);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 4);
    tool.Unload();
    // Shown again after the user moved it, it stays where it is.
    tool.window()->move(area.topLeft() + QPoint(5, 7));
    tool.Show();
    EXPECT_EQ(tool.window()->frameGeometry().topLeft(), area.topLeft() + QPoint(5, 7));
    tool.Unload();
    placed.Move(300, 300, 3000, 2400);
    placed.Show();
    EXPECT_EQ(placed.window()->frameGeometry().topLeft(), QPoint(20, 20));
    placed.Unload();

    // The MDI frame's work area is its MDI area, after the aligned bars.
    Frame frame2(&log);
    PictureBox picToolBar(frame2, "picToolBar"), picContainerLeft(frame2, "picContainerLeft");
    picToolBar.setHeight(600);
    picToolBar.setAlign(vbAlignTop);
    picContainerLeft.setWidth(1500);
    picContainerLeft.setAlign(vbAlignLeft);
    frame2.Move(0, 0, 12000, 9000);
    frame2.Show();
    QApplication::processEvents();
    EXPECT_EQ(frame2.WorkAreaOnScreen(),
              QRect(frame2.area()->mapToGlobal(QPoint(0, 0)), frame2.area()->size()));
    LoggingForm tool2("frmTool2", &log);
    tool2.setWidth(2000);
    tool2.setHeight(1500);
    tool2.Show();
    EXPECT_TRUE(frame2.WorkAreaOnScreen().contains(tool2.window()->frameGeometry()));
    tool2.Unload();
    frame2.Unload();
    opener.Unload();
}

// The window manager answers a maximise (or a move) of the opener some time after the request: a
// window placed over the opener's work area is placed again once the opener's new geometry has
// come, and again at each later change, until the user moves it himself.
TEST(FormPlacement, AWindowFollowsItsOpenerUntilTheUserMovesIt) {
    Log log;
    LoggingForm opener("frmOpener", &log), tool("frmTool", &log);
    Menu mnuFile(opener, "mnuFile");
    mnuFile.setCaption("&File");
    opener.Move(1500, 1200, 6000, 4500);
    opener.Show();
    QApplication::processEvents();
    tool.setWidth(3000);
    tool.setHeight(2400);
    tool.Show();
    QApplication::processEvents();
    const auto centred = [&] {
        const QRect area = opener.WorkAreaOnScreen(), frame = tool.window()->frameGeometry();
        return area.contains(frame) && std::abs(frame.center().x() - area.center().x()) <= 4 &&
               std::abs(frame.center().y() - area.center().y()) <= 4;
    };
    ASSERT_TRUE(centred());
    EXPECT_TRUE(FollowsPlacement(tool));
    // The answers, from the window system, after the tool window has been shown.
    opener.window()->windowHandle()->setGeometry(QRect(40, 60, 900, 700));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(opener.window()->size(), QSize(900, 700));
    EXPECT_TRUE(centred()) << "a late new size of the opener";
    opener.window()->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(opener.window()->isMaximized());
    EXPECT_TRUE(centred()) << "a late maximise of the opener";
    // The window manager puts the tool window at a place of its own, the pointer elsewhere (its
    // placement of a window it has just mapped): the window is placed again and still follows.
    QCursor::setPos(opener.window()->frameGeometry().topLeft() + QPoint(2, 2));
    tool.window()->windowHandle()->setFramePosition(opener.WorkAreaOnScreen().topLeft() + QPoint(3, 4));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(centred()) << "a place the window manager chose";
    EXPECT_TRUE(FollowsPlacement(tool));
    // The same with the pointer where the window manager puts the window, inside its client (where
    // the user clicked the command that opened it): no hand on the frame, placed again.
    const QPoint wmPlace = opener.WorkAreaOnScreen().topLeft() + QPoint(5, 6);
    QCursor::setPos(wmPlace + QPoint(tool.window()->width() / 2, tool.window()->height() / 2));
    tool.window()->windowHandle()->setFramePosition(wmPlace);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(centred()) << "a place the window manager chose over the pointer";
    EXPECT_TRUE(FollowsPlacement(tool));
    // The user moves the tool window, the pointer on it: it stands there, whatever the opener does
    // next.
    const QPoint put = opener.WorkAreaOnScreen().topLeft() + QPoint(13, 17);
    QCursor::setPos(put + QPoint(10, 5));
    tool.window()->windowHandle()->setFramePosition(put);
    QApplication::processEvents();
    EXPECT_FALSE(FollowsPlacement(tool));
    const QPoint stood = tool.window()->frameGeometry().topLeft();
    opener.window()->setWindowState(Qt::WindowNoState);
    opener.window()->windowHandle()->setGeometry(QRect(100, 120, 700, 500));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(tool.window()->frameGeometry().topLeft(), stood);
    tool.Unload();
    opener.Unload();
}

// A window that places itself from another window's size registers its placement: it runs now,
// and again at the other window's changes until code moves the window elsewhere or it hides.
TEST(FormPlacement, ARegisteredPlacementEndsWithACodeMoveOrTheHide) {
    Log log;
    LoggingForm main("frmMain", &log), side("frmSide", &log);
    main.Move(0, 0, 9000, 6000);
    main.Show();
    side.Move(0, 0, 2000, 2000);
    side.Show();
    QApplication::processEvents();
    int placements = 0;
    const auto beside = [&] {
        ++placements;
        const QRect g = main.window()->frameGeometry();
        side.window()->move(g.right() + 1, g.top());
        side.window()->resize(side.window()->width(), g.height());
    };
    FollowPlacement(side, &main, beside);
    EXPECT_EQ(placements, 1);
    main.window()->windowHandle()->setGeometry(QRect(30, 40, 500, 420));
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect g = main.window()->frameGeometry();
    EXPECT_EQ(side.window()->frameGeometry().topLeft(), QPoint(g.right() + 1, g.top()));
    EXPECT_EQ(side.window()->height(), g.height());
    EXPECT_TRUE(FollowsPlacement(side)) << "its own moves and their answers are no user's";
    // Moved by the same place again: still following; moved elsewhere by code: it stands.
    side.Move(side.Left(), side.Top());
    EXPECT_TRUE(FollowsPlacement(side));
    side.Move(side.Left() + 300, side.Top());
    EXPECT_FALSE(FollowsPlacement(side));
    const int before = placements;
    main.window()->windowHandle()->setGeometry(QRect(10, 10, 600, 400));
    QApplication::processEvents();
    EXPECT_EQ(placements, before);
    // Registered again, then hidden: no placement while hidden.
    FollowPlacement(side, &main, beside);
    side.Hide();
    EXPECT_FALSE(FollowsPlacement(side));
    main.window()->windowHandle()->setGeometry(QRect(20, 20, 640, 480));
    QApplication::processEvents();
    EXPECT_EQ(placements, before + 1);
    side.Unload();
    main.Unload();
}

// A box's Resize handler that yields to the event loop while its form lays out its boxes (the main
// window's toolbar does): a window placed from the form's column is placed once the column has its
// new height too, not from the height it had before.
TEST(FormPlacement, APlacementMeasuresTheLeadersBoxesOnceAllAreLaidOut) {
    Log log;
    LoggingForm main("frmMain", &log), side("frmSide", &log);
    PictureBox picToolBar(main, "picToolBar"), picContainerLeft(main, "picContainerLeft");
    picToolBar.setHeight(600);
    picToolBar.setAlign(vbAlignTop);
    picContainerLeft.setWidth(1500);
    picContainerLeft.setAlign(vbAlignLeft);
    picToolBar.Resize.connect([] { QApplication::processEvents(); });
    main.Move(0, 0, 9000, 6000);
    main.Show();
    side.Move(0, 0, 2000, 2000);
    side.Show();
    QApplication::processEvents();
    FollowPlacement(side, &main, [&] {
        side.window()->resize(side.window()->width(), picContainerLeft.widget()->height());
    });
    // New sizes only (a move would place the window again after the layout).
    for (const QSize size : {QSize(500, 420), QSize(800, 700)}) {
        const QRect g(main.window()->geometry().topLeft(), size);
        main.window()->windowHandle()->setGeometry(g);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(side.window()->height(), picContainerLeft.widget()->height())
            << "leader at " << size.width() << "x" << size.height();
    }
    side.Unload();
    main.Unload();
}

// A window manager answers each request on its own and later: a move is one request for the
// place (not the left and then the top), and an answer to an earlier request than the last, which
// comes while the window follows, gives the window its last place back at once (a placement that
// measured it meanwhile would measure the earlier place).
TEST(FormPlacement, ALateAnswerToAnEarlierRequestDoesNotKeepTheWindowThere) {
    Log log;
    LoggingForm main("frmMain", &log), side("frmSide", &log);
    main.Move(0, 0, 9000, 6000);
    main.Show();
    side.Move(0, 0, 2000, 2000);
    side.Show();
    QApplication::processEvents();

    struct MoveCounter : QObject {
        int moves = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Move && !e->spontaneous())
                ++moves;
            return false;
        }
    } counter;
    side.window()->installEventFilter(&counter);
    side.Move(1500, 900, 2400, 2100);
    EXPECT_EQ(counter.moves, 1) << "the new left and top in one request";
    EXPECT_EQ(side.window()->frameGeometry().topLeft(), QPoint(100, 60));
    side.window()->removeEventFilter(&counter);

    // A placement in two requests, the second the last; then the first one's answer comes.
    QPoint first, last;
    const auto beside = [&] {
        const QRect g = main.window()->frameGeometry();
        first = QPoint(g.right() + 1, side.window()->frameGeometry().y());
        last = QPoint(g.right() + 1, g.top() + 10);
        side.window()->move(first);
        side.window()->move(last);
    };
    FollowPlacement(side, &main, beside);
    QApplication::processEvents();
    ASSERT_EQ(side.window()->frameGeometry().topLeft(), last);
    QCursor::setPos(main.window()->frameGeometry().topLeft() + QPoint(2, 2));
    side.window()->windowHandle()->setFramePosition(first);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(side.window()->frameGeometry().topLeft(), last) << "kept at the earlier request's place";
    EXPECT_TRUE(FollowsPlacement(side));
    side.Unload();
    main.Unload();
}

// The user maximises and restores a window through the window manager: the place and size the
// window manager gives it with each state are the window's, not late answers to the program's
// requests (the normal size is one the program asked before its last).
TEST(FormPlacement, TheWindowManagersOwnStateChangeBringsItsOwnPlaceAndSize) {
    Log log;
    LoggingForm w("frmWindow", &log);
    w.Move(0, 0, 3000, 2400);
    w.Show();
    QApplication::processEvents();
    const QRect normal = w.window()->geometry();
    w.Move(w.Left(), w.Top(), 4500, 3000);
    QApplication::processEvents();
    QWindow *h = w.window()->windowHandle();
    h->setWindowStates(Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_EQ(w.WindowState(), vbMaximized);
    h->setWindowStates(Qt::WindowNoState);
    QApplication::processEvents();
    h->setGeometry(normal);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(w.window()->geometry(), normal);
    EXPECT_EQ(w.WindowState(), vbNormal);
    w.Unload();
}

TEST(Menus, SeparatorsAreBareLinesOnlyBetweenShownItems) {
    Form f("frmSeparators");
    Menu top(f, "mnuTop");
    ControlArray<Menu> sub{"mnuSub"};
    const char *const captions[] = {"-", "A", "-", "-", "B", "-", "C", "-"};
    for (int16_t i = 0; i < 8; ++i)
        sub.Add(i, top).setCaption(captions[i]);
    QMenu *m = top.submenu();
    // A line carries no text (a style would draw a "-" beside it), but keeps its caption.
    EXPECT_TRUE(sub(0).action()->text().isEmpty());
    EXPECT_EQ(sub(0).Caption(), QString("-"));
    EXPECT_EQ(shown(m), QString("A|B|C"));
    sub(4).setVisible(false); // a hidden item between two lines leaves one
    EXPECT_EQ(shown(m), QString("A|C"));
    sub(6).setVisible(false); // nothing after the line: no line
    EXPECT_EQ(shown(m), QString("A"));
    sub(4).setVisible(true);
    sub(6).setVisible(true);
    sub(2).setVisible(false); // the program's own hiding of a line holds
    EXPECT_EQ(shown(m), QString("A|B|C"));
    sub(3).setVisible(false);
    EXPECT_EQ(shown(m), QString("AB|C"));
    EXPECT_FALSE(sub(3).Visible());
    EXPECT_TRUE(sub(0).Visible()) << "Visible is what the program set";
    // An item loaded at run time joins the rule.
    ASSERT_TRUE(sub.Load(8));
    sub(8).setCaption("D");
    EXPECT_EQ(shown(m), QString("AB|C|D"));
}

TEST(Menus, ArraysCountSeparatorsAndLoadItemsInIndexOrder) {
    MenuForm f;
    EXPECT_EQ(f.mnuFileSub.Count(), 3);
    EXPECT_TRUE(f.mnuFileSub(1).IsSeparator());
    EXPECT_EQ(texts(f.mnuFile.submenu()), (QStringList{"&New", "-", "E&xit", "&Recent"}));
    f.mnuFileSub(2).action()->trigger();
    f.mnuFileSub(0).action()->trigger();
    EXPECT_EQ(f.clicked, (std::vector<int16_t>{2, 0}));
    // Items loaded at run time copy the lowest member and go after their predecessor.
    ASSERT_TRUE(f.mnuRecentSub.Load(1));
    ASSERT_TRUE(f.mnuRecentSub.Load(2));
    f.mnuRecentSub(1).setCaption("&1 a.bmp");
    f.mnuRecentSub(2).setCaption("&2 b.png");
    EXPECT_EQ(texts(f.mnuFileRecent.submenu()), (QStringList{"(none)", "&1 a.bmp", "&2 b.png"}));
    ASSERT_TRUE(f.mnuFileSub.Load(3));
    EXPECT_EQ(f.mnuFileSub(3).Caption(), QString("&New"));
    f.mnuFileSub(3).action()->trigger();
    EXPECT_EQ(f.clicked.back(), 3) << "handlers reach members loaded later";
    EXPECT_FALSE(f.mnuFileSub.Load(3)) << "already loaded";
    EXPECT_FALSE(f.mnuFileSub.Unload(0)) << "design-time members stay";
    EXPECT_TRUE(f.mnuRecentSub.Unload(2));
    EXPECT_EQ(texts(f.mnuFileRecent.submenu()), (QStringList{"(none)", "&1 a.bmp"}));
    EXPECT_EQ(f.mnuRecentSub.UBound(), 1);
}

TEST(Menus, CheckedIsSetByCodeOnlyAndTitlesClickWhenOpened) {
    MenuForm f;
    Menu &item = f.mnuFileSub(0);
    item.setChecked(true);
    item.action()->trigger();
    EXPECT_TRUE(item.Checked());
    EXPECT_TRUE(item.action()->isChecked()) << "choosing an item does not toggle its mark";
    item.setChecked(false);
    EXPECT_FALSE(item.action()->isChecked());
    int opened = 0;
    f.mnuFile.Click.connect([&] { ++opened; });
    emit f.mnuFile.submenu()->aboutToShow();
    EXPECT_EQ(opened, 1);
    item.setEnabled(false);
    EXPECT_FALSE(item.action()->isEnabled());
    f.mnuFileRecent.setVisible(false);
    EXPECT_FALSE(f.mnuFileRecent.action()->isVisible());
}

TEST(Menus, PopupMenuUsesTheDriverWhenHeadless) {
    MenuForm f;
    int popped = 0;
    Forms::setPopupDriver([&](Menu &m) {
        ++popped;
        EXPECT_EQ(&m, &f.mnuFile);
        f.mnuFileSub(2).Click();
    });
    f.PopupMenu(f.mnuFile);
    Forms::setPopupDriver(nullptr);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(f.clicked, std::vector<int16_t>{2});
}

// ---- control arrays of controls -----------------------------------------------------------
TEST(ControlArrays, HandlersReceiveTheIndexAndLoadedMembersCopyTheFirst) {
    uitest::TestForm f;
    ControlArray<CommandButton> cmdZoom("cmdZoom");
    for (int16_t i = 0; i < 3; ++i)
        cmdZoom.Add(i, f).Move(360.0 * i, 0, 345, 315);
    cmdZoom(0).setToolTipText("Zoom in");
    std::vector<int16_t> clicks;
    cmdZoom.connect(&Control::Click, [&](int16_t Index) { clicks.push_back(Index); });
    std::vector<std::pair<int16_t, int16_t>> downs;
    cmdZoom.connect(&Control::MouseDown, [&](int16_t Index, int16_t Button, int16_t, float, float) {
        downs.push_back({Index, Button});
    });
    cmdZoom(2).setValue(true);
    cmdZoom(0).setValue(true);
    EXPECT_EQ(clicks, (std::vector<int16_t>{2, 0}));
    uitest::mouse(cmdZoom(1).widget(), QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (std::pair<int16_t, int16_t>{1, vbRightButton}));
    EXPECT_EQ(cmdZoom(1).Index(), 1);
    EXPECT_EQ(cmdZoom(1).Name(), QString("cmdZoom"));

    ASSERT_TRUE(cmdZoom.Load(5));
    CommandButton &loaded = cmdZoom(5);
    EXPECT_FALSE(loaded.Visible()) << "a loaded control starts hidden";
    EXPECT_EQ(loaded.ToolTipText(), QString("Zoom in"));
    EXPECT_DOUBLE_EQ(loaded.Left(), cmdZoom(0).Left());
    loaded.setValue(true);
    EXPECT_EQ(clicks.back(), 5);
    EXPECT_EQ(cmdZoom.Count(), 4);
    EXPECT_EQ(cmdZoom.UBound(), 5);
    EXPECT_EQ(cmdZoom.Item(4), nullptr);
    EXPECT_TRUE(cmdZoom.Unload(5));
    EXPECT_FALSE(cmdZoom.Exists(5));
    EXPECT_EQ(cmdZoom.Indexes(), (std::vector<int16_t>{0, 1, 2}));
}

TEST(ControlArrays, ArraysOfPictureBoxesAndLabelsInContainers) {
    uitest::TestForm f;
    PictureBox picStatusBar(f, "picStatusBar");
    ControlArray<PictureBox> picStatusPanel("picStatusPanel");
    ControlArray<Label> lblStatusPanel("lblStatusPanel");
    for (int16_t i = 0; i < 3; ++i) {
        PictureBox &p = picStatusPanel.Add(i, picStatusBar);
        lblStatusPanel.Add(i, p).setCaption(QString("Panel%1").arg(i));
    }
    EXPECT_EQ(lblStatusPanel(2).widget()->parentWidget(), picStatusPanel(2).clientWidget());
    EXPECT_EQ(lblStatusPanel(1).Caption(), QString("Panel1"));
    std::vector<int16_t> clicks;
    lblStatusPanel.connect(&Control::Click, [&](int16_t Index) { clicks.push_back(Index); });
    uitest::click(lblStatusPanel(1).widget(), QPoint(1, 1));
    EXPECT_EQ(clicks, std::vector<int16_t>{1});
}

TEST(ScreenAndTwips, FifteenTwipsAPixelAtNinetySixDots) {
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(Twips::PerPixelX(), 1440.0 / dpi);
    if (dpi == 96.0) {
        EXPECT_DOUBLE_EQ(Screen::TwipsPerPixelX(), 15.0);
        EXPECT_EQ(Twips::ToPixelsX(555), 37);
    }
    EXPECT_DOUBLE_EQ(Screen::Width(),
                     QGuiApplication::primaryScreen()->geometry().width() * Twips::PerPixelX());
    Screen::setMousePointer(vbHourglass);
    EXPECT_EQ(Screen::MousePointer(), vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::setMousePointer(vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
