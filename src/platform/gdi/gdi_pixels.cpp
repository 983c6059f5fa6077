// Pixel formats of the raster layer: allocation, reading and writing rows of native values, and the
// conversions between formats that the transfers use.
#include <sys/mman.h>
#include <cstdlib>
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <new>

namespace gdi::detail {

namespace {

// Stores bitmaps as packed rows and moves pixels between formats through one common form, a row of
// 32-bit native values. A native value is a palette index, a masked field set or a packed colour,
// depending on the bitmap. A transfer reads a row into native values, passes it through a
// converter built for that pair of bitmaps, and writes it back, optionally under a mask. The
// converter picks its cheapest method once, when built, so its source and destination must keep
// their format and colour tables while it is in use.
const RGBQUAD kMonoTable[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// A monochrome device bitmap gets a fixed black and white table in place of its own colours; other
// bitmaps lend their own table, which stays valid only while that vector is unchanged.
const RGBQUAD *TableOf(const Bitmap &b, unsigned &n) {
    if (b.isMonoDDB()) {
        n = 2;
        return kMonoTable;
    }
    n = unsigned(b.colors.size());
    return b.colors.data();
}

// A field of a mask widened to 8 bits by repeating its bits.
inline uint32_t Expand(uint32_t v, uint32_t mask) {
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    uint32_t f = (v & mask) >> shift;
    // Fields wider than 8 bits keep just their top 8 bits.
    if (bits >= 8)
        return f >> (bits - 8);
    // Repeating the bits makes a full field reach 255 exactly, which a plain shift would not. For
    // a 5-bit field of 22, r becomes 22 and then 726 with 10 bits held; shifting out the 2 extra
    // bits gives 181.
    uint32_t r = 0;
    int have = 0;
    while (have < 8) {
        r = (r << bits) | f;
        have += bits;
    }
    return r >> (have - 8);
}

// An 8-bit channel into a field of a mask (the high bits kept).
inline uint32_t Pack(uint32_t v8, uint32_t mask) {
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    uint32_t f;
    if (bits <= 8) {
        f = v8 >> (8 - bits);
    } else {
        // The byte is repeated until the field is covered, then cut to size. For a 10-bit field,
        // 0x80 becomes 0x8080 with 16 bits held, and a shift by 6 gives 514.
        f = 0;
        int have = 0;
        while (have < bits) {
            f = (f << 8) | v8;
            have += 8;
        }
        f >>= (have - bits);
    }
    return (f << shift) & mask;
}

// The masks are held in the order red, green, blue.
inline uint32_t MaskedToRgb(const Bitmap &b, uint32_t v) {
    return (Expand(v, b.masks[0]) << 16) | (Expand(v, b.masks[1]) << 8) | Expand(v, b.masks[2]);
}
inline uint32_t RgbToMasked(const Bitmap &b, uint32_t rgb) {
    return Pack((rgb >> 16) & 0xFF, b.masks[0]) | Pack((rgb >> 8) & 0xFF, b.masks[1]) |
           Pack(rgb & 0xFF, b.masks[2]);
}

bool ValidMask(uint32_t m, int bpp) {
    if (m == 0)
        return false;
    if (bpp == 16 && (m >> 16))
        return false;
    // A run of ones plus one shares no bit with itself: 0x7C00 shifts down to 0x1F, and 0x1F &
    // 0x20 is 0. A mask such as 5 fails, since 5 & 6 is 4.
    uint32_t shifted = m >> std::countr_zero(m);
    return (shifted & (shifted + 1)) == 0; // contiguous
}

} // namespace

uint32_t Bitmap::indexRgb(uint32_t i) const {
    if (isMonoDDB())
        return (i & 1) ? 0xFFFFFF : 0;
    // An index beyond the table reads as black instead of running off the end.
    if (i >= colors.size())
        return 0;
    const RGBQUAD &q = colors[i];
    return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

namespace {
// Blocks of 8 MiB or more are mapped directly, in multiples of 2 MiB; smaller ones come from the
// heap.
constexpr size_t kMapThreshold = size_t(8) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
} // namespace

// A non-zero mapped length marks memory from mmap and is the length to unmap; zero means heap
// memory. Mixing the two releases would be invalid.
void BitsDeleter::operator()(uint8_t *p) const {
    if (!p) return;
    if (mapped) ::munmap(p, mapped);
    else std::free(p);
}

uint8_t *AllocBits(size_t size, bool zeroed, size_t &mapped) {
    mapped = 0;
    if (size >= kMapThreshold) {
        // Rounds up to whole 2 MiB units, so 9 MiB maps 10 MiB. The rounded length is what the
        // deleter must later receive.
        const size_t len = (size + kHugePage - 1) / kHugePage * kHugePage;
        // Anonymous mappings start zero-filled, so the zeroed argument matters only for the heap
        // path. If mapping fails, control falls through to the heap with mapped still 0.
        void *m = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            ::madvise(m, len, MADV_HUGEPAGE);
            mapped = len;
            return static_cast<uint8_t *>(m);
        }
    }
    // A request for zero bytes becomes one byte, so a null result means failure.
    return static_cast<uint8_t *>(zeroed ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1));
}

bool AllocBitmap(Bitmap &b, int32_t width, int32_t height, int bpp, bool topDown, bool isSection,
                 const uint32_t *masks, bool zeroed) {
    if (width <= 0 || height <= 0)
        return false;
    switch (bpp) {
    case 1:
        b.fmt = Fmt::Idx1;
        break;
    case 4:
        b.fmt = Fmt::Idx4;
        break;
    case 8:
        b.fmt = Fmt::Idx8;
        break;
    case 16:
        b.fmt = Fmt::Rgb16;
        break;
    case 24:
        b.fmt = Fmt::Rgb24;
        break;
    case 32:
        b.fmt = Fmt::Argb32;
        break;
    default:
        return false;
    }
    // Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 is 3
    // units, so 12 bytes. The width in bits is computed in 64 bits because it can exceed 32.
    int64_t stride = ((int64_t(width) * bpp + 31) / 32) * 4;
    int64_t size = stride * int64_t(height);
    if (stride > 0x7FFFFFFF || size > 0x7FFFFFFF)
        return false;
    b.masks[0] = b.masks[1] = b.masks[2] = 0;
    if (bpp == 16) {
        if (masks) {
            for (int i = 0; i < 3; ++i)
                if (!ValidMask(masks[i], 16))
                    return false;
            // Overlapping masks are refused, since two channels would then overwrite each other's
            // bits.
            if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
                return false;
            std::memcpy(b.masks, masks, sizeof b.masks);
        } else {
            b.masks[0] = 0x7C00, b.masks[1] = 0x03E0, b.masks[2] = 0x001F;
        }
    } else if (bpp == 32) {
        // The usual 8-8-8 layout stays Argb32, whose values are passed through whole, including
        // the top byte. Other masks switch to Masked32, where each channel is unpacked and packed
        // by its mask.
        if (masks && !(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)) {
            for (int i = 0; i < 3; ++i)
                if (!ValidMask(masks[i], 32))
                    return false;
            if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
                return false;
            std::memcpy(b.masks, masks, sizeof b.masks);
            b.fmt = Fmt::Masked32;
        } else {
            b.masks[0] = 0xFF0000, b.masks[1] = 0xFF00, b.masks[2] = 0xFF;
        }
    }
    size_t mapped = 0;
    uint8_t *p = AllocBits(size_t(size), zeroed, mapped);
    if (!p)
        return false;
    // The old pixel memory is released only here, once the new block exists; a failed call leaves
    // it in place.
    b.mem = std::unique_ptr<uint8_t[], BitsDeleter>(p, BitsDeleter{mapped});
    b.size = size_t(size);
    b.width = width;
    b.height = height;
    b.bpp = bpp;
    b.stride = int32_t(stride);
    b.topDown = topDown;
    b.isSection = isSection;
    b.colors.clear();
    // Only sections carry their own table, with one entry for each possible index: 2, 16 or 256.
    if (isSection && bpp <= 8)
        b.colors.assign(size_t(1) << bpp, RGBQUAD{});
    return true;
}

bool AllocLike(Bitmap &b, const Bitmap &like, int32_t width, int32_t height, bool zeroed) {
    // Masks are passed on for 16-bit bitmaps in particular, because without them the copy would
    // fall back to 5-5-5 and read its pixels differently.
    const bool customMasks = like.bpp == 16 || like.fmt == Fmt::Masked32;
    if (!AllocBitmap(b, width, height, like.bpp, like.topDown, like.isSection,
                     customMasks ? like.masks : nullptr, zeroed))
        return false;
    b.bitfields = like.bitfields;
    b.colors = like.colors;
    return true;
}

// There is no range check: the row and the columns x to x + n - 1 must lie inside the bitmap, and
// out needs room for n values.
void ReadRow(const Bitmap &b, int32_t y, int32_t x, int32_t n, uint32_t *out) {
    const uint8_t *r = b.row(y);
    switch (b.bpp) {
    case 1:
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = x + i;
            // The leftmost pixel is the highest bit. Column 10 is in byte 1, and 7 - 2 gives a
            // shift of 5.
            out[i] = (r[c >> 3] >> (7 - (c & 7))) & 1;
        }
        break;
    case 4:
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = x + i;
            // Even columns sit in the high half of the byte, odd ones in the low half.
            out[i] = (c & 1) ? (r[c >> 1] & 0x0F) : (r[c >> 1] >> 4);
        }
        break;
    case 8:
        r += x;
        for (int32_t i = 0; i < n; ++i)
            out[i] = r[i];
        break;
    case 16:
        r += size_t(x) * 2;
        for (int32_t i = 0; i < n; ++i)
            out[i] = uint32_t(r[2 * i]) | (uint32_t(r[2 * i + 1]) << 8);
        break;
    case 24:
        r += size_t(x) * 3;
        for (int32_t i = 0; i < n; ++i, r += 3)
            out[i] = uint32_t(r[0]) | (uint32_t(r[1]) << 8) | (uint32_t(r[2]) << 16);
        break;
    case 32:
        std::memcpy(out, r + size_t(x) * 4, size_t(n) * 4);
        break;
    default:
        break;
    }
}

