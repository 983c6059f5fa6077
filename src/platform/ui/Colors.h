#pragma once
// Colours of the toolkit (0x00BBGGRR, or a system colour with the top bit set) to and from Qt's.
#include <QColor>

#include <cstdint>

namespace ui {

class Colors {
public:
    // The physical colour: system colours through the raster layer's table.
    static uint32_t Resolve(int32_t color);
    static QColor ToQColor(int32_t color);
    static int32_t FromQColor(const QColor &c);
    // The 32-bit pixel of a 32-bit section (blue in the low byte), alpha byte 0.
    static uint32_t ToPixel(int32_t color) {
        const uint32_t c = Resolve(color);
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    static int32_t FromPixel(uint32_t px) {
        return int32_t(((px & 0xFF) << 16) | (px & 0xFF00) | ((px >> 16) & 0xFF));
    }
};

} // namespace ui
