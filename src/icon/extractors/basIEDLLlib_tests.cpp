// The extractor's resource module over the windres/ld fixtures of platform/sys/testdata/pe: the two
// passes and their record order, group directories and items, the files built from resources
// (checked by icotool and wrestool where they are installed), the list lines, and damaged libraries.
#include "icon/extractors/basIEDLLlib.h"

#include "app/QtTestEnvironment.h"
#include "codecs/icons/clsICO_testkit.h"

#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/extractors/LibraryTestSupport.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Checks the extractor's global resource state by opening a fixture library, running one
// enumeration pass and comparing the records, counts and built files with known values. OpenPass
// fills the shared arrays, which Records turns into text, and the calls under test then take
// record numbers counted from 1, while items inside a group count from 0. A record number holds
// only for the pass that listed it, so tests reopen the library when they change pass. Checks that
// need outside programs come late in their tests and are skipped when those are not installed.
const QString kDir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/");

// The two passes as the window runs them.
void OpenPass(const QString &file, bool groups, bool icons = true) {
    // The old library goes first, and the three flags are set before the enumeration because they
    // decide which type is kept: 14 for groups, 3 for single icons, 1 for single cursors when
    // icons is false.
    ReleaseLibrary();
    gResIconsOption = icons;
    gResGroupPass = groups;
    gResIndividualPass = !groups;
    // A failed ASSERT leaves only this function, not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(LoadLibraryAsDataFile(kDir + file));
    EnumResourceTypesA(gResModule.get());
}

// Gives each record as type/name/language, such as "14/101/1031". Record n sits at index n - 1 of
// the parallel arrays.
QStringList Records() {
    QStringList out;
    for (int32_t n = 1; n <= RecordCount(); ++n)
        out << gResTypeTexts[n - 1] + "/" + gResNameTexts[n - 1] + "/" +
                   QString::number(gResLanguages[size_t(n - 1)]);
    return out;
}

// Returns the tool's standard output as text. When the tool does not start or runs past 20 seconds
// the result is empty and *out keeps its old value. Binary output is taken through out, as raw
// bytes.
QString RunTool(const QString &tool, const QStringList &args, QByteArray *out = nullptr) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000))
        return {};
    const QByteArray all = p.readAllStandardOutput();
    if (out)
        *out = all;
    return QString::fromLatin1(all);
}

// The window starts the graphics library while it is open; so do these tests.
class LibraryTest : public ::testing::Test {
protected:
    // The token filled here is the one TearDown hands back to GdiplusStop.
    void SetUp() override {
        gGdiPlusAvailable = true;
        ASSERT_TRUE(GdiplusStart(token_));
    }
    void TearDown() override {
        // The library is dropped after each test because its state is global and would otherwise
        // reach the next test.
        ReleaseLibrary();
        GdiplusStop(token_);
    }
    uintptr_t token_ = 0;
};

TEST_F(LibraryTest, PassesKeepTheKeptTypeInDirectoryOrderWithEveryLanguage) {
    for (const char *file : {"icons64.dll", "icons32.dll", "icons64.exe", "icons32.exe"}) {
        SCOPED_TRACE(file);
        OpenPass(file, true);
        // The named group comes before the numbered ones, as resource directories order them, and
        // 101 gives two records because it exists in two languages. Later tests rely on this
        // order: record 3 is 101 in language 1033.
        EXPECT_EQ(Records(), (QStringList{"14/APPICON/1033", "14/101/1031", "14/101/1033", "14/102/1033"}));
        // The terms are the image counts of records 1 to 4. Their sum, 16, is also the number of
        // single icons the individual pass lists.
        EXPECT_EQ(CountGroupItems(), 2 + 2 + 10 + 2);
        OpenPass(file, false);
        EXPECT_EQ(RecordCount(), 16);
        EXPECT_EQ(Records().first(), "3/1/1033");
        EXPECT_EQ(Records().last(), "3/16/1031");
        OpenPass(file, false, false);
        EXPECT_EQ(Records(), QStringList{"1/1/1033"});
    }
    ReleaseLibrary();
    // An icon file is no library: the load fails and leaves no module behind.
    EXPECT_FALSE(LoadLibraryAsDataFile(kDir + "full.ico"));
    EXPECT_FALSE(gResModule);
    EXPECT_EQ(ResourceTypeName(14, "14"), "Group Icon");
    // A type without a known name is shown by its own text with the number in brackets.
    EXPECT_EQ(ResourceTypeName(240, "240"), "240 (240)");
}

