#include "platform/ui/forms/PlacementFollower.h"

#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/WindowGeometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
// The depth of a form's layout of its boxes, kept on its client widget, and the event that tells
// the followers of the form that it has ended.
const char *const kLayingOut = "uiLayingOut";
QEvent::Type LaidOutEvent() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

PlacementFollower *followerOf(const Form &f) {
    QWidget *w = f.window();
    return w ? w->findChild<PlacementFollower *>(QStringLiteral("uiPlacementFollower"), Qt::FindDirectChildrenOnly)
             : nullptr;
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

void LayingOut(QWidget *client, bool on) {
    if (!client)
        return;
    const int depth = client->property(kLayingOut).toInt() + (on ? 1 : -1);
    client->setProperty(kLayingOut, depth > 0 ? QVariant(depth) : QVariant());
    if (depth <= 0) {
        QEvent laid(LaidOutEvent());
        QCoreApplication::sendEvent(client, &laid);
    }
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
    auto *f =
        new PlacementFollower(w, placed.windowGeometry(), top, leader->clientWidget(), std::move(place));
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

PlacementFollower::PlacementFollower(QWidget *placed, WindowGeometry *road, QWidget *leader,
                                     QWidget *leaderClient, std::function<void()> place)
    : QObject(placed), placed_(placed), leader_(leader), leaderClient_(leaderClient), road_(road),
      place_(std::move(place)) {
    setObjectName(QStringLiteral("uiPlacementFollower"));
    if (leader_)
        leader_->installEventFilter(this);
    if (leaderClient_ && leaderClient_ != leader_)
        leaderClient_->installEventFilter(this);
    // The user's hand on the placed window: it stands where he put it.
    if (road_) {
        handId_ = road_->UserHand.connect([this] { stop(); });
        road_->setPlaceHeld(true);
    }
}

PlacementFollower::~PlacementFollower() {
    stop();
}

void PlacementFollower::stop() {
    following_ = false;
    if (leader_)
        leader_->removeEventFilter(this);
    if (leaderClient_)
        leaderClient_->removeEventFilter(this);
    if (road_ && handId_) {
        road_->UserHand.disconnect(handId_);
        road_->setPlaceHeld(false);
        handId_ = 0;
    }
}

void PlacementFollower::placeNow() {
    if (placing_) {
        again_ = true; // a change came while the placement yields to the event loop
        return;
    }
    if (!following_ || !placed_ || !leader_ || !place_)
        return;
    if (leaderClient_ && leaderClient_->property(kLayingOut).toInt() > 0) {
        afterLayout_ = true; // the leader's boxes do not all have their new size yet
        return;
    }
    placing_ = true;
    try {
        place_();
    } catch (...) {
        qWarning("ui: a window's placement failed");
    }
    placing_ = false;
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

bool PlacementFollower::eventFilter(QObject *obj, QEvent *e) {
    if (!following_)
        return false;
    const QEvent::Type t = e->type();
    if ((obj == leader_ || obj == leaderClient_) &&
        (t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowStateChange))
        schedule();
    if (obj == leaderClient_ && t == LaidOutEvent() && afterLayout_) {
        afterLayout_ = false;
        schedule();
    }
    return false;
}

} // namespace ui
