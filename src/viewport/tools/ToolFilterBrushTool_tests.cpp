#include "viewport/tools/ToolFilterBrushTool.h"

#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::Host;

int32_t Grey(int v) {
    return v | v << 8 | v << 16;
}

struct BrushHost : Host {
    BrushHost() : Host(300, 200) {
        load(200, 150, [](int32_t, int32_t) { return Grey(100); });
        vp.setCanvasOp(19);
        vp.setFilterPixelsType(1);   // brighten
        vp.setFilterPixelsWeight(3); // by 13 a dab
        vp.setBrushSize(1);          // dabs of size 3: the pixel and its four neighbours
    }
    // How many dabs brightened pixel (x, y).
    int dabs(int x, int y) { return ((At(vp.DIB, x, y) & 0xFF) - 100) / 13; }
};

TEST(FilterBrushTool, ThePressDabAndTheUndoStepOfEveryRelease) {
    BrushHost h;
    h.vp.setBrushSize(3);          // size 5, radius 2
    h.vp.setFilterPixelsWeight(1); // +51
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 50.4f, 40);
    int n = 0;
    for (int y = 30; y <= 50; ++y)
        for (int x = 40; x <= 60; ++x) {
            const int dx = x - 50, dy = y - 40;
            const int32_t want = Grey(dx * dx + dy * dy <= 4 ? 151 : 100);
            EXPECT_EQ(At(h.vp.DIB, x, y), want) << x << "," << y;
            n += want != Grey(100);
        }
    EXPECT_EQ(n, 13);
    EXPECT_EQ(h.shown(50, 40), Grey(151));
    h.vp.picDisp_MouseUp(1, 0, 50, 40);
    EXPECT_EQ(h.events,
              (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo")}));
    // A right-button press starts no stroke, yet its release is an undo step too; a move after
    // the release filters nothing.
    h.clearEvents();
    h.vp.picDisp_MouseDown(2, 0, 100, 100);
    h.vp.picDisp_MouseMove(2, 0, 110, 100);
    h.vp.picDisp_MouseUp(2, 0, 110, 100);
    h.vp.picDisp_MouseMove(0, 0, 120, 100);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("NotifyToPrepareUndo")});
    EXPECT_EQ(At(h.vp.DIB, 100, 100), Grey(100));
    EXPECT_EQ(At(h.vp.DIB, 120, 100), Grey(100));
    // A change of tool in the middle of a stroke ends it: back on the brush, a move filters nothing.
    h.vp.picDisp_MouseDown(1, 0, 150, 100);
    h.vp.setCanvasOp(0);
    h.vp.setCanvasOp(19);
    h.vp.picDisp_MouseMove(1, 0, 150, 130);
    EXPECT_EQ(At(h.vp.DIB, 150, 130), Grey(100));
}

TEST(FilterBrushTool, AMoveLaysOneDabPerPixelOfItsLength) {
    BrushHost h;
    h.vp.picDisp_MouseDown(1, 0, 20, 30);
    h.vp.picDisp_MouseMove(1, 0, 25, 30); // dabs at 21 .. 25
    h.vp.picDisp_MouseUp(1, 0, 25, 30);
    const int want[] = {0, 1, 2, 3, 3, 3, 3, 2, 1, 0}; // columns 18 .. 27
    for (int x = 18; x <= 27; ++x)
        EXPECT_EQ(h.dabs(x, 30), want[x - 18]) << x;
    EXPECT_EQ(h.dabs(22, 31), 1);
}

TEST(FilterBrushTool, ShiftKeepsTheColumnAndCtrlTheRow) {
    for (int16_t shift : {1, 2}) {
        BrushHost h;
        h.vp.picDisp_MouseDown(1, 0, 50, 50);
        h.vp.picDisp_MouseMove(1, shift, 70, 80);
        h.vp.picDisp_MouseUp(1, shift, 70, 80);
        EXPECT_EQ(h.dabs(70, 80), 0) << shift;
        if (shift == 1) { // the column of the press
            EXPECT_GT(h.dabs(50, 80), 0);
            EXPECT_EQ(h.dabs(70, 50), 0);
        } else { // its row
            EXPECT_GT(h.dabs(70, 50), 0);
            EXPECT_EQ(h.dabs(50, 80), 0);
        }
    }
}

TEST(FilterBrushTool, TheStrokeFollowsTheZoomAndTheScrollOfThePress) {
    BrushHost h;
    h.load(400, 300, [](int32_t, int32_t) { return Grey(100); });
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.SetScrollValues(100, 60);        // first visible pixel (50, 30)
    h.vp.picDisp_MouseDown(1, 0, 21, 20); // image (60, 40)
    h.vp.picDisp_MouseMove(1, 0, 25, 20); // image (62, 40)
    h.vp.picDisp_MouseUp(1, 0, 25, 20);
    EXPECT_EQ(h.dabs(59, 40), 1);
    EXPECT_EQ(h.dabs(61, 40), 3);
    EXPECT_EQ(h.dabs(63, 40), 1);
    EXPECT_EQ(h.dabs(64, 40), 0);
}

} // namespace
