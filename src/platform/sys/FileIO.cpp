#include "platform/sys/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

std::optional<std::vector<uint8_t>> ReadFileBytes(const QString &path, int64_t maxBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = f.size();
    if (size < 0 || size > maxBytes) return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = f.read(reinterpret_cast<char *>(data.data()) + got, size - got);
        if (n <= 0) return std::nullopt;
        got += n;
    }
    return data;
}

bool IsReadOnlyFile(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(native.constData(), W_OK) != 0;
}

bool WriteFileAtomic(const QString &path, std::span<const uint8_t> data) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile() || IsReadOnlyFile(path)) return false;
    }
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (!data.empty()) {
        const qint64 n = f.write(reinterpret_cast<const char *>(data.data()), qint64(data.size()));
        if (n != qint64(data.size())) {
            f.cancelWriting();
            return false;
        }
    }
    return f.commit();
}

QString PrivateTempFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty()) base = QDir::homePath() + "/.cache";
    }
    const QString dir = QDir(base).filePath("quillora-" + QString::number(::getuid()));
    const QByteArray native = QFile::encodeName(dir);
    QDir().mkpath(base);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) return {};
    // Only a real folder of our own, closed to everyone else, will do.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) return {};
    return dir + "/";
}

} // namespace sys