TEST_F(LibraryTest, LoadResourceBytesLeavesTheBufferWhenNothingIsFound) {
    OpenPass("icons64.dll", true);
    std::vector<uint8_t> buf{1, 2, 3};
    EXPECT_EQ(LoadResourceBytes(buf, sys::ResId::Id(4242), sys::ResId::Id(3), 1033), 0);
    EXPECT_EQ(buf, (std::vector<uint8_t>{1, 2, 3}));
    // 34 bytes are the 6-byte group header and two entries of 14 bytes each, which fits the two
    // images counted for APPICON.
    EXPECT_EQ(LoadResourceBytes(buf, sys::ResId::Name("APPICON"), sys::ResId::Id(14), 1033), 34);
}

TEST_F(LibraryTest, GroupItemsSizesAndSeek) {
    OpenPass("icons64.dll", true);
    GroupDirHeader h;
    std::vector<GroupDirEntry> e;
    ASSERT_TRUE(ReadGroupDirectory(3, h, e));
    ASSERT_EQ(h.idCount, 10);
    // Width, height and bits per pixel of each item in directory order; the row number is the item
    // index that the seek below returns.
    const int32_t want[10][3] = {{16, 16, 4}, {32, 32, 4},  {48, 48, 4},  {16, 16, 8},  {32, 32, 8},
                                 {48, 48, 8}, {16, 16, 32}, {32, 32, 32}, {48, 48, 32}, {256, 256, 32}};
    std::vector<uint8_t> img;
    for (int i = 0; i < 10; ++i) {
        ASSERT_GT(ReadGroupItemImage(3, e[size_t(i)], img), 0);
        int32_t w, hh, bpp;
        ASSERT_TRUE(ItemSizeOf(e[size_t(i)], img, w, hh, bpp));
        EXPECT_EQ((std::array<int32_t, 3>{w, hh, bpp}),
                  (std::array<int32_t, 3>{want[i][0], want[i][1], want[i][2]}));
        EXPECT_EQ(IsPNGImage(img), i == 9);
        ItemImage item;
        QString msg;
        ASSERT_TRUE(BuildGroupItemFile(e[size_t(i)], img, item, msg)) << msg.toStdString();
        // The 22 bytes added are a 6-byte file header and one 16-byte directory entry.
        EXPECT_EQ(item.file.size(), img.size() + 22);
    }
    // 32 x 32 at 8 bits is row 4 of the table. A size the group lacks and a record that does not
    // exist both give -1.
    EXPECT_EQ(SeekIconIndexInGroup(3, 32, 32, 8), 4);
    EXPECT_EQ(SeekIconIndexInGroup(3, 64, 64, 8), -1);
    EXPECT_EQ(SeekIconIndexInGroup(99, 32, 32, 8), -1);

    // A BMP item with 4 bytes too many: the byte-count message and no file.
    ASSERT_GT(ReadGroupItemImage(3, e[4], img), 0);
    // 2216 is the 40-byte header, 256 colours of 4 bytes (1024), 32 x 32 pixel bytes (1024) and a
    // mask of 32 rows of 4 bytes (128). With 4 bytes more and the 22 of the file headers the
    // message counts 2242 against 2238.
    ASSERT_EQ(img.size(), 2216u);
    img.insert(img.end(), 4, 0);
    ItemImage item;
    QString msg;
    EXPECT_FALSE(BuildGroupItemFile(e[4], img, item, msg));
    EXPECT_TRUE(msg.startsWith("Length of bytes array: 2242   v   Bytes required: 2238\r\n\r\nFor info:  IDE "
                               "dwBytesInRes 2216,  BIH biSizeImage "))
        << msg.toStdString();
}

