// Buttonize: the three bevel patterns' ring colours and corners, the inside left alone, formerly
// transparent border pixels made opaque, the transparent outer corners (white in the colour plane
// for an icon with alpha), the alpha of the painted rings and one undo state per Proceed.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include <algorithm>

using namespace icontest;

namespace {

constexpr uint32_t W = 0xFFFFFF, B = 0, G = 0x808080, L = 0xE0E0E0, D = 0x888488;

class ButtonizeTest : public IconEditTest {
protected:
    void Apply(int16_t pattern) {
        ed->mnuEffectsSub_Click(3);
        ASSERT_EQ(ed->ShownPanel(), 10);
        ed->picButtonize_Click(pattern);
        EXPECT_EQ(ed->cboButtonizePattern.ListIndex(), pattern);
        ed->cmdProceed_Click(10);
        EXPECT_EQ(ed->ShownPanel(), 0);
    }
    std::vector<uint32_t> Alpha(int n) {
        std::vector<uint32_t> v;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                v.push_back(Px(ed->picAlpha, x, y));
        return v;
    }
};

TEST_F(ButtonizeTest, PatternsPaintTheirRingsOpaqueAndLeaveTheInside) {
    REQUIRE_FIXTURES();
    struct Pixel {
        int x, y;
        uint32_t colour;
    };
    struct Case {
        const char *file;
        int16_t pattern;
        std::vector<Pixel> pixels;
    } cases[] = {
        // 32 x 32, pattern "1": white top and left, black right and bottom (formerly transparent
        // pixels of the bottom-right quarter included).
        {"b24.ico",
         0,
         {{1, 0, W}, {30, 0, W}, {0, 1, W}, {0, 30, W}, {31, 1, B}, {31, 30, B}, {1, 31, B}, {30, 31, B}}},
        // 16 x 16, pattern "2": ring 0 black, rings 1 and 2 white top-left, mid grey bottom-right.
        {"s16",
         1,
         {{1, 0, B},
          {0, 8, B},
          {15, 8, B},
          {8, 15, B},
          {1, 1, W},
          {2, 2, W},
          {8, 1, W},
          {1, 8, W},
          {14, 1, G},
          {1, 14, G},
          {13, 2, G},
          {2, 13, G},
          {14, 14, G},
          {13, 13, G},
          {14, 8, G},
          {8, 14, G}}},
        // 16 x 16, pattern "3": ring 1 light grey top and left, dark grey right and bottom.
        {"s16",
         2,
         {{5, 0, W}, {15, 5, B}, {1, 1, L}, {1, 14, L}, {14, 1, D}, {14, 14, D}, {8, 1, L}, {8, 14, D}}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        if (QString::fromLatin1(c.file) == QStringLiteral("s16")) {
            // A 16 x 16 icon of the fixture's picture.
            ASSERT_TRUE(icontest::Run(QStringLiteral("icotool"),
                                      {QStringLiteral("-c"), QStringLiteral("-o"),
                                       dir.path() + QStringLiteral("/s16.ico"), Fx().path("p16.png")},
                                      dir.path()));
            ASSERT_TRUE(ed->LoadIconFile(dir.path() + QStringLiteral("/s16.ico"), false, false, 1, false));
            ASSERT_EQ(ed->Containers[0].IconWidth, 16);
        } else {
            ASSERT_TRUE(Load(c.file));
        }
        const int n = ed->Containers[0].IconWidth, rings = c.pattern == 1 ? 3 : c.pattern == 2 ? 2 : 1;
        std::vector<uint32_t> inside;
        for (int y = rings; y < n - rings; ++y)
            for (int x = rings; x < n - rings; ++x)
                inside.push_back(Px(ed->picImage, x, y) | Px(ed->picMask, x, y) << 1);
        const std::vector<uint32_t> alpha = Alpha(n);
        const size_t undo = ed->UndoList.size();
        Apply(c.pattern);
        for (const Pixel &p : c.pixels) {
            EXPECT_EQ(Px(ed->picImage, p.x, p.y), p.colour) << c.pattern << " at " << p.x << "," << p.y;
            EXPECT_EQ(Px(ed->picMask, p.x, p.y), 0u) << c.pattern << " at " << p.x << "," << p.y;
        }
        for (int x : {0, n - 1})
            for (int y : {0, n - 1}) {
                EXPECT_EQ(Px(ed->picImage, x, y), 0u) << "corner " << x << "," << y;
                EXPECT_EQ(Px(ed->picMask, x, y), W) << "corner " << x << "," << y;
            }
        std::vector<uint32_t> after;
        for (int y = rings; y < n - rings; ++y)
            for (int x = rings; x < n - rings; ++x)
                after.push_back(Px(ed->picImage, x, y) | Px(ed->picMask, x, y) << 1);
        EXPECT_EQ(after, inside) << "the inside is not changed";
        EXPECT_EQ(Alpha(n), alpha) << "no alpha plane is touched without alpha";
        EXPECT_TRUE(ed->Containers[0].Changed);
        EXPECT_EQ(ed->UndoList.size(), undo + 1);
        for (auto &k : ed->Containers)
            k.Changed = k.Unsaved = false;
    }
}

// Cancel leaves the icon, its history and its mark alone.
TEST_F(ButtonizeTest, CancelChangesNothing) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    std::vector<uint32_t> before;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            before.push_back(Px(ed->picImage, x, y) | Px(ed->picMask, x, y) << 1);
    const size_t undo = ed->UndoList.size();
    ed->mnuEffectsSub_Click(3);
    ed->picButtonize_Click(1);
    ed->cmdCancel_Click(10);
    EXPECT_EQ(ed->ShownPanel(), 0);
    std::vector<uint32_t> after;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            after.push_back(Px(ed->picImage, x, y) | Px(ed->picMask, x, y) << 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(ed->UndoList.size(), undo);
    EXPECT_FALSE(ed->Containers[0].Changed);
}

// The example pictures show their patterns.
TEST_F(ButtonizeTest, ExamplePicturesShowTheirPatterns) {
    struct Pixel {
        int16_t example;
        int x, y;
        uint32_t colour;
    } expect[] = {{0, 10, 0, W},  {0, 31, 10, B}, {1, 10, 0, B},  {1, 2, 2, W},
                  {1, 29, 29, G}, {2, 10, 1, L},  {2, 30, 10, D}, {2, 0, 10, W}};
    for (const Pixel &p : expect)
        EXPECT_EQ(Px(ed->picButtonize(p.example), p.x, p.y), p.colour)
            << p.example << " at " << p.x << "," << p.y;
}

// With alpha: the painted rings become opaque in the alpha plane (patterns "1" and "3" leave the
// last corner's alpha) and the transparent corners are white in the colour plane.
TEST_F(ButtonizeTest, WithAlphaTheRingsCarryFullAlphaAndTheCornersAreWhite) {
    REQUIRE_FIXTURES();
    for (int16_t pattern : {0, 1, 2}) {
        ASSERT_TRUE(Load("b32.ico"));
        ASSERT_TRUE(ed->Containers[0].HasAlpha);
        const std::vector<uint32_t> before = Alpha(32);
        Apply(pattern);
        const int rings = pattern == 1 ? 3 : pattern == 2 ? 2 : 1;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int k = std::min({x, y, 31 - x, 31 - y});
                const bool lastCorner = x == 31 && y == 31 && pattern != 1;
                const uint32_t expected = k < rings && !lastCorner ? W : before[size_t(y * 32 + x)];
                ASSERT_EQ(Px(ed->picAlpha, x, y), expected) << pattern << " at " << x << "," << y;
                if (k < rings && !lastCorner) {
                    ASSERT_EQ(ed->WorkingAlpha[0](x, y), 255) << "the working array follows the plane";
                }
            }
        for (int x : {0, 31})
            for (int y : {0, 31}) {
                EXPECT_EQ(Px(ed->picImage, x, y), W);
                EXPECT_EQ(Px(ed->picMask, x, y), W);
            }
        for (auto &k : ed->Containers)
            k.Changed = k.Unsaved = false;
    }
}

} // namespace
