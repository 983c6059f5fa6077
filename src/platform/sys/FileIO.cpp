#include "platform/sys/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

std::optional<std::vector<uint8_t>> ReadFileBytes(const QString &path, int64_t maxBytes) {
    if (path.isEmpty())
        return std::nullopt; // no file named: nothing to read (and no warning from the file engine)
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = f.size();
    if (size < 0 || size > maxBytes)
        return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = f.read(reinterpret_cast<char *>(data.data()) + got, size - got);
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return data;
}

bool IsReadOnlyFile(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(native.constData(), W_OK) != 0;
}

namespace {

// How the last write of each thread ended: the path and, after a failure, why. The records live in
// memory that is never given back and hold no object whose destructor runs at exit, so a write at
// any time of the process's life (from an exit handler too, after the thread's own objects are gone)
// finds them intact. A few threads' records are kept; the one that wrote least recently gives way.
struct WriteRecord {
    std::thread::id thread;
    QString path, why;
    uint64_t stamp = 0; // order of the writes
};

struct WriteRecords {
    std::mutex lock;
    std::array<WriteRecord, 16> records;
    uint64_t writes = 0;
};

WriteRecords &Records() {
    static WriteRecords *const r = new WriteRecords;
    return *r;
}

// Notes how a write to path ended: why it failed, or (empty) that it succeeded. Returns ok.
bool Noted(const QString &path, bool ok, const QString &why) {
    WriteRecords &r = Records();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> hold(r.lock);
    WriteRecord *slot = &r.records[0];
    for (WriteRecord &e : r.records) {
        if (e.thread == self) {
            slot = &e;
            break;
        }
        if (e.stamp < slot->stamp)
            slot = &e;
    }
    *slot = {self, path, ok ? QString() : why, ++r.writes};
    return ok;
}

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// The reason of a failed call on f: the system's error of that call when it left one (Qt's own text
// is often only "Unknown error" for a failed flush), else the file's error text.
QString Failure(const QFileDevice &f, int code) {
    return code != 0 ? SystemError(code) : f.errorString();
}

// A target that may be replaced: none yet, or a plain file this user may write.
bool MayReplace(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && !IsReadOnlyFile(path));
}

bool WriteAll(QSaveFile &f, std::span<const uint8_t> data) {
    return data.empty() ||
           f.write(reinterpret_cast<const char *>(data.data()), qint64(data.size())) == qint64(data.size());
}

// Writes all n bytes to the descriptor (a write may take fewer at a time).
bool WriteFd(int fd, const void *data, size_t n) {
    const char *p = static_cast<const char *>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w, n -= size_t(w);
    }
    return true;
}

// Copies the bytes of in from offset to its end onto the descriptor outFd.
bool CopyTail(QFile &in, int64_t offset, int outFd) {
    const int64_t size = in.size();
    if (offset < 0 || offset > size)
        return false;
    int64_t left = size - offset;
    off_t from = off_t(offset);
    const int inFd = in.handle();
    // The kernel's copy first; any refusal (another file system, an old kernel) falls back to reading.
    while (left > 0) {
        const ssize_t n = ::copy_file_range(inFd, &from, outFd, nullptr, size_t(left), 0);
        if (n <= 0)
            break;
        left -= n;
    }
    if (left == 0)
        return true;
    if (!in.seek(qint64(from)))
        return false;
    std::vector<char> buf(size_t(1) << 20);
    while (left > 0) {
        const qint64 want = qint64(std::min<int64_t>(left, int64_t(buf.size())));
        const qint64 got = in.read(buf.data(), want);
        if (got <= 0 || !WriteFd(outFd, buf.data(), size_t(got)))
            return false;
        left -= got;
    }
    return true;
}

// True when nothing at all stands at the path (not even a dangling link).
bool NothingAt(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// The write of a new file without the flush: a temporary file beside the target, made with the
// permissions of any new file (0666 less the umask), filled by body through its descriptor, renamed
// to the target once complete and removed on any failure.
bool WriteNewUnflushed(const QString &path, const std::function<bool(int)> &body) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 64; ++tries) {
        temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = body(fd);
    ok = ::close(fd) == 0 && ok;
    if (ok && ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // A file came to the name meanwhile (or the file system cannot tell): it is replaced only
        // once the copy is on the disk.
        const int again = ::open(temp.constData(), O_WRONLY | O_CLOEXEC);
        ok = again >= 0 && ::fdatasync(again) == 0;
        if (again >= 0)
            ok = ::close(again) == 0 && ok;
        ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    }
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

// WriteNewUnflushed, with its result and the system's reason noted for path.
bool NotedNewUnflushed(const QString &path, const std::function<bool(int)> &body) {
    errno = 0;
    const bool ok = WriteNewUnflushed(path, body);
    return Noted(path, ok, ok ? QString() : SystemError(errno ? errno : EIO));
}

thread_local int tUnflushedNewFiles = 0;

// A file written on this thread while an UnflushedNewFiles lives, to a name where nothing stands.
bool UnflushedHere(const QString &path) {
    return tUnflushedNewFiles > 0 && NothingAt(path);
}

} // namespace

UnflushedNewFiles::UnflushedNewFiles() {
    ++tUnflushedNewFiles;
}

