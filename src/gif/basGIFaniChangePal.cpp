/*
 * Edits the palettes of an animation in place while keeping three things in step: the colour
 * entries, the pixel indexes that point at them and the frames' transparent indexes. A palette is
 * a 1,024-byte block of 256 four-byte entries. A frame without its own palette still carries such
 * a block as a copy of the global one, so an edit of the global palette ends by copying it into
 * those frames again. Pixel changes are first worked out as a 256-entry table, which ApplyLut then
 * runs over the image. Reduction has two stages: PaletteFromSample chooses the colours, then
 * RemapFrameToPal converts each frame, reading the old blocks before the new palette overwrites
 * them.
 */
#include "gif/basGIFaniChangePal.h"

#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "gif/clsGIF.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The test for images whose pixels are one-byte palette indexes. Anything else, including an image
// without a handle or bits, is passed over by ApplyLut and counts as holding no transparent pixel
// in RepairPaletteConsistency.
bool Is8(const clsDIB &d) {
    return d.DIBhDIB() != 0 && d.DIBBitsPtr() != nullptr && d.DIBbpp() == 8;
}

// Every pixel p of the image becomes lut[p], through the byte view, filler bytes untouched.
void ApplyLut(clsDIB &img, const GIFIndexMap &lut) {
    if (!Is8(img))
        return;
    ByteArrayView v;
    MapDIBBitsToByteArray(v, img);
    const int32_t w = img.DIBWidth();
    for (int32_t y = 0; y <= v.ubound2(); ++y) {
        uint8_t *row = v.row(y);
        for (int32_t x = 0; x < w; ++x)
            row[x] = lut[row[x]];
    }
    v.detach();
}

// Frames are numbered from 1 to this count. A negative count becomes 0, so the frame loops simply
// do not run.
int16_t Frames(const clsGIF &g) {
    return std::max<int16_t>(g.FramesCount(), 0);
}

// Moves entry t to target, the entries between shifting one place toward t.
void MoveEntry(uint8_t *pal, int32_t t, int32_t target) {
    // The entry is saved first because the shift overwrites its place. With t = 5 and target = 2,
    // entries 4, 3 and 2 move to 5, 4 and 3, and the saved colour then goes into 2.
    uint8_t c[4];
    std::memcpy(c, pal + 4 * t, 4);
    if (target < t) {
        // Runs from t towards the target so that each entry is read before it is overwritten; the
        // opposite order would spread one colour over the whole range.
        for (int32_t i = t; i > target; --i)
            std::memcpy(pal + 4 * i, pal + 4 * (i - 1), 4);
    } else {
        for (int32_t i = t; i < target; ++i)
            std::memcpy(pal + 4 * i, pal + 4 * (i + 1), 4);
    }
    std::memcpy(pal + 4 * target, c, 4);
}

// The palette's 256 entries as a 1,024-byte block (entries past its table are zero).
std::array<uint8_t, 1024> PalBlock(clsPal &p) {
    // The callers copy all 1,024 bytes into a frame or the global palette, so a shorter table must
    // be padded here and not read past its end.
    std::array<uint8_t, 1024> out{};
    const gdi::RGBQUAD *q = p.PalettePtr();
    const int32_t n = std::min(p.TableEntries(), 256);
    if (q != nullptr && n > 0)
        std::memcpy(out.data(), q, size_t(n) * 4);
    return out;
}

} // namespace

// ---- entry edits -------------------------------------------------------------------------------

int16_t PaletteSizeForCount(int16_t inCount) {
    // Tests run from the largest limit down, so the first hit gives the smallest power of two that
    // holds the count: 9 fails > 16, passes > 8 and gives 16. Zero and negative counts fall
    // through to 2.
    if (inCount > 128)
        return 256;
    if (inCount > 64)
        return 128;
    if (inCount > 32)
        return 64;
    if (inCount > 16)
        return 32;
    if (inCount > 8)
        return 16;
    if (inCount > 4)
        return 8;
    if (inCount > 2)
        return 4;
    return 2;
}

