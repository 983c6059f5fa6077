// The filter options window over a stand-in document: each panel's lists, defaults, step buttons,
// previews (pixel for pixel against the filter call on a fresh halftone sample), no-change test and
// full-size run; the excluded colour, the masked region of panel 0, Restore, the busy guards,
// Cancel, the close box and a work copy that cannot be made.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvFilter.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"

#include <QTimer>

namespace {

using dlgtest::Rgb;
using Call = std::function<void(clsDIBFilter &, clsDIB &)>;

// Fixture for the tests below. The window is fed through globals and the canvas image in
// host.Viewport.DIB, and its answer is read back from gCancelFlag, gDialogString, gDesignatedColor
// and the canvas once Run returns. Picture checks count differing pixels, so 0 means an exact
// match.
class FilterWindow : public dlgtest::DialogTest {
protected:
    // The globals must be set before Run, because the window picks its panel from gDialogMode as
    // it opens. gDialogString2 is emptied so that a "1" left by the masked region test cannot
    // carry over into another test's window.
    void Open(int16_t mode, const std::function<void(frmQvFilter &)> &act) {
        gDialogMode = mode;
        gDialogString2.clear();
        Run<frmQvFilter>("frmQvFilter", act);
    }
    // A picture with different values in every channel and row.
    void Photo(int w = 300, int h = 200) {
        // One step right adds 7 to red and 3 to blue, one step down adds 1, 5 and 2, so a shifted
        // or flipped result gives different pixels. The modulo also makes hard edges: red reaches
        // 252 at x = 36 in row 0 and falls to 3 at x = 37, which gives soften and sharpen
        // something to work on.
        Picture(w, h, [](int x, int y) {
            return Rgb((x * 7 + y) % 256, (y * 5 + 40) % 256, (x * 3 + y * 2) % 256);
        });
    }
    // The sample as the window makes it (the canvas image stretched with halftone into the sample's
    // size) after a filter call.
    static void Expected(frmQvFilter &w, clsDIB &src, clsDIB &out, const Call &call) {
        // ASSERT_TRUE needs a function returning void, which is why the image comes back through
        // out. A failure returns from this helper only; the caller carries on with whatever out
        // holds, but the test is already marked as failed.
        ASSERT_TRUE(out.CreateBlankDIB(w.mDIBsample.DIBWidth(), w.mDIBsample.DIBHeight()));
        // The last argument asks for the halftone stretch. Another stretch mode would give other
        // pixels before any filter ran, and exact comparison would fail on scaled samples.
        out.StretchPaintFromDIBtoDIB(src, out, true);
        // A filter object of its own keeps the expected image independent of the one the window
        // holds, including its progress callback. An empty call leaves the plain unfiltered sample
        // in out.
        clsDIBFilter f;
        if (call)
            call(f, out);
    }
    // The pixels where a box shows something other than an image at (0, 0).
    static int Differences(ui::PictureBox &box, clsDIB &img) {
        // Only the area of img is compared, so whatever the box shows beyond it goes unnoticed,
        // and an image without pixels would count as equal. The mask drops the top byte, which is
        // not part of the RGB colour.
        int n = 0;
        for (int y = 0; y < img.DIBHeight(); ++y)
            for (int x = 0; x < img.DIBWidth(); ++x)
                n += (gdi::GetPixel(box.hDC(), x, y) & 0xFFFFFF) !=
                     (gdi::GetPixel(img.DIBhDC(), x, y) & 0xFFFFFF);
        return n;
    }
    int ShownAs(frmQvFilter &w, const Call &call) {
        // The expected sample is built from the canvas as it is at the moment of the call. Use
        // this before Proceed: afterwards panels 1 to 5 have rewritten the canvas, and the filter
        // would be applied to an already filtered image.
        clsDIB e;
        Expected(w, host.Viewport.DIB, e, call);
        return Differences(w.picSample, e);
    }
    // A copy of the canvas image.
    void Copy(clsDIB &out) {
        // The copy has to be taken before the window runs, since Proceed may write into the canvas
        // image itself.
        out.CreateBlankDIB(host.Viewport.DIB.DIBWidth(), host.Viewport.DIB.DIBHeight());
        out.PaintFromDIBtoDIB(host.Viewport.DIB, out);
    }
    static bool SameImage(clsDIB &a, clsDIB &b) {
        // Both images are mapped and compared value by value, without the colour mask used for the
        // boxes, so this is the stricter of the two comparisons.
        PixelArrayView va, vb;
        MapDIBToPixelArray(va, a);
        MapDIBToPixelArray(vb, b);
        // The sizes must agree first, because the loops take their limits from va and use the same
        // indexes in vb.
        if (va.width() != vb.width() || va.height() != vb.height())
            return false;
        for (int y = 0; y < va.height(); ++y)
            for (int x = 0; x < va.width(); ++x)
                if (va.value(x, y) != vb.value(x, y))
                    return false;
        return true;
    }
};

TEST_F(FilterWindow, EachPanelOpensWithItsCaptionListsAndDefaults) {
    Photo();
    struct Case {
        int16_t mode;
        const char *caption;
    };
    // The number is both the value of gDialogMode and the index of the one frame that should be
    // visible.
    const Case cases[] = {{0, "Brightness/Darkness Options Panel (whole image)"},
                          {1, "Soften"},
                          {2, "Sharpen"},
                          {3, "Contrast"},
                          {4, "Gamma correction (adj Brightness/Darkness)"},
                          {5, "Fade"}};
    for (const Case &c : cases) {
        Open(c.mode, [&](frmQvFilter &w) {
            EXPECT_EQ(w.Caption(), QString::fromLatin1(c.caption));
            for (int16_t i = 0; i <= 5; ++i)
                EXPECT_EQ(w.fraPanel(i).Visible(), i == c.mode) << c.mode << " " << i;
            // The flag is 0 while the window is open and turns to -1 only when it ends without a
            // change to apply; the check after Open relies on that difference.
            EXPECT_EQ(gCancelFlag, 0);
            EXPECT_EQ(w.ckbExcludeColor.Value(), 0);
            EXPECT_EQ(w.ExcludeColor(), -1);
            EXPECT_EQ(w.ckbShowFullSize.Value(), 0);
            EXPECT_TRUE(w.picMiniatureContainer.Visible());
            EXPECT_FALSE(w.ucViewportA1.Visible());
            // At the defaults the result shows the unfiltered sample, as the miniature does.
            EXPECT_EQ(ShownAs(w, nullptr), 0) << c.mode;
            EXPECT_EQ(Differences(w.picMiniature, w.mDIBsample), 0) << c.mode;
            EXPECT_EQ(w.lblRemarks(2).Caption(), QStringLiteral("(Original)"));
            EXPECT_EQ(w.lblRemarks(3).Caption(), QStringLiteral("(Result)"));
            EXPECT_EQ(w.cmdUndo.Caption(), QStringLiteral("Restore"));
            EXPECT_EQ(w.ckbExcludeColor.Caption(), QStringLiteral("Exclude"));
            EXPECT_EQ(w.ckbShowFullSize.Caption(), QStringLiteral("Show original canvas"));
            // The first pixel of the miniature is in the swatch already.
            EXPECT_EQ(w.picExcludeColor.BackColor(), int32_t(gdi::GetPixel(w.mDIBsample.DIBhDC(), 0, 0)));
            switch (c.mode) {
            case 0:
                // Entries run from -50 to 50 in steps of 1, so the index is the value plus 50:
                // entry 50 is 0 and entry 80 is 30.
                ASSERT_EQ(w.cboBrightenDarken->ListCount(), 101);
                EXPECT_EQ(w.cboBrightenDarken->List(0), QStringLiteral("-50"));
                EXPECT_EQ(w.cboBrightenDarken->List(100), QStringLiteral("50"));
                EXPECT_EQ(w.cboBrightenDarken->ListIndex(), 50);
                EXPECT_EQ(w.hsrBrightenDarken->Value(), 0);
                // This bar holds the value itself, unlike the contrast bar, which holds a
                // position.
                EXPECT_EQ(w.hsrBrightenDarken->Min(), -50);
                EXPECT_EQ(w.hsrBrightenDarken->Max(), 50);
                EXPECT_EQ(w.lblBrightenDarken(1).Caption(), QStringLiteral("Darken"));
                EXPECT_EQ(w.lblBrightenDarken(2).Caption(), QStringLiteral("Brighten"));
                break;
            case 1:
                ASSERT_EQ(w.cboSoften->ListCount(), 11);
                EXPECT_EQ(w.cboSoften->List(10), QStringLiteral("10"));
                EXPECT_EQ(w.cboSoften->ListIndex(), 0);
                // Button 0 steps up the list and button 1 steps down. At entry 0 there is nothing
                // below, so only the upward one is enabled.
                EXPECT_TRUE(w.cmdSoften(0).Enabled());
                EXPECT_FALSE(w.cmdSoften(1).Enabled());
                break;
            case 2:
                ASSERT_EQ(w.cboSharpen->ListCount(), 9);
                EXPECT_EQ(w.cboSharpen->ListIndex(), 0);
                EXPECT_TRUE(w.lblSharpen(1).Caption().startsWith(
                    QStringLiteral("Remarks:  How receptive an image is to the sharpening process")));
                break;
            case 3: {
                // Nineteen entries from -0.9 to 0.9 in steps of 0.1, so the value is (index - 9) /
                // 10. Entry 9 must read exactly "0", with no sign or decimals left from the
                // arithmetic.
                ASSERT_EQ(w.cboContrast->ListCount(), 19);
                const QString first = w.cboContrast->List(0), mid = w.cboContrast->List(9),
                              next = w.cboContrast->List(10), last = w.cboContrast->List(18);
                EXPECT_EQ(first, QStringLiteral("-0.9"));
                EXPECT_EQ(mid, QStringLiteral("0"));
                EXPECT_EQ(next, QStringLiteral("0.1"));
                EXPECT_EQ(last, QStringLiteral("0.9"));
                EXPECT_EQ(w.cboContrast->ListIndex(), 9);
                // The contrast bar runs one ahead of the list index, so neutral is 9 in the list
                // and 10 on the bar.
                EXPECT_EQ(w.hsrContrast->Value(), 10);
                EXPECT_EQ(w.ContrastFactor(), 0.0f);
                break;
            }
            case 4:
                // The factor is (index + 1) / 10: entry 0 is 0.1, entry 9 is the neutral 1 and
                // entry 49 is 5.
                ASSERT_EQ(w.cboGamma(0).ListCount(), 50);
                EXPECT_EQ(w.cboGamma(0).List(0), QStringLiteral("0.1"));
                EXPECT_EQ(w.cboGamma(0).List(14), QStringLiteral("1.5"));
                EXPECT_EQ(w.cboGamma(0).List(49), QStringLiteral("5"));
                EXPECT_EQ(w.cboGamma(0).List(w.cboGamma(0).ListIndex()), QStringLiteral("1"));
                for (int16_t i = 1; i <= 3; ++i) {
                    // The three channel lists run from -30 to 30, with 0 at entry 30. They stay
                    // disabled as long as the gamma factor is 1.
                    ASSERT_EQ(w.cboGamma(i).ListCount(), 61);
                    EXPECT_EQ(w.cboGamma(i).List(0), QStringLiteral("-30"));
                    EXPECT_EQ(w.cboGamma(i).ListIndex(), 30);
                    EXPECT_FALSE(w.cboGamma(i).Enabled());
                }
                EXPECT_EQ(w.GammaFactor(), 1.0f);
                EXPECT_EQ(w.fraGamma->Caption(), QStringLiteral("Set gamma factor"));
                // The neutral factor lies inside the list, not at its end, so both step buttons
                // are usable from the start.
                EXPECT_TRUE(w.cmdGamma(0).Enabled());
                EXPECT_TRUE(w.cmdGamma(1).Enabled());
                break;
            case 5:
                // Steps of 5 from 0 to 95, so the percentage is index * 5; a fade of 100 is not
                // offered.
                ASSERT_EQ(w.cboFade->ListCount(), 20);
                EXPECT_EQ(w.cboFade->List(19), QStringLiteral("95"));
                EXPECT_EQ(w.cboFade->ListIndex(), 0);
                EXPECT_EQ(w.FadePercent(), 0);
                EXPECT_EQ(w.ckbApplyGradientFade->Value(), 0);
                ASSERT_EQ(w.cboGradientFadeDirection->ListCount(), 4);
                EXPECT_EQ(w.cboGradientFadeDirection->List(3), QStringLiteral("Right to left"));
                EXPECT_EQ(w.cboGradientFadeDirection->ListIndex(), 0);
                ASSERT_EQ(w.cboGradientFadeType->ListCount(), 2);
                EXPECT_EQ(w.cboGradientFadeType->List(1), QStringLiteral("With Shade Complement"));
                EXPECT_EQ(w.cboGradientFadeType->ListIndex(), 0);
                EXPECT_TRUE(w.cmdAdjFade(0).Enabled());
                EXPECT_FALSE(w.cmdAdjFade(1).Enabled());
                break;
            default:
                break;
            }
            // Proceed at the defaults changes nothing and ends as Cancel.
            w.cmdProceed_Click();
        });
        EXPECT_EQ(gCancelFlag, -1) << c.mode;
        // Panel 0 hands its value back in this string, so it has to stay empty when brightness is
        // left at 0.
        EXPECT_TRUE(gDialogString.isEmpty());
        EXPECT_EQ(gDesignatedColor, -1);
    }
}

TEST_F(FilterWindow, TheSampleKeepsSmallImagesAndFitsLargeOnes) {
    struct Case {
        int w, h, sw, sh;
    };
    // Images that fit keep their size; larger ones are scaled until the longer side is 234. For
    // 2000 x 1000 that gives 234 x 117. For 500 x 501 the width comes to 500 * 234 / 501 = 233.5,
    // which must round up to 234 and not be cut to 233.
    for (const Case &c : {Case{100, 60, 100, 60}, Case{2000, 1000, 234, 117}, Case{500, 501, 234, 234}}) {
        Picture(c.w, c.h, [](int x, int y) { return Rgb(x % 256, y % 256, 9); });
        Open(3, [&](frmQvFilter &w) {
            EXPECT_EQ(w.mDIBsample.DIBWidth(), c.sw) << c.w;
            EXPECT_EQ(w.mDIBsample.DIBHeight(), c.sh) << c.w;
            EXPECT_EQ(int(w.picSample.ScaleWidth()), c.sw);
            EXPECT_EQ(int(w.picMiniature.ScaleWidth()), c.sw);
            // The container is 242 wide and high: a 100 x 60 sample sits at (71, 91), while a 234
            // wide one keeps a margin of 4.
            EXPECT_EQ(int(w.picSample.Left()), (242 - c.sw) / 2) << "centred";
            EXPECT_EQ(int(w.picSample.Top()), (242 - c.sh) / 2);
            // Only the sample is reduced. The full-size view and the working width keep the size
            // of the canvas image.
            EXPECT_EQ(w.ucViewportA1.DIB.DIBWidth(), c.w);
            EXPECT_EQ(w.WorkWidth(), c.w);
        });
    }
}

// Each list entry's filter call, as the preview shows it and as Proceed applies it to the image.
TEST_F(FilterWindow, EveryEntryPreviewsAndProceedsWithItsExactFilterCall) {
    Photo();
    struct Case {
        int16_t mode;
        std::function<void(frmQvFilter &)> choose;
        Call call;
        const char *what;
    };
    // Builds a chooser for a panel whose setting is a single list. The list is named by a pointer
    // to member because the window does not exist yet when the table is filled, and both captures
    // are by value because the chooser outlives this call.
    auto entry = [](std::unique_ptr<ui::ComboBox> frmQvFilter::*list, int i) {
        return [list, i](frmQvFilter &w) { (w.*list)->setListIndex(i); };
    };
    // Soften changes method along its list: levels 1 and 4 call SoftenMilder, with a smaller
    // factor at the higher level, 5 and 8 call Soften with level - 4, and 10 calls SoftenStrong
    // with level - 8. The -1 in the calls means that no colour is excluded.
    const Case cases[] = {
        {1, entry(&frmQvFilter::cboSoften, 1),
         [](clsDIBFilter &f, clsDIB &d) { f.SoftenMilder(d, -1, 0.4f); }, "soften 1"},
        {1, entry(&frmQvFilter::cboSoften, 4),
         [](clsDIBFilter &f, clsDIB &d) { f.SoftenMilder(d, -1, 0.1f); }, "soften 4"},
        {1, entry(&frmQvFilter::cboSoften, 5), [](clsDIBFilter &f, clsDIB &d) { f.Soften(d, -1, 1); },
         "soften 5"},
        {1, entry(&frmQvFilter::cboSoften, 8), [](clsDIBFilter &f, clsDIB &d) { f.Soften(d, -1, 4); },
         "soften 8"},
        {1, entry(&frmQvFilter::cboSoften, 10), [](clsDIBFilter &f, clsDIB &d) { f.SoftenStrong(d, -1, 2); },
         "soften 10"},
        {2, entry(&frmQvFilter::cboSharpen, 1),
         [](clsDIBFilter &f, clsDIB &d) { f.Sharpen(d, -1, 0.02f, 1); }, "sharpen 1"},
        {2, entry(&frmQvFilter::cboSharpen, 3),
         [](clsDIBFilter &f, clsDIB &d) { f.Sharpen(d, -1, 0.08f, 1); }, "sharpen 3"},
        {2, entry(&frmQvFilter::cboSharpen, 8), [](clsDIBFilter &f, clsDIB &d) { f.Sharpen(d, -1, 0.1f, 5); },
         "sharpen 8"},
        {3, entry(&frmQvFilter::cboContrast, 14), [](clsDIBFilter &f, clsDIB &d) { f.Contrast(d, 0.5f, -1); },
         "contrast 0.5"},
        {3, entry(&frmQvFilter::cboContrast, 0), [](clsDIBFilter &f, clsDIB &d) { f.Contrast(d, -0.9f, -1); },
         "contrast -0.9"},
        {4, [](frmQvFilter &w) { w.cboGamma(0).setListIndex(14); },
         [](clsDIBFilter &f, clsDIB &d) { f.Gamma(d, 1.5f, -1, 0, 0, 0); }, "gamma 1.5"},
        {4,
         [](frmQvFilter &w) {
             // Leaving factor 1 first enables the channel lists. Entry 4 is 0.5, entry 0 of the
             // red list is -30 and becomes -0.3, entry 55 of the blue list is 25 and becomes 0.25;
             // green stays at 0.
             w.cboGamma(0).setListIndex(4);
             w.cboGamma(1).setListIndex(0);
             w.cboGamma(3).setListIndex(55);
         },
         [](clsDIBFilter &f, clsDIB &d) { f.Gamma(d, 0.5f, -1, -0.3f, 0, 0.25f); },
         "gamma 0.5 with red and blue"},
        {5, entry(&frmQvFilter::cboFade, 8), [](clsDIBFilter &f, clsDIB &d) { f.Fade(d, 40, -1, -1); },
         "fade 40"},
        {5,
         [](frmQvFilter &w) {
             // Here the gradient is ticked last, so the tick itself has to bring the other choices
             // into the preview. Direction entry 2 is passed as 3, one more than its index, and
             // type entry 1 selects Fade2 in place of Fade.
             w.cboFade->setListIndex(19);
             w.cboGradientFadeDirection->setListIndex(2);
             w.cboGradientFadeType->setListIndex(1);
             w.ckbApplyGradientFade->setValue(1);
         },
         [](clsDIBFilter &f, clsDIB &d) { f.Fade2(d, 95, -1, 3); },
         "fade 95 left to right, shade complement"},
        {5,
         [](frmQvFilter &w) {
             // The opposite order: the tick and the direction come while the fade is still 0, and
             // the percentage, 12 * 5 = 60, comes last. The result must not depend on the order of
             // the choices.
             w.ckbApplyGradientFade->setValue(1);
             w.cboGradientFadeDirection->setListIndex(1);
             w.cboFade->setListIndex(12);
         },
         [](clsDIBFilter &f, clsDIB &d) { f.Fade(d, 60, -1, 2); }, "fade 60 bottom to top"},
    };
    clsDIB original;
    Copy(original);
    for (const Case &c : cases) {
        // The case before has written its result into the canvas, so the image is put back first;
        // otherwise the filters would pile up.
        host.Viewport.DIB.PaintFromDIBtoDIB(original, host.Viewport.DIB);
        Open(c.mode, [&](frmQvFilter &w) {
            // Nothing but the choice is made here, so the comparison below also shows that
            // changing a control runs the preview by itself.
            c.choose(w);
            EXPECT_EQ(ShownAs(w, c.call), 0) << c.what;
            // Guards against a filter call that leaves this picture unchanged, for which the exact
            // comparison above would prove nothing.
            EXPECT_NE(ShownAs(w, nullptr), 0) << c.what << ": the preview shows a change";
            EXPECT_TRUE(SameImage(host.Viewport.DIB, original)) << c.what << ": the preview leaves the image";
            w.cmdProceed_Click();
            EXPECT_FALSE(w.IsLoaded());
        });
        EXPECT_EQ(gCancelFlag, 0) << c.what;
        // The expected result is filtered at the full 300 x 200, because Proceed has to run the
        // filter again on the whole image and not enlarge the 234 x 156 sample.
        clsDIB want;
        want.CreateBlankDIB(original.DIBWidth(), original.DIBHeight());
        want.PaintFromDIBtoDIB(original, want);
        clsDIBFilter f;
        c.call(f, want);
        EXPECT_TRUE(SameImage(host.Viewport.DIB, want)) << c.what << ": the full-size run";
    }
}

TEST_F(FilterWindow, BrightnessPanelFollowsListAndBarAndHandsItsFactorBack) {
    Photo();
    clsDIB original;
    Copy(original);
    Open(0, [&](frmQvFilter &w) {
        // Dragging the thumb only moves the list entry; its release previews once.
        w.hsrBrightenDarken->setValue(-20); // as the drag's position
        w.hsrBrightenDarken_Scroll();
        EXPECT_EQ(w.cboBrightenDarken->List(w.cboBrightenDarken->ListIndex()), QStringLiteral("-20"));
        // Entry 80 is the value 30. The bar has to follow to 30, and the filter receives it as the
        // fraction 0.3.
        w.cboBrightenDarken->setListIndex(80);
        EXPECT_EQ(w.hsrBrightenDarken->Value(), 30);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.BrightenDarken(d, 0.3f, -1, true); }), 0);
        // The other direction: -7 on the bar selects entry -7 + 50 = 43 and runs the preview with
        // -0.07.
        w.hsrBrightenDarken->setValue(-7);
        EXPECT_EQ(w.cboBrightenDarken->ListIndex(), 43);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.BrightenDarken(d, -0.07f, -1, true); }), 0);
        // Excluding the swatch's colour.
        const int32_t swatch = w.picExcludeColor.BackColor();
        // In this panel the tick takes effect at once: the next comparison already expects the
        // swatch colour to be spared, with no other control touched.
        w.ckbExcludeColor.setValue(1);
        EXPECT_EQ(w.ExcludeColor(), swatch);
        EXPECT_EQ(ShownAs(w, [&](clsDIBFilter &f, clsDIB &d) { f.BrightenDarken(d, -0.07f, swatch, true); }),
                  0);
        // Entry 75 is 25. The value goes back as the whole number "25", not as the 0.25 that the
        // preview filter gets.
        w.cboBrightenDarken->setListIndex(75);
        w.cmdProceed_Click();
        EXPECT_EQ(gDesignatedColor, swatch);
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDialogString, QStringLiteral("25"));
    EXPECT_TRUE(SameImage(host.Viewport.DIB, original)) << "panel 0 only hands its factor back";

    // A second run with Exclude left unticked shows that neither the colour nor the value of the
    // first run survives in the globals.
    Open(0, [&](frmQvFilter &w) {
        w.cboBrightenDarken->setListIndex(40);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDialogString, QStringLiteral("-10"));
    EXPECT_EQ(gDesignatedColor, -1) << "Exclude unticked";
}

