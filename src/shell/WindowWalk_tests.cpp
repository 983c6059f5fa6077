// Every registered window and the main window show their whole layout, with or without a window
// manager: no control ends past its window's client, whatever frame the window manager puts round
// the window and whenever it comes. Offscreen the windows are loaded under a stand-in frame (the
// one the last framed window had, as a window not framed yet is measured with). Under a real X
// server with a window manager (QUILLORA_WALK_FRAMED names a folder: the window-walk road) each is
// shown, measured once its frame has come, and its frame grabbed from the screen into that folder.
// And every window with a Cancel, Close or Exit button answers Escape.
#include "app/RegisteredForms.h"
#include "shell/ProgramWindows.h"
#include "shell/ShellTestSupport.h"
#include "shell/frmQvAboutPro.h"
#include "shell/frmQvAcknowledge.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Forms.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// The controls that end past the client: each one's rectangle in the client, as far as the
// containers between it and the client let it show.
QStringList PastTheClient(ui::Form &f) {
    QStringList out;
    QWidget *client = f.clientWidget();
    std::set<ui::Control *> seen;
    for (QWidget *w : client->findChildren<QWidget *>()) {
        ui::Control *c = ui::Control::FromWidget(w);
        if (!c || c->widget() != w || !seen.insert(c).second)
            continue;
        // A control of no size, or hidden, is one the window keeps out of sight.
        if (w->width() == 0 || w->height() == 0 || !w->isVisibleTo(client))
            continue;
        QRect r(w->mapTo(client, QPoint(0, 0)), w->size());
        for (QWidget *p = w->parentWidget(); p && p != client; p = p->parentWidget())
            r &= QRect(p->mapTo(client, QPoint(0, 0)), p->size());
        // A container (a frame, a picture box holding controls, a strip wider than the window shows)
        // counts by the controls it holds.
        const auto inner = w->findChildren<QWidget *>();
        if (std::any_of(inner.begin(), inner.end(),
                        [](QWidget *x) { return ui::Control::FromWidget(x) != nullptr; }))
            continue;
        // A control that the client's edge cuts, or that lies wholly beyond it, is not shown whole.
        if (r.isEmpty() || client->rect().contains(r))
            continue;
        const QString name =
            c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
        out << QStringLiteral("%1.%2 at %3,%4 %5 x %6 in a client of %7 x %8")
                   .arg(f.Name(), name)
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(client->width())
                   .arg(client->height());
    }
    return out;
}

// Lets the window system deliver for a moment (the window manager's frame, its first paint).
void Deliver(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTimer wake;
        wake.start(10);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Waits until the window manager has framed the window and left its place and size alone for a
// moment (a state: ends as soon as it is there; false at the deadline).
bool WaitFramed(QWidget *w) {
    QElapsedTimer clock, still;
    clock.start();
    still.start();
    QRect last = w->frameGeometry();
    while (clock.elapsed() < 20000 && w->isVisible()) {
        Deliver(20);
        const QRect now = w->frameGeometry();
        // A window over the whole screen is shown without a frame.
        if (w->screen() && now == w->screen()->geometry() && still.elapsed() >= 300)
            return true;
        if (now != last) {
            last = now;
            still.restart();
        }
        if (now.size() != w->size() && w->windowHandle() && w->windowHandle()->isExposed() &&
            still.elapsed() >= 300)
            return true;
    }
    return false;
}

// The framed walk's folder (QUILLORA_WALK_FRAMED, null when not given), and whether the walk is
// framed: under a real X server, with a window manager.
std::pair<const char *, bool> Walk() {
    const char *dir = std::getenv("QUILLORA_WALK_FRAMED");
    if (!dir || !*dir)
        return {nullptr, false};
    return {dir, QGuiApplication::platformName() == QLatin1String("xcb")};
}

// A window of the walks: the shell's own ones, which the start-up and the Help menu make
// themselves, and the registered ones.
std::unique_ptr<ui::Form> NewWalkedForm(const QString &name) {
    if (name == QLatin1String("frmQvMainPro"))
        return std::make_unique<frmQvMainPro>();
    if (name == QLatin1String("frmQvAboutPro"))
        return std::make_unique<frmQvAboutPro>();
    if (name == QLatin1String("frmQvAcknowledge"))
        return std::make_unique<frmQvAcknowledge>();
    return WindowRegistry::NewForm(name);
}

class WindowWalk : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterProgramWindows();
    }
};

