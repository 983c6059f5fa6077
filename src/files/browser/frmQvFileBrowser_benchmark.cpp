// The file browser's thumbnail view as the user meets it: a folder of photos (QUILLORA_BENCH_BROWSE,
// made by bench/browse-thumbs-vs-mogrify.sh: 2,000 JPEG files of 12 megapixels), the browser open in
// its list view, then Thumbnail (panel 1 of 48 tiles drawn under the cover) or Thumbnail followed by
// Next (panels 1 and 2, 96 tiles: panel 1 decodes panel 2's tiles ahead, so that work is timed with
// it). Every tile must be a valid picture. The counter "longest_gap_ms" is the longest stretch
// without a yield to the event loop while the panels are drawn (a timer of no interval runs at each
// yield); "tiles" the tiles of the last panel.
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "files/RegisterFileWindows.h"
#include "files/browser/frmQvFileBrowser.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

void BrowserApp() {
    if (qApp)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quillora_files_benchmark";
    static char *argv[] = {name, nullptr};
    ui::MsgBoxService::setScripted(true);
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterFileWindows();
    gGdiPlusAvailable = true;
    gZlibAvailable = -1;
    gFreeImageAvailable = false;
    static QTemporaryDir data;
    gDataFolder = gProgramFolder = data.path() + QStringLiteral("/");
    gTempFolder = gDataFolder;
    static uintptr_t token = 0;
    GdiplusStart(token);
}

// Measures the longest time between two turns of the event loop while it is on.
class YieldWatch {
public:
    YieldWatch() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    double stop() {
        timer_.stop();
        return std::max(longest_, clock_.nsecsElapsed() / 1e6);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

// state.range(0): 0 times Thumbnail (panel 1), 1 times Thumbnail and Next (panels 1 and 2).
void BM_BrowserThumbnailPanel(benchmark::State &state) {
    BrowserApp();
    const char *dir = std::getenv("QUILLORA_BENCH_BROWSE");
    if (!dir) {
        state.SkipWithError("QUILLORA_BENCH_BROWSE names no folder");
        return;
    }
    gBrowseFolder = QDir(QString::fromLocal8Bit(dir)).absolutePath();
    gThumbnailsInPanel = 2; // 48 tiles a panel
    gDialogMode = 0;
    const bool next = state.range(0) == 1;
    YieldWatch watch;
    double longest = 0;
    int32_t tiles = 0, files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<frmQvFileBrowser>();
        b->Show();
        QApplication::processEvents();
        files = b->FilList->ListCount();
        watch.start();
        state.ResumeTiming();
        b->cmdViewStyle_Click();
        if (next)
            b->cmdNext_Click();
        state.PauseTiming();
        longest = std::max(longest, watch.stop());
        tiles = b->mPanelThumbCount;
        bool allValid = b->mCurrentPanel == (next ? 2 : 1) && tiles == 48;
        for (int16_t k = 0; allValid && k < tiles; ++k)
            allValid = b->optThumbnail.Exists(k) && b->ThumbCaption(k).size() > 0 &&
                       (b->optThumbnail(k).Point(64, 54) & 0xFFFFFF) != 0xFFFFFF;
        b->Unload();
        b.reset();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!allValid) {
            state.SkipWithError("the panel is not 48 valid tiles");
            break;
        }
    }
    state.counters["tiles"] = tiles;
    state.counters["files"] = files;
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_BrowserThumbnailPanel)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
