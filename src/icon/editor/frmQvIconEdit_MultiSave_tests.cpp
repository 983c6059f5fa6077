// The byte-level rewrites of multi-image icon and cursor files: what icotool lists afterwards, every
// carried-over image byte for byte, the refusals and their messages, the two File menu actions
// through a stand-in of the multi-image window, and appending a cursor to a cursor file.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"

#include "app/WindowRegistry.h"
#include "icon/editor/IconMultiPreview.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

namespace icontest {
namespace {

// The directory and the raw image bytes of one icon or cursor file. entries[i] and items[i] belong
// together by directory index, wherever the image lies in the file, so tests can compare images
// without regard to their storage order.
struct RawFile {
    uint16_t reserved = 0, type = 0;
    struct Entry {
        // Bytes 8 to 11 of these are the image size, so comparing whole fields compares the size
        // too. Tests that expect only dimensions, colour count and planes or hotspot take left(8).
        QByteArray fields; // the first 12 bytes of the entry
        uint32_t size = 0, offset = 0;
    };
    std::vector<Entry> entries;
    std::vector<QByteArray> items;
};

// Reads little-endian: bytes 46 00 00 00 give 70. The cast to uint8_t comes first because a plain
// char of 0x80 or more may be negative and would smear its sign over the higher bytes. The caller
// must make sure that at + 3 is still inside b.
uint32_t u32(const QByteArray &b, int at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const QByteArray &b, int at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// A file that cannot be opened reads as empty, the same as a file of no bytes.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Expects a complete header and directory and checks neither the type nor the offsets, so it is
// meant for good fixtures and for files the editor has written. Entry i starts at 6 + 16 x i; for
// entry 1 that puts the size at byte 30 and the offset at byte 34.
RawFile parse(const QByteArray &b) {
    RawFile r;
    r.reserved = u16(b, 0);
    r.type = u16(b, 2);
    const int n = u16(b, 4);
    for (int i = 0; i < n; ++i) {
        RawFile::Entry e;
        e.fields = b.mid(6 + 16 * i, 12);
        e.size = u32(b, 6 + 16 * i + 8);
        e.offset = u32(b, 6 + 16 * i + 12);
        r.entries.push_back(e);
        // Cutting by the stored offset puts the images in directory order whatever their order in
        // the file. mid() returns fewer bytes when the range runs past the end.
        r.items.push_back(b.mid(int(e.offset), int(e.size)));
    }
    return r;
}

// The file with its images stored in the order given and gap bytes before each.
QByteArray build(const RawFile &r, const std::vector<int> &storeOrder, int gap) {
    // storeOrder must name each directory index exactly once: an index left out would keep offset
    // 0 and its image would be missing from the body.
    const int n = int(r.entries.size());
    QByteArray head(6 + 16 * n, '\0');
    // Type and count fill just the low byte of their 16-bit fields and the high byte stays zero,
    // which is enough for the small files built here.
    head[2] = char(r.type);
    head[4] = char(n);
    QByteArray body;
    std::vector<uint32_t> offsets(static_cast<size_t>(n));
    for (int k : storeOrder) {
        body += QByteArray(gap, '\x5A');
        // Taken after the gap is appended and before the image is, so it points at the image
        // itself. With three images, order {2, 0, 1} and gap 7, the head is 54 bytes and image 2
        // starts at 61.
        offsets[size_t(k)] = uint32_t(head.size() + body.size());
        body += r.items[size_t(k)];
    }
    for (int i = 0; i < n; ++i) {
        // The copied fields include the old size; the loop below overwrites it with the real
        // length of the item, so that an exchanged item still gets a matching entry.
        head.replace(6 + 16 * i, 12, r.entries[size_t(i)].fields);
        for (int s = 0; s < 4; ++s) {
            head[6 + 16 * i + 8 + s] = char(r.items[size_t(i)].size() >> (8 * s));
            head[6 + 16 * i + 12 + s] = char(offsets[size_t(i)] >> (8 * s));
        }
    }
    return head + body;
}

// True only if the file opened and took every byte. The QFile closes when the function returns, so
// the content is flushed before the caller reads it back or hands the path to the editor.
bool write(const QString &path, const QByteArray &b) {
    QFile::remove(path);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// The lines icotool lists, without the file name.
QStringList icotoolList(const QString &path, bool cursor = false) {
    QProcess p;
    // If icotool is absent or fails to run, its output is empty and so is the list; the callers
    // compare the number of lines and fail there.
    p.start(QStandardPaths::findExecutable(QStringLiteral("icotool")), {QStringLiteral("-l"), path});
    p.waitForFinished(30000);
    QStringList out;
    for (QString l :
         QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Without the path, a search for an option such as --cursor cannot match text that merely
        // occurs in a file name.
        l.remove(QStringLiteral(" ") + path);
        if (!cursor || l.contains(QLatin1String("--cursor")))
            out << l.trimmed();
        else
            out << l.trimmed();
    }
    return out;
}

// The multi-image window in mode 1 or 2: records what it was shown with and answers.
class StandInMulti : public ui::Form {
public:
    StandInMulti() : Form(QStringLiteral("frmQvIconMulti")) {}
    // Runs when the editor shows the window. It copies the globals the editor has filled in before
    // showing it, then leaves the prepared answer in gDialogString, where the editor looks for the
    // user's choice.
    void Form_Activate() override {
        mode = gIconDialogMode;
        file = gFileToOpen;
        bpp = gIconBPP;
        width = gImageWidth;
        hadPreview = gIconMultiPreview != nullptr;
        gDialogString = answer;
    }
    // Static because the factory makes a new window for each showing and the tests never hold the
    // object. An empty answer means cancelled; replacing takes an index such as "1", adding takes
    // "destination/position" such as "2/3".
    static inline QString answer, file;
    // -1 is no mode the editor uses, so finding it unchanged proves that the window was not shown.
    static inline int16_t mode = -1;
    static inline int32_t bpp = 0, width = 0;
    static inline bool hadPreview = false;
};

class MultiSaveTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        // Suites before may have removed the private temporary folder.
        QDir().mkpath(ProgramTempFolder());
        WindowRegistry::setFormFactory(QStringLiteral("frmQvIconMulti"),
                                       [] { return std::make_unique<StandInMulti>(); });
        StandInMulti::mode = -1;
        // Ends in a slash, so tests append bare file names.
        dir = tmp.path() + QLatin1Char('/');
    }
    // Makes a writable working copy of a fixture. QFile::copy does not overwrite, hence the
    // removal first, and it carries the permissions over, so a read-only fixture would otherwise
    // give a target the rewrites refuse. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    QString copyOf(const char *fixture, const QString &name) {
        const QString p = dir + name;
        QFile::remove(p);
        EXPECT_TRUE(QFile::copy(Fx().path(fixture), p));
        QFile(p).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return p;
    }
    QTemporaryDir tmp;
    QString dir;
};

TEST_F(MultiSaveTest, InsertingKeepsEveryOtherImageAndItsFields) {
    REQUIRE_FIXTURES();
    const RawFile orig = parse(readAll(Fx().path("multi.ico")));
    // The storage order and the positions below are written for exactly three images.
    ASSERT_EQ(orig.entries.size(), 3u);
    // A target whose images lie in another order than the directory, with gaps between them.
    const QByteArray odd = build(orig, {2, 0, 1}, 7);
    const QString one = copyOf("b4.ico", QStringLiteral("one.ico"));
    const QByteArray newItem = parse(readAll(one)).items[0];
    // Before the first image, between two, and after the last: position 3 of three images appends.
    for (int pos : {0, 1, 3}) {
        SCOPED_TRACE(pos);
        const QString target = dir + QStringLiteral("t%1.ico").arg(pos);
        ASSERT_TRUE(write(target, odd));
        const QString temp = dir + QStringLiteral("temp.ico");
        // QFile::copy fails if the destination exists, so from the second round on this also
        // depends on the previous call having removed the temporary file.
        ASSERT_TRUE(QFile::copy(one, temp));
        ASSERT_TRUE(ed->WriteMultiIconFile(int16_t(pos), temp, target, 32, 32, 16, 4));
        EXPECT_FALSE(QFileInfo::exists(temp));
        const RawFile out = parse(readAll(target));
        ASSERT_EQ(out.entries.size(), 4u);
        // The first image must follow directly on the enlarged directory, and each later one on
        // the end of the image before it; the running sum therefore detects gaps and overlaps
        // alike.
        uint32_t offset = 6 + 16 * 4;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out.entries[size_t(i)].offset, offset) << i;
            offset += out.entries[size_t(i)].size;
            // Index in the original file of what is now at i. With pos 1, image 0 stays 0, and
            // images 2 and 3 are the former 1 and 2. For i == pos the value is not used.
            const int old = i < pos ? i : i - 1;
            if (i == pos) {
                EXPECT_EQ(out.items[size_t(i)], newItem);
                // Width 0x20 = 32, height 32, 0x10 = 16 colours, a reserved zero, then 1 plane and
                // 4 bits as 16-bit numbers. These are the values passed in the call, not ones left
                // over from another entry.
                EXPECT_EQ(out.entries[size_t(i)].fields.left(8), QByteArray::fromHex("2020100001000400"));
            } else {
                EXPECT_EQ(out.items[size_t(i)], orig.items[size_t(old)]);
                EXPECT_EQ(out.entries[size_t(i)].fields, orig.entries[size_t(old)].fields);
            }
        }
        EXPECT_EQ(uint32_t(readAll(target).size()), offset); // no gap or trailing byte carried over
        const QStringList l = icotoolList(target);
        ASSERT_EQ(l.size(), 4);
        EXPECT_TRUE(icotest::ListsOptions(l[pos], "--width=32 --height=32 --bit-depth=4"))
            << l[pos].toStdString();
    }
    // Position 0 of a three-image file: the new image sits at 6 + 16 x 4 = 70.
    EXPECT_EQ(parse(readAll(dir + QStringLiteral("t0.ico"))).entries[0].offset, 70u);
}

