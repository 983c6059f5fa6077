// The document's one-step image commands on the 24-megapixel photo (6000 x 4000):
// bench-inputs/photo-24mp.bmp (the folder from QUILLORA_BENCH_INPUTS, default ./bench-inputs, made by
// make-bench-inputs). Each iteration starts from a fresh copy of the photo (the copy is not timed)
// and runs the command as the menu does, with its questions answered Yes. bench/document-vs-imagemagick.sh
// compares them with ImageMagick; with QUILLORA_BENCH_OUT set, a case writes its result there as a PPM
// file, for the script's check against ImageMagick's.
#include "core/basBenchmarkOutput.h"
#include "core/basGDIProc.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

clsDIB &Photo() {
    static clsDIB src, file;
    if (src.DIBhDIB() != 0)
        return src;
    const QString folder = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs"));
    const QString path = folder + QStringLiteral("/photo-24mp.bmp");
    // The canvas holds 32 bits a pixel, as a loaded document does; the rows stay in the file's order
    // (not turned over), so that a result compares with ImageMagick's of the same file.
    if (!file.CreateDIBFromFile(path, kPictureLimit, false) || file.DIBWidth() != 6000 ||
        file.DIBHeight() != 4000 || !src.CreateBlankDIB(6000, 4000, 32)) {
        std::fprintf(stderr, "no 6000 x 4000 photo at %s\n", qPrintable(path));
        std::exit(1);
    }
    src.PaintFromDIBtoDIB(file, src, 0, 0);
    file.ClearUp();
    return src;
}

// Runs a command of the document on a fresh copy of the photo in every iteration.
template <typename Op> void Run(benchmark::State &state, Op op) {
    ui::MsgBoxService::setScripted(true);
    ui::MsgBoxService::setResponder([](const ui::MsgBoxRecord &) { return int16_t(ui::vbYes); }, nullptr);
    clsDIB &photo = Photo();
    clsDIB work;
    ImageTarget target;
    target.DIB = &work;
    ImageCommandHooks hooks;
    int64_t events = 0;
    hooks.Progress = [&](int32_t) { ++events; };
    ImageCommands cmd(target, hooks);
    for (auto _ : state) {
        state.PauseTiming();
        work.CreateBlankDIB(photo.DIBWidth(), photo.DIBHeight(), 32);
        std::memcpy(work.DIBBitsPtr(), photo.DIBBitsPtr(), size_t(photo.DIBWidth()) * photo.DIBHeight() * 4);
        state.ResumeTiming();
        op(cmd);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * int64_t(photo.DIBWidth()) * photo.DIBHeight());
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"))
        WriteBenchmarkPPM(work, out);
}

#define COMMAND_BENCH(name, body)                                                                            \
    void BM_##name(benchmark::State &state) {                                                                \
        Run(state, [](ImageCommands &c) { body; });                                                          \
    }                                                                                                        \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime()

COMMAND_BENCH(Grayscale, c.mnuEffectsGrayScaleSub_Click(0));
COMMAND_BENCH(Invert, c.mnuEffectsSub_Click(12));
COMMAND_BENCH(Brighten, c.mnuEffectsBrightenSub_Click(0));
COMMAND_BENCH(Soften, c.mnuEffectsSoftenSub_Click(0));
COMMAND_BENCH(SoftenVeryStrong, c.mnuEffectsSoftenSub_Click(3));
COMMAND_BENCH(Sharpen, c.mnuEffectsSharpenSub_Click(0));
COMMAND_BENCH(AddNoise, c.mnuEffectsAddNoiseSub_Click(2));
COMMAND_BENCH(Pixelate, c.mnuEffectsPixelateSub_Click(2));
COMMAND_BENCH(FlipHorizontal, c.mnuRotateSub_Click(0));
COMMAND_BENCH(TurnLeft, c.mnuRotateSub_Click(2));
COMMAND_BENCH(Reduce256, c.mnuColorReductionSub_Click(0));
COMMAND_BENCH(Resize0, c.ResizeTo(0, 4500, 3000));
COMMAND_BENCH(Resize1, c.ResizeTo(1, 4500, 3000));
COMMAND_BENCH(Resize2, c.ResizeTo(2, 4500, 3000));
COMMAND_BENCH(Resize3, c.ResizeTo(3, 4500, 3000));
COMMAND_BENCH(Resize4, c.ResizeTo(4, 5000, 3500));
COMMAND_BENCH(Resize5, c.ResizeTo(5, 5000, 3500));
COMMAND_BENCH(Resize6, c.ResizeTo(6, 5000, 3500));

} // namespace
