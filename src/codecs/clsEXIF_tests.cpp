/*
 * Builds small JPEG files around hand-made EXIF blocks and checks what clsEXIF reads, lists,
 * removes and puts back. Entries go into the directories of an ExifJpeg, Tiff() lays them out with
 * computed offsets, and File() wraps the result in JPEG markers. Read tests hand those bytes to
 * the reader through Status(), while removal tests go through files in a temporary folder and
 * compare whole byte sequences. A reader keeps its state between calls, so the listings depend on
 * the read and the listings before them, and the order of calls within a test matters.
 */
#include "codecs/clsEXIF.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One directory entry as it will be written. The count is stored apart from the data, so a test
// can write a count that disagrees with the bytes present.
struct Entry {
    uint16_t tag, type;
    uint32_t count;
    Bytes data;            // in the block's byte order
    bool rawField = false; // data is the 4-byte field itself even when count says more
};

// A JPEG file around a hand-made EXIF block: FF D8, an optional JFIF APP0, the APP1 with IFD0 (and
// its ExifOffset entry when the Exif directory has entries), the Exif directory, the values that do
// not fit their fields, then a few bytes of "image" and FF D9.
struct ExifJpeg {
    // Set this before building entries: the builders encode values at the moment they are called,
    // so entries made earlier keep the old byte order while Tiff() writes the new one.
    bool be = false;
    std::vector<Entry> ifd0, exif;
    bool app0 = false;
    // Wider than the 32-bit field, so -1 can mean "no override" while 0xFFFFFFFF can still be
    // written as a real offset.
    int64_t exifOffsetOverride = -1; // the ExifOffset value to write instead of the real one

    Bytes u16(uint32_t v) const {
        return be ? Bytes{uint8_t(v >> 8), uint8_t(v)} : Bytes{uint8_t(v), uint8_t(v >> 8)};
    }
    Bytes u32(uint32_t v) const {
        return be ? Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}
                  : Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
    // The count includes the terminating zero, so "abc" gives 4 bytes and still fits in the
    // entry's field, while "Canon" gives 6 and goes to the data area.
    Entry Ascii(uint16_t tag, const std::string &s) const {
        Bytes d(s.begin(), s.end());
        d.push_back(0);
        return {tag, 2, uint32_t(d.size()), d};
    }
    // Pass type 8 for signed shorts. The bits are the same, so -2 is given as 0xFFFE.
    Entry Shorts(uint16_t tag, std::vector<uint32_t> v, uint16_t type = 3) const {
        Bytes d;
        for (auto x : v)
            append(d, u16(x));
        return {tag, type, uint32_t(v.size()), d};
    }
    // Pass type 9 for signed longs, with negative numbers given as their two's complement bits.
    Entry Longs(uint16_t tag, std::vector<uint32_t> v, uint16_t type = 4) const {
        Bytes d;
        for (auto x : v)
            append(d, u32(x));
        return {tag, type, uint32_t(v.size()), d};
    }
    // The count is the number of pairs, not of integers: each pair adds 8 bytes, so a rational
    // never fits in the 4-byte field. Pass type 10 for signed pairs.
    Entry Rationals(uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> v, uint16_t type = 5) const {
        Bytes d;
        for (auto [n, den] : v)
            append(d, u32(n)), append(d, u32(den));
        return {tag, type, uint32_t(v.size()), d};
    }
    // Raw bytes have no byte order, so this needs no instance and the data is the same in II and
    // MM files.
    static Entry Undefined(uint16_t tag, Bytes d) { return {tag, 7, uint32_t(d.size()), d}; }
    static void append(Bytes &a, const Bytes &b) { a.insert(a.end(), b.begin(), b.end()); }

