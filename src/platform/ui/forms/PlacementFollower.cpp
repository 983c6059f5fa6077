#include "platform/ui/forms/PlacementFollower.h"

#include "platform/ui/forms/Form.h"

#include <QCursor>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMargins>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {
// The places remembered: enough for the requests a placement makes and the answers still on
// their way, without growing while a window follows for a long time.
constexpr std::size_t kRemembered = 64;
// Rounds of the window manager's own placement taken before it has the last word; the margin
// around the frame within which the pointer counts as on the window.
constexpr int kOverridesTaken = 3;
// Late answers in a row over which the last place is given back (an answer the window system
// reports in a form not foreseen here must not start an endless exchange).
constexpr int kRestoresTaken = 8;
constexpr int kHandMargin = 8;

PlacementFollower *followerOf(const Form &f) {
    QWidget *w = f.window();
    return w ? w->findChild<PlacementFollower *>(QStringLiteral("uiPlacementFollower"), Qt::FindDirectChildrenOnly)
             : nullptr;
}

// The client's corner within the frame, as the window system knows it at that moment.
QPoint frameCorner(const QWidget *w) {
    const QMargins m = w && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return QPoint(m.left(), m.top());
}

// An answer may report a corner as the frame's or the client's, with or without the frame margins:
// P is Q in any of those forms (D the client's corner within the frame).
bool samePlace(const QPoint &p, const QPoint &q, const QPoint &d) {
    return p == q || p == q + d || p == q - d;
}

template <typename T> void keep(std::vector<T> &v, const T &x) {
    if (std::find(v.begin(), v.end(), x) != v.end())
        return;
    if (v.size() >= kRemembered)
        v.erase(v.begin());
    v.push_back(x);
}
} // namespace

void StopFollowing(Form &placed) {
    PlacementFollower *f = followerOf(placed);
    if (!f)
        return;
    f->stop();
    f->setObjectName(QString());
    // A placement that ends its own following (it hid the window) is still running.
    if (f->placing())
        f->deleteLater();
    else
        delete f;
}

void FollowPlacement(Form &placed, const Form *leader, std::function<void()> place) {
    StopFollowing(placed);
    if (!place)
        return;
    QWidget *w = placed.window();
    QWidget *top = leader && leader != &placed && leader->window() ? leader->window()->window() : nullptr;
    if (!w || placed.subWindow() || !top || top == w) {
        place();
        return;
    }
    auto *f = new PlacementFollower(w, top, leader->clientWidget(), std::move(place));
    f->placeNow();
}

bool FollowsPlacement(const Form &placed) {
    const PlacementFollower *f = followerOf(placed);
    return f && f->following();
}

void MovedByCode(Form &placed, const QPoint &to) {
    const PlacementFollower *f = followerOf(placed);
    if (f && !f->placing() && placed.window() && placed.window()->frameGeometry().topLeft() != to)
        StopFollowing(placed);
}

PlacementFollower::PlacementFollower(QWidget *placed, QWidget *leader, QWidget *leaderClient,
                                     std::function<void()> place)
    : QObject(placed), placed_(placed), leader_(leader), leaderClient_(leaderClient), place_(std::move(place)) {
    setObjectName(QStringLiteral("uiPlacementFollower"));
    if (placed_)
        placed_->installEventFilter(this);
    if (leader_)
        leader_->installEventFilter(this);
    if (leaderClient_ && leaderClient_ != leader_)
        leaderClient_->installEventFilter(this);
    remember();
}

PlacementFollower::~PlacementFollower() {
    stop();
}

void PlacementFollower::stop() {
    following_ = false;
    if (placed_)
        placed_->removeEventFilter(this);
    if (leader_)
        leader_->removeEventFilter(this);
    if (leaderClient_)
        leaderClient_->removeEventFilter(this);
}

