/*
 * Checks the palette operations on small animations assembled in memory with GifBuilder and loaded
 * into a clsGIF. Most images hold a run of consecutive indexes, so the pixels after an operation
 * show directly which new index each old one received. Colours are compared as single numbers with
 * red in the low byte, usually against a snapshot taken before the call. Several tests continue on
 * the document left by the previous step, so the order of their statements matters.
 */
#include "gif/basGIFaniChangePal.h"

#include "core/clsPal.h"
#include "gif/GIFTestSupport.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

std::vector<uint8_t> Fill(int n, uint8_t v) {
    return std::vector<uint8_t>(size_t(n), v);
}
// Both ends are included: Seq(0, 7) gives eight values.
std::vector<uint8_t> Seq(int from, int to) {
    std::vector<uint8_t> v;
    for (int i = from; i <= to; ++i)
        v.push_back(uint8_t(i));
    return v;
}
std::vector<int32_t> GlobalColours(const clsGIF &g, int n) {
    std::vector<int32_t> c;
    for (int16_t i = 0; i < n; ++i)
        c.push_back(g.GlobalPaletteColor(i));
    return c;
}

} // namespace

TEST(ChangePal, PaletteSizeForCount) {
    // Covers both sides of several limits, such as 2 and 3 or 8 and 9, as well as zero and a
    // negative count.
    const std::pair<int16_t, int16_t> cases[] = {{-3, 2}, {0, 2}, {1, 2},  {2, 2},   {3, 4},    {4, 4},
                                                 {5, 8},  {8, 8}, {9, 16}, {17, 32}, {65, 128}, {129, 256}};
    for (auto [n, size] : cases)
        EXPECT_EQ(PaletteSizeForCount(n), size) << n;
}

TEST(ChangePal, DeleteGlobalEntry) {
    clsGIF g;
    // Both frames hold the same pixels, but only the first uses the global palette, so any change
    // in the second would show that a local frame was touched.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(8, 1, Ramp(8), 3)
                          .gce(0, 0, true, 6)
                          .image(0, 0, 8, 1, Seq(0, 7), {}, false, 3)
                          .image(0, 0, 8, 1, Seq(0, 7), Ramp(8), false, 3)
                          .trailer()
                          .data()),
              0);
    const auto before = GlobalColours(g, 8);
    ASSERT_TRUE(DeleteGlobalPaletteEntry(g, 2, 5));
    // Pixel 2 takes the replacement 5, which is itself renumbered to 4; the old pixel 5 becomes 4
    // as well, and 6 and 7 drop by one.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 4, 2, 3, 4, 5, 6}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Seq(0, 7)); // local frame untouched
    const auto after = GlobalColours(g, 8);
    EXPECT_EQ(after[1], before[1]);
    // Entries from 2 up each hold the colour of their former upper neighbour, and the freed last
    // place is black.
    EXPECT_EQ(after[2], before[3]);
    EXPECT_EQ(after[4], before[5]);
    EXPECT_EQ(after[7], 0);
    EXPECT_EQ(g.GlobalPaletteEntries(), 8);
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 5); // above the deleted entry: lowered
    // Reads the frame's own copy, which must have been refreshed from the shifted global palette.
    EXPECT_EQ(g.LocalPaletteColor(1, 2), before[3]);
    EXPECT_EQ(g.BgdColorIndex(), 0);

    // The last entry: nothing moves, it turns black, its pixels take the replacement.
    ASSERT_TRUE(DeleteGlobalPaletteEntry(g, 7, 1));
    // The first deletion left no pixel above 6, so removing entry 7 changes no pixel here.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 4, 2, 3, 4, 5, 6}));
    // The transparent entry itself: every global frame loses its transparency.
    ASSERT_TRUE(DeleteGlobalPaletteEntry(g, 5, 0));
    EXPECT_FALSE(g.FrameUseTransparentColor(1));
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    // Entry 5 is the former 6, lowered by the first deletion. Its pixel goes to 0 and the pixel
    // with 6 becomes 5.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 4, 2, 3, 4, 0, 5}));

    const auto pixels = PixelsOf(g.FrameDIBXOR(1));
    // With 8 entries the valid indexes are 0 to 7, so 8 and -1 lie just outside on either side.
    // The pixel snapshot shows that a refused call leaves the image alone.
    EXPECT_FALSE(DeleteGlobalPaletteEntry(g, 8, 0));
    EXPECT_FALSE(DeleteGlobalPaletteEntry(g, -1, 0));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), pixels);
    g.setGlobalPaletteExists(false);
    EXPECT_FALSE(DeleteGlobalPaletteEntry(g, 1, 0));
}

