// The slant, perspective and bevel windows and the frame they share, over a stand-in document:
// the frame's states, its fitted and full-size preview, its minimum size, Proceed, Abort and the
// close box; the pixels of the three transforms' examples, the slant by both of its paths, and the
// limits and refusals.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/geometry/frmQvBevel.h"
#include "dialogs/geometry/frmQvPerspective.h"
#include "dialogs/geometry/frmQvSlant.h"

#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "dialogs/geometry/GeometryLines.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

namespace {

using dlgtest::Rgb;
// Opens each window over a generated picture, drives it through its controls and compares sizes,
// captions and single pixels with expected values. A test fills the document with Picture or
// Solid, hands Open a function that acts on the loaded window, and reads gCancelFlag and the
// document once Open has returned. In that function cmdAction 0 previews, 1 brings the picture
// back, 2 aborts and 3 proceeds, and every such function ends by closing its window. The strip
// routines, the size rules and the bevel are also called directly, without a window.
// gGdiPlusAvailable selects the path the slant takes.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;

// Brackets each test with a running graphics library and a saved gGdiPlusAvailable. Tests
// overwrite that global, and a value left behind would change the path taken by the next test.
class Shapes : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        savedGdiPlus_ = gGdiPlusAvailable;
        // The graphics library started as the program's start-up does; tests switch its presence.
        gGdiPlusAvailable = true;
        // A failed start is fatal here: the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(GdiplusStart(token_));
    }
    // Undoes SetUp in reverse order, so the library stops and the flag returns before the base
    // class takes down its own part.
    void TearDown() override {
        GdiplusStop(token_);
        gGdiPlusAvailable = savedGdiPlus_;
        DialogTest::TearDown();
    }
    // The caller has to name W, as in Open<frmQvSlant>, because a lambda passed as a std::function
    // gives the compiler nothing to deduce it from.
    template <class W> void Open(const char *name, const std::function<void(W &)> &act) {
        DialogTest::Run<W>(name, act);
    }
    void Solid(int w, int h, uint32_t c) {
        Picture(w, h, [c](int, int) { return c; });
    }
    // Pixel (x, y) of an image as shown (storage is bottom-up), without alpha.
    static uint32_t Shown(const clsDIB &d, int x, int y) {
        // Shown row 0 is the last stored row: in an image 115 high, y = 0 reads stored row 114.
        // The mask drops the alpha byte, so tests of alpha use At and a shift by 24 instead.
        return At(d, x, d.DIBHeight() - 1 - y) & 0xFFFFFF;
    }
    bool savedGdiPlus_ = true;
    uintptr_t token_ = 0;
};

TEST(GeometryLines, PointAlongLine) {
    // The guide line of a 200 x 100 perspective to the right at 15 %: L = 201.
    const gdi::POINT e = GetPointAlongLine(0, 0, 200, 15, 201);
    // The line is 200.56 long, so a distance of 201 lands at about (200.44, 15.03), which rounds
    // back to the end point.
    EXPECT_EQ(e.x, 200);
    EXPECT_EQ(e.y, 15);
    // Coordinates are rounded, not cut off: distance 100 gives 7.48 and so 7, while distance 199
    // gives 14.88 and so 15.
    EXPECT_EQ(GetPointAlongLine(0, 0, 200, 15, 100).y, 7);
    EXPECT_EQ(GetPointAlongLine(0, 0, 200, 15, 199).y, 15);
    // A rising line that is 105.95 long: 35 x 99 / 105.95 = 32.7, hence 33.
    EXPECT_EQ(GetPointAlongLine(0, 100, 35, 0, 99).x, 33);
    const gdi::POINT same = GetPointAlongLine(5, 6, 5, 6, 10);
    EXPECT_EQ(same.x, 5);
    EXPECT_EQ(same.y, 6) << "a line of length 0 gives its start";
    EXPECT_EQ(GetPointAlongLine(0, 0, 10, 0, 20).x, 20) << "beyond the end on the same line";
    EXPECT_EQ(GetPointAlongLine(3, 4, 13, 4, 0).x, 3);
}

