#pragma once
// The three primitives through which every window reads and writes its settings, recent-file lists
// and window positions in the per-user settings file. They suppress every failure.
#include <QString>

QString ReadIniString(const QString &inSection, const QString &inKey, const QString &inDefault,
                      const QString &inFile);
void WriteIniString(const QString &inSection, const QString &inKey, const QString &inValue, const QString &inFile);
void DeleteIniKey(const QString &inSection, const QString &inKey, const QString &inFile);

// A recent-file list of the settings file (keys "1." to inCount "." of the section, newest first):
// the path becomes the first entry (an empty first entry takes it; else the entries move one down,
// empty values kept, the oldest going when the list is full), and an entry of the same path
// further down leaves the list, so that no path stands twice. Nothing is written when the path is
// first already.
void PutPathFirstInIniList(const QString &inSection, const QString &inPath, int inCount,
                           const QString &inFile);
