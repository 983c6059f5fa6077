#include "gif/basGIFaniMinimize.h"

#include "core/clsDIB.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/clsGIF.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

using Pal1024 = std::array<uint8_t, 1024>;

bool Is8(const clsDIB &d) {
    return d.DIBhDIB() != 0 && d.DIBBitsPtr() != nullptr && d.DIBbpp() == 8;
}
int16_t Frames(const clsGIF &g) {
    return std::max<int16_t>(g.FramesCount(), 0);
}
bool SameRGB(const uint8_t *a, int32_t i, const uint8_t *b, int32_t j) {
    return a[4 * i] == b[4 * j] && a[4 * i + 1] == b[4 * j + 1] && a[4 * i + 2] == b[4 * j + 2];
}
std::vector<uint8_t> Vec(const Pal1024 &p) {
    return std::vector<uint8_t>(p.begin(), p.end());
}

void ApplyMap(clsDIB &img, const GIFIndexMap &map) {
    RemapDIBIndices(img, map);
}

// Matches a local palette L of m entries against the working global palette G of n entries and
// appends the unmatched ones; map receives the new index of every local entry. False, with G and n
// untouched, when the new entries would not fit.
bool MergeInto(const uint8_t *L, int32_t m, Pal1024 &G, int32_t &n, GIFIndexMap &map) {
    map.fill(0);
    std::array<bool, 256> claimed{}, matched{};
    int32_t count = 0;
    if (n > 0) {
        for (int32_t l = 0; l < m; ++l) {
            for (int32_t g = 0; g < n; ++g) {
                if (!claimed[size_t(g)] && SameRGB(L, l, G.data(), g)) {
                    claimed[size_t(g)] = true;
                    matched[size_t(l)] = true;
                    map[size_t(l)] = uint8_t(g);
                    ++count;
                    break;
                }
            }
        }
    }
    if (m - count > 256 - n)
        return false;
    int32_t next = n;
    for (int32_t l = 0; l < m; ++l) {
        if (matched[size_t(l)])
            continue;
        G[size_t(4 * next)] = L[4 * l];
        G[size_t(4 * next + 1)] = L[4 * l + 1];
        G[size_t(4 * next + 2)] = L[4 * l + 2];
        G[size_t(4 * next + 3)] = 0;
        map[size_t(l)] = uint8_t(next);
        ++next;
    }
    n = next;
    return true;
}

// The working global palette: a copy of the document's, or an empty one (and the document's
// background index and entry count reset) when it has none.
void WorkingGlobal(clsGIF &g, Pal1024 &G, int32_t &n) {
    if (g.GlobalPaletteExists()) {
        std::memcpy(G.data(), g.GlobalPalettePtr(), 1024);
        n = std::clamp<int32_t>(g.GlobalPaletteEntries(), 0, 256);
    } else {
        G.fill(0);
        g.setBgdColorIndex(0);
        g.setGlobalPaletteEntries(0);
        n = 0;
    }
}

void MarkUsed(const clsDIB &img, std::array<bool, 256> &used) {
    if (!Is8(img))
        return;
    for (int32_t y = 0; y < img.DIBHeight(); ++y) {
        const uint8_t *row = clsGIF::PixelRow(img, y);
        for (int32_t x = 0; x < img.DIBWidth(); ++x)
            used[row[x]] = true;
    }
}

// The used entries of a palette of n entries keep their order at 0 .. k - 1.
struct Compaction {
    GIFIndexMap oldToNew{};
    std::array<bool, 256> used{};
    int32_t k = 0;
    Pal1024 pal{};
};
void Compact(const uint8_t *P, int32_t n, Compaction &c) {
    c.k = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!c.used[size_t(i)])
            continue;
        c.oldToNew[size_t(i)] = uint8_t(c.k);
        c.pal[size_t(4 * c.k)] = P[4 * i];
        c.pal[size_t(4 * c.k + 1)] = P[4 * i + 1];
        c.pal[size_t(4 * c.k + 2)] = P[4 * i + 2];
        c.pal[size_t(4 * c.k + 3)] = 0;
        ++c.k;
    }
}

// The transparent entry of a transparent frame counts as used even where no pixel shows it (a frame
// cropped to its opaque box): another colour moved to its index would turn transparent.
void MarkTransparentUsed(const clsGIF &g, int16_t f, int32_t n, std::array<bool, 256> &used) {
    const int32_t t = g.FrameTransparentColorIndex(f);
    if (g.FrameUseTransparentColor(f) && t < n)
        used[size_t(t)] = true;
}

