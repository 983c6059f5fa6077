// Split-Save All of a multi-page TIFF (bench/splitsave-vs-convert.sh makes the 40-page file of
// 2-megapixel pages of mixed depths and compares with ImageMagick's convert +adjoin in the same
// run): the whole run from the probed file to the last page written, one page in memory at a time.
// The file comes in QUILLORA_BENCH_TIFF, the pages go to QUILLORA_BENCH_OUT (a temporary folder by
// default). After the timed runs every page written is checked against libtiff's tiffsplit of the
// file, pixel for pixel and, for a paletted page kept at its depth, indices and the palette at 8
// bits a channel (SplitSaveTIFF_check.h says how); the counter palette_entry_max_diff is the largest
// difference of a full 16-bit palette entry (the low byte, which 8-bit palettes do not keep).
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "files/conversion/SplitSaveTIFF_check.h"
#include "files/conversion/frmQvSplitSaveTIFF.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

void SplitApp() {
    if (qApp)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quillora_files_benchmark";
    static char *argv[] = {name, nullptr};
    ui::MsgBoxService::setScripted(true);
    new QApplication(argc, argv);
    gGdiPlusAvailable = true;
    static QTemporaryDir data;
    gDataFolder = gProgramFolder = data.path() + QStringLiteral("/");
    gTempFolder = gDataFolder;
    static uintptr_t token = 0;
    GdiplusStart(token);
}

void BM_SplitSaveAll(benchmark::State &state) {
    SplitApp();
    const char *in = std::getenv("QUILLORA_BENCH_TIFF");
    if (!in) {
        state.SkipWithError("QUILLORA_BENCH_TIFF names no multi-page TIFF");
        return;
    }
    const QString path = QString::fromLocal8Bit(in);
    static QTemporaryDir tmp;
    const char *o = std::getenv("QUILLORA_BENCH_OUT");
    const QString out =
        (o ? QDir(QString::fromLocal8Bit(o)).absolutePath() : tmp.path()) + QStringLiteral("/");
    QDir().mkpath(out);
    frmQvSplitSaveTIFF w;
    w.Load(); // a split stops once its window is no longer loaded
    if (!w.cTIFF.TestTIFF(path, true) || w.cTIFF.PageCount() < 2) {
        state.SkipWithError("QUILLORA_BENCH_TIFF is no multi-page TIFF");
        return;
    }
    w.TIFFFileSpec = path;
    w.TIFFPageCount = w.cTIFF.PageCount();
    w.txbSaveToFolder.setText(out);
    int32_t n = 0;
    for (auto _ : state) {
        ui::MsgBoxService::ClearLog();
        n = w.SplitSaveAllPages(path);
        benchmark::DoNotOptimize(n);
    }
    if (n != w.TIFFPageCount) {
        state.SkipWithError("not every page was written");
        return;
    }
    state.counters["pages"] = n;
    QTemporaryDir split;
    const QStringList theirs = splitcheck::TiffSplit(path, split.path());
    if (theirs.size() != n) {
        state.SkipWithError("tiffsplit did not split the file into as many pages");
        return;
    }
    const QString name = QFileInfo(path).completeBaseName() + u'_';
    int32_t equal = 0, lowByte = 0;
    for (int32_t p = 0; p < n; ++p) {
        const QString ours = out + name + frmQvSplitSaveTIFF::PageNumberText(p + 1) + QStringLiteral(".tiff");
        const QString why = splitcheck::Differences(ours, theirs[p]);
        if (!why.isEmpty()) {
            static std::string error;
            error = "page " + std::to_string(p + 1) + " differs from tiffsplit's: " + why.toStdString();
            state.SkipWithError(error.c_str());
            return;
        }
        ++equal;
        lowByte = std::max(lowByte, splitcheck::PaletteLowByte(ours, theirs[p]));
    }
    state.counters["pages_equal_to_tiffsplit"] = equal;
    state.counters["palette_entry_max_diff"] = lowByte;
}
BENCHMARK(BM_SplitSaveAll)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
