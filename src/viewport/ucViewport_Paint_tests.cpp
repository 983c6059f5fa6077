// What picDisp shows after scroll steps and zoom changes: the view that shows the visible part
// straight from the image (copied only when something reads or draws on picDisp) against the same
// canvas copying the visible part on every repaint, pixel for pixel, with and without a selection
// and its outline.
#include "app/XvfbChildRun.h"
#include "viewport/ucViewport_testkit.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
using vptest::Host;
using vptest::PatternColor;

// The test pattern with alpha bytes that differ from pixel to pixel (as an image read with its
// alpha plane has them): the view must show the same bytes whichever way it copies.
void LoadWithAlpha(Host &h, int32_t w, int32_t h2) {
    vptest::Fill(h.vp.DIB, w, h2, PatternColor);
    auto *p = h.vp.DIB.DIBBitsPtr();
    for (int32_t y = 0; y < h2; ++y)
        for (int32_t x = 0; x < w; ++x)
            p[size_t(y) * size_t(h.vp.DIB.BytesPerScanline()) + size_t(x) * 4 + 3] = uint8_t(x * 13 + y);
    h.vp.ViewportResize();
}

// The ways the canvas gets painted: grabbed into a picture; into the window (all of the canvas,
// as the window sends it to the screen); a part of picDisp alone into an image that keeps its
// other pixels; and into an image of another format (where picDisp cannot copy rows itself).
std::vector<QImage> Paints(Host &h) {
    QWidget *w = h.vp.widget();
    std::vector<QImage> out{w->grab().toImage()};
    w->repaint();
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    out.push_back(
        w->screen()->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height()).toImage());
    QWidget *disp = h.vp.picDisp.clientWidget();
    QImage part(disp->size(), QImage::Format_RGB32);
    part.fill(0x123456);
    disp->render(&part, QPoint(), QRegion(QRect(30, 25, 70, 50)) + QRegion(QRect(5, 90, 20, 6)));
    out.push_back(part);
    // A premultiplied store (as some windows have) gets the same bytes as the engine's blit.
    QImage premultiplied(disp->size(), QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(0);
    disp->render(&premultiplied);
    out.push_back(premultiplied);
    // Last: picDisp makes its copy for this one.
    QImage other(w->size(), QImage::Format_ARGB32);
    other.fill(0);
    w->render(&other);
    out.push_back(other);
    return out;
}

// The first pixel where two grabs differ, for the failure message.
std::string FirstDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16)
                    .toStdString();
    return "none";
}

// Two canvases side by side: `ours` shows the 1:1 view straight from the image, `full` copies the
// visible part on every repaint. Every step runs on both; nothing runs the event loop between the
// steps, so the outline's ants keep the same phase on both.
struct Pair {
    Host ours{400, 300}, full{400, 300};
    Pair() { full.vp.setViewCopiedOnDemand(false); }
    template <class F> void both(F &&step) {
        step(ours);
        step(full);
    }
    void expectSame(const std::string &what) {
        const std::vector<QImage> a = Paints(ours), b = Paints(full);
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_FALSE(a[i].isNull());
            EXPECT_TRUE(a[i] == b[i])
                << what << ", paint " << i << ": first difference " << FirstDifference(a[i], b[i]);
        }
    }
};

enum class Selection { None, Marquee, Lifted };

TEST(ucViewportPaint, ScrollStepsShowTheSamePixelsAsAFullCopy) {
    for (const int16_t zoom : {1, 2, 4})
        for (const Selection sel : {Selection::None, Selection::Marquee, Selection::Lifted}) {
            const std::string name =
                "zoom " + std::to_string(zoom) + " selection " + std::to_string(int(sel));
            Pair p;
            p.both([&](Host &h) {
                LoadWithAlpha(h, 900, 700);
                h.vp.setMagnify(zoom);
                h.vp.ViewportResize();
            });
            p.expectSame(name + ", laid out");
            if (sel == Selection::Marquee) {
                p.both([](Host &h) {
                    h.vp.setCanvasOp(11);
                    h.drag(20, 16, 150, 110);
                });
            } else if (sel == Selection::Lifted) {
                p.both([](Host &h) {
                    h.vp.setCanvasOp(11);
                    vptest::Fill(h.vp.DIBregion, 60, 40,
                                 [](int32_t x, int32_t y) { return (x ^ y) * 0x010203; });
                    h.vp.setPasteOn(true);
                    const int32_t m = h.vp.Magnify();
                    h.vp.PrepareRegionDragging(0, 0, m * 59, m * 39);
                    h.vp.UpdateRegionDragging();
                    h.vp.ViewportPicPaint();
                });
            }
            p.expectSame(name + ", selected");
            int32_t mx = 0, my = 0;
            p.ours.vp.GetScrollMaxInfo(mx, my);
            // Steps of the bars, the wheel, a jump, and the far ends where the margin shows.
            const std::pair<int32_t, int32_t> steps[] = {{zoom * 10, 0},
                                                         {zoom * 10, zoom * 7},
                                                         {zoom * 23, zoom * 7},
                                                         {mx / 2, my / 3},
                                                         {mx, my},
                                                         {0, my},
                                                         {3, 5}};
            for (const auto &step : steps) {
                const int32_t x = step.first, y = step.second;
                p.both([&](Host &h) { h.vp.SetScrollValues(x, y); });
                p.expectSame(name + ", scrolled to " + std::to_string(x) + ", " + std::to_string(y));
            }
            p.both([](Host &h) { h.vp.HsbDisp.setValue(h.vp.HsbDisp.Value() + h.vp.HsbDisp.SmallChange()); });
            p.expectSame(name + ", a step of the horizontal bar");

            p.both([](Host &h) { h.vp.UserControl_MouseWheel(-120, 0, 0); });
            p.expectSame(name + ", a wheel notch");
            // The cross-hair and a repaint of the outline over the view, then taken away again.
            p.both([](Host &h) {
                h.vp.picDisp.Line(0, 40, 200, 40, 0x0000FF);
                h.vp.ViewportPicPaint();
            });
            p.expectSame(name + ", repainted");
            p.both([](Host &h) { h.vp.ClearDispOverlay(); });
            p.expectSame(name + ", overlay cleared");
        }
}

