#include "core/clsPal.h"

#include "core/DIBViews.h"
#include "core/clsDIB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct RGB3 {
    int r, g, b;
    bool operator==(const RGB3 &) const = default;
};
std::ostream &operator<<(std::ostream &os, const RGB3 &c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

RGB3 Entry(const clsPal &p, int i) {
    return {p.rgbR(uint8_t(i)), p.rgbG(uint8_t(i)), p.rgbB(uint8_t(i))};
}

// A 32-bit bitmap whose memory rows hold the given colours (row 0 first), alpha 0.
void Fill(clsDIB &dib, int w, int h, const std::vector<RGB3> &px) {
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF));
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGB3 &c = px[size_t(y * w + x)];
            v(x, y) = {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 0};
        }
    v.detach();
}

// Records the events of a palette object as text: "P0 P50 P100 E".
struct Recorder {
    std::string log;
    explicit Recorder(clsPal &p) {
        p.onProgress = [this](int32_t v) { log += "P" + std::to_string(v) + " "; };
        p.onProgressEnd = [this] { log += "E "; };
    }
};

std::vector<RGB3> RandomPixels(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<RGB3> v(static_cast<size_t>(n));
    for (auto &c : v)
        c = {int(rng() & 255), int(rng() & 255), int(rng() & 255)};
    return v;
}

} // namespace

// ---- fixed palettes ------------------------------------------------------------------------------

