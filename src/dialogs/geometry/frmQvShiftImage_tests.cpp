// The shift window over a stand-in document: the step list, the zones and their pictures, the
// offset and wrap rules, Restore, Abort with its question, and Proceed checked against
// ImageMagick's extent of the same photo over white.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/geometry/frmQvShiftImage.h"

#include "app/basQvMainProState.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

namespace {

using dlgtest::Rgb;

class Shift : public dlgtest::DialogTest {
protected:
    void Run(const std::function<void(frmQvShiftImage &)> &act) {
        DialogTest::Run<frmQvShiftImage>("frmQvShiftImage", act);
    }
    // A click released in the middle of a zone's cell (column and row 0 to 2).
    static void Click(frmQvShiftImage &w, int col, int row) {
        const double t = w.imgShiftDirBase->Width() / 3.0;
        w.imgShiftDirBase_MouseUp(1, 0, float((col + 0.5) * t), float((row + 0.5) * t));
    }
};

TEST(ShiftRules, ZonesOfTheDirectionImage) {
    const double t = 30;
    struct Case {
        double x, y;
        int zone;
    } cases[] = {{0, 0, 1},   {30, 30, 1}, {45, 10, 2}, {45, 30, 0}, {60, 30, 3}, {89, 0, 3},
                 {61, 45, 4}, {60, 45, 0}, {60, 60, 5}, {45, 61, 6}, {45, 60, 0}, {30, 60, 7},
                 {29, 45, 8}, {30, 45, 0}, {45, 45, 0}, {31, 29, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(frmQvShiftImage::Zone(c.x, c.y, t), c.zone) << c.x << "," << c.y;
}

TEST(ShiftRules, OffsetsMoveAndWrap) {
    // Up on H = 10 with a = 3: the picture leaves upward, then re-enters from the bottom.
    int32_t ox = 0, oy = 0;
    std::vector<int32_t> ys;
    for (int i = 0; i < 10; ++i) {
        frmQvShiftImage::ApplyStep(2, 3, 20, 10, ox, oy);
        ys.push_back(oy);
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{3, 6, 9, -7, -4, -1, 2, 5, 8, -7}));
    EXPECT_EQ(ox, 0);
    // Down mirrors it; left and right do the same on the width.
    ox = oy = 0;
    for (int i = 0; i < 4; ++i)
        frmQvShiftImage::ApplyStep(6, 3, 20, 10, ox, oy);
    EXPECT_EQ(oy, 7) << "-3, -6, -9, then 10 - 3";
    ox = oy = 0;
    frmQvShiftImage::ApplyStep(4, 5, 20, 10, ox, oy);
    EXPECT_EQ(ox, -5);
    frmQvShiftImage::ApplyStep(8, 5, 20, 10, ox, oy);
    EXPECT_EQ(ox, 0) << "right then left by one step is back in place";
    // Up-left on 10 x 4 with a = 2: the row offset stops at its limit while the column goes on, and
    // both wrap together once both are there.
    ox = oy = 0;
    std::vector<std::pair<int32_t, int32_t>> steps;
    for (int i = 0; i < 5; ++i) {
        frmQvShiftImage::ApplyStep(1, 2, 10, 4, ox, oy);
        steps.emplace_back(ox, oy);
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {4, 2}, {6, 2}, {8, 2}, {-8, -2}}));
    // Down-right wraps to the opposite corner values.
    ox = -8, oy = -2;
    frmQvShiftImage::ApplyStep(5, 2, 10, 4, ox, oy);
    EXPECT_EQ(ox, 8);
    EXPECT_EQ(oy, 2);
    // Outside every zone nothing moves.
    frmQvShiftImage::ApplyStep(0, 2, 10, 4, ox, oy);
    EXPECT_EQ(ox, 8);
}

TEST_F(Shift, TheStepListFollowsTheSmallerSide) {
    struct Case {
        int w, h, count;
        const char *first;
    } cases[] = {{100, 60, 30, "1"}, {100, 100, 50, "5"}, {200, 150, 75, "10"},
                 {3, 200, 2, "1"},   {1, 40, 1, "1"},     {1000, 800, 100, "10"}};
    for (const Case &c : cases) {
        Picture(c.w, c.h, [](int, int) { return Rgb(1, 2, 3); });
        Run([&](frmQvShiftImage &w) {
            EXPECT_EQ(w.Caption(), QStringLiteral("Shift Image"));
            EXPECT_EQ(w.cboPixels->ListCount(), c.count) << c.w << "x" << c.h;
            EXPECT_EQ(w.cboPixels->Text(), QString::fromLatin1(c.first)) << c.w << "x" << c.h;
            EXPECT_FALSE(w.cmdRestore.Enabled());
            EXPECT_FALSE(w.cmdProceed.Enabled());
            // The preview takes the image's own size when it fits, else the best fit.
            if (c.w == 1000) {
                EXPECT_EQ(w.picPreview.ScaleWidth(), 375);
            } else if (c.w == 100) {
                EXPECT_EQ(w.picPreview.ScaleWidth(), 100);
            }
            w.cmdAbort_Click();
        });
        EXPECT_EQ(gCancelFlag, -1);
    }
}

