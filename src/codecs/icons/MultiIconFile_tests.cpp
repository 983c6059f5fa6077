// The multi-image file model: files that icotool writes read as icotool lists them, the reader's
// refusals and its one question, and every rewrite (remove, insert, reorder, one-item file) read by
// icotool with the source items' pixels, in the contiguous layout whatever the layout read.
#include "codecs/icons/MultiIconFile.h"

#include "codecs/icons/clsICO_testkit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace icotest;

namespace {

// The hotspot stays -1 when icotool names none, so an icon's record differs from that of a cursor
// with its hotspot at 0, 0.
struct Listed {
    int32_t w = 0, h = 0, bits = 0, hx = -1, hy = -1;
    bool operator==(const Listed &) const = default;
};

// What `icotool -l` says of a file, one record per entry.
std::optional<std::vector<Listed>> IcotoolList(const QString &path) {
    const auto out = RunTool("icotool", {"-l", path});
    if (!out)
        return std::nullopt;
    std::vector<Listed> r;
    static const QRegularExpression kW("--width=(\\d+)"), kH("--height=(\\d+)"), kB("--bit-depth=(\\d+)"),
        kX("--hotspot-x=(\\d+)"), kY("--hotspot-y=(\\d+)");
    // Empty parts are skipped, because the newline at the end of the output would otherwise add a
    // record and upset the count.
    for (const QString &line : QString::fromUtf8(*out).split('\n', Qt::SkipEmptyParts)) {
        Listed l;
        // Leaves the default in place when the line does not have the option.
        auto num = [&](const QRegularExpression &re, int32_t &v) {
            const auto m = re.match(line);
            if (m.hasMatch())
                v = m.captured(1).toInt();
        };
        num(kW, l.w), num(kH, l.h), num(kB, l.bits), num(kX, l.hx), num(kY, l.hy);
        r.push_back(l);
    }
    return r;
}

// The pixels icotool extracts from entry `index` (1-based).
QImage IcotoolPixels(const QString &path, int index, const QString &outDir) {
    // The folder is emptied first, so a PNG left by an earlier call cannot be taken for this
    // entry's.
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    if (!RunTool("icotool", {"-x", "-i", QString::number(index), "-o", outDir, path}))
        return {};
    const auto files = QDir(outDir).entryList({"*.png"});
    if (files.size() != 1)
        return {};
    // Brought to one format, because QImage compares images of different formats as unequal even
    // when they show the same picture.
    return QImage(outDir + "/" + files.first()).convertToFormat(QImage::Format_ARGB32);
}

// ImageMagick's signature of the pixels of entry `index` (0-based). icotool lists such files but
// cannot extract the bitmap entries that follow a PNG entry, so ImageMagick checks the pixels there.
QString MagickSignature(const QString &path, int index) {
    // The index in brackets picks one image of the file. Width and height are printed beside the
    // hash of the pixels, so a difference in size shows in the text as well. A failed run gives an
    // empty string.
    const auto out =
        RunTool("convert", {QStringLiteral("%1[%2]").arg(path).arg(index), "-format", "%w %h %#", "info:"});
    return out ? QString::fromUtf8(*out) : QString();
}

// GoogleTest makes a new fixture for each test, and with it a new temporary folder, so tests can
// use the same file names without meeting each other's files. The folder is removed with the
// fixture.
class MultiIconFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString &name) const { return dir.filePath(name); }
    QString Write(const QString &name, const Bytes &b) {
        const QString p = Path(name);
        EXPECT_TRUE(WriteBytes(p, b));
        return p;
    }
    // A file of four images made by icotool: 1, 4, 8 and 32 bits, and a raw PNG of 48 x 48.
    QString IcotoolFile() {
        // A second call in the same test returns the file already made, so a test can ask for the
        // path wherever it needs it.
        const QString out = Path("made.ico");
        if (QFile::exists(out))
            return out;
        QStringList args = {"-c", "-o", out};
        const int sizes[] = {16, 24, 32, 40}, bits[] = {1, 4, 8, 32};
        for (int k = 0; k < 4; ++k) {
            const QString p = Path(QStringLiteral("s%1.png").arg(sizes[k]));
            EXPECT_TRUE(WriteBytes(p, PngData(
                                          sizes[k], sizes[k],
                                          [k](int32_t x, int32_t y) {
                                              // The first image is a checkerboard of black and
                                              // white, as 1 bit holds two colours. The others are
                                              // gradients whose blue part, 40, 80 or 120, tells
                                              // them apart.
                                              return k == 0 ? ((x + y) % 2 ? 0xFFFFFF : 0)
                                                            : Rgb(x * 6, y * 6, 40 * k);
                                          },
                                          [](int32_t x, int32_t) { return uint8_t(x < 3 ? 0 : 255); })));
            // The depth stands before the file it applies to. The transparent first three columns
            // in the picture give each item a mask that is not empty.
            args << "-b" << QString::number(bits[k]) << p;
        }
        const QString raw = Path("raw48.png");
        // The alpha runs from 0 to 47 x 5 = 235 across the picture, so this item has partial
        // transparency. Given last, it becomes item 4, the index the tests below rely on.
        EXPECT_TRUE(WriteBytes(raw, PngData(
                                        48, 48, [](int32_t x, int32_t y) { return Rgb(x * 5, 100, y * 5); },
                                        [](int32_t x, int32_t) { return uint8_t(x * 5); })));
        args << ("--raw=" + raw);
        EXPECT_TRUE(RunTool("icotool", args));
        return out;
    }
    // For reads that must not ask anything: a question fails the test and is answered No, so the
    // file is refused as well.
    static MultiIconFile::DiscrepancyQuestion Never() {
        return [](const QString &p) {
            ADD_FAILURE() << "unexpected question: " << p.toStdString();
            return false;
        };
    }
    QTemporaryDir dir;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// leave the test body itself. The semicolon comes from the place of use.
