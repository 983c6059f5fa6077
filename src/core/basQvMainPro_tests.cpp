/*
 * Checks the path and file helpers with temporary folders, so what the tests create disappears
 * with the QTemporaryDir objects. The parsing tests are pure string tables, while the file tests
 * write small files and then look at both the helper's answer and the disk. Two tests turn HOME,
 * and one of them also the program's global folder names, towards a temporary tree; they save the
 * old values first and put them back at the end, since other tests in the process share them.
 */
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The fatal ASSERT form needs a function returning void, and a failure leaves this helper, not the
// calling test. The destructor of f closes the file, so the bytes are on disk before the caller
// goes on.
void WriteText(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A file that cannot be opened reads as empty, just like an empty file. A test that expects zero
// bytes must therefore also check that the file exists, as the copy test does.
QByteArray ReadText(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

struct ParseCase {
    const char *path;
    const char *sel[7]; // selectors 1..7
};

TEST(ParseFilePath, SplitsPathsIntoTheirParts) {
    const ParseCase cases[] = {
        {"/dir/sub/file.tar.gz",
         {"/dir/sub/file.tar", "", "/dir/sub/", "file.tar.gz", "file.tar", ".gz", "gz"}},
        {"/my.dir/file", {"/my.dir/file", "", "/my.dir/", "file", "file", "", ""}},
        {"/x", {"/x", "", "/", "", "", "", ""}},
        {"/file.", {"/file.", "", "/", "file.", "file.", "", ""}},
        {"/a/b.c", {"/a/b", "", "/a/", "b.c", "b", ".c", "c"}},
        // A trailing separator is passed over: the folder name becomes the "file name".
        {"/photos/", {"/photos/", "", "/", "photos/", "photos/", "", ""}},
        {"  /dir/f.png  ", {"/dir/f", "", "/dir/", "f.png", "f", ".png", "png"}},
    };
    for (const auto &c : cases) {
        for (int s = 1; s <= 7; ++s)
            EXPECT_EQ(ParseFilePath(c.path, s).toStdString(), c.sel[s - 1]) << c.path << " selector " << s;
    }
}

TEST(ParseFilePath, RejectsBadPathsAndSelectors) {
    // Each entry breaks one rule: no leading slash, no name at all, a forbidden character, a
    // control character (code 7), or excessive length, the last being 1 + 4096 = 4097 characters.
    const QString bad[] = {"relative/file.txt",
                           "$x/a.txt",
                           "/",
                           "/a?b.txt",
                           "/a*.txt",
                           "/a|b",
                           "/a\"b",
                           "/a<b",
                           "/a:b",
                           QString("/a") + QChar(7) + "b",
                           "/" + QString(4096, 'a')};
    for (const auto &p : bad)
        for (int s = 1; s <= 7; ++s)
            EXPECT_TRUE(ParseFilePath(p, s).isEmpty()) << p.left(40).toStdString();
    EXPECT_TRUE(ParseFilePath("/dir/file.txt", 0).isEmpty());
    EXPECT_TRUE(ParseFilePath("/dir/file.txt", 8).isEmpty());
}

TEST(ShortenPathForDisplay, ElidesMiddleFoldersAndCutsToTheLimit) {
    EXPECT_EQ(ShortenPathForDisplay("/a/b/c/file.txt", 80), "/a/...../file.txt");
    EXPECT_EQ(ShortenPathForDisplay("/a/b/file.txt", 80), "/a/b/file.txt");
    // The name has 7 + 100 + 4 = 111 characters, so eliding folders alone cannot meet the limit of
    // 60. The expected start holds six dots, one more than the uncut form, and the end of the name
    // with its extension must survive.
    const QString longName = "/a/b/c/" + QString(100, 'n') + ".txt";
    const QString s = ShortenPathForDisplay(longName, 60);
    EXPECT_EQ(s.size(), 60);
    EXPECT_EQ(s.left(9), "/a/......");
    EXPECT_TRUE(s.endsWith("nnn.txt"));
}

TEST(FileHelpers, ExistenceTests) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plain.bin");
    WriteText(file, "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.filePath("missing")));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirExists(dir.path()));
    EXPECT_TRUE(DirExists(dir.path() + "/"));
    EXPECT_TRUE(DirExists(file)); // a plain file counts too
    EXPECT_FALSE(DirExists(dir.filePath("missing")));
    EXPECT_EQ(GetShortPath(file), file);
    EXPECT_TRUE(GetShortPath(dir.filePath("missing")).isEmpty());
}

TEST(FileHelpers, DeleteOnlyWhatIsAllowed) {
    QTemporaryDir dir;
    // A missing file counts as deleted, although IsFileProtected reports a missing file as
    // protected. The delete helper therefore cannot refuse on the protection answer alone.
    EXPECT_TRUE(DeleteFileIfAllowed(dir.filePath("missing")));

    const QString plain = dir.filePath("plain.bin");
    WriteText(plain, "x");
    EXPECT_FALSE(IsFileProtected(plain));
    EXPECT_TRUE(DeleteFileIfAllowed(plain));
    EXPECT_FALSE(QFile::exists(plain));

    const QString hidden = dir.filePath(".hidden");
    WriteText(hidden, "x");
    EXPECT_TRUE(IsFileProtected(hidden));
    EXPECT_FALSE(DeleteFileIfAllowed(hidden));
    EXPECT_TRUE(QFile::exists(hidden));

    const QString ro = dir.filePath("readonly.bin");
    WriteText(ro, "x");
    ::chmod(QFile::encodeName(ro).constData(), 0444);
    {
        EXPECT_TRUE(IsFileProtected(ro));
        EXPECT_FALSE(DeleteFileIfAllowed(ro));
        EXPECT_TRUE(QFile::exists(ro));
        EXPECT_TRUE(ClearFileAttributes(ro));
        EXPECT_FALSE(IsFileProtected(ro));
    }
    EXPECT_TRUE(IsFileProtected(dir.filePath("missing")));
}

TEST(FileHelpers, CopyFileBinaryReplacesWhole) {
    QTemporaryDir dir;
    const QString src = dir.filePath("src.bin"), dst = dir.filePath("dst.bin");
    WriteText(src, "");
    EXPECT_TRUE(CopyFileBinary(src, dst));
    EXPECT_TRUE(QFile::exists(dst));
    EXPECT_EQ(ReadText(dst).size(), 0);

    // The bytes step by 7 modulo 256 and so repeat after 256 positions; a dropped or shifted piece
    // of the 12161 bytes would show in the comparison.
    QByteArray big(4048 * 3 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    WriteText(src, big);
    // With 50000 old bytes under 12161 new ones, a copy that overwrote without truncating would
    // leave a tail of z and fail the comparison.
    WriteText(dst, QByteArray(50000, 'z')); // longer old file
    EXPECT_TRUE(CopyFileBinary(src, dst));
    EXPECT_EQ(ReadText(dst), big);

    // A missing source leaves the destination as it was.
    EXPECT_FALSE(CopyFileBinary(dir.filePath("missing"), dst));
    EXPECT_EQ(ReadText(dst), big);
}

TEST(FileHelpers, SystemQueries) {
    gWinVersion = 5;
    EXPECT_TRUE(GetLocalAppDataFolder().isEmpty());
    gWinVersion = 20;
    // An empty answer is accepted here, because a system need not name such a folder; the slash
    // and existence checks apply just when there is one.
    const QString appData = GetLocalAppDataFolder();
    if (!appData.isEmpty()) {
        EXPECT_FALSE(appData.endsWith('/'));
        EXPECT_TRUE(DirExists(appData));
    }
    EXPECT_FALSE(GetLoginUserName().isEmpty());
}

// A browse that would start beside the executable starts where a Linux user keeps pictures: the
// XDG pictures folder when it exists, else the home folder.
TEST(FileHelpers, PicturesFolderFollowsXdgElseHome) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // qgetenv gives an empty value both for an unset and for an empty variable, so a separate flag
    // records whether XDG_CONFIG_HOME has to be set again at the end.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // Without the variable the configuration folder is .config under HOME, which is where
    // user-dirs.dirs is written below.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetUserPicturesFolder(), home.path()) << "no pictures folder: home";
    ASSERT_TRUE(QDir(home.path()).mkpath("Pictures"));
    EXPECT_EQ(GetUserPicturesFolder(), home.path() + "/Pictures");
    ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
    WriteText(home.path() + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(GetUserPicturesFolder(), home.path()) << "the named folder is missing: home";
    ASSERT_TRUE(QDir(home.path()).mkpath("Fotos"));
    EXPECT_EQ(GetUserPicturesFolder(), home.path() + "/Fotos");
    qputenv("HOME", oldHome);
    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A window that would start in the program's own folder, the data folder or the private temporary
// folder (however the path is written), in a missing folder or in none starts in the pictures
// folder; any other folder is kept.
TEST(FileHelpers, UserStartFolderAvoidsTheProgramsOwnFolders) {
    QTemporaryDir home, root;
    ASSERT_TRUE(home.isValid() && root.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    const QString r = QDir::cleanPath(root.path());
    for (const char *d : {"prog", "data", "temp", "photos"})
        ASSERT_TRUE(QDir(r).mkpath(d));
    // The link has a different text but leads to the data folder, so a comparison of cleaned path
    // strings would not recognise it; the helper has to resolve links.
    ASSERT_TRUE(QFile::link(r + "/data", r + "/linked"));
    const QString saved[] = {gProgramFolder, gDataFolder, gTempFolder};
    gProgramFolder = r + "/prog/";
    gDataFolder = r + "/data/";
    gTempFolder = r + "/temp/";
    // Taken after HOME has been redirected, so the expected value of the rejected cases depends on
    // the temporary home and not on the account running the tests.
    const QString pictures = GetUserPicturesFolder();
    struct Case {
        QString in, out;
    } cases[] = {
        {QString(), pictures},
        {"  ", pictures},
        {r + "/prog", pictures},
        {r + "/prog/", pictures},
        {r + "/data/", pictures},
        {r + "/photos/../data", pictures},
        {r + "/linked", pictures},
        {r + "/temp", pictures},
        {r + "/gone", pictures},
        {r + "/photos/", r + "/photos"},
        {r + "/data/../photos", r + "/photos"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserStartFolder(c.in), c.out) << c.in.toStdString();
    gProgramFolder = saved[0];
    gDataFolder = saved[1];
    gTempFolder = saved[2];
    qputenv("HOME", oldHome);
}

} // namespace