TEST_F(MultiSaveTest, TheRewritesRefuseWhatTheyCannotDo) {
    REQUIRE_FIXTURES();
    const QString temp = dir + QStringLiteral("temp.ico");
    const QByteArray good = readAll(Fx().path("multi.ico"));
    QByteArray cutShort = good.left(good.size() - 10); // the last image runs past the end
    QByteArray hugeOffset = good;
    // Byte 37, the highest byte of entry 1's offset, which makes the offset at least 0x7F000000.
    // That still fits a signed 32-bit number, but adding a size to it may not.
    hugeOffset[6 + 16 + 12 + 3] = char(0x7F); // an offset far beyond the file
    QByteArray hugeSize = good;
    // Byte 17, the highest byte of entry 0's size: 0x40000000 is 1,073,741,824.
    hugeSize[6 + 8 + 3] = char(0x40); // a size of a gigabyte
    QByteArray zeroSize = good;
    for (int s = 0; s < 4; ++s)
        zeroSize[6 + 8 + s] = 0;
    QByteArray reserved = good, type = good, none = good;
    // The format wants 0 in the reserved word and 1 (icon) or 2 (cursor) as type; each of these
    // copies breaks a single header field and leaves the rest as it was.
    reserved[0] = 1;
    type[2] = 3;
    none[4] = 0;
    // 382 entries naming one 256 x 256 PNG: past the program's 25,000,000 pixels.
    QImage solid(256, 256, QImage::Format_ARGB32);
    solid.fill(qRgb(200, 30, 40));
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    solid.save(&pngBuffer, "PNG");
    QByteArray many;
    // Low byte first. Callers must pass at most 16 bits, which is why the size below is split into
    // two halves.
    const auto put16 = [&](uint32_t v) { many.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(0), put16(1), put16(382);
    // 381 entries of 65,536 pixels make 24,969,216, still under the limit; the 382nd brings the
    // sum to 25,034,752. The file itself stays small because all entries share one image, so the
    // limit has to count directory entries and not stored bytes.
    for (int i = 0; i < 382; ++i) {
        // Width and height 0 stand for 256 in a directory entry. The two zeros after them are the
        // colour count and the reserved byte.
        many.append(4, char(0)), put16(1), put16(32);
        put16(uint32_t(png.size()) & 0xFFFF), put16(uint32_t(png.size()) >> 16);
        // The shared image lies right after the directory, at 6118, which fits in the low half.
        put16(6 + 16 * 382), put16(0);
    }
    many.append(png);
    // The "directory cut" case keeps 30 bytes: the 6 of the header, the 16 of entry 0 and only 8
    // of the 16 of entry 1, while the count still says three.
    const struct {
        const char *what;
        QByteArray bytes;
    } bad[] = {{"cut short", cutShort}, {"huge offset", hugeOffset},      {"huge size", hugeSize},
               {"zero size", zeroSize}, {"reserved", reserved},           {"type", type},
               {"no images", none},     {"directory cut", good.left(30)}, {"one PNG named 382 times", many}};
    for (const auto &c : bad) {
        SCOPED_TRACE(c.what);
        const QString target = dir + QStringLiteral("bad.ico");
        ASSERT_TRUE(write(target, c.bytes));
        EXPECT_EQ(ed->ReadIconFileRaw(target), 0);
        // Makes room for the next copy whether or not the refused call before it has left the
        // temporary file behind.
        QFile::remove(temp);
        ASSERT_TRUE(QFile::copy(Fx().path("b4.ico"), temp));
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(ed->WriteMultiIconFile(0, temp, target, 32, 32, 16, 4));
        // Compares the whole log, so a second message would fail the test as well. The target must
        // then hold the very bytes it was given: a refusal has to come before the first write.
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Failed to open ") + target});
        EXPECT_EQ(readAll(target), c.bytes);
    }
    // A position past the end, and a read-only target.
    const QString target = copyOf("multi.ico", QStringLiteral("m.ico"));
    QFile::remove(temp);
    ASSERT_TRUE(QFile::copy(Fx().path("b4.ico"), temp));
    ui::MsgBoxService::ClearLog();
    // Three images allow positions 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(ed->WriteMultiIconFile(4, temp, target, 32, 32, 16, 4));
    // value() gives an empty string for a bad index, so a missing prompt is reported as a failed
    // comparison and does not abort the run.
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("Discrepancy found in the position ref to add in ") + target);
    EXPECT_EQ(readAll(target), good);
    QFile(target).setPermissions(QFileDevice::ReadOwner);
    // No removal precedes this copy, so it succeeds only if the refusal of the bad position has
    // deleted the temporary file.
    ASSERT_TRUE(QFile::copy(Fx().path("b4.ico"), temp));
    EXPECT_FALSE(ed->WriteMultiIconFile(1, temp, target, 32, 32, 16, 4));
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("File is read-only\r\n") + target + QStringLiteral(": the file is read-only"));
    EXPECT_EQ(readAll(target), good);

    // The bitmap-header look-up.
    EXPECT_EQ(ed->ReadEntryBitmapInfo(Fx().path("b4.ico"), 0), QStringLiteral("32/32/16/4"));
    EXPECT_EQ(ed->ReadEntryBitmapInfo(Fx().path("b4.ico"), 1), QStringLiteral("0/0/0/0"));
    EXPECT_EQ(ed->ReadEntryBitmapInfo(Fx().path("cur.cur"), 0), QStringLiteral("0/0/0/0"));
    EXPECT_EQ(ed->ReadEntryBitmapInfo(Fx().path("multi.ico"), 2), QStringLiteral("48/48/16/4"));
}

