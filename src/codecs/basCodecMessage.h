#pragma once
// The one way the codecs show a message box. There is no window toolkit at this level: the codecs
// hand the text, the title and the icon to a hook that the application installs at start-up (the
// message-box service of the window layer); with no hook installed nothing is shown. Tests install
// their own hook to read what would have been shown.
#include <QString>

#include <functional>

namespace codecs {

enum class MsgIcon { None, Exclamation, Information, Critical, Question };

// Every codec message has an OK button only.
using MessageHook = std::function<void(const QString &text, const QString &title, MsgIcon icon)>;

// Installs the hook (an empty function removes it) and returns the previous one.
MessageHook SetMessageHook(MessageHook hook);
void ShowMessage(const QString &text, const QString &title, MsgIcon icon = MsgIcon::None);

// The title of the program's message boxes.
inline QString ProgramTitle() {
    return QStringLiteral("Quillora");
}

} // namespace codecs
