#pragma once
// Helpers of the raster layer's tests (and of the layers above it): work run in a child process
// whose memory is capped or measured, and the peak of the memory a step takes, so that a test can
// tell bounded from unbounded allocation without timing anything.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace gditest {

// The bytes of address space this process holds now.
inline size_t AddressSpaceBytes() {
    std::ifstream f("/proc/self/statm");
    size_t pages = 0;
    f >> pages;
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

// False where a cap on the address space would break the build's own tooling (the address
// sanitizer reserves terabytes up front).
inline bool AddressCapUsable() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

// The number of threads of this process named `name` (as the system shows its first 15 bytes).
inline int ThreadsNamed(const std::string &name) {
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream f(tasks.filePath(t + QStringLiteral("/comm")).toStdString());
        std::string comm;
        if (std::getline(f, comm) && comm == name.substr(0, 15))
            ++n;
    }
    return n;
}

// Waits (up to ten seconds) until the threads of the toolkit's pool that have ended are gone.
inline void WaitForPoolThreadsGone() {
    for (int i = 0; i < 10000; ++i) {
        if (ThreadsNamed("Thread (pooled)") == 0)
            return;
        usleep(1000);
    }
    std::fprintf(stderr, "a thread of the pool still runs beside the one that forks\n");
}

// Runs `work` in a forked child, its address space allowed to grow by at most `extraBytes` beyond
// what it inherits when a cap is given. True when `work` returned true there and the child ended
// normally; an allocation that does not fit the cap makes the child fail (a thrown std::bad_alloc
// or an abort).
template <class F> bool RunsInChild(std::optional<size_t> extraBytes, F work) {
    std::fflush(stdout);
    std::fflush(stderr);
    // The toolkit paints and converts large pictures in pieces on the threads of its global pool; a
    // child has none of them, and would wait for pieces that no thread takes. With the pool's
    // threads ended first, the child starts threads of its own.
    QThreadPool::globalInstance()->waitForDone();
    // A pool thread counts as done before it has quite gone: its last clean-up (GLib's, of its
    // event loop) still takes locks of GLib's allocator, and a child forked then inherits a lock
    // that no thread of its own will ever release, so every thread it starts waits forever. Fork
    // once they have gone.
    WaitForPoolThreadsGone();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (extraBytes) {
            const rlim_t cap = rlim_t(AddressSpaceBytes() + *extraBytes);
            const rlimit rl{cap, cap};
            if (setrlimit(RLIMIT_AS, &rl) != 0)
                _exit(3);
        }
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            _exit(2);
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `work` in a forked child whose address space may grow by at most `extraBytes` (RunsInChild).
template <class F> bool RunsWithinMemory(size_t extraBytes, F work) {
    return RunsInChild(extraBytes, work);
}

// How much the peak of this process's resident memory rose while step ran, in bytes; -1 when the
// system neither resets nor tells the peak (/proc/self/clear_refs, VmHWM).
template <class F> int64_t PeakMemoryGrowth(F step) {
    auto peak = []() -> int64_t {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    };
    // (Unbuffered, so that a kernel refusing the reset says so at the write.)
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || clear.write("5") != 1)
        return -1;
    clear.close();
    const int64_t before = peak();
    step();
    const int64_t after = peak();
    // (The kernel's counters lag a little: a step that took nothing may read a few pages less.)
    return before < 0 || after < 0 ? -1 : std::max<int64_t>(0, after - before);
}

// Runs `work` in a forked child and measures how far the peak of its resident memory rises while
// it runs (PeakMemoryGrowth). True when `work` returned true there and the rise stayed within
// `maxRise`. Unlike a cap on the address space, this also catches a reader that would have taken
// the memory and only gives up when denied it: the child may map up to `ceiling` more, so that a
// runaway still ends instead of exhausting the machine (where a cap is usable at all).
template <class F> bool RunsWithinResident(size_t maxRise, F work, size_t ceiling = size_t(3) << 30) {
    return RunsInChild(AddressCapUsable() ? std::optional<size_t>(ceiling) : std::nullopt, [&] {
        bool ok = false;
        const int64_t grown = PeakMemoryGrowth([&] { ok = work(); });
        if (grown < 0) {
            std::fprintf(stderr, "the peak of resident memory is not measured here\n");
            return false;
        }
        if (size_t(grown) > maxRise) {
            std::fprintf(stderr, "resident memory rose by %lld MB\n", static_cast<long long>(grown >> 20));
            return false;
        }
        return ok;
    });
}

