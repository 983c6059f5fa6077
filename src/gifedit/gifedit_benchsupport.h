#pragma once
// For the GIF editor's benchmarks that open a window in a case: the application object and a
// private data and temporary folder, made on first use, and a case's window kept to the end of the
// run. Both go inside main, after the last case (bench::AtEnd), the windows before the application
// object: nothing of the toolkit is left to be destroyed once main has returned.
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace gifeditbench {

// The path an environment variable names; empty when it is not set.
inline QString BenchInput(const char *inName) {
    const char *p = std::getenv(inName);
    return p ? QString::fromLocal8Bit(p) : QString();
}

// The application (offscreen unless a platform is set), unless another case of the program has
// made it, and the folders; message boxes and file dialogs scripted.
inline void EnsureApp() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    if (!QApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        bench::AtEnd([] { app.reset(); });
    }
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
        ui::DialogService::setScripted(true);
    }
}

// Keeps a case's window (unloaded) to the end of the run, as the toolkit may still post events to
// its widgets; it goes after the last case, before the application object.
template <class W> void KeepUntilEnd(std::unique_ptr<W> inWindow) {
    std::shared_ptr<W> kept(std::move(inWindow));
    bench::AtEnd([kept]() mutable { kept.reset(); });
}

} // namespace gifeditbench
