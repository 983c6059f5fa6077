// The panoramic navigator over a stand-in document: the fitted image on grey, the red rectangle of
// the visible part, drag scrolling at the navigator's ratio, right-click jumps, the size clamps and
// closing when there is no image.
#include "dialogs/dialogs_testkit.h"
#include "files/RegisterFileWindows.h"
#include "files/browser/frmQvPanoramic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/forms/Form.h"

#include <cmath>

namespace {

class PanoramicTest : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        RegisterFileWindows();
        host.Move(0, 0, ui::Twips::FromPixelsX(700), ui::Twips::FromPixelsY(560));
        host.Viewport.Move(0, 0, ui::Twips::FromPixelsX(600), ui::Twips::FromPixelsY(450));
    }
    // A document image of w x h at a zoom, laid out.
    void Image(int w, int h, int16_t zoom = 1) {
        Picture(w, h, [](int x, int y) { return dlgtest::Rgb(x & 0xFF, y & 0xFF, 0x40); });
        host.Viewport.setMagnify(zoom);
        host.Viewport.ViewportResize();
    }
    frmQvPanoramic &Open() {
        ui::Form *f = WindowRegistry::ShowModeless(QStringLiteral("frmQvPanoramic"));
        EXPECT_NE(f, nullptr);
        return *static_cast<frmQvPanoramic *>(f);
    }
    std::pair<int32_t, int32_t> Scroll() const {
        int32_t x = 0, y = 0;
        host.Viewport.GetScrollValues(x, y);
        return {x, y};
    }
    // A left-button drag of the rectangle from its middle by (dx, dy) navigator pixels.
    static void DragBy(frmQvPanoramic &p, int dx, int dy) {
        const float x = float(p.mViewRect.left + p.mViewRect.right) / 2,
                    y = float(p.mViewRect.top + p.mViewRect.bottom) / 2;
        p.Form_MouseDown(ui::vbLeftButton, 0, x, y);
        p.Form_MouseMove(ui::vbLeftButton, 0, x + float(dx), y + float(dy));
        p.Form_MouseUp(ui::vbLeftButton, 0, x + float(dx), y + float(dy));
    }
};

TEST_F(PanoramicTest, SmallImageKeepsItsSizeCentredOnGreyWithTheRectangleAroundIt) {
    Image(100, 80);
    frmQvPanoramic &p = Open();
    ASSERT_TRUE(p.IsLoaded());
    EXPECT_EQ(p.Caption(), QStringLiteral("Panoramic (Drag or right-click outside)"));
    EXPECT_TRUE(p.window()->windowFlags() & Qt::WindowStaysOnTopHint);
    const int cw = p.clientWidthPx(), ch = p.clientHeightPx();
    EXPECT_EQ(p.mFitWidth, 100);
    EXPECT_EQ(p.mFitHeight, 80);
    EXPECT_EQ(p.mFitLeft, (cw - 100) / 2);
    EXPECT_EQ(p.mFitTop, (ch - 80) / 2);
    EXPECT_EQ(p.Point(2, 2), 0xC0C0C0);
    EXPECT_EQ(p.Point(cw - 2, ch - 2), 0xC0C0C0);
    // (the canvas image is stored bottom row first)
    EXPECT_EQ(p.Point(p.mFitLeft + 40, p.mFitTop + 30), int32_t(dlgtest::Rgb(40, 79 - 30, 0x40)));
    // The whole image is visible: the rectangle is the image's own edges, drawn in red.
    EXPECT_EQ(p.mViewRect.left, p.mFitLeft);
    EXPECT_EQ(p.mViewRect.top, p.mFitTop);
    EXPECT_EQ(p.mViewRect.right, p.mFitLeft + 100);
    EXPECT_EQ(p.mViewRect.bottom, p.mFitTop + 80);
    EXPECT_EQ(p.Point(p.mFitLeft + 1, p.mFitTop + 20), 0x0000FF);
    EXPECT_EQ(p.Point(p.mFitLeft + 20, p.mFitTop + 1), 0x0000FF);
    EXPECT_FLOAT_EQ(p.mRatioX, 1.0f);
}