// Builds the table that closes the gap left by a deleted entry. The replacement is given in the
// old numbering, so one above the deleted index is lowered too: deleting 2 with replacement 5
// sends pixels 2 and 5 both to 4, while 6 becomes 5 and 1 stays.
void RemapPixelsForDeletedEntry(clsDIB &inDIB8BPP, int16_t inDeleted, int16_t inReplacement) {
    GIFIndexMap lut{};
    const int32_t d = inDeleted;
    const int32_t r = inReplacement > d ? inReplacement - 1 : inReplacement;
    for (int32_t p = 0; p < 256; ++p) {
        if (p < d)
            lut[size_t(p)] = uint8_t(p);
        else if (p == d)
            lut[size_t(p)] = uint8_t(std::clamp(r, 0, 255));
        else
            lut[size_t(p)] = uint8_t(p - 1);
    }
    ApplyLut(inDIB8BPP, lut);
}

// Shifts the global entries, then brings the pixels, the transparent indexes and the palette
// copies of the frames on the global palette into line. Frames with their own palette are skipped
// in every step, since their pixels do not refer to these entries.
bool DeleteGlobalPaletteEntry(clsGIF &inGIF, int16_t inIndex, int16_t inReplacement) {
    if (!inGIF.GlobalPaletteExists())
        return false;
    // The cap keeps the shift inside the 256-entry block even if the stored count is larger.
    const int32_t n = std::min<int32_t>(inGIF.GlobalPaletteEntries(), 256);
    if (inIndex < 0 || inIndex > n - 1)
        return false;
    // Read before any frame is edited, so that one unchanged value decides for all frames in the
    // loop below.
    const int16_t t = inGIF.GlobalTransparentColorIndex();
    uint8_t *g = inGIF.GlobalPalettePtr();
    // For the last entry, inIndex = n - 1, this loop does nothing and only the blackening below
    // takes effect.
    for (int32_t i = inIndex; i < n - 1; ++i)
        std::memcpy(g + 4 * i, g + 4 * (i + 1), 4);
    g[4 * (n - 1)] = g[4 * (n - 1) + 1] = g[4 * (n - 1) + 2] = 0;
    const int16_t fc = Frames(inGIF);
    for (int16_t f = 1; f <= fc; ++f)
        if (!inGIF.LocalPaletteUsed(f))
            RemapPixelsForDeletedEntry(inGIF.FrameDIBXOR(f), inIndex, inReplacement);
    // The transparent index must follow its entry: with entry 2 deleted, a transparent index of 6
    // becomes 5. When the deleted entry is the transparent one, there is nothing left to follow,
    // so the flag goes off and the index returns to 0.
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        if (inIndex == t) {
            inGIF.setFrameUseTransparentColor(f, false);
            inGIF.setFrameTransparentColorIndex(f, 0);
        } else if (inGIF.FrameUseTransparentColor(f) && inGIF.FrameTransparentColorIndex(f) > inIndex) {
            inGIF.setFrameTransparentColorIndex(f, uint8_t(inGIF.FrameTransparentColorIndex(f) - 1));
        }
    }
    // Must come after the shift, because the frames' blocks have to match the finished global
    // palette.
    for (int16_t f = 1; f <= fc; ++f)
        if (!inGIF.LocalPaletteUsed(f))
            std::memcpy(inGIF.LocalPalettePtr(f), g, 1024);
    // The old background index may now name a different colour or the blackened entry, so it goes
    // back to 0.
    inGIF.setBgdColorIndex(0);
    return true;
}

// The counterpart for one frame with its own palette. It touches neither the global palette nor
// the background index, and refuses a frame that uses the global palette.
bool DeleteLocalPaletteEntry(clsGIF &inGIF, int16_t inFrame, int16_t inIndex, int16_t inReplacement) {
    if (!inGIF.LocalPaletteUsed(inFrame))
        return false;
    const int32_t n = std::min<int32_t>(inGIF.LocalPaletteEntries(inFrame), 256);
    if (inIndex < 0 || inIndex > n - 1)
        return false;
    // The value -1 stands for no transparency. As inIndex is at least 0 here, it can neither equal
    // nor exceed it, so both branches at the end are skipped.
    const int32_t t =
        inGIF.FrameUseTransparentColor(inFrame) ? inGIF.FrameTransparentColorIndex(inFrame) : -1;
    uint8_t *p = inGIF.LocalPalettePtr(inFrame);
    for (int32_t i = inIndex; i < n - 1; ++i)
        std::memcpy(p + 4 * i, p + 4 * (i + 1), 4);
    p[4 * (n - 1)] = p[4 * (n - 1) + 1] = p[4 * (n - 1) + 2] = 0;
    RemapPixelsForDeletedEntry(inGIF.FrameDIBXOR(inFrame), inIndex, inReplacement);
    if (t == inIndex) {
        inGIF.setFrameUseTransparentColor(inFrame, false);
        inGIF.setFrameTransparentColorIndex(inFrame, 0);
    } else if (t > inIndex) {
        inGIF.setFrameTransparentColorIndex(inFrame, uint8_t(t - 1));
    }
    return true;
}

