// The assembler on 120 PNG frames of 720 x 540 (cut from photo-2mp.png of
// ../shared/tools/make-bench-inputs by bench/assembler_bench.sh), in the folder named by the
// environment variable QUILLORA_BENCH_FRAMES.
//   BM_AssemblerBuild120   the builder over the 120 entries and the save (RemoveUnusedLocalPaletteEntries,
//                          Save); with QUILLORA_BENCH_OUT set, the built file is kept there
//   BM_AssemblerProbe120   the size probe of the 120 files (headers only)
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gif/basGIFaniMinimize.h"
#include "gifedit/builders/frmQvGIFaniBuild.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// The window with the 120 frames listed and a background of 720 x 540, made once.
frmQvGIFaniBuild *Assembler() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<frmQvGIFaniBuild> w;
    if (!w) {
        const char *frames = std::getenv("QUILLORA_BENCH_FRAMES");
        if (!frames)
            return nullptr;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        gGdiPlusAvailable = true;
        ui::MsgBoxService::setScripted(true);
        w = std::make_unique<frmQvGIFaniBuild>();
        w->Load(); // a build stops once its window is no longer loaded
        const QDir d(QString::fromLocal8Bit(frames));
        for (const QString &f : d.entryList({QStringLiteral("f*.png")}, QDir::Files, QDir::Name))
            w->lisEntries.AddItem(d.filePath(f));
        w->cboBgdWidth.setListIndex(720 - 8);
        w->cboBgdHeight.setListIndex(540 - 8);
        bench::AtEnd([] {
            w.reset();
            app.reset();
        });
    }
    return w->lisEntries.ListCount() == 120 ? w.get() : nullptr;
}

void BM_AssemblerBuild120(benchmark::State &state) {
    frmQvGIFaniBuild *w = Assembler();
    if (!w) {
        state.SkipWithError("QUILLORA_BENCH_FRAMES names no folder of 120 frames f*.png");
        return;
    }
    const QString out = gDataFolder + QStringLiteral("built.gif");
    for (auto _ : state) {
        if (!w->BuildGIFFromFileList()) {
            state.SkipWithError("the build failed");
            return;
        }
        for (int16_t f = 1; f <= w->cGIFBuild.FramesCount(); ++f)
            RemoveUnusedLocalPaletteEntries(w->cGIFBuild, f);
        w->cGIFBuild.setGlobalPaletteExists(false);
        w->cGIFBuild.setGlobalPaletteEntries(0);
        if (!w->cGIFBuild.Save(out, 0, QString())) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    if (const char *keep = std::getenv("QUILLORA_BENCH_OUT")) {
        QFile::remove(QString::fromLocal8Bit(keep));
        if (!QFile::copy(out, QString::fromLocal8Bit(keep)))
            state.SkipWithError("the built file could not be kept");
    }
}
BENCHMARK(BM_AssemblerBuild120)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AssemblerProbe120(benchmark::State &state) {
    frmQvGIFaniBuild *w = Assembler();
    if (!w) {
        state.SkipWithError("QUILLORA_BENCH_FRAMES names no folder of 120 frames f*.png");
        return;
    }
    for (auto _ : state) {
        int32_t mw = 0;
        for (int32_t i = 0; i < w->lisEntries.ListCount(); ++i) {
            int32_t fw = 0, fh = 0;
            w->GetImageFileSize(w->lisEntries.List(i), fw, fh);
            mw = std::max(mw, fw);
        }
        benchmark::DoNotOptimize(mw);
    }
}
BENCHMARK(BM_AssemblerProbe120)->Unit(benchmark::kMillisecond);

} // namespace
