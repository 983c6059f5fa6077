// The adjust-elements window over a stand-in document: its lists, defaults and captions, the
// offsets of the percentages, the preview against the stretched image, the step buttons and
// Restore, the designated colour, Proceed checked against ImageMagick on a photo it makes, Cancel,
// the close box, a Proceed that cannot make its work copy, and changes while a preview is drawn.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvAdjEle.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/gdi.h"

#include <QTimer>

#include <algorithm>
#include <set>

namespace {

using dlgtest::Convert;
using dlgtest::HaveConvert;
using dlgtest::Rgb;

// Red sits in the low byte, then green, then blue; the top byte is carried over as it is. Each
// channel stops at its ends: 250 moved by 26 gives 255, and 10 moved by -26 gives 0.
uint32_t Shifted(uint32_t px, int dr, int dg, int db) {
    const auto c = [](int v) { return std::clamp(v, 0, 255); };
    return (px & 0xFF000000u) |
           Rgb(c(int(px & 0xFF) + dr), c(int((px >> 8) & 0xFF) + dg), c(int((px >> 16) & 0xFF) + db));
}

// Each test starts on a fresh 30 x 20 image and can call Picture again for another. The helpers
// set amounts through the lists, keep a copy of the image and compare the preview boxes with a
// result worked out here.
class AdjEle : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // No channel overflows in this picture: red reaches 232, green 228, and blue runs from 81
        // to 129. The three differ in slope, so swapped channels or axes would show.
        Picture(
            30, 20, [](int x, int y) { return Rgb(x * 8, y * 12, 100 + x - y); }, 90);
    }
    void Run(const std::function<void(frmQvAdjEle &)> &act) {
        DialogTest::Run<frmQvAdjEle>("frmQvAdjEle", act);
    }
    // Sets the three amounts (percent) through the lists.
    static void Amounts(frmQvAdjEle &w, int r, int g, int b) {
        // Index 0 is -100, so an amount p sits at index p + 100: -10 is index 90.
        const int a[3] = {r, g, b};
        for (int16_t k = 0; k < 3; ++k)
            w.cboElement(k).setListIndex(a[k] + 100);
    }
    // A copy of the canvas image.
    void Keep(clsDIB &out) {
        // The copy has pixels of its own, so a later Proceed, which writes into the host image,
        // does not alter it.
        out.CreateBlankDIB(host.Viewport.DIB.DIBWidth(), host.Viewport.DIB.DIBHeight());
        out.PaintFromDIBtoDIB(host.Viewport.DIB, out);
    }
    // The pixels of a preview box against the document image stretched to its size (the default,
    // halftone mode) with each channel moved by the offsets, the spared colour kept.
    void ExpectShown(ui::PictureBox &box, int dr, int dg, int db, int spared = -1) {
        const int pw = int(box.ScaleWidth()), ph = int(box.ScaleHeight());
        // The reference is stretched first and shifted afterwards, and that order matters where a
        // channel is clamped. Values 250 and 0 average to 125 and then move by 26 to 151; shifted
        // first they would be 255 and 26, averaging about 140.
        clsDIB ref;
        ASSERT_TRUE(ref.CreateBlankDIB(pw, ph));
        ref.StretchPaintFromDIBtoDIB(host.Viewport.DIB, ref, true);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const uint32_t c = gdi::GetPixel(ref.DIBhDC(), x, y) & 0xFFFFFF;
                // A masked pixel lies between 0 and 0xFFFFFF, so the default of -1 matches none
                // and spares nothing. The comparison is made on the stretched pixel: a blend of
                // the spared colour with another is shifted.
                const uint32_t want = int32_t(c) == spared ? c : Shifted(c, dr, dg, db) & 0xFFFFFF;
                // A failed ASSERT leaves only this helper, at the first wrong pixel; the calling
                // test goes on.
                ASSERT_EQ(gdi::GetPixel(box.hDC(), x, y) & 0xFFFFFF, want) << x << "," << y;
            }
    }
    // picSample is the box that shows the result; picMiniature holds the original and is checked
    // through ExpectShown with offsets of 0.
    void ExpectPreview(frmQvAdjEle &w, int dr, int dg, int db, int spared = -1) {
        ExpectShown(w.picSample, dr, dg, db, spared);
    }
};

