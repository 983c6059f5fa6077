// The Unicode text window over a stand-in document, its two faces standing for the CJK font
// shipped beside the tests: its defaults, Chinese, Japanese and Korean text rendered crisp into
// the picture and mask with the frame, white text, the colour swap, a text of blanks, a face the
// mapping cannot find, and the flag at load and at the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/text/frmQvTextPro3.h"
#include "dialogs/text/text_testkit.h"

#include "platform/gdi/FontFaces.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <map>

namespace {

using texttest::H;
using texttest::Px;
using texttest::W;

// Each test sets the remembered settings, opens the window through Open, acts on it inside the
// callback, and then checks the globals and the picture and mask the host received. The fixture
// gives every test a fresh host picture, scripted dialogs and red text, and clears face overrides
// afterwards so that one test cannot affect the next.
constexpr int32_t kRed = 0x0000FF;

// Sets up the fonts, settings, dialogs and host picture that the tests share.
class TextPro3 : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(texttest::RegisterTestFonts());
        texttest::ResetTextSettings();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        Picture(300, 200, [](int, int) { return 0x808080u; });
        // Must follow ResetTextSettings to last. Red also differs from the black ground, so the
        // tests can tell text pixels by colour.
        gTextPro3Color = kRed;
    }
    void TearDown() override {
        ui::DialogService::Reset();
        texttest::ClearFaceOverrides();
        DialogTest::TearDown();
    }
    void Open(const std::function<void(frmQvTextPro3 &)> &act) { Run<frmQvTextPro3>("frmQvTextPro3", act); }
    // Counts the host picture's pixels by colour; the number of keys shows whether any blended
    // shade slipped in.
    std::map<int32_t, int> Colours() {
        std::map<int32_t, int> m;
        for (int y = 0; y < H(host.picTemp); ++y)
            for (int x = 0; x < W(host.picTemp); ++x)
                ++m[Px(host.picTemp, x, y)];
        return m;
    }
};

