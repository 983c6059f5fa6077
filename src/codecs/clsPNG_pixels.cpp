// The PNG pixel conversion: unfiltered samples to the decoded bitmap, with the file's transparency
// kept as alpha, keyed on a colour or resolved against the background the caller's options choose;
// and what callers use afterwards (DrawPNG, getAlphaBytePNG, BytesPerScanline).
//
// The conversion reads the samples in place and writes each result once: the steps that the
// working buffer goes through (reduction of 16-bit samples, red and blue swapped, rows padded to
// the bitmap stride, compositing) are joined into one pass wherever nothing in between looks at
// the intermediate buffer, and a background of one plain colour is used as that colour rather than
// as a bitmap full of it. Images of 24 megapixels are converted without a copy of the samples.
#include "codecs/clsPNG.h"

#include "codecs/PNGRowReader.h"

#include "core/DIBViews.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {

// What CreateDIBFromArray needs as a colour table at 24 and 32 bits, where none is used.
const std::vector<uint8_t> kNoColorTable{0, 0, 0, 0};

// The weight of an alpha value in percent (0 at the threshold and below).
struct AlphaWeights {
    // The index is the alpha byte itself, so a lookup with a uint8_t cannot leave the 256 entries.
    int32_t p[256];
    explicit AlphaWeights(int32_t threshold) {
        // The division truncates, so with a threshold of 25 the step is abrupt: alpha 25 weighs 0,
        // alpha 26 weighs 2600 / 255 = 10, alpha 128 weighs 50 and alpha 254 weighs 99. Weights 1
        // to 9 do not occur at that threshold.
        for (int32_t a = 0; a < 256; ++a)
            p[a] = a > threshold ? a * 100 / 255 : 0;
    }
};

// Expects p from 0 to 100; the result is then a weighted mean that lies between f and b and fits a
// byte. It rounds down: f = 200 over b = 101 at p = 50 gives (5050 + 10000) / 100 = 150. The
// int32_t parameters hold the products, which a byte could not.
inline uint8_t BlendChannel(int32_t f, int32_t b, int32_t p) {
    return uint8_t(((100 - p) * b + p * f) / 100);
}

// One pixel over the background: a = 255 the pixel, a = 0 the background, else the weighted mix.
inline void BlendPixel(uint8_t *dst, uint8_t fb, uint8_t fg, uint8_t fr, uint8_t a, const uint8_t *bg,
                       const AlphaWeights &w) {
    // At a threshold of 25 the two end values would come out the same through the weights (100 and
    // 0); testing them first spares three divisions for what are often the bulk of the pixels.
    // BlendTable and this function must treat the ends alike, since AlphaComposer uses one or the
    // other depending on the background.
    if (a == 255) {
        dst[0] = fb, dst[1] = fg, dst[2] = fr;
    } else if (a == 0) {
        dst[0] = bg[0], dst[1] = bg[1], dst[2] = bg[2];
    } else {
        // Alphas from 1 up to the threshold have weight 0 here, so nearly transparent pixels show
        // the bare background.
        const int32_t p = w.p[a];
        dst[0] = BlendChannel(fb, bg[0], p);
        dst[1] = BlendChannel(fg, bg[1], p);
        dst[2] = BlendChannel(fr, bg[2], p);
    }
}

// The blend of every colour value over one background value, by alpha: table[a * 256 + f].
struct BlendTable {
    // 65536 bytes, one line of 256 colour values for each alpha.
    std::vector<uint8_t> t;
    // Applies the same three cases as BlendPixel, so a table lookup and a direct blend over the
    // same background value give the same byte.
    BlendTable(uint8_t bg, const AlphaWeights &w) : t(256 * 256) {
        for (int32_t a = 0; a < 256; ++a)
            for (int32_t f = 0; f < 256; ++f)
                t[size_t(a) * 256 + size_t(f)] = a == 255 ? uint8_t(f)
                                                 : a == 0 ? bg
                                                          : BlendChannel(f, bg, w.p[a]);
    }
    // Alpha comes first and the colour value second; both are bytes, so swapping them compiles and
    // quietly gives wrong colours.
    uint8_t operator()(uint8_t a, uint8_t f) const { return t[size_t(a) * 256 + f]; }
};

// A row of red, green, blue samples (s bytes each, the high byte first) to blue, green, red bytes.
void TrueColorRowToBGR(const uint8_t *f, uint8_t *d, int32_t inWidth, size_t s) {
    // With s = 2 a pixel is 6 bytes and the high bytes are at 0, 2 and 4; the low bytes are passed
    // over. Exactly 3 * inWidth bytes are written, so any padding at the end of the bitmap row
    // keeps what it held.
    for (int32_t x = 0; x < inWidth; ++x, f += 3 * s, d += 3)
        d[0] = f[2 * s], d[1] = f[s], d[2] = f[0];
}

} // namespace

// The conversion takes its row offsets in 8-bit and 24-bit output from here. NewImageBits compares
// the result with the stride of the real bitmap, because rows are written at these offsets without
// asking the bitmap again.
int32_t clsPNG::BytesPerScanline(int32_t inWidth, int16_t inBPP) {
    return num::StrideFor(inWidth, inBPP);
}

// ---- the working-buffer operations ---------------------------------------------------------------

std::vector<uint8_t> clsPNG::KeepHighBytes(const std::vector<uint8_t> &inBuf) {
    // Rounding up keeps the last byte of an odd-sized buffer as a high byte: 5 bytes give 3
    // results, read from 0, 2 and 4. The read index therefore stays inside inBuf.
    std::vector<uint8_t> out = NewBuffer((inBuf.size() + 1) / 2);
    for (size_t i = 0, j = 0; j < out.size(); ++j, i += 2)
        out[j] = inBuf[i];
    return out;
}

// Returns a reference to either src or scratch, without copying when the rows already fit. Both
// arguments must outlive the result, and a caller can compare addresses to learn which one it got.
// The padded copy is built apart and moved into scratch at the end.
const std::vector<uint8_t> &clsPNG::PadRowsToStride(const std::vector<uint8_t> &src,
                                                    std::vector<uint8_t> &scratch, int32_t inWidth,
                                                    int32_t inHeight, int32_t inColorType,
                                                    int32_t inDepth) const {
    // Four bytes a pixel fill a row to a 4-byte boundary at any width, so there is nothing to pad.
    if (inDepth == 32)
        return src;
    // The row length counts the filter byte that precedes each PNG row, and the unfiltered samples
    // no longer have it, hence the 1 taken off. A 24-bit bitmap corresponds to 8 bits a sample,
    // which is the depth the row length is asked for.
    const int32_t packed = BytesPerPNGRow(inWidth, inColorType, inDepth == 24 ? 8 : inDepth) - 1;
    const int32_t stride = BytesPerScanline(inWidth, int16_t(inDepth));
    // Five 8-bit grey pixels are 5 bytes packed but 8 at the stride and need the copy; eight
    // pixels are 8 in both and do not. A negative length means that there is no row to speak of.
    if (packed == stride || packed < 0)
        return src;
    std::vector<uint8_t> out = NewBuffer(size_t(stride) * size_t(inHeight));
    const size_t copy = size_t(std::min(packed, stride));
    for (int32_t y = 0; y < inHeight; ++y) {
        const size_t at = size_t(y) * size_t(packed);
        // A source that ends early is not an error: a last partial row is copied as far as it
        // goes, and later rows keep the zeros of the new buffer.
        if (at >= src.size())
            break;
        std::memcpy(out.data() + size_t(y) * size_t(stride), src.data() + at,
                    std::min(copy, src.size() - at));
    }
    scratch = std::move(out);
    return scratch;
}

