#include "platform/ui/DoEvents.h"

#include "platform/ui/forms/Forms.h"

#include <QCoreApplication>

namespace ui {

int DoEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return Forms::Count();
}

} // namespace ui
