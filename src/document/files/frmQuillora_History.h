#pragma once
// The document's three recent-file lists in the settings file ("File History", "File History Icon
// Editor", "File History GIFani", keys "1." to "8.", "1." the newest), their menu items, and the
// adding of a path to the paint list. Also the file dates of the general-properties report and the
// saving notice of the save commands.
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

using FileHistoryArray = std::array<QString, 8>;

// One menu item of a recent-file list (item 0 the separator, 1 to 8 the entries).
struct HistoryMenuItem {
    QString Caption;
    bool Visible = false;
    bool Enabled = false;
};
using HistoryMenuItems = std::array<HistoryMenuItem, 9>;

QString FileHistorySection();       // "File History"
QString IconEditorHistorySection(); // "File History Icon Editor"
QString GIFaniHistorySection();     // "File History GIFani"

// Reads a list into the array (non-empty values packed to the front) and the menu items. When the
// settings file does not exist both keep what they had. inYield runs after each key read.
void LoadHistoryList(const QString &inIniFile, const QString &inSection, FileHistoryArray &ioArray,
                     HistoryMenuItems &ioItems, const std::function<void()> &inYield = {});
// Puts the path at the top of "File History" (nothing written when it is already "1."); the caller
// reloads the paint list.
void AddPathToFileHistory(const QString &inIniFile, const QString &inFileSpec);

// "dd/mm/yyyy  hh:mm:ss" in local time, day and month swapped when the pattern is "mm/dd/yy".
QString FormatFileDate(const QDateTime &inTime, const QString &inDateOrderPattern);
// The creation and last-change dates of a file; both texts unchanged when it does not exist.
void GetFileDates(const QString &inFileSpec, const QString &inDateOrderPattern, QString &outCreated,
                  QString &outModified);

// The saving notice of status panel 2.
QString SavingStatusText(); // "Saving file.  In process  ......"