// A null mask writes the whole run. Otherwise a zero byte leaves that pixel untouched, and the
// mask is indexed from the start of the run, not by bitmap column. The range rules of ReadRow
// apply here too.
void WriteRow(Bitmap &b, int32_t y, int32_t x, int32_t n, const uint32_t *in, const uint8_t *mask) {
    uint8_t *r = b.row(y);
    switch (b.bpp) {
    case 1:
        for (int32_t i = 0; i < n; ++i) {
            if (mask && !mask[i])
                continue;
            int32_t c = x + i;
            // Several pixels share a byte at this depth, so only this one bit is changed and the
            // neighbours are kept.
            uint8_t bit = uint8_t(0x80 >> (c & 7));
            if (in[i] & 1)
                r[c >> 3] |= bit;
            else
                r[c >> 3] &= uint8_t(~bit);
        }
        break;
    case 4:
        for (int32_t i = 0; i < n; ++i) {
            if (mask && !mask[i])
                continue;
            int32_t c = x + i;
            uint8_t &byte = r[c >> 1];
            if (c & 1)
                byte = uint8_t((byte & 0xF0) | (in[i] & 0x0F));
            else
                byte = uint8_t((byte & 0x0F) | ((in[i] & 0x0F) << 4));
        }
        break;
    case 8:
        r += x;
        for (int32_t i = 0; i < n; ++i)
            if (!mask || mask[i])
                r[i] = uint8_t(in[i]);
        break;
    case 16:
        r += size_t(x) * 2;
        for (int32_t i = 0; i < n; ++i)
            if (!mask || mask[i])
                r[2 * i] = uint8_t(in[i]), r[2 * i + 1] = uint8_t(in[i] >> 8);
        break;
    case 24:
        r += size_t(x) * 3;
        for (int32_t i = 0; i < n; ++i, r += 3)
            if (!mask || mask[i])
                r[0] = uint8_t(in[i]), r[1] = uint8_t(in[i] >> 8), r[2] = uint8_t(in[i] >> 16);
        break;
    case 32:
        if (!mask) {
            std::memcpy(r + size_t(x) * 4, in, size_t(n) * 4);
        } else {
            r += size_t(x) * 4;
            for (int32_t i = 0; i < n; ++i)
                if (mask[i])
                    std::memcpy(r + 4 * size_t(i), in + i, 4);
        }
        break;
    default:
        break;
    }
}

