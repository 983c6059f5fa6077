#include "platform/sys/Array2D.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/InOut.h"
#include "platform/sys/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Numbers, RoundingFollowsTheToolkit) {
    const struct {
        double in;
        int32_t round, floor, fix;
    } cases[] = {{2.5, 2, 2, 2}, {3.5, 4, 3, 3}, {-2.5, -2, -3, -2}, {-0.4, 0, -1, 0}, {1.49, 1, 1, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(num::CLng(c.in), c.round) << c.in;
        EXPECT_EQ(num::IntL(c.in), c.floor) << c.in;
        EXPECT_EQ(num::FixL(c.in), c.fix) << c.in;
    }
    EXPECT_EQ(num::IDiv(-7, 2), -3);
    EXPECT_EQ(num::StrideFor(3, 24), 12);
    EXPECT_EQ(num::StrideFor(33, 1), 8);
    EXPECT_EQ(num::StrideFor(1, 32), 4);
}

TEST(ByteReader, FailureSticksAndNothingIsReadPastTheEnd) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    io::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u16le(), 0x0201);
    EXPECT_EQ(r.u16be(), 0x0304);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u32le(), 0u); // only one byte left
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.u8(), 0); // stays failed
    EXPECT_TRUE(r.bytes(1).empty());
    EXPECT_TRUE(r.at(4, 1).size() == 1);
    EXPECT_TRUE(r.at(4, 2).empty());
    EXPECT_TRUE(r.at(SIZE_MAX, 2).empty());

    io::ByteReader s(data, sizeof data);
    EXPECT_FALSE(s.skip(6));
    EXPECT_TRUE(s.failed());
}

