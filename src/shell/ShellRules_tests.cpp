// The colour-values texts, the polygon specimen geometry and angle steps, the frame's layout rules,
// the screen-mode switch and the toolbar's hover pictures.
#include "shell/mainwindow/ColorValuesText.h"
#include "shell/mainwindow/MainLayout.h"
#include "shell/mainwindow/PolygonSpecimen.h"
#include "shell/mainwindow/ScreenMode.h"
#include "shell/mainwindow/ToolbarHover.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Checks pure layout, colour and state rules by calling static functions with fixed numbers and
// comparing the results, so no window is created. The tests share no state and can run in any
// order. The two helpers serve them: rgb packs colours for the colour and polygon tests, and
// hovered splits a list of hover changes into pictures switched on and pictures reset. Expected
// values are often written as sums rather than totals, so that the widths and gaps behind a
// position stay readable.
int32_t rgb(int r, int g, int b) {
    // Red sits in the low byte and blue in the third, so rgb(255, 128, 128) is 0x8080FF, or
    // 8421631. HTML notation has the opposite order.
    return r | (g << 8) | (b << 16);
}

TEST(ColorValuesText, LinesOfTheDesignColour) {
    const auto l = ColorValuesText::Lines(8421631);
    EXPECT_EQ(l[0], QStringLiteral("Color Value:  8421631"));
    EXPECT_EQ(l[1], QStringLiteral("RGB ( 255,  128,  128 )   /   hex  FF,  80,  80"));
    // H, L and S run on scales of 360, 240 and 240. Here the largest channel is 255 and the
    // smallest 128, so L = (255 + 128) / 510 x 240, about 180.
    EXPECT_EQ(l[2], QStringLiteral("HLS:     H = 0   L = 180   S = 240"));
    // K is 255 less the largest channel, and each ink is that largest channel less its own: 255 -
    // 128 = 127 for M and Y.
    EXPECT_EQ(l[3], QStringLiteral("CMYK:   C = 0   M = 127   Y = 127   K = 0"));
    EXPECT_EQ(l[5], QStringLiteral("HTML   #FF8080"));
}

