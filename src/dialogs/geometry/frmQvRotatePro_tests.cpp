// The rotation window over a stand-in document and a stand-in GIF frame editor: the arrow's
// points, the lists and buttons, the canvas types and their sizes, the size refusal, the question
// of Proceed without an angle, the close box, and a rotation that cannot be made.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/geometry/frmQvRotatePro.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

using dlgtest::Rgb;
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

class Rotate : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gDialogString.clear();
        gDialogFlag = 0;
        gDesignatedColor = -1;
    }
    void TearDown() override {
        gDialogString.clear();
        gDialogFlag = 0;
        DialogTest::TearDown();
    }
    void Run(const std::function<void(frmQvRotatePro &)> &act) {
        DialogTest::Run<frmQvRotatePro>("frmQvRotatePro", act);
    }
    // The left quarter red, the rest blue, as shown (storage is bottom-up: rows do not matter).
    void Bands(int w, int h) {
        Picture(w, h, [w](int x, int) { return x < w / 4 ? kRed : kBlue; });
    }
    // Pixel (x, y) as shown, without alpha.
    static uint32_t Shown(const clsDIB &d, int x, int y) {
        return At(d, x, d.DIBHeight() - 1 - y) & 0xFFFFFF;
    }
};

TEST(RotateArrow, PointsTurnAboutTheCentreCounterClockwise) {
    // A 100 x 100 box: s = round(Int(100 / pi) x 95 / 100) = round(29.45) = 29, centre (50, 50).
    const auto base = frmQvRotatePro::ArrowPoints(100, 100);
    EXPECT_EQ(base[0].x, 50);
    EXPECT_EQ(base[0].y, 50);
    EXPECT_EQ(base[1].x, 21);
    EXPECT_EQ(base[1].y, 21);
    EXPECT_EQ(base[2].x, 79);
    EXPECT_EQ(base[2].y, 50);
    EXPECT_EQ(base[3].x, 21);
    EXPECT_EQ(base[3].y, 79);
    // The window draws angle + 90: the tip for 0 is up, for -90 right, for 90 left, for 45 up-left.
    struct Case {
        int angle, tipX, tipY;
    } cases[] = {{0, 50, 21}, {-90, 79, 50}, {90, 21, 50}, {180, 50, 79}, {45, 29, 29}};
    for (const Case &c : cases) {
        auto p = base;
        frmQvRotatePro::RotatePoints(p[0], p.data(), 4, float(c.angle + 90));
        EXPECT_EQ(p[0].x, 50) << c.angle;
        EXPECT_EQ(p[2].x, c.tipX) << c.angle;
        EXPECT_EQ(p[2].y, c.tipY) << c.angle;
    }
}