TEST_F(LibraryTest, IndividualFilesOfIconsPngsAndCursors) {
    OpenPass("icons64.dll", false, false);
    ItemImage cur;
    ASSERT_TRUE(FormIndividualFile(1, cur));
    io::ByteReader r(cur.file);
    EXPECT_EQ(r.u16le(), 0);
    // Type 2 marks a cursor file; an icon file has 1 here.
    EXPECT_EQ(r.u16le(), 2);
    EXPECT_EQ(r.u16le(), 1);
    // Passes the width, height, colour count and reserved bytes. In a cursor's entry the next two
    // words hold the hotspot, where an icon has planes and bit depth.
    r.skip(4);
    EXPECT_EQ(r.u16le(), 5); // hotspot
    EXPECT_EQ(r.u16le(), 7);
    // The resource is 308 bytes long and begins with the 4-byte hotspot. That part moves into the
    // directory entry, so the image in the file is 304 bytes.
    EXPECT_EQ(r.u32le(), 308u - 4);
    EXPECT_EQ(r.u32le(), 22u);
    EXPECT_EQ(r.u32le(), 40u); // the image starts with its header
    EXPECT_EQ(cur.width, 32);
    EXPECT_EQ(cur.bpp, 1);

    OpenPass("icons64.dll", false);
    ItemImage png;
    ASSERT_TRUE(FormIndividualFile(10, png));
    EXPECT_TRUE(png.isPNG);
    EXPECT_EQ(png.width, 256);
    EXPECT_EQ(png.height, 256);
    // The width is one byte in the entry, and 256 is written there as 0. Byte 10 is the low byte
    // of the planes word.
    EXPECT_EQ(png.file[6], 0);
    EXPECT_EQ(png.file[10], 1);
    EXPECT_EQ(png.bpp, 32);
    ItemImage bmp;
    ASSERT_TRUE(FormIndividualFile(4, bmp));
    EXPECT_EQ((std::array<int32_t, 4>{bmp.width, bmp.height, bmp.bpp, bmp.colors}),
              (std::array<int32_t, 4>{16, 16, 8, 256}));
    // The pass lists 16 records, so 17 is past the end and gives no file.
    EXPECT_FALSE(FormIndividualFile(17, bmp));

    // icotool reads what we build.
    if (QStandardPaths::findExecutable("icotool").isEmpty())
        GTEST_SKIP() << "icotool not installed";
    // The skip above marks the whole test as skipped without icotool, though the checks before it
    // have already run.
    QTemporaryDir tmp;
    ASSERT_TRUE(sys::WriteFileAtomic(tmp.filePath("a.cur"), cur.file));
    ASSERT_TRUE(sys::WriteFileAtomic(tmp.filePath("b.ico"), bmp.file));
    EXPECT_TRUE(
        icotest::ListsOptions(RunTool("icotool", {"-l", tmp.filePath("a.cur")}),
                              "--cursor --index=1 --width=32 --height=32 --bit-depth=1 --palette-size=2 "
                              "--hotspot-x=5 --hotspot-y=7"));
    EXPECT_TRUE(
        icotest::ListsOptions(RunTool("icotool", {"-l", tmp.filePath("b.ico")}),
                              "--icon --index=1 --width=16 --height=16 --bit-depth=8 --palette-size=256"));
}