uint32_t ReadPixel(const Bitmap &b, int32_t x, int32_t y) {
    uint32_t v = 0;
    ReadRow(b, y, x, 1, &v);
    return v;
}

void WritePixel(Bitmap &b, int32_t x, int32_t y, uint32_t v) {
    WriteRow(b, y, x, 1, &v);
}

// Compares squared RGB distance over the whole table. The strict comparison lets the lowest index
// win a tie, and an empty table gives 0.
uint32_t NearestIndex(const RGBQUAD *table, unsigned n, uint32_t rgb) {
    uint32_t best = 0, bestD = 0xFFFFFFFF;
    int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), bl = int(rgb & 0xFF);
    for (unsigned i = 0; i < n; ++i) {
        int dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = bl - table[i].rgbBlue;
        uint32_t d = uint32_t(dr * dr + dg * dg + db * db);
        if (d < bestD) {
            bestD = d, best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

NearestFinder::NearestFinder(const RGBQUAD *table, unsigned n) {
    sorted_.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        const RGBQUAD &q = table[i];
        // The entry keeps its original table position, because sorting moves it and the caller
        // needs the index in the unsorted table.
        sorted_.push_back(Entry{q.rgbRed + q.rgbGreen + q.rgbBlue, q.rgbRed, q.rgbGreen, q.rgbBlue, i});
    }
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Entry &a, const Entry &b) { return a.sum < b.sum; });
}

