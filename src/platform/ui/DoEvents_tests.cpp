// The program's one pump of events, through both of its entry points: the windows' ui::DoEvents and
// sys::ProcessPendingEvents of the layers below the toolkit. Each runs what is pending and passes
// its flags on, so that a caller that excludes some events gets them later, neither lost nor run.
#include "platform/sys/EventPump.h"
#include "platform/ui/DoEvents.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct EntryPoint {
    const char *name;
    std::function<void(QEventLoop::ProcessEventsFlags, int)> pump;
};

const EntryPoint kEntryPoints[] = {
    {"ui::DoEvents", [](QEventLoop::ProcessEventsFlags f, int t) { ui::DoEvents(f, t); }},
    {"sys::ProcessPendingEvents",
     [](QEventLoop::ProcessEventsFlags f, int t) { sys::ProcessPendingEvents(f, t); }},
};

TEST(EventPump, RunsWhatIsPendingAndPassesItsFlagsOn) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const EntryPoint &e : kEntryPoints) {
        SCOPED_TRACE(e.name);
        for (int maxTime : {-1, 0}) {
            SCOPED_TRACE(maxTime);
            bool ran = false;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
            e.pump(QEventLoop::AllEvents, maxTime);
            EXPECT_TRUE(ran);

            // A timer that is due waits while timers are excluded, then fires.
            int fired = 0;
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
            timer.start(0);
            e.pump(QEventLoop::X11ExcludeTimers, maxTime);
            EXPECT_EQ(fired, 0);
            e.pump(QEventLoop::AllEvents, maxTime);
            EXPECT_EQ(fired, 1);
        }
    }
}

} // namespace
