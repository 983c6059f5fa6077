// The icon editor's region driven as a user does on the canvas: drawing, lifting, dragging within
// the limits, edge resizing, the marquee and ending, with the planes read back.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProUI.h"

using namespace icontest;

namespace {

// The fixture pb.png: red, green and blue quarters, a yellow square (16..23), the rest of the fourth
// quarter transparent.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kYellow = 0x00FFFF;

class IconRegionTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        if (!Fx().ok)
            return;
        ASSERT_TRUE(Load("b24.ico"));
        z = gIconCellSize;
        ASSERT_GT(z, 2);
        ed->imgTool_Click(frmQvIconEdit::kToolRegion);
    }
    // Canvas pixel just inside cell c (one past its grid line).
    float At(int c) const { return float(c * z + 1); }
    // The pointer comes over the cell, then the button goes down.
    void Press(int c, int r, int16_t shift = 0) {
        ed->picDisp_MouseMove(0, shift, At(c), At(r));
        ed->picDisp_MouseDown(1, shift, At(c), At(r));
    }
    void Move(int c, int r, int16_t shift = 0) { ed->picDisp_MouseMove(1, shift, At(c), At(r)); }
    void Release(int c, int r) { ed->picDisp_MouseUp(1, 0, At(c), At(r)); }
    // Draws the region between grid lines c1..c2 and r1..r2 (c2 > c1 + 1, r2 > r1 + 1): the first
    // move snaps back by one cell, later ones forward.
    void Draw(int c1, int r1, int c2, int r2, int16_t shift = 0) {
        Press(c1, r1, shift);
        Move(c1 + 2, r1 + 2, shift);
        Move(c2, r2, shift);
        Move(c2 - 1, r2 - 1, shift);
        Release(c2 - 1, r2 - 1);
    }
    bool Transparent(int x, int y) {
        return Px(ed->picImage, x, y) == 0 && Px(ed->picMask, x, y) == 0xFFFFFF;
    }
    bool Painted(int x, int y, uint32_t c) {
        return Px(ed->picImage, x, y) == c && Px(ed->picMask, x, y) == 0;
    }
    int z = 0;
};

} // namespace

TEST_F(IconRegionTest, DrawingSnapsToGridLinesAndLiftsWithoutChangingTheIcon) {
    REQUIRE_FIXTURES();
    // A press and release without a move makes no region.
    Press(4, 4);
    Release(4, 4);
    EXPECT_FALSE(ed->RegionExists);

    Draw(2, 3, 10, 7);
    ASSERT_TRUE(ed->RegionExists);
    EXPECT_FLOAT_EQ(ed->RegionLeft, float(2 * z));
    EXPECT_FLOAT_EQ(ed->RegionRight, float(10 * z));
    EXPECT_FLOAT_EQ(ed->RegionBottom, float(7 * z));
    EXPECT_FLOAT_EQ(ed->IconRectX1, 2.f);
    EXPECT_FLOAT_EQ(ed->IconRectX2, 9.f);
    EXPECT_FLOAT_EQ(ed->IconRectY2, 6.f);
    EXPECT_EQ(ed->lblDispXY(2).Caption(), QStringLiteral("Region: Start [2, 3]   W=8 H=4"));
    EXPECT_TRUE(ed->RegionIsTransparent);
    EXPECT_FALSE(ed->RegionPlaced);
    EXPECT_TRUE(ed->Timer1.Enabled());
    // The buffers hold the block; the snapshot has the hole; the icon is as it was.
    EXPECT_EQ(ed->picImageRegion.ScaleWidth(), 8);
    EXPECT_EQ(ed->picImageRegion.ScaleHeight(), 4);
    EXPECT_EQ(Px(ed->picImageRegion, 0, 0), kRed);
    EXPECT_EQ(Px(ed->picMaskRegion, 0, 0), 0u);
    EXPECT_EQ(Px(ed->picImageSnap, 2, 3), 0u);
    EXPECT_EQ(Px(ed->picMaskSnap, 2, 3), 0xFFFFFFu);
    EXPECT_TRUE(Painted(2, 3, kRed));

    // The pointer over the region: sizing pointers on the edges, the move pointer inside.
    ed->picDisp_MouseMove(0, 0, float(10 * z), float(5 * z + 1));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbSizeWE);
    ed->picDisp_MouseMove(0, 0, float(5 * z + 1), float(3 * z));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbSizeNS);
    ed->picDisp_MouseMove(0, 0, float(5 * z + z / 2), float(5 * z + z / 2));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbSizeAll);

    // Ending a region that never moved takes no snapshot.
    const size_t undo = ed->UndoList.size();
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    EXPECT_FALSE(ed->RegionExists);
    EXPECT_EQ(ed->UndoList.size(), undo);
    EXPECT_TRUE(ed->lblDispXY(2).Caption().isEmpty());
}

