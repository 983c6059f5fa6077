// The filter options window on a 12-megapixel photo (4000 x 3000) in a stand-in document:
// - one preview update (the sample stretched again from the image, the panel's filter, the result
//   painted) of the soften, sharpen, contrast, gamma and fade panels;
// - Proceed of each panel against its filter call alone on a copy of the same image: the counter
//   "ratio" is Proceed's time over the filter call's (the copy for the call is not timed).
// The photo is bench-inputs/photo-12mp.ppm (folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a photo-like picture of that size is made.
#include "app/basQvMainProState.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/effects/frmQvFilter.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/MDIForm.h"
#include "viewport/ucViewport.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kW = BenchDocument::kW, kH = BenchDocument::kH;

// The stand-in document, and a new window on a panel, shown and set up as the opener shows it.
struct Bench {
    BenchDocument &doc = BenchDoc();
    StandInImageHost &host = doc.host;
    clsDIB &photo = doc.photo;
    void Reset() { doc.Reset(); }
    std::unique_ptr<frmQvFilter> Open(int16_t mode) {
        gDialogMode = mode;
        gDialogString2.clear();
        auto w = std::make_unique<frmQvFilter>();
        w->Show();
        return w;
    }
};

Bench &B() {
    static Bench b;
    return b;
}

// The panel's setting that each run previews or proceeds with.
struct Setting {
    int16_t mode;
    std::function<void(frmQvFilter &)> choose;
    std::function<void(frmQvFilter &)> preview;
    std::function<void(clsDIBFilter &, clsDIB &)> call;
};

const Setting &SettingOf(int64_t i) {
    static const Setting settings[] = {
        {1, [](frmQvFilter &w) { w.cboSoften->setListIndex(5); }, [](frmQvFilter &w) { w.PreviewSoften(); },
         [](clsDIBFilter &f, clsDIB &d) { f.Soften(d, -1, 1); }},
        {2, [](frmQvFilter &w) { w.cboSharpen->setListIndex(3); }, [](frmQvFilter &w) { w.PreviewSharpen(); },
         [](clsDIBFilter &f, clsDIB &d) { f.Sharpen(d, -1, 0.08f, 1); }},
        {3, [](frmQvFilter &w) { w.cboContrast->setListIndex(14); },
         [](frmQvFilter &w) { w.PreviewContrast(); },
         [](clsDIBFilter &f, clsDIB &d) { f.Contrast(d, 0.5f, -1); }},
        {4, [](frmQvFilter &w) { w.cboGamma(0).setListIndex(14); }, [](frmQvFilter &w) { w.PreviewGamma(); },
         [](clsDIBFilter &f, clsDIB &d) { f.Gamma(d, 1.5f, -1, 0, 0, 0); }},
        {5, [](frmQvFilter &w) { w.cboFade->setListIndex(8); }, [](frmQvFilter &w) { w.PreviewFade(); },
         [](clsDIBFilter &f, clsDIB &d) { f.Fade(d, 40, -1, -1); }},
    };
    return settings[i];
}

const char *const kNames[] = {"soften", "sharpen", "contrast", "gamma", "fade"};

// One preview update: stretch into the sample, the panel's filter, the result painted.
void BM_PreviewUpdate(benchmark::State &state) {
    Bench &b = B();
    const Setting &s = SettingOf(state.range(0));
    auto w = b.Open(s.mode);
    s.choose(*w);
    for (auto _ : state)
        s.preview(*w);
    state.SetLabel(kNames[state.range(0)]);
    w->Unload();
}
BENCHMARK(BM_PreviewUpdate)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Proceed against the filter call alone on the same image.
void BM_ProceedOverFilterCall(benchmark::State &state) {
    Bench &b = B();
    const Setting &s = SettingOf(state.range(0));
    using Clock = std::chrono::steady_clock;
    double proceed = 0, alone = 0;
    clsDIB copy;
    copy.CreateBlankDIB(kW, kH);
    for (auto _ : state) {
        copy.PaintFromDIBtoDIB(b.photo, copy);
        clsDIBFilter f;
        f.onProgress = [](int32_t) {};
        auto t0 = Clock::now();
        s.call(f, copy);
        const double a = std::chrono::duration<double>(Clock::now() - t0).count();

        b.Reset();
        auto w = b.Open(s.mode);
        s.choose(*w);
        t0 = Clock::now();
        w->cmdProceed_Click();
        const double p = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(p);
        proceed += p;
        alone += a;
    }
    state.counters["filter_ms"] = benchmark::Counter(alone * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(alone > 0 ? proceed / alone : 0);
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ProceedOverFilterCall)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
