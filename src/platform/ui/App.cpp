/*
 * Keeps title, version and the end flag in one function-local state shared by the whole process,
 * while the folder and executable name are asked of Qt at each call.
 */
#include "platform/ui/App.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ui {

namespace {
struct AppState {
    QString title = QStringLiteral("Quillora");
    int major = 0, minor = 1, revision = 0;
    bool ending = false;
};
AppState &st() {
    static AppState s;
    return s;
}
} // namespace

QString App::Path() {
    // Qt can tell the executable's path only once the application object exists; before that the
    // answer is empty.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath();
}
QString App::Title() {
    return st().title;
}
void App::setTitle(const QString &t) {
    st().title = t;
}
QString App::EXEName() {
    if (!QCoreApplication::instance())
        return QString();
    // Only the last suffix is cut: "tool.v2.exe" gives "tool.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
int App::Major() {
    return st().major;
}
int App::Minor() {
    return st().minor;
}
int App::Revision() {
    return st().revision;
}
void App::setVersion(int major, int minor, int revision) {
    st().major = major;
    st().minor = minor;
    st().revision = revision;
}

void App::BeginEnd() {
    st().ending = true;
}
bool App::Ending() {
    return st().ending;
}
void App::ResetEnd() {
    st().ending = false;
}

} // namespace ui
