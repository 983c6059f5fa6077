// File > Open on a real X server: the test starts itself again under Xvfb, where the child shows
// the main window, presses the toolbar's Open button and works the open dialog as a user would:
// it clicks a picture in the file list, grabs the dialog with its preview pane from the screen and
// writes down the pane's fact lines, then opens the picture. The grab is kept beside the test as
// open-dialog-preview.png.
#include "app/XvfbChildRun.h"
#include "controls/RegisterControlsWindows.h"
#include "controls/basQvDialogExHook.h"
#include "controls/frmQvDialogEx.h"
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {
// Runs one scenario in two processes: the parent test starts the child through RunChildUnderXvfb,
// and the child leaves dialog.png and facts.txt in a folder that the parent then checks. This
// variable links them: its presence marks the child, and its value is the output folder. The order
// of the lines in facts.txt is the contract between the two, so a change to one side needs the
// other changed too.
const char *kOpenChildEnv = "QUILLORA_OPEN_SCREENSHOT_CHILD";

// Runs ms / 10 rounds, each handling events and then sleeping 10 ms, so 500 gives 50 rounds and at
// least half a second. Values below 10 do nothing.
void PumpFor(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}
} // namespace

TEST(OpenDialogScreenshot, FileOpenShowsThePreviewOfTheSelectedPicture) {
    if (std::getenv(kOpenChildEnv))
        GTEST_SKIP() << "this is the child";
    // Has to live to the end of the test: the child's files are read from it and go with it.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const apptest::XvfbChildRun run =
        apptest::RunChildUnderXvfb(kOpenChildEnv, out.path(), QStringLiteral("1280x1024x24"),
                                   QStringLiteral("OpenDialogScreenshotChild.*"), 90000);
    if (run.skipped)
        GTEST_SKIP() << run.skipReason.toStdString();
    ASSERT_TRUE(run.finished) << run.log.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    const QString &log = run.log;

    QFile facts(out.path() + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::ReadOnly)) << log.toStdString();
    const QStringList lines = QString::fromUtf8(facts.readAll()).split(QLatin1Char('\n'));
    // Six facts are needed because lines[5] is read below; the final newline adds an empty seventh
    // entry.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("120 x 80  Pixels"));
    EXPECT_EQ(lines[1], QStringLiteral("Actual color depth 24 BPP"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("  Bytes")));
    EXPECT_EQ(lines[3], QStringLiteral("pane right of list: 1"));
    EXPECT_EQ(lines[4], QStringLiteral("opened: 1"));
    const QImage shot(out.path() + QStringLiteral("/dialog.png"));
    ASSERT_FALSE(shot.isNull());
    // Saved before the pixel counts, so the picture is there to look at when they fail.
    shot.save(QStringLiteral("open-dialog-preview.png"));
    // The thumbnail is on screen: the picture's blue and yellow halves inside the pane.
    const QStringList pane = lines[5].split(QLatin1Char(' '));
    ASSERT_EQ(pane.size(), 4);
    // The box is in the dialog's coordinates, which serve as pixel positions in the grab because
    // the grab is of the dialog's own window.
    const QRect box(pane[0].toInt(), pane[1].toInt(), pane[2].toInt(), pane[3].toInt());
    int blue = 0, yellow = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            // The limits leave room for colours blended by scaling. The stripe the child draws has
            // green 128, so it counts as neither blue nor yellow.
            if (qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) > 200)
                ++blue;
            if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 40)
                ++yellow;
        }
    // Unscaled, each half is 60 x 80 = 4800 pixels before the stripe, so 1000 still passes for a
    // reduced thumbnail.
    EXPECT_GT(blue, 1000);
    EXPECT_GT(yellow, 1000);
}

namespace {
class OpenDialogScreenshotChild : public shelltest::ShellTest {};
} // namespace

