#include "viewport/tools/ToolArc.h"

#include "viewport/tools/ToolShapes_testkit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shapetest::At;
using shapetest::ShapeHost;

void Click(ucViewport &v, float x, float y, int16_t button = 1) {
    v.picDisp_MouseDown(button, 0, x, y);
    v.picDisp_MouseUp(button, 0, x, y);
}

// Changed pixels by their distance from (cx, cy), rounded: {min, max}; {-1, -1} when none.
std::pair<int, int> RadiusSpan(const ShapeHost &h, double cx, double cy) {
    int lo = -1, hi = -1;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (At(h.vp.DIB, x, y) != 0xFFFFFF) {
                const int d = int(std::lround(std::hypot(x - cx, y - cy)));
                lo = lo < 0 ? d : std::min(lo, d), hi = std::max(hi, d);
            }
    return {lo, hi};
}

TEST(ArcTool, ThreePressesPreviewMeasureAndDraw) {
    ShapeHost h(5);
    h.vp.setAllowAntialiasing(false);
    Click(h.vp, 40, 50);
    EXPECT_TRUE(h.vp.ArcInProgress());
    Click(h.vp, 80, 50);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 60, 70);
    // The circle through (40, 50), (80, 50) and (60, 70): centre (60, 50), radius 20 (view pixels).
    EXPECT_EQ(h.named("DispMeasureArc").last(), QStringLiteral("DispMeasureArc 40 50 80 50 60 50 20"));
    h.vp.picDisp_MouseMove(1, 0, 60, 60); // through (60, 60): centre (60, 35), radius 25
    EXPECT_EQ(h.named("DispMeasureArc").last(), QStringLiteral("DispMeasureArc 40 50 80 50 60 35 25"));
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0); // the preview is on the view only
    h.vp.picDisp_MouseUp(1, 0, 60, 70);
    EXPECT_FALSE(h.vp.ArcInProgress());
    EXPECT_EQ(h.undos(), 1);
    // The lower half only.
    EXPECT_NE(At(h.vp.DIB, 60, 70), 0xFFFFFF);
    EXPECT_EQ(h.changed(0, 0, 199, 48), 0);
    EXPECT_EQ(At(h.vp.DIB, 60, 30), 0xFFFFFF);
    const auto span = RadiusSpan(h, 60, 50);
    EXPECT_GE(span.first, 19);
    EXPECT_LE(span.second, 21);
}

TEST(ArcTool, CollinearThirdPointWaitsForAnother) {
    ShapeHost h(5);
    h.vp.setAllowAntialiasing(false);
    Click(h.vp, 40, 50);
    Click(h.vp, 80, 50);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 60, 50); // on the chord
    h.vp.picDisp_MouseMove(1, 0, 60, 70); // not followed
    h.vp.picDisp_MouseUp(1, 0, 60, 70);
    EXPECT_TRUE(h.named("DispMeasureArc").isEmpty());
    EXPECT_TRUE(h.vp.ArcInProgress());
    EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
    EXPECT_EQ(h.undos(), 0);
    Click(h.vp, 60, 30); // the upper half this time
    EXPECT_EQ(h.undos(), 1);
    EXPECT_EQ(h.changed(0, 52, 199, 149), 0);
    EXPECT_NE(At(h.vp.DIB, 60, 30), 0xFFFFFF);
}

TEST(ArcTool, RightReleaseAbandonsTheArc) {
    for (int placed : {1, 2}) {
        ShapeHost h(5);
        Click(h.vp, 40, 50);
        if (placed == 2)
            Click(h.vp, 80, 50);
        h.vp.picDisp_MouseUp(2, 0, 60, 60);
        EXPECT_FALSE(h.vp.ArcInProgress()) << placed;
        EXPECT_EQ(h.changed(0, 0, 199, 149), 0);
        EXPECT_EQ(h.undos(), 0);
    }
}

TEST(ArcTool, OwnRingsLieOnePixelOutForAThinPen) {
    // Without the library, a pen of 1 lies on radius r + 1; a pen of 3 on r - 1 .. r + 1: the dark
    // rows of the column through the centre (60, 50), radius 20.
    for (auto [size, lo, hi] : {std::tuple{1, 71, 71}, std::tuple{3, 69, 71}}) {
        ShapeHost h(5);
        h.vp.setBrushSize(size);
        Click(h.vp, 40, 50);
        Click(h.vp, 80, 50);
        Click(h.vp, 60, 70);
        for (int y = 60; y < 80; ++y)
            EXPECT_EQ((At(h.vp.DIB, 60, y) & 0xFF) < 128, y >= lo && y <= hi) << size << " row " << y;
        EXPECT_EQ(h.changed(0, 0, 199, 47), 0) << size;
        EXPECT_EQ(h.undos(), 1);
    }
}

