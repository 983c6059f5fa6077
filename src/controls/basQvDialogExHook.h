#pragma once
// The open dialog with preview: the preview pane frmQvDialogEx is loaded and taken into the dialog
// beside its file list; from then on every selection change tells the pane which file to preview
// (when "Show preview" is ticked), and a change of folder or file type empties the File name box
// and the thumbnail. When the dialog closes the pane is handed back and unloaded.
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QString>
#include <QStringList>

class frmQvDialogEx;
class QFileDialog;

// The full path of the file last selected in the open dialog with preview; "" when the selection
// is no previewable file. Read by the pane to redraw when one of its options changes.
extern QString gPreviewFileSpec;

namespace basQvDialogExHook {

// The pane while a dialog with preview exists; null otherwise.
extern frmQvDialogEx *gPreviewForm;

// Loads and shows the pane (a fresh one for every dialog); returns it.
frmQvDialogEx *ShowPreviewPaneForm();
// Runs the open dialog with the pane embedded; the chosen paths ("" when cancelled).
QStringList RunOpenDialogWithPreview(const ui::FileDialogRequest &r);

// The dialog's notifications.
void OnInitDone(QFileDialog &d);
void OnSelectionChanged(QFileDialog &d, const QString &inPath);
void OnFolderOrTypeChanged(QFileDialog &d);
void OnDestroy(QFileDialog &d);

// inPath when it names an existing file that is no folder, else "".
QString GetSelectedFilePath(const QString &inPath);
void ClearFileNameAndThumbnail(QFileDialog &d);

} // namespace basQvDialogExHook
