#pragma once
// Window tests that need a real X display run a child of their own test program under xvfb-run: the
// child (selected by a gtest filter and told by an environment variable where to write) shows the
// window, writes its facts and a grab, and the parent checks them.
#include <QCoreApplication>
#include <QEventLoop>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-noreset -screen 0 ") + screen,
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

// The parent's side of such a test: skips when this process is the child itself, when xdotool is
// missing or no X server can be had; otherwise runs the child test gtestFilter and expects it (and at
// least one test) to pass. The caller stops when ::testing::Test::IsSkipped() or HasFailure() says so,
// and reads what the child wrote in outDir.
inline void ExpectChildPassesUnderXvfb(const char *childEnv, const QString &outDir, const QString &screen,
                                       const QString &gtestFilter, int timeoutMs = 90000) {
    if (std::getenv(childEnv))
        GTEST_SKIP() << "this is the child";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const XvfbChildRun r = RunChildUnderXvfb(childEnv, outDir, screen, gtestFilter, timeoutMs);
    if (r.skipped)
        GTEST_SKIP() << r.skipReason.toStdString();
    EXPECT_TRUE(r.finished) << r.log.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("[  PASSED  ]")) &&
                !r.log.contains(QStringLiteral("[  PASSED  ] 0 tests")))
        << r.log.toStdString();
}

// Lets the event loop run for about ms milliseconds.
inline void PumpEvents(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

// Runs xdotool while the event loop keeps going, so that the windows handle the events as they come.
inline bool Xdotool(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted(5000))
        return false;
    while (p.state() != QProcess::NotRunning)
        PumpEvents(20);
    PumpEvents(100);
    return p.exitCode() == 0;
}

// A left-button drag between two screen points in `steps` moves; `held` runs before the release.
inline bool XDrag(QPoint from, QPoint to, int steps = 8, const std::function<void()> &held = {}) {
    auto n = [](int v) { return QString::number(v); };
    if (!Xdotool({QStringLiteral("mousemove"), n(from.x()), n(from.y())}) ||
        !Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        if (!Xdotool({QStringLiteral("mousemove"), n(p.x()), n(p.y())}))
            return false;
    }
    if (held)
        held();
    return Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

} // namespace apptest