TEST_F(Shift, HoverShowsTheZonesPictureAndTheFrameThePlainOne) {
    Picture(60, 40, [](int, int) { return Rgb(1, 2, 3); });
    Run([&](frmQvShiftImage &w) {
        const double t = w.imgShiftDirBase->Width() / 3.0;
        for (int zone = 1; zone <= 8; ++zone) {
            static const int cell[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1},
                                           {2, 2}, {1, 2}, {0, 2}, {0, 1}};
            w.imgShiftDirBase_MouseMove(0, 0, float((cell[zone][0] + 0.5) * t),
                                        float((cell[zone][1] + 0.5) * t));
            EXPECT_EQ(w.ShownPicture(), zone);
            EXPECT_EQ(w.imgShiftDirBase->Picture(), w.imgShiftDir(int16_t(zone)).Picture());
        }
        w.imgShiftDirBase_MouseMove(0, 0, float(1.5 * t), float(1.5 * t));
        EXPECT_EQ(w.ShownPicture(), 0);
        w.imgShiftDirBase_MouseMove(0, 0, float(2.5 * t), float(0.5 * t));
        w.fraPanel_MouseMove(0, 0, 1, 1);
        EXPECT_EQ(w.imgShiftDirBase->Picture(), w.imgShiftDir(0).Picture());
        // The nine pictures differ from each other.
        const QImage plain = ui::Pictures::ToQImage(w.imgShiftDir(0).Picture().get());
        for (int16_t i = 1; i <= 8; ++i)
            EXPECT_NE(ui::Pictures::ToQImage(w.imgShiftDir(i).Picture().get()), plain) << i;
        w.cmdAbort_Click();
    });
}

TEST_F(Shift, TheCentreCellRedrawsAndAbortAsksOnlyAfterAShift) {
    Picture(60, 40, [](int x, int) { return Rgb(x, 0, 0); });
    Run([&](frmQvShiftImage &w) {
        Click(w, 1, 1);
        EXPECT_EQ(w.OffsetX(), 0);
        EXPECT_EQ(w.OffsetY(), 0);
        EXPECT_TRUE(w.Shifted());
        EXPECT_TRUE(w.cmdRestore.Enabled());
        EXPECT_TRUE(w.cmdProceed.Enabled());
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdAbort_Click();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Sure to abort operation?")});
        Click(w, 2, 1); // right by 1
        EXPECT_EQ(w.OffsetX(), -1);
        w.cmdRestore_Click();
        EXPECT_EQ(w.OffsetX(), 0);
        EXPECT_FALSE(w.Shifted());
        EXPECT_FALSE(w.cmdProceed.Enabled());
        w.cmdAbort_Click(); // after Restore: no question
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(5, 0) & 0xFFFFFF, Rgb(5, 0, 0));
}

TEST_F(Shift, TheCloseBoxLeavesTheImage) {
    Picture(60, 40, [](int x, int) { return Rgb(x, 0, 0); });
    Run([&](frmQvShiftImage &w) {
        Click(w, 0, 1);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(5, 0) & 0xFFFFFF, Rgb(5, 0, 0));
}

TEST_F(Shift, ProceedGivesThePhotoOverWhiteAtTheOffsetsAsImageMagickExtendsIt) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QByteArray rose = dlgtest::Convert({QStringLiteral("rose:"), QStringLiteral("rgb:-")});
    constexpr int W = 70, H = 46;
    ASSERT_EQ(rose.size(), W * H * 3);
    auto shownPixel = [](const QByteArray &rgb, int x, int y) {
        const auto *p = reinterpret_cast<const uint8_t *>(rgb.constData()) + (size_t(y) * W + x) * 3;
        return Rgb(p[0], p[1], p[2]);
    };
    // Storage rows are bottom-up: the shown row of storage row y is H - 1 - y.
    Picture(W, H, [&](int x, int y) { return shownPixel(rose, x, H - 1 - y); });
    Run([&](frmQvShiftImage &w) {
        EXPECT_EQ(w.cboPixels->Text(), QStringLiteral("1")); // n = 23
        w.cboPixels->setListIndex(4);
        Click(w, 2, 1); // right: ox -5
        Click(w, 2, 1); // right: ox -10
        Click(w, 1, 0); // up: oy 5
        Click(w, 0, 1); // left: ox -5
        EXPECT_EQ(w.OffsetX(), -5);
        EXPECT_EQ(w.OffsetY(), 5);
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    const QByteArray expected =
        dlgtest::Convert({QStringLiteral("rose:"), QStringLiteral("-background"), QStringLiteral("white"),
                          QStringLiteral("-extent"), QStringLiteral("70x46-5+5"), QStringLiteral("rgb:-")});
    ASSERT_EQ(expected.size(), W * H * 3);
    ASSERT_EQ(host.Viewport.DIB.DIBWidth(), W);
    ASSERT_EQ(host.Viewport.DIB.DIBHeight(), H);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((At(x, H - 1 - y) & 0xFFFFFF) != shownPixel(expected, x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(At(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "the bottom-left is uncovered";
}

} // namespace
