// The graphics library session: the export probe, start and stop, the encoder lookup and the
// message that explains a missing library.
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/gdiplus/Gdiplus.h"

#include <dlfcn.h>

#include <vector>

namespace {
// Holds the one hook that SetGdiplusMessageHook replaces and ReportGdiplusMissing calls. It is
// built on first use and stays empty until set.
GdiplusMessageHook &MessageHook() {
    static GdiplusMessageHook hook;
    return hook;
}
// The system folder of this platform, where the text tells the user to put the library.
const QString kSystemFolder = QStringLiteral("/usr/lib");
} // namespace

// The graphics library's own name, in any letter case, is answered by the built-in implementation;
// other names are really loaded and searched.
bool DllExportsProc(const QString &inLibName, const QString &inProcName) {
    if (inLibName.compare(QLatin1String(gdiplus::kLibraryFileName), Qt::CaseInsensitive) == 0)
        return gdiplus::LibraryExports(inProcName);
    // Local binding keeps the probed library's symbols from resolving names elsewhere in the
    // program.
    void *h = dlopen(inLibName.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!h)
        return false;
    const bool found = dlsym(h, inProcName.toLatin1().constData()) != nullptr;
    dlclose(h);
    return found;
}

// The token is written on success only, so a caller's old value survives a failed start.
bool GdiplusStart(uintptr_t &inToken) {
    const gdiplus::GdiplusStartupInput input; // version 1, the other three fields zero
    uintptr_t token = 0;
    if (gdiplus::GdiplusStartup(&token, &input, nullptr) != gdiplus::Status::Ok)
        return false;
    inToken = token;
    return true;
}

void GdiplusStop(uintptr_t inToken) {
    gdiplus::GdiplusShutdown(inToken);
}

// Returns the encoder's position counted from 1, or -1 when the list cannot be read or has no
// match, in which case inClsid is left alone. A match at index 4 gives 5.
int32_t GetEncoderClsid(const QString &inMimeType, gdiplus::CLSID &inClsid) {
    uint32_t count = 0, size = 0;
    if (gdiplus::GetImageEncodersSize(&count, &size) != gdiplus::Status::Ok || size == 0)
        return -1;
    std::vector<gdiplus::ImageCodecInfo> list(count);
    if (gdiplus::GetImageEncoders(count, size, list.data()) != gdiplus::Status::Ok)
        return -1;
    for (uint32_t i = 0; i < count; ++i) {
        if (StringFromWideAddress(list[i].MimeType).compare(inMimeType, Qt::CaseInsensitive) == 0) {
            inClsid = list[i].Clsid;
            return int32_t(i + 1);
        }
    }
    return -1;
}

gdiplus::GUID GuidFromString(const QString &inText) {
    gdiplus::GUID g;
    gdiplus::CLSIDFromString(inText, g);
    return g;
}

// Null and empty text both give a null string. Other text must end in a zero character, since no
// length is passed.
QString StringFromWideAddress(const char16_t *inAddress) {
    if (!inAddress || !*inAddress)
        return QString();
    return QString::fromUtf16(inAddress);
}

// Clears an earlier start failure too, so holders may try again after this call.
void TestGdiPlusAvailability() {
    gGdiPlusStartFailed = false;
    gGdiPlusAvailable =
        DllExportsProc(QString::fromLatin1(gdiplus::kLibraryFileName), QStringLiteral("GdiplusStartup"));
}

// One failed start sets both flags, and later holders then return false without trying. A holder
// that gets true must pass its own token to GdiplusStop.
bool GdiplusStartForHolder(uintptr_t &inToken) {
    if (!gGdiPlusAvailable)
        return false;
    if (GdiplusStart(inToken))
        return true;
    gGdiPlusStartFailed = true;
    gGdiPlusAvailable = false;
    return false;
}

GdiplusMessage GdiplusMissingMessage(const QString &inContext) {
    const QString L = QStringLiteral("\r\n");
    // A context is set off by a blank line: "Resize", two line breaks, then the text.
    const QString prefix = inContext.isEmpty() ? QString() : inContext + L + L;
    GdiplusMessage m;
    m.title = QStringLiteral("Quillora");
    // After a failed start the context is left out and the text has no final line break.
    if (gGdiPlusStartFailed) {
        if (gWinVersion == 1) {
            m.text = QStringLiteral("Note that Win95 users cannot run Microsoft gdiplus.dll.");
            m.icon = 0;
        } else {
            m.text = "Failed to load gdiplus.dll" + L + L +
                     "(If you have gdiplus.dll in the same folder of this program," + L +
                     "then run the program directly from within that folder.)" + L + L + "Please refer Help.";
            m.icon = 64;
        }
        return m;
    }
    const QString base = prefix + "Cannot proceed to carry out the operation because the" + L +
                         "file GDIplus.dll not found in your system.   If this program" + L +
                         "fails to trace it, please copy one to Windows system folder" + L + kSystemFolder +
                         L;
    // Version 20 gets the XP text and 6 the download advice. Version 1 has a text of its own,
    // without the context or the folder.
    if (gWinVersion >= 7) {
        m.text = base + L + "XP or later should have system-supplied gdiplus.dll in disk." + L + L +
                 "Please refer Help.";
    } else if (gWinVersion == 1) {
        m.text = "Cannot proceed to carry out the operation because the" + L +
                 "file GDIplus.dll not found in your system. " + L + L +
                 "Note that Win95 users cannot run Microsoft gdiplus.dll.";
    } else {
        m.text = base + L + "(If you have gdiplus.dll in the same folder of this program," + L +
                 "then run the program directly from within that folder.)" + L + L +
                 "If you don't have gdiplus.dll, you can download one from" + L + "Microsoft." + L + L +
                 "Please refer Help.";
    }
    m.text += L;
    m.icon = 64;
    return m;
}

// Without a hook nothing is shown.
void ReportGdiplusMissing(const QString &inContext) {
    const GdiplusMessage m = GdiplusMissingMessage(inContext);
    if (MessageHook())
        MessageHook()(m.text, m.title, m.icon);
}

// The hook is kept until replaced, so whatever it refers to must live that long; an empty one
// turns messages off.
void SetGdiplusMessageHook(GdiplusMessageHook inHook) {
    MessageHook() = std::move(inHook);
}
