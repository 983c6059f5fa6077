// Every filter of the filter class on a 12-megapixel photo (4000 x 3000): bench-inputs/photo-12mp.ppm
// (the folder from QUILLORA_BENCH_INPUTS, default ./bench-inputs, made by make-bench-inputs); without
// it a photo-like picture of the same size is made here. Each iteration starts from a fresh copy of
// the photo (the copy is not timed). bench/filters-vs-imagemagick.sh compares the ones with a close
// ImageMagick counterpart; with QUILLORA_BENCH_OUT set, a case writes its result there as a PPM file
// so that the script can check it against ImageMagick's.
#include "core/basBenchmarkOutput.h"
#include "core/basBenchmarkPhoto.h"
#include "effects/clsDIBFilter.h"
#include "platform/sys/Rnd.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kW = kBenchPhotoWidth, kH = kBenchPhotoHeight;

clsDIB &Photo() {
    static clsDIB src;
    if (src.DIBhDIB() == 0 && !LoadBenchmarkPhoto(src))
        std::exit(1);
    return src;
}

// Runs op on a fresh copy of the photo in every iteration; progress goes to a counter, as a holder
// would update its bar.
template <typename Op> void Run(benchmark::State &state, Op op) {
    clsDIB &photo = Photo();
    clsDIB work;
    work.CreateBlankDIB(kW, kH, 32);
    clsDIBFilter f;
    int64_t events = 0;
    f.onProgress = [&](int32_t) { ++events; };
    f.onProgressEnd = [&] { ++events; };
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.DIBBitsPtr(), photo.DIBBitsPtr(), size_t(kW) * kH * 4);
        state.ResumeTiming();
        op(f, work);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"))
        WriteBenchmarkPPM(work, out);
}

#define FILTER_BENCH(name, body)                                                                             \
    void BM_##name(benchmark::State &state) {                                                                \
        Run(state, [](clsDIBFilter &f, clsDIB &img) { body; });                                              \
    }                                                                                                        \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime()

FILTER_BENCH(Emboss, f.Emboss(img, 1, 128, 128, 128));
FILTER_BENCH(Engrave, f.Engrave(img, 1, 128, 128, 128));
FILTER_BENCH(BrightenDarken, f.BrightenDarken(img, 0.1f));
FILTER_BENCH(Gamma, f.Gamma(img, 1.5f));
FILTER_BENCH(Fade, f.Fade(img, 40, -1, 1));
FILTER_BENCH(Fade2, f.Fade2(img, 40, -1, 3));
FILTER_BENCH(Contrast, f.Contrast(img, 0.3f));
FILTER_BENCH(Soften, f.Soften(img, -1, 1));
FILTER_BENCH(SoftenMilder, f.SoftenMilder(img, -1, 0.3f));
FILTER_BENCH(SoftenStrong, f.SoftenStrong(img, -1, 1));
FILTER_BENCH(Sharpen, f.Sharpen(img, -1, 0.05f, 1));
FILTER_BENCH(Grayscale, f.Grayscale(img, 0));
FILTER_BENCH(NightVision, f.NightVision(img, 30));
FILTER_BENCH(Negative, f.Negative(img));
FILTER_BENCH(ColorTheme_RGB, f.ColorTheme_RGB(img, 20, 0, -20));
FILTER_BENCH(ColorTheme_HLS, f.ColorTheme_HLS(img, 0.5f, 90, 80));
FILTER_BENCH(Colorize, f.Colorize(img, 0.5f, 0, 0.25f));
FILTER_BENCH(Cast, f.Cast(img, 128, 128, 128));
FILTER_BENCH(Pixelate, f.Pixelate(img, 5));
FILTER_BENCH(Grainize, f.Grainize(img, 1.6f));
FILTER_BENCH(AddNoise, f.AddNoise(img, 30, false));

void BM_RotateDIB_30(benchmark::State &state) {
    clsDIB out;
    Run(state, [&](clsDIBFilter &f, clsDIB &img) { f.RotateDIB24_To_DIB24(img, out, 30, 1, true); });
}
BENCHMARK(BM_RotateDIB_30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateDIB_30_Nearest(benchmark::State &state) {
    clsDIB out;
    Run(state, [&](clsDIBFilter &f, clsDIB &img) { f.RotateDIB24_To_DIB24(img, out, 30, 1, false); });
}
BENCHMARK(BM_RotateDIB_30_Nearest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The compositing members take a second image: a grey copy of the photo, and a mask of a disc.
clsDIB &Second() {
    static clsDIB s;
    if (s.DIBhDIB() == 0) {
        s.CreateBlankDIB(kW, kH, 32);
        std::memcpy(s.DIBBitsPtr(), Photo().DIBBitsPtr(), size_t(kW) * kH * 4);
        clsDIBFilter().Grayscale(s, 1);
    }
    return s;
}
clsDIB &Mask() {
    static clsDIB m;
    if (m.DIBhDIB() == 0) {
        m.CreateBlankDIB(kW, kH, 32, 0xFFFFFF);
        PixelArrayView v;
        MapDIBToPixelArray(v, m);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (std::hypot(x - kW / 2.0, y - kH / 2.0) < kH / 3.0)
                    v(x, y) = BGRA{0, 0, 0, 0};
    }
    return m;
}

FILTER_BENCH(BlendIn, f.BlendIn(img, Second(), 40, -1));
FILTER_BENCH(BlendIn_Masked, f.BlendIn_Masked(img, Second(), Mask(), 40));
FILTER_BENCH(BrightenDarken2, f.BrightenDarken2(img, Mask(), 0.1f, 0x808080));
FILTER_BENCH(Pixelate2, f.Pixelate2(img, Mask(), 5));
FILTER_BENCH(AddShadow, f.AddShadow(img, Mask(), 0, 1, 12, 12));

void BM_Texturize(benchmark::State &state) {
    clsDIB texture;
    texture.CreateBlankDIB(64, 64, 32);
    PixelArrayView v;
    MapDIBToPixelArray(v, texture);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t t = uint8_t(96 + (x * 7 + y * 13) % 64);
            v(x, y) = BGRA{t, t, t, 0};
        }
    Run(state, [&](clsDIBFilter &f, clsDIB &img) { f.Texturize(texture, img); });
}
BENCHMARK(BM_Texturize)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
