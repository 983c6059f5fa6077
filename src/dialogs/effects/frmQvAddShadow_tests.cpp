// The drop-shadow window over a stand-in document: the two passes on a single pixel, the four
// sides, images that stay unchanged, the lists kept between openings, Proceed after a change
// without Refresh, the colour picked from the sample, the swatch's tool tip and Cancel.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvAddShadow.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"

namespace {

using dlgtest::Rgb;

// Opens the drop-shadow window over small synthetic pictures, works its lists and handlers from
// inside Run, and afterwards reads the document's pixels and gCancelFlag. Dot and Px count rows
// from the top, while Picture and At count them from the bottom, so both helpers flip y. Expected
// greys are blends worked out by hand, with halves rounded to even. Proceed writes the shadow into
// the document, so a test that opens the window again on a fresh picture has to draw it again
// first.
class AddShadow : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The choices outlive each window, so they go back to -1 here; otherwise the defaults test
        // would depend on which test ran before it.
        gShadowLastLocation = -1;
        gShadowLastWeight = gShadowLastDepth = gShadowLastDistance = -1;
        // White with one black pixel at (10, 10) from the top-left.
        Dot(40, 30, 10, 10);
    }
    // Picture hands over py from the bottom: with h = 30, y = 10 from the top is py = 19.
    void Dot(int w, int h, int x, int y) {
        Picture(w, h, [=](int px, int py) { return px == x && h - 1 - py == y ? 0u : Rgb(255, 255, 255); });
    }
    void Run(const std::function<void(frmQvAddShadow &)> &act) {
        DialogTest::Run<frmQvAddShadow>("frmQvAddShadow", act);
    }
    // The mask drops the fourth byte, so a comparison with Rgb values looks at the three colours
    // alone.
    uint32_t Px(int x, int y) const { return At(x, host.Viewport.DIB.DIBHeight() - 1 - y) & 0xFFFFFF; }
    static uint32_t Grey(int v) { return Rgb(v, v, v); }
};