TEST(GeometryLines, ArrowsEndAtTheirTipWithAHeadWiderThanTheShaft) {
    // Rightward from (10, 50) to (90, 50): shaft 6 wide, head 20 long and 30 wide.
    const auto p = ArrowPolygon({10, 50}, {90, 50}, 6, 20, 30);
    // Point 3 is the tip, points 0 and 6 are the two corners of the tail, and points 2 and 4 are
    // the outer corners of the head. A different point order would break these checks although the
    // drawn arrow might look the same.
    EXPECT_EQ(p[3].x, 90);
    EXPECT_EQ(p[3].y, 50);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(std::abs(p[0].y - p[6].y), 6);
    EXPECT_EQ(p[2].x, 70) << "the head's base 20 back from the tip";
    EXPECT_EQ(std::abs(p[2].y - p[4].y), 30);
    // Drawn, it fills its shaft and head and nothing behind its start.
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(100, 100, 32, 0xFFFFFF, true));
    DrawArrow(d.DIBhDC(), {10, 50}, {90, 50}, 6, 20, 30, 0x0000FF);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 40, 50) & 0xFFFFFF, 0x0000FFu);
    // At x = 75 the head has narrowed to 15 x 15 / 20 = 11.25 on each side of the axis, so a point
    // 10 below it is inside. At x = 40 there is only the shaft, 3 to each side, and the same row
    // is background.
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 75, 60) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 40, 60) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 5, 50) & 0xFFFFFF, 0xFFFFFFu);
    // A diagonal arrow points where it goes.
    const auto q = ArrowPolygon({0, 0}, {30, 30}, 4, 10, 12);
    EXPECT_EQ(q[3].x, 30);
    EXPECT_EQ(q[3].y, 30);
}

