// The fill, colour replacement and filter-pixels brush on a 24-megapixel image (6000 x 4000): a white
// picture crossed by black bars that leave a gap at alternate ends, so that one flood fill from the
// top-left pixel winds through the whole white area. bench/tools-vs-imagemagick.sh makes the same
// picture as a PPM file for ImageMagick. Each iteration starts from a fresh copy (not timed). With
// QUILLORA_BENCH_OUT set, the fill and the replacement write their result there as a PPM file.
#include "core/DIBViews.h"
#include "core/basBenchmarkOutput.h"
#include "core/clsDIB.h"
#include "viewport/raster/ToolFill.h"
#include "viewport/raster/ToolFilterBrush.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kW = 6000, kH = 4000;

// Black where y % 100 == 50, except the last 100 columns on even bands and the first 100 on odd ones.
void Serpentine(clsDIB &d) {
    d.CreateBlankDIB(kW, kH, 32, 0xFFFFFF, false);
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    for (int y = 50; y < kH; y += 100) {
        const bool even = (y / 100) % 2 == 0;
        BGRA *row = v.row(kH - 1 - y);
        for (int x = even ? 0 : 100; x < (even ? kW - 100 : kW); ++x)
            row[x] = BGRA{0, 0, 0, 0};
    }
}

const clsDIB &Source() {
    static clsDIB d;
    if (!d.DIBhDIB())
        Serpentine(d);
    return d;
}

void Fresh(clsDIB &work) {
    const clsDIB &s = Source();
    if (!work.DIBhDIB())
        work.CreateBlankDIB(kW, kH, 32, 0xFFFFFF, false);
    std::memcpy(work.DIBBitsPtr(), s.DIBBitsPtr(), size_t(s.DIBSize()));
}

void KeepResult(benchmark::State &state, clsDIB &work) {
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"); out && !WriteBenchmarkPPM(work, out))
        state.SkipWithError("the result could not be written");
}

void BM_FloodFill(benchmark::State &state) {
    clsDIB work, none;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(work);
        state.ResumeTiming();
        toolfill::FillArea(work, 0, 0, 0xFFFFFF, 0, 0x0000FF, none);
    }
    KeepResult(state, work);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);

void BM_ReplaceColorInDIB(benchmark::State &state) {
    clsDIB work;
    bool busy = false;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(work);
        state.ResumeTiming();
        toolfill::ReplaceColorInDIB(work, 0xFFFFFF, 0x00FF00, busy);
    }
    KeepResult(state, work);
}
BENCHMARK(BM_ReplaceColorInDIB)->Unit(benchmark::kMillisecond);

// A 500-dab stroke of the smoothing brush at its largest host size (20 + 2) across the image.
void BM_FilterPixelsStroke500(benchmark::State &state) {
    clsDIB work, snap, scratch;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(work);
        ToolPixels tp(work, snap, scratch);
        state.ResumeTiming();
        for (int i = 0; i < 500; ++i)
            FilterPixelsBrush(tp, 1000 + i * 2, 1000 + i, 22, 0, int(state.range(0)));
    }
}
BENCHMARK(BM_FilterPixelsStroke500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
