// The swap and tracing windows on the 12-megapixel photo (4000 x 3000) in a stand-in document: one preview
// update (the choice's handler: the filter on the sample and its painting) and the full-size run of
// Proceed, with its progress strip (to set beside ImageMagick's channel swap and 3 x 3 convolution of
// the same photo on one thread).
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/effects/frmQvSwapEle.h"
#include "dialogs/effects/frmQvTraceEdges.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kW = BenchDocument::kW, kH = BenchDocument::kH;

StandInImageHost &Host() {
    return BenchDoc().host;
}

template <class W> std::unique_ptr<W> Loaded() {
    Host();
    auto w = std::make_unique<W>();
    w->Load();
    return w;
}

void BM_SwapPreviewUpdate(benchmark::State &state) {
    auto w = Loaded<frmQvSwapEle>();
    int order = 1;
    for (auto _ : state) {
        w->cboSwap->setListIndex(order);
        order = order % 5 + 1;
    }
}
BENCHMARK(BM_SwapPreviewUpdate)->Unit(benchmark::kMillisecond);

void BM_SwapProceed(benchmark::State &state) {
    auto w = Loaded<frmQvSwapEle>();
    clsDIB &d = Host().Viewport.DIB;
    for (auto _ : state)
        w->SwapChannels(d, 1); // its own inverse: every iteration starts from a like picture
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
BENCHMARK(BM_SwapProceed)->Unit(benchmark::kMillisecond);

void BM_TracePreviewUpdate(benchmark::State &state) {
    auto w = Loaded<frmQvTraceEdges>();
    int factor = 40;
    for (auto _ : state) {
        w->hsrFactor.setValue(factor);
        factor = factor == 40 ? 60 : 40;
    }
}
BENCHMARK(BM_TracePreviewUpdate)->Unit(benchmark::kMillisecond);

void BM_TraceProceedSketch(benchmark::State &state) {
    auto w = Loaded<frmQvTraceEdges>();
    clsDIB &src = Host().Viewport.DIB;
    clsDIB dst;
    dst.CreateBlankDIB(kW, kH);
    for (auto _ : state) {
        dst.PaintFromDIBtoDIB(src, dst);
        w->TraceEdgesSketch(src, dst, 50, false, 0xFFFFFF);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
BENCHMARK(BM_TraceProceedSketch)->Unit(benchmark::kMillisecond);

} // namespace