    // The TIFF structure alone.
    Bytes Tiff() const {
        // Work on a copy: the ExifOffset entry is added here, so Tiff() can be called repeatedly
        // without the entry piling up in ifd0.
        std::vector<Entry> first = ifd0;
        const bool withExif = !exif.empty() || exifOffsetOverride >= 0;
        // The zero is a placeholder; dir() writes the real offset. The entry must be added before
        // the offsets below are computed, because it lengthens IFD0 by 12 bytes.
        if (withExif)
            first.push_back(Longs(0x8769, {0}));
        // A directory takes 2 bytes for the count, 12 per entry and 4 for the next-directory
        // offset. With one entry in IFD0 and one in the Exif directory, exifAt is 8 + 2 + 12 + 4 =
        // 26 and dataAt is 26 + 2 + 12 + 4 = 44.
        const size_t ifd0At = 8, exifAt = ifd0At + 2 + 12 * first.size() + 4;
        size_t dataAt = exifAt + (exif.empty() ? 0 : 2 + 12 * exif.size() + 4);
        Bytes t = be ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
        append(t, u16(42));
        append(t, u32(uint32_t(ifd0At)));
        // Values that do not fit are gathered here while both directories are written and appended
        // at the end, so their offsets are dataAt plus what has been gathered so far.
        Bytes data;
        const auto dir = [&](const std::vector<Entry> &entries) {
            append(t, u16(uint32_t(entries.size())));
            for (const auto &e : entries) {
                append(t, u16(e.tag));
                append(t, u16(e.type));
                append(t, u32(e.count));
                // The address comparison limits the substitution to IFD0, so a 0x8769 entry that a
                // test puts in the Exif directory keeps its own data.
                if (e.tag == 0x8769 && e.type == 4 && &entries == &first) {
                    append(t, u32(uint32_t(exifOffsetOverride >= 0 ? exifOffsetOverride : int64_t(exifAt))));
                } else if (e.data.size() <= 4 || e.rawField) {
                    Bytes f = e.data;
                    // Short values stand at the start of the field and are padded with zeros
                    // behind, in both byte orders.
                    f.resize(4, 0);
                    append(t, f);
                } else {
                    append(t, u32(uint32_t(dataAt + data.size())));
                    append(data, e.data);
                    // The padding byte keeps the next value at an even offset, as TIFF asks. It is
                    // not included in the entry's count.
                    if (data.size() % 2)
                        data.push_back(0);
                }
            }
            // A next-directory offset of zero ends the chain of directories.
            append(t, u32(0));
        };
        dir(first);
        if (!exif.empty())
            dir(exif);
        append(t, data);
        return t;
    }
    Bytes File() const {
        Bytes f{0xFF, 0xD8};
        if (app0)
            append(f, {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
        const Bytes tiff = Tiff();
        // The length covers its own 2 bytes and the 6 bytes of "Exif" 0 0, but not the marker. It
        // is a 16-bit field, so the TIFF part must stay below 65528 bytes. JPEG lengths are
        // big-endian whatever the block's byte order.
        const size_t len = 2 + 6 + tiff.size();
        append(f, {0xFF, 0xE1, uint8_t(len >> 8), uint8_t(len)});
        append(f, {'E', 'x', 'i', 'f', 0, 0});
        append(f, tiff);
        // These 8 closing bytes, a small FF DB segment and the end marker, are what other tests
        // cut off with end() - 8 to isolate the EXIF segment.
        append(f, {0xFF, 0xDB, 0x00, 0x04, 0x01, 0x02, 0xFF, 0xD9});
        return f;
    }
    // The usual date and sizes, so that the listings list.
    void AddDateAndSize() {
        // Call this after setting the byte order, since the entries are encoded here.
        exif.push_back(Ascii(0x9003, "2005:06:07 08:09:10"));
        exif.push_back(Shorts(0xA002, {640}));
        exif.push_back(Shorts(0xA003, {480}));
    }
};

// Replaces a file of the same name. The QFile closes when the function returns, so the bytes are
// on disk before the caller opens the path.
QString Write(const QTemporaryDir &dir, const QString &name, const Bytes &b) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
    return path;
}

// A file that cannot be opened gives empty bytes, so comparing with a non-empty expectation also
// proves that the file exists.
Bytes ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// The reader answers with a text: "0" for a block that was read, "1" for a file in which no EXIF
// block was found, "2" for a failed read. The object is passed in so that the test can question it
// afterwards.
QString Status(const Bytes &file, clsEXIF &exif) {
    return exif.ReadEXITInfoBytes(file);
}

// The value text of the first entry of a tag after a read.
QString TextOf(const clsEXIF &exif, int32_t tag) {
    for (const auto &e : exif.TagEntries())
        if (e.TagID == tag)
            return e.ValueText;
    // A marker text rather than an empty string, because an entry may be present with an empty
    // value.
    return QStringLiteral("<none>");
}

// The entry is made by a function instead of being stored, because its bytes depend on the byte
// order of the ExifJpeg it is meant for.
struct ValueCase {
    const char *what;
    std::function<Entry(const ExifJpeg &)> make;
    const char *expected;
};

TEST(clsEXIF, ValueTextsInBothByteOrders) {
    const std::vector<ValueCase> cases = {
        {"ExposureTime 1/60",
         [](auto &j) {
             return j.Rationals(0x829A, {{1, 60}});
         },
         "1/60 sec"},
        {"ExposureTime 10/300 rounds",
         [](auto &j) {
             // The fraction is reduced to a numerator of 1: 10/1250 is 1/125.
             return j.Rationals(0x829A, {{10, 1250}});
         },
         "1/125 sec"},
        {"ShutterSpeedValue 7/1",
         [](auto &j) {
             // The value is a base-2 logarithm of the speed: 2^7 = 128, hence 1/128 sec.
             return j.Rationals(0x9201, {{7, 1}}, 10);
         },
         "1/128 sec"},
        {"FNumber 28/10",
         [](auto &j) {
             return j.Rationals(0x829D, {{28, 10}});
         },
         "2.8"},
        {"ApertureValue 297/100",
         [](auto &j) {
             // An aperture value is converted with 2^(v/2): 2^(2.97/2) is about 2.80. FNumber
             // above holds the quotient itself and needs no conversion.
             return j.Rationals(0x9202, {{297, 100}});
         },
         "2.8"},
        {"MaxApertureValue 1/1",
         [](auto &j) {
             return j.Rationals(0x9205, {{1, 1}});
         },
         "1.4"},
        {"FocalLength 5800/1000",
         [](auto &j) {
             return j.Rationals(0x920A, {{5800, 1000}});
         },
         "5.8 mm"},
        {"XResolution 180/1",
         [](auto &j) {
             return j.Rationals(0x011A, {{180, 1}});
         },
         "180"},
        {"YResolution 5/2 rounds half away",
         [](auto &j) {
             // 5/2 is 2.5 and must give 3; rounding half to even would give 2.
             return j.Rationals(0x011B, {{5, 2}});
         },
         "3"},
        {"SubjectDistance 1/20 rounds half away",
         [](auto &j) {
             return j.Rationals(0x9206, {{1, 20}});
         },
         "0.1"},
        {"ExposureBiasValue -1/3",
         [](auto &j) {
             // The numerator holds the bits of -1. Read as unsigned it would be 4294967295 and the
             // text would be a huge number instead of -0.3.
             return j.Rationals(0x9204, {{uint32_t(-1), 3}}, 10);
         },
         "-0.3"},
        {"FocalPlaneXResolution",
         [](auto &j) {
             return j.Rationals(0xA20E, {{1622857, 200}});
         },
         "8114.3"},
        {"ExifVersion 0220",
         [](auto &) {
             return ExifJpeg::Undefined(0x9000, {'0', '2', '2', '0'});
         },
         "2.20"},
        {"FlashPixVersion 0100",
         [](auto &) {
             return ExifJpeg::Undefined(0xA000, {'0', '1', '0', '0'});
         },
         "1.00"},
        {"ComponentsConfiguration",
         [](auto &) {
             // Each byte names one component: 1, 2, 3 are Y, Cb, Cr, and 4, 5, 6 are R, G, B. The
             // zero that fills the fourth place adds nothing to the text.
             return ExifJpeg::Undefined(0x9101, {1, 2, 3, 0});
         },
         "YCbCr"},
        {"ComponentsConfiguration RGB",
         [](auto &) {
             return ExifJpeg::Undefined(0x9101, {4, 5, 6, 0});
         },
         "RGB"},
        {"ReferenceBlackWhite",
         [](auto &j) {
             return j.Rationals(0x0214, {{0, 1}, {255, 1}, {128, 1}, {255, 1}, {128, 1}, {255, 1}});
         },
         "0.000/255.000/128.000/255.000/128.000/255.000"},
        {"BrightnessValue -123/100",
         [](auto &j) {
             return j.Rationals(0x9203, {{uint32_t(-123), 100}}, 10);
         },
         "-123/100"},
        {"signed denominator FF FF FF FF",
         [](auto &j) {
             // Type 10 makes both halves signed, so FF FF FF FF is the denominator -1. The sign
             // stays where it was stored and is not moved to the numerator.
             return j.Rationals(0x9203, {{5, 0xFFFFFFFFu}}, 10);
         },
         "5/-1"},
        {"plain rational",
         [](auto &j) {
             return j.Rationals(0x9102, {{5, 1}});
         },
         "5/1"},
        {"ISOSpeedRatings two values",
         [](auto &j) {
             // Two shorts fill the 4-byte field exactly, yet only the first one becomes the text.
             return j.Shorts(0x8827, {100, 200});
         },
         "100"},
        {"MeteringMode 255", [](auto &j) { return j.Shorts(0x9207, {255}); }, "255"},
        {"ColorSpace 65535", [](auto &j) { return j.Shorts(0xA001, {65535}); }, "65535"},
        {"LONG", [](auto &j) { return j.Longs(0xA002, {4000000000u}); }, "4000000000"},
        {"SSHORT", [](auto &j) { return j.Shorts(0x0100, {0xFFFE}, 8); }, "-2"},
        {"SLONG", [](auto &j) { return j.Longs(0x0100, {0xFFFFFFF6u}, 9); }, "-10"},
        {"BYTE",
         [](auto &) {
             // 200 is above 127, so this fails if the byte is taken as a signed char, which would
             // give -56.
             return Entry{0x0100, 1, 1, {200}};
         },
         "200"},
        {"type 0 is empty",
         [](auto &) {
             return Entry{0x0100, 0, 1, {1}};
         },
         ""},
        {"ASCII date", [](auto &j) { return j.Ascii(0x9003, "2005:06:07 08:09:10"); }, "2005:06:07 08:09:10"},
        {"ASCII in the field", [](auto &j) { return j.Ascii(0x010F, "abc"); }, "abc"},
        {"ASCII zero padding removed",
         [](auto &) {
             // Zero bytes are dropped wherever they stand, not just at the end: the text goes on
             // past the first zero, so B and C are kept.
             return Entry{0x0131, 2, 8, {'A', 0, 'B', 0, 0, 'C', 0, 0}};
         },
         "ABC"},
        {"ASCII Windows-1252", [](auto &j) { return j.Ascii(0x010E, "caf\xE9 \x80"); }, "caf\u00E9 \u20AC"},
        {"ManufacturerNote printable only",
         [](auto &) {
             // 10, 0, 1 and 200 are dropped while 127 is kept. The expected text is split into two
             // literals because a B straight after \x7F would be taken as one more hex digit.
             return ExifJpeg::Undefined(0x927C, {'Q', 'v', 10, 0, 1, 200, 'A', 127, 'B'});
         },
         "QvA\x7F"
         "B"},
        {"FileSource first byte", [](auto &) { return ExifJpeg::Undefined(0xA300, {3}); }, "3"},
        {"UNDEFINED as characters",
         [](auto &) {
             return ExifJpeg::Undefined(0x9286, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'i'});
         },
         "ASCIIhi"},
        {"special rational with a zero denominator",
         [](auto &j) {
             // With no quotient to compute, the text falls back to the plain
             // "numerator/denominator" form.
             return j.Rationals(0x829D, {{28, 0}});
         },
         "28/0"},
        {"list element with a zero denominator",
         [](auto &j) {
             // The element that cannot be divided leaves an empty place between its slashes, so
             // the other values keep their positions. The rest have three decimals.
             return j.Rationals(0x013E, {{1, 2}, {3, 0}, {1, 4}});
         },
         "0.500//0.250"},
    };
    for (const bool be : {false, true}) {
        for (const auto &c : cases) {
            ExifJpeg j;
            // The order must be set before c.make(j) runs, because the entry's bytes are encoded
            // there.
            j.be = be;
            j.exif.push_back(c.make(j));
            clsEXIF exif;
            ASSERT_EQ(Status(j.File(), exif), "0") << c.what << (be ? " MM" : " II");
            EXPECT_EQ(exif.TagEntries().size(), 3u); // the empty record, ExifOffset, the entry
            EXPECT_EQ(exif.TagEntries().back().ValueText.toStdString(), std::string(c.expected))
                << c.what << (be ? " MM" : " II");
        }
    }
}

