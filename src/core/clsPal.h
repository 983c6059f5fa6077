#pragma once
// One colour palette of up to 256 entries: the table of four-byte entries (blue, green, red, 0, the
// layout of a DIB colour table), the number of entries in use and a logical palette handle built from
// the table for nearest-colour lookups. Makes the fixed palettes (two colours, the sixteen VGA
// colours, grey ramps, halftone cubes, web-safe), the palette of an image's exact colours and the
// octree optimal palette.
//
// The logical palette holds every entry with red and blue exchanged (its red field holds the entry's
// blue), and every nearest-colour query passes its colour exchanged in the same way, so that the
// answer is the entry nearest in true colour.
#include "platform/gdi/gdi.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class clsDIB;

class clsPal {
public:
    clsPal() = default;
    ~clsPal();
    clsPal(const clsPal &) = delete;
    clsPal &operator=(const clsPal &) = delete;

    // Events of the two members that scan an image (CreatePalette256, CreateOptimal): the percentage
    // done after a row, and the end of the scan. The holder subscribes by assigning them.
    std::function<void(int32_t)> onProgress;
    std::function<void()> onProgressEnd;

    // ClearUp, then MaxCount = inEntry within 2..256 and 256 black entries, without a palette handle.
    // The address of entry 0: callers fill the table through it and then set MaxCount.
    gdi::RGBQUAD *CreateBlankPalette(int16_t inEntry = 256);
    gdi::RGBQUAD *PalettePtr(); // nullptr when there is no table
    // Entries in the table (0, 2, 16 or 256): what may be written through PalettePtr.
    int32_t TableEntries() const { return static_cast<int32_t>(m_Table.size()); }
    // Copies the table from entry 0 into inArr from its first element: the smaller of both lengths.
    void GetPaletteFromPAL(std::vector<uint8_t> &inArr) const;
    gdi::HPALETTE PALhPal() const { return m_hPal; }
    int32_t MaxCount() const { return m_MaxCount; }
    void setMaxCount(int32_t inVal) { m_MaxCount = inVal; } // the handle is not rebuilt

    // Components of entry inSeq. An entry beyond the table reads 0, and a write to it is refused
    // (false, nothing changed). Writes do not rebuild the handle.
    uint8_t rgbR(uint8_t inSeq) const;
    uint8_t rgbG(uint8_t inSeq) const;
    uint8_t rgbB(uint8_t inSeq) const;
    bool setrgbR(uint8_t inSeq, uint8_t r);
    bool setrgbG(uint8_t inSeq, uint8_t g);
    bool setrgbB(uint8_t inSeq, uint8_t b);

    // Releases the table, MaxCount 0, deletes the palette handle. The octree state stays.
    void ClearUp();

