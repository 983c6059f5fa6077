// The multi-line text window over a stand-in document, with the font shipped beside the tests:
// its defaults, the six-line limit on typing, Enter and a font change, the line slots of hard
// breaks, blank lines and word wrap (a word broken by the box keeps every character), the trims
// before rendering, the picture, mask and frame, white text, the colour swap and the close box.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/text/frmQvTextPro2.h"
#include "dialogs/text/text_testkit.h"

#include "platform/ui/controls/TextBoxLines.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <map>

namespace {

using texttest::H;
using texttest::Px;
using texttest::W;

constexpr int32_t kRed = 0x0000FF;

class TextPro2 : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(texttest::RegisterTestFonts());
        texttest::ResetTextSettings();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        Picture(300, 200, [](int, int) { return 0x808080u; });
        gTextPro2Color = kRed;
    }
    void TearDown() override {
        ui::DialogService::Reset();
        texttest::ClearFaceOverrides();
        DialogTest::TearDown();
    }
    void Open(const std::function<void(frmQvTextPro2 &)> &act) {
        Run<frmQvTextPro2>("frmQvTextPro2", [&](frmQvTextPro2 &w) {
            for (int32_t i = 0; i < w.cboFontName.ListCount(); ++i)
                if (w.cboFontName.List(i) == texttest::kSans)
                    w.cboFontName.setListIndex(i);
            ASSERT_EQ(w.cboFontName.Text(), texttest::kSans);
            act(w);
        });
    }
    static QStringList Slots(frmQvTextPro2 &w) {
        EXPECT_TRUE(w.FormLineSlots());
        QStringList l;
        for (const QString &s : w.mLineSlots)
            l << s;
        return l;
    }
};

