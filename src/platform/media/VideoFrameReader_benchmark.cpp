// The video-frame reader on the clip named by the environment variable QUILLORA_BENCH_CLIP (made by
// bench/import_avi_bench.sh: 1000 frames of 720 x 576, MPEG-4 in AVI, a key frame every 250).
//   BM_VideoReadAllFrames   every frame decoded and converted to 32 bits, in order
//   BM_VideoOpenAndCount    the container opened, its frame count and size read (no decoding)
#include "platform/media/VideoFrameReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The video import's frames: 3,000,000 pixels.
constexpr gdi::PixelLimit kImportFrames{gdi::kLayerLimit.maxSide, 3000000};

QString Clip() {
    const char *c = std::getenv("QUILLORA_BENCH_CLIP");
    return c ? QString::fromLocal8Bit(c) : QString();
}

void BM_VideoReadAllFrames(benchmark::State &state) {
    media::VideoFrameReader r;
    if (Clip().isEmpty() || !r.Open(Clip(), kImportFrames)) {
        state.SkipWithError("QUILLORA_BENCH_CLIP names no video");
        return;
    }
    const int32_t stride = 4 * r.Width();
    std::vector<uint8_t> px(size_t(stride) * r.Height());
    int64_t frames = 0;
    for (auto _ : state) {
        r.Open(Clip(), kImportFrames);
        const int64_t n = r.FrameCount();
        for (int64_t i = 0; i < n; ++i)
            if (!r.ReadFrame(i, px.data(), stride)) {
                state.SkipWithError("a frame did not decode");
                return;
            }
        frames += n;
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    // With QUILLORA_BENCH_OUT set, the last frame read is written there as a binary PPM file, for the
    // script to set against ffmpeg's decoding of the same frame.
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT")) {
        std::FILE *f = std::fopen(out, "wb");
        bool ok = f && std::fprintf(f, "P6\n%d %d\n255\n", r.Width(), r.Height()) > 0;
        std::vector<uint8_t> rgb(size_t(r.Width()) * 3);
        for (int32_t y = 0; ok && y < r.Height(); ++y) {
            const uint8_t *p = px.data() + size_t(y) * size_t(stride);
            for (int32_t x = 0; x < r.Width(); ++x)
                rgb[3 * size_t(x)] = p[4 * x + 2], rgb[3 * size_t(x) + 1] = p[4 * x + 1],
                        rgb[3 * size_t(x) + 2] = p[4 * x];
            ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
        }
        if (!f || std::fclose(f) != 0 || !ok)
            state.SkipWithError("the last frame could not be written");
    }
}
BENCHMARK(BM_VideoReadAllFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_VideoOpenAndCount(benchmark::State &state) {
    media::VideoFrameReader r;
    for (auto _ : state) {
        if (Clip().isEmpty() || !r.Open(Clip(), kImportFrames)) {
            state.SkipWithError("QUILLORA_BENCH_CLIP names no video");
            return;
        }
        benchmark::DoNotOptimize(r.FrameCount() + r.Width() + r.Height());
    }
}
BENCHMARK(BM_VideoOpenAndCount)->Unit(benchmark::kMillisecond);

} // namespace
