// Finding the window whose image a dialog works on.
#include "dialogs/IDialogImageHost.h"

#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"

IDialogImageHost *ActiveImageHost() {
    ui::MDIForm *frame = ui::Forms::MDI();
    if (!frame)
        return nullptr;
    return dynamic_cast<IDialogImageHost *>(frame->ActiveForm());
}
