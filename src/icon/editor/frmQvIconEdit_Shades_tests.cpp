// The shades panel: the edge passes of emboss, engrave, raise and shadow, the cast relief and its
// controls, grayscale and invert, the preview kept apart from the icon until Proceed.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"

using namespace icontest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kGreyEdge = 0x808080, kRed = 0x0000FF;

class ShadesTest : public IconEditTest {
protected:
    // A 32 x 32 icon, all plain transparent but for a few pixels: an opaque dot at (5, 5), opaque
    // pixels at the last corner (31, 31) and in the first column (0, 10), an opaque black pixel at
    // (12, 20) and a screen-inverting transparent pixel at (20, 20).
    void Dots() {
        ASSERT_TRUE(Load("b24.ico"));
        ed->picImage.Line(0, 0, 31, 31, 0, ui::Canvas::LineKind::BoxFill);
        ed->picMask.Line(0, 0, 31, 31, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        auto set = [&](int x, int y, uint32_t c, uint32_t m) {
            gdi::SetPixelV(ed->picImage.hDC(), x, y, c);
            gdi::SetPixelV(ed->picMask.hDC(), x, y, m);
        };
        set(5, 5, 0x123456, 0);
        set(31, 31, kRed, 0);
        set(0, 10, 0x00FF00, 0);
        set(12, 20, 0, 0);
        set(20, 20, 0x00FF00, 0xFFFFFF);
        ed->ComposeIcon();
    }
    uint32_t Img(int x, int y) { return Px(ed->picImageTemp, x, y); }
    uint32_t Msk(int x, int y) { return Px(ed->picMaskTemp, x, y); }
    std::vector<uint32_t> Planes() {
        std::vector<uint32_t> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                v.push_back(Px(ed->picImage, x, y) | (Px(ed->picMask, x, y) == 0xFFFFFF ? 1u << 24 : 0u));
        return v;
    }
};

TEST_F(ShadesTest, EdgePassesOfEveryModeAndTheirBorders) {
    REQUIRE_FIXTURES();
    Dots();
    ed->ColorToUse = 0x3366CC;
    struct Pixel {
        int x, y;
        uint32_t img;
        bool opaque;
    };
    struct Case {
        int16_t item;
        bool useColour;
        uint32_t upLeft, downRight;
    } cases[] = {{9, false, kWhite, kGreyEdge},
                 {10, false, kGreyEdge, kWhite},
                 {11, false, kWhite, 0},
                 {12, false, 0, 0},
                 {12, true, 0, 0x3366CC}};
    const std::vector<uint32_t> before = Planes();
    for (const Case &c : cases) {
        ed->mnuEffectsSub_Click(c.item);
        ASSERT_EQ(ed->ShownPanel(), 14);
        EXPECT_FALSE(ed->hsrCast.Visible());
        EXPECT_EQ(ed->ckbUseSelectedColor.Visible(), c.item == 12);
        if (c.useColour)
            ed->ckbUseSelectedColor.setValue(1); // ticking recomputes at once
        const bool upLeft = c.item != 12;
        const Pixel expect[] = {
            {5, 5, 0x123456, true},                  // the shape keeps its colours
            {6, 6, c.downRight, true},               // down-right edge
            {4, 4, upLeft ? c.upLeft : 0, upLeft},   // up-left edge (none when shadowed)
            {30, 30, upLeft ? c.upLeft : 0, upLeft}, // up-left of the last corner
            {31, 31, kRed, true},                    // the corner casts nothing beyond
            {1, 11, c.downRight, true},              // from the first column down-right
            {20, 20, 0, false},                      // an inverting pixel ends plain
            {13, 21, c.downRight, true},             // an opaque black pixel casts too
            {25, 3, 0, false},                       // untouched: plain transparent
        };
        for (const Pixel &p : expect) {
            EXPECT_EQ(Img(p.x, p.y), p.img) << c.item << " at " << p.x << "," << p.y;
            EXPECT_EQ(Msk(p.x, p.y), p.opaque ? 0u : 0xFFFFFFu) << c.item << " at " << p.x << "," << p.y;
        }
        // The preview: the sample at 1:1 shows the temporary planes over grey.
        EXPECT_EQ(int(ed->picEffectsSample.ScaleWidth()), 32);
        EXPECT_EQ(Px(ed->picEffectsSample, 5, 5), 0x123456u);
        EXPECT_EQ(Px(ed->picEffectsSample, 25, 3), 0xC0C0C0u);
        EXPECT_EQ(Planes(), before) << "nothing reaches the icon before Proceed";
        ed->cmdCancel_Click(14);
        EXPECT_EQ(ed->ShownPanel(), 0);
    }
}

TEST_F(ShadesTest, CastComparesWithTheLowerRightNeighbourAndItsControlsFollowEachOther) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ed->mnuEffectsSub_Click(14);
    ASSERT_EQ(ed->ShownPanel(), 14);
    EXPECT_TRUE(ed->hsrCast.Visible());
    EXPECT_TRUE(ed->cmdCastRestore.Visible());
    EXPECT_EQ(ed->hsrCast.Value(), 127);
    EXPECT_EQ(Img(5, 5), 0x7F7F7Fu);  // an even area takes the cast
    EXPECT_EQ(Img(15, 5), 0x7F80FFu); // red over green: |255 - 0 + 127| capped, |0 - 255 + 127|
    EXPECT_EQ(Img(31, 5), 0x7FFF7Fu); // the last column compares with black
    EXPECT_EQ(Img(28, 28), 0u);       // plain transparent stays
    EXPECT_EQ(Msk(28, 28), 0xFFFFFFu);
    // Red at 255: the bar shows the rounded mean; moving it 10 on leaves red at its end.
    ed->cboCast(0).setListIndex(255);
    EXPECT_EQ(ed->hsrCast.Value(), 170);
    ed->hsrCast.setValue(180);
    EXPECT_EQ(ed->cboCast(0).ListIndex(), 255);
    EXPECT_EQ(ed->cboCast(1).ListIndex(), 137);
    EXPECT_EQ(ed->cboCast(2).ListIndex(), 137);
    EXPECT_EQ(ed->hsrCast.Value(), 176);
    EXPECT_EQ(Img(5, 5), 0x8989FFu);
    for (int16_t i = 0; i <= 2; ++i)
        ed->cboCast(i).setListIndex(0);
    EXPECT_EQ(ed->hsrCast.Value(), 0);
    ed->cmdCastRestore_Click();
    for (int16_t i = 0; i <= 2; ++i)
        EXPECT_EQ(ed->cboCast(i).ListIndex(), 127);
    EXPECT_EQ(ed->hsrCast.Value(), 127);
    EXPECT_EQ(Img(5, 5), 0x7F7F7Fu);
}

