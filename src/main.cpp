// The program's entry: a Qt application whose start-up routine decides whether this process is the
// running instance, and whose main frame window's event loop then runs until that window unloads.
#include "shell/basStartup.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // After the application object: its platform's own settings are made with it.
    SetUpApplication();
    int rc = 0;
    // The main window may have closed while the start-up was still running.
    if (Main() == StartupResult::Running && !ProgramEndRequested())
        rc = QApplication::exec();
    // The windows go while the application object still exists.
    ReleaseStartupObjects();
    return rc;
}
