#include "viewport/tools/ToolFillTool.h"

#include "core/DIBViews.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using vptest::At;
using vptest::Host;

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// A white image with a black frame around the box (20, 20) - (59, 59).
struct FillHost : Host {
    explicit FillHost(int32_t inside = kWhite) : Host(300, 200) {
        load(200, 150, [inside](int32_t x, int32_t y) {
            const bool frame = (x == 19 || x == 60) && y >= 19 && y <= 60;
            const bool frameRow = (y == 19 || y == 60) && x >= 19 && x <= 60;
            if (frame || frameRow)
                return kBlack;
            return x > 19 && x < 60 && y > 19 && y < 60 ? inside : kWhite;
        });
        vp.NotifyClickData.connect([this](int32_t b, int32_t x, int32_t y, int32_t c) {
            events << QStringLiteral("NotifyClickData %1 %2 %3 %4").arg(b).arg(x).arg(y).arg(c);
        });
        vp.setColorToUse(kBlue);
    }
    void click(float x, float y, int16_t button = 1, int16_t shift = 0) {
        vp.picDisp_MouseDown(button, shift, x, y);
        vp.picDisp_MouseUp(button, shift, x, y);
    }
    // The colours found inside the frame, or outside it.
    std::set<int32_t> colours(bool inside) {
        std::set<int32_t> s;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool in = x > 19 && x < 60 && y > 19 && y < 60;
                const bool out = x < 19 || x > 60 || y < 19 || y > 60;
                if (inside ? in : out)
                    s.insert(At(vp.DIB, x, y));
            }
        return s;
    }
};

const QStringList kFilled{QStringLiteral("DispMeasureClear"), QStringLiteral("NotifyToPrepareUndo")};

TEST(FillTool, EveryBrushStaysInsideTheBoundary) {
    for (int16_t pattern = 0; pattern <= 9; ++pattern) {
        FillHost h;
        if (pattern == 9) // a custom pattern: one black pixel in a 4 x 4 white square
            vptest::Fill(h.vp.DIBCustomPattern, 4, 4,
                         [](int32_t x, int32_t y) { return x + y == 0 ? 0 : kWhite; });
        h.vp.setCanvasOp(2);
        h.vp.setFillPattern(pattern);
        h.clearEvents();
        h.click(30, 40);
        EXPECT_EQ(h.events, kFilled) << pattern;
        EXPECT_EQ(h.colours(false), (std::set<int32_t>{kWhite})) << pattern; // outside the frame
        for (int i = 19; i <= 60; ++i)
            ASSERT_EQ(At(h.vp.DIB, i, 19), kBlack) << pattern;
        const std::set<int32_t> in = h.colours(true);
        // Solid fills wholly; every pattern leaves the clicked white between its marks.
        const std::set<int32_t> want =
            pattern == 0 ? std::set<int32_t>{kBlue} : std::set<int32_t>{kBlue, kWhite};
        EXPECT_EQ(in, want) << pattern;
        EXPECT_EQ(h.shown(30, 40), At(h.vp.DIB, 30, 40)) << "the view is repainted";
    }
}

TEST(FillTool, PatternsTileFromTheImageCornerInTheClickedColour) {
    FillHost h(kRed);
    h.vp.setCanvasOp(2);
    // Horizontal hatch over red: whole rows of blue, the rest stays red.
    h.vp.setFillPattern(3);
    h.click(30, 40);
    int blueRows = 0;
    for (int y = 20; y < 60; ++y) {
        std::set<int32_t> row;
        for (int x = 20; x < 60; ++x)
            row.insert(At(h.vp.DIB, x, y));
        ASSERT_EQ(row.size(), 1u) << y;
        blueRows += *row.begin() == kBlue;
        EXPECT_TRUE(*row.begin() == kBlue || *row.begin() == kRed);
    }
    EXPECT_GT(blueRows, 2);
    EXPECT_LT(blueRows, 20);
    // The dotted pattern over white: blue dots where the 24 x 24 picture has them, from (0, 0).
    FillHost d;
    d.vp.setCanvasOp(2);
    d.vp.setFillPattern(1);
    d.vp.setColorToUse(kBlue);
    d.click(30, 40);
    EXPECT_EQ(At(d.vp.DIB, 21, 30), kBlue); // (21 % 24, 30 % 24) = (21, 6)
    EXPECT_EQ(At(d.vp.DIB, 27, 26), kBlue); // (3, 2)
    EXPECT_EQ(At(d.vp.DIB, 28, 26), kWhite);
}

TEST(FillTool, NothingWithoutACustomPatternAndReleasesOutsideTheView) {
    FillHost h;
    h.vp.setCanvasOp(2);
    h.vp.setFillPattern(9);
    h.clearEvents();
    h.click(30, 40);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
    EXPECT_EQ(At(h.vp.DIB, 30, 40), kWhite);
    // A release after the pointer left picDisp has no colour under it and is ignored.
    h.vp.setFillPattern(0);
    h.clearEvents();
    h.vp.picDisp_MouseDown(1, 0, 30, 40);
    h.vp.picDisp_MouseUp(1, 0, 30, 400);
    EXPECT_EQ(h.events, QStringList{QStringLiteral("DispMeasureClear")});
    EXPECT_EQ(At(h.vp.DIB, 30, 40), kWhite);
}