TEST_F(AddShadow, DefaultsLayTheTwoPassesBesideASinglePixel) {
    Run([&](frmQvAddShadow &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Add shadow"));
        EXPECT_EQ(w.cboLocation->Text(), QStringLiteral("Lower Right"));
        EXPECT_EQ(w.cboWeight->Text(), QStringLiteral("Medium"));
        EXPECT_EQ(w.cboDepth->Text(), QStringLiteral("5"));
        EXPECT_EQ(w.cboDistance->Text(), QStringLiteral("5"));
        EXPECT_EQ(w.cboDepth->ListCount(), 14);
        EXPECT_EQ(gCancelFlag, 0);
        EXPECT_TRUE(w.PreviewCurrent());
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(Px(15, 15), Grey(240)) << "0.5 x 224 + 0.5 x 255 = 239.5, to the even 240";
    // The inner pass lies one pixel nearer the object than the outer: offset 4 where the outer has
    // 5. The blend is 119 + 76.5 = 195.5, which rounds to 196.
    EXPECT_EQ(Px(14, 14), Grey(196)) << "0.7 x 170 + 0.3 x 255";
    EXPECT_EQ(Px(10, 10), 0u);
    EXPECT_EQ(Px(16, 16), Grey(255));
    EXPECT_EQ(gShadowLastDepth, 4);
}

TEST_F(AddShadow, EachSideAndDepthOneLaysTheInnerColourOverTheOuter) {
    // Distance 3 moves the shadow sideways and depth 2 moves it up or down; the location decides
    // the two signs. Unequal offsets would show up a swap of the axes.
    struct Case {
        int location, dx, dy;
    } cases[] = {{0, 3, 2}, {1, -3, 2}, {2, 3, -2}, {3, -3, -2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        Dot(40, 30, 20, 15);
        Run([&](frmQvAddShadow &w) {
            w.cboLocation->setListIndex(c.location);
            w.cboWeight->setListIndex(3);   // very dark: (128) outer, (0) inner
            w.cboDepth->setListIndex(1);    // 2
            w.cboDistance->setListIndex(2); // 3
            // Each round changes at least one list, the weight in the first and the location in
            // the later ones, so the preview is out of date here.
            EXPECT_FALSE(w.PreviewCurrent());
            w.cmdProceed_Click(); // rebuilt with the new settings first
        });
        EXPECT_EQ(Px(20 + c.dx, 15 + c.dy), Grey(192)) << "outer: 0.5 x 128 + 0.5 x 255 = 191.5";
        // One pixel back toward the dot on both axes, whatever the sign: (3, 2) gives (2, 1) and
        // (-3, -2) gives (-2, -1).
        const int ix = c.dx > 0 ? c.dx - 1 : c.dx + 1, iy = c.dy > 0 ? c.dy - 1 : c.dy + 1;
        EXPECT_EQ(Px(20 + ix, 15 + iy), Grey(76)) << "inner: 0.3 x 255 = 76.5";
    }
    Dot(40, 30, 20, 15);
    Run([&](frmQvAddShadow &w) {
        EXPECT_EQ(w.cboLocation->ListIndex(), 3) << "the last choices come back";
        EXPECT_EQ(w.cboWeight->ListIndex(), 3);
        // At offset 1 one pixel nearer would be the dot itself, so the inner pass is expected to
        // stay at offset 1 and blend over the outer's 192: 57.6 becomes 58.
        w.cboDepth->setListIndex(0);
        w.cboDistance->setListIndex(0);
        w.cboLocation->setListIndex(0);
        w.cmdRefresh_Click();
        w.cmdProceed_Click();
    });
    EXPECT_EQ(Px(21, 16), Grey(58)) << "both passes on one offset: 0.3 x 192, over the outer grey";
}

TEST_F(AddShadow, ImagesWithoutObjectOrWithoutBackgroundStayAndSmallOnesPassThrough) {
    // The first picture is background throughout. The second has none: its red ends at 39 x 5 =
    // 195 and its green at 29 x 7 = 203, so no pixel is white.
    const std::function<uint32_t(int, int)> fills[] = {
        [](int, int) { return Rgb(255, 255, 255); },
        [](int x, int y) { return Rgb(x * 5, y * 7, 9); },
    };
    for (const auto &fill : fills) {
        Picture(40, 30, fill);
        // Proceed paints into the document itself, so the comparison needs a copy taken
        // beforehand.
        clsDIB before;
        before.CreateBlankDIB(40, 30);
        before.PaintFromDIBtoDIB(host.Viewport.DIB, before);
        Run([&](frmQvAddShadow &w) { w.cmdProceed_Click(); });
        EXPECT_EQ(gCancelFlag, 0);
        for (int y = 0; y < 30; y += 2)
            for (int x = 0; x < 40; x += 2)
                ASSERT_EQ(At(x, y), At(before, x, y));
    }
    // The width alone is under the limit; the height of 30 is not.
    Dot(6, 30, 1, 1);
    Run([&](frmQvAddShadow &w) { w.cmdProceed_Click(); });
    EXPECT_EQ(gCancelFlag, 0) << "an image under 7 pixels comes back unchanged, still applied";
    EXPECT_EQ(Px(1, 1), 0u);
}

TEST_F(AddShadow, StepButtonsMoveBothOffsetsAndStopAtTheEnds) {
    Run([&](frmQvAddShadow &w) {
        // Nine steps lead from the default 5 to 14; the other eleven must leave both lists at
        // their last entry.
        for (int i = 0; i < 20; ++i)
            w.cmdIncDec_Click(0);
        EXPECT_EQ(w.cboDepth->Text(), QStringLiteral("14"));
        EXPECT_EQ(w.cboDistance->Text(), QStringLiteral("14"));
        EXPECT_FALSE(w.PreviewCurrent());
        w.cmdIncDec_Click(1);
        EXPECT_EQ(w.cboDepth->Text(), QStringLiteral("13"));
        EXPECT_EQ(gShadowLastDistance, 12);
        EXPECT_EQ(w.cmdIncDec(0).ToolTipText(), QStringLiteral("Increase both Depth and Distance"));
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(Px(15, 15), Grey(255)) << "Cancel leaves the image";
}

TEST_F(AddShadow, ARightClickOnTheSamplePicksTheBackgroundAndTheTipShowsIt) {
    EXPECT_EQ(frmQvAddShadow::ColorTipText(0xFFFFFF),
              QStringLiteral("16777215 / hFFFFFF   RGB(255, 255, 255)"));
    // Red is the low byte of a colour number, so 0x0000FF is pure red.
    EXPECT_EQ(frmQvAddShadow::ColorTipText(0x0000FF), QStringLiteral("255 / hFF   RGB(255, 0, 0)"));
    // Grey background with a white square: picking grey makes the square cast the shadow.
    Picture(40, 30, [](int x, int y) {
        // Rows 20 to 24 from the bottom are rows 5 to 9 from the top in a picture 30 high.
        return x >= 5 && x < 10 && y >= 20 && y < 25 ? Rgb(255, 255, 255) : Grey(100);
    });
    Run([&](frmQvAddShadow &w) {
        EXPECT_EQ(int(w.picSample.ScaleWidth()), 40) << "a small image shows at its own size";
        // At its own size sample and image coordinates agree, so (30, 2) is a grey pixel well away
        // from the square.
        w.picSample_MouseUp(ui::vbRightButton, 0, 30, 2);
        EXPECT_EQ(w.BackgroundColor(), int32_t(Grey(100)));
        EXPECT_EQ(w.picTranspColor.BackColor(), int32_t(Grey(100)));
        w.picTranspColor_MouseMove(0, 0, 1, 1);
        EXPECT_EQ(w.picTranspColor.ToolTipText(), frmQvAddShadow::ColorTipText(int32_t(Grey(100))));
        // Picking a colour rebuilds the preview at once, unlike a change in a list, which waits
        // for Refresh or Proceed.
        EXPECT_TRUE(w.PreviewCurrent());
        w.cmdProceed_Click();
    });
    // The square spans x 5..9 and rows 5..9 from the top; the outer shadow lies 5 further.
    EXPECT_EQ(Px(14, 14), Grey(162)) << "0.5 x 224 + 0.5 x 100";
}

} // namespace
