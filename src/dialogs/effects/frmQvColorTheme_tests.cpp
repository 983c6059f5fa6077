// The colour theme window over a stand-in document: the hue strip and its readouts, the two
// percentage lists and their step buttons, the previews of both themes, Proceed at full size with
// its progress, Cancel, the close box, a Cancel while Proceed runs and a work copy that cannot be
// made.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvColorTheme.h"

#include "app/basQvMainProState.h"
#include "controls/ucProgress.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QTimer>

#include <vector>

namespace {

using dlgtest::Rgb;

// A colour as the controls give it.
int32_t Colour(int r, int g, int b) {
    // Red takes the low byte, as in the strip's own colours: Colour(249, 0, 255) is 0xFF00F9.
    return int32_t(Rgb(r, g, b));
}

// Fixture for the tests below. Each starts on the same 300 x 200 patterned picture with scripted
// dialogs and an untouched copy of it in original. Every window callback ends by closing the
// window through Cancel, Proceed or the close box, and gCancelFlag and the document are then read
// after Run has returned.
class ColorTheme : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        // The pattern varies in both directions, so a shifted, flipped or badly scaled image gives
        // other colours. The last argument, 90, is the alpha that a later test expects to find
        // again after Proceed.
        Picture(
            300, 200, [](int x, int y) { return Rgb(x % 256, (y * 3) % 256, (x + y) % 256); }, 90);
        // Must follow Picture, because it copies whatever the document holds at that moment.
        Keep(original);
    }
    void TearDown() override {
        ui::DialogService::Reset();
        DialogTest::TearDown();
    }
    void Run(const std::function<void(frmQvColorTheme &)> &act) {
        DialogTest::Run<frmQvColorTheme>("frmQvColorTheme", act);
    }
    // Makes d an independent bitmap of the document's size holding its pixels, so later changes to
    // the document do not reach it.
    void Keep(clsDIB &d) {
        clsDIB &doc = host.Viewport.DIB;
        d.CreateBlankDIB(doc.DIBWidth(), doc.DIBHeight());
        d.PaintFromDIBtoDIB(doc, d);
    }
    static bool Same(const clsDIB &a, const clsDIB &b) {
        // Sizes are compared first because the loops below take their bounds from a and use them
        // to read b.
        if (a.DIBWidth() != b.DIBWidth() || a.DIBHeight() != b.DIBHeight())
            return false;
        for (int y = 0; y < a.DIBHeight(); ++y)
            for (int x = 0; x < a.DIBWidth(); ++x)
                if (At(a, x, y) != At(b, x, y))
                    return false;
        // The whole 32-bit values were compared, so a difference in alpha alone also makes two
        // images unequal.
        return true;
    }
    // What the preview must show: the document stretched into the preview's size, then themed.
    void ExpectPreview(frmQvColorTheme &w, const std::function<void(clsDIBFilter &, clsDIB &)> &theme) {
        const int pw = int(w.picSample.ScaleWidth()), ph = int(w.picSample.ScaleHeight());
        clsDIB want;
        // A failing ASSERT leaves this helper and not the calling test, which then goes on with
        // its next line.
        ASSERT_TRUE(want.CreateBlankDIB(pw, ph));
        want.StretchPaintFromDIBtoDIB(host.Viewport.DIB, want);
        clsDIBFilter f;
        theme(f, want);
        // A grid of every 7th row and every 5th column is enough to show a wrong theme or a wrong
        // scale. In a preview 30 rows high, box row 0 is compared with stored row 29.
        for (int y = 0; y < ph; y += 7)
            for (int x = 0; x < pw; x += 5)
                // Stored rows run bottom-up.
                ASSERT_EQ(uint32_t(w.picSample.Point(x, y)), At(want, x, ph - 1 - y) & 0xFFFFFF)
                    << x << "," << y;
    }
    // Taken in SetUp. Tests that expect a theme run the filter directly on this copy and so turn
    // it into the expected result; after that it no longer holds the starting picture.
    clsDIB original;
};