// Covers the state just after loading, the layout of the buttons, the fit of a picture larger than
// the viewer, and both ways of giving up: action 2 and the close box.
TEST_F(Shapes, TheFrameLoadsInEditingAndFitsOnlyLargeImages) {
    Solid(200, 100, Rgb(10, 20, 30));
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Slant Image"));
        EXPECT_EQ(w.lblSize(0).Caption(), QStringLiteral("Orig size:   200 x 100"));
        EXPECT_EQ(w.lblSize(1).Caption(), QString());
        EXPECT_EQ(w.ckbBestFit.Value(), 1);
        EXPECT_TRUE(w.cmdAction(0).Enabled());
        EXPECT_FALSE(w.cmdAction(1).Enabled());
        EXPECT_FALSE(w.cmdAction(3).Enabled());
        EXPECT_EQ(w.cboDirection.ListCount(), 4);
        EXPECT_EQ(w.cboDirection.Text(), QStringLiteral("Slant right downward"));
        EXPECT_EQ(w.cboSlopeAdj.ListCount(), 31);
        // The slope list holds 31 entries with 15 chosen at first. Other tests pick index 30 for
        // 35 % and index 10 for 15 %, so an index is the percentage less 5.
        EXPECT_EQ(w.cboSlopeAdj.Text(), QStringLiteral("15"));
        // Smaller than the viewer: its own size even with the box ticked.
        EXPECT_EQ(w.ucViewportA1.DIB.DIBWidth(), 200);
        EXPECT_EQ(w.ucViewportA1.DIB.DIBHeight(), 100);
        // The buttons from right to left, one pixel apart.
        EXPECT_EQ(w.cmdAction(3).Left() + w.cmdAction(3).Width(), w.picContainer.ScaleWidth() - 8);
        EXPECT_EQ(w.cmdAction(2).Left() + w.cmdAction(2).Width(), w.cmdAction(3).Left() - 1);
        EXPECT_EQ(w.cmdAction(0).Left() + w.cmdAction(0).Width(), w.cmdAction(1).Left() - 1);
        w.cmdAction_Click(2);
    });
    EXPECT_EQ(gCancelFlag, -1);

    Solid(1600, 1200, Rgb(10, 20, 30));
    Open<frmQvBevel>("frmQvBevel", [&](frmQvBevel &w) {
        EXPECT_EQ(w.ucViewportA1.Name(), QStringLiteral("ViewportA"));
        EXPECT_EQ(w.lblSize(0).Caption(), QStringLiteral("Image size:   1600 x 1200"));
        // This is a reference, so the later checks see the viewer's image as it stands after each
        // change of the box.
        const clsDIB &shown = w.ucViewportA1.DIB;
        EXPECT_LE(shown.DIBWidth(), w.ucViewportA1.Width() - 20);
        EXPECT_LE(shown.DIBHeight(), w.ucViewportA1.Height() - 20);
        // One side has to meet the limit exactly. Without this check an image shrunk far too much
        // would still pass the two upper bounds above.
        EXPECT_TRUE(shown.DIBWidth() == w.ucViewportA1.Width() - 20 ||
                    shown.DIBHeight() == w.ucViewportA1.Height() - 20);
        w.ckbBestFit.setValue(0);
        EXPECT_EQ(shown.DIBWidth(), 1600) << "unticked: full size with scroll bars";
        EXPECT_GT(w.ucViewportA1.ScrollMaxX(), 0);
        w.ckbBestFit.setValue(1);
        EXPECT_LT(shown.DIBWidth(), 1600);
        // Shrinking the window springs back to its smallest size; the viewer keeps its margins.
        w.setWidth(6000);
        w.setHeight(4000);
        // The handler is called directly, so the checks below do not depend on when a resize event
        // would arrive.
        w.Form_Resize();
        EXPECT_EQ(w.Width(), ShapeDialog::kMinWidthTwips);
        EXPECT_EQ(w.Height(), ShapeDialog::kMinHeightTwips);
        EXPECT_EQ(w.ucViewportA1.Left() + w.ucViewportA1.Width(), w.ScaleWidth() - 7);
        EXPECT_EQ(w.ucViewportA1.Top() + w.ucViewportA1.Height(), w.ScaleHeight() - 7);
        w.setWidth(ShapeDialog::kMinWidthTwips + 1500);
        w.Form_Resize();
        EXPECT_EQ(w.ucViewportA1.Left() + w.ucViewportA1.Width(), w.ScaleWidth() - 7);
        EXPECT_EQ(w.ckbBestFit.Left() + w.ckbBestFit.Width(),
                  w.ucViewportA1.Left() + w.ucViewportA1.Width() - 10);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the close box is Abort";
}

// Follows one window through preview, reload and a second preview with another slope, up to the
// point where Proceed writes the result to the document.
TEST_F(Shapes, PreviewReloadAndProceed) {
    Solid(200, 100, Rgb(200, 0, 0));
    gGdiPlusAvailable = true;
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        w.cmdAction_Click(0);
        EXPECT_TRUE(w.Previewed());
        // 15 % of the height of 100 adds 15 rows. The width stays, because this direction shifts
        // columns up or down.
        EXPECT_EQ(w.mDIBwork.DIBHeight(), 115);
        EXPECT_EQ(w.lblSize(1).Caption(), QStringLiteral("New size:   200 x 115"));
        EXPECT_FALSE(w.cmdAction(0).Enabled());
        EXPECT_FALSE(w.cboDirection.Enabled());
        EXPECT_FALSE(w.cboSlopeAdj.Enabled());
        EXPECT_TRUE(w.cmdAction(1).Enabled());
        EXPECT_TRUE(w.cmdAction(3).Enabled());
        EXPECT_EQ(host.Viewport.DIB.DIBHeight(), 100) << "the document is untouched before Proceed";
        w.cmdAction_Click(1);
        // Reload restores the original picture and unlocks the choices, so the next preview starts
        // from 100 rows again.
        EXPECT_EQ(w.mDIBwork.DIBHeight(), 100);
        EXPECT_EQ(w.lblSize(1).Caption(), QString());
        EXPECT_TRUE(w.cmdAction(0).Enabled());
        EXPECT_TRUE(w.cboSlopeAdj.Enabled());
        EXPECT_FALSE(w.cmdAction(3).Enabled());
        w.cboSlopeAdj.setListIndex(30); // 35 %
        w.cmdAction_Click(0);
        w.cmdAction_Click(3);
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(host.Viewport.DIB.DIBWidth(), 200);
    // 35 % of 100 gives 135. Had the second preview started from the slanted image of 115 rows,
    // the result would be 115 + 40 = 155.
    EXPECT_EQ(host.Viewport.DIB.DIBHeight(), 135);
}

// Checks the slant drawn by the graphics library. The samples stand at least a pixel away from the
// slanted edges, so they do not depend on how an edge pixel is rounded or smoothed.
TEST_F(Shapes, SlantByTheGraphicsLibraryMapsTheCorners) {
    Solid(200, 100, kBlack);
    gGdiPlusAvailable = true;
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        w.cmdAction_Click(0);
        const clsDIB &d = w.mDIBwork;
        ASSERT_EQ(d.DIBWidth(), 200);
        ASSERT_EQ(d.DIBHeight(), 115);
        // The right edge spans rows 15 to 114, the left edge rows 0 to 99.
        EXPECT_EQ(Shown(d, 198, 13), kWhite);
        EXPECT_EQ(Shown(d, 198, 17), kBlack);
        EXPECT_EQ(Shown(d, 198, 113), kBlack);
        EXPECT_EQ(Shown(d, 1, 2), kBlack);
        EXPECT_EQ(Shown(d, 1, 97), kBlack);
        EXPECT_EQ(Shown(d, 1, 102), kWhite);
        // The opaque picture stays opaque, the uncovered corners too.
        EXPECT_EQ(At(d, 1, 2) >> 24, 255u);
        EXPECT_EQ(At(d, 198, 2) >> 24, 255u);
        w.cmdAction_Click(2);
    });
    // "Slant top rightward" at 35 on 100 x 100: the top edge from x = 35 to 135.
    Solid(100, 100, kBlack);
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        w.cboDirection.setListIndex(1);
        w.cboSlopeAdj.setListIndex(30);
        w.cmdAction_Click(0);
        const clsDIB &d = w.mDIBwork;
        ASSERT_EQ(d.DIBWidth(), 135);
        ASSERT_EQ(d.DIBHeight(), 100);
        // The left edge runs from x = 35 at the top to x = 0 at the bottom, so the samples at 33
        // and 37 lie on either side of it.
        EXPECT_EQ(Shown(d, 33, 0), kWhite);
        EXPECT_EQ(Shown(d, 37, 0), kBlack);
        EXPECT_EQ(Shown(d, 2, 99), kBlack);
        EXPECT_EQ(Shown(d, 102, 99), kWhite);
        w.cmdAction_Click(2);
    });
}

