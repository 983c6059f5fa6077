#include "platform/ui/dialogs/MsgBox.h"

#include "platform/sys/EventPump.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/DialogOwner.h"
#include "platform/ui/forms/Forms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <exception>

namespace ui {

namespace {
struct ServiceState {
    int scripted = -1; // -1: headless platforms only
    std::deque<int16_t> answers;
    std::deque<std::optional<QString>> inputs;
    std::function<int16_t(const MsgBoxRecord &)> msgResponder;
    std::function<std::optional<QString>(const MsgBoxRecord &)> inputResponder;
    std::vector<MsgBoxRecord> log;
};
ServiceState &st() {
    static ServiceState s;
    return s;
}

std::vector<int16_t> buttonsOf(int32_t flags) {
    switch (flags & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

QString plain(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The record's owner and stacking for a box asked now.
void own(MsgBoxRecord &r) {
    const DialogOwnership o = DialogOwnerNow();
    r.owner = o.owner;
    r.onTop = o.onTop;
}

void applyOwner(QWidget &box, const MsgBoxRecord &r) {
    DialogOwnership o;
    o.owner = r.owner.data();
    o.onTop = r.onTop;
    ApplyDialogOwnership(box, o);
}

// Gives the keyboard back to the control that had it once a box has closed. The window manager
// hands the activation to the window the box was transient for, which need not be the one that
// had the keyboard: a file list in a tool window whose load failed in a document window.
class KeyboardReturn {
public:
    KeyboardReturn() : focus_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {
        if (focus_)
            window_ = focus_->window();
    }
    KeyboardReturn(const KeyboardReturn &) = delete;
    KeyboardReturn &operator=(const KeyboardReturn &) = delete;
    ~KeyboardReturn() {
        QWidget *w = window_.data();
        if (!w || !w->isVisible() || w->isMinimized() || w->windowType() == Qt::Popup)
            return;
        // Another modal window that came meanwhile keeps the keyboard.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != w)
            return;
        w->activateWindow();
        if (focus_ && focus_->isVisible() && focus_->isEnabled() && focus_->window() == w)
            focus_->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QPointer<QWidget> focus_;
    QPointer<QWidget> window_;
};

// A break opportunity the line breaker takes and nobody sees.
constexpr char16_t kBreak = 0x200B;

// The text with a break opportunity between the characters (grapheme clusters) of each piece that
// has none of its own and is wider than the room: a long file name runs on over lines as words do.
QString BreakableText(const QString &text, const QFontMetrics &fm, int room) {
    QString out;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    while (from < text.size()) {
        lines.setPosition(from);
        qsizetype to = lines.toNextBoundary();
        if (to < 0)
            to = text.size();
        const QString piece = text.mid(from, to - from);
        if (fm.horizontalAdvance(QString(piece).remove(QRegularExpression(QStringLiteral("\\s+$")))) <=
            room) {
            out += piece;
        } else {
            QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, piece);
            qsizetype at = 0;
            while (at < piece.size()) {
                qsizetype next = chars.toNextBoundary();
                if (next < 0)
                    next = piece.size();
                if (at > 0)
                    out += QChar(kBreak);
                out += piece.mid(at, next - at);
                at = next;
            }
        }
        from = to;
    }
    return out;
}

// The service's message box. The widest box the toolkit makes asks its label to break a word that
// does not fit anywhere, but the label breaks at words only and cuts it: once the box has its size,
// such a word gets break opportunities of its own.
class ServiceMessageBox : public QMessageBox {
protected:
    void showEvent(QShowEvent *e) override {
        QMessageBox::showEvent(e);
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label || label->text().contains(QChar(kBreak)))
            return;
        if (layout())
            layout()->activate();
        const QString broken =
            BreakableText(label->text(), QFontMetrics(label->font()), label->contentsRect().width());
        if (broken != label->text())
            setText(broken);
    }
};

QMessageBox::StandardButton standardOf(int16_t id) {
    switch (id) {
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

} // namespace

QMessageBox *NewMessageBox(const MsgBoxRecord &r) {
    auto *box = new ServiceMessageBox;
    box->setWindowTitle(r.title);
    box->setText(plain(r.prompt));
    switch (r.buttons & 0x70) {
    case vbCritical:
        box->setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
    }
    for (int16_t id : buttonsOf(r.buttons))
        box->addButton(standardOf(id));
    return box;
}

namespace {

int16_t showMessage(const MsgBoxRecord &r) {
    const KeyboardReturn keyboard;
    // On the heap, and watched: a window closing meanwhile may take the box along.
    QPointer<QMessageBox> held = NewMessageBox(r);
    QMessageBox &box = *held;
    const std::vector<int16_t> ids = buttonsOf(r.buttons);
    std::vector<QAbstractButton *> made;
    for (int16_t id : ids)
        made.push_back(box.button(standardOf(id)));
    const size_t def = size_t((r.buttons >> 8) & 3);
    QPushButton *defaultButton = qobject_cast<QPushButton *>(made[def < made.size() ? def : 0]);
    // The close box: Cancel, else No, else the only button, else Abort.
    QAbstractButton *esc = made.front();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == vbCancel)
            esc = made[i];
    if (esc == made.front())
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == vbNo)
                esc = made[i];
    box.setEscapeButton(esc);
    // In this order: the box's modality sets its window flags again, its owner and stacking set
    // the flags (which takes the keyboard focus away), the default button then takes the focus, so
    // that Return answers with it.
    box.setWindowModality(Qt::ApplicationModal);
    applyOwner(box, r);
    box.setDefaultButton(defaultButton);
    size_t escIndex = 0;
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i] == esc)
            escIndex = i;
    {
        const sys::NestedLoop nested;
        box.exec();
    }
    if (!held) // gone with its owner: as the close box
        return ids[escIndex];
    QAbstractButton *clicked = box.clickedButton();
    int16_t result = ids[escIndex];
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i] == clicked)
            result = ids[i];
    delete held.data();
    return result;
}

