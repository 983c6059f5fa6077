/*
 * Checks the settings file functions and the Windows-1252 conversion against real files in
 * temporary folders. Writes go through the public functions or put raw bytes on disk; results are
 * then read back as values and compared as file contents, so both the parsing and the exact layout
 * are held fixed. Within a test the steps build on the same file, so their order matters.
 */
#include "platform/sys/IniFile.h"
#include "platform/sys/Text1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Latin-1 turns each byte into one character, so the comparison sees the file's bytes unchanged. A
// file that cannot be opened reads as empty text.
QString ReadAll(const QString &p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

TEST(IniFile, ReadsWritesAndDeletesLikeTheProfileFunctions) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Quillora.ini");
    // A new section in a file that does not exist creates both.
    ASSERT_TRUE(sys::WritePrivateProfileString("Options", QString("Flag"), QString("-1"), ini));
    EXPECT_EQ(ReadAll(ini), "[Options]\nFlag=-1\n");
    EXPECT_EQ(sys::GetPrivateProfileString("options", "FLAG", "", ini), "-1"); // case-insensitive

    // Absent keys give the default; an empty value gives the empty text.
    EXPECT_EQ(sys::GetPrivateProfileString("Options", "Missing", "0", ini), "0");
    EXPECT_EQ(sys::GetPrivateProfileString("Options", "Missing", "", ini), "");
    sys::WritePrivateProfileString("Options", QString("Empty"), QString(""), ini);
    // The key is found with nothing after its "=", so the default "x" must not come back.
    EXPECT_EQ(sys::GetPrivateProfileString("Options", "Empty", "x", ini), "");

    // Replaced in place; new keys at the end of their section; sections kept apart.
    sys::WritePrivateProfileString("Other", QString("A"), QString("1"), ini);
    sys::WritePrivateProfileString("Options", QString("flag"), QString("0"), ini);
    sys::WritePrivateProfileString("Options", QString("Second"), QString("2"), ini);
    // Replacing writes the whole line anew, so the key takes the spelling of the last write,
    // "flag". "Second" goes above the blank line that was put in before "[Other]".
    EXPECT_EQ(ReadAll(ini), "[Options]\nflag=0\nEmpty=\nSecond=2\n\n[Other]\nA=1\n");

    // Deleting a key, then the whole section.
    sys::WritePrivateProfileString("Options", QString("Second"), std::nullopt, ini);
    EXPECT_EQ(sys::GetPrivateProfileString("Options", "Second", "x", ini), "x");
    sys::WritePrivateProfileString("Options", std::nullopt, std::nullopt, ini);
    // Removing a section takes every line up to the next header, the blank separator included, so
    // "[Other]" becomes the first line.
    EXPECT_EQ(ReadAll(ini), "[Other]\nA=1\n");
}

TEST(IniFile, LimitsQuotesAndMissingFolders) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("s.ini");
    sys::WritePrivateProfileString("S", QString("Long"), QString(300, 'v'), ini);
    // The default buffer of 256 leaves room for 255 of the 300 characters.
    EXPECT_EQ(sys::GetPrivateProfileString("S", "Long", "", ini).size(), 255);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // S is the last section, so appended lines belong to it. The space after the closing quote is
    // trimmed before the quotes come off; the spaces inside them stay.
    f.write("Quoted = \"  spaced  \" \r\n; comment=1\r\n");
    // Closing flushes the buffered bytes, which the reads below need because they open the file by
    // its path.
    f.close();
    EXPECT_EQ(sys::GetPrivateProfileString("S", "Quoted", "", ini), "  spaced  ");
    // A line starting with ";" yields no key, so even its exact text finds nothing.
    EXPECT_EQ(sys::GetPrivateProfileString("S", "; comment", "d", ini), "d");
    const QString nowhere = dir.filePath("no/such/folder/s.ini");
    EXPECT_EQ(sys::GetPrivateProfileString("S", "K", "dflt", nowhere), "dflt");
    // A write is expected to fail rather than create the missing folders.
    EXPECT_FALSE(sys::WritePrivateProfileString("S", QString("K"), QString("v"), nowhere));
}

