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

} // namespace
