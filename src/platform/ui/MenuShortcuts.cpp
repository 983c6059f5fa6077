#include "platform/ui/MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace ui {

namespace {

bool HoldsKey(const QMenu *menu, const QKeySequence &key, int depth = 0) {
    if (!menu || depth > 16)
        return false;
    for (const QAction *a : menu->actions()) {
        if (a->menu() ? HoldsKey(a->menu(), key, depth + 1) : a->shortcuts().contains(key))
            return true;
    }
    return false;
}

int OpenTowardKey(QMenu *menu, const QKeySequence &key, int depth = 0) {
    if (!HoldsKey(menu, key, depth))
        return 0;
    QPointer<QMenu> guard(menu);
    // The menu's Click, as when it drops down.
    Q_EMIT menu->aboutToShow();
    if (!guard)
        return 1;
    int opened = 1;
    // The handler may have remade its items: the sub-menus are those it left.
    std::vector<QPointer<QMenu>> subs;
    for (QAction *a : guard->actions())
        if (a->menu())
            subs.emplace_back(a->menu());
    for (const QPointer<QMenu> &s : subs)
        if (s)
            opened += OpenTowardKey(s, key, depth + 1);
    return opened;
}

// The key sequence of a pressed key, and the same without the keypad flag (a shortcut names the
// key, not the pad it lies on).
std::vector<QKeySequence> KeysOf(const QKeyEvent *ke) {
    const int key = ke->key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return {};
    const Qt::KeyboardModifiers mods = ke->modifiers();
    std::vector<QKeySequence> keys{QKeySequence(QKeyCombination(mods, Qt::Key(key)))};
    if (mods & Qt::KeypadModifier)
        keys.emplace_back(QKeyCombination(mods & ~Qt::KeypadModifier, Qt::Key(key)));
    return keys;
}

class ShortcutHook : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *e) override {
        if (e->type() != QEvent::ShortcutOverride || busy_)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w)
            return false;
        // The event travels up from the focus widget to its window: it is looked at once, on the
        // widget it was sent to.
        QWidget *top = w->window();
        QWidget *first = top->focusWidget() ? top->focusWidget() : top;
        if (w != first)
            return false;
        // The opening code may unload the window, or the widget the key was sent to: the toolkit
        // would then go on delivering the event to it. Nothing of it is touched, and the event ends.
        const QPointer<QWidget> receiver(w), window(top);
        busy_ = true;
        for (const QKeySequence &k : KeysOf(static_cast<QKeyEvent *>(e)))
            if (!window || MenuShortcuts::Prepare(window, k) > 0)
                break;
        busy_ = false;
        return !receiver;
    }

private:
    bool busy_ = false;
};

} // namespace

void MenuShortcuts::Install() {
    static QPointer<ShortcutHook> hook;
    if (hook || !qApp)
        return;
    hook = new ShortcutHook;
    hook->setParent(qApp);
    qApp->installEventFilter(hook);
}

int MenuShortcuts::Prepare(QWidget *window, const QKeySequence &key) {
    if (!window || key.isEmpty())
        return 0;
    int opened = 0;
    std::vector<QPointer<QMenu>> titles;
    // Only a shown menu bar gives its items' shortcuts (a form's bar that is not shown, or that of
    // an MDI child that is not active, stays out).
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (bar->isVisible())
            for (QAction *a : bar->actions())
                if (a->menu())
                    titles.emplace_back(a->menu());
    for (const QPointer<QMenu> &m : titles)
        if (m)
            opened += OpenTowardKey(m, key);
    return opened;
}

} // namespace ui
