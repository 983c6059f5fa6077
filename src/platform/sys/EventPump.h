#pragma once
// The program's one pump of pending events: every yield of the program ends here, so that a yield
// can be found, and guarded, in one place. The windows yield through ui::DoEvents (which also gives
// the count of loaded forms); the layers below the window toolkit (the core, the codecs) call this
// directly.
//
// A pump runs other handlers while its caller waits beneath them, in the middle of its work: what
// such a handler does that would pull the ground from under the caller (closing the caller's
// window, destroying it) waits until the caller has returned. The pump keeps the frames of the
// application's thread for that: each pump that runs, and each nested event loop the program runs
// (a modal window's, a message box's, a pop-up menu's) whose handlers are the loop's own.
#include <QEventLoop>

#include <functional>

namespace sys {

// Lets the pending events of the calling thread run (timers, repaints, queued calls, clicks on a
// Cancel button) as QCoreApplication::processEvents does with inFlags; with inMaxTimeMs >= 0 for at
// most that long. Nothing without an application object.
void ProcessPendingEvents(QEventLoop::ProcessEventsFlags inFlags = QEventLoop::AllEvents,
                          int inMaxTimeMs = -1);

// Marks a nested event loop of the application's thread for as long as it lives: made just before
// the loop runs (QDialog::exec, QEventLoop::exec, QMenu::exec), gone when it has returned.
class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop &) = delete;
    NestedLoop &operator=(const NestedLoop &) = delete;

private:
    bool marked_ = false;
};

// Adds an act run just before each nested loop of the application's thread starts (a modal
// window's, a message box's, a pop-up menu's, a common dialog's): such a loop takes the pointer's
// and the keyboard's input away from the windows beneath it, so what waits there for an input to
// come (a button held down on a canvas, whose release the loop's window will get) is finished
// first. The acts run in the order they were added, and not again for a loop that one of them
// starts. Gives the number by which RemoveBeforeNestedLoop takes the act away again (its owner's
// end must).
uint64_t AddBeforeNestedLoop(std::function<void()> inAct);
void RemoveBeforeNestedLoop(uint64_t inNumber);

// True when the code running now was called by a pump (a handler it dispatched, or one of theirs)
// and no nested loop has started since: the pump's caller waits beneath it.
bool InPump();
// The number of pumps running on the application's thread, whatever runs above them.
int PumpDepth();

// Runs inAct from the event loop once the code on the stack now has returned: the handler that
// runs and every caller of a pump beneath it, down to the innermost nested loop (whose own handlers
// may go on) or the program's main loop. Never at once, not even when nothing pumps; acts asked for
// together run in the order they were asked. Dropped without an application object, and when the
// application's event loop ends first (see DropActsAfterHandlers).
void AfterHandlersReturn(std::function<void()> inAct);
// Runs inAct from the program's main loop once no pump and no nested loop runs on the application's
// thread: every handler on the stack now, and every loop they run, has returned. Never at once.
// What a form's code may still be beneath (a modal window, a message box, a pop-up menu or a
// common dialog that its handler shows) waits for this turn. Ordered and dropped as the acts of
// AfterHandlersReturn, with whom it shares the queue.
void AtMainLoopTurn(std::function<void()> inAct);
// The number of pumps and nested loops running on the application's thread: 0 on the main loop's
// own turn (or with no loop at all).
int LoopDepth();
// The acts waiting for AfterHandlersReturn (tests, and the program's end).
int ActsAfterHandlersWaiting();
// Forgets the acts that wait (the program's end, when no loop will run them).
void DropActsAfterHandlers();

} // namespace sys
