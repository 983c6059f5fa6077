// The filter class's colour operations: grey, night vision, negative, colour themes, the HLS colour
// model, colorize and cast.
#include "effects/clsDIBFilter.h"

#include "effects/clsDIBFilter_internal.h"

#include <algorithm>
#include <cstdlib>

using namespace fx;

// Recolours a 32-bit image in place, one pixel at a time. An image member first maps the bitmap
// and returns with nothing changed if that fails, then walks the rows in memory order, writes
// blue, green and red, and leaves alpha alone. Several members first fill a stack table indexed by
// a byte, a channel sum or a difference, so the pixel loop is only a lookup. Row progress follows
// each row and the end event the last one, except in ColorTheme_RGB, which raises neither.
// RGBToHLS and HLSToRGB convert single colours: ColorTheme_HLS chains both per pixel, while
// Colorize needs only the second, to fill its table.
void clsDIBFilter::Grayscale(clsDIB &inDIB, int16_t inType) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    const double wr = inType == 0 ? 0.299 : 0.213, wg = inType == 0 ? 0.587 : 0.715;
    // Blue takes the remainder, so the three weights add up to 1.
    const double wb = inType == 0 ? 1.0 - 0.299 - 0.587 : 1.0 - 0.213 - 0.715;
    // The three separately rounded terms, one table per channel.
    int32_t tr[256], tg[256], tb[256];
    // Rounding each term on its own can lose a step: white gives 76 + 150 + 29 = 255 with the
    // first weights, but 54 + 182 + 18 = 254 with the second.
    for (int32_t i = 0; i < 256; ++i)
        tr[i] = RoundI(i * wr), tg[i] = RoundI(i * wg), tb[i] = RoundI(i * wb);
    const int32_t w = img.width(), h = img.height();
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t v = Clamp(tr[p[x].r] + tg[p[x].g] + tb[p[x].b]);
            p[x].b = p[x].g = p[x].r = v;
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::NightVision(clsDIB &inDIB, int32_t inPercent) {
    PixelArrayView img;
    if (!Map(img, inDIB) || img.width() < 7 || img.height() < 7)
        return;
    // The float nearest 0.3 lies slightly above it, so at 30 percent 255 becomes 76.500003 and
    // rounds to 77; an exact 76.5 would go to the even 76.
    const float p = float(inPercent) / 100.0f;
    const float q = 1.0f - p;
    uint8_t rb[256], gg[256];
    for (int32_t i = 0; i < 256; ++i) {
        rb[i] = Clamp(RoundI(double(p) * i));
        // Green is the sum of its two rounded shares, so it keeps its value or moves by one where
        // both shares end in a half: at 50 percent, 3 gives 2 + 2 = 4. The clamp is needed for
        // 255, which gives 128 + 128.
        gg[i] = Clamp(RoundI(double(p) * i) + RoundI(double(q) * i));
    }
    const int32_t w = img.width(), h = img.height();
    for (int32_t y = 0; y < h; ++y) {
        BGRA *px = img.row(y);
        for (int32_t x = 0; x < w; ++x)
            px[x].r = rb[px[x].r], px[x].b = rb[px[x].b], px[x].g = gg[px[x].g];
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::Negative(clsDIB &inDIB) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    const int32_t w = img.width(), h = img.height();
    for (int32_t y = 0; y < h; ++y) {
        // Handling the pixel as one 32-bit word relies on BGRA being four bytes with alpha in the
        // highest one, as little-endian memory has it. Since the operation is an exclusive or, a
        // second call restores the image.
        uint32_t *p = reinterpret_cast<uint32_t *>(img.row(y));
        for (int32_t x = 0; x < w; ++x)
            p[x] ^= 0x00FFFFFFu; // 255 - v for blue, green and red; alpha untouched
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::ColorTheme_RGB(clsDIB &inDIB, int32_t inR, int32_t inG, int32_t inB) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    // Indexed by R + G + B, 0 to 765; a third never ends in a half, so no tie occurs: 61 gives 20
    // and 5 gives 2.
    uint8_t mean[766];
    for (int32_t s = 0; s <= 765; ++s)
        mean[s] = uint8_t(RoundI(double(s) / 3.0));
    auto offset = [](int32_t m, int32_t o) {
        // The sum is taken in 64 bits so that an offset near the int32_t limits can't overflow.
        // Holding it to -1 .. 256 makes the cast back lossless and still leaves it outside a byte
        // for Clamp: 20 + 300 becomes 256, then 255.
        return Clamp(int32_t(std::clamp<int64_t>(int64_t(m) + o, -1, 256)));
    };
    uint8_t tr[256], tg[256], tb[256];
    for (int32_t m = 0; m < 256; ++m)
        tr[m] = offset(m, inR), tg[m] = offset(m, inG), tb[m] = offset(m, inB);
    const int32_t w = img.width(), h = img.height();
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t m = mean[p[x].r + p[x].g + p[x].b];
            p[x].b = tb[m], p[x].g = tg[m], p[x].r = tr[m];
        }
    }
}