// The old count n is also the index of the first free entry. With 5 entries the colour goes into
// entry 5 and the count becomes 8; entries 6 and 7 then count as part of the palette with whatever
// the block already holds. A full palette of 256 is refused before anything changes.
bool AppendGlobalPaletteEntry(clsGIF &inGIF, uint8_t inR, uint8_t inG, uint8_t inB) {
    const int16_t n = inGIF.GlobalPaletteEntries();
    if (!inGIF.GlobalPaletteExists() || n >= 256 || n < 0)
        return false;
    inGIF.GlobalPaletteR_G_B_Change(n, inR, inG, inB);
    const int16_t count = PaletteSizeForCount(int16_t(n + 1));
    inGIF.setGlobalPaletteEntries(count);
    // Frames on the global palette need both the new block and the new count, or their copies
    // would lack the added colour.
    for (int16_t f = 1; f <= Frames(inGIF); ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        std::memcpy(inGIF.LocalPalettePtr(f), inGIF.GlobalPalettePtr(), 1024);
        inGIF.setLocalPaletteEntries(f, count);
    }
    return true;
}

bool AppendLocalPaletteEntry(clsGIF &inGIF, int16_t inFrame, uint8_t inR, uint8_t inG, uint8_t inB) {
    const int16_t n = inGIF.LocalPaletteEntries(inFrame);
    if (!inGIF.LocalPaletteUsed(inFrame) || n >= 256 || n < 0)
        return false;
    inGIF.LocalPaletteR_G_B_Change(inFrame, n, inR, inG, inB);
    inGIF.setLocalPaletteEntries(inFrame, PaletteSizeForCount(int16_t(n + 1)));
    return true;
}

// ---- consistency -------------------------------------------------------------------------------

void NormalizeGlobalPaletteUse(clsGIF &inGIF) {
    // Ensures that a global palette exists only while at least one frame uses it. Finding one such
    // frame ends the function with nothing changed; an animation with no frames at all loses the
    // global palette.
    const int16_t fc = Frames(inGIF);
    if (inGIF.GlobalPaletteExists()) {
        for (int16_t f = 1; f <= fc; ++f)
            if (!inGIF.LocalPaletteUsed(f))
                return;
        inGIF.setBgdColorIndex(0);
        inGIF.setGlobalPaletteExists(false);
    } else {
        // Without a global palette these frames cannot refer to one, so the block each already
        // carries becomes its own palette.
        for (int16_t f = 1; f <= fc; ++f)
            if (!inGIF.LocalPaletteUsed(f))
                inGIF.setLocalPaletteUsed(f, true);
        inGIF.setBgdColorIndex(0);
    }
    // Reached by both branches, so a missing global palette also has a count of 0, no sorted flag
    // and an all-zero block.
    inGIF.setGlobalPaletteEntries(0);
    inGIF.setGlobalPaletteSorted(false);
    std::memset(inGIF.GlobalPalettePtr(), 0, 1024);
}

