// One preview update of the grid lines window on the 12-megapixel photo (4000 x 3000,
// bench-inputs/photo-12mp.png from QUILLORA_BENCH_INPUTS, made by make-bench-inputs): the whole
// image painted into the viewer again, the grid drawn over it and the viewer laid out. It must stay
// within a frame (16 ms): "of_frame" is its share. The plain copy of the image alone is timed
// beside it ("copy_ms") as the floor of such an update, and "of_copy" gives the ratio.
#include "app/basQvMainProState.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/drawing/frmQvGrid.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_GridPreview(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    frmQvGrid w;
    w.Show();
    w.Form_Activate();
    int n = 2;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.hsrInterval.setValue(n); // a released thumb: the label, the preview
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        n = n % 90 + 2;
    }
    w.Unload();
    clsDIB copy;
    copy.CreateBlankDIB(BenchDocument::kW, BenchDocument::kH);
    double copySeconds = 0;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        copy.PaintFromDIBtoDIB(doc.host.Viewport.DIB, copy);
        copySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double each = total / double(state.iterations());
    state.counters["of_frame"] = each / 0.016;
    state.counters["copy_ms"] = copySeconds / 10 * 1000;
    state.counters["of_copy"] = each / (copySeconds / 10);
}
BENCHMARK(BM_GridPreview)->Unit(benchmark::kMillisecond);

} // namespace
