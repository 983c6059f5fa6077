/*
 * Checks the shape geometry against coordinates worked out by hand, then the two printing routines
 * on real bitmaps. The geometry tests call free functions and need no image. The printing tests
 * use the Bench fixture for the target and build their own picture and mask, in which black mask
 * pixels are the opaque ones. Expected points are exact wherever the rounding is part of the
 * contract, and have a tolerance of one pixel where only a radius matters.
 */
#include "viewport/raster/ToolShapes.h"

#include "viewport/CanvasFilter.h"
#include "viewport/raster/ToolPixels_testkit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool Eq(ToolPoint a, ToolPoint b) {
    return a.x == b.x && a.y == b.y;
}

TEST(RegularPolygon, TriangleWithGdiplusSitsTwoPixelsInside) {
    RegularPolygonShape s;
    ASSERT_TRUE(RegularPolygonVertices(100, 100, 3, 50, 1.0f, 0, 3, true, true, s));
    ASSERT_EQ(s.k, 3);
    EXPECT_TRUE(Eq(s.drawn[0], {100, 148}));
    // The radius is 50 - 2 = 48, and the second vertex lies 120 degrees on: 100 - 41.57 gives 58
    // and 100 - 24 gives 76.
    EXPECT_TRUE(Eq(s.drawn[1], {58, 76}));
    EXPECT_TRUE(Eq(s.drawn[2], {142, 76}));
    // Turned by 180 degrees the first vertex is above the centre.
    ASSERT_TRUE(RegularPolygonVertices(100, 100, 3, 50, 1.0f, 180, 3, true, true, s));
    EXPECT_TRUE(Eq(s.drawn[0], {100, 52}));
}

TEST(RegularPolygon, StarsAndRings) {
    struct Case {
        int16_t n;
        float m;
        int32_t k, inner;
    } cases[] = {
        {5, 0.6f, 10, 15}, {8, 0.8f, 16, 32}, {4, 1.0f, 4, 50}, {10, 0.5f, 20, 25}, {3, 1.2f, 6, 60}};
    // The factor is scaled only below nine points: 8 at 0.8 becomes 0.64 and gives 32, while 10 at
    // 0.5 stays and gives 25. A factor of 1 keeps four plain vertices, and 1.2 makes a star whose
    // even vertices lie outside the nominal 50.
    for (const Case &c : cases) {
        RegularPolygonShape s;
        ASSERT_TRUE(RegularPolygonVertices(0, 0, c.n, 50, c.m, 0, 1, false, true, s));
        EXPECT_EQ(s.k, c.k) << c.n;
        EXPECT_EQ(s.evenRadius, c.inner) << c.n;
        // Each vertex is rounded to whole pixels, so its distance from the centre can be off by a
        // fraction.
        EXPECT_NEAR(std::hypot(s.outer[0].x, s.outer[0].y), c.inner, 1.0) << c.n;
        if (c.k > c.n) {
            EXPECT_NEAR(std::hypot(s.outer[1].x, s.outer[1].y), 50, 1.0) << c.n;
        }
    }
    // Without GDI+ the unfilled ring is BrushSize + 2 wide, and 2 for a pen of 1.
    RegularPolygonShape s;
    ASSERT_TRUE(RegularPolygonVertices(0, 0, 4, 50, 1.0f, 0, 5, false, false, s));
    EXPECT_TRUE(Eq(s.outer[0], {0, 50}));
    // 50 - (5 + 2) = 43.
    EXPECT_TRUE(Eq(s.drawn[0], {0, 43}));
    ASSERT_TRUE(RegularPolygonVertices(0, 0, 4, 50, 1.0f, 0, 1, false, false, s));
    EXPECT_TRUE(Eq(s.drawn[0], {0, 48}));
    // GDI+ unfilled: half the pen further in.
    ASSERT_TRUE(RegularPolygonVertices(0, 0, 4, 50, 1.0f, 0, 6, true, false, s));
    // 50 - 2 for the inset, then - 3 for half the pen.
    EXPECT_TRUE(Eq(s.drawn[0], {0, 45}));
    EXPECT_FALSE(RegularPolygonVertices(0, 0, 0, 50, 1.0f, 0, 1, false, false, s));
}

