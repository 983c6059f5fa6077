#pragma once
// The list box, with ItemData numbers, sorting and multi-selection (MultiSelect 0 none, 1 simple,
// 2 extended). Click is raised when the selected item changes, by the user or by code (ListIndex,
// Selected); DblClick when an item is double-clicked.
//
// With Style vbListBoxCheckbox every entry carries a tick box and Selected is its tick (ticked =
// selected), while ListIndex stays the highlighted entry; ItemCheck is raised when a tick changes.
#include "platform/ui/forms/Control.h"

#include <QFontMetrics>
#include <QStringList>

#include <vector>

class QListWidget;

namespace ui {

class ListBox : public Control {
public:
    ListBox(Container &parent, const QString &name, int16_t multiSelect = 0);
    ListBox(const ListBox &proto, CloneTag);

    void AddItem(const QString &item, int32_t index = -1);
    // Adds the items at the end in one step, in their order (whatever Sorted says).
    void AddItems(const QStringList &items);
    void RemoveItem(int32_t index);
    void Clear();
    int32_t ListCount() const;
    QString List(int32_t index) const;
    void setList(int32_t index, const QString &text);
    // The selected item (with multi-selection: the item with the focus); -1 for none.
    int32_t ListIndex() const;
    void setListIndex(int32_t index);
    int32_t ItemData(int32_t index) const;
    void setItemData(int32_t index, int32_t value);
    bool Selected(int32_t index) const;
    void setSelected(int32_t index, bool on);
    int32_t SelCount() const;
    int16_t MultiSelect() const { return multiSelect_; }
    int32_t NewIndex() const { return newIndex_; }
    int32_t TopIndex() const;
    void setTopIndex(int32_t index);
    bool Sorted() const { return sorted_; }
    void setSorted(bool on) { sorted_ = on; }
    // Tab stops in dialog units (a quarter of the list font's average character width): a tab in an
    // item's text moves the rest of it to the next stop. None: tabs every 32 units.
    void setTabStops(const std::vector<int32_t> &inDialogUnits);
    const std::vector<int32_t> &TabStops() const { return tabStops_; }
    // The left edge in pixels of each stop in the current font.
    std::vector<int32_t> TabStopPixels() const;
    // Where each tab-separated part of an item's text starts, in pixels from the text's left edge,
    // and, last, where the text ends, as the list draws it in that font.
    std::vector<int32_t> TabbedOffsets(const QStringList &parts, const QFontMetrics &fm) const;
    // The selected item's text.
    QString Text() const { return List(ListIndex()); }
    // vbListBoxStandard or vbListBoxCheckbox (set it before items are added).
    int16_t Style() const { return style_; }
    void setStyle(int16_t style);
    // The entry under a point of the screen (global pixels), -1 outside the entries.
    int32_t ItemFromPoint(int32_t inScreenX, int32_t inScreenY) const;
    // The first entry from the top that equals the text as a whole, letter case ignored; -1 for none.
    int32_t FindStringExact(const QString &text) const;
    // Off: the list stops redrawing (while code changes many entries); on: it redraws again.
    void setRedraw(bool on);

    Event<> Scroll;
    Event<int32_t> ItemCheck; // the entry whose tick changed

protected:
    bool selectsBeforeMouseDown() const override { return true; }
    QListWidget *list() const;

private:
    void build(Container &parent);
    int16_t multiSelect_;
    std::vector<int32_t> itemData_;
    std::vector<int32_t> tabStops_;
    int32_t newIndex_ = -1;
    bool sorted_ = false;
    bool inCode_ = false;
    int16_t style_ = 0;
};

} // namespace ui
