/*
 * Fills a colour table of up to 256 entries, from fixed formulas or from the pixels of an image,
 * and answers nearest-colour queries on it. The fixed and image palettes write the table and the
 * count in use, then end in RebuildHPalette, which turns both into a handle. Queries run on a
 * search object copied lazily from that handle, so table, handle and finder must be renewed
 * together. CreateOptimal streams pixels into an octree kept in an indexed node pool, merges nodes
 * whenever there are too many leaves, and finally averages each leaf into one entry.
 */
#include "core/clsPal.h"

#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Percentage of rows done after row y of h rows (h >= 2): y / (h - 1) x 100, halves to even.
int32_t RowPercent(int32_t y, int32_t h) {
    // Row 1 of 9 gives 12.5, which rounds to 12. A height of 1 would divide by zero, so callers
    // test the height first.
    return num::CLng(double(y) / double(h - 1) * 100.0);
}

// A 32-bit view of the image: the image itself when its memory is 32 bits a pixel, otherwise a
// 32-bit bottom-up copy on white (the bitmap painted into a blank one with a plain copy). With
// asCopy the rows are always those of such a copy: a 32-bit top-down image is copied too, while a
// 32-bit bottom-up one is its own copy.
class Pixels32 {
public:
    Pixels32(clsDIB &inDIB, bool asCopy) {
        if (inDIB.DIBhDIB() == 0)
            return;
        gdi::BitmapView bv;
        // Direct mapping is refused only for a top-down image with asCopy set, where the row order
        // would differ from that of a copy.
        if (gdi::GetBitmapView(inDIB.DIBhDIB(), bv) && bv.bpp == 32 && !(asCopy && bv.topDown)) {
            MapDIBToPixelArray(view_, inDIB);
            return;
        }
        if (!copy_.CreateBlankDIB(inDIB.DIBWidth(), inDIB.DIBHeight(), 32, 0xFFFFFF))
            return;
        gdi::BitBlt(copy_.DIBhDC(), 0, 0, inDIB.DIBWidth(), inDIB.DIBHeight(), inDIB.DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
        MapDIBToPixelArray(view_, copy_);
    }
    // The body runs before the members are destroyed, so the view lets go while copy_ still owns
    // its pixel memory.
    ~Pixels32() { view_.detach(); }
    // False after each early return of the constructor, because the view was then never attached.
    bool ok() const { return view_.attached(); }
    PixelArrayView &view() { return view_; }

private:
    clsDIB copy_;
    PixelArrayView view_;
};

// The split of one channel down the octree: bit d - 1 of the path of value v is set when v lies in
// the upper half of its box at depth d. The box starts as 0..255; its midpoint is low / 2 + high / 2
// rounded halves to even (128 first, then 64 or 192, ...); a value equal to the midpoint goes to the
// lower half, and the midpoint belongs to both halves.
struct OctreePaths {
    uint8_t bits[256];
    OctreePaths() {
        for (int v = 0; v < 256; ++v) {
            int lo = 0, hi = 255;
            uint8_t p = 0;
            for (int d = 0; d < 8; ++d) {
                // For v = 200 the midpoints are 128, 192, 224, 208, 200, 196, 198 and 199. The
                // value lies above the first two and the last three, so bits 0, 1, 5, 6 and 7 are
                // set and the path is 227.
                const int mid = num::CLng(lo / 2.0 + hi / 2.0);
                if (v > mid) {
                    p |= uint8_t(1u << d);
                    lo = mid;
                } else {
                    hi = mid;
                }
            }
            bits[v] = p;
        }
    }
};
const OctreePaths &Paths() {
    // Built once, on the first call, and shared by every palette afterwards.
    static const OctreePaths paths;
    return paths;
}

} // namespace

// ---- the nearest-entry search ----------------------------------------------------------------

