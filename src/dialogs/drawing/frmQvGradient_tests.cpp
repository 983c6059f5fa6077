// The gradient window and its renderers over a stand-in document: the ramp and the sweeps of the
// linear types at the documented angles, the spherical discs worked out per pixel against drawing
// them one by one, the concentric rings, the window's modes, targets, opacity list, swatches and
// centre, the shape mask and the hand-over, and the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/drawing/SurfacePixels.h"
#include "dialogs/drawing/frmQvGradient.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/ucViewportA.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <cmath>

namespace {

// Narrowed to int32_t, the signed type in which the renderers take colours and hand back ramp
// entries, so expected and actual values compare without a sign mismatch.
int32_t Rgb(int r, int g, int b) {
    return int32_t(dlgtest::Rgb(r, g, b));
}

constexpr int32_t kNavy = 0x800000; // red 0, green 0, blue 128
// Red is the lowest byte of a colour value and blue the third, so 0x0000FF is red here; in the
// pixel words that SurfacePixels writes the order has to be converted with ToPixel and ToColor.
constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// A picture box of the given client size, as the window's work boxes are.
struct Box {
    // The form must stay declared before the box: members are built in declaration order, and the
    // box takes the form as its host in its initialiser.
    ui::Form form{QStringLiteral("frmBoxHost")};
    ui::PictureBox box{form, QStringLiteral("picBox")};
    // Scale mode is set to pixels because the renderers read ScaleWidth and ScaleHeight as pixel
    // counts. The white background matters as well: a pixel that a renderer misses stays white and
    // shows up in the comparisons.
    Box(int w, int h) {
        box.setBorderStyle(0);
        box.setScaleMode(ui::vbPixels);
        box.setAutoRedraw(true);
        box.setBackColor(0xFFFFFF);
        form.setScaleMode(ui::vbPixels);
        SizePictureBoxClient(box, w, h);
    }
    // The colour value (0x00BBGGRR) of picture pixel (x, y).
    int32_t at(int x, int y) const { return SurfacePixels::ToColor(SurfacePixels(box.hDC()).row(y)[x]); }
};

// The colour of picture pixel (x, y) of a bitmap (row 0 at the top).
int32_t ColorAt(const clsDIB &d, int x, int y) {
    // Reads without checking valid(), so the bitmap must already have been created and (x, y) must
    // lie inside it.
    return SurfacePixels::ToColor(SurfacePixels(d.DIBhDC()).row(y)[x]);
}

// The window takes its input from process-wide globals and from the host's viewport, and hands its
// results back the same way. Each test therefore sets globals, runs the window through Run, and
// inspects the globals and host bitmaps afterwards.
class Gradient : public dlgtest::DialogTest {
protected:
    // Runs before each test, so globals changed by one test do not leak into the next. A last type
    // of -1 is outside 0 to 4, and tests that choose no type rely on the window then starting with
    // the linear one.
    void SetUp() override {
        DialogTest::SetUp();
        gWinVersion = 20;
        gGradientLastType = -1;
        gGradientColor1 = kRed;
        gGradientColor2 = kBlue;
        gDialogMode = 0;
        gDialogString = QStringLiteral("0");
        gDialogString2.clear();
        // Every third diagonal is coloured and the rest is white. The largest channels are 39 * 6
        // = 234 and 29 * 8 = 232, so nothing overflows a byte, and the fixed blue of 50 keeps the
        // coloured pixels from being white. Alpha 9 makes an unwanted reset to 0 or 255 visible.
        Picture(
            40, 30, [](int x, int y) { return (x + y) % 3 ? Rgb(255, 255, 255) : Rgb(x * 6, y * 8, 50); }, 9);
    }
    void Run(const std::function<void(frmQvGradient &)> &act) {
        DialogTest::Run<frmQvGradient>("frmQvGradient", act);
    }
    // The canvas image as it stands, copied.
    void Keep(clsDIB &out) {
        // A real copy is needed because a whole-image Proceed changes the viewport's bitmap in
        // place; a reference to it would compare the result with itself.
        out.CreateBlankDIB(host.Viewport.DIB.DIBWidth(), host.Viewport.DIB.DIBHeight());
        out.PaintFromDIBtoDIB(host.Viewport.DIB, out);
    }
};

// ---- renderers ----------------------------------------------------------------------------------------

TEST(GradientRenderers, TheRampStartsOneStepPastTheFirstColourAndEndsOnTheSecond) {
    // The 7 is a marker: BuildColorRamp returns before its assign when n is 0 or less, so the
    // vector must come back untouched instead of emptied.
    std::vector<int32_t> ramp{7};
    frmQvGradient::BuildColorRamp(Rgb(0, 0, 0), Rgb(255, 255, 255), 0, ramp);
    EXPECT_EQ(ramp, std::vector<int32_t>{7}) << "n = 0 leaves the ramp";
    frmQvGradient::BuildColorRamp(Rgb(0, 10, 20), Rgb(100, 110, 120), 1, ramp);
    EXPECT_EQ(ramp, std::vector<int32_t>{Rgb(100, 110, 120)});
    // The steps are 2.5, -63.75 and 1.25 per entry. For k = 1 that gives 2.5, 191.25 and 1.25,
    // rounded to 2, 191 and 1; k = 4 lands exactly on 10, 0 and 5.
    frmQvGradient::BuildColorRamp(Rgb(0, 255, 0), Rgb(10, 0, 5), 4, ramp);
    // 2.5 and 7.5 go to the even neighbour; 255 - 63.75 k; 1.25 k.
    EXPECT_EQ(ramp, (std::vector<int32_t>{Rgb(2, 191, 1), Rgb(5, 128, 2), Rgb(8, 64, 4), Rgb(10, 0, 5)}));
}

// The picture is small enough to follow by hand. At angle 0 the pen line is vertical and moves
// right from x = 0 until both ends lie beyond x = 4, which makes six pairs, 12 points and a ramp
// of 12 / 2 + 1 = 7 entries. At 90 it is horizontal and moves up from y = 3 to -1: five pairs, and
// 10 / 2 + 1 = 6 entries.
TEST(GradientRenderers, LinearAndSymmetricSweepsOnAFourByThreePicture) {
    const int32_t c1 = Rgb(0, 0, 0), c2 = Rgb(210, 120, 60);
    struct Case {
        bool symmetric;
        int angle;
        int n;                 // the ramp's entries
        bool columns;          // entries per column (else per row, top to bottom)
        std::vector<int> want; // ramp entries of columns 0..3 or rows 0..2
    };
    // At 90 the first line falls on y = 3, below the picture, so row 2 shows entry 1 and row 0
    // entry 3. The symmetric ramp has 12 / 4 + 1 = 4 entries; pass s draws columns s and 5 - s, so
    // pass 3 draws over column 2, which pass 2 had set, and entry 2 is not seen: 0, 1, 3, 3.
    const Case cases[] = {
        {false, 0, 7, true, {0, 1, 2, 3}},   {false, 360, 7, true, {0, 1, 2, 3}},
        {false, 90, 6, false, {3, 2, 1}},    {false, 270, 6, false, {0, 1, 2}},
        {false, 180, 7, true, {4, 3, 2, 1}}, {true, 0, 4, true, {0, 1, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.symmetric ? "symmetric " : "linear ") << c.angle);
        std::vector<int32_t> ramp;
        frmQvGradient::BuildColorRamp(c1, c2, c.n, ramp);
        clsDIB d;
        // The fill colour occurs in none of the ramps, so a pixel left out by the sweep cannot
        // pass as a drawn one.
        ASSERT_TRUE(d.CreateBlankDIB(4, 3, 32, 0x123456));
        frmQvGradient::DrawLinearGradient(c.symmetric, d.DIBhDC(), 4, 3, c.angle, c1, c2);
        for (int i = 0; i < int(c.want.size()); ++i)
            for (int j = 0; j < (c.columns ? 3 : 4); ++j) {
                // When entries run by column, i is x and j walks down the rows; otherwise the two
                // swap. Each line must therefore have one colour along its whole length, not just
                // at one sample.
                const int x = c.columns ? i : j, y = c.columns ? j : i;
                ASSERT_EQ(ColorAt(d, x, y), ramp[size_t(c.want[size_t(i)])]) << x << "," << y;
            }
    }
}

// PenLine replaces the raster layer's pen whenever the context gives direct pixel access, so both
// must agree on slope rounding, on the omitted last pixel and on clipping. The same line is drawn
// both ways and the bitmaps are compared in full.
TEST(GradientRenderers, TheSweepsLinesSetThePixelsOfTheRasterLayersPen) {
    // Lines in every direction, steep and flat, inside, crossing and beyond the picture.
    uint32_t seed = 12345;
    // A fixed seed makes a failing line repeat on the next run. The unsigned product wraps by
    // definition, the weak low eight bits are dropped, and the result covers lo to hi inclusive;
    // the remaining 24 bits are just enough for the colour range 0 to 0xFFFFFF.
    auto next = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    for (int k = 0; k < 300; ++k) {
        // Coordinates reach about 40 pixels past a 41 x 29 picture on each side, which exercises
        // the clipped start and end steps in both directions. The four draws happen in the order
        // written, so the sequence is reproducible.
        const int ax = next(-40, 80), ay = next(-40, 70), bx = next(-40, 80), by = next(-40, 70);
        const int32_t color = next(0, 0xFFFFFF);
        clsDIB ours, theirs;
        ours.CreateBlankDIB(41, 29);
        theirs.CreateBlankDIB(41, 29);
        frmQvGradient::PenLineForTest(ours.DIBhDC(), ax, ay, bx, by, color);
        const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(color));
        const gdi::HGDIOBJ old = gdi::SelectObject(theirs.DIBhDC(), pen);
        gdi::MoveToEx(theirs.DIBhDC(), ax, ay, nullptr);
        gdi::LineTo(theirs.DIBhDC(), bx, by);
        // The old pen goes back first, since a pen should not be deleted while it is still
        // selected into a context.
        gdi::SelectObject(theirs.DIBhDC(), old);
        gdi::DeleteObject(pen);
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 41; ++x)
                ASSERT_EQ(SurfacePixels(ours.DIBhDC()).row(y)[x], SurfacePixels(theirs.DIBhDC()).row(y)[x])
                    << ax << "," << ay << " to " << bx << "," << by << " at " << x << "," << y;
    }
}

