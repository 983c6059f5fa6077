/*
 * Checks the turned oval three ways: the sampled outline, the painted oval with a later opacity
 * blend, and the hollow and empty cases. The painting tests make an image, paint into it and
 * compare the set of changed pixels with what the geometry promises.
 */
#include "viewport/raster/ToolOvals.h"

#include "viewport/raster/ToolPixels_testkit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RotatedOval : public tooltest::Bench {};

TEST_F(RotatedOval, SampledOutlineLiesOnTheTurnedEllipse) {
    // Unturned: width across x, length along y.
    const auto pts = RotatedOvalPoints(50, 50, 40, 80, 0, 200, 200);
    ASSERT_GT(pts.size(), 100u);
    // The first sample lies at angle 0: centre 50 plus half of the width 40 gives x = 70, with y
    // unmoved.
    EXPECT_EQ(pts.front().x, 70);
    EXPECT_EQ(pts.front().y, 50);
    for (const ToolPoint &p : pts) {
        const double dx = (p.x - 50) / 20.0, dy = (p.y - 50) / 40.0;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.1);
    }
    // Points outside the image are left out.
    for (const ToolPoint &p : RotatedOvalPoints(0, 0, 40, 80, 30, 200, 200))
        EXPECT_TRUE(p.x >= 0 && p.y >= 0);
}

TEST_F(RotatedOval, OpacityBlendsTheWholeOvalEvenFarFromTheView) {
    Make(300, 300);
    clsDIB snap;
    ASSERT_TRUE(snap.CreateBlankDIB(300, 300, 32, 0xFFFFFF, false));
    // The blend needs the image as it was before the oval, so this copy must be taken ahead of the
    // painting below.
    std::memcpy(snap.DIBBitsPtr(), dib.DIBBitsPtr(), size_t(dib.DIBSize()));
    PaintRotatedOvalPlain(tp, dib, 150, 150, 40, 260, 30, 0x000000, 3, true);
    const auto painted = Changed();
    ASSERT_GT(painted.size(), 5000u);
    const OvalBox box = RotatedOvalBox(150, 150, 40, 260, 30, 3, 300, 300);
    for (auto [x, y] : painted)
        ASSERT_TRUE(x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) << x << "," << y;
    BlendOvalOpacity(dib, snap, box, 50);
    // Every painted pixel, also the ends of the long oval, is now half way: none lost, none left solid.
    EXPECT_EQ(Changed(), painted);
    for (auto [x, y] : painted)
        ASSERT_EQ(At(x, y).r, 128) << x << "," << y;
}

TEST_F(RotatedOval, UnfilledTracesDabsAndTooFewPointsDrawNothing) {
    Make(100, 100);
    PaintRotatedOvalPlain(tp, dib, 50, 50, 30, 60, 45, 0x000000, 1, false);
    const auto ring = Changed();
    EXPECT_GT(ring.size(), 50u);
    EXPECT_FALSE(ring.count({50, 50}));
    Make(100, 100);
    PaintRotatedOvalPlain(tp, dib, 50, 50, 0, 0, 0, 0x000000, 1, true);
    EXPECT_TRUE(Changed().empty());
}

} // namespace
