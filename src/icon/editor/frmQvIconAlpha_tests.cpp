// The alpha window: cell sizes, centring and scroll ranges by icon size; the effects view with its
// hatch and grid and the alpha-value view; the read-out; painting, steps, cut-off, Undo All and the
// colour pick with its scale; creation (the blur divisor, the feathered defaults); Convert with its
// alpha threshold and blend, Save with its codes and write-back, the closing question; and both
// mends: no result code after a failed write-back, and Convert taking edits made in the alpha-value
// view. Last, the editor's Alpha menu through the real window.
#include "icon/editor/frmQvIconAlpha.h"

#include "app/AppTestSupport.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "icon/editor/frmQvIconEdit_testkit.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kScreen = 0xC0C0C0, kGrid = 0x606060, kDark = 0x5E5E5E;

uint32_t P(const ui::PictureBox &b, int x, int y) {
    return gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF;
}

// The blend the effects view shows: p = floor(a * 100 / 255) percent of the colour over the screen.
uint32_t Blend(uint32_t c, int a) {
    const int p = a * 100 / 255;
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8)
        out |= uint32_t(((100 - p) * 192 + p * int((c >> s) & 0xFF)) / 100) << s;
    return out;
}

class AlphaWindow : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        for (ui::PictureBox *p : {&edIcon, &edMask, &edImage}) {
            p->setScaleMode(ui::vbPixels);
            p->setAutoRedraw(true);
            p->setBorderStyle(0);
        }
    }
    void TearDown() override {
        if (w && w->IsLoaded()) {
            w->Changed = false;
            w->Unload();
        }
        w.reset();
        ui::MsgBoxService::Reset();
        AppTest::TearDown();
    }
    // The editor's planes of a w x h icon: colour(x, y), opaque(x, y); alpha(x, y) or no alpha.
    void Planes(int wd, int ht, const std::function<uint32_t(int, int)> &colour,
                const std::function<bool(int, int)> &opaque, const std::function<int(int, int)> &alpha) {
        for (ui::PictureBox *p : {&edIcon, &edMask, &edImage})
            SizePictureBoxClient(*p, wd, ht);
        for (int y = 0; y < ht; ++y)
            for (int x = 0; x < wd; ++x) {
                const bool o = opaque(x, y);
                gdi::SetPixelV(edImage.hDC(), x, y, o ? colour(x, y) : 0);
                gdi::SetPixelV(edMask.hDC(), x, y, o ? 0 : 0xFFFFFF);
                gdi::SetPixelV(edIcon.hDC(), x, y, o ? colour(x, y) : kScreen);
            }
        for (ui::PictureBox *p : {&edIcon, &edMask, &edImage})
            p->setPicture(p->Image());
        gImageWidth = wd;
        gImageHeight = ht;
        if (alpha) {
            gAlphaPlane.redim(0, wd - 1, 0, ht - 1);
            for (int y = 0; y < ht; ++y)
                for (int x = 0; x < wd; ++x)
                    gAlphaPlane(x, y) = uint8_t(alpha(x, y));
        } else {
            gAlphaPlane.redim(0, 0, 0, 0);
        }
    }
    // A 16 x 16 icon: red, with column 15 transparent; alpha 255 but 0 at (3, 3) and 128 at (4, 4).
    void Standard(bool withAlpha = true) {
        Planes(
            16, 16, [](int, int) { return 0x0000FFu; }, [](int x, int) { return x != 15; },
            withAlpha ? std::function<int(int, int)>([](int x, int y) {
                return x == 3 && y == 3 ? 0 : x == 4 && y == 4 ? 128 : 255;
            })
                      : nullptr);
    }
    void Open(int16_t mode = 0) {
        gIconDialogMode = mode;
        w = std::make_unique<frmQvIconAlpha>();
        w->EditorPicIcon = &edIcon;
        w->EditorPicMask = &edMask;
        w->EditorPicImage = &edImage;
        w->Show();
    }
    // Cell (x, y)'s centre and its top-left inner pixel in display pixels.
    float C(int i) const { return float(i * w->CellSize + w->CellSize / 2); }
    void Paint(int x, int y, int16_t button = ui::vbLeftButton) {
        w->picDisp_MouseDown(button, 0, C(x), C(y));
        w->picDisp_MouseUp(button, 0, C(x), C(y));
    }
    QString LastPrompt() const {
        return ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1);
    }

    static ui::Form &Holder() {
        static ui::Form *f = new ui::Form(QStringLiteral("alphaHolder"));
        return *f;
    }
    ui::PictureBox edIcon{Holder(), QStringLiteral("PicIcon")}, edMask{Holder(), QStringLiteral("picMask")},
        edImage{Holder(), QStringLiteral("picImage")};
    std::unique_ptr<frmQvIconAlpha> w;
};

