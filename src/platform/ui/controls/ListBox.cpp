/*
 * Implements a list box on a QListWidget, with one number per row in itemData_. That vector runs
 * parallel to the rows, so code that inserts or removes rows must change both. inCode_ mutes the
 * widget's selection and check signals while methods add, remove or select rows; a method that
 * should still notify calls Click() or ItemCheck() itself, once, after clearing the flag. Tab
 * stops are stored in dialog units and turned into pixels each time an item is painted, so they
 * follow the current font.
 */
#include "platform/ui/controls/ListBox.h"

#include "platform/ui/Constants.h"

#include <QApplication>

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Paints an item's text with its tabs at the list's stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(const ListBox &inOwner, QObject *inParent)
        : QStyledItemDelegate(inParent), owner_(inOwner) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text emptied, the style draws only the background, selection and check box; the
        // columns are drawn separately below.
        opt.text.clear();
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(2, 0, -2, 0);
        const QFontMetrics fm(opt.font);
        p->save();
        p->setFont(opt.font);
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                       : QPalette::Text));
        const QStringList parts = text.split(QLatin1Char('\t'));
        // Holds one entry more than parts, so x[k] exists for each part.
        const std::vector<int32_t> x = owner_.TabbedOffsets(parts, fm);
        for (int k = 0; k < parts.size(); ++k)
            p->drawText(QRect(r.left() + x[size_t(k)], r.top(), r.width() - x[size_t(k)], r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, parts[k]);
        p->restore();
    }

private:
    const ListBox &owner_;
};

} // namespace

void ListBox::setTabStops(const std::vector<int32_t> &inDialogUnits) {
    tabStops_ = inDialogUnits;
    // The delegate is installed once and reads the stops through its owner, so later calls need
    // only a repaint. The list is its parent and deletes it, since setItemDelegate() takes no
    // ownership.
    if (!list()->itemDelegate() || !dynamic_cast<TabStopDelegate *>(list()->itemDelegate()))
        list()->setItemDelegate(new TabStopDelegate(*this, list()));
    list()->viewport()->update();
}

std::vector<int32_t> ListBox::TabStopPixels() const {
    const int32_t avg = QFontMetrics(list()->font()).averageCharWidth();
    std::vector<int32_t> px;
    // A horizontal dialog unit is a quarter of the average character width: a stop at 40 with
    // characters of 6 pixels lies at 60.
    for (const int32_t du : tabStops_)
        px.push_back(du * avg / 4);
    return px;
}

// Returns the left edge of each part and, last, the end of the text. With one stop at 60 pixels
// and parts 70 and 20 wide, the first starts at 0 and ends at 70, the tab moves on to 120, and the
// result is 0, 120, 140.
std::vector<int32_t> ListBox::TabbedOffsets(const QStringList &parts, const QFontMetrics &fm) const {
    const std::vector<int32_t> stops = TabStopPixels();
    // One stop given: a stop at every multiple of it; past several, one every eight characters.
    const int32_t every = stops.size() == 1 && stops[0] > 0 ? stops[0] : fm.averageCharWidth() * 8;
    std::vector<int32_t> out;
    int32_t x = 0;
    size_t next = 0;
    for (int k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            // A stop at or before the current position is used up, so a tab always moves right.
            // next never goes back because x only grows.
            while (next < stops.size() && stops[next] <= x)
                ++next;
            x = next < stops.size() ? stops[next] : (x / every + 1) * every;
        }
        out.push_back(x);
        x += fm.horizontalAdvance(parts[k]);
    }
    out.push_back(x);
    return out;
}

ListBox::ListBox(Container &parent, const QString &name, int16_t multiSelect)
    : Control(parent, name), multiSelect_(multiSelect) {
    build(parent);
}

ListBox::ListBox(const ListBox &proto, CloneTag)
    : Control(proto.ContainerOf(), proto.Name()), multiSelect_(proto.multiSelect_) {
    build(proto.ContainerOf());
    copyCommon(proto);
    sorted_ = proto.sorted_;
    // Goes through the setter so that the clone also gets its delegate.
    if (!proto.tabStops_.empty())
        setTabStops(proto.tabStops_);
    inCode_ = true;
    // Texts and their numbers are copied in step; the loop does not carry over which rows are
    // selected.
    for (int32_t i = 0; i < proto.ListCount(); ++i) {
        list()->addItem(proto.List(i));
        itemData_.push_back(proto.ItemData(i));
    }
    inCode_ = false;
}

