// The digital-photo window on fixture photos made with ImageMagick and exiftool (dates present,
// missing and malformed, no EXIF block, a truncated file): its modes and hand-back, the entries and
// their orders, ticks, preview and date choice, the EXIF view, the list file, and the three batches
// with exiftool and stat checking what they wrote. Tests that need the tools skip without them.
#include "app/AppTestSupport.h"
#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "files/RegisterFileWindows.h"
#include "files/photo/frmQvDigiPhoto.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/sys/FileTimes.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/painting/Pictures.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <sys/stat.h>

// QStrings in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Looks along PATH, so a tool installed elsewhere counts as absent and the tests that need it are
// skipped.
bool Have(const char *tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// Runs a program to its end and gives its standard output without the white space around it. A
// program that does not start, runs over 60 seconds or crashes gives "<failed>". A non-zero exit
// code is not looked at, and error output is not part of the result.
QString Tool(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished is also false when the program could not be started, so this one test covers
    // a missing program, a timeout and, with exitStatus, a crash.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A file that cannot be opened and an empty file both give an empty array. Callers that must tell
// them apart check that the file exists first.
QByteArray Bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture folder, made once for the whole run: six photos in three extension spellings.
struct Photos {
    // The folder goes when the static Photos object is destroyed at program end, so the photos
    // outlive each test. Tests write their outputs elsewhere to keep them unchanged.
    QTemporaryDir dir;
    QString folder; // ends with "/"
    // Stays false when a tool is missing or a photo could not be made. NEED_FIXTURE turns that
    // into a skip.
    bool ok = false;
};

// Makes the photos at the first call and hands out the same object afterwards. The folder path is
// set only once both tools are found, so a test checks ok before it uses the path.
Photos &Fixture() {
    static Photos p;
    static bool made = false;
    if (made)
        return p;
    // Set before the tools are looked for, so a failed attempt is not repeated by each later test;
    // they all see ok as false.
    made = true;
    if (!Have("convert") || !Have("exiftool"))
        return p;
    p.folder = p.dir.path() + QStringLiteral("/photos/");
    QDir().mkpath(p.folder);
    // Makes one grey photo and writes the given tags into it. An empty tag list leaves exiftool
    // out, so the photo has no EXIF block at all. The result tells only whether the file exists.
    auto photo = [&](const QString &name, const QString &size, const QStringList &tags) {
        const QString path = p.folder + name;
        // The "jpg:" prefix fixes the output format whatever the extension says, which the names
        // ending in .jpe and .JPEG rely on. -strip keeps profiles and comments out of the picture.
        Tool(QStringLiteral("convert"), {QStringLiteral("-size"), size, QStringLiteral("xc:gray50"),
                                         QStringLiteral("-strip"), QStringLiteral("jpg:") + path});
        if (!tags.isEmpty())
            Tool(QStringLiteral("exiftool"),
                 QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + tags +
                     QStringList{path});
        return QFileInfo::exists(path);
    };
    // Two photos carry a full date, one has no EXIF block, one has a block without a date, and one
    // has the cut date "2003:12". The && chain stops at the first photo that could not be made.
    p.ok = photo(QStringLiteral("a.jpg"), QStringLiteral("400x320"),
                 {QStringLiteral("-DateTimeOriginal=2003:12:25 14:30:05"), QStringLiteral("-Make=Cam"),
                  QStringLiteral("-ExifImageWidth=400"), QStringLiteral("-ExifImageHeight=320")}) &&
           photo(QStringLiteral("B.JPEG"), QStringLiteral("320x300"),
                 {QStringLiteral("-DateTimeOriginal=2004:02:29 08:00:00"), QStringLiteral("-Model=M1"),
                  QStringLiteral("-ExifImageWidth=320"), QStringLiteral("-ExifImageHeight=300")}) &&
           photo(QStringLiteral("c.jpe"), QStringLiteral("500x400"), {}) &&
           photo(QStringLiteral("d.jpg"), QStringLiteral("400x300"), {QStringLiteral("-Make=NoDate")}) &&
           photo(QStringLiteral("e.jpg"), QStringLiteral("400x300"),
                 {QStringLiteral("-DateTimeOriginal=2003:12"), QStringLiteral("-Make=Short")});
    // A photo cut short inside its picture data: its EXIF block reads, its picture does not.
    const QByteArray a = Bytes(p.folder + QStringLiteral("a.jpg"));
    // The copy ends just before the first FF DB, the marker that opens a quantization table. The
    // segments in front of it remain, but nothing a decoder could build a picture from.
    QFile cut(p.folder + QStringLiteral("f.jpg"));
    // p.ok comes first, so without the other photos no file is opened. The written bytes reach the
    // disk at the latest when the local QFile is destroyed on return.
    p.ok = p.ok && cut.open(QIODevice::WriteOnly) && cut.write(a.left(a.indexOf("\xFF\xDB"))) > 0;
    return p;
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// ahead of any use of the fixture folder. In a helper it would leave just the helper. The
// expansion is an if without braces, so no else may follow it.
#define NEED_FIXTURE()                                                                                       \
    if (!Fixture().ok)                                                                                       \
    GTEST_SKIP() << "ImageMagick and exiftool are needed for the fixture photos"

// Runs the real window without blocking: Open installs a driver that gets the form when it is
// shown modally, and the test's lambda then plays the user. Answers to questions and file dialogs
// are queued before the click that asks for them, and the prompts are read back from the message
// log afterwards.
class DigiPhotoTest : public apptest::AppTest {
protected:
    // The base set-up runs first, so the values set here are the ones that stand when the test
    // body starts.
    void SetUp() override {
        AppTest::SetUp();
        // Other suites of this program switch the graphics library off for their cases.
        gGdiPlusAvailable = true;
        // ... and leave the private temporary folder pointing into their own deleted data folder.
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
        // Open finds the window by its name in WindowRegistry, so the windows have to be
        // registered before a test opens one.
        RegisterFileWindows();
        ui::DialogService::Reset();
        dialog = std::make_unique<clsQvDialog>();
        // gDialog is a bare pointer to an object this fixture owns. TearDown clears it before the
        // fixture, and the object with it, is destroyed.
        gDialog = dialog.get();
        gDialogString.clear();
        ASSERT_TRUE(out.isValid());
        // Ends with "/", so tests append file names directly and can compare it with the text in
        // the window's folder box.
        target = out.path() + QStringLiteral("/");
    }
    // The modal driver goes first, because the lambda installed by Open refers to locals of a call
    // that has already returned.
    void TearDown() override {
        ui::Forms::clearModalDriver();
        AppTest::TearDown();
        gDialog = nullptr;
        ui::DialogService::Reset();
    }
    // Opens the window in a mode as its openers do and lets act work it (nothing blocks).
    void Open(int16_t mode, const std::function<void(frmQvDigiPhoto &)> &act) {
        // The window takes its mode from this global, so it is set before ShowModal. The window
        // also hands its result back through it, which is why tests read gDialogMode after Open
        // returns.
        gDialogMode = mode;
        bool ran = false;
        // The driver captures act and ran by reference. That holds because ShowModal calls it
        // before Open returns. The cast relies on frmQvDigiPhoto being the form this driver is
        // given.
        ui::Forms::setModalDriver([&](ui::Form &f) {
            ran = true;
            act(static_cast<frmQvDigiPhoto &>(f));
        });
        // In a void helper a failed ASSERT leaves only Open, and the test body goes on. ran then
        // shows that the checks inside act did take place, since a driver that was not called
        // would otherwise let the test pass unnoticed.
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvDigiPhoto")));
        EXPECT_TRUE(ran);
    }
    // A batch mode opened on the fixture folder.
    void OpenOnPhotos(int16_t mode, const std::function<void(frmQvDigiPhoto &)> &act) {
        // Comes before Open, because the window lists the pictures folder while it loads.
        UsePicturesFolder(Fixture().folder);
        Open(mode, act);
    }
    // Copies the rows in display order, so a whole list can be compared in one expectation that
    // also checks its length.
    static QStringList Texts(const ui::ListBox &l) {
        QStringList t;
        for (int32_t i = 0; i < l.ListCount(); ++i)
            t << l.List(i);
        return t;
    }
    // An entry is ten characters of date, a tab and the file name, so the name starts at 11:
    // "2003:12:25\ta.jpg" gives "a.jpg". Upper and lower case count, and a name not listed gives
    // -1.
    static int32_t Row(const ui::ListBox &l, const QString &name) {
        for (int32_t i = 0; i < l.ListCount(); ++i)
            if (l.List(i).mid(11) == name)
                return i;
        return -1;
    }
    // Sets every row one way or the other, so ticks left from earlier steps do not matter. A name
    // that is not listed is passed over without a failure.
    static void TickOnly(frmQvDigiPhoto &w, const QStringList &names) {
        for (int32_t i = 0; i < w.lisEntries->ListCount(); ++i)
            w.lisEntries->setSelected(i, names.contains(w.lisEntries->List(i).mid(11)));
    }
    // Queues the folder before the click, as the handler asks for it at once. The path is queued
    // without its final "/"; the window adds it, so the box then shows the same text as target.
    void Target(frmQvDigiPhoto &w) {
        ui::DialogService::PushPath(out.path());
        w.cmdSaveToFolder_Click();
    }

    std::unique_ptr<clsQvDialog> dialog;
    // googletest builds a new fixture object for each test, so each one starts with an empty
    // output folder that is removed with the object.
    QTemporaryDir out;
    QString target;
};

// The found files that state a huge picture in a few bytes are no photos: the picture loader
// refuses them, within 32 MB (the toolkit's reader, which measured them before, spent a gigabyte
// on the PNG called .jpg).
TEST(DigiPhotoPicture, FilesStatingHugePicturesAreRefusedWithinBoundedMemory) {
    // The check is true when the file is refused and not reported as too large. The limit is 32
    // shifted by 20 bits, 33,554,432 bytes.
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims(), size_t(32) << 20, [](const QString &f) {
            int32_t w = -1, h = -1;
            // Starts as true so that a loader that returns without setting it fails the check.
            bool tooLarge = true;
            return !frmQvDigiPhoto::LoadPhotoPicture(f, w, h, tooLarge) && !tooLarge;
        });
}

} // namespace

// ---- the pure rules ---------------------------------------------------------------------------------

// The photo's picture is read with the bound on JPEG scans: the found file of 5,000 scans gives no
// picture, within its picture's memory.
TEST(DigiPhotoRules, APhotoOfMoreScansThanTheBoundGivesNoPicture) {
    // The memory limit works by capping the address space, so the test has nothing to measure
    // where that cap cannot be used.
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    // The load runs under a cap of 200 MB (200 shifted by 20 bits, 209,715,200 bytes). The
    // lambda's result counts as well: no picture, and a reason other than too large.
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20, [] {
        int32_t w = 0, h = 0;
        bool tooLarge = true;
        return !frmQvDigiPhoto::LoadPhotoPicture(jpegtest::FoundManyScans(), w, h, tooLarge) && !tooLarge;
    }));
}