TEST_F(OpenDialogScreenshotChild, WorksTheOpenDialog) {
    const char *outDir = std::getenv(kOpenChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by the screenshot test";
    const QString dir = QString::fromLocal8Bit(outDir);
    QImage img(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            img.setPixel(x, y, x < 60 ? qRgb(0, 0, 255) : qRgb(255, 255, 0));
    img.setPixel(0, 0, qRgb(1, 2, 3)); // more colours than a palette of two
    // With blue, yellow and the corner pixel these 256 different colours make 259, more than an
    // 8-bit palette holds. The last step, i = 299, sets (59, 42) to (43, 128, 212).
    for (int i = 0; i < 300; ++i)
        img.setPixel(i % 120, 40 + i / 120, qRgb(i % 256, 128, 255 - i % 256));
    // The name is appended directly, so gDataFolder must end in a separator. The same string is
    // later compared with gFileToOpen.
    const QString picture = gDataFolder + QStringLiteral("sample.png");
    ASSERT_TRUE(img.save(picture, "PNG"));
    gGdiPlusAvailable = true;
    gShowPreview = -1;
    gShowPreviewTransparency = 0;
    ui::DialogService::Reset();
    RegisterControlsWindows();

    frmQvMainPro w;
    w.Load();
    w.Move(0, 0, 12000, 9000);
    w.Show();
    PumpFor(500);

    QString text;
    // Runs while Click() below is still in progress, which is why it may capture locals by
    // reference. A failing ASSERT in here leaves only the lambda, not the test.
    ui::DialogService::setFileDialogDriver([&](QFileDialog &d, const ui::FileDialogRequest &) {
        d.setDirectory(gDataFolder);
        bool picked = false;
        // The dialog's file model fills in the background, so the view and the file are looked up
        // afresh in each round until the row appears.
        for (int i = 0; i < 300 && !picked; ++i) {
            PumpFor(10);
            QAbstractItemView *v = nullptr;
            for (QAbstractItemView *c : d.findChildren<QAbstractItemView *>())
                if (c->isVisible() && (c->objectName() == QLatin1String("listView") ||
                                       c->objectName() == QLatin1String("treeView")))
                    v = c;
            if (!v || !v->model())
                continue;
            const QModelIndexList hit =
                v->model()->match(v->model()->index(0, 0, v->rootIndex()), Qt::DisplayRole,
                                  QStringLiteral("sample.png"), 1, Qt::MatchExactly);
            if (!hit.isEmpty()) {
                v->setCurrentIndex(hit.front());
                picked = true;
            }
        }
        // Gives the pane time to load and paint the picture before its captions are read and the
        // screen is grabbed.
        PumpFor(800);
        frmQvDialogEx *pane = basQvDialogExHook::gPreviewForm;
        ASSERT_NE(pane, nullptr);
        QAbstractItemView *list = nullptr;
        for (QAbstractItemView *c : d.findChildren<QAbstractItemView *>())
            if (c->isVisible() && (c->objectName() == QLatin1String("listView") ||
                                   c->objectName() == QLatin1String("treeView")))
                list = c;
        // mapTo needs the dialog to be an ancestor, so this relies on the pane being embedded in
        // it.
        const QPoint paneAt = pane->window()->mapTo(&d, QPoint(0, 0));
        const QPoint listAt = list ? list->mapTo(&d, QPoint(0, 0)) : QPoint();
        // Without a visible list this is false and is written as 0, which the parent rejects.
        const bool right = list && paneAt.x() >= listAt.x() + list->width();
        const QWidget *box = pane->picPreview.widget();
        const QPoint boxAt = box->mapTo(&d, QPoint(0, 0));
        text = pane->lblPicSize.Caption() + QLatin1Char('\n') + pane->lblPicColorDepth.Caption() +
               QLatin1Char('\n') + pane->lblFileSize.Caption() + QLatin1Char('\n') +
               QStringLiteral("pane right of list: %1\n").arg(right);
        QScreen *screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->grabWindow(d.winId()).save(dir + QStringLiteral("/dialog.png")));
        text +=
            QStringLiteral("%1 %2 %3 %4").arg(boxAt.x()).arg(boxAt.y()).arg(box->width()).arg(box->height());
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog &>(d).accept();
    });
    // The text is read straight after, so Click() must not return before the dialog has closed.
    w.toolbar.cmdOpen.Click();
    const QStringList parts = text.split(QLatin1Char('\n'));
    ASSERT_EQ(parts.size(), 5) << text.toStdString();
    // Whether the picture was opened is known only now, so that line is inserted before the box,
    // which moves from parts[4] to the parent's lines[5].
    QString all = parts.mid(0, 4).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                  QStringLiteral("opened: %1\n").arg(gFileToOpen == picture) + parts[4] + QLatin1Char('\n');
    QFile facts(dir + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
    facts.write(all.toUtf8());
    ui::DialogService::Reset();
    w.Unload();
    // Must come before _Exit, which runs no destructors: the facts still in QFile's buffer would
    // be lost, and fflush covers only C streams.
    facts.close();
    // The child's work is done and written down. Its teardown of the X connection with the file
    // dialog's folder watcher now and then fails inside Qt, so the child leaves at once.
    std::fflush(nullptr);
    // The exit code carries failed EXPECTs and the lambda's ASSERTs to the parent, which requires
    // 0.
    std::_Exit(HasFailure() ? 1 : 0);
}