void clsPNG::PadRowsToStride(std::vector<uint8_t> &buf, int32_t inWidth, int32_t inHeight,
                             int32_t inColorType, int32_t inDepth) const {
    // The buffer cannot serve as its own scratch target while it is being read, so a local one
    // takes the result. It replaces buf only if the address shows that a padded copy was made.
    std::vector<uint8_t> scratch;
    if (&PadRowsToStride(buf, scratch, inWidth, inHeight, inColorType, inDepth) == &scratch)
        buf = std::move(scratch);
}

// Unpacks four samples a byte into one byte each, at the 8-bit bitmap stride. The values stay 0 to
// 3 and are not scaled; the colour table or the palette gives them their meaning. src and out must
// be different vectors, as out is replaced before src is read.
void clsPNG::ExpandSamples2To8(const std::vector<uint8_t> &src, std::vector<uint8_t> &out, int32_t inWidth,
                               int32_t inHeight, int32_t inRowBytes) {
    // The filter byte is left out as in PadRowsToStride, and the clamp keeps a row length of 0
    // from wrapping round to a huge size_t.
    const size_t packed = size_t(std::max(inRowBytes - 1, 0));
    const int32_t stride = BytesPerScanline(inWidth, 8);
    out = NewBuffer(size_t(stride) * size_t(inHeight));
    for (int32_t y = 0; y < inHeight; ++y) {
        const size_t row = size_t(y) * packed;
        uint8_t *dst = out.data() + size_t(y) * size_t(stride);
        for (int32_t k = 0; k < inWidth; ++k) {
            const size_t at = row + size_t(k) / 4;
            // The first test keeps a row from running on into the samples of the next one, the
            // second stops at the end of the data. Either way the rest of the row stays 0.
            if (size_t(k) / 4 >= packed || at >= src.size())
                break;
            // The leftmost pixel sits in the highest bits: the byte 0x1B is 00 01 10 11 and gives
            // 0, 1, 2, 3 with shifts of 6, 4, 2 and 0.
            dst[k] = uint8_t((src[at] >> (2 * (3 - k % 4))) & 3);
        }
    }
}

// Walks the buffer as one unbroken run of triples, so the rows must not be padded yet. Five pixels
// padded from 15 to 16 bytes would put every triple of the second row one byte off.
void clsPNG::SwapRedBlue24(std::vector<uint8_t> &buf) {
    for (size_t i = 0; i + 3 <= buf.size(); i += 3)
        std::swap(buf[i], buf[i + 2]);
}

// Rows of 4-byte pixels have no padding, so the whole buffer can be taken as one run. The fourth
// byte, the alpha, stays in place.
void clsPNG::SwapRedBlue32(std::vector<uint8_t> &buf) {
    for (size_t i = 0; i + 4 <= buf.size(); i += 4)
        std::swap(buf[i], buf[i + 2]);
}

// Each pair of grey and alpha becomes four bytes, the grey repeated for blue, green and red. An
// odd byte left over at the end is dropped.
void clsPNG::GreyAlphaToBGRA(std::vector<uint8_t> &buf) {
    const size_t n = buf.size() / 2;
    std::vector<uint8_t> out = NewBuffer(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t g = buf[2 * i], a = buf[2 * i + 1];
        out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = g;
        out[4 * i + 3] = a;
    }
    buf = std::move(out);
}

// Turns packed blue, green, red pixels into 4-byte ones whose alpha is 0 where the key matches and
// 255 elsewhere. With a mask the colour is not compared at all; pixels beyond the mask's end count
// as opaque. The mask follows the order of the sample rows, so this has to run before FlipRows.
void clsPNG::KeyColorToAlpha(std::vector<uint8_t> &buf, const std::vector<uint8_t> *keyMask) const {
    const size_t n = buf.size() / 3;
    // The key colour holds red in its low byte and blue in bits 16 to 23: 0x0000FF is pure red and
    // gives kr = 255, kg = kb = 0.
    const uint8_t kb = uint8_t(m_TranspColor >> 16), kg = uint8_t(m_TranspColor >> 8),
                  kr = uint8_t(m_TranspColor);
    std::vector<uint8_t> out = NewBuffer(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = buf[3 * i], g = buf[3 * i + 1], r = buf[3 * i + 2];
        out[4 * i] = b;
        out[4 * i + 1] = g;
        out[4 * i + 2] = r;
        const bool key =
            keyMask ? (i < keyMask->size() && (*keyMask)[i] != 0) : (b == kb && g == kg && r == kr);
        out[4 * i + 3] = key ? 0 : 255;
    }
    buf = std::move(out);
}

// Reverses the order of the rows in place. The row length is in bytes and must match the current
// pixel size, such as 4 * width after KeyColorToAlpha.
void clsPNG::FlipRows(std::vector<uint8_t> &buf, int32_t inRowLength) {
    // Guards the division below against a length of zero.
    if (inRowLength < 1)
        return;
    const size_t len = size_t(inRowLength);
    const size_t rows = buf.size() / len;
    // Five rows swap 0 with 4 and 1 with 3, and the middle one stays. With no rows at all, bottom
    // must not become 0 - 1, which would wrap round in size_t and start the loop.
    for (size_t top = 0, bottom = rows ? rows - 1 : 0; top < bottom; ++top, --bottom)
        std::swap_ranges(buf.begin() + std::ptrdiff_t(top * len),
                         buf.begin() + std::ptrdiff_t((top + 1) * len),
                         buf.begin() + std::ptrdiff_t(bottom * len));
}

bool clsPNG::ExpandIndexedToBGRA(const uint8_t *src, size_t srcLen, size_t srcStride,
                                 std::vector<uint8_t> &out, int32_t inWidth, int32_t inHeight,
                                 int32_t inDepth) {
    // The new buffer is zeroed, which the other overload relies on for pixels that the source does
    // not reach.
    out = NewBuffer(size_t(inWidth) * size_t(inHeight) * 4);
    return ExpandIndexedToBGRA(src, srcLen, srcStride, out.data(), inWidth, inHeight, inDepth);
}

