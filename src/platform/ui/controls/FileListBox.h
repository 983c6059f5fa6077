#pragma once
// The file list box: the files of Path that match Pattern ("*.*" by default; several patterns
// separated by ";"; letter case ignored), sorted by name without regard to case. Files whose name
// begins with "." count as hidden and are listed only with Hidden; files without write permission
// count as read-only and are left out when ReadOnly is off.
#include "platform/ui/controls/ListBox.h"

namespace ui {

class FileListBox : public ListBox {
public:
    FileListBox(Container &parent, const QString &name, int16_t multiSelect = 0);
    FileListBox(const FileListBox &proto, CloneTag);

    // The folder, without a trailing "/" (except the root). False when it is not a folder.
    QString Path() const { return path_; }
    bool setPath(const QString &p);
    QString Pattern() const { return pattern_; }
    void setPattern(const QString &p);
    // The selected file's name; setting a path or a pattern changes Path or Pattern, setting a
    // name selects that file.
    QString FileName() const;
    void setFileName(const QString &f);
    bool Hidden() const { return hidden_; }
    void setHidden(bool on);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    bool Normal() const { return normal_; }
    void setNormal(bool on);
    bool Archive() const { return archive_; }
    void setArchive(bool on) { archive_ = on; }
    bool System() const { return system_; }
    void setSystem(bool on) { system_ = on; }
    // Reads the folder again.
    void Refresh() override;

    Event<> PathChange;
    Event<> PatternChange;

    // Whether a file name matches a pattern list of this kind.
    static bool Matches(const QString &fileName, const QString &patterns);

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    bool hidden_ = false, readOnly_ = true, normal_ = true, archive_ = true, system_ = false;
};

} // namespace ui
