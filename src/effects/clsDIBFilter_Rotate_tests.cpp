// Rotation by any angle: the work square, nearest and bilinear sampling, the painted box and the
// three canvas rules, the picture-box members, and the deliberate inexactness of a quarter turn.
#include "effects/clsDIBFilter.h"
#include "effects/clsDIBFilter_testkit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/painting/PictureBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

using namespace fxtest;

namespace {

// The application object the picture boxes need, once for the whole test program (headless).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_effects_tests";
        static char *argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment *const gQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Columns of the result that hold any pixel other than the screen colour.
std::set<int> PaintedColumns(const Img &img, int32_t screen) {
    std::set<int> cols;
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (img.at(x, y) != screen)
                cols.insert(x);
    return cols;
}

// A result bitmap wrapped for reading.
struct Result : Img {
    explicit Result(clsDIB &d) : Img(1, 1) {
        dib.ClearUp();
        viewed_ = &d;
    }
};

TEST(RotateDIB, ZeroDegreesKeepsSizeAndColours) {
    for (int16_t rule : {int16_t(0), int16_t(1)}) {
        for (bool antialias : {false, true}) {
            clsDIBFilter f;
            Events ev(f);
            Img src(8, 6);
            src.fill([](int x, int y) { return Rgb(x * 20, y * 30, 7); });
            clsDIB out;
            f.RotateDIB24_To_DIB24(src.dib, out, 0, rule, antialias);
            ASSERT_EQ(out.DIBWidth(), 8);
            ASSERT_EQ(out.DIBHeight(), 6);
            Result r(out);
            EXPECT_EQ(r.pixels(), src.pixels()) << rule << " " << antialias;
            // One Progress a row of the 12 x 12 work square, not stored, and one ProgressEnd.
            EXPECT_EQ(ev.progress, RowProgress(12));
            EXPECT_EQ(ev.ends, 1);
            EXPECT_EQ(f.LastPercent(), 0);
        }
    }
}

TEST(RotateDIB, AQuarterTurnIsNotPixelExact) {
    clsDIBFilter f;
    Img src(100, 50, Rgb(10, 20, 30));
    clsDIB out;
    f.RotateDIB24_To_DIB24(src.dib, out, 90, 1, false);
    ASSERT_EQ(out.DIBWidth(), 100);
    ASSERT_EQ(out.DIBHeight(), 100);
    Result r(out);
    const auto cols = PaintedColumns(r, kWhite);
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(*cols.begin(), 24);
    EXPECT_EQ(*cols.rbegin(), 24 + 50) << "51 columns wide: the angle factor is a little short of pi / 180";
}

TEST(RotateDIB, ScreenColouredBorderCountsAsBlank) {
    Img src(100, 50);
    src.fill([](int x, int y) { return x < 10 ? kWhite : Rgb(x, y, 1); });
    for (int16_t rule : {int16_t(0), int16_t(1)}) {
        clsDIBFilter f;
        clsDIB out;
        f.RotateDIB24_To_DIB24(src.dib, out, 0, rule, false);
        ASSERT_EQ(out.DIBWidth(), 100);
        ASSERT_EQ(out.DIBHeight(), 50);
        Result r(out);
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(r.at(x, 20), x < 5 || x >= 95 ? kWhite : src.at(x + 5, 20)) << rule << " " << x;
    }
    // Keeping the turning centre on the source's centre leaves the picture where it was.
    clsDIBFilter f;
    clsDIB out;
    f.RotateDIB24_To_DIB24(src.dib, out, 0, 0, false, kWhite, false, false);
    Result r(out);
    EXPECT_EQ(r.pixels(), src.pixels());
}

TEST(RotateDIB, ShrinkingRuleFitsTheWholeTurnIntoTheSourceSize) {
    clsDIBFilter f;
    Img src(40, 20, kBlack);
    clsDIB out;
    f.RotateDIB24_To_DIB24(src.dib, out, 45, 2, false, Rgb(0, 0, 255));
    ASSERT_EQ(out.DIBWidth(), 40);
    ASSERT_EQ(out.DIBHeight(), 20);
    Result r(out);
    EXPECT_EQ(r.at(20, 10), kBlack);
    EXPECT_EQ(r.at(0, 0), Rgb(0, 0, 255)) << "margins in the screen colour";
    EXPECT_EQ(r.at(39, 19), Rgb(0, 0, 255));
    EXPECT_EQ(r.at(2, 10), Rgb(0, 0, 255)) << "the 21 x 21 box is centred in 40 x 20";
}

TEST(RotateDIB, BilinearSamplingAtTheEdgesUsesThePixelItself) {
    clsDIBFilter f;
    Img src(20, 10, Rgb(40, 80, 120));
    clsDIB out;
    f.RotateDIB24_To_DIB24(src.dib, out, 30, 1, true);
    Result r(out);
    const auto all = r.pixels();
    const std::set<int32_t> colours(all.begin(), all.end());
    EXPECT_EQ(colours, (std::set<int32_t>{Rgb(40, 80, 120), kWhite})) << "no blend with anything outside";
    EXPECT_NEAR(out.DIBWidth(), 22, 1); // 20 cos 30 + 10 sin 30
}

// The work square as the mapping defines it, written out plainly: single-precision cosine, sine,
// positions and weights, floors, edge pixels standing in for missing neighbours.
std::vector<int32_t> ReferenceSquare(const Img &src, int degree, bool antialias, int32_t screen) {
    const int W = src.w(), H = src.h();
    const int D = int(std::nearbyint(std::sqrt(double(W) * W + double(H) * H) + 2));
    const double theta = degree * 0.017453292;
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    std::vector<int32_t> out;
    for (int y = 0; y < D; ++y)
        for (int x = 0; x < D; ++x) {
            const int dx = x - D / 2, dy = y - D / 2;
            const float sx = float(double(c) * dx - double(s) * dy + W / 2);
            const float sy = float(double(s) * dx + double(c) * dy + H / 2);
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            if (ix < 0 || ix > W - 1 || iy < 0 || iy > H - 1) {
                out.push_back(screen);
                continue;
            }
            const BGRA &p00 = src.v(ix, iy);
            if (!antialias) {
                out.push_back(src.at(ix, iy));
                continue;
            }
            const float fx = sx - float(ix), fy = sy - float(iy);
            const bool right = ix + 1 <= W - 1, up = iy + 1 <= H - 1;
            const BGRA &p10 = right ? src.v(ix + 1, iy) : p00;
            const BGRA &p01 = up ? src.v(ix, iy + 1) : p00;
            const BGRA &p11 = right && up ? src.v(ix + 1, iy + 1) : p00;
            auto ch = [&](uint8_t v00, uint8_t v01, uint8_t v10, uint8_t v11) {
                const float a = std::nearbyint((1.0f - fy) * float(v00) + fy * float(v01));
                const float b = std::nearbyint((1.0f - fy) * float(v10) + fy * float(v11));
                return std::clamp(int(std::nearbyint((1.0f - fx) * a + fx * b)), 0, 255);
            };
            out.push_back(Rgb(ch(p00.r, p01.r, p10.r, p11.r), ch(p00.g, p01.g, p10.g, p11.g),
                              ch(p00.b, p01.b, p10.b, p11.b)));
        }
    return out;
}

TEST(RotateDIB, SamplingFollowsTheSinglePrecisionMappingExactly) {
    Img src(37, 23);
    uint32_t seed = 5;
    src.fill([&](int, int) {
        seed = seed * 1664525u + 1013904223u;
        return int32_t(seed >> 8) & 0xFFFFFF;
    });
    for (int degree : {30, -17, 90, 135, 200}) {
        for (bool antialias : {false, true}) {
            clsDIBFilter f;
            clsDIB out;
            // Viewport type 1 (the canvas grows to the turned box) of a source without screen colour
            // at a side of the square keeps the painted box, which for these angles is the square
            // less its blank margin.
            f.RotateDIB24_To_DIB24(src.dib, out, degree, 1, antialias, 0x010203);
            const auto ref = ReferenceSquare(src, degree, antialias, 0x010203);
            const int D = int(std::sqrt(ref.size()));
            int x1 = D, y1 = D, x2 = -1, y2 = -1;
            for (int y = 0; y < D; ++y)
                for (int x = 0; x < D; ++x)
                    if (ref[size_t(y) * D + x] != 0x010203)
                        x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y),
                        y2 = std::max(y2, y);
            ASSERT_EQ(out.DIBWidth(), std::max(x2 - x1 + 1, 37)) << degree;
            ASSERT_EQ(out.DIBHeight(), std::max(y2 - y1 + 1, 23)) << degree;
            const int ox = (out.DIBWidth() - (x2 - x1 + 1)) / 2, oy = (out.DIBHeight() - (y2 - y1 + 1)) / 2;
            Result r(out);
            int mismatches = 0;
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    mismatches += r.at(x - x1 + ox, y - y1 + oy) != ref[size_t(y) * D + x];
            EXPECT_EQ(mismatches, 0) << degree << " " << antialias;
        }
    }
}

