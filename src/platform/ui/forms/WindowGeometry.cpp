#include "platform/ui/forms/WindowGeometry.h"

#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/WindowFrame.h"

#include <QCursor>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace ui {

namespace {
// A state the window manager keeps answering otherwise is asked no more often than this; a place or
// size of its own choosing is asked over this many times before it has the last word; an answer
// to an earlier request is given the last place over this many times in a row (an answer in a form
// not foreseen here must not start an endless exchange); and the places and sizes remembered, enough
// for the requests a placement makes and the answers still on their way.
constexpr int kStateAsks = 8;
constexpr int kOverridesTaken = 3;
constexpr int kRestoresTaken = 8;
constexpr std::size_t kRemembered = 64;
// The margin round the frame within which the pointer counts as on it.
constexpr int kHandMargin = 8;

// The state a window shows: minimised above all, else full screen, maximised or normal.
Qt::WindowState ShownState(Qt::WindowStates s) {
    for (Qt::WindowState one : {Qt::WindowMinimized, Qt::WindowFullScreen, Qt::WindowMaximized})
        if (s & one)
            return one;
    return Qt::WindowNoState;
}

// An answer may report a corner as the frame's or the client's, with or without the frame margins:
// P is Q in any of those forms (D the client's corner within the frame).
bool SamePlace(const QPoint &p, const QPoint &q, const QPoint &d) {
    return p == q || p == q + d || p == q - d;
}

template <typename T> void Keep(std::vector<T> &v, const T &x) {
    if (std::find(v.begin(), v.end(), x) != v.end())
        return;
    if (v.size() >= kRemembered)
        v.erase(v.begin());
    v.push_back(x);
}

// The client's corner within the frame, as the window system knows it at that moment.
QPoint FrameCorner(const QWidget *w) {
    const QMargins m = w && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return QPoint(m.left(), m.top());
}
} // namespace

WindowGeometry::WindowGeometry(QWidget *window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("uiWindowGeometry"));
    sub_ = qobject_cast<QMdiSubWindow *>(window);
    inArea_ = sub_ != nullptr;
    if (!window_)
        return;
    window_->installEventFilter(this);
    askedState_ = ShownState(window_->windowState());
    reported_ = askedState_;
    if (sub_) {
        QObject::connect(sub_, &QMdiSubWindow::windowStateChanged, this, [this] { subStateChanged(); });
        askedCorner_ = sub_->pos();
        const QMargins m = FrameOf(sub_);
        askedClient_ = sub_->size().shrunkBy(m);
    } else {
        // The place a window has before its code places it is no request of the program's.
        watchHandle();
        lastFrame_ = window_->pos();
        lastClient_ = window_->geometry().topLeft();
        lastSize_ = window_->size();
    }
}

WindowGeometry::~WindowGeometry() {
    if (window_)
        window_->removeEventFilter(this);
    if (handle_)
        handle_->removeEventFilter(this);
}

bool WindowGeometry::framed() const {
    return window_ && !Forms::Headless() && window_->isVisible() && !FrameOf(window_).isNull();
}

