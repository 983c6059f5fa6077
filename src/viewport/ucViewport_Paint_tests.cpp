// What picDisp shows after scroll steps and zoom changes: the view that shows the visible part
// straight from the image (copied only when something reads or draws on picDisp) against the same
// canvas copying the visible part on every repaint, pixel for pixel, with and without a selection
// and its outline.
#include "viewport/ucViewport_testkit.h"

#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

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
            for (const auto &[x, y] : steps) {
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

} // namespace
