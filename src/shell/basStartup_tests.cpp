// The start-up's data folder and the end of the program: the data folder is made where it is
// missing and never replaced by the program's folder; the common-dialog object is there as soon as
// the main window is; every way out of the main window leaves the event loop; the end, begun with
// the main window's unload, makes no window and lets every window go before main returns; the colour-depth
// reminder follows the bits a screen pixel occupies; the application's set-up lets every pointer
// motion of a quick drag through.
#include "shell/InstanceChannel.h"
#include "shell/ShellTestSupport.h"
#include "shell/basStartup.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "app/WindowRegistry.h"
#include "app/XvfbChildRun.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "platform/ui/App.h"
#include "platform/ui/forms/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>

namespace {

class StartupTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetProgramEnd();
        gGdiPlusAvailable = false;
        gFreeImageAvailable = false;
    }
    void TearDown() override {
        ShellTest::TearDown();
        ResetProgramEnd();
    }
    static int mode(const QString &path) {
        struct stat st {};
        return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
};

} // namespace

TEST_F(StartupTest, AMissingDataHomeIsMadeWithItsParents) {
    // A new account: no ~/.local/share yet.
    const QString home = dir.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    const QString dataHome = home + QStringLiteral("/.local/share");
    const QString data = ChooseDataFolder(dataHome);
    EXPECT_EQ(data, dataHome + QStringLiteral("/Brackwell/"));
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(mode(home + QStringLiteral("/.local")), 0700);
    EXPECT_EQ(mode(dataHome + QStringLiteral("/Brackwell")), 0700);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    // An existing folder is taken as it is.
    EXPECT_EQ(ChooseDataFolder(dataHome + QStringLiteral("/")), data);
}

TEST_F(StartupTest, ADataFolderThatCannotBeMadeIsReportedOnceAndNothingIsWritten) {
    // A file where a folder level should be: the folder cannot be made, even by root.
    const QString blocker = makeFile(QStringLiteral("blocker"));
    for (const QString &dataHome :
         {blocker + QStringLiteral("/share"), QString(), QStringLiteral("relative")}) {
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        EXPECT_TRUE(ChooseDataFolder(dataHome).isEmpty()) << dataHome.toStdString();
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        EXPECT_TRUE(ui::MsgBoxService::Log()[0].prompt.contains(QStringLiteral("cannot be created")));
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));

    // The settings and the report then go nowhere: not the program folder, not the current one.
    gDataFolder.clear();
    EXPECT_TRUE(SettingsFilePath().isEmpty());
    const QStringList places = {ui::App::Path() + QStringLiteral("/Quillora.ini"),
                                QDir::current().filePath(QStringLiteral("Quillora.ini"))};
    for (const QString &p : places)
        ASSERT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    {
        frmQvMainPro w;
        w.Load();
        w.Unload();
    }
    for (const QString &p : places)
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
}

// The start-up lets the user's input in for a moment after the main window has come (the splash's
// last second), and a window opened from the menus then, a modal one holding the start-up until it
// closes, shows its file dialogs through the common-dialog object.
TEST_F(StartupTest, TheCommonDialogIsThereWhileTheStartUpStillWaits) {
    InstanceChannel::setEndpointFolder(dir.path());
    SetSplashWaits(0, 1);
    bool mainSeen = false;
    clsQvDialog *whileWaiting = nullptr;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!mainSeen && MainWindow() && MainWindow()->Visible()) {
            mainSeen = true;
            whileWaiting = gDialog;
        }
    });
    look.start();
    const StartupResult result = Main();
    look.stop();
    EXPECT_EQ(result, StartupResult::Running);
    EXPECT_TRUE(mainSeen);
    EXPECT_NE(whileWaiting, nullptr);
    // The same object afterwards: a window that holds it keeps a live one.
    EXPECT_EQ(gDialog, whileWaiting);
    if (MainWindow())
        MainWindow()->Unload();
    EXPECT_EQ(gDialog, nullptr); // released with the main window
    ReleaseStartupObjects();
    SetSplashWaits(2, 1);
    InstanceChannel::setEndpointFolder(QString());
}