TEST(clsEXIF, SpecialRationalKeepsItsQuotient) {
    ExifJpeg j;
    j.exif.push_back(j.Rationals(0x829D, {{28, 10}}));
    j.exif.push_back(j.Rationals(0x9102, {{5, 2}}));
    clsEXIF exif;
    ASSERT_EQ(Status(j.File(), exif), "0");
    // Index 0 is the empty record and 1 the ExifOffset entry, so the test's own entries start at
    // 2.
    EXPECT_DOUBLE_EQ(exif.TagEntries()[2].ValueField, 2.8);
    // The quotient would be 2.5. The offset is far larger: the Exif directory starts at 26, the
    // data area at 26 + 2 + 24 + 4 = 56, and this second rational stands at 64. A limit of 4.0
    // tells the two apart.
    EXPECT_GT(exif.TagEntries()[3].ValueField, 4.0); // a plain rational keeps its offset
}

TEST(clsEXIF, DecimalSeparatorFollowsTheLocaleButVersionsDoNot) {
    // The default locale belongs to the whole process, so it is changed only around the read.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ExifJpeg j;
    j.exif.push_back(j.Rationals(0x829D, {{28, 10}}));
    j.exif.push_back(ExifJpeg::Undefined(0x9000, {'0', '2', '2', '0'}));
    clsEXIF exif;
    const QString status = Status(j.File(), exif);
    // Reset before the first ASSERT: a failing ASSERT leaves the test at once, and the German
    // locale would carry over into the tests that follow.
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(status, "0");
    EXPECT_EQ(TextOf(exif, 0x829D), "2,8");
    EXPECT_EQ(TextOf(exif, 0x9000), "2.20");
}

// One value that cannot be evaluated fails the whole read. The valid "Canon" entry before it does
// not help: the listing gives just the failure text, not the entries read so far.
TEST(clsEXIF, FaultsOfAValueEndTheRead) {
    const std::vector<std::pair<const char *, std::function<Entry(const ExifJpeg &)>>> cases = {
        {"ExposureTime 0/1",
         [](auto &j) {
             return j.Rationals(0x829A, {{0, 1}});
         }},
        {"component above 6",
         [](auto &) {
             return ExifJpeg::Undefined(0x9101, {1, 2, 7, 0});
         }},
        {"ShutterSpeedValue overflows",
         [](auto &j) {
             // 2^2000 is beyond the range of a double, which ends near 2^1024.
             return j.Rationals(0x9201, {{2000, 1}}, 10);
         }},
        {"ApertureValue overflows",
         [](auto &j) {
             // Halved in the exponent, 4000 also leads to 2^2000.
             return j.Rationals(0x9202, {{4000, 1}});
         }},
        {"type 13",
         [](auto &) {
             // Unlike type 0, which reads as an empty text, type 13 is an error.
             return Entry{0x0100, 13, 1, {1, 0, 0, 0}};
         }},
        {"count above 2^31 - 1",
         [](auto &) {
             // 0x80000000 is 2147483648, one more than a signed 32-bit integer can hold.
             return Entry{0x0100, 1, 0x80000000u, {1, 0, 0, 0}, true};
         }},
        {"rational offset past the block",
         [](auto &j) {
             return Entry{0x829D, 5, 1, j.u32(0x00FFFFF0u), true};
         }},
        {"rational list past the block",
         [](auto &j) {
             // The list starts inside the block, at offset 8, but 100000 pairs need 800000 bytes,
             // more than a segment with a 16-bit length can hold.
             return Entry{0x013E, 5, 100000, j.u32(8), true};
         }},
        {"interoperability offset that does not fit", [](auto &j) { return j.Longs(0xA005, {0xFFFFFFFFu}); }},
    };
    for (const bool be : {false, true}) {
        for (const auto &[what, make] : cases) {
            ExifJpeg j;
            j.be = be;
            j.ifd0.push_back(j.Ascii(0x010F, "Canon"));
            j.exif.push_back(make(j));
            clsEXIF exif;
            EXPECT_EQ(Status(j.File(), exif), "2") << what;
            EXPECT_EQ(exif.ListInfoTags(), "Failed to open the file.") << what;
        }
    }
}

