// Stretched transfers.
//
// Extents may be negative: a destination origin x with width -w covers the columns x - w + 1 .. x
// and mirrors, and so does a negative source extent; "origin width - 1, width -width" therefore
// mirrors a bitmap onto itself exactly. Equal extents without mirroring are an exact 1:1 copy.
// Destination pixel d (counted from the origin in the extent's direction) samples the source at
// the origin plus floor((d + 0.5) * srcExtent / destExtent). Per axis, when the destination is
// smaller than the source, the destination context's stretch mode decides:
//   COLORONCOLOR  the nearest sample;
//   HALFTONE      the area average: every source pixel the destination pixel covers weighs by the
//                 part it covers (exact integer weights); red, green, blue and alpha are averaged
//                 (rounded half up) and the result goes to the destination's format (the nearest
//                 entry for palette destinations);
//   BLACKONWHITE  the AND of the source pixels (converted to the destination's format) falling in
//                 the destination pixel (source pixel o belongs to destination pixel d when
//                 floor(d * src / dest) <= o < floor((d + 1) * src / dest));
//   WHITEONBLACK  their OR.
// On enlarging, every mode takes the nearest sample. The raster operation applies to the stretched
// result. A destination pixel is left unchanged when its sample (or, for the merging modes, every
// pixel it merges) lies outside the source bitmap. Source and destination may be the same bitmap.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {
namespace detail {

namespace {

enum class Merge { Nearest, Area, And, Or };

// Above this extent the area weights could overflow; such an axis is sampled.
constexpr int64_t kMaxAreaExtent = int64_t(1) << 24;

struct Axis {
    std::vector<int32_t> first; // first source coordinate (ascending order)
    std::vector<int32_t> count;
    std::vector<uint32_t> woff; // offset of the weights in `weights`
    std::vector<uint32_t> weights;
    std::vector<uint32_t> total;
    std::vector<uint8_t> valid;
    int32_t lo = INT32_MAX, hi = INT32_MIN; // range of source coordinates used
};

// Builds the mapping of destination coordinates [c0, c1) of an axis whose destination covers
// [DL, DL + W) (mirrored when dMirror) from source [SL, SL + SW) (mirrored when sMirror).
void BuildAxis(Axis &a, int64_t DL, int64_t W, bool dMirror, int64_t SL, int64_t SW, bool sMirror,
               int32_t srcDim, int32_t c0, int32_t c1, Merge m) {
    const size_t n = size_t(c1 - c0);
    a.first.assign(n, 0), a.count.assign(n, 0), a.woff.assign(n, 0), a.total.assign(n, 0),
        a.valid.assign(n, 0);
    a.weights.clear();
    const int64_t g = std::gcd(W, SW);
    // valid source offsets o (source coordinate SL + o, or SL + SW - 1 - o when mirrored)
    const int64_t oMin = sMirror ? SL + SW - srcDim : -SL;
    const int64_t oMax = sMirror ? SL + SW - 1 : srcDim - 1 - SL;
    for (size_t k = 0; k < n; ++k) {
        const int64_t i = int64_t(c0) + int64_t(k) - DL;
        const int64_t d = dMirror ? W - 1 - i : i;
        int64_t lo, hi;
        if (m == Merge::Nearest) {
            lo = hi = ((2 * d + 1) * SW) / (2 * W);
        } else {
            lo = (d * SW) / W;
            hi = m == Merge::Area ? ((d + 1) * SW + W - 1) / W - 1 : ((d + 1) * SW) / W - 1;
        }
        lo = std::max(lo, oMin);
        hi = std::min(hi, oMax);
        if (lo > hi)
            continue;
        a.valid[k] = 1;
        a.count[k] = int32_t(hi - lo + 1);
        a.woff[k] = uint32_t(a.weights.size());
        a.first[k] = int32_t(sMirror ? SL + SW - 1 - hi : SL + lo);
        uint32_t total = 0;
        for (int64_t t = 0; t <= hi - lo; ++t) {
            const int64_t o = sMirror ? hi - t : lo + t; // ascending source coordinates
            uint32_t w = 1;
            if (m == Merge::Area) {
                const int64_t a0 = std::max(d * SW, o * W), a1 = std::min((d + 1) * SW, (o + 1) * W);
                w = uint32_t((a1 - a0) / g);
            }
            a.weights.push_back(w);
            total += w;
        }
        a.total[k] = total;
        a.lo = std::min(a.lo, a.first[k]);
        a.hi = std::max(a.hi, a.first[k] + a.count[k] - 1);
    }
}

// A pseudo-bitmap descriptor for rows of 0xAARRGGBB values handed to a RowConverter.
Bitmap ArgbFormat() {
    Bitmap b;
    b.bpp = 32;
    b.fmt = Fmt::Argb32;
    b.isSection = true;
    b.masks[0] = 0xFF0000, b.masks[1] = 0xFF00, b.masks[2] = 0xFF;
    return b;
}

// Source pixels [c0, c0 + n) of a row as 0xAARRGGBB: palette sources through their table, a
// monochrome bitmap in the destination's text (0) and background (1) colours, alpha only from
// standard 32-bit sources.
void ArgbRow(const Bitmap &src, const ConvColors &cc, int32_t y, int32_t c0, int32_t n, uint32_t *out) {
    ReadRow(src, y, c0, n, out);
    if (src.fmt == Fmt::Argb32 || src.fmt == Fmt::Rgb24) // already 0xAARRGGBB
        return;
    if (src.isMonoDDB()) {
        for (int32_t i = 0; i < n; ++i)
            out[i] = (out[i] & 1) ? cc.dstBk : cc.dstText;
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        out[i] = NativeToArgb(src, out[i]) & 0xFFFFFF;
}

// The sums of blue, green, red and alpha over n 4-byte pixels.
void SumPixels(const uint8_t *p, int32_t n, uint32_t out[4]) {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i acc32 = zero;
    while (n - i >= 4) {
        // Four pixels a step into 16-bit lanes (two pixels' channels, each lane gaining at most
        // 510 a step): 128 steps stay below 65536.
        __m128i acc16 = zero;
        const int32_t steps = std::min((n - i) / 4, 128);
        for (int32_t k = 0; k < steps; ++k, i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + size_t(i) * 4));
            acc16 =
                _mm_add_epi16(acc16, _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)));
        }
        acc32 = _mm_add_epi32(
            acc32, _mm_add_epi32(_mm_unpacklo_epi16(acc16, zero), _mm_unpackhi_epi16(acc16, zero)));
    }
    alignas(16) uint32_t t[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(t), acc32);
    s0 = t[0], s1 = t[1], s2 = t[2], s3 = t[3];
