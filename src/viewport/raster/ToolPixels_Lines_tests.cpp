#include "core/basGDIProc_testkit.h"
#include "viewport/raster/ToolPixels_testkit.h"

namespace {

using tooltest::Bench;
using tooltest::Pixel;

TEST_F(Bench, ThinLineSinglePointAndStraightLines) {
    tp.ColorToUse = 0x00FF00;
    tp.BitsLineAAThinnest(5, 5, 5, 5, 0x0000FF, 1, 1); // one opaque pixel in ColorToUse
    EXPECT_EQ(Changed(), Rect(5, 5, 5, 5));
    EXPECT_EQ(At(5, 5).g, 255);
    EXPECT_EQ(At(5, 5).r, 0);
    Make(40, 40);
    tp.BitsLineAAThinnest(30, 10, 3, 10, 0x0000FF, 1, 1); // horizontal: every pixel, both ends, in inColor
    EXPECT_EQ(Changed(), Rect(3, 10, 30, 10));
    EXPECT_EQ(At(3, 10).r, 255);
    EXPECT_EQ(At(3, 10).g, 0);
    Make(40, 40);
    tp.BitsLineAAThinnest(7, 2, 7, 9, 0, 1, 1);
    EXPECT_EQ(Changed(), Rect(7, 2, 7, 9));
}

TEST_F(Bench, ThinLineSupersampledCoverage) {
    tp.BitsLineAAThinnest(0, 10, 4, 11, 0, 1, 1);
    const auto got = Changed();
    // Five columns, rows b - 1 .. b + 1 of each column's base row (10 or 11).
    EXPECT_EQ(Box(got)[0], 0);
    EXPECT_EQ(Box(got)[2], 4);
    EXPECT_GE(Box(got)[1], 9);
    EXPECT_LE(Box(got)[3], 12);
    EXPECT_LE(At(0, 10).r, 60); // the start pixel is nearly fully covered
    EXPECT_LT(At(2, 10).r, 255);
    EXPECT_LT(At(2, 11).r, 255);
    // Coverage of a column sums to about one pixel: the darkness of each column.
    for (int x = 0; x <= 4; ++x) {
        int dark = 0;
        for (int y = 8; y <= 13; ++y)
            dark += 255 - At(x, y).r;
        EXPECT_NEAR(dark, 255, 70) << x;
    }
    // A pixel that already has exactly the colour is never changed; others are blended.
    Make(40, 40);
    Set(2, 10, 0, 0, 0);
    Set(2, 11, 10, 10, 10);
    tp.BitsLineAAThinnest(0, 10, 4, 11, 0, 1, 1);
    EXPECT_EQ(At(2, 10).r, 0);
    EXPECT_LT(At(2, 11).r, 10);
    // The routine takes no whole-image copy: the scratch bitmap stays empty.
    EXPECT_EQ(scratch.DIBhDIB(), 0u);
}

TEST_F(Bench, WideLineShortBecomesADot) {
    tp.LockDIBBits(0);
    tp.DrawWideAALine(20, 20, 21, 21, 0, 3, false, false); // rounded length 1 <= 3
    EXPECT_EQ(Changed(), Rect(20, 19, 22, 21));
    EXPECT_EQ(At(20, 19).r, 153); // corners at 40 per cent
    EXPECT_EQ(At(21, 20).r, 0);
    tp.UnlockDIBBits();
    Make(40, 40);
    tp.DrawWideAALine(20, 20, 21, 21, 0, 3, false, false); // without the caller's bracket: no dot
    EXPECT_TRUE(Changed().empty());
}

TEST_F(Bench, WideLinesCoverTheirWidth) {
    for (int width : {2, 3, 5, 9, 12}) {
        Make(80, 80);
        tp.DrawWideAALine(10, 40, 70, 40, 0, width, true, false);
        const auto b = Box(Changed());
        const int across = b[3] - b[1] + 1;
        EXPECT_GE(across, width) << width;
        EXPECT_LE(across, width + 3) << width;
        int darkest = 255;
        for (int y = 34; y <= 46; ++y)
            darkest = std::min<int>(darkest, At(40, y).r);
        EXPECT_EQ(darkest, 0) << width;
        EXPECT_EQ(snap.DIBhDIB(), 0u);
    }
    Make(80, 80);
    tp.DrawWideAALine(10, 10, 60, 50, 0, 5, true, false); // slanted
    int darkest = 255;
    for (int y = 26; y <= 34; ++y)
        darkest = std::min<int>(darkest, At(35, y).r);
    EXPECT_EQ(darkest, 0);
    EXPECT_EQ(At(35, 10).r, 255);
}

TEST_F(Bench, RoundCapsFromWidthSeven) {
    tp.ColorToUse = 0;
    auto draw = [&](int width, bool caps) {
        Make(80, 80);
        tp.DrawWideAALine(20, 40, 60, 40, 0, width, true, caps);
        return Changed();
    };
    EXPECT_NE(draw(7, true), draw(7, false));
    EXPECT_EQ(draw(6, true), draw(6, false));
    // The disc reaches past the band's end.
    const auto capped = draw(9, true);
    EXPECT_TRUE(capped.count({18, 40}));
}

TEST_F(Bench, NibLines) {
    tp.PaintNibLine(3, 4, 20, 9, 0x0000FF, 1, false);
    const auto got = Changed();
    EXPECT_TRUE(got.count({3, 4}));
    EXPECT_TRUE(got.count({20, 9}));
    EXPECT_EQ(At(3, 4).r, 255);
    EXPECT_EQ(At(3, 4).b, 0);
    for (auto [x, y] : got)
        EXPECT_LE(std::abs((y - 4) * 17 - (x - 3) * 5), 17) << x << "," << y; // on the segment
    Make(40, 40);
    tp.PaintNibLine(10, 20, 30, 20, 0, 4, false); // a 4-pixel nib: rows 18..21
    EXPECT_EQ(Changed(), Rect(8, 18, 31, 21));
    Make(40, 40);
    tp.PaintNibLine(10, 20, 30, 20, 0, 0, false); // no width: nothing (and no endless loop)
    EXPECT_TRUE(Changed().empty());
}

TEST_F(Bench, TwoPixelLineLandsOneRowUp) {
    tp.LockDIBBits(0);
    tp.PaintAALine2(5, 20, 30, 20, 0); // bottom-up row H - y: image row 19
    EXPECT_EQ(At(15, 19).r, 0);
    // The rows either side take 255 - g and g with g = (dx div 2) x 255 div dx = 122, each as
    // (old x (255 - c) + c x colour) div 256.
    EXPECT_EQ(At(15, 20).r, 255 * 122 / 256);
    EXPECT_EQ(At(15, 18).r, 255 * 133 / 256);
    EXPECT_EQ(At(4, 19).r, 255 * 128 / 256); // the end pixels at 127
    EXPECT_EQ(At(31, 19).r, 255 * 128 / 256);
    tp.UnlockDIBBits();
}

TEST_F(Bench, PenLines) {
    EXPECT_TRUE(tp.DrawPenLine(5, 5, 5, 5, 0, 4, 1, false)); // zero length, style 1: square block
    EXPECT_EQ(Changed(), Rect(4, 4, 7, 7));
    Make(40, 40);
    EXPECT_TRUE(tp.DrawPenLine(5, 10, 30, 10, 0, 1, -1, false)); // 1-pixel pen, end pixel left out
    EXPECT_EQ(Changed(), Rect(5, 10, 29, 10));
    Make(40, 40);
    EXPECT_TRUE(tp.DrawPenLine(5, 20, 30, 20, 0, 6, 0, false)); // geometric pen, round ends
    const auto b = Box(Changed());
    EXPECT_GE(b[3] - b[1] + 1, 5);
    EXPECT_LE(b[3] - b[1] + 1, 7);
    EXPECT_LT(b[0], 5);
}

// ---- polygons ---------------------------------------------------------------------------------

class PolygonBench : public Bench {
protected:
    void SetUp() override {
        Bench::SetUp();
        gdiplus::SetPresence(gdiplus::Presence::Present);
        gGdiPlusAvailable = true;
        ASSERT_TRUE(GdiplusStart(token_));
        tp.ColorToUse = 0;
    }
    void TearDown() override {
        GdiplusStop(token_);
        gGdiPlusAvailable = true;
        Bench::TearDown();
    }
    void Points(std::vector<ToolPoint> p) {
        tp.PolygonPoints = p;
        tp.PolygonPointCount = int32_t(p.size());
    }
    uintptr_t token_ = 0;
};

TEST_F(PolygonBench, Centroid) {
    Points({{10, 10}, {30, 10}, {30, 20}, {10, 20}});
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(tp.ComputePolygonCentroid(cx, cy));
    EXPECT_EQ(cx, 20);
    EXPECT_EQ(cy, 15);
    Points({{10, 20}, {10, 10}, {30, 10}, {30, 20}}); // the other winding
    ASSERT_TRUE(tp.ComputePolygonCentroid(cx, cy));
    EXPECT_EQ(cx, 20);
    EXPECT_EQ(cy, 15);
    Points({{0, 0}, {5, 5}, {10, 10}});
    EXPECT_FALSE(tp.ComputePolygonCentroid(cx, cy));
}

TEST_F(PolygonBench, FewerThanThreeVerticesDrawNothing) {
    Points({{1, 1}, {20, 20}});
    EXPECT_FALSE(tp.DrawPolygonPath(1, true));
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(renders, 0);
}

TEST_F(PolygonBench, GraphicsLibraryFillMovesVerticesOutward) {
    tp.GDIplusAvailable = true;
    Points({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    ASSERT_TRUE(tp.DrawPolygonPath(1, true)); // thickness 1: exactly on the vertices
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(At(20, 20).r, 0);
    EXPECT_NEAR(At(10, 20).r, 127, 3); // the edge runs along the pixels' middle
    EXPECT_EQ(At(9, 20).r, 255);
    Make(40, 40);
    ASSERT_TRUE(tp.DrawPolygonPath(3, true)); // 2 pixels along the ray away from the centroid
    EXPECT_EQ(At(10, 20).r, 0);
    EXPECT_NEAR(At(9, 20).r, 127, 3); // (10, 10) moved to (9, 9)
    EXPECT_EQ(At(8, 20).r, 255);
    EXPECT_EQ(tp.PolygonPoints[0].x, 10); // the vertex list itself is not changed
}

TEST_F(PolygonBench, GraphicsLibraryOpacity) {
    tp.GDIplusAvailable = true;
    tp.PolygonOpacity = 50; // alpha 128
    Points({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    ASSERT_TRUE(tp.DrawPolygonPath(1, true));
    EXPECT_NEAR(At(20, 20).r, 127, 2);
}

TEST_F(PolygonBench, StarFillModes) {
    // Every second point of a pentagon: a crossing outline whose centre alternate mode leaves empty.
    std::vector<ToolPoint> star;
    for (int k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        star.push_back(
            {int32_t(std::lround(20 + 17 * std::cos(a))), int32_t(std::lround(21 + 17 * std::sin(a)))});
    }
    Points(star);
    tp.GDIplusAvailable = true;
    ASSERT_TRUE(tp.DrawPolygonPath(1, true));
    EXPECT_EQ(At(20, 21).r, 255);
    Make(40, 40);
    tp.GDIplusAvailable = false; // the raster road: winding mode
    ASSERT_TRUE(tp.DrawPolygonPath(1, true));
    EXPECT_EQ(At(20, 21).r, 0);
}

TEST_F(PolygonBench, StandInAbsentTakesTheRasterRoad) {
    tp.GDIplusAvailable = true;
    gGdiPlusAvailable = false; // the library failed: the canvas's flag alone does not draw
    tp.PolygonOpacity = 50;    // no effect on the raster road
    Points({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    int busy = 0;
    tp.BusyPointer = [&](bool on) { busy += on ? 1 : -1; };
    ASSERT_TRUE(tp.DrawPolygonPath(1, true));
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(At(20, 20).r, 0);
    // The fill always gets an outline of at least 6 pixels: it reaches past the vertices.
    EXPECT_EQ(At(8, 20).r, 0);
}

TEST_F(PolygonBench, RasterOutlineWithoutAntialiasingIsAPlainStroke) {
    tp.AllowAntialiasing = false;
    Points({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    ASSERT_TRUE(tp.DrawPolygonPath(1, true)); // raised to 6
    for (int y = 8; y <= 12; ++y)
        EXPECT_EQ(At(20, y).r, 0) << y;
    std::set<uint8_t> values;
    for (auto [x, y] : Changed())
        values.insert(At(x, y).r);
    EXPECT_EQ(values, std::set<uint8_t>{0}); // no blended pixels
}

TEST_F(PolygonBench, RasterThickOutlineIsSmoothed) {
    Points({{10, 10}, {60, 12}, {40, 60}});
    Make(80, 80);
    ASSERT_TRUE(tp.DrawPolygonPath(9, false));
    EXPECT_EQ(At(35, 11).r, 0);   // on the first edge
    EXPECT_EQ(At(38, 30).r, 255); // inside, unfilled
    std::set<uint8_t> values;
    for (auto [x, y] : Changed())
        values.insert(At(x, y).r);
    EXPECT_GT(values.size(), 3u); // antialiased border rows
}

TEST_F(PolygonBench, CollinearVertices) {
    Points({{5, 5}, {15, 15}, {25, 25}});
    EXPECT_FALSE(tp.DrawPolygonPath(1, false)); // raster road refuses
    EXPECT_TRUE(Changed().empty());
    tp.GDIplusAvailable = true;
    EXPECT_FALSE(tp.DrawPolygonPath(1, true)); // filled needs the centroid
    EXPECT_TRUE(tp.DrawPolygonPath(1, false)); // the outline of the degenerate shape
    EXPECT_FALSE(Changed().empty());
}

} // namespace