TEST_F(ColorTheme, TheStripRowsRunThroughTheHuesAndPickingShowsTheReadouts) {
    Run([&](frmQvColorTheme &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Set Color Theme"));
        EXPECT_EQ(gCancelFlag, 0);
        EXPECT_EQ(w.picHue.ScaleWidth(), 27);
        // The 240 rows are six sextants of 40 rows, running from -1 to just under 5, so red at hue
        // 0 sits on row 40.
        EXPECT_EQ(w.picHue.ScaleHeight(), 240);
        // Row k holds hue (k - 40) / 40 sextants at lightness 0.5 and saturation 1, across the width.
        const struct {
            int row;
            int32_t colour;
        } rows[] = {{0, 0xFF00FF},
                    {40, 0x0000FF},
                    {80, 0x00FFFF},
                    {120, 0x00FF00},
                    {160, 0xFFFF00},
                    {200, 0xFF0000},
                    {239, Colour(249, 0, 255)}};
        // Row 239 is (239 - 40) / 40 = 4.975 sextants: blue is full, green is 0 and red is 0.975 x
        // 255 = 248.6, rounded to 249. Columns 0 and 26 are the two edges of the 27-pixel strip.
        for (const auto &r : rows) {
            EXPECT_EQ(w.picHue.Point(0, r.row), r.colour) << r.row;
            EXPECT_EQ(w.picHue.Point(26, r.row), r.colour) << r.row;
        }
        clsDIBFilter f;
        for (int k = 0; k < 240; ++k) {
            int32_t r = 0, g = 0, b = 0;
            f.HLSToRGB((k - 40) / 40.0f, 0.5f, 1.0f, r, g, b);
            ASSERT_EQ(w.picHue.Point(13, k), Colour(r, g, b)) << k;
        }
        for (int16_t i : {2, 3, 4, 7})
            EXPECT_TRUE(w.lblColorTheme(i).Caption().isEmpty());
        EXPECT_FALSE(w.cmdProceed.Enabled());

        const struct {
            int row;
            const char *hue, *rgb, *cmyk;
            float sextant;
        } picks[] = {
            {0, "Hue: 300", "RGB (255, 0, 255)  or FF, 00, FF", "CMYK: C=0  M=255  Y=0  K=0", -1.0f},
            {20, "Hue: 329", "RGB (255, 0, 128)  or FF, 00, 80", "CMYK: C=0  M=255  Y=127  K=0", -0.502f},
            {40, "Hue: 0", "RGB (255, 0, 0)  or FF, 00, 00", "CMYK: C=0  M=255  Y=255  K=0", 0.0f},
            {120, "Hue: 120", "RGB (0, 255, 0)  or 00, FF, 00", "CMYK: C=255  M=0  Y=255  K=0", 2.0f},
        };
        // Row 20 shows that the hue is worked out from the whole-number colour and not from the
        // row. The row alone gives -0.5, but (255, 0, 128) gives -128 / 255 = -0.502 sextants,
        // which is 329.9 degrees and reads as 329. A negative hue is shown with 360 added: -1
        // sextant reads as 300.
        for (const auto &p : picks) {
            SCOPED_TRACE(p.row);
            w.picHue_MouseDown(1, 0, 5, p.row);
            EXPECT_EQ(w.lblColorTheme(2).Caption(), QString::fromLatin1(p.hue));
            EXPECT_EQ(w.lblColorTheme(3).Caption(), QString::fromLatin1(p.rgb));
            EXPECT_EQ(w.lblColorTheme(7).Caption(), QString::fromLatin1(p.rgb));
            EXPECT_EQ(w.lblColorTheme(4).Caption(), QString::fromLatin1(p.cmyk));
            EXPECT_EQ(w.lblSelectedHue.BackColor(), w.picHue.Point(5, p.row));
            EXPECT_NEAR(w.ThemeHue(), p.sextant, 0.01f); // sextants, not degrees
            EXPECT_EQ(w.lblUseHLSorRGB.Caption(), QStringLiteral("(Use HLS)"));
            EXPECT_TRUE(w.cmdProceed.Enabled());
        }
        w.cmdCancel_Click();
    });
    // Two hexadecimal digits, upper case, for small channels too.
    EXPECT_EQ(frmQvColorTheme::RGBReadout(Rgb(10, 15, 0)), QStringLiteral("RGB (10, 15, 0)  or 0A, 0F, 00"));
    float c, m, y, k;
    // The complements of 40, 100 and 20 are 215, 155 and 235. The smallest, 155, becomes K and is
    // taken off the others, which leaves 60, 0 and 80.
    frmQvColorTheme::ColorToCMYK(40, 100, 20, c, m, y, k);
    EXPECT_EQ(std::vector<float>({c, m, y, k}), std::vector<float>({60, 0, 80, 155}));
}

