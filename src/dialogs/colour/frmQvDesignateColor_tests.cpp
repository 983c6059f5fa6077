// The designated-colour window over the picture its opener hands it: the first colour, right
// clicks in its canvas, the fitted preview with and without the transparency shown, the mask mode,
// and how OK, Abort and the close box end it.
#include "dialogs/colour/frmQvDesignateColor.h"
#include "dialogs/dialogs_testkit.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"

#include <cmath>

namespace {

using dlgtest::Rgb;

// A colour as the controls give it.
int32_t Colour(int r, int g, int b) {
    return int32_t(Rgb(r, g, b));
}

constexpr int32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0;

class DesignateColor : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gDesignatedColor = 0x123456;
    }
    // The opener's road: the picture handed over, the window shown modally and worked by `act`.
    bool Open(int16_t mode, clsDIB &picture, const std::function<void(frmQvDesignateColor &)> &act) {
        gDialogMode = mode;
        gDialogFlag = mode == 2 ? 0 : -1;
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<frmQvDesignateColor &>(f)); });
        return ShowDesignateColor(picture);
    }
    // A picture of w x h from fn, as 0x00BBGGRR.
    static void Make(clsDIB &d, int w, int h, const std::function<uint32_t(int, int)> &fn) {
        ASSERT_TRUE(d.CreateBlankDIB(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                gdi::SetPixelV(d.DIBhDC(), x, y, fn(x, y));
    }
    static int32_t Checker(int x, int y) { return ((x / 8) % 2) == ((y / 8) % 2) ? kGrey : kWhite; }
    // White in the top-left corner, red blocks, a grey ramp elsewhere.
    static uint32_t Scene(int x, int y) {
        if (x < 3 && y < 3)
            return kWhite;
        if ((x / 5 + y / 4) % 3 == 0)
            return kRed;
        return Rgb(x * 4, y * 5, 100);
    }
};

TEST_F(DesignateColor, TheFirstColourIsTheTopLeftPixelAndTheTransparencyShowsTheCheckerboard) {
    clsDIB pic;
    Make(pic, 40, 30, Scene);
    ASSERT_TRUE(Open(1, pic, [&](frmQvDesignateColor &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Designate color transparent"));
        EXPECT_EQ(w.lblRemarks(0).Caption(), w.Caption());
        EXPECT_EQ(w.lblRemarks(3).Caption(), QStringLiteral("(Right click on above image to  change)"));
        EXPECT_EQ(w.ckbShowTransp.Caption(), QStringLiteral("Show transparency"));
        EXPECT_EQ(w.cmdSelect(0).Caption(), QStringLiteral("OK"));
        EXPECT_EQ(w.cmdSelect(1).Caption(), QStringLiteral("Abort"));
        EXPECT_EQ(gCancelFlag, -1);
        EXPECT_EQ(w.ucViewport1.CanvasOp(), 20);
        EXPECT_TRUE(w.ucViewport1.ToReportRightClickDataInScrollMode());
        EXPECT_EQ(w.picTranspColor.BackColor(), kWhite);
        EXPECT_EQ(w.picTranspColor.ToolTipText(), QStringLiteral("RGB(255 ,255 ,255)"));
        // The picture at its own size, centred in the container.
        EXPECT_EQ(w.picPreview.ScaleWidth(), 40);
        EXPECT_EQ(w.picPreview.ScaleHeight(), 30);
        const double boxW = w.picPreviewContainer.ScaleWidth(), boxH = w.picPreviewContainer.ScaleHeight();
        EXPECT_EQ(w.picPreview.Left(), std::nearbyint((boxW - 40) / 2));
        EXPECT_EQ(w.picPreview.Top(), std::nearbyint((boxH - 30) / 2));
        // Ticked: the checkerboard wherever the colour is, the picture elsewhere.
        EXPECT_EQ(w.ckbShowTransp.Value(), 1);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int32_t want = int32_t(Scene(x, y)) == kWhite ? Checker(x, y) : int32_t(Scene(x, y));
                ASSERT_EQ(w.picPreview.Point(x, y), want) << x << "," << y;
            }

        // A right click on a red pixel through the canvas designates red.
        w.ucViewport1.picDisp_MouseDown(2, 0, 15, 2);
        w.ucViewport1.picDisp_MouseUp(2, 0, 15, 2);
        EXPECT_EQ(w.picTranspColor.BackColor(), kRed);
        EXPECT_EQ(w.picTranspColor.ToolTipText(), QStringLiteral("RGB(255, 0, 0)"));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int32_t want = int32_t(Scene(x, y)) == kRed ? Checker(x, y) : int32_t(Scene(x, y));
                ASSERT_EQ(w.picPreview.Point(x, y), want) << x << "," << y;
            }
        // The left button designates nothing.
        w.ucViewport1_NotifyClickData(1, 0, 0, kWhite);
        EXPECT_EQ(w.picTranspColor.BackColor(), kRed);
        // Unticked: the picture covers the checkerboard.
        w.ckbShowTransp.setValue(0);
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_EQ(w.picPreview.Point(x, y), int32_t(Scene(x, y))) << x << "," << y;
        w.cmdSelect_Click(0);
    }));
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDesignatedColor, kRed);
}

