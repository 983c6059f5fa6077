// The format a file's first bytes name, and the extensions that belong to each format.
#include "core/basImageSignature.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

ImageSignature Of(const std::string &bytes) {
    return ImageSignatureOf(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
}

// "BM", twelve bytes of sizes and offsets, then the header size as four bytes.
std::string Bmp(char headerSize) {
    return std::string("BM") + std::string(12, '\x01') + std::string(1, headerSize) + std::string(3, '\0');
}

// An icon or cursor directory (type 1 or 2) of `count` entries whose first entry has the reserved
// byte, planes and bit count given, 40 bytes of image at `offset`.
std::string Icon(int type, int count, int reserved, int planes, int bits, int offset) {
    const auto le = [](uint32_t v, int n) {
        std::string b;
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xFF);
        return b;
    };
    return le(0, 2) + le(uint32_t(type), 2) + le(uint32_t(count), 2) + "\x10\x10" + le(0, 1) +
           le(uint32_t(reserved), 1) + le(uint32_t(planes), 2) + le(uint32_t(bits), 2) + le(40, 4) +
           le(uint32_t(offset), 4);
}

} // namespace

TEST(ImageSignature, EachFormatByItsFirstBytesAndLookAlikesRefused) {
    using S = ImageSignature;
    const struct {
        std::string bytes;
        S kind;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1A\n", 8), S::PNG},
        {std::string("\x89PNG\r\n\x1A", 7), S::None}, // cut inside the signature
        {std::string("\x89PNG\n\n\x1A\n", 8), S::None},
        {std::string("\xFF\xD8\xFF\xE0", 4), S::JPEG},
        {std::string("\xFF\xD8\xFF\xDB", 4), S::JPEG},
        {std::string("\xFF\xD8\xFF", 3), S::None},
        {std::string("\xFF\xD8\xFF\0", 4), S::None},
        {"GIF87a", S::GIF},
        {"GIF89a", S::GIF},
        {"GIF90a", S::None},
        {std::string("II*\0", 4), S::TIFF},
        {std::string("MM\0*", 4), S::TIFF},
        {std::string("II\0*", 4), S::None},
        {Bmp(40), S::BMP},
        {Bmp(12), S::BMP},
        {Bmp(124), S::BMP},
        {Bmp(41), S::None},
        {"BM", S::None},
        {"", S::None},
        {Icon(1, 1, 0, 1, 32, 22), S::ICO},
        {Icon(1, 2, 0, 1, 0, 38), S::ICO},   // a PNG entry's plane and bit count may be 0
        {Icon(2, 1, 0, 7, 9, 22), S::CUR},   // a cursor's hot spot where an icon has them
        {Icon(1, 0, 0, 1, 32, 22), S::None}, // no entry
        {Icon(1, 1, 5, 1, 32, 22), S::None}, // a reserved byte set
        {Icon(1, 1, 0, 3, 32, 22), S::None}, // three planes
        {Icon(1, 1, 0, 1, 7, 22), S::None},  // no bit count of an icon
        {Icon(1, 2, 0, 1, 32, 22), S::None}, // its image inside the directory
        {Icon(3, 1, 0, 1, 32, 22), S::None},
        {Icon(1, 1, 0, 1, 32, 22).substr(0, 21), S::None},
        // An uncompressed true-colour TGA begins 0, 0, 2, 0 too: its colour-map bytes hold no entry;
        // where they give a length all the same (16, without a map), its depth is no cursor's size.
        {std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x10\0\x10\0\x18\x20\0\0\0\0", 22), S::None},
        {std::string("\0\0\x02\0\0\x10\0\x18\0\0\0\0\x10\0\x10\0\x18\x20\xFF\xFF\xFF\xFF", 22), S::None},
        {std::string("\0\0\x02\0\0\x10\0\0\0\0\0\0\x10\0\x10\0\x08\0\xFF\xFF\xFF\xFF", 22), S::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Of(c.bytes), c.kind) << testing::PrintToString(c.bytes);
}

TEST(ImageSignature, ExtensionsOfEachFormat) {
    using S = ImageSignature;
    for (S k : {S::PNG, S::JPEG, S::GIF, S::BMP, S::TIFF, S::ICO, S::CUR})
        EXPECT_TRUE(ExtensionOfSignature(SignatureExtension(k), k)) << SignatureExtension(k).toStdString();
    EXPECT_TRUE(SignatureExtension(S::None).isEmpty());
    EXPECT_TRUE(ExtensionOfSignature(QStringLiteral(".jpeg"), S::JPEG));
    EXPECT_TRUE(ExtensionOfSignature(QStringLiteral(".JPE"), S::JPEG));
    EXPECT_TRUE(ExtensionOfSignature(QStringLiteral(".TIFF"), S::TIFF));
    EXPECT_TRUE(ExtensionOfSignature(QStringLiteral(".APNG"), S::PNG));
    EXPECT_FALSE(ExtensionOfSignature(QStringLiteral(".PNG"), S::JPEG));
    EXPECT_FALSE(ExtensionOfSignature(QStringLiteral(".ICO"), S::BMP));
    EXPECT_FALSE(ExtensionOfSignature(QString(), S::None));
}

// The reader a file goes to: its format's when the bytes name one its name is not, else its name's.
TEST(ImageSignature, TheReadingExtensionIsTheBytesFormatsUnlessTheNameIsOneOfItsOwn) {
    const std::string png("\x89PNG\r\n\x1A\n", 8), jpeg("\xFF\xD8\xFF\xE0", 4);
    const std::string icon = Icon(1, 1, 0, 1, 32, 22), cursor = Icon(2, 1, 0, 3, 3, 22);
    const struct {
        std::string bytes;
        const char *name, *reading;
    } cases[] = {
        {png, ".jpg", ".PNG"},
        {png, ".png", ".PNG"},
        {png, ".Apng", ".APNG"},
        {jpeg, ".png", ".JPG"},
        {jpeg, ".jpe", ".JPE"},
        {jpeg, ".TIFF", ".JPG"},
        {"GIF89a", ".bmp", ".GIF"},
        {Bmp(40), ".gif", ".BMP"},
        {std::string("MM\0*", 4), ".jpeg", ".TIF"},
        {icon, ".png", ".ICO"},
        {cursor, ".bmp", ".CUR"},
        {icon, ".cur", ".CUR"}, // the name: icon or cursor
        {cursor, ".ico", ".ICO"},
        {png, "", ".PNG"},
        {"garbage", ".tga", ".TGA"},
        {"", ".png", ".PNG"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + testing::PrintToString(c.bytes));
        const std::span<const uint8_t> head(reinterpret_cast<const uint8_t *>(c.bytes.data()),
                                            c.bytes.size());
        EXPECT_EQ(ReadingExtension(head, QString::fromLatin1(c.name)), QString::fromLatin1(c.reading));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("shot.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png.data(), qint64(png.size()));
    f.close();
    EXPECT_EQ(ReadingExtension(f.fileName()), QStringLiteral(".PNG"));
    EXPECT_EQ(ReadingExtension(dir.filePath(QStringLiteral("missing.jpg"))), QStringLiteral(".JPG"));
    // Within a window's formats: the bytes' format only when the window takes it.
    EXPECT_EQ(ReadingExtensionWithin(f.fileName(), QStringLiteral(".JPG"), QStringLiteral(".bmp/.png/.jpg")),
              QStringLiteral(".PNG"));
    EXPECT_EQ(ReadingExtensionWithin(f.fileName(), QStringLiteral(".JPG"), QStringLiteral(".BMP/.JPG")),
              QStringLiteral(".JPG"));
}

TEST(ImageSignature, FromAFileShortOrMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gif = dir.path() + QStringLiteral("/picture.bmp"), tiny = dir.path() + QStringLiteral("/t");
    const QString bmp = dir.path() + QStringLiteral("/picture.gif");
    const std::string bmpHead = Bmp(40) + std::string(40, '\0');
    for (const auto &[path, bytes] : {std::pair{gif, QByteArray("GIF89a\x01\x00\x01\x00", 10)},
                                      std::pair{bmp, QByteArray(bmpHead.data(), qsizetype(bmpHead.size()))},
                                      std::pair{tiny, QByteArray("G")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(ImageSignatureOfFile(gif), ImageSignature::GIF);
    EXPECT_EQ(ImageSignatureOfFile(bmp), ImageSignature::BMP);
    EXPECT_EQ(ImageSignatureOfFile(tiny), ImageSignature::None);
    EXPECT_EQ(ImageSignatureOfFile(dir.path() + QStringLiteral("/missing.png")), ImageSignature::None);
}
