#pragma once
// The window a message box, input box or common dialog belongs to. A window manager keeps a dialog
// above the window it is transient for, but never lifts an ordinary window over one that stays on
// top or fills the screen: a question asked from such a window would wait unseen beneath it. So a
// dialog is owned by
//   - the modal window in front, when one is open (the dialog asks on its behalf);
//   - else a visible full-screen window of the program (only its own dialogs can stand above it);
//   - else the window that asks: the active form's window (an MDI child's frame), else the
//     active window, else a visible window that stays on top;
// and it stays on top itself whenever its owner does, or any visible window of the program does.
class QWidget;

namespace ui {

struct DialogOwnership {
    QWidget *owner = nullptr; // a top-level window, or nullptr
    bool onTop = false;       // the dialog keeps on top of ordinary windows
};

// True for a visible top-level window that stays on top of the others or fills the screen.
bool KeepsAbove(const QWidget *window);
DialogOwnership DialogOwnerNow();
// Gives a top-level dialog (not shown yet) its owner: the dialog's window becomes transient for the
// owner's window (the window manager keeps it above the owner and centres it there), and stays on
// top as the ownership says. The dialog does not become a widget of the owner's.
void ApplyDialogOwnership(QWidget &dialog, const DialogOwnership &ownership);

} // namespace ui
