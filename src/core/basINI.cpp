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
    const auto same = [&](const QString &v) { return v.trimmed() == inPath; };
    QStringList out;
    for (int k = 1; k <= inCount; ++k)
        out << ReadIniString(inSection, key(k), QString(), inFile);
    if (out.isEmpty() || same(out[0]))
        return;
    // An empty first entry takes the path; otherwise the entries move one down, empty ones with
    // them. The path's own entry further down leaves the list, and the ones below it move up.
    if (out[0].trimmed().isEmpty())
        out[0] = inPath;
    else
        out.prepend(inPath);
    for (qsizetype i = out.size() - 1; i >= 1; --i)
        if (same(out[i]))
            out.removeAt(i);
    for (int k = 1; k <= inCount; ++k)
        WriteIniString(inSection, key(k), k <= out.size() ? out[k - 1] : QString(), inFile);
}

void DeleteIniKey(const QString &inSection, const QString &inKey, const QString &inFile) {
    sys::WritePrivateProfileString(inSection, inKey, std::nullopt, inFile);
}
