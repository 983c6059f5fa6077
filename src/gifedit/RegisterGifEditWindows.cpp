// The factories of this folder's windows, registered by name at start-up (keep them sorted by name).
#include "gifedit/RegisterGifEditWindows.h"

#include "app/WindowRegistry.h"
#include "gifedit/builders/frmQvGIFaniAuto.h"
#include "gifedit/builders/frmQvGIFaniBlankFirst.h"
#include "gifedit/builders/frmQvGIFaniBuild.h"
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "gifedit/builders/frmQvGIFaniTestAuto.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "gifedit/editor/frmQvGIFaniAnimateLargeScn.h"
#include "gifedit/editor/frmQvGIFaniDataSummary.h"
#include "gifedit/editor/frmQvGIFaniDiscrepReport.h"
#include "gifedit/editor/frmQvGIFaniEditSetting.h"
#include "gifedit/editors/frmQvGIFaniChangeBPP.h"
#include "gifedit/editors/frmQvGIFaniEditImage.h"
#include "gifedit/editors/frmQvGIFaniEditPalette.h"
#include "gifedit/editors/frmQvGIFaniSupImpOrAddBkgd.h"

// Fills the window registry with a name and a factory for each editor window, so that other code
// can open one by its name without including its header. The lambdas capture nothing and build
// nothing here: a form comes into being only when its factory is called, and the unique_ptr hands
// ownership to the caller. The last step installs the opener for the GIF editor, which ignores its
// path argument and shows the window modally by name, so that name must stay equal to the one
// registered first.
void RegisterGifEditWindows() {
    // The name is a plain string key that the compiler cannot check against the class beside it; a
    // changed spelling must be changed in the opener at the end too.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFani"),
                                   [] { return std::make_unique<frmQvGIFani>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniAnimateLargeScn"),
                                   [] { return std::make_unique<frmQvGIFaniAnimateLargeScn>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniAuto"),
                                   [] { return std::make_unique<frmQvGIFaniAuto>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniBlankFirst"),
                                   [] { return std::make_unique<frmQvGIFaniBlankFirst>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniBuild"),
                                   [] { return std::make_unique<frmQvGIFaniBuild>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniChangeBPP"),
                                   [] { return std::make_unique<frmQvGIFaniChangeBPP>(); });
    // The names in this list are all different, so the sorted order serves the reader and does not
    // decide which factory a name gets.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniDataSummary"),
                                   [] { return std::make_unique<frmQvGIFaniDataSummary>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniDiscrepReport"),
                                   [] { return std::make_unique<frmQvGIFaniDiscrepReport>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniEditImage"),
                                   [] { return std::make_unique<frmQvGIFaniEditImage>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniEditPalette"),
                                   [] { return std::make_unique<frmQvGIFaniEditPalette>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniEditSetting"),
                                   [] { return std::make_unique<frmQvGIFaniEditSetting>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniImport"),
                                   [] { return std::make_unique<frmQvGIFaniImport>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniSupImpOrAddBkgd"),
                                   [] { return std::make_unique<frmQvGIFaniSupImpOrAddBkgd>(); });
    // make_unique needs the complete class, which is why a new entry also needs its header
    // included above.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGIFaniTestAuto"),
                                   [] { return std::make_unique<frmQvGIFaniTestAuto>(); });
    // The main window's Animated GIF commands: the caller has set gDialogString to the path.
    WindowRegistry::setGIFEditorOpener(
        [](const QString &) { WindowRegistry::ShowModal(QStringLiteral("frmQvGIFani")); });
}
