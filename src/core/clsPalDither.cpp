#include "core/clsPalDither.h"

#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Percentage after row y: y / divisor x 100, halves to even.
int32_t Percent(int32_t y, int32_t divisor) {
    return num::CLng(double(y) / double(divisor) * 100.0);
}

// Attaches the pixel view when the bitmap holds an image whose memory is 32 bits a pixel.
bool View32(clsDIB &inDIB, PixelArrayView &view) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    gdi::BitmapView bv;
    if (!gdi::GetBitmapView(inDIB.DIBhDIB(), bv) || bv.bpp != 32)
        return false;
    MapDIBToPixelArray(view, inDIB);
    return view.attached() && view.width() > 0 && view.height() > 0;
}

// Grey value of a pixel from the sum of its blue, green and red: (b + g + r) \ 3.
struct GreyTable {
    uint8_t g[766];
    GreyTable() {
        for (int s = 0; s < 766; ++s)
            g[s] = uint8_t(s / 3);
    }
};

// The 4 x 4 ordered-dither thresholds, by y mod 4 and x mod 4.
constexpr uint8_t kOrdered[4][4] = {{1, 13, 4, 16}, {9, 5, 12, 8}, {3, 15, 2, 14}, {11, 7, 10, 6}};

inline uint8_t AddClamped(uint8_t v, int32_t term) {
    return num::ClampByte(int32_t(v) + term);
}

// The kernels have at most this many taps.
constexpr int32_t kMaxTaps = 16;

// What one row of a black-and-white diffusion needs: the threshold T, the scaling of the accumulated
// error, the last column and row a term may reach, the columns [xIn0, xIn1) where every term lands
// inside, and the taps (offsets, and their terms side by side for each error -255..255).
struct DiffusionRow {
    int32_t W, T, weight, reach, lastX, lastY, xIn0, xIn1, tapCount;
    const int32_t *dx, *dy, *terms, *scale;
};

// One row: each pixel set to black or white against the threshold (its accumulated error scaled by
// 10 / weight), its index bit set, and its error passed on. N is the tap count (0: known at run time
// only); rows[dy] holds the errors of the row dy below. rowInside: every tap's row exists.
template <int32_t N>
void DiffuseRowBW(const DiffusionRow &d, BGRA *row, uint8_t *irow, int32_t y, int32_t *const *rows,
                  bool rowInside) {
    static const GreyTable grey;
    const int32_t n = N ? N : d.tapCount;
    int32_t *base[kMaxTaps];
    int32_t dx[kMaxTaps];
    for (int32_t k = 0; k < n; ++k)
        base[k] = rows[d.dy[k]], dx[k] = d.dx[k];
    const int32_t *cur = rows[0];
    const int32_t W = d.W, T = d.T, reach = d.reach, xIn0 = rowInside ? d.xIn0 : W, xIn1 = d.xIn1;
    for (int32_t x = 0; x < W; ++x) {
        BGRA &p = row[x];
        const int32_t c = cur[x];
        const int32_t v = std::clamp(
            grey.g[p.b + p.g + p.r] + (c >= -reach && c <= reach ? d.scale[c] : c * 10 / d.weight), 0, 255);
        const uint8_t out = v < T ? 0 : 255;
        p.b = p.g = p.r = out;
        if (out)
            irow[x >> 3] |= uint8_t(0x80u >> (x & 7));
        const int32_t e = v - out;
        if (e == 0)
            continue;
        const int32_t *te = d.terms + size_t(e + 255) * size_t(n);
        if (x >= xIn0 && x < xIn1) {
            for (int32_t k = 0; k < n; ++k)
                base[k][x + dx[k]] += te[k];
            continue;
        }
        for (int32_t k = 0; k < n; ++k) {
            const int32_t nx = x + dx[k], ny = y + d.dy[k];
            if (nx < 0)
                continue;
            if (dx[k] > 0 && nx > d.lastX)
                continue;
            if (d.dy[k] > 0 && ny > d.lastY)
                continue;
            base[k][nx] += te[k];
        }
    }
}

} // namespace

clsPalDither::clsPalDither() {
    for (int n = 0; n < 32; ++n)
        BitMask[size_t(n)] = static_cast<int32_t>(uint32_t(1) << n);
}

void clsPalDither::ClearUp() {
    m_Index.clear();
}

uint8_t *clsPalDither::AllocIndexBuffer(int32_t inWidth, int32_t inHeight, int32_t inBPP) {
    const int32_t stride = num::StrideFor(inWidth, inBPP);
    m_Index.redim(0, stride - 1, 0, inHeight - 1);
    return m_Index.data();
}

