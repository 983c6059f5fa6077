// Drawing: placement on bottom-up and top-down sections, the pixel offset modes, compositing onto
// premultiplied pixels, caps, gradients, transforms, and image drawing through the resampler.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Resampler.h"
#include "platform/gdiplus/gdiplus_testkit.h"

#include <cmath>

using namespace gdiplus;

namespace {

// A 32-bit section of the raster layer in a memory context, filled with one value.
class Section {
public:
    Section(int w, int h, bool topDown = false, uint32_t fill = 0) : w_(w), h_(h) {
        dc_ = gdi::CreateCompatibleDC(0);
        gdi::BITMAPINFO bmi;
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = topDown ? -h : h;
        bmi.bmiHeader.biBitCount = 32;
        bmp_ = gdi::CreateDIBSection(dc_, bmi, gdi::DIB_RGB_COLORS, &bits_);
        old_ = gdi::SelectObject(dc_, bmp_);
        topDown_ = topDown;
        for (int i = 0; i < w * h; ++i)
            std::memcpy(bits_ + 4 * i, &fill, 4);
    }
    ~Section() {
        gdi::SelectObject(dc_, old_);
        gdi::DeleteObject(bmp_);
        gdi::DeleteDC(dc_);
    }
    gdi::HDC dc() const { return dc_; }
    // Pixel (x, y) of the image (y from the top), blue in the low byte.
    uint32_t at(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, bits_ + (size_t(topDown_ ? y : h_ - 1 - y) * w_ + x) * 4, 4);
        return v;
    }
    uint8_t alpha(int x, int y) const { return uint8_t(at(x, y) >> 24); }

private:
    int w_, h_;
    bool topDown_ = false;
    gdi::HDC dc_ = 0;
    gdi::HBITMAP bmp_ = 0;
    gdi::HGDIOBJ old_ = 0;
    uint8_t *bits_ = nullptr;
};

using Session = gptest::Session;

} // namespace

TEST_F(Session, PlacementOnBothRowOrders) {
    for (bool topDown : {false, true}) {
        Section s(6, 4, topDown);
        auto g = Graphics::FromHDC(s.dc());
        ASSERT_NE(g, nullptr);
        g->SetPixelOffsetMode(PixelOffsetMode::Half); // whole coordinates are corners
        g->FillRectangle(SolidBrush(0xFF112233), 1, 0, 2, 1);
        g.reset();
        EXPECT_EQ(s.at(1, 0), 0xFF112233u) << topDown;
        EXPECT_EQ(s.at(2, 0), 0xFF112233u);
        EXPECT_EQ(s.at(3, 0), 0u);
        EXPECT_EQ(s.at(1, 1), 0u);
    }
    uint8_t none = 0;
    EXPECT_EQ(Graphics::FromHDC(0), nullptr);
    (void)none;
}

TEST_F(Session, PixelCentresOnWholeCoordinatesByDefault) {
    Section s(12, 8);
    auto g = Graphics::FromHDC(s.dc());
    g->SetSmoothingMode(SmoothingMode::AntiAlias);
    g->DrawLine(Pen(0xFF0000FF, 1, Unit::Pixel), 2, 3, 9, 3);
    g.reset();
    for (int x = 3; x <= 8; ++x) {
        EXPECT_EQ(s.alpha(x, 3), 255) << x;
        EXPECT_EQ(s.alpha(x, 2), 0);
        EXPECT_EQ(s.alpha(x, 4), 0);
    }
    EXPECT_EQ(s.at(5, 3), 0xFF0000FFu);
    // Flat caps end at the end points' centres: half of the end pixels.
    EXPECT_NEAR(s.alpha(2, 3), 128, 2);
    EXPECT_NEAR(s.alpha(9, 3), 128, 2);
    EXPECT_EQ(s.alpha(10, 3), 0);
}

TEST_F(Session, CompositesOverTheColourBytesAndKeepsTheResultingAlpha) {
    Section s(4, 4, false, 0x00FFFFFF); // white, alpha 0: a freshly filled bitmap
    auto g = Graphics::FromHDC(s.dc());
    g->SetPixelOffsetMode(PixelOffsetMode::Half);
    g->FillRectangle(SolidBrush(MakeARGB(128, 255, 0, 0)), 0, 0, 2, 2);
    g.reset();
    const uint32_t p = s.at(0, 0);
    EXPECT_EQ(p >> 24, 128u);
    EXPECT_EQ((p >> 16) & 0xFF, 255u);         // red: 128 + 255 x 127 / 255
    EXPECT_NEAR(int((p >> 8) & 0xFF), 127, 1); // green: white x (1 - a)
    EXPECT_EQ(s.at(3, 3), 0x00FFFFFFu);
}