// What reads picDisp sees the view it shows, and drawing on picDisp keeps to the screen layer
// over it: the image stays as it was, and clearing the overlay brings the view back.
TEST(ucViewportPaint, ReadingAndDrawingOnTheViewSeeTheVisiblePart) {
    Host h(400, 300);
    h.load(900, 700);
    h.vp.SetScrollValues(130, 90);
    EXPECT_EQ(h.shown(0, 0), PatternColor(130, 90));
    EXPECT_EQ(h.shown(17, 29), PatternColor(147, 119));
    h.vp.picDisp.Line(0, 5, 50, 5, 0x00FF00);
    EXPECT_EQ(h.shown(10, 5), 0x00FF00);
    EXPECT_EQ(vptest::At(h.vp.DIB, 140, 95), PatternColor(140, 95));
    h.vp.ClearDispOverlay();
    EXPECT_EQ(h.shown(10, 5), PatternColor(140, 95));
    // A stroke of the pen at zoom 1 goes onto picDisp first and into the image at the release.
    h.vp.setCanvasOp(0);
    h.vp.setBrushStyle(1);
    h.vp.setColorToUse(0x0000FF);
    h.vp.setBrushSize(1);
    h.drag(30, 40, 60, 40);
    EXPECT_EQ(vptest::At(h.vp.DIB, 130 + 45, 90 + 40), 0x0000FF);
    EXPECT_EQ(h.shown(45, 40), 0x0000FF);
    EXPECT_EQ(h.shown(45, 41), PatternColor(175, 131));
}

// The image replaced or emptied while the view still shows it without a copy: no stale memory is
// read, and the next layout shows the new image.
TEST(ucViewportPaint, ReplacingTheImageUnderTheViewIsSafe) {
    Host h(400, 300);
    h.load(900, 700);
    h.vp.SetScrollValues(200, 100);
    h.vp.DIB.CreateBlankDIB(50, 40, 32, 0x00FF00, false);
    EXPECT_FALSE(h.vp.widget()->grab().isNull());
    h.vp.ViewportResize();
    EXPECT_EQ(h.shown(10, 10), 0x00FF00);
    h.load(900, 700);
    h.vp.SetScrollValues(10, 20);
    h.vp.DIB.ClearUp();
    EXPECT_FALSE(h.vp.widget()->grab().isNull());
    h.vp.CanvasEmpty();
    EXPECT_FALSE(h.vp.widget()->grab().isNull());
}

// The surround under the scroll bars is left alone while they show; once they go, the workspace
// colour stands where they stood, in the surface and on the screen.
TEST(ucViewportPaint, TheWorkspaceShowsWhereTheBarsStood) {
    Host h(400, 300);
    h.load(900, 700);
    ASSERT_TRUE(h.vp.HsbDisp.Visible() && h.vp.VsbDisp.Visible());
    const QPoint underH(int(h.vp.HsbDisp.Left()) + 50, int(h.vp.HsbDisp.Top()) + 5);
    const QPoint underV(int(h.vp.VsbDisp.Left()) + 5, int(h.vp.VsbDisp.Top()) + 50);
    h.vp.SetScrollValues(30, 40);
    h.load(60, 50);
    ASSERT_FALSE(h.vp.HasScrollBarVisible());
    const QImage shot = h.vp.widget()->grab().toImage();
    for (const QPoint &p : {underH, underV}) {
        EXPECT_EQ(h.vp.Point(p.x(), p.y()), 0x808080) << p.x() << "," << p.y();
        EXPECT_EQ(shot.pixel(p) & 0xFFFFFFu, 0x808080u) << p.x() << "," << p.y();
    }
}

