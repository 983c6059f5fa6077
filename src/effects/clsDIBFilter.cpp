// The filter class: events, compositing, relief and tone filters, smoothing and sharpening.
#include "effects/clsDIBFilter.h"

#include "effects/clsDIBFilter_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace fx;

namespace {
// Filters that ask TooSmall leave an image with a side under 7 as it is and raise no end event.
// The limit also keeps their divisors w - 1, h - 1 and h - 2 above 0, and leaves inner pixels
// within the softening frame of 2.
constexpr int32_t kMinSide = 7;
bool TooSmall(const PixelArrayView &v) {
    return v.width() < kMinSide || v.height() < kMinSide;
}
} // namespace

// ---- events ------------------------------------------------------------------------------------

void clsDIBFilter::RaiseProgress(int32_t percent, bool store) {
    // m_LastPercent is the base from which the next pass of SoftenPasses or Sharpen counts on. A
    // caller that passes false reports without moving it.
    if (store)
        m_LastPercent = int16_t(percent);
    if (onProgress)
        onProgress(percent);
}

void clsDIBFilter::RaiseProgressEnd() {
    if (onProgressEnd)
        onProgressEnd();
}

void clsDIBFilter::RowProgress(int32_t y, int32_t h, bool store) {
    // A single row would divide by 0, so it reports nothing; otherwise the last row, y = h - 1,
    // reports 100.
    if (h > 1)
        RaiseProgress(ToInt16(double(y) / double(h - 1) * 100.0), store);
}

// Each pass adds its rounded share to base, the percentage at which the pass before it ended. With
// 3 passes the ends are 33, 66 and 99. With 6 passes a share of 16.7 rounds to 17 and the sum
// reaches 102: the value is still stored, but percentages over 100 are not reported.
void clsDIBFilter::PassProgress(int32_t y, int32_t lastRow, int32_t passes, int32_t base) {
    const int16_t percent = int16_t(base + RoundI(double(y) / double(lastRow) * 100.0 / passes));
    m_LastPercent = percent;
    if (percent <= 100)
        RaiseProgress(percent, false);
}

float clsDIBFilter::MaxOfThree(const float &a, const float &b, const float &c) {
    if (a > b)
        return a > c ? a : c;
    return b < c ? c : b;
}

float clsDIBFilter::MinOfThree(const float &a, const float &b, const float &c) {
    if (a >= b)
        return c >= b ? b : c;
    return a >= c ? c : a;
}

// ---- compositing -------------------------------------------------------------------------------

void clsDIBFilter::Tile(clsDIB &DIBtile, clsDIB &DIBdest) {
    if (DIBtile.DIBhDIB() == 0)
        return;
    const int32_t tw = DIBtile.DIBWidth(), th = DIBtile.DIBHeight();
    const int32_t dw = DIBdest.DIBWidth(), dh = DIBdest.DIBHeight();
    // The sides are the steps of the loops below, which would never end with a step of 0.
    if (tw <= 0 || th <= 0)
        return;
    // The last column and row of tiles are painted at full size even where they reach over the
    // edge: a width of 100 with tiles of 40 starts them at 0, 40 and 80.
    for (int32_t x = 0; x <= dw - 1; x += tw)
        for (int32_t y = 0; y <= dh - 1; y += th)
            DIBdest.PaintFromDIBtoDIB(DIBtile, DIBdest, x, y, tw, th, 0, 0);
}

