// The file, folder and drive list boxes over a folder made for the test.
#include "platform/ui/DirListBox.h"
#include "platform/ui/DriveListBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiTestInput.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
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

namespace {

// The first column, from x0 on, of the row band y0..y1 of the image that holds a dark pixel.
int FirstInk(const QImage &img, int x0, int y0, int y1) {
    for (int x = x0; x < img.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(ListBoxTabStops, TextAfterATabStartsAtItsStopInDialogUnits) {
    uitest::TestForm f;
    ListBox lis(f, "lis");
    lis.Move(0, 0, 9000, 1500); // twips: 600 x 100 pixels
    lis.setTabStops({40, 85});
    const int avg = QFontMetrics(lis.widget()->font()).averageCharWidth();
    ASSERT_EQ(lis.TabStopPixels(), (std::vector<int32_t>{40 * avg / 4, 85 * avg / 4}));
    // Two lines whose first field differs in length: their second and third fields line up.
    lis.AddItem(QStringLiteral("I\tX\tX"));
    lis.AddItem(QStringLiteral("IIIIII\tX\tX"));
    lis.widget()->show();
    const QImage img = lis.widget()->grab().toImage();
    const auto *list = static_cast<QListWidget *>(lis.widget());
    const QRect r0 = list->visualItemRect(list->item(0)), r1 = list->visualItemRect(list->item(1));
    const int off = list->viewport()->mapTo(list, QPoint(0, 0)).y();
    const int firstEnd = avg * 8; // well past "IIIIII", before the first stop
    const int a = FirstInk(img, firstEnd, r0.top() + off, r0.bottom() + off);
    const int b = FirstInk(img, firstEnd, r1.top() + off, r1.bottom() + off);
    ASSERT_GT(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_NEAR(a, 40 * avg / 4, 8);
    const int a2 = FirstInk(img, a + avg * 2, r0.top() + off, r0.bottom() + off);
    EXPECT_NEAR(a2, 85 * avg / 4, 8);
}

} // namespace
