#pragma once
// File and path helpers of the shared helper module. Paths are POSIX paths: a full path begins
// with "/", the drive part is empty, folders end with "/". Name and extension tests ignore case.
// None of them shows a message.
#include <QString>

QString ParseFilePath(const QString &inPath, int inSelector);
bool FileExists(const QString &inPath);
bool DirExists(const QString &inPath);
QString GetShortPath(const QString &inPath);
QString ShortenPathForDisplay(const QString &inPath, int inLimit);
bool IsFileProtected(const QString &inPath);
bool ClearFileAttributes(const QString &inPath);
bool DeleteFileIfAllowed(const QString &inPath);
bool CopyFileBinary(const QString &inSource, const QString &inDest);
QString GetLocalAppDataFolder();
// Where a browse starts that would start in the program's own folder: the user's pictures folder
// (XDG) when it exists, else the home folder (without a trailing "/").
QString GetUserPicturesFolder();
// The folder a window starts browsing in when it would start in inFolder: that folder, without a
// trailing "/", unless it is empty or missing, or is the program's own folder, the data folder or
// the private temporary folder, where a user keeps no pictures: then GetUserPicturesFolder().
QString UserStartFolder(const QString &inFolder);
QString GetLoginUserName();
