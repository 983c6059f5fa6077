// The main window on a real X server: the test starts itself again under Xvfb, where the child
// shows the main frame window at its minimum size, grabs it from the screen and writes down its
// title, its menu bar and where its bars and status panels stand. The grab is kept beside the test
// as main-window-minimum.png, and the program's icon as program-icon.png.
#include "app/XvfbChildRun.h"
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/ShellPictures.h"
#include "shell/mainwindow/frmQvMainPro.h"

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
#include <map>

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
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const apptest::XvfbChildRun run =
        apptest::RunChildUnderXvfb(kChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                   QStringLiteral("ScreenshotChild.ShowsTheMainWindow"), 60000);
    if (run.skipped)
        GTEST_SKIP() << run.skipReason.toStdString();
    ASSERT_TRUE(run.finished) << run.log.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    const QString &log = run.log;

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
    shot.save(QStringLiteral("main-window-minimum.png"));
    EXPECT_EQ(shot.width(), 800); // 12000 twips

    // Rectangles in window pixels: x, y, width, height, visible.
    std::map<QString, QRect> r;
    std::map<QString, bool> shown;
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(' '));
        if (f.size() != 6)
            continue;
        r[f[0]] = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        shown[f[0]] = f[5] == QLatin1String("1");
    }
    const QRect tb = r[QStringLiteral("picToolBar")], pr = r[QStringLiteral("Progress")],
                pal = r[QStringLiteral("picContainerLeft")], sb = r[QStringLiteral("picStatusBar")];
    // The toolbar across the top, the progress strip right under it, the palette on the left
    // between the strip and the status bar, the status bar along the bottom.
    EXPECT_EQ(tb.height(), 37);
    EXPECT_EQ(tb.width(), shot.width());
    EXPECT_EQ(pr.top(), tb.bottom() + 1);
    EXPECT_EQ(pr.height(), 8);
    EXPECT_EQ(pr.width(), tb.width());
    EXPECT_EQ(pal.left(), 0);
    EXPECT_EQ(pal.top(), pr.bottom() + 1);
    EXPECT_EQ(pal.width(), 140);
    EXPECT_EQ(pal.bottom() + 1, sb.top());
    EXPECT_EQ(sb.height(), 24);
    EXPECT_EQ(sb.bottom() + 1, shot.height());
    EXPECT_EQ(sb.width(), shot.width());
    // Six panels, left to right, panel 5 flush right and panel 4 kept clear of it.
    for (int i = 0; i <= 5; ++i) {
        const QString name = QStringLiteral("picStatusPanel(%1)").arg(i);
        ASSERT_TRUE(shown[name]) << i;
        EXPECT_TRUE(sb.contains(r[name])) << i;
        if (i > 0) {
            EXPECT_GT(r[name].left(), r[QStringLiteral("picStatusPanel(%1)").arg(i - 1)].right()) << i;
        }
    }
    EXPECT_EQ(r[QStringLiteral("picStatusPanel(5)")].right(), sb.right());
    EXPECT_NEAR(r[QStringLiteral("picStatusPanel(4)")].right() + 1,
                sb.right() + 1 - r[QStringLiteral("picStatusPanel(5)")].width() - (50 + 30) / 15.0, 1.5);
    EXPECT_FALSE(shown[QStringLiteral("picContainer(8)")]); // the rotate buttons need more than 14000
    // Every menu title on the bar at the minimum width, none behind the overflow button.
    ASSERT_TRUE(r.count(QStringLiteral("menuOverflow")));
    EXPECT_FALSE(shown[QStringLiteral("menuOverflow")]);
    QImage(out.path() + QStringLiteral("/icon.png")).save(QStringLiteral("program-icon.png"));

    // The bars are drawn: neither the toolbar nor the palette is one flat colour.
    const auto varied = [&shot](const QRect &area) {
        const QRgb first = shot.pixel(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != first)
                    return true;
        return false;
    };
    EXPECT_TRUE(varied(tb.intersected(shot.rect())));
    EXPECT_TRUE(varied(pal.intersected(shot.rect())));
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
    w.Move(0, 0, 11000, 8000); // raised to the minimum size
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
    QString text =
        win->windowTitle() + QStringLiteral("\n") + titles.join(QLatin1Char('|')) + QStringLiteral("\n");
    const auto place = [&](const QString &name, const ui::Control &c) {
        const QWidget *cw = c.widget();
        const QPoint at = cw->mapTo(win, QPoint(0, 0));
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(name)
                    .arg(at.x())
                    .arg(at.y())
                    .arg(cw->width())
                    .arg(cw->height())
                    .arg(cw->isVisibleTo(win) ? 1 : 0);
    };
    place(QStringLiteral("picToolBar"), w.picToolBar);
    place(QStringLiteral("Progress"), w.Progress);
    place(QStringLiteral("picContainerLeft"), w.picContainerLeft);
    place(QStringLiteral("picStatusBar"), w.picStatusBar);
    for (int16_t i = 0; i <= 5; ++i)
        place(QStringLiteral("picStatusPanel(%1)").arg(i), w.picStatusPanel(i));
    place(QStringLiteral("picContainer(8)"), w.toolbar.picContainer(8));
    // The menu bar's overflow button: shown only when a title did not fit.
    const QWidget *overflow = w.menuBar()->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
    text += QStringLiteral("menuOverflow 0 0 0 0 %1\n").arg(overflow && overflow->isVisibleTo(win) ? 1 : 0);
    ShellPictures::ProgramIcon(64).save(QString::fromLocal8Bit(outDir) + QStringLiteral("/icon.png"));
    QFile facts(QString::fromLocal8Bit(outDir) + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
    facts.write(text.toUtf8());
    w.Unload();
}
