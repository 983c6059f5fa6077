/*
 * Exercises the polygon tool by simulated clicks, moves and releases on a small canvas, first for
 * figures placed by hand and then for regular polygons placed by one press. Each case reads the
 * recorded vertices, the painted pixels and the named events, and several also check that
 * ScratchDIB is freed. An undo event stands for a painted figure; the gradient types must send
 * their own event and leave the image unpainted.
 */
#include "viewport/tools/ToolPolygon.h"

#include "viewport/tools/ToolDrawing_testkit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vptest::At;
using vptest::DrawHost;

// Selects the polygon tool with the given type and pen width. The graphics library is off unless a
// case turns it on, so plain figures come out fully opaque.
struct PolygonHost : DrawHost {
    explicit PolygonHost(int16_t type, int32_t size = 1) : DrawHost(3) {
        vp.setPolygonOperationType(type);
        vp.setBrushSize(size);
        gdiplus(false);
    }
    void clicks(std::initializer_list<std::pair<float, float>> pts) {
        // Each pair is a complete click, so the release logic runs after every vertex.
        for (const auto &[x, y] : pts)
            click(x, y);
    }
    std::vector<std::pair<int, int>> vertices() {
        std::vector<std::pair<int, int>> out;
        // Goes by the count, since the vector itself may hold entries that no longer belong to the
        // figure.
        for (int32_t i = 0; i < px().PolygonPointCount; ++i)
            out.emplace_back(px().PolygonPoints[size_t(i)].x, px().PolygonPoints[size_t(i)].y);
        return out;
    }
};

using Vertices = std::vector<std::pair<int, int>>;

TEST(ToolPolygon, ThreeClicksMakeAParallelogram) {
    PolygonHost h(0);
    h.clearEvents();
    h.clicks({{10, 10}, {60, 10}, {80, 40}});
    // Three clicks give five entries: the release point of the third click repeats (80, 40), and
    // the corner follows as (10 + 80 - 60, 10 + 40 - 10) = (30, 40).
    EXPECT_EQ(h.vertices(), (Vertices{{10, 10}, {60, 10}, {80, 40}, {80, 40}, {30, 40}}));
    EXPECT_FALSE(h.vp.PolygonInProgress());
    EXPECT_GT(h.painted(34, 9, 36, 11), 0);  // top edge
    EXPECT_GT(h.painted(54, 39, 56, 41), 0); // bottom edge, to the fourth corner
    // The left edge runs from (30, 40) to (10, 10) and passes column 20 at row 25.
    EXPECT_GT(h.painted(19, 25, 21, 25), 0); // left edge, from the fourth corner back
    EXPECT_EQ(h.painted(35, 20, 55, 30), 0); // inside
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
    // One for each press.
    EXPECT_EQ(h.named("DispMeasureClear").size(), 3);
    EXPECT_EQ(h.vp.ScratchDIB.DIBhDIB(), 0u);
}

// The three points share row 10, so the third release finds no area. The figure keeps its vertices
// and waits for more input.
TEST(ToolPolygon, ParallelogramWithACollinearThirdPointStaysOpen) {
    PolygonHost h(1);
    h.clicks({{10, 10}, {60, 10}, {90, 10}});
    EXPECT_TRUE(h.vp.PolygonInProgress());
    EXPECT_EQ(h.px().PolygonPointCount, 3);
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
}

TEST(ToolPolygon, RightReleaseClosesAFilledPolygonOverTheImageOfTheFirstClick) {
    PolygonHost h(5);
    h.clicks({{20, 20}, {100, 20}, {100, 90}});
    h.clearEvents();
    h.vp.picDisp_MouseDown(2, 0, 20, 90); // a polygon's right press does nothing
    // The vertex is taken at the release, so the press must leave the count alone.
    EXPECT_EQ(h.px().PolygonPointCount, 3);
    h.vp.picDisp_MouseUp(2, 0, 20, 90);
    // The release point (20, 90) is far from (100, 90) and becomes the fourth vertex, which makes
    // a rectangle.
    EXPECT_EQ(h.vertices(), (Vertices{{20, 20}, {100, 20}, {100, 90}, {20, 90}}));
    EXPECT_EQ(At(h.vp.DIB, 60, 55), 0);
    EXPECT_EQ(h.painted(110, 0, 199, 149), 0);
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
    EXPECT_FALSE(h.vp.PolygonInProgress());
}