TEST_F(WindowWalk, NoControlEndsPastItsWindowsClient) {
    const auto [framedDir, framed] = Walk();
    if (framedDir && !framed) {
        GTEST_SKIP() << "the framed walk needs an X server";
    }
    if (!framed)
        ui::Form::SetKnownFrameRoomForTests(QSize(2, 24));
    QStringList past, walked, unframed;
    QStringList names = RegisteredFormNames();
    // With the shell's own windows, which the start-up and the Help menu make themselves.
    names << QStringLiteral("frmQvMainPro") << QStringLiteral("frmQvAboutPro")
          << QStringLiteral("frmQvAcknowledge");
    // (QUILLORA_WALK_ONLY names the windows of a shorter walk, separated by commas.)
    const QStringList only =
        QString::fromLocal8Bit(qgetenv("QUILLORA_WALK_ONLY")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        std::unique_ptr<ui::Form> f = NewWalkedForm(name);
        ASSERT_TRUE(f) << name.toStdString();
        f->Load();
        QCoreApplication::processEvents();
        if (!f->IsLoaded() || !f->window())
            continue;
        walked << f->Name();
        // Shown as the program shows it (laid out for its first size), modeless here so that the
        // walk goes on.
        f->Show();
        QCoreApplication::processEvents();
        if (framed) {
            QWidget *w = f->window();
            // A window that hides itself at once (it has nothing to show) has no frame to wait for.
            if (!WaitFramed(w) && w->isVisible() && !w->isFullScreen() &&
                !(w->windowFlags() & Qt::FramelessWindowHint))
                unframed << f->Name();
            const QRect g = w->frameGeometry();
            if (QScreen *s = w->screen())
                s->grabWindow(0, g.x(), g.y(), g.width(), g.height())
                    .save(
                        QDir(QString::fromLocal8Bit(framedDir)).filePath(f->Name() + QStringLiteral(".png")));
        }
        // A window that takes the whole screen's room (maximised, or held to the screen's size:
        // the offscreen screen is 800 x 800) is laid out for a screen of at least its design size;
        // it is measured on such a screen (the framed walk's).
        const QSize room =
            f->window()->screen() ? f->window()->screen()->availableGeometry().size() : QSize();
        const QSize frameSize = f->window()->frameGeometry().size();
        if (room.isEmpty() || (frameSize.width() < room.width() && frameSize.height() < room.height()) ||
            (framed && !f->window()->isMaximized()))
            past << PastTheClient(*f);
        if (f->IsLoaded())
            f->Unload();
    }
    ui::Form::SetKnownFrameRoomForTests(QSize(0, 0));
    for (const char *w : {"frmQvMainPro", "frmQvSizeOfNew", "frmQvResize", "frmQvAboutPro", "frmQvLayerOp",
                          "frmQvSwapEle", "frmQvBatchConvert", "frmQvBatchResize"})
        EXPECT_TRUE(!only.isEmpty() || walked.contains(QLatin1String(w))) << w;
    EXPECT_TRUE(unframed.isEmpty()) << "not framed by the window manager: "
                                    << unframed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(past.isEmpty()) << past.join(QLatin1Char('\n')).toStdString();
}

// The windows that open beside the icon editor (the two icon extractors, centred on the screen when
// they load) open below the main window's menu and bars, as the icon editor does, with the main
// window at the size it starts with.
TEST_F(WindowWalk, TheExtractorsOpenBelowTheMainWindowsBars) {
    const auto [framedDir, framed] = Walk();
    if (framedDir && !framed) {
        GTEST_SKIP() << "the framed walk needs an X server";
    }
    if (!framed)
        ui::Form::SetKnownFrameRoomForTests(QSize(2, 24));
    frmQvMainPro main;
    main.Show();
    QCoreApplication::processEvents();
    if (framed) {
        ASSERT_TRUE(WaitFramed(main.window()));
    }
    ASSERT_FALSE(main.window()->isMaximized());
    std::unique_ptr<ui::Form> editor = WindowRegistry::NewForm(QStringLiteral("frmQvIconEdit"));
    ASSERT_TRUE(editor);
    editor->Show();
    QCoreApplication::processEvents();
    if (framed)
        WaitFramed(editor->window());
    for (const char *name : {"frmQvIconLibExt", "frmQvIconExtract"}) {
        std::unique_ptr<ui::Form> f = WindowRegistry::NewForm(QString::fromLatin1(name));
        ASSERT_TRUE(f) << name;
        f->Show();
        QCoreApplication::processEvents();
        if (framed) {
            WaitFramed(f->window());
            // The whole screen, the main window under the extractor.
            if (QScreen *s = f->window()->screen())
                s->grabWindow(0).save(
                    QDir(QString::fromLocal8Bit(framedDir))
                        .filePath(QStringLiteral("%1-over-main.png").arg(QLatin1String(name))));
        }
        const QRect bars = main.WorkAreaOnScreen();
        EXPECT_GE(f->window()->frameGeometry().top(), bars.top())
            << name << " opens over the main window's menu or bars (its frame at "
            << f->window()->frameGeometry().y() << ", the main window's work area from " << bars.top() << ")";
        f->Unload();
    }
    editor->Unload();
    main.Unload();
    ui::Form::SetKnownFrameRoomForTests(QSize(0, 0));
}

// Escape leaves a window as the Cancel, Close or Exit button that closes it does, and presses no
// such button that closes only a panel inside the window. Which buttons close their window is found
// by clicking each one in a fresh copy of the window. A window that shows itself only with its
// input (a file, a picture, an animation) is looked at as its loading leaves it: the button that
// closes it then is the one Escape presses (its panels are tried with their input, in the tests of
// the editors).
class EscapeKey : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterProgramWindows();
    }
};

