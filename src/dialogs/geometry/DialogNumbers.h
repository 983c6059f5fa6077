#pragma once
// Numbers as the geometry windows read and write them: the numeric value of a box's text (leading
// blanks, a sign, digits and a decimal part; 0 when it starts otherwise) and whole numbers with
// their thousands grouped ("25,000,000").
#include <QString>

#include <cmath>
#include <cstdint>

namespace dlgnum {

inline double TextValue(const QString &inText) {
    int i = 0;
    const int n = int(inText.size());
    while (i < n && (inText[i] == QLatin1Char(' ') || inText[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (inText[i] == QLatin1Char('-') || inText[i] == QLatin1Char('+')))
        negative = inText[i++] == QLatin1Char('-');
    double v = 0, scale = 0;
    for (; i < n; ++i) {
        const QChar c = inText[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (scale == 0) {
                v = v * 10 + (c.unicode() - '0');
            } else {
                v += (c.unicode() - '0') * scale;
                scale /= 10;
            }
        } else if (c == QLatin1Char('.') && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    return negative ? -v : v;
}

inline QString Grouped(int64_t inValue) {
    QString digits = QString::number(inValue < 0 ? -inValue : inValue);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return inValue < 0 ? QLatin1Char('-') + digits : digits;
}

// Rounded to the nearest whole number, a half to the even neighbour.
inline double Rounded(double v) {
    return std::nearbyint(v);
}

} // namespace dlgnum
