// The undo store's push and restore of a 4000 x 3000 image against writing and reading the same
// bytes with plain file calls in the same folder, the background write alone, the close during it
// and the first command right after it; the JPEG (quality 85) and PNG saves of the 24-megapixel photo
// against libjpeg and libpng at the same settings in the same process. Sizes are reported as the
// counter "bytes"; after the timing libpng and libjpeg read the photo back from our files (exactly,
// and within 3 levels on average), and the restored image is the pushed one. Run through
// bench/document-save.sh.
#include "core/basBenchmarkOutput.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "document/files/frmQuillora_Save.h"
#include "document/frmQuillora_Undo.h"
#include "platform/gdi/gdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <jpeglib.h>
#include <png.h>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace {

QString Folder() {
    static const QString f = [] {
        const QString d = ProgramTempFolder() + "docbench/";
        QDir().mkpath(d);
        return d;
    }();
    return f;
}

clsDIB &Image4000() {
    static clsDIB d;
    if (!d.DIBhDIB()) {
        d.CreateBlankDIB(4000, 3000, 32, 0xFFFFFF, false);
        uint8_t *p = d.DIBBitsPtr();
        for (int64_t i = 0; i < d.DIBSize(); ++i)
            p[i] = uint8_t((i * 2654435761u) >> 13);
    }
    return d;
}

clsDIB &Photo() {
    static clsDIB d;
    if (!d.DIBhDIB()) {
        const char *in = std::getenv("QUILLORA_BENCH_INPUTS");
        clsDIB file;
        file.CreateDIBFromFile(QString(in ? in : "bench-inputs") + "/photo-24mp.bmp", kPictureLimit, true,
                               false);
        d.CreateBlankDIB(file.DIBWidth(), file.DIBHeight(), 32, 0xFFFFFF, true);
        file.PaintFromDIBtoDIB(file, d);
    }
    return d;
}

int64_t SnapshotBytes() {
    return 54 + int64_t(4000) * 3 * 3000;
}

void BM_UndoPush(benchmark::State &state) {
    clsUndoStore store;
    store.SetFileNames("0", Folder());
    Image4000();
    for (auto _ : state) {
        store.ResetUndoHistory();
        benchmark::DoNotOptimize(store.prepareRedo(Image4000()));
    }
}
BENCHMARK(BM_UndoPush)->Unit(benchmark::kMillisecond)->UseRealTime();