TEST(ChangePal, DeleteLocalEntryAndAppends) {
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(8, 1, Ramp(7))
                          .gce(0, 0, true, 6)
                          .image(0, 0, 8, 1, Seq(0, 7), Ramp(8), false, 3)
                          .image(0, 0, 8, 1, Fill(8, 2), {}, false, 3)
                          .trailer()
                          .data()),
              0);
    EXPECT_FALSE(DeleteLocalPaletteEntry(g, 2, 1, 0)); // not local
    ASSERT_TRUE(DeleteLocalPaletteEntry(g, 1, 6, 1));
    EXPECT_FALSE(g.FrameUseTransparentColor(1));
    // Pixel 6 takes replacement 1, which lies below the deleted index and so keeps its number;
    // pixel 7 becomes 6.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 1, 6}));
    EXPECT_EQ(g.LocalPaletteColor(1, 7), 0);
    EXPECT_EQ(g.LocalPaletteEntries(1), 8);

    // Appending to a 7-entry (really 8, as read) global palette and to a full one.
    g.setGlobalPaletteEntries(7);
    // The count of 7 set by hand makes entry 7 the next free one, and a count of 8 already fits
    // the sizes allowed.
    ASSERT_TRUE(AppendGlobalPaletteEntry(g, 1, 2, 3));
    EXPECT_EQ(g.GlobalPaletteEntries(), 8);
    EXPECT_EQ(g.GlobalPaletteColor(7), 1 + 2 * 256 + 3 * 65536);
    // Frame 2 has no palette of its own, so the new colour and count must reach its copy as well.
    EXPECT_EQ(g.LocalPaletteColor(2, 7), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(g.LocalPaletteEntries(2), 8);
    g.setGlobalPaletteEntries(5);
    ASSERT_TRUE(AppendGlobalPaletteEntry(g, 9, 9, 9));
    // The colour goes into entry 5, making 6 in use, which rounds up to 8.
    EXPECT_EQ(g.GlobalPaletteEntries(), 8);
    g.setGlobalPaletteEntries(256);
    EXPECT_FALSE(AppendGlobalPaletteEntry(g, 1, 1, 1));
    // Refused because frame 2 uses the global palette, not because its table is full.
    EXPECT_FALSE(AppendLocalPaletteEntry(g, 2, 1, 1, 1));
    ASSERT_TRUE(AppendLocalPaletteEntry(g, 1, 4, 5, 6));
    // The table of 8 was full, so the colour becomes entry 8 and the size jumps to 16.
    EXPECT_EQ(g.LocalPaletteEntries(1), 16);
    EXPECT_EQ(g.LocalPaletteColor(1, 8), 4 + 5 * 256 + 6 * 65536);
}

