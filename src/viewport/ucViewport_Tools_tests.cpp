// The marching ants and shape masks, the lasso, the magnifying glass, dropped files and the cursors,
// driven as a user does through the view's handlers.
#include "viewport/ViewportCursors.h"
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

using vptest::At;
using vptest::Host;
using vptest::PatternColor;

namespace {
constexpr int32_t kWhite = 0xFFFFFF;

// Flips all 24 colour bits, so 0x102030 becomes 0xEFDFCF, and a second inversion restores the
// colour.
int32_t Inverted(int32_t c) {
    return c ^ 0xFFFFFF;
}

// Draws a closed lasso path through the corners of a rectangle in view pixels.
void LassoRect(Host &h, float x1, float y1, float x2, float y2) {
    // Walks along the top, down the right side, back along the bottom and up the left side. A side
    // whose length is no multiple of 5 stops short of its corner, but the next side begins exactly
    // there.
    h.vp.picDisp_MouseDown(1, 0, x1, y1);
    for (float x = x1; x <= x2; x += 5)
        h.vp.picDisp_MouseMove(1, 0, x, y1);
    for (float y = y1; y <= y2; y += 5)
        h.vp.picDisp_MouseMove(1, 0, x2, y);
    for (float x = x2; x >= x1; x -= 5)
        h.vp.picDisp_MouseMove(1, 0, x, y2);
    for (float y = y2; y >= y1; y -= 5)
        h.vp.picDisp_MouseMove(1, 0, x1, y);
    // The release falls on the point of the press, so the path ends where it began.
    h.vp.picDisp_MouseUp(1, 0, x1, y1);
}
} // namespace

// ---- outlines and masks --------------------------------------------------------------------------
TEST(ucViewportAnts, TheStandardRectangleOutlineBlinksEveryFourTicks) {
    Host h;
    h.load(100, 80);
    h.vp.setCanvasOp(11);
    h.drag(10, 10, 49, 39);
    EXPECT_EQ(h.vp.Timer1.Interval(), 300);
    // Removes what the drag itself left on the overlay, so that the four ticks start from the
    // plain image.
    h.vp.ClearDispOverlay();
    // The point (30, 10) lies on the top edge of the outline. Its colour is inverted for two ticks
    // and plain for two.
    const int32_t under = PatternColor(30, 10);
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        h.vp.Timer1_Timer();
        seen.push_back(h.shown(30, 10));
    }
    // The box runs one image pixel larger on the right and bottom: (10, 10) to (50, 40).
    EXPECT_EQ(seen, (std::vector<int32_t>{Inverted(under), Inverted(under), under, under}));
    // The fifth tick starts the cycle again, so the outline is inverted once more. The corner (50,
    // 40) is outside the dragged area and shows the larger box.
    h.vp.Timer1_Timer();
    EXPECT_EQ(h.shown(50, 40), Inverted(PatternColor(50, 40)));
    // The image itself is never touched.
    EXPECT_EQ(At(h.vp.DIB, 30, 10), under);
}

TEST(ucViewportAnts, SmallRegionsGetNoAnimatedOutlineAndTheAlternativeStyleIsSlower) {
    Host h;
    h.load(100, 80);
    h.vp.setCanvasOp(11);
    h.drag(10, 10, 20, 30); // 10 view pixels wide
    h.vp.ClearDispOverlay();
    h.vp.Timer1_Timer();
    // On a larger region the first tick would have inverted this point of the top edge; the plain
    // colour shows that no outline was drawn.
    EXPECT_EQ(h.shown(15, 10), PatternColor(15, 10));
    // Leaving the selection tool and coming back gives the second drag a fresh start, with the
    // other style already set.
    h.vp.setCanvasOp(20);
    h.vp.setUseAlternativeRegionMarquee(true);
    h.vp.setCanvasOp(11);
    h.drag(10, 10, 40, 30);
    EXPECT_EQ(h.vp.Timer1.Interval(), 600);
    // Dashes of the two greys along the top edge, swapping from tick to tick.
    h.vp.Timer1_Timer();
    // Six columns apart, the two points fall into neighbouring dashes. Either phase is accepted
    // here, but the next tick has to exchange the two colours.
    const int32_t a = h.shown(10, 10), b = h.shown(16, 10);
    EXPECT_TRUE((a == 0x606060 && b == 0xC0C0C0) || (a == 0xC0C0C0 && b == 0x606060)) << a << " " << b;
    h.vp.Timer1_Timer();
    EXPECT_EQ(h.shown(10, 10), b);
    EXPECT_EQ(h.shown(16, 10), a);
}

