// The program's one pump of events, through both of its entry points: the windows' ui::DoEvents and
// sys::ProcessPendingEvents of the layers below the toolkit. Each runs what is pending and passes
// its flags on, so that a caller that excludes some events gets them later, neither lost nor run;
// and the acts that wait for the code beneath a pump.
#include "platform/sys/EventPump.h"
#include "platform/ui/DoEvents.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

// What waits for the code on the stack: never at once, never inside a pump whose caller is still
// at work, and within a nested loop (a modal window's) when asked by that loop's own handlers.
TEST(EventPump, AnActAfterTheHandlersWaitsForThePumpsCaller) {
    std::vector<std::string> log;
    auto drainLoop = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(); // the main loop's turn: nothing of ours beneath
    };

    // Asked by a handler of the main loop: after it, in order.
    sys::AfterHandlersReturn([&] { log.push_back("first"); });
    sys::AfterHandlersReturn([&] { log.push_back("second"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sys::ActsAfterHandlersWaiting(), 2);
    drainLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    // Asked inside a pump: the caller pumps again and goes on, then returns.
    log.clear();
    auto caller = [&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                EXPECT_TRUE(sys::InPump());
                sys::AfterHandlersReturn([&] { log.push_back("act"); });
            },
            Qt::QueuedConnection);
        for (int i = 0; i < 4; ++i)
            ui::DoEvents();
        log.push_back("caller done");
    };
    caller();
    drainLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"caller done", "act"}));

    // Asked by a handler of a nested loop that a pump's handler opened: in that loop.
    log.clear();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            QEventLoop loop;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    EXPECT_FALSE(sys::InPump());
                    sys::AfterHandlersReturn([&] {
                        log.push_back("act in the loop");
                        loop.quit();
                    });
                },
                Qt::QueuedConnection);
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            const sys::NestedLoop nested;
            loop.exec();
            log.push_back("loop done");
        },
        Qt::QueuedConnection);
    ui::DoEvents();
    log.push_back("pump done");
    EXPECT_EQ(log, (std::vector<std::string>{"act in the loop", "loop done", "pump done"}));
    EXPECT_EQ(sys::ActsAfterHandlersWaiting(), 0);
}

// A handler run by a pump throws, and a caller beneath the pump catches: the pump's frame goes with
// the exception, so the program is not taken for one that pumps for good. An act waiting for the
// handlers runs afterwards, and nothing counts as pumping.
TEST(EventPump, AnExceptionThroughAPumpLeavesNoFrameBehind) {
    for (const EntryPoint &e : kEntryPoints) {
        SCOPED_TRACE(e.name);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { throw std::runtime_error("handler failed"); },
            Qt::QueuedConnection);
        bool caught = false;
        try {
            e.pump(QEventLoop::AllEvents, -1);
        } catch (const std::runtime_error &) {
            caught = true;
        }
        ASSERT_TRUE(caught) << "the handler's exception did not reach the caller";
        EXPECT_FALSE(sys::InPump());
        EXPECT_EQ(sys::PumpDepth(), 0);
        EXPECT_EQ(sys::LoopDepth(), 0);

        bool ran = false;
        sys::AfterHandlersReturn([&] { ran = true; });
        for (int i = 0; i < 5 && !ran; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(ran) << "an act after the handlers never ran";
    }
}

// The main loop's turn: an act asked for it waits for every pump and nested loop, not only for the
// pump that is running when it is asked.
TEST(EventPump, AnActForTheMainLoopWaitsForEveryLoopBeneath) {
    std::vector<std::string> log;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            QEventLoop loop;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    EXPECT_EQ(sys::LoopDepth(), 2);
                    sys::AtMainLoopTurn([&] { log.push_back("act"); });
                    QTimer::singleShot(20, &loop, &QEventLoop::quit);
                },
                Qt::QueuedConnection);
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            {
                const sys::NestedLoop nested;
                loop.exec();
            }
            log.push_back("loop done");
        },
        Qt::QueuedConnection);
    ui::DoEvents();
    log.push_back("pump done");
    EXPECT_EQ(log, (std::vector<std::string>{"loop done", "pump done"}));
    for (int i = 0; i < 5 && log.size() < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"loop done", "pump done", "act"}));
}

// The acts added to run before a nested loop run, in the order they were added, as each one is
// marked and before its frame; a loop an act starts itself runs none of them again; an act that
// takes another away (its window going) leaves it out, and a removed act runs no more.
TEST(EventPump, TheActsBeforeANestedLoopRunOnceAsEachStarts) {
    std::vector<std::string> log;
    const uint64_t first = sys::AddBeforeNestedLoop([&] {
        log.push_back("first at depth " + std::to_string(sys::LoopDepth()));
        const sys::NestedLoop own; // a message box the act shows
    });
    const uint64_t second = sys::AddBeforeNestedLoop([&] { log.push_back("second"); });
    {
        const sys::NestedLoop modal;
        log.push_back("in the loop at depth " + std::to_string(sys::LoopDepth()));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first at depth 0", "second", "in the loop at depth 1"}));
    log.clear();
    sys::RemoveBeforeNestedLoop(first);
    sys::RemoveBeforeNestedLoop(second);
    uint64_t later = 0;
    const uint64_t remover = sys::AddBeforeNestedLoop([&] {
        log.push_back("remover");
        sys::RemoveBeforeNestedLoop(later);
    });
    later = sys::AddBeforeNestedLoop([&] { log.push_back("later"); });
    { const sys::NestedLoop again; }
    EXPECT_EQ(log, std::vector<std::string>{"remover"});
    sys::RemoveBeforeNestedLoop(remover);
    log.clear();
    { const sys::NestedLoop last; }
    EXPECT_TRUE(log.empty());
}

} // namespace
