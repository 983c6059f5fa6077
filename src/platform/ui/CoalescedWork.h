#pragma once
// Work that a pointer drag asks for on every motion but that is needed only once for the motions
// handled together, as a full redraw of a canvas: the drag follows each motion at once (the cells it
// crosses, the point it reaches) and asks for the redraw, which runs in the event loop's next turn,
// after the input that was waiting with the motion has been handled; further requests before then
// add nothing. So a quick drag whose motions come together costs one redraw, not one a motion, and
// keeps up with the hand. The drag's end runs a pending request at once (flush), so that what
// follows the release finds the work done.
#include <QTimer>

#include <functional>

namespace ui {

class CoalescedWork {
public:
    explicit CoalescedWork(std::function<void()> work);
    CoalescedWork(const CoalescedWork &) = delete;
    CoalescedWork &operator=(const CoalescedWork &) = delete;

    // Runs the work in the event loop's next turn, unless a request waits already.
    void request();
    bool pending() const { return timer_.isActive(); }
    // A waiting request runs now (nothing happens without one).
    void flush();
    // A waiting request is dropped.
    void cancel() { timer_.stop(); }

private:
    std::function<void()> work_;
    QTimer timer_;
};

} // namespace ui
