// The icon image scan over two files of 100 MB made here the same way on every run: random bytes,
// and bytes packed with acceptable 8 x 8 icon headers every 16 bytes (so that every candidate holds
// inner headers). Measured: the scan of each file as the extractor runs it (the file read whole, then
// scanned), and, as the reference in the same run, reading the same file whole.
// bench/icon-scan-vs-read.sh prints the ratios (the aims: within 2 for random bytes, 4 for packed).
#include "codecs/icons/IconScan.h"

#include "platform/sys/FileIO.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr size_t kSize = 100000000 - 1;

struct Files {
    QTemporaryDir dir;
    QString random, packed;
    Files() {
        std::vector<uint8_t> b(kSize);
        std::mt19937_64 rng(42);
        for (size_t i = 0; i + 8 <= b.size(); i += 8) {
            const uint64_t v = rng();
            for (int k = 0; k < 8; ++k)
                b[i + size_t(k)] = uint8_t(v >> (8 * k));
        }
        random = dir.path() + "/random.bin";
        sys::WriteFileAtomic(random, b);
        std::fill(b.begin(), b.end(), 0);
        for (size_t at = 22; at + 16 <= b.size(); at += 16) {
            b[at] = 40;
            b[at + 4] = 8;
            b[at + 8] = 16;
            b[at + 12] = 1;
            b[at + 14] = 4;
        }
        packed = dir.path() + "/packed.bin";
        sys::WriteFileAtomic(packed, b);
    }
};

Files &Inputs() {
    static auto files = std::make_unique<Files>();
    return *files;
}

void Read(benchmark::State &state, const QString &path) {
    for (auto _ : state) {
        auto bytes = sys::ReadFileBytes(path, int64_t(kIconScanFileLimit));
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

// The scan as the extractor runs it with the size option that accepts every width from 8 to 128, so
// that the planted 8 x 8 headers are candidates. Checked after the timing: every image found starts
// at a header (40) and ends inside the file; the packed file gives none (each candidate holds inner
// headers, the last ones run past the end).
void Scan(benchmark::State &state, const QString &path, bool packed) {
    std::vector<uint8_t> bytes;
    std::vector<FoundIconEntry> entries;
    for (auto _ : state) {
        // Fresh buffers in every iteration, as the extractor's every scan has; the last kept.
        std::vector<uint8_t> b;
        std::vector<FoundIconEntry> e;
        ScanFileForIconImages(path, 2, b, e);
        benchmark::DoNotOptimize(e.data());
        bytes.swap(b);
        entries.swap(e);
    }
    state.counters["found"] = double(entries.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    if (packed && !entries.empty())
        return state.SkipWithError("the scan takes a candidate that holds inner headers");
    for (const FoundIconEntry &e : entries)
        if (e.StartOffset < 0 || e.EndOffset < e.StartOffset || size_t(e.EndOffset) >= bytes.size() ||
            bytes[size_t(e.StartOffset)] != 40)
            return state.SkipWithError("the scan reports an image outside the file or not at a header");
}

void BM_IconScan_ReadRandom(benchmark::State &s) {
    Read(s, Inputs().random);
}
void BM_IconScan_ScanRandom(benchmark::State &s) {
    Scan(s, Inputs().random, false);
}
void BM_IconScan_ReadPacked(benchmark::State &s) {
    Read(s, Inputs().packed);
}
void BM_IconScan_ScanPacked(benchmark::State &s) {
    Scan(s, Inputs().packed, true);
}
BENCHMARK(BM_IconScan_ReadRandom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IconScan_ScanRandom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IconScan_ReadPacked)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IconScan_ScanPacked)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