// Switches the library off so that the slant is built from whole rows or columns. Each strip is
// moved by a whole number of pixels, which is why these samples can sit exactly on the edges.
TEST_F(Shapes, SlantWithoutTheGraphicsLibraryMovesStrips) {
    gGdiPlusAvailable = false;
    // A picture whose every column and row differ, so each strip's place shows.
    auto pattern = [](int x, int y) { return Rgb(x, y, 7); };
    // Picture counts its rows from the bottom, so 99 - y makes the green value equal to the row as
    // shown.
    Picture(100, 100, [&](int x, int y) { return pattern(x, 99 - y); });
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        w.cboDirection.setListIndex(1);
        w.cboSlopeAdj.setListIndex(30);
        w.cmdAction_Click(0);
        const clsDIB &d = w.mDIBwork;
        ASSERT_EQ(d.DIBWidth(), 135);
        // L = 106: the top row moves 33 pixels right, the bottom row stays, each row unchanged.
        EXPECT_EQ(Shown(d, 32, 0), kWhite);
        EXPECT_EQ(Shown(d, 33, 0), pattern(0, 0));
        EXPECT_EQ(Shown(d, 132, 0), pattern(99, 0));
        EXPECT_EQ(Shown(d, 133, 0), kWhite);
        EXPECT_EQ(Shown(d, 0, 99), pattern(0, 99));
        EXPECT_EQ(Shown(d, 99, 99), pattern(99, 99));
        EXPECT_EQ(Shown(d, 100, 99), kWhite);
        w.cmdAction_Click(2);
    });
    // Columns moved down: "Slant left downward" moves the left edge most.
    Picture(100, 50, [&](int x, int y) { return pattern(x, 49 - y); });
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        w.cboDirection.setListIndex(2);
        // 15 % of 50 is 7.5, which rounds to 8. The left column starts at row 8 and the right one
        // at row 0, where it ends at row 49.
        w.cmdAction_Click(0); // 15 %: d = 8, H' = 58
        const clsDIB &d = w.mDIBwork;
        ASSERT_EQ(d.DIBHeight(), 58);
        EXPECT_EQ(Shown(d, 0, 8), pattern(0, 0));
        EXPECT_EQ(Shown(d, 0, 7), kWhite);
        EXPECT_EQ(Shown(d, 99, 0), pattern(99, 0));
        EXPECT_EQ(Shown(d, 99, 50), kWhite);
        w.cmdAction_Click(2);
    });
    // One pixel high: 15 % of 1 rounds to 0, and every column stays.
    Picture(20, 1, [&](int x, int) { return pattern(x, 0); });
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        w.cmdAction_Click(0);
        ASSERT_EQ(w.mDIBwork.DIBHeight(), 1);
        EXPECT_EQ(Shown(w.mDIBwork, 19, 0), pattern(19, 0));
        w.cmdAction_Click(2);
    });
}