// Lightness is the midpoint of the largest and smallest channel. Hue starts at 0, 2 or 4 for red,
// green or blue as the largest, and moves by up to one sextant with the difference of the other
// two. For 100, 50, 50 the results are h 0, l 0.294 and s 50 / 150 = 0.333.
void clsDIBFilter::RGBToHLS(int32_t r, int32_t g, int32_t b, float &h, float &l, float &s) {
    const float R = float(r / 255.0), G = float(g / 255.0), B = float(b / 255.0);
    const float mx = MaxOfThree(R, G, B), mn = MinOfThree(R, G, B);
    l = float((double(mx) + mn) / 2.0);
    // Greys must leave here: d would be 0 below, and so would the saturation divisor for black (mx
    // + mn) and for white (2 - mx - mn).
    if (mx == mn) {
        s = 0;
        h = 0;
        return;
    }
    if (l <= 0.5f)
        s = float((double(mx) - mn) / (double(mx) + mn));
    else
        s = float((double(mx) - mn) / (2.0 - mx - mn));
    const float d = mx - mn;
    // The order of the tests settles ties. With red and blue both largest, red wins and the hue is
    // -1, so magenta never comes out as 5.
    if (R == mx)
        h = float((double(G) - B) / d);
    else if (G == mx)
        h = float(2.0 + (double(B) - R) / d);
    else
        h = float(4.0 + (double(R) - G) / d);
}

// m1 is the smallest channel and m2 the largest, placed evenly around l. The hue decides which
// channel gets which, and the third runs linearly between them. For h 0.5, l 128 / 255 and s 0.25,
// m1 is 0.377, m2 0.626 and green halfway, giving 160, 128, 96.
void clsDIBFilter::HLSToRGB(float h, float l, float s, int32_t &r, int32_t &g, int32_t &b) {
    float R, G, B;
    if (s == 0) {
        R = G = B = l;
    } else {
        const float m1 = l <= 0.5f ? float(double(l) * (1.0 - s)) : float(double(l) - double(s) * (1.0 - l));
        const float m2 = float(2.0 * l - m1);
        const double d = double(m2) - m1;
        // The hue isn't wrapped: a value beyond -1 .. 5 falls into the first or last branch and
        // extends its line past m2.
        if (h < 0) {
            R = m2, G = m1, B = float(m1 - h * d);
        } else if (h < 1) {
            R = m2, G = float(m1 + h * d), B = m1;
        } else if (h < 2) {
            R = float(m1 - (h - 2.0) * d), G = m2, B = m1;
        } else if (h < 3) {
            R = m1, G = m2, B = float(m1 + (h - 2.0) * d);
        } else if (h < 4) {
            R = m1, G = float(m1 - (h - 4.0) * d), B = m2;
        } else {
            R = float(m1 + (h - 4.0) * d), G = m1, B = m2;
        }
    }
    // Nothing is clamped here, so a caller that stores bytes has to do it, as both image members
    // do.
    r = RoundF(float(double(R) * 255.0));
    g = RoundF(float(double(G) * 255.0));
    b = RoundF(float(double(B) * 255.0));
}

