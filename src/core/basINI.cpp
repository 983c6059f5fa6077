#include "core/basINI.h"

#include "platform/sys/IniFile.h"

QString ReadIniString(const QString &inSection, const QString &inKey, const QString &inDefault,
                      const QString &inFile) {
    return sys::GetPrivateProfileString(inSection, inKey, inDefault, inFile, 256);
}

void WriteIniString(const QString &inSection, const QString &inKey, const QString &inValue, const QString &inFile) {
    sys::WritePrivateProfileString(inSection, inKey, inValue, inFile);
}

void DeleteIniKey(const QString &inSection, const QString &inKey, const QString &inFile) {
    sys::WritePrivateProfileString(inSection, inKey, std::nullopt, inFile);
}