TEST_F(Session, CapsOfTheirOwnAtEachEnd) {
    Section s(40, 20);
    auto g = Graphics::FromHDC(s.dc());
    g->SetSmoothingMode(SmoothingMode::AntiAlias);
    Pen pen(0xFF000000, 6, Unit::Pixel);
    pen.SetStartCap(LineCap::Square);
    pen.SetEndCap(LineCap::ArrowAnchor);
    g->DrawLine(pen, 10, 10, 30, 10);
    g.reset();
    // Width 6 about y = 10 (pixel centres on whole coordinates): rows 8 to 12 whole, 7 and 13 half.
    EXPECT_EQ(s.alpha(8, 10), 255); // the square cap reaches 3 pixels back from x = 10
    EXPECT_EQ(s.alpha(8, 8), 255);
    EXPECT_NEAR(s.alpha(8, 7), 128, 2);
    EXPECT_EQ(s.alpha(5, 10), 0);
    EXPECT_GT(s.alpha(29, 10), 128); // the arrow's tip at the end point
    EXPECT_EQ(s.alpha(29, 8), 0);    // narrow near the tip
    EXPECT_GT(s.alpha(19, 5), 200);  // wide at its base, 12 back: twice the width across
    EXPECT_EQ(s.alpha(15, 5), 0);    // where the line alone does not reach
    EXPECT_EQ(s.alpha(31, 10), 0);
}

TEST_F(Session, GradientsAndWorldTransforms) {
    Section s(21, 5);
    auto g = Graphics::FromHDC(s.dc());
    g->SetPixelOffsetMode(PixelOffsetMode::Half);
    const LinearGradientBrush lg({0, 0}, {20, 0}, 0xFFFF0000, 0xFF0000FF, WrapMode::Tile);
    g->FillRectangle(lg, 0, 0, 21, 5);
    g.reset();
    EXPECT_GT((s.at(0, 2) >> 16) & 0xFF, 240u);
    EXPECT_GT(s.at(19, 2) & 0xFF, 230u);
    EXPECT_NEAR(int((s.at(10, 2) >> 16) & 0xFF), 128, 10);

    Section t(20, 20);
    auto h = Graphics::FromHDC(t.dc());
    h->SetPixelOffsetMode(PixelOffsetMode::Half);
    h->RotateWorldTransform(90, MatrixOrder::Prepend);      // (x, y) -> (-y, x)
    h->TranslateWorldTransform(10, 0, MatrixOrder::Append); // then 10 to the right
    h->FillRectangle(SolidBrush(0xFF00FF00), 0, 0, 5, 2);   // covers x 8..9, y 0..4 after both
    h.reset();
    EXPECT_EQ(t.at(8, 4), 0xFF00FF00u);
    EXPECT_EQ(t.at(9, 0), 0xFF00FF00u);
    EXPECT_EQ(t.at(10, 0), 0u);
    EXPECT_EQ(t.at(8, 5), 0u);
}

namespace {

// A reference resampler in plain double precision: Catmull-Rom widened by the reduction factor,
// taps outside the image left out, on one channel of a w x h image.
std::vector<double> Reference(const std::vector<double> &src, int w, int h, int nw, int nh) {
    auto axis = [](int n, int nn, int i, std::vector<std::pair<int, double>> &taps) {
        const double ratio = double(n) / nn, f = ratio > 1 ? ratio : 1, c = (i + 0.5) * ratio - 0.5;
        taps.clear();
        double sum = 0;
        for (int j = int(std::ceil(c - 2 * f)); j <= int(std::floor(c + 2 * f)); ++j) {
            if (j < 0 || j >= n)
                continue;
            const double wt = CatmullRom((j - c) / f);
            taps.push_back({j, wt});
            sum += wt;
        }
        for (auto &t : taps)
            t.second /= sum;
    };
    std::vector<double> out(size_t(nw) * nh);
    std::vector<std::pair<int, double>> tx, ty;
    for (int y = 0; y < nh; ++y) {
        axis(h, nh, y, ty);
        for (int x = 0; x < nw; ++x) {
            axis(w, nw, x, tx);
            double acc = 0;
            for (auto [sy, wy] : ty)
                for (auto [sx, wx] : tx)
                    acc += wy * wx * src[size_t(sy) * w + sx];
            out[size_t(y) * nw + x] = acc;
        }
    }
    return out;
}

} // namespace

