// The gradient renderer (colour ramp, rotated rows, square outlines, spherical rings) and the
// gradient panel: its previews, type choice, colours, and Proceed into the unpainted pixels.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"

#include <algorithm>
#include <cmath>

using namespace icontest;

namespace {

uint32_t grey(int v) {
    return uint32_t(v) * 0x010101u;
}

std::vector<int32_t> Ramp(int32_t a, int32_t b, int n) {
    std::vector<int32_t> r;
    frmQvIconEdit::BuildColorRamp(a, b, n, r);
    return r;
}

class GradientTest : public IconEditTest {
protected:
    std::vector<uint32_t> Pixels(ui::PictureBox &p) {
        std::vector<uint32_t> v;
        for (int y = 0; y < int(p.ScaleHeight()); ++y)
            for (int x = 0; x < int(p.ScaleWidth()); ++x)
                v.push_back(Px(p, x, y));
        return v;
    }
    void Open() {
        ed->mnuEffectsSub_Click(4);
        ASSERT_EQ(ed->ShownPanel(), 11);
    }
    int32_t A() { return ed->cmdGradientColor(0).BackColor(); }
    int32_t B() { return ed->cmdGradientColor(1).BackColor(); }
};

TEST(GradientRamp, StepsFromTheFirstColourToTheSecondWithHalvesToEven) {
    struct Case {
        int32_t a, b;
        int n;
        std::vector<int32_t> expected;
    } cases[] = {
        {0, 0xFFFFFF, 4, {0x404040, 0x808080, 0xBFBFBF, 0xFFFFFF}},
        {0x123456, 0x123456, 3, {0x123456, 0x123456, 0x123456}},
        {0x000000, 0x3366CC, 1, {0x3366CC}},
        {0, 0x010101, 2, {0, 0x010101}},
        {0x0000FF, 0xFF0000, 2, {0x800080, 0xFF0000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ramp(c.a, c.b, c.n), c.expected) << c.n;
}

TEST_F(GradientTest, FarthestCornerIsMeasuredToThePointsJustOutside) {
    SizePictureBoxClient(ed->picTemp, 32, 32);
    EXPECT_NEAR(frmQvIconEdit::FarthestCornerDistance(ed->picTemp, 16, 16), std::sqrt(17.0 * 17 * 2), 1e-4);
    EXPECT_NEAR(frmQvIconEdit::FarthestCornerDistance(ed->picTemp, 0, 0), std::sqrt(32.0 * 32 * 2), 1e-4);
}

// A 32 x 32 linear preview: the 47-row ramp in a 47 x 47 square, cut from its middle at 8.
TEST_F(GradientTest, LinearAndSymmetricPreviewsShowTheMiddleOfTheTurnedRows) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    const std::vector<int32_t> lin = Ramp(A(), B(), 47), sym = Ramp(A(), B(), 29);
    ui::PictureBox &l = ed->PicGradient(0), &s = ed->PicGradient(1);
    ASSERT_EQ(int(l.ScaleWidth()), 32);
    for (int y = 0; y < 32; ++y)
        for (int x : {0, 13, 31}) {
            ASSERT_EQ(Px(l, x, y), uint32_t(lin[size_t(y + 8)])) << x << "," << y;
            // Rows 0..23 climb the 29-entry ramp, the rest come back down.
            const int row = y + 8, k = row <= 23 ? row : 23 - (row - 23);
            ASSERT_EQ(Px(s, x, y), uint32_t(sym[size_t(k)])) << x << "," << y;
        }
    // 360 is 0; at 90 the first colour's side is at the left.
    const std::vector<uint32_t> at0 = Pixels(l), symBefore = Pixels(s);
    ed->cboGradientAngle(0).setListIndex(360);
    EXPECT_EQ(Pixels(l), at0);
    ed->cboGradientAngle(0).setListIndex(90);
    EXPECT_EQ(Pixels(s), symBefore); // the other preview is left alone
    for (int y = 0; y < 32; y += 7) {
        EXPECT_EQ(Px(l, 5, y), Px(l, 5, 0));
        EXPECT_LT(Px(l, 2, y) & 0xFF, Px(l, 29, y) & 0xFF);
    }
    ed->cboGradientAngle(0).setListIndex(0);
}

TEST_F(GradientTest, SquareAndSphericalPreviewsPaintEveryPixelFromTheRamp) {
    SizePictureBoxClient(ed->picAuto, 16, 16);
    ed->picAuto.setBackColor(0x00FF00);
    ed->picAuto.Cls();
    frmQvIconEdit::DrawSquareGradient(ed->picAuto, 0, 0xFFFFFF);
    const std::vector<int32_t> sq = Ramp(0, 0xFFFFFF, 8);
    for (int i = 0; i < 16; ++i) {
        const int inset = std::min({i, 15 - i});
        for (int j = 0; j < 16; ++j) {
            const int k = std::min(std::min(inset, std::min(j, 15 - j)) + 1, 7);
            ASSERT_EQ(Px(ed->picAuto, i, j), uint32_t(sq[size_t(k)])) << i << "," << j;
        }
    }
    EXPECT_EQ(Px(ed->picAuto, 7, 8), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picAuto, 0, 5), grey(64));

    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ed->cmdGradientColor(0).setBackColor(0x000080);
    ed->cmdGradientColor(1).setBackColor(0x800000);
    Open();
    ui::PictureBox &p = ed->PicGradient(3);
    // Ring k has radius k: every pixel shows the ramp entry of its distance from the centre, give or
    // take the 2-pixel pen, and none is left at the back colour.
    auto ringsFrom = [&](int cx, int cy, int n) {
        const std::vector<int32_t> ramp = Ramp(0x000080, 0x800000, n);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const auto it = std::find(ramp.begin(), ramp.end(), int32_t(Px(p, x, y)));
                ASSERT_NE(it, ramp.end()) << x << "," << y;
                const double d = std::hypot(x - cx, y - cy);
                ASSERT_LE(std::abs(double(it - ramp.begin()) - d), 1.5) << x << "," << y;
            }
    };
    ringsFrom(16, 16, 24);
    // A click moves the centre: 45 rings from the corner.
    ed->PicGradient_MouseUp(3, 1, 0, 0, 0);
    ringsFrom(0, 0, 45);
    // Another button or preview draws nothing.
    const std::vector<uint32_t> before = Pixels(p);
    ed->PicGradient_MouseUp(3, 2, 0, 16, 16);
    ed->PicGradient_MouseUp(2, 1, 0, 16, 16);
    EXPECT_EQ(Pixels(p), before);
    // Swapping the colours redraws all and brings the centre back to the middle.
    ed->cmdGradientColor_Click(2);
    EXPECT_EQ(A(), 0x800000);
    const std::vector<int32_t> swapped = Ramp(0x800000, 0x000080, 24);
    EXPECT_NE(std::find(swapped.begin(), swapped.begin() + 2, int32_t(Px(p, 16, 16))), swapped.begin() + 2);
    EXPECT_EQ(Px(ed->PicGradient(0), 0, 0), uint32_t(Ramp(0x800000, 0x000080, 47)[8]));
}

