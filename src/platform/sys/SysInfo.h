#pragma once
// Facts about the running system that the program asks for by their old names.
#include <QString>
#include <cstdint>

namespace sys {
// The version code of the running system: always 20 here ("a later NT version"), so every branch
// for old systems is off.
int16_t GetWindowsVersion();
QString WindowsVersionName();
QString WindowsVersionNumber();
QString WindowsServicePack();
} // namespace sys