// Mixes inDIB2 into inDestDIB by inTranslucency percent: at 25 a target value of 100 and a source
// value of 200 give 75 + 50 = 125. Both views are paired from their row 0, the bottom one, so a
// smaller source lands at the bottom left and the rest of the target stays unchanged.
void clsDIBFilter::BlendIn(clsDIB &inDestDIB, clsDIB &inDIB2, int16_t inTranslucency, int32_t inTranspColor) {
    PixelArrayView dst, src;
    // Only the target has to pass the size test; the source may be smaller.
    if (!Map(dst, inDestDIB) || !Map(src, inDIB2) || TooSmall(dst))
        return;
    const float w = float(inTranslucency) / 100.0f;
    const float a = 1.0f - w;
    // A negative inTranspColor switches the key colour off. Otherwise source pixels of exactly
    // that colour leave the target pixel alone.
    const bool transp = inTranspColor >= 0;
    const uint32_t key = BgrOf(inTranspColor);
    // The two products for each byte value are worked out once, so the pixel loop only looks up
    // and adds.
    double da[256], ws[256];
    for (int i = 0; i < 256; ++i)
        da[i] = double(a) * i, ws[i] = double(w) * i;
    const int32_t dw = dst.width(), dh = dst.height();
    const int32_t cols = std::min(src.width(), dw);
    for (int32_t y = 0; y < src.height(); ++y) {
        // Rows of a source taller than the target have no target row and are passed over.
        if (y <= dh - 1) {
            const BGRA *s = src.row(y);
            BGRA *d = dst.row(y);
            for (int32_t x = 0; x < cols; ++x) {
                if (transp && Bgr(s[x]) == key)
                    continue;
                d[x].b = Clamp(RoundI(da[d[x].b] + ws[s[x].b]));
                d[x].g = Clamp(RoundI(da[d[x].g] + ws[s[x].g]));
                d[x].r = Clamp(RoundI(da[d[x].r] + ws[s[x].r]));
            }
        }
        RaiseProgress(ToInt16(100.0 * (double(y) / double(dh - 1))), false);
    }
    RaiseProgressEnd();
}

// Blends like BlendIn, but the three images must have equal sides, or nothing happens. The mask
// counts only where the source is black: under white such a pixel is skipped, under another colour
// it darkens the target, at 50 percent from 200 to 100. Source pixels that are not black are
// blended whatever the mask holds.
void clsDIBFilter::BlendIn_Masked(clsDIB &inDestDIB, clsDIB &inDIB2, clsDIB &inDIBmask,
                                  int16_t inTranslucency) {
    PixelArrayView dst, src, mask;
    if (!Map(dst, inDestDIB) || !Map(src, inDIB2) || !Map(mask, inDIBmask) || TooSmall(dst))
        return;
    const int32_t w0 = dst.width(), h0 = dst.height();
    if (src.width() != w0 || src.height() != h0 || mask.width() != w0 || mask.height() != h0)
        return;
    const float w = float(inTranslucency) / 100.0f;
    const float a = 1.0f - w;
    double da[256], ws[256];
    for (int i = 0; i < 256; ++i)
        da[i] = double(a) * i, ws[i] = double(w) * i;
    for (int32_t y = 0; y < h0; ++y) {
        const BGRA *s = src.row(y), *m = mask.row(y);
        BGRA *d = dst.row(y);
        for (int32_t x = 0; x < w0; ++x) {
            if (IsBlack(s[x]) && IsWhite(m[x]))
                continue;
            d[x].b = Clamp(RoundI(da[d[x].b] + ws[s[x].b]));
            d[x].g = Clamp(RoundI(da[d[x].g] + ws[s[x].g]));
            d[x].r = Clamp(RoundI(da[d[x].r] + ws[s[x].r]));
        }
        RowProgress(y, h0, false);
    }
    RaiseProgressEnd();
}

