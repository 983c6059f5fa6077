// The canvas on a real X server: the test starts itself again under Xvfb, where the child opens a
// host window with a pattern image at zoom 2 and rulers, lifts a selection and moves it with real
// mouse input (xdotool), grabs the window from the screen and writes down where picDisp and the
// rulers stand. The parent checks the grab's pixels; the grab is kept beside the test as
// viewport-zoom2.png.
#include "app/XvfbChildRun.h"
#include "viewport/ucViewport_testkit.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
const char *kChildEnv = "QUILLORA_VIEWPORT_SCREENSHOT_CHILD";

using apptest::PumpEvents;

QRgb Rgb(int32_t colorref) {
    return qRgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// A press, a move in steps and a release with the left button at screen positions, through xdotool.
bool XDrag(QPoint from, QPoint to) {
    return apptest::XDrag(from, to, 6);
}
} // namespace

TEST(ucViewportScreenshot, ZoomTwoWithRulersAndALiftedSelectionUnderXvfb) {
    if (std::getenv(kChildEnv))
        GTEST_SKIP() << "this is the child";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const apptest::XvfbChildRun run =
        apptest::RunChildUnderXvfb(kChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                   QStringLiteral("ucViewportScreenshotChild.ShowsTheCanvas"), 90000);
    if (run.skipped)
        GTEST_SKIP() << run.skipReason.toStdString();
    ASSERT_TRUE(run.finished) << run.log.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    const QString &log = run.log;

    QFile facts(out.path() + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::ReadOnly)) << log.toStdString();
    const QStringList f = QString::fromUtf8(facts.readAll()).split(QLatin1Char(' '));
    ASSERT_EQ(f.size(), 5);
    const QPoint disp(f[0].toInt(), f[1].toInt()), ruler(f[2].toInt(), f[3].toInt());
    const bool realInput = f[4].trimmed() == QLatin1String("1");
    const QImage shot(out.path() + QStringLiteral("/canvas.png"));
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral("viewport-zoom2.png"));

    // Image pixel (x, y) is the 2 x 2 block at picDisp (2x, 2y).
    auto image = [&](int x, int y) { return shot.pixel(disp + QPoint(2 * x, 2 * y)); };
    using vptest::PatternColor;
    EXPECT_EQ(image(5, 5), Rgb(PatternColor(5, 5)));
    EXPECT_EQ(image(120, 90), Rgb(PatternColor(120, 90)));
    EXPECT_EQ(image(3, 140), Rgb(PatternColor(3, 140)));
    // The selection lifted from image (20, 20)-(59, 49) and moved by (30, 20): its pixels at the
    // new place, a white hole where it was.
    EXPECT_EQ(image(70, 55), Rgb(PatternColor(40, 35))) << "real input: " << realInput;
    EXPECT_EQ(image(25, 25), qRgb(255, 255, 255));
    EXPECT_EQ(image(45, 25), qRgb(255, 255, 255));
    // The rulers: light cyan with grey marks.
    int cyan = 0, grey = 0;
    for (int x = 0; x < 300; ++x) {
        const QRgb c = shot.pixel(ruler + QPoint(x, 1));
        cyan += c == qRgb(192, 255, 255);
        grey += c == qRgb(128, 128, 128);
    }
    EXPECT_GT(cyan, 200);
    EXPECT_GT(grey, 10);
    // The workspace colour around, under the vertical ruler's end.
    EXPECT_EQ(shot.pixel(disp - QPoint(1, 1)), qRgb(128, 128, 128));
}

TEST(ucViewportScreenshotChild, ShowsTheCanvas) {
    const char *outDir = std::getenv(kChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by the screenshot test";
    vptest::Host h(420, 320);
    h.vp.setShowRulers(true);
    h.load(300, 200);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.setCanvasOp(11);
    PumpEvents(600);
    QWidget *win = h.form.window();
    win->raise();
    win->activateWindow();
    PumpEvents(300);
    QWidget *disp = h.vp.picDisp.widget();
    // Lift image (20, 20)-(59, 49), then move it by (30, 20) image pixels, with the real pointer.
    const QPoint g0 = disp->mapToGlobal(QPoint(0, 0));
    bool real = XDrag(g0 + QPoint(40, 40), g0 + QPoint(119, 99));
    real = real && h.vp.RegionMoveReady();
    if (real)
        real = XDrag(g0 + QPoint(60, 60), g0 + QPoint(120, 100));
    if (!real || !h.vp.RegionPastedOrMoved()) {
        // Without xdotool (or a pointer the server would not move), the same through the handlers.
        h.vp.setCanvasOp(20);
        h.vp.setCanvasOp(11);
        h.drag(40, 40, 119, 99);
        h.drag(60, 60, 120, 100);
        real = false;
    }
    PumpEvents(400);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap shot = screen->grabWindow(win->winId());
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/canvas.png")));
    const QPoint d = disp->mapTo(win, QPoint(0, 0));
    const QPoint r = h.vp.picRulerHor.widget()->mapTo(win, QPoint(0, 0));
    QFile facts(QString::fromLocal8Bit(outDir) + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
    facts.write(QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(d.x())
                    .arg(d.y())
                    .arg(r.x())
                    .arg(r.y())
                    .arg(real ? 1 : 0)
                    .toUtf8());
}
