/*
 * Takes full paths apart, tests, copies and deletes files, and finds the folders a user starts in.
 * SplitPath checks and cuts a path, ParseFilePath hands out one part by number, and
 * ShortenPathForDisplay takes the file name from there. DeleteFileIfAllowed asks FileExists and
 * IsFileProtected before it removes anything. GetLocalAppDataFolder and UserStartFolder read
 * program-wide variables, so their answers depend on the start-up having set those.
 */
#include "core/basQvMainPro.h"

#include "core/basGlobals.h"
#include "platform/sys/EventPump.h"
#include "platform/sys/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest path the helpers accept (the system's own limit).
constexpr int kMaxPath = PATH_MAX;
// Shortest full path: "/" and one character.
constexpr int kMinPath = 2;
// Block size of the binary copy.
constexpr qint64 kCopyBlock = 4048;

struct PathParts {
    QString folder; // up to and including the last "/" that has something after it
    QString name;   // after that "/"
    QString ext;    // from the last "." of the name on, when something follows the dot
};

// Leaves out untouched when it returns false. "/a/b.tar.gz" splits into folder "/a/", name
// "b.tar.gz" and extension ".gz".
bool SplitPath(const QString &raw, PathParts &out) {
    const QString path = raw.trimmed();
    if (path.size() < kMinPath || path.size() > kMaxPath)
        return false;
    if (path.front() == QLatin1Char('$'))
        return false;
    if (path.front() != QLatin1Char('/'))
        return false; // only full paths
    for (const QChar c : path) {
        if (c.unicode() < 32)
            return false;
        if (QStringLiteral(":?<>*|\"").contains(c))
            return false;
    }
    // The last separator that has something after it: a trailing "/" is passed over.
    qsizetype cut = -1;
    // Starting one before the last character is what passes over a trailing "/": "/pics/cats/"
    // gives folder "/pics/" and name "cats/", with the slash kept in the name.
    for (qsizetype i = path.size() - 2; i >= 0; --i) {
        if (path[i] == QLatin1Char('/')) {
            cut = i;
            break;
        }
    }
    if (cut < 0) {
        out.folder.clear();
        out.name = path;
    } else {
        out.folder = path.left(cut + 1);
        out.name = path.mid(cut + 1);
    }
    out.ext.clear();
    const qsizetype dot = out.name.lastIndexOf(QLatin1Char('.'));
    // A name ending in a dot has no extension. A name whose only dot comes first, such as
    // ".profile", is all extension.
    if (dot >= 0 && dot < out.name.size() - 1)
        out.ext = out.name.mid(dot);
    return true;
}

} // namespace

QString ParseFilePath(const QString &inPath, int inSelector) {
    if (inSelector < 1 || inSelector > 7)
        return {};
    PathParts p;
    if (!SplitPath(inPath, p))
        return {};
    // For "/a/b.tar.gz" this is "b.tar", so selector 1 gives "/a/b.tar", 5 gives "b.tar", 6 gives
    // ".gz" and 7 gives "gz".
    const QString nameNoExt = p.ext.isEmpty() ? p.name : p.name.left(p.name.size() - p.ext.size());
    switch (inSelector) {
    case 1:
        return p.folder + nameNoExt;
    case 2:
        return {}; // paths have no drive part here
    case 3:
        return p.folder;
    case 4:
        // A name of one character counts as none here and for selector 5, though selector 1 still
        // includes it.
        return p.name.size() > 1 ? p.name : QString();
    case 5:
        return p.name.size() > 1 ? nameNoExt : QString();
    case 6:
        return p.ext.size() > 1 ? p.ext : QString();
    case 7:
        return p.ext.size() >= 2 ? p.ext.mid(1) : QString();
    }
    return {};
}

