// The gradient window's full-size Proceed on the 12-megapixel photo (4000 x 3000,
// bench-inputs/photo-12mp.png from QUILLORA_BENCH_INPUTS, made by make-bench-inputs), for each of
// the five types, over the whole image. Each must stay under half a second: "of_half_second" is
// its share of that. ImageMagick's own linear gradient of the same size is timed in the same run
// ("convert -size 4000x3000 gradient:red-blue", written nowhere) and each type reports the ratio
// to it as "of_magick" (absent when convert is not installed).
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/drawing/frmQvGradient.h"
#include "platform/ui/forms/Forms.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// ImageMagick's linear gradient of the photo's size, in seconds (0 without convert).
double MagickGradientSeconds() {
    static const double seconds = [] {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
            return 0.0;
        double best = 0;
        for (int i = 0; i < 3; ++i) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(QStringLiteral("convert"),
                    {QStringLiteral("-size"),
                     QStringLiteral("%1x%2").arg(BenchDocument::kW).arg(BenchDocument::kH),
                     QStringLiteral("gradient:red-blue"), QStringLiteral("null:")});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return 0.0;
            const double s = double(t.nsecsElapsed()) / 1e9;
            best = i == 0 ? s : std::min(best, s);
        }
        return best;
    }();
    return seconds;
}

void BM_GradientProceed(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    gWinVersion = 20;
    const int16_t type = int16_t(state.range(0));
    double total = 0;
    for (auto _ : state) {
        doc.Reset();
        gDialogMode = 0;
        gDialogString = QStringLiteral("0");
        gGradientLastType = type;
        gGradientColor1 = 0x0000FF;
        gGradientColor2 = 0xFF0000;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto &w = static_cast<frmQvGradient &>(f);
            if (type < 4)
                w.cboGradientAngle(type).setListIndex(30);
            const auto t0 = std::chrono::steady_clock::now();
            w.cmdProceed_Click();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        });
        WindowRegistry::ShowModal(QStringLiteral("frmQvGradient"));
    }
    ui::Forms::clearModalDriver();
    const double each = total / double(state.iterations());
    state.counters["seconds"] = each;
    state.counters["of_half_second"] = each / 0.5;
    if (const double magick = MagickGradientSeconds(); magick > 0)
        state.counters["of_magick"] = each / magick;
}
BENCHMARK(BM_GradientProceed)
    ->ArgName("type")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