TEST_F(TextPro3, OpensWithItsDefaults) {
    Open([](frmQvTextPro3 &w) {
        EXPECT_EQ(w.Caption(), "Chinese/Japanese/Korean Input");
        EXPECT_EQ(w.cboFontName.ListCount(), 2);
        EXPECT_EQ(w.cboFontName.Text(), "Arial Unicode MS");
        EXPECT_EQ(w.cboFontCharSet.ListCount(), 6);
        EXPECT_EQ(w.cboFontCharSet.Text(), "134  Chinese    GB2312  Simplified  - PRC & Singapore");
        EXPECT_EQ(w.UniTextBox1.FontCharSet(), 134);
        EXPECT_EQ(w.cboFontSize.Text(), "10");
        // Sizes start at 7, so position 57 is 64.
        EXPECT_EQ(w.cboFontSize.List(57), "64");
        EXPECT_EQ(w.cboTranslucentPercent.Text(), "100");
        EXPECT_EQ(w.UniTextBox1.DisplayFont().family(), texttest::kCJK)
            << "the face stands for an installed one";
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gTextPro3FontName, 0);
    EXPECT_EQ(gTextPro3FontCharSet, 4);
    EXPECT_EQ(gTextPro3Translucency, 100);
}

TEST_F(TextPro3, RendersCJKTextCrispWithTheFrame) {
    for (const char *text : {"中文字", "日本語", "한국어"}) {
        // Position 17 is 17 + 7 = 24.
        gTextPro3FontSize = 17; // 24 points
        Open([&](frmQvTextPro3 &w) {
            w.UniTextBox1.setText(QString::fromUtf8(text));
            w.cmdProceed_Click();
        });
        ASSERT_EQ(gCancelFlag, 0) << text;
        EXPECT_EQ(gTextPro3LastText, QString::fromUtf8(text));
        const std::map<int32_t, int> c = Colours();
        // Antialiased edges would add further colours between red and black.
        EXPECT_EQ(c.size(), 2u) << "black and the text colour only";
        EXPECT_GT(c.count(kRed) ? c.at(kRed) : 0, 80) << text;
        EXPECT_GT(texttest::CheckMaskMatches(host.picTemp, host.picTempMask), 80);
        // Cropped to the drawn pixels: 2 free pixels and the frame of 7 on every side.
        QRect ink;
        for (int y = 0; y < H(host.picTemp); ++y)
            for (int x = 0; x < W(host.picTemp); ++x)
                if (Px(host.picTemp, x, y) != 0)
                    ink |= QRect(x, y, 1, 1);
        // The ink starts at 9 = 2 free pixels + 7 of frame, and both sides together take 18: ink
        // 60 wide sits at columns 9 to 68 of a picture 78 wide.
        EXPECT_EQ(ink, QRect(9, 9, W(host.picTemp) - 18, H(host.picTemp) - 18)) << text;
        EXPECT_GT(ink.width(), 2 * ink.height()) << "three characters side by side";
    }
}

TEST_F(TextPro3, WhiteTextAndTheColourSwap) {
    gTextPro3Color = 0xFFFFFF;
    Open([](frmQvTextPro3 &w) {
        // The swap happens during Form_Load, before the callback touches anything.
        EXPECT_EQ(w.mBackColor, 0xFF0000) << "white on white: the box turns blue";
        EXPECT_EQ(w.UniTextBox1.BackColor(), 0xFF0000);
        w.UniTextBox1.setText(QString::fromUtf8("中"));
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gTextPro3BackColor, 0xFF0000);
    const std::map<int32_t, int> c = Colours();
    EXPECT_EQ(c.size(), 2u);
    // White text arrives as 0xFFEEFF, the colour cmdProceed_Click puts in its place.
    EXPECT_TRUE(c.count(0xFFEEFF));
}

// With no document active to take the text, Proceed says so and the window stays open.
TEST_F(TextPro3, ProceedWithNoDocumentToTakeTheTextSaysSoAndStays) {
    // Hiding the host leaves no active image host, which the next line confirms; it is shown again
    // at the end, before TearDown.
    host.Hide();
    ASSERT_EQ(ActiveImageHost(), nullptr);
    bool stayed = false;
    Open([&](frmQvTextPro3 &w) {
        w.UniTextBox1.setText(QStringLiteral("abc"));
        stayed = texttest::ProceedIsRefusedForWantOfAReceiver(w);
    });
    EXPECT_TRUE(stayed);
    // The refused Proceed did not close the window, so the flag comes from the closing that
    // followed.
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_FALSE(host.picTemp.Picture());
    host.Show();
}

TEST_F(TextPro3, BlankTextIsRefusedAndTheCloseBoxIsCancel) {
    gCancelFlag = 0;
    Open([](frmQvTextPro3 &w) {
        EXPECT_EQ(gCancelFlag, 0) << "set at load";
        w.UniTextBox1.setText(QStringLiteral("   "));
        w.cmdProceed_Click();
        // The refusal must leave the window open for another try.
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No text in first textbox yet"});
    // Load had set 0, so -1 shows that closing without a successful Proceed counts as a cancel.
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_FALSE(host.picTemp.Picture());
    EXPECT_TRUE(gTextPro3LastText.isEmpty()) << "the text is remembered only on success";
}

TEST_F(TextPro3, AFaceTheMappingCannotFindIsNotAvailable) {
    // Points SimSun at a face that does not exist, so the availability check fails on whatever
    // fonts the machine has; TearDown clears the override.
    gdi::OverrideFaceStandIn(QStringLiteral("SimSun"), QStringLiteral("No Such Face Qx"));
    Open([](frmQvTextPro3 &w) {
        // Selecting from code raises Click as a user's choice would, and this brings up the
        // message checked below.
        w.cboFontName.setListIndex(1);
        EXPECT_EQ(w.UniTextBox1.Font(), 0) << "the box keeps its face";
        w.cmdCancel_Click();
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"SimSun not available in system."});
    // The refused face is not remembered for the next opening either.
    EXPECT_EQ(gTextPro3FontName, 0);
}

} // namespace
