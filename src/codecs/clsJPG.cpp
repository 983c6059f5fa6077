#include "codecs/clsJPG.h"

#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/Text1252.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace {

// Tables K.1 (luminance) and K.2 (chrominance) of the JPEG standard, natural order.
constexpr uint16_t kLumaNatural[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                       14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                       18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                       49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint16_t kChromaNatural[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                         24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

constexpr double kC4 = 0.707106781186548;
constexpr double kC6 = 0.382683432365091;
constexpr double kC2m6 = 0.541196100146196;
constexpr double kC2p6 = 1.30656296487638;

// Round a single-precision value to the nearest integer, halves to even. Exact for |v| < 2^22 in the
// default rounding mode, which every coefficient is far inside (strict floating point keeps the
// addition and the subtraction apart).
inline int32_t RoundEven(float v) {
    constexpr float magic = 12582912.0f; // 1.5 * 2^23
    const float t = v + magic;
    return static_cast<int32_t>(t - magic);
}

// One pass of the separable floating-point DCT (Arai, Agui, Nakajima) along the eight rows of an
// 8 x 8 array, for all eight columns (lanes) at once: d[k * 8 + lane] is value k of lane `lane`.
// Every intermediate is held in single precision; products with the constants are formed in double
// and then stored. The lanes are independent, so the compiler may run them side by side without
// changing a single result.
inline void DctPass8(float *d) {
    for (int l = 0; l < 8; ++l) {
        const float d0 = d[l], d1 = d[8 + l], d2 = d[16 + l], d3 = d[24 + l];
        const float d4 = d[32 + l], d5 = d[40 + l], d6 = d[48 + l], d7 = d[56 + l];
        const float t0 = d0 + d7, t7 = d0 - d7, t1 = d1 + d6, t6 = d1 - d6;
        const float t2 = d2 + d5, t5 = d2 - d5, t3 = d3 + d4, t4 = d3 - d4;
        // Even part.
        const float e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2;
        d[l] = e10 + e11;
        d[32 + l] = e10 - e11;
        const float z1 = static_cast<float>(double((t1 - t2) + e13) * kC4);
        d[16 + l] = e13 + z1;
        d[48 + l] = e13 - z1;
        // Odd part.
        const float o10 = t4 + t5, o12 = t6 + t7;
        const float z3 = static_cast<float>(double(t5 + t6) * kC4);
        const float z5 = static_cast<float>(double(o12 - o10) * kC6);
        const float z2 = static_cast<float>(double(o10) * kC2m6 - double(z5));
        const float z4 = static_cast<float>(double(o12) * kC2p6 - double(z5));
        const float z11 = t7 + z3, z13 = t7 - z3;
        d[40 + l] = z13 + z2;
        d[24 + l] = z13 - z2;
        d[8 + l] = z11 + z4;
        d[56 + l] = z11 - z4;
    }
}

#if defined(__SSE2__)
// The same pass four lanes at a time: float(double(a) * c) and float(double(a) * c - double(b)).
inline __m128 MulD(__m128 a, __m128d c) {
    const __m128d lo = _mm_mul_pd(_mm_cvtps_pd(a), c);
    const __m128d hi = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), c);
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}
inline __m128 MulSubD(__m128 a, __m128d c, __m128 b) {
    const __m128d lo = _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(a), c), _mm_cvtps_pd(b));
    const __m128d hi =
        _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), c), _mm_cvtps_pd(_mm_movehl_ps(b, b)));
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}
inline void DctPass8Sse(float *d) {
    const __m128d c4 = _mm_set1_pd(kC4), c6 = _mm_set1_pd(kC6), c2m6 = _mm_set1_pd(kC2m6),
                  c2p6 = _mm_set1_pd(kC2p6);
    for (int h = 0; h < 8; h += 4) {
        float *q = d + h;
        const __m128 d0 = _mm_load_ps(q), d1 = _mm_load_ps(q + 8), d2 = _mm_load_ps(q + 16),
                     d3 = _mm_load_ps(q + 24);
        const __m128 d4 = _mm_load_ps(q + 32), d5 = _mm_load_ps(q + 40), d6 = _mm_load_ps(q + 48),
                     d7 = _mm_load_ps(q + 56);
        const __m128 t0 = _mm_add_ps(d0, d7), t7 = _mm_sub_ps(d0, d7), t1 = _mm_add_ps(d1, d6),
                     t6 = _mm_sub_ps(d1, d6);
        const __m128 t2 = _mm_add_ps(d2, d5), t5 = _mm_sub_ps(d2, d5), t3 = _mm_add_ps(d3, d4),
                     t4 = _mm_sub_ps(d3, d4);
        const __m128 e10 = _mm_add_ps(t0, t3), e13 = _mm_sub_ps(t0, t3), e11 = _mm_add_ps(t1, t2);
        _mm_store_ps(q, _mm_add_ps(e10, e11));
        _mm_store_ps(q + 32, _mm_sub_ps(e10, e11));
        const __m128 z1 = MulD(_mm_add_ps(_mm_sub_ps(t1, t2), e13), c4);
        _mm_store_ps(q + 16, _mm_add_ps(e13, z1));
        _mm_store_ps(q + 48, _mm_sub_ps(e13, z1));
        const __m128 o10 = _mm_add_ps(t4, t5), o12 = _mm_add_ps(t6, t7);
        const __m128 z3 = MulD(_mm_add_ps(t5, t6), c4);
        const __m128 z5 = MulD(_mm_sub_ps(o12, o10), c6);
        const __m128 z2 = MulSubD(o10, c2m6, z5);
        const __m128 z4 = MulSubD(o12, c2p6, z5);
        const __m128 z11 = _mm_add_ps(t7, z3), z13 = _mm_sub_ps(t7, z3);
        _mm_store_ps(q + 40, _mm_add_ps(z13, z2));
        _mm_store_ps(q + 24, _mm_sub_ps(z13, z2));
        _mm_store_ps(q + 8, _mm_add_ps(z11, z4));
        _mm_store_ps(q + 56, _mm_sub_ps(z11, z4));
    }
}
// float(double(r * kr) + double(g * kg) + double(b * kb) + off) for four pixels.
inline __m128 ConvertSse(__m128 r, __m128 g, __m128 b, __m128 kr, __m128 kg, __m128 kb, __m128d off) {
    const __m128 pr = _mm_mul_ps(r, kr), pg = _mm_mul_ps(g, kg), pb = _mm_mul_ps(b, kb);
    auto half = [&](__m128 x, __m128 y, __m128 z) {
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_cvtps_pd(x), _mm_cvtps_pd(y)), _mm_cvtps_pd(z)), off);
    };
    const __m128d lo = half(pr, pg, pb);
    const __m128d hi = half(_mm_movehl_ps(pr, pr), _mm_movehl_ps(pg, pg), _mm_movehl_ps(pb, pb));
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLORA_JPG_AVX2 1
// The block kernel eight lanes at a time, for processors with AVX2 and FMA (chosen at run time).
// The same floats at every step as the kernels above, some by other operations (below and in
// BlockAvx2): the planes come out identical.
// The plain products float(double(a) * c) are formed in single precision with fused multiply-adds:
// with ch = float(c) and cl = float(c - ch), p = a * ch rounded, its error e = fma(a, ch, -p) exact,
// and float(p + fma(a, cl, e)) is the same float as the product rounded through double for every
// float a from 2^-90 up in magnitude (checked for every one of them with each constant used; only a
// zero may come out with the other sign, which no later sum, difference or rounding to an integer
// tells apart). Every value a product meets is a multiple of 2^-80, so at least that when not zero:
// the colour values are multiples of 2^-27, a plain product of a non-zero one is at least 2^-29, so
// a multiple of 2^-53, and a product in double of such a value has its last bit at 2^-80 or above;
// sums and differences keep the grid. The products followed by a difference stay in double.
#define AVX2_FN __attribute__((target("avx2,fma"), always_inline)) inline
#define AVX2_OUTER_FN __attribute__((target("avx2,fma")))
// With fused multiply-adds at hand the compiler may fuse a product into a following sum, which
// would round them once together; a product that a sum or a difference follows is passed through
// Held, which the compiler cannot see through.
AVX2_FN __m256 Held(__m256 x) {
    __asm__("" : "+x"(x));
    return x;
}
AVX2_FN __m256d Held(__m256d x) {
    __asm__("" : "+x"(x));
    return x;
}
struct SplitConstant {
    __m256 hi, lo;
};
AVX2_FN SplitConstant Split8(double c) {
    const float hi = static_cast<float>(c);
    return {_mm256_set1_ps(hi), _mm256_set1_ps(static_cast<float>(c - double(hi)))};
}
AVX2_FN __m256 MulD8(__m256 a, SplitConstant c) {
    const __m256 p = Held(_mm256_mul_ps(a, c.hi));
    const __m256 e = _mm256_fmsub_ps(a, c.hi, p);
    return _mm256_add_ps(p, _mm256_fmadd_ps(a, c.lo, e));
}
AVX2_FN __m256 MulSubD8(__m256 a, __m256d c, __m256 b) {
    const __m256d lo = _mm256_sub_pd(Held(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(a)), c)),
                                     _mm256_cvtps_pd(_mm256_castps256_ps128(b)));
    const __m256d hi = _mm256_sub_pd(Held(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(a, 1)), c)),
                                     _mm256_cvtps_pd(_mm256_extractf128_ps(b, 1)));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(lo)), _mm256_cvtpd_ps(hi), 1);
}
AVX2_FN void DctPassAvx2(__m256 (&v)[8]) {
    const SplitConstant c4 = Split8(kC4), c6 = Split8(kC6);
    const __m256d c2m6 = _mm256_set1_pd(kC2m6), c2p6 = _mm256_set1_pd(kC2p6);
    const __m256 t0 = _mm256_add_ps(v[0], v[7]), t7 = _mm256_sub_ps(v[0], v[7]),
                 t1 = _mm256_add_ps(v[1], v[6]);
    const __m256 t6 = _mm256_sub_ps(v[1], v[6]), t2 = _mm256_add_ps(v[2], v[5]),
                 t5 = _mm256_sub_ps(v[2], v[5]);
    const __m256 t3 = _mm256_add_ps(v[3], v[4]), t4 = _mm256_sub_ps(v[3], v[4]);
    const __m256 e10 = _mm256_add_ps(t0, t3), e13 = _mm256_sub_ps(t0, t3), e11 = _mm256_add_ps(t1, t2);
    v[0] = _mm256_add_ps(e10, e11);
    v[4] = _mm256_sub_ps(e10, e11);
    const __m256 z1 = MulD8(_mm256_add_ps(_mm256_sub_ps(t1, t2), e13), c4);
    v[2] = _mm256_add_ps(e13, z1);
    v[6] = _mm256_sub_ps(e13, z1);
    const __m256 o10 = _mm256_add_ps(t4, t5), o12 = _mm256_add_ps(t6, t7);
    const __m256 z3 = MulD8(_mm256_add_ps(t5, t6), c4);
    const __m256 z5 = MulD8(_mm256_sub_ps(o12, o10), c6);
    const __m256 z2 = MulSubD8(o10, c2m6, z5);
    const __m256 z4 = MulSubD8(o12, c2p6, z5);
    const __m256 z11 = _mm256_add_ps(t7, z3), z13 = _mm256_sub_ps(t7, z3);
    v[5] = _mm256_add_ps(z13, z2);
    v[3] = _mm256_sub_ps(z13, z2);
    v[1] = _mm256_add_ps(z11, z4);
    v[7] = _mm256_sub_ps(z11, z4);
}
AVX2_FN void TransposeAvx2(__m256 (&v)[8]) {
    const __m256 a0 = _mm256_unpacklo_ps(v[0], v[1]), a1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 a2 = _mm256_unpacklo_ps(v[2], v[3]), a3 = _mm256_unpackhi_ps(v[2], v[3]);
    const __m256 a4 = _mm256_unpacklo_ps(v[4], v[5]), a5 = _mm256_unpackhi_ps(v[4], v[5]);
    const __m256 a6 = _mm256_unpacklo_ps(v[6], v[7]), a7 = _mm256_unpackhi_ps(v[6], v[7]);
    const __m256 b0 = _mm256_shuffle_ps(a0, a2, 0x44), b1 = _mm256_shuffle_ps(a0, a2, 0xEE);
    const __m256 b2 = _mm256_shuffle_ps(a1, a3, 0x44), b3 = _mm256_shuffle_ps(a1, a3, 0xEE);
    const __m256 b4 = _mm256_shuffle_ps(a4, a6, 0x44), b5 = _mm256_shuffle_ps(a4, a6, 0xEE);
    const __m256 b6 = _mm256_shuffle_ps(a5, a7, 0x44), b7 = _mm256_shuffle_ps(a5, a7, 0xEE);
    v[0] = _mm256_permute2f128_ps(b0, b4, 0x20);
    v[1] = _mm256_permute2f128_ps(b1, b5, 0x20);
    v[2] = _mm256_permute2f128_ps(b2, b6, 0x20);
    v[3] = _mm256_permute2f128_ps(b3, b7, 0x20);
    v[4] = _mm256_permute2f128_ps(b0, b4, 0x31);
    v[5] = _mm256_permute2f128_ps(b1, b5, 0x31);
    v[6] = _mm256_permute2f128_ps(b2, b6, 0x31);
    v[7] = _mm256_permute2f128_ps(b3, b7, 0x31);
}
// Eight whole 4-byte pixels of each of eight rows to blue, green and red lanes. The eight rows lie
// far apart, so the pixels a few blocks on are asked for ahead (a hint that never faults).
AVX2_OUTER_FN void GatherAvx2(const uint8_t *const *rp, size_t byteOffset, float *blue, float *green, float *red) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    for (int r = 0; r < 8; ++r) {
        _mm_prefetch(reinterpret_cast<const char *>(rp[r] + byteOffset + 512), _MM_HINT_T0);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rp[r] + byteOffset));
        _mm256_store_ps(blue + r * 8, _mm256_cvtepi32_ps(_mm256_and_si256(v, low)));
        _mm256_store_ps(green + r * 8, _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 8), low)));
        _mm256_store_ps(red + r * 8, _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 16), low)));
    }
}
// Colour conversion, both passes and quantisation of one component of one block. q (32-byte
// aligned) receives the 64 coefficients in transposed order (entry u * 8 + r: natural position
// r * 8 + u); returns the mask of the non-zero AC coefficients by zig-zag index, found from the
// non-zero entries alone (bitToZz: the zig-zag index of each bit of the compared halves below).
template <int Half>
AVX2_OUTER_FN uint64_t BlockAvx2(const float *red, const float *green, const float *blue, const float *conv,
                                 const float *div, const uint8_t *bitToZz, int16_t *q) {
    // The colour sum float(double(r * kr) + double(g * kg) + double(b * kb) + off) is exact in double
    // (the products are multiples of 2^-27 below 2^8), so it is the true sum rounded once. In single
    // precision: each product splits exactly into a multiple of 2^-8 and a rest of at most 2^-9; the
    // first parts and the offset sum exactly, and so do the rests, and the two sums are added with
    // one rounding. A product by 0.5 (`Half`: 0 red, 2 blue, -1 none) is a multiple of 0.5 and goes
    // into the first sum whole. (The same floats for every pixel value, checked for all of them.)
    __m256 v[8];
    const __m256 kr = _mm256_set1_ps(conv[0]), kg = _mm256_set1_ps(conv[1]), kb = _mm256_set1_ps(conv[2]);
    const __m256 off = _mm256_set1_ps(conv[3]), grid = _mm256_set1_ps(49152.0f); // 1.5 * 2^15
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) {
        const __m256 pr = Held(_mm256_mul_ps(_mm256_load_ps(red + r * 8), kr));
        const __m256 pg = Held(_mm256_mul_ps(_mm256_load_ps(green + r * 8), kg));
        const __m256 pb = Held(_mm256_mul_ps(_mm256_load_ps(blue + r * 8), kb));
        const __m256 hg = _mm256_sub_ps(_mm256_add_ps(pg, grid), grid);
        if constexpr (Half == 0) {
            const __m256 hb = _mm256_sub_ps(_mm256_add_ps(pb, grid), grid);
            const __m256 high = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(pr, hg), hb), off);
            v[r] = _mm256_add_ps(high, _mm256_add_ps(_mm256_sub_ps(pg, hg), _mm256_sub_ps(pb, hb)));
        } else if constexpr (Half == 2) {
            const __m256 hr = _mm256_sub_ps(_mm256_add_ps(pr, grid), grid);
            const __m256 high = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(hr, hg), pb), off);
            v[r] = _mm256_add_ps(high, _mm256_add_ps(_mm256_sub_ps(pr, hr), _mm256_sub_ps(pg, hg)));
        } else {
            const __m256 hr = _mm256_sub_ps(_mm256_add_ps(pr, grid), grid);
            const __m256 hb = _mm256_sub_ps(_mm256_add_ps(pb, grid), grid);
            const __m256 high = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(hr, hg), hb), off);
            const __m256 rest = _mm256_add_ps(_mm256_add_ps(_mm256_sub_ps(pr, hr), _mm256_sub_ps(pg, hg)),
                                              _mm256_sub_ps(pb, hb));
            v[r] = _mm256_add_ps(high, rest);
        }
    }
    DctPassAvx2(v); // columns
    TransposeAvx2(v);
    DctPassAvx2(v); // rows; v[u] lane r now holds natural position r * 8 + u
    const __m256 magic = _mm256_set1_ps(12582912.0f);
    const __m256i zero = _mm256_setzero_si256();
    __m256i w[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const __m256 a = Held(_mm256_mul_ps(v[2 * i], _mm256_loadu_ps(div + i * 16)));
        const __m256 b = Held(_mm256_mul_ps(v[2 * i + 1], _mm256_loadu_ps(div + i * 16 + 8)));
        const __m256i ia = _mm256_cvttps_epi32(_mm256_sub_ps(_mm256_add_ps(a, magic), magic));
        const __m256i ib = _mm256_cvttps_epi32(_mm256_sub_ps(_mm256_add_ps(b, magic), magic));
        w[i] = _mm256_permute4x64_epi64(_mm256_packs_epi32(ia, ib), 0xD8);
        _mm256_store_si256(reinterpret_cast<__m256i *>(q + i * 16), w[i]);
    }
    // Bit b of each half: entry b (0-7), 16 + b - 8 (8-15), 8 + b - 16 (16-23), b (24-31) of its 32.
    const uint64_t isZero =
        uint64_t(uint32_t(_mm256_movemask_epi8(
            _mm256_packs_epi16(_mm256_cmpeq_epi16(w[0], zero), _mm256_cmpeq_epi16(w[1], zero))))) |
        uint64_t(uint32_t(_mm256_movemask_epi8(
            _mm256_packs_epi16(_mm256_cmpeq_epi16(w[2], zero), _mm256_cmpeq_epi16(w[3], zero)))))
            << 32;
    uint64_t bits = ~isZero & ~uint64_t(1), nz = 0;
    while (bits) {
        nz |= uint64_t(1) << bitToZz[__builtin_ctzll(bits)];
        bits &= bits - 1;
    }
    return nz;
}
#undef AVX2_FN
#undef AVX2_OUTER_FN