// Unlike rationals, texts and undefined data that reach outside the block do not fail the read:
// they are shortened to the bytes that exist, down to nothing.
TEST(clsEXIF, TextsThatRunPastTheBlockAreCut) {
    ExifJpeg j;
    j.exif.push_back(Entry{0x010F, 2, 5000, j.u32(8), true}); // 5000 characters from the IFD0 on
    // Offset and count each fit a signed 32-bit integer, but their sum does not, so a range check
    // that adds them in 32 bits would overflow.
    j.exif.push_back(Entry{0x9286, 7, 0x7FFFFFFF, j.u32(0x7FFFFF00u), true});
    clsEXIF exif;
    const Bytes file = j.File();
    ASSERT_EQ(Status(file, exif), "0");
    const auto &entries = exif.TagEntries();
    // The block's bytes from the IFD0 to the end of the segment, less the zero bytes.
    const size_t tiffStart = 12, blockEnd = size_t(exif.EndPosEXIF());
    size_t nonZero = 0;
    // Each byte that is not zero becomes one character, so counting these bytes gives the expected
    // text length.
    for (size_t i = tiffStart + 8; i < blockEnd; ++i)
        nonZero += file[i] != 0;
    EXPECT_EQ(size_t(entries[2].ValueText.size()), nonZero);
    EXPECT_EQ(entries[3].ValueText, "");
}

TEST(clsEXIF, ListingOfTheShownTags) {
    ExifJpeg j;
    j.be = true;
    j.ifd0 = {j.Ascii(0x010F, "Canon"), j.Ascii(0x0110, "PowerShot S45"),
              j.Shorts(0x0112, {6}),    j.Rationals(0x011A, {{180, 1}}),
              j.Shorts(0x0103, {6}), // not in the table: "Tag #259", not listed
              j.Shorts(0x0213, {1}),    j.Rationals(0x0211, {{299, 1000}, {587, 1000}, {114, 1000}})};
    j.exif = {j.Rationals(0x829A, {{1, 60}}),
              j.Ascii(0x9003, "2005:06:07 08:09:10"),
              j.Rationals(0x9204, {{0, 3}}, 10),
              j.Shorts(0x9207, {255}),
              j.Shorts(0x9209, {16}),
              ExifJpeg::Undefined(0x927C, {'x', 'y'}),
              ExifJpeg::Undefined(0x9286, {'h', 'i'}),
              j.Shorts(0xA001, {65535}),
              j.Shorts(0xA002, {2272}),
              j.Shorts(0xA003, {1704}),
              ExifJpeg::Undefined(0xA300, {3}),
              j.Shorts(0xA40C, {2})};
    clsEXIF exif;
    ASSERT_EQ(Status(j.File(), exif), "0");
    // Index 5 is the fifth IFD0 entry, since index 0 holds the empty record; 0x0103 is 259.
    EXPECT_EQ(exif.GetTagName(exif.TagEntries()[5].TagID), "Tag #259");
    // Lines follow the order in the file, IFD0 first. Being read is not enough to be listed:
    // 0x9204, 0x927C, 0x9286 and 0xA300 are present but give no line. Codes without a label, such
    // as 255 and 16, show their number. The extra blank after "Center of pixel array" belongs to
    // the label, before the usual five.
    const QString expected = QStringLiteral("Manufacturer:   Canon     \r\n"
                                            "Model:   PowerShot S45     \r\n"
                                            "OrientationRowColumn:   [Right, Top]     \r\n"
                                            "XResolution:   180     \r\n"
                                            "YCbCrPositioning:   Center of pixel array      \r\n"
                                            "ExposureTime:   1/60 sec     \r\n"
                                            "DateTimeOriginal:   2005:06:07 08:09:10     \r\n"
                                            "MeteringMode:   255     \r\n"
                                            "Flash:   16     \r\n"
                                            "ColorSpace:   Uncalibrated     \r\n"
                                            "ExifOriginalImageWidth:   2272     \r\n"
                                            "ExifOriginalImageHeight:   1704     \r\n"
                                            "SubjectDistanceRange:   Close View     \r\n");
    EXPECT_EQ(exif.ListInfoTags(), expected);
    EXPECT_EQ(exif.DateTimeStamp(), "2005:06:07 08:09:10");
    EXPECT_EQ(exif.Width(), "2272");
    EXPECT_EQ(exif.Height(), "1704");
    EXPECT_EQ(exif.ListInfoTags(), expected); // listings repeat

    EXPECT_EQ(exif.ListDateAndSize(), "DateTimeOriginal:   2005:06:07 08:09:10     \r\n"
                                      "ExifOriginalImageWidth:   2272     \r\n"
                                      "ExifOriginalImageHeight:   1704     \r\n");
    // A single date comes without the trailing blanks and line end that the other listings add.
    EXPECT_EQ(exif.ListDate(), "DateTimeOriginal:   2005:06:07 08:09:10");
    // ListDate() clears the size that the earlier listings had stored and fills in just the date.
    EXPECT_EQ(exif.Width(), "");
    EXPECT_EQ(exif.DateTimeStamp(), "2005:06:07 08:09:10");
}

