#include "platform/sys/EventPump.h"

#include <QCoreApplication>

namespace sys {

void ProcessPendingEvents(QEventLoop::ProcessEventsFlags inFlags, int inMaxTimeMs) {
    if (!QCoreApplication::instance())
        return;
    if (inMaxTimeMs < 0)
        QCoreApplication::processEvents(inFlags);
    else
        QCoreApplication::processEvents(inFlags, inMaxTimeMs);
}

} // namespace sys