// The document's close (DeleteUndoFiles) as soon as the first snapshot of the same image has gone
// to its background write: the close waits for the piece being written, not for the whole file
// (compare BM_UndoPush).
void BM_UndoCloseDuringBackgroundWrite(benchmark::State &state) {
    clsUndoStore store;
    store.SetFileNames("2", Folder());
    Image4000();
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = store.prepareRedoInBackground(Image4000()) && store.writePending();
        state.ResumeTiming();
        store.DeleteUndoFiles();
        if (!started)
            return state.SkipWithError("the write did not go to the background");
    }
}
BENCHMARK(BM_UndoCloseDuringBackgroundWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open's snapshot written by the store's thread alone, from the call to the file's completion
// (the thread's notice), as when nothing needs the file before: the pieces cost nothing beside
// the copying (compare BM_PlainWrite).
void BM_UndoBackgroundWriteAlone(benchmark::State &state) {
    clsUndoStore store;
    store.SetFileNames("4", Folder());
    Image4000();
    for (auto _ : state) {
        state.PauseTiming();
        store.ResetUndoHistory();
        std::promise<void> written;
        store.backgroundNoticeHook = [&written] { written.set_value(); };
        state.ResumeTiming();
        if (!store.prepareRedoInBackground(Image4000()) || !store.writePending())
            return state.SkipWithError("the write did not go to the background");
        written.get_future().wait();
        state.PauseTiming();
        store.settle();
        store.backgroundNoticeHook = nullptr;
        state.ResumeTiming();
    }
    if (store.UndoIndex() != 1)
        state.SkipWithError("the snapshot was not written");
}
BENCHMARK(BM_UndoBackgroundWriteAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first command right after an open: the open's snapshot has just gone to its background write
// when the command's own follows, which first needs the open's file complete (compare twice
// BM_UndoPush).
void BM_UndoFirstCommandAfterOpen(benchmark::State &state) {
    clsUndoStore store;
    store.SetFileNames("3", Folder());
    Image4000();
    for (auto _ : state) {
        state.PauseTiming();
        store.ResetUndoHistory();
        state.ResumeTiming();
        const bool started = store.prepareRedoInBackground(Image4000()) && store.writePending();
        benchmark::DoNotOptimize(store.prepareRedo(Image4000()));
        if (!started)
            return state.SkipWithError("the write did not go to the background");
    }
    if (store.UndoIndex() != 2)
        state.SkipWithError("the two snapshots were not both written");
}
BENCHMARK(BM_UndoFirstCommandAfterOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same first command on one core shared with two busy loops at the program's own priority, where
// the store's thread, which has the least of the processor's time, makes almost no progress: the
// command takes its share of the core (three to four times BM_UndoFirstCommandAfterOpen, which
// bench/undo-first-command-busy.sh prints as the ratio), never a wait for the starved thread.
void BM_UndoFirstCommandAfterOpenBesideBusyLoops(benchmark::State &state) {
    cpu_set_t saved;
    CPU_ZERO(&saved);
    if (::pthread_getaffinity_np(::pthread_self(), sizeof saved, &saved) != 0)
        return state.SkipWithError("the threads' cores cannot be read");
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    if (::pthread_setaffinity_np(::pthread_self(), sizeof one, &one) != 0)
        return state.SkipWithError("the thread cannot be held to one core");
    // Started from here, the loops and the store's thread keep to the same core.
    std::atomic<bool> stop{false};
    std::vector<std::thread> loops;
    for (int i = 0; i < 2; ++i)
        loops.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    {
        clsUndoStore store;
        store.SetFileNames("5", Folder());
        Image4000();
        bool started = true;
        for (auto _ : state) {
            state.PauseTiming();
            store.ResetUndoHistory();
            state.ResumeTiming();
            started = store.prepareRedoInBackground(Image4000()) && store.writePending();
            benchmark::DoNotOptimize(store.prepareRedo(Image4000()));
            if (!started)
                break;
        }
        if (!started)
            state.SkipWithError("the write did not go to the background");
        else if (store.UndoIndex() != 2)
            state.SkipWithError("the two snapshots were not both written");
    }
    stop = true;
    for (std::thread &t : loops)
        t.join();
    ::pthread_setaffinity_np(::pthread_self(), sizeof saved, &saved);
}
BENCHMARK(BM_UndoFirstCommandAfterOpenBesideBusyLoops)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWrite(benchmark::State &state) {
    std::vector<uint8_t> bytes(size_t(SnapshotBytes()), 7);
    const QByteArray path = (Folder() + "plain.bin").toLocal8Bit();
    for (auto _ : state) {
        FILE *f = std::fopen(path.constData(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoRestore(benchmark::State &state) {
    clsUndoStore store;
    store.SetFileNames("1", Folder());
    store.prepareRedo(Image4000());
    clsDIB back;
    for (auto _ : state)
        benchmark::DoNotOptimize(clsUndoStore::RestoreUndoSnapshot(store.SnapshotFileName(1), back));
    // Checked: the restored image is the pushed one, colour for colour (the snapshot keeps no alpha).
    if (DifferingPixels(back, Image4000()) != 0)
        return state.SkipWithError("the restored image is not the pushed one");
}
BENCHMARK(BM_UndoRestore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State &state) {
    std::vector<uint8_t> bytes(static_cast<size_t>(SnapshotBytes()));
    const QByteArray path = (Folder() + "plain.bin").toLocal8Bit();
    {
        FILE *f = std::fopen(path.constData(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        FILE *f = std::fopen(path.constData(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture file against the photo, as the reference library reads it (libpng for PNG, libjpeg
// for JPEG) into 8-bit RGB rows: the largest and the mean difference of a channel in
// diff[0] and diff[1]; false when the file is unreadable or not of the photo's size.
bool AgainstPhoto(const QString &path, bool png, double diff[2]) {
    const QByteArray name = QFile::encodeName(path);
    clsDIB &p = Photo();
    const size_t w = size_t(p.DIBWidth()), h = size_t(p.DIBHeight());
    std::vector<uint8_t> rgb;
    if (png) {
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&img, name.constData()))
            return false;
        img.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(img));
        if (img.width != w || img.height != h ||
            !png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) {
            png_image_free(&img);
            return false;
        }
    } else {
        FILE *f = std::fopen(name.constData(), "rb");
        if (!f)
            return false;
        jpeg_decompress_struct d;
        jpeg_error_mgr err;
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_stdio_src(&d, f);
        jpeg_read_header(&d, TRUE);
        d.out_color_space = JCS_RGB;
        jpeg_start_decompress(&d);
        const bool size = d.output_width == w && d.output_height == h && d.output_components == 3;
        if (size) {
            rgb.resize(w * h * 3);
            while (d.output_scanline < d.output_height) {
                JSAMPROW r = rgb.data() + size_t(d.output_scanline) * w * 3;
                jpeg_read_scanlines(&d, &r, 1);
            }
            jpeg_finish_decompress(&d);
        }
        jpeg_destroy_decompress(&d);
        std::fclose(f);
        if (!size)
            return false;
    }
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(p.DIBhDIB(), v) || v.bpp != 32)
        return false;
    int most = 0;
    double sum = 0;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t *s = v.bits + (v.topDown ? y : h - 1 - y) * size_t(v.stride);
        const uint8_t *r = rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(r[x * 3 + size_t(c)]) - int(s[x * 4 + size_t(2 - c)]));
                most = std::max(most, d);
                sum += d;
            }
    }
    diff[0] = most;
    diff[1] = sum / double(w * h * 3);
    return true;
}

struct Gdip {
    uintptr_t token = 0;
    Gdip() {
        gGdiPlusAvailable = true;
        GdiplusStart(token);
    }
};

void BM_SaveJPEG85(benchmark::State &state) {
    static Gdip g;
    const QString out = Folder() + "photo.jpg";
    Photo();
    for (auto _ : state)
        WriteJPEGImage(out, Photo(), 85, QString(), Folder() + "t.jpg");
    state.counters["bytes"] = double(QFileInfo(out).size());
    // Checked: libjpeg reads the photo back, each channel within 3 levels of it on average.
    double diff[2];
    if (!AgainstPhoto(out, false, diff) || diff[1] > 3)
        return state.SkipWithError("libjpeg does not read the photo back from our JPEG file");
    state.counters["mean_diff"] = diff[1];
}
BENCHMARK(BM_SaveJPEG85)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibjpegQ85(benchmark::State &state) {
    clsDIB &p = Photo();
    const QByteArray out = (Folder() + "ref.jpg").toLocal8Bit();
    std::vector<uint8_t> row(size_t(p.DIBWidth()) * 3);
    for (auto _ : state) {
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        FILE *f = std::fopen(out.constData(), "wb");
        jpeg_stdio_dest(&c, f);
        c.image_width = JDIMENSION(p.DIBWidth());
        c.image_height = JDIMENSION(p.DIBHeight());
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 85, TRUE);
        jpeg_start_compress(&c, TRUE);
        for (int y = 0; y < p.DIBHeight(); ++y) {
            const uint8_t *s = p.DIBBitsPtr() + int64_t(y) * p.BytesPerScanline();
            for (int x = 0; x < p.DIBWidth(); ++x) {
                row[size_t(x) * 3] = s[x * 4 + 2];
                row[size_t(x) * 3 + 1] = s[x * 4 + 1];
                row[size_t(x) * 3 + 2] = s[x * 4];
            }
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&c, &r, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(f);
    }
    state.counters["bytes"] = double(QFileInfo(QString::fromLocal8Bit(out)).size());
}
BENCHMARK(BM_LibjpegQ85)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePNG(benchmark::State &state) {
    static Gdip g;
    clsPal pal;
    clsPalDither dither;
    const QString out = Folder() + "photo.png";
    Photo();
    for (auto _ : state)
        WritePNGDirect(out, Photo(), 24, Folder() + "t.bmp", pal, dither);
    state.counters["bytes"] = double(QFileInfo(out).size());
    // Checked: libpng reads the photo's pixels back.
    double diff[2];
    if (!AgainstPhoto(out, true, diff) || diff[0] != 0)
        return state.SkipWithError("libpng does not read the photo's pixels from our PNG file");
}
BENCHMARK(BM_SavePNG)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibpngDefault(benchmark::State &state) {
    clsDIB &p = Photo();
    const QByteArray out = (Folder() + "ref.png").toLocal8Bit();
    std::vector<uint8_t> row(size_t(p.DIBWidth()) * 3);
    for (auto _ : state) {
        FILE *f = std::fopen(out.constData(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(p.DIBWidth()), png_uint_32(p.DIBHeight()), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < p.DIBHeight(); ++y) {
            const uint8_t *s = p.DIBBitsPtr() + int64_t(y) * p.BytesPerScanline();
            for (int x = 0; x < p.DIBWidth(); ++x) {
                row[size_t(x) * 3] = s[x * 4 + 2];
                row[size_t(x) * 3 + 1] = s[x * 4 + 1];
                row[size_t(x) * 3 + 2] = s[x * 4];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
    state.counters["bytes"] = double(QFileInfo(QString::fromLocal8Bit(out)).size());
}
BENCHMARK(BM_LibpngDefault)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