TEST(clsEXIF, LabelsOfCodedValues) {
    struct Case {
        uint16_t tag;
        uint32_t value;
        const char *line;
    };
    // The value 9 for 0x0112 and 16 for 0x9208 have no label, so the number itself is expected.
    const std::vector<Case> cases = {
        {0x0112, 1, "OrientationRowColumn:   [Top, Left]"},
        {0x0112, 8, "OrientationRowColumn:   [Left, Bottom]"},
        {0x0112, 9, "OrientationRowColumn:   9"},
        {0x0128, 2, "ResolutionUnit:   Inch"},
        {0x0128, 3, "ResolutionUnit:   Centimeter"},
        {0x0213, 2, "YCbCrPositioning:   Datum point"},
        {0xA001, 1, "ColorSpace:   sRGB"},
        {0x9207, 0, "MeteringMode:   Unknown"},
        {0x9207, 2, "MeteringMode:   Center Weighted Average"},
        {0x9207, 5, "MeteringMode:   Pattern/Multisegment"},
        {0x9207, 6, "MeteringMode:   Partial"},
        {0x9208, 12, "LightSource:   Daylight fluorescent"},
        {0x9208, 16, "LightSource:   16"},
        {0x9208, 24, "LightSource:   ISO studio tungsten"},
        {0x9209, 0, "Flash:   No flash"},
        {0x9209, 3, "Flash:   Return light detected"},
        {0xA217, 2, "SensingMethod:   One-chip color area sensor"},
        {0xA217, 8, "SensingMethod:   Color sequential linear sensor"},
        {0xA402, 2, "ExposureMode:   Auto bracket"},
        {0xA403, 1, "WhiteBalance:   Manual balance"},
        {0xA408, 1, "Contrast:   Soft"},
        {0xA409, 2, "Saturation:   High saturation"},
        {0xA40A, 2, "Sharpness:   Hard"},
        {0xA40C, 3, "SubjectDistanceRange:   Distant view"},
    };
    for (const auto &c : cases) {
        ExifJpeg j;
        // Placing the entry in IFD0 makes its line the first of the listing, which the
        // startsWith() check relies on. Tags normally kept in the Exif directory are labelled the
        // same way from here.
        j.ifd0.push_back(j.Shorts(c.tag, {c.value}));
        // Without a date and both sizes the listing would be "Date or size missing." and no label
        // could be checked.
        j.AddDateAndSize();
        clsEXIF exif;
        ASSERT_EQ(Status(j.File(), exif), "0");
        const QString lines = exif.ListInfoTags();
        EXPECT_TRUE(lines.startsWith(QString::fromLatin1(c.line) + "     \r\n")) << c.line << "\n"
                                                                                 << lines.toStdString();
    }
}

TEST(clsEXIF, MissingDateOrSize) {
    ExifJpeg j;
    j.exif = {j.Ascii(0x9003, "2005:06:07 08:09:10"), j.Shorts(0xA002, {640})};
    clsEXIF exif;
    ASSERT_EQ(Status(j.File(), exif), "0");
    EXPECT_EQ(exif.ListInfoTags(), "Date or size missing.");
    EXPECT_EQ(exif.ListDate(), ""); // status 3 until the next read
    EXPECT_EQ(exif.ListDateAndSize(), "");

    // A listing that finds something missing changes the status, so each check below starts with a
    // fresh read.
    ASSERT_EQ(Status(j.File(), exif), "0");
    EXPECT_EQ(exif.ListDateAndSize(), "Date or size missing.");
    ASSERT_EQ(Status(j.File(), exif), "0");
    // ListDate() needs no size, so the same file that fails the other two listings passes here.
    EXPECT_EQ(exif.ListDate(), "DateTimeOriginal:   2005:06:07 08:09:10");

    ExifJpeg noDate;
    noDate.exif = {noDate.Shorts(0xA002, {640})};
    ASSERT_EQ(Status(noDate.File(), exif), "0");
    EXPECT_EQ(exif.ListDate(), "Date missing.");

    ExifJpeg emptyDate;
    // The tag is present with just the terminating zero. That is an empty date, not a missing one,
    // so the result is an empty text rather than "Date missing."
    emptyDate.exif = {Entry{0x9003, 2, 1, {0}}};
    ASSERT_EQ(Status(emptyDate.File(), exif), "0");
    EXPECT_EQ(exif.ListDate(), "");
}

TEST(clsEXIF, WhereTheBlockIsFound) {
    ExifJpeg j;
    j.AddDateAndSize();
    const Bytes plain = j.File();
    clsEXIF exif;

    ASSERT_EQ(Status(plain, exif), "0");
    EXPECT_EQ(exif.EndPosEXIF(), exif.LengthEXIF() + 4); // the APP1 right after FF D8
    // The segment length is big-endian even though this block is II.
    EXPECT_EQ(exif.LengthEXIF(), int32_t(plain[4] << 8 | plain[5]));
    EXPECT_TRUE(exif.IntelByteAlignment());

    ExifJpeg k;
    k.app0 = true;
    k.be = true;
    k.AddDateAndSize();
    const Bytes withApp0 = k.File();
    ASSERT_EQ(Status(withApp0, exif), "0");
    // Positions count from 1: the start marker takes 2 bytes and the APP0 18, so the APP1 marker
    // is at position 21, and the segment ends at 20 + 2 + its length.
    EXPECT_EQ(exif.EndPosEXIF(), 21 + 1 + exif.LengthEXIF()); // the marker at position 21
    EXPECT_FALSE(exif.IntelByteAlignment());
    // Reading alone does not fill in the size; a listing does.
    EXPECT_EQ(exif.Width(), "");
    exif.ListDateAndSize();
    EXPECT_EQ(exif.Width(), "640");

    const auto insertAt = [](Bytes f, size_t at, const Bytes &what) {
        f.insert(f.begin() + std::ptrdiff_t(at), what.begin(), what.end());
        return f;
    };
    // The 5 added bytes move the APP1 from position 3 to 8. The marker is found at odd positions
    // such as 3, 21 and 1999, but not at this even one.
    Bytes evenApp1 = insertAt(plain, 2, {0xFF, 0xFE, 0x00, 0x03, 'x'}); // a comment of odd length
    EXPECT_EQ(Status(evenApp1, exif), "1");
    EXPECT_EQ(exif.ListInfoTags(), "Current file without EXIF.");
    // Position 2005 is odd, so here it is the distance from the start that keeps the block from
    // being found.
    Bytes late = insertAt(plain, 2, {0xFF, 0xFE, 0x07, 0xD0});
    late.insert(late.begin() + 6, 0x7D0 - 2, 0x20); // the APP1 now starts at position 2005
    EXPECT_EQ(Status(late, exif), "1");
    Bytes justInTime = insertAt(plain, 2, {0xFF, 0xFE, 0x07, 0xCA});
    justInTime.insert(justInTime.begin() + 6, 0x7CA - 2, 0x20); // the APP1 at position 1999
    EXPECT_EQ(Status(justInTime, exif), "0");

    // The file must end with FF D9 exactly; one byte behind it makes the result "1".
    Bytes trailing = plain;
    trailing.push_back(0);
    EXPECT_EQ(Status(trailing, exif), "1");
    Bytes noStart = plain;
    noStart[1] = 0xD9;
    EXPECT_EQ(Status(noStart, exif), "1");
    Bytes lowerCase = plain;
    // Index 6 is the first letter of the "Exif" signature, which is compared with regard to case.
    lowerCase[6] = 'e';
    EXPECT_EQ(Status(lowerCase, exif), "1");
    EXPECT_EQ(Status(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, exif), "1");
    EXPECT_EQ(Status(Bytes{0xFF}, exif), "2");
    Bytes pastEnd = plain;
    // The length becomes at least 0x7F00, far more than the file holds. The block was found but
    // cannot be read, so the status is "2" and not "1".
    pastEnd[4] = 0x7F; // the segment reaches past the end of the file
    EXPECT_EQ(Status(pastEnd, exif), "2");
}

