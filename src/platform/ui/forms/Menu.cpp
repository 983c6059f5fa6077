/*
 * Keeps Qt's actions and drop-downs in step with the state a menu object holds itself. A title
 * uses the action of its own drop-down on the form's menu bar; an item has an action in its
 * parent's QMenu. Setters store the value first and then pass it to the action if that still
 * exists. Changes to an item's place, caption or visibility end in TidySeparators, which decides
 * from the recorded wishes which lines show.
 */
#include "platform/ui/forms/Menu.h"

#include "platform/ui/forms/Form.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>

#include <algorithm>

namespace ui {

namespace {

// The visibility the program asked for, kept on the action: a separator's own visibility is ours
// to decide.
const char *const kWanted = "uiWantedVisible";

// An action without a record gets its present visibility as the wish, and later calls return that
// record. It has to be taken before a separator is first hidden here, or the hiding would pass for
// the program's wish.
bool Wanted(QAction *a) {
    const QVariant v = a->property(kWanted);
    if (!v.isValid()) {
        a->setProperty(kWanted, a->isVisible());
        return a->isVisible();
    }
    return v.toBool();
}

} // namespace

// The first pass finds the last wanted item, the second shows a line only if a wanted item stands
// before it since the last shown line and another follows. With "-, A, -, hidden B, -, C, -" only
// the line right after A stays.
void Menu::TidySeparators(QMenu *menu) {
    if (!menu)
        return;
    const QList<QAction *> acts = menu->actions();
    qsizetype lastItem = -1;
    for (qsizetype i = 0; i < acts.size(); ++i)
        if (!acts[i]->isSeparator() && Wanted(acts[i]))
            lastItem = i;
    // A separator is a line between shown items: never first, last or doubled.
    bool itemSinceLine = false;
    for (qsizetype i = 0; i < acts.size(); ++i) {
        QAction *a = acts[i];
        if (!a->isSeparator()) {
            itemSinceLine = itemSinceLine || Wanted(a);
            continue;
        }
        const bool show = Wanted(a) && itemSinceLine && i < lastItem;
        if (a->isVisible() != show)
            a->setVisible(show);
        if (show)
            itemSinceLine = false;
    }
}

int Menu::MenuBarWidthNeeded(QMenuBar *bar) {
    if (!bar)
        return 0;
    bar->ensurePolished();
    const QStyle *st = bar->style();
    const QFontMetrics fm(bar->font());
    const int fw = st->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    const int hmargin = st->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar);
    const int spacing = st->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    // Three titles 40, 50 and 60 wide with panel width 1, margin 2 and spacing 4 need 2 * 3 + 150
    // + 2 * 4 = 164.
    int width = 2 * (fw + hmargin), shown = 0;
    // Each title as the menu bar itself sizes it.
    for (QAction *a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        QStyleOptionMenuItem opt;
        opt.initFrom(bar);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.text = a->text();
        opt.fontMetrics = fm;
        const QSize text = fm.size(Qt::TextShowMnemonic, a->text());
        width += st->sizeFromContents(QStyle::CT_MenuBarItem, &opt, text, bar).width();
        ++shown;
    }
    return width + std::max(0, shown - 1) * spacing;
}

// Steps down by half a point, measuring the present font first. From 7 points it tries 7, 6.5 and
// 6, then gives up and leaves the bar at 6. It never enlarges: a later call starts from the
// reduced font.
bool Menu::FitMenuBarFont(QMenuBar *bar, int widthPx) {
    if (!bar)
        return false;
    bar->ensurePolished();
    QFont f = bar->font();
    // A font sized in pixels reports no point size (-1), so the steps then count from 9.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    for (double p = points;; p -= 0.5) {
        if (p < points) {
            f.setPointSizeF(p);
            bar->setFont(f);
        }
        if (MenuBarWidthNeeded(bar) <= widthPx)
            return true;
        if (p - 0.5 < 6.0)
            return false;
    }
}

Menu::Menu(Form &form, const QString &name) : form_(form), name_(name) {
    build();
    form_.registerMenu(this);
}

Menu::Menu(Menu &parent, const QString &name) : form_(parent.form_), parent_(&parent), name_(name) {
    build();
}

// build() comes first because the setters work on the action. The caption precedes the visibility
// so that setVisible already knows whether this is a separator.
Menu::Menu(const Menu &proto, CloneTag) : form_(proto.form_), parent_(proto.parent_), name_(proto.name_) {
    build();
    setCaption(proto.caption_);
    setChecked(proto.checked_);
    setEnabled(proto.enabled_);
    setVisible(proto.visible_);
    tag_ = proto.tag_;
    if (!parent_)
        form_.registerMenu(this);
}

