// The multi-image file model on a file of 1,000 items (about 30 MB): bitmap items of 48 x 48 and
// 96 x 96 at 32 bits and PNG items of noise (which does not compress) among them, made here the
// same way on every run. Measured: reading the file; a removal with its rewrite through a temporary
// file and the reading back, as the windows do it; and, as the reference in the same run, writing
// the same bytes with sys::WriteFileAtomic. bench/multi-icon-remove.sh prints the ratio of the
// removal over the plain write (the aim is within 1.5).
#include "codecs/icons/MultiIconFile.h"

#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::vector<uint8_t> BitmapItem(int side) {
    io::ByteWriter w;
    w.u32le(40);
    w.i32le(side);
    w.i32le(2 * side);
    w.u16le(1);
    w.u16le(32);
    w.fill(0, 24);
    for (int i = 0; i < side * side; ++i)
        w.u32le(0xFF000000u | uint32_t(i * 2654435761u >> 8));
    w.fill(0, size_t(side) * size_t((side + 31) / 32 * 4));
    return w.buffer();
}

std::vector<uint8_t> NoisePNG(int side, uint32_t seed) {
    QImage img(side, side, QImage::Format_ARGB32);
    uint32_t s = seed;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            s = s * 1664525u + 1013904223u;
            img.setPixel(x, y, s);
        }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::vector<uint8_t>(out.begin(), out.end());
}

// The model of n items: every fifth a PNG of 100 x 100, the others 48 x 48 and 96 x 96 in turn.
MultiIconFile Model(int n) {
    MultiIconFile m;
    m.mHeader.idType = 1;
    const auto small = BitmapItem(48), large = BitmapItem(96);
    for (int i = 0; i < n; ++i) {
        IconDirEntry e;
        e.wPlanes = 1;
        e.wBitCount = 32;
        std::vector<uint8_t> bytes;
        if (i % 5 == 4) {
            e.bWidth = e.bHeight = 100;
            bytes = NoisePNG(100, uint32_t(i));
        } else {
            const bool big = i % 2;
            e.bWidth = e.bHeight = big ? 96 : 48;
            bytes = big ? large : small;
        }
        m.InsertItem(m.Count(), e, std::move(bytes));
    }
    return m;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::vector<uint8_t> bytes;
    explicit Fixture(int n) {
        path = dir.filePath(QStringLiteral("many.ico"));
        bytes = Model(n).FileBytes();
        sys::WriteFileAtomic(path, bytes);
    }
};

Fixture &Shared() {
    static Fixture f(1000);
    return f;
}

const MultiIconFile::DiscrepancyQuestion kNo = [](const QString &) { return false; };

void BM_MultiIcon_Read(benchmark::State &state) {
    Fixture &f = Shared();
    for (auto _ : state) {
        MultiIconFile m;
        if (!m.ReadIconFileDirectory(f.path, kNo)) {
            state.SkipWithError("the file was refused");
            return;
        }
        benchmark::DoNotOptimize(m.mItemBytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
    state.counters["MB"] = double(f.bytes.size()) / 1e6;
}
BENCHMARK(BM_MultiIcon_Read)->Unit(benchmark::kMillisecond);

// The removal as the windows do it: the model read, one item removed, the file rewritten and read
// back. The file is put back as it was outside the timing.
void BM_MultiIcon_RemoveRewriteReadBack(benchmark::State &state) {
    Fixture &f = Shared();
    MultiIconFile m;
    for (auto _ : state) {
        state.PauseTiming();
        sys::WriteFileAtomic(f.path, f.bytes);
        m.ReadIconFileDirectory(f.path, kNo);
        state.ResumeTiming();
        m.RemoveItem(m.Count() / 2);
        if (!m.WriteMultiItemFile(f.path) || !m.ReadIconFileDirectory(f.path, kNo)) {
            state.SkipWithError("the rewrite failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
    // Checked: the file read back holds the other items, each as it was, in their order.
    MultiIconFile before;
    if (!before.ReadFromBytes(f.bytes, kNo) || before.Count() != 1000)
        return state.SkipWithError("the fixture does not read back whole");
    auto kept = before.mItemBytes;
    kept.erase(kept.begin() + before.Count() / 2);
    if (m.Count() != before.Count() - 1 || m.mItemBytes != kept)
        return state.SkipWithError("the rewritten file does not hold the other items as they were");
}
BENCHMARK(BM_MultiIcon_RemoveRewriteReadBack)->Unit(benchmark::kMillisecond);

// The reference: the same bytes written with sys::WriteFileAtomic.
void BM_MultiIcon_ReferenceAtomicWrite(benchmark::State &state) {
    Fixture &f = Shared();
    for (auto _ : state)
        if (!sys::WriteFileAtomic(f.path, f.bytes)) {
            state.SkipWithError("the write failed");
            return;
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}
BENCHMARK(BM_MultiIcon_ReferenceAtomicWrite)->Unit(benchmark::kMillisecond);

} // namespace