TEST_F(MultiSaveTest, ReplaceWritesThePickedImageWithTheFieldsOfWhatWasSaved) {
    REQUIRE_FIXTURES();
    const QString target = copyOf("multi.ico", QStringLiteral("m.ico"));
    const RawFile orig = parse(readAll(target));
    ASSERT_TRUE(Load("b32.ico"));
    // A reference, so the settings below act on the container the menu action reads. They make the
    // loaded icon look as if it had come from image 1 of the target.
    IconContainer &r = ed->Containers[size_t(ed->CurrentContainer)];
    r.FileSpec = target;
    r.MultiItem = true;
    r.MultiItemIndex = 1;
    // Cancelled: nothing written.
    StandInMulti::answer.clear();
    ed->mnuFileSub_Click(9);
    EXPECT_EQ(StandInMulti::mode, 2);
    EXPECT_EQ(StandInMulti::file, target);
    EXPECT_EQ(StandInMulti::bpp, 32);
    EXPECT_TRUE(StandInMulti::hadPreview);
    // The target was parsed before the click; building it again from those parts, in directory
    // order and without gaps, must give the bytes now on disk.
    EXPECT_EQ(readAll(target), build(orig, {0, 1, 2}, 0));

    // The alpha plane no longer fits the icon of 16 colours: the save falls back to 4 bits, and the
    // entry says what the image holds.
    ed->WorkingAlpha[size_t(ed->CurrentContainer)].redim(0, 3, 0, 3);
    r.ColorCount = 16;
    StandInMulti::answer = QStringLiteral("0");
    ui::MsgBoxService::ClearLog();
    ed->mnuFileSub_Click(9);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
        << ui::MsgBoxService::Prompts().join(QLatin1Char('|')).toStdString();
    RawFile out = parse(readAll(target));
    ASSERT_EQ(out.entries.size(), 3u);
    const QByteArray item = out.items[0];
    EXPECT_EQ(out.entries[0].size, uint32_t(item.size()));
    // Bytes 6 and 7 of an entry hold the bit count, and so do bytes 14 and 15 of the
    // BITMAPINFOHEADER the image starts with. Comparing the two catches an entry still claiming 32
    // bits after the fallback.
    EXPECT_EQ(u16(out.entries[0].fields, 6), u16(item, 14)) << "directory bit count against the image's";
    EXPECT_EQ(uint8_t(out.entries[0].fields[0]), 32);
    EXPECT_EQ(out.items[1], orig.items[1]);
    EXPECT_EQ(out.items[2], orig.items[2]);
    EXPECT_EQ(out.entries[2].fields, orig.entries[2].fields);

    // With its alpha: entry 1 becomes the 32-bit icon, which icotool gives back pixel for pixel.
    ASSERT_TRUE(Load("b32.ico"));
    ed->Containers[size_t(ed->CurrentContainer)].FileSpec = target;
    ed->Containers[size_t(ed->CurrentContainer)].MultiItem = true;
    StandInMulti::answer = QStringLiteral("1");
    ed->mnuFileSub_Click(9);
    const QStringList l = icotoolList(target);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(icotest::ListsOptions(l[1], "--width=32 --height=32 --bit-depth=32")) << l[1].toStdString();
    // icotool counts images from 1, so its index 2 is the entry answered as "1" above.
    ASSERT_TRUE(icontest::Run(QStringLiteral("icotool"),
                              {QStringLiteral("-x"), QStringLiteral("-i"), QStringLiteral("2"),
                               QStringLiteral("-o"), dir + QStringLiteral("r.png"), target},
                              dir));
    const QImage got(dir + QStringLiteral("r.png")), want(Fx().path("b32.x.png"));
    ASSERT_FALSE(got.isNull());
    // Images of different formats never compare equal in Qt, so both are brought to the same one
    // first.
    EXPECT_EQ(got.convertToFormat(QImage::Format_ARGB32), want.convertToFormat(QImage::Format_ARGB32));

    // An index past the last image, and a file that has gone.
    ui::MsgBoxService::ClearLog();
    // The file has images 0 to 2, so 3 is the first index that must be refused.
    StandInMulti::answer = QStringLiteral("3");
    const QByteArray before = readAll(target);
    ed->mnuFileSub_Click(9);
    EXPECT_EQ(
        ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
        QStringLiteral("Replacing index is greater than icon entries in file. Cannot proceed to save.\r\n"));
    EXPECT_EQ(readAll(target), before);
    ed->Containers[size_t(ed->CurrentContainer)].FileSpec = dir + QStringLiteral("gone.ico");
    StandInMulti::mode = -1;
    ed->mnuFileSub_Click(9);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              dir + QStringLiteral("gone.ico\r\nfile can no longer be found!"));
    // The missing file is noticed before the window is opened, since the mode is still the -1 set
    // above.
    EXPECT_EQ(StandInMulti::mode, -1);
    EXPECT_FALSE(QFileInfo::exists(ProgramTempFolder() + QStringLiteral("iemultitemp.ico")));
}