TEST_F(ColorTheme, ThePointerMovesTheMarkerAndReadsTheStripWithinItsLimits) {
    Run([&](frmQvColorTheme &w) {
        w.picHue_MouseMove(0, 0, 10, 80);
        EXPECT_EQ(w.lblColorTheme(7).Caption(), QStringLiteral("RGB (255, 255, 0)  or FF, FF, 00"));
        // The marker's top lies one row above the pointer: 80 gives 79, and 236 further down gives
        // 235.
        EXPECT_EQ(w.shpColorTheme.Top(), 79);
        EXPECT_EQ(w.shpColorTheme.Left(), 0);
        EXPECT_EQ(w.shpColorTheme.Width(), 26);
        EXPECT_EQ(w.shpColorTheme.Height(), 4);
        // Outside the strip, within half the marker of the top or within the marker of the bottom:
        // nothing moves.
        for (auto [x, y] :
             {std::pair{0.0f, 50.0f}, {27.0f, 50.0f}, {5.0f, 0.0f}, {5.0f, 1.5f}, {5.0f, 237.0f}}) {
            w.picHue_MouseMove(0, 0, x, y);
            EXPECT_EQ(w.shpColorTheme.Top(), 79) << x << "," << y;
        }
        // 236 is 240 less the marker's height of 4, the last whole row that is accepted. The
        // marker then covers rows 235 to 238 and stays inside the strip.
        w.picHue_MouseMove(0, 0, 5, 236);
        EXPECT_EQ(w.shpColorTheme.Top(), 235);
        EXPECT_TRUE(w.lblColorTheme(2).Caption().isEmpty()) << "moving picks nothing";
        // Moving over the form itself means that the pointer has left the strip, so the live
        // readout in label 7 is emptied.
        w.Form_MouseMove(0, 0, 300, 300);
        EXPECT_TRUE(w.lblColorTheme(7).Caption().isEmpty());
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(Same(host.Viewport.DIB, original));
}

TEST_F(ColorTheme, TheListsStepWithinTheirItemsAndBeforeAPickStartNoPreview) {
    Run([&](frmQvColorTheme &w) {
        // Both lists count down from 100, so an entry's index is 100 less its percentage. Button 0
        // raises the percentage by moving towards index 0, and button 1 lowers it.
        ASSERT_EQ(w.cboLumination.ListCount(), 51);
        EXPECT_EQ(w.cboLumination.List(0), QStringLiteral("100"));
        EXPECT_EQ(w.cboLumination.List(50), QStringLiteral("50"));
        ASSERT_EQ(w.cboSaturation.ListCount(), 101);
        EXPECT_EQ(w.cboSaturation.List(100), QStringLiteral("0"));
        EXPECT_EQ(w.cboLumination.Text(), QStringLiteral("100"));
        EXPECT_FALSE(w.cmdUpDownL(0).Enabled());
        EXPECT_FALSE(w.cmdUpDownS(0).Enabled());
        EXPECT_TRUE(w.cmdUpDownL(1).Enabled());

        w.cmdUpDownL_Click(0); // already at the top
        EXPECT_EQ(w.cboLumination.Text(), QStringLiteral("100"));
        w.cmdUpDownL_Click(1);
        EXPECT_EQ(w.cboLumination.Text(), QStringLiteral("99"));
        EXPECT_TRUE(w.cmdUpDownL(0).Enabled());
        // Before a pick nothing is previewed and the mode stays as it was.
        EXPECT_FALSE(w.cmdProceed.Enabled());
        EXPECT_TRUE(w.lblUseHLSorRGB.Caption().isEmpty());
        w.cboSaturation.setListIndex(100);
        EXPECT_FALSE(w.cmdUpDownS(1).Enabled());
        EXPECT_TRUE(w.cmdUpDownS(0).Enabled());
        // Index 100 is already the last entry, so the step changes nothing and the text stays 0.
        w.cmdUpDownS_Click(1);
        EXPECT_EQ(w.cboSaturation.Text(), QStringLiteral("0"));
        w.cmdUpDownS_Click(0);
        EXPECT_EQ(w.cboSaturation.Text(), QStringLiteral("1"));
        EXPECT_TRUE(w.cmdUpDownS(1).Enabled());

        // The next pick uses the new percentages; a list change after it previews again.
        w.picHue_MouseDown(1, 0, 5, 120);
        // Row 120 is (120 - 40) / 40 = 2 sextants. The 99 and 1 were left by the steps made before
        // the pick.
        ExpectPreview(w, [](clsDIBFilter &f, clsDIB &d) { f.ColorTheme_HLS(d, 2.0f, 99, 1); });
        w.cboLumination.setListIndex(50);
        EXPECT_FALSE(w.cmdUpDownL(1).Enabled());
        ExpectPreview(w, [](clsDIBFilter &f, clsDIB &d) { f.ColorTheme_HLS(d, 2.0f, 50, 1); });
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    clsDIBFilter f;
    // The expected result is a single filter run over the untouched full-size copy. Equality
    // therefore also shows that the earlier previews left nothing behind in the document.
    f.ColorTheme_HLS(original, 2.0f, 50, 1);
    EXPECT_TRUE(Same(host.Viewport.DIB, original));
    EXPECT_EQ(At(0, 0) >> 24, 90u) << "alpha kept";
}

TEST_F(ColorTheme, UseRGBAppliesTheDialogColourAndACancelledDialogChangesNothing) {
    Run([&](frmQvColorTheme &w) {
        w.cmdUseRGB_Click(); // nothing pushed: the dialog is cancelled
        EXPECT_TRUE(w.lblUseHLSorRGB.Caption().isEmpty());
        EXPECT_FALSE(w.cmdProceed.Enabled());
        // A cancelled dialog is still logged, which lets the test check the starting colour and
        // the opened-out form it was asked for.
        ASSERT_EQ(ui::DialogService::ColorLog().size(), 1u);
        EXPECT_EQ(ui::DialogService::ColorLog()[0].initial, 0);
        EXPECT_TRUE(ui::DialogService::ColorLog()[0].fullOpen);

        // Queues the answer for the next colour dialog; it has to be pushed before the click that
        // opens it.
        ui::DialogService::PushColor(Rgb(30, 60, 90));
        w.cmdUseRGB_Click();
        EXPECT_TRUE(w.UsesRGB());
        EXPECT_EQ(w.lblUseHLSorRGB.Caption(), QStringLiteral("(Use RGB)"));
        EXPECT_TRUE(w.cmdProceed.Enabled());
        ExpectPreview(w, [](clsDIBFilter &f, clsDIB &d) { f.ColorTheme_RGB(d, 30, 60, 90); });
        // Reading the strip does not change the RGB theme; a list change before a pick neither.
        w.picHue_MouseMove(0, 0, 5, 100);
        EXPECT_FALSE(w.lblColorTheme(7).Caption().isEmpty());
        // No hue has been picked in this window, so a list change has no HLS theme to switch to
        // and the RGB choice stands.
        w.cboSaturation.setListIndex(3);
        EXPECT_TRUE(w.UsesRGB());
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    clsDIBFilter f;
    f.ColorTheme_RGB(original, 30, 60, 90);
    EXPECT_TRUE(Same(host.Viewport.DIB, original));
}

TEST_F(ColorTheme, ASmallImageIsPreviewedAtItsOwnSizeCentred) {
    // Replaces the picture from SetUp. original still holds the 300 x 200 one and is not used in
    // this test.
    Picture(40, 30, [](int x, int y) { return Rgb(x * 6, y * 8, 50); });
    Run([&](frmQvColorTheme &w) {
        EXPECT_EQ(w.picSampleContainer.Width(), 258);
        EXPECT_EQ(w.picSampleContainer.Height(), 242);
        EXPECT_EQ(w.picSample.ScaleWidth(), 40);
        EXPECT_EQ(w.picSample.ScaleHeight(), 30);
        // 20 and 15 are half of the 40 x 30 preview, so these are its centre. The tolerance of 1
        // allows for rounding to whole pixels.
        EXPECT_NEAR(w.picSample.Left() + 20, w.picSampleContainer.ScaleWidth() / 2, 1);
        EXPECT_NEAR(w.picSample.Top() + 15, w.picSampleContainer.ScaleHeight() / 2, 1);
        EXPECT_EQ(uint32_t(w.picSample.Point(7, 9)), At(7, 29 - 9) & 0xFFFFFF)
            << "the image itself before a pick";
        w.picHue_MouseDown(1, 0, 5, 200);
        ExpectPreview(w, [](clsDIBFilter &f, clsDIB &d) { f.ColorTheme_HLS(d, 4.0f, 100, 100); });
        w.cmdCancel_Click();
    });
}

TEST_F(ColorTheme, ProceedMovesTheBarAndCancelOrTheCloseBoxLeaveTheImage) {
    std::vector<int32_t> bar;
    Run([&](frmQvColorTheme &w) {
        w.picHue_MouseDown(1, 0, 5, 60);
        // The window's own handler is kept and called first, so the value read after it is the one
        // the bar has just been given.
        auto forward = w.Filtertemp.onProgress;
        w.Filtertemp.onProgress = [&, forward](int32_t p) {
            forward(p);
            bar.push_back(w.ucProgress1->value());
        };
        w.cmdProceed_Click();
        EXPECT_EQ(w.ucProgress1->value(), 0) << "ProgressEnd empties the bar";
    });
    EXPECT_EQ(gCancelFlag, 0);
    // The run reports as often as the picture has rows, 200 times.
    ASSERT_EQ(bar.size(), 200u);
    EXPECT_EQ(bar.front(), 0);
    EXPECT_EQ(bar[100], 50);
    EXPECT_EQ(bar.back(), 100);
    EXPECT_FALSE(Same(host.Viewport.DIB, original));

    // The close box is Cancel, before or after a preview; so is a Cancel that comes while Proceed
    // runs: the work copy is dropped.
    Picture(
        300, 200, [](int x, int y) { return Rgb(x % 256, (y * 3) % 256, (x + y) % 256); }, 90);
    // The picture was just rebuilt with the pattern of SetUp, since Proceed had changed it.
    // original therefore matches the document again for the comparison at the end.
    Run([&](frmQvColorTheme &w) { EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu)); });
    EXPECT_EQ(gCancelFlag, -1);
    Run([&](frmQvColorTheme &w) {
        w.picHue_MouseDown(1, 0, 5, 60);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1);
    Run([&](frmQvColorTheme &w) {
        w.picHue_MouseDown(1, 0, 5, 60);
        // The zero-delay timer cannot fire before events are next processed, and that happens
        // inside cmdProceed_Click. The callback thus runs in the middle of the full-size work, as
        // the Busy check confirms.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(w.Busy());
            // Choices made meanwhile do nothing.
            w.picHue_MouseDown(1, 0, 5, 200);
            w.cboLumination.setListIndex(10);
            // Row 60 is half a sextant, 30 degrees. Row 200 would have shown 240, so the readout
            // proves that the second pick was ignored.
            EXPECT_EQ(w.lblColorTheme(2).Caption(), QStringLiteral("Hue: 30"));
            EXPECT_FALSE(w.UnloadWith(ui::vbFormControlMenu)) << "waits for the run's end";
        });
        w.cmdProceed_Click();
        // The refused close is remembered: once the run has ended the window is gone, and the flag
        // below reads as Cancel.
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(Same(host.Viewport.DIB, original));
}

TEST_F(ColorTheme, AProceedWithoutItsWorkCopyLeavesTheImageAndEndsAsCancel) {
    Run([&](frmQvColorTheme &w) {
        w.picHue_MouseDown(1, 0, 5, 60);
        // Set after the window has opened and a hue is picked, so that the preview is already made
        // and just the full-size copy fails.
        gImageWidth = 0; // no full-size work copy can be made
        w.cmdProceed_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(Same(host.Viewport.DIB, original));
}

} // namespace
