// The picture box's surface: the graphics methods pixel by pixel, drawing modes, scale modes, the
// persistent picture (AutoRedraw, Picture, Image, Cls), Paint, and the raster layer's context
// drawing into the same pixels.
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/painting/PictureBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace ui;

namespace {

// The program's limit of a picture.
constexpr gdi::PixelLimit kLimit{32760, 25000000};
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

// A borderless picture box of w x h pixels in pixel scale, white, AutoRedraw on.
struct Box {
    uitest::TestForm form;
    PictureBox pic{form, "pic"};
    Box(int w = 40, int h = 30, bool autoRedraw = true) {
        pic.setBorderStyle(0);
        pic.setAutoRedraw(autoRedraw);
        pic.Move(0, 0, Twips::FromPixelsX(w), Twips::FromPixelsY(h));
        pic.setScaleMode(vbPixels);
        pic.setBackColor(kWhite);
        pic.setForeColor(kBlack);
    }
    int count(int32_t color) const {
        int n = 0;
        for (int y = 0; y < pic.clientHeightPx(); ++y)
            for (int x = 0; x < pic.clientWidthPx(); ++x)
                n += pic.Point(x, y) == color;
        return n;
    }
};

TEST(PictureBoxSurface, SizeFollowsTheControlAndPointReadsOutsideAsMinusOne) {
    Box b(40, 30);
    EXPECT_DOUBLE_EQ(b.pic.ScaleWidth(), 40);
    EXPECT_DOUBLE_EQ(b.pic.ScaleHeight(), 30);
    EXPECT_EQ(b.pic.Point(0, 0), kWhite);
    EXPECT_EQ(b.pic.Point(39, 29), kWhite);
    EXPECT_EQ(b.pic.Point(40, 0), -1);
    EXPECT_EQ(b.pic.Point(-1, 5), -1);
}

TEST(PictureBoxSurface, PSetAndPointShareTheContextsPixels) {
    Box b;
    b.pic.PSet(3, 4, kRed);
    EXPECT_EQ(b.pic.Point(3, 4), kRed);
    EXPECT_EQ(gdi::GetPixel(b.pic.hDC(), 3, 4), gdi::COLORREF(kRed));
    gdi::SetPixel(b.pic.hDC(), 10, 11, gdi::RGB(0, 255, 0));
    EXPECT_EQ(b.pic.Point(10, 11), 0x00FF00);
    EXPECT_DOUBLE_EQ(b.pic.CurrentX(), 3);
    EXPECT_DOUBLE_EQ(b.pic.CurrentY(), 4);
    // The section is 32 bits, top-down, and its alpha bytes stay 0 as the raster layer's are.
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(gdi::GetSelectedBitmap(b.pic.hDC()), v));
    EXPECT_EQ(v.bpp, 32);
    EXPECT_TRUE(v.topDown);
    EXPECT_EQ(v.bits[(4 * v.stride) + 3 * 4 + 3], 0);
}

TEST(PictureBoxSurface, LineLeavesOutItsLastPixelBoxesIncludeCorners) {
    Box b;
    b.pic.Line(2, 5, 9, 5, kRed);
    for (int x = 2; x < 9; ++x)
        EXPECT_EQ(b.pic.Point(x, 5), kRed) << x;
    EXPECT_EQ(b.pic.Point(9, 5), kWhite);
    EXPECT_DOUBLE_EQ(b.pic.CurrentX(), 9);
    b.pic.LineTo(9, 12, kRed); // from the current point
    EXPECT_EQ(b.pic.Point(9, 5), kRed);
    EXPECT_EQ(b.pic.Point(9, 11), kRed);
    EXPECT_EQ(b.pic.Point(9, 12), kWhite);

    Box c;
    c.pic.Line(10, 10, 14, 13, kBlue, Canvas::LineKind::Box);
    EXPECT_EQ(c.count(kBlue), 2 * 5 + 2 * 2); // the outline of 5 x 4 pixels
    EXPECT_EQ(c.pic.Point(14, 13), kBlue);
    EXPECT_EQ(c.pic.Point(12, 11), kWhite);
    c.pic.Line(20, 20, 17, 18, kRed, Canvas::LineKind::BoxFill); // corners in any order
    EXPECT_EQ(c.count(kRed), 4 * 3);
}