TEST(clsPal, TwoAndSixteenColourPalettes) {
    clsPal p;
    p.CreatePalette2();
    EXPECT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(p.TableEntries(), 2);
    EXPECT_EQ(Entry(p, 0), (RGB3{0, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (RGB3{255, 255, 255}));
    EXPECT_NE(p.PALhPal(), 0u);

    const gdi::HPALETTE old = p.PALhPal();
    p.CreatePalette16();
    EXPECT_EQ(gdi::GetObjectType(old), 0) << "the old handle is deleted by the rebuild";
    EXPECT_EQ(p.MaxCount(), 16);
    EXPECT_EQ(p.TableEntries(), 16);
    const RGB3 vga[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Entry(p, i), vga[i]) << i;
    // Red and blue exchanged in the handle, and in the query: pure red finds entry 9, not 12.
    EXPECT_EQ(p.NearestPaletteIndex(255, 0, 0), 9);
    EXPECT_EQ(p.NearestPaletteIndex(0, 0, 255), 12);
    gdi::PALETTEENTRY e[16];
    ASSERT_EQ(gdi::GetPaletteEntries(p.PALhPal(), 0, 16, e), 16u);
    EXPECT_EQ(e[9].peRed, 0);
    EXPECT_EQ(e[9].peBlue, 255);
    uint8_t r = 1, g = 1, b = 1;
    ASSERT_TRUE(p.NearestPaletteColor(250, 10, 5, r, g, b));
    EXPECT_EQ((RGB3{r, g, b}), (RGB3{255, 0, 0}));
}

TEST(clsPal, GreyRamps) {
    // inEntry, grey count, step
    const std::tuple<int16_t, int, int> cases[] = {{3, 2, 255},   {4, 4, 85},    {15, 4, 85},   {16, 16, 17},
                                                   {255, 16, 17}, {256, 256, 1}, {300, 256, 1}, {-5, 2, 255}};
    for (auto [in, count, step] : cases) {
        clsPal p;
        p.CreateGrays(in);
        EXPECT_EQ(p.MaxCount(), count) << in;
        EXPECT_EQ(p.TableEntries(), 256);
        for (int i = 0; i < 256; ++i) {
            const int v = i < count ? i * step : 0;
            ASSERT_EQ(Entry(p, i), (RGB3{v, v, v})) << in << " entry " << i;
        }
        EXPECT_EQ(Entry(p, count - 1), (RGB3{255, 255, 255}));
        EXPECT_TRUE(p.IsGreyScale());
        EXPECT_NE(p.PALhPal(), 0u);
    }
}

TEST(clsPal, HalftoneCubesAndWebsafe) {
    // level, values per channel, the values
    const std::vector<std::vector<int>> values = {
        {0, 255}, {0, 128, 255}, {0, 85, 170, 255}, {0, 64, 128, 192, 255}, {0, 51, 102, 153, 204, 255}};
    for (int level = 0; level <= 4; ++level) {
        clsPal p;
        ASSERT_TRUE(p.CreateHalftone(int16_t(level)));
        const auto &v = values[size_t(level)];
        const int n = int(v.size());
        EXPECT_EQ(p.MaxCount(), n * n * n);
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r)
                    ASSERT_EQ(Entry(p, r + n * g + n * n * b),
                              (RGB3{v[size_t(r)], v[size_t(g)], v[size_t(b)]}));
        for (int i = n * n * n; i < 256; ++i)
            ASSERT_EQ(Entry(p, i), (RGB3{0, 0, 0}));
    }
    clsPal bad;
    EXPECT_FALSE(bad.CreateHalftone(5));
    EXPECT_EQ(bad.MaxCount(), 256);
    EXPECT_EQ(bad.TableEntries(), 256);
    EXPECT_EQ(bad.PALhPal(), 0u);
    EXPECT_FALSE(bad.CreateHalftone(-1));

    clsPal web, cube;
    web.CreateWebsafe();
    cube.CreateHalftone(4);
    EXPECT_EQ(web.MaxCount(), 216);
    EXPECT_EQ(Entry(web, 1), (RGB3{51, 0, 0}));
    EXPECT_EQ(Entry(web, 215), (RGB3{255, 255, 255}));
    std::vector<uint8_t> a(1024), b(1024);
    web.GetPaletteFromPAL(a);
    cube.GetPaletteFromPAL(b);
    EXPECT_EQ(a, b);
}

TEST(clsPal, BlankTableAccessAndClearUp) {
    clsPal p;
    EXPECT_EQ(p.MaxCount(), 0);
    EXPECT_EQ(p.PalettePtr(), nullptr);
    EXPECT_EQ(p.NearestPaletteIndex(1, 2, 3), -1);
    EXPECT_FALSE(p.IsGreyScale()) << "an empty palette is not grey";

    EXPECT_NE(p.CreateBlankPalette(1), nullptr);
    EXPECT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(p.PALhPal(), 0u);
    p.CreateBlankPalette(1000);
    EXPECT_EQ(p.MaxCount(), 256);
    EXPECT_EQ(p.PALhPal(), 0u);

    // Writes through the table address land in the entries (blue, green, red, 0).
    gdi::RGBQUAD *t = p.PalettePtr();
    t[3] = {10, 20, 30, 0};
    EXPECT_EQ(Entry(p, 3), (RGB3{30, 20, 10}));
    // Without a handle the lookup fails.
    uint8_t r = 7, g = 7, b = 7;
    EXPECT_EQ(p.NearestPaletteIndex(30, 20, 10), -1);
    EXPECT_FALSE(p.NearestPaletteColor(30, 20, 10, r, g, b));
    EXPECT_EQ(r, 7);

    // Entries beyond the table are refused; writes to entries do not rebuild the handle.
    clsPal two;
    two.CreatePalette2();
    EXPECT_FALSE(two.setrgbR(2, 9));
    EXPECT_EQ(two.rgbR(2), 0);
    EXPECT_TRUE(two.setrgbR(1, 0));
    EXPECT_TRUE(two.setrgbG(1, 0));
    EXPECT_TRUE(two.setrgbB(1, 0));
    EXPECT_EQ(two.NearestPaletteIndex(250, 250, 250), 1) << "the handle still holds white";
    ASSERT_TRUE(two.NearestPaletteColor(250, 250, 250, r, g, b));
    EXPECT_EQ((RGB3{r, g, b}), (RGB3{0, 0, 0})) << "the colour comes from the table";
    two.setMaxCount(1);
    EXPECT_EQ(two.NearestPaletteIndex(250, 250, 250), 1);

    two.ClearUp();
    EXPECT_EQ(two.MaxCount(), 0);
    EXPECT_EQ(two.TableEntries(), 0);
    EXPECT_EQ(two.PALhPal(), 0u);
    EXPECT_EQ(two.rgbG(0), 0);
}

TEST(clsPal, GreyTestAndTableCopy) {
    clsPal p;
    p.CreatePalette2();
    EXPECT_TRUE(p.IsGreyScale());
    p.CreatePalette16();
    EXPECT_FALSE(p.IsGreyScale());

    std::vector<uint8_t> big(1024, 0xAB);
    p.GetPaletteFromPAL(big);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(big[size_t(4 * i)], p.rgbB(uint8_t(i)));
        EXPECT_EQ(big[size_t(4 * i + 2)], p.rgbR(uint8_t(i)));
        EXPECT_EQ(big[size_t(4 * i + 3)], 0);
    }
    EXPECT_EQ(big[64], 0xAB) << "only the 64 bytes of the table are copied";
    EXPECT_EQ(big[1023], 0xAB);
    std::vector<uint8_t> small(7, 0xAB);
    p.GetPaletteFromPAL(small);
    EXPECT_EQ(small, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 128})) << "entry 1 is red 128: blue, green, red";
}