// Looks each index up in a table of ready pixels and writes 4 bytes for it, rows unpadded. out
// must hold inWidth * inHeight * 4 zeroed bytes. Returns false at the first index that has no
// palette entry, by which time earlier pixels are already written, so the caller has to discard
// the output. Data that ends early still returns true.
bool clsPNG::ExpandIndexedToBGRA(const uint8_t *src, size_t srcLen, size_t srcStride, uint8_t *out,
                                 int32_t inWidth, int32_t inHeight, int32_t inDepth) {
    const int32_t entries = int32_t(m_PaletteBytes.size() / 3);
    // Recorded as a side effect, also when the expansion then fails on an index.
    m_PaletteEntryCount = entries;
    // The palette as 4-byte pixels by index.
    uint32_t lut[256];
    for (int32_t i = 0; i < 256; ++i) {
        if (i < entries) {
            // A PNG may give alpha for just the first palette entries; the others are opaque.
            const uint8_t a = size_t(i) < m_EntryAlpha.size() ? m_EntryAlpha[size_t(i)] : 255;
            // The palette is stored red, green, blue and the bitmap wants blue first, so the outer
            // two change places. Copying the bytes into the integer keeps this order in memory
            // whatever the byte order of the machine.
            const uint8_t px[4] = {m_PaletteBytes[3 * size_t(i) + 2], m_PaletteBytes[3 * size_t(i) + 1],
                                   m_PaletteBytes[3 * size_t(i)], a};
            std::memcpy(&lut[i], px, 4);
        } else {
            lut[i] = 0;
        }
    }
    const int32_t perByte = 8 / inDepth;
    const int32_t mask = (1 << inDepth) - 1;
    for (int32_t y = 0; y < inHeight; ++y) {
        const size_t rowStart = size_t(y) * srcStride;
        if (rowStart >= srcLen)
            break; // the source ends: the other pixels stay 0
        uint8_t *dst = out + size_t(y) * size_t(inWidth) * 4;
        if (inDepth == 8) {
            // A last row that is cut short is expanded as far as it goes.
            const size_t n = std::min(size_t(inWidth), srcLen - rowStart);
            const uint8_t *s = src + rowStart;
            for (size_t x = 0; x < n; ++x) {
                const uint8_t idx = s[x];
                // Checked for each pixel, because the palette may have fewer entries than the
                // depth can address.
                if (idx >= entries)
                    return false;
                std::memcpy(dst + 4 * x, &lut[idx], 4);
            }
            // A row came up short, so the source is used up and no later row can have data.
            if (n < size_t(inWidth))
                break;
        } else {
            for (int32_t x = 0; x < inWidth; ++x) {
                const size_t at = rowStart + size_t(x / perByte);
                if (at >= srcLen)
                    return true;
                // Pixels are packed from the high bits down. At 4 bits, pixel 2 is in byte 1 with
                // a shift of 8 - 4 * 1 = 4, and pixel 3 is in the same byte with a shift of 0.
                const int32_t shift = 8 - inDepth * (x % perByte + 1);
                const int32_t idx = (src[at] >> shift) & mask;
                if (idx >= entries)
                    return false;
                std::memcpy(dst + 4 * size_t(x), &lut[idx], 4);
            }
        }
    }
    return true;
}

// Builds an even ramp from black to white, as 3-byte palette entries or as 4-byte colour table
// entries whose last byte is 0. Depth 16 gives the same 256 levels as depth 8, which suits samples
// already cut to their high bytes.
std::vector<uint8_t> clsPNG::MakeGreyRamp(int32_t inDepth, bool inAsColorTable) {
    const int32_t n = inDepth >= 8 ? 256 : (1 << inDepth);
    // For the depths 1, 2, 4 and 8 the division is exact: steps of 255, 85, 17 and 1. The last
    // entry is therefore 255, and entry 5 at 4 bits is 85.
    const int32_t s = num::CLng(255.0 / double(n - 1));
    std::vector<uint8_t> out(size_t(n) * (inAsColorTable ? 4 : 3), 0);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t g = uint8_t((i * s) % 256);
        if (inAsColorTable) {
            out[4 * size_t(i)] = out[4 * size_t(i) + 1] = out[4 * size_t(i) + 2] = g;
        } else {
            out[3 * size_t(i)] = out[3 * size_t(i) + 1] = out[3 * size_t(i) + 2] = g;
        }
    }
    return out;
}

// Two 4-byte entries, black for sample 0 and white for sample 1. The levels are those of
// MakeGreyRamp at depth 1; the fourth byte of white is 255 here.
std::vector<uint8_t> clsPNG::MakeMonoColorTable() {
    return {0, 0, 0, 0, 255, 255, 255, 255};
}

// ---- the background --------------------------------------------------------------------------------

void clsPNG::MakeBackgroundDIB(int32_t inWidth, int32_t inHeight) {
    // The old bitmap goes first, so if the owner's image is chosen but has no bitmap, the member
    // ends up empty instead of keeping an earlier background.
    m_BkgdDIB.ClearUp();
    // The order of the tests is the order of precedence: the owner's colour, then the file's
    // colour when neither pattern nor image is asked for, then the pattern, then the image.
    // PrepareBackground repeats the conditions for the plain fills, so a change here has to be
    // made there too.
    if (m_UseOwnerBkgdColor) {
        m_BkgdDIB.CreateBlankDIB(inWidth, inHeight, 32, m_BKGDColorToUse);
    } else if (!m_UseOwnerBkgdPattern && !m_UseOwnerBkgdImage) {
        // A negative chunk colour means that the file gave none, and the general colour is used in
        // its place.
        m_BkgdDIB.CreateBlankDIB(inWidth, inHeight, 32,
                                 m_BKGDchunkColorPerFile >= 0 ? m_BKGDchunkColorPerFile : m_BKGDColorToUse);
    } else if (m_UseOwnerBkgdPattern) {
        m_BkgdDIB.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF);
        // The pattern is drawn only if something can show it. This reads m_HasAlpha, so the alpha
        // must have been classified before the background is made; otherwise the result is plain
        // white.
        if (m_HasAlpha || m_HasTranspColor) {
            if (m_PatternSeedDIB.DIBhDIB())
                TileDIB(m_BkgdDIB, m_PatternSeedDIB);
            else
                m_BkgdDIB.DrawChessBoard(m_BkgdDIB, m_PatternSize, m_PatternColor, m_PatternColorBase);
        }
    } else if (m_OwnerBkgdDIB.DIBhDIB()) {
        m_BkgdDIB.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF);
        // The owner's image is copied at its own size from its top left corner, neither stretched
        // nor tiled.
        gdi::BitBlt(m_BkgdDIB.DIBhDC(), 0, 0, inWidth, inHeight, m_OwnerBkgdDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
}

