#pragma once
// The size of the file dialogs. Without a store, and until one keeps a size, a dialog opens at
// DefaultFileDialogSize, where a list of ordinary names shows whole; a dialog with a side pane is
// also wide and tall enough for the pane. The Size, Type and Date columns are as wide as what they
// show, and the name column takes the rest.
#include <QSize>

#include <functional>

namespace ui {

inline QSize DefaultFileDialogSize() {
    return QSize(800, 500);
}

// Where the dialogs keep the size the user last gave them: read as a dialog opens (an empty size
// for none kept) and written as it closes.
struct FileDialogSizeStore {
    std::function<QSize()> load;
    std::function<void(const QSize &)> save;
};
void setFileDialogSizeStore(FileDialogSizeStore s);

} // namespace ui