// An IFD0 without an ExifOffset entry is a complete block: the records are the empty one and the
// two entries.
TEST(clsEXIF, IfdZeroWithoutExifDirectoryIsRead) {
    for (const bool be : {false, true}) {
        ExifJpeg j;
        j.be = be;
        j.ifd0 = {j.Ascii(0x010F, "Canon"), j.Shorts(0x0112, {1})};
        clsEXIF exif;
        ASSERT_EQ(Status(j.File(), exif), "0");
        ASSERT_EQ(exif.TagEntries().size(), 3u);
        EXPECT_EQ(exif.TagEntries()[1].TagName, "Manufacturer");
        EXPECT_EQ(exif.TagEntries()[2].ValueText, "1");
        EXPECT_EQ(exif.ListInfoTags(), "Date or size missing.");
    }
}

TEST(clsEXIF, HostileStructuresFailTheRead) {
    ExifJpeg j;
    j.ifd0.push_back(j.Ascii(0x010F, "Canon"));
    j.AddDateAndSize();
    clsEXIF exif;
    {
        ExifJpeg loop = j; // the Exif directory is IFD0 itself
        // TIFF offset 8 is where IFD0 starts, so a reader that simply follows the offset would go
        // round without end.
        loop.exifOffsetOverride = 8;
        EXPECT_EQ(Status(loop.File(), exif), "2");
    }
    // 0x10000 is just beyond what a 16-bit segment length can span, and 0xFFFFFFFF turns into -1
    // if it is held in a signed 32-bit integer.
    for (const int64_t offset : {int64_t(0x10000), int64_t(0xFFFFFFFF)}) {
        ExifJpeg out = j;
        out.exifOffsetOverride = offset;
        EXPECT_EQ(Status(out.File(), exif), "2");
    }
    const Bytes good = j.File();
    {
        Bytes f = good; // IFD0 offset past the block
        // Bytes 4 to 7 of the TIFF part hold the IFD0 offset. The file is II, so byte 7 is the
        // highest and the offset becomes 0x01000008.
        f[12 + 7] = 0x01;
        EXPECT_EQ(Status(f, exif), "2");
    }
    {
        Bytes f = good; // IFD0 entry count beyond the bytes present
        // The count becomes 0x7FFF, that is 32767 entries or 393204 bytes.
        f[12 + 8] = 0xFF;
        f[12 + 9] = 0x7F;
        EXPECT_EQ(Status(f, exif), "2");
    }
    // Every truncation of the segment, and every single byte of it set to FF, reads without harm.
    const size_t segEnd = size_t(exif.ReadEXITInfoBytes(good) == "0" ? exif.EndPosEXIF() : 0);
    ASSERT_GT(segEnd, 20u);
    // The bound keeps the shortened file, with its 2 closing bytes, smaller than the segment, so
    // no cut can leave a complete block.
    for (size_t cut = 0; cut + 2 < segEnd; ++cut) {
        Bytes f(good.begin(), good.begin() + std::ptrdiff_t(cut));
        // The end marker is put back so that the missing marker is not what makes the read stop.
        f.insert(f.end(), {0xFF, 0xD9});
        const QString s = Status(f, exif);
        EXPECT_TRUE(s == "1" || s == "2") << cut;
        exif.ListInfoTags();
    }
    // No status is expected here, because FF in the middle of a text may still give a readable
    // block. The start marker is left intact so that the read gets as far as the changed byte.
    for (size_t i = 2; i < segEnd; ++i) {
        Bytes f = good;
        f[i] = 0xFF;
        Status(f, exif);
        exif.ListInfoTags();
        exif.ListDate();
    }
}

TEST(clsEXIF, SecondReadReplacesTheFirst) {
    ExifJpeg j;
    j.AddDateAndSize();
    clsEXIF exif;
    ASSERT_EQ(Status(j.File(), exif), "0");
    ExifJpeg k;
    k.exif = {k.Shorts(0xA002, {1})};
    ASSERT_EQ(Status(k.File(), exif), "0");
    // The empty record, ExifOffset and one entry: the records of the first read are gone instead
    // of being added to.
    EXPECT_EQ(exif.TagEntries().size(), 3u);
    EXPECT_EQ(Status(Bytes{0xFF, 0xD8, 0, 0, 0xFF, 0xD9}, exif), "1");
    // After a read without a block the listing gives the status text, not the date of an earlier
    // file.
    EXPECT_EQ(exif.ListDate(), "Current file without EXIF.");
}

TEST(clsEXIF, FilesAndTheCameraTest) {
    QTemporaryDir dir;
    ExifJpeg j;
    j.AddDateAndSize();
    clsEXIF exif;
    EXPECT_TRUE(exif.IsFromDigitalCamera(Write(dir, "a.jpg", j.File())));
    EXPECT_EQ(exif.ReadEXITInfo(dir.filePath("a.jpg")), "0");
    EXPECT_EQ(exif.ReadEXITInfo(dir.filePath("missing.jpg")), "2");
    EXPECT_EQ(exif.ListInfoTags(), "Failed to open the file.");
    EXPECT_FALSE(exif.IsFromDigitalCamera(dir.filePath("missing.jpg")));
    // A folder cannot be read as a file, which counts as "not from a camera" just like a missing
    // path.
    EXPECT_FALSE(exif.IsFromDigitalCamera(dir.path()));

    ExifJpeg shortDate;
    // Both sizes are present, so the answer rests on the date alone, which has a day but no time.
    shortDate.exif = {shortDate.Ascii(0x9003, " 2005:06:07 "), shortDate.Shorts(0xA002, {1}),
                      shortDate.Shorts(0xA003, {1})};
    EXPECT_FALSE(exif.IsFromDigitalCamera(Write(dir, "b.jpg", shortDate.File())));
    ExifJpeg noDate;
    noDate.exif = {noDate.Shorts(0xA002, {1}), noDate.Shorts(0xA003, {1})};
    EXPECT_FALSE(exif.IsFromDigitalCamera(Write(dir, "c.jpg", noDate.File())));
}

