// Removal of the EXIF segment from a large photo, file to file, as the document's erase command and
// the bulk erase do it. The photo comes from QUILLORA_BENCH_EXIF_PHOTO (bench/exif-vs-exiftool.sh
// makes it: the 24-megapixel benchmark photo with an EXIF block added by exiftool); the benchmark is
// skipped without it. The copy goes to a temporary folder, or to QUILLORA_BENCH_OUT when it is set
// (the script checks it against exiftool's).
#include "codecs/clsEXIF.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_EXIF_Erase(benchmark::State &state) {
    const QString photo = qEnvironmentVariable("QUILLORA_BENCH_EXIF_PHOTO");
    if (photo.isEmpty() || !QFile::exists(photo)) {
        state.SkipWithError("QUILLORA_BENCH_EXIF_PHOTO names no photo");
        return;
    }
    QTemporaryDir dir;
    const QString out = qEnvironmentVariable("QUILLORA_BENCH_OUT", dir.filePath("out.jpg"));
    clsEXIF exif;
    for (auto _ : state) {
        // Each erase writes a new copy, as the erase command does; removing the last one is not part
        // of the work.
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        if (!exif.EraseEXIFData(photo, out)) {
            state.SkipWithError("the photo has no EXIF segment the scan finds");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(photo).size());
}
BENCHMARK(BM_EXIF_Erase)->Unit(benchmark::kMillisecond);

} // namespace