TEST(ToolPolygon, TranslucentFigureShowsNoneOfTheEdgesDrawnWhileItWasPlaced) {
    PolygonHost h(5);
    h.gdiplus(true);
    h.vp.setPolygonOpacity(50);
    h.clicks({{20, 20}, {100, 20}, {100, 90}});
    // While the figure is being placed its edges ignore the opacity setting.
    EXPECT_EQ(At(h.vp.DIB, 60, 20), 0); // the placed edge, opaque
    h.vp.picDisp_MouseUp(2, 0, 20, 90);
    EXPECT_NEAR(At(h.vp.DIB, 60, 55) & 0xFF, 127, 2);
    // Had the edge stayed in the image, black under a half-covering black fill would still read 0.
    EXPECT_GT(At(h.vp.DIB, 60, 20) & 0xFF, 100); // the edge is gone under the translucent fill
}

TEST(ToolPolygon, ClickNearTheLastOneAddsNothing) {
    PolygonHost h(4, 3); // tolerance 5 pixels in x and in y
    // (24, 23) is 4 and 3 pixels away from the first vertex, both below the limit of 5, so it is
    // dropped.
    h.clicks({{20, 20}, {24, 23}});
    EXPECT_EQ(h.px().PolygonPointCount, 1);
    // (25, 20) is exactly 5 away in x and counts as new; (28, 24) is then 3 and 4 away from it and
    // is dropped.
    h.clicks({{25, 20}, {28, 24}});
    EXPECT_EQ(h.vertices(), (Vertices{{20, 20}, {25, 20}}));
    // The closing release keeps the same distance from the last vertex.
    h.click(60, 80);
    // Only 3 pixels away in each direction, so the figure closes on the vertices it has.
    h.vp.picDisp_MouseUp(2, 0, 63, 83);
    EXPECT_EQ(h.vertices(), (Vertices{{20, 20}, {25, 20}, {60, 80}}));
}

TEST(ToolPolygon, DegenerateClosingAbandonsTheFigure) {
    // A right release with only the starting vertex; a right click on the second vertex.
    for (bool second : {false, true}) {
        PolygonHost h(4);
        h.click(20, 20);
        if (second)
            h.click(80, 80);
        // With one vertex no edge exists yet, and the comparison with -1 passes for any count.
        EXPECT_GT(h.paintedAll(), second ? 0 : -1);
        h.clearEvents();
        h.vp.picDisp_MouseDown(2, 0, 80, 80);
        // With two vertices the release falls on the second one, which counts as lying on their
        // line.
        h.vp.picDisp_MouseUp(2, 0, 80, 80);
        EXPECT_FALSE(h.vp.PolygonInProgress()) << second;
        EXPECT_EQ(h.paintedAll(), 0) << second; // the edge drawn so far is gone
        EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty()) << second;
    }
}

// Three vertices pass the test for too few points, so the failure comes from the drawing itself.
// The restored image and the freed copy show that the failure path cleans up as well.
TEST(ToolPolygon, FigureThatCannotBeRenderedLeavesTheImageAsBefore) {
    PolygonHost h(5); // filled, and all vertices on one line: no area to fill
    h.clicks({{20, 20}, {60, 20}, {100, 20}});
    // Shows that edges were in the image beforehand, so the zero further down means they were
    // removed.
    EXPECT_GT(h.paintedAll(), 0);
    h.clearEvents();
    h.vp.picDisp_MouseUp(2, 0, 140, 20);
    EXPECT_EQ(h.paintedAll(), 0);
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
    EXPECT_FALSE(h.vp.PolygonInProgress());
    EXPECT_EQ(h.vp.ScratchDIB.DIBhDIB(), 0u);
}

