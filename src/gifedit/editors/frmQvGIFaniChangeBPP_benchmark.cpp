// The colour-depth window's Set with Optimize and Globalize at 256 colours on every frame, on the
// standard 120-frame animation (anim-120.gif of ../shared/tools/make-bench-inputs, named by
// QUILLORA_BENCH_GIF) and on 200 frames (QUILLORA_BENCH_GIF_200, the same animation with 80 of its
// frames again; the window's copy takes a raised MaxFrameCount, as its stages do not depend on the
// editor's limit). bench/gifedit_changebpp_bench.sh runs them.
//   BM_ChangeBPPSet/120, /200   Set (Unglobalize first when the file has a global palette)
// The frames of anim-120.gif each use 256 colours of their own, so after optimising the merge
// takes only the frames that fit and Set ends with its message and the restore: the time covers
// every stage up to the merge, the merge itself and the reload of the hand-over file ("changed" 0).
//   BM_ChangeBPPOptimize/120    Set with Optimize alone at 64 colours: every frame's own palette
//                               reduced to 64 entries and the frame remapped to it, which completes
//                               ("changed" 1); the script compares it with gifsicle --colors 64 on
//                               each frame as a file of its own.
#include "gifedit/editors/frmQvGIFaniChangeBPP.h"
#include "gifedit/gifedit_benchsupport.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <memory>

namespace {

using gifeditbench::BenchInput;
using gifeditbench::EnsureApp;

// Set on every frame of the input, with the given boxes ticked and the colour depth of list entry
// inBPPIndex (0: 256 entries .. 4: 16).
void RunChangeBPPSet(benchmark::State &state, bool inOptimize, bool inGlobalize, int32_t inBPPIndex) {
    const int frames = int(state.range(0));
    const QString file = BenchInput(frames > 120 ? "QUILLORA_BENCH_GIF_200" : "QUILLORA_BENCH_GIF");
    EnsureApp();
    const QString handOver = gTempFolder + QStringLiteral("tmpChangeBPP.tmp");
    QFile::remove(handOver);
    if (file.isEmpty() || !QFile::copy(file, handOver)) {
        state.SkipWithError("the input names no readable GIF");
        return;
    }
    auto w = std::make_unique<frmQvGIFaniChangeBPP>();
    w->cGIF.setMaxFrameCount(frames);
    gFileToOpen = handOver;
    gDialogString.clear();
    gDialogString2.clear();
    w->Show();
    if (!w->IsLoaded() || w->cGIF.FramesCount() != frames) {
        state.SkipWithError("the window did not load the input");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (w->Changed)
            w->cmdUndo_Click();
        if (w->cGIF.GlobalPaletteExists()) {
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w->cmdUnGlobalize_Click();
        }
        w->ckbOptimize.setValue(inOptimize ? 1 : 0);
        w->ckbGlobalize.setValue(inGlobalize ? 1 : 0);
        w->optChangeNoOfColors(0).setValue(true);
        w->cboBPP.setListIndex(inBPPIndex);
        for (int32_t i = 0; i < w->lisSelection.ListCount(); ++i)
            w->lisSelection.setSelected(i, true);
        ui::MsgBoxService::ClearLog();
        state.ResumeTiming();
        w->cmdSet_Click();
        state.PauseTiming();
        if (!w->Changed && !ui::MsgBoxService::Prompts().isEmpty())
            fprintf(stderr, "%s\n", qPrintable(ui::MsgBoxService::Prompts().last()));
        state.counters["changed"] = w->Changed ? 1 : 0;
        state.counters["global"] = w->cGIF.GlobalPaletteExists() ? 1 : 0;
        state.ResumeTiming();
    }
    w->Unload();
    gifeditbench::KeepUntilEnd(std::move(w));
}

void BM_ChangeBPPSet(benchmark::State &state) {
    RunChangeBPPSet(state, true, true, 0);
}
BENCHMARK(BM_ChangeBPPSet)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChangeBPPOptimize(benchmark::State &state) {
    RunChangeBPPSet(state, true, false, 2);
}
BENCHMARK(BM_ChangeBPPOptimize)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