TEST_F(AlphaWindow, CellSizesCentringAndScrollRanges) {
    struct Case {
        int wd, ht, cell;
        bool bars, moveTo;
    };
    for (const Case c :
         {Case{8, 8, 12, false, false}, Case{32, 32, 12, false, false}, Case{48, 48, 8, false, false},
          Case{33, 16, 8, false, false}, Case{64, 64, 8, true, true}, Case{128, 16, 8, true, true}}) {
        Planes(
            c.wd, c.ht, [](int, int) { return 0x00FF00u; }, [](int, int) { return true; },
            [](int, int) { return 255; });
        Open();
        SCOPED_TRACE(c.wd * 1000 + c.ht);
        EXPECT_EQ(w->CellSize, c.cell);
        EXPECT_EQ(int(w->picDisp->ScaleWidth()), c.wd * c.cell);
        EXPECT_EQ(int(w->picDisp->ScaleHeight()), c.ht * c.cell);
        EXPECT_EQ(w->vsrDisp->Visible(), c.bars);
        EXPECT_EQ(w->picOptEnlargeContainer->Visible(), c.bars);
        EXPECT_EQ(w->cmdMoveTo(0).Enabled(), c.moveTo);
        const int inner = int(w->picDispContainer->ScaleHeight());
        EXPECT_EQ(w->vsrDisp->Max(), std::max(0, c.ht * c.cell - inner));
        EXPECT_EQ(w->hsrDisp->Max(), std::max(0, c.wd * c.cell - int(w->picDispContainer->ScaleWidth())));
        if (c.wd == 8) {
            // 96 x 96 centred in the 404-pixel frame: (404 - 96) / 2 - 1.
            EXPECT_EQ(int(w->picDisp->Left()), 153);
            EXPECT_EQ(int(w->picDisp->Top()), 153);
        }
        if (c.wd == 64) {
            w->vsrDisp->setValue(48);
            EXPECT_EQ(int(w->picDisp->Top()), -48);
            w->cmdMoveTo_Click(1);
            EXPECT_EQ(w->vsrDisp->Value(), w->vsrDisp->Max());
            EXPECT_EQ(int(w->picDisp->Top()), -(512 - inner + 6));
            w->cmdMoveTo_Click(0);
            EXPECT_EQ(int(w->picDisp->Top()), 0);
        }
        if (c.bars) {
            // A wheel notch: three lines (the desktop's setting here) of a twentieth of the view,
            // down, or with Shift across when only the horizontal bar has a range.
            const uitest::WheelLines three(3);
            const bool down = w->vsrDisp->Max() > 0;
            ui::ScrollBar &bar = down ? static_cast<ui::ScrollBar &>(*w->vsrDisp) : *w->hsrDisp;
            const double view = down ? w->picDispContainer->ScaleHeight() : w->picDispContainer->ScaleWidth();
            uitest::wheel(w->picDisp->widget(), {2, 2}, {0, -120}, down ? Qt::NoModifier : Qt::ShiftModifier);
            EXPECT_NEAR(bar.Value(), 0.15 * view, 0.5);
            EXPECT_EQ(int(down ? w->picDisp->Top() : w->picDisp->Left()), -bar.Value());
        }
        w->Unload();
    }
}

TEST_F(AlphaWindow, EffectsViewHatchesTransparentCellsAndAlphaViewShowsGreys) {
    Standard();
    Open();
    ASSERT_TRUE(w->HasAlpha);
    const int z = w->CellSize;
    ASSERT_EQ(z, 12);
    // An opaque cell: the colour itself at alpha 255, the blend at 128; grid lines at the boundaries.
    EXPECT_EQ(P(*w->picDisp, 1 * z + 5, 1 * z + 5), 0x0000FFu);
    EXPECT_EQ(P(*w->picDisp, 4 * z + 5, 4 * z + 5), Blend(0x0000FF, 128));
    EXPECT_EQ(P(*w->picIconAlpha, 4, 4), Blend(0x0000FF, 128));
    EXPECT_EQ(P(*w->picDisp, 2 * z, 7), kGrid);
    EXPECT_EQ(P(*w->picDisp, 7, 5 * z), kGrid);
    // Transparent in the mask (alpha 255) and opaque with alpha 0 are both hatched; the cell's last
    // column keeps the stretched colour.
    for (const QPoint cell : {QPoint(15, 0), QPoint(3, 3)}) {
        const int x0 = cell.x() * z + 1, y0 = cell.y() * z + 1;
        for (int j = 0; j < z - 2; ++j)
            for (int i = 0; i < z - 2; ++i)
                ASSERT_EQ(P(*w->picDisp, x0 + i, y0 + j), (i + j) % 5 == 2 ? kDark : kScreen) << cell.x();
    }
    EXPECT_EQ(P(*w->picDisp, 3 * z + z - 1, 3 * z + 5), Blend(0x0000FF, 0));
    // The alpha-value view: greys of the values, the transparent column by its alpha (255), (3, 3)
    // black.
    w->optEditMode(1).setValue(true);
    EXPECT_EQ(P(*w->picDisp, 15 * z + 5, 5), 0xFFFFFFu);
    EXPECT_EQ(P(*w->picDisp, 3 * z + 5, 3 * z + 5), 0u);
    EXPECT_EQ(P(*w->picDisp, 4 * z + 5, 4 * z + 5), 0x808080u);
    EXPECT_EQ(P(*w->picDisp, 2 * z, 7), kGrid);
    EXPECT_EQ(P(*w->picMaskAlpha, 4, 4), 0x808080u);
    EXPECT_FALSE(w->cmdAlphaHoldView2->Enabled());
}

