// The canvas's state after creation, its layout at each zoom and fitted, the zoomed display's
// pixels, scrolling and the resets.
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

using vptest::Host;
using vptest::PatternColor;

// Host has already sized, shown and wired the canvas, but no image has been loaded, so each value
// here is what the canvas holds before load() or any setter runs.
TEST(ucViewportState, DefaultsAfterCreation) {
    Host h;
    ucViewport &v = h.vp;
    EXPECT_EQ(v.CanvasOp(), 20);
    EXPECT_EQ(v.Magnify(), 1);
    EXPECT_EQ(v.FitInView(), 0);
    EXPECT_EQ(v.BrushSize(), 3);
    EXPECT_EQ(v.MagnifyGlassFactor(), 2);
    EXPECT_TRUE(v.HandScrollEnabled());
    EXPECT_TRUE(v.AllowAntialiasing());
    EXPECT_EQ(v.TransparentColor(), 0xFFFFFF);
    EXPECT_EQ(v.ColorToUse(), 0xFFFFFF);
    EXPECT_EQ(v.ViewportMargin(), 1);
    EXPECT_EQ(v.PolygonNumPoints(), 3);
    EXPECT_EQ(v.PolygonRadius(), 50);
    EXPECT_FLOAT_EQ(v.PolygonConcaveFactor(), 1.0f);
    EXPECT_EQ(v.SprayDensity(), 2);
    EXPECT_EQ(v.WavyLineAmplitude(), 2);
    EXPECT_EQ(v.BezierOpacity(), 100);
    // The bitmap handle stays null until an image is filled in; the CanvasEmpty test expects the
    // same null handle again.
    EXPECT_EQ(v.DIB.DIBhDIB(), gdi::HBITMAP(0));
    EXPECT_EQ(v.RulerWH(), 17);
    EXPECT_EQ(v.ViewportBackColor(), 0x808080);
    // 15 twips to the pixel here.
    EXPECT_EQ(v.CanvasMaxWidth(), int32_t(std::nearbyint(ui::Twips::PerPixelX() * 2000)));
    EXPECT_EQ(v.CanvasMaxHeight(), int32_t(std::nearbyint(ui::Twips::PerPixelY() * 1500)));
    int32_t gw = 0, gh = 0;
    // The sizes come back through reference arguments, which start at 0 so that a call that wrote
    // nothing would fail the checks.
    v.GetMagnifyGlassSizeInfo(gw, gh);
    EXPECT_EQ(gw, 194);
    EXPECT_EQ(gh, 194);
}

// The box belongs to a canvas without an image: the first call shows it, and after a load the same
// call must leave it hidden.
TEST(ucViewportState, LoadingBoxIsCentredCyanOnTheWorkspaceColour) {
    Host h;
    h.vp.ShowLoadingMsg();
    EXPECT_TRUE(h.vp.picLoadingMsg.Visible());
    // The box is 150 x 50 pixels, so in a 400 x 300 canvas both offsets come to 125.
    EXPECT_DOUBLE_EQ(h.vp.picLoadingMsg.Left(), (400 - 150) / 2);
    EXPECT_DOUBLE_EQ(h.vp.picLoadingMsg.Top(), (300 - 50) / 2);
    // Pixels are counted instead of compared one by one, because the exact shape of the smoothed
    // text depends on the font rendering.
    int cyan = 0, back = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 150; ++x) {
            const int32_t c = h.vp.picLoadingMsg.Point(x, y);
            // The text's pixels, smoothed at their edges: green and blue well above red.
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            // The whole condition is added as 0 or 1. The grey background has equal channels, so
            // it can never count as cyan.
            cyan += g > r + 64 && b > r + 64;
            back += c == 0x808080;
        }
    EXPECT_GT(cyan, 10);
    EXPECT_GT(back, 150 * 50 / 2);
    h.load(10, 10);
    h.vp.ShowLoadingMsg();
    EXPECT_FALSE(h.vp.picLoadingMsg.Visible());
}

// With room to spare the view takes the image's own size and is centred: (400 - 100) / 2 = 150 and
// (300 - 80) / 2 = 110.
TEST(ucViewportLayout, SmallImageAtZoomOneIsCentredWithoutBars) {
    Host h(400, 300);
    h.load(100, 80);
    EXPECT_FALSE(h.vp.HsbDisp.Visible());
    EXPECT_FALSE(h.vp.VsbDisp.Visible());
    EXPECT_FALSE(h.vp.HasScrollBarVisible());
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Left(), 150);
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Top(), 110);
    EXPECT_EQ(h.vp.picDispScaleWidth(), 100);
    EXPECT_EQ(h.vp.picDispScaleHeight(), 80);
    // The view shows the image pixel for pixel; the surround has the workspace colour.
    for (auto [x, y] : {std::pair{0, 0}, {99, 79}, {37, 51}})
        EXPECT_EQ(h.shown(x, y), PatternColor(x, y)) << x << "," << y;
    EXPECT_EQ(h.vp.Point(10, 10), 0x808080);
    // Column 149 is the last one left of the view, at a height the view covers, so a view placed
    // one pixel too far left would show here.
    EXPECT_EQ(h.vp.Point(149, 150), 0x808080);
}