TEST_F(FilterWindow, ContrastListAndBarKeepInStep) {
    Photo();
    Open(3, [&](frmQvFilter &w) {
        // Each pair is a list entry and the bar position it must give, one higher. The last pair
        // returns to neutral, so the bar is also seen to move back from a changed position.
        const std::pair<int, int> entries[] = {{14, 15}, {4, 5}, {9, 10}};
        for (auto [entry, bar] : entries) {
            w.cboContrast->setListIndex(entry);
            EXPECT_EQ(w.hsrContrast->Value(), bar);
        }
        // Position 17 selects entry 16, which is (16 - 9) / 10 = 0.7.
        w.hsrContrast->setValue(17);
        EXPECT_EQ(w.cboContrast->List(w.cboContrast->ListIndex()), QStringLiteral("0.7"));
        EXPECT_FLOAT_EQ(w.ContrastFactor(), 0.7f);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Contrast(d, 0.7f, -1); }), 0);
        // A drag moves the list but neither the factor nor the preview.
        w.hsrContrast->setValue(3);
        EXPECT_FLOAT_EQ(w.ContrastFactor(), -0.7f);
        w.hsrContrast->setValue(2);
        // The last entry puts the bar at 19, the highest position the list can ask for.
        w.cboContrast->setListIndex(18); // and back, by the list
        EXPECT_EQ(w.hsrContrast->Value(), 19);
    });
}

