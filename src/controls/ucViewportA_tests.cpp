// The preview viewer: layout of the picture and the bars, the bars' reach, zoomed painting,
// snapping of the scroll position, the pointer events and emptying.
#include "app/QtTestEnvironment.h"
#include "controls/ucViewportA.h"
#include "platform/ui/UiTestInput.h"

#include <gtest/gtest.h>

namespace {

// Test fixture: a viewer of 300 by 200 pixels unless told otherwise. The form is sized at 15 units
// to the pixel and is 40 and 60 pixels larger than the viewer, so the viewer fits inside it.
struct Viewer {
    uitest::TestForm form;
    ucViewportA v{form, QStringLiteral("ucViewportA1")};
    Viewer(int w = 300, int h = 200) {
        form.setScaleMode(ui::vbPixels);
        form.Move(0, 0, 15 * (w + 40), 15 * (h + 60));
        v.Move(0, 0, w, h);
    }
    // The order matters: a layout without an image sets the zoom back to 1, so the bitmap comes
    // first, then the zoom, and the layout applies both.
    void image(int w, int h, int16_t zoom = 1) {
        v.DIB.CreateBlankDIB(w, h, 32, 0xFFFFFF);
        v.setMagnify(zoom);
        v.ViewportResize();
    }
    QRect disp() const {
        return QRect(int(v.picDisp.Left()), int(v.picDisp.Top()), int(v.picDisp.Width()),
                     int(v.picDisp.Height()));
    }
};

} // namespace

TEST(ucViewportA, ASmallImageIsCentredWithoutBars) {
    Viewer t;
    t.image(100, 50, 2);
    // Zoomed to 200 by 100, the picture leaves 100 pixels free on each axis, half of them before
    // it: (300 - 200) / 2 and (200 - 100) / 2.
    EXPECT_EQ(t.disp(), QRect(50, 50, 200, 100));
    EXPECT_FALSE(t.v.HsbDisp.Visible());
    EXPECT_FALSE(t.v.VsbDisp.Visible());
    EXPECT_EQ(t.v.ScrollMaxX(), 0);
    // An image exactly two pixels narrower than the control needs no bar and sits at left 1.
    t.image(298, 50);
    EXPECT_FALSE(t.v.HsbDisp.Visible());
    EXPECT_EQ(t.disp().left(), 1);
}

TEST(ucViewportA, AWideImageGetsTheHorizontalBarOnly) {
    Viewer t;
    t.image(400, 100);
    EXPECT_TRUE(t.v.HsbDisp.Visible());
    EXPECT_FALSE(t.v.VsbDisp.Visible());
    // The bar takes the lowest 17 of 200 pixels. That leaves 183 for the picture, whose top is
    // (183 - 100) / 2 = 41, rounded down.
    EXPECT_EQ(t.v.HsbDisp.Top(), 183);
    EXPECT_EQ(t.v.HsbDisp.Width(), 300);
    EXPECT_EQ(t.v.HsbDisp.Max(), 102);
    EXPECT_EQ(t.disp(), QRect(1, 41, 298, 100));
    EXPECT_FALSE(t.v.picJunction.Visible());
}

TEST(ucViewportA, ATallImageNearTheEdgeGetsBothBarsAndTheCorner) {
    Viewer t;
    // 201 high: above sh - 2, so a vertical bar; 290 wide no longer fits beside it.
    t.image(290, 201);
    EXPECT_TRUE(t.v.VsbDisp.Visible());
    EXPECT_TRUE(t.v.HsbDisp.Visible());
    EXPECT_TRUE(t.v.picJunction.Visible());
    // Each bar shortens the view of the other by its 17 pixels, which makes Max 20 here and 9 for
    // the horizontal bar.
    EXPECT_EQ(t.v.VsbDisp.Max(), 201 - (200 - 17) + 2);
    EXPECT_EQ(t.v.HsbDisp.Max(), 290 - (300 - 17) + 2);
    EXPECT_EQ(t.v.picJunction.Left(), t.v.HsbDisp.Left() + t.v.HsbDisp.Width());
}

