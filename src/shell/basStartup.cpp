// The start-up routine.
#include "shell/basStartup.h"
#include "core/ProgramText.h"

#include "shell/mainwindow/MainFrameHost.h"

#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "document/frmQuillora_Undo.h"
#include "platform/sys/EventPump.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/OwnFolder.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Forms.h"
#include "shell/InstanceChannel.h"
#include "shell/ProgramWindows.h"
#include "shell/basLibraryTests.h"
#include "shell/basMessageHooks.h"
#include "shell/basWinVer.h"
#include "shell/frmQvAboutPro.h"
#include "shell/mainwindow/ShellPictures.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

std::vector<QString> gWindowTitles;
int16_t gWindowTitleCount = 0;

namespace {

double sFirstWait = 2.0, sSecondWait = 1.0;
bool sEndRequested = false;

std::unique_ptr<InstanceChannel> &channelSlot() {
    static std::unique_ptr<InstanceChannel> c;
    return c;
}

std::unique_ptr<frmQvAboutPro> &splashSlot() {
    static std::unique_ptr<frmQvAboutPro> f;
    return f;
}

QString WithSlash(QString s) {
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

double NowSeconds() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// True when a close of the main window came inside the wait's pump: it waits for the pump's caller,
// the start-up, to return.
bool MainWindowCloseWaits() {
    const ui::Form *m = MainWindow();
    return m && m->IsLoaded() && m->CloseWaiting();
}

// Processes window events until the clock reaches the start instant, rounded to whole seconds,
// plus the given seconds, or until the main window has unloaded, or its close waits, meanwhile.
void WaitFrom(double start, double seconds) {
    const double until = num::RoundHalfEven(start) + seconds;
    while (NowSeconds() < until && !sEndRequested && !MainWindowCloseWaits()) {
        ui::DoEvents();
        QThread::msleep(10);
    }
}

QSettings HandOverStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillora"),
                     QStringLiteral("Quillora"));
}

// The program's command line as one text: the arguments after the program's own name, with the
// path they name made absolute against the folder this process was started in.
QString ProcessCommandLine() {
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return AbsoluteCommandLine(args.join(QLatin1Char(' ')), QDir::currentPath());
}

[[noreturn]] void EndProgram() {
    std::_Exit(0);
}

// Makes one folder level, closed to other users; true when it exists afterwards.
bool MakePrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(path).isDir();
}

void UnloadSplash() {
    if (IsFormLoaded(QStringLiteral("frmQvAboutPro")))
        if (ui::Form *about = ui::Forms::Find(QStringLiteral("frmQvAboutPro")))
            about->Unload();
}

} // namespace

QString AbsoluteCommandLine(const QString &inLine, const QString &inFolder) {
    QString path = inLine;
    path.remove(QLatin1Char('"'));
    if (path.trimmed().isEmpty() || path.startsWith(QLatin1Char('/')) || inFolder.isEmpty())
        return inLine;
    return WithSlash(inFolder) + path;
}

QString PrepareDataFolder(const QString &inDataHome) {
    QString home = inDataHome;
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    if (!home.startsWith(QLatin1Char('/')))
        return QString(); // no data home, or not a full path: nowhere safe to write
    const QString data = home + QStringLiteral("/Brackwell");
    if (QFileInfo(data).isDir())
        return data;
    // Create the missing levels from the top down.
    QStringList missing;
    for (QString p = data; p.size() > 1 && !QFileInfo::exists(p); p = QFileInfo(p).path())
        missing.prepend(p);
    for (const QString &p : missing)
        if (!MakePrivateFolder(p))
            return QString();
    return QFileInfo(data).isDir() ? data : QString();
}

QString ChooseDataFolder(const QString &inDataHome) {
    const QString data = PrepareDataFolder(inDataHome);
    if (!data.isEmpty())
        return WithSlash(data);
    const QString shown = inDataHome.isEmpty() ? QStringLiteral("(no data folder)")
                                               : WithSlash(inDataHome) + QStringLiteral("Brackwell");
    ui::MsgBox(QStringLiteral("The data folder ") + shown +
                   QStringLiteral(" cannot be created.\r\nSettings and reports are not saved in this "
                                  "session."),
               ui::vbExclamation | ui::vbOKOnly, kTitle);
    return QString();
}

void RequestProgramEnd() {
    if (sEndRequested)
        return;
    sEndRequested = true;
    ui::App::BeginEnd();
    // A later start no longer finds this process: it starts as the first instance.
    if (channelSlot())
        channelSlot()->Close();
    // Leaves the event loop (and any loop nested in it) without asking the windows again; before
    // the loop runs, the start-up sees the request and returns Ended.
    QCoreApplication::exit(0);
}

