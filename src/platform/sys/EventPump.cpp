#include "platform/sys/EventPump.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace sys {

namespace {

// The frames of the application's thread, innermost last: a pump, or a nested loop.
struct PumpFrame {
    bool pump;
    uint64_t id;
};

// An act waiting for the code beneath it: it may run when the innermost nested loop below the
// code that asked (its depth in the frames and its id; depth 0 is the main loop) dispatches it.
struct WaitingAct {
    size_t depth;
    uint64_t id;
    std::function<void()> act;
};

struct PumpFrames {
    std::vector<PumpFrame> frames;
    uint64_t lastId = 0;
    int pumps = 0;
    std::vector<WaitingAct> waiting;
    bool posted = false; // a look at the waiting acts is on its way to the event loop
    bool runningActs = false;
};

PumpFrames &pumpFrames() {
    static PumpFrames s;
    return s;
}

bool onPumpThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void pushFrame(bool pump) {
    PumpFrames &s = pumpFrames();
    s.frames.push_back(PumpFrame{pump, ++s.lastId});
    if (pump)
        ++s.pumps;
}

void postLookAtActs();

void popFrame() {
    PumpFrames &s = pumpFrames();
    if (s.frames.empty())
        return;
    if (s.frames.back().pump)
        --s.pumps;
    s.frames.pop_back();
    // The frames only get fewer here: the acts that waited for this one may be due now.
    if (!s.waiting.empty())
        postLookAtActs();
}

// True when an act asked for at (depth, id) may run now, from the loop that dispatches it.
bool actDue(const WaitingAct &w) {
    const std::vector<PumpFrame> &f = pumpFrames().frames;
    if (!f.empty() && f.back().pump)
        return false; // a pump's caller waits beneath
    if (f.size() < w.depth)
        return true; // the nested loop it waited in has ended: only its own loop's code is above
    return f.size() == w.depth && (w.depth == 0 || f.back().id == w.id);
}

void lookAtActs() {
    PumpFrames &s = pumpFrames();
    s.posted = false;
    if (s.runningActs)
        return; // an act that pumps: the acts after it wait for the next look
    s.runningActs = true;
    // An act may ask for more, or pump: each is taken out before it runs.
    for (size_t i = 0; i < s.waiting.size();) {
        if (!actDue(s.waiting[i])) {
            ++i;
            continue;
        }
        std::function<void()> act = std::move(s.waiting[i].act);
        s.waiting.erase(s.waiting.begin() + std::ptrdiff_t(i));
        try {
            act();
        } catch (...) {
            qWarning("sys: an act after the handlers failed");
        }
    }
    s.runningActs = false;
    // Acts that could not run wait for a frame to end (pop posts the next look); an act asked for
    // while these ran has posted one itself.
}

void postLookAtActs() {
    PumpFrames &s = pumpFrames();
    QCoreApplication *app = QCoreApplication::instance();
    if (s.posted || !app)
        return;
    s.posted = true;
    QMetaObject::invokeMethod(
        app, [] { lookAtActs(); }, Qt::QueuedConnection);
}

} // namespace

void ProcessPendingEvents(QEventLoop::ProcessEventsFlags inFlags, int inMaxTimeMs) {
    if (!QCoreApplication::instance())
        return;
    // The pump's frame goes however processEvents is left: a handler it ran may throw to a catch
    // beneath the pump, and a frame left behind would hold every waiting close for good.
    struct Frame {
        explicit Frame(bool inTrack) : track(inTrack) {
            if (track)
                pushFrame(true);
        }
        ~Frame() {
            if (track)
                popFrame();
        }
        Frame(const Frame &) = delete;
        Frame &operator=(const Frame &) = delete;
        const bool track;
    } frame(onPumpThread());
    if (inMaxTimeMs < 0)
        QCoreApplication::processEvents(inFlags);
    else
        QCoreApplication::processEvents(inFlags, inMaxTimeMs);
}

namespace {
struct BeforeLoop {
    uint64_t number;
    std::function<void()> act;
};
struct BeforeLoops {
    std::vector<BeforeLoop> acts;
    uint64_t last = 0;
    bool running = false;
};
BeforeLoops &beforeLoops() {
    static BeforeLoops s;
    return s;
}
} // namespace

uint64_t AddBeforeNestedLoop(std::function<void()> inAct) {
    BeforeLoops &s = beforeLoops();
    s.acts.push_back(BeforeLoop{++s.last, std::move(inAct)});
    return s.last;
}

void RemoveBeforeNestedLoop(uint64_t inNumber) {
    std::vector<BeforeLoop> &acts = beforeLoops().acts;
    for (auto it = acts.begin(); it != acts.end(); ++it)
        if (it->number == inNumber) {
            acts.erase(it);
            return;
        }
}

NestedLoop::NestedLoop() {
    BeforeLoops &s = beforeLoops();
    if (onPumpThread() && !s.running && !s.acts.empty()) {
        s.running = true;
        // By number: an act may add or remove acts (a window it finishes may go).
        const uint64_t last = s.last;
        for (uint64_t done = 0;;) {
            auto next = std::find_if(s.acts.begin(), s.acts.end(), [&](const BeforeLoop &b) {
                return b.number > done && b.number <= last;
            });
            if (next == s.acts.end())
                break;
            done = next->number;
            const std::function<void()> act = next->act;
            try {
                act();
            } catch (...) {
                qWarning("sys: an act before a nested loop failed");
            }
        }
        s.running = false;
    }
    if (onPumpThread()) {
        pushFrame(false);
        marked_ = true;
    }
}

NestedLoop::~NestedLoop() {
    if (marked_)
        popFrame();
}

bool InPump() {
    const std::vector<PumpFrame> &f = pumpFrames().frames;
    return !f.empty() && f.back().pump;
}

int PumpDepth() {
    return pumpFrames().pumps;
}

void AfterHandlersReturn(std::function<void()> inAct) {
    if (!inAct || !onPumpThread())
        return;
    PumpFrames &s = pumpFrames();
    // The innermost nested loop: its handler is the code beneath the act, or runs a pump that is.
    size_t depth = s.frames.size();
    while (depth > 0 && s.frames[depth - 1].pump)
        --depth;
    const uint64_t id = depth > 0 ? s.frames[depth - 1].id : 0;
    s.waiting.push_back(WaitingAct{depth, id, std::move(inAct)});
    postLookAtActs();
}

void AtMainLoopTurn(std::function<void()> inAct) {
    if (!inAct || !onPumpThread())
        return;
    // Depth 0 is the main loop's: due only once every frame has gone.
    pumpFrames().waiting.push_back(WaitingAct{0, 0, std::move(inAct)});
    postLookAtActs();
}

int LoopDepth() {
    return int(pumpFrames().frames.size());
}

int ActsAfterHandlersWaiting() {
    return int(pumpFrames().waiting.size());
}

void DropActsAfterHandlers() {
    pumpFrames().waiting.clear();
}

} // namespace sys
