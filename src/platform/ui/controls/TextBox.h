#pragma once
// The text box, single-line or (made with multiLine) multi-line. Change is raised whenever the
// text changes, by typing or by code (not when code sets the text it already has). KeyPress may
// swallow a character (KeyAscii 0) or replace it with another. Text of a multi-line box uses CR LF
// between lines.
#include "platform/ui/forms/Control.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

class TextBox : public Control {
public:
    TextBox(Container &parent, const QString &name, bool multiLine = false);
    TextBox(const TextBox &proto, CloneTag);

    QString Text() const;
    void setText(const QString &t);
    bool MultiLine() const { return multi_ != nullptr; }
    bool Locked() const { return locked_; }
    void setLocked(bool on);
    // 0: no limit.
    int32_t MaxLength() const { return maxLength_; }
    void setMaxLength(int32_t n);
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString &c);
    int16_t Alignment() const { return alignment_; }
    void setAlignment(int16_t a);
    int32_t SelStart() const;
    void setSelStart(int32_t s);
    int32_t SelLength() const;
    void setSelLength(int32_t n);
    QString SelText() const;
    void setSelText(const QString &t);

    Event<> Change;

protected:
    void insertTypedText(const QString &t) override;
    QString pastedText() const override;
    bool windowTakesKey(int qtKey) const override;

private:
    void build(Container &parent, bool multiLine);
    QString rawText() const;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *multi_ = nullptr;
    bool settingText_ = false;
    bool locked_ = false;
    int32_t maxLength_ = 0;
    QString passwordChar_;
    int16_t alignment_ = 0;
};

} // namespace ui