std::optional<QString> showInput(const MsgBoxRecord &r) {
    const KeyboardReturn keyboard;
    QPointer<QInputDialog> held = new QInputDialog;
    QInputDialog &d = *held;
    applyOwner(d, r); // before the text box is made, which then keeps the focus
    d.setWindowTitle(r.title);
    d.setLabelText(plain(r.prompt));
    d.setTextValue(r.defaultText);
    d.setInputMode(QInputDialog::TextInput);
    d.setWindowModality(Qt::ApplicationModal);
    int code = QDialog::Rejected;
    {
        const sys::NestedLoop nested;
        code = d.exec();
    }
    if (!held)
        return std::nullopt;
    std::optional<QString> out;
    if (code == QDialog::Accepted)
        out = d.textValue();
    delete held.data();
    return out;
}
} // namespace

bool MsgBoxService::Scripted() {
    if (st().scripted >= 0)
        return st().scripted != 0;
    return Forms::Headless() || !qobject_cast<QApplication *>(QCoreApplication::instance());
}
void MsgBoxService::setScripted(bool on) {
    st().scripted = on ? 1 : 0;
}
void MsgBoxService::PushAnswer(int16_t r) {
    st().answers.push_back(r);
}
void MsgBoxService::PushAnswers(std::initializer_list<int16_t> rs) {
    for (int16_t r : rs)
        st().answers.push_back(r);
}
void MsgBoxService::PushInput(std::optional<QString> t) {
    st().inputs.push_back(std::move(t));
}
void MsgBoxService::setResponder(std::function<int16_t(const MsgBoxRecord &)> msg,
                                 std::function<std::optional<QString>(const MsgBoxRecord &)> input) {
    st().msgResponder = std::move(msg);
    st().inputResponder = std::move(input);
}
const std::vector<MsgBoxRecord> &MsgBoxService::Log() {
    return st().log;
}
QStringList MsgBoxService::Prompts() {
    QStringList out;
    for (const MsgBoxRecord &r : st().log)
        out << r.prompt;
    return out;
}
void MsgBoxService::ClearLog() {
    st().log.clear();
}
void MsgBoxService::Reset() {
    st().log.clear();
    st().answers.clear();
    st().inputs.clear();
    st().msgResponder = nullptr;
    st().inputResponder = nullptr;
}
size_t MsgBoxService::PendingAnswers() {
    return st().answers.size() + st().inputs.size();
}

int16_t MsgBoxService::DefaultResult(int32_t buttons) {
    const std::vector<int16_t> ids = buttonsOf(buttons);
    const size_t def = size_t((buttons >> 8) & 3);
    return ids[def < ids.size() ? def : 0];
}

int16_t MsgBox(const QString &prompt, int32_t buttons, const QString &title) {
    MsgBoxRecord r;
    r.prompt = prompt;
    r.title = title.isEmpty() ? App::Title() : title;
    r.buttons = buttons;
    own(r);
    auto &s = st();
    if (s.msgResponder) {
        try {
            r.result = s.msgResponder(r);
        } catch (...) {
            r.result = MsgBoxService::DefaultResult(buttons);
        }
    } else if (MsgBoxService::Scripted()) {
        if (!s.answers.empty()) {
            r.result = s.answers.front();
            s.answers.pop_front();
        } else {
            r.result = MsgBoxService::DefaultResult(buttons);
        }
    } else {
        r.result = showMessage(r);
    }
    s.log.push_back(r);
    return r.result;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    MsgBoxRecord r;
    r.input = true;
    r.prompt = prompt;
    r.title = title.isEmpty() ? App::Title() : title;
    r.defaultText = defaultText;
    own(r);
    auto &s = st();
    std::optional<QString> answer;
    if (s.inputResponder) {
        try {
            answer = s.inputResponder(r);
        } catch (...) {
            answer = std::nullopt;
        }
    } else if (MsgBoxService::Scripted()) {
        if (!s.inputs.empty()) {
            answer = s.inputs.front();
            s.inputs.pop_front();
        } else {
            answer = defaultText;
        }
    } else {
        answer = showInput(r);
    }
    r.inputResult = answer.value_or(QString());
    r.result = answer ? vbOK : vbCancel;
    s.log.push_back(r);
    return r.inputResult;
}

} // namespace ui
