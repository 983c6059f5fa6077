#include "viewport/tools/ToolRectangle.h"

#include "viewport/tools/ToolShapes_testkit.h"

#include <gtest/gtest.h>

namespace {

using shapetest::At;
using shapetest::ShapeHost;

// Every pixel of a box (inclusive) has the colour.
bool All(const clsDIB &d, int x0, int y0, int x1, int y1, int32_t c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (At(d, x, y) != c)
                return false;
    return true;
}

TEST(RectangleTool, PlainOutlineOnTheDraggedCornersWithItsMeasureAndUndo) {
    ShapeHost h(7);
    h.useGdiplus(); // opacity 100 keeps to the plain road all the same
    h.clearEvents();
    h.drag(40, 25, 10, 10); // from the bottom right to the top left
    EXPECT_TRUE(All(h.vp.DIB, 10, 10, 40, 10, 0));
    EXPECT_TRUE(All(h.vp.DIB, 10, 25, 40, 25, 0));
    EXPECT_TRUE(All(h.vp.DIB, 10, 10, 10, 25, 0));
    EXPECT_TRUE(All(h.vp.DIB, 40, 10, 40, 25, 0));
    EXPECT_EQ(h.changed(0, 0, 199, 149), 2 * 31 + 2 * 14);
    ASSERT_FALSE(h.named("DispMeasureRectangle").isEmpty());
    EXPECT_EQ(h.named("DispMeasureRectangle").last(), QStringLiteral("DispMeasureRectangle 10 10 40 25"));
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToPrepareUndo"));
    EXPECT_EQ(h.undos(), 1);
}

TEST(RectangleTool, FilledWidensByHalfTheBrush) {
    for (int size : {1, 5}) {
        ShapeHost h(8);
        h.vp.setBrushSize(size);
        h.vp.setColorToUse(0x0000FF);
        h.drag(10, 10, 40, 25);
        const int g = size / 2;
        EXPECT_TRUE(All(h.vp.DIB, 10 - g, 10 - g, 40 + g, 25 + g, 0x0000FF)) << size;
        EXPECT_EQ(h.changed(0, 0, 199, 149), (31 + 2 * g) * (16 + 2 * g)) << size;
    }
}

TEST(RectangleTool, ClicksTinyDragsAndTheRightButtonDrawNothing) {
    ShapeHost h(8);
    h.clearEvents();
    h.drag(20, 20, 20, 20);
    h.drag(20, 20, 21, 21);
    h.vp.picDisp_MouseUp(1, 0, 60, 60); // a release without a press
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    EXPECT_EQ(h.undos(), 0);
    // A right-button drag: the press goes nowhere, the release draws nothing.
    h.drag(20, 20, 60, 60, 2);
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    EXPECT_EQ(h.undos(), 0);
    // Two pixels in one direction only: a flat rectangle.
    h.drag(20, 20, 22, 20);
    EXPECT_EQ(h.changed(0, 0, 199, 149), 3);
}

TEST(RectangleTool, ModifierSquaresTheDragOnTheSmallerSide) {
    ShapeHost h(7);
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    h.vp.picDisp_MouseMove(1, 1, 40, 25);
    h.vp.picDisp_MouseUp(1, 1, 40, 25);
    EXPECT_EQ(At(h.vp.DIB, 25, 25), 0);
    EXPECT_EQ(At(h.vp.DIB, 25, 10), 0);
    EXPECT_EQ(h.changed(26, 0, 199, 149), 0);
}

TEST(RectangleTool, ZoomAndScrollMeasureInImagePixels) {
    ShapeHost h(7);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.clearEvents();
    h.drag(21, 10, 61, 31); // cells 10, 5 .. 30, 15
    EXPECT_EQ(h.named("DispMeasureRectangle").last(), QStringLiteral("DispMeasureRectangle 10 5 30 15"));
    EXPECT_EQ(At(h.vp.DIB, 10, 5), 0);
    EXPECT_EQ(At(h.vp.DIB, 30, 15), 0);
}

TEST(RectangleTool, OpacityTakesTheAntialiasedRoadBelowFullAlpha) {
    // 99 percent is alpha 252, 50 percent alpha 128 (127.5 to even): black over white.
    for (auto [pct, expect] : {std::pair{99, 3}, std::pair{50, 127}}) {
        ShapeHost h(8);
        h.useGdiplus();
        h.vp.setRectangleOpacity(int16_t(pct));
        h.drag(10, 10, 40, 25);
        const int32_t c = At(h.vp.DIB, 25, 17);
        EXPECT_NEAR(c & 0xFF, expect, 1) << pct;
        EXPECT_EQ(h.undos(), 1);
    }
    // Without the library the plain road ignores the opacity.
    ShapeHost h(8);
    h.vp.setRectangleOpacity(50);
    h.drag(10, 10, 40, 25);
    EXPECT_EQ(At(h.vp.DIB, 25, 17), 0);
}

TEST(RoundedRectangle, InnerCornerDiameters) {
    struct Case {
        int d, b, inner;
    } cases[] = {{12, 3, 9}, {12, 8, 6}, {30, 12, 18}, {30, 15, 15}, {30, 9, 21}};
    for (const Case &c : cases)
        EXPECT_EQ(RoundedInnerDiameter(c.d, c.b), c.inner) << c.d << " " << c.b;
}

TEST(RoundedRectangle, SquareInnerCornersOnlyForWideBorders) {
    // The hole's corner pixel (x1 + b, y1 + b): left white by a square hole, painted by a round one.
    for (auto [b, sharpHole] : {std::pair{12, true}, std::pair{9, false}}) {
        clsDIB d;
        vptest::Fill(d, 120, 120, [](int32_t, int32_t) { return 0xFFFFFF; });
        PaintRoundedRectangle(d, 10, 10, 110, 110, 30, false, b, true, 0);
        EXPECT_EQ(At(d, 10 + b, 10 + b), sharpHole ? 0xFFFFFF : 0) << b;
        EXPECT_EQ(At(d, 60, 60), 0xFFFFFF);
        EXPECT_EQ(At(d, 60, 10), 0);
        EXPECT_EQ(At(d, 10, 10), 0xFFFFFF);  // the rounded outer corner
        EXPECT_EQ(At(d, 110, 60), 0xFFFFFF); // right edge excluded
    }
}

TEST(RectangleTool, RoundedAtHalfOpacityBlendsOnlyTheShape) {
    ShapeHost h(8);
    h.load(200, 150); // the test pattern
    h.vp.setRectangleType(1);
    h.vp.setRectangleOpacity(50);
    h.vp.setColorToUse(0x000000);
    clsDIB before;
    vptest::Fill(before, 200, 150, vptest::PatternColor);
    h.drag(20, 20, 80, 60);
    int blended = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const int32_t now = At(h.vp.DIB, x, y), was = At(before, x, y);
            const bool inside = x >= 19 && x <= 80 && y >= 19 && y <= 60;
            if (!inside) {
                ASSERT_EQ(now, was) << x << "," << y;
                continue;
            }
            if (now != was) {
                ++blended;
                for (int sh : {0, 8, 16}) {
                    const double half = ((was >> sh) & 0xFF) * 0.5;
                    ASSERT_NEAR((now >> sh) & 0xFF, half, 0.5) << x << "," << y;
                }
            }
        }
    EXPECT_GT(blended, 2000);
    EXPECT_EQ(h.vp.DIBsnap.DIBhDIB(), 0u);
}

