// The filter options window on a 12-megapixel photo (4000 x 3000) in a stand-in document:
// - one preview update (the sample stretched again from the image, the panel's filter, the result
//   painted) of the soften, sharpen, contrast, gamma and fade panels;
// - Proceed of each panel against its filter call alone on a copy of the same image: the counter
//   "ratio" is Proceed's time over the filter call's (the copy for the call is not timed).
// The photo is bench-inputs/photo-12mp.ppm (folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a photo-like picture of that size is made.
#include "app/basQvMainProState.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/frmQvFilter.h"
#include "platform/ui/MDIForm.h"
#include "platform/ui/MsgBox.h"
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

constexpr int kW = 4000, kH = 3000;

QApplication &App() {
    static QApplication *app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "frmQvFilter_benchmark";
        static char *argv[] = {name, nullptr};
        ui::MsgBoxService::setScripted(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A binary PPM of exactly kW x kH with 8-bit samples into the image, top line first.
bool ReadPpm(const QString &path, clsDIB &d) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    int w = 0, h = 0, maxv = 0, used = 0;
    if (std::sscanf(all.constData(), "P6 %d %d %d%n", &w, &h, &maxv, &used) != 3 || w != kW || h != kH ||
        maxv != 255)
        return false;
    const qsizetype start = used + 1;
    if (all.size() < start + qsizetype(kW) * kH * 3)
        return false;
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    const uint8_t *p = reinterpret_cast<const uint8_t *>(all.constData()) + start;
    for (int line = 0; line < kH; ++line) {
        BGRA *row = v.row(kH - 1 - line);
        for (int x = 0; x < kW; ++x, p += 3)
            row[x] = BGRA{p[2], p[1], p[0], 255};
    }
    return true;
}

void Synthesise(clsDIB &d) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    uint32_t seed = 7;
    for (int y = 0; y < kH; ++y) {
        BGRA *row = v.row(y);
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const double s = std::sin(x * 0.0031) * std::cos(y * 0.0047);
            row[x].r = uint8_t(std::clamp(int(128 + 100 * s) + noise, 0, 255));
            row[x].g = uint8_t(std::clamp(x * 255 / kW + noise, 0, 255));
            row[x].b = uint8_t(std::clamp(y * 255 / kH - noise, 0, 255));
            row[x].a = 255;
        }
    }
}

class Host : public ui::Form, public IDialogImageHost {
public:
    Host() : ui::Form(QStringLiteral("frmQuillora")) { setMDIChild(true); }
    ucViewport Viewport{*this, QStringLiteral("Viewport")};
    ui::PictureBox picTemp{*this, QStringLiteral("picTemp")},
        picTempMask{*this, QStringLiteral("picTempMask")};
    clsDIB DIBtemp, DIBtempMask;
    DialogImage HostImage() override { return {Viewport, picTemp, picTempMask, DIBtemp, DIBtempMask}; }
};

struct Bench {
    ui::MDIForm frame{QStringLiteral("frmQvMainPro")};
    Host host;
    clsDIB photo;
    Bench() {
        frame.Show();
        host.Show();
        photo.CreateBlankDIB(kW, kH);
        const QString folder = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs"));
        if (ReadPpm(folder + QStringLiteral("/photo-12mp.ppm"), photo)) {
            std::fprintf(stderr, "source: %s/photo-12mp.ppm\n", qPrintable(folder));
        } else {
            Synthesise(photo);
            std::fprintf(stderr, "source: synthesised (no %s/photo-12mp.ppm)\n", qPrintable(folder));
        }
        host.Viewport.DIB.CreateBlankDIB(kW, kH);
        Reset();
        gImageWidth = kW;
        gImageHeight = kH;
    }
    void Reset() { host.Viewport.DIB.PaintFromDIBtoDIB(photo, host.Viewport.DIB); }
    // A new window on the panel, shown and set up as the opener shows it.
    std::unique_ptr<frmQvFilter> Open(int16_t mode) {
        gDialogMode = mode;
        gDialogString2.clear();
        auto w = std::make_unique<frmQvFilter>();
        w->Show();
        return w;
    }
};

Bench &B() {
    App();
    static Bench *b = new Bench;
    return *b;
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