TEST(AdjEleNumbers, PercentagesGiveTheirOffsetsBothWays) {
    // Several rows lie on a half in decimal, and the float fraction tips them. 0.3f is slightly
    // above 0.3, which fits 76.5 going to 77; 0.7f and 0.9f are slightly below, which fits 178.5
    // and 229.5 going to 178 and 229.
    const std::pair<int, int> table[] = {{0, 0},    {1, 3},    {2, 5},    {10, 26},  {30, 77},
                                         {50, 128}, {70, 178}, {90, 229}, {100, 255}};
    for (auto [p, o] : table) {
        EXPECT_EQ(frmQvAdjEle::ChannelOffset(float(p) / 100.0f), o) << p;
        // Negative amounts must mirror the positive ones. Rounding halves upwards would turn
        // -127.5 into -127, where -50 has to give -128.
        EXPECT_EQ(frmQvAdjEle::ChannelOffset(float(-p) / 100.0f), -o) << -p;
    }
}

TEST_F(AdjEle, OpensWithItsCaptionsListsAndDefaults) {
    Run([&](frmQvAdjEle &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Adjust Elements of Pixels"));
        EXPECT_EQ(w.lblAdj.Caption(), QStringLiteral("+ / - Percent of value 255"));
        const char *names[] = {"Red", "Green", "Blue"};
        for (int16_t k = 0; k < 3; ++k) {
            EXPECT_EQ(w.lblElement(k).Caption(), QString::fromLatin1(names[k]));
            ui::ComboBox &l = w.cboElement(k);
            // Both ends and 0 are included, hence 201 entries with 0 at index 100. This is an
            // ASSERT because the entries read next rely on the count.
            ASSERT_EQ(l.ListCount(), 201);
            EXPECT_EQ(l.List(0), QStringLiteral("-100"));
            EXPECT_EQ(l.List(200), QStringLiteral("100"));
            EXPECT_EQ(l.ListIndex(), 100);
            EXPECT_EQ(l.Text(), QStringLiteral("0"));
        }
        // The buttons come in pairs by channel, the even one stepping up and the odd one down: 0
        // and 1 are red, 2 and 3 green, 4 and 5 blue.
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_TRUE(w.cmdAdjElement(i).Enabled()) << i;
        EXPECT_EQ(w.ckbExcludeWhiteBgd.Caption(), QStringLiteral("Exclude designated color"));
        EXPECT_EQ(w.ckbExcludeWhiteBgd.Value(), 0);
        // White is the colour set from the start, but it has no effect while the box is not
        // ticked.
        EXPECT_EQ(w.picExcludeBgdColor.BackColor(), 0xFFFFFF);
        EXPECT_EQ(w.picExcludeBgdColor.ToolTipText(), QStringLiteral("Color to exclude"));
        EXPECT_EQ(w.lblRemarks(0).Caption(),
                  QStringLiteral("(To change, tick Show Original Canvas and right click on source image)"));
        EXPECT_EQ(w.lblRemarks(1).Caption(), QStringLiteral("(Original)"));
        EXPECT_EQ(w.lblRemarks(2).Caption(), QStringLiteral("(Result)"));
        EXPECT_EQ(w.cmdRestore.Caption(), QStringLiteral("Restore"));
        EXPECT_EQ(w.ckbShowFullSize.Caption(), QStringLiteral("Show original canvas"));
        EXPECT_EQ(w.ckbShowFullSize.Value(), 0);
        EXPECT_EQ(w.cmdProceed.Caption(), QStringLiteral("Proceed"));
        EXPECT_EQ(w.cmdCancel.Caption(), QStringLiteral("Cancel"));
        EXPECT_TRUE(w.picMiniatureContainer.Visible());
        EXPECT_FALSE(w.ucViewportA1.Visible());
        // The frame is 242 wide inside, which leaves 4 pixels on each side of the largest preview,
        // 234.
        EXPECT_EQ(int(w.picSampleContainer.ScaleWidth()), 242);
        EXPECT_EQ(int(w.picMiniatureContainer.ScaleHeight()), 242);
        EXPECT_EQ(w.ucViewportA1.Width(), w.picMiniatureContainer.Width());
        EXPECT_EQ(w.ucViewportA1.DIB.DIBWidth(), 30) << "the viewer holds the whole image";
        w.cmdCancel_Click();
    });
    // The flag is read after the window has closed: -1 means that the image was left alone, 0 that
    // Proceed went through.
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(AdjEle, PreviewsAreSizedToTheImageAndShowItStretchedAndShifted) {
    // The image size, then the preview size expected from it. 300 x 200 is scaled by 234 / 300 to
    // 234 x 156; 150 x 400 by 234 / 400 to 87.75, rounded to 88, x 234.
    struct Case {
        int w, h, pw, ph;
    };
    // Smaller than the frame: its own size; larger: into 234 x 234 with the aspect ratio kept.
    const Case cases[] = {{30, 20, 30, 20}, {300, 200, 234, 156}, {150, 400, 88, 234}, {500, 500, 234, 234}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.w);
        Picture(c.w, c.h, [](int x, int y) { return Rgb((x * 7) % 256, (y * 5) % 256, (x ^ y) & 0xFF); });
        Run([&](frmQvAdjEle &w) {
            EXPECT_EQ(int(w.picSample.ScaleWidth()), c.pw);
            EXPECT_EQ(int(w.picSample.ScaleHeight()), c.ph);
            EXPECT_EQ(int(w.picMiniature.ScaleWidth()), c.pw);
            EXPECT_EQ(int(w.picMiniature.ScaleHeight()), c.ph);
            // The preview is centred in its container: a width of 88 starts at 77, one of 30 at
            // 106.
            EXPECT_EQ(int(w.picSample.Left()), (242 - c.pw) / 2);
            ExpectPreview(w, 0, 0, 0);
            // The amounts go well below the range's ends and differ in sign, so a channel given
            // the offset of another would be noticed. By the table above, 30, -10 and 2 give 77,
            // -26 and 5.
            Amounts(w, 30, -10, 2);
            ExpectPreview(w, 77, -26, 5);
            ExpectShown(w.picMiniature, 0, 0, 0); // the original stays as it was
            w.cmdCancel_Click();
        });
    }
}