void ListBox::build(Container &parent) {
    setDefaultColors(vbWindowBackground, vbWindowText);
    auto *l = new QListWidget(parent.clientWidget());
    l->resize(120, 97);
    // The mode is chosen here, from the constructor's value; a value other than the two
    // multi-select constants gives single selection.
    l->setSelectionMode(multiSelect_ == vbMultiSelectSimple     ? QAbstractItemView::MultiSelection
                        : multiSelect_ == vbMultiSelectExtended ? QAbstractItemView::ExtendedSelection
                                                                : QAbstractItemView::SingleSelection);
    // The list is also the context object of these connections, so they end when it is destroyed.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
        if (!inCode_)
            Click();
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this](QListWidgetItem *) { DblClick(); });
    QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l, [this] { Scroll(); });
    QObject::connect(l, &QListWidget::itemChanged, l, [this](QListWidgetItem *it) {
        // Giving a new row its check box also emits itemChanged; the flag keeps that from counting
        // as a tick.
        if (!inCode_ && style_ == vbListBoxCheckbox)
            ItemCheck(int32_t(list()->row(it)));
    });
    attach(l);
    addPart(l->viewport());
}

QListWidget *ListBox::list() const {
    return static_cast<QListWidget *>(widget());
}

// An index from 0 to ListCount() is obeyed even in a sorted list, and one past the end appends.
// Only a negative index uses the sort order, placing the item after its equals: "b" added to "A",
// "B", "c" goes to row 2.
void ListBox::AddItem(const QString &item, int32_t index) {
    int32_t at = index;
    if (at < 0 || at > ListCount()) {
        at = ListCount();
        if (sorted_ && index < 0) {
            at = 0;
            while (at < ListCount() && List(at).compare(item, Qt::CaseInsensitive) <= 0)
                ++at;
        }
    }
    inCode_ = true;
    list()->insertItem(at, item);
    if (style_ == vbListBoxCheckbox) {
        QListWidgetItem *it = list()->item(at);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state; the flag alone would show
        // none.
        it->setCheckState(Qt::Unchecked);
    }
    inCode_ = false;
    // Inserted at the same position, so the numbers of later rows move along with them.
    itemData_.insert(itemData_.begin() + at, 0);
    newIndex_ = at;
}

void ListBox::AddItems(const QStringList &items) {
    if (items.isEmpty())
        return;
    if (style_ == vbListBoxCheckbox) {
        // Each row needs its own check box. Passing ListCount() appends in the given order, as the
        // bulk path does, without sorting.
        for (const QString &item : items)
            AddItem(item, ListCount());
        return;
    }
    inCode_ = true;
    list()->addItems(items);
    inCode_ = false;
    itemData_.resize(itemData_.size() + size_t(items.size()), 0);
    newIndex_ = ListCount() - 1;
}

void ListBox::RemoveItem(int32_t index) {
    if (index < 0 || index >= ListCount())
        return;
    inCode_ = true;
    // takeItem() hands the item to the caller, so it must be deleted here.
    delete list()->takeItem(index);
    inCode_ = false;
    itemData_.erase(itemData_.begin() + index);
}

void ListBox::Clear() {
    inCode_ = true;
    list()->clear();
    inCode_ = false;
    itemData_.clear();
    newIndex_ = -1;
}

int32_t ListBox::ListCount() const {
    return list()->count();
}
// An index outside the list gives an empty string.
QString ListBox::List(int32_t index) const {
    const QListWidgetItem *it = index >= 0 ? list()->item(index) : nullptr;
    return it ? it->text() : QString();
}
void ListBox::setList(int32_t index, const QString &text) {
    if (QListWidgetItem *it = index >= 0 ? list()->item(index) : nullptr)
        it->setText(text);
}

int32_t ListBox::ListIndex() const {
    const int row = list()->currentRow();
    if (row < 0)
        return -1;
    // Qt can keep a current row that is not selected; with single selection that counts as no
    // choice.
    if (multiSelect_ == vbMultiSelectNone && !list()->item(row)->isSelected())
        return -1;
    return row;
}

