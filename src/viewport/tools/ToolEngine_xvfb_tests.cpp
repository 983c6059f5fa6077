// The canvas tools with real mouse events: the test starts itself again under Xvfb, where a child
// shows a canvas in a real window, drives the pointer with xdotool (press, drag, release) and finds
// the result in the image: a brush stroke; a rectangle lifted and moved, then the magnifying glass
// dragged. The children keep grabs of the window (brush-stroke.png, region-lifted.png,
// region-move.png, glass.png, fill-and-stamp.png) in the folder named by QUILLORA_STROKE_SHOT when
// that is set. A last child fills a framed box and prints a stamp with real clicks.
#include "app/XvfbChildRun.h"
#include "viewport/ucViewport_testkit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char *kChildEnv = "QUILLORA_STROKE_CHILD";

using apptest::PumpEvents;
using apptest::Xdotool;

// A press, a drag in steps and a release of the left button between two points of a widget.
bool DragWithMouse(QWidget *w, QPoint from, QPoint to, int steps = 8) {
    return apptest::XDrag(w->mapToGlobal(from), w->mapToGlobal(to), steps);
}

void Shot(QWidget *w, const char *name) {
    if (const char *dir = std::getenv("QUILLORA_STROKE_SHOT"))
        QGuiApplication::primaryScreen()
            ->grabWindow(w->window()->winId())
            .save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

// Runs one child test of this program under Xvfb and expects it to pass.
void RunChildUnderXvfb(const QString &filter) {
    apptest::ExpectChildPassesUnderXvfb(kChildEnv, QStringLiteral("1"), QStringLiteral("1024x768x24"),
                                        filter);
}

} // namespace

TEST(BrushStrokeUnderXvfb, RealMouseEventsPaintTheImage) {
    RunChildUnderXvfb(QStringLiteral("BrushStrokeChild.PaintsWithTheMouse"));
}

TEST(RegionAndGlassUnderXvfb, RealMouseEventsLiftAndMoveARegionAndDragTheGlass) {
    RunChildUnderXvfb(QStringLiteral("RegionAndGlassChild.LiftsMovesAndMagnifies"));
}

