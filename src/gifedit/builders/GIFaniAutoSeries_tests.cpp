// The automatic builder's frame series without its window: the formulas of the twelve effects, the
// rotation, the frames' pixels on small fixtures of flat colours (which the optimal palette keeps
// exactly), the starred effects' white transparency, the commit's palette settings and the merge,
// a failing commit step, and the saved series read back by gifsicle and ImageMagick.
#include "gifedit/builders/GIFaniAutoSeries.h"

#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "gifedit/basGIFaniCompose.h"
#include "gifedit/builders/GIFaniAuto_testkit.h"
#include "gifedit/gifedit_testkit.h"

#include <QDir>

namespace {

using giftest::Tool;

using autotest::MakeQuadrants;

uint32_t Px(clsDIB &d, int x, int y) {
    return gdi::GetPixel(d.DIBhDC(), x, y) & 0xFFFFFF;
}

constexpr uint32_t kMark = 0xFF00FF; // where a frame is transparent

class AutoSeriesTest : public giftest::GIFEditTest {
protected:
    clsGIF gif;
    clsDIB base1, base2, work;
    clsPal pal;
    clsPalDither dither;
    GIFaniAutoSeries s;
    QString file1, file2;
    std::vector<int32_t> progress;
    uintptr_t token = 0;

    void SetUp() override {
        GIFEditTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(GdiplusStart(token));
        }
    }
    void TearDown() override {
        if (token)
            GdiplusStop(token);
        GIFEditTest::TearDown();
    }

    // Base image as the builder renders it: white, frame 1 at its place.
    static bool Render(const QString &file, clsDIB &out) {
        clsGIF g;
        if (g.LoadFromGIFFile(file) != 0)
            return false;
        out.CreateBlankDIB(g.BgdWidth(), g.BgdHeight(), 32, 0xFFFFFF);
        g.FrameDraw(out.DIBhDC(), 1, 0, 0, false, false);
        return true;
    }
    void Bases(int W, int H) {
        file1 = MakeQuadrants(dir.path(), QStringLiteral("b1.gif"), W, H);
        file2 = MakeQuadrants(dir.path(), QStringLiteral("b2.gif"), W, H, true);
        ASSERT_TRUE(Render(file1, base1));
        ASSERT_TRUE(Render(file2, base2));
    }
    bool Run(int op, int N, int rotateIndex = 1) {
        Prepare(N, rotateIndex);
        return s.Generate(op);
    }
    void Prepare(int N, int rotateIndex = 1) {
        EXPECT_EQ(GIFaniAutoSeries::PrepareSeries(gif, file1, int16_t(N)), 0);
        s.GIF = &gif;
        s.BasePicture = &base1;
        s.Base1 = &base1;
        s.Base2 = &base2;
        s.Work = &work;
        s.Pal = &pal;
        s.PalDither = &dither;
        s.FramesToMake = int16_t(N);
        s.DelayToUse = 7;
        s.BaseWidth = base1.DIBWidth();
        s.BaseHeight = base1.DIBHeight();
        s.RotateBaseSizeIndex = rotateIndex;
        s.TmpFrameBmp = gTempFolder + QStringLiteral("tmpEditImg.bmp");
        s.TmpFrameGif = gTempFolder + QStringLiteral("tmpEditImg.gif");
        progress.clear();
        s.Progress = [this](int32_t p) { progress.push_back(p); };
    }
    // Frame k at its own size over the mark colour.
    void Frame(int k, clsDIB &d) {
        d.CreateBlankDIB(gif.FrameWidth(int16_t(k)), gif.FrameHeight(int16_t(k)), 32, int32_t(kMark));
        gif.FrameDraw(d.DIBhDC(), int16_t(k), int16_t(-gif.FrameLeft(int16_t(k))),
                      int16_t(-gif.FrameTop(int16_t(k))), false, false);
    }
};

} // namespace