// Settles what the blending reads: one colour, or a view of a 32-bit bitmap of exactly the image's
// size. The view points into the memory of m_BkgdDIB and is good until that bitmap is cleared,
// which is why callers do so after the last row.
clsPNG::Background clsPNG::PrepareBackground(int32_t inWidth, int32_t inHeight) {
    Background bg;
    // The fills of MakeBackgroundDIB that give one colour everywhere, as the fill paints it.
    int64_t plain = -1;
    // Mirrors the choices in MakeBackgroundDIB, so that a background of a single colour needs no
    // bitmap of width * height * 4 bytes.
    if (m_UseOwnerBkgdColor)
        plain = m_BKGDColorToUse;
    else if (!m_UseOwnerBkgdPattern && !m_UseOwnerBkgdImage)
        plain = m_BKGDchunkColorPerFile >= 0 ? m_BKGDchunkColorPerFile : m_BKGDColorToUse;
    else if (m_UseOwnerBkgdPattern && !m_HasAlpha && !m_HasTranspColor)
        plain = 0xFFFFFF;
    if (plain != -1 || (m_UseOwnerBkgdImage && !m_OwnerBkgdDIB.DIBhDIB())) {
        m_BkgdDIB.ClearUp();
        if (plain != -1) {
            const gdi::COLORREF c = gdi::ResolveColor(gdi::COLORREF(uint32_t(plain)));
            bg.r = gdi::GetRValue(c), bg.g = gdi::GetGValue(c), bg.b = gdi::GetBValue(c);
        }
        return bg; // an empty background is black
    }
    MakeBackgroundDIB(inWidth, inHeight);
    // The blending reads 4 bytes a pixel for the full width and height without further bounds
    // checks, so a view of another depth or size is not accepted. In that case the background
    // stays the plain one it started as.
    if (m_BkgdDIB.DIBhDIB() && gdi::GetBitmapView(m_BkgdDIB.DIBhDIB(), bg.view) && bg.view.bpp == 32 &&
        bg.view.width == inWidth && bg.view.height == inHeight && bg.view.bits)
        bg.plain = false;
    return bg;
}

// True when the alpha bytes of 4-byte pixels vary: some value is between 0 and 255, or both ends
// occur. A buffer that is all 0, all 255 or empty gives false. The scan stops as soon as the
// answer is known.
bool clsPNG::ClassifyAlpha(const std::vector<uint8_t> &buf) {
    bool seen0 = false, seen255 = false;
    for (size_t i = 3; i < buf.size(); i += 4) {
        const uint8_t a = buf[i];
        if (a == 0) {
            if (seen255)
                return true;
            seen0 = true;
        } else if (a == 255) {
            if (seen0)
                return true;
            seen255 = true;
        } else {
            return true;
        }
    }
    return false;
}

// The alpha classification on the samples themselves (the high byte of 16-bit alpha samples).
bool clsPNG::ClassifySampleAlpha() const {
    const size_t px = size_t(BytesPerPixel());
    // Alpha is the last sample of a pixel. RGBA at 8 bits has 4 bytes with alpha at 3; at 16 bits
    // it has 8 bytes with alpha's high byte at 6.
    const size_t off = px - (m_BitDepth == 16 ? 2 : 1);
    // Truncated data is classified by the whole pixels that are there.
    const size_t n = std::min(size_t(m_Width) * size_t(m_Height), m_SampleBuffer.size() / px);
    bool seen0 = false, seen255 = false;
    const uint8_t *s = m_SampleBuffer.data() + off;
    for (size_t i = 0; i < n; ++i, s += px) {
        const uint8_t a = *s;
        if (a == 0) {
            if (seen255)
                return true;
            seen0 = true;
        } else if (a == 255) {
            if (seen0)
                return true;
            seen255 = true;
        } else {
            return true;
        }
    }
    return false;
}

// Takes packed blue, green, red, alpha pixels and replaces buf with 3-byte pixels at the 24-bit
// stride. inBottomUp tells how the rows of buf are ordered; they keep that order in the result,
// and it serves to find the matching background line.
void clsPNG::BlendOverBackground(std::vector<uint8_t> &buf, int32_t inWidth, int32_t inHeight,
                                 int32_t inThreshold, bool inBottomUp, const Background &inBg) {
    const AlphaWeights weights(inThreshold);
    const int32_t stride = BytesPerScanline(inWidth, 24);
    std::vector<uint8_t> out = NewBuffer(size_t(stride) * size_t(inHeight));
    const size_t srcRow = size_t(inWidth) * 4;
    const uint8_t plain[3] = {inBg.b, inBg.g, inBg.r};
    for (int32_t i = 0; i < inHeight; ++i) {
        // Rows missing from the buffer are left zero, which is black, and get no background.
        if ((size_t(i) + 1) * srcRow > buf.size())
            break;
        // The background's top line lies under the image's top line.
        const int32_t imageRow = inBottomUp ? inHeight - 1 - i : i;
        const uint8_t *bgRow = nullptr;
        if (!inBg.plain) {
            // Two changes of direction can cancel out: with 100 rows, both image and background
            // bottom-up, buffer row 0 is image row 99 and lies over memory row 0 of the
            // background.
            const int32_t memRow = inBg.view.topDown ? imageRow : inHeight - 1 - imageRow;
            bgRow = inBg.view.bits + size_t(memRow) * size_t(inBg.view.stride);
        }
        const uint8_t *f = buf.data() + size_t(i) * srcRow;
        uint8_t *dst = out.data() + size_t(i) * size_t(stride);
        for (int32_t x = 0; x < inWidth; ++x, f += 4, dst += 3)
            BlendPixel(dst, f[0], f[1], f[2], f[3], bgRow ? bgRow + 4 * size_t(x) : plain, weights);
    }
    buf = std::move(out);
}