TEST_F(TextPro2, OpensWithItsDefaults) {
    Run<frmQvTextPro2>("frmQvTextPro2", [](frmQvTextPro2 &w) {
        EXPECT_EQ(w.Caption(), "WYSIWYG multi-line text entry");
        EXPECT_EQ(w.txbWrite.Text(), "Enter your text");
        EXPECT_EQ(w.cboFontName.Text(), "Arial");
        EXPECT_EQ(w.cboFontSize.Text(), "10");
        EXPECT_EQ(w.cboFontSize.List(19), "26");
        EXPECT_EQ(w.cboLineSpacing.Text(), "Small");
        EXPECT_EQ(w.cboMargin.Text(), "1");
        EXPECT_EQ(w.cboTranslucentPercent.Text(), "100");
        EXPECT_EQ(w.ckbSuspendClearType.Value(), 1);
        EXPECT_TRUE(w.lblRemarks.Caption().startsWith(
            "(1)   Max text lines as they appear in textbox are limited to 6, including blank lines"));
        EXPECT_TRUE(w.lblRemarks.Caption().endsWith("auto-wrap or carriage return to break lines."));
        EXPECT_EQ(w.txbWrite.Font().family(), texttest::kSans) << "the box shows the render's face";
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gTextPro2SuspendClearType, -1);
    EXPECT_EQ(gTextPro2Translucency, 100);
    EXPECT_EQ(gTextPro2LineSpacing, 1);
}

TEST_F(TextPro2, NoMoreThanSixDisplayedLines) {
    Open([](frmQvTextPro2 &w) {
        w.txbWrite.setText(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"));
        EXPECT_EQ(ui::TextBoxLineCount(w.txbWrite), 6);
        EXPECT_EQ(w.txbWrite.Text(), "1\r\n2\r\n3\r\n4\r\n5\r\n6");
        EXPECT_EQ(gTextPro2LastText, w.txbWrite.Text());
        int16_t key = 13;
        w.txbWrite_KeyPress(key);
        EXPECT_EQ(key, 0) << "Enter is swallowed at six lines";
        // Wrapped lines count: a larger size that wraps the last line cuts the text's end.
        w.txbWrite.setText(
            QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\nsix six six six six six six six six six six"));
        EXPECT_EQ(ui::TextBoxLineCount(w.txbWrite), 6);
        const QString before = w.txbWrite.Text();
        w.cboFontSize.setListIndex(19);
        EXPECT_LE(ui::TextBoxLineCount(w.txbWrite), 6);
        EXPECT_LT(w.txbWrite.Text().size(), before.size());
        EXPECT_TRUE(before.startsWith(w.txbWrite.Text()));
        w.cmdCancel_Click();
    });
}

TEST_F(TextPro2, LineSlotsFollowTheDisplayedLines) {
    Open([](frmQvTextPro2 &w) {
        w.txbWrite.setText(QStringLiteral("one\r\n\r\nthree"));
        EXPECT_EQ(Slots(w), (QStringList{"one", " ", "three"}));
        // Wrapped at a blank: the blank is left out.
        w.cboFontSize.setListIndex(19);
        QString words;
        for (int i = 0; i < 12; ++i)
            words += QStringLiteral("word ");
        w.txbWrite.setText(words.trimmed());
        const QStringList wrapped = Slots(w);
        ASSERT_GT(wrapped.size(), 1);
        EXPECT_EQ(wrapped.join(' '), words.trimmed());
        // A word wider than the box is broken inside: every character stays.
        const QString longWord(60, QLatin1Char('W'));
        w.txbWrite.setText(longWord);
        const QStringList broken = Slots(w);
        ASSERT_GT(broken.size(), 1);
        EXPECT_EQ(broken.join(QString()), longWord);
        w.cmdCancel_Click();
    });
}

TEST_F(TextPro2, ProceedRendersTheTrimmedLinesWithTheFrame) {
    gTextPro2LineSpacing = 0; // Minimum
    Open([](frmQvTextPro2 &w) {
        w.cboFontSize.setListIndex(13); // 20 points
        w.txbWrite.setText(QStringLiteral("  abc  \r\n\r\n"));
        w.cmdProceed_Click();
    });
    ASSERT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gTextPro2LastText, "abc");
    std::map<int32_t, int> colours;
    for (int y = 0; y < H(host.picTemp); ++y)
        for (int x = 0; x < W(host.picTemp); ++x)
            ++colours[Px(host.picTemp, x, y)];
    EXPECT_EQ(colours.size(), 2u) << "crisp glyphs: black and the text colour";
    EXPECT_GT(texttest::CheckMaskMatches(host.picTemp, host.picTempMask), 50);
    // One line: the text's extent plus the margin of 1 and the frame of 7 on every side.
    gdi::HDC dc = gdi::CreateCompatibleDC(0);
    gdi::HFONT f =
        gdi::CreateFont(textwin::PointSizeHeight(20), 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, texttest::kSans);
    gdi::SelectObject(dc, f);
    gdi::SIZE z;
    ASSERT_TRUE(gdi::GetTextExtentPoint32(dc, QStringLiteral("abc"), &z));
    gdi::DeleteDC(dc);
    gdi::DeleteObject(f);
    EXPECT_EQ(W(host.picTemp), z.cx + 2 + 14);
    EXPECT_EQ(H(host.picTemp), z.cy + 2 + 14);
    for (int x = 0; x < W(host.picTemp); ++x)
        EXPECT_EQ(Px(host.picTempMask, x, 7), 0xFFFFFF);
}

TEST_F(TextPro2, TrimsWhiteTextAndTheColourSwap) {
    gTextPro2Color = 0xFFFFFF;
    gTextPro2SuspendClearType = 0; // antialiased
    Open([](frmQvTextPro2 &w) {
        EXPECT_EQ(w.mBackColor, 0xFF0000) << "white on white: the box turns blue";
        EXPECT_EQ(gTextPro2BackColor, 0xFF0000);
        w.cboFontSize.setListIndex(19);
        w.txbWrite.setText(QString::fromUtf8("éOuié"));
        w.cmdProceed_Click();
        EXPECT_EQ(w.mTextColor, 0xFFEEFF);
    });
    ASSERT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gTextPro2LastText, "Oui") << "characters above 127 go at both ends";
    std::map<int32_t, int> colours;
    for (int y = 0; y < H(host.picTemp); ++y)
        for (int x = 0; x < W(host.picTemp); ++x)
            ++colours[Px(host.picTemp, x, y)];
    EXPECT_GT(colours[0xFFEEFF], 20);
    int bluish = 0;
    for (const auto &[c, n] : colours)
        bluish += c != 0 && c != 0xFFEEFF && (c >> 16 & 0xFF) > (c & 0xFF);
    EXPECT_GT(bluish, 3) << "the antialiasing shades keep the blue of the drawing";
    texttest::CheckMaskMatches(host.picTemp, host.picTempMask);
}

// With no document active to take the text, Proceed says so and the window stays open.
TEST_F(TextPro2, ProceedWithNoDocumentToTakeTheTextSaysSoAndStays) {
    host.Hide();
    ASSERT_EQ(ActiveImageHost(), nullptr);
    bool stayed = false;
    Open([&](frmQvTextPro2 &w) {
        w.txbWrite.setText(QStringLiteral("abc"));
        stayed = texttest::ProceedIsRefusedForWantOfAReceiver(w);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_FALSE(host.picTemp.Picture());
    host.Show();
}

TEST_F(TextPro2, BlankTextCancelAndTheCloseBox) {
    Open([](frmQvTextPro2 &w) {
        w.txbWrite.setText(QStringLiteral("   \r\n  \r\n"));
        w.cmdProceed_Click();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.cmdProceed.Enabled());
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No text entered yet"});
    EXPECT_EQ(gCancelFlag, -1) << "the close box counts as Cancel";
    EXPECT_FALSE(host.picTemp.Picture());
    ui::DialogService::PushColor(0x00FF00);
    Open([](frmQvTextPro2 &w) {
        w.cmdTextColor_Click();
        EXPECT_EQ(w.mTextColor, 0x00FF00);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gTextPro2Color, 0x00FF00);
    EXPECT_EQ(gCancelFlag, -1);
}

} // namespace