// Pixels and transparent index of a frame mapped to the compacted palette; indexes beyond the old
// entry count, and a transparent index whose entry no pixel uses, become 0 (a transparent frame's
// index beyond the count stays: no pixel can have it).
void ApplyCompaction(clsGIF &g, int16_t f, const Compaction &c, int32_t n) {
    GIFIndexMap map{};
    for (int32_t i = 0; i < n; ++i)
        map[size_t(i)] = c.used[size_t(i)] ? c.oldToNew[size_t(i)] : 0;
    ApplyMap(g.FrameDIBXOR(f), map);
    const int32_t t = g.FrameTransparentColorIndex(f);
    if (t < n)
        g.setFrameTransparentColorIndex(f, c.used[size_t(t)] ? c.oldToNew[size_t(t)] : 0);
    else if (!g.FrameUseTransparentColor(f))
        g.setFrameTransparentColorIndex(f, 0);
    const int16_t count = int16_t(std::max(c.k, 1));
    g.FrameDIBXOR(f).SetPaletteToDIB8BPP(Vec(c.pal));
    std::memcpy(g.LocalPalettePtr(f), c.pal.data(), 1024);
    g.setLocalPaletteEntries(f, count);
}

// ---- duplicate entries -------------------------------------------------------------------------

// The first pair (p, q) of entries 0 .. e of P with the same colour, q > p, by the frame's use of
// black entries: more than four black entries in a row end the search, and a black entry takes part
// only where the frame's pixels use it. A pair that `apart` says looks different on screen is passed
// over.
template <class Apart>
bool FindFirstPair(clsGIF &g, int16_t f, const uint8_t *P, int32_t &outP, int32_t &outQ, Apart apart) {
    const int32_t e = std::min<int32_t>(g.LocalPaletteEntries(f) - 1, 255);
    if (e < 0)
        return false;
    std::array<int8_t, 256> cache;
    cache.fill(-1);
    auto uses = [&](int32_t i) {
        if (cache[size_t(i)] < 0)
            cache[size_t(i)] = FrameUsesPaletteIndex(g, f, int16_t(i)) ? 1 : 0;
        return cache[size_t(i)] == 1;
    };
    int32_t counter = 0;
    for (int32_t p = 0; p <= e; ++p) {
        const bool black = P[4 * p] == 0 && P[4 * p + 1] == 0 && P[4 * p + 2] == 0;
        bool takes;
        if (black) {
            if (counter == 4)
                return false;
            ++counter;
            takes = uses(p);
        } else {
            if (counter > 0)
                --counter;
            takes = true;
        }
        if (!takes || p >= e)
            continue;
        for (int32_t q = p + 1; q <= e; ++q) {
            if (!SameRGB(P, p, P, q))
                continue;
            if (black && !uses(q))
                continue; // a black entry takes part only when the pixels use it
            if (apart(p, q))
                continue;
            outP = p;
            outQ = q;
            return true;
        }
    }
    return false;
}

// The entries of its palette that a frame's pixels use (its transparent pixels included), taken in
// one pass over the pixels when first asked.
class UsedEntries {
public:
    UsedEntries(clsGIF &g, int16_t f) : g_(g), f_(f) {}
    bool has(int32_t i) {
        if (!known_) {
            MarkUsed(g_.FrameDIBXOR(f_), used_);
            known_ = true;
        }
        return used_[size_t(i)];
    }
    // After the pixels of `from` were moved to `to`.
    void moved(int32_t from, int32_t to) {
        if (known_) {
            used_[size_t(from)] = false;
            used_[size_t(to)] = true;
        }
    }

private:
    clsGIF &g_;
    int16_t f_;
    bool known_ = false;
    std::array<bool, 256> used_{};
};

// A frame transparent on one entry of a pair whose pixels show the other: the two look different
// on screen (one is see-through), so the pair is no duplicate.
bool ShownBesideTransparent(const clsGIF &g, int16_t f, UsedEntries &u, int32_t p, int32_t q) {
    if (!g.FrameUseTransparentColor(f))
        return false;
    const int32_t t = g.FrameTransparentColorIndex(f);
    return (t == p && u.has(q)) || (t == q && u.has(p));
}

// Points the pixels of entry `from` at entry `to` (the same colour), so that `from` can take a new
// colour without changing what the frame shows.
void MovePixels(clsGIF &g, int16_t f, int32_t from, int32_t to) {
    GIFIndexMap map;
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = uint8_t(i);
    map[size_t(from)] = uint8_t(to);
    ApplyMap(g.FrameDIBXOR(f), map);
}

// The darkest grey that no entry 0 .. e of P has: RGB(1, 1, 1), RGB(2, 2, 2), ... up to white.
bool FreeGrey(const uint8_t *P, int32_t e, int32_t &outColour) {
    for (int32_t w = 254; w >= 0; --w) {
        const int32_t grey = BlendColors(0, 0xFFFFFF, w);
        const uint8_t r = uint8_t(grey), gg = uint8_t(grey >> 8), b = uint8_t(grey >> 16);
        bool present = false;
        for (int32_t i = 0; i <= e && !present; ++i)
            present = P[4 * i] == b && P[4 * i + 1] == gg && P[4 * i + 2] == r;
        if (!present) {
            outColour = grey;
            return true;
        }
    }
    return false;
}

