/*
 * Wraps a Qt scroll bar whose range may be given in either direction. The limit and step setters
 * store their number and go through applyRange; inCode_ mutes the valueChanged handler meanwhile,
 * so that a change by code is reported once, by the method that made it.
 */
#include "platform/ui/controls/ScrollBar.h"

#include <QScrollBar>

namespace ui {

ScrollBar::ScrollBar(Container &parent, const QString &name, Qt::Orientation o) : Control(parent, name) {
    build(parent, o);
}

ScrollBar::ScrollBar(const ScrollBar &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf(), proto.bar()->orientation());
    copyCommon(proto);
    min_ = proto.min_;
    max_ = proto.max_;
    small_ = proto.small_;
    large_ = proto.large_;
    applyRange();
    inCode_ = true;
    // Set after the range, which would otherwise cut the value to the default limits.
    bar()->setValue(proto.Value());
    inCode_ = false;
}

void ScrollBar::build(Container &parent, Qt::Orientation o) {
    auto *b = new QScrollBar(o, parent.clientWidget());
    b->resize(o == Qt::Horizontal ? QSize(120, 17) : QSize(17, 120));
    attach(b);
    applyRange();
    QObject::connect(b, &QScrollBar::valueChanged, b, [this, b](int) {
        if (inCode_)
            return;
        if (b->isSliderDown())
            Scroll();
        else
            Change();
    });
    // A drag raises Scroll as it moves; the value kept here lets the release raise one Change, or
    // none if the thumb came back.
    QObject::connect(b, &QScrollBar::sliderPressed, b, [this] { pressValue_ = Value(); });
    QObject::connect(b, &QScrollBar::sliderReleased, b, [this] {
        if (Value() != pressValue_)
            Change();
    });
}

QScrollBar *ScrollBar::bar() const {
    return static_cast<QScrollBar *>(widget());
}

void ScrollBar::applyRange() {
    const int32_t before = Value();
    inCode_ = true;
    // Qt wants the lower limit first: Min 100 and Max 0 become the range 0 to 100, drawn and
    // operated in reverse.
    bar()->setRange(std::min(min_, max_), std::max(min_, max_));
    bar()->setInvertedAppearance(min_ > max_);
    bar()->setInvertedControls(min_ > max_);
    bar()->setSingleStep(small_);
    bar()->setPageStep(large_);
    inCode_ = false;
    // A narrower range can move the value: with 50 set, lowering Max to 30 makes it 30, and that
    // counts as a change.
    if (Value() != before)
        Change();
}

int32_t ScrollBar::Value() const {
    return widget() ? bar()->value() : 0;
}

void ScrollBar::setValue(int32_t v) {
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (v == Value())
        return;
    inCode_ = true;
    bar()->setValue(v);
    inCode_ = false;
    Change();
}

void ScrollBar::setMin(int32_t v) {
    min_ = v;
    applyRange();
}
void ScrollBar::setMax(int32_t v) {
    max_ = v;
    applyRange();
}
void ScrollBar::setSmallChange(int32_t v) {
    small_ = std::max(1, v);
    applyRange();
}
void ScrollBar::setLargeChange(int32_t v) {
    large_ = std::max(1, v);
    applyRange();
}

} // namespace ui
