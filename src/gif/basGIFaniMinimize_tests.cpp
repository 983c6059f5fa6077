#include "gif/basGIFaniMinimize.h"

#include "gif/GIFTestSupport.h"
#include "gif/basGIFaniChangePal.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

std::vector<uint8_t> Fill(int n, uint8_t v) {
    return std::vector<uint8_t>(size_t(n), v);
}
int32_t C(const RGB &c) {
    return c.r + c.g * 256 + c.b * 65536;
}
// Pixels of n colours that look random (the same for the same place and seed): a picture that
// codes poorly, so that what turns transparent in it shows in the file's size.
uint8_t Noise(int x, int y, int colours, uint32_t seed = 1) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return uint8_t(h % uint32_t(colours));
}
// The first row of an 8-bit image.
std::vector<uint8_t> FirstRow(const clsDIB &d) {
    std::vector<uint8_t> px = PixelsOf(d);
    px.resize(size_t(d.DIBWidth()));
    return px;
}
std::vector<RGB> Distinct(int n, int salt) {
    std::vector<RGB> p;
    for (int i = 0; i < n; ++i)
        p.push_back({uint8_t(i), uint8_t(salt), uint8_t(200 - salt)});
    return p;
}

} // namespace

TEST(Minimize, MergingAFrameClaimsEachGlobalEntryOnce) {
    clsGIF g;
    const RGB red{255, 0, 0}, green{0, 255, 0};
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 1, {red, green})
                          .image(0, 0, 4, 1, {0, 1, 0, 1}, {}, false, 2)
                          .gce(0, 0, true, 1)
                          .image(0, 0, 4, 1, {0, 1, 2, 3}, {red, red, {1, 2, 3}, green}, false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_FALSE(ConvertFrameToGlobalPalette(g, 1));
    ASSERT_TRUE(ConvertFrameToGlobalPalette(g, 2));
    EXPECT_FALSE(g.LocalPaletteUsed(2));
    EXPECT_EQ(g.GlobalPaletteEntries(), 4); // red, green, then the second red and (1, 2, 3)
    EXPECT_EQ(g.GlobalPaletteColor(2), C(red));
    EXPECT_EQ(g.GlobalPaletteColor(3), C({1, 2, 3}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{0, 2, 3, 1}));
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 2);
    EXPECT_EQ(g.LocalPaletteEntries(2), 4);
    EXPECT_EQ(TableColour(g.FrameDIBXOR(2), 3), C({1, 2, 3}));
    EXPECT_EQ(g.LocalPaletteEntries(1), 2); // the other frames wait for the repair
}

TEST(Minimize, MergingStopsAtTheTableLimit) {
    for (int extra : {6, 7}) {
        clsGIF g;
        ASSERT_EQ(Load(g, GifBuilder()
                              .screen(2, 1, Distinct(250, 1))
                              .image(0, 0, 2, 1, {0, 1}, {}, false, 8)
                              .image(0, 0, 2, 1, {0, 1}, Distinct(extra, 9), false, 3)
                              .trailer()
                              .data()),
                  0);
        g.setGlobalPaletteEntries(250);
        g.setLocalPaletteEntries(2, int16_t(extra));
        EXPECT_EQ(ConvertFrameToGlobalPalette(g, 2), extra == 6) << extra;
        EXPECT_EQ(g.GlobalPaletteEntries(), extra == 6 ? 256 : 250);
        EXPECT_EQ(g.LocalPaletteUsed(2), extra == 7);
    }
}

