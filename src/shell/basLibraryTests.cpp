// The compression library's test.
#include "shell/basLibraryTests.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QStringList>

#include <dlfcn.h>
#include <zlib.h>

namespace {

// The path of the compression library this program is linked with.
QString LinkedZlibPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&zlibVersion), &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return QString();
}

int LeadingNumber(const QString &s) {
    QString digits;
    for (QChar c : s.trimmed()) {
        if (!c.isDigit())
            break;
        digits += c;
    }
    return digits.toInt();
}

} // namespace

QString NormaliseVersionText(const QString &inText) {
    const QStringList parts = inText.split(QLatin1Char('.'));
    if (parts.size() <= 1)
        return inText;
    QStringList out;
    for (const QString &p : parts)
        out << QString::number(LeadingNumber(p));
    return out.join(QLatin1Char('.'));
}

void GetFileVersionFields(const QString &inPath, const QString &inIgnored) {
    (void)inIgnored;
    if (!FileExists(inPath))
        return;
    void *h = dlopen(inPath.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!h)
        return;
    using VersionFn = const char *(*)();
    QString text;
    for (const char *name : {"zlibVersion", "FreeImage_GetVersion"}) {
        if (auto fn = reinterpret_cast<VersionFn>(dlsym(h, name))) {
            const char *v = fn();
            if (v)
                text = QString::fromLatin1(v).left(255);
            break;
        }
    }
    dlclose(h);
    if (!text.isEmpty())
        gDllFileVersion = NormaliseVersionText(text);
}

QString ZlibVersionFailureText(const QString &inVersion) {
    if (inVersion.size() < 5)
        return QStringLiteral("zLib.dll in program folder of an incorret version.");
    const QStringList parts = inVersion.split(QLatin1Char('.'));
    bool pass = false;
    if (parts.size() >= 3) {
        const int a = LeadingNumber(parts[0]), b = LeadingNumber(parts[1]), c = LeadingNumber(parts[2]);
        pass = a > 1 || (a == 1 && (b > 2 || (b == 2 && c >= 3)));
    }
    return pass ? QString() : QStringLiteral("zLib.dll in program folder not of program-supplied version.");
}

bool IsZlibStdcallBuild(const QString &inPath) {
    if (!FileExists(inPath))
        return false;
    void *h = dlopen(inPath.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!h)
        return false;
    const bool ok = dlsym(h, "crc32") != nullptr;
    dlclose(h);
    return ok;
}

void TestZlibLibrary() {
    gDllFileVersion.clear();
    gZlibAvailable = 0;
    gZlibPath = LinkedZlibPath();
    QString failure;
    if (gZlibPath.isEmpty() || !FileExists(gZlibPath)) {
        failure = QStringLiteral("Alert:  zLib.dll file missing in the folder where the exe file resides.");
    } else {
        GetFileVersionFields(gZlibPath);
        failure = ZlibVersionFailureText(gDllFileVersion);
        if (failure.isEmpty())
            gZlibAvailable = -1;
    }
    if (gZlibAvailable) {
        gZlibAvailable = IsZlibStdcallBuild(gZlibPath) ? -1 : 0;
        if (!gZlibAvailable)
            ui::MsgBox(QStringLiteral("Alert:  zLib.dll in the program folder corrupted.\r\n\r\n"),
                       ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Quillora"));
    } else {
        ui::MsgBox(failure, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Quillora"));
    }
}