#define NEED_ICOTOOL()                                                                                       \
    if (!HaveTool("icotool"))                                                                                \
    GTEST_SKIP() << "icotool missing"

TEST_F(MultiIconFileTest, ReadsWhatIcotoolWritesAsIcotoolListsIt) {
    NEED_ICOTOOL();
    const QString f = IcotoolFile();
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(f, Never()));
    const auto listed = IcotoolList(f);
    ASSERT_TRUE(listed);
    // Must hold before the loop, which uses the same index for the model and the list.
    ASSERT_EQ(m.Count(), int32_t(listed->size()));
    EXPECT_EQ(m.mHeader.idType, 1);
    for (int32_t i = 0; i < m.Count(); ++i) {
        SCOPED_TRACE(i);
        const IconDirEntry &e = m.mEntries[size_t(i)];
        const Listed &l = (*listed)[size_t(i)];
        EXPECT_EQ(e.bWidth ? e.bWidth : 256, l.w);
        EXPECT_EQ(e.bHeight ? e.bHeight : 256, l.h);
        EXPECT_EQ(m.mItemBytes[size_t(i)].size(), e.dwBytesInRes);
        const bool png = MultiIconFile::IsPNGItem(m.mItemBytes[size_t(i)]);
        // IcotoolFile adds the raw PNG after four bitmaps, so index 4 is the PNG and the others
        // must not be taken for one.
        EXPECT_EQ(png, i == 4);
        if (png) {
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(MultiIconFile::PNGItemSize(m.mItemBytes[size_t(i)], w, h));
            EXPECT_EQ(w, 48u);
            EXPECT_EQ(h, 48u);
        } else {
            // Byte 14 of a bitmap header is the low byte of its bit count, the same byte the
            // reader uses.
            EXPECT_EQ(m.mItemBytes[size_t(i)][14], l.bits);
        }
    }
    // Read as is and written back unchanged, the file is the same bytes.
    EXPECT_EQ(m.FileBytes(), ReadBytes(f));
}

