// The Rotate menu, the rotation engine and the "Rotate image" panel; the Effects menu and the
// operation panels' Proceed and Cancel.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"

#include <cmath>

using namespace icontest;

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class RotateTest : public IconEditTest {
protected:
    // Colour and mask of the editing planes as one value per pixel (mask white: 1 << 24).
    std::vector<uint32_t> Planes() {
        const int w = int(ed->picImage.ScaleWidth()), h = int(ed->picImage.ScaleHeight());
        std::vector<uint32_t> v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v.push_back(Px(ed->picImage, x, y) | (Px(ed->picMask, x, y) == 0xFFFFFF ? 1u << 24 : 0u));
        return v;
    }
    std::vector<uint32_t> Alpha() {
        const int w = int(ed->picAlpha.ScaleWidth()), h = int(ed->picAlpha.ScaleHeight());
        std::vector<uint32_t> v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v.push_back(Px(ed->picAlpha, x, y));
        return v;
    }
    // A distinct colour in every pixel, all opaque.
    void Gradient() {
        const int w = int(ed->picImage.ScaleWidth()), h = int(ed->picImage.ScaleHeight());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                gdi::SetPixelV(ed->picImage.hDC(), x, y, uint32_t(x * 8 | (y * 8) << 8 | 0x400000));
                gdi::SetPixelV(ed->picMask.hDC(), x, y, 0);
            }
        ed->ComposeIcon();
    }
};

TEST_F(RotateTest, FlipsAndTurnsMoveEveryPixelExactly) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    const std::vector<uint32_t> p0 = Planes(), a0 = Alpha();
    const size_t undo0 = ed->UndoList.size();
    const int n = 32;
    auto at = [&](const std::vector<uint32_t> &v, int x, int y) { return v[size_t(y * n + x)]; };
    struct Case {
        int16_t item;
        int (*sx)(int, int, int);
        int (*sy)(int, int, int);
    } cases[] = {
        {0, [](int x, int, int n) { return n - 1 - x; }, [](int, int y, int) { return y; }},
        {1, [](int x, int, int) { return x; }, [](int, int y, int n) { return n - 1 - y; }},
        // Left: source (x, y) goes to (y, n - 1 - x), so destination (X, Y) reads (n - 1 - Y, X).
        {2, [](int, int y, int n) { return n - 1 - y; }, [](int x, int, int) { return x; }},
        {3, [](int, int y, int) { return y; }, [](int x, int, int n) { return n - 1 - x; }},
    };
    for (const Case &k : cases) {
        ed->mnuRotateSub_Click(k.item);
        const std::vector<uint32_t> p = Planes(), a = Alpha();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                ASSERT_EQ(at(p, x, y), at(p0, k.sx(x, y, n), k.sy(x, y, n)))
                    << k.item << " " << x << "," << y;
                ASSERT_EQ(at(a, x, y), at(a0, k.sx(x, y, n), k.sy(x, y, n)))
                    << k.item << " " << x << "," << y;
            }
        // Undo back to the start for the next case.
        ed->UndoToSnapshot(int16_t(ed->UndoList.size() - 1), true);
        ASSERT_EQ(Planes(), p0);
    }
    // Left then Right, or the same flip twice, give the start back with two snapshots added.
    for (int16_t pair : {0, 1, 2}) {
        const size_t u = ed->UndoList.size();
        ed->mnuRotateSub_Click(pair);
        ed->mnuRotateSub_Click(pair == 2 ? int16_t(3) : pair);
        EXPECT_EQ(Planes(), p0);
        EXPECT_EQ(Alpha(), a0);
        EXPECT_EQ(ed->UndoList.size(), u + 2);
    }
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_GE(ed->UndoList.size(), undo0);
    // The working alpha array follows the plane.
    ed->mnuRotateSub_Click(0);
    const Array2D<uint8_t> &wk = ed->WorkingAlpha[0];
    EXPECT_EQ(wk(31 - 20, 20), uint8_t(Px(ed->picAlpha, 31 - 20, 20) & 0xFF));
}

TEST_F(RotateTest, QuarterTurnOfANonSquareIconMakesItTallerNotClipped) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("r1632.ico")); // 16 x 32, red
    Gradient();
    const std::vector<uint32_t> p0 = Planes();
    ed->SaveUndoSnapshot();
    ed->mnuRotateSub_Click(3);
    const IconContainer &r = ed->Containers[0];
    ASSERT_EQ(r.IconWidth, 32);
    ASSERT_EQ(r.IconHeight, 16);
    EXPECT_EQ(int(ed->picImage.ScaleWidth()), 32);
    EXPECT_EQ(int(ed->picMask.ScaleHeight()), 16);
    EXPECT_EQ(int(ed->PicIcon.ScaleWidth()), 32);
    EXPECT_EQ(int(ed->picPanelImage(0).ScaleWidth()), 32);
    EXPECT_EQ(int(ed->picPanelImage(0).ScaleHeight()), 16);
    // Right: source (x, y) of the 16 x 32 icon lands at (31 - y, x); nothing is lost.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(Px(ed->picImage, 31 - y, x), p0[size_t(y * 16 + x)] & 0xFFFFFF) << x << "," << y;
    // The history starts again with the turned icon alone.
    EXPECT_EQ(ed->UndoList.size(), 1u);
    EXPECT_EQ(ed->lblPanelIcon(0).Caption(), QStringLiteral("32x16"));
}