TEST(RotateDIB, EmptySourceDoesNothing) {
    clsDIBFilter f;
    Events ev(f);
    clsDIB empty, out;
    f.RotateDIB24_To_DIB24(empty, out, 30);
    EXPECT_EQ(out.DIBhDIB(), 0u);
    EXPECT_TRUE(ev.none());
}

TEST(RotateDIB, SourceAndResultMayBeOneBitmap) {
    clsDIBFilter f;
    Img src(8, 6);
    src.fill([](int x, int y) { return Rgb(x * 20, y * 30, 7); });
    const auto before = src.pixels();
    f.RotateDIB24_To_DIB24(src.dib, src.dib, 0, 1, false);
    Result r(src.dib);
    EXPECT_EQ(r.pixels(), before);
}

// ---- picture boxes -----------------------------------------------------------------------------------

// A borderless picture box in pixel scale with a persistent picture, on a form of its own.
struct Box {
    uitest::TestForm form;
    ui::PictureBox pic{form, "pic"};
    explicit Box(int w = 10, int h = 10) {
        pic.setBorderStyle(0);
        pic.setAutoRedraw(true);
        pic.Move(0, 0, ui::Twips::FromPixelsX(w), ui::Twips::FromPixelsY(h));
        pic.setScaleMode(ui::vbPixels);
        pic.setBackColor(kWhite);
    }
    // Gives the box a picture of w x h pixels drawn by fn (device coordinates, y down).
    void picture(int w, int h, const std::function<int32_t(int, int)> &fn) {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int32_t c = fn(x, y);
                img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        pic.Move(0, 0, ui::Twips::FromPixelsX(w), ui::Twips::FromPixelsY(h));
        pic.setPicture(ui::Pictures::FromQImage(img));
    }
};

