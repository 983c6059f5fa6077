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

StartupResult Main();
bool IsPreviousInstanceRunning();
bool IsEditorWindowOpen();
int32_t CollectWindowTitle(const QString &inTitle, int32_t inParam);
// Compares the collected titles with the three editor window titles.
bool EditorTitleAmongCollected();
// Step 2: hands the command line to the running instance, or says "Program is already running.".
void HandOverToRunningInstance(const QString &inCommandLine);
// The titles of this instance's top-level windows (what a later start asks for).
QStringList OwnWindowTitles();
// The channel of the running instance (made by Main), nullptr before.
InstanceChannel *RunningChannel();
// The hand-over entry of the per-user settings store.
QString ReadHandOverEntry();
void WriteHandOverEntry(const QString &inValue);
// The seconds the splash waits (2 and 1 by design; tests shorten them).
void SetSplashWaits(double inFirst, double inSecond);