// With equal colours each interpolated colour is the same value, so the picture must be flat.
// Because the box starts white, this also proves coverage: a gap between rings, lines or discs
// would show.
TEST(GradientRenderers, EveryTypeWithTwoEqualColoursIsFlat) {
    frmQvGradient w;
    const int32_t c = Rgb(30, 140, 200);
    for (int type = 0; type < 5; ++type) {
        for (int angle : {90, 33}) {
            // A new box for each run, so pixels from the previous type cannot hide a gap. The odd
            // size makes the centre's integer halving drop a half, 37 / 2 = 18. Angle 90 skips the
            // turning step of the ellipses and 33 goes through it.
            Box b(37, 23);
            if (type < 2)
                frmQvGradient::DrawLinearGradient(type == 1, b.box.hDC(), 37, 23, angle, c, c);
            else if (type == 2)
                w.DrawConcentricRectangles(b.box, angle, c, c);
            else if (type == 3)
                w.DrawConcentricEllipses(b.box, angle, c, c);
            else
                frmQvGradient::DrawSphericalGradient(b.box, c, c, -1, -1, 0);
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    ASSERT_EQ(b.at(x, y), c) << type << " " << angle << " at " << x << "," << y;
        }
    }
}

// The fast version paints from the last disc back and fills only columns not yet covered; the
// other draws each disc over the one before. Both must leave the same pixels, so a change to
// radii, colours or centre in one has to be made in the other.
TEST(GradientRenderers, SphericalDiscsPerPixelMatchDrawingThemInOrder) {
    struct Case {
        int w, h;
        float x, y;
        int steps;
    };
    // Both coordinates at -1 mean the middle, and steps of 0 or less mean half the width, so the
    // first case uses 50. The last has its centre outside the picture and 300 steps over a radius
    // of about 48.8, so many neighbouring discs round to the same radius and take the skip branch.
    const Case cases[] = {{100, 50, -1, -1, 0}, {48, 48, -1, -1, -1}, {61, 37, 3, 30, 70},
                          {30, 45, 29, 0, 12},  {80, 20, 40, 10, 5},  {25, 25, -3, 40, 300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " at " << c.x << "," << c.y << " steps " << c.steps);
        Box fast(c.w, c.h), literal(c.w, c.h);
        frmQvGradient::DrawSphericalGradient(fast.box, Rgb(250, 0, 10), Rgb(0, 200, 255), c.x, c.y, c.steps);
        frmQvGradient::DrawSphericalGradientByDiscs(literal.box, Rgb(250, 0, 10), Rgb(0, 200, 255), c.x, c.y,
                                                    c.steps);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(SurfacePixels(fast.box.hDC()).row(y)[x], SurfacePixels(literal.box.hDC()).row(y)[x])
                    << x << "," << y;
    }
    // 100 x 50, middle and 50 steps: the corner keeps colour 1, the middle is one step short of colour 2.
    Box b(100, 50);
    // The radius is sqrt(50 * 50 + 25 * 25), about 55.9, cut into 50 steps. Only the first disc
    // reaches the corner. The last has k = 49, giving 49 * 250 / 50 = 245, and likewise 98 and 49.
    frmQvGradient::DrawSphericalGradient(b.box, Rgb(0, 0, 0), Rgb(250, 100, 50), -1, -1, 0);
    EXPECT_EQ(b.at(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(b.at(50, 25), Rgb(245, 98, 49));
}

TEST(GradientRenderers, GeometryRoutines) {
    using P = frmQvGradient::PointL;
    using F = frmQvGradient::PointF;
    P r;
    // A 3-4-5 triangle keeps the numbers whole: the distance is 50, the fraction 10 / 50 = 0.2,
    // and the result 6, 8.
    frmQvGradient::StepTowardPoint(P{0, 0}, P{30, 40}, 10, r);
    EXPECT_EQ(r.x, 6);
    EXPECT_EQ(r.y, 8);
    frmQvGradient::StepTowardPoint(P{0, 0}, P{30, 40}, 100, r); // past the target on the same line
    EXPECT_EQ(r.x, 60);
    EXPECT_EQ(r.y, 80);
    P a, b;
    // Both calls use 2000 / 5000 = 0.4 and end at 1200, 1600; without the cap the first would
    // reach 1500, 2000.
    frmQvGradient::StepTowardPoint(P{0, 0}, P{3000, 4000}, 2500, a); // beyond 2000 counts as 2000
    frmQvGradient::StepTowardPoint(P{0, 0}, P{3000, 4000}, 2000, b);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // The distance is zero here, so the start is returned before the division by it.
    frmQvGradient::StepTowardPoint(P{5, 5}, P{5, 5}, 3, r);
    EXPECT_EQ(r.x, 5);
    frmQvGradient::StepTowardPointF(F{0.5f, 2.5f}, F{0.5f, 2.5f}, 3, r); // the start, rounded to even
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 2);
    // A quarter turn counterclockwise on screen: right of the centre goes above it.
    F p{10, 0};
    // With dx = 10 and dy = 0 the new y is 0 - 10 * sin(90) = -10, and y grows downwards. The
    // tolerance covers the rounded degree factor and single precision.
    frmQvGradient::RotatePointAboutCenter(F{0, 0}, p, 90);
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(GradientRenderers, FarthestCornerCountsTheNearSidesOnePixelMore) {
    Box b(200, 100);
    // The left and top sides count x + 1 and y + 1, so the farthest corner from the middle is the
    // top left one: sqrt(101 * 101 + 51 * 51) = 113.15. From 0, 0 the far corner is plain 200 by
    // 100, with no extra pixel.
    EXPECT_NEAR(frmQvGradient::FarthestCornerDistance(b.box, 100, 50), 113.15f, 0.01f);
    EXPECT_EQ(num::CLng(frmQvGradient::FarthestCornerDistance(b.box, 100, 50)), 113);
    EXPECT_NEAR(frmQvGradient::FarthestCornerDistance(b.box, 0, 0), std::hypot(200.f, 100.f), 0.01f);
}

TEST(GradientRenderers, ConcentricRingsFollowTheAngle) {
    frmQvGradient w;
    const int32_t c1 = Rgb(255, 0, 0), c2 = Rgb(0, 0, 255);
    {
        // At 90 degrees the rectangles lie along the edges: the edges keep colour 1, the middle is
        // near colour 2, and the picture is symmetric left to right.
        Box b(60, 40);
        // A 60 x 40 box gets N = 39 rings. Ring 0 has colour 1 and lies on the edges. Blue is 255
        // * i / 39, which first passes 200 at i = 31, so the check below demands that one of the
        // last rings reaches the middle.
        w.DrawConcentricRectangles(b.box, 90, c1, c2);
        for (int x = 0; x < 60; ++x)
            EXPECT_EQ(b.at(x, 0), c1);
        EXPECT_NE(b.at(30, 20), c1);
        EXPECT_GT((b.at(30, 20) >> 16) & 0xFF, 200);
        // Turned a quarter on a wide picture: the corners stay colour 1.
        Box t(60, 20);
        // The turned rectangle is 20 wide and 60 high about the centre, so it covers only columns
        // 20 to 40 or so. The corners keep the colour from FillAll and no ring touches them.
        w.DrawConcentricRectangles(t.box, 0, c1, c2);
        EXPECT_EQ(t.at(0, 0), c1);
        EXPECT_EQ(t.at(59, 19), c1);
        EXPECT_NE(t.at(30, 10), c1);
    }
    {
        // Ellipses at 0 degrees on 200 x 100: turned a quarter, the bands left and right keep colour 1.
        Box b(200, 100);
        // The turned picture is about 100 wide, so only the middle half of the 200 columns
        // receives it. Columns 10 and 190 lie outside and count as white, which the final pass
        // replaces by colour 1.
        w.DrawConcentricEllipses(b.box, 0, c1, c2);
        EXPECT_EQ(b.at(10, 50), c1);
        EXPECT_EQ(b.at(190, 50), c1);
        EXPECT_NE(b.at(100, 50), c1);
        Box s(200, 100);
        w.DrawConcentricEllipses(s.box, 90, c1, c2);
        EXPECT_NE(s.at(10, 50), c1) << "not turned at 90";
        // Narrower than 5 pixels and turned: plain colour 1.
        Box n(4, 30);
        // White in the turned picture is read as uncovered, so a turned bitmap that stays blank
        // comes out as flat colour 1.
        w.DrawConcentricEllipses(n.box, 45, c1, c2);
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(n.at(2, y), c1);
    }
}

// ---- the window ---------------------------------------------------------------------------------------

TEST_F(Gradient, LoadFallsBackForBadRememberedValuesAndFillsTheLists) {
    // Each value is just out of use: types run from 0 to 4, and 16777216 is one above the largest
    // colour, 0xFFFFFF. The window must fall back to the linear type, navy and white.
    gGradientLastType = 7;
    gGradientColor1 = -1;
    gGradientColor2 = 16777216;
    Run([&](frmQvGradient &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Gradient"));
        EXPECT_TRUE(w.OptGradType(0).Value());
        EXPECT_EQ(w.GradientColor1, kNavy);
        EXPECT_EQ(w.GradientColor2, 0xFFFFFF);
        // The entries run from 0 to 360, so a list index equals its angle in degrees; the other
        // tests set angles through the index for that reason.
        EXPECT_EQ(w.cboGradientAngle(2).ListCount(), 361);
        EXPECT_EQ(w.cboGradientAngle(2).Text(), QStringLiteral("90"));
        EXPECT_EQ(w.cboGradient->ListCount(), 3);
        EXPECT_TRUE(w.fraExtraOption(0).Visible());
        EXPECT_FALSE(w.fraExtraOption(1).Visible());
        EXPECT_EQ(w.fraGradient.Caption(), QStringLiteral("Gradient Whole"));
        EXPECT_FALSE(w.picTranspColor.Visible());
        // Widened to 12000 twips (and the frame), Cancel at 440 twips within a pixel.
        EXPECT_NEAR(w.Width(), 12000, 90);
        EXPECT_NEAR(w.cmdCancel.Left() * ui::Screen::TwipsPerPixelX(), 440, 15);
        EXPECT_GT(w.cmdProceed.Left(), w.cmdCancel.Left() + w.cmdCancel.Width() - 1);
        // The preview shows the small image at its own size; the step buttons at the list's ends.
        EXPECT_EQ(int(w.picSample(0).ScaleWidth()), 40);
        // One step below the upper end: button 0 raises the angle to 360 and must then switch
        // itself off, as there is no further entry. At index 0 the same holds for button 1.
        w.cboGradientAngle(0).setListIndex(359);
        w.cmdAdjLinearAngle_Click(0);
        EXPECT_EQ(w.cboGradientAngle(0).Text(), QStringLiteral("360"));
        EXPECT_FALSE(w.cmdAdjLinearAngle(0).Enabled());
        w.cboGradientAngle(0).setListIndex(0);
        EXPECT_FALSE(w.cmdAdjLinearAngle(1).Enabled());
        EXPECT_TRUE(w.cmdAdjLinearAngle(0).Enabled());
        w.cmdCancel_Click();
    });
    // Cancelling stores the type as well, so the bad 7 has been replaced by the fallback.
    EXPECT_EQ(gGradientLastType, 0);
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(Gradient, BeforeXPAnAreaOverThreeMillionPixelsIsRefused) {
    gWinVersion = 3;
    // The area is one pixel over the limit, so this also pins down which side of 3000000 is
    // refused.
    gImageWidth = 3000001;
    gImageHeight = 1;
    // Answers are queued before the window runs, because the message box takes its reply from this
    // queue while the window is active.
    ui::MsgBoxService::PushAnswer(ui::vbOK);
    Run([&](frmQvGradient &w) { w.Form_Activate(); });
    EXPECT_EQ(gCancelFlag, -1);
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(
        ui::MsgBoxService::Log()[0].prompt,
        QStringLiteral("On a Windows system prior to XP, incoming image size exceeded 3000000 pixels."));
    // The Windows version still counts as old here, so this run shows that the size causes the
    // refusal and not the version alone.
    gImageWidth = 40;
    gImageHeight = 30;
    Run([&](frmQvGradient &w) {
        EXPECT_FALSE(w.CloseOnActivate);
        w.cmdCancel_Click();
    });
}

TEST_F(Gradient, TheCloseBoxIsCancel) {
    clsDIB before;
    Keep(before);
    Run([&](frmQvGradient &w) {
        // Loading clears the flag to 0, the same value that Proceed leaves. Closing by the box
        // must therefore set -1 itself, or the opener would take it for a finished gradient.
        EXPECT_EQ(gCancelFlag, 0) << "the load sets 0";
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the opener must not blend picTemp or record an undo step";
    EXPECT_EQ(At(5, 5), At(before, 5, 5));
}

TEST_F(Gradient, WholeImageLinearIsTheSweepDrawnIntoTheImage) {
    Run([&](frmQvGradient &w) {
        // Thirty degrees gives slanted lines, so rounded end points and stepped slopes are part of
        // the comparison, which a right angle would not test. Only colours are compared here;
        // alpha has its own test.
        w.cboGradientAngle(0).setListIndex(30);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    clsDIB want;
    want.CreateBlankDIB(40, 30);
    frmQvGradient::DrawLinearGradient(false, want.DIBhDC(), 40, 30, 30, kRed, kBlue);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(ColorAt(host.Viewport.DIB, x, y), ColorAt(want, x, y)) << x << "," << y;
}

// Whole, drawn straight into the image (Linear) or painted from the full-size gradient (Concentric
// 1): an opaque picture stays opaque, one with alpha keeps every pixel's own.
TEST_F(Gradient, WholeImageKeepsEachPixelsAlpha) {
    for (const int type : {0, 2})
        for (const uint8_t alpha : {uint8_t(255), uint8_t(9)}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", alpha " << int(alpha));
            Picture(
                64, 48, [](int x, int y) { return Rgb(x * 3, y * 5, 200); }, alpha);
            Run([&](frmQvGradient &w) {
                w.OptGradType(int16_t(type)).setValue(true);
                w.cboGradientAngle(int16_t(type)).setListIndex(0);
                w.cmdProceed_Click();
            });
            ASSERT_EQ(gCancelFlag, 0);
            Box want(64, 48);
            if (type == 0) {
                frmQvGradient::DrawLinearGradient(false, want.box.hDC(), 64, 48, 0, kRed, kBlue);
            } else {
                frmQvGradient w;
                w.DrawConcentricRectangles(want.box, 0, kRed, kBlue);
            }
            // The expected word is the colour value with the alpha placed in the top byte, so one
            // comparison checks both.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(At(x, y), uint32_t(want.at(x, y)) | uint32_t(alpha) << 24) << x << "," << y;
        }
}

TEST_F(Gradient, ImageOnlyAndBackgroundOnlyTargetsKeepTheOtherPixelsAndAlpha) {
    // Target 1 recolours what is not white, target 2 only what matches the picked background
    // colour. The window receives the target as text in gDialogString and selects that list entry.
    for (int target : {1, 2}) {
        SCOPED_TRACE(target);
        Picture(
            40, 30, [](int x, int y) { return (x + y) % 3 ? Rgb(255, 255, 255) : Rgb(10, 20, 30); }, 9);
        clsDIB before;
        Keep(before);
        gDialogString = QString::number(target);
        Run([&](frmQvGradient &w) {
            EXPECT_EQ(w.cboGradient->ListIndex(), target);
            EXPECT_TRUE(w.picTranspColor.Visible());
            if (target == 2) {
                // The background colour picked with a right click on the full-size viewer.
                w.ucViewportA1_NotifyClickData(2, 0, 0, Rgb(10, 20, 30));
                EXPECT_EQ(w.BackgroundColor, Rgb(10, 20, 30));
            }
            w.OptGradType(2).setValue(true);
            w.cmdProceed_Click();
        });
        ASSERT_EQ(gCancelFlag, 0);
        Box g(40, 30);
        frmQvGradient w;
        // Drawn by the renderer itself at the default 90 degrees on a box of the image's size, so
        // the test checks which pixels are replaced, not the gradient.
        w.DrawConcentricRectangles(g.box, 90, kRed, kBlue);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int32_t was = ColorAt(before, x, y);
                // Judged on the copy taken before the run. In the result a gradient colour could
                // happen to equal white or the background colour and mislead the test.
                const bool changes = target == 1 ? was != 0xFFFFFF : was == Rgb(10, 20, 30);
                ASSERT_EQ(ColorAt(host.Viewport.DIB, x, y), changes ? g.at(x, y) : was) << x << "," << y;
                ASSERT_EQ(At(x, y) >> 24, 9u) << "alpha stays";
            }
    }
}

TEST_F(Gradient, IdenticalColoursAskFirst) {
    // Replies are used in the order queued: the first Proceed gets No and must leave the window
    // open, the second gets Yes and completes.
    gGradientColor2 = kRed;
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    bool openAfterNo = false;
    Run([&](frmQvGradient &w) {
        w.cmdProceed_Click();
        // Read inside the callback, since the second Proceed closes the window and the state after
        // No would be lost.
        openAfterNo = w.IsLoaded();
        w.cmdProceed_Click();
    });
    EXPECT_TRUE(openAfterNo);
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
    EXPECT_EQ(
        ui::MsgBoxService::Log()[0].prompt,
        QStringLiteral(
            "The two selected colors are identical, there wouldn't gradient effects.\n\nProceed still?"));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(At(7, 3) & 0xFFFFFFu, uint32_t(kRed));
}

TEST_F(Gradient, ColourButtonsUseTheColourDialogAndTheSwap) {
    // One entry per expected dialog: a colour for button 0 and a cancel for button 1. Button 2
    // only swaps the two colours, so the log must hold two calls, not three.
    ui::DialogService::PushColor(Rgb(0, 200, 0));
    ui::DialogService::PushCancel();
    Run([&](frmQvGradient &w) {
        w.cmdGradientColor_Click(0);
        EXPECT_EQ(w.GradientColor1, Rgb(0, 200, 0));
        w.cmdGradientColor_Click(1); // cancelled
        EXPECT_EQ(w.GradientColor2, kBlue);
        w.cmdGradientColor_Click(2);
        EXPECT_EQ(w.GradientColor1, kBlue);
        EXPECT_EQ(w.GradientColor2, Rgb(0, 200, 0));
        w.cmdCancel_Click();
    });
    // The colours survive Cancel, so the next opening starts with the swapped pair.
    EXPECT_EQ(gGradientColor1, kBlue);
    EXPECT_EQ(gGradientColor2, Rgb(0, 200, 0));
    EXPECT_EQ(ui::DialogService::ColorLog().size(), 2u);
}

TEST_F(Gradient, TheSphericalCentreIsPickedOnThePreviewAndScaledOnProceed) {
    Picture(800, 600, [](int, int) { return Rgb(0, 0, 0); });
    gGradientLastType = 4;
    float sx = 0, sy = 0;
    int32_t steps = 0, previewSteps = 0, pw = 0, ph = 0;
    Run([&](frmQvGradient &w) {
        EXPECT_TRUE(w.OptGradType(4).Value());
        EXPECT_TRUE(w.lblChangeCenterPoint(1).Visible());
        pw = int(w.picSample(0).ScaleWidth()), ph = int(w.picSample(0).ScaleHeight());
        EXPECT_EQ(pw, 234); // the area less 8 pixels
        // From 0, 0 the farthest corner is the opposite one without the extra pixel, so the step
        // count is the rounded diagonal of the preview.
        w.picSample_MouseUp(0, ui::vbLeftButton, 0, 0, 0);
        EXPECT_EQ(w.SphereSteps, num::CLng(std::hypot(float(pw), float(ph))));
        // 58.5 is a quarter of the 234 pixel preview, so Proceed has to scale it to 800 / 234 *
        // 58.5 = 200 on the full image.
        w.picSample_MouseUp(0, ui::vbLeftButton, 0, 58.5f, 44);
        previewSteps = w.SphereSteps;
        w.cmdProceed_Click();
        sx = w.CenterX, sy = w.CenterY, steps = w.SphereSteps;
    });
    ASSERT_GT(pw, 0);
    ASSERT_GT(ph, 0);
    EXPECT_NEAR(sx, 800.0f / pw * 58.5f, 0.01f);
    EXPECT_NEAR(sy, 600.0f / ph * 44, 0.01f);
    Box want(800, 600);
    want.box.setVisible(false);
    // The step count is worked out again for the full size; keeping the preview's count would give
    // far fewer and coarser discs.
    EXPECT_EQ(steps, num::CLng(frmQvGradient::FarthestCornerDistance(want.box, sx, sy)));
    EXPECT_NE(steps, previewSteps);
    // The centre is rounded to whole pixels before drawing, while CenterX and CenterY keep their
    // fractions. Passing the unrounded values here would change the radius and could shift the
    // discs.
    frmQvGradient::DrawSphericalGradient(want.box, kRed, kBlue, float(num::CLng(sx)), float(num::CLng(sy)),
                                         steps);
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7)
            ASSERT_EQ(ColorAt(host.Viewport.DIB, x, y), want.at(x, y)) << x << "," << y;
    // A left click with another type selected changes nothing.
    gGradientLastType = 0;
    Run([&](frmQvGradient &w) {
        const int32_t before = w.SphereSteps;
        w.picSample_MouseUp(0, ui::vbLeftButton, 0, 1, 1);
        EXPECT_EQ(w.SphereSteps, before);
        w.cmdCancel_Click();
    });
}

TEST_F(Gradient, ALargeTargetsSphericalStepCountPassesSixteenBits) {
    // A region 33000 pixels wide: the farthest corner from the left edge lies past 32767.
    host.Viewport.DIB.CreateBlankDIB(33000, 150);
    gDialogMode = 4;
    gImageWidth = 33000;
    gImageHeight = 150;
    gGradientLastType = 4;
    int32_t steps = 0;
    Run([&](frmQvGradient &w) {
        // A click at the left edge makes the distance sqrt(33000 * 33000 + 150 * 150), about
        // 33000.3, so the step count is 33000. That no longer fits a signed 16-bit integer, whose
        // largest value is 32767.
        w.picSample_MouseUp(0, ui::vbLeftButton, 0, 0, 0);
        w.cmdProceed_Click();
        steps = w.SphereSteps;
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(steps, 33000);
    ASSERT_EQ(host.picTemp.clientWidthPx(), 33000);
    // The first disc (colour 1) still shows in the far corner; the last one (near colour 2) at the centre.
    EXPECT_EQ(gdi::GetPixel(host.picTemp.hDC(), 32999, 149) & 0xFFFFFF, uint32_t(kRed));
    // The last disc has k = 32999, and 255 * 32999 / 33000 is cut down to 254, one short of full
    // blue.
    EXPECT_EQ((gdi::GetPixel(host.picTemp.hDC(), 0, 0) >> 16) & 0xFF, 254u);
}

TEST_F(Gradient, ShapeModesComposeThroughTheMaskAndHandBackTheOpacityIndex) {
    // A 20 x 10 shape box: the image black, the mask black inside, white outside, grey on one column.
    Picture(60, 40, [](int, int) { return Rgb(0, 0, 0); });
    ucViewport &v = host.Viewport;
    v.DIBregion.CreateBlankDIB(20, 10, 32, 0x000000);
    v.DIBmask.CreateBlankDIB(20, 10, 32, 0x000000);
    SurfacePixels m(v.DIBmask.DIBhDC());
    for (int y = 0; y < 10; ++y) {
        // Column 0 is white, column 1 is mid grey and the rest stays black, which gives one sample
        // each of outside, partly covered and inside the shape.
        m.row(y)[0] = 0xFFFFFF;
        m.row(y)[1] = 0x808080;
    }
    gDialogMode = 1;
    gImageWidth = 20;
    gImageHeight = 10;
    gDialogString2 = QStringLiteral("50"); // 50 %
    // Equal colours make the gradient a flat 200, so the blended values can be worked out by hand.
    // They also trigger the question about identical colours, which is why a Yes is queued.
    gGradientColor1 = Rgb(200, 200, 200);
    gGradientColor2 = Rgb(200, 200, 200);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    Run([&](frmQvGradient &w) {
        EXPECT_FALSE(w.fraExtraOption(0).Visible());
        EXPECT_TRUE(w.fraExtraOption(1).Visible());
        EXPECT_EQ(w.cboOpacity->Text(), QStringLiteral("50"));
        EXPECT_FALSE(w.cboGradient->Enabled());
        EXPECT_EQ(w.fraGradient.Caption(), QStringLiteral("Gradient Shape"));
        EXPECT_NEAR(w.Width(), 8055, 90) << "the design width";
        // The preview: inside the shape 50 % of 200 over 0 is 100; outside the source.
        const gdi::HDC p = w.picSample(0).hDC();
        EXPECT_EQ(gdi::GetPixel(p, 10, 5) & 0xFF, 100u);
        EXPECT_EQ(gdi::GetPixel(p, 0, 5) & 0xFFFFFF, 0u);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    // The list index returns as text with a leading space, and the opener's string must be read
    // accordingly.
    EXPECT_EQ(gDialogString2, QStringLiteral(" 50"));
    ASSERT_EQ(host.picTemp.clientWidthPx(), 20);
    ASSERT_EQ(host.picTemp.clientHeightPx(), 10);
    const gdi::HDC t = host.picTemp.hDC();
    EXPECT_EQ(gdi::GetPixel(t, 0, 3) & 0xFFFFFF, 0u) << "white mask: the image";
    // Full 200 here, while the preview showed 100: the bitmap handed back carries the mask but not
    // the opacity, which travels separately as the index in gDialogString2.
    EXPECT_EQ(gdi::GetPixel(t, 5, 3) & 0xFFFFFF, uint32_t(Rgb(200, 200, 200))) << "black mask: the gradient";
    // Grey 128: nearest(200 * (1 - 128 / 255)) = nearest(99.6) = 100.
    EXPECT_EQ(gdi::GetPixel(t, 1, 3) & 0xFF, 100u);
}

TEST_F(Gradient, OpacityListFromTheOpenerAndModeFourHandsBackTheWholeRegion) {
    struct Case {
        const char *given;
        bool enabled;
        const char *shown;
    };
    // Index i shows 100 - i percent, so "5" gives 95. An empty string disables the list, and "91"
    // is not accepted as an index: it would show 9, but the list falls back to 100.
    const Case cases[] = {{"", false, "100"}, {"5", true, "95"}, {"91", true, "100"}};
    for (const Case &c : cases) {
        gDialogMode = 2;
        gImageWidth = 20;
        gImageHeight = 10;
        host.Viewport.DIBregion.CreateBlankDIB(20, 10);
        host.Viewport.DIBmask.CreateBlankDIB(20, 10, 32, 0);
        gDialogString2 = QString::fromLatin1(c.given);
        Run([&](frmQvGradient &w) {
            EXPECT_EQ(w.cboOpacity->Enabled(), c.enabled) << c.given;
            EXPECT_EQ(w.lblOpacity->Enabled(), c.enabled) << c.given;
            EXPECT_EQ(w.cboOpacity->Text(), QString::fromLatin1(c.shown)) << c.given;
            w.cmdCancel_Click();
        });
    }
    gDialogMode = 4;
    // Clears the index left by the last case; mode 4 must then hand back index 0, full opacity.
    gDialogString2.clear();
    Run([&](frmQvGradient &w) {
        EXPECT_EQ(w.fraGradient.Caption(), QStringLiteral("Gradient Region"));
        EXPECT_FALSE(w.cboOpacity->Enabled());
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gDialogString2, QStringLiteral(" 0"));
    Box want(20, 10);
    frmQvGradient::DrawLinearGradient(false, want.box.hDC(), 20, 10, 90, kRed, kBlue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(int32_t(gdi::GetPixel(host.picTemp.hDC(), x, y) & 0xFFFFFF), want.at(x, y));
}

TEST_F(Gradient, TheSwatchesShowEachTypeWithItsOwnAngleAndTheColours) {
    Run([&](frmQvGradient &w) {
        // Changes the angle of type 1 alone. Its swatch must follow while the others still show
        // 90, which would fail if the swatches shared one angle.
        w.cboGradientAngle(1).setListIndex(0);
        auto same = [&](int i, const std::function<void(ui::PictureBox &)> &draw) {
            Box want(48, 48);
            draw(want.box);
            const SurfacePixels shown(w.PicGradient(i).hDC());
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    ASSERT_EQ(SurfacePixels::ToColor(shown.row(y)[x]), want.at(x, y))
                        << i << " at " << x << "," << y;
        };
        EXPECT_EQ(int(w.PicGradient(4).ScaleWidth()), 48);
        same(0, [&](ui::PictureBox &b) {
            frmQvGradient::DrawLinearGradient(false, b.hDC(), 48, 48, 90, kRed, kBlue);
        });
        same(1, [&](ui::PictureBox &b) {
            frmQvGradient::DrawLinearGradient(true, b.hDC(), 48, 48, 0, kRed, kBlue);
        });
        same(2, [&](ui::PictureBox &b) { w.DrawConcentricRectangles(b, 90, kRed, kBlue); });
        // Steps of -1 resolve to half of the 48 pixel width, so the swatch is made of 24 discs.
        same(4, [&](ui::PictureBox &b) { frmQvGradient::DrawSphericalGradient(b, kRed, kBlue, -1, -1, -1); });
        w.cmdCancel_Click();
    });
}

TEST_F(Gradient, TheTypeIsRememberedAndTheAnglesStartAtNinety) {
    Run([&](frmQvGradient &w) {
        // An angle other than 90 is set before closing, so the second run can tell a reset list
        // from a remembered one.
        w.cboGradientAngle(3).setListIndex(45);
        w.PicGradient_Click(3);
        EXPECT_TRUE(w.OptGradType(3).Value());
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gGradientLastType, 3);
    Run([&](frmQvGradient &w) {
        EXPECT_TRUE(w.OptGradType(3).Value());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.cboGradientAngle(i).Text(), QStringLiteral("90"));
        w.cmdCancel_Click();
    });
}

TEST_F(Gradient, ImageOnlyPreviewOnAnImageWithoutWhiteIsAllGradient) {
    Picture(40, 30, [](int x, int) { return Rgb(x, 0, 0); });
    for (int target : {1, 2}) {
        gDialogString = QString::number(target);
        Run([&](frmQvGradient &w) {
            Box g(40, 30);
            frmQvGradient::DrawLinearGradient(false, g.box.hDC(), 40, 30, 90, kRed, kBlue);
            const gdi::HDC p = w.picSample(0).hDC();
            // The default background colour matches none of these pixels, so target 2 must show
            // the source unchanged, while for target 1 no pixel is white and the gradient replaces
            // them all.
            for (int y = 0; y < 30; y += 3)
                for (int x = 0; x < 40; x += 3) {
                    const int32_t shown = int32_t(gdi::GetPixel(p, x, y) & 0xFFFFFF);
                    ASSERT_EQ(shown, target == 1 ? g.at(x, y) : Rgb(x, 0, 0)) << x << "," << y;
                }
            w.cmdCancel_Click();
        });
    }
}

} // namespace