// The main window's close box pressed while the start-up still waits out its splash time: the close
// waits for the start-up's pump, so the wait ends at once; the close is then carried out and the
// program ends. A wait of ten minutes would otherwise hold it (a guard ends it after 30 s).
TEST_F(StartupTest, ACloseDuringTheStartUpsWaitEndsTheWait) {
    InstanceChannel::setEndpointFolder(dir.path());
    SetSplashWaits(0, 600);
    bool closed = false, guardFired = false;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!closed && MainWindow() && MainWindow()->Visible()) {
            closed = true;
            MainWindow()->window()->close();
        }
    });
    look.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        RequestProgramEnd();
    });
    guard.start(30000);
    const StartupResult result = Main();
    look.stop();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(guardFired) << "the start-up waited out its time with the close waiting";
    if (result == StartupResult::Running) {
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
    guard.stop();
    EXPECT_FALSE(guardFired);
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_TRUE(!MainWindow() || !MainWindow()->IsLoaded());
    ReleaseStartupObjects();
    SetSplashWaits(2, 1);
    InstanceChannel::setEndpointFolder(QString());
}

TEST_F(StartupTest, FileExitLeavesTheEventLoop) {
    // The main window is on screen when the event loop runs; choosing File > Exit must end the loop
    // (a refused quit would leave the process idle with every window hidden).
    frmQvMainPro w;
    w.Show();
    ASSERT_TRUE(w.Visible());
    QTimer::singleShot(0, [&] { w.mnuFileExit.Click(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); }); // the loop did not end
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(QFileInfo::exists(ini())); // the shut-down steps ran first
}

TEST_F(StartupTest, TheCloseBoxLeavesTheEventLoopToo) {
    frmQvMainPro w;
    w.Show();
    QTimer::singleShot(0, [&] { w.window()->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_FALSE(w.IsLoaded());
}

// The windows kept for showing again (the file browser, the slide show) and the document windows
// the registry still holds go at the program's end while the application object still exists, not
// after it with the statics they release into (the graphics layer's, the object tables).
TEST_F(StartupTest, TheEndReleasesTheWindowsKept) {
    struct Kept : ui::Form {
        bool &gone;
        explicit Kept(bool &g) : Form(QStringLiteral("frmKept")), gone(g) {}
        ~Kept() override { gone = true; }
    };
    struct KeptDocument : shelltest::FakeDocument {
        bool &gone;
        explicit KeptDocument(bool &g) : gone(g) {}
        ~KeptDocument() override { gone = true; }
    };
    bool gone = false, documentGone = false;
    WindowRegistry::setFormFactory(QStringLiteral("frmKept"),
                                   [&gone] { return std::make_unique<Kept>(gone); });
    WindowRegistry::setDocumentFactory(
        [&documentGone] { return std::make_unique<KeptDocument>(documentGone); });
    ui::Form *kept = WindowRegistry::ShowModeless(QStringLiteral("frmKept"));
    ASSERT_NE(kept, nullptr);
    kept->Unload(); // as the main window's unload leaves it
    // A document window that came after the main window's unload had let the others go.
    ASSERT_EQ(CreateDocumentWindow(), 0);
    ASSERT_TRUE(gDocWindows[0] && gDocWindows[0]->IsLoaded());
    gDocWindows[0]->Unload();
    ASSERT_FALSE(gone);
    ASSERT_FALSE(documentGone);
    ReleaseStartupObjects();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(documentGone);
    EXPECT_TRUE(gDocWindows.empty());
}

// The program's end begins with the main window's unload, once nothing can cancel it: a close
// answered No leaves the program running and making windows; from Yes on the registry makes none.
TEST_F(StartupTest, TheEndBeginsWithTheMainWindowsUnload) {
    frmQvMainPro w;
    w.Show();
    ASSERT_EQ(AllocDocumentSlot(), 0);
    gDocSlots[0].Dirty = -1;
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_FALSE(w.Unload());
    EXPECT_FALSE(ui::App::Ending());
    EXPECT_FALSE(ProgramEndRequested());
    ASSERT_NE(ShowDocumentInSlot(0, QStringLiteral("doc")), nullptr);
    gDocSlots[0].Dirty = -1;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    EXPECT_TRUE(w.Unload());
    EXPECT_TRUE(ui::App::Ending());
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_TRUE(gDocWindows.empty());
    EXPECT_EQ(CreateDocumentWindow(), 0);
    EXPECT_TRUE(gDocWindows.empty() || !gDocWindows[0]) << "a document window was made after the end began";
    EXPECT_EQ(ui::MsgBoxService::PendingAnswers(), 0u);
    ReleaseStartupObjects();
}

TEST_F(StartupTest, TheColourDepthReminderFollowsTheBitsAPixelOccupies) {
    gRemindColorSetting = -1;
    frmQvMainPro w;
    // An ordinary X display: depth 24 in 32-bit pixels, no reminder.
    w.RemindColorDepthFor(ScreenBitsPerPixelOfDepth(24));
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    // A 16-bit display: the reminder.
    w.RemindColorDepthFor(ScreenBitsPerPixelOfDepth(16));
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxService::Log()[0].prompt.startsWith(
        QStringLiteral("Your current display setting in Windows is below 32-bit True Color.")));
    gRemindColorSetting = 0;
    w.RemindColorDepthFor(16);
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 1u);
    gRemindColorSetting = -1;
}