TEST(RotatePic, PicToDIBAtZeroDegreesMirrorsTopToBottom) {
    clsDIBFilter f;
    Events ev(f);
    Box box;
    box.picture(8, 6, [](int x, int y) { return Rgb(x * 20, y * 30, 7); });
    clsDIB out;
    f.RotatePic_To_DIB(box.pic, out, 0, true, false);
    ASSERT_EQ(out.DIBWidth(), 8);
    ASSERT_EQ(out.DIBHeight(), 6);
    // Device row r of the result is pixel-view row 5 - r; it holds the picture's row 5 - r.
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(int32_t(gdi::GetPixel(out.DIBhDC(), x, r)), Rgb(x * 20, (5 - r) * 30, 7))
                << x << "," << r;
    EXPECT_EQ(ev.progress, RowProgress(12));
    EXPECT_EQ(f.LastPercent(), 100) << "this member stores its percentages";
    EXPECT_EQ(ev.ends, 1);
}

TEST(RotatePic, PicToDIBNeedsFivePixelsASide) {
    clsDIBFilter f;
    Events ev(f);
    Box box;
    box.picture(4, 9, [](int, int) { return kBlack; });
    clsDIB out;
    f.RotatePic_To_DIB(box.pic, out, 30);
    EXPECT_EQ(out.DIBhDIB(), 0u);
    EXPECT_TRUE(ev.none());
}