// Plain character order gives the wanted result: "*" comes before the digits, so undated entries
// lead, and "B" comes before "a" because capitals have lower codes. The two equal entries both
// have to survive the sort.
TEST(DigiPhotoRules, SortPutsUndatedFirstThenDateAndName) {
    QStringList a = {QStringLiteral("2004:01:02\tb.jpg"), QStringLiteral("*-00/00/00\tx.jpg"),
                     QStringLiteral("2003:12:25\ta.jpg"), QStringLiteral("2003:12:25\tB.jpg"),
                     QStringLiteral("2003:12:25\ta.jpg")};
    // The last argument is the index of the last element, not a count, hence the size less one.
    frmQvDigiPhoto::SortEntryTexts(a, 0, int32_t(a.size()) - 1);
    EXPECT_EQ(a, (QStringList{"*-00/00/00\tx.jpg", "2003:12:25\tB.jpg", "2003:12:25\ta.jpg",
                              "2003:12:25\ta.jpg", "2004:01:02\tb.jpg"}));
    // A text that is the beginning of another is the smaller one, and equal texts are not less
    // than each other. A comparison that called equal texts less would give a sort no consistent
    // order.
    EXPECT_TRUE(frmQvDigiPhoto::IsTextLess(QStringLiteral("ab"), QStringLiteral("abc")));
    EXPECT_FALSE(frmQvDigiPhoto::IsTextLess(QStringLiteral("abc"), QStringLiteral("abc")));
    // A larger reversed list comes out in order.
    QStringList many;
    // Counts down from 500 and takes the remainder by 37, so 500 entries share 37 different texts:
    // 500 gives "0019", 499 gives "0018". The many duplicates exercise the partitioning as much as
    // the reversed runs do.
    for (int i = 500; i > 0; --i)
        many << QStringLiteral("%1").arg(i % 37, 4, 10, QLatin1Char('0'));
    QStringList expected = many;
    std::sort(expected.begin(), expected.end());
    frmQvDigiPhoto::SortEntryTexts(many, 0, int32_t(many.size()) - 1);
    EXPECT_EQ(many, expected);
}

// The length decides: "2003:12:25 14:30:05" has 19 characters and gives its first ten, while the
// bare date has ten and counts as undated. The placeholder is also ten characters long, so the
// name begins at the same place in both kinds of entry. Spaces around the name are dropped.
TEST(DigiPhotoRules, EntryTextsTakeTheDateOfNineteenCharactersOnly) {
    EXPECT_EQ(frmQvDigiPhoto::EntryText(QStringLiteral("2003:12:25 14:30:05"), QStringLiteral(" a.jpg ")),
              QStringLiteral("2003:12:25\ta.jpg"));
    EXPECT_EQ(frmQvDigiPhoto::EntryText(QStringLiteral("2003:12:25"), QStringLiteral("a.jpg")),
              QStringLiteral("*-00/00/00\ta.jpg"));
    EXPECT_EQ(frmQvDigiPhoto::EntryText(QString(), QStringLiteral("a.jpg")),
              QStringLiteral("*-00/00/00\ta.jpg"));
}

