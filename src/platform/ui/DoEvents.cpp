/*
 * Counts the forms after pumping, so loads and unloads by handlers are included.
 */
#include "platform/ui/DoEvents.h"

#include "platform/sys/EventPump.h"
#include "platform/ui/forms/Forms.h"

namespace ui {

int DoEvents(QEventLoop::ProcessEventsFlags inFlags, int inMaxTimeMs) {
    sys::ProcessPendingEvents(inFlags, inMaxTimeMs);
    return Forms::Count();
}

} // namespace ui
