#pragma once
// Helpers of the raster layer's tests (and of the layers above it): work run in a child process
// whose memory is capped or measured, so that a test can tell bounded from unbounded allocation
// without timing anything.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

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

// Runs `work` in a forked child whose address space may grow by at most `extraBytes` beyond what
// it inherits, after `before()` and with `after()` judging the end there (each returns false to
// fail the run). True when all three returned true there and the child ended normally; an
// allocation that does not fit makes the child fail (a thrown std::bad_alloc or an abort).
template <class B, class F, class A> bool RunsInCappedChild(size_t extraBytes, B before, F work, A after) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const rlim_t cap = rlim_t(AddressSpaceBytes() + extraBytes);
        const rlimit rl{cap, cap};
        if (setrlimit(RLIMIT_AS, &rl) != 0 || !before())
            _exit(3);
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            _exit(2);
        }
        _exit(after() ? (ok ? 0 : 1) : 4);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `work` in a forked child whose address space may grow by at most `extraBytes` beyond what
// it inherits. True when `work` returned true there and the child ended normally.
template <class F> bool RunsWithinMemory(size_t extraBytes, F work) {
    return RunsInCappedChild(
        extraBytes, [] { return true; }, work, [] { return true; });
}

// The resident bytes of this process now and at its peak, from /proc/self/status (VmRSS, VmHWM).
inline std::pair<size_t, size_t> ResidentBytes() {
    std::ifstream f("/proc/self/status");
    std::string key;
    size_t now = 0, peak = 0;
    while (f >> key) {
        size_t kb = 0;
        if (key == "VmRSS:" && f >> kb)
            now = kb << 10;
        else if (key == "VmHWM:" && f >> kb)
            peak = kb << 10;
        f.ignore(1 << 16, '\n');
    }
    return {now, peak};
}

// Runs `work` in a forked child and measures how far its resident memory rises above what it
// held at the start (the peak is reset first through /proc/self/clear_refs). True when `work`
// returned true there and the rise stayed within `maxRise`. Unlike a cap on the address space,
// this also catches a reader that would have taken the memory and only gives up when denied it:
// the child may map up to `ceiling` more, so that a runaway still ends instead of exhausting the
// machine.
template <class F> bool RunsWithinResident(size_t maxRise, F work, size_t ceiling = size_t(3) << 30) {
    size_t start = 0;
    const auto resetPeak = [&] {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        start = ResidentBytes().first;
        return ResidentBytes().second <= start + (size_t(4) << 20); // else the rise is not measured
    };
    const auto withinRise = [&] {
        const size_t peak = ResidentBytes().second;
        if (peak <= start + maxRise)
            return true;
        std::fprintf(stderr, "resident memory rose by %zu MB\n", (peak - start) >> 20);
        return false;
    };
    return RunsInCappedChild(ceiling, resetPeak, work, withinRise);
}

// Runs `work(path)` for each of the named files of the conformance data's found/ folder (inputs
// that once took seconds or gigabytes), each through `run` (a child process bounding its memory),
// and expects every run to succeed; `bound` names the bound in a failure.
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

} // namespace gditest
