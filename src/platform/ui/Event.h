#pragma once
// An event of a control or window: any number of handlers, raised in the order they were
// connected. Code raises an event exactly as the user's action does, so the handlers cannot tell
// the two apart. Arguments passed by reference (a KeyAscii to filter, a Cancel flag) are seen and
// changed by every handler in turn. A handler that throws is stopped there: the exception is
// reported and never leaves the event.
#include <QDebug>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    // Adds a handler; the result identifies it for disconnect().
    int connect(Handler h) {
        const int id = ++lastId_;
        handlers_.push_back({id, std::move(h)});
        return id;
    }
    void disconnect(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
    }
    void disconnectAll() { handlers_.clear(); }
    bool connected() const { return !handlers_.empty(); }

    // Raises the event. Handlers connected or removed while it runs take effect from the next time.
    void operator()(Args... args) const {
        if (handlers_.empty())
            return;
        const auto copy = handlers_;
        for (const auto &slot : copy) {
            try {
                slot.fn(args...);
            } catch (const std::exception &e) {
                qWarning("ui: event handler failed: %s", e.what());
            } catch (...) {
                qWarning("ui: event handler failed");
            }
        }
    }

private:
    struct Slot {
        int id;
        Handler fn;
    };
    std::vector<Slot> handlers_;
    int lastId_ = 0;
};

} // namespace ui