// The picture is scaled when both sides are over the limits or both are under them. With one side
// over, it keeps its size, so the result can be larger than the frame: 400 x 150 stays 400 wide
// against a limit of 193.
TEST(DigiPhotoRules, ThumbnailFitEnlargesSmallAndKeepsOneSidedLarge) {
    struct Case {
        double w, h, ew, eh;
    } cases[] = {
        {3000, 2000, 193, 193.0 / 1.5}, // larger in both: scaled down
        {100, 50, 193, 96.5},           // smaller: enlarged to the width limit
        {400, 150, 400, 150},           // larger in width only: kept
        {50, 100, 90.5, 181},           // higher than wide: enlarged to the height limit
        {150, 400, 150, 400},
    };
    for (const Case &c : cases) {
        double w = 0, h = 0;
        frmQvDigiPhoto::FitThumbnailSize(c.w, c.h, 193, 181, w, h);
        // The sizes are fractions, such as 193 / 1.5 = 128.67, and are not rounded here. The
        // tolerance only takes up floating-point error.
        EXPECT_NEAR(w, c.ew, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(h, c.eh, 1e-9) << c.w << "x" << c.h;
    }
}

// For a photo of 3000 x 2000 and a text of 100 x 19 with distances 20 and 22, the result is the
// text's upper left corner. At the right x is 3000 - 100 - 20 = 2880, at the bottom y is 2000 - 22
// - 19 = 1959. Positions 0 and 1 are at the bottom, 2 and 3 at the top; odd ones are at the right.
TEST(DigiPhotoRules, StampPositionsAtTheFourCorners) {
    struct Case {
        int16_t pos;
        int32_t x, y;
    } cases[] = {
        {0, 20, 2000 - 22 - 19}, {1, 3000 - 100 - 20, 2000 - 22 - 19}, {2, 20, 22}, {3, 3000 - 100 - 20, 22}};
    for (const Case &c : cases) {
        int32_t x = 0, y = 0;
        frmQvDigiPhoto::StampPosition(c.pos, 3000, 2000, 100, 19, 20, 22, x, y);
        EXPECT_EQ(x, c.x) << c.pos;
        EXPECT_EQ(y, c.y) << c.pos;
    }
}

TEST(DigiPhotoRules, FileTimesAreTheCaptureTimeReadAsLocalTime) {
    QTemporaryDir d;
    const QString f = d.path() + QStringLiteral("/p.jpg");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. An empty file is enough, as only its times matter.
    QFile(f).open(QIODevice::WriteOnly);
    const char *old = std::getenv("TZ");
    // Copied, because the text getenv points to may change or go once setenv replaces the
    // variable. After that, old serves only to tell whether TZ was set.
    const QByteArray saved = old ? QByteArray(old) : QByteArray();
    // One hour east of UTC in winter, two in summer.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // Makes the C library read TZ again, so the conversions that follow use the new zone.
    tzset();
    struct Case {
        const char *D;
        int64_t utc;
    } cases[] = {
        {"2003:12:25 14:30:05", 1072359005}, // 13:30:05 UTC
        {"2003:07:04 12:00:00", 1057312800}, // summer time: 10:00 UTC
        {"2003:13:01 00:00:00", 1072911600}, // month 13 carries into January 2004 (23:00 UTC before)
    };
    for (const Case &c : cases) {
        // The three cases cover winter time, summer time and a month out of range. Month 13 is not
        // refused: it counts on into the next year, so 2003:13:01 is the first of January 2004.
        ASSERT_TRUE(frmQvDigiPhoto::SetFileTimesFromEXIF(f, QString::fromLatin1(c.D))) << c.D;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        // Access and modification time are both set to the capture time, so each is checked.
        EXPECT_EQ(int64_t(st.st_mtime), c.utc) << c.D;
        EXPECT_EQ(int64_t(st.st_atime), c.utc) << c.D;
    }
    // Refused are a letter among the digits, a date without a time, and a file that does not
    // exist. The first two use the existing file, so the refusal can only come from the text.
    EXPECT_FALSE(frmQvDigiPhoto::SetFileTimesFromEXIF(f, QStringLiteral("2003:12:25 1x:30:05")));
    EXPECT_FALSE(frmQvDigiPhoto::SetFileTimesFromEXIF(f, QStringLiteral("2003:12:25")));
    EXPECT_FALSE(frmQvDigiPhoto::SetFileTimesFromEXIF(d.path() + QStringLiteral("/none.jpg"),
                                                      QStringLiteral("2003:12:25 14:30:05")));
    // A variable that was not set is removed again and not set to an empty text, because an empty
    // TZ is a setting of its own. The second tzset brings the library back in line for the tests
    // that follow.
    if (old)
        setenv("TZ", saved.constData(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// ---- set-up, modes and hand-back -------------------------------------------------------------------

TEST_F(DigiPhotoTest, EachModeHasItsCaptionPanelsAndButtons) {
    // One row for each mode: view is the EXIF panel in place of the batch panel, extras are the
    // three buttons that Bulk Erase lacks, and stamp and date are the panels of modes 3 and 4.
    struct Case {
        int16_t mode;
        const char *caption;
        bool view, extras, stamp, date;
    } cases[] = {
        {0, "EXIF Data", true, false, false, false},
        {1, "EXIF Data", true, false, false, false},
        {2, "Bulk Erase EXIF Data", false, false, false, false},
        {3, "Stamp Photos With EXIF Dates (&/Or Text)", false, true, true, false},
        {4, "Synchronize File Time With EXIF Time / Select Photos By Date", false, true, false, true},
    };
    for (const Case &c : cases) {
        Open(c.mode, [&](frmQvDigiPhoto &w) {
            EXPECT_EQ(w.Caption(), QString::fromLatin1(c.caption)) << c.mode;
            EXPECT_EQ(w.picContainer(0).Visible(), c.view) << c.mode;
            EXPECT_EQ(w.picContainer(1).Visible(), !c.view) << c.mode;
            EXPECT_EQ(w.SampleMaxWidth, 193);
            EXPECT_EQ(w.SampleMaxHeight, 181);
            // The viewing modes stop here, since the rest concerns the batch panel. The return
            // leaves only this lambda, so the loop goes on to the next mode.
            if (c.view) {
                EXPECT_EQ(w.fraThumbnail(0).Visible(), c.mode == 1);
                return;
            }
            EXPECT_EQ(w.cmdSwitch->Visible(), c.extras) << c.mode;
            EXPECT_EQ(w.cmdEXIFdata->Visible(), c.extras) << c.mode;
            EXPECT_EQ(w.cmdSaveList->Visible(), c.extras) << c.mode;
            EXPECT_EQ(w.picContainer(2).Visible(), c.stamp) << c.mode;
            EXPECT_EQ(w.picContainer(3).Visible(), c.date) << c.mode;
            EXPECT_FALSE(w.ckbDispenseEXIFdata->Visible());
            EXPECT_GT(w.cboFontName->ListCount(), 0) << "the font list is filled in every batch mode";
            // Font names depend on the machine. Arial is expected only where the font system
            // answers a request for it with Liberation Sans; elsewhere the check is left out.
            if (QFontInfo(QFont(QStringLiteral("Arial"))).family() == QStringLiteral("Liberation Sans")) {
                EXPECT_EQ(w.cboFontName->Text(), QStringLiteral("Arial"))
                    << "Arial through the font system's mapping";
            }
            EXPECT_EQ(w.cboFontSize->Text(), QStringLiteral("12"));
            EXPECT_EQ(w.cboSort->Text(), QStringLiteral("Original Order"));
            // Modes 3 and 4 share these lists, so the stamp settings are filled in mode 4 and the
            // date lists in mode 3 too. The switch button can then go from one to the other in the
            // same window.
            if (c.mode >= 3) {
                EXPECT_EQ(w.cboTextChoice->Text(), QStringLiteral("Date only"));
                EXPECT_EQ(w.cboSaveQuality->Text(), QStringLiteral("85%"));
                EXPECT_EQ(w.cboStampPosition->Text(), QStringLiteral("Lower Left"));
                EXPECT_EQ(w.cboDistanceH->Text(), QStringLiteral("20"));
                EXPECT_EQ(w.cboDistanceV->Text(), QStringLiteral("22"));
                const QDate today = QDate::currentDate();
                // The year list runs from 1995 to 2050, so a clock outside that range shows the
                // nearest end.
                EXPECT_EQ(w.cboYMD(0).Text(), QString::number(std::clamp(today.year(), 1995, 2050)));
                EXPECT_EQ(w.cboYMD(1).Text(), QString::number(today.month()));
                EXPECT_EQ(w.cboYMD(2).Text(), QString::number(today.day()));
                const QString tip = w.cmdSwitch->ToolTipText();
                EXPECT_EQ(tip, c.mode == 3 ? QStringLiteral("Switch to Synchronize File Time To EXIF Time")
                                           : QStringLiteral("Switch to Stamp Photos"));
            }
        });
    }
}

// Escape in a batch window (Bulk Erase, Stamp Photos, Synchronize File Time) leaves it as Exit does,
// wherever the keyboard is.
TEST_F(DigiPhotoTest, EscapeInABatchModeLeavesAsExitDoes) {
    // The three batch modes, each in a window of its own, since Escape unloads it.
    for (const int16_t mode : {2, 3, 4}) {
        bool unloaded = false;
        Open(mode, [&](frmQvDigiPhoto &w) {
            uitest::activate(w);
            // The keyboard is put into the folder box, so the key first reaches a text field and
            // still has to close the window.
            w.txbSaveToFolder->SetFocus();
            QApplication::processEvents();
            uitest::pressKey(Qt::Key_Escape);
            // Read inside the lambda, while the form is still there to be asked; after Open
            // returns, the reference is gone.
            unloaded = !w.IsLoaded();
        });
        EXPECT_TRUE(unloaded) << mode;
        // The same value the Exit button leaves behind in the entries test.
        EXPECT_EQ(gDialogMode, 1) << mode;
    }
}

TEST_F(DigiPhotoTest, ModeZeroShowsAPhotoWithoutEXIFAsNoData) {
    NEED_FIXTURE();
    gFileToOpen = Fixture().folder + QStringLiteral("c.jpe");
    Open(0, [&](frmQvDigiPhoto &w) {
        EXPECT_EQ(Texts(*w.lisEXIF), QStringList{QStringLiteral("(No EXIF data)")});
        EXPECT_EQ(w.lblDateStamp2->Caption(), QStringLiteral("(No EXIF data)"));
        EXPECT_EQ(w.lblFileSpecData->Caption(), gFileToOpen);
        EXPECT_FALSE(w.imgThumbnail->Picture()) << "mode 0 loads the thumbnail only with an EXIF block";
        // Empties the log so that the comparison below holds this click's message alone.
        ui::MsgBoxService::ClearLog();
        w.cmdCopyToClipboard_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{QStringLiteral("No EXIF data available from this picture.")});
        w.cmdEXIFReadingOK_Click();
    });
    EXPECT_EQ(gDialogMode, 0);
}

TEST_F(DigiPhotoTest, ModeOneOpensAtTheFileAndHandsItBack) {
    NEED_FIXTURE();
    gFileToOpen = Fixture().folder + QStringLiteral("a.jpg");
    Open(1, [&](frmQvDigiPhoto &w) {
        // Path() comes without a final "/", while the fixture folder ends with one.
        EXPECT_EQ(w.folList(1).Path() + QStringLiteral("/"), Fixture().folder);
        EXPECT_EQ(w.filList(1).FileName(), QStringLiteral("a.jpg"));
        const QStringList lines = Texts(*w.lisEXIF);
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringLiteral("EXIF INFORMATION:"));
        // The number in the middle depends on the block exiftool wrote, so only the text around it
        // is fixed.
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("(Data length: ")) &&
                    lines[1].endsWith(QStringLiteral(" byte)")));
        EXPECT_EQ(lines[2], QStringLiteral(" "));
        EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("2003:12:25 14:30:05")));
        EXPECT_EQ(w.lblDateStamp2->Caption(), QStringLiteral("2003:12:25"));
        EXPECT_EQ(w.lblSize2->Caption(), QStringLiteral("400 x 320"));
        ASSERT_TRUE(w.imgThumbnail->Picture());
        // 400 x 320 enlarged to the width limit and centred in the base.
        EXPECT_NEAR(w.imgThumbnail->Width(), 193, 1);
        // 400 / 320 is 1.25, so the height is 193 / 1.25 = 154.4. One unit of tolerance allows for
        // rounding to whole pixels.
        EXPECT_NEAR(w.imgThumbnail->Height(), 193 / 1.25, 1);
        // Copy puts the whole tag text on the clipboard.
        ASSERT_GE(w.EXIFText.size(), 100);
        w.cmdCopyToClipboard_Click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), w.EXIFText);
        // The truncated photo: its EXIF block shows, no thumbnail, no crash.
        w.filList(1).setFileName(QStringLiteral("f.jpg"));
        EXPECT_EQ(w.lblFileSpecData->Caption(), Fixture().folder + QStringLiteral("f.jpg"));
        EXPECT_FALSE(w.imgThumbnail->Picture());
        // Picks another photo than the one the window was opened with, so the hand-back must come
        // from the current choice and not from gFileToOpen.
        w.filList(1).setFileName(QStringLiteral("B.JPEG"));
        w.cmdLoadToEditThumbnail_Click();
    });
    // Mode 2 after the call means a photo was chosen, with its full path in gDialogString. Leaving
    // by OK keeps mode 1, as the next test shows.
    EXPECT_EQ(gDialogMode, 2);
    EXPECT_EQ(gDialogString, Fixture().folder + QStringLiteral("B.JPEG"));
}

