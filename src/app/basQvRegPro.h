#pragma once
// The order in which the user's short-date format puts day, month and year.
#include <QString>

// "dd/mm/yy", "mm/dd/yy", "yy/mm/dd", "yy/dd/mm" or empty, for a short-date format text.
QString DateOrderPatternOf(const QString &inShortDateFormat);
// The same for the system locale's short-date format.
QString GetDateOrderPattern();