TEST(PictureBoxSurface, BoxFillStyleAndInvisibleOutline) {
    Box b;
    b.pic.setFillStyle(vbFSSolid);
    b.pic.setFillColor(kRed);
    b.pic.Line(0, 0, 9, 9, kBlue, Canvas::LineKind::Box);
    EXPECT_EQ(b.count(kRed), 8 * 8);
    EXPECT_EQ(b.count(kBlue), 36);
    b.pic.Cls();
    b.pic.setDrawStyle(vbInvisible);
    b.pic.Line(0, 0, 9, 9, kBlue, Canvas::LineKind::Box);
    EXPECT_EQ(b.count(kBlue), 0);
    EXPECT_EQ(b.count(kRed), 64);
}

TEST(PictureBoxSurface, InvertAndXorTouchEveryPixelOnce) {
    Box b;
    b.pic.Line(0, 0, 19, 0, kRed);
    b.pic.setDrawMode(vbInvert);
    // A box, a diagonal line and a circle drawn twice in invert mode leave the surface as it was.
    for (int pass = 0; pass < 2; ++pass) {
        b.pic.Line(2, 2, 30, 20, -1, Canvas::LineKind::Box);
        b.pic.Line(0, 0, 25, 17);
        b.pic.Circle(20, 15, 8);
        if (pass == 0) {
            EXPECT_EQ(b.pic.Point(0, 0), 0xFFFF00) << "inverted red";
            EXPECT_EQ(b.pic.Point(2, 10), kBlack) << "inverted white";
        }
    }
    EXPECT_EQ(b.count(kRed), 19);
    EXPECT_EQ(b.count(kWhite), 40 * 30 - 19);
    b.pic.setDrawMode(vbXorPen);
    b.pic.PSet(1, 1, 0x0F0F0F);
    EXPECT_EQ(b.pic.Point(1, 1), 0xF0F0F0);
    b.pic.setDrawMode(vbNop);
    b.pic.PSet(2, 2, kRed);
    EXPECT_EQ(b.pic.Point(2, 2), kWhite);
}

TEST(PictureBoxSurface, DottedLinesFollowThePenPattern) {
    Box b(60, 10);
    b.pic.setDrawStyle(vbDot);
    b.pic.Line(0, 1, 12, 1, kBlack);
    // Three on, three off.
    const int32_t expect[] = {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite,
                              kBlack, kBlack, kBlack, kWhite, kWhite, kWhite};
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(b.pic.Point(x, 1), expect[x]) << x;
    b.pic.setDrawStyle(vbSolid);
    b.pic.setDrawWidth(3); // a wide pen: a round-capped stroke three pixels wide
    b.pic.Line(10, 5, 30, 5, kRed);
    EXPECT_EQ(b.pic.Point(20, 4), kRed);
    EXPECT_EQ(b.pic.Point(20, 6), kRed);
    EXPECT_EQ(b.pic.Point(20, 7), kWhite);
}

TEST(PictureBoxSurface, CirclesAreSymmetricAndFill) {
    Box b(41, 41);
    b.pic.Circle(20, 20, 10, kRed);
    EXPECT_EQ(b.pic.Point(30, 20), kRed);
    EXPECT_EQ(b.pic.Point(10, 20), kRed);
    EXPECT_EQ(b.pic.Point(20, 10), kRed);
    EXPECT_EQ(b.pic.Point(20, 30), kRed);
    EXPECT_EQ(b.pic.Point(20, 20), kWhite);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            ASSERT_EQ(b.pic.Point(x, y), b.pic.Point(40 - x, y)) << x << "," << y;
    b.pic.setFillStyle(vbFSSolid);
    b.pic.setFillColor(kBlue);
    b.pic.Circle(20, 20, 10, kRed);
    EXPECT_EQ(b.pic.Point(20, 20), kBlue);
    EXPECT_EQ(b.pic.Point(29, 20), kBlue);
    EXPECT_EQ(b.pic.Point(30, 20), kRed);
    EXPECT_EQ(b.pic.Point(31, 20), kWhite);
    // An ellipse half as high.
    b.pic.Cls();
    b.pic.setFillStyle(vbFSTransparent);
    b.pic.Circle(20, 20, 10, kRed, std::nullopt, std::nullopt, 0.5);
    EXPECT_EQ(b.pic.Point(30, 20), kRed);
    EXPECT_EQ(b.pic.Point(20, 15), kRed);
    EXPECT_EQ(b.pic.Point(20, 10), kWhite);
}