// Gives the same answer as NearestIndex without visiting the whole table. The squared difference
// of two channel sums is at most 3 times the squared distance, so entries sorted by sum can be cut
// off early. With a best of 100, a sum difference of 17 (289) is still examined, but 18 (324) is
// not.
uint32_t NearestFinder::find(uint32_t rgb) const {
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF), sum = r + g + b;
    const int n = int(sorted_.size());
    if (n == 0)
        return 0;
    // hi starts at the first entry whose sum is not below the target's and lo just before it, so
    // the likeliest candidates come first and best shrinks quickly.
    int hi = int(std::lower_bound(sorted_.begin(), sorted_.end(), sum,
                                  [](const Entry &e, int s) { return e.sum < s; }) -
                 sorted_.begin());
    int lo = hi - 1;
    int64_t best = int64_t(1) << 40; // above every real distance (3 x 255^2)
    uint32_t bestIdx = 0;
    auto consider = [&](const Entry &e) {
        const int dr = r - e.r, dg = g - e.g, db = b - e.b;
        const int64_t d = dr * dr + dg * dg + db * db;
        // The walk does not follow table order, so ties must be settled by index explicitly to
        // match NearestIndex.
        if (d < best || (d == best && e.index < bestIdx))
            best = d, bestIdx = e.index;
    };
    // walk outwards; a side stops once (sum difference)^2 > 3 x best (no entry there can be nearer
    // or equally near)
    while (lo >= 0 || hi < n) {
        bool moved = false;
        if (hi < n) {
            const int64_t ds = sorted_[size_t(hi)].sum - sum;
            if (ds * ds <= 3 * best) {
                consider(sorted_[size_t(hi)]);
                ++hi;
                moved = true;
            } else {
                // Sums only grow in this direction, so the entries beyond are ruled out as well
                // and this side is finished.
                hi = n;
            }
        }
        if (lo >= 0) {
            const int64_t ds = sum - sorted_[size_t(lo)].sum;
            if (ds * ds <= 3 * best) {
                consider(sorted_[size_t(lo)]);
                --lo;
                moved = true;
            } else {
                lo = -1;
            }
        }
        if (!moved)
            break;
    }
    return bestIdx;
}

