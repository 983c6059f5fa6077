// The library icon extractor over a library of 5,000 icon groups of four images each (16 and 32
// pixels at 8 and 32 bits), made by windres and ld from the fixtures' icon: the group open (the
// individual pass, the release, the group pass and the reading of every item as the group count
// does it) and the drawing of one panel of 72 thumbnails (each group's 32 x 32 item found and made
// into a picture), against `wrestool -l` on the same file in the same run; the ratio is ours /
// wrestool's (below 1: we are faster).
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/extractors/basIEDLLlib.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGroups = 5000;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A four-image icon taken from the fixtures' full icon (items 3, 4, 6 and 7).
bool WriteFourImageIcon(const QString &path) {
    auto full =
        sys::ReadFileBytes(QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/full.ico"));
    if (!full)
        return false;
    io::ByteReader r(*full);
    r.skip(4);
    const uint16_t count = r.u16le();
    struct E {
        std::span<const uint8_t> head, data;
    };
    std::vector<E> all;
    for (uint16_t i = 0; i < count; ++i) {
        auto head = r.bytes(12);
        const uint32_t off = r.u32le();
        const uint32_t len =
            head.size() == 12 ? uint32_t(head[8] | head[9] << 8 | head[10] << 16 | head[11] << 24) : 0;
        all.push_back({head, r.at(off, len)});
    }
    if (r.failed() || all.size() < 8)
        return false;
    io::ByteWriter w;
    w.u16le(0), w.u16le(1), w.u16le(4);
    uint32_t off = 6 + 16 * 4;
    const int pick[4] = {3, 4, 6, 7};
    for (int k : pick) {
        w.bytes(all[size_t(k)].head);
        w.u32le(off);
        off += uint32_t(all[size_t(k)].data.size());
    }
    for (int k : pick)
        w.bytes(all[size_t(k)].data);
    return sys::WriteFileAtomic(path, w.buffer());
}

// The library, made once; empty when the tools are missing.
QString Library() {
    static QTemporaryDir dir;
    static QString path;
    static bool tried = false;
    if (tried)
        return path;
    tried = true;
    if (QStandardPaths::findExecutable("x86_64-w64-mingw32-windres").isEmpty() ||
        !WriteFourImageIcon(dir.filePath("four.ico")))
        return path;
    QFile rc(dir.filePath("big.rc"));
    if (!rc.open(QIODevice::WriteOnly))
        return path;
    for (int i = 1; i <= kGroups; ++i)
        rc.write(QStringLiteral("%1 ICON \"four.ico\"\n").arg(i).toLatin1());
    rc.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start("x86_64-w64-mingw32-windres", {"--preprocessor=cat", "big.rc", "-O", "coff", "-o", "big.o"});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return path;
    p.start("x86_64-w64-mingw32-ld", {"--dll", "-e", "0", "-o", "big.dll", "big.o"});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return path;
    path = dir.filePath("big.dll");
    return path;
}

double WrestoolMs(const QString &lib) {
    const auto t0 = Clock::now();
    QProcess p;
    p.start("wrestool", {"-l", lib});
    p.waitForFinished(300000);
    p.readAllStandardOutput();
    return Ms(Clock::now() - t0);
}

void Report(benchmark::State &state, const char *what, double ours, double ref) {
    state.counters["ours_ms"] = ours;
    state.counters["wrestool_ms"] = ref;
    state.counters["ratio"] = ref > 0 ? ours / ref : 0;
    std::printf("%-30s ours %9.2f ms   wrestool -l %9.2f ms   ratio %.2f\n", what, ours, ref,
                ref > 0 ? ours / ref : 0);
}

void GroupOpen(const QString &lib, int32_t &items) {
    ReleaseLibrary();
    gResIconsOption = true;
    gResGroupPass = false;
    gResIndividualPass = true;
    LoadLibraryAsDataFile(lib);
    EnumResourceNamesA(gResModule.get(), sys::ResId::Id(3));
    ReleaseLibrary();
    LoadLibraryAsDataFile(lib);
    gResGroupPass = true;
    gResIndividualPass = false;
    EnumResourceTypesA(gResModule.get());
    items = CountGroupItems();
}

void BM_LibExt_GroupOpen5000(benchmark::State &state) {
    const QString lib = Library();
    if (lib.isEmpty()) {
        state.SkipWithError("windres/ld not installed");
        return;
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int32_t items = 0;
        GroupOpen(lib, items);
        const double ours = Ms(Clock::now() - t0);
        if (items != kGroups * 4)
            state.SkipWithError("wrong item count");
        state.SetIterationTime(ours / 1000.0);
        Report(state, "group open, 5000 groups", ours, WrestoolMs(lib));
    }
}

void BM_LibExt_Panel72(benchmark::State &state) {
    const QString lib = Library();
    if (lib.isEmpty()) {
        state.SkipWithError("windres/ld not installed");
        return;
    }
    int32_t items = 0;
    GroupOpen(lib, items);
    uintptr_t token = 0;
    gGdiPlusAvailable = true;
    GdiplusStart(token);
    int panel = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // A panel from the middle of the library: its groups' 32 x 32 items drawn.
        int drawn = 0;
        const int32_t first = 1 + 72 * (30 + panel++);
        for (int32_t g = first; g < first + 72; ++g) {
            int32_t i = SeekIconIndexInGroup(g, 32, 32, 8);
            if (i < 0)
                i = SeekIconIndexInGroup(g, 32, 32, 32);
            if (i < 0)
                i = 0;
            GroupDirHeader h;
            std::vector<GroupDirEntry> e;
            std::vector<uint8_t> img;
            ItemImage item;
            QString msg;
            if (ReadGroupDirectory(g, h, e) && ReadGroupItemImage(g, e[size_t(i)], img) &&
                BuildGroupItemFile(e[size_t(i)], img, item, msg) &&
                IconResourceToPicture(item.file, 0xFFFFFF))
                ++drawn;
        }
        const double ours = Ms(Clock::now() - t0);
        if (drawn != 72)
            state.SkipWithError("thumbnails missing");
        state.SetIterationTime(ours / 1000.0);
        Report(state, "panel of 72 thumbnails", ours, WrestoolMs(lib));
    }
    GdiplusStop(token);
}

BENCHMARK(BM_LibExt_GroupOpen5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibExt_Panel72)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
