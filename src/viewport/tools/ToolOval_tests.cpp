/*
 * Drives mouse events on picDisp through a fresh ShapeHost for each case and checks what the oval
 * code leaves behind: pixels in the image, measurement events and undo steps. Cases that call
 * useGdiplus take the library's path, the others the path of rings and sampled curves. Expected
 * coordinates follow from the dragged points, so a changed rounding rule shows as a wrong number
 * in an event or a pixel off the rim. Drags that only measure end with a release of button 2,
 * which draws nothing.
 */
#include "viewport/tools/ToolOval.h"

#include "viewport/raster/ToolOvals.h"
#include "viewport/tools/ToolShapes_testkit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shapetest::At;
using shapetest::ShapeHost;

// Whether some pixel of the image is neither white nor the colour (an antialiased edge).
bool HasBlend(const clsDIB &d, int32_t colour) {
    // The scan ends at the first blended pixel, so one grey pixel on a rim is enough for true.
    for (int y = 0; y < d.DIBHeight(); ++y)
        for (int x = 0; x < d.DIBWidth(); ++x) {
            const int32_t c = At(d, x, y);
            if (c != 0xFFFFFF && c != colour)
                return true;
        }
    // An untouched white image also gives false, so a case that expects no blend needs another
    // check that something was drawn.
    return false;
}

// The box runs from (20, 20) to (80, 60), so the centre is (50, 40) and the rim touches row 20 at
// column 50. The corner pixel (21, 21) lies in the box but well outside the ellipse.
TEST(OvalTool, OrdinaryOvalGoesThroughTheLibraryEvenAtFullOpacity) {
    ShapeHost h(9);
    h.useGdiplus();
    h.vp.setBrushSize(2);
    h.drag(20, 20, 80, 60);
    EXPECT_TRUE(HasBlend(h.vp.DIB, 0));
    // Antialiasing may share the rim between two rows, so the pixel only has to be darker than
    // mid-grey.
    EXPECT_LT(At(h.vp.DIB, 50, 20) & 0xFF, 128); // top of the rim
    EXPECT_EQ(At(h.vp.DIB, 50, 40), 0xFFFFFF);   // hollow
    EXPECT_EQ(At(h.vp.DIB, 21, 21), 0xFFFFFF);   // corner of the box stays
    EXPECT_EQ(h.undos(), 1);
}

// The first pass keeps its event and its image, the second drags from the opposite corner and must
// match both, pixel by pixel.
TEST(OvalTool, BothDragDirectionsDrawAndMeasureTheSame) {
    clsDIB first;
    QString measure;
    for (bool reverse : {false, true}) {
        ShapeHost h(10);
        h.clearEvents();
        if (reverse)
            h.drag(80, 60, 20, 20);
        else
            h.drag(20, 20, 80, 60);
        const QString m = h.named("DispMeasureOval").last();
        if (!reverse) {
            measure = m;
            first.CreateBlankDIB(200, 150, 32);
            // The host ends with its pass of the loop, so the image has to be copied out to be
            // there for the second pass.
            h.vp.DIB.PaintFromDIBtoDIB(h.vp.DIB, first);
            continue;
        }
        EXPECT_EQ(m, measure);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(At(h.vp.DIB, x, y), At(first, x, y)) << x << "," << y;
    }
    // The numbers trace back to the drag: centre (20 + 80) / 2 = 50 and (20 + 60) / 2 = 40, half
    // the width 60 / 2 = 30, then the sizes with both end pixels counted, 80 - 20 + 1 = 61 and 60
    // - 20 + 1 = 41.
    EXPECT_EQ(measure, QStringLiteral("DispMeasureOval 50 40 30 61 41"));
}