TEST_F(MultiSaveTest, AddInsertsIntoTheChosenFileOrACopyAndReindexesTheOthers) {
    REQUIRE_FIXTURES();
    const QString target = copyOf("multi.ico", QStringLiteral("m.ico"));
    const QByteArray orig = readAll(target);
    // Container 2 holds image 2 (48 x 48) of the same file.
    IconContainer &other = ed->Containers[2];
    other.Occupied = true;
    other.FileSpec = target;
    other.IconWidth = other.IconHeight = 48;
    other.BPP = 4;
    other.ColorCount = 16;
    other.MultiItem = true;
    other.MultiItemIndex = 2;
    ASSERT_TRUE(Load("b4.ico"));
    ed->Containers[0].Changed = true;

    // Save As under a new name: the chosen file stays as it was.
    const QString copy = dir + QStringLiteral("copy.ico");
    // The queued paths are used up in order: first the file to add to, then the name for the copy,
    // which is asked for only when the answer begins with 2.
    ui::DialogService::PushPath(target);
    ui::DialogService::PushPath(copy);
    // Destination 2 is a new file and 1 the chosen file; the number after the slash is the
    // position, here behind the last of three images.
    StandInMulti::answer = QStringLiteral("2/3");
    ui::MsgBoxService::ClearLog();
    ed->mnuFileSub_Click(10);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
        << ui::MsgBoxService::Prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StandInMulti::mode, 1);
    EXPECT_EQ(StandInMulti::bpp, 4);
    EXPECT_EQ(readAll(target), orig);
    EXPECT_EQ(icotoolList(copy).size(), 4)
        << QFileInfo(copy).size() << " " << readAll(copy).left(6).toHex().toStdString();
    EXPECT_EQ(ed->LastIconFile, copy);
    EXPECT_FALSE(ed->Containers[0].Changed);
    // The caption is a number, a space and the path; section() drops the part before the first
    // space.
    EXPECT_EQ(ed->mnuFileHistoryIconEditor(1).Caption().section(QLatin1Char(' '), 1), copy);
    // The container refers to the original file, which has not changed, so its index must not move
    // even though a copy gained an image.
    EXPECT_EQ(other.MultiItemIndex, 2);

    // Into the chosen file at position 0: the other container follows its image to index 3.
    ui::DialogService::PushPath(target);
    StandInMulti::answer = QStringLiteral("1/0");
    ed->mnuFileSub_Click(10);
    const QStringList l = icotoolList(target);
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].contains(QLatin1String("--bit-depth=4")));
    // The insertion at 0 moves the images behind it up by one, so 2 becomes 3.
    EXPECT_EQ(other.MultiItemIndex, 3);
    EXPECT_TRUE(other.MultiItem);

    // A copy that cannot be made stops with a message; nothing is written anywhere.
    const QByteArray now = readAll(target);
    ui::MsgBoxService::ClearLog();
    ui::DialogService::PushPath(target);
    ui::DialogService::PushPath(dir + QStringLiteral("no/such/folder/x.ico"));
    StandInMulti::answer = QStringLiteral("2/0");
    ed->mnuFileSub_Click(10);
    ASSERT_FALSE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_TRUE(ui::MsgBoxService::Prompts()
                    .value(ui::MsgBoxService::Prompts().size() - 1)
                    .startsWith(QStringLiteral("Failed to copy ")));
    EXPECT_EQ(readAll(target), now);

    // Cancelled window: nothing.
    ui::DialogService::PushPath(target);
    StandInMulti::answer.clear();
    ed->mnuFileSub_Click(10);
    EXPECT_EQ(readAll(target), now);
}