TEST(ucViewportAnts, DashedOutlineOfANarrowRectangleHasNoHorizontalDashes) {
    Host h;
    h.load(100, 80);
    // Calls the drawing method directly, with no selection and no timer, so the box is exactly
    // columns 10 to 13 and rows 10 to 40.
    h.vp.DrawDashedRectOutline(10, 10, 13, 40);
    for (int x = 10; x <= 13; ++x)
        EXPECT_EQ(h.shown(x, 20 + 0), x == 10 || x == 13 ? h.shown(x, 20) : PatternColor(x, 20));
    // This point is on the top edge, between the two vertical sides, and still shows the image.
    EXPECT_EQ(h.shown(11, 10), PatternColor(11, 10));
    EXPECT_NE(h.shown(10, 12), PatternColor(10, 12)); // the vertical dashes are there
}

TEST(ucViewportMasks, CutRegionOvalIsClippedAndADegenerateBoxChangesNothing) {
    Host h;
    clsDIB d;
    vptest::Fill(d, 20, 10, [](int32_t, int32_t) { return kWhite; });
    // Left and right are both 5, so the box has no width and not a single pixel may change.
    h.vp.CutRegionOval(d, 5, 5, 5, 9, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(At(d, x, y), kWhite);
    // The oval has its centre at (45, 45) and a radius of 55. Pixel (10, 5) is about 53 away and
    // gets painted; the corner (0, 0) is about 64 away and stays white, although it lies within
    // the box.
    h.vp.CutRegionOval(d, -10, -10, 100, 100, 0);
    EXPECT_EQ(At(d, 10, 5), 0);
    EXPECT_EQ(At(d, 0, 0), kWhite);
    // Of a w x h box given as (0, 0, w - 1, h - 1) the last column and row stay.
    vptest::Fill(d, 20, 10, [](int32_t, int32_t) { return kWhite; });
    h.vp.CutRegionOval(d, 0, 0, 19, 9, 0);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(At(d, 19, y), kWhite);
}

TEST(ucViewportMasks, ClearAreasOutsideImageShapePaintsOnlyOutsideAndNeedsEqualSizes) {
    Host h;
    clsDIB img, mask, other;
    vptest::Fill(img, 8, 8, PatternColor);
    // The right half is almost black on purpose: a mask value other than 0 counts as outside, even
    // with just one bit set.
    vptest::Fill(mask, 8, 8, [](int32_t x, int32_t) { return x < 4 ? 0 : 0x010000; });
    vptest::Fill(other, 9, 8, [](int32_t, int32_t) { return kWhite; });
    // The mask here is one column wider than the image, so the call must leave the image alone. It
    // comes first, while the pixels are still untouched.
    h.vp.ClearAreasOutsideImageShape(img, other, 0x123456);
    EXPECT_EQ(At(img, 6, 6), PatternColor(6, 6));
    h.vp.ClearAreasOutsideImageShape(img, mask, 0x123456);
    EXPECT_EQ(At(img, 2, 3), PatternColor(2, 3));
    EXPECT_EQ(At(img, 6, 3), 0x123456);
}

// ---- the lasso --------------------------------------------------------------------------------------
TEST(ucViewportLasso, AClosedPathFloatsItsShapeWhichMovesCutsAndCopies) {
    Host h;
    h.load(100, 80);
    h.vp.setCanvasOp(15);
    h.clearEvents();
    // The path covers columns 10 to 40 and rows 10 to 35, which is 31 x 26 pixels with both ends
    // counted.
    LassoRect(h, 10, 10, 40, 35);
    ASSERT_TRUE(h.vp.state().LassoClosed);
    EXPECT_TRUE(h.events.contains(QStringLiteral("NotifyRegionStatus")));
    EXPECT_TRUE(h.vp.RegionMoveReady());
    EXPECT_TRUE(h.vp.RegionTransparent());
    EXPECT_EQ(h.vp.Timer1.Interval(), 600);
    // A margin of two pixels: the region's bitmap is (31 + 4) x (26 + 4).
    EXPECT_EQ(h.vp.DIBregion.DIBWidth(), 35);
    EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 30);
    // The mask is white outside the shape and 0 inside. Its corner belongs to the margin; (10, 10)
    // is image pixel (18, 18), since the bitmap starts at (8, 8).
    EXPECT_EQ(At(h.vp.DIBmask, 0, 0), kWhite);
    EXPECT_EQ(At(h.vp.DIBmask, 10, 10), 0);
    EXPECT_EQ(At(h.vp.DIB, 20, 20), PatternColor(20, 20)); // not changed by making the region
    EXPECT_TRUE(h.vp.IsPointInLasso(20, 20));
    EXPECT_FALSE(h.vp.IsPointInLasso(60, 20));
    // Moved by (30, 20): the hole is white, the pixels come along.
    h.drag(20, 20, 50, 40);
    EXPECT_EQ(At(h.vp.DIB, 50, 40), PatternColor(20, 20));
    EXPECT_EQ(At(h.vp.DIB, 20, 20), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 5, 5), PatternColor(5, 5));
    EXPECT_TRUE(h.vp.IsPointInLasso(50, 40)); // the path moved with it
    // Copied onto white: the selected pixels inside, white outside.
    clsDIB copy;
    // The target is filled with white at the mask's size, so a white pixel after the copy is one
    // that was left alone.
    vptest::Fill(copy, h.vp.DIBmask.DIBWidth(), h.vp.DIBmask.DIBHeight(),
                 [](int32_t, int32_t) { return kWhite; });
    h.vp.doLassoCopy(copy);
    EXPECT_EQ(At(copy, 0, 0), kWhite);
    // Region pixel (12, 12) is 8 + 12 = 20 in the image where the lasso was drawn. The move
    // changed the place of the region but not its content.
    EXPECT_EQ(At(copy, 12, 12), PatternColor(20, 20));
    // Cut at its current place.
    h.vp.doLassoCut();
    // The cut clears (50, 40), where the pixels had been moved, and not the place they came from.
    EXPECT_EQ(At(h.vp.DIB, 50, 40), kWhite);
    // A press outside drops it with an undo step (it was moved).
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 95, 75);
    // The whole list is compared, so the order counts too: the undo notice has to come before the
    // change of the region's status.
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo"),
                           QStringLiteral("NotifyRegionStatus")}));
    EXPECT_FALSE(h.vp.state().LassoClosed);
    // Dropping the region also gives up its bitmap, which leaves a null handle.
    EXPECT_EQ(h.vp.DIBregion.DIBhDIB(), gdi::HBITMAP(0));
}