// Each channel becomes p * k + o, where k and o come from the texture pixel t lying over it. At t
// = 128 the factor is 1 and the offset 0, so the image is unchanged; darker texture lowers it and
// brighter texture raises it.
void clsDIBFilter::Texturize(clsDIB &TextureDIB, clsDIB &inDIB) {
    PixelArrayView img;
    if (!Map(img, inDIB) || TooSmall(img))
        return;
    const int32_t w = img.width(), h = img.height();
    // The texture tiled over the image from its top-left corner, as Tile lays it: the pixel at
    // column x and device row d is the tile's (x mod tw, d mod th). One top-down copy of the tile
    // through its device context (whatever its depth) gives those pixels; no texture acts as
    // white.
    clsDIB tile;
    const bool textured =
        TextureDIB.DIBhDIB() != 0 && TextureDIB.DIBWidth() > 0 && TextureDIB.DIBHeight() > 0;
    // Without a texture the tile is one white pixel, whose factor 2 and offset 127 turn p into 2p
    // + 127, limited to a byte.
    const int32_t tw = textured ? TextureDIB.DIBWidth() : 1, th = textured ? TextureDIB.DIBHeight() : 1;
    if (!tile.CreateBlankDIB(tw, th, 32, 0xFFFFFF, true))
        return;
    if (textured)
        tile.PaintFromDIBtoDIB(TextureDIB, tile, 0, 0, tw, th, 0, 0);
    PixelArrayView tv;
    if (!Map(tv, tile))
        return;
    // Per tile pixel, the factor and the offset of the formula.
    std::vector<int32_t> k(size_t(tw) * th), off(size_t(tw) * th);
    for (int32_t ty = 0; ty < th; ++ty)
        for (int32_t tx = 0; tx < tw; ++tx) {
            // Blue alone stands for the texture pixel, so a coloured texture acts as a grey one.
            // The factor is a whole number, 0, 1 or 2: t = 100 turns p = 100 into 100 - 28 = 72,
            // and t = 200 gives 200 + 72, cut to 255.
            const int32_t t = tv(tx, ty).b;
            k[size_t(ty) * tw + tx] = RoundI(double(t) / 128.0);
            off[size_t(ty) * tw + tx] = t - 128;
        }
    for (int32_t y = 0; y < h; ++y) {
        // For h = 10 and th = 4, view row 0 is device row 9 and takes tile row 9 mod 4 = 1.
        const int32_t trow = ((h - 1 - y) % th) * tw; // bottom-up: pixel-view row y is device row h-1-y
        BGRA *p = img.row(y);
        for (int32_t x = 0, tx = 0; x < w; ++x) {
            const int32_t kk = k[trow + tx], o = off[trow + tx];
            p[x].b = Clamp(p[x].b * kk + o);
            p[x].g = Clamp(p[x].g * kk + o);
            p[x].r = Clamp(p[x].r * kk + o);
            if (++tx == tw)
                tx = 0;
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

// ---- relief ------------------------------------------------------------------------------------

void clsDIBFilter::Emboss(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB) {
    EmbossOrEngrave(inDIB, Level, inR, inG, inB, false);
}

void clsDIBFilter::Engrave(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB) {
    EmbossOrEngrave(inDIB, Level, inR, inG, inB, true);
}

// Turns the image into a grey relief: each channel's difference from the diagonal neighbour is
// scaled by Level and added to the base colour. Flat areas therefore take the grey of the base.
// With Level 1 and a base of 128 throughout, a grey pixel of 150 beside one of 100 gives 178
// embossed and 78 engraved.
void clsDIBFilter::EmbossOrEngrave(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB,
                                   bool inEngrave) {
    PixelArrayView img;
    if (!Map(img, inDIB) || TooSmall(img))
        return;
    const int32_t w = img.width(), h = img.height();
    // The result at (x, y) reads the pixel itself and (x - 1, y + 1); rows run upward in memory
    // order, so row y + 1 is still unchanged when row y is written. Only row 0, which the last row
    // reads, needs keeping.
    std::vector<BGRA> row0(img.row(0), img.row(0) + w);
    // Per channel, |Level x difference + base| limited to 255, for every difference -255 .. 255.
    const double lv = Level;
    auto table = [&](int16_t base, int32_t *out) {
        for (int32_t d = -255; d <= 255; ++d) {
            // Engraving only turns the sign of the difference. A sum below 0 is folded back, not
            // cut off: Level 3, difference -100 and base 128 give |-172| = 172.
            const int32_t v = RoundI(std::fabs(lv * (inEngrave ? -d : d) + base));
            out[d + 255] = v > 255 ? 255 : v;
        }
    };
    int32_t tb[511], tg[511], tr[511];
    table(inB, tb), table(inG, tg), table(inR, tr);
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        const BGRA *n = y == h - 1 ? row0.data() : img.row(y + 1);
        for (int32_t x = 0; x < w; ++x) {
            // Column 0 has no left neighbour and takes the pixel of its own column in row y + 1.
            const BGRA &q = n[x == 0 ? 0 : x - 1];
            // The 255 moves a difference of -255 .. 255 to the table index 0 .. 510.
            const int32_t b = tb[p[x].b - q.b + 255], g = tg[p[x].g - q.g + 255], r = tr[p[x].r - q.r + 255];
            // The weights add up to 1, so equal channels keep their value.
            const uint8_t grey = Clamp(RoundI(0.2 * r + 0.1 * b + 0.7 * g));
            p[x].b = p[x].g = p[x].r = grey;
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

// ---- brightness --------------------------------------------------------------------------------

void clsDIBFilter::BrightenDarken(clsDIB &inDIB, float inFactor, int32_t inExcludeColor, bool inNoProgress) {
    BrightenImpl(inDIB, nullptr, inFactor, inExcludeColor, inNoProgress);
}

void clsDIBFilter::BrightenDarken2(clsDIB &inDIB, clsDIB &inMask, float inFactor, int32_t inExcludeColor,
                                   bool inNoProgress) {
    BrightenImpl(inDIB, &inMask, inFactor, inExcludeColor, inNoProgress);
}

// Adds one fixed amount to the channels of a pixel. The mask matters only for pixels that match
// inExcludeColor: others are changed whatever it holds, and with no mask the matching ones are
// spared. Images below the minimum side are worked on too.
void clsDIBFilter::BrightenImpl(clsDIB &inDIB, clsDIB *inMask, float inFactor, int32_t inExcludeColor,
                                bool inNoProgress) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    const int32_t w = img.width(), h = img.height();
    const Exclude ex(inExcludeColor);
    PixelArrayView mask;
    if (inMask)
        Map(mask, *inMask);
    // The factor is a share of the full range, not a multiplier: 0.2 adds 51 to each channel, and
    // -1 takes off 255, which leaves black.
    const int32_t a = ToInt16(double(inFactor) * 255.0);
    uint8_t lut[256];
    for (int32_t c = 0; c < 256; ++c)
        lut[c] = Clamp(c + a);
    // inNoProgress is obeyed only while both sides are at most 1001; larger images report their
    // rows regardless. The end event below is raised in either case.
    const bool progress = (!inNoProgress || w - 1 > 1000 || h - 1 > 1000) && h > 1;
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (ex.match(p[x])) {
                if (!inMask)
                    continue;
                // Spared only under a white mask pixel; a mask smaller than the image spares the
                // pixels it does not reach.
                if (x >= mask.width() || y >= mask.height() || IsWhite(mask(x, y)))
                    continue;
            }
            p[x].b = lut[p[x].b], p[x].g = lut[p[x].g], p[x].r = lut[p[x].r];
        }
        if (progress)
            RowProgress(y, h);
    }
    RaiseProgressEnd();
}

// ---- gamma -------------------------------------------------------------------------------------

void clsDIBFilter::Gamma(clsDIB &inDIB, float inGamma, int32_t inExcludeColor, float inAdjR, float inAdjG,
                         float inAdjB) {
    uint8_t tr[256], tg[256], tb[256];
    // The exponent is the inverse, so a gamma above 1 brightens the middle tones: at gamma 2 with
    // no gains, 64 becomes 128, while 0 and 255 stay.
    const double e = 1.0 / double(inGamma);
    // The gains are offsets from 1: an adjustment of 0 keeps the channel, and -1 turns it to 0.
    const double kr = float(1.0f + inAdjR), kg = float(1.0f + inAdjG), kb = float(1.0f + inAdjB);
    for (int32_t i = 0; i < 256; ++i) {
        double v = std::pow(double(i) / 255.0, e) * 255.0 + 0.5;
        // For i = 255 the added 0.5 gives 255.5, which is brought back here. The negated test also
        // catches a NaN, which v > 255.0 would let through.
        if (!(v <= 255.0)) // also a gamma of 0, whose tables would be undefined
            v = 255.0;
        // A negative gain gives 0 (the entry is a byte).
        tr[i] = Clamp(RoundI(kr * v)), tg[i] = Clamp(RoundI(kg * v)), tb[i] = Clamp(RoundI(kb * v));
    }
    PixelArrayView img;
    if (!Map(img, inDIB)) {
        // An object without a bitmap still gets its end event, whereas a bitmap that cannot be
        // mapped ends the call silently.
        if (inDIB.DIBhDIB() == 0)
            RaiseProgressEnd();
        return;
    }
    const int32_t w = img.width(), h = img.height();
    const Exclude ex(inExcludeColor);
    for (int32_t y = 0; y < h; ++y) {
        MapRow(img.row(y), w, ex, tb, tg, tr);
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

// ---- fades -------------------------------------------------------------------------------------

void clsDIBFilter::Fade(clsDIB &inDIB, int16_t inFadePercent, int32_t inExcludeColor, int32_t inGradientDir) {
    FadeImpl(inDIB, inFadePercent, inExcludeColor, inGradientDir, false);
}

void clsDIBFilter::Fade2(clsDIB &inDIB, int16_t inFadePercent, int32_t inExcludeColor,
                         int32_t inGradientDir) {
    FadeImpl(inDIB, inFadePercent, inExcludeColor, inGradientDir, true);
}

// Fades towards white through one table per position. Fade grades the lift and the kept share
// together, so its weak end keeps the image. Fade2 keeps a constant share and grades only the
// lift, so its weak end goes dark. At 40 percent a value of 100 runs from 100 to 162 with Fade and
// from 60 to 162 with Fade2.
void clsDIBFilter::FadeImpl(clsDIB &inDIB, int16_t inFadePercent, int32_t inExcludeColor,
                            int32_t inGradientDir, bool inSecond) {
    PixelArrayView img;
    if (!Map(img, inDIB) || TooSmall(img))
        return;
    const int32_t w = img.width(), h = img.height();
    // The sign is dropped and the size limited: -30 fades like 30, and 150 like 100. Widening
    // before abs keeps -32768 in range.
    const int32_t pct = std::min(std::abs(int32_t(inFadePercent)), 100);
    const float f0 = float(pct) / 100.0f;
    const Exclude ex(inExcludeColor);
    // Directions outside 1 .. 4 give a uniform fade.
    const bool graded = inGradientDir >= 1 && inGradientDir <= 4;
    const bool byColumn = inGradientDir == 3 || inGradientDir == 4;
    const int32_t a2 = RoundI(double(f0) * 255.0); // Fade2's whole lift
    const float keep2 = 1.0f - f0;
    uint8_t lut[256];
    // The lift and the kept share at one position: the row (directions 1, 2, uniform) or column.
    auto weights = [&](int32_t pos, int32_t &add, float &keep) {
        const int32_t n = byColumn ? w - 1 : h - 1;
        int32_t along = pos;
        // The lift grows with along. As row 0 is the bottom row, direction 1 is strongest at the
        // top, 2 at the bottom, 3 at the left and 4 at the right.
        if (inGradientDir == 2 || inGradientDir == 3)
            along = n - pos;
        if (!inSecond) {
            const float f = graded ? float(double(f0) * along / n) : f0;
            add = RoundI(double(f) * 255.0);
            keep = 1.0f - f;
        } else {
            add = graded ? RoundI(double(a2 * along) / double(n)) : a2;
            keep = keep2;
        }
    };
    auto fill = [&](int32_t add, float keep) {
        for (int32_t c = 0; c < 256; ++c)
            lut[c] = Clamp(RoundI(double(keep) * c + add));
    };
    std::vector<uint8_t> colLut;
    if (byColumn) {
        // A column gradient needs a different table at each x. Building all of them once, 256
        // bytes per column, saves rebuilding them for each row.
        colLut.resize(size_t(w) * 256);
        for (int32_t x = 0; x < w; ++x) {
            int32_t add;
            float keep;
            weights(x, add, keep);
            fill(add, keep);
            std::memcpy(&colLut[size_t(x) * 256], lut, 256);
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        BGRA *p = img.row(y);
        if (byColumn) {
            for (int32_t x = 0; x < w; ++x) {
                if (ex.match(p[x]))
                    continue;
                const uint8_t *l = &colLut[size_t(x) * 256];
                p[x].b = l[p[x].b], p[x].g = l[p[x].g], p[x].r = l[p[x].r];
            }
        } else {
            int32_t add;
            float keep;
            weights(y, add, keep);
            // The weights depend on the row alone here, so one table, shared by the three
            // channels, serves the whole row.
            fill(add, keep);
            MapRow(p, w, ex, lut, lut, lut);
        }
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

// ---- contrast ----------------------------------------------------------------------------------

void clsDIBFilter::Contrast(clsDIB &inDIB, float inContrast, int32_t inExcludeColor) {
    PixelArrayView img;
    if (!Map(img, inDIB))
        return;
    // The slope e below thus stays within 0.1 .. 1.9: it can neither flatten the image to one grey
    // nor invert it.
    inContrast = std::clamp(inContrast, -0.9f, 0.9f);
    if (TooSmall(img))
        return;
    const float e = 1.0f + inContrast;
    const int32_t w = img.width(), h = img.height();
    const Exclude ex(inExcludeColor);
    uint8_t lut[256];
    // Values move away from or towards 128, which stays fixed. At contrast 0.5 a value of 178
    // becomes 203, and 28 gives -22, which is limited to 0.
    for (int32_t c = 0; c < 256; ++c)
        lut[c] = e == 1.0f ? uint8_t(c) : Clamp(RoundI(double(c - 128) * e + 128.0));
    for (int32_t y = 0; y < h; ++y) {
        MapRow(img.row(y), w, ex, lut, lut, lut);
        RowProgress(y, h);
    }
    RaiseProgressEnd();
}

// ---- smoothing and sharpening ------------------------------------------------------------------

void clsDIBFilter::Soften(clsDIB &inDIB, int32_t inExcludeColor, InOut<int32_t> inPasses) {
    if (inDIB.DIBhDIB() == 0)
        return;
    // The limited count goes back into inPasses before the image's size is tested: 0 becomes 1,
    // and 9 becomes 6.
    inPasses = std::clamp(inPasses.get(), 1, 6);
    SoftenPasses(inDIB, inExcludeColor, inPasses.get(), false);
}

void clsDIBFilter::SoftenStrong(clsDIB &inDIB, int32_t inExcludeColor, InOut<int32_t> inPasses) {
    if (inDIB.DIBhDIB() == 0)
        return;
    inPasses = std::clamp(inPasses.get(), 1, 6);
    SoftenPasses(inDIB, inExcludeColor, inPasses.get(), true);
}

namespace {
// Sums of 5 or 9 values divided by 5 or 9, rounded down, for every possible sum.
struct DivTable {
    // Sized for n = 9, the larger case; with n = 5 only the entries up to 1275 are filled, the
    // largest sum of five bytes.
    uint8_t q[9 * 255 + 1];
    explicit DivTable(int32_t n) {
        for (int32_t s = 0; s <= n * 255; ++s)
            q[s] = uint8_t(s / n);
    }
};
const DivTable kDiv5(5), kDiv9(9);
} // namespace

// Replaces each inner pixel by the mean of a cross: itself and its 4 direct neighbours, or with
// inStrong also the 4 two steps away. A pixel of 100 among neighbours of 50 gives 300 / 5 = 60, or
// 500 / 9 = 55 when strong.
void clsDIBFilter::SoftenPasses(clsDIB &inDIB, int32_t inExcludeColor, int32_t inPasses, bool inStrong) {
    PixelArrayView img;
    if (!Map(img, inDIB) || TooSmall(img))
        return;
    const int32_t w = img.width(), h = img.height();
    const int32_t r = inStrong ? 2 : 1; // the unchanged frame and the kernel's reach
    const Exclude ex(inExcludeColor);
    const uint8_t *q = inStrong ? kDiv9.q : kDiv5.q;
    int32_t base = 0;
    for (int32_t pass = 1; pass <= inPasses; ++pass) {
        // A new keeper for each pass lets that pass start from the results of the one before.
        RowKeeper s(img, r); // the pass's snapshot, as far as the kernel reaches
        for (int32_t y = r; y <= h - 1 - r; ++y) {
            // Row y must be kept before it is written through o: the sums of this row and of the
            // rows after it need its old values, or the blur would drag along the scan.
            const BGRA *c = s.keep(y), *u1 = s.row(y - 1, y), *d1 = s.row(y + 1, y);
            const BGRA *u2 = inStrong ? s.row(y - 2, y) : nullptr, *d2 = inStrong ? s.row(y + 2, y) : nullptr;
            BGRA *o = img.row(y);
            for (int32_t x = r; x <= w - 1 - r; ++x) {
                // An excluded pixel keeps its colour but still counts in the means of its
                // neighbours.
                if (ex.match(c[x]))
                    continue;
                int32_t sb = c[x].b + u1[x].b + d1[x].b + c[x - 1].b + c[x + 1].b;
                int32_t sg = c[x].g + u1[x].g + d1[x].g + c[x - 1].g + c[x + 1].g;
                int32_t sr = c[x].r + u1[x].r + d1[x].r + c[x - 1].r + c[x + 1].r;
                if (inStrong) {
                    sb += u2[x].b + d2[x].b + c[x - 2].b + c[x + 2].b;
                    sg += u2[x].g + d2[x].g + c[x - 2].g + c[x + 2].g;
                    sr += u2[x].r + d2[x].r + c[x - 2].r + c[x + 2].r;
                }
                o[x].b = q[sb], o[x].g = q[sg], o[x].r = q[sr];
            }
            PassProgress(y, h - 1 - r, inPasses, base);
        }
        // The next pass counts on from the rounded percentage this one ended with.
        base = m_LastPercent;
    }
    RaiseProgressEnd();
}

void clsDIBFilter::SoftenMilder(clsDIB &inDIB, int32_t inExcludeColor, InOut<float> inFactor) {
    if (inDIB.DIBhDIB() == 0)
        return;
    // inFactor is the weight of the pixel's old value, so the larger it is, the weaker the effect.
    inFactor = std::clamp(inFactor.get(), 0.1f, 0.5f);
    PixelArrayView img;
    if (!Map(img, inDIB) || TooSmall(img))
        return;
    const float f = inFactor.get(), g = 1.0f - f;
    const int32_t w = img.width(), h = img.height();
    const Exclude ex(inExcludeColor);
    double fc[256], ga[256];
    for (int32_t i = 0; i < 256; ++i)
        fc[i] = double(f) * i, ga[i] = double(g) * i;
    RowKeeper s(img, 1);
    for (int32_t y = 1; y <= h - 2; ++y) {
        const BGRA *c = s.keep(y), *u = s.row(y - 1, y), *d = s.row(y + 1, y);
        BGRA *o = img.row(y);
        for (int32_t x = 1; x <= w - 2; ++x) {
            if (ex.match(c[x]))
                continue;
            const int32_t ab = kDiv5.q[c[x].b + u[x].b + d[x].b + c[x - 1].b + c[x + 1].b];
            const int32_t ag = kDiv5.q[c[x].g + u[x].g + d[x].g + c[x - 1].g + c[x + 1].g];
            const int32_t ar = kDiv5.q[c[x].r + u[x].r + d[x].r + c[x - 1].r + c[x + 1].r];
            // With a factor of 0.5, an old value of 100 and a mean of 60 give 50 + 30 = 80.
            o[x].b = Clamp(RoundI(fc[c[x].b] + ga[ab]));
            o[x].g = Clamp(RoundI(fc[c[x].g] + ga[ag]));
            o[x].r = Clamp(RoundI(fc[c[x].r] + ga[ar]));
        }
        RaiseProgress(ToInt16(double(y) / double(h - 2) * 100.0));
    }
    RaiseProgressEnd();
}

// Raises each inner pixel by half of the gap between its own weighted value and its left
// neighbour, channel by channel. With weight 0.1, a value of 100 after one of 60 becomes 100 +
// (110 - 60) / 2 = 125. Rows 0 and h - 1 and columns 0 and w - 1 are not written.
void clsDIBFilter::Sharpen(clsDIB &inDIB, int32_t inExcludeColor, InOut<float> inWeight,
                           InOut<int32_t> inPasses) {
    if (inDIB.DIBhDIB() == 0)
        return;
    inWeight = std::clamp(inWeight.get(), 0.01f, 0.1f);
    inPasses = std::clamp(inPasses.get(), 1, 10);
    PixelArrayView img;
    if (!Map(img, inDIB) || TooSmall(img))
        return;
    const float k = 1.0f + inWeight.get();
    const int32_t w = img.width(), h = img.height(), passes = inPasses.get();
    const Exclude ex(inExcludeColor);
    // c + (c k - l) / 2 for every c and l: a table indexed by c and l.
    std::vector<uint8_t> lut(256 * 256);
    for (int32_t c = 0; c < 256; ++c)
        for (int32_t l = 0; l < 256; ++l)
            lut[size_t(c) * 256 + l] = Clamp(RoundI(c + (double(c) * k - l) / 2.0));
    const uint8_t *t = lut.data();
    int32_t base = 0;
    for (int32_t pass = 1; pass <= passes; ++pass) {
        // Each row reads only itself, so one row of the pass's snapshot at a time suffices.
        std::vector<BGRA> s(w);
        for (int32_t y = 1; y <= h - 2; ++y) {
            BGRA *o = img.row(y);
            // The copy must come before the row is written: pixel x reads x - 1, which has already
            // been replaced in the image by then.
            std::memcpy(s.data(), o, size_t(w) * 4);
            for (int32_t x = 1; x <= w - 2; ++x) {
                const BGRA &c = s[x], &l = s[x - 1];
                if (ex.match(c))
                    continue;
                o[x].b = t[size_t(c.b) * 256 + l.b];
                o[x].g = t[size_t(c.g) * 256 + l.g];
                o[x].r = t[size_t(c.r) * 256 + l.r];
            }
            PassProgress(y, h - 2, passes, base);
        }
        // PassProgress stores the percentage even when it is too high to report, so the base stays
        // in step with the passes.
        base = m_LastPercent;
    }
    RaiseProgressEnd();
}
