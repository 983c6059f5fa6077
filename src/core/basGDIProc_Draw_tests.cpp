// Resampling, parallelograms and the antialiased shapes.
#include "core/basGDIProc_testkit.h"

using gdiptest::At;
using gdiptest::Rgba;
using gdiptest::Started;

TEST_F(Started, ResampleSizesAndModes) {
    clsDIB d;
    gdiptest::Make(d, 100, 50,
                   [](int x, int y) { return Rgba(uint8_t(x * 2), uint8_t(y * 5), uint8_t(x ^ y), 255); });
    clsDIB copy;
    gdiptest::Make(copy, 100, 50,
                   [](int x, int y) { return Rgba(uint8_t(x * 2), uint8_t(y * 5), uint8_t(x ^ y), 255); });
    ASSERT_TRUE(GdipResampleDIB(d, 200, 100, true, 0xFFFFFF, true, true));
    EXPECT_EQ(d.DIBWidth(), 200);
    EXPECT_EQ(d.DIBHeight(), 100);
    EXPECT_EQ(d.InfoHeader().biBitCount, 32);
    ASSERT_TRUE(GdipResampleDIB(copy, 200, 100, false, 0xFFFFFF, true, true));
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 200; x += 3) {
            const BGRA p = At(copy, x, y);
            ASSERT_EQ(p.r, uint8_t((x / 2) * 2));
            ASSERT_EQ(p.g, uint8_t((y / 2) * 5));
            ASSERT_EQ(p.b, uint8_t((x / 2) ^ (y / 2)));
        }
    clsDIB none;
    EXPECT_FALSE(GdipResampleDIB(none, 10, 10));
    EXPECT_FALSE(GdipResampleDIB(copy, 0, 10));
    EXPECT_EQ(copy.DIBWidth(), 200); // a failed resize keeps the pixels
}

TEST_F(Started, ResampleWithAlpha) {
    // Opaque: the copy road, drawn over the background colour.
    clsDIB opaque;
    gdiptest::Make(opaque, 10, 10, [](int, int) { return Rgba(10, 20, 30, 255); });
    ASSERT_TRUE(GdipResampleDIB(opaque, 5, 5, true, 0x0000FF, true, true));
    EXPECT_TRUE(gdiptest::Same(At(opaque, 2, 2), Rgba(10, 20, 30, 255)));
    // Partly transparent, fixed: straight colours, and the background under the clear pixels.
    clsDIB d;
    gdiptest::Make(d, 20, 10, [](int x, int y) {
        if (y < 2)
            return Rgba(0, 0, 0, 0);
        return x < 10 ? Rgba(200, 100, 50, 128) : Rgba(10, 250, 90, 255);
    });
    const BGRA topRow = At(d, 0, 0);
    ASSERT_TRUE(GdipResampleDIB(d, 20, 10, true, 0x00FF00, true, true)); // same size: no blur
    EXPECT_TRUE(gdiptest::Same(At(d, 3, 0), Rgba(0, 255, 0, 0)));
    const BGRA p = At(d, 3, 6);
    EXPECT_EQ(p.a, 128);
    EXPECT_NEAR(p.r, 200, 1);
    EXPECT_NEAR(p.g, 100, 1);
    EXPECT_TRUE(gdiptest::Same(At(d, 15, 6), Rgba(10, 250, 90, 255)));
    (void)topRow;
    // Not fixed: the colours stay premultiplied.
    clsDIB e;
    gdiptest::Make(e, 20, 10, [](int, int y) { return y < 2 ? Rgba(0, 0, 0, 0) : Rgba(200, 100, 50, 128); });
    ASSERT_TRUE(GdipResampleDIB(e, 20, 10, true, 0x00FF00, false, true));
    EXPECT_NEAR(At(e, 3, 6).r, 100, 1);
    // The source's memory is never left upside down, also when the resize fails.
    clsDIB f;
    gdiptest::Make(f, 8, 8, [](int, int y) { return y == 0 ? Rgba(255, 0, 0, 255) : Rgba(0, 0, 255, 100); });
    const auto before = gdiptest::Snapshot(f);
    EXPECT_FALSE(GdipResampleDIB(f, -4, 4, true, 0xFFFFFF, true, true));
    EXPECT_EQ(gdiptest::Snapshot(f), before);
}

