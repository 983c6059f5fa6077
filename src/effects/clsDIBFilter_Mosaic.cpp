// The filter class's mosaic, grain, noise and drop shadow.
#include "effects/clsDIBFilter.h"

#include "effects/clsDIBFilter_internal.h"
#include "platform/sys/Rnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace fx;

void clsDIBFilter::Pixelate(clsDIB &inDIB, int16_t inStep) {
    PixelateImpl(inDIB, nullptr, inStep);
}

void clsDIBFilter::Pixelate2(clsDIB &inDIB, clsDIB &inMask, int16_t inStep) {
    PixelateImpl(inDIB, &inMask, inStep);
}

void clsDIBFilter::PixelateImpl(clsDIB &inDIB, clsDIB *inMask, int16_t inStep) {
    PixelArrayView img, mask;
    if (!Map(img, inDIB) || img.width() < 7 || img.height() < 7)
        return;
    // Without a mask of its own there is no shape to fill: nothing is changed.
    if (inMask && !Map(mask, *inMask))
        return;
    const int32_t W = img.width(), H = img.height();
    const int32_t s = std::max<int32_t>(inStep, 1); // a step below 1 would never advance
    const int32_t mw = mask.width(), mh = mask.height();
    // Pixels beyond a smaller mask count as white: outside the shape.
    auto maskWhite = [&](int32_t x, int32_t y) { return x >= mw || y >= mh || IsWhite(mask(x, y)); };
    std::vector<BGRA> samples(W);
    for (int32_t y = 0; y <= H - 1; y += s) {
        if (y + 1 <= H - 1) {
            // Row y + 1 as it was before this block row, the only row whose pixels are sampled.
            std::memcpy(samples.data(), img.row(y + 1), size_t(W) * 4);
            for (int32_t x = 0; x <= W - 1; x += s) {
                if (x + 1 > W - 1)
                    continue;
                if (inMask &&
                    (x + 1 > mw - 1 || y + 1 > mh - 1 || maskWhite(x, y) || maskWhite(x + 1, y + 1)))
                    continue;
                const BGRA c = samples[x + 1];
                const int32_t xe = std::min(x + s, W - 1), ye = std::min(y + s, H - 1);
                bool stop = false;
                for (int32_t i = y; i <= ye && !stop; ++i) {
                    BGRA *p = img.row(i);
                    for (int32_t j = x; j <= xe; ++j) {
                        if (inMask && maskWhite(j, i)) {
                            stop = true;
                            break;
                        }
                        p[j].b = c.b, p[j].g = c.g, p[j].r = c.r;
                    }
                }
            }
        }
        RowProgress(y, H);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::Grainize(clsDIB &inDIB, float inWeight) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    const int32_t w = img.width(), h = img.height();
    sys::RndStream rnd;
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const float r = rnd();
            const int32_t d = int32_t(std::floor(r * inWeight)) + 1;
            if (d <= 1) // a weight below 1 divides by 1 (a negative one would divide by 0 or less)
                continue;
            const int32_t v = p[x].r + 256 * p[x].g + 65536 * p[x].b;
            const int32_t q = RoundI(double(v) / double(d));
            p[x].r = uint8_t(q & 0xFF), p[x].g = uint8_t((q >> 8) & 0xFF), p[x].b = uint8_t((q >> 16) & 0xFF);
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::AddNoise(clsDIB &inDIB, int32_t inPercent, bool inRandom) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    const int32_t A = int32_t(int64_t(inPercent) * 128 / 100), half = A / 2;
    const int32_t w = img.width(), h = img.height();
    const float pct = float(inPercent);
    sys::RndStream rnd;
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (inRandom && !(double(rnd()) * 100.0 > pct))
                continue;
            const double rb = rnd(), rg = rnd(), rr = rnd();
            p[x].b = Clamp(RoundI(rb * A + (p[x].b - half)));
            p[x].g = Clamp(RoundI(rg * A + (p[x].g - half)));
            p[x].r = Clamp(RoundI(rr * A + (p[x].r - half)));
        }
    }
}

void clsDIBFilter::AddShadow(clsDIB &inDIB, clsDIB &DIBmask, int16_t inLocation, int16_t inWeight,
                             int16_t inDepth, int16_t inDistance) {
    PixelArrayView img, mask;
    if (!Map(img, inDIB) || img.width() < 7 || img.height() < 7)
        return;
    Map(mask, DIBmask); // a mask without an image marks no object
    const int32_t W = img.width(), H = img.height();
    const int32_t mw = std::min(mask.width(), W), mh = std::min(mask.height(), H);
    int32_t outer = 128, inner = 0;
    switch (inWeight) {
    case 0:
        outer = 224, inner = 207;
        break;
    case 1:
        outer = 224, inner = 170;
        break;
    case 2:
        outer = 160, inner = 143;
        break;
    default:
        break;
    }
    // Signs of the offsets by corner; another location counts as the lower right.
    const int32_t sx = (inLocation == 1 || inLocation == 3) ? -1 : 1;
    const int32_t sy = (inLocation == 2 || inLocation == 3) ? 1 : -1;
    // The object's own pixels come out as they were: the passes leave them alone (what the third
    // pass would restore), and that pass only runs for its events. No target is reached twice in a
    // pass, and a pixel's value depends only on its own earlier ones, so the rest is unchanged.
    auto inObject = [&](int32_t x, int32_t y) { return x < mw && y < mh && IsBlack(mask(x, y)); };
    auto pass = [&](int32_t dist, int32_t depth, double tone, double keep) {
        const int32_t dx = sx * dist, dy = sy * depth;
        uint8_t lut[256];
        for (int32_t c = 0; c < 256; ++c)
            lut[c] = Clamp(RoundI(tone + keep * c));
        for (int32_t y = 0; y < H; ++y) {
            const int32_t ty = y + dy;
            if (y < mh && ty >= 0 && ty <= H - 1) {
                const BGRA *m = mask.row(y);
                BGRA *t = img.row(ty);
                for (int32_t x = std::max(0, -dx); x < std::min(mw, W - dx); ++x) {
                    if (!IsBlack(m[x]) || inObject(x + dx, ty))
                        continue;
                    BGRA &p = t[x + dx];
                    p.b = lut[p.b], p.g = lut[p.g], p.r = lut[p.r];
                }
            }
            RowProgress(y, H);
        }
        RaiseProgressEnd();
    };
    pass(inDistance, inDepth, 0.5 * outer, 0.5);
    pass(inDistance > 1 ? inDistance - 1 : inDistance, inDepth > 1 ? inDepth - 1 : inDepth, 0.7 * inner, 0.3);
    for (int32_t y = 0; y < H; ++y)
        RowProgress(y, H);
    RaiseProgressEnd();
}