TEST_F(FilterWindow, StepButtonsWalkTheListsAndStopAtTheEnds) {
    Photo(60, 40);
    Open(1, [&](frmQvFilter &w) {
        w.cboSoften->setListIndex(10);
        EXPECT_FALSE(w.cmdSoften(0).Enabled());
        EXPECT_TRUE(w.cmdSoften(1).Enabled());
        // The handler is called directly although its button is disabled, so it has to check the
        // end of the list itself and leave entry 10 selected.
        w.cmdSoften_Click(0);
        EXPECT_EQ(w.cboSoften->ListIndex(), 10);
        // One step down gives level 9, the first that uses SoftenStrong, with strength 9 - 8 = 1;
        // stepping must run the preview just as a choice in the list does.
        w.cmdSoften_Click(1);
        EXPECT_EQ(w.cboSoften->ListIndex(), 9);
        EXPECT_TRUE(w.cmdSoften(0).Enabled());
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.SoftenStrong(d, -1, 1); }), 0);
    });
    Open(4, [&](frmQvFilter &w) {
        // From the neutral factor 1 one step down is one entry, so 0.9.
        w.cmdGamma_Click(1);
        EXPECT_EQ(w.cboGamma(0).List(w.cboGamma(0).ListIndex()), QStringLiteral("0.9"));
        EXPECT_FLOAT_EQ(w.GammaFactor(), 0.9f);
        w.cboGamma(0).setListIndex(0);
        EXPECT_FALSE(w.cmdGamma(1).Enabled());
        // The same check at the lower end: at entry 0 a further step down must not produce index
        // -1.
        w.cmdGamma_Click(1);
        EXPECT_EQ(w.cboGamma(0).ListIndex(), 0);
    });
    Open(5, [&](frmQvFilter &w) {
        // Two steps of 5 give 10 percent.
        w.cmdAdjFade_Click(0);
        w.cmdAdjFade_Click(0);
        EXPECT_EQ(w.FadePercent(), 10);
        EXPECT_TRUE(w.cmdAdjFade(1).Enabled());
        w.cboFade->setListIndex(19);
        EXPECT_FALSE(w.cmdAdjFade(0).Enabled());
    });
    Open(2, [&](frmQvFilter &w) {
        // Level 2 stands for 0.04, between the 0.02 of level 1 and the 0.08 of level 3.
        w.cmdSharpen_Click(0);
        w.cmdSharpen_Click(0);
        EXPECT_EQ(w.cboSharpen->ListIndex(), 2);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Sharpen(d, -1, 0.04f, 1); }), 0);
    });
}