// The block kernel for processors with AVX-512 (F, BW and VL; chosen at run time): the same
// operations in the same order and precision once more, on two horizontally adjacent blocks side by
// side (lanes 0 to 7 of each row the left block, 8 to 15 the right one), with the zig-zag reordering
// done by word permutes. AVX-512 has fused multiply-adds, which the compiler may use for a product
// followed by a sum; the products that are followed by one are written with their rounding stated
// (to nearest, the default mode the other kernels run in), which keeps them apart and rounded on
// their own.
// (GCC 12 takes the undefined vectors its AVX-512 intrinsics start from for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#define AVX512_FN __attribute__((target("avx2,avx512f,avx512bw,avx512vl"))) inline
constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
// The halves of sixteen single-precision lanes widened to double, and back.
AVX512_FN __m512d WidenLo(__m512 a) {
    return _mm512_cvtps_pd(_mm512_castps512_ps256(a));
}
AVX512_FN __m512d WidenHi(__m512 a) {
    return _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(a), 1)));
}
AVX512_FN __m512 Narrow(__m512d lo, __m512d hi) {
    return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(_mm512_cvtpd_ps(lo))),
                                               _mm256_castps_pd(_mm512_cvtpd_ps(hi)), 1));
}
AVX512_FN __m512 MulD16(__m512 a, __m512d c) {
    return Narrow(_mm512_mul_pd(WidenLo(a), c), _mm512_mul_pd(WidenHi(a), c));
}
AVX512_FN __m512 MulSubD16(__m512 a, __m512d c, __m512 b) {
    return Narrow(_mm512_sub_pd(_mm512_mul_round_pd(WidenLo(a), c, kNearest), WidenLo(b)),
                  _mm512_sub_pd(_mm512_mul_round_pd(WidenHi(a), c, kNearest), WidenHi(b)));
}
AVX512_FN void DctPassAvx512(__m512 (&v)[8]) {
    const __m512d c4 = _mm512_set1_pd(kC4), c6 = _mm512_set1_pd(kC6);
    const __m512d c2m6 = _mm512_set1_pd(kC2m6), c2p6 = _mm512_set1_pd(kC2p6);
    const __m512 t0 = _mm512_add_ps(v[0], v[7]), t7 = _mm512_sub_ps(v[0], v[7]);
    const __m512 t1 = _mm512_add_ps(v[1], v[6]), t6 = _mm512_sub_ps(v[1], v[6]);
    const __m512 t2 = _mm512_add_ps(v[2], v[5]), t5 = _mm512_sub_ps(v[2], v[5]);
    const __m512 t3 = _mm512_add_ps(v[3], v[4]), t4 = _mm512_sub_ps(v[3], v[4]);
    const __m512 e10 = _mm512_add_ps(t0, t3), e13 = _mm512_sub_ps(t0, t3), e11 = _mm512_add_ps(t1, t2);
    v[0] = _mm512_add_ps(e10, e11);
    v[4] = _mm512_sub_ps(e10, e11);
    const __m512 z1 = MulD16(_mm512_add_ps(_mm512_sub_ps(t1, t2), e13), c4);
    v[2] = _mm512_add_ps(e13, z1);
    v[6] = _mm512_sub_ps(e13, z1);
    const __m512 o10 = _mm512_add_ps(t4, t5), o12 = _mm512_add_ps(t6, t7);
    const __m512 z3 = MulD16(_mm512_add_ps(t5, t6), c4);
    const __m512 z5 = MulD16(_mm512_sub_ps(o12, o10), c6);
    const __m512 z2 = MulSubD16(o10, c2m6, z5);
    const __m512 z4 = MulSubD16(o12, c2p6, z5);
    const __m512 z11 = _mm512_add_ps(t7, z3), z13 = _mm512_sub_ps(t7, z3);
    v[5] = _mm512_add_ps(z13, z2);
    v[3] = _mm512_sub_ps(z13, z2);
    v[1] = _mm512_add_ps(z11, z4);
    v[7] = _mm512_sub_ps(z11, z4);
}
// The 8 x 8 transposition of each block (each 256-bit half of the rows).
AVX512_FN void TransposeAvx512(__m512 (&v)[8]) {
    const __m512 a0 = _mm512_unpacklo_ps(v[0], v[1]), a1 = _mm512_unpackhi_ps(v[0], v[1]);
    const __m512 a2 = _mm512_unpacklo_ps(v[2], v[3]), a3 = _mm512_unpackhi_ps(v[2], v[3]);
    const __m512 a4 = _mm512_unpacklo_ps(v[4], v[5]), a5 = _mm512_unpackhi_ps(v[4], v[5]);
    const __m512 a6 = _mm512_unpacklo_ps(v[6], v[7]), a7 = _mm512_unpackhi_ps(v[6], v[7]);
    const __m512 b0 = _mm512_shuffle_ps(a0, a2, 0x44), b1 = _mm512_shuffle_ps(a0, a2, 0xEE);
    const __m512 b2 = _mm512_shuffle_ps(a1, a3, 0x44), b3 = _mm512_shuffle_ps(a1, a3, 0xEE);
    const __m512 b4 = _mm512_shuffle_ps(a4, a6, 0x44), b5 = _mm512_shuffle_ps(a4, a6, 0xEE);
    const __m512 b6 = _mm512_shuffle_ps(a5, a7, 0x44), b7 = _mm512_shuffle_ps(a5, a7, 0xEE);
    // Low (and high) 128-bit quarters of each half from the first and the second row.
    const __m512i lo = _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27);
    const __m512i hi = _mm512_setr_epi32(4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31);
    v[0] = _mm512_permutex2var_ps(b0, lo, b4);
    v[1] = _mm512_permutex2var_ps(b1, lo, b5);
    v[2] = _mm512_permutex2var_ps(b2, lo, b6);
    v[3] = _mm512_permutex2var_ps(b3, lo, b7);
    v[4] = _mm512_permutex2var_ps(b0, hi, b4);
    v[5] = _mm512_permutex2var_ps(b1, hi, b5);
    v[6] = _mm512_permutex2var_ps(b2, hi, b6);
    v[7] = _mm512_permutex2var_ps(b3, hi, b7);
}
// Sixteen whole 4-byte pixels of each of eight rows to blue, green and red lanes.
AVX512_FN void GatherPairAvx512(const uint8_t *const *rp, size_t byteOffset, float *blue, float *green,
                                float *red) {
    const __m512i low = _mm512_set1_epi32(0xFF);
    for (int r = 0; r < 8; ++r) {
        const __m512i v = _mm512_loadu_si512(rp[r] + byteOffset);
        _mm512_store_ps(blue + r * 16, _mm512_cvtepi32_ps(_mm512_and_si512(v, low)));
        _mm512_store_ps(green + r * 16, _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(v, 8), low)));
        _mm512_store_ps(red + r * 16, _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(v, 16), low)));
    }
}
// Quantisation of one block, given as its transposed rows joined in pairs (q[i]: positions
// i * 16 to i * 16 + 15), into z in zig-zag order; returns the mask of non-zero AC coefficients.
AVX512_FN uint64_t QuantiseAvx512(const __m512 (&q)[4], const float *div, const uint16_t *fromZz,
                                  int16_t *z) {
    const __m512 magic = _mm512_set1_ps(12582912.0f);
    __m256i w[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const __m512 a = _mm512_mul_round_ps(q[i], _mm512_loadu_ps(div + i * 16), kNearest);
        w[i] = _mm512_cvtsepi32_epi16(_mm512_cvttps_epi32(_mm512_sub_ps(_mm512_add_ps(a, magic), magic)));
    }
    const __m512i lo = _mm512_inserti64x4(_mm512_castsi256_si512(w[0]), w[1], 1);
    const __m512i hi = _mm512_inserti64x4(_mm512_castsi256_si512(w[2]), w[3], 1);
    const __m512i z0 = _mm512_permutex2var_epi16(lo, _mm512_loadu_si512(fromZz), hi);
    const __m512i z1 = _mm512_permutex2var_epi16(lo, _mm512_loadu_si512(fromZz + 32), hi);
    _mm512_storeu_si512(z, z0);
    _mm512_storeu_si512(z + 32, z1);
    const uint64_t nz = uint64_t(_mm512_test_epi16_mask(z0, z0)) | uint64_t(_mm512_test_epi16_mask(z1, z1))
                                                                       << 32;
    return nz & ~uint64_t(1);
}
// As BlockAvx2 for the two blocks whose pixels fill the 16-lane rows of red, green and blue (64-byte
// aligned), with the coefficients reordered by `fromZz` (entry j: the transposed position that goes
// to zig-zag index j) into left and right; returns the masks of their non-zero AC coefficients.
AVX512_FN void BlockPairAvx512(const float *red, const float *green, const float *blue, const float *conv,
                               const float *div, const uint16_t *fromZz, int16_t *left, int16_t *right,
                               uint64_t &leftNz, uint64_t &rightNz) {
    __m512 v[8];
    const __m512 kr = _mm512_set1_ps(conv[0]), kg = _mm512_set1_ps(conv[1]), kb = _mm512_set1_ps(conv[2]);
    const __m512d off = _mm512_set1_pd(double(conv[3]));
    for (int r = 0; r < 8; ++r) {
        const __m512 pr = _mm512_mul_ps(_mm512_load_ps(red + r * 16), kr);
        const __m512 pg = _mm512_mul_ps(_mm512_load_ps(green + r * 16), kg);
        const __m512 pb = _mm512_mul_ps(_mm512_load_ps(blue + r * 16), kb);
        v[r] =
            Narrow(_mm512_add_pd(_mm512_add_pd(_mm512_add_pd(WidenLo(pr), WidenLo(pg)), WidenLo(pb)), off),
                   _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(WidenHi(pr), WidenHi(pg)), WidenHi(pb)), off));
    }
    DctPassAvx512(v); // columns
    TransposeAvx512(v);
    DctPassAvx512(v); // rows; v[u] lane r (of each half) now holds natural position r * 8 + u
    __m512 q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = _mm512_shuffle_f32x4(v[2 * i], v[2 * i + 1], 0x44); // the left halves
    leftNz = QuantiseAvx512(q, div, fromZz, left);
    for (int i = 0; i < 4; ++i)
        q[i] = _mm512_shuffle_f32x4(v[2 * i], v[2 * i + 1], 0xEE); // the right halves
    rightNz = QuantiseAvx512(q, div, fromZz, right);
}
#undef AVX512_FN
#pragma GCC diagnostic pop
#endif