TEST_F(Started, ParallelogramCornerLimits) {
    clsDIB src, dst;
    gdiptest::Make(src, 20, 20, [](int, int) { return Rgba(255, 0, 0, 255); });
    dst.CreateBlankDIB(60, 40, 32, 0xFFFFFF);
    // The upper-right corner 3 pixels right of the upper-left: drawn 7 wide.
    GdipDrawImageParallelogram(src, dst, 10, 5, 13, 5, 10, 30);
    int first = -1, last = -1;
    for (int x = 0; x < 60; ++x)
        if (At(dst, x, 15).a == 255 && At(dst, x, 15).g == 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 16);
    EXPECT_EQ(At(dst, 30, 15).a, 0); // the rest untouched
    // Negative corners become 0.
    clsDIB dst2;
    dst2.CreateBlankDIB(60, 40, 32, 0xFFFFFF);
    GdipDrawImageParallelogram(src, dst2, -5, -5, 20, -5, -5, 20);
    EXPECT_EQ(At(dst2, 0, 0).a, 255);
}

TEST(Shapes, ColourConversionAndGeometryHelpers) {
    EXPECT_EQ(ColorToARGB(0x0000FF, 0), 0x05FF0000u);   // red; opacity 0 gives alpha 5
    EXPECT_EQ(ColorToARGB(0xFF0000, 300), 0xFF0000FFu); // blue; above 255 gives 255
    EXPECT_EQ(ColorToARGB(0x123456, 128), 0x80563412u);
    EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(PointDistance({0, 0}, {1, 1}), 1);
    const gdi::POINT a = PointAlongLine({10, 10}, {20, 10}, 1), b = PointAlongLine({10, 10}, {20, 10}, 9);
    EXPECT_EQ(a.x, 11);
    EXPECT_EQ(b.x, 19);
    EXPECT_EQ(PointAlongLine({0, 0}, {3000, 0}, 2999).x, 2000);
    EXPECT_EQ(PointAlongLine({4, 4}, {4, 4}, 3).x, 4);
}

namespace {
// Columns of row y with any alpha.
std::pair<int, int> Span(clsDIB &d, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < d.DIBWidth(); ++x)
        if (At(d, x, y).a > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}
} // namespace

TEST_F(Started, LinesCapsAndOpacity) {
    clsDIB d;
    d.CreateBlankDIB(40, 20, 32, 0xFFFFFF);
    GdipDrawLineAA(d, 10, 5, 30, 5, 0, 0x000000, 0, 7, 7); // width 0 -> 1, opacity 0 -> 5, cap 7 -> round
    EXPECT_EQ(At(d, 20, 5).a, 5);
    EXPECT_EQ(At(d, 20, 4).a, 0);
    EXPECT_EQ(At(d, 20, 6).a, 0);
    clsDIB e;
    e.CreateBlankDIB(40, 20, 32, 0xFFFFFF);
    GdipDrawLineAA(e, 10, 10, 30, 10, 8, 0x0000FF, 255, 7, 1); // round start, square end
    EXPECT_GT(At(e, 7, 10).a, 200);                            // round reaches 4 back at the centre line
    EXPECT_EQ(At(e, 6, 7).a, 0);                               // but not in the corner
    EXPECT_EQ(At(e, 33, 7).a, 255);                            // the square cap fills its corner
    EXPECT_EQ(At(e, 20, 10).r, 255);
    EXPECT_EQ(At(e, 20, 10).b, 0);
}

TEST_F(Started, PolylinesAndGradientLines) {
    clsDIB d;
    d.CreateBlankDIB(40, 40, 32, 0xFFFFFF);
    GdipDrawPolylineAA(d, {{5, 5}}, 3, 0, 255);
    EXPECT_EQ(Span(d, 5).first, -1); // one point: nothing
    GdipDrawPolylineAA(d, {{5, 5}, {30, 5}, {30, 30}}, 3, 0, 255);
    EXPECT_EQ(At(d, 15, 5).a, 255);
    EXPECT_EQ(At(d, 30, 20).a, 255);
    EXPECT_EQ(At(d, 15, 20).a, 0);
    clsDIB g;
    g.CreateBlankDIB(40, 10, 32, 0xFFFFFF);
    GdipDrawGradientLineAA(g, 10, 5, 20, 5, 0x0000FF, 0xFF0000, 1, 255);
    EXPECT_EQ(Span(g, 5), std::make_pair(11, 19)); // drawn from 11 to 19: the ends at those pixels' centres
    EXPECT_NEAR(At(g, 11, 5).a, 128, 2);
    EXPECT_GT(At(g, 12, 5).r, At(g, 12, 5).b); // red at the start
    EXPECT_GT(At(g, 18, 5).b, At(g, 18, 5).r); // blue at the end
}

