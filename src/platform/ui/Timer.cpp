/*
 * Drives the Tick event from a QTimer that runs only while the timer is enabled and its interval
 * is above zero. The setters store their value and leave starting or stopping to apply.
 */
#include "platform/ui/Timer.h"

#include <QTimer>

namespace ui {

Timer::Timer(Container &parent, const QString &name) : parent_(parent), name_(name) {
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Tick(); });
}

// Index is not copied; the clone keeps -1 until setIndex is called.
Timer::Timer(const Timer &proto, CloneTag) : Timer(proto.parent_, proto.name_) {
    tag_ = proto.tag_;
    interval_ = proto.interval_;
    enabled_ = proto.enabled_;
    apply();
}

Timer::~Timer() {
    if (timer_)
        timer_->stop();
}

void Timer::apply() {
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void Timer::setEnabled(bool on) {
    // Returning here keeps a running count from starting over.
    if (on == enabled_)
        return;
    enabled_ = on;
    apply();
}

void Timer::setInterval(int32_t ms) {
    interval_ = ms < 0 ? 0 : ms;
    apply();
}

} // namespace ui