TEST_F(LibraryTest, GroupFilesEqualWrestoolsAndIcotoolReadsThem) {
    OpenPass("icons64.dll", true);
    // Record 3 is group 101 in language 1033, whose ten images are the ones in full.ico.
    auto multi = BuildGroupMultiIconFile(3);
    ASSERT_TRUE(multi);
    io::ByteReader r(*multi);
    r.skip(4);
    ASSERT_EQ(r.u16le(), 10);
    // Offsets follow the real lengths, back to back after the directory.
    uint32_t expect = 6 + 16 * 10;
    for (int i = 0; i < 10; ++i) {
        // Entry i starts at 6 + 16 * i, its length is 8 bytes in and its offset follows. For i = 1
        // the length is read at byte 30.
        r.seek(size_t(6 + 16 * i + 8));
        const uint32_t len = r.u32le();
        EXPECT_EQ(r.u32le(), expect);
        expect += len;
    }
    // The last image ends exactly at the end of the file, so nothing trails it.
    EXPECT_EQ(expect, multi->size());
    auto one = BuildGroupItemSaveFile(3, 9);
    ASSERT_TRUE(one);
    // Item 9 is the PNG, and it is saved as a bare PNG file without an icon directory around it.
    EXPECT_TRUE(IsPNGImage(*one));

    if (QStandardPaths::findExecutable("wrestool").isEmpty() ||
        QStandardPaths::findExecutable("icotool").isEmpty())
        GTEST_SKIP() << "icoutils not installed";
    QTemporaryDir tmp;
    const QString ours = tmp.filePath("Group3_Multi.ico");
    ASSERT_TRUE(sys::WriteFileAtomic(ours, *multi));
    QByteArray theirs;
    // Type, name and language together pick the same resource as record 3; by name alone 101 would
    // match two languages.
    RunTool("wrestool", {"-x", "--type=14", "--name=101", "--language=1033", kDir + "icons64.dll"}, &theirs);
    ASSERT_FALSE(theirs.isEmpty());
    // wrestool's file holds the same entries, each the same directory fields and bytes (where it
    // lays them, and what it writes after them, are its own), and ours is the icon file windres was
    // given.
    const icotest::Bytes wr(theirs.begin(), theirs.end());
    ASSERT_GE(wr.size(), 6u);
    EXPECT_EQ(wr[4] | wr[5] << 8, 10);
    for (int32_t k = 0; k < 10; ++k) {
        const icotest::Bytes entry = icotest::SingleEntryOf(wr, k);
        // Checked apart, since two empty results would pass the comparison below.
        EXPECT_FALSE(entry.empty()) << k;
        EXPECT_EQ(entry, icotest::SingleEntryOf(*multi, k)) << k;
    }
    const QByteArray mine(reinterpret_cast<const char *>(multi->data()), qsizetype(multi->size()));
    QFile given(kDir + "full.ico");
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine, given.readAll());
    EXPECT_EQ(RunTool("icotool", {"-l", ours}), RunTool("icotool", {"-l", kDir + "full.ico"}));
}

TEST_F(LibraryTest, DamagedLibrariesFailTheirItemsOnly) {
    OpenPass("pastend.dll", true);
    EXPECT_EQ(RecordCount(), 4);
    std::vector<int32_t> unreadable;
    // Of the 16 items, the ten of record 3 drop out as a whole even though only some of its images
    // are unreadable: 2 + 2 + 2 are left.
    EXPECT_EQ(CountGroupItems(&unreadable), 6); // group 101's first image lies past the end
    EXPECT_EQ(unreadable, std::vector<int32_t>{3});
    EXPECT_FALSE(BuildGroupMultiIconFile(3));
    EXPECT_TRUE(BuildGroupMultiIconFile(1));

    OpenPass("shortitems.dll", true);
    GroupDirHeader h;
    std::vector<GroupDirEntry> e;
    EXPECT_FALSE(ReadGroupDirectory(4, h, e));  // 102: shorter than its count
    // Records 1 and 2 give two items each. The list still held 3 from the first library, and the
    // next line shows that each count starts it afresh.
    EXPECT_EQ(CountGroupItems(&unreadable), 4); // and 101's fifth image shorter than its header
    EXPECT_EQ(unreadable, (std::vector<int32_t>{3, 4}));
    ASSERT_TRUE(ReadGroupDirectory(3, h, e));
    std::vector<uint8_t> img;
    // The 20 bytes are read without complaint; it is the size check below that refuses them, as a
    // bitmap header alone takes 40.
    ASSERT_EQ(ReadGroupItemImage(3, e[4], img), 20);
    int32_t w, hh, bpp;
    EXPECT_FALSE(ItemSizeOf(e[4], img, w, hh, bpp)); // shorter than its header
    EXPECT_FALSE(BuildGroupMultiIconFile(3));
    OpenPass("shortitems.dll", false, false);
    ItemImage cur;
    EXPECT_FALSE(FormIndividualFile(1, cur)); // shorter than its hotspot

    // No counts are expected of these two files. The point is that they load, and that counting
    // and building come to an end on them.
    for (const char *file : {"looping.dll", "truncated.dll"}) {
        OpenPass(file, true);
        CountGroupItems();
        for (int32_t n = 1; n <= RecordCount(); ++n)
            BuildGroupMultiIconFile(n);
    }
}

