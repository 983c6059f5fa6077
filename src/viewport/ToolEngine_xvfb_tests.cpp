// A brush stroke painted with real mouse events: the test starts itself again under Xvfb, where the
// child shows a canvas in a real window, drives the pointer with xdotool (press, drag, release) and
// finds the stroke in the image. The child keeps a grab of the window as brush-stroke.png in the
// folder named by QUILLORA_STROKE_SHOT when that is set.
#include "app/XvfbChildRun.h"
#include "viewport/ucViewport_testkit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char *kChildEnv = "QUILLORA_STROKE_CHILD";

using apptest::PumpEvents;
using apptest::Xdotool;

} // namespace

TEST(BrushStrokeUnderXvfb, RealMouseEventsPaintTheImage) {
    if (std::getenv(kChildEnv))
        GTEST_SKIP() << "this is the child";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                   QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=BrushStrokeChild.PaintsWithTheMouse")});
    ASSERT_TRUE(p.waitForFinished(90000));
    const QString log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    if (log.contains(QStringLiteral("could not connect to display")) ||
        log.contains(QStringLiteral("Could not load the Qt platform plugin")))
        GTEST_SKIP() << "no X server could be started: " << log.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
}

TEST(BrushStrokeChild, PaintsWithTheMouse) {
    if (!std::getenv(kChildEnv))
        GTEST_SKIP() << "runs only under Xvfb, started by BrushStrokeUnderXvfb";
    vptest::Host h(400, 300);
    h.load(300, 200, [](int32_t, int32_t) { return 0xFFFFFF; });
    h.vp.setCanvasOp(0);
    h.vp.setColorToUse(0x0000C0);
    h.vp.setBrushSize(7);
    uitest::showActive(h.form);
    PumpEvents(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    const QPoint a = view->mapToGlobal(QPoint(40, 60)), b = view->mapToGlobal(QPoint(200, 100));
    auto n = [](int v) { return QString::number(v); };
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), n(a.x()), n(a.y())}));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), n(a.x() + (b.x() - a.x()) * i / 8),
                             n(a.y() + (b.y() - a.y()) * i / 8)}));
    ASSERT_TRUE(Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    PumpEvents(300);
    // The stroke runs from image pixel (40, 60) to (200, 100): every column between holds it.
    for (int x = 45; x <= 195; x += 10) {
        const int y = 60 + (x - 40) * 40 / 160;
        bool found = false;
        for (int dy = -4; dy <= 4 && !found; ++dy)
            found = vptest::At(h.vp.DIB, x, y + dy) == 0x0000C0;
        EXPECT_TRUE(found) << "column " << x;
    }
    EXPECT_EQ(vptest::At(h.vp.DIB, 100, 150), 0xFFFFFF);
    EXPECT_EQ(vptest::At(h.vp.DIB, 250, 30), 0xFFFFFF);
    if (const char *dir = std::getenv("QUILLORA_STROKE_SHOT"))
        QGuiApplication::primaryScreen()
            ->grabWindow(h.form.window()->winId())
            .save(QString::fromLocal8Bit(dir) + QStringLiteral("/brush-stroke.png"));
}