struct Rect {
    int32_t l = 0, t = 0, r = 0, b = 0;
    bool empty() const { return r <= l || b <= t; }
};
Rect Intersect(const Rect &a, const Rect &b) {
    return Rect{std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}
bool Overlap(const Rect &a, const Rect &b) {
    return !Intersect(a, b).empty();
}
bool Inside(const Rect &a, const Rect &b) {
    const Rect i = Intersect(a, b);
    return !i.empty() && i.l == a.l && i.t == a.t && i.r == a.r && i.b == a.b;
}
Rect FrameRect(clsGIF &g, int16_t f) {
    const clsDIB &img = g.FrameDIBXOR(f);
    Rect r;
    r.l = g.FrameLeft(f);
    r.t = g.FrameTop(f);
    r.r = r.l + img.DIBWidth();
    r.b = r.t + img.DIBHeight();
    return r;
}
// Frame f's pixels and transparent index through map; the merged palette G of n entries made the
// global palette and the frame taken off its own.
void TakeMergedFrame(clsGIF &g, int16_t f, const GIFIndexMap &map, const Pal1024 &G, int32_t n) {
    ApplyMap(g.FrameDIBXOR(f), map);
    g.setFrameTransparentColorIndex(f, map[g.FrameTransparentColorIndex(f)]);
    g.setGlobalPaletteEntries(int16_t(n));
    g.setGlobalPaletteExists(true);
    std::memcpy(g.GlobalPalettePtr(), G.data(), 1024);
    g.setLocalPaletteUsed(f, false);
}

// Frame f's copy of the global palette G with 'entries' entries, its image given the same colours.
void CopyGlobalToFrame(clsGIF &g, int16_t f, const Pal1024 &G, int16_t entries) {
    g.setLocalPaletteEntries(f, entries);
    g.FrameDIBXOR(f).SetPaletteToDIB8BPP(Vec(G));
    std::memcpy(g.LocalPalettePtr(f), G.data(), 1024);
}

// Merges the local palette of each frame that has one into G (n entries) while n stays within 256,
// calling onMerged(frame, map) for every palette that fits.
template <class OnMerged> void MergeLocalPalettes(clsGIF &g, Pal1024 &G, int32_t &n, OnMerged onMerged) {
    for (int16_t f = 1; f <= Frames(g) && n <= 256; ++f) {
        if (!g.LocalPaletteUsed(f))
            continue;
        GIFIndexMap map;
        if (MergeInto(g.LocalPalettePtr(f), std::clamp<int32_t>(g.LocalPaletteEntries(f), 0, 256), G, n, map))
            onMerged(f, map);
    }
}

bool Restoring(uint8_t disposal) {
    return disposal == 2 || disposal == 3;
}

// What merging changes in the size of the written file, in bytes (below 0: the file shrinks): the
// global table grows from n0 to n1 entries, the merged frames lose their own tables and are coded
// through their maps against the global table, and the frames already on the global palette are
// coded at its new width. Frames that keep their own palette are written as before.
int64_t MergedBytes(clsGIF &g, bool globalExists, int32_t n0, int32_t n1,
                    const std::vector<std::pair<int16_t, GIFIndexMap>> &merged) {
    const int32_t g0 = clsGIF::ColourTableBits(n0), g1 = clsGIF::ColourTableBits(n1);
    int64_t delta = (int64_t(3) << g1) - (globalExists ? int64_t(3) << g0 : 0);
    for (const auto &[f, map] : merged) {
        const int32_t l = clsGIF::ColourTableBits(g.LocalPaletteEntries(f));
        const clsDIB &img = g.FrameDIBXOR(f);
        delta += int64_t(clsGIF::ImageDataBytes(img, g1, g.FrameInterlaced(f), &map)) -
                 int64_t(clsGIF::ImageDataBytes(img, l, g.FrameInterlaced(f))) - (int64_t(3) << l);
    }
    if (globalExists && std::max(g0, 2) != std::max(g1, 2)) {
        for (int16_t f = 1; f <= Frames(g); ++f) {
            if (g.LocalPaletteUsed(f))
                continue;
            const clsDIB &img = g.FrameDIBXOR(f);
            delta += int64_t(clsGIF::ImageDataBytes(img, g1, g.FrameInterlaced(f))) -
                     int64_t(clsGIF::ImageDataBytes(img, g0, g.FrameInterlaced(f)));
        }
    }
    return delta;
}

// Whether frame f's pixels over the rectangle r (in screen pixels, inside the frame) are all opaque.
bool OpaqueOver(clsGIF &g, int16_t f, const Rect &frame, const Rect &r) {
    if (!g.FrameUseTransparentColor(f))
        return true;
    const clsDIB &img = g.FrameDIBXOR(f);
    if (!Is8(img))
        return false;
    const uint8_t t = g.FrameTransparentColorIndex(f);
    for (int32_t y = r.t; y < r.b; ++y) {
        const uint8_t *row = clsGIF::PixelRow(img, y - frame.t) + (r.l - frame.l);
        if (std::memchr(row, t, size_t(r.r - r.l)) != nullptr)
            return false;
    }
    return true;
}

// A frame as it was before the frame differences: its palette's size, its transparency and, once
// the difference pass rewrites pixels of it, those pixels and what they took in the file.
struct FrameBefore {
    int16_t entries = 0;
    bool useTransparent = false;
    uint8_t transparent = 0;
    bool given = false;          // given a transparent entry
    std::vector<uint8_t> pixels; // the rows, top first, when rewritten
    int64_t bytesAtOld = 0;      // the image data as it was: at the palette's old bits
    int64_t bytesAtNew = 0;      // on the global palette: at its new bits

    void Keep(clsGIF &g, int16_t f, int32_t g0, int32_t g1) {
        const clsDIB &img = g.FrameDIBXOR(f);
        const int32_t w = img.DIBWidth(), h = img.DIBHeight();
        pixels.resize(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(pixels.data() + size_t(y) * size_t(w), clsGIF::PixelRow(img, y), size_t(w));
        const bool il = g.FrameInterlaced(f);
        if (g.LocalPaletteUsed(f)) {
            bytesAtOld = int64_t(clsGIF::ImageDataBytes(img, clsGIF::ColourTableBits(entries), il));
        } else {
            bytesAtOld = int64_t(clsGIF::ImageDataBytes(img, g0, il));
            bytesAtNew = g0 == g1 ? bytesAtOld : int64_t(clsGIF::ImageDataBytes(img, g1, il));
        }
    }
    // The frame as it was; a global frame's palette size follows the global table.
    void GiveBack(clsGIF &g, int16_t f) {
        clsDIB &img = g.FrameDIBXOR(f);
        if (!pixels.empty()) {
            const int32_t w = img.DIBWidth(), h = img.DIBHeight();
            for (int32_t y = 0; y < h; ++y)
                std::memcpy(clsGIF::PixelRow(img, y), pixels.data() + size_t(y) * size_t(w), size_t(w));
            pixels.clear();
        }
        if (!given)
            return;
        g.setFrameUseTransparentColor(f, useTransparent);
        g.setFrameTransparentColorIndex(f, transparent);
        if (g.LocalPaletteUsed(f))
            g.setLocalPaletteEntries(f, entries);
        given = false;
    }
};

} // namespace

// ---- merging -----------------------------------------------------------------------------------

bool ConvertFrameToGlobalPalette(clsGIF &inGIF, int16_t inFrame) {
    if (!inGIF.LocalPaletteUsed(inFrame))
        return false;
    Pal1024 G;
    int32_t n = 0;
    WorkingGlobal(inGIF, G, n);
    const int32_t m = std::clamp<int32_t>(inGIF.LocalPaletteEntries(inFrame), 0, 256);
    GIFIndexMap map;
    if (!MergeInto(inGIF.LocalPalettePtr(inFrame), m, G, n, map))
        return false;
    TakeMergedFrame(inGIF, inFrame, map, G, n);
    CopyGlobalToFrame(inGIF, inFrame, G, int16_t(n));
    return true;
}

bool CanMergeLocalPalettes(clsGIF &inGIF) {
    const bool exists = inGIF.GlobalPaletteExists();
    Pal1024 G;
    int32_t n = 0;
    WorkingGlobal(inGIF, G, n);
    const int32_t n0 = n;
    std::vector<std::pair<int16_t, GIFIndexMap>> merged;
    MergeLocalPalettes(inGIF, G, n, [&](int16_t f, const GIFIndexMap &map) { merged.emplace_back(f, map); });
    const size_t count = merged.size();
    if (!(exists ? count >= 1 : count >= 2))
        return false;
    return MergedBytes(inGIF, exists, n0, n, merged) <= 0;
}

int16_t ConvertAllFramesToGlobalPalette(clsGIF &inGIF) {
    if (!CanMergeLocalPalettes(inGIF))
        return 0;
    Pal1024 G;
    int32_t n = 0;
    WorkingGlobal(inGIF, G, n);
    int16_t converted = 0;
    MergeLocalPalettes(inGIF, G, n, [&](int16_t f, const GIFIndexMap &map) {
        TakeMergedFrame(inGIF, f, map, G, n);
        ++converted;
    });
    if (converted > 0) {
        for (int16_t f = 1; f <= Frames(inGIF); ++f)
            if (!inGIF.LocalPaletteUsed(f))
                CopyGlobalToFrame(inGIF, f, G, inGIF.GlobalPaletteEntries());
    }
    return converted;
}

// ---- unused entries ----------------------------------------------------------------------------

bool RemoveUnusedGlobalPaletteEntries(clsGIF &inGIF) {
    NormalizeGlobalPaletteUse(inGIF);
    if (!inGIF.GlobalPaletteExists())
        return false;
    const int32_t n = std::clamp<int32_t>(inGIF.GlobalPaletteEntries(), 0, 256);
    Compaction c;
    for (int16_t f = 1; f <= Frames(inGIF); ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        MarkUsed(inGIF.FrameDIBXOR(f), c.used);
        MarkTransparentUsed(inGIF, f, n, c.used);
    }
    Compact(inGIF.GlobalPalettePtr(), n, c);
    if (c.k == n)
        return true;
    const uint8_t bgd = inGIF.BgdColorIndex();
    std::memcpy(inGIF.GlobalPalettePtr(), c.pal.data(), 1024);
    inGIF.setGlobalPaletteEntries(int16_t(std::max(c.k, 1)));
    inGIF.setBgdColorIndex(bgd < n && c.used[bgd] ? c.oldToNew[bgd] : 0);
    for (int16_t f = 1; f <= Frames(inGIF); ++f)
        if (!inGIF.LocalPaletteUsed(f))
            ApplyCompaction(inGIF, f, c, n);
    return true;
}

bool RemoveUnusedLocalPaletteEntries(clsGIF &inGIF, int16_t inFrame) {
    if (!inGIF.LocalPaletteUsed(inFrame))
        return false;
    const int32_t n = std::clamp<int32_t>(inGIF.LocalPaletteEntries(inFrame), 0, 256);
    Compaction c;
    MarkUsed(inGIF.FrameDIBXOR(inFrame), c.used);
    MarkTransparentUsed(inGIF, inFrame, n, c.used);
    Compact(inGIF.LocalPalettePtr(inFrame), n, c);
    if (c.k != n)
        ApplyCompaction(inGIF, inFrame, c, n);
    return true;
}

// ---- duplicate entries -------------------------------------------------------------------------

bool FrameUsesPaletteIndex(clsGIF &inGIF, int16_t inFrame, int16_t inIndex) {
    const clsDIB &img = inGIF.FrameDIBXOR(inFrame);
    if (!Is8(img) || inIndex < 0 || inIndex > 255)
        return false;
    for (int32_t y = 0; y < img.DIBHeight(); ++y)
        if (std::memchr(clsGIF::PixelRow(img, y), inIndex, size_t(img.DIBWidth())) != nullptr)
            return true;
    return false;
}

int32_t BlendColors(int32_t inColor1, int32_t inColor2, int32_t inWeight) {
    const double w = inWeight;
    int32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (inColor1 >> shift) & 0xFF, b = (inColor2 >> shift) & 0xFF;
        const double v = w * a / 255.0 + (255.0 - w) * b / 255.0;
        if (!(v > -0.5 && v < 255.5))
            return 0;
        const int32_t ch = num::CLng(v);
        if (ch < 0 || ch > 255)
            return 0;
        out |= ch << shift;
    }
    return out;
}

