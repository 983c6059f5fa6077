/*
 * A single-shot timer of interval zero is itself the pending flag.
 */
#include "platform/ui/CoalescedWork.h"

namespace ui {

CoalescedWork::CoalescedWork(std::function<void()> work) : work_(std::move(work)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { work_(); });
}

void CoalescedWork::request() {
    if (!timer_.isActive())
        timer_.start();
}

void CoalescedWork::flush() {
    if (!timer_.isActive())
        return;
    // Stopping first keeps a request made by the work itself pending.
    timer_.stop();
    work_();
}

} // namespace ui
