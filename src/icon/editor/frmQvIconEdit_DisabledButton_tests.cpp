// The image for a disabled button: the luma test against the cut-off (strictly below, unrounded),
// the grey shape with its white copy one pixel down and right, transparency everywhere else, the
// preview kept apart until Proceed, and one undo state per Proceed.
#include "icon/editor/frmQvIconEdit_testkit.h"

using namespace icontest;

namespace {

constexpr uint32_t kGreyMid = 0x808080, kWhite = 0xFFFFFF;

class DisabledButtonTest : public IconEditTest {
protected:
    // The 32 x 32 fixture (red, green and blue quarters, a yellow square, the rest transparent) with
    // a few pixels of their own: (255, 200, 200) at (20, 2), grey 195 at (21, 2), opaque white at
    // (22, 2), a screen-inverting pixel at (28, 28) and an opaque red one in the last column (31, 28).
    void Fixture() {
        ASSERT_TRUE(Load("b24.ico"));
        auto set = [&](int x, int y, uint32_t c, uint32_t m) {
            gdi::SetPixelV(ed->picImage.hDC(), x, y, c);
            gdi::SetPixelV(ed->picMask.hDC(), x, y, m);
        };
        set(20, 2, 0xC8C8FF, 0);
        set(21, 2, 0xC3C3C3, 0);
        set(22, 2, kWhite, 0);
        set(28, 28, 0x0000FF, kWhite);
        set(31, 28, 0x0000FF, 0);
        ed->picImage.setPicture(ed->picImage.Image());
        ed->picMask.setPicture(ed->picMask.Image());
        ed->ComposeIcon();
    }
    std::vector<uint32_t> Planes() {
        std::vector<uint32_t> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                v.push_back(Px(ed->picImage, x, y) | (Px(ed->picMask, x, y) == kWhite ? 1u << 24 : 0u));
        return v;
    }
};

TEST_F(DisabledButtonTest, CutOffMarksDarkerOpaquePixelsWithTheirHighlight) {
    REQUIRE_FIXTURES();
    Fixture();
    const std::vector<uint32_t> before = Planes();
    ed->mnuEffectsSub_Click(18);
    ASSERT_EQ(ed->ShownPanel(), 15);
    EXPECT_EQ(ed->cboDisabledBtnCutoff.Text(), QStringLiteral("195"));
    // -1 transparent, else the colour of an opaque pixel.
    constexpr int64_t T = -1;
    struct Pixel {
        int x, y;
        int64_t at135, at195, at255;
    } expect[] = {
        {5, 5, kGreyMid, kGreyMid, kGreyMid},   // red (luma 76.2), its neighbour marked too
        {20, 5, T, kGreyMid, kGreyMid},         // green (luma 149.7)
        {16, 16, kWhite, kWhite, kGreyMid},     // yellow (225.9) gets the red corner's highlight
        {17, 17, T, T, kGreyMid},               // yellow inside
        {20, 2, T, kWhite, kGreyMid},           // (255, 200, 200): 216.445 is not below 195
        {21, 2, T, kGreyMid, kGreyMid},         // grey 195 comes out a little below 195
        {22, 2, T, kWhite, kWhite},             // opaque white is never marked; the highlight of (21, 2)
        {28, 28, T, T, T},                      // a screen-inverting pixel ends transparent
        {31, 28, kGreyMid, kGreyMid, kGreyMid}, // the last column has no highlight inside the icon
        {30, 30, T, T, T},                      // plain transparent
        {16, 1, kWhite, kGreyMid, kGreyMid},    // the highlight of the red column beside green
    };
    for (int16_t index : {0, 60, 120}) {
        ed->cboDisabledBtnCutoff.setListIndex(index);
        for (const Pixel &p : expect) {
            const int64_t e = index == 0 ? p.at135 : index == 60 ? p.at195 : p.at255;
            const bool opaque = e != T;
            EXPECT_EQ(Px(ed->picMaskTemp, p.x, p.y), opaque ? 0u : kWhite)
                << index << " at " << p.x << "," << p.y;
            EXPECT_EQ(Px(ed->picImageTemp, p.x, p.y), opaque ? uint32_t(e) : 0u)
                << index << " at " << p.x << "," << p.y;
            // The 1:1 sample shows it over the grey background.
            EXPECT_EQ(Px(ed->picImageForDisabledBtn, p.x, p.y), opaque ? uint32_t(e) : 0xC0C0C0u);
        }
    }
    EXPECT_EQ(Planes(), before) << "nothing reaches the icon before Proceed";
    ed->cmdCancel_Click(15);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Planes(), before);
    EXPECT_FALSE(ed->Containers[0].Changed);
}

TEST_F(DisabledButtonTest, ProceedAppliesTheLastPreviewAndUndoBringsTheIconBack) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    std::vector<uint32_t> alpha;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            alpha.push_back(Px(ed->picAlpha, x, y));
    const std::vector<uint32_t> before = Planes();
    const size_t undo = ed->UndoList.size();
    ed->mnuEffectsSub_Click(18);
    ed->cmdProceed_Click(15);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_EQ(Px(ed->picImage, 5, 5), kGreyMid);
    EXPECT_EQ(Px(ed->picMask, 5, 5), 0u);
    std::vector<uint32_t> after;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            after.push_back(Px(ed->picAlpha, x, y));
    EXPECT_EQ(after, alpha) << "the alpha plane is not changed";
    ed->mnuEditSub_Click(1);
    EXPECT_EQ(Planes(), before);
}

TEST_F(DisabledButtonTest, AnAllTransparentIconGivesAnAllTransparentResult) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ed->picImage.Line(0, 0, 31, 31, 0, ui::Canvas::LineKind::BoxFill);
    ed->picMask.Line(0, 0, 31, 31, int32_t(kWhite), ui::Canvas::LineKind::BoxFill);
    ed->ComposeIcon();
    ed->mnuEffectsSub_Click(18);
    ed->cmdProceed_Click(15);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(Px(ed->picMask, x, y), kWhite);
            ASSERT_EQ(Px(ed->picImage, x, y), 0u);
        }
}

} // namespace
