#pragma once
// A window that places itself from another window's size (beside it, over its work area) is
// placed again whenever that window's top-level window moves, changes its size or its window
// state. A window manager answers a maximise some time after the request, on a busy machine a
// good while after it: the place measured before the answer is redone once the size has come, so
// the result does not depend on how fast the answer was. The following ends when the user moves
// or resizes the placed window himself (its geometry road tells: then it stands where he put it),
// when code moves it elsewhere (Form's setLeft and setTop), when it hides (Form::Hide), or when
// either window goes. The placed window's own answers, late or of the window manager's choosing,
// are its road's (WindowGeometry.h).
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

namespace ui {

class Form;

// Places `placed` with `place` now, and again at each change of `leader`'s top-level window until
// the following ends. Without a leader (or for a child of the MDI frame) the placement runs once.
void FollowPlacement(Form &placed, const Form *leader, std::function<void()> place);
void StopFollowing(Form &placed);
bool FollowsPlacement(const Form &placed);
// A move of the window by code to `to` (its frame's corner, screen pixels): outside the
// registered placement, and to another place than the window has, it ends the following.
void MovedByCode(Form &placed, const QPoint &to);
// A form lays out the boxes of its client (CLIENT, its client widget) from ON to off: a placement
// that measures them runs once the last one has its place.
void LayingOut(QWidget *client, bool on);

class WindowGeometry;

class PlacementFollower : public QObject {
public:
    // Follows `leader` (a top-level window) for `placed` (the follower is a child of `placed`);
    // `leaderClient`, the leader's client area, lays out its bars and columns after the window's
    // own change: its changes place the window again too. `road` is the placed window's geometry
    // road, which tells of the user's hand.
    PlacementFollower(QWidget *placed, WindowGeometry *road, QWidget *leader, QWidget *leaderClient,
                      std::function<void()> place);
    ~PlacementFollower() override;

    void placeNow();
    // Ends the following (the window stays where it is).
    void stop();
    bool following() const { return following_; }
    // True while the placement runs.
    bool placing() const { return placing_; }

    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void schedule();

    QPointer<QWidget> placed_, leader_, leaderClient_;
    QPointer<WindowGeometry> road_;
    int handId_ = 0;
    std::function<void()> place_;
    bool following_ = true;
    bool placing_ = false;
    bool pending_ = false;
    bool again_ = false;
    bool afterLayout_ = false;
};

} // namespace ui