clsPal::NearestFinder::NearestFinder(std::span<const gdi::PALETTEENTRY> entries) {
    m_Count = static_cast<int32_t>(std::min<size_t>(entries.size(), 256));
    m_E.resize(size_t(m_Count));
    for (int32_t i = 0; i < m_Count; ++i)
        m_E[size_t(i)] = {entries[size_t(i)].peRed, entries[size_t(i)].peGreen, entries[size_t(i)].peBlue};
    // Without entries the cell tables stay empty; Find returns -1 on a zero count before it would
    // index them.
    if (m_Count > 0) {
        m_CellStart.assign(32768, -1);
        m_CellCount.assign(32768, 0);
    }
}

clsPal::NearestFinder clsPal::NearestFinder::FromHandle(gdi::HPALETTE pal) {
    std::vector<gdi::PALETTEENTRY> e(256);
    const unsigned n = pal ? gdi::GetPaletteEntries(pal, 0, 256, e.data()) : 0;
    // Cut to the number of entries really read, so that the unused black remainder of the buffer
    // can't win a search.
    e.resize(std::min<size_t>(n, 256));
    return NearestFinder(e);
}

// Fills one cell of the search on its first visit and returns where its candidates start in the
// pool. The cell number holds the top five bits of each byte: bytes 10, 30 and 200 give 1 + 3 * 32
// + 25 * 1024 = 25697, whose lower corner is 8, 24, 200. Needs at least one entry, which Find
// ensures.
int32_t clsPal::NearestFinder::BuildCell(uint32_t cell) {
    // An entry can be nearest to a colour in the cell only when its least distance to the cell is
    // not above the smallest greatest distance of any entry.
    const int32_t lo[3] = {int32_t(cell & 0x1F) * 8, int32_t((cell >> 5) & 0x1F) * 8,
                           int32_t((cell >> 10) & 0x1F) * 8};
    std::vector<Candidate> all(static_cast<size_t>(m_Count));
    int32_t limit = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < m_Count; ++i) {
        const auto &e = m_E[size_t(i)];
        int32_t dmin = 0, dmax = 0;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = lo[k], b = lo[k] + 7;
            // Distance on one axis from the entry to the range a..b, 0 inside it. An entry value
            // of 20 against 8..15 is 5 away at the nearest and 12 at the farthest.
            const int32_t near =
                e[size_t(k)] < a ? a - e[size_t(k)] : (e[size_t(k)] > b ? e[size_t(k)] - b : 0);
            const int32_t far = std::max(std::abs(e[size_t(k)] - a), std::abs(e[size_t(k)] - b));
            dmin += near * near;
            dmax += far * far;
        }
        all[size_t(i)] = {dmin, int16_t(i), uint8_t(e[0]), uint8_t(e[1]), uint8_t(e[2])};
        limit = std::min(limit, dmax);
    }
    // Entries exactly at the limit stay, since they may tie and win by a lower index. The entry
    // that set the limit always survives, so a built cell is never empty and Find can read its
    // first candidate unchecked.
    std::erase_if(all, [limit](const Candidate &c) { return c.bound > limit; });
    std::stable_sort(all.begin(), all.end(),
                     [](const Candidate &a, const Candidate &b) { return a.bound < b.bound; });
    // An offset rather than a pointer, because a later cell may make the pool reallocate. Being 0
    // or more, it also marks the cell as built.
    const int32_t start = static_cast<int32_t>(m_Pool.size());
    m_Pool.insert(m_Pool.end(), all.begin(), all.end());
    m_CellStart[cell] = start;
    m_CellCount[cell] = uint16_t(all.size());
    return start;
}

// ---- the table -------------------------------------------------------------------------------

clsPal::~clsPal() {
    ClearUp();
}

gdi::RGBQUAD *clsPal::CreateBlankPalette(int16_t inEntry) {
    // Must come before the count is set, because it resets the count to 0. Pointers obtained from
    // the former table are invalid from here on.
    ClearUp();
    m_MaxCount = std::clamp<int32_t>(inEntry, 2, 256);
    m_Table.assign(256, gdi::RGBQUAD{});
    return m_Table.data();
}

gdi::RGBQUAD *clsPal::PalettePtr() {
    return m_Table.empty() ? nullptr : m_Table.data();
}