TEST_F(RotateTest, RotateMenuEnablingAndNoIcon) {
    ed->mnuRotate_Click();
    for (int16_t i : {0, 1, 2, 3, 5})
        EXPECT_FALSE(ed->mnuRotateSub(i).Enabled());
    ed->mnuRotateSub_Click(0);
    EXPECT_TRUE(ed->UndoList.empty());
    EXPECT_EQ(ed->mnuRotateSub(1).Caption(), QStringLiteral("Flip &Verical  (Region Or Whole)"));
}

TEST_F(RotateTest, EngineSamplesBackwardsWithNeighbourRuleAndCentring) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    EXPECT_EQ(frmQvIconEdit::RotateWorkSize(32, 32), 47);
    EXPECT_EQ(frmQvIconEdit::RotateWorkSize(16, 16), 25);
    EXPECT_EQ(frmQvIconEdit::RotateWorkSize(48, 48), 70);
    EXPECT_EQ(frmQvIconEdit::RotateWorkSize(128, 128), 183);
    Gradient();
    auto run = [&](int angle, bool aa, bool centre) {
        ed->RotateImageEngine(ed->picImage, ed->picMask, ed->picImageTemp, ed->picMaskTemp,
                              ed->picImageRegion, ed->picMaskRegion, angle, aa, false, centre);
    };
    // Angle 0 without antialias or centring: work pixel (x', y') takes source (x' - 23 + 16, ...).
    run(0, false, false);
    EXPECT_EQ(int(ed->picImageTemp.ScaleWidth()), 47);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 47; ++x) {
            const int sx = x - 23 + 16, sy = y - 23 + 16;
            const bool in = sx >= 0 && sx < 32 && sy >= 0 && sy < 32;
            ASSERT_EQ(Px(ed->picMaskTemp, x, y), in ? 0u : 0xFFFFFFu) << x << "," << y;
            if (in) {
                ASSERT_EQ(Px(ed->picImageTemp, x, y), Px(ed->picImage, sx, sy));
            }
        }
    EXPECT_FALSE(ed->picImageRegion.Picture());
    EXPECT_FALSE(ed->picMaskRegion.Picture());
    // 90 degrees is a quarter turn anticlockwise: work (x', y') reads source (dx c - dy s, ...) with
    // c = cos 90 held in single precision (a tiny positive value), so sx = 16 - dy + eps.
    run(90, false, false);
    const float c = float(std::cos(90 * 3.14159265359 / 180)), s = float(std::sin(90 * 3.14159265359 / 180));
    for (int y = 0; y < 47; y += 5)
        for (int x = 0; x < 47; x += 3) {
            const float dx = float(x - 23), dy = float(y - 23);
            const int sx = int(std::floor(c * dx - s * dy + 16)), sy = int(std::floor(s * dx + c * dy + 16));
            const bool in = sx >= 0 && sx < 32 && sy >= 0 && sy < 32;
            ASSERT_EQ(Px(ed->picMaskTemp, x, y), in ? 0u : 0xFFFFFFu) << x << "," << y;
            if (in) {
                ASSERT_EQ(Px(ed->picImageTemp, x, y), Px(ed->picImage, sx, sy)) << x << "," << y;
            }
        }
    // Antialias at 45 degrees: each channel blends vertically first, then horizontally, halves to even.
    run(45, true, false);
    {
        const float c45 = float(std::cos(45 * 3.14159265359 / 180)),
                    s45 = float(std::sin(45 * 3.14159265359 / 180));
        const int x = 25, y = 20;
        const float dx = float(x - 23), dy = float(y - 23);
        const float sx = c45 * dx - s45 * dy + 16, sy = s45 * dx + c45 * dy + 16;
        const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
        const float fx = sx - float(ix), fy = sy - float(iy);
        uint32_t expect = 0;
        for (int sh = 0; sh <= 16; sh += 8) {
            auto ch = [&](int px, int py) { return float((Px(ed->picImage, px, py) >> sh) & 0xFF); };
            const float A = std::nearbyint((1 - fy) * ch(ix, iy) + fy * ch(ix, iy + 1));
            const float B = std::nearbyint((1 - fy) * ch(ix + 1, iy) + fy * ch(ix + 1, iy + 1));
            expect |= uint32_t(std::nearbyint((1 - fx) * A + fx * B)) << sh;
        }
        EXPECT_EQ(Px(ed->picImageTemp, x, y), expect);
    }
    // Edge pixels and pixels next to transparent ones blend only with themselves.
    // Work (38, 23) at 1 degree samples (30.998, 16.26): its right neighbours lie in the cleared,
    // transparent column 31 and stand in with the base pixel, so the red stays that of column 30.
    for (int y = 0; y < 32; ++y) {
        gdi::SetPixelV(ed->picMask.hDC(), 31, y, 0xFFFFFF);
        gdi::SetPixelV(ed->picImage.hDC(), 31, y, 0);
    }
    run(1, true, false);
    EXPECT_EQ(Px(ed->picImageTemp, 38, 23), Px(ed->picImage, 30, 16));
    // An inverting pixel (transparent, not black) is drawn as an opaque pixel of its colour.
    gdi::SetPixelV(ed->picImage.hDC(), 31, 16, 0x00FF00);
    run(0, false, false);
    EXPECT_EQ(Px(ed->picMaskTemp, 38, 23), 0u);
    EXPECT_EQ(Px(ed->picImageTemp, 38, 23), 0x00FF00u);
    EXPECT_EQ(Px(ed->picMaskTemp, 38, 24), 0xFFFFFFu);

    // Centring: a drawing narrower than the icon gets equal margins, odd leftovers halves to even.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x >= 29) {
                gdi::SetPixelV(ed->picMask.hDC(), x, y, 0xFFFFFF);
                gdi::SetPixelV(ed->picImage.hDC(), x, y, 0);
            } else {
                gdi::SetPixelV(ed->picMask.hDC(), x, y, 0);
            }
    run(0, false, true);
    EXPECT_EQ(int(ed->picImageTemp.ScaleWidth()), 32);
    EXPECT_EQ(Px(ed->picMaskTemp, 1, 5), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picMaskTemp, 2, 5), 0u); // offset nearest(1.5) = 2
    EXPECT_EQ(Px(ed->picMaskTemp, 30, 5), 0u);
    EXPECT_EQ(Px(ed->picMaskTemp, 31, 5), 0xFFFFFFu);
    // A fully transparent icon: d x d and all transparent.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            gdi::SetPixelV(ed->picMask.hDC(), x, y, 0xFFFFFF);
            gdi::SetPixelV(ed->picImage.hDC(), x, y, 0);
        }
    run(30, true, true);
    EXPECT_EQ(int(ed->picImageTemp.ScaleWidth()), 47);
    EXPECT_EQ(CountPictureColors(ed->picMaskTemp), 1);
    EXPECT_EQ(Px(ed->picMaskTemp, 20, 20), 0xFFFFFFu);
    // The alpha pass draws on white.
    ed->picAlpha.setPicture(nullptr);
    ed->RotateImageEngine(ed->picImage, ed->picMask, ed->picImageSnap, ed->picMaskSnap, ed->picImageRegion,
                          ed->picMaskRegion, 30, true, true, false);
    EXPECT_EQ(Px(ed->picImageSnap, 0, 0), 0xFFFFFFu);
}

