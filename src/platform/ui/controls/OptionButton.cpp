/*
 * Puts a Qt radio button behind the option control and lets a button group, shared by the options
 * with the same parent widget, keep one selected. Both constructors call build before any setter,
 * because the setters work on the widget it attaches. A user's click arrives through Qt's clicked
 * signal, a selection by code through setValue, and both end in Click.
 */
#include "platform/ui/controls/OptionButton.h"

#include "platform/ui/controls/WrappedCaption.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace ui {

namespace {

// The group of a container's options. (Qt's own auto-exclusive grouping searches the container's
// descendants too, so options on a form and options in a frame on it would disturb each other.)
QButtonGroup *GroupOf(QWidget *parent) {
    // Only direct children are searched, so a form doesn't pick up the group of a frame on it.
    auto *g =
        parent->findChild<QButtonGroup *>(QStringLiteral("ui_option_group"), Qt::FindDirectChildrenOnly);
    if (!g) {
        g = new QButtonGroup(parent);
        g->setObjectName(QStringLiteral("ui_option_group"));
        g->setExclusive(true);
    }
    return g;
}

class WrappingRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    // initStyleOption is protected in Qt; this opens it to code outside the class.
    void initStyleOptionFor(QStyleOptionButton &opt) const { initStyleOption(&opt); }

protected:
    void paintEvent(QPaintEvent *) override {
        PaintWrappedCaption(*this, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
    }
};

} // namespace

OptionButton::OptionButton(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

OptionButton::OptionButton(const OptionButton &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    copyCommon(proto);
    // Value is not set here: the clone joins the group of its model, and selecting it would
    // deselect the model.
    setCaption(proto.caption_);
    setAlignment(proto.alignment_);
}

void OptionButton::build(Container &parent) {
    auto *b = new WrappingRadioButton(parent.clientWidget());
    b->setAutoExclusive(false);
    GroupOf(parent.clientWidget())->addButton(b);
    b->resize(120, 21);
    // Qt emits clicked for a click but not for setChecked, so setValue raises Click itself.
    QObject::connect(b, &QRadioButton::clicked, b, [this] { Click(); });
    attach(b);
}

QRadioButton *OptionButton::button() const {
    return static_cast<QRadioButton *>(widget());
}

void OptionButton::setCaption(const QString &c) {
    caption_ = c;
    button()->setText(c);
}

bool OptionButton::Value() const {
    return button()->isChecked();
}

void OptionButton::setValue(bool on) {
    if (on == Value())
        return;
    if (!on) {
        // The group must allow an empty selection for a moment.
        const QSignalBlocker block(button());
        QButtonGroup *g = button()->group();
        if (g)
            g->setExclusive(false);
        button()->setChecked(false);
        if (g)
            g->setExclusive(true);
        return;
    }
    {
        const QSignalBlocker block(button());
        button()->setChecked(true);
    }
    // Raised once the button is checked, so a handler already reads the new Value.
    Click();
}

void OptionButton::setAlignment(int16_t a) {
    alignment_ = a == 1 ? int16_t(1) : int16_t(0);
    button()->setLayoutDirection(alignment_ == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace ui