TEST(BrushStrokeChild, PaintsWithTheMouse) {
    if (!std::getenv(kChildEnv))
        GTEST_SKIP() << "runs only under Xvfb, started by BrushStrokeUnderXvfb";
    vptest::Host h(400, 300);
    h.load(300, 200, [](int32_t, int32_t) { return 0xFFFFFF; });
    h.vp.setCanvasOp(0);
    h.vp.setColorToUse(0x0000C0);
    h.vp.setBrushSize(7);
    uitest::showActive(h.form);
    PumpEvents(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(DragWithMouse(view, QPoint(40, 60), QPoint(200, 100)));
    PumpEvents(300);
    // The stroke runs from image pixel (40, 60) to (200, 100): every column between holds it.
    for (int x = 45; x <= 195; x += 10) {
        const int y = 60 + (x - 40) * 40 / 160;
        bool found = false;
        for (int dy = -4; dy <= 4 && !found; ++dy)
            found = vptest::At(h.vp.DIB, x, y + dy) == 0x0000C0;
        EXPECT_TRUE(found) << "column " << x;
    }
    EXPECT_EQ(vptest::At(h.vp.DIB, 100, 150), 0xFFFFFF);
    EXPECT_EQ(vptest::At(h.vp.DIB, 250, 30), 0xFFFFFF);
    Shot(view, "brush-stroke.png");
}

TEST(RegionAndGlassChild, LiftsMovesAndMagnifies) {
    if (!std::getenv(kChildEnv))
        GTEST_SKIP() << "runs only under Xvfb, started by RegionAndGlassUnderXvfb";
    vptest::Host h(400, 300);
    h.load(300, 200);
    h.vp.setCanvasOp(11);
    uitest::showActive(h.form);
    PumpEvents(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    // A band from (20, 20) to (120, 100) lifts 101 x 81 pixels; a drag inside moves them by (100, 60).
    ASSERT_TRUE(DragWithMouse(view, QPoint(20, 20), QPoint(120, 100)));
    PumpEvents(200);
    ASSERT_TRUE(h.vp.RegionMoveReady());
    EXPECT_EQ(h.vp.DIBregion.DIBWidth(), 101);
    EXPECT_EQ(h.vp.DIBregion.DIBHeight(), 81);
    Shot(view, "region-lifted.png");
    ASSERT_TRUE(DragWithMouse(view, QPoint(60, 60), QPoint(160, 120)));
    PumpEvents(700); // the marching ants run
    EXPECT_EQ(vptest::At(h.vp.DIB, 120, 80), vptest::PatternColor(20, 20));
    EXPECT_EQ(vptest::At(h.vp.DIB, 220, 160), vptest::PatternColor(120, 100));
    EXPECT_EQ(vptest::At(h.vp.DIB, 30, 30), 0xFFFFFF);
    EXPECT_EQ(vptest::At(h.vp.DIB, 10, 10), vptest::PatternColor(10, 10));
    Shot(view, "region-move.png");
    // The glass starts at the top-left; dragged by (100, 40) it follows the pointer.
    h.vp.setCanvasOp(18);
    PumpEvents(200);
    const float x0 = h.vp.state().DragX1, y0 = h.vp.state().DragY1;
    ASSERT_TRUE(DragWithMouse(view, QPoint(90, 90), QPoint(190, 130)));
    PumpEvents(200);
    EXPECT_FLOAT_EQ(h.vp.state().DragX1, x0 + 100);
    EXPECT_FLOAT_EQ(h.vp.state().DragY1, y0 + 40);
    EXPECT_FALSE(h.vp.state().GlassDragging);
    Shot(view, "glass.png");
}

TEST(FillAndStampUnderXvfb, RealClicksFillTheBoxAndPrintTheStamp) {
    RunChildUnderXvfb(QStringLiteral("FillAndStampChild.ClicksWithTheMouse"));
}

TEST(FillAndStampChild, ClicksWithTheMouse) {
    if (!std::getenv(kChildEnv))
        GTEST_SKIP() << "runs only under Xvfb, started by FillAndStampUnderXvfb";
    constexpr int32_t kWhite = 0xFFFFFF, kBlue = 0xC00000, kRed = 0x0000E0;
    vptest::Host h(400, 300);
    // A white image with a black frame around (40, 40) - (159, 139).
    h.load(300, 200, [](int32_t x, int32_t y) {
        const bool onFrame =
            ((x == 39 || x == 160) && y >= 39 && y <= 140) || ((y == 39 || y == 140) && x >= 39 && x <= 160);
        return onFrame ? 0 : kWhite;
    });
    vptest::Fill(h.vp.DIBStamp, 24, 24, [](int32_t x, int32_t y) {
        return (x - 12) * (x - 12) + (y - 12) * (y - 12) <= 100 ? kRed : 0;
    });
    vptest::Fill(h.vp.DIBStampMask, 24, 24, [](int32_t x, int32_t y) {
        return (x - 12) * (x - 12) + (y - 12) * (y - 12) <= 100 ? 0 : kWhite;
    });
    int undo = 0;
    h.vp.NotifyToPrepareUndo.connect([&undo] { ++undo; });
    uitest::showActive(h.form);
    PumpEvents(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    auto n = [](int v) { return QString::number(v); };
    auto clickAt = [&](int x, int y) {
        const QPoint p = view->mapToGlobal(QPoint(x, y));
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), n(p.x()), n(p.y())}));
        ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        PumpEvents(200);
    };
    // A cross hatch in blue inside the frame.
    h.vp.setCanvasOp(2);
    h.vp.setColorToUse(kBlue);
    h.vp.setFillPattern(7);
    clickAt(100, 90);
    EXPECT_EQ(undo, 1);
    int blue = 0, white = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 40; x < 160; ++x) {
            const int32_t c = vptest::At(h.vp.DIB, x, y);
            blue += c == kBlue, white += c == kWhite;
            ASSERT_TRUE(c == kBlue || c == kWhite) << x << "," << y;
        }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(white, 5000);
    EXPECT_EQ(vptest::At(h.vp.DIB, 20, 20), kWhite);
    EXPECT_EQ(vptest::At(h.vp.DIB, 200, 160), kWhite);
    EXPECT_EQ(vptest::At(h.vp.DIB, 39, 90), 0);
    // The round stamp centred where the pointer is, outside the box.
    h.vp.setCanvasOp(13);
    clickAt(230, 100);
    EXPECT_EQ(undo, 2);
    EXPECT_EQ(vptest::At(h.vp.DIB, 230, 100), kRed);
    EXPECT_EQ(vptest::At(h.vp.DIB, 221, 100), kRed);
    EXPECT_EQ(vptest::At(h.vp.DIB, 218, 88), kWhite); // the stamp's transparent corner
    EXPECT_EQ(vptest::At(h.vp.DIB, 245, 100), kWhite);
    PumpEvents(200);
    Shot(view, "fill-and-stamp.png");
}