uint8_t clsPalDither::BitStringToByte(std::string_view bits) {
    uint8_t v = 0;
    for (size_t i = 0; i < 8 && i < bits.size(); ++i)
        if (bits[i] == '1')
            v |= uint8_t(0x80u >> i);
    return v;
}

// ---- black and white ---------------------------------------------------------------------------

bool clsPalDither::DiffuseToBW(clsDIB &inDIB, int32_t inPALweight, const Tap *taps, int32_t tapCount,
                               int32_t divisor, bool strictBounds, int32_t errorRows,
                               bool endAfterFirstPass) {
    if (inPALweight <= 0)
        return false;
    PixelArrayView view;
    if (!View32(inDIB, view))
        return false;
    const int32_t W = view.width(), H = view.height();
    AllocIndexBuffer(W, H, 1);
    const int32_t stride = m_Index.count(1);
    uint8_t *const index = m_Index.data();

    static const GreyTable grey;
    // Kernel terms for every error -255..255: (e x weight) \ divisor, truncated toward zero; the
    // terms of one error side by side.
    std::vector<int32_t> terms(size_t(tapCount) * 511);
    int32_t weights = 0;
    for (int32_t k = 0; k < tapCount; ++k) {
        weights += std::abs(taps[k].weight);
        for (int32_t e = -255; e <= 255; ++e)
            terms[size_t(e + 255) * size_t(tapCount) + size_t(k)] = e * taps[k].weight / divisor;
    }
    // The accumulated error of a pixel is at most one term of each tap (each at most 255 x weight /
    // divisor): its scaling by 10 / inPALweight comes from a table over that range.
    const int32_t reach = 255 * weights / divisor + 1;
    std::vector<int32_t> scaled(size_t(2 * reach + 1));
    for (int32_t c = -reach; c <= reach; ++c)
        scaled[size_t(c + reach)] = c * 10 / inPALweight;
    const int32_t *const scale = scaled.data() + reach;

    // First pass: the threshold is the mean grey.
    int64_t sum = 0;
    for (int32_t y = 0; y < H; ++y) {
        const BGRA *row = view.row(y);
        for (int32_t x = 0; x < W; ++x)
            sum += grey.g[row[x].b + row[x].g + row[x].r];
        if (H > 1)
            RaiseProgress(Percent(y, H - 1));
    }
    const int32_t T = static_cast<int32_t>(sum / (int64_t(W) * H));
    if (endAfterFirstPass)
        RaiseProgressEnd();

    // Accumulated error of the current row and of the rows below it that the kernel reaches.
    std::vector<int32_t> err(size_t(errorRows) * size_t(W), 0);
    std::vector<int32_t *> rows(static_cast<size_t>(errorRows));
    for (int32_t r = 0; r < errorRows; ++r)
        rows[size_t(r)] = err.data() + size_t(r) * size_t(W);
    // Last column and row a term may reach.
    const int32_t lastX = strictBounds ? W - 2 : W - 1, lastY = strictBounds ? H - 2 : H - 1;
    // Where every term lands inside: columns [xIn0, xIn1) of rows up to yIn.
    int32_t minDx = 0, maxDx = 0, maxDy = 0;
    for (int32_t k = 0; k < tapCount; ++k)
        minDx = std::min(minDx, taps[k].dx), maxDx = std::max(maxDx, taps[k].dx),
        maxDy = std::max(maxDy, taps[k].dy);
    const int32_t xIn0 = -minDx, xIn1 = lastX - maxDx + 1, yIn = lastY - maxDy;
    if (tapCount > kMaxTaps)
        return false;
    int32_t tdx[kMaxTaps], tdy[kMaxTaps];
    for (int32_t k = 0; k < tapCount; ++k)
        tdx[k] = taps[k].dx, tdy[k] = taps[k].dy;
    DiffusionRow dr{W,    T,        inPALweight, reach, lastX,        lastY, xIn0,
                    xIn1, tapCount, tdx,         tdy,   terms.data(), scale};

    for (int32_t y = 0; y < H; ++y) {
        BGRA *row = view.row(y);
        uint8_t *irow = index + size_t(y) * size_t(stride);
        switch (tapCount) {
        case 4:
            DiffuseRowBW<4>(dr, row, irow, y, rows.data(), y <= yIn);
            break;
        case 7:
            DiffuseRowBW<7>(dr, row, irow, y, rows.data(), y <= yIn);
            break;
        case 12:
            DiffuseRowBW<12>(dr, row, irow, y, rows.data(), y <= yIn);
            break;
        default:
            DiffuseRowBW<0>(dr, row, irow, y, rows.data(), y <= yIn);
            break;
        }
        // The next row's errors become the current row's; the lowest row starts empty.
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        std::fill(rows.back(), rows.back() + W, 0);
        if (H > 1)
            RaiseProgress(Percent(y, H - 1));
    }
    view.detach();
    RaiseProgressEnd();
    return true;
}

