#include "platform/sys/IniFile.h"
#include "platform/sys/Text1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(sys::GetPrivateProfileString("Options", "Empty", "x", ini), "");

    // Replaced in place; new keys at the end of their section; sections kept apart.
    sys::WritePrivateProfileString("Other", QString("A"), QString("1"), ini);
    sys::WritePrivateProfileString("Options", QString("flag"), QString("0"), ini);
    sys::WritePrivateProfileString("Options", QString("Second"), QString("2"), ini);
    EXPECT_EQ(ReadAll(ini), "[Options]\nflag=0\nEmpty=\nSecond=2\n\n[Other]\nA=1\n");

    // Deleting a key, then the whole section.
    sys::WritePrivateProfileString("Options", QString("Second"), std::nullopt, ini);
    EXPECT_EQ(sys::GetPrivateProfileString("Options", "Second", "x", ini), "x");
    sys::WritePrivateProfileString("Options", std::nullopt, std::nullopt, ini);
    EXPECT_EQ(ReadAll(ini), "[Other]\nA=1\n");
}

TEST(IniFile, LimitsQuotesAndMissingFolders) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("s.ini");
    sys::WritePrivateProfileString("S", QString("Long"), QString(300, 'v'), ini);
    EXPECT_EQ(sys::GetPrivateProfileString("S", "Long", "", ini).size(), 255);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Quoted = \"  spaced  \" \r\n; comment=1\r\n");
    f.close();
    EXPECT_EQ(sys::GetPrivateProfileString("S", "Quoted", "", ini), "  spaced  ");
    EXPECT_EQ(sys::GetPrivateProfileString("S", "; comment", "d", ini), "d");
    const QString nowhere = dir.filePath("no/such/folder/s.ini");
    EXPECT_EQ(sys::GetPrivateProfileString("S", "K", "dflt", nowhere), "dflt");
    EXPECT_FALSE(sys::WritePrivateProfileString("S", QString("K"), QString("v"), nowhere));
}

TEST(Text1252, RoundTripsTheCodePage) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(sys::ToCp1252(sys::FromCp1252(all)), all);
    EXPECT_EQ(sys::FromCp1252("\x80\x99\xE9"), QString::fromUtf8("€™é"));
    EXPECT_EQ(sys::ToCp1252(QString::fromUtf8("日")), "?");
}

} // namespace