TEST(Minimize, MergingAllFrames) {
    clsGIF g;
    // Without a global palette a single local frame is not worth merging.
    ASSERT_EQ(
        Load(g,
             GifBuilder().screen(2, 1).image(0, 0, 2, 1, {0, 1}, Distinct(4, 1), false, 2).trailer().data()),
        0);
    EXPECT_FALSE(CanMergeLocalPalettes(g));
    EXPECT_EQ(ConvertAllFramesToGlobalPalette(g), 0);
    EXPECT_TRUE(g.LocalPaletteUsed(1));

    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 1)
                          .image(0, 0, 2, 1, {0, 1}, Distinct(4, 1), false, 2)
                          .image(0, 0, 2, 1, {1, 3}, Distinct(4, 2), false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_EQ(ConvertAllFramesToGlobalPalette(g), 2);
    EXPECT_EQ(g.GlobalPaletteEntries(), 8);
    EXPECT_EQ(g.LocalPaletteEntries(1), 8);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{5, 7}));
    EXPECT_EQ(g.LocalPaletteColor(1, 6), C(Distinct(4, 2)[2]));

    // A frame that does not fit is skipped; a later, smaller one is still merged.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 1, Distinct(128, 1))
                          .image(0, 0, 2, 1, {0, 1}, {}, false, 7)
                          .image(0, 0, 2, 1, {0, 1}, Distinct(128, 1), false, 7)
                          .image(0, 0, 2, 1, {0, 1}, Distinct(256, 3), false, 8)
                          .image(0, 0, 2, 1, {0, 1}, Distinct(64, 4), false, 6)
                          .trailer()
                          .data()),
              0);
    EXPECT_EQ(ConvertAllFramesToGlobalPalette(g), 2);
    EXPECT_FALSE(g.LocalPaletteUsed(2));
    EXPECT_TRUE(g.LocalPaletteUsed(3));
    EXPECT_FALSE(g.LocalPaletteUsed(4));
    EXPECT_EQ(g.GlobalPaletteEntries(), 192);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(4)), (std::vector<uint8_t>{128, 129}));
}

TEST(Minimize, MergingOnlyWhenTheFileDoesNotGrow) {
    // Frames of two colours each, their own on small local tables: on one global table of their
    // sixteen colours every frame would be coded at four bits instead of two.
    const auto pixels = [](int seed) {
        std::vector<uint8_t> px(64 * 48);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = uint8_t(((i * 2654435761u + size_t(seed) * 40503u) >> 13) & 1);
        return px;
    };
    GifBuilder b;
    b.screen(64, 48, Distinct(2, 0));
    b.image(0, 0, 64, 48, pixels(0), {}, false, 2);
    for (int f = 1; f < 8; ++f)
        b.image(0, 0, 64, 48, pixels(f), Distinct(2, 20 * f), false, 2);
    clsGIF g;
    ASSERT_EQ(Load(g, b.trailer().data()), 0);
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(g.SaveToBytes(before));
    EXPECT_FALSE(CanMergeLocalPalettes(g));
    EXPECT_EQ(ConvertAllFramesToGlobalPalette(g), 0);
    ASSERT_TRUE(g.SaveToBytes(after));
    EXPECT_EQ(after, before);

    // The same frames with one shared pair of colours: merging saves their tables.
    GifBuilder s;
    s.screen(64, 48, Distinct(2, 0));
    s.image(0, 0, 64, 48, pixels(0), {}, false, 2);
    for (int f = 1; f < 8; ++f)
        s.image(0, 0, 64, 48, pixels(f), Distinct(2, 0), false, 2);
    ASSERT_EQ(Load(g, s.trailer().data()), 0);
    ASSERT_TRUE(g.SaveToBytes(before));
    EXPECT_TRUE(CanMergeLocalPalettes(g));
    EXPECT_EQ(ConvertAllFramesToGlobalPalette(g), 7);
    ASSERT_TRUE(g.SaveToBytes(after));
    EXPECT_LT(after.size(), before.size());
}

