#include "viewport/raster/ToolGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool Eq(ToolPoint a, ToolPoint b) {
    return a.x == b.x && a.y == b.y;
}

TEST(ToolGeometry, IntersectLinesCodesAndPoint) {
    ToolPoint p{-7, -7};
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {5, -5}, {5, 5}, p), 3);
    EXPECT_TRUE(Eq(p, {5, 0}));
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {20, -5}, {20, 5}, p), 2);
    EXPECT_TRUE(Eq(p, {20, 0}));
    p = {-7, -7};
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {0, 3}, {10, 3}, p), -1);
    EXPECT_TRUE(Eq(p, {-7, -7}));
    EXPECT_EQ(IntersectLines({4, 4}, {4, 4}, {0, 3}, {10, 3}, p), -1); // a segment of length 0
}

TEST(ToolGeometry, IsValueBetween) {
    EXPECT_FALSE(IsValueBetween(5, 5, 5, true));
    EXPECT_TRUE(IsValueBetween(5, 10, 0, true));
    EXPECT_FALSE(IsValueBetween(10, 0, 10, false));
    EXPECT_TRUE(IsValueBetween(10, 0, 10, true));
}

TEST(ToolGeometry, VectorAngles) {
    EXPECT_FLOAT_EQ(VectorAngle({0, 0}, {10, 0}), 0.0f);
    EXPECT_FLOAT_EQ(VectorAngle({0, 0}, {0, -10}), float(1.570796326795));
    EXPECT_FLOAT_EQ(VectorAngle({0, 0}, {0, 10}), float(4.7123889803850005));
    EXPECT_NEAR(VectorAngle({0, 0}, {-10, 10}), 5 * M_PI / 4, 1e-5);
    EXPECT_NEAR(VectorAngle({0, 0}, {10, -10}), M_PI / 4, 1e-5); // up and right
    EXPECT_EQ(VectorAngleDegrees(0, 0, 10, 0, true), 0.0);       // not 360
    EXPECT_NEAR(VectorAngleDegrees(0, 0, 0, -10, false), 90, 1e-4);
    EXPECT_NEAR(VectorAngleDegrees(0, 0, 0, -10, true), 270, 1e-4);
}

TEST(ToolGeometry, PerpendicularsAndCollinearity) {
    ToolPoint a, b;
    PerpendicularSegment({0, 0}, {10, 0}, 0, 0, true, a, b);
    EXPECT_TRUE(Eq(a, {5, 0}));
    EXPECT_TRUE(Eq(b, {5, 5}));
    PerpendicularSegment({0, 0}, {10, 0}, 0, 0, false, a, b); // centred on the midpoint
    EXPECT_TRUE(Eq(a, {5, -5}));
    EXPECT_TRUE(Eq(b, {5, 5}));
    EXPECT_TRUE(ArePointsCollinear({0, 0}, {5, 5}, {10, 10}));
    EXPECT_FALSE(ArePointsCollinear({0, 0}, {5, 0}, {5, 5}));
    EXPECT_TRUE(ArePointsCollinear({3, 3}, {3, 3}, {9, 1})); // coincident points
}

TEST(ToolGeometry, AngleAtVertex) {
    EXPECT_EQ(AngleAtVertex(10, 0, 0, 0, 0, 10), 90);
    EXPECT_EQ(AngleAtVertex(10, 0, 0, 0, 0, -10), -90);
    EXPECT_EQ(AngleAtVertex(10, 0, 0, 0, -10, 0), 180);
    EXPECT_EQ(CrossProduct(10, 0, 0, 0, 0, 10), 100);
    EXPECT_EQ(DotProduct(10, 0, 0, 0, 0, 10), 0);
    EXPECT_EQ(AngleAtVertex(2000000, 0, 0, 0, 0, 2000000), 0); // products beyond a Long
}

TEST(ToolGeometry, SegmentsAndBands) {
    EXPECT_TRUE(Eq(PointAlongSegment({0, 0}, {3, 4}, 10), {6, 8}));
    EXPECT_TRUE(Eq(PointAlongSegment({0, 0}, {3, 4}, 5000), {1200, 1600}));
    EXPECT_TRUE(Eq(PointAlongSegment({7, 7}, {7, 7}, 5), {7, 7}));
    EXPECT_TRUE(Eq(SegmentMidpoint({0, 0}, {10, 1}), {5, 0}));
    ToolPoint c1, c2, c3, c4;
    SegmentBandCorners(10, 10, 30, 10, 4, c1, c2, c3, c4);
    EXPECT_TRUE(Eq(c1, {10, 8}));
    EXPECT_TRUE(Eq(c2, {10, 12}));
    EXPECT_TRUE(Eq(c3, {30, 8}));
    EXPECT_TRUE(Eq(c4, {30, 12}));
}

