#pragma once
// The drive list box. Paths here have no drive part: the one entry is the root "/", which is
// Drive. Change is raised when Drive changes.
#include "platform/ui/forms/Control.h"

class QComboBox;

namespace ui {

class DriveListBox : public Control {
public:
    DriveListBox(Container &parent, const QString &name);
    DriveListBox(const DriveListBox &proto, CloneTag);

    QString Drive() const { return QStringLiteral("/"); }
    // Any path selects the root; nothing changes.
    void setDrive(const QString &d);
    int32_t ListCount() const { return 1; }
    QString List(int32_t index) const { return index == 0 ? Drive() : QString(); }
    int32_t ListIndex() const { return 0; }

    Event<> Change;

protected:
    bool selectsBeforeMouseDown() const override { return true; }

private:
    void build(Container &parent);
};

} // namespace ui
