// Speed of the palette and colour-reduction work on a large photo-like image: the octree palette
// with the 256-colour reduction, the black-and-white reductions and the colour count. The image is
// the PPM file named by QUILLORA_BENCH_IMAGE (bench/ passes photo-12mp.ppm of the standard inputs),
// or else a generated 4000 x 3000 image of smooth gradients with noise.
#include "core/DIBViews.h"
#include "core/basBenchmarkOutput.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The source pixels (32-bit, bottom-up memory rows) and their size, loaded once.
struct Source {
    int w = 0, h = 0;
    // Holds w * h * 4 bytes with no row padding, in the order blue, green, red, 0, so Load can
    // copy it into a 32-bit bitmap in one piece.
    std::vector<uint8_t> bgra;
};

// The static is filled on the first call. Each benchmark first gets here through Load, before its
// loop or while the timer is paused, so reading or generating the picture is not measured.
const Source &TheSource() {
    static const Source src = [] {
        Source s;
        const char *path = std::getenv("QUILLORA_BENCH_IMAGE");
        QImage img;
        if (path && *path)
            img.load(QString::fromLocal8Bit(path));
        // An unset or empty variable and a file that fails to load both leave img null, and the
        // generated picture is then used without any message.
        if (!img.isNull()) {
            img = img.convertToFormat(QImage::Format_RGB32);
            s.w = img.width(), s.h = img.height();
            s.bgra.resize(size_t(s.w) * s.h * 4);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const QRgb p = img.pixel(x, y);
                    // QImage counts rows from the top, the buffer from the bottom: with h = 3000,
                    // row 0 goes to memory row 2999.
                    uint8_t *d = &s.bgra[(size_t(s.h - 1 - y) * s.w + x) * 4];
                    d[0] = uint8_t(qBlue(p)), d[1] = uint8_t(qGreen(p)), d[2] = uint8_t(qRed(p)), d[3] = 0;
                }
            return s;
        }
        s.w = 4000, s.h = 3000;
        s.bgra.resize(size_t(s.w) * s.h * 4);
        // The fixed seed gives the same noise on each run, so timings and colour counts can be
        // compared between runs.
        std::mt19937 rng(7);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const double fx = double(x) / s.w, fy = double(y) / s.h;
                const double r = 128 + 100 * std::sin(5 * fx + 3 * fy),
                             g = 128 + 90 * std::sin(7 * fy - 2 * fx),
                             b = 128 + 80 * std::cos(4 * fx * fy + 1);
                uint8_t *d = &s.bgra[(size_t(y) * s.w + x) * 4];
                // Adds noise of -4 to 4 and clamps to a byte. Red swings between 28 and 228 before
                // the noise, so the clamp matters only if the amplitudes are raised.
                auto n = [&](double c) {
                    return uint8_t(std::fmin(255, std::fmax(0, c + int(rng() % 9) - 4)));
                };
                // Each call of n draws from rng, so the order blue, green, red is part of what
                // fixes the picture.
                d[0] = n(b), d[1] = n(g), d[2] = n(r), d[3] = 0;
            }
        return s;
    }();
    return src;
}

// Restores the source pixels. The bitmap is recreated only if its size or depth differs, since the
// memcpy relies on exactly w * h * 4 bytes.
void Load(clsDIB &dib) {
    const Source &s = TheSource();
    if (dib.DIBWidth() != s.w || dib.DIBHeight() != s.h || dib.DIBbpp() != 32)
        dib.CreateBlankDIB(s.w, s.h, 32);
    std::memcpy(dib.DIBBitsPtr(), s.bgra.data(), s.bgra.size());
}

// QUILLORA_BENCH_OUT: a folder the result is written into as NAME.ppm (bench/clsPal_bench.sh
// measures its quality).
void WriteResult(clsDIB &dib, const char *name) {
    if (const char *folder = std::getenv("QUILLORA_BENCH_OUT"))
        WriteBenchmarkPPM(dib, (std::string(folder) + "/" + name + ".ppm").c_str());
}