TEST_F(RotateTest, PanelPreviewAndProceed) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ed->mnuRotateSub_Click(5);
    ASSERT_TRUE(ed->fraPanel(4).Visible());
    EXPECT_TRUE(ed->ckbRotateApplyCutOff.Visible());
    EXPECT_EQ(ed->cboRotateAlphaCutoff.Text(), QStringLiteral("25"));
    EXPECT_EQ(ed->cboRotateAlphaCutoff.ListCount(), 60);
    EXPECT_EQ(ed->cboRotateImageAngle.Text(), QStringLiteral("0"));
    // The list and the bar follow each other; the buttons select list entries.
    ed->cmdRotateImage_Click(0);
    EXPECT_EQ(ed->hsrRotateImageAngle.Value(), 45);
    ed->hsrRotateImageAngle.setValue(-17);
    EXPECT_EQ(ed->cboRotateImageAngle.Text(), QStringLiteral("-17"));
    // The preview is the engine's output cropped about its centre, over light grey.
    ed->cmdRotateImage_Click(1);
    EXPECT_EQ(int(ed->picRotateImageSample.ScaleWidth()), 32);
    EXPECT_EQ(Px(ed->picRotateImageSample, 0, 0), 0xC0C0C0u);

    // Proceed with 0: back to the colour panel, no undo step.
    const size_t u = ed->UndoList.size();
    ed->cmdRotateImage_Click(2);
    ed->cmdProceed_Click(4);
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    EXPECT_EQ(ed->UndoList.size(), u);
    // 180: an exact half turn in two steps.
    const uint32_t corner = Px(ed->picImage, 0, 0);
    ed->mnuRotateSub_Click(5);
    ed->cboRotateImageAngle.setListIndex(360 + 180);
    ed->cmdProceed_Click(4);
    EXPECT_EQ(ed->UndoList.size(), u + 2);
    EXPECT_EQ(Px(ed->picImage, 31, 31), corner);
    // 45 with the default cut-off: every pixel of alpha 25 or less ends transparent.
    ed->mnuRotateSub_Click(5);
    ed->cmdRotateImage_Click(0);
    ed->cmdProceed_Click(4);
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    EXPECT_EQ(ed->UndoList.size(), u + 3);
    int cut = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t a = gAlphaPlane(x, y);
            if (Px(ed->picMask, x, y) == 0) {
                EXPECT_GT(Px(ed->picAlpha, x, y) & 0xFF, 25u) << x << "," << y;
            } else {
                EXPECT_EQ(a, 255) << x << "," << y;
                EXPECT_EQ(Px(ed->picImage, x, y), 0u);
                ++cut;
            }
        }
    EXPECT_GT(cut, 0);
    // The rotated square's opaque pixels are centred: as many columns free on the left as on the right.
    int lo = 32, hi = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (Px(ed->picMask, x, y) == 0) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    EXPECT_LE(std::abs(lo - (31 - hi)), 1);
}

