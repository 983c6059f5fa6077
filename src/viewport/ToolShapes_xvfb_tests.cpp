// A rectangle, an oval and a rotated oval drawn with real mouse events: the test starts itself again under
// Xvfb, where the child shows a canvas in a real window and drags with xdotool (press, moves, release), grabs
// the window while the ovals' rubber bands are on screen and after the shapes, and checks the image. The
// parent keeps the grabs beside the test (shapes-rubber-band.png, shapes-rotated-band.png, shapes-drawn.png).
#include "app/XvfbChildRun.h"
#include "viewport/ToolShapes_testkit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

const char *kChildEnv = "QUILLORA_SHAPES_XVFB_CHILD";

void Pump(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

// Runs xdotool while the event loop keeps going, so that the canvas handles the events as they come.
bool Xdotool(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted(5000))
        return false;
    while (p.state() != QProcess::NotRunning)
        Pump(20);
    Pump(80);
    return p.exitCode() == 0;
}

// A left-button drag between two screen points in eight moves; `held` runs before the release.
bool XDrag(QPoint a, QPoint b, const std::function<void()> &held = {}) {
    auto n = [](int v) { return QString::number(v); };
    if (!Xdotool({QStringLiteral("mousemove"), n(a.x()), n(a.y())}) ||
        !Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = a + (b - a) * i / 8;
        if (!Xdotool({QStringLiteral("mousemove"), n(p.x()), n(p.y())}))
            return false;
    }
    if (held)
        held();
    return Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

} // namespace

TEST(ShapesUnderXvfb, RealMouseEventsDrawARectangleAndAnOval) {
    if (std::getenv(kChildEnv))
        GTEST_SKIP() << "this is the child";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const apptest::XvfbChildRun run =
        apptest::RunChildUnderXvfb(kChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                   QStringLiteral("ShapesChild.DrawsWithTheMouse"), 90000);
    if (run.skipped)
        GTEST_SKIP() << run.skipReason.toStdString();
    ASSERT_TRUE(run.finished) << run.log.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.log.toStdString();
    for (const char *name : {"shapes-rubber-band.png", "shapes-rotated-band.png", "shapes-drawn.png"}) {
        const QImage shot(out.path() + QLatin1Char('/') + QLatin1String(name));
        EXPECT_FALSE(shot.isNull()) << name;
        shot.save(QLatin1String(name));
    }
}

TEST(ShapesChild, DrawsWithTheMouse) {
    const char *outDir = std::getenv(kChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by ShapesUnderXvfb";
    shapetest::ShapeHost h(8, 300, 200);
    h.vp.setColorToUse(0x0000C0);
    h.vp.setBrushSize(3);
    uitest::showActive(h.form);
    Pump(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    auto at = [&](int x, int y) { return view->mapToGlobal(QPoint(x, y)); };
    auto grab = [&](const char *name) {
        Pump(100);
        QGuiApplication::primaryScreen()
            ->grabWindow(h.form.window()->winId())
            .save(QString::fromLocal8Bit(outDir) + QLatin1Char('/') + QLatin1String(name));
    };
    // A filled rectangle from image (30, 30) to (120, 90).
    ASSERT_TRUE(XDrag(at(30, 30), at(120, 90)));
    using shapetest::At;
    EXPECT_EQ(At(h.vp.DIB, 75, 60), 0x0000C0);
    EXPECT_EQ(At(h.vp.DIB, 29, 29), 0x0000C0); // widened by half the brush
    EXPECT_EQ(At(h.vp.DIB, 27, 60), 0xFFFFFF);
    EXPECT_EQ(At(h.vp.DIB, 123, 60), 0xFFFFFF);
    // An oval outline from (150, 40) to (280, 160), grabbed with its rubber band on screen.
    h.vp.setCanvasOp(9);
    h.vp.setColorToUse(0xC00000);
    h.vp.setOvalEnhancement(true);
    ASSERT_TRUE(XDrag(at(150, 40), at(280, 160), [&] { grab("shapes-rubber-band.png"); }));
    EXPECT_EQ(At(h.vp.DIB, 215, 100), 0xFFFFFF); // hollow
    int rim = 0;
    for (int y = 36; y <= 44; ++y)
        rim += At(h.vp.DIB, 215, y) != 0xFFFFFF;
    EXPECT_GE(rim, 2);                          // the top of the rim
    EXPECT_EQ(At(h.vp.DIB, 152, 42), 0xFFFFFF); // the corner of the box stays
    EXPECT_EQ(h.undos(), 2);
    // A rotated oval along the line from (40, 130) to (130, 170), 24 pixels across.
    h.vp.setCanvasOp(10);
    h.vp.setOvalType(1);
    h.vp.setOvalSpanWidth(24);
    h.vp.setColorToUse(0x00A000);
    ASSERT_TRUE(XDrag(at(40, 130), at(130, 170), [&] { grab("shapes-rotated-band.png"); }));
    EXPECT_EQ(At(h.vp.DIB, 85, 150), 0x00A000);
    EXPECT_EQ(At(h.vp.DIB, 40, 170), 0xFFFFFF);
    EXPECT_EQ(h.undos(), 3);
    grab("shapes-drawn.png");
}