TEST_F(AlphaWindow, HoldViewShowsAlphaAndRestoresTheDisplayExactly) {
    Standard();
    Open();
    const int n = int(w->picDisp->ScaleWidth());
    std::vector<uint32_t> before;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            before.push_back(P(*w->picDisp, x, y));
    w->cmdAlphaHoldView2_MouseDown(1, 0, 2, 2);
    EXPECT_EQ(P(*w->picDisp, 4 * 12 + 5, 4 * 12 + 5), 0x808080u);
    w->cmdAlphaHoldView2_MouseUp(1, 0, 2, 2);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ASSERT_EQ(P(*w->picDisp, x, y), before[size_t(y * n + x)]) << x << "," << y;
    // A release without a press restores nothing.
    w->cmdAlphaHoldView2_MouseUp(1, 0, 2, 2);
    EXPECT_EQ(P(*w->picDisp, 5, 5), before[size_t(5 * n + 5)]);
}

TEST_F(AlphaWindow, ReadOutFollowsTheCellAndClearsOutside) {
    Standard();
    Open();
    w->picDisp_MouseMove(0, 0, C(4), C(4));
    EXPECT_EQ(w->lblDispXY(0).Caption(), QStringLiteral("X=4   Y=4"));
    EXPECT_EQ(w->lblDispXY(1).Caption(), QStringLiteral("RGB: 255, 0, 0"));
    EXPECT_EQ(w->lblDispXY(2).Caption(), QStringLiteral("Alpha = 128"));
    // Within the same cell the labels are not rewritten.
    w->lblDispXY(0).setCaption(QStringLiteral("kept"));
    w->picDisp_MouseMove(0, 0, C(4) + 3, C(4) - 3);
    EXPECT_EQ(w->lblDispXY(0).Caption(), QStringLiteral("kept"));
    w->picDisp_MouseMove(0, 0, -1, C(4));
    EXPECT_TRUE(w->lblDispXY(0).Caption().isEmpty());
    EXPECT_TRUE(w->lblDispXY(2).Caption().isEmpty());
    w->optEditMode(1).setValue(true);
    w->picDisp_MouseMove(0, 0, C(3), C(3));
    EXPECT_TRUE(w->lblDispXY(1).Caption().isEmpty());
    EXPECT_EQ(w->lblDispXY(2).Caption(), QStringLiteral("Alpha = 0"));
    w->picDisp_MouseMove(0, 0, C(3), C(2));
    w->Form_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(w->lblDispXY(0).Caption().isEmpty());
}