bool FileExists(const QString &inPath) {
    if (inPath.isEmpty())
        return false;
    const QFileInfo info(inPath);
    if (!info.exists() || info.isDir())
        return false;
    // Opening the file proves that it can be read; one that exists but refuses reading counts as
    // absent.
    QFile f(inPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    return true;
}

bool DirExists(const QString &inPath) {
    if (inPath.isEmpty())
        return false;
    return QFileInfo::exists(inPath);
}

QString GetShortPath(const QString &inPath) {
    // There are no short alias names here: an existing path is its own short form.
    if (inPath.isEmpty() || !QFileInfo::exists(inPath))
        return {};
    const QString abs = QFileInfo(inPath).absoluteFilePath();
    return abs.size() > kMaxPath ? QString() : abs;
}

QString ShortenPathForDisplay(const QString &inPath, int inLimit) {
    int count = 0;
    qsizetype second = -1;
    for (qsizetype i = 0; i < inPath.size(); ++i) {
        if (inPath[i] == QLatin1Char('/')) {
            ++count;
            if (count == 2)
                second = i;
        }
    }
    QString text = inPath;
    // With four or more slashes the middle folders go: "/home/me/pics/2020/cat.png" has its second
    // slash at index 5 and becomes "/home/...../cat.png".
    if (count >= 4)
        text = inPath.left(second) + QStringLiteral("/...../") + ParseFilePath(inPath, 4);
    // Three leading characters and six dots use up 9, so a smaller limit is ignored. With a limit
    // of 15, "/home/...../cat.png" becomes "/ho......at.png", exactly 15 characters.
    if (inLimit >= 9 && text.size() > inLimit)
        text = text.left(3) + QStringLiteral("......") + text.right(inLimit - 9);
    return text;
}

bool IsFileProtected(const QString &inPath) {
    const QFileInfo info(inPath);
    if (!info.exists())
        return true; // the attribute query of a missing file reports every bit set
    if (info.isDir())
        return true;
    if (info.fileName().startsWith(QLatin1Char('.')))
        return true; // hidden
    if (sys::IsReadOnlyFile(inPath))
        return true; // read-only
    return false;
}

bool ClearFileAttributes(const QString &inPath) {
    if (inPath.isEmpty())
        return false;
    struct stat st {};
    const QByteArray native = QFile::encodeName(inPath);
    // The mask drops the file type and keeps the permission bits, to which the owner's write bit
    // is added: 0444 becomes 0644. The result does not tell whether this step succeeded.
    if (::stat(native.constData(), &st) == 0)
        ::chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR);
    return true;
}

bool DeleteFileIfAllowed(const QString &inPath) {
    // This has to come before the protection test, which reports a missing file as protected; here
    // a missing file is a success.
    if (!FileExists(inPath))
        return true;
    if (IsFileProtected(inPath))
        return false;
    return QFile::remove(inPath);
}

bool CopyFileBinary(const QString &inSource, const QString &inDest) {
    QFile src(inSource);
    if (!src.open(QIODevice::ReadOnly))
        return false;
    const qint64 total = src.size();
    // The destination is replaced only once the whole copy is written.
    QSaveFile dst(inDest);
    // Without a temporary file beside the destination, open then fails instead of writing straight
    // into the old file.
    dst.setDirectWriteFallback(false);
    if (!dst.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    qint64 done = 0;
    while (done < total) {
        sys::ProcessPendingEvents();
        // The size was taken once at the start, so later growth of the source is not copied. A
        // file of 10000 bytes goes in blocks of 4048, 4048 and 1904; an empty one skips the loop
        // and is still committed.
        const qint64 n = std::min(kCopyBlock, total - done);
        block = src.read(n);
        // A short read, as when the source shrinks meanwhile, gives up the copy and leaves an
        // existing destination as it was.
        if (block.size() != n || dst.write(block) != n) {
            dst.cancelWriting();
            return false;
        }
        done += n;
    }
    return dst.commit();
}

QString GetLocalAppDataFolder() {
    // The variable starts at 0, so the answer is empty until the start-up has set it.
    if (gWinVersion < 6)
        return {};
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty())
        return {};
    // Trailing slashes go, but a lone "/" stays, since chopping it would leave an empty path.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return DirExists(dir) ? dir : QString();
}

// Tries the pictures folder, then the home folder, and ends at the root, so callers never get an
// empty path.
QString GetUserPicturesFolder() {
    for (QString dir :
         {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath()}) {
        while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
            dir.chop(1);
        if (!dir.isEmpty() && DirExists(dir))
            return dir;
    }
    return QDir::rootPath();
}

QString UserStartFolder(const QString &inFolder) {
    const QFileInfo info(inFolder);
    if (inFolder.trimmed().isEmpty() || !info.isDir())
        return GetUserPicturesFolder();
    // Compared as the folders they are, whatever links lead there.
    const QString real = info.canonicalFilePath();
    // Only these folders themselves are turned away, not folders inside them. One that no longer
    // exists has an empty canonical path and matches nothing.
    for (const QString &own : {gProgramFolder, gDataFolder, gTempFolder})
        if (!own.isEmpty() && QFileInfo(own).canonicalFilePath() == real)
            return GetUserPicturesFolder();
    // The links in the given path are kept; only its form is tidied, so the user sees the folder
    // as it was chosen.
    return QDir::cleanPath(info.absoluteFilePath());
}

QString GetLoginUserName() {
    QString name;
    // getpwuid returns storage that a later call may overwrite, so the name is copied into the
    // QString at once. USER is asked only when the account entry gives no name.
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name.left(99);
}
