// The thumbnails of one panel as the browser loads them: every JPEG of the folder in
// QUILLORA_BENCH_THUMBS through the browse loader for a tile (bench/browse-thumbs-vs-mogrify.sh
// makes the folder and compares with mogrify in the same run). One thread, one file at a time.
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "files/BrowseLoader.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication &ThumbApp() {
    static QApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_files_benchmark";
        static char *argv[] = {name, nullptr};
        auto *made = new QApplication(argc, argv);
        gGdiPlusAvailable = true;
        static uintptr_t token = 0;
        GdiplusStart(token);
        return made;
    }();
    return *app;
}

// state.range(0): worker threads decoding ahead (0: none).
void BM_BrowseThumbnailPanel(benchmark::State &state) {
    ThumbApp();
    const char *dir = std::getenv("QUILLORA_BENCH_THUMBS");
    if (!dir) {
        state.SkipWithError("QUILLORA_BENCH_THUMBS names no folder");
        return;
    }
    QStringList files;
    for (const QString &f : QDir(QString::fromLocal8Bit(dir)).entryList({"*.jpg"}, QDir::Files, QDir::Name))
        files << QString::fromLocal8Bit(dir) + QStringLiteral("/") + f;
    BrowseLoader loader;
    for (auto _ : state) {
        int tiles = 0;
        if (state.range(0) > 0)
            loader.Prefetch.Start(files, int(state.range(0)));
        for (const QString &f : files) {
            clsDIB tile;
            tiles += loader.LoadPicFileToDIBbrowse(f, tile, true) && tile.DIBWidth() <= 100 ? 1 : 0;
        }
        if (tiles != files.size())
            state.SkipWithError("a tile failed");
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_BrowseThumbnailPanel)
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