TEST(ucViewportLasso, TinyLoopsAndThinSliversMakeNoRegion) {
    struct Case {
        float x1, y1, x2, y2;
    };
    // The loops measure 6 x 30, 30 x 6 and 8 x 50. The last one shows that a long side does not
    // make up for a narrow one.
    for (const Case c : {Case{10, 10, 16, 40}, Case{10, 10, 40, 16}, Case{10, 10, 18, 60}}) {
        Host h;
        h.load(100, 80);
        h.vp.setCanvasOp(15);
        LassoRect(h, c.x1, c.y1, c.x2, c.y2);
        EXPECT_FALSE(h.vp.state().LassoClosed) << c.x2 << "," << c.y2;
        EXPECT_FALSE(h.vp.RegionMoveReady());
        // A refused loop must also clean up: no points are left for the next path and the busy
        // flag is off.
        EXPECT_EQ(h.vp.state().LassoPointCount, 0);
        EXPECT_FALSE(h.vp.state().Busy);
    }
}

TEST(ucViewportLasso, ARegionMadeInAScrolledViewLiesOnTheRightPixels) {
    Host h;
    h.load(1000, 900);
    h.vp.SetScrollValues(200, 100);
    h.vp.setCanvasOp(15);
    LassoRect(h, 10, 10, 40, 35);
    ASSERT_TRUE(h.vp.state().LassoClosed);
    // View column 10 is image column 210 after scrolling by 200. With the margin the bitmap starts
    // at 208, so its column 12 is 220; the rows work the same way with 100.
    EXPECT_EQ(At(h.vp.DIBregion, 12, 12), PatternColor(220, 120));
    h.drag(20, 20, 30, 20);
    // After a move of 10 to the right the shape begins at column 220, so column 214 is uncovered
    // and white.
    EXPECT_EQ(At(h.vp.DIB, 214, 120), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 230, 120), PatternColor(220, 120));
}