TEST(ColorValuesText, EveryColourSpaceAtTheEdges) {
    struct Case {
        int32_t c;
        // A null text means that the line is not compared for that colour; only ycbcr and hex may
        // be null, since the loop reads the other two unconditionally.
        const char *hls, *cmyk, *ycbcr, *hex;
    } cases[] = {
        {0, "HLS:     H = 0   L = 0   S = 0", "CMYK:   C = 0   M = 0   Y = 0   K = 255",
         "YCbCr:   Y = 16   Cb = 128   Cr = 128", "RGB ( 0,  0,  0 )   /   hex  0,  0,  0"},
        {0xFFFFFF, "HLS:     H = 0   L = 240   S = 0", "CMYK:   C = 0   M = 0   Y = 0   K = 0",
         "YCbCr:   Y = 235   Cb = 128   Cr = 128", "RGB ( 255,  255,  255 )   /   hex  FF,  FF,  FF"},
        {rgb(128, 128, 128), "HLS:     H = 0   L = 120   S = 0", "CMYK:   C = 0   M = 0   Y = 0   K = 127",
         "YCbCr:   Y = 126   Cb = 128   Cr = 128", "RGB ( 128,  128,  128 )   /   hex  80,  80,  80"},
        {rgb(255, 0, 0), "HLS:     H = 0   L = 120   S = 240", "CMYK:   C = 0   M = 255   Y = 255   K = 0",
         "YCbCr:   Y = 82   Cb = 90   Cr = 240", "RGB ( 255,  0,  0 )   /   hex  FF,  0,  0"},
        {rgb(0, 255, 0), "HLS:     H = 120   L = 120   S = 240", "CMYK:   C = 255   M = 0   Y = 255   K = 0",
         "YCbCr:   Y = 145   Cb = 54   Cr = 34", "RGB ( 0,  255,  0 )   /   hex  0,  FF,  0"},
        {rgb(0, 0, 255), "HLS:     H = 240   L = 120   S = 240", "CMYK:   C = 255   M = 255   Y = 0   K = 0",
         "YCbCr:   Y = 41   Cb = 240   Cr = 110", "RGB ( 0,  0,  255 )   /   hex  0,  0,  FF"},
        // A hue just below red wraps to 359.76 and shows as 360.
        {rgb(255, 0, 1), "HLS:     H = 360   L = 120   S = 240", "CMYK:   C = 0   M = 255   Y = 254   K = 0",
         nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const auto l = ColorValuesText::Lines(c.c);
        EXPECT_EQ(l[2], QString::fromUtf8(c.hls)) << c.c;
        EXPECT_EQ(l[3], QString::fromUtf8(c.cmyk)) << c.c;
        if (c.ycbcr) {
            EXPECT_EQ(l[4], QString::fromUtf8(c.ycbcr)) << c.c;
        }
        if (c.hex) {
            EXPECT_EQ(l[1], QString::fromUtf8(c.hex)) << c.c;
        }
    }
    EXPECT_EQ(ColorValuesText::Lines(rgb(1, 2, 171))[5], QStringLiteral("HTML   #0102AB"));
}

TEST(PolygonSpecimen, AngleStepsByHalfTheVertexAngle) {
    // The step is 180 / n degrees: 30 for a hexagon, 36 for a pentagon. Index 0 moves up to the
    // next multiple and index 1 down to the previous one, so 185 becomes 210 or 180, while 180,
    // already a multiple, moves a full step. Results stay within 0 to 360, and the octagon's 22.5
    // comes out as 22.
    struct Case {
        int n, a, index, expected;
    } cases[] = {{6, 180, 0, 210}, {6, 180, 1, 150}, {6, 185, 1, 180}, {6, 185, 0, 210}, {8, 0, 0, 22},
                 {8, 0, 1, 0},     {6, 360, 0, 360}, {6, 350, 0, 360}, {3, 0, 1, 0},     {5, 180, 0, 216}};
    for (const Case &c : cases)
        EXPECT_EQ(PolygonSpecimen::StepAngle(c.n, c.a, int16_t(c.index)), c.expected) << c.n << " " << c.a;
}

TEST(PolygonSpecimen, HexagonAndStarGeometry) {
    const auto hex = PolygonSpecimen::Compute(42, 42, 6, 1.0f, 0);
    EXPECT_EQ(hex.cx, 20);
    EXPECT_EQ(hex.cy, 20);
    EXPECT_EQ(hex.R, 16);
    EXPECT_FALSE(hex.star);
    // ASSERT rather than EXPECT, because the lines below index into these vectors and must not run
    // on empty ones.
    ASSERT_EQ(hex.outer.size(), 6u);
    ASSERT_EQ(hex.inner.size(), 6u);
    // Angle 0: vertex 0 straight below the centre (y grows downward).
    EXPECT_EQ(hex.outer[0].x, 20);
    EXPECT_EQ(hex.outer[0].y, 36);
    EXPECT_EQ(hex.inner[0].y, 34);
    for (const auto &p : hex.outer) {
        const double d = std::hypot(p.x - 20.0, p.y - 20.0);
        // Vertices lie on whole pixels, so their distance from the centre is only close to R: one
        // at offset (14, 8) is 16.12 away.
        EXPECT_NEAR(d, 16, 1.0);
    }

    const auto star = PolygonSpecimen::Compute(42, 42, 6, 0.6f, 180);
    EXPECT_TRUE(star.star);
    EXPECT_EQ(star.r, 6); // 0.6 x 6 / 10 = 0.36, x 16 rounded
    // A star has two points per vertex, alternating between the inner and outer radius, hence 12
    // for 6.
    ASSERT_EQ(star.outer.size(), 12u);
    // Angle 180 turns vertex 0 (on the inner radius) straight above the centre.
    EXPECT_EQ(star.outer[0].x, 20);
    EXPECT_EQ(star.outer[0].y, 14);
    // Every vertex count of the list scales the factor: 0.6 x 8 / 10 = 0.48, x 16 rounded.
    EXPECT_EQ(PolygonSpecimen::Compute(42, 42, 8, 0.6f, 0).r, 8);
    // Only the exact grey 192, 192, 192 is replaced by a darker one; a single level's difference
    // in blue leaves the colour as it is.
    EXPECT_EQ(PolygonSpecimen::DrawColor(rgb(192, 192, 192)), rgb(160, 160, 160));
    EXPECT_EQ(PolygonSpecimen::DrawColor(rgb(192, 192, 191)), rgb(192, 192, 191));
}

TEST(MainLayout, MinimumSizeAndRotateButtons) {
    double w = 11000, h = 8000;
    // Both arguments are changed in place and each is raised on its own: the second call shows
    // that sizes above the minimum, even by 1, are kept.
    MainLayout::EnforceMinimumSize(w, h);
    EXPECT_EQ(w, 12000);
    EXPECT_EQ(h, 9200);
    w = 15000, h = 9201;
    MainLayout::EnforceMinimumSize(w, h);
    EXPECT_EQ(w, 15000);
    EXPECT_EQ(h, 9201);
    EXPECT_FALSE(MainLayout::RotateButtonsVisible(12000));
    // The limit is exclusive: at 14000 the buttons are still hidden.
    EXPECT_FALSE(MainLayout::RotateButtonsVisible(14000));
    EXPECT_TRUE(MainLayout::RotateButtonsVisible(14001));
    EXPECT_EQ(MainLayout::DesignPanelsWidth(), 6300);
}

TEST(MainLayout, ToolbarImagesFromTheRightEdge) {
    const auto t = MainLayout::PlaceToolbarImages(15000, 240, 300);
    // Positions are worked out from right to left: 15000 - 300 - 30 = 14670 comes first, and each
    // following image is placed from the one before it.
    EXPECT_EQ(t.panoramic, 14670);
    EXPECT_EQ(t.lowerRight, 14670 - 240 - 30);
    // This step is only 30, less than the 240 used for the step before, so the two arrow images
    // are placed as an offset pair.
    EXPECT_EQ(t.upperLeft, t.lowerRight - 30);
    EXPECT_EQ(t.fullScreenView, t.upperLeft - 300 - 100);
}

TEST(MainLayout, StatusPanelsRestoredMaximisedAndNarrow) {
    // Widths of panels 0 to 5. Panel 0's entry does not decide its width, which the layout works
    // out from the room left.
    const std::array<double, 6> w{5055, 615, 3225, 1215, 1245, 210};
    const auto restored = MainLayout::LayoutStatusBar(15000, 14800, false, 6300, w);
    for (bool v : restored.visible)
        EXPECT_TRUE(v);
    EXPECT_EQ(restored.left[5], 14800 - 210);
    // The 260 is the grip panel's 210 plus a gap of 50, so panel 4 starts at 13265; panels 3 to 1
    // then follow leftwards with gaps of 30.
    EXPECT_EQ(restored.left[4], 14800 - 1245 - 260 - 30);
    EXPECT_EQ(restored.left[3], restored.left[4] - 1215 - 30);
    EXPECT_EQ(restored.left[1], restored.left[2] - 615 - 30);
    // The 6300 is the design panels' width checked above, which gives 14800 - 6560 - 180 = 8060.
    EXPECT_EQ(restored.panel0Width, 14800 - (6300 + 260) - 180);
    EXPECT_EQ(restored.label0Width, restored.panel0Width);

    const auto maxed = MainLayout::LayoutStatusBar(15000, 14800, true, 6300, w);
    // A maximised window has no grip panel, so the others may use its room.
    EXPECT_FALSE(maxed.visible[5]);
    EXPECT_EQ(maxed.left[4], 14800 - 1245 - 30);
    // Restoring shifts panels 1 to 4 left by the grip's width + 50.
    EXPECT_EQ(maxed.left[2] - restored.left[2], 260);

    const auto narrow = MainLayout::LayoutStatusBar(11000, 10800, false, 6300, w);
    EXPECT_TRUE(narrow.visible[0]);
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(narrow.visible[i]);
    EXPECT_EQ(narrow.panel0Width, 10800 - 30);
    // The first argument, the window's width, decides: 12000 already shows the other panels, while
    // 11000 leaves panel 0 alone.
    EXPECT_TRUE(MainLayout::LayoutStatusBar(12000, 11800, false, 6300, w).visible[1]);
}

TEST(ScreenMode, ModesAndZoomRules) {
    const auto view = ScreenMode::ForIndex(0);
    EXPECT_FALSE(view.cmdMode0Visible);
    EXPECT_TRUE(view.cmdMode1Visible);
    EXPECT_EQ(view.screenModeFlag, -1);
    EXPECT_FALSE(view.paletteVisible);
    EXPECT_TRUE(view.viewMagnifyVisible);
    EXPECT_TRUE(view.fitIn);
    const auto paint = ScreenMode::ForIndex(1);
    EXPECT_TRUE(paint.cmdMode0Visible);
    EXPECT_EQ(paint.screenModeFlag, 0);
    EXPECT_TRUE(paint.paletteVisible);
    EXPECT_TRUE(paint.paintMagnifyVisible);
    EXPECT_FALSE(paint.fitIn);

    // The index is the zoom less one. Zooms outside 1 to 8 fall back to index 0 instead of the
    // nearest end, so 9 gives 0 and not 7.
    EXPECT_EQ(ScreenMode::MagnifyIndexFromZoom(3, 8), 2);
    EXPECT_EQ(ScreenMode::MagnifyIndexFromZoom(9, 8), 0);
    EXPECT_EQ(ScreenMode::MagnifyIndexFromZoom(0.5, 8), 0);

    // Buttons 0 to 2 belong to paint mode and 3 to 5 to view mode. An empty optional means leave
    // the button alone; it does not equal false, so these comparisons also prove that a value was
    // given.
    const auto fitted = ScreenMode::ZoomButtons(false, 0, 8, true, 1);
    for (int k = 3; k < 6; ++k)
        EXPECT_EQ(fitted[k], false);
    EXPECT_FALSE(fitted[0].has_value());
    // Index 7 is the last of 8 steps, so button 0 is off while button 1 still works.
    const auto p = ScreenMode::ZoomButtons(true, 7, 8, false, 1);
    EXPECT_EQ(p[0], false);
    EXPECT_EQ(p[1], true);
    EXPECT_EQ(p[2], true);
    const auto v = ScreenMode::ZoomButtons(false, 0, 8, false, 1);
    EXPECT_EQ(v[3], true);
    EXPECT_EQ(v[4], false);

    EXPECT_FALSE(ScreenMode::ZoomClickReachesDocument(0, true, 8));
    EXPECT_TRUE(ScreenMode::ZoomClickReachesDocument(1, true, 8));
    // Button 1 is refused at 1 and button 0 at 8, the two ends of the range; button 2 passes even
    // at 1.
    EXPECT_FALSE(ScreenMode::ZoomClickReachesDocument(1, true, 1));
    EXPECT_FALSE(ScreenMode::ZoomClickReachesDocument(3, false, 8));
    EXPECT_TRUE(ScreenMode::ZoomClickReachesDocument(2, true, 1));
    EXPECT_EQ(ScreenMode::DocumentLeftInPaintMode(9000, 12000), 7200);
    // No value means no move is needed: a document already at 7200 stays, one at 9000 is brought
    // back there.
    EXPECT_FALSE(ScreenMode::DocumentLeftInPaintMode(7200, 12000).has_value());
}

} // namespace

