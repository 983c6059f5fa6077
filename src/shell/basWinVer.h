#pragma once
// The system's version as a small numeric code and a few texts. On this platform the record the
// code is taken from is that of "a later NT version" (code 20); the version number text is the
// running kernel's.
#include <QString>

#include <cstdint>

// The facts a version query gives: platform id, major, minor and build numbers, service pack,
// suite mask and product type.
struct WinVersionRecord {
    int32_t platformId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t spMajor = 0;
    int32_t spMinor = 0;
    int16_t suiteMask = 0;
    int32_t productType = 0;
};

// Classifies a record and records the texts (the live query feeds it this system's record).
int16_t ClassifyWindowsVersion(const WinVersionRecord &inRecord);
int16_t GetWindowsVersion();
QString GetWindowsVersionName();
QString GetWindowsVersionNumber();
QString GetWindowsSuiteText();
QString GetWindowsSuiteText2();
QString GetServicePackText();