TEST(Minimize, RemovingUnusedEntries) {
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(5, 1, Ramp(16), 6)
                          .gce(0, 0, true, 9)
                          .image(0, 0, 5, 1, {1, 9, 3, 9, 14}, {}, false, 4)
                          .image(0, 0, 5, 1, {3, 1, 1, 12, 3}, {}, false, 4)
                          .image(0, 0, 3, 1, {7, 7, 2}, Ramp(8), false, 3)
                          .trailer()
                          .data()),
              0);
    const auto ramp = Ramp(16);
    ASSERT_TRUE(RemoveUnusedGlobalPaletteEntries(g));
    EXPECT_EQ(g.GlobalPaletteEntries(), 5);
    EXPECT_EQ(g.BgdColorIndex(), 0); // entry 6 was not used
    EXPECT_EQ(g.GlobalPaletteColor(0), C(ramp[1]));
    EXPECT_EQ(g.GlobalPaletteColor(4), C(ramp[14]));
    EXPECT_EQ(g.GlobalPaletteColor(5), 0);
    // Used: 1, 3, 9, 12, 14.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 2, 1, 2, 4}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{1, 0, 0, 3, 1}));
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 2);
    EXPECT_EQ(g.LocalPaletteEntries(2), 5);
    EXPECT_EQ(g.LocalPaletteColor(2, 3), C(ramp[12]));
    EXPECT_EQ(TableColour(g.FrameDIBXOR(2), 3), C(ramp[12]));
    EXPECT_TRUE(RemoveUnusedGlobalPaletteEntries(g)); // nothing more to remove
    EXPECT_EQ(g.GlobalPaletteEntries(), 5);

    EXPECT_FALSE(RemoveUnusedLocalPaletteEntries(g, 1));
    ASSERT_TRUE(RemoveUnusedLocalPaletteEntries(g, 3));
    EXPECT_EQ(g.LocalPaletteEntries(3), 2);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3)), (std::vector<uint8_t>{1, 1, 0}));
    EXPECT_EQ(g.LocalPaletteColor(3, 1), C(Ramp(8)[7]));

    // The background entry in use keeps its place in the new numbering.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(3, 1, Ramp(8), 5)
                          .image(0, 0, 3, 1, {2, 5, 7}, {}, false, 3)
                          .trailer()
                          .data()),
              0);
    ASSERT_TRUE(RemoveUnusedGlobalPaletteEntries(g));
    EXPECT_EQ(g.BgdColorIndex(), 1);
    EXPECT_EQ(g.GlobalPaletteEntries(), 3);
}