// The entry of a pair given a colour of its own is the later one, or the earlier one where the later
// is the frame's transparent entry. Its pixels are first pointed at its twin (on a global palette in
// every frame that shows them), so the picture stays as it was; pairs of which a frame shows one
// entry and makes the other transparent are left as they are.
void RectifyDuplicateLocalPaletteEntries(clsGIF &inGIF, int16_t inFrame) {
    if (!inGIF.LocalPaletteUsed(inFrame))
        return;
    const uint8_t *P = inGIF.LocalPalettePtr(inFrame);
    UsedEntries u(inGIF, inFrame);
    int32_t p = 0, q = 0;
    if (!FindFirstPair(inGIF, inFrame, P, p, q,
                       [&](int32_t a, int32_t b) { return ShownBesideTransparent(inGIF, inFrame, u, a, b); }))
        return;
    int32_t target = q, twin = p;
    if (inGIF.FrameUseTransparentColor(inFrame) && inGIF.FrameTransparentColorIndex(inFrame) == q)
        std::swap(target, twin);
    const int32_t e = std::min<int32_t>(inGIF.LocalPaletteEntries(inFrame) - 1, 255);
    int32_t grey = 0;
    if (!FreeGrey(P, e, grey))
        return;
    if (u.has(target))
        MovePixels(inGIF, inFrame, target, twin);
    inGIF.LocalPaletteR_G_B_Change(inFrame, int16_t(target), uint8_t(grey), uint8_t(grey >> 8),
                                   uint8_t(grey >> 16));
}

