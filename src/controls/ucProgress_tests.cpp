// The progress bar: filled widths in pixels, painting only on a change of that width, the frame
// styles, Max's lower bound, the stored properties and the mouse-move notification.
#include "app/QtTestEnvironment.h"
#include "controls/ucProgress.h"
#include "platform/ui/UiTestInput.h"

#include <gtest/gtest.h>

namespace {

struct Bar {
    uitest::TestForm form;
    ucProgress bar{form, QStringLiteral("ucProgress1")};
    explicit Bar(int border = 0) {
        form.setScaleMode(ui::vbPixels);
        bar.setBorderStyle(border);
    }
    // Sets the inner width in pixels.
    void inner(int w, int h = 10) {
        const int b = bar.borderPixels();
        bar.Move(0, 0, w + 2 * b, h + 2 * b);
    }
    int filledPixels() {
        int n = 0;
        for (int x = 0; x < bar.clientWidthPx(); ++x)
            if (bar.Point(x, 2) == bar.ForeColor())
                ++n;
        return n;
    }
};

} // namespace

TEST(ucProgress, FilledWidthIsTheInnerWidthTimesValueOverMax) {
    struct Case {
        int width, max, value, filled;
    } cases[] = {{200, 100, 50, 100}, {200, 100, 1, 2},     {150, 100, 1, 1},
                 {150, 100, 99, 148}, {150, 100, 100, 150}, {150, 7, 3, 64}};
    for (const Case &c : cases) {
        Bar b;
        b.inner(c.width);
        b.bar.setMax(c.max);
        b.bar.setValue(c.value);
        EXPECT_EQ(b.bar.FilledWidth(), c.filled) << c.width << " " << c.value;
        EXPECT_EQ(b.filledPixels(), c.filled) << c.width << " " << c.value;
    }
}

TEST(ucProgress, ValuesOutsideTheRangeShowAFullOrEmptyBar) {
    Bar b;
    b.inner(120);
    b.bar.setValue(250);
    EXPECT_EQ(b.filledPixels(), 120);
    b.bar.setValue(-5);
    EXPECT_EQ(b.filledPixels(), 0);
    EXPECT_EQ(b.bar.Point(0, 2), 0xC0C0C0);
}

TEST(ucProgress, OnlyAChangeOfTheFilledWidthPaints) {
    Bar b;
    b.inner(200);
    b.bar.setValue(50);
    const int paints = b.bar.PaintCount();
    b.bar.setValue(50);
    EXPECT_EQ(b.bar.PaintCount(), paints);
    b.inner(150); // 150 * 50 / 100 = 75: painted by the resize
    EXPECT_EQ(b.filledPixels(), 75);
    // Max alone repaints nothing; the next value does.
    const int afterResize = b.bar.PaintCount();
    b.bar.setMax(200);
    EXPECT_EQ(b.bar.PaintCount(), afterResize);
    EXPECT_EQ(b.filledPixels(), 75);
    b.bar.setValue(100);
    EXPECT_EQ(b.filledPixels(), 75); // 150 * 100 / 200: the same width, nothing to paint
    b.bar.setValue(200);
    EXPECT_EQ(b.filledPixels(), 150);
}

TEST(ucProgress, AValueAfterAResizeFillsFromTheCurrentWidth) {
    // The bar was painted 100 pixels wide at 200; after shrinking to 100 it shows 50. A value that
    // would again fill 100 pixels of a 200-pixel bar must still paint in the new width.
    Bar b;
    b.inner(200);
    b.bar.setValue(50);
    EXPECT_EQ(b.filledPixels(), 100);
    b.inner(100);
    EXPECT_EQ(b.filledPixels(), 50);
    b.bar.setValue(100);
    EXPECT_EQ(b.filledPixels(), 100);
    b.inner(400);
    b.bar.setValue(25);
    EXPECT_EQ(b.filledPixels(), 100);
    b.bar.setValue(50);
    EXPECT_EQ(b.filledPixels(), 200);
}

TEST(ucProgress, FrameStylesAndTheirWidths) {
    Bar b(0);
    EXPECT_EQ(b.bar.borderPixels(), 0);
    b.bar.setBorderStyle(1);
    EXPECT_EQ(b.bar.borderPixels(), 1);
    b.bar.setBorderStyle(2);
    EXPECT_EQ(b.bar.borderPixels(), 2);
    b.bar.setBorderStyle(3); // kept, frame untouched
    EXPECT_EQ(b.bar.BorderStyle(), 3);
    EXPECT_EQ(b.bar.borderPixels(), 2);
    // A frame change recomputes the fill from the new inner width.
    b.bar.Move(0, 0, 104, 14);
    b.bar.setValue(50);
    EXPECT_EQ(b.filledPixels(), 50);
    b.bar.setBorderStyle(0);
    EXPECT_EQ(b.filledPixels(), 52);
}

TEST(ucProgress, MaxBelowOneReadsOneAndPropertiesStoreOnlyWhatDiffers) {
    Bar b;
    b.bar.setMax(0);
    EXPECT_EQ(b.bar.Max(), 1);
    b.bar.setMax(-7);
    EXPECT_EQ(b.bar.Max(), 1);

    ucProgress::PropertyBag bag;
    Bar d(1);
    d.bar.WriteProperties(bag);
    EXPECT_TRUE(bag.empty());
    d.bar.setForeColor(0x00FF00);
    d.bar.setMax(250);
    d.bar.WriteProperties(bag);
    EXPECT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[QStringLiteral("Max")], 250);

    Bar r;
    r.bar.ReadProperties({{QStringLiteral("Max"), -3}, {QStringLiteral("Enabled"), 0}});
    EXPECT_EQ(r.bar.Max(), 1);
    EXPECT_FALSE(r.bar.Enabled());
    EXPECT_EQ(r.bar.BorderStyle(), 1);
    EXPECT_EQ(r.bar.BackColor(), 0xC0C0C0);
    EXPECT_EQ(r.bar.ForeColor(), 0x0000C0);
}

TEST(ucProgress, MouseMovesAreReportedOnlyWhenAsked) {
    Bar b;
    b.inner(100);
    b.form.Show();
    int moves = 0;
    b.bar.NotifyProgressMouseMove.connect([&moves] { ++moves; });
    QWidget *w = b.bar.clientWidget();
    uitest::mouse(w, QEvent::MouseMove, QPoint(5, 5));
    EXPECT_EQ(moves, 0);
    b.bar.setToNotifyProgressMouseMove(true);
    uitest::mouse(w, QEvent::MouseMove, QPoint(6, 5));
    EXPECT_EQ(moves, 1);
}