TEST_F(RotateTest, NoCutOffWhileItsControlsAreHidden) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ed->Containers[0].AlphaReplaced = true;
    // Every opaque pixel gets a low alpha: a cut-off would clear them all.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            gdi::SetPixelV(ed->picAlpha.hDC(), x, y, 0x0A0A0A);
    ed->mnuRotateSub_Click(5);
    EXPECT_FALSE(ed->ckbRotateApplyCutOff.Visible());
    ed->cmdRotateImage_Click(0);
    ed->cmdProceed_Click(4);
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            opaque += Px(ed->picMask, x, y) == 0;
    EXPECT_GT(opaque, 300);
}

// ---- the Effects menu and the panels' buttons -------------------------------------------------------

class EffectsMenuTest : public IconEditTest {};

TEST_F(EffectsMenuTest, EnableRulesFollowSizeAndColours) {
    REQUIRE_FIXTURES();
    ed->mnuEffects_Click();
    for (int16_t i : {0, 1, 3, 4, 6, 7, 9, 10, 11, 12, 14, 15, 16, 18, 20, 22, 24})
        EXPECT_FALSE(ed->mnuEffectsSub(i).Enabled()) << i;
    ed->mnuEffectsSub_Click(6);
    EXPECT_TRUE(ed->fraPanel(0).Visible());

    ASSERT_TRUE(Load("r1632.ico"));
    ed->mnuEffects_Click();
    for (int16_t i : {0, 1, 4, 24})
        EXPECT_FALSE(ed->mnuEffectsSub(i).Enabled()) << i;
    EXPECT_TRUE(ed->mnuEffectsSub(3).Enabled());
    ASSERT_TRUE(Load("b1.ico"));
    ed->mnuEffects_Click();
    EXPECT_TRUE(ed->mnuEffectsSub(0).Enabled());
    EXPECT_TRUE(ed->mnuEffectsSub(24).Enabled());
    EXPECT_FALSE(ed->mnuEffectsSub3(0).Enabled());
    EXPECT_FALSE(ed->mnuEffectsSub3(1).Enabled());
    EXPECT_FALSE(ed->mnuEffectsSub3(2).Enabled());
    ASSERT_TRUE(Load("b24.ico"));
    ed->mnuEffects_Click();
    const int32_t c = ed->ICO.GetColorBitCount_Image(ed->picImage);
    EXPECT_EQ(ed->mnuEffectsSub3(2).Enabled(), c == 16 || c == 256 || c == -1);
    EXPECT_EQ(ed->mnuEffectsSub3(0).Enabled(), c == -1);
}

