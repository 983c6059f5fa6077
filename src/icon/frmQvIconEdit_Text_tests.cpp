// The Text menu: the text window (a stand-in that renders a block as the window hands its result
// back) placed as a floating region, rewritten in place, committed and cancelled.
#include "icon/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"

using namespace icontest;

namespace {

// The text window in the icon editor's mode: a text of w x h pixels, its colour in the frame of the
// block and transparent inside (so the icon shows through), or a cancel.
class StandInTextWindow : public ui::Form {
public:
    explicit StandInTextWindow(frmQvIconEdit &ed) : Form(QStringLiteral("frmQvTextPro")), ed_(ed) {}
    void Form_Activate() override {
        ++opened;
        modeSeen = gDialogMode;
        styleSeen = gTextWriteStyle;
        sizeSeen = QSize(gImageWidth, gImageHeight);
        if (cancel) {
            gCancelFlag = -1;
            return;
        }
        ui::PictureBox &img = ed_.picImageRegion, &msk = ed_.picMaskRegion;
        SizePictureBoxClient(img, w, h);
        SizePictureBoxClient(msk, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool ink = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                gdi::SetPixelV(img.hDC(), x, y, ink ? colour : 0);
                gdi::SetPixelV(msk.hDC(), x, y, ink ? 0 : 0xFFFFFF);
            }
        img.setPicture(img.Image());
        msk.setPicture(msk.Image());
        gCancelFlag = 0;
    }
    static inline int opened = 0, modeSeen = -1, styleSeen = -1, w = 6, h = 4;
    static inline uint32_t colour = 0xFF00FF;
    static inline bool cancel = false;
    static inline QSize sizeSeen;

private:
    frmQvIconEdit &ed_;
};

class TextRegionTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        StandInTextWindow::opened = 0;
        StandInTextWindow::cancel = false;
        StandInTextWindow::w = 6;
        StandInTextWindow::h = 4;
        StandInTextWindow::colour = 0xFF00FF;
        WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                       [this] { return std::make_unique<StandInTextWindow>(*ed); });
    }
    std::vector<uint32_t> Snap(ui::PictureBox &b) {
        std::vector<uint32_t> v;
        for (int y = 0; y < int(b.ScaleHeight()); ++y)
            for (int x = 0; x < int(b.ScaleWidth()); ++x)
                v.push_back(Px(b, x, y));
        return v;
    }
};