TEST(OvalTool, PressIsHeldHalfABrushInsideUnlessOverTheEdge) {
    for (bool over : {false, true}) {
        ShapeHost h(9);
        h.vp.setMagnify(2);
        h.vp.ViewportResize();
        h.vp.setBrushSize(10);
        h.vp.setOvalOverEdgeAllowed(over);
        h.vp.picDisp_MouseDown(1, 0, 3, 3);
        // At magnification 2 the view position 3 falls in image pixel 1, which starts at view
        // position 2. Held inside, the start moves to half the brush, 10 / 2 = 5 image pixels,
        // which is 10 in the view.
        EXPECT_EQ(h.vp.state().LineX1, over ? 2.0f : 10.0f) << over;
        EXPECT_EQ(h.vp.state().LineY1, over ? 2.0f : 10.0f) << over;
        h.vp.picDisp_MouseUp(1, 0, 3, 3);
    }
}

TEST(OvalTool, ClicksAndVerticalDragsDrawNothing) {
    ShapeHost h(10);
    h.clearEvents();
    // Both drags run on one host, so the checks below cover the click and the vertical drag
    // together.
    h.drag(30, 30, 31, 31);
    h.drag(30, 30, 30, 90); // no horizontal extent
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    EXPECT_EQ(h.undos(), 0);
}

// The host is left without useGdiplus, so a drag of these kinds must end with the image as it was
// and no undo step.
TEST(OvalTool, KindsThatNeedTheLibraryStartNoDragWithoutIt) {
    for (int16_t type : {2, 3, 4}) {
        ShapeHost h(10);
        h.vp.setOvalType(type);
        h.clearEvents();
        h.drag(20, 20, 80, 60);
        EXPECT_EQ(h.changed(0, 0, 199, 149), 0) << type;
        EXPECT_EQ(h.undos(), 0) << type;
    }
}

TEST(OvalTool, ShadeFadesFromTheCentre) {
    ShapeHost h(9);
    h.useGdiplus();
    h.vp.setOvalType(3);
    h.drag(20, 20, 100, 100);
    // The centre is (60, 60) and the radius 40: column 80 is halfway out and column 99 one pixel
    // inside the rim. Black fading to transparent over white gives a brightness that rises
    // outwards.
    const int centre = At(h.vp.DIB, 60, 60) & 0xFF, half = At(h.vp.DIB, 80, 60) & 0xFF,
              rim = At(h.vp.DIB, 99, 60) & 0xFF;
    EXPECT_LT(centre, half);
    EXPECT_LT(half, rim);
    EXPECT_EQ(At(h.vp.DIB, 22, 22), 0xFFFFFF);
    EXPECT_EQ(h.undos(), 1);
}

TEST(OvalTool, GradientAreasGrowByTheBrushAndFive) {
    // Unfilled with brush 4: 9 more on every side; filled: widened by 2, then 7 more.
    for (int op : {9, 10}) {
        ShapeHost h(op);
        h.useGdiplus();
        h.vp.setOvalType(2);
        h.vp.setBrushSize(4);
        h.clearEvents();
        h.drag(40, 40, 100, 90);
        // With 9 added on every side the box (40, 40) to (100, 90) becomes 40 - 9 = 31, 100 + 9 =
        // 109 and 90 + 9 = 99.
        EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToGetGradientOval 31 31 109 99")) << op;
        // The image is unchanged at this point, so no undo step is due yet.
        EXPECT_EQ(h.undos(), 0);
        EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
        // Both corners belong to the area: 109 - 31 + 1 = 79 columns.
        EXPECT_EQ(h.vp.DIBmask.DIBWidth(), 79);
        // The mask starts at the area's corner, so the image position (70, 65) is looked up less
        // 31 in each direction. The filled figure is black there, the unfilled one hollow.
        EXPECT_EQ(At(h.vp.DIBmask, 70 - 31, 65 - 31), op == 10 ? 0 : 0xFFFFFF) << op; // the centre
        EXPECT_EQ(At(h.vp.DIBmask, 0, 0), 0xFFFFFF);
    }
}

