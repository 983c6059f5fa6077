#pragma once
// A menu of a form: a title on the form's menu bar, an item of another menu, or both (an item with
// items of its own is a sub-menu). A caption of "-" makes the item a separator; separators count
// as items of menu arrays like any other. Click is raised when the item is chosen, and for a title
// or sub-menu when it opens. Checked marks are set by code only (choosing an item does not toggle
// it). Items take their places in the order they are made; placeAfter moves one (a member item
// made before the items of an array that the constructor adds, for instance). A separator is drawn
// as a line only, and only between shown items: one at the top or bottom of a menu, or right after
// another (hidden items between them count as absent), is not shown, whatever its Visible.
#include "platform/ui/CloneTag.h"
#include "platform/ui/Event.h"

#include <QKeySequence>
#include <QPointer>
#include <QString>

#include <cstdint>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ui {

class Form;

class Menu {
public:
    // A title of the form's menu bar.
    Menu(Form &form, const QString &name);
    // An item of a menu.
    Menu(Menu &parent, const QString &name);
    // A new member of a menu array, a copy of proto placed at the end of proto's menu.
    Menu(const Menu &proto, CloneTag);
    ~Menu();
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    QString Name() const { return name_; }
    int16_t Index() const { return index_; }
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    Form &ParentForm() const { return form_; }
    Menu *ParentMenu() const { return parent_; }

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }
    bool Checked() const { return checked_; }
    void setChecked(bool on);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    QKeySequence Shortcut() const { return shortcut_; }
    void setShortcut(const QKeySequence &k);

    Event<> Click;

    // ---- for the layer ------------------------------------------------------------------------
    QAction *action() const { return action_; }
    // The menu of items (a title's drop-down, or a sub-menu), made on first use.
    QMenu *submenu();
    // Moves this item directly after another item of the same menu.
    void placeAfter(const Menu &other);
    // Shows the separators of a menu that stand between shown items, hides the others.
    static void TidySeparators(QMenu *menu);
    // Gives a menu bar the largest font, not above its present one and not below 6 points, at which
    // all its titles fit in the width (pixels), so that none hides behind the overflow button; true
    // when they fit.
    static bool FitMenuBarFont(QMenuBar *bar, int widthPx);
    // The width (pixels) a menu bar needs to show all its visible titles in its font.
    static int MenuBarWidthNeeded(QMenuBar *bar);

private:
    template <class T> friend class ControlArray;
    void setIndex(int16_t i) { index_ = i; }
    void build();
    void opening();
    QWidget *host() const;

    Form &form_;
    Menu *parent_ = nullptr;
    QString name_;
    int16_t index_ = -1;
    QString tag_;
    QString caption_;
    bool checked_ = false, enabled_ = true, visible_ = true;
    QKeySequence shortcut_;
    QPointer<QAction> action_;
    QPointer<QMenu> submenu_;
};

} // namespace ui
