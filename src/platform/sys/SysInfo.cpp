#include "platform/sys/SysInfo.h"

#include <QSysInfo>

namespace sys {
namespace {
QString gVersionName, gVersionNumber, gServicePack;
}

int16_t GetWindowsVersion() {
    gVersionName = QSysInfo::prettyProductName();
    gVersionNumber = QSysInfo::kernelVersion();
    gServicePack = QStringLiteral("SP 0.0");
    return 20;
}
QString WindowsVersionName() { return gVersionName; }
QString WindowsVersionNumber() { return gVersionNumber; }
QString WindowsServicePack() { return gServicePack; }
} // namespace sys
