// The program's entry: a Qt application whose start-up routine decides whether this process is the
// running instance, and whose main frame window's event loop then runs until that window unloads.
#include "platform/ui/App.h"
#include "platform/ui/MenuShortcuts.h"
#include "shell/basStartup.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillora"));
    QApplication::setOrganizationName(QStringLiteral("Quillora"));
    ui::App::setTitle(QStringLiteral("Quillora"));
    // The main window's unload ends the program, not the closing of the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    // A menu's shortcuts find its items as the opened menu would show them.
    ui::MenuShortcuts::Install();
    int rc = 0;
    // The main window may have closed while the start-up was still running.
    if (Main() == StartupResult::Running && !ProgramEndRequested())
        rc = QApplication::exec();
    // The windows go while the application object still exists.
    ReleaseStartupObjects();
    return rc;
}
