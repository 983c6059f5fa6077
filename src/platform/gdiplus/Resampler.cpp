#include "platform/gdiplus/Resampler.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace gdiplus {

double CatmullRom(double x) {
    x = std::fabs(x);
    if (x < 1)
        return (1.5 * x - 2.5) * x * x + 1;
    if (x < 2)
        return ((-0.5 * x + 2.5) * x - 4) * x + 2;
    return 0;
}

double Triangle(double x) {
    x = std::fabs(x);
    return x < 1 ? 1 - x : 0;
}

namespace {

constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

// The contributions to each output pixel along one axis: a run of source indices and their weights
// in fixed point (summing to kOne), padded to an even count for the paired multiplies.
struct Taps {
    std::vector<int32_t> first;  // first source index of each output
    std::vector<int32_t> count;  // taps of each output (even)
    std::vector<int16_t> weight; // `stride` weights per output
    int32_t stride = 0;
    int32_t maxSpan = 0; // largest first + count - first over the outputs (rows held at once)
    // The same taps in windows of `groups` times 8 source pixels that lie wholly inside the source
    // (moved left at the far edge, the weights outside the taps 0), for the 8-pixel loads of the
    // wide horizontal pass; empty when that pass is not used. Per output and group, two blocks of 16
    // weights: taps 0 1, 4 5 and taps 2 3, 6 7 of the group, each pair repeated for the four samples.
    std::vector<int32_t> wideFirst;
    std::vector<int16_t> wideWeight;
    int32_t groups = 0;
};

// True when the processor has the 256-bit integer instructions of the wide passes.
bool HaveWide() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Lays out the wide windows of t (see Taps) when the source holds at least one whole window.
void MakeWideTaps(int32_t srcLimit, Taps &t) {
    t.groups = (t.maxSpan + 7) / 8;
    const int32_t span = 8 * t.groups;
    if (!HaveWide() || span > srcLimit || t.groups == 0)
        return;
    const size_t n = t.first.size();
    t.wideFirst.assign(n, 0);
    t.wideWeight.assign(n * size_t(t.groups) * 32, 0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t first = t.first[i], count = t.count[i];
        const int32_t start = std::min(first, srcLimit - span);
        t.wideFirst[i] = start;
        const int16_t *w = &t.weight[i * size_t(t.stride)];
        int16_t *out = &t.wideWeight[i * size_t(t.groups) * 32];
        for (int32_t k = 0; k < count; ++k) {
            const int32_t j = first - start + k; // tap within the window
            const int32_t g = j / 8, m = j % 8;
            // Block 0 holds pairs (0 1) and (4 5), block 1 pairs (2 3) and (6 7); the first four
            // taps go to the low 128 bits, the others to the high ones.
            const int32_t block = (m / 2) % 2, lane = m / 4, slot = m % 2;
            int16_t *b = out + size_t(g) * 32 + size_t(block) * 16 + size_t(lane) * 8;
            for (int32_t c = 0; c < 4; ++c)
                b[2 * c + slot] = w[k];
        }
    }
}

double Kernel(Filter f, double x) {
    return f == Filter::Bicubic ? CatmullRom(x) : Triangle(x);
}

bool MakeTaps(int32_t outStart, int32_t outCount, double srcPos, double srcExt, double dstPos, double dstExt,
              int32_t srcLimit, Filter filter, bool prefilter, Taps &t) {
    if (outCount <= 0 || srcExt <= 0 || dstExt <= 0 || srcLimit <= 0)
        return false;
    const double ratio = srcExt / dstExt; // source pixels per device pixel
    const int32_t lo = std::clamp(int32_t(std::floor(srcPos)), 0, srcLimit - 1);
    const int32_t hi = std::clamp(int32_t(std::ceil(srcPos + srcExt)) - 1, lo, srcLimit - 1);
    const double fscale = (prefilter && ratio > 1) ? ratio : 1.0;
    const double radius = filter == Filter::Nearest ? 0.5 : (filter == Filter::Bicubic ? 2.0 : 1.0) * fscale;
    int32_t maxTaps = filter == Filter::Nearest ? 1 : int32_t(std::floor(2 * radius)) + 1;
    maxTaps = std::min(maxTaps, hi - lo + 1);
    t.stride = (maxTaps + 1) & ~1;
    t.first.assign(size_t(outCount), 0);
    t.count.assign(size_t(outCount), 0);
    t.weight.assign(size_t(outCount) * size_t(t.stride), 0);
    t.maxSpan = 0;
    std::vector<double> w(size_t(hi - lo + 1));
    for (int32_t i = 0; i < outCount; ++i) {
        const double u = srcPos + (outStart + i + 0.5 - dstPos) * ratio;
        int32_t a, b;
        if (filter == Filter::Nearest) {
            a = b = std::clamp(int32_t(std::floor(u)), lo, hi);
            w[0] = 1;
        } else {
            const double c = u - 0.5;
            // Taps outside the source are left out and the rest weighed up to a whole.
            const int32_t j0 = int32_t(std::ceil(c - radius)), j1 = int32_t(std::floor(c + radius));
            a = std::clamp(j0, lo, hi), b = std::clamp(j1, lo, hi);
            for (int32_t j = a; j <= b; ++j)
                w[size_t(j - a)] = Kernel(filter, (j - c) / fscale);
        }
        const int32_t n = b - a + 1;
        if (n > t.stride)
            return false; // cannot happen with the bound above
        double sum = 0;
        for (int32_t k = 0; k < n; ++k)
            sum += w[size_t(k)];
        if (sum == 0)
            sum = 1;
        int16_t *dst = &t.weight[size_t(i) * size_t(t.stride)];
        int32_t total = 0, big = 0;
        for (int32_t k = 0; k < n; ++k) {
            dst[k] = int16_t(std::lrint(w[size_t(k)] / sum * kOne));
            total += dst[k];
            if (std::abs(dst[k]) > std::abs(dst[big]))
                big = k;
        }
        dst[big] = int16_t(dst[big] + (kOne - total));
        // Pad to an even count with a zero weight on an index that exists; a window over the
        // whole of a source of odd size stays odd (the passes take a last single tap).
        int32_t first = a, count = n;
        if (count & 1) {
            if (first + count <= hi) {
                ++count; // extra tap to the right, weight 0
            } else if (first > 0) {
                std::memmove(dst + 1, dst, size_t(n) * sizeof(int16_t));
                dst[0] = 0;
                --first;
                ++count;
            }
        }
        t.first[size_t(i)] = first;
        t.count[size_t(i)] = count;
        t.maxSpan = std::max(t.maxSpan, count);
    }
    return true;
}

inline __m128i Load32(const uint8_t *p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

// The horizontal pass keeps 6 bits below the byte, so that the vertical pass works on values that
// were neither rounded nor cut at 0 and 255 yet.
constexpr int kExtra = 6;

// One row through the horizontal taps: 4-byte pixels in, four 16-bit samples a pixel out.
void Horizontal(const uint8_t *src, int32_t srcWidth, const Taps &t, int16_t *out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << (kShift - kExtra - 1));
    const int32_t n = int32_t(t.first.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t first = t.first[size_t(i)], count = t.count[size_t(i)];
        const int16_t *w = &t.weight[size_t(i) * size_t(t.stride)];
        __m128i acc = round;
        if (count == 1) {
            const __m128i p = _mm_unpacklo_epi16(_mm_unpacklo_epi8(Load32(src + 4 * first), zero), zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(p, _mm_set1_epi32(w[0])));
        } else {
            for (int32_t k = 0; k < count; k += 2) {
                const int32_t i0 = first + k, i1 = std::min(first + k + 1, srcWidth - 1);
                const __m128i p0 = _mm_unpacklo_epi8(Load32(src + 4 * i0), zero);
                const __m128i p1 = _mm_unpacklo_epi8(Load32(src + 4 * i1), zero);
                const __m128i pp = _mm_unpacklo_epi16(p0, p1);
                const __m128i ww = _mm_set1_epi32(int32_t(uint16_t(w[k])) | (int32_t(w[k + 1]) << 16));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(pp, ww));
            }
        }
        acc = _mm_srai_epi32(acc, kShift - kExtra);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * i), _mm_packs_epi32(acc, acc));
    }
}