TEST(OvalRings, OutlineKindsWithoutTheLibrary) {
    struct Case {
        bool enhancement;
        int size;
        // Whether grey edge pixels are expected; it follows the enhancement setting, not the brush
        // size.
        bool blended;
    } cases[] = {{false, 1, false}, {false, 3, false}, {true, 3, true}, {true, 6, true}};
    for (const Case &c : cases) {
        ShapeHost h(9);
        h.vp.setBrushSize(c.size);
        h.vp.setOvalEnhancement(c.enhancement);
        h.drag(20, 20, 100, 80);
        EXPECT_EQ(HasBlend(h.vp.DIB, 0), c.blended) << c.enhancement << " " << c.size;
        EXPECT_EQ(At(h.vp.DIB, 60, 50), 0xFFFFFF);
        // The rim's top is near (60, 20), so this block holds part of it for each tested width,
        // while rows 0 to 10 must stay free of it.
        EXPECT_GT(h.changed(55, 0, 65, 30), 0) << c.size; // the top of the rim
        EXPECT_EQ(h.changed(0, 0, 199, 10), 0);
        EXPECT_EQ(h.undos(), 1);
    }
}

TEST(OvalRings, FilledOvalWithoutTheLibraryIsSolidInside) {
    ShapeHost h(10);
    h.vp.setBrushSize(1);
    h.vp.setOvalEnhancement(true);
    h.drag(20, 20, 100, 80);
    EXPECT_EQ(At(h.vp.DIB, 60, 50), 0);
    // Two pixels in from the left end of the oval on its middle row: the fill has to reach the rim
    // without a gap.
    EXPECT_EQ(At(h.vp.DIB, 22, 50), 0);
    EXPECT_EQ(At(h.vp.DIB, 21, 21), 0xFFFFFF);
    EXPECT_TRUE(HasBlend(h.vp.DIB, 0));
}

TEST(RotatedOvalPreview, AngleAndDistance) {
    struct Case {
        float x2, y2;
        int magnify;
        // The event carries the midpoint, the length of the dragged line and an angle. In the
        // third case view 20 and 110 are image columns 6 and 36 at magnification 3, hence the
        // midpoint 21.
        QString expect;
    } cases[] = {
        {80, 40, 1, QStringLiteral("DispMeasureOvalRotated 50 40 60 90")},  // horizontal: span vertical
        {20, 100, 1, QStringLiteral("DispMeasureOvalRotated 20 70 60 0")},  // downward: 180 folds to 0
        {110, 40, 3, QStringLiteral("DispMeasureOvalRotated 21 13 30 90")}, // view distance 90 / 3
    };
    for (const Case &c : cases) {
        ShapeHost h(9);
        h.vp.setMagnify(int16_t(c.magnify));
        h.vp.ViewportResize();
        h.vp.setOvalType(1);
        h.vp.setOvalSpanWidth(10);
        h.vp.picDisp_MouseDown(1, 0, 20, 40);
        h.clearEvents();
        h.vp.picDisp_MouseMove(1, 0, c.x2, c.y2);
        ASSERT_FALSE(h.named("DispMeasureOvalRotated").isEmpty());
        EXPECT_EQ(h.named("DispMeasureOvalRotated").last(), c.expect);
        // The band and the ellipse stay on the view; the image is untouched.
        int marks = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                marks += h.shown(x, y) != 0xFFFFFF;
        EXPECT_GT(marks, 40);
        EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
        // The right button ends the drag with nothing drawn, so the preview's case leaves no drag
        // open.
        h.vp.picDisp_MouseUp(2, 0, c.x2, c.y2);
    }
}

