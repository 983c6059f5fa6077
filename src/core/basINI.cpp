#include "core/basINI.h"

#include "platform/sys/IniFile.h"

#include <QStringList>

QString ReadIniString(const QString &inSection, const QString &inKey, const QString &inDefault,
                      const QString &inFile) {
    return sys::GetPrivateProfileString(inSection, inKey, inDefault, inFile, 256);
}

void WriteIniString(const QString &inSection, const QString &inKey, const QString &inValue, const QString &inFile) {
    sys::WritePrivateProfileString(inSection, inKey, inValue, inFile);
}

void PutPathFirstInIniList(const QString &inSection, const QString &inPath, int inCount,
                           const QString &inFile) {
    const auto key = [](int k) { return QString::number(k) + QLatin1Char('.'); };
    QStringList list;
    for (int k = 1; k <= inCount; ++k)
        list << ReadIniString(inSection, key(k), QString(), inFile).trimmed();
    if (!list.isEmpty() && list[0] == inPath)
        return;
    QStringList out{inPath};
    for (const QString &p : list)
        if (!p.isEmpty() && !out.contains(p) && out.size() < inCount)
            out << p;
    for (int k = 1; k <= inCount; ++k) {
        if (k <= out.size())
            WriteIniString(inSection, key(k), out[k - 1], inFile);
        else
            DeleteIniKey(inSection, key(k), inFile);
    }
}

void DeleteIniKey(const QString &inSection, const QString &inKey, const QString &inFile) {
    sys::WritePrivateProfileString(inSection, inKey, std::nullopt, inFile);
}