bool ProgramEndRequested() {
    return sEndRequested;
}

void ResetProgramEnd() {
    sEndRequested = false;
    ui::App::ResetEnd();
}

void ReleaseStartupObjects() {
    // The document windows go before main returns, whatever made one after the main window's
    // unload let the others go: left to the end of the program, they would be destroyed after
    // the statics they release into. Then what waited for handlers that the ended loop never
    // returned to (windows let go among them) goes, while the main window it may refer to still
    // exists.
    ClearDocumentRegistry();
    sys::DropActsAfterHandlers();
    splashSlot().reset();
    SetMainWindow(nullptr);
    WindowRegistry::ReleaseModelessForms();
    channelSlot().reset();
}

QString ReadHandOverEntry() {
    return HandOverStore().value(QStringLiteral("ActiveWindow/AsPrevInstQvmainPro")).toString();
}

void WriteHandOverEntry(const QString &inValue) {
    QSettings s = HandOverStore();
    s.setValue(QStringLiteral("ActiveWindow/AsPrevInstQvmainPro"), inValue);
    s.sync();
}

void SetSplashWaits(double inFirst, double inSecond) {
    sFirstWait = inFirst;
    sSecondWait = inSecond;
}

InstanceChannel *RunningChannel() {
    return channelSlot().get();
}

bool IsPreviousInstanceRunning() {
    return InstanceChannel::RunningInstanceAnswers();
}

int32_t CollectWindowTitle(const QString &inTitle, int32_t inParam) {
    (void)inParam;
    ++gWindowTitleCount;
    gWindowTitles.resize(size_t(gWindowTitleCount) + 1);
    gWindowTitles[size_t(gWindowTitleCount)] = inTitle.left(1024) + QLatin1Char(' ');
    return 1;
}

bool EditorTitleAmongCollected() {
    static const QString titles[] = {QStringLiteral("Icon Editor of Quillora"),
                                     QStringLiteral("New Animated GIF Screen"),
                                     QStringLiteral("Animated GIF Main Screen")};
    for (int16_t i = 1; i <= gWindowTitleCount && size_t(i) < gWindowTitles.size(); ++i) {
        const QString t = gWindowTitles[size_t(i)].trimmed().toUpper();
        for (const QString &e : titles)
            if (t == e.toUpper())
                return true;
    }
    return false;
}

bool IsEditorWindowOpen() {
    gWindowTitleCount = 0;
    gWindowTitles.clear();
    const auto titles = InstanceChannel::QueryWindowTitles();
    if (!titles)
        return false;
    for (const QString &t : *titles)
        if (!CollectWindowTitle(t, 0))
            break;
    return EditorTitleAmongCollected();
}

QStringList OwnWindowTitles() {
    QStringList out;
    for (ui::Form *f : ui::Forms::All())
        out << f->Caption();
    return out;
}