// --- removal and add-back ------------------------------------------------------------------

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const auto &p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// A stand-in for a JPEG the program has just written: no EXIF, 200 bytes.
Bytes ResavedJpeg() {
    Bytes b{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // Each filler byte equals its own index, 20 to 197, so a shifted or lost byte shows in a
    // comparison. None of them is FF, so the filler cannot be taken for a marker.
    while (b.size() < 198)
        b.push_back(uint8_t(b.size()));
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// Comparing the whole folder listing also reveals working files that an operation left behind.
QStringList Files(const QTemporaryDir &dir) {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

TEST(clsEXIF, EraseWritesTheBytesAfterTheSegment) {
    QTemporaryDir dir;
    ExifJpeg j;
    j.AddDateAndSize();
    clsEXIF exif;
    for (const bool app0 : {false, true}) {
        j.app0 = app0;
        const Bytes src = j.File();
        ASSERT_EQ(Status(src, exif), "0");
        const size_t E = size_t(exif.EndPosEXIF());
        const QString in = Write(dir, "in.jpg", src), out = dir.filePath("out.jpg");
        // Output from the previous round must go first, or it could hide an erase that wrote
        // nothing.
        QFile::remove(out);
        ASSERT_TRUE(exif.EraseEXIFData(in, out));
        // What stood before the segment stays: the start marker, and the JFIF header when there is one.
        const size_t P = app0 ? 20 : 2;
        EXPECT_EQ(ReadAll(out), Concat({Bytes(src.begin(), src.begin() + std::ptrdiff_t(P)),
                                        Bytes(src.begin() + std::ptrdiff_t(E), src.end())}));
        EXPECT_EQ(ReadAll(in), src);
    }
    // Bytes after the segment that begin with FF D8 get no second start marker.
    j.app0 = false;
    Bytes src = j.File();
    ASSERT_EQ(Status(src, exif), "0");
    // The insertion is behind the segment, so the end position from the read just before still
    // holds for the changed bytes.
    src.insert(src.begin() + exif.EndPosEXIF(), {0xFF, 0xD8});
    const QString in = Write(dir, "in2.jpg", src), out = dir.filePath("out2.jpg");
    ASSERT_TRUE(exif.EraseEXIFData(in, out));
    EXPECT_EQ(ReadAll(out), Bytes(src.begin() + exif.EndPosEXIF(), src.end()));
    // The erase leaves the reader's state alone.
    EXPECT_EQ(exif.ListDate(), "DateTimeOriginal:   2005:06:07 08:09:10");
}

TEST(clsEXIF, EraseRefusesWhatItCannotCut) {
    QTemporaryDir dir;
    ExifJpeg j;
    const Bytes good = j.File();
    Bytes pastEnd = good;
    pastEnd[4] = 0x7F;
    Bytes noEnd = good;
    noEnd.push_back(0);
    // A comment of 2 + 2000 bytes after the start marker puts the APP1 at index 2004, position
    // 2005, too far in for the marker scan.
    Bytes late{0xFF, 0xD8, 0xFF, 0xFE, 0x07, 0xD0};
    late.resize(2004, 0x20);
    late.insert(late.end(), good.begin() + 2, good.end());
    Bytes exact = good; // the segment ends right at FF D9: nothing would be left of the image
    exact.resize(size_t(4 + (good[4] << 8 | good[5])));
    exact.insert(exact.end(), {0xFF, 0xD9});
    // With an old length L the size is now 4 + L + 2, so the new length is L + 2 and the segment
    // takes in the end marker as well.
    exact[4] = uint8_t((exact.size() - 4) >> 8);
    exact[5] = uint8_t(exact.size() - 4);
    int n = 0;
    for (const Bytes &b : {pastEnd, noEnd, late, exact, Bytes{0xFF, 0xD8, 0xFF, 0xD9}, Bytes{}}) {
        const QString in = Write(dir, QString("bad%1.jpg").arg(n++), b), out = dir.filePath("out.jpg");
        clsEXIF exif;
        EXPECT_FALSE(exif.EraseEXIFData(in, out)) << n;
        // A refused erase must not leave an empty or partial output file.
        EXPECT_FALSE(QFile::exists(out)) << n;
    }
    clsEXIF exif;
    EXPECT_FALSE(exif.EraseEXIFData(dir.filePath("missing.jpg"), dir.filePath("out.jpg")));
}

TEST(clsEXIF, AddbackPutsTheSegmentAfterOneJfifHeader) {
    QTemporaryDir dir;
    ExifJpeg j;
    j.AddDateAndSize();
    const Bytes withJfif = ResavedJpeg();
    const Bytes jfif(withJfif.begin() + 2, withJfif.begin() + 20); // the re-saved file's APP0
    const Bytes body(withJfif.begin() + 20, withJfif.end());
    const Bytes withoutApp0 = Concat({{0xFF, 0xD8}, body});
    // Together with the 18-byte JFIF header this makes 27 bytes, so an APP1 behind both would be
    // at position 30, an even one that the marker scan does not find.
    const Bytes jfxx{0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'X', 'X', 0}; // 9 bytes: APP0s of odd length
    const Bytes withOddApp0 = Concat({{0xFF, 0xD8}, jfif, jfxx, body});
    const Bytes camera = j.File(); // the EXIF segment straight after the start marker
    j.app0 = true;
    const Bytes jfifFirst = j.File(); // a JFIF header of its own before the segment
    const Bytes ownJfif(jfifFirst.begin() + 2, jfifFirst.begin() + 20);
    const Bytes app2{0xFF, 0xE2, 0x00, 0x06, 'I', 'C', 'C', '_'};
    Bytes profileFirst = jfifFirst; // ... and another segment after it
    profileFirst.insert(profileFirst.begin() + 20, app2.begin(), app2.end());
    // Cut off the 2-byte start marker and the 8 closing bytes of File(), leaving exactly the APP1
    // segment.
    const Bytes segment(camera.begin() + 2, camera.end() - 8);
    ASSERT_EQ(segment[1], 0xE1);
    const Bytes start{0xFF, 0xD8};
    struct Case {
        const char *what;
        Bytes source, tmp, expected, erased;
    };
    // The result has one JFIF header: that of the re-saved file, or the photo's own when the
    // re-saved file has none. Other segments that stood before the EXIF in the photo, such as
    // app2, are carried along, so erasing later does not give back tmp exactly in those cases.
    const Case cases[] = {
        {"camera photo", camera, withJfif, Concat({start, jfif, segment, body}), withJfif},
        {"photo with a JFIF header", jfifFirst, withJfif, Concat({start, jfif, segment, body}), withJfif},
        {"photo with JFIF and a profile", profileFirst, withJfif, Concat({start, jfif, app2, segment, body}),
         Concat({start, jfif, app2, body})},
        {"re-saved without APP0", camera, withoutApp0, Concat({start, segment, body}), withoutApp0},
        {"re-saved without APP0, photo with JFIF", jfifFirst, withoutApp0,
         Concat({start, ownJfif, segment, body}), Concat({start, ownJfif, body})},
        // The segment stays where the marker scan finds it.
        {"re-saved with APP0s of odd length", camera, withOddApp0, Concat({start, segment, jfif, jfxx, body}),
         withOddApp0},
    };
    clsEXIF exif;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString in = Write(dir, "photo.jpg", c.source), tmp = Write(dir, "tmp.jpg", c.tmp);
        const QString out = dir.filePath("new.jpg"), back = dir.filePath("back.jpg");
        QFile::remove(out);
        QFile::remove(back);
        ASSERT_TRUE(exif.AddbackEXIFData(in, tmp, out));
        const Bytes got = ReadAll(out);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(ReadAll(in), c.source);
        // Reading the output back proves that the segment stands where the reader can find it.
        EXPECT_EQ(exif.ReadEXITInfo(out), "0");
        // Erasing the segment again gives the rest back.
        ASSERT_TRUE(exif.EraseEXIFData(out, back));
        EXPECT_EQ(ReadAll(back), c.erased);
    }
}

TEST(clsEXIF, AddbackInPlaceReplacesTheSourceOnlyWhenComplete) {
    QTemporaryDir dir;
    ExifJpeg j;
    j.AddDateAndSize();
    const Bytes src = j.File();
    clsEXIF exif;
    ASSERT_EQ(Status(src, exif), "0");
    const size_t E = size_t(exif.EndPosEXIF());
    const Bytes tmp = ResavedJpeg();
    const QString tmpPath = Write(dir, "tmp.jpg", tmp);

    // Failures in place: the photo keeps its name and its bytes, and nothing is left beside it.
    Bytes tmpBadEnd = tmp;
    tmpBadEnd.back() = 0xD8;
    // Builds a re-saved file that already has an EXIF segment: 12 bytes with a start marker and a
    // bare APP1, then tmp. The erase below removes tmp's own start marker at index 12.
    Bytes tmpWithExif = Concat({{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0}, tmp});
    tmpWithExif.erase(tmpWithExif.begin() + 12, tmpWithExif.begin() + 14);
    int n = 0;
    for (const Bytes &bad : {tmpBadEnd, tmpWithExif, Bytes{}}) {
        const QString photo = Write(dir, "photo.jpg", src);
        const QString badTmp = Write(dir, QString("bad%1.tmp").arg(n++), bad);
        // Source and output are the same path, so the photo itself is at stake if the output is
        // started before the inputs are checked.
        EXPECT_FALSE(exif.AddbackEXIFData(photo, badTmp, photo)) << n;
        EXPECT_EQ(ReadAll(photo), src) << n;
        // Removed before the folder is listed, so that any further name must come from the failed
        // call.
        QFile::remove(badTmp);
        EXPECT_EQ(Files(dir), QStringList({"photo.jpg", "tmp.jpg"})) << n;
    }
    EXPECT_FALSE(exif.AddbackEXIFData(dir.filePath("photo.jpg"), dir.filePath("missing.jpg"),
                                      dir.filePath("photo.jpg")));
    EXPECT_EQ(ReadAll(dir.filePath("photo.jpg")), src);

    // A 99-byte source.
    Bytes tiny(99, 0x20);
    tiny[0] = 0xFF, tiny[1] = 0xD8, tiny[2] = 0xFF, tiny[3] = 0xE1, tiny[97] = 0xFF, tiny[98] = 0xD9;
    const QString tinyPath = Write(dir, "tiny.jpg", tiny);
    EXPECT_FALSE(exif.AddbackEXIFData(tinyPath, tmpPath, tinyPath));
    EXPECT_EQ(ReadAll(tinyPath), tiny);
    QFile::remove(tinyPath);

    // Success in place.
    const QString photo = Write(dir, "photo.jpg", src);
    ASSERT_TRUE(exif.AddbackEXIFData(photo, tmpPath, photo));
    // The re-saved start marker and JFIF header, then the photo's segment, then the rest of the
    // re-saved file.
    const Bytes expected =
        Concat({Bytes(tmp.begin(), tmp.begin() + 20), Bytes(src.begin() + 2, src.begin() + std::ptrdiff_t(E)),
                Bytes(tmp.begin() + 20, tmp.end())});
    EXPECT_EQ(ReadAll(photo), expected);
    EXPECT_EQ(Files(dir), QStringList({"photo.jpg", "tmp.jpg"}));

    // The same name in other letter case: the output takes the source's place.
    QFile::remove(photo);
    const QString upper = Write(dir, "PHOTO.JPG", src);
    ASSERT_TRUE(exif.AddbackEXIFData(upper, tmpPath, dir.filePath("photo.jpg")));
    EXPECT_EQ(ReadAll(dir.filePath("photo.jpg")), expected);
    // PHOTO.JPG must be gone even where file names differ by case; otherwise the folder would hold
    // both the old photo and the new one.
    EXPECT_EQ(Files(dir), QStringList({"photo.jpg", "tmp.jpg"}));
}

TEST(clsEXIF, AddbackIntoAFolderThatCannotBeWrittenLeavesEverything) {
    QTemporaryDir dir;
    ExifJpeg j;
    const Bytes src = j.File();
    const QString photo = Write(dir, "photo.jpg", src), tmpPath = Write(dir, "tmp.jpg", ResavedJpeg());
    clsEXIF exif;
    // The parent folders do not exist, so the output cannot be created. Both operations must
    // report this and leave the source as it was.
    EXPECT_FALSE(exif.AddbackEXIFData(photo, tmpPath, dir.filePath("no/such/folder/x.jpg")));
    EXPECT_FALSE(exif.EraseEXIFData(photo, dir.filePath("no/such/folder/x.jpg")));
    EXPECT_EQ(ReadAll(photo), src);
}

} // namespace
