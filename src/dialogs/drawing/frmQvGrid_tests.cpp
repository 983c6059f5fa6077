// The grid lines window over a stand-in document: the steps and the lines of the three types at
// the edges, the count limits, the refusal of small images, the counts of one, the thumb drag,
// the colour dialog, Proceed, Cancel and the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/drawing/SurfacePixels.h"
#include "dialogs/drawing/frmQvGrid.h"

#include "app/basQvMainProState.h"
#include "controls/ucViewportA.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <set>

namespace {

// The grid's default colour; its three colour bytes are equal, so it reads the same in either byte
// order.
constexpr int32_t kGrey = 0xC0C0C0;

// Converts the stored pixel to the byte order of the window's colours, in which 0x0000FF is red,
// so that the result can be compared with a BackColor.
int32_t ColorAt(const clsDIB &d, int x, int y) {
    return SurfacePixels::ToColor(SurfacePixels(d.DIBhDC()).row(y)[x]);
}

// Each test starts with a white 640 x 480 picture; those that need other sides or contents replace
// it before they open the window.
class Grid : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        White(640, 480);
    }
    void White(int w, int h) {
        // The 7 goes into the fourth byte of the pixels, where the first test looks for it after
        // the drawing.
        Picture(
            w, h, [](int, int) { return 0xFFFFFFu; }, 7);
    }
    void Run(const std::function<void(frmQvGrid &)> &act) { DialogTest::Run<frmQvGrid>("frmQvGrid", act); }
    // The columns of picture row y (and rows of column x) that carry colour c.
    static std::set<int> Columns(const clsDIB &d, int y, int32_t c) {
        // The row must lie clear of the horizontal lines, otherwise its whole width carries the
        // colour and the set holds every column.
        std::set<int> out;
        for (int x = 0; x < d.DIBWidth(); ++x)
            if (ColorAt(d, x, y) == c)
                out.insert(x);
        return out;
    }
    static std::set<int> Rows(const clsDIB &d, int x, int32_t c) {
        std::set<int> out;
        for (int y = 0; y < d.DIBHeight(); ++y)
            if (ColorAt(d, x, y) == c)
                out.insert(y);
        return out;
    }
    // The expected positions, with the last one included if a step lands on it: Steps(65, 65, 639)
    // gives 65 to 585, nine lines for ten sections.
    static std::set<int> Steps(int from, int step, int last) {
        std::set<int> out;
        for (int v = from; v <= last; v += step)
            out.insert(v);
        return out;
    }
};

