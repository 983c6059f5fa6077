#pragma once
// Check boxes and option buttons break a caption wider than the room beside their indicator at
// words, as the desktop's do: a control made two lines tall shows both lines, centred down it.
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

// Paints b (a QCheckBox or QRadioButton) as its style does, with the caption wrapped where one
// line does not fit.
template <class Button>
void PaintWrappedCaption(Button &b, QStyle::ControlElement element, QStyle::SubElement room) {
    QStylePainter p(&b);
    QStyleOptionButton opt;
    b.initStyleOptionFor(opt);
    const QRect r = b.style()->subElementRect(room, &opt, &b);
    const QString text = opt.text;
    if (text.isEmpty() ||
        b.fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) <= r.width()) {
        p.drawControl(element, opt);
        return;
    }
    opt.text.clear();
    p.drawControl(element, opt);
    const int align = b.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    p.drawItemText(r, align | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, opt.palette,
                   b.isEnabled(), text, QPalette::WindowText);
}

} // namespace ui
