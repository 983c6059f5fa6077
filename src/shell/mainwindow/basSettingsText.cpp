// Numbers of settings texts.
#include "shell/mainwindow/basSettingsText.h"

#include "platform/sys/Numbers.h"

double ValOf(const QString &inText) {
    qsizetype i = 0;
    const qsizetype n = inText.size();
    while (i < n && (inText[i] == QLatin1Char(' ') || inText[i] == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < n && (inText[i] == QLatin1Char('-') || inText[i] == QLatin1Char('+')))
        num += inText[i++];
    bool digits = false, dot = false;
    while (i < n) {
        const QChar c = inText[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !dot) {
            num += c;
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0.0;
    // An exponent only counts when digits follow it.
    if (i + 1 < n && (inText[i] == QLatin1Char('e') || inText[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (inText[j] == QLatin1Char('-') || inText[j] == QLatin1Char('+'))
            exp += inText[j++];
        bool expDigits = false;
        while (j < n && inText[j].isDigit() && inText[j].unicode() < 128) {
            exp += inText[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<int16_t> ValToInt16(const QString &inText) {
    const double v = num::RoundHalfEven(ValOf(inText));
    if (v < -32768.0 || v > 32767.0)
        return std::nullopt;
    return int16_t(v);
}

std::optional<int32_t> ValToInt32(const QString &inText) {
    const double v = num::RoundHalfEven(ValOf(inText));
    if (v < -2147483648.0 || v > 2147483647.0)
        return std::nullopt;
    return int32_t(v);
}