TEST_F(DigiPhotoTest, ModeOneFromTheMainWindowStartsEmpty) {
    gFileToOpen.clear();
    Open(1, [&](frmQvDigiPhoto &w) {
        EXPECT_EQ(w.folList(1).Path() + QStringLiteral("/"), gDataFolder) << "the pictures folder";
        EXPECT_EQ(w.lisEXIF->ListCount(), 0);
        ui::MsgBoxService::ClearLog();
        // Without a file the button only shows a message. The window stays open, so the OK button
        // below is what ends it, and the mode stays 1.
        w.cmdLoadToEditThumbnail_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("No file on list yet")});
        w.cmdEXIFReadingOK_Click();
    });
    EXPECT_EQ(gDialogMode, 1);
}

// ---- entries, orders, ticks, preview ---------------------------------------------------------------

TEST_F(DigiPhotoTest, EntriesMatchExiftoolInBothOrders) {
    NEED_FIXTURE();
    OpenOnPhotos(3, [&](frmQvDigiPhoto &w) {
        // The first order is that of the folder listing, where B.JPEG comes between a.jpg and
        // c.jpe whatever its case. The order by date, further down, compares the names as plain
        // text.
        const QStringList original = Texts(*w.lisEntries);
        EXPECT_EQ(original, (QStringList{"2003:12:25\ta.jpg", "2004:02:29\tB.JPEG", "*-00/00/00\tc.jpe",
                                         "*-00/00/00\td.jpg", "*-00/00/00\te.jpg", "*-00/00/00\tf.jpg"}));
        // Each date part is exiftool's capture date when that has date and time.
        for (const QString &e : original) {
            // -s3 prints the bare value, so a full date has 19 characters. For e.jpg exiftool
            // prints "2003:12", seven characters, and the entry has to be undated just like one
            // without any date.
            const QString d =
                Tool(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-DateTimeOriginal"),
                                                  Fixture().folder + e.mid(11)});
            EXPECT_EQ(e.left(10), d.size() == 19 ? d.left(10) : QStringLiteral("*-00/00/00"))
                << qPrintable(e);
        }
        EXPECT_EQ(w.lblFileCount->Caption(), QStringLiteral("Files:  6"));
        EXPECT_EQ(w.lisEntries->SelCount(), 6);
        EXPECT_EQ(w.lisEntries->ListIndex(), 0);
        EXPECT_EQ(w.lblSize->Caption(), QStringLiteral("400 x 320"));
        EXPECT_EQ(w.lblDateStamp->Caption(), QStringLiteral("2003:12:25"));
        EXPECT_FALSE(w.cmdUp->Enabled());
        EXPECT_TRUE(w.cmdDown->Enabled());
        // The preview: 400 x 320 fitted into 193 x 181 keeping its aspect.
        EXPECT_NEAR(w.picSample->ScaleWidth(), 193, 1);
        EXPECT_NEAR(w.picSample->ScaleHeight(), 154, 1);

        // One tick is taken off first, so that the count of six after the new order shows that the
        // ticks were set again and not merely left alone.
        w.lisEntries->setSelected(1, false);
        w.cboSort->setListIndex(1);
        EXPECT_EQ(Texts(*w.lisEntries),
                  (QStringList{"*-00/00/00\tc.jpe", "*-00/00/00\td.jpg", "*-00/00/00\te.jpg",
                               "*-00/00/00\tf.jpg", "2003:12:25\ta.jpg", "2004:02:29\tB.JPEG"}));
        EXPECT_EQ(w.lisEntries->SelCount(), 6) << "a new order ticks every entry again";

        // Tick-all off and on keeps the highlight.
        w.lisEntries->setListIndex(3);
        w.ckbTickUntick->setValue(0);
        EXPECT_EQ(w.lisEntries->SelCount(), 0);
        EXPECT_EQ(w.lisEntries->ListIndex(), 3);
        w.ckbTickUntick->setValue(1);
        EXPECT_EQ(w.lisEntries->SelCount(), 6);

        // Moves: up at the top does nothing, down at the bottom does nothing.
        w.lisEntries->setListIndex(0);
        // Calls the handler directly, past the disabled button, so the handler itself has to stop
        // at the end of the list.
        w.cmdUp_Click();
        EXPECT_EQ(w.lisEntries->ListIndex(), 0);
        w.lisEntries->setListIndex(5);
        w.cmdDown_Click();
        EXPECT_EQ(w.lisEntries->ListIndex(), 5);
        w.cmdUp_Click();
        EXPECT_EQ(w.lisEntries->ListIndex(), 4);

        // The truncated photo cannot be shown: a message, no crash, Busy cleared.
        ui::MsgBoxService::ClearLog();
        // Highlighting a row loads its preview, so setting the index is enough to bring up the
        // message. In the order by date f.jpg is row 3.
        w.lisEntries->setListIndex(Row(*w.lisEntries, QStringLiteral("f.jpg")));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Failed to load this file.")});
        EXPECT_FALSE(w.Busy);
        w.cmdExit_Click();
    });
    EXPECT_EQ(gDialogMode, 1);
}