// The points in the order of the arc: first end, the point it passes, second end.
TEST(Arc, CentreAndOrderThroughThreePresses) {
    ArcGeometry a = ComputeArcGeometry({0, 0}, {10, 10}, {20, 0});
    ASSERT_TRUE(a.Valid);
    EXPECT_EQ(a.CenterX, 10);
    EXPECT_EQ(a.CenterY, 0);
    EXPECT_EQ(a.Radius, 10);
    // The point (10, 10) lies below the chord because y grows downward. The arc therefore runs
    // from pi through 3 pi / 2 to 0, and the presses keep their order.
    EXPECT_NEAR(a.StartAngle, M_PI, 1e-4);
    EXPECT_NEAR(a.EndAngle, 0, 1e-4);
    EXPECT_TRUE(Eq(a.StartPoint, {0, 0}));
    // The third point above the chord: the upper half, so start and end change places.
    a = ComputeArcGeometry({0, 0}, {10, -10}, {20, 0});
    ASSERT_TRUE(a.Valid);
    EXPECT_TRUE(Eq(a.StartPoint, {20, 0}));
    // Midpoints round halves to even.
    a = ComputeArcGeometry({0, 0}, {5, 5}, {10, 0});
    EXPECT_EQ(a.CenterX, 5);
    // The midpoints (2.5, 2.5) and (7.5, 2.5) become (2, 2) and (8, 2), whose bisectors meet at
    // (5, -1) instead of (5, 0). The radius is then the root of 26, rounded to 5.
    EXPECT_EQ(a.CenterY, -1);
    EXPECT_EQ(a.Radius, 5);
    // Points on one line have parallel bisectors, which never meet.
    EXPECT_FALSE(ComputeArcGeometry({0, 0}, {5, 5}, {10, 10}).Valid);
    EXPECT_FALSE(ComputeArcGeometry({3, 3}, {3, 3}, {3, 3}).Valid);
}

TEST(ShapeCorners, ParallelogramAndBezierChord) {
    EXPECT_TRUE(Eq(ParallelogramFourthCorner({10, 10}, {50, 10}, {60, 40}), {20, 40}));
    EXPECT_TRUE(Eq(ParallelogramFourthCorner({0, 0}, {10, 5}, {10, 20}), {0, 15}));
    ToolPoint b[4] = {{0, 0}, {}, {}, {30, 0}};
    InitBezierControlPoints(b);
    // The chord is 30 long, so the control points sit 10 and 20 along it.
    EXPECT_TRUE(Eq(b[1], {10, 0}));
    EXPECT_TRUE(Eq(b[2], {20, 0}));
}

TEST(StampPlacement, CentredAndTopLeft) {
    EXPECT_TRUE(Eq(StampPosition(50, 50, 20, 10, false), {40, 45}));
    EXPECT_TRUE(Eq(StampPosition(50, 50, 20, 10, true), {50, 50}));
    EXPECT_TRUE(Eq(StampPosition(10, 10, 5, 5, false), {7, 7}));
    // -1.5 is cut toward zero, so the stamp hangs one pixel over the edge, not two.
    EXPECT_TRUE(Eq(StampPosition(1, 1, 5, 5, false), {-1, -1}));
    EXPECT_TRUE(Eq(CustomBrushStampPosition(100, 100, 16, 16), {92, 92}));
    // 92.5 is cut to 92, the same corner as for a width of 16.
    EXPECT_TRUE(Eq(CustomBrushStampPosition(100, 100, 15, 15), {92, 92}));
}

