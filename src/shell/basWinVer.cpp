// The version code and texts.
#include "shell/basWinVer.h"

#include <QStringList>
#include <QSysInfo>

namespace {
QString sName, sNumber, sSuite, sSuite2, sServicePack;
}

int16_t ClassifyWindowsVersion(const WinVersionRecord &r) {
    sName.clear();
    sSuite.clear();
    sSuite2.clear();
    sNumber.clear();
    sServicePack.clear();
    if (r.spMajor > 0 || r.spMinor > 0)
        sServicePack = QStringLiteral("SP %1.%2").arg(r.spMajor).arg(r.spMinor);
    int16_t code = 0;
    const int M = r.major, m = r.minor;
    if (r.platformId == 1) {
        if (M == 4 && m == 0)
            code = 1, sName = QStringLiteral("Win 95");
        else if (M == 4 && m == 10)
            code = 2, sName = QStringLiteral("Win 98");
        else if (M == 4 && m == 90)
            code = 3, sName = QStringLiteral("Win ME");
    } else if (r.platformId == 2) {
        if (M == 3 && m == 51)
            code = 4, sName = QStringLiteral("NT 3.51");
        else if (M == 4 && m == 0)
            code = 5, sName = QStringLiteral("NT 4.0");
        else if (M == 5 && m == 0)
            code = 6, sName = QStringLiteral("Win 2000");
        else if (M == 5 && m == 1)
            code = 7, sName = QStringLiteral("Win XP");
        else if (M == 5 && m == 2)
            code = 8, sName = QStringLiteral("Win Server 2003");
        else if (M == 6 && m == 0 && r.productType == 3)
            code = 10, sName = QStringLiteral("Win Server 2008");
        else if (M == 6 && m == 0)
            code = 9, sName = QStringLiteral("Win Vista");
        else if (M == 6 && m == 1)
            code = 11, sName = QStringLiteral("Windows 7");
        else
            code = 20;
    } else if (r.platformId == 3) {
        code = 30;
    }
    if (code >= 7 && code <= 11) {
        sSuite = QString::number(r.suiteMask);
        sSuite2 = sSuite;
    }
    sNumber = QStringLiteral("%1.%2.%3").arg(r.major).arg(r.minor).arg(r.build);
    return code;
}

int16_t GetWindowsVersion() {
    // This system answers as a later NT version; the number text is the kernel's own.
    WinVersionRecord r;
    r.platformId = 2;
    r.major = 10;
    r.productType = 1;
    const int16_t code = ClassifyWindowsVersion(r);
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    auto part = [&](int i) {
        if (i >= parts.size())
            return 0;
        QString digits;
        for (QChar c : parts[i]) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        return digits.toInt();
    };
    sNumber = QStringLiteral("%1.%2.%3").arg(part(0)).arg(part(1)).arg(part(2));
    return code;
}

QString GetWindowsVersionName() {
    return sName;
}
QString GetWindowsVersionNumber() {
    return sNumber;
}
QString GetWindowsSuiteText() {
    return sSuite;
}
QString GetWindowsSuiteText2() {
    return sSuite2;
}
QString GetServicePackText() {
    return sServicePack;
}