TEST_F(MultiIconFileTest, ReadsCursorsWithTheirHotspots) {
    NEED_ICOTOOL();
    const QString a = Path("c32.png"), b = Path("c48.png"), out = Path("made.cur");
    ASSERT_TRUE(WriteBytes(a, PngData(
                                  32, 32, [](int32_t x, int32_t) { return Rgb(x * 8, 0, 0); },
                                  [](int32_t, int32_t) { return uint8_t(255); })));
    ASSERT_TRUE(WriteBytes(b, PngData(
                                  48, 48, [](int32_t, int32_t y) { return Rgb(0, y * 5, 0); },
                                  [](int32_t, int32_t) { return uint8_t(255); })));
    // The four hotspot numbers 3, 7, 20 and 30 all differ, so x and y exchanged, or the two
    // entries exchanged, would show.
    ASSERT_TRUE(RunTool("icotool", {"-c", "--cursor", "-o", out, "-X", "3", "-Y", "7", "-b", "8", a, "-X",
                                    "20", "-Y", "30", "-b", "32", b}));
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(out, Never()));
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.mHeader.idType, 2);
    EXPECT_EQ(m.mEntries[0].wPlanes, 3);
    EXPECT_EQ(m.mEntries[0].wBitCount, 7);
    EXPECT_EQ(m.mEntries[1].wPlanes, 20);
    EXPECT_EQ(m.mEntries[1].wBitCount, 30);

    // Its one-item file keeps the hotspot and is a cursor file as icotool sees it.
    const QString one = Path("one.cur");
    ASSERT_TRUE(m.SaveItemToSingleFile(1, one, true));
    const Bytes bytes = ReadBytes(one);
    ASSERT_EQ(bytes.size(), 22 + m.mItemBytes[1].size());
    // Byte 18 is the low byte of the entry's offset field: 6 bytes of header and 12 into the
    // entry.
    EXPECT_EQ(bytes[18], 22);
    const auto listed = IcotoolList(one);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    // The depth listed is 32 although the entry's bit count field holds the hotspot's 30: in a
    // cursor file the depth has to come from the item itself.
    EXPECT_EQ((*listed)[0], (Listed{48, 48, 32, 20, 30}));
}

// A bitmap item of 8 x 8 at 32 bits (40 + 8 * 32 + 8 * 4 = 328 bytes).
DirEntry Bmp32(uint8_t size = 8) {
    BmpEntry b;
    b.w = b.h = size;
    b.bpp = 32;
    b.pixel = [](int32_t x, int32_t y) { return uint32_t(Rgb(x * 20, y * 20, 90)); };
    return Entry(b);
}