TEST(Minimize, RectifyingDuplicateEntries) {
    const RGB red{255, 0, 0}, green{0, 255, 0};
    clsGIF g;
    auto local = [&](std::vector<RGB> pal, std::vector<uint8_t> px, int t = -1) {
        GifBuilder b;
        b.screen(int(px.size()), 1);
        if (t >= 0)
            b.gce(0, 0, true, uint8_t(t));
        return b.image(0, 0, int(px.size()), 1, px, pal, false, 8).trailer().data();
    };
    std::vector<RGB> pal = {red, green, red, {9, 9, 9}};
    ASSERT_EQ(Load(g, local(pal, {0, 1, 2, 3})), 0);
    g.setLocalPaletteEntries(1, 3);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    EXPECT_EQ(g.LocalPaletteColor(1, 2), 0x010101);
    EXPECT_EQ(g.LocalPaletteColor(1, 0), C(red));
    // the pixels of the recoloured entry now use its twin, so the picture stays red there
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 0, 3}));
    // an entry no pixel uses is only recoloured
    ASSERT_EQ(Load(g, local(pal, {0, 1, 3, 3})), 0);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    EXPECT_EQ(g.LocalPaletteColor(1, 2), 0x010101);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 3, 3}));

    pal[3] = {1, 1, 1};
    ASSERT_EQ(Load(g, local(pal, {0, 1, 2, 3})), 0);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    EXPECT_EQ(g.LocalPaletteColor(1, 2), 0x020202);

    // With the transparent index on the second of the pair, the first is recoloured when no pixel
    // shows it; a shown entry and a transparent one are no duplicates and stay, and the search
    // goes on to the next pair.
    ASSERT_EQ(Load(g, local(pal, {3, 1, 2, 3}, 2)), 0);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    EXPECT_EQ(g.LocalPaletteColor(1, 0), 0x020202);
    EXPECT_EQ(g.LocalPaletteColor(1, 2), C(red));
    for (int t : {0, 2}) {
        ASSERT_EQ(Load(g, local({red, green, red, green}, {0, 1, 2, 3}, t)), 0);
        RectifyDuplicateLocalPaletteEntries(g, 1);
        EXPECT_EQ(g.LocalPaletteColor(1, 0), C(red)) << t;
        EXPECT_EQ(g.LocalPaletteColor(1, 2), C(red)) << t;
        EXPECT_EQ(g.LocalPaletteColor(1, 3), 0x010101) << t;
        EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 2, 1})) << t;
    }

    // Black entries no pixel uses take no part: eight of them at the end give no pair.
    std::vector<RGB> blacks = {red,       green,     {3, 3, 3}, {4, 4, 4}, {0, 0, 0}, {0, 0, 0},
                               {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(Load(g, local(blacks, {0, 1, 2, 3})), 0);
    g.setLocalPaletteEntries(1, 12);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    for (int16_t i = 4; i < 12; ++i)
        EXPECT_EQ(g.LocalPaletteColor(1, i), 0);
    // Two used black entries do make a pair.
    ASSERT_EQ(Load(g, local(blacks, {0, 4, 5, 3})), 0);
    g.setLocalPaletteEntries(1, 12);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    EXPECT_EQ(g.LocalPaletteColor(1, 5), 0x010101);

    // The last entry RGB(1, 1, 1): the grey is RGB(2, 2, 2).
    ASSERT_EQ(Load(g, local({red, red, green, {1, 1, 1}}, {0, 1, 2, 3})), 0);
    RectifyDuplicateLocalPaletteEntries(g, 1);
    EXPECT_EQ(g.LocalPaletteColor(1, 1), 0x020202);

    // The global palette: one pair per run, the frames' copies refreshed afterwards.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 1, {red, green, red, green})
                          .image(0, 0, 4, 1, {0, 1, 2, 3}, {}, false, 2)
                          .image(0, 0, 4, 1, {0, 1, 2, 3}, {}, false, 2)
                          .trailer()
                          .data()),
              0);
    RectifyDuplicateGlobalPaletteEntries(g);
    EXPECT_EQ(g.GlobalPaletteColor(2), 0x010101);
    EXPECT_EQ(g.GlobalPaletteColor(3), C(green));
    EXPECT_EQ(g.LocalPaletteColor(2, 2), 0x010101);
    for (int16_t f : {1, 2})
        EXPECT_EQ(PixelsOf(g.FrameDIBXOR(f)), (std::vector<uint8_t>{0, 1, 0, 3})) << f;
    RectifyDuplicateGlobalPaletteEntries(g);
    EXPECT_EQ(g.GlobalPaletteColor(3), 0x020202);
    for (int16_t f : {1, 2})
        EXPECT_EQ(PixelsOf(g.FrameDIBXOR(f)), (std::vector<uint8_t>{0, 1, 0, 1})) << f;

    // Frame 1 is transparent on the second red and uses no pixel of the first, which it therefore
    // recolours: the first red's pixels in frames 2 and 3 move to the second.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 1, {red, green, red, {5, 5, 5}})
                          .gce(0, 0, true, 2)
                          .image(0, 0, 4, 1, {1, 1, 2, 3}, {}, false, 2)
                          .image(0, 0, 4, 1, {0, 1, 2, 3}, {}, false, 2)
                          .gce(0, 0, true, 3)
                          .image(0, 0, 4, 1, {0, 0, 3, 1}, {}, false, 2)
                          .trailer()
                          .data()),
              0);
    RectifyDuplicateGlobalPaletteEntries(g);
    EXPECT_EQ(g.GlobalPaletteColor(0), 0x010101);
    EXPECT_EQ(g.GlobalPaletteColor(2), C(red));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{1, 1, 2, 3}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{2, 1, 2, 3}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3)), (std::vector<uint8_t>{2, 2, 3, 1}));
    EXPECT_EQ(g.LocalPaletteColor(3, 0), 0x010101);

    // A frame that shows one red and makes the other transparent: the pair stays as it is.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 1, {red, green, red, {5, 5, 5}})
                          .gce(0, 0, true, 2)
                          .image(0, 0, 4, 1, {0, 1, 2, 3}, {}, false, 2)
                          .gce(0, 0, true, 0)
                          .image(0, 0, 4, 1, {0, 1, 2, 3}, {}, false, 2)
                          .trailer()
                          .data()),
              0);
    RectifyDuplicateGlobalPaletteEntries(g);
    EXPECT_EQ(g.GlobalPaletteColor(0), C(red));
    EXPECT_EQ(g.GlobalPaletteColor(2), C(red));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{0, 1, 2, 3}));

    EXPECT_EQ(BlendColors(0, 0xFFFFFF, 254), 0x010101);
    EXPECT_EQ(BlendColors(0, 0xFFFFFF, 0), 0xFFFFFF);
    EXPECT_EQ(BlendColors(0x0000FF, 0xFF0000, 128), 0x7F0080);
    EXPECT_EQ(BlendColors(0, 0xFFFFFF, 300), 0); // a channel below 0
}