#endif
    for (const uint8_t *q = p + size_t(i) * 4; i < n; ++i, q += 4)
        s0 += q[0], s1 += q[1], s2 += q[2], s3 += q[3];
    out[0] = s0, out[1] = s1, out[2] = s2, out[3] = s3;
}

#if defined(__SSE2__)
// The columns of a reduction in width alone (every destination row from one source row), set up
// for WidthRowSse: per column its first source pixel, its count, the weights of its first and
// last pixels as a pair of 16-bit lanes, the weight shared by the pixels between (the columns'
// pixels wholly inside it), and the rounding term and reciprocal of its divisor.
struct Lanes16 {
    alignas(16) int16_t v[8];
    __m128i get() const { return _mm_load_si128(reinterpret_cast<const __m128i *>(v)); }
};
struct WidthColumns {
    std::vector<int32_t> first, count;
    std::vector<Lanes16> ends, middle;
    std::vector<float> add, inv;
};

// The quotient floor((v + floor(d / 2)) / d) of a sum v <= 255 d is taken as the truncation of
// (v + floor(d / 2) + 0.5) * (1 / d) in single precision: the true value's fraction lies in
// [0.5 / d, 1 - 0.5 / d] and the two roundings move it by less than 256 x 2^-23 = 2^-15, so the
// truncation is exact while 0.5 / d stays above that (d below 16384; 8192 leaves room). A column
// may then hold at most 130 pixels, whose plain sums between the ends stay in 16-bit lanes.
constexpr uint32_t kFastMaxDivisor = 8192;
constexpr int32_t kFastMaxCount = 130;

bool FastWidthColumns(const Axis &ax, WidthColumns &c) {
    const size_t n = ax.valid.size();
    for (size_t k = 0; k < n; ++k)
        if (ax.valid[k] && (ax.total[k] > kFastMaxDivisor || ax.count[k] > kFastMaxCount))
            return false;
    c.first.assign(n, 0), c.count.assign(n, 0), c.ends.assign(n, Lanes16{}), c.middle.assign(n, Lanes16{}),
        c.add.assign(n, 0), c.inv.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        if (!ax.valid[k])
            continue;
        const uint32_t *wt = ax.weights.data() + ax.woff[k];
        const int32_t cnt = ax.count[k];
        c.first[k] = ax.first[k] - ax.lo;
        c.count[k] = cnt;
        const int16_t w0 = int16_t(wt[0]), wl = cnt > 1 ? int16_t(wt[cnt - 1]) : 0;
        const int16_t wm = cnt > 2 ? int16_t(wt[1]) : 0;
        for (int i = 0; i < 8; i += 2) {
            c.ends[k].v[i] = w0, c.ends[k].v[i + 1] = wl;
            c.middle[k].v[i] = wm, c.middle[k].v[i + 1] = 0;
        }
        c.add[k] = float(ax.total[k] / 2) + 0.5f;
        c.inv[k] = 1.0f / float(ax.total[k]);
    }
    return true;
}

