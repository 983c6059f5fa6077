/*
 * Filling goes through GDI with a brush chosen by number, while patterns and colour replacement
 * write bitmap memory directly. For a pattern fill, FillArea takes a black-on-white picture, built
 * in or supplied by the caller, has RecolourPattern put two colours into it and makes the brush
 * from the result. Nothing is kept between calls; the busy flag of the replacement belongs to the
 * caller.
 */
#include "viewport/raster/ToolFill.h"

#include "core/DIBViews.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <cmath>
#include <utility>

namespace toolfill {

int32_t FillSeedValue(float v, int32_t magnify, int32_t visibleStart) {
    // A zoom below 1 counts as 1, which also keeps the divisor away from zero.
    if (magnify < 1)
        magnify = 1;
    // With v = 5.9, zoom 3 and start 10 the quotient 1.97 drops to 1 and the seed is 11; rounding
    // 5.9 to 6 first would give 12.
    return static_cast<int32_t>(std::trunc(double(v) / magnify)) + visibleStart;
}

namespace {

constexpr std::array<std::pair<int, int>, 15> kDots{{{3, 2},
                                                     {10, 2},
                                                     {17, 2},
                                                     {7, 6},
                                                     {14, 6},
                                                     {21, 6},
                                                     {3, 11},
                                                     {10, 11},
                                                     {17, 11},
                                                     {7, 15},
                                                     {14, 15},
                                                     {21, 15},
                                                     {3, 20},
                                                     {10, 20},
                                                     {17, 20}}};
// Top-left corners of the squares. None may exceed 22, since a square also covers the next column
// and row of the 24-pixel tile.
constexpr std::array<std::pair<int, int>, 8> kSquares{
    {{1, 0}, {14, 0}, {8, 7}, {20, 7}, {1, 14}, {14, 14}, {8, 21}, {20, 21}}};

// Image position (y from the top) of a 32-bit bitmap; the bitmaps here are bottom-up in memory.
BGRA &At(PixelArrayView &v, int x, int y) {
    return v(x, v.height() - 1 - y);
}

BGRA FromColor(int32_t c) {
    return BGRA{uint8_t((c >> 16) & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t(c & 0xFF), 0};
}

} // namespace

bool MakeBuiltinPattern(int index, clsDIB &out) {
    if (index < 0 || index > 1 || !out.CreateBlankDIB(24, 24, 32, 0xFFFFFF, false))
        return false;
    PixelArrayView v;
    MapDIBToPixelArray(v, out);
    auto black = [&](int x, int y) {
        BGRA &p = At(v, x, y);
        p.b = p.g = p.r = 0;
    };
    if (index == 0) {
        for (auto [x, y] : kDots)
            black(x, y);
    } else {
        for (auto [x, y] : kSquares)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    black(x + i, y + j);
    }
    return true;
}

bool RecolourPattern(const clsDIB &pattern, int32_t background, int32_t foreground, clsDIB &out) {
    const int32_t w = pattern.DIBWidth(), h = pattern.DIBHeight();
    // The output is made blank before the pattern is read, so the two must be different objects.
    if (!pattern.DIBhDIB() || w < 1 || h < 1 || !out.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
        return false;
    // Read the pattern through its context, whatever its depth.
    const BGRA bg = FromColor(background), fg = FromColor(foreground);
    PixelArrayView v;
    MapDIBToPixelArray(v, out);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const gdi::COLORREF c = gdi::GetPixel(pattern.DIBhDC(), x, y);
            BGRA &p = At(v, x, y);
            // Only exact white is background: 0xFEFFFF already becomes the foreground colour.
            const BGRA &src = (c & 0xFFFFFF) == 0xFFFFFF ? bg : fg;
            p.b = src.b, p.g = src.g, p.r = src.r;
        }
    return true;
}

bool FillArea(clsDIB &dib, int32_t ix, int32_t iy, int32_t target, int16_t fillPattern, int32_t color,
              const clsDIB &customPattern) {
    if (!dib.DIBhDIB())
        return false;
    const gdi::HDC dc = dib.DIBhDC();
    const gdi::COLORREF t = gdi::COLORREF(target) & 0xFFFFFF, c = gdi::COLORREF(color) & 0xFFFFFF;
    gdi::HBRUSH brush = 0;
    // Declared outside the pattern branch, so the bitmap behind the brush lasts until the fill is
    // finished.
    clsDIB recoloured;
    if (fillPattern >= 3 && fillPattern <= 8) {
        // Numbers 3 to 8 become hatch styles 0 to 5. The gaps between the lines are painted in the
        // background colour, so that is set to the clicked colour and they look unchanged.
        brush = gdi::CreateHatchBrush(fillPattern - 3, c);
        gdi::SetBkColor(dc, t);
        gdi::SetBkMode(dc, gdi::OPAQUE);
    } else if (fillPattern == 1 || fillPattern == 2 || fillPattern == 9) {
        clsDIB builtin;
        const clsDIB *source = &customPattern;
        if (fillPattern != 9) {
            if (!MakeBuiltinPattern(fillPattern - 1, builtin))
                return false;
            source = &builtin;
        }
        if (!source->DIBhDIB() || !RecolourPattern(*source, target, color, recoloured))
            return false;
        brush = gdi::CreatePatternBrush(recoloured.DIBhDIB());
    } else {
        brush = gdi::CreateSolidBrush(c);
    }
    if (!brush)
        return false;
    // Ties the tiles to the image corner, not to the seed: with a 24-pixel tile, (27, 26) gets
    // what (3, 2) gets.
    gdi::SetBrushOrgEx(dc, 0, 0, nullptr);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
    gdi::ExtFloodFill(dc, ix, iy, t, gdi::FLOODFILLSURFACE);
    // The old brush goes back first, because a GDI object must not be deleted while it is
    // selected.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(brush);
    return true;
}

bool ReplaceColorInDIB(clsDIB &dib, int32_t oldColor, int32_t newColor, bool &busy) {
    // Four bytes per pixel without padding is what lets the loop below treat the image as one
    // array. A refused call leaves busy as it found it.
    if (!dib.DIBhDIB() || busy || dib.BytesPerScanline() != dib.DIBWidth() * 4)
        return false;
    busy = true;
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    // Compare blue, green and red as one 24-bit key; the alpha byte stays as it is.
    const BGRA o = FromColor(oldColor), n = FromColor(newColor);
    // The shifts match a pixel read as a little-endian word with blue lowest: red, 0x0000FF,
    // becomes the key 0xFF0000.
    const uint32_t key = uint32_t(o.b) | uint32_t(o.g) << 8 | uint32_t(o.r) << 16;
    const uint32_t put = uint32_t(n.b) | uint32_t(n.g) << 8 | uint32_t(n.r) << 16;
    const size_t count = size_t(v.width()) * size_t(v.height());
    auto *px = reinterpret_cast<uint32_t *>(v.row(0));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = px[i];
        if ((p & 0xFFFFFF) == key)
            px[i] = (p & 0xFF000000u) | put;
    }
    busy = false;
    return true;
}

int32_t PickerButton(bool rightButton, bool shift) {
    if (rightButton)
        return 0;
    return shift ? 2 : 1;
}

} // namespace toolfill
