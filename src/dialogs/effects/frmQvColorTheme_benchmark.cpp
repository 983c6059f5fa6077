// The preview updates of the colour theme and designated-colour windows on the 12-megapixel photo
// (4000 x 3000): bench-inputs/photo-12mp.png (the folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs). A preview update must stay within a frame (16 ms);
// each benchmark reports its share of that frame as "of_frame". The full-size Proceed of the colour
// theme is set beside the filter call alone on the same image, as "of_filter".
#include "app/basQvMainProState.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/colour/frmQvDesignateColor.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/effects/frmQvColorTheme.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "viewport/ucViewport.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kFrameSeconds = 0.016;

// The stand-in document with the photo.
struct Bench {
    BenchDocument &doc = BenchDoc();
    StandInImageHost &host = doc.host;
    clsDIB &photo = doc.photo;
    void Restore() { doc.Reset(); }
};

Bench &B() {
    static Bench b;
    return b;
}

void FrameShare(benchmark::State &state, double seconds) {
    state.counters["of_frame"] = seconds / double(state.iterations()) / kFrameSeconds;
}

template <class Op> double Timed(benchmark::State &state, Op op) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        op();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return total;
}

// One pick on the hue strip: its readouts, the reduced copy themed and shown.
void BM_ColorThemePickHue(benchmark::State &state) {
    Bench &b = B();
    frmQvColorTheme w;
    w.Show();
    int row = 0;
    FrameShare(state, Timed(state, [&] {
                   w.picHue_MouseDown(1, 0, 5, float(row));
                   row = (row + 37) % 240;
               }));
    w.Unload();
    (void)b;
}
BENCHMARK(BM_ColorThemePickHue)->Unit(benchmark::kMillisecond);

// A list step after a pick (the HLS preview alone), and the RGB preview.
void BM_ColorThemePreviewHLS(benchmark::State &state) {
    B();
    frmQvColorTheme w;
    w.Show();
    w.picHue_MouseDown(1, 0, 5, 100);
    FrameShare(state, Timed(state, [&] { w.PreviewThemeHLS(); }));
    w.Unload();
}
BENCHMARK(BM_ColorThemePreviewHLS)->Unit(benchmark::kMillisecond);

void BM_ColorThemePreviewRGB(benchmark::State &state) {
    B();
    frmQvColorTheme w;
    w.Show();
    FrameShare(state, Timed(state, [&] { w.PreviewThemeRGB(); }));
    w.Unload();
}
BENCHMARK(BM_ColorThemePreviewRGB)->Unit(benchmark::kMillisecond);

// The opening of the window: the photo stretched into the preview once.
void BM_ColorThemeOpen(benchmark::State &state) {
    B();
    Timed(state, [&] {
        frmQvColorTheme w;
        w.Show();
        w.Unload();
    });
}
BENCHMARK(BM_ColorThemeOpen)->Unit(benchmark::kMillisecond);

// Proceed at full size against ColorTheme_HLS alone on a copy of the photo.
void BM_ColorThemeProceedVsFilter(benchmark::State &state) {
    Bench &b = B();
    double proceed = 0, filter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Restore();
        frmQvColorTheme w;
        w.Show();
        w.picHue_MouseDown(1, 0, 5, 100);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        w.cmdProceed_Click();
        proceed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        b.Restore();
        clsDIBFilter f;
        t0 = std::chrono::steady_clock::now();
        f.ColorTheme_HLS(b.host.Viewport.DIB, w.ThemeHue(), 100, 100);
        filter += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["proceed_ms"] = proceed * 1000 / double(state.iterations());
    state.counters["filter_ms"] = filter * 1000 / double(state.iterations());
    state.counters["of_filter"] = proceed / filter;
    b.Restore();
}
BENCHMARK(BM_ColorThemeProceedVsFilter)->Unit(benchmark::kMillisecond)->Iterations(3);

// The designated-colour preview of the photo: the transparency shown, hidden, and the mask mode.
void DesignatePreview(benchmark::State &state, int16_t mode, int16_t tick) {
    Bench &b = B();
    gDialogMode = mode;
    gDialogFlag = -1;
    frmQvDesignateColor w;
    w.ucViewport1.DIB.CreateBlankDIB(4000, 3000);
    w.ucViewport1.DIB.PaintFromDIBtoDIB(b.photo, w.ucViewport1.DIB);
    w.Show();
    if (mode != 3)
        w.ckbShowTransp.setValue(tick);
    FrameShare(state, Timed(state, [&] { w.DrawPreview(); }));
    w.Unload();
}
void BM_DesignatePreviewTransparent(benchmark::State &state) {
    DesignatePreview(state, 1, 1);
}
void BM_DesignatePreviewPlain(benchmark::State &state) {
    DesignatePreview(state, 1, 0);
}
void BM_DesignatePreviewMask(benchmark::State &state) {
    DesignatePreview(state, 3, 0);
}
BENCHMARK(BM_DesignatePreviewTransparent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignatePreviewPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignatePreviewMask)->Unit(benchmark::kMillisecond);

} // namespace