TEST(ToolPolygon, ReleaseAfterADoubleClickClosesWithoutARepeatedVertex) {
    PolygonHost h(4);
    h.clicks({{20, 20}, {100, 20}});
    h.clearEvents();
    // The order of a double click: press, release, double click, release. The first pair places
    // (60, 90); the last release falls on the same spot and closes the figure without adding it
    // again.
    h.vp.picDisp_MouseDown(1, 0, 60, 90);
    h.vp.picDisp_MouseUp(1, 0, 60, 90);
    h.vp.picDisp_DblClick();
    h.vp.picDisp_MouseUp(1, 0, 60, 90);
    EXPECT_EQ(h.vertices(), (Vertices{{20, 20}, {100, 20}, {60, 90}}));
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
    EXPECT_FALSE(h.vp.PolygonInProgress());
}

TEST(ToolPolygon, ClicksRecordAtMostAThousandVertices) {
    PolygonHost h(4);
    // The column jumps between 20 and 150 with each click, so no click is near the one before and
    // each would count as a vertex.
    for (int i = 0; i < 1005; ++i)
        h.click(i % 2 ? 150.0f : 20.0f, float(20 + (i / 2) % 100));
    EXPECT_EQ(h.px().PolygonPointCount, 1000);
    h.vp.picDisp_MouseUp(2, 0, 90, 140);
    // The closing release is not bound by the limit on clicks and adds the point at index 1000.
    EXPECT_EQ(h.px().PolygonPointCount, 1001);
    EXPECT_EQ(h.px().PolygonPoints[1000].y, 140);
}

TEST(ToolPolygon, MovesMeasureTheEdgeAndSquareItWithAModifier) {
    PolygonHost h(4);
    h.click(50, 100);
    h.clearEvents();
    // The pointer is 100 right and 58 up, about 30 degrees, which is neither horizontal nor
    // vertical. The band goes to 45 degrees and its end to row 100 - 100 = 0.
    h.vp.picDisp_MouseMove(0, 1, 150, 42);
    // Now 10 left and 57 up, close enough to vertical for the column to be held at 50.
    h.vp.picDisp_MouseMove(0, 1, 40, 43);
    EXPECT_EQ(h.named("DispMeasureLine"), (QStringList{QStringLiteral("DispMeasureLine 50 100 150 0 45"),
                                                       QStringLiteral("DispMeasureLine 50 100 50 43 90")}));
    h.click(90, 100);
    h.clearEvents();
    h.vp.picDisp_MouseMove(0, 0, 130, 100);
    // The pointer carries straight on from the first edge, which measures as 180 degrees at the
    // vertex.
    EXPECT_EQ(h.named("DispMeasurePolygonLine"),
              QStringList{QStringLiteral("DispMeasurePolygonLine 40 180")});
    EXPECT_TRUE(h.named("DispMeasureLine").isEmpty());
    h.clearEvents();
    h.vp.picDisp_MouseMove(0, 0, 130, 140);
    h.vp.picDisp_MouseMove(0, 0, 130, 60);
    const QStringList m = h.named("DispMeasurePolygonLine");
    ASSERT_EQ(m.size(), 2);
    // Part 2 of the event is the angle. The two pointers mirror each other across the first edge,
    // so the size is equal and the sign differs; which side is positive is left open.
    const double a = m[0].section(u' ', 2).toDouble(), b = m[1].section(u' ', 2).toDouble();
    EXPECT_EQ(std::abs(a), 135);
    EXPECT_EQ(a, -b);
}

TEST(ToolPolygon, BandGoesInTheOuterBorder) {
    PolygonHost h(4);
    h.click(50, 50);
    h.vp.picDisp_MouseMove(0, 0, 120, 50);
    int dark = 0;
    for (int x = 55; x <= 115; ++x)
        dark += h.shown(x, 50) != 0xFFFFFF;
    // The band may be dotted, so only some of its 61 columns have to be dark.
    EXPECT_GT(dark, 10);
    // Row 1 is outside the area in which the band is shown, so the band must vanish without
    // leaving marks.
    h.vp.picDisp_MouseMove(0, 0, 120, 1);
    for (int x = 55; x <= 115; ++x)
        EXPECT_EQ(h.shown(x, 50), 0xFFFFFF) << x;
}