TEST(ByteWriter, WritesBothByteOrders) {
    io::ByteWriter w;
    w.u16le(0x0102);
    w.u32be(0x03040506);
    w.i32le(-2);
    w.patch32le(0, 0xAABBCCDD);
    const std::vector<uint8_t> want = {0xDD, 0xCC, 0xBB, 0xAA, 0x05, 0x06, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(w.buffer(), want);
}

TEST(Array2D, BoundsAndLayout) {
    Array2D<uint8_t> a;
    EXPECT_FALSE(a.dimensioned());
    a.redim(0, 2, 1, 2);
    EXPECT_EQ(a.ubound(1), 2);
    EXPECT_EQ(a.lbound(2), 1);
    a(2, 1) = 7;
    a(0, 2) = 9;
    EXPECT_EQ(a.data()[2], 7); // first index fastest
    EXPECT_EQ(a.data()[3], 9);
    a.redimPreserve(0, 3, 1, 2);
    EXPECT_EQ(a(2, 1), 7);
    EXPECT_EQ(a(0, 2), 9);
    EXPECT_EQ(a(3, 2), 0);
}

void Bump(InOut<int> v) {
    v.get() += 1;
}

TEST(InOut, ChangesReachVariablesOnly) {
    int x = 1;
    Bump(x);
    EXPECT_EQ(x, 2);
    Bump(5); // a value: nothing to see, nothing to break
}

TEST(FileIO, AtomicWriteKeepsTheOldFileOnFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    const std::vector<uint8_t> a = {1, 2, 3}, b = {4, 5};
    ASSERT_TRUE(sys::WriteFileAtomic(path, a));
    EXPECT_EQ(sys::ReadFileBytes(path).value(), a);
    ASSERT_TRUE(sys::WriteFileAtomic(path, b)); // replaced whole
    EXPECT_EQ(sys::ReadFileBytes(path).value(), b);

    ::chmod(QFile::encodeName(path).constData(), 0444);
    EXPECT_FALSE(sys::WriteFileAtomic(path, a)); // read-only target refused
    EXPECT_EQ(sys::ReadFileBytes(path).value(), b);

    EXPECT_FALSE(sys::WriteFileAtomic(dir.filePath("no/such/folder/x.bin"), a));
    EXPECT_FALSE(sys::WriteFileAtomic(dir.path(), a)); // a folder is not a file
    EXPECT_FALSE(sys::ReadFileBytes(dir.filePath("missing")).has_value());
    EXPECT_FALSE(sys::ReadFileBytes(path, 1).has_value()); // larger than allowed
}

// A failed save names the file and the system's reason: for each way a target can be out of reach,
// the reason found by looking, the one the failed write itself met, and the two-line message.
TEST(FileIO, SaveFailuresSayTheFileAndTheSystemsReason) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.txt"), locked = dir.filePath("locked.png");
    const std::vector<uint8_t> old = {7, 7};
    ASSERT_TRUE(sys::WriteFileAtomic(plain, old));
    ASSERT_TRUE(sys::WriteFileAtomic(locked, old));
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    const struct {
        QString path, why;
    } cases[] = {
        {dir.filePath("no/such/folder/x.png"), "No such file or directory"},
        {plain + "/x.png", "Not a directory"},
        {dir.path(), "Is a directory"},
        {locked, "the file is read-only"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        EXPECT_EQ(sys::WriteObstacle(c.path), c.why);
        EXPECT_FALSE(sys::WriteFileAtomic(c.path, {}));
        EXPECT_FALSE(sys::LastWriteError(c.path).isEmpty());
        EXPECT_EQ(sys::SaveFailedMessage("Failed to save to file.", c.path),
                  "Failed to save to file.\r\n" + c.path + ": " + c.why);
    }
    EXPECT_EQ(sys::ReadFileBytes(locked).value(), old) << "the old file is kept";
    EXPECT_EQ(sys::SaveFailedMessage("Failed to save to file.\r\n", cases[0].path),
              "Failed to save to file.\r\n" + cases[0].path + ": No such file or directory")
        << "a message that ends its line gets no empty one";

    // Nothing in the way: no reason, no trial file left behind, and a success clears the last error.
    const QString fine = dir.filePath("fine.png");
    EXPECT_EQ(sys::WriteObstacle(fine), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(sys::WriteFileAtomic(fine, old));
    EXPECT_EQ(sys::LastWriteError(fine), QString());
    EXPECT_EQ(sys::SaveFailedMessage("Failed to save to file.", fine),
              "Failed to save to file.\r\n" + fine + ": the file could not be written");
}

// A full disk (a tiny file system of its own, where this process may mount one).
TEST(FileIO, SaveFailureOnAFullDiskSaysSo) {
    QTemporaryDir dir;
    const QByteArray at = QFile::encodeName(dir.path());
    if (::geteuid() != 0 || ::mount("quillora-full", at.constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = dir.filePath("big.png");
    const std::vector<uint8_t> big(64 * 1024, 1);
    EXPECT_FALSE(sys::WriteFileAtomic(path, big));
    const QString why = QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_EQ(sys::LastWriteError(path), why);
    // Fill it: then looking finds the reason too.
    QFile fill(dir.filePath("fill"));
    if (fill.open(QIODevice::WriteOnly))
        fill.write(reinterpret_cast<const char *>(big.data()), qint64(big.size()));
    fill.close();
    EXPECT_EQ(sys::WriteObstacle(path), why);
    EXPECT_EQ(sys::SaveFailedMessage("Failed to save to file.", path),
              "Failed to save to file.\r\n" + path + ": " + why);
    ::umount2(at.constData(), MNT_DETACH);
}

// A write cut off while its buffer is flushed (files capped at 100 bytes, in a child process) is
// a failure: the old file stays whole.
TEST(FileIO, AtomicWriteCutOffByTheFileSizeLimitFails) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    const std::vector<uint8_t> old = {1, 2, 3}, big(700, 9);
    ASSERT_TRUE(sys::WriteFileAtomic(path, old));
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit cap{};
            cap.rlim_cur = cap.rlim_max = 100;
            if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
                std::_Exit(3);
            const bool reported = !sys::WriteFileAtomic(path, big);
            std::_Exit(!reported ? 1 : sys::ReadFileBytes(path).value_or(big) != old ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A write at the very end of the process, from an exit handler (where the thread's own objects
// are already destroyed), works and notes its result as any other (checked in the child process,
// which exits 4 or 5 when not); and another thread's writes leave this thread's last result alone.
QString gExitFolder;

void WriteAtExit() {
    const QString good = gExitFolder + "/at-exit.bin", bad = gExitFolder + "/missing/at-exit.bin";
    const std::vector<uint8_t> bytes = {4, 5, 6};
    if (sys::WriteFileAtomic(bad, bytes) || sys::LastWriteError(bad).isEmpty())
        std::_Exit(4);
    if (!sys::WriteFileAtomic(good, bytes) || !sys::LastWriteError(good).isEmpty() ||
        sys::ReadFileBytes(good).value_or(std::vector<uint8_t>{}) != bytes)
        std::_Exit(5);
    // The test's folder, which the ending process leaves otherwise.
    QDir(gExitFolder).removeRecursively();
}

TEST(FileIO, WritesWorkFromAnExitHandlerAndNoteEachThreadsOwnResult) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    gExitFolder = dir.path();
    const QString bad = dir.filePath("missing/x.bin");
    EXPECT_FALSE(sys::WriteFileAtomic(bad, {}));
    const QString why = sys::LastWriteError(bad);
    EXPECT_FALSE(why.isEmpty());
    std::thread other([&] { EXPECT_TRUE(sys::WriteFileAtomic(dir.filePath("other.bin"), {})); });
    other.join();
    EXPECT_EQ(sys::LastWriteError(bad), why);
    EXPECT_EXIT(
        {
            // The thread's record is in use before the handler runs.
            (void)sys::WriteFileAtomic(dir.filePath("before.bin"), {});
            std::atexit(WriteAtExit);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Both ways of reaching the disk give the same files and the same failures: with the flush
// always, and with it only over an existing file (a new name is then written without it).
TEST(FileIO, SplicedWriteJoinsAHeadAndTheTailOfAFile) {
    for (const sys::Flush flush : {sys::Flush::Always, sys::Flush::WhenReplacing}) {
        SCOPED_TRACE(int(flush));
        QTemporaryDir dir;
        const QString src = dir.filePath("src.bin"), out = dir.filePath("out.bin");
        std::vector<uint8_t> big(3 << 20);
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = uint8_t(i * 7 + i / 251);
        ASSERT_TRUE(sys::WriteFileAtomic(src, big));
        const std::vector<uint8_t> head = {9, 8, 7};
        ASSERT_TRUE(sys::WriteFileAtomicSpliced(out, head, src, 5, flush));
        std::vector<uint8_t> expected = head;
        expected.insert(expected.end(), big.begin() + 5, big.end());
        EXPECT_EQ(sys::ReadFileBytes(out).value(), expected);
        // A new file has the permissions of any new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
        ASSERT_TRUE(sys::WriteFileAtomicSpliced(out, {}, src, int64_t(big.size()), flush)); // an empty tail
        EXPECT_TRUE(sys::ReadFileBytes(out).value().empty());

        // In place: the source is read whole before the rename replaces it.
        ASSERT_TRUE(sys::WriteFileAtomicSpliced(src, head, src, 1, flush));
        expected.assign(head.begin(), head.end());
        expected.insert(expected.end(), big.begin() + 1, big.end());
        EXPECT_EQ(sys::ReadFileBytes(src).value(), expected);

        // Failures leave the target as it was, or absent, and no temporary file behind.
        EXPECT_FALSE(sys::WriteFileAtomicSpliced(src, head, src, int64_t(expected.size()) + 1, flush));
        EXPECT_FALSE(sys::WriteFileAtomicSpliced(src, head, dir.filePath("missing"), 0, flush));
        EXPECT_EQ(sys::ReadFileBytes(src).value(), expected);
        EXPECT_FALSE(sys::WriteFileAtomicSpliced(dir.filePath("new.bin"), head, src, 1 << 30, flush));
        EXPECT_FALSE(sys::WriteFileAtomicSpliced(dir.filePath("no/such/folder/x.bin"), head, src, 0, flush));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.bin", "src.bin"}));
    }
}

// Inside and outside an UnflushedNewFiles: the same files, permissions and failures, whole or in
// pieces, and no temporary file left behind.
TEST(FileIO, AtomicWritesGiveTheSameFilesWithAndWithoutTheFlushOfNewFiles) {
    for (const bool unflushed : {false, true}) {
        SCOPED_TRACE(unflushed);
        std::optional<sys::UnflushedNewFiles> scope;
        if (unflushed)
            scope.emplace();
        QTemporaryDir dir;
        const QString a = dir.filePath("a.bin"), b = dir.filePath("b.bin");
        const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7};
        ASSERT_TRUE(sys::WriteFileAtomic(a, data));
        EXPECT_EQ(sys::ReadFileBytes(a).value(), data);
        auto inThrees = [&](const sys::ByteSink &put) {
            for (size_t i = 0; i < data.size(); i += 3)
                if (!put(std::span<const uint8_t>(data).subspan(i, std::min<size_t>(3, data.size() - i))))
                    return false;
            return true;
        };
        ASSERT_TRUE(sys::WriteFileAtomicPieces(b, inThrees));
        EXPECT_EQ(sys::ReadFileBytes(b).value(), data);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(b).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
        // Replacing, and a producer that gives up half way: the old file stays.
        const std::vector<uint8_t> nine = {9};
        ASSERT_TRUE(sys::WriteFileAtomic(b, nine));
        EXPECT_EQ(sys::ReadFileBytes(b).value(), nine);
        auto giveUp = [&](const sys::ByteSink &put) { return put(data) && false; };
        EXPECT_FALSE(sys::WriteFileAtomicPieces(b, giveUp));
        EXPECT_FALSE(sys::WriteFileAtomicPieces(dir.filePath("c.bin"), giveUp));
        EXPECT_EQ(sys::ReadFileBytes(b).value(), nine);
        ::chmod(QFile::encodeName(a).constData(), 0444);
        EXPECT_FALSE(sys::WriteFileAtomicPieces(a, inThrees));
        EXPECT_FALSE(sys::WriteFileAtomic(dir.filePath("no/such/folder/x.bin"), data));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.bin", "b.bin"}));
    }
}

// The private temporary folder lies in the cache home, on the disk, whatever the runtime folder;
// the private runtime folder lies in the runtime folder, or is the temporary folder without one.
// Each is a folder of our own, closed to others.
TEST(FileIO, PrivateFoldersAreOursAloneAndTheTemporaryOneIsInTheCache) {
    QTemporaryDir cache, runtime;
    ASSERT_TRUE(cache.isValid() && runtime.isValid());
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString own = QStringLiteral("/quillora-%1/").arg(::getuid());
    const QString t = sys::PrivateTempFolder(), r = sys::PrivateRuntimeFolder();
    qunsetenv("XDG_RUNTIME_DIR");
    const QString noRuntime = sys::PrivateRuntimeFolder();
    const auto restore = [](const char *name, const QByteArray &saved) {
        saved.isNull() ? qunsetenv(name) : qputenv(name, saved);
    };
    restore("XDG_CACHE_HOME", savedCache);
    restore("XDG_RUNTIME_DIR", savedRuntime);
    EXPECT_EQ(t, cache.path() + own);
    EXPECT_EQ(r, runtime.path() + own);
    EXPECT_EQ(noRuntime, t);
    for (const QString &f : {t, r}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::getuid());
    }
}

} // namespace