TEST_F(EffectsMenuTest, ItemsOpenTheirPanelsAfterTheirChecks) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b1.ico")); // black and white
    ui::MsgBoxService::ClearLog();
    ed->mnuEffectsSub_Click(15);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Current image is black & white."));
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    ed->mnuEffectsSub_Click(12);
    EXPECT_TRUE(ed->fraPanel(14).Visible());
    EXPECT_EQ(ed->fraPanel(14).Caption(), QStringLiteral("Shadowed"));
    EXPECT_EQ(ed->ShadeMode, 4);
    EXPECT_TRUE(ed->ckbUseSelectedColor.Visible());
    ed->mnuEffectsSub_Click(10);
    EXPECT_EQ(ed->ShadeMode, 2);
    EXPECT_FALSE(ed->ckbUseSelectedColor.Visible());
    ed->mnuEffectsSub_Click(14);
    EXPECT_EQ(ed->ShadeMode, 5);
    EXPECT_EQ(ed->hsrCast.Value(), 127);
    EXPECT_TRUE(ed->hsrCast.Visible());

    // Brightness and sharpen: Proceed without a change says so and the panel stays.
    ed->mnuEffectsSub_Click(6);
    EXPECT_TRUE(ed->fraPanel(12).Visible());
    EXPECT_EQ(ed->cboBrightnessOverall.Text(), QStringLiteral("0"));
    EXPECT_EQ(int(ed->picBrightness.ScaleWidth()), 32);
    const size_t u = ed->UndoList.size();
    ui::MsgBoxService::ClearLog();
    ed->cmdProceed_Click(12);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No change actually made"));
    EXPECT_TRUE(ed->fraPanel(12).Visible());
    ed->mnuEffectsSub_Click(7);
    ed->cmdProceed_Click(13);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No change actually made"));
    EXPECT_EQ(ed->UndoList.size(), u);
    // With a change the commit blackens every transparent pixel and takes one snapshot.
    gdi::SetPixelV(ed->picSharpenSoften.hDC(), 20, 2, 0x00FF00);
    ed->picSharpenSoften.setPicture(ed->picSharpenSoften.Image());
    ed->cboSharpenSoften.setListIndex(1);
    ed->cmdProceed_Click(13);
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    EXPECT_EQ(ed->UndoList.size(), u + 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (Px(ed->picMask, x, y) == 0xFFFFFF) {
                ASSERT_EQ(Px(ed->picImage, x, y), 0u) << x << "," << y;
            }
    EXPECT_TRUE(ed->Containers[0].Changed);

    // Cancel of any panel, and panel 6's Close, return to the colour panel; Proceed 5 and 7 do nothing.
    ed->ShowPanel(6);
    ed->cmdCancel_Click(0);
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    ed->ShowPanel(5);
    ed->cmdProceed_Click(5);
    EXPECT_TRUE(ed->fraPanel(5).Visible());
    ed->cmdCancel_Click(5);
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    EXPECT_TRUE(ed->cmdCancel.Exists(0));
    EXPECT_FALSE(ed->cmdCancel.Exists(6));
    EXPECT_FALSE(ed->cmdProceed.Exists(6));
    EXPECT_TRUE(ed->cmdProceed.Exists(17));
}

TEST_F(EffectsMenuTest, AlphaWarningAndUnpaintedArea) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ed->Containers[0].ColorCount = -1;
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->ShowPanel(5);
    ed->mnuEffectsSub_Click(9);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().last().endsWith(QStringLiteral("\r\n\r\nProceed still?")));
    EXPECT_TRUE(ed->fraPanel(5).Visible()) << "No changes nothing, not even the panel";
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuEffectsSub_Click(9);
    EXPECT_TRUE(ed->fraPanel(14).Visible());
    EXPECT_EQ(ed->ShadeMode, 1);
    // A mask without transparent pixels has no unpainted area.
    ed->cmdCancel_Click(14);
    const gdi::HDC m = ed->picMask.hDC();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            gdi::SetPixelV(m, x, y, 0);
    ui::MsgBoxService::ClearLog();
    ed->mnuEffectsSub_Click(4);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No unpainted area in current icon."));
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    gdi::SetPixelV(m, 3, 3, 0xFFFFFF);
    ed->mnuEffectsSub_Click(4);
    EXPECT_TRUE(ed->fraPanel(11).Visible());
}

// A region drawn with the Region tool on the canvas as a user does, then flipped or turned from the
// Rotate menu while it floats.
class RotateRegionTest : public RotateTest {
protected:
    // Loads the fixture, paints every pixel a colour of its own (two of them transparent inside the
    // region drawn below) and chooses the Region tool.
    bool Start(const char *name) {
        if (!Load(name))
            return false;
        Gradient();
        for (const auto &[x, y] : {std::pair{3, 4}, std::pair{7, 5}}) {
            gdi::SetPixelV(ed->picImage.hDC(), x, y, 0);
            gdi::SetPixelV(ed->picMask.hDC(), x, y, 0xFFFFFF);
        }
        ed->ComposeIcon();
        ed->SaveUndoSnapshot();
        z = gIconCellSize;
        ed->imgTool_Click(frmQvIconEdit::kToolRegion);
        return z > 2;
    }
    float At(int c) const { return float(c * z + 1); }
    void Press(int c, int r) {
        ed->picDisp_MouseMove(0, 0, At(c), At(r));
        ed->picDisp_MouseDown(1, 0, At(c), At(r));
    }
    void Move(int c, int r) { ed->picDisp_MouseMove(1, 0, At(c), At(r)); }
    void Release(int c, int r) { ed->picDisp_MouseUp(1, 0, At(c), At(r)); }
    // The region between grid lines c1..c2 and r1..r2: the first move snaps back one cell, later
    // ones forward.
    void Draw(int c1, int r1, int c2, int r2) {
        Press(c1, r1);
        Move(c1 + 2, r1 + 2);
        Move(c2, r2);
        Move(c2 - 1, r2 - 1);
        Release(c2 - 1, r2 - 1);
    }
    // The region buffers as Planes() gives the planes.
    std::vector<uint32_t> Buffers() {
        const int w = int(ed->picImageRegion.ScaleWidth()), h = int(ed->picImageRegion.ScaleHeight());
        std::vector<uint32_t> v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v.push_back(Px(ed->picImageRegion, x, y) |
                            (Px(ed->picMaskRegion, x, y) == 0xFFFFFF ? 1u << 24 : 0u));
        return v;
    }
    int z = 0;
};

