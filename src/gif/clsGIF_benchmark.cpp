// The GIF codec against giflib, and the minimising steps' output size, on the standard 120-frame
// 640 x 480 animation (anim-120.gif of ../shared/tools/make-bench-inputs), named by the environment
// variable QUILLORA_BENCH_GIF. bench/gif_bench.sh runs this and prints the ratios.
//
// giflib is loaded at run time (libgif.so.7), so that the benchmark needs no link to it; without it
// the giflib benchmarks report an error and the others still run.
//   BM_ReadOurs / BM_ReadGiflib     the whole file from memory: blocks, colour tables, LZW decoding
//                                   (ours also builds each frame's mask and colour table)
//   BM_WriteOurs / BM_WriteGiflib   the same frames coded into a GIF file in memory
//   BM_MinimizeSteps                the Minimize panel's steps with every option that applies, then
//                                   the frame-difference rebuild; counters: the sizes in bytes
// BM_WriteOurs and BM_MinimizeSteps write their result to QUILLORA_BENCH_OUT when it is set, so that
// the script can check the pictures against the input.
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "gif/clsGIF.h"
#include "platform/sys/FileIO.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <gif_lib.h>

#include <QString>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const std::vector<uint8_t> *Input() {
    static std::optional<std::vector<uint8_t>> bytes;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (const char *p = std::getenv("QUILLORA_BENCH_GIF"))
            bytes = sys::ReadFileBytes(QString::fromLocal8Bit(p));
    }
    return bytes ? &*bytes : nullptr;
}