void clsPal::GetPaletteFromPAL(std::vector<uint8_t> &inArr) const {
    // The length is in bytes, four to an entry, and inArr is never resized: with a table of 2
    // entries an array of 1024 bytes gets 8 and keeps the rest.
    const size_t n = std::min(inArr.size(), m_Table.size() * 4);
    if (n)
        std::memcpy(inArr.data(), m_Table.data(), n);
}

uint8_t clsPal::rgbR(uint8_t inSeq) const {
    // With 256 entries every possible index is valid; the test matters for the shorter tables and
    // for an empty one.
    return inSeq < m_Table.size() ? m_Table[inSeq].rgbRed : 0;
}
uint8_t clsPal::rgbG(uint8_t inSeq) const {
    return inSeq < m_Table.size() ? m_Table[inSeq].rgbGreen : 0;
}
uint8_t clsPal::rgbB(uint8_t inSeq) const {
    return inSeq < m_Table.size() ? m_Table[inSeq].rgbBlue : 0;
}

bool clsPal::setrgbR(uint8_t inSeq, uint8_t r) {
    // After a successful write, searches still choose among the old colours until the handle is
    // rebuilt.
    if (inSeq >= m_Table.size())
        return false;
    m_Table[inSeq].rgbRed = r;
    return true;
}
bool clsPal::setrgbG(uint8_t inSeq, uint8_t g) {
    if (inSeq >= m_Table.size())
        return false;
    m_Table[inSeq].rgbGreen = g;
    return true;
}
bool clsPal::setrgbB(uint8_t inSeq, uint8_t b) {
    if (inSeq >= m_Table.size())
        return false;
    m_Table[inSeq].rgbBlue = b;
    return true;
}

void clsPal::ClearUp() {
    m_Table.clear();
    m_Table.shrink_to_fit();
    m_MaxCount = 0;
    if (m_hPal)
        gdi::DeleteObject(m_hPal);
    m_hPal = 0;
    // The finder holds a copy of the entries of the deleted handle, so it has to go with it.
    m_Finder.reset();
}

// Replaces the handle with one made from the entries in use. Each palette builder calls this last,
// once the table and m_MaxCount are final.
void clsPal::RebuildHPalette() {
    if (m_hPal)
        gdi::DeleteObject(m_hPal);
    m_hPal = 0;
    m_Finder.reset();
    // Entry i takes the four bytes of table entry i in their order: red and blue exchanged.
    const size_t n = size_t(std::clamp<int32_t>(m_MaxCount, 0, TableEntries()));
    std::vector<gdi::PALETTEENTRY> e(n);
    for (size_t i = 0; i < n; ++i)
        e[i] = {m_Table[i].rgbBlue, m_Table[i].rgbGreen, m_Table[i].rgbRed, m_Table[i].rgbReserved};
    m_hPal = gdi::CreatePalette(e);
}

int32_t clsPal::NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b) const {
    if (m_hPal == 0)
        return -1;
    // The colour with red and blue exchanged, as the handle holds its entries.
    return Finder().Find(uint32_t(b) + 256u * g + 65536u * r);
}

// The finder is mutable and its cells are filled during searches, so even const lookups write
// shared state and must not run at the same time on one palette.
clsPal::NearestFinder &clsPal::Finder() const {
    if (!m_Finder)
        m_Finder.emplace(NearestFinder::FromHandle(m_hPal));
    return *m_Finder;
}

bool clsPal::NearestPaletteColor(uint8_t r, uint8_t g, uint8_t b, uint8_t &outR, uint8_t &outG,
                                 uint8_t &outB) const {
    // The index is chosen from the handle but the components are read from the table, so a table
    // edited since the last rebuild returns its edited colour.
    const int32_t i = NearestPaletteIndex(r, g, b);
    if (i < 0 || i >= TableEntries())
        return false;
    outR = m_Table[size_t(i)].rgbRed;
    outG = m_Table[size_t(i)].rgbGreen;
    outB = m_Table[size_t(i)].rgbBlue;
    return true;
}

