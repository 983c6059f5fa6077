#pragma once
// What the sources of the filter class share: rounding, clamping, the excluded-colour test, the
// pixel view of a 32-bit bitmap and the rows kept as they were while an image is written. Not for
// use outside the filter class.
#include "core/DIBViews.h"
#include "core/clsDIB.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fx {

// To the nearest integer, halves to even (the processor's default rounding).
inline int32_t RoundI(double v) {
#if defined(__SSE2__)
    if (v > -2147483648.0 && v < 2147483647.0)
        return _mm_cvtsd_si32(_mm_set_sd(v));
#endif
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (r > 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}
inline int32_t RoundF(float v) {
#if defined(__SSE2__)
    if (v > -2147483648.0f && v < 2147483520.0f)
        return _mm_cvtss_si32(_mm_set_ss(v));
#endif
    return RoundI(double(v));
}

// A 16-bit integer from a percentage, held within the type's range.
inline int16_t ToInt16(double v) {
    const int32_t r = RoundI(v);
    return int16_t(r < -32768 ? -32768 : (r > 32767 ? 32767 : r));
}

inline uint8_t Clamp(int32_t v) {
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The pixel's blue, green and red as red + 256 green + 65536 blue is not its memory order: memory
// holds blue, green, red, so a 32-bit load gives blue + 256 green + 65536 red.
inline uint32_t Bgr(const BGRA &p) {
    uint32_t v;
    std::memcpy(&v, &p, 4);
    return v & 0xFFFFFFu;
}
// A colour 0x00BBGGRR as Bgr() gives it.
inline uint32_t BgrOf(int32_t color) {
    const uint32_t c = uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The excluded colour: in effect only within 0 .. 0xFFFFFF.
struct Exclude {
    bool on = false;
    uint32_t key = 0;
    explicit Exclude(int32_t color) : on(color >= 0 && color <= 0xFFFFFF), key(on ? BgrOf(color) : 0) {}
    bool match(const BGRA &p) const { return on && Bgr(p) == key; }
};

// The pixel view of a 32-bit bitmap; false (view detached) for an empty bitmap or another depth.
inline bool Map(PixelArrayView &view, const clsDIB &dib) {
    MapDIBToPixelArray(view, dib);
    return view.attached() && view.width() > 0 && view.height() > 0;
}

// One row through three lookup tables (blue, green, red), excluded pixels left.
inline void MapRow(BGRA *p, int32_t w, const Exclude &ex, const uint8_t *tb, const uint8_t *tg,
                   const uint8_t *tr) {
    if (!ex.on) {
        for (int32_t x = 0; x < w; ++x)
            p[x].b = tb[p[x].b], p[x].g = tg[p[x].g], p[x].r = tr[p[x].r];
        return;
    }
    for (int32_t x = 0; x < w; ++x) {
        if (ex.match(p[x]))
            continue;
        p[x].b = tb[p[x].b], p[x].g = tg[p[x].g], p[x].r = tr[p[x].r];
    }
}

// For members that write an image row by row upward in memory order while reading rows up to
// `reach` on either side as they were: rows above the current one are still unchanged in the image,
// and copies of the current row and the `reach` rows below it are kept here.
class RowKeeper {
public:
    RowKeeper(PixelArrayView &view, int32_t reach)
        : view_(view), slots_(reach + 1), w_(view.width()),
          rows_(std::make_unique_for_overwrite<BGRA[]>(size_t(reach + 1) * view.width())) {
        for (int32_t y = 0; y < reach && y < view.height(); ++y)
            keep(y);
    }
    // Copies row y as it stands (before it is written) and returns the copy.
    const BGRA *keep(int32_t y) {
        BGRA *slot = rows_.get() + size_t(y % slots_) * w_;
        std::memcpy(slot, view_.row(y), size_t(w_) * 4);
        return slot;
    }
    // Row y as it was: a kept copy for rows up to the current one, the image beyond it.
    const BGRA *row(int32_t y, int32_t current) const {
        return y <= current ? rows_.get() + size_t(y % slots_) * w_ : view_.row(y);
    }

private:
    PixelArrayView &view_;
    int32_t slots_, w_;
    std::unique_ptr<BGRA[]> rows_;
};

inline bool IsBlack(const BGRA &p) {
    return Bgr(p) == 0;
}
inline bool IsWhite(const BGRA &p) {
    return Bgr(p) == 0xFFFFFFu;
}

} // namespace fx
