// The high-quality bicubic resampler on the 24-megapixel photo (6000 x 4000): to a quarter of each
// side (1500 x 1000) and to double (12000 x 8000), and the 2-megapixel photo to double, through
// GdipResampleDIB as the program calls it: on the 32-bit bitmap the program holds for an opaque
// photo (loaded as the program loads a file), so that the opaque path runs on real pixels.
// The photo is photo-24mp.bmp in the folder QUILLORA_BENCH_INPUTS names (default bench-inputs at
// the repository root, made by make-bench-inputs). bench/bicubic-vs-imagemagick.sh compares the
// times and the results with ImageMagick's "-filter Catrom -resize".
#include "core/basBenchmarkOutput.h"
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/FileIO.h"

#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vector>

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
    return GdipLoadFileToDIB(InputFolder() + "/" + name, dib, alpha, kPictureLimit) && dib.DIBbpp() == 32 &&
                   !alpha
               ? &dib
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
    // QUILLORA_BENCH_OUT: the result is written there (bench/bicubic-vs-imagemagick.sh compares it).
    if (const char *out = std::getenv("QUILLORA_BENCH_OUT"))
        WriteBenchmarkPPM(work, out);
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

// ---- peak memory of decoding a file into pixels ------------------------------------------------
// Opening the 24-megapixel PNG and JPEG photos into a bitmap as the program does, against libpng
// and libjpeg decoding the same file from its bytes in memory into their own 24-bit pixels. The
// counters give the growth of the process's peak resident memory over the call (peak_MiB), the file
// (file_MiB) and the decoded pixels (pixels_MiB: 4 bytes a pixel for our bitmap, 3 for the
// libraries). bench/decode-memory.sh runs each case in a process of its own and prints the ratios.
namespace {

int64_t StatusKiB(const char *key) {
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    int64_t v = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0)
            v = std::strtoll(line + n, nullptr, 10);
    std::fclose(f);
    return v;
}

// Runs decode() (which returns the bytes of the pixels it made) and sets the counters.
template <typename Decode> void MeasurePeak(benchmark::State &state, const char *name, Decode decode) {
    const QString file = InputFolder() + "/" + name;
    const int64_t fileBytes = QFileInfo(file).size();
    if (fileBytes <= 0) {
        state.SkipWithError("input missing: run make-bench-inputs");
        return;
    }
    double peak = 0, pixels = 0;
    for (auto _ : state) {
        // The peak is reset to what is resident now (the kernel's clear_refs).
        if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const int64_t base = StatusKiB("VmRSS:");
        const int64_t made = decode(file);
        const int64_t top = StatusKiB("VmHWM:");
        if (made <= 0 || base < 0 || top < 0) {
            state.SkipWithError("decoding failed");
            return;
        }
        peak = double(top - base) / 1024, pixels = double(made) / (1 << 20);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["pixels_MiB"] = pixels;
    state.counters["file_MiB"] = double(fileBytes) / (1 << 20);
}

int64_t OursDecode(const QString &file) {
    clsDIB dib;
    bool alpha = false;
    if (!GdipLoadFileToDIB(file, dib, alpha, kPictureLimit))
        return 0;
    return int64_t(dib.DIBWidth()) * dib.DIBHeight() * 4;
}

int64_t LibpngDecode(const QString &file) {
    const auto bytes = sys::ReadFileBytes(file);
    if (!bytes)
        return 0;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes->data(), bytes->size()))
        return 0;
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr))
        return 0;
    benchmark::DoNotOptimize(px.data());
    return int64_t(px.size());
}

int64_t LibjpegDecode(const QString &file) {
    const auto bytes = sys::ReadFileBytes(file);
    if (!bytes)
        return 0;
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bytes->data(), static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * 3;
    std::vector<uint8_t> px(stride * c.output_height);
    while (c.output_scanline < c.output_height) {
        JSAMPROW r = px.data() + stride * c.output_scanline;
        jpeg_read_scanlines(&c, &r, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    benchmark::DoNotOptimize(px.data());
    return int64_t(px.size());
}

void BM_PeakPNG_Ours(benchmark::State &state) {
    uintptr_t token = 0;
    if (!GdiplusStart(token))
        return state.SkipWithError("the graphics layer did not start");
    MeasurePeak(state, "photo-24mp.png", OursDecode);
    GdiplusStop(token);
}
void BM_PeakPNG_Libpng(benchmark::State &state) {
    MeasurePeak(state, "photo-24mp.png", LibpngDecode);
}
void BM_PeakJPEG_Ours(benchmark::State &state) {
    uintptr_t token = 0;
    if (!GdiplusStart(token))
        return state.SkipWithError("the graphics layer did not start");
    MeasurePeak(state, "photo-24mp.jpg", OursDecode);
    GdiplusStop(token);
}
void BM_PeakJPEG_Libjpeg(benchmark::State &state) {
    MeasurePeak(state, "photo-24mp.jpg", LibjpegDecode);
}

} // namespace

BENCHMARK(BM_PeakPNG_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakPNG_Libpng)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakJPEG_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakJPEG_Libjpeg)->Unit(benchmark::kMillisecond)->Iterations(1);
