// The region operation window over a stand-in document with a floating region: the set-up's
// refusals, the remembered shade lists and the step buttons, the sample's size, the border rings
// and the opaque border of a transparent region, the shade's values, and the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/drawing/SurfacePixels.h"
#include "dialogs/drawing/frmQvRegionOp.h"

#include "app/basQvMainProState.h"
#include "platform/ui/dialogs/CommonDialogs.h"

namespace {

// Colours are compared with red in the low byte, so the maroon chosen further down is 0x000080.
// The conversion through ToColor is what lets a pixel read from a bitmap be compared with such a
// constant.
int32_t ColorAt(const clsDIB &d, int x, int y) {
    return SurfacePixels::ToColor(SurfacePixels(d.DIBhDC()).row(y)[x]);
}
// Repeats v in all three colour bytes, so Grey(117) is 0x757575. v has to lie in 0 to 255, as a
// larger value would spill into the next byte.
int32_t Grey(int v) {
    return v | v << 8 | v << 16;
}

// Gives the tests a white 100 x 80 image with a 30 x 20 region at (20, 15), in border mode and
// without a transparent colour. A test overrides what it needs before it calls Run, because the
// window reads the mode, the string and the region while it is being set up.
class RegionOp : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // These positions are globals that outlive a window, so without this reset a test would
        // start from the lists the previous one left. -1 lies outside the lists and makes the
        // window take its defaults.
        gRegionOpLastLocation = -1;
        gRegionOpLastWeight = gRegionOpLastHThickness = gRegionOpLastVThickness = -1;
        Picture(100, 80, [](int, int) { return 0xFFFFFFu; });
        Region(20, 15, 30, 20, 0x336699);
        gDialogMode = 0;
        gDialogString = QStringLiteral("0");
    }
    // A floating region of w x h at (x, y) of the image in one colour, shown at zoom 1 from (0, 0).
    void Region(int x, int y, int w, int h, int32_t color) {
        // The drag rectangle includes its last pixel, hence the - 1: a region 30 wide at x = 20
        // runs from 20 to 49. Bitmap and rectangle must agree in size, or the set-up refuses the
        // region.
        ucViewport &v = host.Viewport;
        v.DIBregion.CreateBlankDIB(w, h, 32, color);
        v.state().DragX1 = float(x);
        v.state().DragY1 = float(y);
        v.state().DragX2 = float(x + w - 1);
        v.state().DragY2 = float(y + h - 1);
    }
    void Run(const std::function<void(frmQvRegionOp &)> &act) {
        DialogTest::Run<frmQvRegionOp>("frmQvRegionOp", act);
    }
};

// A refused set-up shows one message, leaves the window unloaded, sets gCancelFlag to -1 and puts
// nothing in DIBtemp. The three cases each break one condition: no mask, a mask 29 wide for a
// region of 30, and a rectangle that differs from the region's bitmap.
TEST_F(RegionOp, SetUpRefusesAMissingOrMismatchedMaskAndAnIncompatibleRegion) {
    struct Case {
        int maskW; // 0: no mask
        bool badRect;
        const char *message;
    };
    const Case cases[] = {{0, false, "Region mask not found"},
                          {29, false, "Width or height of region mask incompatible."},
                          {30, true, "Width or height of region incompatible."}};
    for (const Case &c : cases) {
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        host.Viewport.DIBmask.ClearUp();
        if (c.maskW)
            host.Viewport.DIBmask.CreateBlankDIB(c.maskW, 20);
        Region(20, 15, 30, 20, 0x336699);
        // Widens the rectangle to 33 pixels while the region's bitmap stays 30 wide. The mask of
        // this case fits the bitmap, so the mask checks pass and the region's own check is the one
        // that fails.
        if (c.badRect)
            host.Viewport.state().DragX2 += 3;
        // "1" announces a transparent colour, which is what makes a mask necessary. With "0" the
        // other tests open the window without one.
        gDialogString = QStringLiteral("1");
        ui::MsgBoxService::PushAnswer(ui::vbOK);
        Run([&](frmQvRegionOp &w) { EXPECT_FALSE(w.IsLoaded()) << c.message; });
        EXPECT_EQ(gCancelFlag, -1);
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QString::fromLatin1(c.message));
        EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
        EXPECT_FALSE(host.DIBtemp.DIBhDIB());
    }
}