void clsDIBFilter::ColorTheme_HLS(clsDIB &inDIB, float inHue, float inLum, float inSat) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    const int32_t w = img.width(), h = img.height();
    const double kl = inLum / 100.0, ks = inSat / 100.0;
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            float hh, l, s;
            RGBToHLS(p[x].r, p[x].g, p[x].b, hh, l, s);
            int32_t r, g, b;
            // The hue replaces the pixel's own, while lightness and saturation are scaled, 100
            // leaving them as they are. A grey has saturation 0, so it stays grey whatever the
            // hue.
            HLSToRGB(inHue, float(kl * l), float(ks * s), r, g, b);
            // Arguments beyond the documented ranges give channels beyond 0..255: held there.
            p[x].r = Clamp(r), p[x].g = Clamp(g), p[x].b = Clamp(b);
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::Colorize(clsDIB &inDIB, float h, float /*l*/, float s) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    // The result depends on R + G + B alone: one entry for each of the 766 sums.
    BGRA lut[766];
    // Lightness here is the mean of the channels, not the midpoint RGBToHLS uses: pure blue counts
    // as 255 / 765 = 0.333 instead of 0.5.
    for (int32_t sum = 0; sum <= 765; ++sum) {
        int32_t r, g, b;
        HLSToRGB(h, float(sum / 765.0), s, r, g, b);
        lut[sum] = BGRA{Clamp(b), Clamp(g), Clamp(r), 0};
    }
    const int32_t w = img.width(), ht = img.height();
    for (int32_t y = 0; y < ht; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const BGRA &c = lut[p[x].r + p[x].g + p[x].b];
            p[x].b = c.b, p[x].g = c.g, p[x].r = c.r;
        }
        RowProgress(y, ht);
    }
    RaiseProgressEnd();
}

void clsDIBFilter::Cast(clsDIB &inDIB, int16_t inR, int16_t inG, int16_t inB) {
    PixelArrayView img;
    if (!Map(img, inDIB) || img.width() < 7 || img.height() < 7)
        return;
    const int32_t w = img.width(), h = img.height();
    // |difference + level| limited to 255, for every difference -255 .. 255; a level beyond
    // 0..255 on the border is held within a byte.
    auto table = [](int16_t level, uint8_t *out) {
        // The index d + 255 maps the differences to 0 .. 510. With level 10, a difference of -255
        // gives 245 and one of 255 is cut from 265 to 255.
        for (int32_t d = -255; d <= 255; ++d)
            out[d + 255] = uint8_t(std::min(255, std::abs(d + level)));
    };
    uint8_t tb[511], tg[511], tr[511];
    table(inB, tb), table(inG, tg), table(inR, tr);
    // The last row and column have no neighbour at x + 1, y + 1 and take the bare level. A
    // negative level differs between the two: -20 gives 20 in a flat inner area through the
    // absolute value, but 0 on the border.
    const BGRA flat{Clamp(inB), Clamp(inG), Clamp(inR), 0};
    // Row y reads row y + 1, which is still unchanged when rows are taken in memory order.
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        if (y == h - 1) {
            for (int32_t x = 0; x < w; ++x)
                p[x].b = flat.b, p[x].g = flat.g, p[x].r = flat.r;
        } else {
            const BGRA *n = img.row(y + 1);
            for (int32_t x = 0; x < w - 1; ++x) {
                p[x].b = tb[p[x].b - n[x + 1].b + 255];
                p[x].g = tg[p[x].g - n[x + 1].g + 255];
                p[x].r = tr[p[x].r - n[x + 1].r + 255];
            }
            p[w - 1].b = flat.b, p[w - 1].g = flat.g, p[w - 1].r = flat.r;
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}
