#pragma once
// The blends the canvas needs of the filter class: translucent selections are mixed into what lies
// under them. The canvas holds one object of this kind (CanvasFilter); a filter class with the same
// two members may take its place through ucViewport::setCanvasFilter.
#include "core/clsDIB.h"

#include <cstdint>

class CanvasFilterService {
public:
    virtual ~CanvasFilterService() = default;
    // Every pixel of the source that lies inside the destination (both from (0, 0)) is mixed into
    // it, each of blue, green and red as (1 - p) x destination + p x source (p = percent / 100,
    // rounded, kept within 0..255), unless inExclColor is 0 or more and the source pixel has
    // exactly that colour. The fourth byte stays. Nothing without both images or with a
    // destination under 7 x 7 pixels.
    virtual void BlendIn(clsDIB &inDest, clsDIB &inSrc, int16_t inPercent, int32_t inExclColor);
    // The same for three bitmaps of one size, leaving the pixels where the source is black and the
    // mask white.
    virtual void BlendIn_Masked(clsDIB &inDest, clsDIB &inSrc, clsDIB &inMask, int16_t inPercent);
};
