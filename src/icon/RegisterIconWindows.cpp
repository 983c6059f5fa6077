// The factories of this folder's windows, registered by name at start-up (keep them sorted by name).
#include "icon/RegisterIconWindows.h"

#include "app/WindowRegistry.h"
#include "icon/frmQvIconEdit.h"

#include <memory>

void RegisterIconWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconEdit"),
                                   [] { return std::make_unique<frmQvIconEdit>(); });
}