void RectifyDuplicateGlobalPaletteEntries(clsGIF &inGIF) {
    if (!inGIF.GlobalPaletteExists())
        return;
    const int16_t fc = Frames(inGIF);
    // Each frame is examined with its palette copy as it stood when the run began.
    std::vector<std::pair<int16_t, Pal1024>> copies;
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        Pal1024 p;
        std::memcpy(p.data(), inGIF.LocalPalettePtr(f), 1024);
        copies.emplace_back(f, p);
    }
    std::vector<UsedEntries> used;
    used.reserve(copies.size());
    for (const auto &c : copies)
        used.emplace_back(inGIF, c.first);
    auto apart = [&](int32_t a, int32_t b) {
        for (size_t k = 0; k < copies.size(); ++k)
            if (ShownBesideTransparent(inGIF, copies[k].first, used[k], a, b))
                return true;
        return false;
    };
    bool found = false;
    for (const auto &[f, P] : copies) {
        int32_t p = 0, q = 0;
        if (!FindFirstPair(inGIF, f, P.data(), p, q, apart))
            continue;
        found = true;
        // A pair that an earlier frame has already made distinct is left alone, so that two
        // frames protecting different entries of the pair do not both recolour theirs.
        const uint8_t *G = inGIF.GlobalPalettePtr();
        if (!SameRGB(G, p, G, q))
            continue;
        int32_t target = q, twin = p;
        if (inGIF.FrameUseTransparentColor(f) && inGIF.FrameTransparentColorIndex(f) == q)
            std::swap(target, twin);
        const int32_t e = std::min<int32_t>(inGIF.LocalPaletteEntries(f) - 1, 255);
        int32_t grey = 0;
        if (!FreeGrey(P.data(), e, grey))
            continue;
        // Pixels a frame shows in the entry move to its twin; where the entry is a frame's
        // transparent one its pixels stay (they show nothing, whatever its colour).
        for (size_t k = 0; k < copies.size(); ++k) {
            const int16_t h = copies[k].first;
            if ((inGIF.FrameUseTransparentColor(h) && inGIF.FrameTransparentColorIndex(h) == target) ||
                !used[k].has(target))
                continue;
            MovePixels(inGIF, h, target, twin);
            used[k].moved(target, twin);
        }
        inGIF.GlobalPaletteR_G_B_Change(int16_t(target), uint8_t(grey), uint8_t(grey >> 8),
                                        uint8_t(grey >> 16));
    }
    if (found)
        for (int16_t f = 1; f <= fc; ++f)
            if (!inGIF.LocalPaletteUsed(f))
                inGIF.UpdateLocalPalettePerGlobal(f);
}