bool clsPal::IsGreyScale() const {
    if (m_MaxCount <= 0)
        return false;
    const int32_t n = std::min(m_MaxCount, TableEntries());
    for (int32_t i = 0; i < n; ++i) {
        const auto &e = m_Table[size_t(i)];
        if (e.rgbRed != e.rgbGreen || e.rgbGreen != e.rgbBlue)
            return false;
    }
    return true;
}

// ---- fixed palettes --------------------------------------------------------------------------

void clsPal::SetEntry(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
    // The initialiser follows the field order blue, green, red, reserved. The index is not
    // checked; callers keep it inside the table.
    m_Table[size_t(i)] = {b, g, r, 0};
}

// Writes eight entries from n on, so the table must already hold n + 8.
void clsPal::SetDarkSystemColors(int32_t n) {
    SetEntry(n + 0, 0, 0, 0);
    SetEntry(n + 1, 128, 0, 0);
    SetEntry(n + 2, 0, 128, 0);
    SetEntry(n + 3, 128, 128, 0);
    SetEntry(n + 4, 0, 0, 128);
    SetEntry(n + 5, 128, 0, 128);
    SetEntry(n + 6, 0, 128, 128);
    SetEntry(n + 7, 192, 192, 192);
}

void clsPal::SetBrightSystemColors(int32_t n) {
    SetEntry(n + 0, 128, 128, 128);
    SetEntry(n + 1, 255, 0, 0);
    SetEntry(n + 2, 0, 255, 0);
    SetEntry(n + 3, 255, 255, 0);
    SetEntry(n + 4, 0, 0, 255);
    SetEntry(n + 5, 255, 0, 255);
    SetEntry(n + 6, 0, 255, 255);
    SetEntry(n + 7, 255, 255, 255);
}

void clsPal::CreatePalette2() {
    m_MaxCount = 2;
    // Entry 0 stays black from this fill. The table really has just two entries here, which is
    // what TableEntries then reports.
    m_Table.assign(2, gdi::RGBQUAD{});
    SetEntry(1, 255, 255, 255);
    RebuildHPalette();
}

void clsPal::CreatePalette16() {
    m_MaxCount = 16;
    m_Table.assign(16, gdi::RGBQUAD{});
    SetDarkSystemColors(0);
    SetBrightSystemColors(8);
    RebuildHPalette();
}

void clsPal::CreateGrays(int16_t inEntry) {
    int32_t count, step;
    // The request is rounded down to 2, 4, 16 or 256 greys, with a step of 255 / (count - 1) so
    // that the last one is white. A request of 10 gives 0, 85, 170 and 255.
    if (inEntry < 4)
        count = 2, step = 255;
    else if (inEntry < 16)
        count = 4, step = 85;
    else if (inEntry < 256)
        count = 16, step = 17;
    else
        count = 256, step = 1;
    CreateBlankPalette(256);
    for (int32_t i = 0; i < count; ++i) {
        const auto v = uint8_t(i * step);
        SetEntry(i, v, v, v);
    }
    // Set after CreateBlankPalette, which puts 256 here; the black entries past the count stay out
    // of the handle.
    m_MaxCount = count;
    RebuildHPalette();
}

bool clsPal::CreateHalftone(int16_t HalftoneLevels) {
    CreateBlankPalette(256);
    static constexpr int32_t kStep[5] = {256, 128, 85, 64, 51};
    if (HalftoneLevels < 0 || HalftoneLevels > 4)
        return false;
    std::vector<uint8_t> values;
    // Running to 256 and capping at 255 lets steps 256, 128 and 64 end on full intensity. Level 1
    // gives 0, 128, 255 and so 27 colours; level 4 gives six values and 216 colours, the largest
    // cube, which still fits the table.
    for (int32_t v = 0; v <= 256; v += kStep[HalftoneLevels])
        values.push_back(uint8_t(std::min(v, 255)));
    const int32_t n = static_cast<int32_t>(values.size());
    for (int32_t b = 0; b < n; ++b)
        for (int32_t g = 0; g < n; ++g)
            for (int32_t r = 0; r < n; ++r)
                SetEntry(r + n * g + n * n * b, values[size_t(r)], values[size_t(g)], values[size_t(b)]);
    m_MaxCount = n * n * n;
    RebuildHPalette();
    return true;
}

