#include "platform/ui/controls/FileListBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A pattern list compiled once for a whole listing.
class PatternMatcher {
public:
    explicit PatternMatcher(const QString &patterns) {
        for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p.isEmpty())
                continue;
            if (p == QLatin1String("*.*") || p == QLatin1String("*")) {
                all_ = true;
                return;
            }
            // The common "*.ext" kind is a plain test of the name's end.
            const QStringView tail = QStringView(p).mid(1);
            if (p.startsWith(QLatin1String("*.")) && !tail.contains(QLatin1Char('*')) &&
                !tail.contains(QLatin1Char('?')) && !tail.contains(QLatin1Char('[')))
                tails_ << tail.toString();
            else
                res_.emplace_back(QRegularExpression::wildcardToRegularExpression(p),
                                  QRegularExpression::CaseInsensitiveOption);
        }
    }
    bool operator()(const QString &fileName) const {
        if (all_)
            return true;
        for (const QString &t : tails_)
            if (fileName.size() >= t.size() && fileName.endsWith(t, Qt::CaseInsensitive))
                return true;
        for (const QRegularExpression &re : res_)
            if (re.match(fileName).hasMatch())
                return true;
        return false;
    }

private:
    bool all_ = false;
    QStringList tails_;
    std::vector<QRegularExpression> res_;
};

} // namespace

bool FileListBox::Matches(const QString &fileName, const QString &patterns) {
    return PatternMatcher(patterns)(fileName);
}

void FileListBox::Refresh() {
    // One pass over the folder's entries: the entry's own type (a stat only for links and entries
    // of unknown type), the name's tests, and the write permission only where a filter asks for it.
    QStringList names;
    const PatternMatcher matches(pattern_);
    const QByteArray folder = QFile::encodeName(path_);
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(dir)) {
            const char *raw = e->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const bool isHidden = raw[0] == '.';
            if (isHidden && !hidden_)
                continue;
            const QByteArray full = folder + '/' + raw;
            if (e->d_type != DT_REG) {
                struct stat st;
                if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                    continue;
                if (::stat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue;
            }
            const QString n = QFile::decodeName(raw);
            if (!matches(n))
                continue;
            if (!readOnly_ || !normal_) {
                const bool writable = ::access(full.constData(), W_OK) == 0;
                if (!writable && !readOnly_)
                    continue;
                if (!normal_ && !isHidden && writable)
                    continue;
            }
            names << n;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    Clear();
    AddItems(names);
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