// The nearest-entry search must give exactly what the platform's lookup gives on the same handle.
TEST(clsPal, NearestFinderAgreesWithPlatformLookup) {
    clsDIB img;
    Fill(img, 64, 64, RandomPixels(64 * 64, 5));
    clsPal optimal, web, grey16, vga;
    optimal.CreateOptimal(img, 256, 8, -1);
    web.CreateWebsafe();
    grey16.CreateGrays(16);
    vga.CreatePalette16();
    clsPal ties; // equally distant entries: the lowest index must win
    ties.CreateHalftone(1);
    std::mt19937 rng(9);
    for (clsPal *p : {&optimal, &web, &grey16, &vga, &ties}) {
        auto finder = clsPal::NearestFinder::FromHandle(p->PALhPal());
        ASSERT_EQ(finder.Count(), p->MaxCount());
        for (int i = 0; i < 60000; ++i) {
            const uint32_t c =
                i < 4096 ? uint32_t((i & 15) * 17 | ((i >> 4 & 15) * 17) << 8 | ((i >> 8) * 17) << 16)
                         : rng() & 0xFFFFFF;
            ASSERT_EQ(uint32_t(finder.Find(c)), gdi::GetNearestPaletteIndex(p->PALhPal(), c))
                << std::hex << c;
        }
        // Channels of 64 and 192 lie halfway between the values 0, 128 and 255 of the three-level
        // cube: many entries at equal distance.
        const int vals[] = {0, 63, 64, 65, 128, 191, 192, 255};
        for (int r : vals)
            for (int g : vals)
                for (int b : vals) {
                    const uint32_t exchanged = uint32_t(b | g << 8 | r << 16);
                    const uint32_t want = gdi::GetNearestPaletteIndex(p->PALhPal(), exchanged);
                    ASSERT_EQ(uint32_t(finder.Find(exchanged)), want) << r << "," << g << "," << b;
                    ASSERT_EQ(uint32_t(p->NearestPaletteIndex(uint8_t(r), uint8_t(g), uint8_t(b))), want);
                }
    }
    EXPECT_EQ(clsPal::NearestFinder::FromHandle(0).Find(0), -1);
}

// ---- the image's own colours -----------------------------------------------------------------------