TEST_F(DigiPhotoTest, TheDateChoiceFollowsTheHighlightInModeFour) {
    NEED_FIXTURE();
    OpenOnPhotos(4, [&](frmQvDigiPhoto &w) {
        // The capture date 2004:02:29 goes into the three lists without leading zeros: "2", not
        // "02". The day list is rebuilt for the month, which is why it has 29 rows.
        w.lisEntries->setListIndex(Row(*w.lisEntries, QStringLiteral("B.JPEG")));
        EXPECT_EQ(w.cboYMD(0).Text(), QStringLiteral("2004"));
        EXPECT_EQ(w.cboYMD(1).Text(), QStringLiteral("2"));
        EXPECT_EQ(w.cboYMD(2).Text(), QStringLiteral("29"));
        EXPECT_EQ(w.cboYMD(2).ListCount(), 29);
        // An undated photo leaves the choice as it was.
        w.lisEntries->setListIndex(Row(*w.lisEntries, QStringLiteral("c.jpe")));
        EXPECT_EQ(w.cboYMD(2).Text(), QStringLiteral("29"));
        // The day list by month and year, no century rule.
        struct Case {
            int year, month, days;
        } cases[] = {{2003, 2, 28}, {2004, 2, 29}, {2000, 2, 29}, {2003, 4, 30}, {2003, 12, 31}};
        for (const Case &c : cases) {
            // The lists are worked by index: the year list starts at 1995 and the month list at 1,
            // so February 2003 is index 8 and index 1. Each change rebuilds the day list.
            w.cboYMD(0).setListIndex(c.year - 1995);
            w.cboYMD(1).setListIndex(c.month - 1);
            EXPECT_EQ(w.cboYMD(2).ListCount(), c.days) << c.year << "-" << c.month;
        }
        // The switch keeps the entries and ticks; No changes nothing.
        w.lisEntries->setSelected(0, false);
        const QStringList before = Texts(*w.lisEntries);
        // The switch asks first. With No the mode stays 4, and with Yes the same window becomes
        // mode 3 without being loaded again.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdSwitch_Click();
        EXPECT_EQ(gDialogMode, 4);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdSwitch_Click();
        EXPECT_EQ(gDialogMode, 3);
        EXPECT_EQ(w.Caption(), QStringLiteral("Stamp Photos With EXIF Dates (&/Or Text)"));
        EXPECT_TRUE(w.picContainer(2).Visible());
        EXPECT_FALSE(w.picContainer(3).Visible());
        EXPECT_EQ(Texts(*w.lisEntries), before);
        EXPECT_FALSE(w.lisEntries->Selected(0));
        EXPECT_EQ(w.lisEntries->SelCount(), 5);
    });
    EXPECT_EQ(gDialogMode, 3) << "the close box leaves the current mode";
}

TEST_F(DigiPhotoTest, ProceedChecksInOrderAndTheColourStartsAtBlack) {
    NEED_FIXTURE();
    OpenOnPhotos(3, [&](frmQvDigiPhoto &w) {
        ui::MsgBoxService::ClearLog();
        // Each click clears one obstacle and meets the next: no tick, then no folder, then a
        // folder that does not exist. Each stops before the question, so no answer needs to be
        // queued.
        w.ckbTickUntick->setValue(0);
        w.cmdProceed_Click();
        w.ckbTickUntick->setValue(1);
        w.cmdProceed_Click();
        w.txbSaveToFolder->setText(target + QStringLiteral("gone/"));
        w.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  (QStringList{"No file with tick yet.", "Folder to save to not selected yet.",
                               "Folder to save to not found."}));
        // Colours have red in the lowest byte, so 0x0000FF is red.
        ui::DialogService::PushColor(0x0000FF);
        w.cmdColor_Click();
        ui::DialogService::PushCancel();
        w.cmdColor_Click();
        ASSERT_EQ(ui::DialogService::ColorLog().size(), 2u);
        EXPECT_EQ(ui::DialogService::ColorLog()[0].initial, 0);
        EXPECT_EQ(ui::DialogService::ColorLog()[1].initial, 0) << "always black, whatever the current colour";
        EXPECT_EQ(w.cmdColor->BackColor(), 0x0000FF) << "a cancel keeps the colour";
        // The EXIF view of the ticked entries with the highlighted one.
        w.cboSort->setListIndex(0);
        // With rows 0 and 4 ticked and row 2 highlighted, the EXIF view lists a.jpg, c.jpe and
        // e.jpg in entry order and starts at c.jpe, index 1. The highlighted photo is included
        // though it has no tick.
        TickOnly(w, {QStringLiteral("a.jpg"), QStringLiteral("e.jpg")});
        w.lisEntries->setListIndex(2); // c.jpe, not ticked
        w.cmdEXIFdata_Click();
        EXPECT_EQ(Texts(*w.lisThumbnail), (QStringList{"a.jpg", "c.jpe", "e.jpg"}));
        EXPECT_EQ(w.lisThumbnail->ListIndex(), 1);
        EXPECT_TRUE(w.picContainer(0).Visible());
        EXPECT_TRUE(w.fraThumbnail(1).Visible());
        EXPECT_EQ(w.lblFileSpecData->Caption(), Fixture().folder + QStringLiteral("c.jpe"));
        w.cmdDownData_Click();
        EXPECT_EQ(w.lblFileSpecData->Caption(), Fixture().folder + QStringLiteral("e.jpg"));
        EXPECT_FALSE(w.cmdDownData->Enabled());
        // In a batch mode this button goes back to the batch panel and does not close the window.
        // c.jpe did not gain a tick by having been in the view.
        w.cmdEXIFReadingOK_Click();
        EXPECT_TRUE(w.picContainer(1).Visible());
        EXPECT_EQ(w.lisEntries->SelCount(), 2);
        // The list file: every entry, CR LF after each.
        const QString list = target + QStringLiteral("list.txt");
        ui::DialogService::PushPath(list);
        w.cmdSaveList_Click();
        // Six entries give six line ends, so the last line is closed too.
        EXPECT_EQ(Bytes(list).count("\r\n"), 6);
        EXPECT_TRUE(Bytes(list).startsWith("2003:12:25\ta.jpg\r\n2004:02:29\tB.JPEG\r\n"));
        EXPECT_EQ(ui::DialogService::LastFileRequest().defaultExt, QStringLiteral("txt"));
    });
}

