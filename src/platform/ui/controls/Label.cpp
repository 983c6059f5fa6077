/*
 * Shows a caption through a QLabel, keeping the caption as it was given and deriving the displayed
 * text from it. Most setters store their value and call refresh(), which rebuilds text, alignment,
 * wrapping, frame and colours and, with autoSize_, the size. The background style affects only the
 * palette and fill, so its setter stops at applyColors().
 */
#include "platform/ui/controls/Label.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Constants.h"

#include <QLabel>

namespace ui {

Label::Label(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

Label::Label(const Label &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    alignment_ = proto.alignment_;
    autoSize_ = proto.autoSize_;
    wordWrap_ = proto.wordWrap_;
    useMnemonic_ = proto.useMnemonic_;
    backStyle_ = proto.backStyle_;
    borderStyle_ = proto.borderStyle_;
    copyCommon(proto);
    // Assigned directly, because setCaption() would raise Change; the single refresh() below
    // applies all the copied fields.
    caption_ = proto.caption_;
    refresh();
}

void Label::build(Container &parent) {
    auto *l = new QLabel(parent.clientWidget());
    // Otherwise QLabel would guess the format, and a caption that looks like markup would be
    // rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    l->resize(80, 17);
    attach(l);
    refresh();
}

QLabel *Label::label() const {
    return static_cast<QLabel *>(widget());
}

void Label::refresh() {
    QLabel *l = label();
    QString shown = caption_;
    // The pairs must go first: replacing each lone CR before them would turn one CR LF into two
    // line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (useMnemonic_) {
        QString out;
        // An "&" is dropped and the character after it is taken as it stands: "&Save && E&xit"
        // becomes "Save & Exit". A single "&" at the very end disappears.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == QLatin1Char('&') && i + 1 < shown.size()) {
                ++i;
                out += shown[i];
            } else if (shown[i] != QLatin1Char('&')) {
                out += shown[i];
            }
        }
        shown = out;
    }
    l->setText(shown);
    Qt::Alignment a = Qt::AlignTop;
    a |= alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    l->setAlignment(a);
    // A label of a fixed size breaks its caption at words to its width; WordWrap only says whether
    // a label that sizes itself grows down (wrapping at its width) or across.
    l->setWordWrap(wordWrap_ || !autoSize_);
    l->setFrameShape(borderStyle_ == 1 ? QFrame::Box : QFrame::NoFrame);
    applyColors();
    if (autoSize_) {
        // When wrapping, the width is kept and only the height follows the text; otherwise both
        // follow it.
        if (wordWrap_)
            l->resize(l->width(), l->heightForWidth(l->width()));
        else
            l->adjustSize();
    }
}

void Label::applyColors() {
    QLabel *l = label();
    if (!l)
        return;
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Colors::ToQColor(BackColor()));
    // Until a text colour has been set, the palette keeps its own.
    if (foreColorSet())
        pal.setColor(QPalette::WindowText, Colors::ToQColor(ForeColor()));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Colors::ToQColor(vbGrayText));
    l->setPalette(pal);
    l->setAutoFillBackground(backStyle_ == 1);
}

void Label::setCaption(const QString &c) {
    if (c == caption_)
        return;
    caption_ = c;
    refresh();
    // Raised after refresh(), so a handler finds the new text and size in place; setting an equal
    // caption raises nothing.
    Change();
}
void Label::setAlignment(int16_t a) {
    alignment_ = a;
    refresh();
}
void Label::setAutoSize(bool on) {
    autoSize_ = on;
    refresh();
}
void Label::setWordWrap(bool on) {
    wordWrap_ = on;
    refresh();
}
void Label::setBackStyle(int16_t s) {
    backStyle_ = s == 0 ? int16_t(0) : int16_t(1);
    applyColors();
}
void Label::setBorderStyle(int16_t s) {
    borderStyle_ = s == 0 ? int16_t(0) : int16_t(1);
    refresh();
}
void Label::setUseMnemonic(bool on) {
    useMnemonic_ = on;
    refresh();
}
void Label::setFont(const QFont &f) {
    Control::setFont(f);
    // A font changes how much room the text takes, which matters here only when the label sizes
    // itself.
    if (autoSize_)
        refresh();
}

} // namespace ui
