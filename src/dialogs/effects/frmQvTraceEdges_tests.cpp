// The edge tracing window over a stand-in document: its thresholds and label, the three methods on
// small images worked out by hand, the controls' behaviour, Proceed, Cancel and the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvTraceEdges.h"

#include "app/basQvMainProState.h"

#include <QTimer>

namespace {

using dlgtest::Rgb;

// These tests check the edge tracing at two levels. Traced calls a method directly on a window
// that was never shown and returns one pixel of the result, which suits values worked out by hand.
// Run opens the window over the host document and works its controls, so it covers the preview,
// Proceed and Cancel. Both use the host's image: Traced only reads it, while a completed Proceed
// writes it.
class TraceEdges : public dlgtest::DialogTest {
protected:
    void Run(const std::function<void(frmQvTraceEdges &)> &act) {
        DialogTest::Run<frmQvTraceEdges>("frmQvTraceEdges", act);
    }
    // A 3 x 3 grey 100 picture whose centre is (77, 78, 78): at factor 30 its sketch and contour
    // value q is exactly the threshold 76.
    void EdgeCase() {
        // The centre's 77 gives 616 - 800 + 255 = 71 and each 78 gives 624 - 800 + 255 = 79; (71 +
        // 79 + 79) / 3 is 76 with the rest dropped.
        Picture(3, 3, [](int x, int y) { return x == 1 && y == 1 ? Rgb(77, 78, 78) : Rgb(100, 100, 100); });
    }
    // Runs a method from the canvas image into a copy of it and returns the copy's pixel (x, y).
    uint32_t Traced(const std::function<void(frmQvTraceEdges &, clsDIB &, clsDIB &)> &method, int x, int y) {
        frmQvTraceEdges w;
        clsDIB &src = host.Viewport.DIB;
        clsDIB dst;
        // The methods expect a destination that already holds the source, because they skip the
        // outermost pixels and Sketch may leave inner ones alone.
        dst.CreateBlankDIB(src.DIBWidth(), src.DIBHeight());
        dst.PaintFromDIBtoDIB(src, dst);
        method(w, src, dst);
        // Alpha is masked off so that results compare directly with plain Rgb values.
        return At(dst, x, y) & 0xFFFFFF;
    }
};

TEST(TraceEdgesNumbers, ThresholdAndLabelFollowTheFactor) {
    // Factors 30, 50 and 70 fall on halves (76.5, 127.5, 178.5) and pin the rounding to the even
    // number: 76, 128, 178.
    const std::pair<int, int> thresholds[] = {{5, 13}, {30, 76}, {50, 128}, {70, 178}, {95, 242}};
    for (auto [factor, t] : thresholds)
        EXPECT_EQ(frmQvTraceEdges::Threshold(factor), t) << factor;
    // 94 works out at 98.9 and must read 98, which shows that the label rounds down.
    const std::pair<int, int> labels[] = {{5, 0}, {6, 1}, {50, 50}, {94, 98}, {95, 100}};
    for (auto [value, shown] : labels)
        EXPECT_EQ(frmQvTraceEdges::FactorLabelValue(value), shown) << value;
}

TEST_F(TraceEdges, AtTheThresholdSketchKeepsContourClearsAndCutoffBlackens) {
    // The centre's q is 76 throughout. Factor 29 gives T = 74, 30 gives 76 and 31 gives 79, so the
    // three factors put q above, on and below the threshold.
    EdgeCase();
    auto sketch = [](bool bw) {
        // bw is captured by value because the inner lambda outlives the call that makes it.
        return [bw](frmQvTraceEdges &w, clsDIB &s, clsDIB &d) { w.TraceEdgesSketch(s, d, 30, bw, 0xFFFFFF); };
    };
    EXPECT_EQ(Traced(sketch(false), 1, 1), Rgb(77, 78, 78)) << "q = T keeps the source colour";
    EXPECT_EQ(Traced(sketch(true), 1, 1), 0u) << "q = T is black in B & W";
    EXPECT_EQ(
        Traced([](frmQvTraceEdges &w, clsDIB &s, clsDIB &d) { w.TraceEdgesContour(s, d, 30, 0xFFFFFF); }, 1,
               1),
        0xFFFFFFu)
        << "q = T is the background in Contour";
    // One step lower and both go the other way.
    EXPECT_EQ(Traced([](frmQvTraceEdges &w, clsDIB &s,
                        clsDIB &d) { w.TraceEdgesSketch(s, d, 29, false, 0x00FF00); },
                     1, 1),
              0x00FF00u);
    // Contour below the threshold writes the clamped values (79, 79, 71 as blue, green, red).
    EXPECT_EQ(
        Traced([](frmQvTraceEdges &w, clsDIB &s, clsDIB &d) { w.TraceEdgesContour(s, d, 31, 0xFFFFFF); }, 1,
               1),
        Rgb(71, 79, 79));
    // The frame keeps the source in every mode.
    EXPECT_EQ(Traced(sketch(true), 0, 0), Rgb(100, 100, 100));
    // A single row has no inner pixels, so this also shows that Cutoff, unlike the other two,
    // treats the outermost ones.
    Picture(2, 1, [](int x, int) { return x == 0 ? Rgb(76, 76, 76) : Rgb(77, 77, 77); });
    auto cutoff = [](frmQvTraceEdges &w, clsDIB &s, clsDIB &d) { w.TraceEdgesCutoff(s, d, 30); };
    EXPECT_EQ(Traced(cutoff, 0, 0), 0u) << "Cutoff at T is black";
    EXPECT_EQ(Traced(cutoff, 1, 0), 0xFFFFFFu);
}

// In a flat area each element gives 8c - 8c + 255 = 255 whatever its colour. That lies above the
// largest threshold, 242, so even factor 95 yields background.
TEST_F(TraceEdges, UniformAreasBecomeBackgroundAndThinImagesKeepTheirPixels) {
    Picture(
        6, 5, [](int, int) { return Rgb(10, 200, 30); }, 90);
    for (int factor : {5, 50, 95}) {
        EXPECT_EQ(Traced([&](frmQvTraceEdges &w, clsDIB &s,
                             clsDIB &d) { w.TraceEdgesSketch(s, d, factor, false, 0xFFFFFF); },
                         2, 2),
                  0xFFFFFFu);
        EXPECT_EQ(Traced([&](frmQvTraceEdges &w, clsDIB &s,
                             clsDIB &d) { w.TraceEdgesSketch(s, d, factor, true, 0xFFFFFF); },
                         2, 2),
                  0xFFFFFFu);
        EXPECT_EQ(Traced([&](frmQvTraceEdges &w, clsDIB &s,
                             clsDIB &d) { w.TraceEdgesContour(s, d, factor, 0xFFFFFF); },
                         3, 2),
                  0xFFFFFFu);
    }
    // Two columns leave no pixel with neighbours on both sides, so even black and white mode must
    // return the source colours.
    Picture(2, 7, [](int x, int y) { return Rgb(x * 90, y * 30, 5); });
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(Traced([](frmQvTraceEdges &w, clsDIB &s,
                            clsDIB &d) { w.TraceEdgesSketch(s, d, 50, true, 0xFFFFFF); },
                         1, y),
                  Rgb(90, y * 30, 5));
}

TEST_F(TraceEdges, ControlsPreviewAndProceedOnTheDocumentImage) {
    // Dark on the left, light on the right: Cutoff at the middle factor splits them.
    Picture(
        40, 30, [](int x, int) { return x < 20 ? Rgb(30, 30, 30) : Rgb(220, 220, 220); }, 66);
    Run([&](frmQvTraceEdges &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Trace Edges"));
        ASSERT_EQ(w.cboEdges.ListCount(), 3);
        EXPECT_EQ(w.cboEdges.List(2), QStringLiteral("Cutoff"));
        EXPECT_EQ(w.hsrFactor.Value(), 50);
        EXPECT_EQ(w.lblFactor.Caption(), QStringLiteral("50"));
        EXPECT_TRUE(w.ckbBWonly.Visible());
        // Set before the method changes, to show later that hiding the box does not clear it.
        w.ckbBWonly.setValue(1);
        w.cboEdges.setListIndex(2);
        EXPECT_FALSE(w.ckbBWonly.Visible()) << "only Sketch shows the check box";
        w.cboEdges.setListIndex(0);
        EXPECT_TRUE(w.ckbBWonly.Visible());
        EXPECT_EQ(w.ckbBWonly.Value(), 1) << "its state stays";
        // Setting the value fires the change handler, which updates the label and the preview.
        w.hsrFactor.setValue(94);
        EXPECT_EQ(w.lblFactor.Caption(), QStringLiteral("98"));
        w.cboEdges.setListIndex(2);
        // Factor 50 gives T = 128, between the greys 30 and 220, so the two halves turn black and
        // white.
        w.hsrFactor.setValue(50);

        const auto shown = [&](int x, int y) { return gdi::GetPixel(w.picSample.hDC(), x, y) & 0xFFFFFF; };
        EXPECT_EQ(shown(5, 5), 0u);
        EXPECT_EQ(shown(35, 5), 0xFFFFFFu);
        EXPECT_EQ(At(5, 5) & 0xFFFFFF, Rgb(30, 30, 30)) << "the preview leaves the image alone";
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    // 0x42 is the picture's alpha of 66, which the methods never write.
    EXPECT_EQ(At(5, 5), 0x42000000u) << "black, alpha kept";
    EXPECT_EQ(At(35, 5), 0x42FFFFFFu);
}

TEST_F(TraceEdges, CancelTheCloseBoxAndACancelDuringTheRunLeaveTheImage) {
    Picture(20, 20, [](int x, int y) { return Rgb(x * 12, y * 12, 99); });
    // Pixel (4, 4) is (48, 48, 99) with mean 65, so a finished Cutoff at the default factor would
    // turn it black and a lost Cancel would show.
    const uint32_t before = At(4, 4);
    Run([&](frmQvTraceEdges &w) { w.cmdCancel_Click(); });
    EXPECT_EQ(gCancelFlag, -1);
    // Loading sets gCancelFlag to 0 again, so the -1 checked next comes from this window and not
    // from the one before.
    Run([&](frmQvTraceEdges &w) { EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu)); });
    EXPECT_EQ(gCancelFlag, -1);
    bool busySeen = false;
    Run([&](frmQvTraceEdges &w) {
        // Chosen before the timer is queued, so its preview is finished and the timer fires during
        // Proceed.
        w.cboEdges.setListIndex(2);
        QTimer::singleShot(0, [&] {
            busySeen = w.Busy();
            w.cmdCancel_Click();
            // BeginRun refuses a second run, so this call returns without touching the one in
            // progress or its pending Cancel.
            w.cmdProceed_Click(); // refused while one runs
        });
        w.cmdProceed_Click();
    });
    // Without this check the test could pass with the timer firing after the run had ended.
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(4, 4), before);
}

} // namespace
