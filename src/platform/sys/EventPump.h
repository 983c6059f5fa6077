#pragma once
// The program's one pump of pending events: every yield of the program ends here, so that a yield
// can be found, and guarded, in one place. The windows yield through ui::DoEvents (which also gives
// the count of loaded forms); the layers below the window toolkit (the core, the codecs) call this
// directly.
#include <QEventLoop>

namespace sys {

// Lets the pending events of the calling thread run (timers, repaints, queued calls, clicks on a
// Cancel button) as QCoreApplication::processEvents does with inFlags; with inMaxTimeMs >= 0 for at
// most that long. Nothing without an application object.
void ProcessPendingEvents(QEventLoop::ProcessEventsFlags inFlags = QEventLoop::AllEvents,
                          int inMaxTimeMs = -1);

} // namespace sys