TEST(RectangleTool, GradientHandsTheMaskToTheHost) {
    ShapeHost h(7);
    h.load(200, 150);
    h.vp.setRectangleType(3);
    h.clearEvents();
    h.drag(20, 30, 60, 70);
    // The image is untouched and no undo step is taken: the host paints and keeps the undo.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 200; x += 5)
            ASSERT_EQ(At(h.vp.DIB, x, y), vptest::PatternColor(x, y));
    EXPECT_EQ(h.undos(), 0);
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToGetGradientRectangle 14 24 66 76"));
    ASSERT_EQ(h.vp.DIBregion.DIBWidth(), 53);
    ASSERT_EQ(h.vp.DIBregion.DIBHeight(), 53);
    EXPECT_EQ(At(h.vp.DIBregion, 0, 0), vptest::PatternColor(14, 24));
    EXPECT_EQ(At(h.vp.DIBregion, 52, 52), vptest::PatternColor(66, 76));
    // The mask: the one-pixel outline in black on white; the preview mask two pixels bold.
    EXPECT_EQ(At(h.vp.DIBmask, 6, 6), 0);
    EXPECT_EQ(At(h.vp.DIBmask, 6, 7), 0);
    EXPECT_EQ(At(h.vp.DIBmask, 7, 7), 0xFFFFFF);
    EXPECT_EQ(At(h.vp.DIBmask, 5, 6), 0xFFFFFF);
    ASSERT_EQ(h.vp.DIBsnap.DIBWidth(), 53);
    EXPECT_EQ(At(h.vp.DIBsnap, 5, 6), 0);
    EXPECT_EQ(At(h.vp.DIBsnap, 6, 6), 0);
    EXPECT_EQ(At(h.vp.DIBsnap, 8, 8), 0xFFFFFF);
}

