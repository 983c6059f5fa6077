#pragma once
// The three primitives through which every window reads and writes its settings, recent-file lists
// and window positions in the per-user settings file. They suppress every failure.
#include <QString>

QString ReadIniString(const QString &inSection, const QString &inKey, const QString &inDefault,
                      const QString &inFile);
void WriteIniString(const QString &inSection, const QString &inKey, const QString &inValue, const QString &inFile);
void DeleteIniKey(const QString &inSection, const QString &inKey, const QString &inFile);
