/*
 * Converts by moving bytes, with red lowest in the toolkit's value.
 */
#include "platform/ui/Colors.h"

#include "platform/gdi/gdi.h"

namespace ui {

uint32_t Colors::Resolve(int32_t color) {
    return gdi::ResolveColor(uint32_t(color)) & 0xFFFFFF;
}

QColor Colors::ToQColor(int32_t color) {
    const uint32_t c = Resolve(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
int32_t Colors::FromQColor(const QColor &c) {
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

} // namespace ui
