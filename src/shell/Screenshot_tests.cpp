// The main window on a real X server: the test starts itself again under Xvfb, where the child
// shows the main frame window, grabs it from the screen and writes down its title and menu bar.
#include "shell/ShellTestSupport.h"
#include "shell/frmQvMainPro.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <cstdlib>

namespace {
const char *kChildEnv = "QUILLORA_SCREENSHOT_CHILD";

void Pump(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}
} // namespace

TEST(Screenshot, MainWindowUnderXvfbShowsItsTitleAndMenuBar) {
    if (std::getenv(kChildEnv))
        GTEST_SKIP() << "this is the child";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), out.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                   QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=ScreenshotChild.ShowsTheMainWindow")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    if (log.contains(QStringLiteral("could not connect to display")) ||
        log.contains(QStringLiteral("Could not load the Qt platform plugin")))
        GTEST_SKIP() << "no X server could be started: " << log.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << log.toStdString();

    QFile facts(out.path() + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::ReadOnly)) << log.toStdString();
    const QStringList lines = QString::fromUtf8(facts.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Quillora"));
    EXPECT_EQ(lines[1],
              QStringLiteral("&File|&Icon Editor|&Animated GIF|Digi&Photo|&Edit|&Rotate|Te&xt|Effe&cts|"
                             "&Layer|Resi&ze|&BPP|I&nquiry|&Options|&Windows|&Help"));
    const QImage shot(out.path() + QStringLiteral("/main.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 200);
    // The menu bar's strip is drawn: the grab is not one flat colour.
    const QRgb first = shot.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < std::min(shot.height(), 40) && !varied; ++y)
        for (int x = 0; x < shot.width() && !varied; ++x)
            varied = shot.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

namespace {
class ScreenshotChild : public shelltest::ShellTest {};
} // namespace

TEST_F(ScreenshotChild, ShowsTheMainWindow) {
    const char *outDir = std::getenv(kChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by the screenshot test";
    frmQvMainPro w;
    w.Load();
    w.Move(0, 0, 9000, 6000);
    w.Show();
    Pump(800);
    QWidget *win = w.window();
    ASSERT_NE(win, nullptr);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap shot = screen->grabWindow(win->winId());
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/main.png")));
    QStringList titles;
    if (QMenuBar *bar = w.existingMenuBar())
        for (QAction *a : bar->actions())
            if (a->isVisible())
                titles << a->text();
    QFile facts(QString::fromLocal8Bit(outDir) + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
    facts.write(
        (win->windowTitle() + QStringLiteral("\n") + titles.join(QLatin1Char('|')) + QStringLiteral("\n"))
            .toUtf8());
    w.Unload();
}