inline void Transpose8(const float *in, float *out) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            out[c * 8 + r] = in[r * 8 + c];
}

// Number of bits of |v| (0 for 0).
inline int32_t BitSize(int32_t v) {
    const uint32_t a = static_cast<uint32_t>(v < 0 ? -v : v);
    return a ? 32 - __builtin_clz(a) : 0;
}

// Bit k (1 to 63) set for every non-zero coefficient k of a block in zig-zag order.
inline uint64_t NonZeroAC(const int16_t *blk) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t isZero = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(blk + 16 * i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(blk + 16 * i + 8));
        const __m128i p = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        isZero |= uint64_t(uint32_t(_mm_movemask_epi8(p))) << (16 * i);
    }
    return ~isZero & ~uint64_t(1);
#else
    uint64_t m = 0;
    for (int k = 1; k < 64; ++k)
        if (blk[k])
            m |= uint64_t(1) << k;
    return m;
#endif
}

// The low s bits of v (of v - 1 when v is negative): the bits that follow a symbol of size s.
inline uint32_t ExtraBits(int32_t v, int32_t s) {
    return uint32_t(v < 0 ? v - 1 : v) & ((1u << s) - 1u);
}
// The bytes that hold the extra bits of a symbol of size s in a packed record.
inline int32_t ExtraBytes(int32_t s) {
    return (s > 0) + (s > 8);
}
// The extra bits of size s at p in a packed record (whose room reaches two bytes past it).
inline uint32_t ReadExtraBits(const uint8_t *p, int32_t s) {
    uint16_t bits;
    std::memcpy(&bits, p, 2);
    return bits & ((1u << s) - 1u);
}
// The value of size s whose extra bits are `bits`.
inline int32_t FromExtraBits(uint32_t bits, int32_t s) {
    return s == 0 ? 0 : bits < (1u << (s - 1)) ? int32_t(bits) - int32_t((1u << s) - 1u) : int32_t(bits);
}

