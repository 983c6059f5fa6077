// The Text menu: the text window (a stand-in that renders a block and hands it over as the window
// does, and the real window with the font shipped beside the text windows' tests) placed as a
// floating region, dragged, rewritten in place by a right press, committed and cancelled; a window
// that hands nothing over places nothing.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "dialogs/text/TextWindowSupport.h"
#include "dialogs/text/frmQvTextPro.h"
#include "dialogs/text/text_testkit.h"
#include "platform/ui/forms/Forms.h"

using namespace icontest;

namespace {

// The text window in the icon editor's mode: a text of w x h pixels, its colour in the frame of the
// block and transparent inside (so the icon shows through), handed over as the window hands it; or a
// cancel.
class StandInTextWindow : public ui::Form {
public:
    StandInTextWindow() : Form(QStringLiteral("frmQvTextPro")) {
        for (ui::PictureBox *b : {&pic, &mask})
            textwin::MakeWorkSurface(*b);
    }
    void Form_Activate() override {
        ++opened;
        modeSeen = gDialogMode;
        styleSeen = gTextWriteStyle;
        sizeSeen = QSize(gImageWidth, gImageHeight);
        if (cancel) {
            gCancelFlag = -1;
            return;
        }
        SizePictureBoxClient(pic, w, h);
        SizePictureBoxClient(mask, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool ink = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                gdi::SetPixelV(pic.hDC(), x, y, ink ? colour : 0);
                gdi::SetPixelV(mask.hDC(), x, y, ink ? 0 : 0xFFFFFF);
            }
        handedOver = textwin::HandOver(pic, mask, gDialogMode);
        gCancelFlag = 0;
    }
    ui::PictureBox pic{*this, QStringLiteral("picText")}, mask{*this, QStringLiteral("picTextMask")};
    static inline int opened = 0, modeSeen = -1, styleSeen = -1, w = 6, h = 4;
    static inline uint32_t colour = 0xFF00FF;
    static inline bool cancel = false, handedOver = false;
    static inline QSize sizeSeen;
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
                                       [] { return std::make_unique<StandInTextWindow>(); });
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        IconEditTest::TearDown();
    }
    // A text window that closes without handing anything over, as Proceed did with no receiver.
    static void WindowHandingNothingOver() {
        WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"), [] {
            return std::make_unique<ui::Form>(QStringLiteral("frmQvTextPro"));
        });
    }
    // A left-button drag on the canvas from icon pixel (x1, y1) to (x2, y2) (grid corners).
    void Drag(int x1, int y1, int x2, int y2) {
        const float z = float(gIconCellSize);
        ed->picDisp_MouseDown(1, 0, x1 * z, y1 * z);
        ed->picDisp_MouseMove(1, 0, x2 * z, y2 * z);
        ed->picDisp_MouseUp(1, 0, x2 * z, y2 * z);
    }
    // The right button pressed (and let go) over icon pixel (x, y) of the canvas.
    void RightPress(int x, int y) {
        const float z = float(gIconCellSize);
        ed->picDisp_MouseDown(2, 0, x * z + 1, y * z + 1);
        ed->picDisp_MouseUp(2, 0, x * z + 1, y * z + 1);
    }
    // The floating region's top-left icon pixel and size.
    QRect TextRect() const {
        return QRect(int(ed->IconRectX1), int(ed->IconRectY1), int(ed->picImageRegion.ScaleWidth()),
                     int(ed->picImageRegion.ScaleHeight()));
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
    EXPECT_EQ(TextRect(), QRect(0, 0, 6, 4));
    const int z = gIconCellSize;
    EXPECT_EQ(QRectF(ed->RegionLeft, ed->RegionTop, ed->RegionRight, ed->RegionBottom),
              QRectF(0, 0, 6 * z, 4 * z))
        << "its edges on the canvas";
    EXPECT_EQ(ed->CurrentTool(), frmQvIconEdit::kToolRegion);
    EXPECT_EQ(ed->UndoList.size(), undo + 1) << "the state without the text";
    EXPECT_EQ(Px(ed->picImage, 0, 0), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 5, 3), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 2, 2), before[2 * 32 + 2]) << "the text's transparent pixels leave the icon";
    EXPECT_EQ(Px(ed->picImage, 6, 0), before[6]);
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_TRUE(ed->Timer1.Enabled());

    // Dragged to (5, 7) with the left button and re-edited with the right button inside it: the new
    // text, of another size, stands at (5, 7) over the icon as it was under the old one.
    Drag(1, 1, 6, 8);
    EXPECT_EQ(TextRect(), QRect(5, 7, 6, 4));
    EXPECT_EQ(Px(ed->picImage, 5, 7), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 0, 0), before[0]) << "the drag took the text along";
    StandInTextWindow::w = 9;
    StandInTextWindow::h = 3;
    StandInTextWindow::colour = 0x00FF00;
    RightPress(10, 10);
    EXPECT_EQ(StandInTextWindow::opened, 2);
    EXPECT_EQ(TextRect(), QRect(5, 7, 9, 3));
    EXPECT_EQ(Px(ed->picImage, 5, 10), before[10 * 32 + 5]) << "the old text is gone";
    EXPECT_EQ(Px(ed->picImage, 13, 7), 0x00FF00u);
    EXPECT_EQ(ed->UndoList.size(), undo + 1) << "re-editing leaves the undo list";
    // A right press outside the text opens nothing.
    RightPress(20, 20);
    EXPECT_EQ(StandInTextWindow::opened, 2);
    // Dragged partly outside the icon, a re-edit puts the new text at (0, 0).
    Drag(13, 8, 6, 8);
    ASSERT_EQ(TextRect().left(), -2);
    RightPress(0, 8);
    EXPECT_EQ(StandInTextWindow::opened, 3);
    EXPECT_EQ(TextRect(), QRect(0, 0, 9, 3));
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

