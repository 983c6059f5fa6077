// The colour chart's redraws, each within a frame (16 ms, reported as "of_frame"): the mixer's
// strip after a scroll-bar change (the readouts, the 100 bands and the CMYK boxes), the 48- and
// 16-colour charts, and the grey-scale, web-safe and custom charts.
#include "app/basQvMainProState.h"
#include "dialogs/colour/frmQvColorChart.h"
#include "dialogs/dialogs_benchsupport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The of_frame counter is a mean time divided by this, so 1.0 fills the frame and 8 ms reads as
// 0.5.
constexpr double kFrameSeconds = 0.016;

// Times op() alone with a steady clock and sums the seconds, then divides by the iteration count:
// 0.8 s over 100 iterations is 8 ms each, so of_frame is 0.5. Setup must stay outside op, or it is
// counted too.
template <class Op> void PerFrame(benchmark::State &state, Op op) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        op();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["of_frame"] = total / double(state.iterations()) / kFrameSeconds;
}

// The mode and swatch flags are set before the form is built and loaded, so loading sees them. The
// form is loaded but not shown here, and the caller must call Unload() before the pointer goes.
std::unique_ptr<frmQvColorChart> Chart(int16_t mode) {
    BenchApp();
    gDialogMode = mode;
    gEditFirstColor = -1;
    gEditSecondColor = 0;
    auto w = std::make_unique<frmQvColorChart>();
    w->Load();
    return w;
}

void BM_MixerScrollBarChange(benchmark::State &state) {
    auto w = Chart(0);
    int v = 0;
    PerFrame(state, [&] {
        // 37 shares no factor with 256, so v visits all 256 values before it repeats (37, 74, ...
        // 222, 3), and two successive values differ. An unchanged value might raise no Change, and
        // there would be nothing to time.
        v = (v + 37) % 256;
        w->HsrRGB(1).setValue(v); // raises the bar's Change
    });
    w->Unload();
}
BENCHMARK(BM_MixerScrollBarChange)->Unit(benchmark::kMillisecond);

void BM_ChartsRedraw48And16(benchmark::State &state) {
    auto w = Chart(0);
    PerFrame(state, [&] {
        w->CreateColorChart256();
        w->CreateColorChart16();
    });
    w->Unload();
}
BENCHMARK(BM_ChartsRedraw48And16)->Unit(benchmark::kMillisecond);

void BM_ChartsRedrawGreyScale(benchmark::State &state) {
    auto w = Chart(0);
    PerFrame(state, [&] { w->imgCreate256Gray_Click(); });
    w->Unload();
}
BENCHMARK(BM_ChartsRedrawGreyScale)->Unit(benchmark::kMillisecond);

void BM_ChartsRedrawWebSafe(benchmark::State &state) {
    auto w = Chart(3);
    PerFrame(state, [&] { w->CreateWebSafeChart(); });
    w->Unload();
}
BENCHMARK(BM_ChartsRedrawWebSafe)->Unit(benchmark::kMillisecond);

void BM_ChartsSortAndRedrawCustom(benchmark::State &state) {
    auto w = Chart(2);
    // The odd multipliers make each channel run through 0 to 255 once in a scattered order, so
    // entry 3 is (35, 93, 21) and no two entries are equal. The palette is filled once, before the
    // timing starts.
    for (int i = 0; i < 256; ++i)
        w->mPalette[size_t(i)] = {(i * 97) % 256, (i * 31) % 256, (i * 7) % 256};
    PerFrame(state, [&] { w->imgSortPalCustom_Click(); });
    w->Unload();
}
BENCHMARK(BM_ChartsSortAndRedrawCustom)->Unit(benchmark::kMillisecond);

} // namespace