// Grey and alpha or RGBA sample rows (the high byte first at 16 bits) to composited 3-byte rows:
// over the background, or with a null background (transparency suspended) every pixel opaque, the
// fully transparent ones in the owner's colour if asked.
class clsPNG::AlphaComposer {
public:
    // Everything the rows have in common is settled once here. The object keeps a pointer to the
    // view inside inBg, so inBg must live as long as the composer does. A null inBg means
    // suspended transparency, and the owner's colour is considered in that case alone.
    AlphaComposer(const clsPNG &png, const Background *inBg)
        : W(png.m_Width), H(png.m_Height), s(png.m_BitDepth == 16 ? 2 : 1), grey(png.m_ColorType == 4),
          px(s * (grey ? 2 : 4)), suspended(inBg == nullptr),
          ownerColor(suspended && png.m_UseOwnerBkgdColor), own{uint8_t(png.m_BKGDColorToUse >> 16),
                                                                uint8_t(png.m_BKGDColorToUse >> 8),
                                                                uint8_t(png.m_BKGDColorToUse)},
          plain{inBg ? inBg->b : uint8_t(0), inBg ? inBg->g : uint8_t(0), inBg ? inBg->r : uint8_t(0)},
          weights(25), bg(inBg && !inBg->plain ? &inBg->view : nullptr) {
        // Building a table costs 65536 entries, and a channel with the same background value as an
        // earlier one copies that table. Over any grey, such as white or black, the blend is
        // computed once for all three channels.
        if (inBg && inBg->plain) {
            // Over one colour every result comes from a table of alpha and colour value.
            tb.emplace(plain[0], weights);
            tg.emplace(plain[1] == plain[0] ? *tb : BlendTable(plain[1], weights));
            tr.emplace(plain[2] == plain[0]   ? *tb
                       : plain[2] == plain[1] ? *tg
                                              : BlendTable(plain[2], weights));
        }
    }

    // f: the samples of image row y; dst: its 3-byte pixels.
    void Row(const uint8_t *f, uint8_t *dst, int32_t y) const {
        // The tables exist exactly when the background is plain, and then the position of the row
        // does not matter.
        if (tb) {
            if (grey) {
                for (int32_t x = 0; x < W; ++x, f += px, dst += 3) {
                    // Alpha follows the grey sample, 1 byte on at 8 bits and 2 at 16, so f[s] is
                    // its high byte in both cases.
                    const uint8_t a = f[s];
                    dst[0] = (*tb)(a, f[0]), dst[1] = (*tg)(a, f[0]), dst[2] = (*tr)(a, f[0]);
                }
            } else {
                for (int32_t x = 0; x < W; ++x, f += px, dst += 3) {
                    const uint8_t a = f[3 * s];
                    dst[0] = (*tb)(a, f[2 * s]), dst[1] = (*tg)(a, f[s]), dst[2] = (*tr)(a, f[0]);
                }
            }
            return;
        }
        const uint8_t *bgRow = nullptr;
        if (bg) {
            // y counts image rows from the top; a bottom-up background holds its top line last in
            // memory.
            const int32_t memRow = bg->topDown ? y : H - 1 - y;
            bgRow = bg->bits + size_t(memRow) * size_t(bg->stride);
        }
        for (int32_t x = 0; x < W; ++x, f += px, dst += 3) {
            uint8_t r, g, b, a;
            if (grey) {
                r = g = b = f[0];
                a = f[s];
            } else {
                r = f[0], g = f[s], b = f[2 * s], a = f[3 * s];
            }
            if (suspended) {
                // Partly transparent pixels keep their stored colour at full strength. The owner's
                // colour replaces just those with alpha 0, whose stored colour was never meant to
                // be seen.
                if (a == 0 && ownerColor)
                    dst[0] = own[0], dst[1] = own[1], dst[2] = own[2];
                else
                    dst[0] = b, dst[1] = g, dst[2] = r;
                continue;
            }
            BlendPixel(dst, b, g, r, a, bgRow ? bgRow + 4 * size_t(x) : plain, weights);
        }
    }

private:
    // Members are initialised in the order they are declared, not in the order of the
    // constructor's list. px needs s and grey, and ownerColor needs suspended, so those have to
    // stay ahead of them.
    const int32_t W, H;
    const size_t s; // bytes a sample
    const bool grey;
    const size_t px; // bytes a pixel
    const bool suspended, ownerColor;
    // Both colours are stored blue, green, red, the byte order of the output pixels.
    const uint8_t own[3], plain[3];
    const AlphaWeights weights;
    // Not owned; null when the background is plain or transparency is suspended.
    const gdi::BitmapView *bg;
    // The three are filled together, so testing tb is enough for all of them.
    std::optional<BlendTable> tb, tg, tr;
};

// out must hold m_Height rows at the 24-bit stride. inBottomUp affects just where a row is stored:
// of three rows, image row 0 goes to memory row 2. The composer still gets the image row, so the
// background lines up either way.
void clsPNG::AlphaSamplesToBGR(uint8_t *out, bool inBottomUp, const Background *inBg) {
    const AlphaComposer composer(*this, inBg);
    const size_t srcRow = size_t(BytesPerPixel()) * size_t(m_Width);
    const size_t stride = size_t(BytesPerScanline(m_Width, 24));
    for (int32_t y = 0; y < m_Height; ++y) {
        // Incomplete rows are not composed, and their place in the bitmap stays as it was
        // allocated.
        if ((size_t(y) + 1) * srcRow > m_SampleBuffer.size())
            break;
        composer.Row(m_SampleBuffer.data() + size_t(y) * srcRow,
                     out + size_t(inBottomUp ? m_Height - 1 - y : y) * stride, y);
    }
}

// The pixels of a 16-bit keyed image whose whole samples equal the tRNS samples, one byte a pixel
// (1 = transparent), in the order of the sample rows.
std::vector<uint8_t> clsPNG::Key16Mask() const {
    // Three samples of 2 bytes for true colour, one for grey.
    const int32_t px = m_ColorType == 2 ? 6 : 2;
    const size_t n = size_t(m_Width) * size_t(m_Height);
    std::vector<uint8_t> mask = NewBuffer(n);
    // Without a 16-bit key, or with too few samples for the whole image, the mask stays all 0 and
    // marks no pixel as transparent.
    if (!m_HasTranspKey16 || m_SampleBuffer.size() < n * size_t(px))
        return mask;
    const uint8_t *s = m_SampleBuffer.data();
    for (size_t i = 0; i < n; ++i, s += px) {
        bool eq = true;
        // Whole samples are compared because the high bytes alone would match too much: 0x1234 and
        // 0x1235 both reduce to 0x12, but at most one of them is the key.
        for (int32_t c = 0; c < px / 2 && eq; ++c)
            eq = ((uint16_t(s[2 * c]) << 8) | s[2 * c + 1]) == m_TranspKey16[c];
        mask[i] = eq ? 1 : 0;
    }
    return mask;
}