// The few giflib entry points the comparison needs.
struct Giflib {
    decltype(&DGifOpen) DOpen = nullptr;
    decltype(&DGifSlurp) DSlurp = nullptr;
    decltype(&DGifCloseFile) DClose = nullptr;
    decltype(&EGifOpen) EOpen = nullptr;
    decltype(&EGifSpew) ESpew = nullptr;
    decltype(&GifMakeSavedImage) MakeSaved = nullptr;
    decltype(&GifMakeMapObject) MakeMap = nullptr;
    bool ok = false;
    Giflib() {
        void *h = dlopen("libgif.so.7", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            h = dlopen("libgif.so", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return;
        DOpen = reinterpret_cast<decltype(DOpen)>(dlsym(h, "DGifOpen"));
        DSlurp = reinterpret_cast<decltype(DSlurp)>(dlsym(h, "DGifSlurp"));
        DClose = reinterpret_cast<decltype(DClose)>(dlsym(h, "DGifCloseFile"));
        EOpen = reinterpret_cast<decltype(EOpen)>(dlsym(h, "EGifOpen"));
        ESpew = reinterpret_cast<decltype(ESpew)>(dlsym(h, "EGifSpew"));
        MakeSaved = reinterpret_cast<decltype(MakeSaved)>(dlsym(h, "GifMakeSavedImage"));
        MakeMap = reinterpret_cast<decltype(MakeMap)>(dlsym(h, "GifMakeMapObject"));
        ok = DOpen && DSlurp && DClose && EOpen && ESpew && MakeSaved && MakeMap;
    }
};
const Giflib &G() {
    static Giflib g;
    return g;
}

struct MemIn {
    const uint8_t *data;
    size_t size, pos;
};
int ReadMem(GifFileType *gif, GifByteType *buf, int n) {
    auto *m = static_cast<MemIn *>(gif->UserData);
    const size_t k = std::min(size_t(n), m->size - m->pos);
    std::memcpy(buf, m->data + m->pos, k);
    m->pos += k;
    return int(k);
}
int WriteMem(GifFileType *gif, const GifByteType *buf, int n) {
    auto *out = static_cast<std::vector<uint8_t> *>(gif->UserData);
    out->insert(out->end(), buf, buf + n);
    return n;
}

GifFileType *Slurp(const std::vector<uint8_t> &bytes, MemIn &in) {
    in = MemIn{bytes.data(), bytes.size(), 0};
    int err = 0;
    GifFileType *gif = G().DOpen(&in, ReadMem, &err);
    if (!gif)
        return nullptr;
    if (G().DSlurp(gif) != GIF_OK) {
        G().DClose(gif, &err);
        return nullptr;
    }
    return gif;
}

void BM_ReadOurs(benchmark::State &state) {
    const auto *bytes = Input();
    if (!bytes)
        return state.SkipWithError("set QUILLORA_BENCH_GIF to anim-120.gif");
    clsGIF g;
    for (auto _ : state) {
        std::vector<uint8_t> copy = *bytes;
        if (g.LoadStream(copy, true) != 0)
            return state.SkipWithError("the animation does not load");
        benchmark::DoNotOptimize(g.FramesCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes->size()));
    state.counters["frames"] = g.FramesCount();
}

void BM_ReadGiflib(benchmark::State &state) {
    const auto *bytes = Input();
    if (!bytes)
        return state.SkipWithError("set QUILLORA_BENCH_GIF to anim-120.gif");
    if (!G().ok)
        return state.SkipWithError("libgif.so.7 not found");
    for (auto _ : state) {
        std::vector<uint8_t> copy = *bytes; // the same copy ours makes
        MemIn in{};
        GifFileType *gif = Slurp(copy, in);
        if (!gif)
            return state.SkipWithError("giflib does not read the animation");
        benchmark::DoNotOptimize(gif->ImageCount);
        state.counters["frames"] = gif->ImageCount;
        int err = 0;
        G().DClose(gif, &err);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes->size()));
}

void BM_WriteOurs(benchmark::State &state) {
    const auto *bytes = Input();
    if (!bytes)
        return state.SkipWithError("set QUILLORA_BENCH_GIF to anim-120.gif");
    clsGIF g;
    std::vector<uint8_t> copy = *bytes;
    if (g.LoadStream(copy, true) != 0)
        return state.SkipWithError("the animation does not load");
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!g.SaveToBytes(out))
            return state.SkipWithError("save failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(out.size());
    if (const char *p = std::getenv("QUILLORA_BENCH_OUT"))
        sys::WriteFileAtomic(QString::fromLocal8Bit(p), out);
}

void BM_WriteGiflib(benchmark::State &state) {
    const auto *bytes = Input();
    if (!bytes)
        return state.SkipWithError("set QUILLORA_BENCH_GIF to anim-120.gif");
    if (!G().ok)
        return state.SkipWithError("libgif.so.7 not found");
    MemIn in{};
    GifFileType *src = Slurp(*bytes, in);
    if (!src)
        return state.SkipWithError("giflib does not read the animation");
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Building giflib's copy of the frames is set-up, not writing: only EGifSpew is timed.
        state.PauseTiming();
        out.clear();
        int err = 0;
        GifFileType *dst = G().EOpen(&out, WriteMem, &err);
        dst->SWidth = src->SWidth;
        dst->SHeight = src->SHeight;
        dst->SColorResolution = src->SColorResolution;
        dst->SBackGroundColor = src->SBackGroundColor;
        dst->SColorMap =
            src->SColorMap ? G().MakeMap(src->SColorMap->ColorCount, src->SColorMap->Colors) : nullptr;
        for (int i = 0; i < src->ImageCount; ++i)
            G().MakeSaved(dst, &src->SavedImages[i]);
        state.ResumeTiming();
        if (G().ESpew(dst) != GIF_OK)
            return state.SkipWithError("giflib failed to write");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(out.size());
    int err = 0;
    G().DClose(src, &err);
}

// The Minimize panel with every option that applies ticked, in its order, then the frame
// differences and the crop of what became transparent.
void Minimize(clsGIF &g, bool withDifferences) {
    RepairPaletteConsistency(g);
    const int16_t n = g.FramesCount();
    auto removeUnused = [&] {
        if (g.GlobalPaletteExists())
            RemoveUnusedGlobalPaletteEntries(g);
        for (int16_t f = 1; f <= n; ++f)
            if (g.LocalPaletteUsed(f))
                RemoveUnusedLocalPaletteEntries(g, f);
    };
    removeUnused();
    if (g.GlobalPaletteExists())
        RectifyDuplicateGlobalPaletteEntries(g);
    for (int16_t f = 1; f <= n; ++f)
        if (g.LocalPaletteUsed(f))
            RectifyDuplicateLocalPaletteEntries(g, f);
    removeUnused();
    RemoveSlackTransparentAreas(g);
    for (int16_t f = 1; f <= n; ++f)
        g.setFrameInterlaced(f, false);
    ConvertAllFramesToGlobalPalette(g);
    if (g.GlobalPaletteExists())
        MoveGlobalTransparentEntry(g, 0);
    for (int16_t f = 1; f <= n; ++f)
        if (g.FrameUseTransparentColor(f))
            MoveLocalTransparentEntry(g, f, 0);
    g.Remask_All_Frames();
    if (withDifferences) {
        RebuildFramesPerFrameDifferences(g);
        RemoveSlackTransparentAreas(g);
        g.Remask_All_Frames();
    }
}

void BM_MinimizeSteps(benchmark::State &state) {
    const auto *bytes = Input();
    if (!bytes)
        return state.SkipWithError("set QUILLORA_BENCH_GIF to anim-120.gif");
    std::vector<uint8_t> plain, diff;
    for (auto _ : state) {
        clsGIF g;
        std::vector<uint8_t> copy = *bytes;
        if (g.LoadStream(copy, true) != 0)
            return state.SkipWithError("the animation does not load");
        Minimize(g, false);
        g.SaveToBytes(plain);
        Minimize(g, true);
        g.SaveToBytes(diff);
    }
    state.counters["input_bytes"] = double(bytes->size());
    state.counters["minimized_bytes"] = double(plain.size());
    state.counters["with_differences_bytes"] = double(diff.size());
    if (const char *p = std::getenv("QUILLORA_BENCH_OUT"))
        sys::WriteFileAtomic(QString::fromLocal8Bit(p), diff);
}

} // namespace

BENCHMARK(BM_ReadOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadGiflib)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteGiflib)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MinimizeSteps)->Unit(benchmark::kMillisecond)->Iterations(1);