TEST(AutoSeriesGeometry, FormulasOfTheEffects) {
    struct G {
        int k, N, W, H, w, h, l, t;
    };
    // Magnify and reveal-from-centre: Fix for the sides, CLng (halves to even) for the places.
    for (const G &g : {G{1, 4, 800, 600, 200, 150, 300, 225}, G{4, 4, 800, 600, 800, 600, 0, 0},
                       G{1, 41, 800, 600, 19, 14, 390, 293}, G{2, 41, 800, 600, 39, 29, 380, 286},
                       G{40, 41, 800, 600, 780, 585, 10, 8}, G{1, 4, 100, 80, 25, 20, 38, 30},
                       G{3, 4, 100, 80, 75, 60, 12, 10}, G{2, 41, 32, 32, 1, 1, 16, 16}}) {
        const AutoFrameGeometry r = GIFaniAutoSeries::MagnifyGeometry(g.k, g.N, g.W, g.H);
        EXPECT_EQ(r.width, g.w) << g.k << "/" << g.N;
        EXPECT_EQ(r.height, g.h) << g.k << "/" << g.N;
        EXPECT_EQ(r.left, g.l) << g.k << "/" << g.N;
        EXPECT_EQ(r.top, g.t) << g.k << "/" << g.N;
    }
    EXPECT_EQ(GIFaniAutoSeries::StretchGeometry(1, 41, 800, 600).width, 19);
    // Shift: the left edges.
    std::vector<int> x;
    for (int k = 1; k <= 8; ++k)
        x.push_back(GIFaniAutoSeries::ShiftLeft(k, 8, 100));
    EXPECT_EQ(x, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88}));
    EXPECT_EQ(GIFaniAutoSeries::ShiftLeft(41, 41, 800), 780);
    EXPECT_EQ(GIFaniAutoSeries::ShiftLeft(4, 41, 800), 59);
    // Revolve widths.
    auto widths = [](int N, int W) {
        std::vector<int> v;
        for (int k = 1; k <= N; ++k)
            v.push_back(GIFaniAutoSeries::RevolveWidth(k, N, W));
        return v;
    };
    EXPECT_EQ(widths(5, 800), (std::vector<int>{800, 398, 4, 398, 800}));
    const std::vector<int> w41 = widths(41, 32);
    EXPECT_EQ(w41[1], 20);
    EXPECT_EQ(w41[19], 2);
    EXPECT_EQ(w41[20], 4);
    EXPECT_EQ(w41[21], 2);
    EXPECT_EQ(w41[39], 20);
    EXPECT_EQ(widths(41, 800)[1], 720);
    EXPECT_EQ(widths(41, 20)[1], 0);
    // Rotate angles and the enlarged canvas.
    EXPECT_EQ(GIFaniAutoSeries::RotateAngle(1, 4), 0);
    EXPECT_EQ(GIFaniAutoSeries::RotateAngle(2, 4), 180);
    EXPECT_EQ(GIFaniAutoSeries::RotateAngle(4, 4), 360);
    EXPECT_EQ(GIFaniAutoSeries::RotateAngle(41, 41), 328);
    for (auto [W, H, D] : {std::tuple{32, 32, 47},
                           {400, 300, 502},
                           {423, 423, 600},
                           {424, 424, 602},
                           {800, 600, 1002},
                           {600, 450, 752}})
        EXPECT_EQ(GIFaniAutoSeries::RotatedCanvasSide(W, H), D) << W << "x" << H;
    // Transitions.
    EXPECT_EQ(GIFaniAutoSeries::TransitionReach(41, 41, 800), 840);
    EXPECT_EQ(GIFaniAutoSeries::TransitionReach(4, 4, 800), 801);
    EXPECT_EQ(GIFaniAutoSeries::TransitionReach(34, 41, 32), 33);
}

TEST(AutoSeriesRotate, TurnsClockwiseAndNeverSamplesTheLastColumnOrRow) {
    clsDIB src, dst;
    src.CreateBlankDIB(8, 6, 32, 0x000000);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            gdi::SetPixel(src.DIBhDC(), x, y, gdi::RGB(uint8_t(x * 30), uint8_t(y * 40), 7));
    // Angle 0 on the same size: a copy except the last column and row, which stay as they were.
    dst.CreateBlankDIB(8, 6, 32, 0xFFFFFF);
    GIFaniAutoSeries::RotateDIBByAngle(src, dst, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Px(dst, x, y), (x == 7 || y == 5) ? 0xFFFFFFu : (Px(src, x, y))) << x << "," << y;
    // 90 degrees: the pixel right of the source centre lands below the target's centre.
    // Both row orders of the bitmaps give the same turn.
    for (bool topFirst : {false, true}) {
        clsDIB sq, out;
        sq.CreateBlankDIB(10, 10, 32, 0x000000, topFirst);
        gdi::SetPixel(sq.DIBhDC(), 6, 5, 0x0000FF);
        out.CreateBlankDIB(10, 10, 32, 0x000000, !topFirst);
        GIFaniAutoSeries::RotateDIBByAngle(sq, out, 90);
        EXPECT_EQ(Px(out, 5, 6), 0x0000FFu) << topFirst;
        EXPECT_EQ(Px(out, 6, 5), 0x000000u) << topFirst;
    }
}