QByteArray Bytes(const QString &p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's whole content; true only when every byte was accepted.
bool Put(const QString &p, const QByteArray &b) {
    QFile f(p);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

TEST(IniFile, AnyTextComesBackAsItWentIn) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Quillora.ini");
    const QStringList values = {QString::fromUtf8("/home/ana/ü photo ☃.png"),
                                QString::fromUtf8("/srv/写真/夏.jpg"), QString::fromUtf8("€ – “quoted”"),
                                QString::fromUtf8("/tmp/📷 camera.gif"), QString::fromUtf8("ÿ")};
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(sys::WritePrivateProfileString(QString::fromUtf8("Récent ☃"),
                                                   QString::number(i + 1) + ".", values[i], ini));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(sys::GetPrivateProfileString(QString::fromUtf8("récent ☃"), QString::number(i + 1) + ".",
                                               "", ini),
                  values[i]);
    // The file is UTF-8 text, without a byte-order mark.
    const QByteArray b = Bytes(ini);
    // The literal is split after \xA9 because the "c" and "e" that follow are hex digits and would
    // be read as part of the escape.
    EXPECT_TRUE(b.startsWith("[R\xC3\xA9"
                             "cent \xE2\x98\x83]\n"));
    EXPECT_TRUE(b.contains("1.=/home/ana/\xC3\xBC photo \xE2\x98\x83.png\n"));
    // The cut to 255 characters does not split a character beyond 16 bits.
    ASSERT_TRUE(
        sys::WritePrivateProfileString("S", QString("K"), QString(254, 'a') + QString::fromUtf8("📷"), ini));
    // The camera takes two 16-bit units, so the value has 256. A cut at 255 would keep only the
    // first half of the pair, so the result stops at 254.
    EXPECT_EQ(sys::GetPrivateProfileString("S", "K", "", ini), QString(254, 'a'));
}

TEST(IniFile, FilesOfTheClassicFormAndWithAByteOrderMarkStillRead) {
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QByteArray file;
        QString first, second;
    };
    // In the first file, line "2." holds C3 A9, valid UTF-8 for é, but its final E9 is not valid.
    // The line is decoded as a whole, so C3 A9 becomes two Windows-1252 characters.
    const Case cases[] = {
        {"Windows-1252", "[File History]\r\n1.=/home/a/\xFC photo \x80.png\r\n2.=\xC3\xA9t\xE9\r\n",
         QString::fromUtf8("/home/a/ü photo €.png"), QString::fromUtf8("Ã©té")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[File History]\n1.=/home/a/\xC3\xBC.png\n2.=x\n",
         QString::fromUtf8("/home/a/ü.png"), "x"},
        {"UTF-8 with a line an older version added in the classic form",
         "[File History]\n1.=/a/\xE2\x98\x83.png\n2.=/b/\xFC.png\n", QString::fromUtf8("/a/☃.png"),
         QString::fromUtf8("/b/ü.png")},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own file, so the key added below does not reach the next one.
        const QString ini = dir.filePath(QString("s%1.ini").arg(n++));
        ASSERT_TRUE(Put(ini, c.file));
        EXPECT_EQ(sys::GetPrivateProfileString("File History", "1.", "", ini), c.first) << c.what;
        EXPECT_EQ(sys::GetPrivateProfileString("File History", "2.", "", ini), c.second) << c.what;
        // A write keeps every value, now all in UTF-8 (and the mark where there was one).
        ASSERT_TRUE(
            sys::WritePrivateProfileString("File History", QString("3."), QString::fromUtf8("☃"), ini));
        EXPECT_EQ(sys::GetPrivateProfileString("File History", "1.", "", ini), c.first) << c.what;
        EXPECT_EQ(sys::GetPrivateProfileString("File History", "2.", "", ini), c.second) << c.what;
        const QByteArray b = Bytes(ini);
        EXPECT_EQ(b.startsWith("\xEF\xBB\xBF"), c.file.startsWith("\xEF\xBB\xBF")) << c.what;
        // The line ends in a bare "\n" even for the file that came with "\r\n", since a write
        // joins all lines that way.
        EXPECT_TRUE(b.contains("1.=" + c.first.toUtf8() + "\n")) << c.what;
    }
}

TEST(Text1252, RoundTripsTheCodePage) {
    QByteArray all;
    // Covers the 255 values from 1 to 255, including the few that Windows-1252 leaves unassigned;
    // these must survive the round trip too.
    for (int b = 1; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(sys::ToCp1252(sys::FromCp1252(all)), all);
    EXPECT_EQ(sys::FromCp1252("\x80\x99\xE9"), QString::fromUtf8("€™é"));
    // A character the code page lacks becomes a question mark, so this direction can lose text.
    EXPECT_EQ(sys::ToCp1252(QString::fromUtf8("日")), "?");
}

} // namespace
