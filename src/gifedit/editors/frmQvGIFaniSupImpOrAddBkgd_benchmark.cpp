// The superimpose window's operation: a 200 x 150 image (QUILLORA_BENCH_OVERLAY, a GIF file) painted
// onto every frame of the standard 120-frame animation (anim-120.gif of
// ../shared/tools/make-bench-inputs, named by QUILLORA_BENCH_GIF) at (20, 20), each frame rebuilt
// with an optimal palette of its own. bench/gifedit_superimpose_bench.sh compares it with
// ImageMagick's composition of the same image over the coalesced frames, written as a GIF.
//   BM_SuperimposeOnFrames   the fixing of the region (the whole operation); "ms_frame" per frame;
//                            with QUILLORA_BENCH_OUT set, the result is saved there as a GIF file
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gifedit/editors/frmQvGIFaniSupImpOrAddBkgd.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QString BenchInput(const char *name) {
    const char *p = std::getenv(name);
    return p ? QString::fromLocal8Bit(p) : QString();
}

void EnsureApp() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    if (!QApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        // Left to the end of the process: destroying it from an exit handler crashes the toolkit.
        app = std::make_unique<QApplication>(argc, argv);
        std::atexit([] { (void)app.release(); });
    }
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
        ui::DialogService::setScripted(true);
    }
}

void BM_SuperimposeOnFrames(benchmark::State &state) {
    const QString file = BenchInput("QUILLORA_BENCH_GIF"), overlay = BenchInput("QUILLORA_BENCH_OVERLAY");
    EnsureApp();
    const QString work = gTempFolder + QStringLiteral("tmpBlendIn.tmp");
    QFile::remove(work);
    if (file.isEmpty() || overlay.isEmpty() || !QFile::copy(file, work)) {
        state.SkipWithError("QUILLORA_BENCH_GIF and QUILLORA_BENCH_OVERLAY name no readable GIF files");
        return;
    }
    auto w = std::make_unique<frmQvGIFaniSupImpOrAddBkgd>();
    gDialogMode = 1;
    gFileToOpen = work;
    gDialogString.clear();
    gDialogString2 = QStringLiteral("0");
    w->Show();
    if (!w->IsLoaded() || w->FrameTotal < 1) {
        state.SkipWithError("the window did not load the input");
        return;
    }
    double frames = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (w->workDone)
            w->cmdOperation_Click(2); // Restore
        if (!w->GetIncomingImageFromFile(overlay)) {
            state.SkipWithError("the overlay did not load");
            break;
        }
        w->workDone = true;
        w->ucViewport1_DispMeasureRectangle(20, 20, 219, 169);
        QElapsedTimer t;
        t.start();
        state.ResumeTiming();
        w->cmdFixRegion_Click(0);
        state.PauseTiming();
        total += double(t.nsecsElapsed()) / 1e6;
        frames += w->FrameTotal;
        state.ResumeTiming();
    }
    state.counters["frames"] = w->FrameTotal;
    state.counters["ms_frame"] = frames > 0 ? total / frames : 0;
    if (const QString out = BenchInput("QUILLORA_BENCH_OUT"); !out.isEmpty() && !w->cGIFWork.Save(out))
        state.SkipWithError("the result could not be saved");
    w->Unload();
    // The form stays to the end of the run: the toolkit may still post events to its widgets.
    static std::vector<std::unique_ptr<frmQvGIFaniSupImpOrAddBkgd>> done;
    done.push_back(std::move(w));
}
BENCHMARK(BM_SuperimposeOnFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