// At zoom 3, scrolled to the image pixel (10, 5), a release at view (5.9, 2.9) seeds the fill at
// (10 + 1, 5 + 0) (the fraction dropped, not rounded) and takes its colour from the screen at the
// rounded point (6, 3), image (12, 6). A black wall parts the two pixels, so only the area of the
// seed may change.
TEST(FillTool, TheSeedTruncatesWhileTheColourIsReadAtTheRoundedPoint) {
    Host h(300, 200);
    h.load(200, 150,
           [](int32_t x, int32_t y) { return (x == 12 && y <= 5) || (x == 11 && y >= 6) ? kBlack : kWhite; });
    h.vp.setMagnify(3);
    h.vp.ViewportResize();
    h.vp.SetScrollValues(30, 15);
    int32_t sx = 0, sy = 0;
    h.vp.GetVisibleStartInfo(sx, sy);
    ASSERT_EQ(sx, 10);
    ASSERT_EQ(sy, 5);
    h.vp.setCanvasOp(2);
    h.vp.setColorToUse(kRed);
    h.vp.picDisp_MouseDown(1, 0, 5.9f, 2.9f);
    h.vp.picDisp_MouseUp(1, 0, 5.9f, 2.9f);
    EXPECT_EQ(At(h.vp.DIB, 11, 5), kRed);
    EXPECT_EQ(At(h.vp.DIB, 0, 100), kRed);
    EXPECT_EQ(At(h.vp.DIB, 12, 6), kWhite);
    EXPECT_EQ(At(h.vp.DIB, 150, 0), kWhite);
}

TEST(ReplaceColorTool, EveryPixelOfTheClickedColourKeepingItsAlpha) {
    FillHost h(kRed);
    // A second red block far from the first, and alpha bytes that must survive.
    PixelArrayView px;
    MapDIBToPixelArray(px, h.vp.DIB);
    for (int y = 100; y < 110; ++y)
        for (int x = 150; x < 160; ++x) {
            BGRA &p = px(x, 149 - y);
            p.r = 255, p.g = 0, p.b = 0, p.a = 77;
        }
    h.vp.RenderViewport();
    h.vp.setCanvasOp(16);
    h.vp.setColorToUse(kGreen);
    h.clearEvents();
    h.click(30, 40);
    EXPECT_EQ(h.events, kFilled);
    EXPECT_EQ(At(h.vp.DIB, 30, 40), kGreen);
    EXPECT_EQ(At(h.vp.DIB, 155, 105), kGreen);
    EXPECT_EQ(px(155, 149 - 105).a, 77);
    EXPECT_EQ(At(h.vp.DIB, 19, 19), kBlack);
    EXPECT_EQ(At(h.vp.DIB, 5, 5), kWhite);
    EXPECT_EQ(h.shown(155, 105), kGreen);
    // The canvas is free again and the pointer is back.
    EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
    h.clearEvents();
    h.vp.setColorToUse(kBlue);
    h.click(156, 106);
    EXPECT_EQ(At(h.vp.DIB, 30, 40), kBlue);
    EXPECT_EQ(h.events, kFilled);
}

TEST(ColorPickerTool, ReportsTheImagePixelAndTheColourShown) {
    Host h(300, 200);
    h.load(400, 300);
    h.vp.NotifyClickData.connect([&h](int32_t b, int32_t x, int32_t y, int32_t c) {
        h.events << QStringLiteral("NotifyClickData %1 %2 %3 %4").arg(b).arg(x).arg(y).arg(c);
    });
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    h.vp.SetScrollValues(200, 100); // first visible pixel (100, 50)
    h.vp.setCanvasOp(17);
    const auto report = [](int b, int x, int y) {
        return QStringLiteral("NotifyClickData %1 %2 %3 %4")
            .arg(b)
            .arg(x)
            .arg(y)
            .arg(vptest::PatternColor(x, y));
    };
    struct Case {
        int16_t button, shift;
        float x, y;
        QStringList events;
    };
    // 10.5 rounds to 10, / 2 = 5; 7 / 2 = 3 (remainder dropped).
    const Case cases[] = {
        {1, 0, 10.5f, 7, {QStringLiteral("DispMeasureClear"), report(1, 105, 53)}},
        {1, 1, 10.5f, 7, {QStringLiteral("DispMeasureClear"), report(2, 105, 53)}},
        {4, 0, 21, 21, {QStringLiteral("DispMeasureClear"), report(1, 110, 60)}},
        {2, 0, 10, 7, {}}, // the right button reports nothing (its press only clears the overlay)
    };
    for (const Case &c : cases) {
        h.clearEvents();
        h.vp.picDisp_MouseDown(c.button, c.shift, c.x, c.y);
        h.vp.picDisp_MouseUp(c.button, c.shift, c.x, c.y);
        EXPECT_EQ(h.events.join(u'|').toStdString(), c.events.join(u'|').toStdString());
    }
    EXPECT_EQ(At(h.vp.DIB, 105, 53), vptest::PatternColor(105, 53));
}

} // namespace
