#include "platform/sys/ApplicationPost.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <mutex>

namespace sys {

namespace {

struct Way {
    std::mutex lock;
    QCoreApplication *app = nullptr; // open while set
    // The application the way was opened to, read without the lock: a worker of the least
    // priority may hold the lock, and the application's thread opens the way for each worker.
    std::atomic<QCoreApplication *> opened{nullptr};
};

// Never destroyed: a worker may still ask for the way while the process ends.
Way &TheWay() {
    static Way *const way = new Way;
    return *way;
}

// The first thing of the application's end (its clean-up routines run before it tears down).
void CloseWay() {
    Way &way = TheWay();
    const std::lock_guard<std::mutex> hold(way.lock);
    way.app = nullptr;
    way.opened = nullptr;
}

} // namespace

void OpenApplicationPost() {
    QCoreApplication *const app = QCoreApplication::instance();
    if (!app)
        return;
    Way &way = TheWay();
    if (way.opened.load() == app)
        return; // open already: no wait for a worker handing work over now
    {
        const std::lock_guard<std::mutex> hold(way.lock);
        if (way.app == app)
            return;
        way.app = app;
        way.opened = app;
    }
    qAddPostRoutine(CloseWay); // run once by this application's end
}

bool PostToApplication(std::function<void()> inWork) {
    Way &way = TheWay();
    const std::lock_guard<std::mutex> hold(way.lock);
    return way.app && QMetaObject::invokeMethod(way.app, std::move(inWork), Qt::QueuedConnection);
}

} // namespace sys