// The key of a grey image: the samples as grey levels, the grey ramp as palette and the
// transparent level's entry at alpha 0.
void clsPNG::ApplyGreyKey(std::vector<uint8_t> &buf, int32_t depth, bool onePerByte) {
    // Samples held one to a byte are still 0 to 1, 3 or 15 here, while the ramp for an 8-bit
    // buffer is indexed by grey level. Multiplying spreads them: a 2-bit sample of 2 becomes 170.
    // Packed samples keep their values and use a ramp of their own depth.
    if (onePerByte && m_BitDepth < 8) {
        const int32_t maxv = (1 << m_BitDepth) - 1;
        const int32_t mul = m_BitDepth == 1 ? 255 : m_BitDepth == 2 ? 85 : 17;
        for (auto &v : buf)
            if (v <= maxv)
                v = uint8_t(v * mul);
    }
    // The ramp and its alphas replace the palette members, from which ExpandIndexedToBGRA then
    // builds its pixels. That call must therefore come after this one.
    m_PaletteBytes = MakeGreyRamp(depth, false);
    const size_t entries = m_PaletteBytes.size() / 3;
    m_EntryAlpha.assign(entries, 255);
    // 16-bit samples are keyed on the whole sample, pixel by pixel, after the expansion.
    if (m_BitDepth == 16 && m_HasTranspKey16)
        return;
    const int32_t L = m_TranspColor & 0xFF;
    // The ramp starts at 0 and ends at 255, so the entries for these two levels are known without
    // a search.
    if (L == 0) {
        m_EntryAlpha[0] = 0;
    } else if (L == 255) {
        m_EntryAlpha[entries - 1] = 0;
    } else {
        size_t hit = 0;
        // With a 16-entry ramp, the level 85 is found at entry 5, since 5 * 17 = 85.
        for (size_t i = 0; i < entries; ++i)
            if (m_PaletteBytes[3 * i] == L) {
                hit = i;
                break;
            }
        m_EntryAlpha[hit] = 0;
    }
}

// ---- the conversion ------------------------------------------------------------------------------