TEST(ucViewportA, TheBarsReachTheWholeOfALargeZoomedImage) {
    Viewer t;
    t.image(5000, 20, 8); // 40000 view pixels across
    // The result, 39702, is more than a signed 16-bit value can hold.
    EXPECT_EQ(t.v.HsbDisp.Max(), 40000 - 300 + 2);
    // The position is clamped to Max, and the third argument makes the bar follow to the same
    // value.
    t.v.SetScrollValues(1000000, 0, true, true);
    int32_t x = 0, y = 0;
    t.v.GetScrollValues(x, y);
    EXPECT_EQ(x, 39702);
    EXPECT_EQ(t.v.HsbDisp.Value(), 39702);
    int32_t c = 0, r = 0;
    t.v.GetVisibleStartInfo(c, r);
    EXPECT_EQ(c, 39702 / 8);
}

TEST(ucViewportA, PaintsTheVisibleColumnsZoomed) {
    Viewer t;
    t.v.DIB.CreateBlankDIB(200, 20, 32, 0xFFFFFF);
    // Column 33 red, column 34 blue.
    for (int y = 0; y < 20; ++y) {
        // Colours have red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
        gdi::SetPixel(t.v.DIB.DIBhDC(), 33, y, 0x0000FF);
        gdi::SetPixel(t.v.DIB.DIBhDC(), 34, y, 0xFF0000);
    }
    t.v.setMagnify(3);
    t.v.ViewportResize();
    ASSERT_EQ(t.v.picDisp.Width(), 298);
    t.v.SetScrollValues(100, 0, true, true); // source column 33 starts at -1
    // 100 is 33 * 3 + 1, so one of the three pixels of column 33 is cut off. Red covers 0 and 1,
    // blue 2 to 4, and the white column 35 starts at 5.
    EXPECT_EQ(t.v.picDisp.Point(0, 5), 0x0000FF);
    EXPECT_EQ(t.v.picDisp.Point(1, 5), 0x0000FF);
    EXPECT_EQ(t.v.picDisp.Point(2, 5), 0xFF0000);
    EXPECT_EQ(t.v.picDisp.Point(4, 5), 0xFF0000);
    EXPECT_EQ(t.v.picDisp.Point(5, 5), 0xFFFFFF);
}

TEST(ucViewportA, BarValuesSnapToWholeImagePixels) {
    struct Case {
        int16_t zoom;
        // A remainder must exceed half the zoom, in whole numbers, to go up. At zoom 3 a remainder
        // of 1 goes down and 2 goes up; at zoom 4 a remainder of 2 still goes down. Zoom 1 has
        // nothing to snap.
        int32_t value, settles;
    } cases[] = {{3, 4, 3}, {3, 5, 6}, {2, 3, 2}, {4, 6, 4}, {1, 7, 7}};
    for (const Case &c : cases) {
        Viewer t;
        t.image(1000, 20, c.zoom);
        // Setting the value raises Change, and its handler both snaps the bar and stores the
        // position, so the two must agree.
        t.v.HsbDisp.setValue(c.value);
        int32_t x = 0, y = 0;
        t.v.GetScrollValues(x, y);
        EXPECT_EQ(t.v.HsbDisp.Value(), c.settles) << c.zoom << " " << c.value;
        EXPECT_EQ(x, c.settles) << c.zoom << " " << c.value;
    }
    // A target above Max settles at Max.
    Viewer t;
    t.image(200, 20, 3); // Max = 600 - 300 + 2 = 302; 302 would go up to 303
    t.v.HsbDisp.setValue(302);
    EXPECT_EQ(t.v.HsbDisp.Value(), 302);
}

