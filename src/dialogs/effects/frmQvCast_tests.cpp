// The cast window over a stand-in document: its lists, defaults and captions, the scroll bar that
// moves all levels, the step buttons, operation changes and Restore, the preview as the filter's
// call on the stretched image, Proceed with each operation and its progress, small images, Cancel,
// the close box and a Proceed that cannot make its work copy.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvCast.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/DoEvents.h"

#include <QEvent>
#include <QWidget>

#include <vector>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        // The comparison yields 0 or 1, so other event types leave the count as it is.
        paints += e->type() == QEvent::Paint;
        // False lets the event go on to the widget, which still paints itself while it is being
        // counted.
        return false;
    }
};

using dlgtest::Rgb;

class Cast : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Photo(40, 30);
    }
    // Colour edges in every direction, alpha 200.
    void Photo(int w, int h) {
        // The remainders make the hard edges: red drops from 255 to 0 between y 3 and y 4 at x =
        // 28, green from 253 to 8 between rows 23 and 24, and blue reaches 256 and so 0 at (16,
        // 16).
        Picture(
            w, h, [](int x, int y) { return Rgb((x * 9 + y) % 256, (y * 11) % 256, (x * y) % 256); }, 200);
    }
    void Run(const std::function<void(frmQvCast &)> &act) { DialogTest::Run<frmQvCast>("frmQvCast", act); }
    // A list's index is its level, since the entries run from 0 to 255 in order. The levels change
    // one after the other, so the window passes through two mixed states before the last one.
    static void Levels(frmQvCast &w, int r, int g, int b) {
        w.cboElement(0).setListIndex(r);
        w.cboElement(1).setListIndex(g);
        w.cboElement(2).setListIndex(b);
    }
    static void ExpectLevels(frmQvCast &w, int r, int g, int b) {
        EXPECT_EQ(w.Level(0), r);
        EXPECT_EQ(w.Level(1), g);
        EXPECT_EQ(w.Level(2), b);
    }
    // The operation of list entry op on a copy of src (Level 1 for the reliefs).
    static void Expected(int op, clsDIB &src, clsDIB &out, int16_t r, int16_t g, int16_t b) {
        // The result is built in a copy, so src stays unfiltered and can still serve as the
        // document image. The filter is a local one without progress handlers, independent of the
        // window's own.
        out.CreateBlankDIB(src.DIBWidth(), src.DIBHeight());
        out.PaintFromDIBtoDIB(src, out);
        clsDIBFilter f;
        if (op == 0)
            f.Cast(out, r, g, b);
        else if (op == 1)
            f.Emboss(out, 1.0f, r, g, b);
        else
            f.Engrave(out, 1.0f, r, g, b);
    }
    // The preview against the operation on the document image stretched anew to the preview's size.
    void ExpectPreview(frmQvCast &w, int op, int16_t r, int16_t g, int16_t b) {
        // The size comes from the window, so this check covers the preview's pixels but not its
        // scaling. A failed ASSERT leaves this helper only; the calling test carries on.
        const int pw = int(w.picSample.ScaleWidth()), ph = int(w.picSample.ScaleHeight());
        clsDIB sample, want;
        ASSERT_TRUE(sample.CreateBlankDIB(pw, ph));
        // Starting from the document image is what catches a preview filtered on top of an earlier
        // one: it would differ from a single pass over a fresh stretch.
        sample.StretchPaintFromDIBtoDIB(host.Viewport.DIB, sample, true);
        Expected(op, sample, want, r, g, b);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                ASSERT_EQ(gdi::GetPixel(w.picSample.hDC(), x, y) & 0xFFFFFF,
                          gdi::GetPixel(want.DIBhDC(), x, y) & 0xFFFFFF)
                    << x << "," << y;
    }
};