TEST(RotatePic, PicToPicTrimsToThePaintedBoxAndEmptiesTheWorkBox) {
    clsDIBFilter f;
    Events ev(f);
    Box src, dest, work;
    src.picture(8, 6, [](int x, int y) { return Rgb(x * 20, y * 30, 7); });
    f.RotatePic_To_Pic(src.pic, dest.pic, work.pic, 0, true, false);
    EXPECT_EQ(dest.pic.ScaleWidth(), 8);
    EXPECT_EQ(dest.pic.ScaleHeight(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dest.pic.Point(x, y), Rgb(x * 20, y * 30, 7)) << "no mirroring in device coordinates";
    EXPECT_EQ(work.pic.ScaleWidth(), 12);
    EXPECT_EQ(work.pic.Point(6, 6), kWhite) << "the work box's picture is emptied";
    EXPECT_TRUE(ev.none());

    // A quarter turn by the exact factor is anticlockwise on the screen: the top row becomes the
    // left column, read upward.
    f.RotatePic_To_Pic(src.pic, dest.pic, work.pic, 90, true, false);
    EXPECT_EQ(dest.pic.ScaleWidth(), 6);
    EXPECT_EQ(dest.pic.ScaleHeight(), 8);
    EXPECT_EQ(dest.pic.Point(0, 0), Rgb(140, 0, 7));
    EXPECT_EQ(dest.pic.Point(1, 7), Rgb(0, 30, 7));
    EXPECT_EQ(dest.pic.Point(5, 0), Rgb(140, 150, 7));
    // The cosine of the angle is not quite 0: positions that fall a hair below a whole number
    // floor to the pixel before, here outside the source, so a sliver takes the screen colour.
    EXPECT_EQ(dest.pic.Point(0, 7), kWhite);
    EXPECT_EQ(dest.pic.Point(0, 4), kWhite);

    // Smaller than the source with inOrginalSizeAsMin: centred on the source's size.
    Box thin;
    thin.picture(9, 9, [](int x, int) { return x == 4 ? kBlack : kWhite; });
    f.RotatePic_To_Pic(thin.pic, dest.pic, work.pic, 0, true, false, false, kWhite, true);
    EXPECT_EQ(dest.pic.ScaleWidth(), 9);
    EXPECT_EQ(dest.pic.Point(4, 3), kBlack); // (9 - 1) / 2 = 4
}

TEST(RotatePic, TransparentScreenPixelsStayCrisp) {
    clsDIBFilter f;
    Box src, dest, work, dest2;
    src.picture(9, 9, [](int x, int) { return x < 4 ? kWhite : kBlack; });
    f.RotatePic_To_Pic(src.pic, dest.pic, work.pic, 20, false, true, true, kWhite);
    f.RotatePic_To_Pic(src.pic, dest2.pic, work.pic, 20, false, true, false, kWhite);
    auto greys = [](Box &b) {
        int n = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const int32_t c = b.pic.Point(x, y);
                n += c != kWhite && c != kBlack;
            }
        return n;
    };
    EXPECT_GT(greys(dest2), 0) << "blending without the transparent rule";
    // White source pixels never blend; black ones next to white still do, so greys remain only
    // where a sample starts on black.
    EXPECT_LT(greys(dest), greys(dest2));
}

} // namespace
