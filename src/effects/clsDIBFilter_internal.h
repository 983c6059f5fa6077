#pragma once
// What the sources of the filter class share: rounding, clamping, the excluded-colour test, the
// pixel view of a 32-bit bitmap and snapshots. Not for use outside the filter class.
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

// A copy of the image's pixels as they stand, read while the image is written.
class Snapshot {
public:
    explicit Snapshot(PixelArrayView &view)
        : w_(view.width()),
          px_(std::make_unique_for_overwrite<BGRA[]>(size_t(view.width()) * view.height())) {
        std::memcpy(px_.get(), view.row(0), size_t(view.width()) * view.height() * 4);
    }
    const BGRA *row(int32_t y) const { return px_.get() + size_t(y) * w_; }
    const BGRA &operator()(int32_t x, int32_t y) const { return px_[size_t(y) * w_ + x]; }

private:
    int32_t w_;
    std::unique_ptr<BGRA[]> px_;
};

// One row through three lookup tables (blue, green, red), excluded pixels left.
inline void MapRow(BGRA *p, int32_t w, const Exclude &ex, const uint8_t *tb, const uint8_t *tg,
                   const uint8_t *tr) {
    for (int32_t x = 0; x < w; ++x) {
        if (ex.match(p[x]))
            continue;
        p[x].b = tb[p[x].b], p[x].g = tg[p[x].g], p[x].r = tr[p[x].r];
    }
}

inline bool IsBlack(const BGRA &p) {
    return Bgr(p) == 0;
}
inline bool IsWhite(const BGRA &p) {
    return Bgr(p) == 0xFFFFFFu;
}

} // namespace fx
