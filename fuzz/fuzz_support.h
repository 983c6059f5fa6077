#pragma once
// What the fuzz targets share: the input written to a file for the readers that take a path, and
// the core application object that Qt's file and image classes need.
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdint>
#include <span>

namespace fuzzsupport {

inline bool WriteInput(const QString &path, std::span<const uint8_t> bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) ==
           qint64(bytes.size());
}

// A core application when none runs yet.
inline void EnsureCoreApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char arg0[] = "quillora_fuzz";
    static char *argv[] = {arg0, nullptr};
    new QCoreApplication(argc, argv);
}

// An application of type App (QGuiApplication, QApplication) on the offscreen platform, unless
// another platform is asked for, when none runs yet.
template <class App> void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "quillora_fuzz";
    static char *argv[] = {arg0, nullptr};
    new App(argc, argv);
}

} // namespace fuzzsupport
