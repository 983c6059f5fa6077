// The version classification and the short-date order.
#include "shell/basQvRegPro.h"
#include "shell/basWinVer.h"

#include <gtest/gtest.h>

TEST(WindowsVersion, ClassificationTable) {
    struct Case {
        int32_t platform, major, minor, product;
        int16_t code;
        const char *name;
    } cases[] = {
        {1, 4, 0, 0, 1, "Win 95"},
        {1, 4, 10, 0, 2, "Win 98"},
        {1, 4, 90, 0, 3, "Win ME"},
        {1, 5, 0, 0, 0, ""},
        {2, 3, 51, 0, 4, "NT 3.51"},
        {2, 4, 0, 0, 5, "NT 4.0"},
        {2, 5, 0, 0, 6, "Win 2000"},
        {2, 5, 2, 0, 8, "Win Server 2003"},
        {2, 6, 0, 3, 10, "Win Server 2008"},
        {2, 6, 0, 2, 9, "Win Vista"},
        {2, 6, 1, 3, 11, "Windows 7"},
        {2, 6, 2, 1, 20, ""},
        {3, 1, 0, 0, 30, ""},
        {7, 1, 0, 0, 0, ""},
    };
    for (const Case &k : cases) {
        WinVersionRecord r;
        r.platformId = k.platform, r.major = k.major, r.minor = k.minor, r.productType = k.product;
        EXPECT_EQ(ClassifyWindowsVersion(r), k.code) << k.platform << " " << k.major << "." << k.minor;
        EXPECT_EQ(GetWindowsVersionName(), QString::fromLatin1(k.name));
    }
}

TEST(WindowsVersion, XpWithServicePackAndSuite) {
    WinVersionRecord r;
    r.platformId = 2, r.major = 5, r.minor = 1, r.build = 2600, r.spMajor = 3, r.suiteMask = 256;
    EXPECT_EQ(ClassifyWindowsVersion(r), 7);
    EXPECT_EQ(GetWindowsVersionName(), QStringLiteral("Win XP"));
    EXPECT_EQ(GetWindowsVersionNumber(), QStringLiteral("5.1.2600"));
    EXPECT_EQ(GetServicePackText(), QStringLiteral("SP 3.0"));
    EXPECT_EQ(GetWindowsSuiteText(), QStringLiteral("256"));
    EXPECT_EQ(GetWindowsSuiteText2(), QStringLiteral("256"));
    r.spMajor = 0;
    r.major = 6, r.minor = 2;
    EXPECT_EQ(ClassifyWindowsVersion(r), 20);
    EXPECT_TRUE(GetServicePackText().isEmpty());
    EXPECT_TRUE(GetWindowsSuiteText().isEmpty());
}

TEST(WindowsVersion, ThisSystemIsALaterNtVersion) {
    EXPECT_EQ(GetWindowsVersion(), 20);
}

TEST(DateOrder, Table) {
    const std::pair<const char *, const char *> cases[] = {
        {"M/d/yyyy", "mm/dd/yy"},
        {"dd.MM.yyyy", "dd/mm/yy"},
        {"yyyy-MM-dd", "yy/mm/dd"},
        {"yyyy/dd/MM", "yy/dd/mm"},
        {"MM-yyyy-dd", "yy/mm/dd"},
        {"d-yyyy-MM", ""},
        {"", ""},
    };
    for (const auto &[fmt, want] : cases)
        EXPECT_EQ(DateOrderPatternOf(QString::fromLatin1(fmt)), QString::fromLatin1(want)) << fmt;
}