clsPNG::ConvertResult clsPNG::ProcessImageData(clsDIB &inDIB) {
    // A failed allocation in any step surfaces as an exception and is turned into an ordinary
    // Failed result at the end.
    try {
        const std::vector<uint8_t> &samples = m_SampleBuffer; // never changed here
        std::vector<uint8_t> buf;                             // the working buffer, when one is needed
        const std::vector<uint8_t> *result = &buf;            // what the bitmap is built from
        // Reset before any background is prepared, because MakeBackgroundDIB and PrepareBackground
        // read it. In this method the colour types 4 and 6 are what sets it again.
        m_HasAlpha = false;
        const int32_t W = m_Width, H = m_Height, bd = m_BitDepth;
        int32_t depth = bd;
        bool flipped = false; // rows bottom-up in the result
        std::vector<uint8_t> table;
        const bool interlaced = m_Interlacing != 0;
        const bool keyed = m_HasTranspColor && !m_SuspendTransparency;
        // Results of 24 and 32 bits are written straight into the new bitmap's memory, which
        // arrives zeroed as a working buffer would (rows in the order given, top row first when
        // bottomUp; the bitmap's own rows lie in memory in the same order).
        bool built = false;
        // Hands out the bitmap's memory and notes that the bitmap exists, so the step at the end
        // does not build it a second time.
        const auto target = [&](int32_t inDepth, bool bottomUp) -> uint8_t * {
            uint8_t *bits = NewImageBits(inDIB, inDepth, bottomUp);
            built = bits != nullptr;
            return bits;
        };

        switch (m_ColorType) {
        case 0: {
            bool onePerByte = false;
            std::vector<uint8_t> mask16;
            if (bd == 1 || bd == 4 || bd == 8) {
                // Samples of a non-interlaced image are still packed at the file's depth, and the
                // bitmap takes them as they are.
                if (!interlaced) {
                    result = &PadRowsToStride(samples, buf, W, H, 0, bd);
                    table = bd == 1 ? MakeMonoColorTable() : MakeGreyRamp(bd, true);
                } else {
                    // Interlaced samples are already one to a byte, whatever the file's depth, so
                    // the bitmap becomes an 8-bit one.
                    result = &PadRowsToStride(samples, buf, W, H, 0, 8);
                    depth = 8;
                    // 256 entries of 4 bytes. The ramp of a low depth fills the front, 16 entries
                    // for 4 bits, because the bytes still hold the raw sample values that index
                    // it.
                    table.assign(1024, 0);
                    const auto ramp = MakeGreyRamp(bd, true);
                    std::copy(ramp.begin(), ramp.end(), table.begin());
                    onePerByte = bd < 8;
                }
            } else if (bd == 2) {
                // The 2-bit samples go into an 8-bit bitmap, whose first four entries are the
                // levels 0, 85, 170 and 255.
                table.assign(1024, 0);
                for (int32_t i = 0; i < 4; ++i)
                    table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(85 * i);
                if (interlaced)
                    result = &PadRowsToStride(samples, buf, W, H, 0, 8);
                else
                    ExpandSamples2To8(samples, buf, W, H, BytesPerPNGRow());
                depth = 8;
                onePerByte = true;
            } else if (bd == 16) {
                // The mask needs both bytes of each sample, so it is taken from the original
                // samples and not from the reduced buffer.
                if (keyed)
                    mask16 = Key16Mask();
                buf = KeepHighBytes(samples);
                PadRowsToStride(buf, W, H, 0, 8);
                table = MakeGreyRamp(16, true);
                depth = 8;
            } else {
                return ConvertResult::Failed;
            }
            if (!keyed)
                break;
            // When no padding was needed, result still refers to the samples, which must stay as
            // they are.
            if (result != &buf)
                buf = *result; // the key rewrites the samples
            result = &buf;
            ApplyGreyKey(buf, depth, onePerByte);
            std::vector<uint8_t> px;
            if (!ExpandIndexedToBGRA(buf.data(), buf.size(), size_t(BytesPerScanline(W, int16_t(depth))), px,
                                     W, H, depth))
                return ConvertResult::PaletteIndex;
            buf = std::move(px);
            // The expanded pixels have no row padding, so pixel i of the mask is pixel i of the
            // buffer. The ramp entries were all left opaque for this case, and the mask alone
            // decides.
            if (!mask16.empty() && m_HasTranspKey16)
                for (size_t i = 0; i < mask16.size() && 4 * i + 3 < buf.size(); ++i)
                    if (mask16[i])
                        buf[4 * i + 3] = 0;
            BlendOverBackground(buf, W, H, 25, flipped, PrepareBackground(W, H));
            // The blend produced 3-byte pixels, so the grey table chosen earlier no longer
            // applies.
            depth = 24;
            table.clear();
            break;
        }
        case 2: {
            if (bd != 8 && bd != 16)
                return ConvertResult::Failed;
            depth = 24;
            const size_t s = bd == 16 ? 2 : 1;
            if (!keyed) {
                // The high bytes, red and blue swapped, at the bitmap stride: one pass.
                const int32_t stride = BytesPerScanline(W, 24);
                const size_t srcRow = size_t(W) * 3 * s;
                uint8_t *const bits = target(24, true);
                if (!bits)
                    return ConvertResult::Failed;
                for (int32_t y = 0; y < H; ++y) {
                    // Rows that the data does not fully cover are left zero in the new bitmap.
                    if ((size_t(y) + 1) * srcRow > samples.size())
                        break;
                    TrueColorRowToBGR(samples.data() + size_t(y) * srcRow, bits + size_t(y) * size_t(stride),
                                      W, s);
                }
                break;
            }
            std::vector<uint8_t> mask16;
            if (bd == 16) {
                if (m_HasTranspKey16)
                    mask16 = Key16Mask();
                buf = KeepHighBytes(samples);
            } else {
                buf = samples;
            }
            // The order matters from here on: the key comparison expects blue first, the mask
            // expects rows in file order, and the flip expects 4-byte pixels.
            SwapRedBlue24(buf);
            KeyColorToAlpha(buf, mask16.empty() ? nullptr : &mask16);
            FlipRows(buf, 4 * W);
            flipped = true;
            BlendOverBackground(buf, W, H, 25, flipped, PrepareBackground(W, H));
            break;
        }
        case 3: {
            // The indices at their own row length (padding them to the stride first changes nothing).
            const std::vector<uint8_t> *indices = &samples;
            size_t rowLen;
            int32_t idxDepth;
            std::vector<uint8_t> expanded;
            if (bd == 1 || bd == 4 || bd == 8) {
                // As with grey images, interlaced indices are one to a byte.
                idxDepth = interlaced ? 8 : bd;
                rowLen = size_t(BytesPerPNGRow(W, 3, idxDepth) - 1);
            } else if (bd == 2) {
                idxDepth = 8;
                if (interlaced) {
                    rowLen = size_t(W);
                } else {
                    ExpandSamples2To8(samples, expanded, W, H, BytesPerPNGRow());
                    indices = &expanded;
                    // The expansion wrote its rows at the bitmap stride, so that is the distance
                    // between them, not the width: 5 pixels are 8 bytes apart.
                    rowLen = size_t(BytesPerScanline(W, 8));
                }
            } else {
                return ConvertResult::Failed;
            }
            depth = 32;
            // A palette image is blended when the caller has chosen a colour, pattern or image of
            // its own. A background colour from the file does not lead here; such pixels are
            // handled further down.
            const bool blend = m_HasTranspColor && !m_SuspendTransparency &&
                               (m_UseOwnerBkgdColor || m_UseOwnerBkgdPattern || m_UseOwnerBkgdImage);
            if (blend) {
                if (!ExpandIndexedToBGRA(indices->data(), indices->size(), rowLen, buf, W, H, idxDepth))
                    return ConvertResult::PaletteIndex;
                BlendOverBackground(buf, W, H, 25, flipped, PrepareBackground(W, H));
                depth = 24;
                break;
            }
            uint8_t *const bits = target(32, true);
            if (!bits)
                return ConvertResult::Failed;
            if (!ExpandIndexedToBGRA(indices->data(), indices->size(), rowLen, bits, W, H, idxDepth)) {
                // Some pixels may already be in the bitmap, so it is thrown away and not returned
                // half filled.
                inDIB.ClearUp();
                return ConvertResult::PaletteIndex;
            }
            uint8_t *const end = bits + size_t(W) * size_t(H) * 4;
            if (m_HasTranspColor && m_SuspendTransparency) {
                // A value outside 24 bits is not taken as a colour; the pixel then keeps its
                // palette colour and just becomes opaque.
                const bool useColor = m_TranspColor >= 0 && m_TranspColor <= 0xFFFFFF;
                for (uint8_t *p = bits; p < end; p += 4) {
                    if (p[3] == 0 && useColor) {
                        p[0] = uint8_t(m_TranspColor >> 16);
                        p[1] = uint8_t(m_TranspColor >> 8);
                        p[2] = uint8_t(m_TranspColor);
                    }
                    p[3] = 255;
                }
            } else if (m_HasTranspColor) {
                // With no background chosen, fully transparent pixels turn white. Partly
                // transparent ones keep their palette colour without any mixing.
                for (uint8_t *p = bits; p < end; p += 4) {
                    if (p[3] == 0)
                        p[0] = p[1] = p[2] = 255;
                    p[3] = 255;
                }
            }
            // A 32-bit bitmap carries alpha when any alpha byte is not 0; one whose alpha bytes are
            // all 0 is recorded as 24 bits, which only building it from an array does.
            bool anyAlpha = false;
            for (const uint8_t *p = bits + 3; p < end && !anyAlpha; p += 4)
                anyAlpha = *p != 0;
            if (anyAlpha) {
                inDIB.setDIBhasAlpha(true);
            } else {
                // The pixels are copied out first because bits belongs to the bitmap that is about
                // to be rebuilt. Clearing built sends the copy, through result, to
                // CreateDIBFromArray below.
                buf.assign(bits, end);
                built = false;
            }
            break;
        }
        case 4:
        case 6: {
            if (bd != 8 && bd != 16)
                return ConvertResult::Failed;
            // Grey and alpha rows come out bottom-up, RGBA rows top-down.
            flipped = m_ColorType == 4;
            // Has to come before the background is prepared: an owner's pattern is drawn only when
            // m_HasAlpha or a transparent colour is set.
            m_HasAlpha = ClassifySampleAlpha();
            const Background bg = m_SuspendTransparency ? Background{} : PrepareBackground(W, H);
            // The flag is inverted because a true value puts the image's top row first in memory,
            // and flipped rows start with the last one.
            uint8_t *const bits = target(24, !flipped);
            if (!bits)
                return ConvertResult::Failed;
            AlphaSamplesToBGR(bits, flipped, m_SuspendTransparency ? nullptr : &bg);
            depth = 24;
            break;
        }
        default:
            return ConvertResult::Failed;
        }

        const bool ok =
            built || inDIB.CreateDIBFromArray(W, H, depth, *result, depth <= 8 ? table : kNoColorTable,
                                              !flipped, false);
        if (!ok)
            return ConvertResult::Failed;
        // Released after the last use, since a Background may hold a view into this bitmap's
        // memory.
        m_BkgdDIB.ClearUp();
        return ConvertResult::Ok;
    } catch (...) {
        return ConvertResult::Failed;
    }
}

// ---- rows straight from the stream --------------------------------------------------------------------

