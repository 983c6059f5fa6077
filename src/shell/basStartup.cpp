// The start-up routine.
#include "shell/basStartup.h"

#include "shell/MainDocumentHost.h"

#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "shell/InstanceChannel.h"
#include "shell/ProgramWindows.h"
#include "shell/basLibraryTests.h"
#include "shell/basMessageHooks.h"
#include "shell/basWinVer.h"
#include "shell/frmQvAboutPro.h"
#include "shell/frmQvMainPro.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QThread>

#include <cstdlib>
#include <exception>
#include <stdexcept>

std::vector<QString> gWindowTitles;
int16_t gWindowTitleCount = 0;

namespace {

const QString kTitle = QStringLiteral("Quillora");
double sFirstWait = 2.0, sSecondWait = 1.0;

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

// Processes window events until the clock reaches the start instant, rounded to whole seconds,
// plus the given seconds.
void WaitFrom(double start, double seconds) {
    const double until = num::RoundHalfEven(start) + seconds;
    while (NowSeconds() < until) {
        ui::DoEvents();
        QThread::msleep(10);
    }
}

QSettings HandOverStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillora"),
                     QStringLiteral("Quillora"));
}

// The program's command line as one text: the arguments after the program's own name.
QString ProcessCommandLine() {
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args.join(QLatin1Char(' '));
}

[[noreturn]] void EndProgram() {
    std::_Exit(0);
}

} // namespace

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

void HandOverToRunningInstance(const QString &inCommandLine) {
    if (!inCommandLine.isEmpty()) {
        // A handle that names no window of the running instance makes the send fail silently.
        InstanceChannel::SendCommandLine(ReadHandOverEntry(), inCommandLine);
        ui::DoEvents();
        return;
    }
    ui::MsgBox(QStringLiteral("Program is already running.\r\n\r\n"), ui::vbExclamation | ui::vbOKOnly,
               kTitle);
    ui::DoEvents();
}

StartupResult Main() {
    int32_t step = 0;
    try {
        // The lower layers' messages and hourglass go through the toolkit from here on.
        InstallMessageHooks();
        step = 1;
        const QString commandLine = ProcessCommandLine();
        if (IsPreviousInstanceRunning()) {
            if (IsEditorWindowOpen())
                return StartupResult::Ended;
            step = 2;
            HandOverToRunningInstance(commandLine);
            return StartupResult::HandedOver;
        }
        // The windows that the folders below the shell build register their factories.
        RegisterProgramWindows();
        gWinVersion = GetWindowsVersion();
        // This process is the running instance now: later starts find it at the endpoint.
        channelSlot() = std::make_unique<InstanceChannel>();
        channelSlot()->titlesProvider = [] { return OwnWindowTitles(); };
        channelSlot()->commandReceiver = [](const QString &handle, const QString &text) {
            frmQvMainPro *w = MainWindow();
            if (!w || !w->IsLoaded() || handle != QString::number(w->txbCommandHidden.hWnd()))
                return false;
            w->txbCommandHidden.setText(text);
            return true;
        };
        channelSlot()->Listen();

        step = 3;
        const QString exeFolder = WithSlash(ui::App::Path());
        gDataFolder = exeFolder;
        if (gWinVersion >= 6) {
            const QString appData = GetLocalAppDataFolder();
            if (!appData.isEmpty() && DirExists(appData)) {
                const QString data = WithSlash(appData) + QStringLiteral("Brackwell");
                if (DirExists(data)) {
                    gDataFolder = data;
                } else {
                    if (!QDir().mkdir(data))
                        throw std::runtime_error("the data folder cannot be made");
                    if (DirExists(data))
                        gDataFolder = data;
                }
            }
        }
        gDataFolder = WithSlash(gDataFolder);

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
        gTempFolder = sys::PrivateTempFolder();
        if (gTempFolder.isEmpty())
            gTempFolder = gDataFolder;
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
        gSplashMode = -1;
        splashSlot() = std::make_unique<frmQvAboutPro>();
        splashSlot()->Show(ui::vbModeless);
        WaitFrom(start, sFirstWait);
        SetProgramStartValues();
        gCommandLine = ProcessCommandLine();
        SetMainWindow(std::make_unique<frmQvMainPro>());
        InstallMainDocumentHost();
        MainWindow()->Show(ui::vbModeless);
        if (gCommandLine.isEmpty()) {
            WaitFrom(NowSeconds(), sSecondWait);
            if (IsFormLoaded(QStringLiteral("frmQvAboutPro")))
                if (ui::Form *about = ui::Forms::Find(QStringLiteral("frmQvAboutPro")))
                    about->Unload();
            gSplashMode = 0;
        }
        WriteHandOverEntry(QString::number(MainWindow()->txbCommandHidden.hWnd()));

        step = 13;
        WindowRegistry::CreateCommonDialog();
        ui::DoEvents();
        return StartupResult::Running;
    } catch (const std::exception &) {
    } catch (...) {
    }
    ui::MsgBox(QStringLiteral("Ref: Main ") + QString::number(step) +
                   QStringLiteral(".  Error encountered in main, cannot proceed."),
               ui::vbOKOnly, kTitle);
    EndProgram();
}