TEST(ToolGeometry, SnappingAndViewToImage) {
    float x = -1, y = -1;
    SnapViewPoint(9.6f, 9.6f, 1, 4, x, y);
    EXPECT_EQ(x, 10);
    SnapViewPoint(9.6f, 9.6f, 2, 4, x, y);
    EXPECT_EQ(x, 12);
    SnapViewPoint(9.6f, 9.4f, 1, 1, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 9);
    SnapViewPoint(9.6f, 9.4f, 2, 1, x, y);
    EXPECT_EQ(x, 10);
    x = -1;
    SnapViewPoint(9.6f, 9.4f, 0, 4, x, y);
    EXPECT_EQ(x, -1); // other modes leave the outputs
    // 10.5 rounds to 10 (halves to even), / 2 is 5, + 100; 7 / 2 is 3, + 50.
    EXPECT_EQ(ViewToImageValue(10.5f, 2, 100), 105);
    EXPECT_EQ(ViewToImageValue(7, 2, 50), 53);
    EXPECT_EQ(SnapViewValue(10, 3), 9);
}

TEST(ToolGeometry, OvalGeometry) {
    OvalGeometry g;
    EXPECT_EQ(ComputeOvalGeometry(g, 10, 10, 30, 20), 20);
    EXPECT_EQ(g.OvalCentreX, 20);
    EXPECT_EQ(g.OvalCentreY, 15);
    EXPECT_EQ(g.OvalRadius, 10);
    EXPECT_FLOAT_EQ(g.OvalAspect, 0.5f);
    ComputeOvalGeometry(g, 10, 10, 20, 40);
    EXPECT_EQ(g.OvalRadius, 15);
    EXPECT_FLOAT_EQ(g.OvalAspect, 3);
    EXPECT_EQ(ComputeOvalGeometry(g, 5, 0, 5, 90), 0); // no horizontal extent: geometry kept
    EXPECT_EQ(g.OvalRadius, 15);
}

TEST(ToolGeometry, RegionDragLimits) {
    const struct {
        int w;
        float min, max;
    } cases[] = {{4, 0, 96}, {5, -1, 96}, {8, -4, 96}, {9, -1, 92}, {50, -42, 92}};
    for (const auto &c : cases) {
        const DragLimits d = RegionDragLimits(c.w, c.w, 100, 100);
        EXPECT_EQ(d.DragMinX, c.min) << c.w;
        EXPECT_EQ(d.DragMaxX, c.max) << c.w;
        EXPECT_EQ(d.DragMinY, c.min) << c.w;
    }
    // The lower bound ignores the scroll position, the upper bound does not.
    EXPECT_EQ(ClampDragValue(-100, -42, 92, 10, 2), -84);
    EXPECT_EQ(ClampDragValue(500, -42, 92, 10, 2), 164);
    EXPECT_EQ(ClampDragValue(50, -42, 92, 10, 2), 50);
}

TEST(ToolGeometry, ConstrainToSquare) {
    DragSquare d{10, 10, 40, 25, 10, 10, 40, 25};
    ConstrainToSquare(d, true, 200, 200, 1);
    EXPECT_EQ(d.DragX2, 25);
    EXPECT_EQ(d.DragY2, 25);
    EXPECT_EQ(d.LineX2, 25);
    d = {10, 10, 40, 25, 10, 10, 40, 25};
    ConstrainToSquare(d, false, 200, 200, 1);
    EXPECT_EQ(d.DragX2, 40);
    EXPECT_EQ(d.DragY2, 40);
    EXPECT_EQ(d.LineY2, 40);
    // Clipped to the view: 40 x 40 from (10, 10) in a 31-pixel-wide view.
    d = {10, 10, 40, 25, 10, 10, 40, 25};
    ConstrainToSquare(d, false, 31, 200, 1);
    EXPECT_EQ(d.DragX2, 30);
    EXPECT_EQ(d.DragY2, 30);
    // Snapped to the zoom grid.
    d = {10, 10, 17, 23, 10, 10, 17, 23};
    ConstrainToSquare(d, false, 200, 200, 4);
    EXPECT_EQ(d.DragX2, 20);
    EXPECT_EQ(d.DragY2, 20);
}

} // namespace