// ---- the batches ------------------------------------------------------------------------------------

TEST_F(DigiPhotoTest, StampingKeepsTheEXIFBlockAndReportsTheOthers) {
    NEED_FIXTURE();
    OpenOnPhotos(3, [&](frmQvDigiPhoto &w) {
        Target(w);
        EXPECT_EQ(w.txbSaveToFolder->Text(), target);
        ui::DialogService::PushColor(0x0000FF); // red
        w.cmdColor_Click();
        // The size list starts at 8 and goes up by one, so the index is the size less 8: 20 points
        // is index 12.
        w.cboFontSize->setListIndex(20 - 8);
        // A protected output of the same name stays as it is.
        QFile guard(target + QStringLiteral("B_S.JPEG"));
        // The output name is the photo's with _S before the extension, whose spelling is kept:
        // B.JPEG becomes B_S.JPEG. The file is put there before the batch and then made read-only.
        ASSERT_TRUE(guard.open(QIODevice::WriteOnly));
        guard.write("keep");
        guard.close();
        guard.setPermissions(QFileDevice::ReadOwner);
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        const QStringList prompts = ui::MsgBoxService::Prompts();
        // A batch that runs through shows two boxes: the question with the settings, then the
        // count. The six ticked photos split into one done and five exceptions.
        ASSERT_EQ(prompts.size(), 2);
        EXPECT_TRUE(
            prompts[0].contains(QStringLiteral("Save to folder: ") + target + QStringLiteral("\r\n")));
        EXPECT_TRUE(prompts[0].contains(QStringLiteral("Selected text:    Date only\r\n")));
        EXPECT_EQ(prompts[1], QStringLiteral("1 date-stampings done, see Exceptions Report!"));
        // d.jpg and e.jpg do have an EXIF block, but without a full date they are reported just
        // like c.jpe, which has none.
        EXPECT_EQ(Texts(*w.lisUnprocessed),
                  (QStringList{"B.JPEG  (File of same name exists and is Read Only)",
                               "c.jpe  (Not from digital camera)", "d.jpg  (Not from digital camera)",
                               "e.jpg  (Not from digital camera)", "f.jpg  (Not from digital camera)"}));
        EXPECT_EQ(w.lblNoStampFileCount->Caption(),
                  QStringLiteral("Exceptions Report: (5 of ticked files):"));
        EXPECT_TRUE(w.lisUnprocessed->Visible());
        EXPECT_FALSE(w.Busy);
    });
    EXPECT_EQ(Bytes(target + QStringLiteral("B_S.JPEG")), QByteArray("keep"));
    const QString src = Fixture().folder + QStringLiteral("a.jpg"), out = target + QStringLiteral("a_S.jpg");
    ASSERT_TRUE(QFileInfo::exists(out));
    // The same EXIF tags as the photo.
    const QStringList args = {QStringLiteral("-s"), QStringLiteral("-EXIF:all")};
    // Compares the tags as exiftool prints them, names and values, and not the raw bytes of the
    // block.
    EXPECT_EQ(Tool(QStringLiteral("exiftool"), args + QStringList{out}),
              Tool(QStringLiteral("exiftool"), args + QStringList{src}));
    // Red text at the lower left, the rest of the photo grey.
    const QImage img(out);
    ASSERT_EQ(img.size(), QSize(400, 320));
    int red = 0, redElsewhere = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 400; ++x) {
            const QColor c = img.pixelColor(x, y);
            // JPEG shifts colours around sharp edges, so red is a range and not one exact value.
            // The mid-grey of the photo is far outside it.
            const bool isRed = c.red() > 200 && c.green() < 90 && c.blue() < 90;
            // The stamp starts 20 from the left and ends 22 above the bottom. The box is wider on
            // purpose, x from 18 to 199 and y from 258 to 309, so that blurred edges of the
            // letters still count as inside.
            const bool inStampBox = x >= 18 && x < 200 && y >= 320 - 22 - 40 && y < 320 - 10;
            (inStampBox ? red : redElsewhere) += isRed;
        }
    EXPECT_GT(red, 80);
    EXPECT_EQ(redElsewhere, 0);
    EXPECT_EQ(Bytes(Fixture().folder + QStringLiteral("a.jpg")).size(), QFileInfo(src).size());
}

TEST_F(DigiPhotoTest, StampingChecks) {
    NEED_FIXTURE();
    OpenOnPhotos(3, [&](frmQvDigiPhoto &w) {
        Target(w);
        ui::MsgBoxService::ClearLog();
        // Index 3 is the choice of the additional text alone. With an empty text box the batch
        // stops at this message, before the question.
        w.cboTextChoice->setListIndex(3);
        w.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{
                      "You have selected to stamp Additional Text Only, but there is no such text entered."});
        // B.JPEG is 320 wide: a long text does not fit into it.
        w.txbAdditionalText->setText(QString(60, QLatin1Char('W')));
        // One photo is ticked, so the exceptions report can hold only this photo's line.
        TickOnly(w, {QStringLiteral("B.JPEG")});
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        EXPECT_EQ(Texts(*w.lisUnprocessed), QStringList{"B.JPEG  (Text to print too long)"});
        // Answering No writes nothing.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cboTextChoice->setListIndex(0);
        w.cmdProceed_Click();
    });
    // Covers the three attempts together: no text, text too long and the answer No.
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
}

TEST_F(DigiPhotoTest, EraseWritesCopiesWithoutEXIF) {
    NEED_FIXTURE();
    OpenOnPhotos(2, [&](frmQvDigiPhoto &w) {
        Target(w);
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 2);
        EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(QStringLiteral("Save to folder: ") + target));
        // Only the two photos with a full date are erased. d.jpg and e.jpg carry EXIF tags too,
        // yet they go to the report and get no copy.
        EXPECT_EQ(ui::MsgBoxService::Prompts()[1], QStringLiteral("2 EXIF erased, see Exceptions Report!"));
        EXPECT_EQ(Texts(*w.lisUnprocessed),
                  (QStringList{"c.jpe  (Not from digital camera)", "d.jpg  (Not from digital camera)",
                               "e.jpg  (Not from digital camera)", "f.jpg  (Not from digital camera)"}));
    });
    for (const char *name : {"a_R.jpg", "B_R.JPEG"}) {
        const QString out = target + QString::fromLatin1(name);
        ASSERT_TRUE(QFileInfo::exists(out)) << name;
        // No EXIF tags means no output at all. A run that failed would give "<failed>" and not an
        // empty text, so it cannot pass for an erased photo.
        EXPECT_EQ(Tool(QStringLiteral("exiftool"), {QStringLiteral("-s"), QStringLiteral("-EXIF:all"), out}),
                  QString())
            << name;
    }
    // The copy still decodes at full size, so removing the block left the picture data in place.
    EXPECT_EQ(QImage(target + QStringLiteral("a_R.jpg")).size(), QSize(400, 320));
}

