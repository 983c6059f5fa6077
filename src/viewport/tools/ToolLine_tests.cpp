/*
 * Drives the line tool through the viewport's mouse handlers and checks what it leaves behind:
 * pixels in the image (vp.DIB), pixels on the display (shown), and the notifications recorded by
 * name. Tests usually build a fresh LineHost, set type, width, opacity or zoom, and then drag.
 * Those that count notifications call clearEvents after the setup, so that only the drag's own are
 * seen. Tests of the band turn the event loop after a move, while tests of the finished line go
 * straight on to the release.
 */
#include "viewport/tools/ToolLine.h"

#include "viewport/tools/ToolDrawing_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::DrawHost;

// Starts with type 9 and the graphics library switched off, so a test that depends on the library
// has to call gdiplus(true) itself, after construction.
struct LineHost : DrawHost {
    explicit LineHost(int16_t type = 9) : DrawHost(4) {
        vp.setLineType(type);
        gdiplus(false);
    }
    // A motion of the drag, and the event loop's turn after it, in which the band follows.
    void moveTo(float x, float y) {
        vp.picDisp_MouseMove(1, 0, x, y);
        QCoreApplication::processEvents();
    }
    // A press, one move and the release.
    void line(float x1, float y1, float x2, float y2, int16_t shift = 0) {
        // The event loop gets no turn between the move and the release, so the release has to
        // finish the line without the band having caught up.
        vp.picDisp_MouseDown(1, shift, x1, y1);
        vp.picDisp_MouseMove(1, shift, x2, y2);
        vp.picDisp_MouseUp(1, shift, x2, y2);
    }
};

TEST(ToolLine, DragDrawsTheLineAndReportsItsMeasure) {
    LineHost h;
    h.clearEvents();
    h.line(20, 30, 60, 30);
    for (int x = 20; x <= 60; ++x)
        EXPECT_EQ(At(h.vp.DIB, x, 30), 0) << x;
    // Columns 20 to 60 with both ends included make 41. As the loop above has already found 41
    // dark pixels in row 30, an equal total proves that nothing was painted elsewhere.
    EXPECT_EQ(h.paintedAll(), 41);
    EXPECT_EQ(h.named("DispMeasureLine"), QStringList{QStringLiteral("DispMeasureLine 20 30 60 30 0")});
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
    EXPECT_FALSE(h.engine->StrokeInProgress);
}

TEST(ToolLine, ZoomedPointsLandOnTheirCells) {
    LineHost h;
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    // At zoom 2 a view value is halved and its fraction dropped: 41 gives 20, 121 gives 60, and
    // both 61 and 61.4 give 30. The line is therefore level, and the count below is still 41
    // because it is taken in image pixels.
    h.line(41, 61, 121, 61.4f); // cells (20, 30) and (60, 30)
    EXPECT_EQ(At(h.vp.DIB, 20, 30), 0);
    EXPECT_EQ(At(h.vp.DIB, 60, 30), 0);
    EXPECT_EQ(h.paintedAll(), 41);
}

TEST(ToolLine, ModifierSquaresTheBandAndTheLine) {
    struct Case {
        float x, y;
        const char *measure;
        int ex, ey; // a pixel of the drawn line past its middle
    };
    // Snapping keeps one coordinate of the pointer and derives the other. For the diagonal, x goes
    // from 50 to 150, so y must also change by 100 and ends at 0 instead of the pointer's 42. The
    // check pixel (140, 10) lies 90 along both axes. For the vertical, y stays 45 and x returns to
    // 50.
    const Case cases[] = {
        {150, 64, "DispMeasureLine 50 100 150 100 0", 140, 100}, // 20 degrees: horizontal
        {150, 42, "DispMeasureLine 50 100 150 0 45", 140, 10},   // 30 degrees: diagonal
        {70, 45, "DispMeasureLine 50 100 50 45 90", 50, 50},     // 70 degrees: vertical
    };
    for (const Case &c : cases) {
        LineHost h;
        h.clearEvents();
        h.line(50, 100, c.x, c.y, 1);
        EXPECT_EQ(h.named("DispMeasureLine"), QStringList{QString::fromLatin1(c.measure)}) << c.measure;
        EXPECT_NE(At(h.vp.DIB, c.ex, c.ey), 0xFFFFFF) << c.measure;
    }
    // The same drag as the diagonal case with no modifier: the end stays at the pointer, and 58 up
    // over 100 across measures 30.1 degrees.
    LineHost free;
    free.clearEvents();
    free.line(50, 100, 150, 42);
    EXPECT_EQ(free.named("DispMeasureLine"),
              QStringList{QStringLiteral("DispMeasureLine 50 100 150 42 30.1")});
}