// Each kind of damage fails only the groups it reaches; the others count their items.
TEST_F(LibraryTest, GroupCountKeepsTheGroupsThatReadAndNamesTheOthers) {
    using libtest::Damage;
    // Expected items are 16 less those of the groups lost: 6 when the ten-image group 3 fails, 14
    // when a group of two does.
    const struct {
        Damage damage;
        int32_t items;
        std::vector<int32_t> unreadable;
    } cases[] = {
        {Damage::CutInHalf, 0, {1, 2, 3, 4}},
        {Damage::IconPastEnd, 6, {3}},
        {Damage::HugeGroupSize, 14, {1}},
        {Damage::LyingCount, 14, {4}},
        {Damage::MissingItem, 14, {2}},
        {Damage::ShortItem, 14, {4}},
        {Damage::EveryGroupMissing, 0, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.damage));
        ReleaseLibrary();
        // The module is put in place from memory, so the flags and the enumeration that OpenPass
        // would handle are done by hand here.
        gResModule = sys::PeModule::FromBytes(libtest::DamagedLibrary(c.damage));
        ASSERT_TRUE(gResModule);
        gResIconsOption = gResGroupPass = true;
        gResIndividualPass = false;
        EnumResourceTypesA(gResModule.get());
        // All four records are listed even where the data of the groups cannot be read; damage
        // shows only when the items are counted.
        ASSERT_EQ(RecordCount(), 4);
        // The 77 is a leftover that must be gone after the count, also when no group fails.
        std::vector<int32_t> unreadable{77};
        EXPECT_EQ(CountGroupItems(&unreadable), c.items);
        EXPECT_EQ(unreadable, c.unreadable);
    }

    // The records left out are named (with the language where a name repeats) and dropped; the
    // later records move up.
    OpenPass("icons64.dll", true);
    EXPECT_EQ(RecordNamesText({1, 2, 3, 4}, 20), "APPICON, 101 (1031), 101 (1033), 102");
    // The second argument limits how many names are given; "..." stands for the rest.
    EXPECT_EQ(RecordNamesText({1, 2, 3, 4}, 2), "APPICON, 101 (1031), ...");
    EXPECT_EQ(RecordNamesText({9}, 20), "");
    // Old records 2 and 4 become 1 and 2, so record numbers kept from before a drop no longer fit.
    DropRecords({1, 3});
    EXPECT_EQ(Records(), (QStringList{"14/101/1031", "14/102/1033"}));
    EXPECT_EQ(CountGroupItems(), 4);
    EXPECT_EQ(SeekIconIndexInGroup(2, 32, 32, 32), 1);

    // A library taken aside comes back whole, whatever was mapped meanwhile.
    LibraryState kept = TakeLibrary();
    EXPECT_FALSE(gResModule);
    EXPECT_EQ(RecordCount(), 0);
    OpenPass("icons32.dll", false);
    RestoreLibrary(std::move(kept));
    EXPECT_EQ(Records(), (QStringList{"14/101/1031", "14/102/1033"}));
    // The pass in between had set this flag to false, so the flags are restored along with the
    // records.
    EXPECT_TRUE(gResGroupPass);
    EXPECT_EQ(CountGroupItems(), 4);
}