// ---- the magnifying glass -------------------------------------------------------------------------
TEST(ucViewportGlass, ASmallImageIsCentredInTheGlassWhichDoesNotMove) {
    Host h;
    h.load(100, 100);
    h.vp.setCanvasOp(18);
    // The glass is 194 pixels wide, so centring it on 100 gives (100 - 194) / 2 = -47.
    EXPECT_FLOAT_EQ(h.vp.state().DragX1, -47);
    EXPECT_FLOAT_EQ(h.vp.state().DragY1, -47);
    EXPECT_EQ(h.vp.DIBsnap.DIBWidth(), 100);
    // The whole image lies in the lens, enlarged twice about its middle: 97 pixels from column 2.
    EXPECT_EQ(At(h.vp.DIB, 50, 50), PatternColor(50, 50));
    // Image column 13 is lens column 13 + 47 = 60, which shows source column 2 + 60 / 2 = 32.
    // Column 14 is lens column 61 and halves to the same 30, so both show one source pixel.
    EXPECT_EQ(At(h.vp.DIB, 13, 50), PatternColor(2 + 30, 50));
    EXPECT_EQ(At(h.vp.DIB, 14, 50), PatternColor(2 + 30, 50));
    h.drag(50, 50, 70, 70);
    EXPECT_FLOAT_EQ(h.vp.state().DragX1, -47);
}

TEST(ucViewportGlass, TheGlassNeedsAFifthOfItsSizeEitherWay) {
    // A fifth of 194 is 38.8. A width of 38 is too little even at a height of 500, while 39 x 39
    // is enough.
    for (auto [w, h0, shown] : {std::tuple{38, 500, false}, {39, 39, true}}) {
        Host h;
        h.load(w, h0);
        h.vp.setCanvasOp(18);
        // The tool stays selected although the glass may not be drawn, so the image has to be
        // searched for a changed pixel.
        EXPECT_EQ(h.vp.CanvasOp(), 18);
        bool changed = false;
        for (int y = 0; y < h0 && !changed; ++y)
            for (int x = 0; x < w && !changed; ++x)
                changed = At(h.vp.DIB, x, y) != PatternColor(x, y);
        EXPECT_EQ(changed, shown) << w << " x " << h0;
    }
}

TEST(ucViewportGlass, TheLensShowsTheImageEnlargedAndALeftClickOutsideEndsGlassMode) {
    Host h(600, 500);
    h.load(400, 400);
    h.vp.setCanvasOp(18);
    // Factor 2: 97 x 97 pixels from (48, 48) fill the lens; the lens's middle is image pixel 96, 96.
    EXPECT_EQ(At(h.vp.DIB, 97, 97), PatternColor(48 + 48, 48 + 48));
    EXPECT_EQ(At(h.vp.DIB, 99, 97), PatternColor(48 + 49, 48 + 48));
    h.vp.setMagnifyGlassFactor(8); // 24 x 24 shown
    // At factor 8 the 24 pixels start at (194 - 24) / 2 = 85, and lens column 97 shows 85 + 97 / 8
    // = 97.
    EXPECT_EQ(At(h.vp.DIB, 97, 97), PatternColor(85 + 12, 85 + 12));
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 350, 350);
    EXPECT_EQ(h.vp.CanvasOp(), 20);
    EXPECT_EQ(h.events.count(QStringLiteral("NotifyCancelGlassOp")), 1);
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyCancelGlassOp"));
    // Ending the mode must put back the pixels the lens had covered. The three points all lie in
    // the first 194 rows and columns, where the glass was.
    for (auto [x, y] : {std::pair{97, 97}, {0, 0}, {190, 100}})
        EXPECT_EQ(At(h.vp.DIB, x, y), PatternColor(x, y));
}

TEST(ucViewportGlass, ARightClickCentresItAndADragStopsAtTheLimits) {
    Host h(1200, 500);
    h.load(1000, 400);
    h.vp.setCanvasOp(18);
    h.vp.picDisp_MouseDown(2, 0, 900, 300);
    // The centre of the glass is 97 pixels from its left and top edges, so the click at 900 puts
    // the left edge at 803.
    EXPECT_FLOAT_EQ(h.vp.state().DragX1, 900 - 97);
    EXPECT_FLOAT_EQ(h.vp.state().DragY1, 300 - 97);
    h.vp.picDisp_MouseUp(2, 0, 900, 300);
    // A 200 x 200 image lets the 194-pixel glass go from -160 to 166 (0.8 of the image beyond it).
    Host s(400, 300);
    s.load(200, 200);
    s.vp.setCanvasOp(18);
    // Centres the glass at 100, which puts its left edge at 3. The drag of 190 to the left would
    // take it to -187, so it is stopped at -160.
    s.vp.picDisp_MouseDown(2, 0, 100, 100);
    s.vp.picDisp_MouseUp(2, 0, 100, 100);
    s.drag(190, 100, 0, 100, 1, 2);
    EXPECT_FLOAT_EQ(s.vp.state().DragX1, -160);
    // Back to a left edge of 3, so the second drag does not depend on the first. Moving 189 to the
    // right would give 192, beyond the limit of 166.
    s.vp.picDisp_MouseDown(2, 0, 100, 100);
    s.vp.picDisp_MouseUp(2, 0, 100, 100);
    s.drag(10, 100, 199, 100, 1, 2);
    EXPECT_FLOAT_EQ(s.vp.state().DragX1, 166);
    EXPECT_FLOAT_EQ(s.vp.state().DragX2, 166 + 193);
}

