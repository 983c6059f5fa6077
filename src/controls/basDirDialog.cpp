// The folder browser.
#include "controls/basDirDialog.h"

#include "platform/ui/dialogs/CommonDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <memory>

QString gBrowseStartFolder;

// A path of inMax characters or fewer comes back unchanged. The cut at the end needs inMax to be
// at least 9: 3 characters, 6 dots and inMax - 9 from the tail make exactly inMax.
QString ShortenBrowsePath(const QString &inPath, int inMax) {
    if (inPath.size() <= inMax)
        return inPath;
    QString text = inPath;
    const qsizetype separators = inPath.count(QLatin1Char('/'));
    // "/Documents and Settings/User/My Documents/Pictures/Holiday 2008" has 5 separators, the
    // second at index 23, so it becomes "/Documents and Settings/...../Holiday 2008": 63
    // characters down to 42.
    if (separators >= 4) {
        const qsizetype first = inPath.indexOf(QLatin1Char('/'));
        const qsizetype second = inPath.indexOf(QLatin1Char('/'), first + 1);
        const QString headPart = inPath.left(second);
        const QString name = inPath.mid(inPath.lastIndexOf(QLatin1Char('/')) + 1);
        text = headPart + QStringLiteral("/...../") + name;
    }
    if (text.size() > inMax)
        text = text.left(3) + QStringLiteral("......") + text.right(inMax - 9);
    return text;
}

QString BrowseForFolder(int32_t, const QString &inTitle, const QString &inStartFolder, bool inIncludeFiles) {
    // Not cleared afterwards, so the value can still be read once the call has returned.
    gBrowseStartFolder = inStartFolder;
    ui::FileDialogRequest r;
    r.kind = ui::FileDialogRequest::Kind::Folder;
    r.title = inTitle;
    r.initDir = inStartFolder;
    r.includeFiles = inIncludeFiles;
    r.flags = 7 | (inIncludeFiles ? 0x4000 : 0);
    // This function owns the label until after GetFiles returns; the hook and the lambda hold only
    // raw pointers to it.
    auto status = std::make_unique<QLabel>();
    ui::FileDialogHooks hooks;
    hooks.bottomPane = status.get();
    QLabel *line = status.get();
    hooks.selectionChanged = [line](QFileDialog &, const QString &path) {
        // An item without a path of the file system empties the status line.
        line->setText(path.isEmpty() || !QFileInfo::exists(path) ? QString() : ShortenBrowsePath(path, 50));
    };
    const QStringList chosen = ui::DialogService::GetFiles(r, hooks);
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return QString();
    QString path = QDir::cleanPath(chosen.front());
    // The size test stops the loop at "/", so the root is not chopped to an empty string, which
    // callers would read as Cancel.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