TEST_F(AlphaWindow, StrokesStepsCutOffAndUndoAll) {
    Standard();
    Open();
    // Steps of 17 reach 0 and 255 exactly.
    struct Step {
        int from, index, to;
    };
    for (const Step s :
         {Step{240, 0, 255}, Step{238, 0, 255}, Step{237, 0, 254}, Step{17, 1, 0}, Step{18, 1, 1}}) {
        w->cboAlphaValue->setListIndex(s.from);
        w->imgIncDecAlpha_Click(int16_t(s.index));
        EXPECT_EQ(w->cboAlphaValue->ListIndex(), s.to) << s.from;
        EXPECT_EQ(w->hsrAlphaValue->Value(), s.to);
        EXPECT_EQ(P(*w->picAlphaValue, 2, 2), uint32_t(s.to * 0x010101));
    }
    // The slider drives the list.
    w->hsrAlphaValue->setValue(40);
    EXPECT_EQ(w->cboAlphaValue->ListIndex(), 40);

    // A stroke paints each cell it enters once; the right button paints nothing.
    EXPECT_FALSE(w->cmdUndoAll->Enabled());
    w->picDisp_MouseDown(ui::vbRightButton, 0, C(6), C(6));
    w->picDisp_MouseUp(ui::vbRightButton, 0, C(6), C(6));
    EXPECT_EQ(gAlphaPlane(6, 6), 255);
    EXPECT_FALSE(w->Changed);
    EXPECT_EQ(w->cboAlphaValue->ListIndex(), 255) << "the right click picked the pixel's alpha";
    w->cboAlphaValue->setListIndex(40);
    w->picDisp_MouseDown(ui::vbLeftButton, 0, C(6), C(6));
    for (int x = 7; x <= 9; ++x)
        w->picDisp_MouseMove(ui::vbLeftButton, 0, C(x), C(6));
    EXPECT_TRUE(w->lblDispXY(2).Caption().isEmpty()) << "no read-out of values while painting";
    w->picDisp_MouseUp(ui::vbLeftButton, 0, C(9), C(6));
    for (int x = 6; x <= 9; ++x)
        EXPECT_EQ(gAlphaPlane(x, 6), 40);
    EXPECT_EQ(gAlphaPlane(10, 6), 255);
    EXPECT_TRUE(w->Changed);
    EXPECT_TRUE(w->cmdUndoAll->Enabled());
    EXPECT_EQ(P(*w->picDisp, 7 * 12 + 5, 6 * 12 + 5), Blend(0x0000FF, 40));

    // Undo All: No keeps, Yes restores the received values and the change is gone.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    w->cmdUndoAll_Click();
    EXPECT_EQ(LastPrompt(), QStringLiteral("Restore to original alpha values?\r\n"));
    EXPECT_EQ(gAlphaPlane(7, 6), 40);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdUndoAll_Click();
    EXPECT_EQ(gAlphaPlane(7, 6), 255);
    EXPECT_FALSE(w->Changed);
    EXPECT_FALSE(w->cmdUndoAll->Enabled());
    w->cmdAlpha_Click(2);
    EXPECT_EQ(LastPrompt(), QStringLiteral("There has not been any change made."));
    EXPECT_TRUE(w->IsLoaded());

    // Cut-off at 128 and at 10.
    for (int x = 0; x < 4; ++x)
        gAlphaPlane(x, 8) = uint8_t(std::array<int, 4>{128, 129, 10, 11}[size_t(x)]);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdApplyCutOff_Click();
    EXPECT_EQ(LastPrompt(), QStringLiteral("Apply cutoff alpha values (i.e. turn them to 0)?"));
    EXPECT_EQ(gAlphaPlane(0, 8), 0);
    EXPECT_EQ(gAlphaPlane(1, 8), 129);
    EXPECT_EQ(gAlphaPlane(4, 4), 0);
    EXPECT_TRUE(w->Changed);
    EXPECT_TRUE(w->cmdUndoAll->Enabled());
    gAlphaPlane(2, 8) = 10;
    gAlphaPlane(3, 8) = 11;
    w->cboCutOff->setListIndex(118);
    ASSERT_EQ(w->cboCutOff->Text(), QStringLiteral("10"));
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdApplyCutOff_Click();
    EXPECT_EQ(gAlphaPlane(2, 8), 0);
    EXPECT_EQ(gAlphaPlane(3, 8), 11);
}

// A quick drag reports the pointer some cells apart: every cell between two reports takes the
// value, none beside them; back from outside the display the stroke goes on from where it enters.
TEST_F(AlphaWindow, AQuickDragSetsEveryCellOnItsWay) {
    Standard();
    Open();
    w->cboAlphaValue->setListIndex(40);
    w->picDisp_MouseDown(ui::vbLeftButton, 0, C(1), C(10));
    w->picDisp_MouseMove(ui::vbLeftButton, 0, C(8), C(10));
    w->picDisp_MouseMove(ui::vbLeftButton, 0, C(11), C(13));
    w->Form_MouseMove(ui::vbLeftButton, 0, 1, 1); // out of the display
    w->picDisp_MouseMove(ui::vbLeftButton, 0, C(5), C(2));
    w->picDisp_MouseUp(ui::vbLeftButton, 0, C(5), C(2));
    std::vector<std::pair<int, int>> painted;
    for (int x = 1; x <= 8; ++x)
        painted.push_back({x, 10});
    for (int k = 1; k <= 3; ++k)
        painted.push_back({8 + k, 10 + k});
    painted.push_back({5, 2});
    int count = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            count += gAlphaPlane(x, y) == 40 ? 1 : 0;
    EXPECT_EQ(count, int(painted.size()));
    for (const auto &[x, y] : painted)
        EXPECT_EQ(gAlphaPlane(x, y), 40) << x << "," << y;
    EXPECT_TRUE(w->cmdUndoAll->Enabled());

    // A release away from the last reported motion: the drag reaches it, joined.
    w->cboAlphaValue->setListIndex(41);
    w->picDisp_MouseDown(ui::vbLeftButton, 0, C(1), C(14));
    w->picDisp_MouseMove(ui::vbLeftButton, 0, C(4), C(14));
    w->picDisp_MouseUp(ui::vbLeftButton, 0, C(9), C(14));
    for (int x = 1; x <= 9; ++x)
        EXPECT_EQ(gAlphaPlane(x, 14), 41) << x << ",14";
    EXPECT_NE(gAlphaPlane(10, 14), 41);
}

