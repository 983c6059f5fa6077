#pragma once
// Test helpers of the window layer: a user's mouse, wheel and key input sent to widgets as Qt events,
// a bare form to hold controls, a stand-in main window with a menu bar, and a guard that resets
// the message-box service.
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

// Qt's own entry for a key that the window system offers to the shortcuts first (its test library
// uses it the same way); true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace uitest {

inline void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseMove ? Qt::MouseButtons() : buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A quick drag as the window system hands it over when the events wait in the queue together:
// the press at the first point, a motion to each further point and the release at the last, all
// posted before any is handled, then handled in one go.
inline void queuedDrag(QWidget *w, const std::vector<QPoint> &points) {
    auto post = [w](QEvent::Type type, QPoint p) {
        const bool move = type == QEvent::MouseMove, up = type == QEvent::MouseButtonRelease;
        QCoreApplication::postEvent(w, new QMouseEvent(type, QPointF(p), QPointF(w->mapToGlobal(p)),
                                                       move ? Qt::NoButton : Qt::LeftButton,
                                                       up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        post(QEvent::MouseMove, points[i]);
    post(QEvent::MouseButtonRelease, points.back());
    QCoreApplication::processEvents();
}

inline void click(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(w, QEvent::MouseButtonPress, pos, button, mods);
    mouse(w, QEvent::MouseButtonRelease, pos, button, mods);
}

// A wheel turned by `delta` (120 a notch, away from the user and to the left positive) over the
// widget at pos.
inline void wheel(QWidget *w, QPoint pos, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), delta, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The desktop's wheel lines, set for a test and put back after it.
struct WheelLines {
    explicit WheelLines(int n) : before(QApplication::wheelScrollLines()) {
        QApplication::setWheelScrollLines(n);
    }
    ~WheelLines() { QApplication::setWheelScrollLines(before); }
    WheelLines(const WheelLines &) = delete;
    WheelLines &operator=(const WheelLines &) = delete;
    int before;
};

// A key pressed and released on the widget with the focus (the form is shown and active).
inline void key(int qtKey, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

// A key pressed in the active window as the window system delivers it: offered to the window's
// shortcuts (menu items) first, then, when none took it, to the widget with the focus. True when a
// shortcut took it. While a popup is open (a drop-down list, a menu) the key is the popup's: its
// focus widget has it, also when the shortcut check closed the popup.
inline bool pressKey(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString &text = QString()) {
    QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (QWidget *popup = QApplication::activePopupWidget())
        w = popup->focusWidget() ? popup->focusWidget() : popup;
    if (!w)
        return false;
    const QPointer<QWidget> target = w;
    if (qt_sendShortcutOverrideEvent(w, 0, qtKey, mods, text, false, 1))
        return true;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (!target)
            break;
        QKeyEvent e(type, qtKey, mods, text);
        QApplication::sendEvent(target, &e);
    }
    return false;
}

// Makes the shown form's window the active one and waits until it is.
inline void activate(ui::Form &f) {
    QWidget *w = f.window();
    w->activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != w; ++i)
        QApplication::processEvents();
}

// Shows the form and waits until its window has the focus.
inline void showActive(ui::Form &f) {
    f.Show();
    activate(f);
}

class TestForm : public ui::Form {
public:
    explicit TestForm(const QString &name = QStringLiteral("frmTest")) : Form(name) {}
};

// The main window as the windows it opens see it: a form whose File menu puts a menu bar above
// its work area, moved to LEFT TOP WIDTH HEIGHT (twips) and shown.
class MainWindowStandIn : public ui::Form {
public:
    MainWindowStandIn(double left, double top, double width, double height)
        : Form(QStringLiteral("frmMainStandIn")), mnuFile(*this, QStringLiteral("mnuFile")) {
        mnuFile.setCaption(QStringLiteral("&File"));
        Move(left, top, width, height);
        Show();
        QApplication::processEvents();
    }
    ui::Menu mnuFile;
};

// Resets the message-box service (scripted, empty log) for the length of a test.
struct MsgBoxGuard {
    MsgBoxGuard() {
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
    }
    ~MsgBoxGuard() { ui::MsgBoxService::Reset(); }
};

} // namespace uitest