uint8_t *clsPNG::NewImageBits(clsDIB &inDIB, int32_t inDepth, bool inBottomUp) const {
    // The section's memory arrives zeroed, as a working buffer would.
    if (!inDIB.CreateUnfilledDIB(m_Width, m_Height, inDepth, 0, inBottomUp))
        return nullptr;
    gdi::BitmapView v;
    // Callers step through the rows with BytesPerScanline, so a bitmap laid out differently would
    // be overrun or skewed. It is cleared and refused. The pointer returned belongs to inDIB and
    // is valid as long as that bitmap is.
    if (!gdi::GetBitmapView(inDIB.DIBhDIB(), v) || !v.bits ||
        v.stride != BytesPerScanline(m_Width, int16_t(inDepth)) || v.height != m_Height) {
        inDIB.ClearUp();
        return nullptr;
    }
    return v.bits;
}

// Tells whether each row can be finished by itself as it is decoded, without the full sample
// buffer that ProcessImageData works from.
bool clsPNG::RowsGoStraightToBitmap() const {
    // Interlaced data arrives as reduced passes, so its rows are not the rows of the final image.
    if (m_Interlacing != 0 || m_KeepIDAT)
        return false;
    switch (m_ColorType) {
    case 2:
        // A keyed image goes through the 4-byte working buffer, unless transparency is suspended
        // and the key is ignored.
        return !m_HasTranspColor || m_SuspendTransparency;
    case 4:
    case 6:
        // Whether a pattern is drawn depends on m_HasAlpha, which is known only after the last
        // row. DecodeRows prepares the background before the first one, so images with an owner's
        // pattern have to take the other way.
        return m_SuspendTransparency || !m_UseOwnerBkgdPattern;
    default:
        return false;
    }
}

// Decodes, composes and stores one row at a time, and returns 0 or an error code. It uses the same
// composer and row order as ProcessImageData, so both ways give the same picture. The alpha plane
// is collected on the way because the samples are not kept.
int32_t clsPNG::DecodeRows(std::span<const std::span<const uint8_t>> inChunks) {
    const int32_t W = m_Width, H = m_Height;
    const size_t s = m_BitDepth == 16 ? 2 : 1;
    const size_t px = size_t(BytesPerPixel());
    const size_t stride = size_t(BytesPerScanline(W, 24));
    PNGRowReader rows(inChunks, px * size_t(W), int32_t(px));
    m_AlphaPlane.clear();
    bool hasAlpha = false;
    try {
        if (m_ColorType == 2) {
            uint8_t *const bits = NewImageBits(m_ImageDIB, 24, true);
            if (!bits)
                return ErrUnexpected;
            for (int32_t y = 0; y < H; ++y)
                TrueColorRowToBGR(rows.NextRow(), bits + size_t(y) * stride, W, s);
        } else {
            // Grey and alpha rows come out bottom-up, RGBA rows top-down.
            const bool flipped = m_ColorType == 4;
            const Background bg = m_SuspendTransparency ? Background{} : PrepareBackground(W, H);
            uint8_t *const bits = NewImageBits(m_ImageDIB, 24, !flipped);
            if (!bits)
                return ErrUnexpected;
            const AlphaComposer composer(*this, m_SuspendTransparency ? nullptr : &bg);
            // The alpha plane (bottom line first) is needed once the alphas are found to be more
            // than all 0 or all 255; the rows before then held the first pixel's alpha throughout.
            const size_t at = px - s; // the alpha sample's high byte
            bool seen0 = false, seen255 = false;
            for (int32_t y = 0; y < H; ++y) {
                const uint8_t *f = rows.NextRow();
                composer.Row(f, bits + size_t(flipped ? H - 1 - y : y) * stride, y);
                if (!hasAlpha) {
                    // Taken before this row is scanned, as the scan updates both flags. As long as
                    // hasAlpha is false, at most one of them is set, so a single value describes
                    // all the rows so far. On the first row the value is not used.
                    const uint8_t before = seen0 ? 0 : 255; // the alpha of every earlier row
                    for (int32_t x = 0; x < W && !hasAlpha; ++x) {
                        const uint8_t a = f[size_t(x) * px + at];
                        // Each alpha is tested against the flags of the pixels before it: a
                        // partial value decides at once, otherwise the opposite end must have been
                        // seen.
                        hasAlpha = (a != 0 && a != 255) || (a == 0 ? seen255 : seen0);
                        seen0 |= a == 0;
                        seen255 |= a == 255;
                    }
                    if (!hasAlpha)
                        continue;
                    PrepareLarge(m_AlphaPlane.raw(), size_t(W) * size_t(H));
                    m_AlphaPlane.redim(0, W - 1, 0, H - 1);
                    if (y > 0)
                        std::memset(&m_AlphaPlane(0, H - y), before, size_t(y) * size_t(W));
                }
                uint8_t *plane = &m_AlphaPlane(0, H - 1 - y);
                // The row is stored from its first pixel again, because the scan may have stopped
                // anywhere within it.
                for (int32_t x = 0; x < W; ++x)
                    plane[x] = f[size_t(x) * px + at];
            }
        }
    } catch (...) {
        DropImage();
        return ErrUnexpected;
    }
    // Checked after all rows are out: a stream that ends badly rejects the image even though the
    // bitmap is already full.
    if (!rows.Finish()) {
        DropImage();
        return ErrInflate;
    }
    // Set once the stream has been accepted, so a failed decode does not pass off its partial
    // finding as the image's.
    m_HasAlpha = hasAlpha;
    m_BkgdDIB.ClearUp();
    return 0;
}

// ---- after the open ------------------------------------------------------------------------------

bool clsPNG::getAlphaBytePNG(Array2D<uint8_t> &inArr) const {
    // Without a plane the caller's array is left untouched. DecodeRows makes none when the alphas
    // are all 0 or all 255.
    if (!m_AlphaPlane.dimensioned())
        return false;
    PrepareLarge(inArr.raw(), m_AlphaPlane.size());
    inArr = m_AlphaPlane;
    return true;
}

void clsPNG::DrawPNG(gdi::HDC inHDC, int32_t inX, int32_t inY, int32_t inW, int32_t inH, bool inHalfTone) {
    if (!m_ImageDIB.DIBhDIB())
        return;
    // Both sizes must be positive for a scaled drawing; if either is zero or negative, the image
    // is drawn at its own size.
    if (inW > 0 && inH > 0) {
        const int previous = gdi::SetStretchBltMode(inHDC, inHalfTone ? gdi::HALFTONE : gdi::COLORONCOLOR);
        gdi::StretchBlt(inHDC, inX, inY, inW, inH, m_ImageDIB.DIBhDC(), 0, 0, m_ImageDIB.DIBWidth(),
                        m_ImageDIB.DIBHeight(), gdi::SRCCOPY);
        // SetStretchBltMode returns 0 on failure, and then there is no earlier mode to put back.
        // Otherwise the caller's device context gets its own mode again.
        if (previous)
            gdi::SetStretchBltMode(inHDC, previous);
    } else {
        gdi::BitBlt(inHDC, inX, inY, m_Width, m_Height, m_ImageDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
}