TEST_F(MultiSaveTest, ACursorIsAppendedWithItsHotspotToCursorFilesOnly) {
    REQUIRE_FIXTURES();
    // Cursor files of 2, 5 and 6 cursors, and an icon file named .cur.
    const RawFile cur = parse(readAll(Fx().path("cur.cur")));
    // Fills the list up to n with copies of the first cursor and stores the images in reverse, for
    // n = 5 in the order 4, 3, 2, 1, 0, with 3 bytes before each. A rewrite that took directory
    // order for storage order would mix them up or carry the gaps over.
    const auto cursors = [&](int n) {
        RawFile r = cur;
        while (int(r.entries.size()) < n) {
            r.entries.push_back(cur.entries[0]);
            r.items.push_back(cur.items[0]);
        }
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            order.push_back(n - 1 - i);
        return build(r, order, 3);
    };
    const QString two = dir + QStringLiteral("two.cur"), five = dir + QStringLiteral("five.cur"),
                  six = dir + QStringLiteral("six.cur"), icon = dir + QStringLiteral("icon.cur");
    ASSERT_TRUE(write(two, cursors(2)));
    ASSERT_TRUE(write(five, cursors(5)));
    ASSERT_TRUE(write(six, cursors(6)));
    // The extension says cursor but the header says icon, so the refusal below has to come from
    // the content.
    ASSERT_TRUE(write(icon, readAll(Fx().path("b4.ico"))));

    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuFileSub_Click(13);
    ASSERT_EQ(ed->ShownPanel(), 2);
    // The lists start at 0, so the list index is the pixel coordinate: hotspot x 5, y 7.
    ed->cboCursorHotSpot(0).setListIndex(5);
    ed->cboCursorHotSpot(1).setListIndex(7);
    ed->Containers[0].Changed = true;
    ui::DialogService::PushPath(two);
    ed->cmdAddToCurFile_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("Save to ") + two);
    EXPECT_FALSE(ed->Containers[0].Changed);
    const RawFile out = parse(readAll(two));
    ASSERT_EQ(out.entries.size(), 3u);
    EXPECT_EQ(out.items[0], cur.items[0]);
    EXPECT_EQ(out.items[1], cur.items[0]);
    // In a cursor entry the words that hold planes and bit count in an icon hold the hotspot: 05
    // 00 is x 5 and 07 00 is y 7. The colour count is 0.
    EXPECT_EQ(out.entries[2].fields.left(8), QByteArray::fromHex("2020000005000700"));
    // Directly after the directory of three and the two carried-over cursors, which are equal in
    // size; the 3-byte gaps are gone.
    EXPECT_EQ(out.entries[2].offset, 6 + 16 * 3 + 2 * cur.entries[0].size);
    EXPECT_EQ(u16(out.items[2], 14), 32); // the alpha cursor at 32 bits
    const QStringList l = icotoolList(two);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[2].contains(QLatin1String("--cursor")) && l[2].contains(QLatin1String("--hotspot-x=5")) &&
                l[2].contains(QLatin1String("--hotspot-y=7")))
        << l[2].toStdString();

    ui::DialogService::PushPath(five);
    ed->cmdAddToCurFile_Click();
    // Five becoming six is the last addition allowed; the file of six is refused below.
    EXPECT_EQ(parse(readAll(five)).entries.size(), 6u);

    const struct {
        QString path, message;
    } refused[] = {
        {six, QStringLiteral("There are already 6 entries in file.  Not allowable.")},
        {icon, icon + QStringLiteral("\r\nis not a cursor file.  Cannot proceed.")},
    };
    for (const auto &c : refused) {
        const QByteArray before = readAll(c.path);
        // Set again because the successful additions cleared it; a refusal must leave the icon
        // marked as unsaved.
        ed->Containers[0].Changed = true;
        ui::DialogService::PushPath(c.path);
        ed->cmdAddToCurFile_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1), c.message);
        EXPECT_EQ(readAll(c.path), before);
        EXPECT_TRUE(ed->Containers[0].Changed);
    }
    // Makes the chosen file the one the icon itself came from, which the panel does not add to.
    ed->Containers[0].FileSpec = two;
    ui::DialogService::PushPath(two);
    ed->cmdAddToCurFile_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("Cannot add to original file itself from current panel."));
    EXPECT_FALSE(QFileInfo::exists(ProgramTempFolder() + QStringLiteral("tmpAddCurToFile.cur")));
}