void clsPal::CreateWebsafe() {
    CreateBlankPalette(256);
    m_MaxCount = 216;
    // Red changes fastest: k = 37 is red 51, green 0, blue 51. Colours and order equal those of
    // halftone level 4.
    for (int32_t k = 0; k < 216; ++k)
        SetEntry(k, uint8_t(51 * (k % 6)), uint8_t(51 * ((k / 6) % 6)), uint8_t(51 * (k / 36)));
    RebuildHPalette();
}

// Collects distinct colours in scan order and stops at the 256th, so later colours of a richer
// image are left out. An image that can't be viewed counts as zero rows and gives a count of 0.
void clsPal::CreatePalette256(clsDIB &inDIB, int32_t /*inColors*/) {
    std::vector<uint32_t> found;
    found.reserve(256);
    {
        Pixels32 px(inDIB, false);
        const int32_t w = px.ok() ? px.view().width() : 0, h = px.ok() ? px.view().height() : 0;
        // Colours seen so far, for the membership test: open addressing over 1024 slots.
        constexpr uint32_t kEmpty = 0xFFFFFFFF;
        std::vector<uint32_t> seenSlots(1024, kEmpty);
        bool full = false;
        for (int32_t y = 0; y < h && !full; ++y) {
            const BGRA *row = px.view().row(y);
            uint32_t last = kEmpty;
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t c =
                    uint32_t(row[x].r) | (uint32_t(row[x].g) << 8) | (uint32_t(row[x].b) << 16);
                if (c == last)
                    continue;
                last = c;
                // The product wraps at 32 bits and its top ten bits pick the slot, 0..1023; colour
                // 1 starts at slot 632.
                uint32_t s = (c * 2654435761u) >> 22;
                // Linear probing that wraps at the end. It always finishes, since at most 256 of
                // the 1024 slots are ever taken.
                while (seenSlots[s] != kEmpty && seenSlots[s] != c)
                    s = (s + 1) & 1023;
                if (seenSlots[s] == c)
                    continue;
                seenSlots[s] = c;
                found.push_back(c);
                if (found.size() == 256) {
                    full = true;
                    break;
                }
            }
            if (!full && h >= 2)
                RaiseProgress(RowPercent(y, h));
        }
    }
    // Raised after the pixel view is gone but while the former palette is still in place.
    RaiseProgressEnd();
    CreateBlankPalette(256);
    for (size_t j = 0; j < found.size(); ++j)
        SetEntry(int32_t(j), uint8_t(found[j]), uint8_t(found[j] >> 8), uint8_t(found[j] >> 16));
    m_MaxCount = static_cast<int32_t>(found.size());
    // A second end event in the same run. The new table and count are set but the handle is still
    // 0, so a handler that searches now gets -1.
    RaiseProgressEnd();
    RebuildHPalette();
}

// ---- the octree optimal palette --------------------------------------------------------------