TEST(Minimize, SlackTransparentAreas) {
    clsGIF g;
    std::vector<uint8_t> px(100, 0);
    for (int y = 3; y <= 5; ++y)
        for (int x = 2; x <= 7; ++x)
            px[size_t(y * 10 + x)] = uint8_t(1 + (x + y) % 3);
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(20, 20, Ramp(4))
                          .image(0, 0, 3, 3, Fill(9, 1), {}, false, 2)
                          .gce(0, 0, true, 0)
                          .image(4, 4, 10, 10, px, {}, false, 2)
                          .gce(0, 0, true, 2)
                          .image(1, 1, 4, 4, Fill(16, 2), {}, false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_TRUE(RemoveSlackTransparentAreas(g));
    EXPECT_EQ(g.FrameWidth(2), 6);
    EXPECT_EQ(g.FrameHeight(2), 3);
    EXPECT_EQ(g.FrameLeft(2), 6);
    EXPECT_EQ(g.FrameTop(2), 7);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2))[0], px[32]);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2))[17], px[57]);
    EXPECT_EQ(g.FrameDIBAND(2).DIBWidth(), 6);
    EXPECT_EQ(TableColour(g.FrameDIBXOR(2), 1), g.GlobalPaletteColor(1));
    EXPECT_EQ(g.FrameWidth(3), 4); // wholly transparent: left as it is
    EXPECT_EQ(g.FrameWidth(1), 3); // not transparent: never cropped
    ASSERT_TRUE(g.Remask_All_Frames());
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(2), 5, 0) == (PixelsOf(g.FrameDIBXOR(2))[5] == 0));
    // Once cropped, only the wholly transparent frame is still marked.
    EXPECT_TRUE(RemoveSlackTransparentAreas(g));
    g.setFrameUseTransparentColor(3, false);
    EXPECT_FALSE(RemoveSlackTransparentAreas(g));
    g.setFrameUseTransparentColor(2, false);
    EXPECT_FALSE(RemoveSlackTransparentAreas(g));
}

TEST(Minimize, FrameDifferences) {
    clsGIF g;
    // One frame: only its disposal.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 2, Ramp(4))
                          .gce(2, 5)
                          .image(0, 0, 2, 2, Fill(4, 1), {}, false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_TRUE(RebuildFramesPerFrameDifferences(g));
    EXPECT_EQ(g.FrameDisposalMethod(1), 0);
    EXPECT_FALSE(RebuildFramesPerFrameDifferences(g));

    // A restoring disposal goes when the next frame covers the frame; not otherwise.
    auto covered = [](int x) {
        return GifBuilder()
            .screen(120, 120, Ramp(256))
            .gce(2, 5)
            .image(x, x, 50, 50, Fill(2500, 1), {}, false, 8)
            .gce(1, 5)
            .image(0, 0, 100, 100, Fill(10000, 2), {}, false, 8)
            .trailer()
            .data();
    };
    ASSERT_EQ(Load(g, covered(0)), 0);
    RebuildFramesPerFrameDifferences(g);
    EXPECT_EQ(g.FrameDisposalMethod(1), 0);
    ASSERT_EQ(Load(g, covered(60)), 0);
    RebuildFramesPerFrameDifferences(g);
    EXPECT_EQ(g.FrameDisposalMethod(1), 2);
    EXPECT_FALSE(g.FrameUseTransparentColor(2)); // 256 global entries: no room for a transparent one
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(10000, 2));
}