TEST(clsPal, ExactColoursOfAnImage) {
    clsPal p;
    clsDIB one;
    Fill(one, 3, 2, std::vector<RGB3>(6, {10, 20, 30}));
    p.CreatePalette256(one);
    EXPECT_EQ(p.MaxCount(), 1);
    EXPECT_EQ(Entry(p, 0), (RGB3{10, 20, 30}));

    clsDIB br;
    Fill(br, 3, 1, {{0, 0, 0}, {255, 0, 0}, {255, 0, 0}});
    p.CreatePalette256(br, 16);
    EXPECT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(Entry(p, 0), (RGB3{0, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (RGB3{255, 0, 0}));
    EXPECT_EQ(p.NearestPaletteIndex(250, 1, 1), 1);

    // More than 256 colours: the first 256 in scan order, and the scan stops at once.
    std::vector<RGB3> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({i % 256, i / 256, 7});
    clsDIB m;
    Fill(m, 100, 3, many);
    Recorder rec(p);
    p.CreatePalette256(m);
    EXPECT_EQ(p.MaxCount(), 256);
    EXPECT_EQ(Entry(p, 255), (RGB3{255, 0, 7}));
    EXPECT_EQ(Entry(p, 100), (RGB3{100, 0, 7}));
    EXPECT_EQ(rec.log, "P0 P50 E E ") << "the third row is not completed";
}

TEST(clsPal, ExactColourEvents) {
    clsPal p;
    Recorder rec(p);
    clsDIB row;
    Fill(row, 4, 1, std::vector<RGB3>(4, {1, 2, 3}));
    p.CreatePalette256(row);
    EXPECT_EQ(rec.log, "E E ") << "one row: no Progress, ProgressEnd twice";
    rec.log.clear();
    clsDIB five;
    Fill(five, 2, 5, std::vector<RGB3>(10, {1, 2, 3}));
    p.CreatePalette256(five);
    EXPECT_EQ(rec.log, "P0 P25 P50 P75 P100 E E ");
    rec.log.clear();
    clsDIB nine; // 1 / 8 x 100 = 12.5 goes to the even 12
    Fill(nine, 1, 9, std::vector<RGB3>(9, {1, 2, 3}));
    p.CreatePalette256(nine);
    EXPECT_EQ(rec.log, "P0 P12 P25 P38 P50 P62 P75 P88 P100 E E ");
}

// ---- the octree ----------------------------------------------------------------------------------

TEST(clsPalOctree, SmallImages) {
    clsPal p;
    clsDIB one;
    Fill(one, 4, 4, std::vector<RGB3>(16, {12, 200, 77}));
    p.CreateOptimal(one);
    EXPECT_EQ(p.MaxCount(), 1);
    EXPECT_EQ(Entry(p, 0), (RGB3{12, 200, 77}));
    EXPECT_EQ(Entry(p, 1), (RGB3{0, 0, 0}));

    clsDIB bw;
    Fill(bw, 2, 1, {{0, 0, 0}, {255, 255, 255}});
    p.CreateOptimal(bw, 2);
    EXPECT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(Entry(p, 0), (RGB3{0, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (RGB3{255, 255, 255}));
    p.CreateOptimal(bw, 1); // behaves as 2
    EXPECT_EQ(p.MaxCount(), 2);

    // Both colours fall into one leaf at 4 levels; the leaf keeps the first.
    std::vector<RGB3> px(50, {11, 11, 11});
    px[0] = {10, 10, 10};
    clsDIB first;
    Fill(first, 10, 5, px);
    p.CreateOptimal(first, 256, 4);
    EXPECT_EQ(p.MaxCount(), 1);
    EXPECT_EQ(Entry(p, 0), (RGB3{10, 10, 10}));
    p.CreateOptimal(first, 256, 2); // behaves as 4
    EXPECT_EQ(p.MaxCount(), 1);
    p.CreateOptimal(first, 256, 8);
    EXPECT_EQ(p.MaxCount(), 2);
    p.CreateOptimal(first, 256, 10); // behaves as 8
    EXPECT_EQ(p.MaxCount(), 2);
}

TEST(clsPalOctree, SplitsAtTheMidpointAndFoldsTheNewestDeepestNode) {
    // Red 128 lies in the lower half at the root (with black), 129 in the upper. With two colours
    // wanted, the folds run deepest first, newest first, until black and 128 merge into (64, 0, 0).
    clsPal p;
    clsDIB img;
    Fill(img, 3, 1, {{0, 0, 0}, {128, 0, 0}, {129, 0, 0}});
    p.CreateOptimal(img, 2);
    ASSERT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(Entry(p, 0), (RGB3{64, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (RGB3{129, 0, 0}));

    // A folded node's colour is the mean of its leaves weighted by their counts, halves to even:
    // (1, 0, 0) and (2, 0, 0) merge to 1.5 -> 2; with a third leaf already folded into one of them
    // the weights differ.
    Fill(img, 3, 1, {{1, 0, 0}, {2, 0, 0}, {255, 255, 255}});
    p.CreateOptimal(img, 2);
    ASSERT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(Entry(p, 0), (RGB3{2, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (RGB3{255, 255, 255}));
    Fill(img, 4, 1, {{4, 0, 0}, {5, 0, 0}, {0, 0, 0}, {255, 255, 255}});
    p.CreateOptimal(img, 2);
    ASSERT_EQ(p.MaxCount(), 2);
    // 4 and black part one split later than 4 and 5, so they fold first (a leaf of count 2, sum 4);
    // when white comes, that leaf and 5 fold: (4 + 5) / 3 = 3, where an unweighted mean would give 4.
    EXPECT_EQ(Entry(p, 0), (RGB3{3, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (RGB3{255, 255, 255}));
}

TEST(clsPalOctree, RootBoxesAreNeverFolded) {
    // One colour in each of the eight root boxes, two wanted: eight leaves stay, MaxCount 2, and
    // the table holds all eight leaves (in pool order, which folding and reuse of nodes shuffle).
    std::vector<RGB3> px;
    for (int i = 0; i < 8; ++i)
        px.push_back({i & 1 ? 200 : 10, i & 2 ? 200 : 10, i & 4 ? 200 : 10});
    clsDIB img;
    Fill(img, 8, 1, px);
    clsPal p;
    p.CreateOptimal(img, 2);
    EXPECT_EQ(p.MaxCount(), 2);
    std::vector<RGB3> leaves;
    for (int i = 0; i < 8; ++i)
        leaves.push_back(Entry(p, i));
    for (const RGB3 &c : px)
        EXPECT_EQ(std::count(leaves.begin(), leaves.end(), c), 1) << c;
    auto finder = clsPal::NearestFinder::FromHandle(p.PALhPal());
    EXPECT_EQ(finder.Count(), 2) << "only MaxCount entries enter the handle";
}

TEST(clsPalOctree, PreservedColour) {
    std::vector<RGB3> px = RandomPixels(40 * 40, 3);
    px[777] = {255, 255, 255};
    px[100] = {255, 255, 255};
    clsDIB img;
    Fill(img, 40, 40, px);
    clsPal p;
    p.CreateOptimal(img, 256, 8, 0xFFFFFF);
    ASSERT_EQ(p.MaxCount(), 256);
    EXPECT_EQ(Entry(p, 255), (RGB3{255, 255, 255}));
    for (int i = 0; i < 255; ++i)
        EXPECT_NE(Entry(p, i), (RGB3{255, 255, 255}));

    // Without white in the image: no white entry, at most 255 tree colours.
    px[777] = px[100] = {1, 2, 3};
    Fill(img, 40, 40, px);
    p.CreateOptimal(img, 256, 8, 0xFFFFFF);
    EXPECT_EQ(p.MaxCount(), 255);

    // A preserved colour is taken from its components (red in the low byte) and kept out of the tree.
    clsDIB few;
    Fill(few, 3, 1, {{10, 20, 30}, {30, 20, 10}, {200, 200, 200}});
    p.CreateOptimal(few, 16, 8, 0x1E140A); // (10, 20, 30)
    ASSERT_EQ(p.MaxCount(), 3);
    EXPECT_EQ(Entry(p, 0), (RGB3{30, 20, 10}));
    EXPECT_EQ(Entry(p, 1), (RGB3{200, 200, 200}));
    EXPECT_EQ(Entry(p, 2), (RGB3{10, 20, 30}));

    // With two colours wanted the preserved colour is dropped: two tree colours.
    clsDIB bw;
    Fill(bw, 2, 1, {{0, 0, 0}, {255, 255, 255}});
    p.CreateOptimal(bw, 2, 8, 0xFFFFFF);
    EXPECT_EQ(p.MaxCount(), 2);
    EXPECT_EQ(Entry(p, 1), (RGB3{255, 255, 255}));
}

TEST(clsPalOctree, ManyColoursStayWithinTheLimit) {
    clsDIB img;
    Fill(img, 100, 100, RandomPixels(100 * 100, 1));
    clsPal p;
    // A fold may take the count below the limit by several leaves at once.
    std::vector<uint8_t> t300(1024), t256(1024);
    p.CreateOptimal(img, 300);
    p.GetPaletteFromPAL(t300);
    const int32_t count300 = p.MaxCount();
    p.CreateOptimal(img, 256);
    p.GetPaletteFromPAL(t256);
    EXPECT_EQ(count300, p.MaxCount()) << "300 behaves as 256";
    EXPECT_EQ(t300, t256);
    EXPECT_LE(p.MaxCount(), 256);
    EXPECT_GT(p.MaxCount(), 240);
    p.CreateOptimal(img, 16);
    EXPECT_LE(p.MaxCount(), 16);
    EXPECT_GT(p.MaxCount(), 8);
    for (int i = p.MaxCount(); i < 256; ++i)
        ASSERT_EQ(Entry(p, i), (RGB3{0, 0, 0}));
    EXPECT_LT(p.OctreeNodesInUse(), 16 * 8 + 8);
}

TEST(clsPalOctree, NodePoolGrowsByATenth) {
    // Colours in n distinct root boxes make 8 nodes each (levels 1..8); one more colour that leaves
    // the path of the first at depth 7 makes 2 more.
    auto nodesFor = [](int boxes, bool extra, int &pool, int &inUse) {
        std::vector<RGB3> px;
        for (int i = 0; i < boxes; ++i)
            px.push_back({i & 1 ? 200 : 0, i & 2 ? 200 : 0, i & 4 ? 200 : 0});
        if (extra)
            px.push_back({3, 0, 0}); // 0 and 3 part at the depth-7 split (box 0..4, midpoint 2)
        clsDIB img;
        Fill(img, int(px.size()), 1, px);
        clsPal p;
        p.CreateOptimal(img, 256);
        pool = p.OctreePoolSize();
        inUse = p.OctreeNodesInUse();
    };
    int pool = 0, used = 0;
    nodesFor(1, false, pool, used);
    EXPECT_EQ(used, 9);
    EXPECT_EQ(pool, 50);
    nodesFor(6, false, pool, used);
    EXPECT_EQ(used, 49);
    EXPECT_EQ(pool, 50);
    nodesFor(6, true, pool, used);
    EXPECT_EQ(used, 51);
    EXPECT_EQ(pool, 56) << "51 x 1.1 = 56.1";
    nodesFor(7, false, pool, used);
    EXPECT_EQ(used, 57);
    EXPECT_EQ(pool, 63) << "56, then 57 x 1.1 = 62.7";
}

TEST(clsPalOctree, Events) {
    clsPal p;
    Recorder rec(p);
    clsDIB row;
    Fill(row, 5, 1, RandomPixels(5, 2));
    p.CreateOptimal(row);
    EXPECT_EQ(rec.log, "E ") << "one row: no Progress, one ProgressEnd";
    rec.log.clear();
    clsDIB three;
    Fill(three, 5, 3, RandomPixels(15, 2));
    p.CreateOptimal(three);
    EXPECT_EQ(rec.log, "P0 P50 P100 E ");
    rec.log.clear();
    const int32_t before = p.MaxCount();
    clsDIB empty;
    p.CreateOptimal(empty);
    EXPECT_EQ(rec.log, "");
    EXPECT_EQ(p.MaxCount(), before) << "no bitmap: the palette is not touched";
}

TEST(clsPalOctree, ReadsBitmapsOfOtherDepths) {
    // Pixels are read from a 32-bit bottom-up copy: a 24-bit bitmap and a top-down one give the
    // palette of the same picture in a bottom-up 32-bit bitmap.
    std::vector<RGB3> px = RandomPixels(30 * 20, 8);
    clsDIB img32, img24, topDown;
    Fill(img32, 30, 20, px);
    ASSERT_TRUE(img24.CreateBlankDIB(30, 20, 24));
    gdi::BitBlt(img24.DIBhDC(), 0, 0, 30, 20, img32.DIBhDC(), 0, 0, gdi::SRCCOPY);
    ASSERT_TRUE(topDown.CreateBlankDIB(30, 20, 32, 0xFFFFFF, true));
    gdi::BitBlt(topDown.DIBhDC(), 0, 0, 30, 20, img32.DIBhDC(), 0, 0, gdi::SRCCOPY);
    clsPal a, b, c;
    a.CreateOptimal(img32, 64);
    b.CreateOptimal(img24, 64);
    c.CreateOptimal(topDown, 64);
    std::vector<uint8_t> ta(1024), tb(1024), tc(1024);
    a.GetPaletteFromPAL(ta);
    b.GetPaletteFromPAL(tb);
    c.GetPaletteFromPAL(tc);
    EXPECT_EQ(a.MaxCount(), b.MaxCount());
    EXPECT_EQ(ta, tb);
    EXPECT_EQ(ta, tc);
    // The exact colours are read from the bitmap's own memory rows: top-down, the first colour found
    // is that of the top row.
    c.CreatePalette256(topDown);
    EXPECT_EQ(Entry(c, 0), px[size_t(19 * 30)]);
}
