// The geometry windows on the 12-megapixel photo (4000 x 3000) in a stand-in document:
// - one click of the shift window (the work image redrawn from the start image at the new offsets
//   and shrunk into the preview with halftone);
// - Preview of the slant and perspective windows by their strip path and of the bevel window at a
//   border of 30, the work that bench/geometry-vs-imagemagick.sh sets against ImageMagick's affine
//   and perspective distortions on one thread (Reload between the rounds is not timed);
// - the shape frame's fitted preview after a window resize;
// - the rotation window's Proceed at 45 degrees against the filter's rotation alone: the counter
//   "ratio" is Proceed's time over the rotation's.
// The photo is bench-inputs/photo-12mp.ppm (folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a photo-like picture of that size is made.
// With QUILLORA_BENCH_OUT set, a shape window's Preview writes its working copy there as a PPM file.
#include "core/basBenchmarkOutput.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/geometry/frmQvBevel.h"
#include "dialogs/geometry/frmQvPerspective.h"
#include "dialogs/geometry/frmQvRotatePro.h"
#include "dialogs/geometry/frmQvShiftImage.h"
#include "dialogs/geometry/frmQvSlant.h"
#include "effects/clsDIBFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

template <class W> std::unique_ptr<W> Loaded() {
    BenchDoc().Reset();
    auto w = std::make_unique<W>();
    w->Load();
    return w;
}

void BM_ShiftClick(benchmark::State &state) {
    auto w = Loaded<frmQvShiftImage>();
    const double t = w->imgShiftDirBase->Width() / 3.0;
    int i = 0;
    for (auto _ : state) {
        // Right and left in turn, 10 pixels each.
        const double col = (i++ % 2) ? 0.5 : 2.5;
        w->imgShiftDirBase_MouseUp(1, 0, float(col * t), float(1.5 * t));
    }
    w->Unload();
}
BENCHMARK(BM_ShiftClick)->Unit(benchmark::kMillisecond);

// Preview of a shape window, with Reload (untimed) before each round.
template <class W> void ShapePreview(benchmark::State &state, const std::function<void(W &)> &options) {
    auto w = Loaded<W>();
    options(*w);
    for (auto _ : state) {
        state.PauseTiming();
        w->cmdAction_Click(1);
        state.ResumeTiming();
        w->cmdAction_Click(0);
    }
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"); out && !WriteBenchmarkPPM(w->mDIBwork, out))
        state.SkipWithError("the result could not be written");
    w->Unload();
}

void BM_SlantStripPreview(benchmark::State &state) {
    gGdiPlusAvailable = false;
    ShapePreview<frmQvSlant>(state, [](frmQvSlant &) {});
    gGdiPlusAvailable = true;
    state.SetLabel("direction 0, 15 %");
}
BENCHMARK(BM_SlantStripPreview)->Unit(benchmark::kMillisecond);

// The same by one parallelogram drawing of the graphics library (started for it).
void BM_SlantParallelogramPreview(benchmark::State &state) {
    uintptr_t token = 0;
    gGdiPlusAvailable = true;
    GdiplusStart(token);
    ShapePreview<frmQvSlant>(state, [](frmQvSlant &) {});
    GdiplusStop(token);
    state.SetLabel("direction 0, 15 %");
}
BENCHMARK(BM_SlantParallelogramPreview)->Unit(benchmark::kMillisecond);

void BM_PerspectivePreview(benchmark::State &state) {
    ShapePreview<frmQvPerspective>(state, [](frmQvPerspective &) {});
    state.SetLabel("right side, 15 %, factor 3");
}
BENCHMARK(BM_PerspectivePreview)->Unit(benchmark::kMillisecond);

void BM_BevelPreview(benchmark::State &state) {
    ShapePreview<frmQvBevel>(state, [](frmQvBevel &w) { w.cboBorderWidth.setListIndex(29); });
    state.SetLabel("type 1, width 30, factor 5");
}
BENCHMARK(BM_BevelPreview)->Unit(benchmark::kMillisecond);

void BM_ShapeFittedPreviewAfterResize(benchmark::State &state) {
    auto w = Loaded<frmQvBevel>();
    w->Show();
    int i = 0;
    for (auto _ : state) {
        // The window's own resize (the toolkit's and the window manager's part) is not timed: the
        // handler is, with the viewer laid out again and the fitted preview made.
        state.PauseTiming();
        w->setWidth(ShapeDialog::kMinWidthTwips + ((i++ % 2) ? 1500 : 0));
        state.ResumeTiming();
        w->Form_Resize();
    }
    w->Unload();
}
BENCHMARK(BM_ShapeFittedPreviewAfterResize)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_RotateProceedOverFilter(benchmark::State &state) {
    double proceed = 0, alone = 0;
    clsDIB out;
    for (auto _ : state) {
        BenchDoc().Reset();
        clsDIBFilter f;
        auto t0 = Clock::now();
        f.RotateDIB24_To_DIB24(BenchDoc().host.Viewport.DIB, out, -45, 0, true, 0xFFFFFF, false, true);
        const double a = Seconds(t0);
        out.ClearUp();
        auto w = std::make_unique<frmQvRotatePro>();
        w->Load();
        w->cmd45_Click(0);
        t0 = Clock::now();
        w->cmdProceed_Click();
        const double p = Seconds(t0);
        state.SetIterationTime(p);
        proceed += p;
        alone += a;
    }
    state.counters["filter_ms"] = benchmark::Counter(alone * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(alone > 0 ? proceed / alone : 0);
}
BENCHMARK(BM_RotateProceedOverFilter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