TEST_F(MultiIconFileTest, RefusesDamagedFiles) {
    const Bytes good = IconFile(1, {Bmp32(), Bmp32()});
    // Each case edits its own copy of the good file, so it has one fault and the cases do not
    // affect each other.
    auto with = [&](const std::function<void(Bytes &)> &edit) {
        Bytes b = good;
        edit(b);
        return b;
    };
    // Writes a little-endian number. Entry k starts at 6 + 16 x k, with its byte count 8 bytes in
    // and its offset 12 bytes in, which gives the positions used in the cases.
    auto put32 = [](Bytes &b, size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    Bytes png = PngData(
        8, 8, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return uint8_t(255); });
    // Byte 12 is the first letter of the chunk type, after 8 signature bytes and 4 of length. The
    // item still starts like a PNG, so it is refused by IsPNGItem and not taken for a bitmap.
    Bytes notIHDR = png;
    notIHDR[12] = 'X';
    DirEntry badPng;
    badPng.w = badPng.h = 8;
    badPng.data = notIHDR;
    DirEntry other = badPng;
    // Four bytes of 0x7F read as 2,139,062,143: above 100, so not a bitmap, and without the PNG
    // signature.
    other.data = Bytes(40, 0x7F);
    DirEntry tiny = badPng;
    // Ten bytes: header size 40, width 8 and half of the height. The range check passes and the
    // pixel count is 0, so it is the read of the bit count at byte 14 that refuses it.
    tiny.data = {40, 0, 0, 0, 8, 0, 0, 0, 16, 0};

    // Two entries end at byte 38, so 30 bytes cut the second one in half. Setting byte 5 to 0x80
    // makes the count word 0x8002, which is -32766 when read as signed.
    const struct {
        const char *name;
        Bytes bytes;
    } cases[] = {
        {"shorter than the header", Bytes{0, 0, 1}},
        {"count 0", with([](Bytes &b) { b[4] = 0; })},
        {"count of 32768 or more", with([](Bytes &b) { b[5] = 0x80; })},
        {"type 0", with([](Bytes &b) { b[2] = 0; })},
        {"type 3", with([](Bytes &b) { b[2] = 3; })},
        {"entries cut short", Bytes(good.begin(), good.begin() + 30)},
        {"an item cut short", Bytes(good.begin(), good.end() - 1)},
        {"offset past the end", with([&](Bytes &b) { put32(b, 6 + 16 + 12, uint32_t(good.size()) + 5); })},
        {"offset far past the end", with([&](Bytes &b) { put32(b, 6 + 12, 0xFFFFFFF0u); })},
        {"byte count past the end", with([&](Bytes &b) { put32(b, 6 + 8, 0xFFFFFFFFu); })},
        {"byte count 0", with([&](Bytes &b) { put32(b, 6 + 16 + 8, 0); })},
        {"PNG signature without IHDR", IconFile(1, {Bmp32(), badPng})},
        {"an item of no known kind", IconFile(1, {other})},
        {"a bitmap item too short for its bit count", IconFile(1, {tiny})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MultiIconFile m;
        // With Never, a case also fails if the file is refused through the question and not by a
        // check of the reader.
        EXPECT_FALSE(m.ReadFromBytes(c.bytes, Never()));
        EXPECT_TRUE(m.Empty());
        // Several cases are refused after the header has been stored, so this shows that the count
        // is cleared again.
        EXPECT_EQ(m.mHeader.idCount, 0);
    }
    MultiIconFile m;
    EXPECT_FALSE(m.ReadIconFileDirectory(Path("missing.ico"), Never()));
}

TEST_F(MultiIconFileTest, EntriesSharingBytesCannotAskForHugeAmountsOfMemory) {
    // 30,000 entries pointing at the same 64 KB: 1.9 GB if each were copied.
    const size_t n = 30000, item = 65536;
    io::ByteWriter w;
    w.u16le(0), w.u16le(1), w.u16le(uint16_t(n));
    for (size_t i = 0; i < n; ++i) {
        w.u8(0), w.u8(0), w.u8(0), w.u8(0), w.u16le(1), w.u16le(32);
        w.u32le(uint32_t(item));
        // Every entry names offset 480,006, right after the directory. The reader's limit of
        // 100,000,000 bytes is passed at the 1,526th entry: 1,526 x 65,536 = 100,007,936.
        w.u32le(uint32_t(6 + 16 * n));
    }
    // The item begins like a bitmap header but states a size of 0 x 0. It therefore adds nothing
    // to the pixel total, and the refusal has to come from the total of the bytes.
    w.u32le(40);
    w.fill(0, item - 4);
    MultiIconFile m;
    EXPECT_FALSE(m.ReadFromBytes(w.buffer(), Never()));
    EXPECT_TRUE(m.Empty());
}

// An icon or cursor file whose n entries all name one item, stored once.
Bytes Naming(const Bytes &inItem, int32_t n, uint8_t inSide, uint16_t inBits, uint16_t inType = 1) {
    // Each entry states the item's byte count and the offset 6 + 16 x n, the end of the directory.
    // Only the first one carries the data, so the bytes are stored once and the file stays small.
    std::vector<DirEntry> entries(
        size_t(n), DirEntry{inSide, inSide, 0, 1, inBits, {}, int32_t(inItem.size()), 6 + 16 * n});
    entries[0].data = inItem;
    return IconFile(inType, entries);
}

TEST_F(MultiIconFileTest, EntriesNamingOneItemStayWithinThePictureLimit) {
    // An item counts the pixels its own header states, at most an icon item's 256 x 256.
    const Bytes png = PngData(
        256, 256, [](int32_t, int32_t) { return Rgb(200, 30, 40); },
        [](int32_t, int32_t) { return uint8_t(255); });
    BmpEntry b;
    b.w = b.h = 16, b.bpp = 8, b.palette = {Rgb(255, 0, 0)};
    const Bytes bitmap = Entry(b).data;
    Bytes huge = bitmap; // a header stating 16000 x 16000
    // In little-endian order the width is 0x3E80 = 16000 and the height 0x7D00 = 32000, twice the
    // picture's because the mask rows are counted in. Both sides are then limited to 256, hence
    // the 65536 below.
    huge[4] = 0x80, huge[5] = 0x3E, huge[8] = 0x00, huge[9] = 0x7D;
    EXPECT_EQ(MultiIconFile::ItemPixels(png), 65536);
    EXPECT_EQ(MultiIconFile::ItemPixels(bitmap), 256);
    EXPECT_EQ(MultiIconFile::ItemPixels(huge), 65536);
    // Six bytes end inside the width, so no size can be read and the item counts as nothing.
    EXPECT_EQ(MultiIconFile::ItemPixels(Bytes(6, 0)), 0);

    // 381 pictures of 256 x 256 are the program's 25,000,000 pixels' worth; 382 and more are refused
    // before any item is copied, whatever the entries say of their size; 32767 of 16 x 16 read.
    const struct {
        const char *name;
        Bytes file;
        int32_t count; // 0: refused
    } cases[] = {
        {"381 PNG entries", Naming(png, 381, 0, 32), 381},
        {"382 PNG entries", Naming(png, 382, 0, 32), 0},
        {"32767 PNG entries of a cursor", Naming(png, 32767, 0, 32, 2), 0},
        {"382 PNG entries saying 16 x 16", Naming(png, 382, 16, 32), 0},
        {"32767 bitmap entries of 16 x 16", Naming(bitmap, 32767, 16, 8), 32767},
    };
    // 381 x 65,536 = 24,969,216 pixels stay within 25,000,000, while 382 x 65,536 = 25,034,752 do
    // not. 32,767 bitmaps of 256 pixels come to 8,388,352. The entries saying 16 x 16 are refused
    // all the same, because the pixels are counted from the PNG's own header.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MultiIconFile m;
        EXPECT_EQ(m.ReadFromBytes(c.file, Never()), c.count > 0);
        // A refused file leaves an empty model, so the count of 0 holds for those cases too.
        EXPECT_EQ(m.Count(), c.count);
    }
}