bool HandOverToRunningInstance(const QString &inCommandLine) {
    if (!inCommandLine.isEmpty()) {
        // A handle that names no window of the running instance makes the send fail silently; a
        // running instance that no longer answers takes nothing, and this process starts instead.
        const auto result = InstanceChannel::SendCommandLine(ReadHandOverEntry(), inCommandLine);
        if (result == InstanceChannel::HandOver::NoAnswer)
            return false;
        ui::DoEvents();
        return true;
    }
    ui::MsgBox(QStringLiteral("Program is already running.\r\n\r\n"), ui::vbExclamation | ui::vbOKOnly,
               kTitle);
    ui::DoEvents();
    return true;
}

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Quillora"));
    QApplication::setOrganizationName(QStringLiteral("Quillora"));
    ui::App::setTitle(QStringLiteral("Quillora"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::MenuShortcuts::Install();
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

StartupResult Main() {
    int32_t step = 0;
    try {
        // The lower layers' messages and hourglass go through the toolkit from here on.
        InstallMessageHooks();
        step = 1;
        const QString commandLine = ProcessCommandLine();
        // A running instance inside one of its modal editors takes nothing: this start then runs
        // as a program of its own.
        if (IsPreviousInstanceRunning() && !IsEditorWindowOpen()) {
            step = 2;
            if (HandOverToRunningInstance(commandLine))
                return StartupResult::HandedOver;
            step = 1;
        }
        // The windows that the folders below the shell build register their factories.
        RegisterProgramWindows();
        gWinVersion = GetWindowsVersion();
        // This process is the running instance now: later starts find it at the endpoint.
        channelSlot() = std::make_unique<InstanceChannel>();
        channelSlot()->titlesProvider = [] { return OwnWindowTitles(); };
        channelSlot()->commandAccepts = [](const QString &handle) {
            frmQvMainPro *w = MainWindow();
            return w && w->IsLoaded() && !sEndRequested &&
                   handle == QString::number(w->txbCommandHidden.hWnd());
        };
        channelSlot()->commandReceiver = [](const QString &text) {
            if (frmQvMainPro *w = MainWindow(); w && w->IsLoaded())
                w->txbCommandHidden.setText(text);
        };
        channelSlot()->Listen();

        step = 3;
        const QString exeFolder = WithSlash(ui::App::Path());
        // The data home may not exist yet in a new account: it is made, never replaced by the
        // program's own folder.
        QString dataHome = GetLocalAppDataFolder();
        if (dataHome.isEmpty())
            dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        gDataFolder = ChooseDataFolder(dataHome);

        step = 4;
        gProgramFolder = exeFolder;
        gWindowsFolder = QStringLiteral("/usr/share");
        if (gWindowsFolder.isEmpty()) {
            ui::MsgBox(QStringLiteral("Unknown windows directory, cannot proceed"), ui::vbOKOnly, kTitle);
            EndProgram();
        }
        step = 5;
        gSystemFolder = QStringLiteral("/usr/lib");
        if (gSystemFolder.isEmpty()) {
            ui::MsgBox(QStringLiteral("Unknown windows system directory, cannot proceed"), ui::vbOKOnly,
                       kTitle);
            EndProgram();
        }
        step = 6;
        // The temporary files, as large as pictures (undo snapshots, hand-over images, a GIF's frames),
        // go to a folder of this instance's own in the private folder on the disk; what instances that
        // died left there goes now (and the undo folders of earlier versions, also those they left in
        // the runtime folder), never what a running instance keeps.
        {
            const QString privateFolder = sys::PrivateTempFolder();
            sys::RemoveFoldersOfEndedOwners(privateFolder, QStringLiteral("instance-"));
            gTempFolder = sys::OwnFolder(privateFolder, QStringLiteral("instance-"));
            if (gTempFolder.isEmpty())
                gTempFolder = privateFolder;
            RemoveStaleUndoFolders();
        }
        if (gTempFolder.isEmpty())
            gTempFolder = gDataFolder;
        if (!gTempFolder.isEmpty())
            gTempFolder = WithSlash(gTempFolder);

        step = 7;
        GetScreenPixelsPerInch(gScreenDpiX, gScreenDpiY);
        step = 8;
        step = 9;
        TestZlibLibrary();
        step = 10;
        TestFreeImagePresence();
        step = 11;
        if (gWinVersion < 5)
            gFreeImageAvailable = false;
        InitOpenFileFilters(gFreeImageAvailable);
        TestGdiPlusAvailability();

        step = 12;
        const double start = NowSeconds();
        // Every window of the program, the splash first, carries the program's icon.
        QApplication::setWindowIcon(ShellPictures::ProgramIconSet());
        gSplashMode = -1;
        splashSlot() = std::make_unique<frmQvAboutPro>();
        splashSlot()->Show(ui::vbModeless);
        WaitFrom(start, sFirstWait);
        SetProgramStartValues();
        gCommandLine = commandLine;
        if (!sEndRequested) {
            // The common-dialog object exists before the main window takes a command: the wait
            // below lets the user's input in, and a window opened from the menus meanwhile (a
            // modal one keeps the start-up waiting until it closes) asks it for its file dialogs.
            WindowRegistry::CreateCommonDialog();
            SetMainWindow(std::make_unique<frmQvMainPro>());
            InstallMainWindowHost();
            MainWindow()->Show(ui::vbModeless);
        }
        if (gCommandLine.isEmpty() || sEndRequested) {
            WaitFrom(NowSeconds(), sSecondWait);
            UnloadSplash();
            gSplashMode = 0;
        }
        // The main window closed during the start-up: its unload has written the settings.
        if (sEndRequested)
            return StartupResult::Ended;
        WriteHandOverEntry(QString::number(MainWindow()->txbCommandHidden.hWnd()));

        step = 13;
        ui::DoEvents();
        return sEndRequested ? StartupResult::Ended : StartupResult::Running;
    } catch (const std::exception &) {
    } catch (...) {
    }
    ui::MsgBox(QStringLiteral("Ref: Main ") + QString::number(step) +
                   QStringLiteral(".  Error encountered in main, cannot proceed."),
               ui::vbOKOnly, kTitle);
    EndProgram();
}