// The note under "Save to folder" asks the user to enter a folder: the box takes typing, and a folder
// typed without its final "/" is the folder itself; the photo folder stays refused, typed as well.
TEST_F(DigiPhotoTest, EraseTakesATypedFolderAndStillRefusesThePhotoFolder) {
    NEED_FIXTURE();
    const QString typed = out.path() + QStringLiteral("/typed");
    QDir().mkpath(typed);
    OpenOnPhotos(2, [&](frmQvDigiPhoto &w) {
        EXPECT_FALSE(w.txbSaveToFolder->Locked());
        ui::MsgBoxService::ClearLog();
        // cleanPath takes off the final "/", so the text differs from the folder as the window
        // lists it and still has to be recognised.
        w.txbSaveToFolder->setText(QDir::cleanPath(Fixture().folder));
        w.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"Please select a folder other than original file folder."});
        // The spaces around the path have to be dropped and the "/" added, both before the
        // question is asked, as its text below shows.
        w.txbSaveToFolder->setText(QStringLiteral("  ") + typed + QStringLiteral("  "));
        TickOnly(w, {QStringLiteral("a.jpg")});
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).startsWith(QStringLiteral("Save to folder: ") +
                                                                     typed + QStringLiteral("/\r\n")));
        // With no exceptions the message is the plain count, without the pointer to the report.
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(1), QStringLiteral("1 EXIF erased."));
    });
    EXPECT_TRUE(QFileInfo::exists(typed + QStringLiteral("/a_R.jpg")));
    // This name would come out if the file name were joined to the typed text without a "/":
    // "typed" and "a_R.jpg" give "typeda_R.jpg" beside the folder.
    EXPECT_FALSE(QFileInfo::exists(typed + QStringLiteral("a_R.jpg")));
    EXPECT_EQ(QDir(Fixture().folder).entryList(QDir::Files).filter(QStringLiteral("_R")), QStringList());
}

TEST_F(DigiPhotoTest, SyncCopiesAndRetimesAndRefusesThePhotoFolder) {
    NEED_FIXTURE();
    const char *old = std::getenv("TZ");
    const QByteArray saved = old ? QByteArray(old) : QByteArray();
    // A fixed zone makes the expected times the same on every machine. It is set before the window
    // opens and stays until the copies have been checked.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const QString link = out.path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(QDir(Fixture().folder).absolutePath(), link));
    QDir().mkpath(target + QStringLiteral("copies"));
    const QString copies = target + QStringLiteral("copies/");
    OpenOnPhotos(4, [&](frmQvDigiPhoto &w) {
        ui::MsgBoxService::ClearLog();
        // Neither spelling equals the photo folder's path as text: one adds "./" and the other
        // goes through a symbolic link. Both have to be resolved to the folder itself to be
        // refused.
        for (const QString &same : {Fixture().folder + QStringLiteral("./"), link + QStringLiteral("/")}) {
            w.txbSaveToFolder->setText(same);
            w.cmdProceed_Click();
        }
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  (QStringList{"Please select a folder other than original file folder.",
                               "Please select a folder other than original file folder."}));
        w.txbSaveToFolder->setText(copies);
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(1),
                  QStringLiteral("2 file time synchronization done, see Exceptions Report!"));
        // Here the reasons are told apart: c.jpe has no EXIF block, while d.jpg and e.jpg have one
        // without a full date.
        EXPECT_EQ(Texts(*w.lisUnprocessed),
                  (QStringList{"c.jpe  (No EXIF info)", "d.jpg (No original time stamp)",
                               "e.jpg (No original time stamp)", "f.jpg  (No EXIF info)"}));
        // One day only.
        w.ckbConfineToSelectedDate->setValue(1);
        // Indexes for 29 February 2004: 2004 - 1995 = 9 for the year, 1 for the month and 28 for
        // the day. Year and month go first, because they decide how many days the list holds.
        w.cboYMD(0).setListIndex(2004 - 1995);
        w.cboYMD(1).setListIndex(1);
        w.cboYMD(2).setListIndex(28);
        TickOnly(w, {QStringLiteral("a.jpg"), QStringLiteral("B.JPEG")});
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).contains(
            QStringLiteral("(For photos of the specified date only).")));
        // Only a.jpg is reported, as its date is another day. B.JPEG is copied a second time: its
        // writable copy from the first run is no exception.
        EXPECT_EQ(Texts(*w.lisUnprocessed), QStringList{"a.jpg (EXIF date not of specified EXIT date)"});
    });
    struct Case {
        const char *name;
        int64_t utc;
    } cases[] = {{"a.jpg", 1072359005}, {"B.JPEG", 1078038000}};
    for (const Case &c : cases) {
        const QString copy = copies + QString::fromLatin1(c.name);
        // stat first: reading the copy would move its access time.
        const QString stat =
            Tool(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%X %Y"), copy});
        EXPECT_EQ(stat, QString::number(c.utc) + QLatin1Char(' ') + QString::number(c.utc)) << c.name;
        // Synchronizing changes the times alone, so the copy has to equal the photo byte for byte.
        EXPECT_EQ(Bytes(copy), Bytes(Fixture().folder + QString::fromLatin1(c.name))) << c.name;
    }
    // The sources keep their times (not the capture time).
    struct stat st {};
    ::stat(QFile::encodeName(Fixture().folder + QStringLiteral("a.jpg")).constData(), &st);
    EXPECT_NE(int64_t(st.st_mtime), 1072359005);
    if (old)
        setenv("TZ", saved.constData(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The close box pressed while a batch yields (inside its first photo) waits for the batch, which ends
// before its next photo: the first photo's copy is whole and stays, no count or report is shown for a
// window that goes, and the window unloads once the batch has returned to the event loop.
TEST_F(DigiPhotoTest, ACloseWhileABatchYieldsEndsItBeforeTheNextPhoto) {
    NEED_FIXTURE();
    struct Case {
        int16_t mode;
        const char *written; // the first camera photo's output
    } cases[] = {{2, "a_R.jpg"}, {3, "a_S.jpg"}, {4, "a.jpg"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // The folder is emptied for each mode, so the file list at the end holds this mode's
        // output alone.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QStringList prompts;
        // Each starts at the value that fails its check, so a lambda that did not run cannot look
        // like a pass.
        bool loadedAfterRun = false, loadedAtLast = true, busy = true;
        OpenOnPhotos(c.mode, [&](frmQvDigiPhoto &w) {
            Target(w);
            QPointer<QWidget> window = w.window();
            // The timer fires at the next turn of the event loop, which comes while the batch
            // yields inside cmdProceed_Click. With the window as context, it is dropped if the
            // window goes first.
            QTimer::singleShot(0, window, [window] { window->close(); });
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w.cmdProceed_Click();
            prompts = ui::MsgBoxService::Prompts();
            busy = w.Busy;
            loadedAfterRun = w.IsLoaded();
            // The close takes effect in the event loop, so a few turns are given. The limit of
            // five lets the test fail and not hang when the window stays.
            for (int i = 0; i < 5 && w.IsLoaded(); ++i)
                QCoreApplication::processEvents();
            loadedAtLast = w.IsLoaded();
        });
        EXPECT_EQ(prompts.size(), 1) << "only the question: " << qPrintable(prompts.join(" | "));
        EXPECT_FALSE(busy);
        EXPECT_TRUE(loadedAfterRun) << "the close ran inside the batch";
        EXPECT_FALSE(loadedAtLast) << "the window did not close after the batch";
        EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QString::fromLatin1(c.written)});
        // a.jpg is 400 x 320, so a copy that decodes at that size was written as a whole before
        // the batch ended.
        EXPECT_EQ(QImage(target + QString::fromLatin1(c.written)).size(), QSize(400, 320));
    }
}

TEST_F(DigiPhotoTest, NoBatchWritesIntoThePhotoFolderNorOverAListedPhotoOrOutput) {
    NEED_FIXTURE();
    // Three dated photos whose names are the outputs of the first one.
    const QString folder = out.path() + QStringLiteral("/own/"),
                  link = out.path() + QStringLiteral("/ownlink");
    QDir().mkpath(folder);
    // Inside this folder each batch would hit a listed photo with its first output: a.jpg becomes
    // a_R.jpg in mode 2, a_S.jpg in mode 3 and a.jpg again in mode 4.
    const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("a_R.jpg"), QStringLiteral("a_S.jpg")};
    for (const QString &n : names)
        ASSERT_TRUE(QFile::copy(Fixture().folder + QStringLiteral("a.jpg"), folder + n));
    ASSERT_TRUE(QFile::link(QDir(folder).absolutePath(), link));
    // Another target whose links lead to a listed photo and to an output of the same run.
    const QString other = out.path() + QStringLiteral("/other/");
    QDir().mkpath(other);
    // Erasing writes a.jpg as a_R.jpg, a_R.jpg as a_R_R.jpg and a_S.jpg as a_S_R.jpg. The second
    // name leads to the listed photo a_S.jpg and the third to the a_R.jpg just written, so only
    // the first may be written.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("a_S.jpg"), other + QStringLiteral("a_R_R.jpg")));
    // The link's target does not exist yet; the batch creates it with its first photo.
    ASSERT_TRUE(QFile::link(other + QStringLiteral("a_R.jpg"), other + QStringLiteral("a_S_R.jpg")));
    // Reads the photos' contents in the order of names, so two snapshots can be compared as lists.
    auto snapshot = [&] {
        QList<QByteArray> b;
        for (const QString &n : names)
            b << Bytes(folder + n);
        return b;
    };
    const QList<QByteArray> before = snapshot();
    // Four ways to name one folder: as it is, with "./", with a doubled "/" and through a link.
    const QStringList spellings = {folder, folder + QStringLiteral("./"),
                                   folder.chopped(1) + QStringLiteral("//"), link + QStringLiteral("/")};
    UsePicturesFolder(folder);
    for (int16_t mode : {2, 3, 4})
        Open(mode, [&](frmQvDigiPhoto &w) {
            ASSERT_EQ(w.lisEntries->ListCount(), 3);
            for (const QString &same : spellings) {
                w.txbSaveToFolder->setText(same);
                ui::MsgBoxService::ClearLog();
                w.cmdProceed_Click(); // an unexpected question would be answered Yes
                EXPECT_EQ(ui::MsgBoxService::Prompts(),
                          QStringList{"Please select a folder other than original file folder."})
                    << mode << " " << same.toStdString();
            }
        });
    EXPECT_TRUE(snapshot() == before) << "a photo of the photo folder changed";
    // The contents are unchanged by the check above; this one shows that no new file was added
    // either.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), names);
    Open(2, [&](frmQvDigiPhoto &w) {
        w.txbSaveToFolder->setText(other);
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(1),
                  QStringLiteral("1 EXIF erased, see Exceptions Report!"));
        EXPECT_EQ(Texts(*w.lisUnprocessed),
                  (QStringList{"a_R.jpg  (File of same name exists and is Read Only)",
                               "a_S.jpg  (File of same name exists and is Read Only)"}));
    });
    EXPECT_TRUE(snapshot() == before) << "a photo of the photo folder changed";
    EXPECT_EQ(Tool(QStringLiteral("exiftool"),
                   {QStringLiteral("-s"), QStringLiteral("-EXIF:all"), other + QStringLiteral("a_R.jpg")}),
              QString());
}