TEST(Minimize, FrameDifferencesKeepWhatTheViewerShows) {
    // Frames of 32 x 32 over a screen of noise S: frame 1 shows S, frame 2 is the same, frame 3
    // (at 2, 1) and frame 4 (at 4, 2, on a palette of its own) show S too, but for a changed
    // first row.
    auto frame = [](int left, int top, int changedRow, int by) {
        std::vector<uint8_t> px;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t s = Noise(left + x, top + y, 5);
                px.push_back(y == 0 && x < changedRow ? uint8_t((s + by) % 5) : s);
            }
        return px;
    };
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(36, 34, Ramp(5))
                          .gce(1, 5)
                          .image(0, 0, 32, 32, frame(0, 0, 0, 0), {}, false, 3)
                          .gce(1, 5)
                          .image(0, 0, 32, 32, frame(0, 0, 0, 0), {}, false, 3) // all transparent
                          .gce(1, 5)
                          .image(2, 1, 32, 32, frame(2, 1, 20, 1), {}, false, 3)
                          .gce(0, 5)
                          .image(4, 2, 32, 32, frame(4, 2, 32, 2), Ramp(5), false, 3)
                          .trailer()
                          .data()),
              0);
    const auto before = Composite(g);
    ASSERT_TRUE(RebuildFramesPerFrameDifferences(g));
    EXPECT_TRUE(g.FrameUseTransparentColor(2));
    const uint8_t t = g.FrameTransparentColorIndex(2);
    EXPECT_EQ(t, 8); // the global palette (8 entries as read) grew by one: its new last entry
    EXPECT_EQ(g.GlobalPaletteEntries(), 9);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(32 * 32, t));
    EXPECT_EQ(g.FrameTransparentColorIndex(3), t); // the known global index is reused
    EXPECT_EQ(FirstRow(g.FrameDIBXOR(3))[0], (Noise(2, 1, 5) + 1) % 5); // changed: kept
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3))[size_t(32 + 1)], t);           // as shown: transparent
    EXPECT_TRUE(g.FrameUseTransparentColor(4));
    EXPECT_EQ(g.LocalPaletteEntries(4), 9); // 8 entries read, one added
    EXPECT_EQ(Composite(g), before);
}

// Frames of 4 pixels wide, each kept on the screen, on a global palette of 'entries' colours; frame
// 1 is transparent at index 0. The first row is given; below it every frame repeats the same rows
// of noise in colours 1 to 3, which turn transparent. A frame given with a palette of its own
// (second) has that local table.
constexpr int kNoiseRows = 48;
std::vector<uint8_t> RowFrames(int entries, const std::vector<std::pair<std::vector<uint8_t>, int>> &frames) {
    GifBuilder b;
    b.screen(4, 1 + kNoiseRows, Ramp(entries));
    const int bits = entries > 4 ? 8 : 2;
    for (size_t i = 0; i < frames.size(); ++i) {
        std::vector<uint8_t> px = frames[i].first;
        for (int y = 1; y <= kNoiseRows; ++y)
            for (int x = 0; x < 4; ++x)
                px.push_back(uint8_t(1 + Noise(x, y, 3)));
        b.gce(1, 5, i == 0, 0);
        if (frames[i].second > 0)
            b.image(0, 0, 4, 1 + kNoiseRows, px, Ramp(frames[i].second), false, 3);
        else
            b.image(0, 0, 4, 1 + kNoiseRows, px, {}, false, bits);
    }
    return b.trailer().data();
}
// Whether the rows of noise of a frame all turned into its transparent index.
bool NoiseTransparent(clsGIF &g, int16_t f) {
    const std::vector<uint8_t> px = PixelsOf(g.FrameDIBXOR(f));
    return g.FrameUseTransparentColor(f) && std::all_of(px.begin() + 4, px.end(), [&](uint8_t p) {
               return p == g.FrameTransparentColorIndex(f);
           });
}

TEST(Minimize, FrameDifferencesReuseFrame1sTransparentIndex) {
    clsGIF g;
    ASSERT_EQ(Load(g, RowFrames(4, {{{0, 1, 2, 3}, 0}, {{3, 1, 2, 2}, 0}, {{3, 1, 1, 2}, 0}})), 0);
    const auto before = Composite(g);
    ASSERT_TRUE(RebuildFramesPerFrameDifferences(g));
    EXPECT_EQ(g.GlobalPaletteEntries(), 4);
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 0);
    EXPECT_EQ(g.FrameTransparentColorIndex(3), 0);
    // Frame 1 is transparent at its first pixel: frame 2's pixel there stays as it is.
    EXPECT_EQ(FirstRow(g.FrameDIBXOR(2)), (std::vector<uint8_t>{3, 0, 0, 2}));
    EXPECT_EQ(FirstRow(g.FrameDIBXOR(3)), (std::vector<uint8_t>{0, 0, 1, 0}));
    EXPECT_TRUE(NoiseTransparent(g, 2));
    EXPECT_TRUE(NoiseTransparent(g, 3));
    EXPECT_EQ(Composite(g), before);
}

