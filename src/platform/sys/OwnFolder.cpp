#include "platform/sys/OwnFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The lock's name is the one earlier versions gave it, so that their folders are told apart too.
const QString kLockName = QStringLiteral("instance.lock");

QString WithSlash(const QString &inFolder) {
    return inFolder.endsWith(QLatin1Char('/')) ? inFolder : inFolder + QLatin1Char('/');
}

// The folders this process made, each with the descriptor that holds its lock. They go at the
// process's end: the folder first, then the lock.
struct OwnFolders {
    struct Held {
        QString base, stem, path;
        int fd;
    };
    std::mutex mutex;
    std::vector<Held> held;
    ~OwnFolders() {
        for (const Held &h : held) {
            QDir(h.path).removeRecursively();
            ::close(h.fd);
        }
    }
};

OwnFolders &Folders() {
    static OwnFolders folders;
    return folders;
}

// fd is the file that stands at path now (not one whose name was removed meanwhile).
bool StandsAt(int fd, const QByteArray &path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// A new folder with its lock held; empty when none can be made. A sweep of another process that
// comes between the folder's making and its lock takes it for one whose owner has ended and removes
// it: the lock is then not had, or had on a file that has gone, and another folder is made.
QString MakeFolder(const QString &inBase, const QString &inStem, int &outFd) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray path = QFile::encodeName(inBase + inStem + QString::number(::getpid()) + "-XXXXXX");
        if (!::mkdtemp(path.data())) // mode 0700
            return {};
        const QByteArray lock = path + '/' + QFile::encodeName(kLockName);
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StandsAt(fd, lock)) {
            outFd = fd;
            return QFile::decodeName(path) + '/';
        }
        ::close(fd);
    }
    return {};
}

} // namespace

QString OwnFolder(const QString &inBase, const QString &inStem) {
    if (inBase.isEmpty())
        return {};
    const QString base = WithSlash(inBase);
    OwnFolders &folders = Folders();
    std::lock_guard<std::mutex> hold(folders.mutex);
    for (const OwnFolders::Held &h : folders.held)
        if (h.base == base && h.stem == inStem)
            return h.path;
    int fd = -1;
    const QString path = MakeFolder(base, inStem, fd);
    if (path.isEmpty())
        return {};
    folders.held.push_back({base, inStem, path, fd});
    return path;
}

int RemoveFoldersOfEndedOwners(const QString &inBase, const QString &inStem) {
    if (inBase.isEmpty() || inStem.isEmpty())
        return 0;
    const QString base = WithSlash(inBase);
    std::vector<QString> own;
    {
        OwnFolders &folders = Folders();
        std::lock_guard<std::mutex> hold(folders.mutex);
        for (const OwnFolders::Held &h : folders.held)
            own.push_back(h.path);
    }
    int removed = 0;
    const QStringList names = QDir(base).entryList({inStem + "*"}, QDir::Dirs | QDir::NoDotAndDotDot |
                                                                       QDir::NoSymLinks | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = base + name + '/';
        if (std::find(own.begin(), own.end(), path) != own.end())
            continue;
        // A folder without a lock is one whose owner ended before it locked it (or an earlier
        // version's whose owner ended): the lock is made here and held while the folder goes.
        const QByteArray lock = QFile::encodeName(path + kLockName);
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace sys
