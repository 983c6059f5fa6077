// The factories of this folder's windows, registered by name at start-up (keep them sorted by name).
#include "icon/RegisterIconWindows.h"

#include "app/IconSaveHandOver.h"
#include "app/WindowRegistry.h"
#include "codecs/icons/basICOaux.h"
#include "icon/anicursor/frmQvIconAniAssemble.h"
#include "icon/anicursor/frmQvIconAniExtract.h"
#include "icon/anicursor/frmQvIconAniInfo.h"
#include "icon/editor/frmQvIconAlpha.h"
#include "icon/editor/frmQvIconEdit.h"
#include "icon/editor/frmQvIconImport.h"
#include "icon/extractors/frmQvIconExtract.h"
#include "icon/extractors/frmQvIconLibExt.h"
#include "icon/extractors/frmQvIconThumbnail.h"
#include "icon/iconfiles/frmMultiIconEX.h"
#include "icon/iconfiles/frmQvFileSaveICOorCUR.h"
#include "icon/iconfiles/frmQvIconGenMulti.h"
#include "icon/iconfiles/frmQvIconMulti.h"
#include "icon/iconfiles/frmQvIconMultiNew.h"
#include "icon/iconfiles/frmQvIconSizeOfNew.h"

#include <memory>

// Ties each window name to a factory that builds a new window on every call and hands its
// ownership to the caller. The names are looked up as plain text, so a changed string here must be
// changed wherever a window is asked for by name, as the entry picker at the end of this function
// does. The two hooks set last are also plain functions that hold no state.
void RegisterIconWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmMultiIconEX"),
                                   [] { return std::make_unique<frmMultiIconEX>(); });
    // The picture source set further down takes its bitmap from this class by a static call, so it
    // needs no window made by this factory.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileSaveICOorCUR"),
                                   [] { return std::make_unique<frmQvFileSaveICOorCUR>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAlpha"),
                                   [] { return std::make_unique<frmQvIconAlpha>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAniAssemble"),
                                   [] { return std::make_unique<frmQvIconAniAssemble>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAniExtract"),
                                   [] { return std::make_unique<frmQvIconAniExtract>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAniInfo"),
                                   [] { return std::make_unique<frmQvIconAniInfo>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconEdit"),
                                   [] { return std::make_unique<frmQvIconEdit>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconExtract"),
                                   [] { return std::make_unique<frmQvIconExtract>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconGenMulti"),
                                   [] { return std::make_unique<frmQvIconGenMulti>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconImport"),
                                   [] { return std::make_unique<frmQvIconImport>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconLibExt"),
                                   [] { return std::make_unique<frmQvIconLibExt>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconMulti"),
                                   [] { return std::make_unique<frmQvIconMulti>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconMultiNew"),
                                   [] { return std::make_unique<frmQvIconMultiNew>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconSizeOfNew"),
                                   [] { return std::make_unique<frmQvIconSizeOfNew>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconThumbnail"),
                                   [] { return std::make_unique<frmQvIconThumbnail>(); });

    // The bitmap the document's Save As ICO and Save As CUR fill for the save window.
    SetIconSavePictureSource([] { return &frmQvFileSaveICOorCUR::SharedDIBtemp(); });

    // The entry picker of the icon loader used outside the icon editor: the file's path, shortened,
    // in its first label, shown modally; the pick is left in gDialogString.
    SetIconEntryChooser([](const QString &inCaption) {
        // Made through the registry, so a factory set later under the same name is honoured; it
        // must still give a frmMultiIconEX, as the cast below is unchecked.
        auto form = WindowRegistry::NewForm(QStringLiteral("frmMultiIconEX"));
        // Without a window the chooser returns and leaves gDialogString as the caller set it.
        if (!form)
            return;
        // The caption is set before the modal show, which comes back only when the window has been
        // dismissed.
        static_cast<frmMultiIconEX &>(*form).lblFileToEdit(0).setCaption(inCaption);
        form->Show(ui::vbModal);
        // A window that only hid itself is still loaded and is unloaded here; one that was closed
        // is already unloaded. The object itself goes when form leaves scope, so the pick has to
        // be outside it by then.
        if (form->IsLoaded())
            form->Unload();
    });
}
