#pragma once
// The check box: Value 0 unchecked, 1 checked, 2 grayed. Click is raised when the user clicks it
// and whenever code changes its Value (not when code sets the value it already has).
#include "platform/ui/forms/Control.h"

class QCheckBox;

namespace ui {

class CheckBox : public Control {
public:
    CheckBox(Container &parent, const QString &name);
    CheckBox(const CheckBox &proto, CloneTag);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    int16_t Value() const;
    void setValue(int16_t v);
    // 0 caption right of the box, 1 caption left of it.
    int16_t Alignment() const { return alignment_; }
    void setAlignment(int16_t a);

private:
    void build(Container &parent);
    QCheckBox *box() const;
    QString caption_;
    int16_t alignment_ = 0;
};

} // namespace ui