// A quick V and a quick L whose press, motions and release wait in the queue together, as the
// window system hands them over: each motion is followed, so the corner and the legs take the value
// and the straight way from the press to the release keeps its own.
TEST_F(AlphaWindow, AQuickDragFollowsEveryQueuedMotion) {
    Standard();
    Open();
    using Cells = std::vector<std::pair<int, int>>;
    const struct {
        Cells points, turn, shortcut;
    } cases[] = {
        {{{1, 1}, {6, 6}, {11, 1}}, {{6, 6}, {3, 3}, {9, 3}, {11, 1}}, {{4, 1}, {6, 1}, {8, 1}, {6, 5}}},
        {{{1, 8}, {1, 14}, {13, 14}}, {{1, 14}, {1, 11}, {7, 14}, {13, 14}}, {{5, 10}, {9, 12}, {2, 13}}},
    };
    w->cboAlphaValue->setListIndex(40);
    for (const auto &c : cases) {
        std::vector<QPoint> points;
        for (const auto &[x, y] : c.points)
            points.push_back(QPoint(int(C(x)), int(C(y))));
        uitest::queuedDrag(w->picDisp->widget(), points);
        for (const auto &[x, y] : c.turn)
            EXPECT_EQ(gAlphaPlane(x, y), 40) << x << "," << y;
        for (const auto &[x, y] : c.shortcut)
            EXPECT_EQ(gAlphaPlane(x, y), 255) << x << "," << y;
    }
    EXPECT_FALSE(w->Painting);
}

TEST_F(AlphaWindow, ColourPickDrawsThePixelsScale) {
    Standard();
    Open();
    w->picDisp_MouseUp(ui::vbRightButton, 0, C(4), C(4));
    EXPECT_EQ(P(*w->PicGradient, 0, 5), kScreen);
    EXPECT_EQ(P(*w->PicGradient, 255, 5), 0x0000FFu);
    EXPECT_EQ(P(*w->PicGradient, 128, 5), 0x6060E0u) << "RGB(224, 96, 96)";
    EXPECT_EQ(w->cboAlphaValue->ListIndex(), 128) << "the picked pixel's alpha";
    EXPECT_EQ(w->picColorLastClicked(0).BackColor(), 0x0000FF);
    EXPECT_EQ(w->picColorLastClicked(1).BackColor(), frmQvIconAlpha::BlendOverColor(0x0000FF, 0xC0C0C0, 128));
    EXPECT_EQ(
        w->picColorLastClicked(0).ToolTipText(),
        QStringLiteral("Color before alpha = RGB(255, 0, 0)     Last clicked alpha = 128     Last clicked "
                       "pos = [4, 4]"));
    // A transparent pixel refuses; "=" brings the black-to-white ramp back.
    w->picDisp_MouseUp(ui::vbRightButton, 0, C(15), C(2));
    EXPECT_EQ(LastPrompt(), QStringLiteral("Cannot select a color from transparent area"));
    w->cmdDefaultScaler_Click();
    EXPECT_EQ(P(*w->PicGradient, 128, 5), 0x808080u);
    EXPECT_EQ(w->picColorLastClicked(0).BackColor(), 0xFFFFFF);
    // A right-click in the alpha-value view does nothing.
    w->optEditMode(1).setValue(true);
    w->picDisp_MouseUp(ui::vbRightButton, 0, C(4), C(4));
    EXPECT_EQ(P(*w->PicGradient, 255, 5), 0xFFFFFFu);
    // The scale: a release picks its column, the tooltip names it.
    w->PicGradient_MouseMove(0, 0, 77.4f, 3);
    EXPECT_EQ(w->PicGradient->ToolTipText(), QStringLiteral("   77   "));
    w->PicGradient_MouseUp(1, 0, 77.4f, 3);
    EXPECT_EQ(w->cboAlphaValue->ListIndex(), 77);
    w->PicGradient_MouseMove(0, 0, 256.6f, 3);
    EXPECT_TRUE(w->PicGradient->ToolTipText().isEmpty());
}

