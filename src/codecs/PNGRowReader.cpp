// The PNG image data inflated a row at a time, and the four row filters undone.
//
// The filters of pixels of 3, 4, 6 and 8 bytes are undone a whole pixel at a time in SSE2 registers
// (each byte of a pixel in its own lane), which leaves the chain from one pixel to the next as short
// as the filter allows; Up works on 16 bytes at a time; pixels of 1 and 2 bytes go byte by byte.
#include "codecs/PNGRowReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#define QUILLORA_PNG_SSE2 1
#include <emmintrin.h>
#endif

namespace {

// The stream header the data are read with.
constexpr uint8_t kStreamHeader[2] = {0x78, 0x9C};

#if QUILLORA_PNG_SSE2
// N bytes of a pixel in the low byte lanes, or widened to one 16-bit lane a byte. The bytes are put
// together in a general register (a copy through memory of a size the vector load does not match
// would stall the load behind the stores).
template <int N> inline __m128i LoadBytes(const uint8_t *p) {
    static_assert(N == 3 || N == 4 || N == 6 || N == 8);
    if constexpr (N == 8) {
        int64_t v;
        std::memcpy(&v, p, 8);
        return _mm_cvtsi64_si128(v);
    } else if constexpr (N == 6) {
        uint32_t lo;
        uint16_t hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 2);
        return _mm_cvtsi64_si128(int64_t(uint64_t(lo) | uint64_t(hi) << 32));
    } else if constexpr (N == 4) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(v);
    } else {
        uint16_t lo;
        std::memcpy(&lo, p, 2);
        return _mm_cvtsi32_si128(int32_t(uint32_t(lo) | uint32_t(p[2]) << 16));
    }
}
template <int N> inline void StoreBytes(uint8_t *p, __m128i v) {
    if constexpr (N == 8) {
        const int64_t u = _mm_cvtsi128_si64(v);
        std::memcpy(p, &u, 8);
    } else if constexpr (N == 6) {
        const uint64_t u = uint64_t(_mm_cvtsi128_si64(v));
        const uint32_t lo = uint32_t(u);
        const uint16_t hi = uint16_t(u >> 32);
        std::memcpy(p, &lo, 4);
        std::memcpy(p + 4, &hi, 2);
    } else if constexpr (N == 4) {
        const int32_t u = _mm_cvtsi128_si32(v);
        std::memcpy(p, &u, 4);
    } else {
        const uint32_t u = uint32_t(_mm_cvtsi128_si32(v));
        const uint16_t lo = uint16_t(u);
        std::memcpy(p, &lo, 2);
        p[2] = uint8_t(u >> 16);
    }
}
template <int N> inline __m128i LoadWide(const uint8_t *p) {
    return _mm_unpacklo_epi8(LoadBytes<N>(p), _mm_setzero_si128());
}
template <int N> inline void StoreWide(uint8_t *p, __m128i v) {
    StoreBytes<N>(p, _mm_packus_epi16(v, v));
}
inline __m128i Abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// Each kernel starts after the first pixel, which the caller has written to dst.
template <int N> void SubPixels(uint8_t *dst, const uint8_t *src, size_t len) {
    __m128i a = LoadBytes<N>(dst);
    for (size_t j = N; j < len; j += N) {
        a = _mm_add_epi8(a, LoadBytes<N>(src + j));
        StoreBytes<N>(dst + j, a);
    }
}

template <int N> void AveragePixels(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len) {
    __m128i a = LoadWide<N>(dst);
    for (size_t j = N; j < len; j += N) {
        const __m128i b = LoadWide<N>(prev + j), x = LoadWide<N>(src + j);
        // x + floor((a + b) / 2); every lane's high byte stays 0
        a = _mm_add_epi8(x, _mm_srli_epi16(_mm_add_epi16(a, b), 1));
        StoreWide<N>(dst + j, a);
    }
}