uint32_t Load32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One destination row (0xAARRGGBB, columns marked valid) from the 4-byte source pixels p (from
// the axis' first source column), with the same weights and rounding as the general sums.
void WidthRowSse(const WidthColumns &c, const uint8_t *valid, const uint8_t *p, int32_t n, uint32_t *out) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t k = 0; k < n; ++k) {
        if (!valid[k])
            continue;
        const uint8_t *q = p + size_t(c.first[size_t(k)]) * 4;
        const int32_t cnt = c.count[size_t(k)];
        const __m128i a = _mm_cvtsi32_si128(int(Load32(q))),
                      b = _mm_cvtsi32_si128(int(Load32(q + size_t(cnt - 1) * 4)));
        // first and last pixels' channels interleaved: one multiply-add weighs both
        __m128i sum =
            _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero), c.ends[size_t(k)].get());
        if (cnt > 2) {
            __m128i m = zero;
            int32_t i = 1;
            for (; i + 2 <= cnt - 1; i += 2)
                m = _mm_add_epi16(
                    m, _mm_unpacklo_epi8(
                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(q + size_t(i) * 4)), zero));
            if (i < cnt - 1)
                m = _mm_add_epi16(m,
                                  _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(Load32(q + size_t(i) * 4))), zero));
            m = _mm_add_epi16(m, _mm_srli_si128(m, 8));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(m, zero), c.middle[size_t(k)].get()));
        }
        const __m128 f = _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(c.add[size_t(k)])),
                                    _mm_set1_ps(c.inv[size_t(k)]));
        const __m128i v = _mm_cvttps_epi32(f);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(v, zero), zero);
        out[k] = uint32_t(_mm_cvtsi128_si32(packed));
    }
}

// Area averages on both axes (or on one, the other sampled with weight 1). For each destination
// row the source rows it covers are weighed together column by column (16-bit multiply-adds of
// pairs of rows), then each destination column weighs its columns of those sums: its first and
// last ones by their own weights, those between (wholly covered) plainly summed and weighed once.
// Every partial sum is an integer of at most 255 x the divisor, so below 2^24 for divisors up to
// 65536 and exact in single precision; the rounded quotient floor((v + floor(d / 2)) / d) comes
// from (v + floor(d / 2) + 0.5) x (1 / d) in double precision, whose error (below 2^-44) stays far
// inside the 0.5 / d the true value keeps from the next integer.
constexpr uint64_t kAreaMaxDivisor = 65536;

struct AreaColumns {
    std::vector<int32_t> first, count; // first relative to the axis' first source column
    std::vector<float> w0, wm, wl;     // weights of the first, the middle and the last pixels
};

bool FastAreaColumns(const Axis &ax, const Axis &ay, AreaColumns &c) {
    uint64_t tx = 0, ty = 0;
    for (size_t k = 0; k < ax.valid.size(); ++k)
        if (ax.valid[k])
            tx = std::max<uint64_t>(tx, ax.total[k]);
    for (size_t k = 0; k < ay.valid.size(); ++k)
        if (ay.valid[k]) {
            ty = std::max<uint64_t>(ty, ay.total[k]);
            const uint32_t *wt = ay.weights.data() + ay.woff[k];
            for (int32_t t = 0; t < ay.count[k]; ++t)
                if (wt[t] > 32767)
                    return false;
        }
    if (tx * ty > kAreaMaxDivisor)
        return false;
    const size_t n = ax.valid.size();
    c.first.assign(n, 0), c.count.assign(n, 0), c.w0.assign(n, 0), c.wm.assign(n, 0), c.wl.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        if (!ax.valid[k])
            continue;
        const uint32_t *wt = ax.weights.data() + ax.woff[k];
        const int32_t cnt = ax.count[k];
        c.first[k] = ax.first[k] - ax.lo;
        c.count[k] = cnt;
        c.w0[k] = float(wt[0]);
        c.wl[k] = cnt > 1 ? float(wt[cnt - 1]) : 0.0f;
        c.wm[k] = cnt > 2 ? float(wt[1]) : 0.0f;
    }
    return true;
}