TEST_F(AlphaWindow, BlurDivisorFollowsTheWeight) {
    Standard(false);
    Open();
    // A flat grey 30 with the same edge: each channel is 7 x 30 / divisor.
    SizePictureBoxClient(*w->picTemp2, 4, 4);
    w->picTemp2->Line(0, 0, 4, 4, 0x1E1E1E, ui::Canvas::LineKind::BoxFill);
    w->picTemp2->setPicture(w->picTemp2->Image());
    struct Case {
        int weight, divisor;
    };
    for (const Case c : {Case{80, 6}, Case{81, 6}, Case{82, 7}, Case{93, 7}, Case{94, 8}, Case{106, 8},
                         Case{107, 9}, Case{118, 9}, Case{119, 10}, Case{120, 10}}) {
        w->BlurPicture(*w->picTemp2, *w->picTemp, c.weight, 0x1E1E1E);
        EXPECT_EQ(P(*w->picTemp, 2, 1), uint32_t(210 / c.divisor) * 0x010101u) << c.weight;
    }
    // Sums above 255 are held at 255; a source without a picture writes nothing.
    w->BlurPicture(*w->picTemp2, *w->picTemp, 100, 0xFFFFFF);
    EXPECT_EQ(P(*w->picTemp, 0, 0), 0x6E6E6Eu) << "(4 x 30 + 3 x 255) / 8 = 110";
    w->picTemp->Line(0, 0, 4, 4, 0x123456, ui::Canvas::LineKind::BoxFill);
    w->BlurPicture(*w->picImageAlpha, *w->picTemp, 100, 0xFFFFFF);
    EXPECT_EQ(P(*w->picTemp, 1, 1), 0x123456u);
}

TEST_F(AlphaWindow, CreationFeathersTheMaskOrGivesAllOpaque) {
    // A fully opaque 16 x 16 icon, weight 100.
    Planes(
        16, 16, [](int, int) { return 0x00FF00u; }, [](int, int) { return true; }, nullptr);
    Open();
    EXPECT_FALSE(w->HasAlpha);
    EXPECT_FALSE(w->cmdAlpha(0).Enabled());
    EXPECT_FALSE(w->cmdAlpha(2).Enabled());
    EXPECT_TRUE(w->cmdAlpha(1).Enabled());
    EXPECT_TRUE(w->fraCreateAlpha->Visible());
    EXPECT_FALSE(w->fraAlphaValuePanel->Visible());
    EXPECT_FALSE(w->picMaskAlpha->Visible());
    EXPECT_EQ(P(*w->picDisp, 20, 20), kScreen) << "an empty display";
    w->cmdAlpha_Click(1);
    ASSERT_TRUE(w->HasAlpha);
    EXPECT_EQ(gAlphaPlane(7, 0), 168);
    EXPECT_EQ(gAlphaPlane(0, 0), 132);
    EXPECT_EQ(gAlphaPlane(15, 15), 132);
    EXPECT_EQ(gAlphaPlane(15, 0), 96);
    EXPECT_EQ(gAlphaPlane(0, 15), 96);
    EXPECT_EQ(gAlphaPlane(7, 1), 240);
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x)
            ASSERT_EQ(gAlphaPlane(x, y), 255) << x << "," << y;
    EXPECT_EQ(w->EntryAlpha, gAlphaPlane);
    EXPECT_FALSE(w->cmdAlpha(1).Enabled());
    EXPECT_TRUE(w->cmdAlpha(0).Enabled());
    EXPECT_TRUE(w->cmdAlpha(2).Enabled());
    EXPECT_TRUE(w->fraAlphaValuePanel->Visible());
    EXPECT_FALSE(w->fraCreateAlpha->Visible());
    EXPECT_TRUE(w->Changed);
    // Undo All after painting restores the created values and keeps the change.
    w->cboAlphaValue->setListIndex(9);
    Paint(7, 7);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdUndoAll_Click();
    EXPECT_EQ(gAlphaPlane(7, 7), 255);
    EXPECT_EQ(gAlphaPlane(7, 0), 168);
    EXPECT_TRUE(w->Changed);
    // Saving created values: "3".
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(2);
    EXPECT_EQ(LastPrompt(),
              QStringLiteral("Save newly created alpha values to current icon in main screen?\r\n"));
    EXPECT_EQ(gDialogString, QStringLiteral("3"));
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(gAlphaPlane(7, 0), 168);

    // An alpha array of another size counts as none: the display stays empty, creation is offered.
    Planes(
        16, 16, [](int, int) { return 0x00FF00u; }, [](int, int) { return true; }, nullptr);
    gAlphaPlane.redim(0, 9, 0, 9);
    Open();
    EXPECT_FALSE(w->HasAlpha);
    EXPECT_FALSE(w->cmdAlpha(0).Enabled());
    EXPECT_TRUE(w->cmdAlpha(1).Enabled());
    EXPECT_FALSE(w->optEditMode(1).Enabled());
    EXPECT_TRUE(w->fraCreateAlpha->Visible());
    EXPECT_EQ(P(*w->picDisp, 20, 20), kScreen);
    w->Unload();

    // The box cleared, or a mask entirely white: 255 everywhere.
    for (int way = 0; way < 2; ++way) {
        Planes(
            16, 16, [](int, int) { return 0x00FF00u; }, [way](int, int) { return way == 0; }, nullptr);
        Open();
        if (way == 0)
            w->ckbAutoDefaultAlphaValues->setValue(ui::vbUnchecked);
        w->cmdAlpha_Click(1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(gAlphaPlane(x, y), 255) << way;
        w->Changed = false;
        w->Unload();
    }
}