// The strips as one stretched transfer each, the way the transforms are defined: the windows'
// row-wise strips must give exactly these pixels.
void ReferenceStrips(clsDIB &src, clsDIB &scratch, int dir, int s, bool perspective) {
    const int32_t w = src.DIBWidth(), h = src.DIBHeight();
    // Directions 0 and 2 move columns up or down, and 1 and 3 move rows sideways. The offset is
    // therefore a share of the height for the first pair and of the width for the second.
    const bool columns = dir == 0 || dir == 2;
    // With the default rounding mode nearbyint takes a half to the even number: 7.5 becomes 8 but
    // 2.5 becomes 2. Another rounding rule would give a different offset, and with it different
    // pixels, at such sizes.
    const int32_t d = int32_t(std::nearbyint(double(columns ? h : w) * s / 100.0));
    gdi::POINT start{0, 0}, aim{0, 0};
    // Each guide line begins at the strip that is drawn first. Direction 1 starts at the bottom
    // and climbs, so its strips are counted upward from the last row.
    switch (dir) {
    case 0:
        start = {0, 0}, aim = {w, d};
        break;
    case 1:
        start = {0, h}, aim = {d, 0};
        break;
    case 2:
        start = {0, d}, aim = {w, 0};
        break;
    default:
        start = {0, 0}, aim = {d, h};
        break;
    }
    // L is within half a pixel of the true length, so E rounds back to the aimed point: for a line
    // to (200, 15) the length is 200.56, L is 201 and E is (200, 15).
    const int32_t L = int32_t(std::nearbyint(std::hypot(double(aim.x - start.x), double(aim.y - start.y))));
    const gdi::POINT E = GetPointAlongLine(start.x, start.y, aim.x, aim.y, L);
    // This mode drops surplus pixels instead of blending them, so a shortened strip holds only
    // colours of the source and can be compared exactly.
    gdi::SetStretchBltMode(scratch.DIBhDC(), gdi::COLORONCOLOR);
    for (int32_t i = 0; i < (columns ? w : h); ++i) {
        // The index is a distance along the slanted line and not a column or row number. At i =
        // 100 on the line to (200, 15) the offset is 7.48, so 7.
        const gdi::POINT P = GetPointAlongLine(start.x, start.y, E.x, E.y, i);
        if (columns) {
            // A perspective strip is inset at both ends: with h = 100 and an offset of 7 it is 86
            // rows high and fills rows 7 to 92. A slanted strip keeps its full height.
            if (perspective)
                gdi::StretchBlt(scratch.DIBhDC(), i, P.y, 1, h - 2 * P.y, src.DIBhDC(), i, 0, 1, h,
                                gdi::SRCCOPY);
            else
                gdi::StretchBlt(scratch.DIBhDC(), i, P.y, 1, h, src.DIBhDC(), i, 0, 1, h, gdi::SRCCOPY);
        } else {
            const int32_t y = dir == 1 ? h - 1 - i : i;
            if (perspective)
                gdi::StretchBlt(scratch.DIBhDC(), P.x, y, w - 2 * P.x, 1, src.DIBhDC(), 0, y, w, 1,
                                gdi::SRCCOPY);
            else
                gdi::StretchBlt(scratch.DIBhDC(), P.x, y, w, 1, src.DIBhDC(), 0, y, w, 1, gdi::SRCCOPY);
        }
    }
}

