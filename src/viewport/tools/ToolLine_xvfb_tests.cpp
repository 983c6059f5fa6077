// A line, polygons and a Bezier curve drawn with real mouse events: the test starts itself again
// under Xvfb, where the child shows a canvas in a real window and, through xdotool, draws a line with a
// drag, a filled polygon with three clicks and a right click, a triangle closed by a double click and a
// Bezier curve whose handle it drags, and finds them in the image. The child keeps grabs of the window
// (lines-polygon.png, bezier-pending.png) in the folder it is given.
#include "app/XvfbChildRun.h"
#include "viewport/ucViewport_testkit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char *kChildEnv = "QUILLORA_LINES_CHILD";

using apptest::PumpEvents;
using apptest::Xdotool;

QString N(int v) {
    return QString::number(v);
}

} // namespace

TEST(LinesUnderXvfb, RealMouseEventsDrawALineAndAPolygon) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    apptest::ExpectChildPassesUnderXvfb(kChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                        QStringLiteral("LinesChild.DrawsWithTheMouse"));
    if (IsSkipped() || HasFailure())
        return;
    EXPECT_TRUE(QFile::exists(out.path() + QStringLiteral("/lines-polygon.png")));
    if (const char *keep = std::getenv("QUILLORA_LINES_SHOT"))
        for (const QString &name :
             {QStringLiteral("lines-polygon.png"), QStringLiteral("bezier-pending.png")})
            QFile::copy(out.path() + u'/' + name, QDir(QString::fromLocal8Bit(keep)).filePath(name));
}

TEST(LinesChild, DrawsWithTheMouse) {
    const char *outDir = std::getenv(kChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by LinesUnderXvfb";
    vptest::Host h(400, 300);
    h.load(300, 200, [](int32_t, int32_t) { return 0xFFFFFF; });
    h.vp.setColorToUse(0xC00000);
    h.vp.setBrushSize(3);
    h.vp.setCanvasOp(4);
    h.vp.setLineType(9);
    uitest::showActive(h.form);
    PumpEvents(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    auto at = [&](int x, int y) { return view->mapToGlobal(QPoint(x, y)); };
    auto moveTo = [&](QPoint p) { return Xdotool({QStringLiteral("mousemove"), N(p.x()), N(p.y())}); };
    // A press at view point a, moves in steps and the release at b, with the left button.
    auto xdrag = [&](QPoint a, QPoint b, int steps) {
        const bool ok = apptest::XDrag(at(a.x(), a.y()), at(b.x(), b.y()), steps);
        PumpEvents(200);
        return ok;
    };

    // The line: a drag from (30, 40) to (250, 40).
    ASSERT_TRUE(xdrag({30, 40}, {250, 40}, 6));
    // An antialiased line three pixels wide: its core in every column is the line's blue.
    for (int x = 32; x <= 248; x += 8) {
        bool core = false;
        for (int y = 38; y <= 42 && !core; ++y)
            core = vptest::At(h.vp.DIB, x, y) == 0xC00000;
        EXPECT_TRUE(core) << "line at column " << x;
    }
    EXPECT_EQ(vptest::At(h.vp.DIB, 260, 40), 0xFFFFFF);

    // The polygon: clicks at three corners, then a right click at the fourth closes it filled.
    h.vp.setCanvasOp(3);
    h.vp.setPolygonOperationType(5);
    h.vp.setColorToUse(0x00A000);
    const QPoint corners[] = {at(40, 80), at(200, 80), at(200, 180)};
    for (const QPoint &c : corners) {
        ASSERT_TRUE(moveTo(c));
        ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        PumpEvents(400); // slower than a double click
    }
    ASSERT_TRUE(moveTo(at(40, 180)));
    ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    PumpEvents(300);
    EXPECT_FALSE(h.vp.PolygonInProgress());
    for (const QPoint p : {QPoint(60, 100), QPoint(120, 130), QPoint(180, 170)})
        EXPECT_EQ(vptest::At(h.vp.DIB, p.x(), p.y()), 0x00A000) << p.x() << "," << p.y();
    EXPECT_EQ(vptest::At(h.vp.DIB, 250, 130), 0xFFFFFF);
    EXPECT_EQ(vptest::At(h.vp.DIB, 120, 60), 0xFFFFFF);

    // An outlined triangle closed by a double click on its third corner.
    h.vp.setPolygonOperationType(4);
    h.vp.setColorToUse(0x000000);
    for (const QPoint &c : {at(230, 60), at(290, 60)}) {
        ASSERT_TRUE(moveTo(c));
        ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        PumpEvents(400);
    }
    ASSERT_TRUE(moveTo(at(260, 120)));
    ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
    PumpEvents(300);
    EXPECT_FALSE(h.vp.PolygonInProgress());
    EXPECT_NE(vptest::At(h.vp.DIB, 260, 60), 0xFFFFFF); // the top edge
    EXPECT_NE(vptest::At(h.vp.DIB, 245, 90), 0xFFFFFF); // the closing edge back to the first corner
    EXPECT_EQ(vptest::At(h.vp.DIB, 260, 80), 0xFFFFFF); // inside

    // A Bezier curve: a drag lays the chord, a drag of its first control handle bends it, a right
    // click on the canvas fixes it.
    h.vp.setCanvasOp(6);
    h.vp.setColorToUse(0x0000C0);
    h.vp.setBrushSize(1);
    ASSERT_TRUE(xdrag({220, 190}, {290, 190}, 4));
    ASSERT_TRUE(h.vp.BezierInProgress());
    const ViewportPoint c1 = h.vp.state().BezierPoints[1];
    EXPECT_EQ(c1.x, 243);
    ASSERT_TRUE(xdrag({c1.x, c1.y}, {c1.x, c1.y - 70}, 5));
    EXPECT_EQ(h.vp.state().BezierPoints[1].x, 243);
    EXPECT_EQ(h.vp.state().BezierPoints[1].y, 120);
    int bent = 0;
    for (int y = 150; y <= 180; ++y)
        for (int x = 225; x <= 260; ++x)
            bent += vptest::At(h.vp.DIB, x, y) != 0xFFFFFF;
    EXPECT_GT(bent, 5);
    EXPECT_EQ(vptest::At(h.vp.DIB, 250, 190), 0xFFFFFF); // the chord is gone there
    QGuiApplication::primaryScreen()
        ->grabWindow(h.form.window()->winId())
        .save(QString::fromLocal8Bit(outDir) + QStringLiteral("/bezier-pending.png"));
    ASSERT_TRUE(moveTo(at(150, 30)));
    ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    PumpEvents(300);
    EXPECT_FALSE(h.vp.BezierInProgress());
    EXPECT_FALSE(h.vp.imgNode[1]->Visible());
    EXPECT_GT(bent, 5);
    QGuiApplication::primaryScreen()
        ->grabWindow(h.form.window()->winId())
        .save(QString::fromLocal8Bit(outDir) + QStringLiteral("/lines-polygon.png"));
}
