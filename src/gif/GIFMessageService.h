#pragma once
// How the GIF model shows a message box. There is no window toolkit under this folder: the texts
// are made by functions of the classes that own them, and shown through this hook, which the
// program's message-box service installs at start-up. Without a hook nothing is shown (tests and
// batch callers stay silent); tests may install one to read what would have been shown.
#include <QString>

#include <functional>

class GIFMessageService {
public:
    enum class Icon { Information, Warning, Question, Critical };
    using Hook = std::function<void(const QString &text, const QString &title, Icon icon)>;

    static void setHook(Hook hook);
    static void Show(const QString &text, const QString &title, Icon icon);
};
