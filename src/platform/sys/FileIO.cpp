#include "platform/sys/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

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

// Copies the bytes of in from offset to its end onto out's descriptor.
bool CopyTail(QFile &in, int64_t offset, QSaveFile &out) {
    const int64_t size = in.size();
    if (offset < 0 || offset > size)
        return false;
    int64_t left = size - offset;
    off_t from = off_t(offset);
    const int inFd = in.handle(), outFd = out.handle();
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
        if (got <= 0 || ::write(outFd, buf.data(), size_t(got)) != ssize_t(got))
            return false;
        left -= got;
    }
    return true;
}

} // namespace

bool WriteFileAtomic(const QString &path, std::span<const uint8_t> data) {
    if (!MayReplace(path))
        return false;
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!WriteAll(f, data)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool WriteFileAtomicSpliced(const QString &path, std::span<const uint8_t> head, const QString &source,
                            int64_t offset) {
    if (!MayReplace(path))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    // Unbuffered, so that what goes through the descriptor lands after the head.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (!WriteAll(f, head) || !CopyTail(in, offset, f)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString PrivateTempFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty())
            base = QDir::homePath() + "/.cache";
    }
    const QString dir = QDir(base).filePath("quillora-" + QString::number(::getuid()));
    const QByteArray native = QFile::encodeName(dir);
    QDir().mkpath(base);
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

} // namespace sys