TEST_F(Started, RectanglesEllipsesAndTheRadialGradient) {
    clsDIB d;
    d.CreateBlankDIB(30, 30, 32, 0xFFFFFF);
    GdipFillEllipseGradient(d, 0, 0, 9, 9, 0x0000FF, 255); // a 10 x 10 ellipse
    clsDIB e;
    e.CreateBlankDIB(30, 30, 32, 0xFFFFFF);
    GdipDrawEllipseAA(e, 0, 0, 9, 9, 1, 0, 255, false); // a 9 x 9 one (about centres 0 and 9)
    EXPECT_EQ(Span(e, 5), std::make_pair(0, 9));
    EXPECT_GT(At(e, 0, 4).a, 100);
    EXPECT_EQ(At(e, 10, 5).a, 0);
    // The gradient: opaque red at the centre fading out, red and blue not exchanged at the rim.
    const BGRA centre = At(d, 5, 5);
    EXPECT_GT(centre.a, 200);
    EXPECT_GT(centre.r, 250);
    for (int x = 6; x <= 9; ++x) {
        const BGRA p = At(d, x, 5);
        EXPECT_NEAR(p.g, p.b, 1) << x; // red over white: green and blue fall together
    }
    EXPECT_LT(At(d, 9, 5).a, At(d, 7, 5).a);
    clsDIB r;
    r.CreateBlankDIB(30, 30, 32, 0xFFFFFF);
    GdipDrawRectangleAA(r, 5, 5, 20, 15, 1, 0, 255, true);
    EXPECT_EQ(At(r, 10, 10).a, 255);
    EXPECT_NEAR(At(r, 5, 10).a, 128, 2); // the fill's edges lie on pixel centres
    clsDIB o;
    o.CreateBlankDIB(30, 30, 32, 0xFFFFFF);
    GdipDrawRectangleAA(o, 5, 5, 20, 15, 2, 0, 255, false);
    EXPECT_EQ(At(o, 10, 10).a, 0);
    EXPECT_EQ(At(o, 5, 10).a, 255);
}

TEST_F(Started, TurnedEllipses) {
    for (double angle : {0.0, 90.0}) {
        clsDIB d;
        d.CreateBlankDIB(60, 60, 32, 0xFFFFFF);
        // The segment (10, 20)-(30, 40): its midpoint (20, 30); an ellipse 30 wide, 10 high.
        GdipDrawRotatedEllipseAA(d, 10, 20, 30, 40, angle, 10, 30, 1, 0, 255, true);
        EXPECT_EQ(At(d, 20, 30).a, 255) << angle;
        if (angle == 0) {
            EXPECT_EQ(At(d, 32, 30).a, 255);
            EXPECT_EQ(At(d, 20, 40).a, 0);
        } else { // the width runs vertically
            EXPECT_EQ(At(d, 32, 30).a, 0);
            EXPECT_EQ(At(d, 20, 42).a, 255);
        }
        clsDIB g;
        g.CreateBlankDIB(60, 60, 32, 0xFFFFFF);
        GdipFillRotatedEllipseGradient(g, 10, 20, 30, 40, angle, 10, 30, 1, 0x00FF00, 255);
        EXPECT_GT(At(g, 20, 30).a, 200) << angle;
        EXPECT_EQ(At(g, 20, 30).g, 255);
    }
}

