#include "core/basINI.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(basINI, SettingsPrimitives) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Quillora.ini");
    EXPECT_EQ(ReadIniString("Options", "Key", "0", ini), "0"); // no file yet
    WriteIniString("Options", "Key", "-1", ini);
    EXPECT_EQ(ReadIniString("Options", "Key", "", ini), "-1");
    WriteIniString("Options", "Long", QString(300, 'a'), ini);
    EXPECT_EQ(ReadIniString("Options", "Long", "", ini), QString(255, 'a'));
    DeleteIniKey("Options", "Key", ini);
    EXPECT_EQ(ReadIniString("Options", "Key", "x", ini), "x");
    DeleteIniKey("Options", "Absent", dir.filePath("missing.ini")); // nothing happens
    EXPECT_EQ(ReadIniString("S", "K", "dflt", dir.filePath("no/folder/Quillora.ini")), "dflt");
}

// A recent-file list: a path already listed moves to the top and stands there once; the oldest
// goes when the list is full; empty values keep their places, and an empty first entry takes the
// path.
TEST(basINI, APathPutFirstInAListStandsThereOnce) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Quillora.ini");
    const auto list = [&] {
        QStringList l;
        for (int k = 1; k <= 4; ++k)
            l << ReadIniString("H", QString::number(k) + ".", QString(), ini);
        return l;
    };
    for (const char *p : {"/a", "/b", "/c"})
        PutPathFirstInIniList("H", p, 3, ini);
    EXPECT_EQ(list(), QStringList({"/c", "/b", "/a", ""}));
    PutPathFirstInIniList("H", "/a", 3, ini);
    EXPECT_EQ(list(), QStringList({"/a", "/c", "/b", ""})) << "the last entry moves up";
    PutPathFirstInIniList("H", "/c", 3, ini);
    EXPECT_EQ(list(), QStringList({"/c", "/a", "/b", ""}));
    PutPathFirstInIniList("H", "/A", 3, ini);
    EXPECT_EQ(list(), QStringList({"/A", "/c", "/a", ""})) << "another letter case is another path";
    WriteIniString("H", "2.", "", ini);
    PutPathFirstInIniList("H", "/a", 3, ini);
    EXPECT_EQ(list(), QStringList({"/a", "/A", "", ""})) << "the gap moves down with the others";
    WriteIniString("H", "1.", "", ini);
    WriteIniString("H", "3.", " /b", ini);
    PutPathFirstInIniList("H", "/b", 3, ini);
    EXPECT_EQ(list(), QStringList({"/b", "/A", "", ""})) << "an empty first entry takes the path";
}

} // namespace
