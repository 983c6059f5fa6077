/*
 * Checks the palette text code at three levels: the exact bytes written, a round trip through a
 * temporary file, and reads of hand-built texts with odd headers or entry lines. Reads mostly
 * start from a palette filled with a marker colour, so an untouched palette can be told from one
 * that was blacked and refilled. Where a refusal is expected, a scoped message hook records the
 * text that would have been shown and puts the previous hook back afterwards.
 */
#include "codecs/basJASCPal.h"

#include "codecs/basCodecMessage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

std::vector<uint8_t> Bytes(const std::string &s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The three header lines with a count, then the lines given, each ended by CR LF.
std::string File(const std::string &count, const std::vector<std::string> &lines,
                 const std::string &first = "JASC-PAL") {
    // The count goes in as given and need not match the number of lines, since the reader checks
    // its value but does not use it to decide how many entries to read.
    std::string s = first + "\r\n0100\r\n" + count + "\r\n";
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

struct Shown {
    int count = 0;
    QString text, title;
};

// Records messages while it is in scope. The installed function holds this object's address, so
// the object has to stay where it was built until the destructor has replaced that function.
class Hook {
public:
    Hook() {
        prev_ = codecs::SetMessageHook([this](const QString &t, const QString &ti, codecs::MsgIcon) {
            ++shown.count, shown.text = t, shown.title = ti;
        });
    }
    ~Hook() { codecs::SetMessageHook(prev_); }
    Shown shown;

private:
    codecs::MessageHook prev_;
};

// Differs from black, so an entry that was reset shows. Even a file whose only entry is 1 2 3
// would leave the other 255 black if a refused read had begun filling.
JASCPalette Marked() {
    JASCPalette p;
    p.fill(JASCEntry{1, 2, 3});
    return p;
}

} // namespace

TEST(basJASCPal, ExactBytesWritten) {
    const std::vector<JASCEntry> two{{0, 51, 255}, {255, 0, 7}};
    EXPECT_EQ(BuildJASCPalText(two), Bytes("JASC-PAL\r\n0100\r\n2\r\n000 051 255\r\n255 000 007\r\n"));
    // Values are padded, not clamped: the sign comes before the three digits, and 1000 keeps its
    // fourth.
    const std::vector<JASCEntry> odd{{-5, 1000, 9}};
    EXPECT_EQ(BuildJASCPalText(odd), Bytes("JASC-PAL\r\n0100\r\n1\r\n-005 1000 009\r\n"));
    std::vector<JASCEntry> web(216, JASCEntry{0, 0, 0});
    const auto text = BuildJASCPalText(web);
    // Each entry line takes 13 bytes: three numbers of three digits, two blanks, CR and LF.
    EXPECT_EQ(text.size(), std::string("JASC-PAL\r\n0100\r\n216\r\n").size() + 216 * 13);
    EXPECT_EQ(JASCFileFilter(), "Palette file (*.pal)|*.pal|");
    EXPECT_EQ(JASCDefaultExtension(), "pal");
}

TEST(basJASCPal, RoundTripThroughAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.pal");
    std::vector<JASCEntry> pal(256);
    for (int i = 0; i < 256; ++i)
        pal[size_t(i)] = {int16_t(i), int16_t(255 - i), int16_t(i * 7 % 256)};
    ASSERT_TRUE(WriteJASCPalFile(path, pal));
    for (const auto rule : {JASCCountRule::LeadingNumber, JASCCountRule::Exactly256}) {
        JASCPalette got = Marked();
        ASSERT_EQ(ReadJASCPalFile(path, rule, got), JASCReadResult::Loaded);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(got[size_t(i)], pal[size_t(i)]) << i;
    }
    // the web-safe count is refused by the GIF frame editor's rule only
    ASSERT_TRUE(WriteJASCPalFile(path, std::vector<JASCEntry>(216, JASCEntry{0, 51, 102})));
    Hook hook;
    JASCPalette got = Marked();
    EXPECT_EQ(ReadJASCPalFile(path, JASCCountRule::Exactly256, got), JASCReadResult::NotRecognized);
    // The header is judged before the palette is blacked, so a refusal leaves it whole.
    EXPECT_EQ(got, Marked());
    EXPECT_EQ(hook.shown.count, 1);
    EXPECT_EQ(hook.shown.text, "File format not recognized.");
    EXPECT_EQ(hook.shown.title, "Quillora");
    EXPECT_EQ(ReadJASCPalFile(path, JASCCountRule::LeadingNumber, got), JASCReadResult::Loaded);
    // 216 lines fill entries 0 to 215; entry 216 is the first to show the black fill.
    EXPECT_EQ(got[215], (JASCEntry{0, 51, 102}));
    EXPECT_EQ(got[216], (JASCEntry{0, 0, 0}));
    // nothing to read
    got = Marked();
    EXPECT_EQ(ReadJASCPalFile(dir.filePath("none.pal"), JASCCountRule::LeadingNumber, got),
              JASCReadResult::Failed);
    EXPECT_EQ(got, Marked());
    EXPECT_FALSE(WriteJASCPalFile(dir.filePath("no/such/folder.pal"), pal));
}

TEST(basJASCPal, HeaderChecks) {
    // The count is read with blanks passed over, so " 1 6" gives 16, and "256 colours" stops at
    // the c with 256. Text without CR LF pairs yields no lines at all, and a count line without
    // its ending leaves two lines where three are needed.
    const struct {
        std::string file;
        bool accepted;
    } cases[] = {
        {File("256", {"1 2 3"}), true},
        {File("256 colours", {"1 2 3"}), true},
        {File(" 1 6", {"1 2 3"}), true},
        {File("0", {"1 2 3"}), false},
        {File("257", {"1 2 3"}), false},
        {File("abc", {"1 2 3"}), false},
        {File("", {"1 2 3"}), false},
        {File("256", {"1 2 3"}, "JASC-PAL "), false},
        {File("256", {"1 2 3"}, "jasc-pal"), false},
        {"JASC-PAL\r\n0101\r\n256\r\n1 2 3\r\n", false},
        {"JASC-PAL\n0100\n256\n1 2 3\n", false}, // LF alone
        {"JASC-PAL\r0100\r256\r1 2 3\r", false}, // CR alone
        {"JASC-PAL\r\n0100\r\n256", false},      // the count line has no line end
    };
    for (const auto &c : cases) {
        // A new recorder for each case starts the count at zero.
        Hook hook;
        JASCPalette got = Marked();
        const auto r = ReadJASCPalBytes(Bytes(c.file), JASCCountRule::LeadingNumber, got);
        EXPECT_EQ(r == JASCReadResult::Loaded, c.accepted) << c.file;
        EXPECT_EQ(hook.shown.count, c.accepted ? 0 : 1) << c.file;
        if (!c.accepted) {
            EXPECT_EQ(got, Marked()) << c.file;
        }
    }
}

TEST(basJASCPal, EntryLines) {
    JASCPalette got = Marked();
    // 16 entries loaded, the rest black; odd lines skipped but later ones keep their numbers
    std::vector<std::string> lines;
    // Red equals the line's own number, so an entry that slid into a skipped line's place would
    // show.
    for (int i = 0; i < 16; ++i)
        lines.push_back(std::to_string(i) + " 0 0");
    lines[2] = "255  0 0";  // four fields
    lines[3] = "255 0 0 ";  // four fields
    lines[4] = "";          // empty
    lines[5] = "255\t0\t0"; // one field
    lines[6] = "255 000 007";
    // Halves round to the even neighbour, so 1.5 and 2.5 both give 2; negative values are kept.
    lines[7] = "1.5 2.5 -3";
    ASSERT_EQ(ReadJASCPalBytes(Bytes(File("16", lines)), JASCCountRule::LeadingNumber, got),
              JASCReadResult::Loaded);
    EXPECT_EQ(got[0], (JASCEntry{0, 0, 0}));
    EXPECT_EQ(got[1], (JASCEntry{1, 0, 0}));
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(got[size_t(i)], (JASCEntry{0, 0, 0})) << i;
    EXPECT_EQ(got[6], (JASCEntry{255, 0, 7}));
    EXPECT_EQ(got[7], (JASCEntry{2, 2, -3}));
    EXPECT_EQ(got[15], (JASCEntry{15, 0, 0}));
    EXPECT_EQ(got[16], (JASCEntry{0, 0, 0}));

    // an empty or non-numeric field in a three-field line fails; what came before stays
    for (const std::string bad : {"255  0", "1 x 3", "70000 0 0"}) {
        got = Marked();
        EXPECT_EQ(
            ReadJASCPalBytes(Bytes(File("256", {"9 9 9", bad, "8 8 8"})), JASCCountRule::LeadingNumber, got),
            JASCReadResult::Failed)
            << bad;
        // The failing line's numbers reach the palette only once all three are converted, so "1 x
        // 3" leaves entry 1 black, not 1 0 0.
        EXPECT_EQ(got[0], (JASCEntry{9, 9, 9}));
        EXPECT_EQ(got[1], (JASCEntry{0, 0, 0}));
        EXPECT_EQ(got[2], (JASCEntry{0, 0, 0}));
    }

    // a last line without CR LF is lost; lines after the 259th are ignored
    got = Marked();
    // Four CR LF pairs mean four lines are read: three of header and one entry.
    std::string noEnd = File("256", {"1 1 1"}) + "2 2 2";
    ASSERT_EQ(ReadJASCPalBytes(Bytes(noEnd), JASCCountRule::Exactly256, got), JASCReadResult::Loaded);
    EXPECT_EQ(got[0], (JASCEntry{1, 1, 1}));
    EXPECT_EQ(got[1], (JASCEntry{0, 0, 0}));
    std::vector<std::string> many(300, "7 7 7");
    many[255] = "5 5 5";
    many[256] = "a b c"; // would fail the load if it were read
    ASSERT_EQ(ReadJASCPalBytes(Bytes(File("256", many)), JASCCountRule::Exactly256, got),
              JASCReadResult::Loaded);
    EXPECT_EQ(got[255], (JASCEntry{5, 5, 5}));
}
