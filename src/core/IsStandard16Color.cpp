/*
 * Searches a fixed table for the colour, so only exact matches count.
 */
#include "core/IsStandard16Color.h"

#include <array>

void IsStandard16Color(int32_t inColor, bool &outFlag) {
    static constexpr std::array<int32_t, 16> kColors = {
        0x000000, 0xFFFFFF, 0x0000FF, 0x000080, 0x00FF00, 0x008000, 0xFF0000, 0x800000,
        0x00FFFF, 0x008080, 0xFF00FF, 0x800080, 0xFFFF00, 0x808000, 0x808080, 0xC0C0C0};
    // 0x7F0000FF becomes 0x0000FF, full red, and matches.
    const int32_t c = inColor & 0xFFFFFF;
    // Cleared first, so a miss overwrites the caller's old value.
    outFlag = false;
    for (const int32_t s : kColors)
        if (s == c) {
            outFlag = true;
            return;
        }
}