// The order matters. Normalising first settles which frames are global; counts and colours are
// then matched, tables are widened to reach their transparent indexes, and transparency that no
// pixel uses is dropped last.
bool RepairPaletteConsistency(clsGIF &inGIF) {
    NormalizeGlobalPaletteUse(inGIF);
    const int16_t fc = Frames(inGIF);
    for (int16_t f = 1; f <= fc; ++f)
        if (!inGIF.LocalPaletteUsed(f) && inGIF.LocalPaletteEntries(f) != inGIF.GlobalPaletteEntries())
            inGIF.setLocalPaletteEntries(f, inGIF.GlobalPaletteEntries());
    const int32_t ge = std::min<int32_t>(inGIF.GlobalPaletteEntries(), 256);
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        // Compares only the entries in use and refreshes the whole copy at the first difference,
        // so matching frames are not rewritten.
        for (int16_t i = 0; i < ge; ++i) {
            if (inGIF.LocalPaletteColor(f, i) != inGIF.GlobalPaletteColor(i)) {
                inGIF.UpdateLocalPalettePerGlobal(f);
                break;
            }
        }
    }
    if (inGIF.BgdColorIndex() != 0 &&
        (!inGIF.GlobalPaletteExists() || int32_t(inGIF.BgdColorIndex()) > inGIF.GlobalPaletteEntries() - 1))
        inGIF.setBgdColorIndex(0);
    if (inGIF.GlobalPaletteExists()) {
        // The mask turns a count of 0 into a limit of 255, which no one-byte index can exceed, so
        // an empty count is never raised here. A count of 4 gives 3; a transparent index of 9 then
        // raises the count to 10 and the limit to 9.
        int32_t limit = (inGIF.GlobalPaletteEntries() - 1) & 0xFF;
        for (int16_t f = 1; f <= fc; ++f) {
            if (inGIF.LocalPaletteUsed(f))
                continue;
            const int32_t t = inGIF.FrameTransparentColorIndex(f);
            if (t > limit) {
                inGIF.setGlobalPaletteEntries(int16_t(t + 1));
                limit = t;
            }
        }
    }
    for (int16_t f = 1; f <= fc; ++f) {
        if (!inGIF.LocalPaletteUsed(f) || !inGIF.FrameUseTransparentColor(f))
            continue;
        const int32_t t = inGIF.FrameTransparentColorIndex(f);
        if (t > ((inGIF.LocalPaletteEntries(f) - 1) & 0xFF))
            inGIF.setLocalPaletteEntries(f, int16_t(t + 1));
    }
    // A transparent index is kept only if some pixel has it. Frames with the flag off get index 0,
    // so no stale number remains.
    for (int16_t f = 1; f <= fc; ++f) {
        if (!inGIF.FrameUseTransparentColor(f)) {
            if (inGIF.FrameTransparentColorIndex(f) != 0)
                inGIF.setFrameTransparentColorIndex(f, 0);
            continue;
        }
        const uint8_t t = inGIF.FrameTransparentColorIndex(f);
        const clsDIB &img = inGIF.FrameDIBXOR(f);
        bool found = false;
        if (Is8(img)) {
            for (int32_t y = 0; y < img.DIBHeight() && !found; ++y) {
                const uint8_t *row = clsGIF::PixelRow(img, y);
                // Searches only the image width, because filler bytes at the end of a row could
                // match the index by chance.
                found = std::memchr(row, t, size_t(img.DIBWidth())) != nullptr;
            }
        }
        if (!found) {
            inGIF.setFrameUseTransparentColor(f, false);
            inGIF.setFrameTransparentColorIndex(f, 0);
        }
    }
    return true;
}

// ---- reduction and remapping ---------------------------------------------------------------------

