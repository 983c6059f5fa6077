#pragma once
// What the lists of the multi-image windows share: every line begins with "Ref " and the item's
// reference number (its index in the file plus 1), read back here in full, so that files of more
// than 99 items are served too.
#include <QString>

#include <cstdint>

namespace multiicon {

// The number after "Ref " at the start of a line; 0 when the line has none.
inline int32_t RefNumber(const QString &inLine) {
    if (!inLine.startsWith(QLatin1String("Ref ")))
        return 0;
    int64_t n = 0;
    for (int i = 4; i < inLine.size() && inLine[i].isDigit() && n < 1000000; ++i)
        n = n * 10 + inLine[i].digitValue();
    return int32_t(n);
}

// A number padded on the left with blanks to three characters.
inline QString Pad3(int32_t inValue) {
    return QString::number(inValue).rightJustified(3, QLatin1Char(' '));
}

} // namespace multiicon