// Counts the symbols of one block: the size of its DC difference, and its AC run/size symbols with
// ZRL for every 16 zeros and EOB after a last zero; and writes its packed record at `out` (see
// m_Packed), returning the end of the record. at(k) is the coefficient of zig-zag index k, `nz`
// the mask of the non-zero AC ones.
template <typename At>
inline uint8_t *PackBlockOf(At at, uint64_t nz, int32_t &pred, std::array<int64_t, 257> &dc,
                            std::array<int64_t, 257> &ac, uint8_t *out) {
    const int32_t dcValue = at(0);
    const int32_t diff = dcValue - pred;
    pred = dcValue;
    const int32_t ds = BitSize(diff);
    ++dc[size_t(ds)];
    const uint16_t dcBits = uint16_t(ExtraBits(diff, ds));
    out[1] = uint8_t(ds);
    std::memcpy(out + 2, &dcBits, 2);
    uint8_t *p = out + 2 + ExtraBytes(ds);
    int32_t last = 0, symbols = 0;
    while (nz) {
        const int32_t k = __builtin_ctzll(nz);
        nz &= nz - 1;
        const int32_t value = at(k);
        int32_t r = k - last - 1;
        while (r > 15) {
            ++ac[0xF0];
            *p++ = 0xF0;
            ++symbols;
            r -= 16;
        }
        const int32_t sz = BitSize(value);
        const uint8_t sym = uint8_t(r * 16 + sz);
        ++ac[sym];
        const uint16_t bits = uint16_t(ExtraBits(value, sz));
        p[0] = sym;
        std::memcpy(p + 1, &bits, 2);
        p += 1 + ExtraBytes(sz);
        ++symbols;
        last = k;
    }
    if (last != 63) {
        ++ac[0x00];
        *p++ = 0x00;
        ++symbols;
    }
    // At most 64: one for each coefficient, each ZRL for sixteen of them, and EOB after a zero.
    out[0] = uint8_t(symbols);
    return p;
}
// The same for a block in zig-zag order; `nz` is NonZeroAC(blk).
inline uint8_t *PackBlock(const int16_t *blk, uint64_t nz, int32_t &pred, std::array<int64_t, 257> &dc,
                          std::array<int64_t, 257> &ac, uint8_t *out) {
    return PackBlockOf([blk](int32_t k) { return blk[k]; }, nz, pred, dc, ac, out);
}