// ---- slack transparent areas -------------------------------------------------------------------

bool RemoveSlackTransparentAreas(clsGIF &inGIF) {
    const int16_t fc = Frames(inGIF);
    bool any = false;
    for (int16_t f = 1; f <= fc; ++f)
        any = any || inGIF.FrameUseTransparentColor(f);
    if (!any)
        return false;
    struct Box {
        int16_t frame;
        Rect r;
    };
    std::vector<Box> marked;
    for (int16_t f = 1; f <= fc; ++f) {
        // A frame restored to the background clears its whole rectangle afterwards; cropped, it
        // would clear less and leave earlier frames showing.
        if (!inGIF.FrameUseTransparentColor(f) || inGIF.FrameDisposalMethod(f) == 2)
            continue;
        const clsDIB &img = inGIF.FrameDIBXOR(f);
        if (!Is8(img))
            continue;
        const uint8_t t = inGIF.FrameTransparentColorIndex(f);
        const int32_t w = img.DIBWidth(), h = img.DIBHeight();
        Rect box{w, h, 0, 0};
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t *row = clsGIF::PixelRow(img, y);
            int32_t x0 = 0;
            while (x0 < w && row[x0] == t)
                ++x0;
            if (x0 == w)
                continue;
            int32_t x1 = w - 1;
            while (row[x1] == t)
                --x1;
            box.l = std::min(box.l, x0);
            box.r = std::max(box.r, x1 + 1);
            box.t = std::min(box.t, y);
            box.b = std::max(box.b, y + 1);
        }
        if (box.empty())
            box = Rect{};
        if (box.empty() || box.l != 0 || box.t != 0 || box.r != w || box.b != h)
            marked.push_back({f, box});
    }
    if (marked.empty())
        return false;
    for (const Box &m : marked) {
        if (m.r.empty())
            continue; // wholly transparent: left as it is
        const int16_t f = m.frame;
        clsDIB &img = inGIF.FrameDIBXOR(f);
        clsDIB old;
        img.CloneDIB(img, old, 0xFFFFFF, img.BottomUp());
        const int32_t nw = m.r.r - m.r.l, nh = m.r.b - m.r.t;
        if (!img.CreateBlankDIB(nw, nh, 8, 0xFFFFFF, true))
            continue;
        const uint8_t *pal = inGIF.LocalPaletteUsed(f) ? inGIF.LocalPalettePtr(f) : inGIF.GlobalPalettePtr();
        img.SetPaletteToDIB8BPP(std::vector<uint8_t>(pal, pal + 1024));
        for (int32_t y = 0; y < nh; ++y)
            std::memcpy(clsGIF::PixelRow(img, y), clsGIF::PixelRow(old, m.r.t + y) + m.r.l, size_t(nw));
        inGIF.FrameDIBAND(f).CreateBlankDIB(nw, nh, 1, 0xFFFFFF, true);
        const int32_t left = inGIF.FrameLeft(f) + m.r.l, top = inGIF.FrameTop(f) + m.r.t;
        inGIF.setFrameLeft(f, int16_t(left > 0 ? left : 0));
        inGIF.setFrameTop(f, int16_t(top > 0 ? top : 0));
    }
    return true;
}

