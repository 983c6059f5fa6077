#include "platform/ui/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

namespace {
QString cleanFolder(const QString &p) {
    QString c = QDir::cleanPath(QDir(p).absolutePath());
    return c.isEmpty() ? QStringLiteral("/") : c;
}
} // namespace

FileListBox::FileListBox(Container &parent, const QString &name, int16_t multiSelect)
    : ListBox(parent, name, multiSelect) {
    path_ = cleanFolder(QDir::currentPath());
    Refresh();
}

FileListBox::FileListBox(const FileListBox &proto, CloneTag)
    : ListBox(proto.ContainerOf(), proto.Name(), proto.MultiSelect()) {
    copyCommon(proto);
    path_ = proto.path_;
    pattern_ = proto.pattern_;
    hidden_ = proto.hidden_;
    readOnly_ = proto.readOnly_;
    normal_ = proto.normal_;
    archive_ = proto.archive_;
    system_ = proto.system_;
    Refresh();
}

bool FileListBox::Matches(const QString &fileName, const QString &patterns) {
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

void FileListBox::Refresh() {
    QStringList names;
    const QDir dir(path_);
    QDir::Filters f = QDir::Files | QDir::NoDotAndDotDot;
    if (hidden_)
        f |= QDir::Hidden;
    const QFileInfoList entries = dir.entryInfoList(f, QDir::NoSort);
    for (const QFileInfo &fi : entries) {
        const QString n = fi.fileName();
        const bool isHidden = n.startsWith(QLatin1Char('.'));
        if (isHidden && !hidden_)
            continue;
        if (!fi.isWritable() && !readOnly_)
            continue;
        if (!normal_ && !isHidden && fi.isWritable())
            continue;
        if (Matches(n, pattern_))
            names << n;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    Clear();
    for (const QString &n : names)
        AddItem(n);
}

bool FileListBox::setPath(const QString &p) {
    if (!QFileInfo(p).isDir())
        return false;
    const QString c = cleanFolder(p);
    if (c == path_) {
        Refresh();
        return true;
    }
    path_ = c;
    Refresh();
    PathChange();
    return true;
}

void FileListBox::setPattern(const QString &p) {
    const QString np = p.isEmpty() ? QStringLiteral("*.*") : p;
    const bool changed = np != pattern_;
    pattern_ = np;
    Refresh();
    if (changed)
        PatternChange();
}

QString FileListBox::FileName() const {
    return ListIndex() >= 0 ? List(ListIndex()) : QString();
}

void FileListBox::setFileName(const QString &f) {
    QString leaf = f;
    const qsizetype slash = f.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        if (!setPath(slash == 0 ? QStringLiteral("/") : f.left(slash)))
            return;
        leaf = f.mid(slash + 1);
    }
    if (leaf.isEmpty())
        return;
    if (leaf.contains(QLatin1Char('*')) || leaf.contains(QLatin1Char('?'))) {
        setPattern(leaf);
        return;
    }
    for (int32_t i = 0; i < ListCount(); ++i)
        if (List(i).compare(leaf, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return;
        }
}

void FileListBox::setHidden(bool on) {
    hidden_ = on;
    Refresh();
}
void FileListBox::setReadOnly(bool on) {
    readOnly_ = on;
    Refresh();
}
void FileListBox::setNormal(bool on) {
    normal_ = on;
    Refresh();
}

} // namespace ui
