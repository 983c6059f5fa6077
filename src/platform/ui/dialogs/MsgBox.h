#pragma once
// The one message-box and input-box service of the program. MsgBox shows a prompt with buttons
// (vbOKOnly .. vbRetryCancel), an icon (vbCritical, vbQuestion, vbExclamation, vbInformation), a
// default button (vbDefaultButton1..3) and a title (the program's title when empty) and returns
// vbOK .. vbNo; the close box counts as Cancel (or as No, or OK, where the box has no Cancel).
// InputBox returns the text entered, or "" for Cancel. A box is owned by the window it is asked
// from and shown above it, also above a window that stays on top or fills the screen
// (DialogOwner.h); the record says which window that was.
//
// Every call is recorded, and answers can be scripted: while scripted (set by a test, or on a
// headless platform) nothing is shown; each call takes the next queued answer, or the default
// button (for an input box: its default text) when the queue is empty. Nothing ever waits.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QMessageBox;

namespace ui {

struct MsgBoxRecord {
    bool input = false;  // an input box
    QString prompt;      // as passed (CR LF line breaks kept)
    QString title;       // as shown (the program title when none was given)
    int32_t buttons = 0; // the buttons, icon, default-button and modality flags
    QString defaultText; // input boxes
    int16_t result = 0;  // message boxes: vbOK .. vbNo
    QString inputResult; // input boxes
    QPointer<QWidget> owner; // the window the box was shown over (nullptr: none)
    bool onTop = false;      // the box kept on top of ordinary windows
};

class MsgBoxService {
public:
    static bool Scripted();
    static void setScripted(bool on);
    // The answers of the next message boxes, in order.
    static void PushAnswer(int16_t result);
    static void PushAnswers(std::initializer_list<int16_t> results);
    // The answers of the next input boxes: a text (OK) or nothing (Cancel).
    static void PushInput(std::optional<QString> text);
    // A function that answers in place of the queue (nullptr removes it): it sees the call and
    // returns the result (input boxes: the text, or nothing for Cancel).
    static void setResponder(std::function<int16_t(const MsgBoxRecord &)> msg,
                             std::function<std::optional<QString>(const MsgBoxRecord &)> input = nullptr);
    static const std::vector<MsgBoxRecord> &Log();
    static QStringList Prompts();
    static void ClearLog();
    // Clears the log, the queues and the responders.
    static void Reset();
    static size_t PendingAnswers();

    // The default button's result for a set of flags.
    static int16_t DefaultResult(int32_t buttons);
};

int16_t MsgBox(const QString &prompt, int32_t buttons = 0, const QString &title = QString());
// The message box the service shows for a record (its title, text, icon and buttons), made but not
// shown and owned by the caller: for tests that lay it out as the service shows it. Shown, it
// breaks a word wider than it can be (a long file name) between its characters, as it breaks lines
// at words; the characters shown stay the text's own.
QMessageBox *NewMessageBox(const MsgBoxRecord &r);
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());

} // namespace ui