TEST(PictureBoxSurface, ArcsAndPies) {
    Box b(41, 41);
    const double pi = std::numbers::pi;
    b.pic.Circle(20, 20, 10, kRed, 0.0, pi / 2); // the upper right quarter
    EXPECT_EQ(b.pic.Point(30, 20), kRed);
    EXPECT_EQ(b.pic.Point(20, 10), kRed);
    EXPECT_EQ(b.pic.Point(10, 20), kWhite);
    EXPECT_EQ(b.pic.Point(20, 30), kWhite);
    b.pic.Cls();
    b.pic.Circle(20, 20, 10, kRed, -pi, -1.5 * pi); // a pie: both edges to the centre
    EXPECT_EQ(b.pic.Point(15, 20), kRed);
    EXPECT_EQ(b.pic.Point(20, 25), kRed);
    EXPECT_EQ(b.pic.Point(25, 20), kWhite);
}

// A dotted outline (as a rubber band is drawn) takes about half the solid one's pixels, all of them
// on it, and breaks into short runs round the ellipse; a dotted arc's pie edges are dotted too.
TEST(PictureBoxSurface, DottedCirclesAreDotted) {
    Box b(61, 61);
    b.pic.Circle(30, 30, 25, kRed);
    const int solid = b.count(kRed);
    std::vector<QPoint> outline;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 61; ++x)
            if (b.pic.Point(x, y) == kRed)
                outline.emplace_back(x, y);
    b.pic.Cls();
    b.pic.setDrawStyle(vbDot);
    b.pic.Circle(30, 30, 25, kRed);
    const int dotted = b.count(kRed);
    EXPECT_GT(dotted, solid * 4 / 10);
    EXPECT_LT(dotted, solid * 6 / 10);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 61; ++x)
            if (b.pic.Point(x, y) == kRed) {
                ASSERT_NE(std::find(outline.begin(), outline.end(), QPoint(x, y)), outline.end())
                    << x << "," << y;
            }
    // Along the top, between the quarter marks, the outline is a row of dots and gaps.
    int changes = 0;
    for (int x = 21; x < 40; ++x)
        changes += (b.pic.Point(x, 5) == kRed) != (b.pic.Point(x + 1, 5) == kRed);
    EXPECT_GE(changes, 4);
    b.pic.Cls();
    const double pi = std::numbers::pi;
    b.pic.Circle(30, 30, 25, kRed, -pi / 4, -pi / 2);
    int onEdge = 0;
    for (int x = 31; x < 48; ++x) // the pie's edge along the diagonal from the centre
        onEdge += b.pic.Point(x, 60 - x) == kRed;
    EXPECT_GT(onEdge, 4);
    EXPECT_LT(onEdge, 14);
}

TEST(PictureBoxSurface, ScaleModesConvertCoordinates) {
    Box b(40, 30);
    b.pic.setScaleMode(vbTwips);
    EXPECT_DOUBLE_EQ(b.pic.ScaleWidth(), 40 * Twips::PerPixelX());
    b.pic.PSet(5 * Twips::PerPixelX(), 6 * Twips::PerPixelY(), kRed);
    b.pic.setScaleMode(vbPixels);
    EXPECT_EQ(b.pic.Point(5, 6), kRed);
    b.pic.Scale(0, 0, 4, 3); // 10 pixels a unit
    EXPECT_EQ(b.pic.ScaleMode(), vbUser);
    EXPECT_DOUBLE_EQ(b.pic.ScaleWidth(), 4);
    b.pic.PSet(2, 1, kBlue);
    b.pic.setScaleMode(vbPixels);
    EXPECT_EQ(b.pic.Point(20, 10), kBlue);
    b.pic.setScaleLeft(-20);
    b.pic.PSet(0, 0, kBlack); // pixel 20, 0
    b.pic.setScaleMode(vbPixels);
    EXPECT_EQ(b.pic.Point(20, 0), kBlack);
    EXPECT_DOUBLE_EQ(b.pic.ScaleX(1, vbInches, vbTwips), 1440);
    EXPECT_DOUBLE_EQ(b.pic.ScaleX(15, vbTwips, vbPixels), 15 / Twips::PerPixelX());
    EXPECT_NEAR(b.pic.ScaleY(2540, vbHimetric, vbPixels), 1440 / Twips::PerPixelY(), 1e-9);
}