TEST_F(DigiPhotoTest, HugeAndSmallPhotosGetTheirMessagesAndLines) {
    NEED_FIXTURE();
    // A photo whose frame header declares 6000 x 5000 (30,000,000 pixels) over the data of a small
    // one, and one 299 pixels high, both dated.
    const QString folder = out.path() + QStringLiteral("/sizes/");
    QDir().mkpath(folder);
    for (const auto &[name, size] : {std::pair{"big.jpg", "400x300"}, std::pair{"low.jpg", "400x299"}}) {
        const QString path = folder + QString::fromLatin1(name);
        Tool(QStringLiteral("convert"), {QStringLiteral("-size"), QString::fromLatin1(size),
                                         QStringLiteral("xc:gray50"), QStringLiteral("jpg:") + path});
        Tool(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                          QStringLiteral("-DateTimeOriginal=2003:12:25 14:30:05"), path});
        ASSERT_TRUE(QFileInfo::exists(path)) << name;
    }
    QByteArray big = Bytes(folder + QStringLiteral("big.jpg"));
    // FF C0 opens the frame header. Two bytes of length and one of precision follow, so the height
    // stands at offset 5 and the width at 7, high byte first: 5000 is 13 88 and 6000 is 17 70 in
    // hexadecimal.
    const qsizetype sof = big.indexOf("\xFF\xC0");
    // indexOf gives -1 when the marker is missing, and the writes below would then hit the wrong
    // bytes.
    ASSERT_GT(sof, 0);
    big[sof + 5] = char(5000 >> 8);
    big[sof + 6] = char(5000 & 0xFF);
    big[sof + 7] = char(6000 >> 8);
    big[sof + 8] = char(6000 & 0xFF);
    QFile bigFile(folder + QStringLiteral("big.jpg"));
    ASSERT_TRUE(bigFile.open(QIODevice::WriteOnly) && bigFile.write(big) == big.size());
    bigFile.close();
    UsePicturesFolder(folder);
    // Cleared before the window opens, because the messages checked first come from its set-up.
    ui::MsgBoxService::ClearLog();
    Open(3, [&](frmQvDigiPhoto &w) {
        ASSERT_EQ(Texts(*w.lisEntries), (QStringList{"2003:12:25\tbig.jpg", "2003:12:25\tlow.jpg"}));
        // The first entry is previewed by the sort and again by the set-up: the message each time.
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList(2, QStringLiteral("Incoming image exceeds max size allowed.")));
        EXPECT_FALSE(w.Busy);
        Target(w);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        // Both photos are dated and ticked, so their size alone keeps them out. big.jpg is judged
        // by the size its header states, since its data is still that of a 400 x 300 picture.
        EXPECT_EQ(Texts(*w.lisUnprocessed),
                  (QStringList{"big.jpg  (Size exceed max)", "low.jpg  (Width or height too small)"}));
    });
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
}

TEST_F(DigiPhotoTest, MoreThan9999FilesGiveNoEntries) {
    const QString folder = out.path() + QStringLiteral("/many/");
    QDir().mkpath(folder);
    // One file more than the limit of 9999. They are empty, as their number is what matters, and
    // so the test needs none of the tools.
    for (int i = 0; i < 10000; ++i)
        QFile(folder + QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
    UsePicturesFolder(folder);
    Open(2, [&](frmQvDigiPhoto &w) {
        EXPECT_EQ(w.lisEntries->ListCount(), 0);
        EXPECT_TRUE(ui::MsgBoxService::Prompts().contains(
            QStringLiteral("No. of files in a single folder exceeded 9999.")));
        ui::MsgBoxService::ClearLog();
        // Going to the order by date and back gives one message for the two changes, and neither
        // brings entries into the list.
        w.cboSort->setListIndex(1);
        w.cboSort->setListIndex(0);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{QStringLiteral("Sort by EXIF date unavaiable for this session")});
        EXPECT_EQ(w.lisEntries->ListCount(), 0);
    });
}