// Writes bits most significant first, with a 0x00 after every 0xFF byte, into a buffer of fixed
// size; writing past its end marks the stream as overflowed instead.
class BitWriter {
public:
    BitWriter(uint8_t *buf, size_t size, size_t pos) : buf_(buf), size_(size), pos_(pos) {}
    // n (at most 32) bits: v, which holds no bits above them.
    void put(uint32_t v, int32_t n) {
        acc_ = (acc_ << n) | v;
        count_ += n;
        if (count_ < 32)
            return;
        count_ -= 32;
        const uint32_t w = static_cast<uint32_t>(acc_ >> count_);
        const uint32_t x = ~w; // a zero byte of x is a 0xFF byte of w
        if (pos_ + 8 <= size_ && ((x - 0x01010101u) & ~x & 0x80808080u) == 0) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            const uint32_t bigEndian = __builtin_bswap32(w);
            std::memcpy(buf_ + pos_, &bigEndian, 4);
#else
            buf_[pos_] = uint8_t(w >> 24), buf_[pos_ + 1] = uint8_t(w >> 16),
            buf_[pos_ + 2] = uint8_t(w >> 8), buf_[pos_ + 3] = uint8_t(w);
#endif
            pos_ += 4;
            return;
        }
        for (int s = 24; s >= 0; s -= 8)
            byte(uint8_t(w >> s));
    }
    // The remaining bits, the last byte filled with 1 bits.
    void flush() {
        const int32_t pad = (8 - count_ % 8) % 8;
        if (pad) {
            acc_ = (acc_ << pad) | ((1u << pad) - 1u);
            count_ += pad;
        }
        while (count_ > 0) {
            count_ -= 8;
            byte(uint8_t(acc_ >> count_));
        }
    }
    size_t pos() const { return pos_; }
    bool overflowed() const { return overflow_; }

private:
    void byte(uint8_t b) {
        if (pos_ + (b == 0xFF ? 2 : 1) > size_) {
            overflow_ = true;
            return;
        }
        buf_[pos_++] = b;
        if (b == 0xFF)
            buf_[pos_++] = 0x00;
    }

    uint8_t *buf_;
    size_t size_;
    size_t pos_;
    uint64_t acc_ = 0;
    int32_t count_ = 0;
    bool overflow_ = false;
};

} // namespace

clsJPG::clsJPG() {
    // Zig-zag map: walk the anti-diagonals, alternating direction.
    int32_t z = 0;
    for (int32_t s = 0; s < 15; ++s) {
        if (s % 2 == 0) {
            for (int32_t r = std::min(s, 7); r >= 0 && s - r <= 7; --r)
                m_ZigZag[r * 8 + (s - r)] = uint8_t(z++);
        } else {
            for (int32_t c = std::min(s, 7); c >= 0 && s - c <= 7; --c)
                m_ZigZag[(s - c) * 8 + c] = uint8_t(z++);
        }
    }
    for (int p = 0; p < 64; ++p) {
        m_BaseQuant[0][m_ZigZag[p]] = kLumaNatural[p];
        m_BaseQuant[1][m_ZigZag[p]] = kChromaNatural[p];
    }
    m_Scale[0] = 1.0 / std::sqrt(8.0);
    for (int k = 1; k < 8; ++k)
        m_Scale[k] = 1.0 / (std::sqrt(8.0) * std::sqrt(2.0) * std::cos(k * M_PI / 16.0));
    setGrayscale(false);
    setQuality(75);
}

clsJPG::~clsJPG() {
    ClearUp();
}

bool clsJPG::HasAvx2() {
#if defined(QUILLORA_JPG_AVX2)
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}

bool clsJPG::HasAvx512() {
#if defined(QUILLORA_JPG_AVX2)
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has;
#else
    return false;
#endif
}

clsJPG::Kernel clsJPG::KernelInUse() const {
    // (The AVX-512 kernel runs inside the AVX2 one; asked for where it is lacking, AVX2 stands in.)
    const bool best = m_Kernel == Kernel::Auto;
    if ((best || m_Kernel == Kernel::Avx512) && HasAvx512() && HasAvx2())
        return Kernel::Avx512;
    if ((best || m_Kernel == Kernel::Avx2 || m_Kernel == Kernel::Avx512) && HasAvx2())
        return Kernel::Avx2;
#if defined(__SSE2__)
    if (m_Kernel != Kernel::Portable)
        return Kernel::Sse2;
#endif
    return Kernel::Portable;
}

// The packed planes of a large image and the file being assembled run to tens of megabytes, written
// once and read once. Where the kernel offers them, they live in huge pages: first touches of
// ordinary pages cost far more than the transform itself on virtual machines. Room that is never
// written is never touched.
void *clsJPG::AllocLarge(size_t bytes) {
    bytes = std::max<size_t>(bytes, 1);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHuge = size_t(2) << 20;
    if (bytes >= kHuge) {
        const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        if (void *p = std::aligned_alloc(kHuge, rounded)) {
            ::madvise(p, rounded, MADV_HUGEPAGE);
            return p;
        }
    }
#endif
    void *p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void clsJPG::FreeDeleter::operator()(void *p) const {
    std::free(p);
}

void clsJPG::RaiseError(const char *text) {
    m_ErrNumber = 1;
    m_ErrText = QString::fromLatin1(text);
}

void clsJPG::setQuality(int32_t q) {
    if (q < 1 || q > 100)
        return;
    m_Quality = q;
    const int32_t scale = q >= 50 ? 200 - 2 * q : num::CLng(5000.0 / double(q));
    for (int n = 0; n < 2; ++n) {
        for (int i = 0; i < 64; ++i) {
            int32_t v = num::CLng((double(m_BaseQuant[n][i]) * scale + 50.0) / 100.0);
            if (v <= 0)
                v = 1;
            if (v > 255)
                v = 255;
            m_Quant[n][i] = static_cast<uint16_t>(v);
        }
    }
    PrepareDivisors(0);
    PrepareDivisors(1);
}

bool clsJPG::PrepareDivisors(int n) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int z = m_ZigZag[r * 8 + c];
            const int32_t q = m_Quant[n][z];
            if (q < 1 || q > 255) {
                RaiseError("Bad Quantization Table");
                return false;
            }
            m_Divisor[n][z] = static_cast<float>(m_Scale[r] * m_Scale[c] / double(q));
        }
    }
    return true;
}

void clsJPG::setGrayscale(bool v) {
    m_Grayscale = v;
    BuildComponentList();
}

void clsJPG::BuildComponentList() {
    m_Comp.clear();
    m_Comp.resize(m_Grayscale ? 1 : 3);
    for (size_t i = 0; i < m_Comp.size(); ++i)
        m_Comp[i].quantTable = i == 0 ? 0 : 1;
    m_PlanesValid = false;
    m_PlaneBlocksX = m_PlaneBlocksY = 0;
}

bool clsJPG::setComment(const QString &v) {
    if (v.size() > 65533) {
        RaiseError("Illegal Comment Length");
        return false;
    }
    m_Comment = v;
    return true;
}

std::span<const int16_t> clsJPG::CoefficientPlane(int32_t comp) const {
    if (comp < 0 || comp >= ComponentCount() || !m_PlanesValid || !m_Packed)
        return {};
    if (m_Unpacked.empty()) {
        const size_t nc = m_Comp.size();
        const size_t blocks = size_t(m_PlaneBlocksX) * size_t(m_PlaneBlocksY);
        m_Unpacked.assign(nc, std::vector<int16_t>(blocks * 64));
        const uint8_t *rec = m_Packed.get();
        std::array<int32_t, 3> pred{};
        for (size_t b = 0; b < blocks; ++b) {
            for (size_t ci = 0; ci < nc; ++ci) {
                int16_t *blk = m_Unpacked[ci].data() + b * 64;
                const int32_t symbols = rec[0], s = rec[1];
                pred[ci] += FromExtraBits(ReadExtraBits(rec + 2, s), s);
                blk[0] = static_cast<int16_t>(pred[ci]);
                rec += 2 + ExtraBytes(s);
                int32_t k = 1;
                for (int32_t n = 0; n < symbols; ++n) {
                    const uint8_t sym = *rec++;
                    if (sym == 0x00)
                        break; // EOB, the record's last symbol
                    k += sym >> 4;
                    if (sym == 0xF0) {
                        ++k;
                        continue;
                    }
                    const int32_t sz = sym & 15;
                    if (k < 64)
                        blk[k] = static_cast<int16_t>(FromExtraBits(ReadExtraBits(rec, sz), sz));
                    rec += ExtraBytes(sz);
                    ++k;
                }
            }
        }
    }
    return m_Unpacked[size_t(comp)];
}

