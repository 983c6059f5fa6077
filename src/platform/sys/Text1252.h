#pragma once
// Windows-1252, the code page of every text the program's file formats store as bytes (palette files,
// cursor names, PNG text chunks, GIF comments, and lines of a settings file of the classic form),
// converted at the edge.
#include <QByteArray>
#include <QString>

namespace sys {
QString FromCp1252(const QByteArray &bytes);
// Characters outside the code page become "?".
QByteArray ToCp1252(const QString &text);
} // namespace sys