void ListBox::setListIndex(int32_t index) {
    // An index that is out of range or already current changes nothing and raises no Click; -1 is
    // allowed and removes the current row.
    if (index < -1 || index >= ListCount() || index == ListIndex())
        return;
    inCode_ = true;
    if (index < 0) {
        list()->setCurrentRow(-1);
        if (multiSelect_ == vbMultiSelectNone)
            list()->clearSelection();
    } else if (multiSelect_ == vbMultiSelectNone) {
        list()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Moves the current row without dropping the other selected rows, then adds this one to
        // them.
        list()->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        list()->item(index)->setSelected(true);
    }
    inCode_ = false;
    Click();
}

int32_t ListBox::ItemData(int32_t index) const {
    // An index without an entry reads as 0, and setting one is ignored.
    return index >= 0 && size_t(index) < itemData_.size() ? itemData_[size_t(index)] : 0;
}
void ListBox::setItemData(int32_t index, int32_t value) {
    if (index >= 0 && size_t(index) < itemData_.size())
        itemData_[size_t(index)] = value;
}

bool ListBox::Selected(int32_t index) const {
    const QListWidgetItem *it = index >= 0 ? list()->item(index) : nullptr;
    // In the check box style "selected" means ticked, whatever row is highlighted.
    if (it && style_ == vbListBoxCheckbox)
        return it->checkState() == Qt::Checked;
    return it && it->isSelected();
}

void ListBox::setSelected(int32_t index, bool on) {
    QListWidgetItem *it = index >= 0 ? list()->item(index) : nullptr;
    if (it && style_ == vbListBoxCheckbox) {
        if ((it->checkState() == Qt::Checked) == on)
            return;
        inCode_ = true;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        inCode_ = false;
        // Raised by hand because the signal was muted; a call that leaves the tick as it was
        // returns earlier and raises nothing.
        ItemCheck(index);
        return;
    }
    if (!it || it->isSelected() == on)
        return;
    inCode_ = true;
    if (multiSelect_ == vbMultiSelectNone) {
        if (on)
            list()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
            list()->clearSelection();
    } else {
        it->setSelected(on);
        // The row becomes current even when it is being deselected; NoUpdate leaves the selection
        // as just set.
        list()->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    inCode_ = false;
    Click();
}

int32_t ListBox::SelCount() const {
    if (style_ == vbListBoxCheckbox) {
        int32_t n = 0;
        for (int32_t i = 0; i < ListCount(); ++i)
            n += Selected(i) ? 1 : 0;
        return n;
    }
    return int32_t(list()->selectedItems().size());
}

// Switching to check boxes starts every row unticked, including rows that were ticked before.
void ListBox::setStyle(int16_t style) {
    style_ = style;
    inCode_ = true;
    for (int32_t i = 0; i < ListCount(); ++i) {
        QListWidgetItem *it = list()->item(i);
        if (style == vbListBoxCheckbox) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        } else {
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            // Clearing the flag only stops the user from ticking; the state must go too, or the
            // box would still be drawn.
            it->setData(Qt::CheckStateRole, QVariant());
        }
    }
    inCode_ = false;
}

// Takes screen coordinates and gives -1 outside the visible area or where no row lies, such as
// below the last one.
int32_t ListBox::ItemFromPoint(int32_t inScreenX, int32_t inScreenY) const {
    const QPoint local = list()->viewport()->mapFromGlobal(QPoint(inScreenX, inScreenY));
    if (!list()->viewport()->rect().contains(local))
        return -1;
    const QModelIndex i = list()->indexAt(local);
    return i.isValid() ? i.row() : -1;
}

// Returns the first match, ignoring case, or -1.
int32_t ListBox::FindStringExact(const QString &text) const {
    for (int32_t i = 0; i < ListCount(); ++i)
        if (List(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Turning updates off around many changes avoids repainting for each; turning them on again
// repaints once.
void ListBox::setRedraw(bool on) {
    list()->setUpdatesEnabled(on);
    if (on)
        list()->viewport()->update();
}

int32_t ListBox::TopIndex() const {
    // Probes just inside the top-left corner. When no row is hit there, a filled list reports 0
    // and an empty one -1.
    const QModelIndex i = list()->indexAt(QPoint(2, 2));
    return i.isValid() ? i.row() : (ListCount() > 0 ? 0 : -1);
}
void ListBox::setTopIndex(int32_t index) {
    // Scrolling stops at the end of the list, so one of the last rows may not reach the top.
    if (QListWidgetItem *it = index >= 0 ? list()->item(index) : nullptr)
        list()->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

} // namespace ui