TEST_F(TextRegionTest, PlacedAtTheCornerThroughItsMaskAndRewrittenInPlace) {
    REQUIRE_FIXTURES();
    ed->mnuText_Click();
    for (int16_t i = 0; i <= 5; ++i)
        EXPECT_FALSE(ed->mnuTextSub(i).Enabled());
    ed->mnuTextSub_Click(0);
    EXPECT_EQ(StandInTextWindow::opened, 0);
    ASSERT_TRUE(Load("b24.ico"));
    ed->mnuText_Click();
    EXPECT_TRUE(ed->mnuTextSub(3).Enabled());
    const auto before = Snap(ed->picImage);
    const size_t undo = ed->UndoList.size();
    ed->mnuTextSub_Click(4);
    EXPECT_EQ(StandInTextWindow::modeSeen, 2);
    EXPECT_EQ(StandInTextWindow::styleSeen, 4);
    EXPECT_EQ(StandInTextWindow::sizeSeen, QSize(32, 32));
    EXPECT_EQ(gTextAllowTranslucency, 0);
    ASSERT_TRUE(ed->RegionExists && ed->RegionIsText && ed->RegionIsPasted && ed->RegionIsTransparent);
    EXPECT_EQ(ed->RegionLeft, 0);
    EXPECT_EQ(ed->RegionTop, 0);
    EXPECT_EQ(ed->RegionRight, 5);
    EXPECT_EQ(ed->RegionBottom, 3);
    EXPECT_EQ(ed->UndoList.size(), undo + 1) << "the state without the text";
    EXPECT_EQ(Px(ed->picImage, 0, 0), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 5, 3), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 2, 2), before[2 * 32 + 2]) << "the text's transparent pixels leave the icon";
    EXPECT_EQ(Px(ed->picImage, 6, 0), before[6]);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_TRUE(ed->Timer1.Enabled());

    // Moved to (5, 7) (as the region drag leaves it) and re-edited with the right button inside it:
    // the new text, of another size, stands at (5, 7) over the icon as it was under the old one.
    ed->RegionLeft = 5;
    ed->RegionTop = 7;
    ed->RegionRight = 10;
    ed->RegionBottom = 10;
    ed->PlaceTextRegion();
    StandInTextWindow::w = 9;
    StandInTextWindow::h = 3;
    StandInTextWindow::colour = 0x00FF00;
    const int z = gIconCellSize;
    ed->picDisp_MouseDown(2, 0, float(7 * z), float(8 * z));
    EXPECT_EQ(StandInTextWindow::opened, 2);
    EXPECT_EQ(ed->RegionLeft, 5);
    EXPECT_EQ(ed->RegionTop, 7);
    EXPECT_EQ(ed->RegionRight, 13);
    EXPECT_EQ(Px(ed->picImage, 0, 0), before[0]) << "the old text is gone";
    EXPECT_EQ(Px(ed->picImage, 13, 7), 0x00FF00u);
    EXPECT_EQ(ed->UndoList.size(), undo + 1) << "re-editing leaves the undo list";
    // Dragged partly outside the icon, a re-edit puts the new text at (0, 0).
    ed->RegionLeft = -3;
    ed->picDisp_MouseDown(2, 0, 0, float(8 * z));
    EXPECT_EQ(StandInTextWindow::opened, 3);
    EXPECT_EQ(ed->RegionLeft, 0);
    EXPECT_EQ(ed->RegionTop, 0);
}

TEST_F(TextRegionTest, TheCommitQuestionKeepsCancelsOrLeavesTheText) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    const auto before = Snap(ed->picImage);
    ed->mnuTextSub_Click(0);
    const auto withText = Snap(ed->picImage);
    // Cancel: nothing opens and the text keeps floating.
    ui::MsgBoxService::PushAnswer(ui::vbCancel);
    ed->mnuTextSub_Click(1);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Current text not fixed yet, commmit it?\r\n\r\n(If you select No, current text "
                             "will be cancelled.)\r\n"));
    EXPECT_EQ(StandInTextWindow::opened, 1);
    EXPECT_TRUE(ed->RegionIsText);
    // No: the text is gone and the window opens for a new one, which is cancelled.
    StandInTextWindow::cancel = true;
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuTextSub_Click(1);
    EXPECT_EQ(StandInTextWindow::opened, 2);
    EXPECT_EQ(Snap(ed->picImage), before);
    EXPECT_FALSE(ed->RegionExists);
    // Yes: the text stays in the icon; a cancelled new text leaves no floating region.
    StandInTextWindow::cancel = false;
    ed->mnuTextSub_Click(0);
    StandInTextWindow::cancel = true;
    const size_t u = ed->UndoList.size();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuTextSub_Click(2);
    EXPECT_EQ(Snap(ed->picImage), withText);
    EXPECT_EQ(ed->UndoList.size(), u + 1);
    EXPECT_FALSE(ed->RegionExists);
    EXPECT_FALSE(ed->RegionIsText);
    // A window that hands back no picture: the failure message, nothing placed.
    StandInTextWindow::cancel = false;
    StandInTextWindow::w = 0;
    ed->picImageRegion.setPicture(nullptr);
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                   [] { return std::make_unique<ui::Form>(QStringLiteral("frmQvTextPro")); });
    ed->mnuTextSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Text writing has been unsuccessful."));
    EXPECT_FALSE(ed->RegionExists);
}

} // namespace
