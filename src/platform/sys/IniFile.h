#pragma once
// The profile functions over a settings file of the classic format: "[Section]" lines open sections,
// "key=value" lines hold values; sections and keys are found without regard to case; values read back
// are cut to 255 characters. The file is written as UTF-8, so every path and text comes back as it
// went in; a line that is not valid UTF-8 is read as the classic single-byte text (Windows-1252), a
// byte-order mark is passed over and kept. Writes replace a value in place, append new
// keys at the end of their section and new sections at the end of the file, and go through a
// temporary file and a rename, so a failed write never damages the file.
#include <QString>

#include <optional>

namespace sys {

// GetPrivateProfileString: the value (trimmed, one pair of enclosing quotes removed, cut to
// bufferChars - 1 characters), or the default when the file, section or key is absent.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &path, int bufferChars = 256);
// WritePrivateProfileString: a value, or nothing to remove the key; no key removes the whole section.
bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &path);

} // namespace sys