TEST_F(Rotate, LoadFillsTheListsAndTheArrowFollowsTheAngle) {
    Bands(40, 20);
    Run([&](frmQvRotatePro &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Rotate At Any Chosen Angle"));
        ASSERT_EQ(w.cboRotateAngle.ListCount(), 721);
        EXPECT_EQ(w.cboRotateAngle.List(0), QStringLiteral("-360"));
        EXPECT_EQ(w.cboRotateAngle.Text(), QStringLiteral("0"));
        EXPECT_EQ(w.cmd45(0).Caption(), QStringLiteral("+ 45 ") + QChar(0xB0));
        EXPECT_EQ(w.cmd45(1).Caption(), QStringLiteral("- 45 ") + QChar(0xB0));
        ASSERT_EQ(w.cboCanvasType.ListCount(), 3);
        EXPECT_EQ(w.cboCanvasType.Text(), QStringLiteral("1. Canvas size to remain"));
        EXPECT_EQ(w.ckbAntialias.Value(), 1);
        EXPECT_EQ(w.ckbCenterImage.Value(), 1);
        EXPECT_TRUE(w.ckbCenterImage.Enabled());
        EXPECT_EQ(w.lblSize.Caption(), QStringLiteral("40 x 20"));
        // A small image keeps its size in the preview.
        EXPECT_EQ(w.picSample.ScaleWidth(), 40);
        EXPECT_EQ(w.PreviewSource().DIBWidth(), 40);
        EXPECT_EQ(w.picSample.Left(), 101) << "centred: (242 - 40) / 2";
        // The arrow's tip for -90 lies right of the centre, for 90 left of it.
        const int cx = int(w.picArrow.ScaleWidth() / 2), cy = int(w.picArrow.ScaleHeight() / 2);
        const int reach = int(w.picArrow.ScaleWidth() / 4);
        w.cboRotateAngle.setListIndex(360 - 90);
        EXPECT_EQ(w.picArrow.Point(cx + reach, cy), int32_t(kWhite));
        EXPECT_NE(w.picArrow.Point(cx - reach, cy), int32_t(kWhite));
        w.cboRotateAngle.setListIndex(360 + 90);
        EXPECT_NE(w.picArrow.Point(cx + reach, cy), int32_t(kWhite));
        EXPECT_EQ(w.picArrow.Point(cx - reach, cy), int32_t(kWhite));
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(Rotate, ThePreviewKeepsASideOf242AndFitsLargerImages) {
    Bands(242, 100);
    Run([&](frmQvRotatePro &w) {
        EXPECT_EQ(w.picSample.ScaleWidth(), 242);
        EXPECT_EQ(w.picSample.ScaleHeight(), 100);
        w.cmdCancel_Click();
    });
    Bands(600, 300);
    Run([&](frmQvRotatePro &w) {
        EXPECT_LT(w.picSample.ScaleWidth(), 242);
        EXPECT_NEAR(w.picSample.ScaleWidth() / w.picSample.ScaleHeight(), 2.0, 0.02);
        w.cmdCancel_Click();
    });
}

TEST_F(Rotate, AngleButtonsSetTheAngleAndASecondPressChangesNothing) {
    Bands(40, 20);
    Run([&](frmQvRotatePro &w) {
        int previews = 0;
        w.cboRotateAngle.Click.connect([&] { ++previews; });
        w.cmd45_Click(0);
        EXPECT_EQ(w.Angle(), 45);
        EXPECT_EQ(previews, 1);
        w.cmd45_Click(0);
        EXPECT_EQ(w.Angle(), 45) << "the buttons set, they do not add";
        EXPECT_EQ(previews, 1);
        w.cmd45_Click(1);
        EXPECT_EQ(w.Angle(), -45);
        w.cmd45_Click(2);
        EXPECT_EQ(w.Angle(), 0);
        EXPECT_EQ(previews, 3);
        w.cmdCancel_Click();
    });
}

TEST_F(Rotate, CanvasTypesGovernTheCentreBoxAndTheSizes) {
    Bands(40, 20);
    Run([&](frmQvRotatePro &w) {
        w.cboRotateAngle.setListIndex(360 + 30);
        w.cboCanvasType.setListIndex(1);
        EXPECT_EQ(w.ckbCenterImage.Value(), 1);
        EXPECT_FALSE(w.ckbCenterImage.Enabled());
        // The turned sample is larger than the image on its second canvas type.
        EXPECT_GT(w.picSample.ScaleWidth(), 40);
        w.ckbAntialias.setValue(0); // a redraw keeps the centre box as the type has it
        EXPECT_FALSE(w.ckbCenterImage.Enabled());
        w.cboCanvasType.setListIndex(2);
        EXPECT_FALSE(w.ckbCenterImage.Enabled());
        EXPECT_EQ(w.lblSize.Caption(), QStringLiteral("40 x 20"));
        w.cboCanvasType.setListIndex(0);
        EXPECT_TRUE(w.ckbCenterImage.Enabled());
        w.ckbCenterImage.setValue(0);
        EXPECT_TRUE(w.ckbCenterImage.Enabled());
        w.cmdCancel_Click();
    });
    // Each type on the full image: the first and third keep W0 x H0, the second takes the whole.
    for (int type : {0, 1, 2}) {
        Bands(40, 20);
        Run([&](frmQvRotatePro &w) {
            w.cboRotateAngle.setListIndex(360 + 90);
            w.cboCanvasType.setListIndex(type);
            w.cmdProceed_Click();
        });
        EXPECT_EQ(gCancelFlag, 0) << type;
        const clsDIB &d = host.Viewport.DIB;
        if (type == 1) {
            // Counter-clockwise: the left red quarter ends at the bottom of a 40 x 40 canvas, whose
            // sides stay white.
            ASSERT_EQ(d.DIBWidth(), 40);
            ASSERT_EQ(d.DIBHeight(), 40);
            EXPECT_EQ(Shown(d, 20, 36), kRed);
            EXPECT_EQ(Shown(d, 20, 4), kBlue);
            EXPECT_EQ(Shown(d, 2, 20), kWhite);
        } else {
            EXPECT_EQ(d.DIBWidth(), 40) << type;
            EXPECT_EQ(d.DIBHeight(), 20) << type;
        }
    }
}

TEST_F(Rotate, ProceedWithoutAnAngleAsks) {
    Bands(40, 20);
    Run([&](frmQvRotatePro &w) {
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdProceed_Click();
        EXPECT_TRUE(w.IsLoaded()) << "No keeps the window";
        EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
                  QStringLiteral("No effective angle rotation selected, abort?"));
        w.cboRotateAngle.setListIndex(720); // 360 is no turn either
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdProceed_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 2u);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].buttons, ui::vbYesNo | ui::vbQuestion);
}

TEST_F(Rotate, ASecondTypeCanvasOverTheLimitsIsRefusedAndTheWindowStaysUsable) {
    // 5000 x 5000: d = 7073 and d x d = 50,027,329, over 25,000,000.
    Bands(5000, 5000);
    Run([&](frmQvRotatePro &w) {
        w.cboRotateAngle.setListIndex(360 + 10);
        w.cboCanvasType.setListIndex(1);
        w.cmdProceed_Click();
        EXPECT_TRUE(w.IsLoaded());
        ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        EXPECT_EQ(
            ui::MsgBoxService::Prompts()[0],
            QStringLiteral("Full rotation operation will result in max width/height or area in excess of\r\n"
                           "the maximum allowable.  Please select another optione.\r\n"));
        EXPECT_TRUE(w.cboRotateAngle.Enabled());
        EXPECT_TRUE(w.cmdProceed.Enabled());
        EXPECT_TRUE(w.cboCanvasType.Enabled());
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(host.Viewport.DIB.DIBWidth(), 5000);
}

TEST_F(Rotate, TheCloseBoxIsCancelAndLeavesTheImage) {
    Bands(40, 20);
    const uint32_t before = At(0, 0);
    Run([&](frmQvRotatePro &w) {
        w.cboRotateAngle.setListIndex(360 + 45);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(0, 0), before);
}

TEST_F(Rotate, ARotationThatCannotBeMadeLeavesTheImageAndEndsAsCancel) {
    // Its work square would be 23202 pixels a side, over the 2 GB a bitmap may hold.
    Picture(23200, 8, [](int x, int) { return x % 2 ? kRed : kBlue; });
    Run([&](frmQvRotatePro &w) {
        w.cboRotateAngle.setListIndex(360 + 1);
        w.cmdProceed_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    ASSERT_EQ(host.Viewport.DIB.DIBWidth(), 23200);
    EXPECT_EQ(host.Viewport.DIB.DIBHeight(), 8);
    EXPECT_EQ(At(1, 3) & 0xFFFFFF, kRed);
    ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].contains(QStringLiteral("left as it was")));
}

TEST_F(Rotate, AGifFrameTurnsOnItsCanvasWithoutAntialiasOverItsTransparentColour) {
    Bands(40, 20);
    const uint32_t docBefore = At(0, 0);
    StandInImageHost editor(QStringLiteral("frmQvGIFaniEditImage"));
    editor.Show();
    ASSERT_TRUE(editor.Viewport.DIB.CreateBlankDIB(30, 30, 32, 0xFF0000));
    gImageWidth = gImageHeight = 30;
    constexpr uint32_t kGreen = 0x00FF00;
    gDialogString = frmQvRotatePro::kEditorTag;
    gDialogFlag = -1;
    gDesignatedColor = int32_t(kGreen);
    Run([&](frmQvRotatePro &w) {
        EXPECT_TRUE(w.ForEditor());
        EXPECT_FALSE(w.cboCanvasType.Enabled());
        EXPECT_FALSE(w.ckbAntialias.Enabled());
        EXPECT_EQ(w.ckbAntialias.Value(), 0);
        w.cmd45_Click(0);
        // Controls stay as the frame has them after the preview, and its corners are green.
        EXPECT_FALSE(w.cboCanvasType.Enabled());
        EXPECT_FALSE(w.ckbAntialias.Enabled());
        EXPECT_EQ(uint32_t(w.picSample.Point(0, 0)), kGreen);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    const clsDIB &f = editor.Viewport.DIB;
    ASSERT_EQ(f.DIBWidth(), 30);
    ASSERT_EQ(f.DIBHeight(), 30);
    EXPECT_EQ(At(f, 0, 0) & 0xFFFFFF, kGreen);
    EXPECT_EQ(At(f, 15, 15) & 0xFFFFFF, kBlue);
    EXPECT_EQ(At(0, 0), docBefore) << "the document is not the one rotated";
    editor.Unload();
}

TEST_F(Rotate, TheDocumentsResultIsOnWhiteWhateverThePreviewUsed) {
    Bands(30, 30);
    // A frame editor left open elsewhere is not what the document's rotation turns.
    StandInImageHost editor(QStringLiteral("frmQvGIFaniEditImage"));
    editor.Show();
    ASSERT_TRUE(editor.Viewport.DIB.CreateBlankDIB(30, 30, 32, 0xFF0000));
    host.Show();
    // Left by another window: the fill colour is ignored for the document's result.
    gDialogFlag = -1;
    gDesignatedColor = 0x00FF00;
    Run([&](frmQvRotatePro &w) {
        w.cmd45_Click(0);
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(At(0, 0) & 0xFFFFFF, kWhite);
    EXPECT_EQ(At(editor.Viewport.DIB, 0, 0) & 0xFFFFFF, 0xFF0000u) << "the frame is untouched";
    editor.Unload();
}

} // namespace