TEST(ChangePal, RepairPaletteConsistency) {
    clsGIF g;
    // All frames local although the file has a global palette: the global palette goes.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 2, Ramp(4), 3)
                          .gce(0, 0, true, 1)
                          .image(0, 0, 2, 2, Fill(4, 0), Ramp(4), false, 2)
                          .gce(0, 0, false, 0)
                          .image(0, 0, 2, 2, Fill(4, 0), Ramp(4), false, 2)
                          .trailer()
                          .data()),
              0);
    // Frame 2 is not transparent, so this leftover index has no meaning and the repair must return
    // it to 0.
    g.setFrameTransparentColorIndex(2, 7);
    EXPECT_TRUE(RepairPaletteConsistency(g));
    EXPECT_FALSE(g.GlobalPaletteExists());
    EXPECT_EQ(g.GlobalPaletteEntries(), 0);
    EXPECT_EQ(g.BgdColorIndex(), 0);
    EXPECT_FALSE(g.FrameUseTransparentColor(1)); // no pixel of index 1
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 0);

    // A global frame with transparent index 9 in a 4-entry palette raises the count to 10; a
    // frame whose copy differs from the global palette gets a fresh copy; a local transparent
    // index beyond its table raises the local count.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 2, Ramp(4), 2)
                          .gce(0, 0, true, 9)
                          .image(0, 0, 2, 2, {9, 1, 1, 1}, {}, false, 4)
                          .image(0, 0, 2, 2, Fill(4, 1), {}, false, 2)
                          .gce(0, 0, true, 5)
                          .image(0, 0, 2, 2, {5, 1, 0, 0}, Ramp(4), false, 3)
                          .trailer()
                          .data()),
              0);
    // Makes the copy in frame 2 differ from the global palette in one entry, which is enough to
    // trigger a fresh copy.
    g.LocalPaletteR_G_B_Change(2, 1, 77, 77, 77);
    RepairPaletteConsistency(g);
    EXPECT_TRUE(g.GlobalPaletteExists());
    EXPECT_EQ(g.GlobalPaletteEntries(), 10);
    // The background index 2 lies inside the table, so it is kept.
    EXPECT_EQ(g.BgdColorIndex(), 2);
    EXPECT_EQ(g.LocalPaletteColor(2, 1), g.GlobalPaletteColor(1));
    EXPECT_EQ(g.LocalPaletteEntries(2), 4); // the global count before frame 1's index raised it
    EXPECT_TRUE(g.FrameUseTransparentColor(1));
    // The transparent index 5 needs entries 0 to 5, hence 6.
    EXPECT_EQ(g.LocalPaletteEntries(3), 6);

    // Without a global palette, frames marked as on it become local.
    g.setGlobalPaletteExists(false);
    g.setBgdColorIndex(3);
    // Frames 1 and 2 were on the global palette. With its flag off they must switch to their own
    // blocks, and the background index loses its meaning.
    NormalizeGlobalPaletteUse(g);
    EXPECT_TRUE(g.LocalPaletteUsed(1));
    EXPECT_TRUE(g.LocalPaletteUsed(2));
    EXPECT_EQ(g.BgdColorIndex(), 0);
}

namespace {

// A 256-entry global palette whose entries 1 .. 255 repeat 15 distinct colours, or 14 and the
// transparent colour of entry 0: in both cases an optimal palette of 15 colours takes them exactly.
std::vector<RGB> FifteenColours(bool transparentColourRepeated) {
    std::vector<RGB> pal;
    pal.push_back({250, 0, 250}); // entry 0: the transparent colour
    const int distinct = transparentColourRepeated ? 14 : 15;
    for (int i = 1; i < 256; ++i) {
        // Cycles through the colours: with 15 of them, entries 1 and 16 both get k = 0.
        const int k = (i - 1) % distinct;
        // The largest k is 14, which gives 252, 170 and 32, so no channel leaves the byte range
        // and all the colours differ.
        pal.push_back({uint8_t(k * 18), uint8_t(100 + k * 5), uint8_t(200 - k * 12)});
    }
    if (transparentColourRepeated)
        pal[200] = {250, 0, 250};
    return pal;
}

} // namespace

TEST(ChangePal, ReduceGlobalPaletteKeepsTheTransparentColour) {
    // Runs once with the transparent colour found only in entry 0 and once with it repeated in
    // entry 200, which decides whether the spare entry is used.
    for (bool among : {false, true}) {
        SCOPED_TRACE(among);
        clsGIF g;
        const auto pal = FifteenColours(among);
        std::vector<uint8_t> px = Seq(0, 15);
        // The last pixel points at entry 200, the one that repeats the transparent colour in the
        // second run.
        px[15] = 200;
        ASSERT_EQ(Load(g, GifBuilder()
                              .screen(4, 4, pal)
                              .gce(0, 0, true, 0)
                              .image(0, 0, 4, 4, px, {}, false, 8)
                              .gce(0, 0, true, 0)
                              .image(0, 0, 4, 4, px, {}, false, 8)
                              .trailer()
                              .data()),
                  0);
        ASSERT_TRUE(ReduceGlobalPaletteColors(g, 16));
        const int16_t t = g.FrameTransparentColorIndex(1);
        EXPECT_EQ(g.FrameTransparentColorIndex(2), t);
        EXPECT_EQ(g.GlobalPaletteColor(t), 250 + 0 * 256 + 250 * 65536);
        if (among) {
            // Entry 200 is not the transparent index, so its colour is sampled and chosen. The
            // transparent index then joins that entry, and the spare one is given back.
            EXPECT_EQ(g.GlobalPaletteEntries(), 15);
            EXPECT_LT(t, 15);
        } else {
            // The colour is not among the 15 chosen, so it takes the spare entry behind them,
            // index 15.
            EXPECT_EQ(g.GlobalPaletteEntries(), 16);
            EXPECT_EQ(t, 15);
        }
        // Every other pixel keeps its exact colour (the 15 colours were all chosen).
        const auto out = PixelsOf(g.FrameDIBXOR(1));
        // Pixel i started with index i, so pal[i] is its expected colour. Pixel 0 is the
        // transparent one and pixel 15 refers to entry 200, so both are left out.
        for (size_t i = 1; i < 15; ++i) {
            EXPECT_EQ(g.GlobalPaletteColor(out[i]), pal[i].r + pal[i].g * 256 + pal[i].b * 65536) << i;
        }
        EXPECT_EQ(out[0], t);
        EXPECT_EQ(g.LocalPaletteEntries(2), g.GlobalPaletteEntries());
        EXPECT_EQ(g.BgdColorIndex(), 0);
    }
}