void clsPal::CreateOptimal(clsDIB &inDIB, int32_t inMaxColors, int32_t inLevels, int32_t inPreserveColor) {
    if (inDIB.DIBhDIB() == 0)
        return;
    // Merging happens during the scan, so the result depends on the order of the pixels; asking
    // for copy order gives both row directions the same scan.
    Pixels32 px(inDIB, true);
    if (!px.ok())
        return;
    const int32_t w = px.view().width(), h = px.view().height();

    inMaxColors = std::clamp(inMaxColors, 2, 256);
    bool preserve = false, preserveSeen = false;
    uint8_t pr = 0, pg = 0, pb = 0;
    // The kept colour takes one place from the tree's share, and only when at least two remain: a
    // limit of 256 becomes 255 tree colours plus one.
    if (inPreserveColor >= 0 && inPreserveColor <= 0xFFFFFF && inMaxColors > 2) {
        --inMaxColors;
        preserve = true;
        pr = uint8_t(inPreserveColor), pg = uint8_t(inPreserveColor >> 8),
        pb = uint8_t(inPreserveColor >> 16);
    }
    m_OctreeLevels = uint8_t(std::clamp(inLevels, 4, 8));

    // Index 0 stands for no node and the root takes index 1, which leaves 49 free nodes before the
    // pool has to grow.
    m_Octree.assign(51, OctreeNode{});
    m_OctreeLevelHeads.fill(0);
    m_OctreeFreeHead = 0;
    m_OctreeLeafCount = 0;
    m_OctreeNodeCount = 1;

    for (int32_t y = 0; y < h; ++y) {
        const BGRA *row = px.view().row(y);
        // A colour just added changes nothing when added again (its path ends at a leaf that already
        // holds a colour), so runs of one colour are added once.
        uint32_t last = 0xFFFFFFFF;
        for (int32_t x = 0; x < w; ++x) {
            const BGRA p = row[x];
            const uint32_t c = uint32_t(p.b) | (uint32_t(p.g) << 8) | (uint32_t(p.r) << 16);
            if (c == last)
                continue;
            last = c;
            if (preserve && p.r == pr && p.g == pg && p.b == pb) {
                preserveSeen = true;
                continue;
            }
            OctreeAddColor(p.r, p.g, p.b);
            // A loop, because merging a node with a single child removes one leaf and adds one,
            // leaving the count as it was.
            while (m_OctreeLeafCount > inMaxColors)
                if (!OctreeReduce())
                    break;
        }
        if (h >= 2)
            RaiseProgress(RowPercent(y, h));
    }

    CreateBlankPalette(256);
    int32_t written = 0;
    // Entries come out in pool order, not tree order. Freed slots are skipped because
    // OctreeFreeNode clears their leaf flag.
    for (size_t i = 1; i < m_Octree.size() && written < 256; ++i) {
        const OctreeNode &n = m_Octree[i];
        if (!n.IsLeaf)
            continue;
        // Division in double lets the mean be rounded instead of truncated. Repeated pixels carry
        // no extra weight, as a leaf accepts just one colour before any merge.
        const double cnt = n.PixelCount;
        SetEntry(written++, uint8_t(num::CLng(n.SumRed / cnt)), uint8_t(num::CLng(n.SumGreen / cnt)),
                 uint8_t(num::CLng(n.SumBlue / cnt)));
    }
    // The tree can't shrink below one leaf per used child of the root, up to 8, so a limit of 2
    // may leave more leaves than allowed; those past the limit are cut off here.
    m_MaxCount = std::min(written, inMaxColors);
    if (preserve && preserveSeen) {
        SetEntry(m_MaxCount, pr, pg, pb);
        ++m_MaxCount;
    }
    RebuildHPalette();
    RaiseProgressEnd();
}