// ---- dropped files --------------------------------------------------------------------------------
TEST(ucViewportDrop, TheExtensionTestIsASubstringSearchOfTheAllowedList) {
    Host h;
    h.vp.setFileExtAllowed(QStringLiteral("*.bmp;*.gif;*.jpg;*.tiff;"));
    struct Case {
        const char *path;
        bool ok;
    };
    // ".JPG" passes because case is ignored, and ".bm" and ".tif" because they are parts of longer
    // entries. ".b" is also part of "*.bmp" but is refused for being a single letter.
    for (const Case c : {Case{"/tmp/a.JPG", true}, Case{"/tmp/a.bm", true}, Case{"/tmp/a.tif", true},
                         Case{"/tmp/noext", false}, Case{"/tmp/a.png", false}, Case{"/a.b", false}})
        EXPECT_EQ(h.vp.DroppedFileAccepted(QString::fromLatin1(c.path)), c.ok) << c.path;
}

TEST(ucViewportDrop, OnlyTheFirstAcceptedFileIsAnnouncedAndOnlyWhenAllowed) {
    Host h;
    h.vp.setFileExtAllowed(QStringLiteral("*.png;"));
    const QStringList three{QStringLiteral("/x/one.png"), QStringLiteral("/x/two.png"),
                            QStringLiteral("/x/3.png")};
    int32_t effect = ui::vbDropEffectCopy;
    // The handler reports its answer through this argument, so it is set to copy again before the
    // next drag over.
    h.vp.picDisp_OLEDragOver(three, effect, 1, 0, 5, 5, 2);
    EXPECT_EQ(effect, ui::vbDropEffectNone); // not allowed yet
    // The drop has to refuse by itself as well, without relying on the effect set while dragging.
    h.vp.picDisp_OLEDragDrop(three, effect, 1, 0, 5, 5);
    EXPECT_TRUE(h.events.isEmpty());
    h.vp.setAllowDragDropFile(true);
    effect = ui::vbDropEffectCopy;
    h.vp.picDisp_OLEDragOver(three, effect, 1, 0, 5, 5, 2);
    EXPECT_EQ(effect, ui::vbDropEffectCopy);
    h.vp.picDisp_OLEDragDrop(three, effect, 1, 0, 5, 5);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("doLoadFileByDragDrop /x/one.png")});
    // The margin around the image takes drops the same way (through the control's own surface).
    h.clearEvents();
    h.vp.OLEDragDrop(three, effect, 1, 0, 300, 5);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("doLoadFileByDragDrop /x/one.png")});
    h.clearEvents();
    // The letter p does occur in "*.png;", but an extension of one letter is not accepted.
    h.vp.picDisp_OLEDragDrop({QStringLiteral("/a.p")}, effect, 1, 0, 5, 5);
    EXPECT_TRUE(h.events.isEmpty());
}

// ---- cursors ----------------------------------------------------------------------------------------
TEST(ucViewportCursors, EachCursorIs32PixelsWithItsHotSpotOnTheFigure) {
    ASSERT_EQ(ViewportCursors::Names().size(), 20);
    for (const QString &n : ViewportCursors::Names()) {
        const QImage img = ViewportCursors::Picture(n);
        ASSERT_EQ(img.size(), QSize(32, 32)) << n.toStdString();
        const QPoint hs = ViewportCursors::HotSpot(n);
        // The figure reaches within two pixels of the hot spot.
        bool near = false;
        // Searches the 5 x 5 pixels around the hot spot for one that is not fully transparent.
        // Clamping to 0 and 31 keeps the reads inside the picture when the spot is near an edge.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                near = near ||
                       qAlpha(img.pixel(std::clamp(hs.x() + dx, 0, 31), std::clamp(hs.y() + dy, 0, 31))) > 0;
        EXPECT_TRUE(near) << n.toStdString();
        // The finished cursor must carry the same spot as the table, or clicks would land beside
        // the figure's point.
        EXPECT_EQ(ViewportCursors::Cursor(n).hotSpot(), hs);
    }
    EXPECT_EQ(ViewportCursors::HotSpot(QStringLiteral("PAINT")), QPoint(9, 22));
    EXPECT_EQ(ViewportCursors::HotSpot(QStringLiteral("LASSO")), QPoint(7, 24));
}