// Where destination (X, Y) of a w x h source reads from, per operation (menu item 0..3).
std::pair<int, int> SourceOf(int16_t item, int X, int Y, int w, int h) {
    switch (item) {
    case 0:
        return {w - 1 - X, Y};
    case 1:
        return {X, h - 1 - Y};
    case 2:
        return {w - 1 - Y, X};
    default:
        return {Y, h - 1 - X};
    }
}

TEST_F(RotateRegionTest, EachOperationMovesOnlyTheFloatingRegionAndKeepsItFloating) {
    REQUIRE_FIXTURES();
    // A 6 x 3 region at (2, 4), two of its pixels transparent; the icon has no alpha.
    const int x0 = 2, y0 = 4, w = 6, h = 3;
    for (int16_t item = 0; item <= 3; ++item) {
        ASSERT_TRUE(Start("b24.ico"));
        const std::vector<uint32_t> p0 = Planes();
        Draw(x0, y0, x0 + w, y0 + h);
        ASSERT_TRUE(ed->RegionExists);
        SizePictureBoxClient(ed->picAlphaRegion, 2, 2);
        const size_t undo = ed->UndoList.size();
        ed->Containers[0].Changed = false;
        ed->mnuRotateSub_Click(item);

        const bool turn = item >= 2;
        const int tw = turn ? h : w, th = turn ? w : h;
        EXPECT_TRUE(ed->RegionExists && ed->RegionPlaced && ed->RegionTransformed) << item;
        EXPECT_EQ(ed->CurrentTool(), frmQvIconEdit::kToolRegion);
        EXPECT_TRUE(ed->Timer1.Enabled());
        EXPECT_EQ(ed->UndoList.size(), undo + 1) << item;
        EXPECT_TRUE(ed->Containers[0].Changed);
        // Same corner, width and height swapped by a turn, on the canvas too.
        EXPECT_FLOAT_EQ(ed->IconRectX1, float(x0));
        EXPECT_FLOAT_EQ(ed->IconRectY1, float(y0));
        EXPECT_FLOAT_EQ(ed->IconRectX2, float(x0 + tw - 1)) << item;
        EXPECT_FLOAT_EQ(ed->IconRectY2, float(y0 + th - 1)) << item;
        EXPECT_FLOAT_EQ(ed->RegionRight, float((x0 + tw) * z)) << item;
        EXPECT_FLOAT_EQ(ed->RegionBottom, float((y0 + th) * z)) << item;
        EXPECT_EQ(ed->picImageRegion.ScaleWidth(), tw);
        EXPECT_EQ(ed->picMaskRegion.ScaleHeight(), th);
        // The alpha buffer of an icon without alpha: left alone by a flip, reshaped by a turn.
        EXPECT_EQ(ed->picAlphaRegion.ScaleWidth(), turn ? tw : 2) << item;
        EXPECT_EQ(ed->picAlphaRegion.ScaleHeight(), turn ? th : 2) << item;
        if (turn) {
            // The drag limits of a 3 x 6 region: it cannot leave sideways, 4 rows stay inside.
            EXPECT_EQ(ed->DragLimitLeft, 0);
            EXPECT_EQ(ed->DragLimitRight, (32 - 3) * z);
            EXPECT_EQ(ed->DragLimitTop, -2 * z);
            EXPECT_EQ(ed->DragLimitBottom, (32 - 6 + 2) * z);
            EXPECT_FLOAT_EQ(ed->RegionOriginX, float(x0 * z));
            EXPECT_FLOAT_EQ(ed->RegionOriginY, float(y0 * z));
        }

        // Pixel (x, y) of the region after the operation, and what the planes show at icon pixel (x, y) with
        // the region's left edge at `left`: the region, except where it is transparent and lets the hole it
        // left or the icon show through.
        auto region = [&](int x, int y) {
            const auto [sx, sy] = SourceOf(item, x, y, w, h);
            return p0[size_t((y0 + sy) * 32 + x0 + sx)];
        };
        auto shown = [&](int x, int y, int left) {
            if (x >= left && x < left + tw && y >= y0 && y < y0 + th && region(x - left, y - y0) != 1u << 24)
                return region(x - left, y - y0);
            if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h)
                return 1u << 24;
            return p0[size_t(y * 32 + x)];
        };
        const std::vector<uint32_t> b = Buffers();
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                ASSERT_EQ(b[size_t(y * tw + x)], region(x, y)) << item << ": " << x << "," << y;
        const std::vector<uint32_t> p = Planes();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(p[size_t(y * 32 + x)], shown(x, y, x0)) << item << ": " << x << "," << y;

        // The region can be moved but no longer resized: no sizing pointer on its edge, and a
        // press there drags it.
        const float ex = float((x0 + tw) * z - 1), ey = At(y0);
        ed->picDisp_MouseMove(0, 0, ex, ey);
        EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbCustom) << item;
        ed->picDisp_MouseDown(1, 0, ex, ey);
        EXPECT_FALSE(ed->IsResizingRegionEdge) << item;
        ed->picDisp_MouseMove(1, 0, ex + float(z), ey);
        ed->picDisp_MouseUp(1, 0, ex + float(z), ey);
        EXPECT_FLOAT_EQ(ed->IconRectX1, float(x0 + 1)) << item;
        EXPECT_EQ(ed->picImageRegion.ScaleWidth(), tw);
        EXPECT_EQ(Buffers(), b);

        // Ending the region commits it where it stands, with one more snapshot.
        const size_t before = ed->UndoList.size();
        ed->imgTool_Click(frmQvIconEdit::kToolPaint);
        EXPECT_FALSE(ed->RegionExists || ed->RegionTransformed);
        EXPECT_EQ(ed->UndoList.size(), before + 1);
        const std::vector<uint32_t> c = Planes();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(c[size_t(y * 32 + x)], shown(x, y, x0 + 1)) << item << ": " << x << "," << y;
    }
}

