#pragma once
// What the fuzz targets share: the input written to a file for the readers that take a path, and
// the application object that Qt's file, image and window classes need.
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

// An application of type App (QCoreApplication, QGuiApplication, QApplication) when none runs
// yet; one that shows windows goes on the offscreen platform unless another platform is asked for.
template <class App = QCoreApplication> void EnsureApp() {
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
