// The .ani writer: its sizes and text padding against the hand-computed layout, and files that the
// landed animated-cursor reader takes back frame by frame and rate by rate, each frame unpacked by a
// few lines of Python and listed by icotool with its size and hotspot.
#include "codecs/icons/AniWriter.h"

#include "codecs/icons/clsCurANI.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

bool Tool(const QString &tool, const QStringList &args, QByteArray *out = nullptr) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

std::string Id(const Bytes &b, size_t at) {
    return std::string(reinterpret_cast<const char *>(b.data()) + at, 4);
}
uint32_t U32(const Bytes &b, size_t at) {
    io::ByteReader r(b);
    r.seek(at);
    return r.u32le();
}

TEST(AniWriter, SizesAndTextPadding) {
    const Bytes frame(766, 7);
    auto f = BuildANIFileBytes(QString(), QString(), {frame, frame}, {5, 0});
    ASSERT_TRUE(f);
    ASSERT_EQ(f->size(), 1660u);
    EXPECT_EQ(Id(*f, 0), "RIFF");
    EXPECT_EQ(U32(*f, 4), 1652u);
    EXPECT_EQ(Id(*f, 8), "ACON");
    EXPECT_EQ(Id(*f, 12), "LIST");
    EXPECT_EQ(U32(*f, 16), 20u);
    EXPECT_EQ(Id(*f, 20), "INFO");
    EXPECT_EQ(Id(*f, 24), "INAM");
    EXPECT_EQ(U32(*f, 28), 0u);
    EXPECT_EQ(Id(*f, 32), "IART");
    EXPECT_EQ(Id(*f, 40), "anih");
    const uint32_t anih[] = {36, 36, 2, 2, 0, 0, 0, 0, 10, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(U32(*f, 44 + 4 * size_t(i)), anih[i]) << i;
    EXPECT_EQ(Id(*f, 84), "rate");
    EXPECT_EQ(U32(*f, 88), 8u);
    EXPECT_EQ(U32(*f, 92), 5u);
    EXPECT_EQ(U32(*f, 96), 1u); // a rate below 1
    EXPECT_EQ(Id(*f, 100), "LIST");
    EXPECT_EQ(U32(*f, 104), 1552u);
    EXPECT_EQ(Id(*f, 108), "fram");
    EXPECT_EQ(Id(*f, 112), "icon");
    EXPECT_EQ(U32(*f, 116), 766u);
    EXPECT_EQ(Id(*f, 120 + 766), "icon");

    // Each text with its zero byte: three letters size 4, four letters size 5 and then the pad
    // byte; an odd frame is followed by the pad byte too. Pad bytes are counted in the sizes of the
    // lists and of the file but not in their own chunk's size.
    f = BuildANIFileBytes(QStringLiteral("Abc"), QStringLiteral("Wxyz"), {Bytes(327, 1)}, {3});
    ASSERT_TRUE(f);
    EXPECT_EQ(U32(*f, 16), 20u + 4 + 6);
    EXPECT_EQ(U32(*f, 28), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(f->data()) + 32, 4), std::string("Abc\0", 4));
    EXPECT_EQ(Id(*f, 36), "IART");
    EXPECT_EQ(U32(*f, 40), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(f->data()) + 44, 6), std::string("Wxyz\0\0", 6));
    EXPECT_EQ(f->size(), size_t(U32(*f, 4)) + 8);
    EXPECT_EQ(f->size() % 2, 0u);
    EXPECT_EQ(f->back(), 0);
    EXPECT_EQ((*f)[f->size() - 2], 1);
    const size_t fram = 50 + 8 + 36 + 8 + 4; // "anih" at 50, then "rate" and its one rate
    EXPECT_EQ(Id(*f, fram), "LIST");
    EXPECT_EQ(U32(*f, fram + 4), 4u + 8 + 327 + 1);
    EXPECT_EQ(U32(*f, fram + 16), 327u);
    // Mismatched rates, or no frame, write nothing.
    EXPECT_FALSE(BuildANIFileBytes(QString(), QString(), {frame}, {1, 2}));
    EXPECT_FALSE(BuildANIFileBytes(QString(), QString(), {}, {}));
}

TEST(AniWriter, TheReaderAndIcotoolTakeTheFramesBack) {
    if (QStandardPaths::findExecutable("icotool").isEmpty() ||
        QStandardPaths::findExecutable("python3").isEmpty())
        GTEST_SKIP() << "icotool or python3 missing";
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/";
    std::vector<Bytes> frames;
    const int rates[] = {4, 9, 90};
    for (int i = 0; i < 3; ++i) {
        QImage im(32, 32, QImage::Format_ARGB32);
        im.fill(QColor(40 * i, 200, 10));
        const QString png = d + QStringLiteral("f%1.png").arg(i);
        ASSERT_TRUE(im.save(png, "PNG"));
        const QString cur = d + QStringLiteral("f%1.cur").arg(i);
        ASSERT_TRUE(Tool("icotool", {"-c", "--cursor", "-X", QString::number(3 + i), "-Y", "5", "-b", "8",
                                     "-o", cur, png}));
        auto b = sys::ReadFileBytes(cur);
        ASSERT_TRUE(b);
        frames.push_back(*b);
    }
    const QString ani = d + "out.ani";
    // Over a longer old file: replaced whole.
    ASSERT_TRUE(sys::WriteFileAtomic(ani, Bytes(50000, 9)));
    ASSERT_TRUE(WriteANIFile(ani, QStringLiteral("Name"), QStringLiteral("Me"), frames, {4, 9, 90}));
    clsCurANI reader;
    EXPECT_EQ(reader.GetFrameCount(ani), 3);
    std::vector<uint8_t> jiffies;
    reader.GetJiffies(ani, jiffies);
    ASSERT_EQ(jiffies.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(jiffies[size_t(i)], rates[i]);
    // A few lines of Python unpack the "icon" chunks; icotool lists each.
    const char *unpack = "import struct,sys\n"
                         "b=open(sys.argv[1],'rb').read();p=b.index(b'fram')+4;n=0\n"
                         "while p<len(b):\n"
                         " assert b[p:p+4]==b'icon';l=struct.unpack('<I',b[p+4:p+8])[0]\n"
                         " open(sys.argv[2]+'/u%d.cur'%n,'wb').write(b[p+8:p+8+l]);p+=8+l;n+=1\n";
    ASSERT_TRUE(Tool("python3", {"-c", unpack, ani, tmp.path()}));
    for (int i = 0; i < 3; ++i) {
        QByteArray out;
        ASSERT_TRUE(Tool("icotool", {"-l", d + QStringLiteral("u%1.cur").arg(i)}, &out));
        // one entry, its options as icotool lists them (in the order and with the others it likes)
        const QStringList lines = QString::fromLatin1(out).trimmed().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 1) << out.constData();
        const QStringList options = lines[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &want :
             {QStringLiteral("--cursor"), QStringLiteral("--width=32"), QStringLiteral("--height=32"),
              QStringLiteral("--bit-depth=8"), QStringLiteral("--hotspot-x=%1").arg(3 + i),
              QStringLiteral("--hotspot-y=5")})
            EXPECT_TRUE(options.contains(want)) << want.toStdString() << " in " << out.constData();
    }
    // Nothing to write leaves the old file as it was.
    const auto before = sys::ReadFileBytes(ani);
    EXPECT_FALSE(WriteANIFile(ani, QString(), QString(), frames, {1}));
    EXPECT_EQ(sys::ReadFileBytes(ani), before);
}

} // namespace
