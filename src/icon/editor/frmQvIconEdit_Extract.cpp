// The editor registered as the extraction windows' target (LoadFromExtract itself lies in
// frmQvIconEdit_FileSide.cpp).
#include "icon/editor/IconEditExtractTarget.h"
#include "icon/editor/frmQvIconEdit.h"

#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

// Passes the extraction windows' calls on to the editor and stays registered as the current target
// from construction until destruction, unless another target replaces it.
IconEditExtractTarget::IconEditExtractTarget(frmQvIconEdit *inEditor) : mEditor(inEditor) {
    setCurrent(this);
}
IconEditExtractTarget::~IconEditExtractTarget() {
    // A target made later may have taken the registration; clearing it without this test would
    // unregister that one.
    if (Current() == this)
        setCurrent(nullptr);
}
void IconEditExtractTarget::picPanelShow_Click(int16_t inIndex) {
    mEditor->picPanelShow_Click(inIndex);
}
void IconEditExtractTarget::LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) {
    mEditor->LoadFromExtract(inFileSpec, inPanelRef);
}
