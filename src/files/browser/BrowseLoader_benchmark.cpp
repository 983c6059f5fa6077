// The thumbnails of one panel as the browser loads them: every JPEG of the folder in
// QUILLORA_BENCH_THUMBS through the browse loader for a tile (bench/browse-thumbs-vs-mogrify.sh
// makes the folder and compares with mogrify in the same run). One thread, one file at a time, or
// with state.range(0) workers decoding ahead beside the loader's own thread.
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "files/browser/BrowseLoader.h"

#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/FileListBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void ThumbApp() {
    if (qApp)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quillora_files_benchmark";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    gGdiPlusAvailable = true;
    static uintptr_t token = 0;
    GdiplusStart(token);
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

// A folder listed with every format the browser reads: QUILLORA_BENCH_LIST, else 10,000 empty
// files of mixed extensions made here (a third of them of no image kind).
const char *const kAllSupported =
    "*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tif;*.tiff;*.tga;"
    "*.pcx;*.ico;*.cur;*.ani;*.jp2;*.j2k;*.psd;*.pict;*.pct;*.jng;*.pbm;*.pgm;"
    "*.ppm;*.hdr;*.exr";

void BM_ListAllSupported(benchmark::State &state) {
    ThumbApp();
    static QTemporaryDir made;
    QString dir;
    if (const char *v = std::getenv("QUILLORA_BENCH_LIST")) {
        dir = QString::fromLocal8Bit(v);
    } else {
        dir = made.path();
        const char *exts[] = {"JPG", "png", "txt", "Tif", "bmp", "doc", "gif", "ani", "mp3"};
        for (int i = 0; i < 10000; ++i) {
            QFile f(dir + QStringLiteral("/file%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(exts[i % 9]));
            (void)f.open(QIODevice::WriteOnly);
        }
    }
    uitest::TestForm form;
    ui::FileListBox list(form, QStringLiteral("FilList"));
    list.setPattern(QString::fromLatin1(kAllSupported));
    for (auto _ : state) {
        list.setPath(dir);
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.counters["listed"] = double(list.ListCount());
}
BENCHMARK(BM_ListAllSupported)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