TEST_F(AdjEle, ProceedShiftsEveryPixelAndKeepsAlpha) {
    struct Case {
        int r, g, b, dr, dg, db;
    };
    // The middle case drives every red to 255 and every green to 0 while blue stays, so both
    // clamps and an untouched channel are met in one run.
    const Case cases[] = {{0, 0, 0, 0, 0, 0}, {100, -100, 0, 255, -255, 0}, {-30, 50, 1, -77, 128, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r);
        // Proceed writes its result into the host image, so each case needs a new picture;
        // otherwise the shifts would add up from one case to the next.
        Picture(
            30, 20, [](int x, int y) { return Rgb(x * 8, y * 12, 100 + x - y); }, 90);
        clsDIB before;
        Keep(before);
        Run([&](frmQvAdjEle &w) {
            Amounts(w, c.r, c.g, c.b);
            w.cmdProceed_Click();
        });
        // Amounts of 0 change nothing, yet Proceed reports a change: the opener records the step.
        EXPECT_EQ(gCancelFlag, 0);
        // Whole pixels are compared here, the top byte included, whereas the preview checks mask
        // it off.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(At(x, y), Shifted(At(before, x, y), c.dr, c.dg, c.db)) << x << "," << y;
    }
}

TEST_F(AdjEle, StepButtonsStopAtTheEndsAndRestoreBringsAllBack) {
    Run([&](frmQvAdjEle &w) {
        w.cboElement(0).setListIndex(199); // 99
        w.cmdAdjElement_Click(0);
        EXPECT_EQ(w.cboElement(0).Text(), QStringLiteral("100"));
        EXPECT_FALSE(w.cmdAdjElement(0).Enabled()) << "a list at 100 disables its +";
        EXPECT_TRUE(w.cmdAdjElement(1).Enabled());
        // The handler is called directly, which a disabled button does not prevent, so the handler
        // itself has to stop at the end of the list.
        w.cmdAdjElement_Click(0);
        EXPECT_EQ(w.cboElement(0).Text(), QStringLiteral("100")) << "no further";
        w.cboElement(2).setListIndex(0);
        EXPECT_FALSE(w.cmdAdjElement(5).Enabled()) << "a list at -100 disables its -";
        w.cmdAdjElement_Click(5);
        EXPECT_EQ(w.cboElement(2).Text(), QStringLiteral("-100"));
        w.cmdAdjElement_Click(4);
        EXPECT_EQ(w.cboElement(2).Text(), QStringLiteral("-99"));
        // Green starts at 0, so two steps down give -2.
        w.cmdAdjElement_Click(3);
        w.cmdAdjElement_Click(3);
        EXPECT_EQ(w.Amount(1), -2);
        // Red stands at 100, green at -2 and blue at -99: 99 percent of 255 is 252.45, hence -252.
        ExpectPreview(w, 255, -5, -252);
        w.cmdRestore_Click();
        for (int16_t k = 0; k < 3; ++k)
            EXPECT_EQ(w.cboElement(k).Text(), QStringLiteral("0"));
        // The list at 100 had disabled button 0, so Restore must enable the buttons as well as
        // reset the lists.
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_TRUE(w.cmdAdjElement(i).Enabled()) << i;
        ExpectPreview(w, 0, 0, 0);
        w.cmdCancel_Click();
    });
}