// Proceed fills the unpainted pixels with the chosen preview and makes the icon opaque.
TEST_F(GradientTest, ProceedFillsTheUnpaintedPixelsWithTheChosenType) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ed->cmdGradientColor(0).setBackColor(0x00C0C0);
    ed->cmdGradientColor(1).setBackColor(0xFFFFFF);
    std::vector<uint32_t> image = Pixels(ed->picImage), mask = Pixels(ed->picMask);
    const size_t undo = ed->UndoList.size();
    Open();
    EXPECT_TRUE(ed->OptGradType(0).Value());
    EXPECT_TRUE(ed->PicGradient(0).Visible());
    EXPECT_FALSE(ed->PicGradient(2).Visible());
    ed->OptGradType(2).setValue(true);
    ed->OptGradType_Click(2);
    EXPECT_TRUE(ed->PicGradient(2).Visible());
    EXPECT_FALSE(ed->PicGradient(0).Visible());
    // Cancel and open again: Linear again.
    ed->cmdCancel_Click(11);
    EXPECT_EQ(Pixels(ed->picImage), image);
    Open();
    EXPECT_TRUE(ed->OptGradType(0).Value());
    ed->OptGradType(2).setValue(true);
    ed->OptGradType_Click(2);
    const std::vector<uint32_t> square = Pixels(ed->PicGradient(2));
    ed->cmdProceed_Click(11);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    const std::vector<uint32_t> after = Pixels(ed->picImage), maskAfter = Pixels(ed->picMask);
    for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(maskAfter[i], 0u);
        ASSERT_EQ(after[i], mask[i] == 0xFFFFFF ? square[i] : image[i]) << i;
    }
}

// Under a translucent pixel the gradient shows through by the pixel's transparency; the alpha plane
// then becomes opaque and the alpha effects count as replaced.
TEST_F(GradientTest, ProceedBlendsUnderTranslucentPixelsAndReplacesTheAlpha) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    const uint32_t yellow = Px(ed->picImage, 20, 20);
    const uint32_t red = Px(ed->picImage, 2, 2);
    ASSERT_EQ(Px(ed->picAlpha, 20, 20), grey(204));
    Open();
    const uint32_t g = Px(ed->PicGradient(0), 20, 20);
    ed->cmdProceed_Click(11);
    auto ch = [](uint32_t c, int k) { return int((c >> (8 * k)) & 0xFF); };
    uint32_t expected = 0;
    for (int k = 0; k < 3; ++k)
        expected |= uint32_t(std::nearbyint(ch(g, k) * (1 - 204 / 255.0) + ch(yellow, k) * (204 / 255.0)))
                    << (8 * k);
    EXPECT_EQ(Px(ed->picImage, 20, 20), expected);
    EXPECT_EQ(Px(ed->picImage, 2, 2), red);
    EXPECT_EQ(Px(ed->picAlpha, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picAlpha, 30, 30), 0xFFFFFFu);
    EXPECT_TRUE(ed->Containers[0].AlphaReplaced);
}

} // namespace