// Horizontal through the wide windows: eight source pixels a load, their bytes put in pairs of
// taps for the multiplies; the same sums as Horizontal, so the same samples.
__attribute__((target("avx2"))) void HorizontalWide(const uint8_t *src, const Taps &t, int16_t *out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m128i round = _mm_set1_epi32(1 << (kShift - kExtra - 1));
    const __m256i pairs = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5,
                                           2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const int32_t n = int32_t(t.wideFirst.size()), groups = t.groups;
    const __m256i *w = reinterpret_cast<const __m256i *>(t.wideWeight.data());
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t *p = src + 4 * size_t(t.wideFirst[size_t(i)]);
        __m256i acc = zero;
        for (int32_t g = 0; g < groups; ++g, p += 32, w += 2) {
            const __m256i v =
                _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)), pairs);
            acc = _mm256_add_epi32(acc,
                                   _mm256_madd_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_loadu_si256(w)));
            acc = _mm256_add_epi32(
                acc, _mm256_madd_epi16(_mm256_unpackhi_epi8(v, zero), _mm256_loadu_si256(w + 1)));
        }
        __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        sum = _mm_srai_epi32(_mm_add_epi32(sum, round), kShift - kExtra);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * i), _mm_packs_epi32(sum, sum));
    }
}

// Vertical for the first samples of the row, sixteen at a time; returns how many it did.
__attribute__((target("avx2"))) int32_t VerticalWide(const int16_t *const *rows, const int16_t *w,
                                                     int32_t count, int32_t samples, uint8_t *out,
                                                     int shift) {
    const __m256i round = _mm256_set1_epi32(1 << (shift - 1));
    int32_t x = 0;
    for (; x + 16 <= samples; x += 16) {
        __m256i a0 = round, a1 = round;
        int32_t k = 0;
        for (; k + 1 < count; k += 2) {
            const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[k] + x));
            const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[k + 1] + x));
            const __m256i ww = _mm256_set1_epi32(int32_t(uint16_t(w[k])) | (int32_t(w[k + 1]) << 16));
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi16(r0, r1), ww));
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi16(r0, r1), ww));
        }
        if (k < count) {
            const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[k] + x));
            const __m256i ww = _mm256_set1_epi32(int32_t(uint16_t(w[k])));
            const __m256i z = _mm256_setzero_si256();
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi16(r0, z), ww));
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi16(r0, z), ww));
        }
        a0 = _mm256_srai_epi32(a0, shift), a1 = _mm256_srai_epi32(a1, shift);
        // Within each 128-bit half the packs keep the sample order; the halves are joined after.
        const __m256i b = _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_setzero_si256());
        const __m256i j = _mm256_permute4x64_epi64(b, 0x08); // quadwords 0 and 2
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm256_castsi256_si128(j));
    }
    return x;
}

