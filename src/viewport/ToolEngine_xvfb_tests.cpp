// A brush stroke painted with real mouse events: the test starts itself again under Xvfb, where the
// child shows a canvas in a real window, drives the pointer with xdotool (press, drag, release) and
// finds the stroke in the image. The child keeps a grab of the window as brush-stroke.png in the
// folder named by QUILLORA_STROKE_SHOT when that is set. A second child fills a framed box and
// prints a stamp with real clicks; its grab is kept beside the test as fill-and-stamp.png.
#include "app/XvfbChildRun.h"
#include "viewport/ucViewport_testkit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Set in the child's environment: the parent test skips when it finds the variable, so the child
// cannot start a further child, and the child test skips without it.
const char *kChildEnv = "QUILLORA_STROKE_CHILD";

void Pump(int ms) {
    // Each round also sleeps 10 ms, so Pump(300) lasts at least about 300 ms; a value under 10
    // does nothing.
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
    // Waiting with Pump instead of a blocking wait lets the canvas, which lives in this same
    // process, receive the events xdotool sends. The 100 ms afterwards give late ones time to
    // arrive.
    while (p.state() != QProcess::NotRunning)
        Pump(20);
    Pump(100);
    return p.exitCode() == 0;
}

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
    // xdotool moves the pointer of an X server, so the child needs Qt's xcb platform even if the
    // parent runs on another.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    // The option -a lets xvfb-run pick a free display number, so parallel runs do not collide.
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                   QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=BrushStrokeChild.PaintsWithTheMouse")});
    ASSERT_TRUE(p.waitForFinished(90000));
    const QString log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    // A machine that cannot start an X server says nothing about the painting, so this is checked
    // before the exit code and leads to a skip.
    if (log.contains(QStringLiteral("could not connect to display")) ||
        log.contains(QStringLiteral("Could not load the Qt platform plugin")))
        GTEST_SKIP() << "no X server could be started: " << log.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << log.toStdString();
    // The exit code alone would not do: a child that skipped its test, or whose filter matched
    // none, also ends with 0.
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
    // The window has to be up before mapToGlobal is asked, since xdotool works with screen
    // positions.
    Pump(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    const QPoint a = view->mapToGlobal(QPoint(40, 60)), b = view->mapToGlobal(QPoint(200, 100));
    auto n = [](int v) { return QString::number(v); };
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), n(a.x()), n(a.y())}));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // Eight steps of 20 by 5 pixels make separate moves, so the check below also covers the
    // joining of points between them.
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), n(a.x() + (b.x() - a.x()) * i / 8),
                             n(a.y() + (b.y() - a.y()) * i / 8)}));
    ASSERT_TRUE(Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    Pump(300);
    // The stroke runs from image pixel (40, 60) to (200, 100): every column between holds it.
    for (int x = 45; x <= 195; x += 10) {
        // For x = 45 the line is at 60 + 5 * 40 / 160 = 61, so rows 57 to 65 are searched. The
        // brush is 7 pixels wide and reaches 3 either side of its centre; 4 allows one more for
        // rounding.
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

namespace {
// Here the value matters as well as the presence: it is the folder where the child saves its
// picture.
const char *kFillStampEnv = "QUILLORA_FILLSTAMP_CHILD";
}

TEST(FillAndStampUnderXvfb, RealClicksFillTheBoxAndPrintTheStamp) {
    if (std::getenv(kFillStampEnv))
        GTEST_SKIP() << "this is the child";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    // The folder is deleted with this object, so the picture is saved again in the working
    // directory before the test ends.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const apptest::XvfbChildRun run =
        apptest::RunChildUnderXvfb(kFillStampEnv, out.path(), QStringLiteral("1024x768x24"),
                                   QStringLiteral("FillAndStampChild.ClicksWithTheMouse"), 90000);
    if (run.skipped)
        GTEST_SKIP() << run.skipReason.toStdString();
    ASSERT_TRUE(run.finished) << run.log.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.log.toStdString();
    const QImage shot(out.path() + QStringLiteral("/fill-and-stamp.png"));
    // The child saves the picture as its last step, so a readable file shows that it got that far.
    ASSERT_FALSE(shot.isNull()) << run.log.toStdString();
    shot.save(QStringLiteral("fill-and-stamp.png"));
}

TEST(FillAndStampChild, ClicksWithTheMouse) {
    const char *outDir = std::getenv(kFillStampEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by FillAndStampUnderXvfb";
    constexpr int32_t kWhite = 0xFFFFFF, kBlue = 0xC00000, kRed = 0x0000E0;
    vptest::Host h(400, 300);
    // A white image with a black frame around (40, 40) - (159, 139).
    h.load(300, 200, [](int32_t x, int32_t y) {
        // The frame is one pixel thick and encloses 120 x 100 = 12000 pixels, columns 40 to 159
        // and rows 40 to 139.
        const bool onFrame =
            ((x == 39 || x == 160) && y >= 39 && y <= 140) || ((y == 39 || y == 140) && x >= 39 && x <= 160);
        return onFrame ? 0 : kWhite;
    });
    // The stamp is a disc of radius 10 around (12, 12). Outside it the stamp is black and the mask
    // white, the pair that leaves the image alone.
    vptest::Fill(h.vp.DIBStamp, 24, 24, [](int32_t x, int32_t y) {
        return (x - 12) * (x - 12) + (y - 12) * (y - 12) <= 100 ? kRed : 0;
    });
    vptest::Fill(h.vp.DIBStampMask, 24, 24, [](int32_t x, int32_t y) {
        return (x - 12) * (x - 12) + (y - 12) * (y - 12) <= 100 ? 0 : kWhite;
    });
    int undo = 0;
    h.vp.NotifyToPrepareUndo.connect([&undo] { ++undo; });
    uitest::showActive(h.form);
    Pump(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    auto n = [](int v) { return QString::number(v); };
    // An ASSERT in here leaves only the lambda, so the checks after the click still run and
    // report.
    auto clickAt = [&](int x, int y) {
        const QPoint p = view->mapToGlobal(QPoint(x, y));
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), n(p.x()), n(p.y())}));
        ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        Pump(200);
    };
    // A cross hatch in blue inside the frame.
    h.vp.setCanvasOp(2);
    h.vp.setColorToUse(kBlue);
    h.vp.setFillPattern(7);
    clickAt(100, 90);
    EXPECT_EQ(undo, 1);
    int blue = 0, white = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 40; x < 160; ++x) {
            const int32_t c = vptest::At(h.vp.DIB, x, y);
            blue += c == kBlue, white += c == kWhite;
            // No third colour may occur inside the frame, so a blended edge between pattern and
            // ground fails the test.
            ASSERT_TRUE(c == kBlue || c == kWhite) << x << "," << y;
        }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(white, 5000);
    EXPECT_EQ(vptest::At(h.vp.DIB, 20, 20), kWhite);
    EXPECT_EQ(vptest::At(h.vp.DIB, 200, 160), kWhite);
    // The frame bounds the fill and has to stay black itself.
    EXPECT_EQ(vptest::At(h.vp.DIB, 39, 90), 0);
    // The round stamp centred where the pointer is, outside the box.
    h.vp.setCanvasOp(13);
    clickAt(230, 100);
    EXPECT_EQ(undo, 2);
    EXPECT_EQ(vptest::At(h.vp.DIB, 230, 100), kRed);
    // The disc covers columns 220 to 240 on row 100, so 221 lies just inside its left edge. Column
    // 245 is beyond the 24-pixel stamp, which ends at 241.
    EXPECT_EQ(vptest::At(h.vp.DIB, 221, 100), kRed);
    EXPECT_EQ(vptest::At(h.vp.DIB, 218, 88), kWhite); // the stamp's transparent corner
    EXPECT_EQ(vptest::At(h.vp.DIB, 245, 100), kWhite);
    Pump(200);
    QGuiApplication::primaryScreen()
        ->grabWindow(h.form.window()->winId())
        .save(QString::fromLocal8Bit(outDir) + QStringLiteral("/fill-and-stamp.png"));
}