TEST_F(MultiIconFileTest, ByteCountsAreMeasuredAndTheDiscrepancyIsAskedOnce) {
    // 65 x 65 at 32 bits measures exactly: 40 + 65 * 4 * 65 + 12 * 65 = 17,720 bytes.
    MultiIconFile m;
    // A mask row of 65 bits takes three 32-bit words, hence the 12 bytes a row. A side that is no
    // multiple of 32 brings the padding into the measure.
    ASSERT_TRUE(m.ReadFromBytes(IconFile(1, {Bmp32(65)}), Never()));
    EXPECT_EQ(m.mEntries[0].dwBytesInRes, 17720u);

    // A 2-bit item of its right size with colour count 0 is measured as a 24-bit item.
    BmpEntry two;
    two.w = two.h = 16;
    two.bpp = 2;
    DirEntry d2 = Entry(two, 1, 0);
    // Header 40, four palette colours of 4 bytes, then 16 rows of 4 bytes for the colours and as
    // many for the mask: 184 bytes.
    ASSERT_EQ(d2.data.size(), 40 + 16 + 16 * 4 + 16 * 4u);
    // The right item comes first, so the prompt must name index 1. The doubtful one stands twice,
    // so a second question would be noticed.
    const Bytes file = IconFile(1, {Bmp32(), d2, d2});
    std::vector<QString> asked;
    auto answer = [&](bool yes) {
        // The answer is captured by value, as the parameter is gone once the outer function
        // returns; the list is captured by reference so that the test sees the prompts.
        return [&asked, yes](const QString &p) {
            asked.push_back(p);
            return yes;
        };
    };
    // The answer No empties a model that still held the file read above.
    ASSERT_FALSE(m.ReadFromBytes(file, answer(false)));
    EXPECT_TRUE(m.Empty());
    ASSERT_EQ(asked.size(), 1u);
    // At 24 bits a row takes 16 x 3 = 48 bytes and there is no palette, so 872 bytes are expected
    // against the 184 coded.
    const int32_t as24 = 40 + 16 * 48 + 16 * 4;
    EXPECT_EQ(asked[0],
              QStringLiteral("Discrepancy found in coded figure in icon directory entry.\r\n(Index 1   %1 "
                             "coded as %2)\r\n\r\nProceed still?\r\n")
                  .arg(as24)
                  .arg(d2.data.size()));
    asked.clear();
    ASSERT_TRUE(m.ReadFromBytes(file, answer(true)));
    EXPECT_EQ(asked.size(), 1u); // the second discrepancy is not asked about
    // The third item is kept although it was not tested.
    EXPECT_EQ(m.Count(), 3);
}