// The weighed sums of rows[0 .. count) (rangeN 4-byte pixels each, weights wt) into v, as floats.
void WeighRowsSse(const uint8_t *const *rows, const uint32_t *wt, int32_t count, int32_t rangeN, int32_t *acc,
                  float *v) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t t = 0; t < count; t += 2) {
        const bool pair = t + 1 < count, firstPass = t == 0, lastPass = t + 2 >= count;
        const uint8_t *a = rows[t], *b = pair ? rows[t + 1] : rows[t];
        const int16_t wa = int16_t(wt[t]), wb = pair ? int16_t(wt[t + 1]) : 0;
        const __m128i wv = _mm_set_epi16(wb, wa, wb, wa, wb, wa, wb, wa);
        auto put = [&](int32_t i, __m128i s) {
            if (!firstPass)
                s = _mm_add_epi32(s, _mm_loadu_si128(reinterpret_cast<const __m128i *>(acc + size_t(i) * 4)));
            if (lastPass)
                _mm_storeu_ps(v + size_t(i) * 4, _mm_cvtepi32_ps(s));
            else
                _mm_storeu_si128(reinterpret_cast<__m128i *>(acc + size_t(i) * 4), s);
        };
        int32_t i = 0;
        for (; i + 4 <= rangeN; i += 4) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + size_t(i) * 4));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + size_t(i) * 4));
            // each pixel's channels of the two rows interleaved: one multiply-add weighs both
            const __m128i lo = _mm_unpacklo_epi8(va, vb), hi = _mm_unpackhi_epi8(va, vb);
            put(i, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), wv));
            put(i + 1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), wv));
            put(i + 2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), wv));
            put(i + 3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), wv));
        }
        for (; i < rangeN; ++i) {
            const __m128i va = _mm_cvtsi32_si128(int(Load32(a + size_t(i) * 4)));
            const __m128i vb = _mm_cvtsi32_si128(int(Load32(b + size_t(i) * 4)));
            put(i, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(va, vb), zero), wv));
        }
    }
}

// One destination row (0xAARRGGBB, columns marked valid) from the row sums v; inv and add are the
// reciprocal and the rounding term of each column's divisor.
void AreaRowSse(const AreaColumns &c, const uint8_t *valid, const float *v, const double *inv,
                const double *add, int32_t n, uint32_t *out) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t k = 0; k < n; ++k) {
        if (!valid[k])
            continue;
        const size_t kk = size_t(k);
        const float *q = v + size_t(c.first[kk]) * 4;
        const int32_t cnt = c.count[kk];
        __m128 sum = _mm_mul_ps(_mm_loadu_ps(q), _mm_set1_ps(c.w0[kk]));
        if (cnt > 1)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(q + size_t(cnt - 1) * 4), _mm_set1_ps(c.wl[kk])));
        if (cnt > 2) {
            __m128 m = _mm_loadu_ps(q + 4);
            for (int32_t i = 2; i < cnt - 1; ++i)
                m = _mm_add_ps(m, _mm_loadu_ps(q + size_t(i) * 4));
            sum = _mm_add_ps(sum, _mm_mul_ps(m, _mm_set1_ps(c.wm[kk])));
        }
        const __m128d a = _mm_set1_pd(add[kk]), r = _mm_set1_pd(inv[kk]);
        const __m128i lo = _mm_cvttpd_epi32(_mm_mul_pd(_mm_add_pd(_mm_cvtps_pd(sum), a), r));
        const __m128i hi =
            _mm_cvttpd_epi32(_mm_mul_pd(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(sum, sum)), a), r));
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(_mm_unpacklo_epi64(lo, hi), zero), zero);
        out[k] = uint32_t(_mm_cvtsi128_si32(packed));
    }
}
#endif

} // namespace

