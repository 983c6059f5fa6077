// A rectangle, an oval and a rotated oval drawn with real mouse events: the test starts itself again under
// Xvfb, where the child shows a canvas in a real window and drags with xdotool (press, moves, release), grabs
// the window while the ovals' rubber bands are on screen and after the shapes, and checks the image. The
// parent keeps the grabs beside the test (shapes-rubber-band.png, shapes-rotated-band.png, shapes-drawn.png).
#include "app/XvfbChildRun.h"
#include "viewport/tools/ToolShapes_testkit.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char *kChildEnv = "QUILLORA_SHAPES_XVFB_CHILD";

using apptest::PumpEvents;
using apptest::XDrag;

} // namespace

TEST(ShapesUnderXvfb, RealMouseEventsDrawARectangleAndAnOval) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    apptest::ExpectChildPassesUnderXvfb(kChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                        QStringLiteral("ShapesChild.DrawsWithTheMouse"));
    if (IsSkipped() || HasFailure())
        return;
    for (const char *name : {"shapes-rubber-band.png", "shapes-rotated-band.png", "shapes-drawn.png"}) {
        const QImage shot(out.path() + QLatin1Char('/') + QLatin1String(name));
        EXPECT_FALSE(shot.isNull()) << name;
        shot.save(QLatin1String(name));
    }
}

TEST(ShapesChild, DrawsWithTheMouse) {
    const char *outDir = std::getenv(kChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by ShapesUnderXvfb";
    shapetest::ShapeHost h(8, 300, 200);
    h.vp.setColorToUse(0x0000C0);
    h.vp.setBrushSize(3);
    uitest::showActive(h.form);
    PumpEvents(300);
    QWidget *view = h.vp.picDisp.clientWidget();
    ASSERT_NE(view, nullptr);
    auto at = [&](int x, int y) { return view->mapToGlobal(QPoint(x, y)); };
    auto grab = [&](const char *name) {
        PumpEvents(100);
        QGuiApplication::primaryScreen()
            ->grabWindow(h.form.window()->winId())
            .save(QString::fromLocal8Bit(outDir) + QLatin1Char('/') + QLatin1String(name));
    };
    // A filled rectangle from image (30, 30) to (120, 90).
    ASSERT_TRUE(XDrag(at(30, 30), at(120, 90)));
    using shapetest::At;
    EXPECT_EQ(At(h.vp.DIB, 75, 60), 0x0000C0);
    EXPECT_EQ(At(h.vp.DIB, 29, 29), 0x0000C0); // widened by half the brush
    EXPECT_EQ(At(h.vp.DIB, 27, 60), 0xFFFFFF);
    EXPECT_EQ(At(h.vp.DIB, 123, 60), 0xFFFFFF);
    // An oval outline from (150, 40) to (280, 160), grabbed with its rubber band on screen.
    h.vp.setCanvasOp(9);
    h.vp.setColorToUse(0xC00000);
    h.vp.setOvalEnhancement(true);
    ASSERT_TRUE(XDrag(at(150, 40), at(280, 160), 8, [&] { grab("shapes-rubber-band.png"); }));
    EXPECT_EQ(At(h.vp.DIB, 215, 100), 0xFFFFFF); // hollow
    int rim = 0;
    for (int y = 36; y <= 44; ++y)
        rim += At(h.vp.DIB, 215, y) != 0xFFFFFF;
    EXPECT_GE(rim, 2);                          // the top of the rim
    EXPECT_EQ(At(h.vp.DIB, 152, 42), 0xFFFFFF); // the corner of the box stays
    EXPECT_EQ(h.undos(), 2);
    // A rotated oval along the line from (40, 130) to (130, 170), 24 pixels across.
    h.vp.setCanvasOp(10);
    h.vp.setOvalType(1);
    h.vp.setOvalSpanWidth(24);
    h.vp.setColorToUse(0x00A000);
    ASSERT_TRUE(XDrag(at(40, 130), at(130, 170), 8, [&] { grab("shapes-rotated-band.png"); }));
    EXPECT_EQ(At(h.vp.DIB, 85, 150), 0x00A000);
    EXPECT_EQ(At(h.vp.DIB, 40, 170), 0xFFFFFF);
    EXPECT_EQ(h.undos(), 3);
    grab("shapes-drawn.png");
}