TEST_F(FilterWindow, GammaAdjustmentsFollowTheFactorButCountOnlyInThePreview) {
    Photo();
    clsDIB original;
    Copy(original);
    Open(4, [&](frmQvFilter &w) {
        w.cboGamma(0).setListIndex(11); // 1.2
        for (int16_t i = 1; i <= 3; ++i)
            EXPECT_TRUE(w.cboGamma(i).Enabled());
        // Entry 50 is 50 - 30 = 20, which reaches the filter as 0.2 for green.
        w.cboGamma(2).setListIndex(50); // green +20
        w.cboGamma(0).setListIndex(9);  // back at 1
        for (int16_t i = 1; i <= 3; ++i)
            EXPECT_FALSE(w.cboGamma(i).Enabled());
        EXPECT_EQ(w.cboGamma(2).ListIndex(), 50) << "the entries stay";
        // With the factor back at 1 the lists are disabled, yet their entries still go into the
        // preview call, so green remains changed in the sample.
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Gamma(d, 1.0f, -1, 0, 0.2f, 0); }), 0);
        EXPECT_NE(ShownAs(w, nullptr), 0) << "the adjustment shows";
        // The no-change test of Proceed looks at the factor alone. It ends as Cancel here even
        // though the preview differs from the original.
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, -1) << "a factor of 1 changes nothing, whatever the adjustments";
    EXPECT_TRUE(SameImage(host.Viewport.DIB, original));
}

