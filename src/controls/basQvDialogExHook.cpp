// The open dialog with preview.
#include "controls/basQvDialogExHook.h"

#include "controls/frmQvDialogEx.h"

#include <QFileDialog>
#include <QFileInfo>

#include <memory>

// Keeps its value after the dialog closes; the next selection change overwrites or clears it.
QString gPreviewFileSpec;

namespace basQvDialogExHook {

// Does not own the pane; paneSlot() does. The notifications test it for null before touching the
// pane.
frmQvDialogEx *gPreviewForm = nullptr;

namespace {
std::unique_ptr<frmQvDialogEx> &paneSlot() {
    static std::unique_ptr<frmQvDialogEx> pane;
    return pane;
}
} // namespace

frmQvDialogEx *ShowPreviewPaneForm() {
    std::unique_ptr<frmQvDialogEx> &slot = paneSlot();
    // A pane that is still loaded is reused; one that was unloaded is replaced, which destroys the
    // old object.
    if (!slot || !slot->IsLoaded()) {
        slot = std::make_unique<frmQvDialogEx>();
        slot->Load();
    }
    gPreviewForm = slot.get();
    return gPreviewForm;
}

// GetFiles calls the hooks while it runs, so the pane has to exist before the call and may be torn
// down only after it.
QStringList RunOpenDialogWithPreview(const ui::FileDialogRequest &r) {
    // A scripted answer shows no dialog, and so no pane.
    if (ui::DialogService::Scripted() && !ui::DialogService::HasFileDialogDriver())
        return ui::DialogService::GetFiles(r);
    frmQvDialogEx *pane = ShowPreviewPaneForm();
    ui::FileDialogHooks hooks;
    hooks.sidePane = pane->window();
    hooks.initDone = OnInitDone;
    hooks.selectionChanged = OnSelectionChanged;
    hooks.folderChanged = OnFolderOrTypeChanged;
    hooks.typeChanged = OnFolderOrTypeChanged;
    hooks.closing = OnDestroy;
    QStringList out = ui::DialogService::GetFiles(r, hooks);
    // The pane may already have been unloaded while the dialog ran.
    if (pane->IsLoaded())
        pane->Unload();
    // The pane goes with its dialog; the next dialog loads a fresh one.
    gPreviewForm = nullptr;
    // Reset comes after gPreviewForm is nulled, so that pointer never refers to a destroyed pane.
    // The local pane pointer is dangling from here on.
    paneSlot().reset();
    return out;
}

void OnInitDone(QFileDialog &) {
    // The pane is in the dialog now, at the right of its file list, and starts empty.
    if (gPreviewForm)
        gPreviewForm->clearThumbnail();
}

// An existing "/a/b.jpg" comes back as it is; the folder "/a", a missing file and "" all give "",
// which the selection handler treats as nothing to preview.
QString GetSelectedFilePath(const QString &inPath) {
    if (inPath.isEmpty())
        return QString();
    const QFileInfo fi(inPath);
    return fi.exists() && !fi.isDir() ? inPath : QString();
}

void ClearFileNameAndThumbnail(QFileDialog &d) {
    ui::DialogService::ClearFileNameBox(d);
    if (gPreviewForm)
        gPreviewForm->clearThumbnail();
}

void OnSelectionChanged(QFileDialog &d, const QString &inPath) {
    if (!gPreviewForm)
        return;
    const QString path = GetSelectedFilePath(inPath);
    if (!path.isEmpty()) {
        // Stored even when the preview is switched off, so the pane knows the file if the option
        // is ticked later.
        gPreviewFileSpec = path;
        if (gPreviewForm->ckbShowPreview.Value() > 0) {
            // The scanning notice is set before the load starts; a failed load then replaces it
            // with the no-preview notice.
            gPreviewForm->showScanning();
            if (!gPreviewForm->LoadPreview(gPreviewFileSpec))
                gPreviewForm->showNoPreview();
        }
    } else {
        gPreviewFileSpec.clear();
        gPreviewForm->clearThumbnail();
        // Selecting a folder therefore also empties the File name box, not just the thumbnail.
        ClearFileNameAndThumbnail(d);
    }
}

void OnFolderOrTypeChanged(QFileDialog &d) {
    if (!gPreviewForm)
        return;
    ClearFileNameAndThumbnail(d);
}

// Only hides the pane. Unloading and destroying it wait until GetFiles has returned to
// RunOpenDialogWithPreview.
void OnDestroy(QFileDialog &) {
    if (!gPreviewForm)
        return;
    gPreviewForm->Hide();
}

} // namespace basQvDialogExHook
