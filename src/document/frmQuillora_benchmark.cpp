// Opening a large JPEG in a document window (decode, canvas image, first undo snapshot, first
// paint) against decoding the same file with libjpeg alone into the same kind of bitmap. Input:
// QUILLORA_BENCH_JPEG, else /work/bench-inputs/photo-24mp.jpg. Each case runs five times three opens;
// the script compares the medians of the five (the mean shows the first opens of the process as
// well, whose memory is new to the process and, on a virtual machine, often to the machine). The
// processor time of every case is the whole process's, the helper threads' included.
#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "document/frmQuillora.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

const char *InputPath() {
    const char *p = std::getenv("QUILLORA_BENCH_JPEG");
    return p ? p : "/work/bench-inputs/photo-24mp.jpg";
}

// The application lives to the end of the program (as a static it was destroyed in an exit handler,
// after the toolkit's per-thread data, and the process crashed at its end); the documents the
// registry keeps go before main returns, as the main window's unload lets them go, not in an exit
// handler after the graphics library's state they release into.
QApplication &App() {
    static QApplication *app = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char *argv[] = {name, nullptr};
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        bench::AtEnd([] { ClearDocumentRegistry(); });
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Every case: five times three runs; processor time of the whole process.
void FiveTimesThree(benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->MeasureProcessCPUTime();
}

// libjpeg decoding the input as blue, green, red and a fourth byte into a 32-bit bitmap of our own,
// the memory an open decodes into (huge pages where the kernel gives them; pages present only once
// written). inNewBitmap: into a new bitmap each time (its page faults count, as an open pays for a
// new image); otherwise the decode alone, into one bitmap made and touched before the timing.
void LibjpegDecode(benchmark::State &state, bool inNewBitmap) {
    clsDIB kept;
    for (auto _ : state) {
        FILE *f = std::fopen(InputPath(), "rb");
        if (!f) {
            state.SkipWithError("no input");
            return;
        }
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        const int32_t w = int32_t(cinfo.output_width), h = int32_t(cinfo.output_height);
        clsDIB fresh;
        gdi::BitmapView v;
        if (!inNewBitmap && kept.DIBhDIB() == 0) {
            state.PauseTiming();
            if (kept.CreateUnfilledDIB(w, h, 32, 0) && gdi::GetBitmapView(kept.DIBhDIB(), v) && v.bits)
                std::memset(v.bits, 0, size_t(v.stride) * size_t(h)); // every page present
            state.ResumeTiming();
        }
        clsDIB &dib = inNewBitmap ? fresh : kept;
        if ((inNewBitmap && !fresh.CreateUnfilledDIB(w, h, 32, 0)) || !gdi::GetBitmapView(dib.DIBhDIB(), v) ||
            !v.bits) {
            state.SkipWithError("no bitmap");
            return;
        }
        while (cinfo.output_scanline < cinfo.output_height) {
            const int32_t line = int32_t(cinfo.output_scanline);
            JSAMPROW row = v.bits + size_t(v.topDown ? line : h - 1 - line) * size_t(v.stride);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        benchmark::DoNotOptimize(v.bits);
    }
}
void BM_LibjpegDecode(benchmark::State &state) {
    LibjpegDecode(state, false);
}
BENCHMARK(BM_LibjpegDecode)->Apply(FiveTimesThree);
void BM_LibjpegDecodeNewBitmap(benchmark::State &state) {
    LibjpegDecode(state, true);
}
BENCHMARK(BM_LibjpegDecodeNewBitmap)->Apply(FiveTimesThree);

// inSnapshot: with the undo store's first snapshot (a BMP file in the temporary folder).
void OpenInDocument(benchmark::State &state, bool inSnapshot) {
    App();
    ui::MsgBoxService::setScripted(true);
    InitOpenFileFilters(false);
    gGdiPlusAvailable = true;
    WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
    gImageWidth = 8;
    gImageHeight = 8;
    gOpenMode = 4;
    const int16_t slot = AllocDocumentSlot();
    auto *doc = dynamic_cast<frmQuillora *>(ShowDocumentInSlot(slot, QStringLiteral("bench")));
    doc->Move(0, 0, 1024 * 15, 768 * 15);
    doc->UndoStore.SetFileNames(QStringLiteral("bench"),
                                inSnapshot ? ProgramTempFolder() : QStringLiteral("/dev/null/"));
    for (auto _ : state) {
        if (!doc->LoadOpenFile(QString::fromLocal8Bit(InputPath()), 2, false)) {
            state.SkipWithError("load failed");
            break;
        }
        QCoreApplication::processEvents(); // the first paint
    }
    gClosingAll = -1;
    doc->Unload();
    gClosingAll = 0;
}

void BM_DocumentOpen(benchmark::State &state) {
    OpenInDocument(state, true);
}
BENCHMARK(BM_DocumentOpen)->Apply(FiveTimesThree);

void BM_DocumentOpenWithoutSnapshot(benchmark::State &state) {
    OpenInDocument(state, false);
}
BENCHMARK(BM_DocumentOpenWithoutSnapshot)->Apply(FiveTimesThree);

} // namespace
