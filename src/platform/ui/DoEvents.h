#pragma once
// Lets pending window events run (timers, repaints, clicks on Cancel buttons), as long loops do
// between steps: the windows' way to yield, through the program's one pump of events
// (sys::ProcessPendingEvents, which the layers below the toolkit call). inFlags and inMaxTimeMs as
// there. Returns the number of loaded forms.
#include <QEventLoop>

namespace ui {

int DoEvents(QEventLoop::ProcessEventsFlags inFlags = QEventLoop::AllEvents, int inMaxTimeMs = -1);

} // namespace ui