TEST_F(MultiSaveTest, SaveAsCursorThroughThePanelsProceedButton) {
    REQUIRE_FIXTURES();
    for (const char *f : {"s64.ico", "r1632.ico"}) {
        ASSERT_TRUE(Load(f));
        ui::MsgBoxService::ClearLog();
        ed->mnuFileSub_Click(13);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{QStringLiteral("For cursor of 32x32 or 48x48 only")});
        EXPECT_NE(ed->ShownPanel(), 2);
    }
    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuFileSub_Click(13);
    ASSERT_EQ(ed->ShownPanel(), 2);
    // One entry for each pixel column of the 32-pixel icon.
    EXPECT_EQ(ed->cboCursorHotSpot(0).ListCount(), 32);
    // A click on the magnified icon picks the hotspot.
    const float z = float(gIconCellSize);
    // Cell (9, 3) of the magnified icon begins at 9 x z, 3 x z; the extra 1 puts the click inside
    // the cell and not on its edge.
    ed->picDisp_MouseDown(1, 0, 9 * z + 1, 3 * z + 1);
    ed->picDisp_MouseUp(1, 0, 9 * z + 1, 3 * z + 1);
    EXPECT_EQ(ed->cboCursorHotSpot(0).Text(), QStringLiteral("9"));
    EXPECT_EQ(ed->cboCursorHotSpot(1).Text(), QStringLiteral("3"));
    // Cancelling the common dialog writes nothing and keeps the hotspot fields.
    ui::DialogService::PushCancel();
    ed->cmdProceed_Click(2);
    // The pick lives only in the panel's lists until a save succeeds, so the container still has
    // its old hotspot after the cancel.
    EXPECT_EQ(ed->Containers[size_t(ed->CurrentContainer)].HotspotX, 0);
    EXPECT_EQ(ed->Containers[size_t(ed->CurrentContainer)].HotspotY, 0);
    ed->mnuFileSub_Click(13);
    ed->picDisp_MouseDown(1, 0, 9 * z + 1, 3 * z + 1);
    ed->picDisp_MouseUp(1, 0, 9 * z + 1, 3 * z + 1);
    const QString path = dir + QStringLiteral("saved.cur");
    ui::DialogService::PushPath(path);
    ed->cmdProceed_Click(2);
    // The name came from the common dialog's save, with the cursor filter and extension.
    const ui::FileDialogRequest asked = ui::DialogService::LastFileRequest();
    EXPECT_EQ(asked.kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.patterns, QStringList{QStringLiteral("*.cur")});
    EXPECT_EQ(asked.defaultExt, QStringLiteral("cur"));
    // The suggestion is the name of the loaded icon without its extension.
    EXPECT_EQ(asked.fileName, QStringLiteral("b32"));
    EXPECT_EQ(ed->ShownPanel(), 0);
    const QStringList l = icotoolList(path);
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].contains(QLatin1String("--hotspot-x=9")) &&
                l[0].contains(QLatin1String("--hotspot-y=3")) &&
                l[0].contains(QLatin1String("--bit-depth=32")))
        << l[0].toStdString();
    const IconContainer &r = ed->Containers[size_t(ed->CurrentContainer)];
    EXPECT_EQ(r.HotspotX, 9);
    EXPECT_EQ(r.HotspotY, 3);
    // Saving as a cursor does not tie the container to the new file: it still belongs to the icon,
    // and only the last-used path moves on.
    EXPECT_EQ(r.FileSpec, Fx().path("b32.ico"));
    EXPECT_EQ(ed->LastIconFile, path);
}