TEST_F(RotateRegionTest, TurnsAndFlipsUndoThemselvesOnTheRegion) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Start("b24.ico"));
    Draw(1, 2, 9, 5);
    const std::vector<uint32_t> b0 = Buffers(), p0 = Planes();
    for (int16_t item : {0, 1, 2}) {
        const size_t u = ed->UndoList.size();
        ed->mnuRotateSub_Click(item);
        ed->mnuRotateSub_Click(item == 2 ? int16_t(3) : item);
        EXPECT_EQ(Buffers(), b0) << item;
        EXPECT_EQ(ed->UndoList.size(), u + 2);
    }
    EXPECT_FLOAT_EQ(ed->IconRectX2, 8.f);
    // Undo takes the last turn back.
    ed->mnuRotateSub_Click(3);
    ed->UndoToSnapshot(int16_t(ed->UndoList.size() - 1), true);
    EXPECT_EQ(Planes(), p0);
}

TEST_F(RotateRegionTest, ATurnedRegionMayReachPastTheIconAndKeepsItsWholeBuffers) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Start("b24.ico"));
    const std::vector<uint32_t> p0 = Planes();
    // 10 x 4 at (20, 28) turned left: 4 x 10 at the same corner, six rows below the icon.
    Draw(20, 28, 30, 32);
    ASSERT_EQ(ed->picImageRegion.ScaleWidth(), 10);
    ed->mnuRotateSub_Click(2);
    EXPECT_FLOAT_EQ(ed->IconRectX1, 20.f);
    EXPECT_FLOAT_EQ(ed->IconRectY1, 28.f);
    EXPECT_FLOAT_EQ(ed->IconRectY2, 37.f);
    EXPECT_FLOAT_EQ(ed->RegionBottom, float(38 * z));
    EXPECT_EQ(ed->picImageRegion.ScaleHeight(), 10);
    EXPECT_EQ(ed->DragLimitLeft, 0);
    EXPECT_EQ(ed->DragLimitRight, 28 * z);
    EXPECT_EQ(ed->DragLimitTop, -2 * z);
    EXPECT_EQ(ed->DragLimitBottom, 24 * z);
    const std::vector<uint32_t> b = Buffers();
    auto turned = [&](int x, int y) {
        const auto [sx, sy] = SourceOf(2, x, y, 10, 4);
        return p0[size_t((28 + sy) * 32 + 20 + sx)];
    };
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(b[size_t(y * 4 + x)], turned(x, y)) << x << "," << y;
    // The planes show the four rows inside; the rest of the old rectangle is the hole.
    for (int y = 28; y < 32; ++y)
        for (int x = 20; x < 30; ++x)
            ASSERT_EQ(Planes()[size_t(y * 32 + x)], x < 24 ? turned(x - 20, y - 28) : 1u << 24)
                << x << "," << y;
    // Further down it cannot go; dragged up six rows it shows whole, and ends there.
    Press(21, 29);
    Move(21, 30);
    EXPECT_FLOAT_EQ(ed->IconRectY1, 28.f);
    Move(21, 23);
    Release(21, 23);
    EXPECT_FLOAT_EQ(ed->IconRectY1, 22.f);
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    const std::vector<uint32_t> p = Planes();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(p[size_t((22 + y) * 32 + 20 + x)], turned(x, y)) << x << "," << y;
    EXPECT_EQ(p[size_t(21 * 32 + 20)], p0[size_t(21 * 32 + 20)]);
    EXPECT_EQ(p[size_t(28 * 32 + 25)], 1u << 24);
}