namespace {

// The optimal palette of the colours of a set of frames (a transparent entry left out per frame),
// with one slot kept behind the chosen colours when any frame of the set is transparent.
std::unique_ptr<clsPal> PaletteFromSample(clsGIF &g, const std::vector<int16_t> &frames, int16_t n) {
    // Collects palette entries, not pixels, and lays them out as a one-row image for
    // CreateOptimal. An entry therefore takes part even if no pixel uses it, and a colour found in
    // several frames occurs several times.
    std::vector<uint32_t> colours;
    bool reserve = false;
    for (int16_t f : frames) {
        const uint8_t *p = g.LocalPalettePtr(f);
        const bool tr = g.FrameUseTransparentColor(f);
        const int32_t t = g.FrameTransparentColorIndex(f);
        reserve = reserve || tr;
        const int32_t e = std::clamp<int32_t>(g.LocalPaletteEntries(f), 0, 256);
        for (int32_t i = 0; i < e; ++i) {
            if (tr && i == t)
                continue;
            colours.push_back(uint32_t(p[4 * i]) | (uint32_t(p[4 * i + 1]) << 8) |
                              (uint32_t(p[4 * i + 2]) << 16));
        }
    }
    // Happens when the set has no frames or no entries besides transparent ones. One black pixel
    // keeps the sample at least one pixel wide.
    if (colours.empty())
        colours.push_back(0);
    clsDIB sample;
    auto pal = std::make_unique<clsPal>();
    if (!sample.CreateBlankDIB(int32_t(colours.size()), 1, 32, 0))
        return pal;
    uint8_t *row = clsGIF::PixelRow(sample, 0);
    // The bytes go back in the order they had in the palette block, blue, green, red, which is
    // also that of a 32-bit DIB pixel, so no channels are swapped.
    for (size_t i = 0; i < colours.size(); ++i) {
        row[4 * i] = uint8_t(colours[i]);
        row[4 * i + 1] = uint8_t(colours[i] >> 8);
        row[4 * i + 2] = uint8_t(colours[i] >> 16);
        row[4 * i + 3] = 0;
    }
    // With n = 16 and a transparent frame, 15 colours are requested and the count is then raised
    // by one, which leaves the last entry free for RemapFrameToPal.
    const int32_t r = reserve ? 1 : 0;
    pal->CreateOptimal(sample, n - r, 8, -1);
    pal->setMaxCount(pal->MaxCount() + r);
    return pal;
}

// The remap of one frame to P: nearest colours for its entries, its transparent colour c to an
// entry of P's chosen colours (those below slot) that holds it, or else to the slot.
void RemapFrameToPal(clsGIF &g, int16_t f, clsPal &P, int32_t slot, int32_t transparentColour,
                     bool &slotUsed) {
    // Rebuilds the frame's old palette from its own block, which works for global frames too
    // because that block is a copy. The caller must not overwrite the block until this function
    // has finished.
    clsPal O;
    O.CreateBlankPalette(int16_t(std::clamp<int32_t>(g.LocalPaletteEntries(f), 2, 256)));
    if (gdi::RGBQUAD *q = O.PalettePtr())
        std::memcpy(q, g.LocalPalettePtr(f), size_t(std::min(O.TableEntries(), 256)) * 4);
    GIFIndexMap M{};
    BuildNearestIndexMap(O, P, M);
    if (g.FrameUseTransparentColor(f)) {
        const uint8_t t = g.FrameTransparentColorIndex(f);
        // The colour arrives as one number with red in the low byte, then green, then blue.
        const uint8_t cr = uint8_t(transparentColour), cg = uint8_t(transparentColour >> 8),
                      cb = uint8_t(transparentColour >> 16);
        int32_t k = -1;
        for (int32_t i = 0; i < slot; ++i)
            if (P.rgbR(uint8_t(i)) == cr && P.rgbG(uint8_t(i)) == cg && P.rgbB(uint8_t(i)) == cb) {
                k = i;
                break;
            }
        if (k < 0) {
            k = std::clamp(slot, 0, 255);
            P.setrgbR(uint8_t(k), cr);
            P.setrgbG(uint8_t(k), cg);
            P.setrgbB(uint8_t(k), cb);
            slotUsed = true;
        }
        // Replaces the nearest-colour result for the transparent index, so this must come after
        // the map is built and before the pixels are converted. The old index t was read earlier
        // because the next line overwrites it in the frame.
        M[t] = uint8_t(k);
        g.setFrameTransparentColorIndex(f, uint8_t(k));
    }
    RemapDIBIndices(g.FrameDIBXOR(f), M);
}

} // namespace

// Fills the map with 0 first, so a pixel value beyond the old palette's entries ends up at index
// 0. The clamp also turns a negative search result into 0.
void BuildNearestIndexMap(clsPal &inOld, clsPal &inNew, GIFIndexMap &inMap) {
    inMap.fill(0);
    const int32_t n = std::clamp(inOld.MaxCount(), 0, 256);
    for (int32_t s = 0; s < n; ++s) {
        const int32_t k =
            inNew.NearestPaletteIndex(inOld.rgbR(uint8_t(s)), inOld.rgbG(uint8_t(s)), inOld.rgbB(uint8_t(s)));
        inMap[size_t(s)] = uint8_t(std::clamp(k, 0, 255));
    }
}

void RemapDIBIndices(clsDIB &inDIB8BPP, const GIFIndexMap &inMap) {
    ApplyLut(inDIB8BPP, inMap);
}