// ---- frame differences -------------------------------------------------------------------------

bool RebuildFramesPerFrameDifferences(clsGIF &inGIF) {
    const int16_t N = Frames(inGIF);
    if (N < 1)
        return false;
    bool changed = false;
    std::vector<Rect> rect(size_t(N) + 1);
    for (int16_t f = 1; f <= N; ++f)
        rect[size_t(f)] = FrameRect(inGIF, f);

    // 1. A restoring disposal is not needed when the next frame covers the frame completely with
    // opaque pixels (through transparent ones the restored area would show) and does not itself
    // restore to the screen as it was before it (which would then hold the frame).
    for (int16_t n = 2; n <= N; ++n) {
        if (Restoring(inGIF.FrameDisposalMethod(int16_t(n - 1))) && inGIF.FrameDisposalMethod(n) != 3 &&
            Inside(rect[size_t(n - 1)], rect[size_t(n)]) &&
            OpaqueOver(inGIF, n, rect[size_t(n)], rect[size_t(n - 1)])) {
            inGIF.setFrameDisposalMethod(int16_t(n - 1), 0);
            changed = true;
        }
    }
    if (inGIF.FrameDisposalMethod(N) != 0) {
        inGIF.setFrameDisposalMethod(N, 0);
        changed = true;
    }

    // Each frame as it was, so that a frame the next two phases would make larger in the file is
    // given back.
    std::vector<FrameBefore> was(size_t(N) + 1);
    for (int16_t f = 1; f <= N; ++f) {
        FrameBefore &w = was[size_t(f)];
        w.entries = inGIF.LocalPaletteEntries(f);
        w.useTransparent = inGIF.FrameUseTransparentColor(f);
        w.transparent = inGIF.FrameTransparentColorIndex(f);
    }
    const int16_t globalBefore = inGIF.GlobalPaletteEntries();

    // 2. A transparent entry for every frame that can show the frame before it through itself; the
    // entry is never one that the frame's pixels use as a colour. Frames on the global palette share
    // the indexes given so far (frame 1's transparent index first), in the order they were given.
    std::vector<int32_t> globalIndexes;
    if (!inGIF.LocalPaletteUsed(1) && inGIF.FrameUseTransparentColor(1))
        globalIndexes.push_back(inGIF.FrameTransparentColorIndex(1));
    for (int16_t n = 2; n <= N; ++n) {
        if (Restoring(inGIF.FrameDisposalMethod(int16_t(n - 1))) ||
            !Overlap(rect[size_t(n - 1)], rect[size_t(n)]) || inGIF.FrameUseTransparentColor(n))
            continue;
        if (inGIF.LocalPaletteUsed(n)) {
            const int16_t e = inGIF.LocalPaletteEntries(n);
            if (e < 256 && e >= 0 && !FrameUsesPaletteIndex(inGIF, n, e)) {
                inGIF.setLocalPaletteEntries(n, int16_t(e + 1));
                inGIF.setFrameTransparentColorIndex(n, uint8_t(e));
                inGIF.setFrameUseTransparentColor(n, true);
                const uint8_t *p = inGIF.LocalPalettePtr(n);
                inGIF.FrameDIBXOR(n).SetPaletteToDIB8BPP(std::vector<uint8_t>(p, p + 1024));
                was[size_t(n)].given = true;
            }
            continue;
        }
        int32_t t = -1;
        for (const int32_t i : globalIndexes) {
            if (!FrameUsesPaletteIndex(inGIF, n, int16_t(i))) {
                t = i;
                break;
            }
        }
        const int16_t count = inGIF.GlobalPaletteEntries();
        if (t < 0 && count < 256 && count >= 0 && !FrameUsesPaletteIndex(inGIF, n, count)) {
            inGIF.setGlobalPaletteEntries(int16_t(count + 1));
            for (int16_t f = 1; f <= N; ++f)
                if (!inGIF.LocalPaletteUsed(f))
                    inGIF.setLocalPaletteEntries(f, int16_t(count + 1));
            const uint8_t *g = inGIF.GlobalPalettePtr();
            inGIF.FrameDIBXOR(n).SetPaletteToDIB8BPP(std::vector<uint8_t>(g, g + 1024));
            t = count;
            globalIndexes.push_back(t);
        }
        if (t >= 0) {
            inGIF.setFrameTransparentColorIndex(n, uint8_t(t));
            inGIF.setFrameUseTransparentColor(n, true);
            was[size_t(n)].given = true;
        }
    }
    // The bits of the global table before and after phase 2.
    const int32_t g0 = clsGIF::ColourTableBits(globalBefore),
                  g1 = clsGIF::ColourTableBits(inGIF.GlobalPaletteEntries());

    // 3. Pixels that repeat what the frame before shows become transparent, last pair first. Frame
    // n is still as it was when it serves as the reference for frame n + 1.
    for (int16_t n = int16_t(N - 1); n >= 1; --n) {
        const int16_t n1 = int16_t(n + 1);
        if (Restoring(inGIF.FrameDisposalMethod(n)) || !Overlap(rect[size_t(n)], rect[size_t(n1)]) ||
            !inGIF.FrameUseTransparentColor(n1))
            continue;
        clsDIB &a = inGIF.FrameDIBXOR(n);
        clsDIB &b = inGIF.FrameDIBXOR(n1);
        if (!Is8(a) || !Is8(b))
            continue;
        const Rect ov = Intersect(rect[size_t(n)], rect[size_t(n1)]);
        const int32_t tn = inGIF.FrameUseTransparentColor(n) ? inGIF.FrameTransparentColorIndex(n) : -1;
        const uint8_t t1 = inGIF.FrameTransparentColorIndex(n1);
        const uint8_t *pa = inGIF.LocalPalettePtr(n);
        const uint8_t *pb = inGIF.LocalPalettePtr(n1);
        // Whether entry i of frame n shows the colour of entry j of frame n + 1 (all four bytes).
        uint32_t ca[256], cb[256];
        for (int32_t i = 0; i < 256; ++i) {
            std::memcpy(&ca[i], pa + 4 * i, 4);
            std::memcpy(&cb[i], pb + 4 * i, 4);
        }
        FrameBefore &before = was[size_t(n1)];
        const Rect &ra = rect[size_t(n)], &rb = rect[size_t(n1)];
        for (int32_t y = ov.t; y < ov.b; ++y) {
            const uint8_t *rowA = clsGIF::PixelRow(a, y - ra.t);
            uint8_t *rowB = clsGIF::PixelRow(b, y - rb.t);
            for (int32_t x = ov.l; x < ov.r; ++x) {
                const uint8_t pn = rowA[x - ra.l];
                if (int32_t(pn) == tn)
                    continue;
                uint8_t &p1 = rowB[x - rb.l];
                if (cb[p1] == ca[pn] && p1 != t1) {
                    if (before.pixels.empty())
                        before.Keep(inGIF, n1, g0, g1);
                    p1 = t1;
                }
            }
        }
    }

    // What the frames take in the file now against before: each frame on a palette of its own by
    // itself; the frames on the global palette (globalWas, globalNow) together with the width of
    // its table.
    int64_t globalWas = 0, globalNow = 0;
    for (int16_t f = 1; f <= N; ++f) {
        FrameBefore &w = was[size_t(f)];
        const bool local = inGIF.LocalPaletteUsed(f);
        const clsDIB &img = inGIF.FrameDIBXOR(f);
        if (w.pixels.empty()) {
            w.GiveBack(inGIF, f); // a transparent entry that no pixel took gains nothing
            if (!local && g0 != g1) {
                globalWas += int64_t(clsGIF::ImageDataBytes(img, g0, inGIF.FrameInterlaced(f)));
                globalNow += int64_t(clsGIF::ImageDataBytes(img, g1, inGIF.FrameInterlaced(f)));
            }
            continue;
        }
        if (local) {
            const int32_t l0 = clsGIF::ColourTableBits(w.entries),
                          l1 = clsGIF::ColourTableBits(inGIF.LocalPaletteEntries(f));
            const int64_t now =
                (int64_t(3) << l1) + int64_t(clsGIF::ImageDataBytes(img, l1, inGIF.FrameInterlaced(f)));
            if (now >= (int64_t(3) << l0) + w.bytesAtOld)
                w.GiveBack(inGIF, f);
            else
                changed = true;
            continue;
        }
        const int64_t now = int64_t(clsGIF::ImageDataBytes(img, g1, inGIF.FrameInterlaced(f)));
        globalWas += w.bytesAtOld;
        if (now >= w.bytesAtNew) {
            w.GiveBack(inGIF, f);
            globalNow += w.bytesAtNew;
        } else {
            globalNow += now;
        }
    }
    bool globalKept = false;
    for (int16_t f = 1; f <= N; ++f)
        globalKept = globalKept || (!inGIF.LocalPaletteUsed(f) && !was[size_t(f)].pixels.empty());
    const bool grown = inGIF.GlobalPaletteEntries() != globalBefore;
    if (grown &&
        (!globalKept || (g0 != g1 && (int64_t(3) << g1) + globalNow >= (int64_t(3) << g0) + globalWas))) {
        // The global table's new entry serves no frame, or costs more than the frames gain: every
        // frame on it as it was.
        for (int16_t f = 1; f <= N; ++f) {
            if (inGIF.LocalPaletteUsed(f))
                continue;
            was[size_t(f)].GiveBack(inGIF, f);
            inGIF.setLocalPaletteEntries(f, globalBefore);
        }
        inGIF.setGlobalPaletteEntries(globalBefore);
    } else if (globalKept) {
        changed = true;
    }

    // 4. Masks from the transparent indexes.
    inGIF.Remask_All_Frames();
    return changed;
}
