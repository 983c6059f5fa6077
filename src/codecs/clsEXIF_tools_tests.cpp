// The EXIF reader, removal and add-back against the outside readers exiftool and exiv2, on the fixture
// photos of testdata/exif (made by those tools). Each test skips when its tool is not installed.
#include "codecs/clsEXIF.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Ends in a slash because the tests append the bare file name to it, and tool output is looked up
// by that same joined path.
const QString kFixtures = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/exif/");
// Every test loops over this whole list, so a photo added here must carry EXIF that our reader
// accepts (it returns "0") and that exiftool finds, or the assertions on each name fail.
const QStringList kWithExif = {"be-app0.jpg",           "le-thumb-gps.jpg", "be-thumb-makernote.jpg",
                               "le-app0-makernote.jpg", "no-date.jpg",      "ifd0-only.jpg"};

bool Have(const char *tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// A macro, since GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave only the helper and the test would run on. The argument must be a string literal,
// because it is joined to the message at compile time.
#define NEED(tool)                                                                                           \
    if (!Have(tool))                                                                                         \
    GTEST_SKIP() << tool " is not installed"

// Gives the tool's standard output only. The exit code and the error output are not looked at, so
// a tool that fails shows up here only through missing or short output.
QByteArray RunToolBytes(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    // False after a minute without an end, and also when the program could not be started; both
    // come back as empty output.
    if (!p.waitForFinished(60000))
        return {};
    return p.readAllStandardOutput();
}

QString RunTool(const QString &program, const QStringList &args) {
    return QString::fromUtf8(RunToolBytes(program, args));
}

// A file that cannot be opened gives the same empty result as an empty file.
Bytes ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// exiftool's EXIF tags of files (-n: numbers as stored), keyed "IFD0:Make" and so on, by path; one
// run of the tool for all of them.
std::map<QString, QJsonObject> ExiftoolExif(const QStringList &paths) {
    const QString json = RunTool("exiftool", QStringList{"-j", "-n", "-G1", "-EXIF:all"} + paths);
    std::map<QString, QJsonObject> tags;
    // Output that is empty or not JSON parses to an empty array, so the map stays empty and the
    // callers notice by the missing paths.
    for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QJsonObject o = v.toObject();
        // The path is taken out of the object, not just read. What remains is tags alone, so
        // isEmpty() means "no EXIF", and the objects of two files with different paths can be
        // compared directly.
        const QString path = o.take("SourceFile").toString();
        tags[path] = o;
    }
    return tags;
}

QStringList Prefixed(const QString &prefix, const QStringList &names) {
    QStringList r;
    for (const QString &n : names)
        r << prefix + n;
    return r;
}

// The segments before the image data as exiv2 lists them (-pS): "APP0 JFIF", "APP1 Exif", "DQT",
// and so on, the start marker first.
QStringList Exiv2Segments(const QString &path) {
    QStringList out;
    for (const QString &line : RunTool("exiv2", {"-pS", path}).split('\n')) {
        const QStringList cols = line.split('|');
        // Rows of the listing are split by '|' with the marker in the second column, as in "0xffe0
        // APP0"; title and heading rows have no 0xff there and drop out.
        if (cols.size() < 2 || !cols[1].trimmed().startsWith("0xff"))
            continue;
        const QString name = cols[1].trimmed().section(' ', 1, 1);
        if (name == "SOS")
            break;
        // Four characters are enough to tell "JFIF" from "Exif". A row without a data column gives
        // an empty text.
        const QString data = cols.size() >= 4 ? cols[3].trimmed().left(4) : QString();
        out << (name.startsWith("APP") ? name + " " + data : name);
    }
    return out;
}

QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// The value text our reader gives a value as exiv2 prints it (-pv: type, count, raw values).
QString ExpectedText(int tag, const QString &type, int count, const QString &value) {
    // Works from the type first and then, for rationals and undefined bytes, from the tag, because
    // the reader formats some tags specially. The tokens are the single numbers of a value with
    // several.
    const QStringList tokens = value.split(' ', Qt::SkipEmptyParts);
    if (type == "Ascii")
        return value;
    // Only the first number is expected, even where the count is larger.
    if (type == "Short" || type == "Long" || type == "Byte" || type == "SShort" || type == "SLong")
        return tokens.value(0);
    if (type == "Rational" || type == "SRational") {
        // Expects a token of the form "n/d": "1/100" gives 0.01. An empty value is replaced by
        // "0/1" below, so the split still finds both parts.
        const auto quotient = [](const QString &t) {
            const QStringList nd = t.split('/');
            return nd[0].toDouble() / nd[1].toDouble();
        };
        const double q = quotient(tokens.value(0, "0/1"));
        switch (tag) {
        case 0x011A:
        case 0x011B:
            return Fixed(q, 0);
        // The exposure time is stored in seconds: 1/125 gives q = 0.008, and 1 / q = 125 gives
        // "1/125 sec".
        case 0x829A:
            return "1/" + Fixed(1 / q, 0) + " sec";
        // The shutter speed is stored as a power of two: q = 7 gives 2^7 = 128, so "1/128 sec".
        case 0x9201:
            return "1/" + Fixed(std::pow(2.0, q), 0) + " sec";
        // Apertures are stored as powers of the square root of two: q = 4 gives "4.0".
        case 0x9202:
        case 0x9205:
            return Fixed(std::pow(std::sqrt(2.0), q), 1);
        case 0x920A:
            return Fixed(q, 1) + " mm";
        case 0x829D:
        case 0x9206:
        case 0xA20E:
        case 0xA20F:
        case 0x9204:
            return Fixed(q, 1);
        default:
            break;
        }
        // A single rational of any other tag stays as the stored fraction, such as "1/3", and is
        // not divided out.
        if (count < 2)
            return tokens.value(0);
        // Several rationals become quotients of three decimals joined by slashes: "1/2 3/4" gives
        // "0.500/0.750".
        QStringList parts;
        for (const QString &t : tokens)
            parts << Fixed(quotient(t), 3);
        return parts.join('/');
    }
    if (type == "Undefined" && tag == 0x9286) {
        // exiv2 shows the comment's character code as "charset=Ascii"; the bytes are "ASCII\0\0\0".
        const auto m = QRegularExpression(R"(^charset=(\S+) (.*)$)").match(value);
        // "charset=Ascii Hello" becomes "ASCIIHello", the raw bytes with the NULs after the code
        // left out. A value without the prefix is kept whole.
        return m.hasMatch() ? m.captured(1).toUpper() + m.captured(2) : value;
    }
    if (type == "Undefined") {
        // Undefined values are printed as one decimal number per byte, so the bytes are rebuilt
        // first: "48 50 51 48" is the text "0230".
        QByteArray bytes;
        for (const QString &t : tokens)
            bytes.append(char(t.toInt()));
        // Four version digits, the first two read as a number to lose the leading zero: "0230"
        // gives "2.30".
        if (tag == 0x9000 || tag == 0xA000)
            return QString::number(bytes.left(2).toInt()) + "." + QString::fromLatin1(bytes.right(2));
        if (tag == 0x9101) {
            static const char *const names[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
            QString s;
            // Each byte is an index into the names, from 0 to 6. The bytes 1 2 3 0 give "YCbCr",
            // as 0 adds nothing.
            for (int k = 0; k < 4; ++k)
                s += names[int(bytes[k])];
            return s;
        }
        if (tag == 0xA300 || tag == 0xA301)
            return tokens.value(0);
        QString s;
        // The maker note (0x927C) keeps only the bytes from 32 to 127; other tags lose just their
        // NUL bytes. Each kept byte becomes one character of the same code.
        for (const char c : bytes)
            if (tag == 0x927C ? (uint8_t(c) >= 32 && uint8_t(c) <= 127) : c != 0)
                s += QChar(uint8_t(c));
        return s;
    }
    // An unhandled type yields a text that names it, so the failed comparison tells which one has
    // to be added.
    return QStringLiteral("<type %1>").arg(type);
}

TEST(clsEXIF_tools, EveryTagOfIfd0AndTheExifDirectoryAsExiv2ReadsIt) {
    NEED("exiv2");
    // Captures the tag number, the group, the type, the count and the value; the tag's name is
    // matched but not kept.
    const QRegularExpression line(R"(^0x([0-9a-f]{4})\s+(\S+)\s+\S+\s+(\S+)\s+(\d+)\s+(.*)$)");
    for (const QString &name : kWithExif) {
        clsEXIF exif;
        ASSERT_EQ(exif.ReadEXITInfo(kFixtures + name), "0") << name.toStdString();
        std::multimap<int, QString> ours;
        // Starts at index 1, so the first entry takes no part in the comparison or in the size
        // check below.
        for (size_t i = 1; i < exif.TagEntries().size(); ++i)
            ours.emplace(exif.TagEntries()[i].TagID, exif.TagEntries()[i].ValueText);
        std::multimap<int, QString> theirs;
        const QString out = RunTool("exiv2", {"-pv", kFixtures + name});
        ASSERT_FALSE(out.isEmpty());
        for (const QString &l : out.split('\n', Qt::SkipEmptyParts)) {
            const auto m = line.match(l);
            // Image and Photo are exiv2's groups for IFD0 and the Exif directory; GPS, thumbnail
            // and maker note lines are passed over.
            if (!m.hasMatch() || (m.captured(2) != "Image" && m.captured(2) != "Photo"))
                continue;
            const int tag = m.captured(1).toInt(nullptr, 16);
            theirs.emplace(tag,
                           ExpectedText(tag, m.captured(3), m.captured(4).toInt(), m.captured(5).trimmed()));
        }
        // The loop below walks only exiv2's tags, so this size check is what catches an additional
        // tag on our side.
        EXPECT_EQ(ours.size(), theirs.size()) << name.toStdString();
        for (const auto &[tag, text] : theirs) {
            const auto it = ours.find(tag);
            ASSERT_NE(it, ours.end()) << name.toStdString() << " tag " << tag;
            EXPECT_EQ(it->second.toStdString(), text.toStdString())
                << name.toStdString() << " tag 0x" << QString::number(tag, 16).toStdString();
        }
    }
}

TEST(clsEXIF_tools, NamedValuesAsExiftoolReadsThem) {
    NEED("exiftool");
    // Ties a key of exiftool's output to the tag number our reader lists, with a function that
    // turns exiftool's value into the text our reader should show.
    struct Pair {
        const char *key;
        int tag;
        std::function<QString(const QJsonValue &)> expected;
    };
    const auto text = [](const QJsonValue &v) {
        return v.isString() ? v.toString() : QString::number(v.toDouble());
    };
    // exiftool delivers ShutterSpeedValue in seconds and ApertureValue as an f-number, already
    // converted. Hence 1 / v and plain rounding here, where ExpectedText has to raise the stored
    // values to powers.
    const std::vector<Pair> pairs = {
        {"IFD0:Make", 0x010F, text},
        {"IFD0:Model", 0x0110, text},
        {"IFD0:Software", 0x0131, text},
        {"IFD0:ModifyDate", 0x0132, text},
        {"IFD0:Orientation", 0x0112, text},
        {"IFD0:XResolution", 0x011A, [](auto &v) { return Fixed(v.toDouble(), 0); }},
        {"ExifIFD:DateTimeOriginal", 0x9003, text},
        {"ExifIFD:ExifImageWidth", 0xA002, text},
        {"ExifIFD:ExifImageHeight", 0xA003, text},
        {"ExifIFD:ISO", 0x8827, text},
        {"ExifIFD:ColorSpace", 0xA001, text},
        {"ExifIFD:MeteringMode", 0x9207, text},
        {"ExifIFD:Flash", 0x9209, text},
        {"ExifIFD:FNumber", 0x829D, [](auto &v) { return Fixed(v.toDouble(), 1); }},
        {"ExifIFD:FocalLength", 0x920A, [](auto &v) { return Fixed(v.toDouble(), 1) + " mm"; }},
        {"ExifIFD:ExposureTime", 0x829A, [](auto &v) { return "1/" + Fixed(1 / v.toDouble(), 0) + " sec"; }},
        {"ExifIFD:ShutterSpeedValue", 0x9201,
         [](auto &v) { return "1/" + Fixed(1 / v.toDouble(), 0) + " sec"; }},
        {"ExifIFD:ApertureValue", 0x9202, [](auto &v) { return Fixed(v.toDouble(), 1); }},
        {"ExifIFD:ExposureCompensation", 0x9204, [](auto &v) { return Fixed(v.toDouble(), 1); }},
        {"ExifIFD:ExifVersion", 0x9000,
         [](auto &v) { return QString::number(v.toString().left(2).toInt()) + "." + v.toString().right(2); }},
        {"ExifIFD:ComponentsConfiguration", 0x9101,
         [](auto &v) {
             static const char *const names[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
             QString s;
             for (const QString &t : v.toString().split(' '))
                 s += names[t.toInt()];
             return s;
         }},
    };
    int compared = 0;
    const auto all = ExiftoolExif(Prefixed(kFixtures, kWithExif));
    for (const QString &name : kWithExif) {
        clsEXIF exif;
        ASSERT_EQ(exif.ReadEXITInfo(kFixtures + name), "0");
        const QJsonObject theirs = all.count(kFixtures + name) ? all.at(kFixtures + name) : QJsonObject();
        ASSERT_FALSE(theirs.isEmpty()) << name.toStdString();
        for (const Pair &p : pairs) {
            if (!theirs.contains(p.key))
                continue;
            // Tells a tag we did not list from one with empty text. The loop runs to the end, so
            // the last entry with the tag counts.
            QString ours = "<none>";
            for (const auto &e : exif.TagEntries())
                if (e.TagID == p.tag)
                    ours = e.ValueText;
            EXPECT_EQ(ours.toStdString(), p.expected(theirs[p.key]).toStdString())
                << name.toStdString() << " " << p.key;
            ++compared;
        }
    }
    // Tags a photo lacks are skipped, so without this floor the test could pass having compared
    // almost nothing. The most possible is 21 pairs for 6 photos, 126.
    EXPECT_GT(compared, 80);
}

TEST(clsEXIF_tools, AfterRemovalExiftoolFindsNoExifAndTheSameImageData) {
    NEED("exiftool");
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // exiftool's own removal, of every fixture in one run.
    RunTool("exiftool",
            QStringList{"-q", "-EXIF:all=", "-o", folder + "theirs-%f.%e"} + Prefixed(kFixtures, kWithExif));
    for (const QString &name : kWithExif) {
        clsEXIF exif;
        ASSERT_TRUE(exif.EraseEXIFData(kFixtures + name, folder + "ours-" + name)) << name.toStdString();
    }
    // A file exiftool could read but found no EXIF in still has an entry, with an empty object. A
    // missing path therefore means an unread file, which the checks below treat as a failure.
    const auto after = ExiftoolExif(Prefixed(folder + "ours-", kWithExif));
    EXPECT_EQ(after.size(), size_t(kWithExif.size()));
    for (const QString &name : kWithExif) {
        const QString ours = folder + "ours-" + name;
        EXPECT_TRUE(after.count(ours) && after.at(ours).isEmpty()) << name.toStdString();
        // Both keep what stood before the EXIF segment (a JFIF header) and everything after it: the
        // two files agree byte for byte.
        EXPECT_EQ(ReadAll(ours), ReadAll(folder + "theirs-" + name)) << name.toStdString();
    }
}

TEST(clsEXIF_tools, AddbackGivesOneJfifHeaderFirstAndTheExifSegmentAfterIt) {
    NEED("exiv2");
    NEED("djpeg");
    NEED("cjpeg");
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    for (const QString &name : kWithExif) {
        SCOPED_TRACE(name.toStdString());
        // The photo decoded and written again with a JFIF header, as the program's JPEG writer does.
        const QString resaved = folder + "resaved-" + name, out = folder + "out-" + name;
        QProcess decode, encode;
        // The pipe from djpeg to cjpeg has to be set up before either process starts.
        decode.setStandardOutputProcess(&encode);
        encode.setStandardOutputFile(resaved);
        decode.start("djpeg", {kFixtures + name});
        encode.start("cjpeg", {"-quality", "90"});
        ASSERT_TRUE(decode.waitForFinished(60000) && encode.waitForFinished(60000));
        // Makes sure the input really has a JFIF header, since the header handling is what this
        // test is about.
        ASSERT_EQ(Exiv2Segments(resaved).mid(0, 2), QStringList({"SOI", "APP0 JFIF"}));
        // Used only in the failure message: whether the photo had a JFIF header of its own, which
        // must not end up beside the re-saved one.
        const bool ownJfif = Exiv2Segments(kFixtures + name).value(1) == "APP0 JFIF";
        clsEXIF exif;
        ASSERT_TRUE(exif.AddbackEXIFData(kFixtures + name, resaved, out));
        const QStringList segments = Exiv2Segments(out);
        ASSERT_GE(segments.size(), 3);
        EXPECT_EQ(segments.mid(0, 3), QStringList({"SOI", "APP0 JFIF", "APP1 Exif"})) << ownJfif;
        EXPECT_EQ(segments.count("APP0 JFIF"), 1) << segments.join(", ").toStdString();
        // The picture is the re-saved one, unchanged.
        const QByteArray picture = RunToolBytes("djpeg", {"-pnm", out});
        // A failed decode gives no output on either side, and two empty results would compare
        // equal.
        EXPECT_GT(picture.size(), 100);
        EXPECT_EQ(picture, RunToolBytes("djpeg", {"-pnm", resaved}));
        EXPECT_EQ(exif.ReadEXITInfo(out), "0");
    }
}

TEST(clsEXIF_tools, AfterAddbackExiftoolReadsTheSourceTags) {
    NEED("exiftool");
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // JPEGs without any metadata (no JFIF header either) stand for the ones the program writes from
    // the edited photos.
    RunTool("exiftool",
            QStringList{"-q", "-all=", "-o", folder + "resaved-%f.%e"} + Prefixed(kFixtures, kWithExif));
    for (const QString &name : kWithExif) {
        const QString resaved = folder + "resaved-" + name, out = folder + "out-" + name;
        // The tool's exit code is not seen by RunTool, so its result is checked by the file it
        // should have left.
        ASSERT_TRUE(QFile::exists(resaved)) << name.toStdString();
        clsEXIF exif;
        ASSERT_TRUE(exif.AddbackEXIFData(kFixtures + name, resaved, out)) << name.toStdString();
        EXPECT_EQ(exif.ReadEXITInfo(out), "0");
        // In place, over a copy of the photo.
        const QString copy = folder + "copy-" + name;
        ASSERT_TRUE(QFile::copy(kFixtures + name, copy));
        // Source and destination are one path here, so the EXIF has to be read before the file is
        // replaced; the result must match the one written to a separate file.
        ASSERT_TRUE(exif.AddbackEXIFData(copy, resaved, copy));
        EXPECT_EQ(ReadAll(copy), ReadAll(out));
    }
    const auto before = ExiftoolExif(Prefixed(kFixtures, kWithExif));
    const auto after = ExiftoolExif(Prefixed(folder + "out-", kWithExif));
    for (const QString &name : kWithExif) {
        ASSERT_TRUE(before.count(kFixtures + name) && after.count(folder + "out-" + name))
            << name.toStdString();
        // Without this, two photos with no tags at all would pass the comparison that follows.
        EXPECT_FALSE(before.at(kFixtures + name).isEmpty());
        EXPECT_EQ(after.at(folder + "out-" + name), before.at(kFixtures + name)) << name.toStdString();
    }
}

} // namespace
