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
    const char *framedDir = std::getenv("QUILLORA_WALK_FRAMED");
    const bool framed = framedDir && *framedDir && QGuiApplication::platformName() == QLatin1String("xcb");
    if (framedDir && *framedDir && !framed)
        GTEST_SKIP() << "the framed walk needs an X server";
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

// Every window that shows a Cancel, Close or Exit button answers Escape as that button does: the
// button is pressed, or the window's own Escape closes it. A window that shows itself only with
// its input (a file, a picture, an animation) is looked at as its loading leaves it: Escape has
// one button to press there.
class EscapeKey : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterProgramWindows();
    }
};

TEST_F(EscapeKey, EveryWindowWithACancelCloseOrExitButtonAnswersEscape) {
    QStringList deaf, pressedByKey, pressedLoaded;
    QStringList names = RegisteredFormNames();
    names << QStringLiteral("frmQvAboutPro") << QStringLiteral("frmQvAcknowledge");
    for (const QString &name : names) {
        std::unique_ptr<ui::Form> f = NewWalkedForm(name);
        ASSERT_TRUE(f) << name.toStdString();
        f->Load();
        QCoreApplication::processEvents();
        if (!f->IsLoaded() || !f->window())
            continue;
        // The buttons that close the window (or the part of it they stand in), as it is loaded.
        int pressed = 0;
        QStringList closers;
        std::set<ui::Control *> closing;
        QWidget *top = f->window();
        for (QPushButton *b : top->findChildren<QPushButton *>()) {
            auto *c = dynamic_cast<ui::CommandButton *>(ui::Control::FromWidget(b));
            if (!c || !b->isEnabled() || !b->isVisibleTo(top))
                continue;
            const QString caption = c->Caption().remove(QLatin1Char('&')).trimmed();
            if (caption != QLatin1String("Cancel") && caption != QLatin1String("Close") &&
                caption != QLatin1String("Exit"))
                continue;
            closers << caption;
            closing.insert(c);
            c->Click.connect([&pressed] { ++pressed; });
        }
        if (closers.isEmpty()) {
            f->Unload();
            continue;
        }
        const QString what = QStringLiteral("%1 (%2)").arg(f->Name(), closers.join(QStringLiteral(", ")));
        const bool answersLoaded = closing.count(ui::EscapeButton(*f)) > 0;
        f->Show();
        QCoreApplication::processEvents();
        if (!f->IsLoaded() || !f->window() || !f->window()->isVisible()) {
            (answersLoaded ? pressedLoaded : deaf) << what;
            continue;
        }
        uitest::activate(*f);
        uitest::pressKey(Qt::Key_Escape);
        QCoreApplication::processEvents();
        const bool closed = !f->IsLoaded() || !f->window() || !f->window()->isVisible();
        (pressed > 0 || closed ? pressedByKey : deaf) << what;
        if (f->IsLoaded())
            f->Unload();
    }
    for (const char *w : {"frmQvIconLibExt", "frmQvResize", "frmQvIconAniAssemble"})
        EXPECT_TRUE(pressedByKey.filter(QLatin1String(w)).size() == 1) << w;
    EXPECT_TRUE(deaf.isEmpty()) << "Escape does nothing in: "
                                << deaf.join(QStringLiteral("; ")).toStdString();
}

} // namespace