// Rows of 16-bit samples through the vertical taps: one row of bytes out.
void Vertical(const int16_t *const *rows, const int16_t *w, int32_t count, int32_t samples, uint8_t *out) {
    constexpr int shift = kShift + kExtra;
    const __m128i round = _mm_set1_epi32(1 << (shift - 1));
    const __m128i zero = _mm_setzero_si128();
    int32_t x = HaveWide() ? VerticalWide(rows, w, count, samples, out, shift) : 0;
    for (; x + 8 <= samples; x += 8) {
        __m128i a0 = round, a1 = round;
        for (int32_t k = 0; k < count; k += 2) {
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + x));
            const __m128i r1 =
                k + 1 < count ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k + 1] + x)) : zero;
            const int16_t w1 = k + 1 < count ? w[k + 1] : 0;
            const __m128i ww = _mm_set1_epi32(int32_t(uint16_t(w[k])) | (int32_t(w1) << 16));
            a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi16(r0, r1), ww));
            a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi16(r0, r1), ww));
        }
        a0 = _mm_srai_epi32(a0, shift), a1 = _mm_srai_epi32(a1, shift);
        const __m128i r = _mm_packus_epi16(_mm_packs_epi32(a0, a1), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + x), r);
    }
    for (; x < samples; ++x) {
        int32_t acc = 1 << (shift - 1);
        for (int32_t k = 0; k < count; ++k)
            acc += w[k] * rows[k][x];
        acc >>= shift;
        out[x] = uint8_t(std::clamp(acc, 0, 255));
    }
}

} // namespace