bool clsJPG::SampleHDC(gdi::HDC lhDC, int32_t lWidth, int32_t lHeight, int32_t lSrcLeft, int32_t lSrcTop) {
    m_Precision = 8;
    m_FrameW = lWidth;
    m_FrameH = lHeight;
    m_PlanesValid = false;
    // The frame header holds 16-bit sides.
    if (lWidth < 1 || lHeight < 1 || lWidth > 65535 || lHeight > 65535)
        return false;

    // Read in place when the context holds a 24- or 32-bit bitmap of the usual layout that covers
    // the whole region; the image's last column and row then stand in for the padding directly.
    gdi::BitmapView v;
    const gdi::HBITMAP src = gdi::GetSelectedBitmap(lhDC);
    if (src && gdi::GetBitmapView(src, v) && v.bits && (v.bpp == 24 || v.bpp == 32) && lSrcLeft >= 0 &&
        lSrcTop >= 0 && int64_t(lSrcLeft) + lWidth <= v.width && int64_t(lSrcTop) + lHeight <= v.height &&
        (v.bpp == 24 || v.masks[0] == 0 ||
         (v.masks[0] == 0xFF0000 && v.masks[1] == 0xFF00 && v.masks[2] == 0xFF))) {
        try {
            const int32_t bpp = v.bpp / 8;
            std::vector<const uint8_t *> rows(static_cast<size_t>(lHeight));
            for (int32_t y = 0; y < lHeight; ++y) {
                const int32_t my = v.topDown ? lSrcTop + y : v.height - 1 - (lSrcTop + y);
                rows[size_t(y)] = v.bits + size_t(my) * size_t(v.stride) + size_t(lSrcLeft) * size_t(bpp);
            }
            return SampleRows(rows.data(), bpp);
        } catch (const std::bad_alloc &) {
            return false;
        }
    }

    // Otherwise copy the region into a 24-bit section of our own first.
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    if (!dc)
        return false;
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = lWidth;
    bmi.bmiHeader.biHeight = lHeight;
    bmi.bmiHeader.biBitCount = 24;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP sec = gdi::CreateDIBSection(dc, bmi, gdi::DIB_RGB_COLORS, &bits);
    if (!sec || !bits) {
        if (sec)
            gdi::DeleteObject(sec);
        gdi::DeleteDC(dc);
        return false;
    }
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, sec);
    gdi::BitBlt(dc, 0, 0, lWidth, lHeight, lhDC, lSrcLeft, lSrcTop, gdi::SRCCOPY);
    bool ok = false;
    try {
        const size_t stride = size_t(num::StrideFor(lWidth, 24));
        std::vector<const uint8_t *> rows(static_cast<size_t>(lHeight));
        for (int32_t y = 0; y < lHeight; ++y)
            rows[size_t(y)] = bits + size_t(lHeight - 1 - y) * stride;
        ok = SampleRows(rows.data(), 3);
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(sec);
    gdi::DeleteDC(dc);
    return ok;
}

bool clsJPG::SamplePixels(const uint8_t *const *rows, int32_t bytesPerPixel, int32_t lWidth,
                          int32_t lHeight) {
    m_Precision = 8;
    m_FrameW = lWidth;
    m_FrameH = lHeight;
    m_PlanesValid = false;
    if (!rows || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    if (lWidth < 1 || lHeight < 1 || lWidth > 65535 || lHeight > 65535)
        return false;
    try {
        return SampleRows(rows, bytesPerPixel);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Converts, transforms and quantises every block of every component. Rows and columns past the
// image repeat its last row and column, as if the image had been padded to whole blocks. Each block's
// pixels are read once for all components; the columns are transformed first, then the rows.
bool clsJPG::SampleRows(const uint8_t *const *rows, int32_t bpp) {
    const int32_t W = m_FrameW, H = m_FrameH;
    const int32_t bx = (W + 7) / 8, by = (H + 7) / 8;
    const size_t blocks = size_t(bx) * size_t(by);
    const size_t nc = m_Comp.size();
    // Room for every block at its largest; only what the records fill is ever touched. Room of the
    // right size is used again (an object often saves images of one size in turn).
    m_Unpacked.clear();
    const size_t capacity = blocks * nc * kMaxRecord + kRecordSlack;
    if (!m_Packed || m_PackedCapacity != capacity) {
        m_Packed.reset();
        m_PackedCapacity = 0;
        m_Packed = LargeMemory<uint8_t>(static_cast<uint8_t *>(AllocLarge(capacity)));
        m_PackedCapacity = capacity;
    }
    uint8_t *rec = m_Packed.get();

    // Colour conversion coefficients (single precision), per component: red, green, blue, offset.
    static constexpr float kConv[3][4] = {{0.299f, 0.587f, 0.114f, -128.0f},
                                          {-0.16874f, -0.33126f, 0.5f, 0.0f},
                                          {0.5f, -0.41869f, -0.08131f, 0.0f}};
    // After the row pass the array is transposed: entry u * 8 + r holds natural position r * 8 + u.
    std::array<uint8_t, 64> zz{};
    std::array<std::array<float, 64>, 3> div{};
    for (int r = 0; r < 8; ++r)
        for (int u = 0; u < 8; ++u)
            zz[size_t(u * 8 + r)] = m_ZigZag[size_t(r * 8 + u)];
    for (size_t ci = 0; ci < nc; ++ci) {
        m_Comp[ci].id = static_cast<uint8_t>(ci + 1);
        for (int i = 0; i < 64; ++i)
            div[ci][size_t(i)] = m_Divisor[m_Comp[ci].quantTable][zz[size_t(i)]];
    }

    for (auto &t : m_DcCount)
        t.fill(0);
    for (auto &t : m_AcCount)
        t.fill(0);
    std::array<int32_t, 3> pred{};

    alignas(32) float red[64], green[64], blue[64], ws[64], wt[64];
    int32_t colOff[8];
#if defined(QUILLORA_JPG_AVX2)
    const Kernel kernel = KernelInUse();
    const bool useAvx512 = kernel == Kernel::Avx512;
    const bool useAvx2 = kernel == Kernel::Avx2 || kernel == Kernel::Avx512;
    // For the AVX-512 kernel: rows of two blocks side by side, and entry j the transposed position
    // that goes to zig-zag index j.
    alignas(64) float red16[128], green16[128], blue16[128];
    alignas(64) std::array<uint16_t, 64> fromZz{};
    for (int i = 0; i < 64; ++i)
        fromZz[zz[size_t(i)]] = uint16_t(i);
    // For the AVX2 kernel: the zig-zag index of each bit of its non-zero masks (see BlockAvx2).
    std::array<uint8_t, 64> bitToZz{};
    for (int b = 0; b < 64; ++b) {
        const int bb = b % 32;
        const int entry = b / 32 * 32 + (bb < 8 || bb >= 24 ? bb : bb < 16 ? bb + 8 : bb - 8);
        bitToZz[size_t(b)] = zz[size_t(entry)];
    }
#endif
#if defined(__SSE2__)
    const bool useSse2 = KernelInUse() != Kernel::Portable;
#endif
    for (int32_t byi = 0; byi < by; ++byi) {
        const uint8_t *rp[8];
        for (int r = 0; r < 8; ++r)
            rp[r] = rows[std::min(byi * 8 + r, H - 1)];
        for (int32_t bxi = 0; bxi < bx; ++bxi) {
            const bool inside = bxi * 8 + 8 <= W;
#if defined(QUILLORA_JPG_AVX2)
            if (useAvx512) {
                // Two blocks at a time; a block alone (the last of an odd row, one reaching past the
                // image's right edge, or one of 3-byte pixels) fills both halves and keeps the left.
                const bool pair = bpp == 4 && bxi * 8 + 16 <= W;
                if (pair) {
                    GatherPairAvx512(rp, size_t(bxi) * 32, blue16, green16, red16);
                } else {
                    for (int c = 0; c < 8; ++c)
                        colOff[c] = std::min(bxi * 8 + c, W - 1) * bpp;
                    for (int r = 0; r < 8; ++r)
                        for (int c = 0; c < 8; ++c) {
                            const uint8_t *px = rp[r] + colOff[c];
                            for (int h = 0; h < 16; h += 8) {
                                blue16[r * 16 + h + c] = px[0], green16[r * 16 + h + c] = px[1];
                                red16[r * 16 + h + c] = px[2];
                            }
                        }
                }
                alignas(64) int16_t z[3][2][64];
                uint64_t nz[3][2];
                for (size_t ci = 0; ci < nc; ++ci)
                    BlockPairAvx512(red16, green16, blue16, kConv[ci], div[ci].data(), fromZz.data(),
                                    z[ci][0], z[ci][1], nz[ci][0], nz[ci][1]);
                for (int h = 0; h < (pair ? 2 : 1); ++h)
                    for (size_t ci = 0; ci < nc; ++ci)
                        rec = PackBlock(z[ci][h], nz[ci][h], pred[ci], m_DcCount[ci ? 1 : 0],
                                        m_AcCount[ci ? 1 : 0], rec);
                if (pair)
                    ++bxi;
                continue;
            }
            if (useAvx2) {
                if (inside && bpp == 4) {
                    GatherAvx2(rp, size_t(bxi) * 32, blue, green, red);
                } else {
                    for (int c = 0; c < 8; ++c)
                        colOff[c] = std::min(bxi * 8 + c, W - 1) * bpp;
                    for (int r = 0; r < 8; ++r)
                        for (int c = 0; c < 8; ++c) {
                            const uint8_t *px = rp[r] + colOff[c];
                            blue[r * 8 + c] = px[0], green[r * 8 + c] = px[1], red[r * 8 + c] = px[2];
                        }
                }
                for (size_t ci = 0; ci < nc; ++ci) {
                    alignas(32) int16_t q[64];
                    static_assert(kConv[1][2] == 0.5f && kConv[2][0] == 0.5f);
                    const auto block = ci == 0 ? BlockAvx2<-1> : ci == 1 ? BlockAvx2<2> : BlockAvx2<0>;
                    const uint64_t nz = block(red, green, blue, kConv[ci], div[ci].data(), bitToZz.data(), q);
                    rec = PackBlockOf([&q, &fromZz](int32_t k) { return q[fromZz[size_t(k)]]; }, nz, pred[ci],
                                      m_DcCount[ci ? 1 : 0], m_AcCount[ci ? 1 : 0], rec);
                }
                continue;
            }
#endif
#if defined(__SSE2__)
            if (useSse2 && inside && bpp == 4) {
                // Eight whole 4-byte pixels a row: split the bytes into blue, green and red lanes.
                const __m128i low = _mm_set1_epi32(0xFF);
                for (int r = 0; r < 8; ++r) {
                    const uint8_t *src = rp[r] + size_t(bxi) * 32;
                    for (int h = 0; h < 2; ++h) {
                        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + h * 16));
                        _mm_store_ps(blue + r * 8 + h * 4, _mm_cvtepi32_ps(_mm_and_si128(v, low)));
                        _mm_store_ps(green + r * 8 + h * 4,
                                     _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 8), low)));
                        _mm_store_ps(red + r * 8 + h * 4,
                                     _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 16), low)));
                    }
                }
            } else