TEST_F(AutoSeriesTest, RevealShiftAndOverlayFramesArePixelExact) {
    Bases(40, 30);
    const int W = 40, H = 30;
    // Effect 3: the block from the base's top-left corner, centred.
    ASSERT_TRUE(Run(2, 4));
    ASSERT_EQ(gif.FramesCount(), 4);
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 25, 50, 75}));
    for (int k = 1; k <= 4; ++k) {
        const AutoFrameGeometry g = GIFaniAutoSeries::MagnifyGeometry(k, 4, W, H);
        EXPECT_EQ(gif.FrameWidth(int16_t(k)), g.width);
        EXPECT_EQ(gif.FrameLeft(int16_t(k)), g.left);
        EXPECT_EQ(gif.FrameTop(int16_t(k)), g.top);
        EXPECT_EQ(gif.FrameDelay(int16_t(k)), 7);
        EXPECT_EQ(gif.FrameDisposalMethod(int16_t(k)), 2);
        EXPECT_FALSE(gif.FrameUseTransparentColor(int16_t(k)));
        clsDIB f;
        Frame(k, f);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                ASSERT_EQ(Px(f, x, y), Px(base1, x, y)) << k << ": " << x << "," << y;
    }
    // Few colours: one global table after the merge.
    EXPECT_TRUE(gif.GlobalPaletteExists());
    EXPECT_FALSE(gif.LocalPaletteUsed(1));
    EXPECT_EQ(gif.BgdWidth(), W);

    // Effects 5 and 6: the base's columns x .. W - 1 and then column 0; 6 in reverse of 5.
    for (int dir : {1, 2}) {
        ASSERT_TRUE(Run(3 + dir, 4));
        for (int k = 1; k <= 4; ++k) {
            const int made = dir == 2 ? k : 5 - k;
            const int x0 = GIFaniAutoSeries::ShiftLeft(made, 4, W);
            ASSERT_EQ(gif.FrameLeft(int16_t(k)), x0);
            ASSERT_EQ(gif.FrameWidth(int16_t(k)), W - x0 + 1);
            clsDIB f;
            Frame(k, f);
            for (int x = 0; x <= W - x0; ++x)
                ASSERT_EQ(Px(f, x, 3), Px(base1, (x0 + x) % W, 3)) << dir << " " << k << " " << x;
        }
        EXPECT_EQ(progress.front(), dir == 1 ? 0 : 25);
    }
    // Effect 4 and effects 11, 12.
    ASSERT_TRUE(Run(3, 4));
    clsDIB f4;
    Frame(2, f4);
    EXPECT_EQ(f4.DIBWidth(), 20);
    EXPECT_EQ(Px(f4, 19, 20), Px(base1, 19, 20));
    for (int dir : {1, 2}) {
        ASSERT_TRUE(Run(9 + dir, 4));
        EXPECT_FALSE(gif.GlobalPaletteExists()) << "the transitions keep local tables";
        EXPECT_TRUE(gif.LocalPaletteUsed(2));
        for (int k = 1; k <= 4; ++k) {
            const int p = std::min(GIFaniAutoSeries::TransitionReach(k, 4, W), W);
            clsDIB f;
            Frame(k, f);
            for (int y = 0; y < H; y += 7)
                for (int x = 0; x < W; ++x) {
                    const bool one = dir == 1 ? x < p : x >= W - p;
                    ASSERT_EQ(Px(f, x, y), Px(one ? base1 : base2, x, y)) << dir << " " << k << " " << x;
                }
        }
    }
}

TEST_F(AutoSeriesTest, ZeroSidesKeepTheSeriesAndShowTheOnePixelStep) {
    Bases(20, 12);
    // Effect 4 with 21 frames: frame 1 would be 0 columns; it is the base's first column.
    ASSERT_TRUE(Run(3, 21));
    ASSERT_EQ(gif.FramesCount(), 21);
    EXPECT_EQ(gif.FrameWidth(1), 1);
    EXPECT_EQ(gif.FrameHeight(1), 12);
    clsDIB f;
    Frame(1, f);
    EXPECT_EQ(Px(f, 0, 0), Px(base1, 0, 0));
    EXPECT_EQ(Px(f, 0, 11), Px(base1, 0, 11));
    // Effect 1 with 41 frames: frame 1 of 0 x 0 is one pixel at the formula's centre.
    ASSERT_TRUE(Run(0, 41));
    EXPECT_EQ(gif.FramesCount(), 41);
    EXPECT_EQ(gif.FrameWidth(1), 1);
    EXPECT_EQ(gif.FrameHeight(1), 1);
    EXPECT_EQ(gif.FrameLeft(1), 10);
    EXPECT_EQ(gif.FrameTop(1), 6);
    // Effect 7 with 41 frames on a 20-wide base: f = 0, the squeezed frames are the fill alone,
    // which is white and so transparent.
    ASSERT_TRUE(Run(6, 41));
    EXPECT_EQ(gif.FramesCount(), 41);
    clsDIB r;
    Frame(2, r);
    EXPECT_EQ(Px(r, 10, 6), kMark);
}

