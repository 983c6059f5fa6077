#pragma once
// The option button: the options of one container form a group in which one is selected. Click is
// raised when the user clicks one and when code selects one that was not selected; the option that
// loses the selection raises nothing.
#include "platform/ui/forms/Control.h"

class QRadioButton;

namespace ui {

class OptionButton : public Control {
public:
    OptionButton(Container &parent, const QString &name);
    OptionButton(const OptionButton &proto, CloneTag);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool Value() const;
    void setValue(bool on);
    int16_t Alignment() const { return alignment_; }
    void setAlignment(int16_t a);

private:
    void build(Container &parent);
    QRadioButton *button() const;
    QString caption_;
    int16_t alignment_ = 0;
};

} // namespace ui