TEST(ToolPolygon, GradientFiguresGoToTheHostInAMarginedRectangle) {
    struct Case {
        int16_t type;
        int32_t size;
        std::initializer_list<std::pair<float, float>> clicks;
        // Parallelograms finish on their third click; only the free polygon needs a right release.
        bool rightClose;
        const char *event;
    };
    // For the second case the margin is 30 / 2 + 10 = 25 and the fourth corner (70, 100), so the
    // box 50 to 170 by 40 to 100 grows to 25, 15, 195, 125. In the third the box starts at 10 and
    // ends at column 190, so the left, top and right sides are cut to 0, 0 and 199.
    const Case cases[] = {
        // a polygon gets 10 pixels of margin whatever its width
        {6, 30, {{50, 40}, {150, 40}, {100, 120}}, true, "NotifyToGetGradientPolygon 40 30 160 130"},
        // a parallelogram half the width more, held inside the image
        {3, 30, {{50, 40}, {150, 40}, {170, 100}}, false, "NotifyToGetGradientPolygon 25 15 195 125"},
        {2, 30, {{10, 10}, {150, 10}, {190, 100}}, false, "NotifyToGetGradientPolygon 0 0 199 125"},
    };
    for (const Case &c : cases) {
        PolygonHost h(c.type, c.size);
        h.clicks(c.clicks);
        if (c.rightClose)
            h.vp.picDisp_MouseUp(2, 0, c.clicks.end()[-1].first, c.clicks.end()[-1].second);
        // Comparing the whole list also shows that the event is sent exactly once.
        EXPECT_EQ(h.named("NotifyToGetGradientPolygon"), QStringList{QString::fromLatin1(c.event)});
        EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty()) << c.event;
        EXPECT_EQ(h.paintedAll(), 0) << c.event; // the image is as before the figure
        EXPECT_EQ(h.vp.ScratchDIB.DIBhDIB(), 0u);
        // The region holds the image, the mask the figure in black.
        const QStringList v = QString::fromLatin1(c.event).split(u' ');
        const int32_t x1 = v[1].toInt(), y1 = v[2].toInt(), x2 = v[3].toInt(), y2 = v[4].toInt();
        // The event's corners are both inside the area, hence the added 1.
        EXPECT_EQ(h.vp.DIBmask.DIBWidth(), x2 - x1 + 1);
        EXPECT_EQ(h.vp.DIBmask.DIBHeight(), y2 - y1 + 1);
        EXPECT_EQ(h.vp.DIBregion.DIBWidth(), x2 - x1 + 1);
        int black = 0;
        for (int y = 0; y < h.vp.DIBmask.DIBHeight(); ++y)
            for (int x = 0; x < h.vp.DIBmask.DIBWidth(); ++x)
                black += At(h.vp.DIBmask, x, y) == 0;
        EXPECT_GT(black, 100) << c.event;
        EXPECT_EQ(At(h.vp.DIBregion, 5, 5), 0xFFFFFF);
    }
}

// An unfilled figure with a pen of 1 is the case in which DIBsnap is filled too. It must match the
// mask in size, as both are cut from the same rectangle.
TEST(ToolPolygon, OnePixelGradientOutlineAlsoHandsOverAWiderMask) {
    PolygonHost h(6, 1);
    h.clicks({{50, 40}, {150, 40}, {100, 120}});
    h.vp.picDisp_MouseUp(2, 0, 100, 120);
    ASSERT_EQ(h.named("NotifyToGetGradientPolygon").size(), 1);
    EXPECT_EQ(h.vp.DIBsnap.DIBWidth(), h.vp.DIBmask.DIBWidth());
    EXPECT_EQ(h.vp.DIBsnap.DIBHeight(), h.vp.DIBmask.DIBHeight());
}

// ---- regular polygons and stars ----------------------------------------------------------------------

struct RegularHost : PolygonHost {
    // Draw method 1 makes a press alone place the figure, centred on the pressed pixel.
    explicit RegularHost(int16_t type, int32_t size = 1) : PolygonHost(type, size) {
        vp.setPolygonDrawMethod(1);
    }
};