TEST_F(FilterWindow, FadeGradientChoicesCountOnlyWhileTheGradientIsTicked) {
    Photo();
    Open(5, [&](frmQvFilter &w) {
        w.cboFade->setListIndex(8); // 40
        w.cboGradientFadeType->setListIndex(1);
        // The last argument of Fade is the gradient direction, and -1 stands for none.
        const Call uniform = [](clsDIBFilter &f, clsDIB &d) { f.Fade(d, 40, -1, -1); };
        EXPECT_EQ(ShownAs(w, uniform), 0) << "with shade complement and no gradient: the plain fade";
        // Unticked, the direction runs no preview: what is shown stays as it was.
        w.cboFade->setListIndex(0);
        w.cboFade->setListIndex(8);
        // With the box emptied, a preview run by either of the next two choices would draw the
        // plain fade again. The difference found afterwards therefore proves that none ran.
        w.picSample.Cls();
        w.cboGradientFadeDirection->setListIndex(2);
        w.cboGradientFadeType->setListIndex(0);
        EXPECT_NE(ShownAs(w, uniform), 0);
        w.cboGradientFadeType->setListIndex(1);
        w.ckbApplyGradientFade->setValue(1);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Fade2(d, 40, -1, 3); }), 0);
        // The sample of a 300 x 200 picture is 234 wide, so columns 1 and 232 lie just inside its
        // two sides, where a left to right gradient is furthest apart.
        const int32_t left = int32_t(gdi::GetPixel(w.picSample.hDC(), 1, 50));
        const int32_t right = int32_t(gdi::GetPixel(w.picSample.hDC(), 232, 50));
        EXPECT_NE(left, right);
    });
}

