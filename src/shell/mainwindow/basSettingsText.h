#pragma once
// How settings texts read as numbers: the decimal number at the start of the text (leading blanks
// skipped, reading stops at the first character that cannot continue it); a text without a number
// reads 0.
#include <QString>

#include <cstdint>
#include <optional>

double ValOf(const QString &inText);
// The number rounded (halves to even) when it fits a signed 16-bit value, else nothing.
std::optional<int16_t> ValToInt16(const QString &inText);
// The same for a signed 32-bit value.
std::optional<int32_t> ValToInt32(const QString &inText);