// Runs `work(path)` for each of the named files of the conformance data's found/ folder (inputs
// that once took seconds or gigabytes; an absolute path stands as it is), each through `run` (a
// child process bounding its memory), and expects every run to succeed; `bound` names the bound
// in a failure.
template <class Run, class F>
void ExpectFoundFilesRun(const QStringList &names, Run run, const std::string &bound, F work) {
    const QDir dir(QStringLiteral(QUILLORA_TESTDATA_DIR "/found"));
    for (const QString &f : names)
        ASSERT_TRUE(dir.exists(f)) << f.toStdString();
    if (!AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    for (const QString &f : names) {
        SCOPED_TRACE(f.toStdString());
        const QString path = dir.filePath(f);
        EXPECT_TRUE(run([&] { return work(path); })) << "failed, or " << bound;
    }
}

// The same, each file in a child whose resident memory may rise by at most `maxRise`
// (RunsWithinResident).
template <class F> void ExpectFoundFilesWithinResident(const QStringList &names, size_t maxRise, F work) {
    ExpectFoundFilesRun(
        names, [&](auto job) { return RunsWithinResident(maxRise, job); },
        "its resident memory rose by more than " + std::to_string(maxRise >> 20) + " MB", work);
}

// The same, each file in a child capped at `extraBytes` more address space (RunsWithinMemory).
template <class F> void ExpectFoundFilesWithinMemory(const QStringList &names, size_t extraBytes, F work) {
    ExpectFoundFilesRun(
        names, [&](auto job) { return RunsWithinMemory(extraBytes, job); },
        "needed more than " + std::to_string(extraBytes >> 20) + " MB", work);
}

// The same for each hostile metafile of found/ (*.emf).
template <class F> void ExpectFoundMetafilesWithinMemory(size_t extraBytes, F work) {
    const QStringList files =
        QDir(QStringLiteral(QUILLORA_TESTDATA_DIR "/found")).entryList({"*.emf"}, QDir::Files);
    ASSERT_GE(files.size(), 4);
    ExpectFoundFilesWithinMemory(files, extraBytes, work);
}

// Files of found/ that state a huge picture in a few bytes, under names that do not all tell
// their format: a PNG called .jpg whose text chunk claims a gigabyte, and a GIF of 5000 x 5000 and
// a 16-bit BMP of 4000 x 4000 that hold a few bytes of their pixels. Every loader refuses them.
inline QStringList FoundHugeClaims() {
    return {QStringLiteral("png-text-claims-1G-named-jpg.jpg"),
            QStringLiteral("gif-5000x5000-frame-44-bytes.gif"),
            QStringLiteral("bmp-argb4444-4000x4000-138-bytes.bmp")};
}

// The found TIFF of 1,185 bytes, one Deflate strip whose tags make it a gigabyte, by its own path
// and as copies named like other formats (.jpg, .png, .bmp, .gif, in a folder kept for the run):
// absolute paths, which the found-file runs above take as they are.
inline QStringList FoundTiffUnderNames() {
    static QTemporaryDir dir;
    const QString found = QStringLiteral(QUILLORA_TESTDATA_DIR "/found/tiff-strip-claims-1G-1185-bytes.tif");
    QStringList paths{found};
    for (const char *ext : {".jpg", ".png", ".bmp", ".gif"}) {
        const QString copy = dir.filePath(QStringLiteral("tiff-strip-claims-1G") + QLatin1String(ext));
        if (!QFile::exists(copy))
            QFile::copy(found, copy);
        paths << copy;
    }
    return paths;
}

} // namespace gditest