TEST(ucViewportCursors, TheToolAndTheSelectionChooseTheCursor) {
    Host h;
    h.load(100, 80);
    struct Case {
        int32_t op;
        const char *name;
    };
    // The last entry has no cursor name because the 100 x 80 image leaves nothing to scroll.
    for (const Case c :
         {Case{0, "PAINT"}, Case{1, "ERASE"}, Case{2, "FILL"}, Case{3, "POLYGON"}, Case{4, "LINE"},
          Case{5, "ARC"}, Case{6, "BEZIERSTART"}, Case{8, "RECTANGLE"}, Case{10, "OVAL"}, Case{11, "REGION"},
          Case{13, "STAMP"}, Case{14, "SPRAY"}, Case{15, "LASSO"}, Case{16, "REPLACE"},
          Case{17, "COLORPICKER"}, Case{19, "FILTERPIXELS"}, Case{20, ""}}) {
        h.vp.setCanvasOp(c.op);
        EXPECT_EQ(h.vp.CurrentCursorName(), QString::fromLatin1(c.name)) << c.op;
    }
    // The hand shows only when there is something to scroll.
    h.load(1000, 900);
    h.vp.setCanvasOp(20);
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDOFF"));
    h.vp.picDisp_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDON"));
    // The pointer goes 5 left and 2 up, and the scroll values grow by just that much: the image
    // follows the hand.
    h.vp.picDisp_MouseMove(1, 0, 5, 8);
    int32_t sx = 0, sy = 0;
    h.vp.GetScrollValues(sx, sy);
    EXPECT_EQ(sx, 5);
    EXPECT_EQ(sy, 2);
    h.vp.picDisp_MouseUp(1, 0, 5, 8);
    EXPECT_EQ(h.vp.CurrentCursorName(), QStringLiteral("HANDOFF"));
}

TEST(ucViewportCursors, EdgesOfAFloatingRectangleOfferSizingArrows) {
    Host h;
    h.load(100, 80);
    h.vp.setCanvasOp(11);
    h.drag(20, 20, 59, 59); // 40 x 40
    // Moves the pointer without a button and returns the name of the cursor chosen for that place.
    auto at = [&](float x, float y) {
        h.vp.UpdateCanvasCursor(x, y);
        return h.vp.CurrentCursorName();
    };
    EXPECT_EQ(at(40, 14), QStringLiteral("SIZENS"));      // 6 above the top
    EXPECT_EQ(h.vp.picDisp.MousePointer(), ui::vbSizeNS); // the standard pointers, read back at a press
    EXPECT_EQ(at(40, 12), QString());                     // 8 above
    EXPECT_EQ(h.vp.picDisp.MousePointer(), ui::vbCustom);
    // Six pixels inside the top edge the region is dragged, while six pixels outside it is sized.
    EXPECT_EQ(at(40, 26), QStringLiteral("REGIONDRAG"));
    EXPECT_EQ(at(63, 40), QStringLiteral("SIZEWE"));
    EXPECT_EQ(h.vp.picDisp.MousePointer(), ui::vbSizeWE);
    // With RegionEdge not 0, the point that gave an arrow before gives none. The field is set back
    // to 0 so that it does not affect the next checks.
    h.vp.state().RegionEdge = 3;
    EXPECT_EQ(at(40, 14), QString());
    h.vp.state().RegionEdge = 0;
    h.vp.setPasteOn(true);
    // With paste on, the corner (20, 20) offers dragging, and a point 10 pixels outside offers
    // nothing.
    EXPECT_EQ(at(20, 20), QStringLiteral("PASTEDRAG"));
    EXPECT_EQ(at(10, 10), QString());
    // A rectangle of 15 pixels has no sizing arrows.
    h.vp.setPasteOn(false);
    h.vp.setCanvasOp(11);
    h.drag(20, 20, 34, 59);
    // Two pixels above the top would be near enough for an arrow on the 40 x 40 rectangle, so the
    // missing one is due to the width of 15. Inside, the region can still be dragged.
    EXPECT_EQ(at(25, 18), QString());
    EXPECT_EQ(at(25, 22), QStringLiteral("REGIONDRAG"));
}
