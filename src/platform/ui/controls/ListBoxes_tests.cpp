// The file, folder and drive list boxes over a folder made for the test.
#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ComboBox.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCursor>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Temporary folder with six files and three subfolders; QTemporaryDir deletes it when the struct
// goes out of scope, so each test starts from the same names. The names mix upper and lower case
// on purpose: by character code "C.bmp" would come before "a.png", so a case-sensitive sort or
// pattern shows up at once.
struct Folder {
    QTemporaryDir tmp;
    Folder() {
        for (const char *n : {"b.BMP", "a.png", "C.bmp", "notes.txt", ".hidden.bmp", "noext"}) {
            QFile f(tmp.filePath(n));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        // The leading dot makes .cache a hidden folder, so a folder list that leaves hidden ones
        // out has two entries here, not three.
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
    // Connected before the first setPath, so that its event is counted too.
    fil.PathChange.connect([&] { ++pathChanges; });
    fil.PatternChange.connect([&] { ++patternChanges; });
    ASSERT_TRUE(fil.setPath(d.tmp.path()));
    EXPECT_EQ(pathChanges, 1);
    // Six files were made and .hidden.bmp is left out, which gives 5; the three folders don't
    // count.
    ASSERT_EQ(fil.ListCount(), 5) << "*.* lists names without a dot too";
    EXPECT_EQ(fil.List(0), QString("a.png"));
    EXPECT_EQ(fil.List(1), QString("b.BMP"));
    EXPECT_EQ(fil.List(2), QString("C.bmp"));
    // Patterns are separated by semicolons and a name needs to match just one: a.png, b.BMP and
    // C.bmp pass, notes.txt and noext don't.
    fil.setPattern("*.bmp;*.PNG");
    EXPECT_EQ(patternChanges, 1);
    EXPECT_EQ(fil.ListCount(), 3);
    fil.setHidden(true);
    // The pattern still applies: .hidden.bmp joins the three because it also matches *.bmp, and
    // its dot sorts before the letters.
    EXPECT_EQ(fil.ListCount(), 4);
    EXPECT_EQ(fil.List(0), QString(".hidden.bmp"));
    // The name is looked up without regard to case, and FileName then gives it as spelled on disk.
    fil.setFileName("c.BMP");
    EXPECT_EQ(fil.FileName(), QString("C.bmp"));
    // Wildcards in the last part of the name set the pattern instead of selecting a file. Only
    // notes.txt matches, even with Hidden still on.
    fil.setFileName(d.tmp.path() + "/*.txt");
    EXPECT_EQ(fil.Pattern(), QString("*.txt"));
    EXPECT_EQ(fil.ListCount(), 1);
    EXPECT_FALSE(fil.setPath(d.tmp.filePath("missing")));
    EXPECT_TRUE(FileListBox::Matches("Photo.JPG", "*.jpg;*.jpeg"));
    EXPECT_FALSE(FileListBox::Matches("Photo.JPG", "*.png"));
    EXPECT_TRUE(FileListBox::Matches("x.TIFF", "*.png;*.tif?")) << "wildcards past the dot";
    // A pattern has to cover the name to its end, so a further extension after .tiff is no match.
    EXPECT_FALSE(FileListBox::Matches("x.tiff.bak", "*.tiff"));
    // Blanks around a pattern are ignored, and the star also runs across the first dot: it stands
    // for "a.b" here.
    EXPECT_TRUE(FileListBox::Matches("a.b.Jpeg", " *.gif ; *.jpeg"));
}

// Links count as what they point at: a link to a file is listed, a link to a folder and a broken
// link are not; folders never are. A file without write permission is left out with ReadOnly off
// and is the only kind listed with Normal off (where the account can see the permission at all).
TEST(FileListBoxes, LinksFollowedReadOnlyAndNormalFilters) {
    Folder d;
    const QString ro = d.tmp.filePath("locked.bmp");
    {
        // The inner block closes the file before its permissions are taken away.
        QFile f(ro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Only read permission is left, which makes this the one file that counts as read-only.
    ASSERT_TRUE(QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadUser));
    ASSERT_TRUE(QFile::link(d.tmp.filePath("b.BMP"), d.tmp.filePath("link.bmp")));
    ASSERT_TRUE(QFile::link(d.tmp.filePath("Zeta"), d.tmp.filePath("folder.bmp")));
    // The target gone.bmp is never created, so this link points at nothing.
    ASSERT_TRUE(QFile::link(d.tmp.filePath("gone.bmp"), d.tmp.filePath("broken.bmp")));
    // A real folder whose name fits the pattern: it must be left out for being a folder, not for
    // its name.
    QDir(d.tmp.path()).mkdir("dir.bmp");
    uitest::TestForm f;
    FileListBox fil(f, "fil");
    fil.setPattern("*.bmp");
    ASSERT_TRUE(fil.setPath(d.tmp.path()));
    QStringList got;
    for (int32_t i = 0; i < fil.ListCount(); ++i)
        got << fil.List(i);
    EXPECT_EQ(got, QStringList({"b.BMP", "C.bmp", "link.bmp", "locked.bmp"}));
    // An account such as root can write despite the permission bits, so nothing would count as
    // read-only and the checks below would fail. The link checks above have run by then.
    if (QFileInfo(ro).isWritable())
        GTEST_SKIP() << "this account may write every file";
    fil.setReadOnly(false);
    EXPECT_EQ(fil.ListCount(), 3);
    EXPECT_EQ(fil.FindStringExact("locked.bmp"), -1);
    // Switched on again before Normal goes off; with both off neither kind of file would be left
    // to list.
    fil.setReadOnly(true);
    fil.setNormal(false);
    ASSERT_EQ(fil.ListCount(), 1);
    EXPECT_EQ(fil.List(0), QString("locked.bmp"));
}

TEST(DirListBoxes, AncestorsAtNegativeIndexesSubfoldersFromZero) {
    Folder d;
    uitest::TestForm f;
    DirListBox dir(f, "dir");
    int changes = 0;
    dir.Change.connect([&] { ++changes; });
    ASSERT_TRUE(dir.setPath(d.tmp.path()));
    EXPECT_EQ(changes, 1);
    // Expected paths are built from the cleaned form, since the list is compared with it character
    // by character.
    const QString path = QDir::cleanPath(d.tmp.path());
    EXPECT_EQ(dir.Path(), path);
    EXPECT_EQ(dir.List(-1), path);
    // The parent is the text before the last slash. For /tmp/x that is /tmp; for /tmp it is empty,
    // which stands for the root.
    EXPECT_EQ(dir.List(-2),
              path.left(path.lastIndexOf('/')).isEmpty() ? QString("/") : path.left(path.lastIndexOf('/')));
    ASSERT_EQ(dir.ListCount(), 2) << "hidden folders left out";
    EXPECT_EQ(dir.List(0), path + "/alpha");
    EXPECT_EQ(dir.List(1), path + "/Zeta");
    // Opening a folder selects none of its subfolders.
    EXPECT_EQ(dir.ListIndex(), -1);
    int clicks = 0;
    dir.Click.connect([&] { ++clicks; });
    // Selecting an entry raises Click but leaves Path alone: the count of changes reaches 2 only
    // through the setPath that follows.
    dir.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(dir.setPath(dir.List(1)));
    // Zeta was created empty, so it has no entries from index 0 on.
    EXPECT_EQ(dir.ListCount(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(dir.setPath(dir.Path()));
    EXPECT_EQ(changes, 2) << "the same path is no change";
    DriveListBox drv(f, "drv");
    // With a single file tree there is one drive, the root.
    EXPECT_EQ(drv.Drive(), QString("/"));
    EXPECT_EQ(drv.ListCount(), 1);
}

// A press on an entry moves the selection (ListIndex, Click) before MouseDown is raised, as on the
// desktop: a handler of MouseDown reads the entry pressed, in every kind of list.
TEST(ListBoxes, APressSelectsTheEntryBeforeMouseDown) {
    Folder d;
    uitest::TestForm f;
    f.setScaleMode(vbPixels);
    ListBox single(f, "single"), extended(f, "extended", vbMultiSelectExtended);
    FileListBox files(f, "files");
    DirListBox dir(f, "dir");
    single.Move(0, 0, 100, 100);
    extended.Move(110, 0, 100, 100);
    files.Move(220, 0, 100, 100);
    dir.Move(330, 0, 100, 100);
    for (ListBox *l : {&single, &extended})
        for (const char *n : {"one", "two", "three"})
            l->AddItem(n);
    files.setPath(d.tmp.path());
    // The loop below presses the last row and row 0 in turn. With a single entry these would be
    // the same row and the second press would change nothing, so no Click would come.
    ASSERT_GE(files.ListCount(), 2);
    ASSERT_TRUE(dir.setPath(d.tmp.path()));
    ASSERT_EQ(dir.ListCount(), 2);
    uitest::showActive(f);
    // Lets one loop drive controls of different classes: the two functions read the index and text
    // at the moment they are called, and count is the number of entries from index 0 on.
    struct Case {
        Control &c;
        std::function<int32_t()> index;
        std::function<QString()> text;
        int32_t count;
    };
    const Case cases[] = {
        {single, [&] { return single.ListIndex(); }, [&] { return single.Text(); }, 3},
        {extended, [&] { return extended.ListIndex(); }, [&] { return extended.Text(); }, 3},
        {files, [&] { return files.ListIndex(); }, [&] { return files.List(files.ListIndex()); }, files.ListCount()},
        {dir, [&] { return dir.ListIndex(); }, [&] { return dir.List(dir.ListIndex()); }, 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.c.Name().toStdString());
        // The cast relies on the widget of each of these controls being a QListWidget.
        auto *view = static_cast<QListWidget *>(k.c.widget());
        std::vector<QString> seen;
        // Both handlers read the control while the event is being raised, so the recorded strings
        // show what a handler would see as well as the order of events.
        k.c.Click.connect([&] { seen.push_back(QStringLiteral("Click ") + k.text()); });
        k.c.MouseDown.connect([&](int16_t, int16_t, float, float) {
            seen.push_back(QStringLiteral("MouseDown %1 ").arg(k.index()) + k.text());
        });
        // The folder list shows the folders above its own first.
        const int32_t first = view->count() - k.count;
        // Each row differs from the one before, so each press moves the selection and must raise
        // Click. For three entries the rows are 2, 0, 2.
        for (int32_t row : {k.count - 1, 0, k.count - 1}) {
            seen.clear();
            QListWidgetItem *item = view->item(first + row);
            // visualItemRect gives viewport coordinates, so the click has to go to the viewport
            // and not to the list widget around it.
            uitest::click(view->viewport(), view->visualItemRect(item).center());
            const QString entry = item->text().trimmed();
            // Stops the test unless there was exactly one Click and one MouseDown; the two lines
            // below would otherwise index past the end.
            ASSERT_EQ(seen.size(), 2u) << row;
            EXPECT_EQ(seen[0], QStringLiteral("Click ") + k.text()) << row;
            // The index is compared with row, not with first + row: in the folder list the rows of
            // the ancestors don't count.
            EXPECT_EQ(seen[1], QStringLiteral("MouseDown %1 ").arg(row) + k.text()) << row;
            EXPECT_EQ(k.index(), row);
            // The folder list shows a bare name while List returns the full path, so only the end
            // of the text is compared.
            EXPECT_TRUE(k.text().endsWith(entry)) << k.text().toStdString();
        }
    }
    // A combo box opens its list on the press, before MouseDown.
    ComboBox cbo(f, "cbo", vbComboDropdownList);
    cbo.Move(0, 120, 100, 21);
    cbo.AddItem("a");
    cbo.AddItem("b");
    std::vector<QString> seen;
    cbo.DropDown.connect([&] { seen.push_back("DropDown"); });
    cbo.MouseDown.connect([&](int16_t, int16_t, float, float) { seen.push_back("MouseDown"); });
    // Only the press is sent, no release: the list has to open on the press alone.
    uitest::mouse(cbo.widget(), QEvent::MouseButtonPress, QPoint(50, 10));
    // Closes the list the press has opened, so that no popup stays up when the form is unloaded.
    static_cast<QComboBox *>(cbo.widget())->hidePopup();
    EXPECT_EQ(seen, (std::vector<QString>{"DropDown", "MouseDown"}));
    f.Unload();
}

} // namespace

// Tick boxes stand for the selection, the exact search ignores case, and a control dragged with
// Drag drops on the control under the pointer where the button is released.
TEST(ListBoxes, TickBoxesExactSearchAndDragToAnotherList) {
    uitest::TestForm f;
    f.setScaleMode(vbPixels);
    ListBox ticks(f, "ticks");
    ticks.setStyle(vbListBoxCheckbox);
    for (const char *n : {"one.png", "Two.PNG", "three.bmp"})
        ticks.AddItem(n);
    std::vector<int32_t> checked;
    ticks.ItemCheck.connect([&](int32_t i) { checked.push_back(i); });
    ticks.setSelected(1, true);
    ticks.setSelected(1, true); // no change, no event
    EXPECT_TRUE(ticks.Selected(1));
    EXPECT_FALSE(ticks.Selected(0));
    EXPECT_EQ(ticks.SelCount(), 1);
    // Two calls, one event: the second setSelected finds the tick already set.
    EXPECT_EQ(checked, std::vector<int32_t>{1});
    ticks.setListIndex(2);
    EXPECT_EQ(ticks.ListIndex(), 2) << "the highlight is apart from the ticks";
    EXPECT_EQ(ticks.SelCount(), 1);
    EXPECT_EQ(ticks.FindStringExact("two.png"), 1);
    EXPECT_EQ(ticks.FindStringExact("two"), -1) << "whole entries only";
    ticks.setRedraw(false);
    // The tick has to be stored even while drawing is off: one tick from before and this one make
    // the 2 expected below.
    ticks.setSelected(0, true);
    ticks.setRedraw(true);
    EXPECT_EQ(ticks.SelCount(), 2);

    ListBox from(f, "from", vbMultiSelectExtended), to(f, "to");
    from.Move(0, 0, 100, 100);
    to.Move(150, 0, 100, 100);
    from.AddItem("a");
    from.AddItem("b");
    uitest::showActive(f);
    EXPECT_EQ(from.ItemFromPoint(from.widget()->mapToGlobal(QPoint(5, 5)).x(),
                                 from.widget()->mapToGlobal(QPoint(5, 5)).y()),
              0);
    // The point lies to the right of the from list, level with the top of the screen, so no entry
    // is under it.
    EXPECT_EQ(from.ItemFromPoint(to.widget()->mapToGlobal(QPoint(5, 5)).x(), 0), -1);
    Control *source = nullptr;
    to.DragDrop.connect([&](Control &s, float, float) { source = &s; });
    from.MouseDown.connect([&](int16_t, int16_t, float, float) { from.Drag(vbBeginDrag); });
    // In a Qt scroll area the mouse events arrive at the viewport, so the simulated ones are sent
    // there.
    QWidget *fromPart = static_cast<QAbstractScrollArea *>(from.widget())->viewport();
    uitest::mouse(fromPart, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(from.Dragging());
    // The pointer and the position in the release event are set to the same spot in the target
    // list, so they agree on where the drop happens. The release still goes to the source's
    // viewport, as it does when a widget holds the mouse after a press.
    QCursor::setPos(to.widget()->mapToGlobal(QPoint(20, 20)));
    const QPoint over = fromPart->mapFromGlobal(to.widget()->mapToGlobal(QPoint(20, 20)));
    uitest::mouse(fromPart, QEvent::MouseButtonRelease, over);
    EXPECT_FALSE(from.Dragging());
    // Only the handler on the target list sets this, so it proves both where the drop landed and
    // which control was passed along.
    EXPECT_EQ(source, &from);
}
namespace {

// The first column, from x0 on, of the row band y0..y1 of the image that holds a dark pixel.
int FirstInk(const QImage &img, int x0, int y0, int y1) {
    // Columns form the outer loop, so the hit is the leftmost dark pixel of the whole band,
    // whatever its row. Row y1 itself is not read.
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
    // The product is taken before the division, as integers: with an average width of 7 the stops
    // are 280 / 4 = 70 and 595 / 4 = 148. Dividing first would turn 7 / 4 into 1 and put the first
    // stop at 40.
    ASSERT_EQ(lis.TabStopPixels(), (std::vector<int32_t>{40 * avg / 4, 85 * avg / 4}));
    // Two lines whose first field differs in length: their second and third fields line up.
    lis.AddItem(QStringLiteral("I\tX\tX"));
    lis.AddItem(QStringLiteral("IIIIII\tX\tX"));
    lis.widget()->show();
    const QImage img = lis.widget()->grab().toImage();
    const auto *list = static_cast<QListWidget *>(lis.widget());
    const QRect r0 = list->visualItemRect(list->item(0)), r1 = list->visualItemRect(list->item(1));
    // The image shows the whole widget with its frame, while item rectangles count from the
    // viewport; this is the height between the two.
    const int off = list->viewport()->mapTo(list, QPoint(0, 0)).y();
    // The first stop is at 10 average widths (40 / 4), so a scan from 8 meets the second field
    // first.
    const int firstEnd = avg * 8; // well past "IIIIII", before the first stop
    const int a = FirstInk(img, firstEnd, r0.top() + off, r0.bottom() + off);
    const int b = FirstInk(img, firstEnd, r1.top() + off, r1.bottom() + off);
    ASSERT_GT(a, 0);
    // The first fields are one and six letters long, so equal columns mean that the stop, not the
    // text before it, sets the position.
    EXPECT_EQ(a, b);
    EXPECT_NEAR(a, 40 * avg / 4, 8);
    // Starts two average widths further on to get past the X just found; the next ink is then the
    // third field.
    const int a2 = FirstInk(img, a + avg * 2, r0.top() + off, r0.bottom() + off);
    EXPECT_NEAR(a2, 85 * avg / 4, 8);
}

TEST(ListBoxTabStops, OneStopRepeatsAcrossTheLine) {
    uitest::TestForm f;
    ListBox lis(f, "lis");
    lis.Move(0, 0, 9000, 1500);
    // A single stop repeats at its multiples: with an average width of 7 it is 45 * 7 / 4 = 78, so
    // the fields start at 0, 78, 156 and 234.
    lis.setTabStops({45});
    const int stop = 45 * QFontMetrics(lis.widget()->font()).averageCharWidth() / 4;
    lis.AddItem(QStringLiteral("I\tI\tI\tX"));
    lis.widget()->show();
    const QImage img = lis.widget()->grab().toImage();
    const auto *list = static_cast<QListWidget *>(lis.widget());
    const QRect r0 = list->visualItemRect(list->item(0));
    const int off = list->viewport()->mapTo(list, QPoint(0, 0)).y();
    // The fourth field starts at the third multiple of the stop.
    const int x = FirstInk(img, 3 * stop - 4, r0.top() + off, r0.bottom() + off);
    // The tolerance takes up the frame, the blank edge of the letter and the rounding, which is
    // tripled by the third multiple.
    EXPECT_NEAR(x, 3 * stop, 8);
}

} // namespace