TEST(ChangePal, ReductionEdges) {
    clsGIF g;
    // Frame 2 has 16 entries but contains a pixel of value 200, which its palette does not cover.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 1, Ramp(16))
                          .gce(0, 0, true, 3)
                          .image(0, 0, 4, 1, {3, 1, 2, 9}, {}, false, 4)
                          .image(0, 0, 4, 1, {0, 1, 200, 2}, Ramp(16), false, 8)
                          .trailer()
                          .data()),
              0);
    // A target of 2 with a transparent frame: one colour asked, made 2, plus the transparent slot.
    ASSERT_TRUE(ReduceGlobalPaletteColors(g, 2));
    EXPECT_LE(g.GlobalPaletteEntries(), 3);
    EXPECT_GE(g.GlobalPaletteEntries(), 2);
    EXPECT_EQ(g.FrameTransparentColorIndex(1), g.GlobalPaletteEntries() - 1);

    // Pixels beyond the old palette's entries map to 0.
    auto P = BuildOptimalPaletteForLocalFrame(g, 16, 2);
    // Frame 2 is not transparent, so no entry is kept back and the full 16 colours may be chosen.
    ASSERT_TRUE(RemapLocalFrameToPalette(g, 2, *P));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2))[2], 0);
    EXPECT_EQ(g.LocalPaletteEntries(2), P->MaxCount());

    g.setGlobalPaletteExists(false);
    g.setBgdColorIndex(4);
    // Without a global palette the call fails, yet it still resets the background index.
    EXPECT_FALSE(ReduceGlobalPaletteColors(g, 16));
    EXPECT_EQ(g.BgdColorIndex(), 0);
    clsPal any;
    // The choice of palette does not matter, because the call returns before using it.
    any.CreatePalette16();
    EXPECT_FALSE(RemapGlobalFramesToPalette(g, any));
}