TEST_F(IconRegionTest, TheFirstDrawingMoveSnapsBackAndTheLaterOnesForward) {
    REQUIRE_FIXTURES();
    gIconCellSize = 8;
    ed->RegionMouseDown(3, 3);
    EXPECT_FLOAT_EQ(ed->RegionLeft, 0.f);
    ed->RegionMouseMove(0, 20, 20);
    EXPECT_FLOAT_EQ(ed->RegionRight, 16.f);
    EXPECT_FLOAT_EQ(ed->RegionBottom, 16.f);
    ed->RegionMouseMove(0, 21, 21);
    EXPECT_FLOAT_EQ(ed->RegionRight, 32.f);
    // With a modifier the rectangle is square until it meets the icon's right or bottom edge.
    ed->RegionMouseMove(1, 60, 21);
    EXPECT_FLOAT_EQ(ed->RegionRight, 64.f);
    EXPECT_FLOAT_EQ(ed->RegionBottom, 64.f);
    ed->RegionMouseMove(1, 300, 21);
    EXPECT_FLOAT_EQ(ed->RegionRight, 255.f);
    EXPECT_FLOAT_EQ(ed->RegionBottom, 255.f);
}

TEST_F(IconRegionTest, DraggingStampsTheRegionAndEndingCommitsOneSnapshot) {
    REQUIRE_FIXTURES();
    Draw(0, 0, 4, 4); // a red 4 x 4 block
    ASSERT_TRUE(ed->RegionExists);
    const size_t undo = ed->UndoList.size();
    // Drag by (+3, +1) cells: press inside, move.
    Press(1, 1);
    Move(4, 2);
    Release(4, 2);
    EXPECT_TRUE(ed->RegionPlaced);
    EXPECT_FLOAT_EQ(ed->IconRectX1, 3.f);
    EXPECT_FLOAT_EQ(ed->IconRectY1, 1.f);
    EXPECT_TRUE(Transparent(0, 0)); // the hole
    EXPECT_TRUE(Transparent(2, 0));
    EXPECT_TRUE(Painted(3, 1, kRed));
    EXPECT_TRUE(Painted(6, 4, kRed));
    EXPECT_TRUE(Painted(7, 1, kRed)); // the icon's own red beside it
    EXPECT_EQ(ed->UndoList.size(), undo);
    // A press outside ends the region with one snapshot, and the Region tool stays ready.
    Press(20, 28);
    Release(20, 28);
    EXPECT_FALSE(ed->RegionExists);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_EQ(ed->imgTool(frmQvIconEdit::kToolRegion).Appearance(), 1);
    EXPECT_TRUE(ed->shpGeneral->Visible());
    EXPECT_FALSE(ed->mnuToolboxSub(frmQvIconEdit::kToolRegion).Checked());
    EXPECT_TRUE(Painted(3, 1, kRed));
    // Undo takes the move back.
    ed->mnuEditSub_Click(1);
    EXPECT_TRUE(Painted(0, 0, kRed));
}

TEST_F(IconRegionTest, DragLimitsKeepPartOfTheRegionOnTheIcon) {
    REQUIRE_FIXTURES();
    struct Case {
        int w;
        int left, right;
    };
    // Icon 32 wide: mx = 0 up to 4 pixels, w - 4 up to 8, w - 8 above.
    for (const Case c : {Case{4, 0, 28}, Case{6, -2, 28}, Case{20, -12, 24}}) {
        SizePictureBoxClient(ed->picImageRegion, c.w, c.w);
        ed->ComputeRegionDragLimits();
        EXPECT_EQ(ed->DragLimitLeft, c.left * z) << c.w;
        EXPECT_EQ(ed->DragLimitRight, c.right * z) << c.w;
        EXPECT_EQ(ed->DragLimitTop, c.left * z) << c.w;
        EXPECT_EQ(ed->DragLimitBottom, c.right * z) << c.w;
    }
    // A 4 x 4 region at the left edge: a move further left is refused on both axes.
    Draw(0, 4, 4, 8);
    Press(1, 5);
    Move(0, 7);
    EXPECT_FLOAT_EQ(ed->RegionLeft, 0.f);
    EXPECT_FLOAT_EQ(ed->RegionTop, float(4 * z));
    Move(2, 7);
    EXPECT_FLOAT_EQ(ed->RegionLeft, float(z));
    EXPECT_FLOAT_EQ(ed->RegionTop, float(6 * z));
    Release(2, 7);
}