TEST_F(FilterWindow, PicksAreKeptInTheSwatchAndCountOnlyWhileExcludeIsTicked) {
    // Left half one grey that contrast would change, right half a gradient.
    Picture(200, 100, [](int x, int y) { return x < 100 ? Rgb(90, 90, 90) : Rgb(x, y, 60); });
    Open(3, [&](frmQvFilter &w) {
        // Entry 16 is 0.7. The 200 x 100 picture fits unscaled, so mouse positions in the
        // miniature are also picture columns.
        w.cboContrast->setListIndex(16);
        w.picMiniature_MouseUp(ui::vbLeftButton, 0, 150, 20);
        EXPECT_EQ(w.picExcludeColor.BackColor(), 0x5A5A5A) << "the left button picks nothing";
        w.picMiniature_MouseUp(ui::vbRightButton, 0, 10, 10); // the grey
        EXPECT_EQ(w.picExcludeColor.BackColor(), 0x5A5A5A);
        EXPECT_EQ(w.ExcludeColor(), -1) << "a pick while unticked changes only the swatch";
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Contrast(d, 0.7f, -1); }), 0);
        // A pick on the full-size view, by a right click on its picture.
        w.ckbShowFullSize.setValue(1);
        EXPECT_FALSE(w.picMiniatureContainer.Visible());
        EXPECT_TRUE(w.ucViewportA1.Visible());
        // The colour is compared with what the view itself reports at that point, so the check
        // does not depend on the row order of the bitmap.
        w.ucViewportA1.picDisp_MouseUp(ui::vbRightButton, 0, 150, 30);
        const int32_t picked = w.picExcludeColor.BackColor();
        EXPECT_EQ(picked, int32_t(w.ucViewportA1.DIB_XY_Color(150, 30)));
        w.ckbExcludeColor.setValue(1);
        EXPECT_EQ(w.ExcludeColor(), picked);
        EXPECT_EQ(ShownAs(w, [&](clsDIBFilter &f, clsDIB &d) { f.Contrast(d, 0.7f, picked); }), 0);
        w.ckbShowFullSize.setValue(0);
        EXPECT_TRUE(w.picMiniatureContainer.Visible());
        // Picking again while ticked takes effect at once.
        w.picMiniature_MouseUp(ui::vbRightButton, 0, 10, 10);
        EXPECT_EQ(w.ExcludeColor(), 0x5A5A5A);
        EXPECT_EQ(gdi::GetPixel(w.picSample.hDC(), 10, 10) & 0xFFFFFF, 0x5A5A5Au) << "the grey is spared";
        // Restore: the defaults, Exclude unticked, the unfiltered sample.
        w.cmdUndo_Click();
        EXPECT_EQ(w.cboContrast->ListIndex(), 9);
        EXPECT_EQ(w.hsrContrast->Value(), 10);
        EXPECT_EQ(w.ckbExcludeColor.Value(), 0);
        EXPECT_EQ(w.ExcludeColor(), -1);
        EXPECT_EQ(ShownAs(w, nullptr), 0);
        EXPECT_EQ(Differences(w.picMiniature, w.mDIBsample), 0);
    });
    // In the soften panel ticking changes no preview; the next level and Proceed spare the colour.
    Picture(40, 40, [](int x, int y) { return (x + y) % 2 ? Rgb(250, 250, 250) : Rgb(10, 200, 30); });
    Open(1, [&](frmQvFilter &w) {
        // Device row 0 is the last memory row: (1, 0) is green.
        w.picMiniature_MouseUp(ui::vbRightButton, 0, 1, 0);
        // The picture is 40 rows high, so device row 0 is y = 39 in the pattern; 1 + 39 = 40 is
        // even, and even sums are green.
        ASSERT_EQ(w.picExcludeColor.BackColor(), int32_t(Rgb(10, 200, 30)));
        // Level 6 is Soften with strength 6 - 4 = 2. The tick that follows must leave this preview
        // as it is, still drawn without an excluded colour.
        w.cboSoften->setListIndex(6);
        w.ckbExcludeColor.setValue(1);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Soften(d, -1, 2); }), 0);
        // The new level runs the preview again, and only now does the excluded colour enter the
        // call, with strength 3.
        w.cboSoften->setListIndex(7);
        EXPECT_EQ(ShownAs(w, [](clsDIBFilter &f, clsDIB &d) { f.Soften(d, int32_t(Rgb(10, 200, 30)), 3); }),
                  0);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    // 5 + 5 is even, so this pixel was green and must be untouched. The next one, 6 + 5 = 11, was
    // light and must have been softened.
    EXPECT_EQ(At(5, 5) & 0xFFFFFF, Rgb(10, 200, 30));
    EXPECT_NE(At(6, 5) & 0xFFFFFF, Rgb(250, 250, 250));
}