// Compares the windows' strip routines with ReferenceStrips in 24 combinations: slant and
// perspective, four directions, and three slopes that include both ends of the list.
TEST_F(Shapes, TheRowWiseStripsGiveThePixelsOfOneStretchPerStrip) {
    clsDIB src;
    ASSERT_TRUE(src.CreateBlankDIB(97, 61));
    PixelArrayView v;
    MapDIBToPixelArray(v, src);
    // x stays below 97 and y below 61, so the first two channels identify each pixel and a
    // misplaced one cannot match by chance. The third channel wraps at 256, which does no harm
    // here.
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            v(x, y) = BGRA{uint8_t(x), uint8_t(y), uint8_t(x * 7 + y), uint8_t(255 - x)};
    v.detach();
    for (bool perspective : {false, true})
        for (int dir = 0; dir < 4; ++dir)
            for (int s : {5, 17, 35}) {
                // A perspective keeps the size at this stage, while a slant grows: direction 0 at
                // 35 % adds 21 rows to the 61.
                int W = 97, H = 61;
                if (!perspective) {
                    const auto [sw, sh] = frmQvSlant::SlantedSize(97, 61, dir, s);
                    W = int(sw), H = int(sh);
                }
                clsDIB mine, ref;
                ASSERT_TRUE(mine.CreateBlankDIB(W, H));
                ASSERT_TRUE(ref.CreateBlankDIB(W, H));
                if (perspective)
                    frmQvPerspective::PerspectiveStrips(src, mine, dir, s);
                else
                    frmQvSlant::SlantStrips(src, mine, dir, s);
                ReferenceStrips(src, ref, dir, s, perspective);
                // Mismatches are counted, so a broken case gives one failure and not thousands. At
                // includes alpha, which has to agree as well, and the background around the strips
                // is compared too.
                int wrong = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        wrong += At(mine, x, y) != At(ref, x, y);
                EXPECT_EQ(wrong, 0) << (perspective ? "perspective" : "slant") << " direction " << dir
                                    << " slope " << s;
            }
}