TEST(ChangePal, MoveTransparentEntries) {
    clsGIF g;
    // Builds the variants used below: t2 is the transparent index of frame 2, or negative for
    // none, and frame1Local gives frame 1 its own palette.
    auto doc = [&](int t2, bool frame1Local) {
        return GifBuilder()
            .screen(8, 1, Ramp(16), 7)
            .gce(0, 0, true, 5)
            .image(0, 0, 8, 1, {0, 1, 4, 5, 6, 5, 15, 2}, frame1Local ? Ramp(16) : std::vector<RGB>{}, false,
                   4)
            .gce(0, 0, t2 >= 0, uint8_t(t2 < 0 ? 0 : t2))
            .image(0, 0, 8, 1, {5, 5, 5, 5, 0, 0, 0, 0}, {}, false, 4)
            .trailer()
            .data();
    };
    ASSERT_EQ(Load(g, doc(5, false)), 0);
    const auto before = GlobalColours(g, 16);
    ASSERT_TRUE(MoveGlobalTransparentEntry(g, 0));
    const auto after = GlobalColours(g, 16);
    EXPECT_EQ(after[0], before[5]);
    // Entries 0 to 4 each move up one place to make room at the front; from entry 6 on nothing
    // changes.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(after[size_t(i)], before[size_t(i - 1)]);
    EXPECT_EQ(after[6], before[6]);
    // Pixels follow their colours: 5 becomes 0, while 0, 1, 2 and 4 become 1, 2, 3 and 5. The
    // values 6 and 15 lie outside the moved range.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{1, 2, 5, 0, 6, 0, 15, 3}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 0);
    EXPECT_EQ(g.LocalPaletteColor(2, 0), before[5]);
    EXPECT_EQ(g.BgdColorIndex(), 0);
    EXPECT_FALSE(MoveGlobalTransparentEntry(g, 0)); // already there

    // A target at the last entry counts as 0.
    ASSERT_EQ(Load(g, doc(5, false)), 0);
    ASSERT_TRUE(MoveGlobalTransparentEntry(g, 15));
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    // Transparent frames on the global palette with different indexes: nothing moves.
    ASSERT_EQ(Load(g, doc(4, false)), 0);
    // Frame 1 has index 5 and frame 2 has 4, so there is no single entry to move.
    EXPECT_FALSE(MoveGlobalTransparentEntry(g, 0));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 4, 5, 6, 5, 15, 2}));
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 4);
    // The only transparent frame has its own palette.
    ASSERT_EQ(Load(g, doc(-1, true)), 0);
    EXPECT_FALSE(MoveGlobalTransparentEntry(g, 0));

    // A local move beyond the table goes to the last entry.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(16, 1)
                          .gce(0, 0, true, 3)
                          .image(0, 0, 16, 1, Seq(0, 15), Ramp(16), false, 4)
                          .trailer()
                          .data()),
              0);
    // Saved before the move to follow two colours: the moved one and the neighbour that takes its
    // place.
    const int32_t c3 = g.LocalPaletteColor(1, 3), c4 = g.LocalPaletteColor(1, 4);
    ASSERT_TRUE(MoveLocalTransparentEntry(g, 1, 40));
    std::vector<uint8_t> expected = Seq(0, 15);
    // Moving entry 3 to 15 lowers each index from 4 to 15 by one, and pixel 3 itself becomes 15.
    for (int i = 4; i <= 15; ++i)
        expected[size_t(i)] = uint8_t(i - 1);
    expected[3] = 15;
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), expected);
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 15);
    EXPECT_EQ(g.LocalPaletteColor(1, 15), c3);
    EXPECT_EQ(g.LocalPaletteColor(1, 3), c4);
    // A negative target counts as 0, so the colour that began at entry 3 travels from the last
    // place to the first.
    EXPECT_TRUE(MoveLocalTransparentEntry(g, 1, -4));
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    EXPECT_EQ(g.LocalPaletteColor(1, 0), c3);
}

TEST(ChangePal, PixelRemapsForMovedAndDeletedEntries) {
    clsDIB img;
    // Nine pixels do not fill a multiple of four bytes, so the DIB row ends in filler.
    ASSERT_TRUE(img.CreateBlankDIB(9, 1, 8, 0xFFFFFF, true));
    SetPixels(img, Seq(0, 8));
    RemapPixelsForMovedEntry(img, 5, 2);
    // Moving down from 5 to 2 raises 2, 3 and 4 by one; the opposite move below lowers 3, 4 and 5
    // instead.
    EXPECT_EQ(PixelsOf(img), (std::vector<uint8_t>{0, 1, 3, 4, 5, 2, 6, 7, 8}));
    SetPixels(img, Seq(0, 8));
    RemapPixelsForMovedEntry(img, 2, 5);
    EXPECT_EQ(PixelsOf(img), (std::vector<uint8_t>{0, 1, 5, 2, 3, 4, 6, 7, 8}));
    SetPixels(img, Seq(0, 8));
    RemapPixelsForDeletedEntry(img, 2, 5);
    EXPECT_EQ(PixelsOf(img), (std::vector<uint8_t>{0, 1, 4, 2, 3, 4, 5, 6, 7}));
    SetPixels(img, Seq(0, 8));
    RemapPixelsForDeletedEntry(img, 6, 1);
    // Replacement 1 lies below the deleted 6 and is used unchanged, whereas replacement 5 in the
    // case above had to be lowered to 4.
    EXPECT_EQ(PixelsOf(img), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 1, 6, 7}));
}
