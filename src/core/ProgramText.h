#pragma once
// Texts that many windows share: the title of the program's messages and the line break of the
// texts they build.
#include <QString>

inline const QString kTitle = QStringLiteral("Quillora");
inline const QString kCrLf = QStringLiteral("\r\n");