TEST(ArcTool, RoundCapsOfTheOwnRingsOnlyForWidePens) {
    // A cap reaches past the end of the arc, above the chord line.
    for (auto [size, capped] : {std::pair{4, false}, std::pair{8, true}}) {
        ShapeHost h(5);
        h.vp.setBrushSize(size);
        h.vp.setArcType(1);
        Click(h.vp, 40, 50);
        Click(h.vp, 80, 50);
        Click(h.vp, 60, 70);
        EXPECT_EQ(h.changed(30, 0, 90, 46) > 0, capped) << size;
    }
}

TEST(ArcTool, LibraryArcCarriesTheOpacity) {
    ShapeHost h(5);
    h.useGdiplus();
    h.vp.setBrushSize(5);
    h.vp.setArcOpacity(50);
    Click(h.vp, 40, 50);
    Click(h.vp, 80, 50);
    Click(h.vp, 60, 70);
    EXPECT_NEAR(At(h.vp.DIB, 60, 70) & 0xFF, 127, 2);
    EXPECT_EQ(h.changed(0, 0, 199, 44), 0);
    EXPECT_EQ(h.undos(), 1);
}

TEST(ArcTool, WhiteArcWithThePenOnBlack) {
    ShapeHost h(5);
    h.load(200, 150, [](int32_t, int32_t) { return 0; });
    h.vp.setColorToUse(0xFFFFFF);
    h.vp.setAllowAntialiasing(false);
    h.vp.setBrushSize(3);
    Click(h.vp, 40, 50);
    Click(h.vp, 80, 50);
    Click(h.vp, 60, 70);
    EXPECT_EQ(At(h.vp.DIB, 60, 70), 0xFFFFFF);
    EXPECT_EQ(At(h.vp.DIB, 60, 60), 0);
    EXPECT_EQ(At(h.vp.DIB, 60, 30), 0);
}

TEST(ArcTool, MeasuresInViewPixelsAtZoom) {
    ShapeHost h(5);
    h.vp.setMagnify(4);
    h.vp.ViewportResize();
    Click(h.vp, 40, 80);
    Click(h.vp, 120, 80);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 80, 120);
    EXPECT_EQ(h.named("DispMeasureArc").last(), QStringLiteral("DispMeasureArc 40 80 120 80 80 80 40"));
    h.vp.picDisp_MouseUp(1, 0, 80, 120);
    // In the image: centre (20, 20), radius 10.
    EXPECT_NE(At(h.vp.DIB, 20, 31), 0xFFFFFF);
    EXPECT_EQ(h.changed(0, 0, 199, 18), 0);
}

TEST(ArcGeometry, LibrarySweepAndOwnRingAngles) {
    float start = 0, sweep = 0;
    ArcSweepDegrees(180, 90, 0, start, sweep); // clockwise angles: the third point at 90
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(sweep, 180.0f);
    ArcSweepDegrees(0, 270, 180, start, sweep);
    EXPECT_EQ(start, 180.0f);
    EXPECT_EQ(sweep, 180.0f);
    ArcSweepDegrees(10, 5, 350, start, sweep); // not between: the wrapping arc
    EXPECT_EQ(start, 350.0f);
    EXPECT_EQ(sweep, 20.0f);
    // A short arc above a chord: the third point near the chord, on the side away from the centre.
    float s = 0, e = 0;
    ArcRingAngles({40, 50}, {60, 45}, {80, 50}, {60, 90}, s, e);
    const float mid = (s + e) / 2;
    EXPECT_NEAR(std::sin(mid), -1.0, 0.01); // y downwards: the top of the circle
    EXPECT_LT(e - s, 3.1415927f);
}

TEST(ArcTool, LibraryRoundCapsForArcTypeOne) {
    // A round cap reaches above the chord line at the arc's ends; a flat end does not.
    for (int16_t type : {0, 1}) {
        ShapeHost h(5);
        h.useGdiplus();
        h.vp.setBrushSize(10);
        h.vp.setArcType(type);
        Click(h.vp, 40, 50);
        Click(h.vp, 80, 50);
        Click(h.vp, 60, 70);
        EXPECT_EQ(h.changed(25, 0, 95, 46) > 0, type == 1) << type;
    }
}

} // namespace

TEST(ArcTool, CentreOfThreePointsRoundsMidpointsHalvesToEven) {
    struct Case {
        float x0, y0, x1, y1, x2, y2;
        const char *measure;
    } cases[] = {
        {0, 0, 20, 0, 10, 10, "DispMeasureArc 0 0 20 0 10 0 10"},
        {0, 0, 10, 0, 5, 5, "DispMeasureArc 0 0 10 0 5 -1 5"},
    };
    for (const Case &c : cases) {
        ShapeHost h(5);
        Click(h.vp, c.x0, c.y0);
        Click(h.vp, c.x1, c.y1);
        h.clearEvents();
        h.vp.picDisp_MouseDown(1, 0, c.x2, c.y2);
        ASSERT_FALSE(h.named("DispMeasureArc").isEmpty()) << c.measure;
        EXPECT_EQ(h.named("DispMeasureArc").last(), QString::fromLatin1(c.measure));
    }
}