// A stored position outside its list is replaced by the default and the default is stored, while a
// valid one is kept. The thickness lists start at 3, so index 4 reads "7" and the last index, 7,
// reads "10".
TEST_F(RegionOp, ShadeListsFallBackAndTheStepButtonsMoveBoth) {
    gDialogMode = 1;
    // 5 is past the end of the weight list and falls back to index 1, "Medium". The 4 stored for
    // the vertical thickness is valid and has to survive.
    gRegionOpLastWeight = 5;
    gRegionOpLastVThickness = 4;
    Run([&](frmQvRegionOp &w) {
        EXPECT_TRUE(w.fraRegionOp(1).Visible());
        EXPECT_FALSE(w.fraRegionOp(0).Visible());
        EXPECT_EQ(w.cboWeight->Text(), QStringLiteral("Medium"));
        EXPECT_EQ(w.cboLocation->Text(), QStringLiteral("Lower Right"));
        EXPECT_EQ(w.cboVSthiickness->Text(), QStringLiteral("7"));
        EXPECT_EQ(gRegionOpLastWeight, 1);
        EXPECT_EQ(w.lblRegionSize.Caption(),
                  QStringLiteral("Region:  w=30  h=20      ( Whole  w=100  h=80 )"));
        w.cboHSthiickness->setListIndex(7); // "10"
        // Taken after the list was set, so that the difference counts the button's redraw alone.
        // The horizontal list is already at its end and stays at "10", the vertical one goes from
        // "7" to "8", and the two together cost one redraw.
        const int before = w.RedrawCount();
        w.cmdIncDec_Click(0);
        EXPECT_EQ(w.cboHSthiickness->Text(), QStringLiteral("10"));
        EXPECT_EQ(w.cboVSthiickness->Text(), QStringLiteral("8"));
        EXPECT_EQ(w.RedrawCount(), before + 1);
        // Puts the second list at its end as well. A step up then moves neither list and must not
        // redraw, whereas a step down takes both from "10" to "9".
        w.cboVSthiickness->setListIndex(7);
        const int full = w.RedrawCount();
        w.cmdIncDec_Click(0);
        EXPECT_EQ(w.RedrawCount(), full) << "both at their ends: nothing";
        w.cmdIncDec_Click(1);
        EXPECT_EQ(w.cboHSthiickness->Text(), QStringLiteral("9"));
        EXPECT_EQ(w.cboVSthiickness->Text(), QStringLiteral("9"));
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    // The positions are stored as they change, so Cancel does not undo them: index 6 is the "9"
    // that the last step left in both lists.
    EXPECT_EQ(gRegionOpLastHThickness, 6);
    EXPECT_EQ(gRegionOpLastVThickness, 6);
}

// In border mode the sample shows the region, here at its own size and centred in the 320 pixel
// box: (320 - 40) / 2 = 140 and (320 - 30) / 2 = 145. In shade mode it shows the whole image, and
// 1000 x 500 is scaled by 0.312 to fit a width of 312, which gives a height of 156.
TEST_F(RegionOp, TheSampleKeepsASmallRegionAndShrinksALargeImage) {
    Region(20, 15, 40, 30, 0x336699);
    Run([&](frmQvRegionOp &w) {
        EXPECT_EQ(int(w.picSample.ScaleWidth()), 40);
        EXPECT_EQ(int(w.picSample.ScaleHeight()), 30);
        EXPECT_EQ(int(w.picSample.Left()), 140);
        EXPECT_EQ(int(w.picSample.Top()), 145);
        w.cmdCancel_Click();
    });
    Picture(1000, 500, [](int, int) { return 0xFFFFFFu; });
    Region(20, 15, 40, 30, 0x336699);
    gDialogMode = 1;
    Run([&](frmQvRegionOp &w) {
        EXPECT_EQ(int(w.picSample.ScaleWidth()), 312);
        EXPECT_EQ(int(w.picSample.ScaleHeight()), 156);
        EXPECT_EQ(int(w.picSample.Top()), (320 - 156) / 2);
        w.cmdCancel_Click();
    });
}

// Type 0 draws three rings (black, light grey, black), type 1 a single one and type 2 two black
// ones. On an 8 x 8 region they leave a middle square of 2, 6 and 4 pixels. The inner colour
// matters to type 0 alone, so its list and label are enabled just there.
TEST_F(RegionOp, BorderRingsOfAnEightByEightRegion) {
    Region(20, 15, 8, 8, 0x336699);
    struct Case {
        int type;
        int inner; // the untouched middle square's side
    };
    for (const Case &c : {Case{0, 2}, Case{1, 6}, Case{2, 4}}) {
        Run([&](frmQvRegionOp &w) {
            w.cboBorderType->setListIndex(c.type);
            EXPECT_EQ(w.cboBorderColor(1).Enabled(), c.type == 0);
            EXPECT_EQ(w.lblBorderColor(1).Enabled(), c.type == 0);
            w.cmdProceed_Click();
        });
        ASSERT_EQ(gCancelFlag, 0);
        const clsDIB &t = host.DIBtemp;
        ASSERT_EQ(t.DIBWidth(), 8);
        const int ring = (8 - c.inner) / 2;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // k is the distance to the nearest edge, with 0 for the outermost ring. Pixel (1,
                // 4) has k = min(1, 4, 6, 3) = 1, which is grey for type 0, region colour for type
                // 1 and black for type 2.
                const int k = std::min({x, y, 7 - x, 7 - y});
                const int32_t want = k >= ring ? 0x336699 : c.type == 0 && k == 1 ? Grey(224) : 0x000000;
                ASSERT_EQ(ColorAt(t, x, y), want) << c.type << " at " << x << "," << y;
            }
        EXPECT_FALSE(host.DIBtempMask.DIBhDIB()) << "no mask without a transparent colour";
    }
}

// The last entry, index 6, opens the colour dialog, which is scripted here to be cancelled. The
// list then still reads "Other ....", but the swatch keeps maroon, and the border is drawn in the
// swatch's colour.
TEST_F(RegionOp, TheColourListsAndACancelledOtherColour) {
    ui::DialogService::PushCancel();
    Run([&](frmQvRegionOp &w) {
        EXPECT_EQ(w.cboBorderColor(0).ListCount(), 7);
        EXPECT_EQ(w.cboBorderColor(1).List(5), QStringLiteral("Pale Cyan"));
        w.cboBorderColor(0).setListIndex(2); // Maroon
        EXPECT_EQ(w.picBorderColor(0).BackColor(), 0x000080);
        w.cboBorderColor(0).setListIndex(6);
        EXPECT_EQ(w.picBorderColor(0).BackColor(), 0x000080) << "cancelled: the swatch stays";
        EXPECT_EQ(w.cboBorderColor(0).Text(), QStringLiteral("Other ...."));
        w.cboBorderColor(1).setListIndex(2);
        // Going to the single border and back disables and enables the inner list. The colour
        // picked for it must outlast that and reach pixel (1, 5) of the result, the second ring,
        // while (0, 5) gets the outer colour.
        w.cboBorderType->setListIndex(1);
        EXPECT_FALSE(w.cboBorderColor(1).Enabled());
        w.cboBorderType->setListIndex(0);
        EXPECT_EQ(w.picBorderColor(1).BackColor(), 0xC0C0F0) << "the inner colour chosen before";
        w.cmdProceed_Click();
    });
    EXPECT_EQ(ColorAt(host.DIBtemp, 0, 5), 0x000080);
    EXPECT_EQ(ColorAt(host.DIBtemp, 1, 5), 0xC0C0F0);
}

// White in the mask means transparent and black opaque. The border has to be black in the returned
// mask even over the transparent half, or the frame would be missing there when the region is put
// back.
TEST_F(RegionOp, ATransparentRegionsBorderIsOpaqueInItsMask) {
    // The left half of the region is transparent (white in its mask).
    host.Viewport.DIBmask.CreateBlankDIB(30, 20, 32, 0x000000);
    SurfacePixels m(host.Viewport.DIBmask.DIBhDC());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 15; ++x)
            m.row(y)[x] = 0xFFFFFF;
    gDialogString = QStringLiteral("1");
    Run([&](frmQvRegionOp &w) {
        w.cboBorderType->setListIndex(2); // double
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    ASSERT_TRUE(host.DIBtempMask.DIBhDIB());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // The double border covers distances 0 and 1 from an edge. Pixel (0, 10) was
            // transparent and becomes opaque border, while (5, 10) lies inside it and stays
            // transparent, with its colour set to 0. Border and transparent pixels are thus both
            // black in DIBtemp, and the mask alone tells them apart.
            const bool frame = std::min({x, y, 29 - x, 19 - y}) < 2;
            const int32_t mask = ColorAt(host.DIBtempMask, x, y);
            ASSERT_EQ(mask, frame || x >= 15 ? 0 : 0xFFFFFF) << x << "," << y;
            const int32_t px = ColorAt(host.DIBtemp, x, y);
            ASSERT_EQ(px, frame ? 0 : mask == 0xFFFFFF ? 0 : 0x336699) << x << "," << y;
        }
}

// The region covers x 20 to 49 and y 15 to 34, so a lower right shade of 5 pixels fills x 50 to 54
// and y 35 to 39. It gets lighter outwards (117, 135, 152) and stops at x = 55.
TEST_F(RegionOp, ShadeValuesOverAWhiteImage) {
    gDialogMode = 1;
    // Lower right, medium, 5 and 5: T 5, f 0.08, g 0.2. The region at (20, 15), 30 x 20.
    clsDIB first;
    Run([&](frmQvRegionOp &w) {
        const clsDIB &r = w.ResultBitmap();
        const int y = 15 + 10;
        EXPECT_EQ(ColorAt(r, 52, y), Grey(117));
        EXPECT_EQ(ColorAt(r, 53, y), Grey(135));
        EXPECT_EQ(ColorAt(r, 54, y), Grey(152));
        EXPECT_EQ(ColorAt(r, 55, y), 0xFFFFFF) << "beyond the shade";
        EXPECT_EQ(ColorAt(r, 54, 39), Grey(152)) << "the shade's corner";
        // The coordinates are the working bitmap's own: in the image, (35, 15) would lie inside
        // the region.
        EXPECT_EQ(ColorAt(w.WorkingBitmap(), 35, 15), Grey(83)) << "next to the region, before smoothing";
        EXPECT_EQ(ColorAt(r, 30, 25), 0x336699) << "the region stamped";
        EXPECT_EQ(ColorAt(r, 18, 25), 0xFFFFFF) << "nothing left of the region";
        // ResultBitmap returns a reference to a bitmap that the next change redraws, so the first
        // sample has to be copied to be compared later.
        first.CreateBlankDIB(100, 80);
        first.PaintFromDIBtoDIB(w.ResultBitmap(), first);
        // Another location and back: exactly the first sample again.
        w.cboLocation->setListIndex(3);
        EXPECT_NE(ColorAt(w.ResultBitmap(), 18, 25), 0xFFFFFF) << "upper left: band A left of the region";
        // This point lies in the band that the lower right shade had darkened. White here shows
        // that the old shade was removed before the new one was drawn.
        EXPECT_EQ(ColorAt(w.ResultBitmap(), 25, 37), 0xFFFFFF) << "nothing below the region";
        w.cboLocation->setListIndex(0);
        // The sample is the whole result stretched (area average) into it.
        for (int loc : {1, 2, 0}) {
            w.cboLocation->setListIndex(loc);
            const int sw = int(w.picSample.ScaleWidth()), sh = int(w.picSample.ScaleHeight());
            clsDIB want;
            want.CreateBlankDIB(sw, sh);
            // The expected picture must be shrunk or enlarged in the same averaging mode as the
            // sample, or the exact comparison below would fail.
            gdi::SetStretchBltMode(want.DIBhDC(), gdi::HALFTONE);
            gdi::StretchBlt(want.DIBhDC(), 0, 0, sw, sh, w.ResultBitmap().DIBhDC(), 0, 0, 100, 80,
                            gdi::SRCCOPY);
            for (int yy = 0; yy < sh; ++yy)
                for (int x = 0; x < sw; ++x)
                    ASSERT_EQ(gdi::GetPixel(w.picSample.hDC(), x, yy), gdi::GetPixel(want.DIBhDC(), x, yy))
                        << loc << " at " << x << "," << yy;
        }
        // The loop above ends on location 0 again, so after a tour of all four locations the
        // result must equal the first one pixel for pixel, with no trace of the others.
        for (int yy = 0; yy < 80; ++yy)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(ColorAt(w.ResultBitmap(), x, yy), ColorAt(first, x, yy));
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    // Shade mode hands back the whole image, 100 wide, where border mode hands back the region
    // alone.
    ASSERT_EQ(host.DIBtemp.DIBWidth(), 100);
    EXPECT_EQ(ColorAt(host.DIBtemp, 54, 25), Grey(152));
    EXPECT_EQ(gRegionOpLastLocation, 0);
}

// The region fills x 80 to 99 and y 65 to 79, right up to two edges of the image. The bands to its
// right and below would start at x = 100 and y = 80, so they must be clipped without enlarging the
// result or disturbing the region.
TEST_F(RegionOp, ARegionAtTheImageEdgeShadesOnlyInsideIt) {
    gDialogMode = 1;
    Region(80, 65, 20, 15, 0x336699);
    Run([&](frmQvRegionOp &w) {
        w.cboLocation->setListIndex(0);
        EXPECT_EQ(w.ResultBitmap().DIBWidth(), 100);
        EXPECT_EQ(ColorAt(w.ResultBitmap(), 90, 70), 0x336699);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
}

// The unload is allowed to go through, but it counts as Cancel and leaves DIBtemp empty.
TEST_F(RegionOp, TheCloseBoxIsCancel) {
    Run([&](frmQvRegionOp &w) { EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu)); });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_FALSE(host.DIBtemp.DIBhDIB());
}

} // namespace