TEST_F(PanoramicTest, DragScrollsByTheNavigatorRatioTimesTheZoom) {
    // A canvas wide enough that a move of 10 stays inside the rectangle at zoom 4.
    host.Move(0, 0, ui::Twips::FromPixelsX(1400), ui::Twips::FromPixelsY(560));
    host.Viewport.Move(0, 0, ui::Twips::FromPixelsX(1300), ui::Twips::FromPixelsY(450));
    for (int16_t zoom : {1, 4}) {
        SCOPED_TRACE(zoom);
        Image(2400, 1000, zoom);
        host.Viewport.SetScrollValues(0, 0);
        frmQvPanoramic &p = Open();
        const int cw = p.clientWidthPx();
        ASSERT_EQ(p.mFitWidth, cw);
        EXPECT_EQ(p.mFitHeight, int(std::nearbyint(float(cw) / 2400.0f * 1000.0f)));
        EXPECT_EQ(p.mFitLeft, 0);
        DragBy(p, 10, 0);
        EXPECT_EQ(Scroll().first, int(std::nearbyint(10.0f * float(zoom) * 2400.0f / float(cw))));
        EXPECT_EQ(p.mDragging, 0);
        EXPECT_EQ(p.mDragX, -1);
        // The rectangle followed the scroll once the document repainted the navigator.
        p.Repaint();
        const float s = float(p.mFitWidth) / 2400.0f;
        EXPECT_EQ(p.mViewRect.left, int(std::nearbyint(s * float(Scroll().first / zoom))));
        p.Unload();
    }
}

TEST_F(PanoramicTest, DragStartedOutsideTheRectangleScrollsNothing) {
    Image(2400, 1000, 2);
    frmQvPanoramic &p = Open();
    p.Form_MouseDown(ui::vbLeftButton, 0, float(p.mViewRect.right + 20), float(p.mViewRect.top + 5));
    EXPECT_EQ(p.mDragging, 0);
    p.Form_MouseMove(ui::vbLeftButton, 0, float(p.mViewRect.right + 30), float(p.mViewRect.top + 5));
    EXPECT_EQ(Scroll(), std::make_pair(0, 0));
}

TEST_F(PanoramicTest, RightClickJumpsCentreTheViewAndClampAtTheEnds) {
    Image(3000, 2000, 2);
    frmQvPanoramic &p = Open();
    int32_t maxX = 0, maxY = 0;
    host.Viewport.GetScrollMaxInfo(maxX, maxY);
    ASSERT_GT(maxX, 0);
    // Far to the bottom right, beyond the image: the end of the range.
    p.Form_MouseUp(ui::vbRightButton, 0, float(p.clientWidthPx() - 1), float(p.clientHeightPx() - 1));
    EXPECT_EQ(Scroll(), std::make_pair(maxX, maxY));
    EXPECT_EQ(p.mPainting, 0);
    // A click in the middle of the image puts that point at the centre of the view.
    const float cx = float(p.mFitLeft) + float(p.mFitWidth) / 2,
                cy = float(p.mFitTop) + float(p.mFitHeight) / 2;
    p.Form_MouseUp(ui::vbRightButton, 0, cx, cy);
    const gdi::RECT r = p.mViewRect;
    const int32_t ex =
        std::clamp(int32_t(std::nearbyint(
                       2.0f * ((cx - (float(r.right - r.left) / 2 + float(p.mFitLeft))) * p.mRatioX))),
                   0, maxX);
    EXPECT_NEAR(Scroll().first, ex, 2 * 2 * p.mRatioX);
    // The rectangle drawn after the jump contains the clicked point.
    EXPECT_LE(p.mViewRect.left, cx);
    EXPECT_GE(p.mViewRect.right, cx);
    // A right click inside the rectangle changes nothing; to the top left goes to 0, 0.
    const auto before = Scroll();
    p.Form_MouseUp(ui::vbRightButton, 0, float(p.mViewRect.left + 2), float(p.mViewRect.top + 2));
    EXPECT_EQ(Scroll(), before);
    p.Form_MouseUp(ui::vbRightButton, 0, 0, 0);
    EXPECT_EQ(Scroll(), std::make_pair(0, 0));
}

