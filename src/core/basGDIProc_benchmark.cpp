// The high-quality bicubic resampler on the 24-megapixel photo (6000 x 4000): to a quarter of each
// side (1500 x 1000) and to double (12000 x 8000), and the 2-megapixel photo to double, through
// GdipResampleDIB as the program calls it: on the 32-bit bitmap the program holds for an opaque
// photo (loaded as the program loads a file), so that the opaque path runs on real pixels.
// The photo is photo-24mp.bmp in the folder QUILLORA_BENCH_INPUTS names (default bench-inputs at
// the repository root, made by make-bench-inputs). bench/bicubic-vs-imagemagick.sh compares the
// times with ImageMagick's "-filter Catrom -resize".
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

QString InputFolder() {
    if (const char *env = std::getenv("QUILLORA_BENCH_INPUTS"))
        return QString::fromLocal8Bit(env);
    // This file lies in src/core of the repository.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../../bench-inputs";
}

// The photo as the program holds it after opening the file: a 32-bit bitmap, opaque.
clsDIB *Load(clsDIB &dib, const char *name) {
    bool alpha = false;
    return GdipLoadFileToDIB(InputFolder() + "/" + name, dib, alpha) && dib.DIBbpp() == 32 && !alpha ? &dib
                                                                                                  : nullptr;
}

clsDIB *Photo(bool small) {
    static clsDIB photo, photo2;
    if (small) {
        static clsDIB *loaded2 = Load(photo2, "photo-2mp.png");
        return loaded2;
    }
    static clsDIB *loaded = Load(photo, "photo-24mp.bmp");
    return loaded;
}

void Resample(benchmark::State &state, int32_t percent, bool small = false) {
    uintptr_t token = 0;
    if (!GdiplusStart(token)) {
        state.SkipWithError("the graphics layer did not start");
        return;
    }
    clsDIB *photo = Photo(small);
    if (!photo) {
        state.SkipWithError(
            "photo-24mp.bmp or photo-2mp.png missing or not an opaque photo: run make-bench-inputs");
        GdiplusStop(token);
        return;
    }
    const int32_t w = photo->DIBWidth() * percent / 100, h = photo->DIBHeight() * percent / 100;
    clsDIB work;
    for (auto _ : state) {
        state.PauseTiming();
        // A pixel-for-pixel copy of the photo (the same layout, so the bytes are the pixels).
        work.CreateBlankDIB(photo->DIBWidth(), photo->DIBHeight(), 32, 0xFFFFFF);
        work.PaintFromDIBtoDIB(*photo, work);
        state.ResumeTiming();
        if (!GdipResampleDIB(work, w, h, true, 0xFFFFFF, true, true))
            state.SkipWithError("resampling failed");
        benchmark::DoNotOptimize(work.DIBBitsPtr());
    }
    GdiplusStop(token);
}

void BM_GdipResampleDIB_Quarter(benchmark::State &state) {
    Resample(state, 25);
}
void BM_GdipResampleDIB_Double(benchmark::State &state) {
    Resample(state, 200);
}
// The 2-megapixel photo (1600 x 1200) to double: a size ImageMagick's default resource policy
// keeps in memory (the 24-megapixel doubling goes to its disk cache there).
void BM_GdipResampleDIB_Double2MP(benchmark::State &state) {
    Resample(state, 200, true);
}

} // namespace

BENCHMARK(BM_GdipResampleDIB_Quarter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdipResampleDIB_Double)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GdipResampleDIB_Double2MP)->Unit(benchmark::kMillisecond)->Iterations(5);