#endif
            {
                for (int c = 0; c < 8; ++c)
                    colOff[c] = std::min(bxi * 8 + c, W - 1) * bpp;
                for (int r = 0; r < 8; ++r) {
                    const uint8_t *row = rp[r];
                    for (int c = 0; c < 8; ++c) {
                        const uint8_t *px = row + colOff[c];
                        blue[r * 8 + c] = px[0];
                        green[r * 8 + c] = px[1];
                        red[r * 8 + c] = px[2];
                    }
                }
            }
            for (size_t ci = 0; ci < nc; ++ci) {
                alignas(16) int16_t out[64];
                const float *d = div[ci].data();
#if defined(__SSE2__)
                if (useSse2) {
                    const __m128 kr = _mm_set1_ps(kConv[ci][0]), kg = _mm_set1_ps(kConv[ci][1]);
                    const __m128 kb = _mm_set1_ps(kConv[ci][2]);
                    const __m128d off = _mm_set1_pd(double(kConv[ci][3]));
                    for (int p = 0; p < 64; p += 4)
                        _mm_store_ps(ws + p, ConvertSse(_mm_load_ps(red + p), _mm_load_ps(green + p),
                                                        _mm_load_ps(blue + p), kr, kg, kb, off));
                    DctPass8Sse(ws); // columns
                    Transpose8(ws, wt);
                    DctPass8Sse(wt); // rows
                    const __m128 magic = _mm_set1_ps(12582912.0f);
                    alignas(16) int16_t q[64];
                    for (int i = 0; i < 64; i += 8) {
                        const __m128 a = _mm_sub_ps(
                            _mm_add_ps(_mm_mul_ps(_mm_load_ps(wt + i), _mm_loadu_ps(d + i)), magic), magic);
                        const __m128 b = _mm_sub_ps(
                            _mm_add_ps(_mm_mul_ps(_mm_load_ps(wt + i + 4), _mm_loadu_ps(d + i + 4)), magic),
                            magic);
                        _mm_store_si128(reinterpret_cast<__m128i *>(q + i),
                                        _mm_packs_epi32(_mm_cvttps_epi32(a), _mm_cvttps_epi32(b)));
                    }
                    for (int i = 0; i < 64; ++i)
                        out[zz[size_t(i)]] = q[i];
                    rec = PackBlock(out, NonZeroAC(out), pred[ci], m_DcCount[ci ? 1 : 0],
                                    m_AcCount[ci ? 1 : 0], rec);
                    continue;
                }
#endif
                const float kr = kConv[ci][0], kg = kConv[ci][1], kb = kConv[ci][2];
                const double off = kConv[ci][3];
                for (int p = 0; p < 64; ++p)
                    ws[p] = static_cast<float>(double(red[p] * kr) + double(green[p] * kg) +
                                               double(blue[p] * kb) + off);
                DctPass8(ws); // columns
                Transpose8(ws, wt);
                DctPass8(wt); // rows
                for (int i = 0; i < 64; ++i)
                    out[zz[size_t(i)]] = static_cast<int16_t>(RoundEven(wt[i] * d[i]));
                rec = PackBlock(out, NonZeroAC(out), pred[ci], m_DcCount[ci ? 1 : 0], m_AcCount[ci ? 1 : 0],
                                rec);
            }
        }
    }
    m_PackedSize = size_t(rec - m_Packed.get());
    m_PlaneBlocksX = bx;
    m_PlaneBlocksY = by;
    m_PlanesValid = true;
    return true;
}

