#pragma once
// The combo box: Style 0 (drop-down with an edit field), 1 (simple: edit field and list) or 2
// (drop-down list). Its list items have ItemData numbers. Click is raised when the user picks an
// item and whenever code sets ListIndex to an item (also the one already selected); Change when the
// edit field's text changes by typing or by code.
#include "platform/ui/forms/Control.h"

#include <vector>

class QComboBox;
class QFont;

namespace ui {

class ComboBox : public Control {
public:
    ComboBox(Container &parent, const QString &name, int16_t style = 0);
    ComboBox(const ComboBox &proto, CloneTag);

    int16_t Style() const { return style_; }
    void AddItem(const QString &item, int32_t index = -1);
    void RemoveItem(int32_t index);
    void Clear();
    int32_t ListCount() const;
    // The item text; empty outside the list.
    QString List(int32_t index) const;
    void setList(int32_t index, const QString &text);
    int32_t ListIndex() const;
    // -1 clears the selection; an index outside the list is ignored.
    void setListIndex(int32_t index);
    int32_t ItemData(int32_t index) const;
    void setItemData(int32_t index, int32_t value);
    // The index of the item added last.
    int32_t NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void setSorted(bool on) { sorted_ = on; }
    bool Locked() const { return locked_; }
    void setLocked(bool on);
    // The edit field's text (Style 0 and 1) or the selected item's (Style 2). Setting it on a drop-
    // down list selects the item of that text, when there is one.
    QString Text() const;
    void setText(const QString &t);
    // A drop-down list shows an entry wider than its closed box condensed, as far as the entry
    // needs, to no less than kMinStretch percent of its width; the list that drops down is as wide
    // as its longest entry. The face and the room (in pixels) of an entry in the closed box:
    static constexpr int kMinStretch = 70;
    QFont ClosedEntryFont(const QString &entry) const;
    int ClosedEntryRoom() const;

    Event<> Change;
    Event<> DropDown;

protected:
    bool selectsBeforeMouseDown() const override { return true; }

private:
    void build(Container &parent);
    QComboBox *combo() const;
    int16_t style_;
    std::vector<int32_t> itemData_;
    int32_t newIndex_ = -1;
    bool sorted_ = false;
    bool locked_ = false;
    bool settingText_ = false;
};

} // namespace ui