TEST(RotatedOvalTool, FilledWithoutTheLibraryAndHalfOpacityAtTheEdge) {
    ShapeHost h(10);
    h.vp.setOvalType(1);
    h.vp.setOvalSpanWidth(20);
    h.vp.setOvalOpacity(50);
    h.vp.setBrushSize(1);
    h.drag(150, 75, 199, 75); // up to the last column
    EXPECT_EQ(At(h.vp.DIB, 175, 75) & 0xFF, 128);
    // The axis is row 75 and half the span is 10, so row 70 is inside and row 90 outside.
    EXPECT_EQ(At(h.vp.DIB, 175, 70) & 0xFF, 128); // inside the span of 20
    EXPECT_EQ(At(h.vp.DIB, 175, 90), 0xFFFFFF);
    EXPECT_EQ(At(h.vp.DIB, 197, 75) & 0xFF, 128);
    EXPECT_EQ(h.vp.DIBsnap.DIBhDIB(), 0u);
    EXPECT_EQ(h.undos(), 1);
}

TEST(RotatedOvalTool, FilledAntialiasedWhiteOnBlackHasNoGapBeforeItsRim) {
    ShapeHost h(10);
    h.load(200, 150, [](int32_t, int32_t) { return 0; });
    h.vp.setColorToUse(0xFFFFFF);
    h.vp.setOvalType(1);
    h.vp.setOvalSpanWidth(30);
    h.vp.setOvalRotatedEnhancement(true);
    h.drag(50, 40, 130, 110); // turned
    // Along the line from the centre outwards the brightness never rises again once it falls.
    const double cx = 90, cy = 75, ux = 80 / std::hypot(80.0, 70.0), uy = 70 / std::hypot(80.0, 70.0);
    // The walk starts at the centre. Half the dragged length is about 53 pixels, so the first 30
    // steps must be solid white and step 60 lies beyond the end, on black.
    int last = 255;
    bool fell = false;
    for (int d = 0; d <= 60; ++d) {
        const int v = At(h.vp.DIB, int(std::lround(cx + ux * d)), int(std::lround(cy + uy * d))) & 0xFF;
        if (d < 30) {
            ASSERT_EQ(v, 255) << d;
        }
        // A gap between fill and rim would show as a fall followed by a rise, such as 255, 180,
        // 255. The 2 levels of slack leave room for rounding.
        if (fell) {
            ASSERT_LE(v, last + 2) << d;
        }
        fell = fell || v < last;
        last = v;
    }
    EXPECT_EQ(last, 0);
    // Across the span (perpendicular) the oval is 30 wide: 12 pixels out is inside, 20 out is not.
    EXPECT_EQ(At(h.vp.DIB, int(std::lround(cx - uy * 12)), int(std::lround(cy + ux * 12))) & 0xFF, 255);
    EXPECT_EQ(At(h.vp.DIB, int(std::lround(cx - uy * 20)), int(std::lround(cy + ux * 20))) & 0xFF, 0);
}

TEST(RotatedOvalTool, TooShortDrawsNothing) {
    ShapeHost h(10);
    h.vp.setOvalType(1);
    h.vp.setOvalSpanWidth(20);
    h.clearEvents();
    // The dragged line is only about 2.2 pixels long.
    h.drag(50, 50, 52, 51);
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    EXPECT_EQ(h.undos(), 0);
}

TEST(OvalTool, OverTheEdgeTheDragLeavesTheCanvas) {
    for (bool over : {false, true}) {
        // Without columns beyond the view there would be nothing to tell the two settings apart.
        ShapeHost h(10, 400, 300); // larger than the view: picDisp is the visible part
        h.vp.setOvalOverEdgeAllowed(over);
        h.vp.setBrushSize(4);
        const int w = h.vp.picDisp.clientWidthPx();
        h.vp.picDisp_MouseDown(1, 0, float(w - 60), 60);
        h.vp.picDisp_MouseMove(1, 0, float(w + 40), 100);
        h.vp.picDisp_MouseUp(1, 0, float(w + 40), 100);
        // Held inside, the oval ends by the view's edge; over the edge it reaches beyond it.
        EXPECT_EQ(h.changed(w + 2, 0, 399, 299) > 0, over) << over;
        EXPECT_EQ(h.undos(), 1);
    }
}

