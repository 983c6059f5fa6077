#pragma once
// Small helpers the document window's menu builders share: a Ctrl shortcut, and the items of a
// menu array made from their captions, index 0 first.
#include "platform/ui/ControlArray.h"
#include "platform/ui/forms/Menu.h"

#include <QKeySequence>
#include <QString>

#include <initializer_list>

namespace docmenu {

inline QKeySequence ctrl(Qt::Key k) {
    return QKeySequence(Qt::CTRL | k);
}

inline void items(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent,
                  std::initializer_list<const char *> caps) {
    int16_t i = 0;
    for (const char *c : caps)
        arr.Add(i++, parent).setCaption(QString::fromUtf8(c));
}

} // namespace docmenu
