#pragma once
// The timer: raises its Timer event (Tick) every Interval milliseconds while Enabled (Interval 0 stops it).
// It has no window; a form holds it like a control.
#include "platform/ui/CloneTag.h"
#include "platform/ui/Event.h"

#include <QString>

#include <cstdint>
#include <memory>

class QTimer;

namespace ui {

class Container;

class Timer {
public:
    Timer(Container &parent, const QString &name);
    Timer(const Timer &proto, CloneTag);
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    QString Name() const { return name_; }
    int16_t Index() const { return index_; }
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    int32_t Interval() const { return interval_; }
    // Setting the interval starts the count afresh.
    void setInterval(int32_t ms);

    // The toolkit's Timer event (a member cannot carry the class's own name).
    Event<> Tick;

private:
    template <class T> friend class ControlArray;
    void setIndex(int16_t i) { index_ = i; }
    void apply();
    Container &parent_;
    QString name_;
    int16_t index_ = -1;
    QString tag_;
    bool enabled_ = true;
    int32_t interval_ = 0;
    std::unique_ptr<QTimer> timer_;
};

} // namespace ui