bool Stretch(Bitmap &dst, const DrawState &ds, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap *src,
             COLORREF srcBk, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    if (w == 0 || h == 0)
        return true;
    const int64_t W = w < 0 ? -int64_t(w) : w, H = h < 0 ? -int64_t(h) : h;
    const int64_t DL = w > 0 ? x : int64_t(x) + w + 1, DT = h > 0 ? y : int64_t(y) + h + 1;
    if (!RopUsesSource(rop)) {
        if (DL < INT32_MIN || DT < INT32_MIN)
            return true;
        return Blit(dst, ds, int32_t(DL), int32_t(DT), int32_t(W), int32_t(H), nullptr, 0, 0, 0, rop);
    }
    if (!src)
        return false;
    if (sw == 0 || sh == 0)
        return true;
    const int64_t SW = sw < 0 ? -int64_t(sw) : sw, SH = sh < 0 ? -int64_t(sh) : sh;
    int64_t SL = sw > 0 ? sx : int64_t(sx) + sw + 1, ST = sh > 0 ? sy : int64_t(sy) + sh + 1;
    const bool mx = (w < 0) != (sw < 0), my = (h < 0) != (sh < 0);
    if (W == SW && H == SH && !mx && !my && DL >= INT32_MIN && DT >= INT32_MIN && SL >= INT32_MIN &&
        ST >= INT32_MIN)
        return Blit(dst, ds, int32_t(DL), int32_t(DT), int32_t(W), int32_t(H), src, srcBk, int32_t(SL),
                    int32_t(ST), rop);

    // destination columns and rows inside the destination bitmap
    const int32_t cx0 = int32_t(std::max<int64_t>(DL, 0)),
                  cx1 = int32_t(std::min<int64_t>(DL + W, dst.width));
    const int32_t cy0 = int32_t(std::max<int64_t>(DT, 0)),
                  cy1 = int32_t(std::min<int64_t>(DT + H, dst.height));
    if (cx0 >= cx1 || cy0 >= cy1)
        return true;
    Pattern pat(dst, ds);
    if (RopUsesPattern(rop) && pat.none)
        return true;

    const int mode = ds.stretchMode;
    auto mergeFor = [&](int64_t destExt, int64_t srcExt) {
        if (srcExt <= destExt)
            return Merge::Nearest;
        switch (mode) {
        case HALFTONE:
            return srcExt < kMaxAreaExtent ? Merge::Area : Merge::Nearest;
        case BLACKONWHITE:
            return Merge::And;
        case WHITEONBLACK:
            return Merge::Or;
        default:
            return Merge::Nearest;
        }
    };
    // per axis: area or merging on shrinking, nearest otherwise
    const Merge mxMode = mergeFor(W, SW), myMode = mergeFor(H, SH);
    Axis ax, ay;
    BuildAxis(ax, DL, W, w < 0, SL, SW, sw < 0, src->width, cx0, cx1, mxMode);
    BuildAxis(ay, DT, H, h < 0, ST, SH, sh < 0, src->height, cy0, cy1, myMode);

    // In place: when every destination row reads only the same row of the source (a mirror left to
    // right, say), reading a whole row before writing it is enough; otherwise work from a copy of
    // the part of the source rectangle inside the bitmap.
    Bitmap tmp;
    const Bitmap *s = src;
    if (src == &dst) {
        bool sameRows = true;
        for (size_t k = 0; k < ay.valid.size() && sameRows; ++k)
            sameRows = !ay.valid[k] || (ay.count[k] == 1 && ay.first[k] == cy0 + int32_t(k));
        if (!sameRows) {
            const int64_t a0 = std::max<int64_t>(SL, 0), a1 = std::min<int64_t>(SL + SW, src->width);
            const int64_t b0 = std::max<int64_t>(ST, 0), b1 = std::min<int64_t>(ST + SH, src->height);
            if (a0 >= a1 || b0 >= b1)
                return true;
            if (!CopyRect(*src, int32_t(a0), int32_t(b0), int32_t(a1 - a0), int32_t(b1 - b0), tmp))
                return false;
            s = &tmp;
            SL -= a0, ST -= b0;
            BuildAxis(ax, DL, W, w < 0, SL, SW, sw < 0, s->width, cx0, cx1, mxMode);
            BuildAxis(ay, DT, H, h < 0, ST, SH, sh < 0, s->height, cy0, cy1, myMode);
        }
    }
    if (ax.lo > ax.hi || ay.lo > ay.hi)
        return true;
    const int32_t n = cx1 - cx0;
    const ConvColors cc = ColorsOf(ds, srcBk);
    const int32_t rangeN = ax.hi - ax.lo + 1;

    if (mxMode == Merge::Area || myMode == Merge::Area) {
        // area average in 0xAARRGGBB
        const Bitmap argbFmt = ArgbFormat();
        RowConverter conv(argbFmt, dst, cc);
        std::vector<uint32_t> rowBuf(static_cast<size_t>(rangeN));
        std::vector<uint32_t> argb(static_cast<size_t>(n)), out(static_cast<size_t>(n));
        // the source row's pixels from the axis' first column, as 0xAARRGGBB
        auto sourcePixels = [&](int32_t sr) -> const uint8_t * {
            if (s->fmt == Fmt::Argb32)
                return s->row(sr) + size_t(ax.lo) * 4;
            ArgbRow(*s, cc, sr, ax.lo, rangeN, rowBuf.data());
            return reinterpret_cast<const uint8_t *>(rowBuf.data());
        };
#if defined(__SSE2__)
        WidthColumns fast;
        if (myMode == Merge::Nearest && FastWidthColumns(ax, fast)) {
            // A plain copy into a 32-bit destination of the same values takes the rows straight.
            const bool direct =
                uint8_t(rop >> 16) == 0xCC && conv.identity() && dst.bpp == 32 && s != &dst &&
                std::all_of(ax.valid.begin(), ax.valid.end(), [](uint8_t v) { return v != 0; });
            for (int32_t r = cy0; r < cy1; ++r) {
                const size_t ky = size_t(r - cy0);
                if (!ay.valid[ky])
                    continue;
                const uint8_t *p = sourcePixels(ay.first[ky]);
                if (direct) {
                    WidthRowSse(fast, ax.valid.data(), p, n, reinterpret_cast<uint32_t *>(dst.row(r)) + cx0);
                    continue;
                }
                WidthRowSse(fast, ax.valid.data(), p, n, argb.data());
                conv.convert(argb.data(), n, out.data());
                CombineRow(dst, pat, r, cx0, n, out.data(), rop, ax.valid.data());
            }
            return true;
        }
        AreaColumns area;
        if (FastAreaColumns(ax, ay, area)) {
            const bool direct =
                uint8_t(rop >> 16) == 0xCC && conv.identity() && dst.bpp == 32 && s != &dst &&
                std::all_of(ax.valid.begin(), ax.valid.end(), [](uint8_t v) { return v != 0; });
            int32_t maxRows = 1;
            for (size_t k = 0; k < ay.valid.size(); ++k)
                if (ay.valid[k])
                    maxRows = std::max(maxRows, ay.count[k]);
            // Other formats than 32-bit ARGB are converted a row at a time into a ring that holds
            // every row one destination row needs.
            const size_t ring = s->fmt == Fmt::Argb32 ? 0 : size_t(maxRows);
            std::vector<uint32_t> ringBuf(ring * size_t(rangeN));
            std::vector<int32_t> ringRow(ring, INT32_MIN);
            auto rowPixels = [&](int32_t sr) -> const uint8_t * {
                if (!ring)
                    return s->row(sr) + size_t(ax.lo) * 4;
                const size_t slot = size_t(((sr % int32_t(ring)) + int32_t(ring)) % int32_t(ring));
                uint32_t *b = ringBuf.data() + slot * size_t(rangeN);
                if (ringRow[slot] != sr) {
                    ArgbRow(*s, cc, sr, ax.lo, rangeN, b);
                    ringRow[slot] = sr;
                }
                return reinterpret_cast<const uint8_t *>(b);
            };
            std::vector<const uint8_t *> rows(static_cast<size_t>(maxRows));
            std::vector<int32_t> acc(size_t(rangeN) * 4);
            std::vector<float> sums(size_t(rangeN) * 4);
            std::vector<double> inv(size_t(n), 0.0), add(size_t(n), 0.0);
            uint64_t divisorsFor = 0;
            for (int32_t r = cy0; r < cy1; ++r) {
                const size_t ky = size_t(r - cy0);
                if (!ay.valid[ky])
                    continue;
                const uint64_t ty = ay.total[ky];
                if (ty != divisorsFor) {
                    for (size_t k = 0; k < size_t(n); ++k)
                        if (ax.valid[k]) {
                            const uint64_t d = uint64_t(ax.total[k]) * ty;
                            inv[k] = 1.0 / double(d);
                            add[k] = double(d / 2) + 0.5;
                        }
                    divisorsFor = ty;
                }
                const int32_t cy = ay.count[ky];
                for (int32_t t = 0; t < cy; ++t)
                    rows[size_t(t)] = rowPixels(ay.first[ky] + t);
                WeighRowsSse(rows.data(), ay.weights.data() + ay.woff[ky], cy, rangeN, acc.data(),
                             sums.data());
                uint32_t *o = direct ? reinterpret_cast<uint32_t *>(dst.row(r)) + cx0 : argb.data();
                AreaRowSse(area, ax.valid.data(), sums.data(), inv.data(), add.data(), n, o);
                if (direct)
                    continue;
                conv.convert(argb.data(), n, out.data());
                CombineRow(dst, pat, r, cx0, n, out.data(), rop, ax.valid.data());
            }
            return true;
        }
#endif
        // horizontal sums of the source rows, two rows kept (neighbouring destination rows share one)
        std::vector<uint32_t> hs[2] = {std::vector<uint32_t>(size_t(n) * 4),
                                       std::vector<uint32_t>(size_t(n) * 4)};
        int32_t hsRow[2] = {INT32_MIN, INT32_MIN};
        int next = 0;
        auto horizontal = [&](int32_t sr) -> const uint32_t * {
            for (int i = 0; i < 2; ++i)
                if (hsRow[i] == sr)
                    return hs[i].data();
            int slot = next;
            next ^= 1;
            hsRow[slot] = sr;
            const uint8_t *p = sourcePixels(sr);
            uint32_t *o = hs[slot].data();
            for (int32_t k = 0; k < n; ++k, o += 4) {
                if (!ax.valid[size_t(k)])
                    continue;
                const uint8_t *q = p + size_t(ax.first[size_t(k)] - ax.lo) * 4;
                const uint32_t *wt = ax.weights.data() + ax.woff[size_t(k)];
                const int32_t cnt = ax.count[size_t(k)];
                if (cnt == 1) {
                    const uint32_t wv = wt[0];
                    o[0] = q[0] * wv, o[1] = q[1] * wv, o[2] = q[2] * wv, o[3] = q[3] * wv;
                    continue;
                }
                // Every pixel between the first and the last lies wholly inside the destination
                // pixel and weighs the same: their plain sums are weighted once.
                const uint8_t *l = q + size_t(cnt - 1) * 4;
                const uint32_t w0 = wt[0], wl = wt[cnt - 1];
                uint32_t m[4] = {0, 0, 0, 0};
                if (cnt > 2)
                    SumPixels(q + 4, cnt - 2, m);
                const uint32_t wm = cnt > 2 ? wt[1] : 0;
                o[0] = q[0] * w0 + m[0] * wm + l[0] * wl, o[1] = q[1] * w0 + m[1] * wm + l[1] * wl,
                o[2] = q[2] * w0 + m[2] * wm + l[2] * wl, o[3] = q[3] * w0 + m[3] * wm + l[3] * wl;
            }
            return hs[slot].data();
        };
        std::vector<uint64_t> acc(size_t(n) * 4), mid(size_t(n) * 4);
        std::vector<double> invX(size_t(n), 0.0);
        for (size_t k = 0; k < size_t(n); ++k)
            if (ax.valid[k])
                invX[k] = 1.0 / double(ax.total[k]);
        // Only the width shrinks (each row from one source row of weight 1): every column keeps
        // its divisor down the picture, so the rounded quotients come from one exact multiplier a
        // column, m = floor(2^(32 + l) / d) + 1 with 2^l >= d, valid for every dividend below 2^32.
        const bool widthOnly = myMode == Merge::Nearest;
        std::vector<uint64_t> magic(widthOnly ? size_t(n) : 0);
        std::vector<uint8_t> shift(widthOnly ? size_t(n) : 0);
        for (size_t k = 0; k < magic.size(); ++k) {
            if (!ax.valid[k])
                continue;
            const uint64_t d = ax.total[k];
            uint8_t l = 0;
            while ((uint64_t(1) << l) < d)
                ++l;
            magic[k] = uint64_t(((unsigned __int128)1 << (32 + l)) / d) + 1;
            shift[k] = uint8_t(32 + l);
        }
        for (int32_t r = cy0; r < cy1; ++r) {
            const size_t ky = size_t(r - cy0);
            if (!ay.valid[ky])
                continue;
            if (widthOnly) {
                // (the sums are below 256 x the divisor, and the divisors below 2^24: all below 2^32)
                const uint32_t *h = horizontal(ay.first[ky]);
                for (int32_t k = 0; k < n; ++k) {
                    if (!ax.valid[size_t(k)])
                        continue;
                    const uint64_t half = ax.total[size_t(k)] / 2, m = magic[size_t(k)];
                    const uint8_t sh = shift[size_t(k)];
                    const uint32_t *a = h + size_t(k) * 4;
                    auto quotient = [&](int c) {
                        return uint32_t(((unsigned __int128)(uint64_t(a[c]) + half) * m) >> sh);
                    };
                    argb[size_t(k)] =
                        quotient(0) | (quotient(1) << 8) | (quotient(2) << 16) | (quotient(3) << 24);
                }
                conv.convert(argb.data(), n, out.data());
                CombineRow(dst, pat, r, cx0, n, out.data(), rop, ax.valid.data());
                continue;
            }
            std::fill(acc.begin(), acc.end(), 0);
            const uint32_t *wy = ay.weights.data() + ay.woff[ky];
            const int32_t cy = ay.count[ky];
            const bool between = myMode == Merge::Area && cy > 2;
            if (between)
                std::fill(mid.begin(), mid.end(), 0);
            for (int32_t t = 0; t < cy; ++t) {
                const uint32_t *h = horizontal(ay.first[ky] + t);
                if (between && t > 0 && t < cy - 1) {
                    // The rows between the first and the last weigh the same: summed plainly,
                    // weighted once below.
                    uint64_t *__restrict m = mid.data();
                    const uint32_t *__restrict hv = h;
                    for (size_t i = 0; i < size_t(n) * 4; ++i)
                        m[i] += hv[i];
                    continue;
                }
                const uint64_t wv = wy[t];
                for (size_t i = 0; i < size_t(n) * 4; ++i)
                    acc[i] += uint64_t(h[i]) * wv;
            }
            if (between) {
                const uint64_t wm = wy[1];
                for (size_t i = 0; i < size_t(n) * 4; ++i)
                    acc[i] += mid[i] * wm;
            }
            const uint64_t ty = ay.total[ky];
            const double invY = 1.0 / double(ty);
            for (int32_t k = 0; k < n; ++k) {
                if (!ax.valid[size_t(k)])
                    continue;
                const uint64_t div = uint64_t(ax.total[size_t(k)]) * ty, half = div / 2;
                const double inv = invX[size_t(k)] * invY;
                const uint64_t *a = acc.data() + size_t(k) * 4;
                // (v + half) / div exactly: the quotient (at most 255) from the reciprocal is off
                // by one at the most, and the remainder's test mends it.
                auto quotient = [&](uint64_t v) {
                    v += half;
                    uint64_t q = uint64_t(double(v) * inv);
                    if (q * div > v)
                        --q;
                    else if ((q + 1) * div <= v)
                        ++q;
                    return uint32_t(q);
                };
                argb[size_t(k)] =
                    quotient(a[0]) | (quotient(a[1]) << 8) | (quotient(a[2]) << 16) | (quotient(a[3]) << 24);
            }
            conv.convert(argb.data(), n, out.data());
            CombineRow(dst, pat, r, cx0, n, out.data(), rop, ax.valid.data());
        }
        return true;
    }

    // nearest samples, AND or OR, in the destination's native values
    RowConverter conv(*s, dst, cc);
    const bool mergeX = mxMode != Merge::Nearest;
    if (!mergeX && myMode == Merge::Nearest && uint8_t(rop >> 16) == 0xCC && conv.identity() &&
        (dst.bpp == 32 || dst.bpp == 24) && s->bpp == dst.bpp && s != &dst &&
        std::all_of(ax.valid.begin(), ax.valid.end(), [](uint8_t v) { return v != 0; })) {
        // A plain copy of 32- or 24-bit samples (the zoomed view of an image): each destination
        // row is gathered straight from its source row, and a row that samples the same source
        // row as the row written before it is a copy of that row.
        const size_t px = size_t(dst.bpp / 8), bytes = size_t(n) * px;
        int32_t lastSource = INT32_MIN;
        const uint8_t *lastRow = nullptr;
        for (int32_t r = cy0; r < cy1; ++r) {
            const size_t ky = size_t(r - cy0);
            if (!ay.valid[ky]) {
                lastSource = INT32_MIN;
                continue;
            }
            uint8_t *out = dst.row(r) + size_t(cx0) * px;
            if (ay.first[ky] == lastSource) {
                std::memcpy(out, lastRow, bytes);
            } else {
                const int32_t *first = ax.first.data();
                if (px == 4) {
                    const auto *in = reinterpret_cast<const uint32_t *>(s->row(ay.first[ky]));
                    auto *o = reinterpret_cast<uint32_t *>(out);
                    for (int32_t k = 0; k < n; ++k)
                        o[k] = in[first[k]];
                } else {
                    const uint8_t *in = s->row(ay.first[ky]);
                    for (int32_t k = 0; k < n; ++k) {
                        const uint8_t *q = in + size_t(first[k]) * 3;
                        out[size_t(k) * 3] = q[0], out[size_t(k) * 3 + 1] = q[1],
                                        out[size_t(k) * 3 + 2] = q[2];
                    }
                }
                lastSource = ay.first[ky];
            }
            lastRow = out;
        }
        return true;
    }
    std::vector<uint32_t> raw(static_cast<size_t>(rangeN)), conv_row(mergeX ? size_t(rangeN) : 0),
        picked(static_cast<size_t>(n)), merged(static_cast<size_t>(n)), one(static_cast<size_t>(n));
    int32_t cachedRow = INT32_MIN;
    auto sourceRow = [&](int32_t sr, uint32_t *o) {
        ReadRow(*s, sr, ax.lo, rangeN, raw.data());
        if (!mergeX) {
            for (int32_t k = 0; k < n; ++k)
                picked[size_t(k)] = ax.valid[size_t(k)] ? raw[size_t(ax.first[size_t(k)] - ax.lo)] : 0;
            conv.convert(picked.data(), n, o);
            return;
        }
        conv.convert(raw.data(), rangeN, conv_row.data());
        const bool isAnd = mxMode == Merge::And;
        for (int32_t k = 0; k < n; ++k) {
            if (!ax.valid[size_t(k)])
                continue;
            const uint32_t *q = conv_row.data() + (ax.first[size_t(k)] - ax.lo);
            uint32_t v = q[0];
            for (int32_t t = 1; t < ax.count[size_t(k)]; ++t)
                v = isAnd ? (v & q[t]) : (v | q[t]);
            o[size_t(k)] = v;
        }
    };
    for (int32_t r = cy0; r < cy1; ++r) {
        const size_t ky = size_t(r - cy0);
        if (!ay.valid[ky])
            continue;
        if (ay.count[ky] == 1) {
            if (ay.first[ky] != cachedRow) {
                sourceRow(ay.first[ky], merged.data());
                cachedRow = ay.first[ky];
            }
        } else {
            cachedRow = INT32_MIN;
            const bool isAnd = myMode == Merge::And;
            sourceRow(ay.first[ky], merged.data());
            for (int32_t t = 1; t < ay.count[ky]; ++t) {
                sourceRow(ay.first[ky] + t, one.data());
                for (int32_t k = 0; k < n; ++k)
                    merged[size_t(k)] =
                        isAnd ? (merged[size_t(k)] & one[size_t(k)]) : (merged[size_t(k)] | one[size_t(k)]);
            }
        }
        CombineRow(dst, pat, r, cx0, n, merged.data(), rop, ax.valid.data());
    }
    return true;
}

} // namespace detail

using namespace detail;

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, uint32_t rop) {
    DCObj *d = FindDC(dest);
    if (!d)
        return false;
    DCObj *s = nullptr;
    const Bitmap *sb = nullptr;
    if (RopUsesSource(rop)) {
        s = FindDC(src);
        if (!s)
            return false;
        sb = DCBitmap(s);
        if (!sb)
            return s->screen;
    }
    if (d->screen)
        return true;
    Bitmap *db = DCBitmap(d);
    if (!db)
        return false;
    return Clipped(dest, TransferArea(x, y, w, h), [&] {
        return Stretch(*db, StateOf(d), x, y, w, h, sb, s ? s->bk : 0, sx, sy, sw, sh, rop);
    });
}

} // namespace gdi
