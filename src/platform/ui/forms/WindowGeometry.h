#pragma once
// The one geometry road every window of the program takes: a form's window keeps what was asked of
// it - its place, the room of its client and its state - and reconciles that with what the window
// system shows, on every configure and state event of the window.
//   - A top-level window is answered by the window manager, each request some time later, on a busy
//     machine after the program's next request, so that an answer may show a place, size or state
//     the program no longer asks for; the window manager may also choose a place of its own (its
//     placement of a window it has just mapped). What shows and differs from what was asked is
//     asked again: a state until the window manager shows it, a place or size for a few rounds
//     (a window manager that keeps refusing one then has the last word).
//   - A document window is answered by the MDI area, at once. The area also chooses a state of its
//     own (it maximises the child it activates while the active one is maximised), which is then
//     the window's; given back its normal state, the window has the place and client it was asked
//     for again, whatever the area restored.
//   - The user's hand ends a request: a place or size he gives the window (he drags its title bar
//     or a border, moves or sizes a document window in the area), and a state he gives it, become
//     what is asked.
// A request is any place, size or state the program gives the window, through its form or through
// the widget itself: the road reads it from the events the request raises (Qt's own, not
// spontaneous ones; the window system's answers come as spontaneous events). Code that must act on
// the settled window is told when it settles (whenSettled); nothing waits. Without a window manager
// (offscreen tests, a bare X server) the same road runs, every request answered at once.
#include "platform/ui/Event.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;
class QWindow;
class QMdiSubWindow;

namespace ui {

class WindowGeometry : public QObject {
public:
    // WINDOW: a form's top-level window, or the QMdiSubWindow that holds a document window (whose
    // widget, the form's window, is its client).
    explicit WindowGeometry(QWidget *window);
    ~WindowGeometry() override;

    // ---- a document window's requests -----------------------------------------------------------
    // The place of its frame's corner in the area and the size of its client, in pixels: given at
    // once while the window is normal, and kept for its return to normal while it is not.
    void askClientRect(const QPoint &frameCorner, const QSize &client);
    // The rectangle asked: the frame's corner and the client's size.
    QPoint askedCorner() const { return askedCorner_; }
    QSize askedClient() const { return askedClient_; }

    // ---- what is asked, and whether it shows ----------------------------------------------------
    // The state asked last (minimised above all, else full screen, maximised or normal).
    Qt::WindowState askedState() const { return askedState_; }
    // True when the window system shows the state asked (always without a window manager, and for
    // a document window or a hidden window).
    bool settled() const { return !awaiting_; }
    // Runs ACT once the window is settled: now when it is, else when the window manager's answer
    // shows the state asked (then from the event loop); a window that goes first drops it.
    void whenSettled(std::function<void()> act);
    // The window's place is the program's (its code placed it): a place the window manager chooses
    // instead is asked again. A window its code never placed stands where the window manager puts it.
    void setPlacedByCode(bool on) { placedByCode_ = on; }
    // While a placement that follows another window holds the window's place, a place the window
    // manager chooses is asked again at any time, not only while it maps the window.
    void setPlaceHeld(bool on) { placeHeld_ = on; }
    // Raised when the user's hand moves or sizes the window (a window that follows another's
    // placement stops following).
    Event<> UserHand;

    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    bool framed() const;
    void watchHandle();
    void shown();
    void stateAsked();
    void stateAnswered();
    void settle();
    void applyClientRect();
    void subStateChanged();
    void adoptSubGeometry();
    void remember(bool place, bool size);
    void forgetRequests();
    void geometryAnswered(bool move);
    void reaskPlaceAndSize();
    bool askedPosition(const QPoint &p) const;
    bool atLastPosition() const;
    bool handOnFrame() const;

    QPointer<QWidget> window_;
    QPointer<QMdiSubWindow> sub_;
    bool inArea_ = false; // the window is sub_, so its own events are read without touching sub_
    QPointer<QWindow> handle_;
    Qt::WindowState askedState_ = Qt::WindowNoState;
    Qt::WindowState reported_ = Qt::WindowNoState; // the window manager's last word
    bool awaiting_ = false;
    int stateAsks_ = 0;
    std::vector<std::function<void()>> whenSettled_;
    // A top-level window's places and sizes: those the program gave it (its frame's corner and its
    // client's, in either form an answer may give them), the last ones, and the rounds taken.
    bool placedByCode_ = false;
    bool mapping_ = false;
    bool placeHeld_ = false;
    std::vector<QPoint> positions_;
    std::vector<QSize> sizes_;
    QPoint lastFrame_, lastClient_;
    QSize lastSize_;
    int overrides_ = 0;
    int restores_ = 0;
    // A document window's asked rectangle, and the state change the area is making.
    QPoint askedCorner_;
    QSize askedClient_;
    bool asking_ = false;
    bool inStateChange_ = false;
};

} // namespace ui