TEST_F(LibraryTest, SavingListedIndividualsAndGroupItemsCountsTheFilesWritten) {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/";
    // An old, larger file of the same name is replaced whole.
    ASSERT_TRUE(sys::WriteFileAtomic(folder + "Ref0004_16x16_8.ico", std::vector<uint8_t>(50000, 9)));
    OpenPass("icons64.dll", false);
    // Two files for three numbers: the return value counts files written. A bitmap's name carries
    // its bit depth, a PNG's does not.
    EXPECT_EQ(SaveListedIndividuals(folder, {4, 10, 99}, true), 2); // 99 is no record
    QDir d(tmp.path());
    EXPECT_EQ(d.entryList(QDir::Files), (QStringList{"Ref0004_16x16_8.ico", "Ref0010_256x256.png"}));
    auto ico = sys::ReadFileBytes(folder + "Ref0004_16x16_8.ico");
    ASSERT_TRUE(ico);
    // 1384 is 40 for the header, 1024 for the colours, 256 pixels and a 64-byte mask; nothing of
    // the old 50,000 bytes remains.
    EXPECT_EQ(ico->size(), 22u + 1384u);
    auto png = sys::ReadFileBytes(folder + "Ref0010_256x256.png");
    ASSERT_TRUE(png);
    EXPECT_TRUE(IsPNGImage(*png));
    EXPECT_EQ(png->size(), 15455u);

    OpenPass("icons64.dll", false, false);
    EXPECT_EQ(SaveListedIndividuals(folder, {1}, false), 1);
    EXPECT_TRUE(QFile::exists(folder + "Ref0001_32x32_1.cur"));

    // Only an .ico ending is cut, in upper or lower case; other endings stay part of the base
    // name.
    EXPECT_EQ(SeparateSaveBaseName("/x/icons.ICO"), "/x/icons");
    EXPECT_EQ(SeparateSaveBaseName("/x/icons.png"), "/x/icons.png");
    OpenPass("icons64.dll", true);
    int32_t skipped = 0, failed = 0;
    EXPECT_EQ(SaveGroupItemsSeparately(3, folder + "icons", skipped, failed), 10);
    EXPECT_EQ(skipped + failed, 0);
    // Names are built from the base, width, height, bit depth and item index, so items of equal
    // size do not overwrite each other.
    EXPECT_TRUE(QFile::exists(folder + "icons_016x016_4_0.ico"));
    EXPECT_TRUE(QFile::exists(folder + "icons_032x032_8_4.ico"));
    EXPECT_TRUE(QFile::exists(folder + "icons_256x256_9.png"));
    if (QStandardPaths::findExecutable("icotool").isEmpty())
        return;
    EXPECT_TRUE(
        icotest::ListsOptions(RunTool("icotool", {"-l", folder + "Ref0004_16x16_8.ico"}),
                              "--icon --index=1 --width=16 --height=16 --bit-depth=8 --palette-size=256"));
    EXPECT_TRUE(
        icotest::ListsOptions(RunTool("icotool", {"-l", folder + "Ref0001_32x32_1.cur"}),
                              "--cursor --index=1 --width=32 --height=32 --bit-depth=1 --palette-size=2 "
                              "--hotspot-x=5 --hotspot-y=7"));
    EXPECT_TRUE(
        icotest::ListsOptions(RunTool("icotool", {"-l", folder + "icons_048x048_32_8.ico"}),
                              "--icon --index=1 --width=48 --height=48 --bit-depth=32 --palette-size=0"));
}

TEST_F(LibraryTest, SavingFromADamagedLibraryWritesNoPartialFile) {
    QTemporaryDir tmp;
    OpenPass("pastend.dll", true);
    int32_t skipped = 0, failed = 0;
    // Unlike the multi-image file, which needs every item, separate saving goes on past the bad
    // ones and writes the other eight.
    EXPECT_EQ(SaveGroupItemsSeparately(3, tmp.path() + "/g", skipped, failed), 8);
    EXPECT_EQ(failed, 2);                     // the two images past the end
    EXPECT_FALSE(BuildGroupMultiIconFile(3)); // so the multi-image save writes nothing
    OpenPass("pastend.dll", false);
    EXPECT_EQ(SaveListedIndividuals(tmp.path() + "/", {1, 2, 3}, true), 1);
}

