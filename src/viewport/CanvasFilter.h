#pragma once
// What the canvas needs of the filter class: translucent selections and brush prints are mixed into
// what lies under them, and the stamp's textured styles press a grey relief into the image. The
// canvas holds one object of this kind (CanvasFilter); a filter class with the same members may take
// its place through ucViewport::setCanvasFilter.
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
    // Turns a 32-bit bitmap into a grey relief: per channel |Level x (pixel - neighbour) + base|
    // (limited to 255) against the neighbour one column back and one memory row on (column 0 and
    // the first row stand in at the edges), mixed to grey as 0.2 red + 0.7 green + 0.1 blue.
    // Nothing on a bitmap without an image or under 7 x 7 pixels.
    virtual void Emboss(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB);
    // The same relief with the difference reversed (neighbour - pixel).
    virtual void Engrave(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB);
    // Repeats the texture from the top-left over the image's size and changes every channel c of the
    // image to c x k + t - 128 (kept within 0..255), t being the texture's blue byte and k = t / 128
    // rounded: a texture of 128 leaves the image alone. An empty texture acts as white. Nothing on an
    // image that is empty or under 7 x 7 pixels.
    virtual void Texturize(clsDIB &TextureDIB, clsDIB &inDIB);

private:
    void Relief(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB, bool inReverse);
};