// Call after the loop, when iterations() is final. The rate divides by the elapsed time: 10 passes
// over 12 Mpx in 2 s give 60 Mpx/s.
void SetCounters(benchmark::State &state) {
    const Source &s = TheSource();
    state.counters["Mpx/s"] =
        benchmark::Counter(double(s.w) * s.h * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_OctreeAndDither256(benchmark::State &state) {
    clsDIB dib;
    clsPal pal;
    clsPalDither d;
    for (auto _ : state) {
        // Dithering overwrites the bitmap, so each pass needs fresh pixels; the copy is kept out
        // of the time.
        state.PauseTiming();
        Load(dib);
        state.ResumeTiming();
        // Up to 256 colours, 8 octree levels, no preserved colour.
        pal.CreateOptimal(dib, 256, 8, -1);
        d.DitherToPalette256(dib, pal, true);
        benchmark::DoNotOptimize(d);
    }
    WriteResult(dib, "OctreeAndDither256");
    SetCounters(state);
}

void BM_CreateOptimal(benchmark::State &state) {
    clsDIB dib;
    // One load is enough here, because building the palette only reads the bitmap.
    Load(dib);
    clsPal pal;
    for (auto _ : state)
        pal.CreateOptimal(dib, 256, 8, -1);
    SetCounters(state);
}

void BM_DitherToPalette256(benchmark::State &state) {
    clsDIB dib;
    Load(dib);
    clsPal pal;
    // Built once from the undithered pixels, so the loop times the reduction alone.
    pal.CreateOptimal(dib, 256, 8, -1);
    clsPalDither d;
    for (auto _ : state) {
        state.PauseTiming();
        Load(dib);
        state.ResumeTiming();
        d.DitherToPalette256(dib, pal, true);
    }
    SetCounters(state);
}

// Method is fixed at compile time, so each instance contains just one dither call and the loop has
// no selection to time.
template <int Method> void BM_BlackAndWhite(benchmark::State &state) {
    clsDIB dib;
    clsPalDither d;
    for (auto _ : state) {
        state.PauseTiming();
        Load(dib);
        state.ResumeTiming();
        if constexpr (Method == 0)
            d.DitherToBW_Stucki(dib, 15);
        if constexpr (Method == 1)
            d.DitherToBW_FloydSteinberg(dib, 15);
        if constexpr (Method == 2)
            d.DitherToBW_Burke(dib, 15);
        if constexpr (Method == 3)
            d.DitherToBW_Ordered(dib);
    }
    // Indexed by Method, so the order must match the branches above.
    static const char *const names[] = {"DitherToBW_Stucki", "DitherToBW_FloydSteinberg", "DitherToBW_Burke",
                                        "DitherToBW_Ordered"};
    WriteResult(dib, names[Method]);
    SetCounters(state);
}

void BM_CountColorsDIB(benchmark::State &state) {
    clsDIB dib;
    Load(dib);
    int64_t colours = 0;
    for (auto _ : state) {
        colours = dib.CountColorsDIB(dib);
        benchmark::DoNotOptimize(colours);
    }
    SetCounters(state);
    // Reports the count from the last pass, so a change in the result shows beside the speed.
    state.counters["colors"] = double(colours);
}

} // namespace

// Wall-clock time also covers work done on other threads, which the main thread's CPU time would
// miss.
BENCHMARK(BM_OctreeAndDither256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOptimal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DitherToPalette256)->Unit(benchmark::kMillisecond)->UseRealTime();
// Name replaces the template form BM_BlackAndWhite<0> in the report and in filters.
BENCHMARK(BM_BlackAndWhite<0>)->Name("BM_DitherToBW_Stucki")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlackAndWhite<1>)
    ->Name("BM_DitherToBW_FloydSteinberg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BlackAndWhite<2>)->Name("BM_DitherToBW_Burke")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlackAndWhite<3>)->Name("BM_DitherToBW_Ordered")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountColorsDIB)->Unit(benchmark::kMillisecond)->UseRealTime();
