#pragma once
// The start-up routine: the single-instance test and hand-over, the folders, the library tests, the
// start values, the splash and the main frame window, and the note of where later starts send their
// command line.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class InstanceChannel;

// The window titles collected by IsEditorWindowOpen (entry 0 unused; entries 1 to the count).
extern std::vector<QString> gWindowTitles;
extern int16_t gWindowTitleCount;

// How Main ended: the program goes on in the main window's event loop, or this process ends.
enum class StartupResult { Running, HandedOver, Ended };

// The application object's set-up for the real program, right after it is made (main calls it
// before Main): its names, the main window's unload as the end of the program (not the closing of
// the last visible window), the menus' shortcuts, and every pointer motion the window system
// reports delivered on its own. The X11 platform, while it is made, sets it to merge the motions
// waiting in its queue into the last one (when it reads them, before any window sees the press of
// the drag), so that a quick painting drag would lose its turns; the set-up takes that back.
void SetUpApplication();
StartupResult Main();
bool IsPreviousInstanceRunning();
bool IsEditorWindowOpen();
int32_t CollectWindowTitle(const QString &inTitle, int32_t inParam);
// Compares the collected titles with the three editor window titles.
bool EditorTitleAmongCollected();
// Main's step 2 (the number its error message gives): hands the command line to the running
// instance, or says "Program is already running."; false when the running instance stopped
// answering meanwhile (this process then starts as the first).
bool HandOverToRunningInstance(const QString &inCommandLine);
// The titles of this instance's top-level windows (what a later start asks for).
QStringList OwnWindowTitles();
// The channel of the running instance (made by Main), nullptr before.
InstanceChannel *RunningChannel();
// The hand-over entry of the per-user settings store.
QString ReadHandOverEntry();
void WriteHandOverEntry(const QString &inValue);
// The command line as the running instance takes it (the whole line names one file, double quotes
// removed), with a relative path completed by the folder the line was given in, so that this
// process and one it hands the line to open the same file whatever their current folders are; a
// line naming an absolute path, or nothing, stays as it is.
QString AbsoluteCommandLine(const QString &inLine, const QString &inFolder);
// The per-user data folder: "Brackwell" in the given data home (the XDG data home), made with its
// missing parents (private to the user) when it does not exist yet; "" when it cannot be made.
QString PrepareDataFolder(const QString &inDataHome);
// Main's step 3: the data folder of this run, ending with "/"; when it cannot be made, says so once and
// gives "", so that nothing is written anywhere (never into the program folder).
QString ChooseDataFolder(const QString &inDataHome);

// The end of the program, once the main window has unloaded: stops answering later starts and
// leaves the event loop, or, when the start-up is still running, has it stop and return Ended.
void RequestProgramEnd();
bool ProgramEndRequested();
// Releases the windows and the channel before the application object goes (main calls it last).
void ReleaseStartupObjects();
// For tests: a new run may begin.
void ResetProgramEnd();
// The seconds the splash waits (2 and 1 by design; tests shorten them).
void SetSplashWaits(double inFirst, double inSecond);
