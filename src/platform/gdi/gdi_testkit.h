#pragma once
// Helpers of the raster layer's tests (and of the layers above it): work run in a child process
// whose memory is capped, and the peak of the memory a step takes, so that a test can tell bounded
// from unbounded allocation without timing anything.
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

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
// it inherits. True when `work` returned true there and the child ended normally; an allocation
// that does not fit makes the child fail (a thrown std::bad_alloc or an abort).
template <class F> bool RunsWithinMemory(size_t extraBytes, F work) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const rlim_t cap = rlim_t(AddressSpaceBytes() + extraBytes);
        const rlimit rl{cap, cap};
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            _exit(3);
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
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const int64_t before = peak();
    step();
    const int64_t after = peak();
    // (The kernel's counters lag a little: a step that took nothing may read a few pages less.)
    return before < 0 || after < 0 ? -1 : std::max<int64_t>(0, after - before);
}

// Runs `work(path)` for each hostile metafile of the conformance data (found/*.emf: inputs that
// once took seconds or gigabytes), each in a child capped at `extraBytes` more address space,
// and expects every run to succeed.
template <class F> void ExpectFoundMetafilesWithinMemory(size_t extraBytes, F work) {
    const QDir dir(QStringLiteral(QUILLORA_TESTDATA_DIR "/found"));
    const QStringList files = dir.entryList({"*.emf"}, QDir::Files);
    ASSERT_GE(files.size(), 4);
    if (!AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const QString path = dir.filePath(f);
        EXPECT_TRUE(RunsWithinMemory(extraBytes, [&] { return work(path); }))
            << "failed, or needed more than " << (extraBytes >> 20) << " MB";
    }
}

} // namespace gditest
