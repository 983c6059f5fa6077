// The compression library's version test.
#include "shell/ShellTestSupport.h"
#include "shell/basLibraryTests.h"

using shelltest::ShellTest;

TEST(ZlibTest, VersionTable) {
    const char *pass[] = {"1.2.3", "1.2.3.0", "1.2.10", "1.3.0", "2.0.0", "1.2.13"};
    for (const char *v : pass)
        EXPECT_TRUE(ZlibVersionFailureText(QString::fromLatin1(v)).isEmpty()) << v;
    const char *old[] = {"1.2.2.0", "1.1.4", "0.9.9", "1, 2, 3, 0", "12345"};
    for (const char *v : old)
        EXPECT_EQ(ZlibVersionFailureText(QString::fromLatin1(v)),
                  QStringLiteral("zLib.dll in program folder not of program-supplied version."))
            << v;
    for (const char *v : {"", "1.2.", "1.23"})
        EXPECT_EQ(ZlibVersionFailureText(QString::fromLatin1(v)),
                  QStringLiteral("zLib.dll in program folder of an incorret version."))
            << v;
}

TEST(ZlibTest, VersionTextsAreNormalised) {
    EXPECT_EQ(NormaliseVersionText(QStringLiteral("1. 2. 3. 0")), QStringLiteral("1.2.3.0"));
    EXPECT_EQ(NormaliseVersionText(QStringLiteral("1.2.13-motley")), QStringLiteral("1.2.13"));
    EXPECT_EQ(NormaliseVersionText(QStringLiteral("1, 2, 3, 0")), QStringLiteral("1, 2, 3, 0"));
}

TEST_F(ShellTest, TheLinkedZlibPassesWithoutAMessage) {
    TestZlibLibrary();
    EXPECT_EQ(gZlibAvailable, -1);
    EXPECT_FALSE(gZlibPath.isEmpty());
    EXPECT_FALSE(gDllFileVersion.isEmpty());
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    EXPECT_FALSE(IsZlibStdcallBuild(gDataFolder + QStringLiteral("none.so")));
}
