// The RC4 cipher: published vectors, its own inverse, and whole files.
#include "shell/ShellTestSupport.h"
#include "shell/clsRC4.h"

#include "platform/sys/FileIO.h"

#include <QFile>

namespace {
std::vector<uint8_t> Bytes(const char *s) {
    return std::vector<uint8_t>(s, s + qstrlen(s));
}
QString Hex(const std::vector<uint8_t> &v) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size())).toHex().toUpper());
}
} // namespace

using shelltest::ShellTest;

TEST(clsRC4, PublishedVectors) {
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "pedia", "1021BF0420"},
        {"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"},
    };
    clsRC4 rc4;
    for (const auto &[key, text, want] : cases) {
        std::vector<uint8_t> b = Bytes(text);
        rc4.EncryptByte(b, QString::fromLatin1(key));
        EXPECT_EQ(Hex(b), QString::fromLatin1(want)) << key;
        // The key stream starts afresh at every call: the same call again gives the same output,
        // and deciphering gives the text back.
        std::vector<uint8_t> again = Bytes(text);
        rc4.EncryptByte(again, QString());
        EXPECT_EQ(again, b);
        rc4.DecryptByte(b, QString::fromLatin1(key));
        EXPECT_EQ(b, Bytes(text));
    }
    EXPECT_EQ(rc4.EncryptString(QStringLiteral("Plaintext"), QStringLiteral("Key"), true),
              QStringLiteral("BBF316E8D940AF0AD3"));
    QString hex = QStringLiteral("BBF316E8D940AF0AD3");
    EXPECT_EQ(rc4.DecryptString(hex, QStringLiteral("Key"), true), QStringLiteral("Plaintext"));
}

TEST_F(ShellTest, RC4FilesRoundTripAndRefuseWhatTheyMust) {
    const QString in = makeFile(QStringLiteral("plain.txt"), QByteArray("some report\r\n"));
    const QString out = gDataFolder + QStringLiteral("plain.enc");
    const QString back = gDataFolder + QStringLiteral("back.txt");
    clsRC4 rc4;
    EXPECT_TRUE(rc4.RC4EncryptFile(in, out, QStringLiteral("Pelican5"), true));
    EXPECT_FALSE(rc4.RC4EncryptFile(in, out, QStringLiteral("Pelican5"), false)); // exists, no overwrite
    EXPECT_TRUE(rc4.RC4DecryptFile(out, back, QStringLiteral("Pelican5"), true));
    EXPECT_EQ(*sys::ReadFileBytes(back), *sys::ReadFileBytes(in));
    EXPECT_FALSE(rc4.RC4EncryptFile(makeFile(QStringLiteral("empty.txt"), QByteArray()), out,
                                    QStringLiteral("k"), true));
    EXPECT_FALSE(rc4.RC4EncryptFile(gDataFolder + QStringLiteral("missing"), out, QStringLiteral("k"), true));
}