TEST_F(FilterWindow, AMaskedRegionShowsOnlyItsShapeAndPicksNothing) {
    Photo(120, 90);
    ucViewport &vp = host.Viewport;
    const int rw = 40, rh = 30;
    vp.setCanvasOp(11);
    // Region and mask have the same size because they are matched pixel by pixel: black in the
    // mask is inside the shape, white is outside.
    ASSERT_TRUE(vp.DIBregion.CreateBlankDIB(rw, rh));
    ASSERT_TRUE(vp.DIBmask.CreateBlankDIB(rw, rh));
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            gdi::SetPixelV(vp.DIBregion.DIBhDC(), x, y, Rgb(200, x * 5, y * 6));
            // Inside the shape: the left half.
            gdi::SetPixelV(vp.DIBmask.DIBhDC(), x, y, x < 20 ? 0 : 0xFFFFFF);
        }
    vp.setRegionMoveReady(true);
    // The drag corners span exactly the region, 40 x 30 from the origin. The assertion below makes
    // sure the viewport accepts this state as a movable region before the window depends on it.
    vp.state().DragX1 = 0, vp.state().DragY1 = 0, vp.state().DragX2 = rw, vp.state().DragY2 = rh;
    ASSERT_TRUE(vp.RegionMoveReady());
    gDialogMode = 0;
    // With a region ready, "1" makes the window treat it as masked. Open would clear this string,
    // so the window is started through Run directly.
    gDialogString2 = QStringLiteral("1");
    // The working size has to be that of the region, not of the 120 x 90 canvas.
    gImageWidth = rw, gImageHeight = rh;
    Run<frmQvFilter>("frmQvFilter", [&](frmQvFilter &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Brightness/Darkness Options Panel (region image)"));
        EXPECT_TRUE(w.IsRegion());
        EXPECT_TRUE(w.IsMaskedRegion());
        EXPECT_FALSE(w.ckbExcludeColor.Enabled());
        EXPECT_FALSE(w.lblExcludeColor.Enabled());
        EXPECT_FALSE(w.picExcludeColor.Visible());
        EXPECT_EQ(w.mDIBsample.DIBWidth(), rw);
        const int32_t swatch = w.picExcludeColor.BackColor();
        auto box = [](ui::PictureBox &b, int x, int y) {
            return int32_t(gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF);
        };
        // The region pixel at (5, 5) is (200, 5 * 5, 5 * 6) = (200, 25, 30) and lies inside the
        // shape. Column 30 lies outside it, so the box shows its own background there.
        EXPECT_EQ(box(w.picMiniature, 5, 5), int32_t(Rgb(200, 25, 30)));
        EXPECT_EQ(box(w.picMiniature, 30, 5), w.picMiniature.BackColor());
        EXPECT_EQ(w.ucViewportA1.DIB_XY_Color(5, 5), int32_t(Rgb(200, 25, 30)));
        EXPECT_EQ(w.ucViewportA1.DIB_XY_Color(30, 5), w.ucViewportA1.ViewportBackColor());
        // Entry 70 is +20, a fifth of 255, so 51 is added to every channel: (200, 25, 30) becomes
        // (251, 76, 81). The area outside the shape must keep the background colour and not be
        // brightened with it.
        w.cboBrightenDarken->setListIndex(70);
        EXPECT_EQ(box(w.picSample, 5, 5), int32_t(Rgb(251, 76, 81)));
        EXPECT_EQ(box(w.picSample, 30, 5), w.picSample.BackColor());
        w.picMiniature_MouseUp(ui::vbRightButton, 0, 5, 5);
        w.ucViewportA1.picDisp_MouseUp(ui::vbRightButton, 0, 3, 3);
        EXPECT_EQ(w.picExcludeColor.BackColor(), swatch) << "right clicks pick nothing";
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDialogString, QStringLiteral("20"));
    EXPECT_EQ(gDesignatedColor, -1);
    EXPECT_EQ(gdi::GetPixel(vp.DIBregion.DIBhDC(), 5, 5) & 0xFFFFFF, Rgb(200, 25, 30)) << "the region stays";

    // Unmasked: the region alone, under its own caption.
    gDialogString2.clear();
    Run<frmQvFilter>("frmQvFilter", [&](frmQvFilter &w) {
        EXPECT_TRUE(w.IsRegion());
        EXPECT_FALSE(w.IsMaskedRegion());
        EXPECT_TRUE(w.ckbExcludeColor.Enabled());
        EXPECT_EQ(w.WorkWidth(), rw);
        // Column 30 was outside the shape before and now shows its real colour, (200, 30 * 5, 5 *
        // 6).
        EXPECT_EQ(w.ucViewportA1.DIB_XY_Color(30, 5), int32_t(Rgb(200, 150, 30)));
        EXPECT_EQ(Differences(w.picMiniature, w.mDIBsample), 0);
    });
}

