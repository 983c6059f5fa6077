#pragma once
// Test helpers of the window layer: whether the controls of a window show their texts whole. The
// captions of labels, buttons, check boxes and option buttons are measured in the controls' faces (a
// label that wraps counts by its wrapped lines, a caption of several lines by each line, and so do
// check boxes and option buttons, which break their captions at words); the entries of a combo box in
// its closed box, beside the drop-down button, as it shows the chosen one; those of a list box in its
// list; and the text of a message or input box in its label, as the message-box service shows it.
#include "platform/ui/Constants.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Control.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <vector>

namespace uitest {

struct TextMisfit {
    QString control;
    QString text;
    QSize needed;
    QSize room;
};

inline QString ControlName(ui::Control &c) {
    return c.Index() >= 0 ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

// The room a caption has and the size it needs, or nothing for a control without a caption.
inline std::optional<TextMisfit> MeasureCaption(ui::Control &c) {
    QWidget *w = c.widget();
    // A control of no size is one the window keeps out of sight.
    if (!w || w->width() == 0 || w->height() == 0)
        return std::nullopt;
    const QFontMetrics fm(w->font());
    TextMisfit m;
    m.control = ControlName(c);
    // Without word wrap the bounds run past the width they are given.
    auto lines = [&](const QString &text, int width, int flags) {
        return fm.boundingRect(QRect(0, 0, width, 100000), flags | Qt::AlignLeft | Qt::AlignTop, text).size();
    };
    if (auto *l = qobject_cast<QLabel *>(w); l && dynamic_cast<ui::Label *>(&c)) {
        m.text = l->text();
        m.room = l->contentsRect().size();
        m.needed = lines(m.text, m.room.width(), l->wordWrap() ? Qt::TextWordWrap : 0);
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        m.text = b->text();
        m.text.remove(QLatin1Char('&'));
        // Inside the button's frame, where the style writes the label.
        m.room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).size();
        m.needed = lines(m.text, m.room.width(), Qt::TextShowMnemonic);
        if (!b->icon().isNull())
            m.needed.rheight() += b->iconSize().height();
    } else if (auto *x = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(x);
        opt.text = x->text();
        m.text = x->text();
        m.room = x->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, x).size();
        m.needed = lines(m.text, m.room.width(), Qt::TextShowMnemonic | Qt::TextWordWrap);
    } else if (auto *o = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(o);
        opt.text = o->text();
        m.text = o->text();
        m.room = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o).size();
        m.needed = lines(m.text, m.room.width(), Qt::TextShowMnemonic | Qt::TextWordWrap);
    } else {
        return std::nullopt;
    }
    // A caption without room beside the indicator or inside the frame is one the window never shows
    // (an option whose picture stands beside it says what it is).
    if (m.text.trimmed().isEmpty() || m.room.width() <= 0 || m.room.height() <= 0)
        return std::nullopt;
    return m;
}

// The entries of a combo box that its closed box cuts, and those of a list box that its list cuts
// (a list that scrolls sideways shows every entry whole).
inline std::vector<TextMisfit> CutEntries(ui::Control &c) {
    std::vector<TextMisfit> out;
    QWidget *w = c.widget();
    if (!w || w->width() == 0 || w->height() == 0)
        return out;
    auto add = [&](const QString &text, QSize needed, QSize room) {
        if (needed.width() > room.width())
            out.push_back({ControlName(c), text, needed, room});
    };
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && dynamic_cast<ui::ComboBox *>(&c)) {
        // Each entry in the face the closed box shows it in (a drop-down list condenses a long one).
        const auto &box = static_cast<ui::ComboBox &>(c);
        const QSize room(box.ClosedEntryRoom(), cb->height());
        for (int i = 0; i < cb->count(); ++i) {
            const QFontMetrics fm(box.ClosedEntryFont(cb->itemText(i)));
            add(cb->itemText(i), QSize(fm.horizontalAdvance(cb->itemText(i)), fm.height()), room);
        }
    } else if (auto *l = qobject_cast<QListWidget *>(w); l && typeid(c) == typeid(ui::ListBox)) {
        // (The file, folder and drive lists show names from the disk, of any length.)
        if (l->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            l->horizontalScrollBar()->maximum() > 0)
            return out;
        const auto &box = static_cast<ui::ListBox &>(c);
        const QFontMetrics fm(l->font());
        // The text starts two pixels into the item and keeps two free at its end.
        const QSize room(l->viewport()->width() - 4, l->viewport()->height());
        for (int i = 0; i < l->count(); ++i) {
            const QString text = l->item(i)->text();
            add(text, QSize(box.TabbedOffsets(text.split(QLatin1Char('\t')), fm).back(), fm.height()), room);
        }
    }
    return out;
}

// Every text under the widget that its control cuts, one line each: the control, the text, the
// size it needs and the room it has.
inline QStringList CutTexts(QWidget *top) {
    QStringList out;
    std::set<ui::Control *> seen;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        ui::Control *c = ui::Control::FromWidget(w);
        if (!c || c->widget() != w || !seen.insert(c).second)
            continue;
        std::vector<TextMisfit> found = CutEntries(*c);
        const std::optional<TextMisfit> m = MeasureCaption(*c);
        if (m && (m->needed.width() > m->room.width() || m->needed.height() > m->room.height()))
            found.push_back(*m);
        for (const TextMisfit &x : found)
            out << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                       .arg(x.control, x.text)
                       .arg(x.needed.width())
                       .arg(x.needed.height())
                       .arg(x.room.width())
                       .arg(x.room.height());
    }
    return out;
}

// The text of a message box or an input box that its box cuts: the box is laid out as the service
// shows it (its text and icon; buttons only ever widen it), without appearing on the screen. A box
// taller than the screen loses its lower lines.
inline std::optional<TextMisfit> CutMessage(const ui::MsgBoxRecord &r) {
    QString text = r.prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.trimmed().isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    std::unique_ptr<QDialog> box;
    if (r.input) {
        auto *d = new QInputDialog;
        d->setLabelText(text);
        box.reset(d);
    } else {
        box.reset(ui::NewMessageBox(r));
    }
    box->setWindowTitle(r.title);
    box->setAttribute(Qt::WA_DontShowOnScreen);
    // (A message box takes its size when it is shown.)
    box->show();
    // The text as the box shows it: the same characters (a message box may have given a long word
    // break opportunities, which show nothing).
    QLabel *label = nullptr;
    for (QLabel *l : box->findChildren<QLabel *>())
        if (QString(l->text()).remove(QChar(0x200B)) == text)
            label = l;
    if (!label)
        return TextMisfit{QStringLiteral("message (not shown as asked)"), r.prompt, {}, {}};
    // The label's own measure, which follows the breaks the box asks of it (at words, or anywhere
    // in a text too wide for the screen).
    TextMisfit m{QStringLiteral("message"), r.prompt, {}, label->size()};
    m.needed = label->wordWrap()
                   ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                   : label->sizeHint();
    const bool inside = box->rect().contains(QRect(label->mapTo(box.get(), QPoint(0, 0)), label->size()));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const bool tooTall = screen && box->frameGeometry().height() > screen->availableGeometry().height();
    box->hide();
    if (m.needed.width() > m.room.width() || m.needed.height() > m.room.height() || !inside || tooTall)
        return m;
    return std::nullopt;
}

} // namespace uitest