// Both pointers are QPointers: what Qt has already destroyed along with its parent reads as null
// here and is not deleted twice.
Menu::~Menu() {
    if (!parent_)
        form_.unregisterMenu(this);
    if (submenu_ && (!action_ || action_ == submenu_->menuAction())) {
        delete submenu_.data();
    } else {
        if (action_)
            delete action_.data();
        if (submenu_)
            delete submenu_.data();
    }
}

// Null while the parent has no drop-down; unlike submenu(), this does not make one.
QWidget *Menu::host() const {
    if (parent_)
        return parent_->submenu_;
    return form_.menuBar();
}

void Menu::build() {
    if (!parent_) {
        // A title: its drop-down exists from the start.
        submenu_ = new QMenu();
        action_ = submenu_->menuAction();
        QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] { opening(); });
        form_.menuBar()->addAction(action_);
        return;
    }
    // Asking the parent for its drop-down makes it on first use, so an item becomes a sub-menu
    // when it gets its first item.
    QMenu *pm = parent_->submenu();
    action_ = new QAction(pm);
    action_->setProperty(kWanted, visible_);
    // Qt toggles a checkable action before it emits triggered, so the mark is put back to checked_
    // before the handler runs.
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (action_) {
            action_->setChecked(checked_);
        }
        form_.BeforeMenuCommand();
        Click();
    });
    pm->addAction(action_);
    TidySeparators(pm);
}

// Runs on aboutToShow, before the drop-down appears, so what the handler changes is seen in this
// same opening.
void Menu::opening() {
    form_.BeforeMenuCommand();
    Click();
    // The handler may have shown or hidden items.
    TidySeparators(submenu_);
}

QMenu *Menu::submenu() {
    if (!submenu_) {
        submenu_ = new QMenu();
        submenu_->setTitle(caption_);
        QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] { opening(); });
        if (action_)
            action_->setMenu(submenu_.data());
    }
    return submenu_;
}

void Menu::placeAfter(const Menu &other) {
    QWidget *h = host();
    if (!h || !action_ || !other.action_ || other.host() != h)
        return;
    const QList<QAction *> acts = h->actions();
    const qsizetype at = acts.indexOf(other.action_.data());
    if (at < 0)
        return;
    // Removing the action shifts those behind it, so the other's index is looked up again. Moving
    // X after B in "X, A, B, C" finds B at 2, then at 1, and inserts X before C.
    h->removeAction(action_);
    const QList<QAction *> rest = h->actions();
    const qsizetype again = rest.indexOf(other.action_.data());
    if (again + 1 < rest.size())
        h->insertAction(rest[again + 1], action_);
    else
        h->addAction(action_);
    TidySeparators(qobject_cast<QMenu *>(h));
}

void Menu::setCaption(const QString &c) {
    caption_ = c;
    if (!action_)
        return;
    // Only an item can be a line; a title with the caption "-" keeps it as text.
    const bool line = IsSeparator() && parent_;
    action_->setSeparator(line);
    // A separator is a line only: a text on it would be drawn beside the line by some styles.
    action_->setText(line ? QString() : c);
    if (submenu_)
        submenu_->setTitle(c);
    if (parent_) {
        // A former separator may have been hidden by the tidying, so as an item it gets its own
        // visibility back.
        if (!line)
            action_->setVisible(visible_);
        TidySeparators(parent_->submenu_);
    }
}

void Menu::setChecked(bool on) {
    checked_ = on;
    if (!action_ || !parent_)
        return;
    // A Qt action shows a mark only while it is checkable, so checkable goes on before the mark
    // and off after it is cleared.
    if (on)
        action_->setCheckable(true);
    action_->setChecked(on);
    if (!on)
        action_->setCheckable(false);
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    if (action_)
        action_->setEnabled(on);
}

// A title's change is reported to the form. An item's wish is recorded before the tidying that
// reads it, and a separator's action is left to that tidying alone.
void Menu::setVisible(bool on) {
    visible_ = on;
    if (!parent_) {
        if (action_)
            action_->setVisible(on);
        form_.menusChanged();
        return;
    }
    if (!action_)
        return;
    action_->setProperty(kWanted, on);
    if (!action_->isSeparator())
        action_->setVisible(on);
    TidySeparators(parent_->submenu_);
}

void Menu::setShortcut(const QKeySequence &k) {
    shortcut_ = k;
    if (action_)
        action_->setShortcut(k);
}

} // namespace ui