TEST_F(DesignateColor, ALargePictureIsFittedInItsProportionWithExactColours) {
    clsDIB pic;
    Make(pic, 1000, 500, [](int x, int y) { return (x / 100 + y / 100) % 2 ? kRed : Colour(0, 200, 0); });
    ASSERT_TRUE(Open(2, pic, [&](frmQvDesignateColor &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Designate color exclude"));
        EXPECT_EQ(w.picTranspColor.BackColor(), Colour(0, 200, 0));
        const int32_t boxW = int32_t(std::nearbyint(w.picPreviewContainer.ScaleWidth()));
        EXPECT_EQ(w.picPreview.ScaleWidth(), boxW);
        EXPECT_EQ(w.picPreview.ScaleHeight(), std::nearbyint(500.0 * boxW / 1000));
        // Colour on colour: only the picture's two colours and the checkerboard's appear.
        for (int y = 0; y < int(w.picPreview.ScaleHeight()); ++y)
            for (int x = 0; x < boxW; ++x) {
                const int32_t c = w.picPreview.Point(x, y);
                ASSERT_TRUE(c == kRed || c == kGrey || c == kWhite) << x << "," << y << " " << c;
            }
        w.cmdSelect_Click(1);
    }));
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDesignatedColor, Colour(0, 200, 0)) << "Abort writes the colour too";
}

TEST_F(DesignateColor, TheMaskModeShowsWhiteExactlyWhereTheColourIs) {
    clsDIB pic;
    Make(pic, 40, 30, Scene);
    ASSERT_TRUE(Open(3, pic, [&](frmQvDesignateColor &w) {
        EXPECT_EQ(w.ckbShowTransp.Value(), 0);
        EXPECT_FALSE(w.ckbShowTransp.Enabled());
        w.ucViewport1_NotifyClickData(2, 5, 0, kRed);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(w.picPreview.Point(x, y), int32_t(Scene(x, y)) == kRed ? kWhite : 0)
                    << x << "," << y;
        w.cmdSelect_Click(0);
    }));
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDesignatedColor, kRed);
}

TEST_F(DesignateColor, TheCloseBoxIsAbortAndKeepsTheColour) {
    clsDIB pic;
    Make(pic, 20, 20, Scene);
    ASSERT_TRUE(Open(1, pic, [&](frmQvDesignateColor &w) {
        w.ucViewport1_NotifyClickData(2, 5, 0, kRed);
        gCancelFlag = 0; // whatever was set meanwhile
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    }));
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDesignatedColor, 0x123456);
    // An empty picture is not handed over, and nothing is designated.
    clsDIB empty;
    bool shown = false;
    EXPECT_FALSE(Open(1, empty, [&](frmQvDesignateColor &) { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(gCancelFlag, -1);
}

} // namespace
