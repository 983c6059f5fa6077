#pragma once
// Window tests that need a real X display run a child of their own test program under xvfb-run: the
// child (selected by a gtest filter and told by an environment variable where to write) shows the
// window, writes its facts and a grab, and the parent checks them.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace apptest {

struct XvfbChildRun {
    bool skipped = false; // no xvfb-run, or no X server could be started
    QString skipReason;
    bool finished = true;
    int exitCode = 0;
    QString log;
};

inline XvfbChildRun RunChildUnderXvfb(const char *childEnv, const QString &outDir, const QString &screen,
                                      const QString &gtestFilter, int timeoutMs) {
    XvfbChildRun r;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) {
        r.skipped = true;
        r.skipReason = QStringLiteral("xvfb-run is not installed");
        return r;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childEnv), outDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 ") + screen,
                   QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + gtestFilter});
    r.finished = p.waitForFinished(timeoutMs);
    r.log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    if (r.log.contains(QStringLiteral("could not connect to display")) ||
        r.log.contains(QStringLiteral("Could not load the Qt platform plugin"))) {
        r.skipped = true;
        r.skipReason = QStringLiteral("no X server could be started: ") + r.log;
    }
    r.exitCode = p.exitCode();
    return r;
}

} // namespace apptest