TEST(ToolPolygon, OneClickPlacesARegularPolygon) {
    RegularHost h(5);
    h.gdiplus(true);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 100, 100);
    // The vertices lie 48 from the centre: (100, 148) straight below, then 24 above the centre and
    // 41.6 to either side, rounded to columns 58 and 142.
    EXPECT_EQ(h.vertices(), (Vertices{{100, 148}, {58, 76}, {142, 76}}));
    EXPECT_EQ(At(h.vp.DIB, 100, 100), 0);
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
    // The figure was finished by the press; the release must not add a second undo step.
    h.vp.picDisp_MouseUp(1, 0, 100, 100);
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
    EXPECT_FALSE(h.vp.PolygonInProgress());
}

TEST(ToolPolygon, StarAlternatesItsRadii) {
    RegularHost h(5);
    h.gdiplus(true);
    h.vp.setPolygonNumPoints(5);
    h.vp.setPolygonConcaveFactor(0.6f); // 0.3 for five points
    h.vp.picDisp_MouseDown(1, 0, 100, 75);
    const Vertices v = h.vertices();
    // Five points give ten vertices, as inner and outer ones take turns.
    ASSERT_EQ(v.size(), 10u);
    // The outer radius of 50 times 0.3 is 15; less 2 that leaves 13, so the row is 75 + 13 = 88.
    EXPECT_EQ(v[0], (std::pair<int, int>{100, 88})); // inner radius 15, less 2
    // Rounding both coordinates can move a vertex by up to about 0.71 pixels, which the tolerance
    // of 0.8 covers.
    EXPECT_NEAR(std::hypot(v[1].first - 100, v[1].second - 75), 48, 0.8);
}

TEST(ToolPolygon, RingWithoutTheGraphicsLibraryIsTwoPixelsWiderThanThePen) {
    for (int32_t size : {1, 5}) {
        RegularHost h(4, size);
        h.vp.setPolygonNumPoints(4); // a diamond: vertices straight left and right of the centre
        h.vp.picDisp_MouseDown(1, 0, 100, 75);
        // A pen of 1 gives a ring 2 wide and a pen of 5 one 7 wide. For 5, columns 50 and 56 must
        // be black and 58 white; column 57, right at the inner edge, is left unchecked.
        const int32_t w = size < 2 ? 2 : size + 2;
        EXPECT_EQ(At(h.vp.DIB, 100 - 50, 75), 0) << size;
        EXPECT_EQ(At(h.vp.DIB, 100 - 50 + w - 1, 75), 0) << size;
        EXPECT_EQ(At(h.vp.DIB, 100 - 50 + w + 1, 75), 0xFFFFFF) << size;
        EXPECT_EQ(At(h.vp.DIB, 100, 75), 0xFFFFFF) << size;
    }
}

TEST(ToolPolygon, OpacityAppliesOnlyThroughTheGraphicsLibrary) {
    for (bool gdip : {true, false}) {
        RegularHost h(5);
        h.gdiplus(gdip);
        h.vp.setPolygonOpacity(50);
        h.vp.picDisp_MouseDown(1, 0, 100, 75);
        // The region fill used without the library has no alpha, so the figure is solid black
        // whatever the setting.
        EXPECT_NEAR(At(h.vp.DIB, 100, 75) & 0xFF, gdip ? 127 : 0, 1) << gdip;
    }
}

TEST(ToolPolygon, GradientRegularPolygonNearTheEdgeGetsAClampedRectangle) {
    RegularHost h(7);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    // The filled figure reaches 43 to the side and 50 down from (20, 20), and the margin for a pen
    // of 1 is 10: 20 + 43 + 10 = 73 and 20 + 50 + 10 = 80. Left and top fall below zero and are
    // held at 0.
    EXPECT_EQ(h.named("NotifyToGetGradientPolygon"),
              QStringList{QStringLiteral("NotifyToGetGradientPolygon 0 0 73 80")});
    EXPECT_EQ(h.paintedAll(), 0);
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
}

} // namespace