// The hotspot's blink lets events run between its steps. Meanwhile only the canvas shows it: Proceed
// of the panel stays enabled, and the icon's planes and composite stay the icon's, so that a save
// made then writes the icon as it is. Cell (20, 3) is green, neither colour of the blink.
TEST_F(MultiSaveTest, TheHotspotBlinkShowsOnlyOnTheCanvasWhileEventsRun) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuFileSub_Click(13);
    ASSERT_EQ(ed->ShownPanel(), 2);
    EXPECT_TRUE(ed->cmdProceed(2).Enabled()); // after the panel's own blink
    const int z = gIconCellSize;
    // The middle of the cell, so neither the click nor the pixel read back touches a grid edge.
    const int cellX = 20 * z + z / 2, cellY = 3 * z + z / 2;
    // Values from before the blink, to compare with during and after it.
    const uint32_t image = Px(ed->picImage, 20, 3), mask = Px(ed->picMask, 20, 3);
    ASSERT_EQ(Px(ed->PicIcon, 20, 3), 0x00FF00u);
    const auto duringBlink = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(ed->CursorHotspotBlink.Running());
        EXPECT_TRUE(ed->cmdProceed(2).Enabled());
        const uint32_t shown = Px(ed->picDisp, cellX, cellY);
        // Either colour will do because the timer may fire in either phase. Colours here have red
        // in the low byte, so 0x0000FF is red.
        EXPECT_TRUE(shown == 0x0000FFu || shown == 0xFFFFFFu) << std::hex << shown;
        EXPECT_EQ(Px(ed->picImage, 20, 3), image);
        EXPECT_EQ(Px(ed->picMask, 20, 3), mask);
        EXPECT_EQ(Px(ed->PicIcon, 20, 3), 0x00FF00u);
    };
    int seen = 0;
    // A timer of 0 ms fires the next time events are run, and the test runs none itself. It
    // therefore fires inside the blink that the mouse-up starts, and seen == 1 right after that
    // call proves it.
    QTimer::singleShot(0, [&] {
        ++seen;
        duringBlink("the pick's blink");
    });
    ed->picDisp_MouseDown(1, 0, float(cellX), float(cellY));
    ed->picDisp_MouseUp(1, 0, float(cellX), float(cellY));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(ed->cboCursorHotSpot(0).Text(), QStringLiteral("20"));
    EXPECT_FALSE(ed->CursorHotspotBlink.Running());
    EXPECT_TRUE(ed->cmdProceed(2).Enabled());
    EXPECT_EQ(Px(ed->picDisp, cellX, cellY), 0x00FF00u);

    // File > Save As during the blink of "Reveal hotspot": icotool reads the green pixel.
    const QString saved = dir + QStringLiteral("during.ico");
    QTimer::singleShot(0, [&] {
        ++seen;
        duringBlink("the reveal's blink");
        ui::DialogService::PushPath(saved);
        // Saves from inside the blink. If the blink touched the icon's planes, the file would hold
        // red or white at (20, 3) instead of green.
        ed->mnuFileSub_Click(7);
    });
    ed->cmdShowHotspot_Click();
    EXPECT_EQ(seen, 2);
    ASSERT_TRUE(QFileInfo::exists(saved));
    ASSERT_TRUE(icontest::Run(
        QStringLiteral("icotool"),
        {QStringLiteral("-x"), QStringLiteral("-o"), dir + QStringLiteral("during.png"), saved}, dir));
    const QImage back(dir + QStringLiteral("during.png"));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(Bgr(back.pixel(20, 3)), 0x00FF00u);
    EXPECT_EQ(Bgr(back.pixel(9, 3)), 0x0000FFu);
    EXPECT_EQ(Px(ed->picImage, 20, 3), image);
}