TEST(ToolLine, MeasuredAngleReadsTheSameBothWays) {
    struct Case {
        float x1, y1, x2, y2;
        double angle;
    };
    // A line has no direction as far as its angle goes: a drag to the left reads 0 and not 180,
    // and a falling diagonal reads 135 whichever end is pressed first.
    for (const Case &c :
         {Case{100, 50, 40, 50, 0}, Case{100, 100, 60, 60, 135}, Case{60, 60, 100, 100, 135}}) {
        LineHost h;
        h.clearEvents();
        h.vp.picDisp_MouseDown(1, 0, c.x1, c.y1);
        h.moveTo(c.x2, c.y2);
        ASSERT_EQ(h.named("DispMeasureLine").size(), 1);
        // The space in front of the number makes the whole last field match; without it, an
        // expected 0 would also accept 180.
        EXPECT_TRUE(h.named("DispMeasureLine")[0].endsWith(QStringLiteral(" ") + QString::number(c.angle)))
            << h.named("DispMeasureLine")[0].toStdString();
    }
}

TEST(ToolLine, BandGoesWhenThePointerIsBackOnThePressedCell) {
    LineHost h;
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 50, 50);
    h.moveTo(90, 50);
    int dark = 0;
    // The columns start and stop two pixels inside the ends at 50 and 90, so only the body of the
    // band is judged.
    for (int x = 52; x <= 88; ++x)
        dark += h.shown(x, 50) != 0xFFFFFF;
    EXPECT_GT(dark, 10); // the inverted dotted band over white
    // 50.4 is not equal to the pressed 50 but falls in the same cell, which must count as no
    // movement. The band goes, and no second measure is reported, hence the count of 1 below.
    h.moveTo(50.4f, 50);
    for (int x = 52; x <= 88; ++x)
        EXPECT_EQ(h.shown(x, 50), 0xFFFFFF) << x;
    EXPECT_EQ(h.named("DispMeasureLine").size(), 1);
}

TEST(ToolLine, AlternativeMarqueeDrawsAGreyBandThroughTheCellCentres) {
    LineHost h;
    h.vp.setUseAlternativeRegionMarquee(true);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    h.moveTo(80, 20);
    // At zoom 2 the pressed cell covers view rows 20 and 21. The band runs along row 21, and row
    // 20 must stay white.
    for (int x = 21; x <= 80; x += 10)
        EXPECT_EQ(h.shown(x, 21), 0xC0C0C0) << x;
    EXPECT_EQ(h.shown(50, 20), 0xFFFFFF);
}

TEST(ToolLine, RightReleaseOrAReleaseWithoutPressDrawsNothing) {
    LineHost h;
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 20, 20);
    h.vp.picDisp_MouseMove(1, 0, 80, 20);
    // The right release ends the drag, so the left release after it finds no line to finish.
    // Neither may paint or announce an undo step.
    h.vp.picDisp_MouseUp(2, 0, 80, 20);
    h.vp.picDisp_MouseUp(1, 0, 80, 40);
    EXPECT_EQ(h.paintedAll(), 0);
    EXPECT_TRUE(h.named("NotifyToPrepareUndo").isEmpty());
}

