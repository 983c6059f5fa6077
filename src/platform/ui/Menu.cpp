#include "platform/ui/Menu.h"

#include "platform/ui/Form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ui {

Menu::Menu(Form &form, const QString &name) : form_(form), name_(name) {
    build();
    form_.registerMenu(this);
}

Menu::Menu(Menu &parent, const QString &name) : form_(parent.form_), parent_(&parent), name_(name) {
    build();
}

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
        QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] { Click(); });
        form_.menuBar()->addAction(action_);
        return;
    }
    QMenu *pm = parent_->submenu();
    action_ = new QAction(pm);
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (action_) {
            action_->setChecked(checked_);
        }
        Click();
    });
    pm->addAction(action_);
}

QMenu *Menu::submenu() {
    if (!submenu_) {
        submenu_ = new QMenu();
        submenu_->setTitle(caption_);
        QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] { Click(); });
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
    h->removeAction(action_);
    const QList<QAction *> rest = h->actions();
    const qsizetype again = rest.indexOf(other.action_.data());
    if (again + 1 < rest.size())
        h->insertAction(rest[again + 1], action_);
    else
        h->addAction(action_);
}

void Menu::setCaption(const QString &c) {
    caption_ = c;
    if (!action_)
        return;
    action_->setSeparator(IsSeparator() && parent_);
    action_->setText(c);
    if (submenu_)
        submenu_->setTitle(c);
}

void Menu::setChecked(bool on) {
    checked_ = on;
    if (!action_ || !parent_)
        return;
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

void Menu::setVisible(bool on) {
    visible_ = on;
    if (action_)
        action_->setVisible(on);
    if (!parent_)
        form_.menusChanged();
}

void Menu::setShortcut(const QKeySequence &k) {
    shortcut_ = k;
    if (action_)
        action_->setShortcut(k);
}

} // namespace ui