    // Index of the entry nearest to the colour; -1 without a palette handle.
    int32_t NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b) const;
    // The components of the entry NearestPaletteIndex gives; false (outputs untouched) without a
    // palette handle or when that entry is no longer in the table.
    bool NearestPaletteColor(uint8_t r, uint8_t g, uint8_t b, uint8_t &outR, uint8_t &outG,
                             uint8_t &outB) const;
    class NearestFinder;
    // The nearest-entry search over the entries of the palette handle (see NearestFinder), built on
    // first use and kept until the handle is rebuilt or released. The handle is the palette's own:
    // it changes only through the palette.
    NearestFinder &Finder() const;
    // True when MaxCount > 0 and every entry in use has red = green = blue.
    bool IsGreyScale() const;

    void CreatePalette2();
    void CreatePalette16();
    void CreateGrays(int16_t inEntry = 256);
    // Levels 0..4; another level leaves 256 black entries, MaxCount 256, no handle, and gives false.
    bool CreateHalftone(int16_t HalftoneLevels);
    void CreateWebsafe();
    // The image's own colours in order of discovery, at most 256 (inColors has no effect).
    void CreatePalette256(clsDIB &inDIB, int32_t inColors = 256);
    // Octree palette of at most inMaxColors (2..256) colours, inLevels (4..8) levels, with the colour
    // inPreserveColor (0x00BBGGRR, -1 none) kept out of the tree and appended exactly when it occurs.
    void CreateOptimal(clsDIB &inDIB, int32_t inMaxColors = 256, int32_t inLevels = 8,
                       int32_t inPreserveColor = -1);

    // The octree's node pool (indices 1 .. size) and the nodes in use, as the last CreateOptimal left
    // them; for diagnostics and tests.
    int32_t OctreePoolSize() const { return static_cast<int32_t>(m_Octree.size()) - 1; }
    int32_t OctreeNodesInUse() const { return m_OctreeNodeCount; }

    // Nearest-entry search over the entries of a logical palette, giving what GetNearestPaletteIndex
    // gives (least squared distance, the lowest index among equally near entries) without comparing
    // every entry: the colour cube is cut into cells of 8 x 8 x 8 values, and each cell, when first
    // met, keeps the entries that can be nearest to some colour inside it, ordered by their least
    // distance to the cell, so that a search stops at the first entry that cannot come nearer.
    class NearestFinder {
    public:
        // The entries as the palette handle holds them (fields compared with the colour's low,
        // middle and high byte, in that order).
        explicit NearestFinder(std::span<const gdi::PALETTEENTRY> entries);
        // The entries of a palette handle (none for 0).
        static NearestFinder FromHandle(gdi::HPALETTE pal);
        int32_t Count() const { return m_Count; }
        // Index of the nearest entry to the colour value c (bytes 0, 1, 2); -1 when there are none.
        int32_t Find(uint32_t c) {
            if (m_Count == 0)
                return -1;
            const uint32_t cell = ((c >> 3) & 0x1F) | ((c >> 6) & 0x3E0) | ((c >> 9) & 0x7C00);
            int32_t start = m_CellStart[cell];
            if (start < 0)
                start = BuildCell(cell);
            const Candidate *cand = m_Pool.data() + start;
            const int32_t n = m_CellCount[cell];
            const int32_t c0 = int32_t(c & 0xFF), c1 = int32_t((c >> 8) & 0xFF),
                          c2 = int32_t((c >> 16) & 0xFF);
            int32_t best = cand[0].index, bestD = cand[0].Dist(c0, c1, c2);
            for (int32_t i = 1; i < n && cand[i].bound <= bestD; ++i) {
                const int32_t d = cand[i].Dist(c0, c1, c2);
                if (d < bestD || (d == bestD && cand[i].index < best))
                    bestD = d, best = cand[i].index;
            }
            return best;
        }

    private:
        struct Candidate {
            int32_t bound; // least squared distance from the cell to the entry
            int16_t index;
            uint8_t e0, e1, e2;
            int32_t Dist(int32_t c0, int32_t c1, int32_t c2) const {
                const int32_t d0 = c0 - e0, d1 = c1 - e1, d2 = c2 - e2;
                return d0 * d0 + d1 * d1 + d2 * d2;
            }
        };
        int32_t BuildCell(uint32_t cell);

        int32_t m_Count = 0;
        std::vector<std::array<int32_t, 3>> m_E;
        std::vector<int32_t> m_CellStart; // 32768 cells; -1 until built
        std::vector<uint16_t> m_CellCount;
        std::vector<Candidate> m_Pool; // per cell its candidates, nearest bound first
    };

private:
    struct OctreeNode {
        bool IsLeaf = false;
        bool IsListed = false;
        int32_t SumRed = 0, SumGreen = 0, SumBlue = 0;
        int32_t PixelCount = 0;
        int32_t Children[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        int32_t NextNode = 0;
    };

    void SetDarkSystemColors(int32_t n);
    void SetBrightSystemColors(int32_t n);
    void RebuildHPalette();
    void RaiseProgress(int32_t percent) {
        if (onProgress)
            onProgress(percent);
    }
    void RaiseProgressEnd() {
        if (onProgressEnd)
            onProgressEnd();
    }
    void SetEntry(int32_t i, uint8_t r, uint8_t g, uint8_t b);

    // The octree of CreateOptimal.
    void OctreeAddColor(uint8_t red, uint8_t green, uint8_t blue);
    bool OctreeReduce();
    int32_t OctreeNewNode();
    void OctreeFreeNode(int32_t node);

    std::vector<gdi::RGBQUAD> m_Table;
    int32_t m_MaxCount = 0;
    gdi::HPALETTE m_hPal = 0;
    mutable std::optional<NearestFinder> m_Finder;

    std::vector<OctreeNode> m_Octree; // index 0 unused: 0 means "no node"; node 1 is the root
    int32_t m_OctreeNodeCount = 0;
    uint8_t m_OctreeLevels = 0;
    int32_t m_OctreeFreeHead = 0;
    int32_t m_OctreeLeafCount = 0;
    std::array<int32_t, 9> m_OctreeLevelHeads{}; // 1..8
};