// Presses while the hotspot blinks (events run between its steps) are not lost. A click on the canvas
// picks its pixel into the lists; Proceed, pressed as a user does (a click on the button, which a
// disabled one ignores), ends the blink and is carried out once it is over, not inside its steps:
// the cursor holds the picked hotspot and the icon's own red there.
TEST_F(MultiSaveTest, PressesDuringTheHotspotBlinkAreCarriedOut) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuFileSub_Click(13);
    ASSERT_EQ(ed->ShownPanel(), 2);
    // Starting from 0 makes sure that the 9 found later comes from the click during the blink.
    ASSERT_EQ(ed->cboCursorHotSpot(0).Text(), QStringLiteral("0"));
    const float z = float(gIconCellSize);
    // Goes through the Qt button and not the handler: click() does nothing on a disabled button,
    // so a Proceed that was switched off for the blink would show up as a missing file.
    const auto press = [](ui::CommandButton &b) { qobject_cast<QAbstractButton *>(b.widget())->click(); };
    const QString path = dir + QStringLiteral("during.cur");
    int ran = 0;
    QTimer::singleShot(0, [&] {
        ++ran;
        EXPECT_TRUE(ed->CursorHotspotBlink.Running());
        ed->picDisp_MouseDown(1, 0, 9 * z + 1, 3 * z + 1);
        ed->picDisp_MouseUp(1, 0, 9 * z + 1, 3 * z + 1);
        EXPECT_EQ(ed->cboCursorHotSpot(0).Text(), QStringLiteral("9"));
        EXPECT_EQ(ed->cboCursorHotSpot(1).Text(), QStringLiteral("3"));
        // Queued before the press because the save, and with it the dialog, comes only after this
        // callback has returned.
        ui::DialogService::PushPath(path);
        press(ed->cmdProceed(2));
        EXPECT_FALSE(QFileInfo::exists(path)) << "saved inside the blink's steps";
    });
    // Returns only when the blink is over and the postponed Proceed has been carried out; the test
    // runs no events after it, so the checks below would otherwise find no file.
    ed->cmdShowHotspot_Click();
    ASSERT_EQ(ran, 1);
    EXPECT_FALSE(ed->CursorHotspotBlink.Running());
    EXPECT_EQ(ed->ShownPanel(), 0);
    ASSERT_TRUE(QFileInfo::exists(path)) << "the press during the blink was dropped";
    const QStringList l = icotoolList(path);
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].contains(QLatin1String("--hotspot-x=9")) &&
                l[0].contains(QLatin1String("--hotspot-y=3")))
        << l[0].toStdString();
    ASSERT_TRUE(icontest::Run(
        QStringLiteral("icotool"),
        {QStringLiteral("-x"), QStringLiteral("-o"), dir + QStringLiteral("during.png"), path}, dir));
    const QImage back(dir + QStringLiteral("during.png"));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(Bgr(back.pixel(9, 3)), 0x0000FFu);
    EXPECT_EQ(Px(ed->PicIcon, 9, 3), 0x0000FFu) << "the icon keeps its pixel";
}

// Cancelling the cursor panel during a blink leaves Proceed enabled, also the next time the panel
// is shown.
TEST_F(MultiSaveTest, CancellingDuringTheHotspotBlinkLeavesProceedEnabled) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuFileSub_Click(13);
    ASSERT_EQ(ed->ShownPanel(), 2);
    int ran = 0;
    QTimer::singleShot(0, [&] {
        ++ran;
        EXPECT_TRUE(ed->CursorHotspotBlink.Running());
        // Cancel closes the panel while the blink's steps are still on the stack, so the blink has
        // to finish without leaving the panel's buttons in a wrong state.
        qobject_cast<QAbstractButton *>(ed->cmdCancel(2).widget())->click();
    });
    ed->cmdShowHotspot_Click();
    ASSERT_EQ(ran, 1);
    EXPECT_NE(ed->ShownPanel(), 2);
    EXPECT_TRUE(ed->cmdProceed(2).Enabled());
    // Set before the menu click because showing the panel blinks the hotspot by itself, and the
    // timer has to fire within that blink; ran == 2 confirms that it did.
    QTimer::singleShot(0, [&] {
        ++ran;
        EXPECT_TRUE(ed->cmdProceed(2).Enabled()) << "during the blink of the panel shown again";
    });
    ed->mnuFileSub_Click(13);
    ASSERT_EQ(ran, 2);
    EXPECT_EQ(ed->ShownPanel(), 2);
    EXPECT_TRUE(ed->cmdProceed(2).Enabled());
}

} // namespace
} // namespace icontest
