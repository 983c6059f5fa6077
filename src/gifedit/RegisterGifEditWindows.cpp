// The factories of this folder's windows, registered by name at start-up (keep them sorted by name).
#include "gifedit/RegisterGifEditWindows.h"

#include "app/WindowRegistry.h"
#include "gifedit/frmQvGIFani.h"
#include "gifedit/frmQvGIFaniAnimateLargeScn.h"
#include "gifedit/frmQvGIFaniBlankFirst.h"
#include "gifedit/frmQvGIFaniBuild.h"
#include "gifedit/frmQvGIFaniEditSetting.h"

void RegisterGifEditWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFani"),
                                   [] { return std::make_unique<frmQvGIFani>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniAnimateLargeScn"),
                                   [] { return std::make_unique<frmQvGIFaniAnimateLargeScn>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniBlankFirst"),
                                   [] { return std::make_unique<frmQvGIFaniBlankFirst>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniBuild"),
                                   [] { return std::make_unique<frmQvGIFaniBuild>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniEditSetting"),
                                   [] { return std::make_unique<frmQvGIFaniEditSetting>(); });
    // The main window's Animated GIF commands: the caller has set gDialogString to the path.
    WindowRegistry::setGIFEditorOpener(
        [](const QString &) { WindowRegistry::ShowModal(QStringLiteral("frmQvGIFani")); });
}