TEST(ucViewportA, SetScrollValuesClampsAndOnlyStoresWithTwoArguments) {
    Viewer t;
    t.image(1000, 1000);
    // Both flags default to false, so nothing is painted and no bar moves. The lower clamp gives
    // 0, the upper one 1000 - 183 + 2 = 819.
    t.v.SetScrollValues(-5, 99999);
    int32_t x = 1, y = 1;
    t.v.GetScrollValues(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, t.v.ScrollMaxY());
    EXPECT_EQ(t.v.VsbDisp.Value(), 0); // bars untouched
}

TEST(ucViewportA, PointerEventsFollowTheirSwitches) {
    Viewer t;
    t.v.DIB.CreateBlankDIB(50, 50, 32, 0x0080FF);
    t.v.setMagnify(2);
    t.v.ViewportResize();
    int clicks = 0, rights = 0, monitors = 0, moves = 0;
    int32_t lx = -1, ly = -1, lc = -1;
    t.v.DispPointOfClick.connect([&](int32_t x, int32_t y, int32_t c) {
        ++clicks;
        lx = x;
        ly = y;
        lc = c;
    });
    // Adds up the button numbers: one reported right click makes 2, and a report for any other
    // button would show in the sum.
    t.v.NotifyClickData.connect([&](int32_t b, int32_t, int32_t, int32_t) { rights += b; });
    t.v.MonitorXYdata.connect([&](int32_t x, int32_t y, int32_t c) {
        ++monitors;
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 3);
        EXPECT_EQ(c, 0x0080FF);
    });
    t.v.NotifyViewportMouseMove.connect([&] { ++moves; });

    // The handlers are called directly with view coordinates. At zoom 2 the point 10, 7 lies in
    // image pixel 5, 3, because 7 / 2 is rounded down.
    t.v.picDisp_MouseUp(ui::vbLeftButton, 0, 10, 7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(ly, 3);
    EXPECT_EQ(lc, 0x0080FF);
    t.v.picDisp_MouseUp(ui::vbRightButton, 0, 10, 7);
    EXPECT_EQ(rights, 0);
    t.v.setToReportRightClickDataInScrollMode(true);
    t.v.picDisp_MouseUp(ui::vbRightButton, 0, 10, 7);
    t.v.picDisp_MouseUp(ui::vbMiddleButton, 0, 10, 7);
    EXPECT_EQ(rights, 2);

    t.v.setToMonitorXYdata(true);
    t.v.setToShowPixelRGB(true);
    t.v.setToNotifyViewportMouseMove(true);
    // 11 is the second view pixel of image column 5, so the expected coordinates are again 5 and
    // 3.
    t.v.picDisp_MouseMove(0, 0, 11, 7);
    EXPECT_EQ(monitors, 1);
    EXPECT_EQ(t.v.picDisp.ToolTipText(), QStringLiteral("RGB(255, 128, 0)"));
    // The first move off the picture reports and clears the flag; the second stays silent until
    // the pointer has been over the picture again.
    t.v.UserControl_MouseMove(0, 0, 2, 2);
    t.v.UserControl_MouseMove(0, 0, 3, 2);
    EXPECT_EQ(moves, 1); // once per visit of the picture
    t.v.setToShowPixelRGB(false);
    EXPECT_TRUE(t.v.picDisp.ToolTipText().isEmpty());
}

TEST(ucViewportA, TheCrossHairInvertsAndIsClearedByTheNextMove) {
    Viewer t;
    t.v.DIB.CreateBlankDIB(50, 50, 32, 0xFFFFFF);
    t.v.ViewportResize();
    t.v.setToShowXYlines(true);
    t.v.picDisp_MouseMove(0, 0, 10, 10);
    // Both checked points lie on the lines through 10, 10, where white inverts to black.
    EXPECT_EQ(t.v.picDisp.Point(10, 0), 0x000000);
    EXPECT_EQ(t.v.picDisp.Point(0, 10), 0x000000);
    t.v.picDisp_MouseMove(0, 0, 20, 20);
    // 10, 0 lies on neither of the new lines, so it is white only if the old cross-hair was wiped
    // before drawing.
    EXPECT_EQ(t.v.picDisp.Point(10, 0), 0xFFFFFF);
}

