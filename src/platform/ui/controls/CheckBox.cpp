/*
 * Keeps the check state in the Qt widget alone and translates it to and from the Value numbers. A
 * user's click reaches Click through the widget's clicked signal, while setValue raises Click
 * itself after a real change. Build has to run before any setter, since they reach the widget
 * through box().
 */
#include "platform/ui/controls/CheckBox.h"

#include "platform/ui/Constants.h"
#include "platform/ui/controls/WrappedCaption.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace ui {

namespace {
// A user's click goes between unchecked and checked; a grayed box becomes checked.
class TwoStateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    void initStyleOptionFor(QStyleOptionButton &opt) const { initStyleOption(&opt); }

protected:
    // Setting the grayed state turns on Qt's tristate mode, whose own cycle would let clicks stop
    // at grayed; with this override only code can gray the box.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    void paintEvent(QPaintEvent *) override {
        PaintWrappedCaption(*this, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents);
    }
};
} // namespace

CheckBox::CheckBox(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

CheckBox::CheckBox(const CheckBox &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    copyCommon(proto);
    setCaption(proto.caption_);
    setAlignment(proto.alignment_);
    // The state goes straight into the widget rather than through setValue, so cloning a checked
    // box raises no Click.
    const QSignalBlocker block(box());
    box()->setCheckState(proto.box()->checkState());
}

void CheckBox::build(Container &parent) {
    auto *b = new TwoStateCheckBox(parent.clientWidget());
    b->resize(120, 21);
    QObject::connect(b, &QCheckBox::clicked, b, [this] { Click(); });
    attach(b);
}

QCheckBox *CheckBox::box() const {
    return static_cast<QCheckBox *>(widget());
}

void CheckBox::setCaption(const QString &c) {
    caption_ = c;
    box()->setText(c);
}

int16_t CheckBox::Value() const {
    switch (box()->checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::setValue(int16_t v) {
    if (v < vbUnchecked || v > vbGrayed || v == Value())
        return;
    {
        // The block ends before Click, so handlers run with the widget's signals working again.
        const QSignalBlocker block(box());
        box()->setCheckState(v == vbChecked  ? Qt::Checked
                             : v == vbGrayed ? Qt::PartiallyChecked
                                             : Qt::Unchecked);
    }
    Click();
}

void CheckBox::setAlignment(int16_t a) {
    // Anything but 1 counts as 0: 2 is stored as 0.
    alignment_ = a == 1 ? int16_t(1) : int16_t(0);
    box()->setLayoutDirection(alignment_ == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace ui
