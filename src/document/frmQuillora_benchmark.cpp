// Opening a large JPEG in a document window (decode, canvas image, first undo snapshot, first
// paint) against decoding the same file with libjpeg alone. Input: QUILLORA_BENCH_JPEG, else
// /work/bench-inputs/photo-24mp.jpg. Each case runs five times three opens; the script compares
// the medians of the five (the mean shows the first opens of the process as well, whose memory is
// new to the process and, on a virtual machine, often to the machine).
#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "document/frmQuillora.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

const char *InputPath() {
    const char *p = std::getenv("QUILLORA_BENCH_JPEG");
    return p ? p : "/work/bench-inputs/photo-24mp.jpg";
}

QApplication &App() {
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

// libjpeg decoding the input as blue, green, red and a fourth byte. inNewBuffer: into a new zeroed
// vector each time (its zeroing and page faults count, as an open pays for a new image); otherwise
// the decode alone, into one buffer made and touched before the timing.
void LibjpegDecode(benchmark::State &state, bool inNewBuffer) {
    std::vector<uint8_t> kept;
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
        const size_t bytes = size_t(cinfo.output_width) * cinfo.output_height * 4;
        std::vector<uint8_t> fresh;
        if (inNewBuffer) {
            fresh.assign(bytes, 0);
        } else if (kept.empty()) {
            state.PauseTiming();
            kept.assign(bytes, 0);
            state.ResumeTiming();
        }
        uint8_t *pixels = inNewBuffer ? fresh.data() : kept.data();
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels);
    }
}
void BM_LibjpegDecode(benchmark::State &state) {
    LibjpegDecode(state, false);
}
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
void BM_LibjpegDecodeNewBuffer(benchmark::State &state) {
    LibjpegDecode(state, true);
}
BENCHMARK(BM_LibjpegDecodeNewBuffer)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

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
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_DocumentOpenWithoutSnapshot(benchmark::State &state) {
    OpenInDocument(state, false);
}
BENCHMARK(BM_DocumentOpenWithoutSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

} // namespace