// Frames of noise in 16 colours: frame 2 is noise of its own, so that only scattered pixels repeat
// frame 1 and turning them transparent (with a 17th entry, a wider palette) would make it larger in
// the file; frame 3 repeats frame 2 but for a patch and shrinks. A frame that would grow stays as
// it was, the others are rewritten, and the file never grows. On the global palette, a wider table
// that no kept frame needs goes too.
TEST(Minimize, FrameDifferencesKeepAFrameThatWouldGrowAsItWas) {
    auto noise = [](uint32_t seed, bool patch) {
        std::vector<uint8_t> px;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                px.push_back(patch && x < 8 && y < 8 ? uint8_t(x) : Noise(x, y, 16, seed));
        return px;
    };
    for (const bool local : {true, false}) {
        for (const bool third : {true, false}) {
            SCOPED_TRACE(std::string(local ? "local palettes" : "global palette") +
                         (third ? ", a third frame that shrinks" : ", two frames"));
            GifBuilder b;
            b.screen(32, 32, local ? std::vector<RGB>{} : Ramp(16));
            const std::vector<RGB> own = local ? Ramp(16) : std::vector<RGB>{};
            b.gce(1, 5).image(0, 0, 32, 32, noise(1, false), own, false, 4);
            b.gce(third ? 1 : 0, 5).image(0, 0, 32, 32, noise(2, false), own, false, 4);
            if (third)
                b.gce(0, 5).image(0, 0, 32, 32, noise(2, true), own, false, 4);
            clsGIF g;
            ASSERT_EQ(Load(g, b.trailer().data()), 0);
            std::vector<uint8_t> bytesBefore, bytesAfter;
            ASSERT_TRUE(g.SaveToBytes(bytesBefore));
            const auto before = Composite(g);
            const std::vector<uint8_t> two = PixelsOf(g.FrameDIBXOR(2));
            EXPECT_EQ(RebuildFramesPerFrameDifferences(g), third);
            ASSERT_TRUE(g.SaveToBytes(bytesAfter));
            EXPECT_LT(bytesAfter.size(), bytesBefore.size() + (third ? 0 : 1));
            EXPECT_EQ(Composite(g), before);
            EXPECT_FALSE(g.FrameUseTransparentColor(2));
            EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), two);
            if (local) {
                EXPECT_EQ(g.LocalPaletteEntries(2), 16);
            } else {
                EXPECT_EQ(g.GlobalPaletteEntries(), third ? 17 : 16);
                for (int16_t f = 1; f <= g.FramesCount(); ++f)
                    EXPECT_EQ(g.LocalPaletteEntries(f), g.GlobalPaletteEntries()) << f;
            }
            if (third) {
                EXPECT_TRUE(g.FrameUseTransparentColor(3));
                EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3))[size_t(31 * 32 + 31)], g.FrameTransparentColorIndex(3));
            }
        }
    }
}

// An 8 x 8 screen: a kept opaque frame of index 1, the frames given, and a kept wholly transparent
// frame that shows what they leave on the screen.
struct Img {
    int disposal;
    bool transparent;
    int left, top, w, h;
    std::vector<uint8_t> px;
};
std::vector<uint8_t> Screen8(const std::vector<Img> &frames) {
    GifBuilder b;
    b.screen(8, 8, Ramp(4)).gce(1, 5).image(0, 0, 8, 8, Fill(64, 1), {}, false, 2);
    for (const Img &i : frames)
        b.gce(i.disposal, 5, i.transparent, 0).image(i.left, i.top, i.w, i.h, i.px, {}, false, 2);
    return b.gce(1, 5, true, 0).image(0, 0, 8, 8, Fill(64, 0), {}, false, 2).trailer().data();
}

TEST(Minimize, SlackAreasOfFramesRestoredToTheBackgroundStay) {
    // A sprite with a transparent margin; restored to the background, the whole margin is cleared
    // afterwards, so only the other disposals let it be cropped.
    std::vector<uint8_t> sprite(64, 0);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 6; ++x)
            sprite[size_t(y * 8 + x)] = 2;
    for (int disposal : {0, 1, 2, 3}) {
        clsGIF g;
        ASSERT_EQ(Load(g, Screen8({{disposal, true, 0, 0, 8, 8, sprite}})), 0);
        const auto before = Composite(g);
        RemoveSlackTransparentAreas(g);
        EXPECT_EQ(g.FrameWidth(2), disposal == 2 ? 8 : 3) << disposal;
        EXPECT_EQ(Composite(g), before) << disposal;
    }
}

