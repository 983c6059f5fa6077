// Extract All of an animated cursor of 1,000 frames of 32 x 32 at 32 bits (4.3 MB), as the
// extraction window runs it: every frame written as a numbered cursor file through ExtractFrame,
// inside one file run (the file read once) and, for the comparison, without the run (the file read
// again at every query). The references in the same run write the same 1,000 cursor files' bytes
// from memory: with plain file calls, and through the same atomic writer the extraction uses.
// bench/ani-extract-all.sh prints the ratios (the aim: within 2 times writing the same bytes). The
// files go to the folder QUILLORA_BENCH_TMP names (the script gives a memory file system, so that
// the disk's and other programs' traffic does not decide the figures), else the temporary folder.
#include "codecs/icons/AniWriter.h"
#include "codecs/icons/clsCurANI.h"

#include "platform/sys/FileIO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t kFrames = 1000;

// A cursor file of one 32 x 32 image at 32 bits, hotspot (3, 4), its pixels a pattern of k.
std::vector<uint8_t> Cursor(int32_t k) {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t xorBytes = 32 * 32 * 4, andBytes = 32 * 4;
    u16(0), u16(2), u16(1);
    b.push_back(32), b.push_back(32), b.push_back(0), b.push_back(0);
    u16(3), u16(4), u32(40 + xorBytes + andBytes), u32(22);
    u32(40), u32(32), u32(64), u16(1), u16(32), u32(0), u32(xorBytes + andBytes), u32(0), u32(0), u32(0),
        u32(0);
    for (uint32_t i = 0; i < 32 * 32; ++i)
        u32(0xFF000000u | (uint32_t(k) * 2654435761u + i * 40503u) % 0xFFFFFFu);
    b.insert(b.end(), andBytes, 0);
    return b;
}

QString BenchFolder() {
    const QString base = qEnvironmentVariable("QUILLORA_BENCH_TMP");
    return (base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/ani-extract-XXXXXX");
}

struct Inputs {
    QTemporaryDir dir{BenchFolder()};
    QString ani;
    std::vector<std::vector<uint8_t>> frames; // the cursor files Extract All writes, in order
    Inputs() {
        std::vector<std::vector<uint8_t>> f;
        for (int32_t k = 0; k < kFrames; ++k)
            f.push_back(Cursor(k));
        ani = dir.path() + QStringLiteral("/Many.ani");
        WriteANIFile(ani, QStringLiteral("Bench"), QStringLiteral("Quillora"), f,
                     std::vector<int32_t>(size_t(kFrames), 5));
        frames = std::move(f);
    }
    QString Dest(const char *sub, int32_t k) const {
        return dir.path() + QLatin1Char('/') + QLatin1String(sub) + QStringLiteral("/Many_") +
               (k < 10 ? QStringLiteral("0") : QString()) + QString::number(k) + QStringLiteral(".cur");
    }
};

Inputs &In() {
    static auto inputs = std::make_unique<Inputs>();
    return *inputs;
}

void ExtractAll(benchmark::State &state, bool inRun, const char *sub) {
    Inputs &in = In();
    QDir(in.dir.path()).mkpath(QLatin1String(sub));
    int64_t bytes = 0;
    // The window opened the file before (OpenANI is not part of Extract All).
    clsCurANI ani;
    if (ani.OpenANI(in.ani) != 0 || ani.FrameCount() != kFrames) {
        state.SkipWithError("the fixture does not open");
        return;
    }
    for (auto _ : state) {
        const int64_t reads = ani.FileReads();
        std::unique_ptr<clsCurANI::FileRun> run;
        if (inRun)
            run = std::make_unique<clsCurANI::FileRun>(ani, in.ani);
        for (int32_t i = 0; i < kFrames; ++i)
            if (!ani.ExtractFrame(in.Dest(sub, i + 1), in.ani, i, -1)) {
                state.SkipWithError("a frame failed");
                return;
            }
        run.reset();
        state.counters["file_reads"] = double(ani.FileReads() - reads);
        bytes = 0;
        for (const auto &f : in.frames)
            bytes += int64_t(f.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    // Checked: every extracted file holds its frame's cursor file, byte for byte.
    for (int32_t i = 0; i < kFrames; ++i) {
        QFile f(in.Dest(sub, i + 1));
        const auto &b = in.frames[size_t(i)];
        if (!f.open(QIODevice::ReadOnly) ||
            f.readAll() != QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())))
            return state.SkipWithError("an extracted file is not its frame's cursor file");
    }
}

void WriteSame(benchmark::State &state, bool inAtomic, const char *sub) {
    Inputs &in = In();
    QDir(in.dir.path()).mkpath(QLatin1String(sub));
    for (auto _ : state) {
        for (int32_t i = 0; i < kFrames; ++i) {
            const QString dest = in.Dest(sub, i + 1);
            const auto &b = in.frames[size_t(i)];
            if (inAtomic) {
                if (!sys::WriteFileAtomic(dest, b)) {
                    state.SkipWithError("a write failed");
                    return;
                }
            } else {
                QFile f(dest);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                    f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size())) != qint64(b.size())) {
                    state.SkipWithError("a write failed");
                    return;
                }
            }
        }
    }
}

void BM_AniExtractAll_Run(benchmark::State &s) {
    ExtractAll(s, true, "run");
}
void BM_AniExtractAll_NoRun(benchmark::State &s) {
    ExtractAll(s, false, "norun");
}
void BM_AniExtractAll_WritePlain(benchmark::State &s) {
    WriteSame(s, false, "plain");
}
void BM_AniExtractAll_WriteAtomic(benchmark::State &s) {
    WriteSame(s, true, "atomic");
}
BENCHMARK(BM_AniExtractAll_Run)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AniExtractAll_NoRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AniExtractAll_WritePlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AniExtractAll_WriteAtomic)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