// The Paeth predictor a pixel at a time, in 16-bit lanes. What does not depend on the pixel to the
// left (a) is worked out first; from a on, only its distances, three comparisons and two selections
// remain before the next pixel can start.
template <int N> void PaethPixels(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len) {
    __m128i a = LoadWide<N>(dst);
    __m128i c = LoadWide<N>(prev);
    for (size_t j = N; j < len; j += N) {
        const __m128i b = LoadWide<N>(prev + j), x = LoadWide<N>(src + j);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i pa = Abs16(bc);
        const __m128i xb = _mm_add_epi8(x, b), xc = _mm_add_epi8(x, c);
        const __m128i xbXorXc = _mm_xor_si128(xb, xc);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pb = Abs16(ac);
        const __m128i pc = Abs16(_mm_add_epi16(bc, ac));
        // not a when pa > pb or pa > pc; then c when pb > pc, else b
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i useC = _mm_cmpgt_epi16(pb, pc);
        const __m128i xbc = _mm_xor_si128(xb, _mm_and_si128(xbXorXc, useC));
        const __m128i xa = _mm_add_epi8(x, a);
        a = _mm_or_si128(_mm_andnot_si128(notA, xa), _mm_and_si128(notA, xbc));
        StoreWide<N>(dst + j, a);
        c = b;
    }
}

// The kernel K for whole pixels of bpp bytes; False where none applies.
template <template <int> class K, typename... Args> bool ForPixelSize(int32_t bpp, size_t len, Args... args) {
    if (len % size_t(bpp) != 0)
        return false;
    switch (bpp) {
    case 3:
        return K<3>::Run(args...), true;
    case 4:
        return K<4>::Run(args...), true;
    case 6:
        return K<6>::Run(args...), true;
    case 8:
        return K<8>::Run(args...), true;
    default:
        return false;
    }
}
template <int N> struct Sub {
    static void Run(uint8_t *d, const uint8_t *s, size_t n) { SubPixels<N>(d, s, n); }
};
template <int N> struct Average {
    static void Run(uint8_t *d, const uint8_t *s, const uint8_t *p, size_t n) {
        AveragePixels<N>(d, s, p, n);
    }
};
template <int N> struct PaethK {
    static void Run(uint8_t *d, const uint8_t *s, const uint8_t *p, size_t n) { PaethPixels<N>(d, s, p, n); }
};
#endif

void UnfilterSubTo(uint8_t *dst, const uint8_t *src, size_t len, size_t bpp) {
    const size_t head = std::min(bpp, len);
    for (size_t j = 0; j < head; ++j)
        dst[j] = src[j];
#if QUILLORA_PNG_SSE2
    if (ForPixelSize<Sub>(int32_t(bpp), len, dst, src, len))
        return;
#endif
    for (size_t j = bpp; j < len; ++j)
        dst[j] = uint8_t(src[j] + dst[j - bpp]);
}

void UnfilterUpTo(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len) {
    size_t j = 0;
#if QUILLORA_PNG_SSE2
    // each block is read before it is written, so dst may lie before src
    for (; j + 16 <= len; j += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(prev + j));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + j), _mm_add_epi8(x, b));
    }
#endif
    for (; j < len; ++j)
        dst[j] = uint8_t(src[j] + prev[j]);
}

void UnfilterAverageTo(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len, size_t bpp) {
    const size_t head = std::min(bpp, len);
    for (size_t j = 0; j < head; ++j)
        dst[j] = uint8_t(src[j] + (prev[j] >> 1));
#if QUILLORA_PNG_SSE2
    if (ForPixelSize<Average>(int32_t(bpp), len, dst, src, prev, len))
        return;
#endif
    for (size_t j = bpp; j < len; ++j)
        dst[j] = uint8_t(src[j] + ((int32_t(dst[j - bpp]) + prev[j]) >> 1));
}

void UnfilterPaethTo(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len, size_t bpp) {
    const size_t head = std::min(bpp, len);
    for (size_t j = 0; j < head; ++j)
        dst[j] = uint8_t(src[j] + prev[j]);
#if QUILLORA_PNG_SSE2
    if (ForPixelSize<PaethK>(int32_t(bpp), len, dst, src, prev, len))
        return;
#endif
    for (size_t j = bpp; j < len; ++j)
        dst[j] = uint8_t(src[j] + PNGRowReader::Paeth(dst[j - bpp], prev[j], prev[j - bpp]));
}

} // namespace