TEST(CustomBrush, SpacingOfPrints) {
    EXPECT_FALSE(CustomBrushStampDue({0, 0}, {15, 0}, 16, 0, 0));
    EXPECT_TRUE(CustomBrushStampDue({0, 0}, {16, 0}, 16, 0, 0));
    EXPECT_FALSE(CustomBrushStampDue({0, 0}, {7, 0}, 16, 0, 1));
    EXPECT_TRUE(CustomBrushStampDue({0, 0}, {8, 0}, 16, 0, 1));
    // Half of 15 stays 7.5: a distance of 7 falls short and 8 is enough. Integer halving would
    // already accept 7.
    EXPECT_FALSE(CustomBrushStampDue({0, 0}, {7, 0}, 15, 0, 1));
    EXPECT_TRUE(CustomBrushStampDue({0, 0}, {8, 0}, 15, 0, 1));
    // Rectangle shape: distance 17 but the squares still overlap; 16 right and 1 down does not.
    EXPECT_FALSE(CustomBrushStampDue({0, 0}, {12, 12}, 16, 1, 0));
    EXPECT_TRUE(CustomBrushStampDue({0, 0}, {12, 12}, 16, 0, 0));
    // The distance rounds to 16, and squares exactly one side apart touch without sharing a pixel.
    EXPECT_TRUE(CustomBrushStampDue({0, 0}, {16, 1}, 16, 1, 0));
    EXPECT_TRUE(SquaresOverlap({0, 0}, {15, 15}, 16));
    EXPECT_FALSE(SquaresOverlap({0, 0}, {16, 0}, 16));
}

// Gives the printing tests a suite name of their own on top of the bitmap and pixel reads of
// Bench.
class StampPrint : public tooltest::Bench {};

TEST_F(StampPrint, MaskKeepsTransparentPixelsAndClips) {
    Make(20, 20, 0x00FF00);
    clsDIB pic, mask;
    ASSERT_TRUE(pic.CreateBlankDIB(5, 5, 32, 0x000000, false));
    ASSERT_TRUE(mask.CreateBlankDIB(5, 5, 32, 0xFFFFFF, false));
    // One opaque red pixel in the middle of the stamp.
    gdi::SetPixelV(pic.DIBhDC(), 2, 2, 0x0000FF);
    // Black in the mask makes this one pixel opaque; the white rest must keep the green image.
    gdi::SetPixelV(mask.DIBhDC(), 2, 2, 0x000000);
    // The corner comes out at (-1, -1), so stamp pixel (2, 2) lands on image pixel (1, 1) and the
    // first row and column of the stamp are clipped.
    const ToolPoint p = StampPosition(1, 1, 5, 5, false);
    ASSERT_TRUE(PrintMaskedBitmap(dib, pic, mask, p.x, p.y));
    const BGRA hit = At(1, 1), kept = At(0, 0);
    EXPECT_EQ(hit.r, 255);
    // Green is gone because the mask cleared the pixel before the red was added; an OR alone would
    // have left yellow.
    EXPECT_EQ(hit.g, 0);
    EXPECT_EQ(kept.g, 255);
    EXPECT_EQ(kept.r, 0);
    EXPECT_FALSE(PrintMaskedBitmap(dib, clsDIB(), mask, 0, 0));
}

} // namespace

namespace {

TEST_F(StampPrint, TranslucentCustomBrushSkipsWhiteAndBuildsUp) {
    Make(40, 40);
    clsDIB brush, mask, composed, scratch;
    ASSERT_TRUE(brush.CreateBlankDIB(8, 8, 32, 0x000000, false));
    ASSERT_TRUE(mask.CreateBlankDIB(8, 8, 32, 0x000000, false));
    gdi::SetPixelV(brush.DIBhDC(), 3, 3, 0xFFFFFF); // white inside the opaque part
    ASSERT_TRUE(composed.CreateBlankDIB(8, 8, 32, 0xFFFFFF, false));
    // Prepares what LayCustomBrushStamp expects: the brush laid over white. The mask is black
    // throughout, so the whole brush is copied.
    PrintMaskedBitmap(composed, brush, mask, 0, 0);
    CanvasFilterService filter;
    // The scratch bitmap is still empty here; the first translucent print creates it at 8 x 8.
    LayCustomBrushStamp(dib, brush, mask, composed, scratch, 10, 10, 50, filter);
    EXPECT_EQ(At(10, 10).r, 128);
    EXPECT_EQ(At(13, 13).r, 255);
    LayCustomBrushStamp(dib, brush, mask, composed, scratch, 14, 10, 50, filter);
    // The second print covers x 14 to 21, so x 15 has been darkened twice and x 10 only once.
    EXPECT_LT(At(15, 10).r, At(10, 10).r); // the overlap is stronger
    LayCustomBrushStamp(dib, brush, mask, composed, scratch, 30, 30, 100, filter);
    // At 100 percent the print goes through the mask and lays full black, without blending.
    EXPECT_EQ(At(31, 31).r, 0);
}

} // namespace