TEST(ucViewportA, EmptyingHidesEverythingAndStopsTheEvents) {
    Viewer t;
    t.image(1000, 1000, 2);
    // Scrolled and zoomed first, so that emptying has bars, a position and a zoom to undo.
    t.v.SetScrollValues(50, 50, true, true);
    t.v.CanvasEmpty();
    EXPECT_FALSE(t.v.HsbDisp.Visible());
    EXPECT_FALSE(t.v.VsbDisp.Visible());
    EXPECT_FALSE(t.v.picJunction.Visible());
    EXPECT_EQ(t.v.DIB_XY_Color(0, 0), -1);
    EXPECT_EQ(t.v.Magnify(), 1);
    int monitors = 0;
    t.v.setToMonitorXYdata(true);
    t.v.MonitorXYdata.connect([&](int32_t, int32_t, int32_t) { ++monitors; });
    // 2, 2 lies inside the parked 5 by 5 box, so it is the test for an image that stops the event,
    // not the range test.
    t.v.picDisp_MouseMove(0, 0, 2, 2);
    EXPECT_EQ(monitors, 0);

    Viewer c;
    c.image(20, 20, 3);
    c.v.ViewportCleanse();
    EXPECT_EQ(c.v.Magnify(), 1);
    EXPECT_NE(c.v.DIB.DIBhDIB(), 0u); // the image stays
    // The image is still there, but it is only 20 pixels wide, so column 25 is outside it.
    EXPECT_EQ(c.v.DIB_XY_Color(25, 0), -1);
}

// A wheel notch scrolls three lines (the desktop's setting here) of a twentieth of the view each,
// at every zoom: down, with Shift across, over a bar that bar, away from the user back up.
TEST(ucViewportA, TheWheelScrollsThreeTwentiethsOfTheViewANotch) {
    const uitest::WheelLines three(3);
    struct Case {
        const char *what;
        int16_t zoom;
        bool overBar;
        QPoint delta;
        Qt::KeyboardModifiers mods;
        double down, across; // the parts of the view the notch moves
    };
    const Case cases[] = {
        {"a notch down", 1, false, {0, -120}, Qt::NoModifier, 0.15, 0},
        {"zoomed", 3, false, {0, -120}, Qt::NoModifier, 0.15, 0},
        {"two notches with Shift", 1, false, {0, -240}, Qt::ShiftModifier, 0, 0.3},
        {"over the horizontal bar", 1, true, {0, -120}, Qt::NoModifier, 0, 0.15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Viewer t;
        t.image(900, 700, c.zoom);
        ASSERT_TRUE(t.v.HsbDisp.Visible() && t.v.VsbDisp.Visible());
        QWidget *over = c.overBar ? t.v.HsbDisp.widget() : t.v.picDisp.widget();
        // A delta of 120 is one notch. Three lines of a twentieth each make 0.15 of the view, so
        // two notches make 0.3.
        uitest::wheel(over, {5, 5}, c.delta, c.mods);
        int32_t x = 0, y = 0;
        t.v.GetScrollValues(x, y);
        // The bars snap to whole image pixels, so the result may differ from the exact part by up
        // to one zoom step.
        EXPECT_NEAR(y, c.down * t.v.picDisp.clientHeightPx(), c.zoom);
        EXPECT_NEAR(x, c.across * t.v.picDisp.clientWidthPx(), c.zoom);
        EXPECT_EQ(t.v.VsbDisp.Value(), y);
        uitest::wheel(over, {5, 5}, -c.delta, c.mods);
        t.v.GetScrollValues(x, y);
        // Neither position can be below 0, so a sum of 0 means that both are back at the start.
        EXPECT_EQ(x + y, 0) << "back where it began";
    }
    Viewer empty; // without a picture the wheel does nothing
    uitest::wheel(empty.v.widget(), {5, 5}, {0, -120});
    EXPECT_EQ(empty.v.VsbDisp.Value(), 0);
}