TEST_F(AlphaWindow, ConvertBakesTheBlendAndMakesFaintPixelsTransparent) {
    // Opaque pixels at alpha 25, 26 and 255; a transparent pixel (column 15) at 200.
    Planes(
        16, 16, [](int x, int) { return x == 2 ? 0x00FF00u : 0xC86400u; }, [](int x, int) { return x != 15; },
        [](int x, int) {
            return x == 0 ? 25 : x == 1 ? 26 : x == 15 ? 200 : 255;
        });
    Open();
    // No leaves the window as it was.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    w->cmdAlpha_Click(0);
    EXPECT_EQ(LastPrompt(),
              QStringLiteral("Change the current icon to 24 BPP.  Have you run Apply CutOff yet?\r\n\r\n"
                             "(If you haven't run Apply CutOff yet, it is adviseable to run a cutoff "
                             "of say 128 first.)\r\n\r\n"));
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(P(edMask, 0, 0), 0u);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(0);
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(P(edMask, 0, 5), 0xFFFFFFu) << "alpha 25 becomes transparent";
    EXPECT_EQ(P(edImage, 0, 5), 0u);
    EXPECT_EQ(P(edMask, 1, 5), 0u) << "alpha 26 stays";
    EXPECT_EQ(P(edImage, 1, 5), Blend(0xC86400, 26));
    EXPECT_EQ(P(edImage, 2, 5), 0x00FF00u) << "alpha 255 keeps its colour exactly";
    EXPECT_EQ(P(edMask, 15, 5), 0xFFFFFFu) << "transparent stays transparent";
    EXPECT_EQ(P(edImage, 15, 5), 0u);
    // The editor's planes are their pictures, black kept.
    edImage.Cls();
    EXPECT_EQ(P(edImage, 15, 5), 0u);
    EXPECT_EQ(P(edImage, 2, 5), 0x00FF00u);
}

TEST_F(AlphaWindow, ConvertTakesEditsMadeInTheAlphaValueView) {
    Standard();
    Open();
    w->optEditMode(1).setValue(true);
    w->cboAlphaValue->setListIndex(128);
    Paint(8, 8);
    ASSERT_EQ(gAlphaPlane(8, 8), 128);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(0);
    ASSERT_EQ(gDialogString, QStringLiteral("1"));
    EXPECT_EQ(P(edImage, 8, 8), Blend(0x0000FF, 128)) << "the blend of the painted value, not the full red";
    EXPECT_EQ(P(edImage, 9, 8), 0x0000FFu);
}

TEST_F(AlphaWindow, ModeOneAsksTheConversionAtOnce) {
    Standard();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    Open(1);
    EXPECT_TRUE(LastPrompt().startsWith(QStringLiteral("Change the current icon to 24 BPP.")));
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->cmdAlpha(0).Enabled());
    EXPECT_TRUE(w->cmdAlpha(2).Enabled());
    EXPECT_TRUE(w->cmdAlpha(3).Enabled());
    EXPECT_FALSE(w->fraAlphaValuePanel->Visible());
    EXPECT_TRUE(w->fraCreateAlpha->Visible());
    EXPECT_EQ(P(*w->picDisp, 1 * 12 + 5, 1 * 12 + 5), 0x0000FFu) << "the effects view is shown";
    w->Unload();
    // Without an alpha channel nothing is asked.
    Standard(false);
    ui::MsgBoxService::ClearLog();
    Open(1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_TRUE(w->IsLoaded());
}

TEST_F(AlphaWindow, SaveWritesBackAPaintedZeroAsTransparent) {
    Standard();
    Open();
    w->cboAlphaValue->setListIndex(0);
    Paint(6, 2);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    w->cmdAlpha_Click(2);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Update alpha values of current icon in main screen?\r\n"));
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(gDialogString.isEmpty());
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(2);
    EXPECT_EQ(gDialogString, QStringLiteral("2"));
    EXPECT_FALSE(w->IsLoaded());
    // (6, 2) painted and (3, 3) received at 0: transparent with alpha 255; (4, 4) keeps 128.
    for (const QPoint p : {QPoint(6, 2), QPoint(3, 3)}) {
        EXPECT_EQ(P(edMask, p.x(), p.y()), 0xFFFFFFu);
        EXPECT_EQ(P(edImage, p.x(), p.y()), 0u);
        EXPECT_EQ(gAlphaPlane(p.x(), p.y()), 255);
    }
    EXPECT_EQ(gAlphaPlane(4, 4), 128);
    EXPECT_EQ(P(edMask, 5, 2), 0u);
    EXPECT_EQ(P(edImage, 5, 2), 0x0000FFu);
}

