// The adjust-elements and cast windows on a 12-megapixel photo (4000 x 3000) in a stand-in
// document:
// - one preview update of each (a level chosen in a list: the sample stretched again from the
//   image, the amounts or the operation applied, the result painted);
// - AdjustChannels on the whole photo, the work that bench/elements-vs-imagemagick.sh sets against
//   ImageMagick's per-channel offset (-channel R -evaluate add ...);
// - Proceed of each window against its work alone on a copy of the same image: the counter
//   "ratio" is Proceed's time over the work's (the copy for the work is not timed).
// The photo is bench-inputs/photo-12mp.ppm (folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a photo-like picture of that size is made.
// With QUILLORA_BENCH_OUT set, AdjustChannels writes its result there as a PPM file (compared with
// ImageMagick's by the script).
#include "app/basQvMainProState.h"
#include "core/basBenchmarkOutput.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/effects/frmQvAdjEle.h"
#include "dialogs/effects/frmQvCast.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/MDIForm.h"
#include "viewport/ucViewport.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kW = BenchDocument::kW, kH = BenchDocument::kH;

// The stand-in document, and a new window on its photo, shown and set up as the opener shows it.
struct Bench {
    BenchDocument &doc = BenchDoc();
    StandInImageHost &host = doc.host;
    clsDIB &photo = doc.photo;
    void Reset() { doc.Reset(); }
    template <class W> std::unique_ptr<W> Open() {
        host.Show();
        doc.Reset();
        auto w = std::make_unique<W>();
        w->Show();
        return w;
    }
};

Bench &B() {
    static Bench b;
    return b;
}

// The amounts of the elements window's runs: red +30 %, green -20 %, blue +2 %.
constexpr int kAmounts[3] = {30, -20, 2};

// One preview update of the elements window: red's amount chosen, between two values in turn.
void BM_AdjElePreviewUpdate(benchmark::State &state) {
    Bench &b = B();
    auto w = b.Open<frmQvAdjEle>();
    w->cboElement(1).setListIndex(100 + kAmounts[1]);
    w->cboElement(2).setListIndex(100 + kAmounts[2]);
    bool flip = false;
    for (auto _ : state) {
        w->cboElement(0).setListIndex(100 + (flip ? kAmounts[0] : -kAmounts[0]));
        flip = !flip;
    }
    state.SetLabel(std::to_string(int(w->picSample.ScaleWidth())) + "x" +
                   std::to_string(int(w->picSample.ScaleHeight())));
    w->Unload();
}
BENCHMARK(BM_AdjElePreviewUpdate)->Unit(benchmark::kMillisecond);

const char *const kOperations[] = {"cast", "emboss", "engrave"};

// One preview update of the cast window: red's level chosen, between two values in turn.
void BM_CastPreviewUpdate(benchmark::State &state) {
    Bench &b = B();
    auto w = b.Open<frmQvCast>();
    w->cboOperation.setListIndex(int32_t(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        w->cboElement(0).setListIndex(flip ? 90 : 170);
        flip = !flip;
    }
    state.SetLabel(kOperations[state.range(0)]);
    w->Unload();
}
BENCHMARK(BM_CastPreviewUpdate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The stretch alone that both previews begin with (halftone, the default mode), into the elements
// window's sample size: the part of a preview update that grows with the image.
void BM_SampleStretch(benchmark::State &state) {
    Bench &b = B();
    clsDIB s;
    s.CreateBlankDIB(234, 176);
    for (auto _ : state)
        s.StretchPaintFromDIBtoDIB(b.host.Viewport.DIB, s);
}
BENCHMARK(BM_SampleStretch)->Unit(benchmark::kMillisecond);

// AdjustChannels on the whole photo, with the window's progress strip (the copy is not timed).
void BM_AdjustChannels(benchmark::State &state) {
    Bench &b = B();
    auto w = b.Open<frmQvAdjEle>();
    clsDIB copy;
    copy.CreateBlankDIB(kW, kH);
    for (auto _ : state) {
        state.PauseTiming();
        copy.PaintFromDIBtoDIB(b.photo, copy);
        state.ResumeTiming();
        w->AdjustChannels(copy, kAmounts[0] / 100.0f, kAmounts[1] / 100.0f, kAmounts[2] / 100.0f);
    }
    w->Unload();
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"); out && !WriteBenchmarkPPM(copy, out))
        state.SkipWithError("the result could not be written");
}
BENCHMARK(BM_AdjustChannels)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Proceed of the elements window against AdjustChannels alone on a copy of the image.
void BM_AdjEleProceedOverWork(benchmark::State &state) {
    Bench &b = B();
    double proceed = 0, alone = 0;
    clsDIB copy;
    copy.CreateBlankDIB(kW, kH);
    for (auto _ : state) {
        b.Reset();
        auto w = b.Open<frmQvAdjEle>();
        for (int16_t k = 0; k < 3; ++k)
            w->cboElement(k).setListIndex(100 + kAmounts[k]);
        copy.PaintFromDIBtoDIB(b.photo, copy);
        auto t0 = Clock::now();
        w->AdjustChannels(copy, kAmounts[0] / 100.0f, kAmounts[1] / 100.0f, kAmounts[2] / 100.0f);
        const double a = Seconds(t0);
        t0 = Clock::now();
        w->cmdProceed_Click();
        const double p = Seconds(t0);
        state.SetIterationTime(p);
        proceed += p;
        alone += a;
    }
    state.counters["work_ms"] = benchmark::Counter(alone * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(alone > 0 ? proceed / alone : 0);
}
BENCHMARK(BM_AdjEleProceedOverWork)->UseManualTime()->Unit(benchmark::kMillisecond);

// Proceed of the cast window against the filter call alone on a copy of the image.
void BM_CastProceedOverFilterCall(benchmark::State &state) {
    Bench &b = B();
    const int op = int(state.range(0));
    double proceed = 0, alone = 0;
    clsDIB copy;
    copy.CreateBlankDIB(kW, kH);
    for (auto _ : state) {
        copy.PaintFromDIBtoDIB(b.photo, copy);
        clsDIBFilter f;
        f.onProgress = [](int32_t) {};
        auto t0 = Clock::now();
        if (op == 0)
            f.Cast(copy, 90, 128, 170);
        else if (op == 1)
            f.Emboss(copy, 1.0f, 90, 128, 170);
        else
            f.Engrave(copy, 1.0f, 90, 128, 170);
        const double a = Seconds(t0);

        b.Reset();
        auto w = b.Open<frmQvCast>();
        w->cboOperation.setListIndex(op);
        w->cboElement(0).setListIndex(90);
        w->cboElement(2).setListIndex(170);
        t0 = Clock::now();
        w->cmdProceed_Click();
        const double p = Seconds(t0);
        state.SetIterationTime(p);
        proceed += p;
        alone += a;
    }
    state.counters["filter_ms"] = benchmark::Counter(alone * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(alone > 0 ? proceed / alone : 0);
    state.SetLabel(kOperations[op]);
}
BENCHMARK(BM_CastProceedOverFilterCall)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