// Groups whose directories name one icon resource hundreds or thousands of times. A group reads
// while the pictures of its items stay within the program's 25,000,000 pixels (381 of 256 x 256, not
// 382) and their bytes within those pixels' 100,000,000 at 32 bits; beyond that it is left out and
// no save builds it. The size counted is the one the item's own header states, whatever its entry
// says.
TEST_F(LibraryTest, AGroupWhosePicturesPassThePictureLimitCountsAsUnreadable) {
    // One 256 x 256 picture has 65,536 pixels: 381 make 24,969,216, under the limit, and 382 make
    // 25,034,752, over it.
    const libtest::IconItem png = libtest::SolidPNGItem(), small = libtest::ItemsOf(kDir + "small.ico")[0];
    ASSERT_EQ(small.entry.bWidth, 16);
    libtest::IconItem says16 = png;
    says16.entry.bWidth = says16.entry.bHeight = 16;
    // The PNG followed by 300 KB that no decoder reads: 381 of them make a file of 114 MB.
    libtest::IconItem padded = png;
    // 381 times 300,000 is already 114,300,000 bytes and breaks the byte limit with the pixels
    // still in range. 330 times gives 99,000,000 plus the PNGs themselves.
    padded.bytes.resize(png.bytes.size() + 300000);

    const struct {
        const char *name;
        // A reference, so the items above must outlive this table and keep their bytes unchanged
        // while it is used.
        const libtest::IconItem &item;
        uint16_t id;
        int32_t count;
        bool reads;
    } groups[] = {
        {"381 PNGs, the limit's worth", png, 1, 381, true},
        {"382 PNGs", png, 1, 382, false},
        {"4096 PNGs", png, 1, 4096, false},
        {"32767 PNGs", png, 1, 32767, false},
        {"382 PNGs whose entries say 16 x 16", says16, 1, 382, false},
        {"32767 bitmaps of 16 x 16", small, 2, 32767, true},
        {"381 PNGs of 300 KB", padded, 3, 381, false},
        {"330 PNGs of 300 KB, a file under 100 MB", padded, 3, 330, true},
    };
    QTemporaryDir tmp;
    std::vector<libtest::RawResource> resources{{3, 1, png.bytes}, {3, 2, small.bytes}, {3, 3, padded.bytes}};
    // Group ids rise from 1 in table order, so table row g is listed as record g + 1. The loop
    // below depends on it.
    for (size_t g = 0; g < std::size(groups); ++g)
        resources.push_back(
            {14, uint16_t(g + 1), libtest::GroupNaming(groups[g].item, groups[g].id, groups[g].count)});
    const QString lib = libtest::MakeResourceLibrary(tmp.path(), resources);
    if (lib.isEmpty())
        GTEST_SKIP() << "windres and ld of binutils-mingw-w64 are needed";
    ReleaseLibrary();
    gResIconsOption = gResGroupPass = true;
    gResIndividualPass = false;
    ASSERT_TRUE(LoadLibraryAsDataFile(lib));
    EnumResourceTypesA(gResModule.get());
    ASSERT_EQ(RecordCount(), int32_t(std::size(groups)));
    std::vector<int32_t> unreadable;
    EXPECT_EQ(CountGroupItems(&unreadable), 381 + 32767 + 330);
    EXPECT_EQ(unreadable, (std::vector<int32_t>{2, 3, 4, 5, 7}));
    for (size_t g = 0; g < std::size(groups); ++g) {
        SCOPED_TRACE(groups[g].name);
        const int32_t record = int32_t(g + 1);
        const auto file = BuildGroupMultiIconFile(record);
        if (groups[g].reads) {
            ASSERT_TRUE(file);
            // The library stores the image once, but the file repeats it for every entry, which is
            // why the limits matter: each entry costs 16 bytes plus the full image.
            EXPECT_EQ(file->size(), 6 + (16 + groups[g].item.bytes.size()) * size_t(groups[g].count));
            continue;
        }
        EXPECT_FALSE(file);
        int32_t skipped = 0, failed = 0;
        EXPECT_EQ(SaveGroupItemsSeparately(record, tmp.path() + "/apart", skipped, failed), 0);
    }
    // Refused groups leave no file at all, not even for the items that would fit within the limit.
    EXPECT_TRUE(QDir(tmp.path()).entryList({"apart*"}, QDir::Files).isEmpty());
}