TEST_F(Cast, OpensWithItsCaptionsListsAndDefaults) {
    Run([&](frmQvCast &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Cast"));
        ASSERT_EQ(w.cboOperation.ListCount(), 3);
        EXPECT_EQ(w.cboOperation.List(0), QStringLiteral("  Cast"));
        EXPECT_EQ(w.cboOperation.List(1), QStringLiteral("  Emboas"));
        EXPECT_EQ(w.cboOperation.List(2), QStringLiteral("  Engrave"));
        EXPECT_EQ(w.cboOperation.ListIndex(), 0);
        const char *labels[] = {"-", "+", "Red", "Green", "Blue"};
        for (int16_t i = 0; i < 5; ++i)
            EXPECT_EQ(w.lblCast(i).Caption(), QString::fromLatin1(labels[i]));
        for (int16_t k = 0; k < 3; ++k) {
            ui::ComboBox &l = w.cboElement(k);
            ASSERT_EQ(l.ListCount(), 256);
            EXPECT_EQ(l.List(0), QStringLiteral("0"));
            EXPECT_EQ(l.List(255), QStringLiteral("255"));
            EXPECT_EQ(l.ListIndex(), 128);
        }
        EXPECT_EQ(w.hsbAllElements.Min(), 0);
        EXPECT_EQ(w.hsbAllElements.Max(), 255);
        EXPECT_EQ(w.hsbAllElements.Value(), 128);
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_TRUE(w.cmdAdjElement(i).Enabled());
        EXPECT_EQ(w.cmdRestore.Caption(), QStringLiteral("Restore"));
        // An image of 40 pixels fits the 258 wide container, so it is shown unscaled and centred,
        // with its left edge at 109.
        EXPECT_EQ(int(w.picSampleContainer.ScaleWidth()), 258);
        EXPECT_EQ(int(w.picSample.ScaleWidth()), 40);
        EXPECT_EQ(int(w.picSample.Left()), (258 - 40) / 2);
        ASSERT_NE(w.Filter(), nullptr);
        ExpectPreview(w, 0, 128, 128, 128);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(Cast, AtOpeningAreasOfOneColourPreviewMidGrey) {
    // Two flat halves with a single edge. At a preview width of 250 the scale is 250 / 300, so the
    // height is 83.33, cut to 83, and the edge falls at x = 125.
    Picture(300, 100, [](int x, int) { return x < 150 ? Rgb(200, 10, 90) : Rgb(0, 120, 255); });
    Run([&](frmQvCast &w) {
        EXPECT_EQ(int(w.picSample.ScaleWidth()), 250) << "scaled into the frame less its margin";
        EXPECT_EQ(int(w.picSample.ScaleHeight()), 83);
        // The points at x 20 and 200 lie well away from the edge at 125. With no difference
        // between neighbours the colour of the area drops out and the level itself, 128, remains.
        EXPECT_EQ(gdi::GetPixel(w.picSample.hDC(), 20, 40) & 0xFFFFFF, Rgb(128, 128, 128));
        EXPECT_EQ(gdi::GetPixel(w.picSample.hDC(), 200, 40) & 0xFFFFFF, Rgb(128, 128, 128));
        w.cmdCancel_Click();
    });
}

TEST_F(Cast, TheScrollBarMovesAllLevelsAndSettlesOnTheirMean) {
    Run([&](frmQvCast &w) {
        // The bar acts by its distance from the last settled value: 138 - 128 adds 10 to all three
        // levels.
        w.hsbAllElements.setValue(138);
        ExpectLevels(w, 138, 138, 138);
        EXPECT_EQ(w.hsbAllElements.Value(), 138);
        ExpectPreview(w, 0, 138, 138, 138);

        w.cmdRestore_Click();
        // The mean of 250, 128 and 128 is 168.67, which rounds to 169.
        w.cboElement(0).setListIndex(250);
        EXPECT_EQ(w.hsbAllElements.Value(), 169) << "a level chosen moves the bar to the mean";
        EXPECT_EQ(w.AllChannelsValue(), 169);
        // The move is 200 - 169 = 31. Red would be 281 and stops at 255, the others reach 159, and
        // the bar settles on (255 + 159 + 159) / 3 = 191.
        w.hsbAllElements.setValue(200);
        ExpectLevels(w, 255, 159, 159);
        EXPECT_EQ(w.hsbAllElements.Value(), 191) << "not where it was dragged";
        EXPECT_FALSE(w.cmdAdjElement(0).Enabled()) << "red at 255: no +";
        EXPECT_TRUE(w.cmdAdjElement(1).Enabled());
        ExpectPreview(w, 0, 255, 159, 159);

        // The move is now counted from 191, not from 200: red falls to 255 - 191 = 64, while green
        // and blue would be -32 and stop at 0. The mean is 21.33, so 21.
        w.hsbAllElements.setValue(0);
        ExpectLevels(w, 64, 0, 0);
        EXPECT_FALSE(w.cmdAdjElement(3).Enabled());
        EXPECT_FALSE(w.cmdAdjElement(5).Enabled());
        EXPECT_EQ(w.hsbAllElements.Value(), 21);
        w.cmdCancel_Click();
    });
}

TEST_F(Cast, StepButtonsActAsAChoiceAndStopAtTheEnds) {
    Run([&](frmQvCast &w) {
        // Buttons come in pairs for red, green and blue, the even index raising and the odd one
        // lowering. Two steps up on red and one down on green give 130, 127 and 128, whose mean of
        // 128.33 keeps the bar at 128.
        w.cmdAdjElement_Click(0);
        w.cmdAdjElement_Click(0);
        w.cmdAdjElement_Click(3);
        ExpectLevels(w, 130, 127, 128);
        EXPECT_EQ(w.hsbAllElements.Value(), 128);
        w.cboElement(2).setListIndex(254);
        w.cmdAdjElement_Click(4);
        EXPECT_EQ(w.Level(2), 255);
        EXPECT_FALSE(w.cmdAdjElement(4).Enabled());
        // The handler is called directly although its button is disabled, so the limit has to hold
        // in the handler as well as in the button's state.
        w.cmdAdjElement_Click(4);
        EXPECT_EQ(w.Level(2), 255) << "no further";
        EXPECT_EQ(w.hsbAllElements.Value(), 171); // (130 + 127 + 255) / 3 = 170.67
        ExpectPreview(w, 0, 130, 127, 255);
        w.cboElement(1).setListIndex(0);
        w.cmdAdjElement_Click(3);
        EXPECT_EQ(w.Level(1), 0);
        EXPECT_FALSE(w.cmdAdjElement(3).Enabled());

        w.cmdRestore_Click();
        ExpectLevels(w, 128, 128, 128);
        EXPECT_EQ(w.hsbAllElements.Value(), 128);
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_TRUE(w.cmdAdjElement(i).Enabled()) << i;
        ExpectPreview(w, 0, 128, 128, 128);
        w.cmdCancel_Click();
    });
}

TEST_F(Cast, ANewOperationStartsFromMidLevelsAndPreviewsItsFilter) {
    Run([&](frmQvCast &w) {
        for (int op = 1; op <= 2; ++op) {
            SCOPED_TRACE(op);
            // Uneven levels are set before the operation changes; otherwise the return to 128
            // could not be told from levels that never moved.
            Levels(w, 10, 200, 60);
            w.cboOperation.setListIndex(op);
            ExpectLevels(w, 128, 128, 128);
            EXPECT_EQ(w.hsbAllElements.Value(), 128);
            ExpectPreview(w, op, 128, 128, 128);
            Levels(w, 10, 200, 60);
            ExpectPreview(w, op, 10, 200, 60);
            w.cmdRestore_Click();
            EXPECT_EQ(w.cboOperation.ListIndex(), op) << "Restore keeps the operation";
            ExpectLevels(w, 128, 128, 128);
        }
        w.cmdCancel_Click();
    });
}

TEST_F(Cast, ProceedRunsEachOperationOnTheWholeImageWithMovingProgress) {
    for (int op = 0; op <= 2; ++op) {
        SCOPED_TRACE(op);
        // A fresh photo for each operation, because the Proceed of the previous pass has changed
        // the document image.
        Photo(40, 30);
        clsDIB want;
        // Worked out before the window runs, while the document still holds the unfiltered image.
        Expected(op, host.Viewport.DIB, want, 20, 140, 255);
        std::vector<int32_t> seen;
        int paintsDuring = 0;
        Run([&](frmQvCast &w) {
            // The operation has to come before the levels, since choosing one sets all three back
            // to 128.
            w.cboOperation.setListIndex(op);
            Levels(w, 20, 140, 255);
            // The window's own handler is kept and called first from the replacement below, so the
            // value read there is the one the bar has just been given.
            auto show = w.Filter()->onProgress;
            // The window on the screen, as a user sees it before pressing Proceed.
            ui::DoEvents();
            PaintCounter counter;
            // The bar's own widget and the surface inside it.
            w.ucProgress1.widget()->installEventFilter(&counter);
            for (QWidget *part : w.ucProgress1.widget()->findChildren<QWidget *>())
                part->installEventFilter(&counter);
            w.Filter()->onProgress = [&, show](int32_t p) {
                show(p);
                seen.push_back(w.ucProgress1.value());
                // Taken inside the handler, so paints that come after the last progress step do
                // not count.
                paintsDuring = counter.paints;
            };
            w.cmdProceed_Click();
            EXPECT_EQ(w.ucProgress1.value(), 0) << "back to 0 at the end";
        });
        EXPECT_EQ(gCancelFlag, 0);
        ASSERT_EQ(seen.size(), 30u) << "one step a row";
        EXPECT_EQ(seen.front(), 0);
        EXPECT_EQ(seen.back(), 100);
        EXPECT_GT(paintsDuring, 20) << "the bar reaches the screen while the full-size work runs";
        // The colours must match the expected image, while the alpha must still be the photo's
        // 200, which is 0xC8 in the top byte.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(At(x, y), (At(want, x, y) & 0xFFFFFF) | 0xC8000000u) << x << "," << y;
    }
}

TEST_F(Cast, ATinyImagePreviewsAndComesBackUnchanged) {
    // Too small for the filter to change anything, so both the preview and the result must equal
    // the source.
    Picture(6, 6, [](int x, int y) { return Rgb(x * 40, y * 40, 7); });
    clsDIB before;
    before.CreateBlankDIB(6, 6);
    before.PaintFromDIBtoDIB(host.Viewport.DIB, before);
    Run([&](frmQvCast &w) {
        EXPECT_EQ(gdi::GetPixel(w.picSample.hDC(), 2, 3) & 0xFFFFFF,
                  gdi::GetPixel(host.Viewport.DIB.DIBhDC(), 2, 3) & 0xFFFFFF);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0) << "the opener still records a step";
    // Here the whole 32-bit value is compared, alpha included.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(At(x, y), At(before, x, y));
}

TEST_F(Cast, CancelTheCloseBoxAndAFailedWorkCopyLeaveTheImage) {
    const uint32_t before = At(7, 7);
    Run([&](frmQvCast &w) {
        Levels(w, 0, 0, 0);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    Run([&](frmQvCast &w) {
        w.cboOperation.setListIndex(1);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the close box is Cancel: no undo step of an unchanged image";
    Run([&](frmQvCast &w) {
        // Only the recorded size is changed, and only after the window has opened. At four bytes a
        // pixel the work copy would need 3.2 billion bytes, beyond a signed 32-bit size, so
        // Proceed cannot create it.
        gImageWidth = 40000;
        gImageHeight = 20000;
        w.cmdProceed_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1) << "nothing was copied back: not a success";
    // One check after all three runs: a change left behind by any of them would show here.
    EXPECT_EQ(At(7, 7), before);
}

} // namespace
