/*
 * Chooses an owner among the program's visible top-level windows and ties a dialog to it.
 * DialogOwnerNow only reads the window state, so its answer fits the moment of the call.
 * ApplyDialogOwnership then writes that answer to a dialog, setting the flag first and the
 * transient link after it.
 */
#include "platform/ui/dialogs/DialogOwner.h"

#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Forms.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Null gives false, so callers pass their pointers unchecked.
bool shownWindow(const QWidget *w) {
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

bool fullScreen(const QWidget *w) {
    return shownWindow(w) && w->isFullScreen();
}

QWidget *activeFormWindow() {
    Form *f = Forms::ActiveForm();
    QWidget *w = f && f->IsLoaded() ? f->window() : nullptr;
    w = w ? w->window() : nullptr; // an MDI child's frame
    return shownWindow(w) ? w : nullptr;
}

} // namespace

bool KeepsAbove(const QWidget *w) {
    return shownWindow(w) && (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || w->isFullScreen());
}

DialogOwnership DialogOwnerNow() {
    DialogOwnership o;
    // Without a QApplication there are no widgets to ask, and the result stays empty: no owner,
    // not on top.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return o;
    QWidget *active = QApplication::activeWindow();
    if (!shownWindow(active))
        active = nullptr;
    QWidget *formWindow = activeFormWindow();
    QWidget *anyAbove = nullptr, *anyFull = nullptr;
    // The last match in the list wins. A full-screen window sets both pointers, since KeepsAbove
    // accepts it too.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (KeepsAbove(w))
            anyAbove = w;
        if (fullScreen(w))
            anyFull = w;
    }
    const auto prefer = [&](auto test) -> QWidget * {
        for (QWidget *w : {formWindow, active})
            if (w && test(w))
                return w;
        return nullptr;
    };

    if (QWidget *modal = QApplication::activeModalWidget(); shownWindow(modal)) {
        o.owner = modal;
    } else if (anyFull) {
        QWidget *full = prefer(fullScreen);
        o.owner = full ? full : anyFull;
    } else {
        o.owner = formWindow ? formWindow : active ? active : anyAbove;
    }
    // An ordinary window asking beside one that stays on top remains the owner, yet onTop is true,
    // or the other window could cover the dialog.
    o.onTop = anyAbove != nullptr || KeepsAbove(o.owner);
    return o;
}

void ApplyDialogOwnership(QWidget &dialog, const DialogOwnership &o) {
    if (o.onTop)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Transient for the owner's window, without becoming a widget of the owner: the owner's own
    // painting, focus and lifetime stay its own.
    if (o.owner && o.owner != &dialog && o.owner->window() != &dialog) {
        QWidget *top = o.owner->window();
        // winId() makes the native window; before that windowHandle() can be null, leaving nothing
        // to link.
        top->winId();
        dialog.winId();
        if (QWindow *w = dialog.windowHandle())
            w->setTransientParent(top->windowHandle());
    }
}

} // namespace ui