TEST(LibraryLines, FormatsAndReading) {
    const QString g = ListLine(2, 8, false, 32, 32, true);
    // The colour count follows from the depth, 2 to the power 8 being 256; for a PNG the line has
    // its mark in that place.
    EXPECT_EQ(g, "Ref 0002  \t8 BPP\t256 - Color\t      032 x 032");
    EXPECT_EQ(ListLine(7, 32, true, 256, 256, false), "Ref 0007  \t32 BPP\t(..PNG..)\t    256 x 256");
    EXPECT_EQ(ItemDescription(1, false), "2 - Color");
    EXPECT_EQ(ItemDescription(24, false), "True-Color");
    int32_t n = 0, w = 0, h = 0;
    ASSERT_TRUE(ReadLineNumber(ListLine(123456, 4, false, 16, 16, false), n));
    EXPECT_EQ(n, 123456); // the whole number, past four digits
    ASSERT_TRUE(ReadLineSize(ListLine(40000, 4, false, 16, 48, false), w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 48);
    EXPECT_FALSE(ReadLineNumber("garbage", n));
    EXPECT_FALSE(ReadLineSize("Ref 0001", w, h));
    EXPECT_EQ(SwapLongBytes(0x11223344u), 0x44332211u);

    // Sizes are padded to three digits, so sorting them as text also sorts them by number. An
    // empty list and a single entry come back as they are.
    const std::pair<QStringList, QStringList> sorts[] = {
        {{"048 x 048", "016 x 016", "032 x 032"}, {"016 x 016", "032 x 032", "048 x 048"}},
        {{"b", "A", "a"}, {"A", "a", "b"}},
        {{"only"}, {"only"}},
        {{}, {}},
    };
    for (auto [in, out] : sorts)
        EXPECT_EQ(sortStrArrayOne(in), out);
}

TEST(LibraryPictures, PreBlendAndDrawing) {
    // A 1 x 1 32-bit one-image file: red at alpha 128 over white.
    std::vector<uint8_t> f;
    auto u16 = [&](uint16_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.push_back(uint8_t(v >> (8 * i)));
    };
    // The size covers the header, the one pixel and the mask; the 44 taken off below are the
    // 40-byte header and the 4-byte pixel already written.
    const int32_t bytes = CalcIconEntryBytesByBPP(32, 1, 1);
    u16(0), u16(1), u16(1);
    f.insert(f.end(), {1, 1, 0, 0});
    u16(1), u16(32), u32(uint32_t(bytes)), u32(22);
    // The header states height 2 for a picture 1 high, because an icon's bitmap counts its colour
    // rows and its mask rows together.
    u32(40), u32(1), u32(2), u16(1), u16(32), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
    // Byte order is blue, green, red, alpha.
    f.insert(f.end(), {0, 0, 255, 128});
    f.insert(f.end(), size_t(bytes - 44), 0);
    const auto before = f;
    auto pic = IconResourceToPicture(f, 0xFFFFFF);
    ASSERT_TRUE(pic);
    // The blending must work on a copy; the caller's bytes stay as they were.
    EXPECT_EQ(f, before);
    ASSERT_EQ(pic->DIBWidth(), 1);
    const uint8_t *p = pic->DIBBitsPtr();
    // Pre-blended to (127, 127, 255), then drawn with its alpha over white once more.
    EXPECT_EQ(p[2], 255);
    // The first blend gives blue 255 * 127 / 255 = 127. The second gives 127 * 128 / 255 + 127,
    // about 191; the margin of 2 allows for rounding.
    EXPECT_NEAR(p[0], 191, 2);
    EXPECT_FALSE(IconResourceToPicture({}, 0xFFFFFF));
    std::vector<uint8_t> junk(30, 7);
    EXPECT_FALSE(IconResourceToPicture(junk, 0xFFFFFF));
}

} // namespace
