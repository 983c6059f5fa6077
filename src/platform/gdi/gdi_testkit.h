#pragma once
// Helpers of the raster layer's tests (and of the layers above it): work run in a child process
// whose memory is capped, so that a test can tell bounded from unbounded allocation without
// timing anything.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs `work(path)` for each of the named files of the conformance data's found/ folder (inputs
// that once took seconds or gigabytes), each in a child capped at `extraBytes` more address
// space, and expects every run to succeed.
template <class F> void ExpectFoundFilesWithinMemory(const QStringList &names, size_t extraBytes, F work) {
    const QDir dir(QStringLiteral(QUILLORA_TESTDATA_DIR "/found"));
    for (const QString &f : names)
        ASSERT_TRUE(dir.exists(f)) << f.toStdString();
    if (!AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    for (const QString &f : names) {
        SCOPED_TRACE(f.toStdString());
        const QString path = dir.filePath(f);
        EXPECT_TRUE(RunsWithinMemory(extraBytes, [&] { return work(path); }))
            << "failed, or needed more than " << (extraBytes >> 20) << " MB";
    }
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
    return {QStringLiteral("png-text-claims-1G-named-jpg.jpg"), QStringLiteral("gif-5000x5000-frame-44-bytes.gif"),
            QStringLiteral("bmp-argb4444-4000x4000-138-bytes.bmp")};
}

} // namespace gditest