// Code lengths by the procedure of the standard's Annex K.2 (with its limit to 16 bits and its
// ordering of the symbols), then the codes of Annex C with their checks.
bool clsJPG::BuildHuffTable(const std::array<int64_t, 257> &counts, bool isDC, HuffTable &t) {
    std::array<int64_t, 257> freq = counts;
    freq[256] = 1; // holds the all-ones code point free
    std::array<int32_t, 257> codesize{};
    std::array<int32_t, 257> others;
    others.fill(-1);
    for (;;) {
        int32_t c1 = -1, c2 = -1;
        int64_t v = std::numeric_limits<int64_t>::max();
        for (int32_t i = 0; i <= 256; ++i)
            if (freq[i] && freq[i] <= v)
                v = freq[i], c1 = i;
        v = std::numeric_limits<int64_t>::max();
        for (int32_t i = 0; i <= 256; ++i)
            if (freq[i] && freq[i] <= v && i != c1)
                v = freq[i], c2 = i;
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++codesize[c1];
        while (others[c1] >= 0) {
            c1 = others[c1];
            ++codesize[c1];
        }
        others[c1] = c2;
        ++codesize[c2];
        while (others[c2] >= 0) {
            c2 = others[c2];
            ++codesize[c2];
        }
    }
    std::array<int32_t, 258> bits{};
    int32_t maxLen = 0;
    for (int32_t i = 0; i <= 256; ++i) {
        if (codesize[i]) {
            ++bits[size_t(codesize[i])];
            maxLen = std::max(maxLen, codesize[i]);
        }
    }
    for (int32_t i = maxLen; i > 16; --i) {
        while (bits[size_t(i)] > 0) {
            int32_t j = i - 2;
            while (j > 0 && bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            bits[size_t(i - 1)] += 1;
            bits[size_t(j + 1)] += 2;
            bits[size_t(j)] -= 1;
        }
    }
    int32_t i = std::min(maxLen, 16);
    while (i > 0 && bits[size_t(i)] == 0)
        --i;
    if (i > 0)
        bits[size_t(i)] -= 1; // takes the reserved symbol out

    t.bits.fill(0);
    for (int32_t n = 1; n <= 16; ++n)
        t.bits[size_t(n)] = static_cast<uint8_t>(bits[size_t(n)]);
    t.huffval.clear();
    // Ordered by the code sizes found above; where sizes over 16 were folded in, the symbols keep
    // that order and take their lengths from BITS.
    for (int32_t len = 1; len <= maxLen; ++len)
        for (int32_t s = 0; s <= 255; ++s)
            if (codesize[size_t(s)] == len)
                t.huffval.push_back(static_cast<uint8_t>(s));

    // Codes.
    t.len.fill(0);
    t.code.fill(0);
    int32_t total = 0;
    for (int32_t n = 1; n <= 16; ++n)
        total += t.bits[size_t(n)];
    if (total > 256 || total < 1 || total != int32_t(t.huffval.size())) {
        RaiseError("Bad Huffman Table");
        return false;
    }
    uint32_t code = 0;
    size_t k = 0;
    std::array<bool, 256> seen{};
    for (int32_t len = 1; len <= 16; ++len) {
        for (int32_t n = 0; n < t.bits[size_t(len)]; ++n) {
            const uint8_t sym = t.huffval[k++];
            if ((isDC && sym > 11) || seen[sym]) {
                RaiseError("Bad Huffman Table");
                return false;
            }
            seen[sym] = true;
            t.len[sym] = static_cast<uint8_t>(len);
            t.code[sym] = static_cast<uint16_t>(code);
            ++code;
        }
        if (code >= (1u << len)) { // the next code must stay below 2^len
            RaiseError("Bad Huffman Table");
            return false;
        }
        code <<= 1;
    }
    return true;
}

bool clsJPG::SaveJPG(const QString &FileName) {
    try {
        const int32_t nc = ComponentCount();
        const int32_t bx = (m_FrameW + 7) / 8, by = (m_FrameH + 7) / 8;
        if (!m_PlanesValid || nc < 1 || m_FrameW < 1 || m_FrameH < 1 || m_FrameW > 65535 ||
            m_FrameH > 65535 || bx != m_PlaneBlocksX || by != m_PlaneBlocksY)
            return false;
        const size_t blocks = size_t(bx) * size_t(by);
        if (!m_Packed || m_PackedSize < blocks * size_t(nc) * 3 || m_PackedSize > m_PackedCapacity)
            return false;

        // 1. The symbol counts of the planes (taken block by block as they were sampled).
        const auto &dcCount = m_DcCount;
        const auto &acCount = m_AcCount;
        const int tables = nc == 1 ? 1 : 2;
        HuffTable dc[2], ac[2];
        int64_t estimateBits = 0;
        for (int t = 0; t < tables; ++t) {
            if (!BuildHuffTable(dcCount[t], true, dc[t]) || !BuildHuffTable(acCount[t], false, ac[t]))
                return false;
            for (int s = 0; s < 256; ++s) {
                estimateBits += dcCount[t][s] * (dc[t].len[s] + s);
                estimateBits += acCount[t][s] * (ac[t].len[s] + (s & 15));
            }
        }
        const int64_t estimate = (estimateBits + 7) / 8;

        // 2. The output buffer, sized once.
        // The comment in the Windows-1252 code page, one byte a character ('?' for those it lacks).
        const QByteArray commentBytes = sys::ToCp1252(m_Comment);
        const std::span<const uint8_t> comment(reinterpret_cast<const uint8_t *>(commentBytes.constData()),
                                               size_t(commentBytes.size()));
        const int64_t room =
            int64_t(num::RoundHalfEven(1.3 * double(estimate) + 1000.0 + double(m_Comment.size())));
        ClearUp();
        io::ByteWriter w;

        // 3. Segments.
        w.u16be(0xFFD8); // SOI
        w.u16be(0xFFE0); // APP0
        w.u16be(16);
        w.text(std::string("JFIF", 4));
        w.u8(0);
        w.u16be(0x0101);
        w.u8(0);
        w.u16be(1);
        w.u16be(1);
        w.u8(0);
        w.u8(0);
        if (!comment.empty()) {
            w.u16be(0xFFFE);
            w.u16be(static_cast<uint16_t>(comment.size() + 2));
            w.bytes(comment);
        }
        for (int t = 0; t < tables; ++t) {
            w.u16be(0xFFDB);
            w.u16be(0x43);
            w.u8(static_cast<uint8_t>(t));
            for (int i = 0; i < 64; ++i) {
                if (m_Quant[t][i] > 255) {
                    RaiseError("Illegal precission in Quantization Table");
                    return false;
                }
                w.u8(static_cast<uint8_t>(m_Quant[t][i]));
            }
        }
        w.u16be(0xFFC0); // SOF0
        w.u16be(static_cast<uint16_t>(8 + 3 * nc));
        w.u8(static_cast<uint8_t>(m_Precision));
        w.u16be(static_cast<uint16_t>(m_FrameH));
        w.u16be(static_cast<uint16_t>(m_FrameW));
        w.u8(static_cast<uint8_t>(nc));
        for (int32_t ci = 0; ci < nc; ++ci) {
            w.u8(m_Comp[size_t(ci)].id);
            w.u8(0x11);
            w.u8(m_Comp[size_t(ci)].quantTable);
        }
        auto writeDHT = [&w](const HuffTable &t, uint8_t classAndNumber) {
            w.u16be(0xFFC4);
            w.u16be(static_cast<uint16_t>(19 + t.huffval.size()));
            w.u8(classAndNumber);
            for (int n = 1; n <= 16; ++n)
                w.u8(t.bits[size_t(n)]);
            w.bytes(t.huffval);
        };
        for (int t = 0; t < tables; ++t) {
            writeDHT(dc[t], static_cast<uint8_t>(t));
            writeDHT(ac[t], static_cast<uint8_t>(0x10 + t));
        }
        w.u16be(0xFFDA); // SOS
        w.u16be(static_cast<uint16_t>(6 + 2 * nc));
        w.u8(static_cast<uint8_t>(nc));
        for (int32_t ci = 0; ci < nc; ++ci) {
            w.u8(m_Comp[size_t(ci)].id);
            w.u8(ci == 0 ? 0x00 : 0x11);
        }
        w.u8(0x00);
        w.u8(0x3F);
        w.u8(0x00);

        // The entropy-coded data: MCUs of one block per component, in raster order.
        {
            // The segments so far, then the scan, go into the output buffer, sized once.
            const size_t start = w.size();
            if (int64_t(start) + 2 > room + 1)
                return false; // the segments alone outgrew it
            const size_t size = size_t(room) + 1;
            m_Out = LargeMemory<uint8_t>(static_cast<uint8_t *>(AllocLarge(size)));
            std::memcpy(m_Out.get(), w.buffer().data(), start);
            uint8_t *const buf = m_Out.get();
            BitWriter bw(buf, size, start);
            // Each symbol's code and length in one entry (code << 8 | length), per table.
            std::array<std::array<uint32_t, 256>, 2> dcCode{}, acCode{};
            for (int t = 0; t < tables; ++t)
                for (int sym = 0; sym < 256; ++sym) {
                    dcCode[size_t(t)][size_t(sym)] = uint32_t(dc[t].code[size_t(sym)]) << 8 | dc[t].len[size_t(sym)];
                    acCode[size_t(t)][size_t(sym)] = uint32_t(ac[t].code[size_t(sym)]) << 8 | ac[t].len[size_t(sym)];
                }
            const uint8_t *rec = m_Packed.get();
            for (size_t b = 0; b < blocks; ++b) {
                for (int32_t ci = 0; ci < nc; ++ci) {
                    const uint32_t *hd = dcCode[ci == 0 ? 0 : 1].data();
                    const uint32_t *ha = acCode[ci == 0 ? 0 : 1].data();
                    const int32_t symbols = rec[0], s = rec[1];
                    // The code, then the low s bits of the difference.
                    const uint32_t d = hd[s];
                    bw.put((d >> 8 << s) | ReadExtraBits(rec + 2, s), int32_t(d & 0xFF) + s);
                    rec += 2 + ExtraBytes(s);
                    for (int32_t n = 0; n < symbols; ++n) {
                        const uint8_t sym = rec[0];
                        const int32_t sz = sym & 15;
                        const uint32_t a = ha[sym];
                        bw.put((a >> 8 << sz) | ReadExtraBits(rec + 1, sz), int32_t(a & 0xFF) + sz);
                        rec += 1 + ExtraBytes(sz);
                    }
                }
            }
            if (rec != m_Packed.get() + m_PackedSize)
                return false; // the records do not fill what the sampling wrote
            bw.flush();
            m_OutSize = std::min(bw.pos(), size);
            if (bw.overflowed() || bw.pos() + 2 > size)
                return false;        // the stream outgrew the buffer
            buf[m_OutSize++] = 0xFF; // EOI
            buf[m_OutSize++] = 0xD9;
        }

        // 4. The file, in one write.
        if (!sys::WriteFileAtomic(FileName, std::span<const uint8_t>(m_Out.get(), m_OutSize)))
            return false;
        ClearUp();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

void clsJPG::ClearUp() {
    m_Out.reset();
    m_OutSize = 0;
}
