// Reduction of a 24-megapixel photo (6000 x 4000) to a quarter of its size (1500 x 1000) by the two
// own bilinear scalers and by a halftone stretch. The photo is bench-inputs/photo-24mp.bmp (the
// folder from QUILLORA_BENCH_INPUTS, default ./bench-inputs, made by make-bench-inputs); without it a
// photo-like picture of the same size is made here. With QUILLORA_BENCH_OUT set, a case writes its
// result there as a PPM file (bench/resize-vs-imagemagick.sh compares it with ImageMagick's).
#include "core/basBenchmarkOutput.h"
#include "core/clsDIB.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSrcW = 6000, kSrcH = 4000, kDstW = 1500, kDstH = 1000;

// Smooth gradients with some fine detail, so that every source pixel differs from its neighbours.
void Synthesise(clsDIB &d) {
    d.CreateBlankDIB(kSrcW, kSrcH, 32);
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    uint32_t seed = 7;
    for (int y = 0; y < kSrcH; ++y) {
        BGRA *row = v.row(y);
        for (int x = 0; x < kSrcW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const double s = std::sin(x * 0.0031) * std::cos(y * 0.0047);
            row[x].r = uint8_t(std::clamp(int(128 + 100 * s) + noise, 0, 255));
            row[x].g = uint8_t(std::clamp(x * 255 / kSrcW + noise, 0, 255));
            row[x].b = uint8_t(std::clamp(y * 255 / kSrcH - noise, 0, 255));
            row[x].a = uint8_t(255 - (x + y) % 256);
        }
    }
}

clsDIB &Source() {
    static clsDIB src;
    if (src.DIBhDIB() != 0)
        return src;
    const QString folder = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs"));
    clsDIB file;
    if (file.CreateDIBFromFile(folder + QStringLiteral("/photo-24mp.bmp"), kPictureLimit, false) &&
        file.DIBWidth() == kSrcW && file.DIBHeight() == kSrcH) {
        src.CreateBlankDIB(kSrcW, kSrcH, 32);
        src.PaintFromDIBtoDIB(file, src);
        std::fprintf(stderr, "source: %s/photo-24mp.bmp\n", qPrintable(folder));
    } else {
        Synthesise(src);
        std::fprintf(stderr, "source: synthesised (no %s/photo-24mp.bmp)\n", qPrintable(folder));
    }
    return src;
}

template <typename Scale> void RunQuarter(benchmark::State &state, Scale scale) {
    clsDIB &src = Source();
    clsDIB dst;
    dst.CreateBlankDIB(kDstW, kDstH, 32);
    for (auto _ : state) {
        scale(src, dst);
        benchmark::DoNotOptimize(dst.DIBBitsPtr());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kDstW) * kDstH);
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"); out && !WriteBenchmarkPPM(dst, out))
        state.SkipWithError("the result could not be written");
}

void BM_Resize_Antialias_NativeVB(benchmark::State &state) {
    RunQuarter(state, [](clsDIB &s, clsDIB &d) { s.StretchPaintFromDIBtoDIB_Antialias_NativeVB(s, d); });
}
void BM_Resize_BiLinearResizeDIB32(benchmark::State &state) {
    RunQuarter(state, [](clsDIB &s, clsDIB &d) { s.BiLinearResizeDIB32(s, d); });
}
void BM_Resize_StretchHalftone(benchmark::State &state) {
    RunQuarter(state, [](clsDIB &s, clsDIB &d) { s.StretchPaintFromDIBtoDIB(s, d, true); });
}

BENCHMARK(BM_Resize_Antialias_NativeVB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize_BiLinearResizeDIB32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize_StretchHalftone)->Unit(benchmark::kMillisecond);

} // namespace
