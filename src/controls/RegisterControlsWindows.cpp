// The shared dialogs join the program: the common-dialog object is made at the end of start-up and
// released when the main window unloads, and the open commands show its open dialog with preview.
#include "controls/RegisterControlsWindows.h"

#include "app/WindowRegistry.h"
#include "controls/clsQvDialog.h"

#include <memory>

namespace {
std::unique_ptr<clsQvDialog> &dialogObject() {
    static std::unique_ptr<clsQvDialog> d;
    return d;
}
} // namespace

void RegisterControlsWindows() {
    WindowRegistry::setCommonDialogHooks(
        [] {
            dialogObject() = std::make_unique<clsQvDialog>();
            gDialog = dialogObject().get();
        },
        [] {
            gDialog = nullptr;
            dialogObject().reset();
        });
    WindowRegistry::setOpenDialog([](const QString &filter) {
        if (!gDialog) {
            dialogObject() = std::make_unique<clsQvDialog>();
            gDialog = dialogObject().get();
        }
        QString name;
        return gDialog->ShowOpenEx(0, name, filter);
    });
}