TEST(ToolLine, OnePixelPenLineReachesTheLastColumnAndRow) {
    LineHost h(0); // no graphics library: the pen line
    // The image is 200 by 150 pixels, so 199 and 149 are its last column and row. Both ends of the
    // line are painted, even where no further pixel exists beyond them.
    h.line(150, 20, 199, 20);
    EXPECT_EQ(At(h.vp.DIB, 150, 20), 0);
    EXPECT_EQ(At(h.vp.DIB, 199, 20), 0);
    h.line(20, 100, 20, 149);
    EXPECT_EQ(At(h.vp.DIB, 20, 100), 0);
    EXPECT_EQ(At(h.vp.DIB, 20, 149), 0);
}

TEST(ToolLine, TranslucentTypesAtFullOpacityAndOnePixelAreTheAntialiasedOnes) {
    for (int16_t t : {0, 1}) {
        LineHost a(t), b(int16_t(t + 8));
        // Only the first host has the library. Types 0 and 1 with it must match types 8 and 9
        // without it, pixel for pixel.
        a.gdiplus(true);
        a.line(10, 10, 90, 47);
        b.line(10, 10, 90, 47);
        int differ = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                differ += At(a.vp.DIB, x, y) != At(b.vp.DIB, x, y);
        EXPECT_EQ(differ, 0) << t;
        // Two blank images would also show no difference, so this makes sure that a line was
        // really drawn.
        EXPECT_GT(a.paintedAll(), 80) << t;
    }
}

TEST(ToolLine, TranslucentLineBlendsThroughTheGraphicsLibraryUnlessAModifierIsHeld) {
    LineHost h(0);
    h.gdiplus(true);
    h.vp.setBrushSize(5);
    h.vp.setLineOpacity(50);
    // Black at 50 percent over white leaves about half of 255 in each channel, hence 127 with a
    // little room for rounding.
    h.line(20, 50, 120, 50);
    EXPECT_NEAR(At(h.vp.DIB, 70, 50) & 0xFF, 127, 2);
    // The drag is already horizontal, so the modifier can't move its end. What changes is the way
    // the line is painted, from half grey to full black.
    h.line(20, 100, 120, 100, 1); // with Shift: the opaque pen line
    EXPECT_EQ(At(h.vp.DIB, 70, 100), 0);
}

TEST(ToolLine, WideAntialiasedTypesEndRoundOrSquare) {
    LineHost round(8), square(9);
    for (LineHost *h : {&round, &square}) {
        h->vp.setBrushSize(9);
        h->line(40, 50, 120, 50);
        EXPECT_EQ(At(h->vp.DIB, 80, 50), 0);
    }
    // The line ends at column 120 and the brush is 9 wide, so a round end reaches about 4 pixels
    // further, into columns 122 to 124. A square end must leave them white.
    EXPECT_GT(round.painted(122, 40, 124, 60), 0); // the disc stands out past the end
    EXPECT_GT(round.painted(36, 40, 38, 60), 0);
    EXPECT_EQ(square.painted(122, 40, 130, 60) + square.painted(30, 40, 38, 60), 0);
}

TEST(ToolLine, ClickWithoutMoveLeavesATranslucentDab) {
    LineHost h(0);
    h.vp.setBrushSize(5);
    h.vp.setLineOpacity(50);
    h.clearEvents();
    h.click(40, 40);
    const int32_t c = At(h.vp.DIB, 40, 40);
    EXPECT_NE(c, 0xFFFFFF);
    EXPECT_NE(c, 0);
    EXPECT_NEAR(c & 0xFF, 128, 2);
    EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1);
}

// The undo notice comes once even though no pixel changes, so it can't be taken as a sign that
// something was painted.
TEST(ToolLine, ClickWithoutMoveDrawsNothingWithThePatternArrowAndWavyTypes) {
    for (int16_t t : {2, 3, 4, 5, 6, 7, 11}) {
        LineHost h(t);
        h.vp.setBrushSize(5);
        h.clearEvents();
        h.click(40, 40);
        EXPECT_EQ(h.paintedAll(), 0) << t;
        EXPECT_EQ(h.named("NotifyToPrepareUndo").size(), 1) << t;
    }
}

