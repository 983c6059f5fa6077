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
    };
    for (const auto &c : cases)
        EXPECT_EQ(Of(c.bytes), c.kind) << testing::PrintToString(c.bytes);
}

TEST(ImageSignature, ExtensionsOfEachFormat) {
    using S = ImageSignature;
    for (S k : {S::PNG, S::JPEG, S::GIF, S::BMP, S::TIFF})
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
