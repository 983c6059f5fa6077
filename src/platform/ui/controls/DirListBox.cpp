#include "platform/ui/controls/DirListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>

namespace ui {

DirListBox::DirListBox(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
    path_ = QDir::cleanPath(QDir::currentPath());
    Refresh();
}

DirListBox::DirListBox(const DirListBox &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    copyCommon(proto);
    path_ = proto.path_;
    Refresh();
}

void DirListBox::build(Container &parent) {
    setDefaultColors(vbWindowBackground, vbWindowText);
    auto *l = new QListWidget(parent.clientWidget());
    l->resize(120, 97);
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
        if (!inCode_)
            Click();
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this](QListWidgetItem *it) {
        const int row = list()->row(it);
        const int nAnc = int(ancestors_.size());
        const QString target = row < nAnc ? ancestors_[row] : subs_.value(row - nAnc);
        DblClick();
        if (!target.isEmpty())
            setPath(target);
    });
    attach(l);
    addPart(l->viewport());
}

QListWidget *DirListBox::list() const {
    return static_cast<QListWidget *>(widget());
}

void DirListBox::Refresh() {
    ancestors_.clear();
    QString p = path_;
    while (true) {
        ancestors_.prepend(p);
        if (p == QLatin1String("/"))
            break;
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        p = slash <= 0 ? QStringLiteral("/") : p.left(slash);
    }
    subs_.clear();
    QStringList names = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith('.'); }),
        names.end());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString &n : names)
        subs_ << (path_ == QLatin1String("/") ? QStringLiteral("/") + n : path_ + QLatin1Char('/') + n);
    inCode_ = true;
    QListWidget *l = list();
    l->clear();
    for (int i = 0; i < ancestors_.size(); ++i) {
        const QString &a = ancestors_[i];
        const QString leaf = a == QLatin1String("/") ? a : a.mid(a.lastIndexOf(QLatin1Char('/')) + 1);
        l->addItem(QString(i * 2, QLatin1Char(' ')) + leaf);
    }
    const int depth = int(ancestors_.size());
    for (const QString &n : names)
        l->addItem(QString(depth * 2, QLatin1Char(' ')) + n);
    l->setCurrentRow(depth - 1);
    inCode_ = false;
}

bool DirListBox::setPath(const QString &p) {
    if (!QFileInfo(p).isDir())
        return false;
    QString c = QDir::cleanPath(QDir(p).absolutePath());
    if (c.isEmpty())
        c = QStringLiteral("/");
    if (c == path_)
        return true;
    path_ = c;
    Refresh();
    Change();
    return true;
}

QString DirListBox::List(int32_t index) const {
    if (index >= 0)
        return subs_.value(index);
    const qsizetype at = ancestors_.size() + index; // -1 is the last ancestor, Path itself
    return at >= 0 && at < ancestors_.size() ? ancestors_[at] : QString();
}

int32_t DirListBox::ListIndex() const {
    const int row = list()->currentRow();
    return row < 0 ? -1 : row - int(ancestors_.size());
}

void DirListBox::setListIndex(int32_t index) {
    const int row = int(ancestors_.size()) + index;
    if (row < 0 || row >= list()->count() || index == ListIndex())
        return;
    inCode_ = true;
    list()->setCurrentRow(row);
    inCode_ = false;
    Click();
}

} // namespace ui