TEST_F(RotateRegionTest, TheAlphaOfA32BitIconTurnsWithTheRegion) {
    REQUIRE_FIXTURES();
    // The translucent yellow square (alpha 204) at 16..23 of b32.ico: a 6 x 4 region at (14, 14)
    // holds red, green, blue and yellow.
    for (int16_t item : {0, 3}) {
        ASSERT_TRUE(Load("b32.ico"));
        ASSERT_TRUE(ed->Containers[0].HasAlpha);
        z = gIconCellSize;
        ed->imgTool_Click(frmQvIconEdit::kToolRegion);
        const std::vector<uint32_t> p0 = Planes(), a0 = Alpha();
        Draw(14, 14, 20, 18);
        ed->mnuRotateSub_Click(item);
        const int tw = item == 3 ? 4 : 6, th = item == 3 ? 6 : 4;
        ASSERT_EQ(ed->picAlphaRegion.ScaleWidth(), tw);
        ASSERT_EQ(ed->picAlphaRegion.ScaleHeight(), th);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const auto [sx, sy] = SourceOf(item, x, y, 6, 4);
                ASSERT_EQ(Px(ed->picAlphaRegion, x, y), a0[size_t((14 + sy) * 32 + 14 + sx)])
                    << x << "," << y;
            }
        ed->imgTool_Click(frmQvIconEdit::kToolPaint);
        const std::vector<uint32_t> p = Planes(), a = Alpha();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const size_t i = size_t(y * 32 + x);
                if (x >= 14 && x < 14 + tw && y >= 14 && y < 14 + th) {
                    const auto [sx, sy] = SourceOf(item, x - 14, y - 14, 6, 4);
                    const size_t s = size_t((14 + sy) * 32 + 14 + sx);
                    ASSERT_EQ(p[i], p0[s]) << item << ": " << x << "," << y;
                    ASSERT_EQ(a[i], a0[s]) << item << ": " << x << "," << y;
                    ASSERT_EQ(ed->WorkingAlpha[0](x, y), uint8_t(a0[s] & 0xFF)) << x << "," << y;
                } else if (x >= 14 && x < 20 && y >= 14 && y < 18) {
                    ASSERT_EQ(p[i], 1u << 24) << item << ": " << x << "," << y;
                } else {
                    ASSERT_EQ(p[i], p0[i]) << item << ": " << x << "," << y;
                    ASSERT_EQ(a[i], a0[i]) << item << ": " << x << "," << y;
                }
            }
    }
}

// The text window in the icon editor's mode, standing in: a 3 x 2 text, red, green, blue over
// yellow, transparent, yellow.
class TinyTextWindow : public ui::Form {
public:
    explicit TinyTextWindow(frmQvIconEdit &ed) : Form(QStringLiteral("frmQvTextPro")), ed_(ed) {}
    void Form_Activate() override {
        ui::PictureBox &img = ed_.picImageRegion, &msk = ed_.picMaskRegion;
        SizePictureBoxClient(img, 3, 2);
        SizePictureBoxClient(msk, 3, 2);
        const uint32_t px[6] = {kRed, kGreen, kBlue, 0x00FFFF, 0, 0x00FFFF};
        for (int i = 0; i < 6; ++i) {
            gdi::SetPixelV(img.hDC(), i % 3, i / 3, px[i]);
            gdi::SetPixelV(msk.hDC(), i % 3, i / 3, i == 4 ? 0xFFFFFF : 0);
        }
        img.setPicture(img.Image());
        msk.setPicture(msk.Image());
        gCancelFlag = 0;
    }

private:
    frmQvIconEdit &ed_;
};

TEST_F(RotateRegionTest, AFloatingTextTurnsWhereItStands) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Start("b24.ico"));
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                   [this] { return std::make_unique<TinyTextWindow>(*ed); });
    const std::vector<uint32_t> p0 = Planes();
    ed->mnuTextSub_Click(0);
    ASSERT_TRUE(ed->RegionIsText && ed->CurrentTool() == frmQvIconEdit::kToolRegion);
    // Flipped left-right, then turned right: 2 x 3 at the icon's corner, read row by row.
    ed->mnuRotateSub_Click(0);
    ed->mnuRotateSub_Click(3);
    EXPECT_TRUE(ed->RegionIsText && ed->RegionTransformed);
    EXPECT_FLOAT_EQ(ed->IconRectX2, 1.f);
    EXPECT_FLOAT_EQ(ed->IconRectY2, 2.f);
    EXPECT_FLOAT_EQ(ed->RegionRight, float(2 * z));
    EXPECT_FLOAT_EQ(ed->RegionBottom, float(3 * z));
    const uint32_t want[6] = {0x00FFFF, kBlue, 1u << 24, kGreen, 0x00FFFF, kRed};
    const std::vector<uint32_t> p = Planes();
    for (int i = 0; i < 6; ++i) {
        const size_t at = size_t(i / 2 * 32 + i % 2);
        EXPECT_EQ(p[at], want[i] == 1u << 24 ? p0[at] : want[i]) << i;
    }
    EXPECT_EQ(p[2], p0[2]);
    EXPECT_EQ(p[3 * 32], p0[3 * 32]);
}

} // namespace