// The Cancel, Close and Exit buttons that the window shows enabled.
std::vector<ui::CommandButton *> CloseLikeButtons(ui::Form &f) {
    std::vector<ui::CommandButton *> out;
    QWidget *top = f.window();
    for (QPushButton *b : top->findChildren<QPushButton *>()) {
        auto *c = dynamic_cast<ui::CommandButton *>(ui::Control::FromWidget(b));
        if (!c || !b->isEnabled() || !b->isVisibleTo(top))
            continue;
        const QString caption = c->Caption().remove(QLatin1Char('&')).trimmed();
        if (caption == QLatin1String("Cancel") || caption == QLatin1String("Close") ||
            caption == QLatin1String("Exit"))
            out.push_back(c);
    }
    return out;
}

ui::CommandButton *SameButton(ui::Form &f, const ui::CommandButton &like) {
    for (QPushButton *b : f.window()->findChildren<QPushButton *>())
        if (auto *c = dynamic_cast<ui::CommandButton *>(ui::Control::FromWidget(b));
            c && c->Name() == like.Name() && c->Index() == like.Index())
            return c;
    return nullptr;
}

bool Gone(ui::Form &f, bool shown) {
    return !f.IsLoaded() || !f.window() || (shown && !f.window()->isVisible());
}

TEST_F(EscapeKey, EscapeLeavesAWindowAsTheButtonThatClosesItDoes) {
    QStringList deaf, pressedPanel, answered;
    QStringList names = RegisteredFormNames();
    names << QStringLiteral("frmQvAboutPro") << QStringLiteral("frmQvAcknowledge");
    for (const QString &name : names) {
        std::unique_ptr<ui::Form> f = NewWalkedForm(name);
        ASSERT_TRUE(f) << name.toStdString();
        f->Load();
        QCoreApplication::processEvents();
        if (!f->IsLoaded() || !f->window())
            continue;
        std::vector<ui::CommandButton *> buttons = CloseLikeButtons(*f);
        f->Show();
        QCoreApplication::processEvents();
        const bool shown = !Gone(*f, true);
        if (shown)
            buttons = CloseLikeButtons(*f);
        else if (f->IsLoaded())
            f->Unload();
        if (buttons.empty()) {
            if (f->IsLoaded())
                f->Unload();
            continue;
        }
        // Each button clicked in a window of its own: does it close the window?
        std::set<QString> closers;
        QStringList captions;
        for (ui::CommandButton *b : buttons) {
            const QString id = b->Name() + QString::number(b->Index());
            captions << b->Caption().remove(QLatin1Char('&'));
            std::unique_ptr<ui::Form> g = NewWalkedForm(name);
            g->Load();
            QCoreApplication::processEvents();
            if (shown) {
                g->Show();
                QCoreApplication::processEvents();
            }
            ui::CommandButton *same = g->IsLoaded() && g->window() ? SameButton(*g, *b) : nullptr;
            if (!same)
                continue;
            same->Click();
            QCoreApplication::processEvents();
            if (Gone(*g, shown))
                closers.insert(id);
            if (g->IsLoaded())
                g->Unload();
        }
        const QString what = QStringLiteral("%1 (%2)").arg(name, captions.join(QStringLiteral(", ")));
        if (!shown) {
            // Not shown without its input: the button Escape would press, as loaded.
            std::unique_ptr<ui::Form> h = NewWalkedForm(name);
            h->Load();
            QCoreApplication::processEvents();
            ui::Control *esc = h->IsLoaded() ? ui::EscapeButton(*h) : nullptr;
            const QString id = esc ? esc->Name() + QString::number(esc->Index()) : QString();
            if (!closers.empty())
                (closers.count(id) ? answered : deaf) << what;
            if (h->IsLoaded())
                h->Unload();
            continue;
        }
        int panelPresses = 0;
        for (ui::CommandButton *b : buttons)
            if (!closers.count(b->Name() + QString::number(b->Index())))
                b->Click.connect([&panelPresses] { ++panelPresses; });
        uitest::activate(*f);
        uitest::pressKey(Qt::Key_Escape);
        QCoreApplication::processEvents();
        const bool closed = Gone(*f, true);
        if (panelPresses > 0 || (closers.empty() && closed))
            pressedPanel << what;
        else if (!closers.empty())
            (closed ? answered : deaf) << what;
        if (f->IsLoaded())
            f->Unload();
    }
    // Dialogs marked long ago, windows with Close and Exit buttons, and windows shown only with their
    // input are among those that answer.
    for (const char *w : {"frmQvResize", "frmQvIconLibExt", "frmQvIconAniAssemble", "frmQvSplitSaveTIFF",
                          "frmQvBatchConvert", "frmQvGIFaniChangeBPP"})
        EXPECT_EQ(answered.filter(QLatin1String(w), Qt::CaseInsensitive).size(), 1)
            << w << " in " << answered.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(deaf.isEmpty()) << "Escape does not close: " << deaf.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(pressedPanel.isEmpty()) << "Escape presses a button that leaves the window open: "
                                        << pressedPanel.join(QStringLiteral("; ")).toStdString();
}

} // namespace