TEST_F(AlphaWindow, AFailedWriteBackSetsNoCode) {
    Standard();
    Open();
    w->cboAlphaValue->setListIndex(0);
    Paint(6, 2);
    // The editor's planes no longer have the icon's size: nothing can be written back.
    SizePictureBoxClient(edImage, 20, 16);
    SizePictureBoxClient(edMask, 20, 16);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(2);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Processes encountered an error."));
    EXPECT_TRUE(gDialogString.isEmpty()) << "the editor must not take the values";
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(gAlphaPlane(6, 2), 0) << "the working values stay as painted";
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(0);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Processes encountered an error."));
    EXPECT_TRUE(gDialogString.isEmpty());
    // The close box after the failure asks, as for any unsaved change.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->UnloadWith(ui::vbFormControlMenu);
    EXPECT_EQ(LastPrompt(), QStringLiteral("Exit without saving?\r\n"));
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_TRUE(gDialogString.isEmpty());
}

TEST_F(AlphaWindow, ClosingAsksAfterAChange) {
    Standard();
    Open();
    ui::MsgBoxService::ClearLog();
    w->cmdAlpha_Click(3);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << "nothing changed: no question";
    EXPECT_FALSE(w->IsLoaded());
    Standard();
    Open();
    Paint(5, 5);
    w->cboAlphaValue->setListIndex(3);
    Paint(5, 5);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_FALSE(w->UnloadWith(ui::vbFormControlMenu));
    EXPECT_EQ(LastPrompt(), QStringLiteral("Exit without saving?\r\n"));
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(gAlphaPlane(5, 5), 3);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdAlpha_Click(3);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_FALSE(w->EntryAlpha.dimensioned());
}

// ---- through the editor's Alpha menu ------------------------------------------------------------

class AlphaMenu : public icontest::IconEditTest {
protected:
    void TearDown() override {
        ui::Forms::clearModalDriver();
        IconEditTest::TearDown();
    }
};

TEST_F(AlphaMenu, PaintAndSaveUpdatesTheEditorsIcon) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    const size_t c = size_t(ed->CurrentContainer);
    ASSERT_TRUE(ed->Containers[c].HasAlpha);
    bool ran = false;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto *a = dynamic_cast<frmQvIconAlpha *>(&f);
        ASSERT_NE(a, nullptr);
        ran = true;
        EXPECT_EQ(a->IconW, 32);
        EXPECT_EQ(a->EditorPicImage, &ed->picImage);
        // The yellow square has alpha 204.
        EXPECT_EQ(gAlphaPlane(17, 17), 204);
        a->cboAlphaValue->setListIndex(0);
        a->picDisp_MouseDown(1, 0, 2 * 12 + 6, 2 * 12 + 6);
        a->picDisp_MouseUp(1, 0, 2 * 12 + 6, 2 * 12 + 6);
        a->cboAlphaValue->setListIndex(100);
        a->picDisp_MouseDown(1, 0, 20 * 12 + 6, 20 * 12 + 6);
        a->picDisp_MouseUp(1, 0, 20 * 12 + 6, 20 * 12 + 6);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        a->cmdAlpha_Click(2);
    });
    ed->mnuAlphaSub_Click(0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(ed->Containers[c].Changed);
    EXPECT_EQ(icontest::Px(ed->picMask, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(icontest::Px(ed->picImage, 2, 2), 0u);
    EXPECT_EQ(ed->WorkingAlpha[c](20, 20), 100);
    EXPECT_EQ(ed->WorkingAlpha[c](2, 2), 255);
    EXPECT_EQ(ed->WorkingAlpha[c](17, 17), 204);
    EXPECT_FALSE(gAlphaPlane.dimensioned() && gAlphaPlane.ubound(1) > 0);
}

TEST_F(AlphaMenu, ConvertGivesTheEditorA24BitIcon) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    const size_t c = size_t(ed->CurrentContainer);
    ui::Forms::setModalDriver([&](ui::Form &) {});
    ui::MsgBoxService::PushAnswer(ui::vbYes); // the conversion question, asked at once
    ed->mnuAlphaSub_Click(1);
    const IconContainer &r = ed->Containers[c];
    EXPECT_FALSE(r.HasAlpha);
    EXPECT_TRUE(r.Changed);
    EXPECT_NE(r.BPP, 32);
    // The yellow square at alpha 204 (80 percent) is baked over the screen colour.
    EXPECT_EQ(icontest::Px(ed->picImage, 17, 17), 0x26F2F2u);
    EXPECT_EQ(icontest::Px(ed->picImage, 2, 2), 0x0000FFu);
    EXPECT_EQ(icontest::Px(ed->picMask, 28, 28), 0xFFFFFFu);
}

} // namespace