TEST_F(Started, PolygonsBeziersArcs) {
    const std::vector<gdi::POINT> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    clsDIB alt, wind;
    alt.CreateBlankDIB(41, 41, 32, 0xFFFFFF);
    wind.CreateBlankDIB(41, 41, 32, 0xFFFFFF);
    GdipDrawPolygonAA(alt, star, 5, 1, 0, 255, true, 0);
    GdipDrawPolygonAA(wind, star, 5, 1, 0, 255, true, 1);
    EXPECT_EQ(At(alt, 20, 20).a, 0); // the centre of a star is outside with alternate filling
    EXPECT_EQ(At(wind, 20, 20).a, 255);
    GdipDrawPolygonAA(alt, star, 99, 1, 0, 255, false, 0); // a count beyond the points: only the points
    clsDIB b;
    b.CreateBlankDIB(40, 40, 32, 0xFFFFFF);
    GdipDrawBezierAA(b, 4, 0, 255, 5, 20, 15, 0, 25, 40, 35, 20, 1);
    EXPECT_GT(At(b, 20, 20).a, 100);
    EXPECT_EQ(At(b, 3, 20).a, 0); // flat caps
    clsDIB fb;
    fb.CreateBlankDIB(40, 40, 32, 0xFFFFFF);
    GdipFillBezierAA(fb, 0, 255, 5, 30, 10, 0, 30, 0, 35, 30);
    EXPECT_EQ(At(fb, 20, 20).a, 255);
    clsDIB a;
    a.CreateBlankDIB(40, 40, 32, 0xFFFFFF);
    GdipDrawArcAA(a, 3, 0, 255, 5, 5, 30, 30, 0.0f, 90.0f, 2); // from 3 o'clock to 6 o'clock, clockwise
    EXPECT_EQ(At(a, 35, 20).a, 255);
    EXPECT_EQ(At(a, 20, 35).a, 255);
    EXPECT_EQ(At(a, 5, 20).a, 0);
    EXPECT_EQ(At(a, 20, 5).a, 0);
}

TEST_F(Started, RingLeavesTheAlphaBytes) {
    clsDIB d;
    d.CreateBlankDIB(30, 30, 32, 0x00FF00); // alpha bytes all 0
    GdipDrawEllipseOnDIB(d, 2, 2, 27, 27, 2, 0x0000FF);
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    bool changed = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(v(x, y).a, 0);
            changed = changed || v(x, y).r != 0;
        }
    EXPECT_TRUE(changed);
    const BGRA ring = At(d, 2, 15); // on the outline: the pen colour (blended with the key colour)
    EXPECT_GT(ring.r, 150);
    EXPECT_TRUE(gdiptest::Same(At(d, 15, 15), Rgba(0, 255, 0, 0))); // inside untouched
    EXPECT_TRUE(gdiptest::Same(At(d, 0, 0), Rgba(0, 255, 0, 0)));
}

namespace {
// FNV-1a over the image's pixels, top row first, whatever the row order in memory.
uint64_t ImageChecksum(clsDIB &d) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < d.DIBHeight(); ++y)
        for (int x = 0; x < d.DIBWidth(); ++x) {
            const BGRA p = At(d, x, y);
            for (uint8_t v : {p.b, p.g, p.r, p.a})
                h = (h ^ v) * 1099511628211ull;
        }
    return h;
}
} // namespace

TEST_F(Started, ResamplePinnedOnBothRowOrders) {
    // Opaque (alpha 255, and alpha 0 as a 24-bit picture copied into 32 bits leaves it), and with
    // alpha, fixed or not; reduced and enlarged. Bottom-up and top-down memory give the same image.
    struct Case {
        int alpha; // 255, 0, or -1 for a varying alpha
        int w, h;
        bool fix;
        uint64_t sum;
    };
    const Case cases[] = {
        {255, 23, 11, true, 12383759543352121606ull}, {255, 160, 90, true, 14595761148450733203ull},
        {0, 23, 11, true, 12383759543352121606ull},   {-1, 23, 11, true, 8471621989786826218ull},
        {-1, 160, 90, false, 4959828177029663771ull},
    };
    for (const Case &c : cases)
        for (bool bottomUp : {true, false}) {
            clsDIB d;
            ASSERT_TRUE(d.CreateBlankDIB(67, 41, 32, 0xFFFFFF, bottomUp));
            for (int y = 0; y < 41; ++y)
                for (int x = 0; x < 67; ++x) {
                    const uint8_t a = c.alpha >= 0 ? uint8_t(c.alpha) : uint8_t((x * 37 + y * 11) % 256);
                    gdiptest::Set(d, x, y,
                                  Rgba(uint8_t(x * 7 + y), uint8_t(x ^ (y * 3)), uint8_t(y * 13 - x), a));
                }
            ASSERT_TRUE(GdipResampleDIB(d, c.w, c.h, true, 0x336699, c.fix, true));
            EXPECT_EQ(ImageChecksum(d), c.sum) << c.alpha << " " << c.w << " " << bottomUp;
        }
}