TEST(PictureBoxSurface, AutoRedrawPictureImageAndCls) {
    Box b;
    b.pic.PSet(1, 1, kRed);
    b.pic.Cls(); // drawing goes, background stays
    EXPECT_EQ(b.pic.Point(1, 1), kWhite);
    b.pic.PSet(1, 1, kRed);
    b.pic.setPicture(b.pic.Image()); // make the drawing permanent
    b.pic.PSet(2, 2, kBlue);
    b.pic.Cls();
    EXPECT_EQ(b.pic.Point(1, 1), kRed) << "the picture survives Cls";
    EXPECT_EQ(b.pic.Point(2, 2), kWhite);
    // Image is a copy: drawing later does not change it.
    gdi::PicturePtr img = b.pic.Image();
    b.pic.PSet(5, 5, kBlue);
    const QImage q = Pictures::ToQImage(img.get());
    EXPECT_EQ(q.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(q.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    // A new back colour erases drawing but keeps the picture on top of it.
    b.pic.setBackColor(kBlack);
    EXPECT_EQ(b.pic.Point(1, 1), kRed);
    EXPECT_EQ(b.pic.Point(5, 5), kWhite) << "the picture's own white";
    b.pic.setPicture(nullptr);
    EXPECT_EQ(b.pic.Point(1, 1), kBlack);
}

TEST(PictureBoxSurface, WithoutAutoRedrawClsAndRefreshGoBackToThePersistentPicture) {
    Box b(40, 30, false);
    int paints = 0;
    b.pic.Paint.connect([&] {
        ++paints;
        b.pic.PSet(0, 0, kBlue);
    });
    uitest::showActive(b.form);
    const int shownPaints = paints;
    EXPECT_GE(shownPaints, 1) << "showing asks the owner to paint";
    b.pic.setAutoRedraw(true);
    b.pic.PSet(3, 3, kRed); // persistent
    b.pic.setAutoRedraw(false);
    b.pic.PSet(4, 4, kRed); // on the screen only
    EXPECT_EQ(b.pic.Point(4, 4), kRed);
    b.pic.Cls();
    EXPECT_EQ(b.pic.Point(4, 4), kWhite);
    EXPECT_EQ(b.pic.Point(3, 3), kRed) << "drawn with AutoRedraw on, it became the background";
    b.pic.PSet(4, 4, kRed);
    b.pic.Refresh();
    EXPECT_EQ(paints, shownPaints + 1);
    EXPECT_EQ(b.pic.Point(4, 4), kWhite);
    EXPECT_EQ(b.pic.Point(0, 0), kBlue) << "Paint drew again";
    b.form.Unload();
}

// What the widget paints is the screen layer: the persistent picture with the temporary drawing on
// top, without it after Cls, and the persistent picture's new drawing once AutoRedraw is off again.
TEST(PictureBoxSurface, ThePaintShowsTheScreenLayer) {
    Box b(40, 30, false);
    uitest::showActive(b.form);
    QWidget *w = b.pic.clientWidget();
    auto shown = [&](int x, int y) { return w->grab().toImage().pixel(x, y) & 0xFFFFFFu; };
    b.pic.setAutoRedraw(true);
    b.pic.PSet(3, 3, kRed);
    b.pic.setAutoRedraw(false);
    EXPECT_EQ(shown(3, 3), 0xFF0000u);
    b.pic.PSet(5, 5, kBlue); // temporary
    gdi::SetPixel(b.pic.hDC(), 6, 6, gdi::RGB(0, 255, 0));
    EXPECT_EQ(shown(5, 5), 0x0000FFu);
    EXPECT_EQ(shown(6, 6), 0x00FF00u);
    EXPECT_EQ(shown(3, 3), 0xFF0000u);
    b.pic.Cls();
    EXPECT_EQ(shown(5, 5), 0xFFFFFFu);
    EXPECT_EQ(shown(6, 6), 0xFFFFFFu);
    EXPECT_EQ(b.pic.Point(6, 6), kWhite);
    // Drawn again after Cls, through the context asked for now.
    gdi::SetPixel(b.pic.hDC(), 6, 6, gdi::RGB(0, 255, 0));
    EXPECT_EQ(shown(6, 6), 0x00FF00u);
    EXPECT_EQ(b.pic.Point(6, 6), 0x00FF00);
    // A new persistent drawing shows once AutoRedraw is off again, and the temporary one is gone.
    b.pic.setAutoRedraw(true);
    b.pic.PSet(8, 8, kBlue);
    EXPECT_EQ(b.pic.Point(6, 6), kWhite) << "AutoRedraw reads the persistent picture";
    b.pic.setAutoRedraw(false);
    EXPECT_EQ(shown(8, 8), 0x0000FFu);
    EXPECT_EQ(shown(6, 6), 0xFFFFFFu);
    EXPECT_EQ(b.pic.Point(8, 8), kBlue);
    // A part of the widget repainted alone shows the same pixels.
    b.pic.PSet(20, 20, kRed);
    const QImage part = w->grab(QRect(18, 18, 5, 5)).toImage();
    EXPECT_EQ(part.pixel(2, 2) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(part.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    b.form.Unload();
}

// A 32-bit section of w x h whose pixel (x, y) is 0x00BBGGRR = x | y << 8 (alpha bytes x * 7);
// bottomUp and bpp make the kinds a surface does not take without copying.
struct Section {
    gdi::HBITMAP bmp = 0;
    uint8_t *bits = nullptr;
    int stride = 0;
    Section(int w, int h, bool bottomUp = false, int bpp = 32) {
        gdi::BITMAPINFO bmi;
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = bottomUp ? h : -h;
        bmi.bmiHeader.biBitCount = uint16_t(bpp);
        bmp = gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits);
        stride = (w * bpp / 8 + 3) / 4 * 4;
        if (bpp == 32)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint8_t *p = bits + size_t(bottomUp ? h - 1 - y : y) * size_t(stride) + size_t(x) * 4;
                    p[0] = 0, p[1] = uint8_t(y), p[2] = uint8_t(x), p[3] = uint8_t(x * 7);
                }
    }
    ~Section() { release(); }
    void release() {
        if (bmp)
            gdi::DeleteObject(bmp);
        bmp = 0;
    }
    static int32_t Color(int x, int y) { return x | y << 8; }
};

// The persistent picture taken from a section part without a copy: shown at once, copied when it
// is first read or drawn on, kept when the section goes away, and refused where it cannot be.
TEST(PictureBoxSurface, APersistentPictureFromASectionIsCopiedWhenFirstUsed) {
    Box b(40, 30, false);
    uitest::showActive(b.form);
    QWidget *w = b.pic.clientWidget();
    Section s(100, 80);
    auto setFrom = [&](gdi::HBITMAP bmp, int sx, int sy) {
        b.pic.setAutoRedraw(true);
        const bool ok = b.pic.setPersistentFromSection(bmp, sx, sy);
        b.pic.setAutoRedraw(false);
        return ok;
    };
    auto shows = [&](int sx, int sy) {
        const QImage g = w->grab().toImage();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if ((g.pixel(x, y) & 0xFFFFFFu) != (uint32_t(sx + x) << 16 | uint32_t(sy + y) << 8))
                    return false;
        return true;
    };
    ASSERT_TRUE(setFrom(s.bmp, 10, 20));
    EXPECT_TRUE(shows(10, 20));
    // Drawn on: the copy is made first, the drawing goes on the screen layer over it.
    b.pic.PSet(5, 5, kBlue);
    EXPECT_EQ(b.pic.Point(5, 5), kBlue);
    EXPECT_EQ(b.pic.Point(6, 6), Section::Color(16, 26));
    b.pic.Cls();
    EXPECT_EQ(b.pic.Point(5, 5), Section::Color(15, 25));
    EXPECT_TRUE(shows(10, 20));
    // Copied now: later changes of the section are not the persistent picture's.
    s.bits[size_t(26) * size_t(s.stride) + 16 * 4 + 1] = 0xEE;
    EXPECT_EQ(b.pic.Point(6, 6), Section::Color(16, 26));
    const gdi::PicturePtr image = b.pic.Image();
    ASSERT_TRUE(image);

    // A part that does not fit, a 24-bit section, no section: refused, nothing changed.
    Section rgb(100, 80, false, 24);
    EXPECT_FALSE(setFrom(s.bmp, 61, 0));
    EXPECT_FALSE(setFrom(s.bmp, 0, 51));
    EXPECT_FALSE(setFrom(s.bmp, -1, 0));
    EXPECT_FALSE(setFrom(rgb.bmp, 0, 0));
    EXPECT_FALSE(setFrom(0, 0, 0));
    EXPECT_EQ(b.pic.Point(6, 6), Section::Color(16, 26));
    EXPECT_TRUE(shows(10, 20));

    // The section deleted before the copy was made: the picture keeps what it held.
    {
        Section gone(100, 80);
        ASSERT_TRUE(setFrom(gone.bmp, 50, 40));
        EXPECT_TRUE(shows(50, 40));
        gone.release();
    }
    EXPECT_TRUE(shows(10, 20));
    EXPECT_EQ(b.pic.Point(6, 6), Section::Color(16, 26));

    // A resize makes the copy first and keeps it; Image is the copy; a Cls with AutoRedraw on
    // paints the background over a part not copied yet.
    ASSERT_TRUE(setFrom(s.bmp, 30, 40));
    b.pic.setWidth(Twips::FromPixelsX(60));
    EXPECT_EQ(b.pic.Point(39, 2), Section::Color(69, 42));
    EXPECT_EQ(b.pic.Point(45, 2), kWhite);
    b.pic.setWidth(Twips::FromPixelsX(40));
    ASSERT_TRUE(setFrom(s.bmp, 30, 40));
    const gdi::PicturePtr copy = b.pic.Image();
    gdi::BitmapView v;
    ASSERT_TRUE(copy && gdi::GetBitmapView(copy->Handle(), v) && v.topDown);
    EXPECT_EQ(v.bits[size_t(4) * size_t(v.stride) + 3 * 4 + 2], 33);
    EXPECT_EQ(v.bits[size_t(4) * size_t(v.stride) + 3 * 4 + 1], 44);
    ASSERT_TRUE(setFrom(s.bmp, 1, 2));
    b.pic.setAutoRedraw(true);
    b.pic.Cls();
    b.pic.setAutoRedraw(false);
    EXPECT_EQ(b.pic.Point(3, 4), kWhite);
    EXPECT_EQ(w->grab().toImage().pixel(3, 4) & 0xFFFFFFu, 0xFFFFFFu);

    // A bottom-up section shows and copies its rows the right way up.
    Section up(100, 80, true);
    ASSERT_TRUE(setFrom(up.bmp, 10, 20));
    EXPECT_TRUE(shows(10, 20));
    EXPECT_EQ(b.pic.Point(3, 29), Section::Color(13, 49));
    EXPECT_TRUE(shows(10, 20));
    b.form.Unload();
}

TEST(PictureBoxSurface, ResizingKeepsThePersistentDrawing) {
    Box b(20, 20);
    b.pic.PSet(5, 5, kRed);
    b.pic.setWidth(Twips::FromPixelsX(50));
    EXPECT_DOUBLE_EQ(b.pic.ScaleWidth(), 50);
    EXPECT_EQ(b.pic.Point(5, 5), kRed);
    EXPECT_EQ(b.pic.Point(45, 5), kWhite);
    int resizes = 0;
    b.pic.Resize.connect([&] { ++resizes; });
    b.pic.setHeight(Twips::FromPixelsY(10));
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(b.pic.Point(5, 5), kRed);
    EXPECT_EQ(b.pic.Point(5, 12), -1);
}

// Move is one change of the box's geometry: one Resize for both sides, and a Move made inside the
// handler (as a handler that yields to the event loop takes a newer layout of its container) is not
// undone by the rest of the first one.
TEST(PictureBoxSurface, MoveResizesOnceAndAMoveInsideTheHandlerHasTheLastWord) {
    Box b(20, 20);
    int resizes = 0;
    b.pic.Resize.connect([&] { ++resizes; });
    b.pic.Move(0, 0, Twips::FromPixelsX(50), Twips::FromPixelsY(40));
    EXPECT_EQ(resizes, 1);
    EXPECT_DOUBLE_EQ(b.pic.ScaleWidth(), 50);
    EXPECT_DOUBLE_EQ(b.pic.ScaleHeight(), 40);
    bool nested = false;
    b.pic.Resize.connect([&] {
        if (!nested) {
            nested = true;
            b.pic.Move(0, 0, Twips::FromPixelsX(70), Twips::FromPixelsY(60));
        }
    });
    b.pic.Move(0, 0, Twips::FromPixelsX(30), Twips::FromPixelsY(25));
    EXPECT_DOUBLE_EQ(b.pic.ScaleWidth(), 70);
    EXPECT_DOUBLE_EQ(b.pic.ScaleHeight(), 60);
}

TEST(PictureBoxSurface, PaintPictureStretchesAndMirrors) {
    Box b(40, 30);
    QImage q(2, 2, QImage::Format_RGB32);
    q.setPixel(0, 0, qRgb(255, 0, 0));
    q.setPixel(1, 0, qRgb(0, 0, 255));
    q.setPixel(0, 1, qRgb(0, 0, 255));
    q.setPixel(1, 1, qRgb(255, 0, 0));
    gdi::PicturePtr pic = Pictures::FromQImage(q);
    b.pic.PaintPicture(pic.get(), 10, 10, 8, 8);
    EXPECT_EQ(b.pic.Point(10, 10), kRed);
    EXPECT_EQ(b.pic.Point(13, 13), kRed);
    EXPECT_EQ(b.pic.Point(14, 10), kBlue);
    EXPECT_EQ(b.pic.Point(18, 10), kWhite);
    b.pic.PaintPicture(pic.get(), 0, 0); // its own size
    EXPECT_EQ(b.pic.Point(1, 0), kBlue);
    EXPECT_EQ(b.pic.Point(2, 0), kWhite);
    b.pic.PaintPicture(pic.get(), 30, 0, 1, 1, 1, 0, 1, 1); // a part of it
    EXPECT_EQ(b.pic.Point(30, 0), kBlue);
}

TEST(PictureBoxSurface, PictureSetDrawsAtTheCornerAndAutoSizeFits) {
    uitest::TestForm f;
    f.setScaleMode(vbPixels);
    PictureBox pic(f, "pic");
    pic.setAppearance(0);
    pic.setAutoSize(true);
    pic.setBackColor(kWhite);
    QImage q(12, 7, QImage::Format_RGB32);
    q.fill(qRgb(0, 0, 255));
    pic.setPicture(Pictures::FromQImage(q));
    EXPECT_DOUBLE_EQ(pic.Width(), 14);
    EXPECT_DOUBLE_EQ(pic.Height(), 9);
    pic.setScaleMode(vbPixels);
    EXPECT_EQ(pic.Point(11, 6), kBlue);
    ASSERT_NE(pic.picture(), nullptr);
    EXPECT_EQ(pic.picture()->Type(), gdi::PicType::Bitmap);
}

TEST(PictureBoxSurface, PrintMovesThePrintingPosition) {
    Box b(200, 100);
    b.pic.setCurrentX(10);
    b.pic.setCurrentY(5);
    const double h = b.pic.TextHeight("Ag");
    const double w = b.pic.TextWidth("50%");
    EXPECT_GT(h, 4);
    EXPECT_GT(w, 4);
    EXPECT_DOUBLE_EQ(b.pic.TextHeight("a\r\nb"), 2 * h);
    b.pic.Print("50%", false);
    EXPECT_NEAR(b.pic.CurrentX(), 10 + w, 1e-6);
    EXPECT_DOUBLE_EQ(b.pic.CurrentY(), 5);
    EXPECT_LT(b.count(kWhite), 200 * 100) << "the text was drawn";
    b.pic.Print("next");
    EXPECT_DOUBLE_EQ(b.pic.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(b.pic.CurrentY(), 5 + h);
    // Text takes the fore colour and leaves the alpha bytes at 0.
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(gdi::GetSelectedBitmap(b.pic.hDC()), v));
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            ASSERT_EQ(v.bits[y * v.stride + 4 * x + 3], 0);
}

TEST(PictureBoxSurface, HugeCoordinatesDoNotOverflow) {
    Box b;
    b.pic.Line(-1e12, -1e12, 1e12, 1e12, kRed);
    b.pic.Circle(0, 0, 1e12, kRed);
    b.pic.PSet(1e300, -1e300, kRed);
    EXPECT_GT(b.count(kRed), 0) << "the diagonal crosses the box";
}

TEST(PictureBoxSurface, ServesTheRasterMembersAsADrawSurface) {
    Box b(16, 8);
    gdi::DrawSurface *s = &b.pic;
    EXPECT_DOUBLE_EQ(s->ScaleWidth(), 16);
    EXPECT_EQ(s->picture(), nullptr);
    // A bitmap blitted onto the box through its context shows in its pixels.
    gdi::MemorySurface src(4, 4, 0x0000FF);
    EXPECT_TRUE(gdi::BitBlt(s->hDC(), 2, 2, 4, 4, src.hDC(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(b.pic.Point(3, 3), kRed);
    EXPECT_EQ(b.pic.Point(6, 3), kWhite);
}

} // namespace

namespace {

TEST(PictureBoxSurface, PicturesWithAlphaAreLaidOverTheBackground) {
    Box b(8, 8);
    QImage q(4, 4, QImage::Format_ARGB32);
    q.fill(Qt::transparent);
    q.setPixel(1, 1, qRgba(255, 0, 0, 255));
    b.pic.setPicture(Pictures::FromQImage(q));
    EXPECT_EQ(b.pic.Point(0, 0), kWhite) << "a transparent pixel shows the back colour";
    EXPECT_EQ(b.pic.Point(1, 1), kRed);
}

// A 32-bit image blitted onto the surface brings its alpha bytes along (255 where it was loaded
// opaque, 0 where text or a gradient was drawn later); the surface made the box's picture shows
// every pixel, as the surface has no alpha channel.
TEST(PictureBoxSurface, TheImageOfTheSurfaceIsOpaqueWhateverAlphaABlitBrought) {
    Box b(8, 8);
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 8;
    bmi.bmiHeader.biHeight = 8;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(dc, bmi, gdi::DIB_RGB_COLORS, &bits);
    ASSERT_TRUE(bmp && bits);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bmp);
    auto *px = reinterpret_cast<uint32_t *>(bits);
    for (int i = 0; i < 64; ++i)
        px[i] = i < 32 ? 0xFF0000FFu : 0x00FF0000u; // bottom rows blue at alpha 255, top rows red at 0
    gdi::BitBlt(b.pic.hDC(), 0, 0, 8, 8, dc, 0, 0, gdi::SRCCOPY);
    b.pic.setPicture(b.pic.Image());
    b.pic.Cls();
    EXPECT_EQ(b.pic.Point(1, 1), kRed) << "the pixels drawn at alpha 0 stay";
    EXPECT_EQ(b.pic.Point(1, 6), kBlue);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bmp);
    gdi::DeleteDC(dc);
}

TEST(PictureBoxSurface, ReleasesItsRasterObjects) {
    const size_t before = gdi::LiveObjectCount();
    {
        Box b(30, 20, false);
        b.pic.PSet(1, 1, kRed);
        b.pic.setPicture(b.pic.Image());
        b.pic.setWidth(Twips::FromPixelsX(60));
        b.pic.setAutoRedraw(true);
        b.pic.PaintPicture(b.pic.Picture().get(), 0, 0, 10, 10);
        gdi::PicturePtr copy = b.pic.Image();
    }
    EXPECT_EQ(gdi::LiveObjectCount(), before);
}

} // namespace

// The picture loader reads JPEG bytes, under any name, through the graphics layer's codec and its
// bound on scans (the toolkit's reader has none): a file at the bound reads as the toolkit reads
// it, one past it and the found file of 5,000 scans give no picture, within their picture's memory.
TEST(PicturesLoad, JpegsOfMoreScansThanTheBoundGiveNoPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString &name, const std::vector<uint8_t> &b) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
        return f.fileName();
    };
    const auto at = jpegtest::ProgressiveJPEG(40, 30, gdiplus::kMaxJpegScans);
    const auto past = jpegtest::ProgressiveJPEG(40, 30, gdiplus::kMaxJpegScans + 1);
    const QImage want =
        QImage::fromData(at.data(), int(at.size()), "JPEG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(want.isNull());
    for (const char *ext : {".jpg", ".gif"}) {
        SCOPED_TRACE(ext);
        const QString good = write(QStringLiteral("at") + ext, at),
                      bad = write(QStringLiteral("past") + ext, past);
        EXPECT_EQ(Pictures::ReadImage(good, kLimit), want);
        const gdi::PicturePtr pic = Pictures::LoadPicture(good, kLimit);
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(Pictures::ToQImage(pic.get()), want);
        EXPECT_TRUE(Pictures::ReadImage(bad, kLimit).isNull());
        EXPECT_EQ(Pictures::LoadPicture(bad, kLimit), nullptr);
    }
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20, [] {
        return Pictures::ReadImage(jpegtest::FoundManyScans(), kLimit).isNull() &&
               !Pictures::LoadPicture(jpegtest::FoundManyScans(), kLimit);
    }));
}

// A box inside another box goes with it when the outer one is deleted first (as a form's members go
// in reverse order): the inner box then holds no widget and its own end touches nothing freed.
TEST(PictureBoxSurface, ABoxWhoseContainerWentFirstHoldsNoWidget) {
    uitest::TestForm form;
    auto outer = std::make_unique<PictureBox>(form, "outer");
    auto inner = std::make_unique<PictureBox>(*outer, "inner");
    ASSERT_NE(inner->clientWidget(), nullptr);
    outer.reset();
    EXPECT_EQ(inner->widget(), nullptr);
    EXPECT_EQ(inner->clientWidget(), nullptr);
    inner.reset();
}
