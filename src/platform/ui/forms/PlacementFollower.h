#pragma once
// A window that places itself from another window's size (beside it, over its work area) is
// placed again whenever that window's top-level window moves, changes its size or its window
// state. A window manager answers a maximise some time after the request, on a busy machine a
// good while after it: the place measured before the answer is redone once the size has come, so
// the result does not depend on how fast the answer was. The following ends when the user moves
// or resizes the placed window himself (then it stands where he put it), when code moves it
// elsewhere (Form's setLeft and setTop), when it hides (Form::Hide), or when either window goes.
//
// Geometry changes made by code (the placement itself, or any other code of the program) come as
// events that are not spontaneous; those from the window system are spontaneous: the window
// manager's answers to the program's requests and the user's moves. An answer brings a place or a
// size the program has asked for (its frame's corner, or its client's, the two a frame margin
// apart). Anything else is the user's hand when the pointer lies on the window (he drags its title
// bar or border); else it is the window manager's own choice (its placement of a window it has just
// mapped), and the window is placed again.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>
#include <vector>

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

class PlacementFollower : public QObject {
public:
    // Follows `leader` (a top-level window) for `placed` (the follower is a child of `placed`);
    // `leaderClient`, the leader's client area, lays out its bars and columns after the window's
    // own change: its changes place the window again too.
    PlacementFollower(QWidget *placed, QWidget *leader, QWidget *leaderClient, std::function<void()> place);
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
    void remember();
    bool askedPosition(const QPoint &p) const;
    // True when the window stands where the program put it last (its frame's corner or its
    // client's, in either form an answer may give).
    bool atLastPosition() const;
    bool askedSize(const QSize &s) const;
    // True when the pointer lies on the placed window (its frame, with a small margin).
    bool UserHand() const;

    QPointer<QWidget> placed_, leader_, leaderClient_;
    std::function<void()> place_;
    std::vector<QPoint> positions_; // frame and client corners the program has given the window
    std::vector<QSize> sizes_;      // client sizes it has given it
    QPoint lastFrame_, lastClient_; // the last place the program gave it
    bool following_ = true;
    bool placing_ = false;
    bool pending_ = false;
    bool again_ = false;
    int overrides_ = 0; // the window manager's own places in a row since the last asked one
    int restores_ = 0;  // late answers in a row that the last place was given back over
};

} // namespace ui
