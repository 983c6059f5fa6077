// The icon editor's side of the extraction windows: an extracted one-image file loaded into a
// container, and the editor registered as the extractor's target.
#include "icon/IconEditExtractTarget.h"
#include "icon/frmQvIconEdit.h"

#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MsgBox.h"

void frmQvIconEdit::LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) {
    const QString spec = inFileSpec;
    ui::DoEvents();
    if (inPanelRef < 0 || inPanelRef > kContainers - 1 || spec.size() <= 4 || !FileExists(spec))
        return;
    bool ok;
    if (spec.right(3).toUpper() == QLatin1String("ICO"))
        ok = LoadIconFile(spec, false, false, 1, false);
    else
        ok = LoadCursorFile(spec, false);
    if (!ok) {
        // The temporary file stays for a look at what failed.
        ui::MsgBox(QStringLiteral("Failed to load selected item."), ui::vbOKOnly, QStringLiteral("Quillora"));
        return;
    }
    IconContainer &r = Containers[size_t(inPanelRef)];
    r.Source = QStringLiteral("Extracted");
    r.FileSpec = QStringLiteral("(Extracted)");
    r.Changed = true;
    r.Unsaved = true;
    lblStatusPanel(0).setCaption(r.FileSpec);
    UpdateToolbarState();
    DeleteFileIfAllowed(spec);
}

IconEditExtractTarget::IconEditExtractTarget(frmQvIconEdit *inEditor) : mEditor(inEditor) {
    setCurrent(this);
}
IconEditExtractTarget::~IconEditExtractTarget() {
    if (Current() == this)
        setCurrent(nullptr);
}
void IconEditExtractTarget::picPanelShow_Click(int16_t inIndex) {
    mEditor->picPanelShow_Click(inIndex);
}
void IconEditExtractTarget::LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) {
    mEditor->LoadFromExtract(inFileSpec, inPanelRef);
}