// The region buffers still hold what the Region tool lifted (a block of the green quarter); a text
// window that closes without handing a text over says so and places none of it, neither as a new
// text nor in place of a floating one, and choosing a tool afterwards commits nothing.
TEST_F(TextRegionTest, AWindowThatHandsNothingOverPlacesNoStalePixels) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    const auto before = Snap(ed->picImage), beforeMask = Snap(ed->picMask);
    ed->imgTool_Click(frmQvIconEdit::kToolRegion);
    Drag(16, 0, 25, 9);
    ASSERT_TRUE(ed->RegionExists && ed->picImageRegion.Picture());
    WindowHandingNothingOver();
    ui::MsgBoxService::ClearLog();
    ed->mnuTextSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Text writing has been unsuccessful.")});
    EXPECT_FALSE(ed->RegionExists);
    EXPECT_FALSE(ed->RegionIsText);
    EXPECT_EQ(Snap(ed->picImage), before);
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    EXPECT_EQ(Snap(ed->picImage), before);
    EXPECT_EQ(Snap(ed->picMask), beforeMask);

    // A floating text whose re-edit comes back empty keeps floating as it was, and still drags.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                   [] { return std::make_unique<StandInTextWindow>(); });
    ed->mnuTextSub_Click(0);
    ASSERT_TRUE(ed->RegionIsText);
    const auto withText = Snap(ed->picImage);
    WindowHandingNothingOver();
    ui::MsgBoxService::ClearLog();
    RightPress(1, 1);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Text writing has been unsuccessful.")});
    EXPECT_TRUE(ed->RegionExists && ed->RegionIsText);
    EXPECT_EQ(TextRect(), QRect(0, 0, 6, 4));
    EXPECT_EQ(Snap(ed->picImage), withText);
    Drag(1, 1, 11, 11);
    EXPECT_EQ(TextRect(), QRect(10, 10, 6, 4));
    EXPECT_EQ(Px(ed->picImage, 10, 10), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 15, 13), 0xFF00FFu);
    EXPECT_EQ(Px(ed->picImage, 0, 0), before[0]);
}

// The real text window: Proceed writes the text into the icon at its top-left corner through its
// mask; a right press on it reopens the window with the text, and Proceed there replaces it in place.
TEST_F(TextRegionTest, TheTextWindowWritesIntoTheIconAndARightPressRewritesIt) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(texttest::RegisterTestFonts());
    WindowRegistry::setFormFactory(QStringLiteral("frmQvTextPro"),
                                   [] { return std::make_unique<frmQvTextPro>(); });
    ASSERT_TRUE(Load("b24.ico"));
    const auto before = Snap(ed->picImage), beforeMask = Snap(ed->picMask);
    const size_t undo = ed->UndoList.size();
    constexpr uint32_t kMagenta = 0xFF00FF; // in no quarter of the icon
    gTextColor = int32_t(kMagenta);
    QString text, shown;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &w = static_cast<frmQvTextPro &>(f);
        shown = w.txbTextEntry.Text();
        for (int32_t i = 0; i < w.cboFontName.ListCount(); ++i)
            if (w.cboFontName.List(i) == texttest::kSans)
                w.cboFontName.setListIndex(i);
        w.cboFontSize->setListIndex(3); // 10 points
        w.txbTextEntry.setText(text);
        w.cmdProceed_Click();
    });
    // Every icon pixel: the text's where its mask is black, the icon's as it was elsewhere.
    auto checkPlanes = [&] {
        const QRect r = TextRect();
        int ink = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool text = r.contains(x, y) && Px(ed->picMaskRegion, x - r.left(), y - r.top()) == 0;
                if (text) {
                    // The glyphs' edges are smoothed towards white.
                    ink += (Px(ed->picImage, x, y) & 0xFF00FF) == kMagenta;
                    EXPECT_EQ(Px(ed->picImage, x, y), Px(ed->picImageRegion, x - r.left(), y - r.top()));
                    EXPECT_EQ(Px(ed->picMask, x, y), 0u);
                } else {
                    EXPECT_EQ(Px(ed->picImage, x, y), before[size_t(y * 32 + x)]) << x << "," << y;
                    EXPECT_EQ(Px(ed->picMask, x, y), beforeMask[size_t(y * 32 + x)]) << x << "," << y;
                }
            }
        return ink;
    };
    text = QStringLiteral("Hi");
    ed->mnuTextSub_Click(0);
    ASSERT_TRUE(ed->RegionExists && ed->RegionIsText)
        << ui::MsgBoxService::Prompts().join(" | ").toStdString();
    EXPECT_EQ(TextRect().topLeft(), QPoint(0, 0));
    EXPECT_GT(checkPlanes(), 40);
    const int wide = TextRect().width();

    text = QStringLiteral("Hi all");
    RightPress(1, 1);
    EXPECT_EQ(shown, QStringLiteral("Hi")) << "the window reopens with the text";
    EXPECT_EQ(TextRect().topLeft(), QPoint(0, 0));
    EXPECT_GT(TextRect().width(), wide);
    EXPECT_GT(checkPlanes(), 60);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);

    // Another tool commits the text into the icon.
    const auto withText = Snap(ed->picImage);
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    EXPECT_FALSE(ed->RegionExists);
    EXPECT_EQ(Snap(ed->picImage), withText);
}

} // namespace