TEST(Minimize, FrameDifferencesKeepRestoringDisposalsTheNextFrameNeeds) {
    // Frame 2 restores its 4 x 4 square at (2, 2); frame 3 covers the whole screen, in the cases
    // below with a transparent pixel over the square, or restoring to what was before it.
    struct Case {
        bool hole;
        int nextDisposal;
        int expected;
    };
    for (const Case c : {Case{false, 1, 0}, Case{true, 1, 2}, Case{false, 3, 2}}) {
        std::vector<uint8_t> cover = Fill(64, 3);
        if (c.hole)
            cover[size_t(3 * 8 + 3)] = 0;
        clsGIF g;
        ASSERT_EQ(Load(g, Screen8({{2, false, 2, 2, 4, 4, Fill(16, 2)},
                                   {c.nextDisposal, true, 0, 0, 8, 8, cover}})),
                  0);
        const auto before = Composite(g);
        RebuildFramesPerFrameDifferences(g);
        EXPECT_EQ(g.FrameDisposalMethod(2), c.expected) << c.hole << " " << c.nextDisposal;
        EXPECT_EQ(Composite(g), before) << c.hole << " " << c.nextDisposal;
    }
}

TEST(Minimize, FrameDifferencesNeverMakeAColourTransparent) {
    // Frame 1's transparent index 0 is a colour of frames 2 and 3: they get an entry of their own,
    // the one added for frame 2 serving frame 3 too.
    clsGIF g;
    ASSERT_EQ(
        Load(g, RowFrames(4, {{{0, 1, 2, 3}, 0}, {{0, 1, 3, 3}, 0}, {{0, 2, 3, 3}, 0}, {{1, 2, 3, 3}, 0}})),
        0);
    const auto before = Composite(g);
    ASSERT_TRUE(RebuildFramesPerFrameDifferences(g));
    EXPECT_EQ(g.GlobalPaletteEntries(), 5);
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 4);
    EXPECT_EQ(g.FrameTransparentColorIndex(3), 4);
    EXPECT_EQ(g.FrameTransparentColorIndex(4), 0); // frame 4 does not use index 0
    EXPECT_EQ(FirstRow(g.FrameDIBXOR(2)), (std::vector<uint8_t>{0, 4, 3, 4}));
    EXPECT_TRUE(NoiseTransparent(g, 4));
    EXPECT_EQ(Composite(g), before);

    // No free entry: the frame stays as it was; a local frame whose pixels use the entry past its
    // count does too.
    ASSERT_EQ(Load(g, RowFrames(256, {{{0, 1, 2, 3}, 0}, {{0, 1, 3, 3}, 0}, {{0, 1, 2, 4}, 4}})), 0);
    const std::vector<uint8_t> two = PixelsOf(g.FrameDIBXOR(2)), three = PixelsOf(g.FrameDIBXOR(3));
    RebuildFramesPerFrameDifferences(g);
    EXPECT_FALSE(g.FrameUseTransparentColor(2));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), two);
    ASSERT_EQ(g.LocalPaletteEntries(3), 4);
    EXPECT_FALSE(g.FrameUseTransparentColor(3));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3)), three);
}

TEST(Minimize, RemovingUnusedEntriesKeepsTheTransparentOne) {
    // Cropped to its opaque box, a transparent frame no longer shows its transparent entry; the
    // entry stays, so that no colour takes its index and turns transparent.
    std::vector<uint8_t> sprite(64, 3);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 6; ++x)
            sprite[size_t(y * 8 + x)] = uint8_t(1 + x % 2);
    for (bool local : {false, true}) {
        clsGIF g;
        GifBuilder b;
        b.screen(8, 8, Ramp(4)).gce(1, 5).image(0, 0, 8, 8, Fill(64, 0), {}, false, 2);
        b.gce(1, 5, true, 3).image(0, 0, 8, 8, sprite, local ? Ramp(4) : std::vector<RGB>{}, false, 2);
        ASSERT_EQ(Load(g, b.trailer().data()), 0);
        const auto before = Composite(g);
        ASSERT_TRUE(RemoveSlackTransparentAreas(g));
        if (local)
            RemoveUnusedLocalPaletteEntries(g, 2);
        else
            RemoveUnusedGlobalPaletteEntries(g);
        g.Remask_All_Frames();
        EXPECT_EQ(Composite(g), before) << local;
        EXPECT_EQ(g.LocalPaletteEntries(2), local ? 3 : 4) << local;
    }
}
