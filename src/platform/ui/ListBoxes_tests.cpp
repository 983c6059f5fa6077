// The file, folder and drive list boxes over a folder made for the test.
#include "platform/ui/DirListBox.h"
#include "platform/ui/DriveListBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/UiTestInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ui;

namespace {

struct Folder {
    QTemporaryDir tmp;
    Folder() {
        for (const char *n : {"b.BMP", "a.png", "C.bmp", "notes.txt", ".hidden.bmp", "noext"}) {
            QFile f(tmp.filePath(n));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        QDir(tmp.path()).mkdir("Zeta");
        QDir(tmp.path()).mkdir("alpha");
        QDir(tmp.path()).mkdir(".cache");
    }
};

TEST(FileListBoxes, PatternsIgnoreCaseAndHiddenFilesNeedHidden) {
    Folder d;
    uitest::TestForm f;
    FileListBox fil(f, "fil");
    int pathChanges = 0, patternChanges = 0;
    fil.PathChange.connect([&] { ++pathChanges; });
    fil.PatternChange.connect([&] { ++patternChanges; });
    ASSERT_TRUE(fil.setPath(d.tmp.path()));
    EXPECT_EQ(pathChanges, 1);
    ASSERT_EQ(fil.ListCount(), 5) << "*.* lists names without a dot too";
    EXPECT_EQ(fil.List(0), QString("a.png"));
    EXPECT_EQ(fil.List(1), QString("b.BMP"));
    EXPECT_EQ(fil.List(2), QString("C.bmp"));
    fil.setPattern("*.bmp;*.PNG");
    EXPECT_EQ(patternChanges, 1);
    EXPECT_EQ(fil.ListCount(), 3);
    fil.setHidden(true);
    EXPECT_EQ(fil.ListCount(), 4);
    EXPECT_EQ(fil.List(0), QString(".hidden.bmp"));
    fil.setFileName("c.BMP");
    EXPECT_EQ(fil.FileName(), QString("C.bmp"));
    fil.setFileName(d.tmp.path() + "/*.txt");
    EXPECT_EQ(fil.Pattern(), QString("*.txt"));
    EXPECT_EQ(fil.ListCount(), 1);
    EXPECT_FALSE(fil.setPath(d.tmp.filePath("missing")));
    EXPECT_TRUE(FileListBox::Matches("Photo.JPG", "*.jpg;*.jpeg"));
    EXPECT_FALSE(FileListBox::Matches("Photo.JPG", "*.png"));
}

TEST(DirListBoxes, AncestorsAtNegativeIndexesSubfoldersFromZero) {
    Folder d;
    uitest::TestForm f;
    DirListBox dir(f, "dir");
    int changes = 0;
    dir.Change.connect([&] { ++changes; });
    ASSERT_TRUE(dir.setPath(d.tmp.path()));
    EXPECT_EQ(changes, 1);
    const QString path = QDir::cleanPath(d.tmp.path());
    EXPECT_EQ(dir.Path(), path);
    EXPECT_EQ(dir.List(-1), path);
    EXPECT_EQ(dir.List(-2),
              path.left(path.lastIndexOf('/')).isEmpty() ? QString("/") : path.left(path.lastIndexOf('/')));
    ASSERT_EQ(dir.ListCount(), 2) << "hidden folders left out";
    EXPECT_EQ(dir.List(0), path + "/alpha");
    EXPECT_EQ(dir.List(1), path + "/Zeta");
    EXPECT_EQ(dir.ListIndex(), -1);
    int clicks = 0;
    dir.Click.connect([&] { ++clicks; });
    dir.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(dir.setPath(dir.List(1)));
    EXPECT_EQ(dir.ListCount(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(dir.setPath(dir.Path()));
    EXPECT_EQ(changes, 2) << "the same path is no change";
    DriveListBox drv(f, "drv");
    EXPECT_EQ(drv.Drive(), QString("/"));
    EXPECT_EQ(drv.ListCount(), 1);
}

} // namespace