TEST_F(IconRegionTest, AnEdgeDragResizesAndLiftsAnew) {
    REQUIRE_FIXTURES();
    Draw(2, 2, 6, 6);
    // Over the right edge, press, drag three cells to the right, release.
    ed->picDisp_MouseMove(0, 0, float(6 * z), float(4 * z + 1));
    ASSERT_EQ(ed->picDisp.MousePointer(), ui::vbSizeWE);
    ed->picDisp_MouseDown(1, 0, float(6 * z), float(4 * z + 1));
    EXPECT_TRUE(ed->IsResizingRegionEdge);
    EXPECT_EQ(ed->ResizedEdge, 2);
    ed->picDisp_MouseMove(1, 0, float(9 * z + 2), float(4 * z + 1));
    EXPECT_FLOAT_EQ(ed->RegionRight, float(9 * z + 2));
    EXPECT_TRUE(ed->lblDispXY(2).Caption().isEmpty());
    EXPECT_FALSE(ed->Timer1.Enabled());
    ed->picDisp_MouseUp(1, 0, float(9 * z + 2), float(4 * z + 1));
    EXPECT_FALSE(ed->IsResizingRegionEdge);
    EXPECT_FLOAT_EQ(ed->RegionRight, float(9 * z));
    EXPECT_EQ(ed->picImageRegion.ScaleWidth(), 7);
    EXPECT_EQ(ed->lblDispXY(2).Caption(), QStringLiteral("Region: Start [2, 2]   W=7 H=4"));
    EXPECT_TRUE(ed->Timer1.Enabled());
    // Dragged out past the right border the edge stops at the last column.
    ed->picDisp_MouseMove(0, 0, float(9 * z), float(4 * z + 1));
    ed->picDisp_MouseDown(1, 0, float(9 * z), float(4 * z + 1));
    ed->picDisp_MouseMove(1, 0, float(40 * z), float(4 * z + 1));
    EXPECT_FLOAT_EQ(ed->RegionRight, float(32 * z - 1));
    ed->picDisp_MouseUp(1, 0, float(40 * z), float(4 * z + 1));
    EXPECT_FLOAT_EQ(ed->RegionRight, float(31 * z));
}

TEST_F(IconRegionTest, TheFrameAndTheMarqueeInvertAndEraseThemselves) {
    REQUIRE_FIXTURES();
    Draw(0, 0, 6, 6);
    const QImage before = ed->picDisp.displayImage().copy();
    ed->DrawRegionFrame();
    EXPECT_NE(ed->picDisp.displayImage(), before);
    ed->DrawRegionFrame();
    EXPECT_EQ(ed->picDisp.displayImage(), before);
    // The outline shows at a phase-1 tick, stays through the next and goes at the one after.
    ed->Timer1_Timer();
    EXPECT_EQ(ed->MarqueePhase, 1);
    EXPECT_NE(ed->picDisp.displayImage(), before);
    ed->Timer1_Timer();
    EXPECT_EQ(ed->MarqueePhase, 0);
    EXPECT_NE(ed->picDisp.displayImage(), before);
    ed->Timer1_Timer();
    EXPECT_EQ(ed->picDisp.displayImage(), before);
    // A region at most 11 canvas pixels high does not blink.
    ed->imgTool_Click(frmQvIconEdit::kToolRegion);
    ed->MarqueePhase = 0;
    ed->RegionLeft = 0;
    ed->RegionRight = 30;
    ed->RegionTop = 0;
    ed->RegionBottom = 11;
    ed->RegionExists = true;
    ed->Timer1_Timer();
    EXPECT_EQ(ed->MarqueePhase, 0);
    ed->RegionExists = false;
    ed->Timer1_Timer();
    EXPECT_FALSE(ed->Timer1.Enabled());
}

TEST_F(IconRegionTest, TheWholeIconAndAPastedRegionsPointer) {
    REQUIRE_FIXTURES();
    Draw(0, 0, 32, 32);
    EXPECT_EQ(ed->lblDispXY(2).Caption(), QStringLiteral("Region: Start [0, 0]   W=32 H=32"));
    ed->imgTool_Click(frmQvIconEdit::kToolRegion);
    // A pasted region shows the tool's own pointer inside and no sizing pointers; a press outside
    // leaves no tool selected.
    Draw(2, 2, 6, 6);
    ed->RegionIsPasted = true;
    ed->picDisp_MouseMove(0, 0, float(6 * z), float(4 * z + 1));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbCustom);
    ed->picDisp_MouseMove(0, 0, float(12 * z), float(12 * z));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbDefault);
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(ed->CurrentTool(), -1);
}

TEST_F(IconRegionTest, AlphaMovesWithTheRegionWhenItEnds) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    z = gIconCellSize;
    ed->imgTool_Click(frmQvIconEdit::kToolRegion);
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    // The translucent yellow square (alpha 204) at 16..23.
    const auto alphaAt = [&](int x, int y) { return Px(ed->picAlpha, x, y) & 0xFF; };
    ASSERT_EQ(alphaAt(16, 16), 204u);
    Draw(16, 16, 20, 20);
    EXPECT_EQ(alphaAt(16, 16), 255u);
    Press(17, 17);
    Move(13, 17);
    Release(13, 17);
    EXPECT_EQ(alphaAt(12, 16), 255u);
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    EXPECT_EQ(alphaAt(12, 16), 204u);
    EXPECT_EQ(alphaAt(16, 16), 255u);
    EXPECT_EQ(ed->WorkingAlpha[0](12, 16), 204);
    EXPECT_TRUE(Painted(12, 16, kYellow));
    (void)kGreen;
}