TEST_F(AdjEle, TheDesignatedColourIsSparedExactly) {
    // White, white but for one channel, and a colour.
    Picture(9, 3, [](int x, int) {
        // Three bands, each three columns wide. The image is smaller than the preview frame and is
        // shown at its own size, so no blended pixels appear between the bands.
        return x < 3 ? Rgb(255, 255, 255) : x < 6 ? Rgb(255, 254, 255) : Rgb(10, 20, 30);
    });
    Run([&](frmQvAdjEle &w) {
        Amounts(w, -10, -10, -10);
        w.ckbExcludeWhiteBgd.setValue(1);
        ExpectPreview(w, -26, -26, -26, 0xFFFFFF);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(At(1, 1) & 0xFFFFFF, Rgb(255, 255, 255)) << "white is spared";
    // The match must be exact: 254 in green alone makes this another colour, so it moves by -26
    // like the rest, to 229, 228, 229.
    EXPECT_EQ(At(4, 1) & 0xFFFFFF, Rgb(229, 228, 229)) << "one channel off is shifted";
    // 10 and 20 would fall below 0 and stop there; 30 - 26 leaves 4.
    EXPECT_EQ(At(7, 1) & 0xFFFFFF, Rgb(0, 0, 4));
    // Not ticked: white is shifted too.
    Run([&](frmQvAdjEle &w) {
        // This run works on the result of the first, where the white band is still white. That it
        // is shifted now also shows that the earlier tick is not carried into a new window.
        Amounts(w, -10, 0, 0);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(At(1, 1) & 0xFFFFFF, Rgb(229, 255, 255));
}

TEST_F(AdjEle, ColoursArePickedFromThePreviewOrFromTheImageAtFullSize) {
    // One-pixel black and white squares: the halftone preview shows greys that the image lacks.
    Picture(484, 484, [](int x, int y) { return (x + y) % 2 ? Rgb(255, 255, 255) : 0u; });
    // Kept outside the window's steps because the pixels are checked after it has closed.
    int32_t exactPicked = -1;
    Run([&](frmQvAdjEle &w) {
        w.picMiniature_MouseUp(ui::vbLeftButton, 0, 10, 10);
        EXPECT_EQ(w.picExcludeBgdColor.BackColor(), 0xFFFFFF) << "only the right button picks";
        w.picMiniature_MouseUp(ui::vbRightButton, 0, 10, 10);
        const int32_t picked = w.picExcludeBgdColor.BackColor();
        // The pick reads the miniature as drawn, so it can return a blended grey. The two checks
        // after this one make sure that it did, since black or white would prove nothing about the
        // source.
        EXPECT_EQ(uint32_t(picked), gdi::GetPixel(w.picMiniature.hDC(), 10, 10) & 0xFFFFFF);
        EXPECT_NE(picked, 0);
        EXPECT_NE(picked, 0xFFFFFF);

        w.ckbShowFullSize.setValue(1);
        EXPECT_FALSE(w.picMiniatureContainer.Visible());
        EXPECT_TRUE(w.ucViewportA1.Visible());
        w.ucViewportA1.picDisp_MouseUp(ui::vbRightButton, 0, 3, 0);
        const int32_t exact = w.picExcludeBgdColor.BackColor();
        // Either colour is accepted, as this depends on which image line the top of the viewer
        // shows. The next picks are therefore judged relative to this one.
        EXPECT_TRUE(exact == 0 || exact == 0xFFFFFF) << std::hex << exact;
        w.ucViewportA1.picDisp_MouseUp(ui::vbRightButton, 0, 4, 0);
        // Subtracting from 0xFFFFFF swaps black and white, and direct neighbours in the pattern
        // are opposite.
        EXPECT_EQ(w.picExcludeBgdColor.BackColor(), 0xFFFFFF - exact) << "the next pixel of the image";
        w.ucViewportA1.picDisp_MouseUp(ui::vbRightButton, 0, 4, 1);
        exactPicked = w.picExcludeBgdColor.BackColor();
        // One step right and one step down change the parity of x + y twice, so the colour is the
        // first one again.
        EXPECT_EQ(exactPicked, exact) << "one line down, the colour of the first";
        w.ckbShowFullSize.setValue(0);
        EXPECT_TRUE(w.picMiniatureContainer.Visible());
        EXPECT_FALSE(w.ucViewportA1.Visible());

        // The picked colour is spared once the box is ticked.
        Amounts(w, 10, 0, -10);
        w.ckbExcludeWhiteBgd.setValue(1);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    // Either colour would change; the one picked stays.
    const uint32_t spared = uint32_t(exactPicked);
    // White can only lose blue, 255 - 26 = 229, as red is already full; black can only gain red,
    // as blue is already 0. Whichever was picked, the other visibly changes.
    const uint32_t shifted = spared == 0 ? Rgb(255, 255, 229) : Rgb(26, 0, 0);
    for (int x = 0; x < 8; ++x) {
        const uint32_t c = At(x, 0) & 0xFFFFFF;
        EXPECT_TRUE(c == spared || c == shifted) << x << ": " << std::hex << c;
    }
    // Neighbours still differ, so the loop above has met both colours and cannot have passed on
    // the spared one alone.
    EXPECT_NE(At(0, 0) & 0xFFFFFF, At(1, 0) & 0xFFFFFF);
}

TEST_F(AdjEle, CancelTheCloseBoxAndAFailedWorkCopyLeaveTheImage) {
    clsDIB before;
    Keep(before);
    // Compares whole pixels of the host image with the copy; all three ways of leaving without a
    // change share it.
    auto same = [&] {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                if (At(x, y) != At(before, x, y))
                    return false;
        return true;
    };
    Run([&](frmQvAdjEle &w) {
        Amounts(w, 50, 50, 50);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(same());
    Run([&](frmQvAdjEle &w) {
        Amounts(w, 50, 50, 50);
        // UnloadWith returns true when the window did close; while a run is under way it returns
        // false.
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the close box is Cancel: no undo step of an unchanged image";
    EXPECT_TRUE(same());
    Run([&](frmQvAdjEle &w) {
        Amounts(w, 50, 50, 50);
        // A work copy of this size cannot be made.
        gImageWidth = 40000;
        // Only the two globals change; the host image stays 30 x 20. At 4 bytes a pixel, 40000 x
        // 20000 needs 3.2 billion bytes, more than a signed 32-bit size can hold.
        gImageHeight = 20000;
        w.cmdProceed_Click();
        // The window closes even though the work failed, and the outcome is left in gCancelFlag.
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1) << "nothing was copied back: not a success";
    EXPECT_TRUE(same());
}

TEST_F(AdjEle, TheProgressStripMovesDuringProceedAndACancelThenLeavesTheImage) {
    Picture(200, 300, [](int x, int y) { return Rgb(x, y % 256, 7); });
    const uint32_t before = At(10, 10);
    std::set<int> widths;
    bool stripShown = false;
    Run([&](frmQvAdjEle &w) {
        Amounts(w, 10, 10, 10);
        // A timer of interval 0 fires whenever events are processed, so it sees the strip only if
        // Proceed lets events through while it works.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            widths.insert(int(w.picProgress.Width()));
            // Once seen, the strip counts as shown, even if it is hidden again before the last
            // tick.
            stripShown = stripShown || (w.picProgress.Visible() && w.picProgressContainer.Visible());
        });
        watch.start(0);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_TRUE(stripShown);
    EXPECT_GT(widths.size(), 20u) << "the bar grows row by row";
    EXPECT_EQ(At(10, 10), Shifted(before, 26, 26, 26));

    // The first run has changed the image, so the same picture is made anew and the value in
    // before holds for it again.
    Picture(200, 300, [](int x, int y) { return Rgb(x, y % 256, 7); });
    bool busySeen = false;
    Run([&](frmQvAdjEle &w) {
        Amounts(w, 10, 10, 10);
        // Queued before Proceed starts, this fires at the first moment Proceed processes events,
        // that is, in the middle of the run.
        QTimer::singleShot(0, [&] {
            busySeen = w.Busy();
            EXPECT_FALSE(w.UnloadWith(ui::vbFormControlMenu)) << "the close box waits for the end";
            // Cancel during the run is a request: Proceed then ends without writing to the image.
            w.cmdCancel_Click();
        });
        w.cmdProceed_Click();
    });
    // Also fails if the timer never fired, in which case nothing would have been cancelled
    // mid-run.
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(10, 10), before);
}

TEST_F(AdjEle, ChangesAndProceedDuringAPreviewAreCarriedOutAfterIt) {
    Picture(200, 200, [](int x, int y) { return Rgb(x, y, 60); });
    clsDIB before;
    Keep(before);
    Run([&](frmQvAdjEle &w) {
        // The timer is queued first; the list change further down then starts the preview in which
        // it fires.
        QTimer::singleShot(0, [&] {
            // Inside the preview of red +50: a step of green and a restore-free list change.
            EXPECT_TRUE(w.Busy());
            w.cmdAdjElement_Click(2);
            w.cboElement(2).setListIndex(90); // blue -10
        });
        w.cboElement(0).setListIndex(150);
        // The list change returns only when the changes made meanwhile have been carried out too,
        // so the amounts and the preview can be checked straight away.
        EXPECT_FALSE(w.Busy());
        EXPECT_EQ(w.Amount(1), 1);
        ExpectPreview(w, 128, 3, -26);

        QTimer::singleShot(0, [&] { w.cmdProceed_Click(); });
        w.cmdAdjElement_Click(3); // green back to 0; Proceed comes after this preview
    });
    EXPECT_EQ(gCancelFlag, 0);
    // The preview's last change still counts: green is back at 0 when Proceed runs, and 50, 50, 60
    // becomes 178, 50, 34.
    EXPECT_EQ(At(50, 50), Shifted(At(before, 50, 50), 128, 0, -26));
}

// ---- ImageMagick makes the photo and gives the expected result ------------------------------------

TEST_F(AdjEle, ProceedMatchesImageMagicksPerChannelOffsetOnAPhoto) {
    if (!HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const int W = 160, H = 120;
    const QString photo = dir.path() + QStringLiteral("/photo.ppm");
    // The fixed seed keeps the photo from varying between runs. The raw output is used only as a
    // sign that the command worked.
    ASSERT_FALSE(Convert({QStringLiteral("-seed"), QStringLiteral("5"), QStringLiteral("-size"),
                          QStringLiteral("%1x%2").arg(W).arg(H), QStringLiteral("plasma:fractal"),
                          QStringLiteral("-blur"), QStringLiteral("0x1"), QStringLiteral("-depth"),
                          QStringLiteral("8"), QStringLiteral("-write"), photo, QStringLiteral("rgb:-")})
                     .isEmpty());
    // The pixels are read back from the written file, so both sides start from the same 8-bit
    // values and not from the finer ones held while the photo was made.
    const QByteArray src =
        Convert({photo, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    ASSERT_EQ(src.size(), W * H * 3);
    struct Case {
        int r, g, b;
    };
    // Offsets that drive channels past both ends on this photo, and small ones.
    const Case cases[] = {{30, -50, 2}, {-90, 70, -1}, {100, 0, -100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r);
        // Row y of the pixel view holds line y of the photo: the operation does not care which way up.
        Picture(W, H, [&](int x, int y) {
            const auto *p = reinterpret_cast<const uint8_t *>(src.constData()) + (size_t(y) * W + x) * 3;
            return Rgb(p[0], p[1], p[2]);
        });
        Run([&](frmQvAdjEle &w) {
            Amounts(w, c.r, c.g, c.b);
            w.cmdProceed_Click();
        });
        ASSERT_EQ(gCancelFlag, 0);
        // ImageMagick is built at 16 bits a channel: 8-bit offsets are multiples of 257 there.
        QStringList args{photo};
        const int per[3] = {c.r, c.g, c.b};
        const char *channel[3] = {"R", "G", "B"};
        for (int k = 0; k < 3; ++k) {
            // The offset comes from the window's own function, so this test checks how it is
            // applied and clamped; the rounding is checked by the table test.
            const int o = frmQvAdjEle::ChannelOffset(float(per[k]) / 100.0f);
            // The sign goes into the operator and the amount stays positive: 77 becomes add 19789,
            // and 255 becomes 65535, the full 16-bit range.
            args << QStringLiteral("-channel") << QString::fromLatin1(channel[k])
                 << QStringLiteral("-evaluate")
                 << (o < 0 ? QStringLiteral("subtract") : QStringLiteral("add"))
                 << QString::number(std::abs(o) * 257);
        }
        // Ends the restriction to a single channel before the result is written.
        args << QStringLiteral("+channel") << QStringLiteral("-depth") << QStringLiteral("8")
             << QStringLiteral("rgb:-");
        const QByteArray want = Convert(args);
        ASSERT_EQ(want.size(), W * H * 3);
        int clampedLow = 0, clampedHigh = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto *p = reinterpret_cast<const uint8_t *>(want.constData()) + (size_t(y) * W + x) * 3;
                ASSERT_EQ(At(x, y) & 0xFFFFFF, Rgb(p[0], p[1], p[2])) << x << "," << y;
                // Counts pixels with at least one channel at an end. Without any, the comparison
                // would say nothing about clamping.
                clampedLow += p[0] == 0 || p[1] == 0 || p[2] == 0;
                clampedHigh += p[0] == 255 || p[1] == 255 || p[2] == 255;
            }
        EXPECT_GT(clampedLow + clampedHigh, 0) << "the case reaches an end";
    }
}

} // namespace