bool ResampleScaled(const ScaleJob &job, const std::function<void(int32_t, const uint8_t *)> &sink) {
    const int32_t outW = job.outX1 - job.outX0, outH = job.outY1 - job.outY0;
    if (outW <= 0 || outH <= 0 || job.srcWidth <= 0 || job.srcHeight <= 0)
        return false;
    Taps tx, ty;
    if (!MakeTaps(job.outX0, outW, job.src.x, job.src.w, job.dst.x, job.dst.w, job.srcWidth, job.filter,
                  job.prefilter, tx) ||
        !MakeTaps(job.outY0, outH, job.src.y, job.src.h, job.dst.y, job.dst.h, job.srcHeight, job.filter,
                  job.prefilter, ty))
        return false;
    MakeWideTaps(job.srcWidth, tx);
    try {
        const size_t rowBytes = size_t(outW) * 4; // also the samples of a horizontal row
        // The windows of successive outputs start in order, but for the even padding at the far
        // edge, which may start one row early: two rows of slack keep every row needed in the ring.
        const int32_t ringSize = ty.maxSpan + 2;
        std::vector<int16_t> ring(rowBytes * size_t(ringSize) + 16);
        std::vector<int32_t> held(size_t(ringSize), -1);
        std::vector<uint8_t> out(rowBytes + 16);
        std::vector<const int16_t *> rows(size_t(ty.stride) + 1);
        int32_t nextSource = 0; // source rows are asked for in order, each once
        for (int32_t i = 0; i < outH; ++i) {
            const int32_t first = ty.first[size_t(i)], count = ty.count[size_t(i)];
            for (int32_t k = 0; k < count; ++k) {
                const int32_t r = std::min(first + k, job.srcHeight - 1);
                const int32_t slot = r % ringSize;
                int16_t *dst = &ring[size_t(slot) * rowBytes];
                if (held[size_t(slot)] != r) {
                    if (r < nextSource)
                        return false; // would ask a row again: cannot happen
                    const uint8_t *src = job.srcRow(r);
                    if (!src)
                        return false;
                    nextSource = r + 1;
                    if (tx.wideFirst.empty())
                        Horizontal(src, job.srcWidth, tx, dst);
                    else
                        HorizontalWide(src, tx, dst);
                    held[size_t(slot)] = r;
                }
                rows[size_t(k)] = dst;
            }
            Vertical(rows.data(), &ty.weight[size_t(i) * size_t(ty.stride)], count, int32_t(rowBytes),
                     out.data());
            sink(job.outY0 + i, out.data());
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void ResampleAffine(const AffineJob &job, const std::function<void(int32_t, const uint8_t *)> &sink) {
    const int32_t outW = job.outX1 - job.outX0;
    if (outW <= 0 || job.srcWidth <= 0 || job.srcHeight <= 0 || !job.srcPixels)
        return;
    const QTransform &m = job.deviceToSource;
    const double su = std::hypot(m.m11(), m.m21()), sv = std::hypot(m.m12(), m.m22());
    const double fu = (job.prefilter && su > 1) ? su : 1, fv = (job.prefilter && sv > 1) ? sv : 1;
    const double base = job.filter == Filter::Bicubic ? 2.0 : 1.0;
    const double ru = base * fu, rv = base * fv;
    std::vector<uint8_t> out(size_t(outW) * 4);
    std::vector<double> wu, wv;
    const auto px = [&](int32_t x, int32_t y) {
        x = std::clamp(x, 0, job.srcWidth - 1), y = std::clamp(y, 0, job.srcHeight - 1);
        return job.srcPixels + (size_t(y) * size_t(job.srcWidth) + size_t(x)) * 4;
    };
    for (int32_t y = job.outY0; y < job.outY1; ++y) {
        for (int32_t x = job.outX0; x < job.outX1; ++x) {
            const QPointF s = m.map(QPointF(x + 0.5, y + 0.5));
            uint8_t *o = &out[size_t(x - job.outX0) * 4];
            if (job.filter == Filter::Nearest) {
                std::memcpy(o, px(int32_t(std::floor(s.x())), int32_t(std::floor(s.y()))), 4);
                continue;
            }
            const double cu = s.x() - 0.5, cv = s.y() - 0.5;
            const int32_t u0 = int32_t(std::ceil(cu - ru)), u1 = int32_t(std::floor(cu + ru));
            const int32_t v0 = int32_t(std::ceil(cv - rv)), v1 = int32_t(std::floor(cv + rv));
            wu.resize(size_t(u1 - u0 + 1));
            wv.resize(size_t(v1 - v0 + 1));
            double su2 = 0, sv2 = 0;
            const auto inside = [](int32_t i, int32_t n) { return i >= 0 && i < n; };
            for (int32_t u = u0; u <= u1; ++u)
                su2 += wu[size_t(u - u0)] = inside(u, job.srcWidth) ? Kernel(job.filter, (u - cu) / fu) : 0;
            for (int32_t v = v0; v <= v1; ++v)
                sv2 += wv[size_t(v - v0)] = inside(v, job.srcHeight) ? Kernel(job.filter, (v - cv) / fv) : 0;
            if (su2 == 0)
                su2 = 1;
            if (sv2 == 0)
                sv2 = 1;
            double acc[4] = {0, 0, 0, 0};
            for (int32_t v = v0; v <= v1; ++v) {
                const double wy = wv[size_t(v - v0)];
                if (wy == 0)
                    continue;
                double racc[4] = {0, 0, 0, 0};
                for (int32_t u = u0; u <= u1; ++u) {
                    const double wx = wu[size_t(u - u0)];
                    if (wx == 0)
                        continue;
                    const uint8_t *p = px(u, v);
                    for (int c = 0; c < 4; ++c)
                        racc[c] += wx * p[c];
                }
                for (int c = 0; c < 4; ++c)
                    acc[c] += wy * racc[c];
            }
            for (int c = 0; c < 4; ++c)
                o[c] = uint8_t(std::clamp(std::lrint(acc[c] / (su2 * sv2)), 0L, 255L));
        }
        sink(y, out.data());
    }
}

} // namespace gdiplus
