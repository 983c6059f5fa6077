/*
 * Gives one text control two possible widgets: build creates either line_ or multi_ and the other
 * stays null, so the methods choose by that pointer. Multi-line text is held with single line
 * feeds inside and handed out with CR LF, while positions and lengths count the inner form.
 * Changes by code set settingText_ to silence the Qt signals and then raise Change themselves.
 */
#include "platform/ui/controls/TextBox.h"

#include "platform/ui/Constants.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>

namespace ui {

namespace {
// Expects bare line feeds: a CR LF passed in would come out with two carriage returns.
QString toCrLf(QString s) {
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}
QString fromCrLf(QString s) {
    // Pairs go first; otherwise a CR LF would end up as two line feeds.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
} // namespace

TextBox::TextBox(Container &parent, const QString &name, bool multiLine) : Control(parent, name) {
    build(parent, multiLine);
}

TextBox::TextBox(const TextBox &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf(), proto.MultiLine());
    copyCommon(proto);
    setLocked(proto.locked_);
    setMaxLength(proto.maxLength_);
    setPasswordChar(proto.passwordChar_);
    setAlignment(proto.alignment_);
    // Copying the text is no edit, so no Change is raised.
    settingText_ = true;
    if (line_)
        line_->setText(proto.rawText());
    else
        multi_->setPlainText(proto.rawText());
    settingText_ = false;
}

void TextBox::build(Container &parent, bool multiLine) {
    setDefaultColors(vbWindowBackground, vbWindowText);
    if (multiLine) {
        multi_ = new QPlainTextEdit(parent.clientWidget());
        multi_->resize(120, 60);
        multi_->setTabChangesFocus(true);
        // This signal also fires when code sets the text, unlike textEdited below, so the flag is
        // what keeps setText to a single Change.
        QObject::connect(multi_, &QPlainTextEdit::textChanged, multi_, [this] {
            if (!settingText_)
                Change();
        });
        attach(multi_);
        // The viewport is the child that receives the mouse in a scrolling editor.
        addPart(multi_->viewport());
    } else {
        line_ = new QLineEdit(parent.clientWidget());
        line_->resize(120, 21);
        QObject::connect(line_, &QLineEdit::textEdited, line_, [this] {
            if (!settingText_)
                Change();
        });
        attach(line_);
    }
}

QString TextBox::rawText() const {
    return line_ ? line_->text() : multi_->toPlainText();
}

QString TextBox::Text() const {
    return line_ ? line_->text() : toCrLf(multi_->toPlainText());
}

void TextBox::setText(const QString &t) {
    const QString plain = line_ ? t : fromCrLf(t);
    // Compared in the inner form, so text that differs only in its kind of line break counts as
    // unchanged and raises nothing.
    if (plain == rawText())
        return;
    settingText_ = true;
    if (line_) {
        line_->setText(plain);
    } else {
        multi_->setPlainText(plain);
        // QPlainTextEdit has no length limit of its own, so the text is cut here; a line break
        // counts as one character.
        if (maxLength_ > 0 && multi_->toPlainText().size() > maxLength_)
            multi_->setPlainText(multi_->toPlainText().left(maxLength_));
    }
    settingText_ = false;
    Change();
}

bool TextBox::windowTakesKey(int qtKey) const {
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !multi_; // a multi-line box starts a new line
    default:
        return false;
    }
}

void TextBox::insertTypedText(const QString &t) {
    // Read-only in Qt stops the user's edits, not insertion by code, so Locked is checked here.
    if (locked_)
        return;
    if (line_)
        line_->insert(t); // textEdited raises Change
    else
        multi_->insertPlainText(t);
}

QString TextBox::pastedText() const {
    const QString clip = QGuiApplication::clipboard()->text();
    if (multi_)
        return fromCrLf(clip);
    // A single line takes the clipboard's first line.
    const qsizetype end = clip.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end < 0 ? clip : clip.left(end);
}

void TextBox::setLocked(bool on) {
    locked_ = on;
    if (line_)
        line_->setReadOnly(on);
    else
        multi_->setReadOnly(on);
}

void TextBox::setMaxLength(int32_t n) {
    // 0 means no limit set by the program; the line editor then gets 32767, Qt's own default.
    maxLength_ = n < 0 ? 0 : n;
    if (line_)
        line_->setMaxLength(maxLength_ == 0 ? 32767 : maxLength_);
}

void TextBox::setPasswordChar(const QString &c) {
    passwordChar_ = c.left(1);
    if (line_)
        line_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::setAlignment(int16_t a) {
    alignment_ = a;
    const Qt::Alignment al = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (line_)
        line_->setAlignment(al | Qt::AlignVCenter);
}

int32_t TextBox::SelStart() const {
    // Without a selection Qt reports a start of -1, so the cursor position stands in.
    if (line_)
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return multi_->textCursor().selectionStart();
}

void TextBox::setSelStart(int32_t s) {
    const int len = int(rawText().size());
    s = std::clamp(s, 0, len);
    if (line_) {
        line_->deselect();
        line_->setCursorPosition(s);
    } else {
        QTextCursor c = multi_->textCursor();
        // Moving the cursor without keeping its anchor also drops the selection. textCursor
        // returns a copy, so it has to be set back.
        c.setPosition(s);
        multi_->setTextCursor(c);
    }
}

int32_t TextBox::SelLength() const {
    if (line_)
        return line_->hasSelectedText() ? int32_t(line_->selectedText().size()) : 0;
    const QTextCursor c = multi_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::setSelLength(int32_t n) {
    const int start = SelStart();
    const int len = int(rawText().size());
    // Cut to what follows the start: with 10 characters, start 7 and n 5, 3 are selected.
    n = std::clamp(n, 0, len - start);
    if (line_) {
        line_->setSelection(start, n);
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        c.setPosition(start + n, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const {
    if (line_)
        return line_->selectedText();
    // Qt separates the lines of a selection with U+2029, which has to become a line feed before
    // the conversion.
    return toCrLf(multi_->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')));
}

void TextBox::setSelText(const QString &t) {
    // The line editor's insert emits textEdited, so without the flag Change would be raised twice.
    settingText_ = true;
    if (line_) {
        line_->insert(t);
    } else {
        multi_->textCursor().insertText(fromCrLf(t));
    }
    settingText_ = false;
    Change();
}

} // namespace ui
