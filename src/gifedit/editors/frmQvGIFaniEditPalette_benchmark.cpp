// The palette window (bench/gifedit_palette_bench.sh makes the inputs from anim-120.gif of
// ../shared/tools/make-bench-inputs):
//   BM_PalettePreviewStep     one step of the window's preview player on the 1920 x 1080 animation
//                             named by QUILLORA_BENCH_GIF_1080
//   BM_PaletteDeleteEntry     deleting an entry of the global palette of the one-palette animation
//                             named by QUILLORA_BENCH_GIF_256 (every pixel of every frame remapped),
//                             as Proceed in the delete panel does it
//   BM_PaletteTidy            "Clear unsed &/or duplicated" (the tidy chain) over QUILLORA_BENCH_GIF
//   BM_PaletteLutPass         the yardstick: one plain pass with a lookup table over the same
//                             frames' pixels (QUILLORA_BENCH_GIF_256)
#include "core/basGlobals.h"
#include "gif/basGIFaniChangePal.h"
#include "gifedit/editors/frmQvGIFaniEditPalette.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

QString Env(const char *name) {
    const char *p = std::getenv(name);
    return p ? QString::fromLocal8Bit(p) : QString();
}

QTemporaryDir &Folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        if (!QApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int argc = 1;
            static char name[] = "quillora_gifedit_benchmark";
            static char *argv[] = {name, nullptr};
            // Kept to the end of the process: the windows' statics go after it.
            new QApplication(argc, argv);
        }
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
    }
    return *dir;
}

// A palette window shown on a copy of the file, as the editor hands it over; nullptr when it does
// not load.
std::unique_ptr<frmQvGIFaniEditPalette> Open(const QString &path) {
    Folder();
    const QString handover = gTempFolder + QStringLiteral("tmpEditPalette.tmp");
    QFile::remove(handover);
    if (path.isEmpty() || !QFile::copy(path, handover))
        return nullptr;
    gFileToOpen = handover;
    gDialogString = QStringLiteral("1");
    auto w = std::make_unique<frmQvGIFaniEditPalette>();
    w->Show();
    if (!w->IsLoaded() || w->AnimFramesCount < 1)
        return nullptr;
    return w;
}

void BM_PalettePreviewStep(benchmark::State &state) {
    auto w = Open(Env("QUILLORA_BENCH_GIF_1080"));
    if (!w) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1080 names no GIF");
        return;
    }
    w->cboBgdPattern.setListIndex(2);
    w->cmdOperation_Click(2);
    w->Timer1.setEnabled(false); // the steps are called here
    for (auto _ : state)
        w->Timer1_Timer();
    state.counters["width"] = w->cGIFcopy.BgdWidth();
    state.counters["height"] = w->cGIFcopy.BgdHeight();
    w->Unload();
}
BENCHMARK(BM_PalettePreviewStep)->Unit(benchmark::kMillisecond);

void BM_PaletteDeleteEntry(benchmark::State &state) {
    auto w = Open(Env("QUILLORA_BENCH_GIF_256"));
    if (!w || !w->cGIFcopy.GlobalPaletteExists()) {
        state.SkipWithError("QUILLORA_BENCH_GIF_256 names no GIF on one global palette");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w->cGIFcopy.LoadFromGIFFile(w->WorkFileSpec);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        state.ResumeTiming();
        // Entry 5 in favour of entry 200: pixels above 5 move down, those of 5 take 199.
        w->DeletePaletteEntryByReplacement(0, 5, 200);
    }
    w->Unload();
}
BENCHMARK(BM_PaletteDeleteEntry)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PaletteTidy(benchmark::State &state) {
    auto w = Open(Env("QUILLORA_BENCH_GIF"));
    if (!w) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no GIF");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w->cGIFcopy.LoadFromGIFFile(w->WorkFileSpec);
        state.ResumeTiming();
        w->TidyPalettes();
    }
    w->Unload();
}
BENCHMARK(BM_PaletteTidy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PaletteLutPass(benchmark::State &state) {
    Folder();
    clsGIF g;
    const QString path = Env("QUILLORA_BENCH_GIF_256");
    if (path.isEmpty() || g.LoadFromGIFFile(path) != 0) {
        state.SkipWithError("QUILLORA_BENCH_GIF_256 names no GIF");
        return;
    }
    std::array<uint8_t, 256> lut{};
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = uint8_t(i < 5 ? i : i == 5 ? 199 : i - 1);
    for (auto _ : state) {
        for (int16_t f = 1; f <= g.FramesCount(); ++f) {
            clsDIB &d = g.FrameDIBXOR(f);
            uint8_t *p = d.DIBBitsPtr();
            const int32_t n = d.DIBSize();
            for (int32_t i = 0; i < n; ++i)
                p[i] = lut[p[i]];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaletteLutPass)->Unit(benchmark::kMillisecond);

} // namespace
