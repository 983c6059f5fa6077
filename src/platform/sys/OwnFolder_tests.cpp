// Folders of one running process: made private and given again, kept while their owner runs in
// another process, removed once it has ended (killed: the system lets its lock go), and a folder of
// an earlier version told apart by the lock it holds the same way.
#include "platform/sys/OwnFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool MakeFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

TEST(OwnFolder, IsPrivateNamedAfterTheProcessAndGivenAgain) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString a = sys::OwnFolder(base.path(), "inst-");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a.startsWith(base.path() + QStringLiteral("/inst-%1-").arg(::getpid()))) << a.toStdString();
    EXPECT_TRUE(a.endsWith('/'));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(sys::OwnFolder(base.path() + "/", "inst-"), a);
    const QString b = sys::OwnFolder(base.path(), "other-");
    EXPECT_NE(b, a);
    EXPECT_TRUE(QFileInfo(b).isDir());
    // This process's own folders are never taken for those of an ended owner.
    EXPECT_EQ(sys::RemoveFoldersOfEndedOwners(base.path(), "inst-"), 0);
    EXPECT_TRUE(QFileInfo(a).isDir());
    EXPECT_TRUE(sys::OwnFolder(base.path() + "/missing", "inst-").isEmpty());
    EXPECT_TRUE(sys::OwnFolder(QString(), "inst-").isEmpty());
}

// Another process's folder, with a file in it, while that process runs and after it was killed;
// beside it a folder without a lock (its owner ended before it locked it), one of an earlier
// version whose owner runs (its lock held by QLockFile, here in this process) and one whose owner
// ended (the lock file left), and a folder of another stem, which stays.
TEST(OwnFolder, FoldersOfEndedOwnersGoAndThoseOfRunningOnesStay) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString stem = QStringLiteral("undo-");
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QByteArray path = QFile::encodeName(sys::OwnFolder(base.path(), stem));
        const bool made = !path.isEmpty() && MakeFile(QFile::decodeName(path) + "0001.m_temp");
        const QByteArray line = (made ? path : QByteArray()) + '\n';
        (void)!::write(fromChild[1], line.constData(), size_t(line.size()));
        char c;
        (void)!::read(toChild[0], &c, 1); // held until the test has looked
        ::pause();                        // then killed
        ::_exit(0);
    }
    QByteArray line;
    for (char c; ::read(fromChild[0], &c, 1) == 1 && c != '\n';)
        line += c;
    const QString running = QFile::decodeName(line);
    ASSERT_FALSE(running.isEmpty());
    EXPECT_TRUE(running.startsWith(base.path() + QStringLiteral("/undo-%1-").arg(child)));

    ASSERT_TRUE(QDir().mkpath(base.path() + "/undo-11/"));
    ASSERT_TRUE(MakeFile(base.path() + "/undo-11/0001.m_temp")); // no lock at all
    ASSERT_TRUE(QDir().mkpath(base.path() + "/undo-12/"));
    QLockFile earlier(base.path() + "/undo-12/instance.lock");
    ASSERT_TRUE(earlier.tryLock(0));
    ASSERT_TRUE(QDir().mkpath(base.path() + "/undo-13/"));
    ASSERT_TRUE(MakeFile(base.path() + "/undo-13/instance.lock")); // its owner has ended
    ASSERT_TRUE(QDir().mkpath(base.path() + "/other-14/"));

    EXPECT_EQ(sys::RemoveFoldersOfEndedOwners(base.path(), stem), 2);
    EXPECT_TRUE(QFile::exists(running + "0001.m_temp"));
    EXPECT_FALSE(QFileInfo::exists(base.path() + "/undo-11"));
    EXPECT_TRUE(QFileInfo::exists(base.path() + "/undo-12/instance.lock"));
    EXPECT_FALSE(QFileInfo::exists(base.path() + "/undo-13"));
    EXPECT_TRUE(QFileInfo::exists(base.path() + "/other-14"));

    (void)!::write(toChild[1], "g", 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(QFile::exists(running + "0001.m_temp")) << "a killed process leaves its folder";
    earlier.unlock(); // the earlier version's owner ends
    EXPECT_EQ(sys::RemoveFoldersOfEndedOwners(base.path(), stem), 2);
    EXPECT_FALSE(QFileInfo::exists(running));
    EXPECT_FALSE(QFileInfo::exists(base.path() + "/undo-12"));
    EXPECT_TRUE(QFileInfo::exists(base.path() + "/other-14"));
    EXPECT_EQ(sys::RemoveFoldersOfEndedOwners(base.path(), stem), 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        ::close(fd);
}

} // namespace
