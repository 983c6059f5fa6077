#pragma once
// The folder browser: the file dialog in its folder form, opened at a start folder, with the
// highlighted path, shortened to at most 50 characters, in a status line under the dialog.
#include <QString>

#include <cstdint>

// The start folder of the running BrowseForFolder call.
extern QString gBrowseStartFolder;

// The chosen folder without a trailing "/" (the root keeps its own), "" on Cancel.
QString BrowseForFolder(int32_t inOwner, const QString &inTitle, const QString &inStartFolder,
                        bool inIncludeFiles = false);
// A path longer than inMax: with 4 or more separators, the text before the second one, "/...../"
// and the file-name part; then, when still too long, its first 3 characters, "......" and its last
// inMax - 9.
QString ShortenBrowsePath(const QString &inPath, int inMax = 50);