TEST_F(AutoSeriesTest, StarredEffectsMakeWhiteTransparent) {
    Bases(32, 20);
    const int W = 32, H = 20;
    // Effect 7 with 5 frames: the mirrored base, the middle 4 columns, the base itself.
    ASSERT_TRUE(Run(6, 5));
    ASSERT_EQ(gif.FramesCount(), 5);
    EXPECT_EQ(progress.front(), 0);
    clsDIB first, last, mid;
    Frame(1, first);
    Frame(5, last);
    Frame(3, mid);
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(Px(first, x, 2), Px(base1, W - 1 - x, 2)) << x;
        EXPECT_EQ(Px(last, x, 15), Px(base1, x, 15)) << x;
    }
    // Width d = 4 centred at CLng(14) = 14; white sides transparent.
    EXPECT_EQ(Px(mid, 13, 5), kMark);
    EXPECT_EQ(Px(mid, 18, 5), kMark);
    EXPECT_NE(Px(mid, 15, 5), kMark);
    for (int k = 2; k <= 4; ++k)
        EXPECT_TRUE(gif.FrameUseTransparentColor(int16_t(k))) << k;
    EXPECT_FALSE(gif.FrameUseTransparentColor(1)) << "the base has no white";
    EXPECT_FALSE(gif.FrameUseTransparentColor(5)) << "the base has no white";

    // Effect 8, kept canvas, frame 1: the base but its last column and row, which become transparent.
    ASSERT_TRUE(Run(7, 4, 0));
    EXPECT_EQ(gif.BgdWidth(), W);
    clsDIB r1;
    Frame(1, r1);
    EXPECT_EQ(Px(r1, 0, 0), Px(base1, 0, 0));
    EXPECT_EQ(Px(r1, W - 2, H - 2), Px(base1, W - 2, H - 2));
    EXPECT_EQ(Px(r1, W - 1, 3), kMark);
    EXPECT_EQ(Px(r1, 3, H - 1), kMark);
    // Frame 2 at 180 degrees: the top-left red lands bottom-right.
    clsDIB r2;
    Frame(2, r2);
    EXPECT_EQ(Px(r2, W - 3, H - 3), Px(base1, 1, 1));
    // Enlarged canvas: D x D with transparent corners.
    ASSERT_TRUE(Run(7, 4, 1));
    EXPECT_EQ(gif.BgdWidth(), 40);
    EXPECT_EQ(gif.BgdHeight(), 40);
    clsDIB big;
    Frame(1, big);
    EXPECT_EQ(Px(big, 0, 0), kMark);
    EXPECT_NE(Px(big, 20, 20), kMark);
}

TEST_F(AutoSeriesTest, CommitPaletteSettings) {
    Bases(40, 30);
    Prepare(4);
    // 300 colours and white: the starred commit keeps at most 249 of them and pure white, which
    // becomes the transparent entry 0; the plain commit takes 256 and no transparency.
    clsDIB rich;
    for (bool starred : {true, false}) {
        rich.CreateBlankDIB(30, 20, 32, 0xFFFFFF);
        for (int i = 0; i < 300; ++i)
            gdi::SetPixel(rich.DIBhDC(), i % 30, 1 + i / 30,
                          gdi::RGB(uint8_t(i % 17 * 15), uint8_t(i / 17 * 14), 90));
        const int16_t k = starred ? 2 : 3;
        ASSERT_TRUE(
            s.CommitGeneratedFrame(k, rich, 5, 6, starred ? 250 : 256, starred ? 0xFFFFFF : -1, starred));
        EXPECT_EQ(gif.FrameLeft(k), 5);
        EXPECT_EQ(gif.FrameTop(k), 6);
        EXPECT_EQ(gif.FrameDelay(k), 7);
        EXPECT_EQ(gif.FrameDisposalMethod(k), 2);
        EXPECT_EQ(gif.FrameUseTransparentColor(k), starred);
        EXPECT_EQ(gif.FrameTransparentColorIndex(k), 0);
        if (starred) {
            EXPECT_LE(pal.MaxCount(), 250);
            EXPECT_EQ(gif.FrameTransparentColor(k) & 0xFFFFFF, 0xFFFFFF);
            clsDIB f;
            Frame(k, f);
            EXPECT_EQ(Px(f, 0, 0), kMark);
            EXPECT_NE(Px(f, 0, 1), kMark);
        } else {
            EXPECT_EQ(pal.MaxCount(), 256);
        }
    }
}

