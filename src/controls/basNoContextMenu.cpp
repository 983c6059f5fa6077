// Suppression of a text box's context menu.
#include "controls/basNoContextMenu.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {
class NoContextMenuFilter : public QObject {
public:
    // Returning true stops the event before the watched widget sees it; every other event type
    // passes through.
    bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::ContextMenu; }
};

struct State {
    // QPointer turns null when the widget is destroyed, which is what frees the slot without a
    // restore.
    QPointer<QWidget> window;
    QPointer<QWidget> viewport;
    NoContextMenuFilter filter;
};
State &st() {
    static State s;
    return s;
}
} // namespace

void DisableContextMenu(QWidget *inWindow) {
    State &s = st();
    // The first box keeps the suppression; a further request is dropped until that box is restored
    // or destroyed.
    if (!inWindow || s.window)
        return;
    s.window = inWindow;
    inWindow->installEventFilter(&s.filter);
    // Multi-line boxes get the request on their viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(inWindow)) {
        s.viewport = area->viewport();
        s.viewport->installEventFilter(&s.filter);
    }
}

void RestoreContextMenu(QWidget *inWindow) {
    State &s = st();
    if (!s.window || s.window != inWindow)
        return;
    s.window->removeEventFilter(&s.filter);
    // Null for a box that is no scroll area, such as a single-line edit.
    if (s.viewport)
        s.viewport->removeEventFilter(&s.filter);
    s.window = nullptr;
    s.viewport = nullptr;
}

QWidget *ContextMenuSuppressedWindow() {
    return st().window;
}