void PNGRowReader::UnfilterRow(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len, int32_t bpp,
                               uint8_t inType) {
    const size_t d = size_t(std::max(bpp, 1));
    switch (inType) {
    case 1:
        UnfilterSubTo(dst, src, len, d);
        break;
    case 2:
        UnfilterUpTo(dst, src, prev, len);
        break;
    case 3:
        UnfilterAverageTo(dst, src, prev, len, d);
        break;
    case 4:
        UnfilterPaethTo(dst, src, prev, len, d);
        break;
    default:
        if (dst != src)
            std::memmove(dst, src, len);
        break;
    }
}

// ---- the stream --------------------------------------------------------------------------------------

PNGRowReader::PNGRowReader(std::span<const std::span<const uint8_t>> inChunks, size_t inRowBytes,
                           int32_t inPixelBytes)
    : m_Chunks(inChunks), m_RowBytes(inRowBytes), m_PixelBytes(std::max(inPixelBytes, 1)) {
    m_Open = inflateInit(&m_Zs) == Z_OK;
    m_Failed = !m_Open;
}

PNGRowReader::~PNGRowReader() {
    if (m_Open)
        inflateEnd(&m_Zs);
}

// Gives the inflater its next piece of input; False when there is none left.
bool PNGRowReader::Feed() {
    if (!m_HeaderFed) {
        m_HeaderFed = true;
        m_Zs.next_in = const_cast<Bytef *>(kStreamHeader);
        m_Zs.avail_in = 2;
        return true;
    }
    while (m_NextChunk < m_Chunks.size()) {
        std::span<const uint8_t> c = m_Chunks[m_NextChunk++];
        const size_t skip = std::min(m_HeaderLeft, c.size());
        m_HeaderLeft -= skip;
        c = c.subspan(skip);
        if (c.empty())
            continue;
        // chunks are shorter than 2^31 bytes, so one always fits
        m_Zs.next_in = const_cast<Bytef *>(c.data());
        m_Zs.avail_in = uInt(c.size());
        return true;
    }
    return false;
}

void PNGRowReader::Read(uint8_t *out, size_t n) {
    while (n > 0 && !m_Ended && !m_Failed) {
        if (m_Zs.avail_in == 0 && !Feed()) {
            m_Failed = true; // the data end before the stream does
            break;
        }
        const uInt want = uInt(std::min<size_t>(n, UINT_MAX));
        m_Zs.next_out = out;
        m_Zs.avail_out = want;
        const int rc = inflate(&m_Zs, Z_NO_FLUSH);
        const size_t got = want - m_Zs.avail_out;
        out += got;
        n -= got;
        if (rc == Z_STREAM_END)
            m_Ended = true;
        else if (rc == Z_BUF_ERROR ? m_Zs.avail_in != 0 : rc != Z_OK)
            m_Failed = true;
    }
    if (n > 0)
        std::memset(out, 0, n);
}

const uint8_t *PNGRowReader::NextRow() {
    if (m_Rows.empty()) {
        // [15 spare][filter type][row ... 16 spare] twice, the rows on 16-byte boundaries
        m_SlotBytes = (16 + m_RowBytes + 16 + 15) / 16 * 16;
        m_Rows.assign(2 * m_SlotBytes, 0);
        m_Current = 0;
    }
    uint8_t *slot = m_Rows.data() + size_t(m_Current) * m_SlotBytes;
    const uint8_t *prev = m_Rows.data() + size_t(1 - m_Current) * m_SlotBytes + 16;
    Read(slot + 15, m_RowBytes + 1);
    UnfilterRow(slot + 16, slot + 16, prev, m_RowBytes, m_PixelBytes, slot[15]);
    m_Current = 1 - m_Current;
    return slot + 16;
}

bool PNGRowReader::Finish() {
    // What is left may be the end of the last block and the check value only: inflate on without
    // room for output; more output than the image needs leaves the stream unfinished.
    uint8_t none = 0;
    while (!m_Ended && !m_Failed) {
        if (m_Zs.avail_in == 0 && !Feed())
            return false;
        m_Zs.next_out = &none;
        m_Zs.avail_out = 0;
        const int rc = inflate(&m_Zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            m_Ended = true;
        else if (rc != Z_OK && !(rc == Z_BUF_ERROR && m_Zs.avail_in == 0))
            return false;
    }
    return m_Ended && !m_Failed;
}