// ---- on a real X server ------------------------------------------------------------------------
// The test starts itself again under Xvfb, where the child shows a large image at zoom 1, scrolls
// it with the real wheel and a click on the horizontal bar's arrow (xdotool), and grabs the window
// from the screen twice: as it shows the view straight from the image, and after the same view was
// copied in full. The parent checks the pixels; the grab is kept beside the test as
// viewport-zoom1-scrolled.png.
const char *kScrollChildEnv = "QUILLORA_VIEWPORT_SCROLL_CHILD";

TEST(ucViewportPaint, ZoomOneScrolledWithTheWheelUnderXvfb) {
    if (std::getenv(kScrollChildEnv))
        GTEST_SKIP() << "this is the child";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    apptest::ExpectChildPassesUnderXvfb(kScrollChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                        QStringLiteral("ucViewportPaintChild.ScrollsWithTheWheel"));
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFailure())
        return;
    QFile facts(out.path() + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::ReadOnly));
    const QStringList f = QString::fromUtf8(facts.readAll()).split(QLatin1Char(' '));
    ASSERT_EQ(f.size(), 6);
    const QPoint disp(f[0].toInt(), f[1].toInt()), scroll(f[2].toInt(), f[3].toInt());
    const QSize size(f[4].toInt(), f[5].toInt());
    const QImage direct(out.path() + QStringLiteral("/direct.png")),
        full(out.path() + QStringLiteral("/full.png"));
    ASSERT_FALSE(direct.isNull());
    ASSERT_FALSE(full.isNull());
    direct.save(QStringLiteral("viewport-zoom1-scrolled.png"));
    EXPECT_GT(scroll.x(), 0) << "the bar's arrow moved the view";
    EXPECT_GT(scroll.y(), 0) << "the wheel moved the view";
    // The view shows the image from the scroll position, the same both ways, pixel for pixel.
    int differ = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb shown = direct.pixel(disp + QPoint(x, y)) & 0xFFFFFFu;
            const int32_t c = PatternColor(scroll.x() + x, scroll.y() + y);
            differ += shown != (qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFFu);
            differ += shown != (full.pixel(disp + QPoint(x, y)) & 0xFFFFFFu);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(direct == full);
}

TEST(ucViewportPaintChild, ScrollsWithTheWheel) {
    const char *outDir = std::getenv(kScrollChildEnv);
    if (!outDir)
        GTEST_SKIP() << "runs only under Xvfb, started by its parent test";
    Host h(420, 320);
    LoadWithAlpha(h, 900, 700);
    apptest::PumpEvents(600);
    QWidget *win = h.form.window();
    win->raise();
    win->activateWindow();
    apptest::PumpEvents(300);
    auto n = [](int v) { return QString::number(v); };
    const QPoint centre = h.vp.picDisp.widget()->mapToGlobal(QPoint(100, 100));
    QWidget *bar = h.vp.HsbDisp.widget();
    const QPoint arrow = bar->mapToGlobal(QPoint(bar->width() - 6, bar->height() / 2));
    const bool real = apptest::Xdotool({QStringLiteral("mousemove"), n(centre.x()), n(centre.y())}) &&
                      apptest::Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"),
                                        QStringLiteral("4"), QStringLiteral("5")}) &&
                      apptest::Xdotool({QStringLiteral("mousemove"), n(arrow.x()), n(arrow.y())}) &&
                      apptest::Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"),
                                        QStringLiteral("5"), QStringLiteral("1")});
    ASSERT_TRUE(real) << "xdotool did not run";
    apptest::PumpEvents(400);
    int32_t x = 0, y = 0;
    h.vp.GetScrollValues(x, y);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QString dir = QString::fromLocal8Bit(outDir);
    ASSERT_TRUE(screen->grabWindow(win->winId()).save(dir + QStringLiteral("/direct.png")));
    // The same view copied in full, painted again.
    h.vp.setViewCopiedOnDemand(false);
    h.vp.ViewportPicPaint();
    apptest::PumpEvents(400);
    ASSERT_TRUE(screen->grabWindow(win->winId()).save(dir + QStringLiteral("/full.png")));
    const QPoint d = h.vp.picDisp.widget()->mapTo(win, QPoint(0, 0));
    QFile facts(dir + QStringLiteral("/facts.txt"));
    ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
    facts.write(QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(d.x())
                    .arg(d.y())
                    .arg(x)
                    .arg(y)
                    .arg(h.vp.picDispScaleWidth())
                    .arg(h.vp.picDispScaleHeight())
                    .toUtf8());
}

} // namespace