namespace {

// Keeps the order of the changes, so the comparisons with whole lists also check the order of the
// resets.
QStringList hovered(const std::vector<std::pair<QString, bool>> &c, bool hover) {
    QStringList out;
    for (const auto &[name, h] : c)
        if (h == hover)
            out << name;
    return out;
}

TEST(ToolbarHover, FileRowResetsOnlyItsNeighbours) {
    const ToolbarHover::State s;
    const auto open = ToolbarHover::Changes(QStringLiteral("cmdOpen"), s);
    EXPECT_EQ(hovered(open, true), QStringList{QStringLiteral("cmdOpen")});
    EXPECT_EQ(hovered(open, false),
              (QStringList{QStringLiteral("cmdNew"), QStringLiteral("cmdInvokeIconEditor")}));
    // Jumping to the last button leaves the first one in hover.
    const auto last = ToolbarHover::Changes(QStringLiteral("cmdGIFaniOpen"), s);
    EXPECT_EQ(hovered(last, false), QStringList{QStringLiteral("cmdGIFaniNew")});
    EXPECT_EQ(hovered(ToolbarHover::Changes(QStringLiteral("cmdFileBrowse"), s), false),
              QStringList{QStringLiteral("cmdFileBrowse2")});
}

TEST(ToolbarHover, ArraysBareToolbarAndZoomFrames) {
    ToolbarHover::State s;
    s.paintMagnifyVisible = false;
    const auto z = ToolbarHover::Changes(QStringLiteral("cmdZoom(4)"), s);
    EXPECT_EQ(hovered(z, false).size(), 6); // all six, the hidden group too
    // The hover must come last: the resets cover the whole array, the pointed button included, and
    // would otherwise switch it off again.
    EXPECT_EQ(z.back(), std::make_pair(QStringLiteral("cmdZoom(4)"), true));
    EXPECT_EQ(hovered(ToolbarHover::Changes(QStringLiteral("cmdEditTB(9)"), s), false).size(), 11);
    // From here on the state also hides one image at the right. The bare toolbar resets only what
    // is visible, unlike a zoom button, which resets its hidden group too.
    s.rightImagesVisible[2] = false;
    const QStringList bare = hovered(ToolbarHover::Changes(QStringLiteral("picToolBar"), s), false);
    EXPECT_TRUE(bare.contains(QStringLiteral("cmdZoom(3)")));
    EXPECT_FALSE(bare.contains(QStringLiteral("cmdZoom(0)")));
    EXPECT_FALSE(bare.contains(QStringLiteral("imgPanoramic(0)")));
    EXPECT_TRUE(bare.contains(QStringLiteral("imgFullScreenView(0)")));
    EXPECT_TRUE(hovered(ToolbarHover::Changes(QStringLiteral("picToolBar"), s), true).isEmpty());
    EXPECT_EQ(hovered(ToolbarHover::Changes(QStringLiteral("txbZoomScale"), s), false),
              QStringList{QStringLiteral("cmdZoom(3)")});
    EXPECT_TRUE(ToolbarHover::Changes(QStringLiteral("imgPanoramic(1)"), s).empty());
    EXPECT_EQ(ToolbarHover::Changes(QStringLiteral("cmdMode(1)"), s).size(), 1u);
}

} // namespace