TEST_F(Grid, DefaultsOnSixHundredFortyByFourHundredEighty) {
    Run([&](frmQvGrid &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Add Grid Lines"));
        EXPECT_EQ(w.lblIntervals.Caption(), QStringLiteral("No. of sections:   Horiz:  10    Vert:  10"));
        EXPECT_EQ(w.hsrInterval.Max(), 99);
        EXPECT_EQ(w.cboLineSize->ListCount(), 6);
        EXPECT_EQ(w.cboGridType->List(2), QStringLiteral("Painted area only (transparency per top pixel)"));
        EXPECT_EQ(w.picColorToUse->BackColor(), kGrey);
        w.Form_Activate();
        // The preview holds the grid at full size; the image is untouched until Proceed.
        const clsDIB &v = w.ucViewportA1->DIB;
        // The expected step of 65 is 640 / 10 + 1, and the 49 below is 480 / 10 + 1; a tenth line
        // at 650 would lie outside the picture.
        EXPECT_EQ(Columns(v, 5, kGrey), Steps(65, 65, 639));
        EXPECT_EQ(Rows(v, 5, kGrey), Steps(49, 49, 479));
        EXPECT_EQ(ColorAt(host.Viewport.DIB, 65, 5), 0xFFFFFF);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    const clsDIB &d = host.Viewport.DIB;
    EXPECT_EQ(Columns(d, 5, kGrey), Steps(65, 65, 639)) << "65, 130, ... 585";
    EXPECT_EQ(Rows(d, 5, kGrey), Steps(49, 49, 479)) << "49, 98, ... 441";
    EXPECT_EQ(At(65, 5) >> 24, 7u) << "the fourth byte stays";
}

TEST_F(Grid, StartingLineAndWideLinesStopAtTheEdge) {
    White(100, 40);
    Run([&](frmQvGrid &w) {
        w.cboGridType->setListIndex(1);
        w.cboLineSize->setListIndex(2); // 3 pixels
        w.cmdProceed_Click();
    });
    std::set<int> want;
    // With 100 columns and ten sections the step is 11, so the last line starts at column 99 and
    // only one of its three columns fits.
    for (int c = 0; c <= 99; c += 11)
        for (int x = c; x < std::min(100, c + 3); ++x)
            want.insert(x);
    // Row 19 is clear of the horizontal lines: 40 / 10 + 1 gives steps of 5, so with three pixels
    // they cover rows 15 to 17 and 20 to 22.
    EXPECT_EQ(Columns(host.Viewport.DIB, 19, kGrey), want) << "the line at column 99 is one column wide";
    EXPECT_EQ(*Rows(host.Viewport.DIB, 50, kGrey).begin(), 0) << "the starting row is drawn";
}

TEST_F(Grid, CountLimitsFollowTheSides) {
    // The limits are half the side less one, capped at 99: 150 gives 74, 40 gives 19, and 250
    // would give 124.
    for (const auto &c : {std::pair{150, 74}, {250, 99}, {40, 19}}) {
        const int w = c.first, most = c.second;
        White(w, 60);
        Run([&](frmQvGrid &g) {
            EXPECT_EQ(g.hsrInterval.Max(), most) << w;
            EXPECT_EQ(g.vsrInterval.Max(), 29);
            EXPECT_EQ(g.hsrInterval.Value(), most < 11 ? most : 10);
            EXPECT_EQ(g.hsrInterval.LargeChange(), 4);
            g.cmdCancel_Click();
        });
    }
}

TEST_F(Grid, ASmallPictureIsRefusedAndLeftAlone) {
    // One pixel below the least width of 32; the height alone would be accepted.
    White(31, 500);
    // The answer has to wait in the service before the window opens, as the message appears while
    // it is loading.
    ui::MsgBoxService::PushAnswer(ui::vbOK);
    Run([&](frmQvGrid &w) {
        EXPECT_TRUE(w.Refused());
        w.Form_Activate();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt,
              QStringLiteral("The picture is too small to draw grid lines."));
    for (int y = 0; y < 500; y += 50)
        EXPECT_EQ(ColorAt(host.Viewport.DIB, 10, y), 0xFFFFFF);
}

TEST_F(Grid, CountsOfOneDisableProceedAndAThumbDragOnlyRelabels) {
    Run([&](frmQvGrid &w) {
        w.Form_Activate();
        // One section across still leaves the ten sections down, so there are lines to draw and
        // Proceed stays enabled.
        w.hsrInterval.setValue(1);
        EXPECT_TRUE(w.cmdProceed.Enabled());
        w.vsrInterval.setValue(1);
        EXPECT_FALSE(w.cmdProceed.Enabled());
        EXPECT_EQ(w.lblIntervals.Caption(), QStringLiteral("No. of sections:  Horiz:  1    Vert:  1"));
        EXPECT_TRUE(Columns(w.ucViewportA1->DIB, 5, kGrey).empty()) << "the image without a grid";
        w.vsrInterval.setValue(2);
        EXPECT_TRUE(w.cmdProceed.Enabled());
        // Two sections down give one line at 480 / 2 + 1 = 241.
        EXPECT_EQ(Rows(w.ucViewportA1->DIB, 5, kGrey), (std::set<int>{241}));
        // A drag of the thumb: the label follows, the preview waits for the release.
        w.hsrInterval.setValue(5);
        w.vsrInterval_Scroll();
        EXPECT_EQ(w.lblIntervals.Caption(), QStringLiteral("No. of sections:  Horiz:  5    Vert:  2"));
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(Grid, OneCountWithTheStartingLineDrawsOnlyRowZero) {
    Run([&](frmQvGrid &w) {
        w.cboGridType->setListIndex(1);
        w.vsrInterval.setValue(1);
        w.cmdProceed_Click();
    });
    // The ten sections across still draw vertical lines, but column 5 lies between those at 0 and
    // 65, so only the starting row shows in it.
    EXPECT_EQ(Rows(host.Viewport.DIB, 5, kGrey), (std::set<int>{0}));
}

TEST_F(Grid, PaintedAreaOnlyLeavesTheBackgroundColour) {
    // A white picture with a black block: only the block takes lines.
    Picture(100, 100, [](int x, int y) { return x >= 40 && x < 80 && y >= 30 && y < 70 ? 0u : 0xFFFFFFu; });
    // The colour is queued first, so that the click on the colour chart gets it without a dialog.
    ui::DialogService::PushColor(0x0000FF);
    Run([&](frmQvGrid &w) {
        w.cboGridType->setListIndex(2);
        w.imgPopColorChart_Click();
        EXPECT_EQ(w.picColorToUse->BackColor(), 0x0000FF);
        w.cmdProceed_Click();
    });
    int red = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int32_t c = ColorAt(host.Viewport.DIB, x, y);
            const bool block = x >= 40 && x < 80 && y >= 30 && y < 70;
            // Outside the block not one pixel may change; the count of red pixels then proves that
            // the block did receive lines.
            if (!block) {
                ASSERT_EQ(c, 0xFFFFFF) << x << "," << y;
            }
            red += c == 0x0000FF;
        }
    EXPECT_GT(red, 0);
}

TEST_F(Grid, TheCloseBoxIsCancel) {
    Run([&](frmQvGrid &w) { EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu)); });
    EXPECT_EQ(gCancelFlag, -1);
}

} // namespace