TEST(ucViewportLayout, ZoomEightShowsBothBarsWithTheirRanges) {
    Host h(400, 300);
    h.load(100, 80);
    h.vp.setMagnify(8);
    h.vp.ViewportResize();
    // The sizes and ranges below hold only with both bars present, so the test stops here if
    // either is missing.
    ASSERT_TRUE(h.vp.HsbDisp.Visible());
    ASSERT_TRUE(h.vp.VsbDisp.Visible());
    // Each bar takes 17 pixels from the room along the other axis, leaving 383 x 283; the margin
    // of 1 on every side then gives a view of 381 x 281.
    const int W = 400 - 17, H = 300 - 17;
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Left(), 1);
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Top(), 1);
    EXPECT_EQ(h.vp.picDispScaleWidth(), W - 2);
    EXPECT_EQ(h.vp.picDispScaleHeight(), H - 2);
    int32_t mx = 0, my = 0;
    h.vp.GetScrollMaxInfo(mx, my);
    // The range is the zoomed size less the view: 800 - 381 = 419 across and 640 - 281 = 359 down,
    // so the end of the range brings the image's last pixel to the view's edge.
    EXPECT_EQ(mx, 800 - W + 2);
    EXPECT_EQ(my, 640 - H + 2);
    // Each image pixel is an 8 x 8 block.
    EXPECT_EQ(h.shown(0, 0), PatternColor(0, 0));
    EXPECT_EQ(h.shown(7, 7), PatternColor(0, 0));
    EXPECT_EQ(h.shown(8, 0), PatternColor(1, 0));
    EXPECT_EQ(h.shown(17, 25), PatternColor(2, 3));
    EXPECT_TRUE(h.vp.picJunctionScrollBars.Visible());
    // A small step equals one image pixel at this zoom, and a large step twelve of them.
    EXPECT_EQ(h.vp.HsbDisp.SmallChange(), 8);
    EXPECT_EQ(h.vp.HsbDisp.LargeChange(), 96);
}

// The limit is exact: 398 pixels fill the room between the margins with no bar, and one more
// column brings up the horizontal bar alone.
TEST(ucViewportLayout, ABarAppearsOnlyWhenTheZoomedImageIsWiderThanTheRoom) {
    Host h(400, 300);
    h.load(398, 50); // availW = 400 - 2
    EXPECT_FALSE(h.vp.HsbDisp.Visible());
    h.load(399, 50);
    EXPECT_TRUE(h.vp.HsbDisp.Visible());
    EXPECT_FALSE(h.vp.VsbDisp.Visible());
}

TEST(ucViewportLayout, RulersMoveTheViewAndWidenTheRanges) {
    Host h(400, 300);
    h.load(100, 80);
    h.vp.setMagnify(8);
    h.vp.ViewportResize();
    int32_t mx0 = 0, my0 = 0;
    h.vp.GetScrollMaxInfo(mx0, my0);
    // No ViewportResize follows, so the setter itself has to lay the canvas out again.
    h.vp.setShowRulers(true);
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Left(), 18);
    EXPECT_DOUBLE_EQ(h.vp.picDisp.Top(), 18);
    int32_t mx = 0, my = 0;
    h.vp.GetScrollMaxInfo(mx, my);
    // The ruler takes 17 pixels from the view, so the range grows by as much: 419 becomes 436
    // across, and 359 becomes 376 down.
    EXPECT_EQ(mx, mx0 + 17);
    EXPECT_EQ(my, my0 + 17);
    EXPECT_DOUBLE_EQ(h.vp.VsbDisp.Left(), 400 - 17);
    EXPECT_DOUBLE_EQ(h.vp.HsbDisp.Top(), 300 - 17);
    EXPECT_TRUE(h.vp.picRulerHor.Visible());
}

// Fitting must be set before the load, whose ViewportResize then computes the fitted size and
// reports it in the event.
TEST(ucViewportLayout, FittedSmallImageKeepsItsSizeUnlessEnlargingIsAsked) {
    Host h(400, 300);
    h.vp.setFitInView(1);
    h.load(100, 80);
    EXPECT_EQ(h.vp.picDispScaleWidth(), 100);
    EXPECT_EQ(h.vp.picDispScaleHeight(), 80);
    EXPECT_TRUE(h.events.contains(QStringLiteral("NotifyFitInDisplaySize 100 80")));
    h.vp.setFitInEvenIfSmaller(true);
    h.vp.ViewportResize();
    // Height is the tighter side, as 298 / 80 is less than 398 / 100, so it fills the room and the
    // width follows from it.
    EXPECT_EQ(h.vp.picDispScaleHeight(), 298);
    EXPECT_EQ(h.vp.picDispScaleWidth(), 372); // 100 x 298 / 80 = 372.5, to even
    // A large image is shrunk into the room without bars.
    h.vp.setFitInEvenIfSmaller(false);
    h.load(1000, 500);
    EXPECT_FALSE(h.vp.HasScrollBarVisible());
    // Here width is the tighter side: 1000 shrinks to 398, and 500 x 398 / 1000 gives 199.
    EXPECT_EQ(h.vp.picDispScaleWidth(), 398);
    EXPECT_EQ(h.vp.picDispScaleHeight(), 199);
}

