// One change of a shade list in the region operation window on the 12-megapixel photo (4000 x 3000,
// bench-inputs/photo-12mp.png from QUILLORA_BENCH_INPUTS, made by make-bench-inputs), with a floating
// region of 800 x 600 in its middle: the whole image copied afresh, the shade drawn and smoothed, and
// the result shrunk into the 320 x 320 sample. It must stay within a frame (16 ms): "of_frame" is its
// share. The plain copy of the image alone is timed beside it ("copy_ms", "of_copy").
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/drawing/frmQvRegionOp.h"
#include "platform/ui/forms/Forms.h"
#include "viewport/ucViewport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_RegionShadeListChange(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    ucViewport &v = doc.host.Viewport;
    v.DIBregion.CreateBlankDIB(800, 600, 32, 0x336699);
    v.state().DragX1 = 1600;
    v.state().DragY1 = 1200;
    v.state().DragX2 = 2399;
    v.state().DragY2 = 1799;
    gDialogMode = 1;
    gDialogString = QStringLiteral("0");
    double total = 0;
    int64_t iterations = 0;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &w = static_cast<frmQvRegionOp &>(f);
        int loc = 0;
        for (auto _ : state) {
            loc = (loc + 1) % 4;
            const auto t0 = std::chrono::steady_clock::now();
            w.cboLocation->setListIndex(loc);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++iterations;
        }
        w.cmdCancel_Click();
    });
    WindowRegistry::ShowModal(QStringLiteral("frmQvRegionOp"));
    ui::Forms::clearModalDriver();
    clsDIB copy;
    copy.CreateBlankDIB(BenchDocument::kW, BenchDocument::kH);
    double copySeconds = 0;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        copy.PaintFromDIBtoDIB(v.DIB, copy);
        copySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double each = total / double(std::max<int64_t>(1, iterations));
    state.counters["of_frame"] = each / 0.016;
    state.counters["copy_ms"] = copySeconds / 10 * 1000;
    state.counters["of_copy"] = each / (copySeconds / 10);
}
BENCHMARK(BM_RegionShadeListChange)->Unit(benchmark::kMillisecond);

} // namespace