bool clsPalDither::DitherToBW_Stucki(clsDIB &inDIB, int32_t inPALweight) {
    static constexpr Tap taps[] = {{1, 0, 8}, {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                                   {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
    return DiffuseToBW(inDIB, inPALweight, taps, 12, 42, true, 3, false);
}

bool clsPalDither::DitherToBW_FloydSteinberg(clsDIB &inDIB, int32_t inPALweight) {
    // Weights 6, 2, 4 and 0 over 16: a quarter of the error is dropped.
    static constexpr Tap taps[] = {{1, 0, 6}, {-1, 1, 2}, {0, 1, 4}, {1, 1, 0}};
    return DiffuseToBW(inDIB, inPALweight, taps, 4, 16, false, 2, true);
}

bool clsPalDither::DitherToBW_Burke(clsDIB &inDIB, int32_t inPALweight) {
    static constexpr Tap taps[] = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4},
                                   {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};
    return DiffuseToBW(inDIB, inPALweight, taps, 7, 32, false, 2, true);
}

bool clsPalDither::DitherToBW_Ordered(clsDIB &inDIB) {
    PixelArrayView view;
    if (!View32(inDIB, view))
        return false;
    const int32_t W = view.width(), H = view.height();
    AllocIndexBuffer(W, H, 1);
    const int32_t stride = m_Index.count(1);
    static const GreyTable grey;
    for (int32_t y = 0; y < H; ++y) {
        BGRA *row = view.row(y);
        uint8_t *irow = m_Index.data() + size_t(y) * size_t(stride);
        const uint8_t *thr = kOrdered[y & 3];
        for (int32_t x = 0; x < W; ++x) {
            BGRA &p = row[x];
            const int32_t level = grey.g[p.b + p.g + p.r] / 16 + 1;
            const uint8_t out = level < thr[x & 3] ? 0 : 255;
            p.b = p.g = p.r = out;
            if (out)
                irow[x >> 3] |= uint8_t(BitMask[size_t(7 - (x & 7))]);
        }
        if (H > 1)
            RaiseProgress(Percent(y, H - 1));
    }
    view.detach();
    RaiseProgressEnd();
    return true;
}

// ---- palettes ----------------------------------------------------------------------------------

bool clsPalDither::DitherToPalette01(clsDIB &inDIB, clsPal &inPal) {
    PixelArrayView view;
    if (!View32(inDIB, view) || inPal.TableEntries() < 1)
        return false;
    const int32_t W = view.width(), H = view.height();
    AllocIndexBuffer(W, H, 1);
    const int32_t stride = m_Index.count(1);
    // Entry 0 black: black pixels give 0, all others 1; otherwise the other way round.
    const bool entry0Black = inPal.rgbR(0) == 0 && inPal.rgbG(0) == 0 && inPal.rgbB(0) == 0;
    const char blackBit = entry0Black ? '0' : '1', otherBit = entry0Black ? '1' : '0';
    for (int32_t y = 0; y < H; ++y) {
        const BGRA *row = view.row(y);
        uint8_t *irow = m_Index.data() + size_t(y) * size_t(stride);
        for (int32_t x0 = 0; x0 < W; x0 += 8) {
            char bits[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
            for (int32_t i = 0; i < 8 && x0 + i < W; ++i) {
                const BGRA &p = row[x0 + i];
                bits[i] = (p.b == 0 && p.g == 0 && p.r == 0) ? blackBit : otherBit;
            }
            irow[x0 / 8] = BitStringToByte(std::string_view(bits, 8));
        }
        RaiseProgress(Percent(y, H)); // over H rows, not H - 1: the last row reports below 100
    }
    view.detach();
    RaiseProgressEnd();
    return true;
}

bool clsPalDither::DitherToPalette16(clsDIB &inDIB, clsPal &inPal, bool inDiffuseError) {
    return DitherToPaletteN(inDIB, inPal, inDiffuseError, 4);
}

bool clsPalDither::DitherToPalette256(clsDIB &inDIB, clsPal &inPal, bool inDiffuseError) {
    return DitherToPaletteN(inDIB, inPal, inDiffuseError, 8);
}

bool clsPalDither::DitherToPaletteN(clsDIB &inDIB, clsPal &inPal, bool inDiffuseError, int32_t bpp) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    clsPal::NearestFinder &finder = inPal.Finder();
    // No palette to look up in, or (at 4 bits) more entries than a nibble can number.
    if (finder.Count() == 0 || (bpp == 4 && finder.Count() > 16))
        return false;

    // At 8 bits the loop works on a 32-bit bottom-up copy on white, painted back at the end; at 4
    // bits on the bitmap itself. A 32-bit bottom-up bitmap is worked in place at 8 bits too: a plain
    // copy between two such bitmaps moves every byte, alpha included, row for row, so the copy, the
    // loop on it and the paint back leave exactly what the loop leaves in place.
    clsDIB copy;
    clsDIB *work = &inDIB;
    const int32_t W = inDIB.DIBWidth(), H = inDIB.DIBHeight();
    gdi::BitmapView bv;
    const bool inPlace = bpp == 4 || (gdi::GetBitmapView(inDIB.DIBhDIB(), bv) && bv.bpp == 32 && !bv.topDown);
    if (!inPlace) {
        if (!copy.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return false;
        gdi::BitBlt(copy.DIBhDC(), 0, 0, W, H, inDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
        work = &copy;
    }
    PixelArrayView view;
    if (!View32(*work, view))
        return false;

    AllocIndexBuffer(W, H, bpp);
    const int32_t stride = m_Index.count(1);
    // The palette's entries (blue, green, red, reserved); an index the handle gives beyond them reads
    // black.
    std::array<BGRA, 256> ents{};
    if (const gdi::RGBQUAD *tbl = inPal.PalettePtr()) {
        const int32_t n = std::clamp(std::min(inPal.MaxCount(), inPal.TableEntries()), 0, 256);
        for (int32_t i = 0; i < n; ++i)
            ents[size_t(i)] = {tbl[i].rgbBlue, tbl[i].rgbGreen, tbl[i].rgbRed, tbl[i].rgbReserved};
    }

    int32_t lastColor = -1, idx = 0;
    for (int32_t y = 0; y < H; ++y) {
        BGRA *row = view.row(y);
        BGRA *next = y < H - 1 ? view.row(y + 1) : nullptr;
        uint8_t *irow = m_Index.data() + size_t(y) * size_t(stride);
        for (int32_t x = 0; x < W; ++x) {
            BGRA &p = row[x];
            // Blue in the low byte: the order of the logical palette's exchanged entries.
            const int32_t c = int32_t(p.b) | (int32_t(p.g) << 8) | (int32_t(p.r) << 16);
            if (c != lastColor) {
                idx = finder.Find(uint32_t(c));
                lastColor = c;
            }
            if (bpp == 8) {
                irow[x] = uint8_t(idx);
            } else if ((x & 1) == 0) {
                irow[x >> 1] = uint8_t((irow[x >> 1] & 0x0F) | ((idx & 0x0F) << 4));
            } else {
                irow[x >> 1] = uint8_t((irow[x >> 1] & 0xF0) | (idx & 0x0F));
            }
            const BGRA &e = ents[size_t(idx)];
            if (!inDiffuseError) {
                p.b = e.b, p.g = e.g, p.r = e.r;
                continue;
            }
            const int32_t eB = int32_t(p.b) - e.b, eG = int32_t(p.g) - e.g, eR = int32_t(p.r) - e.r;
            p = e; // all four bytes: the reserved byte replaces the alpha byte
            if (std::abs(eB) + std::abs(eG) + std::abs(eR) < 4)
                continue;
            auto add = [](BGRA &q, int32_t tb, int32_t tg, int32_t tr) {
                q.b = AddClamped(q.b, tb), q.g = AddClamped(q.g, tg), q.r = AddClamped(q.r, tr);
            };
            if (x < W - 1)
                add(row[x + 1], eB * 7 / 16, eG * 7 / 16, eR * 7 / 16);
            if (next) {
                add(next[x], eB * 5 / 16, eG * 5 / 16, eR * 5 / 16);
                if (x < W - 1)
                    add(next[x + 1], eB / 16, eG / 16, eR / 16);
                if (x >= 1)
                    add(next[x - 1], eB * 3 / 16, eG * 3 / 16, eR * 3 / 16);
            }
        }
        if (H >= 2)
            RaiseProgress(Percent(y, H - 1));
    }
    view.detach();
    if (!inPlace)
        gdi::BitBlt(inDIB.DIBhDC(), 0, 0, W, H, copy.DIBhDC(), 0, 0, gdi::SRCCOPY);
    RaiseProgressEnd();
    return true;
}