TEST(RotatedOvalTool, TheLibraryKindsDrawTurnedOvals) {
    for (int16_t type : {1, 4}) {
        ShapeHost h(10);
        h.useGdiplus();
        h.vp.setOvalType(type);
        h.vp.setOvalSpanWidth(20);
        // Kinds 1 and 4 have separate span settings; setting both lets one loop serve either kind.
        h.vp.setOvalShadeSpanWidth(20);
        h.vp.setOvalOpacity(50);
        h.drag(40, 40, 120, 100);
        const int32_t c = At(h.vp.DIB, 80, 70) & 0xFF; // the centre, half covered
        EXPECT_GT(c, 60) << type;
        EXPECT_LT(c, 200) << type;
        // This point is 34 pixels from the dragged line, where half the span is 10.
        EXPECT_EQ(At(h.vp.DIB, 110, 50), 0xFFFFFF) << type; // beside the line, beyond the span
        EXPECT_EQ(h.undos(), 1);
    }
}

TEST(OvalTool, ModifierMakesACircle) {
    ShapeHost h(9);
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    h.clearEvents();
    h.vp.picDisp_MouseMove(1, 2, 80, 50); // Ctrl: the smaller side, 30
    // The drag is 60 wide and 30 high, so the circle runs from 20 to 50: centre 35, half 15, and
    // 31 pixels each way.
    EXPECT_EQ(h.named("DispMeasureOval").last(), QStringLiteral("DispMeasureOval 35 35 15 31 31"));
    h.vp.picDisp_MouseUp(1, 2, 80, 50);
    // The bounds start inside out, so the first coloured pixel sets all four of them.
    int x0 = 200, y0 = 150, x1 = -1, y1 = -1;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (At(h.vp.DIB, x, y) != 0xFFFFFF)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    EXPECT_EQ(x0, 20);
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(x1 - x0, y1 - y0); // as wide as high
    EXPECT_LE(x1, 50);
}

TEST(OvalTool, LibraryOpacityIsTheAlpha) {
    for (auto [pct, expect] : {std::pair{100, 0}, std::pair{50, 127}}) {
        ShapeHost h(10);
        h.useGdiplus();
        h.vp.setOvalOpacity(int16_t(pct));
        h.drag(20, 20, 80, 60);
        // Half of 255 is 127.5, so either rounding passes.
        EXPECT_NEAR(At(h.vp.DIB, 50, 40) & 0xFF, expect, 1) << pct;
    }
}

} // namespace

namespace {
TEST(OvalMeasures, FarColumnsOfAWideImageAreReportedWhole) {
    // Columns past 32767 must not wrap in the oval measurements.
    for (int32_t op : {9, 12}) {
        ShapeHost h(op, 33000, 60);
        h.vp.SetScrollValues(32800, 0);
        int32_t sx = 0, sy = 0;
        // The start is read back, as the view may not take the requested scroll position exactly.
        h.vp.GetVisibleStartInfo(sx, sy);
        ASSERT_GT(sx, 32700) << op;
        h.clearEvents();
        h.vp.picDisp_MouseDown(1, 0, 20, 10);
        h.vp.picDisp_MouseMove(1, 0, 60, 30);
        ASSERT_FALSE(h.named("DispMeasureOval").isEmpty()) << op;
        // Part 0 is the event's name and part 1 the column. With the view starting at 32800 the
        // oval's centre is 32840, which would come out as -32696 if kept in 16 bits.
        const int32_t x = h.named("DispMeasureOval").last().split(' ').at(1).toInt();
        EXPECT_EQ(x, sx + (op == 12 ? 20 : 40)) << op; // the region its corner, the oval its centre
        h.vp.picDisp_MouseUp(2, 0, 60, 30);
    }
}
} // namespace