// When a frame on the global palette is transparent, the caller must supply a palette whose last
// entry is spare, as PaletteFromSample does, because that entry may be overwritten. The count of
// inPal may also drop by one.
bool RemapGlobalFramesToPalette(clsGIF &inGIF, clsPal &inPal) {
    if (!inGIF.GlobalPaletteExists())
        return false;
    const int16_t fc = Frames(inGIF);
    bool anyTransparent = false;
    for (int16_t f = 1; f <= fc; ++f)
        if (!inGIF.LocalPaletteUsed(f) && inGIF.FrameUseTransparentColor(f))
            anyTransparent = true;
    // The last entry is the slot kept for a transparent colour; it is given back at the end when no
    // frame needed it, and never while a frame's transparent pixels point at it.
    const int32_t slot = anyTransparent ? inPal.MaxCount() - 1 : inPal.MaxCount();
    bool slotUsed = false;
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        // Looks the colour up in the old global palette, which is why that palette is replaced
        // only after the last frame is converted.
        const int32_t c = inGIF.FrameUseTransparentColor(f)
                              ? inGIF.GlobalPaletteColor(int16_t(inGIF.FrameTransparentColorIndex(f)))
                              : 0;
        RemapFrameToPal(inGIF, f, inPal, slot, c, slotUsed);
    }
    if (anyTransparent && !slotUsed)
        inPal.setMaxCount(inPal.MaxCount() - 1);
    // Taken after all frames are done, since any of them may have written a transparent colour
    // into the palette.
    const std::array<uint8_t, 1024> block = PalBlock(inPal);
    const int16_t count = int16_t(inPal.MaxCount());
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        std::memcpy(inGIF.LocalPalettePtr(f), block.data(), 1024);
        inGIF.setLocalPaletteEntries(f, count);
    }
    std::memcpy(inGIF.GlobalPalettePtr(), block.data(), 1024);
    inGIF.setGlobalPaletteEntries(count);
    inGIF.setBgdColorIndex(0);
    return true;
}

// Does the same for one frame, leaving the global palette and the background index alone. Here too
// inPal loses its last entry when the transparent colour was found among the chosen ones.
bool RemapLocalFrameToPalette(clsGIF &inGIF, int16_t inFrame, clsPal &inPal) {
    const bool tr = inGIF.FrameUseTransparentColor(inFrame);
    const int32_t slot = tr ? inPal.MaxCount() - 1 : inPal.MaxCount();
    bool slotUsed = false;
    const int32_t c =
        tr ? inGIF.LocalPaletteColor(inFrame, int16_t(inGIF.FrameTransparentColorIndex(inFrame))) : 0;
    RemapFrameToPal(inGIF, inFrame, inPal, slot, c, slotUsed);
    if (tr && !slotUsed)
        inPal.setMaxCount(inPal.MaxCount() - 1);
    const std::array<uint8_t, 1024> block = PalBlock(inPal);
    std::memcpy(inGIF.LocalPalettePtr(inFrame), block.data(), 1024);
    inGIF.setLocalPaletteEntries(inFrame, int16_t(inPal.MaxCount()));
    return true;
}

// Besides building the palette, this resets the background index of the document; frames and
// palettes stay as they are.
std::unique_ptr<clsPal> BuildOptimalPaletteForGlobalFrames(clsGIF &inGIF, int16_t inColors) {
    std::vector<int16_t> frames;
    for (int16_t f = 1; f <= Frames(inGIF); ++f)
        if (!inGIF.LocalPaletteUsed(f))
            frames.push_back(f);
    auto pal = PaletteFromSample(inGIF, frames, inColors);
    inGIF.setBgdColorIndex(0);
    return pal;
}

std::unique_ptr<clsPal> BuildOptimalPaletteForLocalFrame(clsGIF &inGIF, int16_t inColors, int16_t inFrame) {
    inGIF.LocalPaletteUsed(inFrame); // the frame must exist
    return PaletteFromSample(inGIF, {inFrame}, inColors);
}

