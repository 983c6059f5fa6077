#pragma once
// A menu item's shortcut works whenever the item would be enabled. Windows enable many items only
// when their menu opens (the menu's Click sets them from the window's state), so before a key
// reaches the shortcuts of a window, each menu of the window's shown menu bar that holds an item
// with that key is opened in code: its Click runs, then the Click of each sub-menu on the way down
// to the item, exactly as when the user opens them, and the shortcut then finds the item as the
// menu would show it.
#include <QKeySequence>

class QWidget;

namespace ui {

class MenuShortcuts {
public:
    // Installs the hook on the application once (an application object must exist).
    static void Install();
    // Runs the opening code of the menus of the top-level window that hold an item with the key;
    // the number of menus opened.
    static int Prepare(QWidget *window, const QKeySequence &key);
};

} // namespace ui