TEST_F(ShadesTest, GrayscaleAndInvertChangeAllButPlainTransparentPixels) {
    REQUIRE_FIXTURES();
    Dots();
    gdi::SetPixelV(ed->picImage.hDC(), 7, 7, 0xFFFFFF);
    gdi::SetPixelV(ed->picMask.hDC(), 7, 7, 0);
    ed->ComposeIcon();
    struct Pixel {
        int x, y;
        uint32_t grey, inverted;
    } expect[] = {
        {31, 31, 0x4C4C4C, 0xFFFF00}, // red: 76
        {7, 7, 0xFFFFFF, 0},          // white stays white (capped)
        {12, 20, 0, 0xFFFFFF},        // opaque black inverts to white
        {20, 20, 0x969696, 0xFF00FF}, // a screen-inverting pixel changes like an opaque one
        {25, 3, 0, 0},                // plain transparent never changes
    };
    ed->mnuEffectsSub_Click(15);
    for (const Pixel &p : expect)
        EXPECT_EQ(Img(p.x, p.y), p.grey) << "grey " << p.x << "," << p.y;
    ed->cmdCancel_Click(14);
    ed->mnuEffectsSub_Click(16);
    for (const Pixel &p : expect)
        EXPECT_EQ(Img(p.x, p.y), p.inverted) << "inverted " << p.x << "," << p.y;
    EXPECT_EQ(Msk(20, 20), 0xFFFFFFu);
}

// Proceed copies the preview in, marks the change, takes one snapshot and leaves the alpha alone.
TEST_F(ShadesTest, ProceedAppliesThePreviewWithOneSnapshot) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    std::vector<uint32_t> alpha;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            alpha.push_back(Px(ed->picAlpha, x, y));
    const size_t undo = ed->UndoList.size();
    ed->mnuEffectsSub_Click(15);
    ed->cmdProceed_Click(14);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_EQ(Px(ed->picImage, 2, 2), 0x4C4C4Cu);
    EXPECT_EQ(Px(ed->picMask, 28, 28), 0xFFFFFFu);
    std::vector<uint32_t> after;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            after.push_back(Px(ed->picAlpha, x, y));
    EXPECT_EQ(after, alpha);
}

} // namespace