TEST_F(AutoSeriesTest, AFailingCommitStepEndsTheRunAsNotMade) {
    Bases(40, 30);
    // The one-image GIF cannot be written: a folder stands where the file would go.
    ASSERT_TRUE(QDir().mkpath(gTempFolder + QStringLiteral("tmpEditImg.gif")));
    EXPECT_FALSE(Run(0, 4));
    QDir(gTempFolder + QStringLiteral("tmpEditImg.gif")).removeRecursively();
    // The BMP cannot be written either way: a missing folder.
    EXPECT_EQ(GIFaniAutoSeries::PrepareSeries(gif, file1, 4), 0);
    s.TmpFrameBmp = gTempFolder + QStringLiteral("none/tmpEditImg.bmp");
    s.ProgressStart = nullptr;
    EXPECT_FALSE(s.Generate(3));
}

TEST_F(AutoSeriesTest, SavedSeriesReadBackByGifsicleAndImageMagick) {
    if (!giftest::Have("giftext"))
        GTEST_SKIP() << "giftext";
    Bases(40, 30);
    struct Case {
        int op, N;
    };
    // Every effect's series is read without complaint; three are composed by ImageMagick as well.
    for (const Case &c : {Case{0, 6}, Case{1, 4}, Case{2, 4}, Case{3, 4}, Case{4, 4}, Case{5, 4}, Case{6, 5},
                          Case{7, 4}, Case{8, 4}, Case{9, 4}, Case{10, 4}, Case{11, 4}}) {
        ASSERT_TRUE(Run(c.op, c.N));
        const QString out = dir.path() + QStringLiteral("/series%1.gif").arg(c.op);
        ASSERT_TRUE(gif.Save(out, 0, QString()));
        bool ok = false;
        const QString info = QString::fromUtf8(Tool(QStringLiteral("gifsicle"), {"--info", out}, &ok));
        ASSERT_TRUE(ok) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("%1 images").arg(c.N))) << info.toStdString();
        EXPECT_EQ(info.count(QStringLiteral("delay 0.07s")), c.N);
        EXPECT_EQ(info.count(QStringLiteral("disposal background")), c.N);
        // One global table exactly where the merge took every frame (never for the transitions).
        EXPECT_EQ(info.contains(QStringLiteral("global color table")), gif.GlobalPaletteExists());
        if (c.op == 8) {
            EXPECT_FALSE(gif.GlobalPaletteExists());
        }
        if (c.op == 0)
            for (int k = 1; k <= c.N; ++k) {
                const AutoFrameGeometry g = GIFaniAutoSeries::MagnifyGeometry(k, c.N, 40, 30);
                const QString at =
                    g.left || g.top ? QStringLiteral(" at %1,%2").arg(g.left).arg(g.top) : QString();
                EXPECT_TRUE(info.contains(
                    QStringLiteral("+ image #%1 %2x%3%4\n").arg(k - 1).arg(g.width).arg(g.height).arg(at)))
                    << k << info.toStdString();
            }
        Tool(QStringLiteral("giftext"), {out}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(info.contains(QStringLiteral("warning"), Qt::CaseInsensitive)) << info.toStdString();
        if (c.op != 0 && c.op != 6 && c.op != 8)
            continue;
        // Coalesced over white, every frame equals the export composition.
        const QByteArray im = giftest::CoalescedRGB(out, QStringLiteral("white"));
        ASSERT_EQ(im.size(), 40 * 30 * 3 * c.N);
        clsGIF back;
        ASSERT_EQ(back.LoadFromGIFFile(out), 0);
        clsDIB target, running;
        target.CreateBlankDIB(40, 30, 32, 0xFFFFFF);
        running.CreateBlankDIB(40, 30, 32, 0xFFFFFF);
        for (int k = 1; k <= c.N; ++k) {
            ComposeFrameForExport(back, int16_t(k), target, running);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int o = ((k - 1) * 30 * 40 + y * 40 + x) * 3;
                    const uint32_t rgb =
                        uint8_t(im[o]) | uint8_t(im[o + 1]) << 8 | uint32_t(uint8_t(im[o + 2])) << 16;
                    ASSERT_EQ(Px(target, x, y), rgb) << c.op << " frame " << k << " at " << x << "," << y;
                }
        }
    }
}