// Only Argb32 can return a non-zero top byte; the other formats give plain 0x00RRGGBB.
uint32_t NativeToArgb(const Bitmap &b, uint32_t v) {
    switch (b.fmt) {
    case Fmt::Idx1:
    case Fmt::Idx4:
    case Fmt::Idx8:
        return b.indexRgb(v);
    case Fmt::Rgb16:
    case Fmt::Masked32:
        return MaskedToRgb(b, v);
    case Fmt::Rgb24:
        return v & 0xFFFFFF;
    case Fmt::Argb32:
        return v;
    }
    return 0;
}

uint32_t ArgbToNative(const Bitmap &b, uint32_t argb) {
    switch (b.fmt) {
    case Fmt::Idx1:
    case Fmt::Idx4:
    case Fmt::Idx8: {
        unsigned n;
        const RGBQUAD *t = TableOf(b, n);
        // This is a full table search for each call, acceptable for single colours; RowConverter
        // uses a sorted finder and a cache for rows.
        return NearestIndex(t, n, argb & 0xFFFFFF);
    }
    case Fmt::Rgb16:
    case Fmt::Masked32:
        return RgbToMasked(b, argb & 0xFFFFFF);
    case Fmt::Rgb24:
        return argb & 0xFFFFFF;
    case Fmt::Argb32:
        return argb;
    }
    return 0;
}

uint32_t NativeMask(const Bitmap &b) {
    switch (b.bpp) {
    case 1:
        return 1;
    case 4:
        return 0xF;
    case 8:
        return 0xFF;
    case 16:
        return 0xFFFF;
    case 24:
        return 0xFFFFFF;
    default:
        return 0xFFFFFFFF;
    }
}

uint32_t BrushColorToNative(const Bitmap &dst, COLORREF c) {
    return ArgbToNative(dst, ColorrefToRgb(ResolveColor(c)));
}

// ---- RowConverter ----------------------------------------------------------------------------

RowConverter::RowConverter(const Bitmap &src, const Bitmap &dst, const ConvColors &cc)
    : src_(src), dst_(dst) {
    // Stored without its top byte, since it is compared with colours that have theirs removed.
    srcBk_ = cc.srcBk & 0xFFFFFF;
    // Between two 1-bit bitmaps the bits are copied as they are, whatever the tables say, unless
    // nearest matching is asked for; then both tables must give the same two colours.
    if (src.bpp == 1 && dst.bpp == 1) {
        bool same = true;
        if (cc.monoByNearest)
            for (uint32_t i = 0; i < 2; ++i)
                same = same && src.indexRgb(i) == dst.indexRgb(i);
        if (same) {
            kind_ = Kind::Identity;
            return;
        }
    }
    // Equal tables mean equal indices, so no colour lookup is needed. The sizes are compared first
    // because memcmp reads the source's length from both tables.
    if (src.indexed() && dst.indexed() && src.bpp == dst.bpp && src.isSection && dst.isSection &&
        src.colors.size() == dst.colors.size() &&
        std::memcmp(src.colors.data(), dst.colors.data(), src.colors.size() * sizeof(RGBQUAD)) == 0) {
        kind_ = Kind::Identity;
        return;
    }
    // Native values can be copied only if their bits mean the same, so formats with masks must
    // also agree on the masks.
    if (src.fmt == dst.fmt) {
        if (src.fmt == Fmt::Rgb24 || src.fmt == Fmt::Argb32 ||
            ((src.fmt == Fmt::Rgb16 || src.fmt == Fmt::Masked32) &&
             std::memcmp(src.masks, dst.masks, sizeof src.masks) == 0)) {
            kind_ = Kind::Identity;
            return;
        }
    }
    if (src.indexed()) {
        kind_ = Kind::Lut;
        // An indexed source has at most 256 values, so each colour match is done once here and
        // rows need only a table lookup.
        unsigned n = 1u << src.bpp;
        lut_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            uint32_t colour;
            // A monochrome device bitmap has no colours of its own: set bits take the
            // destination's background colour and clear bits its text colour.
            if (src.isMonoDDB())
                colour = (i & 1) ? (cc.dstBk & 0xFFFFFF) : (cc.dstText & 0xFFFFFF);
            else
                colour = src.indexRgb(i);
            // Going to 1 bit, the source background becomes 1 and everything else 0, however close
            // another colour may be.
            if (dst.bpp == 1 && !cc.monoByNearest)
                lut_[i] = colour == srcBk_ ? 1u : 0u;
            else
                lut_[i] = colorToDst(colour);
        }
        return;
    }
    if (dst.bpp == 1 && !cc.monoByNearest) {
        kind_ = Kind::ToMono;
        return;
    }
    kind_ = Kind::General;
    if (dst.indexed()) {
        // Zeroed slots have bit 63 clear, which marks them as empty. The cache is filled only for
        // this kind, so a lookup table is built through the plain search instead.
        cache_.assign(16384, 0);
        static const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        finder_ = dst.isMonoDDB() ? NearestFinder(kMono, 2)
                                  : NearestFinder(dst.colors.data(), unsigned(dst.colors.size()));
    }
}

