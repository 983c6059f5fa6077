#include "platform/sys/SysInfo.h"

#include <QSysInfo>

namespace sys {
namespace {
QString gVersionName, gVersionNumber, gServicePack;
}

int16_t GetWindowsVersion() {
    // The system's names are read once: every bitmap object asks at its construction, and the
    // product name is read from a file (an icon of 255 entries made 510 such reads).
    static const bool read = [] {
        gVersionName = QSysInfo::prettyProductName();
        gVersionNumber = QSysInfo::kernelVersion();
        gServicePack = QStringLiteral("SP 0.0");
        return true;
    }();
    (void)read;
    return 20;
}
QString WindowsVersionName() { return gVersionName; }
QString WindowsVersionNumber() { return gVersionNumber; }
QString WindowsServicePack() { return gServicePack; }
} // namespace sys