TEST_F(Session, ImagesOneToOneNearestAndBicubic) {
    const int w = 23, h = 17;
    auto img = gptest::PatternImage(w, h, PixelFormat24bppRGB);
    // One to one is an exact copy in every mode.
    for (InterpolationMode m : {InterpolationMode::HighQualityBicubic, InterpolationMode::Bilinear,
                                InterpolationMode::NearestNeighbor}) {
        Section s(w, h);
        auto g = Graphics::FromHDC(s.dc());
        g->SetInterpolationMode(m);
        ASSERT_EQ(g->DrawImage(*img, 0, 0, w, h, 0, 0, w, h, Unit::Pixel), Status::Ok);
        g.reset();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(s.at(x, y), gptest::Pattern(x, y)) << int(m);
    }
    // Nearest neighbour at twice the size: blocks of 2 x 2.
    {
        Section s(2 * w, 2 * h);
        auto g = Graphics::FromHDC(s.dc());
        g->SetInterpolationMode(InterpolationMode::NearestNeighbor);
        g->SetPixelOffsetMode(PixelOffsetMode::HighQuality);
        g->DrawImage(*img, 0, 0, 2 * w, 2 * h, 0, 0, w, h, Unit::Pixel);
        g.reset();
        for (int y = 0; y < 2 * h; ++y)
            for (int x = 0; x < 2 * w; ++x)
                ASSERT_EQ(s.at(x, y), gptest::Pattern(x / 2, y / 2));
    }
    // High-quality bicubic, larger and smaller, against the reference.
    for (auto [nw, nh] : {std::pair{50, 31}, std::pair{9, 6}}) {
        Section s(nw, nh);
        auto g = Graphics::FromHDC(s.dc());
        g->SetInterpolationMode(InterpolationMode::HighQualityBicubic);
        g->DrawImage(*img, 0, 0, nw, nh, 0, 0, w, h, Unit::Pixel);
        g.reset();
        for (int ch = 0; ch < 3; ++ch) {
            std::vector<double> src(size_t(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    src[size_t(y) * w + x] = (gptest::Pattern(x, y) >> (8 * ch)) & 0xFF;
            const auto ref = Reference(src, w, h, nw, nh);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x) {
                    const double want = std::clamp(ref[size_t(y) * nw + x], 0.0, 255.0);
                    ASSERT_NEAR(double((s.at(x, y) >> (8 * ch)) & 0xFF), want, 1.01)
                        << nw << " " << x << "," << y;
                }
        }
        EXPECT_EQ(s.alpha(0, 0), 255);
    }
}

TEST_F(Session, ImagesOntoAParallelogram) {
    auto img = Image::Create(10, 10, PixelFormat24bppRGB);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t c = 0xFF3366;
            std::memcpy(img->pixels().row(y) + 3 * x, &c, 3);
        }
    Section s(40, 20);
    auto g = Graphics::FromHDC(s.dc());
    g->SetSmoothingMode(SmoothingMode::AntiAlias);
    g->SetInterpolationMode(InterpolationMode::HighQualityBicubic);
    const Point pts[3] = {{10, 5}, {20, 5}, {20, 15}}; // sheared by one pixel a row
    ASSERT_EQ(g->DrawImage(*img, pts, 3), Status::Ok);
    g.reset();
    EXPECT_EQ(s.at(15, 6), 0xFFFF3366u);
    EXPECT_EQ(s.at(25, 14), 0xFFFF3366u);
    EXPECT_EQ(s.alpha(11, 14), 0); // left of the slanted edge
    EXPECT_EQ(s.alpha(31, 10), 0);
    EXPECT_EQ(s.alpha(15, 4), 0);
}

namespace {
// A smooth picture well inside 0..255, so that no overshoot of the filter is cut (ImageMagick's
// 16-bit build cuts between its two passes, we do not).
uint32_t Smooth(int x, int y) {
    const auto ch = [](double v) { return uint32_t(std::lrint(128 + 90 * std::sin(v))); };
    return ch(x * 0.31 + y * 0.07) | ch(x * 0.05 - y * 0.23 + 1) << 8 | ch((x + y) * 0.17 + 2) << 16 |
           0xFF000000u;
}
} // namespace

TEST(Resampler, AgreesWithImageMagickCatrom) {
    if (!gptest::HaveConvert())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    const int w = 48, h = 32;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = Smooth(x, y);
            rgb[size_t(y * w + x) * 3] = uint8_t(c >> 16), rgb[size_t(y * w + x) * 3 + 1] = uint8_t(c >> 8),
                                    rgb[size_t(y * w + x) * 3 + 2] = uint8_t(c);
        }
    const QString in = dir.filePath("in.rgb");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(rgb.data()), qint64(rgb.size()));
    f.close();
    for (const auto &size : {std::pair{12, 8}, std::pair{96, 64}}) {
        const int nw = size.first, nh = size.second;
        QProcess p;
        p.start("convert", {"-size", QString("%1x%2").arg(w).arg(h), "-depth", "8", "rgb:" + in, "-filter",
                            "Catrom", "-resize", QString("%1x%2!").arg(nw).arg(nh), "-depth", "8", "rgb:-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray im = p.readAllStandardOutput();
        ASSERT_EQ(im.size(), nw * nh * 3);
        ScaleJob job;
        std::vector<uint8_t> row(size_t(w) * 4);
        job.srcWidth = w, job.srcHeight = h;
        job.srcRow = [&](int32_t y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = Smooth(x, y);
                std::memcpy(&row[size_t(4 * x)], &c, 4);
            }
            return static_cast<const uint8_t *>(row.data());
        };
        job.src = {0, 0, double(w), double(h)};
        job.dst = {0, 0, double(nw), double(nh)};
        job.outX1 = nw, job.outY1 = nh;
        int worst = 0;
        ASSERT_TRUE(ResampleScaled(job, [&](int32_t y, const uint8_t *r) {
            for (int x = 0; x < nw; ++x)
                for (int k = 0; k < 3; ++k)
                    worst = std::max(
                        worst, std::abs(int(r[4 * x + 2 - k]) - int(uint8_t(im[(y * nw + x) * 3 + k]))));
        }));
        EXPECT_LE(worst, 1) << nw;
    }
}
