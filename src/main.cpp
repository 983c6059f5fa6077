// The start-up routine of Quillora.
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/SysInfo.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {

QString WithSlash(QString s) {
    if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
    return s;
}

// Folders of the program: its own folder, the per-user data folder "Brackwell" in the local
// application-data folder (the program's folder when there is none), and the private temporary
// folder (the data folder when it cannot be made).
void SetUpFolders() {
    gProgramFolder = WithSlash(QCoreApplication::applicationDirPath());
    gDataFolder = gProgramFolder;
    if (gWinVersion >= 6) {
        const QString appData = GetLocalAppDataFolder();
        if (!appData.isEmpty() && DirExists(appData)) {
            const QString data = WithSlash(appData) + QStringLiteral("Brackwell");
            if (DirExists(data) || QDir().mkdir(data)) {
                if (DirExists(data)) gDataFolder = data;
            }
        }
    }
    gDataFolder = WithSlash(gDataFolder);
    gTempFolder = sys::PrivateTempFolder();
    if (gTempFolder.isEmpty()) gTempFolder = gDataFolder;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillora"));
    gWinVersion = sys::GetWindowsVersion();
    SetUpFolders();

    // The main frame window is not part of this build yet: report what the start-up established.
    QTextStream out(stdout);
    out << "Quillora start-up\n"
        << "  program folder: " << gProgramFolder << "\n"
        << "  data folder:    " << gDataFolder << "\n"
        << "  temp folder:    " << gTempFolder << "\n";
    return 0;
}
