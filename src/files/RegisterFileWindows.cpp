// The factories of this folder's windows, registered by name at start-up (keep them sorted by name).
#include "files/RegisterFileWindows.h"

#include "app/WindowRegistry.h"
#include "files/browser/frmQvFileBrowser.h"
#include "files/browser/frmQvFullScreenView.h"
#include "files/browser/frmQvPanoramic.h"
#include "files/conversion/frmQvBatchConvert.h"
#include "files/conversion/frmQvBatchResize.h"
#include "files/conversion/frmQvFileConvert.h"
#include "files/conversion/frmQvSplitSaveTIFF.h"
#include "files/frmDesktop.h"
#include "files/frmQvFileSaveGIForPNG.h"
#include "files/frmQvPrint.h"
#include "files/photo/frmQvDigiPhoto.h"
#include "files/slideshow/frmQvFileBrowserSlide.h"
#include "platform/ui/forms/Forms.h"

// Stores one factory per window under its class name; no window is built here. The lambdas capture
// nothing and make a new window at each call, handing it over as a unique_ptr, so the caller owns
// it. make_unique needs the complete class, so a window added here needs its header included
// above.
void RegisterFileWindows() {
    WindowRegistry::setFormFactory(QStringLiteral("frmDesktop"), [] { return std::make_unique<frmDesktop>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvBatchConvert"),
                                   [] { return std::make_unique<frmQvBatchConvert>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvBatchResize"),
                                   [] { return std::make_unique<frmQvBatchResize>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvDigiPhoto"),
                                   [] { return std::make_unique<frmQvDigiPhoto>(); });
    // The hooks below look the open browser up by this same string, so a change of name has to be
    // made in all three places.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileBrowser"),
                                   [] { return std::make_unique<frmQvFileBrowser>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileBrowserSlide"),
                                   [] { return std::make_unique<frmQvFileBrowserSlide>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileConvert"),
                                   [] { return std::make_unique<frmQvFileConvert>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileSaveGIForPNG"),
                                   [] { return std::make_unique<frmQvFileSaveGIForPNG>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFullScreenView"),
                                   [] { return std::make_unique<frmQvFullScreenView>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPanoramic"),
                                   [] { return std::make_unique<frmQvPanoramic>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"),
                                   [] { return std::make_unique<frmQvPrint>(); });

    WindowRegistry::setFormFactory(QStringLiteral("frmQvSplitSaveTIFF"),
                                   [] { return std::make_unique<frmQvSplitSaveTIFF>(); });
    // The two hooks are told apart by position: the first takes a mode number, the second nothing.
    // Both find the browser at the moment of the call instead of keeping a pointer, since none
    // exists yet at registration and a kept one could outlive its window. dynamic_cast gives null
    // for a null pointer or a form of another class, and the hook then does nothing.
    WindowRegistry::setFileBrowserHooks({[](int16_t i) {
                                             if (auto *b = dynamic_cast<frmQvFileBrowser *>(
                                                     ui::Forms::Find(QStringLiteral("frmQvFileBrowser")))) {
                                                 // Exactly one of the two buttons is set visible:
                                                 // mode 0 shows button 0 and hides button 1, while
                                                 // any other value, such as 1 or -1, does the
                                                 // reverse.
                                                 b->cmdMode(0).setVisible(i == 0);
                                                 b->cmdMode(1).setVisible(i != 0);
                                             }
                                         },
                                         [] {
                                             // Realigns just a browser that is found; without one
                                             // the call has no effect and creates no window.
                                             if (auto *b = dynamic_cast<frmQvFileBrowser *>(
                                                     ui::Forms::Find(QStringLiteral("frmQvFileBrowser"))))
                                                 b->doAlign();
                                         }});
}
