// The effect windows on a 12-megapixel picture (4000 x 3000) in a stand-in document: one preview
// update (the choice's handler: the filter on the sample and its painting) and the full-size run of
// Proceed, with its progress strip. bench/dialogs-vs-imagemagick.sh compares the full-size runs with
// ImageMagick's channel swap and 3 x 3 convolution.
#include "app/basQvMainProState.h"
#include "core/DIBViews.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/StandInImageHost.h"
#include "dialogs/frmQvSwapEle.h"
#include "dialogs/frmQvTraceEdges.h"
#include "platform/ui/MDIForm.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kW = 4000, kH = 3000;

// The application, the frame and the document with its picture, made once.
StandInImageHost &Host() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<ui::MDIForm> frame;
    static std::unique_ptr<StandInImageHost> host;
    if (!host) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_dialogs_benchmark";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        frame = std::make_unique<ui::MDIForm>(QStringLiteral("frmQvMainPro"));
        host = std::make_unique<StandInImageHost>();
        frame->Show();
        host->Show();
        clsDIB &d = host->Viewport.DIB;
        d.CreateBlankDIB(kW, kH);
        PixelArrayView v;
        MapDIBToPixelArray(v, d);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                v(x, y) = BGRA{uint8_t(x * 7 + y), uint8_t(x ^ y), uint8_t((x * y) >> 6), 255};
        gImageWidth = kW;
        gImageHeight = kH;
    }
    return *host;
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
