// The superimpose window's operation: a 200 x 150 image (QUILLORA_BENCH_OVERLAY, a GIF file) painted
// onto every frame of the standard 120-frame animation (anim-120.gif of
// ../shared/tools/make-bench-inputs, named by QUILLORA_BENCH_GIF) at (20, 20), each frame rebuilt
// with an optimal palette of its own. bench/gifedit_superimpose_bench.sh compares it with
// ImageMagick's composition of the same image over the coalesced frames, written as a GIF.
//   BM_SuperimposeOnFrames   the fixing of the region (the whole operation); "ms_frame" per frame;
//                            with QUILLORA_BENCH_OUT set, the result is saved there as a GIF file
#include "gifedit/editors/frmQvGIFaniSupImpOrAddBkgd.h"
#include "gifedit/gifedit_benchsupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include <memory>

namespace {

using gifeditbench::BenchInput;
using gifeditbench::EnsureApp;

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
    gifeditbench::KeepUntilEnd(std::move(w));
}
BENCHMARK(BM_SuperimposeOnFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
