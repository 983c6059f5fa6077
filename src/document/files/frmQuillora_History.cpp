/*
 * Reads lists of up to eight recent files from an INI file into an array and its menu items, and
 * formats file times for display. The section functions choose which list LoadHistoryList reads,
 * while AddPathToFileHistory writes to the main one. Loading does not write the packed order back
 * to the file.
 */
#include "document/files/frmQuillora_History.h"

#include "core/basINI.h"
#include "core/basQvMainPro.h"

#include <QFileInfo>

// Saved lists are found by these section names, so changing one would lose sight of the entries
// already stored.
QString FileHistorySection() {
    return QStringLiteral("File History");
}
QString IconEditorHistorySection() {
    return QStringLiteral("File History Icon Editor");
}
QString GIFaniHistorySection() {
    return QStringLiteral("File History GIFani");
}
QString SavingStatusText() {
    return QStringLiteral("Saving file.  In process  ......");
}

namespace {
QString Key(int k) {
    return QString::number(k) + QStringLiteral(".");
}
} // namespace

// Paths go to ioArray[0] to [7] and captions to ioItems[1] to [8]; ioItems[0] is shown only when
// at least one path was found.
void LoadHistoryList(const QString &inIniFile, const QString &inSection, FileHistoryArray &ioArray,
                     HistoryMenuItems &ioItems, const std::function<void()> &inYield) {
    if (!FileExists(inIniFile))
        return;
    ioArray.fill(QString());
    int n = 0;
    for (int k = 1; k <= 8; ++k) {
        const QString v = ReadIniString(inSection, Key(k), QString(), inIniFile).trimmed();
        // Runs after each read, empty entries included, while the array and menu are still partly
        // filled.
        if (inYield)
            inYield();
        if (v.isEmpty())
            continue;
        ioArray[size_t(n)] = v;
        HistoryMenuItem &item = ioItems[size_t(n + 1)];
        item.Caption =
            QStringLiteral("&") + QString::number(n + 1) + QStringLiteral(" ") + ShortenPathForDisplay(v, 80);
        item.Visible = item.Enabled = true;
        ++n;
    }
    // With two entries this hides items 3 to 8. With none it starts at 0, so the leading item goes
    // too.
    for (int i = (n > 0 ? n + 1 : 0); i <= 8; ++i)
        ioItems[size_t(i)].Visible = ioItems[size_t(i)].Enabled = false;
    if (n > 0)
        ioItems[0].Visible = ioItems[0].Enabled = true;
}

void AddPathToFileHistory(const QString &inIniFile, const QString &inFileSpec) {
    PutPathFirstInIniList(FileHistorySection(), inFileSpec, 8, inIniFile);
}

QString FormatFileDate(const QDateTime &inTime, const QString &inDateOrderPattern) {
    const QDateTime t = inTime.toLocalTime();
    // Case matters to Qt: MM is the month, mm the minutes.
    const QString day = t.toString(QStringLiteral("dd")), month = t.toString(QStringLiteral("MM"));
    const QString first = inDateOrderPattern == QStringLiteral("mm/dd/yy") ? month : day;
    const QString second = inDateOrderPattern == QStringLiteral("mm/dd/yy") ? day : month;
    return first + "/" + second + "/" + QStringLiteral("%1").arg(t.date().year(), 4, 10, QLatin1Char('0')) +
           "  " + t.toString(QStringLiteral("HH:mm:ss"));
}

// If the file is missing, both outputs keep the caller's text.
void GetFileDates(const QString &inFileSpec, const QString &inDateOrderPattern, QString &outCreated,
                  QString &outModified) {
    if (!FileExists(inFileSpec))
        return;
    const QFileInfo info(inFileSpec);
    if (!info.exists())
        return;
    QDateTime created = info.birthTime();
    if (!created.isValid()) // file systems without a birth time: the last status change
        created = info.metadataChangeTime();
    outCreated = FormatFileDate(created, inDateOrderPattern);
    outModified = FormatFileDate(info.lastModified(), inDateOrderPattern);
}