namespace {
const char *kMotionChildEnv = "QUILLORA_SETUP_MOTION_CHILD";
}

// The application as the real program sets it up follows every pointer motion of a quick drag, also
// the ones that wait in the window system's queue together: the test starts itself again under
// Xvfb, where the child's application is the X11 platform's (which merges queued motions unless told
// otherwise), sets it up as main does and lets a plain window take a drag sent while its event loop
// stands still.
TEST(ApplicationSetUp, AQuickDragReachesAWindowWithEveryMotionUnderXvfb) {
    apptest::ExpectChildPassesUnderXvfb(kMotionChildEnv, QStringLiteral("1"), QStringLiteral("640x480x24"),
                                        QStringLiteral("ApplicationSetUpChild.*"));
}

TEST(ApplicationSetUpChild, TakesEveryMotionOfAQuickDrag) {
    if (!std::getenv(kMotionChildEnv))
        GTEST_SKIP() << "runs only under Xvfb, started by ApplicationSetUp";
    SetUpApplication();
    struct Pad : QWidget {
        QStringList seen;
        void note(const char *what, const QMouseEvent *e) {
            seen << QStringLiteral("%1 %2,%3")
                        .arg(QLatin1String(what))
                        .arg(e->position().toPoint().x())
                        .arg(e->position().toPoint().y());
        }
        void mousePressEvent(QMouseEvent *e) override { note("press", e); }
        void mouseMoveEvent(QMouseEvent *e) override {
            if (e->buttons() & Qt::LeftButton)
                note("drag", e);
        }
        void mouseReleaseEvent(QMouseEvent *e) override { note("release", e); }
    } pad;
    pad.setGeometry(0, 0, 300, 300);
    pad.show();
    for (int i = 0; i < 200 && !(pad.windowHandle() && pad.windowHandle()->isExposed()); ++i)
        apptest::PumpEvents(20);
    ASSERT_TRUE(pad.windowHandle() && pad.windowHandle()->isExposed());
    apptest::PumpEvents(200);
    QStringList args;
    auto at = [&](const char *what, int x, int y) {
        const QPoint g = pad.mapToGlobal(QPoint(x, y));
        args << QLatin1String(what) << QString::number(g.x()) << QString::number(g.y());
    };
    // A V: the press, two motions and the release in one command, sent while the event loop stands
    // still, so that all of it waits in the queue when the loop goes on.
    at("mousemove", 20, 20);
    args << QStringLiteral("mousedown") << QStringLiteral("1");
    at("mousemove", 150, 250);
    at("mousemove", 280, 20);
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0);
    apptest::PumpEvents(300);
    EXPECT_EQ(pad.seen.join(QStringLiteral(" | ")).toStdString(),
              "press 20,20 | drag 150,250 | drag 280,20 | release 280,20");
}

// The command line names one file, as typed in the folder it was typed in: a relative path is made
// absolute there, before this process tests it or hands it to the running instance, whose own
// current folder is another one. The line is still one path: words stay together, quotes go later.
TEST(CommandLine, ARelativePathIsMadeAbsoluteInTheFolderItWasGivenIn) {
    const QString at = QStringLiteral("/home/u/Pictures");
    struct Row {
        QString line, absolute;
    };
    const Row rows[] = {
        {"photo.jpg", "/home/u/Pictures/photo.jpg"},
        {"\"photo.jpg\"", "/home/u/Pictures/photo.jpg"},
        {"my photo.jpg", "/home/u/Pictures/my photo.jpg"}, // several words: one path
        {"sub/photo.jpg", "/home/u/Pictures/sub/photo.jpg"},
        {"../photo.jpg", "/home/u/Pictures/../photo.jpg"},
        {"/tmp/photo.jpg", "/tmp/photo.jpg"},
        {"\"/tmp/my photo.jpg\"", "\"/tmp/my photo.jpg\""}, // absolute: as typed, quotes and all
        {"", ""},
        {"\"\"", "\"\""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(AbsoluteCommandLine(r.line, at), r.absolute) << r.line.toStdString();
    EXPECT_EQ(AbsoluteCommandLine("photo.jpg", at + "/"), QStringLiteral("/home/u/Pictures/photo.jpg"));
}