TEST_F(PanoramicTest, TinyVisiblePartStillGetsATwoPixelRectangle) {
    Image(3000, 2000, 1);
    host.Viewport.Move(0, 0, ui::Twips::FromPixelsX(8), ui::Twips::FromPixelsY(6));
    host.Viewport.ViewportResize();
    frmQvPanoramic &p = Open();
    EXPECT_GE(p.mViewRect.right - p.mViewRect.left, 2);
    EXPECT_GE(p.mViewRect.bottom - p.mViewRect.top, 2);
}

// The navigator opens at the screen's right edge, with the frame round it on the screen too.
TEST_F(PanoramicTest, OpensAtTheScreensRightEdgeWithItsFrameOnTheScreen) {
    ui::Form::SetKnownFrameRoomForTests(QSize(2, 24));
    Image(640, 480);
    frmQvPanoramic &p = Open();
    QApplication::processEvents();
    const double frame = p.OuterWidth() - p.Width(), right = p.Left() + p.OuterWidth();
    ui::Form::SetKnownFrameRoomForTests(QSize(0, 0));
    EXPECT_GT(frame, 0);
    EXPECT_LE(right, ui::Screen::Width());
    EXPECT_GE(right, ui::Screen::Width() - 2 * ui::Screen::TwipsPerPixelX());
}

TEST_F(PanoramicTest, OuterSizeSnapsIntoItsLimits) {
    Image(640, 480);
    frmQvPanoramic &p = Open();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(p.Width(), frmQvPanoramic::kMinWidth);
    EXPECT_DOUBLE_EQ(p.Height(), frmQvPanoramic::kMinHeight);
    // Every resize is laid out, also where the clamped height (4252.5 twips, a pixel count and a
    // half) reads back above its limit.
    auto laidOut = [&] {
        int32_t l = 0, t = 0, w = 0, h = 0;
        host.Viewport.DIB.GetBestFitPointAndSize(p.clientWidthPx(), p.clientHeightPx(), l, t, w, h, false);
        EXPECT_EQ(std::make_pair(p.mFitWidth, p.mFitHeight), std::make_pair(w, h));
        EXPECT_EQ(std::make_pair(p.mFitLeft, p.mFitTop), std::make_pair(l, t));
    };
    p.Move(p.Left(), p.Top(), 9000, 7000);
    QApplication::processEvents();
    EXPECT_NEAR(p.Width(), frmQvPanoramic::kMaxWidth, 15);
    EXPECT_NEAR(p.Height(), frmQvPanoramic::kMaxHeight, 15);
    laidOut();
    p.Move(p.Left(), p.Top(), 4500, 7000);
    QApplication::processEvents();
    EXPECT_NEAR(p.Width(), 4500, 15);
    laidOut();
    p.Move(p.Left(), p.Top(), 1500, 1500);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(p.Width(), frmQvPanoramic::kMinWidth);
    EXPECT_DOUBLE_EQ(p.Height(), frmQvPanoramic::kMinHeight);
    // The image is fitted to the client area of the final size.
    EXPECT_EQ(p.mFitWidth, p.clientWidthPx());
}

TEST_F(PanoramicTest, QuarterTurnIsLaidOutAgainAtTheNextRepaint) {
    Image(1200, 400);
    frmQvPanoramic &p = Open();
    const int32_t wideHeight = p.mFitHeight;
    Image(400, 1200); // as a quarter turn leaves it
    p.Repaint();
    EXPECT_EQ(p.mDIBWidth, 400);
    EXPECT_EQ(p.mDIBHeight, 1200);
    EXPECT_EQ(p.mFitHeight, p.clientHeightPx());
    EXPECT_LT(p.mFitWidth, p.clientWidthPx());
    EXPECT_NE(p.mFitHeight, wideHeight);
    // Right of the turned image is grey, not the old image stretched.
    EXPECT_EQ(p.Point(p.mFitLeft + p.mFitWidth + 3, p.clientHeightPx() / 2), 0xC0C0C0);
}

TEST_F(PanoramicTest, WithoutAnImageTheNavigatorClosesItself) {
    frmQvPanoramic &p = Open();
    EXPECT_FALSE(p.IsLoaded());
    Image(300, 200);
    frmQvPanoramic &q = Open();
    ASSERT_TRUE(q.IsLoaded());
    host.Viewport.DIB.ClearUp();
    q.Repaint();
    EXPECT_FALSE(q.IsLoaded());
}

} // namespace