TEST(RectangleTool, GradientAreaIsClippedToTheImage) {
    ShapeHost h(8);
    h.vp.setRectangleType(3);
    h.vp.setBrushSize(4);
    h.clearEvents();
    h.drag(2, 3, 190, 140);
    // Widened by 2, grown by 4 / 2 + 5: clipped at 0 and at the last column and row.
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToGetGradientRectangle 0 0 199 149"));
    EXPECT_EQ(h.vp.DIBmask.DIBWidth(), 200);
    EXPECT_EQ(At(h.vp.DIBmask, 0, 1), 0); // the filled mask reaches x 0 (2 - 2)
    EXPECT_EQ(At(h.vp.DIBmask, 193, 143), 0xFFFFFF);
    EXPECT_EQ(h.vp.DIBsnap.DIBhDIB(), 0u); // no bold mask for a filled shape
}

} // namespace

namespace {

TEST(RegionRubberBand, OvalRegionReportsItsTopLeftCorner) {
    ShapeHost h(12);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 20, 30);
    h.vp.picDisp_MouseMove(1, 0, 60, 50);
    ASSERT_FALSE(h.named("DispMeasureOval").isEmpty());
    EXPECT_EQ(h.named("DispMeasureOval").last(), QStringLiteral("DispMeasureOval 20 30 20 41 21"));
    // The grey dotted ellipse on the view, the box's corner inverted, the image untouched.
    int grey = 0;
    for (int x = 20; x <= 60; ++x)
        grey += h.shown(x, 30) == 0x808080;
    EXPECT_GT(grey, 3);
    EXPECT_EQ(h.shown(20, 30), 0);
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    h.vp.picDisp_MouseUp(1, 0, 60, 50);
}

TEST(RectangleTool, AlternativeMarqueeRubberBand) {
    ShapeHost h(7);
    h.vp.setUseAlternativeRegionMarquee(true);
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    h.clearEvents();
    h.vp.picDisp_MouseMove(1, 0, 60, 50);
    EXPECT_EQ(h.named("DispMeasureRectangle").last(), QStringLiteral("DispMeasureRectangle 20 20 60 50"));
    // The dashed greys on the view's top side, the image untouched until the release.
    int grey = 0;
    for (int x = 20; x <= 60; ++x)
        grey += h.shown(x, 20) == 0xC0C0C0 || h.shown(x, 20) == 0x606060;
    EXPECT_GT(grey, 10);
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    h.vp.picDisp_MouseUp(1, 0, 60, 50);
    EXPECT_EQ(At(h.vp.DIB, 40, 20), 0);
}

} // namespace
