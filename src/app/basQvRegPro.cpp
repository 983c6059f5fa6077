// The short-date order.
#include "app/basQvRegPro.h"

#include <QLocale>

// Compares where each letter first occurs, so separators and repeated letters do not matter:
// "M/d/yyyy" gives m = 1, d = 3, y = 5 and so "mm/dd/yy".
QString DateOrderPatternOf(const QString &inShortDateFormat) {
    const QString f = inShortDateFormat.toLower();
    const int d = int(f.indexOf(QLatin1Char('d'))) + 1;
    const int m = int(f.indexOf(QLatin1Char('m'))) + 1;
    const int y = int(f.indexOf(QLatin1Char('y'))) + 1;
    if (d < m && m < y && d < y)
        return QStringLiteral("dd/mm/yy");
    if (m < d && d < y && m < y)
        return QStringLiteral("mm/dd/yy");
    if (y < d && m < d)
        return QStringLiteral("yy/mm/dd");
    if (y < d && d < m)
        return QStringLiteral("yy/dd/mm");
    // An order with the year in the middle matches no case: "dd/yy/mm" ends here.
    return QString();
}

QString GetDateOrderPattern() {
    return DateOrderPatternOf(QLocale::system().dateFormat(QLocale::ShortFormat));
}