TEST_F(FilterWindow, ProgressMovesDuringTheFullSizeRunAndEndsAtZero) {
    Photo(400, 300);
    Open(3, [&](frmQvFilter &w) {
        w.cboContrast->setListIndex(12);
        std::vector<int32_t> seen;
        // Assigning the callback replaces the one in place, so the window's own handler is called
        // first to keep the bar moving, and its value is read afterwards. It is set after the
        // choice of the entry so that the reports of that preview are not collected.
        w.Filter()->onProgress = [&](int32_t p) {
            w.Filtertemp_Progress(p);
            seen.push_back(w.Progress.value());
        };
        w.cmdProceed_Click();
        ASSERT_GT(seen.size(), 50u);
        EXPECT_EQ(seen.back(), 100);
        // The bar may stand still between reports but must not fall back during the run. The
        // return to 0 comes after the last report and is checked separately.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(w.Progress.value(), 0);
    });
    EXPECT_EQ(gCancelFlag, 0);
}

TEST_F(FilterWindow, HandlersWaitWhileAPreviewRunsAndCancelThenEndsTheWindow) {
    Photo(200, 200);
    clsDIB original;
    Copy(original);
    Open(1, [&](frmQvFilter &w) {
        // The callback comes many times during one preview; the calls below are made only on the
        // first, while the rest of the filter is still to run.
        bool once = false;
        w.Filter()->onProgress = [&](int32_t) {
            if (once)
                return;
            once = true;
            EXPECT_TRUE(w.Busy());
            // These calls come from inside the running filter, as clicks handled during a long
            // preview would. They have to return without doing anything, because a second preview
            // would work on the same sample.
            w.cmdSoften_Click(0);
            w.cboSharpen_Click();
            w.ckbExcludeColor.setValue(1);
            w.cmdUndo_Click();
            w.picMiniature_MouseUp(ui::vbRightButton, 0, 100, 100);
            w.ucViewportA1_NotifyClickData(2, 1, 1, 0x123456);
            w.cmdProceed_Click(); // refused while one runs
            EXPECT_TRUE(w.IsLoaded());
            // Closing now would take the window away under the running filter, so the request is
            // only remembered and carried out when the preview is done.
            w.cmdCancel_Click(); // waits for the preview's end
            EXPECT_TRUE(w.IsLoaded());
        };
        const int32_t swatch = w.picExcludeColor.BackColor();
        // The whole nested sequence happens within this one assignment, which returns after the
        // preview has ended and the delayed Cancel has closed the window.
        w.cboSoften->setListIndex(6);
        EXPECT_TRUE(once);
        EXPECT_FALSE(w.IsLoaded()) << "the Cancel that came meanwhile closed the window";
        // Still 6: the step button would have made it 7 and Restore 0, so both were ignored.
        EXPECT_EQ(w.cboSoften->ListIndex(), 6);
        EXPECT_EQ(w.ExcludeColor(), -1);
        EXPECT_EQ(w.picExcludeColor.BackColor(), swatch);
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(SameImage(host.Viewport.DIB, original));
}

TEST_F(FilterWindow, CancelTheCloseBoxAndAFailedWorkCopyLeaveTheImage) {
    Photo();
    clsDIB original;
    Copy(original);
    Open(3, [&](frmQvFilter &w) {
        w.cboContrast->setListIndex(15);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    // The close box counts as Cancel: the opener records no undo step.
    Open(5, [&](frmQvFilter &w) {
        w.cboFade->setListIndex(5);
        // Unloading with this reason is what the close box does. The fade chosen before must be
        // dropped and the flag must say Cancel.
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1);
    // Panel 0 gets its own run because it answers through gDialogString, which must stay empty
    // when the window is closed this way.
    Open(0, [&](frmQvFilter &w) {
        w.cboBrightenDarken->setListIndex(60);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(gDialogString.isEmpty());
    // A driver that just lets the window go: the same.
    Open(4, [&](frmQvFilter &w) { w.cboGamma(0).setListIndex(20); });
    EXPECT_EQ(gCancelFlag, -1);
    // A working size the copy cannot be made at: nothing is written back and it ends as Cancel.
    gImageWidth = 1 << 20;
    gImageHeight = 1 << 20;
    gDialogMode = 3;
    Run<frmQvFilter>("frmQvFilter", [&](frmQvFilter &w) {
        // A changed entry is needed here: at the default, Proceed would end as Cancel by its
        // no-change test and the failing copy would not be reached.
        w.cboContrast->setListIndex(15);
        w.cmdProceed_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(SameImage(host.Viewport.DIB, original));
}

} // namespace