// A file whose items lie in reverse order with gaps between them, made from icotool's file.
Bytes ScrambledCopy(const MultiIconFile &src) {
    const size_t n = src.mEntries.size();
    io::ByteWriter w;
    w.u16le(0), w.u16le(src.mHeader.idType), w.u16le(uint16_t(n));
    std::vector<uint32_t> offsets(n);
    // Seven filler bytes follow the directory and thirteen follow each item. With items of 100 and
    // 200 bytes the directory ends at 38, item 1 starts at 45 and item 0 at 45 + 200 + 13 = 258.
    uint32_t at = uint32_t(6 + 16 * n) + 7;
    // The test comes before the decrement, so k runs from n - 1 down to 0 without wrapping below
    // zero.
    for (size_t k = n; k-- > 0;) {
        offsets[k] = at;
        at += src.mEntries[k].dwBytesInRes + 13;
    }
    for (size_t i = 0; i < n; ++i) {
        const IconDirEntry &e = src.mEntries[i];
        w.u8(e.bWidth), w.u8(e.bHeight), w.u8(e.bColorCount), w.u8(e.bReserved);
        w.u16le(e.wPlanes), w.u16le(e.wBitCount), w.u32le(e.dwBytesInRes), w.u32le(offsets[i]);
    }
    w.fill(0xEE, 7);
    // Has to go in the same order and with the same gaps as the loop that computed the offsets, or
    // the entries would point at the wrong bytes.
    for (size_t k = n; k-- > 0;) {
        w.bytes(src.mItemBytes[k]);
        w.fill(0xEE, 13);
    }
    return w.buffer();
}

TEST_F(MultiIconFileTest, RewritesOfAScrambledFileAreContiguousAndKeepEveryItemsPixels) {
    NEED_ICOTOOL();
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick missing";
    const QString made = IcotoolFile();
    MultiIconFile orig;
    ASSERT_TRUE(orig.ReadIconFileDirectory(made, Never()));
    const QString f = Write("scrambled.ico", ScrambledCopy(orig));
    std::vector<QString> pixels;
    for (int i = 0; i < orig.Count(); ++i) {
        pixels.push_back(MagickSignature(made, i));
        // An empty signature means that ImageMagick failed; two failures would otherwise compare
        // as equal pixels later on.
        ASSERT_FALSE(pixels.back().isEmpty());
    }

    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(f, Never()));
    ASSERT_EQ(m.mItemBytes, orig.mItemBytes);
    // Shows that the file read is really out of order, so the contiguous layout after the first
    // step is the work of the rewrite.
    EXPECT_FALSE(m.IsContiguous());

    // Each change rewrites the file; what icotool then lists, and the pixels ImageMagick reads, are
    // the source items in the expected order.
    struct Step {
        const char *name;
        // Applied to the model that the step before left, so the expected sources build up from
        // step to step.
        std::function<bool(MultiIconFile &)> change;
        std::vector<int> sources; // 0-based items of the icotool file, in the new order
    };
    // Removing item 1 leaves 0, 2, 3, 4. The order {3, 0, 2, 1} means positions in that list, not
    // source items, and so gives 4, 0, 3, 2. Position 5 in the last step equals the count and
    // appends.
    const Step steps[] = {
        {"remove the second", [](MultiIconFile &x) { return x.RemoveItem(1); }, {0, 2, 3, 4}},
        {"reorder",
         [](MultiIconFile &x) {
             return x.Reorder({3, 0, 2, 1});
         },
         {4, 0, 3, 2}},
        {"insert the removed one at the front",
         [&](MultiIconFile &x) { return x.InsertItem(0, orig.mEntries[1], orig.mItemBytes[1]); },
         {1, 4, 0, 3, 2}},
        {"append a copy of the PNG",
         [&](MultiIconFile &x) { return x.InsertItem(5, orig.mEntries[4], orig.mItemBytes[4]); },
         {1, 4, 0, 3, 2, 4}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.change(m));
        ASSERT_TRUE(m.IsContiguous());
        ASSERT_TRUE(m.WriteMultiItemFile(f));
        MultiIconFile back;
        ASSERT_TRUE(back.ReadIconFileDirectory(f, Never()));
        ASSERT_TRUE(back.IsContiguous());
        EXPECT_EQ(back.FileBytes(), ReadBytes(f));
        const auto listed = IcotoolList(f);
        ASSERT_TRUE(listed);
        // Must hold before the loop, which takes one expected source for each listed entry.
        ASSERT_EQ(listed->size(), s.sources.size());
        for (size_t i = 0; i < s.sources.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(MagickSignature(f, int(i)), pixels[size_t(s.sources[i])]);
        }
        // The next step starts from what was read back from the disk, so an error in writing or
        // reading would carry on into it.
        m = back;
    }
    // The model now holds six items: index 9 and position 7 are out of range. The order has the
    // right length, so it is the repeated 0 that refuses it, and the last call brings no bytes.
    EXPECT_FALSE(m.RemoveItem(9));
    EXPECT_FALSE(m.InsertItem(7, orig.mEntries[0], orig.mItemBytes[0]));
    EXPECT_FALSE(m.Reorder({0, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(m.InsertItem(0, orig.mEntries[0], {}));
}

TEST_F(MultiIconFileTest, OneItemFilesHoldTheItemAtOffset22WithTheTypeOfTheName) {
    NEED_ICOTOOL();
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(IcotoolFile(), Never()));
    // One item of each kind: 2 is the 8-bit bitmap of 32 x 32, 4 the raw PNG.
    for (int32_t i : {2, 4}) {
        SCOPED_TRACE(i);
        const QString one = Path(QStringLiteral("one%1.ico").arg(i));
        ASSERT_TRUE(m.SaveItemToSingleFile(i, one, false));
        const Bytes b = ReadBytes(one);
        ASSERT_EQ(b.size(), 22 + m.mItemBytes[size_t(i)].size());
        // Three little-endian words: reserved 0, type 1, count 1.
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{0, 0, 1, 0, 1, 0}));
        EXPECT_EQ(Bytes(b.begin() + 22, b.end()), m.mItemBytes[size_t(i)]);
        // icotool counts entries from 1, the model from 0.
        EXPECT_EQ(IcotoolPixels(one, 1, Path("o")), IcotoolPixels(IcotoolFile(), i + 1, Path("p")));
    }
    // Byte 2 is the low byte of the type word. The file read is an icon file, so the 2 comes from
    // the argument alone.
    EXPECT_EQ(m.SingleItemBytes(1, true)[2], 2);
    // Five items end at index 4, so 5 is the first index out of range.
    EXPECT_TRUE(m.SingleItemBytes(5, false).empty());
}

