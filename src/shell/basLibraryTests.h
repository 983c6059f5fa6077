#pragma once
// The start-up's test of the compression library: its presence, version (1.2.3 or later) and
// whether it can be called, with the one warning that a failure shows. The graphics library's and
// FreeImage's tests are the imaging core's (TestGdiPlusAvailability, TestFreeImagePresence).
#include <QString>

// Normalises a version text: split at ".", each part its leading digits as a whole number, joined
// with "."; a text of one part is kept unchanged.
QString NormaliseVersionText(const QString &inText);
// Reads the version of a library file (its exported version function) into gDllFileVersion;
// leaves it unchanged when the file has none.
void GetFileVersionFields(const QString &inPath, const QString &inIgnored = QString());
// The failure text of the version test for a version text ("" when it passes).
QString ZlibVersionFailureText(const QString &inVersion);
// True when the library at the path loads and exports crc32 (on this platform that is what makes
// it callable).
bool IsZlibStdcallBuild(const QString &inPath);
// Steps 8 and 9 of the start-up: gZlibPath, gZlibAvailable, at most one warning.
void TestZlibLibrary();