TEST(ToolLine, DottedLineOfWidthThreePutsDotsEveryNinePixels) {
    LineHost h(3);
    h.vp.setBrushSize(3);
    h.line(20, 50, 80, 50);
    // Dots repeat every 9 pixels, three times the width, starting at 21. The second list samples 4
    // pixels after each dot, where the gap must be white.
    for (int x : {21, 30, 39, 48, 57, 66, 75})
        EXPECT_NE(At(h.vp.DIB, x, 50), 0xFFFFFF) << x;
    for (int x : {25, 34, 43, 52, 61, 70, 79})
        EXPECT_EQ(At(h.vp.DIB, x, 50), 0xFFFFFF) << x;
}

TEST(ToolLine, DashedTypesBreakTheLine) {
    for (int16_t t : {2, 4, 5}) {
        LineHost h(t);
        h.vp.setBrushSize(2);
        h.line(20, 50, 120, 50);
        EXPECT_NE(At(h.vp.DIB, 22, 50), 0xFFFFFF) << t; // the first dash starts at the press
        // A line two pixels wide can cover rows 49 and 50, so a column counts as a gap only when
        // both are white.
        int gaps = 0;
        for (int x = 20; x <= 120; ++x)
            gaps += At(h.vp.DIB, x, 50) == 0xFFFFFF && At(h.vp.DIB, x, 49) == 0xFFFFFF;
        EXPECT_GT(gaps, 10) << t;
        EXPECT_EQ(h.painted(125, 40, 199, 60), 0) << t;
    }
}

TEST(ToolLine, ArrowHeadNeedsItsExtent) {
    struct Case {
        int16_t type;
        float x2;
        bool head;
    };
    // The single-headed type needs a length of 7 (20 to 27) and the double-headed one 15 (20 to
    // 35). One pixel less gives no head at either end.
    for (const Case &c : {Case{6, 26, false}, Case{6, 27, true}, Case{7, 34, false}, Case{7, 35, true}}) {
        LineHost h(c.type);
        h.line(20, 50, c.x2, 50);
        const int beyond = h.painted(int(c.x2) + 2, 40, int(c.x2) + 8, 60);
        EXPECT_EQ(beyond > 0, c.head) << c.type << " " << c.x2;
        if (c.type == 7) {
            EXPECT_EQ(h.painted(12, 40, 18, 60) > 0, c.head) << "head at the start";
        }
    }
}

TEST(ToolLine, ArrowOfALineNoLongerThanItsWidthIsOnlyTheHead) {
    LineHost h(6);
    h.vp.setBrushSize(10);
    h.line(20, 50, 28, 50);
    EXPECT_EQ(h.painted(10, 40, 21, 60), 0); // no body, no dot at the press (the head's outline reaches 23)
    EXPECT_GT(h.painted(30, 48, 36, 52), 0); // the head, 10 pixels long
}

TEST(ToolLine, ArrowHeadCorners) {
    struct Case {
        int x1, y1, x2, y2, width;
        ToolPoint b1, b2, tip;
    };
    // The base of the head stands on the end of the line and the tip lies beyond it, by twice the
    // half base: 3 and 6 for width 3, 4 and 8 for width 5, 4.5 and 9 for width 9. The first corner
    // is on the left hand of someone following the line. Halves go to the even number, which keeps
    // the last head even, 4 pixels to each side.
    const Case cases[] = {
        {10, 10, 40, 10, 3, {40, 7}, {40, 13}, {46, 10}},
        {10, 10, 10, 40, 3, {13, 40}, {7, 40}, {10, 46}},
        {40, 10, 10, 10, 5, {10, 14}, {10, 6}, {2, 10}},
        {10, 10, 40, 10, 9, {40, 6}, {40, 14}, {49, 10}}, // half a head of 9 is 4.5: 5.5 -> 6, 14.5 -> 14
    };
    for (const Case &c : cases) {
        LineHost h;
        DrawArrowHead(*h.engine, c.x1, c.y1, c.x2, c.y2, 0, c.width, 0);
        ASSERT_EQ(h.px().PolygonPointCount, 3);
        const auto &p = h.px().PolygonPoints;
        EXPECT_EQ(p[0].x, c.b1.x);
        EXPECT_EQ(p[0].y, c.b1.y);
        EXPECT_EQ(p[1].x, c.b2.x);
        EXPECT_EQ(p[1].y, c.b2.y);
        EXPECT_EQ(p[2].x, c.tip.x);
        EXPECT_EQ(p[2].y, c.tip.y);
        EXPECT_GT(h.paintedAll(), 0);
    }
}