void PlacementFollower::placeNow() {
    if (placing_) {
        again_ = true; // a change came while the placement yields to the event loop
        return;
    }
    if (!following_ || !placed_ || !leader_ || !place_)
        return;
    placing_ = true;
    try {
        place_();
    } catch (...) {
        qWarning("ui: a window's placement failed");
    }
    placing_ = false;
    remember();
    if (again_) {
        again_ = false;
        schedule();
    }
}

void PlacementFollower::schedule() {
    if (pending_ || !following_)
        return;
    pending_ = true;
    // After the events of the change: the leader lays out its bars and columns for the new size
    // before the placed window measures them.
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            placeNow();
        },
        Qt::QueuedConnection);
}

void PlacementFollower::remember() {
    if (!placed_)
        return;
    keep(positions_, placed_->pos());
    keep(positions_, placed_->geometry().topLeft());
    keep(sizes_, placed_->size());
    lastFrame_ = placed_->pos();
    lastClient_ = placed_->geometry().topLeft();
}

bool PlacementFollower::atLastPosition() const {
    const QPoint d = frameCorner(placed_);
    for (const QPoint &p : {placed_->pos(), placed_->geometry().topLeft()})
        for (const QPoint &q : {lastFrame_, lastClient_})
            if (samePlace(p, q, d))
                return true;
    return false;
}

bool PlacementFollower::askedPosition(const QPoint &p) const {
    // An answer may report the frame's corner or the client's, with or without the frame margins
    // the window system knows at that moment.
    const QPoint d = frameCorner(placed_);
    return std::any_of(positions_.begin(), positions_.end(), [&](const QPoint &q) { return samePlace(p, q, d); });
}

bool PlacementFollower::UserHand() const {
    // A window the user moves or sizes has the pointer on its frame: on its title bar or border
    // while he drags. A pointer inside the client is not a hand on the frame: it is where the user
    // last clicked (a menu, a button) when the window manager put a new window over that place.
    if (!placed_)
        return false;
    const QPoint at = QCursor::pos();
    const QRect client(placed_->mapToGlobal(QPoint(0, 0)), placed_->size());
    return placed_->frameGeometry().adjusted(-kHandMargin, -kHandMargin, kHandMargin, kHandMargin).contains(at) &&
           !client.adjusted(kHandMargin, kHandMargin, -kHandMargin, -kHandMargin).contains(at);
}

bool PlacementFollower::askedSize(const QSize &s) const {
    return std::find(sizes_.begin(), sizes_.end(), s) != sizes_.end();
}

bool PlacementFollower::eventFilter(QObject *obj, QEvent *e) {
    if (!following_)
        return false;
    const QEvent::Type t = e->type();
    if (obj == leader_ || obj == leaderClient_) {
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowStateChange)
            schedule();
        return false;
    }
    if (obj != placed_ || (t != QEvent::Move && t != QEvent::Resize))
        return false;
    if (!e->spontaneous()) {
        remember(); // the program's own request
        return false;
    }
    const bool asked = t == QEvent::Move ? askedPosition(placed_->pos()) || askedPosition(placed_->geometry().topLeft())
                                         : askedSize(placed_->size());
    if (asked) {
        overrides_ = 0;
        if (t != QEvent::Move || atLastPosition()) {
            restores_ = 0;
        } else if (!UserHand() && ++restores_ <= kRestoresTaken) {
            // An answer to an earlier request than the last: the window goes back to its last
            // place now, before anything measures it (a new request; the last answer is still
            // to come as well).
            const QPoint to = lastFrame_;
            placed_->move(to);
        }
        return false;
    }
    if (placing_) {
        // The window system put the window elsewhere while the placement ran (a window manager
        // placing a window it has just mapped): placed again once this placement is over.
        again_ = true;
        return false;
    }
    if (!UserHand()) {
        // Nobody's hand is on the window: the window manager chose another place or size than the
        // program asked for (its own placement of a new window). The placement is made again; a
        // window manager that keeps refusing it has the last word after a few rounds.
        if (++overrides_ <= kOverridesTaken)
            schedule();
        else
            stop();
        return false;
    }
    stop(); // the user's hand: the window stands where he put it
    return false;
}

} // namespace ui