uint32_t RowConverter::colorToDst(uint32_t argb) {
    if (dst_.indexed()) {
        uint32_t rgb = argb & 0xFFFFFF;
        if (!cache_.empty()) {
            // Keeping the top 14 bits of the product gives a slot from 0 to 16383, matching the
            // cache size.
            uint32_t h = (rgb * 2654435761u) >> 18;
            uint64_t e = cache_[h];
            // Different colours can share a slot, so the stored colour has to match too; on a
            // mismatch the slot is overwritten.
            if ((e >> 63) && uint32_t((e >> 8) & 0xFFFFFF) == rgb)
                return uint32_t(e & 0xFF);
            uint32_t idx = finder_.find(rgb);
            // The index takes the low 8 bits, the colour the 24 above, and bit 63 marks the slot
            // as used: colour 0x123456 with index 7 is stored as 0x8000000012345607. Without that
            // mark, black with index 0 would look like an empty slot.
            cache_[h] = (1ull << 63) | (uint64_t(rgb) << 8) | idx;
            return idx;
        }
        return ArgbToNative(dst_, rgb);
    }
    return ArgbToNative(dst_, argb);
}

uint32_t RowConverter::one(uint32_t v) {
    uint32_t out;
    convert(&v, 1, &out);
    return out;
}

// Input and output may be the same buffer, since each value is read before its own position is
// written, but they must not overlap partly. Conversion can update the cache, so one converter
// must not run on two threads at once.
void RowConverter::convert(const uint32_t *in, int32_t n, uint32_t *out) {
    switch (kind_) {
    case Kind::Identity:
        if (in != out)
            std::memcpy(out, in, size_t(n) * 4);
        return;
    case Kind::Lut: {
        // The table size is a power of two, so this mask keeps stray high bits from indexing past
        // its end: 16 entries give 0xF.
        const uint32_t mask = uint32_t(lut_.size() - 1);
        for (int32_t i = 0; i < n; ++i)
            out[i] = lut_[in[i] & mask];
        return;
    }
    case Kind::ToMono:
        for (int32_t i = 0; i < n; ++i)
            out[i] = (NativeToArgb(src_, in[i]) & 0xFFFFFF) == srcBk_ ? 1u : 0u;
        return;
    case Kind::General:
        // A 24-bit native value already has the layout 0x00RRGGBB, so it can be copied unchanged
        // and the top byte ends up 0.
        if (src_.fmt == Fmt::Rgb24 && dst_.fmt == Fmt::Argb32) {
            if (in != out)
                std::memcpy(out, in, size_t(n) * 4);
            return;
        }
        if (src_.fmt == Fmt::Argb32 && dst_.fmt == Fmt::Rgb24) {
            for (int32_t i = 0; i < n; ++i)
                out[i] = in[i] & 0xFFFFFF;
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            uint32_t argb = NativeToArgb(src_, in[i]);
            if (src_.fmt != Fmt::Argb32)
                argb &= 0xFFFFFF;
            out[i] = colorToDst(argb);
        }
        return;
    }
}

} // namespace gdi::detail