bool ReduceGlobalPaletteColors(clsGIF &inGIF, int16_t inColors) {
    if (!inGIF.GlobalPaletteExists()) {
        inGIF.setBgdColorIndex(0);
        return false;
    }
    std::vector<int16_t> frames;
    for (int16_t f = 1; f <= Frames(inGIF); ++f)
        if (!inGIF.LocalPaletteUsed(f))
            frames.push_back(f);
    // Both calls decide on the spare entry by the same condition, a transparent frame on the
    // global palette, so no transparency flag may change between them.
    auto pal = PaletteFromSample(inGIF, frames, inColors);
    return RemapGlobalFramesToPalette(inGIF, *pal);
}

// ---- moving the transparent entry -------------------------------------------------------------------

void RemapPixelsForMovedEntry(clsDIB &inDIB8BPP, int16_t inFrom, int16_t inTo) {
    if (inFrom == inTo)
        return;
    // The pixel side of MoveEntry: the moved index takes its new number and those in between shift
    // by one. From 5 to 2, pixel 5 becomes 2 while 2, 3 and 4 become 3, 4 and 5; indexes outside
    // that range stay.
    GIFIndexMap lut{};
    for (int32_t p = 0; p < 256; ++p) {
        int32_t v = p;
        if (p == inFrom)
            v = inTo;
        else if (inTo < inFrom && p >= inTo && p < inFrom)
            v = p + 1;
        else if (inTo > inFrom && p > inFrom && p <= inTo)
            v = p - 1;
        lut[size_t(p)] = uint8_t(std::clamp(v, 0, 255));
    }
    ApplyLut(inDIB8BPP, lut);
}

// Collects the shared transparent index first and changes nothing until all checks have passed, so
// a false answer leaves the animation as it was.
bool MoveGlobalTransparentEntry(clsGIF &inGIF, int16_t inTarget) {
    if (!inGIF.GlobalPaletteExists())
        return false;
    const int32_t e = std::min<int32_t>(inGIF.GlobalPaletteEntries(), 256);
    int32_t target = inTarget;
    // With 16 entries, targets 0 to 14 are taken as given, while 15, anything above it and
    // negative values become 0.
    if (target < 0 || target >= e - 1)
        target = 0;
    const int16_t fc = Frames(inGIF);
    // The one transparent index shared by the transparent frames on the global palette.
    int32_t t = -1;
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f) || !inGIF.FrameUseTransparentColor(f))
            continue;
        const int32_t i = inGIF.FrameTransparentColorIndex(f);
        if (t < 0)
            t = i;
        else if (i != t)
            return false;
    }
    // Covers no transparent frame, an index outside the table and an entry already in place.
    if (t < 0 || t >= e || t == target)
        return false;
    MoveEntry(inGIF.GlobalPalettePtr(), t, target);
    for (int16_t f = 1; f <= fc; ++f) {
        if (inGIF.LocalPaletteUsed(f))
            continue;
        // Uses the same t and target as the entry move above, so each pixel still shows its former
        // colour.
        RemapPixelsForMovedEntry(inGIF.FrameDIBXOR(f), int16_t(t), int16_t(target));
        std::memcpy(inGIF.LocalPalettePtr(f), inGIF.GlobalPalettePtr(), 1024);
        inGIF.setFrameTransparentColorIndex(f, uint8_t(target));
    }
    inGIF.setBgdColorIndex(0);
    return true;
}

// Unlike the global move, a target past the end goes to the last entry, and the answer is true
// even when there is nothing to move.
bool MoveLocalTransparentEntry(clsGIF &inGIF, int16_t inFrame, int16_t inTarget) {
    int32_t target = std::max<int32_t>(inTarget, 0);
    if (!inGIF.FrameUseTransparentColor(inFrame))
        return true;
    const int32_t t = inGIF.FrameTransparentColorIndex(inFrame);
    const int32_t e = std::min<int32_t>(inGIF.LocalPaletteEntries(inFrame), 256);
    if (t >= e)
        return true;
    if (target > e - 1)
        target = e - 1;
    // A frame on the global palette is left alone: reordering its copy would make it differ from
    // the palette it stands for.
    if (t != target && inGIF.LocalPaletteUsed(inFrame)) {
        RemapPixelsForMovedEntry(inGIF.FrameDIBXOR(inFrame), int16_t(t), int16_t(target));
        MoveEntry(inGIF.LocalPalettePtr(inFrame), t, target);
        inGIF.setFrameTransparentColorIndex(inFrame, uint8_t(target));
    }
    return true;
}