TEST_F(MultiIconFileTest, AFailedWriteLeavesTheOldFile) {
    const Bytes old = IconFile(1, {Bmp32(), Bmp32(16)});
    const QString f = Write("ro.ico", old);
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(f, Never()));
    ASSERT_TRUE(m.RemoveItem(0));
    // On POSIX systems a rename can replace a read-only file, since the folder's permissions
    // decide. The test therefore expects WriteFileAtomic to turn such a target down itself.
    QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_FALSE(m.WriteMultiItemFile(f));
    EXPECT_EQ(ReadBytes(f), old);
    EXPECT_FALSE(m.WriteMultiItemFile(Path("no/such/folder/x.ico")));
    MultiIconFile empty;
    // An empty model is refused before any file is opened, so none may appear under that name.
    EXPECT_FALSE(empty.WriteMultiItemFile(Path("empty.ico")));
    EXPECT_FALSE(QFile::exists(Path("empty.ico")));
}

TEST_F(MultiIconFileTest, PNGSizesAreTheFull32BitValues) {
    Bytes png = PngData(
        8, 8, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return uint8_t(255); });
    // 65,792 = 0x10100 wide: its low 16 bits read 256.
    png[16] = 0, png[17] = 1, png[18] = 1, png[19] = 0;
    // Bytes 16 to 19 hold the width, high byte first: 65,536 + 256. The chunk's checksum no longer
    // fits the changed bytes, but PNGItemSize does not look at it.
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(MultiIconFile::PNGItemSize(png, w, h));
    EXPECT_EQ(w, 65792u);
    EXPECT_EQ(h, 8u);
    // Twenty bytes hold the signature, the chunk type and the width but not the height: enough for
    // IsPNGItem, too few for a size.
    EXPECT_FALSE(MultiIconFile::PNGItemSize(Bytes(png.begin(), png.begin() + 20), w, h));
}

} // namespace
