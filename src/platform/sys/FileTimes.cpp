// File times through utimensat and folder identity through stat.
#include "platform/sys/FileTimes.h"

#include <QFile>

#include <cerrno>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace sys {

std::optional<int64_t> LocalTimeToEpoch(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // A tm counts years from 1900 and months from 0, so March 2024 goes in as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1; // the zone's own rule at that date
    // The result -1 is also a real moment, 1969-12-31 23:59:59 UTC. Clearing errno first keeps a
    // value left by an earlier call from turning that moment into a failure.
    errno = 0;
    const std::time_t v = std::mktime(&t);
    if (v == std::time_t(-1) && errno != 0)
        return std::nullopt;
    return int64_t(v);
}

bool SetAccessAndWriteTimes(const QString &path, int64_t epochSeconds) {
    if (path.isEmpty())
        return false;
    const QByteArray p = QFile::encodeName(path);
    timespec ts[2];
    // Entry 0 is the access time and entry 1 the modification time.
    ts[0].tv_sec = time_t(epochSeconds);
    ts[0].tv_nsec = 0;
    ts[1] = ts[0];
    return ::utimensat(AT_FDCWD, p.constData(), ts, 0) == 0;
}

bool SameFolder(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return S_ISDIR(sa.st_mode) && S_ISDIR(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace sys