TEST(ToolLine, GradientLineNeedsTheGraphicsLibraryAndKeepsItsFirstColourAtThePress) {
    // Without the library this type refuses the whole drag: unlike the types that paint nothing on
    // a click, it doesn't even announce an undo step.
    LineHost off(10);
    off.vp.setBrushSize(3);
    off.clearEvents();
    off.line(50, 120, 60, 20);
    EXPECT_EQ(off.paintedAll(), 0);
    EXPECT_TRUE(off.named("NotifyToPrepareUndo").isEmpty());

    LineHost on(10);
    on.gdiplus(true);
    on.vp.setBrushSize(3);
    on.vp.setColorToUse(0x0000FF);  // red at the press (below)
    on.vp.setSecondColor(0xFF0000); // blue at the release (above)
    on.clearEvents();
    on.line(50, 120, 60, 20);
    // The most painted pixel of a row across the line.
    auto strongest = [&](int y) {
        // Starts from white, so a row with no paint returns white. Its red and blue are equal, and
        // the strict comparisons below then fail as they should.
        int32_t best = 0xFFFFFF, bestSum = 3 * 255;
        for (int x = 40; x <= 70; ++x) {
            const int32_t c = At(on.vp.DIB, x, y);
            const int32_t sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
            if (sum < bestSum)
                best = c, bestSum = sum;
        }
        return best;
    };
    // The drag goes upwards, so row 115 is near the press and row 25 near the release. A gradient
    // laid from top to bottom regardless of the drag would swap the two colours.
    const int32_t start = strongest(115), end = strongest(25);
    EXPECT_GT(start & 0xFF, (start >> 16) & 0xFF);
    EXPECT_GT((end >> 16) & 0xFF, end & 0xFF);
    EXPECT_EQ(on.named("NotifyToPrepareUndo").size(), 1);
}

TEST(ToolLine, WavyLine) {
    LineHost shortOne(11);
    shortOne.clearEvents();
    // Ten pixels are too short for a wave: nothing is painted, yet the undo notice has been sent.
    shortOne.line(20, 20, 30, 20);
    EXPECT_EQ(shortOne.paintedAll(), 0);
    EXPECT_EQ(shortOne.named("NotifyToPrepareUndo").size(), 1);

    for (bool gdip : {false, true}) {
        LineHost h(11);
        h.gdiplus(gdip);
        h.vp.setWavyLineAmplitude(5);
        h.line(10, 50, 110, 50);
        // One cycle over 100 pixels: the crest below the line a quarter in, the trough above it at
        // three quarters.
        EXPECT_GT(h.painted(35, 53, 35, 56), 0) << gdip;
        // Column 35 is a quarter of the way from 10 to 110. Paint is wanted below the axis only,
        // which fixes the sign of the wave as well as its height.
        EXPECT_EQ(h.painted(35, 40, 35, 50), 0) << gdip;
        EXPECT_GT(h.painted(85, 43, 85, 46), 0) << gdip;
        EXPECT_EQ(h.painted(85, 50, 85, 60), 0) << gdip;
        EXPECT_EQ(h.painted(0, 0, 199, 40) + h.painted(0, 60, 199, 149), 0) << gdip;
        // The flag must be down again after the drawing, or the next wavy line would be refused
        // like the one at the end of this test.
        EXPECT_FALSE(h.engine->Busy);
    }
    // Refused while the canvas is busy (a press that arrives during its yield draws nothing).
    LineHost busy(11);
    busy.engine->Busy = true;
    DrawWavyLine(*busy.engine, 10, 50, 110, 50, 0, 1);
    busy.engine->Busy = false;
    EXPECT_EQ(busy.paintedAll(), 0);
}

} // namespace