TEST(ucViewportScroll, ScrollingClampsRepaintsAndNotifies) {
    Host h(400, 300);
    h.load(1000, 900);
    int32_t mx = 0, my = 0;
    h.vp.GetScrollMaxInfo(mx, my);
    // Loading may raise events of its own; dropping them lets the list below be compared as a
    // whole.
    h.clearEvents();
    h.vp.SetScrollValues(-5, 99999);
    int32_t x = 0, y = 0;
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, my);
    EXPECT_EQ(h.vp.VsbDisp.Value(), my);
    // One call sets both axes yet must raise a single event.
    EXPECT_EQ(h.events, QStringList{QStringLiteral("NotifyScroll")});
    h.vp.SetScrollValues(250, 120);
    EXPECT_EQ(h.shown(0, 0), PatternColor(250, 120));
    EXPECT_EQ(h.shown(10, 3), PatternColor(260, 123));
    int32_t x1, y1, x2, y2;
    h.vp.GetVisibleInfo(x1, y1, x2, y2);
    EXPECT_EQ(x1, 250);
    EXPECT_EQ(y1, 120);
    // The visible bounds are inclusive, hence the - 1: a 381-pixel view starting at 250 ends at
    // 630.
    EXPECT_EQ(x2, 250 + h.vp.picDispScaleWidth() - 1);
}

// At zoom 8 the image is 48000 pixels wide, so the maximum of 47602 lies beyond 32767, the largest
// signed 16-bit value.
TEST(ucViewportScroll, ScrollMaximaAreNotCappedAtThe16BitLimit) {
    Host h(400, 300);
    h.load(6000, 30);
    h.vp.setMagnify(8);
    h.vp.ViewportResize();
    // The zoomed height of 240 fits even above the horizontal bar, so the full 400 pixels of width
    // count in the range below.
    ASSERT_FALSE(h.vp.VsbDisp.Visible());
    int32_t mx = 0, my = 0;
    h.vp.GetScrollMaxInfo(mx, my);
    EXPECT_EQ(mx, 48000 - 400 + 2);
    EXPECT_EQ(h.vp.HsbDisp.Max(), mx);
    h.vp.SetScrollValues(mx, 0);
    // The last image column is reachable.
    EXPECT_EQ(h.shown(h.vp.picDispScaleWidth() - 1, 0), PatternColor(5999, 0));
}

// A value set on the bar goes to the nearest multiple of the zoom: at zoom 3, 7 becomes 6 and 8
// becomes 9. The view therefore always starts on a whole image pixel, here 9 / 3 = 3.
TEST(ucViewportScroll, ZoomedBarValuesSnapToWholeImagePixels) {
    Host h(400, 300);
    h.load(1000, 80);
    h.vp.setMagnify(3);
    h.vp.ViewportResize();
    h.vp.HsbDisp.setValue(7);
    EXPECT_EQ(h.vp.HsbDisp.Value(), 6);
    h.vp.HsbDisp.setValue(8);
    EXPECT_EQ(h.vp.HsbDisp.Value(), 9);
    int32_t x = 0, y = 0;
    h.vp.GetScrollValues(x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(h.shown(0, 0), PatternColor(3, 0));
}

// Zoom, scroll position and rulers are moved off their defaults first, so that CanvasEmpty has
// something to reset.
TEST(ucViewportReset, CanvasEmptyLeavesNoBarsNoToolAndZoomOne) {
    Host h(400, 300);
    h.load(1000, 900);
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.SetScrollValues(100, 100);
    h.vp.setShowRulers(true);
    h.vp.CanvasEmpty();
    EXPECT_FALSE(h.vp.HasScrollBarVisible());
    EXPECT_FALSE(h.vp.picRulerHor.Visible());
    EXPECT_EQ(h.vp.CanvasOp(), 20);
    EXPECT_EQ(h.vp.Magnify(), 1);
    EXPECT_EQ(h.vp.HsbDisp.Value(), 0);
    EXPECT_EQ(h.vp.VsbDisp.Value(), 0);
    EXPECT_EQ(h.vp.DIB.DIBhDIB(), gdi::HBITMAP(0));
}

// The handler is called directly, first with the default tool 20, which must leave the pending
// flag clear, then with tool 3, which must set it.
TEST(ucViewportReset, DoubleClickClosesOnlyAPolygon) {
    Host h;
    h.vp.picDisp_DblClick();
    EXPECT_FALSE(h.vp.state().DblClickPending);
    h.vp.setCanvasOp(3);
    h.vp.picDisp_DblClick();
    EXPECT_TRUE(h.vp.state().DblClickPending);
}