void WindowGeometry::watchHandle() {
    QWindow *h = window_ ? window_->windowHandle() : nullptr;
    if (!h || h == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = h;
    handle_->installEventFilter(this);
}

void WindowGeometry::whenSettled(std::function<void()> act) {
    if (!act)
        return;
    if (settled() || !window_ || !window_->isVisible()) {
        act();
        return;
    }
    whenSettled_.push_back(std::move(act));
}

void WindowGeometry::settle() {
    awaiting_ = false;
    stateAsks_ = 0;
    if (whenSettled_.empty())
        return;
    // Run from the event loop, not inside the answer's event (an act may open a modal window);
    // a window that goes first drops them.
    QMetaObject::invokeMethod(
        this,
        [acts = std::move(whenSettled_)] {
            for (auto &act : acts)
                act();
        },
        Qt::QueuedConnection);
    whenSettled_.clear();
}

// ---- a top-level window's state ---------------------------------------------------------------------

void WindowGeometry::shown() {
    watchHandle();
    // The window manager maps the window and then reports the state it gives it; answers to the
    // requests made before the window hid may still be on their way. A window shown in another state
    // than the window manager's last word waits for the answer.
    askedState_ = ShownState(window_->windowState());
    awaiting_ = askedState_ != reported_ && framed();
    // The window manager places the window it maps: until it shows it, a place of its own is asked
    // again (once the window's code has placed it).
    mapping_ = framed();
    overrides_ = 0;
    if (!awaiting_)
        settle();
}

void WindowGeometry::stateAsked() {
    watchHandle();
    askedState_ = ShownState(window_->windowState());
    // The window system is sent nothing for the state its window reports already, so no answer
    // would come for it.
    awaiting_ = askedState_ != reported_ && framed();
    if (!awaiting_)
        settle();
}

void WindowGeometry::stateAnswered() {
    reported_ = ShownState(handle_->windowStates());
    if (!awaiting_) {
        // Nothing was asked: the user's or the window manager's own change, now the window's, with
        // the place and size the window manager gives it for that state (no answer to a request
        // of the program's).
        askedState_ = reported_;
        forgetRequests();
        return;
    }
    if (reported_ == askedState_) {
        settle();
        return;
    }
    if (stateAsks_++ < kStateAsks) {
        // An answer to an earlier request: asked again before the widget takes the passing state (it
        // then keeps reading the state asked).
        handle_->setWindowStates(window_->windowState() & ~Qt::WindowActive);
        return;
    }
    askedState_ = reported_; // the window manager has the last word
    forgetRequests();
    settle();
}

// ---- a top-level window's place and size --------------------------------------------------------------

void WindowGeometry::remember(bool place, bool size) {
    if (!window_)
        return;
    if (place) {
        Keep(positions_, window_->pos());
        Keep(positions_, window_->geometry().topLeft());
        lastFrame_ = window_->pos();
        lastClient_ = window_->geometry().topLeft();
    }
    if (size) {
        Keep(sizes_, window_->size());
        lastSize_ = window_->size();
    }
    FrameOf(window_); // learns a frame that has come
}

void WindowGeometry::forgetRequests() {
    positions_.clear();
    sizes_.clear();
    remember(true, true);
    restores_ = overrides_ = 0;
}

bool WindowGeometry::atLastPosition() const {
    const QPoint d = FrameCorner(window_);
    for (const QPoint &p : {window_->pos(), window_->geometry().topLeft()})
        for (const QPoint &q : {lastFrame_, lastClient_})
            if (SamePlace(p, q, d))
                return true;
    return false;
}

bool WindowGeometry::askedPosition(const QPoint &p) const {
    const QPoint d = FrameCorner(window_);
    return std::any_of(positions_.begin(), positions_.end(),
                       [&](const QPoint &q) { return SamePlace(p, q, d); });
}

bool WindowGeometry::handOnFrame() const {
    // A window the user moves or sizes has the pointer on its frame: on its title bar or border
    // while he drags. A pointer inside the client is not a hand on the frame: it is where the user
    // last clicked (a menu, a button) when the window manager put a new window over that place.
    const QPoint at = QCursor::pos();
    const QRect client(window_->mapToGlobal(QPoint(0, 0)), window_->size());
    return window_->frameGeometry()
               .adjusted(-kHandMargin, -kHandMargin, kHandMargin, kHandMargin)
               .contains(at) &&
           !client.adjusted(kHandMargin, kHandMargin, -kHandMargin, -kHandMargin).contains(at);
}

void WindowGeometry::reaskPlaceAndSize() {
    if (window_->size() != lastSize_)
        window_->resize(lastSize_);
    if (!atLastPosition())
        window_->move(lastFrame_);
}

void WindowGeometry::geometryAnswered(bool move) {
    FrameOf(window_);
    // A maximised or full-screen window's place and size are the window manager's.
    if (askedState_ != Qt::WindowNoState || reported_ != Qt::WindowNoState)
        return;
    const bool asked = move ? askedPosition(window_->pos()) || askedPosition(window_->geometry().topLeft())
                            : std::find(sizes_.begin(), sizes_.end(), window_->size()) != sizes_.end();
    if (asked) {
        overrides_ = 0;
        const bool last = move ? atLastPosition() : window_->size() == lastSize_;
        if (last) {
            restores_ = 0;
            if (move)
                mapping_ = false;
        } else if (!handOnFrame() && ++restores_ <= kRestoresTaken) {
            // An answer to an earlier request than the last: the window goes back to its last place or
            // size now, before anything measures it (a new request; the last answer is still to come).
            reaskPlaceAndSize();
        }
        return;
    }
    if (handOnFrame()) {
        mapping_ = false;
        remember(move, !move); // the user's hand: the window stands where he put it, at the size he gave it
        UserHand();
        return;
    }
    // Nobody's hand is on the window: the window manager chose another place than the program asked
    // for (its own placement of a window it maps), or a size of its own (one that fits the screen),
    // or another program moved or sized it. A window its code placed is placed again while it is
    // being mapped or while a placement holds it; a window manager that keeps refusing the place has
    // the last word after a few rounds, as it has at once for a size; another program's place,
    // later, is the window's.
    if (!move || !(mapping_ || placeHeld_) || !placedByCode_ || ++overrides_ > kOverridesTaken) {
        if (move && placedByCode_)
            mapping_ = false;
        remember(move, !move);
        return;
    }
    window_->move(lastFrame_);
}

// ---- a document window ------------------------------------------------------------------------------

void WindowGeometry::askClientRect(const QPoint &frameCorner, const QSize &client) {
    askedCorner_ = frameCorner;
    askedClient_ = client;
    if (sub_ && !(sub_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        applyClientRect();
}

void WindowGeometry::applyClientRect() {
    if (!sub_)
        return;
    const QRect want(askedCorner_, askedClient_.grownBy(FrameOf(sub_)));
    asking_ = true;
    if (sub_->geometry() != want)
        sub_->setGeometry(want);
    // A hidden window lays out its widget only once shown: the client has its size now.
    if (QWidget *client = sub_->widget(); client && client->geometry() != sub_->contentsRect())
        client->setGeometry(sub_->contentsRect());
    asking_ = false;
}

void WindowGeometry::adoptSubGeometry() {
    if (asking_ || inStateChange_ || !sub_ ||
        (sub_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    // The whole area is the maximised state's geometry, which the area gives a maximised window
    // also at moments when the window reads its state as normal still (under a window manager, as
    // the main window's size comes): never one asked of the normal window.
    if (const QMdiArea *area = sub_->mdiArea();
        area && sub_->geometry() == QRect(QPoint(0, 0), area->viewport()->size()))
        return;
    // A place or size the user gave the window (his hand on its frame, or the keyboard's move and
    // size of its menu), or that other code gave it: the window's from now on.
    askedCorner_ = sub_->pos();
    askedClient_ = sub_->size().shrunkBy(FrameOf(sub_));
}

void WindowGeometry::subStateChanged() {
    askedState_ = ShownState(sub_->windowState());
    reported_ = askedState_;
}

// ---- events -------------------------------------------------------------------------------------------

bool WindowGeometry::eventFilter(QObject *obj, QEvent *e) {
    const QEvent::Type t = e->type();
    if (obj == handle_ && obj != window_) {
        if (t == QEvent::WindowStateChange && e->spontaneous())
            stateAnswered();
        // The window manager places a window before it maps it: once it shows, a place nobody asked
        // for is another program's.
        if (t == QEvent::Expose && handle_->isExposed())
            mapping_ = false;
        return false;
    }
    if (obj != window_)
        return false;
    if (inArea_) {
        // Events come while the sub-window is being destroyed too (its children go): only the
        // state and geometry, which come while it lives, read it.
        if (t == QEvent::WindowStateChange && sub_) {
            // The area gives the window its new geometry while it changes the state (a restore puts
            // back the geometry it kept): that is no request of the program's. Once the change is
            // over a normal window has the place and client it was asked for. (Its activation alone
            // changes nothing.)
            const auto *change = static_cast<QWindowStateChangeEvent *>(e);
            if (ShownState(change->oldState()) != ShownState(sub_->windowState())) {
                inStateChange_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        inStateChange_ = false;
                        if (sub_ && !(sub_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
                            applyClientRect();
                    },
                    Qt::QueuedConnection);
            }
        } else if (t == QEvent::Move || t == QEvent::Resize) {
            adoptSubGeometry();
        }
        return false;
    }
    switch (t) {
    case QEvent::Show:
        shown();
        break;
    case QEvent::WinIdChange:
        watchHandle();
        break;
    case QEvent::WindowStateChange:
        if (!e->spontaneous())
            stateAsked();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!e->spontaneous())
            remember(t == QEvent::Move, t == QEvent::Resize); // the program's own request
        else
            geometryAnswered(t == QEvent::Move);
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