// Walks down from the root, creating missing nodes, until it meets a leaf. That is at the depth
// m_OctreeLevels at the latest, or higher up where OctreeReduce has already merged a branch.
void clsPal::OctreeAddColor(uint8_t red, uint8_t green, uint8_t blue) {
    const OctreePaths &paths = Paths();
    const uint32_t pr = paths.bits[red], pg = paths.bits[green], pb = paths.bits[blue];
    int32_t node = 1;
    for (int32_t depth = 1;; ++depth) {
        const int32_t d = depth - 1;
        // The child number takes bit 0 from red, bit 1 from green and bit 2 from blue. At depth 1,
        // red 200, green 0 and blue 255 give child 5.
        const int32_t idx = int32_t(((pr >> d) & 1) | (((pg >> d) & 1) << 1) | (((pb >> d) & 1) << 2));
        int32_t child = m_Octree[size_t(node)].Children[idx];
        if (child == 0) {
            child = OctreeNewNode(); // may grow the pool: take no references across it
            m_Octree[size_t(node)].Children[idx] = child;
            // In an inner node this counts the children created; OctreeReduce overwrites it with
            // the number of merged colours.
            m_Octree[size_t(node)].PixelCount += 1;
            OctreeNode &c = m_Octree[size_t(child)];
            c.IsLeaf = depth == m_OctreeLevels;
            c.NextNode = 0;
            c.PixelCount = 0;
            // A recycled slot still carries its old sums, since OctreeNewNode clears just the
            // child links.
            c.SumRed = c.SumGreen = c.SumBlue = 0;
        }
        OctreeNode &c = m_Octree[size_t(child)];
        if (c.IsLeaf) {
            // A leaf keeps the first colour that reached it.
            if (c.PixelCount == 0) {
                ++m_OctreeLeafCount;
                c.PixelCount = 1;
                c.SumRed = red, c.SumGreen = green, c.SumBlue = blue;
            }
            return;
        }
        // An inner node joins the list of its depth once, at the front, so the latest one listed
        // is merged first. The root is never listed and so never merged.
        if (!c.IsListed) {
            c.NextNode = m_OctreeLevelHeads[size_t(depth)];
            m_OctreeLevelHeads[size_t(depth)] = child;
            c.IsListed = true;
        }
        node = child;
    }
}

// Turns one inner node at the deepest listed level into a leaf. Its children must all be leaves,
// because an inner child would be listed one level deeper. Three children make the leaf count fall
// by two. Gives false when nothing is listed.
bool clsPal::OctreeReduce() {
    int32_t d = m_OctreeLevels;
    while (d >= 1 && m_OctreeLevelHeads[size_t(d)] == 0)
        --d;
    if (d < 1)
        return false;
    const int32_t node = m_OctreeLevelHeads[size_t(d)];
    m_OctreeLevelHeads[size_t(d)] = m_Octree[size_t(node)].NextNode;
    int32_t sr = 0, sg = 0, sb = 0, cnt = 0;
    for (int k = 0; k < 8; ++k) {
        const int32_t child = m_Octree[size_t(node)].Children[k];
        if (child == 0)
            continue;
        const OctreeNode &c = m_Octree[size_t(child)];
        sr += c.SumRed, sg += c.SumGreen, sb += c.SumBlue, cnt += c.PixelCount;
        OctreeFreeNode(child);
        --m_OctreeLeafCount;
        // The freed slot may soon serve another branch, so the link to it must not remain.
        m_Octree[size_t(node)].Children[k] = 0;
    }
    ++m_OctreeLeafCount;
    OctreeNode &n = m_Octree[size_t(node)];
    n.SumRed = sr, n.SumGreen = sg, n.SumBlue = sb, n.PixelCount = cnt;
    n.IsLeaf = true;
    return true;
}

int32_t clsPal::OctreeNewNode() {
    // Counted first: with an empty free list the nodes in use fill 1 to count - 1, so the new
    // count is itself the next unused index.
    ++m_OctreeNodeCount;
    if (m_OctreeFreeHead != 0) {
        const int32_t node = m_OctreeFreeHead;
        OctreeNode &n = m_Octree[size_t(node)];
        m_OctreeFreeHead = n.NextNode;
        std::fill(std::begin(n.Children), std::end(n.Children), 0);
        return node;
    }
    if (OctreePoolSize() < m_OctreeNodeCount)
        m_Octree.resize(size_t(num::CLng(m_OctreeNodeCount * 1.1)) + 1, OctreeNode{});
    return m_OctreeNodeCount;
}

void clsPal::OctreeFreeNode(int32_t node) {
    OctreeNode &n = m_Octree[size_t(node)];
    // NextNode can serve as the free-list link because the nodes released are leaves, which are on
    // no level list.
    n.NextNode = m_OctreeFreeHead;
    m_OctreeFreeHead = node;
    n.IsLeaf = false;
    // Without this reset a reused slot would look listed already and never become available for
    // merging.
    n.IsListed = false;
    --m_OctreeNodeCount;
}