UnflushedNewFiles::~UnflushedNewFiles() {
    --tUnflushedNewFiles;
}

bool WriteFileAtomic(const QString &path, std::span<const uint8_t> data) {
    if (!MayReplace(path))
        return Noted(path, false, WriteObstacle(path));
    if (UnflushedHere(path))
        return NotedNewUnflushed(path, [&](int fd) { return WriteFd(fd, data.data(), data.size()); });
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        return Noted(path, false, Failure(f, errno));
    // The buffer is flushed here and its result read: a failure while commit() flushes (a full
    // disk, a file size limit) does not reach its result, and a cut-off file would replace the old.
    errno = 0;
    if (!WriteAll(f, data) || !f.flush()) {
        const QString why = Failure(f, errno);
        f.cancelWriting();
        return Noted(path, false, why);
    }
    errno = 0;
    const bool ok = f.commit();
    return Noted(path, ok, Failure(f, errno));
}

bool WriteFileAtomicPieces(const QString &path, const std::function<bool(const ByteSink &)> &produce) {
    if (!MayReplace(path))
        return Noted(path, false, WriteObstacle(path));
    if (UnflushedHere(path))
        return NotedNewUnflushed(path, [&](int fd) {
            return produce(
                [fd](std::span<const uint8_t> piece) { return WriteFd(fd, piece.data(), piece.size()); });
        });
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        return Noted(path, false, Failure(f, errno));
    const ByteSink sink = [&f](std::span<const uint8_t> piece) { return WriteAll(f, piece); };
    errno = 0;
    if (!produce(sink) || !f.flush()) {
        const QString why = Failure(f, errno);
        f.cancelWriting();
        return Noted(path, false, why);
    }
    errno = 0;
    const bool ok = f.commit();
    return Noted(path, ok, Failure(f, errno));
}

bool WriteFileAtomicSpliced(const QString &path, std::span<const uint8_t> head, const QString &source,
                            int64_t offset, Flush flush) {
    if (!MayReplace(path))
        return Noted(path, false, WriteObstacle(path));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Noted(path, false, source + QStringLiteral(": ") + in.errorString());
    if (flush == Flush::WhenReplacing && NothingAt(path))
        return NotedNewUnflushed(
            path, [&](int fd) { return WriteFd(fd, head.data(), head.size()) && CopyTail(in, offset, fd); });
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    // Unbuffered, so that what goes through the descriptor lands after the head.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Noted(path, false, Failure(f, errno));
    errno = 0;
    if (!WriteAll(f, head) || !CopyTail(in, offset, f.handle())) {
        const QString why = Failure(f, errno);
        f.cancelWriting();
        return Noted(path, false, why);
    }
    errno = 0;
    const bool ok = f.commit();
    return Noted(path, ok, Failure(f, errno));
}

QString WriteObstacle(const QString &path) {
    if (path.isEmpty())
        return QStringLiteral("no file name was given");
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return SystemError(errno);
    if (!S_ISDIR(st.st_mode))
        return SystemError(ENOTDIR);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return SystemError(EISDIR);
        if (IsReadOnlyFile(path))
            return QStringLiteral("the file is read-only");
    }
    if (::access(folder.constData(), W_OK) != 0)
        return SystemError(errno);
    // A trial write beside the target finds a full disk or a file system that takes no writes.
    const QByteArray trial = folder + "/.quillora-trial-" + QByteArray::number(::getpid()) + '-' +
                             QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int fd = ::open(trial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemError(errno);
    static const std::vector<char> block(4096, 0);
    errno = 0;
    bool ok = WriteFd(fd, block.data(), block.size()) && ::fsync(fd) == 0;
    const int code = errno;
    ok = ::close(fd) == 0 && ok;
    ::unlink(trial.constData());
    return ok ? QString() : SystemError(code ? code : EIO);
}

QString LastWriteError(const QString &path) {
    WriteRecords &r = Records();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> hold(r.lock);
    for (const WriteRecord &e : r.records)
        if (e.thread == self && e.stamp != 0)
            return e.path == path ? e.why : QString();
    return {};
}

QString SaveFailedReason(const QString &path) {
    QString why = WriteObstacle(path);
    if (why.isEmpty())
        why = LastWriteError(path);
    if (why.isEmpty())
        why = QStringLiteral("the file could not be written");
    return why;
}

QString SaveFailedMessage(const QString &inMessage, const QString &path) {
    QString text = inMessage;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QStringLiteral("\r\n");
    return text + QDir::toNativeSeparators(path) + QStringLiteral(": ") + SaveFailedReason(path);
}

namespace {

// Our own folder "quillora-UID" inside inBase, mode 0700; empty when it cannot be had.
QString PrivateFolderIn(const QString &inBase) {
    const QString dir = QDir(inBase).filePath("quillora-" + QString::number(::getuid()));
    const QByteArray native = QFile::encodeName(dir);
    QDir().mkpath(inBase);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return {};
    // Only a real folder of our own, closed to everyone else, will do.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return dir + "/";
}

} // namespace

QString PrivateTempFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.cache";
    return PrivateFolderIn(base);
}

QString PrivateRuntimeFolder() {
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return PrivateTempFolder();
    return PrivateFolderIn(base);
}

} // namespace sys