// Takes the perspective in three stages: the strips alone, the rule for the compressed size, and
// the whole window up to Proceed.
TEST_F(Shapes, PerspectiveNarrowsTheFarSideAndCompresses) {
    clsDIB src, scratch;
    ASSERT_TRUE(src.CreateBlankDIB(200, 100, 32, 0));
    ASSERT_TRUE(scratch.CreateBlankDIB(200, 100));
    frmQvPerspective::PerspectiveStrips(src, scratch, 0, 15);
    // Column 0 keeps rows 0 to 99, column 100 goes into rows 7 to 92, column 199 into 15 to 84.
    EXPECT_EQ(Shown(scratch, 0, 0), kBlack);
    EXPECT_EQ(Shown(scratch, 0, 99), kBlack);
    // The strip of column 100 is inset by 7 and keeps 100 - 14 = 86 rows. Column 199 is inset by
    // 15 and keeps 70.
    EXPECT_EQ(Shown(scratch, 100, 6), kWhite);
    EXPECT_EQ(Shown(scratch, 100, 7), kBlack);
    EXPECT_EQ(Shown(scratch, 100, 92), kBlack);
    EXPECT_EQ(Shown(scratch, 100, 93), kWhite);
    EXPECT_EQ(Shown(scratch, 199, 14), kWhite);
    EXPECT_EQ(Shown(scratch, 199, 15), kBlack);
    EXPECT_EQ(Shown(scratch, 199, 84), kBlack);
    EXPECT_EQ(Shown(scratch, 199, 85), kWhite);
    // "Top side": the top row is the narrowest.
    ASSERT_TRUE(scratch.CreateBlankDIB(200, 100));
    frmQvPerspective::PerspectiveStrips(src, scratch, 1, 15);
    EXPECT_EQ(Shown(scratch, 0, 99), kBlack);
    EXPECT_EQ(Shown(scratch, 0, 0), kWhite);
    EXPECT_EQ(Shown(scratch, 100, 0), kBlack);

    // Directions 0 and 2 compress the width, 1 and 3 the height. The rows fit a loss of s x (1.5 +
    // f / 10) percent: 15 x 1.8 = 27 leaves 146 of 200, and 35 x 2.5 = 87.5 leaves 12.5 of 100,
    // expected as 12. The 1 x 1 row shows that a side does not fall below one pixel.
    struct Case {
        int w, h, dir, s, f, W, H;
    } sizes[] = {{200, 100, 0, 15, 3, 146, 100},
                 {200, 100, 1, 15, 3, 200, 73},
                 {1, 1, 0, 35, 10, 1, 1},
                 {200, 100, 2, 5, 0, 185, 100},
                 {200, 100, 3, 35, 10, 200, 12}};
    for (const Case &c : sizes) {
        const auto [W, H] = frmQvPerspective::PerspectiveSize(c.w, c.h, c.dir, c.s, c.f);
        EXPECT_EQ(W, c.W) << c.dir << " " << c.s << " " << c.f;
        EXPECT_EQ(H, c.H) << c.dir << " " << c.s << " " << c.f;
    }

    Solid(200, 100, Rgb(0, 0, 200));
    Open<frmQvPerspective>("frmQvPerspective", [&](frmQvPerspective &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Render perspective"));
        EXPECT_EQ(w.cboDirection.Text(), QStringLiteral("Right side"));
        EXPECT_EQ(w.cboSlopeAdj.Text(), QStringLiteral("15"));
        EXPECT_EQ(w.cboSizeAdj.ListCount(), 11);
        EXPECT_EQ(w.cboSizeAdj.Text(), QStringLiteral("3"));
        w.cmdAction_Click(0);
        EXPECT_EQ(w.lblSize(1).Caption(), QStringLiteral("New size:   146 x 100"));
        // The near side keeps its height, the far corners are white.
        EXPECT_EQ(Shown(w.mDIBwork, 0, 50), Rgb(0, 0, 200));
        EXPECT_EQ(Shown(w.mDIBwork, 145, 1), kWhite);
        EXPECT_EQ(Shown(w.mDIBwork, 145, 50), Rgb(0, 0, 200));
        w.cmdAction_Click(3);
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(host.Viewport.DIB.DIBWidth(), 146);
}

// The expected outer changes follow 25 + 10 x factor. With factor 5 and a border of 15 that is 75
// at the rim, less 75 / 15 = 5 for each ring inward.
TEST_F(Shapes, BevelShadesTheRingsOfTheExamples) {
    EXPECT_EQ(frmQvBevel::OuterChange(1), 35);
    EXPECT_EQ(frmQvBevel::OuterChange(5), 75);
    EXPECT_EQ(frmQvBevel::OuterChange(10), 125);
    EXPECT_EQ(frmQvBevel::OuterChange(1.1), 36);
    // Mid-grey, type 1, the defaults: the corners add up or cancel, the rings fall by 5.
    Picture(
        61, 61, [](int, int) { return Rgb(128, 128, 128); }, 77);
    Open<frmQvBevel>("frmQvBevel", [&](frmQvBevel &w) {
        EXPECT_EQ(w.cboType.Text(), QStringLiteral("1"));
        EXPECT_EQ(w.cboBorderWidth.ListCount(), 30);
        EXPECT_EQ(w.cboBorderWidth.Text(), QStringLiteral("15"));
        // 1 to 10 in steps of 0.1 makes 91 entries. The count is asserted first because entry 90
        // is read below.
        ASSERT_EQ(w.cboBevelFactor.ListCount(), 91);
        EXPECT_EQ(w.cboBevelFactor.List(0), QStringLiteral("1"));
        EXPECT_EQ(w.cboBevelFactor.List(1), QStringLiteral("1.1"));
        EXPECT_EQ(w.cboBevelFactor.List(90), QStringLiteral("10"));
        EXPECT_EQ(w.cboBevelFactor.Text(), QStringLiteral("5"));
        w.cmdAction_Click(0);
        const clsDIB &d = w.mDIBwork;
        // Two sides overlap in a corner and both changes apply: 128 + 150 is held at 255, 128 + 75
        // - 75 stays 128, and 128 - 150 is held at 0.
        EXPECT_EQ(Shown(d, 0, 0), Rgb(255, 255, 255));
        EXPECT_EQ(Shown(d, 60, 0), Rgb(128, 128, 128));
        EXPECT_EQ(Shown(d, 0, 60), Rgb(128, 128, 128));
        EXPECT_EQ(Shown(d, 60, 60), Rgb(0, 0, 0));
        EXPECT_EQ(Shown(d, 30, 0), Rgb(203, 203, 203)) << "top, ring 0";
        EXPECT_EQ(Shown(d, 30, 1), Rgb(198, 198, 198)) << "top, ring 1";
        // Ring 14 is the last of the 15 and still gets 75 - 70 = 5. Ring 15 is the first untouched
        // one.
        EXPECT_EQ(Shown(d, 30, 14), Rgb(133, 133, 133)) << "top, ring 14";
        EXPECT_EQ(Shown(d, 30, 15), Rgb(128, 128, 128)) << "inside the border";
        EXPECT_EQ(Shown(d, 0, 30), Rgb(203, 203, 203)) << "left";
        EXPECT_EQ(Shown(d, 30, 60), Rgb(53, 53, 53)) << "bottom";
        EXPECT_EQ(Shown(d, 60, 30), Rgb(53, 53, 53)) << "right";
        EXPECT_EQ(At(d, 0, 0) >> 24, 77u) << "alpha stays";
        w.cmdAction_Click(3);
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(Shown(host.Viewport.DIB, 30, 0), Rgb(203, 203, 203));
    // White with type 1: the top stays white, the bottom darkens; type 2 the reverse.
    clsDIB white;
    ASSERT_TRUE(white.CreateBlankDIB(20, 20));
    ASSERT_TRUE(frmQvBevel::Bevel(white, 1, 2, 5));
    EXPECT_EQ(Shown(white, 10, 0), kWhite);
    // The outer ring changes by 75 whatever the border width, so white falls to 255 - 75 = 180.
    EXPECT_EQ(Shown(white, 10, 19), Rgb(180, 180, 180));
    ASSERT_TRUE(white.CreateBlankDIB(20, 20));
    ASSERT_TRUE(frmQvBevel::Bevel(white, 2, 2, 5));
    EXPECT_EQ(Shown(white, 10, 0), Rgb(180, 180, 180));
    EXPECT_EQ(Shown(white, 19, 10), kWhite);
}

// The border has to be smaller than a quarter of the side, and equality is refused: a quarter of
// 60 is 15 and fails, a quarter of 61 is 15.25 and passes.
TEST_F(Shapes, ABevelTooWideIsRefusedAndTheWindowStaysInEditing) {
    struct Case {
        int side, border;
        bool done;
    } cases[] = {{60, 15, false}, {61, 15, true}, {5, 1, true}, {4, 1, false}};
    for (const Case &c : cases) {
        // The prompts of an earlier case would otherwise be counted in this one, and the exact
        // list compared below would not match.
        ui::MsgBoxService::ClearLog();
        Solid(c.side, c.side, Rgb(100, 100, 100));
        Open<frmQvBevel>("frmQvBevel", [&](frmQvBevel &w) {
            // The widths start at 1, so the entry for a width sits one index lower.
            w.cboBorderWidth.setListIndex(c.border - 1);
            w.cmdAction_Click(0);
            EXPECT_EQ(w.Previewed(), c.done) << c.side;
            EXPECT_EQ(w.cmdAction(0).Enabled(), !c.done);
            if (!c.done) {
                EXPECT_EQ(
                    ui::MsgBoxService::Prompts(),
                    QStringList{QStringLiteral("Border Width set exceeds 25% of image width or height.\r\n"
                                               "Please set a smaller Border Width.\r\n")});
                EXPECT_EQ(Shown(w.mDIBwork, 0, 0), Rgb(100, 100, 100));
            }
            w.cmdAction_Click(2);
        });
    }
}

TEST_F(Shapes, ResultsOverTheLimitsAreRefusedBeforeAnythingIsMade) {
    // 35 % on a 25000-pixel side gives 33750, over 32760.
    gGdiPlusAvailable = false;
    Solid(8, 25000, Rgb(1, 2, 3));
    Open<frmQvSlant>("frmQvSlant", [&](frmQvSlant &w) {
        // 35 % of 25000 is 8750. The area of 8 x 33750 is only 270,000 pixels, so it is the side
        // that is too long here.
        w.cboSlopeAdj.setListIndex(30);
        w.cmdAction_Click(0);
        EXPECT_FALSE(w.Previewed());
        EXPECT_EQ(w.mDIBwork.DIBHeight(), 25000);
        // Asserted, because the next line reads the first prompt and an empty list has none.
        ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(
            QStringLiteral("The result would be 8 x 33750 pixels")));
        // 15 % fits: 28750.
        w.cboSlopeAdj.setListIndex(10);
        w.cmdAction_Click(0);
        EXPECT_TRUE(w.Previewed());
        w.cmdAction_Click(2);
    });
    // SlantedSize reports the size without limiting it, even at 27,000,000 pixels. The outer
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(frmQvSlant::SlantedSize(4000, 5000, 0, 35), (std::pair<int64_t, int64_t>{4000, 6750}));
}

// Proceed still closes the window when there is no image, but gCancelFlag ends at -1 as after
// Abort, and one message is logged.
TEST_F(Shapes, ProceedWithoutAWorkingCopyLeavesTheDocument) {
    // A document without an image: nothing is written and the opener records nothing.
    host.Viewport.DIB.ClearUp();
    Open<frmQvPerspective>("frmQvPerspective", [&](frmQvPerspective &w) {
        EXPECT_FALSE(w.mDIBwork.DIBhDIB());
        w.cmdAction_Click(3);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_FALSE(host.Viewport.DIB.DIBhDIB());
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 1u);
}

} // namespace
