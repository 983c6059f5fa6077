#pragma once
// The largest picture the caller of a reader takes: its sides and its pixels. Every reader of
// pictures (the raster layer's bitmap loader, the graphics layer's decoders and the readers above
// them) takes one from its caller, with no default, and tests the size a file, page or frame states
// against it before it allocates anything for that picture: each window states its own.
#include <cstdint>

namespace gdi {

struct PixelLimit {
    constexpr PixelLimit(int64_t inMaxSide, int64_t inMaxPixels)
        : maxSide(inMaxSide), maxPixels(inMaxPixels) {}
    int64_t maxSide;
    int64_t maxPixels;
    // Sides of at least 1 within both this limit and the layers' own (kLayerLimit).
    constexpr bool Allows(int64_t w, int64_t h) const {
        const int64_t side = maxSide < 65535 ? maxSide : 65535;
        const int64_t pixels = maxPixels < (int64_t(1) << 28) ? maxPixels : int64_t(1) << 28;
        return w >= 1 && h >= 1 && w <= side && h <= side && w * h <= pixels;
    }
};

// The largest image the layers make at all: sides up to 65535, 2^28 pixels.
inline constexpr PixelLimit kLayerLimit{65535, int64_t(1) << 28};

// The largest item of an icon or cursor (an entry of a file, an icon resource of a library): 256 a
// side, the most its directory can say (0 stands for 256), whatever size the item's PNG states.
inline constexpr PixelLimit kIconItemLimit{256, 256 * 256};

} // namespace gdi
