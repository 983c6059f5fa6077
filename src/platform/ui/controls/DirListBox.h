#pragma once
// The folder list box: the folders from the root down to Path, then Path's sub-folders (sorted by
// name without regard to case; names beginning with "." left out). List(-1) is Path itself,
// List(-2) its parent and so on up to the root; List(0) .. List(ListCount - 1) are the sub-folders
// (full paths). ListIndex -1 is Path. Double-clicking a folder opens it. Change is raised when Path
// changes, Click when the selected folder changes.
#include "platform/ui/forms/Control.h"

class QListWidget;

namespace ui {

class DirListBox : public Control {
public:
    DirListBox(Container &parent, const QString &name);
    DirListBox(const DirListBox &proto, CloneTag);

    QString Path() const { return path_; }
    // False when p is not a folder.
    bool setPath(const QString &p);
    int32_t ListCount() const { return int32_t(subs_.size()); }
    QString List(int32_t index) const;
    int32_t ListIndex() const;
    void setListIndex(int32_t index);
    void Refresh() override;

    Event<> Change;

protected:
    bool selectsBeforeMouseDown() const override { return true; }

private:
    void build(Container &parent);
    QListWidget *list() const;
    QString path_;
    QStringList ancestors_; // root first, Path last
    QStringList subs_;
    bool inCode_ = false;
};

} // namespace ui
